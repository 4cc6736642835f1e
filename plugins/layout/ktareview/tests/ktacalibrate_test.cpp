// CALIBRATE on synthetic signals: the peak-to-peak pair and its angle, the
// rotation that turns it away, the half-circle flip when the first half lies
// below the second, the volts per count, and a flat channel skipped.
#include <ktareview/ktacalibrate.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <gtest/gtest.h>

namespace {

class WithDataSets {
public:
  WithDataSets() {
    if (!ChanType::numChanType()) ChanType::LoadDLL();
    if (!CurveType::numCurveType()) CurveType::LoadDLL();
    DataSet::init();
  }
  ~WithDataSets() { DataSet::freeAll(); }
};

int const N = 101; // points 0..100: first half 0..50, second half 50..100

// A swing along the horizontal axis in the first half, then a smaller swing
// at the height `secondY` in the second half.
void FillSwing(Channel &c, int secondY) {
  for (int i = 0; i < 50; ++i) c.points[i] = JPoint<int>(-100 + 4 * i, 0);
  for (int i = 50; i < N; ++i) c.points[i] = JPoint<int>(-50 + 2 * (i - 50), secondY);
}

// A data set of just these channels.
DataSet &Prepared(int channels) {
  DataSet &ds = *Dset[0];
  while (ds.numChan()) ds.deleteChan(ds.chans[0]);
  ds.header.num_sample = N;
  for (int k = 0; k < channels; ++k) ds.newChan(JString(L"RAW"));
  for (int k = 0; k < channels; ++k) ds.chans[k].setNumPoint(N);
  ds.center_point = 50;
  ds.liss_before = 50;
  ds.liss_after = 50;
  return ds;
}

} // namespace

TEST(KtaCalibrate, ThePeakPairAndItsAngle) {
  JPoint<int> pts[] = {{0, 0}, {10, 10}, {-10, -10}, {10, 10}, {0, 5}};
  ktacal::PeakPair p = ktacal::FindPeakToPeak(pts, 5, 0, 4);
  EXPECT_EQ(1, p.i); // (1, 2) found before the tie (2, 3)
  EXPECT_EQ(2, p.j);
  EXPECT_EQ(800, p.dist2);
  EXPECT_EQ(-135, ktacal::PairAngle(pts[1], pts[2]));
  struct Case {
    int angle, rotation;
  } const cases[] = {{0, 0}, {30, 330}, {-135, 135}, {180, 180}, {-360, 0}};
  for (Case const &c : cases) EXPECT_EQ(c.rotation, ktacal::RotationFor(c.angle)) << c.angle;
}

TEST(KtaCalibrate, AFirstHalfBelowTheSecondTurnsHalfACircle) {
  WithDataSets sets;
  struct Case {
    int secondY, rotation;
  } const cases[] = {{20, 180}, {-20, 0}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.secondY);
    DataSet::init();
    DataSet &ds = Prepared(1);
    FillSwing(ds.chans[0], c.secondY);
    std::vector<ktacal::ChannelResult> r = ktacal::CalibrateDataSet(ds, 2.0);
    ASSERT_EQ(1u, r.size());
    EXPECT_FALSE(r[0].skipped);
    EXPECT_EQ(c.rotation, ds.chans[0].rotation);
    EXPECT_EQ(100, ds.chans[0].meas.amplitude); // the second half's swing
    EXPECT_DOUBLE_EQ(2.0 / 100, ds.chans[0].volts_per_unit);
    EXPECT_DOUBLE_EQ(2.0, ds.chans[0].meas.volts);
    EXPECT_EQ(JString(L"Vpp"), ds.chans[0].meas.type_name);
  }
}

TEST(KtaCalibrate, AChannelWithoutAmplitudeIsSkippedAndKeepsItsScale) {
  WithDataSets sets;
  DataSet &ds = Prepared(2);
  FillSwing(ds.chans[0], -20);
  for (int i = 0; i < N; ++i) ds.chans[1].points[i] = JPoint<int>(7, 7);
  ds.chans[1].rotation = 45;
  ds.chans[1].volts_per_unit = 0.5;
  std::vector<ktacal::ChannelResult> r = ktacal::CalibrateDataSet(ds, 2.0);
  ASSERT_EQ(2u, r.size());
  EXPECT_FALSE(r[0].skipped);
  EXPECT_TRUE(r[1].skipped);
  EXPECT_EQ(45, ds.chans[1].rotation);
  EXPECT_DOUBLE_EQ(0.5, ds.chans[1].volts_per_unit);
}
