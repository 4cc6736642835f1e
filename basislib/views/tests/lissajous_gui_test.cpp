// The Lissajous view on a real window under the X server, driven with real
// mouse and keyboard input: its layout, the figure and expanded charts at the
// pixels the mapping computes, labels, measurements, balance, span and
// rotation by label and gesture, the expanded charts' cursors and scrolling,
// the landmark and scale buttons, call-code entry, defect buttons, and every
// refusal while the tester runs.
#include "viewsgui.h"
#include <basislib/defectlist.h>
#include <basislib/lissgeometry.h>
#include <basislib/lissmeasure.h>
#include <basislib/meastype.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <testsupport/dialogdriver.h>
#include <cmath>

static TestApplication app("Lissajous Test");

namespace {

// Ten turns of the circle on channel 1, which takes 200 samples a turn.
int const N = 2000;
// The line of channel 0 passes through (0, 0) at this sample, so the tests can treat it as the
// balance point.
int const CENTRE = 1000;

// Channel 0 runs along a slanted line (x = i - 1000, y = (i - 1000) / 2); channel 1 along a circle.
JPoint<int> Sample(int c, int i) {
  if (c == 0) return JPoint<int>(i - CENTRE, (i - CENTRE) / 2);
  // Sample 1000 is five full turns, so channel 1 stands at (300, 0) there.
  double a = 2 * 3.14159265358979323846 * i / 200;
  return JPoint<int>(static_cast<int>(300 * cos(a)), static_cast<int>(300 * sin(a)));
}

// Called by ViewScreen to fill its form. The view has to be entered in the layout's list, since
// that is where SetUp finds it.
void BuildOneView(JForm *f, ViewsLayout *l) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_USE_EXP_CHARTS, true);
  args.add(WA_USE_CONTROLS, true);
  args.add(WA_MAKE_GRID, true);
  LissParam codes;
  codes.add(JString(L"DNT"));
  // An empty code makes a button without a defect, needed for the refusal at a press.
  codes.add(JString(L""));
  codes.add(JString(L"OLD"));
  codes.add(JString(L"KEPT")); // beyond the three buttons
  Lissajous *v = MakeLissajous(f, &args, 0, codes);
  f->attachForm(v, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  l->liss.push_back(v);
}

class LissGui : public ::testing::Test {
protected:
  ViewScreen *screen = nullptr;
  Lissajous *view = nullptr;
  DataSet *ds = nullptr;

  // The window is built first and the data set filled afterwards, so newData has to come last to
  // make the view take over the samples, spans and screen position.
  void SetUp() override {
    screen = new ViewScreen(app, BuildOneView, 380, 700);
    view = screen->layout->liss[0];
    ds = Dset[0];
    FillDataSet(*ds, 2, N, Sample);
    // The two channels get different spans. The tests on channel 0 calculate from 400: across the
    // figure's width, 200 units lie on each side of the centre.
    ds->chans[0].span = 400;
    ds->chans[1].span = 1000;
    // The centre point with 50 samples before and 50 after it gives the Lissajous range 950 to
    // 1050, at one point per pixel in the expanded charts.
    ds->setScreen(N, 10, CENTRE, 1.0, 50, 50, 0);
    screen->newData();
  }
  void TearDown() override {
    delete screen;
    screen = nullptr;
  }

  JWindow *figure() const { return view->getLissWindow(); }
  JWindow *chart(int i) const { return view->getExpChart(i); }
  // Looks the channel up at each call, so it follows the view when a test switches channels.
  Channel &chan() const { return ds->chans[view->chanNum()]; }
  COLORREF pixel(JWindow *w, int x, int y) const { return WindowPixel(w->getWindow(), x, y); }
  COLORREF dataColor() const { return ds->colors[DSET_COLOR_DATA]; }
  COLORREF background() const { return ds->colors[DSET_COLOR_BACKGROUND]; }
  // Where sample i of the view's channel stands in the figure.
  JPOINT mapped(int i) const {
    // Takes the view's mapping as it is now, so a position must be asked for again after a change
    // of span, rotation or balance.
    Channel const &c = chan();
    return LissMapPoint(view->coord(), LissRotation(c.rotation), c.points[i].x, c.points[i].y);
  }
  // The first message line, where refusals and other notices of the view appear.
  std::string warning() { return screen->line(0); }
};

} // namespace

