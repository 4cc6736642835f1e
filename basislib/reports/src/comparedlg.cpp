/*
 * Shows the comparison of two analyses as one table and lets the user tune the options behind it.
 * A changed control goes through readControls into the global CompOpt; rebuild then reruns
 * CompRept.compareReports and joins the entries of its files into list, from which the table's
 * cell events take text and colours. Because CompOpt changes while the dialog is open, the
 * constructor keeps a copy that Cancel can restore, and OK stores the current options. Data set 0
 * holds the resolved report: it can take over either analysis, and its current file decides where
 * the table starts.
 */
#include <basislib/comparedlg.h>
#include <basislib/dataset.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>

namespace {

int const RESOLVED_DSET = 0;
int const TABLE_ROWS = 20;
wchar_t const DEGREE = 0x00B0;
COLORREF const HARD_TEXT = RGB(255, 255, 255);
// A COLORREF holds red in its low byte, then green, then blue: 255 is red alone, 0xFFFF is red
// plus green, and 65280 (0xFF00) is green alone.
COLORREF const HARD_BACKGROUND = 255;    // red
COLORREF const SOFT_TEXT = RGB(0, 0, 0);
COLORREF const SOFT_BACKGROUND = 0xFFFF; // yellow
COLORREF const DONE_BACKGROUND = 65280;  // green

// The field is the comparison field whose difference and warning marks colour the column; -1 means
// that the column is not compared and never takes those colours.
struct ColumnLayout {
  wchar_t const *title; // null: a tube label of the model
  int width;
  int field;
};

// The rows are indexed by the CC_ column numbers, so their order must match that enumeration.
ColumnLayout const COLUMNS[CC_NUM_COLUMN] = {
    {L"LINE", 4, -1},          {L"FILE", 4, -1},        {L"OTYP", 4, -1},          {L"RES", 3, -1},
    {L"DONE", 4, -1},          {nullptr, 3, COMPARE_SEC}, {nullptr, 3, COMPARE_ROW}, {nullptr, 3, COMPARE_COL},
    {L"VOLTS", 9, COMPARE_VOLTS}, {L"DEG", 4, COMPARE_PHASE}, {L"CODE", 4, COMPARE_DEFECT}, {L"PCNT", 4, COMPARE_PCNT},
    {L"CHAN", 4, COMPARE_CHAN},   {L"LOCATION", 22, COMPARE_LOC}, {L"POINT", 7, COMPARE_CENTER},
    {L"BEG", 3, COMPARE_BEG_TEST}, {L"END", 3, COMPARE_END_TEST}, {L"DESCRIPTION", 18, -1}};

bool IsNDD(CompareEntry const &e) { return e.defect == L"NDD"; }

// A from-to pair needs both landmarks and then wins over the single location: "01H" at 1.5 and
// "02H" at -0.25 give "01H +1.50 02H -0.25". With no landmark at all the text stays empty.
JString LocationText(CompareEntry const &e) {
  JString text;
  if (e.fromLoc.landmark.notNull() && e.toLoc.landmark.notNull())
    text.set("%3S %+.2f %3S %+.2f", &e.fromLoc.landmark, static_cast<double>(e.fromLoc.offset), &e.toLoc.landmark,
             static_cast<double>(e.toLoc.offset));
  else if (e.loc.landmark.notNull())
    text = e.loc.to_string();
  return text;
}

// The colours of data set d's reports in the tables: its data colour on its background.
void DataSetColors(int d, TableWinCellEvent *cell) {
  // A missing data set leaves the cell with the colours it already has.
  if (d < 0 || d >= NUM_DSET || !Dset[d]) return;
  cell->foreground = Dset[d]->colors[DSET_COLOR_DATA];
  cell->background = Dset[d]->colors[DSET_COLOR_BACKGROUND];
}

// The entry's field columns as the analysts called them.
JString FieldText(CompareEntry const &e, int column) {
  JString text;
  switch (column) {
  case CC_VOLTS:
    if (!IsNDD(e)) text.set("%.2f %S", e.meas.volts, &e.meas.type_name);
    break;
  case CC_DEG:
    if (!IsNDD(e)) text.set("%3.0f%C", e.meas.angle, DEGREE);
    break;
  case CC_CODE: text = e.defect; break;
  case CC_PCNT:
    if (e.pcnt > 0) text.set("%3d%%", e.pcnt);
    break;
  case CC_CHAN: text = e.chan; break;
  case CC_LOCATION: text = LocationText(e); break;
  case CC_POINT:
    // Point 0 is a real position and is shown, and only negative values stay empty; a percentage
    // of 0, in contrast, is left blank.
    if (e.center >= 0) text.set("%D", e.center);
    break;
  case CC_BEG: text = e.begTest.landmark; break;
  case CC_END: text = e.endTest.landmark; break;
  }
  return text;
}

DataSet *Resolved() { return Dset[RESOLVED_DSET]; }

} // namespace

