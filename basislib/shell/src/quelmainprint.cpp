// The main window's queue of screen images and its printed page, and the
// scroll commands on data set 1.
#include <basislib/quelmain.h>
#include <basislib/datasetservices.h>
#include <basislib/layoutlist.h>
#include <basislib/project.h>
#include <basislib/screenpage.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <tavik/jwaitcursor.h>

namespace {

ERRCODE const PRINTER_NOT_OPENED(2, 1054);
ERRCODE const BAD_IMAGES_PER_PAGE(2, 1055);

// Measures the font now selected in dc, so set the font first. A failed query counts as height 0.
int TextHeight(JDevContext &dc) {
  TEXTMETRICW tm;
  return dc.textMetrics(tm) ? tm.tmHeight : 0;
}

// A plain function, because the service entry holds a function pointer without an object. Without
// a main window the request is dropped.
void PrintQueued() {
  if (Mp) Mp->outputToPrinter();
}

// The printing of waiting screens that data sets ask for goes to the main window.
BasisInitStep fillPrinterSeam BASIS_GLOBAL(BASIS_LAYOUT_LIST)([] { DsetServices.outputToPrinter = &PrintQueued; });

} // namespace

// Puts the window's picture and a caption into the next free slot, and prints once the count
// reaches the images per page. With two per page, the first call stores and the second prints. A
// full queue makes the call return without a message.
void QuelMain::dumpScreen() {
  JWaitCursor wait;
  if (dumpCount >= MAX_IMAGES) return;
  int n = dumpCount++;
  bool withCaption = Optn.printCaption();
  HWND hwnd = getWindow();
  RECT r = {};
  // The bitmap must match what is dumped: the whole window when the caption is printed, otherwise
  // the client area alone.
  if (withCaption) GetWindowRect(hwnd, &r);
  else GetClientRect(hwnd, &r);
  images[n].setBitmapSize(r.right - r.left, r.bottom - r.top);
  int flags = (withCaption ? 1 : 0) | (Optn.printCursor() ? 4 : 0);
  setPrintBackground(Optn.printBackground());
  dump(images[n], flags, 0, 0, true);
  DataSet *ds = Dset[0];
  JString id = ds ? SG.idToString(static_cast<short>(ds->row()), static_cast<short>(ds->col()),
                                  static_cast<short>(ds->sec()))
                  : JString();
  captions[n].set("File=%d  %S", ds ? ds->cur_file : 0, &id);
  // The location is added only when valid. The plus in the format forces a sign, so an offset of
  // 1.5 follows the landmark as +1.50.
  if (ds && ds->cur_loc.isValid())
    captions[n].append("  Loc=%S%+.2f", &ds->cur_loc.landmark, static_cast<double>(ds->cur_loc.offset));
  if (dumpCount >= Optn.getImagesPerPage()) {
    outputToPrinter();
    mprintf("Printing done.");
  } else {
    mprintf("Stored image %d of %d.", dumpCount, Optn.getImagesPerPage());
  }
}

