// The plot window on a real window under the X server: what it draws (pixels
// read back and a screenshot kept), the cursors placed, picked, dragged and
// switched off with real mouse input, the scale steps on the axis titles, and
// the scroll bars.
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <tavik/jplotwin.h>
#include <tavik/jscrollbar.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <cmath>
#include <string>

static TestApplication app("Plot Test");

namespace {

std::string Text(JString const &s) { return std::string(static_cast<char const *>(s)); }

class PlotGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    MouseEvent::button_held = false;
    MouseTo(2, 2);
    Settle(50);
  }
  void TearDown() override {
    delete top;
    top = nullptr;
    PumpPending();
    Settle(300); // no double click across tests
  }

  JPlotWin *make(bool withData = true) {
    JArgList topArgs;
    topArgs.add(WA_X, 30);
    topArgs.add(WA_Y, 30);
    topArgs.add(WA_CLIENT_WIDTH, 760);
    topArgs.add(WA_CLIENT_HEIGHT, 560);
    top = MakeForm(nullptr, &topArgs);
    JArgList args;
    args.add(WA_HORZ_DIV, 10);
    args.add(WA_VERT_DIV, 8);
    plot = MakePlotWin(top, &args, &param);
    top->attachForm(plot, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    plot->setTitle("Probe %d", 7);
    plot->setTitleX("Time (s)");
    plot->setTitleY("Volts");
    plot->setOrigin(5, 4); // 0 in the middle across, four divisions up
    if (withData) {
      param.xExp = 0; // 1 per division
      param.yExp = 0;
      param.yStep = 1; // 2 per division
      PlotWinBand &band = plot->addBand(1.0, 3.0);
      EXPECT_EQ(band.color, RGB(0, 255, 0));
      PlotWinCurve &sine = plot->addCurve();
      sine.setPen(RGB(255, 0, 255), PS_SOLID, 2);
      for (int i = 0; i <= 200; ++i) {
        double x = (i - 100) / 20.0; // exactly -5 and 5 at the ends, on x87 too
        sine.addPoint(x, 5 * std::sin(x));
      }
      PlotWinCurve &line = plot->addCurve();
      line.setColor(RGB(0, 128, 128));
      line.addPoint(-5, -6);
      line.addPoint(5, -6);
    }
    top->configureAll(false);
    top->show(true);
    SetForegroundWindow(top->getWindow());
    Settle(400);
    plot->draw();
    Settle(100);
    return plot;
  }

  JWindow *area() const { return plot->getPlotWindow(); }
  JPOINT onScreen(int x, int y) const {
    JPOINT p(x, y);
    area()->clientToScreen(&p);
    return p;
  }
  void clickAt(int x, int y, int button = 0) {
    JPOINT p = onScreen(x, y);
    MouseTo(p.x, p.y);
    Settle(60);
    MouseClick(button);
    Settle(200);
  }
  void dragTo(int fromX, int fromY, int toX, int toY) {
    JPOINT a = onScreen(fromX, fromY), b = onScreen(toX, toY);
    MouseTo(a.x, a.y);
    Settle(60);
    MouseButton(0, true);
    Settle(100);
    for (int i = 1; i <= 4; ++i) {
      MouseTo(a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4);
      Settle(60);
    }
    MouseButton(0, false);
    Settle(200);
  }
  COLORREF pixel(int x, int y) { return WindowPixel(area()->getWindow(), x, y); }
  std::string status(int i) { return Text(plot->getStatusLabel(i)->getText()); }

  PlotWinParam param;
  JForm *top = nullptr;
  JPlotWin *plot = nullptr;
};

} // namespace

