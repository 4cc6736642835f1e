// The simulated VELD-100 on TCP 23, speaking the instrument's side of the
// wire protocol (veld100/veld100wire.h): command 2 answers the 118-byte block
// it holds; command 3 reads a block, holds it and acknowledges; command 4
// with mode 1 and a count n streams, on that connection, a header of command
// 1 and 4n bytes per block at the rate of the held block (del = 40 MHz /
// rate) until command 4 with mode 0 comes; other modes are noted. A block's
// values are scans of the held block's channels, X then Y of each channel
// least significant byte first (veld100::SimValue). The frame's faults shape
// what goes out (a differing acknowledgement word, stalls, closes). Control
// commands besides the frame's:
//   noise <k>       the next k data blocks each come after a header of command 5
//   block           "OK <hex>" of the block held
//   setblock <hex>  holds these 118 bytes instead
#include <simframe/simframe.h>
#include <veld100/veld100wire.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

using namespace veld100;

namespace {

uint32_t const NOISE_COMMAND = 5;
int const DEFAULT_RATE = 1000;

uint32_t Field16(uint8_t const *b, size_t at) { return (static_cast<uint32_t>(b[at]) << 8) | b[at + 1]; }

class Veld100Sim : public simframe::Device {
public:
  Veld100Sim() { reset(); }
  char const *name() const override { return "simveld100"; }
  std::vector<simframe::PortSpec> ports() const override { return {{PORT, simframe::Transport::TCP}}; }

  void reset() override {
    std::lock_guard<std::mutex> hold(lock);
    std::memset(held, 0, sizeof held);
    noise = 0;
  }

  bool command(std::vector<std::string> const &words, std::string &answer) override {
    std::string const &c = words[0];
    std::lock_guard<std::mutex> hold(lock);
    if (c == "noise" && words.size() == 2) {
      noise = std::atoi(words[1].c_str());
      answer = "OK";
    } else if (c == "block") {
      answer = "OK " + simframe::HexOf(held, BLOCK_BYTES);
    } else if (c == "setblock") {
      std::vector<uint8_t> bytes;
      if (words.size() != 2 || !simframe::ParseHex(words[1], bytes) || bytes.size() != BLOCK_BYTES) {
        answer = "ERR setblock <118 bytes of hex>";
      } else {
        std::memcpy(held, bytes.data(), BLOCK_BYTES);
        answer = "OK";
      }
    } else {
      return false;
    }
    return true;
  }

  void serve(simframe::Connection &c) override {
    uint8_t bytes[HEADER_BYTES];
    while (c.read(bytes, HEADER_BYTES)) {
      Header h = Header::decode(bytes);
      switch (h.command) {
      case CMD_READ_CONFIG: {
        uint8_t block[BLOCK_BYTES];
        copyHeld(block);
        if (!c.send(block, BLOCK_BYTES)) return;
        break;
      }
      case CMD_WRITE_CONFIG: {
        uint8_t block[BLOCK_BYTES];
        if (!c.read(block, BLOCK_BYTES)) return;
        {
          std::lock_guard<std::mutex> hold(lock);
          std::memcpy(held, block, BLOCK_BYTES);
        }
        if (!sendHeader(c, Header::ack())) return;
        break;
      }
      case CMD_MODE:
        if (h.word[2] == MODE_ON) {
          if (!stream(c, h.word[3])) return;
        } else {
          c.note("mode " + std::to_string(h.word[2]));
        }
        break;
      default: c.note("unknown command " + std::to_string(h.command)); break;
      }
    }
  }

private:
  std::mutex lock;
  uint8_t held[BLOCK_BYTES];
  int noise;

  void copyHeld(uint8_t *out) {
    std::lock_guard<std::mutex> hold(lock);
    std::memcpy(out, held, BLOCK_BYTES);
  }

  static bool sendHeader(simframe::Connection &c, Header const &h) {
    uint8_t bytes[HEADER_BYTES];
    h.encode(bytes);
    return c.send(bytes, HEADER_BYTES);
  }

  bool takeNoise() {
    std::lock_guard<std::mutex> hold(lock);
    if (noise <= 0) return false;
    --noise;
    return true;
  }

  // Until mode 0 comes (true) or the connection ends (false).
  bool stream(simframe::Connection &c, uint32_t values) {
    uint8_t block[BLOCK_BYTES];
    copyHeld(block);
    uint32_t chans = Field16(block, BLOCK_CHAN);
    if (chans == 0) chans = 1;
    uint32_t del = Header::getWord(block + BLOCK_DEL);
    long long rate = del ? static_cast<long long>(CLOCK_HZ) / del : DEFAULT_RATE;
    if (rate <= 0) rate = DEFAULT_RATE;
    uint32_t scans = values / chans ? values / chans : 1;
    std::vector<uint8_t> data(4u * values);
    auto start = std::chrono::steady_clock::now();
    for (uint64_t k = 0;; ++k) {
      auto due = start + std::chrono::microseconds((k + 1) * scans * 1000000LL / rate);
      for (;;) {
        auto now = std::chrono::steady_clock::now();
        if (now >= due) break;
        int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) + 1;
        if (!c.waitReadable(ms)) continue;
        uint8_t bytes[HEADER_BYTES];
        if (!c.read(bytes, HEADER_BYTES)) return false;
        Header h = Header::decode(bytes);
        if (h.command == CMD_MODE && h.word[2] == MODE_OFF) return true;
        c.note("command " + std::to_string(h.command) + " while streaming");
      }
      if (takeNoise()) {
        Header n;
        n.command = NOISE_COMMAND;
        if (!sendHeader(c, n)) return false;
      }
      Header d;
      d.command = CMD_DATA;
      if (!sendHeader(c, d)) return false;
      for (uint32_t i = 0; i < values; ++i) {
        uint32_t s = static_cast<uint32_t>(k * scans + i / chans);
        int ch = static_cast<int>(i % chans);
        for (int part = 0; part < 2; ++part) {
          int16_t v = SimValue(s, ch, part);
          data[4 * i + 2 * part] = static_cast<uint8_t>(v & 0xFF);
          data[4 * i + 2 * part + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        }
      }
      if (!c.send(data.data(), data.size())) return false;
    }
  }
};

} // namespace

int main(int argc, char **argv) {
  Veld100Sim sim;
  return simframe::Run(sim, argc, argv);
}
