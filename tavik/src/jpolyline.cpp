// Long coloured polylines, drawn fast with the system's own pixels. A
// polyline of a cosmetic solid pen puts each segment's pixels from its first
// point up to (not including) its last, the later segments over the earlier;
// the pixels of a segment depend only on its extent (dx, dy). So the pixels
// of every short extent are learnt once, by letting the system draw the
// segment, and a long polyline is put together from them in an off-screen
// copy (long segments there by the system itself), which one masked copy
// then puts into the context: the same pixels, at a fraction of the cost of
// drawing segment after segment.
#include "jpolyline.h"
#include <tavik/jparallel.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <mutex>
#include <vector>

namespace {

int fast_from = 4096;

int const REACH = 15;                  // extents up to this in x and y come from their patterns
int const SIDE = 2 * REACH + 1;        // extents a side
int const LEARN_SIZE = SIDE + 2;       // the picture each pattern is learnt in
long long const MOST_PIXELS = 1 << 24; // a larger copy is not made: the system draws
uint32_t const UNTOUCHED = 0xFF000000; // the system writes colours with a clear top byte
int const PADDED = 8;                  // patterns up to this long are written whole, repeats and all
int const THREADED_POINTS = 1 << 16;   // polylines of one colour this long are shared among threads
int const MAX_THREADS = 4;

struct Offset {
  int8_t x, y;
};

// A 32-bit picture of w x h, rows from the top.
BITMAPINFO TrueColour(int w, int h) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The pixels of each short extent, learnt on first use.
class SegmentPatterns {
public:
  // Whether the pixels of the extent are known, learning them when not.
  bool know(int dx, int dy) {
    size_t k = index(dx, dy);
    if (!learnt[k].load(std::memory_order_acquire)) learn(k, dx, dy);
    return learnt[k].load(std::memory_order_acquire);
  }
  // Whether they are known already (nothing is learnt).
  bool known(int dx, int dy) const { return learnt[index(dx, dy)].load(std::memory_order_acquire); }
  // The pixels of a known extent.
  std::vector<Offset> const &of(int dx, int dy) const { return pixels[index(dx, dy)]; }

private:
  std::mutex lock;
  std::atomic<bool> learnt[SIDE * SIDE] = {};
  std::vector<Offset> pixels[SIDE * SIDE];

  static size_t index(int dx, int dy) { return static_cast<size_t>((dy + REACH) * SIDE + dx + REACH); }

  void learn(size_t k, int dx, int dy) {
    std::lock_guard<std::mutex> hold(lock);
    if (learnt[k].load(std::memory_order_relaxed)) return;
    BITMAPINFO info = TrueColour(LEARN_SIZE, LEARN_SIZE);
    void *bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !picture || !bits) {
      if (picture) DeleteObject(picture);
      if (dc) DeleteDC(dc);
      return; // not learnt: asked again next time
    }
    HGDIOBJ oldBitmap = SelectObject(dc, picture);
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    std::memset(bits, 0, static_cast<size_t>(LEARN_SIZE) * LEARN_SIZE * 4);
    int const o = REACH + 1;
    POINT segment[2] = {{o, o}, {o + dx, o + dy}};
    Polyline(dc, segment, 2);
    GdiFlush();
    uint32_t const *p = static_cast<uint32_t const *>(bits);
    std::vector<Offset> found;
    for (int y = 0; y < LEARN_SIZE; ++y)
      for (int x = 0; x < LEARN_SIZE; ++x)
        if (p[y * LEARN_SIZE + x] & 0xFFFFFF)
          found.push_back(Offset{static_cast<int8_t>(x - o), static_cast<int8_t>(y - o)});
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(picture);
    DeleteDC(dc);
    if (found.size() > static_cast<size_t>(SIDE)) return; // not a thin line: left to the system
    pixels[k] = found;
    learnt[k].store(true, std::memory_order_release);
  }
};

SegmentPatterns &Patterns() {
  static SegmentPatterns patterns;
  return patterns;
}

// A plain raster context of true colour with logical units of one pixel,
// drawing over what it holds.
bool Suitable(HDC hdc) {
  if (GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASDISPLAY || GetMapMode(hdc) != MM_TEXT ||
      GetGraphicsMode(hdc) != GM_COMPATIBLE || GetROP2(hdc) != R2_COPYPEN)
    return false;
  int depth = 0;
  switch (GetObjectType(hdc)) {
  case OBJ_MEMDC: {
    BITMAP b = {};
    HGDIOBJ bitmap = GetCurrentObject(hdc, OBJ_BITMAP);
    if (bitmap && GetObjectW(bitmap, sizeof b, &b)) depth = b.bmBitsPixel * b.bmPlanes;
    break;
  }
  case OBJ_DC: depth = GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES); break;
  default: return false;
  }
  return depth >= 24;
}

