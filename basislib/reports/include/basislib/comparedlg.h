// The compare dialog: the whole cal compared (primary, data set 2, against
// secondary, data set 3), every compared entry of every file in one table, the
// compare options edited, and the primary's or the secondary's report made the
// resolved report of data set 1. The table's columns, cell texts and colours
// are shared with the compare panel.
#pragma once
#include <basislib/comparereport.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class JTableWin;
class JTablePrintArg;
class JToggleButton;
class PromptEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

// The columns of the compare tables; the panel shows them without FILE and the tube labels.
enum CompareColumn {
  CC_LINE, CC_FILE, CC_OTYP, CC_RES, CC_DONE, CC_SEC, CC_ROW, CC_COL, CC_VOLTS, CC_DEG, CC_CODE, CC_PCNT, CC_CHAN,
  CC_LOCATION, CC_POINT, CC_BEG, CC_END, CC_DESCRIPTION, CC_NUM_COLUMN
};

// The compare field a column shows (CompareField), -1 for none.
BASISLIB_API int CompareFieldOfColumn(int column);
// The title and width in characters of a column (tube labels from the component model).
BASISLIB_API JString CompareColumnTitle(int column);
BASISLIB_API int CompareColumnWidth(int column);
// The text of a cell of entry e on row `row`.
BASISLIB_API JString CompareCellText(CompareEntry const &e, int row, int column);
// The colours of a data cell of compare field n: hard difference white on
// red, soft black on yellow, else the entry's row colour.
BASISLIB_API void SetCompFieldColors(int field, CompareEntry const &e, TableWinCellEvent *cell);
// Text and colours of a cell, the OTYP, RES and DONE rules over the field colours.
BASISLIB_API void SetCompareCell(CompareEntry const &e, int row, int column, TableWinCellEvent *cell);
// A table of the columns, left to right.
BASISLIB_API void AddCompareColumns(JTableWin *table, int const *columns, int count);

// The lists of the cal's files one after another, a separator row of the
// given colour after every file that has entries except the last file.
BASISLIB_API JArray<CompareEntry> JoinCompareFiles(CompareReport const &report, unsigned long separator);

// Data sets 2 and 3 must have the same cal; then the dialog runs bound to the toggle.
BASISLIB_API void ShowCompare(JWindow *parent, JToggleButton *button);

class BASISLIB_API CompareDlg : public JDialog {
public:
  enum { CMD_PRINT, CMD_SAVE_PRI, CMD_SAVE_SEC };

  explicit CompareDlg(JWindow *parent);
  ~CompareDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  // The cal compared again and shown from data set 1's current file on.
  void rebuild();
  // Data set 2's (dset 1) or 3's (dset 2) report and set-up become data set 1's, after asking.
  void saveAsResolved(int dset);
  void print();
  JTablePrintArg printArgs() const;
  // The menu texts of the two saves.
  static JString SaveAsText(int dset);

  void readControls(CompareOptions &o) const;
  void loadControls(CompareOptions const &o);
  JArray<CompareEntry> const &getList() const { return list; }
  JTableWin *getTable() const { return table; }
  JRangeBtn<int> *getPointTol() const { return pointTol; }
  JToggleButton *getShowSame() const { return showSame; }

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void controlChanged(JWindow *w, PromptEvent *e);
  void checkChanged(JWindow *w, ToggleButtonEvent *e);

private:
  void makeControls();
  JToggleButton *makeCheck(JWindow *grid, wchar_t const *label);

  CompareOptions saved;
  JArray<CompareEntry> list;
  JPrintDC printerDC;
  JTableWin *table;
  JToggleButton *showSame, *showLeftOnly, *showRightOnly, *showDiff;
  JRangeBtn<double> *minVolts, *posTol, *voltsTol;
  JRangeBtn<int> *minPcnt, *pointTol, *pcntTol, *phaseTol;
};
