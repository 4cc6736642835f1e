// CDaoRecordset: rows of a table or a query, read as they are reached; live
// values, edits, new rows and deletions of rows that come from one table.
#include "columns.h"
#include "engine.h"
#include "sqltext.h"
#include "values.h"
#include <daodb/daorecordset.h>
#include <climits>
#include <map>

namespace daodb {

// Holds an open recordset in one of two ways. For a table it collects rowids in chunks as they are
// needed; for a query it runs the statement to its end and keeps each row's rowid and computed
// values. Fields that show a table column are read from the table when asked for. A position is an
// index into rows, and deleted rows stay there marked, so positions and bookmarks do not shift
// until requery. Edits wait in pending until insertRow or updateRow writes them.
class RecordsetState {
public:
  // Once a recordset is open, exactly one of the two is 0 or more. In table mode every field is
  // live.
  struct Field {
    int live = -1;   // the table field read each time
    int cached = -1; // the value the query returned, kept with the row
  };
  // The rowid stays 0 when a query's rows cannot be traced to one table. The values are indexed by
  // Field::cached, not by field number.
  struct Row {
    long long rowid = 0;
    bool deleted = false;
    std::vector<Value> values;
  };

  RecordsetState(CDaoDatabase *database) : database(database) {}

  void openTable(std::string const &name);
  void openQuery(TranslatedSql const &t, std::vector<COleVariant> const &values);
  void requery();

  bool fetchMore();
  bool ensure(int i);
  void seek(int i);
  Row &currentRow();
  Value const &liveValue(Row &row, int tableField);
  TableSchema const &target();
  // Does no range check; its callers test the field number first.
  CDaoFieldInfo const &info(int field) const { return (*infos)[static_cast<size_t>(field)]; }
  int field(std::string const &name);
  int field(wchar_t const *name);
  int param(std::string const &name);
  void cancelEdit() {
    editMode = dbEditNone;
    // Clear leaves each value VT_EMPTY, which stands for not written, and the list keeps its
    // length of one entry per field.
    for (auto &p : pending) p.Clear();
    anyPending = false;
  }
  void insertRow();
  void updateRow();

