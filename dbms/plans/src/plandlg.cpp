// The plan editor: its controls, table, file commands and editing commands.
// The database commands are in plandlgdb.cpp.
#include <dbms/plandlg.h>
#include <dbms/dbase.h>
#include <dbms/listfill.h>
#include <dbms/maptools.h>
#include <basislib/lookuplists.h>
#include <basislib/tubesheetmap.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jrowpack.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/tavik.h>

namespace {

// Runs the plan editor's window around one InspPlan, which is the state that the commands share.
// The controls are built once; refresh then copies the plan into them, and readFields copies the
// tests and the description back, so a command calls readFields before it stores or redraws the
// plan. The table keeps no texts of its own here: cellHandler supplies each cell from the plan and
// writes edited cells back to it. Modified flags decide whether askSave puts its question, and
// isFilePlan decides whether a Yes goes to the file or to the database.
int const TEST_PROMPT_WIDTH = 7;
wchar_t const BLACK_CIRCLE = 0x25CF;
int const DELETE_KEY = 46;

// The editor that is open now, or null. The constructor sets it and the destructor clears it;
// ShowSavePlanDlg opens nothing while it is set.
SavePlanDlg *openEditor;

// A promptWidth of 0 or less leaves out the prompt font width and passes -1 as the width; a
// negative iconExtra leaves that argument out altogether, which is not the same as passing 0 for
// false.
JComboBox *Combo(JWindow *pack, wchar_t const *prompt, int width, int promptWidth, int iconExtra) {
  JArgList args;
  if (promptWidth > 0) args.add(WA_PROMPT_FW, promptWidth);
  if (iconExtra >= 0) args.add(WA_ICON_EXTRA, iconExtra != 0);
  return MakeComboBox(pack, &args, JString(prompt), promptWidth > 0 ? promptWidth : -1, width);
}

JLabel *CountLabel(JWindow *pack, int width, bool white) {
  JArgList args;
  args.add(WA_SHADOW_THICK, 0);
  args.add(WA_SHADOW_STYLE, 0);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_ALIGN_X, 2);
  if (white) args.add(WA_BACKGROUND, 0xFFFFFF);
  return MakeLabel(pack, &args, L"0", width);
}

// Keeps a column wide enough for its heading: with labelWidth 3, a title of 3 letters gives 3 and
// one of 6 letters gives 6.
int LabelWidth(JString const &title, int labelWidth) {
  return labelWidth > title.length() ? labelWidth : title.length();
}

} // namespace

void ShowSavePlanDlg(DBase *db, JToggleButton *toggle) {
  // A toggle that is being released also ends here, since it is no longer set.
  if (!toggle || !toggle->isSet() || openEditor) return;
  ShowDialog(new SavePlanDlg(db), toggle);
}

SavePlanDlg::SavePlanDlg(DBase *parent)
    : JDialog(parent, L"Plan", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), parent(parent), isFilePlan(true),
      orderCombo(nullptr), probeCombo(nullptr), begTestCombo(nullptr), endTestCombo(nullptr), descEdit(nullptr),
      table(nullptr), entryCol(0), rowCol(-1), colCol(-1), secCol(-1), acquiredCol(-1), analyzedCol(-1),
      numEntryLabel(nullptr), numAcquiredLabel(nullptr), numAnalyzedLabel(nullptr), saveFailed(false) {
  openEditor = this;
  options.load();
  // The order matters from here on: init comes before the controls, and refresh comes last because
  // it writes to the combos, the labels and the table, which are null until makeControls has run.
  init(nullptr, &empty_arg_list);
  makeControls();
  fileDlg.setInitialDir(L"plans", true);
  fileDlg.setDefaultExt(L"pln");
  fileDlg.addFilter(L"Plans (*.pln)", L"*.pln");
  configureAll(false);
  refresh(0);
}

SavePlanDlg::~SavePlanDlg() {
  // The test keeps the destructor from clearing the pointer of another editor.
  if (openEditor == this) openEditor = nullptr;
}

void SavePlanDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&New Plan", PLAN_NEW, MENU_ITEM, L"&Open ...\tCtrl+O",
                  PLAN_OPEN, MENU_SEPARATOR, MENU_ITEM, L"&Save\tCtrl+S", PLAN_SAVE, MENU_ITEM, L"Save &As ...",
                  PLAN_SAVE_AS, MENU_SEPARATOR, MENU_ITEM, L"&Print ...\tCtrl+P", PLAN_PRINT, MENU_END_POPUP,
                  MENU_POPUP, L"&Edit", MENU_ITEM, L"Load Symbols", PLAN_LOAD_SYMBOLS, MENU_ITEM, L"Load Selected",
                  PLAN_LOAD_SELECTED, MENU_SEPARATOR, MENU_ITEM, L"Clear Tubes ...", PLAN_CLEAR_TUBES, MENU_ITEM,
                  L"Clear All ...", PLAN_CLEAR_ALL, MENU_SEPARATOR, MENU_ITEM, L"Options ...", PLAN_OPTIONS,
                  MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM, L"&Add To Map", PLAN_ADD_TO_MAP, MENU_END_POPUP,
                  MENU_POPUP, L"&Database", MENU_ITEM, L"&Fetch Plan ...", PLAN_FETCH, MENU_ITEM, L"&Upload Plan",
                  PLAN_UPLOAD, MENU_ITEM, L"Upload Plan &As...", PLAN_UPLOAD_AS, MENU_SEPARATOR, MENU_ITEM,
                  L"&Delete Plan ...", PLAN_DELETE, MENU_END_POPUP, MENU_POPUP, L"&Util", MENU_ITEM,
                  L"&Is Plan Analyzed", PLAN_CHECK_ANALYZED, MENU_END_POPUP, MENU_END);
}

void SavePlanDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu item and 1 for an accelerator key, so both reach the switch.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case PLAN_NEW: newPlan(); break;
  case PLAN_OPEN: openPlan(); break;
  case PLAN_SAVE: save(); break;
  case PLAN_SAVE_AS: saveAs(); break;
  case PLAN_PRINT: printPlan(); break;
  case PLAN_CLEAR_TUBES: clearTubes(); break;
  case PLAN_CLEAR_ALL: clearAll(); break;
  case PLAN_LOAD_SELECTED: loadSelected(); break;
  case PLAN_LOAD_SYMBOLS: loadSymbols(); break;
  case PLAN_OPTIONS: editOptions(); break;
  case PLAN_ADD_TO_MAP: addToMap(); break;
  case PLAN_FETCH: fetchPlan(); break;
  case PLAN_UPLOAD: uploadPlan(); break;
  case PLAN_UPLOAD_AS: uploadAs(); break;
  case PLAN_DELETE: deletePlan(); break;
  case PLAN_CHECK_ANALYZED: checkAnalyzed(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// ---------------------------------------------------------------- controls

void SavePlanDlg::makeControls() {
  orderCombo = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Order By"), 7);
  // The order modes serve as the item ids, so refresh can pass plan.getOrder() to the combo and
  // comboHandler can pass the chosen item straight to setOrder.
  orderCombo->addString(InspPlan::BY_NUMBER, L"ENTRY");
  orderCombo->addString(InspPlan::BY_ROW, SG.row_name);
  orderCombo->addString(InspPlan::BY_COLUMN, SG.col_name);
  orderCombo->addEventHandler(new ComboBoxHandler<SavePlanDlg>(this, &SavePlanDlg::comboHandler));
  addButton(orderCombo, SIDE_LEFT);

  JRowPack *body = MakeRowPack(clientForm, &empty_arg_list);
  clientForm->attachForm(body, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  JArgList rightArgs;
  rightArgs.add(WA_ALIGN_RIGHT, true);
  JRowPack *fields = MakeRowPack(body, &rightArgs);
  probeCombo = Combo(fields, L"Probe", 25, TEST_PROMPT_WIDTH, 0);
  probeCombo->addEventHandler(new ComboBoxHandler<SavePlanDlg>(this, &SavePlanDlg::comboHandler));
  fields->newLine();
  begTestCombo = Combo(fields, L"Beg Test", 5, TEST_PROMPT_WIDTH, 1);
  endTestCombo = Combo(fields, L"End Test", 5, -1, -1);
  fields->newLine();
  JArray<Landmark> landmarks = SG.getAllLandmark();
  for (int i = 0; i < landmarks.getCount(); ++i) {
    Landmark const &l = landmarks[i];
    begTestCombo->addString(l.name, 0, 0xFFFFFF);
    endTestCombo->addString(l.name, 0, 0xFFFFFF);
    // A new editor starts with the TEH and TEC landmarks as its tests; if several landmarks have
    // the type, the last one wins. Only the plan is set here, and the constructor's refresh brings
    // the names into the combos.
    if (l.type == L"TEH") plan.beginTest = l.name;
    if (l.type == L"TEC") plan.endTest = l.name;
  }
  body->newLine();
  JArgList labelArgs;
  labelArgs.add(WA_SHADOW_STYLE, 0);
  MakeLabel(body, &labelArgs, L"Description:");
  body->newLine();
  JArgList descArgs;
  descArgs.add(WA_BORDERWIDTH, 1);
  descArgs.add(WA_HORZ_SCROLL, true);
  descArgs.add(WA_VERT_SCROLL, true);
  descArgs.add(WA_NUM_CHAR, 30);
  descArgs.add(WA_NUM_LINE, 5);
  descEdit = MakeEditControl(body, &descArgs);
  body->newLine();
  // The table must exist before the count labels, whose widths come from its columns.
  makeTable(body);
  body->newLine();
  // The counts stand under the ENTRY, ACQUIRED and ANALYZED columns.
  JRowPack *counts = MakeRowPack(body, &empty_arg_list);
  numEntryLabel = CountLabel(counts, 6, false);
  // Adds up the columns between ENTRY and ACQUIRED, with 1 more for each. With field widths of 3
  // for row and column this gives 4 + 4 = 8, and a section column of the same width makes it 12.
  int middle = 0;
  for (int c = 1; c < acquiredCol; ++c) middle += table->fieldWidth(c) + 1;
  JArgList gapArgs;
  gapArgs.add(WA_SHADOW_THICK, 0);
  gapArgs.add(WA_SHADOW_STYLE, 0);
  MakeLabel(counts, &gapArgs, L"", middle > 0 ? middle : 1);
  numAcquiredLabel = CountLabel(counts, table->fieldWidth(acquiredCol), true);
  numAnalyzedLabel = CountLabel(counts, table->fieldWidth(analyzedCol), true);
}

void SavePlanDlg::makeTable(JWindow *pack) {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 10);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(pack, &args);
  // Hands out the column numbers in the order of the addCol calls, so a new column needs its n++
  // at the same place. With sections the numbers run ENTRY 0, section 1, row 2, column 3, ACQUIRED
  // 4, ANALYZED 5; without them secCol stays -1, which stands for no column, and the rest move
  // down by one.
  int n = 0;
  entryCol = n++;
  table->addCol(JString(L"ENTRY"), COL_WIDTH, 6, COL_BUTTON, 1, COL_ALIGN, 2);
  if (SG.hasSecs()) {
    secCol = n++;
    table->addCol(SG.sec_name, COL_WIDTH, LabelWidth(SG.sec_name, 3), COL_MODE, TM_EDIT);
  }
  rowCol = n++;
  table->addCol(SG.row_name, COL_WIDTH, LabelWidth(SG.row_name, 3), COL_MODE, TM_EDIT);
  colCol = n++;
  table->addCol(SG.col_name, COL_WIDTH, LabelWidth(SG.col_name, 3), COL_MODE, TM_EDIT);
  acquiredCol = n++;
  table->addCol(JString(L"ACQUIRED"), COL_WIDTH, 8);
  analyzedCol = n++;
  table->addCol(JString(L"ANALYZED"), COL_WIDTH, 8);
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<SavePlanDlg>(this, &SavePlanDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<SavePlanDlg>(this, &SavePlanDlg::tableMouseHandler));
  table->addEventHandler(new TableWinKeyEventHandler<SavePlanDlg>(this, &SavePlanDlg::keyHandler));
}

// ---------------------------------------------------------------- shared

void SavePlanDlg::refresh(int firstRow) {
  // Shows the whole plan again and overwrites whatever the fields hold. Text typed since the last
  // readFields is lost unless the caller has read it first.
  orderCombo->setCurItem(plan.getOrder());
  begTestCombo->setText(plan.beginTest);
  endTestCombo->setText(plan.endTest);
  descEdit->setText(plan.description, false);
  probeCombo->setText(plan.probe.model);
  updateCounts();
  // The table is told only the number of rows; the texts come through GET_TEXT in cellHandler.
  table->update(plan.numEntry());
  table->setFirstRow(firstRow);
  updateCaption();
  // The fields now match the plan, so nothing counts as changed. A caller that has altered the
  // plan must therefore call setIsModified(true) after refresh, not before it.
  clearAllModified();
}

void SavePlanDlg::updateCaption() {
  if (isFilePlan) {
    JString path = GetRelPath(L"plans", plan.getFileName());
    setCaption("File Plan - %S", &path);
  } else {
    setCaption("DBMS Plan - %S", &plan.getFileName());
  }
}

void SavePlanDlg::updateCounts() {
  int done = 0, analysed = 0;
  // The two counts are independent: an entry that is both acquired and analyzed adds to both.
  for (int i = 0; i < plan.numEntry(); ++i) {
    if (plan[i].done > 0) ++done;
    if (plan[i].analysed) ++analysed;
  }
  JString text;
  text.set("%D", plan.numEntry());
  numEntryLabel->setText(text);
  text.set("%D", done);
  numAcquiredLabel->setText(text);
  text.set("%D", analysed);
  numAnalyzedLabel->setText(text);
}

// The probe is not read here because chooseProbe puts it into the plan at once.
void SavePlanDlg::readFields() {
  plan.beginTest = begTestCombo->getText();
  plan.endTest = endTestCombo->getText();
  plan.description = descEdit->getText();
}

// Looks at the plan and not at the controls, so readFields has to come first. All missing items
// are gathered into one message.
bool SavePlanDlg::checkRequired() {
  JString missing;
  if (options.probeRequired && plan.probe.model.isNull()) missing.append("\tProbe\n");
  if (options.extentRequired) {
    if (plan.beginTest.isNull()) missing.append("\tBegin test\n");
    if (plan.endTest.isNull()) missing.append("\tEnd test\n");
  }
  if (missing.isNull()) return true;
  InfoBox(this, "Please enter a valid:\n%S", &missing);
  return false;
}

// Callers need only compare the answer with IDCANCEL: 0 for an unchanged plan and IDNO both let
// them go on.
int SavePlanDlg::askSave(unsigned boxType) {
  readFields();
  if (!isAnyModified()) return 0;
  JString path = plan.getFileName();
  int answer = QuestionBox(this, boxType, "Plan \"%S\" has changed.\nDo you wish to save changes?", &path);
  // Written only after a Yes, which is why okHandler clears saveFailed before it asks.
  if (answer == IDYES) saveFailed = !(isFilePlan ? save() : uploadPlan());
  return answer;
}

// False only when the user chose Yes and the save or upload did not succeed, for example because a
// chooser was cancelled.
bool SavePlanDlg::saveAnswered(int answer) { return answer != IDYES || !saveFailed; }

void SavePlanDlg::okHandler() {
  saveFailed = false;
  if (!saveAnswered(askSave(MB_YESNO))) {
    setToggleState(true); // the dialog stays; so does its toggle
    return;
  }
  JDialog::okHandler();
}

void SavePlanDlg::cancelHandler() {
  // Brings the typed text into the plan in case the answer leads to a save.
  readFields();
  if (isAnyModified()) {
    int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?");
    if (answer == IDYES) {
      okHandler();
      return;
    }
    if (answer == IDCANCEL) {
      // The dialog stays open, so its toggle must show as set again. A No falls through to the
      // base handler and the changes are not stored.
      setToggleState(true);
      return;
    }
  }
  JDialog::cancelHandler();
}

// ---------------------------------------------------------------- file commands

void SavePlanDlg::newPlan() {
  readFields();
  if (askSave(MB_YESNOCANCEL) == IDCANCEL) return;
  // Without a file name, the next save() goes to Save As instead of writing over the plan that was
  // open before.
  plan.setFileName(JString());
  plan.reset();
  plan.setSerpentineMode(true);
  plan.setOrderMode(InspPlan::BY_ROW);
  refresh(0);
  // After refresh, which would clear the flag again.
  setIsModified(true);
}

void SavePlanDlg::openPlan() {
  if (askSave(MB_YESNOCANCEL) == IDCANCEL) return;
  JString chosen = fileDlg.getOpenFileName(this, nullptr);
  // A null name means that no file was chosen; the plan on screen then stays.
  if (chosen.notNull()) openPlanFile(chosen);
}

void SavePlanDlg::openPlanFile(JString const &path) {
  plan.loadPlan(path, true);
  isFilePlan = true;
  refresh(0);
}

bool SavePlanDlg::save() {
  // The extension tells a file name from a database plan's name: "plans\a.pln" is stored at once,
  // while "Unit A" goes through Save As.
  if (plan.getFileName().isNull() || !HasFileExt(plan.getFileName(), L".pln")) return saveAs();
  return storeToFile(plan.getFileName());
}

JString SavePlanDlg::initialSaveName() const {
  // A plan without a name is offered as "default.pln", and a name without the extension is turned
  // into a valid file name. A name that already ends in ".pln" gives null, and saveAs then leaves
  // the file dialog's initial name alone.
  if (plan.getFileName().isNull()) return JString(L"default.pln");
  if (!HasFileExt(plan.getFileName(), L".pln")) return MakeValidFileName(plan.getFileName());
  return JString();
}

bool SavePlanDlg::saveAs() {
  JString initial = initialSaveName();
  if (initial.notNull()) fileDlg.setInitialFileName(initial);
  // A cancelled chooser needs no test here, since storeToFile returns false for a null path.
  return storeToFile(fileDlg.getSaveAsFileName(this, nullptr));
}

bool SavePlanDlg::storeToFile(JString const &path) {
  if (path.isNull()) return false;
  // Must come before checkRequired, which would otherwise judge the old tests.
  readFields();
  if (!checkRequired()) return false;
  if (!plan.storePlan(path)) {
    JString name = plan.getFileName();
    ErrorBox(this, ERRCODE(3, 1049), "Plan was not stored to file \"%S\".", &name);
    return false;
  }
  // A plan fetched from the database becomes a file plan once it is stored here, so the caption
  // changes and a later askSave calls save() instead of uploadPlan().
  isFilePlan = true;
  updateCaption();
  JString stored = plan.getFileName();
  mprintf("Stored \"%S\".", &stored);
  clearAllModified();
  return true;
}

void SavePlanDlg::printPlan() {
  // Nothing is printed unless the printer choice succeeds.
  if (!printer.choose(this, false)) return;
  JTablePrintArg args(JString(L"Plan"));
  args.setDefaults();
  args.section(RS_REPORT_TITLE).text = "Plan";
  args.section(RS_PAGE_HEADER).text = "Plan";
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Version %U", QUELLAFORM_REV);
  table->print(printer, args);
}

// ---------------------------------------------------------------- editing

void SavePlanDlg::markPlanTubes() {
  // Marks from earlier work are cleared first, so that afterwards mark means "already in the
  // plan". loadTubes relies on this.
  SG.clearMarks(0);
  for (int i = 0; i < plan.numEntry(); ++i) {
    int t = SG.findTube(plan[i].row, plan[i].col, plan[i].sec);
    // An entry whose tube is not found in the map is passed over.
    if (t >= 0 && t < SG.numTube()) SG[t].mark = 1;
  }
}

void SavePlanDlg::loadTubes(bool symbols) {
  readFields();
  // In number order the new tubes follow the entries already there, so firstNew is the row to
  // scroll to. With 10 entries and 5 selected tubes, 2 of them already in the plan, 3 are added, 2
  // are reported and the table starts at row 10.
  if (plan.getOrder() != InspPlan::BY_NUMBER) plan.setOrderMode(InspPlan::BY_NUMBER);
  int firstNew = plan.numEntry();
  markPlanTubes();
  int duplicates = 0;
  for (int i = 0; i < SG.numTube(); ++i) {
    Tube const &t = SG[i];
    // Takes tubes with a nonzero symbol in the one mode and selected tubes in the other.
    if (symbols ? t.symbol == 0 : !t.selected) continue;
    if (t.mark) {
      ++duplicates;
      continue;
    }
    PlanEntry entry(t.row, t.col, t.sec);
    plan.addEntry(entry);
  }
  if (duplicates)
    WarnBox(this, ERRCODE(3, symbols ? 1048 : 1047), "%D duplicate tubes were not added to the plan.", duplicates);
  refresh(firstNew);
  setIsModified(true);
}

void SavePlanDlg::clearTubes() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to clear the tubes?") != IDYES) return;
  // Keeps what was typed in the fields, because refresh writes the plan's values back over them.
  readFields();
  plan.reset();
  refresh(0);
  setIsModified(true);
}

