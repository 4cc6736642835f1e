// What the Lissajous view computes from samples: the tester calibration
// measurement and circles, the manual angle, the landmark "SIG" goes to, and
// the call code typed with completion from the defect list.
#include <basislib/lissmeasure.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <cmath>
#include <vector>

namespace {
JArray<JPoint<int>> Points(std::vector<JPoint<int>> const &v) {
  JArray<JPoint<int>> a;
  for (auto const &p : v) a.add(p);
  return a;
}

JArray<JString> Codes(std::vector<wchar_t const *> const &v) {
  JArray<JString> a;
  for (auto c : v) a.add(JString(c));
  return a;
}

// Sets only the location; the landmark search tests need nothing else. A location of -1 stands for
// a landmark not yet located.
Landmark Land(int point) {
  Landmark l;
  l.loc_index = point;
  return l;
}

JArray<Landmark> Lands(std::vector<int> const &points) {
  JArray<Landmark> a;
  for (int p : points) a.add(Land(p));
  return a;
}

double const PI = 3.14159265358979323846;
} // namespace

TEST(TesterCalMeasure, TheWidestPairGivesVppAndPhase) {
  // Samples 1 and 3 are the farthest apart: the differences 60 and 80 give sqrt(3600 + 6400) =
  // 100. The phase takes y as later minus earlier but x as earlier minus later, so atan2(-80, 60)
  // = -53.13 degrees, raised to 306.87 and shown as 307.
  JArray<JPoint<int>> p = Points({{0, 0}, {30, 40}, {10, 0}, {-30, -40}, {5, 5}});
  // Both ends of the range are included, and the last argument is the rotation taken off the
  // phase.
  TesterCalMeasure m(p, 0, 4, 0);
  ASSERT_EQ(TesterCalMeasure::OK, m.status);
  EXPECT_DOUBLE_EQ(100, m.vpp); // samples 1 and 3
  EXPECT_NEAR(atan2(-80.0, 60.0) * 180 / PI + 360, m.phase, 1e-9);
  EXPECT_EQ(60, m.vx);
  EXPECT_EQ(80, m.vy);
  EXPECT_EQ("Vpp=100 Phase=307\xB0 Vx=60 Vy=80.", Narrow(m.message(0, 4)));
}

TEST(TesterCalMeasure, OnEqualDistancesTheFirstPairStays) {
  // 0-1 and 2-3 are both 10 apart; the first pair points right, the second left.
  JArray<JPoint<int>> p = Points({{0, 0}, {10, 0}, {20, 0}, {10, 0}});
  TesterCalMeasure m(p, 0, 1, 0);
  TesterCalMeasure wide(p, 0, 3, 0);
  EXPECT_DOUBLE_EQ(20, wide.vpp);
  EXPECT_DOUBLE_EQ(180, m.phase) << "atan2(0, -10)";
  // Both pairs are 10 apart, but 1-2 would give atan2(0, 10) = 0 degrees, so the phase reveals
  // which pair was kept.
  JArray<JPoint<int>> tie = Points({{0, 0}, {10, 0}, {0, 0}});
  TesterCalMeasure t(tie, 0, 2, 0);
  EXPECT_DOUBLE_EQ(180, t.phase) << "0-1, not 1-2";
}

TEST(TesterCalMeasure, PhaseLessTheRotationRaisedUntilNotNegative) {
  JArray<JPoint<int>> p = Points({{0, 0}, {-10, 0}});
  EXPECT_DOUBLE_EQ(0, TesterCalMeasure(p, 0, 1, 0).phase);
  EXPECT_DOUBLE_EQ(270, TesterCalMeasure(p, 0, 1, 90).phase);
  // One addition of 360 is not enough here: 0 - 730 needs three to reach 350.
  EXPECT_DOUBLE_EQ(350, TesterCalMeasure(p, 0, 1, 730).phase);
  JArray<JPoint<int>> still = Points({{3, 3}, {3, 3}});
  TesterCalMeasure m(still, 0, 1, 45);
  // Without movement the rotation must not be subtracted either, or 45 would turn the phase into
  // 315.
  EXPECT_EQ(0, m.vpp);
  EXPECT_EQ(0, m.phase) << "no signal, no phase";
}

