// Report lines: the standard schema's columns with and without sections,
// field lookups, writing and reading fields, keeping cells when a line takes a
// schema, and drawing in runs of one look.
#include <basislib/reportschema.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <string>
#include <vector>

namespace {

// Checks the layers of a report line: a ReportSchema gives named fields their column ranges, a
// ReportLine holds one cell per column and is read or written by field name or by column range,
// runs splits it where the look changes, and stringOut draws a part of it. Column is a plain copy
// of a field, so a whole layout can be compared with the table below in one step. Start and end
// columns both belong to the field. A line keeps a pointer to its schema, so the schema must
// outlive it.
struct Column {
  std::wstring name;
  int start, end;
  bool changeable;
};

// The standard fields as the report's layout lists them, without sections.
std::vector<Column> const WITHOUT_SECTIONS = {
    {L"ROW", 0, 2, true},          {L"COL", 4, 6, true},          {L"VOLTS", 8, 17, true},
    {L"DEG", 19, 22, true},        {L"CODE", 24, 27, true},       {L"  % ", 29, 32, true},
    {L"CH", 34, 37, true},         {L"LOCATION", 39, 62, true},   {L"EXTENT", 64, 72, true},
    {L"OTYP", 74, 77, false},      {L"ANALYST", 79, 90, false},   {L"OPERATOR", 92, 103, false},
    {L"CAL", 105, 108, false},     {L"LEG", 110, 117, false},     {L"FILE", 119, 122, true},
    {L"POINT", 124, 130, true},    {L"PROBE MODEL", 132, 143, false}, {L"PROBE SN", 145, 156, true},
    {L"SIZE", 158, 161, true},     {L"SITE CODE", 163, 172, false}, {L"COMP", 174, 185, false},
    {L"OUTAGE", 187, 193, false},  {L"UTIL1", 195, 202, true},    {L"UTIL2", 204, 211, true},
    {L"TIME", 213, 231, true},     {L"FILE NAME", 233, 292, true},
};

std::vector<Column> Columns(ReportSchema const &s) {
  std::vector<Column> c;
  for (int i = 0; i < s.numField(); ++i) {
    ReportField const &f = s.fields[i];
    c.push_back({std::wstring(static_cast<wchar_t *>(f.name)), f.start, f.end, f.changeable});
  }
  return c;
}

// Declared in the namespace of Column so that the vector comparison inside the standard library
// finds it by argument-dependent lookup; the output operator below is found by the test library in
// the same way.
bool operator==(Column const &a, Column const &b) {
  return a.name == b.name && a.start == b.start && a.end == b.end && a.changeable == b.changeable;
}

std::ostream &operator<<(std::ostream &o, Column const &c) {
  // Copying wide characters one by one into a narrow string is enough here because the field names
  // are plain ASCII.
  return o << std::string(c.name.begin(), c.name.end()) << " " << c.start << "-" << c.end << " " << c.changeable;
}

std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t *>(s)); }

} // namespace

TEST(StandardSchema, WithoutSections) {
  ReportSchema s;
  SetStandardSchema(s, false);
  EXPECT_EQ(WITHOUT_SECTIONS, Columns(s));
  EXPECT_EQ(26, s.numField());
  // The last field ends at column 292, and columns count from 0.
  EXPECT_EQ(293, s.numCol);
  EXPECT_EQ(9, s.numDispField) << "the unscrolled line ends with EXTENT, 73 columns";
  // One separator lies between each two neighbours, so 26 fields have 25. The first is column 3,
  // between ROW ending at 2 and COL starting at 4; the last is 232, just before FILE NAME.
  ASSERT_EQ(25, s.numSep());
  EXPECT_EQ(3, s.sepCols[0]);
  EXPECT_EQ(232, s.sepCols[24]);
}

TEST(StandardSchema, WithSectionsEverythingMovesFourColumns) {
  ReportSchema s;
  SetStandardSchema(s, true);
  // SEC takes columns 0 to 2 and its separator column 3, so the others shift by four: ROW moves
  // from 0-2 to 4-6, and the width grows from 293 to 297.
  std::vector<Column> expected = {{L"SEC", 0, 2, false}};
  for (Column c : WITHOUT_SECTIONS) expected.push_back({c.name, c.start + 4, c.end + 4, c.changeable});
  EXPECT_EQ(expected, Columns(s));
  EXPECT_EQ(297, s.numCol);
  EXPECT_EQ(10, s.numDispField);
  EXPECT_EQ(26, s.numSep());
}

TEST(StandardSchema, TheComponentDecidesTheSectionField) {
  ReportSchema s;
  SetStandardSchema(s);
  // Without the second argument the choice comes from the global component SG, so either count can
  // be right.
  EXPECT_EQ(SG.hasSecs() ? 27 : 26, s.numField());
  SetStandardSchema(s, true);
  SetStandardSchema(s, false);
  EXPECT_EQ(26, s.numField()) << "building again starts from an empty schema";
}

