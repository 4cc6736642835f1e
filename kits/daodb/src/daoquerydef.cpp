// CDaoQueryDef: temporary and stored statements, their parameters, fields and
// execution.
#include "columns.h"
#include "engine.h"
#include "sqltext.h"
#include "values.h"
#include <daodb/daoquerydef.h>

using namespace daodb;

namespace {

// Statements that would change the connection itself, reach other files or
// end the caller's transaction are not run as queries.
void CheckRunnable(TranslatedSql const &t) {
  static char const *const refused[] = {"BEGIN",   "COMMIT", "END",    "ROLLBACK", "SAVEPOINT",
                                        "RELEASE", "ATTACH", "DETACH", "PRAGMA",   "VACUUM"};
  for (char const *word : refused)
    if (t.firstWord == word) Fail(3001, SRC_QUERYDEF, "Invalid argument: %s statements are not run as queries.", word);
  // SQLite compiles one statement at a time and would leave the rest of the text unrun without an
  // error.
  if (t.trailing) Fail(3142, SRC_QUERYDEF, "Characters found after end of SQL statement.");
}

// Shared by all databases of the process. While it is null, stored text is translated as it
// stands.
SqlDialect storedQueryDialect = nullptr;

// A stored query that selects rows without parameters is also a view, its
// text read in the dialect of the caller's stored queries.
void MakeView(Engine &e, std::string const &name, std::string const &sql) {
  TableSchema const *old = e.table(name);
  // The old view goes even if the new text gets none. Otherwise a query changed from SELECT to
  // UPDATE would still be readable under its name with the old rows.
  if (old && old->isView) e.exec("DROP VIEW " + QuoteName(old->name), SRC_QUERYDEF);
  e.schemaChanged();
  TranslatedSql t = TranslateSql(e, storedQueryDialect ? storedQueryDialect(sql) : sql);
  // Returning without a view is a normal outcome: the query stays in daodb_queries and can be
  // opened from there. SQLite allows no parameters in a view.
  if (t.firstWord != "SELECT" || !t.params.empty() || t.trailing) return;
  std::string body = t.sql;
  while (!body.empty() && (body.back() == ';' || body.back() == ' ' || body.back() == '\n' || body.back() == '\r' ||
                           body.back() == '\t'))
    body.pop_back();
  // The view's text ends without semicolons or blanks: "SELECT a FROM t; " becomes "SELECT a FROM
  // t".
  e.exec("CREATE VIEW " + QuoteName(name) + " AS " + body, SRC_QUERYDEF);
}

} // namespace

// Takes effect for views made from now on; existing ones keep the text they were created with.
void SetStoredQueryDialect(SqlDialect dialect) { storedQueryDialect = dialect; }

CDaoQueryDef::CDaoQueryDef(CDaoDatabase *database)
    : database(database), open(false), stored(false), recordsAffected(0) {}

CDaoQueryDef::~CDaoQueryDef() = default;

void CDaoQueryDef::checkOpen() const {
  if (!open) Fail(3420, SRC_QUERYDEF, "Object invalid or no longer set: the query definition is not open.");
}

void CDaoQueryDef::Create(wchar_t const *queryName, wchar_t const *text) {
  Close();
  std::string n = Utf8(queryName);
  if (!n.empty()) CheckName(n, SRC_QUERYDEF);
  // Called just for its check: it fails when the database is closed, before this object counts as
  // open.
  database->engine();
  name = Wide(n);
  sql = JString(text ? text : L"");
  open = true;
}

void CDaoQueryDef::Open(wchar_t const *queryName) {
  Close();
  std::string storedName, storedSql;
  if (!database->engine().findQuery(Utf8(queryName), &storedName, &storedSql))
    Fail(3265, SRC_QUERYDEF, "Item not found in this collection: no query '%U'.", queryName ? queryName : L"");
  // The stored spelling of the name is taken over, which later updates use to find the row.
  name = Wide(storedName);
  sql = Wide(storedSql);
  stored = true;
  open = true;
}

