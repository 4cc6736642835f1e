// CDaoTableDef: making tables, adding and dropping fields and indexes, and
// reading what a table holds.
#include "engine.h"
#include <daodb/daotabledef.h>

using namespace daodb;

namespace {

// Gives the position of the first field whose name matches, with ASCII letter case ignored, or -1
// for none. It serves only the lists collected before Append; an opened table is searched through
// TableSchema::findField.
int FindField(JArray<CDaoFieldInfo> const &fields, std::string const &name) {
  for (int i = 0; i < fields.getCount(); ++i)
    if (SameName(Utf8(fields[i].name), name)) return i;
  return -1;
}

// Lets 1 to 20 fields through, so 20 pass and 21 fail. Whether those fields exist is not checked
// here: CreateIndex does that for an opened table and Append for a new one.
void CheckIndex(CDaoIndexInfo const &index) {
  CheckName(Utf8(index.name), SRC_INDEX);
  if (index.fields.getCount() == 0) Fail(3264, SRC_INDEX, "No field defined--cannot append Index.");
  if (index.fields.getCount() > 20) Fail(3190, SRC_INDEX, "Too many fields defined: an index holds at most 20.");
}

// Makes two separate writes, the index and its metadata row. Both callers hold a Savepoint around
// the call, so that a failure in the second also undoes the first.
void AddIndex(Engine &e, std::string const &table, CDaoIndexInfo const &index) {
  e.exec(CreateIndexSql(table, index), SRC_INDEX);
  StoreIndexMetadata(e, table, index);
}

// The opened table as it is now (it may have been deleted since).
TableSchema const &Current(CDaoDatabase *database, JString const &name) {
  // The reference points into the engine's schema cache, which schemaChanged() empties. A method
  // that goes on to change the schema must copy the TableSchema, or the parts it needs,
  // beforehand.
  TableSchema const *t = database->engine().table(Utf8(name));
  if (!t) Fail(3265, SRC_TABLEDEF, "Item not found in this collection: no table '%S'.", &name);
  return *t;
}

std::vector<CDaoFieldInfo> Fields(JArray<CDaoFieldInfo> const &list) {
  std::vector<CDaoFieldInfo> out;
  for (int i = 0; i < list.getCount(); ++i) out.push_back(list[i]);
  return out;
}

} // namespace

// The database pointer is only borrowed: neither Close nor the destructor deletes it.
CDaoTableDef::CDaoTableDef(CDaoDatabase *database) : database(database), state(closed) {}

CDaoTableDef::~CDaoTableDef() { Close(); }

// A table still being built counts as open too; only the closed state is refused.
void CDaoTableDef::checkOpen() const {
  if (state == closed) Fail(3420, SRC_TABLEDEF, "Object invalid or no longer set: the table definition is not open.");
}

// Only records the name and the state; nothing reaches the database until Append. The three
// unnamed arguments are ignored. Since Close runs first, a rejected name leaves the object closed.
void CDaoTableDef::Create(wchar_t const *tableName, long, wchar_t const *, wchar_t const *) {
  Close();
  std::string n = Utf8(tableName);
  CheckName(n, SRC_TABLEDEF);
  name = Wide(n);
  state = created;
}

void CDaoTableDef::Append() {
  if (state != created) Fail(3219, SRC_TABLEDEF, "Invalid operation: the table is already part of the database.");
  Engine &e = database->engine();
  std::string table = Utf8(name);
  std::string lower = Lower(table);
  // A new table shares one name space with tables, views and stored queries, and may not use the
  // engine's or this layer's own prefixes. The null pointers tell findQuery that only existence
  // matters.
  if (!e.objectName(table).empty() || e.findQuery(table, nullptr, nullptr) || lower.compare(0, 7, "sqlite_") == 0 ||
      lower.compare(0, 6, "daodb_") == 0)
    Fail(3010, SRC_TABLEDEF, "Table '%s' already exists.", table.c_str());
  if (newFields.getCount() == 0) Fail(3264, SRC_TABLEDEF, "No field defined--cannot append TableDef.");
  // Checked before anything is written. DeleteField on a table being built does not look at the
  // collected indexes, so an index may by now name a field that was taken out again.
  for (int i = 0; i < newIndexes.getCount(); ++i)
    for (int k = 0; k < newIndexes[i].fields.getCount(); ++k)
      if (FindField(newFields, Utf8(newIndexes[i].fields[k].name)) < 0)
        Fail(3265, SRC_INDEX, "Item not found in this collection: the index '%S' names no field of the table.",
             &newIndexes[i].name);
  // Runs before the savepoint, so the metadata tables stay even if the work below is rolled back.
  e.ensureMetadata();
  std::vector<CDaoFieldInfo> fields = Fields(newFields);
  // From here the table, its triggers, its metadata and its indexes stand or fall together: a
  // throw before release() undoes them all.
  Savepoint work(e, SRC_TABLEDEF);
  e.exec(CreateTableSql(table, table, fields, e.relations()), SRC_TABLEDEF);
  for (auto const &f : fields) {
    for (auto const &sql : BooleanTriggerSql(table, f)) e.exec(sql, SRC_TABLEDEF);
    StoreFieldMetadata(e, table, f);
  }
  for (int i = 0; i < newIndexes.getCount(); ++i) AddIndex(e, table, newIndexes[i]);
  work.release();
  // The cached schema predates the new table; without this, later lookups by name would not find
  // it.
  e.schemaChanged();
  // The collected definitions are dropped only after success. A failed Append keeps them and the
  // created state, so the caller can correct them and try again.
  newFields = JArray<CDaoFieldInfo>();
  newIndexes = JArray<CDaoIndexInfo>();
  state = opened;
}

