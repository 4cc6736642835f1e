// The strip chart's arithmetic without a window: the mapping, the coordinates
// from the screen window, the reduced trace, the cursor band and scrolling.
#include <basislib/dataset.h>
#include <basislib/stripchart.h>
#include <basislib/stripgeometry.h>
#include <tavik/jdevcontext.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <vector>

namespace {
StripMapping Mapping(int orgX, int orgY, int extX, int extY) {
  StripMapping m;
  m.orgX = orgX;
  m.orgY = orgY;
  m.extX = extX;
  m.extY = extY;
  return m;
}

// A source over a vector of points, horizontal component, no rotation or balance.
StripTraceSource Source(std::vector<JPoint<int>> const &points, bool wrap = false, int axis = 0) {
  // The source keeps a pointer into the vector, so the vector must outlive it and must not be
  // resized meanwhile.
  return StripTraceSource{points.data(), static_cast<int>(points.size()), wrap, 0, JPoint<int>(0, 0), axis};
}

std::vector<JPOINT> Reduce(StripTraceSource const &src, StripMapping const &m, int s1, int s2) {
  // The reduction writes through a plain pointer, so the buffer first gets the full capacity for
  // these samples and is then cut to the number of points returned.
  std::vector<JPOINT> out(static_cast<size_t>(StripTraceCapacity(m, s1, s2)));
  out.resize(static_cast<size_t>(ReduceStripTrace(src, m, s1, s2, out.data())));
  return out;
}

std::vector<JPoint<int>> Xs(std::vector<int> const &xs) {
  std::vector<JPoint<int>> p;
  for (int x : xs) p.emplace_back(x, 0);
  return p;
}
} // namespace

TEST(StripMapping, SamplesRiseAndValuesRunRight) {
  // A row is the origin less sample / extY: samples 0 to 32 fall in row 100, 33 starts row 99, and
  // 990 / 33 = 30 gives row 70.
  StripMapping m = Mapping(50, 100, 3, 33);
  EXPECT_EQ(100, m.rowOf(0));
  EXPECT_EQ(100, m.rowOf(32));
  EXPECT_EQ(99, m.rowOf(33));
  EXPECT_EQ(70, m.rowOf(990));
  EXPECT_EQ(50, m.columnOf(0));
  EXPECT_EQ(50, m.columnOf(2.9));
  EXPECT_EQ(51, m.columnOf(3));
  // Truncating toward zero makes the origin's column almost twice as wide as the others: with 3
  // units a column it takes everything between -3 and 3.
  EXPECT_EQ(50, m.columnOf(-2.9)) << "truncated toward zero";
  EXPECT_EQ(49, m.columnOf(-3));
  EXPECT_EQ(JPOINT(51, 99), m.WPtoDP(3, 33));
  // The way back gives the first sample of a row: (100 - 90) * 33 = 330, and (53 - 50) * 3 = 9 for
  // the value. The results are 64 bits wide, since a pixel offset times an extent can outgrow an
  // int.
  JPoint<long long> w = m.DPtoWP(53, 90);
  EXPECT_EQ(9, w.x);
  EXPECT_EQ(330, w.y);
  EXPECT_EQ(330, m.sampleAt(90));
}