TEST_F(LissGui, SharesItsHeightAsTheRuleSaysAndDrawsTheFigureWhereTheMappingPutsIt) {
  int W = view->width(), H = view->height();
  int T = view->getTitleForm()->Height(), M = view->getMeasRow()->Height();
  // The shares of the height are recalculated from the sizes the windows really have, then
  // compared with where those windows stand.
  LissLayout rule = LissLayoutRule(W, H, T, M, true);
  ASSERT_TRUE(rule.laidOut);
  EXPECT_EQ(0, view->getTitleForm()->Y());
  EXPECT_EQ(T, figure()->Y());
  EXPECT_EQ(rule.liss, figure()->Height());
  EXPECT_EQ(T + rule.liss, view->getMeasRow()->Y());
  EXPECT_EQ(rule.exp, chart(0)->getParent()->Height());
  EXPECT_GT(chart(0)->X(), chart(1)->X()) << "chart 0 stands in the right cell";

  // The balance point (0, 0) at the figure's centre; span 400 across the width.
  LissCoord k = view->coord();
  EXPECT_DOUBLE_EQ(static_cast<double>(figure()->width()) / 400, k.xScale);
  EXPECT_EQ(figure()->width() / 2, k.xOrg);
  EXPECT_EQ(figure()->height() / 2, k.yOrg);
  for (int i : {960, 985, 1030, 1045}) {
    JPOINT p = mapped(i);
    EXPECT_EQ(dataColor(), pixel(figure(), p.x, p.y)) << "sample " << i;
  }
  // Outside the Lissajous range (950 .. 1050) nothing is drawn.
  JPOINT outside = mapped(1100);
  EXPECT_EQ(background(), pixel(figure(), outside.x, outside.y));

  // The expanded charts: three red rows around the centre, the components at their rows.
  int h = chart(0)->height(), rows[3];
  ExpChartRangeRows(h, 50, 50, 1.0, rows);
  for (int row : rows) EXPECT_EQ(RGB(255, 0, 0), pixel(chart(0), 3, row)) << row;
  // Samples 920 and 1070 lie outside the 950 to 1050 of the figure: the charts show a longer
  // stretch than the figure does.
  for (int i : {CENTRE - 80, CENTRE + 70}) {
    JPoint<int> s = chan().points[i];
    int y = ExpChartRow(CENTRE, i, 1.0, h);
    EXPECT_EQ(dataColor(), pixel(chart(0), ExpChartColumn(k, 0, LissRotation(0), s.x, s.y), y)) << i;
    EXPECT_EQ(dataColor(), pixel(chart(1), ExpChartColumn(k, 1, LissRotation(0), s.x, s.y), y)) << i;
  }
  screen->shot(L"lissajous_view");
}

TEST_F(LissGui, LabelsShowTheDataSetChannelSpanRotationAndScale) {
  chan().rotation = 30;
  // The rotation was set directly in the channel, past the view's own handlers, so the labels must
  // be told to refresh.
  DataAccessor::labelAllChan(0, -1);
  Settle(50);
  std::string dset = LabelText(view->getDsetLabel());
  JString row = ds->rowLabel(), col = ds->colLabel();
  std::string expected = "DSET=1 ";
  // The section part appears only for a generator that has sections, so the expected text is put
  // together the same way.
  if (SG.hasSecs()) expected += Narrow(SG.sec_name) + "=" + Narrow(ds->secLabel()) + " ";
  expected += Narrow(SG.row_name) + "=" + Narrow(row) + " " + Narrow(SG.col_name) + "=" + Narrow(col);
  EXPECT_EQ(expected, dset);
  // 400 * 10 / 248 is 16.1, shown as a whole number in six places.
  EXPECT_EQ("    16", LabelText(view->getSpanLabel())) << "400 * 10 / 248";
  EXPECT_EQ(" 30\xB0", LabelText(view->getRotLabel()));
  JString name = chan().getChanLabel(CHAN_NAME_SHORT), freq = chan().getFreqLabel(CHAN_NAME_SHORT);
  EXPECT_EQ(Narrow(name) + " " + Narrow(freq) + " C1", LabelText(view->getChanLabel()));
  screen->layout->lissColumns = 5;
  DataAccessor::labelAllChan(0, -1);
  EXPECT_EQ(Narrow(name) + " C1", LabelText(view->getChanLabel())) << "five columns leave the frequency out";
  EXPECT_EQ("1.0 pt/pix", LabelText(view->getExpScaleButton()));
  EXPECT_EQ("SIG", LabelText(view->getSigButton()));
  EXPECT_EQ("DNT", LabelText(view->getDefectButton(0)));
  EXPECT_EQ("", LabelText(view->getDefectButton(1)));
  EXPECT_EQ("OLD", LabelText(view->getDefectButton(2)));
}