uint32_t PixelOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

bool Short(JPOINT a, JPOINT b) {
  long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  return dx >= -REACH && dx <= REACH && dy >= -REACH && dy <= REACH;
}

// The bits of each byte in the opposite order.
uint8_t const *Reversed() {
  static uint8_t const *const table = [] {
    static uint8_t t[256];
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 8; ++k)
        if (b & (1 << k)) t[b] |= static_cast<uint8_t>(0x80 >> k);
    return t;
  }();
  return table;
}

// The mask bits of the row's pixels eight at a time (a set bit: drawn);
// returns how many pixels it did.
__attribute__((target("sse2"), force_align_arg_pointer)) int MaskEights(uint32_t const *row, int w, uint8_t *out) {
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    // The top byte of each pixel: its sign bit says untouched.
    __m128i a = _mm_loadu_si128(reinterpret_cast<__m128i const *>(row + x));
    __m128i b = _mm_loadu_si128(reinterpret_cast<__m128i const *>(row + x + 4));
    int untouched = _mm_movemask_ps(_mm_castsi128_ps(a)) | (_mm_movemask_ps(_mm_castsi128_ps(b)) << 4);
    int drawn = ~untouched & 0xFF; // bit k for pixel x + k
    out[x >> 3] = Reversed()[drawn]; // the mask wants pixel x in the high bit
  }
  return x;
}

// The off-screen copy: a true-colour picture of the area drawn, every pixel
// untouched at first, selected into a context whose logical units are those
// of the target.
class Copy {
public:
  Copy(HDC target, RECT const &area)
      : x0(area.left), y0(area.top), w(area.right - area.left), h(area.bottom - area.top) {
    BITMAPINFO info = TrueColour(w, h);
    dc = CreateCompatibleDC(target);
    void *b = nullptr;
    picture = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &b, nullptr, 0) : nullptr;
    bits = static_cast<uint32_t *>(b);
    if (!bits) return;
    old = SelectObject(dc, picture);
    std::fill(bits, bits + static_cast<size_t>(w) * h, UNTOUCHED);
    SetViewportOrgEx(dc, -x0, -y0, nullptr);
  }
  ~Copy() {
    if (old) SelectObject(dc, old);
    if (pen) DeleteObject(pen);
    if (picture) DeleteObject(picture);
    if (dc) DeleteDC(dc);
  }
  Copy(Copy const &) = delete;
  Copy &operator=(Copy const &) = delete;
  bool ok() const { return bits != nullptr; }

  int width() const { return w; }

  uint32_t *pixels() { return bits; }

  // A short segment from its pixels, those that fall in the copy.
  void stamp(JPOINT a, std::vector<Offset> const &pattern, uint32_t colour) {
    int x = a.x - x0, y = a.y - y0;
    for (Offset o : pattern) {
      long long px = static_cast<long long>(x) + o.x, py = static_cast<long long>(y) + o.y;
      if (px >= 0 && py >= 0 && px < w && py < h) bits[py * w + px] = colour;
    }
  }

  // Segments drawn by the system, in the pen's colour.
  void draw(JPOINT const *p, int n, COLORREF colour) {
    HPEN fresh = CreatePen(PS_SOLID, 0, colour);
    SelectObject(dc, fresh);
    if (pen) DeleteObject(pen);
    pen = fresh;
    Polyline(dc, reinterpret_cast<POINT const *>(p), n);
    GdiFlush();
  }

  // The pixels drawn, copied into the target through a mask of them.
  bool putInto(HDC target) {
    GdiFlush();
    int stride = (w + 15) / 16 * 2; // a monochrome bitmap's rows are whole 16-bit words
    std::vector<uint8_t> mask(static_cast<size_t>(stride) * h, 0);
    for (int y = 0; y < h; ++y) {
      uint32_t const *row = bits + static_cast<size_t>(y) * w;
      uint8_t *out = mask.data() + static_cast<size_t>(y) * stride;
      int x = ProcessorHasSse2() ? MaskEights(row, w, out) : 0;
      for (; x < w; ++x)
        if (!(row[x] & UNTOUCHED)) out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    HBITMAP m = CreateBitmap(w, h, 1, 1, mask.data());
    if (!m) return false;
    SetViewportOrgEx(dc, 0, 0, nullptr);
    bool done = MaskBlt(target, x0, y0, w, h, dc, 0, 0, m, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)) != 0;
    DeleteObject(m);
    return done;
  }

