// The Miz30 instrument's data: cal folders named "SG..CAL.....", tube files
// named by kind, row, column and file number, an 8192-byte big-endian header
// in front of the samples, messages as lines of text, and cal summaries,
// which the viewer shows.
#pragma once
#include <basislib/datalinker.h>
#include <cstdint>
#include <vector>

class BASISLIB_API Miz30DataLinker : public DataLinker {
public:
  static int const HEADER_BYTES = 8192;
  static int const SUMMARY_BYTES = 11812;
  static int const MAX_CHAN = 64; // channel records of the header

  Miz30DataLinker();
  wchar_t const *getName() const override;
  void viewFile(JWindow *parent, JString const &dir, JString const &file) override;
  CalList findCals(JString const &root) override;
  bool addEntry(Cal &cal, JFileInfo const &file, int position) override;
  void scanCal(Cal &cal) override;
  void readHeader(JFile &file, TolvaranHeader &header) override;
  JString readMessage(JString const &file) override;

  // Reads a summary file's first 11812 bytes into the summary block (a box on failure).
  void readSummary(JString const &file);
  // Texts and numbers of the summary block, for the viewer.
  JString summaryText(size_t at, size_t field) const;
  int32_t summaryInt(size_t at) const;

private:
  std::vector<uint8_t> summary; // shared by every viewer opened later
};

// The header's span of a channel's per-volt scale value v: 2 / v, cut to
// whole numbers within 1 to 65535, when v > 0; else 20.
BASISLIB_API uint16_t Miz30Span(double v);
