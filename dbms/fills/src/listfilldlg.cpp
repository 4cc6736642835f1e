// The list fill dialog: its controls, table, file and editing commands; the
// database commands are in listfilldb.cpp, the list parse dialog in
// listparsedlg.cpp.
#include <dbms/listfilldlg.h>
#include <dbms/dbase.h>
#include <dbms/symboldlg.h>
#include <basislib/project.h>
#include <basislib/tubesheetmap.h>
#include <component/steamgen.h>
#include <tavik/jcombobox.h>
#include <tavik/jdesktop.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jrowpack.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>

namespace {

int const DELETE_KEY = 46;
int const RIGHT_RELEASE = Event::MOUSE_RIGHT | Event::MOUSE_RELEASE;

// Compares with < rather than subtracting, so large values of opposite sign cannot overflow.
template <class T> int Ascending(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }

} // namespace

// Static because the sort callback receives just two tubes. All list fill dialogs share it, and
// sortList() sets it before each sort.
int ListFillDlg::sort_key = LIST_BY_ENTRY;

// With an entry the dialog edits it and the toggle is not used; without one it makes a new fill
// tied to the toggle button.
bool ShowListFillDlg(DBase *db, ListFill *entry, JToggleButton *toggle) {
  auto *dialog = new ListFillDlg(db);
  if (entry) {
    dialog->setEntry(db, entry);
    return ShowDialog(dialog, nullptr);
  }
  dialog->initNew(db);
  return ShowDialog(dialog, toggle);
}

// Column numbers of -1 mean "no such column". secCol keeps that value when the component has no
// sections, so no table column matches it.
ListFillDlg::ListFillDlg(DBase *db)
    : JDialog(db, L"List Fill", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), db(db), entry(nullptr), working(JString()),
      orderBox(nullptr), notesEdit(nullptr), table(nullptr), lineCol(0), indexCol(1), secCol(-1), rowCol(-1),
      colCol(-1), symCol(-1), countField(-1), isFile(false) {
  fileDlg.setInitialDir(L"tube_lists\\", false);
  fileDlg.addFilter(L"Tube List (*.lst)", L"*.lst");
  fileDlg.addFilter(L"Tube List (*.txt)", L"*.txt");
  fileDlg.addFilter(L"All Files (*.*)", L"*.*");
  fileDlg.setDefaultExt(L"lst");
  JDisplayInfo screen;
  // Must exist before makeForm(), which hands its handle to the SYM column.
  symbolFont.create(&screen, L"Lucida Sans Unicode", 9, 0, 400);
  init(nullptr, &empty_arg_list);
  makeTitleBar();
  makeForm();
  countField = addMessageWin(6, SIDE_LEFT);
  configureAll(false);
}

ListFillDlg::~ListFillDlg() {}

void ListFillDlg::makeTitleBar() {
  orderBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Order By"), 7);
  orderBox->addString(LIST_BY_ENTRY, L"ENTRY");
  orderBox->addString(LIST_BY_ROW, SG.row_name);
  orderBox->addString(LIST_BY_COLUMN, SG.col_name);
  orderBox->setCurItem(LIST_BY_ENTRY);
  // Attached after the first setCurItem(), so the initial choice cannot start a sort while the
  // notes and table controls are still null.
  orderBox->addEventHandler(new ComboBoxHandler<ListFillDlg>(this, &ListFillDlg::orderByHandler));
  addButton(orderBox, SIDE_LEFT);
}

