// The gain calibration of a VELD-200 ("Calibration"): CALIBRATE starts the
// instrument's own calibration, READ CAL reads back what it holds, for every
// calibrated frequency the real gain of each input coil at each of the eight
// nominal gain stages; the table prints on a landscape page.
#pragma once
#include <tavik/jdialog.h>
#include <tavik/jprintdc.h>
#include <veld200/veld200records.h>

class JTableWin;
class PushButtonEvent;
class TableWinCellEvent;
class Veld200Tester;

// Rows of the table: eight stages a record and a separator between records.
int GainCalRows(int records);

// The text of a cell, and how it is coloured.
struct GainCalCell {
  enum Look { PLAIN, NOMINAL, SEPARATOR };
  JString text;
  Look look = PLAIN;
};
GainCalCell GainCalCellOf(GainCalTable const &table, int row, int col);

class TesterCalDlg : public JDialog {
public:
  enum Column { COL_LINE, COL_FREQ, COL_NOM_IDX, COL_NOM_DB, COL_NOM_VV, COL_COIL1, NUM_COL = COL_COIL1 + 8 };
  static int const ROWS_SHOWN = 33;
  enum Command { CMD_PRINT = 1 };

  TesterCalDlg(JWindow *parent, Veld200Tester *tester);
  ~TesterCalDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;

  void calibrate();
  void readCal();
  void print();
  GainCalTable const &getTable() const { return gains; }
  JTableWin *getTableWin() const { return table; }
  JWindow *getCalibrateButton() const { return calibrateButton; }
  JWindow *getReadButton() const { return readButton; }
  JPrintDC &getPrinter() { return printerDC; }

private:
  Veld200Tester *tester;
  JPrintDC printerDC; // the dialog's own, landscape
  GainCalTable gains;
  JWindow *calibrateButton;
  JWindow *readButton;
  JTableWin *table;

  void showTable();
  void buttonPressed(JWindow *w, PushButtonEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
};

// Builds the dialog on the tester and runs it modally; true when OK closed it.
bool ShowTesterCal(JWindow *parent, Veld200Tester *tester);