// The horizontal extent is span / width, 1000 / 100 = 10, and the vertical one is divided by the
// Y/X as well, giving 5. A result of 0 would be useless as a divisor, so the old extent stays. The
// origin is half the width and the row top / scale: 9000 / 30 = 300, or 100 / 7 = 14.
TEST(StripMapping, CoordinatesFromTheScreenWindow) {
  struct Case {
    char const *what;
    int W, span;
    double yx;
    int axis, scale, top;
    int extX, extY, orgX, orgY;
  } cases[] = {
      {"horizontal", 100, 1000, 2.0, 0, 30, 9000, 10, 30, 50, 300},
      {"vertical takes the Y/X", 100, 1000, 2.0, 1, 30, 9000, 5, 30, 50, 300},
      {"span below the width keeps the extent", 100, 50, 1.0, 0, 30, 9000, 7, 30, 50, 300},
      {"a large Y/X truncates to 0 and keeps it", 100, 1000, 20.0, 1, 30, 9000, 7, 30, 50, 300},
      {"odd width", 101, 1000, 1.0, 0, 7, 100, 9, 7, 50, 14},
  };
  for (auto const &c : cases) {
    // Starting from an extent of 7, which the divisions in these cases do not give, makes a kept
    // value recognizable.
    StripMapping m = Mapping(0, 0, 7, 33);
    StripSetCoord(m, c.W, c.span, c.yx, c.axis, c.scale, c.top);
    EXPECT_EQ(c.extX, m.extX) << c.what;
    EXPECT_EQ(c.extY, m.extY) << c.what;
    EXPECT_EQ(c.orgX, m.orgX) << c.what;
    EXPECT_EQ(c.orgY, m.orgY) << c.what;
  }
  StripMapping m = Mapping(1, 2, 3, 4);
  // With a width of 0 there is nothing to divide by, and the mapping is left alone.
  StripSetCoord(m, 0, 1000, 1.0, 0, 30, 9000);
  EXPECT_EQ(1, m.orgX) << "no width: nothing changes";
  EXPECT_EQ(3, m.extX);
}

TEST(StripCursor, BandCoversTheExpandedChartsSamples) {
  // 200 rows at 1.5 points a row show 300 samples: 150 either side, 5 rows at 30 a row.
  EXPECT_EQ(5, StripCursorHalfHeight(200, 1.5, 30, 1));
  EXPECT_EQ(1, StripCursorHalfHeight(0, 1.0, 30, 1)) << "at least 1";
  // 25 samples either side are less than one row of 30, so the size is raised to 1 and the band
  // stays visible.
  EXPECT_EQ(1, StripCursorHalfHeight(50, 1.0, 30, 1));
  EXPECT_EQ(50, StripCursorHalfHeight(101, 1.0, 1, 1)) << "101 samples halve to 50";
  EXPECT_EQ(5, StripCursorHalfHeight(200, 1.5, 30, -1)) << "the absolute value";
  // Takes the samples either side directly: 100 / 33 is 3 rows, and 10 / 33 is raised to 1.
  EXPECT_EQ(3, StripCursorSize(100, 33, 1));
  EXPECT_EQ(1, StripCursorSize(10, 33, 1));
  // A half height of 7 around row 40 gives top 33 and height 14. The rectangle holds left, top,
  // width and height.
  DCRect band = StripCursorRect(80, 40, 7);
  EXPECT_EQ(DCRect(0, 33, 80, 14), band);
  EXPECT_TRUE(CursorBandHasCentreLine(band));
  EXPECT_FALSE(CursorBandHasCentreLine(StripCursorRect(80, 40, 6))) << "12 pixels have no centre line";
}

TEST(StripTrace, RowsShowTheirSamplesClampedToTheData) {
  StripMapping m = Mapping(0, 100, 1, 10); // row y shows samples (100 - y) * 10 .. + 9
  int s1 = 0, s2 = 0;
  // The range reaches one row past each end of the rows asked for. Row 95 starts at sample 50, so
  // s1 is 40; row 90 starts at 100, so s2 is 110.
  ASSERT_TRUE(StripSampleRange(m, 90, 95, 1000, s1, s2));
  EXPECT_EQ(40, s1); // a row below b
  EXPECT_EQ(110, s2); // a row above a
  ASSERT_TRUE(StripSampleRange(m, 0, 200, 500, s1, s2));
  EXPECT_EQ(0, s1);
  EXPECT_EQ(499, s2);
  // Even with the extra row the range starts at sample 590, beyond the newest sample, 499.
  EXPECT_FALSE(StripSampleRange(m, 0, 40, 500, s1, s2)) << "rows above the newest sample";
  EXPECT_FALSE(StripSampleRange(m, 102, 150, 500, s1, s2)) << "rows below sample 0";
  // A line needs two points, so fewer than two samples give no range.
  EXPECT_FALSE(StripSampleRange(m, 0, 200, 1, s1, s2)) << "one sample";
  EXPECT_FALSE(StripSampleRange(m, 0, 200, 0, s1, s2)) << "none";
}

