// Auto-locate on synthetic tubes: a locating channel that jumps at the tube
// ends and a support channel whose bumps are copies of the training signal,
// located on cold-leg and hot-leg files; segmentation and combining at their
// edges; optional landmarks near and beyond their reach.
#include "../../datamodel/tests/basistest.h"
#include "autoloctube.h"
#include <basislib/autolocparam.h>
#include <basislib/datasetservices.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <vector>

using namespace autoloctube;

namespace {

// Builds a landmark with its measured results left at their defaults. The distance is in inches,
// and required is true unless a test asks for the optional kind, which is located only near its
// estimate.
Landmark Land(wchar_t const *type, wchar_t const *name, int leg, float dist, bool required = true) {
  Landmark l;
  l.type = type;
  l.name = name;
  l.leg = leg;
  l.comp_dist = dist;
  l.required = required;
  return l;
}

// The tests share the global data set 0, so SetUp puts back what an earlier test may have changed:
// the tube, the leg, the set number and the parameters. A test then starts with one type, "TSP",
// holding one training signal.
class AutoLocate : public ::testing::Test, public WithDataSets {
protected:
  BoxRecorder boxes;
  DataSet &ds = *Dset[0];

  // The order matters. The parameters are replaced before the set is referred to, since a
  // reference taken earlier would point into the old ones. The type is added before its training
  // signal because addTrainSig finds it by name and returns -1 for a name it doesn't have.
  void SetUp() override {
    FillTube(ds);
    ds.header.leg = 0;
    ds.auto_loc_set = 0;
    ds.auto_loc_param = AutoLocParam();
    AutoLocSet &s = set();
    s.loc_chan = LOCATOR;
    AutoLocLand tsp(JString(L"TSP"));
    tsp.channel = SUPPORT;
    s.addElement(tsp);
    ASSERT_EQ(1, s.addTrainSig(&ds, JString(L"TSP"), TRAIN_FROM, TRAIN_TO));
    // The tests compute the end of a match as start + TRAIN_LEN - 1, which holds only while the
    // training signal keeps its full length.
    ASSERT_EQ(TRAIN_LEN, s[0].train_sigs[0].numPoint()) << "no repeated point was dropped";
  }
  AutoLocSet &set() { return ds.auto_loc_param.getSet(0); }
  void landmarks(std::vector<Landmark> const &list) {
    ds.landmarks.clear();
    for (Landmark const &l : list) ds.landmarks.add(l);
  }
  // One entry per landmark in list order, with -1 for a landmark that wasn't located, so a whole
  // run can be compared with one expected list.
  std::vector<int> located() const {
    std::vector<int> out;
    for (int i = 0; i < ds.landmarks.getCount(); ++i) out.push_back(ds.landmarks[i].loc_index);
    return out;
  }
};

// With x at 0 throughout, the distance between two points is just their difference in y, and
// expected speeds can be worked out by hand.
JArray<JPoint<int>> Line(std::vector<int> const &ys) {
  JArray<JPoint<int>> out;
  for (size_t i = 0; i < ys.size(); ++i) out.add(JPoint<int>(0, ys[i]));
  return out;
}

std::vector<std::pair<int, int>> Spans(JArray<AutoLocSig> const &sigs) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < sigs.getCount(); ++i) out.emplace_back(sigs[i].start, sigs[i].end);
  return out;
}

// A lower fit is the better one: an exact copy of the training signal has fit 0.
AutoLocSig Sig(int start, int end, double fit = 0) {
  AutoLocSig s;
  s.start = start;
  s.end = end;
  s.fit = fit;
  return s;
}

} // namespace

// Start and end are both inclusive, hence the - 1. The fit can be compared with 0.0 exactly
// because the bumps are copies of the training signal, without noise.
TEST_F(AutoLocate, CopiesOfTheTrainingSignalAreLocatedExactly) {
  AutoLocLand &tsp = set()[0];
  ASSERT_EQ(3, tsp.findSignals(&ds, false));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(MatchStart(BUMPS[k]), tsp[k].start);
    EXPECT_EQ(MatchStart(BUMPS[k]) + TRAIN_LEN - 1, tsp[k].end);
    EXPECT_EQ(0.0, tsp[k].fit);
  }
  EXPECT_EQ(0u, boxes.count());
}

