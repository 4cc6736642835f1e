// The DDA4 family's shared reader: the three layouts of the 1024-byte block,
// the channel map of the boards' coil masks, the common header, the screens
// and the header dump.
#include <basislib/dda4datalinker.h>
#include <basislib/dda4linkerdlg.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <cmath>
#include <cstring>

using namespace foreign;

// Coil 1 is also what layouts B and C give each channel, because their records carry no coil.
void DDA4Header::clear() {
  std::memset(static_cast<void *>(this), 0, sizeof *this);
  for (DDA4Chan &c : chan) c.coil = 1;
}

namespace {

int const NUM_BOARD = 4, COILS_PER_BOARD = 8;
long long const EPOCH_1980 = 315550800; // 1 January 1980, 05:00 UTC

// A text field copied byte for byte, ended at its width.
void CopyText(Block const &b, size_t at, size_t width, char *to, size_t keep) {
  for (size_t i = 0; i < width && i < keep; ++i) to[i] = static_cast<char>(b.u8(at + i));
  // The terminator goes to the smaller of width and keep, so the target needs one byte more than
  // that. A 14-byte config with keep 16 ends at to[14].
  to[width < keep ? width : keep] = 0;
}

// The first 24 bytes are the same in the three layouts: six big-endian 32-bit numbers.
void ConvertIdentity(Block const &b, DDA4Header &h) {
  h.ident = b.beU32(0);
  h.tic_time = b.be32(4);
  h.tic_date = b.be32(8);
  h.id = b.be32(12);
  h.row = b.be32(16);
  h.col = b.be32(20);
}

void ConvertLayoutA(Block const &b, DDA4Header &h) {
  // The names that follow start five bytes apart here (24, 29, 34), so one byte after each is
  // skipped.
  ConvertIdentity(b, h);
  CopyText(b, 24, 4, h.id_name, 4);
  CopyText(b, 29, 4, h.row_name, 4);
  CopyText(b, 34, 4, h.col_name, 4);
  h.block = b.be32(40);
  h.prev_block = b.be32(44);
  // Each test record takes four bytes, the last one unused: test 2 has its frequency at 56 and its
  // coil mask at 58.
  for (int t = 0; t < DDA4Header::NUM_TEST; ++t) {
    h.test[t].freq = b.be16(48 + 4 * static_cast<size_t>(t));
    h.test[t].coil = b.u8(50 + 4 * static_cast<size_t>(t));
  }
  h.delay = b.be32(64);
  CopyText(b, 68, 14, h.config, 16);
  h.screen = b.be32(82);
  h.num_chan = b.be32(86);
  h.bytes_per_sample = b.be32(90);
  for (int r = 0; r < 3; ++r) h.reserved[r] = b.be32(94 + 4 * static_cast<size_t>(r));
  for (int k = 0; k < DDA4Header::NUM_CHAN_REC; ++k) {
    size_t at = 106 + 10 * static_cast<size_t>(k);
    h.chan[k] = DDA4Chan{b.be16(at), b.be16(at + 2), b.be16(at + 4), b.be16(at + 6), b.be16(at + 8)};
  }
  CopyText(b, 422, 29, h.time, 29);
}

// Layouts B and C share the front of the block.
void ConvertFrontB(Block const &b, DDA4Header &h) {
  ConvertIdentity(b, h);
  CopyText(b, 24, 4, h.id_name, 4);
  CopyText(b, 28, 4, h.row_name, 4);
  CopyText(b, 32, 4, h.col_name, 4);
  h.block = b.be32(36);
  h.prev_block = b.be32(40);
  // The test records are packed to three bytes here: test 3 has its frequency at 53 and its coil
  // mask at 55, right before the delay at 56.
  for (int t = 0; t < DDA4Header::NUM_TEST; ++t) {
    h.test[t].freq = b.be16(44 + 3 * static_cast<size_t>(t));
    h.test[t].coil = b.u8(46 + 3 * static_cast<size_t>(t));
  }
  h.delay = b.be32(56);
  // The channel count is a single byte here, not the 32-bit number of layout A.
  h.num_chan = b.u8(76);
  h.bytes_per_sample = b.u8(77);
  for (int r = 0; r < 3; ++r) h.reserved[r] = b.be32(78 + 4 * static_cast<size_t>(r));
}

// Four bytes of a text number: three 7-bit characters and a terminator.
bool IsShortText(Block const &b, size_t at) { return b.u8(at) < 0x80 && b.u8(at + 1) < 0x80 && b.u8(at + 2) < 0x80 && !b.u8(at + 3); }

int16_t VortanetSpan(double v) {
  // Written as a negated comparison so that a NaN takes this way too, along with zero and negative
  // values.
  if (!(v > 0)) return 20;
  // Rounded to a double before it is cut, as the format's own arithmetic does.
  volatile double span = 1 / (2 * v);
  // The limits come before the cast, since casting a double beyond the 16-bit range is undefined.
  // A value of 0.03125 gives 1 / 0.0625 = 16.
  return span >= 32767 ? 32767 : span < 1 ? 1 : static_cast<int16_t>(span);
}

void ConvertLayoutB(Block const &b, DDA4Header &h, bool vortanet) {
  ConvertFrontB(b, h);
  CopyText(b, 60, 16, h.config, 16);
  for (int k = 0; k < DDA4Header::NUM_CHAN_REC; ++k) {
    DDA4Chan &c = h.chan[k];
    c.chan = 0;
    c.coil = 1;
    // Vortanet records are 12 bytes long, with the span as an 8-byte double between frequency and
    // rotation. Miz40 records are 8 bytes long with a 16-bit span, and their first two bytes are
    // skipped.
    if (vortanet) {
      size_t at = 90 + 12 * static_cast<size_t>(k);
      c.freq = b.be16(at);
      c.span = VortanetSpan(b.beF64(at + 2));
      c.rot = b.be16(at + 10);
    } else {
      size_t at = 90 + 8 * static_cast<size_t>(k);
      c.freq = b.be16(at + 2);
      c.span = b.be16(at + 4);
      if (c.span <= 0) c.span = 1;
      c.rot = b.be16(at + 6);
    }
  }
  // Row and column may be stored as text instead of binary. The characters 045 and a NUL pass the
  // test and replace the number with 45, while a binary 45 has a nonzero last byte and stays as
  // ConvertIdentity read it. A binary 0 passes too, as an empty text, and is still 0.
  if (vortanet && IsShortText(b, 16) && IsShortText(b, 20)) {
    h.row = b.decimal(16, 4);
    h.col = b.decimal(20, 4);
  }
}

// The block is taken by value, so the exchange of bytes stays in this copy. It must come before
// any read: the stored bytes 34 12 78 56 become 12 34 56 78 and then read as the big-endian
// 0x12345678. Texts and single bytes are put in place by the same exchange.
void ConvertLayoutC(Block b, DDA4Header &h) {
  b.swapWords();
  ConvertFrontB(b, h);
  // Only 12 bytes of config, because the screen number takes bytes 72 to 75, which are still
  // config in layout B.
  CopyText(b, 60, 12, h.config, 16);
  h.screen = b.be32(72);
  for (int k = 0; k < DDA4Header::NUM_CHAN_REC; ++k) {
    size_t at = 90 + 8 * static_cast<size_t>(k);
    h.chan[k] = DDA4Chan{b.be16(at), b.be16(at + 2), b.be16(at + 4), b.be16(at + 6), 1};
  }
}

// The common header's span of a file's SPAN: × 248 / 10, at least 1, within 16 bits.
uint16_t CommonSpan(int span) {
  // Multiplying first keeps the fraction until the end: a span of 3 gives 744 / 10 = 74. A 16-bit
  // span cannot overflow the int.
  int v = span * 248 / 10;
  return static_cast<uint16_t>(v < 1 ? 1 : v > 65535 ? 65535 : v);
}

} // namespace

