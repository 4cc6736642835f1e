// The running simulator: its sockets, connections, faults and transcript.
#pragma once
#include <simframe/simframe.h>
#include <condition_variable>
#include <set>

namespace simframe {

class Frame : public ControlTarget {
public:
  Frame(Device &device, Options const &options);

  // Binds, writes the pid file and serves; ends the process when done.
  [[noreturn]] void run();

  void reset() override;
  Faults &faults() override { return faultState; }
  Transcript &transcript() override { return log; }
  bool deviceCommand(std::vector<std::string> const &words, std::string &answer) override {
    return device.command(words, answer);
  }
  bool holdConnections(int port) override;

  // Waits while a stall holds the port; false when `open` went false meanwhile.
  bool waitWhileStalled(int port, std::atomic<bool> const &open);
  // Sleeps ms unless `open` goes false first; false then.
  bool pause(int ms, std::atomic<bool> const &open);
  void touch();
  std::atomic<bool> running{true};

private:
  struct Listener {
    int fd;
    int port;
    Transport transport;
    bool control;
  };

  Device &device;
  Options options;
  Faults faultState;
  Transcript log;
  std::vector<Listener> listeners;
  std::vector<std::unique_ptr<UdpPort>> udpPorts;
  std::mutex connectionsLock;
  std::set<Connection *> connections;
  std::mutex waitLock;
  std::condition_variable wake;
  std::mutex activityLock;
  Clock::time_point lastActivity;
  std::atomic<int> active{0};
  int nextId = 1;
  // Listeners held (hold): not accepting, their queue filled by our own
  // connections, so that further connections never complete.
  std::mutex heldLock;
  std::set<int> heldFds;
  std::vector<int> fillers;

  bool isHeld(int fd);
  void releaseHeld();

  void bindAll();
  int bindOne(int port, Transport transport);
  void writePidFile();
  void acceptOn(Listener const &l);
  void receiveOn(Listener const &l, UdpPort &port);
  void serveConnection(int fd, int port, int id);
  void serveControl(int fd);
  bool idleTooLong();
  [[noreturn]] void finish(int code, char const *why);
};

} // namespace simframe
