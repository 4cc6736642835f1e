// The printer context and the line printer. The pagination arithmetic is
// checked on its own; everything else prints real pages on the PDF printer of
// the test run (scripts/printer) and reads them back: page counts, titles and
// orientation from the PDF's bytes here, the texts on each page afterwards
// (tavik/tests/printed_pages.sh) from the copies kept under screens.
#include <gtest/gtest.h>
#include <tavik/jprintdc.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The line printer with its state open to the test.
class TestPrinter : public JLinePrintDC {
public:
  // A reference to the live structure, so a test can look at the flags and page numbers that the
  // setters store.
  PRINTDLGW &dialog() { return printDlg; }
  bool pageOpen() const { return isPageOpen; }
  bool docOpen() const { return isDocOpen; }
  // GlobalLock fails on a missing handle, and -1 then tells "no driver settings" from a real
  // count.
  int driverCopies() {
    DEVMODEW *mode = static_cast<DEVMODEW *>(GlobalLock(printDlg.hDevMode));
    int copies = mode ? mode->dmCopies : -1;
    if (mode) GlobalUnlock(printDlg.hDevMode);
    return copies;
  }
  // Points the chosen printer at a device that does not exist.
  void chooseMissingPrinter() {
    // The choice comes first because it fills both handles. A failed assertion here leaves only
    // this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(choose(nullptr, false));
    // The old block is freed before its handle is overwritten, or it would leak. The driver
    // settings stay as they are, so only the device names lead nowhere.
    GlobalFree(printDlg.hDevNames);
    printDlg.hDevNames = MissingPrinterNames();
  }
};

// Height of "A" and the page height of the default printer in a font of the
// given points, measured apart from the code under test.
struct PrinterMetrics {
  // All zero when there is no default printer; a caller can test lineHeight before counting lines
  // with it.
  int lineHeight = 0;
  int pageHeight = 0;
  int dpi = 0;
};
PrinterMetrics MeasureDefaultPrinter(wchar_t const *face, int points) {
  PrinterMetrics m;
  PRINTDLGW pd = {};
  pd.lStructSize = sizeof pd;
  // Returns the default printer's settings without showing a dialog. The system requires both
  // handles to be null on entry for this, which the zeroed structure gives.
  pd.Flags = PD_RETURNDEFAULT;
  if (!PrintDlgW(&pd)) return m;
  DEVNAMES *names = static_cast<DEVNAMES *>(GlobalLock(pd.hDevNames));
  wchar_t const *base = reinterpret_cast<wchar_t const *>(names);
  DEVMODEW *mode = static_cast<DEVMODEW *>(GlobalLock(pd.hDevMode));
  // The offsets in DEVNAMES count characters from the start of the structure, hence the wchar_t
  // base. An information context answers measurements without starting a print job.
  HDC ic = CreateICW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode);
  m.dpi = GetDeviceCaps(ic, LOGPIXELSY);
  m.pageHeight = GetDeviceCaps(ic, VERTRES);
  // A negative height asks for the character height without the internal leading, the usual
  // meaning of a point size: 10 points at 600 dpi give -83.
  HFONT font = CreateFontW(-MulDiv(points, m.dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0,
                           0, face);
  HGDIOBJ old = SelectObject(ic, font);
  SIZE a = {};
  GetTextExtentPoint32W(ic, L"A", 1, &a);
  m.lineHeight = a.cy;
  // The font must be out of the context before it is deleted, so the old one is selected back
  // first.
  SelectObject(ic, old);
  DeleteObject(font);
  DeleteDC(ic);
  // Both blocks belong to the caller of PrintDlgW. They are unlocked and freed only now because
  // the names and settings were read through their locked pointers.
  GlobalUnlock(pd.hDevMode);
  GlobalUnlock(pd.hDevNames);
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
  return m;
}

// A failed write marks the test as failed but returns only from this helper.
void WriteText(std::wstring const &path, std::string const &text) {
  ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
}

std::string LineName(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Line %03d of the report", i);
  return buf;
}

class Printing : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test, which "
                                      "starts the PDF printer";
  }
  // The PDFs titled title, removed from the printer's folder once read.
  std::vector<PrintedPdf> printed(std::wstring const &title, size_t count = 1) {
    // Printing goes on after endDoc returns, so this waits for the given number of jobs. Removing
    // them once read keeps them out of later searches.
    std::vector<PrintedPdf> pdfs = WaitForPdfs(title, count);
    RemovePdfs(pdfs);
    return pdfs;
  }
};

} // namespace