TEST_F(LissGui, SpanLabelStepsTheSpanAndRedrawsTheChannel) {
  JWindow *label = view->getSpanLabel();
  ClickMiddleOf(label, LEFT);
  // A left click divides the span by 1.5 and drops the fraction: 400 gives 266. A right click
  // multiplies, and 266 gives 399, not 400, so a step out does not fully undo a step in.
  EXPECT_EQ(266, chan().span);
  // 266 * 10 / 248 is 10.7 and is cut to 10, not rounded.
  EXPECT_EQ("    10", LabelText(view->getSpanLabel()));
  EXPECT_DOUBLE_EQ(static_cast<double>(figure()->width()) / 266, view->coord().xScale);
  ClickMiddleOf(label, RIGHT);
  EXPECT_EQ(399, chan().span);
  Wheel(label, 1);
  // The wheel works in finer steps, about 6 percent a notch: one notch takes 399 to 375, and two
  // the other way take 375 to 424.
  EXPECT_EQ(375, chan().span);
  Wheel(label, -2);
  EXPECT_EQ(424, chan().span);
  JPOINT p = mapped(1045);
  EXPECT_EQ(dataColor(), pixel(figure(), p.x, p.y)) << "redrawn at the new scale";
  // A third off 25 would leave 16, so this click meets the lower limit.
  chan().span = 25;
  ClickMiddleOf(label, LEFT);
  EXPECT_EQ(20, chan().span) << "never below 20";
}

TEST_F(LissGui, ResettingYXAsksFirst) {
  BoxRecorder boxes;
  // With the factor still at 1 there is nothing to reset, so only the notice appears and no
  // question is asked.
  ClickMiddleOf(view->getSpanLabel(), MIDDLE, SHIFT);
  EXPECT_EQ("Y/X is already at 1:1.", warning());
  chan().y_factor = 2.5;
  // Prepared before the click, because the question is asked while the click is being handled.
  boxes.answer(IDNO);
  ClickMiddleOf(view->getSpanLabel(), MIDDLE, SHIFT);
  EXPECT_EQ("Are you sure you want to reset to Y/X to 1:1?", boxes.lastText());
  EXPECT_EQ(2.5, chan().y_factor);
  boxes.answer(IDYES);
  ClickMiddleOf(view->getSpanLabel(), MIDDLE, SHIFT);
  EXPECT_EQ(1.0, chan().y_factor);
  EXPECT_EQ("Y/X has been reset to 1:1.", warning());
}

TEST_F(LissGui, RotateModeTurnsTheChannelByTheAngleSweptInTheFigure) {
  ClickMiddleOf(view->getRotLabel(), LEFT, SHIFT);
  // The mode lasts for one gesture: after the drag the view is back in its normal mode.
  ASSERT_EQ(LISS_ROTATE, view->getMode());
  int W = figure()->width(), H = figure()->height();
  EXPECT_EQ(RGB(255, 0, 0), pixel(figure(), 3, H / 2)) << "the horizontal mark";
  EXPECT_EQ(RGB(255, 0, 0), pixel(figure(), W / 2, 3)) << "the vertical mark";
  // From the right of the centre to straight above it: a quarter turn.
  Drag(figure(), W / 2 + 60, H / 2, W / 2, H / 2 - 60);
  EXPECT_EQ(90, chan().rotation);
  EXPECT_EQ(LISS_NORMAL, view->getMode());
  EXPECT_EQ(" 90\xB0", LabelText(view->getRotLabel()));
  JPOINT p = mapped(1040);
  EXPECT_EQ(dataColor(), pixel(figure(), p.x, p.y)) << "the figure turned";

  // With Shift each notch turns by one degree, so three take 90 to 93.
  Wheel(view->getRotLabel(), 3, SHIFT);
  EXPECT_EQ(93, chan().rotation);
  ClickMiddleOf(view->getRotLabel(), MIDDLE, SHIFT);
  EXPECT_EQ(0, chan().rotation);
  // Both channels get a rotation of their own, so that the reset of every channel can be told from
  // a reset of the shown one.
  ds->chans[1].rotation = 45;
  chan().rotation = 10;
  JWindow *rot = view->getRotLabel();
  Settle(600); // the clicks before are no double click
  // The pointer is placed once and both presses follow at the same spot within 30 ms, which the
  // system then takes as one double click.
  PointAt(rot, rot->width() / 2, rot->height() / 2);
  MouseClick(MIDDLE);
  Settle(30);
  MouseClick(MIDDLE);
  Settle(200);
  EXPECT_EQ(0, ds->chans[0].rotation) << "a double click resets every channel";
  EXPECT_EQ(0, ds->chans[1].rotation);
}

