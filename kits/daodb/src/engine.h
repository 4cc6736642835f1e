// The SQLite side of daodb: one open connection (Engine) with its prepared
// statements, the failures of the engine as DAO errors, texts between UTF-16
// and UTF-8, and the quoting of names and texts in the SQL the layer writes.
//
// How a database of the layer is laid out in the SQLite file:
// - a table is an SQLite table whose columns carry declared types named after
//   their DAO types ("SHORT", "LONG", "TEXT(50)", "LONGTEXT", ...), NOT NULL
//   for required fields, defaults, and named CHECK constraints
//   "<table>.<field>|<kind>" for the type, range, size, zero length and
//   validation rule; a counter is the table's INTEGER PRIMARY KEY AUTOINCREMENT;
//   Boolean fields have two triggers that store any value but 0 as -1; texts
//   compare with NOCASE;
// - an index "<name>" of table "<table>" is the SQLite index "<table>.<name>";
// - a relation is a FOREIGN KEY clause of the foreign table, named after it;
// - the tables daodb_fields, daodb_indexes, daodb_relations, daodb_queries and
//   daodb_properties keep what the SQLite schema cannot say (rules, defaults and
//   zero-length flags as given, index flags, relations, stored queries,
//   properties). A table without such records (made by other means) is
//   described from its SQLite schema alone.
#pragma once
#include "schema.h"
#include <daodb/daoexception.h>
#include <sqlite3.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace daodb {

// Error sources.
extern wchar_t const SRC_WORKSPACE[];
extern wchar_t const SRC_DATABASE[];
extern wchar_t const SRC_TABLEDEF[];
extern wchar_t const SRC_QUERYDEF[];
extern wchar_t const SRC_RECORDSET[];
extern wchar_t const SRC_FIELD[];
extern wchar_t const SRC_INDEX[];
extern wchar_t const SRC_RELATION[];
extern wchar_t const SRC_PROPERTY[];

// A DAO error with a description formatted with the toolkit's printf.
[[noreturn]] void Fail(long code, wchar_t const *source, char const *fmt, ...);

std::string Utf8(wchar_t const *text);
std::string Utf8(JString const &text);
JString Wide(char const *utf8);
JString Wide(std::string const &utf8);
// "name" with inner quotes doubled; 'text' likewise.
std::string QuoteName(std::string const &name);
std::string QuoteText(std::string const &text);
std::string Lower(std::string text);
bool SameName(std::string const &a, std::string const &b);
// A valid name of a table, field, index, query or relation: 1 to 64
// characters, none of . ! ` [ ] and no control character, not beginning with
// a blank.
bool IsValidName(std::string const &name);
// Throws the DAO error of a name that is not valid.
void CheckName(std::string const &name, wchar_t const *source);

// The engine's memory goes through the toolkit's heap (so its allocation
// watch sees it); set up once before the first connection.
void InitializeEngine();

class Engine;

// A prepared statement; throws CDaoException (with the source given) on failure.
class Statement {
public:
  Statement() = default;
  Statement(Engine &engine, std::string const &sql, wchar_t const *source);
  ~Statement();
  Statement(Statement &&o) noexcept : engine(o.engine), st(o.st), source(o.source) { o.st = nullptr; }
  Statement &operator=(Statement &&o) noexcept;
  Statement(Statement const &) = delete;
  Statement &operator=(Statement const &) = delete;

  sqlite3_stmt *get() const { return st; }
  // True for a row, false when the statement is done.
  bool step();
  void run() {
    while (step()) {
    }
  }
  void reset();
  Statement &bind(int i, long long v);
  Statement &bind(int i, std::string const &text);
  Statement &bindNull(int i);
  long long integer(int i) const { return sqlite3_column_int64(st, i); }
  std::string text(int i) const;
  bool isNull(int i) const { return sqlite3_column_type(st, i) == SQLITE_NULL; }

private:
  Engine *engine = nullptr;
  sqlite3_stmt *st = nullptr;
  wchar_t const *source = nullptr;
};

class Engine {
public:
  Engine(sqlite3 *db, JString const &path);
  ~Engine();
  Engine(Engine const &) = delete;
  Engine &operator=(Engine const &) = delete;

  sqlite3 *handle() const { return db; }
  JString const &path() const { return filePath; }
  bool readOnly() const;

  // The engine's failure as a DAO error.
  [[noreturn]] void fail(wchar_t const *source);
  [[noreturn]] void fail(int rc, wchar_t const *source);
  void exec(std::string const &sql, wchar_t const *source);
  // A statement kept prepared for the connection's life, reset and unbound.
  sqlite3_stmt *cached(std::string const &sql, wchar_t const *source);
  void stepDone(sqlite3_stmt *st, wchar_t const *source);

  // The schema: changes made through the layer (and DDL run as SQL) move the
  // generation on, and what was read of the schema before is read again.
  long generation() const { return schemaGeneration; }
  void schemaChanged();
  // The table or view, or null. The description stays valid as long as the
  // caller keeps it (tableShared), or until the schema changes (table).
  TableSchema const *table(std::string const &name);
  std::shared_ptr<TableSchema const> tableShared(std::string const &name);
  // The user's tables (not views, not the engine's), by name without regard to case.
  std::vector<std::string> tableNames();
  // The name as a table or view of the file, or empty.
  std::string objectName(std::string const &name);
  bool hasMetadata();
  void ensureMetadata();

  // Stored queries: (name, SQL) in the order of their names.
  std::vector<std::pair<std::string, std::string>> storedQueries();
  bool findQuery(std::string const &name, std::string *storedName, std::string *sql);
  std::vector<RelationDef> relations();

  bool inTransaction() const { return sqlite3_get_autocommit(db) == 0; }

private:
  void loadTable(std::string const &name, TableSchema &t);
  void loadObjects();
  sqlite3 *db;
  JString filePath;
  long schemaGeneration = 1;
  long objectsGeneration = 0;
  int metadataKnown = -1; // -1 not yet asked
  std::map<std::string, std::string> objects; // lower-case name -> (name) of tables and views
  std::map<std::string, std::string> objectTypes;
  std::map<std::string, std::shared_ptr<TableSchema const>> tables;
  std::map<std::string, sqlite3_stmt *> statements;
};

// Runs a group of statements as one: all of them or none. Works inside and
// outside a user's transaction.
class Savepoint {
public:
  Savepoint(Engine &engine, wchar_t const *source);
  ~Savepoint();
  void release();

private:
  Engine &engine;
  wchar_t const *source;
  bool done = false;
};

} // namespace daodb
