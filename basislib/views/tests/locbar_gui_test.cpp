// The location bar on a real window under the X server, driven with real
// mouse and keyboard input: labels, ticks, signal spans and over-range marks
// at the rows the mapping computes, the scale label's limits, removing a
// landmark only within reach, the landmark and air menus, keeping the centre
// inside its margin, progress ticks and the refusal while the tester runs.
#include "viewsgui.h"
#include <basislib/locbargeometry.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>

// Drives a location bar beside a strip chart in a live window and compares pixels, label texts and
// data set fields with what the mapping functions predict. BuildBar puts the two widgets into the
// layout; the fixture then fills the first data set, gives it four landmarks and calls newData on
// the screen. Tests send clicks or call the bar directly and read the result back from the window
// or from the data set, which bar and test share. Menu choices are queued before the click that
// opens the menu.
static TestApplication app("Location Bar Test");

namespace {

int const N = 6000;
int const SCALE = 15;

void BuildBar(JForm *f, ViewsLayout *l) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  LocBar *bar = MakeLocBar(f, &args);
  f->attachForm(bar, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  JArgList stripArgs;
  stripArgs.add(WA_BORDERWIDTH, 1);
  StripChart *strip = MakeStripChart(f, &stripArgs);
  f->attachForm(strip, SIDE_TOP, SIDE_BOTTOM, SIDE_RIGHT);
  f->attach(strip, SIDE_LEFT, bar);
  l->bar = bar;
  l->strips.push_back(strip);
}

Landmark Land(wchar_t const *name, int point, float dist) {
  Landmark l;
  l.name = name;
  l.type = L"TSP";
  l.leg = 1;
  l.dist = l.comp_dist = dist;
  l.loc_index = point;
  return l;
}

class LocBarGui : public ::testing::Test {
protected:
  ViewScreen *screen = nullptr;
  LocBar *bar = nullptr;
  DataSet *ds = nullptr;

  void SetUp() override {
    screen = new ViewScreen(app, BuildBar, 300, 560);
    bar = screen->layout->bar;
    // The data set is taken from Dset and not owned here. TearDown deletes the screen alone, so
    // what a test changes in the data must be put back there or set anew by this method.
    ds = Dset[0];
    FillDataSet(*ds, 1, N, [](int, int i) { return JPoint<int>(i % 300, i % 200); });
    ds->setScreen(N, SCALE, 3000, 1.0, 50, 50, 0);
    screen->layout->fixedExpHeight = 90;
    ds->landmarks.clear();
    ds->landmarks.add(Land(L"TEH", 600, 0));
    // 01H has located neighbours on both sides, at 0 and 40, so it can be placed between them. 03H
    // at 60 lies past the last located one and gets no label, hence three labels for four
    // landmarks.
    ds->landmarks.add(Land(L"01H", -1, 20));
    ds->landmarks.add(Land(L"02H", 3000, 40));
    ds->landmarks.add(Land(L"03H", -1, 60));
    screen->newData();
  }
  void TearDown() override {
    delete screen;
    screen = nullptr;
  }

  JWindow *win() const { return bar->getBarWindow(); }
  int W() const { return win()->width(); }
  // Reads the top point and the scale afresh on each call, so a row worked out before a scroll or
  // a change of scale no longer holds afterwards.
  int rowOf(int sample) const { return LocBarRow(sample, ds->strip_top_point, ds->strip_scale); }
  COLORREF pixel(int x, int y) const { return WindowPixel(win()->getWindow(), x, y); }
  COLORREF dataColor() const { return ds->colors[DSET_COLOR_DATA]; }
  COLORREF background() const { return ds->colors[DSET_COLOR_BACKGROUND]; }
  std::string warning() { return screen->line(0); }
};

} // namespace

