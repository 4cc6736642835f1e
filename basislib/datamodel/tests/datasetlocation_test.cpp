// Landmarks, positions and locations of a data set, the probe speed, and the
// status texts of scrolling.
#include "basistest.h"
#include <basislib/layoutlist.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <tavik/jfolder.h>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {
// Makes a landmark whose distance within its leg and along the whole tube are equal. Leg 1 is the
// hot leg and 0 the cold one; a point of -1 means that the landmark has not been located in the
// data.
Landmark Land(wchar_t const *name, wchar_t const *type, int leg, float distance, int point) {
  Landmark l;
  l.name = name;
  l.type = type;
  l.leg = leg;
  l.dist = distance;
  l.comp_dist = distance;
  l.loc_index = point;
  return l;
}

// Hot-leg supports 01H at 10 and 02H at 20, located at points 100 and 200 (0.1 a point).
std::unique_ptr<DataSet> TwoSupports() {
  LoadTreeTypes();
  std::unique_ptr<DataSet> ds(new DataSet(0));
  // Index 0 is 01H and index 1 is 02H. The tests address them by these indexes and insert others
  // between them in order of distance.
  ds->landmarks.add(Land(L"01H", L"TSP", 1, 10, 100));
  ds->landmarks.add(Land(L"02H", L"TSP", 1, 20, 200));
  return ds;
}

} // namespace

TEST(PointToPos, InterpolatesBetweenLocatedSupports) {
  auto ds = TwoSupports();
  // 10 + (150 - 100) * 0.1 = 15. The call also leaves the rate in pos_per_point, which other
  // methods fall back on when only one landmark is located.
  EXPECT_NEAR(15.0, ds->pointToPos(150), 1e-9);
  EXPECT_NEAR(0.1, ds->pos_per_point, 1e-12);
  EXPECT_NEAR(20.0, ds->pointToPos(200), 1e-9);
  // At the first landmark itself nothing lies below it, and the first counting
  // landmark is that one: no position, and the location is counted from it.
  EXPECT_EQ(NO_POSITION, ds->pointToPos(100));
  TubeLoc at = ds->pointToLoc(100);
  EXPECT_EQ(JString(L"01H"), at.landmark);
  EXPECT_EQ(0.0f, at.offset);
}

TEST(PointToPos, ExtrapolatesFromTheNearestAtTheRateToTheFirstCountingLandmark) {
  auto ds = TwoSupports();
  // The nearest landmark is 02H. Its rate to 01H is (20 - 10) / (200 - 100) = 0.1, so the position
  // is 20 + 100 * 0.1 = 30.
  EXPECT_NEAR(30.0, ds->pointToPos(300), 1e-9);
  EXPECT_EQ(NO_POSITION, ds->pointToPos(50)) << "below the first support, which is itself the first";
}

TEST(PointToPos, BarsAndBaffleWrapsAreReferencesButNoRate) {
  auto ds = TwoSupports();
  // The bar stands at 15.5, half an inch off the line through the supports. That tells the two
  // references apart: counted from 01H, point 160 would be 16.0; counted from the bar it is 15.5 +
  // 10 * 0.1 = 16.5.
  ds->landmarks.insert(Land(L"AV1", L"AVB", 1, 15.5f, 150), 1);
  EXPECT_FALSE(DataSet::allowableClosest(ds->landmarks[1]));
  EXPECT_NEAR(16.5, ds->pointToPos(160), 1e-6) << "rate 0.1 from the supports, counted from the bar";
  EXPECT_NEAR(0.1, ds->pos_per_point, 1e-12);
}

TEST(PointToPos, WithOneLocatedLandmarkThereIsNoPosition) {
  auto ds = TwoSupports();
  ds->pointToPos(150); // a rate is known
  // With 02H no longer located there is no pair to take a rate from. pointToPos() then refuses,
  // whereas pointToLoc() goes on with the rate kept from the call above: 50 points * 0.1 = 5.0.
  ds->landmarks[1].loc_index = -1;
  EXPECT_EQ(NO_POSITION, ds->pointToPos(150));
  TubeLoc loc = ds->pointToLoc(150);
  EXPECT_EQ(JString(L"01H"), loc.landmark) << "named after the first located, at the last known rate";
  EXPECT_NEAR(5.0, loc.offset, 1e-6);
  EXPECT_EQ(150, loc.point);
  DataSet none(0);
  EXPECT_FALSE(none.pointToLoc(5).isValid()) << "no rate known, no landmarks: an empty location";
}

