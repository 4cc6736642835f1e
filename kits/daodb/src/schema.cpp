// Tables as the layer reads and writes them: DAO types and the engine's
// declared types, column constraints, indexes, metadata and rebuilding.
#include "schema.h"
#include "engine.h"
#include "sqltext.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace daodb {

int TableSchema::findField(std::string const &field) const {
  auto found = fieldsByName.find(Lower(field));
  return found == fieldsByName.end() ? -1 : found->second;
}

// The position returned also counts into physicalIndexes, which loadTable fills in step with
// indexes. The result is -1 when the name is not found.
int TableSchema::findIndex(std::string const &index) const {
  for (size_t i = 0; i < indexes.size(); ++i)
    if (SameName(Utf8(indexes[i].name), index)) return static_cast<int>(i);
  return -1;
}

bool IsTextType(int type) { return type == dbText || type == dbMemo; }

// Two ranges, so a value lying between dbDate and dbText is refused.
bool IsKnownType(int type) { return (type >= dbBoolean && type <= dbDate) || (type >= dbText && type <= dbMemo); }

long ReportedSize(int type, long textSize) {
  switch (type) {
  case dbBoolean:
  case dbByte:
    return 1;
  case dbInteger:
    return 2;
  case dbLong:
  case dbSingle:
    return 4;
  case dbCurrency:
  case dbDouble:
  case dbDate:
    return 8;
  case dbText:
    return textSize;
  default:
    return 0;
  }
}

std::string DeclaredType(CDaoFieldInfo const &field) {
  // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so a
  // counter cannot be declared LONG like other Long fields.
  if (field.attributes & dbAutoIncrField) return "INTEGER";
  switch (field.type) {
  case dbBoolean:
    return "BIT";
  case dbByte:
    return "BYTE";
  case dbInteger:
    return "SHORT";
  case dbLong:
    return "LONG";
  case dbCurrency:
    return "CURRENCY";
  case dbSingle:
    return "SINGLE";
  case dbDouble:
    return "DOUBLE";
  case dbDate:
    return "DATETIME";
  case dbText:
    return "TEXT(" + std::to_string(field.size) + ")";
  case dbLongBinary:
    return "LONGBINARY";
  default:
    return "LONGTEXT";
  }
}

