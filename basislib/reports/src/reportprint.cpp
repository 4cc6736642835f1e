// Printing a report through the toolkit's table-print sections: the page
// arithmetic in a plain function, the drawing of each page in the editor.
#include <basislib/reporteditor.h>
#include <tavik/jprintdc.h>
#include <tavik/jtableprint.h>

// Splits a report into pages and draws them on a printer. A page loses room to the sections it
// carries: title and header on the first, footer on the last. printReport measures the parts that
// repeat, asks for the page list, sets the page-count macros and hands each chosen page to
// printPage, which works downwards by advancing y. Both use the same font and character size, so
// the columns on paper depend on the fixed-pitch font made here.
JArray<ReportPrintPage> PaginateReport(int numEntry, int lineHeight, int room, int titleHeight, int headerHeight,
                                       int footerHeight) {
  JArray<ReportPrintPage> pages;
  // An empty list tells printReport that there is nothing to draw; the check also keeps the
  // divisions below from failing.
  if (room < 1 || lineHeight < 1) return pages;
  // Widened before multiplying, so a long report does not overflow an int. With 100 rows of 10,
  // room 400 and sections of 50, 30 and 20 the total is 1100, rounded up to 3 pages, which take
  // 32, 40 and 28 rows.
  long long total = static_cast<long long>(numEntry) * lineHeight + titleHeight + headerHeight + footerHeight;
  int count = static_cast<int>((total + room - 1) / room);
  // An empty report without sections still gets one page, which is both first and last.
  if (count < 1) count = 1;
  int next = 0;
  for (int p = 1; p <= count; ++p) {
    ReportPrintPage page;
    page.first = p == 1;
    page.last = p == count;
    int space = room - (page.first ? titleHeight + headerHeight : 0) - (page.last ? footerHeight : 0);
    int rows = space > 0 ? space / lineHeight : 0;
    page.firstRow = next;
    page.numRows = std::max(0, std::min(rows, numEntry - next));
    next += page.numRows;
    pages.add(page);
  }
  return pages;
}

namespace {

HFONT PrinterEditorFont(JDevContext &dc, int points) {
  // A negative height asks for character height, not cell height: 10 points at 600 dpi give -83.
  // The caller has to delete the font.
  int height = -MulDiv(points, dc.getLOGPIXELSY(), 72);
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
}

} // namespace