private:
  int x0, y0, w, h;
  HDC dc = nullptr;
  HBITMAP picture = nullptr;
  HGDIOBJ old = nullptr;
  HPEN pen = nullptr;
  uint32_t *bits = nullptr;
};

// Short segments of one colour from k on, for points whose differences fit an
// int, while their extents are known and they lie well inside the picture
// (`bits`, of the copy's size: the copy's own pixels, or a plane of marks):
// the loop most figures take, kept lean (its arrays touch nothing else).
// Returns where it stopped.
template <class Pixel>
int StampRunPlain(JPOINT const *__restrict p, int k, int n, Pixel pixel, Pixel *__restrict bits,
                  int const *__restrict places, int const *__restrict counts, int x0, int y0, int w, int h) {
  unsigned const insideW = static_cast<unsigned>(w - 2 * REACH), insideH = static_cast<unsigned>(h - 2 * REACH);
  for (; k + 1 < n; ++k) {
    int dx = p[k + 1].x - p[k].x, dy = p[k + 1].y - p[k].y;
    if (static_cast<unsigned>(dx + REACH) > 2u * REACH || static_cast<unsigned>(dy + REACH) > 2u * REACH) break;
    int e = (dy + REACH) * SIDE + dx + REACH, m = counts[e];
    int x = p[k].x - x0, y = p[k].y - y0;
    if (m < 0 || static_cast<unsigned>(x - REACH) >= insideW || static_cast<unsigned>(y - REACH) >= insideH) break;
    Pixel *start = bits + y * w + x;
    int const *place = places + e * SIDE;
    if (m <= PADDED && m > 0) {
      // Always eight writes (the short patterns repeat their first pixel):
      // no branch on the length to guess wrong.
      start[place[0]] = pixel, start[place[1]] = pixel, start[place[2]] = pixel, start[place[3]] = pixel;
      start[place[4]] = pixel, start[place[5]] = pixel, start[place[6]] = pixel, start[place[7]] = pixel;
    } else {
      for (int i = 0; i < m; ++i) start[place[i]] = pixel;
    }
  }
  return k;
}

// Short segments into the copy from their pixels: each extent's pixels as
// places in the copy (relative to the segment's first point), made when first met.
class Stamper {
public:
  Stamper(Copy &copy, RECT const &area, SegmentPatterns &patterns)
      : copy(copy), patterns(patterns), places(static_cast<size_t>(SIDE * SIDE * SIDE), 0),
        counts(static_cast<size_t>(SIDE * SIDE), -1), x0(area.left), y0(area.top), w(area.right - area.left),
        h(area.bottom - area.top) {}

  // Stamps segments from k on while they are short, in the colour of each;
  // returns where a long one begins (n - 1 at the end), -1 when an extent cannot be had.
  int stampRun(JPOINT const *p, COLORREF const *c, int k, int n) {
    COLORREF colour = c[k];
    uint32_t pixel = PixelOf(colour);
    for (; k + 1 < n && Short(p[k], p[k + 1]); ++k) {
      if (c[k] != colour) pixel = PixelOf(colour = c[k]);
      if (!stamp(p[k], p[k + 1].x - p[k].x, p[k + 1].y - p[k].y, pixel)) return -1;
    }
    return k;
  }

  // The same in one colour, for points whose differences fit an int: the loop
  // most figures take, kept lean.
  int stampRun(JPOINT const *p, int k, int n, uint32_t pixel) {
    for (;;) {
      k = StampRunPlain(p, k, n, pixel, copy.pixels(), places.data(), counts.data(), x0, y0, w, h);
      if (k + 1 >= n || !Short(p[k], p[k + 1])) return k;
      // An extent met for the first time, or a segment near the copy's edge.
      if (!stamp(p[k], p[k + 1].x - p[k].x, p[k + 1].y - p[k].y, pixel)) return -1;
      ++k;
    }
  }

