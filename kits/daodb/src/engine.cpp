// The connection to the engine: statements, errors, the schema as the layer
// reads it, and the engine's memory.
#include "engine.h"
#include <tavik/jmemory.h>
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace daodb {

// These name the kind of object at fault; Fail puts them into the exception as its source.
wchar_t const SRC_WORKSPACE[] = L"DAO.Workspace";
wchar_t const SRC_DATABASE[] = L"DAO.Database";
wchar_t const SRC_TABLEDEF[] = L"DAO.TableDef";
wchar_t const SRC_QUERYDEF[] = L"DAO.QueryDef";
wchar_t const SRC_RECORDSET[] = L"DAO.Recordset";
wchar_t const SRC_FIELD[] = L"DAO.Field";
wchar_t const SRC_INDEX[] = L"DAO.Index";
wchar_t const SRC_RELATION[] = L"DAO.Relation";
wchar_t const SRC_PROPERTY[] = L"DAO.Property";

// Formats the message and throws, so it does not return; code after a call to it relies on that.
// Callers pass a char pointer for %s and the address of a JString for %S.
void Fail(long code, wchar_t const *source, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  throw CDaoException(code, JString(source), text);
}

// Null and empty text both give an empty string, so callers need not test their pointers first.
std::string Utf8(wchar_t const *text) {
  if (!text || !*text) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The length n includes the terminator. "abc" gives n = 4 and a string of 3; the second call
  // writes its fourth byte over the string's own terminator.
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
  return out;
}

std::string Utf8(JString const &text) { return Utf8(static_cast<wchar_t const *>(text)); }

// Reads up to the first zero byte, so text with an embedded zero is cut there, also through the
// std::string overload. A failed conversion gives an empty string.
JString Wide(char const *utf8) {
  if (!utf8 || !*utf8) return JString();
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 1) return JString();
  std::wstring out(n - 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], n);
  return JString::fromUnits(out.data(), n - 1);
}

JString Wide(std::string const &utf8) { return Wide(utf8.c_str()); }

namespace {
// Wraps the text in q and doubles each q inside it: with a double quote, a"b becomes "a""b". This
// keeps a quote in the text from ending the SQL literal early.
std::string Quoted(std::string const &s, char q) {
  std::string out(1, q);
  for (char c : s) {
    out += c;
    if (c == q) out += q;
  }
  out += q;
  return out;
}
} // namespace

// Double quotes mark an SQL identifier, single quotes a text literal; the two are not
// interchangeable.
std::string QuoteName(std::string const &name) { return Quoted(name, '"'); }
std::string QuoteText(std::string const &text) { return Quoted(text, '\''); }

