/*
 * Turns Miz27 folders and files into the program's cals, entries and headers. findCals makes a cal
 * of each folder under a root, or falls back to RootCal when there is none. scanCal then lists one
 * cal's folder and hands the files to addEntry, which tells data from messages by the file name
 * alone. readHeader and readMessage each work on a single file and keep nothing between calls.
 */
#include <basislib/miz27datalinker.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <climits>
#include <cstring>

using namespace foreign;

namespace {
int const MESSAGE_OFFSET = 1024;
int const MESSAGE_LINES = 32;
int const LINE_BYTES = 79;

// The last run of digits in the text; 1 when it holds none.
int LastDigitRun(JString const &text) {
  // Both scans run backwards: "AB12C007X" first drops the X, then walks over 007 and stops at the
  // C, so 12 is not reached.
  int end = text.length();
  while (end > 0 && !(text[end - 1] >= L'0' && text[end - 1] <= L'9')) --end;
  if (end == 0) return 1;
  int begin = end;
  while (begin > 0 && text[begin - 1] >= L'0' && text[begin - 1] <= L'9') --begin;
  return DecimalValue(text(begin, end));
}
} // namespace

int Miz27Frequency(int code) {
  // The last digit of the code is a power of ten and the digits before it are the value: 4003
  // gives 400 * 10^3 = 400000. Remainders keep the sign in C++, so a negative code runs the
  // dividing loop instead.
  double f = code / 10;
  int power = code % 10;
  for (int i = 0; i < power; ++i) f *= 10;
  for (int i = 0; i > power; --i) f /= 10;
  // Clamped before the cast, because converting a double outside the range of int is undefined:
  // code 32767 means 3276 * 10^7 and ends as INT_MAX.
  return f >= INT_MAX ? INT_MAX : f <= INT_MIN ? INT_MIN : static_cast<int>(f);
}

CalInfo Miz27CalFolder(JString const &path) {
  CalInfo info;
  info.dir_name = path;
  JString name = GetFilePart(path);
  std::vector<wchar_t> first(static_cast<size_t>(name.length()) + 1), comp(first.size());
  wchar_t leg = 0;
  int cal = 0, used = 0;
  // %n does not count towards the 4 but tells how far the scan came, so a name with text after the
  // number fails. "AB12HCAL00007" gives comp_name "12", leg 1 and cal_num 7; the "AB" is dropped.
  if (ScanName(name, L"%2ls%2ls%lcCAL%5d%n", first.data(), comp.data(), &leg, &cal, &used) == 4 &&
      used == name.length()) {
    info.site.comp_name = comp.data();
    if (leg == L'C') info.leg = 0;
    if (leg == L'H') info.leg = 1;
    info.cal_num = cal;
  } else {
    // Searches the whole path, so a folder name without digits takes its number from a parent
    // folder that has some.
    info.cal_num = LastDigitRun(path);
  }
  return info;
}

wchar_t const *Miz27DataLinker::getName() const { return L"Miz27"; }

void Miz27DataLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList Miz27DataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"*");
  for (int i = 0; i < found.getCount(); ++i)
    if (found[i].isDirectory()) list.addCal(Miz27CalFolder(found[i].path));
  if (list.numCal() == 0) return RootCal(root);
  return list;
}

bool Miz27DataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  JString stem = NameStem(file.path), ext = NameExt(file.path);
  CalEntry entry;
  int number = 0, unused = 0;
  short row = 0, col = 0;
  if (ScanName(stem, L"%d", &number) == 1 && _wcsicmp(ext, L".MSG") == 0) {
    entry.type = CAL_ENTRY_MESSAGE;
    entry.file_num = number;
    return cal.addEntry(entry, file);
  }
  // "01200045.067" is data with file number 12, row 45 and col 67; the two digits between number
  // and row are read only to step over them.
  if (ScanName(stem, L"%03d%02d%03hd", &number, &unused, &row) == 3 && ScanName(ext, L".%03hd", &col) == 1) {
    entry.type = CAL_ENTRY_DATA;
  } else {
    wchar_t kind = 0;
    if (!ReadLetterName(stem, kind, row, col, number)) return false;
    if (kind == L'D')
      entry.type = CAL_ENTRY_DATA;
    else if (kind == L'M')
      entry.type = CAL_ENTRY_MESSAGE;
    else
      return false;
  }
  entry.file_num = number;
  entry.row = row;
  entry.col = col;
  return cal.addEntry(entry, file);
}

void Miz27DataLinker::scanCal(Cal &cal) {
  JArray<JFileInfo> found = ListFolder(cal.getDirName(), L"*.*");
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], -1);
}

void Miz27DataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  Block b = ReadBlock(file, HEADER_BYTES);
  h.row = static_cast<uint32_t>(b.decimal(12, 4));
  h.col = static_cast<uint32_t>(b.decimal(16, 4));
  h.is_std = h.row == 999 && h.col == 999;
  h.sec = 0;
  int32_t period = b.be32(52);
  // The period is in microseconds per sample, so 2500 gives 400 samples a second; 0 is kept away
  // from the division.
  h.sample_rate = period ? static_cast<uint32_t>(1000000 / period) : 0;
  h.bytes_per_sample = b.beU32(76);
  if (h.bytes_per_sample == 0) Refuse(file, "Corrupt Miz27 header: bytes_per_sample=%d.", 0);
  int32_t chans = b.be32(72);
  // Has to precede the loop below, where the count bounds the index into h.chan. Reading it signed
  // lets a negative count be caught here.
  if (chans < 0 || chans > MAX_CHAN) Refuse(file, "Corrupt Miz27 header: %d channels.", chans);
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.data_offset = HEADER_BYTES;
  h.num_sample = SampleCount(h.file_size, HEADER_BYTES, h.bytes_per_sample);
  h.num_chan = static_cast<uint32_t>(chans);
  for (int i = 0; i < chans; ++i) {
    ChannelInfo &c = h.chan[i];
    c.num = static_cast<uint16_t>(i);
    c.freq = static_cast<uint32_t>(Miz27Frequency(b.be16(1046 + 2 * static_cast<size_t>(i))));
    c.span = 20;
    c.rot = 0;
    c.tester_coil = 1;
    c.probe_coil = 1;
    c.slot = 1;
  }
  SetConversion(h, L"Miz27", file, 0);
}

JString Miz27DataLinker::readMessage(JString const &file) {
  ScreenLines lines(MESSAGE_LINES, LINE_BYTES);
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    f.seekTo(MESSAGE_OFFSET);
    for (int line = 0; line < MESSAGE_LINES; ++line) {
      char buffer[LINE_BYTES];
      // Bytes that the read does not fill stay underscores instead of being undefined.
      std::memset(buffer, '_', LINE_BYTES);
      f.read(buffer, LINE_BYTES, true);
      // Bytes from 128 up become blanks whether char is signed or not: as signed values they are
      // below 32, as unsigned ones above 126.
      for (char &c : buffer)
        if (c < 32 || c > 126) c = ' ';
      lines.add(buffer, LINE_BYTES);
    }
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1160), "Could not read Miz27 message.");
  }
  // Declared outside the try, the lines gathered before a failure are still returned.
  return lines.text();
}
