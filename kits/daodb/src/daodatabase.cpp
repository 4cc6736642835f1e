// CDaoDatabase and its workspace: opening and making database files, their
// tables, stored queries, relations and properties, and transactions.
#include "engine.h"
#include "sqltext.h"
#include <daodb/daodatabase.h>
#include <daodb/daoquerydef.h>
#include <cstring>

using namespace daodb;

// The workspace

void CDaoWorkspace::BeginTrans() {
  Engine &e = database->engine();
  // Transactions do not nest: a second BeginTrans fails here before SQLite sees another BEGIN.
  // Nested units of work use BeginSavepoint instead.
  if (e.inTransaction()) Fail(3003, SRC_WORKSPACE, "Could not start transaction; too many transactions already nested.");
  e.exec("BEGIN", SRC_WORKSPACE);
}

void CDaoWorkspace::CommitTrans() {
  Engine &e = database->engine();
  if (!e.inTransaction())
    Fail(3034, SRC_WORKSPACE, "You tried to commit or roll back a transaction without first beginning a transaction.");
  // No schemaChanged call is needed, unlike in Rollback: a commit keeps the schema that the
  // transaction's own statements already saw.
  e.exec("COMMIT", SRC_WORKSPACE);
}

void CDaoWorkspace::Rollback() {
  Engine &e = database->engine();
  if (!e.inTransaction())
    Fail(3034, SRC_WORKSPACE, "You tried to commit or roll back a transaction without first beginning a transaction.");
  e.exec("ROLLBACK", SRC_WORKSPACE);
  // What the transaction did to the schema is undone too.
  e.schemaChanged();
}

namespace {

// Outside a transaction SQLite lets SAVEPOINT start one and the matching RELEASE commit it. This
// check keeps savepoints inside a BeginTrans, so that releasing one does not commit.
void CheckInTransaction(Engine &e) {
  if (!e.inTransaction())
    Fail(3034, SRC_WORKSPACE, "You tried to use a savepoint without first beginning a transaction.");
}

// A savepoint name is an identifier and cannot be bound as a parameter, so it is checked and
// quoted before it joins the statement text. Null is handled as an empty name.
std::string SavepointName(wchar_t const *name) {
  std::string n = Utf8(name ? name : L"");
  CheckName(n, SRC_WORKSPACE);
  return QuoteName(n);
}

} // namespace

void CDaoWorkspace::BeginSavepoint(wchar_t const *name) {
  Engine &e = database->engine();
  CheckInTransaction(e);
  // The same name may be used again while it is still active; SQLite then takes the most recent
  // one for a release or a rollback.
  e.exec("SAVEPOINT " + SavepointName(name), SRC_WORKSPACE);
}

void CDaoWorkspace::ReleaseSavepoint(wchar_t const *name) {
  Engine &e = database->engine();
  CheckInTransaction(e);
  // The changes since the savepoint are kept and join the enclosing savepoint or transaction. They
  // become permanent with CommitTrans, and Rollback still undoes them.
  e.exec("RELEASE " + SavepointName(name), SRC_WORKSPACE);
}

void CDaoWorkspace::RollbackToSavepoint(wchar_t const *name) {
  Engine &e = database->engine();
  CheckInTransaction(e);
  std::string quoted = SavepointName(name);
  e.exec("ROLLBACK TO " + quoted, SRC_WORKSPACE);
  // What was done to the schema since the savepoint is undone too.
  e.schemaChanged();
  // ROLLBACK TO undoes the work but leaves the savepoint active. The release removes it, so
  // another rollback to this name needs a new BeginSavepoint.
  e.exec("RELEASE " + quoted, SRC_WORKSPACE);
}

// IsOpen is tested first because engine() fails on a closed database, and this question should be
// answered with false.
bool CDaoWorkspace::IsInTransaction() const { return database->IsOpen() && database->engine().inTransaction(); }

// Opening and making files

