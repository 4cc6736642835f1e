// A Lissajous view, two strip charts and a location bar side by side on a
// real tube of the demo project's cal: the tube read from its file, its
// landmarks placed where the probe passed them, the views following the
// centre to the indication, and the next file read from the view's button.
#include "../../datamodel/tests/basistest.h"
#include "viewsgui.h"
#include <basislib/datalinker.h>
#include <basislib/locbargeometry.h>
#include <basislib/stripgeometry.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jmemory.h>
#include <cmath>

static TestApplication app("Views Test");

namespace {

double const SAMPLES_PER_INCH = 30.0; // as the demo cal was acquired
int const R2C5 = 3;                   // the cal entry of tube R2 C5
double const FLAW_AT = 120.5;         // inches from the hot tube end, on channel 1

void BuildScreen(JForm *f, ViewsLayout *l) {
  JArgList barArgs;
  barArgs.add(WA_BORDERWIDTH, 1);
  LocBar *bar = MakeLocBar(f, &barArgs);
  f->attachForm(bar, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  JArgList stripArgs;
  stripArgs.add(WA_BORDERWIDTH, 1);
  stripArgs.add(WA_WIDTH, 130);
  StripChart *h = MakeStripChart(f, &stripArgs);
  StripChart *v = MakeStripChart(f, &stripArgs);
  f->attachForm(h, SIDE_TOP, SIDE_BOTTOM);
  f->attach(h, SIDE_LEFT, bar);
  f->attachForm(v, SIDE_TOP, SIDE_BOTTOM);
  f->attach(v, SIDE_LEFT, h);
  JArgList lissArgs;
  lissArgs.add(WA_BORDERWIDTH, 1);
  lissArgs.add(WA_USE_EXP_CHARTS, true);
  lissArgs.add(WA_USE_CONTROLS, true);
  lissArgs.add(WA_MAKE_GRID, true);
  Lissajous *liss = MakeLissajous(f, &lissArgs, 0, LissParam());
  f->attachForm(liss, SIDE_TOP, SIDE_BOTTOM, SIDE_RIGHT);
  f->attach(liss, SIDE_LEFT, v);
  l->bar = bar;
  l->strips = {h, v};
  l->liss = {liss};
}

class DemoTube : public ::testing::Test {
protected:
  ViewScreen *screen = nullptr;
  DataSet *ds = nullptr;
  BoxRecorder boxes;

  void SetUp() override {
    screen = new ViewScreen(app, BuildScreen, 900, 720);
    ds = Dset[0];
    screen->layout->strips[0]->axis = 0;
    screen->layout->strips[1]->axis = 1;
    ASSERT_TRUE(OpenDemoCal(*ds));
  }
  void TearDown() override {
    delete screen;
    screen = nullptr;
  }

  // Every landmark of the tube at the sample where the probe passed it.
  void locateLandmarks() {
    for (int i = 0; i < ds->landmarks.getCount(); ++i) {
      Landmark &l = ds->landmarks[i];
      if (l.comp_dist >= 0) l.loc_index = nint(l.comp_dist * SAMPLES_PER_INCH);
    }
    ds->computeExtent();
    ds->computeLoc();
    ds->updateLocBar();
    Settle(100);
  }
  Lissajous *liss() const { return screen->layout->liss[0]; }
  StripChart *strip(int i) const { return screen->layout->strips[i]; }
  LocBar *bar() const { return screen->layout->bar; }
};

} // namespace

TEST_F(DemoTube, ViewsSideBySideFollowTheCentreToTheIndication) {
  ASSERT_TRUE(ds->readFile(R2C5, 0));
  Settle(200);
  ASSERT_EQ(2, static_cast<int>(ds->header.row));
  ASSERT_EQ(5, static_cast<int>(ds->header.col));
  ASSERT_GT(ds->landmarks.getCount(), 2) << "the tube's landmarks from the component model";
  locateLandmarks();

  int flaw = nint(FLAW_AT * SAMPLES_PER_INCH);
  ds->setLissRange(60, 60, 0);
  ds->scrollTo(flaw, 3);
  Settle(200);
  Channel const &shown = ds->chans[liss()->chanNum()];
  JString data;
  data.set(" Data=(%6D,%6D)", shown.points[flaw].x, shown.points[flaw].y);
  EXPECT_NE(std::string::npos, screen->line(0).find(Narrow(data))) << "the status line shows the Lissajous data";
  // Balanced there with the right button, the spans fitted to the Lissajous range.
  ClickMiddleOf(liss()->getLissWindow(), RIGHT);
  ds->autoSpanAll();
  Settle(200);

  // The location label names the support below the indication.
  JString where = ds->cur_loc.to_string();
  EXPECT_EQ("02H", Narrow(ds->cur_loc.landmark));
  EXPECT_NEAR(0.5, ds->cur_loc.offset, 0.05);
  EXPECT_NE(std::string::npos, LabelText(liss()->getLocLabel()).find(Narrow(where)));

  // The figure eight of the 400 kHz differential channel, where the mapping puts it.
  Channel &c = ds->chans[liss()->chanNum()];
  JWindow *figure = liss()->getLissWindow();
  int drawn = 0, checked = 0;
  for (int i = flaw - 50; i <= flaw + 50; i += 10) {
    JPOINT p = LissMapPoint(liss()->coord(), LissRotation(c.rotation), c.points[i].x, c.points[i].y);
    if (p.x < 0 || p.y < 0 || p.x >= figure->width() || p.y >= figure->height()) continue;
    ++checked;
    if (WindowPixel(figure->getWindow(), p.x, p.y) == LissPointColor(*ds, c, i)) ++drawn;
  }
  EXPECT_EQ(11, checked) << "the whole range fits the figure";
  EXPECT_EQ(checked, drawn);

  // The strips' band over the centre, and the trace of a row away from it.
  for (int s = 0; s < 2; ++s) {
    StripChart *chart = strip(s);
    EXPECT_EQ(chart->mapping().rowOf(flaw), chart->getCursorPos()) << s;
    int y = chart->getCursorPos() > 100 ? 40 : chart->getCursorPos() + 60;
    Channel const &sc = ds->chans[chart->chanNum()];
    StripTraceSource src{sc.points.items, sc.numPoint(), false, sc.rotation, sc.bal, chart->axis};
    long long first = chart->mapping().sampleAt(y);
    if (first < 0 || first >= sc.numPoint()) continue;
    double a = sc.rotation * 3.14159265358979323846 / 180;
    int x = chart->mapping().columnOf(StripComponent(src, cos(a), sin(a), static_cast<int>(first)));
    EXPECT_EQ(ds->colors[DSET_COLOR_DATA], WindowPixel(chart->getDataWindow()->getWindow(), x, y)) << s;
  }

  // The location bar: every located landmark's line at its row.
  JWindow *barWin = bar()->getBarWindow();
  int labelled = 0;
  for (int i = 0; i < ds->loc_bar_labels.getCount(); ++i) {
    int y = LocBarRow(ds->loc_bar_labels[i].point, ds->strip_top_point, ds->strip_scale);
    if (y < 0 || y >= barWin->height()) continue;
    COLORREF want = ds->loc_bar_labels[i].color == LOC_BAR_DATA_COLOR ? ds->colors[DSET_COLOR_DATA]
                                                                      : static_cast<COLORREF>(ds->loc_bar_labels[i].color);
    EXPECT_EQ(want, WindowPixel(barWin->getWindow(), barWin->width() - 2, y)) << Narrow(ds->loc_bar_labels[i].text);
    ++labelled;
  }
  EXPECT_GT(labelled, 0);
  EXPECT_GT(LocBarRow(flaw, ds->strip_top_point, ds->strip_scale), 0);
  screen->shot(L"views_demo_tube");

  // A measurement from the view.
  ClickMiddleOf(figure, LEFT);
  EXPECT_EQ("Vpp", Narrow(c.meas.type_name));
  EXPECT_EQ(Narrow(c.meas.getString()), LabelText(liss()->getVoltsLabel()));
}

TEST_F(DemoTube, NextFileButtonReadsTheNextTube) {
  ASSERT_TRUE(ds->readFile(1, 0));
  Settle(200);
  EXPECT_EQ("FILE " + std::to_string(ds->getCurFileNum()), LabelText(liss()->getNextButton()));
  ClickMiddleOf(liss()->getNextButton(), LEFT);
  EXPECT_EQ(2, ds->cur_file);
  EXPECT_EQ("FILE " + std::to_string(ds->getCurFileNum()), LabelText(liss()->getNextButton()));
  ClickMiddleOf(liss()->getNextButton(), RIGHT);
  EXPECT_EQ(1, ds->cur_file);
  ClickMiddleOf(liss()->getNextButton(), MIDDLE);
  EXPECT_EQ(1, ds->cur_file) << "the current file again";
  JString row = ds->rowLabel();
  EXPECT_NE(std::string::npos, LabelText(liss()->getDsetLabel()).find("=" + Narrow(row) + " "));
}
