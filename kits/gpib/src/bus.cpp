// The simulated bus and its instruments, and the named exports that script
// them for tests.
#include "bus.h"
#include <cstdio>
#include <cstring>
#include <sstream>

namespace gpibbus {

namespace {

uint8_t const REG_RATE = 8;
uint8_t const REG_PAIRS_LOW = 10;
uint8_t const REG_PAIRS_HIGH = 11;
uint8_t const POWER_ON_RATE = 0x81; // a divider of 24: 400 samples a second

// Each round clears the lowest set bit, so the loop runs once per set bit: 1011 takes three
// rounds.
int SetBits(unsigned v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

} // namespace

void Instrument::powerOn() {
  std::memset(regs, 0, sizeof regs);
  // The pair registers are active low: a 0 bit switches a pair on, so the zeros from memset would
  // mean every pair in use.
  regs[REG_PAIRS_LOW] = regs[REG_PAIRS_HIGH] = 0xFF; // no driver pair in use
  regs[REG_RATE] = POWER_ON_RATE;
  deviceClear();
}

// start keeps its old value, as Address sets it again when a stream begins.
void Instrument::deviceClear() {
  listening = talking = streaming = false;
  position = 0;
  clearLeft = 0;
}

// A last byte without a partner is dropped, and a later pair for the same register wins. The
// register number is a byte, so it cannot leave the 256 entries.
void Instrument::takePairs(uint8_t const *bytes, unsigned long count) {
  for (unsigned long i = 0; i + 1 < count; i += 2) regs[bytes[i]] = bytes[i + 1];
}

// The pair mask as the driver wrote it: bit 4k + p for pair p of frequency k.
static unsigned PairMask(uint8_t const *regs) {
  // Inverted, so that a set bit means a pair in use, then rotated left by 3 within 16 bits. With
  // 0x55 in both registers w is 0xAAAA and the mask 0x5555: eight pairs.
  unsigned w = (~regs[REG_PAIRS_LOW] & 0xFFu) | ((~regs[REG_PAIRS_HIGH] & 0xFFu) << 8);
  return ((w << 3) | (w >> 13)) & 0xFFFF;
}

int Instrument::channels() const {
  int n = SetBits(PairMask(regs));
  // At least 1, because the stream code divides by the scan size it gets from this.
  return n > 0 ? n : 1;
}

int Instrument::clearCount() const {
  unsigned s = PairMask(regs);
  // Bits 12 to 15 are the last frequency's pairs, bit 11 the last pair of the one before. Mask
  // 0x5555 has two of the former and not the latter, so 8 bytes.
  return 4 * (SetBits((s >> 12) & 0xF) + ((s >> 11) & 1));
}

int Instrument::sampleRate() const {
  unsigned v = regs[REG_RATE];
  // The register holds the divider with its nibbles swapped: 0x81 gives 0x18, or 24, and 10000 /
  // 25 is 400. The largest divider, 255, still gives 39, so the rate is never 0.
  unsigned n = (v >> 4) | ((v & 0xF) << 4);
  return static_cast<int>(10000 / (n + 1));
}

// moved is written only when the call fails, so callers set it to their full count first. After
// "fail 18 1 4 2" two reads pass and the third fails with code 1 after 4 bytes.
int Faults::take(int ordinal, unsigned long *moved) {
  auto it = fail.find(ordinal);
  if (it == fail.end()) return 0;
  if (it->second.skip > 0) {
    --it->second.skip;
    return 0;
  }
  int code = it->second.code;
  if (moved) *moved = it->second.moved;
  fail.erase(it);
  return code;
}

// Takes no lock itself; the script holds it. Connections stay open and name their unit by number,
// so one opened on unit 7 goes on with the fresh instrument.
void Bus::reset() {
  units.clear();
  Unit u;
  u.number = gpibsim::DEFAULT_UNIT;
  u.name = gpibsim::DEFAULT_NAME;
  u.text = gpibsim::DEFAULT_TEXT;
  u.value = gpibsim::DEFAULT_UNIT;
  u.busAddress = gpibsim::DEFAULT_BUS_ADDRESS;
  units.push_back(u);
  faults = Faults();
  answers = Answers();
  log.clear();
  rebuildUnitList();
}

// Has to follow every change of units. An array that GpibUnitList handed out before is no longer
// valid afterwards.
void Bus::rebuildUnitList() {
  unitList.clear();
  for (Unit const &u : units) unitList.push_back(u.number);
  unitList.push_back(GPIB_END_OF_UNITS);
}

Unit *Bus::unitNamed(char const *name) {
  for (Unit &u : units)
    if (name && u.name == name) return &u;
  return nullptr;
}

Unit *Bus::unitNumbered(int number) {
  for (Unit &u : units)
    if (u.number == number) return &u;
  return nullptr;
}

void Bus::note(std::string const &line) {
  log += line;
  log += '\n';
}

Bus &TheBus() {
  static Bus bus;
  return bus;
}

std::string Hex(void const *bytes, unsigned long count) {
  std::string text;
  // Room for a space, two digits and the NUL.
  char two[4];
  auto b = static_cast<uint8_t const *>(bytes);
  for (unsigned long i = 0; i < count; ++i) {
    std::snprintf(two, sizeof two, i ? " %02X" : "%02X", b[i]);
    text += two;
  }
  return text;
}

} // namespace gpibbus

using namespace gpibbus;

namespace {

// Appends, so several data lines add up; an empty rest of the line is accepted and adds nothing.
bool ParseHexBytes(std::istringstream &in, std::vector<uint8_t> &out) {
  std::string word;
  while (in >> word) {
    char *end = nullptr;
    unsigned long v = std::strtoul(word.c_str(), &end, 16);
    if (*end || v > 0xFF) return false;
    out.push_back(static_cast<uint8_t>(v));
  }
  return true;
}

int Script(Bus &bus, std::string const &line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "reset") {
    bus.reset();
  } else if (verb == "nounits") {
    bus.units.clear();
    bus.rebuildUnitList();
  } else if (verb == "unit") {
    Unit u;
    // Preset because the address is optional: reading at the end of the line leaves it unchanged.
    u.busAddress = gpibsim::DEFAULT_BUS_ADDRESS;
    if (!(in >> u.number >> u.name)) return -1;
    in >> u.busAddress;
    u.text = gpibsim::DEFAULT_TEXT;
    u.value = u.number;
    bus.units.push_back(u);
    bus.rebuildUnitList();
  } else if (verb == "unitlist-fail") {
    if (!(in >> bus.faults.unitListFail)) return -1;
  } else if (verb == "fail") {
    int ordinal = 0, code = 0, skip = 0;
    unsigned long moved = 0;
    if (!(in >> ordinal >> code)) return -1;
    in >> moved >> skip;
    // One failure per ordinal: a second line for the same call replaces the first.
    bus.faults.fail[ordinal] = {code, moved, skip};
  } else if (verb == "short") {
    if (!(in >> bus.faults.shortRead)) return -1;
  } else if (verb == "stall") {
    bus.faults.stall = true;
  } else if (verb == "drip") {
    if (!(in >> bus.faults.dripMs) || bus.faults.dripMs < 0) return -1;
  } else if (verb == "data") {
    if (!ParseHexBytes(in, bus.faults.data)) return -1;
  } else if (verb == "clear") {
    if (!(in >> bus.faults.clearOverride)) return -1;
  } else if (verb == "forget") {
    bus.log.clear();
  } else {
    return -1;
  }
  return 0;
}

} // namespace

