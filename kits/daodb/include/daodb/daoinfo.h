// The information records of the database objects: what a field, an index, a
// relation, a table, a stored query and a query parameter are, as callers
// describe them to be created and as the information calls report them.
#pragma once
#include <daodb/olevalues.h>
#include <tavik/jarray.h>

struct DAODB_API CDaoFieldInfo {
  JString name;
  short type = 0;             // DaoFieldType
  long size = 0;              // characters of a Text field; bytes of the others when reported
  long attributes = 0;        // DaoFieldAttribute bits
  short ordinalPosition = 0;
  bool required = false;
  bool allowZeroLength = false;
  long collatingOrder = 0;
  JString foreignName;
  JString sourceField;        // the table column a query's field shows, when it shows one
  JString sourceTable;
  JString validationRule;     // a rule as Access writes it: ">= 0 and <= 999"
  JString validationText;
  JString defaultValue;       // "0", "\"\"" (the empty text), ...; empty for none
};

struct DAODB_API CDaoIndexFieldInfo {
  JString name;
  bool descending = false;
};

struct DAODB_API CDaoIndexInfo {
  JString name;
  JArray<CDaoIndexFieldInfo> fields;
  bool primary = false;
  bool unique = false;
  bool clustered = false;
  bool ignoreNulls = false;
  bool required = false;
  bool foreign = false;
  long distinctCount = 0;
};

struct DAODB_API CDaoRelationFieldInfo {
  JString name;         // the field of the primary table
  JString foreignName;  // the field of the foreign table
};

struct DAODB_API CDaoRelationInfo {
  JString name;
  JString table;        // the primary table
  JString foreignTable;
  long attributes = 0;  // DaoRelationAttribute bits
  JArray<CDaoRelationFieldInfo> fields;
};

struct DAODB_API CDaoTableDefInfo {
  JString name;
  bool updatable = true;
  long attributes = 0;
  JString sourceTableName;
  JString connect;
  JString validationRule;
  JString validationText;
  long recordCount = -1;  // secondary information
};

struct DAODB_API CDaoQueryDefInfo {
  JString name;
  short type = dbQSelect;
  bool updatable = true;
  bool returnsRecords = false;
  JString sql;            // secondary information
};

struct DAODB_API CDaoParameterInfo {
  JString name;
  short type = dbText;
  COleVariant value;
};
