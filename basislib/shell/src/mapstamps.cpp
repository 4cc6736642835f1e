// The tubes of a map redraw copied as pixel stamps (see mapstamps.h).
#include "mapstamps.h"
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace {

COLORREF const BLACK = 0x000000, WHITE = 0xFFFFFF;

// A tube's look: everything its pixels depend on beside its place.
struct StampKey {
  wchar_t symbol;
  COLORREF color;
  bool selected, periph;
  bool operator<(StampKey const &o) const {
    return std::tie(symbol, color, selected, periph) < std::tie(o.symbol, o.color, o.selected, o.periph);
  }
};

// One row of a stamp's ink, relative to the tube's centre.
struct InkRun {
  int dy, dx, length;
  size_t first;  // into Stamp::pixels (and Stamp::over for blended runs)
  bool blended;  // smoothed text edges: blended with what lies below
};

struct Stamp {
  std::vector<InkRun> runs;
  std::vector<uint32_t> pixels; // solid ink, or a blended pixel's result over black
  std::vector<uint32_t> over;   // a blended pixel's result over white
  uint32_t text = 0;            // the ink colour as a pixel
  int left = 0, top = 0, right = 0, bottom = 0; // extent of the ink, relative to the centre
};

// 32-bit pixels: pixel (x, y) of the context lies at base[(y - top) * stride + (x - left)].
struct Surface {
  uint32_t *base = nullptr;
  int stride = 0, left = 0, top = 0;
  RECT bounds = {0, 0, 0, 0}; // where copying may write, in the context's pixels
};

// A top-down 32-bit DIB section in a memory context of its own.
class PixelBuffer {
public:
  PixelBuffer(int w, int h) : width(w), height(h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void *b = nullptr;
    bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &b, nullptr, 0) : nullptr;
    bits = static_cast<uint32_t *>(b);
    if (bitmap) old = SelectObject(dc, bitmap);
  }
  ~PixelBuffer() {
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
  PixelBuffer(PixelBuffer const &) = delete;
  PixelBuffer &operator=(PixelBuffer const &) = delete;
  bool ok() const { return bits != nullptr; }
  int width, height;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t *bits = nullptr;
};

// The back buffer of this thread's redraws, kept from one to the next: a
// fresh screen-sized bitmap costs more in page faults than the whole copy.
// It is made anew only when a redraw does not fit it.
PixelBuffer *KeptBuffer(int w, int h) {
  static thread_local std::unique_ptr<PixelBuffer> kept;
  if (!kept || kept->width < w || kept->height < h) {
    int width = kept ? std::max(w, kept->width) : w, height = kept ? std::max(h, kept->height) : h;
    kept.reset();
    kept.reset(new PixelBuffer(width, height));
    if (!kept->ok()) kept.reset();
  }
  return kept.get();
}

bool PlainMapping(HDC dc) {
  POINT viewport = {0, 0}, window = {0, 0};
  GetViewportOrgEx(dc, &viewport);
  GetWindowOrgEx(dc, &window);
  if (GetMapMode(dc) != MM_TEXT || viewport.x || viewport.y || window.x || window.y) return false;
  if (GetLayout(dc) != 0) return false;
  if (GetGraphicsMode(dc) == GM_ADVANCED) {
    XFORM x = {};
    if (!GetWorldTransform(dc, &x)) return false;
    if (x.eM11 != 1 || x.eM12 != 0 || x.eM21 != 0 || x.eM22 != 1 || x.eDx != 0 || x.eDy != 0) return false;
  }
  // The states the per-tube calls inherit from the context must be the defaults the stamps are drawn with.
  return GetROP2(dc) == R2_COPYPEN && GetTextAlign(dc) == (TA_TOP | TA_LEFT | TA_NOUPDATECP) &&
         GetTextCharacterExtra(dc) == 0 && GetPolyFillMode(dc) == ALTERNATE;
}

// The 32-bit DIB section selected into a memory context, if that is what it draws on.
bool SelectedDib(HDC dc, DIBSECTION &dib) {
  if (GetObjectType(dc) != OBJ_MEMDC) return false;
  HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
  if (!bitmap || GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return false;
  if (dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmWidthBytes != dib.dsBm.bmWidth * 4) return false;
  if (dib.dsBmih.biCompression == BI_RGB) return true;
  return dib.dsBmih.biCompression == BI_BITFIELDS && dib.dsBitfields[0] == 0xFF0000 &&
         dib.dsBitfields[1] == 0xFF00 && dib.dsBitfields[2] == 0xFF;
}

// Draws one tube with the map's per-tube GDI calls, as the map's loop makes them.
void DrawTube(HDC dc, TubeDrawing const &look, HBRUSH select, StampKey const &k, int x, int y) {
  RECT cell = {x - look.cellW / 2, y - look.cellH / 2, x + look.cellW / 2 + 1, y + look.cellH / 2 + 1};
  if (k.symbol) {
    if (k.selected) FillRect(dc, &cell, select);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, &k.symbol, 1, &size);
    TextOutW(dc, x - size.cx / 2, y - size.cy / 2, &k.symbol, 1);
    return;
  }
  if (k.selected) FillRect(dc, &cell, select);
  if (look.r < 2 && !k.selected) {
    SetPixel(dc, x, y, k.color);
    return;
  }
  SelectObject(dc, look.fill ? static_cast<HGDIOBJ>(look.fill) : GetStockObject(NULL_BRUSH));
  Ellipse(dc, x - look.r, y - look.r, x + look.r + 1, y + look.r + 1);
  if (k.periph && look.r > 1) Ellipse(dc, x - look.r + 1, y - look.r + 1, x + look.r, y + look.r);
}

// A smoothed text pixel over a background: each channel moves from the
// background towards the ink as far as its results over black (low) and over
// white (high) show.
inline uint32_t BlendChannel(uint32_t dst, uint32_t text, uint32_t low, uint32_t high) {
  if (dst == text) return dst;
  if (dst > text) return text + (dst - text) * (high - text) / (0xFF - text);
  return text - (text - dst) * (text - low) / text;
}

inline uint32_t Blend(uint32_t dst, uint32_t text, uint32_t low, uint32_t high) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= BlendChannel((dst >> shift) & 0xFF, (text >> shift) & 0xFF, (low >> shift) & 0xFF, (high >> shift) & 0xFF)
           << shift;
  return out;
}

