// The Miz43 instrument's data: cal folders named by a two-digit cal number
// and a leg letter, tube files named by kind, row, column and file number,
// a 2040-byte big-endian header in front of the samples.
#pragma once
#include <basislib/datalinker.h>

class BASISLIB_API Miz43DataLinker : public DataLinker {
public:
  static int const HEADER_BYTES = 2040;
  static int const MAX_CHAN = 32; // channel records of the header

  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
};

// A channel's frequency in Hz from its frequency code: below 100 kHz as
// they are, else a mantissa and a power of ten (last digit).
BASISLIB_API int Miz43Frequency(int code);
// The header's span (16-bit) from the file's: × 248, held within 1 to 65535.
BASISLIB_API uint16_t Miz43Span(int16_t span);
