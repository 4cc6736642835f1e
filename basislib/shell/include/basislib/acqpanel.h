// AcqPanel: the base of every acquisition panel a screen layout shows. It
// owns up to four probes; probe i acquires into data set i through one tester
// and at most one pusher and writes one raw data file per tube. Blocks cross
// from the testers' threads by the wake-up message and are drained, stored
// and written on the user-interface thread.
#pragma once
#include <acqdevkit/tester.h>
#include <basislib/acqshell.h>
#include <basislib/cal.h>
#include <basislib/dataset.h>
#include <feedkit/pusher.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jfile.h>
#include <tavik/jform.h>
#include <tavik/jtimer.h>

class ControlPacket;
class JToggleButton;
class MouseEvent;
class ToggleButtonEvent;

int const ACQ_MAX_PROBES = 4;

// The arithmetic of the panel that needs no window.
namespace acq {
// The strip-chart scale for acquisition: the option, but not above rate / 4 nor below rate / 100.
BASISLIB_API int StripScale(int option, int sampleRate);
// Minutes left before the cal times out (negative when overdue); INT_MAX without a timeout.
BASISLIB_API int CalMinutesLeft(int timeoutMinutes, long lastCalTime, long now);
// The location-bar tick drawn at a tick count (0 to 9).
BASISLIB_API float TickLength(int tickCount);

// The outcome of the disk check of one probe.
struct BASISLIB_API DiskState {
  bool ok;
  int code;            // 0 none, 1111 disk under the minimum, 1126 cal too large
  JString warning;     // the first line's text ("" when all is well)
  COLORREF textColour; // the lines' colours; ACQ_DEFAULT_COLOUR for the message area's own
  COLORREF backColour;
  JString sizes;       // the second line: "Cal=... Free=..."
};
BASISLIB_API DiskState CheckDisk(int probe, unsigned long long freeBytes, unsigned long long calBytes,
                                 int minFreeMB, int maxCalMB);
// "%HD MB" below 1000 MB, else thousands with "GB".
BASISLIB_API JString SizeText(long long mb);
// The folder whose disk holds a cal's folder: the folder itself, or, while it
// does not exist yet (it comes with its first file), the nearest folder above
// it that does ("." for a relative path none of whose folders exists).
BASISLIB_API JString DiskFolder(JString const &folder);
} // namespace acq

class BASISLIB_API AcqPanel : public JForm, public DataSetHandler, public TesterCallbacks, public PusherCallbacks {
public:
  int num_probes;
  JString warning;
  JTimer tick_timer;
  JTimer cal_timer;
  JTimer refresh_timer;
  JTimer drain_timer; // while blocks keep coming: the panel looks for them itself
  int tick_count;
  int rpc_source;
  JString tester_type;
  JString pusher_type;
  Tester *tester[ACQ_MAX_PROBES];
  Pusher *pusher[ACQ_MAX_PROBES];
  JFile data_file[ACQ_MAX_PROBES];
  CalEntry tube[ACQ_MAX_PROBES];
  TolvaranHeader config[ACQ_MAX_PROBES];
  bool config_set[ACQ_MAX_PROBES];
  bool probe_enabled[ACQ_MAX_PROBES];
  PusherDir pusher_dir[ACQ_MAX_PROBES];
  float pusher_speed[ACQ_MAX_PROBES];
  bool standard_run;
  bool keep_on;

  AcqPanel();
  // Stores RpcOpt, then deletes the testers and pushers.
  ~AcqPanel() override;

  void showHandler(bool shown) override;
  void setValues(JArgList *list) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The panel's own slots, in order; the base does what the comments say.
  virtual void dataSetMessageHandler(int probe, DataSetMsgType type, DataSet *ds); // nothing
  virtual void dataProcessedHandler(int probe);   // nothing; after each block is stored
  virtual void enableDialogs(bool enable);        // nothing
  virtual bool allowRpc();                        // false
  virtual void showRpcState(int probe, bool on);  // nothing
  virtual void forceScreen();                     // nothing
  virtual void fileOpenHandler(int probe);        // nothing
  virtual void fileCloseHandler(int probe);       // nothing
  virtual void labelTubeID(int probe);            // nothing
  virtual void stopAcqHandler(int probe);         // nothing
  virtual void showAcqState(int probe, bool acquiring); // nothing
  virtual void showOnoffState(int probe, bool on);      // nothing
  virtual void dispCalTime(int probe);            // nothing; every 20 s while shown
  virtual bool allowStartAcquire(int probe);      // true
  virtual bool controlPacketHandler(ControlPacket &packet); // false: not used

