/*
 * Shows a query result in a table window and sends it on to a printer or a text file. The window
 * keeps no cell texts: it sets up columns from the result's field formats, and the cell handler
 * fetches or changes a cell's text in the result when an event asks for it. Running a query goes
 * through the result first and then rebuilds the columns from it.
 */
#include <dbms/querywin.h>
#include <dbms/daoaccess.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jprintdc.h>

namespace {
ERRCODE const EXPORT_FAILED(DBMS_MODULE, 1063);
}

JQueryWin *MakeQueryWin(JWindow *parent, JArgList *attributes, QueryResult *result, JTablePrintArg *layout) {
  JQueryWin *w = new JQueryWin(result, layout);
  JArgList args;
  if (attributes) args = *attributes;
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  args.add(WA_SHOW_ENTRY, 9);
  w->init(parent, &args);
  // The handler is attached after init().
  w->addEventHandler(new TableWinCellEventHandler<JQueryWin>(w, &JQueryWin::cellHandler));
  return w;
}

// A null argument makes the window create the object and delete it in its destructor; an object
// passed in stays the caller's and must outlive the window's use of it.
JQueryWin::JQueryWin(QueryResult *result, JTablePrintArg *layout)
    : queryResult(result ? result : new QueryResult), printArg(layout ? layout : new JTablePrintArg),
      ownsResult(!result), ownsLayout(!layout) {}

JQueryWin::~JQueryWin() {
  if (ownsResult) delete queryResult;
  if (ownsLayout) delete printArg;
}

void JQueryWin::setColumns() {
  clearCols();
  for (int i = 0; i < queryResult->numFields(); ++i) {
    FieldFormat const &f = queryResult->fieldFormat(i);
    // A width of 0 or less leaves the column's width and alignment to the table's defaults.
    if (f.width > 0)
      addCol(f.title, COL_WIDTH, f.width, COL_ALIGN, f.align);
    else
      addCol(f.title);
  }
  configure(true);
  update(queryResult->numRecords());
  setFirstRow(0);
  draw();
}

bool JQueryWin::execute(CDaoDatabase *database, JString const &name, JString const &sql) {
  // The window drops its rows first, because running the query discards the records behind them
  // and may show a dialog meanwhile.
  update(0);
  bool ran = queryResult->execute(database, name, sql);
  // The columns are rebuilt after a failed run too, so the window matches whatever the result then
  // holds.
  setColumns();
  return ran;
}

void JQueryWin::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (row < 0 || row >= queryResult->numRecords()) return;
  QueryRecord &record = queryResult->record(row);
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT:
    if (col < 0 || col >= queryResult->numFields()) return;
    e->foreground = record.textColor;
    e->background = record.backColor;
    queryResult->getFieldText(record, col, queryResult->fieldFormat(col).format, e->text);
    break;
  case TableWinCellEvent::SET_TEXT: queryResult->setFieldText(record, col, e->text); break;
  case TableWinCellEvent::INSERT_ROW: queryResult->insertRecord(row); break;
  case TableWinCellEvent::DELETE_ROW: queryResult->deleteRecord(row); break;
  default: break;
  }
}

void JQueryWin::printReport(JPrintDC &printer, int pageOnly) {
  // These settings stay in printArg afterwards, also when it belongs to the caller.
  printArg->title = L"Report";
  printArg->pageChoice = pageOnly;
  print(printer, *printArg);
}

// Texts are padded on the left and not cut: widths 5 and 3 with "ab" and "long" give "|
// ab|long|". There must be a width for each text.
JString ExportLine(JArray<JString> const &texts, JArray<int> const &widths) {
  JString line(L"|");
  for (int i = 0; i < texts.getCount(); ++i) {
    int pad = widths[i] - texts[i].length();
    if (pad > 0) line += JString(pad, L' ');
    line += texts[i];
    line += L'|';
  }
  return line;
}

bool JQueryWin::exportText(JString const &path) {
  try {
    JFile f(path);
    f.open(L"wt");
    int fields = queryResult->numFields();
    JArray<int> widths;
    for (int c = 0; c < fields; ++c) widths.add(queryResult->fieldFormat(c).width);
    for (int r = 0; r < queryResult->numRecords(); ++r) {
      JArray<JString> texts;
      for (int c = 0; c < fields; ++c) {
        JString text;
        queryResult->getFieldText(queryResult->record(r), c, queryResult->fieldFormat(c).format, text);
        texts.add(text);
      }
      JString line = ExportLine(texts, widths);
      f.print("%S\n", &line);
    }
    f.close();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(EXPORT_FAILED, "Could not export query results to a text file.");
    return false;
  }
}