// ---------------------------------------------------------------- shared cells

int CompareFieldOfColumn(int column) { return column >= 0 && column < CC_NUM_COLUMN ? COLUMNS[column].field : -1; }

JString CompareColumnTitle(int column) {
  if (column < 0 || column >= CC_NUM_COLUMN) return JString();
  if (COLUMNS[column].title) return JString(COLUMNS[column].title);
  // Only the section, row and column entries of COLUMNS have a null title, so the last branch can
  // only mean the column label.
  return column == CC_SEC ? SG.sec_name : column == CC_ROW ? SG.row_name : SG.col_name;
}

int CompareColumnWidth(int column) { return column >= 0 && column < CC_NUM_COLUMN ? COLUMNS[column].width : 0; }

// The order of the tests matters. Line and file numbers appear even on blank separator rows, and a
// placeholder still shows its tube, type and state columns. Its remaining columns are filled with
// dashes to their width, so DEG with width 4 shows "----".
JString CompareCellText(CompareEntry const &e, int row, int column) {
  JString text;
  if (column == CC_LINE) {
    text.set("%d", row + 1);
    return text;
  }
  if (column == CC_FILE) {
    text.set("%d", e.fileNum);
    return text;
  }
  if (e.blank) return text;
  switch (column) {
  case CC_OTYP: return e.operType;
  case CC_RES: return JString(e.inResult ? L"RES" : L"");
  case CC_DONE: return JString(e.done ? L"DONE" : L"");
  case CC_SEC: return SG.tubeLabel(2, e.sec);
  case CC_ROW: return SG.tubeLabel(0, e.row);
  case CC_COL: return SG.tubeLabel(1, e.col);
  case CC_DESCRIPTION: return e.descr;
  }
  if (e.placeholder) return JString(CompareColumnWidth(column), L'-');
  return FieldText(e, column);
}

// A hard difference is tested first and hides a warning on the same field. The test for a negative
// field keeps columns without a comparison field away from the mask calls; they get only the
// entry's own background.
void SetCompFieldColors(int field, CompareEntry const &e, TableWinCellEvent *cell) {
  if (field >= 0 && e.testDiffMask(field)) {
    cell->foreground = HARD_TEXT;
    cell->background = HARD_BACKGROUND;
  } else if (field >= 0 && e.testWarnMask(field)) {
    cell->foreground = SOFT_TEXT;
    cell->background = SOFT_BACKGROUND;
  } else {
    cell->background = e.color;
  }
}

// The field colours are set first, so that the type, result and done columns can replace them
// afterwards. The line number column returns before any colouring.
void SetCompareCell(CompareEntry const &e, int row, int column, TableWinCellEvent *cell) {
  cell->text = CompareCellText(e, row, column);
  if (column == CC_LINE) return;
  SetCompFieldColors(CompareFieldOfColumn(column), e, cell);
  if (e.blank) return;
  if (column == CC_OTYP) {
    // If both data sets carry the same name, the colours of data set 2 win because they are set
    // last.
    for (int d = 1; d <= 2; ++d)
      if (Dset[d] && e.operType == Dset[d]->name) DataSetColors(d, cell);
  } else if (column == CC_RES && e.inResult) {
    DataSetColors(RESOLVED_DSET, cell);
  } else if (column == CC_DONE && e.done) {
    cell->foreground = RGB(0, 0, 0);
    cell->background = DONE_BACKGROUND;
  }
}

void AddCompareColumns(JTableWin *table, int const *columns, int count) {
  for (int i = 0; i < count; ++i) {
    int c = columns[i];
    table->addCol(CompareColumnTitle(c), COL_WIDTH, CompareColumnWidth(c), COL_ALIGN, c == CC_LINE ? 2 : 1);
  }
}