// Folds only A to Z and leaves the bytes of other UTF-8 characters alone, whatever the locale.
// SQLite's NOCASE folds the same letters, so lookups here agree with those in the metadata tables.
std::string Lower(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool SameName(std::string const &a, std::string const &b) { return a.size() == b.size() && Lower(a) == Lower(b); }

// The limit of 64 counts UTF-8 bytes, not characters: 32 two-byte letters pass, 33 do not.
// Excluding the dot matters to Engine::fail, which splits "table.field" at the first one.
bool IsValidName(std::string const &name) {
  if (name.empty() || name.size() > 64 || name[0] == ' ') return false;
  // Taken as unsigned so that bytes from 0x80 up are not negative and mistaken for control
  // characters. The control test also stops a zero byte, which strchr would match at its
  // terminator.
  for (unsigned char c : name)
    if (c < 0x20 || std::strchr(".!`[]", c)) return false;
  return true;
}

void CheckName(std::string const &name, wchar_t const *source) {
  if (!IsValidName(name))
    Fail(3125, source,
         "'%s' is not a valid name. Make sure that it does not include invalid characters or punctuation and that it "
         "is not too long.",
         name.c_str());
}

// The engine's blocks carry their size in front, as the engine asks to know it.
namespace {
// Allocates 8 bytes more than asked, stores n there and returns the address after it: a request
// for 24 takes 32. The header is 8 bytes so that the result keeps 8-byte alignment.
void *EngineMalloc(int n) {
  auto *block = static_cast<int64_t *>(Malloc(static_cast<size_t>(n) + 8));
  if (!block) return nullptr;
  block[0] = n;
  return block + 1;
}
// Steps back over the header to the address that Malloc gave; the engine's own pointer is not one
// that Free knows.
void EngineFree(void *p) {
  if (p) Free(static_cast<int64_t *>(p) - 1);
}
// The header moves along with the data, so only the stored size has to be renewed.
void *EngineRealloc(void *p, int n) {
  if (!p) return EngineMalloc(n);
  auto *block = static_cast<int64_t *>(Realloc(static_cast<int64_t *>(p) - 1, static_cast<size_t>(n) + 8));
  if (!block) return nullptr;
  block[0] = n;
  return block + 1;
}
int EngineSize(void *p) { return p ? static_cast<int>(static_cast<int64_t *>(p)[-1]) : 0; }
// Rounds up to a multiple of 8: 13 becomes 16, and 16 stays 16.
int EngineRoundup(int n) { return (n + 7) & ~7; }
int EngineInit(void *) { return SQLITE_OK; }
void EngineShutdown(void *) {}
} // namespace

// Does its work once per process, even when several threads call it together.
void InitializeEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    static sqlite3_mem_methods const methods = {EngineMalloc,  EngineFree, EngineRealloc, EngineSize,
                                                EngineRoundup, EngineInit, EngineShutdown, nullptr};
    // Must come before sqlite3_initialize(), as SQLite refuses to change its allocator once it is
    // running. The table above is positional and must follow the order of sqlite3_mem_methods.
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    sqlite3_initialize();
  });
}

// Statements

Statement::Statement(Engine &engine, std::string const &sql, wchar_t const *source) : engine(&engine), source(source) {
  // Compiles only the first statement of the text; SQL with several statements belongs in
  // Engine::exec.
  int rc = sqlite3_prepare_v2(engine.handle(), sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
  if (rc != SQLITE_OK) {
    // The destructor does not run for an object whose constructor throws, so the cleanup is done
    // here.
    sqlite3_finalize(st);
    st = nullptr;
    engine.fail(rc, source);
  }
}

Statement::~Statement() { sqlite3_finalize(st); }

// Releases the statement held so far and takes over the other's. The source is left with null,
// which sqlite3_finalize ignores; the self test keeps an object from finalizing the statement it
// is to keep.
Statement &Statement::operator=(Statement &&o) noexcept {
  if (this != &o) {
    sqlite3_finalize(st);
    engine = o.engine;
    st = o.st;
    source = o.source;
    o.st = nullptr;
  }
  return *this;
}

// True means a row is ready to read, false that the statement has finished; anything else throws.
bool Statement::step() {
  int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The extended code is fetched before the reset, since fail() needs it to tell the kinds of
  // constraint apart.
  int code = sqlite3_extended_errcode(engine->handle());
  sqlite3_reset(st);
  engine->fail(code, source);
}

// sqlite3_reset alone keeps the bound values, so they are cleared separately; otherwise an old
// value would pass into the next run.
void Statement::reset() {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

// Parameters count from 1, while the columns read by text() count from 0. Returning the statement
// lets calls be chained, as in bind(1, a).bind(2, b).run().
Statement &Statement::bind(int i, long long v) {
  sqlite3_bind_int64(st, i, v);
  return *this;
}

Statement &Statement::bind(int i, std::string const &text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may be a temporary.
  sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement &Statement::bindNull(int i) {
  sqlite3_bind_null(st, i);
  return *this;
}

// A NULL column gives an empty string, the same as empty text. The byte count is asked for after
// the text, so that it is the length of the UTF-8 form.
std::string Statement::text(int i) const {
  auto *p = reinterpret_cast<char const *>(sqlite3_column_text(st, i));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, i))) : std::string();
}

