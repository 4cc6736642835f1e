// Measurements: the eleven types on crafted signals, the receiving channels,
// windows that are refused, texts, and the stored forms of Meas and FuzzyBall.
#include "basisbytes.h"
#include "basistest.h"
#include <basislib/meastype.h>
#include <gtest/gtest.h>
#include <testsupport/recordio.h>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace basisbytes;

namespace {
typedef std::vector<JPoint<int>> Signal;

// A COLORREF keeps red in its low byte and green in the next: 65280 is 255 * 256, and 65535 is
// both together, yellow.
COLORREF const RED = 255, GREEN = 65280, YELLOW = 65535;

// A data set of RAW channels holding the given signals (all of one length).
std::unique_ptr<DataSet> SetOf(std::vector<Signal> const &signals) {
  LoadTreeTypes();
  std::unique_ptr<DataSet> ds(new DataSet(0));
  ds->chans.clear();
  int n = static_cast<int>(signals[0].size());
  ds->header.num_sample = n;
  for (size_t c = 0; c < signals.size(); ++c) {
    Channel &ch = ds->chans.add(Channel(L"RAW"));
    ch.number = ch.type_number = static_cast<int>(c);
    ch.volts_per_unit = 0.1;
    ch.setNumPoint(n);
    for (int i = 0; i < n; ++i) ch.points[i] = signals[c][static_cast<size_t>(i)];
  }
  return ds;
}

std::vector<int> BallPoints(Meas const &m) {
  std::vector<int> p;
  for (int i = 0; i < m.numBall(); ++i) p.push_back(m[i].point);
  return p;
}

// Start and end are both part of the window, so the last usable end is n - 1. The margin default
// of 2 shows its effect in the Vsl test.
void Measure(DataSet &ds, wchar_t const *type, int start, int end, int flags = 0, int chan = 0, int margin = 2) {
  ds.makeMeas(type, chan, margin, start, end, flags, false);
}
} // namespace

// The order is compared as well as the names, so a type that is added or moved has to be entered
// here too.
TEST(MeasTypeRegistry, ElevenTypesInTheirOrder) {
  std::vector<std::wstring> names;
  for (int i = 0; i < DataSet::meas_type.getCount(); ++i) names.push_back(static_cast<wchar_t *>(DataSet::meas_type[i]->name));
  EXPECT_EQ((std::vector<std::wstring>{L"Vpp", L"Vmr", L"Vhm", L"Vvm", L"Vyx", L"Vma", L"Vsl", L"Vst", L"Vup", L"Vut",
                                       L"Vvs"}),
            names);
}

TEST(Vpp, CoincidentPointsGiveBallsAtPointZeroAndNothingMeasured) {
  // Six equal points: no pair is apart, so the result stays at point 0 twice, although 0 lies
  // outside the window 1..4.
  auto ds = SetOf({Signal(6, {5, 5}), {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}});
  Measure(*ds, L"Vpp", 1, 4);
  for (int c = 0; c < 2; ++c) {
    Meas const &m = ds->chans[c].meas;
    EXPECT_EQ(JString(L"Vpp"), m.type_name);
    EXPECT_EQ((std::vector<int>{0, 0}), BallPoints(m));
    EXPECT_EQ(FuzzyBall(0, RED, 4), m[0]);
  }
  EXPECT_EQ(0, ds->chans[0].meas.amplitude);
  EXPECT_EQ(0, ds->chans[0].meas.volts);
  // The other channel receives the pair (0, 0) too: no extent.
  EXPECT_EQ(0, ds->chans[1].meas.amplitude);
}

