// The VELD-200's commands: each operation connects, exchanges and closes;
// the operations on an open connection are shared with the acquisition
// stream. A failed exchange changes neither the configuration nor the image.
#include <veld200/veld200header.h>
#include <veld200/veld200tester.h>
#include <veld200/refnulltable.h>
#include <socket/jsocket.h>
#include <tavik/jbutton.h>
#include <tavik/jdebug.h>
#include <tavik/jdesktop.h>
#include <tavik/jexception.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

using namespace veld200wire;

namespace {

int const BUFFER_KB = 256;
double const REF_NULL_WAIT_MS = 10000;
// Progress (balance percentages, reference-null records) ends within this,
// however much of it the instrument sends.
DWORD const PROGRESS_BOUND_MS = 60000;

// The image words the instrument fills itself, which a read-back differs in.
void ClearInstrumentWords(VirtexMemory &m) {
  // Applied to the read-back only, not to the image sent: a match therefore needs zeros in these
  // words of the sent image.
  m.core.tester_mode = 0;
  m.core.scope.trigger = 0;
  m.core.status_mask = 0;
  m.core.error_mask = 0;
  m.core.aux_input = 0;
  m.core.board_id = 0;
  m.core.debug_en = 0;
  m.core.fifo_errors = 0;
}

// memcpy reads the word at byte 2 * w without any demand on alignment, in this machine's byte
// order. w must lie in 0 to IMAGE_SIZE / 2 - 1, which the callers ensure.
uint16_t Word16(VirtexMemory const &m, int w) {
  uint16_t v;
  std::memcpy(&v, static_cast<uint8_t const *>(m.bytes()) + 2 * w, 2);
  return v;
}

// The log lines of one differing 16-bit word.
void LogDifference(VirtexMemory const &sent, VirtexMemory const &received, int w) {
  unsigned s = Word16(sent, w), r = Word16(received, w);
  LogPrintf("OFFSET %6D\n", 2 * w);
  LogPrintf("    sent %04X %016b\n", s, s);
  LogPrintf("    recv %04X %016b\n", r, r);
  JString bits("    bits ");
  // The exclusive or leaves a 1 where the two differ: 0005 sent and 0001 received give 0004,
  // logged as bit 2.
  for (int b = 0; b < 16; ++b)
    if (((s ^ r) >> b) & 1) bits.append("%d ", b);
  LogPrintf("%S\n", &bits);
  if (w > 0) LogPrintf("    prev %04X %016b\n", Word16(sent, w - 1), Word16(sent, w - 1));
  LogPrintf("    sent %04X %016b\n", s, s);
  if (w < IMAGE_SIZE / 2 - 1) LogPrintf("    next %04X %016b\n", Word16(sent, w + 1), Word16(sent, w + 1));
}

// What the host hears with a speed the reader refused.
class RpmRefused : public JSocketException {
public:
  RpmRefused() { std::snprintf(text, sizeof text, "the motor gets DAC 0"); }
};

void Status(JWindow *window, char const *text) {
  if (window) window->mprintf("%s", text);
}

// A series of progress records on a connection, which must end within PROGRESS_BOUND_MS.
class ProgressBound {
public:
  explicit ProgressBound(JSocket &s) : socket(s), start(GetTickCount()) {}
  double leftMs() const {
    // Unsigned subtraction stays right when the tick count wraps: from FFFFFFF0 to 00000010 is 32
    // ms. With 15000 ms spent, 45000 are left.
    DWORD spent = GetTickCount() - start;
    return spent < PROGRESS_BOUND_MS ? PROGRESS_BOUND_MS - spent : 0;
  }
  void check() {
    if (leftMs() > 0) return;
    // The time-out code is set before the exception is built, so that it is the last socket error
    // at that moment.
    WSASetLastError(WSAETIMEDOUT);
    throw JSocketException(socket, "no end of progress within %lu seconds", PROGRESS_BOUND_MS / 1000);
  }

private:
  JSocket &socket;
  DWORD start;
};

} // namespace

// On an open connection.

void Veld200Tester::connect(JSocket &socket) {
  char host[64];
  address.getString(host, sizeof host);
  socket.connectHost(host, port, BUFFER_KB, BUFFER_KB);
}

