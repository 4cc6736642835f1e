// The print preview on real windows: the printer page scaled into the window
// and centred on grey, the scale arithmetic, PRINT and Cancel, and the error
// when the printer cannot be opened.
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jprintpreview.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>

// Shows a JPrintPreviewDlg subclass on real windows and reads window pixels back to find where the
// page landed. PagePreview draws the same figure into the preview page and onto the printer, and
// records the sizes it was given, which the tests compare with the preview window. The PreviewGui
// fixture owns the parent window and the print counter, both of which outlive the dialog. A dialog
// shown with showPreview is deleted by its test, while ShowModal deletes the one it runs. Pixels
// and sizes may be read only after drawPage has run, so the helpers pump messages until then.
static TestApplication app("Preview Test");

class PagePreview : public JPrintPreviewDlg {
public:
  int draws = 0;
  int *prints; // outlives the dialog, which ShowModal deletes
  int pageWidth = 0, pageHeight = 0, inch = 0;
  bool preview = false;
  std::wstring jobTitle;

  PagePreview(JWindow *parent, JPrintDC *p, int *printCount)
      : JPrintPreviewDlg(parent, JString("Map Preview"), p), prints(printCount) {}

  // A frame an inch inside the page and a blue square in its top-left corner.
  void drawOn(JDevContext &dc, double s, int pw, int ph, int inch) {
    // All coordinates are in printer pixels and scaled last, so one routine serves both targets.
    // At 300 pixels per inch on a 2550 x 3300 page the frame is 300, 300, 1950, 2700; at scale
    // 0.25 it becomes 75, 75, 487, 675.
    DCRect frame = ScaleRect(DCRect(inch, inch, pw - 2 * inch, ph - 2 * inch), s);
    dc.setPen(RGB(0, 0, 0), PS_SOLID, 0);
    dc.drawRect(frame);
    dc.fillRect(ScaleRect(DCRect(inch, inch, 2 * inch, 2 * inch), s), RGB(0, 0, 255));
    dc.setFont(L"Arial", 24, 0, FW_NORMAL);
    dc.setAlign(1, 4);
    dc.setTextColor(RGB(0, 0, 0));
    // Only the position is used; the rectangle has no size and merely carries the point four
    // inches down through the same scaling.
    dc.textOut(ScaleRect(DCRect(inch, 4 * inch, 0, 0), s).x, ScaleRect(DCRect(inch, 4 * inch, 0, 0), s).y,
               JString("Tubesheet map preview"));
  }
  // The page bitmap is measured in window pixels, while the printer still reports its own, larger
  // units; the scale links the two. The sizes are kept in fields because the bitmap belongs to
  // this call.
  void drawPage(JMemDC *page) override {
    ++draws;
    pageWidth = page->width();
    pageHeight = page->height();
    preview = page->getIsPreview();
    // Read now, while the printer is open: by the time the tests look, the preview has closed it
    // again. The value is in printer pixels and has to be scaled before it is compared with the
    // window.
    inch = printer->pixelsPerInch();
    drawOn(*page, scale, printer->width(), printer->height(), printer->pixelsPerInch());
  }
  void printHandler() override {
    // Counted before the guard, so the counter shows that PRINT was handled even when no title is
    // set or the document cannot start.
    ++*prints;
    if (jobTitle.empty() || !printer->startDoc(JString(jobTitle.c_str()))) return;
    // The page must lie between startDoc and endDoc, and the drawing between startPage and
    // endPage. Scale 1.0 leaves the printer pixels as they are.
    printer->startPage();
    drawOn(*printer, 1.0, printer->width(), printer->height(), printer->pixelsPerInch());
    printer->endPage();
    printer->endDoc();
  }
};

namespace {

class TestPrinter : public JPrintDC {
public:
  void chooseMissingPrinter() {
    // A real choice comes first, so the print dialog data is filled in and only the device names
    // are wrong afterwards.
    ASSERT_TRUE(choose(nullptr, false));
    // The old block is released before its handle is overwritten, since nothing else here would
    // still refer to it.
    GlobalFree(printDlg.hDevNames);
    printDlg.hDevNames = MissingPrinterNames();
  }
};

class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Map") {}
  static Owner *make() {
    JArgList list;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 80);
    Owner *w = new Owner;
    w->init(nullptr, &list);
    return w;
  }
};

COLORREF const GREY = RGB(0x80, 0x80, 0x80);