  // Every segment in one colour, for points whose differences fit an int,
  // shared among threads: in one colour the pixels do not depend on the
  // order, so each thread marks its segments' pixels in a plane of its own,
  // and the planes join in the copy; the segments the lean loop leaves (long
  // ones, ones near the edge, extents met for the first time) follow here.
  bool stampAll(JPOINT const *p, int n, COLORREF colour, int threads) {
    uint32_t const pixel = PixelOf(colour);
    for (int e = 0; e < SIDE * SIDE; ++e)
      if (counts[static_cast<size_t>(e)] < 0 && patterns.known(e % SIDE - REACH, e / SIDE - REACH)) place(e);
    size_t const area = static_cast<size_t>(w) * h;
    // The planes stay for the next figure: their memory is then at hand.
    static thread_local std::vector<std::vector<uint8_t>> kept;
    std::vector<std::vector<uint8_t>> &planes = kept; // this thread's, also in the helpers
    planes.resize(static_cast<size_t>(threads));
    for (auto &plane : planes) {
      if (plane.size() < area || plane.size() > 4 * area) plane.assign(area, 0);
      std::fill(plane.begin(), plane.begin() + static_cast<long>(area), 0);
    }
    std::vector<std::vector<int>> left(static_cast<size_t>(threads));
    int const per = (n - 1 + threads - 1) / threads;
    auto work = [&](int part) {
      int k = part * per, end = std::min(n - 1, k + per);
      while (k < end) {
        k = StampRunPlain<uint8_t>(p, k, end + 1, 1, planes[static_cast<size_t>(part)].data(), places.data(),
                                   counts.data(), x0, y0, w, h);
        if (k < end) left[static_cast<size_t>(part)].push_back(k++);
      }
    };
    RunInParts(threads, work);
    uint32_t *bits = copy.pixels();
    for (size_t t = 1; t < planes.size(); ++t) {
      uint8_t *__restrict to = planes[0].data();
      uint8_t const *__restrict from = planes[t].data();
      for (size_t i = 0; i < area; ++i) to[i] |= from[i];
    }
    uint8_t const *marks = planes[0].data();
    for (size_t i = 0; i < area; ++i)
      if (marks[i]) bits[i] = pixel;
    for (auto const &part : left)
      for (int k : part) {
        if (!Short(p[k], p[k + 1]))
          copy.draw(p + k, 2, colour);
        else if (!stamp(p[k], p[k + 1].x - p[k].x, p[k + 1].y - p[k].y, pixel))
          return false;
      }
    return true;
  }

private:
  Copy &copy;
  SegmentPatterns &patterns;
  std::vector<int> places, counts;
  int x0, y0, w, h;

  // The places of a known extent in the copy.
  void place(int extent) {
    size_t e = static_cast<size_t>(extent);
    std::vector<Offset> const &o = patterns.of(extent % SIDE - REACH, extent / SIDE - REACH);
    for (size_t i = 0; i < static_cast<size_t>(SIDE); ++i) {
      Offset at = o.empty() ? Offset{0, 0} : o[i < o.size() ? i : 0]; // repeats of the first pixel
      places[e * SIDE + i] = at.y * w + at.x;
    }
    counts[e] = static_cast<int>(o.size());
  }

  bool stamp(JPOINT a, int dx, int dy, uint32_t pixel) {
    size_t e = static_cast<size_t>((dy + REACH) * SIDE + dx + REACH);
    if (counts[e] < 0) {
      if (!patterns.know(dx, dy)) return false;
      place(static_cast<int>(e));
    }
    int x = a.x - x0, y = a.y - y0;
    if (x >= REACH && y >= REACH && x < w - REACH && y < h - REACH) {
      uint32_t *start = copy.pixels() + static_cast<size_t>(y) * w + x;
      for (int i = 0; i < counts[e]; ++i) start[places[e * SIDE + i]] = pixel;
    } else {
      copy.stamp(a, patterns.of(dx, dy), pixel);
    }
    return true;
  }
};

// The box around the points, the colours' bits together (flags) and what
// differs from the first colour (other), of the colours of the segments.
struct Bounds {
  int left, top, right, bottom;
  COLORREF flags, other;
};

Bounds BoundsPlain(JPOINT const *__restrict p, COLORREF const *__restrict c, int n) {
  Bounds b = {p[0].x, p[0].y, p[0].x, p[0].y, 0, 0};
  for (int i = 1; i < n; ++i) {
    b.left = std::min(b.left, p[i].x), b.right = std::max(b.right, p[i].x);
    b.top = std::min(b.top, p[i].y), b.bottom = std::max(b.bottom, p[i].y);
  }
  for (int i = 0; i + 1 < n; ++i) b.flags |= c[i], b.other |= c[i] ^ c[0];
  return b;
}

