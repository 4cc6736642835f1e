// TesterConfigDlg: the modal editor of a VELD-100 tester's configuration,
// opened by the tester's configure. It edits a working copy of the tester,
// so that the instrument's address, the record and the calibration mode can
// be changed, tried on the instrument and saved to files, and hands the
// result to the real tester only on OK. The advanced parts (filter,
// oversampling, timing, calibration and direct instrument commands) show when
// the options ask for the advanced view as the dialog opens.
#pragma once
#include <veld100/veld100tester.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jrangebtn.h>

class JEditPrompt;
class JPromptBase;
class JTableWin;
class JToggleButton;
class PromptEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

class TesterConfigDlg : public JDialog {
public:
  enum Command {
    CMD_OPEN = 0, CMD_SAVE = 1, CMD_SAVE_AS = 2, CMD_IMPORT = 3, CMD_EXPORT = 4, CMD_PRINT = 5,
    CMD_CLEAR_CONFIG = 6, CMD_ADVANCED = 7, CMD_IP_SETUP = 8
  };
  enum DriverColumn { COL_SLOT, COL_FREQ, COL_UNIT, COL_DELAY, COL_GAIN };
  // The instrument modes of the three toggles.
  enum ModeToggle { TOGGLE_ON, TOGGLE_RESET_DDS, TOGGLE_TONE, NUM_MODE_TOGGLE };

  TesterConfigDlg(JWindow *parent, Veld100Tester *tester);
  ~TesterConfigDlg() override;

  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  Veld100Tester &working() { return work; }
  bool isAdvanced() const { return advanced; }
  bool autoConfigOn() const { return auto_config; }
  // The driver table's column of a kind (the delay column only in the advanced view).
  int driverColumn(DriverColumn kind) const;
  JRangeBtn<int> *rateField() const { return rate; }
  JPromptBase *timeUsedField() const { return timeUsed; }
  JEditPrompt *addressField() const { return addressPrompt; }
  JTableWin *driverTable() const { return drivers; }
  JTableWin *coilTable() const { return coils; }
  JToggleButton *modeToggle(int i) const { return modeToggles[i]; }
  JWindow *testLinkButton() const { return testLink; }

  // Handlers, public so that tests can give them events.
  void promptChanged(JWindow *w, PromptEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void buttonHandler(JWindow *w, MouseEvent *e);
  void driverCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void driverMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void driverTitleHandler(JTableWin *t, MouseEvent *e, int col);
  void coilCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void coilMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void coilTitleHandler(JTableWin *t, MouseEvent *e, int col);

private:
  Veld100Tester work;
  Veld100Tester *real;
  JFileDlg projectChooser;
  JFileDlg userChooser;
  bool advanced;
  bool auto_config;
  int filterField; // the message area's field of the filter line
  JEditPrompt *addressPrompt;
  JWindow *testLink;
  JPromptBase *configName;
  JRangeBtn<int> *rate;
  JPromptBase *numChan;
  JToggleButton *autoToggle;
  JRangeBtn<int> *filter;
  JRangeBtn<int> *overSamples;
  JPromptBase *timeUsed;
  JPromptBase *timeAvail;
  JToggleButton *calToggle;
  JRangeBtn<int> *phaseInc;
  JRangeBtn<double> *radius;
  JWindow *resetButton, *sendButton, *readButton;
  JToggleButton *modeToggles[NUM_MODE_TOGGLE];
  JTableWin *drivers;
  JTableWin *coils;

  // Building (testerconfigdlg.cpp).
  void makeTitleBar();
  JWindow *makeTopRow();
  JWindow *makeAdvancedRow(JWindow *above);
  void makeTables(JWindow *above);
  void refreshAll();
  void redisplay();
  void check();
  void update();
  void apply();

  // Commands (testerconfigcmds.cpp).
  void openFile(JString const &path);
  void save();
  void saveAs();
  void importFile();
  void exportFile();
  void print();
  void clearConfig();
  void testTheLink();
  void modeToggled(int which, bool on);
};