TEST(Schema, LookupsByNameAndColumn) {
  ReportSchema s;
  SetStandardSchema(s, false);
  EXPECT_EQ(0, s.colToField(0));
  EXPECT_EQ(-1, s.colToField(3)) << "a separator column";
  EXPECT_EQ(1, s.colToField(6));
  // 293 is the first column past the line; it gives -1 just as a separator does.
  EXPECT_EQ(-1, s.colToField(293));
  EXPECT_EQ(nullptr, s.getColField(7));
  ASSERT_NE(nullptr, s.nameToField(PCNT_FIELD));
  EXPECT_EQ(29, s.nameToField(PCNT_FIELD)->start);
  // ID_FIELD is a valid field name that the standard layout does not contain, so the lookup gives
  // null and callers have to check for it.
  EXPECT_EQ(nullptr, s.nameToField(ID_FIELD));
  EXPECT_EQ(std::wstring(L" ID"), ID_FIELD);
}

TEST(Schema, FieldsAddedByColumnsAndByWidth) {
  ReportSchema s;
  s.addField(3, JString(L"A"), true);
  s.addField(10, 12, JString(L"B"), false);
  s.addField(2, JString(L"C"), true);
  EXPECT_EQ(ReportField(0, 2, JString(L"A"), false), s.fields[0]) << "changeable is not compared";
  EXPECT_EQ(ReportField(14, 15, JString(L"C"), true), s.fields[2]);
  EXPECT_EQ(16, s.numCol);
  EXPECT_NE(ReportField(14, 15, JString(L"D"), true), s.fields[2]);
  s.computeSepCols();
  EXPECT_EQ(3, s.numDispField) << "no display count marked: every field";
  // The separator is the column just before the next field's start, here 9 before B at 10, even
  // though the gap after A begins at column 3.
  EXPECT_EQ(9, s.sepCols[0]);
  s.clearSchema();
  EXPECT_EQ(0, s.numField());
  EXPECT_EQ(0, s.numCol);
  EXPECT_EQ(2, s.numSep()) << "until the next computeSepCols";
}

TEST(Line, FieldsAreWrittenCutOrPaddedAndReadStripped) {
  ReportSchema s;
  SetStandardSchema(s, false);
  ReportLine line(s);
  ASSERT_EQ(293, line.numCol);
  // Column 24 is the first of CODE; its colour is set beforehand to show that writing a field
  // leaves the look of its cells alone.
  line[24].textColor = 0x0000FF;
  line.stompField(CODE_FIELD, JString(L"ABCDEFGHIJ"));
  EXPECT_EQ(L"ABCD", W(line.getField(CODE_FIELD, false)));
  line.stompField(CODE_FIELD, JString(L"AB"));
  EXPECT_EQ(L"AB  ", W(line.getField(CODE_FIELD, false)));
  EXPECT_EQ(0x0000FFu, line[24].textColor) << "only the characters change";
  // The format gives " 12", which is padded to the four columns of DEG. Reading with true strips
  // blanks at both ends.
  line.stompField(DEG_FIELD, "%3d", 12);
  EXPECT_EQ(L" 12 ", W(line.getField(19, 22, false)));
  EXPECT_EQ(L"12", W(line.getField(DEG_FIELD, true)));
  // Column 293 is one past the end and -1 is before the start. Such a range is ignored as a whole
  // rather than clipped, so not even columns 290 to 292 are written.
  line.stompField(290, 293, JString(L"XXXX"));
  line.stompField(-1, 2, JString(L"XXXX"));
  line.stompField(ID_FIELD, JString(L"X"));
  EXPECT_EQ(0, line.getField(0, 292, false).countChar(L'X')) << "fields outside the line are left alone";
  EXPECT_TRUE(line.getField(ID_FIELD, false).isNull());
  line.stompRow(5);
  EXPECT_EQ(L"  5", W(line.getField(ROW_FIELD, false)));
}

TEST(Line, TextsFillTheLineAndClearTheRest) {
  // A line can exist without a schema; it then has a width but no field names, and is read by
  // columns.
  ReportLine line(6);
  EXPECT_EQ(nullptr, line.schema);
  line[5].backColor = 0x00FF00;
  line.setText("abcdefgh");
  EXPECT_EQ(L"abcdef", W(line.getField(0, 5, false)));
  EXPECT_EQ(0xFFFFFFu, line[5].backColor) << "cells are cleared as they take the text";
  line.setText("ab");
  EXPECT_EQ(L"ab    ", W(line.getField(0, 5, false)));
  // Text given as cells brings its look along, unlike plain text, which resets it. The four cells
  // after the two given ones become blank.
  JArray<ReportChar> cells(2);
  cells[0].ch = L'X';
  cells[1].ch = L'Y';
  cells[1].textColor = 0x123456;
  line.setText(cells);
  EXPECT_EQ(L"XY    ", W(line.getField(0, 5, false)));
  EXPECT_EQ(0x123456u, line[1].textColor);
  ReportLine copy(line);
  EXPECT_TRUE(copy == line);
  copy[1].textColor = 0;
  EXPECT_TRUE(copy == line) << "colours are not compared";
  copy[1].ch = L'Z';
  EXPECT_FALSE(copy == line);
  // Two blank lines of different widths are unequal, so the width counts as well as the
  // characters.
  EXPECT_FALSE(ReportLine(5) == ReportLine(6));
  EXPECT_EQ(0, ReportLine(0).numCol);
}