void SavePlanDlg::clearAll() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to clear the plan?") != IDYES) return;
  readFields();
  plan.reset();
  // These three lines are what Clear All does beyond Clear Tubes.
  plan.beginTest.clear();
  plan.endTest.clear();
  plan.description.clear();
  refresh(0);
  setIsModified(true);
}

void SavePlanDlg::editOptions() { ShowModal(new PlanOptionDlg(this, &options)); }

void SavePlanDlg::deleteEntry(int index, bool updateTable) {
  if (index < 0 || index >= plan.numEntry()) return;
  // Saved before the removal, after which the index may stand for another entry.
  int removed = plan[index].number;
  plan.removeEntry(index);
  // The Delete key passes true; the table's own DELETE_ROW event passes false and its row count is
  // left alone here.
  if (updateTable) table->update(plan.numEntry());
  for (int i = 0; i < plan.numEntry(); ++i)
    if (plan[i].number > removed) --plan[i].number;
  // Entries in other rows may have new numbers, so the whole ENTRY column is drawn again.
  table->drawCol(entryCol);
  setIsModified(true);
  updateCounts();
}

void SavePlanDlg::setOrder(int mode) {
  // An order picked by the user turns serpentine mode off, whereas newPlan turns it on with row
  // order.
  plan.setSerpentineMode(false);
  plan.setOrderMode(mode);
  table->update(plan.numEntry());
  table->setFirstRow(0);
  setIsModified(true);
}

