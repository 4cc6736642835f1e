// The balance dialog's figures without a window: balance in percent (75% and
// more marked white on red), spread, correlation ("???" without spread),
// peak-to-peak size and bits over the Lissajous window, gains, the slot
// table's over-range flags and encoders, the point information, and the option
// file of versions 1 and 2.
#include <basislib/balancedlg.h>
#include <basislib/dataset.h>
#include <basislib/squaredistance.h>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

namespace {

Channel Points(std::vector<JPoint<int>> const &points) {
  Channel c(JString(L"RAW"));
  for (auto const &p : points) c.points.add(p);
  return c;
}

// A data set of one channel over the points, centred at c with the window before/after.
void Prepare(DataSet &ds, std::vector<JPoint<int>> const &points, int c, int before, int after) {
  // Clearing first lets one DataSet serve several cases, with channel 0 being the one just made.
  ds.chans.clear();
  ds.chans.add(Points(points));
  ds.header.num_sample = static_cast<uint32_t>(points.size());
  ds.center_point = c;
  ds.liss_before = before;
  ds.liss_after = after;
}

std::string Text(DataSet &ds, int column) { return Narrow(GetBalanceCell(ds, 0, column).text); }

} // namespace

TEST(BalanceFigures, BalanceInPercent) {
  DataSet ds;
  // 24576 is three quarters of 32768 and just reaches the mark, while 24000 is 73.2 percent and
  // stays plain. The negative case shows that the mark goes by magnitude.
  struct Case {
    int x;
    char const *text;
    bool marked;
  } cases[] = {{24576, "  75%", true}, {24000, "  73%", false}, {-24576, " -75%", true}, {0, "   0%", false}};
  for (auto const &c : cases) {
    Prepare(ds, {{c.x, 0}, {c.x, 0}}, 0, 0, 1);
    BalanceCell cell = GetBalanceCell(ds, 0, BAL_X);
    EXPECT_EQ(c.text, Narrow(cell.text)) << c.x;
    EXPECT_EQ(c.marked ? 0x0000FFu : TABLE_DEFAULT_COLOR, cell.background) << c.x;
    EXPECT_EQ(c.marked ? 0xFFFFFFu : TABLE_DEFAULT_COLOR, cell.foreground) << c.x;
  }
}

TEST(BalanceFigures, WindowStatistics) {
  DataSet ds;
  // The points are 5 apart, and log2 of 5 is 2.32, hence 2.3 bits. The means are 1.5 and 2, and
  // both points lie exactly that far from them. The deviation divides by the number of points;
  // dividing by one less would give 2.121 for x.
  Prepare(ds, {{0, 0}, {3, 4}}, 0, 0, 1);
  EXPECT_EQ("        5.00", Text(ds, BAL_VOLTS));
  EXPECT_EQ(" 2.3", Text(ds, BAL_BITS));
  EXPECT_EQ("  1.500", Text(ds, BAL_DEV_X));
  EXPECT_EQ("  2.000", Text(ds, BAL_DEV_Y));
  EXPECT_EQ("  1.000", Text(ds, BAL_CORR));

  // x stays at 7, so its deviation is 0 and the correlation, which would divide by it, has no
  // value.
  Prepare(ds, {{7, 1}, {7, 5}, {7, 9}}, 1, 1, 1);
  EXPECT_EQ("  0.000", Text(ds, BAL_DEV_X));
  EXPECT_EQ("???", Text(ds, BAL_CORR)) << "no spread in x";

  // The mean is 0 and the squares sum to 18000000, so over 3 points the deviation is the root of
  // 6000000, about 2449.49.
  Prepare(ds, {{0, 0}, {3000, 0}, {-3000, 0}}, 1, 1, 1);
  EXPECT_EQ("   2449", Text(ds, BAL_DEV_X)) << "1000 and more without decimals";

  Prepare(ds, {{1, 1}, {2, 2}, {3, 3}}, 0, 1, 1); // the window reaches before point 0
  EXPECT_EQ("", Text(ds, BAL_DEV_X));
  EXPECT_EQ("", Text(ds, BAL_CORR));
  EXPECT_EQ("", Text(ds, BAL_VOLTS));
  EXPECT_EQ("", Text(ds, BAL_BITS));
  EXPECT_EQ("   0%", Text(ds, BAL_X)) << "the balance still shows";
}

