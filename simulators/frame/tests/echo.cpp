// The frame's test device: lines echoed on TCP 7, 8-byte messages echoed on
// TCP 9, datagrams echoed on UDP 7, and one control command, "hello".
#include <simframe/simframe.h>

namespace {

class Echo : public simframe::Device {
public:
  char const *name() const override { return "simecho"; }
  std::vector<simframe::PortSpec> ports() const override {
    return {{7, simframe::Transport::TCP}, {9, simframe::Transport::TCP}, {7, simframe::Transport::UDP}};
  }
  void serve(simframe::Connection &c) override {
    if (c.port() == 7) {
      std::string line;
      while (c.readLine(line) && c.send(line)) {
      }
    } else {
      uint8_t message[8];
      while (c.read(message, sizeof message) && c.send(message, sizeof message)) {
      }
    }
  }
  void datagram(simframe::UdpPort &port, simframe::Peer const &from, std::vector<uint8_t> const &bytes) override {
    port.sendTo(from, bytes.data(), bytes.size());
  }
  bool command(std::vector<std::string> const &words, std::string &answer) override {
    if (words[0] != "hello") return false;
    answer = "OK simecho";
    return true;
  }
};

} // namespace

int main(int argc, char **argv) {
  Echo echo;
  return simframe::Run(echo, argc, argv);
}