TEST_F(LissGui, SpanModeScalesByTheDragAndShowsTheGrid) {
  ClickMiddleOf(view->getSpanLabel(), LEFT, SHIFT);
  ASSERT_EQ(LISS_SPAN, view->getMode());
  int W = figure()->width(), H = figure()->height();
  // Counts the red pixels of one grid column. More than a quarter of the height shows that a line
  // is there, fewer than the full height that it has gaps.
  int red = 0;
  for (int y = 0; y < H; ++y)
    if (pixel(figure(), W / 10, y) == RGB(255, 0, 0)) ++red;
  EXPECT_GT(red, H / 4) << "a dotted grid line";
  EXPECT_LT(red, H) << "dotted, not solid";
  // The drag starts 30 pixels from the centre and ends at 60, so the span becomes 400 * 30 / 60 =
  // 200. It runs level, so the ratio of Y to X stays at 1.
  Drag(figure(), W / 2 + 30, H / 2, W / 2 + 60, H / 2);
  EXPECT_EQ(200, chan().span) << "twice as far from the centre: half the span";
  EXPECT_EQ(LISS_NORMAL, view->getMode());
  EXPECT_EQ("Y/X= 1.000", warning());
}

TEST_F(LissGui, LeftPressMeasuresAndTheBallsMarkTheMeasuredPoints) {
  ClickMiddleOf(figure(), LEFT);
  Meas &m = chan().meas;
  ASSERT_EQ("Vpp", Narrow(m.type_name));
  EXPECT_EQ(Narrow(m.getString()), LabelText(view->getVoltsLabel()));
  // At least two balls must exist, otherwise the loop below could pass without having looked at
  // one.
  ASSERT_GE(m.numBall(), 2);
  for (int b = 0; b < m.numBall(); ++b) {
    JPOINT p = mapped(m[b].point);
    // Probes the right edge of each ball, one radius from its centre. The rows above and below are
    // tried too, since a drawn circle need not touch that exact pixel.
    int found = 0;
    for (int dy = -1; dy <= 1; ++dy)
      if (pixel(figure(), p.x + m[b].size, p.y + dy) == static_cast<COLORREF>(m[b].color)) ++found;
    EXPECT_GT(found, 0) << "ball " << b << " at sample " << m[b].point;
  }
  // A press on a channel that already has a measurement goes on to the next type, here from "Vpp"
  // to "Vmr".
  ClickMiddleOf(figure(), LEFT);
  EXPECT_EQ("Vmr", Narrow(chan().meas.type_name)) << "the next type";
}

TEST_F(LissGui, MiddleDragMeasuresTheAngleAndLeavesAGreenLine) {
  int W = figure()->width(), H = figure()->height();
  int x0 = W / 2 - 40, y0 = H / 2 + 50, x1 = W / 2 + 20, y1 = H / 2 - 30;
  Drag(figure(), x0, y0, x1, y1, MIDDLE);
  // The expected measurement is made from the same two ends, turned from pixels back into signal
  // values by the view's own mapping.
  Meas expected = ManualAngleMeas(view->pointToVolts(x0, y0), view->pointToVolts(x1, y1), chan().volts_per_unit);
  EXPECT_EQ("Vga", Narrow(chan().meas.type_name));
  EXPECT_EQ(Narrow(expected.text), LabelText(view->getVoltsLabel()));
  EXPECT_EQ(RGB(0, 255, 0), pixel(figure(), x0, y0));
}

TEST_F(LissGui, RightPressBalancesAndShiftRightDragMovesTheBalance) {
  // An arbitrary balance, so that the press has something to change: sample 1000 is (0, 0).
  chan().setBal(77, 77);
  ClickMiddleOf(figure(), RIGHT);
  EXPECT_TRUE(chan().bal == chan().points[CENTRE]) << "balanced at the centre point";
  JPoint<int> before = chan().getRotBal();
  int W = figure()->width(), H = figure()->height();
  // Both ends must be converted before the drag. It moves the balance and with it the mapping,
  // after which the same pixels would stand for other values.
  JPoint<int> a = view->pointToVolts(W / 2, H / 2), b = view->pointToVolts(W / 2 + 40, H / 2 - 20);
  Drag(figure(), W / 2, H / 2, W / 2 + 40, H / 2 - 20, RIGHT, SHIFT, 1);
  JPoint<int> after = chan().getRotBal();
  // The balance moves against the pointer, by start minus end, which makes the figure follow the
  // pointer. One unit is allowed because pixels and values are whole numbers.
  EXPECT_NEAR(before.x + a.x - b.x, after.x, 1);
  EXPECT_NEAR(before.y + a.y - b.y, after.y, 1);
}