void SavePlanDlg::chooseProbe(int index) {
  if (index < 0 || index >= ProbeLst.numEntry()) return;
  plan.probe = ProbeLst[index];
  probeCombo->setText(plan.probe.model);
}

void SavePlanDlg::comboHandler(JWindow *w, ComboBoxEvent *e) {
  if (w == probeCombo && e->kind == ComboBoxEvent::OPENING) {
    // The list is filled each time the combo opens, so it shows the probes that ProbeLst holds at
    // that moment.
    ProbeLst.setPrimaryList(probeCombo);
  } else if (w == probeCombo && e->kind == ComboBoxEvent::SELECTED) {
    int id = probeCombo->getCurItem();
    // The item id is used as an index into ProbeLst; -1 means that no item is chosen.
    if (id != -1) chooseProbe(id);
  } else if (w == orderCombo && e->kind == ComboBoxEvent::SELECTED) {
    setOrder(orderCombo->getCurItem());
  }
}

void SavePlanDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::DELETE_ROW) {
    deleteEntry(row, false);
    return;
  }
  if (row < 0 || row >= plan.numEntry()) return;
  PlanEntry &entry = plan[row];
  if (e->kind == TableWinCellEvent::GET_TEXT) {
    if (col == entryCol) {
      // Numbers count from 0 in the plan and from 1 on screen, so entry 0 shows as 1.
      e->Set("%6D", entry.number + 1);
      if (row == table->curRow()) e->shadowStyle = 10;
    } else if (col == secCol) {
      e->text = SG.tubeLabel(2, entry.sec);
    } else if (col == rowCol) {
      e->text = SG.tubeLabel(0, entry.row);
    } else if (col == colCol) {
      e->text = SG.tubeLabel(1, entry.col);
    } else if (col == acquiredCol) {
      if (entry.done >= 1) e->text = L"ACQUIRED";
    } else if (col == analyzedCol) {
      if (entry.analysed) e->text = L"ANALYZED";
    }
  } else if (e->kind == TableWinCellEvent::SET_TEXT) {
    // The typed label is turned back into the number that the entry keeps, the reverse of
    // tubeLabel above.
    if (col == rowCol) entry.row = static_cast<short>(SG.stringToRow(e->text));
    else if (col == colCol) entry.col = static_cast<short>(SG.stringToCol(e->text));
    else if (col == secCol) entry.sec = static_cast<short>(SG.stringToSec(e->text));
    else return;
    setIsModified(true);
  }
}

