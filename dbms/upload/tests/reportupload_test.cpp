// Report entries as rows of the table report: every field mapped, NDD entries
// without measurement, texts left null, the entry's own changes, and entries
// the schema refuses.
#include <dbms/projectschema.h>
#include <dbms/reportupload.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// Each test starts with an empty report table in a new project database, so record numbers begin
// at 1 and the number of rows is known.
class Upload : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectDatabase(folder.jfile(L"project.mdb"), 2000));
    db.Open(folder.file(L"project.mdb").c_str());
  }
  // Each field of the one row as a text ("<null>" for null).
  std::map<std::string, std::string> row() {
    std::map<std::string, std::string> values;
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, L"report");
    // An EXPECT, since the fatal ASSERT macros can be used only in functions that return void.
    EXPECT_EQ(rs.GetRecordCount(), 1);
    rs.MoveFirst();
    for (int i = 0; i < rs.GetFieldCount(); ++i) {
      CDaoFieldInfo f;
      rs.GetFieldInfo(i, f);
      COleVariant v = rs.GetFieldValue(i);
      // Null is caught before the conversion to text, so that it shows as "<null>" and cannot be
      // mistaken for an empty string.
      if (v.vt == VT_NULL) {
        values[Narrow(f.name)] = "<null>";
        continue;
      }
      // Numbers and dates become text as OLE automation writes them, such as "1.75" or "4/3/2024
      // 10:00:00 AM"; the expected values follow that form.
      v.ChangeType(VT_BSTR);
      values[Narrow(f.name)] = Narrow(v.getText());
    }
    return values;
  }
  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

// An entry that gives a value to every column except recd_num. The tests start from it and change
// only the parts they are about. Its fractions, such as 1.25 and 120.5, are exact in binary, so
// they read back as short texts.
ReportEntry FullEntry() {
  ReportEntry e;
  e.fileName = L"ecdata\\000001.CAL\\0003_002_005_000.DAT";
  e.fileNum = 3;
  e.site.site_code = L"SITE1";
  e.site.comp_name = L"SG-A";
  e.leg = 1;
  e.outage = L"2024";
  e.calNum = 1;
  e.id = 2;
  e.row = 2;
  e.col = 5;
  e.sec = 0;
  // Blanks at the front, in the middle and a tab at the end: all three have to go, leaving "RAW1".
  e.chan = L" RAW 1\t";
  e.meas.type_name = L"Vpp";
  e.meas.volts = 1.75;
  e.meas.angle = 60;
  e.meas.amplitude = 1234;
  e.pcnt = 38;
  e.defect = L"VOL";
  e.loc = TubeLoc("02H", 1.25f);
  e.loc.point = 3615;
  e.loc.pos = 120.5f;
  e.fromLoc = TubeLoc("02H", 1.0f);
  e.fromLoc.point = 3600;
  e.toLoc = TubeLoc("03H", -0.5f);
  e.toLoc.point = 3630;
  e.begTest.landmark = L"TEH";
  e.endTest.landmark = L"TEC";
  e.probe.type = L"BOBBIN";
  e.probe.model = L"B-610";
  e.probe.serial = L"SN1";
  e.probe.size = 610;
  e.operType = L"PRI";
  e.analyst.id = L"AA1";
  e.oper.id = L"OP1";
  e.entryTime = 1712138400L; // 2024-04-03 10:00:00 UTC
  e.comment = L"note";
  e.util1 = L"u1";
  e.util2 = L"u2";
  e.plan = L"P1";
  return e;
}

TEST_F(Upload, EveryFieldOfAnEntry) {
  ReportEntry e = FullEntry();
  ASSERT_TRUE(UploadReportEntry(db, e));
  // The whole map is compared, so a column that is missing here or filled by mistake fails the
  // test. recd_num is 1 because no number is passed and the table is empty.
  std::map<std::string, std::string> const expected = {
      {"recd_num", "1"},         {"sec", "0"},           {"row", "2"},           {"col", "5"},
      {"chan", "RAW1"},          {"meas_type", "Vpp"},   {"volts", "1.75"},      {"phase", "60"},
      {"pcnt", "38"},            {"defect", "VOL"},      {"loc_land", "02H"},    {"loc_off", "1.25"},
      {"loc_pnt", "3615"},       {"beg_test", "TEH"},    {"end_test", "TEC"},    {"site_code", "SITE1"},
      {"outage", "2024"},        {"comp", "SG-A"},       {"leg", "1"},           {"cal_num", "1"},
      {"file_num", "3"},         {"id", "2"},            {"from_land", "02H"},   {"from_off", "1"},
      {"from_pnt", "3600"},      {"to_land", "03H"},     {"to_off", "-0.5"},     {"to_pnt", "3630"},
      {"dig_volts", "1234"},     {"loc_dist", "120.5"},  {"oper_type", "PRI"},   {"analyst_id", "AA1"},
      {"oper_id", "OP1"},        {"util1", "u1"},        {"util2", "u2"},        {"plan", "P1"},
      {"probe_type", "BOBBIN"},  {"probe_model", "B-610"}, {"probe_size", "610"}, {"probe_sn", "SN1"},
      {"entry_time", "4/3/2024 10:00:00 AM"}, {"file_name", "ecdata\\000001.CAL\\0003_002_005_000.DAT"},
      {"comment", "note"}};
  EXPECT_EQ(row(), expected);
  // The entry's channel name lost its blanks.
  EXPECT_EQ(Narrow(e.chan), "RAW1");
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Upload, AnNddEntryCarriesNoMeasurementOrLocation) {
  ReportEntry e = FullEntry();
  // Only the defect changes. Measurement and locations are still present and valid, so the nulls
  // below come from the NDD rule and not from empty parts.
  e.defect = L"NDD";
  ASSERT_TRUE(UploadReportEntry(db, e));
  std::map<std::string, std::string> values = row();
  for (char const *field : {"chan", "meas_type", "volts", "dig_volts", "phase", "pcnt", "loc_land", "loc_off",
                            "loc_pnt", "loc_dist", "from_land", "from_off", "from_pnt", "to_land", "to_off", "to_pnt"})
    EXPECT_EQ(values[field], "<null>") << field;
  EXPECT_EQ(values["defect"], "NDD");
  // The tested extent is kept for NDD, as it tells what was examined without a finding.
  EXPECT_EQ(values["beg_test"], "TEH");
}