// Landmarks stay in the same order for both legs while the points run the other way on a hot-leg
// file. The indices of the tube ends count landmarks, not points, so they are 0 and 4 in both
// cases.
TEST_F(AutoLocate, HotAndColdLegsSearchTheTubeEndsInOppositeOrder) {
  std::vector<Landmark> list = {Land(L"TEH", L"TEH", 1, 0), Land(L"TSP", L"01H", 1, 10), Land(L"TSP", L"02H", 1, 20),
                                Land(L"TSP", L"01C", 0, 30), Land(L"TEC", L"TEC", 0, 45)};
  int low = LOW_JUMP + 3 - 1, high = HIGH_JUMP - 3; // where the jump first reaches the threshold
  int a = MatchCentre(BUMPS[0]), b = MatchCentre(BUMPS[1]), c = MatchCentre(BUMPS[2]);
  struct Case {
    int leg;
    std::vector<int> points;
  } cases[] = {
      {0, {low, a, b, c, high}}, // cold: "TEH" below the middle, walks forward from it
      {1, {high, c, b, a, low}}, // hot: "TEC" below the middle
  };
  for (auto const &k : cases) {
    ds.header.leg = k.leg;
    // Loaded anew for each case, so that no location from the cold run can pass for one of the hot
    // run.
    landmarks(list);
    ds.auto_loc_param.locate(&ds);
    EXPECT_EQ(k.points, located()) << "leg " << k.leg;
    EXPECT_EQ(0, ds.auto_loc_param.teh_index);
    EXPECT_EQ(4, ds.auto_loc_param.tec_index);
    // work1 and work2 hold the first and last point of the matched signal, and the location is
    // their integer middle.
    Landmark const &first = ds.landmarks[1];
    EXPECT_EQ(first.loc_index, (first.work1 + first.work2) / 2);
    EXPECT_EQ(TRAIN_LEN - 1, first.work2 - first.work1);
  }
  EXPECT_EQ(0u, boxes.count());
}

// With no locating channel (-1) the tube ends come from signals matched for the types "TEH" and
// "TEC". Both types borrow the support's training signal, so the three bumps are candidates for
// either end and only their position relative to the middle decides.
TEST_F(AutoLocate, TubeEndsFromTheSignalsOfTheTubeEndTypes) {
  set().loc_chan = -1;
  for (wchar_t const *name : {L"TEH", L"TEC"}) {
    AutoLocLand end{JString(name)};
    end.channel = SUPPORT;
    end.train_sigs = set()[0].train_sigs;
    set().addElement(end);
  }
  landmarks({Land(L"TEH", L"TEH", 1, 0), Land(L"TEC", L"TEC", 0, 45)});
  ds.header.leg = 0;
  ds.auto_loc_param.findTubeEnds(&ds);
  // The middle is point 1000: the nearest signal ending below it, the nearest starting above it.
  EXPECT_EQ((std::vector<int>{MatchStart(BUMPS[1]) + TRAIN_LEN - 1, MatchStart(BUMPS[2])}), located());
}

// The jump stays below this threshold, so there is no tube end to measure from. The support stays
// unlocated too, although its bumps are there, and the 77 of the earlier run must be reset to -1.
TEST_F(AutoLocate, NoJumpNoTubeEndsAndNothingLocated) {
  set().threshold = 20000;
  landmarks({Land(L"TEH", L"TEH", 1, 0), Land(L"TSP", L"01H", 1, 10), Land(L"TEC", L"TEC", 0, 45)});
  ds.landmarks[1].loc_index = 77; // from an earlier locate
  ds.auto_loc_param.locate(&ds);
  EXPECT_EQ((std::vector<int>{-1, -1, -1}), located());
  EXPECT_EQ(-1, ds.auto_loc_param.teh_index);
  EXPECT_EQ(-1, ds.auto_loc_param.tec_index);
}

