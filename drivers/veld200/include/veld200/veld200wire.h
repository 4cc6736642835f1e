// What the VELD-200 and its host share beyond the byte layouts: the ports,
// the command numbers, the sizes of the records, the guard words that prove
// an acknowledgement or an abort genuine, and the address an instrument has
// when it leaves the factory. Plain C++: the simulated instrument includes it too.
#pragma once
#include <cstdint>

namespace veld200wire {

int const TCP_PORT = 57619;   // every command and the acquisition stream
int const ABORT_PORT = 58193; // the abort datagram (UDP)

// The address of a new instrument, until the probe's setting names another.
char const FACTORY_ADDRESS[] = "192.168.1.200";

// Commands of the 80-byte header.
enum Command {
  CMD_NONE = 0,
  CMD_DATA_BLOCK = 1,
  CMD_READ_CONFIG = 2,
  CMD_WRITE_CONFIG = 3,
  CMD_MODE = 4,
  CMD_SCOPE = 5,
  CMD_CALIBRATE = 6,
  CMD_READ_GAINS = 7,
  CMD_BALANCE = 8,
  CMD_REF_NULL = 9,
  CMD_LINK_TEST = 10,
  CMD_READ_STATUS = 11,
  CMD_ACK = 13,
  CMD_ABORT = 14,
  CMD_RPC_SPEED = 15
};

uint32_t const HEADER_MAGIC = 0x12345678;
int32_t const HEADER_VERSION = 1;
int const HEADER_SIZE = 80;

// The four words of every acknowledgement, in arg0 to arg3.
uint32_t const ACK_GUARD[4] = {0x56C2A0D5u, 0x3E9F1B47u, 0xA4D1E063u, 0x0B7C59F2u};
// The word of the abort datagram, in arg0.
uint32_t const ABORT_GUARD = 0xAB0C72E1u;

// Sizes of what travels after a header.
int const IMAGE_SIZE = 6144;
int const REF_NULL_TABLE_SIZE = 2240;
int const REF_NULL_PROGRESS_SIZE = 12;
int const TESTER_STATUS_SIZE = 436;
int const GAIN_CAL_RECORD_SIZE = 264;
int const GAIN_CAL_RECORDS = 100;
int const GAIN_CAL_TABLE_SIZE = 12 + GAIN_CAL_RECORDS * GAIN_CAL_RECORD_SIZE; // 26412
int const BALANCE_RESULT_SIZE = 32; // a word per coil
int const LINK_PATTERN_SIZE = 10240;
int const LINK_SETUP_SIZE = 16 + LINK_PATTERN_SIZE; // 10256
int const LINK_CHUNK_HEADER_SIZE = 8;

} // namespace veld200wire