TEST_F(LocBarGui, MarksStandAtTheRowsOfTheirSamples) {
  bar->updateLandmarks();
  Settle(50);
  ASSERT_EQ(3, ds->loc_bar_labels.getCount()) << "two located, one between them placed by its distance";
  EXPECT_EQ(ds->posToPoint(20), ds->loc_bar_labels[2].point);
  EXPECT_EQ(RGB(255, 0, 0), ds->loc_bar_labels[2].color) << "a landmark placed by its distance is red";
  int y = rowOf(600);
  EXPECT_EQ(dataColor(), pixel(W() - 3, y)) << "a label's line in the data colour";
  EXPECT_EQ(RGB(255, 0, 0), pixel(W() - 3, rowOf(ds->loc_bar_labels[2].point)));

  bar->addTick(1500, 0.5f, RGB(0, 255, 0));
  bar->addSig(4000, 4600, RGB(255, 0, 255));
  // Thirty flagged samples at 15 a row touch two or three rows, depending on the alignment. Sample
  // 1300 lies 71 past the last flag, so its row stays unmarked either way.
  for (int i = 1200; i < 1230; ++i) ds->over_range[i] = 1;
  bar->draw(true);
  Settle(50);
  int t = rowOf(1500);
  EXPECT_EQ(RGB(0, 255, 0), pixel(W() / 2 + 1, t)) << "a tick from half the width";
  EXPECT_EQ(background(), pixel(W() / 2 - 2, t));
  int s1 = rowOf(4000), s2 = rowOf(4600);
  EXPECT_EQ(RGB(255, 0, 255), pixel(1, s1));
  EXPECT_EQ(RGB(255, 0, 255), pixel(1, s2));
  EXPECT_EQ(RGB(255, 0, 255), pixel(W() / 2, (s1 + s2) / 2));
  int o = rowOf(1210);
  EXPECT_EQ(RGB(255, 0, 0), pixel(0, o)) << "over-range";
  EXPECT_EQ(RGB(255, 0, 0), pixel(9, o));
  EXPECT_EQ(background(), pixel(10, o));
  EXPECT_EQ(background(), pixel(0, rowOf(1300)));

  // Redrawing the rows of a part draws ticks only there, spans and labels everywhere.
  win()->clear();
  bar->draw(0, t - 5);
  EXPECT_EQ(background(), pixel(W() / 2 + 1, t));
  EXPECT_EQ(RGB(255, 0, 255), pixel(1, s1));
  EXPECT_EQ(dataColor(), pixel(W() - 3, y));
  bar->redraw(-1, -1);
  EXPECT_EQ(RGB(0, 255, 0), pixel(W() / 2 + 1, t));
  screen->shot(L"location_bar");
}

TEST_F(LocBarGui, ScaleLabelStepsWithinItsLimits) {
  JLabel *scale = bar->getScaleLabel();
  EXPECT_EQ("15", LabelText(scale));
  // Left adds, right subtracts and Shift makes the step 10, so 15 goes to 16 and then to 26.
  // Results are held within 1 to 999, so a click at either limit changes nothing.
  ClickMiddleOf(scale, LEFT);
  EXPECT_EQ(16, ds->strip_scale);
  EXPECT_EQ("16", LabelText(scale));
  ClickMiddleOf(scale, LEFT, SHIFT);
  EXPECT_EQ(26, ds->strip_scale);
  ds->strip_scale = 999;
  ClickMiddleOf(scale, LEFT);
  EXPECT_EQ(999, ds->strip_scale);
  ds->strip_scale = 1;
  ClickMiddleOf(scale, RIGHT);
  EXPECT_EQ(1, ds->strip_scale);
  ClickMiddleOf(scale, MIDDLE);
  int Hs = screen->layout->strips[0]->dataWinHeight();
  // Rounded up so that the 6000 samples fit into the chart's height. With 540 rows, 6539 / 540
  // gives 12, while plain division would give 11 and leave 60 samples out.
  EXPECT_EQ((N + Hs - 1) / Hs, ds->strip_scale) << "fit to window";
  EXPECT_EQ(std::to_string(ds->strip_scale), LabelText(scale));
}

TEST_F(LocBarGui, MiddlePressRemovesOnlyALandmarkWithinReach) {
  bar->updateLandmarks();
  // The reach is less than six scale steps, here 90 samples. This press is 105 samples away, the
  // next one 60.
  int y = rowOf(3000 + 6 * SCALE + SCALE); // seven rows away
  Click(win(), 5, y, MIDDLE);
  EXPECT_EQ(3000, ds->landmarks[2].loc_index) << "out of reach";
  y = rowOf(3000 + 4 * SCALE);
  Click(win(), 5, y, MIDDLE);
  EXPECT_EQ(-1, ds->landmarks[2].loc_index);
  EXPECT_EQ(600, ds->landmarks[0].loc_index);
  // With 02H gone TEH is the one located landmark left, so 01H has lost a neighbour it was placed
  // by and its label goes too.
  EXPECT_EQ(1, ds->loc_bar_labels.getCount()) << "the bar's landmarks updated";
}

TEST_F(LocBarGui, LandmarkMenuSetsTheChosenLandmarkAtTheCentre) {
  ds->center_point = 4500;
  ChooseMenuItemLater(4); // System, then TEH, 01H, 02H, 03H
  Click(win(), 5, 100, RIGHT);
  EXPECT_EQ(4500, ds->landmarks[3].loc_index);
  bool found = false;
  for (int i = 0; i < ds->loc_bar_labels.getCount(); ++i)
    if (Narrow(ds->loc_bar_labels[i].text) == "03H" && ds->loc_bar_labels[i].point == 4500) found = true;
  EXPECT_TRUE(found);
  EXPECT_EQ(dataColor(), pixel(W() - 3, rowOf(4500)));

  // The first item switches to user landmarks; there are none, and the menu comes again.
  Later([] {
    MouseTo(2, 2);
    MenuKey(VK_DOWN);
    MenuKey(VK_RETURN);
    // Queued from inside the first callback, so that Escape meets the second menu and not the one
    // where Return was just pressed. The Settle(600) below outlasts this delay of 400.
    Later([] { MenuKey(VK_ESCAPE); }, 400);
  });
  Click(win(), 5, 100, RIGHT);
  Settle(600);
  EXPECT_FALSE(ds->is_user_loc);
  EXPECT_EQ("(02-1040) No user defined landmarks. Create them using Edit->Landmarks.", screen->line(0));
}

