/*
 * Splits a printed page into one, two or four equal cells and finds the largest scale at which the
 * screen image fits into one.
 */
#include <basislib/screenpage.h>

int InchesToPixels(double inches, int pixelsPerInch) { return static_cast<int>(pixelsPerInch * inches); }

bool LayoutScreenPage(ScreenPageInput const &in, ScreenPageLayout &out) {
  if (in.imagesPerPage < 1 || in.imagesPerPage > 4) return false;
  out.columns = in.imagesPerPage >= 3 ? 2 : 1;
  out.rows = in.imagesPerPage == 1 ? 1 : 2;
  out.cellWidth = (in.pageWidth - (out.columns - 1) * in.inner - in.right - in.left) / out.columns;
  out.cellHeight =
      (in.pageHeight - (out.rows - 1) * in.inner - in.titleHeight - in.bottom - in.top) / out.rows;
  out.imageHeight = out.cellHeight - in.captionHeight;
  // A bitmap without width or height gets scale 0, which avoids a division by zero.
  double byWidth = in.bitmapWidth > 0 ? static_cast<double>(out.cellWidth) / in.bitmapWidth : 0;
  double byHeight = in.bitmapHeight > 0 ? static_cast<double>(out.imageHeight) / in.bitmapHeight : 0;
  // The smaller scale fits both ways: a 1000 by 500 bitmap in a 500 by 400 area takes 0.5, not
  // 0.8, and is drawn 500 by 250.
  out.scale = byWidth < byHeight ? byWidth : byHeight;
  out.drawnWidth = static_cast<int>(in.bitmapWidth * out.scale);
  out.drawnHeight = static_cast<int>(in.bitmapHeight * out.scale);
  for (int i = 0; i < 4; ++i) {
    int column = i % out.columns, row = i / out.columns;
    out.cells[i].x = in.left + column * (out.cellWidth + in.inner);
    out.cells[i].y = in.top + in.titleHeight + in.captionHeight + row * (out.cellHeight + in.inner);
  }
  return true;
}
