// What the layer knows of a table (its fields and indexes as DAO describes
// them) and how it writes one for the engine: declared types, column
// constraints, Boolean triggers, indexes and foreign keys.
#pragma once
#include <daodb/daoinfo.h>
#include <map>
#include <string>
#include <vector>

namespace daodb {

class Engine;

struct RelationDef {
  std::string name;
  std::string table;        // primary
  std::string foreignTable;
  std::string field;
  std::string foreignField;
  long attributes = 0;
};

struct TableSchema {
  std::string name;
  bool isView = false;
  std::vector<CDaoFieldInfo> fields;   // secondary information filled
  std::map<std::string, int> fieldsByName; // lower-case name -> field
  std::vector<CDaoIndexInfo> indexes;  // by name without regard to case
  std::vector<std::string> physicalIndexes; // the engine's names, beside indexes
  // INSERT statements by the fields they write (a byte per field index).
  mutable std::map<std::string, std::string> inserts;
  int findField(std::string const &field) const;
  int findIndex(std::string const &index) const;
};

bool IsTextType(int type);
bool IsKnownType(int type);
// The size a field reports: characters of a Text field, bytes of the others.
long ReportedSize(int type, long textSize);
// The declared type the layer writes for a field ("SHORT", "TEXT(50)", ...).
std::string DeclaredType(CDaoFieldInfo const &field);
// The DAO type (and Text size) of a declared type of any SQLite table.
int TypeOfDeclared(std::string const &declared, long *textSize);

// A field description made complete for storing: names checked, Text size
// 0 made 255, sizes of other types 0, zero length only for texts. Throws.
void NormalizeField(CDaoFieldInfo &field);

// SQL of the layer's tables.
std::string PhysicalIndexName(std::string const &table, std::string const &index);
std::string ColumnDefinition(std::string const &table, CDaoFieldInfo const &field);
std::string CreateTableSql(std::string const &createAs, std::string const &table,
                           std::vector<CDaoFieldInfo> const &fields, std::vector<RelationDef> const &relations);
std::vector<std::string> BooleanTriggerSql(std::string const &table, CDaoFieldInfo const &field);
std::string CreateIndexSql(std::string const &table, CDaoIndexInfo const &index);
// A validation rule written as a CHECK over the column ("> 0 and < 5"
// becomes "col" > 0 and "col" < 5).
std::string RuleCheck(std::string const &column, std::string const &rule);
// A default value text as an SQL literal, or empty for none.
std::string DefaultLiteral(int type, std::string const &defaultValue);

// Metadata of the layer (the engine's tables must exist: Engine::ensureMetadata).
void StoreFieldMetadata(Engine &engine, std::string const &table, CDaoFieldInfo const &field);
void StoreIndexMetadata(Engine &engine, std::string const &table, CDaoIndexInfo const &index);
void DropTableMetadata(Engine &engine, std::string const &table);

// Makes the table again from the fields given (its rows copied by the names
// the old and the new table share, its indexes kept but those on dropped
// fields, its foreign keys from the relations). Throws; nothing changes then.
void RebuildTable(Engine &engine, std::string const &table, std::vector<CDaoFieldInfo> const &fields);

} // namespace daodb