// Reads BLOCK_BYTES bytes from block, so the caller must supply that many. Fields a layout lacks,
// such as time in B and C, are left untouched, which is why readRawHeader zeroes the header first.
void ConvertDDA4Header(DDA4Layout layout, uint8_t const *block, DDA4Header &h) {
  Block b;
  b.bytes.assign(block, block + DDA4Header::BLOCK_BYTES);
  switch (layout) {
  case DDA4_LAYOUT_A: ConvertLayoutA(b, h); break;
  case DDA4_LAYOUT_B_MIZ40: ConvertLayoutB(b, h, false); break;
  case DDA4_LAYOUT_B_VORTANET: ConvertLayoutB(b, h, true); break;
  case DDA4_LAYOUT_C: ConvertLayoutC(b, h); break;
  }
}

// The thousands digit of f is a power of ten for the number above it. A test frequency of 253
// arrives from fillHeader as 253000: 25 is the number and 3 the power, which gives 25000. Results
// too large for 32 bits are held at UINT32_MAX.
uint32_t Miz40Frequency(uint32_t f) {
  double v = f / 10000;
  for (uint32_t i = 0; i < (f % 10000) / 1000; ++i) v *= 10;
  return v >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v);
}

// The base

DDA4DataLinker::DDA4DataLinker() : chan_map() {}