// Before any rate is known (a file just read, opened on its first signal), a
// point on a located landmark is named after it; other points have no location.
TEST(PointToLoc, WithoutARateAPointOnALandmarkIsThatLandmark) {
  auto ds = TwoSupports();
  ds->landmarks.insert(Land(L"TEH", L"TEH", 1, 0, 20), 0);
  // The case depends on no rate having been worked out yet, so this is asserted before the first
  // call.
  ASSERT_EQ(0.0, ds->pos_per_point);
  TubeLoc on = ds->pointToLoc(20);
  EXPECT_EQ(JString(L"TEH"), on.landmark);
  EXPECT_EQ(0.0f, on.offset);
  EXPECT_EQ(20, on.point);
  EXPECT_EQ(0.0, ds->pos_per_point) << "no rate from a single landmark";
  EXPECT_FALSE(ds->pointToLoc(10).isValid()) << "below the first landmark";
}

TEST(PosToPoint, InterpolatesRoundsAndRefuses) {
  auto ds = TwoSupports();
  EXPECT_EQ(150, ds->posToPoint(15.0));
  // (15.45 - 10) / 0.1 is 54.5 points past 01H at 100.
  EXPECT_EQ(155, ds->posToPoint(15.45)) << "154.5 rounds up";
  EXPECT_EQ(-1, ds->posToPoint(-0.5));
  // As a float this still differs from 10, so the distances are compared with a tolerance.
  // Dividing by so small a gap would put the point far outside the data.
  ds->landmarks[1].comp_dist = 10.000001f;
  EXPECT_EQ(-1, ds->posToPoint(15.0)) << "two landmarks at the same distance";
  auto one = TwoSupports();
  // Called for its side effect: it stores the rate 0.1 that posToPoint() uses once 02H is no
  // longer located, giving 100 + 5 / 0.1 = 150.
  one->pointToPos(150);
  one->landmarks[1].loc_index = -1;
  EXPECT_EQ(150, one->posToPoint(15.0)) << "one landmark and the last rate";
  DataSet none(0);
  EXPECT_EQ(-1, none.posToPoint(3.0));
}

TEST(PointToLoc, ProximityChoosesTheLandmarkOnTheHotLeg) {
  auto ds = TwoSupports();
  ScopedValue<double> proximity(Optn.locProximity, 0.5); // "Loc Proximity"
  TubeLoc closeBy = ds->pointToLoc(197); // 0.3 below 02H
  EXPECT_EQ(JString(L"02H"), closeBy.landmark);
  EXPECT_NEAR(-0.3, closeBy.offset, 1e-5);
  EXPECT_EQ(197, closeBy.point);
  EXPECT_NEAR(19.7, closeBy.pos, 1e-5);
  // 0.3 is now more than the proximity, so the offset is counted up from 01H: 97 points * 0.1 =
  // 9.7.
  Optn.locProximity = 0.2;
  TubeLoc farOff = ds->pointToLoc(197);
  EXPECT_EQ(JString(L"01H"), farOff.landmark) << "beyond the proximity: from the support below";
  EXPECT_NEAR(9.7, farOff.offset, 1e-5);
  // Back to the value that chose 02H above, so that only is_user_loc can make the difference.
  Optn.locProximity = 0.5;
  ds->is_user_loc = true; // user-defined landmarks have no proximity
  TubeLoc user = ds->pointToLoc(197);
  EXPECT_EQ(JString(L"01H"), user.landmark);
}

// Positions go on growing past the bend, so on the cold leg the offset is the landmark's distance
// minus the position: 80 - 70.3 = 9.7 from 01C, and 70 - 70.3 = -0.3 from 02C.
TEST(PointToLoc, OnTheColdLegOffsetsCountTheOtherWay) {
  LoadTreeTypes();
  ScopedValue<double> proximity(Optn.locProximity, 0.5); // "Loc Proximity"
  DataSet ds(0);
  ds.landmarks.add(Land(L"02C", L"TSP", 0, 70, 700));
  ds.landmarks.add(Land(L"01C", L"TSP", 0, 80, 800));
  TubeLoc closeBy = ds.pointToLoc(703); // 0.3 past 02C
  EXPECT_EQ(JString(L"02C"), closeBy.landmark);
  EXPECT_NEAR(-0.3, closeBy.offset, 1e-5);
  ds.is_user_loc = true;
  TubeLoc farOff = ds.pointToLoc(703);
  EXPECT_EQ(JString(L"01C"), farOff.landmark);
  EXPECT_NEAR(9.7, farOff.offset, 1e-5);
  ds.is_user_loc = false;
  // Point 850 is position 85, so the offset is 80 - 85 = -5.
  TubeLoc beyond = ds.pointToLoc(850); // only a landmark below
  EXPECT_EQ(JString(L"01C"), beyond.landmark);
  EXPECT_NEAR(-5.0, beyond.offset, 1e-5);
}