void Veld200Tester::writeMode(JSocket &socket, bool on, int scans) {
  Veld200Header h(CMD_MODE);
  h.arg[2] = on ? 1 : 0;
  h.arg[3] = on ? scans : 0;
  h.send(socket);
}

// The image the tester was turned on with: the interface thread may change
// the configuration (air detection) while the loop starts.
void Veld200Tester::readerStarting() {
  image.compute(config, cal_mode, true);
  // The motor power is set after compute and before the copy, so start_image carries it. The air
  // words are kept beside the image because sendImage puts them in the header.
  image.core.rpc_power = rpm() > 0 ? 1 : 0;
  start_image = image;
  start_air = AirOf(config);
}

bool Veld200Tester::onReaderThread() const { return reader_thread && GetCurrentThreadId() == reader_thread; }

Veld200Tester::AirWords Veld200Tester::AirOf(Veld200Config const &c) {
  AirWords w;
  w.chan = c.air_chan;
  w.x = c.air_volts.x;
  w.y = c.air_volts.y;
  w.thresh = c.air_thresh;
  return w;
}

void Veld200Tester::writeConfig(JSocket &socket) {
  // On the reader thread the snapshot from readerStarting goes out and config is not read; even
  // clearing the unsent mark is left to the host through postToHost. Elsewhere the image is
  // computed anew, and verifyConfig later compares against it.
  if (onReaderThread()) {
    sendImage(socket, start_image, start_air);
    postToHost([this](TesterCallbacks *, int) { config.config_unsent = false; });
    return;
  }
  image.compute(config, cal_mode, true);
  image.core.rpc_power = rpm() > 0 ? 1 : 0;
  writeImage(socket, image);
}

void Veld200Tester::writeImage(JSocket &socket, VirtexMemory &sent) {
  sendImage(socket, sent, AirOf(config));
  // Reached only after the acknowledgement passed; a throw in sendImage leaves the configuration
  // marked unsent.
  config.config_unsent = false;
}

// On the wire go the header, with the image size in arg[0], and then IMAGE_SIZE bytes; one header
// comes back as the answer. The motor words are set before the header leaves, so each image sent
// also carries the current speed.
void Veld200Tester::sendImage(JSocket &socket, VirtexMemory const &sent, AirWords const &air) {
  Veld200Header h(CMD_WRITE_CONFIG);
  h.arg[0] = IMAGE_SIZE;
  h.air_chan = air.chan;
  h.air_x = air.x;
  h.air_y = air.y;
  h.air_thresh = air.thresh;
  setRpcWords(h, rpm());
  h.send(socket);
  socket.swrite(sent.bytes(), IMAGE_SIZE);
  Veld200Header ack;
  ack.receive(socket);
  ack.checkAck(socket);
}

void Veld200Tester::writeRpcSpeed(JSocket &socket, int value) {
  {
    // The inner block releases rpc_lock before setRpcWords takes it again; std::mutex is not
    // recursive, so holding it across that call would be undefined behaviour, typically a
    // deadlock.
    std::lock_guard<std::mutex> hold(rpc_lock);
    rpc_speed = value;
  }
  Veld200Header h(CMD_RPC_SPEED);
  setRpcWords(h, value);
  h.send(socket);
}

// The user-interface thread shows a box; the reader thread may not, and
// reports to the host instead. Either way the motor gets DAC 0.
void Veld200Tester::setRpcWords(Veld200Header &h, int value) {
  RpcMotorParam motor;
  {
    std::lock_guard<std::mutex> hold(rpc_lock);
    // The parameters are copied under the lock and used after it, so that no error report or
    // message box runs while the lock is held.
    motor = rpc;
  }
  RpcWords w = RpcWordsFor(value, motor);
  if (!w.ok) {
    if (onReaderThread()) {
      RpmRefused refused;
      sendError(TESTER_ERR_RPC, refused, "RPM = %d is too large.", value);
    } else {
      rpmAllowed(value, motor);
    }
    return;
  }
  {
    std::lock_guard<std::mutex> hold(rpc_lock);
    rpc_speed = value;
  }
  h.rpc_dac = w.dac;
  h.rpc_ir = w.ir;
}

// Each on a connection of its own.

