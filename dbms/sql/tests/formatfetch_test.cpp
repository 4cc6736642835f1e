// Fetching the display formats from the schema: kept formats, defaults for
// new fields and for fields whose type changed, vanished tables and fields
// dropped, fields sorted by name, and a database that cannot be read; and
// imports of mutated display format files fitted to a database, whose
// formats then print values of every type safely.
#include <dbms/formatdlg.h>
#include <dbms/queryresult.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/fuzz.h>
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

// A value of the field's type for printing through its format.
COleVariant SampleValue(int type) {
  switch (type) {
  case dbBoolean: return COleVariant(short(-1), VT_BOOL);
  case dbByte: return COleVariant(static_cast<unsigned char>(7));
  case dbInteger: return COleVariant(short(-12));
  case dbLong: return COleVariant(123456L);
  case dbSingle: return COleVariant(2.5f);
  case dbDouble: return COleVariant(-0.125);
  case dbDate: return COleVariant(43832.75, VT_DATE);
  default: return COleVariant(L"text");
  }
}

TEST(FormatImportFuzz, MutatedFilesImportOrAreRefusedAndPrintSafely) {
  TempDir dir;
  CDaoDatabase db;
  db.Create(dir.file(L"f.mdb").c_str());
  MakeTable(db, L"report",
            {Field(L"row", dbInteger), Field(L"pcnt", dbLong), Field(L"defect", dbText, 10), Field(L"seen", dbDate),
             Field(L"is_perm", dbBoolean), Field(L"volts", dbSingle), Field(L"code", dbByte)});
  std::vector<dbmsbytes::Table> tables = {
      {L"report",
       {{L"row", L"ROW", L"%3d", dbInteger, 3, 2}, {L"pcnt", L"PCNT", L"%-5ld", dbLong, 5, 2},
        {L"defect", L"DEFECT", L"[%10.4U]", dbText, 10, 1}, {L"seen", L"SEEN", L"%d.%m.%Y %H:%M", dbDate, 16, 1},
        {L"is_perm", L"PERM", L"Plugged Open", dbBoolean, 7, 0}, {L"volts", L"VOLTS", L"%+8.3f", dbSingle, 8, 2},
        {L"code", L"CODE", L"%02x", dbByte, 2, 2}}},
      {L"gone", {{L"x", L"X", L"%U", dbText, 5, 1}}}};
  BoxRecorder boxes;
  {
    // The database's and the loader's one-time set-up happen before the watch.
    FormatList warm;
    warm.load(JString(L"no such file.opt"), false);
    FetchFormats(db, warm);
  }
  FuzzTally tally = RunObjectFuzzDriver<FormatList>(
      {MakeFuzzSeed("display formats", dbmsbytes::DisplayFormatFile(tables))}, 300, 4104, FuzzBounds(),
      [&db](FormatList &formats, std::wstring const &path) {
        if (!formats.load(JString(path.c_str()), false)) return false;
        if (FetchFormats(db, formats) < 0) return false;
        for (int t = 0; t < formats.tables.getCount(); ++t)
          for (int f = 0; f < formats.tables[t].fields.getCount(); ++f) {
            FieldFormat const &field = formats.tables[t].fields[f];
            JString text;
            FormatFieldValue(SampleValue(field.type), field.format, text);
          }
        return true;
      });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

} // namespace
