// Drawing contexts drawing into memory bitmaps: pixels read back, text calls
// read back from a recorded metafile, and the bookkeeping of selected objects.
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jmetafile.h>
#include <testsupport/boxes.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

COLORREF const WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255),
               GREEN = RGB(0, 128, 0);

// An off-screen picture filled with a background colour.
struct Canvas {
  JMemDC dc;
  COLORREF background;
  // The fill is needed because a new bitmap has no promised content, and the ink is whatever
  // differs from this colour.
  explicit Canvas(int w = 60, int h = 40, COLORREF bg = WHITE) : dc(w, h), background(bg) {
    dc.fillRect(JRECT(0, 0, w, h), bg);
  }
  // Takes logical coordinates, so a moved origin has to be set back before pixels are read.
  COLORREF at(int x, int y) { return GetPixel(dc.getHDC(), x, y); }
  // Every pixel that is not the background.
  std::vector<JPOINT> ink() {
    std::vector<JPOINT> points;
    for (int y = 0; y < dc.Height(); ++y)
      for (int x = 0; x < dc.Width(); ++x)
        if (at(x, y) != background) points.push_back(JPOINT(x, y));
    return points;
  }
  // The smallest rectangle around the ink (right and bottom exclusive).
  JRECT inkBox() {
    std::vector<JPOINT> points = ink();
    // Without ink there is no first point to start from; the result is a default rectangle.
    if (points.empty()) return JRECT();
    // Starts as the one pixel found first and grows from there. Right and bottom are one past the
    // ink, so a single pixel at (5, 5) gives 5,5,6,6.
    JRECT box(points[0].x, points[0].y, points[0].x + 1, points[0].y + 1);
    for (JPOINT p : points) {
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x + 1);
      box.bottom = std::max(box.bottom, p.y + 1);
    }
    return box;
  }
};