// The connection

Engine::Engine(sqlite3 *db, JString const &path) : db(db), filePath(path) {}

// Finalizes the cached statements, which the engine owns. sqlite3_close_v2 puts off the real
// closing while a Statement elsewhere is still alive.
Engine::~Engine() {
  for (auto &s : statements) sqlite3_finalize(s.second);
  sqlite3_close_v2(db);
}

bool Engine::readOnly() const { return sqlite3_db_readonly(db, "main") == 1; }

// Runs all the statements in the text, as ensureMetadata() needs. The message is freed unread
// because fail() asks the connection for it.
void Engine::exec(std::string const &sql, wchar_t const *source) {
  char *msg = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
  sqlite3_free(msg);
  if (rc != SQLITE_OK) fail(rc, source);
}

// Hands out one shared statement per exact SQL text, reset and without bindings. It stays the
// engine's, so callers must not finalize it, and asking for the same text again restarts a
// statement still in use.
sqlite3_stmt *Engine::cached(std::string const &sql, wchar_t const *source) {
  auto found = statements.find(sql);
  if (found != statements.end()) {
    sqlite3_reset(found->second);
    sqlite3_clear_bindings(found->second);
    return found->second;
  }
  sqlite3_stmt *st = nullptr;
  // The persistent flag tells SQLite that the statement will be kept for long.
  int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    fail(rc, source);
  }
  // Statements made from many texts (one per set of columns written) are few;
  // a connection that somehow makes many keeps only the newer ones.
  if (statements.size() >= 256) {
    // With 256 texts held, a further one empties the whole cache. Pointers handed out earlier end
    // here, so none may be kept across another call to cached().
    for (auto &s : statements) sqlite3_finalize(s.second);
    statements.clear();
  }
  statements[sql] = st;
  return st;
}

// Runs a statement to its end and discards any rows. The reset, on failure as well, leaves it
// ready for reuse and ends its hold on the database.
void Engine::stepDone(sqlite3_stmt *st, wchar_t const *source) {
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    int code = sqlite3_extended_errcode(db);
    sqlite3_reset(st);
    fail(code, source);
  }
  sqlite3_reset(st);
}

// Call after any change to tables, indexes or their metadata. Pointers from table() end here; the
// object list is only marked stale by the new generation and read again when next needed.
void Engine::schemaChanged() {
  ++schemaGeneration;
  tables.clear();
  metadataKnown = -1;
}

bool Engine::hasMetadata() {
  // -1 means not looked up yet, 0 absent, 1 present. daodb_fields stands for all the metadata
  // tables, as ensureMetadata() makes them together.
  if (metadataKnown < 0) metadataKnown = objectName("daodb_fields").empty() ? 0 : 1;
  return metadataKnown == 1;
}

// The NOCASE keys make names that differ only in ASCII case count as the same entry.
void Engine::ensureMetadata() {
  if (hasMetadata()) return;
  exec("CREATE TABLE IF NOT EXISTS daodb_fields (tbl TEXT COLLATE NOCASE NOT NULL, fld TEXT COLLATE NOCASE NOT NULL,"
       " type INTEGER NOT NULL, size INTEGER NOT NULL, attributes INTEGER NOT NULL, required INTEGER NOT NULL,"
       " allow_zero INTEGER NOT NULL, rule TEXT NOT NULL, dflt TEXT NOT NULL, validation_text TEXT NOT NULL,"
       " PRIMARY KEY (tbl, fld));"
       "CREATE TABLE IF NOT EXISTS daodb_indexes (tbl TEXT COLLATE NOCASE NOT NULL, name TEXT COLLATE NOCASE NOT NULL,"
       " flags INTEGER NOT NULL, PRIMARY KEY (tbl, name));"
       "CREATE TABLE IF NOT EXISTS daodb_relations (name TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,"
       " tbl TEXT NOT NULL, foreign_tbl TEXT NOT NULL, fld TEXT NOT NULL, foreign_fld TEXT NOT NULL,"
       " attributes INTEGER NOT NULL);"
       "CREATE TABLE IF NOT EXISTS daodb_queries (name TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, sql TEXT NOT NULL);"
       "CREATE TABLE IF NOT EXISTS daodb_properties (name TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,"
       " value TEXT NOT NULL);",
       SRC_DATABASE);
  // Sets metadataKnown back to unknown; the 0 found above would otherwise hide the new tables.
  schemaChanged();
}