namespace {

std::wstring FullPath(wchar_t const *path) {
  if (!path || !*path) Fail(3044, SRC_DATABASE, "'' is not a valid path.");
  wchar_t full[MAX_PATH * 2];
  // On success n is the length without the terminator; when the buffer is too small it is the size
  // needed. With MAX_PATH 260 the buffer holds 520 characters, so a path of 519 fits and any n of
  // 520 or more is refused. A relative path is resolved against the current directory.
  DWORD n = GetFullPathNameW(path, MAX_PATH * 2, full, nullptr);
  if (n == 0 || n >= MAX_PATH * 2) Fail(3044, SRC_DATABASE, "'%U' is not a valid path.", path);
  return full;
}

// The first bytes of every SQLite database file.
bool HasEngineHeader(std::wstring const &path) {
  // Sharing is wide open so that the check also works on a file another connection is using and
  // does not get in its way.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    Fail(3051, SRC_DATABASE,
         "The database engine cannot open the file '%U'. It is already opened exclusively by another user, or you "
         "need permission to view its data.",
         path.c_str());
  // A SQLite header is 100 bytes long, so a shorter file fails the size test. The comparison takes
  // 16 bytes: the 15 visible characters and the zero that follows them.
  char header[100] = {};
  DWORD got = 0;
  BOOL ok = ReadFile(h, header, sizeof header, &got, nullptr);
  CloseHandle(h);
  return ok && got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

// Settings that belong to the connection and are not stored in the file, so they are made again
// for each one. The timeout lets a statement wait up to 3000 milliseconds for another connection's
// lock before it fails as busy.
void Configure(Engine &e, bool exclusive) {
  sqlite3 *db = e.handle();
  sqlite3_busy_timeout(db, 3000);
  // The file is outside input: its schema may call no function with side
  // effects, and nothing may write into the engine's own tables.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // SQLite ignores a change of foreign_keys inside a transaction, so it is set here, before a
  // caller can begin one. Relations depend on it.
  e.exec("PRAGMA foreign_keys = ON; PRAGMA cell_size_check = ON", SRC_DATABASE);
  // In this mode the connection keeps the locks it obtains instead of giving them up after each
  // transaction.
  if (exclusive) e.exec("PRAGMA locking_mode = EXCLUSIVE", SRC_DATABASE);
}

std::unique_ptr<Engine> Connect(std::wstring const &path, int flags, bool exclusive) {
  InitializeEngine();
  sqlite3 *db = nullptr;
  int rc = sqlite3_open_v2(Utf8(path.c_str()).c_str(), &db, flags, nullptr);
  // SQLite normally supplies a handle even when opening fails. It is wrapped before rc is examined
  // so that the failure can be reported through the engine.
  auto engine = std::make_unique<Engine>(db, JString(path.c_str()));
  if (rc != SQLITE_OK) engine->fail(rc, SRC_DATABASE);
  sqlite3_extended_result_codes(db, 1);
  Configure(*engine, exclusive);
  // Reading the schema tells a damaged file before anyone uses it.
  engine->exec("SELECT count(*) FROM sqlite_schema", SRC_DATABASE);
  return engine;
}

} // namespace

CDaoDatabase::CDaoDatabase() : workspace(this), recordsAffected(0) {}

CDaoDatabase::~CDaoDatabase() { connection.reset(); }

void CDaoDatabase::Create(wchar_t const *path, wchar_t const *locale, int options) {
  // The database open so far is closed first, so a Create that fails leaves this object closed.
  Close();
  std::wstring full = FullPath(path);
  // CREATE_NEW tests for the file and makes it in one step, so an existing file is never
  // overwritten. The result is an empty file, which SQLite accepts as a new database.
  HANDLE h = CreateFileW(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Read at once, before another system call can replace the error code.
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) Fail(3204, SRC_DATABASE, "Database already exists.");
    Fail(3044, SRC_DATABASE, "'%U' is not a valid path.", full.c_str());
  }
  // The handle was opened without sharing, so Connect could not open the file while it is held.
  CloseHandle(h);
  try {
    connection = Connect(full, SQLITE_OPEN_READWRITE, false);
    connection->ensureMetadata();
    // The option selects just the text kept as a property: dbVersion30 gives 3.0 and any other
    // value gives 4.0.
    SetProperty(L"Version", options == dbVersion30 ? L"3.0" : L"4.0");
    SetProperty(L"Locale", locale ? locale : L"");
  } catch (...) {
    // The connection goes first because Windows does not remove a file that SQLite still holds
    // open. Deleting is right here since the try block is reached only after this call made the
    // file itself.
    connection.reset();
    DeleteFileW(full.c_str());
    throw;
  }
}

