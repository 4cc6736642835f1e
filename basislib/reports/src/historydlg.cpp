/*
 * Shows the history as a table in a dialog, with opening, importing, sorting and printing, and
 * lets a click move the data view to an entry. The dialog works on its own copy of Hist: history
 * holds the loaded entries, and shown is the filtered or sorted copy that the table asks for cell
 * by cell. refresh rebuilds shown after a change of scope, file or data set. Only okHandler copies
 * the history back to Hist and stores the options. One dialog is open at a time, tracked by a
 * static pointer.
 */
#include <basislib/cal.h>
#include <basislib/historydlg.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jmenu.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>
#include <string>

namespace {

HistoryDialogHook dialogHook;
void *dialogContext;

wchar_t const DEGREE = 0x00B0;
COLORREF const SHADED = 0xE9E9E9;
COLORREF const WHITE = 0xFFFFFF;
// COLORREF keeps red in the lowest byte, so this is red 80, green FF and blue FF in hexadecimal, a
// light cyan.
COLORREF const MARKED_OUTAGE = 0xFFFF80;
wchar_t const NATIVE_FOLDER[] = L"history\\Tolvaran";

// Compares instead of subtracting, so that volts differing by less than 1 do not count as equal
// once the result is an int.
template <class T> int Ascending(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }

// Keys not named here count as equal and leave the decision to the next key. The minus between two
// texts gives their order.
int CompareKey(HistoryEntry const &a, HistoryEntry const &b, int key) {
  switch (key) {
  case HK_OUTAGE: return a.outage - b.outage;
  case HK_ROW: return Ascending(a.row, b.row);
  case HK_COL: return Ascending(a.col, b.col);
  case HK_SEC: return Ascending(a.sec, b.sec);
  case HK_DEFECT: return a.defect - b.defect;
  case HK_VOLTS: return Ascending(a.volts, b.volts);
  case HK_PHASE: return Ascending(a.phase, b.phase);
  case HK_PCNT: return Ascending(a.pcnt, b.pcnt);
  default: return 0;
  }
}

// The toolkit's sort takes a plain compare function: the keys of the sort in progress.
JArray<int> const *sortKeys;
int CompareByKeys(HistoryEntry const *a, HistoryEntry const *b) { return CompareHistory(*a, *b, *sortKeys); }

JArray<int> Keys(std::initializer_list<int> list) {
  JArray<int> keys;
  for (int k : list) keys.add(k);
  return keys;
}

JString LocationText(HistoryEntry const &e) {
  JString text;
  // Landmark 05H at 0.5, with an end at 05H and 1.25, reads 05H +0.50 TO 05H +1.25. An entry
  // without landmarks gives empty text.
  if (e.loc.landmark.notNull()) text.set("%-3S %+.2f", &e.loc.landmark, static_cast<double>(e.loc.offset));
  if (e.to_loc.landmark.notNull()) text.append(" TO %-3S %+.2f", &e.to_loc.landmark, static_cast<double>(e.to_loc.offset));
  return text;
}

// Makes the folder and those above it (the history folders are made on first use).
void MakeFolders(wchar_t const *folder) {
  std::wstring path(folder);
  for (size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(path.c_str(), nullptr);
}

struct TitleSort {
  int field;
  std::initializer_list<int> keys;
  char const *message;
};

// The section leads in each row so that sections stay together. The clicked column comes next, and
// the rest settle ties in a fixed order. A title missing here does not sort.
TitleSort const TITLE_SORTS[] = {
    {HF_ROW, {HK_SEC, HK_ROW, HK_COL, HK_OUTAGE, HK_DEFECT}, "Sorted by row, col, indication."},
    {HF_COL, {HK_SEC, HK_COL, HK_ROW, HK_OUTAGE, HK_DEFECT}, "Sorted by col, row, indication."},
    {HF_IND, {HK_SEC, HK_DEFECT, HK_ROW, HK_COL, HK_OUTAGE}, "Sorted by indication."},
    {HF_VOLTS, {HK_SEC, HK_VOLTS, HK_ROW, HK_COL, HK_OUTAGE}, "Sorted by volts."},
    {HF_DEG, {HK_SEC, HK_PHASE, HK_ROW, HK_COL, HK_OUTAGE}, "Sorted by phase."},
    {HF_PCNT, {HK_SEC, HK_PCNT, HK_ROW, HK_COL, HK_OUTAGE}, "Sorted by pcnt."}};

} // namespace

// ---------------------------------------------------------------- plain parts

int CompareHistory(HistoryEntry const &a, HistoryEntry const &b, JArray<int> const &keys) {
  for (int i = 0; i < keys.getCount(); ++i) {
    // The first key that differs decides: with section and row equal, columns 7 and 9 give -1.
    int c = CompareKey(a, b, keys[i]);
    if (c) return c < 0 ? -1 : 1;
  }
  return 0;
}

void SortHistory(JArray<HistoryEntry> &list, JArray<int> const &keys) {
  // The pointer is set only during the sort, so keys must outlive the call and two sorts must not
  // run at once.
  sortKeys = &keys;
  list.sort(&CompareByKeys);
  sortKeys = nullptr;
}

JArray<int> AllTubesKeys() { return Keys({HK_SEC, HK_ROW, HK_COL, HK_OUTAGE, HK_DEFECT}); }

// row is the zero-based place in the table and serves only the entry number. Volts, phase and
// percentage of 0 or less leave the cell empty.
JString HistoryCellText(HistoryEntry const &e, int row, int field) {
  JString text;
  switch (field) {
  case HF_ENTRY: text.set("%7D", row + 1); break;
  case HF_SEC: text.set("%3d", e.sec); break;
  case HF_ROW: text.set("%3d", e.row); break;
  case HF_COL: text.set("%3d", e.col); break;
  case HF_VOLTS:
    if (e.volts > 0) text.set("%.2f", static_cast<double>(e.volts));
    break;
  case HF_DEG:
    if (e.phase > 0) text.set("%3d%C", e.phase, DEGREE);
    break;
  case HF_IND:
    if (e.defect != "PCT" && e.defect != "PCNT") text = e.defect;
    break;
  case HF_PCNT:
    if (e.pcnt > 0) text.set("%3d%%", e.pcnt);
    break;
  case HF_CHAN: text = e.chan; break;
  case HF_LOCATION: text = LocationText(e); break;
  case HF_EXTENT: text.set("%-3S %-3S", &e.beg_test, &e.end_test); break;
  case HF_DATE: text.set("%{%m/%d/%Y}t", &e.entry_time); break;
  case HF_OUTAGE: text = e.outage; break;
  case HF_PROBE: text = e.probe_model; break;
  case HF_SIZE: text.set("%3d", e.probe_size); break;
  case HF_CAL: text.set("%3d", e.cal_num); break;
  case HF_LEG: text = GetLegText(e.leg); break;
  case HF_ANALYST: text = e.analyst_id; break;
  case HF_OPER: text = e.oper_id; break;
  }
  return text;
}

COLORREF HistoryCellBackground(HistoryEntry const &e, int field) {
  // This value tells cellHandler to leave the background as the table set it.
  if (field == HF_ENTRY) return TABLE_DEFAULT_COLOR;
  if (field == HF_OUTAGE) return (e.outage_seq & 1) ? MARKED_OUTAGE : WHITE;
  // Odd and even numbers take turns: tube_seq 3 is shaded and 4 is white, so neighbouring groups
  // stand apart.
  return (e.tube_seq & 1) ? SHADED : WHITE;
}

// keys and message are written only when the field has a sort, so a false result leaves the
// caller's old keys in place.
bool HistorySortOfField(int field, JArray<int> &keys, JString &message) {
  for (TitleSort const &s : TITLE_SORTS)
    if (s.field == field) {
      keys = Keys(s.keys);
      message = s.message;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- opening

void SetHistoryDialogHook(HistoryDialogHook hook, void *context) {
  dialogHook = hook;
  dialogContext = context;
}

HistoryDlg *HistoryDlg::open;

void ShowHistory(DataSet *ds) {
  // The hook comes first and gets the data set even when it is null or a dialog is already open.
  if (dialogHook) {
    dialogHook(ds, dialogContext);
    return;
  }
  if (HistoryDlg::Open() || !ds) return;
  ShowDialog(new HistoryDlg(App ? App->getMainWindow() : nullptr, ds), false, nullptr);
}

void ShowHistory(JWindow *parent, JToggleButton *button, int dset) {
  // The button is null when no button asked. A button that is not set opens nothing, and the range
  // test has to stand before Dset is indexed.
  if ((button && !button->isSet()) || HistoryDlg::Open() || dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  // Needed before the constructor runs, because the dialog copies Hist there.
  Hist.autoLoadHistory();
  ShowDialog(new HistoryDlg(parent, Dset[dset]), false, button);
}

// ---------------------------------------------------------------- the dialog

HistoryDlg::HistoryDlg(JWindow *parent, DataSet *ds)
    : JDialog(parent, L"History", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), dataSet(ds), history(Hist),
      scope(HISTORY_CURRENT_TUBE), scopeBox(nullptr), countLabel(nullptr), table(nullptr) {
  open = this;
  HistOpt.load();
  printerDC.setLandscapeMode();
  openChooser.addFilter(L"History File (*.hst)", L"*.hst");
  openChooser.setInitialPath(HistOpt.historyFile.notNull() ? static_cast<wchar_t const *>(HistOpt.historyFile)
                                                            : NATIVE_FOLDER);
  importChooser.addFilter(L"History File (*.hst)", L"*.hst");
  importChooser.addFilter(L"All File (*.*)", L"*.*");
  importChooser.setInitialPath(HistOpt.importPath.notNull() ? static_cast<wchar_t const *>(HistOpt.importPath)
                                                             : L"[TOLVARAN_DIR]\\user\\");
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  // Comes last: it uses scopeBox, countLabel and table, which are null until makeControls has run.
  refresh();
}

HistoryDlg::~HistoryDlg() {
  if (open == this) open = nullptr;
}

void HistoryDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"Print Set&up ...", CMD_PRINT_SETUP, MENU_ITEM, L"&Print\tCtrl+P", CMD_PRINT, MENU_END_POPUP,
                  MENU_POPUP, L"&Import", MENU_ITEM, L"RezivIdudo History ...", CMD_IMPORT_REZIVIDUDO, MENU_ITEM,
                  L"ZEZA History ...", CMD_IMPORT_ZEZA, MENU_END_POPUP, MENU_END);
}

JString HistoryDlg::choosePath(JFileDlg &chooser, wchar_t const *title) { return chooser.getOpenFileName(this, title); }

void HistoryDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN: {
    JString chosen = choosePath(openChooser, nullptr);
    if (chosen.notNull()) openFile(chosen);
    break;
  }
  case CMD_PRINT_SETUP: printerDC.choose(this, false); break;
  case CMD_PRINT: print(); break;
  case CMD_IMPORT_REZIVIDUDO:
  case CMD_IMPORT_ZEZA: {
    // Both imports share one file chooser and differ only in the target folder, which also tells
    // loadHistory the format.
    JString chosen = choosePath(importChooser, nullptr);
    if (chosen.notNull())
      importFile(chosen, id == CMD_IMPORT_ZEZA ? L"history\\ZEZA\\" : L"history\\RezivIdudo\\");
    break;
  }
  default: JDialog::menuHandler(id, code); break;
  }
}

