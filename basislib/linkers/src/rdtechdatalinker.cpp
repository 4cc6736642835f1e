/*
 * Reads data files laid out as a little-endian container. The file header points to a table of
 * groups, one group points to a list of entries, and the entries give by tag the offsets of the
 * samples, the data header and the channel records. ReadRDTechContainer() follows this chain into
 * an RDTechInfo and returns false when a step fails; readHeader() turns the result into a
 * TolvaranHeader or throws. scanCal() and addEntry() place files by their names alone, without
 * reading them.
 */
#include <basislib/rdtechdatalinker.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <climits>

using namespace foreign;

namespace {
// Read as little endian. A file written in the other order gives 0x44332211 here and is refused.
uint32_t const BYTE_ORDER_MARK = 0x11223344;
// Tags are little-endian too: the bytes 'S' (0x53) and '=' (0x3d) in the file read as 0x3d53.
uint16_t const TAG_SECTION = 0x3d53; // "S="
uint16_t const TAG_SAMPLES = 0x3d57; // "W="
uint16_t const TAG_DATA_HEADER = 0x3d58; // "X="
uint16_t const TAG_CHANNELS = 0x3d59; // "Y="
// A group is 12 bytes, with its tag at byte 0, a count at 4 and an offset at 8. A channel record
// is 28 bytes, with its name in the last 24.
size_t const FILE_HEADER_BYTES = 32, GROUP_BYTES = 12, DATA_HEADER_BYTES = 1016, CHANNEL_BYTES = 28;

// Reads n bytes at an offset of the file; false when they are not all there.
bool ReadAt(JFile &file, uint32_t offset, size_t n, Block &b) {
  // seekTo() takes an int, so a larger offset from the file is refused before the cast could make
  // it negative.
  if (offset > static_cast<uint32_t>(INT_MAX) || file.seekTo(static_cast<int>(offset)) != 0) return false;
  b = Block(n);
  return file.read(b.bytes.data(), static_cast<unsigned>(n), true) == n;
}

// Returns false so that a caller can report and leave in one statement. The value fills the %d of
// the text, if it has one.
bool Fail(int number, char const *text, int value = 0) {
  ErrorBox(ERRCODE(2, number), text, value);
  return false;
}

// The decimal number that starts at the first digit of a channel's name; 0 without one.
int NameFrequency(JString const &name) {
  for (int i = 0; i < name.length(); ++i)
    if (name[i] >= L'0' && name[i] <= L'9') return DecimalValue(name(i, name.length()));
  return 0;
}

// The section-contents group's entry list: its offset and count; false after the box.
bool FindSection(JFile &file, Block const &head, uint32_t &listAt, int32_t &count) {
  int32_t groups = head.le32(16);
  uint32_t table = head.leU32(20);
  // A zero or negative group count skips the loop and ends in the "not found" box.
  for (int32_t g = 0; g < groups; ++g) {
    Block entry;
    if (!ReadAt(file, table + GROUP_BYTES * static_cast<uint32_t>(g), GROUP_BYTES, entry))
      return Fail(1172, "Could not read contents group %d.", g + 1);
    if (entry.leU16(0) != TAG_SECTION) continue;
    count = entry.le32(4);
    listAt = entry.leU32(8);
    // An offset of zero means there is no list, which counts as not found.
    if (!listAt) break;
    return true;
  }
  return Fail(1173, "Section Contents group not found.");
}
} // namespace

