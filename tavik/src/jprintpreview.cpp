// The print preview: the printer page, scaled into a window, drawn by the subclass.
#include <tavik/jprintpreview.h>
#include <tavik/jform.h>
#include <algorithm>

// Shows a scaled picture of a printed page in a dialog with a print button. The constructor builds
// the button and the preview window, and events do the rest. An expose takes the page size from
// the printer, derives the scale, has drawPage paint into a memory bitmap and copies that centred
// into the window. A click on the button runs printHandler and then okHandler. A page without a
// positive size gives scale 0, for which nothing is drawn.
double PreviewScale(int pageWidth, int pageHeight, int windowWidth, int windowHeight) {
  if (pageWidth <= 0 || pageHeight <= 0) return 0;
  return 0.98 * std::min(static_cast<double>(windowHeight) / pageHeight, static_cast<double>(windowWidth) / pageWidth);
}

// The four values are cut to whole pixels separately, so a right edge can fall one short: x 3 and
// width 3 at scale 0.5 give 1 and 1.
DCRect ScaleRect(DCRect const &r, double scale) {
  return DCRect(static_cast<int>(r.x * scale), static_cast<int>(r.y * scale), static_cast<int>(r.width * scale),
                static_cast<int>(r.height * scale));
}

JPrintPreviewDlg::JPrintPreviewDlg(JWindow *parent, JString const &title, JPrintDC *printerDC)
    : JDialog(parent, title, DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), printer(printerDC), scale(1.0),
      printButton(nullptr), previewWin(nullptr) {
  JArgList list;
  list.add(WA_WIDTH, ScreenWidth() - 50);
  list.add(WA_HEIGHT, ScreenHeight() - 100);
  init(nullptr, &list);
  printButton = addPushButton(&empty_arg_list, L"PRINT", SIDE_LEFT);
  printButton->addEventHandler(new MouseEventHandler<JPrintPreviewDlg>(
      this, &JPrintPreviewDlg::mouseHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT, 0));
  makePreviewWin(clientForm);
  configureAll(false);
}

JPrintPreviewDlg::~JPrintPreviewDlg() {
  printer = nullptr;
  scale = 0;
  printButton = nullptr;
  previewWin = nullptr;
}

void JPrintPreviewDlg::okHandler() { JDialog::okHandler(); }

void JPrintPreviewDlg::cancelHandler() { JDialog::cancelHandler(); }

void JPrintPreviewDlg::printHandler() {}

void JPrintPreviewDlg::makePreviewWin(JForm *form) {
  JArgList list;
  list.add(WA_BACKGROUND, 0x808080ul);
  previewWin = MakeWindow(form, &list);
  previewWin->addEventHandler(new ExposeEventHandler<JPrintPreviewDlg>(this, &JPrintPreviewDlg::exposeHandler));
  form->attachForm(previewWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

void JPrintPreviewDlg::exposeHandler(JWindow *w, ExposeEvent *) {
  if (w != previewWin || !printer) return;
  if (!printer->startDoc(JString("Preview"))) {
    ErrorBox(ERRCODE(1, 1015), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  int pw = printer->width(), ph = printer->height();
  int ww = previewWin->width(), wh = previewWin->height();
  // A 4800 by 6600 page in a 1000 by 660 window gives 0.98 * min(0.1, 0.208) = 0.098, hence a
  // picture of 470 by 646 pixels.
  scale = PreviewScale(pw, ph, ww, wh);
  int mw = static_cast<int>(pw * scale), mh = static_cast<int>(ph * scale);
  // Scale 0 ends here too; startDoc has already succeeded, so endDoc must still be called.
  if (mw <= 0 || mh <= 0) {
    printer->endDoc();
    return;
  }
  JMemDC page(mw, mh, false);
  page.setIsPreview(true);
  page.setBkColor(RGB(255, 255, 255));
  page.clear();
  drawPage(&page);
  printer->endDoc(); // the printer served only to give the page size
  page.copy(previewWin, (ww - mw) / 2, (wh - mh) / 2);
}

void JPrintPreviewDlg::mouseHandler(JWindow *w, MouseEvent *e) {
  if (w != printButton && e->window != printButton) return;
  printHandler();
  okHandler();
}
