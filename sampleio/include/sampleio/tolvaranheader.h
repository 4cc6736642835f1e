// TolvaranHeader: the record at the front of every raw data file, with its
// channel list (ChannelInfo) and the coil records of old headers (CoilInfo).
#pragma once
#include <sampleio/lookuprecords.h>
#include <tavik/jdatetime.h>
#include <cstdint>

// Channel type codes: what a sample record holds at a channel's offset.
enum ChanTypeCode {
  CHAN_IDX = 0,
  CHAN_TIME = 1,
  CHAN_DATA16 = 2,
  CHAN_DATA32 = 3,
  CHAN_RMS = 4,
  CHAN_GAIN = 5,
  CHAN_ENC = 6,
  CHAN_STAT = 7,
  CHAN_INPUT = 8,
  CHAN_OVER = 9,
  CHAN_FLAGS = 10
};

// Coil modes.
enum CoilMode { COIL_ABS = 1, COIL_DIF = 2, COIL_TRG = 3 };

class SAMPLEIO_API ChannelInfo {
public:
  static constexpr int version = 6;
  static constexpr int minFileBytes = 20; // a version-1 record

  uint16_t num;
  uint16_t type;
  uint16_t index; // among the channels of its kind
  uint16_t offset; // within a sample record
  uint16_t size;
  uint32_t freq;
  uint16_t span;
  double y_factor;
  uint16_t rot;
  uint16_t tester_coil; // for ENC channels the encoder number
  uint16_t probe_coil;
  uint16_t slot;
  uint16_t slice;
  uint16_t driver;
  float drive_gain; // 1.0 is 100 %
  int16_t coil_gain;
  uint16_t coil_mode;

  ChannelInfo() { clear(); }
  void clear();
  // Only number, frequency, span, rotation, tester coil and slot make two channels equal.
  bool operator==(ChannelInfo const &o) const;
  bool operator!=(ChannelInfo const &o) const { return !(*this == o); }
  bool isDataChan() const { return type == CHAN_DATA16 || type == CHAN_DATA32; }
  wchar_t const *getCoilText() const;
};

SAMPLEIO_API void IO(JFile &f, ChannelInfo *chan);

// A coil record of headers of version 2 or lower, read only to be skipped.
class SAMPLEIO_API CoilInfo {
public:
  static constexpr int minFileBytes = 4 + 4 * 4;
  uint32_t value[4];

  CoilInfo() : value{0, 0, 0, 0} {}
  bool operator==(CoilInfo const &o) const;
};

SAMPLEIO_API void IO(JFile &f, CoilInfo *coil);

class SAMPLEIO_API TolvaranHeader {
public:
  static constexpr int version = 5;
  static constexpr int MAX_CHAN = 1024;
  static constexpr int MAX_STD = 3;
  static constexpr int MAX_COIL = 64; // in headers of version 2 or lower
  static constexpr int NUM_OPER = 2;

  // The toolkit file-header type of raw data files, "EC Data File".
  static JString data_file_type;

  uint32_t file_size;
  uint32_t data_offset;
  uint32_t num_sample;
  SiteInfo site;
  uint32_t entry_number; // file number within the cal
  JString file_name;
  JString soft_rev;
  JString outage_name;
  JDateTime outage_date;
  uint32_t cal_num;
  uint32_t is_std;
  uint32_t row;
  uint32_t col;
  uint32_t sec;
  int32_t leg; // 0 cold, 1 hot, 2 U-bend, -1 unknown
  JDateTime acq_time;
  EquipInfo pusher;
  int32_t pusher_dir;
  float probe_speed;
  uint32_t rpc_rpm;
  ProbeInfo probe;
  uint32_t sample_rate;
  uint32_t bytes_per_sample;
  EquipInfo tester;
  JString config_name;
  uint32_t num_chan;
  ChannelInfo chan[MAX_CHAN];
  EquipInfo robot;
  JString conv_format;
  JString conv_file_name;
  int32_t conv_byte_order; // 1 little-endian, 0 16-bit units swapped
  UserInfo oper[NUM_OPER];
  uint32_t num_std;
  StandardInfo std[MAX_STD];
  JString procedure;
  JString comment;
  int32_t disk;
  int32_t disk_letter; // 0 is 'A'

  // In memory only.
  int num_data_chan; // DATA16 and DATA32
  int num_rms_chan;
  int num_gain_chan;
  int num_time_chan;
  int num_flags_chan;
  int num_idx_chan;
  int num_enc_chan;
  int num_stat_chan;
  int32_t size_pos; // file position just behind the record's version
  // The time-zone offset the file was written in (seconds west of UTC), as
  // the last read took it; NO_TIME_ZONE when none was read.
  int32_t file_zone;
  bool linker_flag;
  int32_t chan_map[MAX_CHAN];

  TolvaranHeader();
  // Leaves the channel records themselves alone.
  void reset();

  static constexpr int32_t NO_TIME_ZONE = INT32_MIN;
  // The zones of the earth: a record with an offset beyond them is damaged.
  static constexpr int32_t MAX_TIME_ZONE = 14 * 3600;

  // Reading takes the record over only when all of it was read; a failed read
  // leaves this header as it was. Reading never changes the process's time
  // zone: the reader of a whole file gives the file's zone to the process
  // (takeTimeZone) once all of the file was taken, so that a file refused
  // after its header leaves the zone alone.
  void IO(JFile &f);
  // Reads the header of the file and takes its zone.
  void read(JString const &path);
  // Later local times of the process are shown in the zone the file was
  // written in; nothing when no zone was read.
  void takeTimeZone() const;
  void write(JFile &f);
  void write(JString const &path);
  void update(JFile &f, int numSample);
  void setFileName(JString const &dataDir);

  void validate();
  void compressLists();
  void clearChanCounts();
  void computeChanCounts();
  bool has32BitData() const;
  int numUsedSlot() const;
  bool isTesterCoilUsed(int coil) const;
  bool isEncoderUsed(int enc) const;
  int getChanMode(int i) const { return chan[i].coil_mode; }
  int getBytesPerSample() const { return bytes_per_sample; }

  bool operator==(TolvaranHeader const &o) const;
  bool operator!=(TolvaranHeader const &o) const { return !(*this == o); }

  // Writes dumpText() to the log.
  void print();
  JString dumpText() const;

private:
  void transfer(JFile &f, int32_t *zoneOffset);
};

SAMPLEIO_API bool IsConfigChange(TolvaranHeader const &a, TolvaranHeader const &b);

// The C run time's time-zone offset of the process, seconds west of UTC.
SAMPLEIO_API long GetProcessTimeZone();
SAMPLEIO_API void SetProcessTimeZone(long secondsWest);
