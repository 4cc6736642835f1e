// The acquisition stream and the link test: the two exchanges that run for a
// while on one connection.
#include "veld200sim.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

using namespace veld200wire;

namespace veld200sim {

namespace {

typedef std::chrono::steady_clock Clock;

int const MAX_SCANS = 100000; // a block of more is no block of a real host

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

// Blocks of `scans` samples, each behind a header of command 1, paced at the
// held image's sample rate. Headers that come meanwhile are taken between
// blocks: a mode stop ends the stream, another start begins a new one.
bool Veld200Sim::stream(simframe::Connection &c, int scans) {
  std::vector<uint8_t> held;
  {
    std::lock_guard<std::mutex> hold(lock);
    held = image;
  }
  Layout l = LayoutOf(held.data());
  if (l.rate <= 0 || l.bytes <= 0 || scans > MAX_SCANS) {
    c.note("no stream: rate " + std::to_string(l.rate) + ", " + std::to_string(l.bytes) + " bytes a sample");
    return true;
  }
  {
    std::lock_guard<std::mutex> hold(lock);
    stats = StreamStats();
    stats.rate = l.rate;
    stats.bytes = l.bytes;
    stats.scans = scans;
  }
  c.note("streaming " + std::to_string(scans) + " scans of " + std::to_string(l.bytes) + " bytes at " +
         std::to_string(l.rate) + " a second");
  std::vector<uint8_t> message(HEADER_SIZE + static_cast<size_t>(scans) * l.bytes);
  WireHeader blockHeader;
  blockHeader.command = CMD_DATA_BLOCK;
  blockHeader.arg[1] = scans;
  double blockSeconds = static_cast<double>(scans) / l.rate;
  Clock::time_point start = Clock::now();
  uint64_t sample = current().firstSample;
  for (long long k = 0;; ++k) {
    Clock::time_point due = start + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>((k + 1) * blockSeconds));
    for (Clock::time_point now = Clock::now(); now < due; now = Clock::now()) {
      if (!c.waitReadable(static_cast<int>(std::ceil(MsBetween(now, due))))) continue;
      WireHeader h;
      if (!ReadHeader(c, h)) return false;
      if (h.command == CMD_MODE) {
        if (h.arg[2] == 1 && h.arg[3] > 0) return stream(c, h.arg[3]);
        c.note(h.arg[2] == 1 ? "tester on" : "tester off");
        if (h.arg[2] != 1) return true;
      } else if (!handle(c, h)) {
        return false;
      }
    }
    if (takeOtherHeader()) {
      WireHeader other;
      other.command = CMD_NONE;
      if (!SendHeader(c, other)) return false;
    }
    blockHeader.arg[0] = static_cast<int32_t>(k);
    blockHeader.encode(message.data());
    for (int i = 0; i < scans; ++i) FillSample(l, sample++, message.data() + HEADER_SIZE + static_cast<size_t>(i) * l.bytes);
    if (!c.send(message.data(), message.size(), false)) return false;
    double behind = MsBetween(due, Clock::now());
    std::lock_guard<std::mutex> hold(lock);
    stats.blocks = k + 1;
    stats.behindMs = std::max(stats.behindMs, behind);
  }
}

// The link test: the host's setup (counts, packet size, random flag, the
// pattern), then chunks both ways in turn: one of the host's read and
// checked, one of ours sent, until both counts are used up. A chunk that is
// no chunk of the pattern ends the test.
bool Veld200Sim::linkTest(simframe::Connection &c) {
  std::vector<uint8_t> setup(LINK_SETUP_SIZE);
  if (!c.read(setup.data(), setup.size())) return false;
  long long fromHost = WireHeader::Net32(setup.data()), toHost = WireHeader::Net32(setup.data() + 4);
  int packet = WireHeader::Net32(setup.data() + 8);
  bool randomSizes = WireHeader::Net32(setup.data() + 12) != 0;
  uint8_t const *pattern = setup.data() + 16;
  if (packet < 1) packet = 1;
  std::mt19937 random(20240517);
  std::vector<uint8_t> chunk;
  while (fromHost > 0 || toHost > 0) {
    if (fromHost > 0) {
      uint8_t head[LINK_CHUNK_HEADER_SIZE];
      if (!c.read(head, sizeof head)) return false;
      int length = WireHeader::Net32(head), offset = WireHeader::Net32(head + 4);
      if (length < 1 || length > LINK_PATTERN_SIZE || offset < 0 || offset > LINK_PATTERN_SIZE - length) {
        c.note("link test: not a chunk of the pattern");
        return false;
      }
      chunk.resize(static_cast<size_t>(length));
      if (!c.read(chunk.data(), chunk.size())) return false;
      if (!std::equal(chunk.begin(), chunk.end(), pattern + offset)) c.note("link test: corrupt data");
      fromHost -= length;
    }
    if (toHost > 0) {
      long long size = randomSizes ? static_cast<long long>(random() % packet) + 1 : packet;
      int length = static_cast<int>(std::min<long long>({size, toHost, LINK_PATTERN_SIZE}));
      int offset = length < LINK_PATTERN_SIZE ? static_cast<int>(random() % (LINK_PATTERN_SIZE - length)) : 0;
      chunk.resize(LINK_CHUNK_HEADER_SIZE + static_cast<size_t>(length));
      WireHeader::PutNet32(chunk.data(), length);
      WireHeader::PutNet32(chunk.data() + 4, offset);
      std::copy(pattern + offset, pattern + offset + length, chunk.begin() + LINK_CHUNK_HEADER_SIZE);
      if (!c.send(chunk.data(), chunk.size(), false)) return false;
      toHost -= length;
    }
  }
  c.note("link test done");
  return true;
}

} // namespace veld200sim