void ReportEditor::printReport(JPrintDC &dc, JTablePrintArg &args) {
  if (!dc.startDoc(args.title)) {
    ErrorBox(this, ERRCODE(2, 1181), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  args.macros.setTime();
  // The report window's header names the date so; the toolkit's own time macros lack it.
  JDateTime now;
  args.macros.set(JString("[DATE]"), "%{%m/%d/%Y}t", &now);
  args.computeSectionHeights(dc);
  JReportSection const &body = args.section(RS_REPORT_BODY);
  HFONT font = PrinterEditorFont(dc, body.pointSize > 0 ? body.pointSize : 10);
  dc.setFont(font);
  int charWidth = 0, lineHeight = 0;
  dc.stringExtent(L"A", 1, &charWidth, &lineHeight);
  // Adds up what each page repeats, including the column title line and the margins; the rest is
  // room for rows and report sections.
  int fixed = args.section(RS_PAGE_HEADER).height + args.section(RS_PAGE_FOOTER).height +
              args.section(RS_REPORT_VERSION).height + lineHeight + args.topMargin(dc) + args.botMargin(dc);
  int room = dc.Height() - fixed;
  JArray<ReportPrintPage> pages =
      PaginateReport(numLine(), lineHeight, room, args.section(RS_REPORT_TITLE).height,
                     args.section(RS_REPORT_HEADER).height, args.section(RS_REPORT_FOOTER).height);
  if (pages.getCount() == 0) {
    dc.endDoc();
    // The font has to be out of the device context before it is deleted.
    dc.setFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    DeleteObject(font);
    return;
  }
  int N = pages.getCount();
  // The page count is known only after paging, which itself needs the section heights.
  args.macros.set(JString("[NUM_PAGE]"), "%d", N);
  args.macros.set(JString("[NUM_ENTRY]"), "%d", numLine());
  for (int p = 0; p < N; ++p) {
    ReportPrintPage const &page = pages[p];
    // Choice 1 prints just the page whose rows contain firstRow; it keeps its own number and the
    // full page count.
    if (args.pageChoice == 1 && (firstRow < page.firstRow || firstRow >= page.firstRow + page.numRows)) continue;
    mprintf("Printing page %d of %d ...", p + 1, N);
    args.macros.set(JString("[CUR_PAGE]"), "%d", p + 1);
    printPage(dc, args, page, font, charWidth, lineHeight);
  }
  dc.endDoc();
  dc.setFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  DeleteObject(font);
  mprintf("Done printing report.");
}

void ReportEditor::printPage(JPrintDC &dc, JTablePrintArg &args, ReportPrintPage const &page, HFONT font,
                             int charWidth, int lineHeight) {
  dc.startPage();
  dc.setBkMode(TRANSPARENT);
  int y = args.topMargin(dc);
  if (page.first) {
    y += args.printSection(dc, RS_REPORT_TITLE, y);
    y += args.printSection(dc, RS_REPORT_HEADER, y);
  }
  y += args.printSection(dc, RS_PAGE_HEADER, y);

  JReportSection const &body = args.section(RS_REPORT_BODY);
  int left = args.leftMargin(dc), textX = left + LINE_COL_WIDTH * charWidth, right = textX + numCols * charWidth;
  dc.setFont(body.fontFace, body.pointSize, 0, FW_NORMAL);
  dc.setTextColor(body.color);
  dc.setAlign(0, 0);
  dc.stringOut(left, y, JString(LINE_TITLE));
  getTitle().stringOut(dc, font, textX, y, 0, numCols);
  dc.setPen(RGB(0, 0, 0), PS_SOLID, 0);
  dc.drawLine(left, y, right, y);
  dc.drawLine(left, y + lineHeight, right, y + lineHeight);
  dc.drawLine(left, y, left, y + lineHeight);
  dc.drawLine(right, y, right, y + lineHeight);
  y += lineHeight;

  int top = y;
  for (int r = page.firstRow; r < page.firstRow + page.numRows; ++r) {
    JString number;
    number.set("%*d ", LINE_COL_WIDTH - 1, r + 1);
    // Set again for each row, because ReportLine::stringOut leaves its last text colour behind.
    dc.setFont(font);
    dc.setTextColor(RGB(0, 0, 0));
    dc.setBkMode(TRANSPARENT);
    dc.stringOut(left, y, number);
    ReportLine line = getLine(r);
    line.stringOut(dc, font, textX, y, 0, numCols);
    if (args.drawSeparators)
      for (int i = 0; i < schema.numSep(); ++i) {
        int c = schema.sepCols[i];
        // A separator is drawn only through a blank cell, so text running over that column is not
        // struck through.
        if (c >= numCols || line[c].ch != L' ') continue;
        int x = textX + c * charWidth + charWidth / 2;
        dc.drawLine(x, y, x, y + lineHeight);
      }
    y += lineHeight;
  }
  if (args.drawSeparators) {
    for (int x : {left, textX, right}) dc.drawLine(x, top, x, y);
    if (!page.last || page.firstRow + page.numRows == numLine()) dc.drawLine(left, y, right, y);
  }
  // The report footer follows the last row directly; it is not pushed to the foot of the page.
  if (page.last) y += args.printSection(dc, RS_REPORT_FOOTER, y);
  y += args.printSection(dc, RS_PAGE_FOOTER, y);
  args.printSection(dc, RS_REPORT_VERSION, y);
  dc.endPage();
}
