// Files of other systems' formats for the tests, written field by field from
// their record layouts (big-endian where the format is) and sharing no code
// with the readers. Samples come from datafile::Samples (swapped() for the
// big-endian formats).
#pragma once
#include "../../datamodel/tests/datafilebytes.h"
#include <testsupport/bytes.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace foreignbytes {

// The ident that Miz43, DDA4 and New Anser blocks start with unless a test sets another. The
// builders below take a struct of defaults, reach fixed offsets with padTo and return the
// ByteWriter, so a test can change one field, append samples or cut the bytes.
uint32_t const DATA_IDENT = 0x55550200;

// ---- Miz43: 2040-byte header

struct Miz43Chan {
  int freqCode;
  int span;
  int rot;
};

// The channel count is separate from the records here and in most of the structs below, so a test
// can write a count that disagrees with them.
struct Miz43Header {
  uint32_t ident = DATA_IDENT;
  std::string row = "12", col = "34";
  uint32_t period = 400; // microseconds
  int numChan = 0;
  int bytesPerSample = 0;
  std::vector<Miz43Chan> chans;
};

inline ByteWriter Miz43File(Miz43Header const &h, std::vector<uint8_t> const &samples = {}) {
  ByteWriter w;
  w.be32(h.ident).be32(0).be32(0).padTo(16).text8(h.row, 4).text8(h.col, 4).padTo(44);
  // Four 3-byte test records, frequency and coil mask, fill bytes 44 to 55 exactly.
  for (int t = 0; t < 4; ++t) w.be16(100 * (t + 1)).u8(1);
  w.padTo(56).be32(h.period).padTo(76);
  w.countAs(h.numChan, 1, true, 32).countAs(h.bytesPerSample, 1, true).padTo(90);
  // The table has 32 slots of 8 bytes from byte 90. Slots without a record are zero, and records
  // beyond 32 are not written.
  for (size_t k = 0; k < 32; ++k) {
    Miz43Chan c = k < h.chans.size() ? h.chans[k] : Miz43Chan{0, 0, 0};
    w.be16(0).be16(c.freqCode).be16(c.span).be16(c.rot);
  }
  w.padTo(1004).be32(0).padTo(2040).bytes(samples);
  return w;
}

// ---- Miz27: 4096-byte header, no ident

struct Miz27Header {
  // Row and column are texts of at most four characters in this format, not integers.
  std::string row = "12", col = "34";
  int32_t period = 500;
  int32_t numChan = 0;
  int32_t bytesPerSample = 0;
  std::vector<int> freqCodes; // up to 8
};

inline ByteWriter Miz27File(Miz27Header const &h, std::vector<uint8_t> const &samples = {}) {
  ByteWriter w;
  w.padTo(12).text8(h.row, 4).text8(h.col, 4).padTo(52).be32(h.period).padTo(72);
  w.countAs(h.numChan, 4, true, 8).countAs(h.bytesPerSample, 4, true).padTo(1046);
  // Eight codes are written even when fewer are given, which keeps the fields after them in place.
  for (size_t i = 0; i < 8; ++i) w.be16(i < h.freqCodes.size() ? h.freqCodes[i] : 0);
  w.padTo(1070).be16(1).be16(2).padTo(4096).bytes(samples);
  return w;
}

// ---- Vortex: 22484-byte little-endian header with UTF-16 texts

struct VortexChan {
  int freqKHz;
  uint32_t span;
  int rot, coil, context;
};

struct VortexStd {
  std::wstring type, serial;
};

// The two float defaults, 12.5 and 60.75, are exact in binary, so a value read back can be
// compared for equality.
struct VortexHeader {
  int outage = 7;
  int32_t outageDate = 1000000000;
  int isStd = 0, row = 3, col = 4, sec = 0;
  int numStd = 0;
  int unit = 2, entry = 12;
  int32_t acqTime = 1100000000;
  int pusherDir = -1;
  float probeSpeed = 12.5f;
  int rpm = 0, probeSize = 1;
  float extension = 60.75f;
  int sampleRate = 800, bytesPerSample = 8;
  std::wstring leg = L"HOT", owner, site, comp, pusher = L"SPOOL", pusherSn = L"P1";
  std::vector<VortexStd> stds;
  std::wstring robot = L"ARM", robotSn = L"R9", operName, operId = L"ID7", operLevel = L"II", softRev,
               probeType = L"BOBBIN", probeSn = L"PS-1", tester = L"VX", testerSn = L"T-3", config = L"CFG-A";
  int numChan = 0;
  std::vector<VortexChan> chans;
};