bool Veld200Tester::turnRpcOn(int value) {
  JSocket s;
  // The operations below follow the same pattern: a local socket, one exchange, and a
  // JSocketException turned into a report and a failure result.
  try {
    connect(s);
    writeRpcSpeed(s, value);
    s.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_RPC, e, "turn RPC RPM=%d failed", value);
    return false;
  }
}

bool Veld200Tester::readStatus(TesterStatus &status) {
  JSocket s;
  try {
    connect(s);
    Veld200Header(CMD_READ_STATUS).send(s);
    // Read into a local first, so the caller's status stays whole when the reply breaks off.
    TesterStatus read;
    s.sread(&read, sizeof read);
    s.disconnectHost();
    status = read;
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_STATUS, e, "read status failed");
    return false;
  }
}

bool Veld200Tester::calibrate(JWindow *window) {
  JSocket s;
  try {
    connect(s);
    Veld200Header(CMD_CALIBRATE).send(s);
    s.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    e.showError(window, "send calibrate failed");
    return false;
  }
}

// The reply overwrites the table as far as it came.
bool Veld200Tester::readGains(JWindow *window, GainCalTable &table) {
  JSocket s;
  try {
    table.prepareRead();
    connect(s);
    Veld200Header(CMD_READ_GAINS).send(s);
    s.sread(&table, sizeof table);
    s.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    e.showError(window, "get gains failed");
    return false;
  }
}

bool Veld200Tester::setMode(bool on, int scans) {
  JSocket s;
  try {
    connect(s);
    writeMode(s, on, scans);
    s.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_SEND_MODE, e, "send mode failed");
    return false;
  }
}

bool Veld200Tester::sendConfig(JWindow *) {
  JSocket s;
  try {
    connect(s);
    writeConfig(s);
    s.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_SEND_CONFIG, e, "send config failed");
    return false;
  }
}

// The cleared image without power for the motor, the analog side and the high voltage.
bool Veld200Tester::powerDown() {
  JSocket s;
  try {
    connect(s);
    VirtexMemory off;
    off.core.rpc_power = 0;
    off.core.analog_power = 0;
    off.core.high_volts = 0;
    writeImage(s, off);
    s.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_POWER, e, "Power down failed");
    return false;
  }
}

int Veld200Tester::readScope(int16_t *samples, int count) {
  JSocket s;
  try {
    connect(s);
    // An unsent configuration goes first on the same connection, followed by mode on with 0 scans.
    // The dialog's pageChanged sets the mark for unsaved edits.
    if (config.config_unsent) {
      writeConfig(s);
      writeMode(s, true, 0);
    }
    int n = count;
    // The byte count 2 * n has to fit an int; the largest n, 1073741823, gives 2147483646. A
    // refused count throws inside the try, so it is reported and returns -1 like a lost
    // connection.
    if (n <= 0 || n > INT_MAX / 2) throw JSocketException(s, "Scope buffer overflow");
    Veld200Header h(CMD_SCOPE);
    h.scope = VirtexScopeParam{config.scope.coil, config.scope.slot, config.scope.delay, config.scope.decim, n, 0, 0};
    h.send(s);
    int bytes = s.sread(samples, 2 * n);
    s.disconnectHost();
    return bytes / 2;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_SCOPE, e, "scope error");
    return -1;
  }
}

// Coils take their balance only once all eight results came.
bool Veld200Tester::balance(JToggleButton *toggle) {
  JSocket s;
  bool done = false;
  try {
    connect(s);
    writeConfig(s);
    Veld200Header(CMD_BALANCE).send(s);
    for (ProgressBound bound(s);; bound.check()) {
      int32_t percent;
      s.sread(&percent, sizeof percent);
      if (toggle) toggle->mprintf("Balance %d%% done.", percent);
      // The cast makes a negative value huge, so -1 ends the progress just as 100 does; 99 goes
      // on.
      if (static_cast<uint32_t>(percent) > 99) break;
    }
    int32_t results[NUM_VELD_COIL];
    s.sread(results, sizeof results);
    s.disconnectHost();
    for (int k = 0; k < NUM_VELD_COIL; ++k) {
      Veld200Coil &coil = config.coils[k];
      // Bit 8 of a result goes to cap_bank and the low eight bits to cap_bits: 1A3 gives 1 and A3.
      // A VELD_COIL_ABS coil gets zeros for both while internal_ref is set.
      bool internal = coil.mode == VELD_COIL_ABS && config.internal_ref;
      coil.cap_bank = internal ? 0 : (results[k] >> 8) & 1;
      coil.cap_bits = internal ? 0 : results[k] & 0xFF;
    }
    done = true;
  } catch (JSocketException &e) {
    sendError(TESTER_ERR_BALANCE, e, "balance failed");
  }
  // Released on success and failure alike, so no outcome leaves the button down.
  if (toggle) toggle->setState(false, false, false);
  return done;
}

