// Fixtures of what travels between a VELD-200 and its host, written field by
// field from the protocol's tables and independent of the driver's code: the
// 80-byte header (magic and the scope's last word little-endian, the rest in
// network order), the instrument's answers (status, gain table, balance,
// reference-null progress, scope samples), the link test's setup and chunks.
#pragma once
#include <testsupport/bytes.h>
#include <cstdint>
#include <string>
#include <vector>

namespace veld200wirebytes {

struct Header {
  uint32_t magic = 0x12345678;
  int32_t command = 0;
  int32_t version = 1;
  int32_t length = 80;
  int32_t arg[4] = {0, 0, 0, 0};
  int32_t air_chan = -1, air_x = 0, air_y = 0, air_thresh = 0;
  uint16_t rpc_dac = 0, rpc_ir = 0;
  int32_t scope[7] = {0, 0, 0, 0, 4096, 0, 0};

  explicit Header(int32_t command = 0) : command(command) {}
  // The 80 bytes as they travel.
  ByteWriter bytes() const;
  // A header from 80 travelled bytes (for what a peer received).
  static Header From(std::vector<uint8_t> const &bytes, size_t offset = 0);
};

// The acknowledgement the instrument sends for a configuration (command 13 with the guard words).
Header Ack(uint32_t const (&guard)[4], int32_t revision = 1);

struct Sensor {
  uint16_t adc = 0, kind = 0;
  float voltage = 0, value = 0;
  int32_t in_range = 0;
  std::string description;
};

struct Status {
  std::string desc, date;
  int32_t rev = 0, board_id = 0, serial = 0, fpga_errors = 0, cpu_errors = 0;
  Sensor sensors[8];
  ByteWriter bytes() const; // 436 bytes
};

// The gain table: head (0, 26412, count) and 100 records; gain(record, coil, stage).
class GainTable {
public:
  explicit GainTable(int32_t count);
  GainTable &record(int r, float freq);
  GainTable &gain(int r, int coil, int stage, float value);
  ByteWriter bytes() const; // 26412 bytes, the count marked

private:
  int32_t count;
  std::vector<float> freqs;
  std::vector<float> gains; // 100 x 64
};

// A balance answer: the percentages, then eight result words.
ByteWriter Balance(std::vector<int32_t> const &percents, std::vector<int32_t> const &results);
// Reference-null progress records (slot, slice, coil), each 12 bytes.
ByteWriter Progress(std::vector<std::vector<int32_t>> const &steps);
// Scope samples, 16 bits each.
ByteWriter Samples(std::vector<int16_t> const &values);

// The link test: the setup record and one chunk.
ByteWriter LinkSetup(int32_t sendCount, int32_t recvCount, int32_t packetSize, bool randomSizes,
                     std::vector<uint8_t> const &pattern);
ByteWriter LinkChunk(int32_t length, int32_t offset, std::vector<uint8_t> const &pattern);

// "config\system\testlink.opt".
ByteWriter TestLinkOptions(int32_t iterations, int32_t maxBytes, bool randomCounts, int32_t packetSize,
                           bool randomPackets);

} // namespace veld200wirebytes
