// The report upload on a database of its own over the demo project's model:
// a report file of the analysis program, the scripted answers to its
// questions with the database checked after each, the interleaving cals, a
// stopped upload that leaves everything as it was, and the location distance.
#include <dbms/projectschema.h>
#include <dbms/reportimport.h>
#include <basislib/project.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// Each test has a database of its own in a temporary folder, while the model SG and the project
// Proj are shared. A test queues its answers in `boxes` in the order the questions will come,
// calls upload() and then checks the result, the messages and the rows in the database.
class Upload : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_GT(SG.numTube(), 30);
    ASSERT_TRUE(CreateProjectDatabase(folder.jfile(L"project.mdb"), 2000));
    db.Open(folder.file(L"project.mdb").c_str());
  }
  // TearDown runs before the members are destroyed, so the database is closed while its folder
  // still exists.
  void TearDown() override { db.Close(); }

  // A call on the model's tube t of the project's site, in cal `cal`.
  static ReportEntry Call(int t, short cal = 1, wchar_t const *operType = L"PRI") {
    ReportEntry e;
    // Site, component and outage come from the project, because a site that differs from it brings
    // a question of its own.
    e.site.site_code = Proj.siteCode();
    e.site.comp_name = Proj.compName();
    e.outage = Proj.getOutage();
    e.operType = operType;
    e.calNum = cal;
    // The place is copied from the model, so the entry names a tube that exists; tests change
    // single fields to provoke one question at a time.
    e.row = SG[t].row;
    e.col = SG[t].col;
    e.sec = SG[t].sec;
    e.defect = L"DEN";
    e.analyst.id = L"AN1";
    e.oper.id = L"OP1";
    e.entryTime = 1712138400L;
    return e;
  }
  // A good call moved to a place the model lacks: n from 0 to 24 gives rows 500 to 524, all in
  // column 500.
  static ReportEntry Absent(short n) {
    ReportEntry e = Call(0);
    e.row = static_cast<short>(500 + n);
    e.col = 500;
    return e;
  }

  // Messages are cleared and the uploader is made anew, so nothing is carried over from an earlier
  // run. The boxes are not cleared: a test that counts them over several uploads clears them
  // itself.
  bool upload(JArray<ReportEntry> const &entries) {
    messages.clear();
    ReportUploader u(nullptr, db, [this](JString const &t) { messages.push_back(Narrow(t)); });
    bool done = u.run(entries);
    stored = u.storedCount();
    return done;
  }
  int rows() { return static_cast<int>(Scalar(db, L"SELECT COUNT(*) FROM report").lVal); }
  // back() on an empty vector is undefined, hence the empty string when no message came.
  std::string lastMessage() const { return messages.empty() ? std::string() : messages.back(); }

  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
  std::vector<std::string> messages;
  int stored = 0;
};

JArray<ReportEntry> Entries(std::vector<ReportEntry> const &list) {
  JArray<ReportEntry> out;
  for (auto const &e : list) out.add(e);
  return out;
}

} // namespace

TEST_F(Upload, AReportFileOfTheAnalysisProgramGivesItsRows) {
  Report report;
  ASSERT_TRUE(report.loadReport(JString(L"reports\\00001_PRI.rep"), Report::LOAD_NO_BOX | Report::LOAD_NO_NOTICE));
  int calls = 0;
  // The expected count is taken from the report itself, without headings and standards; the
  // assertion after it keeps an empty report from passing.
  for (int i = 0; i < report.numEntry(); ++i)
    if (!report[i].isHeader() && !report[i].isStd()) ++calls;
  ASSERT_GT(calls, 0);
  EXPECT_TRUE(upload(report.entries));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(calls, rows());
  EXPECT_EQ("Successfully uploaded " + std::to_string(calls) + " entries.", lastMessage());
  EXPECT_EQ((std::vector<std::string>{"PRI"}), Column(db, L"SELECT DISTINCT oper_type FROM report"));
  // One distinct value means that every row carries the project's outage.
  EXPECT_EQ(std::vector<std::string>(1, Narrow(Proj.getOutage())), Column(db, L"SELECT DISTINCT outage FROM report"));
  EXPECT_NE("<null>", Column(db, L"SELECT analyst_id FROM report")[0]);
}

TEST_F(Upload, HeadersAndStandardsAloneUploadNothingAndSucceed) {
  ReportEntry heading;
  heading.setHeaderSize(5);
  ReportEntry standard = Call(0);
  // The row alone makes this otherwise good call a standard; as a plain call it would be stored
  // and the count would be 1.
  standard.row = 995;
  EXPECT_TRUE(upload(Entries({heading, standard})));
  EXPECT_EQ("Successfully uploaded 0 entries.", lastMessage());
  EXPECT_EQ(0, rows());
}