// Thresholds whose square is no int find no jump smaller than themselves.
TEST_F(AutoLocate, ThresholdsBeyondTheSquareRootOfTheLargestIntFindNoSmallJump) {
  // 46340 is the largest int whose square fits in 32 bits. The low 32 bits of the squares of these
  // thresholds, read as int, are -2147479015, 0, 1410065408 and 1, so a comparison of squares in
  // int could take a small jump for one above the threshold.
  for (int threshold : {46341, 65536, 100000, INT_MAX}) {
    set().threshold = threshold;
    landmarks({Land(L"TEH", L"TEH", 1, 0), Land(L"TSP", L"01H", 1, 10), Land(L"TEC", L"TEC", 0, 45)});
    ds.auto_loc_param.locate(&ds);
    EXPECT_EQ((std::vector<int>{-1, -1, -1}), located()) << threshold;
    EXPECT_EQ(-1, ds.auto_loc_param.teh_index) << threshold;
    EXPECT_EQ(-1, ds.auto_loc_param.tec_index) << threshold;
  }
}

// The reach is less than 300 points, 10 inches at 30 points per inch. Each leg is tried at 299 and
// at 300 points, with the estimate between the tube end and the signal: below it on the cold leg,
// above it on the hot one.
TEST_F(AutoLocate, OptionalLandmarkWithinReachOfItsEstimate) {
  int teh[] = {LOW_JUMP + 2, HIGH_JUMP - 3}; // cold, hot
  int a = MatchCentre(BUMPS[0]), c = MatchCentre(BUMPS[2]);
  struct Case {
    int leg;
    int offset; // points from the tube end to the estimate: distance × 30 points per inch
    int expected;
  } cases[] = {
      {0, a - 299 - teh[0], a}, // 299 points short of the signal: located
      {0, a - 300 - teh[0], -1},
      {1, teh[1] - (c + 299), c}, // hot leg: points run the other way
      {1, teh[1] - (c + 300), -1},
  };
  for (auto const &k : cases) {
    ds.header.leg = k.leg;
    float dist = static_cast<float>(k.offset / 30.0);
    landmarks({Land(L"TEH", L"TEH", 1, 0), Land(L"TSP", L"OPT", 1, dist, false), Land(L"TEC", L"TEC", 0, 45)});
    ds.auto_loc_param.locate(&ds);
    EXPECT_EQ(k.expected, ds.landmarks[1].loc_index) << "leg " << k.leg << " offset " << k.offset;
  }
}

// A landmark with a negative distance is skipped without using up a signal, so the first bump goes
// to "02H". The second locate runs on the same landmarks and must clear the location that the
// first one stored.
TEST_F(AutoLocate, InactiveTypesAndNegativeDistancesAreLeftAlone) {
  landmarks({Land(L"TEH", L"TEH", 1, 0), Land(L"TSP", L"01H", 1, -1), Land(L"TSP", L"02H", 1, 20),
             Land(L"TEC", L"TEC", 0, 45)});
  ds.auto_loc_param.locate(&ds);
  EXPECT_EQ(-1, ds.landmarks[1].loc_index);
  EXPECT_EQ(MatchCentre(BUMPS[0]), ds.landmarks[2].loc_index) << "the next landmark goes on from the tube end";
  set()[0].active = false;
  ds.auto_loc_param.locate(&ds);
  EXPECT_EQ(-1, ds.landmarks[2].loc_index);
  EXPECT_EQ(3, set()[0].numSig()) << "inactive types are still searched";
}

// addTrainSig returns the number of training signals the type has after the call. The 1 here is
// the signal from SetUp, so nothing was added.
TEST_F(AutoLocate, ChannelThatDoesNotExistIsReported) {
  set()[0].channel = 9;
  EXPECT_EQ(0, set()[0].findSignals(&ds, false));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Invalid locator channel.\n\nChannel 9 does not exist.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1011)"));
  EXPECT_EQ(1, set()[0].addTrainSig(&ds, 0, 50)) << "no training signal added";
}

