// The simulated motion controller's state and its command interpreter,
// without sockets: the connections (motionctl.cpp) feed it their bytes and
// send what it answers; a motion thread steps it every few milliseconds.
//
// It knows the commands the 200-series pusher's driver sends: variables
// ("name=value", "name=?", "MG name"), encoders ("TPA", "DPB=n", "DP a,b"),
// software limits ("BL", "FL", "BLB=n", "MG _BLB"), torque limits ("TLA",
// "TKA"), motion ("AC", "DC", "SP", "PT", "PA", "ST", "MO", "SH"), outputs
// ("CO", "OP", "SB", "CB", "OF"), threads ("XQ #label,n", "HX", "MG _XQn"),
// the handle commands ("WH", "CF"), echo ("EO"), "QD" arrays ended by Ctrl-Z,
// "DL" program downloads ended by "\", "BP", "BN" and "WT". Anything else
// is refused with "?". It stands in for the controller program too: "#AUTO",
// "#PROFILE" (thread 1: the segments of "trqpnt" and "segspd", "@" progress
// lines, "$Profile Done") and "#STOPALL" (thread 2: slows the drive to a stop).
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace motionctl {

int const NUM_THREADS = 8;
int const NUM_HANDLES = 8; // handle letters A to H

// What one connection is in the middle of.
struct Session {
  enum Mode { COMMANDS, DOWNLOAD, ARRAY } mode = COMMANDS;
  char handle = 0;
  std::string pending;                // bytes of an unfinished command or line
  std::vector<std::string> program;   // lines of a download so far
  bool downloadRefused = false;
  std::string arrayName;              // "QD": the array, its first element and the values so far
  int arrayFirst = 0, arrayLast = -1;
  std::string arrayText;
};

// What the connection sends and the controller says by itself.
struct Output {
  std::vector<std::string> answers; // one message each
  std::vector<std::string> notes;   // for the transcript
  std::vector<std::string> unsolicited;
};

class Controller {
public:
  Controller();

  // Bytes that arrived on a connection; answers in order.
  void receive(Session &session, std::string const &bytes, Output &out);
  // The urgent break: ends a download without keeping it.
  void urgentBreak(Session &session, Output &out);
  // One step of the motion of dt seconds (a progress line every tenth of a second of a profile).
  void step(double dt, Output &out);

  // The control port's own commands.
  std::string control(std::vector<std::string> const &words, Output &out);
  // Back to the state of start-up (a power cut keeps the stored program).
  void reset(bool keepProgram);
  char boundHandle() const { return bound; }
  // The handle letters of the open connections: "CF" binds only those.
  void setHandleOpen(char h, bool open) {
    if (h >= 'A' && h < 'A' + NUM_HANDLES) handleOpen[h - 'A'] = open;
  }

private:
  struct Refusal {
    std::string text;
    int count; // 0: until reset
  };
  enum Motion { IDLE, PROFILE, STOPPING, TRACKING };

  std::map<std::string, double> variables;
  std::map<std::string, std::vector<int>> arrays;
  std::vector<std::string> program; // stored with "BP" and the downloads
  std::vector<Refusal> refusals;
  char bound = 0;
  bool handleOpen[NUM_HANDLES] = {};

  // Axis A drives, axis B is the poly encoder on the probe's travel.
  double drive = 0, poly = 0;
  double speed = 0; // drive counts a second
  double accel = 2567000, decel = 2567000, trackSpeed = 102680;
  long long reverseLimit[2], forwardLimit[2];
  double torque = 9.99, peak = 0;
  double reverseSwitch = -10000000, forwardSwitch = 10000000; // poly counts
  bool tracking = false;
  double trackTarget = 0;
  unsigned output = 0;
  Motion motion = IDLE;
  bool finishing = false; // past the last turn point: slowing to the end
  int segment = 0;
  double stopLeft = 0;   // seconds thread 2 still runs
  double sinceProgress = 0;
  int threads[NUM_THREADS];               // -1: runs no program
  std::string routines[NUM_THREADS];      // what each thread runs

  void runLine(Session &session, std::string const &command, Output &out);
  bool refused(std::string const &command);
  std::string execute(Session &session, std::string const &command, bool &ok);
  std::string query(std::string const &expression, bool &ok);
  bool assign(std::string const &name, std::string const &value);
  bool startRoutine(std::string const &label, int thread);
  bool hasLabel(std::string const &label) const;
  void endArray(Session &session, Output &out);
  void endDownload(Session &session, Output &out);
  double ratio() const;
  int status() const;
  void progress(Output &out);
  void stopAt(int limitSwitch, Output &out);
  void endThreads();
  std::string describe(std::string const &name) const;
};

// "%d" of a value rounded to the nearest count, or " %.4f".
std::string IntText(double v);
std::string RealText(double v);

} // namespace motionctl