void HistoryDlg::makeControls() {
  scopeBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Scope"), 13);
  // The order must match the values of HISTORY_ALL_TUBES and HISTORY_CURRENT_TUBE, since the
  // selected index is used as the scope.
  scopeBox->addString(L"All Tubes");
  scopeBox->addString(L"Current Tube");
  scopeBox->addEventHandler(new ComboBoxHandler<HistoryDlg>(this, &HistoryDlg::scopeHandler));
  addButton(scopeBox, SIDE_LEFT);
  countLabel = MakeLabel(buttonBar, &empty_arg_list, L"Num Entry", 8);
  addButton(countLabel, SIDE_LEFT);
  makeTable();
}

void HistoryDlg::makeTable() {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, Optn.tableRows);
  args.add(WA_NUM_DISP_COL, Optn.tableFields);
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(clientForm, &args);
  struct Column {
    int field;
    JString title;
    int width;
  };
  Column const columns[] = {{HF_ENTRY, L"ENTRY", 7},       {HF_SEC, SG.sec_name, 3},      {HF_ROW, SG.row_name, 3},
                            {HF_COL, SG.col_name, 3},      {HF_VOLTS, L"VOLTS", 6},       {HF_DEG, L"DEG", 4},
                            {HF_IND, L"IND", 5},           {HF_PCNT, L"PCNT", 4},         {HF_CHAN, L"CHAN", 6},
                            {HF_LOCATION, L"LOCATION", 24}, {HF_EXTENT, L"EXTENT", 7},    {HF_DATE, L"DATE", 10},
                            {HF_OUTAGE, L"OUTAGE", 12},    {HF_PROBE, L"PROBE", 10},      {HF_SIZE, L"SIZE", 4},
                            {HF_CAL, L"CAL", 4},           {HF_LEG, L"LEG", 6},           {HF_ANALYST, L"ANALYST", 8},
                            {HF_OPER, L"OPER", 8}};
  for (Column const &c : columns) {
    // Without sections the column is left out, and later columns move one to the left. fields
    // grows in step with the table, so fields[col] gives the field of a table column.
    if (c.field == HF_SEC && !SG.hasSecs()) continue;
    table->addCol(c.title, COL_WIDTH, c.width);
    fields.add(c.field);
  }
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<HistoryDlg>(this, &HistoryDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<HistoryDlg>(this, &HistoryDlg::cellMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<HistoryDlg>(this, &HistoryDlg::titleMouseHandler));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

int HistoryDlg::columnOfField(int field) const {
  for (int i = 0; i < fields.getCount(); ++i)
    if (fields[i] == field) return i;
  return -1;
}

bool HistoryDlg::isCurrentTube(HistoryEntry const &e) const {
  TolvaranHeader const &h = dataSet->header;
  return e.row == static_cast<short>(h.row) && e.col == static_cast<short>(h.col) && e.sec == static_cast<short>(h.sec);
}

void HistoryDlg::refresh() {
  table->clearSelection(false);
  shown.clear();
  if (scope == HISTORY_CURRENT_TUBE) {
    TolvaranHeader const &h = dataSet->header;
    for (int i = 0; i < history.entries.getCount(); ++i)
      if (history.entries[i].isHistory(static_cast<short>(h.row), static_cast<short>(h.col),
                                       static_cast<short>(h.sec)))
        shown.add(history.entries[i]);
    // dataSetMessageHandler changes the scope without touching the box, so the box is brought in
    // line here.
    scopeBox->setCurSel(HISTORY_CURRENT_TUBE);
  } else {
    // A copy, so sorting does not disturb the order in history. The current tube's entries stay in
    // file order until a title is clicked.
    shown = history.entries;
    keys = AllTubesKeys();
    SortHistory(shown, keys);
  }
  table->update(shown.getCount());
  table->setFirstRow(0);
  JString count;
  count.set("%6D", shown.getCount());
  countLabel->setText(count);
  mprintf("%S", &history.format);
  // Taken from the options and not from history, so callers that load a file set historyFile
  // before they refresh.
  JString file = GetRelPath(L"history", HistOpt.historyFile);
  setCaption("History %d - %S", dataSet->dset + 1, &file);
}

void HistoryDlg::setScope(int s) {
  scope = s == HISTORY_ALL_TUBES ? HISTORY_ALL_TUBES : HISTORY_CURRENT_TUBE;
  scopeBox->setCurSel(scope);
  refresh();
}

void HistoryDlg::scopeHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind == ComboBoxEvent::SELECTED) setScope(scopeBox->getCurSel());
}

