// SQLDlg: query files, stored queries, the opening query and the recent list.
#include <dbms/sqldlg.h>
#include <dbms/daoaccess.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jpromptdlg.h>

namespace {

// Each code belongs to one failing operation below and is shown with that operation's own message;
// VIEW_REFUSED is the one reported without an exception behind it.
ERRCODE const READ_FAILED(DBMS_MODULE, 1070);
ERRCODE const WRITE_FAILED(DBMS_MODULE, 1071);
ERRCODE const VIEW_REFUSED(DBMS_MODULE, 1072);
ERRCODE const LIST_FAILED(DBMS_MODULE, 1068);
ERRCODE const FETCH_FAILED(DBMS_MODULE, 1074);
ERRCODE const STORE_FAILED(DBMS_MODULE, 1073);
ERRCODE const DELETE_FAILED(DBMS_MODULE, 1075);

// The table views of the upgrade end in '#': never listed, never overwritten.
bool IsView(JString const &name) { return name.lastChar() == L'#'; }

} // namespace

// ---------------------------------------------------------------- query files

// The file is read into a copy: a damaged one leaves the query as it was.
void SQLDlg::loadQueryFile(JString const &path) {
  if (path.isNull()) return;
  try {
    ReadQueryFile(path, query);
  } catch (TavikException &e) {
    e.popupMessage(READ_FAILED, "Could not read query file.");
    return;
  }
  // Fills the editors from the query just read, clears the modified marks and sets the caption.
  // That caption still carries the previous name, so it is set again once queryName has changed.
  setReportControls();
  JString relative = GetRelPath(L"queries", path);
  // In these format strings %S takes the address of a JString, while %U takes a plain wide string,
  // as in fetchDbQuery.
  mprintf("Loaded \"%S\".", &relative);
  query.queryName = GetRelPath(path);
  updateCaption();
  // The version list restarts from the text in the SQL editor, so this has to follow
  // setReportControls.
  resetVersions();
}

void SQLDlg::storeQueryFile(JString const &path, bool makeCurrent) {
  // A null path does nothing, which lets saveQueryFile pass on the file chooser's answer without a
  // test.
  if (path.isNull()) return;
  // The edits live in the controls until this call, so it must come before the write. If the write
  // fails, query holds the edits but the modified marks stay, and the query still counts as
  // changed.
  getReportControls();
  try {
    WriteQueryFile(path, query);
  } catch (TavikException &e) {
    e.popupMessage(WRITE_FAILED, "Could not store query to file.");
    return;
  }
  JString relative = GetRelPath(L"queries", path);
  mprintf("Stored \"%S\".", &relative);
  // An export ends here: the query keeps its name, and unsaved edits keep their marks and the '*'
  // in the caption.
  if (!makeCurrent) return;
  clearAllModified();
  query.queryName = GetRelPath(path);
  updateCaption();
}

void SQLDlg::saveQueryFile() {
  if (query.queryName.isNull()) storeQueryFile(projectChooser.getSaveAsFileName(this, L"Save Query As"), true);
  else storeQueryFile(query.queryName, true);
}

void SQLDlg::saveQuery() {
  // The form of the name decides where a save goes. Any name that is not a query file name, a null
  // one included, goes to the database, where storeQueryCommand asks for a name if there is none.
  if (IsQueryFileName(query.queryName)) storeQueryFile(query.queryName, true);
  else storeQueryCommand();
}

void SQLDlg::importQuery(JString const &chosen) {
  if (chosen.isNull()) return;
  JString copied;
  // The copy under queries is what gets opened, so later saves go to the copy and not to the
  // chosen file. If copying fails, the current query stays open.
  if (!CopyFileToDir(chosen, JString(L"queries\\"), &copied, 1)) return;
  loadQueryFile(copied);
}

void SQLDlg::exportQuery(JString const &path) { storeQueryFile(path, false); }

// ---------------------------------------------------------------- stored queries

void SQLDlg::setQueryList() {
  // Without a list or an open database this returns before the marks and the caption are touched,
  // so callers that need a new caption must set it themselves.
  if (!storedQueries || !database || !database->IsOpen()) return;
  storedQueries->clear();
  try {
    int n = database->GetQueryDefCount();
    for (int i = 0; i < n; ++i) {
      CDaoQueryDefInfo info;
      // The primary level of information is enough for the name; the SQL text needs DaoAllInfo, as
      // in fetchDbQuery.
      database->GetQueryDefInfo(i, info, DaoPrimaryInfo);
      if (!IsView(info.name)) storedQueries->addString(info.name);
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, LIST_FAILED, "Could not set query list.");
  }
  // Emptying the list lost its selection, so the current query is selected again. A query file has
  // no entry to select.
  if (!IsQueryFileName(query.queryName)) storedQueries->selectString(query.queryName);
  // This clears the marks of the whole dialog, not just the list's, so call setQueryList only when
  // pending edits have been stored or given up.
  clearAllModified();
  updateCaption();
}

void SQLDlg::fetchDbQuery(JString const &name) {
  if (name.isNull()) return;
  // Asked while the old query is still in the editor, so that a save stores the right text. Only
  // Cancel stops the fetch; No and an unchanged query both go on.
  if (askSaveChanges(MB_YESNOCANCEL) == IDCANCEL) return;
  if (!database || !database->IsOpen()) return;
  CDaoQueryDefInfo info;
  try {
    // The definition is read before anything in the dialog is replaced, so a failure leaves
    // editor, name and versions alone.
    database->GetQueryDefInfo(name, info, DaoAllInfo);
  } catch (CDaoException &e) {
    DaoErrorBox(e, FETCH_FAILED, "Could not fetch query.");
    return;
  }
  // While showing is set, editorEvent ignores the change notices that the new text causes. Only
  // the SQL is replaced here; the report layout and its controls stay as they are.
  showing = true;
  sqlEditor->setText(info.sql, false);
  showing = false;
  query.sqlText = info.sql;
  clearAllModified();
  mprintf("Set query \"%U\".", static_cast<wchar_t const *>(info.name));
  query.queryName = name;
  updateCaption();
  resetVersions();
}