JArray<CompareEntry> JoinCompareFiles(CompareReport const &report, unsigned long separator) {
  JArray<CompareEntry> joined;
  int last = report.numFile() - 1;
  for (int f = 0; f <= last; ++f) {
    JArray<CompareEntry> const &entries = report.files[f].entries;
    for (int i = 0; i < entries.getCount(); ++i) joined.add(entries[i]);
    // A separator follows only a file that has entries and is not the last, so files with 2, 0 and
    // 3 entries give 2 + 1 + 3 = 6 rows.
    if (entries.getCount() > 0 && f < last) InsertBlank(joined, joined.getCount(), separator);
  }
  return joined;
}

void ShowCompare(JWindow *parent, JToggleButton *button) {
  // The indices count from 0 while the message counts from 1, so Dset[1] and Dset[2] are its "Data
  // sets 2 and 3". Both must have the same cal directory; otherwise the toggle is switched off
  // again and no dialog opens. The button may be null.
  DataSet *primary = Dset[1], *secondary = Dset[2];
  if (!primary || !secondary || primary->cal.getDirName() != secondary->cal.getDirName()) {
    if (button) button->setState(false, false, false);
    ErrorBox(parent, ERRCODE(2, 1127), "Data sets 2 and 3 must have the same cal loaded");
    return;
  }
  if (button && !button->isSet()) return;
  ShowModal(new CompareDlg(parent), button);
}

// ---------------------------------------------------------------- the dialog

CompareDlg::CompareDlg(JWindow *parent)
    : JDialog(parent, L"Compare:", 0), saved(CompOpt), table(nullptr), showSame(nullptr), showLeftOnly(nullptr),
      showRightOnly(nullptr), showDiff(nullptr), minVolts(nullptr), posTol(nullptr), voltsTol(nullptr),
      minPcnt(nullptr), pointTol(nullptr), pcntTol(nullptr), phaseTol(nullptr) {
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  table->setFocus();
  rebuild();
  // The first rebuild works from CompOpt itself and does not need the controls. The modified marks
  // are cleared after the controls are filled, since cancelHandler would otherwise take the
  // initial values for changes by the user.
  loadControls(CompOpt);
  clearAllModified();
  setCaption("Compare -- Cal %d", Resolved() ? Resolved()->calNum() : 0);
}

CompareDlg::~CompareDlg() {}

void CompareDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_POPUP,
                  L"&Edit", MENU_ITEM, L"Save Pri As ...", CMD_SAVE_PRI, MENU_ITEM, L"Save Sec As ...", CMD_SAVE_SEC,
                  MENU_END_POPUP, MENU_END);
}

JString CompareDlg::SaveAsText(int dset) {
  JString text, from = Dset[dset] ? Dset[dset]->name : JString(), to = Resolved() ? Resolved()->name : JString();
  text.set("Save %S As %S Report ...", &from, &to);
  return text;
}

// The save items get their text here, when the menu opens, so that they show the present names of
// the data sets. The id is passed twice: first to find the item, then as its new id, which keeps
// menuHandler's cases valid.
void CompareDlg::initMenuHandler(unsigned, HMENU menu) {
  JString pri = SaveAsText(1), sec = SaveAsText(2);
  ModifyMenuW(menu, CMD_SAVE_PRI, MF_BYCOMMAND | MF_STRING, CMD_SAVE_PRI, pri);
  ModifyMenuW(menu, CMD_SAVE_SEC, MF_BYCOMMAND | MF_STRING, CMD_SAVE_SEC, sec);
}

void CompareDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu choice and 1 for an accelerator key, so both pass.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_PRINT: print(); break;
  case CMD_SAVE_PRI: saveAsResolved(1); break;
  case CMD_SAVE_SEC: saveAsResolved(2); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

JToggleButton *CompareDlg::makeCheck(JWindow *grid, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  JToggleButton *box = MakeToggleButton(grid, &args, label);
  box->addEventHandler(new ToggleButtonHandler<CompareDlg>(this, &CompareDlg::checkChanged));
  return box;
}

namespace {
// Callers name T explicitly because a call such as the one with 100 and 0.01 mixes int and double,
// from which T could not be deduced. The format has to suit T: "%.2f" for double, "%d" for int.
template <class T>
JRangeBtn<T> *Range(JWindow *grid, char const *label, T hi, T step, char const *format) {
  return MakeRangeBtn<T>(grid, &empty_arg_list, label, 10, 7, T(0), T(0), hi, step, format);
}

JWindow *FramedGrid(JWindow *row, char const *title, int columns) {
  JFrame *frame = MakeFrame(row, &empty_arg_list, "%s", title);
  JArgList args;
  args.add(WA_NUM_GRID_COL, columns);
  return MakeGrid(frame, &args);
}
} // namespace

