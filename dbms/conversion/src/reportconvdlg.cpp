// The report conversion dialog: building and rebuilding its views, the list
// of chosen reports, converting, the two views scrolling together, the
// controls of the settings, storing and printing.
#include <basislib/defectlist.h>
#include <basislib/lookuplists.h>
#include <basislib/project.h>
#include <basislib/reporteditor.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <dbms/dbase.h>
#include <dbms/maptools.h>
#include <dbms/reportconvdlg.h>
#include <dbms/reportconvoptionsdlg.h>
#include <dbms/reportconvspecdlg.h>
#include <dbms/textreport.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jcombobox.h>
#include <tavik/jmenu.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <algorithm>
#include <new>

namespace {

enum ListColumn { LIST_NUMBER, LIST_FILE, LIST_STATUS };
// listMouse compares the whole event kind with this value, so an event that carries any further
// bit does not select a report.
int const LEFT_PRESS = Event::MOUSE_LEFT | Event::MOUSE_PRESS;

// Shows a value in a combo box: its entry, or the text when the list has none.
void ShowComboText(JComboBox *box, JString const &text) {
  if (box->selectString(text) < 0) box->setText(text);
}

// These boxes have an edit field because a value found in a report, or typed by the user, need not
// be in the lookup list. For the same reason readControls takes their text and not an item index.
JComboBox *EditCombo(JWindow *parent, wchar_t const *label, int width) {
  JArgList args;
  args.add(WA_HAS_EDIT, true);
  return MakeComboBox(parent, &args, JString(label), width);
}

} // namespace

void ShowReportConvDlg(JWindow *owner) { ShowModal(new ReportConvDlg(owner)); }

// The cast selects the JWindow overload; without it the call would match this very function and
// recurse without end.
void ShowReportConvDlg(DBase *db) { ShowReportConvDlg(static_cast<JWindow *>(db)); }