void HistoryDlg::sortByField(int field) {
  JString message;
  if (!HistorySortOfField(field, keys, message)) return;
  mprintf("%S", &message);
  // Sorts only shown. The next refresh builds it anew and drops this order.
  SortHistory(shown, keys);
  table->update(-1);
}

void HistoryDlg::dataSetMessageHandler(DataSetMsg *msg) {
  if (msg->type != DSET_MSG_NEW_FILE || msg->data_set != dataSet) return;
  // A new file in this dialog's data set may be another tube, so the view goes back to the current
  // tube.
  scope = HISTORY_CURRENT_TUBE;
  refresh();
}

void HistoryDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= shown.getCount() || col < 0 ||
      col >= fields.getCount())
    return;
  int field = fields[col];
  e->text = HistoryCellText(shown[row], row, field);
  COLORREF background = HistoryCellBackground(shown[row], field);
  if (background != TABLE_DEFAULT_COLOR) e->background = background;
}

void HistoryDlg::gotoEntry(int row) {
  if (row < 0 || row >= shown.getCount()) return;
  HistoryEntry const &e = shown[row];
  if (!isCurrentTube(e)) {
    err_printf(ERRCODE(2, 1066), "This entry is not for the current file.");
    return;
  }
  int point = dataSet->locToPoint(e.loc.landmark, e.loc.offset);
  // The range is tested so that scrollTo gets only points the data set has.
  if (point < 0 || point >= dataSet->numPoint()) {
    err_printf(ERRCODE(2, 1067), "Invalid location.");
    return;
  }
  dataSet->scrollTo(point, 2);
  mprintf("Moving to point %d.", point);
}

