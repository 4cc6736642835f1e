/*
 * Wraps GDI handles together with a flag that says who deletes them. Pens, brushes, fonts and
 * bitmaps create their GDI object and place it in an owning JDrawObj. Copy assignment only borrows
 * the handle, while move assignment hands ownership over.
 */
#include <tavik/jdevcontext.h>
#include <cwchar>

JDrawObj::JDrawObj(int stockIndex) : handle(GetStockObject(stockIndex)), owned(false) {}

JDrawObj &JDrawObj::operator=(JDrawObj const &src) {
  if (handle == src.handle) return *this; // the same object: its owner stays
  destroy();
  handle = src.handle;
  // A borrowed handle is valid only as long as its owner keeps the object, so the source must
  // outlive this copy.
  owned = false;
  return *this;
}

JDrawObj &JDrawObj::operator=(JDrawObj &&src) noexcept {
  if (this == &src) return *this;
  if (handle == src.handle) {
    // With the same handle on both sides ownership is merged; destroying the old object would kill
    // the one being taken over.
    owned = owned || src.owned;
  } else {
    destroy();
    handle = src.handle;
    owned = src.owned;
  }
  src.owned = false;
  return *this;
}

void JDrawObj::destroy() {
  if (owned && handle) DeleteObject(handle);
  handle = nullptr;
}

// ---- pens, brushes, fonts, bitmaps -------------------------------------------

JPen::JPen(COLORREF colour, int style, int width) : obj(CreatePen(style, width, colour), true) {}
JPen::JPen(LOGPEN *description) : obj(CreatePenIndirect(description), true) {}
int JPen::getObject(LOGPEN *out) const { return GetObjectW(obj.getHandle(), sizeof(LOGPEN), out); }

JBrush::JBrush(COLORREF colour) : obj(CreateSolidBrush(colour), true) {}
JBrush::JBrush(COLORREF colour, int hatch) : obj(CreateHatchBrush(hatch, colour), true) {}
JBrush::JBrush(LOGBRUSH *description) : obj(CreateBrushIndirect(description), true) {}
int JBrush::getObject(LOGBRUSH *out) const { return GetObjectW(obj.getHandle(), sizeof(LOGBRUSH), out); }

JFont::JFont(LOGFONTW &description) : obj(CreateFontIndirectW(&description), true) {}
int JFont::getObject(LOGFONTW *out) const { return GetObjectW(obj.getHandle(), sizeof(LOGFONTW), out); }

void JFont::create(JDevInfo const *dev, wchar_t const *face, int points, int escapement, int weight) {
  obj.destroy();
  LOGFONTW lf = {};
  // The structure is zeroed and its last place stays free, so a face name cut to LF_FACESIZE - 1
  // characters is still terminated.
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfHeight = -MulDiv(points, dev ? dev->getLOGPIXELSY() : 0, 72);
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfWeight = weight;
  obj.set(CreateFontIndirectW(&lf), true);
}

JBitmap::JBitmap(JDevContext *ctx, int w, int h) : obj(nullptr, true) {
  HDC ref = ctx ? ctx->getHDC() : nullptr;
  // Without a context the bitmap takes its colour format from the screen, whose context is
  // borrowed and must be released below.
  HDC screen = ref ? nullptr : GetDC(nullptr);
  obj.set(CreateCompatibleBitmap(ref ? ref : screen, w, h), true);
  if (screen) ReleaseDC(nullptr, screen);
}

int JBitmap::getObject(BITMAP *out) const { return GetObjectW(obj.getHandle(), sizeof(BITMAP), out); }

SIZE JBitmap::size() const {
  // These are the dimensions stored by setDimension, not the size in pixels; they stay zero until
  // it has been called.
  SIZE s = {0, 0};
  if (obj.getHandle()) GetBitmapDimensionEx(*this, &s);
  return s;
}

void JBitmap::setDimension(int w, int h) { SetBitmapDimensionEx(*this, w, h, nullptr); }
long JBitmap::getBits(void *buffer, long n) const { return GetBitmapBits(*this, n, buffer); }
long JBitmap::setBits(void const *buffer, long n) { return SetBitmapBits(*this, static_cast<DWORD>(n), buffer); }