void CompareDlg::makeControls() {
  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_COL, 3);
  JWindow *row = MakeRowCol(clientForm, &rowArgs);
  JWindow *view = FramedGrid(row, "View", 1);
  showSame = makeCheck(view, L"Show Same");
  showLeftOnly = makeCheck(view, L"Show Left Only");
  showRightOnly = makeCheck(view, L"Show Right Only");
  showDiff = makeCheck(view, L"Show Different");
  JWindow *thresholds = FramedGrid(row, "Thesholds", 1);
  minVolts = Range<double>(thresholds, "Min Volts", 100, 0.01, "%.2f");
  minPcnt = Range<int>(thresholds, "Min Pcnt", 100, 1, "%3d");
  JWindow *tolerances = FramedGrid(row, "Tolerances", 2);
  posTol = Range<double>(tolerances, "Position", 100, 0.01, "%.2f");
  pointTol = Range<int>(tolerances, "Point", 10000, 1, "%D");
  pcntTol = Range<int>(tolerances, "Percent", 100, 1, "%d");
  voltsTol = Range<double>(tolerances, "Volts", 100, 0.01, "%.2f");
  phaseTol = Range<int>(tolerances, "Phase", 360, 1, "%d");
  // The int and double ranges are different template types; the common base pointer lets one loop
  // give them all the same handler.
  JPromptBase *ranges[] = {minVolts, minPcnt, posTol, pointTol, pcntTol, voltsTol, phaseTol};
  for (JPromptBase *r : ranges) r->addEventHandler(new PromptEventHandler<CompareDlg>(this, &CompareDlg::controlChanged));

  JArgList args;
  args.add(WA_NUM_DISP_ROW, TABLE_ROWS);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(clientForm, &args);
  // Without sections the table has no SEC column, so table positions after DONE no longer equal
  // the CC_ numbers. The cellHandler method repeats this rule to translate them back, and the two
  // must stay in step.
  int columns[CC_NUM_COLUMN], n = 0;
  for (int c = 0; c < CC_NUM_COLUMN; ++c)
    if (c != CC_SEC || SG.hasSecs()) columns[n++] = c;
  AddCompareColumns(table, columns, n);
  table->disableIsModified(); // only the options are changes that Cancel asks about
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<CompareDlg>(this, &CompareDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<CompareDlg>(this, &CompareDlg::cellMouseHandler));
  // The control row takes the top edge and the table is tied to it and to the other three edges,
  // so the table takes up the remaining space.
  clientForm->attachForm(row, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attach(table, SIDE_TOP, row);
  clientForm->attachForm(table, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
}

// This method and readControls are mirror images: a new option needs a line in both, or its
// control will not follow the option or its edits will be lost.
void CompareDlg::loadControls(CompareOptions const &o) {
  showSame->setState(o.showSame, false, false);
  showLeftOnly->setState(o.showLeftOnly, false, false);
  showRightOnly->setState(o.showRightOnly, false, false);
  showDiff->setState(o.showDiff, false, false);
  minVolts->setValue(o.minVolts);
  minPcnt->setValue(o.minPcnt);
  posTol->setValue(o.posTol);
  pointTol->setValue(o.pointTol);
  pcntTol->setValue(o.pcntTol);
  voltsTol->setValue(o.voltsTol);
  phaseTol->setValue(o.phaseTol);
}

void CompareDlg::readControls(CompareOptions &o) const {
  o.showSame = showSame->getState();
  o.showLeftOnly = showLeftOnly->getState();
  o.showRightOnly = showRightOnly->getState();
  o.showDiff = showDiff->getState();
  o.minVolts = minVolts->getValue();
  o.minPcnt = minPcnt->getValue();
  o.posTol = posTol->getValue();
  o.pointTol = pointTol->getValue();
  o.pcntTol = pcntTol->getValue();
  o.voltsTol = voltsTol->getValue();
  o.phaseTol = phaseTol->getValue();
}

// An edit goes into the global options at once, before OK, because rebuild compares with CompOpt
// and not with the controls.
void CompareDlg::controlChanged(JWindow *, PromptEvent *) {
  readControls(CompOpt);
  rebuild();
}

void CompareDlg::checkChanged(JWindow *, ToggleButtonEvent *) {
  readControls(CompOpt);
  rebuild();
}

void CompareDlg::rebuild() {
  CompRept.compareReports();
  // The list must be replaced before the table is told its new row count, since cellHandler
  // answers from the list.
  list = JoinCompareFiles(CompRept, GetSysColor(COLOR_BTNFACE));
  table->update(list.getCount());
  int top = 0;
  int current = Resolved() ? Resolved()->cur_file : -1;
  // The table starts at the first entry of the resolved data set's current file. With no current
  // file it starts at row 0; if the file has no entry, top stays -1 and the first row is not set.
  // Blank rows are skipped because they are separators, not entries.
  if (current >= 0) {
    top = -1;
    for (int i = 0; i < list.getCount() && top < 0; ++i)
      if (!list[i].blank && list[i].fileNum == current) top = i;
  }
  if (top >= 0) table->setFirstRow(top);
}

void CompareDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= list.getCount()) return;
  // Counts the visible columns until the table's position is reached. With sections, position 5 is
  // SEC; without them SEC is passed over and position 5 is ROW. A position that is not found falls
  // back to the line number.
  int column = CC_LINE, shown = -1;
  for (int c = 0; c < CC_NUM_COLUMN; ++c) {
    if (c == CC_SEC && !SG.hasSecs()) continue;
    if (++shown == col) {
      column = c;
      break;
    }
  }
  SetCompareCell(list[row], row, column, e);
}

