// The 200-series pusher: its slots, motion and profiles, registry values and
// the type object. The encoder, limit, air and firmware operations are in
// spoolrunsetup.cpp, the poll of the controller's messages in spoolrunpoll.cpp.
#include <spoolrun200/dmcwire.h>
#include <spoolrun200/pusherconfigdlg.h>
#include <spoolrun200/spoolrunpusher.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <pushercommon/pushersettings.h>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

ERRCODE const SPEED_TOO_LARGE(18, 1005);
int const POLL_MS = 50;
int const COMMAND_TEXT = 1000; // the command and its response buffers
float const MIN_SPEED = 0.2f;
float const MAX_SPEED = 100.0f;

// The truncation of a value, held to the range of a 32-bit count.
int Truncate(double v) {
  // A NaN is the one value that does not equal itself, and it becomes 0. The range is tested
  // before the cast because converting a NaN or an out-of-range double to int is undefined.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// A NaN gives 0 too, since both comparisons fail.
int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

std::string Narrow(JString const &text) {
  char buffer[64];
  text.getString(buffer, sizeof buffer);
  return buffer;
}

SpoolRunPusherType spoolrun_pusher_type;

} // namespace

// ------------------------------------------------------------ plain arithmetic

ProfilePlan PlanProfile(PusherProfile const &profile, float polyPosition, PusherParam const &param) {
  // Each segment adds one turn point and one speed, so both vectors hold numSeg() entries, the
  // count runProfile downloads.
  ProfilePlan plan;
  for (int i = 0; i < profile.numSeg(); ++i) {
    ProfileSegment const &s = profile[i];
    double target = s.position, direction;
    if (i == 0 && profile.relative) {
      // In a relative profile the first position is an offset from where the poly stands, so its
      // own sign gives the direction. With the poly at 50, an offset of -10 gives the target 40
      // and the direction -1.
      target = static_cast<double>(s.position) + polyPosition;
      direction = Sign(s.position);
    } else if (i == 0) {
      direction = Sign(static_cast<double>(s.position) - polyPosition);
    } else {
      direction = Sign(static_cast<double>(s.position) - profile[i - 1].position);
    }
    double v = s.speed;
    // The distance needed to stop from speed v is v * v / (2 * deceleration), and the turn point
    // lies that far before the target. Speed 20 and deceleration 100 give 400 / 200 = 2, so a
    // forward move to 30 at 1000 counts per inch turns at 28000. driveDecel must not be 0.
    double slowDown = v * v / (2.0 * param.driveDecel);
    plan.turnPoints.push_back(Truncate((target - direction * slowDown) * param.polySpi));
    // The sign of the speed carries the direction. Turn points are in poly counts, speeds in drive
    // counts.
    plan.speeds.push_back(Truncate(v * direction * param.driveSpi));
  }
  return plan;
}

// Scales 0 to 135 psi onto 0 to 255: 67.5 psi is 5 volts, then 127.5, cut to 127. A negative
// pressure or a NaN gives 0, and the cap at 255 keeps the value within the two hex digits
// setAirPressure sends.
int AirOutput(double psi) {
  if (!(psi > 0)) return 0;
  double volts = psi / 135.0 * 10.0;
  int output = Truncate(volts / 10.0 * 255.0);
  return output > 255 ? 255 : output;
}

// ------------------------------------------------------------ life

SpoolRunPusher::SpoolRunPusher(PusherType *t, int p, PusherCallbacks *cb)
    : Pusher(t, p, cb), options(p), slideOrigin(0), address(dmcwire::FACTORY_ADDRESS), dlg(nullptr),
      alive(std::make_shared<bool>(true)) {
  // The handler is set here but the timer is not started; reconnect starts it once a connection
  // stands.
  poll.setHandler(new TimerEventHandler<SpoolRunPusher>(this, &SpoolRunPusher::pollTimer));
  options.load();
  loadRegistry();
}

// A host handler may destroy this object while pollUnsolicited is still going through its calls.
// That method holds its own share of the alive flag, so clearing it here stops the remaining
// calls.
SpoolRunPusher::~SpoolRunPusher() {
  *alive = false;
  callbacks = nullptr;
  poll.stop();
  dmc.disconnect();
}

