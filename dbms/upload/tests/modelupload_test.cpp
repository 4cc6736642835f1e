// The component model's tubes and landmarks into the database: the same rows
// at every upload, landmarks emptied by a model without any, and a failed
// upload that leaves both tables as they were.
#include <dbms/modelupload.h>
#include <dbms/projectschema.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// Each test gets a new project database in its own folder, and the recorder catches the boxes so
// that they can be counted. Members are destroyed in reverse order, so db goes before the folder
// that holds its file.
class Model : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectDatabase(folder.jfile(L"project.mdb"), 2000));
    db.Open(folder.file(L"project.mdb").c_str());
  }
  std::vector<std::string> tubes() {
    // is_marked is read too, although the upload does not set it, so the expected rows also pin
    // its default of 0. The ordering makes the comparison independent of the order of insertion.
    return Column(db, L"SELECT sec || ' ' || row || ' ' || col || ' ' || x || ' ' || y || ' ' || is_periph || ' ' || "
                      L"is_marked FROM tubes ORDER BY sec, row, col");
  }
  std::vector<std::string> landmarks() {
    return Column(db, L"SELECT land_set || ' ' || number || ' ' || type || ' ' || name || ' ' || leg || ' ' || pos || "
                      L"' ' || angle || ' ' || first_row || ' ' || last_row FROM landmarks ORDER BY land_set, number");
  }
  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

SteamGen SmallModel() {
  SteamGen m;
  // Starts from an empty list, so the model has exactly the two sets added below, whatever a new
  // SteamGen holds.
  m.landmark_sets = JArray<LandmarkSet>();
  Tube a(1, 1, 0), b(1, 2, 0);
  a.center = JPoint<float>(0.5f, 1.25f);
  a.periph = true;
  b.center = JPoint<float>(1.5f, 1.25f);
  m.tubes.add(a);
  m.tubes.add(b);
  for (int s = 0; s < 2; ++s) {
    LandmarkSet set;
    Landmark tsh;
    tsh.type = L"TSH";
    tsh.name = L"TSH";
    tsh.leg = 1;
    tsh.dist = 0;
    tsh.first_row = 0;
    tsh.last_row = 999;
    // The copy keeps leg 1 and the rows 0 to 999; only type, name, distance and angle differ.
    Landmark tsp = tsh;
    tsp.type = L"TSP";
    tsp.name = s ? L"02H" : L"01H";
    // Distance and name depend on the set: 20.5 and 01H in set 0, 21.5 and 02H in set 1. Rows
    // filed under the wrong set would therefore show.
    tsp.dist = 20.5f + s;
    tsp.angle = 45;
    set.land.add(tsh);
    set.land.add(tsp);
    m.landmark_sets.add(set);
  }
  return m;
}

TEST_F(Model, TheSameRowsAtEveryUpload) {
  SteamGen model = SmallModel();
  UploadModel(nullptr, db, model);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.lastText() : "");
  std::vector<std::string> const expectedTubes = {"0 1 1 0.5 1.25 -1 0", "0 1 2 1.5 1.25 0 0"};
  std::vector<std::string> const expectedLandmarks = {"0 0 TSH TSH 1 0 0 0 999", "0 1 TSP 01H 1 20.5 45 0 999",
                                                      "1 0 TSH TSH 1 0 0 0 999", "1 1 TSP 02H 1 21.5 45 0 999"};
  EXPECT_EQ(tubes(), expectedTubes);
  EXPECT_EQ(landmarks(), expectedLandmarks);
  // The second upload must replace the rows, not add to them; two tubes must not become four.
  UploadModel(nullptr, db, model);
  EXPECT_EQ(tubes(), expectedTubes);
  EXPECT_EQ(landmarks(), expectedLandmarks);
  // The project's own model, twice.
  UploadModel(nullptr, db);
  std::vector<std::string> first = tubes(), firstLandmarks = landmarks();
  // The call without a model takes the project's own, so the count is compared with SG.
  EXPECT_EQ(static_cast<int>(first.size()), SG.numTube());
  UploadModel(nullptr, db);
  EXPECT_EQ(tubes(), first);
  EXPECT_EQ(landmarks(), firstLandmarks);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Model, AModelWithoutLandmarksEmptiesTheTable) {
  // Fills the table first, otherwise its being empty at the end would prove nothing.
  UploadModel(nullptr, db, SmallModel());
  SteamGen bare = SmallModel();
  bare.landmark_sets = JArray<LandmarkSet>();
  UploadModel(nullptr, db, bare);
  // With no sets the insert loop does not run, but the DELETE before it still does. The tubes are
  // written as usual.
  EXPECT_TRUE(landmarks().empty());
  EXPECT_EQ(tubes().size(), 2u);
}

// One transaction: a tube the schema refuses leaves the tables as they were.
TEST_F(Model, AFailedUploadLeavesBothTables) {
  UploadModel(nullptr, db, SmallModel());
  std::vector<std::string> tubesBefore = tubes(), landmarksBefore = landmarks();
  SteamGen bad = SmallModel();
  // The second tube is the bad one, so the old rows are already deleted and the first tube is
  // already added when the refusal comes. Only a rollback can bring the old rows back.
  bad.tubes[1].row = 1000;
  UploadModel(nullptr, db, bad);
  ASSERT_EQ(boxes.count(), 1u);
  // rfind with position 0 finds the text only at the very start, so this checks how the message
  // begins and leaves its ending open.
  EXPECT_EQ(boxes.lastText().rfind("Could not upload model.\n\n[3317] ", 0), 0u) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(03-1031)"), std::string::npos);
  EXPECT_FALSE(db.getWorkspace().IsInTransaction());
  EXPECT_EQ(tubes(), tubesBefore);
  EXPECT_EQ(landmarks(), landmarksBefore);
  // Nothing is uploaded inside a transaction that someone else holds.
  db.getWorkspace().BeginTrans();
  UploadModel(nullptr, db, SmallModel());
  // The count goes from 1 to 2, as the recorder was not cleared. The number 1054 differs from the
  // 1031 of a failed upload: the call is turned away before any table is touched.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_NE(boxes.lastTitle().find("(03-1054)"), std::string::npos);
  // Ends the transaction the test itself began; UploadModel must not have ended it.
  db.getWorkspace().Rollback();
}

} // namespace