TEST(StripTrace, EachRowKeepsItsFirstPointThenItsExtremes) {
  // Three samples a row: row 10 holds samples 0-2, row 9 samples 3-5, row 8 sample 6.
  StripMapping m = Mapping(0, 10, 1, 3);
  std::vector<JPoint<int>> p = Xs({5, 9, 2, 7, 7, 7, 4});
  std::vector<JPOINT> got = Reduce(Source(p), m, 0, 6);
  // Row 10 holds 5, 9 and 2: first 5, then the least and largest of the rest, 2 and 9. Row 9 gives
  // three points although they are equal, and row 8 has one sample and so one point.
  std::vector<JPOINT> expected = {{5, 10}, {2, 10}, {9, 10}, {7, 9}, {7, 9}, {7, 9}, {4, 8}};
  EXPECT_EQ(expected, got);
}

TEST(StripTrace, ASecondSampleStartsBothExtremesAndLaterOnesOnlyWiden) {
  StripMapping m = Mapping(0, 0, 1, 5);
  std::vector<JPoint<int>> p = Xs({0, 3, 5, 1, 4});
  std::vector<JPOINT> got = Reduce(Source(p), m, 0, 4);
  // 0 is the least value of the row, yet the second point is 1: the extremes come from 3, 5, 1 and
  // 4.
  std::vector<JPOINT> expected = {{0, 0}, {1, 0}, {5, 0}};
  EXPECT_EQ(expected, got) << "the first point is not an extreme of its own";
}

TEST(StripTrace, ManySamplesReduceToAtMostThreePointsPerRowWithTheExtremesKept) {
  StripMapping m = Mapping(500, 1000, 1, 1000); // 1000 samples a row
  std::vector<JPoint<int>> p;
  // Scatters the values between -400 and 400 in a repeatable way; the origin at column 500 keeps
  // the columns positive.
  for (int i = 0; i < 100000; ++i) p.emplace_back((i * 7919) % 801 - 400, 0);
  std::vector<JPOINT> got = Reduce(Source(p), m, 0, 99999);
  std::map<int, std::vector<int>> rows;
  // Grouping keeps the order of the points within a row, so index 0 is the first sample, 1 the
  // least and 2 the largest.
  for (JPOINT const &q : got) rows[q.y].push_back(q.x);
  EXPECT_EQ(100u, rows.size());
  for (auto const &r : rows) {
    ASSERT_LE(r.second.size(), 3u);
    // Undoes the mapping: row 1000 starts at sample 0 and row 999 at sample 1000.
    int row = r.first, first = (1000 - row) * 1000;
    int lo = 1 << 30, hi = -(1 << 30);
    // Starts after the first sample, which does not count toward the extremes.
    for (int i = first + 1; i < first + 1000; ++i) {
      lo = std::min(lo, p[i].x + 500);
      hi = std::max(hi, p[i].x + 500);
    }
    EXPECT_EQ(p[first].x + 500, r.second[0]) << row;
    EXPECT_EQ(lo, r.second[1]) << row;
    EXPECT_EQ(hi, r.second[2]) << row;
  }
  EXPECT_LE(got.size(), static_cast<size_t>(StripTraceCapacity(m, 0, 99999)));
}

