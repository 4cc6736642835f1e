// The fields of a statement's result: a column that shows a table's column
// is described as that table's field (type, size, rules) with its source; any
// other takes the type of the values it returns.
#pragma once
#include <daodb/daoinfo.h>
#include <sqlite3.h>

namespace daodb {

class Engine;

// valueType: the DAO type of the column's first value (0 when unknown).
CDaoFieldInfo ResultField(Engine &engine, sqlite3_stmt *st, int column, int valueType);

} // namespace daodb