TEST(Vpp, LargestPairAndThe180DegreesOfTheReversedPair) {
  // The widest pair is 10 and -20 at points 1 and 3, 30 units apart. Angles go from the first ball
  // to the second with x counted leftwards: falling from 10 to -20 is 0 degrees, and channel 1's
  // rise in y is 90.
  Signal s = {{0, 0}, {10, 0}, {3, 0}, {-20, 0}, {0, 0}};
  auto ds = SetOf({s, {{0, 0}, {0, 0}, {0, 0}, {0, 40}, {0, 0}}});
  Measure(*ds, L"Vpp", 0, 4);
  Meas const &m = ds->chans[0].meas;
  EXPECT_EQ((std::vector<int>{1, 3}), BallPoints(m));
  EXPECT_EQ(30, m.amplitude);
  EXPECT_DOUBLE_EQ(3.0, m.volts);
  EXPECT_NEAR(0, m.angle, 1e-9);
  // Every channel at the same points, with its own values.
  EXPECT_EQ((std::vector<int>{1, 3}), BallPoints(ds->chans[1].meas));
  EXPECT_EQ(40, ds->chans[1].meas.amplitude);
  EXPECT_NEAR(90, ds->chans[1].meas.angle, 1e-9);

  Measure(*ds, L"Vpp", 0, 4, MEAS_REVERSE);
  EXPECT_EQ((std::vector<int>{3, 1}), BallPoints(ds->chans[0].meas));
  EXPECT_NEAR(180, ds->chans[0].meas.angle, 1e-9);
}

TEST(Vpp, SquaredDistancesOf32BitDataDoNotOverflow) {
  // The extreme pair is 2^32 apart on both axes: its squared distance needs 65 bits.
  auto ds = SetOf({{{0, 0}, {INT32_MIN + 1, INT32_MIN + 1}, {1000, 1000}, {INT32_MAX, INT32_MAX}}});
  Measure(*ds, L"Vpp", 0, 3);
  EXPECT_EQ((std::vector<int>{1, 3}), BallPoints(ds->chans[0].meas));
  // Steps of three from the far corners: 0..3 spans 2^31 on both axes (2^63
  // squared, beyond a signed 64-bit sum), 4..7 one unit less on each.
  Signal s = {{INT32_MIN, INT32_MIN}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {INT32_MAX, INT32_MAX}};
  auto steep = SetOf({s});
  Measure(*steep, L"Vmr", 0, 7);
  Meas const &m = steep->chans[0].meas;
  ASSERT_EQ(4, m.numBall());
  // If 2^63 wrapped to a negative number, step 0..3 would lose to 4..7 and the balls would stand
  // at 4 and 7.
  EXPECT_EQ(0, m[2].point);
  EXPECT_EQ(3, m[3].point);
}

TEST(Vpp, OnlyTheMeasuredChannelWithFlag2) {
  auto ds = SetOf({{{0, 0}, {5, 0}}, {{0, 0}, {0, 9}}});
  // A type put there beforehand: it is still in place afterwards only if channel 0 was left alone.
  ds->chans[0].meas = Meas(L"Vhm");
  Measure(*ds, L"Vpp", 0, 1, MEAS_ONE_CHAN, 1);
  EXPECT_EQ(JString(L"Vhm"), ds->chans[0].meas.type_name);
  EXPECT_EQ(9, ds->chans[1].meas.amplitude);
}

// Four points allow 0 to 3 for both ends. A refused window leaves the earlier measurement as it
// was instead of clearing it, which the type "old" makes visible; it is set again for each type.
TEST(MeasWindows, AWindowReachingPastTheDataMeasuresNothing) {
  auto ds = SetOf({{{0, 0}, {5, 0}, {9, 9}, {1, 1}}});
  for (wchar_t const *type : {L"Vpp", L"Vmr", L"Vhm", L"Vvm", L"Vyx", L"Vma", L"Vsl", L"Vst", L"Vup", L"Vut", L"Vvs"}) {
    ds->chans[0].meas = Meas(L"old");
    Measure(*ds, type, 0, 4);
    EXPECT_EQ(JString(L"old"), ds->chans[0].meas.type_name) << Narrow(type) << ": end = N";
    Measure(*ds, type, -1, 2);
    EXPECT_EQ(JString(L"old"), ds->chans[0].meas.type_name) << Narrow(type) << ": start < 0";
  }
  Measure(*ds, L"Nope", 0, 2);
  EXPECT_EQ(JString(L"old"), ds->chans[0].meas.type_name) << "an unknown type measures nothing";
}

