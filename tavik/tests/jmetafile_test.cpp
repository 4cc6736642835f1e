// Enhanced metafiles: recording through the drawing operations, playing, files,
// the toolkit's logo resource and pictures fitted into rectangles.
#include <gtest/gtest.h>
#include <tavik/jdib.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jmetafile.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <algorithm>
#include <climits>
#include <string>

namespace {

// Records drawings into enhanced metafiles and plays them onto white canvases, where single pixels
// or the box around all ink show what was drawn. A JMetaFile first acts as a drawing surface;
// closeDC ends the recording and leaves a handle that can be measured, played or released. Files
// recorded here and the built-in logo then go through playMetaFile, which fits the picture into a
// rectangle. In these tests DCRect takes left, top, width and height, while JRECT takes four
// edges.
COLORREF const WHITE = RGB(255, 255, 255), RED = RGB(255, 0, 0);

struct Canvas {
  JMemDC dc;
  Canvas(int w, int h) : dc(w, h) { dc.fillRect(JRECT(0, 0, w, h), WHITE); }
  JRECT inkBox() {
    // Starts inside out, so the first inked pixel sets all four edges.
    JRECT box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < dc.Height(); ++y)
      for (int x = 0; x < dc.Width(); ++x)
        if (dc.getPixel(x, y) != WHITE) {
          box.left = std::min(box.left, x), box.top = std::min(box.top, y);
          // Right and bottom lie one past the last inked pixel: a single pixel at (5, 7) gives
          // 5,7,6,8.
          box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
        }
    // If left was never lowered there is no ink, and the result is an empty default rectangle
    // instead of the inverted one.
    return box.left == INT_MAX ? JRECT() : box;
  }
};

std::string Text(JRECT const &r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A red block of w x h recorded into a metafile file.
void RecordBlock(wchar_t const *file, int w, int h) {
  JMetaFile mf(file);
  mf.fillRect(DCRect(0, 0, w, h), RED);
  // Ends the recording, which completes the file for later readers.
  mf.closeDC();
}

TEST(MetaFile, RecordsWhatIsDrawnAndPlaysItIntoARectangle) {
  JMetaFile mf(nullptr);
  EXPECT_TRUE(mf.isValid());
  EXPECT_GT(mf.Width(), 0);
  EXPECT_EQ(0, mf.width()); // recording against the screen remembers no size
  mf.setPen(RED, PS_SOLID, 0);
  mf.drawRect(DCRect(0, 0, 40, 20));
  mf.closeDC();
  EXPECT_FALSE(mf.isValid());
  EXPECT_EQ(0, mf.Width());
  ASSERT_NE(nullptr, mf.getMetaFileHandle());
  EXPECT_EQ(39, mf.boundsWidth()); // bounds are inclusive
  EXPECT_EQ(19, mf.boundsHeight());
  EXPECT_EQ(Text(JRECT(0, 0, 39, 19)), Text(mf.getBoundsRect()));

  Canvas canvas(60, 40);
  // The target is 40 by 20 with its corner at (5, 5), so that pixel lies on the red outline and
  // (20, 15) lies inside it.
  mf.play(canvas.dc, JRECT(5, 5, 45, 25));
  EXPECT_EQ(RED, canvas.dc.getPixel(5, 5));
  EXPECT_EQ(WHITE, canvas.dc.getPixel(20, 15));
  mf.close();
  EXPECT_EQ(nullptr, mf.getMetaFileHandle());
}

TEST(MetaFile, RecordingAgainstAReferenceRemembersItsSizeAndTheFileStays) {
  TempDir dir;
  std::wstring file = dir.file(L"ref.emf");
  JMemDC ref(50, 30);
  JMetaFile mf(file.c_str(), ref);
  EXPECT_TRUE(mf.isValid());
  EXPECT_EQ(ref.getHORZRES(), mf.width());
  EXPECT_EQ(ref.getVERTRES(), mf.height());
  EXPECT_EQ(ref.getLOGPIXELSY(), mf.pixelsPerInch());
  mf.fillRect(DCRect(2, 3, 10, 5), RED);
  mf.closeDC();
  EXPECT_EQ(ref.getHORZRES(), mf.width()); // kept after recording
  // Releases the handle only; the file stays on disk and is read back below.
  mf.deleteMetaFile();
  EXPECT_EQ(nullptr, mf.getMetaFileHandle());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(file.c_str()));

  JMetaFile reader;
  reader.openFile(file.c_str());
  ASSERT_NE(nullptr, reader.getMetaFileHandle());
  // The block is 10 by 5 pixels, which inclusive bounds report as 9 by 4.
  EXPECT_EQ(9, reader.boundsWidth());
  EXPECT_EQ(4, reader.boundsHeight());
  EXPECT_FALSE(reader.isValid());
  // A failed open also drops the picture held before, so the handle becomes null.
  reader.openFile(dir.file(L"missing.emf").c_str());
  EXPECT_EQ(nullptr, reader.getMetaFileHandle());
}

TEST(MetaFile, SelectionsMadeWhileRecordingAreHandedBackAtTheEnd) {
  JMetaFile mf(nullptr);
  mf.setPen(RED, PS_SOLID, 2);
  // The raw handle is copied now, because the wrapper is empty after closeDC. GetObjectType then
  // returns 0 for it, which shows that the pen was really deleted.
  HGDIOBJ pen = *mf.getPen();
  mf.closeDC();
  EXPECT_EQ(0u, GetObjectType(pen));
  EXPECT_EQ(nullptr, mf.getPen()->drawObj().getHandle());
}