void CDaoDatabase::Open(wchar_t const *path, bool exclusive, bool readOnly, wchar_t const *) {
  Close();
  std::wstring full = FullPath(path);
  DWORD attributes = GetFileAttributesW(full.c_str());
  // A directory has attributes too, so it is ruled out here and reported as a missing file.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    Fail(3024, SRC_DATABASE, "Could not find file '%U'.", full.c_str());
  // SQLite would accept an empty file as a new database and report a foreign one only on first
  // reading it. The header test refuses both before a connection is made.
  if (!HasEngineHeader(full)) Fail(3343, SRC_DATABASE, "Unrecognized database format '%U'.", full.c_str());
  // A file marked read-only is read only, whoever runs the program.
  if (attributes & FILE_ATTRIBUTE_READONLY) readOnly = true;
  connection = Connect(full, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, exclusive);
}

void CDaoDatabase::Close() { connection.reset(); }

bool CDaoDatabase::IsOpen() const { return connection != nullptr; }

// A closed database answers with an empty string instead of failing.
JString CDaoDatabase::GetName() const { return connection ? connection->path() : JString(); }

bool CDaoDatabase::CanUpdate() const { return connection && !connection->readOnly(); }

// The common way to the connection for the methods here, and the place where a closed database
// becomes error 3420. The reference ends with Close, Open or Create, since each resets the
// connection.
Engine &CDaoDatabase::engine() {
  if (!connection) Fail(3420, SRC_DATABASE, "Object invalid or no longer set: the database is not open.");
  return *connection;
}

// Tables

short CDaoDatabase::GetTableDefCount() { return static_cast<short>(engine().tableNames().size()); }

namespace {
void FillTableInfo(Engine &e, std::string const &name, CDaoTableDefInfo &info, DWORD level) {
  // Starts from a fresh description so that nothing remains from an earlier use of the caller's
  // object.
  info = CDaoTableDefInfo();
  info.name = Wide(name);
  info.updatable = !e.readOnly();
  // Counting makes SQLite go through the table, so the count is taken only on request; otherwise
  // the default recordCount stands.
  if (level & DaoSecondaryInfo) {
    Statement count(e, "SELECT count(*) FROM " + QuoteName(name), SRC_TABLEDEF);
    info.recordCount = count.step() ? static_cast<long>(count.integer(0)) : 0;
  }
}

// Finds a table the caller may work with and returns its name as the schema spells it. Views and
// the tables of SQLite and of this library are reported as missing. The prefix test is on the
// lower-case name, so DAODB_Queries is refused like daodb_queries.
std::string UserTable(Engine &e, std::string const &name) {
  TableSchema const *t = e.table(name);
  std::string lower = Lower(name);
  if (!t || t->isView || lower.compare(0, 7, "sqlite_") == 0 || lower.compare(0, 6, "daodb_") == 0)
    Fail(3265, SRC_DATABASE, "Item not found in this collection: no table '%s'.", name.c_str());
  return t->name;
}
} // namespace

void CDaoDatabase::GetTableDefInfo(int index, CDaoTableDefInfo &info, DWORD level) {
  // The list is fetched anew on each call, so an index may mean another table once tables have
  // been added or deleted.
  std::vector<std::string> names = engine().tableNames();
  if (index < 0 || index >= static_cast<int>(names.size()))
    Fail(3265, SRC_DATABASE, "Item not found in this collection.");
  FillTableInfo(engine(), names[index], info, level);
}

void CDaoDatabase::GetTableDefInfo(wchar_t const *name, CDaoTableDefInfo &info, DWORD level) {
  FillTableInfo(engine(), UserTable(engine(), Utf8(name)), info, level);
}

void CDaoDatabase::DeleteTableDef(wchar_t const *name) {
  Engine &e = engine();
  std::string table = UserTable(e, Utf8(name));
  // Either side of a relation blocks the deletion; DeleteRelation has to come first.
  for (auto const &r : e.relations())
    if (SameName(r.table, table) || SameName(r.foreignTable, table))
      Fail(3303, SRC_DATABASE, "Cannot delete the table '%s'. It is part of the relationship '%s'.", table.c_str(),
           r.name.c_str());
  // One savepoint covers the table and its metadata, so that neither is removed without the other.
  // It works within a caller's transaction as well as outside one.
  Savepoint work(e, SRC_DATABASE);
  e.exec("DROP TABLE " + QuoteName(table), SRC_DATABASE);
  DropTableMetadata(e, table);
  work.release();
  e.schemaChanged();
}

// Stored queries

short CDaoDatabase::GetQueryDefCount() { return static_cast<short>(engine().storedQueries().size()); }

namespace {
void FillQueryInfo(std::string const &name, std::string const &sql, CDaoQueryDefInfo &info, DWORD level) {
  info = CDaoQueryDefInfo();
  info.name = Wide(name);
  info.type = StatementType(sql);
  // Derived from the statement's type, so it cannot disagree with info.type.
  info.returnsRecords = info.type == dbQSelect;
  if (level & DaoSecondaryInfo) info.sql = Wide(sql);
}
} // namespace

