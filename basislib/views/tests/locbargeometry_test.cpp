// The location bar's arithmetic without a window: rows of samples, the margin
// it keeps around the centre, the scale label's limits, which landmark a
// middle press removes, the menu's checked landmark, over-range rows and the
// spans of thin coverage.
#include <basislib/locbargeometry.h>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Checks the location bar's arithmetic on plain numbers and small arrays. Land and Lands build the
// landmarks for the removal and menu tests, where a loc_index of -1 stands for one not located;
// the other tests pass numbers or literal arrays straight to the functions. The rule they share is
// that a row stands for as many samples as the scale, counted back from the top point. Margin and
// shift are therefore results in rows, while the removal measures in samples.
Landmark Land(wchar_t const *name, int point, float dist = 0) {
  Landmark l;
  l.name = name;
  l.loc_index = point;
  l.comp_dist = dist;
  return l;
}

JArray<Landmark> Lands(std::vector<Landmark> const &v) {
  JArray<Landmark> a;
  for (auto const &l : v) a.add(l);
  return a;
}
} // namespace

// The row is (top - sample) / scale in integers. Truncation makes row 0 wider than the others:
// samples 991 to 1009 all land in it, while row 1 starts at 990.
TEST(LocBarRows, LaterSamplesStandHigher) {
  EXPECT_EQ(0, LocBarRow(1000, 1000, 10));
  EXPECT_EQ(0, LocBarRow(991, 1000, 10));
  EXPECT_EQ(1, LocBarRow(990, 1000, 10));
  EXPECT_EQ(100, LocBarRow(0, 1000, 10));
  EXPECT_EQ(0, LocBarRow(1009, 1000, 10)) << "truncated toward zero";
  EXPECT_EQ(-1, LocBarRow(1010, 1000, 10));
  // The way back gives the latest sample of the row, 1000 - 2 x 10, and not its middle.
  EXPECT_EQ(980, LocBarRowSample(2, 1000, 10));
}

TEST(LocBarRows, TheMarginAroundTheCentre) {
  struct Case {
    char const *what;
    int expHeight;
    double expScale;
    int scale;
    bool strip;
    int marginSamples, Hb, margin;
  } cases[] = {
      {"the expanded charts' samples halved", 200, 1.5, 30, false, 0, 400, 5},
      {"at least 1", 0, 1.0, 30, false, 0, 400, 1},
      {"plus the strip chart margin", 200, 1.5, 30, true, 600, 400, 25},
      {"at most half the bar", 200, 1.5, 30, true, 60000, 400, 200},
      {"the strip margin only with the flag", 200, 1.5, 30, false, 60000, 400, 5},
  };
  // The first case is 200 x 1.5 / 30 = 10 rows, halved to 5. The strip margin adds 600 / 30 = 20
  // to make 25; with 60000 it would add 2000, so half of the 400 rows caps it.
  for (auto const &c : cases)
    EXPECT_EQ(c.margin, LocBarMargin(c.expHeight, c.expScale, c.scale, c.strip, c.marginSamples, c.Hb)) << c.what;
}

// The allowed rows run from the margin to Hb - margin - 1, here 5 to 394. The result is the number
// of rows to shift, positive when the centre is too high: row -10 needs 15, row 396 needs -2.
TEST(LocBarRows, ShiftKeepsTheCentreRowInsideTheMargins) {
  EXPECT_EQ(0, LocBarScrollShift(5, 5, 400));
  EXPECT_EQ(3, LocBarScrollShift(2, 5, 400)) << "later samples come into view";
  EXPECT_EQ(0, LocBarScrollShift(394, 5, 400));
  EXPECT_EQ(-2, LocBarScrollShift(396, 5, 400));
  EXPECT_EQ(15, LocBarScrollShift(-10, 5, 400));
}

TEST(LocBarScale, StepsWithinOneTo999) {
  struct Case {
    int scale;
    bool subtract, shift;
    int result;
  } cases[] = {{30, false, false, 31}, {30, false, true, 40}, {30, true, false, 29}, {30, true, true, 20},
               {999, false, false, 999}, {995, false, true, 999}, {998, false, false, 999},
               {1, true, false, 1}, {5, true, true, 1}, {2, true, false, 1}};
  for (auto const &c : cases) EXPECT_EQ(c.result, StepStripScale(c.scale, c.subtract, c.shift)) << c.scale;
}

