// Tab groups of a top-level window on real windows: Tab, Shift+Tab, Escape and
// Return move through them, hidden widgets are skipped, and reactivation gives
// the focus back to the widget that had it.
#include <gtest/gtest.h>
#include <tavik/jtoplevel.h>
#include <testsupport/windowtest.h>
#include <vector>

// Drives a JTopLevel with six child widgets in three groups, sends characters to the window that
// has the focus and checks which widget has it afterwards. The groups are filled in order, since a
// widget joins the group opened last. Tests move real focus between real windows, so they let the
// messages settle before they compare handles. A separate test checks the menu a subclass
// supplies.
static TestApplication app("Tab Test");

namespace {

class Top : public JTopLevel {
public:
  int returns = 0;
  Top() : JTopLevel(L"Tab Groups") {}
  static Top *make(int x) {
    JArgList list;
    list.add(WA_X, x);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 300);
    list.add(WA_CLIENT_HEIGHT, 120);
    auto *top = new Top;
    // The object is complete before init creates its window, so virtual calls made during creation
    // reach the overrides of Top.
    top->init(nullptr, &list);
    return top;
  }
  void returnHandler() override { ++returns; }
};

// Widgets are 30 wide and start 40 apart, so widget 5 covers 210 to 240 and still fits the 300
// pixel client area without overlap.
JWindow *Widget(JWindow *parent, int i) {
  JArgList list;
  list.add(WA_X, 10 + 40 * i);
  list.add(WA_Y, 10);
  list.add(WA_WIDTH, 30);
  list.add(WA_HEIGHT, 20);
  return MakeWindow(parent, &list);
}

class TabGroups : public ::testing::Test {
protected:
  Top *top = nullptr;
  std::vector<JWindow *> w; // group 0: w[0..2], group 1: w[3..4], group 2: w[5]

  void SetUp() override {
    RegisterToolkitClasses();
    top = Top::make(40);
    for (int i = 0; i < 6; ++i) w.push_back(Widget(top, i));
    for (int i = 0; i < 3; ++i) top->addToTabGroup(w[i]);
    // Group 0 exists without being asked for; addTabGroup returns the index of the group it opens,
    // and later widgets join that one.
    EXPECT_EQ(1, top->addTabGroup());
    top->addToTabGroup(w[3]);
    top->addToTabGroup(w[4]);
    top->addTabGroup();
    top->addToTabGroup(w[5]);
    top->show(true);
    SetForegroundWindow(top->getWindow());
    Settle();
  }
  void TearDown() override {
    delete top;
    PumpPending();
  }
  // The character reaches the widget that has the focus, with Shift held in
  // the thread's key state when asked.
  void type(WORD ch, bool shift = false) {
    // The thread's key table is saved so that the Shift byte can be put back; otherwise a shifted
    // case would leak into the next one.
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE was = keys[VK_SHIFT];
    // The high bit of a key's byte means that the key is down.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    // The message is sent, not posted, so the handler has finished with the Shift state before it
    // is restored.
    SendMessageW(GetFocus(), WM_CHAR, ch, 0);
    keys[VK_SHIFT] = was;
    SetKeyboardState(keys);
    Settle(50);
  }
  HWND focus() const { return GetFocus(); }
};

} // namespace

TEST_F(TabGroups, WidgetsJoinTheCurrentGroup) {
  ASSERT_EQ(3, top->numTabGroups());
  EXPECT_EQ(3, top->tabGroupSize(0));
  EXPECT_EQ(2, top->tabGroupSize(1));
  EXPECT_EQ(w[4], top->tabGroupItem(1, 1));
  EXPECT_TRUE(w[0]->isInTabGroup());
  top->removeFromTabGroup(w[4]);
  EXPECT_FALSE(w[4]->isInTabGroup());
  EXPECT_EQ(1, top->tabGroupSize(1));
}

