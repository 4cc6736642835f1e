// JDevContext: the drawing operations (lines, shapes, frames, fills, copies)
// and JDisplay; the text output is in jdevtext.cpp, pictures in jmetafile.cpp.
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include "jpolyline.h"
#include <tavik/jdrawlayout.h>
#include <tavik/jwindow.h>
#include <vector>

namespace {
// GDI reads the caller's array in place, with no copy made. This works because JPOINT has the size
// of POINT, which jdevinfo.cpp asserts at compile time.
POINT const *Points(JPOINT const *p) { return reinterpret_cast<POINT const *>(p); }
RECT Corners(DCRect const &r) { return r.corners(); }
} // namespace

// The parameters come device first, while CreateDCW wants the driver first, so they are swapped
// here. If the creation fails, the object holds a null handle.
JDevContext::JDevContext(wchar_t const *device, wchar_t const *driver, DEVMODEW const *devmode)
    : JDevInfo(CreateDCW(driver, device, nullptr, devmode)) {}

// ---- clipping -------------------------------------------------------------------

int JDevContext::excludeClipRect(DCRect const &r) {
  // DCRect holds a size, while GDI wants the right and bottom edges, which lie just outside the
  // area: x = 10 and width = 5 give right = 15 and cover the columns 10 to 14. The shapes below
  // convert in the same way.
  return ExcludeClipRect(hdc, r.x, r.y, r.x + r.width, r.y + r.height);
}
int JDevContext::intersectClipRect(DCRect const &r) {
  return IntersectClipRect(hdc, r.x, r.y, r.x + r.width, r.y + r.height);
}
int JDevContext::excludeUpdateRgn(JWindow *w) { return ExcludeUpdateRgn(hdc, w ? w->getWindow() : nullptr); }
int JDevContext::getClipBox(JRECT &r) const { return GetClipBox(hdc, r.rect()); }
int JDevContext::offsetClipRgn(int x, int y) { return OffsetClipRgn(hdc, x, y); }
bool JDevContext::ptVisible(int x, int y) const { return PtVisible(hdc, x, y) > 0; }
bool JDevContext::rectVisible(JRECT const &r) const { return RectVisible(hdc, r.rect()) != 0; }

// ---- state and mapping ----------------------------------------------------------

COLORREF JDevContext::getBkColor() const { return GetBkColor(hdc); }
COLORREF JDevContext::setBkColor(COLORREF colour) { return SetBkColor(hdc, colour); }
int JDevContext::getBkMode() const { return GetBkMode(hdc); }
int JDevContext::setBkMode(int mode) { return SetBkMode(hdc, mode); }
int JDevContext::mapMode() const { return GetMapMode(hdc); }
int JDevContext::mapMode(int mode) { return SetMapMode(hdc, mode); }
void JDevContext::setViewportOrg(int x, int y) { SetViewportOrgEx(hdc, x, y, nullptr); }
void JDevContext::setViewportExt(int x, int y) { SetViewportExtEx(hdc, x, y, nullptr); }
void JDevContext::setWindowOrg(int x, int y) { SetWindowOrgEx(hdc, x, y, nullptr); }
void JDevContext::setWindowExt(JPOINT const &p) { SetWindowExtEx(hdc, p.x, p.y, nullptr); }
// Only the state inside GDI is saved. The records in drawObj, origObj and hasClip are not part of
// it, so restore() leaves them as later calls set them.
int JDevContext::save() { return SaveDC(hdc); }
bool JDevContext::restore(int level) { return RestoreDC(hdc, level) != 0; }
int JDevContext::fillMode() const { return GetPolyFillMode(hdc); }
int JDevContext::fillMode(int mode) { return SetPolyFillMode(hdc, mode); }

JPOINT JDevContext::brushOrg() const {
  POINT p = {0, 0};
  GetBrushOrgEx(hdc, &p);
  return p;
}

JPOINT JDevContext::brushOrg(int x, int y) {
  POINT p = {0, 0};
  SetBrushOrgEx(hdc, x, y, &p);
  return p;
}

COLORREF JDevContext::nearestColor(COLORREF colour) const { return GetNearestColor(hdc, colour); }

JPOINT JDevContext::getPos() const {
  POINT p = {0, 0};
  GetCurrentPositionEx(hdc, &p);
  return p;
}

JPOINT JDevContext::getDCOrg() const {
  POINT p = {0, 0};
  GetDCOrgEx(hdc, &p);
  return p;
}

JPOINT JDevContext::getAspectRatio() const {
  SIZE s = {0, 0};
  GetAspectRatioFilterEx(hdc, &s);
  return JPOINT(s.cx, s.cy);
}

