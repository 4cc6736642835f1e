// What the instrument answers besides images and headers: its status, its
// gain calibration table and the progress of a reference null. All of them
// travel little-endian, as this machine holds them, and are read whole into
// these records; texts from the instrument are cut at their fields' ends.
#pragma once
#include <veld200/veld200wire.h>
#include <tavik/jstring.h>
#include <cstdint>

// One of the instrument's eight sensors.
struct SensorReading {
  uint16_t adc;
  uint16_t kind; // 0 volts, 1 degrees Celsius
  float voltage;
  float value;
  int32_t in_range; // non-zero: in range
  char description[32];

  JString descriptionText() const;
};

// The answer to the status command.
struct TesterStatus {
  char firmware_desc[16];
  char firmware_date[16];
  int32_t firmware_rev;
  int32_t board_id;
  int32_t board_serial;
  int32_t fpga_fifo_errors;
  int32_t cpu_fifo_errors;
  SensorReading sensors[8];

  // Before the first read: empty texts, revision, identity and serial -1, the rest zero.
  TesterStatus() { clear(); }
  void clear();
  JString firmwareDescText() const;
  JString firmwareDateText() const;
};

// The real gains of one calibrated frequency: gain[coil][stage] in V/V.
struct GainCalRecord {
  float freq; // Hz
  float unused;
  float gain[8][8];
};

// The answer to the read-gains command: a head and room for 100 records.
struct GainCalTable {
  int32_t zero;
  int32_t size;  // 26412
  int32_t count; // records the instrument filled
  GainCalRecord records[veld200wire::GAIN_CAL_RECORDS];

  GainCalTable() { clear(); }
  // Head 0, 26412, 0 and every record zero.
  void clear();
  // Before a read the head is set again; the answer overwrites all of it.
  void prepareRead();
  // The records to show: the count, kept within the table (an instrument's
  // count outside 0..100 gives what the table can hold).
  int numRecords() const;
  float gainOf(int record, int coil, int stage) const { return records[record].gain[coil][stage]; }
};

// One step of a reference null: slot, slice and coil from 0; slot -1 ends the series.
struct RefNullProgress {
  int32_t slot;
  int32_t slice;
  int32_t coil;
};

static_assert(sizeof(SensorReading) == 48, "a sensor reading is 48 bytes");
static_assert(sizeof(TesterStatus) == veld200wire::TESTER_STATUS_SIZE, "the status is 436 bytes");
static_assert(sizeof(GainCalRecord) == veld200wire::GAIN_CAL_RECORD_SIZE, "a calibration record is 264 bytes");
static_assert(sizeof(GainCalTable) == veld200wire::GAIN_CAL_TABLE_SIZE, "the gain table is 26412 bytes");
static_assert(sizeof(RefNullProgress) == veld200wire::REF_NULL_PROGRESS_SIZE, "progress is 12 bytes");