// Long strips are drawn from the channel's summary of extremes in blocks:
// the points are those the samples give, for flat, spiky and saturated
// signals, every rotation and both components, balance points near the
// ends of the 32-bit range, rows of a few to many blocks, and stretches that
// begin and end anywhere (block edges, the first and the last sample).
TEST(StripTrace, TheSummaryGivesTheTraceOfTheSamples) {
  int const n = 300000;
  struct Signal {
    char const *what;
    std::function<JPoint<int>(int)> at;
  };
  // Unsigned arithmetic wraps around by definition, and the fixed start gives the same walk on
  // every run. The steps lie between -100 and 100 across and -75 and 75 down, so 300,000 of them
  // cannot overflow an int.
  unsigned walk = 1;
  std::vector<JPoint<int>> noisy(n);
  int x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    walk = walk * 1103515245u + 12345u;
    x += static_cast<int>((walk >> 8) % 201) - 100;
    y += static_cast<int>((walk >> 16) % 151) - 75;
    noisy[static_cast<size_t>(i)] = JPoint<int>(x, y);
  }
  Signal const signals[] = {
      {"a noisy drift", [&](int i) { return noisy[static_cast<size_t>(i)]; }},
      {"flat", [](int) { return JPoint<int>(-7, 7); }},
      {"spiky", [](int i) { return i % 9973 == 5 ? JPoint<int>(i % 2 ? INT_MAX : INT_MIN, i % 3 ? INT_MIN : INT_MAX)
                                                 : JPoint<int>(i % 5, -(i % 7)); }},
      {"saturated", [](int i) { return (i / 5000) % 3 == 0 ? JPoint<int>(32767, -32768)
                                       : (i / 5000) % 3 == 1 ? JPoint<int>(INT_MIN, INT_MAX)
                                                             : JPoint<int>((i * 37) % 65536 - 32768, 0); }},
  };
  struct View {
    // extY is the samples a row, and s1 and s2 are the first and last sample drawn. A stretch may
    // begin inside a row: 5000 at 160 a row starts 40 samples into its row.
    int extY, s1, s2, rotation, axis;
    JPoint<int> bal;
  } const views[] = {
      {128, 0, n - 1, 0, 0, {0, 0}},          {129, 0, n - 1, 0, 1, {0, 0}},
      {1000, 12345, 177777, 0, 0, {-5, 9}},   {4096, 64, n - 64, 0, 1, {INT_MIN, INT_MAX}},
      {70001, 3, n - 1, 0, 0, {INT_MAX, 0}},  {n, 0, n - 1, 0, 1, {0, 0}},
      {333, 0, n - 1, 90, 0, {0, 0}},         {1000, 1, n - 2, 180, 1, {100, -100}},
      {2048, 65536, 262143, 270, 0, {0, 0}},  {500, 0, n - 1, 30, 0, {-3, 4}},
      {777, 99, 250000, 45, 1, {0, 0}},       {10000, 0, n - 1, -17, 0, {INT_MIN, INT_MIN}},
      {65536, 0, n - 1, 359, 1, {12, 13}},    {160, 5000, 5639, 123, 0, {0, 0}},
  };
  std::vector<JPoint<int>> points(n);
  for (Signal const &signal : signals) {
    for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = signal.at(i);
    // Made after the buffer has been refilled, since the same buffer serves all signals and a
    // summary holds for the values it was made from.
    PointSummary summary(points.data(), n);
    for (View const &v : views) {
      StripTraceSource src{points.data(), n, false, v.rotation, v.bal, v.axis};
      // The origin puts the row of s2 at row 3, so the rows stay positive whatever the scale.
      StripMapping m = Mapping(100, v.s2 / v.extY + 3, 7, v.extY);
      // The second buffer has room for one more row of three points than expected, so a trace that
      // is a row too long shows up as a difference.
      std::vector<JPOINT> plain = Reduce(src, m, v.s1, v.s2), fast(plain.size() + 3);
      fast.resize(static_cast<size_t>(ReduceStripTraceSummary(src, summary, m, v.s1, v.s2, fast.data())));
      EXPECT_EQ(plain, fast) << signal.what << ", " << v.extY << " samples a row, samples " << v.s1 << " to "
                             << v.s2 << ", rotation " << v.rotation << ", axis " << v.axis;
    }
  }
}

namespace {
// The pixels of a memory context, row by row.
std::vector<uint32_t> Pixels(JMemDC &dc, int w, int h) {
  std::vector<uint32_t> bits;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bits.push_back(GetPixel(dc.getHDC(), x, y));
  return bits;
}
} // namespace

