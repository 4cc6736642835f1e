// Menus on real windows under the X server: the menu bar and accelerators a
// window gets from its description, checking, enabling and replacing items in
// a window's menu, and popup menus driven by real mouse and keyboard input.
#include <gtest/gtest.h>
#include <tavik/jmenu.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

static TestApplication app("Menu Test");

namespace {

// The numbers run from 201 to 208, apart from the 501 and 502 of the replaced menu and from 9999,
// which no item has.
enum { ID_OPEN = 201, ID_SAVE, ID_EXIT, ID_CUT, ID_PASTE, ID_REFRESH, ID_GRID, ID_COPY };

typedef std::pair<unsigned, unsigned> Command; // id, code

// Only records what reaches it, so a test can compare the exact commands with their codes and see
// whether the menu was announced before it opened.
class MenuWindow : public JWindow {
public:
  std::vector<Command> commands;
  std::vector<unsigned> menuInits;
  bool withMenu;

  explicit MenuWindow(bool m) : withMenu(m) {}
  static MenuWindow *make(bool withMenu) {
    JArgList list;
    list.add(WA_X, 60);
    list.add(WA_Y, 60);
    list.add(WA_CLIENT_WIDTH, 320);
    list.add(WA_CLIENT_HEIGHT, 200);
    // withMenu is set by the constructor, before init builds the window, because makeMenu reads
    // it.
    MenuWindow *w = new MenuWindow(withMenu);
    w->init(nullptr, &list);
    return w;
  }
  // The text after a tab is shown in the item and also read as its shortcut, so both come from one
  // place; accel receives the table. The list of arguments has no count, so each popup needs its
  // MENU_END_POPUP and the whole its MENU_END. Without a menu both references stay untouched.
  void makeMenu(HMENU &menu, HACCEL &accel) override {
    if (!withMenu) return;
    menu = MakeMenu(accel,
                    MENU_POPUP, L"&File",
                      MENU_ITEM, L"&Open...\tCtrl+O", ID_OPEN,
                      MENU_ITEM, L"&Save\tCtrl+S", ID_SAVE,
                      MENU_SEPARATOR,
                      MENU_ITEM, L"E&xit", ID_EXIT,
                    MENU_END_POPUP,
                    MENU_POPUP, L"&Edit",
                      MENU_ITEM, L"Cu&t\tx", ID_CUT,
                      MENU_ITEM, L"&Paste", ID_PASTE,
                    MENU_END_POPUP,
                    MENU_POPUP, L"&View",
                      MENU_ITEM, L"&Refresh\tF5", ID_REFRESH,
                      MENU_ITEM, L"&Grid", ID_GRID,
                    MENU_END_POPUP,
                    MENU_END);
  }
  void menuHandler(unsigned id, unsigned code) override { commands.push_back(Command(id, code)); }
  void initMenuHandler(unsigned message, HMENU) override { menuInits.push_back(message); }
};

// One action run from a thread timer, so that it runs inside a menu's own
// modal loop; a second timer ends any menu still open as a guard against hanging.
std::function<void()> pendingAction;
// A thread timer repeats, so it is stopped first. The action is moved out of pendingAction before
// it runs, because it may call Later itself; clearing afterwards would wipe out the next action.
void CALLBACK RunPendingAction(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::function<void()> action = pendingAction;
  pendingAction = nullptr;
  if (action) action();
}
UINT_PTR guardTimer = 0;
// Ends the menu so that the blocked call returns and the test fails on its result. guardTimer is
// set to 0 so that Later does not stop a timer that is already gone.
void CALLBACK EndStuckMenu(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  guardTimer = 0;
  EndMenu();
}
// Call it before whatever opens the menu, since that may not return until the menu closes. The 300
// ms let the menu appear first. There is only one slot, so a second call before the first has run
// replaces its action; each call starts the 8 seconds of the guard afresh.
void Later(std::function<void()> action) {
  pendingAction = std::move(action);
  SetTimer(nullptr, 0, 300, &RunPendingAction);
  if (guardTimer) KillTimer(nullptr, guardTimer);
  guardTimer = SetTimer(nullptr, 0, 8000, &EndStuckMenu);
}

// The popup menu window that is showing, if any.
HWND ShownPopup() {
  // "#32768" is the window class Windows gives to menus.
  HWND h = FindWindowW(L"#32768", nullptr);
  return h && IsWindowVisible(h) ? h : nullptr;
}

void ClickAt(POINT p) {
  MouseTo(p.x, p.y);
  // Lets the move be handled before the click, so that the menu already has the item under the
  // pointer.
  Settle(50);
  MouseClick(0);
}

POINT Center(RECT const &r) {
  POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return p;
}

// Clicks item pos of the showing popup menu.
void ClickPopupItem(HMENU menu, int pos) {
  RECT r = {};
  // With a null window the rectangle is that of the popup showing this menu, in screen
  // coordinates. If it can't be had, the menu is ended at once instead of waiting for the guard.
  if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(pos), &r)) {
    EndMenu();
    return;
  }
  ClickAt(Center(r));
}

