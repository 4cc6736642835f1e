// The quick-button arithmetic of the SQL dialog: columns, their width, and
// labels broken into lines that fit a column.
#include <dbms/sqldlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {

// Every character 10 pixels wide; a line as wide as its longest line.
int Width(JString const &text) {
  int widest = 0, line = 0;
  for (int i = 0; i < text.length(); ++i) {
    line = text[i] == L'\n' ? 0 : line + 10;
    if (line > widest) widest = line;
  }
  return widest;
}

TEST(QuickButtons, ColumnsAndTheirWidth) {
  struct Case {
    int buttons, columns;
  } const cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {7, 5}, {10, 5}};
  for (auto const &c : cases) EXPECT_EQ(QuickColumns(c.buttons), c.columns) << c.buttons;
  // (editor width - 5 x (columns - 1) - 6 x columns - scroll bar) / columns
  EXPECT_EQ(QuickColumnWidth(640, 5, 16), (640 - 20 - 30 - 16) / 5);
  EXPECT_EQ(QuickColumnWidth(640, 1, 16), 640 - 6 - 16);
  EXPECT_EQ(QuickColumnWidth(640, 0, 16), 0);
}

TEST(QuickButtons, WrapLabel) {
  struct Case {
    wchar_t const *label;
    char const *wrapped;
  } const cases[] = {
      {L"short", "short"},
      {L"over_40_percent", "over\n40\npercent"},   // a later piece too wide stays whole
      {L"dnt-all tubes", "dnt\nall\ntubes"},
      {L"a b c d e f", "a b c\nd e f"},
      {L"abcdefghijkl_x", "abcde\nfghij\nkl_x"},  // a first piece too wide: between characters
      {L"ab_cdefghijkl", "ab\ncdefghijkl"},       // a break before it: no cut inside
      {L"x-", "x-"},
  };
  for (auto const &c : cases) EXPECT_EQ(Narrow(WrapLabel(JString(c.label), 50, Width)), c.wrapped) << Narrow(c.label);
}

} // namespace
