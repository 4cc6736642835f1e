// Common ground of daodb: the export macro and the DAO constants that callers
// pass (field types, attributes, open types, options, information levels).
#pragma once
#include <tavik/tavik.h>

#ifdef DAODB_BUILD
#define DAODB_API __declspec(dllexport)
#else
#define DAODB_API __declspec(dllimport)
#endif

// Field types, by their DAO codes.
enum DaoFieldType {
  dbBoolean = 1,
  dbByte = 2,
  dbInteger = 3,
  dbLong = 4,
  dbCurrency = 5,
  dbSingle = 6,
  dbDouble = 7,
  dbDate = 8,
  dbText = 10,
  dbLongBinary = 11,
  dbMemo = 12,
};

// Field attributes.
enum DaoFieldAttribute {
  dbFixedField = 0x1,
  dbVariableField = 0x2,
  dbAutoIncrField = 0x10,
  dbUpdatableField = 0x20,
};

// Relation attributes.
enum DaoRelationAttribute {
  dbRelationUnique = 0x1,
  dbRelationDontEnforce = 0x2,
  dbRelationUpdateCascade = 0x100,
  dbRelationDeleteCascade = 0x1000,
};

// Recordset open types, edit modes and execution options.
enum DaoOpenType { dbOpenTable = 1, dbOpenDynaset = 2 };
enum DaoEditMode { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };
enum DaoOption { dbFailOnError = 128 };

// The file format options of a new database (both make the same SQLite file;
// the choice is kept as the database's "Version" property).
enum DaoDatabaseFormat { dbVersion30 = 32, dbVersion40 = 64 };

// How much an information call fills: the primary fields, or also the
// secondary ones (sizes, rules, defaults, sources, record counts, SQL), or all.
enum DaoInfoLevel { DaoPrimaryInfo = 1, DaoSecondaryInfo = 2, DaoAllInfo = 3 };

// Query definition types.
enum DaoQueryType {
  dbQSelect = 0,
  dbQDelete = 0x20,
  dbQUpdate = 0x30,
  dbQAppend = 0x40,
  dbQMakeTable = 0x50,
  dbQDDL = 0x60,
  dbQAction = 0xF0,
};

// The locale text that new project databases are created with.
#define DAO_LANG_GENERAL L";LANGID=0x0409;CP=1252;COUNTRY=0"
