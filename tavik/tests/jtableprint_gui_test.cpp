// Tables printed for real on the PDF printer of the test run: pages, page
// macros, report sections, page ranges, the page of the current row, copies
// and the printer error. Page counts come from the PDFs here; the texts on each
// page are read back after the test from the copies kept under screens.
#include <gtest/gtest.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprintdc.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/windowtest.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints tables through JTableWin::print and compares the resulting PDFs with a page plan worked
// out beforehand. The fixture builds a StatusForm with a table whose cells Owner answers, while
// PagesFor repeats the page arithmetic on a PrinterInfo context. A test then prints through a
// TestPrinter, waits for the PDFs by their document title and hands the texts it expects to
// KeepPrintedPages. Owner also notes the form's status line while cells are asked for, which shows
// when a row was asked for during the job. Window painting fills that same list, so a test that
// reads it clears it between make and print.
static TestApplication app("Table Print Test");

namespace {

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// Turns a row index from 0 into a name counted from 1: index 0 gives "Row 001" and index 119 gives
// "Row 120". The zero padding keeps a short name from being part of a longer one, as "Row 1" would
// be of "Row 12".
std::string RowName(int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Row %03d", i + 1);
  return buf;
}

// The printer with its dialog record open to the test.
class TestPrinter : public JPrintDC {
public:
  // Returns the printer's own record, not a copy, so a write such as nCopies = 2 changes what the
  // next print call finds.
  PRINTDLGW &dialog() { return printDlg; }
  // Takes page numbers counted from 1, as in the print dialog; getFirstPage and getLastPage give
  // them back counted from 0. The range is written after choose, so nothing that choose does to
  // the record can undo it. A failed ASSERT leaves this method alone, and the calling test goes
  // on.
  void choosePages(int from, int to) {
    ASSERT_TRUE(choose(nullptr, false));
    printDlg.Flags |= PD_PAGENUMS;
    printDlg.nFromPage = static_cast<WORD>(from);
    printDlg.nToPage = static_cast<WORD>(to);
  }
  // Lets choose fill the record for a real printer, then swaps its device names for a block built
  // by hand that names a printer that does not exist. The rest of the record stays as choose left
  // it.
  void chooseMissingPrinter() {
    ASSERT_TRUE(choose(nullptr, false));
    // The old block is released before its handle is overwritten below; after that nothing here
    // could free it.
    GlobalFree(printDlg.hDevNames);
    // Four zero characters hold the place of the DEVNAMES header, which is four WORDs. The strings
    // are joined with single L'\0' characters because a literal with a null inside would be cut at
    // that null when appended.
    std::wstring names = std::wstring(4, L'\0') + L"wineps.drv" + L'\0' + L"No Such Printer" + L'\0' + L"NUL:" + L'\0';
    // The offsets count characters from the start of the block. The driver begins at 4 after the
    // header; its 10 characters and null put the device at 15; that name's 15 characters and null
    // put the output at 31.
    DEVNAMES header = {4, 15, 31, 0};
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, names.size() * sizeof(wchar_t));
    wchar_t *p = static_cast<wchar_t *>(GlobalLock(block));
    // The whole text goes in first, placeholder included, and the header is then laid over the
    // four leading zeros.
    std::copy(names.begin(), names.end(), p);
    *reinterpret_cast<DEVNAMES *>(p) = header;
    GlobalUnlock(block);
    printDlg.hDevNames = block;
  }
};

// A context on the default printer for measuring only, as the printing sees it.
class PrinterInfo : public JDevContext {
public:
  // Asks for the default printer without showing a dialog and opens a device context on it. If
  // there is no default printer it returns before init, which PagesFor reports through its check
  // of getHDC.
  PrinterInfo() {
    // The zeroed record matters: PD_RETURNDEFAULT requires hDevMode and hDevNames to be null on
    // entry.
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgW(&pd)) return;
    DEVNAMES *names = static_cast<DEVNAMES *>(GlobalLock(pd.hDevNames));
    // DEVNAMES offsets are in characters, so they are added to a wchar_t pointer and not to a byte
    // pointer.
    wchar_t const *base = reinterpret_cast<wchar_t const *>(names);
    DEVMODEW *mode = static_cast<DEVMODEW *>(GlobalLock(pd.hDevMode));
    // Both blocks must stay locked until CreateDCW has read the names and the mode.
    init(CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset, nullptr, mode));
    GlobalUnlock(pd.hDevMode);
    GlobalUnlock(pd.hDevNames);
    // PrintDlgW leaves these two blocks to its caller, and the context no longer needs them once
    // it is made.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
  }
  // The handle is copied before restoreSelection, so DeleteDC has it whatever that call leaves in
  // hdc. A null handle is passed over.
  ~PrinterInfo() override {
    HDC h = hdc;
    restoreSelection();
    if (h) DeleteDC(h);
  }
  int Width() const override { return getHORZRES(); }
  int Height() const override { return getVERTRES(); }
};

