// CDaoTableDef: a table of a database. A new one is made in memory (Create,
// then CreateField and CreateIndex) and written with Append; an existing one is
// opened by name, and fields and indexes created on it are added at once.
//
// What a table keeps, and how the engine enforces it:
// - field types by their DAO codes: Integer and Long and Byte in their ranges,
//   Text no longer than its size, Boolean stored as -1 or 0, Single rounded
//   through float when written through a recordset, Date as the OLE date
//   number (so dates compare and sort as dates);
// - required fields, texts of zero length only where allowed, validation
//   rules (">= 0 and <= 999", ...) and defaults;
// - one auto-increment counter field, which also takes explicit values;
// - texts compared and sorted without regard to case;
// - indexes by their names within the table, with their flags.
// A field that cannot be added or dropped in place is added or dropped by
// rebuilding the table (not inside a transaction for a table that a relation
// refers to). Every failure throws CDaoException.
#pragma once
#include <daodb/daodatabase.h>

class DAODB_API CDaoTableDef {
public:
  explicit CDaoTableDef(CDaoDatabase *database);
  ~CDaoTableDef();
  CDaoTableDef(CDaoTableDef const &) = delete;
  CDaoTableDef &operator=(CDaoTableDef const &) = delete;

  void Create(wchar_t const *name, long attributes = 0, wchar_t const *sourceTable = nullptr,
              wchar_t const *connect = nullptr);
  void Append();
  void Open(wchar_t const *name);
  void Close();
  bool IsOpen() const { return state != closed; }
  JString GetName() const { return name; }
  CDaoDatabase *getDatabase() const { return database; }

  void CreateField(CDaoFieldInfo const &info);
  void CreateIndex(CDaoIndexInfo const &info);
  // A field that an index or a relation uses cannot be deleted.
  void DeleteField(wchar_t const *name);
  void DeleteIndex(wchar_t const *name);

  short GetFieldCount();
  void GetFieldInfo(int index, CDaoFieldInfo &info, DWORD level = DaoPrimaryInfo);
  void GetFieldInfo(wchar_t const *name, CDaoFieldInfo &info, DWORD level = DaoPrimaryInfo);
  short GetIndexCount();
  void GetIndexInfo(int index, CDaoIndexInfo &info, DWORD level = DaoPrimaryInfo);
  void GetIndexInfo(wchar_t const *name, CDaoIndexInfo &info, DWORD level = DaoPrimaryInfo);
  long GetRecordCount();

private:
  enum State { closed, created, opened };
  void checkOpen() const;
  CDaoDatabase *database;
  State state;
  JString name;
  JArray<CDaoFieldInfo> newFields;   // of a created table, before Append
  JArray<CDaoIndexInfo> newIndexes;
};