inline ByteWriter VortexFile(VortexHeader const &h, std::vector<uint8_t> const &samples = {}) {
  ByteWriter w;
  w.padTo(20).i32(h.outage).i32(h.outageDate).i32(h.isStd).i32(h.row).i32(h.col).i32(h.sec);
  w.countAs(h.numStd, 4, false, 3).i32(h.unit).i32(h.entry).padTo(60).i32(h.acqTime).i32(h.pusherDir);
  w.f32(h.probeSpeed).padTo(76).i32(h.rpm).i32(h.probeSize).f32(h.extension);
  w.padTo(1632).i32(h.sampleRate).padTo(1640).i32(h.bytesPerSample);
  // Text widths count characters of two bytes. These six take 410 characters, or 820 bytes, and
  // end at 3940, where the standards begin.
  w.padTo(3120).fixedText(h.leg, 20).fixedText(h.owner, 100).fixedText(h.site, 20).fixedText(h.comp, 70);
  w.fixedText(h.pusher, 50).fixedText(h.pusherSn, 150);
  // Four slots of 70 characters, 140 bytes each, run from 3940 to 4500. Slots without a standard
  // hold empty texts.
  for (size_t k = 0; k < 4; ++k) {
    VortexStd s = k < h.stds.size() ? h.stds[k] : VortexStd();
    w.padTo(3940 + 140 * k).fixedText(s.type, 50).fixedText(s.serial, 20);
  }
  w.padTo(4500).fixedText(h.robot, 50).fixedText(h.robotSn, 50).fixedText(h.operName, 50);
  w.fixedText(h.operId, 20).fixedText(h.operLevel, 20);
  w.padTo(5380).fixedText(h.softRev, 100).fixedText(h.probeType, 50).fixedText(h.probeSn, 100);
  w.fixedText(h.tester, 50).fixedText(h.testerSn, 50).fixedText(h.config, 100);
  w.padTo(12240).countAs(h.numChan, 4, false, 255).padTo(12248);
  // A record is 20 bytes of fields and 20 of padding. From 12248, 255 records end at 22448; one
  // more would run past the header's end at 22484.
  for (auto const &c : h.chans) w.i32(c.freqKHz).u32(c.span).i32(c.rot).i32(c.coil).i32(c.context).padTo(w.size() + 20);
  w.padTo(22484).bytes(samples);
  return w;
}

// ---- RD Tech: a little-endian container of groups and entries

struct RDTechFile {
  // The mark, hasSection and sectionOffset let a test spoil one link of the chain from file header
  // to group to entry list. The number of names sets how many channel records are written,
  // whatever numChan says.
  uint32_t mark = 0x11223344;
  int numChan = 2, numSample = 3, row = 12, col = 34, sampleRate = 1000;
  std::vector<std::string> names = {"400 kHz", "CH2 at 100"};
  bool hasSection = true;
  uint32_t sectionOffset = 0; // 0: where the writer puts the entry list
  std::vector<uint8_t> samples;
};

// File header (32), group table of two groups at 32, entry list of three
// entries at 56, data header at 92 (1016), channel records at 1108, samples after.
inline ByteWriter RDTechBytes(RDTechFile const &f) {
  // Each offset follows from the sizes before it: 32 + 2 x 12 = 56, 56 + 3 x 12 = 92, and 92 +
  // 1016 = 1108.
  uint32_t const groups = 32, entries = 56, dataHeader = 92, channels = 1108;
  // A channel record is 4 bytes and a 24-byte name, so two names put the samples at 1108 + 56 =
  // 1164.
  uint32_t samples = channels + 28 * static_cast<uint32_t>(f.names.size());
  ByteWriter w;
  w.u32(f.mark).padTo(16).countAs(2, 4, false).u32(groups).padTo(32);
  // Standing first, this group makes a reader find its group by number and not by position.
  w.u32(0x3d41).u32(0).u32(0); // another group first
  // Without the section the table keeps its size and only the group's number changes, so the
  // search for it fails while the offsets stay right.
  w.u32(f.hasSection ? 0x3d53 : 0x3d54).countAs(3, 4, false).u32(f.sectionOffset ? f.sectionOffset : entries);
  w.u32(0x3d58).u32(0).u32(dataHeader);
  w.u32(0x3d59).u32(0).u32(channels);
  w.u32(0x3d57).u32(0).u32(samples);
  w.countAs(f.numChan, 4, false, 48).i32(f.numSample).i32(f.row).i32(f.col).i32(f.sampleRate);
  w.padTo(channels);
  for (auto const &n : f.names) w.u32(0).text8(n, 24);
  w.bytes(f.samples);
  return w;
}