TEST(MetaFile, TheLogoIsResource101OfTheToolkit) {
  EXPECT_EQ(101, IDR_LOGO);
  JMemDC dc(10, 10);
  ENHMETAHEADER header = {};
  HENHMETAFILE logo = dc.getMetaFile(IDR_LOGO, &header);
  ASSERT_NE(nullptr, logo);
  EXPECT_EQ(static_cast<DWORD>(EMR_HEADER), header.iType);
  EXPECT_EQ(static_cast<DWORD>(ENHMETA_SIGNATURE), header.dSignature);
  // Without a buffer the call returns the size of the data, which has to agree with the header.
  EXPECT_EQ(header.nBytes, GetEnhMetaFileBits(logo, 0, nullptr));
  EXPECT_GT(header.rclBounds.right - header.rclBounds.left, 2 * (header.rclBounds.bottom - header.rclBounds.top));
  DeleteEnhMetaFile(logo);
  EXPECT_EQ(nullptr, dc.getMetaFile(4242, &header));
  EXPECT_EQ(nullptr, dc.getMetaFile(4242, nullptr));
}

TEST(MetaFile, TheLogoShowsATubeSheetBesideTheName) {
  Canvas canvas(320, 120);
  DCRect r(10, 10, 300, 100);
  canvas.dc.playMetaFile(IDR_LOGO, r);
  ENHMETAHEADER header = {};
  HENHMETAFILE logo = canvas.dc.getMetaFile(IDR_LOGO, &header);
  // Only the header is needed, and it is a copy, so the handle can go at once.
  DeleteEnhMetaFile(logo);
  JRECT fitted = FitPicture(r, header.rclBounds.right - header.rclBounds.left,
                            header.rclBounds.bottom - header.rclBounds.top);
  JRECT ink = canvas.inkBox();
  EXPECT_GE(ink.left, fitted.left) << Text(ink) << " in " << Text(fitted);
  EXPECT_GE(ink.top, fitted.top);
  // One pixel is allowed for rounding when the picture is scaled.
  EXPECT_LE(ink.right, fitted.right + 1);
  EXPECT_LE(ink.bottom, fitted.bottom + 1);
  EXPECT_GT(ink.width(), 250);

  // Scaled by 300/619: the sheet's centre (100, 100) and the stem of the 'l' (312, 100).
  double s = 300.0 / 619;
  COLORREF sheetOrTube = canvas.dc.getPixel(10 + static_cast<int>(100 * s), 10 + static_cast<int>(70 * s));
  EXPECT_NE(WHITE, sheetOrTube);
  EXPECT_EQ(RGB(0x10, 0x2A, 0x5A), canvas.dc.getPixel(10 + static_cast<int>(350 * s), 10 + static_cast<int>(100 * s)));

  JDIB shot(canvas.dc, 24);
  EXPECT_TRUE(shot.writeToFile(JString((ScreensDir() + L"\\logo.bmp").c_str())));
}

TEST(MetaFile, PicturesKeepTheirAspectRatioAtTheTopLeftCorner) {
  TempDir dir;
  RecordBlock(dir.file(L"wide.emf").c_str(), 201, 101); // bounds 200 x 100
  RecordBlock(dir.file(L"tall.emf").c_str(), 101, 201);
  // Both pictures go into a 100 by 100 square at (10, 10). The wide one, 200 by 100, is halved to
  // 100 by 50 and ends at (110, 60); the tall one is its mirror case and ends at (60, 110).
  struct Case {
    wchar_t const *name;
    JRECT box;
  } cases[] = {{L"wide.emf", JRECT(10, 10, 110, 60)}, {L"tall.emf", JRECT(10, 10, 60, 110)}};
  for (auto &c : cases) {
    Canvas canvas(130, 130);
    canvas.dc.playMetaFile(dir.jfile(c.name), DCRect(10, 10, 100, 100));
    JRECT ink = canvas.inkBox();
    EXPECT_NEAR(c.box.left, ink.left, 1) << Text(ink);
    EXPECT_NEAR(c.box.top, ink.top, 1) << Text(ink);
    EXPECT_NEAR(c.box.right, ink.right, 1) << Text(ink);
    EXPECT_NEAR(c.box.bottom, ink.bottom, 1) << Text(ink);
  }
}

TEST(MetaFile, FilePathsTakeMacrosAndMissingPicturesDrawNothing) {
  TempDir dir;
  RecordBlock(dir.file(L"m.emf").c_str(), 21, 21);
  // The name in square brackets in the paths below is replaced by this variable's value.
  SetEnvironmentVariableW(L"LOGO_TEST_DIR", dir.path().c_str());
  Canvas canvas(40, 40);
  canvas.dc.playMetaFile(JString("[LOGO_TEST_DIR]\\m.emf"), DCRect(0, 0, 30, 30));
  EXPECT_EQ(RED, canvas.dc.getPixel(5, 5));

  // One canvas takes a missing file, a missing resource and a file that is no metafile; a single
  // check at the end shows that none of them left ink.
  Canvas none(40, 40);
  none.dc.playMetaFile(JString("[LOGO_TEST_DIR]\\absent.emf"), DCRect(0, 0, 30, 30));
  none.dc.playMetaFile(4242, DCRect(0, 0, 30, 30));
  WriteFileBytes(dir.file(L"foreign.emf"), std::vector<uint8_t>(300, 0x5A));
  none.dc.playMetaFile(dir.jfile(L"foreign.emf"), DCRect(0, 0, 30, 30));
  EXPECT_EQ(Text(JRECT()), Text(none.inkBox()));
}

} // namespace
