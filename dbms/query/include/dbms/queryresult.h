// QueryResult: the result of one SQL query over the project database, kept
// for display, editing, export and printing. It holds no values: the query
// stays open as a dynaset with one bookmark per record, and a field is read
// from the database each time it is shown. Next to the records it keeps one
// display format per result field (from FmtLst, by the table column the
// field shows) and the time the run took. The SQL dialog and the map's query
// entries run their queries through it; the statement passes the dialect of
// user queries first (usersql.h).
#pragma once
#include <daodb/daorecordset.h>
#include <dbms/formatlist.h>
#include <memory>

class QueryResult;

class QueryRecord {
public:
  QueryRecord() : owner(nullptr), textColor(0), backColor(0xffffff) {}

  QueryResult *owner;
  COleVariant bookmark; // empty for an inserted row with no record behind it
  COLORREF textColor;
  COLORREF backColor;
};

class QueryResult {
public:
  QueryResult();
  // Closes the recordset; a failure shows (3, 1077).
  ~QueryResult();
  QueryResult(QueryResult const &) = delete;
  QueryResult &operator=(QueryResult const &) = delete;

  // Runs the query (its parameters given their values first); true when the
  // rows are there. A cancelled parameter dialog returns false quietly, a
  // database error after the box (3, 1078); the run time is then -1.
  bool execute(CDaoDatabase *database, JString const &name, JString const &sql);
  // Drops the rows and closes the recordset; the formats stay.
  void clear();

  // The first field whose name equals the name in any case; -1 when none.
  int findField(wchar_t const *name) const;
  // Makes the recordset stand on the row's record (throws CDaoException).
  void moveTo(QueryRecord const &row);

  // The field's value as text with the format (see queryfields.cpp); a record
  // that can no longer be reached leaves the text empty.
  void getFieldText(QueryRecord &row, int field, wchar_t const *format, JString &text);
  // Writes a typed text into the record; false (after a box, 3-1065) when the
  // text is no value of the field's type or the database refused it: the
  // record then stays as it was. An inserted row gets its record here.
  bool setFieldText(QueryRecord &row, int field, JString const &text);
  // Deletes the row's record and then the row; false (after the box, 3-1064)
  // when the database kept the record, which keeps the row too.
  bool deleteRecord(int row);
  // An empty row before the given one, with no record behind it yet.
  void insertRecord(int row);

  void buildFormats(CDaoQueryDef &query);
  // The row (kind 0), column (1) or section (2) number a record's field
  // denotes: Integer and Long fields by value, others through the model's
  // labels; 0 for field -1 and for a null number; -1 when the record cannot be read.
  short getTubeCoord(int record, int field, int kind);

  double getRunTime() const { return runTime; }
  JString const &getQueryName() const { return queryName; }
  JString const &getSqlText() const { return sqlText; }
  CDaoDatabase *getDatabase() const { return database; }
  int numRecords() const { return rows.getCount(); }
  QueryRecord &record(int i) { return rows[i]; }
  JArray<QueryRecord> &getRows() { return rows; }
  int numFields() const { return formats.fields.getCount(); }
  FieldFormat const &fieldFormat(int i) const { return formats.fields[i]; }
  TableFormat const &getFormats() const { return formats; }
  bool isOpen() const;

private:
  bool run(CDaoQueryDef &query);

  double runTime;
  JString queryName;
  JString sqlText;
  CDaoDatabase *database;
  std::unique_ptr<CDaoRecordset> recordset;
  COleVariant current; // the bookmark the recordset stands on; empty when unknown
  TableFormat formats;
  JArray<QueryRecord> rows;
};

// The value as text with a display format, as the result shows it: numbers,
// texts and currency through printf, dates through strftime, booleans by the
// two words of the format; a format that does not suit the value is replaced
// by the kind's own, so that no format reaches printf or strftime unchecked.
void FormatFieldValue(VARIANT const &value, wchar_t const *format, JString &text);
