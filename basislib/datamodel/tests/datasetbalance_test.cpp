// Balance, span, offsets, colours, mixing and the channel list of a data set.
#include "basistest.h"
#include <basislib/dataaccessor.h>
#include <basislib/systemoptions.h>
#include <basislib/vectorunit.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
// A data set of n raw channels of `points` points; channel c, point i holds
// (i + 1000 c, -i).
std::unique_ptr<DataSet> RawSet(int n, int points) {
  LoadTreeTypes();
  std::unique_ptr<DataSet> ds(new DataSet(1));
  // A new data set comes with a channel of its own showing a circle; without this the channels
  // added below would start at index 1.
  ds->chans.clear();
  ds->header.num_sample = points;
  ds->header.num_data_chan = n;
  for (int c = 0; c < n; ++c) {
    Channel &ch = ds->chans.add(Channel(L"RAW"));
    ch.number = ch.type_number = c;
    ch.setNumPoint(points);
    for (int i = 0; i < points; ++i) ch.points[i] = JPoint<int>(i + 1000 * c, -i);
  }
  // Comes last, as it brings the side buffers, such as point_colors and over_range, to the same
  // length as the channels' points.
  ds->setBalFlagSize(points);
  return ds;
}

// Writes the parameter block of a DIFF channel, three ints in a row: the indexes of the two source
// channels and the gain in percent. The result is (first - second) * gain / 100, so 2, 0, 100
// gives channel 2 less channel 0. The channel's type must already be DIFF, so that the block has
// this layout.
void SetDiff(Channel &c, int first, int second, int gain) {
  int *p = reinterpret_cast<int *>(c.getParam());
  p[0] = first;
  p[1] = second;
  p[2] = gain;
}

// The vector instructions on or off for one part of a test, on again after it.
class VectorUnit {
public:
  // The switch is global and the destructor turns it on whatever it was before, so these objects
  // should not be nested. Use a named local: a temporary would end with its own statement.
  explicit VectorUnit(bool on) { AllowVectorUnit(on); }
  ~VectorUnit() { AllowVectorUnit(true); }
};

// Extreme and small values of both signs. Their number is 10, so stepping through them by 3 or 7
// still reaches each one.
int const EDGES[] = {INT_MAX, INT_MIN, 0, -1, 1, 24575, -24577, 1 << 30, INT_MIN + 1, 7};
int const NUM_EDGES = static_cast<int>(sizeof EDGES / sizeof EDGES[0]);
} // namespace

TEST(Balance, MeanOfTheLissajousWindow) {
  auto ds = RawSet(2, 100);
  // The window runs from 10 points before the centre, 50, to 20 after it. The mean index over 40
  // to 70 is 55, which gives (1055, -55) in channel 1.
  ds->setScreen(0, 1, 50, 1.0, 10, 20, 0);
  ds->balanceChan(1);
  EXPECT_EQ(JPoint<int>(1055, -55), ds->chans[1].bal); // points 40..70
  // The window would reach point 115 but is cut at 99. The mean of 90 to 99 is 94.5, stored as 94.
  ds->setScreen(0, 1, 95, 1.0, 5, 20, 0);
  ds->balanceChan(0);
  EXPECT_EQ(JPoint<int>(94, -94), ds->chans[0].bal) << "the window ends at the last point (90..99); truncated";
}