void CDaoTableDef::Open(wchar_t const *tableName) {
  Close();
  Engine &e = database->engine();
  std::string wanted = Utf8(tableName);
  TableSchema const *t = e.table(wanted);
  std::string lower = Lower(wanted);
  // Views and the reserved tables are reported as missing, as if they did not exist.
  if (!t || t->isView || lower.compare(0, 7, "sqlite_") == 0 || lower.compare(0, 6, "daodb_") == 0)
    Fail(3265, SRC_TABLEDEF, "Item not found in this collection: no table '%s'.", wanted.c_str());
  // Keeps the spelling the schema holds rather than the caller's, as lookups ignore case.
  name = Wide(t->name);
  state = opened;
}

// Discards fields and indexes that were never appended. It does not touch the database and may be
// called repeatedly.
void CDaoTableDef::Close() {
  state = closed;
  newFields = JArray<CDaoFieldInfo>();
  newIndexes = JArray<CDaoIndexInfo>();
}

// Before Append the field just joins the collected list. On an opened table it is added in place
// if the engine accepts that; otherwise the table is rebuilt with the field at the end.
void CDaoTableDef::CreateField(CDaoFieldInfo const &info) {
  checkOpen();
  CDaoFieldInfo field = info;
  NormalizeField(field);
  field.attributes &= ~dbUpdatableField;
  std::string fieldName = Utf8(field.name);
  bool counter = (field.attributes & dbAutoIncrField) != 0;
  if (state == created) {
    if (FindField(newFields, fieldName) >= 0) Fail(3191, SRC_FIELD, "Cannot define field '%s' more than once.", fieldName.c_str());
    // The counter test in the loop condition skips the scan altogether for an ordinary field.
    for (int i = 0; i < newFields.getCount() && counter; ++i)
      if (newFields[i].attributes & dbAutoIncrField) Fail(3001, SRC_FIELD, "Invalid argument: a table has one counter.");
    // The position is the count before adding, so the first field gets 0.
    field.ordinalPosition = static_cast<short>(newFields.getCount());
    newFields.add(field);
    return;
  }
  Engine &e = database->engine();
  std::string table = Utf8(name);
  // A copy, not a reference: ensureMetadata() and the failed attempt below can both empty the
  // cache, and t.fields is still needed for the rebuild.
  TableSchema t = Current(database, name);
  if (t.findField(fieldName) >= 0) Fail(3191, SRC_FIELD, "Cannot define field '%s' more than once.", fieldName.c_str());
  field.ordinalPosition = static_cast<short>(t.fields.size());
  e.ensureMetadata();
  // A counter skips the attempt in place and goes straight to the rebuild.
  if (!counter) {
    try {
      // Declared inside the try so that its destructor rolls back before the handler runs. The
      // rebuild then starts from the unchanged table, even if the column was added and a trigger
      // failed.
      Savepoint work(e, SRC_FIELD);
      e.exec("ALTER TABLE " + QuoteName(table) + " ADD COLUMN " + ColumnDefinition(table, field), SRC_FIELD);
      for (auto const &sql : BooleanTriggerSql(table, field)) e.exec(sql, SRC_FIELD);
      StoreFieldMetadata(e, table, field);
      work.release();
      e.schemaChanged();
      return;
    } catch (CDaoException &) {
      // The engine cannot add such a column in place: the table is made again.
    }
  }
  for (auto const &f : t.fields)
    if (counter && (f.attributes & dbAutoIncrField)) Fail(3001, SRC_FIELD, "Invalid argument: a table has one counter.");
  std::vector<CDaoFieldInfo> fields = t.fields;
  fields.push_back(field);
  RebuildTable(e, table, fields);
  StoreFieldMetadata(e, table, field);
  e.schemaChanged();
}