// The same, two points and four colours at a time.
__attribute__((target("sse2"), force_align_arg_pointer)) Bounds BoundsVector(JPOINT const *p, COLORREF const *c,
                                                                           int n) {
  __m128i least = _mm_loadl_epi64(reinterpret_cast<__m128i const *>(p)), most = least;
  least = _mm_unpacklo_epi64(least, least), most = least;
  int i = 0;
  for (; i + 2 <= n; i += 2) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p + i)); // x0 y0 x1 y1
    __m128i lower = _mm_cmplt_epi32(v, least), higher = _mm_cmpgt_epi32(v, most);
    least = _mm_or_si128(_mm_and_si128(lower, v), _mm_andnot_si128(lower, least));
    most = _mm_or_si128(_mm_and_si128(higher, v), _mm_andnot_si128(higher, most));
  }
  int lo[4], hi[4];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(lo), least);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(hi), most);
  Bounds b = {std::min(lo[0], lo[2]), std::min(lo[1], lo[3]), std::max(hi[0], hi[2]), std::max(hi[1], hi[3]), 0, 0};
  for (; i < n; ++i) {
    b.left = std::min(b.left, p[i].x), b.right = std::max(b.right, p[i].x);
    b.top = std::min(b.top, p[i].y), b.bottom = std::max(b.bottom, p[i].y);
  }
  __m128i first = _mm_set1_epi32(static_cast<int>(c[0])), flags = _mm_setzero_si128(), other = flags;
  int k = 0;
  for (; k + 4 <= n - 1; k += 4) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(c + k));
    flags = _mm_or_si128(flags, v);
    other = _mm_or_si128(other, _mm_xor_si128(v, first));
  }
  uint32_t f[4], o[4];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(f), flags);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(o), other);
  b.flags = f[0] | f[1] | f[2] | f[3];
  b.other = o[0] | o[1] | o[2] | o[3];
  for (; k < n - 1; ++k) b.flags |= c[k], b.other |= c[k] ^ c[0];
  return b;
}

} // namespace

void SetFastPolylinePoints(int atLeast) { fast_from = atLeast; }

bool DrawColouredPolylineFast(HDC hdc, JPOINT const *p, int n, COLORREF const *c) {
  if (n < 2 || n < fast_from || !p || !c || !Suitable(hdc)) return false;
  Bounds b = ProcessorHasSse2() ? BoundsVector(p, c, n) : BoundsPlain(p, c, n);
  if (b.flags >> 24) return false; // palette colours: the system's choice
  bool oneColour = b.other == 0;
  int left = b.left, top = b.top, right = b.right, bottom = b.bottom;
  RECT clip;
  int region = GetClipBox(hdc, &clip);
  if (region == ERROR) return false;
  if (region == NULLREGION) return true;
  RECT shown = {std::max<LONG>(left, clip.left), std::max<LONG>(top, clip.top),
                static_cast<LONG>(std::min<long long>(right + 1LL, clip.right)),
                static_cast<LONG>(std::min<long long>(bottom + 1LL, clip.bottom))};
  if (shown.right <= shown.left || shown.bottom <= shown.top) return true; // nothing of it shows
  // A margin of the longest short segment around what shows: segments that
  // start there need no test of the copy's edges (the copy puts only what
  // the context's clipping lets through).
  RECT area = {shown.left - REACH, shown.top - REACH, shown.right + REACH, shown.bottom + REACH};
  if (static_cast<long long>(area.right - area.left) * (area.bottom - area.top) > MOST_PIXELS) return false;
  Copy copy(hdc, area);
  if (!copy.ok()) return false;
  Stamper stamper(copy, area, Patterns());
  // Points this near 0 have differences that fit an int.
  int const reach = 1 << 29;
  bool plainInts = left > -reach && right < reach && top > -reach && bottom < reach;
  int threads = WorkParts(MAX_THREADS);
  if (oneColour && plainInts && threads > 1 && n >= THREADED_POINTS)
    return stamper.stampAll(p, n, c[0], threads) && copy.putInto(hdc);
  int k = 0;
  while (k + 1 < n) {
    // A run of short segments, stamped.
    int done = oneColour && plainInts ? stamper.stampRun(p, k, n, PixelOf(c[0])) : stamper.stampRun(p, c, k, n);
    if (done < 0) return false; // an extent the system would not draw for us: it draws the plain way
    k = done;
    if (k + 1 >= n) break;
    // Then long segments of one colour, drawn by the system.
    int j = k + 1;
    while (j + 1 < n && !Short(p[j], p[j + 1]) && c[j] == c[k]) ++j;
    copy.draw(p + k, j - k + 1, c[k]);
    k = j;
  }
  return copy.putInto(hdc);
}