void CopyStamp(Surface const &s, Stamp const &stamp, int x, int y) {
  RECT const &b = s.bounds;
  if (x + stamp.right <= b.left || x + stamp.left >= b.right || y + stamp.bottom <= b.top || y + stamp.top >= b.bottom)
    return;
  for (InkRun const &run : stamp.runs) {
    int py = y + run.dy;
    if (py < b.top || py >= b.bottom) continue;
    int from = std::max(x + run.dx, static_cast<int>(b.left));
    int to = std::min(x + run.dx + run.length, static_cast<int>(b.right));
    if (from >= to) continue;
    uint32_t *row = s.base + static_cast<ptrdiff_t>(py - s.top) * s.stride - s.left;
    size_t at = run.first + (from - x - run.dx);
    uint32_t const *ink = stamp.pixels.data() + at;
    if (!run.blended) {
      std::copy(ink, ink + (to - from), row + from);
      continue;
    }
    uint32_t const *over = stamp.over.data() + at;
    for (int px = from; px < to; ++px, ++ink, ++over) row[px] = Blend(row[px], stamp.text, *ink, *over);
  }
}

// Learns a look's stamps: drawn over black and over white, a pixel left as
// it was is no ink, a pixel alike on both is ink; anything else (blended
// text) or ink at the scratch's edge means the stamp cannot stand for the calls.
class StampMaker {
public:
  StampMaker(TubeDrawing const &l, int half) : look(l), half(half), scratch(2 * half + 1, 2 * half + 1) {
    select = CreateSolidBrush(l.selectColor);
    if (scratch.ok()) {
      oldFont = SelectObject(scratch.dc, l.font);
      SetBkMode(scratch.dc, TRANSPARENT);
    }
  }
  ~StampMaker() {
    if (scratch.ok()) {
      SelectObject(scratch.dc, GetStockObject(NULL_BRUSH));
      SelectObject(scratch.dc, GetStockObject(BLACK_PEN));
      SelectObject(scratch.dc, oldFont);
    }
    DeleteObject(select);
  }
  StampMaker(StampMaker const &) = delete;
  StampMaker &operator=(StampMaker const &) = delete;

