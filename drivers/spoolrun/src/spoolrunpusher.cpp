/*
 * Turns speeds and motor turns into 16-bit register values and exchanges them with the pusher in
 * fixed-size packets. move and turnRpcOn compute a value, send it through writeRegister and, once
 * it is acknowledged, note in the activity bits whether something runs. Those bits decide about
 * the connection: while one is set a timer sends keep-alives, and when the last is cleared the
 * timer stops and the connection closes. Reads use a separate connection.
 */
#include <spoolrun/pusherconfigdlg.h>
#include <spoolrun/spoolrunpusher.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <pushercommon/pushersettings.h>
#include <climits>
#include <cmath>
#include <string>

using namespace registerwire;

namespace {

ERRCODE const INVALID_SOCKET_IN_KEEP_ALIVE(11, 1002);
ERRCODE const SPEED_TOO_LARGE(11, 1003);
ERRCODE const RPM_TOO_LARGE(11, 1004);
int const KEEP_ALIVE_MS = 500;

// Hundredths, truncated; a value beyond any speed counts as too large.
long long Hundredths(double v) {
  // Not-a-number compares unequal to itself; as the largest value it is refused as a speed.
  if (!(v == v)) return LLONG_MAX;
  // Converting a double outside the range of long long is undefined. Up to 1e15 the product with
  // 100 still fits.
  if (std::fabs(v) > 1e15) return v > 0 ? LLONG_MAX : LLONG_MIN;
  return static_cast<long long>(v * 100);
}

std::string Narrow(JString const &text) {
  char buffer[64];
  text.getString(buffer, sizeof buffer);
  return buffer;
}

SpoolRunPusherType spoolrun_pusher_type;

} // namespace

// Must stay above load_options: globals of one source file are constructed in the order of their
// definition, and load needs a finished object.
PusherOptions PusherOpt;

namespace {
// The options are read once the plug-in is loaded, from the open project's folder.
struct LoadOptions {
  LoadOptions() { PusherOpt.load(); }
} load_options;
} // namespace

// ------------------------------------------------------------ plain arithmetic

bool SpeedRegister(float speed, int direction, double maxSpeed, uint16_t *value) {
  // Both sides are compared as whole hundredths, so with a maximum of 48 a speed of 48.009 becomes
  // 4800 and passes, while 48.02 becomes 4802 and is refused.
  long long speed100 = Hundredths(speed), max100 = Hundredths(maxSpeed);
  if (speed100 > max100) return false;
  // Also keeps a zero from becoming the divisor below. A speed of 0.009 truncates to 0 and is
  // accepted here.
  if (max100 <= 0) {
    if (speed100 != 0) return false;
    *value = SPEED_ZERO;
    return true;
  }
  // Multiplied before dividing, as integer division would otherwise drop the fraction. Speed 24 of
  // 48 in direction 1 gives 2400 * SPEED_SPAN / 4800, half the span above SPEED_ZERO; direction -1
  // gives half below.
  long long v = SPEED_ZERO + (direction * speed100 * SPEED_SPAN) / max100;
  *value = static_cast<uint16_t>(v & 0xFFFF);
  return true;
}

bool RpmRegister(int rpm, RpcMotorParam const &motor, uint16_t *value) {
  if (rpm > motor.maxRpm) return false;
  // The register's full scale stands for 10 volts. A motor with maxVolts 5 and calFactor 1 reaches
  // a fraction of 0.5 at its maxRpm, about half of 65535.
  double fraction = motor.maxRpm > 0 ? rpm / motor.maxRpm * motor.calFactor * (motor.maxVolts / 10.0) : 0.0;
  // Written as a negation so that not-a-number becomes 0 along with negative values.
  if (!(fraction > 0)) fraction = 0;
  // A calFactor above 1 or more than 10 volts could exceed 1, which would wrap around in 16 bits.
  if (fraction > 1) fraction = 1;
  *value = static_cast<uint16_t>(nint(fraction * 65535));
  return true;
}

bool IsAcknowledgement(uint8_t const *answer) { return Packet::fromBytes(answer).command == ACK; }

// ------------------------------------------------------------ life

SpoolRunPusher::SpoolRunPusher(PusherType *t, int p, PusherCallbacks *cb)
    : Pusher(t, p, cb), address(FACTORY_ADDRESS), rpm(0), activity(0) {
  keepAliveTimer.setHandler(new TimerEventHandler<SpoolRunPusher>(this, &SpoolRunPusher::keepAlive));
  // The factory address is in place already and stays if the registry has none.
  loadRegistry();
}

SpoolRunPusher::~SpoolRunPusher() {
  // Cleared first, so that nothing on the way down reaches the host through it. The timer stops
  // before the connection closes, or a tick could find the socket shut.
  callbacks = nullptr;
  keepAliveTimer.stop();
  connection.disconnectHost();
}

// The key counts probes from 0, unlike the dialog's caption: "SpoolRun 0" belongs to the dialog
// "SpoolRun-100 1".
JString SpoolRunPusher::RegistryKey(int probe) {
  JString key;
  key.set("%U\\SpoolRun %d", CONFIG_SUBKEY, probe);
  return key;
}

void SpoolRunPusher::loadRegistry() { LoadPusherKey(RegistryKey(probe), address, *this); }

void SpoolRunPusher::storeRegistry() { StorePusherKey(RegistryKey(probe), address, *this); }

// A probe number outside the table gets the default record. It is static because a reference to it
// is returned.
SpoolRunProbeOptions const &SpoolRunPusher::record() const {
  static SpoolRunProbeOptions const none;
  return probe >= 0 && probe < PusherOptions::NUM_PROBES ? PusherOpt.probes[probe] : none;
}