// A range wholly past the last point leaves the count at 1. A range that starts before point 0 but
// reaches into the data still adds a signal, making it 2.
TEST_F(AutoLocate, TrainingRangeOutsideThePointsAddsNothing) {
  EXPECT_EQ(1, set()[0].addTrainSig(&ds, N + 5, N + 50));
  EXPECT_EQ(-1, set().addTrainSig(&ds, JString(L"XYZ"), 0, 10));
  EXPECT_EQ(2, set()[0].addTrainSig(&ds, -10, 3));
}

TEST_F(AutoLocate, DataSetLocatesTheFileItReadThroughItsService) {
  EXPECT_EQ(&AutoLocateDataSet, DsetServices.autoLocate);
}

// The fourth argument is half the window of the speed. With 3, eight points leave only points 3
// and 4 with a full window on both sides, and two speeds can't show a minimum between them.
TEST(AutoLocSegments, ShortChannelsGiveNone) {
  AutoLocLand l;
  JArray<AutoLocSig> out;
  l.findSegments(Line({0, 0, 1, 5, 1, 0, 0}), 0, 7, 3, 0, out);
  EXPECT_EQ(0, out.getCount()) << "fewer than 2 * 3 + 2 points";
  l.findSegments(Line({0, 0, 1, 5, 1, 0, 0, 0}), 0, 8, 3, 0, out);
  EXPECT_EQ(0, out.getCount()) << "too few points between the windows for a minimum";
}

// Speed over 2 points (half 1): it falls to 0 on the flats, so each rise
// after a flat closes a segment at the flat's last point.
std::vector<int> const TWO_HUMPS = {0, 0, 0, 10, 20, 20, 20, 20, 10, 5, 5, 5, 5, 30, 60, 60, 60};

// The speed at point i is the distance between points i - 1 and i + 1. It peaks at 20 at point 3
// and at 15 at point 8, which become the amplitudes. The same output array is passed each time, so
// findSegments has to empty it first.
TEST(AutoLocSegments, CutAtMinimaOfTheSpeed) {
  JArray<JPoint<int>> p = Line(TWO_HUMPS);
  AutoLocLand l;
  JArray<AutoLocSig> out;
  l.findSegments(p, 0, p.getCount(), 1, 0, out);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 6}, {6, 11}}), Spans(out)) << "the rise to 60 is never closed";
  EXPECT_EQ(20.0, out[0].amplitude);
  EXPECT_EQ(15.0, out[1].amplitude);
  l.findSegments(p, 0, p.getCount(), 1, 16, out);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 6}}), Spans(out)) << "below the amplitude limit left out";
  // The 10 is an end, not a count: the rise at point 12, which would close the segment from 6 to
  // 11, lies outside. The segment starts at 4 because the range begins there.
  l.findSegments(p, 4, 10, 1, 0, out);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 6}}), Spans(out));
}

// The gap runs from the end of one segment to the start of the next and must be smaller than the
// limit: 20 - 10 = 10 keeps them apart, 39 - 30 = 9 joins them into 20 to 50. An empty input
// empties the output as well.
TEST(AutoLocSegments, CombinedWhenCloserThanTheGap) {
  AutoLocLand l;
  JArray<AutoLocSig> in, out;
  in.add(Sig(0, 10));
  in.add(Sig(20, 30)); // 10 after the first
  in.add(Sig(39, 50)); // 9 after the second
  l.combineSegments(in, out, 10);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 10}, {20, 50}}), Spans(out));
  l.combineSegments(JArray<AutoLocSig>(), out, 10);
  EXPECT_EQ(0, out.getCount());
}

// Without training signals the threshold is the largest int. The larger and longer signal is added
// first, so the smaller amplitude comes from the second signal and the greater length, 17 + 3 = 20
// points, from the first.
TEST(AutoLocSegments, ThresholdsFromTheTrainingSignals) {
  AutoLocLand l;
  EXPECT_EQ(2147483647.0, l.getTrainSetThresh(3));
  EXPECT_EQ(0, l.getMaxTrainSetPoints());
  std::vector<int> large;
  for (int y : TWO_HUMPS) large.push_back(4 * y);
  large.insert(large.end(), {240, 240, 240});
  for (std::vector<int> const *ys : {static_cast<std::vector<int> const *>(&large), &TWO_HUMPS}) {
    AutoLocTrainSig t;
    t.points = Line(*ys);
    l.train_sigs.add(t);
  }
  EXPECT_EQ(10.0, l.getTrainSetThresh(1)) << "half the smaller signal's largest amplitude, 20";
  EXPECT_EQ(20, l.getMaxTrainSetPoints());
}