namespace {
// Changes ASCII letters only, so the result does not depend on the locale and UTF-8 sequences stay
// whole.
std::string UpperText(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
bool Has(std::string const &s, char const *part) { return s.find(part) != std::string::npos; }
} // namespace

// Looks for parts of the declared type, so the order of the tests decides: LONGTEXT and LONGBINARY
// must be caught before LONG, and SMALLINT and TINYINT before INT. A type that matches nothing, or
// an empty one, is read as Memo.
int TypeOfDeclared(std::string const &declared, long *textSize) {
  std::string d = UpperText(declared);
  *textSize = 0;
  if (Has(d, "LONGTEXT") || Has(d, "MEMO") || Has(d, "CLOB")) return dbMemo;
  if (Has(d, "LONGBINARY") || Has(d, "BLOB") || Has(d, "BINARY") || Has(d, "IMAGE") || Has(d, "OLE"))
    return dbLongBinary;
  if (Has(d, "CHAR") || Has(d, "TEXT") || Has(d, "STRING")) {
    size_t open = d.find('(');
    // VARCHAR(80) becomes a Text field of 80 characters. VARCHAR(300) and a plain TEXT, which
    // counts as 0, become Memo, since a Text field holds 1 to 255 characters.
    long n = open == std::string::npos ? 0 : std::strtol(d.c_str() + open + 1, nullptr, 10);
    if (n <= 0 || n > 255) return dbMemo;
    *textSize = n;
    return dbText;
  }
  if (Has(d, "BIT") || Has(d, "BOOL") || Has(d, "YESNO") || Has(d, "LOGICAL")) return dbBoolean;
  if (Has(d, "BYTE") || Has(d, "TINYINT")) return dbByte;
  if (Has(d, "SHORT") || Has(d, "SMALLINT") || Has(d, "INT2")) return dbInteger;
  if (Has(d, "CURRENCY") || Has(d, "MONEY")) return dbCurrency;
  if (Has(d, "SINGLE") || Has(d, "REAL4") || Has(d, "FLOAT4")) return dbSingle;
  if (Has(d, "DATE") || Has(d, "TIME")) return dbDate;
  if (Has(d, "INT") || Has(d, "LONG") || Has(d, "COUNTER")) return dbLong;
  if (Has(d, "DOUB") || Has(d, "FLOA") || Has(d, "REAL") || Has(d, "NUM") || Has(d, "DEC")) return dbDouble;
  return dbMemo;
}

// Brings a field into the form the SQL builders rely on, or throws. A Text field of size 0 gets
// 255 characters, other types lose their size, and zero length can be allowed only for Text and
// Memo.
void NormalizeField(CDaoFieldInfo &field) {
  CheckName(Utf8(field.name), SRC_FIELD);
  if (!IsKnownType(field.type)) Fail(3259, SRC_FIELD, "Invalid field data type.");
  if (field.type == dbText) {
    if (field.size == 0) field.size = 255;
    if (field.size < 0 || field.size > 255) Fail(3001, SRC_FIELD, "Invalid argument: a Text field of %ld characters.", field.size);
  } else {
    field.size = 0;
  }
  if (!IsTextType(field.type)) field.allowZeroLength = false;
  if ((field.attributes & dbAutoIncrField) && field.type != dbLong)
    Fail(3001, SRC_FIELD, "Invalid argument: only a Long field can be a counter.");
}

std::string PhysicalIndexName(std::string const &table, std::string const &index) { return table + "." + index; }

namespace {

// The whole name is quoted as one identifier, so field Qty of table Orders gives
// "Orders.Qty|range".
std::string ConstraintName(std::string const &table, CDaoFieldInfo const &field, char const *kind) {
  return QuoteName(table + "." + Utf8(field.name) + "|" + kind);
}

std::string Check(std::string const &table, CDaoFieldInfo const &field, char const *kind, std::string const &expr) {
  return " CONSTRAINT " + ConstraintName(table, field, kind) + " CHECK (" + expr + ")";
}

// Lists 'null' for each type, as required fields are the business of NOT NULL. The fractional
// types also take 'integer', because SQLite stores 2.0 as the integer 2 in a column of numeric
// affinity such as CURRENCY.
char const *StorageClasses(int type) {
  switch (type) {
  case dbBoolean:
  case dbByte:
  case dbInteger:
  case dbLong:
    return "'integer', 'null'";
  case dbCurrency:
  case dbSingle:
  case dbDouble:
  case dbDate:
    return "'integer', 'real', 'null'";
  case dbLongBinary:
    return "'blob', 'null'";
  default:
    return "'text', 'null'";
  }
}

// The leading blank lets the text follow the column name directly. A null value passes, since a
// CHECK fails only when its expression is false.
char const *Range(int type) {
  switch (type) {
  case dbByte:
    return " BETWEEN 0 AND 255";
  case dbInteger:
    return " BETWEEN -32768 AND 32767";
  case dbLong:
    return " BETWEEN -2147483648 AND 2147483647";
  default:
    return nullptr;
  }
}

bool IsComparison(Token const &t) {
  static char const *const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "=="};
  // The kind is tested first so that tokens of other kinds are not taken for an operator because
  // of their text.
  if (t.kind != Token::Other) return false;
  for (char const *op : ops)
    if (t.text == op) return true;
  return false;
}

Token const *NextSignificant(std::vector<Token> const &tokens, size_t i) {
  for (++i; i < tokens.size(); ++i)
    if (tokens[i].significant()) return &tokens[i];
  return nullptr;
}

bool ParseNumber(std::string const &text, double *v) {
  if (text.empty()) return false;
  char *end = nullptr;
  *v = std::strtod(text.c_str(), &end);
  // The number must use up the whole text, so "12abc" is refused, and so are infinity and NaN.
  return end == text.c_str() + text.size() && std::isfinite(*v);
}

std::string Trimmed(std::string s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

} // namespace

// A DAO rule may leave out the field it speaks of, while SQL needs the column in each comparison.
// The column is put before an operator that opens a clause: for Qty, ">0 AND <10" becomes "Qty" >0
// AND "Qty" <10. A rule that names its field, as in [Qty] > 0, opens with no operator and only has
// its brackets turned into quotes.
std::string RuleCheck(std::string const &column, std::string const &rule) {
  std::vector<Token> tokens = Tokenize(rule);
  std::string out;
  bool clauseStart = true;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token const &t = tokens[i];
    if (!t.significant()) {
      out += t.text;
      continue;
    }
    if (clauseStart) {
      Token const *next = NextSignificant(tokens, i);
      // NOT before BETWEEN, IN or LIKE belongs to the operator, so the column goes before NOT:
      // "NOT IN (1, 2)" becomes "Qty" NOT IN (1, 2).
      bool negated = t.is("NOT") && next && (next->is("BETWEEN") || next->is("IN") || next->is("LIKE"));
      if (IsComparison(t) || t.is("BETWEEN") || t.is("IN") || t.is("LIKE") || t.is("IS") || negated)
        out += column + " ";
    }
    out += t.kind == Token::Bracketed ? QuoteName(t.name()) : t.text;
    bool afterNot = t.is("NOT");
    // The AND inside "BETWEEN 1 AND 10" also sets this, which does no harm: the 10 that follows is
    // no operator, so no column is added.
    clauseStart = t.text == "(" || t.is("AND") || t.is("OR") || afterNot;
    if (afterNot) {
      Token const *next = NextSignificant(tokens, i);
      // The column already stands before NOT here; without this it would be added a second time
      // before the operator.
      if (next && (next->is("BETWEEN") || next->is("IN") || next->is("LIKE"))) clauseStart = false;
    }
  }
  return out;
}