TEST_F(LissGui, ExpandedChartsMoveTheirCursorsScrollAndZoom) {
  JWindow *c = chart(0);
  int h = c->height();
  Click(c, 10, h / 2 - 30, RIGHT);
  // Thirty rows from the centre at one point per pixel are 30 samples, set on both sides by a
  // plain right click. The message counts the centre too: 30 + 30 + 1 = 61.
  EXPECT_EQ(30, ds->liss_before);
  EXPECT_EQ(30, ds->liss_after);
  EXPECT_EQ("Liss Points=61 Center Point=1,000", warning());
  // With Shift only the side that was clicked changes, so the 30 after the centre stay.
  Click(c, 10, h / 2 + 12, RIGHT, SHIFT);
  EXPECT_EQ(12, ds->liss_before) << "below the centre: the points before";
  EXPECT_EQ(30, ds->liss_after);

  Drag(c, 10, h / 2, 10, h / 2 + 40, LEFT);
  // Higher sample numbers lie further up, so pulling the chart down by 40 rows brings sample 1040
  // to the centre.
  EXPECT_EQ(CENTRE + 40, ds->center_point) << "the sample stays under the pointer";
  Wheel(c, 2);
  EXPECT_EQ(CENTRE + 38, ds->center_point);

  ClickMiddleOf(view->getExpScaleButton(), LEFT);
  EXPECT_DOUBLE_EQ(1.1, ds->exp_scale);
  EXPECT_EQ("1.1 pt/pix", LabelText(view->getExpScaleButton()));
  ClickMiddleOf(view->getExpScaleButton(), LEFT, SHIFT);
  // Shift makes the step ten times as large, 1.0 instead of 0.1.
  EXPECT_DOUBLE_EQ(2.1, ds->exp_scale);
  ClickMiddleOf(view->getExpScaleButton(), MIDDLE);
  EXPECT_DOUBLE_EQ(1.0, ds->exp_scale);
  // Back at one point per pixel, the chart shows as many points as it has rows.
  EXPECT_EQ(view->expHeight(), view->expNpt());
}

TEST_F(LissGui, SigGoesFromLandmarkToLandmark) {
  ds->landmarks.clear();
  // The screen starts at 1000, between the first two. The third has no location and must never be
  // a target, though the label counts it: "SIG 2/3".
  for (int p : {400, 1600, -1}) {
    Landmark l;
    l.name = p == 400 ? L"01H" : L"02H";
    l.loc_index = p;
    ds->landmarks.add(l);
  }
  JWindow *sig = view->getSigButton();
  ClickMiddleOf(sig, LEFT);
  EXPECT_EQ(1600, ds->center_point);
  EXPECT_EQ("SIG 2/3", LabelText(view->getSigButton()));
  ClickMiddleOf(sig, LEFT);
  EXPECT_EQ("(02-1076) Already at last signal.", warning());
  EXPECT_EQ(1600, ds->center_point);
  ClickMiddleOf(sig, RIGHT);
  EXPECT_EQ(400, ds->center_point);
  ClickMiddleOf(sig, RIGHT);
  EXPECT_EQ("(02-1077) Already at first signal.", warning());
  EXPECT_EQ(400, ds->center_point);
  ClickMiddleOf(sig, LEFT, SHIFT);
  // The last one here means the last with a location, 1600, and not the final entry of the list
  // with its -1.
  EXPECT_EQ(1600, ds->center_point) << "shift goes to the last";
}

TEST_F(LissGui, CallCodeIsTypedWithCompletionFromTheDefectList) {
  // The defect list is global and is replaced in this test, so a copy is kept and put back at the
  // end.
  DefectList saved(DefLst);
  DefLst.clear();
  JLabel *call = view->getCallLabel();
  ClickMiddleOf(call, MIDDLE);
  EXPECT_EQ("(02-1084) Defect list is empty.", warning());
  for (wchar_t const *code : {L"NDD", L"DNT", L"DSI"}) {
    Defect d;
    d.name = code;
    DefLst.insert(d, DefLst.numDefect());
  }
  ClickMiddleOf(call, MIDDLE);
  EXPECT_EQ("___", LabelText(call));
  Type(L"d");
  // "D" fits both DNT and DSI, so nothing is completed yet.
  EXPECT_EQ("D__", LabelText(call));
  Type(L"s");
  // "DS" fits only DSI, so the last letter is filled in and the code goes to the data set at once.
  EXPECT_EQ("DSI", LabelText(call));
  EXPECT_EQ("DSI", Narrow(ds->defect));
  Tap(VK_BACK);
  EXPECT_EQ("DS_", LabelText(call));
  EXPECT_EQ("DSI", Narrow(ds->defect)) << "backspace changes the label only";
  ClickMiddleOf(call, LEFT, SHIFT);
  // A single letter is enough here, because only NDD begins with N.
  Type(L"n");
  EXPECT_EQ("NDD", LabelText(call));
  DataAccessor::setAllDefectList();
  EXPECT_EQ("", LabelText(call));
  EXPECT_EQ("", Narrow(ds->defect));
  DefLst = saved;
}

