// Combo-box arithmetic without windows: which rows the list shows, where a
// scroll code moves it, what the arrow keys choose, the custom-colour walk of
// the colour prompt, the drive strings and the item order.
#include <gtest/gtest.h>
#include <tavik/jcombobox.h>
#include <string>

namespace {

TEST(DropDownRows, FirstVisibleRowShowsTheHighlightedItem) {
  struct Case {
    int highlighted, first, rows, count, expected;
  } const cases[] = {
      {30, 0, 20, 50, 11},  // below the visible rows: it goes to the last row
      {5, 0, 20, 50, 0},    // visible: nothing moves
      {19, 0, 20, 50, 0},   // the last visible row
      {20, 0, 20, 50, 1},   // one below
      {3, 10, 20, 50, 0},   // above the visible rows: negative start becomes 0
      {-1, 0, 20, 50, 0},   // no current item
      {49, 0, 20, 50, 30},  // the last item
      {3, 30, 10, 10, 0},   // items were removed since: no empty rows are shown
      {7, 5, 10, 10, 0},    // visible but the rows past the end would be empty
      {0, 0, 0, 0, 0},      // an empty list
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.expected, DropDownFirstVisible(c.highlighted, c.first, c.rows, c.count))
        << c.highlighted << " " << c.first;
}

TEST(DropDownRows, ScrollCodes) {
  struct Case {
    int code, position, track;
    int result, target;
  } const cases[] = {
      {SB_LINEUP, 5, 0, DROP_SCROLL_TO, 4},       {SB_LINEDOWN, 5, 0, DROP_SCROLL_TO, 6},
      {SB_PAGEUP, 25, 0, DROP_SCROLL_TO, 5},      {SB_PAGEDOWN, 5, 0, DROP_SCROLL_TO, 25},
      {SB_THUMBPOSITION, 7, 0, DROP_SCROLL_TO, 7}, {SB_THUMBTRACK, 7, 12, DROP_SCROLL_TO, 12},
      {SB_TOP, 17, 0, DROP_SCROLL_TO, 0},         {SB_BOTTOM, 3, 0, DROP_SCROLL_TO, 30},
      {SB_LINEUP, 0, 0, DROP_SCROLL_REFUSED, -1}, {SB_LINEDOWN, 30, 0, DROP_SCROLL_REFUSED, 31},
      {SB_PAGEDOWN, 15, 0, DROP_SCROLL_REFUSED, 35}, {SB_PAGEUP, 5, 0, DROP_SCROLL_REFUSED, -15},
  };
  for (auto const &c : cases) {
    int target = -99;
    EXPECT_EQ(c.result, DropDownScrollTarget(c.code, c.position, c.track, 20, 0, 50, 20, target))
        << c.code << " " << c.position;
    EXPECT_EQ(c.target, target) << c.code << " " << c.position;
  }
  int target = 0;
  EXPECT_EQ(DROP_SCROLL_UNKNOWN_CODE, DropDownScrollTarget(SB_ENDSCROLL, 5, 0, 20, 0, 50, 20, target));
  EXPECT_EQ(DROP_SCROLL_UNKNOWN_CODE, DropDownScrollTarget(99, 5, 0, 20, 0, 50, 20, target));
}

TEST(ComboArrows, ClosedListChoices) {
  struct Case {
    int current, count, direction;
    bool shift;
    int expected; // an invalid index chooses nothing
  } const cases[] = {
      {3, 10, 1, false, 2},   // Up: the previous item
      {3, 10, -1, false, 4},  // Down: the next item
      {0, 10, 1, false, -1},  // Up on the first item: nothing
      {9, 10, -1, false, 10}, // Down on the last item: nothing
      {-1, 10, -1, false, 0}, // Down with nothing chosen: the first
      {-1, 10, 1, false, -2}, // Up with nothing chosen: nothing
      {-1, 10, 1, true, 0},   // Shift+Up: the first, also with nothing chosen
      {4, 10, -1, true, 9},   // Shift+Down: the last
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.expected, ComboArrowTarget(c.current, c.count, c.direction, c.shift))
        << c.current << " " << c.direction << " " << c.shift;
}

TEST(ColorPromptArithmetic, WalksTheCustomColours) {
  COLORREF colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = RGB(i * 10, 0, 0);
  EXPECT_EQ(colours[4], NextCustomColor(colours, colours[3], 1));
  EXPECT_EQ(colours[2], NextCustomColor(colours, colours[3], -1));
  EXPECT_EQ(colours[0], NextCustomColor(colours, colours[15], 1)) << "Up from 15 wraps to 0";
  EXPECT_EQ(colours[15], NextCustomColor(colours, colours[0], -1)) << "Down from 0 wraps to 15";
  EXPECT_EQ(colours[0], NextCustomColor(colours, RGB(1, 2, 3), 1)) << "a colour not among them goes to 0";
  EXPECT_EQ(colours[0], NextCustomColor(colours, RGB(1, 2, 3), -1));
}

TEST(DriveStrings, SplitsTheRoots) {
  wchar_t const buffer[] = L"a:\\\0c:\\\0d:\\\0\0";
  JArray<JString> roots = SplitDriveStrings(buffer, 12);
  ASSERT_EQ(3, roots.count);
  EXPECT_EQ(std::string("a:\\"), std::string(static_cast<char const *>(roots[0])));
  EXPECT_EQ(std::string("d:\\"), std::string(static_cast<char const *>(roots[2])));
  EXPECT_EQ(0, SplitDriveStrings(buffer, 0).count);
  EXPECT_EQ(0, SplitDriveStrings(nullptr, 10).count);
  // A buffer cut in the middle of a root keeps what is there and reads no further.
  EXPECT_EQ(2, SplitDriveStrings(buffer, 6).count);
}

TEST(ComboItems, CompareByUnsignedUnits) {
  struct Case {
    wchar_t const *a, *b;
    long expected;
  } const cases[] = {
      {L"a", L"b", -1}, {L"b", L"a", 1}, {L"a", L"a", 0}, {L"B", L"a", -1},
      {L"ab", L"a", 1}, {L"", L"a", -1}, {L"\xFF41", L"z", 1}, // units compare unsigned
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.expected, JComboBox::cmp_item(JComboItem(c.a), JComboItem(c.b))) << std::wstring(c.a).size();
}

TEST(ComboItems, ButtonDownMessages) {
  for (unsigned m : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN,
                     WM_NCMBUTTONDOWN})
    EXPECT_TRUE(JComboBox::isButtonDown(m)) << m;
  for (unsigned m : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_KEYDOWN, WM_LBUTTONDBLCLK})
    EXPECT_FALSE(JComboBox::isButtonDown(m)) << m;
}

TEST(ComboItems, ItemDefaults) {
  JComboItem it(L"Name");
  EXPECT_EQ(-1, it.data);
  EXPECT_EQ(0u, it.foreground);
  EXPECT_EQ(0xFFFFFFu, it.background);
  EXPECT_TRUE(it.rightText.isNull());
}

} // namespace
