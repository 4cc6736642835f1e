// Values between the engine and variants: a column's value read as the
// variant of its field's DAO type, and a variant converted to a field's type
// and bound to a statement.
#pragma once
#include <daodb/daoinfo.h>
#include <sqlite3.h>
#include <string>

namespace daodb {

// One value as the engine returned it.
struct Value {
  int kind = SQLITE_NULL;
  long long integer = 0;
  double real = 0;
  std::string bytes; // text (UTF-8) or blob
};

Value ColumnValue(sqlite3_stmt *st, int column);
// The value as a variant of the DAO type (0: of the value's own kind); a
// value that does not suit the type comes in its own kind.
COleVariant ValueVariant(Value const &v, int daoType);
// The kind of a value as a DAO type (Text for a null).
int ValueType(Value const &v);

// Binds the variant converted to the field's type (no field: as it is);
// throws CDaoException, naming the table's field, for a value that cannot be
// converted or does not fit.
void BindVariant(sqlite3_stmt *st, int index, VARIANT const &value, CDaoFieldInfo const *field, char const *table,
                 wchar_t const *source);

} // namespace daodb