void ListFillDlg::makeForm() {
  JArgList packArgs;
  packArgs.add(WA_MARGIN_HEIGHT, 5);
  JRowPack *pack = MakeRowPack(clientForm, &packArgs);
  clientForm->attachForm(pack, SIDE_LEFT, SIDE_TOP);
  JArgList labelArgs;
  labelArgs.add(WA_SHADOW_STYLE, 0);
  MakeLabel(pack, &labelArgs, L"Notes:");
  pack->newLine();
  JArgList notesArgs;
  notesArgs.add(WA_BORDERWIDTH, 1);
  notesArgs.add(WA_HORZ_SCROLL, true);
  notesArgs.add(WA_VERT_SCROLL, true);
  notesArgs.add(WA_NUM_CHAR, 32);
  notesArgs.add(WA_NUM_LINE, 5);
  notesEdit = MakeEditControl(pack, &notesArgs);
  pack->newLine();
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, 20);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_TABLE_MODE, TM_SELECT);
  tableArgs.add(WA_ALLOW_INSERT, true);
  table = MakeTableWin(pack, &tableArgs);
  // Numbers follow the order in which columns are added. With sections, row, column and SYM are 3,
  // 4 and 5; without, they are 2, 3 and 4. Handlers must therefore compare with the members, not
  // with fixed numbers.
  int n = 0;
  lineCol = n++;
  table->addCol(JString(L"LINE"), COL_ALIGN, 2, COL_BUTTON, 1, COL_MODE, TM_BUTTON, COL_WIDTH, 6);
  indexCol = n++;
  table->addCol(JString(L"INDEX"), COL_ALIGN, 2, COL_WIDTH, 6, COL_MODE, TM_VIEW);
  if (SG.hasSecs()) {
    secCol = n++;
    table->addCol(SG.sec_name, COL_ALIGN, 2, COL_MODE, TM_EDIT);
  }
  rowCol = n++;
  table->addCol(SG.row_name, COL_ALIGN, 2, COL_MODE, TM_EDIT);
  colCol = n++;
  table->addCol(SG.col_name, COL_ALIGN, 2, COL_MODE, TM_EDIT);
  symCol = n++;
  // View only, as the symbol is chosen with the right mouse button rather than typed.
  table->addCol(JString(L"SYM"), COL_ALIGN, 0, COL_MODE, TM_VIEW, COL_FONT,
                JArgVal(static_cast<HFONT>(symbolFont)));
  table->addEventHandler(new TableWinCellEventHandler<ListFillDlg>(this, &ListFillDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<ListFillDlg>(this, &ListFillDlg::symbolMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<ListFillDlg>(this, &ListFillDlg::symbolTitleHandler));
  table->addEventHandler(new TableWinKeyEventHandler<ListFillDlg>(this, &ListFillDlg::keyHandler));
}

void ListFillDlg::initNew(DBase *mainWindow) {
  db = mainWindow;
  ListFillOpt.load();
  fileDlg.setFilterIndex(ListFillOpt.filterIndex);
  refresh();
}

void ListFillDlg::setEntry(DBase *mainWindow, ListFill *edited) {
  db = mainWindow;
  entry = edited;
  // All commands change this copy; the entry in the legend stays as it is until OK.
  working = *edited;
  refresh();
}

void ListFillDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...", LIST_OPEN, MENU_SEPARATOR, MENU_ITEM, L"&Save",
                  LIST_SAVE, MENU_ITEM, L"Save &As...", LIST_SAVE_AS, MENU_SEPARATOR, MENU_ITEM, L"&Print...",
                  LIST_PRINT, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM, L"Add Symbols", LIST_ADD_SYMBOLS,
                  MENU_ITEM, L"Add Selected", LIST_ADD_SELECTED, MENU_SEPARATOR, MENU_ITEM, L"&Clear List ...",
                  LIST_CLEAR, MENU_END_POPUP, MENU_POPUP, L"&Database", MENU_ITEM, L"&Fetch List ...", LIST_FETCH,
                  MENU_ITEM, L"&Upload List", LIST_UPLOAD, MENU_ITEM, L"Upload List &As ...", LIST_UPLOAD_AS,
                  MENU_SEPARATOR, MENU_ITEM, L"&Delete List ...", LIST_DELETE, MENU_END_POPUP, MENU_POPUP, L"&Util",
                  MENU_ITEM, L"Edit File", LIST_EDIT_FILE, MENU_ITEM, L"View Parsed File", LIST_VIEW_PARSED,
                  MENU_SEPARATOR, MENU_ITEM, L"&Set Index", LIST_SET_INDEX, MENU_END_POPUP, MENU_END);
}

void ListFillDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 for a menu choice and 1 for an accelerator; higher codes are notifications
  // from controls.
  if (code > 1) return;
  switch (id) {
  case LIST_OPEN: openFile(); break;
  case LIST_SAVE: save(); break;
  case LIST_SAVE_AS: saveAs(); break;
  case LIST_PRINT: printList(); break;
  case LIST_CLEAR: clearList(); break;
  case LIST_ADD_SELECTED: addSelected(); break;
  case LIST_ADD_SYMBOLS: addSymbols(); break;
  case LIST_FETCH: fetchList(); break;
  case LIST_UPLOAD: uploadList(); break;
  case LIST_UPLOAD_AS: uploadAs(); break;
  case LIST_DELETE: deleteList(); break;
  case LIST_EDIT_FILE: editFile(); break;
  case LIST_VIEW_PARSED: viewParsedFile(); break;
  case LIST_SET_INDEX: setIndex(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// ---------------------------------------------------------------- shared

void ListFillDlg::updateCaption() {
  if (isFile) {
    JString path = GetRelPath(L"tube_lists", working.listName);
    setCaption("File List - %S", &path);
  } else {
    setCaption("DBMS List - %S", &working.listName);
  }
}

void ListFillDlg::showCount() {
  // The field number is -1 until the constructor has added the message window.
  if (countField >= 0) mprintf(countField, "%D", working.tubeList.getCount());
}

// Shows the working list in the controls. It overwrites the notes box, so typed notes must be
// taken with readNotes() first or they are lost. It also clears the modified flags, so clearList()
// and addTubes() set theirs after calling it.
void ListFillDlg::refresh() {
  notesEdit->setText(working.notes, false);
  table->update(working.tubeList.getCount());
  updateCaption();
  showCount();
  clearAllModified();
}

void ListFillDlg::readNotes() { working.notes = notesEdit->getText(); }

// listName may be a relative path; database commands use just its last part.
JString ListFillDlg::currentName() const { return GetFileNamePart(working.listName); }

// Takes the typed notes even when there is nothing to ask, and okHandler() relies on that. The
// result is the button pressed, and callers stop on IDCANCEL.
int ListFillDlg::askSave(unsigned boxType) {
  readNotes();
  // 5 stands for "nothing to save"; it differs from IDCANCEL, so callers carry on.
  if (!isAnyModified()) return 5;
  int answer = QuestionBox(this, boxType, "List \"%S\" has changed.\nDo you wish to save changes?", &working.listName);
  if (answer == IDYES) {
    if (isFile)
      save();
    else
      uploadList();
  }
  return answer;
}

// ---------------------------------------------------------------- files

void ListFillDlg::openFile() {
  JString chosen = fileDlg.getOpenFileName(this, nullptr);
  if (chosen.notNull()) readFile(chosen);
}

void ListFillDlg::readFile(JString const &path) {
  if (askSave(MB_YESNOCANCEL) == IDCANCEL) return;
  working.listName = GetRelPath(path);
  working.tubeList.clear();
  // The table asks cellHandler() for its texts by row, so its row count has to follow the list
  // when that is emptied.
  table->update(0);
  ListFillFile file;
  file.fileName = path;
  {
    JWaitCursor wait;
    file.read(path);
  }
  working.notes = file.notes;
  int unparsed = 0;
  for (int i = 0; i < file.lines.getCount(); ++i) {
    ListFillLine const &line = file.lines[i];
    // Tested before the tube index, so that header and note lines are not reported as unparsed.
    if (line.isComment) continue;
    if (line.tubeIndex < 0) {
      ++unparsed;
      continue;
    }
    ListFillTube t(line.row, line.col, line.sec);
    t.entryNum = line.entryNum;
    working.tubeList.add(t);
  }
  if (unparsed > 0)
    ErrorBox(this, ERRCODE(3, 1081),
             "Could not parse %d line(s).\n\nSelect \"Util | View Parsed File\" menu to see the errors.", unparsed);
  isFile = true;
  refresh();
}

void ListFillDlg::save() {
  // Only a name ending in .lst is written to without asking. A database list normally has no such
  // ending and goes through Save As.
  if (working.listName.notNull() && HasFileExt(working.listName, L".lst"))
    writeFile(working.listName);
  else
    saveAs();
}

void ListFillDlg::saveAs() {
  if (!HasFileExt(working.listName, L".lst")) fileDlg.setInitialFileName(MakeValidFileName(working.listName));
  writeFile(fileDlg.getSaveAsFileName(this, nullptr));
}

void ListFillDlg::writeFile(JString const &path) {
  // No file was chosen, so nothing is written and the list keeps its name.
  if (path.isNull()) return;
  readNotes();
  try {
    WriteTubeListFile(path, working);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(3, 1080), "Could not store tube list to file.");
    return;
  }
  // Reached only after a complete write; on failure the name, the caption and the modified flags
  // stay.
  isFile = true;
  working.listName = GetRelPath(path);
  updateCaption();
  clearAllModified();
}

void ListFillDlg::printList() {
  if (!printer.choose(this, false)) return;
  // The report header prints working.notes, which may lag behind the notes box.
  readNotes();
  JTablePrintArg args(JString(L"LIST FILL"));
  args.section(RS_REPORT_TITLE).text = L"LIST FILL";
  args.section(RS_REPORT_HEADER).text = working.notes;
  // %S takes the address of a JString, so the values need named variables.
  JString site = Proj.siteCode(), comp = Proj.compName();
  args.section(RS_PAGE_HEADER).text.set("LIST: Site %S Component %S", &site, &comp);
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text = L"List";
  table->print(printer, args);
}

void ListFillDlg::editFile() {
  JString chosen = fileDlg.getOpenFileName(this, nullptr);
  if (chosen.notNull()) StartNotePad(chosen, true);
}

void ListFillDlg::viewParsedFile() {
  if (working.listName.isNull()) {
    warn_printf(ERRCODE(3, 1082), "Open a file first.");
    return;
  }
  if (!isFile) {
    warn_printf(ERRCODE(3, 1083), "List is not a file.");
    return;
  }
  // A true result reads the file again, which replaces the working list after the usual question
  // about unsaved changes.
  if (ShowListParseDlg(this, working.listName)) readFile(working.listName);
}

// ---------------------------------------------------------------- editing

void ListFillDlg::clearList() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to clear the list?") != IDYES) return;
  readNotes();
  working.tubeList.clear();
  refresh();
  setIsModified(true);
}

