// The simulated instruments of the discovery protocol: each READ request is
// answered with the replies set up through the control port, in order; a
// WRIT datagram gives the instrument of that MAC its new set-up. Control
// commands besides the frame's:
//   node <mac aa:bb:cc:dd:ee:ff> <tcp> <mask> <gateway> <type text...>
//                   an instrument; its reply is the 64-byte datagram
//   raw <hex>       any datagram, sent as it stands in its turn
//   echo            the request itself, sent back in its turn (as the host's
//                   own broadcast comes back on a real network)
//   nodes           "OK" and, per instrument, " <mac>=<tcp>/<mask>/<gateway>"
#include <simframe/simframe.h>
#include <socket/ipsetupwire.h>
#include <arpa/inet.h>
#include <cstring>
#include <mutex>

using namespace ipsetupwire;

namespace {

struct Reply {
  bool echo = false;
  std::vector<uint8_t> bytes;
};

bool ParseMac(std::string const &text, uint8_t *mac) {
  unsigned v[6];
  char end;
  if (sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6) return false;
  for (int i = 0; i < 6; ++i) {
    if (v[i] > 255) return false;
    mac[i] = static_cast<uint8_t>(v[i]);
  }
  return true;
}

bool ParseAddress(std::string const &text, uint8_t *at) {
  in_addr a;
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  memcpy(at, &a, 4);
  return true;
}

std::string Dotted(uint8_t const *a) {
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

std::string MacText(uint8_t const *m) {
  char text[18];
  snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", m[0], m[1], m[2], m[3], m[4], m[5]);
  return text;
}

bool IsInstrument(std::vector<uint8_t> const &d) { return d.size() == DATAGRAM_SIZE && GetWord(d.data(), OFF_TAG) == TAG_VELD; }

class Responder : public simframe::Device {
public:
  char const *name() const override { return "simdiscovery"; }
  std::vector<simframe::PortSpec> ports() const override { return {{PORT, simframe::Transport::UDP}}; }

  void reset() override {
    std::lock_guard<std::mutex> hold(lock);
    replies.clear();
  }

  void datagram(simframe::UdpPort &port, simframe::Peer const &from, std::vector<uint8_t> const &bytes) override {
    if (bytes.size() != DATAGRAM_SIZE || GetWord(bytes.data(), OFF_TAG) != TAG_HOST) return;
    uint32_t command = GetWord(bytes.data(), OFF_COMMAND);
    if (command == CMD_READ) {
      std::vector<Reply> answer;
      {
        std::lock_guard<std::mutex> hold(lock);
        answer = replies;
      }
      for (Reply const &r : answer) {
        std::vector<uint8_t> const &out = r.echo ? bytes : r.bytes;
        port.sendTo(from, out.data(), out.size());
      }
    } else if (command == CMD_WRIT) {
      configure(bytes);
    }
  }

  bool command(std::vector<std::string> const &words, std::string &answer) override {
    std::string const &c = words[0];
    if (c == "node") answer = addNode(words);
    else if (c == "raw") answer = addRaw(words);
    else if (c == "echo") answer = add(Reply{true, {}});
    else if (c == "nodes") answer = listNodes();
    else return false;
    return true;
  }

private:
  std::mutex lock;
  std::vector<Reply> replies;

  std::string add(Reply const &r) {
    std::lock_guard<std::mutex> hold(lock);
    replies.push_back(r);
    return "OK";
  }

  std::string addNode(std::vector<std::string> const &words) {
    if (words.size() < 6) return "ERR node <mac> <tcp> <mask> <gateway> <type>";
    Reply r;
    r.bytes.assign(DATAGRAM_SIZE, 0);
    uint8_t *d = r.bytes.data();
    PutWord(d, OFF_MAGIC, MAGIC);
    PutWord(d, OFF_TAG, TAG_VELD);
    if (!ParseMac(words[1], d + OFF_MAC)) return "ERR bad MAC " + words[1];
    int const offsets[] = {OFF_TCP, OFF_MASK, OFF_GATEWAY};
    for (int i = 0; i < 3; ++i)
      if (!ParseAddress(words[2 + i], d + offsets[i])) return "ERR bad address " + words[2 + i];
    std::string type = words[5];
    for (size_t i = 6; i < words.size(); ++i) type += " " + words[i];
    memcpy(d + OFF_TYPE, type.data(), type.size() < size_t(TYPE_SIZE) ? type.size() : size_t(TYPE_SIZE));
    return add(r);
  }

  std::string addRaw(std::vector<std::string> const &words) {
    Reply r;
    if (words.size() != 2 || !simframe::ParseHex(words[1], r.bytes)) return "ERR raw <hex>";
    return add(r);
  }

  // The instrument of that MAC takes the addresses; the rest of its reply stays.
  void configure(std::vector<uint8_t> const &writ) {
    std::lock_guard<std::mutex> hold(lock);
    for (Reply &r : replies)
      if (IsInstrument(r.bytes) && memcmp(r.bytes.data() + OFF_MAC, writ.data() + OFF_MAC, MAC_SIZE) == 0)
        memcpy(r.bytes.data() + OFF_TCP, writ.data() + OFF_TCP, 12);
  }

  std::string listNodes() {
    std::lock_guard<std::mutex> hold(lock);
    std::string answer = "OK";
    for (Reply const &r : replies)
      if (IsInstrument(r.bytes)) {
        uint8_t const *d = r.bytes.data();
        answer += " " + MacText(d + OFF_MAC) + "=" + Dotted(d + OFF_TCP) + "/" + Dotted(d + OFF_MASK) + "/" +
                  Dotted(d + OFF_GATEWAY);
      }
    return answer;
  }
};

} // namespace

int main(int argc, char **argv) {
  Responder responder;
  return simframe::Run(responder, argc, argv);
}