void SQLDlg::storeDbQuery(JString const &name) {
  if (name.isNull() || !database) return;
  // Names ending in '#' are refused here for every way of storing, so a name such as "abc#" typed
  // at the prompt is caught as well.
  if (IsView(name)) {
    err_printf(VIEW_REFUSED, "Will not overwrite view!");
    return;
  }
  // The text is held in a local, and query takes it over only after the database has accepted it.
  JString sql = sqlEditor->getText();
  try {
    StoreQuery(*database, name, sql);
  } catch (CDaoException &e) {
    DaoErrorBox(e, STORE_FAILED, "Could not store query.");
    return;
  }
  // Inside a transaction each successful change is also noted: name, SQL, and false for a store.
  // deleteDbQuery notes an empty text and true.
  if (inTransaction) storedChanges.add({name, sql, false});
  // The name must be set before setQueryList, which selects the entry of that name in the refilled
  // list.
  query.queryName = name;
  query.sqlText = sql;
  mprintf("Stored DBMS query \"%S\".", &name);
  setQueryList();
  updateCaption();
}

// Cancelling the name prompt stores nothing.
void SQLDlg::storeDbQueryAs(JString const &proposal) {
  JString name = PopGetString(this, JString(L"Query Name"), JString(L"Enter new query name"), 30, proposal);
  if (name.isNull() || !database) return;
  // A view name skips the overwrite question, because storeDbQuery refuses it anyway.
  if (!IsView(name) && QueryExists(*database, name) &&
      QuestionBox(this, MB_YESNO, "Query \"%S\" already exists in the database.\nDo you wish to overwrite it?",
                  &name) != IDYES)
    return;
  storeDbQuery(name);
}

void SQLDlg::storeQueryCommand() {
  // A query from a file is stored under a prompted name, with the file's name part as the
  // proposal. A query that already has a database name is overwritten without a question, and an
  // unnamed one gets an empty proposal.
  if (IsQueryFileName(query.queryName)) storeDbQueryAs(GetFileNamePart(query.queryName));
  else if (query.queryName.notNull()) storeDbQuery(query.queryName);
  else storeDbQueryAs(JString());
}

void SQLDlg::deleteDbQuery(JString const &name) {
  if (name.notNull() && database && database->IsOpen() && !IsView(name)) {
    try {
      database->DeleteQueryDef(name);
      // Noted after the deletion, so a failure that throws leaves no entry in storedChanges.
      if (inTransaction) storedChanges.add({name, JString(), true});
      mprintf("Deleted query \"%S\" from the database.", &name);
      setQueryList();
      sqlEditor->setText(JString(), false);
      if (storedQueries) storedQueries->setText(JString());
    } catch (CDaoException &e) {
      DaoErrorBox(e, DELETE_FAILED, "Could not delete query.");
    }
  }
  query.queryName.clear();
  clearAllModified();
  updateCaption();
}

// As the recent list holds only query files, the dialog opens on the last
// executed query file.
void SQLDlg::openQuery() {
  // With an empty recent list the name is null; it is no query file name, and fetchDbQuery returns
  // at once for it, so the query stays as it was.
  JString first = options.recentQueries.getCount() > 0 ? options.recentQueries[0] : JString();
  if (IsQueryFileName(first)) loadQueryFile(first);
  else fetchDbQuery(first);
  setQueryList();
  // Needed when nothing was loaded: the version list then starts with the text the editor holds
  // now.
  resetVersions();
}

// ---------------------------------------------------------------- the recent list

void SQLDlg::buildRecentMenu() {
  HMENU bar = getMenu();
  if (!bar) return;
  HMENU popup = CreatePopupMenu();
  JArray<JString> const &list = options.recentQueries;
  if (list.getCount() == 0) AppendMenuW(popup, MF_STRING | MF_GRAYED, SQ_RECENT_NONE, L"<None>");
  // The command id carries the list index, so the third entry gets SQ_RECENT_FIRST + 2. The limit
  // keeps the ids within MAX_RECENT values.
  for (int i = 0; i < list.getCount() && i < SQLOptions::MAX_RECENT; ++i) {
    JString shown = GetRelName(L"queries", list[i]);
    AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(SQ_RECENT_FIRST + i), shown);
  }
  int pos = 0;
  HMENU holder = FindSubMenu(bar, L"Recent Queries", &pos);
  // The old popup's handle has to be fetched before the replacement, since afterwards the menu
  // position leads to the new one.
  HMENU previous = holder ? GetSubMenu(holder, pos) : nullptr;
  if (!ReplaceMenu(this, bar, L"Recent Queries", popup)) {
    // A popup that was not attached to the bar belongs to no menu and would leak.
    DestroyMenu(popup);
    return;
  }
  // The old popup is destroyed only once the new one is in place, so the bar does not refer to a
  // destroyed menu.
  if (previous) DestroyMenu(previous);
}

void SQLDlg::openRecent(int index) {
  if (index < 0 || index >= options.recentQueries.getCount()) return;
  // loadQueryFile replaces the editors without asking, so the question about unsaved changes is
  // put here.
  if (askSaveChanges(MB_YESNOCANCEL) == IDCANCEL) return;
  loadQueryFile(options.recentQueries[index]);
}

void SQLDlg::clearRecentQueries() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  options.recentQueries.clear();
  // The menu is a copy of the list and has to be rebuilt; it now shows the grayed <None>.
  buildRecentMenu();
}