TEST_F(Upload, MissingTubesAreNamedAndTheAnswerDecides) {
  // Two good calls and 25 absent ones: Cancel stores 0, No stores the 2 good ones, Yes stores all
  // 27.
  std::vector<ReportEntry> list = {Call(1), Call(2)};
  for (short n = 0; n < 25; ++n) list.push_back(Absent(n));
  JArray<ReportEntry> entries = Entries(list);
  struct Case {
    int answer;
    bool done;
    int rows;
    char const *message;
  };
  Case const cases[] = {{IDCANCEL, false, 0, "Upload cancelled"},
                        {IDNO, true, 2, "Successfully uploaded 2 entries."},
                        {IDYES, true, 27, "Successfully uploaded 27 entries."}};
  for (Case const &c : cases) {
    // Rows left by the case before would bring the question about an existing cal as well, and the
    // count of one box would fail.
    db.Execute(L"DELETE FROM report");
    boxes.clear();
    boxes.answer(c.answer);
    EXPECT_EQ(c.done, upload(entries)) << c.answer;
    EXPECT_EQ(c.rows, rows()) << c.answer;
    EXPECT_EQ(c.message, lastMessage()) << c.answer;
    ASSERT_EQ(1u, boxes.count()) << c.answer;
  }
  // The recorder still holds the box of the last case. Entries are numbered from 1, so the first
  // absent one, behind two good calls, is entry 3.
  std::string text = Narrow(boxes.all()[0].text);
  EXPECT_EQ(0u, text.find("Warning: The following 25 report entries are for tubes do not exist in \"" +
                          Narrow(SG.model_name) + "\":\n\tentry=  3 row=500 col=500 sec=  0\n"));
  // The list stops after 19 lines, entries 3 to 21 with rows 500 to 518; the dots stand for the
  // other 6 of the 25.
  size_t lines = 0;
  for (size_t at = text.find("\tentry="); at != std::string::npos; at = text.find("\tentry=", at + 1)) ++lines;
  EXPECT_EQ(19u, lines);
  EXPECT_NE(std::string::npos, text.find("\tentry= 21 row=518 col=500 sec=  0\n\t...\nDo you wish to upload them"));
}

TEST_F(Upload, ExistingRowsOfTheCalAreReplacedKeptOrLeftAsTheAnswersSay) {
  JArray<ReportEntry> entries = Entries({Call(1), Call(2), Call(3)});
  ASSERT_TRUE(upload(entries));
  struct Case {
    std::vector<int> answers;
    bool done;
    int rows;
    std::vector<std::string> messages;
  };
  // The cases share one database and their order matters: each must start with 3 rows. Yes twice
  // replaces 3 by 3, the next two leave them alone, and No comes last because it adds 3 to make 6.
  Case const cases[] = {
      {{IDYES, IDYES}, true, 3, {"Old cal was deleted.", "Successfully uploaded 3 entries."}},
      {{IDYES, IDNO}, false, 3, {"Upload cancelled.", "Upload terminated."}},
      {{IDCANCEL}, false, 3, {"Upload cancelled.", "Upload terminated."}},
      {{IDNO}, true, 6, {"Successfully uploaded 3 entries."}},
  };
  for (Case const &c : cases) {
    boxes.clear();
    for (int a : c.answers) boxes.answer(a);
    EXPECT_EQ(c.done, upload(entries));
    EXPECT_EQ(c.rows, rows());
    EXPECT_EQ(c.messages, messages);
  }
  EXPECT_EQ(0u, Narrow(boxes.all()[0].text).find("There are already 3 report entries for\n\tCal\t\t1\n\tUser Type\tPRI\n"));
}

TEST_F(Upload, AStoppedUploadLeavesTheOldCalAndItsCount) {
  ASSERT_TRUE(upload(Entries({Call(1), Call(2)})));
  ReportEntry noCal = Call(4);
  // The entry without an outage comes last, so the upload stops when the old cal has already been
  // deleted.
  noCal.outage.clear();
  boxes.answer(IDYES);
  boxes.answer(IDYES);
  EXPECT_FALSE(upload(Entries({Call(1), Call(3), noCal})));
  EXPECT_EQ("Please fill in the cal information!", boxes.lastText());
  EXPECT_EQ((std::vector<std::string>{"Old cal was deleted.", "Upload terminated."}), messages);
  EXPECT_EQ(2, rows());
  // The count of 2 would also fit the new calls 1 and 3; the rows of tubes 1 and 2 prove that the
  // old ones came back.
  EXPECT_EQ((std::vector<std::string>{std::to_string(SG[1].row), std::to_string(SG[2].row)}),
            Column(db, L"SELECT row FROM report ORDER BY recd_num"));
}