// ---- pagination, without a printer ----------------------------------------------

TEST(LinePagination, TextIsCutAtLineEnds) {
  // A piece is its start, its length without the line end, and whether a line end followed. In
  // "ab\ncd\n" the second piece starts at 3, past the line end at 2, and no empty piece follows
  // the last line end.
  struct Case {
    wchar_t const *text;
    std::vector<LinePiece> pieces;
  } const cases[] = {
      {L"", {}},
      {L"abc", {{0, 3, false}}},
      {L"abc\n", {{0, 3, true}}},
      {L"\n", {{0, 0, true}}},
      {L"a\n\nbc", {{0, 1, true}, {2, 0, true}, {3, 2, false}}},
      {L"ab\ncd\n", {{0, 2, true}, {3, 2, true}}},
  };
  for (auto const &c : cases) {
    std::vector<LinePiece> got = SplitAtLineEnds(c.text, static_cast<int>(wcslen(c.text)));
    // Stops here on a wrong count, since the loop below indexes the expected pieces by the
    // result's size.
    ASSERT_EQ(got.size(), c.pieces.size()) << Narrow(c.text);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].start, c.pieces[i].start) << Narrow(c.text) << " piece " << i;
      EXPECT_EQ(got[i].length, c.pieces[i].length) << Narrow(c.text) << " piece " << i;
      EXPECT_EQ(got[i].endsLine, c.pieces[i].endsLine) << Narrow(c.text) << " piece " << i;
    }
  }
}

TEST(LinePagination, PiecesContinueTheLineUntilALineEndAndBreakPagesAtTheBottom) {
  // The steps are one sequence: each starts from the cursor the step before left behind, so their
  // order matters.
  struct Step {
    int w, h;
    bool endsLine;
    bool newPage;
    int x, y;          // where the piece goes
    int afterX, afterY; // the cursor after it
  } const steps[] = {
      {50, 25, false, false, 100, 0, 150, 0},  // "abc" then...
      {40, 25, true, false, 150, 0, 120, 25},  // ..."def\n" on the same line; next line at the margin
      {70, 25, true, false, 120, 25, 120, 50},
      {70, 25, true, false, 120, 50, 120, 75},
      {70, 25, true, true, 120, 0, 120, 25},   // 75 + 25 reaches the page height 100: a new page
      {10, 25, false, false, 120, 25, 130, 25},
  };
  // The cursor starts at 100, left of the margin 120. The first piece is placed at 100 all the
  // same; the margin takes effect only after a line end.
  LinePrintCursor cursor = {100, 0, 120};
  int i = 0;
  for (auto const &s : steps) {
    // Returns where the piece goes and moves the cursor past it in the same call. At y = 50 a
    // piece ends at 75, above the page height 100, and stays on the page; at y = 75 it would end
    // at exactly 100 and moves to the top of a new one.
    LinePlacement p = PlaceLinePiece(cursor, s.w, s.h, s.endsLine, 100);
    EXPECT_EQ(p.newPage, s.newPage) << "step " << i;
    EXPECT_EQ(p.x, s.x) << "step " << i;
    EXPECT_EQ(p.y, s.y) << "step " << i;
    EXPECT_EQ(cursor.curX, s.afterX) << "step " << i;
    EXPECT_EQ(cursor.curY, s.afterY) << "step " << i;
    ++i;
  }
}

TEST(LinePagination, MarginIsTruncatedPixels) {
  EXPECT_EQ(MarginPixels(300, 0.5f), 150);
  // 300 x 0.333 is 99.9 and is cut to 99, not rounded to 100.
  EXPECT_EQ(MarginPixels(300, 0.333f), 99);
  EXPECT_EQ(MarginPixels(600, 1.25f), 750);
  EXPECT_EQ(MarginPixels(0, 1.0f), 0);
}

// ---- the printer context ---------------------------------------------------------

