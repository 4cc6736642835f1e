// Fetching the display formats from the schema: kept formats, defaults for
// new fields and for fields whose type changed, vanished tables and fields
// dropped, fields sorted by name, and a database that cannot be read.
#include <dbms/formatdlg.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

FieldFormat Kept(wchar_t const *name, int type, wchar_t const *format, wchar_t const *title) {
  FieldFormat f;
  f.setDefaults(JString(name), type);
  f.format = format;
  f.title = title;
  return f;
}

std::string Fields(TableFormat const &t) {
  std::string out;
  for (int i = 0; i < t.fields.getCount(); ++i)
    out += Narrow(t.fields[i].name) + ":" + Narrow(t.fields[i].title) + ":" + Narrow(t.fields[i].format) + " ";
  return out;
}

TEST(FetchFormats, KeptDefaultedDroppedAndSorted) {
  TempDir dir;
  CDaoDatabase db;
  db.Create(dir.file(L"f.mdb").c_str());
  MakeTable(db, L"report", {Field(L"row", dbInteger), Field(L"pcnt", dbLong), Field(L"Defect", dbText, 10),
                            Field(L"seen", dbDate)});
  MakeTable(db, L"plans", {Field(L"name", dbText, 50)});

  FormatList formats;
  TableFormat report;
  report.name = L"REPORT";
  report.fields.add(Kept(L"ROW", dbInteger, L"%3d", L"R"));      // kept (names in any case)
  report.fields.add(Kept(L"pcnt", dbInteger, L"%5d", L"P"));     // its type changed to Long
  report.fields.add(Kept(L"gone", dbText, L"%U", L"G"));         // no longer in the table
  TableFormat vanished;
  vanished.name = L"old_table";
  vanished.fields.add(Kept(L"x", dbText, L"%U", L"X"));
  formats.tables.add(report);
  formats.tables.add(vanished);

  BoxRecorder boxes;
  EXPECT_EQ(FetchFormats(db, formats), 4); // pcnt, Defect, seen, plans.name
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(formats.tables.getCount(), 2);
  EXPECT_EQ(Narrow(formats.tables[0].name), "plans");
  EXPECT_EQ(Narrow(formats.tables[1].name), "report");
  EXPECT_EQ(Fields(formats.tables[1]), "Defect:DEFECT:%U ROW:R:%3d pcnt:PCNT:%d seen:SEEN:%m/%d/%Y %X ");
  EXPECT_EQ(formats.tables[1].fields[1].name, JString(L"ROW"));
  // Fetched again, nothing is new.
  EXPECT_EQ(FetchFormats(db, formats), 0);
}

TEST(FetchFormats, AFailureKeepsTheFormats) {
  CDaoDatabase closed;
  FormatList formats;
  TableFormat t;
  t.name = L"report";
  formats.tables.add(t);
  BoxRecorder boxes;
  EXPECT_EQ(FetchFormats(closed, formats), -1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().title.find(L"(03-1060)"), std::wstring::npos);
  EXPECT_NE(boxes.last().text.find(L"Could not fetch format info."), std::wstring::npos);
  ASSERT_EQ(formats.tables.getCount(), 1);
}

} // namespace
