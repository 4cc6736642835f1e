// The eleven calls of the layer over the simulated bus.
#include "bus.h"
#include <algorithm>
#include <cstring>
#include <thread>

using namespace gpibbus;

namespace {

// Ordinals, as the scripted faults name the calls.
enum Ordinal {
  // A script line names a call by these: "fail 18 1" makes the next GpibRead time out.
  ORD_OPEN = 1, ORD_CLOSE = 2, ORD_WRITE = 17, ORD_READ = 18, ORD_TIMEOUT = 33, ORD_CLEAR = 36, ORD_UNITS = 50,
  ORD_DESCRIBE = 51, ORD_STATUS = 60, ORD_COMMAND = 67
};

// Holds for a connection until GpibSetTimeout changes it.
long const DEFAULT_TIMEOUT_MS = 10000;

std::string Number(long long v) { return std::to_string(v); }

// Logs the failure and hands the code back, so a call can note and return it in one statement. The
// caller holds the bus lock.
int Failed(Bus &bus, std::string const &what, int code) {
  bus.note("fail " + what + " " + Number(code));
  return code;
}

// The connection's unit, or null for a handle that is not open (or a unit
// gone by a script); in the answers of fuzzing every open connection has one.
Unit *UnitOf(Bus &bus, GpibHandle h) {
  // The set is searched by pointer value before h is dereferenced, so a handle already closed is
  // not read.
  if (!h || !bus.open.count(h)) return nullptr;
  return bus.unitNumbered(h->unit);
}

// Once this is true and no fixed answers are on, UnitOf cannot give null. With fixed answers it
// can, so callers either return earlier or test the unit.
bool Known(Bus &bus, GpibHandle h) { return h && bus.open.count(h) && (bus.answers.on || UnitOf(bus, h)); }

// Takes one command byte. Listen addresses add listeners until UNL, while a talk address replaces
// the talker. The ranges cover addresses 0 to 30; the 31st value of each is UNL or UNT.
void Address(Unit &u, uint8_t b) {
  Instrument &inst = u.instrument;
  if (b == GPIB_UNT) {
    u.talking = inst.talking = false;
  } else if (b == GPIB_UNL) {
    u.listening = inst.listening = false;
  } else if (b >= GPIB_LISTEN && b < GPIB_LISTEN + 31) {
    int a = b - GPIB_LISTEN;
    if (a == gpibsim::INSTRUMENT_ADDRESS) inst.listening = true;
    if (a == u.busAddress) u.listening = true;
  } else if (b >= GPIB_TALK && b < GPIB_TALK + 31) {
    int a = b - GPIB_TALK;
    u.talking = a == u.busAddress;
    // Only a change to talking starts a stream. Addressing the instrument again while it still
    // talks goes on where the stream was; UNT or another talk address in between makes the next
    // one start afresh.
    bool wasTalking = inst.talking;
    inst.talking = a == gpibsim::INSTRUMENT_ADDRESS;
    if (inst.talking && !wasTalking) {
      inst.streaming = true;
      inst.start = Clock::now();
      inst.position = 0;
      inst.clearLeft = -1; // taken from the registers at the first read
    }
  }
}

// The next stream bytes of the instrument, and when the last of them is sampled.
void NextStreamBytes(Instrument &inst, Faults const &faults, uint8_t *out, unsigned long n,
                     Clock::time_point &due) {
  // Settled at the first read and not at the talk address, then counted down over as many reads as
  // it takes.
  if (inst.clearLeft < 0) inst.clearLeft = faults.clearOverride >= 0 ? faults.clearOverride : inst.clearCount();
  int channels = inst.channels();
  uint64_t scanBytes = 4u * static_cast<uint64_t>(channels);
  long long rate = inst.sampleRate();
  // Clear and scripted bytes leave this as it is, so a read made up of them alone does not wait.
  due = Clock::now();
  for (unsigned long i = 0; i < n; ++i) {
    if (inst.clearLeft > 0) {
      out[i] = 0;
      --inst.clearLeft;
      continue;
    }
    uint64_t p = inst.position++;
    if (p < faults.data.size()) {
      out[i] = faults.data[p];
      continue;
    }
    // Scan bytes are counted from the end of the scripted data. With 8 channels a scan has 32
    // bytes, so q = 37 is scan 1, byte 5: channel 1, X, low byte. X there is 26 - 4000 = -3974, or
    // 0xF07A, and the byte is 0x7A.
    uint64_t q = p - faults.data.size();
    uint64_t scan = q / scanBytes;
    int within = static_cast<int>(q % scanBytes);
    int16_t v = gpibsim::GpibSimValue(static_cast<uint32_t>(scan), within / 4, (within % 4) / 2);
    out[i] = static_cast<uint8_t>(within % 2 ? v & 0xFF : (v >> 8) & 0xFF);
    // Scan s is complete only at the end of its period: at 400 a second scan 0 is due after 2500
    // microseconds and scan 1 after 5000. The last byte decides, and a part of a scan waits for
    // all of it.
    due = inst.start + std::chrono::microseconds((scan + 1) * 1000000LL / rate);
  }
}

// With 4 bytes left and 10 asked for, the 4 are copied and counted in got, and the call returns
// the time-out without waiting for it.
int ReadAnswers(Bus &bus, uint8_t *out, unsigned long count, int *reason, unsigned long *got) {
  Answers &a = bus.answers;
  unsigned long n = static_cast<unsigned long>(std::min<size_t>(count, a.reads.size() - a.next));
  std::memcpy(out, a.reads.data() + a.next, n);
  a.next += n;
  *got = n;
  if (reason) *reason = GPIB_REASON_COUNT;
  return n < count ? Failed(bus, "read", GPIB_ERR_TIMEOUT) : GPIB_OK;
}

} // namespace

