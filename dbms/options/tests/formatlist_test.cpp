// Display formats: the defaults and the normalisation of every field type as
// tables, lookups without regard to case, fields sorted by code unit, and
// "display_format.opt" byte for byte, normalised on store and on load, with a
// bad file changing nothing.
#include <dbms/formatlist.h>
#include <daodb/daoinfo.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/paths.h>
#include <cstring>

namespace {

// Builds a field for the tables below. The title falls back to the name, and the default width of
// 0 leaves it to normalize to widen the field to its title.
FieldFormat Format(wchar_t const *name, int type, wchar_t const *format, int width = 0,
                   wchar_t const *title = nullptr, int align = 2) {
  FieldFormat f;
  f.name = name;
  f.title = title ? title : name;
  f.format = format;
  f.type = type;
  f.width = width;
  f.align = align;
  return f;
}

} // namespace

TEST(FieldFormat, DefaultsByType) {
  // A row gives the type, the expected format and the expected alignment. Types 0, 9 and 13 show
  // %7.1f because setDefaults leaves their format as it was; the other rows must replace it.
  struct Case {
    int type;
    char const *format;
    int align;
  } const cases[] = {{1, "T F", 0},  {2, "%4d", 2},  {3, "%d", 2},  {4, "%d", 2},          {5, "%U", 2},
                     {6, "%.2f", 2}, {7, "%.2f", 2}, {8, "%m/%d/%Y %X", 2}, {9, "%7.1f", 1}, {10, "%U", 1},
                     {11, "%D", 1},  {12, "%U", 1},  {13, "%7.1f", 1}, {0, "%7.1f", 1}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.type);
    FieldFormat f;
    f.format = L"%7.1f"; // kept by the types that give no format
    f.setDefaults(JString(L"loc_land"), c.type);
    EXPECT_EQ("loc_land", Narrow(f.name));
    // The title is the name in upper case with the underscore turned into a space, and the width
    // of 8 is the length of LOC LAND.
    EXPECT_EQ("LOC LAND", Narrow(f.title));
    EXPECT_EQ(8, f.width);
    EXPECT_EQ(c.type, f.type);
    EXPECT_EQ(c.format, Narrow(f.format));
    EXPECT_EQ(c.align, f.align);
  }
  FieldFormat plain;
  EXPECT_EQ("%d", Narrow(plain.format));
  EXPECT_EQ(3, plain.type);
}

TEST(FieldFormat, NormalisationByType) {
  // A format that doesn't suit its type is replaced by a fallback, and a suitable one is kept with
  // its surrounding text. The fallback need not be the default: type 2 falls back to %d, though
  // setDefaults gives it %4d. Types 9 and 20 keep whatever they hold. Precision ends at three
  // digits, so %.999f stays while %.1000f becomes %.2f, and a doubled percent sign counts as text
  // and not as a conversion.
  struct Case {
    int type;
    char const *typed;
    char const *stored;
  } const cases[] = {
      {1, "Yes No", "T F"},   {2, "%5.1f", "%d"},     {2, "%X", "%X"},        {3, "%5d", "%5d"},
      {4, "%D", "%D"},        {4, "%s", "%d"},        {5, "%d", "%U"},        {5, "%U", "%U"},
      {6, "%x", "%.2f"},      {7, "%e", "%e"},        {6, "%.3e", "%.3e"},        {8, "%d.%m", "%d.%m"},
      {10, "%s", "%U"},       {12, "%U", "%U"},       {11, "%U", "%D"},       {9, "%q", "%q"},
      {20, "anything", "anything"},
      // Exactly one conversion of flags, width and precision; nothing else reaches printf.
      {3, "%d%d", "%d"},      {3, "%ld", "%d"},       {3, "%*d", "%d"},       {3, "%99999d", "%d"},
      {3, "", "%d"},          {3, "no conversion", "%d"}, {3, "%%%-5d%%", "%%%-5d%%"}, {3, "%{2}d", "%d"},
      {4, "%08X h", "%08X h"}, {10, "%U and %U", "%U"}, {10, "Name: %-20U", "Name: %-20U"}, {10, "%S", "%U"},
      {7, "%.999f", "%.999f"}, {7, "%.1000f", "%.2f"}, {7, "%Lf", "%.2f"}, {6, "%", "%.2f"},
      // Date patterns of known fields only.
      {8, "%Y-%m-%d %H:%M", "%Y-%m-%d %H:%M"}, {8, "%#d %B %Y", "%#d %B %Y"}, {8, "100%% %y", "100%% %y"},
      {8, "%Q", "%m/%d/%Y %X"}, {8, "%d %", "%m/%d/%Y %X"}, {8, "%s", "%m/%d/%Y %X"}, {8, "", "%m/%d/%Y %X"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.typed);
    FieldFormat f = Format(L"f", c.type, JString(c.typed));
    f.normalize();
    EXPECT_EQ(c.stored, Narrow(f.format));
  }
  // The width grows to the title's length but is never cut down to it: A LONG TITLE has 12
  // characters, so 2 becomes 12 while 30 stays.
  FieldFormat narrow = Format(L"x", 3, L"%d", 2, L"A LONG TITLE");
  narrow.normalize();
  EXPECT_EQ(12, narrow.width);
  FieldFormat wide = Format(L"x", 3, L"%d", 30, L"A LONG TITLE");
  wide.normalize();
  EXPECT_EQ(30, wide.width);
}