// Rectangles are compared as text, so a failure shows all four edges.
std::string Text(JRECT const &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

bool EndsWith(std::string const &s, std::string const &end) {
  // The length is checked first, since a shorter text would make the subtraction wrap around.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// ---- rectangles, frames, lines, circles, fills --------------------------------------

TEST(Drawing, RectanglesAreOnePixelOutlinesInsideAndEmptyOnesDrawNothing) {
  // An outline of w x h has 2 * (w + h) - 4 pixels: 18 for 6 x 5, and 4 for 2 x 2, where nothing
  // is left inside. A side of zero gives none.
  struct Case {
    DCRect r;
    int inkCount;
  } cases[] = {{DCRect(5, 5, 0, 4), 0}, {DCRect(5, 5, 4, 0), 0}, {DCRect(5, 5, 2, 2), 4}, {DCRect(3, 4, 6, 5), 18}};
  for (auto &c : cases) {
    Canvas canvas;
    canvas.dc.drawRect(c.r);
    EXPECT_EQ(c.inkCount, static_cast<int>(canvas.ink().size())) << c.r.width << "x" << c.r.height;
    if (c.inkCount) {
      EXPECT_EQ(Text(c.r.corners()), Text(canvas.inkBox()));
      // The corner opposite the start belongs to the outline too.
      EXPECT_EQ(BLACK, canvas.at(c.r.x + c.r.width - 1, c.r.y + c.r.height - 1));
    }
  }
}

// The colour a shadow frame gives pixel (x, y), from the ring it lies on.
COLORREF ExpectedShadow(DCRect const &r, int thickness, int outerRings, bool outerRaised, bool innerRaised, int x,
                        int y, COLORREF background) {
  // The distances to the four sides. The smallest is the number of the ring, counted from 0 at the
  // outside, and it is negative for a pixel outside the rectangle.
  int dLeft = x - r.x, dTop = y - r.y, dRight = r.x + r.width - 1 - x, dBottom = r.y + r.height - 1 - y;
  int ring = std::min(std::min(dLeft, dTop), std::min(dRight, dBottom));
  if (ring < 0 || ring >= thickness) return background;
  bool raised = ring < outerRings ? outerRaised : innerRaised;
  // Top-left edges: the left column whole, the top row but its right end.
  bool topLeft = dLeft == ring || (dTop == ring && dRight != ring);
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  // Raised rings are light at the top left and dark at the bottom right, sunken ones the other way
  // round. Comparing the two flags covers both: a bottom right pixel of a sunken ring has false on
  // both sides and is light.
  return topLeft == raised ? highlight : shadow;
}

TEST(Drawing, ShadowFramesAreDrawnRingByRingInTheButtonColours) {
  // With equal colours a raised and a sunken frame would look the same and the comparison would
  // show nothing.
  ASSERT_NE(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  // The outer count is how many rings take the outer look; in the two-part styles it is half the
  // thickness, rounded down. Style 6 with thickness 3 has one sunken ring outside and two raised
  // ones inside, and with thickness 1 only the inner look is left.
  struct Case {
    short style, thickness;
    int outer;
    bool outerRaised, innerRaised;
  } cases[] = {{5, 2, 2, true, true},   {10, 3, 3, false, false}, {6, 1, 0, false, true},
               {6, 3, 1, false, true},  {9, 4, 2, true, false}};
  DCRect r(4, 3, 14, 11);
  for (auto &c : cases) {
    Canvas canvas(24, 18, GREEN);
    canvas.dc.drawShadow(r, c.style, c.thickness);
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 24; ++x)
        ASSERT_EQ(ExpectedShadow(r, c.thickness, c.outer, c.outerRaised, c.innerRaised, x, y, GREEN), canvas.at(x, y))
            << "style " << c.style << " thickness " << c.thickness << " at " << x << "," << y;
  }
}

TEST(Drawing, AnUnknownShadowStyleIsReportedAndNoStyleOrThicknessDrawsNothing) {
  BoxRecorder boxes;
  Canvas canvas(20, 20, GREEN);
  canvas.dc.drawShadow(DCRect(2, 2, 10, 10), 7, 2);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Unknown shadow style 7.", boxes.lastText());
  EXPECT_TRUE(EndsWith(boxes.lastTitle(), "(01-1007)")) << boxes.lastTitle();
  // Style 0 and thickness 0 are both quiet: the box count stays at 1 and the canvas keeps its
  // background.
  canvas.dc.drawShadow(DCRect(2, 2, 10, 10), 0, 2);
  canvas.dc.drawShadow(DCRect(2, 2, 10, 10), 5, 0);
  EXPECT_EQ(1u, boxes.count());
  EXPECT_TRUE(canvas.ink().empty());
}

TEST(Drawing, ColouredPolylinesChangePenAtEachRunAndKeepTheLast) {
  Canvas canvas;
  JPOINT p[4] = {JPOINT(5, 5), JPOINT(15, 5), JPOINT(25, 5), JPOINT(25, 15)};
  // One colour for each segment, so three for four points. The two red ones make one run from x =
  // 5 to 24, and the blue one draws its own first point at (25, 5).
  COLORREF c[3] = {RED, RED, BLUE};
  canvas.dc.drawLines(p, 4, c);
  for (int x = 5; x < 25; ++x) EXPECT_EQ(RED, canvas.at(x, 5)) << x;
  for (int y = 5; y < 15; ++y) EXPECT_EQ(BLUE, canvas.at(25, y)) << y; // the second run starts at p2
  EXPECT_EQ(WHITE, canvas.at(25, 15));                                  // a polyline leaves out its last point
  LOGPEN pen = {};
  canvas.dc.getPen()->getObject(&pen);
  EXPECT_EQ(BLUE, pen.lopnColor);

  Canvas two;
  COLORREF green[1] = {GREEN};
  two.dc.drawLines(p, 2, green);
  // From x = 5 to 14, the end point at 15 being left out: ten pixels.
  EXPECT_EQ(10u, two.ink().size());
  EXPECT_EQ(GREEN, two.at(10, 5));
  Canvas one;
  // A single point has no segment, so nothing is drawn.
  one.dc.drawLines(p, 1, c);
  EXPECT_TRUE(one.ink().empty());
}

// Long coloured polylines are put together off screen from the pixels the
// system draws for each short segment: every pixel is the one that drawing run
// by run gives, for every short extent, long and clipped segments, segments
// of no length, colours that change, a clip rectangle and a moved origin.
TEST(Drawing, FastPolylinesPutThePixelsOfThePlainOnes) {
  struct Case {
    char const *what;
    std::vector<JPOINT> points;
    std::vector<COLORREF> colours; // one a segment; a single one for all
    bool clip, moveOrigin;
  };
  // A small generator with a fixed start value gives the same points on every run, so a failure
  // can be repeated. Unsigned arithmetic wraps without trouble, and the shift leaves out the low
  // bits, which repeat soonest in this kind of generator.
  unsigned state = 5;
  auto next = [&state](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
  };
  std::vector<Case> cases;
  {
    Case walk{"a walk of short steps in runs of three colours", {}, {}, false, false};
    int x = 100, y = 75;
    for (int i = 0; i < 6000; ++i) {
      // A step is between -8 and 8. The limits lie 20 outside the 200 pixels of the canvas, so the
      // walk also crosses its edges.
      x = std::max(-20, std::min(220, x + next(17) - 8));
      y = std::max(-20, std::min(170, y + next(13) - 6));
      walk.points.push_back(JPOINT(x, y));
      // The colour changes every 37 points: 0 to 36 are red, 37 to 73 blue, 74 to 110 green, and
      // then red again.
      walk.colours.push_back(i / 37 % 3 == 0 ? RED : i / 37 % 3 == 1 ? BLUE : GREEN);
    }
    cases.push_back(walk);
  }
  {
    Case star{"every short extent from one point and back", {}, {RED}, false, false};
    // 31 x 31 offsets, including that of no length. The line returns to the middle after each one,
    // so every extent is drawn in both directions.
    for (int dy = -15; dy <= 15; ++dy)
      for (int dx = -15; dx <= 15; ++dx) {
        star.points.push_back(JPOINT(100, 75));
        star.points.push_back(JPOINT(100 + dx, 75 + dy));
      }
    cases.push_back(star);
  }
  {
    Case jumps{"short and long segments, some far outside", {}, {}, false, false};
    for (int i = 0; i < 3000; ++i) {
      // One point in fifty lies up to a million pixels to the side, so the segments to and from it
      // have to be clipped.
      bool away = i % 50 == 7;
      jumps.points.push_back(away ? JPOINT(next(2000000) - 1000000, next(400) - 100)
                                 : JPOINT(next(260) - 30, next(210) - 30));
      jumps.colours.push_back(i % 3 ? BLUE : RED);
    }
    cases.push_back(jumps);
  }
  {
    // Long enough, in one colour, to be shared among threads.
    Case many{"a long walk in one colour", {}, {BLUE}, false, false};
    int x = 100, y = 75;
    for (int i = 0; i < 70000; ++i) {
      x = std::max(-30, std::min(230, x + next(25) - 12));
      y = std::max(-30, std::min(180, y + next(19) - 9));
      // Now and then a point away from the walk makes two longer segments between the short ones.
      many.points.push_back(i % 997 == 5 ? JPOINT(next(600) - 200, next(500) - 200) : JPOINT(x, y));
    }
    cases.push_back(many);
  }
  {
    Case still{"points that stay, and steps of one pixel", {}, {GREEN}, true, true};
    // x changes every 7 points and y every 3, so many neighbouring points are equal: points 0, 1
    // and 2 are all (40, 30).
    for (int i = 0; i < 4000; ++i) still.points.push_back(JPOINT(40 + i / 7 % 90, 30 + (i / 3) % 60));
    cases.push_back(still);
  }
  int const W = 200, H = 150;
  for (Case const &c : cases) {
    size_t n = c.points.size();
    // A single colour is repeated for the whole line; one entry more than there are segments does
    // no harm.
    std::vector<COLORREF> colours(n, c.colours[0]);
    if (c.colours.size() > 1) colours = c.colours;
    Canvas plain(W, H, WHITE), fast(W, H, WHITE);
    for (Canvas *canvas : {&plain, &fast}) {
      if (c.clip) canvas->dc.setClipRect(JRECT(30, 20, 170, 110));
      if (c.moveOrigin) SetViewportOrgEx(canvas->dc.getHDC(), 13, -7, nullptr);
      // The number of points from which the fast way is used: with 2 it applies to this line, with
      // INT_MAX it does not. Both canvases otherwise get the same calls.
      SetFastPolylinePoints(canvas == &fast ? 2 : INT_MAX);
      canvas->dc.drawLines(c.points.data(), static_cast<int>(n), colours.data());
      // Set back before the comparison, because at() reads through the same mapping that the
      // drawing used.
      if (c.moveOrigin) SetViewportOrgEx(canvas->dc.getHDC(), 0, 0, nullptr);
    }
    // The setting outlives this test, so it must not be left at 2 or INT_MAX for the ones that
    // follow.
    SetFastPolylinePoints(4096);
    int wrong = 0;
    // Stops after five differing pixels; a wrong line could otherwise fill the log with thousands
    // of messages.
    for (int y = 0; y < H && wrong < 5; ++y)
      for (int x = 0; x < W && wrong < 5; ++x)
        if (plain.at(x, y) != fast.at(x, y))
          ADD_FAILURE() << c.what << ": pixel " << x << "," << y << (++wrong, "");
    // Two blank pictures would be equal as well, so this makes sure that something was drawn.
    EXPECT_GT(plain.ink().size(), 100u) << c.what;
    LOGPEN a = {}, b = {};
    plain.dc.getPen()->getObject(&a);
    fast.dc.getPen()->getObject(&b);
    EXPECT_EQ(a.lopnColor, b.lopnColor) << c.what << ": the pen of the last run stays";
  }
}

TEST(Drawing, CirclesHaveDiameterTwoRPlusOneAndAreHollowUnlessFilled) {
  for (bool filled : {false, true}) {
    Canvas canvas;
    canvas.dc.setPen(RED, PS_SOLID, 0);
    canvas.dc.setBrush(BLUE);
    canvas.dc.drawCircle(20, 20, 5, filled);
    // Radius 5 around 20 reaches from 15 to 25, which is 11 pixels; the right and bottom edges are
    // given as one past the end.
    EXPECT_EQ(Text(JRECT(15, 15, 26, 26)), Text(canvas.inkBox())) << filled;
    EXPECT_EQ(filled ? BLUE : WHITE, canvas.at(20, 20)) << filled;
  }
}

TEST(Drawing, FillingUsesATemporaryBrushAndLeavesTheCurrentOne) {
  Canvas canvas;
  canvas.dc.setBrush(BLUE);
  // The handle is kept to show that filling neither replaces the brush nor leaves the temporary
  // one selected.
  HBRUSH current = *canvas.dc.getBrush();
  canvas.dc.fillRect(DCRect(10, 10, 5, 3), RED);
  EXPECT_EQ(Text(JRECT(10, 10, 15, 13)), Text(canvas.inkBox()));
  EXPECT_EQ(15u, canvas.ink().size());
  EXPECT_EQ(current, static_cast<HBRUSH>(GetCurrentObject(canvas.dc.getHDC(), OBJ_BRUSH)));
  // An empty rectangle adds no pixel, so the count stays at 5 x 3 = 15.
  canvas.dc.fillRect(JRECT(30, 30, 30, 30), RED);
  EXPECT_EQ(15u, canvas.ink().size());
}

TEST(Drawing, ClearFillsTheWholeBitmapWithTheBackgroundColour) {
  Canvas canvas(8, 6);
  canvas.dc.setBkColor(RED);
  canvas.dc.clear();
  // All of the 8 x 6 pixels; the canvas still takes white as its background, so red counts as ink.
  EXPECT_EQ(48u, canvas.ink().size());
}

TEST(Drawing, ClipRectanglesLimitDrawingUntilCleared) {
  Canvas canvas(20, 20);
  canvas.dc.setClipRect(DCRect(5, 5, 4, 4));
  EXPECT_TRUE(canvas.dc.getHasClip());
  // Takes the columns 5 and 6 out of the area from 5 to 8, which leaves columns 7 and 8 for the
  // fill.
  canvas.dc.subtractClipRect(JRECT(5, 5, 7, 9));
  canvas.dc.fillRect(JRECT(0, 0, 20, 20), RED);
  EXPECT_EQ(Text(JRECT(7, 5, 9, 9)), Text(canvas.inkBox()));
  canvas.dc.clearClipRect();
  EXPECT_FALSE(canvas.dc.getHasClip());
  canvas.dc.fillRect(JRECT(0, 0, 20, 20), BLUE);
  // All 20 x 20 pixels are reached again, including those that were clipped before.
  EXPECT_EQ(400u, canvas.ink().size());
}

// ---- copying pictures and bitmaps -------------------------------------------------

TEST(Copying, WholeContextsCopyAndStretch) {
  JMemDC source(4, 3);
  source.fillRect(JRECT(0, 0, 4, 3), RED);
  Canvas copy(20, 20);
  source.copy(copy.dc, 5, 6);
  EXPECT_EQ(Text(JRECT(5, 6, 9, 9)), Text(copy.inkBox()));
  Canvas stretched(20, 20);
  source.stretchCopy(stretched.dc, 1, 2, 2.5f);
  EXPECT_EQ(Text(JRECT(1, 2, 11, 9)), Text(stretched.inkBox())); // 4 x 2.5 and 3 x 2.5 truncated
}

TEST(Copying, DrawBitmapDrawsABitmapAtItsOwnSizeAndLeavesItToTheCaller) {
  Canvas canvas(30, 30);
  JBitmap bitmap(&canvas.dc, 6, 4);
  {
    // The block ends before the bitmap is drawn, because Windows allows a bitmap to be selected
    // into only one context at a time.
    JMemDC paint(&canvas.dc, &bitmap);
    EXPECT_EQ(6, paint.Width()); // no stored dimension: the pixel size
    EXPECT_EQ(4, paint.Height());
    paint.fillRect(JRECT(0, 0, 6, 4), BLUE);
  }
  canvas.dc.drawBitmap(10, 12, &bitmap);
  EXPECT_EQ(Text(JRECT(10, 12, 16, 16)), Text(canvas.inkBox()));
  BITMAP info = {};
  // getObject gives the number of bytes filled in; the full size means that the handle still names
  // a bitmap.
  EXPECT_EQ(static_cast<int>(sizeof info), bitmap.getObject(&info)); // still alive
  // A null bitmap is accepted and ignored.
  canvas.dc.drawBitmap(0, 0, nullptr);
}

TEST(Copying, ABitmapsStoredDimensionIsTheContextSizeWhenSet) {
  JBitmap bitmap(nullptr, 8, 8);
  // The stored dimension is separate from the 8 x 8 pixels of the bitmap and wins over them, both
  // in the bitmap's own size and in that of a context made with it.
  bitmap.setDimension(3, 5);
  EXPECT_EQ(3, bitmap.width());
  EXPECT_EQ(5, bitmap.height());
  JMemDC dc(nullptr, &bitmap);
  EXPECT_EQ(3, dc.Width());
  EXPECT_EQ(5, dc.height());
}

TEST(Copying, ShowBitmapAlignsAProgramBitmapResource) {
  // The program's module for the resources: here user32, which holds the system's bitmaps.
  int const OBM_CLOSE_ID = 32754;
  // A stand-in application object for this test; the process's own comes back after.
  struct RestoreApp {
    // Remembers the application when it is created and puts it back when the test ends, also after
    // a failed assertion. It is declared before the probe and therefore destroyed after it, so the
    // last word on App is this one.
    JAppClass *previous = App;
    ~RestoreApp() { App = previous; }
  } restore;
  struct Probe : JAppClass {
    JString getAppName() override { return JString("Probe"); }
  } probe;
  probe.init(GetModuleHandleW(L"user32.dll"), nullptr, nullptr, 0);
  // Loaded directly only to learn the size, since the first case expects the picture at its own
  // size; deleted as soon as it has been measured.
  HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(L"user32.dll"), MAKEINTRESOURCEW(OBM_CLOSE_ID));
  ASSERT_NE(nullptr, bitmap);
  BITMAP info = {};
  GetObjectW(bitmap, sizeof info, &info);
  DeleteObject(bitmap);

  // A width and height of 0 stand for the bitmap's own size. With 20 x 10 at (40, 30), alignment 0
  // centres the picture, so it starts at (30, 25); 2 and 5 put its right and bottom edges on the
  // point, so it starts at (20, 20).
  struct Case {
    int xAlign, yAlign, w, h;
    JRECT box;
  } cases[] = {
      {1, 4, 0, 0, JRECT(40, 30, 40 + info.bmWidth, 30 + info.bmHeight)},
      {0, 0, 20, 10, JRECT(30, 25, 50, 35)},
      {2, 5, 20, 10, JRECT(20, 20, 40, 30)},
  };
  for (auto &c : cases) {
    Canvas canvas(100, 80, GREEN);
    canvas.dc.setAlign(c.xAlign, c.yAlign);
    canvas.dc.showBitmap(OBM_CLOSE_ID, 40, 30, c.w, c.h);
    JRECT ink = canvas.inkBox();
    // The ink has to lie inside the expected box but need not fill it, since picture pixels that
    // happen to match the background are not counted.
    EXPECT_LE(c.box.left, ink.left) << c.xAlign;
    EXPECT_LE(c.box.top, ink.top) << c.xAlign;
    EXPECT_GE(c.box.right, ink.right) << c.xAlign;
    EXPECT_GE(c.box.bottom, ink.bottom) << c.xAlign;
    EXPECT_FALSE(canvas.ink().empty());
  }
  Canvas none(20, 20, GREEN);
  none.dc.showBitmap(12345, 0, 0, 0, 0); // no such resource: nothing
  EXPECT_TRUE(none.ink().empty());
}

// ---- selected objects ------------------------------------------------------------

bool Alive(HGDIOBJ h) { return GetObjectType(h) != 0; }

TEST(Selection, ReplacedOwnedObjectsAreDeletedAndRestoreGivesTheContextBack) {
  JMemDC dc(10, 10);
  HGDIOBJ original = GetCurrentObject(dc.getHDC(), OBJ_PEN);
  dc.setPen(RED, PS_SOLID, 0);
  // The handles are noted while each pen is current, so their fate can be checked after they have
  // been replaced.
  HGDIOBJ first = dc.getPen()->drawObj().getHandle();
  dc.setPen(GREEN, PS_SOLID, 0);
  HGDIOBJ second = dc.getPen()->drawObj().getHandle();
  dc.setPen(BLUE, PS_SOLID, 0);
  HGDIOBJ third = dc.getPen()->drawObj().getHandle();
  EXPECT_FALSE(Alive(first));
  EXPECT_FALSE(Alive(second));
  EXPECT_TRUE(Alive(third));
  EXPECT_EQ(third, GetCurrentObject(dc.getHDC(), OBJ_PEN));

  // Selects the pen that the context began with and only then can the owned one be deleted, as a
  // selected object must not be. The wrapper is left without a handle, so a second call finds
  // nothing to do.
  dc.restoreSelection();
  EXPECT_EQ(original, GetCurrentObject(dc.getHDC(), OBJ_PEN));
  EXPECT_FALSE(Alive(third));
  EXPECT_EQ(nullptr, dc.getPen()->drawObj().getHandle());
  dc.restoreSelection(); // nothing more to do
  EXPECT_EQ(original, GetCurrentObject(dc.getHDC(), OBJ_PEN));
}

TEST(Selection, BorrowedObjectsStayTheirOwners) {
  JMemDC dc(10, 10);
  JPen pen(RED, PS_SOLID, 3);
  // Passing an object or a raw handle only borrows it, unlike passing a colour, which makes a pen
  // that the context owns.
  dc.setPen(&pen);
  dc.setPen(BLUE, PS_SOLID, 0);
  EXPECT_TRUE(Alive(pen)); // replaced, not deleted
  dc.setBrush(static_cast<void *>(GetStockObject(GRAY_BRUSH)));
  dc.restoreSelection();
  EXPECT_TRUE(Alive(pen));
  EXPECT_TRUE(Alive(GetStockObject(GRAY_BRUSH)));
}

TEST(Selection, SelectingTheCurrentObjectAgainKeepsIt) {
  JMemDC dc(10, 10);
  dc.setPen(RED, PS_SOLID, 0);
  void *current = *dc.getPen();
  // Taking this for a replacement would delete the pen that is in use, or forget that the context
  // has to delete it later.
  dc.setPen(current); // the same pen, now named by handle
  EXPECT_TRUE(Alive(current));
  EXPECT_EQ(current, GetCurrentObject(dc.getHDC(), OBJ_PEN));
  dc.restoreSelection();
  EXPECT_FALSE(Alive(current)); // still owned: deleted when handed back
}

TEST(Selection, AFailedSelectionKeepsTheObjectInPlace) {
  JMemDC dc(10, 10);
  dc.setPen(RED, PS_SOLID, 0);
  HGDIOBJ red = *dc.getPen();
  // Selecting null fails, so the old pen must be neither deleted nor forgotten: context and
  // wrapper still name the same one.
  dc.setPen(static_cast<void *>(nullptr));
  EXPECT_TRUE(Alive(red));
  EXPECT_EQ(red, GetCurrentObject(dc.getHDC(), OBJ_PEN));
  EXPECT_EQ(red, dc.getPen()->drawObj().getHandle());
}

// The wrapper's end puts the first pen back and deletes its own, but leaves the context itself,
// which the test created and deletes.
TEST(Selection, AWrapperOfABorrowedContextHandsItBackClean) {
  HDC raw = CreateCompatibleDC(nullptr);
  HGDIOBJ original = GetCurrentObject(raw, OBJ_PEN);
  HGDIOBJ owned = nullptr;
  {
    struct Wrapper : JDevContext {
      explicit Wrapper(HDC h) : JDevContext(h) {}
    } dc(raw);
    dc.setPen(RED, PS_SOLID, 0);
    owned = *dc.getPen();
  }
  EXPECT_EQ(original, GetCurrentObject(raw, OBJ_PEN));
  EXPECT_FALSE(Alive(owned));
  DeleteDC(raw);
}

TEST(Selection, MemoryContextsOwnTheirBitmapAndPutBackTheOriginal) {
  HGDIOBJ bitmap = nullptr;
  {
    JMemDC dc(nullptr, 7, 5); // no reference context: made like the screen
    EXPECT_EQ(7, dc.Width());
    EXPECT_EQ(5, dc.height());
    bitmap = *dc.getBitmap();
    ASSERT_NE(nullptr, bitmap);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(7, info.bmWidth);
    // A bitmap made to match a fresh memory context would have one bit a pixel, so more than one
    // shows that the screen was taken as the model.
    EXPECT_GT(info.bmBitsPixel, 1);
    // The last argument asks for a black and white bitmap, seen below as one bit a pixel.
    dc.setBitmapSize(3, 3, true); // the first bitmap is deleted
    EXPECT_FALSE(Alive(bitmap));
    bitmap = *dc.getBitmap();
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(1, info.bmBitsPixel);
    EXPECT_EQ(3, dc.Width());
  }
  EXPECT_FALSE(Alive(bitmap));
}

TEST(DrawObjects, CopiesBorrowAndMovesHandOver) {
  JDrawObj a(CreateSolidBrush(RED), true);
  HGDIOBJ h = a;
  {
    // A copy shares the handle without owning it, so the brush outlives the end of this block.
    JDrawObj copy(a);
    EXPECT_EQ(h, copy.getHandle());
    EXPECT_FALSE(copy.isOwned());
  }
  EXPECT_TRUE(Alive(h));
  JDrawObj moved(std::move(a));
  EXPECT_TRUE(moved.isOwned());
  // The moved-from object is looked at on purpose: it must have given up ownership, or the brush
  // would be deleted twice.
  EXPECT_FALSE(a.isOwned());
  moved.destroy();
  EXPECT_FALSE(Alive(h));
  EXPECT_EQ(nullptr, moved.getHandle());
  EXPECT_TRUE(moved.isOwned()); // the flag keeps its value

  JDrawObj owner(CreateSolidBrush(BLUE), true), borrower;
  borrower = owner;
  // Both hold the same handle here. Deleting the old object first would leave a dead handle, and
  // taking over the borrower's flag would leave nobody to delete the brush.
  owner = borrower; // the same object back: still owned
  EXPECT_TRUE(owner.isOwned());
  EXPECT_FALSE(borrower.isOwned());

  // A number names one of the system's stock objects; it is not owned, so destroy leaves it alone.
  JDrawObj stock(BLACK_PEN);
  EXPECT_EQ(GetStockObject(BLACK_PEN), stock.getHandle());
  EXPECT_FALSE(stock.isOwned());
  stock.destroy();
  EXPECT_TRUE(Alive(GetStockObject(BLACK_PEN)));
}

// ---- fonts ----------------------------------------------------------------------

LOGFONTW FontOf(JDevInfo &dc) {
  LOGFONTW lf = {};
  GetObjectW(dc.getFontHandle(), sizeof lf, &lf);
  return lf;
}

TEST(Fonts, PointSizesFollowTheContextsResolutionAndShrinkInAPreview) {
  JMemDC dc(10, 10);
  // The expected heights hold only at 96 pixels an inch: 10 points are 10 * 96 / 72 = 13.3, cut to
  // 13. The negative sign asks Windows for the height of the characters instead of the cell.
  ASSERT_EQ(96, dc.getLOGPIXELSY());
  dc.setFont(L"Arial", 10, 0, 400);
  LOGFONTW lf = FontOf(dc);
  EXPECT_EQ(-13, lf.lfHeight);
  EXPECT_STREQ(L"Arial", lf.lfFaceName);
  EXPECT_EQ(400, lf.lfWeight);
  EXPECT_EQ(ANSI_CHARSET, lf.lfCharSet);
  EXPECT_EQ(OUT_TT_PRECIS, lf.lfOutPrecision);
  dc.setIsPreview(true);
  dc.setFont(L"Arial", 10, 900, 700);
  lf = FontOf(dc);
  EXPECT_EQ(-8, lf.lfHeight);
  EXPECT_EQ(900, lf.lfEscapement);
  EXPECT_EQ(900, lf.lfOrientation);
  dc.setFontSize(L"Arial", 20, 0, 400); // taken as given, even in a preview
  EXPECT_EQ(20, FontOf(dc).lfHeight);
}

TEST(Fonts, TheDefaultFontIsTheSystemsMenuFontAtAPointSize) {
  JMemDC dc(10, 10);
  dc.setFont(12, 0);
  LOGFONTW lf = FontOf(dc);
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = 500;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0));
  // The face is taken from the system and not written down here, so any menu font will do. The
  // height is 12 * 96 / 72 = 16.
  EXPECT_STREQ(metrics.lfMenuFont.lfFaceName, lf.lfFaceName);
  EXPECT_EQ(-16, lf.lfHeight);
}

