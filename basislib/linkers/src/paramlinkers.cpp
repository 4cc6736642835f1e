// The linkers of the formats without a header: Mad4D, raw data and Swirlmate.
#include <basislib/paramdlgs.h>
#include <basislib/paramlinkers.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>

using namespace foreign;

namespace {
// Ends a readHeader() call when no usable values were given. As it does not return, the callers
// can rely on valid parameters in the lines after it.
[[noreturn]] void InvalidParameters() { throw TavikException(1, "Invalid parameters."); }

// A channel of the asked-for values: its frequency (kHz; 0 when the format
// has none for it), a fixed span, the first coils, the given context.
void FillAskedChannel(ChannelInfo &c, int i, int freqKHz, uint16_t span, uint16_t context) {
  c.num = static_cast<uint16_t>(i);
  // The asked-for value is in kHz and the header's in Hz: 400 becomes 400000.
  c.freq = static_cast<uint32_t>(freqKHz * 1000);
  c.span = span;
  c.rot = 0;
  c.tester_coil = 1;
  c.probe_coil = 1;
  c.slot = context;
}

// The sizes of a file of N 4-byte channels behind `offset` bytes.
void FillSizes(TolvaranHeader &h, JFile const &file, uint32_t offset, int numChan) {
  h.data_offset = offset;
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.num_chan = static_cast<uint32_t>(numChan);
  // Four bytes per channel: 8 channels make 32 bytes per sample. SampleCount() below needs this
  // and the file size, so both are set first.
  h.bytes_per_sample = static_cast<uint32_t>(numChan) * 4;
  h.num_sample = SampleCount(h.file_size, offset, h.bytes_per_sample);
}

// Every file of a folder listing with its position as its file number.
template <class Linker> void AddInListingOrder(Linker &linker, Cal &cal, JArray<JFileInfo> const &found) {
  // The result of addEntry() is ignored, so a file that is turned down leaves a gap in the
  // numbers: when file 1 is refused, 0 and 2 remain.
  for (int i = 0; i < found.getCount(); ++i) linker.addEntry(cal, found[i], i);
}
} // namespace

// Mad4D

wchar_t const *Mad4DDataLinker::getName() const { return L"Mad4D"; }

void Mad4DDataLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList Mad4DDataLinker::findCals(JString const &root) { return RootCal(root); }

bool Mad4DDataLinker::addEntry(Cal &cal, JFileInfo const &file, int position) {
  // The result of the scan is not checked. A name that gives no numbers keeps these defaults and
  // is still added, at row 1, column 1.
  unsigned a = 0, b = 1, c = 1;
  wchar_t x = 0, y = 0;
  ScanName(NameStem(file.path), L"%2x%2x%2x%lc%lc", &a, &b, &c, &x, &y);
  CalEntry entry;
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = position;
  // The name starts with three two-digit hex numbers: "020A1F" gives a = 2, row 10 and column 31.
  // Names that start with "0909" get row and column 999 instead, the pair the RD Tech reader marks
  // as a standard.
  if (a == 9 && b == 9) {
    entry.row = entry.col = 999;
    entry.sec = 0;
  } else {
    entry.row = static_cast<short>(b);
    entry.col = static_cast<short>(c);
    // Sections count from 1 in the name and from 0 in the entry: 2 becomes section 1. A zero
    // leaves the entry's own default.
    if (a > 0) entry.sec = static_cast<short>(a - 1);
  }
  return cal.addEntry(entry, file);
}

void Mad4DDataLinker::scanCal(Cal &cal) {
  // Values accepted for an earlier folder must not be used for this one, so the next readHeader()
  // asks again.
  valid = false;
  AddInListingOrder(*this, cal, ListFolder(cal.getDirName(), L"*.ECD", FIND_RECURSE | FIND_STOP_AT_MATCH));
}

void Mad4DDataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  // Asks only while no valid values are held, so one answer serves the files that follow. The
  // second test catches a dialog that ended without valid values.
  if (!valid) askParams();
  if (!valid) InvalidParameters();
  Block b = ReadBlock(file, HEADER_BYTES);
  // Row and column come from the file's own header block; rate and frequencies come from the
  // dialog.
  h.row = static_cast<uint32_t>(b.le16(192));
  h.col = static_cast<uint32_t>(b.le16(194));
  h.sample_rate = static_cast<uint32_t>(params.sample_rate);
  FillSizes(h, file, HEADER_BYTES, Mad4DParams::NUM_CHAN);
  SetConversion(h, L"Mad4D", file, 1);
  for (int i = 0; i < Mad4DParams::NUM_CHAN; ++i) FillAskedChannel(h.chan[i], i, params.freq[i], 600, 0);
}

JString Mad4DDataLinker::readMessage(JString const &) { return JString(); }

// A rate of zero or less, or a single zero frequency, makes the whole set invalid. The values are
// kept even then.
void Mad4DDataLinker::accept(Mad4DParams const &p) {
  params = p;
  valid = p.sample_rate > 0;
  for (int f : p.freq) valid = valid && f != 0;
}