// The balance sums two points at a time in parts of 16 bits: the means are
// those of plain 64-bit sums, for extreme values, windows of odd lengths and
// across the rounds of 65536 points the parts are summed in.
TEST(Balance, SumsInPartsGiveThePlainMeans) {
  // lo and hi are the first and last point of the window, both included, so 1 to 65537 is 65537
  // points: a full round and one point left over.
  struct Case {
    char const *what;
    int lo, hi;
    std::function<JPoint<int>(int)> value;
  };
  Case const cases[] = {
      {"all largest", 0, 70000, [](int) { return JPoint<int>(INT_MAX, INT_MAX); }},
      {"all least", 3, 70000, [](int) { return JPoint<int>(INT_MIN, INT_MIN); }},
      {"largest and least in turn", 0, 65536, [](int i) { return JPoint<int>(EDGES[i % 2], EDGES[(i + 1) % 2]); }},
      {"negative means truncate toward zero", 10, 13, [](int i) { return JPoint<int>(-i, i - 20); }},
      {"two points", 500, 501, [](int i) { return JPoint<int>(EDGES[i % NUM_EDGES], -i); }},
      {"three points", 500, 502, [](int i) { return JPoint<int>(EDGES[i % NUM_EDGES], EDGES[(i * 3) % NUM_EDGES]); }},
      {"one round of pairs and one point", 1, 65537, [](int i) { return JPoint<int>(EDGES[i % NUM_EDGES], i); }},
      {"rounds and a pair", 2, 131075, [](int i) { return JPoint<int>((i * 7919) ^ (i << 13), EDGES[i % NUM_EDGES]); }},
  };
  for (Case const &c : cases) {
    // Longer than the last window, which ends at 131075, so none of the windows is cut at the end
    // of the data.
    auto ds = RawSet(1, 140000);
    int64_t sx = 0, sy = 0;
    for (int i = 0; i < 140000; ++i) {
      ds->chans[0].points[i] = c.value(i);
      if (i >= c.lo && i <= c.hi) sx += c.value(i).x, sy += c.value(i).y;
    }
    int64_t n = c.hi - c.lo + 1;
    // Integer division drops the fraction toward zero, and the code under test must do the same.
    // In the window 10 to 13 the x values sum to -46, and -46 / 4 gives -11, where rounding down
    // would give -12.
    JPoint<int> expected(static_cast<int>(sx / n), static_cast<int>(sy / n));
    // With nothing before the centre and hi - lo points after it, the window is exactly lo to hi.
    ds->setScreen(0, 1, c.lo, 1.0, 0, c.hi - c.lo, 0);
    for (bool vector : {true, false}) {
      VectorUnit unit(vector);
      // A value that none of the cases expects, set again for both passes, so a balance left
      // unwritten cannot pass with the result of the pass before.
      ds->chans[0].bal = JPoint<int>(12345, 12345);
      ds->balanceChan(0);
      EXPECT_EQ(expected, ds->chans[0].bal) << c.what << (vector ? ", two points at a time" : ", one at a time");
    }
  }
}

TEST(Balance, AWindowOfOnePointGivesZero) {
  auto ds = RawSet(1, 100);
  // Starts from something other than zero, to show that the balance is set to zero and not merely
  // left alone. The point itself holds (99, -99), so its value is not taken as the mean.
  ds->chans[0].bal = JPoint<int>(5, 5);
  ds->setScreen(0, 1, 99, 1.0, 0, 0, 0);
  ds->balanceChan(0);
  EXPECT_EQ(JPoint<int>(0, 0), ds->chans[0].bal);
}

TEST(Balance, LongWindowsOf32BitDataDoNotOverflow) {
  auto ds = RawSet(1, 3000);
  for (int i = 0; i < 3000; ++i) ds->chans[0].points[i] = JPoint<int>(INT_MAX - 1, INT_MIN + 2);
  // Covers points 0 to 2999. Their sum is about 6.4 million million, far beyond 32 bits, while the
  // mean fits an int exactly.
  ds->setScreen(0, 1, 1500, 1.0, 1500, 1499, 0);
  ds->balance(false);
  EXPECT_EQ(JPoint<int>(INT_MAX - 1, INT_MIN + 2), ds->chans[0].bal);
  EXPECT_EQ(1500, ds->bal_point);
}

TEST(Balance, APointOutsideTheFileCentresItFirst) {
  auto ds = RawSet(1, 200);
  ds->setScreen(0, 1, 10, 1.0, 2, 2, 0);
  // Point 500 is outside the 200 points, so the centre moves to the middle, 100, and the window is
  // 98 to 102. bal_point still keeps the point that was asked for.
  ds->balance(500, false);
  EXPECT_EQ(100, ds->center_point);
  EXPECT_EQ(500, ds->bal_point);
  EXPECT_EQ(JPoint<int>(100, -100), ds->chans[0].bal);
}