TEST(LocToPos, LandmarkNamesAndTheirSides) {
  auto ds = TwoSupports();
  ds->landmarks.add(Land(L"01C", L"TSP", 0, 80, 800));
  // Appended last although it lies at 0, so the list is not in order of distance and "H*" cannot
  // simply take the last hot entry.
  ds->landmarks.add(Land(L"TEH", L"TEH", 1, 0, 10));
  EXPECT_DOUBLE_EQ(12.5, ds->locToPos(L"01H", 2.5));
  // A cold-leg offset is subtracted, 80 - 2.5, where the hot leg adds it, 10 + 2.5.
  EXPECT_DOUBLE_EQ(77.5, ds->locToPos(L"01C", 2.5));
  EXPECT_EQ(-1.0, ds->locToPos(L"XX", 1));
  EXPECT_EQ(125, ds->locToPoint(L"01H", 2.5));
  // 10 - 20 is a negative position, which has no point.
  EXPECT_EQ(-1, ds->locToPoint(L"01H", -20));
  EXPECT_EQ(1, ds->landNameToIndex(L"H*")) << "the hot landmark farthest up";
  EXPECT_EQ(2, ds->landNameToIndex(L"C*"));
  EXPECT_EQ(3, ds->landNameToIndex(L"TEH"));
  EXPECT_EQ(-1, ds->landNameToIndex(L"nope"));
}

TEST(Landmarks, CountingTheMissingOnes) {
  auto ds = TwoSupports();
  // Between the supports, AV1 has a distance but no point and counts as missing; FB1 has neither
  // and does not. The two names may come in either order, and an unknown one gives -1.
  ds->landmarks.insert(Land(L"AV1", L"AVB", 1, 15, -1), 1);
  ds->landmarks.insert(Land(L"FB1", L"FB", 1, -1, -1), 2);
  EXPECT_EQ(1, ds->countMissingLandmarks(L"01H", L"02H")) << "a landmark without a distance is not missing";
  EXPECT_EQ(1, ds->countMissingLandmarks(L"02H", L"01H"));
  EXPECT_EQ(-1, ds->countMissingLandmarks(L"01H", L"XX"));
}

TEST(Landmarks, SettingOneAtTheCentre) {
  auto ds = TwoSupports();
  ds->header.num_sample = 1000;
  // Point 200 is already held by 02H. Setting 03H there takes it over, as two landmarks may not
  // share a point, and the extent is worked out again to end at 03H.
  ds->center_point = 200;
  ds->landmarks.add(Land(L"03H", L"TSP", 1, 30, -1));
  ds->setLandmark(2);
  EXPECT_EQ(200, ds->landmarks[2].loc_index);
  EXPECT_EQ(-1, ds->landmarks[1].loc_index) << "the landmark that was there lets go";
  EXPECT_EQ(JString(L"01H"), ds->begin_loc.landmark);
  EXPECT_EQ(JString(L"03H"), ds->end_loc.landmark);
  EXPECT_EQ(200, ds->end_loc.point);

  // The hook is a plain function, so the object that collects the lines travels along as the self
  // pointer.
  struct Area {
    std::vector<std::pair<int, std::wstring>> lines;
    static void hook(ERRCODE code, JString const &text, void *self) {
      static_cast<Area *>(self)->lines.push_back({code.number, static_cast<wchar_t *>(text)});
    }
  } area;
  SetMessageAreaHook(&Area::hook, &area);
  // Beyond the 1,000 samples. The landmark is not set there and also loses its earlier point 100.
  ds->center_point = 5000;
  ds->setLandmark(0);
  // The hook points at a local object, so it is removed before that object goes out of scope.
  SetMessageAreaHook(nullptr, nullptr);
  EXPECT_EQ(-1, ds->landmarks[0].loc_index);
  ASSERT_EQ(1u, area.lines.size());
  EXPECT_EQ(1041, area.lines[0].first);
  EXPECT_EQ(L"Point 5,000 out of range.", area.lines[0].second);
}

