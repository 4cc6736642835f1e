// JDevInfo: the handle, the objects the toolkit selected, clipping, device
// queries and text measuring; JDisplayInfo.
#include <tavik/jdevcontext.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jmemory.h>
#include <cwchar>

// The casts step through a JPOINT array in units of POINT, so a field or virtual function added to
// JPOINT would shift each point after the first.
static_assert(sizeof(JPOINT) == sizeof(POINT), "points are passed to GDI as they are");

LOGFONTW JDevInfo::lfDefault;
// One table for all contexts, filled by layoutText() and read by textOut(). Its entries point into
// the text they were made from, so they hold until the next layout and only while that text
// exists. num_text_line counts the lines in use, max_text_line the room allocated.
JTextExtentLine *JDevInfo::text_line;
int JDevInfo::num_text_line;
int JDevInfo::max_text_line;
DCRect JDevInfo::text_rect;

namespace {
// Keeps the compiler from assuming that a member was called on a real object.
template <class T> T const *Opaque(T const *p) {
  // The empty asm tells the compiler that p may have changed here, so it forgets what it knew
  // about the value. Without this it could drop the null test in getHDC(), since it may take a
  // this pointer to be non-null.
  asm("" : "+r"(p));
  return p;
}

bool DefaultFontRead() { return JDevInfo::lfDefault.lfFaceName[0] != 0 || JDevInfo::lfDefault.lfHeight != 0; }

void CopyFace(LOGFONTW &lf, wchar_t const *face) {
  // At most 31 characters are copied, which leaves the last of the 32 for the zero; wcsncpy writes
  // none when the name is too long. A null face leaves the name as it was.
  if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
}
} // namespace

JDevInfo::JDevInfo(HDC h) { init(h); }

JDevInfo::JDevInfo(wchar_t const *device, wchar_t const *driver, wchar_t const *port, DEVMODEW const *devmode) {
  init(CreateICW(driver, device, port, devmode));
}

// Only the selection is undone, and the handle is not deleted here. JDisplayInfo, which owns its
// context, does that in its own destructor.
JDevInfo::~JDevInfo() { restoreSelection(); }

void JDevInfo::init(HDC h) {
  hdc = h;
  hasClip = false;
  for (HGDIOBJ &o : origObj) o = nullptr;
  xAlignment = ALIGN_LEFT;
  yAlignment = ALIGN_TOP;
  justify = JUSTIFY_CENTER;
  errorCode = 0;
  isSelected = false;
  isPreview = false;
  glyphChar = 0;
  glyphDx = glyphDy = 0;
}

void JDevInfo::init() {
  // The record without the padded-border field, which XP does not know.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = 500;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 500, &metrics, 0)) lfDefault = metrics.lfMenuFont;
}

int JDevInfo::Width() const { return getCap(HORZRES); }
int JDevInfo::Height() const { return getCap(VERTRES); }
int JDevInfo::width() const { return getCap(HORZRES); }
int JDevInfo::height() const { return getCap(VERTRES); }

HDC JDevInfo::getHDC() const {
  JDevInfo const *self = Opaque(this);
  return self ? self->hdc : nullptr;
}

// ---- selecting objects ------------------------------------------------------

HGDIOBJ JDevInfo::select(WHICHOBJ kind, void *h, bool owned) {
  // The new object is selected before the old one is destroyed, because GDI does not properly
  // delete an object that is still selected.
  HGDIOBJ previous = h ? SelectObject(hdc, static_cast<HGDIOBJ>(h)) : nullptr;
  JDrawObj &entry = drawObj[kind];
  if (!previous) {
    // Nothing was selected (no context, a failed creation): the old object is
    // still in place and must live on; a new owned one would be lost.
    if (owned && h && h != entry.getHandle()) DeleteObject(static_cast<HGDIOBJ>(h));
    return nullptr;
  }
  if (entry.getHandle() == h) {
    // The same object again: it is still selected, so it must not be deleted.
    entry.set(h, entry.isOwned() || owned);
  } else {
    // Say pen A was set first and pen B now: A is out of the context by this point, so the entry
    // can let go of it and take over B. origObj still holds the pen from before A.
    entry.destroy();
    entry.set(h, owned);
  }
  // Recorded once per kind, at the first selection, so that restoreSelection() goes back to the
  // context's own object and not to one of the toolkit's, which may be deleted by then.
  if (!origObj[kind]) origObj[kind] = previous;
  isSelected = true;
  return previous;
}