// Reads the list again only when the generation has moved on. Both maps are keyed by the
// lower-case name, while objects keeps the stored spelling.
void Engine::loadObjects() {
  if (objectsGeneration == schemaGeneration) return;
  objects.clear();
  objectTypes.clear();
  Statement st(*this, "SELECT name, type FROM sqlite_schema WHERE type IN ('table', 'view')", SRC_DATABASE);
  while (st.step()) {
    std::string name = st.text(0);
    objects[Lower(name)] = name;
    objectTypes[Lower(name)] = st.text(1);
  }
  // Set only after the whole list is read, so a read that throws is repeated at the next call.
  objectsGeneration = schemaGeneration;
}

// Gives the stored spelling of a table or view, or an empty string if there is none: with "Orders"
// stored, "ORDERS" returns "Orders".
std::string Engine::objectName(std::string const &name) {
  loadObjects();
  auto found = objects.find(Lower(name));
  return found == objects.end() ? std::string() : found->second;
}

namespace {
// Expects a name already in lower case; tableNames() passes the map's key.
bool IsEngineTable(std::string const &lowerName) {
  return lowerName.compare(0, 7, "sqlite_") == 0 || lowerName.compare(0, 6, "daodb_") == 0;
}
} // namespace

std::vector<std::string> Engine::tableNames() {
  loadObjects();
  std::vector<std::string> names;
  for (auto const &o : objects)
    if (objectTypes[o.first] == "table" && !IsEngineTable(o.first)) names.push_back(o.second);
  // The map's order is that of the lower-case names.
  return names;
}

// The pointer is kept alive only by the cache and ends at the next schemaChanged(). Code that
// needs the schema longer should hold the result of tableShared().
TableSchema const *Engine::table(std::string const &name) { return tableShared(name).get(); }

std::shared_ptr<TableSchema const> Engine::tableShared(std::string const &name) {
  std::string stored = objectName(name);
  if (stored.empty()) return nullptr;
  auto &slot = tables[Lower(stored)];
  // The schema is filled in a local object first. If loadTable() throws, the slot stays empty and
  // the next call loads again, rather than finding a half-read table.
  if (!slot) {
    auto t = std::make_shared<TableSchema>();
    loadTable(stored, *t);
    slot = std::move(t);
  }
  return slot;
}

std::vector<std::pair<std::string, std::string>> Engine::storedQueries() {
  std::vector<std::pair<std::string, std::string>> list;
  if (!hasMetadata()) return list;
  Statement st(*this, "SELECT name, sql FROM daodb_queries ORDER BY name", SRC_DATABASE);
  while (st.step()) list.emplace_back(st.text(0), st.text(1));
  return list;
}

// Either output pointer may be null when the caller does not need that part; both are left
// untouched if nothing is found.
bool Engine::findQuery(std::string const &name, std::string *storedName, std::string *sql) {
  if (!hasMetadata()) return false;
  sqlite3_stmt *st = cached("SELECT name, sql FROM daodb_queries WHERE name = ?1", SRC_QUERYDEF);
  sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  bool found = sqlite3_step(st) == SQLITE_ROW;
  if (found) {
    if (storedName) *storedName = reinterpret_cast<char const *>(sqlite3_column_text(st, 0));
    if (sql) *sql = reinterpret_cast<char const *>(sqlite3_column_text(st, 1));
  }
  // Comes after the strings are copied, because the column pointers do not outlive a reset.
  sqlite3_reset(st);
  return found;
}