// The conversion keeps references to convFormat and options, so both are declared before it in the
// class and are later changed in place. A format assigned by applyFormat therefore governs the
// next conversion with no further call.
ReportConvDlg::ReportConvDlg(JWindow *ownerWindow)
    : JDialog(ownerWindow, L"Convert Reports", DIALOG_MESSAGE_WIN), conversion(convFormat, options), current(0),
      syncing(false), owner(ownerWindow), pack(nullptr), list(nullptr), textView(nullptr), editor(nullptr),
      calPrompt(nullptr), secPrompt(nullptr), legBox(nullptr), analystBox(nullptr), operatorBox(nullptr),
      probeBox(nullptr), operTypeBox(nullptr), serialPrompt(nullptr), optionsToggle(nullptr),
      formatToggle(nullptr), storeButton(nullptr) {
  // The options come first: they name the format file loaded next and hold the sizes that
  // buildViews uses.
  options.load();
  convFormat.load(options.formatFile, true);
  // The codes that need a measurement decide the measurement kind of converted lines.
  if (!DefLst.isLoaded()) LoadCurrentDefectList();
  conversion.settingChanged = [this](ConvSetting s) { settingFound(s); };
  fileDlg.addFlags(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  fileDlg.setUpdateDir(true);
  init(nullptr, &empty_arg_list);
  buildViews();
  JArgList rowArgs;
  rowArgs.add(WA_MARGIN_WIDTH, 5);
  JRowPack *buttons = MakeRowPack(clientForm, &rowArgs);
  optionsToggle = MakeToggleButton(buttons, &empty_arg_list, L"OPTIONS");
  formatToggle = MakeToggleButton(buttons, &empty_arg_list, L"FORMAT");
  storeButton = MakePushButton(buttons, &empty_arg_list, L"STORE");
  for (JToggleButton *t : {optionsToggle, formatToggle})
    t->addEventHandler(new ToggleButtonHandler<ReportConvDlg>(this, &ReportConvDlg::toggled));
  storeButton->addEventHandler(new PushButtonHandler<ReportConvDlg>(this, &ReportConvDlg::storePressed));
  clientForm->attachForm(buttons, SIDE_LEFT, SIDE_BOTTOM);
  // The button row hangs below pack. It is not part of it, so applyOptions must attach it again
  // whenever it replaces pack.
  clientForm->attach(buttons, SIDE_TOP, pack);
  showControls();
  fileDlg.setInitialDir(options.reportDir, false);
  configureAll(false);
}

ReportConvDlg::~ReportConvDlg() {}

// ---------------------------------------------------------------- building

void ReportConvDlg::buildViews() {
  // Runs in the constructor and again from applyOptions, each time with the sizes then in options.
  // All that it makes has pack as its parent, directly or through the control row, and the member
  // pointers are set anew. The views start without a report's text, so the caller fills them
  // afterwards.
  JArgList packArgs;
  packArgs.add(WA_MARGIN_HEIGHT, 10);
  pack = MakeRowPack(clientForm, &packArgs);
  clientForm->attachForm(pack, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);

  JArgList listArgs;
  listArgs.add(WA_NUM_DISP_ROW, 4);
  listArgs.add(WA_BORDERWIDTH, 1);
  listArgs.add(WA_SHOW_ENTRY, false);
  list = MakeTableWin(pack, &listArgs);
  list->addCol(JString(L"ENTRY#"), COL_WIDTH, 6, COL_ALIGN, 2);
  list->addCol(JString(L"REPORT FILE"), COL_WIDTH, 70);
  list->addCol(JString(L"STATUS"), COL_WIDTH, 6);
  list->addEventHandler(new TableWinCellEventHandler<ReportConvDlg>(this, &ReportConvDlg::listCell));
  list->addEventHandler(new TableWinMouseEventHandler<ReportConvDlg>(this, &ReportConvDlg::listMouse));
  list->setNumRow(files.getCount());
  pack->newLine();

  JArgList textArgs;
  textArgs.add(WA_BORDERWIDTH, 1);
  textArgs.add(WA_HORZ_SCROLL, true);
  textArgs.add(WA_VERT_SCROLL, true);
  textArgs.add(WA_NUM_CHAR, options.sourceCols);
  textArgs.add(WA_NUM_LINE, options.reportLines);
  textArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  textArgs.add(WA_TEXT_REPORT_MODE, options.highlightFields);
  textView = MakeTextReport(pack, &textArgs);
  textView->addEventHandler(new TextReportEventHandler<ReportConvDlg>(this, &ReportConvDlg::textScrolled));
  pack->newLine();

  JRowPack *row = MakeRowPack(pack, &empty_arg_list);
  buildControls(row);
  pack->newLine();

  // The font size is not among the editor's arguments; it goes into the shared Optn before the
  // editor is made and stays there.
  Optn.textSize = options.fontSize;
  JArgList editorArgs;
  editorArgs.add(WA_BORDERWIDTH, 1);
  editorArgs.add(WA_NUM_DISP_ROW, options.reportLines);
  editorArgs.add(WA_IMPORT_MODE, true);
  editorArgs.add(WA_USE_EDIT_CONTROLS, false);
  // A generator with sections needs one more standard field: with 2 extra fields the editor gets
  // 12, without sections 11.
  int fields = (SG.hasSecs() ? 10 : 9) + options.extraFields;
  // The editor works on the report member itself. Each conversion refills that same object, after
  // which the editor has to be told by sendUpdateReportMsg.
  editor = MakeReportEditor(pack, &editorArgs, &report, 0, fields);
  editor->addEventHandler(new ReportEditorHandler<ReportConvDlg>(this, &ReportConvDlg::editorScrolled));
}

void ReportConvDlg::buildControls(JRowPack *row) {
  calPrompt = MakeRangeBtn<int>(row, &empty_arg_list, "Cal", 4, 1, 1, 999, 1, "%d");
  legBox = MakeComboBox(row, &empty_arg_list, JString(L"Leg"), 6);
  // The item positions are the stored leg codes, which showControls and readControls pass through
  // unchanged, so the order must stay.
  legBox->addString(0, L"OUTLET");
  legBox->addString(1, L"INLET");
  analystBox = EditCombo(row, L"Analyst", 8);
  operatorBox = EditCombo(row, L"Operator", 8);
  probeBox = EditCombo(row, L"Probe", 14);
  serialPrompt = MakeEditPrompt(row, &empty_arg_list, JString(L"SN"), 8);
  secPrompt = MakeRangeBtn<int>(row, &empty_arg_list, "Sec", 3, 0, 0, 999, 1, "%d");
  operTypeBox = EditCombo(row, L"Oper Type", 3);
  UserLst.setPrimaryList(analystBox);
  UserLst.setPrimaryList(operatorBox);
  ProbeLst.setPrimaryList(probeBox);
  OperTypeLst.setPrimaryList(operTypeBox);
}

void ReportConvDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", RC_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print ...\tCtrl+P", RC_PRINT, MENU_END_POPUP, MENU_END);
}

void ReportConvDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu choice and 1 for an accelerator; higher codes are
  // notifications from controls, whose ids could coincide with these commands.
  if (code > 1) return;
  if (id == RC_OPEN)
    chooseReports();
  else if (id == RC_PRINT)
    printReport();
  else
    JDialog::menuHandler(id, code);
}

// ---------------------------------------------------------------- the format and the controls

void ReportConvDlg::setupFromSpec() {
  // This runs again for every format handed over, so the highlighted columns here and the file
  // filters below are emptied first; otherwise those of the previous format would remain beside
  // the new ones.
  textView->clearFields();
  for (int i = 0; i < convFormat.reportFields.getCount(); ++i) {
    ConvField const &rule = convFormat.reportFields[i];
    textView->addField(ReportFieldTypeTag(rule.type), rule.firstCol, rule.lastCol, rule.color);
  }
  textView->redraw();
  showCaption();
  fileDlg.clearFilters();
  for (int i = 0; i < convFormat.fileExts.getCount(); ++i) {
    JString title;
    // A pair "Text" and "*.txt" gives the title "Text (*.txt)" with the filter "*.txt".
    title.set("%S (%S)", &convFormat.fileExts[i].first, &convFormat.fileExts[i].second);
    fileDlg.addFilter(title, convFormat.fileExts[i].second);
  }
  // Added last, so the format's own filters keep their positions and a format without filters
  // still offers one. The index is chosen only once the list is complete.
  fileDlg.addFilter(L"All Files (*.*)", L"*.*");
  fileDlg.setFilterIndex(options.filterIndex);
}

void ReportConvDlg::showControls() {
  setupFromSpec();
  calPrompt->setValue(options.cal);
  legBox->setCurItem(options.leg);
  ShowComboText(analystBox, options.analyst);
  ShowComboText(operatorBox, options.oper);
  ShowComboText(probeBox, options.probe);
  serialPrompt->setText(options.probeSerial);
  secPrompt->setValue(options.sec);
  ShowComboText(operTypeBox, options.operType);
  // Filling the controls from the settings is no edit by the user, so the marks are cleared at the
  // end. applyOptions saves the mark beforehand and sets it again.
  clearAllModified();
}

// Brings the settings up to date with what the controls show. STORE, OK and the rebuilding of the
// views call it first, since typed values reach options in no other way here.
void ReportConvDlg::readControls() {
  options.formatFile = GetRelPath(convFormat.getFileName());
  JString dir = fileDlg.getInitialDir();
  // Without a folder from the file dialog, the earlier one is kept.
  if (dir.notNull()) options.reportDir = GetRelPath(dir);
  options.cal = calPrompt->getValue();
  int leg = legBox->getCurItem();
  // Any other index, such as that of a box with no selection, leaves the stored leg as it was.
  if (leg == 0 || leg == 1) options.leg = leg;
  options.sec = secPrompt->getValue();
  options.analyst = analystBox->getText();
  options.oper = operatorBox->getText();
  options.probe = probeBox->getText();
  options.probeSerial = serialPrompt->getText();
  options.operType = operTypeBox->getText();
  options.filterIndex = fileDlg.getFilterIndex();
}