// A LOGFONT has room for 32 characters including the final zero, so 31 are left for the name. Both
// ways of making a font have to cut it.
TEST(Fonts, LongFaceNamesAreCutToThirtyOneCharacters) {
  JMemDC dc(10, 10);
  std::wstring face(80, L'x');
  dc.setFont(face.c_str(), 10, 0, 400);
  EXPECT_EQ(std::wstring(31, L'x'), FontOf(dc).lfFaceName);
  JFont font;
  font.create(&dc, face.c_str(), 10, 0, 400);
  LOGFONTW lf = {};
  font.getObject(&lf);
  EXPECT_EQ(std::wstring(31, L'x'), lf.lfFaceName);
  EXPECT_EQ(-13, lf.lfHeight);
}

// ---- text -------------------------------------------------------------------------

// The text calls a drawing made, read back from a recorded metafile.
struct TextCall {
  // The reference point of the text, with the alignment that was in force when it was drawn.
  int x, y;
  unsigned align;
  std::wstring text;
};

// Alignment and text are separate records in a metafile, so the last alignment seen is kept and
// stored with each text that follows.
int CALLBACK CollectText(HDC, HANDLETABLE *, ENHMETARECORD const *record, int, LPARAM data) {
  auto *state = reinterpret_cast<std::pair<unsigned, std::vector<TextCall>> *>(data);
  if (record->iType == EMR_SETTEXTALIGN) state->first = reinterpret_cast<EMRSETTEXTALIGN const *>(record)->iMode;
  if (record->iType == EMR_EXTTEXTOUTW) {
    auto const *out = reinterpret_cast<EMREXTTEXTOUTW const *>(record);
    // The offset is in bytes from the start of the record, hence the cast to BYTE before adding.
    // The characters need not end in a zero, so the length is taken from the record.
    auto const *chars = reinterpret_cast<wchar_t const *>(reinterpret_cast<BYTE const *>(record) + out->emrtext.offString);
    state->second.push_back({out->emrtext.ptlReference.x, out->emrtext.ptlReference.y, state->first,
                             std::wstring(chars, out->emrtext.nChars)});
  }
  return 1;
}

