/*
 * Works out the geometry for drawing: shadow rings, runs of one colour, text and picture
 * positions, font heights and bitmap header sizes. The functions use their arguments alone and
 * touch no device context, so a caller can compute first and draw afterwards. Those that can
 * refuse a style or alignment say so in their return value.
 */
#include <tavik/jdrawlayout.h>
#include <cstdlib>

bool IsHighRes(int screenWidth, int screenHeight) { return screenWidth >= 1280 && screenHeight >= 1024; }

// Lists one-pixel rings from the outside in, with inclusive right and bottom edges. Etched and
// bump shadows change over halfway: a thickness of 3 gives one outer and two inner rings. An
// unknown style returns false, while style or thickness 0 is valid and has no rings.
bool ShadowRings(DCRect const &r, int style, int thickness, std::vector<ShadowRing> &rings) {
  rings.clear();
  if (style == 0 || thickness == 0) return true;
  int outer;
  bool outerRaised, innerRaised;
  switch (style) {
  case EDGE_RAISED:
    outer = thickness, outerRaised = true, innerRaised = true;
    break;
  case EDGE_ETCHED:
    outer = thickness / 2, outerRaised = false, innerRaised = true;
    break;
  case EDGE_BUMP:
    outer = thickness / 2, outerRaised = true, innerRaised = false;
    break;
  case EDGE_SUNKEN:
    outer = thickness, outerRaised = false, innerRaised = false;
    break;
  default:
    return false;
  }
  for (int i = 0; i < thickness; ++i) {
    ShadowRing ring = {r.x + i, r.y + i, r.x + r.width - 1 - i, r.y + r.height - 1 - i,
                       i < outer ? outerRaised : innerRaised};
    rings.push_back(ring);
  }
  return true;
}

std::vector<ColourRun> ColourRuns(COLORREF const *colours, int numPoints) {
  std::vector<ColourRun> runs;
  int j = 0;
  while (j < numPoints - 1) {
    // The segment from point k to k + 1 takes colours[k]; the last point's colour is not used.
    // Neighbouring runs share a point: colours A A B B give {0, 2} and {2, 3}.
    int i = j + 1;
    while (i < numPoints - 1 && colours[i] == colours[i - 1]) ++i;
    runs.push_back(ColourRun{j, i});
    j = i;
  }
  return runs;
}

TextOrigin PlaceTextBlock(int x, int y, int W, int H, int xAlign, int yAlign) {
  TextOrigin o = {x, y, TA_LEFT | TA_TOP};
  if (xAlign == ALIGN_CENTER)
    o.x = x - W / 2;
  else if (xAlign == ALIGN_RIGHT)
    o.x = x - W;
  if (yAlign == ALIGN_CENTER)
    o.y = y - H / 2;
  else if (yAlign == ALIGN_BASELINE)
    o.gdiAlign = TA_BASELINE;
  else if (yAlign == ALIGN_BOTTOM)
    o.y = y - H;
  return o;
}

bool JustifyOffset(int justify, int W, int lineW, int &offset) {
  switch (justify) {
  case JUSTIFY_LEFT:
    offset = 0;
    return true;
  case JUSTIFY_RIGHT:
    offset = W - lineW;
    return true;
  case JUSTIFY_CENTER:
    offset = (W - lineW) / 2;
    return true;
  default:
    return false;
  }
}

int TextRectAnchor(DCRect const &r, int xAlign, int yAlign, JPOINT &anchor) {
  switch (xAlign) {
  case ALIGN_CENTER:
    anchor.x = r.x + r.width / 2;
    break;
  case ALIGN_LEFT:
    anchor.x = r.x;
    break;
  case ALIGN_RIGHT:
    anchor.x = r.x + r.width;
    break;
  default:
    return 1009;
  }
  switch (yAlign) {
  case ALIGN_CENTER:
    anchor.y = r.y + r.height / 2;
    break;
  case ALIGN_TOP:
    anchor.y = r.y;
    break;
  default:
    return 1010;
  }
  return 0;
}

JPOINT AlignPicture(int x, int y, int w, int h, int xAlign, int yAlign) {
  if (xAlign == ALIGN_CENTER)
    x -= w / 2;
  else if (xAlign == ALIGN_RIGHT)
    x -= w;
  if (yAlign == ALIGN_CENTER)
    y -= h / 2;
  else if (yAlign == ALIGN_BOTTOM)
    y -= h;
  return JPOINT(x, y);
}

int PointsToHeight(int points, int logPixelsY, bool preview) {
  // 12 points at 96 pixels per inch give -16, or -11 in a preview. The negative sign makes GDI
  // match the character height rather than the cell height.
  int height = -MulDiv(points, logPixelsY, 72);
  if (preview) height = static_cast<int>(height / 1.45);
  return height;
}

void GlyphCentreOffsets(int blackBoxX, int blackBoxY, int originX, int originY, int &dx, int &dy) {
  dx = blackBoxX / 2 + originX;
  dy = originY - blackBoxY / 2;
}

JRECT FitPicture(DCRect const &r, int bw, int bh) {
  if (bw <= 0 || bh <= 0) return JRECT();
  // A 100 by 100 picture in a 200 by 100 rectangle first gets scale 2; a height of 200 is too
  // much, so the height decides and the scale becomes 1.
  double s = static_cast<double>(r.width) / bw;
  if (bw * s > r.width || bh * s >= r.height) s = static_cast<double>(r.height) / bh;
  return JRECT(r.x, r.y, static_cast<int>(r.x + bw * s), static_cast<int>(r.y + bh * s));
}

int DibInfoSize(int bitsPerPixel) {
  // Below 16 bits a full colour table follows the header: 8 bits need 40 + 4 * 256 = 1064 bytes.
  if (bitsPerPixel > 0 && bitsPerPixel < 16) return static_cast<int>(sizeof(BITMAPINFOHEADER)) + 4 * (1 << bitsPerPixel);
  return static_cast<int>(sizeof(BITMAPINFOHEADER)) + 4;
}

DCRect RubberRect(JPOINT const &anchor, JPOINT const &p) {
  return DCRect(p.x < anchor.x ? p.x : anchor.x, p.y < anchor.y ? p.y : anchor.y, std::abs(p.x - anchor.x),
                std::abs(p.y - anchor.y));
}