// The pages a table of the given rows and title rows makes with these
// arguments on the default printer.
std::vector<TablePage> PagesFor(JTablePrintArg args, int rows, int titleRows) {
  PrinterInfo ic;
  EXPECT_TRUE(ic.getHDC() != nullptr);
  // The arguments came by value, so the heights worked out here stay out of the caller's object.
  // They have to be there before the sums below read them.
  args.computeSectionHeights(ic);
  JReportSection const &body = args.section(RS_REPORT_BODY);
  // The body font must be selected before "A" is measured, because the row height follows from it.
  ic.setFont(body.fontFace, body.pointSize, 0, FW_NORMAL);
  int cw = 0, ch = 0;
  ic.stringExtent(L"A", &cw, &ch);
  // A row is the text height plus the inset above and below. At 600 dots per inch the inset is 8,
  // so text 90 pixels high makes a row of 106.
  int R = ch + 2 * TablePrintInset(ic.getLOGPIXELSY());
  TablePageSpace s;
  s.pageHeight = ic.Height();
  // What every page carries whatever its place: version line, page header and footer, the column
  // titles and both margins. The title rows count at the full row height R.
  s.fixedHeight = args.section(RS_REPORT_VERSION).height + args.section(RS_PAGE_FOOTER).height +
                  args.section(RS_PAGE_HEADER).height + R * titleRows + args.botMargin(ic) + args.topMargin(ic);
  // The report title and header take room on the first page only, the report footer on the last
  // only, so pages can differ in how many rows they hold.
  s.firstPageExtra = args.section(RS_REPORT_TITLE).height + args.section(RS_REPORT_HEADER).height;
  s.lastPageExtra = args.section(RS_REPORT_FOOTER).height;
  s.rowHeight = R;
  return PaginateTable(s, rows);
}

// A form that keeps a message area of its own, so that the table's status lines can be read.
class StatusForm : public JForm {
public:
  // Null until make has created the message area, so getMessageWin returns null while init runs.
  JMessageWin *messages = nullptr;
  JMessageWin *getMessageWin() override { return messages; }
  // Builds a form with a client area of 640 by 420 and returns it to the caller, who has to delete
  // it; the fixture does so in TearDown. The form is initialised before the message area is made
  // in it.
  static StatusForm *make() {
    StatusForm *f = new StatusForm();
    JArgList list;
    list.add(WA_X, 30);
    list.add(WA_Y, 30);
    list.add(WA_CLIENT_WIDTH, 640);
    list.add(WA_CLIENT_HEIGHT, 420);
    f->init(nullptr, &list);
    JArgList mlist;
    f->messages = MakeMessageWin(f, &mlist);
    // The top side is left unattached, so that the table can later be attached down to the message
    // area.
    f->attachForm(f->messages, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
    return f;
  }
  std::string status() { return Text(messages->field(0)->getText()); }
};

// Supplies the cell texts and colours of the table. It is an aggregate with rows first, so Owner
// owner{120} sets the row count and leaves the rest empty.
struct Owner {
  int rows;
  std::map<int, COLORREF> backgrounds; // by row
  std::vector<std::string> statusSeen;  // the status line when each row was first asked for
  StatusForm *form = nullptr;
  // Answers GET_TEXT and ignores other events. Row 8, for instance, gives "Row 009", "R2C2" (8 / 7
  // + 1 and 8 % 7 + 1) and "4" (104 % 100). The colour is set for every column of a row listed in
  // backgrounds.
  void onCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
    if (e->kind != TableWinCellEvent::GET_TEXT) return;
    // Noted for column 0 alone, so one pass over a row adds one entry. With the rows asked for in
    // order, the entry's index is the row.
    if (col == 0 && form) statusSeen.push_back(form->status());
    if (col == 0) e->Set("%s", RowName(row).c_str());
    else if (col == 1) e->Set("R%dC%d", row / 7 + 1, row % 7 + 1);
    else e->Set("%d", (row * 13) % 100);
    // find is used because operator[] would add a missing row with colour 0, which is black.
    auto b = backgrounds.find(row);
    if (b != backgrounds.end()) e->background = b->second;
  }
};