void CDaoDatabase::GetQueryDefInfo(int index, CDaoQueryDefInfo &info, DWORD level) {
  auto queries = engine().storedQueries();
  if (index < 0 || index >= static_cast<int>(queries.size()))
    Fail(3265, SRC_DATABASE, "Item not found in this collection.");
  FillQueryInfo(queries[index].first, queries[index].second, info, level);
}

void CDaoDatabase::GetQueryDefInfo(wchar_t const *name, CDaoQueryDefInfo &info, DWORD level) {
  std::string stored, sql;
  if (!engine().findQuery(Utf8(name), &stored, &sql))
    Fail(3265, SRC_DATABASE, "Item not found in this collection: no query '%U'.", name ? name : L"");
  FillQueryInfo(stored, sql, info, level);
}

void CDaoDatabase::DeleteQueryDef(wchar_t const *name) {
  Engine &e = engine();
  std::string stored;
  if (!e.findQuery(Utf8(name), &stored, nullptr))
    Fail(3265, SRC_DATABASE, "Item not found in this collection: no query '%U'.", name ? name : L"");
  // Found out before anything is deleted. MakeView gives a view only to a SELECT without
  // parameters, and DROP VIEW would fail for the other queries.
  bool view = e.table(stored) && e.table(stored)->isView;
  Savepoint work(e, SRC_DATABASE);
  Statement del(e, "DELETE FROM daodb_queries WHERE name = ?1", SRC_DATABASE);
  // The stored spelling is bound, not the caller's, so the row is matched whatever case the caller
  // used.
  del.bind(1, stored).run();
  if (view) e.exec("DROP VIEW " + QuoteName(stored), SRC_DATABASE);
  work.release();
  e.schemaChanged();
}

// Relations