HGDIOBJ JDevInfo::select(WHICHOBJ kind, JDrawObj *o) { return select(kind, o ? o->getHandle() : nullptr, false); }
HGDIOBJ JDevInfo::select(WHICHOBJ kind, int stockIndex) { return select(kind, GetStockObject(stockIndex), false); }

void JDevInfo::restoreSelection() {
  if (!hdc) return;
  if (hasClip) {
    SelectClipRgn(hdc, nullptr);
    hasClip = false;
  }
  if (!isSelected) return;
  for (int k = 0; k < NUM_WHICHOBJ; ++k) {
    if (!origObj[k]) continue;
    // The original goes back first, which takes the toolkit's object out of the context before
    // destroy(). Clearing the entry lets the next select() record the original anew.
    SelectObject(hdc, origObj[k]);
    origObj[k] = nullptr;
    drawObj[k].destroy();
  }
  isSelected = false;
}

HGDIOBJ JDevInfo::setPen(COLORREF colour, int style, int width) {
  return select(WHICH_PEN, CreatePen(style, width, colour), true);
}
HGDIOBJ JDevInfo::setPen(JPen *pen) { return select(WHICH_PEN, pen ? &pen->drawObj() : nullptr); }
HGDIOBJ JDevInfo::setPen(void *pen) { return select(WHICH_PEN, pen, false); }
HGDIOBJ JDevInfo::setBrush(COLORREF colour) { return select(WHICH_BRUSH, CreateSolidBrush(colour), true); }
HGDIOBJ JDevInfo::setBrush(JBrush *brush) { return select(WHICH_BRUSH, brush ? &brush->drawObj() : nullptr); }
HGDIOBJ JDevInfo::setBrush(void *brush) { return select(WHICH_BRUSH, brush, false); }
HGDIOBJ JDevInfo::setBrushHatch(COLORREF colour, int hatch) {
  return select(WHICH_BRUSH, CreateHatchBrush(hatch, colour), true);
}
HGDIOBJ JDevInfo::clearBrush() { return select(WHICH_BRUSH, NULL_BRUSH); }

// ---- fonts ----------------------------------------------------------------------

int JDevInfo::pointsToHeight(int points) const { return PointsToHeight(points, getLOGPIXELSY(), isPreview); }

HGDIOBJ JDevInfo::setFont(LOGFONTW const &description) {
  // The offsets kept by drawCentered() belong to the font selected until now; zero makes it
  // measure the next character again.
  glyphChar = 0;
  return select(WHICH_FONT, CreateFontIndirectW(&description), true);
}

HGDIOBJ JDevInfo::setFont(HFONT font) { return select(WHICH_FONT, font, false); }

HGDIOBJ JDevInfo::setFont(wchar_t const *face, int points, int escapement, int weight) {
  return setFontSize(face, pointsToHeight(points), escapement, weight);
}

HGDIOBJ JDevInfo::setFont(int points, int escapement) {
  // The menu font is read at the first use. If that fails, the record stays zeroed and the next
  // call tries again.
  if (!DefaultFontRead()) init();
  LOGFONTW lf = lfDefault;
  lf.lfHeight = pointsToHeight(points);
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  return setFont(lf);
}

HGDIOBJ JDevInfo::setFontSize(wchar_t const *face, int height, int escapement, int weight) {
  LOGFONTW lf = {};
  CopyFace(lf, face);
  lf.lfHeight = height;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfWeight = weight;
  return setFont(lf);
}

// ---- clipping -------------------------------------------------------------------

int JDevInfo::selectClipRgn(HRGN region) {
  int result = SelectClipRgn(hdc, region);
  hasClip = region != nullptr;
  return result;
}

int JDevInfo::combineClipRgn(HRGN region, int mode) {
  int result = ExtSelectClipRgn(hdc, region, mode);
  hasClip = region != nullptr;
  return result;
}

int JDevInfo::setClipRect(JRECT const &r) {
  HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  // SelectClipRgn works with a copy of the region, so the one made here still belongs to this
  // method and has to be deleted.
  int result = selectClipRgn(region);
  hasClip = true;
  DeleteObject(region);
  return result;
}

int JDevInfo::setClipRect(DCRect const &r) { return setClipRect(r.corners()); }