bool ReadRDTechContainer(JFile &file, RDTechInfo &info) {
  Block head;
  if (!ReadAt(file, 0, FILE_HEADER_BYTES, head)) return Fail(1170, "Could not read file header.");
  if (head.leU32(0) != BYTE_ORDER_MARK) return Fail(1171, "Big Endian byte ordering not supported");
  uint32_t listAt = 0;
  int32_t count = 0;
  if (!FindSection(file, head, listAt, count)) return false;
  uint32_t samples = 0, dataHeader = 0, channels = 0;
  for (int32_t e = 0; e < count; ++e) {
    Block entry;
    if (!ReadAt(file, listAt + GROUP_BYTES * static_cast<uint32_t>(e), GROUP_BYTES, entry))
      return Fail(1174, "Could not read group %d.", e + 1);
    uint16_t tag = entry.leU16(0);
    // Entries may come in any order and unknown tags are passed over. When a tag occurs twice, the
    // last one wins.
    if (tag == TAG_SAMPLES) samples = entry.leU32(8);
    if (tag == TAG_DATA_HEADER) dataHeader = entry.leU32(8);
    if (tag == TAG_CHANNELS) channels = entry.leU32(8);
  }
  Block data;
  if (!ReadAt(file, dataHeader, DATA_HEADER_BYTES, data)) return Fail(1175, "Could not read data header.");
  info.num_chan = data.le32(0);
  info.num_sample = data.le32(4);
  info.row = data.le32(8);
  info.col = data.le32(12);
  info.sample_rate = data.le32(16);
  info.data_offset = samples;
  // The reader holds 48 frequencies: a larger count is no file of this format.
  if (info.num_chan < 0 || info.num_chan > RDTechDataLinker::MAX_CHAN) return false;
  for (int32_t c = 0; c < info.num_chan; ++c) {
    Block rec;
    if (!ReadAt(file, channels + CHANNEL_BYTES * static_cast<uint32_t>(c), CHANNEL_BYTES, rec))
      return Fail(1176, "Could not read channel info %d.", c);
    // The frequency, in kHz, is taken from the channel's name: "F400" gives 400, and a name
    // without digits gives 0.
    info.freq[c] = NameFrequency(rec.text8(4, 24));
  }
  return true;
}

wchar_t const *RDTechDataLinker::getName() const { return L"RDTech"; }

void RDTechDataLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList RDTechDataLinker::findCals(JString const &root) { return RootCal(root); }

bool RDTechDataLinker::addEntry(Cal &cal, JFileInfo const &file, int position) {
  int row = 0, col = 0;
  // The stem must supply both numbers: "012034" is row 12, column 34. Other files are not added.
  if (ScanName(NameStem(file.path), L"%03d%03d", &row, &col) != 2) return false;
  CalEntry entry;
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = position;
  entry.row = static_cast<short>(row);
  entry.col = static_cast<short>(col);
  return cal.addEntry(entry, file);
}

void RDTechDataLinker::scanCal(Cal &cal) {
  JArray<JFileInfo> found = ListFolder(cal.getDirName(), L"*.dat");
  // The number is the position in the listing, so skipped files still use one up.
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], i);
}

void RDTechDataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  RDTechInfo info;
  // A channel count out of range shows no box of its own; this exception is the only report of it.
  if (!ReadRDTechContainer(file, info)) throw TavikException(1, "Could not read RD Tech header.");
  h.row = static_cast<uint32_t>(info.row);
  h.col = static_cast<uint32_t>(info.col);
  h.is_std = info.row == 999 && info.col == 999;
  h.sample_rate = static_cast<uint32_t>(info.sample_rate);
  h.sec = 0;
  // The sample count is taken from the file's data header, not worked out from the file size.
  h.num_sample = static_cast<uint32_t>(info.num_sample);
  h.bytes_per_sample = static_cast<uint32_t>(info.num_chan) * 4;
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.data_offset = info.data_offset;
  h.num_chan = static_cast<uint32_t>(info.num_chan);
  for (int i = 0; i < info.num_chan; ++i) {
    h.chan[i].num = static_cast<uint16_t>(i);
    // Multiplies in 64 bits, because a large number in a name, such as 3000000, would overflow an
    // int when turned into Hz.
    h.chan[i].freq = static_cast<uint32_t>(static_cast<int64_t>(info.freq[i]) * 1000);
  }
  SetConversion(h, L"MultiView", file, 1);
}

JString RDTechDataLinker::readMessage(JString const &) { return JString(); }