extern "C" {

GPIB_API GpibHandle GpibOpen(char const *name) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  std::string what = "open " + std::string(name ? name : "(null)");
  Unit *u = bus.unitNamed(name);
  // The fault is taken first, so it is used up even when the name is unknown. Its code is not
  // passed on, since the only sign of failure here is a null handle.
  if (bus.faults.take(ORD_OPEN) || (!u && !bus.answers.on)) {
    bus.note("fail " + what);
    return nullptr;
  }
  bus.note(what);
  // With fixed answers the name need not match a unit; -1 then stands for none. GpibClose deletes
  // the connection.
  GpibHandle h = new GpibConnection{u ? u->number : -1, DEFAULT_TIMEOUT_MS};
  bus.open.insert(h);
  return h;
}

GPIB_API int GpibClose(GpibHandle h) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  // Checked before anything is read from h, so closing twice gives an error and not a second
  // delete.
  if (!h || !bus.open.count(h)) return Failed(bus, "close", GPIB_ERR_BAD_HANDLE);
  bus.note("close");
  bus.open.erase(h);
  delete h;
  return GPIB_OK;
}

GPIB_API int GpibWrite(GpibHandle h, void const *bytes, unsigned long count, int, unsigned long *written) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  if (written) *written = 0;
  if (!Known(bus, h) || (!bytes && count)) return Failed(bus, "write", GPIB_ERR_BAD_HANDLE);
  unsigned long moved = count;
  int code = bus.faults.take(ORD_WRITE, &moved);
  // A script may name more bytes than this write has.
  if (moved > count) moved = count;
  // Logged before the addressing is checked, so a write without a listener leaves this line and a
  // fail line after it.
  bus.note("write " + Number(code ? moved : count) + (count ? " " : "") + Hex(bytes, code ? moved : count));
  if (bus.answers.on) {
    if (written) *written = code ? moved : count;
    return code ? Failed(bus, "write", code) : GPIB_OK;
  }
  Unit &u = *UnitOf(bus, h);
  if (!u.talking || !u.instrument.listening) return Failed(bus, "write", GPIB_ERR_NO_LISTENER);
  // A failing write still delivers what it moved: 3 bytes of two pairs set the first register and
  // leave the second.
  u.instrument.takePairs(static_cast<uint8_t const *>(bytes), code ? moved : count);
  if (written) *written = code ? moved : count;
  return code ? Failed(bus, "write", code) : GPIB_OK;
}

