/*
 * Reads Miz43 cal folders, data headers and messages. Names decide what a folder or file is:
 * findCals takes number and leg from the folder name, and scanCal passes the files of a cal to
 * addEntry, which splits the file name into type, row, col and number. readHeader accepts a file
 * only by its ident word and then fills the common header. No state is kept between calls.
 */
#include <basislib/miz43datalinker.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <cstring>

using namespace foreign;

namespace {
uint32_t const DATA_IDENT = 0x55550200;
int const MESSAGE_LINES = 22;
int const LINE_BYTES = 80;
} // namespace

int Miz43Frequency(int code) {
  // Codes below 100 are plain thousands, so 35 gives 35000. From 100 up the last digit is a power
  // of ten: 4003 gives 400 * 10^3 = 400000.
  if (code < 100) return code * 1000;
  double f = code / 10;
  for (int i = 0; i < code % 10; ++i) f *= 10;
  // The largest 16-bit code, 32767, would give 3276 * 10^7; it is held at INT32_MAX because the
  // cast would be undefined beyond that.
  return f > INT32_MAX ? INT32_MAX : static_cast<int>(f);
}

uint16_t Miz43Span(int16_t span) {
  // The limits are applied to the wide product, before the cut to 16 bits: 264 gives 65472, 265
  // would give 65720 and becomes 65535, and zero or a negative span becomes 1.
  int32_t v = static_cast<int32_t>(span) * 248;
  return static_cast<uint16_t>(v < 1 ? 1 : v > 65535 ? 65535 : v);
}

wchar_t const *Miz43DataLinker::getName() const { return L"Miz43"; }

void Miz43DataLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList Miz43DataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"*");
  for (int i = 0; i < found.getCount(); ++i) {
    JString stem = NameStem(found[i].path);
    int cal = 0;
    wchar_t leg = 0;
    // The stem must have eight characters, of which only the first three are used: "07HABCDE" is
    // cal 7, leg 1. A letter not listed below still makes a cal, with leg at its default.
    if (stem.length() != 8 || ScanName(stem, L"%02d%lc", &cal, &leg) != 2) continue;
    CalInfo info;
    info.cal_num = cal;
    if (leg == L'C' || leg == L'O') info.leg = 0;
    if (leg == L'H' || leg == L'I') info.leg = 1;
    info.dir_name = found[i].path;
    list.addCal(info);
  }
  return list;
}

bool Miz43DataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  wchar_t kind = 0, second = 0;
  short row = 0, col = 0;
  int number = 0;
  // "DA012034.005" gives data for row 12, col 34, file number 5. The second letter must be there
  // but is not used.
  if (ScanName(GetFilePart(file.path), L"%lc%lc%03hd%03hd.%03d", &kind, &second, &row, &col, &number) != 5)
    return false;
  CalEntry entry;
  entry.type = kind == L'D' ? CAL_ENTRY_DATA : kind == L'M' ? CAL_ENTRY_MESSAGE : kind == L'S' ? CAL_ENTRY_SUMMARY : 0;
  entry.row = row;
  entry.col = col;
  entry.file_num = number;
  return cal.addEntry(entry, file);
}

void Miz43DataLinker::scanCal(Cal &cal) {
  JArray<JFileInfo> found = ListFolder(cal.getDirName(), L"*.*");
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], -1);
}

void Miz43DataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  Block b = ReadBlock(file, HEADER_BYTES);
  uint32_t ident = b.beU32(0);
  // Checked before the other fields, so that a foreign file is reported by its ident and not by
  // some odd count.
  if (ident != DATA_IDENT) throw TavikException(1, "Data ident %X is not a Miz43 data file.", ident);
  uint32_t period = b.beU32(56);
  h.sample_rate = period ? 1000000u / period : 0;
  h.bytes_per_sample = b.u8(77);
  if (h.bytes_per_sample < 4 || h.bytes_per_sample % 4)
    throw TavikException(1, "Corrupt Miz43 header: bytes_per_sample=%d.", static_cast<int>(h.bytes_per_sample));
  int chans = b.u8(76);
  // The count comes from one unsigned byte, so only the upper bound needs a test before it indexes
  // h.chan.
  if (chans > MAX_CHAN) Refuse(file, "Corrupt Miz43 header: %d channels.", chans);
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.data_offset = HEADER_BYTES;
  h.num_sample = SampleCount(h.file_size, HEADER_BYTES, h.bytes_per_sample);
  h.num_chan = static_cast<uint32_t>(chans);
  for (int i = 0; i < chans; ++i) {
    // Records are 8 bytes long from offset 90: channel 1 starts at 98 and has its frequency code
    // at 100.
    size_t rec = 90 + 8 * static_cast<size_t>(i);
    ChannelInfo &c = h.chan[i];
    c.num = static_cast<uint16_t>(i);
    c.freq = static_cast<uint32_t>(Miz43Frequency(b.be16(rec + 2)));
    c.span = Miz43Span(b.be16(rec + 4));
    c.rot = b.beU16(rec + 6);
    c.slot = 1;
  }
  SetConversion(h, L"Miz43", file, 0);
  h.row = static_cast<uint32_t>(b.decimal(16, 4));
  h.col = static_cast<uint32_t>(b.decimal(20, 4));
  h.sec = 0;
  h.is_std = h.row == 999 && h.col == 999;
  h.config_name.clear();
}

JString Miz43DataLinker::readMessage(JString const &file) {
  ScreenLines lines(MESSAGE_LINES, LINE_BYTES);
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    f.seekTo(HEADER_BYTES);
    for (int line = 0; line < MESSAGE_LINES; ++line) {
      char buffer[LINE_BYTES];
      // What a short last line does not overwrite shows as underscores.
      std::memset(buffer, '_', LINE_BYTES);
      f.read(buffer, LINE_BYTES, true);
      lines.add(buffer, LINE_BYTES);
    }
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1164), "Could not read Miz43 message.");
  }
  return lines.text();
}
