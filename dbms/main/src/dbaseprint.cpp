// The printed map page: the printable rectangle, the page drawn into any
// device context (printer, preview, metafile, bitmap), Print, Store Metafile
// and Store Bitmap.
#include <dbms/dbase.h>
#include <dbms/daoaccess.h>
#include <dbms/dbmsoptions.h>
#include <dbms/mappage.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jdib.h>
#include <tavik/jmetafile.h>
#include <algorithm>

namespace {

ERRCODE const BITMAP_PRINTER(DBMS_MODULE, 1016);
ERRCODE const METAFILE_PRINTER(DBMS_MODULE, 1017);
ERRCODE const PRINT_PRINTER(DBMS_MODULE, 1018);

wchar_t const LEGEND_FONT[] = L"Courier New";
wchar_t const SYMBOL_FONT[] = L"Lucida Sans Unicode";
int const LEGEND_POINTS = 8;
int const NORMAL = 400;

// Alignments of the toolkit's text output.
int const CENTRED = 0, STARTING = 1, ENDING = 2;
int const TOP = 4;

// The result depends on the font now set in the context, so the caller sets the font before
// measuring.
int TextWidth(JDevContext &dc, JString const &text) {
  int w = 0, h = 0;
  dc.stringExtent(text, &w, &h);
  return w;
}

} // namespace

// The rectangle is in printer pixels, whatever device the page is later drawn on. A target of
// another size has to scale it before calling drawPage, as storeBitmap does.
void DBase::getPrintRect(DCRect &rect) {
  PageMargins margins = {DbmsOpt.leftMargin, DbmsOpt.rightMargin, DbmsOpt.topMargin, DbmsOpt.bottomMargin};
  rect = PrintableRect(printer.width(), printer.height(), printerResolution(), printer.isLandscape(), margins);
}

// Works in two passes over one context: it draws the title and measures the footer and legend text
// first, because LayOutMapPage needs those sizes, and then draws map, legend, model line and
// footer into the areas it returns.
void DBase::drawPage(JDevContext &dc, DCRect const &rect) {
  setSystemMacros();
  dc.setBkMode(TRANSPARENT);
  // This works on the legend's own header, so the reference below sees the headerText and
  // footerText it fills. The system macros have to be set before it.
  expandHeader(legend.header, false);
  MapHeader const &header = legend.header;
  dc.setTextColor(0);

  // The title lines, centred at the top.
  int y = rect.y;
  if (header.headerText.notNull()) {
    JArray<JString> lines = header.headerText.split(L'\n');
    int x = rect.x + rect.width / 2;
    dc.setAlign(CENTRED, TOP);
    // The first line uses font 1 and the later ones font 2. y grows by the height of the font just
    // used, so its final value gives the height of the whole title, or 0 when there is no text.
    for (int i = 0; i < lines.getCount(); ++i) {
      if (i == 0)
        dc.setFont(header.headerFont1, header.headerSize1, 0, NORMAL);
      else
        dc.setFont(header.headerFont2, header.headerSize2, 0, NORMAL);
      dc.wprintf(x, y, "%S", &lines[i]);
      y += dc.lineHeight();
    }
  }
  int headerHeight = y - rect.y;
  if (headerHeight > 0 && DbmsOpt.drawTitleRect) dc.drawRect(DCRect(rect.x, rect.y, rect.width, headerHeight));

  // Set here only to measure the line height that the layout keeps free at the bottom; the footer
  // itself is drawn last.
  dc.setFont(header.footerFont, header.footerSize, 0, NORMAL);
  int footerHeight = dc.lineHeight();

  // hits and tubes are sums over the shown entries, so a tube listed in two of them counts twice.
  // visibleTotal looks at the tubes' own symbols instead and counts each tube once.
  int rows = 0, hits = 0, tubes = 0, visibleTotal = 0;
  for (int i = 0; i < legend.numEntry(); ++i) {
    if (!legend[i]->show) continue;
    ++rows;
    hits += legend[i]->hits;
    tubes += legend[i]->tubes.getCount();
  }
  for (int i = 0; i < SG.numTube(); ++i)
    if (SG[i].symbol != 0) ++visibleTotal;

  // The font has to be set before anything is measured. Courier New has a fixed pitch, so the
  // width of one letter serves as the unit for all columns.
  dc.setFont(LEGEND_FONT, LEGEND_POINTS, 0, NORMAL);
  int cw = 0, lh = 0;
  dc.stringExtent(L"A", &cw, &lh);
  int typeWidth = 0, descWidth = 0;
  for (int i = 0; i < legend.numEntry(); ++i) {
    if (!legend[i]->show) continue;
    typeWidth = std::max(typeWidth, TextWidth(dc, legend[i]->typeName));
    descWidth = std::max(descWidth, TextWidth(dc, legend[i]->description));
  }
  MapPageLayout page = LayOutMapPage(rect, headerHeight, footerHeight, rows, cw, lh, typeWidth, descWidth);
  DCRect const &box = page.legend;
  int const *x = page.x;

  if (map) {
    map->setWatermarkColor(DbmsOpt.watermarkColor);
    map->print(dc, page.map);
  }
  // The map has just drawn into the same context, so background mode and pen are set again here
  // instead of being relied on.
  dc.setBkMode(TRANSPARENT);
  dc.setPen(0, 0, 1);
  if (DbmsOpt.drawMapRect) dc.drawRect(page.map);

  if (rows > 0) {
    if (DbmsOpt.drawLegendRect) dc.drawRect(box);
    int bottom = box.y + box.height;
    // Each separator stands half a character left of its column's text; the seventh position,
    // x[6], closes the description column.
    for (int c = 1; c <= 6; ++c) dc.drawLine(x[c] - cw / 2, box.y, x[c] - cw / 2, bottom);
    dc.setFont(LEGEND_FONT, LEGEND_POINTS, 0, NORMAL);
    dc.setTextColor(0);
    dc.setAlign(STARTING, TOP);
    char const *headings[] = {"SYM", "HITS", "TUBES", "VIS", "TYPE", "DESCRIPTION"};
    int const headingAt[] = {x[0], x[1], x[2], x[3], x[4], x[5]};
    for (int c = 0; c < 6; ++c) dc.wprintf(headingAt[c], box.y, "%s", headings[c]);
    // The totals take the last line of the box, not the line after the last entry. With one entry
    // the box has four lines: headings on 0, the entry on 1, nothing on 2, totals on 3.
    int totalsY = bottom - lh;
    dc.wprintf(x[1], totalsY, "%*D", 6, hits);
    dc.wprintf(x[2], totalsY, "%*D", 6, tubes);
    dc.wprintf(x[3], totalsY, "%*D", 6, visibleTotal);
    int right = x[6] - cw / 2;
    // Top, bottom, below the headings and above the totals. The lines stop at the last separator,
    // which leaves the rest of the box to the model line.
    for (int lineY : {box.y, bottom - 1, box.y + lh, bottom - lh}) dc.drawLine(box.x, lineY, right, lineY);
    dc.drawLine(box.x, box.y, box.x, bottom);

    // Counts shown entries only, starting below the headings, so a hidden entry leaves no gap:
    // shown, hidden, shown gives rows 1 and 2.
    int k = 1;
    for (int i = 0; i < legend.numEntry(); ++i) {
      MapFill const *entry = legend[i];
      if (!entry->show) continue;
      int lineY = box.y + k * lh;
      dc.setFont(SYMBOL_FONT, LEGEND_POINTS, 0, NORMAL);
      dc.setTextColor(static_cast<COLORREF>(entry->colour));
      dc.setAlign(CENTRED, TOP);
      // One and a half characters from the column start is the middle of the three-letter heading
      // SYM. Font, colour and alignment are then set back for the text columns.
      dc.wprintf(x[0] + 3 * cw / 2, lineY, "%C", entry->symbol);
      dc.setFont(LEGEND_FONT, LEGEND_POINTS, 0, NORMAL);
      dc.setTextColor(0);
      dc.setAlign(STARTING, TOP);
      dc.wprintf(x[1], lineY, "%*d", 6, entry->hits);
      dc.wprintf(x[2], lineY, "%*d", 6, entry->tubes.getCount());
      dc.wprintf(x[3], lineY, "%*d", 6, entry->visible);
      dc.wprintf(x[4], lineY, "%S", &entry->typeName);
      dc.wprintf(x[5], lineY, "%S", &entry->description);
      ++k;
    }
  }

  // The model line beside the legend, right-aligned, its lines left-justified.
  dc.setFont(SYMBOL_FONT, LEGEND_POINTS, 0, NORMAL);
  dc.setTextColor(0);
  dc.setAlign(ENDING, TOP);
  dc.setJustify(0);
  // Open tubes are those without a symbol: 100 tubes of which 30 have one give 70. This line is
  // drawn even when no entry is shown.
  dc.wprintf(box.x + box.width - cw, box.y, "Model %S (%D tubes)\n%D open tubes\n", &SG.model_name, SG.numTube(),
             SG.numTube() - visibleTotal);

  dc.setFont(header.footerFont, header.footerSize, 0, NORMAL);
  dc.setAlign(ENDING, TOP);
  dc.wprintf(rect.x + rect.width - 10, rect.y + rect.height - footerHeight, "%S", &header.footerText);
}

