// Veld200ConfigDlg: the editor of a VELD-200 tester's configuration and the
// bench from which the operator exercises the instrument before acquisition.
// It works on a copy of the whole tester (configuration, image, address and
// settings), drives the instrument through that copy (link test, tester on
// and off, balance, reference null, power down, abort, scope, sweep, status)
// and only OK copies the edited tester back and announces the channel layout
// to the host. Pages: "Config", "Options", "Scope", "Waveform", "Freq Sweep",
// "Status".
#pragma once
#include <veld200/dialogsteps.h>
#include <veld200/pagehost.h>
#include <veld200/veld200records.h>
#include <veld200/veld200tester.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jtimer.h>

class FreqSweep;
class JEditPrompt;
class JPromptBase;
class JTabWin;
class JTableWin;
class JToggleButton;
class PromptEvent;
class TabEvent;
class TableWinCellEvent;
class ToggleButtonEvent;
class Veld200ConfigPage;
class Veld200OptionsPage;
class VeldScope;
class WaveForm;

class Veld200ConfigDlg : public JDialog, public TesterCallbacks, public Veld200PageHost {
public:
  enum Command {
    CMD_OPEN = 1, CMD_SAVE, CMD_SAVE_AS, CMD_IMPORT, CMD_EXPORT, CMD_PRINT_SCREEN, CMD_PRINT_CONFIG,
    CMD_UNDO, CMD_CLEAR_CONFIG,
    CMD_SHOW_MODULATION, CMD_PHASE_OFFSET, CMD_COMPENSATOR, CMD_RFT_GAINS, CMD_ARRAY, CMD_SHOW_ALL,
    CMD_I_PROBE, CMD_CALIBRATION, CMD_TEST_LINK, CMD_IP_SETUP, CMD_EXPORT_BITS, CMD_VIEW_CONFIG,
    CMD_VIEW_MEMORY_MAP, CMD_VIEW_MEMORY,
    CMD_SLOTS = 100,  // "Number Of Slots": 101 .. 116
    CMD_SLICES = 200  // "Slices Per Slot": 201 .. 204
  };
  enum Page { PAGE_CONFIG, PAGE_OPTIONS, PAGE_SCOPE, PAGE_WAVEFORM, PAGE_SWEEP, PAGE_STATUS };

  Veld200ConfigDlg(JWindow *parent, Tester *tester);
  ~Veld200ConfigDlg() override;

  void showHandler(bool shown) override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  // The tester's host, for the copy.
  void setConfig(int probe, TolvaranHeader const &header) override;
  HWND getMsgWin() override;
  void setTesterCalMode(int probe, bool on, double radius, int segments) override;
  void testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) override;

  // The pages' host.
  void readControls() override;
  void refresh() override;
  void recordUndo(bool viewChange, JString const &description) override;
  void continuousModeSwitched(bool on) override;
  void setWaveTarget(int slot, int driver) override;
  bool &calibrationMode() override;

  // The tab window with all its pages built again for the view options.
  void rebuildPages();
  void undo();

  // For the tests.
  Veld200Tester &working() { return copy; }
  Veld200Config &backupConfig() { return backup; }
  Veld200UndoList const &undoList() const { return undoSteps; }
  JTabWin *tabWin() const { return tabs; }
  Veld200ConfigPage *configPage() const { return configs; }
  Veld200OptionsPage *optionsPage() const { return options; }
  VeldScope *scopePage() const { return scope; }
  WaveForm *wavePage() const { return wave; }
  FreqSweep *sweepPage() const { return sweep; }
  JTableWin *sensorTable() const { return sensors; }
  JPromptBase *statusField(int i) const { return statusFields[i]; }
  JTimer const &statusTimerOf() const { return statusTimer; }
  JToggleButton *testerOnToggle() const { return testerOn; }
  JToggleButton *balanceToggle() const { return balanceButton; }
  JEditPrompt *addressField() const { return address; }
  JWindow *testLinkButton() const { return testLink; }
  JWindow *explainButton() const { return explain; }
  JWindow *refNullButton() const { return refNull; }
  JWindow *powerDownButton() const { return powerDown; }
  JWindow *abortButton() const { return abortSend; }
  int timeFieldIndex() const { return timeField; }

  // Handlers, public so that tests can give them events.
  void pushed(JWindow *w, MouseEvent *e);
  void toggled(JWindow *w, ToggleButtonEvent *e);
  void addressChanged(JWindow *w, PromptEvent *e);
  void pageChanged(JWindow *w, TabEvent *e);
  void statusTick(JTimer *t);
  void sensorCell(JTableWin *t, TableWinCellEvent *e, int row, int col);

private:
  Veld200Tester *real;
  Veld200Tester copy;
  Veld200Config backup;
  Veld200ViewOptions &view;
  JFileDlg configChooser, importChooser, bitsChooser;
  Veld200UndoList undoSteps;
  TesterStatus status;
  JTimer statusTimer;
  JTabWin *tabs;
  Veld200ConfigPage *configs;
  Veld200OptionsPage *options;
  VeldScope *scope;
  WaveForm *wave;
  FreqSweep *sweep;
  JTableWin *sensors;
  JPromptBase *statusFields[7];
  int timeField;
  JWindow *testLink, *explain, *refNull, *powerDown, *abortSend;
  JToggleButton *testerOn, *balanceButton;
  JEditPrompt *address;

  // Building (veld200configdlg.cpp).
  void makeButtonBar();
  void makePages();
  JWindow *makeStatusPage(JArgList *args);
  void updateUndoItem();
  void showTime();
  void stopScope();
  void setTesterOn(bool on);

  // Commands (veld200dlgcommands.cpp).
  bool askToSave();
  void openFile(JString const &path);
  void save();
  void saveAs();
  void importFile();
  void exportFile();
  void printScreen();
  void printConfig();
  void viewListing(bool memoryMap);
  void viewMemory();
  void exportBits();
  void viewCommand(unsigned id);

  // The instrument (veld200dlginstrument.cpp).
  void testTheLink();
  void explainImage();
  void balance();
  void refNullSlices();
  void readStatus();
};

// The dialog for the tester, modal, from the acquisition panel's toggle;
// true when it closed with OK. Nothing happens when the toggle is not set.
bool EditVeld200Config(JWindow *parent, Tester *tester, JToggleButton *button);
