// File | Print: the window's picture on one page.
#include <queladmin/queladmin.h>
#include <tavik/jdevcontext.h>
#include <algorithm>

namespace {
ERRCODE const PRINTER_NOT_OPENED(9, 1004);
} // namespace

WindowPrintLayout LayoutWindowPrint(int pageWidth, int pageHeight, int pixelsPerInch, int windowWidth,
                                    int windowHeight) {
  // Example: a page of 850 x 1100 at 100 pixels per inch has a margin of 50 and room for 750 x
  // 1000. A window of 1500 x 1000 gives 0.5 across and 1.0 down; the smaller, 0.5, makes it 750 x
  // 500, which fits both ways.
  WindowPrintLayout layout;
  layout.margin = static_cast<int>(pixelsPerInch * 0.5);
  // An empty window would divide by zero below; it gets scale 0 instead.
  if (windowWidth <= 0 || windowHeight <= 0) {
    layout.scale = 0;
    return layout;
  }
  double across = static_cast<double>(pageWidth - 2 * layout.margin) / windowWidth;
  double down = static_cast<double>(pageHeight - 2 * layout.margin) / windowHeight;
  layout.scale = std::min(across, down);
  return layout;
}

void QuelAdmin::printWindow() {
  RECT r = {};
  GetWindowRect(getWindow(), &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  // Size and picture are fixed before the printer dialog opens; the same w and h then serve the
  // bitmap, the scale and the source rectangle.
  JMemDC picture(w, h);
  dump(picture, 1, 0, 0, true);
  if (!printer.choose(this, false)) return;
  if (!printer.startDoc(JString(L"QuelAdmin"))) {
    ErrorBox(this, PRINTER_NOT_OPENED, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  printer.startPage();
  printer.setStretchBltMode(HALFTONE);
  WindowPrintLayout layout = LayoutWindowPrint(printer.Width(), printer.Height(), printer.pixelsPerInch(), w, h);
  DCRect target(layout.margin, layout.margin, static_cast<int>(w * layout.scale), static_cast<int>(h * layout.scale));
  printer.stretchBlt(target, picture, DCRect(0, 0, w, h), SRCCOPY);
  printer.endPage();
  printer.endDoc();
  picture.restoreSelection();
}