TEST(Vsl, MarginsAndSlope) {
  Signal s;
  for (int i = 0; i < 10; ++i) s.push_back({0, 3 * i});
  auto ds = SetOf({s});
  // With ten points and a margin of 2, both ends have to lie in 2..7, so 1 and 8 are refused. The
  // ends may come in either order, and a single point is measured too, with slope 0.
  struct Case {
    int start, end;
    bool measured;
  } cases[] = {{0, 5, false}, {1, 5, false}, {2, 8, false}, {2, 7, true}, {7, 2, true}, {4, 4, true}};
  for (auto const &k : cases) {
    ds->chans[0].meas = Meas(L"old");
    Measure(*ds, L"Vsl", k.start, k.end);
    EXPECT_EQ(k.measured, ds->chans[0].meas.type_name == L"Vsl") << k.start << ".." << k.end;
  }
  Measure(*ds, L"Vsl", 2, 7);
  EXPECT_NEAR(0.3, ds->chans[0].meas.volts, 1e-12) << "3 units a sample times 0.1 V";
  EXPECT_EQ((std::vector<int>{2, 7}), BallPoints(ds->chans[0].meas));
  Measure(*ds, L"Vsl", 4, 4);
  EXPECT_EQ(0, ds->chans[0].meas.volts);
}

TEST(Vup, PrefersASmallRisingPairToALargerOne) {
  // The widest pair is 1 and 2, 105 units, but y falls there, as it does from 0 to 2. Only the 5
  // units from 0 to 1 rise.
  auto ds = SetOf({{{0, 0}, {0, 5}, {0, -100}}});
  Measure(*ds, L"Vpp", 0, 2);
  EXPECT_EQ((std::vector<int>{1, 2}), BallPoints(ds->chans[0].meas));
  Measure(*ds, L"Vup", 0, 2);
  EXPECT_EQ((std::vector<int>{0, 1}), BallPoints(ds->chans[0].meas));
  EXPECT_EQ(5, ds->chans[0].meas.amplitude);
  EXPECT_NEAR(90, ds->chans[0].meas.angle, 1e-9);
}

TEST(Vup, WithoutARisingPairTakesThePeakToPeakPair) {
  // Angles 180, 270 and 315 degrees: none strictly between 0 and 180.
  auto ds = SetOf({{{0, 0}, {10, 0}, {0, -10}}});
  Measure(*ds, L"Vup", 0, 2);
  EXPECT_EQ((std::vector<int>{1, 2}), BallPoints(ds->chans[0].meas));
  EXPECT_EQ(JString(L"Vup"), ds->chans[0].meas.type_name);
}

