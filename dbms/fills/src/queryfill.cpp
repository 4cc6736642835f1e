/*
 * Runs a stored SQL query and turns its records into the tubes of a map fill. apply executes the
 * query, either into a result lent by the dialog or into a temporary one, and mapRecords then
 * finds the coordinate fields and looks up each record's tube. The static mapOnApply lets the
 * dialog separate the two steps.
 */
#include <dbms/queryfill.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/queryhistory.h>
#include <dbms/queryresult.h>
#include <basislib/recordio.h>
#include <basislib/report.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jwaitcursor.h>
#include <memory>

namespace {
ERRCODE const MISSING_FIELDS(DBMS_MODULE, 1090);
ERRCODE const UNKNOWN_TUBES(DBMS_MODULE, 1091);
int const OWN_VERSION = 2;
COLORREF const INVALID_TEXT = 0xFFFFFF;
COLORREF const INVALID_BACK = 0x0000FF;
// The smallest report entry record an old map may hold: its version alone.
int const MIN_OLD_ENTRY_BYTES = 4;
// The records' fields are read from the database one record at a time; each
// read outside a transaction takes and drops the database file's lock, which
// costs far more than the read. One read transaction around the lookups takes
// it once. Nothing is written inside it, so it ends with a rollback; when the
// caller has a transaction open, the reads simply join it.
class ReadTogether {
public:
  explicit ReadTogether(CDaoDatabase *db) : db(db), began(false) {
    // With a transaction already open began stays false, so the destructor can't roll back the
    // caller's work.
    if (!db || !db->IsOpen() || db->getWorkspace().IsInTransaction()) return;
    try {
      db->getWorkspace().BeginTrans();
      began = true;
    } catch (CDaoException &) {
      // The reads go on one by one.
    }
  }
  // Exceptions are caught here because one that leaves a destructor ends the program.
  ~ReadTogether() {
    if (!began) return;
    try {
      db->getWorkspace().Rollback();
    } catch (CDaoException &) {
    }
  }
  ReadTogether(ReadTogether const &) = delete;
  ReadTogether &operator=(ReadTogether const &) = delete;

private:
  CDaoDatabase *db;
  bool began;
};

} // namespace

bool QueryFill::mapOnApply = true;

QueryFill::QueryFill() : MapFill(JString(L"QUERY")), result(nullptr) {}

// result is only lent for one run, so a copy starts without it and can't point to records that are
// gone.
QueryFill::QueryFill(QueryFill const &other) : MapFill(other), query(other.query), result(nullptr) {}

QueryFill &QueryFill::operator=(QueryFill const &other) {
  MapFill::operator=(other);
  query = other.query;
  result = nullptr;
  return *this;
}

void QueryFill::IO(JFile &f, int entryVersion) {
  MapFill::IO(f, entryVersion);
  int own = OWN_VERSION;
  f.IO(&own);
  ::IO(f, &query);
}

// Kind 1 holds three strings, kind 2 a query and a list of report entries. What isn't kept is
// still read, so that the file position ends up behind it.
void QueryFill::readOldFormat(JFile &f) {
  int old = 0;
  f.IO(&old);
  if (old == 1) {
    JString unused;
    for (int i = 0; i < 3; ++i) f.IO(&unused);
  } else if (old == 2) {
    ::IO(f, &query);
    int n = 0;
    f.IO(&n);
    // Minus 4 steps back over the int just read, to where the count itself starts.
    if (n > MAX_OLD_ENTRIES) RefuseStoredCount(f, n, f.getPos() - 4, "report entry");
    CheckStoredCount(f, n, MIN_OLD_ENTRY_BYTES, "report entry");
    ReportEntry unused;
    for (int i = 0; i < n; ++i) ::IO(f, &unused);
  }
}

// Remembers the symbol under the query's name, where QueryFillDlg::okHandler looks it up for a new
// fill.
void QueryFill::symbolChanged() {
  QueryHist.setSymbol(query.queryName, symbol, colour);
  QueryHist.store();
}

// True means that the query ran; the answer of mapRecords isn't passed on.
bool QueryFill::apply(DBase *db) {
  if (!db || !CheckConnected(db->database())) return false;
  std::unique_ptr<QueryResult> own;
  QueryResult *records = result;
  if (!records) {
    own.reset(new QueryResult);
    records = own.get();
  }
  if (!records->execute(&db->database(), query.queryName, query.sqlText)) return false;
  if (mapOnApply) mapRecords(db, records);
  return true;
}

int QueryFill::takeRecordTubes(QueryResult *records, int rowField, int colField, int secField) {
  ReadTogether reads(records->getDatabase());
  int invalid = 0;
  for (int r = 0; r < records->numRecords(); ++r) {
    short row = records->getTubeCoord(r, rowField, 0), col = records->getTubeCoord(r, colField, 1),
          sec = records->getTubeCoord(r, secField, 2);
    int index = SG.findTube(row, col, sec);
    if (index >= 0 && index < SG.numTube()) {
      // The mark, cleared by mapRecords, takes a tube once; a repeated record is skipped without
      // being invalid. Five records for tubes A, A, B and two unknown ones add two tubes and
      // return 2.
      if (SG[index].mark) continue;
      SG[index].mark = 1;
      tubes.add(index);
      continue;
    }
    ++invalid;
    records->record(r).textColor = INVALID_TEXT;
    records->record(r).backColor = INVALID_BACK;
  }
  return invalid;
}

int QueryFill::mapRecords(DBase *, QueryResult *records) {
  JWaitCursor wait(true);
  SG.clearMarks(0);
  tubes.clear();
  int rowField = records->findField(L"row"), colField = records->findField(L"col"),
      secField = records->findField(L"sec");
  JString missing;
  if (rowField < 0) missing.append("\t'row'\n");
  if (colField < 0) missing.append("\t'col'\n");
  // A missing section field matters only when the component has sections; otherwise secField goes
  // on as -1.
  if (secField < 0 && SG.hasSecs()) missing.append("\t'sec'");
  if (missing.notNull()) {
    ErrorBox(MISSING_FIELDS, "Cannot display in map since this query\nis missing the following fields:\n%S",
             &missing);
    return MAP_MISSING_FIELD;
  }
  // Counts records rather than tubes, so repeated and unknown ones are included.
  hits = records->numRecords();
  int invalid = takeRecordTubes(records, rowField, colField, secField);
  if (invalid == 0) return MAP_OK_ALL;
  JString name = GetRelPath(L"queries", query.queryName);
  // The button pressed is the return value, so callers compare it with IDCANCEL. The valid tubes
  // are already in tubes by then.
  return WarnBox(MB_OKCANCEL, UNKNOWN_TUBES,
                 "Query \"%S\"\nreturned %D record%s\nnot exist in the current component.\n\n"
                 "Choose \"OK\" to show the valid tubes in the map.\n\n"
                 "Choose \"Cancel\" to see the invalid tubes highlighted\nin the query results.",
                 &name, invalid, invalid == 1 ? " that is for a tube that does" : "s that are for tubes that do");
}
