// The strip chart on a real window under the X server, driven with real
// mouse input: the trace at the pixels the mapping computes, reduced rows that
// keep their extremes, the cursor band with and without its centre line,
// moving the centre, scrolling with the margin, zoom, fit, wheel, pan, the
// labels, lifting the band for a screen dump, and the refusal while the tester runs.
#include "viewsgui.h"
#include <basislib/stripgeometry.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

static TestApplication app("Strip Chart Test");

namespace {

// 4000 samples at 10 a row fill 400 rows. Sample 0 lies at row 400 and the centre, sample 2000, at
// row 200; the pixel checks below build on these rows.
int const N = 4000;
int const CENTRE = 2000;
int const SCALE = 10;

// Channel 0 swings side to side every 400 samples with a ripple of 7 samples;
// channel 1 drifts right.
JPoint<int> Sample(int c, int i) {
  // The swing stays between about -600 and 720, well inside the span of 2400, so the columns near
  // the left edge are free for checking the band and the background.
  if (c == 0) {
    double a = 2 * 3.14159265358979323846 * i / 400;
    return JPoint<int>(static_cast<int>(600 * sin(a)) + (i % 7) * 20, static_cast<int>(300 * cos(a)));
  }
  return JPoint<int>(i / 4 - 500, (i % 50) * 10);
}

void BuildTwoStrips(JForm *f, ViewsLayout *l) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_WIDTH, 200);
  StripChart *h = MakeStripChart(f, &args);
  // A copy, so the format and the ban on changing the data set apply to the second strip alone.
  JArgList second = args;
  second.add(WA_DSET_FORMAT, L"D");
  second.add(WA_ALLOW_DSET_CHANGE, false);
  StripChart *v = MakeStripChart(f, &second);
  f->attachForm(h, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  f->attachForm(v, SIDE_TOP, SIDE_BOTTOM);
  f->attach(v, SIDE_LEFT, h);
  // The order here fixes the indexes the tests use: strips[0] is the left strip and strips[1] the
  // one attached to it.
  l->strips.push_back(h);
  l->strips.push_back(v);
}

class StripGui : public ::testing::Test {
protected:
  ViewScreen *screen = nullptr;
  StripChart *strip = nullptr;
  DataSet *ds = nullptr;

  void SetUp() override {
    // BuildTwoStrips fills the layout while the screen is made, so the strips can be taken from it
    // right after.
    screen = new ViewScreen(app, BuildTwoStrips, 420, 520);
    strip = screen->layout->strips[0];
    ds = Dset[0];
    FillDataSet(*ds, 2, N, Sample);
    for (int c = 0; c < 2; ++c) ds->chans[c].span = 2400;
    screen->layout->strips[0]->axis = 0;
    screen->layout->strips[1]->axis = 1;
    screen->layout->fixedExpHeight = 150; // 150 samples at scale 10: a band of 7 rows either side
    ds->setScreen(N, SCALE, CENTRE, 1.0, 50, 50, 0);
    // Comes last, after the points, spans, axes and scale have been set.
    screen->newData();
  }
  void TearDown() override {
    delete screen;
    screen = nullptr;
  }