// ------------------------------------------------------------ slots

bool SpoolRunPusher::configure(JWindow *parent, JToggleButton *button) {
  if (!button || !button->isSet()) return false;
  return ShowModal(new PusherConfigDlg(parent, this), button);
}

bool SpoolRunPusher::move(float speed, PusherDir dir, float) {
  uint16_t value = SPEED_ZERO;
  if (!SpeedRegister(speed, dir, record().maxSpeed, &value)) {
    ErrorBox(SPEED_TOO_LARGE, "Speed = %.2f is too large.", static_cast<double>(speed));
    return false;
  }
  // On a failed write the activity stays as it was, so a stop that did not get through leaves the
  // keep-alive running.
  if (!writeRegister(SPEED_REGISTER, value)) return false;
  // A speed so small that it scales to SPEED_ZERO counts as standing still.
  setActive(MOVING, dir != PUSHER_STOP && value != SPEED_ZERO);
  return true;
}

// Takes effect at the next turnRpcOn; the register of a motor already turning is not written
// again.
void SpoolRunPusher::setRpcMotorParam(RpcMotorParam const &param) { motor = param; }

bool SpoolRunPusher::turnRpcOn(int speed) {
  uint16_t value = 0;
  if (!RpmRegister(speed, motor, &value)) {
    ErrorBox(RPM_TOO_LARGE, "RPM = %d is too large.", speed);
    return false;
  }
  // Set before the write, so getRpm tells the speed last asked for, even if sending it failed.
  rpm = speed;
  if (!writeRegister(RPC_REGISTER, value)) return false;
  setActive(TURNING, speed != 0);
  return true;
}

float SpoolRunPusher::getMinSpeed() { return static_cast<float>(record().minSpeed); }
float SpoolRunPusher::getMaxSpeed() { return static_cast<float>(record().maxSpeed); }
float SpoolRunPusher::getThirdSpeed() { return 0.0f; }

// ------------------------------------------------------------ registers

void SpoolRunPusher::openConnection(JSocket &socket) {
  socket.connectHost(Narrow(address).c_str(), PORT, 256, 256);
}

bool SpoolRunPusher::writeRegister(int reg, uint16_t value) {
  try {
    // Opens at the first write and again after setActive has closed the connection.
    if (!connection.isOpen()) openConnection(connection);
    // What waits (a keep-alive's answer) is no acknowledgement of this write.
    connection.discardWaiting();
    Packet packet;
    packet.command = WRITE;
    // One bit for each register in the packet: register 1 gives the mask 2.
    packet.mask = 1u << reg;
    packet.registers[reg] = value;
    uint8_t bytes[PACKET_SIZE];
    packet.toBytes(bytes);
    connection.swrite(bytes, PACKET_SIZE);
    connection.sread(bytes, PACKET_SIZE);
    // Thrown inside the try, so a wrong answer is reported the same way as a broken connection.
    if (!IsAcknowledgement(bytes)) throw JSocketException(connection, "Invalid Ack Packet");
    return true;
  } catch (JSocketException &e) {
    e.showError(nullptr, "send speed");
    return false;
  }
}

bool SpoolRunPusher::readRegister(int reg, uint16_t *value) {
  // On its own connection the answer cannot be confused with keep-alive answers waiting on the
  // other one.
  JSocket own;
  try {
    openConnection(own);
    Packet packet;
    packet.command = READ;
    packet.mask = 1u << reg;
    uint8_t bytes[PACKET_SIZE];
    packet.toBytes(bytes);
    own.swrite(bytes, PACKET_SIZE);
    own.sread(bytes, PACKET_SIZE);
    *value = Packet::fromBytes(bytes).registers[reg];
    own.disconnectHost();
    return true;
  } catch (JSocketException &e) {
    e.showError(nullptr, "send test");
    return false;
  }
}

void SpoolRunPusher::setActive(int bit, bool on) {
  // With both active the value is 3; ending the move leaves 2 and the keep-alive goes on for the
  // motor. Only when the motor stops too does it reach 0 and the connection close.
  activity = on ? activity | bit : activity & ~bit;
  if (activity) {
    keepAliveTimer.start(KEEP_ALIVE_MS);
    return;
  }
  keepAliveTimer.stop();
  connection.disconnectHost();
}

void SpoolRunPusher::keepAlive(JTimer *) {
  if (!connection.isOpen()) {
    if (App) App->err_printf(INVALID_SOCKET_IN_KEEP_ALIVE, "Invalid socket in keep alive.");
    keepAliveTimer.stop();
    return;
  }
  try {
    Packet packet;
    packet.command = KEEP_ALIVE;
    uint8_t bytes[PACKET_SIZE];
    packet.toBytes(bytes);
    // The answer is not waited for here; writeRegister discards it before its next request.
    connection.swrite(bytes, PACKET_SIZE);
  } catch (JSocketException &e) {
    // Stopped before the error is shown, so that further ticks do not repeat it. The next move or
    // turnRpcOn that succeeds with something running starts it again.
    keepAliveTimer.stop();
    e.showError(nullptr, "Keep Alive Failed");
  }
}

// ------------------------------------------------------------ type

bool SpoolRunPusherType::doesRpc() { return true; }
JString SpoolRunPusherType::name() { return JString("SpoolRun-100"); }

Pusher *SpoolRunPusherType::makePusher(int probe, PusherCallbacks *callbacks) {
  return new SpoolRunPusher(this, probe, callbacks);
}
