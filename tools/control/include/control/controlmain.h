// ControlMain: the window of the remote-control emulator, which plays the
// plant control station. The operator fills in the summary (plant, unit,
// component, leg) and the four probes' tubes, and sends them, the testers on
// or off and the start or stop of acquisition to the analysis program at the
// "ACQ IP" address; each send is logged with its result. A send waits for
// the link's answer on the user-interface thread.
#pragma once
#include <control/controloptions.h>
#include <tavik/jmainwin.h>
#include <tavik/jprintdc.h>
#include <tavik/jtimer.h>

class ComboBoxEvent;
class JComboBox;
class JEditControl;
class JEditPrompt;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TableWinCellEvent;
class ToggleButtonEvent;
template <class T> class JRangeBtn;

enum ControlCommand { CONTROL_CMD_EXIT = 0, CONTROL_CMD_ABOUT = 1 };

// The log line of a send: "%d) %S " before it, then "SUCCESS" or "FAIL", the
// reply when there is one, and an empty line.
JString ControlLogEntry(int number, JString const &what, bool ok, JString const &reply);

class ControlMain : public JMainWin {
public:
  ControlMain();
  ~ControlMain() override;

  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void closeHandler() override;

  void init(JWindow *parent, JArgList *list);

  // The controls into the options (before every send and on close), and back.
  void readControls();
  void showOptions();

  // The four sends.
  void sendSummary();
  void sendTubeInfo();
  void sendTestersOn(bool on);
  void sendAcquire(bool start);

  ControlOptions options;
  int nextEntry;
  JEditPrompt *addressPrompt;
  JEditPrompt *plantPrompt, *compPrompt;
  JRangeBtn<int> *unitButton;
  JComboBox *legBox;
  JTableWin *table;
  JWindow *summaryButton, *tubeButton;
  JToggleButton *testersToggle, *acquireToggle;
  JEditControl *log;
  int clockField;

private:
  JPrintDC printer;
  JTimer clock;
  HFONT tableFont;

  void makeControls();
  void makeTable(JWindow *parent);
  void send(ControlPacket const &packet, JString const &what);
  void tick(JTimer *timer);
  void pushHandler(JWindow *w, MouseEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleMouseHandler(JTableWin *t, MouseEvent *e, int col);
};

// The window as the program makes it: "Control" with a button bar and a message area.
ControlMain *MakeControlMain();
