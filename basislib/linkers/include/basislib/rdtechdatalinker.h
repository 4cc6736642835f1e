// RD Tech instruments' "*.dat" files: one cal on the data folder, tube files
// named by row and column, a little-endian container whose section-contents
// group points to the data header, the channel information and the samples.
#pragma once
#include <basislib/datalinker.h>

class BASISLIB_API RDTechDataLinker : public DataLinker {
public:
  static int const MAX_CHAN = 48;

  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
};

// What the container gives the header.
struct BASISLIB_API RDTechInfo {
  int32_t num_chan = 0;
  int32_t num_sample = 0;
  int32_t row = 0;
  int32_t col = 0;
  int32_t sample_rate = 0;
  uint32_t data_offset = 0;
  int32_t freq[RDTechDataLinker::MAX_CHAN] = {}; // kHz
};

// Reads the container from the start of the file; false after the error box
// of the step that failed.
BASISLIB_API bool ReadRDTechContainer(JFile &file, RDTechInfo &info);
