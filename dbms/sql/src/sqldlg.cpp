// SQLDlg: the window, its menu, and its closing with the transaction.
#include <dbms/sqldlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/formatdlg.h>
#include <dbms/maptools.h>
#include <dbms/schemadlg.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jdesktop.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfolder.h>
#include <tavik/jform.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jtabwin.h>
#include <algorithm>

namespace {

ERRCODE const STORE_FAILED(DBMS_MODULE, 1073);

// Further buttons go into more rows: 7 quick queries make 5 columns and 2 rows.
int const MAX_QUICK_COLUMNS = 5;

// The commands that only the full form offers.
bool FullFormOnly(unsigned id) {
  // The same seven ids are greyed in updateMenuState(); a command added to one list belongs in the
  // other too.
  switch (id) {
  case SQ_NEW:
  case SQ_SAVE_AS:
  case SQ_IMPORT:
  case SQ_EXPORT:
  case SQ_STORE_QUERY:
  case SQ_STORE_QUERY_AS:
  case SQ_DELETE_QUERY: return true;
  default: return false;
  }
}

// The width of one line of text in the font, in pixels of the screen.
int TextWidth(HFONT font, JString const &text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, text, text.length(), &size);
  // The old font must be selected again before the context is released, as a font still selected
  // into it cannot be deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

bool IsBreak(wchar_t c) { return c == L' ' || c == L'_' || c == L'-'; }

} // namespace

// ---------------------------------------------------------------- quick-button arithmetic

int QuickColumns(int buttons) { return std::min(std::max(buttons, 0), MAX_QUICK_COLUMNS); }

// Shares the editor's width among the columns after taking off 5 pixels for each gap between them,
// 6 for each column and the scroll bar. With 800 pixels, 5 columns and a scroll bar of 17: (800 -
// 20 - 30 - 17) / 5 = 146, rounded down.
int QuickColumnWidth(int editorWidth, int columns, int scrollBarWidth) {
  if (columns <= 0) return 0;
  return (editorWidth - 5 * (columns - 1) - 6 * columns - scrollBarWidth) / columns;
}

// Fills lines greedily with pieces ending at a blank, '_' or '-'. A break character stays on its
// line until the next piece does not fit, and is then replaced by the line break. With a width of
// 8 and one unit per character, "daily_report_all" becomes "daily", "report" and "all". Only the
// first piece is ever cut between characters; a later one that is too wide gets a line to itself.
// The measure is passed in, so the logic needs no font.
JString WrapLabel(JString const &label, int columnWidth, std::function<int(JString const &)> const &width) {
  JString out, line;
  int i = 0;
  bool first = true;
  while (i < label.length()) {
    // The next piece and the break character after it (0 at the end).
    JString piece;
    while (i < label.length() && !IsBreak(label[i])) piece += label[i++];
    // Taking the break character here moves i on even when the piece is empty, so a run of break
    // characters cannot stall the loop.
    wchar_t breaker = i < label.length() ? label[i++] : 0;
    if (first && width(piece) > columnWidth) {
      // Broken between characters wherever the width is passed.
      for (int k = 0; k < piece.length(); ++k) {
        JString longer = line;
        longer += piece[k];
        // The test for an empty line lets a single character wider than the column through,
        // instead of adding an empty line before it. With a width of 4 units, "abcdefghij" becomes
        // "abcd", "efgh" and "ij".
        if (line.notNull() && width(longer) > columnWidth) {
          out += line;
          out += L'\n';
          line.clear();
        }
        line += piece[k];
      }
    } else if (line.isNull() && out.isNull()) {
      line = piece;
    } else {
      JString longer = line;
      longer += piece;
      if (width(longer) > columnWidth) {
        // The break character before this piece becomes the line break.
        if (line.notNull() && IsBreak(line.lastChar())) line.trunc(line.length() - 1);
        out += line;
        out += L'\n';
        line = piece;
      } else {
        line = longer;
      }
    }
    first = false;
    if (breaker) line += breaker;
  }
  out += line;
  return out;
}

// ---------------------------------------------------------------- the window

void ShowSQLDlg(JWindow *parent, JToggleButton *toggle, CDaoDatabase *database) {
  // Acts only when the button has just been switched on; a click that switches it off opens
  // nothing.
  if (!toggle || !toggle->isSet()) return;
  if (!database || !CheckConnected(*database)) {
    // Without a connected database no dialog opens, so the button must not stay pressed.
    toggle->setState(0);
    return;
  }
  // Table mode 2 makes the constructor begin a transaction, which OK commits and cancel rolls
  // back.
  SQLDlg *dialog = new SQLDlg(parent, database, "sql", 2, true);
  dialog->openQuery();
  ShowModal(dialog, toggle);
}