class TablePrinting : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the framework skip the test body. TearDown still runs, and
    // form is null then, which delete accepts.
    ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
    RegisterToolkitClasses();
  }
  void TearDown() override {
    delete form;
    PumpPending();
  }
  // Builds the form and the table for one test and shows them. Columns, handler and row count are
  // in place before configureAll lays the window out, and the final wait lets it paint, so owner
  // has already been asked for cells when this returns.
  JTableWin *make(Owner &owner) {
    form = StatusForm::make();
    owner.form = form;
    JArgList args;
    table = MakeTableWin(form, &args);
    form->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
    form->attach(table, SIDE_BOTTOM, form->messages);
    table->addCol(JString("Entry"), COL_WIDTH, 8, COL_ALIGN, 1);
    table->addCol(JString("Tube"), COL_WIDTH, 10, COL_ALIGN, 0);
    // The line break gives the table two title rows, the number the report footer test passes to
    // PagesFor before its table exists.
    table->addCol(JString("Depth\n%TW"), COL_WIDTH, 6, COL_ALIGN, 2);
    // The handler works on the caller's owner through its address, so a later statusSeen.clear()
    // acts on the list the handler fills.
    table->addEventHandler(new TableWinCellEventHandler<Owner>(&owner, &Owner::onCell));
    table->setNumRow(owner.rows);
    form->configureAll(false);
    form->show(true);
    Settle(200);
    return table;
  }
  // Waits for count PDFs with this title and deletes the files at once; the tests go on with the
  // records returned. The title must be unique to the test, or another test's output could be
  // picked up.
  std::vector<PrintedPdf> printed(std::wstring const &title, size_t count = 1) {
    std::vector<PrintedPdf> pdfs = WaitForPdfs(title, count);
    RemovePdfs(pdfs);
    return pdfs;
  }
  StatusForm *form = nullptr;
  JTableWin *table = nullptr;
};

// Fills the title, the headers and both footers. [UNIT] gets its value here, while the entry count
// and page numbers are left for the printing to supply. The report footer has two lines, which
// makes the last page hold fewer rows.
JTablePrintArg ReportArgs(std::wstring const &title) {
  JTablePrintArg args(JString(title.c_str()));
  args.section(RS_REPORT_TITLE).text = "Eddy Current Tube List";
  args.section(RS_REPORT_HEADER).text = "Unit [UNIT] with [NUM_ENTRY] entries";
  args.section(RS_PAGE_HEADER).text = "Steam Generator A";
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_FOOTER).text = "End of the tube list\nChecked by QA";
  args.macros.set(JString("[UNIT]"), "%s", "Two");
  return args;
}

std::string PageOf(int k, int n) { return "Page " + std::to_string(k) + " of " + std::to_string(n); }

} // namespace

TEST_F(TablePrinting, RowsGoOnPagesWithTheReportSectionsAndPageMacros) {
  Owner owner{120};
  make(owner);
  std::wstring title = UniqueDocTitle(L"table-pages");
  JTablePrintArg args = ReportArgs(title);
  args.section(RS_PAGE_HEADER).align = 9; // from a damaged file: printed on the left, no error
  std::vector<TablePage> pages = PagesFor(args, 120, table->numTitleRow());
  // Three pages make sure that there is a first page, a last page and one between them with
  // neither report section.
  ASSERT_GE(pages.size(), 3u);
  int N = static_cast<int>(pages.size());

  TestPrinter printer;
  BoxRecorder boxes;
  owner.statusSeen.clear(); // what the window itself painted
  table->print(printer, args);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(form->status(), "Done printing table.");
  // Every row asked for once, each while its page was being printed.
  ASSERT_EQ(owner.statusSeen.size(), 120u);
  for (int k = 0; k < N; ++k)
    EXPECT_EQ(owner.statusSeen[pages[k].firstRow], "Printing page " + std::to_string(k + 1) + " of " +
                                                        std::to_string(N) + " ...");
  // The page macros keep their last values; the time macros were stamped.
  JMacroEntry e;
  ASSERT_TRUE(args.macros.lookupValue(JString("NUM_PAGE"), &e));
  EXPECT_EQ(Text(e.value), std::to_string(N));
  ASSERT_TRUE(args.macros.lookupValue(JString("CUR_PAGE"), &e));
  EXPECT_EQ(Text(e.value), std::to_string(N));
  ASSERT_TRUE(args.macros.lookupValue(JString("NUM_ENTRY"), &e));
  EXPECT_EQ(Text(e.value), "120");
  // Only its presence is checked, since the value changes from run to run.
  EXPECT_TRUE(args.macros.lookupValue(JString("CUR DATE"), &e));

  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, N);
  std::vector<PageText> expect = {{1, "Eddy Current Tube List"}, {1, "Unit Two with 120 entries"}, {1, "Entry"},
                                  {1, "Depth"}, {1, "%TW"}};
  for (int k = 0; k < N; ++k) {
    TablePage const &p = pages[k];
    expect.push_back({k + 1, PageOf(k + 1, N)});
    expect.push_back({k + 1, "Steam Generator A"});
    expect.push_back({k + 1, "Tolvaran Quellaform"});
    expect.push_back({k + 1, RowName(p.firstRow)});
    // The last row of a page is firstRow + numRows - 1: a page of 40 rows from index 35 ends at
    // index 74, "Row 075".
    expect.push_back({k + 1, RowName(p.firstRow + p.numRows - 1)});
  }
  expect.push_back({N, "End of the tube list"});
  expect.push_back({N, "Checked by QA"});
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"table_pages", expect));
}

