// The map's tubes copied as pixel stamps draw exactly the pixels of the
// per-tube GDI calls: a table of maps (symbols of several characters and
// colours, selected tubes, circles filled and not, periphery tubes, one-pixel
// tubes, tubes across the edges of the redrawn rectangle, several scales)
// drawn both ways into 32-bit bitmaps of both row orders, a screen-like
// memory bitmap, a clipped bitmap, and a real window's paint.
#include <basislib/tubesheetmap.h>
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jmainwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <cstdint>
#include <vector>

static TestApplication app("Tubesheet Stamps Test");

namespace {

int const MAP_W = 320, MAP_H = 240;

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Stamps") {}
};

// A square grid of tubes whose looks cycle through symbols, colours,
// selection and the periphery; tubeOD sets the circles' size.
void PatternModel(SteamGen &m, int rows, int cols, float tubeOD, bool symbols) {
  m = SteamGen();
  TubeGroup g;
  g.pitch = 1.0;
  g.tube_od = tubeOD;
  g.tube_id = tubeOD * 0.8f;
  g.setSquarePitch();
  m.tube_groups.add(g);
  m.xorient = 1;
  m.yorient = 1;
  wchar_t const marks[] = {L'X', L'O', L'#', L'+', L'W', L'\x25CF'};
  COLORREF const colors[] = {RGB(200, 0, 0), RGB(0, 0, 160), RGB(0, 128, 0), RGB(255, 128, 0), RGB(0, 0, 0)};
  int n = 0;
  for (short row = 1; row <= rows; ++row)
    for (short col = 1; col <= cols; ++col, ++n) {
      Tube t(row, col, 0);
      t.center = JPoint<float>(col, row);
      t.sym_color = colors[n % 5];
      t.symbol = symbols && n % 3 != 0 ? marks[(n / 3) % 6] : 0;
      t.selected = n % 7 == 2;
      t.periph = row == 1 || col == 1 || row == rows || col == cols;
      m.tubes.add(t);
    }
  m.computeLimits();
  m.last_selected = -1;
}

// A 32-bit DIB section of the map's size in a memory context, with a
// background of varied colours so that untouched pixels show.
class DibTarget {
public:
  explicit DibTarget(bool bottomUp) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = MAP_W;
    info.bmiHeader.biHeight = bottomUp ? MAP_H : -MAP_H;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~DibTarget() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  DibTarget(DibTarget const &) = delete;
  DibTarget &operator=(DibTarget const &) = delete;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void *bits = nullptr;
};

void PaintBackground(HDC dc) {
  for (int y = 0; y < MAP_H; y += 8)
    for (int x = 0; x < MAP_W; x += 8) {
      RECT cell = {x, y, x + 8, y + 8};
      HBRUSH b = CreateSolidBrush(RGB((x * 3) & 255, (y * 5) & 255, ((x + y) * 7) & 255));
      FillRect(dc, &cell, b);
      DeleteObject(b);
    }
}

// Every pixel of the context's bitmap, as 32-bit values.
std::vector<uint32_t> Pixels(HDC dc) {
  GdiFlush();
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = MAP_W;
  info.bmiHeader.biHeight = -MAP_H;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> out(MAP_W * MAP_H);
  HBITMAP b = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  GetDIBits(dc, b, 0, MAP_H, out.data(), &info, DIB_RGB_COLORS);
  return out;
}

template <class P> int Differences(std::vector<P> const &a, std::vector<P> const &b, int *first) {
  int n = 0;
  *first = -1;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) {
      if (*first < 0) *first = static_cast<int>(i);
      ++n;
    }
  return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

int CountChanged(std::vector<uint32_t> const &after, std::vector<uint32_t> const &before) {
  int n = 0;
  for (size_t i = 0; i < after.size(); ++i) n += after[i] != before[i];
  return n;
}

struct MapCase {
  char const *name;
  int rows, cols;
  float tubeOD;
  bool symbols;
  double zoom;      // on the fitted scale, about the map's centre
  COLORREF fill;    // circles' fill, 0 for none
  RECT clip;        // the rectangle redrawn
};