TEST(Balance, FixedSavedLiveAndTesterCalibration) {
  auto ds = RawSet(2, 100);
  ds->setScreen(0, 1, 50, 1.0, 10, 10, 0);
  ds->chans[1].fixed_bal = true;
  // Takes the mean around 50 for the fixed channel. The window is then moved to 20, so a saved
  // balance and a fresh one can be told apart below.
  ds->saveBalance();
  EXPECT_EQ(JPoint<int>(1050, -50), ds->chans[1].saved_bal);
  EXPECT_EQ(JPoint<int>(0, 0), ds->chans[0].saved_bal) << "only fixed channels save";
  ds->setScreen(0, 1, 20, 1.0, 10, 10, 0);
  // With true, a fixed channel takes back its saved balance while the others are measured anew.
  // With false, the fixed channel is measured as well.
  ds->balance(true);
  EXPECT_EQ(JPoint<int>(1050, -50), ds->chans[1].bal);
  EXPECT_EQ(JPoint<int>(20, -20), ds->chans[0].bal);
  ds->balance(false);
  EXPECT_EQ(JPoint<int>(1020, -20), ds->chans[1].bal);

  ds->is_live = true;
  // Live points lie in a ring of 100, so -30 stands for point 70 and 130 for point 30.
  ds->balance(-30, false);
  EXPECT_EQ(JPoint<int>(70, -70), ds->chans[0].bal) << "live: the ring point, made non-negative";
  ds->balance(130, false);
  EXPECT_EQ(JPoint<int>(1030, -30), ds->chans[1].bal);

  // The flag is static and so applies to all data sets. It is cleared right after the call, before
  // the checks, so that it cannot reach another test.
  DataSet::is_tester_cal_mode = true;
  ds->balance(false);
  DataSet::is_tester_cal_mode = false;
  EXPECT_EQ(JPoint<int>(0, 0), ds->chans[0].bal);
  EXPECT_EQ(JPoint<int>(0, 0), ds->chans[1].bal);
}

TEST(Balance, AutoBalanceTakesThePointAQuarterIn) {
  // 101 / 4 gives 25 in whole numbers. The data set without points below has nothing to average
  // and keeps the balance it had.
  auto ds = RawSet(2, 101);
  ds->autoBalance();
  EXPECT_EQ(25, ds->bal_point);
  EXPECT_EQ(JPoint<int>(1025, -25), ds->chans[1].bal);
  auto empty = RawSet(1, 0);
  empty->chans[0].bal = JPoint<int>(3, 3);
  empty->autoBalance();
  EXPECT_EQ(JPoint<int>(3, 3), empty->chans[0].bal);
}

TEST(Span, AFlatSignalGetsTenTimesK) {
  ScopedValue<int> percent(Optn.autoSpan, 10); // "Auto Span"
  auto ds = RawSet(1, 100);
  // With equal points the farthest distance from the mean is 0, which would give a span of 0. A
  // distance of 10 is used instead.
  for (int i = 0; i < 100; ++i) ds->chans[0].points[i] = JPoint<int>(7, 7);
  ds->setScreen(0, 1, 50, 1.0, 10, 10, 0);
  ds->autoSpan(0);
  EXPECT_EQ(200, ds->chans[0].span) << "\"Auto Span\" 10 %: k = 20, r = 10";
}

TEST(Span, FromTheFarthestPointOfTheWindow) {
  ScopedValue<int> percent(Optn.autoSpan, 10); // "Auto Span"
  auto ds = RawSet(2, 100);
  ds->setScreen(0, 1, 50, 1.0, 10, 10, 0); // mean of 40..60 is (50, -50); farthest |10, 10|
  ds->autoSpanAll();
  EXPECT_EQ(20 * 14, ds->chans[0].span) << "r = sqrt(200) truncated";
  EXPECT_EQ(JPoint<int>(50, -50), ds->chans[0].bal);
  EXPECT_EQ(20 * 14, ds->chans[1].span);
  // In the window 40 to 60 the farthest point is about 2.1 million from the mean. Times 20 that is
  // about 42 million, which is cut to the upper limit.
  for (int i = 0; i < 100; ++i) ds->chans[0].points[i] = JPoint<int>(i % 2 ? 2000000 : -2000000, 0);
  ds->autoSpan(0);
  EXPECT_EQ(24000000, ds->chans[0].span) << "limited";
  // Assigned directly, but the ScopedValue above still restores the original percentage at the end
  // of the test.
  Optn.autoSpan = 75;
  for (int i = 0; i < 100; ++i) ds->chans[0].points[i] = JPoint<int>(7, 7);
  ds->autoSpan(0);
  EXPECT_EQ(26, ds->chans[0].span) << "k = 2 (100 / 75) in single precision, times 10";
  Optn.autoSpan = 1000;
  // Here k is 0.2, and 0.2 times 10 would be 2, which is raised to the lower limit.
  ds->autoSpan(0);
  EXPECT_EQ(20, ds->chans[0].span) << "at least 20";
}

