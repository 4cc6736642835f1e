// Menus from their descriptions, shortcuts into accelerators, and the search,
// enable, check, replace and pop-up functions.
#include <tavik/jmenu.h>
#include <tavik/jexception.h>
#include <tavik/jwindow.h>
#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The source name and lines the fatal exits of a bad description report.
char const MENU_SOURCE[] = ".\\menu";
int const BAD_TOP_LEVEL_LINE = 352;
int const BAD_POPUP_LINE = 328;

struct KeyName {
  wchar_t const *name;
  WORD key;
};

KeyName const KEY_NAMES[] = {
    {L"F1", VK_F1},      {L"F2", VK_F2},          {L"F3", VK_F3},        {L"F4", VK_F4},
    {L"F5", VK_F5},      {L"F6", VK_F6},          {L"F7", VK_F7},        {L"F8", VK_F8},
    {L"F9", VK_F9},      {L"F10", VK_F10},        {L"F11", VK_F11},      {L"F12", VK_F12},
    {L"Left", VK_LEFT},  {L"Right", VK_RIGHT},    {L"Up", VK_UP},        {L"Down", VK_DOWN},
    {L"PgUp", VK_PRIOR}, {L"Page Up", VK_PRIOR},  {L"PgDn", VK_NEXT},    {L"Page Down", VK_NEXT},
    {L"Home", VK_HOME},  {L"End", VK_END},        {L"Space", VK_SPACE},  {L"Esc", VK_ESCAPE},
};

// One part of a shortcut between '+' signs.
void ApplyShortcutPart(std::wstring const &part, ACCEL &accel) {
  if (part == L"Alt") accel.fVirt |= FALT;
  else if (part == L"Shift") accel.fVirt |= FSHIFT;
  else if (part == L"Ctrl") accel.fVirt |= FCONTROL;
  // A single character depends on the parts before it, so modifiers must come first. "Ctrl" has
  // already set FCONTROL and FVIRTKEY when "S" arrives, so the key is the virtual key 'S'. A lone
  // "S" finds fVirt at zero and becomes the plain character 's'.
  if (part.size() == 1 && std::iswprint(part[0])) {
    wchar_t c = part[0];
    accel.key = static_cast<WORD>(accel.fVirt ? std::towupper(c) : std::towlower(c));
    return;
  }
  // Modifier words come through here too; their FVIRTKEY is what makes a following letter a
  // virtual key. A name that is not in the table leaves the key as it was.
  accel.fVirt |= FVIRTKEY;
  for (KeyName const &k : KEY_NAMES)
    if (part == k.name) accel.key = k.key;
}

// The item's text read by position, at most MENU_TEXT_MAX units.
void ItemText(HMENU menu, int pos, wchar_t (&text)[MENU_TEXT_MAX + 1]) {
  text[0] = 0;
  ::GetMenuStringW(menu, static_cast<UINT>(pos), text, MENU_TEXT_MAX + 1, MF_BYPOSITION);
}

// What the user reads: no '&', nothing from the first tab on.
std::wstring ShownText(wchar_t const *raw) {
  std::wstring shown;
  for (wchar_t const *p = raw; *p && *p != L'\t'; ++p)
    if (*p != L'&') shown += *p;
  return shown;
}

// Lets a menu bar be popped up through its first drop-down. A pop-up menu whose own first item
// opens a submenu is replaced by that submenu as well.
HMENU FirstDropDownOrSelf(HMENU menu) {
  HMENU sub = GetSubMenu(menu, 0);
  return sub ? sub : menu;
}

// Without a window the point is taken to be in screen coordinates already.
POINT ToScreen(JWindow const *window, JPOINT pt) {
  POINT p = pt;
  HWND h = window ? window->getWindow() : nullptr;
  if (h) ClientToScreen(h, &p);
  return p;
}

void RedrawMenuBar(JWindow *window) {
  HWND h = window ? window->getWindow() : nullptr;
  if (h) DrawMenuBar(h);
}

} // namespace

