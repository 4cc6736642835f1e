/*
 * Lists the data files of a cal's folder by their digit names and decodes the fixed-layout header
 * in front of the samples. scanCal hands what it finds to addEntry, which turns a name into file
 * number, row and column. readHeader works apart from them: it loads the header into a Block,
 * refuses impossible values, then fills a TolvaranHeader. ReadIdentity has to run before
 * ReadTexts, which loops over the num_std it sets.
 */
#include <basislib/vortexdatalinker.h>
#include "foreignformat.h"
#include <component/steamgen.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>

using namespace foreign;

namespace {

// UTF-16 texts of the header: where each starts and the units its field holds.
struct TextField {
  // The start is in bytes but the length in 16-bit units, so LEG takes 40 bytes from 3120 and ends
  // where OWNER starts, at 3160.
  size_t at, units;
};
TextField const LEG{3120, 20}, OWNER{3160, 100}, SITE{3360, 20}, COMP{3400, 70}, PUSHER{3540, 50},
    PUSHER_SN{3640, 150}, ROBOT{4500, 50}, ROBOT_SN{4600, 50}, OPER_NAME{4700, 50}, OPER_ID{4800, 20},
    OPER_LEVEL{4840, 20}, SOFT_REV{5380, 100}, PROBE_TYPE{5580, 50}, PROBE_SN{5680, 100}, TESTER{5880, 50},
    TESTER_SN{5980, 50}, CONFIG{6080, 100};
// Record k of the standards starts at 3940 + 140k, and the two offsets below count from there.
// Type takes 100 bytes and serial 40, which fills the 140; record 1 has its serial at 4180.
size_t const STD_RECORDS = 3940, STD_BYTES = 140;
TextField const STD_TYPE{0, 50}, STD_SN{100, 20};

JString TextOf(Block const &b, TextField f, size_t base = 0) { return b.text16(base + f.at, f.units); }

// Texts the data set's header keeps when the file's is empty.
void TakeUnlessEmpty(JString &to, JString const &text) {
  if (text.notNull()) to = text;
}

void ReadIdentity(Block const &b, TolvaranHeader &h) {
  h.outage_name.set("%d", b.le32(20));
  h.outage_date = b.le32(24);
  h.is_std = b.leU32(28);
  h.row = b.leU32(32);
  h.col = b.leU32(36);
  h.sec = b.leU32(40);
  uint32_t standards = b.leU32(44);
  // Caps the count from the file, because ReadTexts uses it as the bound for indexing h.std.
  h.num_std = standards > TolvaranHeader::MAX_STD ? TolvaranHeader::MAX_STD : standards;
  h.site.unit_number = b.le32(48);
  h.entry_number = b.leU32(52);
  h.acq_time = b.le32(60);
  h.pusher_dir = b.le32(64);
  h.probe_speed = b.leF32(68);
  h.rpc_rpm = b.leU32(76);
  h.probe.size = b.le32(80) * 1000;
  h.probe.ext_length = static_cast<int32_t>(b.leF32(84));
  h.sample_rate = b.leU32(1632);
  h.bytes_per_sample = b.leU32(1640);
}

void ReadTexts(Block const &b, TolvaranHeader &h) {
  h.leg = SG.nameToLeg(TextOf(b, LEG));
  TakeUnlessEmpty(h.site.owner_name, TextOf(b, OWNER));
  TakeUnlessEmpty(h.site.site_code, TextOf(b, SITE));
  TakeUnlessEmpty(h.site.comp_name, TextOf(b, COMP));
  h.pusher.type = TextOf(b, PUSHER);
  h.pusher.serial = TextOf(b, PUSHER_SN);
  for (uint32_t k = 0; k < h.num_std; ++k) {
    h.std[k].type = TextOf(b, STD_TYPE, STD_RECORDS + STD_BYTES * k);
    h.std[k].serial = TextOf(b, STD_SN, STD_RECORDS + STD_BYTES * k);
  }
  h.robot.type = TextOf(b, ROBOT);
  h.robot.serial = TextOf(b, ROBOT_SN);
  h.oper[0].name = TextOf(b, OPER_NAME);
  // Id and level are read only with a name; without one they keep what the header held before.
  if (h.oper[0].name.notNull()) {
    h.oper[0].id = TextOf(b, OPER_ID);
    h.oper[0].level = TextOf(b, OPER_LEVEL);
  }
  TakeUnlessEmpty(h.soft_rev, TextOf(b, SOFT_REV));
  h.probe.type = TextOf(b, PROBE_TYPE);
  h.probe.serial = TextOf(b, PROBE_SN);
  // The serial decides for both tester fields: when it is empty, type and serial keep their
  // earlier values.
  JString testerSerial = TextOf(b, TESTER_SN);
  if (testerSerial.notNull()) {
    h.tester.type = TextOf(b, TESTER);
    h.tester.serial = testerSerial;
  }
  h.config_name = TextOf(b, CONFIG);
}

} // namespace