class PreviewGui : public ::testing::Test {
protected:
  void SetUp() override {
    // The window classes have to be registered before the owner window is created from them.
    RegisterToolkitClasses();
    owner = Owner::make();
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
  }
  void TearDown() override {
    // The application lets go of the window before it is deleted, so it never holds a pointer to a
    // dead main window while the remaining messages are pumped.
    app.setMainWindow(nullptr);
    delete owner;
    PumpPending();
    // The previews opened the printer only for its page size.
    RemovePdfs(WaitForPdfs(L"Preview", 100, 500));
  }
  // Shows the dialog without a modal loop and returns after at least one drawPage. The caller must
  // delete the result. It suits only printers that open, because otherwise no draw would end the
  // wait.
  PagePreview *showPreview(JPrintDC *printer) {
    PagePreview *d = new PagePreview(owner, printer, &prints);
    d->show(true);
    PumpUntil([d] { return d->draws > 0; });
    Settle(200);
    return d;
  }
  COLORREF at(PagePreview *d, int x, int y) { return WindowPixel(d->getPreviewWin()->getWindow(), x, y); }
  // The first row from the top whose middle pixel is not grey.
  int pageTop(PagePreview *d) {
    JWindow *w = d->getPreviewWin();
    for (int y = 0; y < w->height(); ++y)
      if (at(d, w->width() / 2, y) != GREY) return y;
    // The middle column is grey from top to bottom: no page was drawn. As a real margin cannot be
    // negative, the comparison in the test then fails.
    return -1;
  }
  // The same scan along the middle row, from the left. It relies on the paper being white, so that
  // the first pixel other than grey is the page's edge.
  int pageLeft(PagePreview *d) {
    JWindow *w = d->getPreviewWin();
    for (int x = 0; x < w->width(); ++x)
      if (at(d, x, w->height() / 2) != GREY) return x;
    return -1;
  }
  Owner *owner = nullptr;
  int prints = 0;
};

} // namespace

TEST(PreviewArithmetic, ScaleAndScaledRectangles) {
  DCRect r = ScaleRect(DCRect(100, 200, 300, 400), 0.25);
  EXPECT_EQ(r.x, 25);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.width, 75);
  EXPECT_EQ(r.height, 100);
  r = ScaleRect(DCRect(-7, 7, 9, 3), 0.5); // toward zero
  // -3.5 becomes -3, where rounding down would give -4; likewise 3.5 becomes 3, 4.5 becomes 4 and
  // 1.5 becomes 1.
  EXPECT_EQ(r.x, -3);
  EXPECT_EQ(r.y, 3);
  EXPECT_EQ(r.width, 4);
  EXPECT_EQ(r.height, 1);
  // Portrait page in a wide window: the height decides; landscape in a tall one: the width.
  EXPECT_DOUBLE_EQ(PreviewScale(2550, 3300, 1000, 600), 0.98 * 600 / 3300);
  // The smaller ratio wins: 400 / 3300 is about 0.12 and 700 / 2550 about 0.27, so scaling by the
  // height would push the page out at the sides.
  EXPECT_DOUBLE_EQ(PreviewScale(3300, 2550, 400, 700), 0.98 * 400 / 3300);
  // A page without width gives scale 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(PreviewScale(0, 3300, 400, 700), 0.0);
}

TEST_F(PreviewGui, APortraitPageStandsCentredInTheWideWindow) {
  JPrintDC printer;
  PagePreview *d = showPreview(&printer);
  JWindow *w = d->getPreviewWin();
  int ww = w->width(), wh = w->height();
  // The checks below hold only where the height limits the page, so a window that is not wide ends
  // the test here.
  ASSERT_GT(ww, wh);
  EXPECT_TRUE(d->preview);
  EXPECT_GT(d->getScale(), 0);
  // 98 % of the client height, centred.
  EXPECT_NEAR(d->pageHeight, wh * 0.98, 1.0);
  EXPECT_LT(d->pageWidth, d->pageHeight);
  // Both sides use the same integer halving: a window 600 high takes a page of 588 and leaves 6
  // rows above it.
  EXPECT_EQ(pageTop(d), (wh - d->pageHeight) / 2);
  EXPECT_EQ(pageLeft(d), (ww - d->pageWidth) / 2);
  EXPECT_EQ(at(d, 2, wh / 2), GREY);
  EXPECT_EQ(at(d, ww - 3, wh / 2), GREY);
  // The blue square an inch in from the page's corner.
  int left = (ww - d->pageWidth) / 2, top = (wh - d->pageHeight) / 2;
  // The square is scaled to page pixels first and then shifted by the page's offset in the window.
  // Its centre is sampled, so a pixel of rounding at the edges does not matter.
  DCRect square = d->scaleRect(DCRect(d->inch, d->inch, 2 * d->inch, 2 * d->inch));
  EXPECT_EQ(at(d, left + square.x + square.width / 2, top + square.y + square.height / 2), RGB(0, 0, 255));
  // Two pixels in from the corner is still outside the frame, so this is bare paper.
  EXPECT_EQ(at(d, left + 2, top + 2), RGB(255, 255, 255));
  EXPECT_FALSE(printer.isValid()); // served only to give the page size
  EXPECT_FALSE(SaveWindowBmp(d->getWindow(), L"print_preview").empty());
  delete d;
}