TEST_F(TabGroups, KeysMoveTheFocusThroughTheGroups) {
  struct Case {
    char const *what;
    int from; // the widget that has the focus first
    WORD key;
    bool shift;
    int to;
  } cases[] = {
      {"Tab: the next widget of the group", 0, VK_TAB, false, 1},
      {"Tab on the last widget wraps to the first", 2, VK_TAB, false, 0},
      {"Shift+Tab from the third widget of group 0: the first of group 1", 2, VK_TAB, true, 3},
      {"Shift+Tab from the last group wraps to group 0", 5, VK_TAB, true, 0},
      {"Escape on the first widget of three: the third", 0, VK_ESCAPE, false, 2},
      {"Escape: the previous widget", 4, VK_ESCAPE, false, 3},
  };
  for (auto &c : cases) {
    // Each row sets its own starting focus, so no row depends on where the previous one ended.
    w[c.from]->setFocus();
    Settle(50);
    ASSERT_EQ(w[c.from]->getWindow(), focus()) << c.what;
    type(c.key, c.shift);
    EXPECT_EQ(w[c.to]->getWindow(), focus()) << c.what;
  }
  // Tab and Escape must not have reached returnHandler, or the count of 1 after Return would prove
  // nothing.
  EXPECT_EQ(0, top->returns);
  w[1]->setFocus();
  Settle(50);
  EXPECT_EQ(0, top->getCurrentGroup()) << "gaining the focus makes a widget current";
  EXPECT_EQ(1, top->getCurrentItem());
  type(VK_RETURN);
  EXPECT_EQ(1, top->returns) << "Return goes to the window's returnHandler";
}

TEST_F(TabGroups, AHiddenWidgetIsNotGivenTheFocus) {
  w[1]->setFocus();
  Settle(50);
  w[3]->show(false);
  // A refused move changes neither the focus nor the current group and item, which still name
  // w[1].
  top->setTab(1, 0);
  EXPECT_EQ(w[1]->getWindow(), focus());
  EXPECT_EQ(0, top->getCurrentGroup());
  EXPECT_EQ(1, top->getCurrentItem());
  // This asks for w[4], which is visible, but changing the group resets the item to 0, the hidden
  // w[3].
  top->setTab(1, 1);
  EXPECT_EQ(w[1]->getWindow(), focus()) << "another group starts at its first widget, which is hidden";
  top->setTab(2, 0);
  EXPECT_EQ(w[5]->getWindow(), focus()) << "a visible widget is given the focus";
  EXPECT_EQ(2, top->getCurrentGroup());
}

TEST_F(TabGroups, ReactivationGivesTheFocusBack) {
  w[4]->setFocus();
  Settle(50);
  Top *other = Top::make(400);
  other->show(true);
  SetForegroundWindow(other->getWindow());
  SetActiveWindow(other->getWindow());
  Settle();
  EXPECT_EQ(w[4]->getWindow(), top->getLastFocus()) << "kept when the window was deactivated";
  // The focus must really have left w[4], or the last check would pass without anything being
  // given back.
  EXPECT_NE(w[4]->getWindow(), focus());
  SetForegroundWindow(top->getWindow());
  SetActiveWindow(top->getWindow());
  Settle();
  EXPECT_EQ(w[4]->getWindow(), focus());
  delete other;
}

// No setFocus is called here, so the first widget can get the focus only through the activation.
TEST_F(TabGroups, FirstActivationFocusesTheFirstWidget) {
  Top *fresh = Top::make(400);
  JWindow *a = Widget(fresh, 0);
  JWindow *b = Widget(fresh, 1);
  fresh->addToTabGroup(a);
  fresh->addToTabGroup(b);
  fresh->show(true);
  SetForegroundWindow(fresh->getWindow());
  SetActiveWindow(fresh->getWindow());
  Settle();
  EXPECT_EQ(a->getWindow(), focus());
  delete fresh;
}

namespace {
class MenuTop : public JTopLevel {
public:
  MenuTop() : JTopLevel(L"Menu") {}
  // makeMenu is virtual, so the window is initialised after construction, when the override is in
  // place.
  void open(JArgList *list) { init(nullptr, list); }
  void makeMenu(HMENU &menu, HACCEL &) override {
    menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 7, L"&Grid");
  }
};
} // namespace

TEST(TopLevelMenu, CheckMenuItemMarksTheItemByItsCommand) {
  RegisterToolkitClasses();
  auto *top = new MenuTop;
  JArgList list;
  list.add(WA_CLIENT_WIDTH, 100);
  list.add(WA_CLIENT_HEIGHT, 50);
  top->open(&list);
  HMENU menu = GetMenu(top->getWindow());
  // For a missing menu GetMenuState returns -1, which has the checked bit set, so the test must
  // stop here on null.
  ASSERT_NE(nullptr, menu);
  top->checkMenuItem(7, 1);
  EXPECT_TRUE(GetMenuState(menu, 7, MF_BYCOMMAND) & MF_CHECKED);
  top->checkMenuItem(7, 0);
  EXPECT_FALSE(GetMenuState(menu, 7, MF_BYCOMMAND) & MF_CHECKED);
  delete top;
}
