// Rubber bands in a real window: drawn in XOR, so that drawing and erasing
// gives back the window's pixels exactly.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jrubberband.h>
#include <tavik/jwindow.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

static TestApplication app("Rubber Band Test");

namespace {

int const CW = 160, CH = 120;
COLORREF const WHITE = RGB(255, 255, 255);
// XOR of the band's grey 0x646464 with white.
COLORREF const BAND_ON_WHITE = RGB(0x9B, 0x9B, 0x9B);

// The number of pixels that differ between two snapshots.
int Changed(std::vector<COLORREF> const &a, std::vector<COLORREF> const &b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

class RubberBandGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, CW);
    list.add(WA_CLIENT_HEIGHT, CH);
    list.add(WA_BACKGROUND, WHITE);
    w = MakeWindow(nullptr, &list);
    w->show(true);
    Settle();
    w->clear();
    // Something under the band that the XOR must give back.
    JWinDC dc(w);
    dc.fillRect(DCRect(30, 30, 40, 40), RGB(200, 40, 10));
    dc.setPen(RGB(0, 90, 0), PS_SOLID, 0);
    dc.drawLine(0, 0, CW, CH);
  }
  void TearDown() override {
    delete w;
    PumpPending();
  }
  HWND h() { return w->getWindow(); }
  JWindow *w = nullptr;
};

TEST_F(RubberBandGui, ARectangleFollowsThePointerAndErasesWithoutATrace) {
  std::vector<COLORREF> before = WindowPixels(h());
  StartRubberRect(w, JPOINT(100, 90));
  EXPECT_EQ(0, Changed(before, WindowPixels(h()))); // an empty rectangle draws nothing

  UpdateRubberRect(JPOINT(20, 12)); // up and to the left of the anchor
  EXPECT_EQ(BAND_ON_WHITE, WindowPixel(h(), 20, 12));   // the pointer is the origin
  EXPECT_EQ(BAND_ON_WHITE, WindowPixel(h(), 99, 89));   // 80 x 78: the last pixel inside
  EXPECT_EQ(WHITE, WindowPixel(h(), 100, 90));
  EXPECT_EQ(WHITE, WindowPixel(h(), 50, 20));            // inside is left alone
  SaveWindowBmp(h(), L"rubber_rect", false);

  UpdateRubberRect(JPOINT(120, 110));
  EXPECT_EQ(WHITE, WindowPixel(h(), 20, 12)); // the old band is gone
  EXPECT_EQ(BAND_ON_WHITE, WindowPixel(h(), 119, 109));
  EndRubberRect();
  EXPECT_EQ(0, Changed(before, WindowPixels(h())));
}

TEST_F(RubberBandGui, ALineFollowsThePointerAndGivesItsEndsBack) {
  std::vector<COLORREF> before = WindowPixels(h());
  StartRubberLine(w, JPOINT(10, 100));
  UpdateRubberLine(JPOINT(150, 100));
  EXPECT_EQ(BAND_ON_WHITE, WindowPixel(h(), 80, 100));
  EXPECT_GE(Changed(before, WindowPixels(h())), 139);
  UpdateRubberLine(JPOINT(10, 20));
  EXPECT_EQ(WHITE, WindowPixel(h(), 80, 100));
  EXPECT_EQ(BAND_ON_WHITE, WindowPixel(h(), 10, 60));

  JPOINT b(-1, -1);
  EndRubberLine(nullptr, &b); // only the end point is wanted
  EXPECT_EQ(JPOINT(10, 20), b);
  EXPECT_EQ(0, Changed(before, WindowPixels(h())));

  StartRubberLine(w, JPOINT(5, 6));
  UpdateRubberLine(JPOINT(50, 60));
  JPOINT a;
  EndRubberLine(&a, &b);
  EXPECT_EQ(JPOINT(5, 6), a);
  EXPECT_EQ(JPOINT(50, 60), b);
  EXPECT_EQ(0, Changed(before, WindowPixels(h())));
}

TEST_F(RubberBandGui, CallsOutsideABandDrawNothing) {
  std::vector<COLORREF> before = WindowPixels(h());
  UpdateRubberRect(JPOINT(50, 50));
  EndRubberRect();
  UpdateRubberLine(JPOINT(50, 50));
  JPOINT b(-1, -1);
  EndRubberLine(nullptr, &b);
  EXPECT_EQ(JPOINT(-1, -1), b);

  StartRubberRect(w, JPOINT(10, 10));
  UpdateRubberRect(JPOINT(60, 40));
  EndRubberRect();
  EndRubberRect(); // a second end must not draw the band again
  EXPECT_EQ(0, Changed(before, WindowPixels(h())));
}

} // namespace
