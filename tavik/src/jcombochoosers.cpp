// The font prompt and the drive chooser: combo boxes filled from the system.
#include <tavik/jcombobox.h>
#include <tavik/jdevcontext.h>
#include <cwctype>
#include <vector>

namespace {
COLORREF const WHITE = RGB(255, 255, 255);

// EnumFontFamiliesW calls this once per font family, and the nonzero return keeps the enumeration
// going. The address in target is cast straight back, so it must have been made from a JComboBox
// pointer.
int CALLBACK AddFontFamily(LOGFONTW const *font, TEXTMETRICW const *, DWORD, LPARAM target) {
  reinterpret_cast<JComboBox *>(target)->addString(font->lfFaceName, 0, WHITE);
  return 1;
}

// A null prefix matches nothing, while an empty one matches every name. "c:" matches "C:\" because
// both sides are lowered before comparing.
bool BeginsIgnoringCase(JString const &name, wchar_t const *prefix) {
  if (!prefix) return false;
  int n = static_cast<int>(wcslen(prefix));
  if (n > name.length()) return false;
  for (int i = 0; i < n; ++i)
    if (std::towlower(name[i]) != std::towlower(prefix[i])) return false;
  return true;
}
} // namespace

// ---------------------------------------------------------------- JFontPrompt

JFontPrompt::JFontPrompt(JString const &prompt, int pfw, int fw, char const *face)
    : JComboBox(prompt, pfw, fw), faceName(face ? face : "") {}

JFontPrompt::~JFontPrompt() {}

void JFontPrompt::init(JWindow *parent, JArgList *given) {
  // A copy: the caller's list may serve other windows that must not sort.
  JArgList a;
  if (given) a = *given;
  a.add(WA_SORT, true);
  JComboBox::init(parent, &a);
  if (hwnd) {
    JWinDC dc(this);
    // The cast to JComboBox comes before the integer cast because the callback reads the address
    // as that type; a derived pointer need not have the same address.
    EnumFontFamiliesW(dc.getHDC(), nullptr, &AddFontFamily, reinterpret_cast<LPARAM>(static_cast<JComboBox *>(this)));
  }
  // Runs after the enumeration, so the families are already in the list when the face name is
  // looked up.
  selectString(faceName, false);
}

JFontPrompt *MakeFontPrompt(JWindow *parent, JArgList *list, JString const &prompt, int pfw, int fw, char const *face) {
  JFontPrompt *f = new JFontPrompt(prompt, pfw, fw, face);
  f->init(parent, list);
  return f;
}

JFontPrompt *MakeFontPrompt(JWindow *parent, JArgList *list, JString const &prompt, int fw, char const *face) {
  return MakeFontPrompt(parent, list, prompt, -1, fw, face);
}

// ---------------------------------------------------------------- JDriveSelect

JDriveSelect::JDriveSelect(JString const &prompt) : JComboBox(prompt, -1, 10) {}

JDriveSelect::~JDriveSelect() {}

JDriveSelect *MakeDriveSelect(JWindow *parent, JArgList *list, JString const &prompt) {
  JDriveSelect *d = new JDriveSelect(prompt);
  d->init(parent, list);
  return d;
}

void JDriveSelect::init(JWindow *parent, JArgList *list) {
  JComboBox::init(parent, list);
  addEventHandler(new ComboBoxHandler<JDriveSelect>(this, &JDriveSelect::comboBoxHandler));
  findDrives();
  int c = findStringIns(L"c:");
  if (c >= 0) setCurSel(c, false);
}

void JDriveSelect::findDrives() {
  std::vector<wchar_t> buffer(1000, 0);
  DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
  // A machine with more drives than fit would leave the buffer unfilled.
  if (n >= buffer.size()) {
    buffer.assign(n + 1, 0);
    n = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    // The set of drives can grow between the two calls. If the text still does not fit, the length
    // becomes 0 and setDrives is given no drives.
    if (n >= buffer.size()) n = 0;
  }
  setDrives(buffer.data(), static_cast<int>(n));
}

// Fills the visible list and drives in the same order, because getCurDrive and deleteDrive use a
// list position as an index into drives.
void JDriveSelect::setDrives(wchar_t const *buffer, int length) {
  clear(false);
  drives.clear();
  JArray<JString> roots = SplitDriveStrings(buffer, length);
  for (int i = 0; i < roots.count; ++i) {
    addString(roots[i], 0, WHITE);
    drives.add(JDiskDrive(roots[i], 0));
  }
}

void JDriveSelect::comboBoxHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  // The event is a local variable, so a handler must not keep its address after callHandlers
  // returns.
  DriveSelectEvent chosen(this, getCurDrive());
  callHandlers(&chosen);
}

JString JDriveSelect::getCurDrive() const {
  return current >= 0 && current < drives.count ? drives[current].root : JString();
}

// Removes just the first entry that begins with t; without a match nothing changes.
void JDriveSelect::deleteDrive(wchar_t const *t) {
  for (int i = 0; i < items.count; ++i) {
    if (!BeginsIgnoringCase(items[i].name, t)) continue;
    items.remove(i);
    if (i < drives.count) drives.remove(i);
    // Position i now holds the entry that followed: deleting D: from C:, D:, E: selects E:.
    setCurSel(i, false);
    // The last drive gone: nothing stays chosen.
    if (!validIndex(current)) {
      current = -1;
      setText(JString());
    }
    return;
  }
}
