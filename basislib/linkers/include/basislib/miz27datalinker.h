// The Miz27 instrument's data: any folder of the data folder is a cal (its
// name gives component, leg and number when it follows the instrument's
// naming), tube files named by numbers, a 4096-byte big-endian header in
// front of the samples, messages named by their file number.
#pragma once
#include <basislib/datalinker.h>

class BASISLIB_API Miz27DataLinker : public DataLinker {
public:
  static int const HEADER_BYTES = 4096;
  static int const MAX_CHAN = 8; // frequency codes of the header

  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
};

// A channel's frequency in Hz from its code: (code / 10) × 10^(code mod 10),
// a negative remainder dividing, truncated toward zero.
BASISLIB_API int Miz27Frequency(int code);
// The cal a folder of the data folder stands for, from its full path.
BASISLIB_API CalInfo Miz27CalFolder(JString const &path);
