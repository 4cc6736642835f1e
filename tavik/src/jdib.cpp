// JDIB: a device-independent copy of a memory context's bitmap, stretched into
// other contexts or stored as a standard BMP file.
#include <tavik/jdib.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jexception.h>
#include <tavik/jmemory.h>
#include <tavik/jsafestore.h>
#include <cstring>

namespace {
// The depths a DIB can have; anything else is copied at 32 bits, losing nothing.
int DibDepth(int bitsPerPixel) {
  switch (bitsPerPixel) {
  case 1:
  case 4:
  case 8:
  case 16:
  case 24:
  case 32:
    return bitsPerPixel;
  default:
    return 32;
  }
}

// Rows are padded to four bytes.
DWORD ImageBytes(BITMAPINFOHEADER const &h) {
  DWORD stride = ((static_cast<DWORD>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  return stride * static_cast<DWORD>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
}

// The 14-byte file header of a BMP file.
void WriteFileHeader(JFile &f, unsigned fileSize, unsigned pixelOffset) {
  unsigned short reserved = 0;
  f.write("BM", 2);
  f.IO(&fileSize);
  f.IO(&reserved);
  f.IO(&reserved);
  f.IO(&pixelOffset);
}
} // namespace

JDIB::JDIB() : pixelWidth(0), pixelHeight(0), infoSize(0), info(nullptr), bits(nullptr) {}

JDIB::JDIB(JMemDC &m) : JDIB() { copyFrom(m, m.getBITSPIXEL() * m.getPLANES()); }

JDIB::JDIB(JMemDC &m, int bitsPerPixel) : JDIB() { copyFrom(m, bitsPerPixel); }

JDIB::~JDIB() {
  Free(bits);
  Free(info);
}

void JDIB::copyFrom(JMemDC &m, int bitsPerPixel) {
  pixelWidth = m.Width();
  pixelHeight = m.Height();
  int b = DibDepth(bitsPerPixel);
  infoSize = DibInfoSize(b);
  info = static_cast<BITMAPINFO *>(Calloc(1, infoSize));
  if (!info) return;
  BITMAPINFOHEADER &h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = pixelWidth;
  h.biHeight = pixelHeight; // positive: rows from the bottom up
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(b);
  h.biCompression = BI_RGB;
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(m.getHDC(), OBJ_BITMAP));
  if (!GetDIBits(m.getHDC(), bitmap, 0, pixelHeight, nullptr, info, DIB_RGB_COLORS)) return;
  // Some drivers leave the size of uncompressed pictures to the caller.
  if (h.biSizeImage == 0) h.biSizeImage = ImageBytes(h);
  bits = Malloc(h.biSizeImage);
  if (bits && !GetDIBits(m.getHDC(), bitmap, 0, pixelHeight, bits, info, DIB_RGB_COLORS)) {
    Free(bits);
    bits = nullptr;
  }
}

int JDIB::stretchDIBits(JDevContext &dst, int x, int y, int w, int h) const {
  if (!isValid()) return 0;
  dst.setStretchBltMode(HALFTONE);
  dst.brushOrg(0, 0);
  return StretchDIBits(dst.getHDC(), x, y, w, h, 0, 0, pixelWidth, pixelHeight, bits, info, DIB_RGB_COLORS,
                       SRCCOPY);
}

bool JDIB::writeToFile(JString const &path) const {
  try {
    if (!isValid()) throw TavikException(1, "The picture is empty.");
    JSafeStore store(path);
    store.open(L"wb");
    JFile &f = store.file();
    f.setIOMode(2);
    WriteFileHeader(f, 0, 0);
    f.write(info, static_cast<unsigned>(infoSize));
    // Pixel rows start on a multiple of four bytes.
    f.seek(f.getPos() % 4);
    unsigned pixelOffset = static_cast<unsigned>(f.getPos());
    f.write(bits, imageSize());
    unsigned fileSize = static_cast<unsigned>(f.getPos());
    f.rewind();
    WriteFileHeader(f, fileSize, pixelOffset);
    store.commit();
    return true;
  } catch (TavikException const &e) {
    e.popupMessage(ERRCODE(1, 1000), "Could not store DIB to file.");
    return false;
  }
}
