// SQLDlg: running the query, its status, the caption, versions and EXPAND.
#include <dbms/sqldlg.h>
#include <dbms/daoaccess.h>
#include <dbms/queryparams.h>
#include <dbms/usersql.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfolder.h>
#include <tavik/jtabwin.h>

namespace {
// Serves both failures in execute: a statement that cannot be prepared and an action query that
// fails while running.
ERRCODE const EXECUTE_FAILED(DBMS_MODULE, 1069);
}

void SQLDlg::executeEvent(JWindow *, MouseEvent *) { runQuery(); }

void SQLDlg::expandEvent(JWindow *, MouseEvent *e) {
  // Pressing shows the expanded texts, and the other mouse events of this handler bring the
  // template back.
  if (e->kind & Event::MOUSE_PRESS) expandPress();
  else expandRelease();
}

void SQLDlg::quickEvent(JWindow *w, MouseEvent *) {
  int index = -1;
  for (int i = 0; i < quickButtons.getCount(); ++i)
    if (quickButtons[i] == w) index = i;
  JArray<JString> paths;
  // Empty slots are skipped, so button numbers count only the filled ones: with the slots A, null,
  // B the second button, index 1, opens B.
  for (int i = 0; i < options.quickQueries.getCount(); ++i)
    if (options.quickQueries[i].notNull()) paths.add(options.quickQueries[i]);
  if (index < 0 || index >= paths.getCount()) {
    MessageBeep(MB_OK);
    return;
  }
  if (askSaveChanges(MB_YESNOCANCEL) == IDCANCEL) return;
  loadQueryFile(paths[index]);
  runQuery();
}

void SQLDlg::editorEvent(JWindow *, EditControlEvent *e) {
  // Text set by the dialog itself arrives here too; showing keeps it from updating the caption
  // halfway through a refill.
  if (e->code == EN_CHANGE && !showing) updateCaption();
}

void SQLDlg::storedQueryEvent(JWindow *, ComboBoxEvent *e) {
  if (e->kind == ComboBoxEvent::SELECTED) fetchDbQuery(storedQueries->getCurString());
}

// ---------------------------------------------------------------- running

void SQLDlg::runQuery() {
  // Running a query file is what puts it on the recent list; loading or saving does not. It is
  // entered before the run, so a statement that fails is listed too.
  if (IsQueryFileName(query.queryName)) {
    UpdateRecentFilesList(options.recentQueries, query.queryName, SQLOptions::MAX_RECENT);
    buildRecentMenu();
  }
  tabs->setCurTab(0, false);
  // Recorded before the run, so that the text of a failing statement can still be reached with
  // stepVersion.
  addVersion(sqlEditor->getText());
  mprintf("Executing ...");
  execute();
  showRunStatus();
}

// A statement that yields rows runs as a select into the result; any other
// runs as an action query, whose failure is reported and not run again.
void SQLDlg::execute() {
  query.sqlText = sqlEditor->getText();
  if (!database || !CheckConnected(*database)) return;
  bool yieldsRows = false;
  {
    CDaoQueryDef action(database);
    try {
      // An empty name makes a temporary DAO query definition that is not saved in the database.
      // Creating it has the statement analysed without running it, and its field count then tells
      // a select from an action query. query.sqlText keeps the text as typed.
      action.Create(L"", TranslateUserSql(query.sqlText));
      yieldsRows = action.GetFieldCount() > 0;
    } catch (CDaoException &e) {
      DaoErrorBox(e, EXECUTE_FAILED, "Could not execute query.");
      return;
    }
    if (!yieldsRows) {
      // When the parameters are not supplied, the action query is not run at all.
      if (!GetQueryParams(this, query.queryName, action)) return;
      try {
        // Without dbFailOnError, DAO would pass over rows it cannot change without an exception;
        // with it, the failure throws and the updates are rolled back.
        action.Execute(dbFailOnError);
      } catch (CDaoException &e) {
        DaoErrorBox(e, EXECUTE_FAILED, "Could not execute query.");
      }
      return;
    }
  }
  // Reached only after the block above has closed the temporary definition. The window gets the
  // text as typed, not the translated form.
  resultWin->execute(database, query.queryName, query.sqlText);
  showRunStatus();
}