void HistoryDlg::cellMouseHandler(JTableWin *, MouseEvent *e, int row, int) {
  if (!e || row < 0 || row >= shown.getCount()) return;
  if (e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS)) {
    gotoEntry(row);
  } else if (e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS | Event::MOUSE_DOUBLE)) {
    // Works like OK: the dialog's history becomes Hist. For an entry of another tube nothing
    // happens.
    if (isCurrentTube(shown[row])) okHandler();
  } else if ((e->kind & Event::MOUSE_RELEASE) && (e->kind & (Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE))) {
    MessageBeep(MB_ICONHAND);
  }
}

void HistoryDlg::titleMouseHandler(JTableWin *, MouseEvent *e, int col) {
  if (e && e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS) && col >= 0 && col < fields.getCount())
    sortByField(fields[col]);
}

bool HistoryDlg::openFile(JString const &path) {
  bool loaded = history.loadHistory(path);
  // Changed in memory only; okHandler stores it. The next dialog reloads the options from their
  // file in its constructor.
  HistOpt.historyFile = GetRelPath(path);
  refresh();
  return loaded;
}

// An import is kept in the project's folder of its format, where the folder's
// name tells later loads how to read it.
bool HistoryDlg::importFile(JString const &path, wchar_t const *folder) {
  JWaitCursor wait;
  HistOpt.importPath = GetRelPath(path);
  JString file = path;
  JString rel = GetRelPath(path);
  bool inPlace = rel.findChar(L':') < 0 && _wcsicmp(GetDirPart(rel), folder) == 0;
  if (!inPlace) {
    JString copy;
    MakeFolders(folder);
    // If the copy fails, file still names the original, which loadHistory then reads by the name
    // of its own folder.
    if (CopyFileToDir(path, JString(folder), &copy, 1)) file = copy;
  }
  bool loaded = history.loadHistory(file);
  HistOpt.historyFile = GetRelPath(file);
  refresh();
  return loaded;
}

JTablePrintArg HistoryDlg::printArgs() const {
  JTablePrintArg args(JString(L"Tlist"));
  args.setDefaults();
  // Held in locals because %S is given the address of a JString.
  JString site = Proj.siteCode(), comp = Proj.compName();
  args.section(RS_REPORT_TITLE).text = "Tlist";
  args.section(RS_PAGE_HEADER).text.set("HISTORY: Site %S Comp %S", &site, &comp);
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  return args;
}

void HistoryDlg::print() {
  JTablePrintArg args = printArgs();
  table->print(printerDC, args);
}

void HistoryDlg::okHandler() {
  Hist = history;
  HistOpt.historyFile = GetRelPath(history.fileName);
  HistOpt.store();
  // Comes last, because the lines above still use the dialog's members.
  JDialog::okHandler();
}