// A left double click on the table acts like OK, so it also stores the options.
void CompareDlg::cellMouseHandler(JTableWin *, MouseEvent *e, int, int) {
  if (e && (e->kind & Event::MOUSE_DOUBLE) && (e->kind & Event::MOUSE_LEFT)) okHandler();
}

void CompareDlg::saveAsResolved(int dset) {
  DataSet *from = Dset[dset], *to = Resolved();
  // The question comes up only when both data sets exist, and any answer but Yes leaves the
  // resolved data set as it was.
  if (!from || !to || QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  to->setReport(from->report);
  // The setup travels through a file: the source writes it under the name that the resolved data
  // set makes for its own cal setup, so this must happen before the resolved data set loads its
  // setup. The rebuild then shows the comparison with the replaced report.
  JString setup = to->makeCalSetupFileName();
  from->storeSetup(setup, false);
  to->loadSetup();
  rebuild();
}

JTablePrintArg CompareDlg::printArgs() const {
  JTablePrintArg args(JString(L"Compare"));
  args.setDefaults();
  args.section(RS_REPORT_TITLE).text.set("Compare Cal %d\n[CUR DATETIME]", Resolved() ? Resolved()->calNum() : 0);
  JReportSection &tolerances = args.section(RS_REPORT_HEADER);
  // The fixed-pitch font keeps the equals signs below each other, which the padding with blanks
  // relies on.
  tolerances.fontFace = "Courier New";
  tolerances.text.set("Tolerances:\n");
  tolerances.text.append("    Posistion = %.2f\n", CompOpt.posTol);
  tolerances.text.append("    Point     = %3d\n", CompOpt.pointTol);
  tolerances.text.append("    Percent   = %3d%%\n", CompOpt.pcntTol);
  tolerances.text.append("    Volts     = %.2f\n", CompOpt.voltsTol);
  tolerances.text.append("    Phase     = %3d%C\n", CompOpt.phaseTol, DEGREE);
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  return args;
}

void CompareDlg::print() {
  printerDC.setLandscapeMode();
  // Landscape is set before the printer is chosen; leaving the choice without a printer ends the
  // method with nothing printed.
  if (!printerDC.choose(this, false)) return;
  JTablePrintArg args = printArgs();
  table->print(printerDC, args);
}

void CompareDlg::okHandler() {
  // The controls are read once more so that the stored options match what the dialog shows at this
  // moment.
  readControls(CompOpt);
  CompOpt.store();
  JDialog::okHandler();
}

// With changes, Yes takes the OK path, Cancel returns to the open dialog with the edits kept, and
// No puts back the options saved by the constructor. The restore is needed because controlChanged
// and checkChanged have already written to CompOpt.
void CompareDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
    CompOpt = saved;
  }
  JDialog::cancelHandler();
}