void CDaoTableDef::CreateIndex(CDaoIndexInfo const &info) {
  checkOpen();
  CheckIndex(info);
  std::string indexName = Utf8(info.name);
  if (state == created) {
    // The name must be new among the collected indexes, and only one of them may be primary. The
    // same two rules are applied to an opened table's schema below.
    for (int i = 0; i < newIndexes.getCount(); ++i) {
      if (SameName(Utf8(newIndexes[i].name), indexName)) Fail(3284, SRC_INDEX, "Index '%s' already exists.", indexName.c_str());
      if (info.primary && newIndexes[i].primary) Fail(3283, SRC_INDEX, "Primary key already exists.");
    }
    newIndexes.add(info);
    return;
  }
  Engine &e = database->engine();
  std::string table = Utf8(name);
  TableSchema t = Current(database, name);
  if (t.findIndex(indexName) >= 0) Fail(3284, SRC_INDEX, "Index '%s' already exists.", indexName.c_str());
  for (auto const &index : t.indexes)
    if (info.primary && index.primary) Fail(3283, SRC_INDEX, "Primary key already exists.");
  for (int k = 0; k < info.fields.getCount(); ++k)
    if (t.findField(Utf8(info.fields[k].name)) < 0)
      Fail(3265, SRC_INDEX, "Item not found in this collection: the index '%s' names no field of the table.", indexName.c_str());
  e.ensureMetadata();
  Savepoint work(e, SRC_INDEX);
  AddIndex(e, table, info);
  work.release();
  e.schemaChanged();
}

// On an opened table, a field used by an index or a relation is refused before any change.
// Otherwise the column is dropped in place or, failing that, by a rebuild, and its metadata row
// goes last.
void CDaoTableDef::DeleteField(wchar_t const *fieldName) {
  checkOpen();
  std::string wanted = Utf8(fieldName);
  if (state == created) {
    int i = FindField(newFields, wanted);
    if (i < 0) Fail(3265, SRC_FIELD, "Item not found in this collection: no field '%s'.", wanted.c_str());
    newFields.remove(i);
    return;
  }
  Engine &e = database->engine();
  std::string table = Utf8(name);
  TableSchema t = Current(database, name);
  int i = t.findField(wanted);
  if (i < 0) Fail(3265, SRC_FIELD, "Item not found in this collection: no field '%s'.", wanted.c_str());
  // The stored spelling, used from here on for the SQL and the metadata.
  std::string field = Utf8(t.fields[i].name);
  for (auto const &index : t.indexes)
    for (int k = 0; k < index.fields.getCount(); ++k)
      if (SameName(Utf8(index.fields[k].name), field))
        Fail(3280, SRC_FIELD, "Cannot delete the field '%s': it is part of the index '%S'.", field.c_str(), &index.name);
  // The field may stand on either side of a relation, so both pairs of table and field are
  // compared.
  for (auto const &r : e.relations())
    if ((SameName(r.table, table) && SameName(r.field, field)) ||
        (SameName(r.foreignTable, table) && SameName(r.foreignField, field)))
      Fail(3303, SRC_FIELD, "Cannot delete the field '%s'. It is part of the relationship '%s'.", field.c_str(),
           r.name.c_str());
  // The list without the field is prepared now, in case the rebuild needs it.
  std::vector<CDaoFieldInfo> fields = t.fields;
  fields.erase(fields.begin() + i);
  bool inPlace = true;
  try {
    Savepoint work(e, SRC_FIELD);
    e.exec("ALTER TABLE " + QuoteName(table) + " DROP COLUMN " + QuoteName(field), SRC_FIELD);
    work.release();
  } catch (CDaoException &) {
    inPlace = false;
  }
  // Needed after either outcome, so that a rebuild does not work from cached schema.
  e.schemaChanged();
  if (!inPlace) RebuildTable(e, table, fields);
  // Without the metadata tables the DELETE could not even be prepared.
  if (e.hasMetadata()) {
    Statement del(e, "DELETE FROM daodb_fields WHERE tbl = ?1 AND fld = ?2", SRC_FIELD);
    del.bind(1, table).bind(2, field).run();
  }
  e.schemaChanged();
}