// Vup passes over the pairs that cannot win by bounds on blocks of the
// window: its pair is that of the definition (every pair in turn, those
// rising strictly between 0 and 180 degrees, the first of the most volts;
// without one the peak-to-peak pair) for signals that rise, fall, lie flat,
// stand 180 degrees apart or reach the ends of the 32-bit range, at any
// rotation, and for volts per unit of no use.
TEST(Vup, PrunedSearchGivesThePairOfEveryPairInTurn) {
  // The seed runs through a fixed recurrence, in unsigned arithmetic that wraps by definition, so
  // a signal is the same in each run. x and y take different bits of it. A step lies in
  // -step..step, and drift is then taken off y: with step 30 and drift 4, y changes by -34 to 26.
  auto walk = [](unsigned seed, int n, int step, int drift) {
    Signal s;
    int x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      x += static_cast<int>((seed >> 8) % static_cast<unsigned>(2 * step + 1)) - step;
      y += static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * step + 1)) - step - drift;
      s.emplace_back(x, y);
    }
    return s;
  };
  Signal loop, opposite, extremes;
  for (int i = 0; i < 600; ++i)
    loop.emplace_back(static_cast<int>(3000 * cos(i / 40.0)) + i % 7, static_cast<int>(2000 * sin(i / 55.0)));
  // x jumps between -1000 and 1000 while y is 0 or 1, so many pairs lie exactly at 0 or 180
  // degrees or just beside them, where the strict limits decide.
  for (int i = 0; i < 300; ++i) opposite.emplace_back(i % 2 ? 1000 : -1000, i % 5 == 0 ? 1 : 0);
  // Pairing each value with each gives 25 points, with differences up to 2^32 - 1 on an axis.
  int const edges[] = {INT_MAX, INT_MIN, 0, -1, 1 << 30};
  for (int a : edges)
    for (int b : edges) extremes.emplace_back(a, b);
  struct Case {
    char const *what;
    Signal signal;
  } const cases[] = {{"a drifting walk", walk(3, 700, 40, 0)},
                     {"a walk that falls", walk(5, 500, 30, 4)},
                     {"a loop", loop},
                     {"flat", Signal(50, JPoint<int>(7, -7))},
                     {"180 degrees apart on a line", opposite},
                     {"extreme 32-bit values", extremes}};
  for (Case const &c : cases)
    for (int rotation : {0, 90, 200, 359, -30})
      for (double vpu : {0.1, 0.0}) {
        auto ds = SetOf({c.signal});
        Channel &chan = ds->chans[0];
        chan.rotation = rotation;
        chan.volts_per_unit = vpu;
        int n = static_cast<int>(c.signal.size());
        // The definition.
        int first = 0, second = 0;
        double most = 0;
        bool found = false;
        for (int a = 0; a < n; ++a)
          for (int b = a + 1; b < n; ++b) {
            double volts = 0, angle = 0;
            chan.getVolts(a, b, &volts, &angle);
            // Only more volts replace the pair found so far, so among equals the earliest a wins,
            // then the earliest b. The pruned search has to settle ties in the same way.
            if (angle > 0 && angle < 180 && volts > most) most = volts, first = a, second = b, found = true;
          }
        if (!found) {
          // The Vpp points are copied out before Vup is measured, because both results are kept in
          // the same chan.meas.
          Measure(*ds, L"Vpp", 0, n - 1);
          first = chan.meas[0].point, second = chan.meas[1].point;
          // Vpp answers with point 0 twice if no two points are apart, while Vup is expected to
          // give the ends of the window: 0 and 49 for the flat signal of 50 points.
          if (first == 0 && second == 0) first = 0, second = n - 1; // no pair apart: the window's ends
        }
        Measure(*ds, L"Vup", 0, n - 1);
        EXPECT_EQ((std::vector<int>{first, second}), BallPoints(chan.meas))
            << c.what << ", rotation " << rotation << ", volts per unit " << vpu;
      }
}

TEST(Vmr, SteepestThreePointStepBetweenThePeaks) {
  Signal s = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 14}, {0, 24}, {0, 25}, {0, 26}, {0, 27}};
  auto ds = SetOf({s, Signal(10, {1, 1})});
  Measure(*ds, L"Vmr", 0, 9);
  // Balls 0 and 1 mark the peak-to-peak pair in red, balls 2 and 3 the steepest step in green. The
  // amplitude belongs to the pair, 27 - 0, and not to the step's 21.
  Meas const &m = ds->chans[0].meas;
  EXPECT_EQ(JString(L"Vmr"), m.type_name);
  ASSERT_EQ(4, m.numBall());
  EXPECT_EQ(FuzzyBall(0, RED, 4), m[0]);
  EXPECT_EQ(FuzzyBall(9, RED, 4), m[1]);
  // Steps of three: 3..6 = 21 and 4..7 = 21 tie; the first wins.
  EXPECT_EQ(FuzzyBall(3, GREEN, 3), m[2]);
  EXPECT_EQ(FuzzyBall(6, GREEN, 3), m[3]);
  EXPECT_EQ(27, m.amplitude) << "the amplitude of the Vpp measurement";
  EXPECT_NEAR(90, m.angle, 1e-9);
  EXPECT_EQ(JString(L"Vmr"), ds->chans[1].meas.type_name);
}