TEST(Line, TakingASchemaKeepsTheFirstCells) {
  ReportSchema s;
  SetStandardSchema(s, false);
  ReportLine line(10);
  line.setText("0123456789");
  // Taking a schema resizes the line to the schema's width: the ten old cells stay in front and
  // the new ones up to 292 are blank.
  line.setSchema(s);
  EXPECT_EQ(&s, line.schema);
  ASSERT_EQ(293, line.numCol);
  EXPECT_EQ(L"0123456789", W(line.getField(0, 9, false)));
  EXPECT_TRUE(line.getField(10, 292, true).isNull());
  ReportLine assigned(3);
  // Assignment replaces the width and the schema pointer too; the three columns it was made with
  // do not limit it.
  assigned = line;
  EXPECT_EQ(293, assigned.numCol);
  EXPECT_EQ(&s, assigned.schema);
  ReportLine shorter(4);
  shorter.setText("abcd");
  ReportSchema small;
  small.addField(2, JString(L"F"), true);
  // A narrower schema cuts the line: of the four cells only the first two remain.
  shorter.setSchema(small);
  EXPECT_EQ(L"ab", W(shorter.getField(L"F", false)));
}

TEST(Line, BackgroundsAreReplaced) {
  ReportLine line(4);
  line[1].backColor = 0x00FFFF;
  line[3].backColor = 0x00FFFF;
  line.replaceBackgroundColor(0x00FFFF, 0x0000FF);
  EXPECT_EQ(0xFFFFFFu, line[0].backColor);
  EXPECT_EQ(0x0000FFu, line[1].backColor);
  EXPECT_EQ(0x0000FFu, line[3].backColor);
}

TEST(Line, RunsBreakAtEveryChangeOfLook) {
  ReportLine line(6);
  for (int i = 0; i < 6; ++i) line[i].backColor = i % 2 ? 0x0000FF : 0xFFFFFF;
  // A last column of -1 means up to the end of the line.
  JArray<ReportRun> runs = line.runs(0, -1);
  ASSERT_EQ(6, runs.getCount()) << "alternating colours: one cell per run";
  // Puts the default colours back, so that only the looks set below split the line.
  line.clearLine();
  line[2].style = 1;
  line[3].style = 1;
  line[5].textColor = 0x00FF00;
  // Asks for cells 1 to 3 only. Cell 1 is plain, and 2 and 3 share a style, so there are two runs.
  // The first member counts from the start of the line, not from the start of the requested range.
  runs = line.runs(1, 3);
  ASSERT_EQ(2, runs.getCount());
  EXPECT_EQ(1, runs[0].first);
  EXPECT_EQ(1, runs[0].count);
  EXPECT_EQ(2, runs[1].first);
  EXPECT_EQ(2, runs[1].count);
  EXPECT_EQ(4, line.runs(0, -1).getCount()) << "0-1, the styled 2-3, 4, and 5 in another text colour";
}

// Drawn into a memory context: each cell's background fills the width of "A".
TEST(Line, DrawnRunByRunWithEachCellsColours) {
  HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, L"Courier New");
  {
  JMemDC dc(200, 40);
  // Black is none of the cell colours, so a pixel that is still black was not drawn.
  dc.fillRect(JRECT(0, 0, 200, 40), RGB(0, 0, 0));
  ReportLine line(6);
  line.setText("      ");
  COLORREF const colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int i = 0; i < 6; ++i) line[i].backColor = colours[i % 3];
  // Draws cells 1 to 4 with the first of them at x = 10. Cell i + 1 therefore starts at 10 + i *
  // w, and the first colour found is green, that of cell 1. The cells hold blanks, so the pixel in
  // the middle shows the background.
  line.stringOut(dc, font, 10, 5, 1, 4);
  int w = 0, h = 0;
  dc.stringExtent(L"A", 1, &w, &h);
  ASSERT_GT(w, 0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(colours[(i + 1) % 3], GetPixel(dc.getHDC(), 10 + i * w + w / 2, 5 + h / 2)) << "cell " << i + 1;
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc.getHDC(), 10 + 4 * w + w / 2, 5 + h / 2)) << "the fifth cell is not drawn";
  }
  // The inner block ends before this so that the memory context is destroyed first; a font should
  // not be deleted while it is selected into a device context.
  DeleteObject(font);
}
