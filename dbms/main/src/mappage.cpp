/*
 * Pure arithmetic for the printed page, without state or drawing: it takes the margins off the
 * sheet, picks the reduction for bitmaps and divides the page, from the top, into title, map,
 * legend and footer.
 */
#include <dbms/mappage.h>
#include <algorithm>

DCRect PrintableRect(int pageWidth, int pageHeight, int ppi, bool landscape, PageMargins const &m) {
  int left = static_cast<int>(m.left * ppi), right = static_cast<int>(m.right * ppi);
  int top = static_cast<int>(m.top * ppi), bottom = static_cast<int>(m.bottom * ppi);
  // Margins are given for the upright sheet and turn with it, so the portrait bottom becomes the
  // left edge. The copies are needed because all four values are overwritten.
  if (landscape) {
    int portraitLeft = left, portraitRight = right, portraitTop = top, portraitBottom = bottom;
    left = portraitBottom;
    right = portraitTop;
    top = portraitLeft;
    bottom = portraitRight;
  }
  return DCRect(left, top, pageWidth - right - left, pageHeight - bottom - top);
}

int BitmapScale(int ppi) {
  if (ppi >= 1200) return 8;
  if (ppi >= 600) return 4;
  if (ppi >= 300) return 2;
  return 1;
}

MapPageLayout LayOutMapPage(DCRect const &page, int headerHeight, int footerHeight, int rows, int cw, int lh,
                            int typeWidth, int descWidth) {
  MapPageLayout l;
  // One line each for headings and totals is added to the entries, with four lines at least: 5
  // entries at a line height of 20 give 140.
  int height = std::max(4, rows + 2) * lh;
  l.legend = DCRect(page.x, page.y + page.height - height - footerHeight, page.width, height);
  int mapTop = page.y + headerHeight;
  l.map = DCRect(page.x, mapTop, page.width, l.legend.y - mapTop);
  // The minimum widths fit the headings TYPE and DESCRIPTION, 4 and 11 characters.
  int tw = std::max(typeWidth, 4 * cw), dw = std::max(descWidth, 11 * cw);
  l.x[0] = l.legend.x + cw / 2;
  l.x[1] = l.x[0] + 4 * cw;
  l.x[2] = l.x[1] + 7 * cw;
  l.x[3] = l.x[2] + 7 * cw;
  l.x[4] = l.x[3] + 7 * cw;
  l.x[5] = l.x[4] + cw + tw;
  l.x[6] = l.x[5] + cw + dw;
  return l;
}
