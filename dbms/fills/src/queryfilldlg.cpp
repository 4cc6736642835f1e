// The query fill's SQL dialog and the query fill's type and edit entries.
#include <dbms/queryfill.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/queryhistory.h>
#include <tavik/jexception.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jfolder.h>

namespace {
ERRCODE const NOT_EXECUTED(DBMS_MODULE, 1092);
char const *const QUERY_LIST = "query_fill";
int const NO_TRANSACTION = 1;
} // namespace

bool QueryFillType::createWithDialog(DBase *db, JToggleButton *toggle) {
  auto *dialog = new QueryFillDlg(db, nullptr);
  dialog->openQuery();
  return ShowModal(dialog, toggle);
}

bool QueryFill::edit(DBase *db) { return ShowModal(new QueryFillDlg(db, this), nullptr); }

// validQuery starts false for an edited entry too, so its query must be executed again before OK
// is accepted.
QueryFillDlg::QueryFillDlg(DBase *db, QueryFill *entry)
    : SQLDlg(db, db ? &db->database() : nullptr, QUERY_LIST, NO_TRANSACTION, entry == nullptr), validQuery(false),
      db(db), entry(entry) {
  if (!entry) return;
  working = *entry;
  query = entry->query;
  resultWin->setColumns();
  setReportControls();
}

void QueryFillDlg::execute() {
  resultWin->update(0);
  query.sqlText = sqlEditor->getText();
  working.query = query;
  working.result = &result;
  // With this flag off, apply only runs the query into the dialog's own result, and the mapping
  // waits for okHandler. The flag is static, so it acts on all query fills.
  QueryFill::mapOnApply = false;
  validQuery = working.apply(db);
  QueryFill::mapOnApply = true;
  working.result = nullptr;
  resultWin->setColumns();
}

// Finds the bad rows by the background that takeRecordTubes gave them, so the colour tested here
// must equal INVALID_BACK.
void QueryFillDlg::showFirstInvalid() {
  resultWin->update(result.numRecords());
  for (int r = 0; r < result.numRecords(); ++r)
    if (result.record(r).backColor == 0x0000FF) {
      resultWin->setCurRow(r, true);
      return;
    }
}

void QueryFillDlg::okHandler() {
  if (!validQuery) {
    ErrorBox(this, NOT_EXECUTED, "Must execute a valid query first!");
    return;
  }
  getReportControls();
  db->saveUndo("Query %S Fill", &working.query.queryName);
  working.query = query;
  // Maps the records of the last execute without running the query again. Cancel or a missing
  // field keeps the dialog open and the entry unchanged.
  int answer = working.mapRecords(db, &result);
  if (answer == IDCANCEL) {
    showFirstInvalid();
    return;
  }
  if (answer == QueryFill::MAP_MISSING_FIELD) return;
  if (entry) {
    // Comes before the assignment, while the entry still holds its old tubes.
    db->clearFillSymbols(entry);
    *entry = working;
    db->refreshLegend();
    entry = nullptr;
  } else {
    auto *made = new QueryFill(working);
    made->description = GetFilePart(made->query.queryName);
    wchar_t symbol = 0;
    unsigned long colour = 0;
    bool kept = QueryHist.getSymbol(made->query.queryName, symbol, colour);
    if (kept) {
      made->symbol = symbol;
      made->colour = colour;
    }
    // The second argument is true only when the history had no symbol for this query name.
    db->addLegendEntry(made, !kept);
  }
  SQLDlg::okHandler();
}

void QueryFillDlg::cancelHandler() {
  if (!entry) {
    SQLDlg::cancelHandler();
    return;
  }
  if (isAnyModified()) {
    int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes to the query?");
    if (answer == IDCANCEL) return;
    if (answer == IDYES) {
      getReportControls();
      // Yes replaces the query alone; the entry keeps the tubes it was last mapped to.
      entry->query = query;
    }
  }
  entry = nullptr;
  JDialog::cancelHandler();
}