void DDA4DataLinker::viewFile(JWindow *parent, JString const &dir, JString const &file) {
  ShowModal(new DDA4LinkerDlg(parent, this, dir, file));
}

// Goes through the linker's own screen, the same one the viewer dialog displays.
JString DDA4DataLinker::readMessage(JString const &file) {
  loadScreen(file, MESSAGE_OFFSET, MESSAGE_CELLS);
  return screen.linesText(MESSAGE_CELLS / TextScreen::COLS);
}

// A failure ends here in a message box; the caller gets no sign of it.
void DDA4DataLinker::loadScreen(JString const &file, int offset, int cells) {
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    screen.load(f, offset, cells);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1157), "Could not load DDA4 file.");
  }
}

void DDA4DataLinker::readRawHeader(JFile &file) {
  Block b = ReadBlock(file, DDA4Header::BLOCK_BYTES);
  std::memset(static_cast<void *>(&header), 0, sizeof header);
  // The virtual step: each member of the family picks its layout here, and everything after it
  // works on the common fields.
  convertHeader(header, b.bytes.data());
  if (header.ident != DDA4Header::DATA_IDENT)
    throw TavikException(1, "Data ident %X is not a data file.", header.ident);
  // A delay of 500 gives a rate of 2000; a delay of 0 gives 0 instead of a division by zero.
  header.sample_rate = header.delay ? 1000000 / header.delay : 0;
  header.id_name[4] = header.row_name[4] = header.col_name[4] = 0;
  header.time[29] = 0;
  header.config[16] = 0;
}

// Numbers the recorded coils from 1 upwards, board by board, with 0 for a coil whose mask bit is
// clear. With masks 0x11 on board 0 and 0x03 on board 1, coils 0 and 4 of board 0 become channels
// 1 and 2, and coils 0 and 1 of board 1 become 3 and 4. Returns the number of channels.
int DDA4DataLinker::buildChannelMap() {
  int n = 0;
  for (int b = 0; b < NUM_BOARD; ++b)
    for (int c = 0; c < COILS_PER_BOARD; ++c)
      chan_map[b * COILS_PER_BOARD + c] = header.test[b].coil & (1 << c) ? ++n : 0;
  return n;
}