void CDaoDatabase::CreateRelation(wchar_t const *name, wchar_t const *table, wchar_t const *foreignTable,
                                  long attributes, wchar_t const *field, wchar_t const *foreignField) {
  Engine &e = engine();
  RelationDef r;
  r.name = Utf8(name);
  CheckName(r.name, SRC_RELATION);
  // The tests up to the unique index come before the first write, so a refused relation leaves
  // nothing to undo.
  for (auto const &other : e.relations())
    if (SameName(other.name, r.name)) Fail(3012, SRC_RELATION, "Object '%s' already exists.", r.name.c_str());
  r.table = UserTable(e, Utf8(table));
  r.foreignTable = UserTable(e, Utf8(foreignTable));
  // Copies, because writing metadata and rebuilding may replace the engine's descriptions while
  // foreign.fields is still needed for the rebuild.
  TableSchema primary = *e.table(r.table);
  TableSchema foreign = *e.table(r.foreignTable);
  int f = primary.findField(Utf8(field));
  int ff = foreign.findField(Utf8(foreignField));
  if (f < 0 || ff < 0) Fail(3265, SRC_RELATION, "Item not found in this collection: no such field of the relation.");
  r.field = Utf8(primary.fields[f].name);
  r.foreignField = Utf8(foreign.fields[ff].name);
  r.attributes = attributes;
  // The types must be equal; sizes are not compared, so text fields of 50 and 255 characters may
  // be related.
  if (primary.fields[f].type != foreign.fields[ff].type)
    Fail(3368, SRC_RELATION, "Relationship must be on the same number of fields with the same data types.");
  bool uniqueIndex = false;
  // The index must consist of this one field. A unique index on (a, b) does not count for a,
  // because a alone may repeat, and SQLite needs a unique parent key.
  for (auto const &index : primary.indexes)
    if ((index.unique || index.primary) && index.fields.getCount() == 1 &&
        SameName(Utf8(index.fields[0].name), r.field))
      uniqueIndex = true;
  if (!uniqueIndex) Fail(3173, SRC_RELATION, "No unique index found for the referenced field of the primary table.");

  e.ensureMetadata();
  Statement add(e,
                "INSERT INTO daodb_relations (name, tbl, foreign_tbl, fld, foreign_fld, attributes)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                SRC_RELATION);
  // The row is written before the rebuild because RebuildTable is not told of the relation and
  // depends on the recorded ones. A rebuild is needed since SQLite cannot add a foreign key to the
  // columns of an existing table.
  add.bind(1, r.name).bind(2, r.table).bind(3, r.foreignTable).bind(4, r.field).bind(5, r.foreignField);
  add.bind(6, static_cast<long long>(r.attributes)).run();
  try {
    RebuildTable(e, r.foreignTable, foreign.fields);
  } catch (...) {
    // Takes back the record by hand, so that no relation stays listed without its constraint, and
    // then passes on the original error.
    Statement undo(e, "DELETE FROM daodb_relations WHERE name = ?1", SRC_RELATION);
    undo.bind(1, r.name).run();
    throw;
  }
}

short CDaoDatabase::GetRelationCount() { return static_cast<short>(engine().relations().size()); }

void CDaoDatabase::GetRelationInfo(int index, CDaoRelationInfo &info, DWORD level) {
  auto list = engine().relations();
  if (index < 0 || index >= static_cast<int>(list.size())) Fail(3265, SRC_DATABASE, "Item not found in this collection.");
  RelationDef const &r = list[index];
  info = CDaoRelationInfo();
  info.name = Wide(r.name);
  info.table = Wide(r.table);
  info.foreignTable = Wide(r.foreignTable);
  info.attributes = r.attributes;
  // A relation joins exactly one pair of fields, so the list gets one entry, and only at the
  // secondary level.
  if (level & DaoSecondaryInfo) {
    CDaoRelationFieldInfo f;
    f.name = Wide(r.field);
    f.foreignName = Wide(r.foreignField);
    info.fields.add(f);
  }
}

void CDaoDatabase::DeleteRelation(wchar_t const *name) {
  Engine &e = engine();
  RelationDef found;
  bool known = false;
  for (auto const &r : e.relations())
    if (SameName(r.name, Utf8(name))) {
      // A copy is kept because the row is deleted next and may have to be written back.
      found = r;
      known = true;
    }
  if (!known) Fail(3265, SRC_RELATION, "Item not found in this collection: no relation '%U'.", name ? name : L"");
  Statement del(e, "DELETE FROM daodb_relations WHERE name = ?1", SRC_RELATION);
  del.bind(1, found.name).run();
  try {
    // With the row gone, the foreign table is rebuilt from its present fields without this
    // relation's constraint.
    RebuildTable(e, found.foreignTable, e.table(found.foreignTable)->fields);
  } catch (...) {
    Statement undo(e,
                   "INSERT INTO daodb_relations (name, tbl, foreign_tbl, fld, foreign_fld, attributes)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                   SRC_RELATION);
    undo.bind(1, found.name).bind(2, found.table).bind(3, found.foreignTable).bind(4, found.field);
    undo.bind(5, found.foreignField).bind(6, static_cast<long long>(found.attributes)).run();
    throw;
  }
}

// Statements and properties

void CDaoDatabase::Execute(wchar_t const *sql, int options) {
  // A temporary query without a name does the work, so this path has the checks of
  // CDaoQueryDef::Execute. If it throws, recordsAffected keeps its earlier value.
  CDaoQueryDef query(this);
  query.Create(nullptr, sql);
  query.Execute(options);
  recordsAffected = query.GetRecordsAffected();
}

bool CDaoDatabase::HasProperty(wchar_t const *name) {
  Engine &e = engine();
  // A database without the metadata tables has no properties. Testing first avoids an error for
  // the missing table and, unlike ensureMetadata, needs no write.
  if (!e.hasMetadata()) return false;
  Statement get(e, "SELECT 1 FROM daodb_properties WHERE name = ?1", SRC_PROPERTY);
  return get.bind(1, Utf8(name)).step();
}

JString CDaoDatabase::GetProperty(wchar_t const *name) {
  Engine &e = engine();
  if (e.hasMetadata()) {
    Statement get(e, "SELECT value FROM daodb_properties WHERE name = ?1", SRC_PROPERTY);
    if (get.bind(1, Utf8(name)).step()) return Wide(get.text(0));
  }
  Fail(3270, SRC_PROPERTY, "Property not found: '%U'.", name ? name : L"");
}

void CDaoDatabase::SetProperty(wchar_t const *name, wchar_t const *value) {
  Engine &e = engine();
  std::string key = Utf8(name);
  // The name is checked before ensureMetadata, so a refused name does not cause the tables to be
  // made.
  CheckName(key, SRC_PROPERTY);
  e.ensureMetadata();
  Statement set(e, "INSERT OR REPLACE INTO daodb_properties (name, value) VALUES (?1, ?2)", SRC_PROPERTY);
  set.bind(1, key).bind(2, Utf8(value)).run();
}
