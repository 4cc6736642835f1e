// The conversion of ISIS databases made by the ISIS-shaped builder: the
// backup, the examination records as report rows (extents, reels, NDD, legs,
// defaults of the project), repairs with the identity bound as parameters,
// tube lists, and the records' transaction on every way out.
#include <basislib/project.h>
#include <dbms/daoaccess.h>
#include <dbms/isisconversion.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>
#include <testsupport/projectdb.h>

namespace {

IsisExam Exam(long key, wchar_t const *extent, wchar_t const *reel) {
  IsisExam e;
  e.primeKey = key;
  e.row = static_cast<short>(key);
  e.col = 7;
  e.volt = 2.5;
  e.degrees = 120;
  e.depth = 40;
  e.chan = L" 3 ";
  e.indication = L" VOL ";
  e.leg = L"I";
  e.outage = L"1R9";
  e.person = L"PA";
  e.oper = L"OB";
  e.loc1 = L"TSH";
  e.loc3 = 1.5f;
  e.reel = reel;
  e.tech = L"BOB";
  e.extent = extent;
  e.plan = L" PLAN1 ";
  e.text1 = L"t1";
  e.note = L" a note ";
  e.logged = 45385.0 + 10.0 / 24; // 2024-04-03 10:00
  return e;
}

class Isis : public ::testing::Test {
protected:
  void make(IsisDb const &isis) {
    WriteIsisDatabase(path(), isis);
    before = FileBytes(path());
    db.Open(path().c_str());
  }
  std::wstring path() const { return folder.file(L"isis.mdb"); }
  // The report rows' field, in the order of the records.
  std::vector<std::string> rows(std::wstring const &field) {
    return Column(db, (L"SELECT " + field + L" FROM report ORDER BY recd_num").c_str());
  }
  TempDir folder;
  CDaoDatabase db;
  std::vector<uint8_t> before;
  BoxRecorder boxes;
};

TEST_F(Isis, ExaminationRecordsBecomeReportRows) {
  IsisDb isis;
  isis.site = L" SITEX ";
  isis.comp = L"SG-B";
  isis.exams = {Exam(1, L"tshteh", L"AB-12"), Exam(2, L"F/L TE", L"XYZ"), Exam(3, L"TSH", L"99999"),
                Exam(4, L"  TEHTEC  ", L"R7")};
  isis.exams[1].volt = 0;
  isis.exams[1].indication = L"";
  isis.exams[1].leg = L" o ";
  isis.exams[2].volt = -1;
  isis.exams[2].leg = L"C";
  isis.exams[2].loc4 = 2.25f;
  isis.exams[3].outage = L"";
  isis.exams[3].person = L"";
  isis.exams[3].oper = L"  ";
  isis.exams[3].logged = -1;
  make(isis);
  EXPECT_TRUE(IsIsisDatabase(db));
  ConvertIsisDatabase(nullptr, db);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.lastText() : "");
  EXPECT_FALSE(IsIsisDatabase(db));
  EXPECT_EQ(FileBytes(folder.file(L"isis._db")), before);
  EXPECT_EQ(db.GetTableDefCount(), 16);