  bool make(StampKey const &k, Stamp &stamp) {
    if (!scratch.ok()) return false;
    std::vector<uint32_t> onBlack = drawOn(k, BLACK);
    std::vector<uint32_t> onWhite = drawOn(k, WHITE);
    stamp.text = (GetRValue(k.color) << 16) | (GetGValue(k.color) << 8) | GetBValue(k.color);
    int side = scratch.width;
    stamp.left = stamp.top = half;
    stamp.right = stamp.bottom = -half - 1;
    for (int y = 0; y < side; ++y) {
      InkRun run = {y - half, 0, 0, 0, false};
      for (int x = 0; x <= side; ++x) {
        size_t i = static_cast<size_t>(y) * side + x;
        int kind = 0; // 0 no ink, 1 solid, 2 blended
        if (x < side) {
          uint32_t a = onBlack[i], b = onWhite[i];
          kind = a == BLACK && b == WHITE ? 0 : a == b ? 1 : 2;
          if (kind && (x == 0 || y == 0 || x == side - 1 || y == side - 1)) return false;
        }
        if (run.length && kind != (run.blended ? 2 : 1)) {
          endRun(stamp, run);
          run.length = 0;
        }
        if (!kind) continue;
        if (!run.length) {
          run.dx = x - half;
          run.first = stamp.pixels.size();
          run.blended = kind == 2;
        }
        ++run.length;
        stamp.pixels.push_back(onBlack[i]);
        if (kind == 2) {
          stamp.over.resize(stamp.pixels.size());
          stamp.over.back() = onWhite[i];
        }
      }
    }
    stamp.over.resize(stamp.pixels.size());
    // The blend is learnt from black and white: it must hold over other colours too.
    for (uint32_t background : {0x808080u, 0x3070C0u, 0xC04020u, 0x10F0A0u})
      if (!holdsOver(k, stamp, background)) return false;
    return true;
  }

private:
  static void endRun(Stamp &stamp, InkRun const &run) {
    stamp.runs.push_back(run);
    stamp.left = std::min(stamp.left, run.dx);
    stamp.right = std::max(stamp.right, run.dx + run.length);
    stamp.top = std::min(stamp.top, run.dy);
    stamp.bottom = std::max(stamp.bottom, run.dy + 1);
  }

  bool holdsOver(StampKey const &k, Stamp const &stamp, uint32_t background) {
    std::vector<uint32_t> drawn = drawOn(k, background);
    std::vector<uint32_t> copied(drawn.size(), background);
    Surface s;
    s.base = copied.data();
    s.stride = scratch.width;
    s.bounds = RECT{0, 0, scratch.width, scratch.height};
    CopyStamp(s, stamp, half, half);
    return copied == drawn;
  }

  std::vector<uint32_t> drawOn(StampKey const &k, uint32_t background) {
    GdiFlush();
    std::fill(scratch.bits, scratch.bits + scratch.width * scratch.height, background);
    HPEN pen = CreatePen(PS_SOLID, 1, k.color);
    HGDIOBJ was = SelectObject(scratch.dc, pen);
    SetTextColor(scratch.dc, k.color);
    DrawTube(scratch.dc, look, select, k, half, half);
    SelectObject(scratch.dc, was);
    DeleteObject(pen);
    GdiFlush();
    return std::vector<uint32_t>(scratch.bits, scratch.bits + scratch.width * scratch.height);
  }

  TubeDrawing const &look;
  int half;
  PixelBuffer scratch;
  HBRUSH select = nullptr;
  HGDIOBJ oldFont = nullptr;
};


// Whether the DIB's first row in memory is its top row. The header does not
// tell reliably, so one pixel is set through the context and looked for.
bool TopRowFirst(HDC dc, DIBSECTION const &dib, bool &topDown) {
  HRGN kept = CreateRectRgn(0, 0, 0, 0);
  int had = GetClipRgn(dc, kept);
  if (had < 0) {
    DeleteObject(kept);
    return false;
  }
  SelectClipRgn(dc, nullptr);
  GdiFlush();
  uint32_t *first = static_cast<uint32_t *>(dib.dsBm.bmBits);
  uint32_t *last = first + static_cast<ptrdiff_t>(dib.dsBm.bmHeight - 1) * dib.dsBm.bmWidth;
  uint32_t wasFirst = *first, wasLast = *last;
  COLORREF probe = (wasFirst & 0xFFFFFF) == 0x123456 || (wasLast & 0xFFFFFF) == 0x123456 ? RGB(0x65, 0x43, 0x21)
                                                                                          : RGB(0x56, 0x34, 0x12);
  SetPixelV(dc, 0, 0, probe);
  GdiFlush();
  bool inFirst = *first != wasFirst, inLast = *last != wasLast;
  *first = wasFirst;
  *last = wasLast;
  SelectClipRgn(dc, had == 1 ? kept : nullptr);
  DeleteObject(kept);
  topDown = inFirst;
  return inFirst != inLast || dib.dsBm.bmHeight == 1;
}

