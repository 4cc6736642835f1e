/*
 * Edits the list of defects and the parts a report must give for each. The dialog works on its own
 * list, begun from DefLst, and the table gets its texts from cellHandler() and returns edits
 * through it. Mouse handlers change flags, channels and row order directly in the list, then
 * redraw the cells concerned. OK stores the list before putting it in force, while Cancel asks
 * first if anything is marked as modified. Such a mark must therefore be set by hand, with
 * markChanged(), for changes the table did not make itself.
 */
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/defectdlg.h>
#include <basislib/project.h>
#include <tavik/japp.h>
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/tavik.h>

namespace {

int const TABLE_ROWS = 30;
int const CALL_CHAN_MAX = 255;
COLORREF const PART_BACKGROUND = RGB(233, 233, 233);
wchar_t const PROJECT_LISTS[] = L"defect_lists";
wchar_t const MASTER_LISTS[] = L"[TOLVARAN_DIR]\\user\\defect_lists";

struct PartColumn {
  wchar_t const *title;
  int bit;
};

// The required parts in the order of their columns, from DC_MEAS on.
PartColumn const PART_COLUMNS[] = {{L"MEAS", DEFECT_REQ_MEAS}, {L"PCNT", DEFECT_REQ_PCNT}, {L"CODE", DEFECT_REQ_CODE},
                                   {L"CHAN", DEFECT_REQ_CHAN}, {L"LOC ", DEFECT_REQ_LOC},   {L"FROM", DEFECT_REQ_FROM},
                                   {L"TO  ", DEFECT_REQ_TO},   {L"BEG ", DEFECT_REQ_BEG},   {L"END ", DEFECT_REQ_END}};

JString Yes(bool on) { return JString(on ? L"YES" : L""); }

// Relies on the part columns being one unbroken run from DC_MEAS to DC_END, in the same order as
// PART_COLUMNS.
bool IsPartColumn(int col) { return col >= DC_MEAS && col <= DC_END; }
bool IsFlagColumn(int col) { return IsPartColumn(col) || col == DC_POP || col == DC_FLY; }

void SetupChooser(JFileDlg &chooser, wchar_t const *folder) {
  chooser.setInitialDir(folder, false);
  chooser.setDefaultExt(L"def");
  chooser.addFilter(L"Defect List (*.def)", L"*.def");
}

} // namespace

// The distance from DC_MEAS is the index, so the third part column gives DEFECT_REQ_CODE. Other
// columns give 0.
int DefectColumnBit(int col) { return IsPartColumn(col) ? PART_COLUMNS[col - DC_MEAS].bit : 0; }

JString DefectCellText(Defect const &d, int row, int col, DataSet const *ds) {
  JString text;
  switch (col) {
  case DC_LINE: text.set("%3d", row + 1); return text;
  case DC_NAME: return d.name;
  case DC_DESCRIPTION: return d.description;
  case DC_POP: return Yes(d.pop);
  case DC_FLY: return Yes(d.fly);
  case DC_CALL_CHAN:
    // The channel is shown only while CHAN is required, even if a number is still kept in the
    // defect.
    if (!d.isRequiredField(DEFECT_REQ_CHAN) || d.chan < 0) return text;
    // Without a data set that has this channel its number is shown, counted from 1: chan 4 appears
    // as 5.
    if (ds && d.chan < ds->numChan()) return ds->getChanLabel(d.chan, CHAN_NAME_ID);
    text.set("%d", d.chan + 1);
    return text;
  default: return IsPartColumn(col) ? Yes(d.isRequiredField(DefectColumnBit(col))) : text;
  }
}

// Works on its own copy of chan and returns the new value. The range begins at -1, which stands
// for no channel and is shown as an empty cell.
int StepCallChannel(int chan, int direction, int modifiers) {
  StepValueBy(chan, -1, CALL_CHAN_MAX, 1, direction, modifiers, true);
  return chan;
}

void StripDefectTexts(DefectList &list) {
  for (int i = 0; i < list.numDefect(); ++i) {
    list[i].name.stripSpaces();
    list[i].description.stripSpaces();
  }
}

