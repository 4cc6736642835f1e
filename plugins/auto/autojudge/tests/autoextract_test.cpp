// Signal extraction: search regions (All, Landmarks, Free Span, the U-bend
// cut), the threshold types with Min Sep, Segments at the speed's minima,
// EigenSegs with gap closing, WearSegs, and the filter of short candidates.
#include "autofixture.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <cmath>

using namespace autofixture;

namespace {

// Four landmarks over 1000 points: TSH 100, 01H 400, AVB 700, TSC 900.
Synthetic Tube1000() {
  // TSH and TSC lie inside the data, not at its ends, so a test can also place a step before From
  // or after To.
  Synthetic s(1000);
  s.landmark(L"TSH", 100, 0);
  s.landmark(L"01H", 400, 10);
  s.landmark(L"AVB", 700, 20);
  s.landmark(L"TSC", 900, 30);
  return s;
}

// The three half widths differ so that an expected range shows which one was applied: TSH gives
// 100 - 30 to 100 + 30 = 70..130, 01H 380..420, AVB 690..710 and TSC 870..930.
AutoCategory Zoned(wchar_t const *region, int ubend) {
  AutoCategory c = Category(L"TSH", L"TSC", EXTRACT_VERTICAL, 20);
  c.region = region;
  c.ubend = ubend;
  c.ts = 30;
  c.sp = 20;
  c.avb = 10;
  return c;
}

} // namespace

TEST(AutoRegions, TubeRegionsAgainstFromAndTo) {
  struct Case {
    char const *what;
    wchar_t const *region;
    int leg;
    int ubend;         // 1: the U-bend stays
    float ubendLength; // 0: no tube
    // Neighbouring ranges share their edge point: 130 ends the TSH zone and also starts the first
    // free span.
    std::vector<AutoSignal> expected;
  } const cases[] = {
      {"All", L"All", 0, 1, 0, {{100, 900}}},
      {"Landmarks keep their whole zones", L"Landmarks", 0, 1, 0, {{70, 130}, {380, 420}, {690, 710}, {870, 930}}},
      {"Free Span between the zones, clipped", L"Free Span", 0, 1, 0, {{130, 380}, {420, 690}, {710, 870}}},
      {"Free Span of an inlet data set listed in tube order", L"Free Span", 1, 1, 0,
       {{130, 380}, {420, 690}, {710, 870}}},
      {"All without the U-bend", L"All", 0, 0, 5, {{100, 550}, {700, 900}}},
      {"Free Span without the U-bend", L"Free Span", 0, 0, 5, {{130, 380}, {420, 550}, {710, 870}}},
      {"a straight tube loses nothing", L"All", 0, 0, 0, {{100, 900}}},
  };
  for (Case const &c : cases) {
    Synthetic s = Tube1000();
    s.ds->header.leg = c.leg;
    // The second condition gives the straight-tube case a tube whose U-bend length is 0. With
    // length 5 the cut is 550..700: 15 is midway between 01H (10, point 400) and AVB (20, point
    // 700), and 15 + 5 = 20 falls on AVB.
    if (c.ubendLength > 0 || c.ubend == 0) s.setTube(15, c.ubendLength);
    AutoCategory cat = Zoned(c.region, c.ubend);
    EXPECT_EQ(c.expected, List(cat.findRegions(s.ds.get()))) << c.what;
  }
}

// The leg alone must not decide the direction, since an inlet pass can be listed either way.
// Pairing these neighbours as listed would give spans with first above last, so the expected spans
// are the same ascending ones as for tube order.
TEST(AutoRegions, FreeSpansFollowThePointsOfALandmarkListInReverse) {
  Synthetic s(1000);
  s.ds->header.leg = 1; // an inlet pass whose list runs from the far end
  s.landmark(L"TSC", 900, 30);
  s.landmark(L"AVB", 700, 20);
  s.landmark(L"01H", 400, 10);
  s.landmark(L"TSH", 100, 0);
  AutoCategory cat = Zoned(L"Free Span", 1);
  EXPECT_EQ((std::vector<AutoSignal>{{130, 380}, {420, 690}, {710, 870}}), List(cat.findRegions(s.ds.get())));
}