  // Borrowed, not owned: the database object has to outlive the recordset.
  CDaoDatabase *database;
  bool tableMode = false;
  std::string table; // the table rows come from and are written to; empty: read-only
  std::shared_ptr<TableSchema const> schema; // of a table-type recordset
  // A copy, since requery needs it later and the query object it came from may be gone, as with
  // the local one in CDaoRecordset::Open.
  TranslatedSql query;
  std::vector<COleVariant> paramValues;
  std::vector<Field> fields;
  std::vector<CDaoFieldInfo> resultInfos;     // of a query's fields
  std::map<std::string, int> resultNames;     // lower-case name -> its first field
  // These point at this object's own members, or in table mode into the table's description. A
  // copied or moved state would point into the old one, so it is held through a unique_ptr.
  std::vector<CDaoFieldInfo> const *infos = &resultInfos;
  std::map<std::string, int> const *names = &resultNames;
  std::vector<Row> rows;
  bool complete = false;
  // The last rowid read, from which the next chunk goes on. Starting at the lowest number lets
  // negative rowids in as well.
  long long lastRowid = LLONG_MIN;
  // May equal rows.size(), which means past the end.
  int current = 0;
  int editMode = dbEditNone;
  std::vector<COleVariant> pending; // by field; VT_EMPTY: not written
  bool anyPending = false;
  bool hasLastModified = false;
  long long lastModified = 0;
  // The statement that reads a row live, made once per table description.
  std::string liveSql;
  std::shared_ptr<TableSchema const> liveSqlFor;
  // The values of the row last read live, while nothing has changed since.
  long long cachedRowid = 0;
  // SQLite's change counter is never negative, so -1 matches no state and forces a read.
  long long cachedChanges = -1;
  std::vector<Value> cachedValues;
};

Engine &EngineOf(CDaoDatabase *database) { return database->engine(); }

// Gives the current description of the table. The same shared pointer means the schema is
// unchanged; a different one is taken over, and a table that has since been dropped is an error.
// For a query the description is first fetched here.
TableSchema const &RecordsetState::target() {
  if (schema && schema == EngineOf(database).tableShared(table)) return *schema;
  schema = EngineOf(database).tableShared(table);
  if (!schema) Fail(3265, SRC_RECORDSET, "Item not found in this collection: no table '%s'.", table.c_str());
  return *schema;
}

void RecordsetState::openTable(std::string const &name) {
  Engine &e = EngineOf(database);
  std::shared_ptr<TableSchema const> t = e.tableShared(name);
  std::string lower = Lower(name);
  if (!t || t->isView || lower.compare(0, 7, "sqlite_") == 0 || lower.compare(0, 6, "daodb_") == 0)
    Fail(3265, SRC_RECORDSET, "Item not found in this collection: no table '%s'.", name.c_str());
  tableMode = true;
  table = t->name;
  schema = t;
  // The fields are the table's own in the same order, so field i reads table field i and no result
  // descriptions are built.
  infos = &t->fields;
  names = &t->fieldsByName;
  fields.assign(t->fields.size(), Field());
  for (size_t i = 0; i < fields.size(); ++i) fields[i].live = static_cast<int>(i);
  pending.assign(fields.size(), COleVariant());
  requery();
}

void RecordsetState::openQuery(TranslatedSql const &t, std::vector<COleVariant> const &values) {
  tableMode = false;
  query = t;
  paramValues = values;
  // Missing values become nulls and surplus ones are cut, so BindParams can index one value for
  // each parameter.
  paramValues.resize(query.params.size(), COleVariant::Null());
  requery();
}

namespace {

void BindParams(sqlite3_stmt *st, TranslatedSql const &t, std::vector<COleVariant> const &values) {
  for (size_t i = 0; i < t.params.size(); ++i) {
    int index = sqlite3_bind_parameter_index(st, ParamName(i).c_str());
    if (index > 0) BindVariant(st, index, values[i], nullptr, nullptr, SRC_RECORDSET);
  }
}

// The query with the row's id of its one table in front, or null when its
// rows do not come from one table.
sqlite3_stmt *PrepareWithRowid(Engine &e, TranslatedSql const &t, std::string &table) {
  // A grouped row stands for several table rows and has no single rowid. Null here is no error:
  // the caller then runs the query as it was written, read-only.
  if (t.firstWord != "SELECT" || t.grouped || t.afterSelect == std::string::npos) return nullptr;
  // With afterSelect at 6, "SELECT a FROM t" becomes "SELECT rowid AS daodb_rowid, a FROM t".
  std::string sql = t.sql.substr(0, t.afterSelect) + " rowid AS daodb_rowid," + t.sql.substr(t.afterSelect);
  sqlite3_stmt *st = nullptr;
  // Preparing is itself the test. In a join of ordinary tables rowid is ambiguous, and a WITHOUT
  // ROWID table has none, so both fail here and take the read-only path.
  if (sqlite3_prepare_v2(e.handle(), sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return nullptr;
  }
  // SQLite traces the added column back to its table. Without a name, or with one that is no real
  // table, the rowid could not be used to write.
  char const *name = sqlite3_column_table_name(st, 0);
  TableSchema const *schema = name ? e.table(name) : nullptr;
  if (!schema || schema->isView) {
    sqlite3_finalize(st);
    return nullptr;
  }
  table = schema->name;
  return st;
}

// Frees the statement on every way out, including the errors thrown while its rows are read.
struct Finalizer {
  sqlite3_stmt *st;
  ~Finalizer() { sqlite3_finalize(st); }
};

} // namespace

void RecordsetState::requery() {
  // Rows are numbered afresh from here, so bookmarks taken earlier no longer name the same rows.
  // An edit in progress is dropped too.
  rows.clear();
  complete = false;
  lastRowid = LLONG_MIN;
  current = 0;
  cachedChanges = -1;
  cancelEdit();
  hasLastModified = false;
  // A table's rows are read when they are first reached (adding rows reads none).
  if (tableMode) return;
  Engine &e = EngineOf(database);
  if (query.trailing) Fail(3142, SRC_RECORDSET, "Characters found after end of SQL statement.");
  // Emptied first because PrepareWithRowid sets it only on success, and an empty name is what
  // marks the recordset read-only.
  table.clear();
  sqlite3_stmt *st = PrepareWithRowid(e, query, table);
  bool withRowid = st != nullptr;
  if (!st) {
    // The unchanged text is prepared now, so an error reported from here concerns the caller's
    // statement and not the added column.
    int rc = sqlite3_prepare_v2(e.handle(), query.sql.c_str(), static_cast<int>(query.sql.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      e.fail(rc, SRC_RECORDSET);
    }
  }
  Finalizer done{st};
  // With the rowid in front, statement column 1 is field 0. The loops below count columns and
  // subtract first to get the field.
  int first = withRowid ? 1 : 0;
  int count = sqlite3_column_count(st);
  // Tested before the first step, so a statement that writes and also returns rows is refused
  // without having changed anything.
  if (count <= first || !sqlite3_stmt_readonly(st))
    Fail(3219, SRC_RECORDSET, "Invalid operation: the statement returns no rows.");
  BindParams(st, query, paramValues);

  // Which fields show the table's columns (read live) and which keep the query's values.
  fields.assign(static_cast<size_t>(count - first), Field());
  pending.assign(fields.size(), COleVariant());
  TableSchema const *t = withRowid ? e.table(table) : nullptr;
  int cachedCount = 0;
  for (int c = first; c < count; ++c) {
    Field &f = fields[static_cast<size_t>(c - first)];
    char const *origin = sqlite3_column_origin_name(st, c);
    char const *from = sqlite3_column_table_name(st, c);
    // For SELECT a, a + 1, c FROM t the fields a and c are live and the sum gets cached number 0.
    // Each row then stores one value, not three.
    if (t && origin && from && SameName(from, table)) f.live = t->findField(origin);
    if (f.live < 0) f.cached = cachedCount++;
  }
  // Indexed by statement column, not by field. An entry stays 0 until a value other than null is
  // seen.
  std::vector<int> firstType(static_cast<size_t>(count), 0);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    if (withRowid) row.rowid = sqlite3_column_int64(st, 0);
    row.values.reserve(static_cast<size_t>(cachedCount));
    for (int c = first; c < count; ++c) {
      Field const &f = fields[static_cast<size_t>(c - first)];
      // Live fields are not stored: they are read when asked for, so that later changes to the row
      // show.
      if (f.cached < 0) continue;
      row.values.push_back(ColumnValue(st, c));
      // The first value that is not null settles the type; later rows of another type do not alter
      // it.
      if (!firstType[c] && row.values.back().kind != SQLITE_NULL) firstType[c] = ValueType(row.values.back());
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) e.fail(sqlite3_extended_errcode(e.handle()), SRC_RECORDSET);
  resultInfos.clear();
  resultNames.clear();
  for (int c = first; c < count; ++c) {
    // Done after the rows are read because firstType is complete only then; the statement is still
    // held by done.
    resultInfos.push_back(ResultField(e, st, c, firstType[c]));
    if (fields[static_cast<size_t>(c - first)].live >= 0) resultInfos.back().attributes |= dbUpdatableField;
  }
  // Goes backwards so that the first of several equal names wins: for x, y, x the name x is set to
  // 2 and then to 0.
  for (size_t i = resultInfos.size(); i-- > 0;) resultNames[Lower(Utf8(resultInfos[i].name))] = static_cast<int>(i);
  complete = true;
  if (!withRowid) table.clear();
  seek(0);
}

bool RecordsetState::fetchMore() {
  if (complete) return false;
  Engine &e = EngineOf(database);
  int const chunk = 256;
  // Goes on by rowid and not by an offset, so rows deleted between two chunks do not make later
  // ones be skipped. The statement is reset after each chunk, so no read stays open while the
  // caller works.
  sqlite3_stmt *st = e.cached("SELECT rowid FROM " + QuoteName(table) + " WHERE rowid > ?1 ORDER BY rowid LIMIT " +
                                  std::to_string(chunk),
                              SRC_RECORDSET);
  sqlite3_bind_int64(st, 1, lastRowid);
  int got = 0, rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row row;
    row.rowid = sqlite3_column_int64(st, 0);
    rows.push_back(row);
    lastRowid = row.rowid;
    ++got;
  }
  if (rc != SQLITE_DONE) {
    // The code is taken before the reset, and the reset comes before fail, which throws: a cached
    // statement must be ready for its next user.
    int code = sqlite3_extended_errcode(e.handle());
    sqlite3_reset(st);
    e.fail(code, SRC_RECORDSET);
  }
  sqlite3_reset(st);
  // A short chunk is the last one. A table of exactly 256 rows needs a second call, which gets 0
  // rows, sets complete and returns false.
  if (got < chunk) complete = true;
  return got > 0;
}

// Reads chunks until row i is there and says whether it exists. In a table of 1000 rows,
// ensure(300) on a fresh recordset reads two chunks, giving 512 rows. Deleted rows count as
// existing; a negative index does not.
bool RecordsetState::ensure(int i) {
  if (i < 0) return false;
  while (static_cast<size_t>(i) >= rows.size())
    if (!fetchMore() && static_cast<size_t>(i) >= rows.size()) return false;
  return true;
}

void RecordsetState::seek(int i) {
  while (ensure(i) && rows[static_cast<size_t>(i)].deleted) ++i;
  // Either the first row from i on that is not marked deleted, or one past the last row, which
  // IsEOF reports as the end.
  current = i;
}

// The reference is good only until rows grows: fetching more or inserting may move the vector's
// contents.
RecordsetState::Row &RecordsetState::currentRow() {
  if (!ensure(current)) Fail(3021, SRC_RECORDSET, "No current record.");
  Row &row = rows[static_cast<size_t>(current)];
  if (row.deleted) Fail(3167, SRC_RECORDSET, "Record is deleted.");
  return row;
}

Value const &RecordsetState::liveValue(Row &row, int tableField) {
  Engine &e = EngineOf(database);
  long long changes = sqlite3_total_changes64(e.handle());
  // One SELECT serves all fields of a row, so reading ten fields in turn queries the table once.
  // Another row, or any row written through this connection, makes the values be read again.
  if (cachedRowid != row.rowid || cachedChanges != changes) {
    TableSchema const &t = target();
    // The columns are listed in the order of t.fields, so a table field's number is also its
    // position in cachedValues. A new description means new text.
    if (liveSqlFor != schema) {
      std::string columns;
      for (auto const &f : t.fields) columns += (columns.empty() ? "" : ", ") + QuoteName(Utf8(f.name));
      liveSql = "SELECT " + columns + " FROM " + QuoteName(t.name) + " WHERE rowid = ?1";
      liveSqlFor = schema;
    }
    sqlite3_stmt *st = e.cached(liveSql, SRC_RECORDSET);
    sqlite3_bind_int64(st, 1, row.rowid);
    int rc = sqlite3_step(st);
    // Reaching the end without a row means that it no longer exists: it is marked so that later
    // moves skip it. Other results are real errors and leave the row unmarked.
    if (rc != SQLITE_ROW) {
      int code = sqlite3_extended_errcode(e.handle());
      sqlite3_reset(st);
      if (rc != SQLITE_DONE) e.fail(code, SRC_RECORDSET);
      row.deleted = true;
      Fail(3167, SRC_RECORDSET, "Record is deleted.");
    }
    cachedValues.clear();
    for (int c = 0; c < sqlite3_column_count(st); ++c) cachedValues.push_back(ColumnValue(st, c));
    sqlite3_reset(st);
    // The key is set once the values are complete, so a read that failed is not taken for a valid
    // one.
    cachedRowid = row.rowid;
    cachedChanges = changes;
  }
  if (tableField < 0 || static_cast<size_t>(tableField) >= cachedValues.size())
    Fail(3265, SRC_RECORDSET, "Item not found in this collection.");
  return cachedValues[static_cast<size_t>(tableField)];
}

// The keys of the name map are in lower case, so the name is lowered before the lookup.
int RecordsetState::field(std::string const &name) {
  auto found = names->find(Lower(name));
  if (found != names->end()) return found->second;
  Fail(3265, SRC_RECORDSET, "Item not found in this collection: no field '%s'.", name.c_str());
}

int RecordsetState::field(wchar_t const *name) {
  // Field names are ASCII as a rule: lower-cased here without a conversion.
  std::string key;
  for (wchar_t const *p = name ? name : L""; *p; ++p) {
    // At the first character outside ASCII the whole name goes to the overload that converts it,
    // and the partial key is dropped.
    if (*p > 0x7F) return field(Utf8(name));
    char c = static_cast<char>(*p);
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  auto found = names->find(key);
  if (found != names->end()) return found->second;
  Fail(3265, SRC_RECORDSET, "Item not found in this collection: no field '%s'.", key.c_str());
}

int RecordsetState::param(std::string const &name) {
  for (size_t i = 0; i < query.params.size(); ++i)
    if (SameName(query.params[i], name)) return static_cast<int>(i);
  Fail(3265, SRC_RECORDSET, "Item not found in this collection: no parameter '%s'.", name.c_str());
}

namespace {
// The values to write, by table field (a field shown twice is written once).
std::map<int, COleVariant const *> Writes(std::vector<RecordsetState::Field> const &fields,
                                          std::vector<COleVariant> const &pending) {
  // The map is ordered by table field, and the statement text and BindWrites both walk it, which
  // is what matches each mark to its value. If a query shows a column twice and both are set, the
  // later field wins.
  std::map<int, COleVariant const *> writes;
  for (size_t i = 0; i < pending.size(); ++i)
    if (pending[i].vt != VT_EMPTY) writes[fields[i].live] = &pending[i];
  return writes;
}

void BindWrites(sqlite3_stmt *st, TableSchema const &t, std::map<int, COleVariant const *> const &writes) {
  int k = 1;
  for (auto const &w : writes)
    BindVariant(st, k++, *w.second, &t.fields[static_cast<size_t>(w.first)], t.name.c_str(), SRC_RECORDSET);
}
} // namespace

void RecordsetState::insertRow() {
  Engine &e = EngineOf(database);
  TableSchema const &t = target();
  auto writes = Writes(fields, pending);
  std::string key;
  // Statements are shared by which fields are written, not by their values: fields 0 and 2 give
  // the bytes 1 and 3. A row with nothing set has the empty key and its own text.
  for (auto const &w : writes) key += static_cast<char>(w.first + 1);
  std::string &sql = t.inserts[key];
  if (sql.empty()) {
    sql = "INSERT INTO " + QuoteName(t.name);
    // SQL has no form with an empty column list, so a new row with nothing set is made from the
    // defaults alone.
    if (writes.empty()) {
      sql += " DEFAULT VALUES";
    } else {
      std::string columns, marks;
      int k = 1;
      for (auto const &w : writes) {
        columns += (columns.empty() ? "" : ", ") + QuoteName(Utf8(t.fields[static_cast<size_t>(w.first)].name));
        marks += (marks.empty() ? "?" : ", ?") + std::to_string(k++);
      }
      // For fields a and c this ends as (a, c) VALUES (?1, ?2), with numbers in the order
      // BindWrites uses.
      sql += " (" + columns + ") VALUES (" + marks + ")";
    }
  }
  sqlite3_stmt *st = e.cached(sql, SRC_RECORDSET);
  BindWrites(st, t, writes);
  e.stepDone(st, SRC_RECORDSET);
  long long rowid = sqlite3_last_insert_rowid(e.handle());
  // The row is added by hand only when fetchMore would not find it. With 256 as the last rowid of
  // an unfinished table, a new row 900 comes with a later chunk and would otherwise appear twice,
  // while a new row 40 lies behind and is appended. A query is always complete, so its new row is
  // appended without testing the query's condition.
  if (complete || rowid <= lastRowid) {
    Row row;
    row.rowid = rowid;
    size_t cachedCount = 0;
    for (auto const &f : fields)
      if (f.cached >= 0) ++cachedCount;
    // Computed fields are not worked out for a new row; they get default values until the query
    // runs again.
    row.values.assign(cachedCount, Value());
    rows.push_back(row);
  }
  hasLastModified = true;
  // The current position does not move to the new row; GetLastModifiedBookmark leads there.
  lastModified = rowid;
}

void RecordsetState::updateRow() {
  Row &row = currentRow();
  Engine &e = EngineOf(database);
  TableSchema const &t = target();
  auto writes = Writes(fields, pending);
  // An Edit in which nothing was set runs no statement and does not count as a modification.
  if (writes.empty()) return;
  std::string sets;
  int k = 1;
  for (auto const &w : writes)
    sets += (sets.empty() ? "" : ", ") + QuoteName(Utf8(t.fields[static_cast<size_t>(w.first)].name)) + " = ?" +
            std::to_string(k++);
  // After the loop k is the next free number and serves the rowid: two written fields take ?1 and
  // ?2, the rowid ?3.
  sqlite3_stmt *st = e.cached("UPDATE " + QuoteName(t.name) + " SET " + sets + " WHERE rowid = ?" + std::to_string(k),
                              SRC_RECORDSET);
  BindWrites(st, t, writes);
  sqlite3_bind_int64(st, k, row.rowid);
  e.stepDone(st, SRC_RECORDSET);
  // SQLite counts a matched row even if its values stay the same, so 0 means that the row is gone.
  if (sqlite3_changes(e.handle()) == 0) {
    row.deleted = true;
    Fail(3167, SRC_RECORDSET, "Record is deleted.");
  }
  hasLastModified = true;
  lastModified = row.rowid;
}

} // namespace daodb

using namespace daodb;

CDaoRecordset::CDaoRecordset(CDaoDatabase *database) : database(database) {}

CDaoRecordset::~CDaoRecordset() = default;

RecordsetState &CDaoRecordset::state() {
  if (!rs) Fail(3420, SRC_RECORDSET, "Object invalid or no longer set: the recordset is not open.");
  return *rs;
}

void CDaoRecordset::Open(CDaoTableDef *tableDef, int, int) {
  Close();
  if (!tableDef || !tableDef->IsOpen()) Fail(3420, SRC_RECORDSET, "Object invalid or no longer set: no open table.");
  // Built in a local and taken over when opening has succeeded, so a failure leaves the recordset
  // closed.
  auto s = std::make_unique<RecordsetState>(database);
  s->openTable(Utf8(tableDef->GetName()));
  rs = std::move(s);
}

void CDaoRecordset::Open(CDaoQueryDef *queryDef, int, int) {
  Close();
  if (!queryDef || !queryDef->IsOpen()) Fail(3420, SRC_RECORDSET, "Object invalid or no longer set: no open query.");
  auto s = std::make_unique<RecordsetState>(database);
  // The statement and its values are copied, so changing the query definition afterwards does not
  // affect this recordset.
  s->openQuery(queryDef->translated(), queryDef->paramValues());
  rs = std::move(s);
}

void CDaoRecordset::Open(int type, wchar_t const *source, int) {
  Close();
  auto s = std::make_unique<RecordsetState>(database);
  // Only dbOpenTable takes source as a table name; with every other type it is read as statement
  // text.
  if (type == dbOpenTable) {
    s->openTable(Utf8(source));
  } else {
    CDaoQueryDef query(database);
    query.Create(nullptr, source);
    s->openQuery(query.translated(), query.paramValues());
  }
  rs = std::move(s);
}

void CDaoRecordset::Close() { rs.reset(); }

bool CDaoRecordset::IsOpen() const { return rs != nullptr; }

bool CDaoRecordset::CanUpdate() const { return rs && !rs->table.empty() && !database->engine().readOnly(); }

void CDaoRecordset::Requery() { state().requery(); }

// May read a chunk to find out. A current row that was just deleted is not the end: its position
// still exists.
bool CDaoRecordset::IsEOF() { return !state().ensure(state().current); }

bool CDaoRecordset::IsBOF() {
  RecordsetState &s = state();
  return s.current < 0 || !s.ensure(0);
}

void CDaoRecordset::MoveFirst() {
  RecordsetState &s = state();
  s.cancelEdit();
  s.seek(0);
}

void CDaoRecordset::MoveNext() {
  RecordsetState &s = state();
  // Tested before cancelEdit, so a move refused at the end leaves an edit in progress intact. A
  // move that goes ahead discards unsaved values.
  if (!s.ensure(s.current)) Fail(3021, SRC_RECORDSET, "No current record.");
  s.cancelEdit();
  s.seek(s.current + 1);
}

long CDaoRecordset::GetRecordCount() {
  RecordsetState &s = state();
  // Reads the rowids of a table to its end, which takes time on a large one. The current position
  // is unaffected.
  while (s.fetchMore()) {
  }
  long n = 0;
  for (auto const &row : s.rows)
    if (!row.deleted) ++n;
  return n;
}

namespace {
void CheckWritable(RecordsetState &s, CDaoDatabase *database) {
  if (s.table.empty() || database->engine().readOnly())
    Fail(3027, SRC_RECORDSET, "Cannot update. Database or object is read-only.");
}
} // namespace

void CDaoRecordset::AddNew() {
  RecordsetState &s = state();
  CheckWritable(s, database);
  // Needs no current row, so it also works on an empty recordset. Values from an edit not yet
  // saved are dropped.
  s.cancelEdit();
  s.editMode = dbEditAdd;
}

void CDaoRecordset::Edit() {
  RecordsetState &s = state();
  CheckWritable(s, database);
  s.cancelEdit();
  // Called for its check, after the earlier edit is cancelled: if there is no row to edit, no edit
  // mode remains.
  s.currentRow();
  s.editMode = dbEditInProgress;
}

void CDaoRecordset::Update() {
  RecordsetState &s = state();
  if (s.editMode == dbEditNone) Fail(3020, SRC_RECORDSET, "Update or CancelUpdate without AddNew or Edit.");
  if (s.editMode == dbEditAdd) s.insertRow();
  else s.updateRow();
  // Reached only on success. If a rule of the table refuses the row, the mode and the values stay,
  // so the caller can correct a field and call Update again.
  s.cancelEdit();
}

void CDaoRecordset::CancelUpdate() { state().cancelEdit(); }

void CDaoRecordset::Delete() {
  RecordsetState &s = state();
  CheckWritable(s, database);
  s.cancelEdit();
  RecordsetState::Row &row = s.currentRow();
  Engine &e = database->engine();
  sqlite3_stmt *st = e.cached("DELETE FROM " + QuoteName(s.target().name) + " WHERE rowid = ?1", SRC_RECORDSET);
  sqlite3_bind_int64(st, 1, row.rowid);
  e.stepDone(st, SRC_RECORDSET);
  // The row stays current and keeps its place. Reading it now fails with error 3167 until a move
  // leaves it.
  row.deleted = true;
}

int CDaoRecordset::GetEditMode() const { return rs ? rs->editMode : dbEditNone; }

short CDaoRecordset::GetFieldCount() { return static_cast<short>(state().fields.size()); }

void CDaoRecordset::GetFieldInfo(int index, CDaoFieldInfo &info, DWORD level) {
  RecordsetState &s = state();
  if (index < 0 || index >= static_cast<int>(s.fields.size()))
    Fail(3265, SRC_RECORDSET, "Item not found in this collection.");
  info = s.info(index);
  if (!(level & DaoSecondaryInfo)) info.validationRule = info.defaultValue = info.validationText = JString();
}

void CDaoRecordset::GetFieldInfo(wchar_t const *name, CDaoFieldInfo &info, DWORD level) {
  GetFieldInfo(state().field(name), info, level);
}

COleVariant CDaoRecordset::GetFieldValue(wchar_t const *name) { return GetFieldValue(state().field(name)); }

COleVariant CDaoRecordset::GetFieldValue(int index) {
  RecordsetState &s = state();
  if (index < 0 || index >= static_cast<int>(s.fields.size()))
    Fail(3265, SRC_RECORDSET, "Item not found in this collection.");
  // Values set but not yet saved come first. In a new row an unset field reads as null, even if
  // the table has a default for it; in an edit it falls through to the stored value.
  if (s.editMode != dbEditNone) {
    COleVariant const &p = s.pending[static_cast<size_t>(index)];
    if (p.vt != VT_EMPTY) return p;
    if (s.editMode == dbEditAdd) return COleVariant::Null();
  }
  RecordsetState::Row &row = s.currentRow();
  RecordsetState::Field const &f = s.fields[static_cast<size_t>(index)];
  // A computed field keeps the value from when the query ran, even after an Update to the columns
  // it was made from.
  Value const &v = f.live >= 0 ? s.liveValue(row, f.live) : row.values[static_cast<size_t>(f.cached)];
  return ValueVariant(v, s.info(index).type);
}

void CDaoRecordset::SetFieldValue(wchar_t const *name, VARIANT const &value) {
  SetFieldValue(state().field(name), value);
}

void CDaoRecordset::SetFieldValue(int index, VARIANT const &value) {
  RecordsetState &s = state();
  if (index < 0 || index >= static_cast<int>(s.fields.size()))
    Fail(3265, SRC_RECORDSET, "Item not found in this collection.");
  if (s.editMode == dbEditNone) Fail(3020, SRC_RECORDSET, "Update or CancelUpdate without AddNew or Edit.");
  RecordsetState::Field const &f = s.fields[static_cast<size_t>(index)];
  CDaoFieldInfo const &info = s.info(index);
  // Computed fields can't be written at all. An auto-increment field may be given a value in a new
  // row but not changed in an existing one.
  if (f.live < 0 || (s.editMode == dbEditInProgress && (info.attributes & dbAutoIncrField)))
    Fail(3164, SRC_RECORDSET, "Field '%S' cannot be updated.", &info.name);
  // A null is written as a null; an empty variant would mean nothing written.
  s.pending[static_cast<size_t>(index)] = value.vt == VT_EMPTY ? COleVariant::Null() : COleVariant(value);
  s.anyPending = true;
}

void CDaoRecordset::SetFieldValueNull(wchar_t const *name) { SetFieldValue(name, COleVariant::Null()); }

void CDaoRecordset::SetFieldValueNull(int index) { SetFieldValue(index, COleVariant::Null()); }

void CDaoRecordset::SetParamValue(int index, VARIANT const &value) {
  RecordsetState &s = state();
  if (index < 0 || index >= static_cast<int>(s.paramValues.size()))
    Fail(3265, SRC_RECORDSET, "Item not found in this collection.");
  // Stored only: the rows change when Requery binds the values again. A table has no parameters,
  // so any index is refused.
  s.paramValues[static_cast<size_t>(index)] = value;
}

void CDaoRecordset::SetParamValue(wchar_t const *name, VARIANT const &value) {
  RecordsetState &s = state();
  s.paramValues[static_cast<size_t>(s.param(Utf8(name)))] = value;
}

COleVariant CDaoRecordset::GetBookmark() {
  RecordsetState &s = state();
  // Called for its check, so that no bookmark is given out past the end or on a deleted row.
  s.currentRow();
  // A bookmark is the position counted from 1: row index 4 gives 5. It holds until Requery, since
  // rows are never removed in between.
  return COleVariant(static_cast<long>(s.current + 1));
}

void CDaoRecordset::SetBookmark(VARIANT const &bookmark) {
  RecordsetState &s = state();
  // A variant of another type becomes -1, which ensure refuses, so it ends as an invalid bookmark
  // like a number out of range.
  int i = bookmark.vt == VT_I4 ? static_cast<int>(bookmark.lVal) - 1 : -1;
  if (!s.ensure(i) || s.rows[static_cast<size_t>(i)].deleted) Fail(3159, SRC_RECORDSET, "Not a valid bookmark.");
  // Follows the check, so a bad bookmark leaves both the position and an edit in progress as they
  // were.
  s.cancelEdit();
  s.current = i;
}

COleVariant CDaoRecordset::GetLastModifiedBookmark() {
  RecordsetState &s = state();
  if (s.hasLastModified) {
    // Searches by rowid from the start and reads further chunks as it goes, because a row inserted
    // beyond those read so far is not in rows yet. The current position stays; the caller passes
    // the result to SetBookmark to go there.
    for (int i = 0; s.ensure(i); ++i)
      if (s.rows[static_cast<size_t>(i)].rowid == s.lastModified && !s.rows[static_cast<size_t>(i)].deleted)
        return COleVariant(static_cast<long>(i + 1));
  }
  Fail(3021, SRC_RECORDSET, "No current record.");
}