extern "C" GPIB_API int GpibSimScript(char const *line) {
  if (!line) return -1;
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  return Script(bus, line);
}

extern "C" GPIB_API int GpibSimLog(char *buffer, int size) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  if (buffer && size > 0) {
    // Keeps one byte for the NUL: a log of 12 characters in a buffer of 5 gives 4 of them and
    // returns 12.
    size_t n = bus.log.size() < static_cast<size_t>(size - 1) ? bus.log.size() : static_cast<size_t>(size - 1);
    std::memcpy(buffer, bus.log.data(), n);
    buffer[n] = 0;
  }
  return static_cast<int>(bus.log.size());
}

extern "C" GPIB_API int GpibSimRegister(int unit, int reg) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  Unit *u = bus.unitNumbered(unit);
  if (!u || reg < 0 || reg > 255) return -1;
  return u->instrument.regs[reg];
}

extern "C" GPIB_API int GpibSimAnswers(void const *bytes, int count) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  Answers a;
  a.on = true;
  auto b = static_cast<uint8_t const *>(bytes);
  size_t n = bytes && count > 0 ? static_cast<size_t>(count) : 0, at = 0;
  auto take32 = [&](int32_t &v) {
    if (n - at < 4) return false;
    std::memcpy(&v, b + at, 4);
    at += 4;
    return true;
  };
  int32_t units = 0;
  if (take32(a.status) && take32(units)) {
    // Stops as soon as less than a whole record is left, so a large count cannot read past the
    // input. What remains, even part of a record, becomes read bytes.
    for (int32_t i = 0; i < units && n - at >= sizeof(GpibUnitRecord); ++i) {
      GpibUnitRecord r;
      std::memcpy(&r, b + at, sizeof r);
      at += sizeof r;
      a.units.push_back(r);
    }
  }
  a.reads.assign(b + at, b + n);
  bus.answers = a;
  bus.unitList.clear();
  for (GpibUnitRecord const &r : a.units) bus.unitList.push_back(r.unit);
  bus.unitList.push_back(GPIB_END_OF_UNITS);
  return 0;
}