TEST_F(Upload, EveryNewCalIsCheckedOnceAndTheSiteQuestionComesOnce) {
  ASSERT_TRUE(upload(Entries({Call(1, 1), Call(2, 2)})));
  boxes.clear();
  boxes.answer(IDNO); // cal 1: keep the old rows
  boxes.answer(IDNO); // cal 2: keep the old rows
  // The cals alternate 1, 2, 1, 2. Asking at each change would give four boxes; two show that a
  // cal once checked is remembered.
  EXPECT_TRUE(upload(Entries({Call(3, 1), Call(4, 2), Call(5, 1), Call(6, 2)})));
  ASSERT_EQ(2u, boxes.count());
  EXPECT_NE(std::string::npos, Narrow(boxes.all()[0].text).find("\tCal\t\t1\n"));
  EXPECT_NE(std::string::npos, Narrow(boxes.all()[1].text).find("\tCal\t\t2\n"));
  EXPECT_EQ(6, rows());

  // Cals 7 and 8 have no rows yet, so the site question is the only one. The apostrophe in the
  // site must also survive the upload.
  ReportEntry other1 = Call(7, 7), other2 = Call(8, 8);
  other1.site.site_code = other2.site.site_code = L"O'THER";
  boxes.clear();
  boxes.answer(IDNO);
  EXPECT_FALSE(upload(Entries({other1, other2})));
  EXPECT_EQ("Error: Site O'THER Comp " + Narrow(Proj.compName()) +
                " does not agree with project!\nDo you wish to upload anyway?",
            boxes.lastText());
  EXPECT_EQ(6, rows());
  boxes.clear();
  boxes.answer(IDYES);
  EXPECT_TRUE(upload(Entries({other1, other2})));
  EXPECT_EQ(1u, boxes.count());
  EXPECT_EQ(8, rows());
}

TEST_F(Upload, ARefusedEntryAsksWhetherToGoOn) {
  ReportEntry refused = Call(2);
  // Only this field differs from a good call, so the refusal is due to its value.
  refused.chan = L"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC";
  boxes.answer(IDOK);  // the error box of the refused row
  boxes.answer(IDYES); // go on
  EXPECT_TRUE(upload(Entries({Call(1), refused, Call(3)})));
  EXPECT_EQ("ERROR:\n\tCould not upload entry 2\n\tDo you wish to continue?", boxes.lastText());
  EXPECT_EQ(2, rows());
  EXPECT_EQ("Successfully uploaded 2 entries.", lastMessage());
  boxes.answer(IDOK);
  boxes.answer(IDNO);
  EXPECT_FALSE(upload(Entries({Call(4), refused})));
  // Call(4) is good by itself, yet it must not stay behind when the upload fails.
  EXPECT_EQ(2, rows());
}

TEST_F(Upload, ALocationWithoutDistanceTakesItsLandmarksDistance) {
  int t = 3;
  LandmarkSet &set = SG.getLandmarkSet(&SG[t]);
  // Landmark 1 is used next, so the set needs at least two.
  ASSERT_GT(set.numLand(), 1);
  Landmark &l = set[1];
  // The offset counts against the distance on leg 0 and with it elsewhere: 1.5 is subtracted there
  // and added on other legs.
  float expected = l.setDist(&SG[t]) + 1.5f * (l.leg == 0 ? -1.0f : 1.0f);
  ReportEntry known = Call(t);
  known.loc.landmark = l.name;
  known.loc.offset = 1.5f;
  known.loc.pos = 0;
  ReportEntry unknown = Call(t);
  // A landmark that is not found does not stop the upload; the row gets distance 0.
  unknown.loc.landmark = L"NOWHERE";
  unknown.loc.pos = 0;
  ASSERT_TRUE(upload(Entries({known, unknown})));
  // Ordered by recd_num, the rows come back as they were uploaded: known first, unknown second.
  std::vector<std::string> dist = Column(db, L"SELECT loc_dist FROM report ORDER BY recd_num");
  ASSERT_EQ(2u, dist.size());
  EXPECT_NEAR(expected, std::stof(dist[0]), 1e-3);
  EXPECT_EQ("0", dist[1]);
}

TEST_F(Upload, WithoutATransactionNothingIsWritten) {
  ASSERT_TRUE(upload(Entries({Call(1)})));
  db.getWorkspace().BeginTrans(); // one already open: the upload cannot begin its own
  EXPECT_FALSE(upload(Entries({Call(2), Call(3)})));
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not begin transaction."));
  EXPECT_EQ((std::vector<std::string>{"Upload terminated."}), messages);
  EXPECT_EQ(1, rows());
  // This ends the test's own transaction. The row that remains was committed by the first upload,
  // before that transaction began.
  db.getWorkspace().Rollback();
  EXPECT_EQ(1, rows());
}