GPIB_API int GpibRead(GpibHandle h, void *buffer, unsigned long count, int *reason, unsigned long *got) {
  Bus &bus = TheBus();
  // A unique_lock, because the waits below have to let go of it.
  std::unique_lock<std::mutex> hold(bus.lock);
  unsigned long gotNow = 0;
  if (got) *got = 0;
  if (reason) *reason = 0;
  if (!Known(bus, h) || (!buffer && count)) return Failed(bus, "read", GPIB_ERR_BAD_HANDLE);
  auto out = static_cast<uint8_t *>(buffer);
  if (bus.answers.on) {
    int code = ReadAnswers(bus, out, count, reason, &gotNow);
    if (got) *got = gotNow;
    return code;
  }
  Unit &u = *UnitOf(bus, h);
  Instrument &inst = u.instrument;
  // Both ends must be addressed: the instrument as talker and the interface as listener.
  if (!inst.talking || !u.listening || !inst.streaming) return Failed(bus, "read", GPIB_ERR_NOT_TALKER);
  unsigned long moved = count;
  int code = bus.faults.take(ORD_READ, &moved);
  unsigned long n = code ? std::min(moved, count) : count;
  bool ended = false;
  if (!code && bus.faults.shortRead >= 0) {
    // Serves one read only. A script value of 0 gives an empty read that still ends with reason
    // END.
    n = std::min<unsigned long>(count, static_cast<unsigned long>(bus.faults.shortRead));
    bus.faults.shortRead = -1;
    ended = true;
  }
  // Copied while the lock is held, as another thread may close the connection during the wait.
  long timeout = h->timeoutMs;
  // Takes no bytes from the stream, and waits the full time-out with the lock released.
  if (bus.faults.stall) {
    bus.note("read " + Number(count) + " = 0");
    hold.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    hold.lock();
    return Failed(bus, "read", GPIB_ERR_TIMEOUT);
  }
  Clock::time_point start = Clock::now(), due;
  // Fills the caller's buffer and advances the stream before the wait, while inst is still
  // protected by the lock.
  NextStreamBytes(inst, bus.faults, out, n, due);
  // A talker slower than its sampling (a drip): the read ends its time-out
  // after its bytes were due, with those that came by then.
  if (!code && bus.faults.dripMs > 0) {
    // With a byte every 10 ms, a time-out of 1000 ms and 200 bytes already sampled, the bytes
    // would need 2000 ms. The bound is 1000 ms, so n becomes 100 and the read times out there.
    Clock::time_point bound = std::max(due, start) + std::chrono::milliseconds(timeout);
    Clock::time_point dripped = start + std::chrono::milliseconds(static_cast<long long>(bus.faults.dripMs) * n);
    if (dripped > bound) {
      n = static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(bound - start).count() /
                                     bus.faults.dripMs);
      code = GPIB_ERR_TIMEOUT;
      due = bound;
    } else if (dripped > due) {
      // Slower than the sampling but within the bound: the read succeeds once its last byte has
      // been talked.
      due = dripped;
    }
  }
  bus.note("read " + Number(count) + " = " + Number(n));
  // Other calls and scripts can run during the wait. A script may remove the unit meanwhile, so u
  // and inst are not used after this.
  hold.unlock();
  std::this_thread::sleep_until(due);
  hold.lock();
  if (got) *got = n;
  if (reason) *reason = ended ? GPIB_REASON_END : GPIB_REASON_COUNT;
  return code ? Failed(bus, "read", code) : GPIB_OK;
}

GPIB_API int GpibSetTimeout(GpibHandle h, long ms) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  // A time-out of 0 is accepted. A refused or failed call keeps the previous one.
  if (!Known(bus, h) || ms < 0) return Failed(bus, "timeout", GPIB_ERR_BAD_ARGUMENT);
  if (int code = bus.faults.take(ORD_TIMEOUT)) return Failed(bus, "timeout", code);
  h->timeoutMs = ms;
  bus.note("timeout " + Number(ms));
  return GPIB_OK;
}

GPIB_API int GpibClearDevice(GpibHandle h) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  if (!Known(bus, h)) return Failed(bus, "clear", GPIB_ERR_BAD_HANDLE);
  if (int code = bus.faults.take(ORD_CLEAR)) return Failed(bus, "clear", code);
  bus.note("clear");
  // Clears the addressing of both ends, so commands must address them again before the next
  // transfer. With fixed answers there may be no unit to clear.
  if (Unit *u = UnitOf(bus, h)) {
    u->listening = u->talking = false;
    u->instrument.deviceClear();
  }
  return GPIB_OK;
}