void CDaoQueryDef::Append() {
  checkOpen();
  if (stored || name.isNull()) Fail(3219, SRC_QUERYDEF, "Invalid operation: only a new named query can be appended.");
  Engine &e = database->engine();
  std::string n = Utf8(name);
  std::string lower = Lower(n);
  // The query table is asked as well as the schema, since a query with parameters has no view. The
  // reserved prefixes are reported as names already taken.
  if (!e.objectName(n).empty() || e.findQuery(n, nullptr, nullptr) || lower.compare(0, 7, "sqlite_") == 0 ||
      lower.compare(0, 6, "daodb_") == 0)
    Fail(3012, SRC_QUERYDEF, "Object '%s' already exists.", n.c_str());
  e.ensureMetadata();
  Savepoint work(e, SRC_QUERYDEF);
  Statement add(e, "INSERT INTO daodb_queries (name, sql) VALUES (?1, ?2)", SRC_QUERYDEF);
  add.bind(1, n).bind(2, Utf8(sql)).run();
  // Made under the same savepoint as the row, so a SELECT whose view cannot be created is not left
  // half appended.
  MakeView(e, n, Utf8(sql));
  work.release();
  e.schemaChanged();
  // Set last, so that after a failure the query still counts as new and Append can be tried again.
  stored = true;
}

void CDaoQueryDef::Close() {
  open = false;
  stored = false;
  name = JString();
  sql = JString();
  translation.reset();
  values.clear();
  recordsAffected = 0;
}

void CDaoQueryDef::SetSQL(wchar_t const *text) {
  checkOpen();
  JString newSql(text ? text : L"");
  if (stored) {
    Engine &e = database->engine();
    // The stored text and the view change together. The members below follow only after success,
    // so a failure leaves this object with its old text.
    Savepoint work(e, SRC_QUERYDEF);
    Statement set(e, "UPDATE daodb_queries SET sql = ?2 WHERE name = ?1", SRC_QUERYDEF);
    set.bind(1, Utf8(name)).bind(2, Utf8(newSql)).run();
    MakeView(e, Utf8(name), Utf8(newSql));
    work.release();
    e.schemaChanged();
  }
  sql = newSql;
  // New text drops the parameter values too, unlike a retranslation of the same text, which
  // carries them over.
  translation.reset();
  values.clear();
}

short CDaoQueryDef::GetType() {
  checkOpen();
  return StatementType(Utf8(sql));
}

// Keeps values as long as translation->params, which the other methods rely on when they use one
// index for both. Values move by name, not position: parameters (a, b) with 1 and 2 that become
// (b, c) give 2 and null.
void CDaoQueryDef::retranslate() {
  Engine &e = database->engine();
  std::vector<std::string> oldNames = translation ? translation->params : std::vector<std::string>();
  std::vector<COleVariant> oldValues = values;
  translation = std::make_unique<TranslatedSql>(TranslateSql(e, Utf8(sql)));
  values.assign(translation->params.size(), COleVariant::Null());
  // Values given before keep their parameters.
  for (size_t i = 0; i < translation->params.size(); ++i)
    for (size_t k = 0; k < oldNames.size() && k < oldValues.size(); ++k)
      if (SameName(oldNames[k], translation->params[i])) values[i] = oldValues[k];
}

TranslatedSql const &CDaoQueryDef::translated() {
  checkOpen();
  // A translation depends on the schema, so one made under an older generation is replaced. The
  // reference returned is good until the next replacement.
  if (!translation || translation->generation != database->engine().generation()) retranslate();
  return *translation;
}

std::vector<COleVariant> const &CDaoQueryDef::paramValues() {
  // Called for its effect: it brings values into line with the current parameters before they are
  // handed out.
  translated();
  return values;
}