// "VOLTS" comes from the convex hull of the window: the largest distance of
// all its pairs, exactly, for extreme, coincident, collinear and opposite points.
TEST(BalanceFigures, PeakToPeakIsTheLargestDistanceOfAllPairs) {
  // The first set spans 4294967295 on both axes, so its largest squared distance is almost 2 to
  // the 65th and does not fit 64 bits. The collinear set has its ends 16 apart, with the left end
  // given twice. In the last set two pairs compete, and the one spanning 65535 on each axis beats
  // the one spanning 49151.
  std::vector<std::vector<JPoint<int>>> sets = {
      {{INT_MIN, INT_MIN}, {0, 0}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}},
      {{5, 5}, {5, 5}, {5, 5}},
      {{-7, 1}, {0, 1}, {9, 1}, {2, 1}, {-7, 1}},
      {{1000, 0}, {0, 3}, {-1000, 0}, {0, -3}, {1000, 0}},
      {{24575, -24576}, {-24576, 24575}, {32767, 32767}, {-32768, -32768}, {0, 1}},
  };
  for (size_t k = 0; k < sets.size(); ++k) {
    std::vector<JPoint<int>> const &p = sets[k];
    SquaredDist most;
    for (size_t i = 0; i < p.size(); ++i)
      for (size_t j = i + 1; j < p.size(); ++j)
        if (SquaredDistance(p[i], p[j]) > most) most = SquaredDistance(p[i], p[j]);
    Channel c = Points(p);
    int last = static_cast<int>(p.size()) - 1;
    // Centre 0 with nothing before and last after covers the whole set, and a sample count of last
    // + 1 puts the window's end exactly on the final point.
    BalanceStats s = ComputeBalanceStats(c, 0, 0, last, last + 1);
    ASSERT_TRUE(s.has_window) << "set " << k;
    EXPECT_EQ(std::sqrt(most.value()), s.volts) << "set " << k;
  }
}

// A scroll step's statistics of every channel (long windows on threads) are
// each channel's own, windows that reach past the data included.
TEST(BalanceFigures, AStepsStatisticsAreEachChannelsOwn) {
  DataSet ds;
  int const n = 30000;
  for (int c = 0; c < 13; ++c) {
    std::vector<JPoint<int>> p;
    // The products are formed in 64 bits because 29999 * 104729 is above 3 billion. Channel 3 has
    // a constant y and so no correlation, and channel 5 carries one huge x at the middle sample.
    for (int i = 0; i < n; ++i)
      p.emplace_back(static_cast<int>((i * (7919LL + c)) % 4001) - 2000 + (c == 5 && i == n / 2 ? INT_MAX / 2 : 0),
                     c == 3 ? 7 : static_cast<int>((i * 104729LL) % (300 + c)) - i / 1000);
    ds.chans.add(Points(p));
  }
  ds.header.num_sample = n;
  // The later windows test the edges: 100 - 100 starts at sample 0 and 100 - 101 one before it; n
  // - 10 + 9 ends on the last sample, 29999, and + 10 one past it. The second window is a single
  // point.
  struct Window {
    int centre, before, after;
  } const windows[] = {{n / 2, 4000, 4000}, {n / 2, 0, 0}, {100, 100, 2}, {100, 101, 2}, {n - 10, 5, 9}, {n - 10, 5, 10}};
  for (Window const &w : windows) {
    ds.center_point = w.centre;
    ds.liss_before = w.before;
    ds.liss_after = w.after;
    std::vector<BalanceStats> got = ComputeWindowStats(ds);
    ASSERT_EQ(static_cast<size_t>(ds.numChan()), got.size());
    for (int c = 0; c < ds.numChan(); ++c) {
      BalanceStats one = ComputeBalanceStats(ds.chans[c], w.centre, w.before, w.after, n);
      BalanceStats const &all = got[static_cast<size_t>(c)];
      SCOPED_TRACE(testing::Message() << "channel " << c << ", window " << w.centre << " -" << w.before << " +"
                                      << w.after);
      EXPECT_EQ(one.has_window, all.has_window);
      EXPECT_EQ(one.has_corr, all.has_corr);
      EXPECT_EQ(one.volts, all.volts);
      EXPECT_EQ(one.dev_x, all.dev_x);
      EXPECT_EQ(one.dev_y, all.dev_y);
      EXPECT_EQ(one.corr, all.corr);
      EXPECT_EQ(one.bal_x, all.bal_x);
      EXPECT_EQ(one.bal_y, all.bal_y);
    }
  }
  ds.chans.clear();
  EXPECT_TRUE(ComputeWindowStats(ds).empty());
}

