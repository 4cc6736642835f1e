/*
 * Turns the fixed-size command header into wire bytes and back, and checks the instrument's
 * acknowledgement. init gives the fields their starting values for one command; callers then set
 * what the command needs, and send packs the fields with toWire and writes them in one piece.
 * receive reads the same number of bytes and unpacks them with fromWire, after which checkAck can
 * judge them. toWire and fromWire must keep the same offsets and field order.
 */
#include <veld200/veld200header.h>
#include <socket/jsocket.h>
#include <cstring>

using namespace veld200wire;

namespace {

void PutNet32(uint8_t *at, int32_t v) {
  u_long w = htonl(static_cast<u_long>(static_cast<uint32_t>(v)));
  std::memcpy(at, &w, 4);
}
void PutNet16(uint8_t *at, uint16_t v) {
  u_short w = htons(v);
  std::memcpy(at, &w, 2);
}
int32_t Net32(uint8_t const *at) {
  u_long w;
  std::memcpy(&w, at, 4);
  return static_cast<int32_t>(ntohl(w));
}
uint16_t Net16(uint8_t const *at) {
  u_short w;
  std::memcpy(&w, at, 2);
  return ntohs(w);
}

} // namespace

void Veld200Header::init(int cmd) {
  magic = HEADER_MAGIC;
  command = cmd;
  version = HEADER_VERSION;
  length = HEADER_SIZE;
  // Only an acknowledgement starts with the guard words; other commands start with zero arguments.
  for (int i = 0; i < 4; ++i) arg[i] = cmd == CMD_ACK ? static_cast<int32_t>(ACK_GUARD[i]) : 0;
  air_chan = -1;
  air_x = air_y = air_thresh = 0;
  rpc_dac = rpc_ir = 0;
  scope = VirtexScopeParam{0, 0, 0, 0, 4096, 0, 0};
}

// The magic and the scope's last word go as this machine holds them.
void Veld200Header::toWire(uint8_t *b) const {
  std::memcpy(b, &magic, 4);
  int32_t const words[] = {command, version, length, arg[0], arg[1], arg[2], arg[3], air_chan, air_x, air_y, air_thresh};
  // Eleven words after the magic fill bytes 4 to 47, the two 16-bit motor words 48 to 51, the six
  // scope words 52 to 75 and the last word 76 to 79.
  for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) PutNet32(b + 4 + 4 * i, words[i]);
  PutNet16(b + 48, rpc_dac);
  PutNet16(b + 50, rpc_ir);
  int32_t const scoped[] = {scope.coil, scope.slot, scope.delay, scope.decim, scope.num_sample, scope.trigger};
  for (size_t i = 0; i < 6; ++i) PutNet32(b + 52 + 4 * i, scoped[i]);
  std::memcpy(b + 76, &scope.dummy, 4);
}

void Veld200Header::fromWire(uint8_t const *b) {
  std::memcpy(&magic, b, 4);
  int32_t *words[] = {&command, &version, &length, &arg[0], &arg[1], &arg[2], &arg[3], &air_chan, &air_x, &air_y, &air_thresh};
  for (size_t i = 0; i < sizeof words / sizeof words[0]; ++i) *words[i] = Net32(b + 4 + 4 * i);
  rpc_dac = Net16(b + 48);
  rpc_ir = Net16(b + 50);
  int32_t *scoped[] = {&scope.coil, &scope.slot, &scope.delay, &scope.decim, &scope.num_sample, &scope.trigger};
  for (size_t i = 0; i < 6; ++i) *scoped[i] = Net32(b + 52 + 4 * i);
  std::memcpy(&scope.dummy, b + 76, 4);
}

void Veld200Header::send(JSocket &socket) const {
  uint8_t b[HEADER_SIZE];
  toWire(b);
  socket.swrite(b, HEADER_SIZE);
}

void Veld200Header::receive(JSocket &socket) {
  uint8_t b[HEADER_SIZE];
  socket.sread(b, HEADER_SIZE);
  fromWire(b);
}

bool Veld200Header::isAck() const {
  if (command != CMD_ACK) return false;
  for (int i = 0; i < 4; ++i)
    if (static_cast<uint32_t>(arg[i]) != ACK_GUARD[i]) return false;
  return true;
}

void Veld200Header::checkAck(JSocket &socket) const {
  // The guard is checked first, so stray bytes are called a bad packet and not a wrong firmware
  // version.
  if (!isAck()) throw JSocketException(socket, "Invalid Ack Packet");
  if (version != HEADER_VERSION)
    throw JSocketException(socket, "Invalid Firmware Rev=%d. Software requires Rev=%d.", version, HEADER_VERSION);
}