// Only a strictly lower fit displaces an overlapping match. The replacement is appended, so the
// kept signals aren't necessarily in order of their start.
TEST(AutoLocSegments, OverlappingMatchesKeepTheBetterFit) {
  struct Case {
    double fit;
    std::vector<std::pair<int, int>> kept;
  } cases[] = {
      {5.0, {{10, 20}, {40, 50}}},   // equal fit: dropped
      {4.0, {{40, 50}, {15, 25}}},   // better: the earlier one removed, the new one at the end
      {6.0, {{10, 20}, {40, 50}}},
  };
  for (auto const &c : cases) {
    AutoLocLand l;
    l.keepMatch(Sig(10, 20, 5.0));
    l.keepMatch(Sig(40, 50, 1.0));
    l.keepMatch(Sig(15, 25, c.fit));
    EXPECT_EQ(c.kept, Spans(l.sigs)) << c.fit;
  }
}

// A tube of the demo project's cal, read from its file: taught one support
// from the 400 kHz differential channel and the tube ends from the jump of
// the 400 kHz absolute channel, auto-locate finds every support and both ends.
TEST(AutoLocateDemoTube, EverySupportAndBothTubeEndsLocated) {
  WithDataSets sets;
  BoxRecorder boxes;
  // Off while the file is read, so the locations checked below come from the explicit call to
  // locate.
  ScopedValue<bool> noAutoLocate(Optn.autoLocate, false);
  DataSet &ds = *Dset[0];
  ASSERT_TRUE(OpenDemoCal(ds));
  ASSERT_TRUE(ds.readFile(1, DataSet::READ_NO_MESSAGE | DataSet::READ_NO_HISTORY));
  ASSERT_TRUE(ds.tube != nullptr);
  double const ppi = 30; // as the demo cal was acquired
  double length = ds.tube->getFullLength();
  // Three supports, each with its mirror image measured from the other end of the tube, make six.
  // The first is at 40 * 30 = point 1200, and the training range reaches 45 points to either side.
  std::vector<double> supports;
  for (double at : {40.0, 120.0, 200.0}) supports.insert(supports.end(), {at * ppi, (length - at) * ppi});

  ds.auto_loc_param = AutoLocParam();
  AutoLocSet &s = ds.auto_loc_param.getSet(ds.auto_loc_set);
  s.loc_chan = 1;
  s.delta = 20;
  s.threshold = 4000;
  AutoLocLand sp(JString(L"SP"));
  sp.channel = 0;
  s.addElement(sp);
  int first = static_cast<int>(supports[0]);
  ASSERT_EQ(1, s.addTrainSig(&ds, JString(L"SP"), first - 45, first + 45));
  ds.auto_loc_param.locate(&ds);

  int supportsLocated = 0;
  for (int i = 0; i < ds.landmarks.getCount(); ++i) {
    Landmark const &l = ds.landmarks[i];
    SCOPED_TRACE(Narrow(l.name));
    if (l.isTubeEnd()) {
      ASSERT_GE(l.loc_index, 0);
      // Either end of the file is accepted for either tube end, within 3 inches or 90 points.
      EXPECT_TRUE(l.loc_index < 3 * ppi || l.loc_index > ds.numPoint() - 3 * ppi) << l.loc_index;
    } else if (l.type == L"SP") {
      ASSERT_GE(l.loc_index, 0);
      double nearest = 1e9;
      for (double p : supports) nearest = std::min(nearest, std::fabs(p - l.loc_index));
      EXPECT_LE(nearest, 3) << l.loc_index;
      ++supportsLocated;
    }
  }
  // Without this count the loop would also pass with no support among the landmarks.
  EXPECT_EQ(6, supportsLocated);
  EXPECT_EQ(0u, boxes.count());
}
