/*
 * Builds the messages and payloads of the VELD-200 link, and decodes its header again. Headers and
 * link-test data go out mostly high byte first, while status, gain, balance, progress and sample
 * data use the writer's plain number calls. Header::bytes and Header::From mirror each other field
 * by field, so a change to one needs the same change in the other.
 */
#include <testsupport/veld200wirebytes.h>

namespace veld200wirebytes {

// The layout is 80 bytes: args from 16, the air values from 32, two 16-bit values at 48 and 50,
// and scope from 52. The first and last words keep the other byte order.
ByteWriter Header::bytes() const {
  ByteWriter w;
  w.u32(magic); // as the sender holds it
  w.be32(command).be32(version).be32(length);
  for (int32_t a : arg) w.be32(static_cast<uint32_t>(a));
  w.be32(static_cast<uint32_t>(air_chan)).be32(air_x).be32(air_y).be32(air_thresh);
  w.be16(rpc_dac).be16(rpc_ir);
  for (int i = 0; i < 6; ++i) w.be32(static_cast<uint32_t>(scope[i]));
  w.i32(scope[6]); // as the sender holds it
  return w;
}

namespace {
uint32_t Be32(std::vector<uint8_t> const &b, size_t at) {
  // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would not
  // fit when shifted by 24.
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
uint32_t Le32(std::vector<uint8_t> const &b, size_t at) {
  return static_cast<uint32_t>(b[at + 3]) << 24 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 1]) << 8 | b[at];
}
} // namespace

// Needs 80 readable bytes from o on, since the subscripts check nothing. The magic and length are
// taken as they come; judging them is left to the caller.
Header Header::From(std::vector<uint8_t> const &b, size_t o) {
  Header h;
  h.magic = Le32(b, o);
  h.command = static_cast<int32_t>(Be32(b, o + 4));
  h.version = static_cast<int32_t>(Be32(b, o + 8));
  h.length = static_cast<int32_t>(Be32(b, o + 12));
  for (int i = 0; i < 4; ++i) h.arg[i] = static_cast<int32_t>(Be32(b, o + 16 + 4 * i));
  h.air_chan = static_cast<int32_t>(Be32(b, o + 32));
  h.air_x = static_cast<int32_t>(Be32(b, o + 36));
  h.air_y = static_cast<int32_t>(Be32(b, o + 40));
  h.air_thresh = static_cast<int32_t>(Be32(b, o + 44));
  h.rpc_dac = static_cast<uint16_t>(b[o + 48] << 8 | b[o + 49]);
  h.rpc_ir = static_cast<uint16_t>(b[o + 50] << 8 | b[o + 51]);
  for (int i = 0; i < 6; ++i) h.scope[i] = static_cast<int32_t>(Be32(b, o + 52 + 4 * i));
  h.scope[6] = static_cast<int32_t>(Le32(b, o + 76));
  return h;
}

Header Ack(uint32_t const (&guard)[4], int32_t revision) {
  Header h(13);
  h.version = revision;
  // The guard words keep their bit patterns through the signed args, and Header::bytes turns them
  // back to unsigned.
  for (int i = 0; i < 4; ++i) h.arg[i] = static_cast<int32_t>(guard[i]);
  return h;
}

ByteWriter Status::bytes() const {
  ByteWriter w;
  w.text8(desc, 16).text8(date, 16).i32(rev).i32(board_id).i32(serial).i32(fpga_errors).i32(cpu_errors);
  for (Sensor const &s : sensors)
    w.u16(s.adc).u16(s.kind).f32(s.voltage).f32(s.value).i32(s.in_range).text8(s.description, 32);
  return w;
}

GainTable::GainTable(int32_t n) : count(n), freqs(100, 0.0f), gains(100 * 64, 0.0f) {}

GainTable &GainTable::record(int r, float freq) {
  freqs[static_cast<size_t>(r)] = freq;
  return *this;
}

GainTable &GainTable::gain(int r, int coil, int stage, float value) {
  // Gains lie by record, then coil, then stage: record 2, coil 3, stage 5 is 2 * 64 + 3 * 8 + 5 =
  // 157.
  gains[static_cast<size_t>(r) * 64 + static_cast<size_t>(coil) * 8 + static_cast<size_t>(stage)] = value;
  return *this;
}

ByteWriter GainTable::bytes() const {
  ByteWriter w;
  // The second word is the full size: three words, then 100 records of 2 + 64 floats, so 12 + 100
  // * 264 = 26412. All 100 records are written whatever the count says; unset ones hold zeros.
  w.i32(0).i32(26412).count(count, 100);
  for (int r = 0; r < 100; ++r) {
    w.f32(freqs[static_cast<size_t>(r)]).f32(0);
    for (int i = 0; i < 64; ++i) w.f32(gains[static_cast<size_t>(r) * 64 + static_cast<size_t>(i)]);
  }
  return w;
}

ByteWriter Balance(std::vector<int32_t> const &percents, std::vector<int32_t> const &results) {
  ByteWriter w;
  for (int32_t p : percents) w.i32(p);
  for (int32_t r : results) w.i32(r);
  return w;
}

ByteWriter Progress(std::vector<std::vector<int32_t>> const &steps) {
  ByteWriter w;
  // A step with fewer than three values throws std::out_of_range; values past the third are
  // ignored.
  for (auto const &s : steps) w.i32(s.at(0)).i32(s.at(1)).i32(s.at(2));
  return w;
}

ByteWriter Samples(std::vector<int16_t> const &values) {
  ByteWriter w;
  for (int16_t v : values) w.i16(v);
  return w;
}

ByteWriter LinkSetup(int32_t sendCount, int32_t recvCount, int32_t packetSize, bool randomSizes,
                     std::vector<uint8_t> const &pattern) {
  ByteWriter w;
  w.be32(sendCount).be32(recvCount).be32(packetSize).be32(randomSizes ? 1 : 0).bytes(pattern);
  return w;
}

ByteWriter LinkChunk(int32_t length, int32_t offset, std::vector<uint8_t> const &pattern) {
  ByteWriter w;
  w.be32(static_cast<uint32_t>(length)).be32(static_cast<uint32_t>(offset));
  // A range outside the pattern sends the two header words alone, with length and offset
  // unaltered. For a 10-byte pattern, length 4 at offset 6 still has data, at offset 7 none. The
  // sign tests come first because a negative number would turn huge as size_t.
  if (length > 0 && offset >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(length) <= pattern.size())
    w.bytes(std::vector<uint8_t>(pattern.begin() + offset, pattern.begin() + offset + length));
  return w;
}

ByteWriter TestLinkOptions(int32_t iterations, int32_t maxBytes, bool randomCounts, int32_t packetSize,
                           bool randomPackets) {
  ByteWriter w;
  w.fileHeader(L"Test Link Options", 1, 0).i32(iterations).i32(maxBytes).u8(randomCounts).i32(packetSize).u8(
      randomPackets);
  return w;
}

} // namespace veld200wirebytes