// A misspelt region must not fall back to searching the whole tube: it yields an empty list and
// exactly one message box.
TEST(AutoRegions, UnknownSearchTypeIsAnErrorWithNoRegions) {
  BoxRecorder boxes;
  Synthetic s = Tube1000();
  AutoCategory cat = Zoned(L"Everywhere", 1);
  EXPECT_TRUE(List(cat.findRegions(s.ds.get())).empty());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Unknown search type 'Everywhere'", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1006"));
}

TEST(AutoRegions, HalfWidthsByLandmarkName) {
  AutoCategory c;
  // Five different values make each returned width name the field it came from. 01H and TEH belong
  // to none of the special groups and take sp.
  c.ts = 1, c.sp = 2, c.avb = 3, c.bw = 4, c.vs = 5;
  struct Case {
    wchar_t const *name;
    int width;
  } const cases[] = {{L"TSH", 1}, {L"TSC", 1}, {L"AVB", 3}, {L"FB", 3}, {L"RB", 3},
                     {L"BW", 4},  {L"VS", 5},  {L"01H", 2}, {L"TEH", 2}};
  for (Case const &k : cases) EXPECT_EQ(k.width, c.halfWidth(JString(k.name))) << Narrow(k.name);
}

TEST(AutoExtraction, ThresholdRunsMergeBelowMinSep) {
  struct Case {
    char const *what;
    int type;
    int minSep;
    // A step at 300 gives the run 297..302, because the value at point i compares the points 3
    // before and 3 after it, and only these six pairs straddle the step.
    std::vector<int> steps; // points where y steps by 100, alternately up and down
    wchar_t const *region;
    // The comparison includes keep, so it is spelled out here, but it ignores vchange.
    std::vector<AutoSignal> expected;
  } const cases[] = {
      {"one step", EXTRACT_VERTICAL, 10, {300}, L"All", {{297, 302, true}}},
      {"two runs 3 apart merge", EXTRACT_VERTICAL, 10, {300, 308}, L"All", {{297, 310, true}}},
      {"two runs apart", EXTRACT_VERTICAL, 2, {300, 308}, L"All", {{297, 302, true}, {305, 310, true}}},
      {"horizontal sees no vertical step", EXTRACT_HORIZONTAL, 10, {300}, L"All", {}},
      {"vector sees it", EXTRACT_VECTOR, 10, {300}, L"All", {{297, 302, true}}},
      {"outside From..To", EXTRACT_VERTICAL, 10, {950}, L"All", {}},
      {"inside a landmark zone", EXTRACT_VERTICAL, 10, {402}, L"Landmarks", {{399, 404, true}}},
      {"Landmarks scan the whole data", EXTRACT_VERTICAL, 10, {75}, L"Landmarks", {{72, 77, true}}},
      {"not inside a free span", EXTRACT_VERTICAL, 10, {402}, L"Free Span", {}},
  };
  for (Case const &c : cases) {
    Synthetic s = Tube1000();
    int sign = 1;
    // A second step at 308 gives the run 305..310. It starts 305 - 302 = 3 points after the first
    // run ends, which merges under a Min Sep of 10 but not under 2.
    for (int at : c.steps) {
      s.step(at, 100 * sign);
      sign = -sign;
    }
    AutoCategory cat = Zoned(c.region, 1);
    cat.type = c.type;
    cat.min_sep = c.minSep;
    cat.findSignals(s.ds.get(), nullptr);
    EXPECT_EQ(c.expected, Signals(cat)) << c.what;
  }
}

TEST(AutoExtraction, ARunCloseToTheLastCandidateExtendsItEvenOutsideTheRegions) {
  Synthetic s = Tube1000();
  s.step(406, 100);  // a run 403..408 inside the 01H zone (380..420)
  s.step(422, -100); // a run 419..424 that leaves the zone
  AutoCategory cat = Zoned(L"Landmarks", 1);
  // The runs are 419 - 408 = 11 points apart, within 20, so the second joins the first before its
  // own place is checked. Checked against the regions first, it would be dropped, as 424 lies
  // beyond 420.
  cat.min_sep = 20;
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_EQ((std::vector<AutoSignal>{{403, 424, true}}), Signals(cat));
}

