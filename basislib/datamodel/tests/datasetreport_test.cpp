// Report entries from a data set: the refusals and the "Report entry failed"
// lines in their order, the entry filled from the data set, the order of
// entries in the report, the "NDD" rules asking once, the per-file counters,
// the open cal's report file (a damaged one kept aside) and the cal's summary.
#include "basistest.h"
#include <basislib/dataaccessor.h>
#include <basislib/defectlist.h>
#include <basislib/logon.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Filled by Spy and shared by the whole file, so a test clears it just before the step it watches;
// otherwise notices from its own preparation would be compared too.
std::vector<std::string> notices;

class Spy : public ReportHandler {
public:
  // Each message is reduced to "type index", so a notice of type 1 for entry 0 reads "1 0" in the
  // expected lists.
  void reportMessageHandler(ReportMsg *msg) override {
    notices.push_back(std::to_string(msg->type) + " " + std::to_string(msg->index));
  }
};

// The channel stays -1 unless given; of the codes below, just "ALL" names a call channel.
Defect Code(wchar_t const *name, int required, int chan = -1) {
  Defect d;
  d.name = name;
  d.required = required;
  d.chan = chan;
  return d;
}

// Each code exercises a different requirement mask, from "ALL" with every flag used here down to
// "BARE" with none. The second argument of insert rises by one per code, which keeps the list in
// the written order.
DefectList Defects() {
  DefectList list;
  int const all = DEFECT_REQ_CHAN | DEFECT_REQ_MEAS | DEFECT_REQ_PCNT | DEFECT_REQ_CODE | DEFECT_REQ_LOC |
                  DEFECT_REQ_FROM | DEFECT_REQ_TO | DEFECT_REQ_BEG | DEFECT_REQ_END;
  list.insert(Code(L"ALL", all, 3), 0);
  list.insert(Code(L"DNT", DEFECT_REQ_MEAS | DEFECT_REQ_LOC | DEFECT_REQ_CODE), 1);
  list.insert(Code(L"NDD", DEFECT_REQ_CODE), 2);
  list.insert(Code(L"OD_PIT", DEFECT_REQ_CODE), 3);
  list.insert(Code(L"BARE", 0), 4);
  return list;
}

UserInfo Analyst() {
  UserInfo u;
  u.name = L"Ann Lyst";
  u.id = L"AL";
  u.level = L"IIA";
  return u;
}

// The default row, column and section match the header built in SetUp, so an entry and the current
// file describe the same tube unless a test says otherwise.
CalEntry FileEntry(int fileNum, int type, short row = 12, short col = 34, short sec = 0) {
  CalEntry e;
  e.file_num = fileNum;
  e.type = type;
  e.row = row;
  e.col = col;
  e.sec = sec;
  return e;
}

TubeLoc Loc(char const *landmark, float offset, int point) {
  TubeLoc l(landmark, offset);
  l.point = point;
  return l;
}

// A bare entry holding little more than the keys the report is ordered by, file number and point.
// It goes straight into the report, past the checks of createReportEntry.
ReportEntry Entry(int fileNum, int point = -1, wchar_t const *code = L"DNT") {
  ReportEntry e;
  e.fileNum = fileNum;
  e.loc.point = point;
  e.defect = code;
  return e;
}

class DataSetReport : public ::testing::Test {
protected:
  BoxRecorder boxes;
  // The user, the defect list and the NDD option are program-wide values. They are swapped for the
  // length of one test, so a test may change them freely without affecting the next.
  ScopedValue<UserInfo> user{LogonOpt.user, Analyst()};
  ScopedValue<DefectList> defects{DefLst, Defects()};
  ScopedValue<bool> checkNDD{Optn.checkNDDCode, false};
  std::unique_ptr<DataSet> ds;