int JDevInfo::subtractClipRect(JRECT const &r) {
  HRGN region = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  int result = combineClipRgn(region, RGN_DIFF);
  hasClip = true;
  DeleteObject(region);
  return result;
}

int JDevInfo::clearClipRect() { return selectClipRgn(nullptr); }

// ---- device queries, state and mapping ----------------------------------------

int JDevInfo::getCap(int index) const { return GetDeviceCaps(hdc, index); }
int JDevInfo::getROP2() const { return GetROP2(hdc); }
int JDevInfo::setROP2(int mode) { return SetROP2(hdc, mode); }
int JDevInfo::getStretchBltMode() const { return GetStretchBltMode(hdc); }
int JDevInfo::setStretchBltMode(int mode) { return SetStretchBltMode(hdc, mode); }
unsigned short JDevInfo::getTextAlign() const { return static_cast<unsigned short>(GetTextAlign(hdc)); }
unsigned short JDevInfo::setTextAlign(unsigned short flags) {
  return static_cast<unsigned short>(SetTextAlign(hdc, flags));
}
int JDevInfo::getTextCharExtra() const { return GetTextCharacterExtra(hdc); }
int JDevInfo::setTextCharExtra(int extra) { return SetTextCharacterExtra(hdc, extra); }
COLORREF JDevInfo::getTextColor() const { return GetTextColor(hdc); }
COLORREF JDevInfo::setTextColor(COLORREF colour) { return SetTextColor(hdc, colour); }
bool JDevInfo::LPtoDP(JPOINT *points, int n) const {
  // The leading :: is needed: without it the name finds this member instead of the GDI function.
  // The points are converted in place.
  return ::LPtoDP(hdc, reinterpret_cast<POINT *>(points), n) != 0;
}
bool JDevInfo::DPtoLP(JPOINT *points, int n) const {
  return ::DPtoLP(hdc, reinterpret_cast<POINT *>(points), n) != 0;
}