TEST(PrintContext, BeforeAnyChoiceNothingIsOpenAndOneCopyIsPrinted) {
  TestPrinter p;
  EXPECT_EQ(p.getNumCopy(), 1);
  EXPECT_EQ(p.getOrientation(), 0);
  EXPECT_FALSE(p.isValid());
  EXPECT_EQ(p.getFirstPage(), -1);
  EXPECT_EQ(p.getLastPage(), -1);
  EXPECT_TRUE(p.isAllPage());
  EXPECT_EQ(p.getPageFlag(), 0u);
  // With no device open, resolution and page size read as 0.
  EXPECT_EQ(p.pixelsPerInch(), 0);
  EXPECT_EQ(p.Width(), 0);
  EXPECT_EQ(p.Height(), 0);
  EXPECT_EQ(p.dialog().lStructSize, sizeof(PRINTDLGW));
  EXPECT_EQ(p.dialog().Flags, static_cast<DWORD>(PD_HIDEPRINTTOFILE | PD_NOSELECTION));
  p.endPage(); // nothing is open: nothing happens
  p.endDoc();
  EXPECT_FALSE(p.isValid());
  // Stored only; the next choose sets its own.
  p.setFromToPage(3, 7);
  p.setMinMaxPage(1, 9);
  EXPECT_EQ(p.dialog().nFromPage, 3);
  EXPECT_EQ(p.dialog().nToPage, 7);
  EXPECT_EQ(p.dialog().nMinPage, 1);
  EXPECT_EQ(p.dialog().nMaxPage, 9);
}

TEST_F(Printing, StartDocWithoutAChoiceTakesTheDefaultPrinter) {
  TestPrinter p;
  std::wstring title = UniqueDocTitle(L"two-pages");
  // No choose came before, so the default printer has to be looked up by startDoc itself.
  ASSERT_TRUE(p.startDoc(JString(title.c_str())));
  EXPECT_TRUE(p.isValid());
  EXPECT_TRUE(p.docOpen());
  // Page geometry in printer pixels; the vertical resolution is the one used.
  EXPECT_EQ(p.pixelsPerInch(), GetDeviceCaps(p.getHDC(), LOGPIXELSY));
  EXPECT_GE(p.pixelsPerInch(), 300);
  EXPECT_EQ(p.Width(), GetDeviceCaps(p.getHDC(), HORZRES));
  EXPECT_EQ(p.Height(), GetDeviceCaps(p.getHDC(), VERTRES));
  EXPECT_EQ(p.width(), p.Width());
  EXPECT_EQ(p.height(), p.Height());
  EXPECT_GT(p.Height(), p.Width()); // the default is portrait
  EXPECT_EQ(p.getNumCopy(), 1);
  EXPECT_EQ(p.driverCopies(), 1);
  // Positions are in printer pixels, so they are built from the resolution to stay one inch from
  // the edges on any printer.
  int inch = p.pixelsPerInch();
  for (int page = 1; page <= 2; ++page) {
    ASSERT_TRUE(p.startPage());
    p.setFont(L"Arial", 24, 0, FW_NORMAL);
    p.wprintf(inch, inch, "Printed page %d of two", page);
    p.drawRect(DCRect(inch, 2 * inch, p.Width() - 2 * inch, inch));
    p.endPage();
    EXPECT_FALSE(p.pageOpen());
  }
  p.endDoc();
  EXPECT_FALSE(p.isValid());
  // Ending twice must be harmless, as callers may clean up without knowing whether the document is
  // still open.
  p.endDoc(); // a second end does nothing
  EXPECT_FALSE(p.isValid());

  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 2);
  EXPECT_FALSE(pdfs[0].rotated);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_two_pages", {{1, "Printed page 1 of two"}, {2, "Printed page 2 of two"}}));
}

TEST_F(Printing, LandscapeWithoutAChoiceTakesTheDefaultPrinterSilently) {
  TestPrinter p;
  // Set while no printer has been chosen, so the orientation has to be kept and applied when
  // startDoc fetches the default one. The page being wider than high shows that it reached the
  // device.
  p.setOrientation(DMORIENT_LANDSCAPE);
  EXPECT_EQ(p.getOrientation(), 2);
  EXPECT_TRUE(p.isLandscape());
  EXPECT_FALSE(p.isPortrait());
  std::wstring title = UniqueDocTitle(L"landscape");
  ASSERT_TRUE(p.startDoc(JString(title.c_str())));
  EXPECT_GT(p.Width(), p.Height());
  ASSERT_TRUE(p.startPage());
  p.setFont(L"Arial", 24, 0, FW_NORMAL);
  p.wprintf(p.pixelsPerInch(), p.pixelsPerInch(), "A landscape page");
  p.endPage();
  p.endDoc();
  // The orientation stays for the next documents.
  EXPECT_TRUE(p.isLandscape());
  p.setPortraitMode();
  EXPECT_TRUE(p.isPortrait());

  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(pdfs[0].rotated);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_landscape", {{1, "A landscape page"}}));
}

