// TestOptions: the project's acquisition options ("config\test\test.opt"):
// what happens after a tube is acquired, what is checked before, how data
// shows during acquisition, the rotating-probe speed check and the pusher
// speeds. TestOpt is the one instance; ShowTestOptions opens its dialog.
#pragma once
#include <basislib/basislib.h>
#include <feedkit/pusher.h>
#include <tavik/optionfile.h>

class JToggleButton;
class JWindow;

class BASISLIB_API TestOptions : public OptionFile {
public:
  // The newest version, which store writes; load reads 1 up to it.
  static constexpr int NEWEST_VERSION = 8;

  JString configName;      // the last tester configuration set, relative to the project
  int calTimeout;          // minutes after the last calibration; 0 none
  int displayBufferSize;   // samples
  int calWarning;          // minutes of cal time left that show yellow
  int minFreeDisk;         // MB
  int maxCalSize;          // MB; 0 none
  int stripchartScale;     // points per pixel
  int acquireDuring;       // PusherDir
  bool disablePusher;
  bool autoBalance;
  bool autoScale;
  bool autoLocate;
  bool tubeMustExist;
  bool warnIfDone;
  double refreshInterval;  // seconds; below 0.1 none
  int rpcSpeed;            // RPM; 0 forbids turning the RPC on
  float jogSpeed;          // in/s
  float pushSpeed;
  float acquireSpeed;
  JString planFileName;
  bool autoAnalyze;        // version 2 on
  int persist;             // points; version 3 on
  bool useGrid;            // version 3 on
  int triggerChannel;      // 0-based; version 6 on
  int rpmTolerance;        // RPM; version 6 on
  int insertSpeed;         // in/s; version 6 on
  int maxInsertDist;       // inches; version 6 on
  JString extraText;       // version 6 on, kept only

  TestOptions();
  // The fields are read aside and taken over only when all of them were read.
  void IO(JFile &f, int version) override;

private:
  void ioFields(JFile &f, int version);
};

extern BASISLIB_API TestOptions TestOpt;

// Opens the "Test Options" dialog modally, bound to the button, when the
// button is set (a null button opens it unbound); nothing otherwise.
BASISLIB_API void ShowTestOptions(JWindow *parent, JToggleButton *button);
