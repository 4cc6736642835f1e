// The 200-series pusher's set-up operations: encoders and positions, torque
// and travel limits, calibration, air and the controller program.
#include <spoolrun200/dmcwire.h>
#include <spoolrun200/spoolrunpusher.h>
#include <tavik/jwaitcursor.h>
#include <climits>
#include <cmath>

namespace {

float const MAX_TORQUE = 9.99f;
// The shortest length calibrate divides by; 0, negative lengths and NaN all fail its test.
double const MIN_CALIBRATION_INCHES = 0.0000001;

// Takes 64 bits so that callers can add and subtract counts without overflow before the result is
// limited.
int Clamp32(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The value is first held to 4e18
// either way, because llround has no defined result beyond the range of long long.
int Nearest(double v) {
  if (!(v == v)) return 0;
  return Clamp32(std::llround(std::fmax(std::fmin(v, 4e18), -4e18)));
}

} // namespace

// ------------------------------------------------------------ limits

void SpoolRunPusher::clearLimits() {
  try {
    // INT_MIN as the reverse limit stands for no limit; setEncoderCount tests for the same value,
    // so the two must agree.
    sendCommand("BL %d,%d", INT_MIN, INT_MIN);
    sendCommand("FL %d,%d", INT_MAX, INT_MAX);
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_CLEAR_LIMIT, e, "clear reverse limit failed");
  }
}

bool SpoolRunPusher::markReverseLimit() {
  try {
    int poly = 0;
    // The present poly count becomes the reverse limit. Without a readable count nothing is sent
    // and the old limit stays.
    if (!queryInt("TPB", &poly)) return false;
    sendCommand("BLB=%d", poly);
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_MARK_LIMIT, e, "mark reverse limit failed");
    return false;
  }
}

bool SpoolRunPusher::setLimit(float limit, char const *command, PusherErrorCode code, char const *what) {
  // A NaN fails this test as well. A value out of range returns false without an error to the
  // host, unlike a failed command.
  if (!(limit >= 0 && limit <= MAX_TORQUE)) return false;
  try {
    sendCommand("%s=%f", command, static_cast<double>(limit));
    return true;
  } catch (JSocketException &e) {
    sendError(code, e, "%s", what);
    return false;
  }
}

bool SpoolRunPusher::setTorqueLimit(float limit) {
  return setLimit(limit, "TLA", PUSHER_ERR_SET_TORQUE, "set torque limit failed");
}

bool SpoolRunPusher::setPeakLimit(float limit) {
  return setLimit(limit, "TKA", PUSHER_ERR_SET_PEAK, "set peak limit failed");
}

bool SpoolRunPusher::getLimit(float *limit, int which) {
  try {
    reconnectWhenNeeded();
    char response[1000];
    dmc.command(which == DMC_PEAK ? "TKA=?" : "TLA=?", response, sizeof response);
    return dmc::ScanFloat(response, limit);
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_GET_TORQUE, e, "get torque limit failed");
    return false;
  }
}

bool SpoolRunPusher::getTorqueLimit(float *limit) { return getLimit(limit, DMC_TORQUE); }
bool SpoolRunPusher::getPeakLimit(float *limit) { return getLimit(limit, DMC_PEAK); }

bool SpoolRunPusher::getFirmwareRev(unsigned *month, unsigned *day, unsigned *year) {
  *month = *day = *year = 0;
  try {
    int m = 0, d = 0, y = 0;
    // The three numbers are variables of the controller's program. The outputs are filled only
    // after all three were read, so a caller gets a whole date or zeros, never a part of one.
    if (!queryInt("MG revmon{Z8}", &m) || !queryInt("MG revday{Z8}", &d) || !queryInt("MG revyer{Z8}", &y))
      return false;
    *month = static_cast<unsigned>(m);
    *day = static_cast<unsigned>(d);
    *year = static_cast<unsigned>(y);
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_FIRMWARE_REV, e, "get firmware rev failed");
    return false;
  }
}

// ------------------------------------------------------------ encoders and positions

bool SpoolRunPusher::getEncoderCount(int *count, int which) {
  try {
    return queryInt(which == DMC_POLY ? "TPB" : "TPA", count);
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_GET_ENCODER, e, "get encoder failed");
    return false;
  }
}

bool SpoolRunPusher::getMotorEncoder(int *count) { return getEncoderCount(count, DMC_DRIVE); }
bool SpoolRunPusher::getPolyEncoder(int *count) { return getEncoderCount(count, DMC_POLY); }