TEST_F(Printing, ChoosingAgainClosesTheOpenDocument) {
  TestPrinter p;
  std::wstring title = UniqueDocTitle(L"closed-by-choose");
  ASSERT_TRUE(p.startDoc(JString(title.c_str())));
  ASSERT_TRUE(p.startPage());
  // The page and the document are left open here. choose has to end both, or the job would not
  // reach the folder with its page.
  p.textOut(300, 300, L"Closed by choose", 16);
  ASSERT_TRUE(p.choose(nullptr, false));
  EXPECT_FALSE(p.isValid());
  EXPECT_FALSE(p.pageOpen());
  EXPECT_FALSE(p.docOpen());
  EXPECT_EQ(p.driverCopies(), 1);
  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
}

TEST_F(Printing, ANewDocumentEndsTheOneStillOpen) {
  TestPrinter p;
  std::wstring first = UniqueDocTitle(L"left-open"), second = UniqueDocTitle(L"next-doc");
  ASSERT_TRUE(p.startDoc(JString(first.c_str())));
  ASSERT_TRUE(p.startPage());
  p.textOut(300, 300, L"Left open", 9);
  // Starting the second document must end the first one's page and then the document itself. The
  // two titles let the jobs be told apart afterwards.
  ASSERT_TRUE(p.startDoc(JString(second.c_str())));
  ASSERT_TRUE(p.startPage());
  p.textOut(300, 300, L"Next", 4);
  p.endPage();
  p.endDoc();
  std::vector<PrintedPdf> a = printed(first), b = printed(second);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].pages, 1);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].pages, 1);
}

namespace {
// A complete one-page PDF with the given title, as the printer writes them.
std::string PdfTitled(std::wstring const &title) {
  // One page object and an information object with the title; the trailer points to the latter.
  return "%PDF-1.4\n1 0 obj\n<< /Type /Page >>\nendobj\n2 0 obj\n<< /Title (" + Narrow(title) +
         ") >>\nendobj\ntrailer\n<< /Info 2 0 R >>\n%%EOF\n";
}
} // namespace

// Other programs and other test runs print into the same folder, with the
// same titles: jobs found by a title are only the ones this process printed.
TEST_F(Printing, OnlyTheJobsThisProcessPrintedAreFoundByTheirTitle) {
  std::wstring title = UniqueDocTitle(L"shared-title");
  // Both plants get a file name built from the shared title, so the name alone would match. The
  // first carries the bare title inside, the second the title with another run's mark after it.
  struct Foreign {
    std::wstring printedTitle;
  } const foreign[] = {
      {title},                                       // an earlier print of another program
      {title + L"-run01dab0000c0ffee0-4242"},        // another test run's job of the title
  };
  std::vector<PrintedPdf> planted;
  // Counts up with each plant, so the second file does not overwrite the first.
  int job = 900000;
  for (Foreign const &f : foreign) {
    PrintedPdf p;
    p.path = PdfDir() + L"\\" + title + L"-job_" + std::to_wstring(job++) + L".pdf";
    std::string bytes = PdfTitled(f.printedTitle);
    ASSERT_TRUE(WriteFileBytes(p.path, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    // Makes sure the planted title can be read. Otherwise the searches below could come back empty
    // just because the file was unreadable.
    ASSERT_EQ(ReadPdf(p.path).title, f.printedTitle);
    planted.push_back(p);
  }
  EXPECT_TRUE(PdfPathsTitled(title).empty());
  // The last argument is the time to wait: none, as nothing has been printed yet.
  EXPECT_TRUE(WaitForPdfs(title, 1, 0).empty());

  TestPrinter p;
  ASSERT_TRUE(p.startDoc(JString(title.c_str())));
  ASSERT_TRUE(p.startPage());
  p.textOut(300, 300, L"Mine", 4);
  p.endPage();
  p.endDoc();
  std::vector<PrintedPdf> pdfs = printed(title);
  // The plants are removed before the checks, so a failing one does not leave them in the folder.
  RemovePdfs(planted);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].title, title);
  for (PrintedPdf const &f : planted) EXPECT_NE(pdfs[0].path, f.path);
}