// Builds a menu bar from a flat argument list that must end with MENU_END. MENU_ITEM is followed
// by a text and an id, MENU_POPUP by a title and its own commands up to MENU_END_POPUP. The
// helpers get the address of the reader, so what they consume is skipped here as well.
HMENU MakeMenu(HACCEL &accel, menu_command first, ...) {
  va_list reader;
  va_start(reader, first);
  HMENU bar = CreateMenu();
  JArray<ACCEL> accels;
  for (int cmd = first; cmd != MENU_END; cmd = va_arg(reader, int)) {
    if (cmd == MENU_POPUP) MakePopup(bar, accels, &reader);
    else if (cmd == MENU_ITEM) MakeMenuItem(bar, accels, &reader);
    else Fatal(MENU_SOURCE, BAD_TOP_LEVEL_LINE, "Bad menu_command=%d", cmd);
  }
  va_end(reader);
  // Without any shortcut accel keeps the value the caller gave it.
  if (accels.count > 0) accel = CreateAcceleratorTableW(accels.items, accels.count);
  return bar;
}

// Calls itself for nested pop-ups. The shortcuts of every depth gather in the same array, so one
// accelerator table serves the whole bar.
void MakePopup(HMENU menu, JArray<ACCEL> &accels, va_list *reader) {
  wchar_t const *title = va_arg(*reader, wchar_t const *);
  HMENU popup = CreatePopupMenu();
  for (;;) {
    int cmd = va_arg(*reader, int);
    if (cmd == MENU_END_POPUP) break;
    if (cmd == MENU_ITEM) MakeMenuItem(popup, accels, reader);
    else if (cmd == MENU_SEPARATOR) AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    else if (cmd == MENU_POPUP) MakePopup(popup, accels, reader);
    else Fatal(MENU_SOURCE, BAD_POPUP_LINE, "Unknown case cmd=%d", cmd);
  }
  AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), title);
}

void MakeMenuItem(HMENU menu, JArray<ACCEL> &accels, va_list *reader) {
  // Text and id are read in separate statements because their order in the list matters, and C++
  // does not fix the order in which the arguments of one call are evaluated.
  wchar_t const *text = va_arg(*reader, wchar_t const *);
  int id = va_arg(*reader, int);
  ACCEL accel;
  if (ShortcutAccel(text, id, accel)) accels.add(accel);
  AppendMenuItem(menu, text, id);
}

bool AppendMenuItem(HMENU menu, wchar_t const *text, int id) {
  return AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), text) != 0;
}

// Turns what follows the first tab into an accelerator: "Save\tCtrl+S" gives FCONTROL, FVIRTKEY
// and the key 'S'. Without a tab it returns false and does not touch accel.
bool ShortcutAccel(wchar_t const *itemText, int id, ACCEL &accel) {
  wchar_t const *tab = itemText ? std::wcschr(itemText, L'\t') : nullptr;
  if (!tab) return false;
  std::wstring shortcut(tab + 1);
  accel.fVirt = 0;
  accel.key = 0;
  accel.cmd = static_cast<WORD>(id);
  // The plus key needs its own case, since the loop below would split "+" into two empty parts and
  // find no key.
  if (shortcut == L"+") {
    accel.key = L'+';
    return true;
  }
  size_t start = 0;
  for (;;) {
    size_t plus = shortcut.find(L'+', start);
    ApplyShortcutPart(shortcut.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start),
                      accel);
    if (plus == std::wstring::npos) break;
    start = plus + 1;
  }
  return true;
}

bool IsMenuItemChecked(HMENU menu, int id) {
  // A missing item reports -1, which has every bit set, so it must be ruled out before MF_CHECKED
  // is tested.
  UINT state = GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

// Returns the new state; false can also mean that there is no menu or no such item.
bool ToggleMenuItemCheck(JWindow *window, int id) {
  HMENU menu = window ? window->getMenu() : nullptr;
  if (!menu) return false;
  if (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) == static_cast<UINT>(-1)) return false;
  bool checked = !IsMenuItemChecked(menu, id);
  CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
  RedrawMenuBar(window);
  return checked;
}