TEST(Colours, GainColours) {
  auto ds = RawSet(1, 10);
  // A COLORREF keeps red in its lowest byte, so 255 is red, 65280 green, 16711680 blue and 65535
  // yellow. Steps 4 and 5 repeat the colours of 0 and 1.
  struct Case {
    int step;
    COLORREF color;
  } cases[] = {{0, RGB(255, 255, 255)}, {1, 255},    {2, 65280},          {3, 16711680}, {4, RGB(255, 255, 255)},
               {5, 255},                {-1, 65535}, {-4, RGB(255, 255, 255)}, {-6, 65535}};
  for (auto const &c : cases) EXPECT_EQ(c.color, ds->getGainColor(c.step)) << c.step;
}

TEST(Colours, PointColoursAreClampedToTheData) {
  auto ds = RawSet(1, 10);
  // Both ends are brought into 0 to 9 before anything is written. Both are included in the range,
  // as the call with 3 and 4 below shows.
  ds->setPointColors(-5, 1000000, 42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(42u, ds->point_colors[i]);
  ds->clearPointColors();
  ds->setPointColors(3, 4, 7);
  EXPECT_EQ(RGB(255, 255, 255), ds->point_colors[2]);
  EXPECT_EQ(7u, ds->point_colors[3]);
  EXPECT_EQ(7u, ds->point_colors[4]);
  ds->setPointColors(6, 5, 9);
  EXPECT_EQ(RGB(255, 255, 255), ds->point_colors[5]) << "nothing when from > to";
}

TEST(Offsets, ZeroOffsetsAndOffsetCoil) {
  auto ds = RawSet(2, 10);
  ds->chans[1].probe_coil = 2;
  // The offset goes to the channels whose probe_coil is 2 and moves their points three places
  // later: point 3 now holds what point 0 held, 1000. zeroOffsets moves them back, so point 3
  // reads 1003 again.
  ds->offsetCoil(2, 3);
  EXPECT_EQ(3, ds->chans[1].data_offset);
  EXPECT_EQ(0, ds->chans[0].data_offset);
  EXPECT_EQ(1000, ds->chans[1].points[3].x);
  ds->zeroOffsets();
  EXPECT_EQ(0, ds->chans[1].data_offset);
  EXPECT_EQ(1003, ds->chans[1].points[3].x);
}

TEST(Mixing, DifferenceChannelsOfAllPoints) {
  auto ds = RawSet(3, 50);
  Channel &d = ds->newChan(L"DIFF");
  SetDiff(d, 2, 0, 100);
  Channel &half = ds->newChan(L"DIFF");
  SetDiff(half, 1, 3, 50); // from another mixed channel, mixed before it
  // Channels are mixed in list order, so channel 3 is finished before channel 4 reads it. A mixed
  // channel may therefore build on one that comes before it.
  ds->mixAll();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(JPoint<int>(2000, 0), ds->chans[3].points[i]);
    EXPECT_EQ(JPoint<int>((i + 1000 - 2000) / 2, -i / 2), ds->chans[4].points[i]) << i;
  }
  EXPECT_EQ(50, ds->getNumMixed());
  EXPECT_EQ(50, ds->chans[0].num_mixed);
}