void Tap(WORD vk) {
  KeyDown(vk);
  KeyUp(vk);
}

class MenuGui : public ::testing::Test {
protected:
  void SetUp() override { RegisterToolkitClasses(); }
  void TearDown() override {
    // Handles are kept, not pointers: a window that is already gone is noticed and skipped instead
    // of being deleted twice.
    for (HWND h : tops) {
      JWindow *w = WindowFromHandle(h);
      if (w && IsWindow(h)) delete w;
    }
    PumpPending();
  }
  MenuWindow *shown(bool withMenu = true) {
    MenuWindow *w = MenuWindow::make(withMenu);
    tops.push_back(w->getWindow());
    w->show(true);
    // The keys and clicks are real input and go to whichever window is in front with the focus.
    SetForegroundWindow(w->getWindow());
    SetFocus(w->getWindow());
    Settle();
    return w;
  }
  // The test program's loop with the main window's accelerators, as the
  // program loop translates them.
  bool pumpWithAccelerators(MenuWindow *w, size_t commands) {
    // commands is the total the window should have by then, not the number still to come. Gives up
    // after 10 seconds and returns false; the unsigned difference stays right when the tick count
    // wraps.
    DWORD start = GetTickCount();
    while (w->commands.size() < commands && GetTickCount() - start < 10000) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A translated key has already been sent as a command. Passing it on as well would deliver
        // it a second time as an ordinary key.
        if (TranslateAcceleratorW(w->getWindow(), w->getAccel(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      // Sleeps until there is input, for at most 20 ms, so the loop neither spins nor oversleeps
      // its limit.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return w->commands.size() >= commands;
  }
  std::vector<HWND> tops;
};

} // namespace

TEST_F(MenuGui, AWindowShowsItsMenuBarAndItsItemsSendCommands) {
  MenuWindow *w = shown();
  HMENU bar = w->getMenu();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  SaveWindowBmp(w->getWindow(), L"menu_bar");

  // Open "File" on the bar with the mouse, then click its "Save" item.
  RECT title = {};
  ASSERT_TRUE(GetMenuItemRect(w->getWindow(), bar, 0, &title));
  HMENU file = GetSubMenu(bar, 0);
  HWND seenPopup = nullptr;
  // Set up before the click, because the opened menu runs its own loop and only a timer gets a
  // turn there. The references stay good, as the test is still inside the pumping below when the
  // action runs.
  Later([&] {
    seenPopup = ShownPopup();
    if (seenPopup) SaveWindowBmp(seenPopup, L"menu_file_dropdown");
    ClickPopupItem(file, 1);
  });
  ClickAt(Center(title));
  ASSERT_TRUE(PumpUntil([&] { return !w->commands.empty(); }));
  EXPECT_NE(seenPopup, nullptr);
  // A command picked from the menu carries the code 0, by which it can be told from a shortcut.
  EXPECT_EQ(w->commands, (std::vector<Command>{{ID_SAVE, 0}}));
  // The window prepared the menu before it opened.
  EXPECT_NE(std::find(w->menuInits.begin(), w->menuInits.end(), static_cast<unsigned>(WM_INITMENUPOPUP)),
            w->menuInits.end());
}

TEST_F(MenuGui, ShortcutsShownInTheMenuAreTheKeysThatWork) {
  MenuWindow *w = shown();
  ASSERT_TRUE(w->hasAccel());
  // Ctrl is held down around the O, since the shortcut is looked up with the state of the keys at
  // that moment.
  KeyDown(VK_CONTROL);
  Tap('O');
  KeyUp(VK_CONTROL);
  ASSERT_TRUE(pumpWithAccelerators(w, 1));
  Tap(VK_F5);
  ASSERT_TRUE(pumpWithAccelerators(w, 2));
  Tap('X'); // the character 'x', without a modifier
  ASSERT_TRUE(pumpWithAccelerators(w, 3));
  // Accelerator commands carry the code 1.
  EXPECT_EQ(w->commands, (std::vector<Command>{{ID_OPEN, 1}, {ID_REFRESH, 1}, {ID_CUT, 1}}));
}

TEST_F(MenuGui, ToggleCheckFlipsTheMarkInTheWindowsOwnMenu) {
  MenuWindow *w = shown();
  // Returns the new state: true once the item is checked. False thus means either unchecked or
  // nothing to check, as with an unknown number, a window without a menu or a null window.
  EXPECT_TRUE(ToggleMenuItemCheck(w, ID_GRID));
  EXPECT_TRUE(IsMenuItemChecked(w->getMenu(), ID_GRID));
  EXPECT_FALSE(ToggleMenuItemCheck(w, ID_GRID));
  EXPECT_FALSE(IsMenuItemChecked(w->getMenu(), ID_GRID));
  EXPECT_FALSE(ToggleMenuItemCheck(w, 9999));

  MenuWindow *plain = shown(false);
  EXPECT_EQ(plain->getMenu(), nullptr);
  EXPECT_FALSE(ToggleMenuItemCheck(plain, ID_GRID));
  EXPECT_FALSE(ToggleMenuItemCheck(nullptr, ID_GRID));
}

TEST_F(MenuGui, EnableMainMenuClimbsFromAChildToItsTopLevelWindow) {
  MenuWindow *w = shown();
  JArgList list;
  list.add(WA_X, 10);
  list.add(WA_Y, 10);
  list.add(WA_WIDTH, 50);
  list.add(WA_HEIGHT, 30);
  JWindow *child = MakeWindow(w, &list);
  // Given the child's handle, which has no menu of its own; the titles on the top-level window's
  // bar are the ones that change.
  EnableMainMenu(child->getWindow(), false);
  HMENU bar = w->getMenu();
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    EXPECT_TRUE(GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) << i;
  Settle();
  SaveWindowBmp(w->getWindow(), L"menu_bar_disabled");

  // A greyed title opens nothing: a click on it sends no command.
  RECT title = {};
  GetMenuItemRect(w->getWindow(), bar, 0, &title);
  // Ends the bar's menu loop if the click started one, so that the waiting below isn't held up.
  Later([] { EndMenu(); });
  ClickAt(Center(title));
  Settle(500);
  EXPECT_TRUE(w->commands.empty());

  EnableMainMenu(child->getWindow(), true);
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    EXPECT_FALSE(GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) << i;
}

TEST_F(MenuGui, ReplacedItemOpensTheNewDropDown) {
  MenuWindow *w = shown();
  HMENU recent = CreatePopupMenu();
  AppendMenuItem(recent, L"first.dat", 501);
  AppendMenuItem(recent, L"second.dat", 502);
  // The item is found by its plain text: "Open..." matches "&Open...\tCtrl+O" without the mark and
  // the shortcut. The item then has exactly the given text, so its shortcut is no longer shown.
  ASSERT_TRUE(ReplaceMenu(w, w->getMenu(), L"Open...", recent));
  HMENU file = GetSubMenu(w->getMenu(), 0);
  // recent now hangs in the window's menu and goes with it, so unlike the free popups below it is
  // not destroyed here.
  EXPECT_EQ(GetSubMenu(file, 0), recent);
  EXPECT_EQ(std::wstring(GetMenuStringW(file, 0, MF_BYPOSITION)), L"Open...");

  // File > Open... > second.dat, all by mouse.
  RECT title = {};
  GetMenuItemRect(w->getWindow(), w->getMenu(), 0, &title);
  Later([&] {
    RECT item = {};
    GetMenuItemRect(nullptr, file, 0, &item);
    ClickAt(Center(item)); // opens the submenu
    // The inner action starts its own 300 ms only after the click on Open..., which gives the
    // submenu time to show before item 1, second.dat, is looked for.
    Later([&] { ClickPopupItem(recent, 1); });
  });
  ClickAt(Center(title));
  ASSERT_TRUE(PumpUntil([&] { return !w->commands.empty(); }));
  EXPECT_EQ(w->commands, (std::vector<Command>{{502, 0}}));
}

TEST_F(MenuGui, PopupMenuExReturnsTheChosenCommandWithoutMessages) {
  MenuWindow *w = shown();
  HMENU bar = w->getMenu(); // its first drop-down, "File", pops up
  HMENU file = GetSubMenu(bar, 0);
  JPOINT at(40, 30);
  POINT expectedCorner = {40, 30};
  // The popup's corner should stand at client point 40, 30, while window rectangles are in screen
  // coordinates.
  ClientToScreen(w->getWindow(), &expectedCorner);
  RECT popupRect = {};
  Later([&] {
    HWND popup = ShownPopup();
    if (popup) {
      GetWindowRect(popup, &popupRect);
      SaveWindowBmp(popup, L"menu_popup");
    }
    ClickPopupItem(file, 1);
  });
  // Does not return until the menu has closed; the action above runs inside it. Given a whole bar,
  // it shows the first drop-down, whose item 1 is Save.
  EXPECT_EQ(PopupMenuEx(bar, at, w), ID_SAVE);
  EXPECT_EQ(popupRect.left, expectedCorner.x);
  EXPECT_EQ(popupRect.top, expectedCorner.y);

  // By keyboard: the first item (the pointer away, so it selects nothing).
  MouseTo(5, 1000);
  Settle(50);
  Later([] {
    // The first Down selects the first item, and Return then chooses it.
    Tap(VK_DOWN);
    Tap(VK_RETURN);
  });
  EXPECT_EQ(PopupMenuEx(bar, at, w), ID_OPEN);
  Settle();
  EXPECT_TRUE(w->commands.empty()); // nothing was sent
}

TEST_F(MenuGui, PopupMenuExGivesZeroWhenDismissed) {
  MenuWindow *w = shown();
  HMENU popup = CreatePopupMenu(); // a menu without drop-downs pops up itself
  AppendMenuItem(popup, L"&Copy", ID_COPY);
  AppendMenuItem(popup, L"&Paste", ID_PASTE);
  // Still inside the window's 320 by 200 client area, but well away from the small menu that opens
  // at 20, 20.
  POINT outside = {250, 170};
  ClientToScreen(w->getWindow(), &outside);
  Later([&] { ClickAt(outside); });
  EXPECT_EQ(PopupMenuEx(popup, JPOINT(20, 20), w), 0);

  Later([] { EndMenu(); }); // what WM_CANCELMODE does
  EXPECT_EQ(PopupMenuEx(popup, JPOINT(20, 20), w), 0);
  Settle();
  EXPECT_TRUE(w->commands.empty());
  // This menu was never attached to a window, so the test has to destroy it.
  DestroyMenu(popup);
}

TEST_F(MenuGui, PopupMenuSendsTheChosenCommandToTheTarget) {
  MenuWindow *w = shown();
  // A second window shows that the command goes to the target, not to the window whose coordinates
  // place the menu.
  MenuWindow *target = shown(false);
  HMENU popup = CreatePopupMenu();
  AppendMenuItem(popup, L"&Copy", ID_COPY);
  AppendMenuItem(popup, L"&Paste", ID_PASTE);
  POINT expectedCorner = {100, 50};
  ClientToScreen(w->getWindow(), &expectedCorner);
  RECT popupRect = {};
  Later([&] {
    HWND shownPopup = ShownPopup();
    if (shownPopup) GetWindowRect(shownPopup, &popupRect);
    ClickPopupItem(popup, 0);
  });
  PopupMenu(popup, JPOINT(100, 50), target, w); // the point is in w's client coordinates
  // Pumps until the command arrives, since unlike PopupMenuEx the choice comes as a message and
  // not as a return value.
  ASSERT_TRUE(PumpUntil([&] { return !target->commands.empty(); }));
  EXPECT_EQ(target->commands, (std::vector<Command>{{ID_COPY, 0}}));
  EXPECT_TRUE(w->commands.empty());
  EXPECT_EQ(popupRect.left, expectedCorner.x);
  EXPECT_EQ(popupRect.top, expectedCorner.y);
  DestroyMenu(popup);
}