TEST_F(LissGui, DefectButtonsStepThroughTheListAndRefuseAnEmptyCode) {
  DefectList saved(DefLst);
  DefLst.clear();
  for (wchar_t const *code : {L"NDD", L"DNT", L"DSI"}) {
    Defect d;
    d.name = code;
    DefLst.insert(d, DefLst.numDefect());
  }
  // The button starts with DNT, second in the list. Shift and the left button go forward to DSI,
  // the next step wraps to NDD, and the right button goes back over the start to DSI.
  ClickMiddleOf(view->getDefectButton(0), LEFT, SHIFT);
  EXPECT_EQ("DSI", LabelText(view->getDefectButton(0)));
  ClickMiddleOf(view->getDefectButton(0), LEFT, CONTROL);
  EXPECT_EQ("NDD", LabelText(view->getDefectButton(0))) << "wrapping";
  ClickMiddleOf(view->getDefectButton(0), RIGHT, SHIFT);
  EXPECT_EQ("DSI", LabelText(view->getDefectButton(0)));
  // OLD is not in the list, so there is no place to step from and stepping begins at the first
  // code.
  ClickMiddleOf(view->getDefectButton(2), LEFT, SHIFT);
  EXPECT_EQ("NDD", LabelText(view->getDefectButton(2))) << "a code no longer listed";
  ClickMiddleOf(view->getDefectButton(2), MIDDLE, SHIFT);
  EXPECT_EQ("", LabelText(view->getDefectButton(2)));
  ClickMiddleOf(view->getDefectButton(1), LEFT);
  EXPECT_EQ("(02-1086) There is no defect assigned to this button.", warning());
  DefLst = saved;
}

TEST_F(LissGui, TheMeasurementMenuChoosesTheTypeOfTheVoltsLabel) {
  // Arranged before the click, because the open menu holds up the click until an item is chosen.
  ChooseMenuItemLater(1);
  ClickMiddleOf(view->getVoltsLabel(), RIGHT);
  EXPECT_EQ(1, Lissajous::meas_index);
  EXPECT_EQ(Narrow(DataSet::meas_type[1]->name), Narrow(chan().meas.type_name));
  // Cleared so that the next check sees a measurement made by the left click and not the one left
  // by the menu.
  chan().meas.clear();
  ClickMiddleOf(view->getVoltsLabel(), LEFT);
  EXPECT_EQ(Narrow(DataSet::meas_type[1]->name), Narrow(chan().meas.type_name)) << "a left release makes that type";
  // The chosen type is shared by all views, so it goes back to the first for the tests that
  // follow.
  Lissajous::meas_index = 0;
}

TEST_F(LissGui, LocationLabelClearsFromAndTo) {
  ds->from_loc = TubeLoc("01H", 1.5f);
  ds->to_loc = TubeLoc("02H", -2.0f);
  ClickMiddleOf(view->getLocLabel(), MIDDLE);
  EXPECT_FALSE(ds->from_loc.isValid());
  EXPECT_FALSE(ds->to_loc.isValid());
  EXPECT_EQ("Cleared from and to locations.", warning());
  EXPECT_EQ(' ', LabelText(view->getLocLabel())[0]);
}

TEST_F(LissGui, VoltsToggleOpensTheVoltsSetting) {
  // Set up before the click, since the dialog appears while the click is still being handled.
  // join() then waits until the driver has finished with it.
  DialogDriver driver(L"Set Volts", [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); });
  ClickMiddleOf(view->getVoltsToggle(), LEFT);
  driver.join();
  EXPECT_TRUE(driver.found());
  Settle(200);
  EXPECT_FALSE(view->getVoltsToggle()->isSet()) << "the toggle mirrors the closed dialog";
}

