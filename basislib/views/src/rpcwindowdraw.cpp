// The C-scan window's drawing: the scans built from the channel, the filters,
// the wire frame behind its floating horizon with the box and its texts, the
// current point, and the traces of the measurement pane.
#include <basislib/rpcwindow.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <cmath>
#include <cstdlib>
#include "viewmath.h"
#include "viewsupport.h"

namespace {
double const PI = 3.14159265358979323846;
// A COLORREF keeps red in its lowest byte, so 255 is pure red.
COLORREF const RED = 255;

// A colour as a 32-bit device-independent pixel holds it.
DWORD DibColor(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
} // namespace

void RpcWindow::setRotation(double az, double el) { proj.setRotation(az, el); }

// Sets drawWidth one less than the window's width; DrawScans adds the 1 back for its buffer, so x
// runs from 0 to drawWidth inclusive. A window 401 wide and 300 high gives 400 by 300, centred on
// (200, 150). Without a window both sizes are 0, which callers catch with their tests for less
// than 1.
void RpcWindow::setDrawingSize() {
  drawWidth = cscanWin ? cscanWin->width() - 1 : 0;
  drawHeight = cscanWin ? cscanWin->height() : 0;
  proj.cx = drawWidth / 2;
  proj.cy = drawHeight / 2;
  proj.zoom = zoom;
  proj.zScale = zScale;
}

// Redraws everything from the channel's samples. The order matters: the size feeds the projection,
// parseRpcData fills the display that the traces and the scans read, and the horizon is set up
// anew before any row is tested against it.
void RpcWindow::drawCScan(bool follow) {
  if (!cscanWin) return;
  if (!triggerValid() || !active || !channel || !data_set) {
    cscanWin->clear();
    return;
  }
  setDrawingSize();
  if (drawWidth < 1 || drawHeight < 1) return;
  // The shown scans move only when the shared scroll flag is on, the caller asks to follow and the
  // trigger is not locked.
  if (DataAccessor::scroll && follow && !triggerLocked()) trigger->updateScanWindow();
  parseRpcData();
  horizon.init(drawWidth, drawHeight);
  if (measureMode) {
    drawCirc();
    drawAxial();
  }
  DrawScans(0, numScans);
  labelPPI();
  // The flag goes back on after a completed drawing, so a caller that wants the scans to stay put
  // must clear it before each redraw.
  DataAccessor::scroll = true;
}

void RpcWindow::exposeHandler(JWindow *, ExposeEvent *) {
  // A repaint must not move the scans, and with the flag off parseRpcData takes the trigger's own
  // current scan if the trigger is not locked.
  DataAccessor::scroll = false;
  drawCScan(false);
  if (!measureMode) return;
  drawAxial();
  drawCirc();
}

// Building the scans

RpcScanSource RpcWindow::scanSource() const {
  RpcScanSource s;
  s.points = channel->points.items;
  s.count = channel->numPoint();
  s.rotation = channel->rotation;
  s.span = channel->span;
  s.halfHeight = height() / 2;
  // Clamps the reference into the channel: with 500 points, 800 becomes 499 and -3 becomes 0. An
  // empty channel may yield -1 here, so the next line reads a point only if there is one.
  int ref = refSample < 0 ? 0 : refSample >= s.count ? s.count - 1 : refSample;
  if (s.count > 0) s.ref = channel->points[ref];
  s.P = P;
  s.n = numScans;
  s.firstShown = trigger->first_shown;
  s.trigOffset = trigOffset;
  // Both units are a hundred times a distance, along the axis from scan to scan and round the
  // circumference from point to point, so the two directions share a scale. A diameter of 0.5 with
  // 100 points gives about 1.57.
  s.axialUnit = static_cast<float>(axialDist * 100);
  s.circUnit = static_cast<float>(trigger->eff_diameter * PI * 100 / P);
  s.slew = trigger->slew_correction;
  return s;
}

void RpcWindow::parseRpcData() {
  // A zero step per point leaves the previous axialDist in force, and the absolute value keeps the
  // distance positive when the step is negative.
  if (data_set->pos_per_point != 0) axialDist = P * std::abs(data_set->pos_per_point);
  if (!DataAccessor::scroll && !triggerLocked())
    curScan = trigger->cur_scan;
  else
    curScan = (trigger->position() + trigger->trigger_offset) / trigger->points_per_scan;
  curPoint = trigger->cur_point;
  RpcScanSource s = scanSource();
  RpcBoxPoints(s.axialUnit, s.circUnit, P, numScans, curScan, trigger->first_shown, box);
  // If the scans cannot be built, the filters are skipped. They change only display, while raw
  // keeps the unfiltered scans.
  if (!BuildRpcScans(s, raw, display)) return;
  if (axToggle && axToggle->isSet()) {
    setAxFilterArray();
    SubtractAxial(display, axFilter);
  }
  // Runs after the axial subtraction, so a circumferential average is taken from scans that
  // already had the axial filter removed.
  if (circToggle && circToggle->isSet()) {
    setCircFilterArray();
    SubtractCirc(display, circFilter);
  }
}

void RpcWindow::setAxFilterArray() {
  // The average comes from the display as it stands; the line filter goes back to the channel
  // through scanSource, with the sample remembered when the toggle was used.
  if (trigger->axial_filter == RPC_FILTER_AVE)
    AxialAveFilter(display, axFilter);
  else
    AxialLineFilter(scanSource(), axFilterRef, trigger->first_valid, trigger->last_valid, axFilter);
}

void RpcWindow::setCircFilterArray() {
  // The line filter also needs the first sample number of the reference's scan: scan 7 with 100
  // points per scan passes 700.
  if (trigger->circ_filter == RPC_FILTER_AVE)
    CircAveFilter(display, circFilter);
  else
    CircLineFilter(scanSource(), circFilterRef, trigger->scanOfSample(circFilterRef) * P, trigger->first_valid,
                   trigger->last_valid, circFilter);
}

// The wire frame

COLORREF RpcWindow::rowColor(int row) const {
  // Rows count from the first shown scan, while cursors and the trigger hold absolute scan
  // numbers. The current scan's red wins over a cursor on the same scan, and the first axial
  // cursor wins over the second.
  int scan = trigger->first_shown + row;
  if (scan == trigger->cur_scan) return RED;
  if (measureMode) {
    if (cursors[AXIAL1].visible && cursors[AXIAL1].index == scan) return cursors[AXIAL1].color;
    if (cursors[AXIAL2].visible && cursors[AXIAL2].index == scan) return cursors[AXIAL2].color;
  }
  return DsetColor(data_set, DSET_COLOR_DATA);
}

bool RpcWindow::shadowed(int row, int k) const {
  // Tells whether a point lies outside the range the visible cursors enclose. With axial cursors
  // at 20 and 40, scans 19 and 41 are shadowed but 20 and 40 are not; a hidden cursor sets no
  // limit.
  int scan = trigger->first_shown + row;
  return (cursors[AXIAL1].visible && scan < cursors[AXIAL1].index) ||
         (cursors[AXIAL2].visible && scan > cursors[AXIAL2].index) ||
         (cursors[CIRC1].visible && k < cursors[CIRC1].index) || (cursors[CIRC2].visible && k > cursors[CIRC2].index);
}

// The scans are plotted pixel by pixel into a buffer that goes to the
// off-screen picture in one call; the box and its texts are drawn over it.
void RpcWindow::DrawScans(int first, int end) {
  if (!cscanWin || drawWidth < 1 || drawHeight < 1) return;
  int const W = drawWidth + 1, H = drawHeight;
  JWinDC dc(cscanWin);
  JMemDC mem(&dc, W, H);
  std::vector<DWORD> pixels(static_cast<size_t>(W) * H, DibColor(DsetColor(data_set, DSET_COLOR_BACKGROUND)));
  // All points get their screen positions before the first row is drawn, because the segments and
  // the current point read them.
  for (int s = first; s < end; ++s)
    for (int k = 0; k < P; ++k) proj.transform(display.at(s, k));
  int currentRow = -1;
  // The order depends on the azimuth and must be kept, since each row drawn updates the horizon
  // against which later rows are tested.
  for (int row : RpcDrawOrder(first, end, numScans, azimuth)) {
    if (row < 0 || row >= numScans) continue;
    COLORREF color = rowColor(row);
    DrawScan(pixels, W, H, color, row, true);
    // The row is only remembered here; its ball is drawn through the device context, so it has to
    // wait until the pixel buffer has been copied there or it would be overwritten.
    if (trigger->first_shown + row == trigger->cur_scan) currentRow = row;
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = W;
  info.bmiHeader.biHeight = -H; // top row first
  // At 32 bits a pixel, rows need no padding, so the vector of W times H values matches the
  // bitmap's layout directly.
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(mem.getHDC(), 0, 0, W, H, 0, 0, 0, H, pixels.data(), &info, DIB_RGB_COLORS);
  if (currentRow >= 0) drawCurrentPoint(mem);
  startGridDraw(mem);
  // Must follow the scans, because the front edges are drawn through the horizon they have built
  // up.
  finishGridDraw(mem);
  // The window receives the finished picture in one copy, so the intermediate stages do not
  // flicker.
  dc.bitBlt(DCRect(0, 0, W, H), mem, JPOINT(0, 0), SRCCOPY);
}

void RpcWindow::DrawScan(std::vector<DWORD> &pixels, int W, int H, COLORREF color, int row, bool update) {
  COLORREF data = DsetColor(data_set, DSET_COLOR_DATA);
  DWORD plain = DibColor(color), shadow = DibColor(DsetColor(data_set, DSET_COLOR_RPC_SHADOW));
  // Each step joins a point to its successor, so P points give P - 1 segments and a scan of one
  // point draws nothing.
  for (int k = 0; k + 1 < P; ++k) {
    Point3d &a = display.at(row, k), &b = display.at(row, k + 1);
    // Only rows in the plain data colour can be shaded; the current scan and the cursor scans keep
    // their own colour along their whole length.
    DWORD c = measureMode && color == data && shadowed(row, k) ? shadow : plain;
    RpcSegmentVisibility(a, b, drawWidth, horizon);
    horizon.line(a.sx, a.sy, b.sx, b.sy, [&pixels, W, H, c](int x, int y) {
      // Clips to the buffer, since panning and zooming can push points outside it and an unchecked
      // index would write elsewhere in memory.
      if (x >= 0 && x < W && y >= 0 && y < H) pixels[static_cast<size_t>(y) * W + x] = c;
    });
  }
  if (update) horizon.update();
}

void RpcWindow::drawCurrentPoint(JDevContext &dc) {
  int row = trigger->cur_scan - trigger->first_shown;
  if (row < 0 || row >= numScans) return;
  int k = trigger->pointInScan(trigger->position() - trigOffset);
  // The index is checked against P and against the display's own row length, as the display may
  // have been built with another number of points.
  if (k < 0 || k > P - 1 || k >= display.pointsPerScan()) return;
  Point3d const &p = display.at(row, k);
  if (!p.visible) return;
  dc.setPen(DsetColor(data_set, DSET_COLOR_RPC_BALL), PS_SOLID, 1);
  // Concentric circles build up the ball: a ballDiam of 5 draws radii 1 to 4, and 1 or less draws
  // nothing.
  for (int r = 1; r < ballDiam; ++r) dc.drawCircle(p.sx, p.sy, r, false);
}

void RpcWindow::setLocLabels() {
  int const P0 = trigger->points_per_scan;
  // The order is a contract with startGridDraw, which puts text 0 at the first label, 1 at the
  // last and 2 at the red marker. A first shown scan of 5 with 100 points per scan starts at
  // sample 500.
  int at[3] = {trigger->first_shown * P0, trigger->last_shown * P0, trigger->position()};
  for (int i = 0; i < 3; ++i) {
    loc[i] = data_set->pointToLoc(at[i]);
    locText[i] = loc[i].to_string();
  }
}

void RpcWindow::startGridDraw(JDevContext &dc) {
  setLocLabels();
  Point3d corner[12];
  for (int i = 0; i < 12; ++i) {
    // Works on a copy, so that box keeps its untransformed corners for finishGridDraw and later
    // redraws.
    corner[i] = box[i];
    proj.transformPoint(corner[i]);
  }
  RpcGridPlan g = RpcGridFor(azimuth);
  if (!g.drawn) return;
  COLORREF grid = DsetColor(data_set, DSET_COLOR_RPC_GRID);
  dc.setPen(grid, PS_SOLID, 1);
  for (auto const &e : g.back) dc.drawLine(corner[e[0]].sx, corner[e[0]].sy, corner[e[1]].sx, corner[e[1]].sy);
  // Without this the texts would paint a background rectangle over the lines behind them.
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(grid);
  dc.setTextAlign(static_cast<unsigned short>(g.labelAlign));
  dc.textOut(corner[g.firstLabel].sx, corner[g.firstLabel].sy, locText[0]);
  dc.textOut(corner[g.lastLabel].sx, corner[g.lastLabel].sy, locText[1]);
  dc.setPen(RED, PS_SOLID, 1);
  dc.drawLine(corner[g.markerFrom].sx, corner[g.markerFrom].sy, corner[g.markerTo].sx, corner[g.markerTo].sy);
  dc.setTextColor(RED);
  dc.textOut(corner[g.markerTo].sx, corner[g.markerTo].sy, locText[2]);
}

void RpcWindow::finishGridDraw(JDevContext &dc) {
  RpcGridPlan g = RpcGridFor(azimuth);
  if (!g.drawn) return;
  // Only the first four corners are transformed, so the plan's front edges may name no corner
  // above 3.
  Point3d corner[4];
  for (int i = 0; i < 4; ++i) {
    corner[i] = box[i];
    proj.transformPoint(corner[i]);
  }
  COLORREF grid = DsetColor(data_set, DSET_COLOR_RPC_GRID);
  for (auto const &e : g.front)
    horizon.line(corner[e[0]].sx, corner[e[0]].sy, corner[e[1]].sx, corner[e[1]].sy,
                 [&dc, grid](int x, int y) { dc.setPixel(x, y, grid); });
}

// The traces

void RpcWindow::drawCirc() {
  if (!circWin || !triggerValid()) return;
  circWin->clear();
  int w = circWin->width(), h = circWin->height();
  if (w < 1 || P < 1) return;
  // Multiplying before dividing keeps the integer result exact enough: point 25 of 100 in a pane
  // 400 wide falls on pixel 100.
  cursors[CIRC_MARK].pixel = w * trigger->pointInScan(trigger->position() - trigOffset) / P;
  JWinDC dc(circWin);
  for (int c : {CIRC1, CIRC2, CIRC_MARK}) {
    if (!cursors[c].visible) continue;
    dc.setPen(cursors[c].color, PS_SOLID, 2);
    dc.drawLine(cursors[c].pixel, 0, cursors[c].pixel, h);
  }
  // Each visible axial cursor selects a scan, whose trace is drawn in that cursor's colour. The
  // current scan comes last and so lies on top.
  for (int c : {AXIAL1, AXIAL2})
    if (cursors[c].visible) drawCircData(dc, cursors[c].index, cursors[c].color);
  drawCircData(dc, trigger->cur_scan, DsetColor(data_set, DSET_COLOR_DATA));
}

void RpcWindow::drawCircData(JDevContext &dc, int scan, COLORREF color) {
  int row = scan - trigger->first_shown;
  // A cursor's scan may have scrolled out of view, and the display may still hold rows of another
  // length; in either case nothing is drawn.
  if (row < 0 || row >= numScans || row >= display.shownScans() || P != display.pointsPerScan()) return;
  int w = circWin->width(), h = circWin->height();
  std::vector<JPOINT> line(P);
  // The zero line sits three quarters down the pane, at 150 for a height of 200, and moves with
  // the dragged offset.
  for (int k = 0; k < P; ++k)
    line[k] = JPOINT(TruncPixel(static_cast<double>(w) / P * k),
                     TruncPixel(0.75 * h + display.at(row, k).z + circTraceOffset));
  dc.setPen(color, PS_SOLID, 1);
  dc.polyline(line.data(), P);
}

void RpcWindow::drawAxial() {
  if (!axWin || !triggerValid()) return;
  axWin->clear();
  int row = trigger->cur_scan - trigger->first_shown;
  if (row < 0 || row >= numScans) return;
  // A span of at least 1 avoids dividing by zero when a single scan is shown.
  int w = axWin->width(), h = axWin->height(), span = numScans - 1 > 0 ? numScans - 1 : 1;
  cursors[AXIAL_MARK].index = trigger->cur_scan;
  JWinDC dc(axWin);
  for (int c : {AXIAL1, AXIAL2, AXIAL_MARK}) {
    // Worked out again at each drawing because the first shown scan moves. With 11 scans from 30
    // on and a width of 200, a cursor at scan 35 falls on 200 * 5 / 10 = 100.
    cursors[c].pixel = w * (cursors[c].index - trigger->first_shown) / span;
    if (!cursors[c].visible) continue;
    dc.setPen(cursors[c].color, PS_SOLID, 2);
    dc.drawLine(cursors[c].pixel, 0, cursors[c].pixel, h);
  }
  (void)h;
  // Here the circumferential cursors select a point, whose value is followed along all the shown
  // scans.
  for (int c : {CIRC1, CIRC2})
    if (cursors[c].visible) drawAxialData(dc, cursors[c].index, cursors[c].color);
  drawAxialData(dc, curPoint, DsetColor(data_set, DSET_COLOR_DATA));
}

void RpcWindow::drawAxialData(JDevContext &dc, int point, COLORREF color) {
  if (point < 0 || point >= display.pointsPerScan() || numScans < 1 || numScans > display.shownScans()) return;
  int w = axWin->width(), h = axWin->height(), span = numScans - 1 > 0 ? numScans - 1 : 1;
  std::vector<JPOINT> line(numScans);
  for (int i = 0; i < numScans; ++i)
    line[i] = JPOINT(i == numScans - 1 ? w : i * w / span,
                     TruncPixel(0.75 * h + display.at(i, point).z + axTraceOffset));
  dc.setPen(color, PS_SOLID, 1);
  dc.polyline(line.data(), numScans);
}