// With symbols set, takes each tube that shows a symbol; otherwise each selected tube. Tubes
// already listed are added again, and ListFill::apply() passes over the repeats by means of its
// marks.
void ListFillDlg::addTubes(bool symbols) {
  readNotes();
  for (int i = 0; i < SG.numTube(); ++i) {
    Tube const &t = SG[i];
    if (symbols ? t.symbol == 0 : !t.selected) continue;
    ListFillTube added(t.row, t.col, t.sec);
    // The count before the add, so numbering goes on from zero: the fourth tube gets 3.
    added.entryNum = working.tubeList.getCount();
    added.symbol = t.symbol;
    added.colour = t.sym_color;
    working.tubeList.add(added);
  }
  refresh();
  setIsModified(true);
}

// Makes the present order the entry order: after a sort by row, this is how that order becomes the
// one "ENTRY" returns to.
void ListFillDlg::setIndex() {
  for (int i = 0; i < working.tubeList.getCount(); ++i) working.tubeList[i].entryNum = i;
  table->update(working.tubeList.getCount());
  setIsModified(true);
}

void ListFillDlg::insertEntry(int p) {
  JArray<ListFillTube> &list = working.tubeList;
  // p may equal the count, which appends.
  if (p < 0 || p > list.getCount()) return;
  ListFillTube added(0, 0, 0);
  if (p > 0) {
    // The new line takes section, symbol and colour from the line above, while row and column
    // start at 0 for the user to fill in.
    added = list[p - 1];
    added.row = added.col = 0;
  }
  // The new tube is last in entry order wherever it is inserted: put at position 1 of four tubes,
  // it gets number 4.
  added.entryNum = list.getCount();
  list.insert(added, p);
  showCount();
}

