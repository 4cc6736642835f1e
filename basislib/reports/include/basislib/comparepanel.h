// The compare panel: follows data set 1 file by file (data sets 2 and 3 open
// the same cal and read the same file, and the file is compared again), lists
// the compared entries of the current file, moves from discrepancy to
// discrepancy, recalls an entry's signal in all three data sets, and lets the
// resolver decide which entries stand in data set 1's (the resolved) report,
// which it rewrites for the file after every decision.
#pragma once
#include <basislib/comparereport.h>
#include <basislib/dataset.h>
#include <tavik/jform.h>

class JTableWin;
class JToggleButton;
class TableWinCellEvent;
class ToggleButtonEvent;

// The report window of a data set (the REPORT toggles of the panel open and
// close it); the report window's own module sets it.
typedef void (*CompareReportWindowFn)(JWindow *parent, JToggleButton *button, int dset);
BASISLIB_API void SetCompareReportWindow(CompareReportWindowFn show);

class BASISLIB_API ComparePanel : public JForm, public DataSetHandler {
public:
  ComparePanel();
  ~ComparePanel() override;
  void setValues(JArgList *list) override;
  // Loads the compare options and builds the controls.
  void init(JWindow *parent, JArgList *list);
  void dataSetMessageHandler(DataSetMsg *msg) override;

  // The decisions on the selected entry (STANDS, IGNORE) and on the file (NDD).
  void stands();
  void ignore();
  void noDefects();
  // The next (+1) or previous (-1) file with discrepancies.
  void next(int direction);
  // The entry's signal in every data set (a double click on its row).
  void showEntry(int row);

  // The compared entries of data set 1's current file; null outside the comparison.
  JArray<CompareEntry> *fileEntries() const;
  JTableWin *getTable() const { return table; }
  JWindow *getButton(int i) const { return buttons[i]; }
  JToggleButton *getReportToggle(int d) const { return toggles[d]; }
  enum { STANDS_BUTTON, IGNORE_BUTTON, NDD_BUTTON, NEXT_BUTTON, NUM_BUTTON };

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void buttonHandler(JWindow *w, MouseEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

private:
  void makeControls();
  void showFile();
  // The selected entry, or null (with the message) when there is none.
  CompareEntry *selectedEntry(int code);
  void rewriteResolved();
  void recall(CompareEntry const &e, int dset, bool measure);

  int numRows;
  JTableWin *table;
  JWindow *buttons[NUM_BUTTON];
  JToggleButton *toggles[3];
};

BASISLIB_API ComparePanel *MakeComparePanel(JWindow *parent, JArgList *list);

// The extents around the centre of an entry's recorded view: its own, or for
// an entry without a recorded span half its signal each side of the signal's
// middle; false when it has neither.
struct RecallView {
  int before, after, center;
};
BASISLIB_API RecallView RecallViewOf(ReportEntry const &e);