TEST_F(PlotGui, DrawsScalesBandsCurvesAndCursors) {
  param.xCursorOn[0] = true;
  param.xCursor[0] = -2.0;
  param.yCursorOn[1] = true;
  param.yCursor[1] = 4.0;
  make();
  int L = plot->getLeft(), T = plot->getTop(), R = plot->getRight(), B = plot->getBottom();
  ASSERT_GT(R - L, 200);
  ASSERT_GT(B - T, 150);
  EXPECT_GT(plot->getTitleHeight(), 0);
  EXPECT_GT(plot->getYTitleHeight(), 0);

  // Light grey around, white inside, the frame black.
  EXPECT_EQ(pixel(2, 4), RGB(0xE9, 0xE9, 0xE9));
  EXPECT_EQ(pixel(L, (T + B) / 2 + 3), RGB(0, 0, 0));
  EXPECT_EQ(pixel(R, (T + B) / 2 + 3), RGB(0, 0, 0));
  EXPECT_EQ(pixel(L + 7, B - 7), RGB(255, 255, 255));
  // The band from 1 to 3 is green between its edges.
  int bandX = plot->X_to_x(2.0) + 3;
  EXPECT_EQ(pixel(bandX, B - 7), RGB(0, 255, 0));
  // The flat line at -6 in its own colour.
  EXPECT_EQ(pixel(plot->X_to_x(-4.0) + 2, plot->Y_to_y(-6.0)), RGB(0, 128, 128));
  // The sine's thick pen crosses zero at x = 0 (the middle line).
  int x0 = plot->X_to_x(0.0) + 4, y0 = plot->Y_to_y(5 * std::sin(plot->x_to_X(x0)));
  bool magenta = false;
  for (int dy = -2; dy <= 2 && !magenta; ++dy) magenta = pixel(x0, y0 + dy) == RGB(255, 0, 255);
  EXPECT_TRUE(magenta);
  // Cursors: vertical 0 in red, horizontal 1 in blue.
  EXPECT_EQ(pixel(plot->X_to_x(-2.0), B - 20), RGB(255, 0, 0));
  EXPECT_EQ(pixel(L + 3, plot->Y_to_y(4.0)), RGB(0, 0, 255));
  EXPECT_EQ(status(0), "x1=-2");
  EXPECT_EQ(status(1), "");
  EXPECT_EQ(status(2), "");
  EXPECT_EQ(status(3), "");
  EXPECT_EQ(status(4), "y2=4");
  EXPECT_EQ(plot->getStatusLabel(0)->getForeground(), RGB(255, 0, 0));
  EXPECT_FALSE(SaveWindowBmp(top->getWindow(), L"plot_window").empty());
}

TEST_F(PlotGui, ClicksAboveThePlotPlaceTheVerticalCursorsAndPickNearOnes) {
  make();
  int L = plot->getLeft(), T = plot->getTop(), R = plot->getRight();
  int y = T - 6;
  ASSERT_GT(y, plot->getTitleHeight());
  int a = L + (R - L) / 4, b = L + 3 * (R - L) / 4, c = b - 60;
  double const tol = 1.5 * (plot->x_to_X(1) - plot->x_to_X(0)); // one pixel of the pointer
  plot->clearIsModified();

  clickAt(a, y);
  EXPECT_TRUE(param.xCursorOn[0]);
  EXPECT_FALSE(param.xCursorOn[1]);
  EXPECT_NEAR(param.xCursor[0], plot->x_to_X(a), tol);
  EXPECT_TRUE(plot->getIsModified());
  clickAt(b, y);
  EXPECT_TRUE(param.xCursorOn[1]);
  EXPECT_NEAR(param.xCursor[1], plot->x_to_X(b), tol);
  EXPECT_EQ(status(2), "dx=" + [&] {
    JString d;
    d.set("%g", param.xCursor[1] - param.xCursor[0]);
    return Text(d);
  }());
  // A third click moves the nearer of the two.
  clickAt(c, y);
  EXPECT_NEAR(param.xCursor[0], plot->x_to_X(a), tol);
  EXPECT_NEAR(param.xCursor[1], plot->x_to_X(c), tol);

  // Closer than 20 pixels to a grab point picks that cursor, places nothing.
  double before = param.xCursor[0];
  clickAt(plot->X_to_x(param.xCursor[0]) + 8, T + 4);
  EXPECT_DOUBLE_EQ(param.xCursor[0], before);

  // Right of the plot: the horizontal cursors.
  int by = plot->getBottom() - 40;
  clickAt(R + 6, by);
  EXPECT_TRUE(param.yCursorOn[0]);
  EXPECT_NEAR(param.yCursor[0], plot->y_to_Y(by), 1.5 * (plot->y_to_Y(0) - plot->y_to_Y(1)));

  // The middle button on a cursor's grab point switches it off.
  clickAt(plot->X_to_x(param.xCursor[1]), T, 2);
  EXPECT_FALSE(param.xCursorOn[1]);
  EXPECT_EQ(status(1), "");
  EXPECT_EQ(status(2), "");
  EXPECT_FALSE(SaveWindowBmp(top->getWindow(), L"plot_cursors").empty());
}

TEST_F(PlotGui, DraggingACursorMovesItAndPastTheEdgeSwitchesItOff) {
  param.xCursorOn[0] = true;
  param.xCursor[0] = -1.0;
  make();
  int T = plot->getTop(), R = plot->getRight();
  int from = plot->X_to_x(-1.0);
  dragTo(from, T + 2, from + 80, T + 2);
  EXPECT_TRUE(param.xCursorOn[0]);
  EXPECT_NEAR(param.xCursor[0], plot->x_to_X(from + 80), 1.5 * (plot->x_to_X(1) - plot->x_to_X(0)));
  EXPECT_EQ(pixel(plot->X_to_x(param.xCursor[0]), plot->getBottom() - 20), RGB(255, 0, 0));

  int now = plot->X_to_x(param.xCursor[0]);
  dragTo(now, T + 2, R + 10, T + 2);
  EXPECT_FALSE(param.xCursorOn[0]);
  EXPECT_EQ(status(0), "");
  EXPECT_EQ(plot->getActiveCursor(), -1);
}

