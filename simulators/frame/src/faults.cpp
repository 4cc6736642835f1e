#include <simframe/control.h>
#include <algorithm>
#include <cstdlib>

namespace simframe {

namespace {

bool Number(std::string const &text, int &value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::atoi(text.c_str());
  return true;
}

struct KindName {
  char const *name;
  FaultKind kind;
  int arguments; // besides the options
};
KindName const KINDS[] = {{"stall", FaultKind::STALL, -1}, {"close", FaultKind::CLOSE, 0},
                          {"size", FaultKind::SIZE, 1},    {"wrong", FaultKind::WRONG, 2},
                          {"delay", FaultKind::DELAY, 1},  {"drip", FaultKind::DRIP, 1},
                          {"flood", FaultKind::FLOOD, 0}};

bool Applies(Fault const &f, int port) { return f.port == 0 || f.port == port; }

} // namespace

bool ParseFault(std::vector<std::string> const &words, Fault &out, std::string &error) {
  // words[0] is "fault".
  if (words.size() < 2) {
    error = "fault needs a kind";
    return false;
  }
  KindName const *kind = nullptr;
  for (KindName const &k : KINDS)
    if (words[1] == k.name) kind = &k;
  if (!kind) {
    error = "unknown fault " + words[1];
    return false;
  }
  Fault f;
  f.kind = kind->kind;
  std::vector<std::string> arguments;
  for (size_t i = 2; i < words.size(); ++i) {
    std::string const &w = words[i];
    if (w.compare(0, 6, "count=") == 0) {
      if (!Number(w.substr(6), f.count)) {
        error = "bad " + w;
        return false;
      }
    } else if (w.compare(0, 6, "after=") == 0) {
      if (!Number(w.substr(6), f.after)) {
        error = "bad " + w;
        return false;
      }
    } else if (w.compare(0, 5, "port=") == 0) {
      if (!Number(w.substr(5), f.port) || f.port > 65535) {
        error = "bad " + w;
        return false;
      }
    } else {
      arguments.push_back(w);
    }
  }
  bool stallWithoutTime = kind->kind == FaultKind::STALL && arguments.empty();
  size_t wanted = kind->arguments < 0 ? (stallWithoutTime ? 0 : 1) : static_cast<size_t>(kind->arguments);
  if (arguments.size() != wanted) {
    error = "wrong number of arguments of fault " + words[1];
    return false;
  }
  if (!arguments.empty() && !Number(arguments[0], f.value)) {
    error = "not a number: " + arguments[0];
    return false;
  }
  if (stallWithoutTime) f.value = -1;
  if (kind->kind == FaultKind::WRONG && (!ParseHex(arguments[1], f.bytes) || f.bytes.empty())) {
    error = "not hexadecimal bytes: " + arguments[1];
    return false;
  }
  out = f;
  return true;
}

void Faults::add(Fault const &fault) {
  std::lock_guard<std::mutex> hold(lock);
  if (fault.kind == FaultKind::STALL) {
    Clock::time_point until =
        fault.value < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(fault.value);
    stalls.push_back({fault.port, until});
    return;
  }
  pending.push_back(fault);
}

void Faults::clear() {
  std::lock_guard<std::mutex> hold(lock);
  pending.clear();
  stalls.clear();
  ++resets;
}

unsigned Faults::generation() {
  std::lock_guard<std::mutex> hold(lock);
  return resets;
}

bool Faults::stalled(int port, Clock::time_point &until) {
  std::lock_guard<std::mutex> hold(lock);
  Clock::time_point now = Clock::now();
  stalls.erase(std::remove_if(stalls.begin(), stalls.end(), [&](Stall const &s) { return s.until <= now; }),
               stalls.end());
  bool held = false;
  for (Stall const &s : stalls)
    if (s.port == 0 || s.port == port) {
      until = held ? std::max(until, s.until) : s.until;
      held = true;
    }
  return held;
}

Shaped Faults::shape(int port, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> hold(lock);
  Shaped out;
  for (Fault &f : pending) {
    if (!Applies(f, port)) continue;
    if (f.after > 0) {
      --f.after;
      continue;
    }
    switch (f.kind) {
    case FaultKind::SIZE: bytes.resize(static_cast<size_t>(f.value), 0); break;
    case FaultKind::WRONG:
      for (size_t i = 0; i < f.bytes.size() && f.value + i < bytes.size(); ++i) bytes[f.value + i] = f.bytes[i];
      break;
    case FaultKind::DELAY: out.delayMs += f.value; break;
    case FaultKind::DRIP: out.dripMs = f.value; break;
    case FaultKind::FLOOD: out.flood = true; break;
    case FaultKind::CLOSE:
      bytes.resize(bytes.size() / 2);
      out.closeAfter = true;
      break;
    case FaultKind::STALL: break;
    }
    // A count of 0 holds until reset; a counted fault is used up at 0.
    if (f.count > 0 && --f.count == 0) f.count = -1;
  }
  pending.erase(std::remove_if(pending.begin(), pending.end(), [](Fault const &f) { return f.count < 0; }),
                pending.end());
  out.bytes.swap(bytes);
  return out;
}

} // namespace simframe