TEST_F(Printing, PrintToFileWritesThePrintersOutputIntoTheFile) {
  TempDir tmp;
  std::wstring file = tmp.file(L"job.ps");
  TestPrinter p;
  ASSERT_TRUE(p.setOutputFile(file.c_str()));
  std::wstring title = UniqueDocTitle(L"to-file");
  ASSERT_TRUE(p.startDoc(JString(title.c_str())));
  for (int page = 0; page < 3; ++page) {
    ASSERT_TRUE(p.startPage());
    p.textOut(300, 300, L"On file", 7);
    p.endPage();
  }
  p.endDoc();
  // Read only after endDoc, when the whole output has been written.
  std::vector<uint8_t> raw = ReadFileBytes(file);
  std::string ps(raw.begin(), raw.end());
  // The output is PostScript: "%!PS" opens it, and the "%%" comments carry the document title and
  // the page count.
  EXPECT_EQ(ps.compare(0, 4, "%!PS"), 0);
  EXPECT_NE(ps.find("%%Title: " + Narrow(title)), std::string::npos);
  EXPECT_NE(ps.find("%%Pages: 3"), std::string::npos);

  // Back to the printer.
  ASSERT_TRUE(p.setOutputFile(nullptr));
  std::wstring paper = UniqueDocTitle(L"back-to-paper");
  // The same printer object again, so a file name still kept from the first job would show as a
  // missing PDF.
  ASSERT_TRUE(p.startDoc(JString(paper.c_str())));
  ASSERT_TRUE(p.startPage());
  p.textOut(300, 300, L"On paper", 8);
  p.endPage();
  p.endDoc();
  std::vector<PrintedPdf> pdfs = printed(paper);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
}

TEST_F(Printing, AMissingPrinterFailsToStartAndLeavesNothingOpen) {
  TestPrinter p;
  p.chooseMissingPrinter();
  // The choice itself succeeded; the missing device shows only when startDoc tries to open it.
  EXPECT_FALSE(p.startDoc(JString("never printed")));
  EXPECT_FALSE(p.isValid());
  EXPECT_FALSE(p.docOpen());
  // Ending after a failed start must do nothing, so callers need no special case.
  p.endDoc();
}

// ---- the line printer --------------------------------------------------------------

TEST_F(Printing, TextContinuesTheLineUntilALineEnd) {
  TestPrinter p;
  EXPECT_EQ(p.getX(), 100);
  EXPECT_EQ(p.getY(), 0);
  EXPECT_EQ(p.getLeftMargin(), 100);
  p.setLeftMargin(1.0f); // without a document the margin is 0
  EXPECT_EQ(p.getLeftMargin(), 0);
  // A margin of 0 leaves the position at 100: setLeftMargin moves it out to a larger margin but
  // does not pull it back to a smaller one.
  EXPECT_EQ(p.getX(), 100);

  std::wstring title = UniqueDocTitle(L"lines");
  ASSERT_TRUE(p.startDoc(JString(title.c_str())));
  ASSERT_TRUE(p.startPage());
  p.setFont(L"Courier New", 12, 0, FW_NORMAL);
  // Set again inside the document, because inches become pixels only at a known resolution. Half
  // an inch at 300 dpi or more is at least 150 pixels, beyond the starting 100.
  p.setLeftMargin(0.5f);
  int margin = p.pixelsPerInch() / 2;
  EXPECT_EQ(p.getLeftMargin(), margin);
  EXPECT_EQ(p.getX(), margin); // moved out to the margin

  int w = 0, h = 0;
  // Measured in the font in use and with the trailing space, so the width is just how far the next
  // piece must be moved along.
  p.getTextExtent(L"Alpha ", 6, &w, &h);
  p.printText(JString("Alpha "));
  EXPECT_EQ(p.getX(), margin + w);
  EXPECT_EQ(p.getY(), 0);
  p.printText(JString("Beta\n"));
  // "Beta" went on the line "Alpha " had begun; its line end takes x back to the margin and y down
  // by one line.
  EXPECT_EQ(p.getX(), margin);
  EXPECT_EQ(p.getY(), h);
  p.print("%d items at %s\n", 3, "the end");
  EXPECT_EQ(p.getY(), 2 * h);
  // The prompt goes in front of the formatted text, giving "Tube: R12C34" on the page.
  p.printPrompt(L"Tube", "R%dC%d\n", 12, 34);
  EXPECT_EQ(p.getY(), 3 * h);
  p.printText(JString("\n\nAfter two empty lines"));
  // Two line ends take y from 3 to 5 lines. The text after them has no line end, so y stays on its
  // line.
  EXPECT_EQ(p.getY(), 5 * h);
  p.endPage();
  p.endDoc();

  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_lines",
                   {{1, "Alpha Beta"}, {1, "3 items at the end"}, {1, "Tube: R12C34"}, {1, "After two empty lines"}}));
}

