// The report import dialog: its file table, the report editor over the current
// file, printing, the cal list and UPLOAD.
#include <dbms/reportimport.h>
#include <dbms/callistdlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/savechanges.h>
#include <basislib/reporteditor.h>
#include <tavik/jexception.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

namespace {

// These numbers are the menu item ids: makeMenu attaches them to the items and menuHandler
// switches on them, so a new command needs an entry in both.
enum ImportCommand { IMPORT_PRINT = 0, IMPORT_OPEN = 1, IMPORT_CALS = 2 };

} // namespace

void ShowReportImportDlg(DBase *db) { ShowModal(new ReportImportDlg(db)); }

// The column numbers are fixed here as 0, 1 and 2 and must follow the order of the addCol calls
// below, because cellHandler picks a cell's text by comparing its column with them.
ReportImportDlg::ReportImportDlg(DBase *parent)
    : JDialog(parent, L"Import Report", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), parent(parent), current(0),
      table(nullptr), entryCol(0), fileCol(1), statusCol(2), uploadButton(nullptr), editor(nullptr) {
  init(nullptr, &empty_arg_list);
  clientForm->setDefaultVerticalOffset(5);
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, 4);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(clientForm, &tableArgs);
  table->addCol(JString(L"ENTRY#"), COL_BUTTON, 1);
  table->addCol(JString(L"REPORT FILE"), COL_WIDTH, 70, COL_ALIGN, 1);
  table->addCol(JString(L"STATUS"));
  table->addEventHandler(new TableWinCellEventHandler<ReportImportDlg>(this, &ReportImportDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<ReportImportDlg>(this, &ReportImportDlg::selectFile));
  JArgList editorArgs;
  editorArgs.add(WA_BORDERWIDTH, 1);
  editorArgs.add(WA_IMPORT_MODE, true);
  // The editor works on the dialog's own report object, the same one whose entries uploadFile
  // sends, so an upload takes whatever report holds at that moment.
  editor = MakeReportEditor(clientForm, &editorArgs, &report, 0, -1);
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attach(editor, SIDE_TOP, table);
  clientForm->attachForm(editor, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  uploadButton = addPushButton(L"UPLOAD", SIDE_LEFT);
  uploadButton->addEventHandler(new MouseEventHandler<ReportImportDlg>(this, &ReportImportDlg::uploadButtonHandler,
                                                                       Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  fileDlg.setInitialDir(L"reports", false);
  fileDlg.addFilter(L"All Files (*.*)", L"*.*");
  configureAll(false);
  options.load();
}

ReportImportDlg::~ReportImportDlg() {}

void ReportImportDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", IMPORT_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print ...\tCtrl+P", IMPORT_PRINT, MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM,
                  L"All Database &Cals ...", IMPORT_CALS, MENU_END_POPUP, MENU_END);
}

void ReportImportDlg::menuHandler(unsigned id, unsigned code) {
  // In a Windows command, code 0 comes from a menu and 1 from an accelerator key; higher codes are
  // notifications of controls and end here.
  if (code > 1) return;
  switch (id) {
  case IMPORT_OPEN: openFiles(); break;
  case IMPORT_PRINT: printReport(); break;
  case IMPORT_CALS: ShowCalListDlg(this, parent); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void ReportImportDlg::openFiles() { setFiles(fileDlg.getOpenFileNames(this, nullptr)); }

// Replaces the whole list. Each path gets a new ReportImportFile, so marks of the former list are
// not carried over. With no paths nothing is loaded and current stays 0, which uploadFile then
// refuses because 0 is not below a count of 0.
void ReportImportDlg::setFiles(JArray<JString> const &paths) {
  files.clear();
  for (int i = 0; i < paths.getCount(); ++i) {
    ReportImportFile f;
    f.path = paths[i];
    files.add(f);
  }
  current = 0;
  table->update(files.getCount());
  if (files.getCount() > 0) {
    table->setFirstRow(0);
    table->setCurRow(-1, false);
    loadFile(files[0]);
  }
  options.store();
}

void ReportImportDlg::loadFile(ReportImportFile const &file) { editor->loadReport(file.path, 0); }

void ReportImportDlg::selectRow(int row) {
  if (row < 0 || row >= files.getCount()) return;
  int old = current;
  // current must change before the two drawRow calls: cellHandler compares each row with it to
  // choose the shadow of the entry button, so the old row is drawn as unselected and the new one
  // as selected.
  current = row;
  loadFile(files[row]);
  if (old >= 0 && old < files.getCount()) table->drawRow(old);
  table->drawRow(row);
  mprintf("Selected file %d.", row + 1);
}

void ReportImportDlg::selectFile(JTableWin *, MouseEvent *e, int row, int) {
  // The comparison is for equality, so only a plain left press selects; releases and drags over
  // the table do not load a file again.
  if (e && e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS)) selectRow(row);
}

void ReportImportDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= files.getCount()) return;
  if (col == entryCol) {
    e->Set("%3d", row + 1);
    e->shadowStyle = row == current ? 10 : 9;
  } else if (col == fileCol) {
    e->text = files[row].path;
  } else if (col == statusCol && files[row].done) {
    e->text = L"DONE";
  }
}

void ReportImportDlg::printReport() {
  if (!printer.choose(this, false)) return;
  editor->printReport(printer, options.printArgs);
  mprintf("The report is printing.");
}

void ReportImportDlg::uploadButtonHandler(JWindow *w, MouseEvent *) {
  if (w == uploadButton) uploadFile();
}

void ReportImportDlg::uploadFile() {
  // current is an index from 0 and is checked here because the list may be empty, and
  // files[current] is written after the upload.
  if (current < 0 || current >= files.getCount()) {
    ErrorBox(this, ERRCODE(3, 1051), "Current file number=%d is not valid.", current);
    return;
  }
  if (!CheckConnected(parent->database())) return;
  ReportUploader upload(this, parent->database(), [this](JString const &text) { mprintf("%S", &text); });
  // A run that returns false leaves the row unmarked. Only after success is done set, and the row
  // is redrawn so that cellHandler shows DONE.
  if (!upload.run(report.entries)) return;
  files[current].done = true;
  table->drawRow(current);
}

void ReportImportDlg::okHandler() {
  options.store();
  JDialog::okHandler();
}

void ReportImportDlg::cancelHandler() {
  // A cancel that is not confirmed returns before the base handler is reached, so the dialog's own
  // cancelling does not start.
  if (!ConfirmCancel(*this, isAnyModified())) return;
  JDialog::cancelHandler();
}
