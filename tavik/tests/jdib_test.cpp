// Device-independent copies of memory contexts: BMP files checked byte for byte
// against the file layout and read back with the system's own loader.
#include <gtest/gtest.h>
#include <tavik/jdib.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace {

COLORREF const WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0), BLUE = RGB(0, 0, 255), GREEN = RGB(0, 128, 0),
               BLACK = RGB(0, 0, 0);
int const W = 5, H = 3;

// The picture every test copies: white with four coloured pixels.
COLORREF PixelOf(int x, int y) {
  // Five distinct colours sit in distinct places, so a copy that is mirrored, upside down or has
  // red and blue swapped fails at some pixel.
  if (x == 0 && y == 0) return RED;
  if (x == 4 && y == 0) return BLUE;
  if (x == 2 && y == 1) return GREEN;
  if (x == 0 && y == 2) return BLACK;
  return WHITE;
}

struct Picture {
  JMemDC dc;
  Picture() : dc(W, H) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) SetPixel(dc.getHDC(), x, y, PixelOf(x, y));
  }
};

// The BITMAPINFOHEADER as a BMP file holds it.
ByteWriter &InfoHeader(ByteWriter &b, int bits, uint32_t imageSize, uint32_t coloursUsed = 0) {
  // Together these fields make 40 bytes, the value stored first. The height is positive, which in
  // a BMP means that the bottom row comes first.
  return b.u32(40).i32(W).i32(H).u16(1).u16(bits).u32(0 /* BI_RGB */).u32(imageSize).i32(0).i32(0).u32(coloursUsed).u32(0);
}