TEST_F(Printing, ATextFileContinuesOnANewPageFromTheTop) {
  // Must use the same face and size as the printFile call below, or the expected page breaks would
  // not fit.
  PrinterMetrics m = MeasureDefaultPrinter(L"Courier New", 10);
  ASSERT_GT(m.lineHeight, 0);
  // Lines on a page: a line goes on while its bottom stays above the page's.
  int perPage = 0;
  while ((perPage + 1) * m.lineHeight < m.pageHeight) ++perPage;
  // With lines of 25 on a page of 100 the count above gives 3, not 4: a fourth line would touch
  // the bottom. The long report fills two such pages and puts 5 lines on a third.
  struct Case {
    int lines, pages, linesOnLastPage;
  } const cases[] = {
      {2 * perPage + 5, 3, 5},
      {perPage, 1, perPage}, // a full page and no blank one after it
  };
  for (auto const &c : cases) {
    TempDir tmp;
    // The document takes the file's path as its title, so a unique file name is what lets the job
    // be found.
    std::wstring path = tmp.file(UniqueDocTitle(L"report") + L".txt");
    std::string text;
    for (int i = 1; i <= c.lines; ++i) text += LineName(i) + "\r\n";
    WriteText(path, text);

    BoxRecorder boxes;
    TestPrinter p;
    p.printFile(path.c_str(), L"Courier New", 10);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(p.isValid());
    // The position survives the end of the document. After an exactly full page it is still at
    // that page's bottom, as a new page starts only when another line needs it.
    EXPECT_EQ(p.getY(), c.linesOnLastPage * m.lineHeight) << c.lines;

    std::vector<PrintedPdf> pdfs = printed(path); // the document is named by the file
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(pdfs[0].pages, c.pages) << c.lines;
    if (c.pages != 3) continue;
    // The first and last line of each page pin both breaks: line perPage closes page 1 and perPage
    // + 1 opens page 2.
    EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_text_file",
                                 {{1, LineName(1)},
                                  {1, LineName(perPage)},
                                  {2, LineName(perPage + 1)},
                                  {2, LineName(2 * perPage)},
                                  {3, LineName(2 * perPage + 1)},
                                  {3, LineName(c.lines)}}));
  }
}

namespace {
// A pipe that serves two lines and then breaks off.
DWORD WINAPI ServeTwoLinesThenDisconnect(void *pipe) {
  HANDLE h = static_cast<HANDLE>(pipe);
  // Waits until printFile opens the pipe. If it was quicker the call fails at once, which does no
  // harm as the two are connected.
  ConnectNamedPipe(h, nullptr);
  char const text[] = "first line\nsecond line\n";
  DWORD n = 0;
  // One less than the array size leaves out the terminating zero.
  WriteFile(h, text, sizeof text - 1, &n, nullptr);
  // Waits until the reader has taken everything. Disconnecting throws unread data away, so without
  // this the two lines could be lost.
  FlushFileBuffers(h);
  // The reader's next read then fails with an error, where closing the handle would look like the
  // end of the data.
  DisconnectNamedPipe(h);
  return 0;
}
} // namespace