// While the tester runs every handler refuses, with its own warning, all
// but the channel label, the span steps, the call label's keyboard and the
// figure's right button.
TEST_F(LissGui, WhileTheTesterRunsRefusesWithTheWarningsOfEachPlace) {
  ds->is_live = true;
  ds->acq_count = N;
  ds->last_live_point = N - 100;
  // The curve label and the "SIG" button share one text, and the button for the next file refuses
  // without any. The expected text is therefore listed for each place.
  struct Case {
    char const *what;
    std::function<void()> act;
    char const *warning;
  } cases[] = {
      {"rotation", [&] { ClickMiddleOf(view->getRotLabel(), LEFT, SHIFT); }, "(02-1073) Cannot rotate while tester running."},
      {"span mode", [&] { ClickMiddleOf(view->getSpanLabel(), LEFT, SHIFT); }, "(02-1074) Cannot change span while tester running!"},
      {"auto span", [&] { ClickMiddleOf(view->getSpanLabel(), MIDDLE); }, "(02-1075) Cannot change span while tester running!"},
      {"volts toggle", [&] { ClickMiddleOf(view->getVoltsToggle(), LEFT); }, "(02-1078) Cannot set volts while tester is running!"},
      {"location", [&] { ClickMiddleOf(view->getLocLabel(), MIDDLE); }, "(02-1079) Cannot modify from/to location while tester running."},
      {"curve", [&] { ClickMiddleOf(view->getCurveLabel(), LEFT); }, "(02-1080) Buttons are inactive while tester running!"},
      {"next file", [&] { ClickMiddleOf(view->getNextButton(), LEFT); }, ""},
      {"sig", [&] { ClickMiddleOf(view->getSigButton(), LEFT); }, "(02-1080) Buttons are inactive while tester running!"},
      {"percent", [&] { ClickMiddleOf(view->getPcntLabel(), LEFT); }, "(02-1082) Cannot add report entry while tester is running!"},
      {"call", [&] { ClickMiddleOf(view->getCallLabel(), MIDDLE); }, "(02-1083) Cannot edit code while tester is running!"},
      {"defect", [&] { ClickMiddleOf(view->getDefectButton(0), LEFT); }, "(02-1085) Cannot edit defect buttons while the tester is running!"},
      {"chart", [&] { ClickMiddleOf(chart(0), LEFT); }, "(02-1087) Expanded charts are inactive while tester is running!"},
      {"figure", [&] { ClickMiddleOf(figure(), LEFT); }, "(02-1088) Lissajous is inactive while tester is running!"},
      {"volts", [&] { ClickMiddleOf(view->getVoltsLabel(), LEFT); }, "(02-1089) Cannot make measurement while tester is running."},
  };
  for (auto const &c : cases) {
    // Cleared before each action, so that a warning left by the one before cannot pass for the
    // expected one.
    screen->clearLines();
    c.act();
    EXPECT_EQ(c.warning, warning()) << c.what;
  }
  EXPECT_FALSE(view->getVoltsToggle()->isSet()) << "the toggle switched itself off";
  EXPECT_EQ(LISS_NORMAL, view->getMode());
  // None of the refused actions may have had an effect: the mode, the span and the measurement are
  // still those of the start.
  EXPECT_EQ(400, chan().span);
  EXPECT_FALSE(chan().meas.isValid());

  // What still works: span steps, the channel label and balancing.
  screen->clearLines();
  ClickMiddleOf(view->getSpanLabel(), RIGHT);
  // The usual step out, 400 * 1.5 = 600, works while the tester runs.
  EXPECT_EQ(600, chan().span);
  ClickMiddleOf(view->getChanLabel(), LEFT);
  EXPECT_EQ(1, view->chanNum());
  chan().setBal(5, 5);
  ClickMiddleOf(figure(), RIGHT);
  // Taken modulo the number of points because a live data set is read as a ring; here 1000 stays
  // 1000.
  EXPECT_TRUE(chan().bal == chan().points[CENTRE % chan().numPoint()]);
  EXPECT_EQ("", warning());
  ds->is_live = false;
}

// In tester calibration mode the figure shows the calibration circles of the
// last turn and the message line their figures; a measurement adds the
// peak-to-peak of the Lissajous range.
TEST_F(LissGui, TesterCalibrationModeDrawsTheCirclesAndMeasures) {
  // These settings belong to all data sets, so they are changed for this scope only. 200 segments
  // and a radius of 300 match the circle that Sample makes.
  ScopedValue<bool> calMode(DataSet::is_tester_cal_mode, true);
  ScopedValue<int> segments(DataSet::num_cal_seg, 200);
  ScopedValue<int> radius(DataSet::cal_radius, 300);
  // The circle of radius 300 moved off the origin: the red cross stays at the
  // value 0, the green one goes to the circle's mean.
  for (int i = 0; i < N; ++i) ds->chans[1].points[i].x += 100;
  ds->chans[1].setBal(100, 0);
  view->setChan(1);
  Settle(100);
  LissCoord k = view->coord();
  // The radius in pixels. Probing half a radius below the centre looks at an arm of the cross,
  // away from both its crossing point and the circle.
  int R = static_cast<int>(300 * k.xScale);
  EXPECT_EQ(RGB(255, 0, 0), pixel(figure(), k.xOrg, k.yOrg + R / 2)) << "the red cross";
  int first = 0, last = 0;
  ASSERT_TRUE(view->getCalModePointRange(first, last));
  // Samples 900 to 1099 are 200 points, exactly one turn of the circle around the centre point.
  EXPECT_EQ(CENTRE - 100, first);
  EXPECT_EQ(CENTRE + 99, last);
  CalCircleStats stats(chan().points, first, last, false, 200, 300);
  JPOINT mean = LissMapPoint(k, LissRotation(0), stats.mx, stats.my);
  EXPECT_EQ(RGB(0, 255, 0), pixel(figure(), mean.x, mean.y + R / 2)) << "the green cross";
  EXPECT_EQ(Narrow(stats.message()), warning());

  ClickMiddleOf(figure(), LEFT);
  // The measurement covers the Lissajous range of the data set, not the full turn the circles are
  // drawn from.
  TesterCalMeasure m(chan().points, ds->lissFirst(), ds->lissLast(), 0);
  EXPECT_EQ(Narrow(m.message(ds->lissFirst(), ds->lissLast())), warning());
}