void DBase::print() {
  if (!printer.choose(this, false)) return;
  // Every copy is a document of its own, so one that cannot be started is reported and skipped
  // while the next is still tried.
  for (int copy = 0; copy < printer.getNumCopy(); ++copy) {
    if (!printer.startDoc(JString(L"Map"))) {
      ErrorBox(this, PRINT_PRINTER, "Could not open printer.\n%U", GetCommDlgError());
      continue;
    }
    printer.startPage();
    DCRect rect;
    getPrintRect(rect);
    drawPage(printer, rect);
    printer.endPage();
    printer.endDoc();
  }
}

void DBase::storeMetafile(JString const &path) {
  if (path.isNull()) return;
  if (!printer.startDoc(JString(L"Map"))) {
    ErrorBox(this, METAFILE_PRINTER, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  // The page goes into the metafile. The printer is the reference for it and for the margins, and
  // its document stays open until the drawing is done.
  JMetaFile meta(path, printer);
  DCRect rect;
  getPrintRect(rect);
  drawPage(meta, rect);
  printer.endDoc();
  meta.close();
}

void DBase::storeBitmap(JString const &path) {
  if (path.isNull()) return;
  if (!printer.startDoc(JString(L"Map"))) {
    ErrorBox(this, BITMAP_PRINTER, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  // At 600 pixels per inch the scale is 4, so a page of 5100 by 6600 printer pixels becomes a
  // picture of 1275 by 1650.
  int scale = BitmapScale(printerResolution());
  JMemDC picture(printer.width() / scale, printer.height() / scale);
  DCRect rect;
  getPrintRect(rect);
  printer.endDoc();
  // The rectangle came in printer pixels and must shrink by the same factor as the picture, or the
  // page would run off its edges.
  rect = DCRect(rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale);
  picture.setBkColor(0xFFFFFF);
  picture.clear();
  drawPage(picture, rect);
  JDIB(picture).writeToFile(path);
}
