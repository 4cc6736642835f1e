// The text view's arithmetic without a window: the cells of a drawing (line
// numbers, the "*" row, fields in and out of the view, the highlighting), the
// cursor's moves at the ends, the line under a click, and the reading of a
// text report's lines.
#include <dbms/textreport.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace {

COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const FACE = RGB(212, 208, 200);

JArray<JString> Lines(std::vector<std::wstring> const &texts) {
  JArray<JString> lines;
  for (auto const &t : texts) lines.add(JString(t.c_str()));
  return lines;
}

TextGridView View(int lines, int chars, int first = 0, int column = 0) {
  TextGridView v;
  v.numDispLines = lines;
  v.numChars = chars;
  v.firstLine = first;
  v.firstColumn = column;
  v.titleBack = FACE;
  return v;
}

std::vector<std::string> Rows(TextGrid const &g) {
  std::vector<std::string> rows;
  for (int r = 0; r < g.rows(); ++r) rows.push_back(Narrow(g.rowText(r)));
  return rows;
}

// The background of each text cell of a row: '.' white, 'g' grey, 'f' the
// button face, 'a' and 'b' the two field colours.
std::string Backs(TextGrid const &g, int row) {
  std::string s;
  for (int c = 0; c < g.cols(); ++c) {
    COLORREF b = g.cell(row, c).backColor;
    s += b == WHITE ? '.' : b == TEXT_REPORT_GREY ? 'g' : b == FACE ? 'f' : b == 0xF0F0F0 ? 'a' : b == 0xDCDCDC ? 'b' : '?';
  }
  return s;
}

} // namespace

TEST(TextGrid, NumberedLinesTheStarRowAndBlankRows) {
  TextGrid g;
  JArray<TextReportField> none;
  g.build(Lines({L"FIRST LINE", L"SECOND", L"THIRD LINE IS LONGER"}), none, View(6, 12));
  EXPECT_EQ(g.rows(), 7);
  EXPECT_EQ(g.cols(), 17);
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"LINE             ", "   1 FIRST LINE  ", "   2 SECOND      ",
                                               "   3 THIRD LINE I", "   *             ", "                 ",
                                               "                 "}));
  // The title row and the number column on the button face, the "*" row's text grey.
  EXPECT_EQ(Backs(g, 0), "fffffffffffffffff");
  EXPECT_EQ(Backs(g, 1), "fffff............");
  EXPECT_EQ(Backs(g, 4), "fffffgggggggggggg");
  EXPECT_EQ(Backs(g, 5), "fffff............");
  for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(g.cell(2, c).textColor, RGB(0, 0, 0));
}

TEST(TextGrid, ScrollingShowsTheRestOfLongLinesAndLaterLines) {
  TextGrid g;
  JArray<TextReportField> none;
  JArray<JString> lines = Lines({L"0123456789ABCDEFGHIJ", L"short", L"third"});
  g.build(lines, none, View(2, 8, 1, 12));
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"LINE         ", "   2         ", "   3         "}));
  g.build(lines, none, View(2, 8, 0, 12));
  EXPECT_EQ(Rows(g)[1], "   1 CDEFGHIJ");
  // Past the last line: the "*" row, then nothing.
  g.build(lines, none, View(3, 8, 2, 0));
  EXPECT_EQ(Rows(g), (std::vector<std::string>{"LINE         ", "   3 third   ", "   *         ", "             "}));
}

TEST(TextGrid, FieldsInAndOutOfTheView) {
  JArray<JString> lines = Lines({L"ROW COL VOLTS"});
  struct Case {
    char const *what;
    std::vector<TextReportField> fields;
    int firstColumn;
    bool highlight;
    std::string title, backs;
  } const cases[] = {
      {"two fields", {{L"ROW", 0, 2, 0xF0F0F0}, {L"COL", 4, 6, 0xDCDCDC}}, 0, true, "LINE ROW COL   ",
       "fffffaaa.bbb..."},
      {"left of the view", {{L"ROW", 0, 2, 0xF0F0F0}}, 4, true, "LINE           ", "fffff.........."},
      {"starting left, ending inside", {{L"VOLTAGE", 1, 6, 0xF0F0F0}}, 4, true, "LINE TAGE      ",
       "fffffaaa......."},
      {"overlapping: the later wins", {{L"AAAAA", 0, 4, 0xF0F0F0}, {L"BB", 3, 5, 0xDCDCDC}}, 0, true,
       "LINE AAABB     ", "fffffaaabbb...."},
      {"highlighting off", {{L"ROW", 0, 2, 0xF0F0F0}}, 0, false, "LINE ROW       ", "fffff.........."},
      {"far right and huge", {{L"X", 9, 0x7FFFFFFF, 0xDCDCDC}}, 0, true, "LINE          X", "fffff.........b"},
      {"negative columns", {{L"NEG", -5, -1, 0xDCDCDC}}, 0, true, "LINE           ", "fffff.........."},
  };
  for (Case const &c : cases) {
    JArray<TextReportField> fields;
    for (auto const &f : c.fields) fields.add(f);
    TextGridView v = View(1, 10, 0, c.firstColumn);
    v.textReportMode = c.highlight;
    TextGrid g;
    g.build(lines, fields, v);
    EXPECT_EQ(Narrow(g.rowText(0)), c.title) << c.what;
    EXPECT_EQ(Backs(g, 1), c.backs) << c.what;
    // Labels keep the title's colours.
    for (int col = 0; col < g.cols(); ++col) EXPECT_EQ(g.cell(0, col).backColor, FACE) << c.what;
  }
}