// A null db is passed on as a null database, which the overload above answers by releasing the
// button.
void ShowSQLDlg(DBase *db, JToggleButton *toggle) { ShowSQLDlg(db, toggle, db ? &db->database() : nullptr); }

SQLDlg::SQLDlg(JWindow *parent, CDaoDatabase *database, char const *name, int tableMode, bool full)
    : JDialog(parent, L"SQL Queries", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN | DIALOG_FIXED_MESSAGE_FONT),
      parentWindow(parent), database(database), executeButton(nullptr), expandButton(nullptr),
      storedQueries(nullptr), tabs(nullptr), quickGrid(nullptr), sqlEditor(nullptr), resultWin(nullptr),
      entryField(-1), inTransaction(false), tableMode(tableMode), full(full), reportPointSize(12), showing(false),
      changedBeforeExpand(false) {
  for (int s = 0; s < NUM_REPORT_SECTIONS; ++s) {
    sectionText[s] = nullptr;
    sectionSize[s] = nullptr;
    sectionFont[s] = nullptr;
    sectionAlign[s] = nullptr;
    sectionColor[s] = nullptr;
    sectionSpacing[s] = nullptr;
  }
  // The name decides which options file is used, so it must be set before options.load(), and the
  // options must be loaded before makeTabs(), which takes the editor and table sizes from them.
  options.setDialogName(name);
  for (JFileDlg *chooser : {&userChooser, &projectChooser}) {
    chooser->setDefaultExt(L"qry");
    chooser->addFilter(L"Query File (*.qry)", L"*.qry");
  }
  userChooser.setInitialDir(L"[TOLVARAN_DIR]\\user\\queries", false);
  projectChooser.setInitialDir(L"queries\\", false);
  exportChooser.setInitialDir(L"temp\\", false);
  exportChooser.setDefaultExt(L"txt");
  exportChooser.addFilter(L"Query Exports (*.txt)", L"*.txt");
  exportChooser.addFilter(L"All Files (*.*)", L"*.*");
  // inTransaction keeps the result of the begin: if it is false, closing the dialog neither
  // commits nor rolls back.
  if (tableMode == 2 && database) inTransaction = DbBeginTrans(*database);
  options.load();
  init(nullptr, &empty_arg_list);
  clientForm->setDefaultVerticalOffset(5);
  executeButton = addPushButton(L"EXECUTE", SIDE_LEFT);
  executeButton->addEventHandler(
      new MouseEventHandler<SQLDlg>(this, &SQLDlg::executeEvent, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  expandButton = addPushButton(L"EXPAND", SIDE_LEFT);
  expandButton->addEventHandler(new MouseEventHandler<SQLDlg>(
      this, &SQLDlg::expandEvent, Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  // Only the full form has this combo box; elsewhere storedQueries stays null.
  if (full) {
    JArgList comboArgs;
    comboArgs.add(WA_MODIFIED_ON_CHANGE, false);
    storedQueries = MakeComboBox(titleBar(), &comboArgs, JString(L"Stored Queries"), 35);
    addButton(storedQueries, SIDE_RIGHT);
    storedQueries->addEventHandler(new ComboBoxHandler<SQLDlg>(this, &SQLDlg::storedQueryEvent));
  }
  entryField = addMessageWin(18, SIDE_RIGHT);
  makeTabs();
  configureAll(false);
  updateMenuState();
  buildRecentMenu();
  setReportControls();
  sqlEditor->setFocus();
}

SQLDlg::~SQLDlg() {
  // Catches a dialog destroyed without passing through OK or cancel: work still open is rolled
  // back, not committed.
  if (inTransaction) finishTransaction(false);
  options.store();
}

void SQLDlg::makeTabs() {
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makeQueryTab();
  makeSectionTab(L"Headers", RS_REPORT_TITLE, RS_PAGE_HEADER);
  makeSectionTab(L"Footers", RS_REPORT_BODY, RS_REPORT_VERSION);
}

void SQLDlg::makeQueryTab() {
  JArgList pageArgs;
  pageArgs.add(WA_TAB_NAME, L"Query");
  // The page follows the tab window, so that the result reaches down to the bottom.
  pageArgs.add(WA_TAB_RESIZE, true);
  JForm *page = MakeForm(tabs, &pageArgs);
  // Reset because rebuildTabs() runs this again after deleting the old windows. The editor's
  // attachment below depends on quickGrid, so a stale pointer would tie it to a deleted grid.
  quickGrid = nullptr;
  quickButtons.clear();
  if (full) makeQuickButtons(page);
  JArgList editorArgs;
  editorArgs.add(WA_NUM_LINE, options.editorLines);
  editorArgs.add(WA_NUM_CHAR, options.editorChars);
  editorArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  editorArgs.add(WA_BORDERWIDTH, 1);
  editorArgs.add(WA_HORZ_SCROLL, true);
  editorArgs.add(WA_VERT_SCROLL, true);
  sqlEditor = MakeEditControl(page, &editorArgs);
  // The editor hangs below the quick buttons when there are any, and otherwise starts at the top
  // of the page.
  page->attachForm(sqlEditor, SIDE_LEFT, quickGrid ? SIDE_NONE : SIDE_TOP, SIDE_RIGHT, SIDE_NONE);
  if (quickGrid) page->attach(sqlEditor, SIDE_TOP, quickGrid);
  sqlEditor->addEventHandler(new EditControlHandler<SQLDlg>(this, &SQLDlg::editorEvent));
  JArgList resultArgs;
  resultArgs.add(WA_BORDERWIDTH, 1);
  resultArgs.add(WA_TABLE_MODE, tableMode);
  resultArgs.add(WA_NUM_DISP_ROW, options.resultRows);
  resultArgs.add(WA_VERTICAL_SCROLLBAR, true);
  // The result window gets the addresses of the dialog's own result and layout, so both must
  // outlive it, also when the tabs are rebuilt.
  resultWin = MakeQueryWin(page, &resultArgs, &result, &query.layout);
  page->attachForm(resultWin, SIDE_LEFT, SIDE_NONE, SIDE_RIGHT, SIDE_BOTTOM);
  page->attach(resultWin, SIDE_TOP, sqlEditor);
  page->attachOff(resultWin, SIDE_TOP, 5);
  resultWin->setColumns();
}

void SQLDlg::makeQuickButtons(JWindow *page) {
  // Empty rows of the options are skipped, so a button's place in quickButtons can differ from its
  // row in options.quickQueries.
  JArray<JString> paths;
  for (int i = 0; i < options.quickQueries.getCount(); ++i)
    if (options.quickQueries[i].notNull()) paths.add(options.quickQueries[i]);
  if (paths.getCount() == 0) return;
  int columns = QuickColumns(paths.getCount());
  // The editor does not exist yet at this point, so its width is worked out from the fixed font:
  // 80 characters of 8 pixels give 640.
  int editorWidth = options.editorChars * TextWidth(DEFAULT_FIXED_FONT, JString(L"A"));
  int columnWidth = QuickColumnWidth(editorWidth, columns, GetSystemMetrics(SM_CXVSCROLL));
  auto width = [](JString const &text) { return TextWidth(DEFAULT_VAR_FONT, text); };
  JArray<JString> labels;
  int widest = 0;
  for (int i = 0; i < paths.getCount(); ++i) {
    labels.add(GetFileNamePart(paths[i]));
    widest = std::max(widest, width(labels[i]));
  }
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, columns);
  gridArgs.add(WA_MARGIN_WIDTH, 5);
  gridArgs.add(WA_MARGIN_HEIGHT, 5);
  gridArgs.add(WA_LEFT_MARGIN, 0);
  gridArgs.add(WA_RIGHT_MARGIN, 0);
  quickGrid = MakeGrid(page, &gridArgs);
  static_cast<JForm *>(page)->attachForm(quickGrid, SIDE_LEFT, SIDE_TOP, SIDE_NONE, SIDE_NONE);
  for (int i = 0; i < labels.getCount(); ++i) {
    // Labels that fit keep their text on one line; only the wider ones are wrapped.
    JString label = widest > columnWidth && width(labels[i]) > columnWidth ? WrapLabel(labels[i], columnWidth, width)
                                                                           : labels[i];
    JArgList buttonArgs;
    buttonArgs.add(WA_WIDTH, columnWidth);
    JWindow *button = MakePushButton(quickGrid, &buttonArgs, label);
    button->addEventHandler(
        new MouseEventHandler<SQLDlg>(this, &SQLDlg::quickEvent, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
    quickButtons.add(button);
  }
}

// Makes all tabs anew so that changed options take effect. The texts in the controls are first
// read into the query, and setReportControls() puts them back into the new ones.
void SQLDlg::rebuildTabs() {
  getReportControls();
  // Must be asked before the delete, since the modified flags of the controls go with them.
  bool wasChanged = isChanged();
  int current = tabs->getCurTab();
  delete tabs;
  tabs = nullptr;
  sqlEditor = nullptr;
  resultWin = nullptr;
  // These windows were children of the deleted tabs, so the pointers must not be used until
  // makeTabs() has run.
  for (int s = 0; s < NUM_REPORT_SECTIONS; ++s) sectionText[s] = nullptr;
  makeTabs();
  configureAll(true);
  tabs->setCurTab(current, false);
  setReportControls();
  resultWin->setColumns();
  // New controls start out unmodified, so earlier unsaved changes are carried over on the result
  // window; otherwise closing would not ask about them.
  if (wasChanged) resultWin->setIsModified(true);
  updateCaption();
}

// ---------------------------------------------------------------- the menu

void SQLDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&New ...", SQ_NEW,
        MENU_ITEM, L"&Open ...", SQ_OPEN,
        MENU_ITEM, L"&Save", SQ_SAVE,
        MENU_ITEM, L"Save &As ...", SQ_SAVE_AS,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Import Query ...", SQ_IMPORT,
        MENU_ITEM, L"&Export Query ...", SQ_EXPORT,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Print ...\tCtrl+P", SQ_PRINT,
        MENU_ITEM, L"Print Current Page ...", SQ_PRINT_PAGE,
        MENU_SEPARATOR,
        MENU_POPUP, L"Recent Queries",
          MENU_ITEM, L"<None>", SQ_RECENT_NONE,
        MENU_END_POPUP,
      MENU_END_POPUP,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"&Clear", SQ_CLEAR,
        MENU_ITEM, L"&Back\tCtrl+B", SQ_BACK,
        MENU_ITEM, L"&Forward\tCtrl+F", SQ_FORWARD,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Options ...", SQ_OPTIONS,
        MENU_ITEM, L"&Display Formats ...", SQ_DISPLAY_FORMATS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Clear Recent Queries ...", SQ_CLEAR_RECENT,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"&Tables ...", SQ_TABLES,
      MENU_END_POPUP,
      MENU_POPUP, L"&Database",
        MENU_ITEM, L"&Store Query", SQ_STORE_QUERY,
        MENU_ITEM, L"Store Query &As ...", SQ_STORE_QUERY_AS,
        MENU_ITEM, L"Delete Query ...", SQ_DELETE_QUERY,
      MENU_END_POPUP,
      MENU_POPUP, L"&Util",
        MENU_ITEM, L"&Export Results ...", SQ_EXPORT_RESULTS,
        MENU_ITEM, L"&View Export ...", SQ_VIEW_EXPORT,
      MENU_END_POPUP,
      MENU_END);
}

void SQLDlg::updateMenuState() {
  HMENU bar = getMenu();
  if (!bar) return;
  for (unsigned id : {SQ_NEW, SQ_SAVE_AS, SQ_IMPORT, SQ_EXPORT, SQ_STORE_QUERY, SQ_STORE_QUERY_AS, SQ_DELETE_QUERY})
    EnableMenuItem(bar, id, MF_BYCOMMAND | (full ? MF_ENABLED : MF_GRAYED));
  // Back and Forward need a second version to go to; with none or one they are greyed.
  unsigned steps = versions.getCount() >= 2 ? MF_ENABLED : MF_GRAYED;
  EnableMenuItem(bar, SQ_BACK, MF_BYCOMMAND | steps);
  EnableMenuItem(bar, SQ_FORWARD, MF_BYCOMMAND | steps);
}

void SQLDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return;
  if (!full && FullFormOnly(id)) return; // greyed; an accelerator does not reach them either
  // The recent queries take MAX_RECENT consecutive ids from SQ_RECENT_FIRST, so SQ_RECENT_FIRST +
  // 2 opens entry 2. Other commands must keep out of that range.
  if (id >= SQ_RECENT_FIRST && id < SQ_RECENT_FIRST + SQLOptions::MAX_RECENT) {
    openRecent(static_cast<int>(id - SQ_RECENT_FIRST));
    return;
  }
  switch (id) {
  case SQ_NEW:
    // Asked before anything is cleared, so that cancelling leaves the current query as it was.
    if (askSaveChanges(MB_YESNOCANCEL) == IDCANCEL) return;
    query.queryName.clear();
    query.sqlText.clear();
    setReportControls();
    resetVersions();
    break;
  case SQ_OPEN:
    if (askSaveChanges(MB_YESNOCANCEL) == IDCANCEL) return;
    loadQueryFile(projectChooser.getOpenFileName(this, L"Open Query"));
    break;
  case SQ_SAVE: saveQueryFile(); break;
  case SQ_SAVE_AS: storeQueryFile(projectChooser.getSaveAsFileName(this, L"Save Query As"), true); break;
  case SQ_IMPORT: importQuery(userChooser.getOpenFileName(this, L"Import Query")); break;
  case SQ_EXPORT:
    userChooser.setInitialFileName(GetFilePart(query.queryName));
    exportQuery(userChooser.getSaveAsFileName(this, L"Export Query"));
    break;
  case SQ_PRINT: printReport(false); break;
  case SQ_PRINT_PAGE: printReport(true); break;
  case SQ_CLEAR:
    sqlEditor->setText(JString(), true);
    // The empty text becomes a version of its own, so that clearing is a step in the history like
    // any other.
    addVersion(JString());
    break;
  case SQ_BACK: stepVersion(-1); break;
  case SQ_FORWARD: stepVersion(1); break;
  case SQ_OPTIONS:
    if (EditSQLOptions(this, &options)) {
      // Editor sizes and quick buttons are read only while the tabs are being made, so the full
      // form makes them again. The smaller form keeps its present controls.
      if (full) rebuildTabs();
      options.store();
    }
    break;
  case SQ_DISPLAY_FORMATS: EditDisplayFormats(this, database); break;
  case SQ_CLEAR_RECENT: clearRecentQueries(); break;
  case SQ_TABLES: ShowSchemaInfo(this, database); break;
  case SQ_STORE_QUERY: storeQueryCommand(); break;
  case SQ_STORE_QUERY_AS: storeDbQueryAs(JString()); break;
  case SQ_DELETE_QUERY: deleteDbQuery(query.queryName); break;
  case SQ_EXPORT_RESULTS: {
    JString path = exportChooser.getSaveAsFileName(this, L"Export Results");
    if (path.notNull()) resultWin->exportText(path);
    break;
  }
  case SQ_VIEW_EXPORT: {
    JString path = exportChooser.getOpenFileName(this, L"View Export");
    if (path.notNull()) StartNotePad(path, true);
    break;
  }
  default: JDialog::menuHandler(id, code); break;
  }
}

// ---------------------------------------------------------------- closing and the transaction

bool SQLDlg::finishTransaction(bool commit) {
  if (!inTransaction) return true;
  if (commit) {
    // A failed commit leaves inTransaction and storedChanges alone, so the caller can try again or
    // still roll back.
    if (!DbCommitTrans(*database)) return false;
    inTransaction = false;
    storedChanges.clear();
    return true;
  }
  bool rolledBack = DbRollback(*database);
  // Cleared whether or not the rollback worked, so the destructor does not try a second one.
  inTransaction = false;
  // Stored queries are the user's library, not part of the work the
  // rollback undoes: what was stored or deleted here is done again.
  for (int i = 0; rolledBack && i < storedChanges.getCount(); ++i) {
    // Changes are repeated in the order they were made, so the last one for a name wins: a query
    // stored and then deleted ends up deleted.
    StoredChange const &c = storedChanges[i];
    // Each change has its own try block, so one that fails is reported and the rest are still
    // repeated.
    try {
      if (c.deleted) {
        // The query may be absent after the rollback, and deleting a missing one would raise an
        // exception.
        if (QueryExists(*database, c.name)) database->DeleteQueryDef(c.name);
      } else {
        StoreQuery(*database, c.name, c.sql);
      }
    } catch (CDaoException &e) {
      DaoErrorBox(e, STORE_FAILED, "Could not store query.");
    }
  }
  storedChanges.clear();
  return rolledBack;
}

void SQLDlg::okHandler() {
  // The question offers only yes and no, so there is no cancel to check for here, unlike in
  // cancelHandler().
  askSaveChanges(MB_YESNO);
  // A commit that failed keeps the dialog open: no edit is lost unseen.
  if (inTransaction && !finishTransaction(true)) return;
  JDialog::okHandler();
}

void SQLDlg::cancelHandler() {
  if (askSaveChanges(MB_YESNOCANCEL) == IDCANCEL) return;
  // The rollback comes after the question, so that cancelling the question keeps both the dialog
  // and its transaction. Its result is not checked: the dialog closes either way.
  if (inTransaction) finishTransaction(false);
  JDialog::cancelHandler();
}
