// The curve dialog: the calibration curves of one channel (the channel the
// current screen's first Lissajous view shows), the current curve as a plot
// and a table of points, a page per curve type for the curve's parameters,
// and its printout. Its undo copy of the edited data set's set-up is a file
// of its own, so that the set-up dialog's undo copy is never overwritten.
#pragma once
#include <basislib/basislib.h>
#include <basislib/dataaccessor.h>
#include <tavik/jdialog.h>
#include <tavik/jprintdc.h>

class CurvePlot;
class CurveType;
class DegCurve;
class JDevContext;
class JLabel;
class JTabWin;
class JTableWin;
class Lissajous;
class MouseEvent;
class PushButtonEvent;
class TabEvent;
class TableWinCellEvent;

// Where the printout puts the dialog's picture and the points table, from the
// page and its margins in printer pixels.
struct BASISLIB_API CurvePrintLayout {
  int width, height;   // of the picture's area
  int tableX, tableY;  // the table's top left corner
};
BASISLIB_API CurvePrintLayout PlaceCurvePrint(int pageWidth, int pageHeight, int left, int top, int right,
                                              int bottom, int spacing, int gap, bool landscape);

// One line of the printed points table: the column header (row -1) or a point.
struct BASISLIB_API CurveTableLine {
  int x, y, row;
  bool operator==(CurveTableLine const &o) const { return x == o.x && y == o.y && row == o.row; }
};
// The table's lines from (x, y): a new column, with its own header line,
// starts columnStep to the right when the next line would reach the bottom.
BASISLIB_API JArray<CurveTableLine> PlaceCurveTable(int rows, int x, int y, int bottom, int lineHeight,
                                                    int columnStep);

class BASISLIB_API CurveDlg : public JDialog, public DataAccessor {
public:
  // Beside the set-up dialog's "temp\prev.set".
  static wchar_t const undo_file[];

  CurveDlg(JWindow *parent, int dset);
  ~CurveDlg() override;

  void showHandler(bool shown) override;
  void cancelHandler() override;
  void labelChan() override;
  void labelDset() override;
  void labelCurve() override;

  // Binds the dialog to the current screen's first Lissajous view and takes
  // the undo copy of the data set it then edits.
  void bind();
  void print();
  // Makes curve type k current and hands it the channel's curves of that type.
  void choosePage(int k);
  void addCurve();
  void deleteCurve();
  void stepDset(MouseEvent *e);
  void stepChan(MouseEvent *e);

  CurvePlot *getPlot() const { return plot; }
  JTableWin *getPointsTable() const { return pointsTable; }
  JTableWin *getCurvesTable() const { return curvesTable; }
  JTabWin *getPages() const { return pages; }
  JLabel *getDsetLabel() const { return dsetLabel; }
  JLabel *getChanLabel() const { return chanLabel; }
  JLabel *getCurveLabel() const { return curveLabel; }
  JWindow *getPrintButton() const { return printButton; }
  JWindow *getAddButton() const { return addButton; }
  JWindow *getDeleteButton() const { return deleteButton; }
  CurveType *getCurrentType() const { return current_type; }

  void labelMouseHandler(JWindow *w, MouseEvent *e);
  void buttonHandler(JWindow *w, PushButtonEvent *e);
  void tabHandler(JWindow *w, TabEvent *e);
  void pointsCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void curvesCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void curvesMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

private:
  void makeControls();
  void takeUndoCopy();
  void refreshTables();
  void giveViewBack();
  void printTable(JDevContext &p, JString const &xLabel, int x, int y, int bottom);

  JPrintDC print_dc;
  JString setup_file;
  CurveType *current_type;
  Lissajous *liss;
  int liss_dset, liss_chan;
  JArray<JPoint<double>> points;
  JLabel *dsetLabel, *chanLabel, *curveLabel;
  JWindow *printButton, *addButton, *deleteButton;
  CurvePlot *plot;
  JTableWin *pointsTable, *curvesTable;
  JTabWin *pages;
};

// Opens the dialog for data set dset while the toggle is set; a data set
// without an open cal is refused.
BASISLIB_API void ShowCurve(JWindow *parent, JToggleButton *button, int dset);
// Curve-type plug-ins call this after changing a curve: the open curve dialog shows it again.
extern "C" BASISLIB_API void LabelCurve();
