// The "SpoolRun-200 <n>" dialog: one probe's 200-series pusher (address,
// disabled flag, motion and air settings) and, in advanced mode, a test bench
// that jogs, slides and moves the probe, reads and sets encoders and torque
// limits, logs the controller's own messages and updates its program.
#pragma once
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>
#include <string>
#include <vector>

class JEditPrompt;
class JTableWin;
class SpoolRunPusher;
class TableWinCellEvent;

// One line of the dialog's log.
struct PusherLogLine {
  double time;       // seconds (get_time)
  std::string state; // the state text of that moment, at most 15 characters
  std::string text;  // at most 99 characters
};

// A number the user typed into a prompt: the whole text, blanks around it
// allowed; false for an empty text or anything else.
bool ParseTypedReal(JString const &text, double *value);
bool ParseTypedInt(JString const &text, int *value);

class PusherConfigDlg : public JDialog {
public:
  PusherConfigDlg(JWindow *parent, SpoolRunPusher *pusher);
  ~PusherConfigDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  // A line of the log (kept while the log shows, in advanced mode).
  void addLogLine(char const *format, ...);
  // The form into the pusher; false (with "Bad IP address.") when the address is no address.
  bool copyForm();
  void setAdvanced(bool on);

  enum Button {
    B_CLEAR, B_JOG_SPD, B_JOG, B_SLIDE, B_MOVE_TO, B_MOVE_BY, B_READ_ENC, B_SET_POLY_ENC, B_SET_MOTOR_ENC,
    B_SET_POLY_POS, B_SET_MOTOR_POS, B_SET_TORQUE, B_SET_PEAK, B_GET_TORQUE, B_CAL_POLY, B_CAL_MOTOR, NUM_BUTTON
  };
  enum Command { CMD_ADVANCED = 1, CMD_FIRMWARE, CMD_MARK_LIMIT, CMD_CLEAR_LIMITS, CMD_NULL_ENCODER };
  enum LogColumn { LOG_LINE, LOG_TIME, LOG_STATE, LOG_RESP };

  void buttonHandler(JWindow *w, MouseEvent *e);
  void airHandler(JWindow *w, MouseEvent *e);
  void logCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

  // What the tests look at.
  bool isAdvanced() const { return advanced; }
  JWindow *button(int b) const { return buttons[b]; }
  JWindow *getOpenButton() const { return openButton; }
  JWindow *getCloseButton() const { return closeButton; }
  JToggleButton *getDisabledBox() const { return disabledBox; }
  JEditPrompt *getAddressPrompt() const { return addressPrompt; }
  JRangeBtn<double> *getClosePsi() const { return closePsi; }
  JRangeBtn<int> *getPolySpi() const { return polySpi; }
  JRangeBtn<int> *getDriveSpi() const { return driveSpi; }
  JRangeBtn<int> *getDriveAccel() const { return driveAccel; }
  JRangeBtn<int> *getDriveDecel() const { return driveDecel; }
  JTableWin *getLogTable() const { return logTable; }
  std::vector<PusherLogLine> const &getLog() const { return log; }
  std::string const &getState() const { return state; }
  // "VIEW ADVANCED" of the dialog's registry key (off when missing).
  static bool LoadAdvanced();
  static void StoreAdvanced(bool on);

private:
  SpoolRunPusher *pusher;
  bool advanced;
  std::string state;
  std::vector<PusherLogLine> log;
  JWindow *column;
  JToggleButton *disabledBox;
  JEditPrompt *addressPrompt;
  JRangeBtn<double> *closePsi;
  JRangeBtn<int> *polySpi, *driveSpi, *driveAccel, *driveDecel;
  JWindow *buttons[NUM_BUTTON];
  JWindow *openButton, *closeButton;
  JTableWin *logTable;
  int slideStartY;

  void makeForm();
  void makePusherFrame();
  void makeAdvancedFrame();
  void makeLog();
  void fillForm();
  void rebuild();
  void showJogSpeed();
  void clearLog();
  bool accept();

  // The buttons' actions.
  void jogSpeed(MouseEvent *e);
  void jog(MouseEvent *e);
  void slide(MouseEvent *e);
  void moveTo(bool by);
  void readEncoders();
  void setEncoder(bool poly);
  void setPosition(bool poly);
  void setLimit(bool peak);
  void getLimits();
  void calibrate(bool poly);
  void updateFirmware();
  // Asks one number in the toolkit's prompt dialog; false when none was given.
  bool askReal(wchar_t const *title, wchar_t const *label, wchar_t const *value, double *answer);
  bool askInt(wchar_t const *title, wchar_t const *label, wchar_t const *value, int *answer);
};
