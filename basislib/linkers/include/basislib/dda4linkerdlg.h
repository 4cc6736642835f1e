// The DDA4 family's viewer: a file's header dump, message, summary or tape
// index as a character screen, with the channel numbers of the four test
// boards' coils in a table; printed as the screen.
#pragma once
#include <basislib/textscreenwin.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class DDA4DataLinker;
class JTableWin;
class TableWinCellEvent;

// The table's cell: board t's FREQ (column 0) or the channel of coil `col` (1-8).
BASISLIB_API JString DDA4BoardCell(DDA4DataLinker const &linker, int board, int col);

class BASISLIB_API DDA4LinkerDlg : public JDialog {
public:
  enum { CMD_OPEN = 0, CMD_PRINT_SETUP = 1, CMD_PRINT = 2, CMD_PRINT_COLOR = 3 };

  DDA4LinkerDlg(JWindow *parent, DDA4DataLinker *linker, JString const &dir, JString const &file);
  ~DDA4LinkerDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;

  void showFile(JString const &file);
  void print(bool colour);
  JTableWin *getTable() const { return table; }
  JWindow *getScreenWindow() const { return screen_win.getWindow(); }
  JFileDlg &getChooser() { return chooser; }
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

private:
  DDA4DataLinker *linker;
  JFileDlg chooser;
  TextScreenWin screen_win;
  JTableWin *table;
};
