// The query fill ("QUERY", button QUERY): a legend entry whose tubes are the
// tubes named by the records of an SQL query on the project database, as a
// rule the report table: every record with a row, a column and (in a model
// with sections) a section selects that tube. Its dialog is the SQL dialog in
// a form of its own that executes the entry's query, shows the result and,
// on OK, maps the records onto the model.
#pragma once
#include <dbms/mapfill.h>
#include <dbms/queryspec.h>
#include <dbms/sqldlg.h>

class QueryResult;

class QueryFill : public MapFill {
public:
  QuerySpec query;
  // The result set apply executes into; not owned, normally none (the
  // dialog points it at its own while it executes). Copies leave it at none.
  QueryResult *result;

  // When off, apply executes the query without turning its records into tubes.
  static bool mapOnApply;

  QueryFill();
  QueryFill(QueryFill const &other);
  QueryFill &operator=(QueryFill const &other);
  void IO(JFile &f, int entryVersion) override;
  MapFill *clone() const override { return new QueryFill(*this); }
  // Keeps the symbol and colour in the query history under the query's name.
  void symbolChanged() override;
  // Old maps: a version, then three unused texts (1) or the query and a list
  // of report entries that is read and dropped (2).
  void readOldFormat(JFile &f) override;
  bool edit(DBase *db) override;
  // Executes the query (false when no database is connected, it fails or its
  // parameters are cancelled: tubes and hits then stay) and, with
  // mapOnApply, maps the records.
  bool apply(DBase *db) override;

  enum MapAnswer { MAP_OK_ALL = 6, MAP_MISSING_FIELD = 7 };
  // The executed result's records as tubes: MAP_OK_ALL when every record
  // named a tube of the model, MAP_MISSING_FIELD (after the box 3-1090) when
  // the result has no row, col or needed sec field, else the answer of the
  // warning 3-1091 (IDOK or IDCANCEL). Records of unknown tubes are shown
  // white on red. Afterwards the model's marks are exactly the entry's tubes.
  int mapRecords(DBase *db, QueryResult *records);

  // The most report entries an old map's query entry may list.
  static int const MAX_OLD_ENTRIES = 1000000;

private:
  // Each record's tube listed once, in record order; records of no tube are
  // shown white on red and counted.
  int takeRecordTubes(QueryResult *records, int rowField, int colField, int secField);
};

class QueryFillType : public MapFillType {
public:
  QueryFillType() : MapFillType(L"QUERY", L"QUERY") {}
  MapFill *create() override { return new QueryFill; }
  bool createWithDialog(DBase *db, JToggleButton *toggle) override;
};

extern QueryFillType QueryFillTypeObject;

// The SQL dialog of a query fill: the list "query_fill", table mode 1 (no
// transaction). For a new entry (entry null) the query files and stored
// queries are at hand; for an entry only its query is edited.
class QueryFillDlg : public SQLDlg {
public:
  QueryFillDlg(DBase *db, QueryFill *entry);
  // Runs the query into the dialog's result without touching the model.
  void execute() override;
  void okHandler() override;
  void cancelHandler() override;

  QueryFill working;
  bool validQuery; // a query was executed without failing

private:
  // The first record shown white on red becomes the current row.
  void showFirstInvalid();
  DBase *db;
  QueryFill *entry;
};