// Records the drawing with a known font and gives its text calls; `measure`
// sees the recording context before drawing.
std::vector<TextCall> RecordText(std::function<void(JDevContext &)> const &draw) {
  JMetaFile mf(nullptr);
  mf.setFont(L"Tahoma", 12, 0, 400);
  draw(mf);
  // Recording has to be closed before there is a finished metafile to go through.
  mf.closeDC();
  // Starts at 0, left and top, which is the alignment of a new context, for drawings that record
  // no change.
  std::pair<unsigned, std::vector<TextCall>> state(0, {});
  EnumEnhMetaFile(nullptr, mf.getMetaFileHandle(), CollectText, &state, nullptr);
  return state.second;
}

int Width(JDevContext &dc, wchar_t const *s) {
  int w = 0;
  dc.stringExtent(s, &w, nullptr);
  return w;
}

TEST(Text, TwoLinesCentredOnThePointAndJustifiedRightEndTogether) {
  int wide = 0, narrow = 0, line = 0;
  std::vector<TextCall> calls = RecordText([&](JDevContext &dc) {
    // Measured in the recording context with its own font, so the expected positions do not depend
    // on which fonts are installed.
    wide = Width(dc, L"Wide line"), narrow = Width(dc, L"ab"), line = dc.lineHeight();
    dc.setAlign(0, 0);
    dc.setJustify(1);
    dc.textOut(200, 100, L"Wide line\nab", 12);
  });
  ASSERT_GT(wide, narrow);
  ASSERT_EQ(2u, calls.size());
  int left = 200 - wide / 2, top = 100 - (2 * line) / 2;
  EXPECT_EQ(L"Wide line", calls[0].text);
  EXPECT_EQ(left, calls[0].x);
  EXPECT_EQ(top, calls[0].y);
  EXPECT_EQ(L"ab", calls[1].text);
  EXPECT_EQ(left + wide - narrow, calls[1].x); // both lines end at the same x
  EXPECT_EQ(top + line, calls[1].y);
  // The lines are placed by their coordinates alone; Windows is not asked to align them.
  EXPECT_EQ(0u, calls[0].align);
}

