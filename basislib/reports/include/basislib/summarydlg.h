// The cal summary dialog: the summaries of the four data sets (site from the
// project, cal, disk, operators, standards, probe, equipment, tester
// configuration, procedure and comment) edited on working copies, a new cal
// created for acquisition and ended again, and the form printed. The disk
// text, the channel table's cells and the data-set stepping are plain functions.
#pragma once
#include <basislib/dataset.h>
#include <basislib/summary.h>
#include <basislib/tolvaranlinkerdlg.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class ComboBoxEvent;
class JComboBox;
class JEditControl;
class JLabel;
class JPromptBase;
class JTableWin;
class JToggleButton;
class TableWinCellEvent;

// "%d%c": a number above 0 and the letter A or B (letter index 0 or 1); false
// leaves both as they were.
BASISLIB_API bool ParseDiskText(JString const &text, int &disk, int &letter);

// The tester configuration table's columns and cells.
enum SummaryChanColumn { SC_IDX, SC_TYPE, SC_CHAN, SC_FREQ, SC_SPAN, SC_YFAC, SC_ROT, SC_COIL, SC_CTX, SC_NUM_COLUMN };
BASISLIB_API JString SummaryChanCell(TolvaranHeader const &h, int row, int col);
// Cells of channels that are no data channels are shaded, except IDX.
BASISLIB_API bool SummaryChanShaded(TolvaranHeader const &h, int row, int col);
// The heading of the printed channel listing.
BASISLIB_API JString SummaryListingTitle();
// Each data channel of the header takes span, Y factor and rotation of the
// data set's next raw channel.
BASISLIB_API void UpdateTesterConfig(TolvaranHeader &h, DataSet const &ds);

// The lookup-table editor that the Edit menu's "Tables ..." opens; its own module sets it.
typedef void (*LookupTablesEditor)(JWindow *parent);
BASISLIB_API void SetLookupTablesEditor(LookupTablesEditor editor);

// The dialog for data set `dset` (0 to 3), modal and bound to the toggle.
BASISLIB_API void ShowSummary(JWindow *parent, JToggleButton *button, int dset);

class BASISLIB_API SummaryDlg : public JDialog {
public:
  enum { CMD_PRINT, CMD_TABLES, CMD_CLEAR, CMD_UPDATE_CONFIG };
  // Why a cal was not created (CREATE_OK: created).
  enum CreateResult { CREATE_OK, CREATE_NOT_SHIFTED, CREATE_EXISTS, CREATE_BAD_SITE, CREATE_BAD_LEG, CREATE_NOT_ACQ };

  SummaryDlg(JWindow *parent, int dset);
  ~SummaryDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  // The controls into the current working header and summary, and back.
  void getData();
  void setData();
  // The data set shown: a shifted click steps (left +1, right -1, middle to data set 1).
  void stepDataSet(MouseEvent const &e);
  void showDataSet(int dset);
  // The cal button: ends the shown data set's cal, or creates one after the checks.
  CreateResult calButton(bool shifted);
  void clearSummary();
  void updateTesterConfig();
  void print();

  int current() const { return cur; }
  TolvaranHeader const &workingHeader(int d) const { return headers[d]; }
  Summary const &workingSummary(int d) const { return summaries[d]; }
  JPromptBase *control(int field) const { return controls[field]; }
  JComboBox *comboOf(int field) const;
  JRangeBtn<int> *getCalNum() const { return calNum; }
  JEditControl *getComment() const { return comment; }
  JTableWin *getTable() const { return table; }
  JWindow *getCalButton() const { return calButtonWin; }
  JWindow *getDsetLabel() const { return dsetLabel; }

  void comboHandler(JWindow *w, ComboBoxEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void dsetLabelHandler(JWindow *w, MouseEvent *e);
  void calButtonHandler(JWindow *w, MouseEvent *e);

private:
  void makeControls();
  JWindow *makeGroup(JWindow *column, int group);
  void showCalState();
  void chooseRecord(int field, int row);
  void fillList(int field, JComboBox *box);
  bool anyChange();

  int cur;
  Summary summaries[NUM_DSET];
  TolvaranHeader headers[NUM_DSET];
  JPromptBase *controls[VF_NUM_FIELD];
  JRangeBtn<int> *calNum;
  JComboBox *legBox;
  JEditControl *comment;
  JTableWin *table;
  JWindow *dsetLabel;
  JWindow *calButtonWin;
};
