// The New Anser viewer: a file's header dump, message, summary or tape index
// as a character screen, printed as the screen; a "summary.kaf" opens in WordPad.
#pragma once
#include <basislib/textscreenwin.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jprintdc.h>

class NewAnserDataLinker;

class BASISLIB_API NewAnserLinkerDlg : public JDialog {
public:
  enum { CMD_OPEN = 0, CMD_PRINT = 1, CMD_PRINT_COLOR = 2 };

  NewAnserLinkerDlg(JWindow *parent, NewAnserDataLinker *linker, JString const &dir, JString const &file);
  ~NewAnserLinkerDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;

  void showFile(JString const &file);
  void print(bool colour);
  JWindow *getScreenWindow() const { return screen_win.getWindow(); }
  JFileDlg &getChooser() { return chooser; }

private:
  NewAnserDataLinker *linker;
  JFileDlg chooser;
  JPrintDC own_printer; // a printer chosen here stays chosen while the dialog is open
  TextScreenWin screen_win;
};
