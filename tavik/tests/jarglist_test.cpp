/*
 * Checks the numbering of window attributes and the argument list that carries them as pairs of id
 * and value. The ids are drawn from one counter while modules load, so the first tests depend on
 * the toolkit's start-up having run before this program's own. The list tests compare whole
 * contents through Entries, because the order of entries matters: add appends, while set first
 * takes out an entry with the same id. The last test covers the size of a batch of window moves.
 */
#include <gtest/gtest.h>
#include <tavik/jarglist.h>
#include <tavik/jwindow.h>
#include <cstring>

// Drawn while this program loads, after the toolkit built its own ids.
static int const firstProgramAttrib = GetUniqueAttrib();

TEST(AttribIds, ToolkitIdsTakeZeroToHundredOneInOrder) {
  // The position in this table is the expected id. An id drawn earlier or later at load shifts the
  // ones after it, so a new attribute changes this table as well. The groups continue one
  // numbering.
  int const *ids[] = {
      &WA_PROMPT_FW, &WA_STRIP_SPACES, &WA_TEXT_FONT, &WA_TEXT_LEFT_MARGIN, &WA_TEXT_RIGHT_MARGIN,
      &WA_TEXT_OFFSET, &WA_TEXT_BACKGROUND, &WA_HAS_EDIT, &WA_TEXT_CASE, &WA_ICON_EXTRA, &WA_ICON_STYLE,
      &WA_SORT, &WA_IS_PASSWORD, &WA_AUTO_HSCROLL, &WA_ALLOWED_CHARS, &WA_UPDATE_ALWAYS,
      &WA_NUM_DISP_ROW, &WA_NUM_DISP_COL, &WA_VERTICAL_SCROLLBAR, &WA_HORIZONTAL_SCROLLBAR, &WA_TABLE_MODE,
      &WA_COL_ALIGN, &WA_CELL_HEIGHT, &WA_LINE_COLOR, &WA_SHOW_ENTRY, &WA_ENTRY_BASE, &WA_ALLOW_INSERT,
      &WA_HIGHLIGHT_SELECT, &WA_TITLE_SHADOW_THICK, &WA_TITLE_DOUBLE_CLICKS,
      &WA_VERTICAL_MARGIN, &WA_HORIZONTAL_MARGIN, &WA_DRAW_FRAME, &WA_ROW, &WA_COL, &WA_NUM_GRID_ROW,
      &WA_NUM_GRID_COL, &WA_TOP_MARGIN, &WA_BOTTOM_MARGIN, &WA_OUTER_MARGINS, &WA_ALIGN_RIGHT, &WA_ALLOW_HORZ,
      &WA_ALLOW_VERT, &WA_OUTER_MARGIN, &WA_INNER_MARGIN, &WA_TAB_NAME, &WA_TAB_RESIZE,
      &WA_VERT_SCROLL, &WA_HORZ_SCROLL, &WA_NUM_LINE, &WA_NUM_CHAR, &WA_TEXT, &WA_ALIGN_X, &WA_ALIGN_Y,
      &WA_JUST_X, &WA_MARGIN_WIDTH, &WA_LEFT_MARGIN, &WA_RIGHT_MARGIN, &WA_MARGIN_HEIGHT, &WA_FIELD_WIDTH,
      &WA_BITMAP_ID,
      &WA_CHECK_BOX, &WA_LIMIT_MOUSE, &WA_TOGGLE_MASK, &WA_SET_COLOR, &WA_SET_TEXT,
      &WA_ORIENTATION, &WA_MESSAGE_BOX, &WA_BUTTON_BAR, &WA_SIDE_MARGIN, &WA_DEFAULT_SHADOW_STYLE,
      &WA_X, &WA_Y, &WA_WIDTH, &WA_HEIGHT, &WA_CLIENT_WIDTH, &WA_CLIENT_HEIGHT, &WA_IS_MAPPED, &WA_IS_MANAGED,
      &WA_SHADOW_STYLE, &WA_SHADOW_THICK, &WA_FONT, &WA_BORDERWIDTH, &WA_BACKGROUND, &WA_FOREGROUND,
      &WA_BORDER_COLOR, &WA_WINDOWS_STYLE, &WA_WINDOWS_EXSTYLE, &WA_RESIZE_BORDER, &WA_CLASS_ATOM,
      &WA_ADD_WINDOWS_STYLE, &WA_ENABLE_IS_MODIFIED, &WA_ADD_TO_TAB_GROUP, &WA_SHOW_DISABLED,
      &WA_ENTER_LEAVE_ENABLED, &WA_USE_REGISTRY_POS, &WA_USE_REGISTRY_SIZE, &WA_ERASE_BACKGROUND,
      &WA_IS_GRIP_WIN, &WA_MODIFIED_ON_CHANGE,
      &WA_VERT_DIV, &WA_HORZ_DIV,
  };
  // Checked before the loop, whose bound is written out, so that a shorter table ends the test
  // instead of being read past its end.
  ASSERT_EQ(102u, sizeof ids / sizeof ids[0]);
  for (int i = 0; i < 102; ++i) EXPECT_EQ(i, *ids[i]) << "id number " << i;
}

TEST(AttribIds, ALaterModuleDrawsFrom102On) {
  EXPECT_EQ(102, firstProgramAttrib);
  int a = GetUniqueAttrib();
  int b = GetUniqueAttrib();
  // Only "greater" is certain here, since other draws may lie between load and this test. The two
  // draws above follow each other directly and must be neighbours.
  EXPECT_GT(a, firstProgramAttrib);
  EXPECT_EQ(a + 1, b);
}

