/*
 * Shows a DDA4 file in a dialog, as a text screen with a table of boards and coils below it. The
 * dialog keeps no file data of its own: showFile has the linker fill its screen, header and
 * channel map, then makes both windows draw again from the linker. The linker must therefore
 * outlive the dialog. Opening another file from the menu takes the same path as the first one.
 */
#include <basislib/dda4linkerdlg.h>
#include <basislib/dda4datalinker.h>
#include "foreignformat.h"
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

// Column 0 is the board's test frequency. Columns 1 to 8 stand for coils 0 to 7, hence col - 1,
// and show the channel number or stay empty where the coil was not recorded.
JString DDA4BoardCell(DDA4DataLinker const &linker, int board, int col) {
  JString text;
  if (col == 0) {
    text.set("%4d", linker.getHeader().test[board].freq);
  } else {
    int n = linker.channelOf(board, col - 1);
    if (n > 0) text.set("%d", n);
  }
  return text;
}

DDA4LinkerDlg::DDA4LinkerDlg(JWindow *parent, DDA4DataLinker *linker, JString const &dir, JString const &file)
    : JDialog(parent, linker->getName(), 0), linker(linker), table(nullptr) {
  chooser.setInitialDir(dir, false);
  chooser.addFilter(L"All Files (*.*)", L"*.*");
  chooser.addFilter(L"Tube Files (*.T)", L"*.T");
  chooser.addFilter(L"Msg Files (*.M)", L"*.M");
  init(nullptr, &empty_arg_list);
  JWindow *screenWin = screen_win.make(clientForm, &linker->getScreen(), L"Lucida Console");
  clientForm->attachForm(screenWin, SIDE_TOP, SIDE_LEFT);
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, 4);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_VERT_SCROLL, false);
  tableArgs.add(WA_X, 50);
  tableArgs.add(WA_Y, 30);
  table = MakeTableWin(clientForm, &tableArgs);
  table->addCol(JString(L"FREQ"));
  for (int c = 1; c <= 8; ++c) {
    JString title;
    title.set("COIL\n%d", c);
    table->addCol(title, COL_WIDTH, 2);
  }
  table->addEventHandler(new TableWinCellEventHandler<DDA4LinkerDlg>(this, &DDA4LinkerDlg::cellHandler));
  // One row for each of the four boards.
  table->setNumRow(4);
  clientForm->attach(table, SIDE_TOP, screenWin);
  clientForm->attachForm(table, SIDE_LEFT);
  configureAll(false);
  // Comes last, because it redraws the screen window and updates the table, which must both exist
  // by then.
  showFile(file);
}

DDA4LinkerDlg::~DDA4LinkerDlg() {}

void DDA4LinkerDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_ITEM,
                  L"Print Set&up ...", CMD_PRINT_SETUP, MENU_ITEM, L"&Print\tCtrl+P", CMD_PRINT, MENU_ITEM,
                  L"Print &Color", CMD_PRINT_COLOR, MENU_END_POPUP, MENU_END);
}

void DDA4LinkerDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN: {
    JString chosen = chooser.getOpenFileName(this, nullptr);
    // Without a chosen name the current file stays on view.
    if (chosen.notNull()) showFile(chosen);
    break;
  }
  case CMD_PRINT_SETUP: printer.choose(this, false); break;
  case CMD_PRINT: print(false); break;
  case CMD_PRINT_COLOR: print(true); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void DDA4LinkerDlg::showFile(JString const &file) {
  // Cleared first, since getText loads nothing for a file kind it does not know, and the previous
  // file's text would otherwise remain.
  linker->getScreen().clear();
  linker->getText(file, foreign::NameStem(file), foreign::NameExt(file));
  screen_win.redraw();
  setCaption("DDA4 - %S", &file);
  table->update(-1);
}

void DDA4LinkerDlg::print(bool colour) {
  PrintTextScreen(this, printer, linker->getScreen(), L"SUMMARY", ERRCODE(2, 1159), colour);
}

void DDA4LinkerDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // The table asks for each text when it needs it, so a changed channel map shows after an update
  // without filling any cells here.
  if (e->kind == TableWinCellEvent::GET_TEXT) e->text = DDA4BoardCell(*linker, row, col);
}