// The strip chart's drawing of a long channel (from its summary) puts the
// pixels of the trace reduced from every sample.
TEST(StripTrace, ALongStripDrawsThePixelsOfItsSamples) {
  int const n = 400000, W = 60, H = 400;
  Channel chan(JString(L"RAW"));
  // The points must exist before the loops below write to them by index.
  chan.setNumPoint(n);
  DataSet ds;
  for (int signal = 0; signal < 3; ++signal) {
    for (int i = 0; i < n; ++i)
      chan.points[i] = signal == 0 ? JPoint<int>(25, 25)
                       : signal == 1 ? (i % 7919 == 3 ? JPoint<int>(INT_MAX, INT_MIN) : JPoint<int>(i % 13, 0))
                                     : JPoint<int>((i / 4000) % 2 ? 32767 : -32768, i % 1000);
    // The values were written in place into the same buffer, so the channel has to be told before
    // it is drawn from its summary.
    chan.pointsChanged();
    chan.rotation = signal == 2 ? 30 : 0;
    // With 2048 units a column, values near 32768 move 16 columns from the middle and stay inside
    // the 60, while the INT_MAX spikes run far out and test the clipping.
    StripMapping m = Mapping(W / 2, n / 1000 + 1, 1 << 11, 1000);
    JMemDC summary(W, H), plain(W, H);
    for (JMemDC *dc : {&summary, &plain}) dc->fillRect(DCRect(0, 0, W, H), RGB(0, 0, 0));
    DrawStripTrace(summary, ds, chan, 0, m, 0, H - 1, RGB(255, 255, 255));
    int s1 = 0, s2 = 0;
    ASSERT_TRUE(StripSampleRange(m, 0, H - 1, n, s1, s2));
    StripTraceSource src{chan.points.items, n, false, chan.rotation, chan.bal, 0};
    // The comparison goes through the plain reduction over the same sample range and draws it with
    // the same colour as the summary's trace.
    std::vector<JPOINT> trace = Reduce(src, m, s1, s2);
    plain.setPen(RGB(255, 255, 255), PS_SOLID, 0);
    plain.drawLines(trace.data(), static_cast<int>(trace.size()));
    std::vector<uint32_t> got = Pixels(summary, W, H), expected = Pixels(plain, W, H);
    EXPECT_EQ(expected, got) << "signal " << signal;
    // Two black pictures would also be equal, so some pixel must differ from the background.
    EXPECT_NE(std::count(expected.begin(), expected.end(), 0u), static_cast<long>(expected.size()))
        << "signal " << signal << " draws something";
  }
}

// A summary of millions of points is made by threads: the trace is still that of the samples.
TEST(StripTrace, ALongChannelsSummaryGivesTheTraceOfTheSamples) {
  int const n = (1 << 22) + 777;
  std::vector<JPoint<int>> points(static_cast<size_t>(n));
  // The product is taken in 64 bits, as 4 million times 7919 does not fit in an int. One sample in
  // 1,000,003 is raised by 500,000, a lone peak that the summary must not lose.
  for (int i = 0; i < n; ++i)
    points[static_cast<size_t>(i)] =
        JPoint<int>(static_cast<int>((i * 7919LL) % 20011) - 10000 + (i % 1000003 == 7 ? 500000 : 0), i / 3000);
  PointSummary summary(points.data(), n);
  for (int rotation : {0, 30}) {
    StripTraceSource src{points.data(), n, false, rotation, JPoint<int>(0, 0), 0};
    StripMapping m = Mapping(100, n / 4096 + 2, 50, 4096);
    std::vector<JPOINT> plain = Reduce(src, m, 0, n - 1), fast(plain.size() + 3);
    fast.resize(static_cast<size_t>(ReduceStripTraceSummary(src, summary, m, 0, n - 1, fast.data())));
    EXPECT_EQ(plain, fast) << "rotation " << rotation;
  }
}

