// simspoolrun: the first-generation pusher on TCP 23. It keeps four 16-bit
// registers: a write (command 1) sets the masked ones and is acknowledged
// with command 3 and the registers; a read (command 2) is answered with
// command 2 and the registers; keep-alives (command 4) are noted, and echoed
// back when asked to. Every packet is noted in the transcript ("write r0=bfff",
// "read r3", "keep-alive", "unknown 7"), with the time the frame gives it.
//
// Control commands besides the frame's:
//   answer-keepalives on|off  echo each keep-alive (off after reset)
//   set <register> <hex>      a register's value (register 3 is the pusher's own)
//   registers                 "OK <r0> <r1> <r2> <r3>" in hexadecimal
// A wrong acknowledgement: "fault wrong 3 05 port=23 count=1" (command 5).
#include <simframe/simframe.h>
#include <spoolrun/registerwire.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <mutex>

using namespace registerwire;

namespace {

std::string Hex(unsigned v) {
  char text[16];
  snprintf(text, sizeof text, "%04x", v);
  return text;
}

class PusherDevice : public simframe::Device {
public:
  char const *name() const override { return "simspoolrun"; }
  std::vector<simframe::PortSpec> ports() const override { return {{PORT, simframe::Transport::TCP}}; }

  void serve(simframe::Connection &c) override {
    uint8_t bytes[PACKET_SIZE];
    while (c.read(bytes, PACKET_SIZE)) {
      Packet in = Packet::fromBytes(bytes);
      Packet out;
      bool answer = true;
      {
        std::lock_guard<std::mutex> hold(lock);
        if (in.command == WRITE) {
          std::string note = "write";
          for (int r = 0; r < NUM_REGISTERS; ++r)
            if (in.mask & (1u << r)) {
              registers[r] = in.registers[r];
              note += " r" + std::to_string(r) + "=" + Hex(in.registers[r]);
            }
          c.note(note);
          out.command = ACK;
        } else if (in.command == READ) {
          std::string note = "read";
          for (int r = 0; r < NUM_REGISTERS; ++r)
            if (in.mask & (1u << r)) note += " r" + std::to_string(r);
          c.note(note);
          out.command = READ;
        } else if (in.command == KEEP_ALIVE) {
          c.note("keep-alive");
          answer = answerKeepAlives;
          out.command = KEEP_ALIVE;
        } else {
          c.note("unknown " + std::to_string(in.command));
          answer = false;
        }
        out.mask = in.mask;
        for (int r = 0; r < NUM_REGISTERS; ++r) out.registers[r] = registers[r];
      }
      if (!answer) continue;
      out.toBytes(bytes);
      if (!c.send(bytes, PACKET_SIZE)) break;
    }
  }

  void reset() override {
    std::lock_guard<std::mutex> hold(lock);
    for (uint16_t &r : registers) r = 0;
    registers[0] = SPEED_ZERO;
    answerKeepAlives = false;
  }

  bool command(std::vector<std::string> const &w, std::string &answer) override {
    std::lock_guard<std::mutex> hold(lock);
    if (w[0] == "answer-keepalives" && w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
      answerKeepAlives = w[1] == "on";
      answer = "OK";
    } else if (w[0] == "set" && w.size() == 3) {
      int r = atoi(w[1].c_str());
      unsigned long v = strtoul(w[2].c_str(), nullptr, 16);
      if (r < 0 || r >= NUM_REGISTERS || v > 0xFFFF) answer = "ERR set <register 0-3> <hex>";
      else {
        registers[r] = static_cast<uint16_t>(v);
        answer = "OK";
      }
    } else if (w[0] == "registers" && w.size() == 1) {
      answer = "OK";
      for (uint16_t r : registers) answer += " " + Hex(r);
    } else {
      return false;
    }
    return true;
  }

private:
  std::mutex lock;
  uint16_t registers[NUM_REGISTERS] = {SPEED_ZERO, 0, 0, 0};
  bool answerKeepAlives = false;
};

} // namespace

int main(int argc, char **argv) {
  PusherDevice device;
  return simframe::Run(device, argc, argv);
}
