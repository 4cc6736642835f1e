// The frame of the native device simulators: a device states its fixed ports
// and answers what arrives on them; the frame does the rest. It serves on the
// loopback address given on the command line, several connections at once
// (a thread each), keeps the transcript of every message in and out (also in
// a file), shapes messages out by the faults injected through the control
// port, writes the pid file once its ports are bound, and ends itself after
// a time without connections (10 minutes unless told otherwise).
//
// Command line: --address 127.x.y.z [--port DEVICE=BOUND ...] [--control PORT]
//               [--pid-file FILE] [--transcript FILE] [--idle-exit SECONDS]
// Control port (TCP, default 57800 on the same address), one line a command,
// each answered "OK ..." or "ERR ...":
//   reset                  the device's state, the faults and the kept
//                          transcript go back to the start; open connections close
//   fault <kind> ...       see Faults in <simframe/control.h>
//   transcript             "OK <n>" and the n entries since the start or the last reset
//   <device command>       whatever the device adds (Device::command)
#pragma once
#include <simframe/control.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace simframe {

enum class Transport { TCP, UDP };

struct PortSpec {
  int port; // the device's fixed port, as its drivers know it
  Transport transport;
};

class Frame;

// One TCP connection on a port of the device, served on a thread of its own.
// Every read and send is one transcript entry.
class Connection {
public:
  Connection(Frame &frame, int fd, int port, int id);
  ~Connection();
  Connection(Connection const &) = delete;
  Connection &operator=(Connection const &) = delete;

  int port() const { return devicePort; }
  int id() const { return number; }
  std::string peer() const { return "#" + std::to_string(number); }
  bool isOpen() const { return open.load(); }

  // Exactly n bytes; false when the peer closed first (or the frame closed the connection).
  bool read(void *buffer, size_t n);
  // Up to and including `end`, at most max bytes; false at the end of the connection.
  bool readLine(std::string &line, char end = '\n', size_t max = 4096);
  // What is waiting, or comes within timeoutMs (negative: no limit), up to
  // max bytes; empty at the time-out; false at the end of the connection.
  bool readSome(std::vector<uint8_t> &bytes, size_t max, int timeoutMs);
  // One byte of urgent (out-of-band) data, when one is waiting.
  bool readUrgent(uint8_t &byte);
  // True when bytes (or urgent data) wait within timeoutMs.
  bool waitReadable(int timeoutMs);
  // One message out, shaped by the faults in force; false once the connection
  // is gone. Bulk data (a stream of samples) goes into the transcript by its
  // size alone, without recordBytes.
  bool send(void const *data, size_t n, bool recordBytes = true);
  bool send(std::string const &text) { return send(text.data(), text.size()); }
  void note(std::string const &text);
  // Ends the connection (the peer sees it closed).
  void close();

private:
  Frame &frame;
  int fd;
  int devicePort;
  int number;
  std::atomic<bool> open;
  std::vector<uint8_t> buffered; // read past a line's end

  void ended();
  size_t sendBytes(std::vector<uint8_t> const &bytes, int dripMs);
};

// Where a datagram came from.
struct Peer {
  uint32_t address = 0; // network byte order
  uint16_t port = 0;    // host byte order
  std::string text() const;
};

// One UDP port of the device.
class UdpPort {
public:
  UdpPort(Frame &frame, int fd, int port) : frame(frame), fd(fd), devicePort(port) {}
  int port() const { return devicePort; }
  // One datagram to the peer, shaped by the faults in force.
  bool sendTo(Peer const &to, void const *data, size_t n);

private:
  Frame &frame;
  int fd;
  int devicePort;
};

// What a simulator implements. serve and datagram may run on several threads
// at once: the device guards its own state.
class Device {
public:
  virtual ~Device() {}
  virtual char const *name() const = 0;
  virtual std::vector<PortSpec> ports() const = 0;
  // One connection on a TCP port; the frame closes it when serve returns.
  virtual void serve(Connection &connection) { (void)connection; }
  // One datagram on a UDP port.
  virtual void datagram(UdpPort &port, Peer const &from, std::vector<uint8_t> const &bytes) {
    (void)port, (void)from, (void)bytes;
  }
  // Back to the state after start-up (the control port's "reset").
  virtual void reset() {}
  // A control command of the device's own; answer "OK ..." or "ERR ...".
  virtual bool command(std::vector<std::string> const &words, std::string &answer) {
    (void)words, (void)answer;
    return false;
  }
};

// Parses the command line, binds the device's ports and the control port,
// writes the pid file and serves until a signal or the idle time ends it.
// Returns the process's exit code (2 for a bad command line or a port that
// cannot be bound).
int Run(Device &device, int argc, char **argv);

} // namespace simframe