wchar_t const *VortexDataLinker::getName() const { return L"Vortex Link"; }

void VortexDataLinker::viewFile(JWindow *, JString const &, JString const &) {}

CalList VortexDataLinker::findCals(JString const &root) { return RootCal(root); }

bool VortexDataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  CalEntry entry;
  int number = 0, row = 0, col = 0;
  // All three numbers must convert: 00120534 gives file 12, row 5 and column 34. A name that
  // yields fewer adds no entry.
  if (ScanName(NameStem(file.path), L"%04d%02d%02d", &number, &row, &col) != 3) return false;
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = number;
  entry.row = static_cast<short>(row);
  entry.col = static_cast<short>(col);
  return cal.addEntry(entry, file);
}

void VortexDataLinker::scanCal(Cal &cal) {
  JArray<JFileInfo> found = ListFolder(cal.getDirName(), L"*.DAT");
  // The result is ignored, so a file with another kind of name is skipped without ending the scan.
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], -1);
}

void VortexDataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  Block b = ReadBlock(file, HEADER_BYTES, false);
  long long fileBytes = FileBytes(file);
  // Checked before h is touched, since this count bounds the writes to h.chan below.
  int32_t chans = b.le32(12240);
  if (chans < 0 || chans > MAX_CHAN) Refuse(file, "Corrupt Vortex header: %d channels.", chans);
  // A file shorter than its header gives fields of zero; without the size of
  // its samples no sample count can be formed, whatever the file's length.
  if (b.leU32(1640) == 0) Refuse(file, "Corrupt Vortex header: bytes_per_sample=%d.", 0);
  ReadIdentity(b, h);
  ReadTexts(b, h);
  h.num_chan = static_cast<uint32_t>(chans);
  for (int i = 0; i < chans; ++i) {
    size_t rec = CHAN_RECORDS + CHAN_BYTES * static_cast<size_t>(i);
    ChannelInfo &c = h.chan[i];
    c.num = static_cast<uint16_t>(i);
    // Multiplied in 64 bits because 3000000 becomes 3000000000, which overflows a signed 32-bit
    // int but fits the unsigned result.
    c.freq = static_cast<uint32_t>(static_cast<int64_t>(b.le32(rec)) * 1000);
    uint32_t span = b.leU32(rec + 4);
    c.span = span > 0 ? static_cast<uint16_t>(span) : 300;
    c.rot = b.leU16(rec + 8);
    c.tester_coil = c.probe_coil = static_cast<uint16_t>(b.le32(rec + 12));
    c.slot = static_cast<uint16_t>(b.le32(rec + 16));
  }
  SetConversion(h, L"Vortex", file, 1);
  h.data_offset = HEADER_BYTES;
  h.file_size = static_cast<uint32_t>(fileBytes);
  h.num_sample = SampleCount(fileBytes, HEADER_BYTES, h.bytes_per_sample);
}

JString VortexDataLinker::readMessage(JString const &) { return JString(); }