  JWindow *data() const { return strip->getDataWindow(); }
  StripMapping const &map() const { return strip->mapping(); }
  COLORREF pixel(int x, int y) const { return WindowPixel(data()->getWindow(), x, y); }
  COLORREF dataColor() const { return ds->colors[DSET_COLOR_DATA]; }
  COLORREF background() const { return ds->colors[DSET_COLOR_BACKGROUND]; }
  StripTraceSource source() const {
    Channel const &c = ds->chans[strip->chanNum()];
    return StripTraceSource{c.points.items, c.numPoint(), false, c.rotation, c.bal, strip->axis};
  }
  // The columns of the samples of row y: the first one, the least and the largest.
  void rowColumns(int y, int &first, int &lo, int &hi) const {
    long long s0 = (static_cast<long long>(map().orgY) - y) * map().extY;
    StripTraceSource src = source();
    first = map().columnOf(StripComponent(src, 1, 0, static_cast<int>(s0)));
    lo = hi = first;
    for (long long i = s0 + 1; i < s0 + map().extY; ++i) {
      int x = map().columnOf(StripComponent(src, 1, 0, static_cast<int>(i)));
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  std::string warning() { return screen->line(0); }
};

} // namespace

TEST_F(StripGui, TraceStandsWhereTheMappingPutsItWithEachRowsExtremes) {
  // The expected mapping is computed from the real window width, because the borders decide how
  // much of the 200 is left.
  int W = data()->width();
  EXPECT_EQ(W / 2, map().orgX);
  EXPECT_EQ(2400 / W, map().extX);
  EXPECT_EQ(SCALE, map().extY);
  EXPECT_EQ(N / SCALE, map().orgY);
  for (int y : {20, 77, 150, 260, 333}) {
    int first, lo, hi;
    rowColumns(y, first, lo, hi);
    EXPECT_EQ(dataColor(), pixel(first, y)) << "first sample of row " << y;
    EXPECT_EQ(dataColor(), pixel(lo, y)) << "least of row " << y;
    EXPECT_EQ(dataColor(), pixel(hi, y)) << "largest of row " << y;
    // The line from the least to the largest stays within the row, so the pixels between them are
    // lit too.
    EXPECT_EQ(dataColor(), pixel((lo + hi) / 2, y)) << "between the extremes of row " << y;
  }
  // Below sample 0 nothing is drawn.
  int H = data()->height();
  // Row 405 lies below the origin at row 400; the window must reach that far before its pixels
  // mean anything.
  ASSERT_GT(H, 410);
  for (int x = 0; x < W; ++x) ASSERT_EQ(background(), pixel(x, 405)) << x;
  screen->shot(L"strip_charts");
}

TEST_F(StripGui, CursorBandMarksTheCentreWithAMiddleLine) {
  // 150 rows at one sample each give 75 samples either side, and 75 / 10 is 7 rows. The band is 14
  // rows high: 193 to 206 around row 200, with the background starting again at 192 and 207.
  int half = StripCursorHalfHeight(150, 1.0, SCALE, 1);
  ASSERT_EQ(7, half);
  EXPECT_EQ(half, strip->getCursorSize());
  EXPECT_EQ(map().rowOf(CENTRE), strip->getCursorPos());
  int row = strip->getCursorPos(), x = 3; // left of the trace
  EXPECT_EQ(RGB(255, 0, 0), pixel(x, row - half));
  EXPECT_EQ(RGB(255, 0, 0), pixel(x, row + half - 1));
  EXPECT_EQ(background(), pixel(x, row)) << "the centre line";
  EXPECT_EQ(background(), pixel(x, row - half - 1));
  EXPECT_EQ(background(), pixel(x, row + half));
  int first, lo, hi;
  // Row 197 lies inside the band, away from the centre line, so the data colour there shows that
  // the trace is drawn on top.
  rowColumns(row - 3, first, lo, hi);
  EXPECT_EQ(dataColor(), pixel(first, row - 3)) << "the trace over the band";

  // A band of 12 rows has no centre line.
  screen->layout->fixedExpHeight = 120;
  // The coordinates are set again before drawing, so the new height reaches the band: 60 samples
  // either side give 6 rows.
  DataAccessor::setAllCoord(0, -1);
  DataAccessor::drawAllData(0, -1, DRAW_STRIP);
  Settle(100);
  EXPECT_EQ(6, strip->getCursorSize());
  EXPECT_EQ(RGB(255, 0, 0), pixel(x, row));
  EXPECT_EQ(RGB(255, 0, 0), pixel(x, row - 6));

  strip->liftCursor();
  Settle(50);
  EXPECT_FALSE(strip->isCursorShown());
  EXPECT_EQ(background(), pixel(x, row - 3));
  strip->dropCursor();
  Settle(50);
  EXPECT_EQ(RGB(255, 0, 0), pixel(x, row - 3));

  // Around a screen dump the band gives way to a dotted line.
  strip->dumpHandler(1);
  // Dots leave gaps, so the columns are counted instead of testing a single one.
  int dotted = 0;
  for (int i = 0; i < 40; ++i)
    if (pixel(i, row) == 65793) ++dotted;
  EXPECT_GT(dotted, 5);
  EXPECT_EQ(background(), pixel(x, row - 3));
  strip->dumpHandler(2);
  EXPECT_EQ(RGB(255, 0, 0), pixel(x, row - 3));
}

TEST_F(StripGui, LeftPressMovesTheCentreAndTheBandFollows) {
  int oldRow = strip->getCursorPos();
  Click(data(), 5, 100);
  // Row 100 stands for sample (400 - 100) * 10 = 3000.
  EXPECT_EQ(static_cast<int>(map().sampleAt(100)), ds->center_point);
  EXPECT_EQ(100, strip->getCursorPos());
  EXPECT_EQ(100, screen->layout->strips[1]->getCursorPos()) << "every strip of the data set";
  EXPECT_EQ(RGB(255, 0, 0), pixel(3, 100 - 3));
  EXPECT_EQ(background(), pixel(3, oldRow - 3)) << "the old band is gone";
}

TEST_F(StripGui, ScrollingKeepsTheCentreWithinTheMargin) {
  // Copied before scrolling, because map() returns a reference to the strip's live mapping.
  int orgY = map().orgY, H = data()->height(), half = strip->getCursorSize();
  // A centre above the window: the strips scroll by what the rule says.
  int target = N - 20;
  // Sample 3980 would stand at row 2, but the band needs 7 rows above its centre. The cursor stops
  // at row 7 and the trace moves down by 5, taking the origin from 400 to 405. The rule must be
  // asked before scrollTo changes its inputs.
  StripScrollMove expect =
      StripScrollRule(strip->getCursorPos(), map().rowOf(target) - strip->getCursorPos(), half, false, 0, SCALE, H);
  ds->scrollTo(target, 1);
  Settle(100);
  ASSERT_NE(0, expect.scrollBy);
  EXPECT_EQ(orgY + expect.scrollBy, map().orgY);
  EXPECT_EQ(expect.cursorRow, strip->getCursorPos());
  EXPECT_EQ(half, strip->getCursorPos()) << "stopped at the band's margin";
  int first, lo, hi;
  rowColumns(150, first, lo, hi);
  EXPECT_EQ(dataColor(), pixel(first, 150)) << "the scrolled trace";

  // With the margin flag the strip chart margin of the options counts too.
  ScopedValue<int> margin(Optn.stripMargin, 300);
  ds->scrollTo(N - 10, 2);
  Settle(100);
  // The strip margin of 300 samples is 30 rows at this scale, added to the band's 7: the cursor
  // stops at row 37.
  EXPECT_EQ(half + 300 / SCALE, strip->getCursorPos());
}

TEST_F(StripGui, ZoomFitAndWheel) {
  int Hs = strip->dataWinHeight();
  Click(data(), 5, 150, RIGHT);
  // The right press at row 150 means sample (400 - 150) * 10 = 2500. That is above the centre at
  // 2000, so it becomes the top, and the 500 samples between them are spread over the strip's
  // height, with a scale of at least 1.
  int b = static_cast<int>((static_cast<long long>(N / SCALE) - 150) * SCALE);
  EXPECT_EQ(std::max(b, CENTRE), ds->strip_top_point);
  EXPECT_EQ(std::max(1, std::abs(b - CENTRE) / Hs), ds->strip_scale);
  Click(data(), 5, 150, MIDDLE);
  // Rounded up so that all samples fit: 4000 samples in 450 rows need 9 a row, as 8 would show
  // just 3600.
  EXPECT_EQ((N + Hs - 1) / Hs, ds->strip_scale) << "fit to window";
  EXPECT_EQ(N, ds->strip_top_point);
  int c = ds->center_point;
  Wheel(data(), 2);
  // Two notches forward add 20 samples and one back takes 10 away, leaving 10 more than at the
  // start.
  EXPECT_EQ(c + 20, ds->center_point);
  Wheel(data(), -1);
  EXPECT_EQ(c + 10, ds->center_point);
}

TEST_F(StripGui, ShiftRightDragPans) {
  // Read before the drag, since both mappings change in place.
  int top = ds->strip_top_point, orgX = map().orgX, orgY = map().orgY;
  StripChart *other = screen->layout->strips[1];
  int otherOrgX = other->mapping().orgX;
  // One move: under Wine on X the shift held by input injection lasts one motion event.
  Drag(data(), 100, 200, 130, 180, RIGHT, SHIFT, 1);
  // The pointer goes 20 rows up and 30 columns right. At 10 samples a row the top falls by 200
  // samples, from 4000 to 3800, and the origin rises from row 400 to 380.
  EXPECT_EQ(top - 20 * SCALE, ds->strip_top_point);
  EXPECT_EQ(orgX + 30, map().orgX) << "its own component moves sideways";
  EXPECT_EQ(orgY - 20, map().orgY);
  EXPECT_EQ(otherOrgX, other->mapping().orgX) << "another component stays";
  EXPECT_EQ(orgY - 20, other->mapping().orgY) << "but moves up with the data set";
}

TEST_F(StripGui, LabelsAndTheirPresses) {
  JString label = ds->chans[0].getChanLabel(CHAN_NAME_STRIP);
  EXPECT_EQ(Narrow(label) + "H C1", LabelText(strip->getChanLabel()));
  EXPECT_EQ("DSET 1", LabelText(strip->getDsetLabel()));
  EXPECT_EQ("D1", LabelText(screen->layout->strips[1]->getDsetLabel()));
  ClickMiddleOf(strip->getChanLabel(), LEFT);
  EXPECT_EQ(1, strip->chanNum());
  EXPECT_EQ("C2", LabelText(strip->getChanLabel()).substr(LabelText(strip->getChanLabel()).size() - 2));
  ClickMiddleOf(strip->getChanLabel(), MIDDLE);
  EXPECT_EQ(1, strip->axis) << "the middle button switches the component";
  // The component's letter follows directly after the channel's name, so its position is the
  // length of that name.
  EXPECT_EQ('V', LabelText(strip->getChanLabel())[Narrow(ds->chans[1].getChanLabel(CHAN_NAME_STRIP)).size()]);
  BoxRecorder boxes;
  ClickMiddleOf(strip->getDsetLabel(), LEFT);
  // A plain press explains itself in a box; the press with Shift below makes the change.
  EXPECT_EQ("Press Shifted to change DataSet.", boxes.lastText());
  ClickMiddleOf(strip->getDsetLabel(), LEFT, SHIFT);
  EXPECT_EQ(1, strip->dsetNum());
  EXPECT_EQ("DSET 2", LabelText(strip->getDsetLabel()));
  // Cleared so the count below covers the second strip's press alone. That strip was built with
  // WA_ALLOW_DSET_CHANGE off and ignores the press without a message.
  boxes.clear();
  ClickMiddleOf(screen->layout->strips[1]->getDsetLabel(), LEFT, SHIFT);
  EXPECT_EQ(0, screen->layout->strips[1]->dsetNum()) << "this one may not change its data set";
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(StripGui, WhileTheTesterRunsTheTraceRefusesTheMouse) {
  ds->is_live = true;
  ds->acq_count = N;
  int c = ds->center_point;
  Click(data(), 5, 100);
  EXPECT_EQ("(02-1113) Strip chart is inactive while tester running!", warning());
  EXPECT_EQ(c, ds->center_point);
  // The first warning is removed, so an empty line afterwards proves that the label press gave
  // none of its own.
  screen->clearLines();
  ClickMiddleOf(strip->getChanLabel(), LEFT);
  EXPECT_EQ(1, strip->chanNum()) << "the channel label still steps";
  EXPECT_EQ("", warning());
  // The data set comes from the global Dset and not from the fixture, so the running state must
  // not be left behind in it.
  ds->is_live = false;
}