TEST(Text, AlignmentAndJustificationPlaceEachLine) {
  struct Case {
    int xAlign, yAlign, justify;
    unsigned align;
  } cases[] = {{1, 4, 0, 0}, {2, 5, 2, 0}, {0, 3, 0, TA_BASELINE}, {1, 1, 2, 0}};
  for (auto &c : cases) {
    int wide = 0, narrow = 0, line = 0;
    std::vector<TextCall> calls = RecordText([&](JDevContext &dc) {
      wide = Width(dc, L"Measure"), narrow = Width(dc, L"me"), line = dc.lineHeight();
      dc.setAlign(c.xAlign, c.yAlign);
      dc.setJustify(c.justify);
      dc.textOut(300, 150, L"Measure\nme", 10);
    });
    // The expected places come from the layout functions themselves, so this checks that drawing
    // uses them with the right sizes: the widest line and two line heights. Only yAlign 3 needs
    // Windows' baseline alignment.
    TextOrigin o = PlaceTextBlock(300, 150, wide, 2 * line, c.xAlign, c.yAlign);
    int offset = 0;
    JustifyOffset(c.justify, wide, narrow, offset);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(o.x, calls[0].x) << c.xAlign << "/" << c.yAlign;
    EXPECT_EQ(o.y, calls[0].y) << c.xAlign << "/" << c.yAlign;
    EXPECT_EQ(o.x + offset, calls[1].x) << c.justify;
    EXPECT_EQ(o.y + line, calls[1].y);
    EXPECT_EQ(c.align, calls[1].align);
  }
}

