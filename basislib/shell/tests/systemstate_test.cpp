// System state: the 120-byte body written byte for byte from the live screen,
// cals, files and positions; read back; defaults when there is no file; a
// damaged file leaves the state as it was.
#include "../../datamodel/tests/basistest.h"
#include "shellbytes.h"
#include <basislib/layoutlist.h>
#include <basislib/systemstate.h>
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>
#include <testsupport/boxes.h>

namespace {

using fixture::SavedSet;
ByteWriter StateFile(int screen, std::vector<SavedSet> const &sets) { return fixture::SystemStateFile(screen, sets); }

// A state file is this many header bytes followed by the 120-byte body, so a whole file is 226 +
// 120 = 346 bytes.
size_t const HEADER_BYTES = 226;

// Makes a data set look as if a cal were open, without reading one from disk. The entries are
// numbered 0 to files - 1, and current is set without a range check, so -1 can stand for no file.
void OpenCalAt(DataSet *ds, int calNum, int files, int current) {
  ds->cal.open = true;
  ds->cal.cal_num = calNum;
  for (int i = 0; i < files; ++i) {
    CalEntry e;
    e.file_num = i;
    e.type = CAL_ENTRY_DATA;
    ds->cal.entries.add(e);
  }
  ds->cur_file = current;
}

// The screen index lives in the global Lay, outside the fixture, so TearDown sets it back to 0.
// Without that, a test that expects screen 0 in its file would depend on which test ran before it.
class SystemStateTest : public ::testing::Test {
protected:
  TempDir tmp;
  WithDataSets sets;
  BoxRecorder boxes;
  void TearDown() override { Lay.setIndex(0); }
};

} // namespace

TEST_F(SystemStateTest, StoredFromTheLiveScreenCalsFilesAndPositions) {
  Lay.setIndex(5);
  OpenCalAt(Dset[0], 12, 30, 17);
  Dset[0]->center_point = 4321;
  Dset[0]->liss_before = 40;
  Dset[0]->liss_after = 60;
  Dset[0]->exp_scale = 2.5;
  Dset[0]->is_user_loc = true;
  // This cal is open with no current file, so its number 7 is saved beside file -1. The position 0
  // set next must be saved as 0 and not be taken for unset.
  OpenCalAt(Dset[1], 7, 3, -1);
  Dset[1]->center_point = 0;
  Dset[3]->cal.cal_num = 99; // a closed cal saves no number
  Dset[3]->center_point = 8;
  SystemState state;
  ASSERT_TRUE(state.store(tmp.jfile(L"system_state.cfg"), false));
  SavedSet first{12, 17, 4321, 40, 60, 2.5, true};
  SavedSet second{7, -1, 0, 50, 50, 1.0, false};
  // Dset[2] is never touched, so this row is what an idle data set stores: position 50 and 50
  // points either side. A fresh SystemState holds -1 and 10 instead.
  SavedSet empty{-1, -1, 50, 50, 50, 1.0, false};
  SavedSet fourth{-1, -1, 8, 50, 50, 1.0, false};
  std::vector<uint8_t> written = ReadFileBytes(tmp.file(L"system_state.cfg"));
  EXPECT_EQ(StateFile(5, {first, second, empty, fourth}).get(), written) << HexDump(written, HEADER_BYTES);
  EXPECT_EQ(HEADER_BYTES + 120, written.size());
  EXPECT_EQ(120, SystemState::BODY_BYTES);
}

// A data set on a file of the demo cal, scrolled and zoomed, stores that file
// of that cal and its place.
TEST_F(SystemStateTest, StoredFromADataSetThatReadAFileOfTheDemoCal) {
  DataSet *ds = Dset[1];
  ASSERT_TRUE(OpenDemoCal(*ds));
  ASSERT_TRUE(ds->readFile(4, DataSet::READ_NO_HISTORY));
  // The strip's own top and scale are passed back in, so just the position, scale and point counts
  // change. The file orders them differently: 1234, 2.0, 25, 35 here becomes 1234, 25, 35, 2.0 in
  // the expected set.
  ds->setScreen(ds->strip_top_point, ds->strip_scale, 1234, 2.0, 25, 35, 0);
  SystemState state;
  ASSERT_TRUE(state.store(tmp.jfile(L"s.cfg"), false));
  std::vector<SavedSet> sets(4, SavedSet{-1, -1, 50, 50, 50, 1.0, false});
  sets[1] = {1, 4, 1234, 25, 35, 2.0, false};
  EXPECT_EQ(StateFile(0, sets).get(), ReadFileBytes(tmp.file(L"s.cfg")));
  ds->closeCal();
}