JString DefectCaption(DefectList const &list) {
  JString caption;
  // %S is given the address of a JString, so the path needs a variable that lives until set() is
  // done.
  JString rel = GetRelPath(PROJECT_LISTS, list.getFileName());
  caption.set("Defect List - %S", &rel);
  return caption;
}

void EditDefectList(JWindow *mainWin) { ShowModal(new DefectDlg(mainWin)); }

DefectDlg::DefectDlg(JWindow *parent)
    : JDialog(parent, L"Defect List", DIALOG_MESSAGE_WIN), list(DefLst), table(nullptr), dragRow(0),
      dragging(false) {
  SetupChooser(projectChooser, PROJECT_LISTS);
  SetupChooser(masterChooser, MASTER_LISTS);
  printer.setLandscapeMode();
  init(nullptr, &empty_arg_list);
  makeTable();
  configureAll(false);
  showList();
  // Comes last, so that filling the table does not count as an edit and a Cancel straight after
  // opening asks nothing.
  clearAllModified();
}

DefectDlg::~DefectDlg() {}

void DefectDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  // The command ids are those menuHandler() switches on; an item without a case there goes to
  // JDialog.
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_ITEM,
                  L"&Save\tCtrl+S", CMD_SAVE, MENU_ITEM, L"Save &As ...", CMD_SAVE_AS, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print ...", CMD_PRINT, MENU_SEPARATOR, MENU_ITEM, L"&Import ...", CMD_IMPORT, MENU_ITEM,
                  L"&Export ...", CMD_EXPORT, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM, L"&Sort", CMD_SORT,
                  MENU_ITEM, L"&Clear", CMD_CLEAR, MENU_END_POPUP, MENU_END);
}

void DefectDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu item and 1 for an accelerator key.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN:
    // The question comes before the file chooser, since opening replaces the list; answering
    // Cancel ends the command here.
    if (askSaveFirst()) {
      JString chosen = projectChooser.getOpenFileName(this, nullptr);
      if (chosen.notNull()) openList(chosen);
    }
    break;
  case CMD_SAVE: save(); break;
  case CMD_SAVE_AS: {
    JString chosen = projectChooser.getSaveAsFileName(this, nullptr);
    if (chosen.notNull()) saveAs(chosen);
    break;
  }
  case CMD_PRINT: print(); break;
  case CMD_IMPORT:
    if (askSaveFirst()) {
      JString chosen = masterChooser.getOpenFileName(this, nullptr);
      if (chosen.notNull()) importList(chosen);
    }
    break;
  case CMD_EXPORT: {
    masterChooser.setInitialFileName(list.getFileName());
    JString chosen = masterChooser.getSaveAsFileName(this, nullptr);
    if (chosen.notNull()) exportList(chosen);
    break;
  }
  case CMD_SORT: sortList(); break;
  case CMD_CLEAR: clearList(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void DefectDlg::makeTable() {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, TABLE_ROWS);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_VIEW);
  args.add(WA_ALLOW_INSERT, true);
  table = MakeTableWin(clientForm, &args);
  // The columns must be added in the order of the DC_ constants, because the handlers compare the
  // column number they receive with those. Only NAME and DESCRIPTION can be typed into; the flags
  // are switched with the mouse.
  table->addCol(JString(L"LINE"), COL_BUTTON, 1, COL_WIDTH, 4);
  table->addCol(JString(L"NAME"), COL_WIDTH, 10, COL_MODE, TM_EDIT, COL_ALIGN, 1);
  table->addCol(JString(L"DESCRIPTION"), COL_WIDTH, 30, COL_MODE, TM_EDIT, COL_ALIGN, 1);
  for (PartColumn const &p : PART_COLUMNS)
    table->addCol(JString(p.title), COL_WIDTH, static_cast<int>(wcslen(p.title)), COL_BACKGROUND, PART_BACKGROUND);
  table->addCol(JString(L"POP"), COL_WIDTH, 3);
  table->addCol(JString(L"FLY"), COL_WIDTH, 3);
  table->addCol(JString(L"CHAN"), COL_WIDTH, 5, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  table->addEventHandler(new TableWinCellEventHandler<DefectDlg>(this, &DefectDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<DefectDlg>(this, &DefectDlg::cellMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<DefectDlg>(this, &DefectDlg::titleMouseHandler));
  // Drag and release are taken from the cell window, as dragHandler() needs the pointer's position
  // and finds the cell itself.
  table->cellWin()->addEventHandler(new MouseEventHandler<DefectDlg>(
      this, &DefectDlg::dragHandler, Event::MOUSE_LEFT | Event::MOUSE_DRAG | Event::MOUSE_RELEASE));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

void DefectDlg::showList() {
  table->update(list.numDefect());
  showCaption();
}

void DefectDlg::showCaption() {
  JString caption = DefectCaption(list);
  setCaption("%S", &caption);
}

// For changes made past the table's own editing, such as a flipped flag, a moved row or a sort.
void DefectDlg::markChanged() { table->setIsModified(true); }

void DefectDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT:
    if (row < 0 || row >= list.numDefect()) return;
    e->text = DefectCellText(list[row], row, col, Dset[0]);
    // Makes the LINE button of the current row look pressed.
    if (col == DC_LINE && row == table->curRow()) e->shadowStyle = EDGE_SUNKEN;
    break;
  case TableWinCellEvent::SET_TEXT:
    if (row < 0 || row >= list.numDefect()) return;
    // Names are kept in capitals however they are typed; the description is taken as it is.
    if (col == DC_NAME) list[row].name = ToUpper(e->text);
    else if (col == DC_DESCRIPTION) list[row].description = e->text;
    break;
  // The table reports inserted and deleted rows here, and the list must follow at the same index
  // or later rows would show the wrong defects.
  case TableWinCellEvent::INSERT_ROW: list.insert(Defect(), row); break;
  case TableWinCellEvent::DELETE_ROW: list.remove(row); break;
  }
}

void DefectDlg::flipFlag(int row, int col) {
  Defect &d = list[row];
  if (col == DC_POP) d.pop = !d.pop;
  else if (col == DC_FLY) d.fly = !d.fly;
  else d.toggleField(DefectColumnBit(col));
  table->drawCell(row, col);
  // The call channel's text depends on the CHAN flag, so its cell appears or empties together with
  // it.
  if (col == DC_CHAN) table->drawCell(row, DC_CALL_CHAN);
  markChanged();
}

void DefectDlg::stepCallChannel(int row, MouseEvent *e) {
  int direction = 0;
  if (!StepDirectionOf(*e, direction)) return;
  Defect &d = list[row];
  // Stepping a channel makes CHAN a required part; otherwise the new number would not be shown.
  // The flag is only ever switched on here.
  if (!d.isRequiredField(DEFECT_REQ_CHAN)) {
    d.setField(L'+', DEFECT_REQ_CHAN);
    table->drawCell(row, DC_CHAN);
  }
  d.chan = StepCallChannel(d.chan, direction, e->modifiers);
  table->drawCell(row, DC_CALL_CHAN);
  markChanged();
}

void DefectDlg::cellMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  if (!e || row < 0 || row >= list.numDefect()) return;
  bool leftPress = e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT);
  // Only remembers the row and marks the drag; the list changes in dragHandler() when the button
  // is let go.
  if (col == DC_LINE && leftPress) {
    dragRow = row;
    dragging = true;
    table->cellWin()->setCursor(LoadCursor(nullptr, IDC_CROSS));
  } else if (IsFlagColumn(col) && leftPress) {
    flipFlag(row, col);
  } else if (col == DC_CALL_CHAN) {
    // Gets any mouse event on the cell; stepCallChannel() ignores those that StepDirectionOf()
    // finds no direction in.
    stepCallChannel(row, e);
  }
}

// A drag by a LINE cell follows the pointer and moves the row where it is let go.
void DefectDlg::dragHandler(JWindow *, MouseEvent *e) {
  // Drags that did not begin on a LINE cell are none of this handler's business.
  if (!dragging) return;
  if (e->kind & Event::MOUSE_DRAG) {
    // Scrolls the table along, so that a row outside the visible part can be the target.
    table->assurePointVisible(e->point);
    return;
  }
  if (!(e->kind & Event::MOUSE_RELEASE)) return;
  // Reset before the target is checked, so a release outside the cells or on the same row ends the
  // drag without moving anything.
  dragging = false;
  table->cellWin()->setCursor(LoadCursor(nullptr, IDC_ARROW));
  int row = -1, col = -1;
  table->pointToCell(e->point, row, col);
  if (!table->isValidCell(row, col) || row == dragRow) return;
  list.moveEntry(dragRow, row);
  // -1 is passed where the texts change but the number of rows does not, as after a sort.
  table->update(-1);
  markChanged();
}

