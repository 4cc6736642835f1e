// A host of the 200-series pusher for its tests: the callbacks it receives,
// in order, and a pusher of the type "SpoolRun-200" (registered by the
// driver's objects linked into the test) pointed at the simulated controller.
#pragma once
#include <spoolrun200/spoolrunpusher.h>
#include <tavik/jregistry.h>
#include <testsupport/boxes.h>
#include <testsupport/windowtest.h>
#include <memory>
#include <string>
#include <vector>

class PusherHost : public PusherCallbacks {
public:
  struct Heard {
    std::string kind;
    int probe;
    int value;
  };
  std::vector<Heard> heard;
  std::vector<ProfileProgressMsg> progress;
  std::vector<std::string> errors; // "<code> <text> / <exception's text>"
  int enabled = 0;

  void enablePusher(int) override { ++enabled; }
  void profileDoneHandler(int probe) override { heard.push_back({"done", probe, 0}); }
  void profileProgressHandler(int probe, ProfileProgressMsg const &m) override {
    heard.push_back({"progress", probe, 0});
    progress.push_back(m);
  }
  void limitSwitchHandler(int probe, LimitSwitchType kind) override { heard.push_back({"limit", probe, kind}); }
  void pusherErrorHandler(int probe, PusherErrorCode code, JString const &a, JString const &b) override {
    heard.push_back({"error", probe, code});
    errors.push_back(std::to_string(code) + " " + Narrow(a) + " / " + Narrow(b));
  }

  size_t count(std::string const &kind) const {
    size_t n = 0;
    for (Heard const &h : heard) n += h.kind == kind;
    return n;
  }
  bool waitFor(std::string const &kind, size_t n = 1, unsigned boundMs = 10000) {
    return PumpUntil([&] { return count(kind) >= n; }, boundMs);
  }
};

// The registry values of a probe: its address and disabled flag.
inline void StorePusherKey(int probe, std::string const &address, bool disabled = false) {
  JRegistry r;
  r.createKey(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(probe));
  r.storeValue(L"TCP_ADDR", JString(address.c_str()));
  r.storeValue(L"DISABLED", disabled ? 1 : 0);
}

inline void DeletePusherKey(int probe) { RegDeleteKeyW(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(probe)); }

inline SpoolRunPusher *MakeSpoolRun200(int probe, PusherCallbacks *host) {
  return dynamic_cast<SpoolRunPusher *>(PusherType::MakePusher(JString("SpoolRun-200"), probe, host));
}
