// QueryResult: running a query, its rows and bookmarks, its field formats.
#include <dbms/queryresult.h>
#include <dbms/daoaccess.h>
#include <dbms/queryparams.h>
#include <dbms/usersql.h>
#include <cwchar>

namespace {
// These codes mark which step failed in the error box; the catch blocks below turn engine
// exceptions into such a box instead of passing them on.
ERRCODE const EXECUTE_FAILED(DBMS_MODULE, 1078);
ERRCODE const CLEAR_FAILED(DBMS_MODULE, 1076);
ERRCODE const CLOSE_FAILED(DBMS_MODULE, 1077);
} // namespace

QueryResult::QueryResult() : runTime(0), database(nullptr) {}

QueryResult::~QueryResult() {
  try {
    // Closing is tried only while the database itself is still open. The exception is caught here
    // because one that left a destructor would end the program.
    if (recordset && database && database->IsOpen() && recordset->IsOpen()) recordset->Close();
  } catch (CDaoException &e) {
    DaoErrorBox(e, CLOSE_FAILED, "Could not close recordset.");
  }
}

bool QueryResult::isOpen() const { return recordset && recordset->IsOpen(); }

void QueryResult::clear() {
  rows.clear();
  current.Clear();
  try {
    if (recordset && database && database->IsOpen() && recordset->IsOpen()) recordset->Close();
  } catch (CDaoException &e) {
    DaoErrorBox(e, CLEAR_FAILED, "Could not clear records.");
  }
}

bool QueryResult::execute(CDaoDatabase *db, JString const &name, JString const &sql) {
  database = db;
  queryName = name;
  sqlText = sql;
  // The -1 stays if the connection check, the parameters or the engine stop the query; run()
  // replaces it with the elapsed time.
  runTime = -1;
  if (!database || !CheckConnected(*database)) return false;
  clear();
  CDaoQueryDef query(database);
  try {
    query.Create(L"", TranslateUserSql(sql));
  } catch (CDaoException &e) {
    DaoErrorBox(e, EXECUTE_FAILED, "Could not execute table query.");
    return false;
  }
  if (!GetQueryParams(nullptr, name, query)) return false;
  try {
    return run(query);
  } catch (CDaoException &e) {
    // run() may have failed with only part of the rows given a bookmark, so none are kept.
    rows.clear();
    runTime = -1;
    DaoErrorBox(e, EXECUTE_FAILED, "Could not execute table query.");
    return false;
  }
}

// Counts the records first, so that the rows are made once at their final
// size, then keeps each record's bookmark.
bool QueryResult::run(CDaoQueryDef &query) {
  double start = get_time();
  buildFormats(query);
  recordset.reset(new CDaoRecordset(database));
  recordset->Open(&query, dbOpenDynaset, 0);
  current.Clear();
  int count = 0;
  if (!recordset->IsEOF()) {
    recordset->MoveFirst();
    for (; !recordset->IsEOF(); recordset->MoveNext()) ++count;
  }
  rows.resize(count, true);
  if (count) recordset->MoveFirst();
  // The end is tested again because records may have gone since they were counted.
  for (int i = 0; i < count && !recordset->IsEOF(); ++i) {
    rows[i].owner = this;
    rows[i].bookmark = recordset->GetBookmark();
    recordset->MoveNext();
  }
  runTime = get_time() - start;
  query.Close();
  return true;
}

// A joined or renamed column shows the format of the table column it comes
// from, under the name it has in the result.
void QueryResult::buildFormats(CDaoQueryDef &query) {
  formats = TableFormat();
  int n = query.GetFieldCount();
  for (int i = 0; i < n; ++i) {
    CDaoFieldInfo info;
    query.GetFieldInfo(i, info, DaoAllInfo);
    FieldFormat format;
    // With no known format, the defaults come from the result column's own name and type.
    if (!FmtLst.find(info, format)) format.setDefaults(info.name, info.type);
    format.name = info.name;
    // Formats are added in column order, so an index here is also the column's number in the
    // result.
    formats.fields.add(format);
  }
}

int QueryResult::findField(wchar_t const *name) const {
  // Gives -1 for a null, empty or unknown name; of two columns with the same name, the first wins.
  if (!name || !*name) return -1;
  for (int i = 0; i < formats.fields.getCount(); ++i)
    if (_wcsicmp(formats.fields[i].name, name) == 0) return i;
  return -1;
}

void QueryResult::moveTo(QueryRecord const &row) {
  if (!recordset || !recordset->IsOpen())
    throw CDaoException(3420, JString(L"DAO.Recordset"), JString(L"Object invalid or no longer set."));
  if (row.bookmark.isEmpty())
    throw CDaoException(3021, JString(L"DAO.Recordset"), JString(L"No current record."));
  if (!current.isEmpty() && current == row.bookmark) return;
  // Forgetting the position first means that a SetBookmark that throws can't leave a stale
  // bookmark, which would make a later call return early.
  current.Clear();
  recordset->SetBookmark(row.bookmark);
  current = row.bookmark;
}

void QueryResult::insertRecord(int row) {
  // A row equal to the count appends. The new row has an owner but no bookmark, so moveTo() throws
  // for it.
  if (row < 0 || row > rows.getCount()) return;
  QueryRecord empty;
  empty.owner = this;
  rows.insert(empty, row);
}
