// The history dialog's commands: the fetches from the report table, the
// filters and sorts, opening, storing and clearing the history, printing, and
// OK and Cancel.
#include <dbms/tolvaranhistorydlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/savechanges.h>
#include <basislib/project.h>
#include <tavik/jfolder.h>
#include <tavik/jmemory.h>
#include <tavik/jprompt.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jwaitcursor.h>

// ---------------------------------------------------------------- fetches

// Every fetch shows the wait cursor and how long it took.
void TolvaranHistoryDlg::fetchTimed(void (TolvaranHistoryDlg::*fetch)()) {
  // Lives until the function returns, so the cursor covers the whole fetch.
  JWaitCursor wait;
  double start = get_time();
  (this->*fetch)();
  mprintf("Fetch time=%.3f sec.", get_time() - start);
}

void TolvaranHistoryDlg::fetchOutagesNow() {
  try {
    // On an error options.outages still holds the previous list, because FetchOutages replaces it
    // as its last step.
    FetchOutages(dbase->database(), options.outages);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1002), "Could not fetch outages.");
  }
}

void TolvaranHistoryDlg::fetchDefectsNow() {
  try {
    FetchDefects(dbase->database(), options.defects);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1003), "Could not fetch defects.");
  }
}

void TolvaranHistoryDlg::fetchHistoryNow() {
  // From here on the entries do not belong to a history file, so saveHistory asks for a name
  // instead of writing over the last one opened.
  fromFile = false;
  sortKey = HSK_DEFAULT; // the fetch gives the default order
  try {
    FetchHistoryEntries(dbase->database(), entries, [this](int n) { mprintf("Processed %D records.", n); });
  } catch (CDaoException &e) {
    // What was read stays, unnumbered, unfiltered and all kept.
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1004), "Could not fetch history.");
    refreshTable(true);
    return;
  }
  // Has to come before the filters, which find the entries of one tube by their tube_seq.
  numberEntries(entries);
  applyFilters(true);
}

void TolvaranHistoryDlg::fetchOutages() { fetchTimed(&TolvaranHistoryDlg::fetchOutagesNow); }

void TolvaranHistoryDlg::fetchDefects() { fetchTimed(&TolvaranHistoryDlg::fetchDefectsNow); }

void TolvaranHistoryDlg::fetchHistory() {
  // The database errors are caught inside the fetch, so the caption is updated after a failed one
  // too.
  fetchTimed(&TolvaranHistoryDlg::fetchHistoryNow);
  updateCaption();
}

// ---------------------------------------------------------------- filters and sorting

void TolvaranHistoryDlg::applyFilters(bool toTop) {
  setIsModified(true);
  if (sortKey != HSK_DEFAULT) {
    // The entries of one tube lie together again before the outages are chosen per tube.
    mprintf("Sorting ...");
    // Passing true makes sortKey follow, so the table shows the default order afterwards and a
    // second call skips the sort.
    sortEntries(entries, HSK_DEFAULT, true);
  }
  FilterHistoryEntries(entries, options.outageMode, options.outages, options.defects);
  refreshTable(toTop);
  mprintf("Filter done.");
}

// Pass remember as true when list is the dialog's own entries; sortKey then keeps describing their
// order. A sort of some other list must leave it alone.
void TolvaranHistoryDlg::sortEntries(JArray<HistoryEntry> &list, int key, bool remember) {
  SortHistoryEntries(list, key);
  if (remember) sortKey = key;
}

// ---------------------------------------------------------------- files

namespace {

// The history files' folder of the project, made on first use, where the file dialog starts.
void MakeHistoryFolders() {
  // CreateDirectoryW makes one level at a time, so the parent comes first. It fails when the
  // folder already exists, which does no harm, and the results are ignored.
  CreateDirectoryW(L"history", nullptr);
  CreateDirectoryW(L"history\\tolvaran", nullptr);
}

} // namespace

void TolvaranHistoryDlg::openHistory() {
  MakeHistoryFolders();
  JString path = fileDlg.getOpenFileName(this, nullptr);
  // The path is null when no file was chosen, and the current history then stays.
  if (path.notNull()) openHistoryFile(path);
}

void TolvaranHistoryDlg::openHistoryFile(JString const &path) {
  fromFile = true;
  History history;
  bool loaded = history.load(path);
  entries = history.entries;
  options.historyFile = GetRelPath(path);
  refreshAll();
  if (loaded) mprintf("Loaded history file.");
}

// Writes the kept entries in default order with fresh numbers, while the entries on screen keep
// their order and the filtered ones stay in memory. The file name, the caption and the modified
// state change after a successful store alone, so a failed one can be tried again.
bool TolvaranHistoryDlg::storeHistory(JString const &path) {
  History history;
  if (sortKey != HSK_DEFAULT) mprintf("Sorting ...");
  history.entries = KeptHistoryEntries(entries, sortKey);
  if (sortKey != HSK_DEFAULT) mprintf("");
  if (!history.store(path)) return false;
  fromFile = true;
  options.historyFile = GetRelPath(path);
  updateCaption();
  clearAllModified();
  return true;
}

bool TolvaranHistoryDlg::saveHistory() {
  // A history that was opened or stored before goes back to its file. One fetched from the
  // database has fromFile false and takes the way through the file dialog.
  if (fromFile && options.historyFile.notNull()) return storeHistory(options.historyFile);
  return saveHistoryAs();
}

bool TolvaranHistoryDlg::saveHistoryAs() {
  MakeHistoryFolders();
  JString path = fileDlg.getSaveAsFileName(this, nullptr);
  // Returns false both when no name was chosen and when the store failed.
  return path.notNull() && storeHistory(path);
}

void TolvaranHistoryDlg::clearHistory() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?\nThis will delete all history entries.") != IDYES) return;
  // Empties the list in memory; the report table in the database is not touched.
  entries.clear();
  refreshTable(true);
}

// ---------------------------------------------------------------- printing

JTablePrintArg TolvaranHistoryDlg::printArgs() const {
  JTablePrintArg args(JString(L"Tlist"));
  args.setDefaults();
  // Named locals, because %S takes the address of a JString.
  JString site = Proj.siteCode(), comp = Proj.compName();
  args.section(RS_PAGE_HEADER).text.set("HISTORY: Site %S Comp %S", &site, &comp);
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text = "Tlist";
  return args;
}

void TolvaranHistoryDlg::printHistory() {
  JTablePrintArg args = printArgs();
  historyTable->print(printer, args);
}

// ---------------------------------------------------------------- OK and Cancel

void TolvaranHistoryDlg::okHandler() {
  // The file dialog can come up here, when the changed entries have no file of their own yet. The
  // message names the file through options.historyFile, which storeHistory has just set.
  if (isAnyModified() && saveHistory()) dbase->mprintf("History stored to \"%S\".", &options.historyFile);
  // Stored on OK whether or not the entries changed; cancelHandler does not store them.
  options.store();
  JDialog::okHandler();
}

void TolvaranHistoryDlg::cancelHandler() {
  if (!ConfirmCancel(*this, isAnyModified())) return;
  dbase->mprintf("History unchanged.");
  JDialog::cancelHandler();
}