TEST(AutoExtraction, CandidatesOfOneOrTwoPointsNeverReachTheList) {
  Synthetic s = Tube1000();
  s.points()[300].y = 100; // a spike: runs of one point at 297 and 303
  AutoCategory cat = Zoned(L"All", 1);
  cat.min_sep = 0;
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_TRUE(Signals(cat).empty());
  cat.min_sep = 10; // merged into one of seven points
  // Length is filtered after merging; the other order would lose both single points before they
  // could join. The second call also shows that findSignals replaces the working list.
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_EQ((std::vector<AutoSignal>{{297, 303, true}}), Signals(cat));
}

TEST(AutoExtraction, FromOrToThatCannotBePlacedGiveNoSignals) {
  BoxRecorder boxes;
  Synthetic s = Tube1000();
  // With a valid To this step would give the signal 297..302, so the empty list comes from the
  // unknown landmark alone.
  s.step(300, 100);
  AutoCategory cat = Zoned(L"All", 1);
  cat.to.landmark = L"XYZ";
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_TRUE(Signals(cat).empty());
  EXPECT_EQ(0u, boxes.count()) << "the box is only for the rule dialog";
}

TEST(AutoExtraction, SegmentsEndAtTheSpeedsMinima) {
  // y rises by these steps; the speed over +-1 point has minima at 5 and 11.
  int const inc[] = {0, 1, 3, 1, 0, 0, 2, 4, 2, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0};
  struct Case {
    int prevNext;
    // y rises by 5 over 1..5 and by 8 over 5..11, against a threshold of 6. With prev_next set,
    // the weaker segment stays in the list with keep false; without it, the segment is dropped. y
    // rises by another 10 after point 11, but the speed then stays at zero to the end and no
    // segment is expected there.
    std::vector<AutoSignal> expected;
  } const cases[] = {{1, {{1, 5, false}, {5, 11, true}}}, {0, {{5, 11, true}}}};
  for (Case const &c : cases) {
    Synthetic s(20);
    s.landmark(L"TSH", 0, 0);
    s.landmark(L"TSC", 19, 10);
    int y = 0;
    for (int i = 0; i < 19; ++i) {
      s.points()[i].y = y;
      y += inc[i];
    }
    // The 19 increments lead to 20 points, so the last one is set after the loop.
    s.points()[19].y = y;
    AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_SEGMENTS, 6); // rises of 5 and 8
    cat.delta = 1;
    cat.thresh2 = 100;
    cat.prev_next = c.prevNext;
    cat.findSignals(s.ds.get(), nullptr);
    EXPECT_EQ(c.expected, Signals(cat)) << "prev/next " << c.prevNext;
  }
}

TEST(AutoExtraction, EigenSegsBetweenExtremaOfTheRotatedVertical) {
  Synthetic s(12);
  s.landmark(L"TSH", 0, 0);
  s.landmark(L"TSC", 11, 10);
  // The extrema are at 2, 4, 6 and 9. The rise before point 2 and the fall after point 9 have an
  // extremum at one end only and give no signal.
  s.setY({0, 5, 10, 5, 0, 0, 0, 3, 6, 9, 6, 3});
  AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_EIGENSEGS, 8);
  cat.min_sep = 0;
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_EQ((std::vector<AutoSignal>{{2, 4, true}, {4, 6, false}, {6, 9, true}}), Signals(cat));
  ASSERT_EQ(3, cat.signals.getCount());
  // vchange takes no part in operator==, so it is checked separately: 0 - 10 = -10 for points 2 to
  // 4, and 9 - 0 = 9 for points 6 to 9. The sign tells a fall from a rise.
  EXPECT_DOUBLE_EQ(-10, cat.signals[0].vchange);
  EXPECT_DOUBLE_EQ(9, cat.signals[2].vchange);
  // Turned by 90 degrees the vertical is the old x, which never moves.
  s.ds->chans[0].rotation = 90;
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_TRUE(Signals(cat).empty());
}