  void SetUp() override {
    LoadTreeTypes();
    notices.clear();
    ds.reset(new DataSet(1));
    ds->name = L"PRI";
    ds->cal.open = true;
    ds->cal.cal_num = 12;
    // File 0 is a message and files 1 to 3 are data. That gives the refusal test a non data entry
    // (0) and a number just past the end (4).
    for (int i = 0; i < 4; ++i) ds->cal.entries.add(FileEntry(i, i == 0 ? CAL_ENTRY_MESSAGE : CAL_ENTRY_DATA));
    // Has to agree with the header's entry_number below, because the tests expect file 2 in the
    // entries they create.
    ds->cur_file = 2;
    TolvaranHeader &h = ds->header;
    // The path is absolute here so that the fill test can see the project directory being cut off
    // in the entry.
    h.file_name = Proj.getProjDir();
    h.file_name += L"\\ecdata\\000012.CAL\\0002_012_034_000.DAT";
    h.entry_number = 2;
    h.cal_num = 12;
    h.row = 12;
    h.col = 34;
    h.sec = 0;
    h.leg = 1;
    h.pusher_dir = 1;
    h.probe.model = L"A-720";
    h.oper[0].id = L"OP";
    h.num_data_chan = 8;
    ds->defect = L"DNT";
  }
  // The data set goes before the fixture's members are destroyed, so it is still under the test's
  // user and defect list when it is torn down.
  void TearDown() override { ds.reset(); }
  Channel &chan() { return ds->chans[0]; }
  // Everything a defect may require, present.
  void fillEverything() {
    chan().pcnt = 35;
    // Must equal the call channel of "ALL" in Defects(), or that code is refused with "Invalid
    // call channel."
    chan().number = 3;
    chan().meas.type_name = L"Vpp";
    chan().meas.volts = 1.25;
    // The current location lies between the from point 100 and the to point 120.
    ds->cur_loc = Loc("TSP", 1.5f, 110);
    ds->from_loc = Loc("TSP", 1.0f, 100);
    ds->to_loc = Loc("TSP", 2.0f, 120);
    ds->begin_loc = Loc("TEH", 0.0f, 3);
    ds->end_loc = Loc("07H", 0.0f, 900);
  }
  // Gives the report's order as a plain list of file numbers, so one comparison checks both the
  // order and the number of entries.
  std::vector<int> fileNums() const {
    std::vector<int> v;
    for (int i = 0; i < ds->report.numEntry(); ++i) v.push_back(ds->report[i].fileNum);
    return v;
  }
};

} // namespace

