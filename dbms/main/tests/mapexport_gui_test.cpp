// The map page away from paper: drawn into a picture (a legend with every
// entry switched off keeps only the model line; an empty header leaves no
// title rectangle), stored as an enhanced metafile and as a bitmap scaled by
// the printer's resolution, and shown in the print preview, which turns with
// the printer's orientation and whose PRINT cancelled prints nothing.
#include "dbasefixture.h"
#include <dbms/mappage.h>
#include <dbms/mappreview.h>
#include <tavik/jdevcontext.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <algorithm>
#include <cstring>

using namespace dbasefixture;

namespace {

int const PAGE_W = 850, PAGE_H = 1100; // a letter page at 100 pixels per inch

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};

// Where pixels other than the background lie within a part of a picture.
Box Ink(JMemDC &dc, DCRect const &part, COLORREF background) {
  Box b;
  for (int y = part.y; y < part.y + part.height; ++y)
    for (int x = part.x; x < part.x + part.width; ++x)
      if (dc.getPixel(x, y) != background) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The printer serves Store Metafile, Store Bitmap and the preview as their
// reference: each such document leaves an empty job, which goes here.
void DropJobs(wchar_t const *title, std::vector<std::wstring> const &before, size_t count, unsigned boundMs) {
  RemovePdfs(WaitForNewPdfs(title, before, count, boundMs));
}

class MapPicture : public DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
    db->legend.header.footerTemplate.clear();
  }
  // The page drawn into a white picture of a letter page with half-inch margins.
  void draw(JMemDC &page) {
    page.setBkColor(0xFFFFFF);
    page.clear();
    db->drawPage(page, DCRect(50, 50, PAGE_W - 100, PAGE_H - 100));
  }
};

} // namespace

TEST_F(MapPicture, ALegendWithEveryEntryOffKeepsOnlyTheModelLine) {
  addEntry({1, 2}, L"an entry");
  db->legend[0]->show = 0;
  db->refreshMap();
  JMemDC page(PAGE_W, PAGE_H);
  draw(page);
  // The legend's four lines stand above the bottom of the rectangle: its left
  // half (headings, symbols, totals) stays blank, the model line shows at its right.
  page.setFont(L"Courier New", 8, 0, 400);
  int cw = 0, lh = 0;
  page.stringExtent(L"A", &cw, &lh);
  DCRect band(50, PAGE_H - 50 - 4 * lh, (PAGE_W - 100) / 2, 4 * lh);
  EXPECT_TRUE(Ink(page, band, 0xFFFFFF).empty());
  EXPECT_FALSE(Ink(page, DCRect(PAGE_W / 2, band.y, PAGE_W / 2 - 50, band.height), 0xFFFFFF).empty());

  db->legend[0]->show = 1;
  db->refreshMap();
  draw(page);
  EXPECT_FALSE(Ink(page, band, 0xFFFFFF).empty());
}

TEST_F(MapPicture, AnEmptyHeaderLeavesNoTitleRectangleTheMapStartsAtTheTop) {
  DbmsOpt.drawMapRect = false;
  JMemDC page(PAGE_W, PAGE_H);
  draw(page);
  // Nothing is drawn on the rectangle's first lines: no title and no frame.
  EXPECT_TRUE(Ink(page, DCRect(50, 50, PAGE_W - 100, 5), 0xFFFFFF).empty());
  db->legend.header.headerTemplate = L"TITLE";
  db->legend.header.clearExpanded();
  draw(page);
  EXPECT_FALSE(Ink(page, DCRect(50, 50, PAGE_W - 100, 5), 0xFFFFFF).empty());
  DbmsOpt.drawMapRect = true;
}

TEST_F(MapPicture, StoreMetafileWritesAnEnhancedMetafile) {
  std::wstring path = tmp.file(L"map.emf");
  std::vector<std::wstring> before = PdfPathsTitled(L"Map");
  db->storeMetafile(JString(path.c_str()));
  DropJobs(L"Map", before, 1, 30000);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ASSERT_GT(bytes.size(), 88u);
  uint32_t type = 0, signature = 0;
  std::memcpy(&type, &bytes[0], 4);
  std::memcpy(&signature, &bytes[40], 4);
  EXPECT_EQ(1u, type);                 // EMR_HEADER
  EXPECT_EQ(0x464D4520u, signature);   // " EMF"
}

