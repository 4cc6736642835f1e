// JQueryWin: the table window that shows a QueryResult, one column per
// result field titled and sized by its display format, one row per record,
// cells read from the database as they are drawn. An editable table writes
// edits back into the database; the window prints itself as a report and
// writes its rows to a text file.
#pragma once
#include <dbms/queryresult.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>

class JQueryWin : public JTableWin {
public:
  ~JQueryWin() override;

  // Rebuilds the columns from the result's formats and shows all rows.
  void setColumns();
  // Empties the table, runs the query and rebuilds the columns (also after a
  // failed or cancelled run).
  bool execute(CDaoDatabase *database, JString const &name, JString const &sql);
  // The table as a report with the layout, titled "Report"; pageOnly 1 prints the current page.
  void printReport(JPrintDC &printer, int pageOnly);
  // "|", then "%*S|" per field with its format's width, per row; no title
  // line. Failures show (3, 1063); what was written stays.
  bool exportText(JString const &path);

  QueryResult &result() { return *queryResult; }
  JTablePrintArg &layout() { return *printArg; }
  void cellHandler(JTableWin *table, TableWinCellEvent *e, int row, int col);

  friend JQueryWin *MakeQueryWin(JWindow *parent, JArgList *attributes, QueryResult *result, JTablePrintArg *layout);

private:
  JQueryWin(QueryResult *result, JTablePrintArg *layout);
  QueryResult *queryResult;
  JTablePrintArg *printArg;
  bool ownsResult, ownsLayout;
};

// The window on the result and layout given (its own where one is null),
// with a horizontal scroll bar and the entry column; the attributes decide
// the table mode (2 makes cells editable), the border and the rows shown.
JQueryWin *MakeQueryWin(JWindow *parent, JArgList *attributes, QueryResult *result, JTablePrintArg *layout);

// One exported line: "|" and per field the text right-aligned to its width
// (a longer text whole, width 0 unpadded) and "|".
JString ExportLine(JArray<JString> const &texts, JArray<int> const &widths);