TEST_F(SystemStateTest, WithoutDataSetsTheDefaultsAreStored) {
  // With the data sets gone there is no live position to save, and the file must hold the defaults
  // of SavedSet, not the 50s of an idle data set.
  DataSet::freeAll();
  SystemState state;
  ASSERT_TRUE(state.store(tmp.jfile(L"s.cfg"), false));
  EXPECT_EQ(StateFile(0, std::vector<SavedSet>(4)).get(), ReadFileBytes(tmp.file(L"s.cfg")));
}

TEST_F(SystemStateTest, ReadBackAndDefaultsWithoutAFile) {
  SystemState fresh;
  EXPECT_EQ(L"temp\\system_state.cfg", std::wstring(fresh.getFileName()));
  // A missing file returns false without a box, unlike a damaged one, which is reported.
  EXPECT_FALSE(fresh.load(tmp.jfile(L"missing.cfg"), false));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(0, fresh.screen);
  for (auto const &d : fresh.dset) {
    EXPECT_EQ(-1, d.cal);
    EXPECT_EQ(-1, d.file);
    EXPECT_EQ(-1, d.position);
    EXPECT_EQ(10, d.lissFirst);
    EXPECT_EQ(10, d.lissLast);
    EXPECT_EQ(1.0, d.expScale);
    EXPECT_FALSE(d.userLoc);
  }
  SavedSet third{4, 2, 900, 11, 12, 0.5, true};
  // Only the third set differs from the defaults, so reading it back from dset[2] also proves the
  // order of the sets. Screen -1 must come back unchanged.
  StateFile(-1, {SavedSet(), SavedSet(), third, SavedSet()}).saveTo(tmp.file(L"s.cfg"));
  SystemState state;
  ASSERT_TRUE(state.load(tmp.jfile(L"s.cfg"), false));
  EXPECT_EQ(-1, state.screen);
  EXPECT_EQ(4, state.dset[2].cal);
  EXPECT_EQ(2, state.dset[2].file);
  EXPECT_EQ(900, state.dset[2].position);
  EXPECT_EQ(11, state.dset[2].lissFirst);
  EXPECT_EQ(12, state.dset[2].lissLast);
  EXPECT_EQ(0.5, state.dset[2].expScale);
  EXPECT_TRUE(state.dset[2].userLoc);
}

TEST_F(SystemStateTest, ACutFileIsReportedAndLeavesTheStateAsItWas) {
  std::vector<uint8_t> bytes = StateFile(3, std::vector<SavedSet>(4, SavedSet{1, 2, 3, 4, 5, 6.0, true})).get();
  // Dropping one byte leaves the first sets whole. dset[0].cal must still be -1 and not the file's
  // 1, so values read before the failure may not reach the state.
  bytes.resize(bytes.size() - 1);
  WriteFileBytes(tmp.file(L"cut.cfg"), bytes);
  SystemState state;
  // 9 is neither the default 0 nor the file's 3, so any write to the screen would show.
  state.screen = 9;
  EXPECT_FALSE(state.load(tmp.jfile(L"cut.cfg"), false));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)"));
  EXPECT_EQ(9, state.screen);
  EXPECT_EQ(-1, state.dset[0].cal);
}

// Mutated state files load without a crash, a hang or a hold on memory; a
// refused file leaves the state as it was.
TEST(SystemStateFuzz, StateFiles) {
  BoxRecorder boxes;
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("state", StateFile(3, std::vector<SavedSet>(4, {1, 2, 3, 4, 5})))},
                                  300, 305, FuzzBounds(), [](std::wstring const &path) {
                                    SystemState state;
                                    state.screen = 9;
                                    if (state.load(JString(path.c_str()), false)) return true;
                                    EXPECT_EQ(9, state.screen);
                                    EXPECT_EQ(-1, state.dset[3].cal);
                                    return false;
                                  });
  // Both counts must be above zero, or the run would have tested just one of the two outcomes.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