// A difference channel is mixed with the vector instructions: its points are
// those of the plain rule (the difference times the gain in percent,
// truncated, within the int range) for every pair of extreme values, gains of
// either sign up to 2^20, and a source that does not exist.
TEST(Mixing, DifferencesOfExtremeValuesAtEveryGain) {
  int const n = NUM_EDGES * NUM_EDGES;
  auto ds = RawSet(2, n);
  // i % 10 and i / 10 together run through all 100 pairs of edge values for x, and the steps of 7
  // and 3 do the same for y in another order.
  for (int i = 0; i < n; ++i) {
    ds->chans[0].points[i] = JPoint<int>(EDGES[i % NUM_EDGES], EDGES[(i * 7) % NUM_EDGES]);
    ds->chans[1].points[i] = JPoint<int>(EDGES[i / NUM_EDGES], EDGES[(i / NUM_EDGES * 3) % NUM_EDGES]);
  }
  // The reference works in 64 bits because INT_MAX - INT_MIN is 4294967295, too large for an int.
  // At gain 100 that is cut to INT_MAX. The largest product with a gain stays below 2^52, so a
  // double holds it exactly before the division by 100.
  auto plain = [](long long a, long long b, int gain) {
    long long d = a - b;
    if (gain != 100) d = static_cast<long long>(d * static_cast<double>(gain) / 100);
    return static_cast<int>(d > INT_MAX ? INT_MAX : d < INT_MIN ? INT_MIN : d);
  };
  int const gains[] = {100, 0, 1, 50, 99, 101, 300, -100, -37, 1 << 20, -(1 << 20), 12345};
  Channel &d = ds->newChan(L"DIFF");
  for (int gain : gains)
    for (int second : {1, 99}) {
      // Channel 99 does not exist and counts as zero, so the result is then the first channel
      // times the gain.
      SetDiff(d, 0, second, gain);
      for (bool vector : {true, false}) {
        VectorUnit unit(vector);
        ds->mixAll();
        // Counts failures so that the loop ends after three and one broken gain does not flood the
        // log. The count is raised inside the failure message itself.
        int wrong = 0;
        for (int i = 0; i < n && wrong < 3; ++i) {
          JPoint<int> a = ds->chans[0].points[i], b = second == 1 ? ds->chans[1].points[i] : JPoint<int>(0, 0);
          JPoint<int> expected(plain(a.x, b.x, gain), plain(a.y, b.y, gain));
          if (ds->chans[2].points[i] != expected)
            ADD_FAILURE() << "gain " << gain << " second " << second << (vector ? " vector" : "") << " point " << i
                          << ": " << a.x << " - " << b.x << (++wrong, "");
        }
      }
    }
}

TEST(Mixing, MixMoreOverSuccessiveBlocksEqualsMixAll) {
  auto live = RawSet(2, 1000), whole = RawSet(2, 1000);
  for (auto *ds : {live.get(), whole.get()}) SetDiff(ds->newChan(L"DIFF"), 1, 0, 300);
  whole->mixAll();
  // Begins an acquisition: nothing is mixed yet, and the blocks below are appended from acq_count.
  live->zeroData();
  EXPECT_EQ(0, live->getNumMixed());
  // Samples arrive in blocks; after each the panel mixes what came.
  int blocks[] = {1, 17, 250, 3, 729};
  // The blocks add up to 1000, so the buffer is filled once without wrapping. The samples have to
  // be in place and acq_count raised before mixMore, which mixes from where it last stopped up to
  // that count.
  for (int n : blocks) {
    for (int c = 0; c < 2; ++c)
      for (int i = live->acq_count; i < live->acq_count + n; ++i) live->chans[c].points[i] = whole->chans[c].points[i];
    live->acq_count += n;
    live->mixMore();
    EXPECT_EQ(live->acq_count, live->getNumMixed());
  }
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(whole->chans[2].points[i], live->chans[2].points[i]) << i;
}

TEST(Mixing, LiveDataWrapsAroundTheRing) {
  auto ds = RawSet(2, 100);
  SetDiff(ds->newChan(L"DIFF"), 1, 0, 100);
  ds->zeroData();
  EXPECT_EQ(JPoint<int>(0, 0), ds->chans[1].points[49]) << "acquisition starts from zero";
  for (int i = 0; i < 100; ++i) ds->chans[1].points[i] = JPoint<int>(1000, 0);
  ds->acq_count = 250; // samples 0..249 in a ring of 100
  ds->mixMore();
  // num_mixed counts samples since the start, not places in the ring. The last sample, 249, lies
  // at place 49, and channel 0 is still zero from zeroData, so the difference is 1000.
  EXPECT_EQ(250, ds->chans[2].num_mixed);
  EXPECT_EQ(JPoint<int>(1000, 0), ds->chans[2].points[49]);
}

