// JDIB: a device-independent copy of an off-screen picture, to be stretched
// onto another context (a printer page) or stored as a BMP file.
#pragma once
#include <tavik/jdevcontext.h>

class TAVIK_API JDIB {
public:
  JDIB();
  // A copy of m's bitmap at m's own colour depth.
  explicit JDIB(JMemDC &m);
  // A copy of m's bitmap at the given depth (1, 4, 8, 16, 24 or 32 bits).
  JDIB(JMemDC &m, int bitsPerPixel);
  ~JDIB();
  // A copy would share the info block and the pixels.
  JDIB(JDIB const &) = delete;
  JDIB &operator=(JDIB const &) = delete;

  bool isValid() const { return info && bits; }
  // The whole picture into (x, y, w, h) of dst; the number of scan lines copied.
  int stretchDIBits(JDevContext &dst, int x, int y, int w, int h) const;
  // Stores a BMP file, replacing the file only when it is complete; a failure
  // is shown as (1, 1000) and the previous file stays.
  bool writeToFile(JString const &path) const;

  int getPixelWidth() const { return pixelWidth; }
  int getPixelHeight() const { return pixelHeight; }
  int getInfoSize() const { return infoSize; }
  BITMAPINFO const *getInfo() const { return info; }
  void const *getBits() const { return bits; }
  // Bytes of pixel data (the info header's image size).
  unsigned imageSize() const { return info ? info->bmiHeader.biSizeImage : 0; }

private:
  void copyFrom(JMemDC &m, int bitsPerPixel);
  int pixelWidth, pixelHeight;
  int infoSize;
  BITMAPINFO *info;
  void *bits;
};
