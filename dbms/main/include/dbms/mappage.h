// The arithmetic of the printed map page, with no window and no device: the
// printable rectangle inside the margins, the scale of a stored bitmap, and
// where the map, the legend box and its columns stand.
#pragma once
#include <tavik/jgeometry.h>

// Margins in inches, as the options hold them.
struct PageMargins {
  double left, right, top, bottom;
};

// The page's printable rectangle in device pixels: each margin is margin x
// pixelsPerInch truncated; a landscape page turns them (its left edge takes
// the bottom margin, its top the left, its right the top, its bottom the right).
DCRect PrintableRect(int pageWidth, int pageHeight, int pixelsPerInch, bool landscape, PageMargins const &m);

// Store Bitmap divides the page by 8 from 1200 pixels per inch, 4 from 600,
// 2 from 300, else 1.
int BitmapScale(int pixelsPerInch);

// The legend box at the bottom of the page (above the footer), the map above
// it (below the header), and the legend's column positions x[0] .. x[6].
struct MapPageLayout {
  DCRect legend;
  DCRect map;
  int x[7];
};

// rows: the shown entries; cw and lh: width and height of "A" in the legend's
// font; typeWidth and descWidth: the widest type name and description (the
// columns are at least 4 and 11 characters wide). The box is max(4, rows + 2)
// lines high.
MapPageLayout LayOutMapPage(DCRect const &page, int headerHeight, int footerHeight, int rows, int cw, int lh,
                            int typeWidth, int descWidth);