void CDaoTableDef::DeleteIndex(wchar_t const *indexName) {
  checkOpen();
  std::string wanted = Utf8(indexName);
  if (state == created) {
    for (int i = 0; i < newIndexes.getCount(); ++i)
      if (SameName(Utf8(newIndexes[i].name), wanted)) {
        newIndexes.remove(i);
        return;
      }
    Fail(3265, SRC_INDEX, "Item not found in this collection: no index '%s'.", wanted.c_str());
  }
  Engine &e = database->engine();
  std::string table = Utf8(name);
  // A pointer is enough here, because both names are copied out of the schema before the index is
  // dropped.
  TableSchema const *t = &Current(database, name);
  int i = t->findIndex(wanted);
  if (i < 0) Fail(3265, SRC_INDEX, "Item not found in this collection: no index '%s'.", wanted.c_str());
  // physicalIndexes runs parallel to indexes. The engine's name is needed for DROP INDEX, the name
  // callers see for the metadata row.
  std::string physical = t->physicalIndexes[i];
  std::string stored = Utf8(t->indexes[i].name);
  Savepoint work(e, SRC_INDEX);
  e.exec("DROP INDEX " + QuoteName(physical), SRC_INDEX);
  if (e.hasMetadata()) {
    Statement del(e, "DELETE FROM daodb_indexes WHERE tbl = ?1 AND name = ?2", SRC_INDEX);
    del.bind(1, table).bind(2, stored).run();
  }
  work.release();
  e.schemaChanged();
}

short CDaoTableDef::GetFieldCount() {
  checkOpen();
  if (state == created) return static_cast<short>(newFields.getCount());
  return static_cast<short>(Current(database, name).fields.size());
}

namespace {
// Copies the field, then replaces its size by the reported one. Unless level contains
// DaoSecondaryInfo, the rule, its text, the default and the source names are blanked.
void Report(CDaoFieldInfo const &from, CDaoFieldInfo &info, DWORD level) {
  info = from;
  info.size = ReportedSize(from.type, from.size);
  if (!(level & DaoSecondaryInfo)) {
    info.validationRule = info.validationText = info.defaultValue = info.sourceField = info.sourceTable = JString();
  }
}
} // namespace

// Positions count from 0, in the collected list or in the current schema depending on the state.
void CDaoTableDef::GetFieldInfo(int index, CDaoFieldInfo &info, DWORD level) {
  checkOpen();
  if (state == created) {
    if (index < 0 || index >= newFields.getCount()) Fail(3265, SRC_FIELD, "Item not found in this collection.");
    Report(newFields[index], info, level);
    return;
  }
  TableSchema const *t = &Current(database, name);
  if (index < 0 || index >= static_cast<int>(t->fields.size())) Fail(3265, SRC_FIELD, "Item not found in this collection.");
  Report(t->fields[index], info, level);
}

// Turns the name into a position and leaves the rest to the overload above.
void CDaoTableDef::GetFieldInfo(wchar_t const *fieldName, CDaoFieldInfo &info, DWORD level) {
  checkOpen();
  std::string wanted = Utf8(fieldName);
  int i = state == created ? FindField(newFields, wanted) : Current(database, name).findField(wanted);
  if (i < 0) Fail(3265, SRC_FIELD, "Item not found in this collection: no field '%s'.", wanted.c_str());
  GetFieldInfo(i, info, level);
}

short CDaoTableDef::GetIndexCount() {
  checkOpen();
  if (state == created) return static_cast<short>(newIndexes.getCount());
  return static_cast<short>(Current(database, name).indexes.size());
}

// The level is ignored: the whole index description is copied at any level.
void CDaoTableDef::GetIndexInfo(int index, CDaoIndexInfo &info, DWORD) {
  checkOpen();
  if (state == created) {
    if (index < 0 || index >= newIndexes.getCount()) Fail(3265, SRC_INDEX, "Item not found in this collection.");
    info = newIndexes[index];
    return;
  }
  TableSchema const *t = &Current(database, name);
  if (index < 0 || index >= static_cast<int>(t->indexes.size())) Fail(3265, SRC_INDEX, "Item not found in this collection.");
  info = t->indexes[index];
}

void CDaoTableDef::GetIndexInfo(wchar_t const *indexName, CDaoIndexInfo &info, DWORD level) {
  checkOpen();
  std::string wanted = Utf8(indexName);
  int i = -1;
  if (state == created) {
    // The test on i ends the loop at the first match.
    for (int k = 0; k < newIndexes.getCount() && i < 0; ++k)
      if (SameName(Utf8(newIndexes[k].name), wanted)) i = k;
  } else {
    i = Current(database, name).findIndex(wanted);
  }
  if (i < 0) Fail(3265, SRC_INDEX, "Item not found in this collection: no index '%s'.", wanted.c_str());
  GetIndexInfo(i, info, level);
}

// A table not yet appended has no rows to ask for, so it answers 0 without a query.
long CDaoTableDef::GetRecordCount() {
  checkOpen();
  if (state == created) return 0;
  Engine &e = database->engine();
  Statement count(e, "SELECT count(*) FROM " + QuoteName(Utf8(name)), SRC_TABLEDEF);
  return count.step() ? static_cast<long>(count.integer(0)) : 0;
}