TEST(ArgVal, NarrowWritesOverlayTheFirstBytes) {
  JArgList list;
  list.add(1, 1);                // int 1, read as bool
  list.add(2, 0x12345601);       // the reader of a bool takes the first byte only
  list.add(3, 2.5);              // double in all 8 bytes
  list.add(4, short(-2));        // short in the first 2 bytes
  list.add(5, 0xFF0000ul);       // COLORREF
  list.add(6, L"text");
  EXPECT_TRUE(bool(list.val(0)));
  EXPECT_TRUE(bool(list.val(1)));
  // The low byte of 0x12345601 lies first in memory, so the first byte is 01 and the bool reads as
  // true whatever the other three hold.
  EXPECT_EQ(0x01, list.val(1).bytes()[0]);
  EXPECT_EQ(2.5, double(list.val(2)));
  EXPECT_EQ(-2, short(list.val(3)));
  // -2 as a short is FE FF in memory, and FE | FF << 8 puts it together again as 0xFFFE.
  EXPECT_EQ(0xFFFEu, unsigned(list.val(3).bytes()[0] | list.val(3).bytes()[1] << 8));
  EXPECT_EQ(0xFF0000ul, (unsigned long)(list.val(4)));
  EXPECT_STREQ(L"text", (wchar_t const *)(list.val(5)));
  JArgVal none;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(0, none.bytes()[i]);
}

namespace {
// Reads each value back as an int, so it suits lists that were filled with ints.
std::vector<std::pair<int, int>> Entries(JArgList const &list) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < list.numArg(); ++i) out.push_back({list.attr(i), int(list.val(i))});
  return out;
}
typedef std::vector<std::pair<int, int>> Pairs;
} // namespace

TEST(ArgList, AddKeepsDuplicatesAndSetMovesTheFirstToTheEnd) {
  JArgList list;
  EXPECT_EQ(0, list.add(7, 1));
  EXPECT_EQ(1, list.add(8, 2));
  EXPECT_EQ(2, list.add(7, 3));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((Pairs{{7, 1}, {8, 2}, {7, 3}}), Entries(list));

  // Only the first 7 goes; a reader now applies 3 first and 9 last.
  EXPECT_EQ(2, list.set(7, 9));
  EXPECT_EQ((Pairs{{8, 2}, {7, 3}, {7, 9}}), Entries(list));
  EXPECT_TRUE(list.isSet(7));
  EXPECT_FALSE(list.isSet(1));
}

TEST(ArgList, RemovingByIdAndByIndex) {
  struct Case {
    char const *name;
    void (*change)(JArgList &);
    Pairs expected;
  } cases[] = {
      {"removeAttrib first of two", [](JArgList &l) { l.removeAttrib(7); }, {{8, 2}, {7, 3}}},
      {"removeAttrib absent", [](JArgList &l) { l.removeAttrib(99); }, {{7, 1}, {8, 2}, {7, 3}}},
      {"removeArg middle", [](JArgList &l) { l.removeArg(1); }, {{7, 1}, {7, 3}}},
      {"removeArg last", [](JArgList &l) { l.removeArg(2); }, {{7, 1}, {8, 2}}},
      {"removeArg count", [](JArgList &l) { l.removeArg(3); }, {{7, 1}, {8, 2}, {7, 3}}},
      {"removeArg negative", [](JArgList &l) { l.removeArg(-1); }, {{7, 1}, {8, 2}, {7, 3}}},
      {"clear", [](JArgList &l) { l.clear(); }, {}},
  };
  // Each change starts from a fresh list of three. Index 3 is one past the last entry and, like
  // -1, must change nothing.
  for (auto &c : cases) {
    JArgList list;
    list.add(7, 1);
    list.add(8, 2);
    list.add(7, 3);
    c.change(list);
    EXPECT_EQ(c.expected, Entries(list)) << c.name;
  }
}

TEST(ArgList, AFullListRefusesMore) {
  JArgList list;
  for (int i = 0; i < JArgList::MAX_ARGS; ++i) ASSERT_EQ(i, list.add(i, i));
  EXPECT_EQ(-1, list.add(100, 1));
  // Id 100 is not in the list, so set removes nothing and finds no room either. This relies on
  // MAX_ARGS being at most 100, since the ids added above run from 0 to MAX_ARGS - 1.
  EXPECT_EQ(-1, list.set(100, 1));
  EXPECT_EQ(JArgList::MAX_ARGS, list.numArg());
  EXPECT_FALSE(list.isSet(100));
}

TEST(ArgList, CopiesAreIndependent) {
  JArgList a;
  a.add(1, 10);
  JArgList b;
  b = a;
  b.add(2, 20);
  EXPECT_EQ(1, a.numArg());
  EXPECT_EQ((Pairs{{1, 10}, {2, 20}}), Entries(b));
  EXPECT_EQ(0, empty_arg_list.numArg());
}

TEST(DeferPos, BatchIsSizedForTheChildrenAtLeastFive) {
  struct Case {
    int children, entries;
  } cases[] = {{0, 5}, {2, 5}, {5, 5}, {6, 6}, {12, 12}};
  // The result is the larger of 5 and the number of children; 5 and 6 lie on either side of the
  // change.
  for (auto &c : cases) EXPECT_EQ(c.entries, DeferBatchSize(c.children)) << c.children;
}