// The limit is strict: at scale 10 a distance of 59 removes and 60 does not. Sample -1 equals the
// loc_index of 02H, yet finds nothing, because landmarks that are not located are passed over.
TEST(LocBarRemoval, OnlyTheNearestLandmarkWithinSixScaleSteps) {
  JArray<Landmark> lands = Lands({Land(L"TEH", 100), Land(L"01H", 500), Land(L"02H", -1), Land(L"03H", 900)});
  struct Case {
    long long sample;
    int scale, removed;
  } cases[] = {
      {500, 10, 1},  {559, 10, 1}, {560, 10, -1}, {441, 10, 1}, {440, 10, -1},
      {300, 10, -1}, {300, 40, 0}, // 200 from both: the first wins
      {0, 1000, 0},  {-1, 10, -1},
  };
  for (auto const &c : cases) EXPECT_EQ(c.removed, LandmarkToRemove(lands, c.sample, c.scale)) << c.sample;
  EXPECT_EQ(-1, LandmarkToRemove(Lands({Land(L"X", -1)}), 0, 1000)) << "none located";
}

TEST(LocBarMenu, ChecksTheLandmarkNearestAlongTheTube) {
  JArray<Landmark> lands = Lands({Land(L"TEH", -1, 0), Land(L"01H", -1, 20), Land(L"02H", -1, 40)});
  EXPECT_EQ(0, NearestLandmarkByDistance(lands, 5));
  EXPECT_EQ(1, NearestLandmarkByDistance(lands, 30)) << "equal distances: the first";
  EXPECT_EQ(2, NearestLandmarkByDistance(lands, 100));
  EXPECT_EQ(-1, NearestLandmarkByDistance(JArray<Landmark>(), 100));
}

TEST(LocBarOverRange, ARowIsMarkedWhenAnyOfItsSamplesIsFlagged) {
  JArray<char> flags;
  flags.resize(100, true);
  for (int i = 0; i < 100; ++i) flags[i] = 0;
  flags[37] = 1;
  // Top 99, 10 a row: row 6 holds 39 .. 30.
  EXPECT_TRUE(RowHasOverRange(flags, 6, 99, 10, false));
  EXPECT_FALSE(RowHasOverRange(flags, 5, 99, 10, false));
  EXPECT_FALSE(RowHasOverRange(flags, 7, 99, 10, false));
  // Rows beyond the data: skipped when reading a file, wrapped while live.
  EXPECT_FALSE(RowHasOverRange(flags, -10, 99, 10, false)); // 199 .. 190
  EXPECT_FALSE(RowHasOverRange(flags, 16, 99, 10, false));  // -61 .. -70
  EXPECT_TRUE(RowHasOverRange(flags, -4, 99, 10, true)); // 139 .. 130 wrap to 39 .. 30
  // A plain remainder would leave -61 % 100 at -61, so samples before the start need the count
  // added to reach 39.
  EXPECT_TRUE(RowHasOverRange(flags, 16, 99, 10, true)); // -61 .. -70 wrap to 39 .. 30
  EXPECT_FALSE(RowHasOverRange(JArray<char>(), 0, 99, 10, true)) << "no flags";
}

TEST(LocBarCoverage, ScansOfThinCoverageExceptTheLastTwo) {
  JArray<int> scans;
  for (int s : {0, 100, 200, 300, 400}) scans.add(s);
  JArray<LocBarSig> spans;
  // Sample 100 is refused by the callback and 300 and 400 are the last two scans, which leaves 0
  // and 200 to start spans.
  CoverageSpans(scans, 100, [](int p) { return p != 100; }, RGB(1, 2, 3), spans);
  ASSERT_EQ(2, spans.getCount());
  EXPECT_TRUE(spans[0] == LocBarSig(0, 100));
  EXPECT_TRUE(spans[1] == LocBarSig(200, 300));
  EXPECT_EQ(RGB(1, 2, 3), spans[1].color);
  JArray<int> two;
  two.add(0);
  two.add(100);
  JArray<LocBarSig> none;
  CoverageSpans(two, 100, [](int) { return true; }, 0, none);
  EXPECT_EQ(0, none.getCount()) << "fewer than three scans";
}
