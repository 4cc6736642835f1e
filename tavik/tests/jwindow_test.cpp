// The window core's arithmetic and bookkeeping that need no native window:
// sizes, saved placement, registry key, cursors, modified counting.
#include <gtest/gtest.h>
#include <tavik/jwindow.h>
#include <type_traits>

namespace {
// A zero means "not given", and each axis is settled by itself. A given outer size wins and the
// client size is recomputed from it: 300 - 16 = 284 and 200 - 39 = 161. Otherwise the outer size
// is built from the client size: 284 + 16 = 300. In the mixed case the stale client width 10 is
// therefore overwritten with 284, while the height comes from 161 + 39 = 200.
TEST(WindowSize, OuterSizeWinsOverClientSize) {
  struct Case {
    int frameW, frameH, W, H, cw, ch;
    int expectW, expectH, expectCw, expectCh;
  } cases[] = {
      {16, 39, 300, 200, 0, 0, 300, 200, 284, 161},  // outer given
      {16, 39, 0, 0, 284, 161, 300, 200, 284, 161},  // client given
      {16, 39, 300, 0, 10, 161, 300, 200, 284, 161}, // mixed: width from outer, height from client
      {2, 2, 0, 0, 0, 0, 2, 2, 0, 0},                // nothing given: the frame alone
  };
  for (auto &c : cases) {
    int W = c.W, H = c.H, cw = c.cw, ch = c.ch;
    ComputeWindowSize(c.frameW, c.frameH, W, H, cw, ch);
    EXPECT_EQ(c.expectW, W);
    EXPECT_EQ(c.expectH, H);
    EXPECT_EQ(c.expectCw, cw);
    EXPECT_EQ(c.expectCh, ch);
  }
}

// Position and size each need their switch, and X and Y are then judged one by one: a saved (1500,
// 20) on a 1024 by 768 screen leaves X at 5 but takes Y as 20. The upper limits differ: x equal to
// 1024 is taken, y equal to 768 is not, and a size equal to the screen is.
TEST(SavedPlacement, TakesOnlyValuesThatFitThePrimaryScreen) {
  struct Case {
    char const *name;
    WindowRegistryInfo saved;
    bool usePos, useSize;
    SavedPlacement expected;
  } cases[] = {
      {"all taken", {10, 20, 300, 200, 1}, true, true, {10, 20, 300, 200}},
      {"position only", {10, 20, 300, 200, 1}, true, false, {10, 20, 111, 222}},
      {"size only", {10, 20, 300, 200, 1}, false, true, {5, 6, 300, 200}},
      {"x at the screen width is taken", {1024, 20, 300, 200, 0}, true, false, {1024, 20, 111, 222}},
      {"x beyond the screen (second monitor) keeps own X", {1500, 20, 300, 200, 0}, true, false, {5, 20, 111, 222}},
      {"y at the screen height is not taken", {10, 768, 300, 200, 0}, true, false, {10, 6, 111, 222}},
      {"negative point not taken", {-5, -1, 300, 200, 0}, true, false, {5, 6, 111, 222}},
      {"zero size not taken", {0, 0, 0, 0, 0}, false, true, {5, 6, 111, 222}},
      {"size up to the screen taken", {0, 0, 1024, 768, 0}, false, true, {5, 6, 1024, 768}},
      {"oversize not taken", {0, 0, 1025, 769, 0}, false, true, {5, 6, 111, 222}},
  };
  for (auto &c : cases) {
    // A fresh placement for each case, since ApplySavedPlacement changes it in place. These
    // numbers appear in no saved entry, so a field that still holds one was left alone.
    SavedPlacement p = {5, 6, 111, 222};
    ApplySavedPlacement(c.saved, c.usePos, c.useSize, 1024, 768, p);
    EXPECT_EQ(c.expected.X, p.X) << c.name;
    EXPECT_EQ(c.expected.Y, p.Y) << c.name;
    EXPECT_EQ(c.expected.Width, p.Width) << c.name;
    EXPECT_EQ(c.expected.Height, p.Height) << c.name;
  }
}

// Only a leading "class " or "struct " is dropped from the class name. The space inside
// "Table<int, int>" and the one in "(anonymous namespace)" must survive, so cutting at the last
// space, or at just any first one, would give wrong keys.
TEST(SavedPlacement, RegistryKeyNamesProgramAndPlainClassName) {
  struct Case {
    wchar_t const *program;
    char const *className, *key;
  } cases[] = {
      {L"dbms", "JDialog", "Software\\Tolvaran\\6.0\\dbms\\JDialog"},
      {L"tolvaran", "class ReportDialog", "Software\\Tolvaran\\6.0\\tolvaran\\ReportDialog"},
      {L"tolvaran", "SetupWin", "Software\\Tolvaran\\6.0\\tolvaran\\SetupWin"},
      {L"dbms", "struct Table<int, int>", "Software\\Tolvaran\\6.0\\dbms\\Table<int, int>"},
      {L"dbms", "(anonymous namespace)::View", "Software\\Tolvaran\\6.0\\dbms\\(anonymous namespace)::View"},
  };
  for (auto &c : cases) EXPECT_EQ(JString(c.key), WindowRegistryKey(c.program, JString(c.className)));
}

// The window's own cursor comes back only for HTCLIENT with ownClient set. Borders and corners get
// their sizing cursor whatever ownClient says, and other codes give null. Comparing handles works
// because LoadCursorW returns the same shared handle for a system cursor each time; shared cursors
// must not be destroyed either.
TEST(Cursor, ByHitTestCode) {
  HCURSOR own = LoadCursorW(nullptr, IDC_CROSS);
  HCURSOR we = LoadCursorW(nullptr, IDC_SIZEWE), ns = LoadCursorW(nullptr, IDC_SIZENS);
  HCURSOR nwse = LoadCursorW(nullptr, IDC_SIZENWSE), nesw = LoadCursorW(nullptr, IDC_SIZENESW);
  struct Case {
    int hit;
    bool ownClient;
    HCURSOR expected;
  } cases[] = {
      {HTCLIENT, true, own}, {HTCLIENT, false, nullptr}, {HTLEFT, false, we},       {HTRIGHT, true, we},
      {HTTOP, false, ns},    {HTBOTTOM, false, ns},      {HTTOPLEFT, false, nwse},  {HTBOTTOMRIGHT, false, nwse},
      {HTTOPRIGHT, false, nesw}, {HTBOTTOMLEFT, false, nesw}, {HTCAPTION, false, nullptr}, {HTNOWHERE, true, nullptr},
  };
  for (auto &c : cases) EXPECT_EQ(c.expected, CursorForHitTest(c.hit, c.ownClient, own)) << c.hit;
}

TEST(Dump, PointerOutlineIsTheArrowTurnedBy135Degrees) {
  JPOINT p[8];
  DumpPointerOutline(p);
  // (x, y) turned by 135 degrees: (-0.7071x - 0.7071y, 0.7071x - 0.7071y), rounded.
  JPOINT expected[8] = {{0, 0}, {0, 14}, {5, 9}, {12, 16}, {16, 12}, {9, 5}, {14, 0}, {0, 0}};
  // The first and last points are both the origin, which the turn leaves in place, so the outline
  // closes on itself.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], p[i]) << i;
}

// Makes _addChild callable from the tests, so that a window tree can be put together by hand.
class Bare : public JWindow {
public:
  void adopt(JWindow *c) { _addChild(c); }
};

// Reports itself modified while its own counter stays at 0, which separates the answer of the
// virtual getIsModified from the stored count.
class AlwaysModified : public Bare {
public:
  bool getIsModified() override { return true; }
};

// The modified state is a counter and not a flag: two calls with true give 2, and one
// clearIsModified takes it straight back to 0.
TEST(Modified, CountingRules) {
  Bare w;
  w.setIsModified(true);
  w.setIsModified(true);
  EXPECT_EQ(2, w.getModifiedCount());
  EXPECT_TRUE(w.getIsModified());
  w.clearIsModified();
  EXPECT_EQ(0, w.getModifiedCount());
  w.setIsModified(true);
  w.disableIsModified();
  w.setIsModified(true); // counting disabled: back to 0
  EXPECT_EQ(0, w.getModifiedCount());
  w.enableIsModified(true);
  w.setIsModified(true);
  {
    // The guard restores the modified state when it is destroyed, so the inner block is essential:
    // its end must come before the last check. Without the block the guard would still be alive
    // there and the cleared state would be seen.
    JRetainIsModified keep(&w);
    w.clearIsModified();
    EXPECT_FALSE(w.getIsModified());
  }
  EXPECT_TRUE(w.getIsModified());
}

// The tree is root with children a and b, and c below a. Queries cover the window itself and
// everything under it, so root gives 1 + 0 + 2 + 1 = 4 and a gives 0 + 2 = 2.
TEST(Modified, TreeQueries) {
  Bare *root = new Bare;
  Bare *a = new Bare;
  AlwaysModified *b = new AlwaysModified;
  Bare *c = new Bare;
  root->adopt(a);
  root->adopt(b);
  a->adopt(c);
  // No counter has been raised yet, so this must run before the setIsModified calls to prove that
  // the override in b is asked.
  EXPECT_TRUE(root->isAnyModified()); // b says so
  c->setIsModified(true);
  c->setIsModified(true);
  root->setIsModified(true);
  // root 1, c 2, b counts 1 with a count of 0.
  EXPECT_EQ(4, root->getAnyModifiedCount());
  EXPECT_EQ(2, a->getAnyModifiedCount());
  root->clearAllModified();
  // The remaining 1 is b, whose override still returns true after its counter is cleared.
  EXPECT_EQ(1, root->getAnyModifiedCount());
  EXPECT_FALSE(a->isAnyModified());
  delete root;
}

TEST(Window, NullWindowAccessorsAreSafe) {
  JWindow *volatile none = nullptr; // hidden from the compiler: the point is the call on null
  EXPECT_EQ(nullptr, none->getParent());
  EXPECT_EQ(nullptr, none->getOwner());
  EXPECT_EQ(nullptr, none->getWindow());
  EXPECT_EQ(nullptr, HWND(*none));
  none->mprintf("nothing %d", 1);
  none->err_printf(ERRCODE(1, 1), "nothing");
}

// The traits are evaluated without making a window, so a copy operation that became available
// would show up as a failed test and not as a build error.
TEST(Window, CopyingIsRefusedSinceTheWindowOwnsItsParts) {
  EXPECT_FALSE(std::is_copy_constructible<JWindow>::value);
  EXPECT_FALSE(std::is_copy_assignable<JWindow>::value);
}

TEST(Window, DefaultsOfAFreshWindow) {
  Bare w;
  EXPECT_EQ(0, w.childNum() + 1); // not in any child list: -1
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.isMapped());
  EXPECT_TRUE(w.isManaged());
  EXPECT_TRUE(w.isInputEnabled());
  EXPECT_FALSE(w.showAsDisabled());
  EXPECT_TRUE(w.areAccelEnabled());
  EXPECT_TRUE(w.getModifiedOnChange());
  EXPECT_TRUE(w.getEraseBackground());
  // The colours are compared with the system's current ones, so the test does not depend on the
  // desktop theme. The getters return colour values, not COLOR_ indexes.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), w.getBackground());
  EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), w.getForeground());
  EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), w.getBorderColor());
  EXPECT_EQ(static_cast<unsigned long>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN), w.getStyle());
  EXPECT_EQ(JWindow::hDefaultCursor, w.getCursor());
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), JWindow::hDefaultCursor);
  EXPECT_STREQ(L"Dialog Rect", JWindow::DIALOG_RECT_VALUE);
  // The expected text depends on Bare standing in the unnamed namespace; moving or renaming the
  // class changes it. There is no "class " in front, the same form that WindowRegistryKey puts at
  // the end of its key.
  EXPECT_EQ(JString("(anonymous namespace)::Bare"), w.className());
}
} // namespace