  EXPECT_EQ(rows(L"recd_num"), (std::vector<std::string>{"1", "2", "3", "4"}));
  // A six-character extent not beginning "F/L" is two landmarks; others are the beginning.
  EXPECT_EQ(rows(L"beg_test"), (std::vector<std::string>{"TSH", "F/L TE", "TSH", "TEH"}));
  EXPECT_EQ(rows(L"end_test"), (std::vector<std::string>{"TEH", "<null>", "<null>", "TEC"}));
  // The digits of the reel; none, or a negative 16-bit number, give 0.
  EXPECT_EQ(rows(L"cal_num"), (std::vector<std::string>{"12", "0", "0", "7"}));
  // No volts and no indication: NDD, without measurement; negative volts: no type.
  EXPECT_EQ(rows(L"defect"), (std::vector<std::string>{"VOL", "NDD", "VOL", "VOL"}));
  EXPECT_EQ(rows(L"meas_type"), (std::vector<std::string>{"Vxx", "<null>", "<null>", "Vxx"}));
  EXPECT_EQ(rows(L"volts"), (std::vector<std::string>{"2.5", "<null>", "<null>", "2.5"}));
  EXPECT_EQ(rows(L"chan"), (std::vector<std::string>{"3", "<null>", "3", "3"}));
  EXPECT_EQ(rows(L"leg"), (std::vector<std::string>{"1", "0", "0", "1"}));
  EXPECT_EQ(rows(L"to_land"), (std::vector<std::string>{"<null>", "<null>", "TSH", "<null>"}));
  EXPECT_EQ(rows(L"to_off"), (std::vector<std::string>{"<null>", "<null>", "2.25", "<null>"}));
  EXPECT_EQ(rows(L"pcnt"), (std::vector<std::string>{"40", "<null>", "<null>", "40"}));
  // The project stands in for what a record leaves empty.
  std::string outage = Narrow(Proj.getOutage());
  EXPECT_EQ(rows(L"outage"), (std::vector<std::string>{"1R9", "1R9", "1R9", outage}));
  EXPECT_EQ(rows(L"analyst_id"), (std::vector<std::string>{"PA", "PA", "PA", "UNKNOWN"}));
  EXPECT_EQ(rows(L"oper_id"), (std::vector<std::string>{"OB", "OB", "OB", "UNKNOWN"}));
  EXPECT_EQ(rows(L"entry_time"), (std::vector<std::string>{"4/3/2024 10:00:00 AM", "4/3/2024 10:00:00 AM",
                                                           "4/3/2024 10:00:00 AM", "1/1/1970"}));
  EXPECT_EQ(rows(L"site_code || comp || oper_type || plan || comment || probe_type || util1"),
            std::vector<std::string>(4, "SITEXSG-BPRIPLAN1a noteBOBt1"));
}

TEST_F(Isis, TheIdentityComesFromTheProjectWhenIdentHasNone) {
  IsisDb isis;
  isis.identRow = false;
  isis.exams = {Exam(1, L"", L"1")};
  IsisRepair r;
  r.primeKey = 1;
  r.row = 3;
  r.description = L"PLUG";
  r.scheduled = 45000;
  isis.repairs = {r};
  make(isis);
  ConvertIsisDatabase(nullptr, db);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.lastText() : "");
  EXPECT_EQ(Column(db, L"SELECT site_code || '/' || comp FROM report"),
            std::vector<std::string>{Narrow(Proj.siteCode()) + "/" + Narrow(Proj.compName())});
  // Repairs take no default: an empty identity stays null there.
  EXPECT_EQ(Column(db, L"SELECT coalesce(site_code, '<null>') || '/' || coalesce(comp, '<null>') FROM repairs"),
            std::vector<std::string>{"<null>/<null>"});
}

TEST_F(Isis, RepairsAndTubeLists) {
  IsisDb isis;
  isis.site = L"O'HARE";
  isis.comp = L"SG-1";
  IsisRepair a;
  a.primeKey = 2;
  a.quad = 0;
  a.row = 10;
  a.col = 11;
  a.description = L"PLUG";
  a.plugType = L"MECH";
  a.scheduled = 45000;
  a.completed = 45001.5;
  a.heat1 = L"H1";
  a.flawLoc1 = L"TSH";
  a.flawLoc3 = 1.5f;
  a.outage = L"1R9";
  a.note = L"done";
  IsisRepair b = a;
  b.primeKey = 1;
  b.row = 12;
  b.completed = -1;
  isis.repairs = {a, b};
  for (long key = 1; key <= 4; ++key) {
    IsisTube t;
    t.primeKey = key;
    t.row = static_cast<short>(key);
    t.col = 1;
    t.status = key % 2 ? L"PL" : L"IN";
    isis.tubes.push_back(t);
  }
  make(isis);
  ConvertIsisDatabase(nullptr, db);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.lastText() : "");
  // The identity is bound, not written into the statement: a quote in it is only a quote.
  EXPECT_EQ(Column(db, L"SELECT row || ' ' || repair_type || ' ' || site_code || ' ' || comp || ' ' || "
                       L"coalesce(date_completed, 'open') || ' ' || loc_land || ' ' || loc_off FROM repairs"),
            (std::vector<std::string>{"12 PLUG O'HARE SG-1 open TSH 1.5", "10 PLUG O'HARE SG-1 45001.5 TSH 1.5"}));
  EXPECT_EQ(Column(db, L"SELECT name FROM tube_sets ORDER BY name"), (std::vector<std::string>{"IN", "PL"}));
  EXPECT_EQ(Column(db, L"SELECT name || ' ' || entry_num || ' ' || row || ' ' || color || ' ' || symbol "
                       L"FROM tube_set_entry ORDER BY name, entry_num"),
            (std::vector<std::string>{"IN 2 2 16711680 9679", "IN 4 4 16711680 9679", "PL 1 1 0 9679",
                                      "PL 3 3 0 9679"}));
}