TEST_F(DataSetReport, WithoutAUserNothingIsCheckedAndTheCodeIsNotLookedUp) {
  // Both conditions for a refusal hold here, no user and an unknown code. The single box about
  // logging on proves that the user is checked first and that the check ends there.
  LogonOpt.user.reset();
  ds->defect = L"NOT-IN-LIST";
  ReportEntry e;
  EXPECT_FALSE(ds->createReportEntry(e, &chan()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Please logon and enter your ID.", boxes.lastText());
  EXPECT_EQ(JString(L"Must logon first"), ds->status_text);
}

TEST_F(DataSetReport, ACodeOutsideTheDefectListIsRefused) {
  ds->defect = L"QQQ";
  ReportEntry e;
  EXPECT_FALSE(ds->createReportEntry(e, &chan()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("\"QQQ\" is not a valid defect.", boxes.lastText());
  // The title carries the message number, which tells this refusal apart from the missing parts
  // one (02-1039).
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1038)"));
  EXPECT_EQ(JString(L"QQQ is not a valid defect"), ds->status_text);
}

TEST_F(DataSetReport, MissingPartsAreListedInTheirOrder) {
  struct Case {
    wchar_t const *code;
    char const *lines;
  } cases[] = {
      {L"DNT", "    - Make a measurment.\n    - Set the location.\n"},
      {L"ALL", "    - Fill in percent degradation.\n    - Invalid call channel.\n    - Make a measurment.\n"
               "    - Set the location.\n    - Set the from location.\n    - Set the to location.\n"
               "    - Set the begin test.\n    - Set the end test.\n"},
  };
  // Nothing has been measured or located yet, so every required part is missing. "ALL" sets nine
  // flags but gives eight lines: the code requirement has no line of its own, since the code was
  // already found in the list. "DNT" likewise sets three flags and gives two lines.
  for (auto const &c : cases) {
    boxes.clear();
    ds->defect = c.code;
    ReportEntry e;
    EXPECT_FALSE(ds->createReportEntry(e, &chan()));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Report entry failed.\n\nTo enter a \"" + Narrow(c.code) + "\" you need to:\n" + c.lines,
              boxes.lastText());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1039)"));
    EXPECT_EQ(JString(L"Could not add report"), ds->status_text);
  }
  // The call channel is the defect's (3): any other channel lacks it.
  fillEverything();
  chan().number = 4;
  ds->defect = L"ALL";
  boxes.clear();
  ReportEntry e;
  EXPECT_FALSE(ds->createReportEntry(e, &chan()));
  EXPECT_EQ("Report entry failed.\n\nTo enter a \"ALL\" you need to:\n    - Invalid call channel.\n",
            boxes.lastText());
}

TEST_F(DataSetReport, TheEntryIsFilledFromTheDataSetTheHeaderAndTheUser) {
  fillEverything();
  ds->defect = L"ALL";
  ds->center_point = 110;
  // The two sets of liss values differ on purpose. liss_before and liss_after give the entry's
  // first and last point, while the meas_ values are copied as they are, so mixing them up would
  // show in the numbers.
  ds->liss_before = 20;
  ds->liss_after = 30;
  ds->meas_liss_before = 15;
  ds->meas_liss_after = 16;
  ds->meas_center = 111;
  chan().span = 2000;
  // X and Y differ in sign and size, so a swap of the two would be noticed.
  chan().bal = JPoint<int>(-300, 400);
  ReportEntry e;
  ASSERT_TRUE(ds->createReportEntry(e, &chan()));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(JString(L"ecdata\\000012.CAL\\0002_012_034_000.DAT"), e.fileName) << "relative to the project";
  EXPECT_EQ(Proj.getOutage(), e.outage);
  EXPECT_EQ(Proj.site.site_code, e.site.site_code);
  EXPECT_EQ(1, e.leg);
  EXPECT_EQ(12, e.calNum);
  EXPECT_EQ(2, e.fileNum);
  EXPECT_EQ(12, e.row);
  EXPECT_EQ(34, e.col);
  EXPECT_EQ(JString(L"A-720"), e.probe.model);
  EXPECT_EQ(1, e.pusherDir);
  EXPECT_EQ(JString(L"PRI"), e.operType);
  EXPECT_EQ(JString(L"AL"), e.analyst.id);
  EXPECT_EQ(JString(L"OP"), e.oper.id);
  // The point range is taken around center_point: 110 - 20 = 90 for the first point and 110 + 30 =
  // 140 for the last.
  EXPECT_EQ(90, e.firstPoint);
  EXPECT_EQ(140, e.lastPoint);
  EXPECT_EQ(15, e.lissBefore);
  EXPECT_EQ(16, e.lissAfter);
  EXPECT_EQ(111, e.lissCenter);
  EXPECT_EQ(2000, e.span);
  EXPECT_EQ(-300, e.balX);
  EXPECT_EQ(400, e.balY);
  EXPECT_EQ(35, e.pcnt);
  EXPECT_EQ(JString(L"ALL"), e.defect);
  EXPECT_EQ(JString(L"Vpp"), e.meas.type_name);
  EXPECT_TRUE(e.loc == ds->cur_loc);
  EXPECT_TRUE(e.fromLoc == ds->from_loc);
  EXPECT_TRUE(e.toLoc == ds->to_loc);
  EXPECT_TRUE(e.begTest == ds->begin_loc);
  EXPECT_TRUE(e.endTest == ds->end_loc);
  EXPECT_EQ(chan().getChanLabel(CHAN_NAME_ID), e.chan);
  EXPECT_TRUE(e.chan.notNull());
  EXPECT_EQ(8, e.rawChan);
  // This is the channel's own number, 3, not its position in chans, which is 0.
  EXPECT_EQ(3, e.chanIndex);
  EXPECT_FALSE(e.showNDD());
}

TEST_F(DataSetReport, OnlyTheRequiredPartsAreTakenAndTheCodeIsWrittenWithBlanks) {
  fillEverything();
  // This code requires nothing but itself. Everything else is present in the data set, so the
  // empty fields below come from the requirement mask and not from missing data.
  ds->defect = L"OD_PIT";
  ReportEntry e;
  ASSERT_TRUE(ds->createReportEntry(e, &chan()));
  // The underscore of the list's code becomes a blank in the entry, so the two strings cannot be
  // compared directly.
  EXPECT_EQ(JString(L"OD PIT"), e.defect);
  EXPECT_EQ(0, e.pcnt);
  EXPECT_FALSE(e.meas.isValid());
  EXPECT_FALSE(e.loc.isValid());
  EXPECT_TRUE(e.chan.isNull()) << "the channel is recorded only when the call channel is required";

  ds->defect = L"BARE";
  ReportEntry bare;
  ASSERT_TRUE(ds->createReportEntry(bare, &chan()));
  EXPECT_TRUE(bare.defect.isNull()) << "a code that does not require itself is not written";
}

TEST_F(DataSetReport, AnNDDEntryIsMarkedWhenItsCodeIsTaken) {
  ds->defect = L"NDD";
  ReportEntry e;
  ASSERT_TRUE(ds->createReportEntry(e, &chan()));
  EXPECT_EQ(JString(L"NDD"), e.defect);
  EXPECT_TRUE(e.showNDD());
}

TEST_F(DataSetReport, EntriesStayInFileAndPointOrder) {
  // Entries are ordered by file number first and by point within a file. A point of -1 does not
  // move an entry ahead of the placed ones: {2, -1}, added after two entries at {2, 300}, stays
  // last.
  struct Case {
    std::vector<std::pair<int, int>> added; // file number, point
    std::vector<std::pair<int, int>> order;
  } cases[] = {
      {{{2, 500}, {2, 300}}, {{2, 300}, {2, 500}}},
      {{{2, 300}, {2, 500}}, {{2, 300}, {2, 500}}},
      {{{3, -1}, {1, -1}, {2, 7}}, {{1, -1}, {2, 7}, {3, -1}}},
      {{{2, 300}, {2, 300}, {2, -1}}, {{2, 300}, {2, 300}, {2, -1}}}, // equal keys go after
      {{{-1, -1}, {2, 5}, {1, 5}}, {{-1, -1}, {1, 5}, {2, 5}}},      // entries of no file stay first
  };
  for (auto const &c : cases) {
    ds->report.clearEntries(false);
    int tag = 0;
    for (auto const &a : c.added) {
      ReportEntry e = Entry(a.first, a.second);
      e.id = static_cast<short>(++tag);
      ds->insertReportEntry(e);
    }
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < ds->report.numEntry(); ++i) got.push_back({ds->report[i].fileNum, ds->report[i].loc.point});
    EXPECT_EQ(c.order, got);
  }
  ds->report.clearEntries(false);
  ds->insertReportEntry(Entry(2, 300));
  ReportEntry later = Entry(2, 300);
  // The two entries have the same file and point, so the id is what shows which of them came
  // second.
  later.id = 9;
  ds->insertReportEntry(later);
  EXPECT_EQ(9, ds->report[1].id) << "a new entry goes after those with the same key";
  // last_entry is the index at which the newest entry was inserted, here 1, behind the one already
  // there.
  EXPECT_EQ(1, ds->last_entry);
}