// Works by position because drop-downs have no command id to be addressed by.
void EnableMenu(HMENU menu, bool enable) {
  if (!menu) return;
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i)
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

// Any child window will do as the argument, since GA_ROOT climbs to the window that carries the
// menu bar.
void EnableMainMenu(HWND window, bool enable) {
  HWND top = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (!top) return;
  EnableMenu(GetMenu(top), enable);
  DrawMenuBar(top);
}

// Returns the menu that holds the item, not the submenu the item opens. The comparison uses the
// shown text, so L"Open" finds "&Open\tCtrl+O". A whole level is searched before any submenu, so a
// match near the top wins. rawText needs room for MENU_TEXT_MAX + 1 units, and both outputs stay
// untouched when nothing matches.
HMENU FindSubMenu(HMENU menu, wchar_t const *text, int *pos, wchar_t *rawText) {
  if (!menu || !text) return nullptr;
  int n = GetMenuItemCount(menu);
  wchar_t raw[MENU_TEXT_MAX + 1];
  for (int i = 0; i < n; ++i) {
    ItemText(menu, i, raw);
    if (ShownText(raw) != text) continue;
    if (pos) *pos = i;
    if (rawText) wcscpy(rawText, raw);
    return menu;
  }
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (!sub) continue;
    HMENU found = FindSubMenu(sub, text, pos, rawText);
    if (found) return found;
  }
  return nullptr;
}

bool EnableMenu(HMENU menu, wchar_t const *text, unsigned flags) {
  int pos = 0;
  HMENU holder = FindSubMenu(menu, text, &pos);
  if (!holder) return false;
  EnableMenuItem(holder, static_cast<UINT>(pos), MF_BYPOSITION | flags);
  return true;
}

// Unlike FindSubMenu it goes into each submenu as it meets it, and an item that opens a submenu is
// never itself a match.
bool FindPos(HMENU menu, int id, HMENU *holder, int *pos) {
  if (!menu) return false;
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub) {
      if (FindPos(sub, id, holder, pos)) return true;
      continue;
    }
    if (GetMenuItemID(menu, i) != static_cast<UINT>(id)) continue;
    if (holder) *holder = menu;
    if (pos) *pos = i;
    return true;
  }
  return false;
}

bool ReplaceMenu(JWindow *window, HMENU menu, wchar_t const *text, HMENU newMenu) {
  int pos = 0;
  wchar_t raw[MENU_TEXT_MAX + 1];
  HMENU holder = FindSubMenu(menu, text, &pos, raw);
  if (!holder) return false;
  // The raw text goes back in, so the '&' and the shortcut after the tab survive. Windows destroys
  // the drop-down that the item had before, so its old handle must not be used afterwards.
  ModifyMenuW(holder, static_cast<UINT>(pos), MF_BYPOSITION | MF_POPUP | MF_STRING,
              reinterpret_cast<UINT_PTR>(newMenu), raw);
  RedrawMenuBar(window);
  return true;
}

JString GetMenuStringW(HMENU menu, unsigned item, unsigned flags) {
  wchar_t raw[MENU_TEXT_MAX + 1];
  // Leaves an empty string if the read fails.
  raw[0] = 0;
  ::GetMenuStringW(menu, item, raw, MENU_TEXT_MAX + 1, flags);
  return JString(ShownText(raw).c_str());
}

// The chosen command reaches the target as a message; from only says whose client coordinates pt
// is in.
void PopupMenu(HMENU menu, JPOINT pt, JWindow *target, JWindow const *from) {
  POINT p = ToScreen(from, pt);
  TrackPopupMenu(FirstDropDownOrSelf(menu), TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, 0,
                 target ? target->getWindow() : nullptr, nullptr);
}

// Returns the chosen id instead of sending a command, or 0 when the menu is dismissed.
int PopupMenuEx(HMENU menu, JPOINT pt, JWindow *window) {
  POINT p = ToScreen(window, pt);
  return static_cast<int>(TrackPopupMenu(FirstDropDownOrSelf(menu),
                                         TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, p.x, p.y,
                                         0, window ? window->getWindow() : nullptr, nullptr));
}