// A figure of many points is mapped in one go and put together off screen
// (by threads, in one colour): every pixel is the one that drawing it point
// by point with the system's polylines gives, with and without rotation, in
// one colour and in changing point colours, and while acquiring (a ring read
// around its end).
TEST(LissFigure, ManyPointsPutThePixelsOfThePointsOneByOne) {
  int const n = 100000, W = 320, H = 240;
  // A large slow curve with a scatter of up to 300 in x and 200 in y, calculated from the index so
  // that each run is the same. The products are made in 64 bits because 100,000 * 104,729 does not
  // fit in 32.
  auto signal = [](int, int i) {
    return JPoint<int>(static_cast<int>(9000 * sin(i / 4000.0)) + static_cast<int>((i * 7919LL) % 601) - 300,
                       static_cast<int>(7000 * cos(i / 2500.0)) + static_cast<int>((i * 104729LL) % 401) - 200);
  };
  struct Case {
    char const *what;
    int rotation;
    bool colours, live;
    int first, last;
  } const cases[] = {{"one colour", 0, false, false, 0, n - 1},
                     {"turned, changing colours", 33, true, false, 100, n - 101},
                     {"acquiring: around the ring's end", 90, false, true, n - 30000, n + 39999}};
  for (Case const &c : cases) {
    DataSet ds(0);
    FillDataSet(ds, 1, n, signal);
    Channel &chan = ds.chans[0];
    chan.span = 30000;
    chan.rotation = c.rotation;
    // Colours 2,000 points at the start of every 5,000 and leaves the others in the data colour,
    // so the figure has to change its pen again and again.
    if (c.colours)
      for (int k = 0; k < n; k += 5000) ds.setPointColors(k, k + 2000, k % 3 ? RGB(255, 0, 0) : RGB(0, 255, 0));
    ds.is_live = c.live;
    LissCoord k = ComputeLissCoord(W, H, chan.span, 1.0, chan.getRotBal(), false, 0, 0);
    JMemDC figure(W, H), oneByOne(W, H);
    // Both bitmaps start with the same background, a colour neither the data nor the marks should
    // have; the count of drawn pixels below relies on that.
    for (JMemDC *dc : {&figure, &oneByOne}) dc->fillRect(DCRect(0, 0, W, H), RGB(0, 0, 64));
    DrawLissFigure(figure, ds, chan, k, c.first, c.last);
    // Point by point: each point mapped alone, each run of one colour one system polyline.
    std::vector<POINT> points;
    std::vector<COLORREF> colours;
    for (int i = c.first; i <= c.last; ++i) {
      // Brings the index into 0 to n - 1. The live case runs from 70,000 to 139,999, so its later
      // part is read from 0 to 39,999.
      int at = ((i % n) + n) % n;
      JPOINT p = LissMapPoint(k, LissRotation(chan.rotation), chan.points[at].x, chan.points[at].y);
      points.push_back(POINT{p.x, p.y});
      colours.push_back(LissPointColor(ds, chan, at));
    }
    // Each run ends on the first point of the next one, which the next run starts from again. The
    // line therefore has no gap where the colour changes, and the joining piece takes the colour
    // of the point it leaves.
    for (size_t a = 0; a + 1 < points.size();) {
      size_t b = a + 1;
      while (b + 1 < points.size() && colours[b] == colours[a]) ++b;
      // Width 0 asks the system for its line of one pixel.
      oneByOne.setPen(colours[a], PS_SOLID, 0);
      Polyline(oneByOne.getHDC(), &points[a], static_cast<int>(b - a + 1));
      a = b;
    }
    // The comparison stops after five wrong pixels, enough to show where a case fails without
    // thousands of messages.
    int wrong = 0, drawn = 0;
    for (int y = 0; y < H && wrong < 5; ++y)
      for (int x = 0; x < W && wrong < 5; ++x) {
        COLORREF expected = GetPixel(oneByOne.getHDC(), x, y);
        drawn += expected != RGB(0, 0, 64);
        if (GetPixel(figure.getHDC(), x, y) != expected)
          ADD_FAILURE() << c.what << ": pixel " << x << "," << y << (++wrong, "");
      }
    // Two empty bitmaps would also be equal, so a minimum of drawn pixels is required.
    EXPECT_GT(drawn, 1000) << c.what;
  }
}
