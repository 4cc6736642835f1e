// The rotating-probe trigger without a window: learning the step, finding the
// marks with their hysteresis, revolutions and scans, resampling with the
// coils' angles, the shown scans, points in a scan and the coverage.
#include <basislib/dataset.h>
#include <basislib/trigger.h>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// A data set of one channel per test coil given, n samples, channel c's point i from f.
void Fill(DataSet &ds, int n, std::vector<int> const &coils, std::function<JPoint<int>(int c, int i)> const &f) {
  ds.chans.clear();
  for (size_t c = 0; c < coils.size(); ++c) {
    Channel &ch = ds.chans.add(Channel(L"RAW"));
    ch.test_coil = coils[c];
    ch.setNumPoint(n);
    for (int i = 0; i < n; ++i) ch.points[i] = f(static_cast<int>(c), i);
  }
  ds.header.num_sample = static_cast<uint32_t>(n);
  ds.header.sample_rate = 1000;
  ds.setBalFlagSize(n);
}

// A trigger pulse of 1000 on x from sample 100k + 4 to 100k + 53 of every
// revolution after the first: with delta 4 the rise is first seen at 100k.
JPoint<int> Pulse(int i) { return JPoint<int>(i >= 100 && i % 100 >= 4 && i % 100 < 54 ? 1000 : 0, 0); }

// The trigger is bound while the data set is still empty, so a test calls Fill before it searches
// or resamples. Tests set the trigger's fields directly, which lets one step be checked without
// running those before it.
struct TriggerTest : ::testing::Test {
  DataSet ds;
  Trigger t;
  void SetUp() override { t.bind(&ds, 0); }
  // Marks, lengths and scans set by hand, as a search would leave them.
  void Revolutions(std::vector<TriggerMark> const &marks, int P, int total) {
    t.marks.clear();
    for (TriggerMark const &m : marks) t.marks.add(m);
    t.valid = true;
    t.ave_rev = t.points_per_scan = P;
    t.total_scans = total;
    t.first_scan = 0;
    // These agree with what findTriggers leaves in the ten-scan test: total 10 and P 100 give
    // last_scan 7 and last_valid 800. The scans list stays untouched, so a test that reads it must
    // resample or add entries.
    t.last_scan = total - 3;
    t.first_valid = 0;
    t.last_valid = (total - 2) * P;
  }
};

} // namespace

TEST_F(TriggerTest, LearnsTheFirstLargestStepOfTheLissajousRangeAndRefusesARangeOutsideTheData) {
  Fill(ds, 1000, {1}, [](int, int i) { return Pulse(i); });
  // The last fall before the range is at 454, so the first change inside is the rise at 504. The
  // fall at 554 is as large, and dx = +1000 shows that the first of equal steps is kept.
  ds.center_point = 520; // the range 470 .. 870 begins after a fall
  ds.liss_before = ds.liss_after = 50;
  ASSERT_TRUE(t.learnDirection());
  EXPECT_TRUE(t.trained);
  EXPECT_EQ(1000, t.dx);
  EXPECT_EQ(0, t.dy);

  Trigger late;
  late.bind(&ds, 0);
  ds.center_point = 700; // 700 + 50 + 300 lies beyond the last sample
  EXPECT_FALSE(late.learnDirection());
  EXPECT_FALSE(late.trained);

  Trigger flat;
  flat.bind(&ds, 0);
  Fill(ds, 1000, {1}, [](int, int) { return JPoint<int>(7, 7); });
  ds.center_point = 500;
  // Constant points leave the largest step at (0, 0), yet the call succeeds: a missing pulse is
  // not reported as a failure.
  ASSERT_TRUE(flat.learnDirection());
  EXPECT_EQ(0, flat.dx);
  EXPECT_EQ(0, flat.dy);
}