// A summary belongs to its points: it no longer covers them once they change.
TEST(StripTrace, ASummaryCoversOnlyThePointsItWasMadeFrom) {
  std::vector<JPoint<int>> p(100000, JPoint<int>(1, 2));
  PointSummary summary(p.data(), static_cast<int>(p.size()));
  EXPECT_TRUE(summary.covers(p.data(), static_cast<int>(p.size())));
  // The count is part of the match: the same buffer with one point fewer is not covered.
  EXPECT_FALSE(summary.covers(p.data(), static_cast<int>(p.size()) - 1));
  for (auto &q : p) q = JPoint<int>(3, 4);
  // Address and count still match here, so the answer has to depend on the values themselves.
  EXPECT_FALSE(summary.covers(p.data(), static_cast<int>(p.size()))) << "new values in the same buffer";
}

// Unturned channels take a row's extremes of one coordinate less the balance:
// each row's points are those of its samples, by the definition, for either
// component and balance points at the ends of the 32-bit range.
TEST(StripTrace, AnUnturnedRowsPointsFollowItsSamplesWhateverTheBalance) {
  std::vector<JPoint<int>> p;
  // Scatters the largest and smallest int among ordinary values, at different samples for the two
  // components.
  for (int i = 0; i < 300; ++i)
    p.emplace_back(i % 37 == 5 ? INT_MAX : i % 41 == 7 ? INT_MIN : (i * 7919) % 2001 - 1000,
                   i % 29 == 3 ? INT_MIN : i % 31 == 1 ? INT_MAX : (i * 104729) % 3001 - 1500);
  struct Case {
    int axis, extY;
    JPoint<int> bal;
  } const cases[] = {{0, 7, {0, 0}},          {1, 7, {0, 0}},        {0, 13, {INT_MAX, 0}},
                     {1, 13, {0, INT_MIN}},   {0, 1, {-5, 5}},       {1, 300, {INT_MIN, INT_MAX}}};
  for (Case const &c : cases) {
    StripTraceSource src{p.data(), static_cast<int>(p.size()), false, 0, c.bal, c.axis};
    StripMapping m = Mapping(50, 300 / c.extY + 2, 1 << 20, c.extY);
    int s1 = 3, s2 = 296;
    auto column = [&](int i) {
      // The difference needs 64 bits: INT_MAX less a balance of INT_MIN is 4,294,967,295.
      long long v = static_cast<long long>(c.axis ? p[i].y : p[i].x) - (c.axis ? c.bal.y : c.bal.x);
      return m.columnOf(static_cast<double>(v));
    };
    std::vector<JPOINT> expected;
    // Walks row by row, not sample by sample; the step to the next row is the last line of the
    // body.
    for (int i = s1; i <= s2;) {
      // The end of the row or of the stretch, whichever comes first. With 7 samples a row the walk
      // from sample 3 takes 3 to 6, then 7 to 13.
      int end = std::min<int>(s2, static_cast<int>((i / c.extY + 1) * c.extY - 1));
      int y = m.orgY - i / c.extY;
      expected.push_back(JPOINT(column(i), y));
      // A row with a single sample has no extremes and gives one point, as happens throughout when
      // extY is 1.
      if (end > i) {
        int lo = column(i + 1), hi = lo;
        for (int k = i + 2; k <= end; ++k) lo = std::min(lo, column(k)), hi = std::max(hi, column(k));
        expected.push_back(JPOINT(lo, y));
        expected.push_back(JPOINT(hi, y));
      }
      i = end + 1;
    }
    EXPECT_EQ(expected, Reduce(src, m, s1, s2)) << "axis " << c.axis << ", " << c.extY << " samples a row, balance "
                                                << c.bal.x << ", " << c.bal.y;
  }
}

TEST(StripTrace, TheComponentIsTakenAfterBalanceAndRotation) {
  std::vector<JPoint<int>> p = {{110, 20}};
  // Less the balance, (110, 20) becomes (100, 10). Turning first and balancing afterwards would
  // give -30 across instead of -10, so the order matters. The 0.0 and 1.0 passed below are the
  // cosine and sine of 90 degrees.
  StripTraceSource src{p.data(), 1, false, 90, JPoint<int>(10, 10), 0};
  // Rotated by 90 degrees, (100, 10) has horizontal component -10 and vertical 100.
  EXPECT_NEAR(-10, StripComponent(src, 0.0, 1.0, 0), 1e-9);
  src.axis = 1;
  EXPECT_NEAR(100, StripComponent(src, 0.0, 1.0, 0), 1e-9);
}