TEST_F(PreviewGui, ALandscapePageInATallWindowTakesTheWidth) {
  JPrintDC printer;
  printer.setLandscapeMode();
  PagePreview *d = showPreview(&printer);
  d->resize(420, 760);
  d->configureAll(false);
  Settle(300);
  d->getPreviewWin()->update();
  // The new size must have reached the preview window before the redraw is requested; otherwise
  // the recorded page sizes could still belong to the wide layout.
  PumpUntil([d] { return d->getPreviewWin()->width() < d->getPreviewWin()->height(); });
  d->getPreviewWin()->invalidate();
  Settle(400);
  JWindow *w = d->getPreviewWin();
  ASSERT_LT(w->width(), w->height());
  EXPECT_GT(d->pageWidth, d->pageHeight);
  EXPECT_NEAR(d->pageWidth, w->width() * 0.98, 1.0);
  EXPECT_EQ(pageLeft(d), (w->width() - d->pageWidth) / 2);
  EXPECT_EQ(pageTop(d), (w->height() - d->pageHeight) / 2);
  EXPECT_FALSE(SaveWindowBmp(d->getWindow(), L"print_preview_landscape").empty());
  delete d;
}

TEST_F(PreviewGui, PrintPrintsOnceAndClosesWithOk) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  JPrintDC printer;
  PagePreview *d = new PagePreview(owner, &printer, &prints);
  // A title of its own lets the test pick out its document among whatever else has been printed.
  std::wstring title = UniqueDocTitle(L"preview-print");
  d->jobTitle = title;
  EXPECT_EQ(Narrow(static_cast<wchar_t *>(static_cast<JLabel *>(d->getPrintButton())->getText())), "PRINT");
  // Set up before ShowModal, which returns only once the dialog has closed; a click written after
  // it would come too late.
  ClickWhenShown print(d->getPrintButton()->getWindow());
  EXPECT_TRUE(ShowModal(d));
  // The dialog is gone by now, which is why the count lives in the fixture and not in the dialog.
  EXPECT_EQ(prints, 1);

  std::vector<PrintedPdf> pdfs = WaitForPdfs(title, 1);
  // Removed before the assertions, since a failing one leaves the test at once and would leave the
  // documents behind.
  RemovePdfs(pdfs);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_preview_page", {{1, "Tubesheet map preview"}}));
}

TEST_F(PreviewGui, CancelClosesWithoutPrinting) {
  JPrintDC printer;
  PagePreview *d = new PagePreview(owner, &printer, &prints);
  std::wstring title = UniqueDocTitle(L"preview-cancel");
  // With a title set, printHandler would really produce a document if Cancel reached it, so
  // finding none means something.
  d->jobTitle = title;
  ClickWhenShown cancel(d->getCancelButton()->getWindow());
  EXPECT_FALSE(ShowModal(d));
  EXPECT_EQ(prints, 0);
  EXPECT_TRUE(WaitForPdfs(title, 1, 3000).empty());
}

TEST_F(PreviewGui, APrinterThatCannotBeOpenedLeavesThePreviewGrey) {
  TestPrinter printer;
  printer.chooseMissingPrinter();
  BoxRecorder boxes;
  PagePreview *d = new PagePreview(owner, &printer, &prints);
  d->show(true);
  // Waits for the box and not for a draw as showPreview does, because drawPage is never called
  // here.
  PumpUntil([&] { return boxes.count() > 0; });
  Settle(200);
  EXPECT_EQ(d->draws, 0);
  ASSERT_GE(boxes.count(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text and leaves the rest open.
  EXPECT_EQ(boxes.lastText().rfind("Could not open printer.\n", 0), 0u) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(01-1015)"), std::string::npos) << boxes.lastTitle();
  JWindow *w = d->getPreviewWin();
  EXPECT_EQ(at(d, w->width() / 2, w->height() / 2), GREY);
  delete d;
}