TEST(FormatList, LookupsIgnoreCaseAndTakeTheFirstTableOfTheName) {
  FormatList list;
  TableFormat report;
  report.name = L"report";
  report.fields.add(Format(L"loc_land", 10, L"%U"));
  report.fields.add(Format(L"pcnt", 3, L"%3d"));
  // This name equals the first table's when case is ignored. The field row exists only here, so
  // looking it up under report must fail, because the search doesn't go on to a second table.
  TableFormat second;
  second.name = L"REPORT";
  second.fields.add(Format(L"row", 3, L"%d"));
  list.tables.add(report);
  list.tables.add(second);
  FieldFormat out;
  EXPECT_TRUE(list.find(JString(L"Report"), JString(L"LOC_LAND"), 10, out));
  EXPECT_EQ("loc_land", Narrow(out.name));
  EXPECT_FALSE(list.find(JString(L"report"), JString(L"loc_land"), 12, out)); // another type
  EXPECT_FALSE(list.find(JString(L"report"), JString(L"row"), 3, out));      // only the first table is tried
  // This form of find takes the table, the field and the type from a column's description; the
  // names differ in case from the stored ones where they can.
  CDaoFieldInfo column;
  column.sourceTable = L"report";
  column.sourceField = L"PCNT";
  column.type = 3;
  EXPECT_TRUE(list.find(column, out));
  EXPECT_EQ("%3d", Narrow(out.format));
}

TEST(FormatList, FieldsSortByCodeUnitsUpperCaseFirst) {
  FormatList list;
  TableFormat t;
  // The order follows the code units: C is 0x43, R 0x52, the underscore 0x5F, c 0x63 and r 0x72.
  // The underscore therefore separates the upper case names from the lower case ones.
  for (wchar_t const *n : {L"row", L"Col", L"_id", L"col", L"ROW"}) t.fields.add(Format(n, 3, L"%d"));
  list.tables.add(t);
  list.sortFields();
  std::string order;
  for (int i = 0; i < list.tables[0].fields.getCount(); ++i) order += Narrow(list.tables[0].fields[i].name) + " ";
  EXPECT_EQ("Col ROW _id col row ", order);
}

TEST(FormatList, TheFileIsWrittenByteForByteNormalisedAndReadNormalised) {
  TempDir tmp;
  BoxRecorder boxes;
  FormatList list;
  EXPECT_EQ("config\\dbms\\display_format.opt", Narrow(list.getFileName()));
  TableFormat report;
  report.name = L"report";
  report.fields.add(Format(L"ok", 1, L"Yes No", 2, L"OK", 0));
  // Both the format and the width change on the way to the file: %5.1f doesn't suit type 2 and
  // becomes %d, and the width of 0 grows to 7, the length of PERCENT.
  report.fields.add(Format(L"pcnt", 2, L"%5.1f", 0, L"PERCENT"));
  list.tables.add(report);
  // A table without fields must be stored too, and not dropped.
  TableFormat empty;
  empty.name = L"repairs";
  list.tables.add(empty);
  ASSERT_TRUE(list.store(tmp.jfile(L"f.opt"), false));
  // The initialisers here run name, title, format, type, width, alignment, while Format takes the
  // type second and the title after the width.
  std::vector<dbmsbytes::Table> want = {
      {L"report", {{L"ok", L"OK", L"T F", 1, 2, 0}, {L"pcnt", L"PERCENT", L"%d", 2, 7, 2}}}, {L"repairs", {}}};
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"f.opt"));
  EXPECT_EQ(dbmsbytes::DisplayFormatFile(want).get(), got) << HexDump(got);

  // A file written elsewhere is normalised as it is read.
  std::vector<dbmsbytes::Table> typed = {{L"report", {{L"volts", L"VOLTS", L"%x", 6, 1, 2}}}};
  // These bytes are built without FormatList, so %x and the width of 1 really are in the file.
  // Only normalising on load can turn them into %.2f and 5, the length of VOLTS.
  ASSERT_TRUE(dbmsbytes::DisplayFormatFile(typed).saveTo(tmp.file(L"typed.opt")));
  FormatList read;
  ASSERT_TRUE(read.load(tmp.jfile(L"typed.opt"), false));
  ASSERT_EQ(1, read.tables.getCount());
  EXPECT_EQ("%.2f", Narrow(read.tables[0].fields[0].format));
  EXPECT_EQ(5, read.tables[0].fields[0].width);
  EXPECT_EQ(0u, boxes.count());
}

TEST(FormatList, ABadFileChangesNothing) {
  TempDir tmp;
  BoxRecorder boxes;
  std::vector<dbmsbytes::Table> tables = {{L"report", {{L"row", L"ROW", L"%d", 3, 3, 2}}}};
  std::vector<uint8_t> whole = dbmsbytes::DisplayFormatFile(tables).get();
  FormatList list;
  ASSERT_TRUE(list.load(tmp.jfile(L"none.opt"), false) == false);
  // The file's only table is called report, so finding mine alone afterwards shows that nothing of
  // a refused file was taken over.
  TableFormat mine;
  mine.name = L"mine";
  list.tables.add(mine);
  // at is the byte offset of the count to overwrite. The table count stands at 226; the field
  // count of the first table at 226 + 4 + 4 + 4 + 14 = 252, which holds only while that table is
  // named report, as its name lies in between.
  struct Case {
    char const *what;
    size_t at;
    int32_t value;
  } const cases[] = {{"tables beyond the bytes", 226, 40},
                     {"tables beyond the limit", 226, 20000},
                     {"fields beyond the bytes", 226 + 4 + 4 + 4 + 7 * 2, 9}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an intact copy, so exactly one count is wrong at a time.
    std::vector<uint8_t> bytes = whole;
    std::memcpy(&bytes[c.at], &c.value, 4);
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.opt"), bytes));
    EXPECT_FALSE(list.load(tmp.jfile(L"bad.opt"), false));
    ASSERT_EQ(1, list.tables.getCount());
    EXPECT_EQ("mine", Narrow(list.tables[0].name));
  }
}
