// The simulated bus of gpib.dll: its units with their instruments, the open
// connections, the scripted faults, the fixed answers of fuzzing and the log.
// One lock guards it all; a read waits for its scans outside the lock.
#pragma once
#include <gpib/gpibsim.h>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace gpibbus {

typedef std::chrono::steady_clock Clock;

// The 18-series instrument at bus address 1 of a unit.
struct Instrument {
  uint8_t regs[256];
  bool listening = false;
  bool talking = false;
  bool streaming = false;
  Clock::time_point start;
  uint64_t position = 0; // stream bytes sent after the clear count
  int clearLeft = 0;

  Instrument() { powerOn(); }
  void powerOn();
  // Device clear: addressing and stream end; the registers stay.
  void deviceClear();
  void takePairs(uint8_t const *bytes, unsigned long count);
  int channels() const;    // from the pair mask, at least 1
  int clearCount() const;  // from the pair mask
  int sampleRate() const;  // from the rate divider
};

struct Unit {
  int number;
  std::string name;
  std::string text;
  int value;
  int busAddress;
  bool listening = false; // the interface itself
  bool talking = false;
  Instrument instrument;
};

struct Faults {
  struct Failure {
    int code;
    unsigned long moved; // bytes a read or write moves before it fails
    int skip;            // calls that pass first
  };
  std::map<int, Failure> fail; // by ordinal
  long shortRead = -1;
  bool stall = false;
  int dripMs = 0; // the instrument talks a byte every dripMs
  int clearOverride = -1;
  std::vector<uint8_t> data; // scripted stream bytes after the clear count
  int unitListFail = 0;

  // The scripted failure of that call, taken once; 0 for none.
  int take(int ordinal, unsigned long *moved = nullptr);
};

struct Answers {
  bool on = false;
  int status = 0;
  std::vector<GpibUnitRecord> units;
  std::vector<uint8_t> reads;
  size_t next = 0;
};

struct Bus {
  std::mutex lock;
  std::vector<Unit> units;
  std::vector<int> unitList; // the unit numbers and -1, as GpibUnitList hands them out
  std::set<GpibConnection *> open;
  Faults faults;
  Answers answers;
  std::string log;

  Bus() { reset(); }
  void reset();
  void rebuildUnitList();
  Unit *unitNamed(char const *name);
  Unit *unitNumbered(int number);
  void note(std::string const &line);
};

Bus &TheBus();
std::string Hex(void const *bytes, unsigned long count);

} // namespace gpibbus

// A connection: the unit it was opened on (by number) and its time-out.
struct GpibConnection {
  int unit;
  long timeoutMs;
};
