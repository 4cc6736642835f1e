// Plans in the project database: rows written and read back in order, NULL
// for empty names, deletion with the entries, and the analyzed check with its
// incomplete codes bound as parameters and its progress steps.
#include <dbms/planexchange.h>
#include <dbms/projectschema.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// Gives each test a new project database in a folder of its own, so row counts and whole-table
// queries see only what the test wrote.
class Exchange : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectDatabase(folder.jfile(L"project.mdb"), 2000));
    db.Open(folder.file(L"project.mdb").c_str());
  }
  // Closed while the folder still exists; the folder member is also declared before db and
  // therefore destroyed after it.
  void TearDown() override { db.Close(); }

  // Entries are numbered 0, 1, 2 in the order given, which the write stores as entry_num.
  static InspPlan Plan(std::vector<std::array<short, 3>> const &tubes) {
    InspPlan plan;
    for (auto const &t : tubes) {
      PlanEntry e(t[0], t[1], t[2]);
      plan.addEntry(e);
    }
    return plan;
  }

  // One report row of a tube in an outage with a defect (null for none).
  void report(short row, short col, short sec, wchar_t const *outage, wchar_t const *defect) {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, L"report");
    rs.AddNew();
    rs.SetFieldValue(L"row", COleVariant(row));
    rs.SetFieldValue(L"col", COleVariant(col));
    rs.SetFieldValue(L"sec", COleVariant(sec));
    rs.SetFieldValue(L"outage", COleVariant(outage));
    rs.SetFieldValue(L"site_code", COleVariant(L"S1"));
    rs.SetFieldValue(L"comp", COleVariant(L"C1"));
    rs.SetFieldValue(L"cal_num", COleVariant(short(1)));
    rs.SetFieldValue(L"oper_type", COleVariant(L"PRI"));
    rs.SetFieldValue(L"analyst_id", COleVariant(L"AN"));
    rs.SetFieldValue(L"oper_id", COleVariant(L"OP"));
    rs.SetFieldValue(L"entry_time", COleVariant(1.0, VT_DATE));
    // Left unset for null, so the column is NULL, a case the analyzed check treats apart.
    if (defect) rs.SetFieldValue(L"defect", COleVariant(defect));
    rs.Update();
    rs.Close();
  }

  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

} // namespace

// The rows 3, 1, 5 are deliberately unsorted: reading them back in this order shows that the entry
// number decides and not the tube position.
TEST_F(Exchange, WrittenAndFetchedInEntryOrder) {
  InspPlan plan = Plan({{3, 4, 0}, {1, 2, 0}, {5, 5, 1}});
  plan.probe.model = L"B-610";
  plan.beginTest = L"TEH";
  plan.description = L"it's the first";
  plan.creationTime = 1712138400L;
  // The column is a yes/no field: 2 is stored as -1 and comes back as 1, so only done or not done
  // survives.
  plan[1].done = 2;
  WritePlanRows(db, JString(L"O'Brien 1"), plan);

  EXPECT_EQ((std::vector<std::string>{"0", "1", "2"}),
            Column(db, L"SELECT entry_num FROM plan_entry ORDER BY entry_num"));
  EXPECT_EQ((std::vector<std::string>{"0", "-1", "0"}),
            Column(db, L"SELECT is_done FROM plan_entry ORDER BY entry_num"));
  EXPECT_EQ((std::vector<std::string>{"<null>"}), Column(db, L"SELECT end_test FROM plans"));
  EXPECT_EQ(1, CountStoredPlans(db, JString(L"O'Brien 1")));
  // Names match as a whole; a leading part finds nothing.
  EXPECT_EQ(0, CountStoredPlans(db, JString(L"O'Brien")));

  InspPlan back;
  // Order mode and probe type have no column, so they must still be there after the fetch.
  back.setOrderMode(InspPlan::BY_ROW);
  back.probe.type = L"BOBBIN";
  ASSERT_TRUE(FetchStoredPlan(db, JString(L"O'Brien 1"), back));
  ASSERT_EQ(3, back.numEntry());
  short const rows[] = {3, 1, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(i, back[i].number);
    EXPECT_EQ(rows[i], back[i].row);
    EXPECT_EQ(i == 1 ? 1 : 0, back[i].done);
  }
  EXPECT_EQ("B-610", Narrow(back.probe.model));
  EXPECT_EQ("BOBBIN", Narrow(back.probe.type)); // the probe's other fields stay
  EXPECT_EQ("TEH", Narrow(back.beginTest));
  EXPECT_EQ("", Narrow(back.endTest));
  EXPECT_EQ("it's the first", Narrow(back.description));
  EXPECT_EQ(InspPlan::BY_ROW, back.getOrder());
}

TEST_F(Exchange, EmptyProbeIsNullAndAnUnknownNameChangesNothing) {
  InspPlan plan = Plan({{1, 1, 0}});
  WritePlanRows(db, JString(L"p"), plan);
  EXPECT_EQ((std::vector<std::string>{"<null>"}), Column(db, L"SELECT probe_model FROM plans"));
  // Starts with other content, so a failed fetch that touched the plan would be noticed.
  InspPlan back = Plan({{7, 7, 0}, {8, 8, 0}});
  back.probe.model = L"keep";
  EXPECT_FALSE(FetchStoredPlan(db, JString(L"P2"), back));
  EXPECT_EQ(2, back.numEntry());
  EXPECT_EQ("keep", Narrow(back.probe.model));
  ASSERT_TRUE(FetchStoredPlan(db, JString(L"p"), back));
  // A stored NULL overwrites the earlier "keep" with an empty string; it does not leave the old
  // value.
  EXPECT_EQ("", Narrow(back.probe.model));
  EXPECT_EQ(1, back.numEntry());
}