void JDevInfo::DP2LP(DCRect &r) const {
  // The corners are converted and not the size, since a mapping may move points and a width is no
  // point. With the viewport origin at x = 100 in MM_TEXT, x = 110 and width = 20 give the corners
  // 110 and 130, which become 10 and 30; converting 20 as a point would give -80.
  JPOINT corners[2] = {JPOINT(r.x, r.y), JPOINT(r.x + r.width, r.y + r.height)};
  DPtoLP(corners, 2);
  r.fromCorners(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void JDevInfo::LP2DP(DCRect &r) const {
  JPOINT corners[2] = {JPOINT(r.x, r.y), JPOINT(r.x + r.width, r.y + r.height)};
  LPtoDP(corners, 2);
  r.fromCorners(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

int JDevInfo::escape(int code, int inSize, char *in, char *out) {
  errorCode = Escape(hdc, code, inSize, in, out);
  return errorCode;
}

// ---- text measuring -------------------------------------------------------------

int JDevInfo::lineHeight() const {
  SIZE s = {0, 0};
  GetTextExtentPointW(hdc, L"A", 1, &s);
  return s.cy;
}

void JDevInfo::stringExtent(wchar_t const *text, int n, int *w, int *h) const {
  SIZE s = {0, 0};
  // The text counts as one line here, line breaks included, and an empty one gives 0 by 0.
  // getTextExtent() splits at each '\n' and gives an empty text the height of one line.
  if (text && n > 0) GetTextExtentPointW(hdc, text, n, &s);
  if (w) *w = s.cx;
  if (h) *h = s.cy;
}

void JDevInfo::stringExtent(wchar_t const *text, int *w, int *h) const {
  stringExtent(text, text ? static_cast<int>(wcslen(text)) : 0, w, h);
}

void JDevInfo::stringExtent(JString const &text, int *w, int *h) const {
  stringExtent(static_cast<wchar_t *>(text), text.length(), w, h);
}

int JDevInfo::getCharWidth(wchar_t c) const {
  INT width = 0;
  GetCharWidthW(hdc, c, c, &width);
  return width;
}

namespace {
// Width of a line in this context's current font.
TextMeasure GdiMeasure(HDC hdc) {
  // The handle is copied into the function, which measures with the font selected when it is
  // called, so it must not be used after the context is deleted.
  return [hdc](wchar_t const *text, int n) {
    SIZE s = {0, 0};
    if (n > 0) GetTextExtentPointW(hdc, text, n, &s);
    return static_cast<int>(s.cx);
  };
}

// Appends to the shared table, one more line of room at a time.
void AppendTextLine(int w, int h, wchar_t const *text, int n) {
  // If the table cannot grow, the line is dropped and text_rect is left as it was, so the two
  // still agree.
  if (JDevInfo::num_text_line == JDevInfo::max_text_line) {
    void *grown = Realloc(JDevInfo::text_line, (JDevInfo::max_text_line + 1) * sizeof(JTextExtentLine));
    if (!grown) return;
    JDevInfo::text_line = static_cast<JTextExtentLine *>(grown);
    ++JDevInfo::max_text_line;
  }
  JDevInfo::text_line[JDevInfo::num_text_line++] = JTextExtentLine{w, h, text, n};
  if (w > JDevInfo::text_rect.width) JDevInfo::text_rect.width = w;
  JDevInfo::text_rect.height += h;
}

// End of the line that starts at `from`: the next '\n' or n.
int LineEnd(wchar_t const *text, int from, int n) {
  int end = from;
  while (end < n && text[end] != L'\n') ++end;
  return end;
}
} // namespace

void JDevInfo::measureText(wchar_t const *text, int n, int lineHeight, TextMeasure const &measure, int *w,
                           int *h) {
  // The height starts at one line, so an empty text still has one. For "ab\ncd" with a line height
  // of 10, the '\n' at index 2 makes it 20, and the wider of the two lines gives the width. "ab\n"
  // also comes to 20.
  int width = 0, height = lineHeight;
  if (!text) n = 0;
  for (int from = 0; from < n;) {
    int end = LineEnd(text, from, n);
    int lineWidth = measure(text + from, end - from);
    if (lineWidth > width) width = lineWidth;
    if (end < n) height += lineHeight; // the '\n' starts another line
    from = end + 1;
  }
  if (w) *w = width;
  if (h) *h = height;
}

void JDevInfo::layoutText(wchar_t const *text, int n, int lineHeight, TextMeasure const &measure) {
  clearTextLines();
  // Static because the table keeps a pointer to it after the return.
  static wchar_t const empty[1] = {0};
  if (!text) text = empty, n = 0;
  if (n < 0) n = 0;
  if (n == 0) AppendTextLine(0, lineHeight, text, 0);
  for (int from = 0; from < n;) {
    int end = LineEnd(text, from, n);
    AppendTextLine(measure(text + from, end - from), lineHeight, text + from, end - from);
    // For "ab\n" with n = 3, end is 2 and from becomes 3, which ends the loop, so the empty second
    // line has to be added here. The test reads text[n], so a text that ends in '\n' needs a
    // readable character after it.
    from = end + 1;
    // A final '\n' before the terminator leaves an empty last line.
    if (end < n && from == n && text[n] == 0) AppendTextLine(0, lineHeight, text + from, 0);
  }
}

void JDevInfo::addTextLine(int w, int h, wchar_t const *text, int n) const { AppendTextLine(w, h, text, n); }

void JDevInfo::clearTextLines() {
  num_text_line = 0;
  text_rect = DCRect();
}

// Measures without touching the shared table. The overload without w and h fills it instead, for
// textOut() or a caller that reads the lines.
void JDevInfo::getTextExtent(wchar_t const *text, int n, int *w, int *h) const {
  measureText(text, n, lineHeight(), GdiMeasure(hdc), w, h);
}

void JDevInfo::getTextExtent(JString const &text, int *w, int *h) const {
  getTextExtent(static_cast<wchar_t *>(text), text.length(), w, h);
}

void JDevInfo::getTextExtent(wchar_t const *text, int n) const { layoutText(text, n, lineHeight(), GdiMeasure(hdc)); }

void JDevInfo::getTextExtent(JString const &text) const { getTextExtent(static_cast<wchar_t *>(text), text.length()); }

// ---- JDisplayInfo -----------------------------------------------------------------

JDisplayInfo::JDisplayInfo() : JDevInfo(nullptr, L"DISPLAY", nullptr, nullptr) {}

JDisplayInfo::~JDisplayInfo() {
  // The selected objects go back before the context is deleted. The null handle then stops the
  // same call in the base destructor.
  restoreSelection();
  if (hdc) DeleteDC(hdc);
  hdc = nullptr;
}