TEST_F(TriggerTest, MarksEveryHundredSamplesGiveTenScansResampledOneToOne) {
  Fill(ds, 1000, {1, 1}, [](int c, int i) { return c == 0 ? Pulse(i) : JPoint<int>(i, -i); });
  t.dx = 1000;
  t.findTriggers();
  ASSERT_TRUE(t.valid);
  // The pulse has no rise at sample 0: the first mark stands for the start of the data, and the
  // rises at 100 to 900 give the other nine. The last revolution ends with the data, 1000 - 900 =
  // 100.
  ASSERT_EQ(10, t.marks.getCount());
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(100 * k, t.marks[k].sample);
    EXPECT_EQ(100, t.marks[k].length);
  }
  EXPECT_EQ(100, t.ave_rev);
  EXPECT_EQ(100, t.points_per_scan);
  EXPECT_EQ(10, t.total_scans);
  EXPECT_EQ(0, t.first_scan);
  EXPECT_EQ(7, t.last_scan);
  EXPECT_EQ(800, t.last_valid);
  EXPECT_EQ(1200, ds.numPoint());
  EXPECT_EQ(1200, ds.chans[1].numPoint());
  EXPECT_EQ(1200, ds.over_range.getCount());
  ASSERT_EQ(10, t.scans.getCount());
  EXPECT_EQ(ScanEntry(900, 100, 9), t.scans[9]);
  // One raw sample per point; the last point of the data has no successor and
  // stays (0, 0), as do the two spare scans at the end.
  EXPECT_EQ(JPoint<int>(357, -357), ds.chans[1].points[357]);
  EXPECT_EQ(JPoint<int>(998, -998), ds.chans[1].points[998]);
  EXPECT_EQ(JPoint<int>(0, 0), ds.chans[1].points[999]);
  EXPECT_EQ(JPoint<int>(0, 0), ds.chans[1].points[1100]);
}

TEST_F(TriggerTest, SixMarksLeaveTheTriggerInvalidAndTheDataAsTheyWere) {
  Fill(ds, 600, {1}, [](int, int i) { return Pulse(i); });
  t.dx = 1000;
  t.findTriggers();
  // The start of the data and the rises at 100 to 500 make six marks, too few here. The count is
  // kept, but nothing is resampled and the coverage is -1.
  EXPECT_EQ(6, t.num_marks);
  EXPECT_FALSE(t.valid);
  EXPECT_EQ(0, t.total_scans);
  EXPECT_EQ(600, ds.numPoint());
  EXPECT_EQ(-1, t.circPPI(0));
  EXPECT_EQ(-1, t.axialPPI(0));
}

TEST_F(TriggerTest, AStepHeldOverSeveralSamplesGivesOneMarkAndTheNextNeedsAStepBack) {
  // Rises at 100 and again at 200 (no fall between), falls at 300, rises at 400.
  Fill(ds, 600, {1}, [](int, int i) {
    int v = i < 100 ? 0 : i < 200 ? 1000 : i < 300 ? 2000 : i < 400 ? 0 : 1000;
    return JPoint<int>(v, 0);
  });
  t.dx = 1000;
  t.delta = 4;
  t.findTriggers();
  ASSERT_EQ(3, t.marks.getCount());
  // With delta 4 the rise at 100 shows first when sample 96 is compared with 100, and likewise 396
  // with 400. The rise at 200 is passed over because no step back came before it.
  EXPECT_EQ(0, t.marks[0].sample);
  EXPECT_EQ(96, t.marks[1].sample);
  EXPECT_EQ(396, t.marks[2].sample);
  EXPECT_TRUE(t.armed) << "the search ends armed after the last rise";
  // The state carries over: the next file's first rise is not a mark.
  Fill(ds, 600, {1}, [](int, int i) { return JPoint<int>(i < 100 ? 0 : 1000, 0); });
  t.findTriggers();
  // The one mark is the start of the data. The rise seen at 96 is ignored because armed is still
  // set from the search before.
  EXPECT_EQ(1, t.marks.getCount());
}

