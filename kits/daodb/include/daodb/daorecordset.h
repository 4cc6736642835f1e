// CDaoRecordset: the rows of a table (table type, in the order the rows were
// added) or of a query (dynaset). Rows are read as they are reached; a
// bookmark names a row for as long as the recordset stays open.
//
// A dynaset whose rows come from one table (no join, grouping or DISTINCT) is
// updatable: its fields that show that table's columns are read from the table
// each time (live values), and edits, new rows and deletions are written back
// to it. Other dynasets hold the values their query returned and cannot be
// changed. Every failure throws CDaoException.
#pragma once
#include <daodb/daoquerydef.h>
#include <daodb/daotabledef.h>

namespace daodb {
class RecordsetState;
}

class DAODB_API CDaoRecordset {
public:
  explicit CDaoRecordset(CDaoDatabase *database);
  ~CDaoRecordset();
  CDaoRecordset(CDaoRecordset const &) = delete;
  CDaoRecordset &operator=(CDaoRecordset const &) = delete;

  void Open(CDaoTableDef *table, int type = dbOpenTable, int options = 0);
  void Open(CDaoQueryDef *query, int type = dbOpenDynaset, int options = 0);
  // A table name (dbOpenTable) or an SQL text (dbOpenDynaset).
  void Open(int type, wchar_t const *source, int options = 0);
  void Close();
  bool IsOpen() const;
  bool CanUpdate() const;
  // Runs the query again (with the current parameter values); the bookmarks of
  // the old rows are no longer valid.
  void Requery();

  bool IsEOF();
  bool IsBOF();
  void MoveFirst();
  void MoveNext();
  // Counts every row (reading them all).
  long GetRecordCount();

  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();
  int GetEditMode() const;

  short GetFieldCount();
  void GetFieldInfo(int index, CDaoFieldInfo &info, DWORD level = DaoPrimaryInfo);
  void GetFieldInfo(wchar_t const *name, CDaoFieldInfo &info, DWORD level = DaoPrimaryInfo);
  // Values of the current row (or the row being added or edited); field names
  // are found without regard to case.
  COleVariant GetFieldValue(wchar_t const *name);
  COleVariant GetFieldValue(int index);
  void GetFieldValue(wchar_t const *name, COleVariant &value) { value = GetFieldValue(name); }
  void GetFieldValue(int index, COleVariant &value) { value = GetFieldValue(index); }
  void SetFieldValue(wchar_t const *name, VARIANT const &value);
  void SetFieldValue(int index, VARIANT const &value);
  void SetFieldValueNull(wchar_t const *name);
  void SetFieldValueNull(int index);

  void SetParamValue(int index, VARIANT const &value);
  void SetParamValue(wchar_t const *name, VARIANT const &value);

  COleVariant GetBookmark();
  void SetBookmark(VARIANT const &bookmark);
  COleVariant GetLastModifiedBookmark();

private:
  daodb::RecordsetState &state();
  CDaoDatabase *database;
  std::unique_ptr<daodb::RecordsetState> rs;
};
