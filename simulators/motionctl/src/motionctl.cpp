// simmotionctl: the 200-series pusher's motion controller on TCP 5000
// (commands) and 5005 (its own messages), with a simulated probe that the
// controller program's routines move (see controller.h). Every connection
// gets a handle letter ("WH" names it); "CF" sends the controller's own
// messages to one. The urgent break arrives as out-of-band data.
//
// Control commands besides the frame's:
//   refuse <text> [count]  commands (and downloaded lines) holding the text
//                          are answered "?" (count times; without: until reset)
//   power off | on         off: every connection closes and new ones close at
//                          once; on: the controller starts again, its stored
//                          program kept, everything else as at start-up
//   unsol <text>           a line to the bound handle
//   switch reverse|forward the probe reaches that limit switch
//   track <rev> <fwd>      where the switches are, in poly counts
//   set <name> <value>     TPA, TPB (encoders), BLB and the like, variables
//   get <name>             "OK <value>": TPA, TPB, BLA, BLB, FLA, FLB, TLA,
//                          TKA, AC, DC, SP, speed, OP (hex), CF (the bound
//                          handle), moving, program (its lines), xq0..xq7,
//                          arrays (values joined by ","), variables
// The transcript gets a note for each command ("cmd <text>"), downloaded
// line ("dl <line>"), array ("qd <name> <values>") and break ("break").
#include "controller.h"
#include <simframe/simframe.h>
#include <spoolrun200/dmcwire.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

int const STEP_MS = 5;
double const STEP_SLICE = 0.001; // seconds

// A connection's handle: the link that sends on it, which the motion thread
// reaches too. The serving thread clears it before the connection goes.
struct Handle {
  std::mutex sendLock;
  simframe::Connection *connection = nullptr;
  bool send(std::string const &text) {
    std::lock_guard<std::mutex> hold(sendLock);
    return connection && connection->send(text);
  }
};

class MotionController : public simframe::Device {
public:
  MotionController() : motionThread([this] { run(); }) {}

  char const *name() const override { return "simmotionctl"; }
  std::vector<simframe::PortSpec> ports() const override {
    return {{dmcwire::COMMAND_PORT, simframe::Transport::TCP}, {dmcwire::UNSOLICITED_PORT, simframe::Transport::TCP}};
  }

  void serve(simframe::Connection &c) override {
    if (!powered.load()) {
      c.note("no power");
      return;
    }
    std::shared_ptr<Handle> handle = open(c);
    if (!handle) return;
    motionctl::Session session;
    {
      std::lock_guard<std::mutex> hold(lock);
      session.handle = letterOf(handle);
    }
    std::vector<uint8_t> bytes;
    while (c.isOpen()) {
      if (!c.waitReadable(500)) continue;
      motionctl::Output out;
      uint8_t urgent = 0;
      {
        std::lock_guard<std::mutex> hold(lock);
        while (c.readUrgent(urgent)) controller.urgentBreak(session, out);
      }
      if (!c.readSome(bytes, 4096, 0)) break;
      {
        std::lock_guard<std::mutex> hold(lock);
        if (!bytes.empty()) controller.receive(session, std::string(bytes.begin(), bytes.end()), out);
      }
      deliver(c, *handle, out);
    }
    close(handle);
  }

  void reset() override {
    std::lock_guard<std::mutex> hold(lock);
    controller.reset(false);
    powered = true;
  }

  bool command(std::vector<std::string> const &words, std::string &answer) override {
    if (words[0] == "power" && words.size() == 2 && (words[1] == "off" || words[1] == "on")) {
      power(words[1] == "on");
      answer = "OK";
      return true;
    }
    motionctl::Output out;
    {
      std::lock_guard<std::mutex> hold(lock);
      answer = controller.control(words, out);
    }
    if (answer.empty()) return false;
    bool sent = sendUnsolicited(out);
    if (words[0] == "unsol" && !sent) answer = "ERR no handle bound";
    return true;
  }

private:
  std::mutex lock; // the controller and the handles
  motionctl::Controller controller;
  std::shared_ptr<Handle> handles[motionctl::NUM_HANDLES];
  std::atomic<bool> powered{true};
  std::thread motionThread;

  std::shared_ptr<Handle> open(simframe::Connection &c) {
    std::lock_guard<std::mutex> hold(lock);
    for (int i = 0; i < motionctl::NUM_HANDLES; ++i)
      if (!handles[i]) {
        handles[i] = std::make_shared<Handle>();
        handles[i]->connection = &c;
        controller.setHandleOpen(static_cast<char>('A' + i), true);
        return handles[i];
      }
    c.note("no handle free");
    return nullptr;
  }

  char letterOf(std::shared_ptr<Handle> const &h) const {
    for (int i = 0; i < motionctl::NUM_HANDLES; ++i)
      if (handles[i] == h) return static_cast<char>('A' + i);
    return 0;
  }

  void close(std::shared_ptr<Handle> const &h) {
    {
      std::lock_guard<std::mutex> hold(lock);
      char letter = letterOf(h);
      for (auto &slot : handles)
        if (slot == h) slot.reset();
      controller.setHandleOpen(letter, false);
    }
    std::lock_guard<std::mutex> hold(h->sendLock);
    h->connection = nullptr;
  }

  void deliver(simframe::Connection &c, Handle &h, motionctl::Output const &out) {
    for (std::string const &note : out.notes) c.note(note);
    for (std::string const &answer : out.answers) h.send(answer);
    sendUnsolicited(out);
  }

  // The controller's own messages go to the bound handle, or nowhere.
  bool sendUnsolicited(motionctl::Output const &out) {
    if (out.unsolicited.empty()) return true;
    std::shared_ptr<Handle> target;
    {
      std::lock_guard<std::mutex> hold(lock);
      char bound = controller.boundHandle();
      if (bound) target = handles[bound - 'A'];
    }
    if (!target) return false;
    for (std::string const &line : out.unsolicited) target->send(line + "\r\n");
    return true;
  }

  void power(bool on) {
    std::vector<std::shared_ptr<Handle>> open;
    {
      std::lock_guard<std::mutex> hold(lock);
      powered = on;
      if (!on) controller.reset(true);
      for (auto const &h : handles)
        if (h) open.push_back(h);
    }
    if (on) return;
    for (auto const &h : open) {
      std::lock_guard<std::mutex> hold(h->sendLock);
      if (h->connection) h->connection->close();
    }
  }

  void run() {
    auto last = std::chrono::steady_clock::now();
    while (true) {
      std::this_thread::sleep_for(std::chrono::milliseconds(STEP_MS));
      auto now = std::chrono::steady_clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      motionctl::Output out;
      {
        // A late wake-up is stepped in small slices: the turn points are met where they lie.
        std::lock_guard<std::mutex> hold(lock);
        for (; powered && dt > 0; dt -= STEP_SLICE) controller.step(dt < STEP_SLICE ? dt : STEP_SLICE, out);
      }
      sendUnsolicited(out);
    }
  }
};

} // namespace

int main(int argc, char **argv) {
  static MotionController device; // its motion thread runs until the process ends
  return simframe::Run(device, argc, argv);
}