GPIB_API int GpibUnitList(int **units) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  if (!units) return Failed(bus, "units", GPIB_ERR_BAD_ARGUMENT);
  // A fault from a fail line is used up by one call; the unitlist-fail code stays until reset.
  int code = bus.faults.take(ORD_UNITS);
  if (!code) code = bus.faults.unitListFail;
  if (code) return Failed(bus, "units", code);
  // The closing -1 is not counted. The array handed out is the bus's own: the caller must not free
  // it, and the next change of the units ends its validity.
  bus.note("units " + Number(static_cast<long long>(bus.unitList.size()) - 1));
  *units = bus.unitList.data();
  return GPIB_OK;
}

GPIB_API int GpibDescribeUnit(int unit, GpibUnitRecord *record) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  if (!record) return Failed(bus, "describe", GPIB_ERR_BAD_ARGUMENT);
  if (int code = bus.faults.take(ORD_DESCRIBE)) return Failed(bus, "describe", code);
  if (bus.answers.on) {
    for (GpibUnitRecord const &r : bus.answers.units)
      if (r.unit == unit) {
        *record = r;
        return GPIB_OK;
      }
    return Failed(bus, "describe", GPIB_ERR_NO_INTERFACE);
  }
  Unit *u = bus.unitNumbered(unit);
  if (!u) return Failed(bus, "describe", GPIB_ERR_NO_INTERFACE);
  // Zeroed first, which pads the texts. A name of 32 or more characters fills its field and has no
  // NUL, so readers must stop at the field's size.
  std::memset(record, 0, sizeof *record);
  record->unit = u->number;
  std::memcpy(record->name, u->name.data(), std::min(u->name.size(), sizeof record->name));
  std::memcpy(record->text, u->text.data(), std::min(u->text.size(), sizeof record->text));
  record->value = u->value;
  bus.note("describe " + Number(unit));
  return GPIB_OK;
}

GPIB_API int GpibBusStatus(GpibHandle h, int request, int *value) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  // The handle check is also what allows the unit's address to be read below without a test for
  // null.
  if (!Known(bus, h) || !value || request != GPIB_STATUS_BUS_ADDRESS)
    return Failed(bus, "status", GPIB_ERR_BAD_ARGUMENT);
  if (int code = bus.faults.take(ORD_STATUS)) return Failed(bus, "status", code);
  *value = bus.answers.on ? bus.answers.status : UnitOf(bus, h)->busAddress;
  bus.note("status " + Number(request) + " = " + Number(*value));
  return GPIB_OK;
}

GPIB_API int GpibCommand(GpibHandle h, void const *bytes, unsigned long count) {
  Bus &bus = TheBus();
  std::lock_guard<std::mutex> hold(bus.lock);
  if (!Known(bus, h) || (!bytes && count)) return Failed(bus, "cmd", GPIB_ERR_BAD_HANDLE);
  // A scripted failure drops the whole command: none of its bytes changes the addressing.
  if (int code = bus.faults.take(ORD_COMMAND)) return Failed(bus, "cmd", code);
  // The bytes then act in order. 5F 3F 21 55 clears talkers and listeners, makes the instrument
  // listen and the interface at 21 talk, ready for a write; 5F 3F 35 41 turns it round and starts
  // the stream.
  bus.note("cmd " + Hex(bytes, count));
  if (Unit *u = UnitOf(bus, h))
    for (unsigned long i = 0; i < count; ++i) Address(*u, static_cast<uint8_t const *>(bytes)[i]);
  return GPIB_OK;
}

// Gives string literals, which the caller must not free, and needs neither a connection nor the
// lock.
GPIB_API char const *GpibErrorText(int code) {
  switch (code) {
  case GPIB_OK: return "No error";
  case GPIB_ERR_TIMEOUT: return "Timeout occurred";
  case GPIB_ERR_NO_LISTENER: return "No listeners on the bus";
  case GPIB_ERR_BAD_HANDLE: return "Invalid connection";
  case GPIB_ERR_NO_INTERFACE: return "No such interface";
  case GPIB_ERR_BAD_ARGUMENT: return "Invalid argument";
  case GPIB_ERR_NOT_TALKER: return "Not addressed to listen to a talker";
  case GPIB_ERR_BUS: return "Bus error";
  default: return "Unknown error";
  }
}

} // extern "C"