TEST_F(DataSetReport, AddReportInsertsAnnouncesCountsAndClearsTheExtent) {
  Spy spy;
  fillEverything();
  // With an entry for file 3 already present, the new one for file 2 has to go in front of it.
  // That is why index 0 is expected in the notice and in last_entry.
  ds->insertReportEntry(Entry(3));
  // Starts the count from a known value, so the 1 expected below comes from addReport itself.
  ds->file_report_count = 0;
  notices.clear();
  EXPECT_TRUE(ds->addReport(&chan()));
  EXPECT_EQ((std::vector<int>{2, 3}), fileNums());
  EXPECT_EQ(std::vector<std::string>{"1 0"}, notices);
  EXPECT_EQ(1, ds->file_report_count);
  EXPECT_EQ(0, ds->last_entry);
  // The from and to locations belong to one call. They are cleared once it is entered, so the next
  // call cannot take over the old extent.
  EXPECT_FALSE(ds->from_loc.isValid());
  EXPECT_FALSE(ds->to_loc.isValid());

  notices.clear();
  // The second add succeeds although the extent was just cleared, because "DNT" does not require
  // it. Its key equals that of the first entry, so it lands at index 1, the index announced later
  // by updateReportDisp.
  ds->is_auto_mode = true;
  EXPECT_TRUE(ds->addReport(&chan()));
  EXPECT_TRUE(notices.empty()) << "the automatic analysis inserts without notices";
  ds->updateReportDisp();
  EXPECT_EQ(std::vector<std::string>{"1 1"}, notices);
}

