// TestPanel: the acquisition panel of the KTA acquisition screen: four probes
// under the direction of the plant control station. It shows the inspection
// header, one table row per probe, the tester and acquire toggles and the
// option toggles with the COM toggle of the station's serial link, and it
// applies the control packets of the station and of the remote-control link.
#pragma once
#include <basislib/acqpanel.h>
#include <ktaacq/stationlink.h>
#include <remotekit/controlpacket.h>
#include <memory>

class JEditPrompt;
class JLabel;
class JPromptLab;
class JTableWin;
class JToggleButton;
class PromptEvent;
class TableWinCellEvent;

// The control id of the TESTER CONFIG toggle: a program that drives the
// analysis program from outside (a test) finds it by this id.
int const KTA_TESTER_CONFIG_ID = 0x5F01;

// The private attribute of this plug-in: show the RPC speed readout (no layout passes it).
extern KTAACQ_API int WA_KTA_RPC_SPEED;

namespace kta {
// The TIME cell of a probe: its text and colours from the minutes left.
struct TimeCell {
  JString text;
  COLORREF fg, bg;
};
KTAACQ_API TimeCell CalTimeCell(bool calOpen, int timeoutMinutes, int minutesLeft, int warningMinutes);
// "AH%3d" of a disk text; false (and the number unchanged) when it does not match.
KTAACQ_API bool DiskNumber(char const *text, int size, int &disk);
} // namespace kta

class KTAACQ_API TestPanel : public AcqPanel {
public:
  enum Column { COL_PROBE, COL_EN, COL_CAL, COL_ROW, COL_COL, COL_TIME, COL_SAMPLES, COL_PROBE_SN, COL_STD_SN, NUM_COL };

  bool show_rpc_speed;
  JString comment; // the station's last command '4'
  int direction;   // the station's last command '5': 1 push, -1 pull

  TestPanel();
  // Closes the link (waiting for its reader), then stores TestOpt.
  ~TestPanel() override;

  void setValues(JArgList *list) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  void dataSetMessageHandler(int probe, DataSetMsgType type, DataSet *ds) override;
  void dataProcessedHandler(int probe) override;
  // The panel tells its steps in the program's log (a tester's configuration, acquiring, files).
  void setConfig(int probe, TolvaranHeader const &header) override;
  void enableDialogs(bool enable) override;
  bool allowRpc() override;
  void showRpcState(int probe, bool on) override;
  void forceScreen() override {}
  void fileOpenHandler(int) override {}
  void fileCloseHandler(int probe) override;
  void labelTubeID(int probe) override;
  void stopAcqHandler(int) override {}
  void showAcqState(int probe, bool acquiring) override;
  void showOnoffState(int probe, bool on) override;
  void dispCalTime(int probe) override;
  bool allowStartAcquire(int) override { return true; }
  bool controlPacketHandler(ControlPacket &packet) override;

  // The serial link: the COM toggle switched on or off (as a click does).
  void switchCom(bool on);
  void startReader();
  void closeLink();
  bool isLinkOpen() const { return link && link->isRunning(); }

  // Windows, for tests and the screen.
  JTableWin *getTable() const { return table; }
  JToggleButton *getComToggle() const { return comToggle; }
  JToggleButton *getTesterToggle() const { return testerToggle; }
  JToggleButton *getAcquireToggle() const { return acquireToggle; }
  JPromptLab *headerLabel(int i) const { return header[i]; }
  void labelHeader();
  void labelComPort();
  void redrawRows();

  friend KTAACQ_API TestPanel *MakeTestPanel(JWindow *parent, JArgList *args);

private:
  enum Header { H_PLANT, H_OUTAGE, H_SG, H_LEG, H_DATE, H_DISK, H_CONFIG, NUM_HEADER };
  std::unique_ptr<StationLink> link;
  JPromptLab *header[NUM_HEADER];
  JEditPrompt *oper[2];
  JTableWin *table;
  JToggleButton *testerToggle, *acquireToggle, *testOptToggle, *ktaOptToggle, *configToggle, *comToggle;
  JToggleButton *rpcToggle;
  JWindow *headerPack;

  void build();
  void buildHeader();
  void buildTable();
  void buildButtons();
  void refreshFileCount();
  void takeItems();
  void linkClosed(bool openFailed, DWORD error);

  void applySummary(ControlSummaryPacket const &s);
  void applyConfig(ControlConfigPacket &c);
  void applyTubeInfo(ControlTubeInfoPacket const &t);
  void applyOnOff(bool on);
  void applyStartStop(bool start, int direction);

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleMouseHandler(JTableWin *t, MouseEvent *e, int col);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void acquireMouseHandler(JWindow *w, MouseEvent *e);
  void operHandler(JWindow *w, PromptEvent *e);
  void cellText(TableWinCellEvent *e, int probe, int col);
};

KTAACQ_API TestPanel *MakeTestPanel(JWindow *parent, JArgList *args);