TEST(Landmarks, TheExtentIsAnnounced) {
  auto ds = TwoSupports();
  struct Listener : DataSetHandler {
    int extents = 0;
    // The comparison adds 1 for a change of extent and 0 for other messages.
    void dataSetMessageHandler(DataSetMsg *m) override { extents += m->type == DSET_MSG_EXTENT_CHANGE; }
  } listener;
  // The names start empty, so the first call changes them and sends one message; the second finds
  // the same names.
  ds->computeExtent();
  EXPECT_EQ(1, listener.extents);
  EXPECT_EQ(JString(L"01H"), ds->begin_loc.landmark);
  EXPECT_EQ(100, ds->begin_loc.point);
  ds->computeExtent();
  EXPECT_EQ(1, listener.extents) << "unchanged names announce nothing";
}

TEST(Landmarks, FromTheComponentModelForTheHeadersTube) {
  LoadTreeTypes();
  // SG is the global component model, replaced for this test and put back on the last line.
  SteamGen saved = SG;
  SG = SteamGen();
  // Two sets, so that the tube's set 1 differs from the 0 reported when there is no tube. Both are
  // added before the reference to the second is taken.
  SG.landmark_sets.add(LandmarkSet());
  SG.landmark_sets.add(LandmarkSet());
  LandmarkSet &set = SG.landmark_sets[1];
  Landmark teh = Land(L"TEH", L"TEH", 1, 0, 5), s1 = Land(L"01H", L"TSP", 1, 12, 5), low = Land(L"LOW", L"TSP", 1, 3, 5);
  // The tube is in row 7, so a landmark ending at row 4 is left out, and so is the one whose first
  // row is -1.
  low.last_row = 4;
  Landmark none = Land(L"NON", L"TSP", 1, 4, 5), cold = Land(L"01C", L"TSP", 0, 12, 5);
  none.first_row = -1;
  cold.last_row = -1; // no upper limit
  for (Landmark const &l : {teh, s1, low, none, cold}) set.land.add(l);
  Tube t(7, 3, 0);
  t.landmark_set = 1;
  t.st_len = 100;
  SG.tubes.add(t);
  SG.tubes.add(Tube(1, 1, 0));
  // The tubes were added out of order, so they are sorted before resetLandmarks() looks one up by
  // row and column.
  SG.sortRowCol();
  DataSet ds(0);
  ds.header.row = 7;
  ds.header.col = 3;
  ds.cur_loc.landmark = L"old";
  ds.resetLandmarks();
  ASSERT_NE(nullptr, ds.tube);
  EXPECT_EQ(1, ds.auto_loc_set);
  ASSERT_EQ(3, ds.landmarks.getCount());
  EXPECT_EQ(JString(L"TEH"), ds.landmarks[0].name);
  EXPECT_EQ(JString(L"01H"), ds.landmarks[1].name);
  EXPECT_EQ(JString(L"01C"), ds.landmarks[2].name);
  // The model's landmark carries point 5, but a reset list starts with nothing located.
  EXPECT_EQ(-1, ds.landmarks[1].loc_index);
  EXPECT_FLOAT_EQ(12, ds.landmarks[1].comp_dist);
  EXPECT_FLOAT_EQ(t.getFullLength() - 12, ds.landmarks[2].comp_dist) << "the cold leg counts from the farOff end";
  EXPECT_FALSE(ds.cur_loc.isValid());
  // No tube has this row: the list is emptied and does not keep the landmarks of the previous
  // tube.
  ds.header.row = 9;
  ds.resetLandmarks();
  EXPECT_EQ(nullptr, ds.tube);
  EXPECT_EQ(0, ds.auto_loc_set);
  EXPECT_EQ(0, ds.landmarks.getCount());
  SG = saved;
}

