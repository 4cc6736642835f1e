// The DDA4 family of other systems' formats (Anser, Miz40, Vortanet, DCR): a
// 1024-byte header in one of three byte layouts in front of fixed-size
// samples, and messages, summaries and tape indexes stored as 80-column
// character screens. The members differ in how cals and files are named, in
// the layout of the header and in a few details.
#pragma once
#include <basislib/datalinker.h>
#include <basislib/textscreen.h>
#include <cstdint>

struct BASISLIB_API DDA4Test {
  int16_t freq; // kHz
  uint8_t coil; // bit c: coil c+1 of the board is recorded
};

struct BASISLIB_API DDA4Chan {
  int16_t chan, freq, span, rot, coil;
};

// The decoded header, in host byte order.
struct BASISLIB_API DDA4Header {
  static uint32_t const DATA_IDENT = 0x55550200;
  static int const NUM_TEST = 4, NUM_CHAN_REC = 24, BLOCK_BYTES = 1024;

  uint32_t ident;
  int32_t tic_time; // hundredths of a second of the day
  int32_t tic_date; // days from 1 January 1980
  int32_t id, row, col;
  char id_name[5], row_name[5], col_name[5];
  int32_t block, prev_block;
  DDA4Test test[NUM_TEST];
  int32_t delay; // microseconds
  char config[17];
  int32_t screen, num_chan, bytes_per_sample;
  int32_t reserved[3];
  DDA4Chan chan[NUM_CHAN_REC];
  char time[30];
  int32_t sample_rate;

  DDA4Header() { clear(); }
  // All zero; every channel record's COIL 1.
  void clear();
};

// The three byte layouts of the 1024-byte block (big-endian numbers).
enum DDA4Layout { DDA4_LAYOUT_A, DDA4_LAYOUT_B_MIZ40, DDA4_LAYOUT_B_VORTANET, DDA4_LAYOUT_C };
BASISLIB_API void ConvertDDA4Header(DDA4Layout layout, uint8_t const *block, DDA4Header &h);

class BASISLIB_API DDA4DataLinker : public DataLinker {
public:
  static int const MESSAGE_OFFSET = 1024, MESSAGE_CELLS = 1520, SUMMARY_CELLS = 1760;
  static int const MAP_SIZE = 32;

  DDA4DataLinker();
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  JString readMessage(JString const &file) override;
  // Fills the screen with the text of the file chosen by its name and extension.
  virtual void getText(JString const &file, JString const &name, JString const &ext) = 0;
  virtual void convertHeader(DDA4Header &h, uint8_t const *block) = 0;

  // The header dump of a data file (a box on failure).
  void showHeader(JString const &file);
  // Cells of a file into the screen (a box on failure; the screen keeps what it had).
  void loadScreen(JString const &file, int offset, int cells);
  // Reads and checks the 1024-byte block into the linker's header.
  void readRawHeader(JFile &file);
  // The common header from a data file.
  void fillHeader(JFile &file, TolvaranHeader &h, wchar_t const *format, int byteOrder);
  // The 1-based channel numbers of the boards' coils; the number of channels.
  int buildChannelMap();

  DDA4Header const &getHeader() const { return header; }
  int channelOf(int board, int coil) const { return chan_map[board * 8 + coil]; }
  TextScreen &getScreen() { return screen; }

protected:
  DDA4Header header;
  int chan_map[MAP_SIZE];
  TextScreen screen;
};

class BASISLIB_API AnserDataLinker : public DDA4DataLinker {
public:
  wchar_t const *getName() const override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  void getText(JString const &file, JString const &name, JString const &ext) override;
  void convertHeader(DDA4Header &h, uint8_t const *block) override;
};

class BASISLIB_API Miz40DataLinker : public DDA4DataLinker {
public:
  wchar_t const *getName() const override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  void getText(JString const &file, JString const &name, JString const &ext) override;
  void convertHeader(DDA4Header &h, uint8_t const *block) override;
};

class BASISLIB_API VortanetDataLinker : public DDA4DataLinker {
public:
  wchar_t const *getName() const override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  void getText(JString const &file, JString const &name, JString const &ext) override;
  void convertHeader(DDA4Header &h, uint8_t const *block) override;
};

class BASISLIB_API DCRDataLinker : public DDA4DataLinker {
public:
  wchar_t const *getName() const override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  void getText(JString const &file, JString const &name, JString const &ext) override;
  void convertHeader(DDA4Header &h, uint8_t const *block) override;
};

// A Miz40 channel frequency: FREQ × 1000 read as a mantissa (all digits of
// FREQ but the last) and a power of ten (its last digit), in whole numbers.
BASISLIB_API uint32_t Miz40Frequency(uint32_t f);