// Texts that are empty stay null; an entry time that is not valid is time 0.
TEST_F(Upload, EmptyPartsAndRecordNumbers) {
  ReportEntry e = FullEntry();
  e.pcnt = 0;
  // An empty defect is not NDD: the column is null, but the location is still written, which the
  // check of loc_land shows.
  e.defect = JString();
  e.comment = JString();
  e.probe.serial = JString();
  e.plan = JString();
  e.toLoc = TubeLoc();
  // Without a type name the measurement is not valid, so the 1.75 volts set by FullEntry must stay
  // out of the row as well.
  e.meas.type_name = JString();
  e.entryTime = -5L;
  ASSERT_TRUE(UploadReportEntry(db, e, 4000));
  std::map<std::string, std::string> values = row();
  for (char const *field : {"pcnt", "defect", "comment", "probe_sn", "plan", "to_land", "to_off", "meas_type", "volts"})
    EXPECT_EQ(values[field], "<null>") << field;
  EXPECT_EQ(values["recd_num"], "4000");
  EXPECT_EQ(values["loc_land"], "02H");
  EXPECT_EQ(values["entry_time"], "1/1/1970");
  // The correction is made in the entry itself, so the caller sees time 0 afterwards, not -5.
  EXPECT_EQ(e.entryTime.getSeconds(), 0);
  // The counter goes on from the number given.
  ReportEntry next = FullEntry();
  // No number is passed this time, so the counter has to supply one above the 4000 used before.
  ASSERT_TRUE(UploadReportEntry(db, next));
  EXPECT_EQ(Column(db, L"SELECT max(recd_num) FROM report"), std::vector<std::string>{"4001"});
}

// The ids of analyst and operator and the operation type are required and
// may not be empty: such an entry gives no row.
TEST_F(Upload, EntriesTheSchemaRefuses) {
  // One refused entry each: its name for failure messages, the change that spoils it and the full
  // box text. Where the text is null only the number in the box's title is checked. The lambdas
  // capture nothing, so they convert to plain function pointers.
  struct Case {
    char const *what;
    void (*change)(ReportEntry &);
    char const *text;
  } const cases[] = {
      {"no analyst", [](ReportEntry &e) { e.analyst.id = JString(); },
       "Could not upload report entry.\n\n[3315] DAO.Recordset Field 'report.analyst_id' cannot be a zero-length "
       "string."},
      {"no operator", [](ReportEntry &e) { e.oper.id = JString(); }, nullptr},
      {"no operation type", [](ReportEntry &e) { e.operType = JString(); }, nullptr},
      {"no outage", [](ReportEntry &e) { e.outage = JString(); }, nullptr},
      {"row 1000", [](ReportEntry &e) { e.row = 1000; }, nullptr},
      {"percent 101", [](ReportEntry &e) { e.pcnt = 101; }, nullptr},
      {"a long defect code", [](ReportEntry &e) { e.defect = L"A DEFECT CODE OF MORE THAN FIFTY CHARACTERS IN ALL OF IT"; },
       nullptr},
  };
  for (auto const &c : cases) {
    // The recorder is emptied every round, because each case must bring exactly one box.
    boxes.clear();
    // A fresh entry every round, so each case has just its one fault and no earlier change can
    // cause the refusal.
    ReportEntry e = FullEntry();
    c.change(e);
    EXPECT_FALSE(UploadReportEntry(db, e)) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_NE(boxes.lastTitle().find("(03-1021)"), std::string::npos) << c.what;
    if (c.text) EXPECT_EQ(boxes.lastText(), c.text);
  }
  // Checked once after all cases: none of the seven may leave a row, not even a partly filled one.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"0"});
}

// The demo project's reports, as the report import reads them, upload whole.
TEST_F(Upload, TheDemoProjectsReports) {
  for (wchar_t const *file : {L"reports\\00001_PRI.rep", L"reports\\00001_SEC.rep"}) {
    Report report;
    ASSERT_TRUE(report.loadReport(JString(file), Report::LOAD_NO_BOX | Report::LOAD_NO_NOTICE));
    int entries = 0;
    for (int i = 0; i < report.numEntry(); ++i) {
      // Headers share the report's list with the entries but are no report rows, so they are
      // passed over and not counted.
      if (report[i].isHeader()) continue;
      ++entries;
      EXPECT_TRUE(UploadReportEntry(db, report[i])) << Narrow(file) << " entry " << i << ": " << boxes.lastText();
    }
    // Without this a report holding nothing but headers would pass with no upload made.
    EXPECT_GT(entries, 0) << Narrow(file);
  }
  // DISTINCT folds all rows into one per pair of type and operator. Two lines show that both files
  // arrived and that each has a single operation type and operator.
  EXPECT_EQ(Column(db, L"SELECT DISTINCT oper_type || ' ' || oper_id FROM report ORDER BY oper_type"),
            (std::vector<std::string>{"PRI AA1", "SEC AA1"}));
}

} // namespace
