// Report conversion formats: the defaults and a round trip byte for byte, empty
// lists, a damaged file that keeps the format in use, the oper-type mapping,
// a rule's text on a line and the names of the codes.
#include <dbms/reportconvspec.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/conversionbytes.h>
#include <testsupport/paths.h>

namespace {

std::string Text(JString const &s) { return Narrow(s); }

// Saves the format under the test's folder and returns the file's bytes, so a test can compare
// them with a fixture. The checks are EXPECT, not ASSERT, because a fatal assertion cannot be used
// in a function that returns a value. A failed store is reported and the bytes are still read.
std::vector<uint8_t> StoredBytes(ReportConvSpec &convFormat, TempDir const &tmp, std::wstring const &name) {
  BoxRecorder boxes;
  EXPECT_TRUE(convFormat.store(tmp.jfile(name), true));
  EXPECT_EQ(boxes.count(), 0u);
  return ReadFileBytes(tmp.file(name));
}

// A format with all five lists filled, holding 2, 1, 1, 1 and 2 entries. A new ReportConvSpec has
// 14 report rules and 4 oper types, so a load that left the defaults in place shows in the counts
// alone.
convbytes::Format RichFormat() {
  convbytes::Format f;
  f.headerLines = 5;
  f.fieldType = 1;
  convbytes::Rule row = convbytes::ColumnRule(3, 10, 12);
  row.value = L"12";
  row.color = 0xDCDCDC;
  // A nonzero value, so that a load or store that drops this field changes the result.
  row.reserved = 7;
  f.report = {convbytes::ColumnRule(2, 0, 2), row};
  convbytes::Rule cal = convbytes::ColumnRule(0, 0, 4);
  cal.part = 1;
  // The leading zeros make this a test of the text: read as a number and written back, it would
  // come out as 12. Only the byte comparison at the end of the round trip covers it.
  cal.value = L"00012";
  f.filename = {cal};
  convbytes::Rule probe = convbytes::ColumnRule(1, 0, 9);
  probe.keyword = L"Probe:";
  probe.value = L"720-UL";
  f.keyword = {probe};
  f.operTypes = {{L"Primary", L"PRI"}};
  f.fileExts = {{L"Text Reports", L"*.rpt"}, {L"Lists", L"*.lst"}};
  return f;
}

} // namespace

TEST(ReportConvSpecFile, DefaultsByteForByte) {
  ReportConvSpec convFormat;
  EXPECT_EQ(Text(convFormat.getTypeName()), "Report Conversion Spec");
  EXPECT_EQ(convFormat.getVersion(), 1);
  EXPECT_EQ(Text(convFormat.getFileName()), "report_formats\\default.fmt");
  EXPECT_EQ(convFormat.reportFields.getCount(), 14);
  EXPECT_EQ(convFormat.operTypes.getCount(), 4);
  TempDir tmp;
  // Compared as hex text, so that a failure prints the bytes in readable form.
  EXPECT_EQ(HexDump(StoredBytes(convFormat, tmp, L"report_formats\\default.fmt")),
            HexDump(convbytes::FormatFile(convbytes::DefaultFormat()).get()));
}