TEST(TesterCalMeasure, RangeOutsideTheSamples) {
  JArray<JPoint<int>> p = Points({{0, 0}, {1, 1}});
  // The last index must be below the count, so 2 is refused for two samples. The constructor only
  // records a status; message is handed the indices again to print them.
  TesterCalMeasure first(p, -1, 1, 0), last(p, 0, 2, 0);
  EXPECT_EQ(TesterCalMeasure::FIRST_OUT_OF_RANGE, first.status);
  EXPECT_EQ("First point=-1 is out of range.", Narrow(first.message(-1, 1)));
  EXPECT_EQ(TesterCalMeasure::LAST_OUT_OF_RANGE, last.status);
  EXPECT_EQ("Last point=2 is out of range.", Narrow(last.message(0, 2)));
  JArray<JPoint<int>> big;
  // Large enough for the message to need a thousands separator.
  big.resize(2000, true);
  EXPECT_EQ("Last point=2,000 is out of range.", Narrow(TesterCalMeasure(big, 0, 2000, 0).message(0, 2000)));
}

TEST(TesterCalMeasure, ThirtyTwoBitDataNeitherOverflowsNorLosesTheWidestPair) {
  // The difference along one axis is 4294967295, too large for a 32-bit int. The squared distance,
  // about 3.7e19, exceeds even 64-bit integers, so it has to be held in floating point.
  JArray<JPoint<int>> p = Points({{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, {0, 0}});
  TesterCalMeasure m(p, 0, 2, 0);
  EXPECT_NEAR(4294967295.0 * sqrt(2.0), m.vpp, 1);
  EXPECT_EQ(4294967295LL, m.vx);
}

TEST(CalCircles, APerfectTurnHasNoPhaseOrXYError) {
  int const n = 36, radius = 1000;
  JArray<JPoint<int>> p;
  for (int i = 0; i < n; ++i)
    p.add(JPoint<int>(static_cast<int>(lround(6553.6 + radius * cos(2 * PI * i / n))),
                      static_cast<int>(lround(radius * sin(2 * PI * i / n)))));
  CalCircleStats s(p, 0, n - 1, false, n, 500);
  EXPECT_NEAR(6553.6, s.mx, 0.5);
  EXPECT_NEAR(0, s.my, 0.5);
  EXPECT_NEAR(10, s.offset, 0.01) << "6553.6 is a tenth of full scale";
  // Mean radius 1000 over the calibration radius 500.
  EXPECT_NEAR(2.0, s.gain, 0.001);
  EXPECT_NEAR(0, s.xy, 0.002);
  EXPECT_NEAR(0, s.phase, 0.1);
  // Finding the text at position 0 checks only the start of the message, leaving the
  // rounding-dependent digits after it open.
  EXPECT_EQ(0, Narrow(s.message()).find("Offset=10.00% Gain=200.00% X/Y=0."));
}

TEST(CalCircles, AnEllipseAndAnUnevenStep) {
  // Four points of an ellipse 2:1 around the origin.
  JArray<JPoint<int>> p = Points({{200, 0}, {0, 100}, {-200, 0}, {0, -100}});
  CalCircleStats s(p, 0, 3, false, 4, 0);
  // A calibration radius of 0 gives a gain of 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(0, s.gain) << "no calibration radius";
  EXPECT_DOUBLE_EQ(100.0 / 150, s.xy); // (200 - 100) / mean radius 150
  EXPECT_NEAR(0, s.phase, 1e-9);
  // A turn at 0, 100, 180 and 280 degrees: every step is 10 degrees off a quarter.
  JArray<JPoint<int>> late = Points({{1000, 0}, {-174, 985}, {-1000, 0}, {174, -985}});
  CalCircleStats t(late, 0, 3, false, 4, 0);
  // The steps are 100, 80, 100 and 80 degrees. Their signed errors would cancel to 0, so the
  // magnitudes are what is averaged.
  EXPECT_NEAR(10, t.phase, 0.1);
}

TEST(CalCircles, TheRangeOfTheLastTurn) {
  // When not live, the turn is laid around the centre: 100 - 10 / 2 = 95 to 104. Near the start it
  // is moved to 0 to 9 and keeps its full length, but near the end it is cut at 999. When live, it
  // is the last n acquired samples, and more than n are needed: 10 acquired for 10 is refused.
  struct Case {
    int n;
    bool live;
    int acq, centre, points;
    bool ok;
    int first, last;
  } cases[] = {
      {10, false, 0, 100, 1000, true, 95, 104},  {10, false, 0, 2, 1000, true, 0, 9},
      {10, false, 0, 998, 1000, true, 993, 999}, {1, false, 0, 100, 1000, false, -7, -7},
      {10, true, 500, 0, 1000, true, 490, 499},  {10, true, 10, 0, 1000, false, 0, 0},
      {0, true, 500, 0, 1000, false, -7, -7},
  };
  for (auto const &c : cases) {
    // The value -7 shows whether the outputs were written. A turn of 0 or 1 samples leaves them
    // alone, while too few live samples set both to 0.
    int first = -7, last = -7;
    EXPECT_EQ(c.ok, CalModePointRange(c.n, c.live, c.acq, c.centre, c.points, first, last)) << c.n << c.live;
    EXPECT_EQ(c.first, first) << c.n << " " << c.live << " " << c.centre;
    EXPECT_EQ(c.last, last) << c.n << " " << c.live << " " << c.centre;
  }
}

TEST(ManualAngle, MeasuresFromThePressToThePointer) {
  // Uses the same signs as the calibration phase: y is 50 - 10 = 40 and x is 10 - 40 = -30, which
  // gives 126.87 degrees. The length 50 times 0.01 gives the 0.50 volts.
  Meas m = ManualAngleMeas(JPoint<int>(10, 10), JPoint<int>(40, 50), 0.01);
  EXPECT_EQ("Vga", Narrow(m.type_name));
  EXPECT_EQ(50, m.amplitude);
  EXPECT_DOUBLE_EQ(0.5, m.volts);
  EXPECT_NEAR(atan2(40.0, -30.0) * 180 / PI, m.angle, 1e-9);
  EXPECT_EQ("0.50 Vga 127\xB0", Narrow(m.text));
  Meas down = ManualAngleMeas(JPoint<int>(0, 0), JPoint<int>(-3, -4), 1.0);
  EXPECT_NEAR(atan2(-4.0, 3.0) * 180 / PI + 360, down.angle, 1e-9) << "negative angles gain 360";
  EXPECT_EQ(5, down.amplitude);
  Meas cut = ManualAngleMeas(JPoint<int>(0, 0), JPoint<int>(1, 1), 1.0);
  EXPECT_EQ(1, cut.amplitude) << "the length is truncated";
}

TEST(NextLandmark, GoesToTheNearestLaterOrEarlierOne) {
  // Unsorted, with one unlocated entry and 700 twice, so the search has to compare locations and
  // cannot rely on list order.
  JArray<Landmark> lands = Lands({300, -1, 100, 700, 500, 700});
  // Without right the search goes to later samples, with right to earlier ones; shift picks the
  // farthest instead of the nearest. The centre itself does not count, so from 700 there is
  // nothing later. Of the two at 700 the first, index 3, wins. From 100 to the right the result is
  // -1, since the unlocated entry must not pass as an earlier sample.
  struct Case {
    int centre;
    bool right, shift;
    int index;
  } cases[] = {
      {400, false, false, 4}, {400, true, false, 0},  {500, false, false, 3}, {100, true, false, -1},
      {700, false, false, -1}, {0, false, false, 2},  {400, false, true, 3},  {400, true, true, 2},
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.index, NextLandmarkIndex(lands, c.centre, c.right, c.shift)) << c.centre << c.right << c.shift;
  EXPECT_EQ(-1, NextLandmarkIndex(JArray<Landmark>(), 0, false, false));
  EXPECT_EQ(-1, NextLandmarkIndex(Lands({-1, -1}), 0, false, true)) << "none located";
}

TEST(CallCode, TypedCharactersFillTheBlanksAndCompleteAUniqueCode) {
  JArray<JString> codes = Codes({L"NDD", L"DNT", L"DSI", L"PIT", L"PITX"});
  // The character is put in upper case into the first blank, and the list is then searched for
  // codes that begin with the text so far. Completion needs exactly one match. The function
  // returns false only where no blank was left to fill.
  struct Case {
    wchar_t const *text;
    wchar_t ch;
    bool typed;
    char const *result;
  } cases[] = {
      {L"___", L'n', true, "NDD"},     // one code begins with N
      {L"___", L'd', true, "D__"},     // two begin with D
      {L"D__", L's', true, "DSI"},
      {L"___", L'x', true, "X__"},     // none: the character stays
      {L"___", L'p', true, "P__"},     // PIT and PITX
      {L"PI_", L't', true, "PIT"},     // PIT and PITX both begin with PIT
      {L"NDD", L'a', false, "NDD"},    // no blank left
      {L"", L'a', false, ""},
  };
  for (auto const &c : cases) {
    // A fresh copy for each case, because the function edits the text in place.
    JString text(c.text);
    EXPECT_EQ(c.typed, TypeCallChar(text, c.ch, codes)) << Narrow(c.text) << " " << static_cast<char>(c.ch);
    EXPECT_EQ(c.result, Narrow(text)) << Narrow(c.text) << " " << static_cast<char>(c.ch);
  }
  JArray<JString> lower = Codes({L"abc"});
  JString text(L"___");
  // The typed letter becomes A, which does not match the lower-case abc, so nothing is completed.
  TypeCallChar(text, L'a', lower);
  EXPECT_EQ("A__", Narrow(text)) << "codes compare with case";
}

TEST(CallCode, BackspaceBlanksTheLastTypedCharacter) {
  // The last character that is not a blank is replaced, not removed, so the length stays the same:
  // in A_B the B goes although a blank stands before it.
  struct Case {
    wchar_t const *text;
    char const *result;
  } cases[] = {{L"DS_", "D__"}, {L"NDD", "ND_"}, {L"___", "___"}, {L"", ""}, {L"A_B", "A__"}};
  for (auto const &c : cases) {
    JString t(c.text);
    BackspaceCallText(t);
    EXPECT_EQ(c.result, Narrow(t)) << Narrow(c.text);
  }
}

TEST(DefectButtons, StepThroughTheListWrapping) {
  JArray<JString> codes = Codes({L"NDD", L"DNT", L"PIT"});
  EXPECT_EQ("DNT", Narrow(StepDefectCode(JString(L"NDD"), codes, 1)));
  EXPECT_EQ("NDD", Narrow(StepDefectCode(JString(L"PIT"), codes, 1)));
  EXPECT_EQ("PIT", Narrow(StepDefectCode(JString(L"NDD"), codes, -1)));
  // A code that is not found leads to the first entry whatever the direction; stepping back from
  // it does not wrap to the end.
  EXPECT_EQ("NDD", Narrow(StepDefectCode(JString(L"OLD"), codes, -1))) << "a code no longer listed";
  EXPECT_EQ("NDD", Narrow(StepDefectCode(JString(), codes, 1)));
  // An empty list has no first entry to fall back on, so the result is empty and the current code
  // is not kept.
  EXPECT_EQ("", Narrow(StepDefectCode(JString(L"NDD"), JArray<JString>(), 1)));
}
