// The report window: a report editor over one data set's report with the
// file commands, printing, the copies in the cal folder and the exports.
#include <basislib/ansercsv.h>
#include <basislib/reportdlg.h>
#include <basislib/reporteditor.h>
#include <basislib/systemoptions.h>
#include <tavik/jbutton.h>
#include <tavik/jdesktop.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jprintoptions.h>

JString ReportDlg::export_dir BASIS_GLOBAL(BASIS_REPORT_EXPORT_DIR)(L"exports\\reports\\dda4");

namespace {
wchar_t const DEFAULT_PRINT_OPTIONS[] = L"print_options\\report_print.opt";
} // namespace

// Options

ReportDlgOptions::ReportDlgOptions() {
  version = 1;
  typeName = L"ReportDlg Options";
  fileName = L"config\\system\\reportdlg.opt";
}

void ReportDlgOptions::IO(JFile &f, int) { f.IO(&printOptionFile); }

// The window

ReportDlg::ReportDlg(JWindow *parent, int dataSet, bool own, bool macros)
    : JDialog(parent, L"Report:", DIALOG_MESSAGE_WIN | DIALOG_MESSAGE_BESIDE_BUTTONS), dset(dataSet),
      ownReport(own), macroMode(macros), report(macros ? &macroReport : &Dset[dataSet]->report),
      editor(nullptr), printArgs(JString("Report")) {
  build();
}

ReportDlg::~ReportDlg() {
  if (editor) editor->storeReport();
  editor = nullptr;
}

void ReportDlg::build() {
  options.load();
  printArgs.section(RS_REPORT_HEADER).text = L"[DATE]";
  printArgs.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  printArgs.section(RS_REPORT_FOOTER).text = JString(L"Analyst ") + JString(52, L'_');
  LoadPrintOptions(options.printOptionFile.notNull() ? options.printOptionFile : JString(DEFAULT_PRINT_OPTIONS),
                   printArgs);
  reportChooser.setInitialDir(L"reports", false);
  reportChooser.setDefaultExt(L"rep");
  reportChooser.addFilter(L"Tolvaran Report (*.rep)", L"*.rep");
  reportChooser.addFilter(L"Text Report (*.rpt)", L"*.rpt");
  reportChooser.addFilter(L"All Files (*.*)", L"*.*");
  exportChooser.setInitialDir(export_dir, false);
  exportChooser.addFilter(L"Text Files (*.txt)", L"*.txt");
  exportChooser.addFilter(L"All Files (*.*)", L"*.*");
  init(nullptr, &empty_arg_list);
  makeEditor();
  editor->storeReport();
  backup = *report;
  editor->setFocus();
  showCaption();
  report->sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
}

void ReportDlg::makeEditor() {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_PARENT_DLG, static_cast<JWindow *>(this));
  editor = MakeReportEditor(clientForm, &args, report, dset, 0);
  clientForm->attachForm(editor, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  if (ownReport && getMenu()) EnableMenuItem(getMenu(), RD_SAVE_AS, MF_BYCOMMAND | MF_GRAYED);
  configureAll(false);
}

void ReportDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open Report ...\tCtrl+O", RD_OPEN, MENU_ITEM,
                  L"Import Macros ...", RD_IMPORT_MACROS, MENU_ITEM, L"Export Macros ...", RD_EXPORT_MACROS,
                  MENU_SEPARATOR, MENU_ITEM, L"&Save\tCtrl+S", RD_SAVE, MENU_ITEM, L"Save &As ...", RD_SAVE_AS,
                  MENU_ITEM, L"Save Copy ...", RD_SAVE_COPY, MENU_SEPARATOR, MENU_ITEM, L"&Print ...\tCtrl+P",
                  RD_PRINT, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM, L"&Copy", RD_COPY, MENU_ITEM,
                  L"Clear Report", RD_CLEAR, MENU_SEPARATOR, MENU_ITEM, L"Print Options ...", RD_PRINT_OPTIONS,
                  MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM, L"View &Attrib Menu", RD_VIEW_ATTRIB,
                  MENU_END_POPUP, MENU_POPUP, L"Export", MENU_ITEM, L"Plain Text ...", RD_PLAIN_TEXT, MENU_ITEM,
                  L"Anser CSV", RD_ANSER_CSV, MENU_SEPARATOR, MENU_ITEM, L"View Anser CSV", RD_VIEW_ANSER_CSV,
                  MENU_END_POPUP, MENU_POPUP, L"&Cal", MENU_ITEM, L"Store Report To Cal", RD_STORE_TO_CAL,
                  MENU_ITEM, L"Load Report From Cal", RD_LOAD_FROM_CAL, MENU_END_POPUP, MENU_END);
  if (!macroMode) {
    DeleteMenu(menu, RD_IMPORT_MACROS, MF_BYCOMMAND);
    DeleteMenu(menu, RD_EXPORT_MACROS, MF_BYCOMMAND);
    return;
  }
  for (int id : {RD_OPEN, RD_SAVE_AS, RD_SAVE_COPY}) DeleteMenu(menu, id, MF_BYCOMMAND);
  for (int pos = GetMenuItemCount(menu) - 1; pos >= 0; --pos) {
    JString title = GetMenuStringW(menu, pos, MF_BYPOSITION);
    if (title == L"View" || title == L"Export" || title == L"Cal") DeleteMenu(menu, pos, MF_BYPOSITION);
  }
}

void ReportDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1 || !editor) return;
  // A shortcut of a command the macro editor does not offer does nothing there.
  bool offered = !macroMode || (id != RD_OPEN && id != RD_SAVE_AS && id != RD_SAVE_COPY && id < RD_PLAIN_TEXT) ||
                 id == RD_CLEAR || id == RD_COPY || id == RD_PRINT_OPTIONS;
  if (!offered) return;
  switch (id) {
  case RD_PRINT: printReport(); break;
  case RD_OPEN: loadReport(); break;
  case RD_SAVE: saveReport(); break;
  case RD_SAVE_AS: saveReportAs(false); break;
  case RD_SAVE_COPY: saveReportAs(true); break;
  case RD_IMPORT_MACROS: importMacros(); break;
  case RD_EXPORT_MACROS: exportMacros(); break;
  case RD_PLAIN_TEXT: exportPlainText(); break;
  case RD_ANSER_CSV: exportAnserCSV(); break;
  case RD_VIEW_ANSER_CSV: viewAnserCSV(); break;
  case RD_STORE_TO_CAL: storeToCal(); break;
  case RD_LOAD_FROM_CAL: loadFromCal(); break;
  case RD_CLEAR:
    if (QuestionBox(this, MB_YESNO, "Are you sure?") == IDYES) {
      editor->clearReport();
      mprintf("Report cleared.");
    }
    break;
  case RD_COPY: editor->copyLines(); break;
  case RD_PRINT_OPTIONS:
    if (EditPrintOptions(this, &printArgs, &options.printOptionFile)) options.store();
    break;
  case RD_VIEW_ATTRIB: showAttribHandler(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void ReportDlg::showCaption() {
  JString name = GetRelPath(L"reports", report->fileName);
  setCaption("Report %d - %S %c", dset + 1, &name, report->edited ? '*' : ' ');
}

void ReportDlg::okHandler() {
  editor->storeReport();
  editor->clearSelection();
  JDialog::okHandler();
  editor->sendUpdateReportMsg();
}

void ReportDlg::cancelHandler() {
  if (report->edited || report->dirty) {
    int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?");
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      okHandler();
      return;
    }
    editor->setReport(backup);
    editor->clearSelection();
  }
  JDialog::cancelHandler();
}

// Commands

void ReportDlg::printReport() {
  if (!printer.choose(this, true)) return;
  mprintf("The report is printing ...");
  for (int copy = 0; copy < printer.getNumCopy(); ++copy) editor->printReport(printer, printArgs);
  mprintf("Done printing report.");
}

void ReportDlg::loadReport() {
  JString chosen = reportChooser.getOpenFileName(this, nullptr);
  if (chosen.isNull()) return;
  if (ownReport) {
    JString own = report->fileName;
    editor->loadReport(chosen, 0);
    report->fileName = own;
  } else {
    editor->loadReport(chosen, Report::LOAD_REMEMBER);
  }
  mprintf("Loaded \"%S\".", &chosen);
  showCaption();
}

void ReportDlg::saveReport() {
  if (report->fileName.isNull()) {
    saveReportAs(true);
    return;
  }
  if (editor->storeReport()) mprintf("Stored \"%S\".", &report->fileName);
  showCaption();
}

void ReportDlg::saveReportAs(bool keepName) {
  reportChooser.setInitialFileName(GetFilePart(report->fileName));
  JString chosen = reportChooser.getSaveAsFileName(this, nullptr);
  if (chosen.isNull()) return;
  if (editor->storeReport(chosen, !keepName)) mprintf("Stored \"%S\".", &chosen);
  showCaption();
}

void ReportDlg::exportPlainText() {
  JString name = GetFileNamePart(report->fileName) + JString(L".txt");
  exportChooser.setInitialFileName(name);
  exportChooser.setDefaultExt(L"txt");
  JString chosen = exportChooser.getSaveAsFileName(this, nullptr);
  if (chosen.isNull()) return;
  if (editor->storePlainText(chosen)) mprintf("Stored \"%S\".", &chosen);
}

JString ReportDlg::getAnserCSVFilename() const {
  DataSet *ds = Dset[dset];
  JString path;
  JString folder = ds->cal.getDirName();
  path.set("%S\\%S.%S.CSV", &folder, &Optn.anserCsvName, &ds->name);
  return path;
}

void ReportDlg::exportAnserCSV() {
  JString name = getAnserCSVFilename();
  if (StoreAnserCSV(name, Dset[dset]))
    mprintf("Stored \"%U\".", static_cast<wchar_t const *>(name));
  else
    mprintf("Could not store \"%U\".", static_cast<wchar_t const *>(name));
}

void ReportDlg::viewAnserCSV() { StartWordPad(getAnserCSVFilename(), true); }

void ReportDlg::storeToCal() {
  editor->storeReport();
  JString source = report->fileName;
  JString target = Dset[dset]->cal.getDirName() + JString(L"\\") + GetFilePart(source);
  if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES &&
      QuestionBox(this, MB_YESNO, "Do you wish to overwrite the existing report?") != IDYES) {
    mprintf("The report was not stored!");
    return;
  }
  if (!CopyFileW(source, target, FALSE)) {
    JString reason = GetWin32Error();
    ErrorBox(this, ERRCODE(2, 1179), "Could not copy:\n    \"%S\"\nto:\n    \"%U\".\n\n%S", &source,
             static_cast<wchar_t const *>(target), &reason);
  }
}