TEST(Text, WithBaselineAlignmentTheFirstBaselineIsAtThePoint) {
  std::vector<TextCall> calls = RecordText([](JDevContext &dc) {
    dc.setAlign(1, 3);
    dc.textOut(20, 77, L"Base", 4);
  });
  ASSERT_EQ(1u, calls.size());
  // The y is passed on unchanged, since TA_BASELINE makes Windows take it as the baseline.
  EXPECT_EQ(77, calls[0].y);
  EXPECT_EQ(static_cast<unsigned>(TA_BASELINE), calls[0].align);
}

TEST(Text, RectanglesCentreOrStartAtAnEdge) {
  // Odd sizes show how halves are cut: the middle is 201 / 2 = 100 to the right and 81 / 2 = 40
  // down. A text 31 wide then starts at 40 + 100 - 15 = 125 when centred, and at 40 + 201 - 31 =
  // 210 at the right edge.
  DCRect r(40, 60, 201, 81);
  struct Case {
    int xAlign, yAlign;
  } cases[] = {{0, 0}, {1, 4}, {2, 4}, {2, 0}};
  for (auto &c : cases) {
    int w = 0, line = 0;
    std::vector<TextCall> calls = RecordText([&](JDevContext &dc) {
      w = Width(dc, L"Boxed"), line = dc.lineHeight();
      dc.setAlign(c.xAlign, c.yAlign);
      dc.textOut(r, JString("Boxed"));
    });
    ASSERT_EQ(1u, calls.size());
    int x = c.xAlign == 0 ? 40 + 100 - w / 2 : c.xAlign == 1 ? 40 : 40 + 201 - w;
    int y = c.yAlign == 0 ? 60 + 40 - line / 2 : 60;
    EXPECT_EQ(x, calls[0].x) << c.xAlign;
    EXPECT_EQ(y, calls[0].y) << c.yAlign;
  }
}

