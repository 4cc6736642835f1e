// The Vortex system's "*.DAT" files: one cal on the data folder, tube files
// named by file number, row and column, a 22484-byte little-endian header
// with UTF-16 texts that carries most of the common header.
#pragma once
#include <basislib/datalinker.h>

class BASISLIB_API VortexDataLinker : public DataLinker {
public:
  static int const HEADER_BYTES = 22484;
  static int const CHAN_RECORDS = 12248;
  static int const CHAN_BYTES = 40;
  // The channel records that fit the header.
  static int const MAX_CHAN = (HEADER_BYTES - CHAN_RECORDS) / CHAN_BYTES;

  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;
};