// Turns a default as DAO gives it into an SQL literal, or an empty string when there is none. A
// pair of matching outer quotes is removed first, so "abc" in double quotes becomes 'abc' for a
// Text field, and a quoted NULL is text while a bare one is the SQL null.
std::string DefaultLiteral(int type, std::string const &defaultValue) {
  std::string def = Trimmed(defaultValue);
  if (def.empty()) return std::string();
  bool quoted = def.size() >= 2 && (def[0] == '"' || def[0] == '\'') && def.back() == def[0];
  std::string inner = quoted ? def.substr(1, def.size() - 2) : def;
  std::string upper = UpperText(inner);
  if (!quoted && upper == "NULL") return "NULL";
  if (IsTextType(type)) return QuoteText(inner);
  if (type == dbBoolean) {
    if (upper == "TRUE" || upper == "YES" || upper == "ON") return "-1";
    if (upper == "FALSE" || upper == "NO" || upper == "OFF") return "0";
  }
  double v = 0;
  if (!ParseNumber(inner, &v))
    Fail(3001, SRC_FIELD, "Invalid argument: the default value %s does not suit the field's type.", def.c_str());
  // Any number but 0 is stored as -1, the value the Boolean triggers also write.
  if (type == dbBoolean) return v != 0 ? "-1" : "0";
  if (type == dbByte || type == dbInteger || type == dbLong) {
    // Refuses fractions and bounds the number before it is cast, so 3.0 gives 3 and 3.5 fails.
    if (v != std::floor(v) || std::fabs(v) > 2147483648.0)
      Fail(3001, SRC_FIELD, "Invalid argument: the default value %s is no whole number.", def.c_str());
    return std::to_string(static_cast<long long>(v));
  }
  char text[40];
  // Seventeen significant digits are enough for a double to be read back unchanged.
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// The constraints are named after the table passed in, which during a rebuild is not the table
// being created. NOT NULL and DEFAULT are left out for a counter, whose values SQLite assigns.
std::string ColumnDefinition(std::string const &table, CDaoFieldInfo const &field) {
  std::string column = QuoteName(Utf8(field.name));
  bool counter = (field.attributes & dbAutoIncrField) != 0;
  std::string s = column + " " + DeclaredType(field);
  if (counter) s += " PRIMARY KEY AUTOINCREMENT";
  else if (field.required) s += " NOT NULL";
  std::string def = DefaultLiteral(field.type, Utf8(field.defaultValue));
  if (!def.empty() && !counter) s += " DEFAULT " + def;
  if (IsTextType(field.type)) s += " COLLATE NOCASE";
  s += Check(table, field, "type", "typeof(" + column + ") IN (" + StorageClasses(field.type) + ")");
  if (char const *range = Range(field.type)) s += Check(table, field, "range", column + range);
  // SQLite does not enforce the length in TEXT(50), so a CHECK has to do it.
  if (field.type == dbText) s += Check(table, field, "size", "length(" + column + ") <= " + std::to_string(field.size));
  if (IsTextType(field.type) && !field.allowZeroLength) s += Check(table, field, "zero", column + " <> ''");
  std::string rule = Trimmed(Utf8(field.validationRule));
  if (!rule.empty()) s += Check(table, field, "rule", RuleCheck(column, rule));
  return s;
}

std::string CreateTableSql(std::string const &createAs, std::string const &table,
                           std::vector<CDaoFieldInfo> const &fields, std::vector<RelationDef> const &relations) {
  std::string s = "CREATE TABLE " + QuoteName(createAs) + " (";
  for (size_t i = 0; i < fields.size(); ++i) s += (i ? ",\n  " : "\n  ") + ColumnDefinition(table, fields[i]);
  for (auto const &r : relations) {
    // A relation belongs to the table that holds the foreign key, and one that is not enforced
    // gets no clause, so SQLite does not check it.
    if (!SameName(r.foreignTable, table) || (r.attributes & dbRelationDontEnforce)) continue;
    s += ",\n  CONSTRAINT " + QuoteName(r.name) + " FOREIGN KEY (" + QuoteName(r.foreignField) + ") REFERENCES " +
         QuoteName(r.table) + " (" + QuoteName(r.field) + ")";
    if (r.attributes & dbRelationUpdateCascade) s += " ON UPDATE CASCADE";
    if (r.attributes & dbRelationDeleteCascade) s += " ON DELETE CASCADE";
  }
  return s + ")";
}

std::vector<std::string> BooleanTriggerSql(std::string const &table, CDaoFieldInfo const &field) {
  std::vector<std::string> list;
  if (field.type != dbBoolean) return list;
  std::string column = QuoteName(Utf8(field.name));
  // A value such as 5 is rewritten as -1 once the row exists. That second write no longer meets
  // the WHEN condition, so the triggers cannot keep firing each other, and a null does not meet it
  // either.
  std::string body = " ON " + QuoteName(table) + " WHEN NEW." + column + " NOT IN (0, -1) BEGIN UPDATE " +
                     QuoteName(table) + " SET " + column + " = -1 WHERE rowid = NEW.rowid; END";
  std::string prefix = table + "." + Utf8(field.name) + "|";
  list.push_back("CREATE TRIGGER " + QuoteName(prefix + "insert") + " AFTER INSERT" + body);
  list.push_back("CREATE TRIGGER " + QuoteName(prefix + "update") + " AFTER UPDATE OF " + column + body);
  return list;
}

std::string CreateIndexSql(std::string const &table, CDaoIndexInfo const &index) {
  // A primary index is made as a unique index of its own, not as a PRIMARY KEY, so it can be
  // created after the table.
  std::string s = std::string("CREATE ") + (index.unique || index.primary ? "UNIQUE " : "") + "INDEX " +
                  QuoteName(PhysicalIndexName(table, Utf8(index.name))) + " ON " + QuoteName(table) + " (";
  for (int i = 0; i < index.fields.getCount(); ++i) {
    if (i) s += ", ";
    s += QuoteName(Utf8(index.fields[i].name));
    if (index.fields[i].descending) s += " DESC";
  }
  return s + ")";
}

// Metadata

void StoreFieldMetadata(Engine &engine, std::string const &table, CDaoFieldInfo const &field) {
  sqlite3_stmt *st = engine.cached("INSERT OR REPLACE INTO daodb_fields (tbl, fld, type, size, attributes, required,"
                                   " allow_zero, rule, dflt, validation_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
                                   " ?10)",
                                   SRC_FIELD);
  auto text = [st](int i, std::string const &s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes; the strings passed in are mostly temporaries
    // that are gone before the statement runs.
    sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  };
  text(1, table);
  text(2, Utf8(field.name));
  sqlite3_bind_int(st, 3, field.type);
  sqlite3_bind_int64(st, 4, field.type == dbText ? field.size : 0);
  // Whether a field can be updated is not stored, since loadTable sets that flag itself for tables
  // and not for views.
  sqlite3_bind_int64(st, 5, field.attributes & ~dbUpdatableField);
  sqlite3_bind_int(st, 6, field.required ? 1 : 0);
  sqlite3_bind_int(st, 7, field.allowZeroLength ? 1 : 0);
  text(8, Utf8(field.validationRule));
  text(9, Utf8(field.defaultValue));
  text(10, Utf8(field.validationText));
  engine.stepDone(st, SRC_FIELD);
}

namespace {
int IndexFlags(CDaoIndexInfo const &index) {
  // These bits are written to the file and taken apart again in loadTable, so their values must
  // not change. A primary, unique and required index gives 1 + 2 + 8 = 11.
  return (index.primary ? 1 : 0) | (index.unique ? 2 : 0) | (index.ignoreNulls ? 4 : 0) | (index.required ? 8 : 0) |
         (index.foreign ? 16 : 0);
}
} // namespace

void StoreIndexMetadata(Engine &engine, std::string const &table, CDaoIndexInfo const &index) {
  sqlite3_stmt *st = engine.cached("INSERT OR REPLACE INTO daodb_indexes (tbl, name, flags) VALUES (?1, ?2, ?3)",
                                   SRC_INDEX);
  std::string name = Utf8(index.name);
  sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 3, IndexFlags(index));
  engine.stepDone(st, SRC_INDEX);
}