// ---- DDA4 family: 1024-byte big-endian header blocks

struct DDA4TestRec {
  int freq;
  unsigned coil;
};

// No layout writes all of these. Anser leaves out v, Vortanet takes freq, v and rot, and Miz40 and
// DCR take freq, span and rot, DCR with chan as well.
struct DDA4ChanRec {
  int chan, freq, span, rot, coil;
  double v; // Vortanet: the span as a scale value
};

struct DDA4Fields {
  uint32_t ident = DATA_IDENT;
  int32_t ticTime = 100, ticDate = 1, id = 7, row = 12, col = 34;
  std::string idName = "ID1", rowName = "R12", colName = "C34";
  int32_t block = 5, prevBlock = 4;
  // The masks have three bits set in all, which is why numChan is 3. A test that changes the masks
  // should keep the two in step unless it wants them to disagree.
  DDA4TestRec tests[4] = {{100, 0x01}, {200, 0}, {300, 0x11}, {0, 0}};
  int32_t delay = 400;
  std::string config = "CFG1";
  int32_t screen = 2, numChan = 3, bytesPerSample = 12;
  std::vector<DDA4ChanRec> chans = {{0, 100, 10, 45, 1, 0}, {1, 300, 0, 90, 1, 0}, {2, 300, 5, 0, 5, 0}};
  std::string time = "12:00:00 01/02/03";
  // Layout B's row and column as four bytes each (Vortanet texts), when not empty.
  std::vector<uint8_t> rowBytes, colBytes;
};

// Anser.
inline ByteWriter DDA4LayoutA(DDA4Fields const &f) {
  ByteWriter w;
  w.be32(f.ident).be32(f.ticTime).be32(f.ticDate).be32(f.id).be32(f.row).be32(f.col);
  w.text8(f.idName, 5).text8(f.rowName, 5).text8(f.colName, 5).padTo(40).be32(f.block).be32(f.prevBlock);
  // The fourth byte is nonzero filler, so a reader that takes it for part of the mask gets wrong
  // coils.
  for (auto const &t : f.tests) w.be16(t.freq).u8(t.coil).u8(0xEE);
  // The 14-byte configuration text puts the screen number at byte 82, off a four-byte boundary. A
  // reader cannot overlay a struct with ordinary alignment on this block.
  w.be32(f.delay).text8(f.config, 14).be32(f.screen).countAs(f.numChan, 4, true, 1024).be32(f.bytesPerSample);
  w.be32(0).be32(0).be32(0);
  for (size_t k = 0; k < 24; ++k) {
    DDA4ChanRec c = k < f.chans.size() ? f.chans[k] : DDA4ChanRec{0, 0, 0, 0, 0, 0};
    w.be16(c.chan).be16(c.freq).be16(c.span).be16(c.rot).be16(c.coil);
  }
  w.padTo(422).text8(f.time, 30).padTo(454).be32(77).padTo(1024);
  return w;
}

// Miz40 and Vortanet; DCR is this with its own channel records, words swapped.
enum DDA4Variant { MIZ40, VORTANET, DCR };

inline ByteWriter DDA4LayoutB(DDA4Fields const &f, DDA4Variant variant) {
  ByteWriter w;
  w.be32(f.ident).be32(f.ticTime).be32(f.ticDate).be32(f.id);
  // Only rowBytes is tested, so set both or neither, with four bytes each; otherwise the fields
  // after them shift.
  if (f.rowBytes.empty())
    w.be32(f.row).be32(f.col);
  else
    w.bytes(f.rowBytes).bytes(f.colBytes);
  w.text8(f.idName, 4).text8(f.rowName, 4).text8(f.colName, 4).be32(f.block).be32(f.prevBlock);
  // Three bytes a test here, with no filler byte as in layout A.
  for (auto const &t : f.tests) w.be16(t.freq).u8(t.coil);
  w.be32(f.delay);
  // Both branches write 16 bytes, so the fields after them stand at the same offsets in all
  // variants.
  if (variant == DCR)
    w.text8(f.config, 12).be32(f.screen);
  else
    w.text8(f.config, 16);
  w.countAs(f.numChan, 1, true, 255).u8(static_cast<unsigned>(f.bytesPerSample)).be32(0).be32(0).be32(0);
  for (size_t k = 0; k < 24; ++k) {
    DDA4ChanRec c = k < f.chans.size() ? f.chans[k] : DDA4ChanRec{0, 0, 0, 0, 0, 0};
    // Vortanet records are 12 bytes, the others 8. Miz40 gets 0x7777 where DCR has the channel
    // number, so a reader that used it would show.
    if (variant == VORTANET)
      w.be16(c.freq).bef64(c.v).be16(c.rot);
    else
      w.be16(variant == DCR ? c.chan : 0x7777).be16(c.freq).be16(c.span).be16(c.rot);
  }
  w.padTo(1024);
  return w;
}