TEST(StripTrace, WhileAcquiringSampleIndexesWrapAroundTheRing) {
  std::vector<JPoint<int>> p = Xs({10, 20, 30, 40});
  StripTraceSource src = Source(p, true);
  // In a ring of four, index 5 is sample 1 and index -1 is the last one. The remainder operator
  // alone gives -1 for -1, so negative indexes need care.
  EXPECT_EQ(20, StripComponent(src, 1, 0, 5));
  EXPECT_EQ(40, StripComponent(src, 1, 0, -1));
  StripMapping m = Mapping(0, 10, 1, 1);
  // Samples 6 to 8 come from places 2, 3 and 0, but their rows follow the unwrapped index: 10 - 6
  // = 4, then 3 and 2.
  std::vector<JPOINT> got = Reduce(src, m, 6, 8);
  std::vector<JPOINT> expected = {{30, 4}, {40, 3}, {10, 2}};
  EXPECT_EQ(expected, got);
}

TEST(StripScroll, TheCursorMovesFreelyBetweenTheMargins) {
  struct Case {
    char const *what;
    int row, delta, half;
    bool margin;
    int marginSamples, scale, Hc;
    // The wanted row is row + delta, held between margin and Hc - margin - 1, here 10 and 289;
    // what is cut off becomes the scroll. So 310 stops at 289 and scrolls by -21. The strip margin
    // adds 900 / 30 = 30 rows to the band's 10. The total is limited to half the window, 150,
    // which leaves row 149 as the lower bound.
    StripScrollMove move;
  } cases[] = {
      {"inside", 100, 20, 10, false, 0, 30, 300, {120, 0}},
      {"at the top margin", 50, -40, 10, false, 0, 30, 300, {10, 0}},
      {"past the top margin", 50, -45, 10, false, 0, 30, 300, {10, 5}},
      {"at the bottom margin", 250, 39, 10, false, 0, 30, 300, {289, 0}},
      {"past the bottom margin", 250, 60, 10, false, 0, 30, 300, {289, -21}},
      {"with the strip margin", 100, -70, 10, true, 900, 30, 300, {40, 10}},
      {"strip margin off", 100, -70, 10, false, 900, 30, 300, {30, 0}},
      {"margin limited to half the window", 100, 60, 10, true, 9000, 30, 300, {149, -11}},
  };
  for (auto const &c : cases) {
    StripScrollMove m = StripScrollRule(c.row, c.delta, c.half, c.margin, c.marginSamples, c.scale, c.Hc);
    EXPECT_EQ(c.move.cursorRow, m.cursorRow) << c.what;
    EXPECT_EQ(c.move.scrollBy, m.scrollBy) << c.what;
  }
}

TEST(StripZoom, FromTheCentreToThePointer) {
  int top = 0, scale = 0;
  // The top is the larger of pointer and centre, and the scale is their distance over the height:
  // 6000 / 300 = 20.
  StripZoom(10000, 4000, 300, top, scale);
  EXPECT_EQ(10000, top);
  EXPECT_EQ(20, scale);
  // A pointer below the centre makes the centre the top, and the distance counts without its sign:
  // 3000 / 300 = 10.
  StripZoom(1000, 4000, 300, top, scale);
  EXPECT_EQ(4000, top);
  EXPECT_EQ(10, scale);
  StripZoom(4000, 4000, 300, top, scale);
  // A distance of 0 would give a scale of 0, so it is raised to 1.
  EXPECT_EQ(1, scale) << "the pointer on the centre point";
  StripZoom(9000, 0, 0, top, scale);
  EXPECT_EQ(9000, scale) << "no strip height is taken as one row";
}