void DropTableMetadata(Engine &engine, std::string const &table) {
  // Without the metadata tables the DELETE statements could not be prepared, and there would be
  // nothing to delete.
  if (!engine.hasMetadata()) return;
  for (char const *sql : {"DELETE FROM daodb_fields WHERE tbl = ?1", "DELETE FROM daodb_indexes WHERE tbl = ?1"}) {
    sqlite3_stmt *st = engine.cached(sql, SRC_TABLEDEF);
    sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    engine.stepDone(st, SRC_TABLEDEF);
  }
}

// Reading a table

void Engine::loadTable(std::string const &name, TableSchema &t) {
  t.name = name;
  // Relies on objectTypes being filled already: a name not in the map would be entered with an
  // empty type and read as a table.
  t.isView = objectTypes[Lower(name)] == "view";
  Statement columns(*this, "SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_info(?1) ORDER BY cid",
                    SRC_TABLEDEF);
  columns.bind(1, name);
  while (columns.step()) {
    CDaoFieldInfo f;
    std::string column = columns.text(1);
    long textSize = 0;
    f.name = Wide(column);
    f.ordinalPosition = static_cast<short>(columns.integer(0));
    f.type = static_cast<short>(TypeOfDeclared(columns.text(2), &textSize));
    f.size = textSize;
    f.required = columns.integer(3) != 0;
    f.defaultValue = Wide(columns.text(4));
    f.allowZeroLength = IsTextType(f.type);
    int autoinc = 0, primary = 0;
    if (!t.isView &&
        sqlite3_table_column_metadata(db, "main", name.c_str(), column.c_str(), nullptr, nullptr, nullptr, &primary,
                                      &autoinc) == SQLITE_OK &&
        autoinc) {
      f.type = dbLong;
      f.attributes |= dbAutoIncrField;
    }
    f.sourceTable = Wide(name);
    f.sourceField = f.name;
    t.fields.push_back(f);
  }
  if (hasMetadata()) {
    Statement meta(*this,
                   "SELECT fld, type, size, attributes, required, allow_zero, rule, dflt, validation_text"
                   " FROM daodb_fields WHERE tbl = ?1",
                   SRC_TABLEDEF);
    meta.bind(1, name);
    while (meta.step()) {
      int i = -1;
      for (size_t k = 0; k < t.fields.size() && i < 0; ++k)
        if (SameName(Utf8(t.fields[k].name), meta.text(0))) i = static_cast<int>(k);
      // A record for a column the table does not have is passed over; the SQLite schema decides
      // which fields exist.
      if (i < 0) continue;
      CDaoFieldInfo &f = t.fields[i];
      f.type = static_cast<short>(meta.integer(1));
      f.size = static_cast<long>(meta.integer(2));
      f.attributes = static_cast<long>(meta.integer(3));
      f.required = meta.integer(4) != 0;
      f.allowZeroLength = meta.integer(5) != 0;
      f.validationRule = Wide(meta.text(6));
      f.defaultValue = Wide(meta.text(7));
      f.validationText = Wide(meta.text(8));
    }
  }
  // Runs after the metadata because that replaces type, size and attributes. Going backwards lets
  // the first of two fields with equal lower-case names win in fieldsByName.
  for (size_t i = t.fields.size(); i-- > 0;) {
    CDaoFieldInfo &f = t.fields[i];
    f.size = ReportedSize(f.type, f.size);
    if (!t.isView) f.attributes |= dbUpdatableField;
    t.fieldsByName[Lower(Utf8(f.name))] = static_cast<int>(i);
  }
  if (t.isView) return;

  std::map<std::string, int> flags;
  if (hasMetadata()) {
    Statement meta(*this, "SELECT name, flags FROM daodb_indexes WHERE tbl = ?1", SRC_TABLEDEF);
    meta.bind(1, name);
    while (meta.step()) flags[Lower(meta.text(0))] = static_cast<int>(meta.integer(1));
  }
  Statement list(*this, "SELECT name, \"unique\", origin FROM pragma_index_list(?1)", SRC_TABLEDEF);
  list.bind(1, name);
  std::vector<std::pair<std::string, CDaoIndexInfo>> found;
  while (list.step()) {
    std::string physical = list.text(0);
    std::string prefix = name + ".";
    // Index "Orders.ById" of table Orders is shown as ById. A name without that prefix, such as
    // one SQLite made for a UNIQUE constraint, stays as it is.
    std::string daoName = physical.size() > prefix.size() && SameName(physical.substr(0, prefix.size()), prefix)
                              ? physical.substr(prefix.size())
                              : physical;
    CDaoIndexInfo index;
    index.name = Wide(daoName);
    auto known = flags.find(Lower(daoName));
    if (known != flags.end()) {
      int bits = known->second;
      index.primary = bits & 1;
      index.unique = (bits & 2) != 0;
      index.ignoreNulls = (bits & 4) != 0;
      index.required = (bits & 8) != 0;
      index.foreign = (bits & 16) != 0;
    } else {
      index.unique = list.integer(1) != 0;
      index.primary = list.text(2) == "pk";
    }
    // The condition key = 1 leaves out the rowid that SQLite adds to the end of an index.
    Statement columns2(*this, "SELECT name, \"desc\" FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno",
                       SRC_TABLEDEF);
    columns2.bind(1, physical);
    while (columns2.step()) {
      CDaoIndexFieldInfo f;
      f.name = Wide(columns2.text(0));
      f.descending = columns2.integer(1) != 0;
      index.fields.add(f);
    }
    found.emplace_back(physical, index);
  }
  std::sort(found.begin(), found.end(), [](auto const &a, auto const &b) {
    return Lower(Utf8(a.second.name)) < Lower(Utf8(b.second.name));
  });
  // The two lists are filled together so that one position serves both.
  for (auto &f : found) {
    t.physicalIndexes.push_back(f.first);
    t.indexes.push_back(f.second);
  }
}