void SavePlanDlg::tableMouseHandler(JTableWin *, MouseEvent *e, int row, int) {
  if (!e || row < 0 || row >= plan.numEntry()) return;
  // The kind must equal the whole combination, so a single press or another button does nothing.
  if (e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS | Event::MOUSE_DOUBLE))
    ShowTubeDlg(this, parent, plan[row].row, plan[row].col, plan[row].sec);
}

void SavePlanDlg::keyHandler(JTableWin *, KeyboardEvent *e, int row, int col) {
  // Only in the ENTRY column does the key remove the entry; in the editable columns it must not
  // delete a row.
  if (e && e->kind == Event::KIND_KEY_DOWN && e->param == DELETE_KEY && col == entryCol) deleteEntry(row, true);
}

// ---------------------------------------------------------------- the map

void SavePlanDlg::addFillToMap(int mode, wchar_t const *label, unsigned long colour) {
  auto *fill = new ListFill(JString());
  fill->description = label;
  for (int i = 0; i < plan.numEntry(); ++i) {
    PlanEntry const &e = plan[i];
    bool acquired = e.done > 0;
    // Modes 1 and 2 overlap. An entry with done 0 and no analysis is taken by mode 0 alone, an
    // acquired one by mode 1, and an analyzed one by both 1 and 2, even if its done is 0.
    bool taken = mode == 0 ? !acquired && !e.analysed : mode == 1 ? acquired || e.analysed : e.analysed;
    if (taken) fill->tubeList.add(ListFillTube(e.row, e.col, e.sec));
  }
  fill->symbol = BLACK_CIRCLE;
  fill->colour = colour;
  fill->apply(parent);
  // The fill is not deleted here, since the legend entry is made from this same object.
  parent->addLegendEntry(fill, false);
}

void SavePlanDlg::addToMap() {
  // Taken before the first fill, so that the saved state holds none of the three.
  parent->saveUndo("Show Plan in Map");
  addFillToMap(0, L"Incomplete Plan Entries", PlanEntry::doit_color);
  addFillToMap(1, L"Acquired Plan Entries", PlanEntry::done_color);
  // Comes after the acquired fill, which also takes the analyzed tubes.
  addFillToMap(2, L"Analyzed Plan Entries", ANALYZED_PLAN_COLOUR);
  parent->map->draw();
}