// Switching a whole column is no edit that Cancel asks about: the table's
// own mark of this title event is taken back when it was the only one.
void DefectDlg::titleMouseHandler(JTableWin *, MouseEvent *e, int col) {
  if (table->getModifiedCount() == 1) table->clearIsModified();
  if (!e || list.numDefect() == 0) return;
  if (col == DC_POP && e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    // All rows take the opposite of the first, which evens out a mixed column: if row 0 is on,
    // every row goes off. The check for an empty list above makes list[0] valid.
    bool pop = !list[0].pop;
    for (int i = 0; i < list.numDefect(); ++i) list[i].pop = pop;
  } else if (col == DC_CALL_CHAN && e->kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE)) {
    // The middle button empties the column, -1 being no channel. The CHAN flags stay as they are.
    for (int i = 0; i < list.numDefect(); ++i) list[i].chan = -1;
  } else {
    return;
  }
  table->drawCol(col);
}

// True means the caller may go on and replace the list; only Cancel holds it back.
bool DefectDlg::askSaveFirst() {
  if (!isAnyModified()) return true;
  switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish do save changes first?")) {
  case IDYES: save(); return true;
  case IDNO: return true;
  default: return false;
  }
}

bool DefectDlg::openList(JString const &path) {
  if (!list.load(path, true)) return false;
  showList();
  // An opened list is not yet the one in force, so it counts as a change and Cancel will ask about
  // it.
  markChanged();
  return true;
}

bool DefectDlg::save() { return saveAs(list.getFileName()); }

bool DefectDlg::saveAs(JString const &path) {
  // Strips before storing, so that the file and the redrawn table hold the same texts.
  StripDefectTexts(list);
  table->update(-1);
  if (!list.store(path, true)) return false;
  // The caption is built from the list's file name, which may be another one after Save As.
  showCaption();
  return true;
}

bool DefectDlg::importList(JString const &path) {
  JString copy;
  // The chosen file is first copied to the project's folder and opened from there, so later saves
  // go to that copy and leave the master list alone. If copying fails, the dialog keeps its
  // present list.
  if (!CopyFileToDir(path, JString(PROJECT_LISTS), &copy, 1)) return false;
  return openList(copy);
}

// The list keeps its own name: an export is a copy for other projects.
bool DefectDlg::exportList(JString const &path) {
  DefectList copy(list);
  return copy.store(path, false);
}

void DefectDlg::sortList() {
  list.sort();
  table->update(-1);
  markChanged();
}

// Empties only the dialog's list; the file stays as it is until the next save.
void DefectDlg::clearList() {
  list.clear();
  table->update(0);
  markChanged();
}

JTablePrintArg DefectDlg::printArgs() const {
  JTablePrintArg args(JString(L"Tlist"));
  args.setDefaults();
  JString project = Proj.getProjName(), site = Proj.siteCode(), comp = Proj.compName();
  args.section(RS_PAGE_HEADER).text.set("DEFECT LIST Project=%S Site=%S Component=%S", &project, &site, &comp);
  // The bracketed words go in as plain text, since the page numbers are not known here.
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  JDateTime now;
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Quellaform %U,  %t", QUELLAFORM_REV, &now);
  return args;
}

void DefectDlg::print() {
  // Nothing is printed if the choice of a printer is broken off.
  if (!printer.choose(this, false)) return;
  JTablePrintArg args = printArgs();
  table->print(printer, args);
}

// A list that could not be stored stays in the dialog: the list in force is
// always the one on disk.
void DefectDlg::okHandler() {
  if (!save()) return;
  SetCurrentDefectList(list);
  // Takes no argument, so the list must have been made the current one before this call. The
  // dialog closes only after both.
  DataAccessor::setAllDefectList();
  JDialog::okHandler();
}

void DefectDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // Yes takes the same path as OK, so a list that cannot be stored keeps the dialog open here
    // too. No falls out of the switch and closes without storing.
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("No changes to defects.");
  JDialog::cancelHandler();
}