// The conversion has already written the value to options; here the control follows. If it did
// not, the next readControls would put the control's old value back over the one found in the
// report.
void ReportConvDlg::settingFound(ConvSetting setting) {
  switch (setting) {
  case CS_CAL: calPrompt->setValue(options.cal); break;
  case CS_OPER_TYPE: ShowComboText(operTypeBox, options.operType); break;
  case CS_PROBE: ShowComboText(probeBox, options.probe); break;
  case CS_ANALYST: ShowComboText(analystBox, options.analyst); break;
  }
}

JString ReportConvDlg::currentPath() const {
  return current >= 0 && current < files.getCount() ? files[current].path : JString();
}

void ReportConvDlg::showCaption() {
  JString name = convFormat.formatName();
  JString path = currentPath();
  setCaption("Convert %S Report - %S", &name, &path);
}

void ReportConvDlg::applyFormat(ReportConvSpec const &format, bool convert) {
  convFormat = format;
  setupFromSpec();
  // With no report chosen the path is empty and convertReport returns at once.
  if (convert) convertReport(currentPath());
}

void ReportConvDlg::applyOptions() {
  // The controls, the modified mark and the list position are all taken before pack is deleted,
  // because the new views know nothing of them.
  readControls();
  bool modified = isAnyModified();
  int firstRow = list->firstRow(), curRow = list->curRow();
  delete pack;
  pack = nullptr;
  buildViews();
  JWindow *buttons = optionsToggle->getParent();
  clientForm->attach(buttons, SIDE_TOP, pack);
  showControls();
  if (modified) setIsModified(true);
  list->update(files.getCount());
  if (files.getCount() > 0) {
    list->setFirstRow(firstRow);
    if (curRow >= 0) list->setCurRow(curRow, false);
    // The new text view is empty, so the file is read again. The DONE marks survive, as they are
    // kept in files and not in the list window.
    loadAndConvert();
  }
  // The dialog takes the size the new views need, and stays on the screen.
  pack->configureAll(true);
  pack->reconfigureContainers();
  // Moves the dialog left only as far as needed: at X 1100 with a width of 1000 on a screen of
  // 1920 it goes to 920. A dialog wider than the screen gets 0, which keeps its left edge visible.
  int x = std::min(X(), std::max(0, ScreenWidth() - Width()));
  int y = std::min(Y(), std::max(0, ScreenHeight() - Height()));
  if (x != X() || y != Y()) move(x, y);
}

// ---------------------------------------------------------------- reports

void ReportConvDlg::chooseReports() {
  JArray<JString> picked = fileDlg.getOpenFileNames(this, nullptr);
  // A cancelled dialog gives no names, and the reports chosen before stay.
  if (picked.getCount() == 0) return;
  setReports(picked);
  options.store();
}

void ReportConvDlg::setReports(JArray<JString> const &paths) {
  files.clear();
  for (int i = 0; i < paths.getCount(); ++i) files.add(ConvReportFile{paths[i], false});
  // Set before the list is updated, because listCell marks the row equal to current.
  current = 0;
  list->update(files.getCount());
  if (files.getCount() == 0) return;
  list->setFirstRow(0);
  list->clearCurRow();
  loadAndConvert();
}

void ReportConvDlg::selectReport(int index) {
  if (index < 0 || index >= files.getCount()) return;
  // The row left behind must be drawn again too, or it would keep the mark of the current report.
  // A click on the row already current is not skipped: it reads and converts the file afresh.
  int old = current;
  current = index;
  loadAndConvert();
  list->drawRow(old);
  list->drawRow(current);
}

void ReportConvDlg::loadAndConvert() {
  JString path = currentPath();
  if (path.isNull()) return;
  // The order matters: convertReport takes its lines from the text view, not from the file.
  textView->load(path);
  convertReport(path);
}

void ReportConvDlg::convertReport(JString const &path) {
  if (path.isNull()) return;
  try {
    conversion.convertLines(path, textView->textLines(), report);
  } catch (std::bad_alloc &) {
    // Nothing half converted stays to be stored.
    report.clearEntries(false);
    ErrorBox(this, REPORT_TOO_LARGE, "\"%S\" has more lines than can be converted at once.", &path);
  }
  // Reached after a failed conversion as well, so that the editor shows the emptied report and not
  // the entries it had before.
  showCaption();
  editor->sendUpdateReportMsg();
}

