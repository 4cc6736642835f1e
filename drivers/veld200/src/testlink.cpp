// The link test without its window: the option file, the counts of a run,
// the setup record, the chunks both ways and the texts of a run's row.
#include <veld200/testlinkdlg.h>
#include <socket/jsocket.h>
#include <tavik/jfile.h>
#include <algorithm>
#include <cstring>

using namespace veld200wire;

// The options.

TestLinkOptions::TestLinkOptions() {
  typeName = L"Test Link Options";
  version = 1;
  fileName = L"config\\system\\testlink.opt";
}

void TestLinkOptions::IO(JFile &f, int) {
  // One routine serves both directions: the locals start with the current values for a store and
  // are copied back after a load. Their fixed widths and the order of the IO calls make up the
  // file's layout, so a changed order misreads existing files.
  int32_t iter = iterations, bytes = max_bytes, packet = packet_size;
  bool counts = random_counts, packets = random_packets;
  f.IO(&iter);
  f.IO(&bytes);
  f.IO(&counts);
  f.IO(&packet);
  f.IO(&packets);
  iterations = iter;
  max_bytes = bytes;
  random_counts = counts;
  packet_size = packet;
  random_packets = packets;
}

// Counts.

int LinkByteCount(TestLinkOptions const &o, LinkRandom random) {
  if (!o.random_counts) return o.max_bytes;
  // The added 1 keeps a draw of 0 from giving an empty transfer. With max_bytes 1000, a draw of
  // 16384 gives 501.
  return static_cast<int>(random() / 32767.0 * o.max_bytes + 1.0);
}

int LinkPacketSize(TestLinkOptions const &o, LinkRandom random) {
  // A size below 1 is returned as it is, which also keeps the modulo from dividing by zero. With
  // size 512, a draw of 1000 gives 488 + 1 = 489.
  if (!o.random_packets || o.packet_size < 1) return o.packet_size;
  return random() % o.packet_size + 1;
}

// The setup.

void LinkTestSetup::fill(LinkRun const &run, TestLinkOptions const &o, LinkRandom random) {
  // The counts come from the run, so they must be drawn before this is called. The pattern is
  // fresh for each setup.
  send_count = run.send_count;
  recv_count = run.recv_count;
  packet_size = o.packet_size;
  random_packets = o.random_packets ? 1 : 0;
  for (uint8_t &b : pattern) b = static_cast<uint8_t>(random() % 256);
}

namespace {
// u_long has 32 bits on Windows, so four bytes carry the whole value; memcpy lets the target be
// unaligned.
void PutNet32(uint8_t *at, int32_t v) {
  u_long w = htonl(static_cast<u_long>(static_cast<uint32_t>(v)));
  std::memcpy(at, &w, 4);
}
int32_t Net32(uint8_t const *at) {
  u_long w;
  std::memcpy(&w, at, 4);
  return static_cast<int32_t>(ntohl(w));
}
} // namespace

// Four integers in network byte order, then the pattern from byte 16. The caller's buffer must
// have room for both.
void LinkTestSetup::toWire(uint8_t *b) const {
  PutNet32(b, send_count);
  PutNet32(b + 4, recv_count);
  PutNet32(b + 8, packet_size);
  PutNet32(b + 12, random_packets);
  std::memcpy(b + 16, pattern, sizeof pattern);
}

// The chunks: one of ours, then one of the instrument's, while both have bytes
// left; a chunk that is not a piece of the pattern ends the run as corrupt.
void ExchangeLinkChunks(JSocket &socket, LinkTestSetup const &setup, TestLinkOptions const &o, LinkRun &run,
                        LinkRandom random) {
  long long toSend = run.send_count, toReceive = run.recv_count;
  // One buffer serves both directions: a chunk sent has its header in front, while received bytes
  // land at the very start.
  std::vector<uint8_t> chunk(LINK_CHUNK_HEADER_SIZE + LINK_PATTERN_SIZE);
  for (;;) {
    if (toSend > 0) {
      // The smallest of three limits wins: with a packet size of 512 and 100 bytes left, the chunk
      // has 100.
      int length = static_cast<int>(
          std::min<long long>({static_cast<long long>(LinkPacketSize(o, random)), toSend, LINK_PATTERN_SIZE}));
      if (length < 1) length = 1; // a packet size below 1 still moves the count on
      // A chunk as long as the pattern can only start at 0, and the modulo would then divide by
      // zero.
      int offset = length < LINK_PATTERN_SIZE ? random() % (LINK_PATTERN_SIZE - length) : 0;
      PutNet32(chunk.data(), length);
      PutNet32(chunk.data() + 4, offset);
      std::memcpy(chunk.data() + LINK_CHUNK_HEADER_SIZE, setup.pattern + offset, static_cast<size_t>(length));
      socket.swrite(chunk.data(), LINK_CHUNK_HEADER_SIZE + length);
      toSend -= length;
      // With nothing left to receive, sending goes on without waiting for an answer.
      if (toReceive < 1) continue;
    } else if (toReceive < 1) {
      return;
    }
    uint8_t head[LINK_CHUNK_HEADER_SIZE];
    socket.sread(head, sizeof head);
    int length = Net32(head), offset = Net32(head + 4);
    // Checked before the bytes are read, since length decides how much goes into the buffer.
    // Subtracting from the pattern size avoids the overflow that offset + length could have.
    bool fits = length >= 1 && length <= LINK_PATTERN_SIZE && offset >= 0 && offset <= LINK_PATTERN_SIZE - length;
    if (fits) socket.sread(chunk.data(), length);
    if (!fits || std::memcmp(chunk.data(), setup.pattern + offset, static_cast<size_t>(length)) != 0) {
      run.state = LinkRun::FAILED;
      run.error = LinkRun::CORRUPT_DATA;
      return;
    }
    toReceive -= length;
  }
}

// A row's texts.

LinkCell LinkCellOf(LinkRun const &run, int row, int col) {
  LinkCell c;
  switch (col) {
  case TestLinkDlg::COL_RUN: c.text.set("%6D", row + 1); break;
  case TestLinkDlg::COL_SEND: c.text.set("%10D", run.send_count); break;
  case TestLinkDlg::COL_RECV: c.text.set("%10D", run.recv_count); break;
  // Widened before the addition, because two int counts can add up to more than an int holds.
  case TestLinkDlg::COL_TOTAL: c.text.set("%10HD", static_cast<long long>(run.send_count) + run.recv_count); break;
  case TestLinkDlg::COL_TIME:
    if (run.state == LinkRun::RUNNING) {
      c.text = L"Running ...";
    } else if (run.state == LinkRun::FAILED) {
      c.text = run.error == LinkRun::CORRUPT_DATA ? L"Corrupt Data" : L"Socket Error";
      c.alarm = true;
    } else {
      c.text.set("%12.6f", run.seconds);
    }
    break;
  case TestLinkDlg::COL_RATE:
    // 1,000,000 bytes sent and 1,500,000 received in 2 seconds give 10.000. The cell stays blank
    // for a run that is not done or took no measurable time.
    if (run.state == LinkRun::DONE && run.seconds > 0)
      c.text.set("%6.3f", (static_cast<double>(run.send_count) + run.recv_count) * 8 / run.seconds / 1000000);
    break;
  }
  return c;
}