// The DCR block: layout B's fields with the two bytes of every word exchanged.
inline ByteWriter DDA4LayoutC(DDA4Fields const &f) {
  std::vector<uint8_t> b = DDA4LayoutB(f, DCR).get();
  // Texts are swapped along with the numbers: the ident 55 55 02 00 becomes 55 55 00 02. The block
  // has an even 1024 bytes, so no byte is left without a partner.
  for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
  ByteWriter w;
  w.bytes(b);
  return w;
}

// A screen file: `offset` bytes, then 22 rows of cells (attribute,
// character): each line's text blank-padded to 80, blank rows after them.
inline ByteWriter ScreenCells(size_t offset, std::vector<std::string> lines, int attr = 5) {
  ByteWriter w;
  w.padTo(offset);
  // Cuts a longer list and fills a shorter one with empty lines, so the cells are always 22 x 80 x
  // 2 = 3520 bytes.
  lines.resize(22);
  for (auto const &l : lines)
    for (size_t c = 0; c < 80; ++c) w.u8(static_cast<unsigned>(attr)).u8(c < l.size() ? static_cast<uint8_t>(l[c]) : ' ');
  return w;
}

// ---- New Anser: a big-endian header of its own size

struct NewAnserChanRec {
  // The slot goes to a table of its own; the other fields go to the channel record.
  int slot, chan, test, span, rot, coil, mode, context;
};

struct NewAnserFields {
  uint32_t ident = DATA_IDENT;
  int32_t ticTime = 1100000000;
  int32_t headerSize = 4096;
  int32_t id = 7, row = 12, col = 34;
  std::string idName = "ID1", rowName = "R12", colName = "C34";
  int32_t delay = 400;
  int32_t numChan = -1; // -1: the number of channel records
  int32_t bytesPerSample = 8;
  int32_t direction = 1;
  // 0x10875 selects the larger layout in NewAnserBytes; other values get the older one.
  int32_t version = 0x10874;
  int32_t test0 = 50;
  std::vector<DDA4TestRec> tests = {{100, 0x01}, {400, 0x11}, {300, 0x02}};
  std::string config = "NA-CFG";
  std::vector<NewAnserChanRec> chans = {{1, 0, 2, 10, 45, 1, 1, 0}, {2, 1, 1, 0, 90, 5, 2, 1}};
};

inline ByteWriter NewAnserBytes(NewAnserFields const &f, std::vector<uint8_t> const &samples = {}) {
  bool fresh = f.version == 0x10875;
  int32_t n = f.numChan >= 0 ? f.numChan : static_cast<int32_t>(f.chans.size());
  ByteWriter w;
  w.be32(f.ident).be32(f.ticTime).countAs(f.headerSize, 4, true, 65536).be32(f.id).be32(f.row).be32(f.col);
  w.text8(f.idName, 4).text8(f.rowName, 4).text8(f.colName, 4).padTo(56).be32(f.delay).padTo(72).be32(0);
  w.countAs(n, 4, true, fresh ? 320 : 256).be32(f.bytesPerSample).padTo(220).be32(f.direction);
  w.padTo(1000).be32(f.version).padTo(1620).be32(f.test0);
  auto tests = [&](size_t count) {
    // Slots beyond the given tests are written as zeros, 8 bytes each, so the text after them
    // stays in place.
    for (size_t t = 0; t < count; ++t) {
      DDA4TestRec r = t < f.tests.size() ? f.tests[t] : DDA4TestRec{0, 0};
      w.be32(r.freq).be32(static_cast<int64_t>(r.coil));
    }
  };
  // The older layout has eight tests and the configuration right behind test0, at 1624. The newer
  // one has 32 tests and puts them at 40960.
  if (!fresh) {
    tests(8);
    w.text8(f.config, 64);
  }
  w.padTo(2048);
  for (auto const &c : f.chans) w.be32(c.slot);
  // The slot table has 1024 bytes in the older layout, room for 256 channels, and 2048 in the
  // newer one.
  w.padTo(fresh ? 4096 : 3072);
  for (auto const &c : f.chans) {
    w.be16(c.chan).be16(c.test).be16(c.span).be16(c.rot).be16(c.coil).be16(0).be16(c.mode).be16(c.context);
    // Eight 16-bit fields and 16 bytes of padding make a 32-byte record.
    w.padTo(w.size() + 16);
  }
  if (fresh) {
    w.padTo(40960);
    tests(32);
    w.text8(f.config, 64);
  }
  // Pads to the stated header size but never below what is already written. The newer layout ends
  // at 41280, so headerSize must be at least that for the samples to start where the header says.
  w.padTo(static_cast<size_t>(f.headerSize > static_cast<int32_t>(w.size()) ? f.headerSize : static_cast<int32_t>(w.size())));
  w.bytes(samples);
  return w;
}