TEST_F(TriggerTest, ALongRevolutionCountsAsTwoScansAndAShortOneIsShiftedByItsCoilsAngle) {
  struct Case {
    int length, offsetIndex;
    int scans;
    std::vector<std::pair<int, int>> points; // output index, expected x
  };
  // x grows by 4 per raw sample, so a point reads 4 x (shift + u). Length 250 over 200 points
  // gives 4 x 1.25 = 5 at point 1; length 150 with offset 1 gives 4 x (50 + 1.5) = 206. A shift of
  // -50 would start before the data, so the third case reads like the unshifted fourth.
  Case const cases[] = {
      {250, 1, 2, {{1, 5}, {3, 15}, {199, 995}}},       // u = 1.25 j; no shift at two revolutions
      {150, 1, 1, {{0, 200}, {1, 206}, {2, 212}}},      // +120 degrees: 50 samples later, u = 1.5 j
      {150, 2, 1, {{0, 0}, {1, 6}, {2, 12}}},           // -120 degrees: before the data, from 0
      {150, 0, 1, {{0, 0}, {1, 6}, {99, 594}}},
  };
  for (Case const &c : cases) {
    Fill(ds, 400, {2}, [](int, int i) { return JPoint<int>(4 * i, 0); });
    t.bind(&ds, 0);
    t.buildCoilList();
    t.coil_list[0].offset = c.offsetIndex;
    Revolutions({TriggerMark(0, c.length)}, 100, c.scans);
    t.resampleScans();
    EXPECT_EQ((c.scans + 2) * 100, ds.numPoint()) << c.length;
    ASSERT_EQ(c.scans, t.scans.getCount());
    // Both halves of a long revolution refer to mark 0 and keep its full raw length: for 250
    // samples the second entry is (100, 250, 0).
    EXPECT_EQ(ScanEntry(100 * (c.scans - 1), c.length, 0), t.scans[c.scans - 1]);
    for (auto const &p : c.points)
      EXPECT_EQ(p.second, ds.chans[0].points[p.first].x) << c.length << " " << c.offsetIndex << " point " << p.first;
  }
}

TEST_F(TriggerTest, CoilShiftFollowsTheLastMatchingEntryOrTheFirstAndIsZeroForLongRevolutions) {
  Fill(ds, 400, {5}, [](int, int i) { return JPoint<int>(i, 0); });
  Revolutions({TriggerMark(0, 150), TriggerMark(150, 200), TriggerMark(350, 50)}, 100, 4);
  EXPECT_EQ(0, t.coilShift(0, 0)) << "no coils listed";
  t.coil_list.add(CoilOffset(3));
  t.coil_list[0].offset = 2;
  // Offset 2 means -120 degrees: -120 x 150 / 360 = -50 samples. Offset 1 gives +50 below.
  EXPECT_EQ(-50, t.coilShift(0, 0)) << "no entry for coil 5: the first entry";
  t.coil_list.add(CoilOffset(5));
  t.coil_list[1].offset = 1;
  EXPECT_EQ(50, t.coilShift(0, 0));
  EXPECT_EQ(0, t.coilShift(0, 1)) << "two average revolutions long";
  EXPECT_EQ(16, t.coilShift(0, 2)) << "120 x 50 / 360, truncated";
  t.valid = false;
  EXPECT_EQ(0, t.coilShift(0, 0));
}

TEST_F(TriggerTest, ResampledPointsOutsideTheRangeAreFlagged) {
  // x and y leave the range at different samples, so either one alone must set the flag. The value
  // 0x6000 itself already counts as outside.
  Fill(ds, 400, {1}, [](int, int i) { return JPoint<int>(i == 10 ? 0x6000 : 0, i == 20 ? -0x6001 : 0); });
  Revolutions({TriggerMark(0, 400)}, 100, 4);
  t.resampleScans();
  ASSERT_EQ(600, ds.over_range.getCount());
  EXPECT_TRUE(ds.over_range[10]);
  EXPECT_TRUE(ds.over_range[20]);
  EXPECT_FALSE(ds.over_range[11]) << "half way to the next sample is within the range";
  EXPECT_FALSE(ds.over_range[30]);
}

TEST_F(TriggerTest, CoilListIsSortedAndHoldsEachCoilsChannels) {
  Fill(ds, 10, {3, 1, 3, 2}, [](int, int) { return JPoint<int>(0, 0); });
  t.buildCoilList();
  t.assignCoilChannels();
  ASSERT_EQ(3, t.coil_list.getCount());
  int const coils[] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(coils[i], t.coil_list[i].coil);
  ASSERT_EQ(2, t.coil_list[2].channels.getCount());
  EXPECT_EQ(0, t.coil_list[2].channels[0]);
  EXPECT_EQ(2, t.coil_list[2].channels[1]);
  EXPECT_EQ(1, t.coil_list[0].channels[0]);
}