void CDaoQueryDef::Execute(int) {
  checkOpen();
  Engine &e = database->engine();
  TranslatedSql const &t = translated();
  CheckRunnable(t);
  Statement st(e, t.sql, SRC_QUERYDEF);
  // Tested before the first step, so a refused statement has changed nothing. INSERT with
  // RETURNING has columns too and is refused like a SELECT.
  if (sqlite3_column_count(st.get()) > 0) Fail(3065, SRC_QUERYDEF, "Cannot execute a select query.");
  for (size_t i = 0; i < t.params.size(); ++i) {
    // SQLite numbers parameters from 1 and answers 0 for a name it does not find, which is then
    // skipped.
    int index = sqlite3_bind_parameter_index(st.get(), ParamName(i).c_str());
    if (index > 0) BindVariant(st.get(), index, values[i], nullptr, nullptr, SRC_QUERYDEF);
  }
  bool ddl = t.firstWord == "CREATE" || t.firstWord == "DROP" || t.firstWord == "ALTER";
  try {
    // A failing statement undoes what it had done (the engine's own rule).
    st.run();
  } catch (...) {
    if (ddl) e.schemaChanged();
    throw;
  }
  // Read directly after the run, before another statement on this connection can change the count.
  recordsAffected = sqlite3_changes(e.handle());
  if (ddl) e.schemaChanged();
}

short CDaoQueryDef::GetFieldCount() {
  checkOpen();
  Statement st(database->engine(), translated().sql, SRC_QUERYDEF);
  return static_cast<short>(sqlite3_column_count(st.get()));
}

void CDaoQueryDef::GetFieldInfo(int index, CDaoFieldInfo &info, DWORD level) {
  checkOpen();
  Engine &e = database->engine();
  TranslatedSql const &t = translated();
  Statement st(e, t.sql, SRC_QUERYDEF);
  if (index < 0 || index >= sqlite3_column_count(st.get())) Fail(3265, SRC_QUERYDEF, "Item not found in this collection.");
  int valueType = 0;
  // A column that shows no table column takes the type of its first value.
  if (!sqlite3_column_table_name(st.get(), index) && sqlite3_stmt_readonly(st.get())) {
    for (size_t i = 0; i < t.params.size(); ++i) {
      int p = sqlite3_bind_parameter_index(st.get(), ParamName(i).c_str());
      if (p > 0) BindVariant(st.get(), p, values[i], nullptr, nullptr, SRC_QUERYDEF);
    }
    // Stops after one row. With no rows valueType stays 0, and ResultField falls back to text
    // unless a type is declared.
    if (st.step()) valueType = ValueType(ColumnValue(st.get(), index));
  }
  info = ResultField(e, st.get(), index, valueType);
  if (!(level & DaoSecondaryInfo)) info.validationRule = info.defaultValue = info.validationText = JString();
}

short CDaoQueryDef::GetParameterCount() {
  checkOpen();
  return static_cast<short>(translated().params.size());
}

int CDaoQueryDef::paramIndex(wchar_t const *paramName) {
  TranslatedSql const &t = translated();
  std::string wanted = Utf8(paramName);
  for (size_t i = 0; i < t.params.size(); ++i)
    if (SameName(t.params[i], wanted)) return static_cast<int>(i);
  Fail(3265, SRC_QUERYDEF, "Item not found in this collection: no parameter '%s'.", wanted.c_str());
}

void CDaoQueryDef::GetParameterInfo(int index, CDaoParameterInfo &info, DWORD) {
  checkOpen();
  TranslatedSql const &t = translated();
  if (index < 0 || index >= static_cast<int>(t.params.size()))
    Fail(3265, SRC_QUERYDEF, "Item not found in this collection.");
  info.name = Wide(t.params[index]);
  // Parameters carry just a name in the translation, so each is described as text whatever value
  // it holds.
  info.type = dbText;
  info.value = values[index];
}

void CDaoQueryDef::SetParamValue(int index, VARIANT const &value) {
  checkOpen();
  TranslatedSql const &t = translated();
  if (index < 0 || index >= static_cast<int>(t.params.size()))
    Fail(3265, SRC_QUERYDEF, "Item not found in this collection.");
  values[index] = value;
}

void CDaoQueryDef::SetParamValue(wchar_t const *paramName, VARIANT const &value) {
  checkOpen();
  // paramIndex may retranslate and refill values, so the index it returns belongs to the refreshed
  // list.
  values[paramIndex(paramName)] = value;
}

COleVariant CDaoQueryDef::GetParamValue(int index) {
  checkOpen();
  TranslatedSql const &t = translated();
  if (index < 0 || index >= static_cast<int>(t.params.size()))
    Fail(3265, SRC_QUERYDEF, "Item not found in this collection.");
  return values[index];
}