TEST_F(PlotGui, ClicksOnTheAxisTitlesStepTheScales) {
  make();
  int H = area()->height();
  int xTitleY = H - plot->getYTitleHeight() / 2;
  int yTitleX = plot->getYTitleHeight() / 2;
  int midX = (plot->getLeft() + plot->getRight()) / 2, midY = (plot->getTop() + plot->getBottom()) / 2;

  clickAt(midX, xTitleY);  // coarser
  EXPECT_EQ(param.xStep, 1);
  EXPECT_EQ(param.xExp, 0);
  clickAt(midX, xTitleY, 1); // finer
  clickAt(midX, xTitleY, 1);
  EXPECT_EQ(param.xStep, 2);
  EXPECT_EQ(param.xExp, -1);
  clickAt(midX, xTitleY, 2); // 10 per division
  EXPECT_EQ(param.xStep, 0);
  EXPECT_EQ(param.xExp, 1);

  clickAt(yTitleX, midY);
  EXPECT_EQ(param.yStep, 2); // was 2 per division
  EXPECT_EQ(param.yExp, 0);
  // The grid follows: 5 per division now.
  EXPECT_NEAR(plot->y_to_Y(plot->getBottom()), -20.0, 1e-9);

  // At the coarsest scale a click changes nothing.
  param.yExp = 20;
  param.yStep = 2;
  clickAt(yTitleX, midY);
  EXPECT_EQ(param.yExp, 20);
  EXPECT_EQ(param.yStep, 2);
  param.xExp = -20;
  param.xStep = 0;
  clickAt(midX, xTitleY, 1);
  EXPECT_EQ(param.xExp, -20);
  EXPECT_EQ(param.xStep, 0);
}

TEST_F(PlotGui, ScrollBarsCoverTheDataAndMoveTheView) {
  make();
  JScrollBar *h = plot->getHorzBar(), *v = plot->getVertBar();
  // x from -5 to 5 at 1 per division; y from -6 to 5 at 2 per division.
  EXPECT_EQ(h->getMinVal(), -5);
  EXPECT_EQ(h->getMaxVal(), 5);
  EXPECT_EQ(h->getPageSize(), 10);
  EXPECT_EQ(v->getMinVal(), -3);
  EXPECT_EQ(v->getMaxVal(), 3);
  EXPECT_EQ(v->getPageSize(), 8);

  // At 0.1 per division the data spans ten pages across.
  param.xExp = -1;
  plot->draw();
  EXPECT_EQ(h->getMinVal(), -50);
  EXPECT_EQ(h->getMaxVal(), 50);
  h->setCurVal(-3, true);
  Settle(100);
  EXPECT_EQ(plot->getOriginX(), -3);
  EXPECT_NEAR(plot->x_to_X(plot->getLeft()), -0.3, 1e-12);
  v->setCurVal(v->getMinVal(), true); // the top of the bar: the highest values
  Settle(100);
  EXPECT_EQ(plot->getOriginY(), v->getMinVal() + v->getMaxPos() - v->getMinVal());
  EXPECT_DOUBLE_EQ(plot->y_to_Y(plot->getBottom()), plot->getOriginY() * 2.0);
}

TEST_F(PlotGui, WithoutCurvesTheScrollBarsKeepTheirRanges) {
  make(false);
  JScrollBar *h = plot->getHorzBar();
  h->setRange(2, 9);
  h->setPageSize(3);
  plot->draw();
  EXPECT_EQ(h->getMinVal(), 2);
  EXPECT_EQ(h->getMaxVal(), 9);
  EXPECT_EQ(h->getPageSize(), 3);
  EXPECT_EQ(plot->getNumHorzDiv(), 10);
  EXPECT_EQ(plot->getNumVertDiv(), 8);

  plot->addCurve().addPoint(1, 1);
  plot->addBand(0, 1);
  EXPECT_EQ(plot->numCurves(), 1);
  plot->clearCurves();
  EXPECT_EQ(plot->numCurves(), 0);
  EXPECT_EQ(plot->numBands(), 0);
  JArgList more;
  more.add(WA_HORZ_DIV, 4);
  more.add(WA_VERT_DIV, 5);
  plot->setValues(&more);
  plot->draw();
  EXPECT_EQ(plot->getNumHorzDiv(), 4);
  EXPECT_EQ(plot->getNumVertDiv(), 5);
  EXPECT_FALSE(SaveWindowBmp(top->getWindow(), L"plot_empty").empty());
}
