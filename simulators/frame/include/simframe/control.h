// The parts of the simulator frame that need no operating system: the
// command line, the faults that shape messages out, the transcript, and the
// control port's line protocol. Plain C++17, so that the Windows tests can
// build them too (the control lines have a fuzz driver there).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace simframe {

typedef std::chrono::steady_clock Clock;

int const DEFAULT_CONTROL_PORT = 57800;
int const DEFAULT_IDLE_SECONDS = 600;
// The longest control line; the rest of a longer one is dropped.
size_t const MAX_CONTROL_LINE = 4096;

// The command line: --address A (required), --port DEVICE=BOUND (repeated),
// --control PORT, --pid-file FILE, --transcript FILE, --idle-exit SECONDS.
struct Options {
  std::string address;
  std::map<int, int> ports; // a device port and the port bound in its place
  int controlPort = DEFAULT_CONTROL_PORT;
  std::string pidFile;
  std::string transcriptFile;
  int idleSeconds = DEFAULT_IDLE_SECONDS;

  int boundPort(int devicePort) const;
};
bool ParseOptions(std::vector<std::string> const &args, Options &out, std::string &error);

// Words of a line, split at blanks and tabs.
std::vector<std::string> SplitWords(std::string const &line);
// Hexadecimal digits, two a byte; false for anything else.
bool ParseHex(std::string const &text, std::vector<uint8_t> &bytes);
std::string HexOf(uint8_t const *data, size_t n);

// Faults injected through the control port. Each applies to messages out of
// one port (0: of every port) for a number of messages (0: until reset):
//   stall [ms]              nothing goes out for ms (without ms: until reset); senders wait
//   close                   the next message goes out half and the connection closes
//   size <bytes>            messages go out cut or padded with zeros to this size
//   wrong <offset> <hex>    messages go out with these bytes at the offset
//   delay <ms>              messages go out ms late
//   drip <ms>               messages go out a byte at a time, ms apart
//   flood                   the message goes out again and again until the connection ends
// followed by the options count=N, port=P and after=M (the first M messages
// of the port go out as they are).
enum class FaultKind { STALL, CLOSE, SIZE, WRONG, DELAY, DRIP, FLOOD };

struct Fault {
  FaultKind kind = FaultKind::DELAY;
  int port = 0;
  int count = 1;
  int after = 0;
  int value = 0; // ms, bytes or offset
  std::vector<uint8_t> bytes;
};
bool ParseFault(std::vector<std::string> const &words, Fault &out, std::string &error);

// What one message out becomes.
struct Shaped {
  std::vector<uint8_t> bytes;
  int delayMs = 0;
  int dripMs = 0; // between bytes
  bool closeAfter = false;
  bool flood = false;
};

class Faults {
public:
  void add(Fault const &fault);
  void clear();
  // Shapes one message out of the port and uses up the faults it met.
  Shaped shape(int port, std::vector<uint8_t> bytes);
  // While a stall holds the port: the time it ends (Clock::time_point::max()
  // until reset); false when the port may send.
  bool stalled(int port, Clock::time_point &until);
  // Counts resets, so that a waiting sender sees one.
  unsigned generation();

private:
  struct Stall {
    int port;
    Clock::time_point until;
  };
  std::mutex lock;
  std::vector<Fault> pending;
  std::vector<Stall> stalls;
  unsigned resets = 0;
};

// Every message in and out, time-stamped from the simulator's start, also
// appended to a file as it happens. One line an entry:
//   <seconds> <port> <peer> <what> <bytes> <hex> [|printable text|]
// (the hex "-" for no bytes, and for bulk data recorded by its size alone)
// what: open, close, in, out, urgent, cut (a message the fault cut short),
// note (the device's own remark).
class Transcript {
public:
  explicit Transcript(std::string const &file = std::string());
  ~Transcript();
  Transcript(Transcript const &) = delete;
  Transcript &operator=(Transcript const &) = delete;

  void record(int port, std::string const &peer, char const *what, uint8_t const *data, size_t n);
  void note(int port, std::string const &peer, std::string const &text);
  std::vector<std::string> lines();
  // Empties the kept entries; the file keeps them, with a line that marks the reset.
  void clear();

private:
  std::mutex lock;
  Clock::time_point start;
  std::vector<std::string> kept;
  FILE *file;

  void add(std::string const &line);
};

std::string FormatEntry(double seconds, int port, std::string const &peer, char const *what, uint8_t const *data,
                        size_t n);

// Cuts a byte stream into lines ended by a line feed (a carriage return
// before it is dropped). A line longer than the bound is given as too long,
// without its text; what follows up to its line feed is dropped.
struct Line {
  std::string text;
  bool tooLong = false;
};

// What a control line acts on.
class ControlTarget {
public:
  virtual ~ControlTarget() {}
  virtual void reset() = 0;
  virtual Faults &faults() = 0;
  virtual Transcript &transcript() = 0;
  // A command the frame does not know; false when the device does not know it either.
  virtual bool deviceCommand(std::vector<std::string> const &words, std::string &answer) = 0;
  // New connections to the device's TCP port never complete until reset
  // (their first packets go unanswered); false for a port the device has not.
  virtual bool holdConnections(int port) = 0;
};

// The answer to one control line: "OK ..." or "ERR ..." first; "transcript"
// answers "OK <n>" and then n entries. Commands: reset, fault ...,
// transcript, hold <device port>, and the device's own.
std::vector<std::string> RunControlLine(Line const &line, ControlTarget &target);

// The LineReader below cuts a byte stream into these lines.
class LineReader {
public:
  explicit LineReader(size_t maxLine = MAX_CONTROL_LINE) : maxLine(maxLine) {}
  void feed(char const *data, size_t n, std::vector<Line> &lines);

private:
  size_t maxLine;
  std::string partial;
  bool skipping = false;
};

} // namespace simframe