TEST_F(Exchange, DeleteTakesTheEntriesAndRepeatedNumbersAreRefused) {
  WritePlanRows(db, JString(L"a"), Plan({{1, 1, 0}, {2, 2, 0}}));
  // Both plans have an entry 0, so a number has to be unique only within its plan.
  WritePlanRows(db, JString(L"b"), Plan({{3, 3, 0}}));
  DeleteStoredPlan(db, JString(L"a"));
  EXPECT_EQ((std::vector<std::string>{"b"}), Column(db, L"SELECT name FROM plan_entry"));
  EXPECT_EQ((std::vector<std::string>{"b"}), Column(db, L"SELECT name FROM plans"));

  InspPlan twice = Plan({{1, 1, 0}, {2, 2, 0}});
  // Two entries numbered 0 under one name: the write throws a DAO error and does not skip the
  // second.
  twice[1].number = 0;
  EXPECT_NE(0, DaoError([&] { WritePlanRows(db, JString(L"c"), twice); }));
  InspPlan unknown = Plan({{-1, 1, 0}});
  EXPECT_NE(0, DaoError([&] { WritePlanRows(db, JString(L"d"), unknown); }));
}

// Runs the same plan against three code lists. With INR and RBD excluded, entries 1, 3 and 4
// count; entry 3 has both an RBD and a DEN row, and the latter suffices. Entry 2 has a row in
// another outage only.
TEST_F(Exchange, AnalyzedCountsRowsOfTheOutageBeyondTheIncompleteCodes) {
  report(1, 1, 0, L"2024", L"INR");   // an incomplete code only: not analyzed
  report(2, 2, 0, L"2024", nullptr);  // a null defect counts
  report(3, 3, 0, L"2023", L"DEN");   // another outage
  report(4, 4, 0, L"2024", L"RBD");
  report(4, 4, 0, L"2024", L"DEN");   // one counted row is enough
  report(5, 5, 0, L"2024", L"it's");  // a code with an apostrophe is a value like any other
  InspPlan plan = Plan({{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 0}});
  // A stale flag that the check has to clear.
  plan[2].analysed = true;
  JArray<JString> codes;
  codes.add(JString(L"INR"));
  codes.add(JString(L"RBD"));
  std::vector<int> progress;
  CheckPlanAnalyzed(db, plan, codes, JString(L"2024"), [&](int p) { progress.push_back(p); });
  bool const expected[] = {false, true, false, true, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], plan[i].analysed) << i;

  codes.clear();
  codes.add(JString(L"it's"));
  // INR is no longer excluded, so entry 0 turns true, while the apostrophe code now rules out
  // entry 4. A null progress function is allowed.
  CheckPlanAnalyzed(db, plan, codes, JString(L"2024"), nullptr);
  EXPECT_TRUE(plan[0].analysed);
  EXPECT_FALSE(plan[4].analysed);
  // Without codes any row of the outage counts, whatever its defect.
  CheckPlanAnalyzed(db, plan, JArray<JString>(), JString(L"2024"), nullptr);
  EXPECT_TRUE(plan[4].analysed);
  // The SQL holds placeholders only; the codes never become part of its text.
  EXPECT_EQ(std::string::npos, Narrow(AnalyzedCheckSql(2)).find("INR"));
}

// Checks the step (250 / 100 = 2; 50 and 199 give 1) and then the calls it leads to.
TEST_F(Exchange, ProgressSteps) {
  EXPECT_EQ(2, AnalyzedProgressStep(250));
  EXPECT_EQ(1, AnalyzedProgressStep(50));
  EXPECT_EQ(1, AnalyzedProgressStep(199));
  std::vector<std::array<short, 3>> tubes;
  // Keeps the tubes distinct: i = 49 gives row 50, col 1 and i = 50 gives row 1, col 2.
  for (short i = 0; i < 250; ++i) tubes.push_back({static_cast<short>(i % 50 + 1), static_cast<short>(i / 50 + 1), 0});
  InspPlan plan = Plan(tubes);
  std::vector<int> shown;
  CheckPlanAnalyzed(db, plan, JArray<JString>(), JString(L"2024"), [&](int p) { shown.push_back(p); });
  ASSERT_EQ(125u, shown.size()); // every second entry
  EXPECT_EQ(0, shown[0]);
  EXPECT_EQ(0, shown[1]);        // entry 2 of 250
  EXPECT_EQ(99, shown.back());   // entry 248
  InspPlan small = Plan(std::vector<std::array<short, 3>>(tubes.begin(), tubes.begin() + 50));
  shown.clear();
  CheckPlanAnalyzed(db, small, JArray<JString>(), JString(L"2024"), [&](int p) { shown.push_back(p); });
  ASSERT_EQ(50u, shown.size());
  // Step 1 reports every entry, and the last is 49 * 100 / 50 = 98; the check itself never reports
  // 100.
  EXPECT_EQ(98, shown.back());
}