// A database without metadata tables simply has no relations, so the list is empty.
std::vector<RelationDef> Engine::relations() {
  std::vector<RelationDef> list;
  if (!hasMetadata()) return list;
  Statement st(*this, "SELECT name, tbl, foreign_tbl, fld, foreign_fld, attributes FROM daodb_relations ORDER BY name",
               SRC_DATABASE);
  while (st.step()) {
    RelationDef r;
    r.name = st.text(0);
    r.table = st.text(1);
    r.foreignTable = st.text(2);
    r.field = st.text(3);
    r.foreignField = st.text(4);
    r.attributes = static_cast<long>(st.integer(5));
    list.push_back(r);
  }
  return list;
}

// Errors of the engine

namespace {
// Gives what follows the prefix in msg, or an empty string if the prefix is absent.
std::string After(std::string const &msg, char const *prefix) {
  size_t at = msg.find(prefix);
  return at == std::string::npos ? std::string() : msg.substr(at + std::strlen(prefix));
}

// "report.pcnt|rule" -> field "report.pcnt", kind "rule".
void SplitConstraint(std::string const &name, std::string &field, std::string &kind) {
  // Splits at the last bar, since a field name may itself contain one: "a.b|c|size" gives "a.b|c"
  // and "size".
  size_t bar = name.rfind('|');
  field = bar == std::string::npos ? name : name.substr(0, bar);
  kind = bar == std::string::npos ? std::string() : name.substr(bar + 1);
}
} // namespace

void Engine::fail(wchar_t const *source) { fail(sqlite3_extended_errcode(db), source); }