// Pixels read back through LoadImageW from the file.
COLORREF LoadedPixel(HBITMAP bitmap, int x, int y) {
  // Each call uses a memory context of its own and gives it up again, so a bitmap can be asked for
  // one pixel after another.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  // A bitmap can be selected into only one context at a time. Without this step the next call
  // could not select it, and the caller's DeleteObject would fail.
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

void ExpectLoadsAsThePicture(std::wstring const &path) {
  // With both sizes 0 and no LR_DEFAULTSIZE the loader takes the size from the file.
  // LR_CREATEDIBSECTION keeps the file's own colour format instead of converting to the display's.
  HBITMAP loaded = static_cast<HBITMAP>(
      LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  // A fatal failure leaves only this helper; the calling test goes on with its next statement.
  ASSERT_NE(nullptr, loaded);
  BITMAP info = {};
  GetObjectW(loaded, sizeof info, &info);
  EXPECT_EQ(W, info.bmWidth);
  EXPECT_EQ(H, info.bmHeight);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(PixelOf(x, y), LoadedPixel(loaded, x, y)) << x << "," << y;
  DeleteObject(loaded);
}

TEST(Dib, A24BitPictureIsAStandardBmpWithPixelsAtSixty) {
  Picture picture;
  JDIB dib(picture.dc, 24);
  ASSERT_TRUE(dib.isValid());
  EXPECT_EQ(44, dib.getInfoSize());
  // Rows are padded to a multiple of four bytes: 5 * 3 = 15, and (15 + 3) / 4 * 4 = 16, so three
  // rows take 48 bytes.
  int stride = (W * 3 + 3) / 4 * 4;
  uint32_t imageSize = static_cast<uint32_t>(stride * H);
  EXPECT_EQ(imageSize, dib.imageSize());

  TempDir dir;
  ASSERT_TRUE(dib.writeToFile(dir.jfile(L"pic.bmp")));
  ByteWriter expected;
  // The pixel offset is 14 bytes of file header + 44 of info block + 2 of padding = 60, and the
  // whole file is 60 + 48 = 108 bytes.
  expected.u8('B').u8('M').u32(60 + imageSize).u16(0).u16(0).u32(60);
  InfoHeader(expected, 24, imageSize);
  expected.u32(0); // the spare colour entry
  expected.u16(0); // pixel rows start on a multiple of four
  for (int y = H - 1; y >= 0; --y) { // bottom row first
    for (int x = 0; x < W; ++x) {
      COLORREF c = PixelOf(x, y);
      expected.u8(GetBValue(c)).u8(GetGValue(c)).u8(GetRValue(c));
    }
    // Runs once per row here, from 15 to 16, giving one zero byte.
    for (int pad = W * 3; pad < stride; ++pad) expected.u8(0);
  }
  std::vector<uint8_t> file = ReadFileBytes(dir.file(L"pic.bmp"));
  EXPECT_EQ(expected.get(), file) << HexDump(file, 0, 64) << "\nexpected\n" << HexDump(expected.get(), 0, 64);
  ExpectLoadsAsThePicture(dir.file(L"pic.bmp"));
}

TEST(Dib, An8BitPictureCarriesItsColourTableAndPixelsAt1080) {
  Picture picture;
  JDIB dib(picture.dc, 8);
  ASSERT_TRUE(dib.isValid());
  // 40 bytes of header and 256 colour entries of 4 bytes. With the 14-byte file header the table
  // ends at 1078, and two more bytes bring the pixels to 1080.
  EXPECT_EQ(1064, dib.getInfoSize());
  // One byte per pixel: a row of 5 is padded to 8, so the image takes 24 bytes.
  uint32_t imageSize = static_cast<uint32_t>((W + 3) / 4 * 4 * H);
  EXPECT_EQ(imageSize, dib.imageSize());

  TempDir dir;
  ASSERT_TRUE(dib.writeToFile(dir.jfile(L"pic8.bmp")));
  std::vector<uint8_t> file = ReadFileBytes(dir.file(L"pic8.bmp"));
  // Must be fatal, because the iterator range and the fixed indexes below would run past the end
  // of a shorter file.
  ASSERT_EQ(1080 + imageSize, file.size());
  ByteWriter head;
  head.u8('B').u8('M').u32(1080 + imageSize).u16(0).u16(0).u32(1080);
  // Takes the file header and the first 24 bytes of the info header, up to and including the image
  // size. The resolution and colour count fields after it are not compared.
  std::vector<uint8_t> start(file.begin(), file.begin() + 14 + 24);
  head.u32(40).i32(W).i32(H).u16(1).u16(8).u32(0).u32(imageSize);
  EXPECT_EQ(head.get(), start) << HexDump(file, 0, 30);
  EXPECT_EQ(0, file[1078]); // the two bytes between the colour table and the pixels
  EXPECT_EQ(0, file[1079]);
  ExpectLoadsAsThePicture(dir.file(L"pic8.bmp"));
}

TEST(Dib, TheContextsOwnDepthIsCopiedByDefault) {
  Picture picture;
  // Colour depth is bits per plane times planes; either number alone could be too small on a
  // planar device.
  int bits = picture.dc.getBITSPIXEL() * picture.dc.getPLANES();
  JDIB dib(picture.dc);
  ASSERT_TRUE(dib.isValid());
  EXPECT_EQ(bits, dib.getInfo()->bmiHeader.biBitCount);
  // At 8 bits this gives 40 + 4 * 256 = 1064. From 16 bits up there is just one colour entry,
  // hence 44.
  EXPECT_EQ(bits < 16 ? 40 + 4 * (1 << bits) : 44, dib.getInfoSize());
  EXPECT_EQ(W, dib.getPixelWidth());
  EXPECT_EQ(H, dib.getPixelHeight());
  TempDir dir;
  ASSERT_TRUE(dib.writeToFile(dir.jfile(L"native.bmp")));
  ExpectLoadsAsThePicture(dir.file(L"native.bmp"));
}

TEST(Dib, StretchingCopiesTheWholePictureIntoTheRectangle) {
  Picture picture;
  JDIB dib(picture.dc);
  JMemDC target(20, 12);
  // The fill colour does not occur in the picture, so a pixel still holding it was not drawn on.
  target.fillRect(JRECT(0, 0, 20, 12), RGB(1, 2, 3));
  // The result counts rows of the source, 3, and not the 6 rows covered in the target.
  EXPECT_EQ(H, dib.stretchDIBits(target, 2, 3, 2 * W, 2 * H));
  EXPECT_EQ(HALFTONE, target.getStretchBltMode());
  // Every source pixel becomes a 2 x 2 block, of which the upper left pixel is read: source (4, 0)
  // is looked up at (10, 3).
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(PixelOf(x, y), target.getPixel(2 + 2 * x, 3 + 2 * y)) << x << "," << y;
  EXPECT_EQ(RGB(1, 2, 3), target.getPixel(1, 1));
}

TEST(Dib, AnEmptyPictureDrawsNothingAndIsNotStored) {
  BoxRecorder boxes;
  JDIB empty;
  EXPECT_FALSE(empty.isValid());
  JMemDC target(4, 4);
  EXPECT_EQ(0, empty.stretchDIBits(target, 0, 0, 4, 4));
  TempDir dir;
  EXPECT_FALSE(empty.writeToFile(dir.jfile(L"none.bmp")));
  // One box for two failing calls: drawing the empty picture is silent and only the store reports.
  ASSERT_EQ(1u, boxes.count());
  // Position 0 means that the message begins with this sentence; more text may follow it.
  EXPECT_EQ(0u, boxes.lastText().find("Could not store DIB to file.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1000)")) << boxes.lastTitle();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(dir.file(L"none.bmp").c_str()));
}

TEST(Dib, AFailedStoreIsReportedAndKeepsThePreviousFile) {
  Picture picture;
  JDIB dib(picture.dc, 24);
  TempDir dir;
  ASSERT_TRUE(dib.writeToFile(dir.jfile(L"kept.bmp")));
  std::vector<uint8_t> before = ReadFileBytes(dir.file(L"kept.bmp"));

  // Created after the successful store, so the count of 2 below covers the two failing stores
  // alone.
  BoxRecorder boxes;
  JDIB empty;
  EXPECT_FALSE(empty.writeToFile(dir.jfile(L"kept.bmp")));
  // The refused store must not have truncated or replaced the file already there.
  EXPECT_EQ(before, ReadFileBytes(dir.file(L"kept.bmp")));
  // A folder where the file should be cannot be written.
  CreateDirectoryW(dir.file(L"folder.bmp").c_str(), nullptr);
  EXPECT_FALSE(dib.writeToFile(dir.jfile(L"folder.bmp")));
  EXPECT_EQ(2u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store DIB to file.")) << boxes.lastText();
}

} // namespace
