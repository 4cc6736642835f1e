#include <tavik/jdevcontext.h>

namespace {
// A screen context for the time of one call, as the reference of new bitmaps.
class ScreenReference {
public:
  ScreenReference() : dc(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr)) {}
  ~ScreenReference() {
    if (dc) DeleteDC(dc);
  }
  ScreenReference(ScreenReference const &) = delete;
  ScreenReference &operator=(ScreenReference const &) = delete;
  HDC dc;
};
} // namespace

JMemDC::JMemDC(JDevContext *ctx, int w, int h, bool mono) : JDevContext(CreateCompatibleDC(ctx ? ctx->getHDC() : nullptr)) {
  if (w <= 0 || h <= 0) return;
  // Without a reference context the bitmap is made like the screen.
  if (ctx && ctx->getHDC())
    setBitmapSize(ctx->getHDC(), w, h, mono);
  else
    setBitmapSize(w, h, mono);
}

JMemDC::JMemDC(int w, int h, bool mono) {
  ScreenReference screen;
  init(CreateCompatibleDC(screen.dc));
  setBitmapSize(screen.dc, w, h, mono);
}

JMemDC::JMemDC() : JMemDC(1, 1, false) {}

JMemDC::JMemDC(JDevContext *ctx, JBitmap *b) : JDevContext(CreateCompatibleDC(ctx ? ctx->getHDC() : nullptr)) {
  if (!b) return;
  SIZE dimension = b->size();
  if (dimension.cx <= 0 || dimension.cy <= 0) {
    // No stored dimension: the context is as large as the bitmap's pixels.
    BITMAP info = {};
    b->getObject(&info);
    dimension.cx = info.bmWidth;
    dimension.cy = info.bmHeight;
  }
  rect = DCRect(0, 0, dimension.cx, dimension.cy);
  setBitmap(b);
  if (ctx && ctx->getHDC()) SetMapMode(hdc, GetMapMode(ctx->getHDC()));
}

JMemDC::~JMemDC() {
  restoreSelection();
  if (hdc) DeleteDC(hdc);
  hdc = nullptr;
}

HGDIOBJ JMemDC::setBitmapSize(HDC ref, int w, int h, bool mono) {
  rect = DCRect(0, 0, w, h);
  HBITMAP bitmap = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(ref, w, h);
  return select(WHICH_BITMAP, bitmap, true);
}

HGDIOBJ JMemDC::setBitmapSize(int w, int h, bool mono) {
  ScreenReference screen;
  return setBitmapSize(screen.dc, w, h, mono);
}

HGDIOBJ JMemDC::setBitmap(JBitmap *b) { return select(WHICH_BITMAP, b ? &b->drawObj() : nullptr); }
HGDIOBJ JMemDC::setBitmap(HBITMAP b) { return select(WHICH_BITMAP, b, false); }