TEST_F(TriggerTest, ScanOfSampleAndPointInScanStayInsideTheValidScans) {
  Fill(ds, 1200, {1}, [](int, int) { return JPoint<int>(0, 0); });
  Revolutions({}, 100, 10);
  EXPECT_EQ(0, t.scanOfSample(-5));
  EXPECT_EQ(7, t.scanOfSample(801));
  EXPECT_EQ(4, t.scanOfSample(450));

  ds.center_point = 40;
  EXPECT_EQ(0, t.pointInScan(0)) << "the first valid sample with the position in scan 0";
  // Folding alone would give 99 for -1 and 1 for 801; both lie outside the valid samples 0 to 800,
  // so the result is 0.
  EXPECT_EQ(0, t.pointInScan(-1));
  EXPECT_EQ(0, t.pointInScan(801));
  ds.center_point = 350;
  // 250 - 300 = -50, and adding 100 gives 50. Sample 470 lies past the scan's end: 170 folds to
  // 70.
  EXPECT_EQ(50, t.pointInScan(250)) << "a point before the current scan wraps to r + P";
  EXPECT_EQ(3, t.cur_scan);
  EXPECT_EQ(70, t.pointInScan(470));
  EXPECT_EQ(20, t.pointInScan(320));
  t.trigger_offset = 60; // the current scan becomes (350 - 60) div 100 = 2
  // The offset changes which scan is current, not where it starts: 190 - 200 + 100 = 90.
  EXPECT_EQ(90, t.pointInScan(190));
  EXPECT_EQ(2, t.cur_scan);
  t.locked = true;
  t.own_position = 760;
  EXPECT_EQ(0, t.pointInScan(700));
}

TEST_F(TriggerTest, ShownScansFollowThePositionAndStayInsideTheFile) {
  Fill(ds, 1200, {1}, [](int, int) { return JPoint<int>(0, 0); });
  Revolutions({}, 100, 10);
  struct Case {
    int n, position, first, last, n2;
  };
  // The window starts n / 2 before the current scan and ends n after its start. At 790 with n = 3
  // that would be 6 to 9, past the end, so it moves to 4 to 7; at 20 the start -1 becomes 0.
  Case const cases[] = {
      {3, 550, 4, 7, 3}, {3, 790, 4, 7, 3}, {3, 20, 0, 3, 3}, {4, 350, 1, 5, 4}, {49, 350, 0, 7, 8}, {8, 350, 0, 8, 8}, {6, 650, 1, 7, 6},
  };
  for (Case const &c : cases) {
    // Set anew for each case because updateScanWindow can write num_scans back: 49 becomes 8.
    t.num_scans = c.n;
    ds.center_point = c.position;
    t.updateScanWindow();
    EXPECT_EQ(c.first, t.first_shown) << c.n << " at " << c.position;
    EXPECT_EQ(c.last, t.last_shown) << c.n << " at " << c.position;
    EXPECT_EQ(c.n2, t.num_scans);
    EXPECT_EQ(c.position / 100, t.cur_scan);
    EXPECT_EQ(c.position % 100, t.cur_point);
  }
  t.changeNumScans(5);
  EXPECT_EQ(5, t.num_scans);
  t.changeNumScans(8);
  EXPECT_EQ(8, t.num_scans);
  EXPECT_EQ(0, t.first_shown);
  EXPECT_EQ(7, t.last_shown);
  ds.center_point = 520;
  t.setTriggerOffset(30);
  EXPECT_EQ(30, t.trigger_offset);
  EXPECT_EQ(4, t.cur_scan);
}

TEST_F(TriggerTest, CoverageFromTheRevolutionsRawLengthTheDiameterAndTheSpeed) {
  Fill(ds, 1200, {1}, [](int, int) { return JPoint<int>(0, 0); });
  Revolutions({}, 100, 10);
  // Scan 4 alone has 200 raw samples. The centre at 450 falls in it, while sample 120 falls in
  // scan 1 with 100.
  for (int k = 0; k < 10; ++k) t.scans.add(ScanEntry(100 * k, k == 4 ? 200 : 100, k));
  ds.pos_per_point = -0.01;
  ds.center_point = 450;
  EXPECT_NEAR(200 / (0.75 * 3.14159265358979), t.curCircPPI(), 1e-9);
  // 1 / (200 x 0.01) = 0.5, and for sample 120 it is 1 / (100 x 0.01) = 1; the sign of
  // pos_per_point does not matter.
  EXPECT_NEAR(0.5, t.curAxialPPI(), 1e-12);
  EXPECT_NEAR(1.0, t.axialPPI(120), 1e-12);
  ds.header.sample_rate = 0;
  EXPECT_EQ(-1, t.axialPPI(120));
  ds.header.sample_rate = 1000;
  ds.pos_per_point = 0;
  EXPECT_EQ(-1, t.axialPPI(120));
  EXPECT_GT(t.circPPI(120), 0);
}
