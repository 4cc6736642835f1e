// The simulated motion controller as the 200-series pusher's tests see it:
// its control port, and what its transcript says the driver did (the
// commands it ran, in order, from its notes "cmd <text>").
#pragma once
#include <simclient/simcontrol.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class ControllerSim : public SimControl {
public:
  explicit ControllerSim(char const *fixture) : SimControl(fixture) {}

  // The notes of the transcript, each without its "note" entry's frame.
  std::vector<std::string> notes() {
    std::vector<std::string> found;
    for (SimEntry const &e : transcript())
      if (e.what == "note") found.push_back(std::string(e.bytes.begin(), e.bytes.end()));
    return found;
  }
  // The commands the controller ran (answered or refused), from the n-th note on.
  std::vector<std::string> commands(size_t fromNote = 0) {
    std::vector<std::string> found;
    std::vector<std::string> all = notes();
    for (size_t i = fromNote; i < all.size(); ++i)
      if (all[i].compare(0, 4, "cmd ") == 0) found.push_back(all[i].substr(4));
    return found;
  }
  size_t mark() { return notes().size(); }
  // The value of a controller name ("get"), empty when it has none.
  std::string get(std::string const &name) {
    std::string answer = command("get " + name);
    return answer.compare(0, 3, "OK ") == 0 ? answer.substr(3) : std::string();
  }
  void set(std::string const &name, std::string const &value) {
    ASSERT_EQ("OK", command("set " + name + " " + value)) << name;
  }
  void send(std::string const &line) { ASSERT_EQ("OK", command("unsol " + line)) << line; }
};

// The commands of `all` that begin with one of the prefixes, in order.
inline std::vector<std::string> Only(std::vector<std::string> const &all, std::vector<std::string> const &prefixes) {
  std::vector<std::string> kept;
  for (std::string const &c : all)
    for (std::string const &p : prefixes)
      if (c.compare(0, p.size(), p) == 0) {
        kept.push_back(c);
        break;
      }
  return kept;
}