TEST(TextGrid, TheLargestRequestIsShownWhole) {
  std::wstring wide(200, L'x');
  JArray<JString> lines;
  for (int i = 0; i < 40; ++i) lines.add(JString(wide.c_str()));
  JArray<TextReportField> fields;
  fields.add(TextReportField{L"ALL", 0, 199, 0xF0F0F0});
  TextGrid g;
  g.build(lines, fields, View(30, 200));
  EXPECT_EQ(g.rows(), 31);
  EXPECT_EQ(g.cols(), 205);
  EXPECT_EQ(Narrow(g.rowText(30)), "  30 " + std::string(200, 'x'));
  EXPECT_EQ(g.cell(30, 204).backColor, 0xF0F0F0u);
}

TEST(TextCursor, UpAndDownAtTheEndsAndTheFirstLineFollowing) {
  TextCursor c;
  c.numLines = 4; // three lines and the "*" row
  c.numDispLines = 2;
  EXPECT_FALSE(c.setCurLine(-1, true));
  EXPECT_TRUE(c.setCurLine(0, true));
  EXPECT_FALSE(c.setCurLine(c.curLine - 1, true)); // Up on line 0
  EXPECT_TRUE(c.setCurLine(2, true));               // Down twice: the view follows
  EXPECT_EQ(c.firstLine, 1);
  EXPECT_TRUE(c.setCurLine(3, true)); // Down on the last line: the "*" row
  EXPECT_EQ(c.firstLine, 2);
  EXPECT_FALSE(c.setCurLine(4, true)); // Down on the "*" row
  EXPECT_EQ(c.curLine, 3);
  EXPECT_FALSE(c.setCurLine(3, true)); // the cursor's own line
  EXPECT_TRUE(c.setCurLine(0, false)); // without makeVisible the view stays
  EXPECT_EQ(c.firstLine, 2);
  EXPECT_TRUE(c.setCurLine(1, true));
  EXPECT_EQ(c.firstLine, 1);
}

TEST(TextCursor, TheLineUnderAClickAndTheFirstLineLimits) {
  TextCursor c;
  c.numLines = 10;
  c.numDispLines = 4;
  c.firstLine = 3;
  struct Case {
    int row, line;
  } const rows[] = {{0, 2}, {1, 3}, {4, 6}, {20, 9}, {-3, 0}};
  for (Case const &r : rows) EXPECT_EQ(c.lineAtRow(r.row), r.line) << r.row;
  c.firstLine = 0;
  EXPECT_EQ(c.lineAtRow(0), 0); // a click on the title row at the top: line 0
  struct Limit {
    int asked, given;
  } const limits[] = {{-5, 0}, {3, 3}, {6, 6}, {7, 6}, {100, 6}};
  for (Limit const &l : limits) EXPECT_EQ(c.limitFirstLine(l.asked), l.given) << l.asked;
  c.numLines = 2;
  EXPECT_EQ(c.limitFirstLine(5), 0);
}

TEST(TextReportFile, NonEmptyLinesOnly) {
  TempDir tmp;
  std::string bytes = "FIRST\r\n\r\n\nSECOND\rDROPPED\n\xE9t\xE9\n";
  bytes += std::string(3000, 'L') + "\n";
  bytes += std::string("A\0B", 3) + "\n   \nLAST";
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"r.txt"), std::vector<uint8_t>(bytes.begin(), bytes.end())));
  JArray<JString> lines;
  ReadTextReportLines(tmp.jfile(L"r.txt"), lines);
  ASSERT_EQ(lines.getCount(), 7);
  EXPECT_EQ(Narrow(lines[0]), "FIRST");
  EXPECT_EQ(Narrow(lines[1]), "SECOND");
  EXPECT_EQ(lines[2][0], L'\xE9'); // bytes above 127 as Latin-1
  EXPECT_EQ(lines[2].length(), 3);
  EXPECT_EQ(lines[3].length(), 3000); // no line is too long
  EXPECT_EQ(Narrow(lines[4]), "A");
  EXPECT_EQ(Narrow(lines[5]), "   "); // blanks are not empty
  EXPECT_EQ(Narrow(lines[6]), "LAST");
}

TEST(TextReportFile, AMissingFileFailsWithItsName) {
  TempDir tmp;
  JArray<JString> lines;
  lines.add(JString(L"kept"));
  try {
    ReadTextReportLines(tmp.jfile(L"missing.txt"), lines);
    FAIL() << "no error";
  } catch (TavikException &e) {
    EXPECT_NE(Narrow(e.getErrorText()).find("missing.txt"), std::string::npos) << Narrow(e.getErrorText());
  }
  EXPECT_EQ(lines.getCount(), 1);
}
