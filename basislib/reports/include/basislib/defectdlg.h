// The "Defect List" dialog: edits a copy of DefLst as a table (one row per
// code, one column per field), opens, saves, imports, exports, prints, sorts
// and clears lists, and on OK makes its list the one in force. What its cells
// show and how a call channel steps are plain functions.
#pragma once
#include <basislib/defectlist.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class DataSet;
class JTableWin;
class JTablePrintArg;
class TableWinCellEvent;

// The table's columns, left to right.
enum DefectColumn {
  DC_LINE, DC_NAME, DC_DESCRIPTION,
  DC_MEAS, DC_PCNT, DC_CODE, DC_CHAN, DC_LOC, DC_FROM, DC_TO, DC_BEG, DC_END, // required parts
  DC_POP, DC_FLY, DC_CALL_CHAN,
  DC_NUM_COLUMN
};

// The bit of `required` a part column flips; 0 for the other columns.
BASISLIB_API int DefectColumnBit(int col);
// The text of a cell of defect d (row `row`); the call channel is named after
// the data set's channel when it has one of that number.
BASISLIB_API JString DefectCellText(Defect const &d, int row, int col, DataSet const *ds);
// One mouse step of a call channel within -1..255, wrapping at both ends.
BASISLIB_API int StepCallChannel(int chan, int direction, int modifiers);
// Leading and trailing white space off every name and description.
BASISLIB_API void StripDefectTexts(DefectList &list);
// The caption: the list's file name relative to "defect_lists".
BASISLIB_API JString DefectCaption(DefectList const &list);

class BASISLIB_API DefectDlg : public JDialog {
public:
  enum { CMD_OPEN, CMD_SAVE, CMD_SAVE_AS, CMD_PRINT, CMD_IMPORT, CMD_EXPORT, CMD_SORT, CMD_CLEAR };

  explicit DefectDlg(JWindow *parent);
  ~DefectDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  // Closes only when the list was stored, so that the list in force is the one on disk.
  void okHandler() override;
  void cancelHandler() override;

  // The commands, once their file is chosen.
  bool openList(JString const &path);
  bool save();
  bool saveAs(JString const &path);
  bool importList(JString const &path);
  bool exportList(JString const &path);
  void sortList();
  void clearList();
  // The table on the chosen printer.
  void print();
  JTablePrintArg printArgs() const;

  DefectList const &getList() const { return list; }
  JTableWin *getTable() const { return table; }
  JFileDlg &getProjectChooser() { return projectChooser; }
  JFileDlg &getMasterChooser() { return masterChooser; }

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleMouseHandler(JTableWin *t, MouseEvent *e, int col);
  void dragHandler(JWindow *w, MouseEvent *e);

private:
  void makeTable();
  void showList();
  void showCaption();
  void markChanged();
  // Before Open and Import: false when the user cancels.
  bool askSaveFirst();
  void flipFlag(int row, int col);
  void stepCallChannel(int row, MouseEvent *e);

  DefectList list;
  JTableWin *table;
  JFileDlg projectChooser;
  JFileDlg masterChooser;
  int dragRow; // the row a drag by its LINE cell started on
  bool dragging;
};

// Builds the dialog over the main window and runs it modally.
BASISLIB_API void EditDefectList(JWindow *mainWin);
