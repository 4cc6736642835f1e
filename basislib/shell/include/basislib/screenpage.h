// Where the queued screen images go on a printed page: one to four images in
// a grid below a title line, each with its caption above it, scaled alike.
#pragma once
#include <basislib/basislib.h>

struct BASISLIB_API ScreenPageInput {
  int pageWidth, pageHeight; // printer pixels
  int left, right, top, bottom, inner; // margins in printer pixels
  int titleHeight;   // 1.2 x the title's text height, truncated
  int captionHeight; // the caption font's text height + 0.02 inch
  int bitmapWidth, bitmapHeight; // the first queued image
  int imagesPerPage; // 1 to 4
};

struct BASISLIB_API ScreenPageCell {
  int x, y; // top left corner of the image
};

struct BASISLIB_API ScreenPageLayout {
  int columns, rows;
  int cellWidth, cellHeight, imageHeight;
  double scale;
  int drawnWidth, drawnHeight;
  ScreenPageCell cells[4];
};

// False for an images-per-page value outside 1 to 4.
BASISLIB_API bool LayoutScreenPage(ScreenPageInput const &in, ScreenPageLayout &out);
// Inches to printer pixels, truncated.
BASISLIB_API int InchesToPixels(double inches, int pixelsPerInch);
