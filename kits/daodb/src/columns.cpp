// The fields of a statement's result.
#include "columns.h"
#include "engine.h"

namespace daodb {

CDaoFieldInfo ResultField(Engine &engine, sqlite3_stmt *st, int column, int valueType) {
  CDaoFieldInfo info;
  char const *table = sqlite3_column_table_name(st, column);
  char const *origin = sqlite3_column_origin_name(st, column);
  TableSchema const *t = table ? engine.table(table) : nullptr;
  int f = t && origin ? t->findField(origin) : -1;
  if (f >= 0) {
    info = t->fields[f];
    info.sourceTable = Wide(t->name);
    info.sourceField = t->fields[f].name;
  } else {
    char const *declared = sqlite3_column_decltype(st, column);
    long textSize = 0;
    // The declared type wins, then the first value's type. With neither (valueType 0) the column
    // is dbText, and its unknown size becomes 255.
    info.type = static_cast<short>(declared ? TypeOfDeclared(declared, &textSize) : (valueType ? valueType : dbText));
    if (info.type == dbText && textSize == 0) textSize = 255;
    info.size = ReportedSize(info.type, textSize);
    info.allowZeroLength = IsTextType(info.type);
  }
  // Replaces the name copied from the table field, so SELECT a AS b reports b while sourceField
  // still says a.
  info.name = Wide(sqlite3_column_name(st, column));
  info.ordinalPosition = static_cast<short>(column);
  // A bare statement can't be written through; RecordsetState::requery sets the flag again on its
  // live fields.
  info.attributes &= ~dbUpdatableField;
  return info;
}

} // namespace daodb