void SQLDlg::showRunStatus() {
  // A negative run time stands for a cancelled run, for which no count is shown.
  if (result.getRunTime() < 0) {
    mprintf("Cancelled.");
    mprintf(entryField, "");
  } else {
    mprintf("Execute time=%.3f sec.", result.getRunTime());
    mprintf(entryField, "%D Entries", result.numRecords());
  }
}

bool SQLDlg::isChanged() { return isAnyModified(); }

void SQLDlg::updateCaption() {
  char mark = isChanged() ? '*' : ' ';
  if (IsQueryFileName(query.queryName)) {
    JString relative = GetRelPath(L"queries", query.queryName);
    // A query file is not in the list of stored queries, so the list must not go on showing a
    // name.
    if (storedQueries) storedQueries->setText(JString());
    setCaption("Query File - %S%c", &relative, mark);
  } else {
    setCaption("DBMS Query - %S%c", &query.queryName, mark);
  }
}

int SQLDlg::askSaveChanges(unsigned kind) {
  // An unchanged query answers IDNO without a question, so callers need to test only for IDCANCEL.
  if (!isChanged()) return IDNO;
  int answer = QuestionBox(this, kind, "Query \"%S\" has changed.\nDo you wish to save changes?", &query.queryName);
  if (answer == IDYES) saveQuery();
  return answer;
}

// ---------------------------------------------------------------- versions

void SQLDlg::resetVersions() {
  versions.clear();
  // Before the editor exists, the text comes from the query itself. The list thus holds one
  // version after a reset, and stepVersion has nothing to step to.
  versions.add(sqlEditor ? sqlEditor->getText() : query.sqlText);
  updateMenuState();
}

void SQLDlg::addVersion(JString const &text) {
  // Running the same text again adds nothing, and the earlier version keeps its place in the
  // order.
  for (int i = 0; i < versions.getCount(); ++i)
    if (versions[i] == text) return;
  versions.add(text);
  updateMenuState();
}

void SQLDlg::stepVersion(int step) {
  int n = versions.getCount();
  if (n < 2) return;
  JString text = sqlEditor->getText();
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (versions[i] == text) at = i;
  // Edited text that matches no version leads to the first one, whatever the step. With three
  // versions and the third showing, a step of 1 gives 3, which is past the end and only beeps.
  int shown = at < 0 ? 0 : at + step;
  if (shown < 0 || shown >= n) {
    MessageBeep(MB_OK);
    return;
  }
  sqlEditor->setText(versions[shown], true);
  mprintf("Set query version %d of %d.", shown + 1, n);
}

// ---------------------------------------------------------------- EXPAND

void SQLDlg::expandPress() {
  mprintf("Expanded macros.");
  // Saves the template from the controls into query before the expanded text covers it;
  // expandRelease restores it from there.
  getReportControls();
  setMacros();
  // Must be read before the texts are replaced, because the marks do not survive expandRelease.
  changedBeforeExpand = isChanged();
  JMacro const &macros = query.layout.macros;
  showing = true;
  sqlEditor->setText(macros.execute(query.sqlText, 5), false);
  for (int s = 0; s < NUM_REPORT_SECTIONS; ++s)
    if (sectionText[s]) sectionText[s]->setText(macros.execute(query.layout.section(s).text, 5), false);
  showing = false;
}

void SQLDlg::expandRelease() {
  mprintf("Template.");
  // Puts the template back and clears all modified marks, which is why the earlier state has to be
  // marked again below, on resultWin in place of the control that had it.
  setReportControls();
  // A dialog changed before still counts as changed.
  if (changedBeforeExpand) resultWin->setIsModified(true);
  // The caption set by setReportControls was written with the marks cleared, so the '*' has to be
  // worked out again.
  updateCaption();
}