TEST_F(TablePrinting, RowsThatFitOnlyWithoutTheReportFooterAreNotDropped) {
  // The rows the first page holds without the report footer.
  JTablePrintArg probe = ReportArgs(L"probe");
  probe.section(RS_REPORT_FOOTER).text = "";
  // 100000 rows cannot fit on one page, so page 0 is full and its numRows is the capacity of a
  // first page without a footer.
  std::vector<TablePage> bare = PagesFor(probe, 100000, 2);
  ASSERT_GE(bare.size(), 2u);
  int rows = bare[0].numRows;

  Owner owner{rows};
  make(owner);
  std::wstring title = UniqueDocTitle(L"table-footer");
  JTablePrintArg args = ReportArgs(title);
  // Below a full page less than one row's height is left, so a footer of four lines cannot fit
  // there. It has to move to a second page, which holds no rows.
  args.section(RS_REPORT_FOOTER).text = "Footer line 1\nFooter line 2\nFooter line 3\nFooter line 4";
  std::vector<TablePage> pages = PagesFor(args, rows, 2);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].numRows, rows);

  TestPrinter printer;
  table->print(printer, args);
  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 2);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"table_footer_page",
                               {{1, RowName(0)},
                                {1, RowName(rows - 1)},
                                {1, PageOf(1, 2)},
                                {2, "Footer line 1"},
                                {2, "Footer line 4"},
                                {2, PageOf(2, 2)}}));
}

TEST_F(TablePrinting, APageRangePrintsOnlyThosePagesYetCountsThemAll) {
  Owner owner{200};
  make(owner);
  std::wstring title = UniqueDocTitle(L"table-range");
  JTablePrintArg args = ReportArgs(title);
  std::vector<TablePage> pages = PagesFor(args, 200, table->numTitleRow());
  ASSERT_GE(pages.size(), 4u);
  int N = static_cast<int>(pages.size());

  TestPrinter printer;
  // Pages 2 and 3 of the dialog become indexes 1 and 2, which the two checks below confirm.
  printer.choosePages(2, 3);
  EXPECT_EQ(printer.getFirstPage(), 1);
  EXPECT_EQ(printer.getLastPage(), 2);
  table->print(printer, args);
  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 2);
  // The page numbers on the left count within the PDF, where the job's page 2 comes first; the
  // footer text still counts within the whole table.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"table_page_range",
                               {{1, PageOf(2, N)},
                                {1, RowName(pages[1].firstRow)},
                                {2, PageOf(3, N)},
                                {2, RowName(pages[2].firstRow + pages[2].numRows - 1)}}));
}

TEST_F(TablePrinting, PageChoiceOnePrintsThePageOfTheCurrentRow) {
  Owner owner{150};
  make(owner);
  std::wstring title = UniqueDocTitle(L"table-current");
  JTablePrintArg args = ReportArgs(title);
  args.pageChoice = 1;
  std::vector<TablePage> pages = PagesFor(args, 150, table->numTitleRow());
  ASSERT_GE(pages.size(), 3u);
  // The second row of the third page, not its first, so that the page has to be found from a row
  // inside it.
  int row = pages[2].firstRow + 1;
  table->setCurRow(row, false);

  TestPrinter printer;
  table->print(printer, args);
  std::vector<PrintedPdf> pdfs = printed(title);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"table_current_page",
                               {{1, PageOf(3, static_cast<int>(pages.size()))}, {1, RowName(row)}}));
}