TEST(BalanceFigures, GainsSlotsAndPointInformation) {
  DataSet ds;
  Prepare(ds, {{0, 0}, {0, 0}, {0, 0}}, 1, 1, 1);
  ds.chans[0].context = 0;
  ds.chans[0].test_coil = 2;
  ds.chans[0].aux_code = 7;
  CoilGainChan g;
  g.context = 0;
  g.test_coil = 2;
  // Gains run parallel to the points, and the channel finds them through equal context and
  // test_coil: centre 1 picks 24, and aux_code supplies the 7.
  g.gains.add(12);
  g.gains.add(24);
  g.gains.add(-1);
  ds.gain_chans.add(g);
  EXPECT_EQ("24/ 7", Text(ds, BAL_GAIN));
  ds.center_point = 2;
  EXPECT_EQ("", Text(ds, BAL_GAIN)) << "a negative gain shows nothing";

  SlotStatusChan s;
  s.context = 1;
  // One status word for each point; 0x104 sets bits 2 and 8 and sits at point 1, the centre for
  // the checks below. Coil 35 comes to bit 2 because 34 mod 32 is 2.
  for (unsigned w : {0u, 0x104u, 0u}) {
    SlotStatus2 st;
    st.word = w;
    s.status.add(st);
  }
  ds.status_chans.add(s);
  ds.center_point = 1;
  EXPECT_EQ("2", Narrow(GetSlotCell(ds, 1, 0, 0).text));
  EXPECT_EQ(0x0000FFu, GetSlotCell(ds, 1, 3, 0).background) << "coil 3 is bit 2";
  EXPECT_EQ(TABLE_DEFAULT_COLOR, GetSlotCell(ds, 1, 9, 0).background) << "coil 9 is bit 0 beyond 8 bits: 0x100 is cut";
  EXPECT_EQ(0x0000FFu, GetSlotCell(ds, 1, 35, 0).background) << "coil 35 wraps to bit 2";
  EXPECT_EQ(TABLE_DEFAULT_COLOR, GetSlotCell(ds, 0, 3, 0).background) << "no status of slot 1";

  EXPECT_EQ("1", Narrow(BalancePointText(ds, 0)));
  EXPECT_EQ("", Narrow(BalancePointText(ds, 1)));
  ds.time_stamps.add(0);
  // Stamps are also indexed by point, so centre 1 reads this one; the text is the stamp divided by
  // a thousand million.
  ds.time_stamps.add(1500000000LL);
  ds.flag_words.add(0);
  // 0x1A5 is 1 1010 0101 in binary, and the text shows only the low eight bits.
  ds.flag_words.add(0x1A5);
  EXPECT_EQ("    1.5000000", Narrow(BalancePointText(ds, 1)));
  EXPECT_EQ("10100101", Narrow(BalancePointText(ds, 2)));
}

TEST(BalanceOptions, Versions1And2) {
  TempDir tmp;
  BalanceOptions o;
  o.show_stats = true;
  o.show_gains = true;
  o.show_slots = true;
  ASSERT_TRUE(o.store(tmp.jfile(L"balancedlg.opt"), false));
  ByteWriter v2;
  // The option bytes follow the file header in the order stats, volts, bits, gains, slots; version
  // 1 ends after the first three.
  v2.fileHeader(L"Balance Dialog Options", 2, 0).u8(1).u8(0).u8(0).u8(1).u8(1);
  EXPECT_EQ(v2.get(), ReadFileBytes(tmp.file(L"balancedlg.opt")));

  ByteWriter v1;
  v1.fileHeader(L"Balance Dialog Options", 1, 0).u8(0).u8(1).u8(1);
  ASSERT_TRUE(v1.saveTo(tmp.file(L"v1.opt")));
  BalanceOptions read;
  // Both start as true so that the false values checked below must come from setDefaults, as the
  // version 1 file has no bytes for them.
  read.show_gains = read.show_slots = true;
  read.setDefaults();
  ASSERT_TRUE(read.load(tmp.jfile(L"v1.opt"), false));
  EXPECT_FALSE(read.show_stats);
  EXPECT_TRUE(read.show_volts);
  EXPECT_TRUE(read.show_bits);
  EXPECT_FALSE(read.show_gains) << "version 1 has no gains";
  EXPECT_FALSE(read.show_slots);
}
