/*
 * A dialog that shows the linker's text screen and lets the user open another file or print what
 * is shown. The screen belongs to the linker: showFile() has the linker fill it and then redraws
 * the window that displays it, and print() sends that same screen to the printer. The constructor
 * shows its first file through the same path as the Open command.
 */
#include <basislib/newanserlinkerdlg.h>
#include <basislib/newanserdatalinker.h>
#include "foreignformat.h"
#include <tavik/jmenu.h>

NewAnserLinkerDlg::NewAnserLinkerDlg(JWindow *parent, NewAnserDataLinker *linker, JString const &dir,
                                     JString const &file)
    : JDialog(parent, linker->getName(), 0), linker(linker) {
  chooser.setInitialDir(dir, false);
  chooser.addFilter(L"All Files (*.*)", L"*.*");
  chooser.addFilter(L"Tube Files (*.T)", L"*.T");
  chooser.addFilter(L"Msg Files (*.M)", L"*.M");
  init(nullptr, &empty_arg_list);
  JWindow *screenWin = screen_win.make(clientForm, &linker->getScreen(), L"Courier New");
  clientForm->attachForm(screenWin, SIDE_TOP, SIDE_LEFT, SIDE_BOTTOM);
  configureAll(false);
  // Comes last because it redraws screen_win, which has to be made and attached by then.
  showFile(file);
}

NewAnserLinkerDlg::~NewAnserLinkerDlg() {}

void NewAnserLinkerDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print ...\tCtrl+P", CMD_PRINT, MENU_ITEM, L"Print &Color ...", CMD_PRINT_COLOR, MENU_END_POPUP,
                  MENU_END);
}

void NewAnserLinkerDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN: {
    JString chosen = chooser.getOpenFileName(this, nullptr);
    // A null name means no file was chosen, and the screen and caption stay as they are.
    if (chosen.notNull()) showFile(chosen);
    break;
  }
  case CMD_PRINT: print(false); break;
  case CMD_PRINT_COLOR: print(true); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// A ".KAF" file opens in WordPad: the screen keeps what it showed.
void NewAnserLinkerDlg::showFile(JString const &file) {
  // The comparison ignores case, so ".kaf" also keeps the old screen.
  if (_wcsicmp(foreign::NameExt(file), L".KAF") != 0) linker->getScreen().clear();
  linker->fillScreen(file, foreign::NameStem(file), foreign::NameExt(file));
  screen_win.redraw();
  setCaption("New Anser - %S", &file);
}

void NewAnserLinkerDlg::print(bool colour) {
  PrintTextScreen(this, own_printer, linker->getScreen(), L"ANSER SUMMARY", ERRCODE(2, 1169), colour);
}