TEST(Speed, FromTheLandmarksAroundThePoint) {
  auto ds = TwoSupports();
  ds->header.sample_rate = 1000;
  double speed, spi;
  ASSERT_TRUE(ds->computeSpeed(150, speed, spi));
  // (200 - 100) points over (20 - 10) inches is 10 samples per inch, and 1,000 samples a second
  // over 10 gives 100 inches a second.
  EXPECT_DOUBLE_EQ(10.0, spi);
  EXPECT_DOUBLE_EQ(100.0, speed);
  EXPECT_TRUE(ds->computeSpeed(100, speed, spi)) << "a landmark at the point counts as below it";
  EXPECT_FALSE(ds->computeSpeed(200, speed, spi)) << "none above";
  EXPECT_EQ(-1, speed);
  ds->header.sample_rate = 0;
  EXPECT_FALSE(ds->computeSpeed(150, speed, spi));
  // Starts true to show that the call clears it even when no speed is known.
  bool slow = true;
  EXPECT_EQ("Speed ???", Narrow(ds->speedStatusText(150, slow)));
  EXPECT_FALSE(slow);
  ds->header.sample_rate = 2000;
  ScopedValue<int> minimum(Optn.minSamplesPerInch, 30);
  EXPECT_EQ("Speed=200.00 SPI=10.0", Narrow(ds->speedStatusText(150, slow)));
  EXPECT_TRUE(slow) << "below \"Min Samples Per Inch\": white on red";
  // Exactly the minimum is still enough: slow is set only below it.
  Optn.minSamplesPerInch = 10;
  ds->speedStatusText(150, slow);
  EXPECT_FALSE(slow);
}

TEST(StatusTexts, CentreLineWithAndWithoutTheNullPoint) {
  DataSet ds(1);
  // The arguments are top of the strips, strip scale, centre, expanded scale, points before and
  // after the centre, and flags. Liss=101 is 50 + 50 and the centre point itself.
  ds.setScreen(0, 30, 12345, 1.0, 50, 50, 0);
  EXPECT_EQ("Dset 2 Liss=101 Center=12,345", Narrow(ds.centerStatusText()));
  ds.null_point = 12000;
  EXPECT_EQ("Dset 2 Liss=101 Center=12,345 Delta= 345", Narrow(ds.centerStatusText())) << "no sample rate, no dt";
  ds.header.sample_rate = 1000;
  // dt is the distance from the null point over the sample rate: 345 / 1,000.
  EXPECT_EQ("Dset 2 Liss=101 Center=12,345 Delta= 345 dt=0.345", Narrow(ds.centerStatusText()));
}

TEST(StatusTexts, FromAndToLocations) {
  auto ds = TwoSupports();
  ds->center_point = 197;
  // Must follow each move of the centre, because setFromLoc() and setToLoc() take over the
  // location computed last.
  ds->computeLoc();
  ds->setFromLoc();
  EXPECT_EQ("From 02H  -0.30 to ---", Narrow(ds->fromToStatusText()));
  ds->center_point = 150;
  ds->computeLoc();
  ds->setToLoc();
  EXPECT_EQ("From 02H  -0.30 to 01H  +5.00", Narrow(ds->fromToStatusText()));
}

TEST(Screen, StoredValuesAreBounded) {
  DataSet ds(0);
  // The strip scale 0 is raised to 1 and the expanded scale 0.05 to 0.1.
  ds.setScreen(7, 0, -3, 0.05, 4, 6, 0);
  EXPECT_EQ(1, ds.strip_scale);
  EXPECT_DOUBLE_EQ(0.1, ds.exp_scale);
  EXPECT_EQ(-3, ds.center_point) << "the centre is not checked";
  EXPECT_EQ(7, ds.strip_top_point);
  // 21 points split into 10 on either side of the centre.
  ds.setLissRange(21, 0);
  EXPECT_EQ(10, ds.liss_before);
  EXPECT_EQ(10, ds.liss_after);
  ds.panStrips(0, 1, 0, 5, false);
  EXPECT_EQ(12, ds.strip_top_point);
}

TEST(Screen, ScrollingStaysNearTheData) {
  auto ds = TwoSupports();
  ds->header.num_sample = 1000;
  EXPECT_TRUE(ds->isScrollPointAccepted(0));
  // The sample count itself is still accepted as a centre, although the last sample is 999.
  EXPECT_TRUE(ds->isScrollPointAccepted(1000));
  EXPECT_FALSE(ds->isScrollPointAccepted(-1)) << "a screen without strip charts gives no room";
  ds->chans[0].meas = Meas(L"Vpp");
  ds->scrollTo(150, 1);
  EXPECT_EQ(150, ds->center_point);
  EXPECT_FALSE(ds->chans[0].meas.isValid()) << "flag 1 clears the measurements";
  EXPECT_EQ(JString(L"01H"), ds->cur_loc.landmark);
  ds->scrollTo(-5, 0);
  EXPECT_EQ(150, ds->center_point) << "refused";
}