void Mad4DDataLinker::showDialog() { ShowModal(new Mad4DDlg(this)); }

// Raw

wchar_t const *RawDataLinker::getName() const { return L"Raw"; }

void RawDataLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList RawDataLinker::findCals(JString const &root) { return RootCal(root); }

// Nothing is taken from the file name. Every file goes to row 1, column 1, and the file number
// tells them apart.
bool RawDataLinker::addEntry(Cal &cal, JFileInfo const &file, int position) {
  CalEntry entry;
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = position;
  entry.row = 1;
  entry.col = 1;
  return cal.addEntry(entry, file);
}

void RawDataLinker::scanCal(Cal &cal) { AddInListingOrder(*this, cal, ListFolder(cal.getDirName(), L"*")); }

void RawDataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  // Raw data asks on every call, even when valid values are already held.
  askParams();
  // The upper limit keeps the channel loop inside h.chan, and a negative offset would turn into a
  // huge one in the unsigned header field.
  if (!valid || params.num_chan <= 0 || params.num_chan > TolvaranHeader::MAX_CHAN || params.data_offset < 0)
    InvalidParameters();
  h.sample_rate = static_cast<uint32_t>(params.sample_rate);
  FillSizes(h, file, static_cast<uint32_t>(params.data_offset), params.num_chan);
  SetConversion(h, L"Raw", file, params.byte_order);
  // There can be more channels than frequency fields; those past NUM_FREQ get frequency 0.
  for (int i = 0; i < params.num_chan; ++i)
    FillAskedChannel(h.chan[i], i, i < RawParams::NUM_FREQ ? params.freq[i] : 0, 300, 0);
  // Leaves the file positioned at the first data byte.
  file.seekTo(params.data_offset);
}

JString RawDataLinker::readMessage(JString const &) { return JString(); }

// Takes any values as valid; readHeader() checks the ranges when it uses them.
void RawDataLinker::accept(RawParams const &p) {
  params = p;
  valid = true;
}

void RawDataLinker::showDialog() { ShowModal(new RawDataDlg(this)); }

// Swirlmate

wchar_t const *SwirlmateLinker::getName() const { return L"Swirlmate"; }

void SwirlmateLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList SwirlmateLinker::findCals(JString const &root) { return RootCal(root); }

bool SwirlmateLinker::addEntry(Cal &cal, JFileInfo const &file, int position) {
  JString stem = NameStem(file.path);
  CalEntry entry;
  // A name that starts with R has no position to scan and gets 999 for both row and column.
  if (stem.firstChar() == L'R') {
    entry.row = entry.col = 999;
  } else {
    int row = 0, col = 0, digit = 0;
    // The text is scanned after at least three digits, so a buffer of the whole stem plus a
    // terminator has room for it.
    std::vector<wchar_t> rest(static_cast<size_t>(stem.length()) + 1);
    // All four parts must be there or the file is not added: "012345ab" gives row 12, column 34,
    // digit 5 and "ab". The last two are only checked for being present.
    if (ScanName(stem, L"%3d%2d%1d%2ls", &row, &col, &digit, rest.data()) != 4) return false;
    entry.row = static_cast<short>(row);
    entry.col = static_cast<short>(col);
  }
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = position;
  return cal.addEntry(entry, file);
}

void SwirlmateLinker::scanCal(Cal &cal) {
  // Forces a new question for the files of this folder, as in the Mad4D scan.
  valid = false;
  AddInListingOrder(*this, cal, ListFolder(cal.getDirName(), L"*.SEI"));
}

void SwirlmateLinker::readHeader(JFile &file, TolvaranHeader &h) {
  if (!valid) askParams();
  // accept() does not limit the channel count, so it is checked here, before the count is used as
  // the bound of the loop over h.chan.
  if (!valid || params.num_chan <= 0 || params.num_chan > TolvaranHeader::MAX_CHAN) InvalidParameters();
  h.sample_rate = static_cast<uint32_t>(params.sample_rate);
  FillSizes(h, file, HEADER_BYTES, params.num_chan);
  SetConversion(h, L"Swirlmate", file, 1);
  for (int i = 0; i < params.num_chan; ++i)
    FillAskedChannel(h.chan[i], i, i < SwirlmateParams::NUM_FREQ ? params.freq[i] : 0, 300, 0);
  file.seekTo(HEADER_BYTES);
}

JString SwirlmateLinker::readMessage(JString const &) { return JString(); }

void SwirlmateLinker::accept(SwirlmateParams const &p) {
  params = p;
  valid = p.sample_rate > 0;
  // Only frequencies in use have to be non-zero: with 2 channels, the first two are checked and
  // the others may stay 0.
  for (int i = 0; i < p.num_chan && i < SwirlmateParams::NUM_FREQ; ++i) valid = valid && p.freq[i] != 0;
}

void SwirlmateLinker::showDialog() { ShowModal(new SwirlmateDlg(this)); }