TEST(ReportConvSpecFile, ARoundTripKeepsEveryFieldAndTheValueTexts) {
  TempDir tmp;
  ASSERT_TRUE(convbytes::FormatFile(RichFormat()).saveTo(tmp.file(L"rich.fmt")));
  ReportConvSpec convFormat;
  BoxRecorder boxes;
  ASSERT_TRUE(convFormat.load(tmp.jfile(L"rich.fmt"), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(convFormat.headerLines, 5);
  EXPECT_EQ(convFormat.fieldType, 1);
  ASSERT_EQ(convFormat.reportFields.getCount(), 2);
  EXPECT_EQ(Text(convFormat.reportFields[1].value), "12");
  EXPECT_EQ(convFormat.reportFields[1].color, 0xDCDCDCu);
  EXPECT_EQ(convFormat.reportFields[1].reserved, 7);
  ASSERT_EQ(convFormat.filenameFields.getCount(), 1);
  EXPECT_EQ(convFormat.filenameFields[0].part, 1);
  ASSERT_EQ(convFormat.keywordFields.getCount(), 1);
  EXPECT_EQ(Text(convFormat.keywordFields[0].keyword), "Probe:");
  EXPECT_EQ(Text(convFormat.keywordFields[0].value), "720-UL");
  ASSERT_EQ(convFormat.operTypes.getCount(), 1);
  ASSERT_EQ(convFormat.fileExts.getCount(), 2);
  EXPECT_EQ(Text(convFormat.fileExts[1].second), "*.lst");
  // The name is the file's without its folder and extension: rich.fmt gives "rich".
  EXPECT_EQ(Text(convFormat.formatName()), "rich");
  // Stored again under another name, the bytes are the fixture's.
  ReportConvSpec copy;
  // The copy is what gets stored below, not the object that was loaded, so the byte comparison
  // also fails if assignment forgets a field. The file name has to come along too.
  copy = convFormat;
  EXPECT_EQ(Text(copy.getFileName()), Text(convFormat.getFileName()));
  EXPECT_EQ(HexDump(StoredBytes(copy, tmp, L"again.fmt")), HexDump(convbytes::FormatFile(RichFormat()).get()));
}

TEST(ReportConvSpecFile, EmptyListsReadBackEmptyAndReplaceTheDefaults) {
  TempDir tmp;
  // No rules, types or extensions. The object loaded into starts with 14 report rules and 4 oper
  // types, so the zeros below show that load replaces the lists instead of adding to them or
  // taking an empty list for a missing one.
  convbytes::Format empty;
  ASSERT_TRUE(convbytes::FormatFile(empty).saveTo(tmp.file(L"empty.fmt")));
  ReportConvSpec convFormat;
  ASSERT_TRUE(convFormat.load(tmp.jfile(L"empty.fmt"), true));
  EXPECT_EQ(convFormat.reportFields.getCount(), 0);
  EXPECT_EQ(convFormat.filenameFields.getCount(), 0);
  EXPECT_EQ(convFormat.keywordFields.getCount(), 0);
  EXPECT_EQ(convFormat.operTypes.getCount(), 0);
  EXPECT_EQ(convFormat.fileExts.getCount(), 0);
  EXPECT_EQ(HexDump(StoredBytes(convFormat, tmp, L"again.fmt")), HexDump(convbytes::FormatFile(empty).get()));
}

TEST(ReportConvSpecFile, ADamagedFileKeepsTheFormatInUseAndSaysWhy) {
  TempDir tmp;
  ByteWriter huge = convbytes::FormatFile(RichFormat());
  // A copy: huge stays intact, because its bytes and count offsets are used again for the negative
  // count.
  std::vector<uint8_t> bytes = huge.get();
  // The first count (report rules) asks for a million records of a short file.
  size_t first = huge.countFields()[0].offset;
  // Little-endian, the lowest byte first: 40 42 0F 00 is 0x000F4240, which is 1000000.
  bytes[first] = 0x40, bytes[first + 1] = 0x42, bytes[first + 2] = 0x0F, bytes[first + 3] = 0;
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"huge.fmt"), bytes));
  std::vector<uint8_t> cut = convbytes::FormatFile(RichFormat()).get();
  // All the counts stay plausible here and the data runs out only at the very end. A load that
  // filled the object while reading would by then have replaced headerLines 9 with the file's 5.
  cut.resize(cut.size() - 5);
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.fmt"), cut));
  std::vector<uint8_t> negative = huge.get();
  // The last count becomes FF FF FF FF, which is -1 as a signed number. The lists before it are
  // still readable, so the failure again comes late.
  size_t last = huge.countFields().back().offset;
  negative[last] = negative[last + 1] = negative[last + 2] = negative[last + 3] = 0xFF;
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"negative.fmt"), negative));

  for (std::wstring name : {L"huge.fmt", L"cut.fmt", L"negative.fmt"}) {
    ReportConvSpec convFormat;
    // Two edits mark the format in use. After the failed load they must still be there, which
    // rules out both a half-read file and a silent return to fresh defaults.
    convFormat.headerLines = 9;
    convFormat.reportFields[0].value = L"kept";
    // A new recorder for each file, so the count of one box belongs to that file alone.
    BoxRecorder boxes;
    EXPECT_FALSE(convFormat.load(tmp.jfile(name), false)) << Narrow(name);
    ASSERT_EQ(boxes.count(), 1u) << Narrow(name);
    EXPECT_NE(boxes.lastText().find("Could not load option file"), std::string::npos) << boxes.lastText();
    EXPECT_NE(boxes.lastTitle().find("(01-1013)"), std::string::npos) << boxes.lastTitle();
    EXPECT_EQ(convFormat.headerLines, 9);
    EXPECT_EQ(convFormat.reportFields.getCount(), 14);
    EXPECT_EQ(Text(convFormat.reportFields[0].value), "kept");
    EXPECT_EQ(convFormat.operTypes.getCount(), 4);
  }
}