TEST(Vmr, APairCloserThanThreePointsKeepsItsAngle) {
  // Pairs 0..1, 1..2 and 1..3 are all 8 units apart and the first wins. One sample is too short
  // for a step of three, so the second two balls repeat the pair, and the angle is that of the
  // pair.
  auto ds = SetOf({{{0, 0}, {-8, 0}, {0, 0}, {0, 0}}});
  Measure(*ds, L"Vmr", 0, 3);
  Meas const &m = ds->chans[0].meas;
  ASSERT_EQ(4, m.numBall());
  EXPECT_EQ(m[0].point, m[2].point);
  EXPECT_EQ(m[1].point, m[3].point);
  EXPECT_NEAR(0, m.angle, 1e-9); // from (0, 0) to (-8, 0)
}

TEST(Vut, BuiltOnVupWithoutReversing) {
  // The drop to -500 is the widest pair but falls, so Vup takes 0..6, 40 units. The steps of three
  // inside it rise by 20, 34, 34 and 20; the first 34 gives points 1 and 4.
  Signal s = {{0, 0}, {0, 2}, {0, 4}, {0, 20}, {0, 36}, {0, 38}, {0, 40}, {0, -500}};
  auto ds = SetOf({s});
  Measure(*ds, L"Vut", 0, 7, MEAS_REVERSE);
  Meas const &m = ds->chans[0].meas;
  EXPECT_EQ(JString(L"Vut"), m.type_name);
  EXPECT_EQ((std::vector<int>{0, 6, 1, 4}), BallPoints(m));
  EXPECT_NEAR(90, m.angle, 1e-9) << "rising: the reverse flag does not apply";
  EXPECT_EQ(40, m.amplitude);
}

TEST(Vma, TheStepWhoseAngleIsNearest40Degrees) {
  // Rising at 90 degrees, then a stretch at 45 degrees (from 4 on, steps of (-1, 1)).
  Signal s = {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {-1, 41}, {-2, 42}, {-3, 43}, {-4, 44}, {-5, 45}};
  auto ds = SetOf({s});
  Measure(*ds, L"Vma", 0, 9);
  Meas const &m = ds->chans[0].meas;
  EXPECT_EQ(JString(L"Vma"), m.type_name);
  ASSERT_EQ(4, m.numBall());
  EXPECT_EQ(FuzzyBall(0, RED, 4), m[0]);
  EXPECT_EQ(FuzzyBall(9, RED, 4), m[1]);
  EXPECT_EQ(m[3].point, m[2].point + 3);
  EXPECT_GE(m[2].point, 4);
  EXPECT_NEAR(45, m.angle, 1e-9);
}

TEST(VhmVvm, ExtentOfOneCoordinate) {
  auto ds = SetOf({{{0, 0}, {7, -3}, {-2, 9}, {4, 1}}});
  Measure(*ds, L"Vhm", 0, 3);
  // h and v below refer to the same measurement, so h has to be checked before Vvm overwrites it.
  // x runs from -2 to 7 and y from -3 to 9, and the ball at the maximum comes first: points 1, 2
  // for Vhm and 2, 1 for Vvm.
  Meas const &h = ds->chans[0].meas;
  EXPECT_EQ(9, h.amplitude);
  EXPECT_NEAR(0.9, h.volts, 1e-12);
  EXPECT_EQ(FuzzyBall(1, RED, 5), h[0]);
  EXPECT_EQ(FuzzyBall(2, RED, 5), h[1]);
  Measure(*ds, L"Vvm", 0, 3);
  Meas const &v = ds->chans[0].meas;
  EXPECT_EQ(12, v.amplitude);
  EXPECT_EQ(FuzzyBall(2, YELLOW, 4), v[0]);
  EXPECT_EQ(FuzzyBall(1, YELLOW, 4), v[1]);
}

