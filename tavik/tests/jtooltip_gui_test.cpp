// The tool tip on a real screen: sized to its text, placed beside the point or
// flipped at the monitor's edge, on top of everything without taking the
// activation, pale yellow with its text.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jtooltip.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Two tests put a tip on the desktop and compare its window rectangle with a text size measured
// separately through a screen context. Each one tracks the tip to a screen point, lets the
// messages settle and only then reads the result, because a tip stays hidden until it is tracked.
// The fixture keeps another window active so that the first test can tell whether the tip took the
// activation.
static TestApplication app("Tip Test");

namespace {

// The measurement uses DEFAULT_FIXED_FONT, so the expected sizes hold only while the tip's own
// font gives the same extents.
SIZE TextSize(wchar_t const *text) {
  JDisplayInfo screen;
  screen.setFont(DEFAULT_FIXED_FONT);
  int w = 0, h = 0;
  screen.getTextExtent(JString(text), &w, &h);
  return SIZE{w, h};
}

class ToolTipGui : public ::testing::Test {
protected:
  JWindow *active = nullptr;
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 30);
    list.add(WA_Y, 30);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 100);
    active = MakeWindow(nullptr, &list);
    active->show(true);
    SetForegroundWindow(active->getWindow());
    SetActiveWindow(active->getWindow());
    Settle();
  }
  void TearDown() override {
    delete active;
    PumpPending();
  }
};

} // namespace

TEST_F(ToolTipGui, ShowsItsTextBesideThePointOnTopWithoutActivation) {
  JToolTip *tip = new JToolTip(JString(L"Gain 12 dB"));
  EXPECT_FALSE(tip->isWindowVisible()) << "made hidden until it is tracked";
  tip->track(100, 120);
  Settle();
  SIZE text = TextSize(L"Gain 12 dB");
  RECT r;
  GetWindowRect(tip->getWindow(), &r);
  EXPECT_EQ(100, r.left);
  EXPECT_EQ(120, r.top);
  // GetWindowRect measures the outer frame, so the 12 pixels added to each text dimension include
  // any border.
  EXPECT_EQ(text.cx + 12, r.right - r.left);
  EXPECT_EQ(text.cy + 12, r.bottom - r.top);
  EXPECT_TRUE(tip->isWindowVisible());
  EXPECT_TRUE(GetWindowLongW(tip->getWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongW(tip->getWindow(), GWL_STYLE) & WS_POPUP);
  EXPECT_EQ(active->getWindow(), GetActiveWindow()) << "the tip takes no activation";

  tip->invalidate(true);
  Settle(100);
  HWND h = tip->getWindow();
  // A COLORREF holds blue, green, red from the high byte down, so this is red FD, green FF, blue
  // D0.
  EXPECT_EQ(0xD0FFFDu, WindowPixel(h, tip->width() - 2, tip->height() - 2)) << "pale yellow";
  int dark = 0;
  for (int y = 5; y < 5 + text.cy; ++y)
    for (int x = 5; x < 5 + text.cx; ++x)
      if (WindowPixel(h, x, y) == 0) ++dark;
  EXPECT_GT(dark, 10) << "the text is drawn at (5, 5)";
  EXPECT_EQ(0xD0FFFDu, WindowPixel(h, 2, 2)) << "nothing left of the text's start";
  EXPECT_FALSE(SaveWindowBmp(h, L"tooltip").empty());
  delete tip;
}

TEST_F(ToolTipGui, NearTheMonitorsEdgesItFlips) {
  // This tip lives on the stack and is gone before TearDown deletes the active window.
  JToolTip tip(JString(L"Tube R1 C1"));
  SIZE text = TextSize(L"Tube R1 C1");
  int w = text.cx + 12, h = text.cy + 12;
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  POINT origin = {0, 0};
  GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &info);
  int right = info.rcMonitor.right, bottom = info.rcMonitor.bottom;
  tip.track(right - 10, bottom - 5);
  Settle(50);
  RECT r;
  GetWindowRect(tip.getWindow(), &r);
  // With a right edge of 1920 and a width of 80, the point is 1910 and the tip starts at 1910 - 80
  // - 1 = 1829.
  EXPECT_EQ(right - 10 - w - 1, r.left) << "left of the point";
  EXPECT_EQ(bottom - 5 - h - 24, r.top) << "above the point";
}