JString SpoolRunPusher::RegistryKey(int probe) {
  JString key;
  key.set("%U\\SpoolRun-200 %d", CONFIG_SUBKEY, probe);
  return key;
}

void SpoolRunPusher::loadRegistry() { LoadPusherKey(RegistryKey(probe), address, *this); }

// The options and the address go back to their initial values before loading, so nothing of the
// old settings survives where a load leaves a field alone. A changed address takes effect at the
// next reconnect.
void SpoolRunPusher::reloadSettings() {
  options = PusherParam(probe);
  options.load();
  address = dmcwire::FACTORY_ADDRESS;
  loadRegistry();
}

void SpoolRunPusher::storeRegistry() { StorePusherKey(RegistryKey(probe), address, *this); }

// ------------------------------------------------------------ talking to the controller

void SpoolRunPusher::reconnect() {
  // The poll restarts after connect has returned. If connect throws, the poll stays stopped until
  // a later command connects again.
  poll.stop();
  dmc.connect(Narrow(address).c_str());
  poll.start(POLL_MS);
}

void SpoolRunPusher::reconnectWhenNeeded() {
  if (!dmc.isConnected()) reconnect();
}

// Formats one command line, cut at 999 characters, and connects first if needed. The answer is
// dropped; a refusal or a network failure leaves as an exception, which callers turn into
// sendError.
void SpoolRunPusher::sendCommand(char const *format, ...) {
  char line[COMMAND_TEXT];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  reconnectWhenNeeded();
  char response[COMMAND_TEXT];
  dmc.command(line, response, sizeof response);
}

// Returns false when the answer holds no whole number; network failures and refusals throw
// instead, so callers need both checks.
bool SpoolRunPusher::queryInt(char const *command, int *value) {
  reconnectWhenNeeded();
  char response[COMMAND_TEXT];
  dmc.command(command, response, sizeof response);
  return dmc::ScanInt(response, value);
}

// ------------------------------------------------------------ slots

bool SpoolRunPusher::configure(JWindow *parent, JToggleButton *button) {
  if (!button || !button->isSet()) return false;
  return ShowModal(new PusherConfigDlg(parent, this), button);
}

bool SpoolRunPusher::move(float speed, PusherDir dir, float distance) {
  // Compared in whole hundredths so that rounding noise at the limit passes: 100.004 becomes 10000
  // and is accepted, 100.5 becomes 10050 and is refused.
  if (static_cast<int>(speed * 100) > static_cast<int>(MAX_SPEED * 100)) {
    ErrorBox(SPEED_TOO_LARGE, "Speed = %.2f is too large.", static_cast<double>(speed));
    return false;
  }
  if (dir == PUSHER_STOP) {
    try {
      sendCommand("XQ %s,%d", dmcwire::STOP_ROUTINE, dmcwire::STOP_THREAD);
      return true;
    } catch (JSocketException &e) {
      sendError(PUSHER_ERR_MOVE, e, "move failed");
      return false;
    }
  }
  // A move is a relative profile of one segment. The numeric value of dir multiplies the distance
  // and so sets its sign.
  PusherProfile profile;
  profile.relative = true;
  profile.addSeg(static_cast<float>(dir) * distance, speed, 0.0f, 0, false);
  return runProfile(profile);
}

bool SpoolRunPusher::stopPusher() {
  try {
    sendCommand("XQ %s,%d", dmcwire::STOP_ROUTINE, dmcwire::STOP_THREAD);
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_STOP, e, "stop failed");
    return false;
  }
}

float SpoolRunPusher::getMinSpeed() { return MIN_SPEED; }
float SpoolRunPusher::getMaxSpeed() { return MAX_SPEED; }
float SpoolRunPusher::getThirdSpeed() { return 0.0f; }
bool SpoolRunPusher::isSlidingSupported() { return true; }

bool SpoolRunPusher::isProfileValid(PusherProfile &profile) {
  int n = profile.numSeg();
  if (n == 0) {
    LogPrintf("Profile has no segments\n");
    return false;
  }
  if (n > dmcwire::MAX_SEGMENTS) {
    LogPrintf("Profile has %d segments, more than %d\n", n, dmcwire::MAX_SEGMENTS);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    ProfileSegment const &s = profile[i];
    // Written as a negated comparison so that a NaN speed is refused along with negative ones.
    if (!(s.speed >= 0) || s.third != 0) return false;
    // A segment at the position of the one before goes nowhere: it has no turn point.
    if (i > 0 && s.position == profile[i - 1].position) return false;
  }
  return true;
}