TEST(VhmVvm, AFixedBalanceMeasuresFromTheSavedPointWithOnlyTheMinimumBall) {
  auto ds = SetOf({{{0, 0}, {7, -3}, {-2, 9}, {4, 1}}});
  Channel &c = ds->chans[0];
  c.fixed_bal = true;
  // x = 20 lies outside the signal's own range of -2 to 7, so an amplitude of 22 cannot come from
  // the samples alone.
  c.saved_bal = JPoint<int>(20, 0);
  Measure(*ds, L"Vhm", 0, 3);
  EXPECT_EQ((std::vector<int>{2}), BallPoints(c.meas));
  EXPECT_EQ(22, c.meas.amplitude) << "from the saved x 20 to the minimum x -2";
}

TEST(FixedPoints, Flag4TakesTheBalancePointAndTheCentre) {
  auto ds = SetOf({{{0, 0}, {7, -3}, {-2, 9}, {4, 1}}});
  // With the flag, the 0..0 passed as window does not count: points 3 and 1 take the places of
  // maximum and minimum, and y gives 1 - (-3) = 4.
  ds->bal_point = 3;
  ds->center_point = 1;
  Measure(*ds, L"Vvm", 0, 0, MEAS_FIXED_BAL);
  EXPECT_EQ((std::vector<int>{3, 1}), BallPoints(ds->chans[0].meas));
  EXPECT_EQ(4, ds->chans[0].meas.amplitude);
  Measure(*ds, L"Vvs", 0, 0, MEAS_FIXED_BAL);
  EXPECT_EQ(4, ds->chans[0].meas.amplitude) << "maximum point 3 after minimum point 1";
  ds->bal_point = 9;
  ds->chans[0].meas = Meas(L"old");
  Measure(*ds, L"Vvm", 0, 0, MEAS_FIXED_BAL);
  EXPECT_EQ(JString(L"old"), ds->chans[0].meas.type_name) << "a balance point outside the data";
}

TEST(Vyx, RatioOfExtentsWithAZeroHorizontalExtentTakenAsOne) {
  // x stays at 5, so the horizontal extent of 0 is replaced by 1 to allow the division: 37 / 1.
  // volts holds the bare ratio here, without volts per unit, and amplitude holds 100 times the
  // ratio. The second signal gives 6 / 8 = 0.75 and 75.
  auto ds = SetOf({{{5, 0}, {5, 37}, {5, 10}}});
  Measure(*ds, L"Vyx", 0, 2);
  Meas const &m = ds->chans[0].meas;
  EXPECT_DOUBLE_EQ(37.0, m.volts);
  EXPECT_EQ(3700, m.amplitude);
  // Yellow at the X maximum and minimum, red at the Y maximum and minimum.
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), BallPoints(m));
  EXPECT_EQ(YELLOW, m[0].color);
  EXPECT_EQ(RED, m[2].color);

  auto wide = SetOf({{{0, 0}, {8, 2}, {4, 6}}});
  Measure(*wide, L"Vyx", 0, 2);
  EXPECT_DOUBLE_EQ(0.75, wide->chans[0].meas.volts);
  EXPECT_EQ(75, wide->chans[0].meas.amplitude);
}