// The Delete key passes true to give the table its new row count; the table's own DELETE_ROW event
// passes false.
void ListFillDlg::deleteEntry(int index, bool updateTable) {
  JArray<ListFillTube> &list = working.tubeList;
  if (index < 0 || index >= list.getCount()) return;
  // Kept before the removal, since the loop below needs it.
  int removed = list[index].entryNum;
  list.remove(index);
  if (updateTable) table->update(list.getCount());
  // Closes the gap in the numbering: removing number 1 from 0, 1, 2, 3 leaves 0, 1, 2, whatever
  // order the lines are in.
  for (int i = 0; i < list.getCount(); ++i)
    if (list[i].entryNum > removed) --list[i].entryNum;
  table->drawCol(lineCol);
  setIsModified(true);
  showCount();
}

// The section decides first, then the chosen key, then the other one, so tubes tie only if all
// three agree. Any other key compares entry numbers.
int ListFillDlg::cmpTube(ListFillTube const *a, ListFillTube const *b) {
  switch (sort_key) {
  case LIST_BY_ROW:
    if (int c = Ascending(a->sec, b->sec)) return c;
    if (int c = Ascending(a->row, b->row)) return c;
    return Ascending(a->col, b->col);
  case LIST_BY_COLUMN:
    if (int c = Ascending(a->sec, b->sec)) return c;
    if (int c = Ascending(a->col, b->col)) return c;
    return Ascending(a->row, b->row);
  default: return Ascending(a->entryNum, b->entryNum);
  }
}

void ListFillDlg::sortList(int key) {
  mprintf("Sort list ...");
  // Set before the sort, because cmpTube() reads it.
  sort_key = key;
  readNotes();
  working.tubeList.sort(&ListFillDlg::cmpTube);
  refresh();
  mprintf("Done sorting list.");
}

void ListFillDlg::orderByHandler(JWindow *, ComboBoxEvent *e) {
  // The item number is itself the sort key, as the items were added under their LIST_BY_ values; a
  // negative one means none is chosen.
  if (e->kind == ComboBoxEvent::SELECTED && orderBox->getCurItem() >= 0) sortList(orderBox->getCurItem());
}

// ---------------------------------------------------------------- the table

void ListFillDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  JArray<ListFillTube> &list = working.tubeList;
  // Inserting and deleting come before the range check below, because an insert may be at the row
  // just past the end. Both functions check the position themselves.
  if (e->kind == TableWinCellEvent::INSERT_ROW) {
    insertEntry(row);
    return;
  }
  if (e->kind == TableWinCellEvent::DELETE_ROW) {
    deleteEntry(row, false);
    return;
  }
  if (row < 0 || row >= list.getCount()) return;
  ListFillTube &t = list[row];
  if (e->kind == TableWinCellEvent::GET_TEXT) {
    if (col == lineCol) {
      // Lines count from 1 by position in the table, whereas INDEX shows the stored entry number,
      // which a sort does not change.
      e->Set("%6D", row + 1);
      if (row == table->curRow()) e->shadowStyle = 10;
    } else if (col == indexCol) {
      e->Set("%6D", t.entryNum);
    } else if (col == secCol) {
      e->text = SG.tubeLabel(2, t.sec);
    } else if (col == rowCol) {
      e->text = SG.tubeLabel(0, t.row);
    } else if (col == colCol) {
      e->text = SG.tubeLabel(1, t.col);
    } else if (col == symCol && t.symbol) {
      // A tube without a symbol leaves the cell empty.
      e->Set("%C", t.symbol);
      e->foreground = t.colour;
    }
  } else if (e->kind == TableWinCellEvent::SET_TEXT) {
    if (col == rowCol) t.row = static_cast<short>(SG.stringToRow(e->text));
    else if (col == colCol) t.col = static_cast<short>(SG.stringToCol(e->text));
    else if (col == secCol) t.sec = static_cast<short>(SG.stringToSec(e->text));
    else return;
    // Other columns return above, so just a change to row, column or section marks the list as
    // modified.
    setIsModified(true);
  }
}