// Returns true once the profile was started, not when it ended; the end arrives later through
// pollUnsolicited. The arrays and variables go out before XQ because the routine they are meant
// for starts there.
bool SpoolRunPusher::runProfile(PusherProfile &profile) {
  if (!isProfileValid(profile)) return false;
  try {
    reconnectWhenNeeded();
    float poly = 0;
    // The planning needs the present position. A network failure here was already reported by
    // getPolyEncoder's path, so it is not reported again.
    if (!getPolyPosition(&poly)) return false;
    ProfilePlan plan = PlanProfile(profile, poly, options);
    int n = profile.numSeg();
    dmc.downloadArray(dmcwire::TURN_POINTS, plan.turnPoints.data(), n);
    dmc.downloadArray(dmcwire::SEGMENT_SPEEDS, plan.speeds.data(), n);
    sendCommand("numseg=%d", n);
    // Multiplied as double because the int product could overflow before Truncate limits it:
    // 100000 * 30000 is 3000000000, above INT_MAX.
    sendCommand("AC %d", Truncate(static_cast<double>(options.driveAccel) * options.driveSpi));
    sendCommand("DC %d", Truncate(static_cast<double>(options.driveDecel) * options.driveSpi));
    sendCommand("MSPI=%d", options.driveSpi);
    sendCommand("PSPI=%d", options.polySpi);
    dmc.waitThread(dmcwire::STOP_THREAD, 1000); // a stop still running ends first; the profile goes on regardless
    sendCommand("XQ %s,%d", dmcwire::PROFILE_ROUTINE, dmcwire::PROFILE_THREAD);
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_PROFILE, e, "profile failed");
    return false;
  }
}

bool SpoolRunPusher::moveSegment(float position, float speed, bool relative) {
  PusherProfile profile;
  profile.relative = relative;
  profile.addSeg(position, speed, 0.0f, 0, false);
  return runProfile(profile);
}

bool SpoolRunPusher::moveTo(float position, float speed) { return moveSegment(position, speed, false); }
bool SpoolRunPusher::moveBy(float offset, float speed) { return moveSegment(offset, speed, true); }

// ------------------------------------------------------------ slide

bool SpoolRunPusher::startSlide() {
  // The drive count at the start becomes the origin that slide adds to its targets, so startSlide
  // has to succeed before slide is used.
  if (!getMotorEncoder(&slideOrigin)) return false;
  try {
    int rate = Truncate(static_cast<double>(options.driveSpi) * 300);
    sendCommand("PT1");
    sendCommand("AC %d", rate);
    sendCommand("DC %d", rate);
    sendCommand("SP %d", Truncate(static_cast<double>(options.driveSpi) * 20));
    sendCommand("SHAB;SB2;SB3");
    sendCommand("OF ,2.0");
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_START_SLIDE, e, "start slide failed");
    return false;
  }
}

bool SpoolRunPusher::slide(float inches) {
  try {
    // The target is absolute, counted from the start of the slide, so repeating a call does not
    // add up. With 5000 counts per inch and an origin of 1200, 1.5 inches gives 7500 + 1200 =
    // 8700. The sum is made as double so that it cannot overflow before the outer Truncate.
    sendCommand("PA %d", Truncate(static_cast<double>(Truncate(static_cast<double>(options.driveSpi) * inches)) + slideOrigin));
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_SLIDE, e, "slide failed");
    return false;
  }
}

bool SpoolRunPusher::endSlide() {
  try {
    // Undoes startSlide: tracking off, stop, bits 2 and 3 cleared 100 ms apart, offset back to 0
    // and the motors off last. A failure skips the steps after it.
    sendCommand("PT0");
    sendCommand("STA");
    sendCommand("CB2;WT100;CB3");
    sendCommand("OF ,0");
    sendCommand("MOAB");
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_END_SLIDE, e, "end slide failed");
    return false;
  }
}

// ------------------------------------------------------------ type

JString SpoolRunPusherType::name() { return JString("SpoolRun-200"); }

Pusher *SpoolRunPusherType::makePusher(int probe, PusherCallbacks *callbacks) {
  return new SpoolRunPusher(this, probe, callbacks);
}
