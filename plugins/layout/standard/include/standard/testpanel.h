// TestPanel: the standard screen's acquisition panel. It acquires with one
// probe into data set 1 along an inspection plan: the open cal, the tube to
// acquire with buttons to move through the plan, the cal time left, the plan
// table with the done tubes, the device and acquisition controls, and five
// on-the-fly buttons that record a defect tube without acquiring it.
#pragma once
#include <basislib/acqpanel.h>
#include <basislib/inspplan.h>

class JLabel;
class JPushButton;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

// Control ids of the panel's windows: a program that drives the analysis
// program from outside (a test, a plant's own tooling) finds them by id.
enum TestPanelControl {
  TPC_ACQUIRE = 0x5E01,
  TPC_TESTER,
  TPC_PLAN,
  TPC_CAL,
  TPC_TIME,
  TPC_ROW,
  TPC_COL,
  TPC_SEC,
  TPC_ACQUIRED,
  TPC_TABLE,
  TPC_FLY, // and the next four, one per on-the-fly button
  TPC_TESTER_CONFIG = TPC_FLY + 5
};

namespace testpanel {
// Digits of the component's largest tube count: 3 without tubes.
int DigitWidth(int numTubes);
// The "DONE" cell of a done count.
JString DoneText(int done);
// The cal time label: "----" without a timeout, "%02d:%02d" ahead,
// "-%02d:%02d" overdue by at most 99 hours, "?" beyond.
JString CalTimeText(int calTimeout, int minutesLeft);
// A tube number stepped by a press on its label (kept within 0..999).
int StepNumber(int value, MouseEvent const &e);
} // namespace testpanel

class TestPanel : public AcqPanel {
public:
  static int const NUM_FLY = 5;

  InspPlan plan;
  bool rpcSpeedShown;
  int planRows;
  int numEncoder;
  int digitWidth;

  TestPanel();
  ~TestPanel() override;
  void setValues(JArgList *list) override;
  void build(JWindow *parent, JArgList *args);

  // The plan dialog hands over the plan on OK.
  void setPlan(InspPlan const &given);
  // The entry current in the plan, or null.
  PlanEntry *current();
  // Moves through the plan by +1 or -1.
  void nextTube(int step);
  // Makes the plan's entry with the panel's numbers current (none without one).
  void lookupPanelTube();
  void addFlyTube(JString const &code);
  void fillFlyButtons();
  void refreshTable();
  void showCount();

  JLabel *calLabel() const { return calNum; }
  JLabel *timeLabel() const { return calTime; }
  JLabel *numberLabel(int axis) const { return numbers[axis]; }
  JLabel *acquiredLabel() const { return acquired; }
  JTableWin *planTable() const { return table; }
  JToggleButton *acquireToggle() const { return acquireButton; }
  JToggleButton *testerToggle() const { return testerButton; }
  JToggleButton *planToggle() const { return planButton; }
  JPushButton *flyButton(int i) const { return fly[i]; }
  JToggleButton *pushToggle() const { return pushButton; }

  // The panel's slots.
  void dataSetMessageHandler(int probe, DataSetMsgType type, DataSet *ds) override;
  void enableDialogs(bool enable) override;
  bool allowRpc() override { return rpcButton != nullptr; }
  void showRpcState(int probe, bool on) override;
  void forceScreen() override;
  void fileOpenHandler(int probe) override;
  void fileCloseHandler(int probe) override;
  void labelTubeID(int probe) override;
  void stopAcqHandler(int probe) override;
  void showAcqState(int probe, bool on) override;
  void showOnoffState(int probe, bool on) override;
  void dispCalTime(int probe) override;
  bool allowStartAcquire(int probe) override;
  void setDefectList() override;

  // A tester's configuration reaches data set 1 only while the panel's screen
  // shows: a hidden acquisition screen leaves the data set to the screen in
  // front; what came meanwhile is applied when the screen shows. Leaving the
  // screen gives the data set its file back (AcqPanel::returnDataSets).
  using AcqPanel::setConfig;
  void setConfig(int probe, TolvaranHeader const &header) override;
  void screenShown(bool shown);
  bool hasPendingConfig() const { return configPending; }

private:
  JToggleButton *optionsButton, *configButton, *pusherConfigButton, *rpcConfigButton, *rpcButton, *planButton;
  JLabel *calNum, *calTime, *acquired;
  JPushButton *axisButtons[3]; // row, column, section
  JLabel *numbers[3];
  JPushButton *fly[NUM_FLY];
  JToggleButton *testerButton, *pushButton, *acquireButton;
  JPushButton *jogButton, *slideButton;
  JTableWin *table;
  bool onPlan; // the plan has an entry current
  int colSec, colRow, colCol, colDone;
  int slideY;
  JString flyFile; // the empty file last written on the fly
  bool configPending;
  TolvaranHeader pendingConfig;

  void makeDialogButtons(JWindow *column);
  void makeTubeRow(JWindow *column);
  void makeFlyRow(JWindow *column);
  void makeControls(JForm *form, JWindow *beside);
  void makeTable(JForm *form, JWindow *beside);
  void loadPlanOfOptions();
  void nameControls();
  void centreOnCurrent();
  void refreshPush();
  void removeLastFileOfTube();

  void dialogHandler(JWindow *w, ToggleButtonEvent *e);
  void testerHandler(JWindow *w, ToggleButtonEvent *e);
  void rpcHandler(JWindow *w, ToggleButtonEvent *e);
  void acquireHandler(JWindow *w, ToggleButtonEvent *e);
  void acquireMouseHandler(JWindow *w, MouseEvent *e);
  void pushHandler(JWindow *w, ToggleButtonEvent *e);
  void jogHandler(JWindow *w, MouseEvent *e);
  void slideHandler(JWindow *w, MouseEvent *e);
  void axisHandler(JWindow *w, MouseEvent *e);
  void numberHandler(JWindow *w, MouseEvent *e);
  void flyHandler(JWindow *w, MouseEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
};

TestPanel *MakeTestPanel(JWindow *parent, JArgList *args);