// Prints the queue as one page and then empties it. Both error returns leave dumpCount alone, so
// the images stay queued.
void QuelMain::outputToPrinter() {
  if (dumpCount == 0) return;
  printer.setOrientation(Optn.getOrientation());
  if (!printer.startDoc(JString(L"Screen"))) {
    ErrorBox(this, PRINTER_NOT_OPENED, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  int perPage = Optn.getImagesPerPage();
  // The check protects the margins index below, where 1 to 4 become 0 to 3. The document is
  // already open by now, so this return has to end it.
  if (perPage < 1 || perPage > 4) {
    ErrorBox(this, BAD_IMAGES_PER_PAGE, "Invalid number of images per page=%d.", perPage);
    printer.endDoc();
    return;
  }
  printer.startPage();
  printer.setStretchBltMode(HALFTONE);
  int ppi = printer.pixelsPerInch();
  PrintMargins const &m = Optn.margins[perPage - 1];
  ScreenPageInput in = {};
  in.pageWidth = printer.Width();
  in.pageHeight = printer.Height();
  in.left = InchesToPixels(m.left, ppi);
  in.right = InchesToPixels(m.right, ppi);
  in.top = InchesToPixels(m.top, ppi);
  in.bottom = InchesToPixels(m.bottom, ppi);
  in.inner = InchesToPixels(m.inner, ppi);
  in.imagesPerPage = perPage;
  // The first image's size stands for the whole queue. Each image is stretched to the same drawn
  // size, even if the window was resized between dumps.
  in.bitmapWidth = images[0].Width();
  in.bitmapHeight = images[0].Height();

  printer.setFont(L"Times Roman", 12, 0, FW_NORMAL);
  // Heights depend on the selected font, so the title is measured and printed before the smaller
  // caption font replaces it.
  in.titleHeight = static_cast<int>(1.2 * TextHeight(printer));
  JString name = Proj.getProjName(), site = Proj.siteCode(), comp = Proj.compName();
  JDateTime now;
  printer.wprintf(in.left, in.top, "Project=%S   Site=%S   Comp=%S   Date=%t", &name, &site, &comp, &now);
  printer.setFont(L"Times Roman", perPage == 1 ? 8 : 6, 0, FW_NORMAL);
  in.captionHeight = TextHeight(printer) + InchesToPixels(0.02, ppi);

  ScreenPageLayout page;
  LayoutScreenPage(in, page);
  printer.setBkMode(TRANSPARENT);
  for (int i = 0; i < dumpCount; ++i) {
    ScreenPageCell const &cell = page.cells[i];
    DCRect target(cell.x, cell.y, page.drawnWidth, page.drawnHeight);
    printer.stretchBlt(target, images[i], DCRect(0, 0, images[i].Width(), images[i].Height()), SRCCOPY);
    // Images taken without the window caption get a drawn outline.
    if (!Optn.printCaption()) {
      printer.setPen(RGB(0, 0, 0), PS_SOLID, 5);
      printer.clearBrush();
      printer.rectangle(target);
    }
    printer.textOut(cell.x, cell.y - in.captionHeight, captions[i]);
  }
  printer.endPage();
  printer.endDoc();
  for (JMemDC &image : images) image.restoreSelection();
  dumpCount = 0;
}

// Scrolling up means higher points. From center 1000 at speed 5, Up gives 1005 and Down Fast gives
// 985. The result is not limited to the data here. An unknown command returns false and leaves
// point unset.
bool ScrollTarget(DataSet const &ds, int command, int speed, int stripHeight, int &point, int &mode) {
  int position = ds.center_point;
  mode = 1;
  auto page = [&] {
    // A page is nine tenths of the strip, so some of the old view remains: height 500 at scale 2
    // moves 900 points. The minimum of 1 keeps a zero height from standing still.
    int p = static_cast<int>(stripHeight * 0.9 * ds.strip_scale);
    return p < 1 ? 1 : p;
  };
  switch (command) {
  case CMD_SCROLL_UP: point = position + speed; return true;
  case CMD_SCROLL_DOWN: point = position - speed; return true;
  case CMD_SCROLL_UP_FAST: point = position + 3 * speed; return true;
  case CMD_SCROLL_DOWN_FAST: point = position - 3 * speed; return true;
  case CMD_PAGE_UP: point = position + page(); mode = 3; return true;
  case CMD_PAGE_DOWN: point = position - page(); mode = 3; return true;
  case CMD_START_OF_TUBE:
    // The start lies at the high end, so the search runs from the last landmark down, skipping
    // those with no location (-1). With none located, 10000 points and margins of 20 and 20 give
    // 9958; End Of Tube searches upward and falls back to 41.
    for (int i = ds.landmarks.getCount() - 1; i >= 0; --i)
      if (ds.landmarks[i].loc_index != -1) {
        point = ds.landmarks[i].loc_index;
        return true;
      }
    point = ds.numPoint() - ds.liss_after - ds.liss_before - 2;
    return true;
  case CMD_END_OF_TUBE:
    for (int i = 0; i < ds.landmarks.getCount(); ++i)
      if (ds.landmarks[i].loc_index != -1) {
        point = ds.landmarks[i].loc_index;
        return true;
      }
    point = ds.liss_before + ds.liss_after + 1;
    return true;
  default: return false;
  }
}

void QuelMain::scrollHandler(int command) {
  DataSet *ds = Dset[0];
  if (!ds) return;
  Layout *layout = Lay.layouts[Lay.index];
  int point = 0, mode = 1;
  if (ScrollTarget(*ds, command, scrollSpeed, layout ? layout->stripHeight() : 0, point, mode))
    ds->scrollTo(point, mode);
}