TEST_F(TablePrinting, EachCopyIsAJobOfItsOwn) {
  Owner owner{5};
  make(owner);
  std::wstring title = UniqueDocTitle(L"table-copies");
  JTablePrintArg args = ReportArgs(title);
  TestPrinter printer;
  // choose runs first, so that the number of copies is set in a record that is already filled.
  ASSERT_TRUE(printer.choose(nullptr, false));
  printer.dialog().nCopies = 2;
  table->print(printer, args);
  std::vector<PrintedPdf> pdfs = printed(title, 2);
  ASSERT_EQ(pdfs.size(), 2u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_EQ(pdfs[1].pages, 1);
  // An empty report footer: one page still.
  EXPECT_TRUE(KeepPrintedPages(pdfs[1], L"table_copy", {{1, PageOf(1, 1)}, {1, RowName(4)}}));
}

TEST_F(TablePrinting, NoPrinterShowsTheErrorAndPrintsNothing) {
  Owner owner{5};
  make(owner);
  TestPrinter printer;
  printer.chooseMissingPrinter();
  // The title need not be unique, as no PDF is expected.
  JTablePrintArg args = ReportArgs(L"never");
  BoxRecorder boxes;
  owner.statusSeen.clear();
  table->print(printer, args);
  ASSERT_EQ(boxes.count(), 1u);
  // rfind from position 0 gives 0 only when the text starts with this line; what follows it is
  // left open.
  EXPECT_EQ(boxes.lastText().rfind("Could not open printer.\n", 0), 0u) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(01-1019)"), std::string::npos) << boxes.lastTitle();
  EXPECT_TRUE(owner.statusSeen.empty());
}

// Margins that leave no room for a row print nothing, and say so.
TEST_F(TablePrinting, ATableThatDoesNotFitIsNotReportedAsPrinted) {
  Owner owner{5};
  make(owner);
  std::wstring title = UniqueDocTitle(L"table-nofit");
  JTablePrintArg args = ReportArgs(title);
  // Together the margins take 11.4 inches. That is more than the 11 of a Letter sheet and leaves
  // 0.29 of an A4 sheet's 11.69, too little for the headers, footers and title rows.
  args.marginTop = 5.5;
  args.marginBottom = 5.9;
  owner.statusSeen.clear();
  TestPrinter printer;
  table->print(printer, args);
  EXPECT_TRUE(owner.statusSeen.empty()) << "no row is asked for";
  EXPECT_EQ(form->status(), "Nothing printed: the table does not fit on the page.");
  // Waits up to three seconds and clears away a PDF if one comes; the count is not checked.
  RemovePdfs(WaitForPdfs(title, 1, 3000));
}

TEST_F(TablePrinting, CellBackgroundsOtherThanWhiteAreFilled) {
  Owner owner{6};
  // Row 1 is green and row 2 is set to white explicitly; the others have no colour of their own.
  owner.backgrounds[1] = RGB(0, 255, 0);
  owner.backgrounds[2] = RGB(255, 255, 255);
  make(owner);
  TempDir tmp;
  std::wstring file = tmp.file(L"table.ps");
  TestPrinter printer;
  // Sending the job to a file makes the printer language itself readable, so that fills can be
  // counted in it.
  ASSERT_TRUE(printer.setOutputFile(file.c_str()));
  JTablePrintArg args = ReportArgs(UniqueDocTitle(L"table-colours"));
  table->print(printer, args);
  std::vector<uint8_t> raw = ReadFileBytes(file);
  std::string ps(raw.begin(), raw.end());
  ASSERT_EQ(ps.compare(0, 4, "%!PS"), 0);
  // Three green cells; white ones leave the paper as it is.
  std::string const greenFill = "0.00 1.00 0.00 setrgbcolor\nfill";
  size_t green = 0;
  // Each search starts one character after the last hit. Row 1 has three columns, each filled by
  // itself, which makes three hits.
  for (size_t at = ps.find(greenFill); at != std::string::npos; at = ps.find(greenFill, at + 1)) ++green;
  EXPECT_EQ(green, 3u);
  EXPECT_EQ(ps.find("1.00 1.00 1.00 setrgbcolor"), std::string::npos);
}