// Rebuilding a table

void RebuildTable(Engine &engine, std::string const &table, std::vector<CDaoFieldInfo> const &fields) {
  TableSchema const *current = engine.table(table);
  if (!current || current->isView) Fail(3265, SRC_TABLEDEF, "Item not found in this collection.");
  // A copy, because the description is still needed after the table it came from has been dropped.
  TableSchema old = *current;
  std::vector<RelationDef> relations = engine.relations();
  bool referenced = false;
  for (auto const &r : relations)
    if (SameName(r.table, table) && !(r.attributes & dbRelationDontEnforce)) referenced = true;
  bool outer = !engine.inTransaction();
  if (!outer && referenced)
    Fail(3211, SRC_TABLEDEF,
         "The database engine could not lock table '%s' because it is already in use by another person or process.",
         table.c_str());

  // Only fields present before and after are copied: going from A, B, C to A, C, D copies A and C,
  // and D takes its default. A field under a new name counts as new, so its data is not carried
  // over.
  std::string columns;
  for (auto const &f : fields) {
    std::string name = Utf8(f.name);
    if (old.findField(name) < 0) continue;
    columns += (columns.empty() ? "" : ", ") + QuoteName(name);
  }
  long long sequence = -1;
  if (!engine.objectName("sqlite_sequence").empty()) {
    Statement seq(engine, "SELECT seq FROM sqlite_sequence WHERE name = ?1", SRC_TABLEDEF);
    seq.bind(1, old.name);
    if (seq.step()) sequence = seq.integer(0);
  }

  if (outer) engine.exec("PRAGMA foreign_keys = OFF", SRC_TABLEDEF);
  try {
    // Declared inside the try block, so it is destroyed before the handler runs and foreign keys
    // are switched back on outside the transaction.
    Savepoint work(engine, SRC_TABLEDEF);
    std::string quoted = QuoteName(old.name);
    engine.exec(CreateTableSql("daodb_rebuild", old.name, fields, relations), SRC_TABLEDEF);
    if (!columns.empty())
      engine.exec("INSERT INTO daodb_rebuild (" + columns + ") SELECT " + columns + " FROM " + quoted, SRC_TABLEDEF);
    engine.exec("DROP TABLE " + quoted, SRC_TABLEDEF);
    // Renamed as it stands: views and triggers that name the table (even ones
    // that no longer suit it) are neither checked nor rewritten.
    engine.exec("PRAGMA legacy_alter_table = ON", SRC_TABLEDEF);
    engine.exec("ALTER TABLE daodb_rebuild RENAME TO " + quoted, SRC_TABLEDEF);
    engine.exec("PRAGMA legacy_alter_table = OFF", SRC_TABLEDEF);
    // The indexes and triggers went with the dropped table. An index is made again only if all its
    // fields remain.
    for (size_t i = 0; i < old.indexes.size(); ++i) {
      CDaoIndexInfo const &index = old.indexes[i];
      bool kept = true;
      for (int k = 0; k < index.fields.getCount(); ++k) {
        bool present = false;
        for (auto const &f : fields) present = present || SameName(Utf8(f.name), Utf8(index.fields[k].name));
        kept = kept && present;
      }
      if (kept) engine.exec(CreateIndexSql(old.name, index), SRC_TABLEDEF);
    }
    for (auto const &f : fields)
      for (auto const &sql : BooleanTriggerSql(old.name, f)) engine.exec(sql, SRC_TABLEDEF);
    // Dropping the table also removed its counter record. If the counter stood at 12 and the
    // highest row left is 9, the copy alone would hand out 10 again; this puts it back to 12.
    if (sequence >= 0)
      engine.exec("UPDATE sqlite_sequence SET seq = max(seq, " + std::to_string(sequence) +
                      ") WHERE name = " + QuoteText(old.name),
                  SRC_TABLEDEF);
    if (outer) {
      // Nothing was enforced while foreign keys were off, so the rows are checked before the
      // release, when a failure can still undo the work.
      Statement check(engine, "PRAGMA foreign_key_check", SRC_TABLEDEF);
      if (check.step())
        Fail(3201, SRC_TABLEDEF, "Data in table '%s' violates referential integrity rules.", check.text(0).c_str());
    }
    work.release();
  } catch (...) {
    // Calls SQLite directly and ignores the result, so that a second failure cannot replace the
    // exception being passed on.
    sqlite3_exec(engine.handle(), "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
    if (outer) sqlite3_exec(engine.handle(), "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    engine.schemaChanged();
    throw;
  }
  if (outer) engine.exec("PRAGMA foreign_keys = ON", SRC_TABLEDEF);
  engine.schemaChanged();
}

} // namespace daodb