class TubesheetStamps : public ::testing::Test {
protected:
  JMainWin *main = nullptr;
  TubesheetMap *map = nullptr;
  SteamGen model;
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, MAP_W, MAP_H, false);
    main = new Main;
    main->init(nullptr, &list);
    app.setMainWindow(main);
    map = MakeTubesheetMap(main->mainForm(), nullptr);
    main->mainForm()->attachForm(map, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    main->configureAll(false);
    main->show(true);
    Settle();
  }
  void TearDown() override {
    TubesheetMap::stampTubes = true;
    map->setFillColor(0);
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }
  void show(MapCase const &c) {
    PatternModel(model, c.rows, c.cols, c.tubeOD, c.symbols);
    map->set(&model);
    map->setFillColor(c.fill);
    if (c.zoom != 1) map->zoom(c.zoom, JPOINT(map->width() / 2, map->height() / 2));
    PumpPending();
  }
  // The map's expose handler run on the context for the rectangle, one way or the other.
  void redraw(HDC dc, RECT const &clip, bool stamps) {
    TubesheetMap::stampTubes = stamps;
    ExposeEvent expose(map);
    HDC window = expose.paint.hdc;
    expose.paint.hdc = dc;
    expose.rect = clip;
    map->callHandlers(&expose);
    expose.paint.hdc = window;
    TubesheetMap::stampTubes = true;
  }
  // The pixels of both ways on a fresh background of the context.
  void expectSame(HDC dc, RECT const &clip, char const *what) {
    PaintBackground(dc);
    std::vector<uint32_t> background = Pixels(dc);
    redraw(dc, clip, false);
    std::vector<uint32_t> calls = Pixels(dc);
    PaintBackground(dc);
    redraw(dc, clip, true);
    std::vector<uint32_t> stamps = Pixels(dc);
    int first = -1;
    EXPECT_EQ(Differences(calls, stamps, &first), 0)
        << what << ": first at (" << first % MAP_W << ", " << first / MAP_W << ")";
    EXPECT_GT(CountChanged(calls, background), 0) << what << ": nothing drawn";
  }
};

MapCase const CASES[] = {
    {"symbols, fitted", 12, 16, 0.6f, true, 1, 0, {0, 0, MAP_W, MAP_H}},
    {"symbols, zoomed, cut", 12, 16, 0.6f, true, 2.2, 0, {37, 41, 190, 151}},
    {"symbols, large", 6, 6, 0.6f, true, 3.5, 0, {13, 9, 301, 222}},
    {"circles, fitted", 12, 16, 0.8f, false, 1, 0, {0, 0, MAP_W, MAP_H}},
    {"circles filled, zoomed, cut", 12, 16, 0.8f, false, 2.0, RGB(90, 160, 220), {51, 23, 211, 187}},
    {"circles filled, small", 30, 40, 0.8f, false, 1, RGB(90, 160, 220), {0, 0, MAP_W, MAP_H}},
    {"one-pixel tubes", 40, 60, 0.05f, false, 1, 0, {0, 0, MAP_W, MAP_H}},
    {"one-pixel tubes, cut", 40, 60, 0.05f, false, 1, 0, {100, 77, 161, 133}},
    {"mixed, past the bitmap's edges", 12, 16, 0.7f, true, 1.6, RGB(255, 255, 0), {0, 0, MAP_W, MAP_H}},
};

} // namespace

TEST_F(TubesheetStamps, BitmapsGetTheSamePixelsBothWays) {
  for (MapCase const &c : CASES) {
    SCOPED_TRACE(c.name);
    show(c);
    DibTarget topDown(false), bottomUp(true);
    expectSame(topDown.dc, c.clip, "top-down bitmap");
    expectSame(bottomUp.dc, c.clip, "bottom-up bitmap");
    JMemDC screenLike(MAP_W, MAP_H);
    expectSame(screenLike.getHDC(), c.clip, "screen bitmap");
    // A clip region of the context: a rectangle, then two apart.
    HRGN one = CreateRectRgn(20, 30, 250, 170);
    SelectClipRgn(topDown.dc, one);
    expectSame(topDown.dc, c.clip, "clipped to a rectangle");
    HRGN two = CreateRectRgn(200, 100, 300, 230);
    CombineRgn(one, one, two, RGN_XOR);
    SelectClipRgn(topDown.dc, one);
    expectSame(topDown.dc, c.clip, "clipped to a complex region");
    SelectClipRgn(topDown.dc, nullptr);
    DeleteObject(one);
    DeleteObject(two);
  }
}

TEST_F(TubesheetStamps, WindowPaintsTheSamePixelsBothWays) {
  for (int i : {0, 4, 8}) {
    MapCase const &c = CASES[i];
    SCOPED_TRACE(c.name);
    show(c);
    HWND w = map->getWindow();
    int width = 0, first = -1;
    // A whole paint, then a part repainted (the tubes across its edges cut), one way then the other.
    std::vector<COLORREF> calls[2], stamped[2];
    for (bool stamps : {false, true}) {
      std::vector<COLORREF> *into = stamps ? stamped : calls;
      TubesheetMap::stampTubes = stamps;
      InvalidateRect(w, nullptr, TRUE);
      UpdateWindow(w);
      into[0] = WindowPixels(w, &width);
      InvalidateRect(w, &c.clip, TRUE);
      UpdateWindow(w);
      into[1] = WindowPixels(w);
    }
    TubesheetMap::stampTubes = true;
    EXPECT_EQ(Differences(stamped[0], calls[0], &first), 0) << "whole: first at " << first % width << ", " << first / width;
    EXPECT_EQ(Differences(stamped[1], calls[1], &first), 0) << "part: first at " << first % width << ", " << first / width;
    if (i == 8) SaveWindowBmp(w, L"tubesheetmap_stamps");
  }
}