void ReportConvDlg::storeConverted() {
  readControls();
  // Checked before the path is made, since the number becomes part of the file name: cal 12 with
  // oper type "AB" gives "reports\00012_AB.rep".
  if (!IsStorableCal(options.cal)) {
    ErrorBox(this, CAL_NOT_STORABLE, "Cal %d is not a cal number from 1 to 999.\nThe report was not stored.",
             options.cal);
    return;
  }
  JString path = ConvertedReportPath(options.cal, options.operType);
  if (FileExists(path) &&
      QuestionBox(this, 4, "Report \"%S\" already exists.\nDo you wish to overwrite it?", &path) != IDYES)
    return;
  // Done only after the question about overwriting, so that any answer but Yes leaves the entries
  // as converted. It fills the report in memory, which is why the editor is updated at the end.
  CompleteConvertedEntries(report, options, Proj.site, Proj.outage, JDateTime());
  if (!report.storeReport(path, false)) return;
  mprintf("Stored \"%S\"'", &path);
  // STORE can be pressed with no report chosen; current is then 0 while files is empty.
  if (current >= 0 && current < files.getCount()) {
    files[current].done = true;
    list->drawRow(current);
  }
  editor->sendUpdateReportMsg();
}

void ReportConvDlg::printReport() {
  if (!printer.choose(this, false)) return;
  editor->printReport(printer, options.printLayout);
  mprintf("The report is printing.");
}

// ---------------------------------------------------------------- handlers

void ReportConvDlg::okHandler() {
  readControls();
  options.store();
  JDialog::okHandler();
}

// Cancel neither reads the controls nor stores the settings. What chooseReports or the format
// editor's OK has stored by then stays stored.
void ReportConvDlg::cancelHandler() { JDialog::cancelHandler(); }

void ReportConvDlg::listCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= files.getCount()) return;
  switch (col) {
  case LIST_NUMBER:
    e->Set("%3d", row + 1);
    e->shadowStyle = row == current ? 10 : 5;
    break;
  case LIST_FILE: e->Set("%S", &files[row].path); break;
  case LIST_STATUS:
    if (files[row].done) e->Set("DONE");
    break;
  default: break;
  }
}

void ReportConvDlg::listMouse(JTableWin *, MouseEvent *e, int row, int) {
  // The row needs no check here, as selectReport ignores one outside the list.
  if (e && e->kind == LEFT_PRESS) selectReport(row);
}

void ReportConvDlg::textScrolled(JWindow *, TextReportEvent *e, int, int) {
  // Each view's handler moves the other view, which may report that move in turn. The flag, shared
  // with editorScrolled, ends the exchange after one step. The editor is made after the text view,
  // so its pointer can still be null here.
  if (syncing || !editor) return;
  syncing = true;
  editor->setFirstRow(e->firstLine);
  editor->setCurRow(e->curLine, true, false);
  syncing = false;
}

void ReportConvDlg::editorScrolled(JWindow *, ReportEditorEvent *e) {
  if (syncing || !textView) return;
  syncing = true;
  textView->setFirstLine(e->firstRow);
  textView->setCurLine(e->curRow, true, false);
  syncing = false;
}

void ReportConvDlg::toggled(JWindow *, ToggleButtonEvent *e) {
  JToggleButton *toggle = e->button;
  // Only switching a toggle on opens a dialog; the event of its going off is ignored.
  if (!e->state) return;
  if (toggle == optionsToggle) {
    if (ShowReportConvOptionsDlg(this, optionsToggle, options)) applyOptions();
  } else if (toggle == formatToggle) {
    // Highlighting is on while the format editor is open, whatever the option says, so that column
    // changes can be seen on the text; afterwards the option decides again. The format is written
    // to its file only after OK.
    textView->setTextReportMode(true, true);
    if (ShowReportConvSpecDlg(this, formatToggle)) convFormat.store();
    textView->setTextReportMode(options.highlightFields, true);
  }
}

void ReportConvDlg::storePressed(JWindow *, PushButtonEvent *e) {
  // Acts on the event whose state is false, so a press followed by its release stores once.
  if (!e->state) storeConverted();
}