void ListFillDlg::keyHandler(JTableWin *, KeyboardEvent *e, int row, int col) {
  // Limited to the LINE column, so that Delete pressed in a cell being edited does not remove the
  // whole line.
  if (e && e->kind == Event::KIND_KEY_DOWN && e->param == DELETE_KEY && col == lineCol) deleteEntry(row, true);
}

void ListFillDlg::symbolMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  if (!e || e->kind != RIGHT_RELEASE || col != symCol || row < 0 || row >= working.tubeList.getCount()) return;
  ListFillTube &t = working.tubeList[row];
  // The chooser works on the tube's own fields; when it returns false, the cell is not redrawn and
  // the list is not marked as modified.
  if (!ShowChooseSymbolDlg(this, &t.symbol, &t.colour)) return;
  table->drawCell(row, symCol);
  setIsModified(true);
}

void ListFillDlg::symbolTitleHandler(JTableWin *, MouseEvent *e, int col) {
  JArray<ListFillTube> &list = working.tubeList;
  if (!e || e->kind != RIGHT_RELEASE || col != symCol || list.getCount() == 0) return;
  // The first tube's symbol is the starting choice. Copies are passed, so cancelling leaves each
  // tube with its own symbol and colour.
  wchar_t symbol = list[0].symbol;
  unsigned long colour = list[0].colour;
  if (!ShowChooseSymbolDlg(this, &symbol, &colour)) return;
  for (int i = 0; i < list.getCount(); ++i) {
    list[i].symbol = symbol;
    list[i].colour = colour;
  }
  table->drawCol(symCol);
  setIsModified(true);
}

// ---------------------------------------------------------------- OK and Cancel

void ListFillDlg::okHandler() {
  // Offers no Cancel, so OK goes on whatever the answer. The working list goes into the legend
  // even if the user does not save it.
  askSave(MB_YESNO);
  db->saveUndo("List Fill");
  if (entry) {
    // Has to come before the copy below, while the entry still describes the symbols now on the
    // map.
    db->clearFillSymbols(entry);
    *entry = working;
    entry->description = GetFileNamePart(working.listName);
    // The copied tubes came with the working list; this looks them up again in the current
    // component.
    entry->apply(db);
    db->refreshLegend();
    entry = nullptr;
  } else {
    // The file filter is remembered only when a new fill is made, not when one is edited.
    ListFillOpt.filterIndex = fileDlg.getFilterIndex();
    ListFillOpt.store();
    auto *made = new ListFill(working);
    made->description = GetFileNamePart(working.listName);
    made->apply(db);
    db->addLegendEntry(made, true);
    db->map->draw();
  }
  JDialog::okHandler();
}

void ListFillDlg::cancelHandler() {
  if (askSave(MB_YESNOCANCEL) == IDCANCEL) {
    // The dialog stays open, so its toggle button has to stay pressed.
    setToggleState(true);
    return;
  }
  // Forgets the entry without changing it; the edits were made in working.
  entry = nullptr;
  JDialog::cancelHandler();
}
