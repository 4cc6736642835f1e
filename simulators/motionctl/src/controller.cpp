/*
 * Simulates a motion controller that takes text commands and moves two coupled positions, drive
 * and poly, in time steps. Bytes of a session are cut into commands, program lines or array values
 * according to the session's mode, and its half-read input stays in the session, while variables,
 * arrays, program and motion are shared by all sessions. Commands only change that state; step()
 * has to be called with the elapsed time for anything to move. Answers, unsolicited lines and log
 * notes are collected in the caller's Output. A profile starts only after its arrays and "numseg"
 * are set.
 */
#include "controller.h"
#include <spoolrun200/dmcwire.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace motionctl {

namespace {

// The longest command, program line or array text kept; the rest is dropped.
size_t const MAX_PENDING = 4096;
size_t const MAX_ARRAY_TEXT = 65536;
// Counted in the time passed to step(), not on a clock of its own.
double const PROGRESS_SECONDS = 0.1;
double const STOP_SECONDS = 0.05; // "#STOPALL" runs at least this long
// Used until both MSPI and PSPI are positive. It is about 0.4624, so 1000 counts of drive move
// poly by about 462.
double const DEFAULT_RATIO = 2374.0 / 5134.0;

// The controller program as it leaves the factory.
std::vector<std::string> const FACTORY_PROGRAM = {
    "#AUTO", "revmon=3", "revday=17", "revyer=2011", "EN",
    "#PROFILE", "EN",
    "#STOPALL", "EN"};

std::string Trim(std::string const &s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool StartsWith(std::string const &s, char const *prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// The whole text must be one finite number, so "5x" and "inf" fail. v may have been changed even
// when the result is false.
bool ParseNumber(std::string const &text, double &v) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char *end = nullptr;
  v = strtod(t.c_str(), &end);
  return end && *end == 0 && std::isfinite(v);
}

// "a,b": the fields given (an empty field leaves its axis alone).
std::vector<std::pair<bool, double>> Fields(std::string const &text) {
  // "100,,5" gives (true, 100), (false, 0), (true, 5), and an empty text gives one field that is
  // not given.
  std::vector<std::pair<bool, double>> fields;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    double v = 0;
    // The braces are evaluated from left to right, so v is read after ParseNumber has set it.
    // Arguments of an ordinary call would have no such order.
    fields.push_back({ParseNumber(field, v), v});
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

// One to eight characters: a letter, then letters, digits or underscores. This limits what
// assign() may create as a variable and what "QD " accepts as an array.
bool IsName(std::string const &s) {
  if (s.empty() || s.size() > 8 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// The limits are applied while the value is still a double, because converting one that does not
// fit the integer type is undefined. A fraction is dropped toward zero.
long long Clamp32(double v) { return static_cast<long long>(std::max(-2147483648.0, std::min(2147483647.0, v))); }

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

} // namespace

// Rounds to the nearest whole number, so 12.6 gives " 13" and the line end.
std::string IntText(double v) { return " " + std::to_string(std::llround(v)) + "\r\n"; }

std::string RealText(double v) {
  char text[64];
  snprintf(text, sizeof text, " %.4f\r\n", v);
  return text;
}

Controller::Controller() { reset(false); }

// Sessions are not touched here. With keepProgram a downloaded program survives, and its start-up
// routine runs in place of the factory one.
void Controller::reset(bool keepProgram) {
  variables.clear();
  arrays.clear();
  if (!keepProgram) program = FACTORY_PROGRAM;
  refusals.clear();
  bound = 0;
  drive = poly = speed = 0;
  accel = decel = 2567000;
  trackSpeed = 102680;
  for (int axis = 0; axis < 2; ++axis) {
    reverseLimit[axis] = dmcwire::NO_REVERSE_LIMIT;
    forwardLimit[axis] = dmcwire::NO_FORWARD_LIMIT;
  }
  torque = 9.99;
  peak = 0;
  // The two switches are positions of poly, not of drive, and can be moved by the "track" control
  // command.
  reverseSwitch = -10000000;
  forwardSwitch = 10000000;
  tracking = false;
  trackTarget = 0;
  output = 0;
  motion = IDLE;
  finishing = false;
  segment = 0;
  stopLeft = 0;
  sinceProgress = 0;
  // -1 marks a thread that is not running, 0 one that is; queries hand out this number as it
  // stands.
  for (int &t : threads) t = -1;
  // Has to come last, since the routine's assignments fill the variables that were cleared above.
  startRoutine(dmcwire::START_ROUTINE, 0); // as the controller does when it starts
}

// ------------------------------------------------------------ bytes in

void Controller::receive(Session &s, std::string const &bytes, Output &out) {
  // Works byte by byte on buffers kept in the session, so a command may arrive in pieces over
  // several calls, and one call may change the mode halfway through its bytes.
  for (char c : bytes) {
    if (s.mode == Session::ARRAY) {
      if (c == dmcwire::END_OF_DATA) endArray(s, out);
      else if (s.arrayText.size() < MAX_ARRAY_TEXT) s.arrayText += c;
      continue;
    }
    // A semicolon separates commands only in command mode: "TPA;TPB" is two commands there, but a
    // single program line during a download.
    bool ends = c == '\r' || c == '\n' || (s.mode == Session::COMMANDS && c == ';');
    if (!ends) {
      if (s.pending.size() < MAX_PENDING) s.pending += c;
      continue;
    }
    std::string line = Trim(s.pending);
    s.pending.clear();
    if (line.empty()) continue; // an empty command has no answer
    if (s.mode == Session::DOWNLOAD) {
      // Program lines are stored without an answer. Only a refused line and the end of the
      // download are answered.
      if (line[0] == dmcwire::BREAK) {
        endDownload(s, out);
      } else if (refused(line)) {
        s.downloadRefused = true;
        out.notes.push_back("dl refused " + line);
        out.answers.push_back(std::string(1, dmcwire::REFUSED));
      } else {
        s.program.push_back(line);
        out.notes.push_back("dl " + line);
      }
    } else {
      runLine(s, line, out);
    }
  }
}

// Drops the half-typed input and abandons a download without touching the stored program. No
// answer is given.
void Controller::urgentBreak(Session &s, Output &out) {
  out.notes.push_back("break");
  if (s.mode == Session::DOWNLOAD) {
    s.program.clear();
    s.mode = Session::COMMANDS;
  }
  s.pending.clear();
}

bool Controller::refused(std::string const &command) {
  for (size_t i = 0; i < refusals.size(); ++i) {
    if (command.find(refusals[i].text) == std::string::npos) continue;
    // A count of 0 refuses for good, while a count of 2 refuses two commands and then removes the
    // entry. Erasing inside the loop is fine because the function returns right after it. The
    // first entry whose text occurs anywhere in the command is the one used up.
    if (refusals[i].count > 0 && --refusals[i].count == 0) refusals.erase(refusals.begin() + static_cast<long>(i));
    return true;
  }
  return false;
}

void Controller::runLine(Session &s, std::string const &command, Output &out) {
  // Noted before the refusal is looked at, so the log shows refused commands too.
  out.notes.push_back("cmd " + command);
  if (refused(command)) {
    out.answers.push_back(std::string(1, dmcwire::REFUSED));
    return;
  }
  bool ok = true;
  Session::Mode before = s.mode;
  std::string text = execute(s, command, ok);
  // A download and the values of an array are answered at their end.
  if (ok && s.mode != before) return;
  out.answers.push_back(text + (ok ? dmcwire::ACCEPTED : dmcwire::REFUSED));
}

void Controller::endArray(Session &s, Output &out) {
  s.mode = Session::COMMANDS;
  std::vector<int> values;
  bool good = true;
  for (auto const &f : Fields(s.arrayText)) {
    good = good && f.first;
    values.push_back(static_cast<int>(Clamp32(f.second)));
  }
  // Both ends count: elements 0 to 2 need exactly three values, and "1,2" is refused. The check
  // stands before any write, so a refused transfer leaves the array as it was.
  int room = s.arrayLast - s.arrayFirst + 1;
  if (!good || static_cast<int>(values.size()) != room) {
    out.notes.push_back("qd refused " + s.arrayName);
    out.answers.push_back(std::string(1, dmcwire::REFUSED));
    return;
  }
  std::vector<int> &array = arrays[s.arrayName];
  // Arrays only grow here. Writing elements 5 and 6 of a new array makes it seven long with zeros
  // in front. A running profile relies on its arrays not shrinking.
  if (static_cast<int>(array.size()) < s.arrayLast + 1) array.resize(static_cast<size_t>(s.arrayLast) + 1);
  std::string note = "qd " + s.arrayName;
  for (int i = 0; i < room; ++i) {
    array[static_cast<size_t>(s.arrayFirst + i)] = values[static_cast<size_t>(i)];
    note += (i ? "," : " ") + std::to_string(values[static_cast<size_t>(i)]);
  }
  out.notes.push_back(note);
  out.answers.push_back(std::string(1, dmcwire::ACCEPTED));
}

void Controller::endDownload(Session &s, Output &out) {
  s.mode = Session::COMMANDS;
  if (s.downloadRefused) {
    out.notes.push_back("dl failed");
  } else {
    // The new program replaces the old one as a whole, and only when no line was refused. Until
    // then the lines wait in the session.
    program = s.program;
    out.notes.push_back("dl end " + std::to_string(program.size()));
  }
  s.program.clear();
  out.answers.push_back(std::string(1, dmcwire::ACCEPTED));
}

// ------------------------------------------------------------ commands

std::string Controller::execute(Session &s, std::string const &c, bool &ok) {
  // ok comes in as true and is cleared when the command is refused; the returned text goes in
  // front of the answer sign. The tests run from top to bottom and the first match wins, with the
  // general "name=value" form at the end.
  double v = 0;
  if (c == "WH") return std::string("IH") + s.handle + "\r\n";
  if (StartsWith(c, "CF")) {
    char h = c.size() == 3 ? c[2] : 0;
    // The letter has to name a handle that is open now. A command of any other length leaves h at
    // 0, which fails the range test.
    ok = h >= 'A' && h < 'A' + NUM_HANDLES && handleOpen[h - 'A'];
    if (ok) bound = h;
    return "";
  }
  if (c == "EO0" || c == "EO1" || c == "BP" || c == "BN" || c == std::string(1, dmcwire::BREAK)) return "";
  if (c == "DL") {
    s.mode = Session::DOWNLOAD;
    s.program.clear();
    s.downloadRefused = false;
    return "";
  }
  if (StartsWith(c, "QD ")) {
    char name[32] = {};
    int first = 0, last = 0;
    char end = 0;
    // The extra %c catches anything behind the last number, so exactly 3 conversions mean that
    // nothing follows. "QD abc[],0,9" is accepted and switches the session to array mode for ten
    // values.
    ok = sscanf(c.c_str(), "QD %31[^[][],%d,%d%c", name, &first, &last, &end) == 3 && IsName(name) && first >= 0 &&
         last >= first && last < 100000;
    if (!ok) return "";
    s.mode = Session::ARRAY;
    s.arrayName = name;
    s.arrayFirst = first;
    s.arrayLast = last;
    s.arrayText.clear();
    return "";
  }
  if (StartsWith(c, "XQ ")) {
    std::string args = Trim(c.substr(3));
    size_t comma = args.find(',');
    std::string label = Trim(args.substr(0, comma));
    double thread = 0;
    // Without a comma the routine runs in thread 0. The range is tested before startRoutine,
    // because that call already changes the motion and the thread table.
    ok = (comma == std::string::npos || ParseNumber(args.substr(comma + 1), thread)) && thread >= 0 &&
         thread < NUM_THREADS && startRoutine(label, static_cast<int>(thread));
    return "";
  }
  if (c == "HX") {
    // Ends all threads and stops at once, with no deceleration.
    for (int &t : threads) t = -1;
    motion = IDLE;
    speed = 0;
    return "";
  }
  if (c == "TPA") return IntText(drive);
  if (c == "TPB") return IntText(poly);
  if (StartsWith(c, "DP ")) {
    // Redefines positions without moving anything: "DP ,500" sets poly to 500 and leaves drive
    // alone.
    auto f = Fields(c.substr(3));
    if (f.size() > 0 && f[0].first) drive = f[0].second;
    if (f.size() > 1 && f[1].first) poly = f[1].second;
    return "";
  }
  if (StartsWith(c, "BL ") || StartsWith(c, "FL ")) {
    long long *limits = c[0] == 'B' ? reverseLimit : forwardLimit;
    auto f = Fields(c.substr(3));
    for (size_t axis = 0; axis < 2 && axis < f.size(); ++axis)
      if (f[axis].first) limits[axis] = Clamp32(f[axis].second);
    return "";
  }
  if (StartsWith(c, "AC ") || StartsWith(c, "DC ") || StartsWith(c, "SP ")) {
    auto f = Fields(c.substr(3));
    // Only the first field is used and it must be above 0. Approach() and tracking take these
    // values as magnitudes and find the direction themselves.
    ok = !f.empty() && f[0].first && f[0].second > 0;
    if (ok) (c[0] == 'A' ? accel : c[0] == 'D' ? decel : trackSpeed) = f[0].second;
    return "";
  }
  if (c == "PT1" || c == "PT0") {
    tracking = c[2] == '1';
    // Starting from the present position keeps the drive still until a "PA " command gives another
    // target.
    trackTarget = drive;
    if (tracking) motion = TRACKING;
    else if (motion == TRACKING) motion = IDLE;
    return "";
  }
  if (StartsWith(c, "PA ")) {
    ok = ParseNumber(c.substr(3), v);
    if (ok) trackTarget = v;
    return "";
  }
  if (c == "ST" || c == "STA" || c == "STAB") {
    speed = 0;
    if (motion != IDLE) motion = tracking ? TRACKING : IDLE;
    // If tracking is on it stays on, so the target is put where the drive stands; otherwise the
    // next step would carry on to the old one.
    trackTarget = drive;
    threads[dmcwire::PROFILE_THREAD] = -1;
    return "";
  }
  if (c == "MO" || c == "MOAB" || c == "SH" || c == "SHAB") return "";
  if ((StartsWith(c, "SB") || StartsWith(c, "CB") || StartsWith(c, "WT")) && ParseNumber(c.substr(2), v)) return "";
  if (StartsWith(c, "OF ") || StartsWith(c, "CO ")) return "";
  if (StartsWith(c, "OP ")) {
    auto comma = c.find(',');
    // With a comma the value is the second field. "$" makes it hexadecimal, so "OP ,$FF" sets 255.
    // Values above 16 bits are refused and leave the output unchanged.
    std::string field = Trim(comma == std::string::npos ? c.substr(3) : c.substr(comma + 1));
    char *end = nullptr;
    unsigned long value = field.size() > 1 && field[0] == '$' ? strtoul(field.c_str() + 1, &end, 16)
                                                               : strtoul(field.c_str(), &end, 10);
    ok = !field.empty() && end && *end == 0 && value <= 0xFFFF;
    if (ok) output = static_cast<unsigned>(value);
    return "";
  }
  if (StartsWith(c, "MG ")) return query(Trim(c.substr(3)), ok);
  size_t equals = c.find('=');
  if (equals != std::string::npos) {
    std::string name = Trim(c.substr(0, equals)), value = Trim(c.substr(equals + 1));
    // "name=?" reads the value in the same way as "MG name".
    if (value == "?") return query(name, ok);
    ok = assign(name, value);
    return "";
  }
  ok = false;
  return "";
}

bool Controller::assign(std::string const &name, std::string const &value) {
  double v = 0;
  if (!ParseNumber(value, v)) return false;
  // The built-in names are tested before IsName(), so none of them can end up as a variable of the
  // same name. The accepted range for these two is 0 to 9.998.
  if (name == "TLA" || name == "TKA") {
    if (v < 0 || v > 9.998) return false;
    (name == "TLA" ? torque : peak) = v;
    return true;
  }
  if (name == "DPA") drive = v;
  else if (name == "DPB") poly = v;
  else if (name == "BLA" || name == "BLB") reverseLimit[name[2] - 'A'] = Clamp32(v);
  else if (name == "FLA" || name == "FLB") forwardLimit[name[2] - 'A'] = Clamp32(v);
  else if (IsName(name)) variables[name] = v;
  else return false;
  return true;
}

std::string Controller::query(std::string const &expression, bool &ok) {
  std::string e = expression;
  bool asInt = false;
  size_t brace = e.find('{');
  if (brace != std::string::npos) {
    // A "{Z" behind the name asks for a whole number: with numseg at 5, "numseg{Z10.0}" gives " 5"
    // and "numseg" alone gives " 5.0000".
    asInt = brace + 1 < e.size() && e[brace + 1] == 'Z';
    e = Trim(e.substr(0, brace));
  }
  double v = 0;
  int thread = 0;
  char end = 0;
  // Exactly one conversion means that nothing stands behind the thread number. A thread that is
  // not running reads as -1.
  if (sscanf(e.c_str(), "_XQ%d%c", &thread, &end) == 1 && thread >= 0 && thread < NUM_THREADS) {
    v = threads[thread];
  } else if (e == "_TPA" || e == "TPA") {
    v = drive;
  } else if (e == "_TPB" || e == "TPB") {
    v = poly;
  } else if (e == "_BLA" || e == "_BLB" || e == "BLA" || e == "BLB") {
    v = static_cast<double>(reverseLimit[e.back() - 'A']);
  } else if (e == "_FLA" || e == "_FLB" || e == "FLA" || e == "FLB") {
    v = static_cast<double>(forwardLimit[e.back() - 'A']);
  } else if (e == "_TLA" || e == "TLA") {
    v = torque;
  } else if (e == "_TKA" || e == "TKA") {
    v = peak;
  } else if (variables.count(e)) {
    v = variables[e];
  } else {
    ok = false;
    return "";
  }
  return asInt ? IntText(v) : RealText(v);
}

// ------------------------------------------------------------ the controller program

bool Controller::hasLabel(std::string const &label) const {
  // A label matches a line that equals it or goes on with something other than a letter or digit,
  // so "#AUTO" is not found in "#AUTOX".
  if (label.size() < 2 || label[0] != '#') return false;
  for (std::string const &line : program)
    if (line.compare(0, label.size(), label) == 0 &&
        (line.size() == label.size() || !std::isalnum(static_cast<unsigned char>(line[label.size()]))))
      return true;
  return false;
}

bool Controller::startRoutine(std::string const &label, int thread) {
  if (!hasLabel(label)) return false;
  if (label == dmcwire::PROFILE_ROUTINE) {
    // step(), status() and progress() index these arrays by segment without further checks, so a
    // profile must not start unless both hold at least n values.
    int n = variables.count("numseg") ? static_cast<int>(variables["numseg"]) : 0;
    auto const &tp = arrays[dmcwire::TURN_POINTS];
    auto const &sp = arrays[dmcwire::SEGMENT_SPEEDS];
    if (n < 1 || n > dmcwire::MAX_SEGMENTS || static_cast<int>(tp.size()) < n || static_cast<int>(sp.size()) < n)
      return false;
    motion = PROFILE;
    tracking = false;
    finishing = false;
    segment = 0;
    sinceProgress = PROGRESS_SECONDS; // the first progress line goes out at once
  } else if (label == dmcwire::STOP_ROUTINE) {
    tracking = false;
    // A drive that already stands keeps its IDLE state; then only stopLeft keeps the routine's
    // thread alive for its minimum time.
    if (motion != IDLE) motion = STOPPING;
    // Cleared before the new thread is entered below, so a stop started in the profile's own
    // thread still shows as running.
    threads[dmcwire::PROFILE_THREAD] = -1;
    stopLeft = STOP_SECONDS;
  } else if (label == dmcwire::START_ROUTINE) {
    // The start-up routine's assignments, up to its end.
    bool inside = false;
    for (std::string const &line : program) {
      if (line[0] == '#') inside = line.compare(0, label.size(), label) == 0;
      else if (inside && line == "EN") break;
      else if (inside && line.find('=') != std::string::npos)
        assign(Trim(line.substr(0, line.find('='))), Trim(line.substr(line.find('=') + 1)));
    }
  }
  // Reached for any label in the program, even one with no effect here. Such a thread is ended by
  // the next step().
  threads[thread] = 0;
  routines[thread] = label;
  return true;
}

// ------------------------------------------------------------ motion

double Controller::ratio() const {
  auto m = variables.find("MSPI"), p = variables.find("PSPI");
  // Both variables must be present and positive, which also rules out a division by zero.
  if (m == variables.end() || p == variables.end() || m->second <= 0 || p->second <= 0) return DEFAULT_RATIO;
  return p->second / m->second;
}

int Controller::status() const {
  int s = 0;
  if (speed == 0) s |= dmcwire::STATUS_STOPPED;
  if (motion != PROFILE) s |= dmcwire::STATUS_NO_PROFILE;
  // The changing bit is set while the speed differs from that of the segment, and during the final
  // slowdown. at() is used because operator[] is not available in a const method.
  if (motion == PROFILE && (finishing || speed != arrays.at(dmcwire::SEGMENT_SPEEDS)[static_cast<size_t>(segment)]))
    s |= dmcwire::STATUS_CHANGING;
  if (poly >= forwardSwitch) s |= dmcwire::STATUS_FORWARD_LIMIT;
  if (poly <= reverseSwitch) s |= dmcwire::STATUS_REVERSE_LIMIT;
  return s;
}

void Controller::progress(Output &out) {
  auto const &tp = arrays[dmcwire::TURN_POINTS];
  int n = static_cast<int>(variables["numseg"]);
  char line[256];
  // Positions and speeds are rounded to whole counts. The poly speed is not stored but worked out
  // from the drive speed.
  snprintf(line, sizeof line, "@%d %d %d %lld %lld %lld %lld %d 0", segment, n, status(), std::llround(drive),
           std::llround(poly), std::llround(speed), std::llround(speed * ratio()),
           segment < static_cast<int>(tp.size()) ? tp[static_cast<size_t>(segment)] : 0);
  out.unsolicited.push_back(line);
}

void Controller::stopAt(int limitSwitch, Output &out) {
  // A limit switch stops the motion at once, with no deceleration, and turns tracking off too.
  speed = 0;
  motion = IDLE;
  tracking = false;
  threads[dmcwire::PROFILE_THREAD] = -1;
  out.unsolicited.push_back(std::string(dmcwire::LIMIT_SWITCH) + " " + std::to_string(limitSwitch));
}

// The speed toward the target by the acceleration (away from 0) or the deceleration.
static double Approach(double speed, double target, double accel, double decel, double dt) {
  // Speeding up means a larger target with no change of direction; all else, reversal included,
  // uses decel. From 0 toward 100 with accel 300 and dt 0.1 the speed becomes 30. The last step
  // lands exactly on the target, so comparisons with it and with 0 work.
  bool faster = std::fabs(target) > std::fabs(speed) && Sign(target) * Sign(speed) >= 0;
  double step = (faster ? accel : decel) * dt;
  if (std::fabs(target - speed) <= step) return target;
  return speed + (target > speed ? step : -step);
}

void Controller::step(double dt, Output &out) {
  // The order matters: the speed is set first, then the positions move, the limits are tested on
  // the new positions, and progress and threads follow from the result.
  if (stopLeft > 0) stopLeft -= dt;
  double r = ratio();
  if (motion == PROFILE) {
    auto const &tp = arrays[dmcwire::TURN_POINTS];
    auto const &sp = arrays[dmcwire::SEGMENT_SPEEDS];
    int n = static_cast<int>(variables["numseg"]);
    // One step may pass several segments, hence the loop. With speeds 100, -50 and turns 500, 200,
    // poly at 510 ends segment 0, and segment 1 then holds since 510 is not yet down to 200. A
    // segment with speed 0 counts as passed.
    while (!finishing) {
      int direction = Sign(sp[static_cast<size_t>(segment)]);
      double turn = tp[static_cast<size_t>(segment)];
      bool passed = direction == 0 || (direction > 0 ? poly >= turn : poly <= turn);
      if (!passed) break;
      if (segment + 1 < n) ++segment;
      else finishing = true;
    }
    double target = finishing ? 0 : sp[static_cast<size_t>(segment)];
    speed = Approach(speed, target, accel, decel, dt);
  } else if (motion == STOPPING) {
    speed = Approach(speed, 0, accel, decel, dt);
  } else if (motion == TRACKING) {
    double left = trackTarget - drive;
    // The way is cut to the distance left, so the target is not overshot: with 300 to go, speed
    // 102680 and dt 0.01 it is 300 instead of 1026.8.
    double move = std::min(std::fabs(left), trackSpeed * dt);
    speed = dt > 0 ? Sign(left) * move / dt : 0;
  }
  drive += speed * dt;
  poly += speed * dt * r;

  // A switch acts only on motion toward it, so the drive can still move away from one it has
  // reached.
  if (speed < 0 && poly <= reverseSwitch) stopAt(dmcwire::REVERSE_SWITCH, out);
  else if (speed > 0 && poly >= forwardSwitch) stopAt(dmcwire::FORWARD_SWITCH, out);
  // Like the switches, these limits stop only motion that leads further out. After stopAt() the
  // speed is 0, so one step does not report both.
  bool outside = (speed < 0 && (drive < reverseLimit[0] || poly < reverseLimit[1])) ||
                 (speed > 0 && (drive > forwardLimit[0] || poly > forwardLimit[1]));
  if (outside) {
    speed = 0;
    motion = IDLE;
    threads[dmcwire::PROFILE_THREAD] = -1;
    out.notes.push_back("software limit");
  }

  if (motion == PROFILE) {
    sinceProgress += dt;
    if (sinceProgress >= PROGRESS_SECONDS) {
      sinceProgress = 0;
      progress(out);
    }
    if (finishing && speed == 0) {
      // Sent while motion is still PROFILE, because status() reads it. A profile cut short by a
      // limit has left this state above and sends no done line.
      progress(out);
      motion = IDLE;
      threads[dmcwire::PROFILE_THREAD] = -1;
      out.unsolicited.push_back(dmcwire::PROFILE_DONE);
    }
  } else if (motion == STOPPING && speed == 0 && stopLeft <= 0) {
    motion = IDLE;
  }
  // Last, because a thread's end depends on the motion as this step left it.
  endThreads();
}

// A thread ends with its routine: the profile when the motion is over, the
// stop when the drive stands, the start-up routine never, any other at once.
void Controller::endThreads() {
  for (int t = 0; t < NUM_THREADS; ++t) {
    if (threads[t] < 0) continue;
    std::string const &r = routines[t];
    bool over = r == dmcwire::PROFILE_ROUTINE ? motion != PROFILE
                : r == dmcwire::STOP_ROUTINE  ? motion != STOPPING && stopLeft <= 0
                                              : r != dmcwire::START_ROUTINE;
    if (over) threads[t] = -1;
  }
}

// ------------------------------------------------------------ the control port

std::string Controller::describe(std::string const &name) const {
  char text[64];
  auto number = [&](double v) {
    // Ten significant digits print counts such as 2567000 without an exponent.
    snprintf(text, sizeof text, "%.10g", v);
    return std::string(text);
  };
  if (name == "TPA") return number(std::round(drive));
  if (name == "TPB") return number(std::round(poly));
  if (name == "BLA" || name == "BLB") return number(static_cast<double>(reverseLimit[name[2] - 'A']));
  if (name == "FLA" || name == "FLB") return number(static_cast<double>(forwardLimit[name[2] - 'A']));
  if (name == "TLA") return number(torque);
  if (name == "TKA") return number(peak);
  if (name == "AC") return number(accel);
  if (name == "DC") return number(decel);
  if (name == "SP") return number(trackSpeed);
  if (name == "speed") return number(speed);
  if (name == "OP") {
    snprintf(text, sizeof text, "%04X", output);
    return text;
  }
  if (name == "CF") return bound ? std::string(1, bound) : "-";
  if (name == "moving") return speed != 0 ? "1" : "0";
  if (name == "program") return std::to_string(program.size());
  if (name.size() == 3 && StartsWith(name, "xq") && std::isdigit(static_cast<unsigned char>(name[2])) &&
      name[2] - '0' < NUM_THREADS)
    return std::to_string(threads[name[2] - '0']);
  // Arrays are looked up before variables. An empty result tells control() that the name is
  // unknown.
  auto a = arrays.find(name);
  if (a != arrays.end()) {
    std::string list;
    for (size_t i = 0; i < a->second.size(); ++i) list += (i ? "," : "") + std::to_string(a->second[i]);
    return list;
  }
  auto v = variables.find(name);
  if (v != variables.end()) return number(v->second);
  return "";
}

std::string Controller::control(std::vector<std::string> const &w, Output &out) {
  std::string const &c = w[0];
  if (c == "refuse" && (w.size() == 2 || w.size() == 3)) {
    // A missing, zero or negative count all mean that the refusal lasts until the next reset.
    int count = w.size() == 3 ? atoi(w[2].c_str()) : 0;
    refusals.push_back({w[1], count < 0 ? 0 : count});
    return "OK";
  }
  if (c == "get" && w.size() == 2) {
    std::string value = describe(w[1]);
    return value.empty() ? "ERR unknown " + w[1] : "OK " + value;
  }
  if (c == "set" && w.size() == 3) {
    double v = 0;
    if (!ParseNumber(w[2], v)) return "ERR not a number: " + w[2];
    // These two are set directly, since assign() would create variables called TPA and TPB instead
    // of moving the positions.
    if (w[1] == "TPA") drive = v;
    else if (w[1] == "TPB") poly = v;
    else if (!assign(w[1], w[2])) return "ERR cannot set " + w[1];
    return "OK";
  }
  if (c == "track" && w.size() == 3) {
    double reverse = 0, forward = 0;
    if (!ParseNumber(w[1], reverse) || !ParseNumber(w[2], forward) || reverse >= forward) return "ERR track <rev> <fwd>";
    reverseSwitch = reverse;
    forwardSwitch = forward;
    return "OK";
  }
  if (c == "switch" && w.size() == 2 && (w[1] == "reverse" || w[1] == "forward")) {
    bool reverse = w[1] == "reverse";
    // Poly is put on the switch before the stop, so the position and status() agree with the
    // message sent.
    poly = reverse ? reverseSwitch : forwardSwitch;
    stopAt(reverse ? dmcwire::REVERSE_SWITCH : dmcwire::FORWARD_SWITCH, out);
    return "OK";
  }
  if (c == "unsol" && w.size() >= 2) {
    std::string line = w[1];
    for (size_t i = 2; i < w.size(); ++i) line += " " + w[i];
    out.unsolicited.push_back(line);
    return "OK";
  }
  // The empty answer tells the caller that the words are none of these commands.
  return "";
}

} // namespace motionctl
