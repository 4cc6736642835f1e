// What the RPC panel does to a data set's trigger on each new-file outcome
// and when the data set is done with a file, without its windows.
#include <basislib/dataset.h>
#include <basislib/rpcpanel.h>
#include <basislib/trigger.h>
#include <gtest/gtest.h>

namespace {

// The triggers are global, so they are reset on both sides of a test: one test's marks, locks or
// flags can't reach the next. In TearDown this comes before freeAll, so the bindings that a panel
// made are replaced before the data sets are released.
struct PanelTest : ::testing::Test {
  void SetUp() override {
    DataSet::init();
    for (int i = 0; i < NUM_TRIGGER; ++i) Trig[i] = Trigger();
  }
  void TearDown() override {
    for (int i = 0; i < NUM_TRIGGER; ++i) Trig[i] = Trigger();
    DataSet::freeAll();
  }
};

} // namespace

TEST_F(PanelTest, BindsEachTriggerToItsDataSetAndListsItsCoils) {
  RpcPanel panel;
  for (int i = 0; i < NUM_TRIGGER; ++i) {
    EXPECT_EQ(Dset[i], Trig[i].data_set);
    EXPECT_EQ(i, Trig[i].dset_num);
  }
  EXPECT_GT(Trig[0].coil_list.getCount(), 0);
}

TEST_F(PanelTest, EachNewFileOutcomeChangesTheTriggerAsItsKindSays) {
  struct Case {
    NewFileMsgType kind;
    bool valid, trained, rebuild;
  };
  Case const cases[] = {
      {NEW_FILE_INVALID, false, true, false},     {NEW_FILE_READ_ERROR, false, true, false},
      {NEW_FILE_MESSAGE, false, true, false},     {NEW_FILE_ZERO_LENGTH, false, true, false},
      {NEW_FILE_CONFIG_CHANGE, false, false, true}, {NEW_FILE_END_OF_DATA, true, true, false},
      {NEW_FILE_OK, true, true, false},
  };
  RpcPanel panel;
  for (Case const &c : cases) {
    Trigger &t = Trig[1];
    // Each row starts with both flags set and no rebuild asked for, so any change is the
    // handler's. NEW_FILE_CONFIG_CHANGE, for example, turns true, true, false into false, false,
    // true, while NEW_FILE_READ_ERROR clears only valid.
    t.valid = t.trained = true;
    t.rebuild_coils = false;
    panel.newFileHandler(Dset[1], c.kind, false);
    EXPECT_EQ(c.valid, t.valid) << c.kind;
    EXPECT_EQ(c.trained, t.trained) << c.kind;
    EXPECT_EQ(c.rebuild, t.rebuild_coils) << c.kind;
    EXPECT_TRUE(Trig[2].trained == false && Trig[2].valid == false) << "only the data set's own trigger";
  }
}

TEST_F(PanelTest, AFileReadWhileUntrainedIsNotSearchedAndLeavingAFileUnlocksEveryTrigger) {
  RpcPanel panel;
  // The mark added by hand is the witness: a count still at 1 shows that the list was left alone.
  Trig[0].marks.add(TriggerMark(5));
  panel.newFileHandler(Dset[0], NEW_FILE_DATA_READ, false);
  EXPECT_EQ(1, Trig[0].marks.getCount()) << "not trained: no search";

  Dset[0]->center_point = 77;
  panel.lockRpcDisplays(true);
  for (int i = 0; i < NUM_TRIGGER; ++i) EXPECT_TRUE(Trig[i].locked);
  EXPECT_EQ(77, Trig[0].own_position);
  // Two triggers are made valid but only data set 3 ends its file: unlocking reaches all triggers,
  // losing valid only the one concerned.
  Trig[3].valid = Trig[0].valid = true;
  panel.fileDoneHandler(Dset[3]);
  for (int i = 0; i < NUM_TRIGGER; ++i) EXPECT_FALSE(Trig[i].locked);
  EXPECT_FALSE(Trig[3].valid);
  EXPECT_TRUE(Trig[0].valid);
}
