// Window contexts drawing into real windows under the X server: pixels read
// back from the screen, sizes, the window's mapping, and a picture of the
// drawing operations for people to look at.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jmetafile.h>
#include <tavik/jwindow.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

// A static object, so the application exists before the first test runs and stays until after the
// last.
static TestApplication app("Drawing Test");

namespace {

COLORREF const WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255);

// A window whose mapping starts its logical origin at (dx, dy) of the client area.
class ShiftedWindow : public JWindow {
public:
  // Set in the constructor, so the shifted origin is already in place when init creates the
  // window.
  ShiftedWindow(int dx, int dy) {
    viewportOrgX = dx;
    viewportOrgY = dy;
  }
};

class DrawingGui : public ::testing::Test {
protected:
  void SetUp() override { RegisterToolkitClasses(); }
  void TearDown() override {
    // The fixture owns the windows handed to show() and deletes them even when a test stops at a
    // failed assertion. Messages left over from closing them are handled before the next test
    // begins.
    for (JWindow *w : windows) delete w;
    PumpPending();
  }
  // The client area is given and not the outer size, so pixel positions do not depend on the
  // frame. White is the colour that the tests expect wherever nothing was drawn.
  JArgList placement(int cw, int ch) {
    JArgList list;
    list.add(WA_X, 30);
    list.add(WA_Y, 30);
    list.add(WA_CLIENT_WIDTH, cw);
    list.add(WA_CLIENT_HEIGHT, ch);
    list.add(WA_BACKGROUND, WHITE);
    return list;
  }
  // Takes over the window. It is cleared only after its first messages have been handled, so later
  // painting does not mix with what the test draws.
  JWindow *show(JWindow *w) {
    windows.push_back(w);
    w->show(true);
    Settle();
    w->clear();
    return w;
  }
  JWindow *window(int cw, int ch) {
    JArgList list = placement(cw, ch);
    return show(MakeWindow(nullptr, &list));
  }
  std::vector<JWindow *> windows;
};

TEST_F(DrawingGui, AClientContextDrawsIntoTheClientAreaAndKnowsBothSizes) {
  JWindow *w = window(120, 80);
  HWND h = w->getWindow();
  {
    // The context lives in its own block and is released before the pixels are read back from the
    // window.
    JWinDC dc(w);
    EXPECT_EQ(120, dc.width());
    EXPECT_EQ(80, dc.height());
    EXPECT_EQ(w->Width(), dc.Width());
    EXPECT_EQ(w->Height(), dc.Height());
    // Capital letters give the size of the whole window, small letters that of the client area;
    // the frame makes the difference.
    EXPECT_GT(dc.Width(), dc.width());
    dc.fillRect(DCRect(10, 20, 30, 15), RED);
    dc.setPen(BLUE, PS_SOLID, 0);
    dc.drawRect(DCRect(60, 10, 20, 20));
  }
  // The filled area covers x from 10 to 39 and y from 20 to 34, so this and the next check are its
  // first and last pixel, and (40, 35) lies just outside. The outline from (60, 10) ends at (79,
  // 29) and leaves its middle white.
  EXPECT_EQ(RED, WindowPixel(h, 10, 20));
  EXPECT_EQ(RED, WindowPixel(h, 39, 34));
  EXPECT_EQ(WHITE, WindowPixel(h, 40, 35));
  EXPECT_EQ(BLUE, WindowPixel(h, 79, 29));
  EXPECT_EQ(WHITE, WindowPixel(h, 70, 20));
}

TEST_F(DrawingGui, AWholeWindowContextStartsAtTheFrame) {
  JWindow *w = window(100, 60);
  HWND h = w->getWindow();
  // Where the client area lies in the whole window (the frame may be the X
  // server's, out of the window's own pixels).
  POINT client = {0, 0};
  ClientToScreen(h, &client);
  RECT outer;
  GetWindowRect(h, &outer);
  // The client area's distance from the window's corner. If it were 4 and 23, the rectangle below
  // would start at (6, 26) in the whole window, which is (2, 3) in the client area.
  int dx = client.x - outer.left, dy = client.y - outer.top;
  {
    JWinDC dc(w, true);
    EXPECT_EQ(w->Width(), dc.Width());
    dc.fillRect(DCRect(dx + 2, dy + 3, 4, 4), BLUE);
  }
  EXPECT_EQ(BLUE, WindowPixel(h, 2, 3));
  EXPECT_EQ(BLUE, WindowPixel(h, 5, 6));
  EXPECT_EQ(WHITE, WindowPixel(h, 6, 7));
}

TEST_F(DrawingGui, TheWindowsMappingIsApplied) {
  JArgList list = placement(100, 60);
  ShiftedWindow *w = new ShiftedWindow(25, 15);
  w->init(nullptr, &list);
  show(w);
  {
    JWinDC dc(w);
    // With the origin at (25, 15) the square lands on x from 25 to 29 and y from 15 to 19. Pixel
    // (27, 17) is inside it, while (2, 2), where it would be without the shift, stays white.
    dc.fillRect(DCRect(0, 0, 5, 5), RED);
  }
  EXPECT_EQ(WHITE, WindowPixel(w->getWindow(), 2, 2));
  EXPECT_EQ(RED, WindowPixel(w->getWindow(), 27, 17));
}

