// JPrintPreviewDlg: one printed page shown on the screen before it is printed.
// A subclass draws the page (drawPage, into a memory picture of the printer
// page scaled to the window) and prints it for real (printHandler); the dialog
// gives the window, the scale and the "PRINT" button.
#pragma once
#include <tavik/jdialog.h>

class JMemDC;

// The preview's scale: 98 % of the smaller of the window-to-page ratios, so
// that the whole page shows with a grey rim.
TAVIK_API double PreviewScale(int pageWidth, int pageHeight, int windowWidth, int windowHeight);
// Each value times scale, truncated toward zero.
TAVIK_API DCRect ScaleRect(DCRect const &r, double scale);

class TAVIK_API JPrintPreviewDlg : public JDialog {
public:
  JPrintPreviewDlg(JWindow *parent, JString const &title, JPrintDC *printer);
  ~JPrintPreviewDlg() override;
  void okHandler() override;
  void cancelHandler() override;

  // The whole page into page, whose size is the printer page times the scale.
  virtual void drawPage(JMemDC *page) = 0;
  // Prints the page for real; the base prints nothing.
  virtual void printHandler();

  DCRect scaleRect(DCRect r) const { return ScaleRect(r, scale); }
  void makePreviewWin(JForm *form);
  void exposeHandler(JWindow *w, ExposeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);

  double getScale() const { return scale; }
  JPrintDC *getPrinter() const { return printer; }
  JWindow *getPrintButton() const { return printButton; }
  JWindow *getPreviewWin() const { return previewWin; }

protected:
  JPrintDC *printer;
  double scale;
  JWindow *printButton;
  JWindow *previewWin;
};