void ReportDlg::loadFromCal() {
  DataSet *ds = Dset[dset];
  JString folder = ds->cal.getDirName(), pattern;
  pattern.set("*_%S.rep", &ds->name);
  JArray<JFileInfo> found;
  FindFiles(folder, pattern, found, 0);
  if (found.getCount() == 0) {
    InfoBox(this, "No reports.");
    return;
  }
  JString chosen = found[0].path;
  if (found.getCount() > 1) {
    calChooser.setInitialDir(folder, false);
    calChooser.setDefaultExt(L"rep");
    calChooser.setFilter(L"Tolvaran Report (*.rep)", L"*.rep");
    calChooser.setInitialFileName(found[0].name);
    chosen = calChooser.getOpenFileName(this, L"Choose a Report");
    if (chosen.isNull()) return;
  }
  JString own = report->fileName;
  editor->loadReport(chosen, 0);
  report->fileName = own;
  mprintf("Loaded \"%S\".", &chosen);
}

void ReportDlg::showAttribHandler() { editor->showAttribMenu(ToggleMenuItemCheck(this, RD_VIEW_ATTRIB)); }

void ShowReport(JWindow *parent, JToggleButton *toggle, int dset) {
  if (!toggle || !toggle->isSet()) return;
  ShowModal(new ReportDlg(parent, dset, true, false), toggle);
}
