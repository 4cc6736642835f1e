/*
 * Reads Miz30 cal folders, data headers, messages and summary files. findCals and scanCal build
 * the cals and their entries from folder and file names, while readHeader and readMessage open a
 * single file. The summary block is the one piece of state: readSummary stores it, and summaryText
 * and summaryInt decode fields from it by byte offset. The dialog opened by viewFile works through
 * these three.
 */
#include <basislib/miz30datalinker.h>
#include <basislib/miz30linkerdlg.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <cstring>

using namespace foreign;

namespace {
int const MESSAGE_LINES = 22, LINE_BYTES = 80;
// Channel records stand one after another in the header, so channel 2 starts at 2168 + 2 * 80 =
// 2328.
size_t const CHAN_RECORDS = 2168, CHAN_BYTES = 80;

JString DecimalText(int32_t v) {
  JString text;
  text.set("%d", v);
  return text;
}
} // namespace

// The test is written as !(v > 0) so that a NaN also ends up as 20. For v = 0.1 the quotient
// rounds to exactly 20 as a double; kept in a wider register it would stay just below and be cut
// to 19, hence the volatile. Results are held to 1..65535, so v = 4 gives 1 instead of 0.
uint16_t Miz30Span(double v) {
  if (!(v > 0)) return 20;
  // Rounded to a double before it is cut.
  volatile double span = 2.0 / v;
  return static_cast<uint16_t>(span >= 65535 ? 65535 : span < 1 ? 1 : static_cast<int>(span));
}

// The block starts at full size and zeroed, so summaryText and summaryInt have bytes to decode
// before a summary has been read.
Miz30DataLinker::Miz30DataLinker() : summary(SUMMARY_BYTES, 0) {}

wchar_t const *Miz30DataLinker::getName() const { return L"Miz30"; }

void Miz30DataLinker::viewFile(JWindow *parent, JString const &dir, JString const &file) {
  // The dialog keeps the pointer to this linker and reads the summary through it, so the linker
  // must outlive the dialog.
  ShowModal(new Miz30LinkerDlg(parent, this, dir, file));
}

CalList Miz30DataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"SG*");
  for (int i = 0; i < found.getCount(); ++i) {
    CalInfo info;
    wchar_t leg = 0;
    // info is declared inside the loop, so a folder whose name does not parse leaves nothing
    // behind for the next one.
    if (!ReadSGCalName(NameStem(found[i].path), info.site.comp_name, leg, info.cal_num)) continue;
    info.leg = leg == L'C' ? 0 : 1;
    info.dir_name = found[i].path;
    list.addCal(info);
  }
  return list;
}

bool Miz30DataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  CalEntry entry;
  wchar_t kind = 0;
  if (!ReadLetterName(NameStem(file.path), kind, entry.row, entry.col, entry.file_num)) return false;
  entry.type = KindOfLetter(kind);
  entry.sec = 0;
  return cal.addEntry(entry, file);
}

void Miz30DataLinker::scanCal(Cal &cal) {
  JArray<JFileInfo> found = ListFolder(cal.getDirName(), L"*.*");
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], -1);
}

void Miz30DataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  Block b = ReadBlock(file, HEADER_BYTES);
  h.probe.serial = b.text8(424, 46);
  h.probe.shaft_serial = DecimalText(b.be32(474));
  h.probe.slip_serial = DecimalText(b.be32(482));
  h.comment = b.text8(378, 31);
  h.sample_rate = b.beU32(1384);
  int32_t bytes = b.be32(1352);
  // A sample must be a whole number of four-byte groups: 32 passes, 30 and 0 do not. The test
  // comes before the size is passed to SampleCount.
  if (bytes < 4 || bytes % 4) throw TavikException(1, "Corrupt Miz30 header: bytes_per_sample=%d.", bytes);
  int32_t chans = b.be32(1328);
  if (chans < 0 || chans > MAX_CHAN) Refuse(file, "Corrupt Miz30 header: %d channels.", chans);
  h.bytes_per_sample = static_cast<uint32_t>(bytes);
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.data_offset = HEADER_BYTES;
  h.num_sample = SampleCount(h.file_size, HEADER_BYTES, h.bytes_per_sample);
  h.acq_time = b.be32(4);
  h.num_chan = static_cast<uint32_t>(chans);
  for (int i = 0; i < chans; ++i) {
    size_t rec = CHAN_RECORDS + CHAN_BYTES * static_cast<size_t>(i);
    ChannelInfo &c = h.chan[i];
    c.num = static_cast<uint16_t>(i);
    // Widened to 64 bits for the multiplication: 3000000 * 1000 still fits the unsigned result but
    // would overflow a signed 32-bit product.
    c.freq = static_cast<uint32_t>(static_cast<int64_t>(b.be32(rec)) * 1000);
    c.span = Miz30Span(b.beF64(rec + 16));
    c.rot = static_cast<uint16_t>(b.beU32(rec + 36));
    c.tester_coil = c.probe_coil = static_cast<uint16_t>(b.beU32(rec + 68));
    c.slot = 1;
  }
  SetConversion(h, L"Miz30", file, 0);
  h.row = static_cast<uint32_t>(b.decimal(16, 4));
  h.col = static_cast<uint32_t>(b.decimal(20, 4));
  h.sec = 0;
  h.is_std = h.row == 999 && h.col == 999;
  // Emptied so that a name left in h by an earlier file does not pass for one of this file.
  h.config_name.clear();
}

JString Miz30DataLinker::readMessage(JString const &file) {
  ScreenLines lines(MESSAGE_LINES, LINE_BYTES);
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    f.seekTo(HEADER_BYTES);
    for (int line = 0; line < MESSAGE_LINES; ++line) {
      char buffer[LINE_BYTES];
      f.read(buffer, LINE_BYTES);
      lines.add(buffer, LINE_BYTES);
    }
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1161), "Could not read Miz30 message.");
  }
  return lines.text();
}

void Miz30DataLinker::readSummary(JString const &file) {
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    Block b = ReadBlock(f, SUMMARY_BYTES);
    // Replaced only once the whole block has been read, so a failed read keeps the previous
    // summary.
    summary = b.bytes;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1162), "Could not read Miz30 summary.");
  }
}

JString Miz30DataLinker::summaryText(size_t at, size_t field) const {
  Block b;
  // Copies the stored block for each field, which lets the Block decoder be used without changing
  // the summary.
  b.bytes = summary;
  return b.text8(at, field);
}

int32_t Miz30DataLinker::summaryInt(size_t at) const {
  Block b;
  b.bytes = summary;
  return b.be32(at);
}