// The vertical alignments 3 and 5 work for text at a point but are refused in a rectangle. An
// error gives one box and no text at all, not even the first line.
TEST(Text, BadAlignmentsAndJustificationsAreReportedAndDrawNothing) {
  struct Case {
    int xAlign, yAlign, justify;
    bool inRect;
    char const *text, *code;
  } cases[] = {
      {1, 4, 3, false, "Unknown text justification=3.", "(01-1008)"},
      {3, 4, 0, true, "Unkown xalign=3.", "(01-1009)"},
      {1, 5, 0, true, "Unkown yalign=5.", "(01-1010)"},
      {0, 3, 0, true, "Unkown yalign=3.", "(01-1010)"},
  };
  for (auto &c : cases) {
    BoxRecorder boxes;
    unsigned alignAfter = 0;
    std::vector<TextCall> calls = RecordText([&](JDevContext &dc) {
      // An alignment that the toolkit would not choose for these texts, so finding it afterwards
      // shows that the error path leaves the caller's setting in place.
      dc.setTextAlign(TA_UPDATECP);
      dc.setAlign(c.xAlign, c.yAlign);
      dc.setJustify(c.justify);
      if (c.inRect)
        dc.textOut(DCRect(0, 0, 50, 50), L"x", 1);
      else
        dc.textOut(10, 10, L"x\ny", 3);
      alignAfter = dc.getTextAlign();
    });
    EXPECT_TRUE(calls.empty()) << c.text;
    ASSERT_EQ(1u, boxes.count()) << c.text;
    EXPECT_EQ(c.text, boxes.lastText());
    EXPECT_TRUE(EndsWith(boxes.lastTitle(), c.code)) << boxes.lastTitle();
    EXPECT_EQ(static_cast<unsigned>(TA_UPDATECP), alignAfter);
  }
}