// Turns an engine error into a CDaoException; every path ends in a throw. The message is copied at
// the start because the rule lookup further down can run SQL that replaces it.
void Engine::fail(int rc, wchar_t const *source) {
  std::string msg = sqlite3_errmsg(db);
  std::string path = Utf8(filePath);
  // The low byte of an extended code is the primary one: 2067, a unique violation, gives 19,
  // SQLITE_CONSTRAINT. Cases without a break end in Fail, which throws; only constraints go on
  // below the switch.
  switch (rc & 0xFF) {
  case SQLITE_CONSTRAINT:
    break;
  case SQLITE_BUSY:
  case SQLITE_LOCKED:
    Fail(3218, source, "Could not update; currently locked.");
  case SQLITE_READONLY:
    Fail(3027, source, "Cannot update. Database or object is read-only.");
  case SQLITE_NOTADB:
    Fail(3343, source, "Unrecognized database format '%s'.", path.c_str());
  case SQLITE_CORRUPT:
    Fail(3049, source,
         "Cannot open database '%s'. It may not be a database that your application recognizes, or the file may be "
         "corrupt.",
         path.c_str());
  case SQLITE_CANTOPEN:
    Fail(3051, source,
         "The database engine cannot open the file '%s'. It is already opened exclusively by another user, or you "
         "need permission to view its data.",
         path.c_str());
  case SQLITE_FULL:
    Fail(3035, source, "System resource exceeded: the disk is full.");
  case SQLITE_NOMEM:
    Fail(3035, source, "System resource exceeded.");
  case SQLITE_IOERR:
    Fail(3043, source, "Disk or network error: %s", msg.c_str());
  default: {
    std::string missingTable = After(msg, "no such table: ");
    if (!missingTable.empty()) {
      // "main.orders" is shown to the user as "orders".
      if (missingTable.compare(0, 5, "main.") == 0) missingTable = missingTable.substr(5);
      Fail(3078, source,
           "The database engine cannot find the input table or query '%s'. Make sure it exists and that its name is "
           "spelled correctly.",
           missingTable.c_str());
    }
    std::string missingColumn = After(msg, "no such column: ");
    if (!missingColumn.empty())
      Fail(3070, source, "The database engine does not recognize '%s' as a valid field name or expression.",
           missingColumn.c_str());
    if (msg.find("syntax error") != std::string::npos || msg.find("incomplete input") != std::string::npos)
      Fail(3075, source, "Syntax error in query expression: %s.", msg.c_str());
    Fail(3000, source, "%s", msg.c_str());
  }
  }
  // Constraints: the field and kind come from the constraint's name.
  if (rc == SQLITE_CONSTRAINT_NOTNULL) {
    std::string field = After(msg, "NOT NULL constraint failed: ");
    Fail(3314, source,
         "The field '%s' cannot contain a Null value because the Required property for this field is set to True. "
         "Enter a value in this field.",
         field.c_str());
  }
  if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
    Fail(3022, source,
         "The changes you requested to the table were not successful because they would create duplicate values in "
         "the index, primary key, or relationship. Change the data in the field or fields that contain duplicate "
         "data, remove the index, or redefine the index to permit duplicate entries and try again.");
  if (rc == SQLITE_CONSTRAINT_FOREIGNKEY)
    Fail(3201, source, "You cannot add or change a record because a related record is required, or delete or change "
                       "a record that related records need.");
  if (rc == SQLITE_CONSTRAINT_CHECK) {
    std::string field, kind;
    // The last part of a constraint's name selects the message, so the names given when a table is
    // made must keep to these kinds. An unknown kind falls through to the general error.
    SplitConstraint(After(msg, "CHECK constraint failed: "), field, kind);
    if (kind == "size")
      Fail(3163, source, "The field '%s' is too small to accept the amount of data you attempted to add.",
           field.c_str());
    if (kind == "zero") Fail(3315, source, "Field '%s' cannot be a zero-length string.", field.c_str());
    if (kind == "range") Fail(3349, source, "Numeric field overflow in field '%s'.", field.c_str());
    if (kind == "type") Fail(3421, source, "Data type conversion error in field '%s'.", field.c_str());
    if (kind == "rule") {
      std::string rule;
      // For "report.pcnt" the dot is at 6: table "report" is looked up, then its field "pcnt". If
      // either is not found, the message shows an empty rule.
      size_t dot = field.find('.');
      if (dot != std::string::npos) {
        TableSchema const *t = table(field.substr(0, dot));
        int f = t ? t->findField(field.substr(dot + 1)) : -1;
        if (f >= 0) rule = Utf8(t->fields[f].validationRule);
      }
      Fail(3317, source,
           "One or more values are prohibited by the validation rule '%s' set for '%s'. Enter a value that the "
           "expression for this field can accept.",
           rule.c_str(), field.c_str());
    }
  }
  Fail(3000, source, "%s", msg.c_str());
}

// Savepoints

Savepoint::Savepoint(Engine &engine, wchar_t const *source) : engine(engine), source(source) {
  engine.exec("SAVEPOINT daodb_work", source);
}

// Does nothing after a successful release(). ROLLBACK TO leaves the savepoint open, hence the
// RELEASE after it. sqlite3_exec is called directly because Engine::exec throws, which a
// destructor must not do while another exception is under way.
Savepoint::~Savepoint() {
  if (done) return;
  // Undo and forget; the original failure is the one that counts.
  sqlite3_exec(engine.handle(), "ROLLBACK TO daodb_work; RELEASE daodb_work", nullptr, nullptr, nullptr);
  // Schema read during the undone work may still be cached.
  engine.schemaChanged();
}

void Savepoint::release() {
  engine.exec("RELEASE daodb_work", source);
  // Set only once the release has succeeded; if it throws, the destructor still rolls back.
  done = true;
}

} // namespace daodb