TEST(Mixing, NoChannelsMeansEverythingIsMixed) {
  auto ds = RawSet(1, 10);
  ds->chans.clear();
  EXPECT_EQ(INT_MAX, ds->getNumMixed());
}

TEST(Channels, NewAndDeletedChannelsRenumberAndRegroup) {
  auto ds = RawSet(2, 20);
  ds->chans[1].freq = 100000;
  // Changing freq does not regroup by itself, so this call is needed. newChan and deleteChan below
  // bring the groups up to date on their own.
  ds->updateChannelGroups();
  EXPECT_EQ(2, ds->numGroup());
  Channel &d1 = ds->newChan(L"DIFF");
  EXPECT_EQ(2, d1.number);
  EXPECT_EQ(0, d1.type_number);
  EXPECT_EQ(20, d1.numPoint());
  Channel &d2 = ds->newChan(L"DIFF");
  EXPECT_EQ(1, d2.type_number);
  EXPECT_EQ(2, ds->countChanType(L"DIFF"));
  EXPECT_EQ(3, ds->numGroup()) << "RAW 0 Hz, RAW 100 KHz, DIFF 0 Hz";
  EXPECT_EQ(JString(L"DIFF"), ds->groups[2].type_name);
  EXPECT_EQ(2, ds->groups[2].numChan());
  // Names count from 1 within a type, while the result is an index into the whole list: DIFF2 is
  // the second DIFF channel, at index 3.
  EXPECT_EQ(3, ds->lookupChan(L"DIFF2"));
  EXPECT_EQ(1, ds->lookupChan(L"RAW2"));
  EXPECT_EQ(-1, ds->lookupChan(L"NONE"));
  EXPECT_EQ(JString(L"D1-2"), ds->getChanLabel(2, CHAN_NAME_SHORT));
  EXPECT_EQ(JString(L"???"), ds->getChanLabel(9, CHAN_NAME_SHORT));
  // The remaining DIFF channel moves from index 3 to 2, and its number has to follow, since number
  // equals the position in the list.
  ds->deleteChan(ds->chans[2]);
  ASSERT_EQ(3, ds->numChan());
  EXPECT_EQ(2, ds->chans[2].number);
  EXPECT_EQ(1, ds->groups[2].numChan());
}

TEST(Reseg, TheStretchAroundTheFastestChange) {
  // A probe signal moving with speed s(i): a slow drift of 1, still from 35
  // to 40 and from 60 to 65, and a bump peaking at 50 between. With w = 1 the
  // change d(i) = y(i+1) - y(i-1) = s(i) + s(i+1) peaks first at 49.
  auto ds = RawSet(1, 100);
  Channel &c = ds->chans[0];
  int y = 0;
  for (int i = 0; i < 100; ++i) {
    int speed = i < 35 || i > 65 ? 1 : std::max(0, 10 - std::abs(i - 50));
    y += speed;
    c.points[i] = JPoint<int>(0, y);
  }
  int start = -1, end = -1;
  ds->doReseg(0, 1, 30, 70, start, end);
  // d falls from 19 at point 49 to 0 at 39 and stays there down to 35. At 34 it rises to 1, as the
  // drift begins, so the stretch starts at 35. Going up, d is still 0 at 64 and rises to 1 at 65.
  EXPECT_EQ(35, start) << "back while the change keeps falling, through the still part";
  EXPECT_EQ(64, end);
  int s2 = 11, e2 = 12;
  ds->doReseg(5, 1, 30, 70, s2, e2);
  EXPECT_EQ(11, s2) << "an invalid channel leaves the ends";
  EXPECT_EQ(12, e2);
  ds->doReseg(0, 1, 70, 30, s2, e2);
  EXPECT_EQ(70, s2) << "an empty range gives its own ends";
  EXPECT_EQ(30, e2);
}