TEST_F(MapPicture, StoreBitmapDividesThePageByTheResolutionsScale) {
  auto size = [](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    int32_t w = 0, h = 0;
    if (bytes.size() > 26) {
      std::memcpy(&w, &bytes[18], 4);
      std::memcpy(&h, &bytes[22], 4);
    }
    return std::make_pair(w, h < 0 ? -h : h);
  };
  std::vector<std::wstring> before = PdfPathsTitled(L"Map");
  // The test printer has 300 pixels per inch: half its page.
  db->storeBitmap(JString(tmp.file(L"300.bmp").c_str()));
  std::pair<int, int> half = size(tmp.file(L"300.bmp"));
  ASSERT_GT(half.first, 0);
  // At 600 (given to the page arithmetic): a quarter of the page.
  db->printerResolution = [] { return 600; };
  db->storeBitmap(JString(tmp.file(L"600.bmp").c_str()));
  std::pair<int, int> quarter = size(tmp.file(L"600.bmp"));
  EXPECT_EQ(half.first / 2, quarter.first);
  EXPECT_EQ(half.second / 2, quarter.second);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  DropJobs(L"Map", before, 2, 30000);
}

TEST_F(MapPicture, ThePreviewTurnsWithThePrintersOrientation) {
  addEntry({1, 2, 3}, L"previewed");
  db->legend.header.headerTemplate = L"PREVIEW";
  auto pageShape = [this](wchar_t const *screenshot) {
    double ratio = 0;
    // One step a tick: a step must not pump messages itself (the next tick would run it again inside).
    TickSteps steps({[] { return OpenDialog<MapPreviewDlg>(L"Map Print Preview") != nullptr; },
                     [&] {
                       MapPreviewDlg *d = OpenDialog<MapPreviewDlg>(L"Map Print Preview");
                       if (!d) return false;
                       HWND preview = d->getPreviewWin()->getWindow();
                       UpdateWindow(preview);
                       int w = 0;
                       std::vector<COLORREF> pixels = WindowPixels(preview, &w);
                       int h = w ? static_cast<int>(pixels.size()) / w : 0;
                       int left = w, right = -1, top = h, bottom = -1;
                       for (int y = 0; y < h; ++y)
                         for (int x = 0; x < w; ++x)
                           if (pixels[static_cast<size_t>(y * w + x)] == RGB(255, 255, 255)) {
                             left = std::min(left, x);
                             right = std::max(right, x);
                             top = std::min(top, y);
                             bottom = std::max(bottom, y);
                           }
                       if (right > left) ratio = static_cast<double>(right - left) / (bottom - top);
                       SaveWindowBmp(d->getWindow(), screenshot);
                       PostClick(d->getCancelButton());
                       return true;
                     }});
    db->commandHandler(DB_PRINT_PREVIEW);
    return ratio;
  };
  std::vector<std::wstring> before = PdfPathsTitled(L"Preview");
  double portrait = pageShape(L"dbms_preview");
  EXPECT_GT(portrait, 0.5);
  EXPECT_LT(portrait, 1.0);
  db->printer.setLandscapeMode(); // what Print Setup leaves for a landscape choice
  double landscape = pageShape(L"dbms_preview_landscape");
  EXPECT_GT(landscape, 1.0);
  EXPECT_LT(landscape, 2.0);
  DropJobs(L"Preview", before, 2, 30000);
}

TEST_F(MapPicture, PrintFromThePreviewCancelledPrintsNothingAndClosesIt) {
  std::vector<std::wstring> before = PdfPathsTitled(L"Map");
  std::vector<std::wstring> previews = PdfPathsTitled(L"Preview");
  bool closed = false;
  TickSteps steps({[&] {
    MapPreviewDlg *d = OpenDialog<MapPreviewDlg>(L"Map Print Preview");
    if (!d) return false;
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDCANCEL, BM_CLICK, 0, 0); });
    PostClick(d->getPrintButton());
    return true;
  }});
  db->commandHandler(DB_PRINT_PREVIEW);
  closed = OpenDialog<MapPreviewDlg>(L"Map Print Preview") == nullptr;
  EXPECT_TRUE(closed);
  EXPECT_EQ(before, PdfPathsTitled(L"Map"));
  DropJobs(L"Preview", previews, 1, 30000);
}

namespace {
// The printer's dialog record, as the toolkit's own printer tests reach it.
struct PrinterRecord : JPrintDC {
  static PRINTDLGW &of(JPrintDC &p) { return p.*(&PrinterRecord::printDlg); }
};
} // namespace

TEST_F(MapPicture, APrinterThatCannotBeOpenedWritesNoPicture) {
  ASSERT_TRUE(db->printer.choose(nullptr, false));
  PRINTDLGW &record = PrinterRecord::of(db->printer);
  GlobalFree(record.hDevNames);
  record.hDevNames = MissingPrinterNames();
  struct Case {
    void (DBase::*store)(JString const &);
    wchar_t const *file;
    char const *code;
  } const cases[] = {{&DBase::storeMetafile, L"map.emf", "(03-1017)"}, {&DBase::storeBitmap, L"map.bmp", "(03-1016)"}};
  for (Case const &c : cases) {
    boxes.clear();
    (db->*c.store)(tmp.jfile(c.file));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find(c.code));
    EXPECT_EQ(0u, boxes.lastText().find("Could not open printer.\n"));
    EXPECT_FALSE(Exists(tmp.file(c.file)));
  }
}
