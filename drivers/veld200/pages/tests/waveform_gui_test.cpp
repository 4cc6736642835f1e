// The "Waveform" page on real windows: the drive waveform of a slot drawn
// where the plot's geometry puts it (measured text metrics, one pixel of
// tolerance for the substituted fonts), the converter's end drawn red, time
// cursors placed, dragged off and removed with the mouse, the labels' steps.
#include "../../tests/referenceconfig.h"
#include "pagehost.h"
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <tavik/jscrollbar.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <cmath>

static TestApplication app("VELD-200 Waveform Test");

namespace {

COLORREF const RED = RGB(255, 0, 0), BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);

MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

// One slice at 10000 Hz at full gain. The plot is 20 divisions of 50 uS wide, which is 1 mS or ten
// periods of 100 uS. It reaches five divisions of 2000 units either way, so the crest at 8191
// stays inside the 10000 at the edge.
Veld200Config FullScale() {
  Veld200Config c;
  UseSlice(c, 0, 0, 10000, 0, {0}).drive_gain = 1.0; // its crest reaches 8191
  c.wave.ddu_div = 10;     // 2000 units a division
  c.wave.time_unit = 1000; // 50 uS a division: the ten periods across
  c.wave.time_div = 5;
  return c;
}

// Each test gets a fresh window with the full-scale waveform in front and already painted, so
// pixels can be read at once.
class WaveformGui : public ::testing::Test {
protected:
  std::unique_ptr<PageHostWindow> window;
  BoxRecorder boxes;

  static void SetUpTestSuite() { RegisterToolkitClasses(); }
  // Tab 2 is the Waveform page. build() refreshed before this tab was selected, so the explicit
  // compute() makes sure that the traces belong to the page now shown. The wait for the paint
  // comes last, as the tests read pixels from the window.
  void SetUp() override {
    window.reset(new PageHostWindow(FullScale()));
    window->build();
    window->tabs->setCurTab(2, true);
    window->wave->compute();
    app.setMainWindow(window.get());
    ASSERT_TRUE(WaitForPaint(window->getWindow()));
  }
  // The application lets go of the window before it is destroyed, and the messages still queued
  // are then pumped so that they don't run into the next test.
  void TearDown() override {
    app.setMainWindow(nullptr);
    window.reset();
    PumpPending();
  }
  WaveForm *wave() { return window->wave; }
  HWND plot() { return wave()->plotWindow()->getWindow(); }
  // The coordinates count from the plot window's own corner. The message is only queued, so
  // nothing has happened until the test pumps, which is why the checks wait with PumpUntil.
  void post(UINT message, WPARAM keys, int x, int y) { PostMessageW(plot(), message, keys, MAKELPARAM(x, y)); }
};

} // namespace

TEST_F(WaveformGui, TheWaveformIsDrawnWhereTheGeometryPutsIt) {
  SaveWindowBmp(window->getWindow(), L"veld200_view_waveform");
  TimePlotGeometry g = wave()->geometry();
  EXPECT_EQ(wave()->textWidth() + wave()->textHeight() / 2, g.left);
  EXPECT_EQ(wave()->plotWindow()->width() - wave()->textWidth() / 2, g.right);
  ASSERT_EQ(2u, wave()->plotTraces().size()) << "the slice and the sum";
  double step = wave()->samplePeriod();
  // Ten periods of 10000 Hz last 1 mS; spread over 2000 samples that makes 0.5 uS a sample.
  EXPECT_DOUBLE_EQ(10 / 10000.0 / 2000, step);

  // Seven pixels below the middle, the probe is clear of the middle grid line and of the green
  // zero line, which is drawn over the plot's edges at that height.
  int midY = (g.top + g.bottom) / 2 + 7;
  EXPECT_TRUE(ColourNear(plot(), g.left, midY, BLACK)) << "the plot's left edge";
  EXPECT_TRUE(ColourNear(plot(), g.right, midY, BLACK)) << "the plot's right edge";
  EXPECT_EQ(RGB(233, 233, 233), WindowPixel(plot(), 2, 2)) << "grey around the plot";
  // Three pixels off the crossing of two grid lines, so that neither line is hit.
  EXPECT_EQ(WHITE, WindowPixel(plot(), g.gridX(1) + 3, g.gridY(1) + 3)) << "white inside";

  // Sample 50 lies at 25 uS, a quarter of the 100 uS period, where the sine has its crest. A
  // segment takes its colour from the point it ends on, so the one arriving at 8191 is red.
  int crestX = static_cast<int>(std::lround(g.x(50 * step))), crestY = static_cast<int>(std::lround(g.y(8191)));
  EXPECT_TRUE(ColourNear(plot(), crestX, crestY, RED)) << "the segment that ends on 8191 is red";
  // Sample 20 lies at 10 uS, a tenth of a period: sin(36 degrees) * 8191 is about 4815, well
  // inside the converter's range, so the line is not red there.
  int x = static_cast<int>(std::lround(g.x(20 * step)));
  int y = static_cast<int>(std::lround(g.y(std::sin(2 * 3.14159265358979 * 10000 * 20 * step) * 8191)));
  EXPECT_TRUE(ColourNear(plot(), x, y, BLACK)) << "the sum elsewhere in black";
  EXPECT_FALSE(ColourNear(plot(), x, y, RED));
  EXPECT_EQ("Driver 1", Narrow(wave()->driverLabel()->getText()));
  EXPECT_EQ(" 50 uS/div", Narrow(wave()->timeDivLabel()->getText()));
  EXPECT_EQ("2000 ddu/div", Narrow(wave()->dduDivLabel()->getText()));
}