bool MeetsRect(RECT const &a, int left, int top, int right, int bottom) {
  return left < a.right && right > a.left && top < a.bottom && bottom > a.top;
}

// The stamps of every look among the tubes meeting the clip rectangle, in
// the list's order (one per tube drawn); false where one cannot be made.
bool MakeStamps(JArray<Tube *> const &sorted, MapView const &view, TubeDrawing const &look, RECT const &clip,
                int half, std::vector<std::pair<Stamp const *, POINT>> &placed, std::map<StampKey, Stamp> &stamps) {
  StampMaker maker(look, half);
  for (int k = 0; k < sorted.count; ++k) {
    Tube const &t = *sorted[k];
    int x = view.X_to_x(t.center.x), y = view.Y_to_y(t.center.y);
    int r = look.r;
    bool meets = t.symbol ? MeetsRect(clip, x - look.cellW / 2, y - look.cellH / 2, x + look.cellW / 2 + 1,
                                      y + look.cellH / 2 + 1)
                          : MeetsRect(clip, x - r, y - r, x + r + 1, y + r + 1);
    if (!meets) continue;
    StampKey key = {t.symbol, t.sym_color, t.selected, t.periph};
    auto found = stamps.find(key);
    if (found == stamps.end()) {
      found = stamps.emplace(key, Stamp()).first;
      if (!maker.make(key, found->second)) return false;
    }
    placed.push_back({&found->second, POINT{x, y}});
  }
  return true;
}

// Room around a tube's centre that any of its stamps fits in.
int StampHalf(HDC dc, TubeDrawing const &look) {
  TEXTMETRICW tm = {};
  GetTextMetricsW(dc, &tm);
  return std::max({look.cellW, look.cellH, look.r + 2, static_cast<int>(tm.tmHeight),
                   static_cast<int>(tm.tmMaxCharWidth)}) + 4;
}

RECT Intersection(RECT const &a, RECT const &b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
  return r;
}

void CopyAll(Surface const &s, std::vector<std::pair<Stamp const *, POINT>> const &placed) {
  for (auto const &p : placed) CopyStamp(s, *p.first, p.second.x, p.second.y);
}

} // namespace

bool DrawTubeStamps(HDC dc, RECT const &clip, JArray<Tube *> const &sorted, MapView const &view,
                    TubeDrawing const &look) {
  if (!PlainMapping(dc)) return false;
  RECT box = {0, 0, 0, 0};
  int region = GetClipBox(dc, &box);
  if (region == ERROR) return false;
  DIBSECTION dib = {};
  bool direct = SelectedDib(dc, dib) && region == SIMPLEREGION;
  if (!direct && (GetObjectType(dc) != OBJ_DC && GetObjectType(dc) != OBJ_MEMDC)) return false;
  if (!direct && (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY || GetDeviceCaps(dc, BITSPIXEL) != 32)) return false;
  int half = StampHalf(dc, look);
  std::map<StampKey, Stamp> stamps;
  std::vector<std::pair<Stamp const *, POINT>> placed;
  if (!MakeStamps(sorted, view, look, clip, half, placed, stamps)) return false;
  if (region == NULLREGION || placed.empty()) return true;
  Surface s;
  if (direct) {
    int w = dib.dsBm.bmWidth, h = dib.dsBm.bmHeight;
    bool topDown = false;
    if (!TopRowFirst(dc, dib, topDown)) return false;
    bool bottomUp = !topDown;
    s.base = static_cast<uint32_t *>(dib.dsBm.bmBits) + (bottomUp ? static_cast<ptrdiff_t>(h - 1) * w : 0);
    s.stride = bottomUp ? -w : w;
    s.bounds = Intersection(box, RECT{0, 0, w, h});
    GdiFlush();
    CopyAll(s, placed);
    return true;
  }
  // A back buffer of the part the tubes may reach, read from the context and given back in one copy.
  RECT reach = clip;
  InflateRect(&reach, half, half);
  RECT area = Intersection(box, reach);
  int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return true;
  PixelBuffer *buffer = KeptBuffer(w, h);
  if (!buffer || !BitBlt(buffer->dc, 0, 0, w, h, dc, area.left, area.top, SRCCOPY)) return false;
  GdiFlush();
  s.base = buffer->bits;
  s.stride = buffer->width;
  s.left = area.left;
  s.top = area.top;
  s.bounds = area;
  CopyAll(s, placed);
  return BitBlt(dc, area.left, area.top, w, h, buffer->dc, 0, 0, SRCCOPY) != 0;
}