DWORD JDevContext::setMapperFlags(DWORD flags) { return SetMapperFlags(hdc, flags); }
bool JDevContext::setTextJustification(int extra, int count) { return SetTextJustification(hdc, extra, count) != 0; }
int JDevContext::updateColors() { return UpdateColors(hdc); }
int JDevContext::textFace(wchar_t *buffer, int n) const { return GetTextFaceW(hdc, n, buffer); }
bool JDevContext::textMetrics(TEXTMETRICW &tm) const { return GetTextMetricsW(hdc, &tm) != 0; }
bool JDevContext::charWidth(unsigned first, unsigned last, int *widths) const {
  return GetCharWidthW(hdc, first, last, widths) != 0;
}
COLORREF JDevContext::getPixel(int x, int y) const { return GetPixel(hdc, x, y); }
COLORREF JDevContext::setPixel(int x, int y, COLORREF colour) { return SetPixel(hdc, x, y, colour); }

// ---- lines and shapes -----------------------------------------------------------

bool JDevContext::moveTo(int x, int y) { return MoveToEx(hdc, x, y, nullptr) != 0; }
bool JDevContext::lineTo(int x, int y) { return LineTo(hdc, x, y) != 0; }

// LineTo leaves out its end point, so this call does not draw the pixel at (x2, y2). The current
// position stays there for a lineTo() that goes on from it.
void JDevContext::drawLine(int x1, int y1, int x2, int y2) {
  moveTo(x1, y1);
  lineTo(x2, y2);
}

bool JDevContext::drawLines(JPOINT const *p, int n) { return p && n > 0 && Polyline(hdc, Points(p), n) != 0; }

void JDevContext::drawLines(JPOINT const *p, int n, COLORREF const *c) {
  if (!p || !c) return;
  if (DrawColouredPolylineFast(hdc, p, n, c)) {
    // The pen of the last run, as drawing run by run leaves it.
    std::vector<ColourRun> runs = ColourRuns(c, n);
    if (!runs.empty()) setPen(c[runs.back().first], PS_SOLID, 0);
    return;
  }
  // A point on the pixel and in the colour of the one before adds a segment
  // of no length: it is left out, which draws the same pixels with fewer
  // segments (the last point stays, as the polyline's end).
  std::vector<JPOINT> points;
  std::vector<COLORREF> colours;
  for (int i = 0; i < n; ++i) {
    // For the points P, P, Q in one colour the second P is skipped. For P, P alone the second is
    // the last point and stays, so Polyline still gets the two points it needs.
    if (!points.empty() && i + 1 < n && p[i] == points.back() && c[i] == colours.back()) continue;
    points.push_back(p[i]);
    colours.push_back(c[i]);
  }
  int m = static_cast<int>(points.size());
  for (ColourRun const &run : ColourRuns(colours.data(), m)) {
    setPen(colours[run.first], PS_SOLID, 0);
    // run.last is itself part of the run: first = 2 and last = 5 pass 4 points, which make 3
    // segments.
    Polyline(hdc, Points(points.data() + run.first), run.last - run.first + 1);
  }
}

void JDevContext::drawRect(JPOINT const &a, JPOINT const &b) {
  // The first corner comes again at the end because Polyline does not join the ends. Both a and b
  // lie on the outline, in any order, and the inside is not filled.
  JPOINT outline[5] = {a, JPOINT(b.x, a.y), b, JPOINT(a.x, b.y), a};
  Polyline(hdc, Points(outline), 5);
}

void JDevContext::drawRect(DCRect const &r) {
  if (r.width <= 0 || r.height <= 0) return;
  // The outline has to stay inside the rectangle, so its last column and row are one less than the
  // edges: x = 10 and width = 5 put the right side at 14.
  int right = r.x + r.width - 1, bottom = r.y + r.height - 1;
  JPOINT outline[5] = {JPOINT(r.x, r.y), JPOINT(right, r.y), JPOINT(right, bottom), JPOINT(r.x, bottom),
                       JPOINT(r.x, r.y)};
  Polyline(hdc, Points(outline), 5);
}

void JDevContext::drawShadow(DCRect const &r, short style, short thickness) {
  std::vector<ShadowRing> rings;
  // The style is checked before the first pen is set, so an unknown one reports the error and
  // leaves the context as it was.
  if (!ShadowRings(r, style, thickness, rings)) {
    ErrorBox(ERRCODE(1, 1007), "Unknown shadow style %d.", style);
    return;
  }
  COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  for (ShadowRing const &ring : rings) {
    setPen(ring.raised ? highlight : shadow, PS_SOLID, 0);
    // Each line starts where the one before ended, which fills in the pixel LineTo leaves out. The
    // top right pixel therefore takes the second pen's colour, while the bottom left keeps the
    // first, as the last line stops just short of it. Another order or direction of the lines
    // would change these corner pixels.
    drawLine(ring.left, ring.bottom, ring.left, ring.top);
    drawLine(ring.left, ring.top, ring.right, ring.top);
    setPen(ring.raised ? shadow : highlight, PS_SOLID, 0);
    drawLine(ring.right, ring.top, ring.right, ring.bottom);
    drawLine(ring.right, ring.bottom, ring.left, ring.bottom);
  }
}

