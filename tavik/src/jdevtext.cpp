// Text output of JDevContext: laid out in lines, aligned around a point or in a
// rectangle, justified line by line; formatted text; centred glyphs.
#include <tavik/jdevcontext.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jexception.h>
#include <cwchar>

void JDevContext::textOut(int x, int y, wchar_t const *text, int n) {
  // Fills the shared table that the loop below reads, so nothing in between may lay out another
  // text.
  getTextExtent(text, n);
  int W = text_rect.width, H = text_rect.height;
  int offset;
  // A trial run with the full width, just to check justify before the context is changed. The loop
  // works out the offset anew for each line.
  if (!JustifyOffset(justify, W, W, offset)) {
    ErrorBox(ERRCODE(1, 1008), "Unknown text justification=%d.", justify);
    return;
  }
  TextOrigin origin = PlaceTextBlock(x, y, W, H, xAlignment, yAlignment);
  UINT previous = SetTextAlign(hdc, origin.gdiAlign);
  int lineY = origin.y;
  for (int i = 0; i < num_text_line; ++i) {
    JTextExtentLine const &line = text_line[i];
    JustifyOffset(justify, W, line.width, offset);
    TextOutW(hdc, origin.x + offset, lineY, line.text, line.length);
    lineY += line.height;
  }
  SetTextAlign(hdc, previous);
}

void JDevContext::textOut(int x, int y, JString const &text) { textOut(x, y, static_cast<wchar_t *>(text), text.length()); }

void JDevContext::textOut(int x, int y, wchar_t c) {
  // The zero at the end is needed although the length is 1: for a '\n', layoutText() reads the
  // character after it.
  wchar_t text[2] = {c, 0};
  textOut(x, y, text, 1);
}

void JDevContext::textOut(DCRect const &r, wchar_t const *text, int n) {
  // r only supplies the anchor point, chosen by the same alignment that textOut() then applies
  // around it. Nothing is clipped here, so a text larger than r runs over its edges.
  JPOINT anchor;
  switch (TextRectAnchor(r, xAlignment, yAlignment, anchor)) {
  case 1009:
    ErrorBox(ERRCODE(1, 1009), "Unkown xalign=%d.", xAlignment);
    return;
  case 1010:
    ErrorBox(ERRCODE(1, 1010), "Unkown yalign=%d.", yAlignment);
    return;
  }
  textOut(anchor.x, anchor.y, text, n);
}

void JDevContext::textOut(DCRect const &r, JString const &text) { textOut(r, static_cast<wchar_t *>(text), text.length()); }

// The text goes out in one call with the alignment set in the context. It is not split at '\n',
// and justify, xAlignment and yAlignment have no effect.
int JDevContext::stringOut(int x, int y, wchar_t const *text, int n) { return TextOutW(hdc, x, y, text, n); }

int JDevContext::stringOut(int x, int y, JString const &text) {
  return TextOutW(hdc, x, y, static_cast<wchar_t *>(text), text.length());
}

void JDevContext::_wprintf(int x, int y, char const *fmt, va_list args) {
  JString text;
  text._vsprint(fmt, args);
  textOut(x, y, text);
}

void JDevContext::wprintf(int x, int y, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _wprintf(x, y, fmt, args);
  va_end(args);
}

void JDevContext::wprintf(JPOINT const &p, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _wprintf(p.x, p.y, fmt, args);
  va_end(args);
}

void JDevContext::drawCentered(int x, int y, wchar_t c) {
  // The offsets of the last character are kept, so drawing the same one again does not ask GDI for
  // its metrics.
  if (c != glyphChar) {
    static MAT2 const identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm = {};
    if (GetGlyphOutlineW(hdc, c, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR) gm = GLYPHMETRICS();
    GlyphCentreOffsets(static_cast<int>(gm.gmBlackBoxX), static_cast<int>(gm.gmBlackBoxY), gm.gmptGlyphOrigin.x,
                       gm.gmptGlyphOrigin.y, glyphDx, glyphDy);
    glyphChar = c;
  }
  // The offsets come from metrics relative to the glyph's origin on the baseline, so the text has
  // to be placed by its baseline too.
  UINT previous = SetTextAlign(hdc, TA_BASELINE);
  TextOutW(hdc, x - glyphDx, y + glyphDy, &c, 1);
  SetTextAlign(hdc, previous);
}
