// CDaoQueryDef: an SQL statement, temporary (made with an empty name) or
// stored in the database under its name (Append). A stored query that selects
// rows and takes no parameters is also a view of the database, usable as a
// table in other statements (the table views "report#" and the like).
//
// Stored queries keep their texts as written; a caller whose users write
// another dialect names its translation (SetStoredQueryDialect), through
// which the views of stored queries read their texts.
//
// SQL is the engine's, read the way Access reads names in brackets: a
// bracketed name that names a table or stored query, a column of the
// statement's tables (without regard to case), or an alias that the statement
// defines with AS, is that name; any other bracketed name is a parameter of the
// statement, of type Text, given its value by SetParamValue (a parameter
// without a value is null).
//
// Execute runs an action statement; with dbFailOnError a failure undoes what
// the statement had done. Every failure throws CDaoException.
#pragma once
#include <daodb/daodatabase.h>
#include <string>
#include <vector>

namespace daodb {
struct TranslatedSql;
}

// Translates a text of the caller's dialect into the engine's (UTF-8 both).
typedef std::string (*SqlDialect)(std::string const &sql);
// The dialect of stored queries' texts, null for none (the default).
DAODB_API void SetStoredQueryDialect(SqlDialect dialect);

class DAODB_API CDaoQueryDef {
public:
  explicit CDaoQueryDef(CDaoDatabase *database);
  ~CDaoQueryDef();
  CDaoQueryDef(CDaoQueryDef const &) = delete;
  CDaoQueryDef &operator=(CDaoQueryDef const &) = delete;

  // An empty or null name makes a temporary query, never stored.
  void Create(wchar_t const *name = nullptr, wchar_t const *sql = nullptr);
  void Open(wchar_t const *name);
  // Stores a new named query in the database.
  void Append();
  void Close();
  bool IsOpen() const { return open; }
  JString GetName() const { return name; }
  JString GetSQL() const { return sql; }
  // A stored query keeps its new text at once.
  void SetSQL(wchar_t const *text);
  short GetType();
  CDaoDatabase *getDatabase() const { return database; }

  void Execute(int options = dbFailOnError);
  long GetRecordsAffected() const { return recordsAffected; }

  // The fields the statement would return (a statement that returns no rows has none).
  short GetFieldCount();
  void GetFieldInfo(int index, CDaoFieldInfo &info, DWORD level = DaoPrimaryInfo);
  short GetParameterCount();
  void GetParameterInfo(int index, CDaoParameterInfo &info, DWORD level = DaoPrimaryInfo);
  void SetParamValue(int index, VARIANT const &value);
  void SetParamValue(wchar_t const *name, VARIANT const &value);
  COleVariant GetParamValue(int index);

  // The statement as the engine runs it, with its parameters in order (the
  // recordset opens it this way).
  daodb::TranslatedSql const &translated();
  std::vector<COleVariant> const &paramValues();

private:
  void checkOpen() const;
  void retranslate();
  int paramIndex(wchar_t const *name);
  CDaoDatabase *database;
  bool open;
  bool stored;
  JString name;
  JString sql;
  long recordsAffected;
  std::unique_ptr<daodb::TranslatedSql> translation;
  std::vector<COleVariant> values;
};