void DDA4DataLinker::fillHeader(JFile &file, TolvaranHeader &h, wchar_t const *format, int byteOrder) {
  header.clear();
  readRawHeader(file);
  buildChannelMap();
  // Checked before the count is used for the sample size, so that size cannot be zero.
  if (header.num_chan <= 0 || header.num_chan > TolvaranHeader::MAX_CHAN)
    Refuse(file, "Corrupt DDA4 header: %d channels.", header.num_chan);
  h.row = static_cast<uint32_t>(header.row);
  h.col = static_cast<uint32_t>(header.col);
  h.is_std = header.row == 999 && header.col == 999;
  h.config_name = JString(header.config);
  h.sec = 0;
  h.sample_rate = static_cast<uint32_t>(header.sample_rate);
  // Each channel takes four bytes of a sample, whatever bytes_per_sample the file's header states.
  // With 8 channels a sample has 32 bytes, so a file of 33792 bytes holds (33792 - 1024) / 32 =
  // 1024 samples.
  h.bytes_per_sample = static_cast<uint32_t>(header.num_chan) * 4;
  h.file_size = static_cast<uint32_t>(FileBytes(file));
  h.num_sample = SampleCount(h.file_size, DDA4Header::BLOCK_BYTES, h.bytes_per_sample);
  h.data_offset = DDA4Header::BLOCK_BYTES;
  // The date counts days and the time hundredths of a second. Date 1 with time 360000 is 06:00 UTC
  // on 2 January 1980. Unless both are positive, acq_time is not set.
  if (header.tic_date > 0 && header.tic_time > 0)
    h.acq_time = static_cast<long>(EPOCH_1980 + static_cast<long long>(header.tic_date) * 86400 + header.tic_time / 100);
  h.num_chan = static_cast<uint32_t>(header.num_chan);
  for (int b = 0; b < NUM_BOARD; ++b)
    for (int c = 0; c < COILS_PER_BOARD; ++c) {
      int n = channelOf(b, c);
      if (n <= 0) continue;
      ChannelInfo &ci = h.chan[n - 1];
      // Channels past the header's 24 records have no span or rotation of their own.
      DDA4Chan rec = n <= DDA4Header::NUM_CHAN_REC ? header.chan[n - 1] : DDA4Chan{0, 0, 0, 0, 1};
      // The map counts channels from 1, the common header from 0. Coils go the other way: c counts
      // from 0 and is stored from 1.
      ci.num = static_cast<uint16_t>(n - 1);
      ci.freq = static_cast<uint32_t>(header.test[b].freq * 1000);
      ci.span = CommonSpan(rec.span);
      ci.rot = static_cast<uint16_t>(rec.rot);
      ci.tester_coil = ci.probe_coil = static_cast<uint16_t>(c + 1);
      ci.coil_mode = c == 0 ? COIL_DIF : c == 4 ? COIL_ABS : 0;
      ci.slot = static_cast<uint16_t>(b);
    }
  SetConversion(h, format, file, byteOrder);
}

void DDA4DataLinker::showHeader(JString const &file) {
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    readRawHeader(f);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1158), "Could not read DDA4 data file header.");
    return;
  }
  DDA4Header const &d = header;
  screen.setMargin(0);
  screen.field("FILE IDENT", "%x\n", d.ident);
  screen.field("TIC TIME", "%d\n", d.tic_time);
  screen.field("TIC DATE", "%d\n", d.tic_date);
  screen.field("ID ", "%3d\n", d.id);
  screen.field("ROW", "%3d\n", d.row);
  screen.field("COL", "%3d\n", d.col);
  screen.field("ID NAME ", "%s\n", d.id_name);
  screen.field("ROW NAME", "%s\n", d.row_name);
  screen.field("COL NAME", "%s\n", d.col_name);
  screen.field("BLOCK", "%d\n", d.block);
  screen.field("PREV BLOCK", "%d\n", d.prev_block);
  screen.field("SCREEN", "%d\n", d.screen);
  screen.field("TIME", "%s\n", d.time);
  screen.print(TextScreen::ATTR_PLAIN, "TEST BYTES\n");
  for (int t = 0; t < DDA4Header::NUM_TEST; ++t) {
    screen.print(TextScreen::ATTR_PLAIN, "%d", t + 1);
    screen.field(" FREQ", "%4d", d.test[t].freq);
    screen.field(" COIL", "%8b", d.test[t].coil);
    screen.print(TextScreen::ATTR_PLAIN, "\n");
  }
  screen.setMargin(26);
  screen.field("DELAY", "%d\n", d.delay);
  screen.field("CONFIG", "%s\n", d.config);
  screen.field("NUM CHAN", "%3d\n", d.num_chan);
  screen.field("BYTES PER SAMPLE", "%d\n", d.bytes_per_sample);
  screen.field("SAMPLE RATE", "%d\n", d.sample_rate);
  // num_chan is not checked on this path, so the loop also stops at the last record the header
  // has.
  for (int k = 0; k < d.num_chan && k < DDA4Header::NUM_CHAN_REC; ++k) {
    DDA4Chan const &c = d.chan[k];
    screen.field("CHAN", "%3hd", c.chan);
    screen.field(" FREQ", "%3hd", c.freq);
    screen.field(" SPAN", "%3hd", c.span);
    screen.field(" ROT", "%3hd", c.rot);
    screen.field(" COIL", "%3hd\n", c.coil);
  }
  // The dialog's board table reads this map through channelOf, so it must be rebuilt for the file
  // just shown.
  buildChannelMap();
}