TEST_F(DataSetReport, AddReportRefusesWithoutADataFile) {
  fillEverything();
  // Three ways of having no data file: no current file at all, a number past the last entry (the
  // cal has files 0 to 3), and a message entry.
  ds->cur_file = -1;
  EXPECT_FALSE(ds->addReport(&chan()));
  ds->cur_file = 4;
  EXPECT_FALSE(ds->addReport(&chan()));
  // The recorder is created after the first two refusals, so the one line it must hold belongs to
  // file 0.
  MessageAreaLines area;
  ds->cur_file = 0;
  EXPECT_FALSE(ds->addReport(&chan()));
  ASSERT_EQ(1u, area.lines.size());
  EXPECT_EQ(1037, area.lines[0].first);
  EXPECT_EQ(L"Cannot add report for non data file entry 0.", area.lines[0].second);
  EXPECT_EQ(0, ds->report.numEntry());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(DataSetReport, AnNDDEntryAsksOnceAndRemovesTheFilesEntries) {
  Optn.checkNDDCode = true; // the fixture restores it
  // The entries of files 1 and 3 enclose the two of file 2 and must survive each of the steps
  // below.
  ds->insertReportEntry(Entry(1));
  ds->insertReportEntry(Entry(2, 100));
  ds->insertReportEntry(Entry(2, 200));
  ds->insertReportEntry(Entry(3));
  ds->defect = L"NDD";

  // The answer has to be queued before the call that asks, since the question is put inside
  // addReport.
  boxes.answer(IDNO);
  EXPECT_FALSE(ds->addReport(&chan()));
  EXPECT_EQ((std::vector<int>{1, 2, 2, 3}), fileNums()) << "declined: nothing goes";
  EXPECT_EQ(JString(L"Could not delete file entries"), ds->status_text);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("There are report entries for this file.\nAdding an NDD entry will cause them to be deleted.\n"
            "Are you sure you want to do this?",
            boxes.lastText());

  boxes.clear();
  boxes.answer(IDYES);
  EXPECT_TRUE(ds->addReport(&chan()));
  EXPECT_EQ(1u, boxes.count()) << "asked once for both entries";
  // Four entries, less the two of file 2, plus the new NDD entry make three.
  EXPECT_EQ((std::vector<int>{1, 2, 3}), fileNums());
  EXPECT_EQ(JString(L"NDD"), ds->report[1].defect);

  // Another code for the file: the NDD entry must go.
  boxes.clear();
  // "DNT" requires a measurement and a location. Without them the entry would be refused for its
  // missing parts, not over the NDD entry.
  fillEverything();
  ds->defect = L"DNT";
  boxes.answer(IDNO);
  EXPECT_FALSE(ds->addReport(&chan()));
  EXPECT_EQ(JString(L"Could not delete NDD entry"), ds->status_text);
  EXPECT_EQ("There is an NDD entry for file 2.\nAdding another entry will cause it to be deleted.\n"
            "Are you sure you wish to delete the NDD entry for this file?",
            boxes.lastText());
  boxes.answer(IDYES);
  EXPECT_TRUE(ds->addReport(&chan()));
  EXPECT_EQ((std::vector<int>{1, 2, 3}), fileNums());
  EXPECT_EQ(JString(L"DNT"), ds->report[1].defect);

  // Nothing to remove: no question.
  boxes.clear();
  // File 2 now holds a "DNT" entry and no NDD entry, so a further "DNT" has no conflict.
  EXPECT_TRUE(ds->addReport(&chan()));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(DataSetReport, TheFilesEntriesAreCounted) {
  for (int file : {1, 2, 2, 3, -1}) ds->insertReportEntry(Entry(file));
  EXPECT_EQ(2, ds->updateReportCount());
  EXPECT_EQ(2, ds->file_report_count);
  ds->cur_file = -1;
  // Without a current file the result is -1. The entry that itself has file number -1 is not taken
  // as a match, which would have given 1.
  EXPECT_EQ(-1, ds->updateReportCount());
}

TEST_F(DataSetReport, SetReportTakesTheEntriesKeepsItsFileAndStoresThem) {
  TempDir tmp;
  ds->report.fileName = tmp.jfile(L"own.rep");
  Report other;
  other.fileName = L"other.rep";
  ReportEntry e = Entry(2);
  // Differs from the data set's name, "PRI", so the test can see that the entries taken over are
  // given this data set's operator type.
  e.operType = L"SEC";
  other.addEntry(e);
  // The incoming report is marked as edited, so a clean report afterwards means it was stored and
  // not that it arrived clean.
  other.setIsEdited(true);
  Spy spy;
  notices.clear();
  ds->setReport(other);
  EXPECT_EQ(tmp.jfile(L"own.rep"), ds->report.fileName);
  ASSERT_EQ(1, ds->report.numEntry());
  EXPECT_EQ(JString(L"PRI"), ds->report[0].operType);
  EXPECT_FALSE(ds->report.isDirty()) << "stored";
  EXPECT_EQ(std::vector<std::string>{"0 0"}, notices);
  // Read back from disk into a fresh report, which proves that the new operator type was set
  // before storing.
  Report back;
  back.loadReport(tmp.jfile(L"own.rep"), 0);
  ASSERT_EQ(1, back.numEntry());
  EXPECT_EQ(JString(L"PRI"), back[0].operType);
}

TEST_F(DataSetReport, TheCalsReportFileIsStoredThenTheNextOneLoaded) {
  // The name is made of the cal number, padded to five digits, and the data set's name: 12 and
  // "PRI" give 00012_PRI.
  EXPECT_EQ(JString(L"reports\\00012_PRI.rep"), ds->calReportFileName());
  // The data set still holds the report of cal 11 while cal 12 is already open. loadCalReport must
  // write it under its old name before replacing it, or the entry added here would be lost.
  ds->report.fileName = L"reports\\00011_PRI.rep";
  ds->report.addEntry(Entry(2));
  Spy spy;
  notices.clear();
  ds->loadCalReport();
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(JString(L"reports\\00012_PRI.rep"), ds->report.fileName) << "a missing report bears its name";
  EXPECT_EQ(0, ds->report.numEntry());
  EXPECT_EQ(std::vector<std::string>{"0 0"}, notices);
  Report previous;
  previous.loadReport(JString(L"reports\\00011_PRI.rep"), 0);
  EXPECT_EQ(1, previous.numEntry()) << "the previous cal's report was stored";
}

// A damaged report file is moved aside and said so in the message area; what
// was read of it is stored later under the old name, never over the damaged file.
TEST_F(DataSetReport, ADamagedCalReportIsKeptAsideAndNeverOverwritten) {
  std::vector<uint8_t> damaged = {1, 2, 3, 4, 5};
  // Fails without harm when the directory is already there, so the result is not looked at.
  CreateDirectoryW(L"reports", nullptr);
  WriteFileBytes(L"reports\\00012_PRI.rep", damaged);
  // A copy left by an earlier run would make the checks below meaningless, as they look for
  // exactly this name.
  DeleteFileW(L"reports\\00012_PRI.rep.damaged");
  MessageAreaLines area;
  ds->loadCalReport();
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(1u, area.lines.size());
  EXPECT_EQ(1104, area.lines[0].first);
  // A position of 0 means that the line begins with this text. The kept file's full path varies
  // with the project directory, so just its tail is compared.
  EXPECT_EQ(0u, area.lines[0].second.find(L"Could not load report \"reports\\00012_PRI.rep\". "));
  EXPECT_NE(std::wstring::npos, area.lines[0].second.find(L"The damaged file was kept as \""));
  EXPECT_NE(std::wstring::npos, area.lines[0].second.find(L"\\reports\\00012_PRI.rep.damaged\"."));
  EXPECT_EQ(damaged, ReadFileBytes(L"reports\\00012_PRI.rep.damaged"));
  // The report keeps the normal name, so the next store creates a new file there, while the
  // damaged bytes stay under the other name.
  EXPECT_EQ(JString(L"reports\\00012_PRI.rep"), ds->report.fileName);

  ds->report.addEntry(Entry(2));
  ds->report.storeReport();
  EXPECT_EQ(damaged, ReadFileBytes(L"reports\\00012_PRI.rep.damaged"));
  Report back;
  back.loadReport(JString(L"reports\\00012_PRI.rep"), 0);
  EXPECT_EQ(1, back.numEntry());
  // The previous test expects no report file for cal 12, and these paths are shared, so both files
  // are removed again.
  DeleteFileW(L"reports\\00012_PRI.rep");
  DeleteFileW(L"reports\\00012_PRI.rep.damaged");
}

TEST_F(DataSetReport, CalEntriesCountTheirReportEntriesAndDuplicates) {
  ds->cal.entries.clear();
  ds->cal.entries.add(FileEntry(0, CAL_ENTRY_MESSAGE, 5, 6));
  ds->cal.entries.add(FileEntry(1, CAL_ENTRY_DATA, 5, 6));
  ds->cal.entries.add(FileEntry(2, CAL_ENTRY_DATA, 9, 9));
  ds->cal.entries.add(FileEntry(3, CAL_ENTRY_DATA, 5, 6));
  ds->cal.entries.add(FileEntry(4, CAL_ENTRY_DATA, 5, 6));
  ds->cal.entries.add(FileEntry(5, CAL_ENTRY_MESSAGE, 1, 1));
  // A stale count that must be replaced, not added to: file 1 has one report entry and ends at 1,
  // not 8.
  ds->cal[1].report_count = 7;
  // File 3 occurs twice and gets 2. File 9 is not in the cal and -1 is no file, so neither may
  // change a count.
  for (int file : {1, 3, 3, 9, -1}) ds->report.addEntry(Entry(file));
  ds->qaReport();
  int counts[] = {0, 1, 0, 2, 0, 0};
  // Data entries of the same tube form a group: files 1, 3 and 4 share row 5, column 6 and are
  // numbered 1, 2 and 3 of 3, while file 2 stands alone as 1 of 1. File 0 has that tube too but is
  // a message, so it is not in the group. The two messages are grouped together despite their
  // different tubes, with file 5 as 1 and file 0 as 2 of 2.
  int index[] = {2, 1, 1, 2, 3, 1};
  int dups[] = {2, 3, 1, 3, 3, 2};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(counts[i], ds->cal[i].report_count) << i;
    EXPECT_EQ(index[i], ds->cal[i].dup_index) << i;
    EXPECT_EQ(dups[i], ds->cal[i].dup_count) << i;
  }
}

TEST_F(DataSetReport, TheCalsSummaryIsStoredAndLoadedByTheScreen) {
  TempDir tmp;
  ds->cal.dir_name = tmp.path().c_str();
  Summary s;
  s.text = L"from the dialog";
  s.header.cal_num = 12;
  s.legOverride = true;
  {
    // Each screen lives in its own block, so the acquisition screen is gone before the review
    // screen is created.
    TestScreen acquisition(true);
    ds->storeCalSummary(s);
  }
  EXPECT_EQ(JString((tmp.path() + L"\\ACQ.SUM").c_str()), ds->summary.fileName);
  EXPECT_TRUE(ds->summary.legOverride);
  // Changed in memory alone, so the old text can come back just by being read from the file.
  ds->summary.text = L"changed";
  {
    TestScreen review(false);
    ds->loadCalSummary();
  }
  EXPECT_EQ(JString(L"from the dialog"), ds->summary.text);
  EXPECT_TRUE(ds->summary.legOverride) << "loading leaves the override";
}

// A file of the demo cal read and measured: its entry goes into the cal's
// report (the demo's primary report) in file and point order, and the report
// goes back to its file when the data set leaves the cal.
TEST_F(DataSetReport, AnEntryFromAReadFileOfTheDemoCal) {
  DataSet demo(1);
  demo.name = L"PRI";
  ASSERT_TRUE(OpenDemoCal(demo));
  ASSERT_EQ(JString(L"reports\\00001_PRI.rep"), demo.report.fileName);
  // The demo report's size is read here, not written into the test; later checks are relative to
  // it.
  int before = demo.report.numEntry();
  ASSERT_GT(before, 3) << "the demo's primary report";
  EXPECT_EQ(1, demo.cal[3].report_count);
  EXPECT_EQ(1, demo.cal[5].report_count);
  EXPECT_EQ(0, demo.cal[6].report_count);

  ASSERT_TRUE(demo.readFile(5, DataSet::READ_NO_HISTORY));
  // 80.0 * 30 gives point 2400, and the measurement below runs from 2380 to 2420 around it.
  int at = static_cast<int>(80.0 * 30);
  demo.center_point = at;
  demo.cur_loc = TubeLoc("01H", 40.0f); // placed by the analyst: nothing located the landmarks
  demo.cur_loc.point = at;
  demo.makeMeas(L"Vpp", 0, 0, at - 20, at + 20, 0, false);
  demo.chans[0].pcnt = 30;
  demo.defect = L"DNT";
  // When the entry is refused, the status text is printed as the reason.
  ASSERT_TRUE(demo.addReport(&demo.chans[0])) << Narrow(static_cast<wchar_t *>(demo.status_text));
  ASSERT_EQ(before + 1, demo.report.numEntry());
  ReportEntry const &e = demo.report[demo.last_entry];
  // The file name repeats the entry number, row, column and section: 0005, 005, 010 and 000.
  EXPECT_EQ(JString(L"ecdata\\000001.CAL\\0005_005_010_000.DAT"), e.fileName);
  EXPECT_EQ(5, e.fileNum);
  EXPECT_EQ(5, e.row);
  EXPECT_EQ(10, e.col);
  EXPECT_EQ(1, e.calNum);
  EXPECT_EQ(JString(L"DEMO-720"), e.probe.model);
  EXPECT_EQ(JString(L"AA1"), e.oper.id);
  EXPECT_EQ(JString(L"AL"), e.analyst.id);
  EXPECT_EQ(JString(L"Vpp"), e.meas.type_name);
  EXPECT_TRUE(e.loc.isValid());
  for (int i = 1; i < demo.report.numEntry(); ++i)
    EXPECT_LE(demo.report[i - 1].fileNum, demo.report[i].fileNum) << i;
  // The report already held one call for file 5, and the new one goes behind it. File 6 has none,
  // so the next entry belongs to file 7.
  EXPECT_EQ(5, demo.report[demo.last_entry - 1].fileNum) << "after the file's earlier call";
  EXPECT_EQ(7, demo.report[demo.last_entry + 1].fileNum);

  // Nothing has stored the report explicitly up to here, so the extra entry found on disk shows
  // that closing the cal wrote it.
  demo.closeCal();
  Report back;
  back.loadReport(JString(L"reports\\00001_PRI.rep"), 0);
  EXPECT_EQ(before + 1, back.numEntry());
  EXPECT_EQ(0u, boxes.count());
}