bool JDevContext::drawEdge(DCRect const &r, unsigned edge, unsigned flags) {
  // DrawEdge takes a writable RECT and shrinks it when the flags have BF_ADJUST. It gets a local
  // one, so the caller's rectangle stays unchanged.
  RECT corners = Corners(r);
  return DrawEdge(hdc, &corners, edge, flags) != 0;
}

bool JDevContext::drawFrameControl(DCRect const &r, unsigned type, unsigned state) {
  RECT corners = Corners(r);
  return DrawFrameControl(hdc, &corners, type, state) != 0;
}

bool JDevContext::drawCircle(int x, int y, int r, bool filled) {
  // Ellipse fills with the selected brush, so an open circle needs the null brush. That brush
  // stays selected after the call, and a later filled shape needs a new setBrush().
  if (!filled) clearBrush();
  // The + 1 makes up for the excluded right and bottom edges: x = 10 and r = 3 give the box 7 to
  // 14, so the columns 7 to 13 are drawn, seven wide with 10 in the middle.
  return Ellipse(hdc, x - r, y - r, x + r + 1, y + r + 1) != 0;
}

bool JDevContext::ellipse(DCRect const &r) { return ellipse(r.x, r.y, r.x + r.width, r.y + r.height); }
bool JDevContext::ellipse(JRECT const &r) { return ellipse(r.left, r.top, r.right, r.bottom); }
bool JDevContext::ellipse(int left, int top, int right, int bottom) {
  return Ellipse(hdc, left, top, right, bottom) != 0;
}
bool JDevContext::rectangle(DCRect const &r) { return Rectangle(hdc, r.x, r.y, r.x + r.width, r.y + r.height) != 0; }
bool JDevContext::roundRect(DCRect const &r, int ew, int eh) {
  return RoundRect(hdc, r.x, r.y, r.x + r.width, r.y + r.height, ew, eh) != 0;
}
bool JDevContext::arc(DCRect const &r, JPOINT const &start, JPOINT const &end) {
  return Arc(hdc, r.x, r.y, r.x + r.width, r.y + r.height, start.x, start.y, end.x, end.y) != 0;
}
bool JDevContext::chord(DCRect const &r, JPOINT const &start, JPOINT const &end) {
  return Chord(hdc, r.x, r.y, r.x + r.width, r.y + r.height, start.x, start.y, end.x, end.y) != 0;
}
bool JDevContext::pie(DCRect const &r, JPOINT const &start, JPOINT const &end) {
  return Pie(hdc, r.x, r.y, r.x + r.width, r.y + r.height, start.x, start.y, end.x, end.y) != 0;
}
bool JDevContext::polygon(JPOINT const *p, int n) { return p && Polygon(hdc, Points(p), n) != 0; }
bool JDevContext::polyPolygon(JPOINT const *p, int const *counts, int n) {
  return p && counts && PolyPolygon(hdc, Points(p), counts, n) != 0;
}

// ---- fills ----------------------------------------------------------------------

void JDevContext::fillRect(JRECT const &r, COLORREF colour) {
  if (r.width() <= 0 && r.height() <= 0) return;
  // FillRect takes the brush as an argument, so it is never selected into the context. The brush
  // set by setBrush() stays in place, and this one can be deleted at once.
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, r.rect(), brush);
  DeleteObject(brush);
}

void JDevContext::fillRect(DCRect const &r, COLORREF colour) { fillRect(r.corners(), colour); }

// The size is used as logical coordinates from (0, 0), so a changed mapping mode or origin moves
// or scales the area that is cleared.
void JDevContext::clear() { fillRect(JRECT(0, 0, Width(), Height()), getBkColor()); }

int JDevContext::fill(JRECT const &r, JBrush &brush) { return FillRect(hdc, r.rect(), brush); }
int JDevContext::frame(JRECT const &r, JBrush &brush) { return FrameRect(hdc, r.rect(), brush); }
bool JDevContext::invert(JRECT const &r) { return InvertRect(hdc, r.rect()) != 0; }
bool JDevContext::drawFocusRect(JRECT const &r) { return DrawFocusRect(hdc, r.rect()) != 0; }
bool JDevContext::fill(JPOINT const &p, COLORREF colour) { return FloodFill(hdc, p.x, p.y, colour) != 0; }
// The type decides what colour means: FLOODFILLBORDER fills up to a border of that colour, as the
// overload above does, and FLOODFILLSURFACE fills the connected area that has it.
bool JDevContext::fill(JPOINT const &p, COLORREF colour, unsigned type) {
  return ExtFloodFill(hdc, p.x, p.y, colour, type) != 0;
}
bool JDevContext::drawIcon(int x, int y, HICON icon) { return DrawIcon(hdc, x, y, icon) != 0; }