// ---- Miz30: 8192-byte big-endian header; summaries of 11812 bytes

struct Miz30Chan {
  int freqKHz;
  double v;
  int rot, coil;
};

struct Miz30Header {
  int32_t acqTime = 1200000000;
  std::string row = "12", col = "34", comment = "HOT LEG TUBE", probeName = "PRB-NAME", probeSerial = "PS-30";
  int32_t probeSn = 11, shaftSn = 22, motorSn = 33, slipSn = 44;
  int32_t numChan = 0, bytesPerSample = 0, sampleRate = 900;
  std::vector<Miz30Chan> chans;
};

inline ByteWriter Miz30File(Miz30Header const &h, std::vector<uint8_t> const &tail = {}) {
  ByteWriter w;
  w.be32(1).be32(h.acqTime).padTo(16).text8(h.row, 4).text8(h.col, 4).padTo(378).text8(h.comment, 32);
  w.text8(h.probeName, 14).text8(h.probeSerial, 46).be32(h.probeSn).be32(h.shaftSn).be32(h.motorSn).be32(h.slipSn);
  // The limit of 64 channels fits the block: 2168 + 64 x 80 = 7288, below 8192.
  w.padTo(1328).countAs(h.numChan, 4, true, 64).padTo(1352).be32(h.bytesPerSample).padTo(1384).be32(h.sampleRate);
  w.padTo(2168);
  for (auto const &c : h.chans) {
    // Offsets inside a record are counted from its start: the scale value at 16, the rotation at
    // 36 and the coil at 68, in records of 80 bytes.
    size_t at = w.size();
    w.be32(c.freqKHz).padTo(at + 16).bef64(c.v).bef64(1.5).be32(0).be32(c.rot).padTo(at + 68).be32(c.coil).padTo(at + 80);
  }
  w.padTo(8192).bytes(tail);
  return w;
}

// The viewer's part of a summary: label/value text pairs, lines and the configuration text.
struct Miz30SummaryText {
  size_t at;
  std::string text;
};

inline ByteWriter Miz30Summary(Miz30Header const &h, std::vector<Miz30SummaryText> texts) {
  // The writer only moves forward, so the texts must go in by rising offset. The list is a copy,
  // which leaves the caller's order alone.
  std::sort(texts.begin(), texts.end(), [](Miz30SummaryText const &a, Miz30SummaryText const &b) { return a.at < b.at; });
  ByteWriter w = Miz30File(h);
  // The header fills the first 8192 bytes, so offsets have to lie beyond it, and each text needs
  // one byte more than its length for the closing zero.
  for (auto const &t : texts) w.padTo(t.at).text8(t.text, t.text.size() + 1);
  w.padTo(11812);
  return w;
}

// A message file: a header block of `headerBytes`, then lines of 80 characters.
inline ByteWriter ScreenLinesFile(size_t headerBytes, std::vector<std::string> const &lines, size_t lineBytes = 80) {
  ByteWriter w;
  w.padTo(headerBytes);
  // One byte per character, with no attribute bytes and no blank rows added, unlike ScreenCells.
  for (auto const &l : lines) w.text8(l, lineBytes);
  return w;
}

} // namespace foreignbytes
