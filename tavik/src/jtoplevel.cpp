#include <tavik/jtoplevel.h>
#include <vector>

bool TabPosition(int const *groupSizes, int numGroups, int currentGroup, int &group, int &item) {
  if (numGroups <= 0) return false;
  if (group < 0)
    group = numGroups - 1;
  else if (group >= numGroups)
    group = 0;
  if (group != currentGroup) item = 0;
  int size = groupSizes[group];
  if (size <= 0) return false;
  if (item < 0)
    item = size - 1;
  else if (item >= size)
    item = 0;
  return true;
}

JTopLevel::JTopLevel(wchar_t const *name) : lastFocus(nullptr), currentGroup(0), currentItem(0) {
  setCaptionField(JString(name ? name : L""));
}

JTopLevel::~JTopLevel() {
  // The children leave their groups while the window core deletes them; by
  // then this part is gone, so nothing may point into the groups.
  groups.clear();
  lastFocus = nullptr;
}

namespace {
// The focus window, when it is this top-level window or inside it.
bool InsideTopLevel(HWND top, HWND w) { return w && top && (w == top || IsChild(top, w)); }
} // namespace

void JTopLevel::activateHandler(bool active) {
  if (!active) {
    lastFocus = GetFocus();
    return;
  }
  // A stored window that has gone since, or lies elsewhere, is not given the focus.
  if (lastFocus && IsWindow(lastFocus) && InsideTopLevel(hwnd, lastFocus)) {
    SetFocus(lastFocus);
    return;
  }
  setTab(0, 0);
  // Without a widget to take it, the window keeps the keys itself (Escape,
  // accelerators).
  if (!InsideTopLevel(hwnd, GetFocus())) SetFocus(hwnd);
}

void JTopLevel::setLastFocus(JWindow *w) { lastFocus = w ? w->getWindow() : nullptr; }

void JTopLevel::checkMenuItem(int id, int check) {
  HMENU menu = getMenu();
  if (menu) CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

int JTopLevel::addTabGroup() {
  currentGroup = groups.count;
  return currentGroup;
}

void JTopLevel::addToTabGroup(JWindow *w) {
  if (!w) return;
  w->setIsInTabGroup(true);
  while (groups.count <= currentGroup) groups.add(JArray<JWindow *>());
  groups[currentGroup].add(w);
  // Character, focus gained and focus lost.
  w->addEventHandler(new KeyboardEventHandler<JTopLevel>(this, &JTopLevel::tabGroupFocusHandler,
                                                          Event::KIND_CHAR | Event::KIND_FOCUS_IN |
                                                              Event::KIND_FOCUS_OUT));
}

void JTopLevel::removeFromTabGroup(JWindow *w) {
  if (!w) return;
  w->setIsInTabGroup(false);
  for (int g = 0; g < groups.count; ++g)
    while (groups[g].removeItem(w) >= 0) {
    }
}

void JTopLevel::setTab(int group, int item) {
  std::vector<int> sizes(groups.count);
  for (int g = 0; g < groups.count; ++g) sizes[g] = groups[g].count;
  if (!TabPosition(sizes.data(), groups.count, currentGroup, group, item)) return;
  JWindow *w = groups[group][item];
  if (!w->isWindowVisible()) return;
  currentGroup = group;
  currentItem = item;
  w->setFocus();
}

void JTopLevel::returnHandler() {}

void JTopLevel::tabGroupFocusHandler(JWindow *w, KeyboardEvent *e) {
  switch (e->kind) {
  case Event::KIND_FOCUS_IN:
    for (int g = 0; g < groups.count; ++g)
      for (int i = 0; i < groups[g].count; ++i)
        if (groups[g][i] == w) {
          currentGroup = g;
          currentItem = i;
          return;
        }
    return;
  case Event::KIND_CHAR:
    switch (e->key) {
    case VK_TAB:
      if (e->isShifted())
        setTab(currentGroup + 1, currentItem);
      else
        setTab(currentGroup, currentItem + 1);
      return;
    case VK_RETURN: returnHandler(); return;
    case VK_ESCAPE: setTab(currentGroup, currentItem - 1); return;
    }
    return;
  }
}