TEST_F(LocBarGui, AirMenuMarksAirAndTubeAtTheCentre) {
  struct Listener : DataSetHandler {
    // Keeps the kinds in order of arrival, so the test can tell that two air marks and one tube
    // were announced and that the dismissed menu sent nothing.
    std::vector<int> kinds;
    void dataSetMessageHandler(DataSetMsg *m) override { kinds.push_back(m->type); }
  } listener;
  ds->center_point = 2000;
  ChooseMenuItemLater(0);
  Click(win(), 5, 100, RIGHT, SHIFT);
  ds->center_point = 2500;
  ChooseMenuItemLater(0);
  // Both air presses land on the same spot, yet the label ends up at 2500: the centre point
  // decides the place, not the mouse.
  Click(win(), 5, 100, RIGHT, SHIFT);
  ChooseMenuItemLater(1);
  Click(win(), 5, 100, RIGHT, SHIFT);
  DismissMenuLater();
  Click(win(), 5, 100, RIGHT, SHIFT);
  int air = 0, tube = 0;
  for (int i = 0; i < ds->loc_bar_labels.getCount(); ++i) {
    LocBarLabel const &l = ds->loc_bar_labels[i];
    if (Narrow(l.text) == "AIR") {
      ++air;
      EXPECT_EQ(2500, l.point) << "set twice: moved";
      EXPECT_EQ(RGB(255, 0, 0), l.color);
    }
    if (Narrow(l.text) == "TUBE") {
      ++tube;
      EXPECT_EQ(RGB(0, 0, 255), l.color);
    }
  }
  EXPECT_EQ(1, air);
  EXPECT_EQ(1, tube);
  EXPECT_EQ((std::vector<int>{DSET_MSG_AIR, DSET_MSG_AIR, DSET_MSG_TUBE}), listener.kinds);
  EXPECT_EQ(RGB(0, 0, 255), pixel(W() - 3, rowOf(2500)));
}

TEST_F(LocBarGui, KeepsTheCentreInsideItsMarginByMovingTheTopPoint) {
  int Hb = bar->dataWinHeight();
  int e = LocBarMargin(90, 1.0, SCALE, false, 0, Hb);
  ASSERT_EQ(3, e);
  // Row Hb - 1 is 3 rows below the lowest allowed row, Hb - 4, so the top point has to move by 45
  // samples to bring the target up.
  int target = ds->strip_top_point - (Hb - 1) * SCALE; // the bottom row
  ds->scrollTo(target, 1);
  Settle(100);
  EXPECT_EQ(Hb - e - 1, rowOf(target));
  // 30 x 15 samples add 30 rows to the margin of 3. Scrolling to the top sample puts the centre at
  // row 0, from where it must come down to row 33.
  ScopedValue<int> margin(Optn.stripMargin, 30 * SCALE);
  ds->scrollTo(ds->strip_top_point, 3);
  Settle(100);
  EXPECT_EQ(e + 30, rowOf(ds->center_point)) << "with the strip chart margin";
}

TEST_F(LocBarGui, ProgressTicksAndTheDataSetLabel) {
  bar->drawTick(40, 0.25f);
  EXPECT_EQ(dataColor(), pixel(W() - 2, 40));
  EXPECT_EQ(dataColor(), pixel(W() - W() / 4, 40));
  EXPECT_EQ(background(), pixel(W() / 2, 40));
  EXPECT_EQ("1", LabelText(bar->getDsetLabel()));
  ClickMiddleOf(bar->getDsetLabel(), RIGHT, SHIFT);
  EXPECT_EQ(3, bar->dsetNum());
  EXPECT_EQ("4", LabelText(bar->getDsetLabel()));
}

TEST_F(LocBarGui, ResetThroughTheDataSetAndRefusalWhileLive) {
  bar->updateLandmarks();
  ASSERT_GT(ds->loc_bar_labels.getCount(), 0);
  ds->resetLocBar(true);
  EXPECT_EQ(0, ds->loc_bar_labels.getCount());
  ds->updateLocBar();
  EXPECT_EQ(3, ds->loc_bar_labels.getCount());

  ds->is_live = true;
  int scale = ds->strip_scale;
  ClickMiddleOf(bar->getScaleLabel(), LEFT);
  EXPECT_EQ("(02-1090) Location bar is inactive while tester running!", warning());
  EXPECT_EQ(scale, ds->strip_scale);
  // Without this the first refusal's text would still be on the line and satisfy the second check.
  screen->clearLines();
  // Pressed right on 02H, well within reach, so nothing but the refusal keeps the landmark.
  Click(win(), 5, rowOf(3000), MIDDLE);
  EXPECT_EQ("(02-1090) Location bar is inactive while tester running!", warning());
  EXPECT_EQ(3000, ds->landmarks[2].loc_index);
  ds->is_live = false;
}