bool SpoolRunPusher::setEncoderCount(int count, int which) {
  try {
    if (which != DMC_POLY) {
      sendCommand("DPA=%d", count);
      return true;
    }
    // A reverse limit set on the poly encoder moves with it.
    int now = 0, limit = 0;
    // Both values are read before anything is written, so an unreadable answer leaves the encoder
    // and the limit as they were.
    if (!queryInt("TPB", &now) || !queryInt("MG _BLB{Z10}", &limit)) return false;
    // Shifting by count - now keeps the distance to the limit: at 1000 with a limit of 200,
    // setting the encoder to 0 moves the limit to -800, still 800 counts back. INT_MIN means no
    // limit and must not be shifted.
    if (limit != INT_MIN) sendCommand("BLB=%d", Clamp32(static_cast<long long>(limit) + count - now));
    sendCommand("DPB=%d", count);
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_SET_ENCODER, e, "set encoder failed");
    return false;
  }
}

bool SpoolRunPusher::setMotorEncoder(int count) { return setEncoderCount(count, DMC_DRIVE); }
bool SpoolRunPusher::setPolyEncoder(int count) { return setEncoderCount(count, DMC_POLY); }

// Divides as double because a float holds whole numbers exactly only up to 16777216. On failure
// the output keeps its old value.
bool SpoolRunPusher::getMotorPosition(float *inches) {
  int count = 0;
  if (!getMotorEncoder(&count)) return false;
  *inches = static_cast<float>(static_cast<double>(count) / options.driveSpi);
  return true;
}

bool SpoolRunPusher::getPolyPosition(float *inches) {
  int count = 0;
  if (!getPolyEncoder(&count)) return false;
  *inches = static_cast<float>(static_cast<double>(count) / options.polySpi);
  return true;
}

bool SpoolRunPusher::setMotorPosition(float inches) {
  // Rounds rather than truncates: 0.7 as a float is slightly below 0.7, so at 1000 counts per inch
  // truncation would give 699 instead of 700.
  return setMotorEncoder(Nearest(static_cast<double>(inches) * options.driveSpi));
}

bool SpoolRunPusher::setPolyPosition(float inches) {
  return setPolyEncoder(Nearest(static_cast<double>(inches) * options.polySpi));
}

void SpoolRunPusher::nullEncoder() {
  try {
    sendCommand("DP 0,0");
    sendCommand("BN");
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_NULL_ENCODER, e, "null encoder failed");
  }
}

// ------------------------------------------------------------ calibration

float SpoolRunPusher::calibrate(float inches, int which) {
  // Takes the whole count as the travel over the given length, so the encoder must have read 0
  // where that length began. A count of 25670 over 5 inches gives 5134 per inch. On -1 the options
  // stay unchanged; a new value is set in memory and not written to the settings file here.
  int count = 0;
  if (!getEncoderCount(&count, which) || !(inches >= MIN_CALIBRATION_INCHES)) return -1;
  double perInch = std::trunc(count / static_cast<double>(inches));
  // A count per inch of 0 or less would stop every later motion.
  if (!(perInch >= 1 && perInch <= INT_MAX)) return -1;
  (which == DMC_POLY ? options.polySpi : options.driveSpi) = static_cast<int>(perInch);
  return static_cast<float>(perInch);
}

float SpoolRunPusher::calibratePoly(float inches) { return calibrate(inches, DMC_POLY); }
float SpoolRunPusher::calibrateMotor(float inches) { return calibrate(inches, DMC_DRIVE); }

// ------------------------------------------------------------ air and program

bool SpoolRunPusher::setAirPressure(double psi) {
  try {
    sendCommand("CO 3");
    // The output value fills the high byte of the second field: 135 psi or more sends $FF00, and 0
    // sends $0000.
    sendCommand("OP ,$%02X00", AirOutput(psi));
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_AIR, e, "set air pressure failed");
    return false;
  }
}

// The result of both calls is dropped; setAirPressure has already reported a failure to the host.
void SpoolRunPusher::openAir() { setAirPressure(0.0); }
void SpoolRunPusher::closeAir() { setAirPressure(options.closePsi); }

bool SpoolRunPusher::updateFirmware(JString const &path) {
  JWaitCursor hourglass;
  try {
    // The running program is halted before its replacement is loaded, BP stores the new one, and
    // only then is it started. A failure at one step skips the rest.
    sendCommand("HX");
    dmc.download(path);
    sendCommand("BP");
    sendCommand("XQ %s", dmcwire::START_ROUTINE);
    return true;
  } catch (JSocketException &e) {
    sendError(PUSHER_ERR_FIRMWARE, e, "update firmware failed");
    return false;
  }
}