TEST(Text, OutputRestoresTheContextsTextAlignment) {
  unsigned after = 0;
  RecordText([&](JDevContext &dc) {
    dc.setTextAlign(TA_RIGHT | TA_BOTTOM);
    // The value 3 makes the output switch to baseline alignment, so there is a change that has to
    // be undone.
    dc.setAlign(0, 3);
    dc.textOut(10, 10, JString("x"));
    after = dc.getTextAlign();
  });
  EXPECT_EQ(static_cast<unsigned>(TA_RIGHT | TA_BOTTOM), after);
}

// The measurements are left in static members of JDevInfo and are overwritten by the next text, so
// they are checked right after each call. An empty text counts as one line of full height and no
// width, and "ab\n" as two lines.
TEST(Text, EmptyTextsAndFinalNewlinesLayOutAnEmptyLine) {
  JMemDC dc(10, 10);
  dc.textOut(5, 5, L"", 0);
  EXPECT_EQ(1, JDevInfo::num_text_line);
  EXPECT_EQ(0, JDevInfo::text_rect.width);
  EXPECT_EQ(dc.lineHeight(), JDevInfo::text_rect.height);
  dc.getTextExtent(JString("ab\n"));
  EXPECT_EQ(2, JDevInfo::num_text_line);
  EXPECT_EQ(2 * dc.lineHeight(), JDevInfo::text_rect.height);
  int w = 0, h = 0;
  dc.getTextExtent(JString("ab\n"), &w, &h);
  EXPECT_EQ(2 * dc.lineHeight(), h);
  EXPECT_EQ(Width(dc, L"ab"), w);
}

TEST(Text, StringOutAndFormattedTextAndCharacters) {
  std::vector<TextCall> calls = RecordText([](JDevContext &dc) {
    dc.setAlign(2, 5); // stringOut ignores the toolkit's alignment
    dc.stringOut(7, 8, JString("raw"));
    dc.setAlign(1, 4);
    // In these formats %s takes a narrow string and %U a wide one.
    dc.wprintf(11, 12, "N=%d %s", 5, "mm");
    dc.wprintf(JPOINT(13, 14), "%U", L"wide");
    dc.charOut(15, 16, L'Z');
  });
  ASSERT_EQ(4u, calls.size());
  EXPECT_EQ(L"raw", calls[0].text);
  EXPECT_EQ(7, calls[0].x);
  EXPECT_EQ(8, calls[0].y);
  EXPECT_EQ(L"N=5 mm", calls[1].text);
  EXPECT_EQ(11, calls[1].x);
  EXPECT_EQ(L"wide", calls[2].text);
  EXPECT_EQ(L"Z", calls[3].text);
  EXPECT_EQ(16, calls[3].y);
}

TEST(Text, DrawCenteredPutsTheGlyphsBlackBoxOnThePoint) {
  Canvas canvas(80, 80);
  canvas.dc.setFontSize(L"Tahoma", -40, 0, 400);
  canvas.dc.setBkMode(TRANSPARENT);
  canvas.dc.drawCentered(40, 40, L'O');
  JRECT ink = canvas.inkBox();
  // Makes sure that a glyph of some size was drawn before its middle is judged.
  ASSERT_GT(ink.width(), 10);
  // The centre of the ink within a pixel of the point.
  EXPECT_NEAR(40.0, (ink.left + ink.right - 1) / 2.0, 1.0) << Text(ink);
  // The bottom is one past the ink, so 1 is taken off before halving: ink from 25 to 55 gives (25
  // + 56 - 1) / 2 = 40.
  EXPECT_NEAR(40.0, (ink.top + ink.bottom - 1) / 2.0, 1.0) << Text(ink);
  canvas.dc.drawCentered(40, 40, L'O'); // from the cache: the same place
  EXPECT_EQ(Text(ink), Text(canvas.inkBox()));
}

TEST(Screen, SizesComeFromTheSystem) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), ScreenWidth());
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), ScreenHeight());
  // The form without arguments has to give the same answer as the one that is told the screen's
  // size.
  EXPECT_EQ(IsHighRes(ScreenWidth(), ScreenHeight()), IsHighRes());
  JDisplay display;
  EXPECT_EQ(ScreenWidth(), display.Width());
  JDisplayInfo info;
  EXPECT_EQ(ScreenHeight(), info.height());
}

} // namespace