TEST(Vvs, AFallingSignalIsNegative) {
  // The sign comes from the order of the extremes: the maximum at point 0 precedes the minimum at
  // 2, so 50 units become -50. Turned round, the same values give 50.
  auto ds = SetOf({{{0, 30}, {0, 10}, {0, -20}}});
  Measure(*ds, L"Vvs", 0, 2);
  Meas const &m = ds->chans[0].meas;
  EXPECT_EQ(-50, m.amplitude);
  EXPECT_NEAR(-5.0, m.volts, 1e-12);
  EXPECT_EQ(FuzzyBall(0, YELLOW, 5), m[0]);
  EXPECT_EQ(FuzzyBall(2, YELLOW, 4), m[1]);
  auto rising = SetOf({{{0, -20}, {0, 10}, {0, 30}}});
  Measure(*rising, L"Vvs", 0, 2);
  EXPECT_EQ(50, rising->chans[0].meas.amplitude);
  auto flat = SetOf({{{0, 4}, {0, 4}}});
  Measure(*flat, L"Vvs", 0, 1);
  EXPECT_EQ(0, flat->chans[0].meas.amplitude);
}

TEST(Vst, ChordOverPath) {
  // The straight line has a chord of 10 over a path of 5 + 5. The bent one covers the same path
  // with a chord of 6, which gives 0.6. A single point has no path to divide by and gives 0.
  auto line = SetOf({{{0, 0}, {3, 4}, {6, 8}}});
  Measure(*line, L"Vst", 0, 2);
  EXPECT_DOUBLE_EQ(1.0, line->chans[0].meas.volts);
  auto bent = SetOf({{{0, 0}, {3, 4}, {6, 0}}});
  Measure(*bent, L"Vst", 0, 2);
  EXPECT_DOUBLE_EQ(0.6, bent->chans[0].meas.volts);
  Measure(*bent, L"Vst", 1, 1);
  EXPECT_EQ(0, bent->chans[0].meas.volts);
  EXPECT_EQ(0, bent->chans[0].meas.amplitude);
}

TEST(MakeMeas, TheShortFormMeasuresTheLissajousWindowWithFlags2And4Exchanged) {
  Signal a, b;
  for (int i = 0; i < 100; ++i) a.push_back({i, 0}), b.push_back({0, 2 * i});
  auto ds = SetOf({a, b});
  // The centre 50 with 10 samples before and 5 after makes the window 40..55. These values are
  // also kept with the measurement, so they tell later which window was measured.
  ds->setScreen(0, 1, 50, 1.0, 10, 5, 0);
  ds->chans[1].meas = Meas(L"old");
  ds->makeMeas(L"Vpp", 0, 4, false); // 4 becomes "only this channel"
  EXPECT_EQ((std::vector<int>{40, 55}), BallPoints(ds->chans[0].meas));
  EXPECT_EQ(JString(L"old"), ds->chans[1].meas.type_name);
  EXPECT_EQ(10, ds->meas_liss_before);
  EXPECT_EQ(5, ds->meas_liss_after);
  EXPECT_EQ(50, ds->meas_center);
  ds->clearMeas(true);
  EXPECT_FALSE(ds->chans[0].meas.isValid());
  // -1 stands for no measured window, as 0 would be a valid centre.
  EXPECT_EQ(-1, ds->meas_center);
}

// A name that no measurement type has measures nothing, but the window and
// the centre are taken and the percentages read again, as for any other.
TEST(MakeMeas, AnUnknownTypeMeasuresNothingButTakesTheWindowAndThePercentages) {
  Signal a, b;
  for (int i = 0; i < 100; ++i) a.push_back({i, 0}), b.push_back({0, 2 * i});
  auto ds = SetOf({a, b});
  ds->setScreen(0, 1, 50, 1.0, 10, 5, 0);
  // Sets meas_center to -1, so the 50 found later must come from the call with the unknown type.
  ds->clearMeas(true);
  ds->chans[0].meas = Meas(L"old");
  // A mark that has to be gone afterwards: 0 shows that the percentage was worked out again and
  // not just left alone.
  for (int c = 0; c < 2; ++c) ds->chans[c].pcnt = 77;
  ds->makeMeas(L"Vxx", 0, 0, false);
  EXPECT_EQ(JString(L"old"), ds->chans[0].meas.type_name) << "nothing measured";
  EXPECT_EQ(10, ds->meas_liss_before);
  EXPECT_EQ(5, ds->meas_liss_after);
  EXPECT_EQ(50, ds->meas_center);
  for (int c = 0; c < 2; ++c) EXPECT_EQ(0, ds->chans[c].pcnt) << "channel " << c << ": no curve, no percentage";
}

