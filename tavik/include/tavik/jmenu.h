// Menus: menu bars and accelerator tables built from one compact description,
// and the free functions that find, enable, check, replace and pop up menu
// items by their text or command id.
//
// A description is the sequence of arguments after the accelerator table:
//   MakeMenu(accel,
//            MENU_POPUP, L"&File",
//              MENU_ITEM, L"&Open...\tCtrl+O", ID_OPEN,
//              MENU_SEPARATOR,
//              MENU_ITEM, L"E&xit", ID_EXIT,
//            MENU_END_POPUP,
//            MENU_END);
// The text after an item's tab is its shortcut; MakeMenu turns the shortcuts
// into the accelerator table, so the key shown is the key that works.
#pragma once
#include <tavik/jgeometry.h>
#include <tavik/jstring.h>
#include <cstdarg>

class JWindow;

enum menu_command {
  MENU_END = 0,       // end of the menu bar (top level only)
  MENU_POPUP = 1,     // text: a drop-down whose elements follow up to MENU_END_POPUP
  MENU_ITEM = 2,      // text, command id (int)
  MENU_SEPARATOR = 3, // inside a drop-down only
  MENU_END_POPUP = 4  // closes the innermost drop-down
};

// The longest item text the search and text functions look at.
int const MENU_TEXT_MAX = 512;

// Builds a menu bar from the description. When at least one item carries a
// shortcut, an accelerator table of them is made and stored in accel;
// otherwise accel keeps its value. A malformed description ends the program.
TAVIK_API HMENU MakeMenu(HACCEL &accel, menu_command first, ...);
// Reads a drop-down's title and elements up to MENU_END_POPUP from the reader
// and appends the drop-down to menu under that title.
TAVIK_API void MakePopup(HMENU menu, JArray<ACCEL> &accels, va_list *reader);
// Reads an item's text and command id, records its shortcut and appends it
// with its whole text (the shortcut shows right-aligned).
TAVIK_API void MakeMenuItem(HMENU menu, JArray<ACCEL> &accels, va_list *reader);
TAVIK_API bool AppendMenuItem(HMENU menu, wchar_t const *text, int id);

// The accelerator of an item text with a shortcut after its tab ("Ctrl+O",
// "F5", "+", "x"); false, with accel untouched, when the text has no tab.
TAVIK_API bool ShortcutAccel(wchar_t const *itemText, int id, ACCEL &accel);

// False also when no item has this command id.
TAVIK_API bool IsMenuItemChecked(HMENU menu, int id);
// Flips the check mark of the item in the window's own menu and returns the
// new state; false when the window has no menu (or no such item).
TAVIK_API bool ToggleMenuItemCheck(JWindow *window, int id);
// Enables, or greys, every item of the menu's top level; nothing for a null menu.
TAVIK_API void EnableMenu(HMENU menu, bool enable);
// The same for the menu of the window's top-level window, redrawn.
TAVIK_API void EnableMainMenu(HWND window, bool enable);

// Finds the item whose text, without '&' and without its shortcut, equals text
// (exact): first among the menu's own items, then inside its drop-downs in
// position order. Returns the menu holding it and its position; rawText, when
// given, receives the item's full text and must hold MENU_TEXT_MAX + 1 units.
// Null when there is none.
TAVIK_API HMENU FindSubMenu(HMENU menu, wchar_t const *text, int *pos, wchar_t *rawText = nullptr);
// EnableMenuItem by position with the flags on the item found by text.
TAVIK_API bool EnableMenu(HMENU menu, wchar_t const *text, unsigned flags);
// The item with this command id anywhere in the tree (depth first, position order).
TAVIK_API bool FindPos(HMENU menu, int id, HMENU *holder, int *pos);
// Turns the item found by text into a drop-down opening newMenu, keeping its
// full text, and redraws the window's menu bar.
TAVIK_API bool ReplaceMenu(JWindow *window, HMENU menu, wchar_t const *text, HMENU newMenu);
// The item's text (by command or by position, as flags say) without '&' and
// cut at its first tab.
TAVIK_API JString GetMenuStringW(HMENU menu, unsigned item, unsigned flags);

// Shows the menu's first drop-down (the menu itself when it has none) at pt in
// from's client coordinates, tracking the left button; the chosen command
// reaches target as WM_COMMAND.
TAVIK_API void PopupMenu(HMENU menu, JPOINT pt, JWindow *target, JWindow const *from);
// The same at pt in window's client coordinates, without any message; returns
// the chosen command id, 0 when the menu was dismissed.
TAVIK_API int PopupMenuEx(HMENU menu, JPOINT pt, JWindow *window);