TEST_F(WaveformGui, TimeCursorsArePlacedDraggedAndDraggedOff) {
  TimePlotGeometry g = wave()->geometry();
  // 200 uS is four divisions from the left. The press goes 4 pixels above the plot's top edge,
  // where a click places a cursor.
  int x = static_cast<int>(std::lround(g.x(200e-6)));
  post(WM_LBUTTONDOWN, MK_LBUTTON, x, g.top - 4);
  post(WM_LBUTTONUP, 0, x, g.top - 4);
  ASSERT_TRUE(PumpUntil([&] { return wave()->cursors().t_on[0]; }, 5000));
  // A mouse position is a whole pixel, so the time can be compared only to within a pixel or so.
  EXPECT_NEAR(200e-6, wave()->cursors().t_pos[0], 1.5 / g.pxPerSecond);
  EXPECT_EQ("t1=2", Narrow(wave()->cursorLabel(0)->getText()).substr(0, 4));
  EXPECT_TRUE(window->getIsModified()) << "a cursor change is a change of the dialog";
  PumpPending();
  EXPECT_TRUE(ColourNear(plot(), x, g.top + 20, RED)) << "cursor 1 in red";

  int x2 = static_cast<int>(std::lround(g.x(600e-6)));
  post(WM_LBUTTONDOWN, MK_LBUTTON, x2, g.top - 4);
  post(WM_LBUTTONUP, 0, x2, g.top - 4);
  ASSERT_TRUE(PumpUntil([&] { return wave()->cursors().t_on[1]; }, 5000));
  // Both cursors carry their own pixel error, hence twice the tolerance. The distance of 400 uS
  // gives 1 / 400e-6 = 2500 Hz, the 2.5Khz of the next label but one.
  EXPECT_NEAR(400e-6, wave()->cursors().t_pos[1] - wave()->cursors().t_pos[0], 3 / g.pxPerSecond);
  EXPECT_EQ("dt=", Narrow(wave()->cursorLabel(2)->getText()).substr(0, 3));
  EXPECT_EQ("Freq= 2.5Khz", Narrow(wave()->cursorLabel(3)->getText()));
  // Label 7 has a text only while both time cursors are on and there is a trace to measure.
  EXPECT_EQ("Vrms=", Narrow(wave()->cursorLabel(7)->getText()).substr(0, 5));

  // The first cursor picked at its top end, dragged off the plot and released there.
  post(WM_LBUTTONDOWN, MK_LBUTTON, x, g.top + 2);
  // The move ends 30 pixels to the right of the plot. Only the cursor that was picked may go; the
  // second has to stay on.
  post(WM_MOUSEMOVE, MK_LBUTTON, g.right + 30, g.top + 2);
  post(WM_LBUTTONUP, 0, g.right + 30, g.top + 2);
  ASSERT_TRUE(PumpUntil([&] { return !wave()->cursors().t_on[0]; }, 5000));
  EXPECT_TRUE(wave()->cursors().t_on[1]);
  EXPECT_EQ("", Narrow(wave()->cursorLabel(0)->getText()));
  EXPECT_EQ("", Narrow(wave()->cursorLabel(7)->getText())) << "no Vrms with one cursor";

  // Three pixels beside the line is still near enough to pick the cursor.
  post(WM_MBUTTONDOWN, MK_MBUTTON, x2 + 3, g.top + 5);
  post(WM_MBUTTONUP, 0, x2 + 3, g.top + 5);
  ASSERT_TRUE(PumpUntil([&] { return !wave()->cursors().t_on[1]; }, 5000)) << "a middle press removes it";
}

