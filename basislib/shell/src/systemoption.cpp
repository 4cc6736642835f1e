/*
 * Keeps the list of recent projects, latest first, in the user's registry and mirrors it in a
 * submenu of the main window. Updating or clearing changes the list in memory, rebuilds the
 * submenu and then stores the list. Menu commands are numbered from firstId in list order, so a
 * command's offset from firstId is the index for getRecentProject.
 */
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <tavik/jmenu.h>
#include <tavik/jregistry.h>
#include <tavik/jwindow.h>

SystemOption SysOpt BASIS_GLOBAL(BASIS_SUITE_SETTINGS)(true);

wchar_t const SystemOption::RECENT_PROJ_VALUE[] = L"Recent Projects";

namespace {
wchar_t const MENU_TEXT[] = L"Recent Projects";

void CutToMax(JArray<JString> &list) {
  while (list.getCount() > SystemOption::MAX_RECENT_PROJ) list.remove(list.getCount() - 1);
}
} // namespace

SystemOption::SystemOption(bool loadNow, JString const &key) : subkey(key) {
  if (loadNow) loadSystemOption();
}

bool SystemOption::loadSystemOption() {
  try {
    JRegistry reg;
    reg.openKey(HKEY_CURRENT_USER, subkey, KEY_READ);
    // A local list takes the values, so a failed read leaves recentProj unchanged.
    JArray<JString> list;
    reg.loadValue(RECENT_PROJ_VALUE, list);
    // A longer list, written by hand or by an older program, is cut.
    CutToMax(list);
    recentProj = list;
    return true;
  } catch (TavikException &e) {
    if (e.kind == 10 && e.number == ERROR_FILE_NOT_FOUND) return false; // no list yet
    e.popupMessage(ERRCODE(2, 1121), "Could not load system options.");
    return false;
  }
}

bool SystemOption::storeSystemOption() {
  try {
    JRegistry reg;
    reg.createKey(HKEY_CURRENT_USER, subkey);
    reg.storeValue(RECENT_PROJ_VALUE, recentProj);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1122), "Could not store system options.");
    return false;
  }
}

JString SystemOption::getRecentProject(int index) const {
  if (index < 0 || index >= recentProj.getCount()) return JString();
  return recentProj[index];
}

void SystemOption::updateRecentProjectList(JWindow *mainWin, JString const &folder, int firstId) {
  // The installation's folders (the no-project folder among them) are no projects.
  if (!IsSystemFile(folder)) {
    int at = -1;
    for (int i = 0; i < recentProj.getCount() && at < 0; ++i)
      if (recentProj[i] == folder) at = i;
    if (at >= 0) {
      // The entry is copied before it is removed, then put in front: A, B, C becomes C, A, B when
      // C is opened.
      JString entry = recentProj[at];
      recentProj.remove(at);
      recentProj.insert(entry, 0);
    } else if (folder.notNull()) {
      recentProj.insert(folder, 0);
    }
    CutToMax(recentProj);
  }
  updateRecentProjectMenu(mainWin, firstId);
  storeSystemOption();
}

void SystemOption::clearRecentProjectList(JWindow *mainWin, int firstId) {
  recentProj.clear();
  updateRecentProjectMenu(mainWin, firstId);
  storeSystemOption();
}

void SystemOption::updateRecentProjectMenu(JWindow *mainWin, int firstId) {
  HMENU bar = mainWin ? GetMenu(mainWin->getWindow()) : nullptr;
  if (!bar) return;
  HMENU popup = CreatePopupMenu();
  // The placeholder takes the id just below firstId, so it can't be mistaken for the first
  // project.
  if (recentProj.getCount() == 0)
    AppendMenuW(popup, MF_STRING | MF_GRAYED, static_cast<UINT_PTR>(firstId - 1), L"<None>");
  for (int i = 0; i < recentProj.getCount(); ++i) {
    // A project that is no longer on disk stays in the list but can't be chosen.
    UINT state = FileExists(recentProj[i]) ? MF_ENABLED : MF_GRAYED;
    AppendMenuW(popup, MF_STRING | state, static_cast<UINT_PTR>(firstId + i), recentProj[i]);
  }
  int pos = 0;
  // The old popup has to be looked up before the swap, as the bar no longer leads to it
  // afterwards. It is destroyed only once the new one is in place.
  HMENU holder = FindSubMenu(bar, MENU_TEXT, &pos);
  HMENU previous = holder ? GetSubMenu(holder, pos) : nullptr;
  // After a failed swap the new popup belongs to no menu, so it must be destroyed here.
  if (!ReplaceMenu(mainWin, bar, MENU_TEXT, popup)) {
    DestroyMenu(popup);
    return;
  }
  if (previous) DestroyMenu(previous);
  if (Proj.editMode) {
    EnableMenu(bar, MENU_TEXT, MF_GRAYED);
    DrawMenuBar(mainWin->getWindow());
  }
}