// r is not const because DrawTextW writes the measured size into it when format has DT_CALCRECT.
// With n = -1 the text has to end in a zero.
int JDevContext::drawText(JRECT &r, wchar_t const *text, unsigned format, int n) {
  return DrawTextW(hdc, text, n, r.rect(), format);
}

bool JDevContext::grayString(DCRect const &r, wchar_t const *text, JBrush &brush) {
  // With no output function given, GrayStringW takes the LPARAM as a pointer to the text. The 0
  // makes it find the length itself, so the text has to end in a zero.
  return GrayStringW(hdc, brush, nullptr, reinterpret_cast<LPARAM>(text), 0, r.x, r.y, r.width, r.height) != 0;
}

// ---- copying pictures -----------------------------------------------------------

bool JDevContext::patBlt(DCRect const &r, DWORD rop) { return PatBlt(hdc, r.x, r.y, r.width, r.height, rop) != 0; }

bool JDevContext::bitBlt(DCRect const &dst, JDevContext &src, JPOINT const &srcOrigin, DWORD rop) {
  return BitBlt(hdc, dst.x, dst.y, dst.width, dst.height, src.hdc, srcOrigin.x, srcOrigin.y, rop) != 0;
}

bool JDevContext::stretchBlt(DCRect const &dst, JDevContext &src, DCRect const &srcRect, DWORD rop) {
  return StretchBlt(hdc, dst.x, dst.y, dst.width, dst.height, src.hdc, srcRect.x, srcRect.y, srcRect.width,
                    srcRect.height, rop) != 0;
}

// The direction is the reverse of bitBlt(): this context is the source, and dst receives the
// picture at (x, y).
bool JDevContext::copy(JDevContext &dst, int x, int y, DWORD rop) {
  return BitBlt(dst.hdc, x, y, Width(), Height(), hdc, 0, 0, rop) != 0;
}

bool JDevContext::copy(JWindow *w, int x, int y, DWORD rop) {
  HWND target = w ? w->getWindow() : nullptr;
  if (!target) return false;
  HDC dc = GetDC(target);
  bool done = BitBlt(dc, x, y, Width(), Height(), hdc, 0, 0, rop) != 0;
  ReleaseDC(target, dc);
  return done;
}

bool JDevContext::stretchCopy(JDevContext &dst, int x, int y, float scale) {
  int w = static_cast<int>(Width() * scale), h = static_cast<int>(Height() * scale);
  return StretchBlt(dst.hdc, x, y, w, h, hdc, 0, 0, Width(), Height(), SRCCOPY) != 0;
}

void JDevContext::showBitmap(int resourceId, int x, int y, int w, int h) {
  HINSTANCE module = App ? App->instance() : GetModuleHandleW(nullptr);
  HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(resourceId));
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(hdc);
  // StretchBlt reads from a context and not from a bitmap, hence the memory context. The old
  // bitmap is kept to be put back, because a bitmap cannot be deleted while it is selected.
  HGDIOBJ old = SelectObject(memory, bitmap);
  BITMAP info = {};
  GetObjectW(bitmap, sizeof info, &info);
  // Zero stands for the bitmap's own size. This has to be settled before AlignPicture, which
  // places the picture by w and h.
  if (w == 0) w = info.bmWidth;
  if (h == 0) h = info.bmHeight;
  JPOINT at = AlignPicture(x, y, w, h, xAlignment, yAlignment);
  StretchBlt(hdc, at.x, at.y, w, h, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void JDevContext::drawBitmap(int x, int y, JBitmap *b, DWORD rop) {
  if (!b) return;
  BITMAP info = {};
  b->getObject(&info);
  JMemDC memory(this, b);
  JPOINT size(info.bmWidth, info.bmHeight), origin(0, 0);
  DPtoLP(size);
  DPtoLP(origin);
  BitBlt(hdc, x, y, size.x, size.y, memory.getHDC(), origin.x, origin.y, rop);
}

// ---- the screen -----------------------------------------------------------------

JDisplay::JDisplay() : JDevContext(nullptr, L"DISPLAY", nullptr) {}

JDisplay::~JDisplay() {
  // The objects go back while the context still exists. The handle is then cleared, because the
  // base destructor calls restoreSelection() again and must find nothing to work on.
  restoreSelection();
  if (hdc) DeleteDC(hdc);
  hdc = nullptr;
}

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
bool IsHighRes() { return IsHighRes(ScreenWidth(), ScreenHeight()); }