// Progress while it comes within 10 seconds; silence that long is a failure
// (the instrument's table is then not read and no compensator changes).
bool Veld200Tester::refNull(JWindow *window) {
  JSocket s;
  try {
    connect(s);
    RefNullTable table;
    config.fillRefNullTable(table);
    Veld200Header(CMD_REF_NULL).send(s);
    s.swrite(table.bytes(), sizeof table);
    for (ProgressBound bound(s);; bound.check()) {
      // The wait is cut to the time left: after 55 s only 5 s remain, and silence until then is
      // reported by check as the overall limit. With time still left, the 10-second silence is the
      // failure.
      if (!s.waitForInput(std::min(REF_NULL_WAIT_MS, bound.leftMs()))) {
        bound.check();
        throw JSocketException(s, "no progress for 10 seconds");
      }
      RefNullProgress p;
      s.sread(&p, sizeof p);
      // Slot -1 ends the records; the other indices count from 0 and are shown from 1.
      if (p.slot == -1) break;
      if (window) window->mprintf("Nulling slot %d slice %d coil %d ...", p.slot + 1, p.slice + 1, p.coil + 1);
      FlushEvents();
    }
    Status(window, "Done");
    RefNullTable result;
    s.sread(result.bytes(), sizeof result);
    s.disconnectHost();
    // Nothing is copied until the whole table has arrived, and slices not in use keep their gain
    // and phase.
    for (int i = 0; i < NUM_VELD_SLOT; ++i)
      for (int j = 0; j < NUM_VELD_SLICE; ++j) {
        Veld200Slice &slice = config.slots[i].slices[j];
        if (!slice.isUsed()) continue;
        slice.comp_gain = result.slots[i].slices[j].comp_gain;
        slice.comp_phase = result.slots[i].slices[j].comp_phase;
      }
    return true;
  } catch (JSocketException &e) {
    e.showError(window, "ref null failed");
    return false;
  }
}

bool Veld200Tester::verifyConfig(JWindow *window) {
  VirtexMemory held;
  JSocket s;
  try {
    connect(s);
    Veld200Header h(CMD_READ_CONFIG);
    h.arg[0] = IMAGE_SIZE;
    h.send(s);
    s.sread(held.bytes(), IMAGE_SIZE);
    s.disconnectHost();
  } catch (JSocketException &e) {
    e.showError(window, "Read config failed");
    return false;
  }
  ClearInstrumentWords(held);
  // The comparison is with the member image, so a configuration has to be sent before the result
  // means anything. Each check adds one to num_good or num_bad, however many words differ; a
  // failed read adds to neither.
  bool same = std::memcmp(held.bytes(), image.bytes(), IMAGE_SIZE) == 0;
  if (same) {
    ++num_good;
  } else {
    for (int w = 0; w < IMAGE_SIZE / 2; ++w)
      if (Word16(held, w) != Word16(image, w)) LogDifference(image, held, w);
    ++num_bad;
  }
  if (window) window->mprintf("num_bad=%d num_good=%d", num_bad, num_good);
  return same;
}

bool Veld200Tester::sendAbort(JWindow *window) {
  try {
    char host[64];
    address.getString(host, sizeof host);
    // The abort is a datagram to a port of its own, so it needs no connection and waits for no
    // answer; true means that it was sent, not that it arrived.
    JDatagram d;
    d.open(host, ABORT_PORT);
    Veld200Header h(CMD_ABORT);
    h.arg[0] = static_cast<int32_t>(ABORT_GUARD);
    uint8_t bytes[HEADER_SIZE];
    h.toWire(bytes);
    d.sendTo(bytes, HEADER_SIZE);
    return true;
  } catch (JSocketException &e) {
    e.showError(window, "could not send abort");
    return false;
  }
}