  // DataSetHandler.
  void dataSetMessageHandler(DataSetMsg *msg) override;
  // A file read into a data set the panel took: it shows that file now.
  void newFileHandler(DataSet *ds, NewFileMsgType type, bool isStd) override;

  // TesterCallbacks.
  void setConfig(int probe, TolvaranHeader const &header) override;
  HWND getMsgWin() override;
  void setTesterCalMode(int probe, bool on, double radius, int segments) override;
  void testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) override;

  // PusherCallbacks.
  void enablePusher(int probe) override;
  void profileDoneHandler(int probe) override;
  void profileProgressHandler(int probe, ProfileProgressMsg const &msg) override;
  void limitSwitchHandler(int probe, LimitSwitchType kind) override;
  void pusherErrorHandler(int probe, PusherErrorCode code, JString const &a, JString const &b) override;

  void createTesters();
  void createPushers();

  // Testers on and off.
  bool turnTesterOn(int probe, bool newFile);
  void turnTesterOff(int probe, bool settle);
  bool turnTestersOn(bool newFile);
  bool turnTestersOff(bool settle);

  // The data path.
  void processData(int probe);
  void scrollData(int probe);
  void reorderData(int probe);

  // Pusher motion.
  void movePusher(int probe, float speed, PusherDir dir);
  void push(int probe, ToggleButtonEvent *e);
  void jog(int probe, MouseEvent *e);

  // Rotating probe.
  void startRpc(int probe, bool on);
  void stopRpc(int probe) { startRpc(probe, false); }
  bool turnRpcOn(int probe, int rpm);
  void setRpcCal(int probe, double factor);
  void editRpcMotorConfig(JWindow *parent, JToggleButton *button, int numProbes);

  void setConfig(int probe);
  // The data sets and the panel's screen: while the screen shows, each
  // configured probe's data set holds the panel's configuration; when it is
  // left, each data set the panel took shows a file again: the one it showed
  // before, with its screen window, or the tube acquired last meanwhile.
  void lendDataSets();
  void returnDataSets();
  int getNumRunning() const;
  bool allowScreenChange() const;
  int getAcqStripScale(int probe) const;
  int calTimeLeft(int probe) const;
  int calWarning() const;

  // Start, stop and data files.
  void enableAcqDialogs();
  void sendAcqMessage(bool started, int probe);
  void showWarning();
  bool doesTubeExist(int probe);
  bool checkDiskSpace(int probe);
  // The direction (a PusherDir: 1 push, -1 pull) holds for this acquisition
  // alone: a remote start's direction does not become the test options'.
  void startAcquire(bool standardRun, JString const &comment, int direction);
  void stopAcquire();
  bool openDataFile(int probe, bool standardRun, JString const &comment, int direction);
  void closeDataFile(int probe);
  void clearAutoRun() {}

  // Samples of the probe's open file counted in its header at close.
  int fileSamples(int probe) const { return file_samples[probe]; }

protected:
  void init(JWindow *parent, JArgList *args);
  void timerHandler(JTimer *timer);
  int drainProbe(int probe);
  void drainAll();

private:
  // What a data set showed before the panel's configuration replaced it.
  struct Review {
    bool taken = false;   // the data set holds the panel's configuration in place of a file
    int file = -1;        // the cal entry to show again
    bool keepWindow = false; // the screen window below is that file's
    int top = 0, scale = 1, center = 0, before = 0, after = 0;
    double expScale = 1.0;
    JArray<Channel> channels; // with the analyst's spans, rotations, balance and mixes
  };
  Review review[ACQ_MAX_PROBES];
  int file_samples[ACQ_MAX_PROBES]; // samples written to the open data file
  bool write_failed[ACQ_MAX_PROBES];
  bool eod_removed[ACQ_MAX_PROBES]; // the open file's opening removed the cal's end-of-data marker
  CalEntry removed_eod[ACQ_MAX_PROBES];

  void wakeUp(int probe);
  void applyConfig(int probe);
  void noteReview(int probe);
  void stopTester(int probe);
  bool reportTesterError(int probe);
  void stopProbe(int probe);
  void collectStartChecks(int probe, JString &lines);
  void refuseStart(JString const &lines);
  void message(int line, ERRCODE code, JString const &text, COLORREF fg = ACQ_DEFAULT_COLOUR,
               COLORREF bg = ACQ_DEFAULT_COLOUR);
};