// Texts

TEST(MeasText, VoltsStringByMagnitude) {
  struct Case {
    double volts;
    wchar_t const *text;
  } cases[] = {{1.5, L" 1.50"}, {99.999, L"100.00"}, {100.0, L"100.0"}, {999.94, L"999.9"}, {1000.0, L" 1000"}};
  for (auto const &c : cases) {
    Meas m(L"Vpp");
    m.volts = c.volts;
    EXPECT_EQ(JString(c.text), m.voltsString()) << c.volts;
  }
}

TEST(MeasText, GetStringByType) {
  struct Case {
    wchar_t const *type;
    double volts, angle;
    wchar_t const *text;
  } cases[] = {{L"Vpp", 2.5, 44.5, L" 2.50 Vpp  45\u00b0"}, {L"Vut", 120, 359.6, L"120.0 Vut 360\u00b0"},
               {L"Vhm", 3.25, 10, L" 3.25 Vhm"},           {L"Vst", 0.5, 0, L"Vst 0.50"},
               {L"Xyz", 1, 7.4, L" 1.00 Xyz   7\u00b0"}};
  for (auto const &c : cases) {
    Meas m(c.type);
    m.volts = c.volts;
    m.angle = c.angle;
    EXPECT_EQ(JString(c.text), m.getString()) << Narrow(c.type);
  }
  Meas kept(L"Xyz");
  // A text of its own takes precedence over the one composed from type, volts and angle.
  kept.text = L"as typed";
  EXPECT_EQ(JString(L"as typed"), kept.getString());
}

// Stored forms

TEST(MeasRecord, WrittenAndReadByteForByte) {
  TempDir tmp;
  Meas m(L"Vmr");
  m.text = L"text";
  m.volts = 1.5;
  m.angle = 270;
  m.amplitude = -12;
  m.addBall(3, RED, 4);
  // A negative point and a negative amplitude check that signs survive both directions.
  m.addBall(-1, GREEN, 3);
  MeasRec r;
  r.type = L"Vmr";
  r.text = L"text";
  r.volts = 1.5;
  r.angle = 270;
  r.amplitude = -12;
  r.balls = {{3, RED, 4}, {-1, GREEN, 3}};
  // The expected bytes come from a separate writer, and the reading below starts from them and not
  // from what Meas wrote. An error shared by the class's reading and writing therefore cannot
  // cancel out.
  ByteWriter expected;
  MeasRecord(expected, r);
  EXPECT_EQ(HexDump(expected.get()), HexDump(WrittenBytes(tmp, &m)));
  Meas read;
  EXPECT_EQ(0, ReadFromBytes(tmp, expected, &read));
  EXPECT_EQ(JString(L"Vmr"), read.type_name);
  EXPECT_EQ(-12, read.amplitude);
  ASSERT_EQ(2, read.numBall());
  EXPECT_EQ(FuzzyBall(-1, GREEN, 3), read[1]);

  FuzzyBall b(7, YELLOW, 5);
  ByteWriter ball;
  BallRecord(ball, {7, YELLOW, 5});
  EXPECT_EQ(ball.get(), WrittenBytes(tmp, &b));
  EXPECT_EQ(FuzzyBall(), FuzzyBall(-1, 255, 3));
}
