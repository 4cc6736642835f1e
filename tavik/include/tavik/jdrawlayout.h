// The arithmetic of drawing, apart from any device: shadow rings, colour runs,
// text block placement and justification, font heights, picture fitting, the
// info block of device-independent bitmaps and the rubber rectangle. The
// drawing contexts call these; tests check them without a window.
#pragma once
#include <tavik/jgeometry.h>
#include <vector>

// Text alignment (xAlign, yAlign) and line justification values.
enum { ALIGN_CENTER = 0, ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_BASELINE = 3, ALIGN_TOP = 4, ALIGN_BOTTOM = 5 };
enum { JUSTIFY_LEFT = 0, JUSTIFY_RIGHT = 1, JUSTIFY_CENTER = 2 };

// The primary screen is high resolution from 1280 x 1024 up.
TAVIK_API bool IsHighRes(int screenWidth, int screenHeight);

// One one-pixel ring of a shadow frame; corners inclusive. A raised ring has
// its top and left edges in the highlight colour, a sunken one in the shadow colour.
struct ShadowRing {
  int left, top, right, bottom;
  bool raised;
};
// The rings of a frame of `thickness` rings inside r, from the outside in, for
// the edge styles 5 raised, 6 etched, 9 bump and 10 sunken. False for any other
// style. Style 0 or thickness 0 give no rings.
TAVIK_API bool ShadowRings(DCRect const &r, int style, int thickness, std::vector<ShadowRing> &rings);

// A polyline with a colour per segment is drawn as runs of equal colours:
// points first .. last of each run make one polyline.
struct ColourRun {
  int first, last;
};
TAVIK_API std::vector<ColourRun> ColourRuns(COLORREF const *colours, int numPoints);

// Where a text block of W x H starts for a reference point and alignment, and
// the GDI text alignment its lines are drawn with (TA_BASELINE for baseline).
struct TextOrigin {
  int x, y;
  unsigned gdiAlign;
};
TAVIK_API TextOrigin PlaceTextBlock(int x, int y, int W, int H, int xAlign, int yAlign);
// Offset of a line of width lineW in a block of width W; false for an unknown justification.
TAVIK_API bool JustifyOffset(int justify, int W, int lineW, int &offset);
// The reference point in r for textOut into a rectangle: 0 when the alignment
// suits a rectangle, else the error number (1009 for xAlign, 1010 for yAlign).
TAVIK_API int TextRectAnchor(DCRect const &r, int xAlign, int yAlign, JPOINT &anchor);
// Top-left corner of a w x h picture placed at (x, y) with the alignment.
TAVIK_API JPOINT AlignPicture(int x, int y, int w, int h, int xAlign, int yAlign);

// Character height of a point size at logPixelsY per inch (negative, GDI's
// character-height form); a print preview shrinks it by 1.45.
TAVIK_API int PointsToHeight(int points, int logPixelsY, bool preview);

// Offsets that put a glyph's black box centre on a point when the glyph is
// drawn at (x - dx, y + dy) with baseline alignment.
TAVIK_API void GlyphCentreOffsets(int blackBoxX, int blackBoxY, int originX, int originY, int &dx, int &dy);

// A picture of bw x bh fitted into r, as large as fits with its aspect ratio,
// at r's top-left corner. An empty JRECT when the picture has no size.
TAVIK_API JRECT FitPicture(DCRect const &r, int bw, int bh);

// Bytes of a BITMAPINFO block for a bit depth: the header and a colour table of
// 2^bits entries below 16 bits, else the header and one spare entry.
TAVIK_API int DibInfoSize(int bitsPerPixel);

// The rubber rectangle between the anchor and the pointer.
TAVIK_API DCRect RubberRect(JPOINT const &anchor, JPOINT const &p);