TEST(LocBarMarks, AppendedAndNumbered) {
  DataSet ds(0);
  // Ticks, signals and labels are numbered separately, each from 0; the number returned is the
  // index in its own list.
  EXPECT_EQ(0, ds.addLocBarTick(10, 0.25f, 255));
  EXPECT_EQ(1, ds.addLocBarTick(20, 0.5f, 255));
  EXPECT_EQ(0, ds.addLocBarSig(30, 40, 65280));
  EXPECT_EQ(0, ds.addLocBarLabel(50, L"TSP", LOC_BAR_DATA_COLOR));
  EXPECT_EQ(LocBarTick(20, 0.5f), ds.loc_bar_ticks[1]);
  EXPECT_EQ(40, ds.loc_bar_sigs[0].last);
  EXPECT_EQ(JString(L"TSP"), ds.loc_bar_labels[0].text);
  EXPECT_EQ(50, ds.loc_bar_labels[0].point);
}

// Screens of given chart heights, as a layout plug-in would make them.

namespace {
class ScreenLayout : public Layout {
public:
  // Open to the tests, which change a height while the screen is current.
  int exp = 0, strip = 0;
  bool test = false;
  using Layout::Layout;
  int expHeight() const override { return exp; }
  int stripHeight() const override { return strip; }
  bool hasTest() const override { return test; }
};

class ScreenType : public LayoutType {
public:
  JString name() override { return JString(L"Test Screen"); }
  LayoutMenu *makeMenu(JWindow *) override { return nullptr; }
  Layout *makeLayout() override { return new ScreenLayout(this); }
};
// Static, so that it outlives every layout made with its address.
ScreenType screenType;

// Makes a screen of these heights current for one test.
class CurrentScreen {
public:
  ScreenLayout *layout;
  CurrentScreen(int exp, int strip, bool test = false) : layout(new ScreenLayout(&screenType)) {
    layout->exp = exp;
    layout->strip = strip;
    layout->test = test;
    Lay.setCurrentLayout(layout);
  }
  // Leaves no screen current, which is the state that tests without a CurrentScreen rely on.
  ~CurrentScreen() { Lay.setCurrentLayout(nullptr); }
};
} // namespace

TEST(Screen, TheExpandedRangeFollowsTheScreensHeight) {
  CurrentScreen screen(101, 0);
  DataSet ds(0);
  ds.setScreen(0, 30, 500, 1.0, 50, 50, 0);
  EXPECT_EQ(101, ds.expNpt());
  EXPECT_EQ(450, ds.expFirst()) << "half of 101 truncates to 50";
  EXPECT_EQ(550, ds.expLast());
  // 101 * 2.5 = 252.5 truncates to 252, and half of it, 126, lies on either side of 500.
  ds.setExpScale(2.5, 0);
  EXPECT_EQ(252, ds.expNpt());
  EXPECT_EQ(374, ds.expFirst());
  EXPECT_EQ(626, ds.expLast());
  // With no expanded chart the range shrinks to the centre point.
  screen.layout->exp = 0;
  EXPECT_EQ(500, ds.expFirst());
}

TEST(Screen, ScrollingLimitsFromTheStripCharts) {
  auto ds = TwoSupports();
  ds->header.num_sample = 1000;
  {
    CurrentScreen screen(0, 400);
    ds->strip_scale = 30; // half a screen of strips: 6000 points
    struct Case {
      int point;
      // The room is half the strip height times the scale, 200 * 30 = 6,000 points before the
      // first sample and after the last count: -6,000 to 7,000, both ends included.
      bool accepted;
    } cases[] = {{-1000, true}, {-6000, true}, {-6001, false}, {7000, true}, {7001, false}};
    for (auto const &c : cases) EXPECT_EQ(c.accepted, ds->isScrollPointAccepted(c.point)) << c.point;
    ds->scrollTo(-1000, 0);
    EXPECT_EQ(-1000, ds->center_point);
  }
  {
    CurrentScreen acquisition(0, 400, true);
    EXPECT_TRUE(ds->isScrollPointAccepted(-100000)) << "an acquisition screen accepts every point";
  }
}

TEST(Screen, AutoScaleFitsTheFileIntoTheStrips) {
  CurrentScreen screen(0, 400);
  DataSet ds(0);
  ds.header.num_sample = 12001;
  // 12,001 samples over 400 lines need a little more than 30 points a line. Rounding down would
  // leave the last sample off the chart.
  ds.autoScaleStrip();
  EXPECT_EQ(31, ds.strip_scale) << "rounded up";
  EXPECT_EQ(12001, ds.strip_top_point);
}
