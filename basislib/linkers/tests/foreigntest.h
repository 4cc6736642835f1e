// Ground of the foreign linkers' tests: data set 1 reading files of another
// system's format through that format's linker, on a folder tree of the test.
#pragma once
#include "../../datamodel/tests/readfixture.h"
#include <basislib/datalinker.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jfile.h>
#include <string>
#include <vector>

namespace foreigntest {

inline std::string Text(JString const &s) { return Narrow(static_cast<wchar_t const *>(s)); }

inline DataLinker &Linker(wchar_t const *name) { return *DataLinker::GetLinker(name); }

// The header a linker reads from a file, over the preset a data set gives it
// (every channel a 16-bit x,y channel at 4 bytes a place).
inline TolvaranHeader ReadHeaderOf(DataLinker &linker, std::wstring const &path) {
  TolvaranHeader h;
  for (int i = 0; i < TolvaranHeader::MAX_CHAN; ++i) {
    h.chan[i].type = CHAN_DATA16;
    h.chan[i].index = static_cast<uint16_t>(i);
    h.chan[i].offset = static_cast<uint16_t>(4 * i);
  }
  JFile f;
  f.setLiteralFileName(path.c_str());
  f.open(L"rb");
  linker.readHeader(f, h);
  return h;
}

// The refusal's text of a header the linker does not take; empty when it takes it.
inline std::string RefusalOf(DataLinker &linker, std::wstring const &path) {
  try {
    ReadHeaderOf(linker, path);
  } catch (TavikException &e) {
    return Text(e.text);
  }
  return std::string();
}

// Names found for a folder's files, in file-number order: "<kind> <file> <row> <col> <sec> <name>".
inline std::vector<std::string> EntriesOf(Cal const &cal) {
  std::vector<std::string> out;
  for (int i = 0; i < cal.numEntry(); ++i) {
    CalEntry const &e = cal[i];
    if (e.file_name.isNull()) continue;
    char line[64];
    snprintf(line, sizeof line, "%d %d %d %d %d ", e.type, e.file_num, e.row, e.col, e.sec);
    out.push_back(line + Text(GetFilePart(e.file_name)));
  }
  return out;
}

inline void MakeFile(std::wstring const &path, std::vector<uint8_t> const &bytes = {}) {
  datafile::MakeFolders(path.substr(0, path.find_last_of(L'\\')));
  WriteFileBytes(path, bytes);
}

// Data set 1 with the format's linker, on the cals it finds under a folder.
class ForeignRead : public readfixture::ReadFileTest {
protected:
  CalList cals;
  void useLinker(wchar_t const *name, std::wstring const &root) {
    ds->linker = DataLinker::GetLinker(name);
    cals = ds->linker->findCals(JString(root.c_str()));
  }
  // Opens the cal as the file list does: its identity, then its files.
  void openFoundCal(int i) {
    ds->cal.clear();
    ds->cal = cals[i];
    ds->cal.open = true;
    ds->linker->scanCal(ds->cal);
  }
  // The file number of the entry of that name; -1 when none.
  int entryNamed(std::wstring const &name) const {
    for (int i = 0; i < ds->cal.numEntry(); ++i)
      if (Text(GetFilePart(ds->cal[i].file_name)) == Narrow(name)) return i;
    return -1;
  }
  JPoint<int> point(int chan, int p) const { return ds->chans[chan].points[p]; }
};

} // namespace foreigntest
