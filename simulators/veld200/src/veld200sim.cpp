/*
 * Answers a connection's commands one at a time: serve reads a header and handle runs the exchange
 * it names, while a stream reads its own headers between blocks. The image, settings and
 * statistics are shared with the control commands, so after construction they are touched under
 * lock, and exchanges copy what they need and send without holding it. A changed setting therefore
 * counts from an exchange's next copy; just the count of other headers is consulted again for each
 * block. Every handler must read its command's whole payload, since bytes left over would be taken
 * for the next header.
 */
#include "veld200sim.h"
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace veld200wire;

namespace veld200sim {

namespace {

// Words the instrument fills in itself, as a read-back shows them.
struct FilledWord {
  int offset;
  uint32_t value;
};
// Laid over the copy that readConfig sends, never over the held image, so a poke at one of these
// offsets does not show in a read-back.
FilledWord const FILLED[] = {{4096, 0x11}, {4152, 1},    {4124, 0x0F}, {4128, 0x03},
                             {4228, 0x5A}, {4236, 0x200}, {4256, 1},    {4264, 7}};

void PutLe32(std::vector<uint8_t> &b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void PutFloat(std::vector<uint8_t> &b, size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

// Takes a whole decimal number within lo..hi; trailing characters fail the end check. Twelve
// characters cannot overflow a long long. The value is overwritten even when the range check then
// fails.
bool Number(std::string const &text, long long lo, long long hi, long long &value) {
  if (text.empty() || text.size() > 12) return false;
  char *end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return *end == 0 && value >= lo && value <= hi;
}

// Sleeps ms unless the connection ends first.
bool Pause(simframe::Connection &c, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // Short naps let a closed connection end the wait within about 20 ms instead of after the full
  // time.
  while (c.isOpen() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return c.isOpen();
}

} // namespace

bool SendHeader(simframe::Connection &c, WireHeader const &h) {
  uint8_t b[HEADER_SIZE];
  h.encode(b);
  return c.send(b, sizeof b);
}

// On false h keeps its earlier content, as decoding starts once all 80 bytes are in.
bool ReadHeader(simframe::Connection &c, WireHeader &h) {
  uint8_t b[HEADER_SIZE];
  if (!c.read(b, sizeof b)) return false;
  h.decode(b);
  c.note(h.text());
  return true;
}

Veld200Sim::Veld200Sim() { clearImage(); }

std::vector<simframe::PortSpec> Veld200Sim::ports() const {
  return {{TCP_PORT, simframe::Transport::TCP}, {ABORT_PORT, simframe::Transport::UDP}};
}

// As after power-on: every word zero but analog_power and the scope's sample count.
void Veld200Sim::clearImage() {
  // Takes no lock itself: reset calls it with the lock held, and the mutex is not recursive.
  image.assign(IMAGE_SIZE, 0);
  PutLe32(image, 4248, 1);
  PutLe32(image, 4148, 4096);
}

void Veld200Sim::reset() {
  std::lock_guard<std::mutex> hold(lock);
  clearImage();
  settings = Settings();
  stats = StreamStats();
}

// Returns a copy, so that callers can send at leisure while control commands change the original.
// It must not be called with the lock held.
Settings Veld200Sim::current() {
  std::lock_guard<std::mutex> hold(lock);
  return settings;
}

void Veld200Sim::serve(simframe::Connection &c) {
  WireHeader h;
  while (ReadHeader(c, h))
    if (!handle(c, h)) return;
}

// False means the connection is finished and makes serve return. An unknown command is just noted
// and gives true, so the connection goes on. The stream passes on the headers it meets between
// blocks, except mode commands, which it treats itself.
bool Veld200Sim::handle(simframe::Connection &c, WireHeader const &h) {
  switch (h.command) {
  case CMD_WRITE_CONFIG: return writeConfig(c);
  case CMD_READ_CONFIG: return readConfig(c);
  case CMD_MODE:
    if (h.arg[2] == 1 && h.arg[3] > 0) return stream(c, h.arg[3]);
    c.note(h.arg[2] == 1 ? "tester on" : "tester off");
    return true;
  case CMD_SCOPE: return scope(c, h);
  case CMD_CALIBRATE: c.note("calibrating"); return true;
  case CMD_READ_GAINS: return gains(c);
  case CMD_BALANCE: return balance(c);
  case CMD_REF_NULL: return refNull(c);
  case CMD_LINK_TEST: return linkTest(c);
  case CMD_READ_STATUS: return status(c);
  case CMD_RPC_SPEED: c.note("rpc speed " + std::to_string(h.rpc_dac) + " ir " + std::to_string(h.rpc_ir)); return true;
  default: c.note("unknown command " + std::to_string(h.command)); return true;
  }
}

bool Veld200Sim::writeConfig(simframe::Connection &c) {
  std::vector<uint8_t> received(IMAGE_SIZE);
  // Received into a buffer of its own, so a transfer that breaks off leaves the old image whole. A
  // running stream keeps the layout it began with, because it works from its own copy.
  if (!c.read(received.data(), received.size())) return false;
  Settings s;
  {
    std::lock_guard<std::mutex> hold(lock);
    image = received;
    s = settings;
  }
  WireHeader ack;
  ack.command = s.ackCommand;
  ack.version = s.ackRevision;
  for (int i = 0; i < 4; ++i) ack.arg[i] = static_cast<int32_t>(s.ackGuard[i]);
  return SendHeader(c, ack);
}

bool Veld200Sim::readConfig(simframe::Connection &c) {
  std::vector<uint8_t> held;
  {
    std::lock_guard<std::mutex> hold(lock);
    held = image;
  }
  for (FilledWord const &w : FILLED) PutLe32(held, w.offset, static_cast<int32_t>(w.value));
  return c.send(held.data(), held.size());
}

// A damped wave per coil, num_sample values.
bool Veld200Sim::scope(simframe::Connection &c, WireHeader const &h) {
  int n = h.scope[4];
  // The count comes from the header, so it is bounded before it sizes the buffer; at the upper
  // limit the reply is 2 MiB.
  if (n <= 0 || n > (1 << 20)) {
    c.note("scope of " + std::to_string(n) + " samples: nothing sent");
    return true;
  }
  std::vector<uint8_t> samples(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The amplitude stays within 4000 and so fits 16 bits; it falls to 1/e after 4096 samples.
    // With scope[0] = 0, sample 31 is 4000 * sin(1.55) * exp(-31/4096), cut to 3968.
    int16_t v = static_cast<int16_t>(4000 * std::sin(i * 0.05 * (h.scope[0] + 1)) * std::exp(-i / 4096.0));
    std::memcpy(samples.data() + 2 * i, &v, 2);
  }
  return c.send(samples.data(), samples.size());
}

// Record r at 10 kHz (r + 1); coil c at stage i gains the nominal gain, a little more for later coils.
bool Veld200Sim::gains(simframe::Connection &c) {
  int count = current().gainRecords;
  // The table goes out at full size whatever the count; records past it stay zero. The command
  // that sets the count keeps it within GAIN_CAL_RECORDS, which bounds the writes below.
  std::vector<uint8_t> table(GAIN_CAL_TABLE_SIZE, 0);
  PutLe32(table, 4, GAIN_CAL_TABLE_SIZE);
  PutLe32(table, 8, count);
  for (int r = 0; r < count; ++r) {
    size_t at = 12 + static_cast<size_t>(r) * GAIN_CAL_RECORD_SIZE;
    PutFloat(table, at, 10000.0f * (r + 1));
    for (int coil = 0; coil < 8; ++coil)
      for (int stage = 0; stage < 8; ++stage) {
        // Steps of 6 dB from -22 dB: stage 0 is about 0.079 and stage 7, at 20 dB, is 10. Coil 7
        // of record 0 then holds 10 * 1.07 = 10.7 there.
        double nominal = std::pow(10.0, (6 * stage - 22) / 20.0);
        PutFloat(table, at + 8 + 4 * (8 * coil + stage), static_cast<float>(nominal * (1.0 + 0.01 * coil + 0.001 * r)));
      }
  }
  return c.send(table.data(), table.size());
}

// The progress values, then one result word per coil: bank B for odd coils, bits 16 k + 3.
bool Veld200Sim::balance(simframe::Connection &c) {
  for (int32_t percent : current().balance) {
    if (!c.send(&percent, 4)) return false;
    // Seen as unsigned, a negative value is above 99 too, so -1 ends the progress just as 100
    // does. The ending value itself is sent first.
    if (static_cast<uint32_t>(percent) > 99) break;
  }
  std::vector<uint8_t> results(BALANCE_RESULT_SIZE);
  // For k = 3 this is 0x100 | 51 = 0x133. The low part reaches 115 at most, so it never runs into
  // the bank bit.
  for (int k = 0; k < 8; ++k) PutLe32(results, 4 * k, (k % 2 ? 0x100 : 0) | (16 * k + 3));
  return c.send(results.data(), results.size());
}

// Progress for each ABS coil of each used slice, the end, then the table with
// the compensator of every used slice.
bool Veld200Sim::refNull(simframe::Connection &c) {
  std::vector<uint8_t> table(REF_NULL_TABLE_SIZE);
  if (!c.read(table.data(), table.size())) return false;
  int silence = current().refNullSilenceMs;
  if (silence > 0) {
    c.note("reference null silent");
    if (!Pause(c, silence)) return false;
  }
  // Byte offset of word w of a slice: a slot takes 140 bytes, 12 ahead of its four slices of 32.
  // Word 5 of slot 2, slice 1 is at 280 + 12 + 32 + 20 = 344.
  auto word = [&](int slot, int slice, int w) { return static_cast<size_t>(140 * slot + 12 + 32 * slice + 4 * w); };
  for (int slot = 0; slot < 16; ++slot) {
    int32_t mask;
    std::memcpy(&mask, table.data() + 140 * slot, 4);
    for (int slice = 0; slice < 4; ++slice) {
      int32_t driver;
      std::memcpy(&driver, table.data() + word(slot, slice, 1), 4);
      // A negative driver marks an unused slice: no progress is sent and its words go back as they
      // came.
      if (driver < 0) continue;
      for (int coil = 0; coil < 8; ++coil) {
        if (!((mask >> coil) & 1)) continue;
        int32_t progress[3] = {slot, slice, coil};
        if (!c.send(progress, sizeof progress)) return false;
      }
      // Filled even when the mask names no coil. Slot 2, slice 1 gets 0.521 here and 12 in the
      // next word.
      PutFloat(table, word(slot, slice, 5), 0.5f + 0.01f * slot + 0.001f * slice);
      PutFloat(table, word(slot, slice, 6), 10.0f * slice + slot);
    }
  }
  // A slot of -1 cannot occur in a progress triple, so it tells the reader that the table follows.
  int32_t done[3] = {-1, 0, 0};
  return c.send(done, sizeof done) && c.send(table.data(), table.size());
}

bool Veld200Sim::status(simframe::Connection &c) {
  std::vector<uint8_t> s(TESTER_STATUS_SIZE, 0);
  // Texts are copied without their NUL; the zeroed buffer supplies it.
  std::memcpy(s.data(), "VELD-200 SIM", 12);
  std::memcpy(s.data() + 16, "05/17/2024", 10);
  PutLe32(s, 32, 1);
  PutLe32(s, 36, 0x200);
  PutLe32(s, 40, 4711);
  PutLe32(s, 44, 0);
  PutLe32(s, 48, 3);
  for (int i = 0; i < 8; ++i) {
    size_t at = 52 + 48 * static_cast<size_t>(i);
    uint16_t adc = static_cast<uint16_t>(1000 + 100 * i), kind = i < 4 ? 0 : 1;
    std::memcpy(s.data() + at, &adc, 2);
    std::memcpy(s.data() + at + 2, &kind, 2);
    PutFloat(s, at + 4, 1.25f * (i + 1));
    PutFloat(s, at + 8, kind ? 30.0f + i : 5.0f * (i + 1) / 4);
    PutLe32(s, at + 12, i != 7);
    std::string desc = "Sensor " + std::to_string(i + 1);
    std::memcpy(s.data() + at + 16, desc.data(), desc.size());
  }
  return c.send(s.data(), s.size());
}

// The abort: the frame has recorded it; the simulation has nothing running to stop.
void Veld200Sim::datagram(simframe::UdpPort &, simframe::Peer const &, std::vector<uint8_t> const &) {}

// False means the words fit no command here; a recognised command with bad arguments may instead
// give true with an ERR answer. The first word is read unchecked, so the list must not be empty.
bool Veld200Sim::command(std::vector<std::string> const &w, std::string &answer) {
  std::lock_guard<std::mutex> hold(lock);
  long long a = 0, b = 0;
  auto bad = [&](char const *why) {
    answer = std::string("ERR ") + why;
    return true;
  };
  if (w[0] == "ack" && w.size() >= 3) {
    if (w[1] == "rev" && Number(w[2], -1000000, 1000000, a)) settings.ackRevision = static_cast<int32_t>(a);
    else if (w[1] == "command" && Number(w[2], 0, 1000000, a)) settings.ackCommand = static_cast<int32_t>(a);
    else if (w[1] == "guard" && w.size() == 4 && Number(w[2], 0, 3, a))
      settings.ackGuard[a] = static_cast<uint32_t>(std::strtoul(w[3].c_str(), nullptr, 16));
    else return bad("ack rev N | ack command N | ack guard I HEX");
  } else if (w[0] == "poke" && w.size() == 3 && Number(w[1], 0, IMAGE_SIZE - 4, a) &&
             Number(w[2], -2147483648LL, 4294967295LL, b)) {
    // The value may be written signed or unsigned: -1 and 4294967295 store the same bits. The
    // offset limit keeps all four bytes inside the image.
    PutLe32(image, static_cast<size_t>(a), static_cast<int32_t>(b));
  } else if (w[0] == "refnull" && w.size() == 3 && w[1] == "silent" && Number(w[2], 0, 600000, a)) {
    settings.refNullSilenceMs = static_cast<int>(a);
  } else if (w[0] == "balance" && w.size() >= 2) {
    // Collected aside first, so one bad number leaves the previous list in force.
    std::vector<int32_t> values;
    for (size_t i = 1; i < w.size(); ++i) {
      if (!Number(w[i], -2147483648LL, 2147483647LL, a)) return bad("balance needs numbers");
      values.push_back(static_cast<int32_t>(a));
    }
    settings.balance = values;
  } else if (w[0] == "gains" && w.size() == 2 && Number(w[1], 0, GAIN_CAL_RECORDS, a)) {
    settings.gainRecords = static_cast<int>(a);
  } else if (w[0] == "stream" && w.size() == 3 && w[1] == "other" && Number(w[2], 0, 1000000, a)) {
    settings.otherHeaders = static_cast<int>(a);
  } else if (w[0] == "stream" && w.size() == 3 && w[1] == "start" && Number(w[2], 0, 1000000000, a)) {
    settings.firstSample = static_cast<uint64_t>(a);
  } else if (w[0] == "stats" && w.size() == 1) {
    char text[160];
    snprintf(text, sizeof text, "OK blocks=%lld behind_ms=%.1f rate=%d bytes=%d scans=%d", stats.blocks,
             stats.behindMs, stats.rate, stats.bytes, stats.scans);
    answer = text;
    // Returns here because the common ending would replace the figures with a plain OK.
    return true;
  } else {
    return false;
  }
  answer = "OK";
  return true;
}

// Tests and counts down under one hold of the lock, so a control command cannot slip in between.
// Unused counts carry over to a later stream.
bool Veld200Sim::takeOtherHeader() {
  std::lock_guard<std::mutex> hold(lock);
  if (settings.otherHeaders <= 0) return false;
  --settings.otherHeaders;
  return true;
}

} // namespace veld200sim

int main(int argc, char **argv) {
  static veld200sim::Veld200Sim device;
  return simframe::Run(device, argc, argv);
}