TEST_F(WaveformGui, TheScaleAndSettingLabelsStepWithinTheirRanges) {
  Veld200Config &c = window->cfg;
  // With this unit, index 8 stands for 500 S and index 7 for 200 S. The values are written
  // straight into the configuration, so the labels have to be updated by hand before the first
  // click.
  c.wave.time_unit = 1000000000;
  c.wave.time_div = 8;
  wave()->updateScaleLabels();
  MouseEvent left = Press(Event::MOUSE_LEFT);
  // The handlers are called directly here, so their effect can be checked without pumping
  // messages.
  wave()->scaleLabelMouse(wave()->timeDivLabel(), &left);
  EXPECT_EQ(1000000000, c.wave.time_unit) << "500 S a division is the end: a beep and no change";
  EXPECT_EQ(8, c.wave.time_div);
  MouseEvent right = Press(Event::MOUSE_RIGHT);
  wave()->scaleLabelMouse(wave()->timeDivLabel(), &right);
  EXPECT_EQ(7, c.wave.time_div);
  EXPECT_EQ("200  S/div", Narrow(wave()->timeDivLabel()->getText()));

  MouseEvent middle = Press(Event::MOUSE_MIDDLE);
  // The left button steps up and the middle one back down. The slot is stored from 0, so a value
  // of 1 is slot 2.
  wave()->settingMouse(wave()->slotLabel(), &left);
  EXPECT_EQ(1, c.wave.slot);
  EXPECT_TRUE(wave()->plotTraces().empty()) << "slot 2 is not used: an empty plot";
  wave()->settingMouse(wave()->slotLabel(), &middle);
  EXPECT_EQ(0, c.wave.slot);
  EXPECT_EQ(2u, wave()->plotTraces().size());
  // Three presses go from 0 to 3; the last two find the driver at its end and change nothing.
  for (int i = 0; i < 5; ++i) wave()->settingMouse(wave()->driverLabel(), &left);
  EXPECT_EQ(3, c.wave.driver) << "driver 4 is the last";
  EXPECT_EQ("Driver 4", Narrow(wave()->driverLabel()->getText()));
}

TEST_F(WaveformGui, TheRightButtonPansTheViewWithinItsScrollRange) {
  TimePlotGeometry g = wave()->geometry();
  int x = (g.left + g.right) / 2, y = (g.top + g.bottom) / 2;
  post(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
  // 10000 pixels down is far more than the view can move, so the vertical pan has to stop at its
  // limit. The 40 pixels to the left may be limited too, so only the sign of the horizontal pan is
  // checked.
  post(WM_MOUSEMOVE, MK_RBUTTON, x - 40, y + 10000);
  post(WM_RBUTTONUP, 0, x - 40, y + 10000);
  // One pan sets both directions before it redraws, so either of them being non-zero shows that
  // the drag has been handled.
  ASSERT_TRUE(PumpUntil([&] { return wave()->horizontalPan() != 0 || wave()->verticalPan() != 0; }, 5000));
  ScrollRange v = VerticalPanRange(g);
  EXPECT_EQ(-v.minimum, wave()->verticalPan()) << "as far as the scroll bar goes";
  EXPECT_EQ(-wave()->verticalBar()->getMinVal(), wave()->verticalPan());
  EXPECT_LE(wave()->horizontalPan(), 0);
  EXPECT_TRUE(window->getIsModified());
}
