// Query parameters (names in square brackets that are no fields): before a
// query runs, GetQueryParams gives each one a value from the user macros, the
// system macros or the values typed for the same query last time (the query
// history, QueryHist), and asks for the rest in JParamDlg. Typed values are
// remembered per query name; names match without regard to case.
#pragma once
#include <daodb/daoquerydef.h>
#include <tavik/jdialog.h>

class JTableWin;
class TableWinCellEvent;

struct QueryParam {
  enum Source { HISTORY = 0, SYSTEM_MACRO = 1, USER_MACRO = 2 };

  JString name;
  short type = dbText;
  COleVariant value;
  int source = HISTORY;
  // "SQL Query", "Sys Macro" or "User Macro".
  static wchar_t const *sourceName(int source);
};

// True when every parameter has a value (or there is none); false when the
// user cancelled the dialog or a database error occurred (after the box
// (3, 1062)). While the map's UPDATE runs, parameters that all have a value
// are not asked for; a value text that is empty counts as missing.
bool GetQueryParams(JWindow *parent, JString const &queryName, CDaoQueryDef &query);

// The parameter dialog: edits a copy of the list; OK copies it back and sets
// the accepted flag. Its Edit menu clears this query's history or all of it.
class JParamDlg : public JDialog {
public:
  enum { CLEAR_QUERY_HISTORY = 0, CLEAR_ALL_HISTORY = 1, MAX_SHOWN = 20 };
  enum Column { PC_INDEX, PC_PARAM, PC_VALUE, PC_SOURCE, PC_TYPE };

  JParamDlg(JWindow *parent, JString const &queryName, wchar_t const *title, JArray<QueryParam> &params,
            bool *accepted);
  ~JParamDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;

  void cell(JTableWin *table, TableWinCellEvent *e, int row, int col);
  JTableWin *getTable() const { return table; }
  JArray<QueryParam> const &edited() const { return copy; }

private:
  JString queryName;
  JArray<QueryParam> &params;
  JArray<QueryParam> copy;
  bool *accepted;
  JTableWin *table;
};