TEST(AutoExtraction, EigenSegsCloseAGapOfOnePoint) {
  Synthetic s(9);
  s.landmark(L"TSH", 0, 0);
  s.landmark(L"TSC", 8, 10);
  // Extrema at 1, 3, 4 and 7: the two-point piece 3..4 leaves a gap of one point.
  s.setY({5, 0, 5, 10, 9, 14, 19, 24, 19});
  AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_EIGENSEGS, 8);
  cat.min_sep = 0;
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_EQ((std::vector<AutoSignal>{{1, 3, true}, {4, 7, true}}), Signals(cat));
  cat.min_sep = 1; // both steps turn back on their chords: the later one takes the gap
  // From point 3 to 4 y falls by 1, while the chords 1..3 and 4..7 rise by 10 and 15. Both angles
  // are 180 degrees, so this covers the tie.
  cat.findSignals(s.ds.get(), nullptr);
  EXPECT_EQ((std::vector<AutoSignal>{{1, 3, true}, {3, 7, true}}), Signals(cat));
}

// The arguments are two direction vectors. The result is the unsigned angle between them in
// degrees, whatever their lengths.
TEST(AutoExtraction, ChordAngles) {
  EXPECT_DOUBLE_EQ(0, AutoCategory::chordAngle(1, 0, 2, 0));
  EXPECT_DOUBLE_EQ(180, AutoCategory::chordAngle(0, 10, 0, -1));
  EXPECT_NEAR(90, AutoCategory::chordAngle(1, 0, 0, 3), 1e-9);
  // Repeated samples give a chord without length, and dividing by that length would have no valid
  // result.
  EXPECT_DOUBLE_EQ(0, AutoCategory::chordAngle(0, 0, 1, 1)) << "no length: 0";
}

TEST(AutoExtraction, WearSegsAreQuietRunsClosedByMotion) {
  Synthetic s(40);
  s.landmark(L"TSH", 0, 0);
  s.landmark(L"TSC", 39, 10);
  for (int i = 0; i < 40; ++i) s.points()[i].x = i < 10 || i > 25 ? 10 * i : 100 + (i % 2); // quiet 10..25
  AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_WEARSEGS, 5);
  cat.delta = 1;
  cat.findSignals(s.ds.get(), nullptr);
  // Here a low value makes the signal. Inside the stretch x[i+1] - x[i-1] is 0, but at point 10 it
  // is 101 - 90 = 11 and at point 25 it is 260 - 100 = 160, both above 5, so the run loses one
  // point at each end.
  EXPECT_EQ((std::vector<AutoSignal>{{11, 24, true}}), Signals(cat));
}

TEST(AutoExtraction, ExtractionValues) {
  JArray<JPoint<int>> p;
  p.add(JPoint<int>(0, 0));
  // The middle point takes no part: with delta 1 the value at point 1 uses the difference of
  // points 0 and 2, which is (3, 4).
  p.add(JPoint<int>(1, 1));
  p.add(JPoint<int>(3, 4));
  double s = std::sin(30 * 3.14159265358979323846 / 180), c = std::cos(30 * 3.14159265358979323846 / 180);
  EXPECT_NEAR(std::fabs(3 * s + 4 * c), AutoCategory::extractionValue(EXTRACT_VERTICAL, p, 1, 1, s, c), 1e-9);
  EXPECT_NEAR(std::fabs(3 * c - 4 * s), AutoCategory::extractionValue(EXTRACT_HORIZONTAL, p, 1, 1, s, c), 1e-9);
  // The length of (3, 4) is 5 at any rotation, so the sine and cosine do not matter here.
  EXPECT_DOUBLE_EQ(5, AutoCategory::extractionValue(EXTRACT_VECTOR, p, 1, 1, s, c));
}

TEST(AutoExtraction, ExtractionChannelOutsideTheDataSetFindsNothing) {
  Synthetic s = Tube1000();
  s.step(300, 100);
  AutoCategory cat = Zoned(L"All", 1);
  // Both sides of the valid range are tried, as the data set's one channel has index 0. The step
  // at 300 would be found there.
  for (int chan : {-1, 1}) {
    cat.chan = chan;
    cat.findSignals(s.ds.get(), nullptr);
    EXPECT_TRUE(Signals(cat).empty()) << chan;
  }
}