TEST(ReportConvSpecFile, AMissingFileKeepsTheDefaultsSilently) {
  TempDir tmp;
  ReportConvSpec convFormat;
  BoxRecorder boxes;
  // The result is false, as for a damaged file, but no box appears and the 14 default rules stay.
  EXPECT_FALSE(convFormat.load(tmp.jfile(L"report_formats\\none.fmt"), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(convFormat.reportFields.getCount(), 14);
}

// The lookup is case-sensitive and does not trim. "primary" is found and gives PRI, while
// "Primary" and "primary " match nothing and are only upper-cased, the blank at the end included.
TEST(ReportConvSpec, MapOperTypeTakesExactWordsAndUpperCasesTheRest) {
  ReportConvSpec convFormat;
  struct Case {
    wchar_t const *text;
    char const *expected;
  } const cases[] = {{L"primary", "PRI"}, {L"Primary", "PRIMARY"}, {L"xyz", "XYZ"},
                     {L"tertiary", "TER"}, {L"primary ", "PRIMARY "}, {L"", ""}};
  for (Case const &c : cases) EXPECT_EQ(Text(convFormat.mapOperType(c.text)), c.expected) << Narrow(c.text);
}

// Both columns count from 0 and the last is included: 10 to 14 of a 12-character line gives
// columns 10 and 11, "KL". A negative first column starts at 0, and a last column before the
// first, or a first one past the end, gives the empty text. 0x7FFFFFFF is the largest int, so one
// more would overflow it.
TEST(ReportConvSpec, RuleTextIsClippedAndStripped) {
  JString letters(L"ABCDEFGHIJKL");
  struct Case {
    wchar_t const *line;
    int first, last;
    char const *expected;
  } const cases[] = {
      {L"ABCDEFGHIJKL", 10, 14, "KL"}, {L"ABCDEFGH", 10, 14, ""},   {L"  12  x", 0, 5, "12"},
      {L"abc", 0, 0, "a"},             {L"abc", 2, 1, ""},         {L"abc", -3, 1, "ab"},
      {L"abc", 1, 0x7FFFFFFF, "bc"},   {L"abc", 3, 3, ""},
  };
  for (Case const &c : cases)
    EXPECT_EQ(Text(ConvFieldText(c.line, c.first, c.last)), c.expected) << Narrow(c.line) << " " << c.first;
}

TEST(ReportConvSpec, NamesOfTheCodes) {
  EXPECT_EQ(Text(ReportFieldTypeName(0)), "Skip");
  EXPECT_EQ(Text(ReportFieldTypeName(22)), "Comment");
  EXPECT_EQ(Text(ReportFieldTypeTag(7)), "%");
  EXPECT_EQ(Text(ReportFieldTypeTag(17)), "FILENAME");
  EXPECT_EQ(Text(ReportFieldTypeName(23)), "???");
  EXPECT_EQ(Text(ReportFieldTypeTag(-1)), "???");
  EXPECT_EQ(Text(FilenameFieldTypeName(2)), "Oper Type");
  EXPECT_EQ(Text(FilenamePartName(2)), "Extension");
  EXPECT_EQ(Text(FilenamePartName(3)), "???");
  EXPECT_EQ(Text(KeywordFieldTypeName(3)), "Date & Time");
  EXPECT_EQ(Text(KeywordPartName(1)), "Fixed Cols");
  EXPECT_EQ(Text(KeywordPartName(2)), "???");
}