TEST_F(Printing, AReadErrorIsReportedAfterWhatWasRead) {
  std::wstring path = L"\\\\.\\pipe\\" + UniqueDocTitle(L"tavik-print");
  HANDLE pipe = CreateNamedPipeW(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                 nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  // Serving needs its own thread: it blocks until printFile, running on this one, opens the pipe
  // and reads from it.
  HANDLE server = CreateThread(nullptr, 0, &ServeTwoLinesThenDisconnect, pipe, 0, nullptr);
  BoxRecorder boxes;
  TestPrinter p;
  p.printFile(path.c_str(), L"Arial", 12);
  // The server has to be finished before the pipe handle it uses is closed; the limit of ten
  // seconds keeps a stuck one from hanging the test run.
  WaitForSingleObject(server, 10000);
  CloseHandle(server);
  CloseHandle(pipe);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Error while reading '" + Narrow(path) + "'.");
  EXPECT_NE(boxes.lastTitle().find("(01-1012)"), std::string::npos) << boxes.lastTitle();
  EXPECT_FALSE(p.isValid()); // the document was ended all the same
  EXPECT_EQ(p.getX(), p.getLeftMargin());
  std::vector<PrintedPdf> pdfs = printed(path);
  // What was read before the error is still printed, as a complete one-page job.
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_read_error", {{1, "first line"}, {1, "second line"}}));
}

TEST_F(Printing, ALongLineArrivesInPiecesButStaysOneLine) {
  PrinterMetrics m = MeasureDefaultPrinter(L"Courier New", 8);
  TempDir tmp;
  std::wstring path = tmp.file(UniqueDocTitle(L"long") + L".txt");
  // 2500 characters without a line end, then one short line. However many pieces the long line is
  // read in, only the two line ends may move the position down.
  WriteText(path, std::string(2500, 'x') + "\nend\n");
  TestPrinter p;
  p.printFile(path.c_str(), L"Courier New", 8);
  EXPECT_EQ(p.getY(), 2 * m.lineHeight);
  EXPECT_EQ(p.getX(), p.getLeftMargin());
  std::vector<PrintedPdf> pdfs = printed(path);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
}

TEST_F(Printing, MacrosInTheFilePathAreSpelledOut) {
  TempDir tmp;
  std::wstring name = UniqueDocTitle(L"macro") + L".txt";
  std::wstring path = tmp.file(name);
  WriteText(path, "Found through a macro\n");
  SetEnvironmentVariableW(L"TAVIK_PRINT_DIR", tmp.path().c_str());
  TestPrinter p;
  p.printFile((L"[TAVIK_PRINT_DIR]\\" + name).c_str(), L"Arial", 12);
  // A null value removes the variable, so later tests do not see it.
  SetEnvironmentVariableW(L"TAVIK_PRINT_DIR", nullptr);
  // Found by the full path: the document is titled with the spelled-out name, not with the macro
  // as it was passed.
  std::vector<PrintedPdf> pdfs = printed(path);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"print_macro_path", {{1, "Found through a macro"}}));
}

TEST(LinePrintFile, AFileThatCannotBeOpenedPrintsAndShowsNothing) {
  BoxRecorder boxes;
  TempDir tmp;
  // The folder is empty, so the first path does not exist; the second names a variable that is not
  // set, and the third never closes its bracket.
  struct Case {
    std::wstring path;
  } const cases[] = {
      {tmp.file(L"missing.txt")},
      {L"[TAVIK_UNSET_VARIABLE]\\report.txt"},  // cannot be spelled out
      {L"[TAVIK_UNCLOSED\\report.txt"},
  };
  for (auto const &c : cases) {
    TestPrinter p;
    p.printFile(c.path.c_str(), L"Arial", 10);
    EXPECT_FALSE(p.isValid()) << Narrow(c.path);
    // y still 0 shows that no line was placed.
    EXPECT_EQ(p.getY(), 0) << Narrow(c.path);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(LinePrintFile, APrinterThatCannotOpenIsReported) {
  TempDir tmp;
  std::wstring path = tmp.file(L"report.txt");
  WriteText(path, "never printed\n");
  BoxRecorder boxes;
  TestPrinter p;
  p.chooseMissingPrinter();
  p.printFile(path.c_str(), L"Arial", 10);
  ASSERT_EQ(boxes.count(), 1u);
  // The dialog library's current error is part of the message, so the expected text asks for it in
  // the same way.
  EXPECT_EQ(boxes.lastText(), "Could not open printer.\n" + Narrow(GetCommDlgError()));
  EXPECT_NE(boxes.lastTitle().find("(01-1011)"), std::string::npos) << boxes.lastTitle();
  EXPECT_FALSE(p.isValid());
  // The file was closed again: it can be removed.
  EXPECT_TRUE(DeleteFileW(path.c_str()));
}
