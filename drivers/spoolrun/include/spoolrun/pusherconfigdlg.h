// The "SpoolRun-100 <n>" dialog: one probe's first-generation pusher (its
// address, disabled flag, mode and speed range), editing a copy of the
// options; in advanced mode a register view that writes registers 0 to 2 bit
// by bit and reads register 3; and the address set-up tool.
#pragma once
#include <spoolrun/spoolrunpusher.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class ComboBoxEvent;
class JComboBox;
class JEditPrompt;
class JTableWin;
class TableWinCellEvent;

// The register view's columns: ADDR, bits 15 down to 0, HEX.
int const REGISTER_COL_ADDR = 0;
int const REGISTER_COL_HEX = 17;
// The bit a column shows (15 for the first bit column); -1 for the others.
int RegisterColumnBit(int col);
// "HI\n7" ... "LO\n0": the byte and the bit's number within it.
JString RegisterColumnTitle(int col);
// The speeds a mode shows: its fixed range, or the record's own (user defined).
void ModeSpeeds(SpoolRunProbeOptions const &record, double *min, double *max);

class PusherConfigDlg : public JDialog {
public:
  PusherConfigDlg(JWindow *parent, SpoolRunPusher *pusher);
  ~PusherConfigDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  // The form into the copy and the pusher; false (with "Bad IP address.") for a bad address.
  bool copyForm();
  void setAdvanced(bool on);

  enum Command { CMD_ADVANCED = 1, CMD_IP_SETUP };

  void modeHandler(JWindow *w, ComboBoxEvent *e);
  void registerCellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void registerMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

  // What the tests look at.
  PusherOptions const &getCopy() const { return copy; }
  JToggleButton *getDisabledBox() const { return disabledBox; }
  JComboBox *getModeBox() const { return modeBox; }
  JEditPrompt *getAddressPrompt() const { return addressPrompt; }
  JRangeBtn<double> *getMinSpeed() const { return minSpeed; }
  JRangeBtn<double> *getMaxSpeed() const { return maxSpeed; }
  JTableWin *getRegisterTable() const { return registerTable; }
  uint16_t registerValue(int reg) const { return registers[reg]; }
  // The tool that sets up the pusher's own address.
  static JString IPSetupPath();

private:
  SpoolRunPusher *pusher;
  PusherOptions copy;
  uint16_t registers[registerwire::NUM_REGISTERS];
  JWindow *column;
  JToggleButton *disabledBox;
  JComboBox *modeBox;
  JEditPrompt *addressPrompt;
  JRangeBtn<double> *minSpeed, *maxSpeed;
  JTableWin *registerTable;

  SpoolRunProbeOptions &record();
  void makeForm();
  void makeRegisters();
  void fillForm();
  void showSpeeds();
  void rebuild();
  bool accept();
};
