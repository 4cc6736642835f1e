// The newer Anser system's tapes copied to disk: REEL folders (optionally in
// DISK_ folders that name site, leg and component), data files with a
// variable-size big-endian header, messages, an end-of-data marker, and the
// cal's site data from "summary.kaf" or the "TAPE.INDEX" screen.
#pragma once
#include <basislib/datalinker.h>
#include <basislib/textscreen.h>
#include <sampleio/tolvaranheader.h>
#include <cstdint>

struct BASISLIB_API NewAnserTest {
  int32_t freq; // kHz
  int32_t coil; // bit mask
};

struct BASISLIB_API NewAnserChan {
  int16_t chan, freq, span, rot, coil, mode, context; // freq: kHz of the record's test
};

// The decoded header, in host byte order.
struct BASISLIB_API NewAnserHeader {
  static uint32_t const DATA_IDENT = 0x55550200;
  static int32_t const NEW_VERSION = 0x10875;
  static int const MIN_SIZE = 1024, MAX_SIZE = 65536;
  static int const MAX_TEST = 32, MAX_SLOT = 320;

  uint32_t ident;
  int32_t tic_time; // seconds since 1970
  int32_t header_size;
  int32_t id, row, col;
  char id_name[4], row_name[4], col_name[4];
  int32_t delay;
  int32_t num_chan, bytes_per_sample;
  int32_t direction;
  int32_t version;
  int32_t sample_rate;
  int32_t test0; // the frequency of test number 0
  NewAnserTest test[MAX_TEST];
  char config[64];
  int32_t slot[MAX_SLOT];
  NewAnserChan chan[MAX_SLOT];

  NewAnserHeader() { clear(); }
  void clear();
  bool isNew() const { return version == NEW_VERSION; }
  int numTest() const { return isNew() ? 32 : 8; }
  int numSlot() const { return isNew() ? 320 : 256; }
};

// Decodes a header block of header_size bytes; a block too small for the
// tables it points into, or counts and indexes outside them, are refused.
BASISLIB_API void DecodeNewAnserHeader(uint8_t const *block, int size, NewAnserHeader &h);

class BASISLIB_API NewAnserDataLinker : public DataLinker {
public:
  static int const MESSAGE_OFFSET = 1024, MESSAGE_CELLS = 1520, SUMMARY_CELLS = 1760;
  // Started on a ".KAF" file chosen in the viewer; WordPad unless a test sets another.
  typedef bool (*EditorStart)(wchar_t const *file, bool mustExist);

  NewAnserDataLinker();
  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;

  // What the viewer shows of a file.
  void fillScreen(JString const &file, JString const &name, JString const &ext);
  void readRawHeader(JFile &file);
  void readSummary(JString const &kafFile);
  void readTapeIndex(JString const &indexFile);
  void showHeader(JString const &file);
  void loadScreen(JString const &file, int offset, int cells);

  NewAnserHeader const &getHeader() const { return header; }
  TolvaranHeader const &getSummaryHeader() const { return summary; }
  TextScreen &getScreen() { return screen; }
  void setEditorStart(EditorStart start) { editor_start = start; }

private:
  NewAnserHeader header;
  TextScreen screen;
  TolvaranHeader summary;
  EditorStart editor_start;
};

// The cal a REEL folder stands for, from its path; false when it fits no form.
BASISLIB_API bool ParseNewAnserCal(JString const &path, CalInfo &info);