// Asking Windows for the context of a null window gives that of the whole screen. JWinDC must hold
// no context in this case, or the huge rectangle would be painted over everything.
TEST_F(DrawingGui, AWindowWithoutANativeWindowGetsNoContext) {
  JWindow *w = window(50, 50);
  JArgList list;
  list.add(WA_X, 0);
  list.add(WA_Y, 0);
  list.add(WA_WIDTH, 10);
  list.add(WA_HEIGHT, 10);
  JWindow *child = MakeWindow(w, &list);
  // Only the native window goes; the JWindow object stays and is passed on without a handle.
  DestroyWindow(child->getWindow());
  JWinDC dc(child);
  EXPECT_EQ(nullptr, dc.getHDC());
  dc.fillRect(DCRect(0, 0, 5000, 5000), RED); // draws nowhere, not on the screen
  JWinDC none(nullptr);
  EXPECT_EQ(nullptr, none.getHDC());
  EXPECT_EQ(0, none.width());
}

TEST_F(DrawingGui, AMemoryPictureCopiesIntoTheWindow) {
  JWindow *w = window(80, 60);
  JMemDC picture(10, 8);
  picture.fillRect(JRECT(0, 0, 10, 8), BLUE);
  picture.copy(w, 30, 20);
  // The picture of 10 x 8 placed at (30, 20) ends at (39, 27), so (40, 28) is the first pixel past
  // its corner.
  EXPECT_EQ(BLUE, WindowPixel(w->getWindow(), 30, 20));
  EXPECT_EQ(BLUE, WindowPixel(w->getWindow(), 39, 27));
  EXPECT_EQ(WHITE, WindowPixel(w->getWindow(), 40, 28));
}

// Draws one of every kind of drawing into the context.
void DrawGallery(JDevContext &dc) {
  // The shadow frames stand at x = 10, 70, 130 and 190. The pixel checks use the first, style 5,
  // and the last, style 10.
  static short const styles[] = {5, 6, 9, 10};
  for (int i = 0; i < 4; ++i) {
    dc.fillRect(DCRect(10 + 60 * i, 10, 50, 40), GetSysColor(COLOR_BTNFACE));
    dc.drawShadow(DCRect(10 + 60 * i, 10, 50, 40), styles[i], 4);
  }
  dc.setFont(L"Tahoma", 9, 0, 400);
  dc.setBkMode(TRANSPARENT);
  dc.setAlign(0, 0);
  for (int i = 0; i < 4; ++i) dc.wprintf(35 + 60 * i, 30, "%d", styles[i]);

  JPOINT wave[9];
  COLORREF colours[8];
  // A zigzag with even points at y = 90 and odd ones at 70. Point 3 lies at (85, 70) and begins
  // the first blue segment, which is why that pixel is expected to be blue.
  for (int i = 0; i < 9; ++i) wave[i] = JPOINT(10 + 25 * i, i % 2 ? 70 : 90);
  for (int i = 0; i < 8; ++i) colours[i] = i < 3 ? RED : i < 6 ? BLUE : RGB(0, 128, 0);
  dc.drawLines(wave, 9, colours);

  dc.setPen(RGB(0, 0, 0), PS_SOLID, 0);
  dc.setBrush(RGB(255, 200, 0));
  // Filled with the brush set just above; its middle at (270, 30) is one of the pixels checked.
  dc.drawCircle(270, 30, 20, true);
  dc.drawCircle(270, 80, 12, false);

  DCRect box(10, 110, 140, 60);
  dc.drawRect(box);
  dc.setJustify(1);
  dc.textOut(box, JString("Right justified\ntwo lines"));
  dc.setAlign(1, 4);
  dc.setJustify(2);
  dc.textOut(DCRect(160, 110, 140, 60), JString("Left top,\ncentred lines"));
  dc.drawRect(DCRect(160, 110, 140, 60));
  dc.setFont(L"Tahoma", 12, 0, 700);
  dc.drawCentered(230, 95, L'+');
  dc.playMetaFile(IDR_LOGO, DCRect(10, 180, 290, 90));
}

TEST_F(DrawingGui, TheDrawingOperationsInAWindow) {
  JWindow *w = window(310, 280);
  HWND h = w->getWindow();
  {
    JWinDC dc(w);
    DrawGallery(dc);
  }
  // Saved before the checks, so there is a picture to look at when one of them fails.
  SaveWindowBmp(h, L"drawing_operations", false);
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  EXPECT_EQ(highlight, WindowPixel(h, 10, 20));        // raised: left edge light
  EXPECT_EQ(shadow, WindowPixel(h, 59, 20));           // and right edge dark
  EXPECT_EQ(shadow, WindowPixel(h, 190 + 0, 20));      // sunken: left edge dark
  EXPECT_EQ(highlight, WindowPixel(h, 190 + 49, 20));
  EXPECT_EQ(RED, WindowPixel(h, 10, 90));
  EXPECT_EQ(BLUE, WindowPixel(h, 85, 70));
  EXPECT_EQ(RGB(255, 200, 0), WindowPixel(h, 270, 30));

  // The same drawing off screen gives the same pixels.
  JMemDC memory(310, 280);
  memory.fillRect(JRECT(0, 0, 310, 280), WHITE);
  // Both pictures go through the same function, so a difference comes from the kind of context.
  // Comparing every 5th column and 7th row gives 62 x 40 = 2480 pixels, which keeps the slow
  // reading from the window short.
  DrawGallery(memory);
  int differ = 0;
  for (int y = 0; y < 280; y += 7)
    for (int x = 0; x < 310; x += 5)
      if (memory.getPixel(x, y) != WindowPixel(h, x, y)) ++differ;
  EXPECT_EQ(0, differ);
}

} // namespace