// A repair the schema refuses (a text of zero length where none may be) undoes the whole statement.
TEST_F(Isis, RefusedRepairsAreAllUndone) {
  IsisDb isis;
  IsisRepair r;
  r.primeKey = 1;
  r.description = L"PLUG";
  r.scheduled = 45000;
  IsisRepair empty = r;
  empty.primeKey = 2;
  isis.repairs = {r, empty};
  WriteIsisDatabase(path(), isis);
  RunSql(path(), "UPDATE REPRDATA SET HEAT2 = '' WHERE PRIMEKEY = 2");
  db.Open(path().c_str());
  ConvertIsisDatabase(nullptr, db);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Could not convert ISIS REPRDATA.\n\n[3315] DAO.QueryDef Field 'repairs.heat2' cannot be "
                              "a zero-length string.");
  EXPECT_NE(boxes.lastTitle().find("(03-1022)"), std::string::npos);
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM repairs"), std::vector<std::string>{"0"});
}

// A record that cannot be uploaded undoes every record; repairs and tube lists still come.
TEST_F(Isis, AFailedRecordKeepsNoRecord) {
  IsisDb isis;
  isis.site = L"S";
  isis.comp = L"C";
  isis.exams = {Exam(1, L"", L"1"), Exam(2, L"", L"1"), Exam(3, L"", L"1")};
  isis.exams[2].indication = L"AN INDICATION CODE THAT IS FAR TOO LONG FOR THE REPORT'S DEFECT";
  IsisTube t;
  t.primeKey = 1;
  t.status = L"PL";
  isis.tubes = {t};
  make(isis);
  ConvertIsisDatabase(nullptr, db);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastTitle().find("(03-1021)"), std::string::npos);
  EXPECT_FALSE(db.getWorkspace().IsInTransaction());
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"0"});
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM tube_set_entry"), std::vector<std::string>{"1"});
}

// A column that cannot be read ends the conversion with the engine's error,
// and the records' transaction is rolled back all the same.
TEST_F(Isis, AnUnreadableRecordEndsTheConversionWithoutAnOpenTransaction) {
  IsisDb isis;
  isis.exams = {Exam(1, L"", L"1"), Exam(2, L"", L"1")};
  make(isis);
  db.Close();
  RunSql(path(), "UPDATE EXAMDATA SET TUBEROW = 'row two' WHERE PRIMEKEY = 2");
  db.Open(path().c_str());
  EXPECT_EQ(DaoError([&] { ConvertIsisDatabase(nullptr, db); }), 3421);
  EXPECT_FALSE(db.getWorkspace().IsInTransaction());
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"0"});
  // The repairs and tube lists were not reached.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM tube_sets"), std::vector<std::string>{"0"});
}

TEST_F(Isis, AFailedBackupDeclinesTheConversion) {
  IsisDb isis;
  isis.exams = {Exam(1, L"", L"1")};
  make(isis);
  ASSERT_TRUE(CreateDirectoryW(folder.file(L"isis._db").c_str(), nullptr));
  ConvertIsisDatabase(nullptr, db);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastTitle().find("(03-1111)"), std::string::npos);
  EXPECT_TRUE(IsIsisDatabase(db));
  db.Close();
  EXPECT_EQ(FileBytes(path()), before);
}

} // namespace
