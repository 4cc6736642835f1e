// JTableWin::print: the displayed columns of a table as a paged report.
#include <tavik/jprintdc.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>

namespace {

// Where the printed text of a cell is anchored for the column's alignment.
int CellTextX(int align, int x0, int x1, int charWidth) {
  // Left and right text keeps half a character from the column edge. For edges 100 and 200 and a
  // character width of 10, align 0 gives 150, align 2 gives 195 and other values give 105.
  switch (align) {
  case 0: return (x0 + x1) / 2;
  case 2: return x1 - charWidth / 2;
  }
  return x0 + charWidth / 2;
}

// setJustify numbers the cases differently from the column's align: centred 0 becomes 2, right 2
// becomes 1, and the rest become 0.
int CellJustify(int align) { return align == 0 ? 2 : align == 2 ? 1 : 0; }

} // namespace

void JTableWin::print(JPrintDC &dc, JTablePrintArg &printArgs) {
  // The time is set once, before the loop, so the copies all carry the same one.
  printArgs.macros.setTime();
  int copies = dc.getNumCopy();
  if (copies < 1) copies = 1;
  for (int i = 0; i < copies; ++i) printCopy(dc, printArgs);
}

void JTableWin::printCopy(JPrintDC &dc, JTablePrintArg &args) {
  if (!dc.startDoc(args.title)) {
    ErrorBox(ERRCODE(1, 1019), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  // This must run before the section heights are read below. The body font is selected after it,
  // so that the character size is measured in the font the rows are printed with.
  args.computeSectionHeights(dc);
  JReportSection const &body = args.section(RS_REPORT_BODY);
  dc.setFont(body.fontFace, body.pointSize, 0, FW_NORMAL);
  dc.setBkMode(TRANSPARENT);
  int const L = args.leftMargin(dc), T = args.topMargin(dc), B = args.botMargin(dc);
  int cw = 0, ch = 0;
  dc.stringExtent(L"A", &cw, &ch);
  int const p = TablePrintInset(dc.getLOGPIXELSY());
  // A row is one line of text with the inset above and below: a text height of 40 and an inset of
  // 5 give 50, and two title rows then take 100.
  int const R = ch + 2 * p;
  int const TH = R * numTitleRow();

  int const hT = args.section(RS_REPORT_TITLE).height, hRH = args.section(RS_REPORT_HEADER).height;
  int const hPH = args.section(RS_PAGE_HEADER).height, hPF = args.section(RS_PAGE_FOOTER).height;
  int const hRF = args.section(RS_REPORT_FOOTER).height, hV = args.section(RS_REPORT_VERSION).height;
  TablePageSpace space;
  space.pageHeight = dc.Height();
  // This is the height every page loses. With a page of 3000, 600 fixed and rows of 50, 48 rows
  // fit; a report title and header of 200 together leave room for 44 on the first page.
  space.fixedHeight = hV + hPF + hPH + TH + B + T;
  space.firstPageExtra = hT + hRH;
  space.lastPageExtra = hRF;
  space.rowHeight = R;
  std::vector<TablePage> pages = PaginateTable(space, numRow());
  if (space.pageHeight - space.fixedHeight < 1 || (pages.empty() && numRow() > 0)) {
    // Margins and sections leave no room for a row: an empty job is no success.
    dc.endDoc();
    mprintf("Nothing printed: the table does not fit on the page.");
    return;
  }
  int const N = static_cast<int>(pages.size());

  int const numCols = numDispCol();
  std::vector<int> widths;
  for (int j = 0; j < numCols; ++j) widths.push_back(fieldWidth(j));
  // There is one edge more than there are columns: column j runs from X[j] to X[j + 1], and the
  // last edge is the right border.
  std::vector<int> X = TableColumnEdges(L, widths, cw, p);
  int const lastEdge = X.back();

  args.macros.set(JString("[NUM_PAGE]"), "%d", N);
  args.macros.set(JString("[NUM_ENTRY]"), "%d", numRow());

  // Without a current row, the first visible one decides which page pageChoice 1 prints.
  int const wanted = curRow() >= 0 ? curRow() : firstRow();
  bool const restricted = dc.getPageFlag() != 0;
  for (int k = 0; k < N; ++k) {
    TablePage const &page = pages[k];
    // A page range in the device context takes precedence over pageChoice.
    if (restricted) {
      if (k < dc.getFirstPage() || k > dc.getLastPage()) continue;
    } else if (args.pageChoice == 1) {
      // For row 60, a page starting at row 48 with 48 rows is printed, and the others are skipped.
      if (wanted < page.firstRow || wanted >= page.firstRow + page.numRows) continue;
    }
    mprintf("Printing page %d of %d ...", k + 1, N);
    args.macros.set(JString("[CUR_PAGE]"), "%d", k + 1);
    dc.startPage();
    dc.setBkMode(TRANSPARENT);
    int y = T;
    if (page.first) {
      args.printSection(dc, RS_REPORT_TITLE, y);
      args.printSection(dc, RS_REPORT_HEADER, T + hT);
      y = T + hT + hRH;
    }
    args.printSection(dc, RS_PAGE_HEADER, y);
    y += hPH;

    // The sections printed above may have selected their own font and colour, so those of the body
    // are set again on each page.
    dc.setFont(body.fontFace, body.pointSize, 0, FW_NORMAL);
    dc.setTextColor(body.color);
    dc.setAlign(0, 0);
    dc.setJustify(2);
    for (int b = 0; b < numTitleBox(); ++b) {
      JTitleBox box = getTitleBox(b);
      // Boxes that reach outside the displayed columns are skipped, since X has no edge for them.
      if (box.lastCol < 0 || box.lastCol >= numCols || box.firstCol < 0 || box.firstCol > box.lastCol) continue;
      int x0 = X[box.firstCol], x1 = X[box.lastCol + 1];
      int tx = x0 + p + (x1 - x0 - 2 * p) / 2;
      int ty = y + box.firstRow * R + p + ((box.lastRow - box.firstRow + 1) * R - 2 * p) / 2;
      dc.textOut(tx, ty, box.text);
    }
    dc.drawLine(X[0], y, lastEdge, y);
    dc.drawLine(X[0], y + TH, lastEdge, y + TH);
    dc.drawLine(X[0], y, X[0], y + TH);
    dc.drawLine(lastEdge, y, lastEdge, y + TH);

    int y2 = y + TH;
    for (int place = 0; place < page.places; ++place) {
      int i = page.firstRow + place;
      // A page can have more places than rows. The empty ones still advance y2, so what follows
      // the rows keeps its position.
      if (place < page.numRows && isValidRow(i)) {
        for (int j = 0; j < numCols; ++j) {
          JTableCol const &c = getCol(j);
          TableWinCellEvent e(TableWinCellEvent::GET_TEXT, i, j);
          // The column's colours go in as defaults, and the owner may replace them while supplying
          // the text.
          e.foreground = c.foreground;
          e.background = c.background;
          sendEvent(e);
          // White is taken as the paper's own colour and not filled.
          if (e.background != RGB(255, 255, 255)) dc.fillRect(DCRect(X[j], y2, X[j + 1] - X[j], R), e.background);
          dc.setTextColor(e.foreground);
          dc.setAlign(c.align == 0 || c.align == 2 ? c.align : 1, 4);
          dc.setJustify(CellJustify(c.align));
          dc.textOut(CellTextX(c.align, X[j], X[j + 1], cw), y2 + p, e.text);
        }
      }
      y2 += R;
    }
    dc.setJustify(0);
    if (args.drawSeparators) {
      // The separators are drawn after the rows, because the cell backgrounds would paint over
      // them.
      for (int edge : X) dc.drawLine(edge, y + TH, edge, y2);
      dc.drawLine(X[0], y2, lastEdge, y2);
    }
    // The report footer pushes the page footer down by the height it used.
    if (page.last) y2 += args.printSection(dc, RS_REPORT_FOOTER, y2);
    args.printSection(dc, RS_PAGE_FOOTER, y2);
    args.printSection(dc, RS_REPORT_VERSION, y2 + hPF);
    dc.endPage();
  }
  dc.endDoc();
  mprintf("Done printing table.");
}
