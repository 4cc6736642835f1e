/*
 * Checks TolvaranHeader against bytes built independently of it: Fill and FilledFixture describe
 * the same record, one as an object and one as fixture data, and must be changed together. Tests
 * write the object and compare bytes, or save fixture bytes and read them into a new header.
 * Reading or writing by path reports failure in a message box, which BoxRecorder captures, while
 * calls on an open JFile throw. The process's time zone is shared by all tests, so those that set
 * it hold a ZoneGuard.
 */
#include <testsupport/recordio.h>
#include "sampleio_bytes.h"
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

void IO(JFile &f, TolvaranHeader *h) { h->IO(f); }

namespace {
// The copy into std::string makes EXPECT_EQ compare characters; two char pointers would be
// compared by address.
std::string Text(JString const &s) { return static_cast<char const *>(s); }

// The process's zone as the run time reads it from TZ.
void UseZone(char const *tz) {
  // In TZ notation a positive number lies west of Greenwich: "EST5" is UTC minus five hours and
  // "JST-9" is UTC plus nine.
  std::string setting = std::string("TZ=") + tz;
  _putenv(setting.c_str());
  // Setting the variable is not enough: the run time keeps the zone it parsed earlier until _tzset
  // reads TZ again.
  _tzset();
}

struct ZoneGuard {
  // This sets UTC, not the zone that was active before. As a destructor it also runs when an
  // ASSERT leaves the test early, so a failure does not carry its zone into the next test.
  ~ZoneGuard() { UseZone("UTC"); }
};

std::unique_ptr<TolvaranHeader> NewHeader() { return std::unique_ptr<TolvaranHeader>(new TolvaranHeader); }

// A header with a distinct value in every stored field ...
void Fill(TolvaranHeader &h) {
  // Writing stores these three as they stand, so they can be arbitrary. The real sizes reach a
  // file through update.
  h.file_size = 123456;
  h.data_offset = 4321;
  h.num_sample = 99;
  h.site.owner_name = "Owner";
  h.site.site_code = "NF";
  h.site.unit_number = 2;
  h.site.comp_name = "SG-A";
  h.site.time_zone = -6;
  h.entry_number = 3;
  h.file_name = "D:\\data\\000012.CAL\\0003_045_067_000.DAT";
  h.soft_rev = "Tolvaran QuellaFORM 6.2";
  h.outage_name = "2R15";
  // Seconds since 1970: this is 2001-09-09 01:46:40 UTC, and acq_time below is one hour later.
  h.outage_date = 1000000000;
  h.cal_num = 12;
  h.is_std = 0;
  h.row = 45;
  h.col = 67;
  h.sec = 1;
  h.leg = 2;
  h.acq_time = 1000003600;
  h.pusher.type = "PT";
  h.pusher.serial = "P1";
  h.pusher_dir = 1;
  // The fractions used here, such as 12.5, 0.75 and 1.5, are exact in binary, so tests can compare
  // them with EXPECT_EQ.
  h.probe_speed = 12.5f;
  h.rpc_rpm = 900;
  h.probe.vendor = "Vend";
  h.probe.type = "Bobbin";
  h.probe.serial = "H-17";
  h.probe.desc = "desc";
  h.probe.ext_length = 40;
  h.probe.size = 720;
  h.probe.model = "M1";
  h.probe.shaft_length = 65;
  h.probe.ext_type = "ET";
  h.probe.shaft_serial = "S1";
  h.probe.ref_shaft_serial = "S2";
  h.probe.slip_serial = "S3";
  h.probe.ext_vendor = "EV";
  h.probe.ref_serial = "R1";
  h.sample_rate = 400;
  h.bytes_per_sample = 12;
  h.tester.type = "TT";
  h.tester.serial = "T1";
  h.config_name = "cfg";
  // Two channels are in use. Several tests change a record at a higher index to show that what
  // lies past the list does not count.
  h.num_chan = 2;
  ChannelInfo &a = h.chan[0];
  a.num = 0;
  a.type = CHAN_IDX;
  a.index = 0;
  a.offset = 0;
  a.size = 4;
  a.freq = 0;
  ChannelInfo &b = h.chan[1];
  b.num = 1;
  b.type = CHAN_DATA16;
  b.index = 1;
  b.offset = 4;
  b.size = 4;
  b.freq = 300000;
  b.span = 500;
  b.y_factor = 1.5;
  b.rot = 45;
  b.tester_coil = 3;
  b.probe_coil = 4;
  b.slot = 2;
  b.slice = 1;
  b.driver = 1;
  b.drive_gain = 0.75f;
  // A negative gain shows that the field is signed; read back as unsigned 16 bits it would be
  // 65534.
  b.coil_gain = -2;
  b.coil_mode = COIL_DIF;
  h.robot.type = "RT";
  h.robot.serial = "R9";
  h.conv_format = "Tolvaran";
  h.conv_file_name = "";
  h.conv_byte_order = 1;
  h.oper[0].name = "Ann Lee";
  h.oper[0].id = "al";
  h.oper[0].level = "IIA";
  h.oper[1].name = "Bo";
  h.oper[1].id = "bo";
  h.oper[1].level = "I";
  h.std[0].type = "ASME";
  h.std[0].serial = "S-1";
  h.std[0].value = 5;
  h.num_std = 1;
  h.procedure = "PROC-1";
  h.comment = "a comment";
  h.disk = 3;
  h.disk_letter = 2;
}

// ... and the same values as the fixture writer lays them out.
fixture::Header FilledFixture() {
  // zone_offset is left at 0 because it depends on the process's zone at the time of writing, not
  // on Fill. Tests that depend on it set it themselves.
  fixture::Header f;
  f.file_size = 123456;
  f.data_offset = 4321;
  f.num_sample = 99;
  // The values go in by order of declaration: owner, code, unit, comp, time_zone. Reordering the
  // members of Site would silently change what this means.
  f.site = {L"Owner", L"NF", 2, L"SG-A", -6};
  f.probe.vendor = L"Vend";
  f.probe.type = L"Bobbin";
  f.probe.serial = L"H-17";
  f.probe.desc = L"desc";
  f.probe.ext_length = 40;
  f.probe.size = 720;
  f.probe.model = L"M1";
  f.probe.shaft_length = 65;
  f.probe.ext_type = L"ET";
  f.probe.shaft_serial = L"S1";
  f.probe.ref_shaft_serial = L"S2";
  f.probe.slip_serial = L"S3";
  f.probe.ext_vendor = L"EV";
  f.probe.ref_serial = L"R1";
  f.pusher_type = L"PT";
  f.pusher_serial = L"P1";
  f.tester_type = L"TT";
  f.tester_serial = L"T1";
  f.robot_type = L"RT";
  f.robot_serial = L"R9";
  f.oper_name[0] = L"Ann Lee";
  f.oper_id[0] = L"al";
  f.oper_level[0] = L"IIA";
  f.oper_name[1] = L"Bo";
  f.oper_id[1] = L"bo";
  f.oper_level[1] = L"I";
  f.file_name = L"D:\\data\\000012.CAL\\0003_045_067_000.DAT";
  f.soft_rev = L"Tolvaran QuellaFORM 6.2";
  f.outage_name = L"2R15";
  f.outage_date = 1000000000;
  f.cal_num = 12;
  f.leg = 2;
  f.entry_number = 3;
  f.row = 45;
  f.col = 67;
  f.sec = 1;
  f.is_std = 0;
  f.acq_time = 1000003600;
  f.pusher_dir = 1;
  f.probe_speed = 12.5f;
  f.rpc_rpm = 900;
  f.sample_rate = 400;
  f.bytes_per_sample = 12;
  f.config_name = L"cfg";
  f.conv_format = L"Tolvaran";
  f.conv_byte_order = 1;
  fixture::Chan a;
  a.num = 0;
  // Channel fields not set here rely on equal defaults on both sides: span 1000, y_factor 1.0,
  // both coils 1 and drive_gain 1.0. Changing a default in one place makes the byte comparison
  // fail.
  a.type = 0;
  a.size = 4;
  fixture::Chan b;
  b.num = 1;
  // Plain numbers stand where Fill uses the enum names, so renumbering an enum shows up as a
  // change of the file format. Here 2 is CHAN_DATA16, and the coil_mode of 2 below is COIL_DIF.
  b.type = 2;
  b.index = 1;
  b.offset = 4;
  b.size = 4;
  b.freq = 300000;
  b.span = 500;
  b.y_factor = 1.5;
  b.rot = 45;
  b.tester_coil = 3;
  b.probe_coil = 4;
  b.slot = 2;
  b.slice = 1;
  b.driver = 1;
  b.drive_gain = 0.75f;
  b.coil_gain = -2;
  b.coil_mode = 2;
  f.chans = {a, b};
  f.stds = {{L"ASME", L"S-1", 5}};
  f.procedure = L"PROC-1";
  f.comment = L"a comment";
  f.disk = 3;
  f.disk_letter = 2;
  return f;
}

// Writes a header as acquisition does: toolkit header, then the record.
void WriteFile(TolvaranHeader &h, std::wstring const &path) {
  // The file object ends with this function, so callers look at the path only after it is gone.
  JFile f(path.c_str());
  h.write(f);
}

int32_t Int32At(std::vector<uint8_t> const &bytes, size_t at) {
  int32_t v;
  // Copying avoids a misaligned read: the record starts at byte 226, which is not a multiple of 4.
  // The caller must make sure that four bytes exist at this position.
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The record follows the toolkit header directly, which puts its version at byte 226, file_size at
// 230, data_offset at 234 and num_sample at 238.
size_t const FILE_HEADER_BYTES = 226;
} // namespace

TEST(TolvaranHeader, FreshHeaderHoldsTheResetValues) {
  auto h = NewHeader();
  JString rev;
  // The expected text is built from the same revision constant, so a new revision does not break
  // the test.
  rev.set("Tolvaran QuellaFORM %U", QUELLAFORM_REV);
  EXPECT_EQ(Text(h->soft_rev), Text(rev));
  EXPECT_EQ(Text(h->outage_name), "1");
  EXPECT_EQ(h->entry_number, 0xFFFFFFFFu);
  EXPECT_EQ(h->cal_num, 1u);
  EXPECT_EQ(h->row, 1u);
  EXPECT_EQ(h->col, 1u);
  EXPECT_EQ(h->sec, 0u);
  EXPECT_EQ(h->leg, 1);
  EXPECT_EQ(h->pusher_dir, -1);
  EXPECT_EQ(h->probe_speed, 24.0f);
  EXPECT_EQ(h->conv_byte_order, 1);
  EXPECT_TRUE(h->outage_date.isNull());
  EXPECT_TRUE(h->acq_time.isNull());
  EXPECT_EQ(h->num_chan, 0u);
  EXPECT_EQ(h->num_std, 0u);
  EXPECT_FALSE(h->linker_flag);
  // The map starts as the identity; its first and last entries are checked.
  EXPECT_EQ(h->chan_map[0], 0);
  EXPECT_EQ(h->chan_map[1023], 1023);
  // num_chan is 0 at this point, so this record is far outside the list and still has to hold its
  // defaults.
  ChannelInfo const &c = h->chan[700];
  EXPECT_EQ(c.type, CHAN_DATA16);
  EXPECT_EQ(c.span, 1000);
  EXPECT_EQ(c.y_factor, 1.0);
  EXPECT_EQ(c.tester_coil, 1);
  EXPECT_EQ(c.probe_coil, 1);
  EXPECT_EQ(c.drive_gain, 1.0f);
  EXPECT_EQ(c.coil_mode, 0);

  // reset leaves the channel records alone
  h->chan[3].freq = 77;
  // With a count of 5, record 3 is part of the list. After reset the count is 0 but the record
  // still holds 77, so code that reuses a header must not expect clean channel records.
  h->num_chan = 5;
  h->reset();
  EXPECT_EQ(h->chan[3].freq, 77u);
  EXPECT_EQ(h->num_chan, 0u);
}

// tester_coil 7 and probe_coil 8 lie side by side in the record, so swapping them in the layout
// changes the bytes and fails the test.
TEST(TolvaranHeader, ChannelRecordIsFortyEightBytes) {
  TempDir tmp;
  ChannelInfo c;
  c.num = 9;
  c.type = CHAN_DATA32;
  c.index = 4;
  c.offset = 36;
  c.size = 8;
  c.freq = 100000;
  c.span = 250;
  c.y_factor = 0.5;
  c.rot = 270;
  c.tester_coil = 7;
  c.probe_coil = 8;
  c.slot = 3;
  c.slice = 2;
  c.driver = 1;
  c.drive_gain = 1.25f;
  c.coil_gain = -9;
  c.coil_mode = COIL_TRG;
  fixture::Chan f;
  f.num = 9;
  f.type = 3;
  f.index = 4;
  f.offset = 36;
  f.size = 8;
  f.freq = 100000;
  f.span = 250;
  f.y_factor = 0.5;
  f.rot = 270;
  f.tester_coil = 7;
  f.probe_coil = 8;
  f.slot = 3;
  f.slice = 2;
  f.driver = 1;
  f.drive_gain = 1.25f;
  f.coil_gain = -9;
  f.coil_mode = 3;
  ByteWriter w;
  fixture::ChanRecord(w, f);
  std::vector<uint8_t> written = WrittenBytes(tmp, &c);
  // The size is checked apart from the content, so a field that was added or lost is reported as a
  // length before the dump is read.
  EXPECT_EQ(written.size(), 48u);
  EXPECT_EQ(written, w.get()) << HexDump(written);
}

TEST(TolvaranHeader, WritesVersionFiveByteForByte) {
  TempDir tmp;
  ZoneGuard zone;
  UseZone("EST5");
  auto h = NewHeader();
  Fill(*h);
  WriteFile(*h, tmp.file(L"a.dat"));

  fixture::Header expected = FilledFixture();
  // The stored offset is in seconds and positive to the west, so EST5 gives 18000. It comes from
  // the process's zone and is unrelated to the site's time_zone of -6.
  expected.zone_offset = 5 * 3600;
  std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"a.dat"));
  std::vector<uint8_t> want = fixture::DataFile(expected).get();
  // This has to stop the test, since the loop below uses want's length to index both vectors.
  ASSERT_EQ(bytes.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    if (bytes[i] != want[i]) {
      ADD_FAILURE() << "first difference at byte " << i << ": " << HexDump(bytes, i, 16) << " want "
                    << HexDump(want, i, 16);
      // One missing or extra field shifts everything behind it, so just the first difference is
      // worth reporting.
      break;
    }
  // The position kept for update is right behind the record's version.
  EXPECT_EQ(h->size_pos, static_cast<int>(FILE_HEADER_BYTES + 4));
}

// Packing happens on the header object itself, not on a copy, so after the write h has one
// standard in slot 0. That is why it can still be compared with what was read back.
TEST(TolvaranHeader, WrittenHeaderReadsBackEqual) {
  TempDir tmp;
  auto h = NewHeader();
  Fill(*h);
  // Standards are packed on every write: only the third slot holds a serial.
  h->std[0].serial = " ";
  // Slot 1 was never given a serial and slot 0 now holds a blank, so of the three standards
  // counted below one survives.
  h->std[2].type = "EPRI";
  h->std[2].serial = "S-3";
  h->num_std = 3;
  WriteFile(*h, tmp.file(L"a.dat"));
  EXPECT_EQ(h->num_std, 1u);
  EXPECT_EQ(Text(h->std[0].serial), "S-3");

  auto back = NewHeader();
  back->read(tmp.jfile(L"a.dat"));
  EXPECT_TRUE(*back == *h);
  // operator== ignores some stored fields, the operator's name among them, so a few values are
  // also checked one by one.
  EXPECT_EQ(Text(back->comment), "a comment");
  EXPECT_EQ(back->chan[1].drive_gain, 0.75f);
  EXPECT_EQ(back->chan[1].coil_gain, -2);
  EXPECT_EQ(back->chan[1].probe_coil, 4);
  EXPECT_EQ(Text(back->oper[1].name), "Bo");
  EXPECT_EQ(Text(back->probe.ref_serial), "R1");
  EXPECT_EQ(back->site.time_zone, -6);
}

// Each case writes the same values in an older layout and reads them into a new header. What a
// version lacks must come out as the reset value, and what it stores differently must be
// converted.
TEST(TolvaranHeader, ReadsEveryOlderVersion) {
  TempDir tmp;
  struct Case {
    int version;
    // Old files name the leg in words. Case and surrounding blanks do not matter, so " hot " gives
    // 1, "Cold" gives 0 and "UBEND" gives 2, while the unknown "U-BEND" gives -1.
    char const *legText;
    int leg;
    // These say what the version stores: a second operator from 4 on, the procedure, comment and
    // disk fields from 3 on, the conversion byte order from 2 on.
    bool secondOper, tail, byteOrder;
  } cases[] = {{1, " hot ", 1, false, false, false},
               {2, "Cold", 0, false, false, true},
               {2, "UBEND", 2, false, false, true},
               {2, "U-BEND", -1, false, false, true},
               {3, "", 2, false, true, true},
               {4, "", 2, true, true, true}};
  for (auto const &c : cases) {
    fixture::Header f = FilledFixture();
    // Versions 1 and 2 hold a number where later ones hold a name, and the reader turns this 7
    // into the name "7".
    f.outage_number = 7;
    f.leg_text = std::wstring(c.legText, c.legText + std::strlen(c.legText));
    // 0 differs from the reset value of 1, so version 1, which does not store the field, can be
    // told from the others.
    f.conv_byte_order = 0;
    // 64 coils is the highest count accepted; a test below shows 65 being refused. Each record
    // takes 20 bytes, and the reader must pass over all 1280 to reach the channels.
    if (c.version <= 2) f.coils = std::vector<std::vector<unsigned>>(64, {1, 2, 3, 4});
    for (auto &chan : f.chans) chan.probe_coil = chan.tester_coil;
    fixture::DataFile(f, c.version).saveTo(tmp.file(L"old.dat"));

    auto h = NewHeader();
    h->read(tmp.jfile(L"old.dat"));
    SCOPED_TRACE("version " + std::to_string(c.version) + " leg '" + c.legText + "'");
    EXPECT_EQ(Text(h->outage_name), c.version >= 3 ? "2R15" : "7");
    EXPECT_EQ(h->leg, c.leg);
    EXPECT_EQ(h->conv_byte_order, c.byteOrder ? 0 : 1);
    EXPECT_EQ(Text(h->oper[0].id), "al");
    EXPECT_EQ(Text(h->oper[1].id), c.secondOper ? "bo" : "");
    EXPECT_EQ(Text(h->procedure), c.tail ? "PROC-1" : "");
    EXPECT_EQ(Text(h->comment), c.tail ? "a comment" : "");
    EXPECT_EQ(h->disk, c.tail ? 3 : 0);
    EXPECT_EQ(h->disk_letter, c.tail ? 2 : 0);
    EXPECT_EQ(h->row, 45u);
    EXPECT_EQ(h->col, 67u);
    // rpc_rpm lies just before a dropped word and sample_rate just after it, so the two together
    // show that the reader skips exactly four bytes in versions up to 4.
    EXPECT_EQ(h->rpc_rpm, 900u);
    EXPECT_EQ(h->sample_rate, 400u);
    EXPECT_EQ(Text(h->conv_format), "Tolvaran");
    EXPECT_EQ(h->num_chan, 2u);
    EXPECT_EQ(h->chan[1].freq, 300000u);
    EXPECT_EQ(h->chan[1].slice, 1);
    EXPECT_EQ(h->num_std, 1u);
    EXPECT_EQ(Text(h->std[0].serial), "S-1");
    EXPECT_EQ(Text(h->file_name), "D:\\data\\000012.CAL\\0003_045_067_000.DAT");
  }
}

// Channel records older than version 6 leave what they lack as the reader preset it.
TEST(TolvaranHeader, OlderChannelRecordsKeepPresetFields) {
  TempDir tmp;
  // The header stays at version 5 while the channel version runs from 1 to 6, since the reader
  // must take the version from each channel record.
  for (int version = 1; version <= 6; ++version) {
    fixture::Header f = FilledFixture();
    f.chan_version = version;
    fixture::DataFile(f).saveTo(tmp.file(L"chan.dat"));

    auto h = NewHeader();
    // Every slot is preset, not just the two in the file, so that the last check can show an
    // unused slot keeping its value.
    for (int i = 0; i < TolvaranHeader::MAX_CHAN; ++i) {
      ChannelInfo &c = h->chan[i];
      c.num = c.index = static_cast<uint16_t>(i);
      c.offset = static_cast<uint16_t>(4 * i);
      c.size = 4;
      c.type = CHAN_DATA16;
      c.slice = c.driver = 0;
      c.drive_gain = 0;
      c.coil_gain = 0;
      // The fixture does not use 9 as a mode or 7.0 as a factor, so finding them after the read
      // proves that the field was left alone.
      c.coil_mode = 9;
      c.y_factor = 7.0;
    }
    h->read(tmp.jfile(L"chan.dat"));
    SCOPED_TRACE("channel version " + std::to_string(version));
    ChannelInfo const &b = h->chan[1];
    EXPECT_EQ(b.freq, 300000u);
    EXPECT_EQ(b.span, 500);
    EXPECT_EQ(b.rot, 45);
    EXPECT_EQ(b.tester_coil, 3);
    EXPECT_EQ(b.slot, 2);
    // This field does not keep its earlier value. Before version 6 it takes the tester coil's
    // number, here 3, where the constructor had put 1.
    EXPECT_EQ(b.probe_coil, version >= 6 ? 4 : 3);
    EXPECT_EQ(b.coil_mode, version >= 2 ? COIL_DIF : 9);
    EXPECT_EQ(b.y_factor, version >= 4 ? 1.5 : 7.0);
    // Preset and file agree here, 4 * 1 being 4, so this holds for every version.
    EXPECT_EQ(b.offset, 4);
    EXPECT_EQ(b.size, 4);
    EXPECT_EQ(b.slice, version >= 5 ? 1 : 0);
    EXPECT_EQ(b.driver, version >= 5 ? 1 : 0);
    EXPECT_EQ(b.drive_gain, version >= 5 ? 0.75f : 0.0f);
    EXPECT_EQ(b.coil_gain, version >= 5 ? -2 : 0);
    // The type is stored from version 5 on. Older records leave the preset, so channel 0 stays a
    // 16-bit data channel although the fixture calls it an index channel.
    EXPECT_EQ(h->chan[0].type, version >= 5 ? CHAN_IDX : CHAN_DATA16);
    // past the list, nothing is touched
    EXPECT_EQ(h->chan[2].offset, 8);
  }
}

TEST(TolvaranHeader, UpdateRewritesTheSizesInPlace) {
  TempDir tmp;
  auto h = NewHeader();
  Fill(*h);
  std::wstring path = tmp.file(L"acq.dat");
  JFile f(path.c_str());
  h->write(f);
  // The data begin where the record ends, and that position is known only once the record has been
  // written. update then carries it into the file.
  h->data_offset = static_cast<uint32_t>(f.getPos());
  // 250 samples of 12 bytes each, 3000 bytes in all.
  std::vector<uint8_t> samples(250 * 12, 0x5A);
  f.write(samples.data(), static_cast<unsigned>(samples.size()));
  int end = f.getPos();

  h->update(f, 250);
  // update goes back to the start of the record and must then return to the end, or the next
  // samples would overwrite the header.
  EXPECT_EQ(f.getPos(), end);
  EXPECT_EQ(h->file_size, static_cast<uint32_t>(end));
  EXPECT_EQ(h->num_sample, 99u); // the header's own count stays
  f.close();

  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // An unchanged length shows that the sizes were overwritten in place and nothing was appended.
  ASSERT_EQ(bytes.size(), static_cast<size_t>(end));
  size_t at = FILE_HEADER_BYTES;
  // The version in front of the sizes must still be 5, which shows that the rewrite did not start
  // four bytes too early.
  EXPECT_EQ(Int32At(bytes, at), 5);
  EXPECT_EQ(Int32At(bytes, at + 4), end);
  EXPECT_EQ(Int32At(bytes, at + 8), static_cast<int32_t>(h->data_offset));
  EXPECT_EQ(Int32At(bytes, at + 12), 250);
  EXPECT_EQ(bytes[end - 1], 0x5A);
}

// A data file written on a full disk is never reported as written: the sizes
// cannot be put in place, and closing it fails.
TEST(TolvaranHeader, AFullDiskFailsTheUpdateAndTheClose) {
  // The first round expects an exception by the time update has run; the second leaves update out,
  // so the error has to appear by the time the file is closed.
  for (bool update : {true, false}) {
    auto h = NewHeader();
    Fill(*h);
    JFile f(FullDiskFile().c_str());
    // If nothing throws, this stays empty and the comparison below fails.
    std::string error;
    try {
      h->write(f);
      std::vector<uint8_t> samples(100, 0x5A);
      f.write(samples.data(), static_cast<unsigned>(samples.size()));
      if (update) h->update(f, 10);
      f.close();
    } catch (TavikException &e) {
      error = Narrow(static_cast<wchar_t *>(e.text));
    }
    EXPECT_EQ(error, "Could not write to file.\nNo space left on device.") << (update ? "update" : "close");
  }
}

// An update without a record written by this header would overwrite the file header.
TEST(TolvaranHeader, UpdateNeedsItsOwnWrittenRecord) {
  TempDir tmp;
  std::wstring path = tmp.file(L"other.dat");
  std::vector<uint8_t> bytes(300, 0x11);
  // 300 bytes reach beyond the 226 of a file header, so a misplaced update would land on existing
  // bytes and be noticed.
  WriteFileBytes(path, bytes);
  JFile f;
  f.open(path.c_str(), L"ab");
  auto h = NewHeader();
  // This header has never been written, so it has no record position to go back to, even though
  // the file is open and long enough.
  EXPECT_THROW(h->update(f, 5), TavikException);
  f.close();
  // The file is read after closing, so bytes still waiting in a buffer would show up as well.
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_THROW(h->update(f, 5), TavikException); // closed
}

// Standards with a serial move down in their order, and a serial of blanks counts as none. For
// {"", " ", "S-2"} the serial goes to slot 0, the slot it came from ends up empty, and slot 1
// keeps its blank, so code must go by num_std and not by what the later slots hold.
TEST(TolvaranHeader, CompressListsPacksTheStandards) {
  struct Case {
    char const *serial[3];
    int kept;
    char const *packed[3];
  } cases[] = {{{"", " ", "S-2"}, 1, {"S-2", " ", ""}},
               {{"A", "", "C"}, 2, {"A", "C", ""}},
               {{"A", "B", "C"}, 3, {"A", "B", "C"}},
               {{"  ", "", " "}, 0, {"  ", "", " "}}};
  for (auto const &c : cases) {
    auto h = NewHeader();
    for (int i = 0; i < 3; ++i) {
      h->std[i].type.set("T%d", i);
      h->std[i].serial = c.serial[i];
      h->std[i].value = i + 10;
    }
    h->compressLists();
    EXPECT_EQ(h->num_std, static_cast<uint32_t>(c.kept));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(h->std[i].serial), c.packed[i]) << i;
  }
  auto h = NewHeader();
  h->std[2].type = "T2";
  h->std[2].serial = "S-2";
  // The whole record has to move. If just the serial did, slot 0 would end up without the type
  // "T2" and the value 12.
  h->std[2].value = 12;
  h->compressLists();
  EXPECT_EQ(Text(h->std[0].type), "T2");
  EXPECT_EQ(h->std[0].value, 12);
  EXPECT_TRUE(h->std[2].type.isNull());
}

TEST(TolvaranHeader, ValidateKeepsOnlyKnownLevels) {
  struct Case {
    char const *in, *out;
  } cases[] = {{"Level IIA", "IIA"}, {"ii", ""},     {"A", ""},  {"I", "I"},     {"III", "III"},
               {"I I", "II"},        {"IIII", ""},   {"", ""},   {"AIII", ""},   {"II A", "IIA"}};
  for (auto const &c : cases) {
    auto h = NewHeader();
    // Both operators get the same text, so a check applied to the first one alone would fail.
    h->oper[0].level = c.in;
    h->oper[1].level = c.in;
    h->validate();
    EXPECT_EQ(Text(h->oper[0].level), c.out) << c.in;
    EXPECT_EQ(Text(h->oper[1].level), c.out) << c.in;
  }
}

TEST(TolvaranHeader, ConfigChangeLooksAtTheAcquisitionSetUp) {
  struct Case {
    char const *what;
    // A lambda without captures converts to this plain function pointer, so each row can carry its
    // own change. A row that needed a captured value would not compile.
    void (*change)(TolvaranHeader &);
    bool isChange;
  } cases[] = {
      {"nothing", [](TolvaranHeader &) {}, false},
      {"span", [](TolvaranHeader &h) { h.chan[1].span = 1; }, false},
      {"y factor", [](TolvaranHeader &h) { h.chan[1].y_factor = 9; }, false},
      {"rotation", [](TolvaranHeader &h) { h.chan[1].rot = 1; }, false},
      {"probe coil", [](TolvaranHeader &h) { h.chan[1].probe_coil = 9; }, false},
      {"num/index/offset/size",
       [](TolvaranHeader &h) {
         // These four change together and must still not count as a new setup, although they
         // describe where a channel's data lie in a sample.
         h.chan[1].num = 8;
         h.chan[1].index = 8;
         h.chan[1].offset = 8;
         h.chan[1].size = 8;
       },
       false},
      {"a channel past the list", [](TolvaranHeader &h) { h.chan[5].freq = 1; }, false},
      {"config name", [](TolvaranHeader &h) { h.config_name = "other"; }, true},
      {"channel count", [](TolvaranHeader &h) { h.num_chan = 3; }, true},
      {"sample rate", [](TolvaranHeader &h) { h.sample_rate = 1; }, true},
      {"type", [](TolvaranHeader &h) { h.chan[1].type = CHAN_DATA32; }, true},
      {"frequency", [](TolvaranHeader &h) { h.chan[1].freq = 1; }, true},
      {"tester coil", [](TolvaranHeader &h) { h.chan[1].tester_coil = 9; }, true},
      {"coil mode", [](TolvaranHeader &h) { h.chan[1].coil_mode = COIL_ABS; }, true},
      {"slot", [](TolvaranHeader &h) { h.chan[1].slot = 0; }, true},
      {"slice", [](TolvaranHeader &h) { h.chan[1].slice = 0; }, true},
      {"driver", [](TolvaranHeader &h) { h.chan[1].driver = 0; }, true},
      {"drive gain", [](TolvaranHeader &h) { h.chan[1].drive_gain = 0.5f; }, true},
      {"coil gain", [](TolvaranHeader &h) { h.chan[1].coil_gain = 0; }, true},
  };
  for (auto const &c : cases) {
    // Both headers are new for each row, so one row's change cannot affect the next.
    auto a = NewHeader(), b = NewHeader();
    Fill(*a);
    Fill(*b);
    c.change(*b);
    EXPECT_EQ(IsConfigChange(*a, *b), c.isChange) << c.what;
  }
  // Two NaN gains are not the same gain.
  auto a = NewHeader(), b = NewHeader();
  Fill(*a);
  Fill(*b);
  // NaN is unequal to itself, so such a gain reports a change on every comparison, even between
  // two headers filled alike.
  a->chan[1].drive_gain = b->chan[1].drive_gain = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(IsConfigChange(*a, *b));
}

TEST(TolvaranHeader, ChannelQueries) {
  auto h = NewHeader();
  // Without any channels the answer is still 1, so callers never get a slot count of 0.
  EXPECT_EQ(h->numUsedSlot(), 1);
  EXPECT_FALSE(h->has32BitData());
  h->num_chan = 4;
  h->chan[0].type = CHAN_ENC;
  // For an encoder channel this field holds the encoder's number. Encoder 0 therefore counts as
  // used below, while tester coil 0 does not.
  h->chan[0].tester_coil = 0;
  h->chan[1].type = CHAN_DATA16;
  h->chan[1].slot = 0;
  h->chan[1].tester_coil = 2;
  h->chan[2].type = CHAN_DATA32;
  h->chan[2].slot = 3;
  h->chan[2].tester_coil = 5;
  h->chan[3].type = CHAN_STAT;
  h->chan[3].slot = 9;
  h->chan[3].tester_coil = 7;
  h->chan[4].type = CHAN_DATA16; // past the list
  h->chan[4].slot = 20;
  // The result is the highest slot of a data channel plus one, 3 + 1, and includes the unused
  // slots 1 and 2. The status channel in slot 9 and the record past the list do not raise it.
  EXPECT_EQ(h->numUsedSlot(), 4);
  EXPECT_TRUE(h->has32BitData());
  EXPECT_TRUE(h->isEncoderUsed(0));
  EXPECT_FALSE(h->isEncoderUsed(2));
  EXPECT_FALSE(h->isTesterCoilUsed(0));
  EXPECT_TRUE(h->isTesterCoilUsed(2));
  EXPECT_TRUE(h->isTesterCoilUsed(5));
  EXPECT_FALSE(h->isTesterCoilUsed(7)); // a status channel is no data channel
  h->chan[2].coil_mode = COIL_TRG;
  EXPECT_EQ(h->getChanMode(2), COIL_TRG);

  // The counts are stored members, filled by this call. 16-bit and 32-bit channels are counted
  // together, hence 2, and the data channel past the list is left out.
  h->computeChanCounts();
  EXPECT_EQ(h->num_data_chan, 2);
  EXPECT_EQ(h->num_enc_chan, 1);
  EXPECT_EQ(h->num_stat_chan, 1);
  EXPECT_EQ(h->num_rms_chan, 0);
  h->clearChanCounts();
  EXPECT_EQ(h->num_data_chan, 0);
}

// Equality is not a comparison of all stored fields: an operator's id counts but the name does
// not, and a channel's span counts but its y_factor does not. Code that must notice every change
// cannot rely on it.
TEST(TolvaranHeader, EqualityFollowsItsFields) {
  struct Case {
    char const *what;
    void (*change)(TolvaranHeader &);
    bool equal;
  } cases[] = {
      {"nothing", [](TolvaranHeader &) {}, true},
      {"operator name", [](TolvaranHeader &h) { h.oper[1].name = "x"; }, true},
      {"site owner", [](TolvaranHeader &h) { h.site.owner_name = "x"; }, true},
      {"standard past the list", [](TolvaranHeader &h) { h.std[2].serial = "x"; }, true},
      {"channel past the list", [](TolvaranHeader &h) { h.chan[9].freq = 1; }, true},
      {"channel y factor", [](TolvaranHeader &h) { h.chan[1].y_factor = 3; }, true},
      {"operator id", [](TolvaranHeader &h) { h.oper[1].id = "x"; }, false},
      {"standard serial", [](TolvaranHeader &h) { h.std[0].serial = "x"; }, false},
      {"channel span", [](TolvaranHeader &h) { h.chan[1].span = 3; }, false},
      {"comment", [](TolvaranHeader &h) { h.comment = "x"; }, false},
      {"disk letter", [](TolvaranHeader &h) { h.disk_letter = 0; }, false},
      {"probe extension vendor", [](TolvaranHeader &h) { h.probe.ext_vendor = "x"; }, false},
      {"acquisition time", [](TolvaranHeader &h) { h.acq_time = 5; }, false},
  };
  for (auto const &c : cases) {
    auto a = NewHeader(), b = NewHeader();
    Fill(*a);
    Fill(*b);
    c.change(*b);
    EXPECT_EQ(*a == *b, c.equal) << c.what;
    // Both operators are checked for each row, so one cannot be changed without the other.
    EXPECT_EQ(*a != *b, !c.equal) << c.what;
  }
}

// A file that cannot be read ends in the (2, 1059) box and leaves the header
// (and the process's zone) as it was.
TEST(TolvaranHeader, BadFilesAreRefusedAndLeaveTheHeaderAlone) {
  TempDir tmp;
  ZoneGuard zone;
  UseZone("UTC");
  struct Case {
    char const *what;
    ByteWriter bytes;
    char const *error; // the start of the exception's text
  };
  std::vector<Case> cases;
  auto withFixture = [&](char const *what, void (*change)(fixture::Header &), int version, char const *error) {
    fixture::Header f = FilledFixture();
    // The process runs in UTC, so a reader that took over the file's zone before finding the error
    // would leave 3600 behind instead of 0.
    f.zone_offset = 3600;
    change(f);
    cases.push_back({what, fixture::DataFile(f, version), error});
  };
  // One more than the 1024 channels a header can hold.
  withFixture("too many channels", [](fixture::Header &f) { f.num_chan = 1025; }, 5,
              "Invalid channel count=1025.\nFile \"");
  // 1000 is within the limit, but two records follow. At 48 bytes each the list would need 48000
  // bytes, so the count must be held against what is left of the file.
  withFixture("more channels than bytes", [](fixture::Header &f) { f.num_chan = 1000; }, 5,
              "Invalid channel count=1000.\nFile \"");
  // The count is unsigned; taken as a signed number it would be -1 and pass a test against the
  // upper limit alone.
  withFixture("a huge channel count", [](fixture::Header &f) { f.num_chan = 0xFFFFFFFF; }, 5,
              "Invalid channel count=4294967295.\nFile \"");
  // A header has room for three standards.
  withFixture("too many standards", [](fixture::Header &f) { f.num_std = 4; }, 5,
              "Invalid standard count=4.\nFile \"");
  withFixture("too many coils",
              [](fixture::Header &f) { f.coils = std::vector<std::vector<unsigned>>(65, {0, 0, 0, 0}); }, 2,
              "Invalid coil count=65.\nFile \"");
  // 60 is below the limit of 64, but no coil follows and the list would need 1200 bytes. Version 2
  // is used because later versions have no coil list.
  withFixture("more coils than bytes", [](fixture::Header &f) { f.num_coil = 60; }, 2,
              "Invalid coil count=60.\nFile \"");
  // The body is the same as in version 5 and just the number differs, so the refusal must come
  // from the version itself.
  withFixture("unknown record version", [](fixture::Header &) {}, 6,
              "Unknown TolvaranHeader record version=6.\nFile \"");
  {
    fixture::Header f = FilledFixture();
    f.zone_offset = 3600;
    std::vector<uint8_t> bytes = fixture::DataFile(f).get();
    // The last ten bytes are disk_letter, disk and the end of the comment. Nearly the whole record
    // reads well before the failure, so this case shows that fields already read do not reach the
    // caller's header.
    bytes.resize(bytes.size() - 10);
    ByteWriter cut;
    cut.bytes(bytes);
    cases.push_back({"a short file", cut, "Error reading \""});
  }
  {
    ByteWriter foreign;
    foreign.fileHeader(L"GenFile", 1, 0);
    // The record behind the foreign type name is complete, so the name alone must cause the
    // refusal.
    fixture::HeaderRecord(foreign, FilledFixture());
    cases.push_back({"another file type", foreign, "Not a \"EC Data File\" file."});
  }

  for (auto &c : cases) {
    c.bytes.saveTo(tmp.file(L"bad.dat"));
    auto h = NewHeader();
    // Known values in a text, a channel, a count and a number, so that a partly applied read can
    // be noticed afterwards.
    h->comment = "before";
    h->chan[0].freq = 11;
    h->num_chan = 1;
    h->row = 8;
    BoxRecorder boxes;
    h->read(tmp.jfile(L"bad.dat"));
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1059)") << c.what;
    std::string prefix = std::string("Could not read Tolvaran header.\n\n") + c.error;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // What follows, such as the file's path, varies from run to run.
    EXPECT_EQ(boxes.lastText().rfind(prefix, 0), 0u) << c.what << ": " << boxes.lastText();
    EXPECT_EQ(Text(h->comment), "before") << c.what;
    EXPECT_EQ(h->chan[0].freq, 11u) << c.what;
    EXPECT_EQ(h->num_chan, 1u) << c.what;
    EXPECT_EQ(h->row, 8u) << c.what;
    EXPECT_EQ(GetProcessTimeZone(), 0) << c.what;
  }

  BoxRecorder boxes;
  auto h = NewHeader();
  h->read(tmp.jfile(L"missing.dat"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1059)");
  EXPECT_EQ(boxes.lastText().rfind("Could not read Tolvaran header.\n\nError[", 0), 0u) << boxes.lastText();
}

// A write that fails part-way keeps the previous file as it was.
TEST(TolvaranHeader, FailedWriteKeepsThePreviousFile) {
  TempDir tmp;
  // The test does not create the folder "cal"; writing by path has to do it.
  std::wstring path = tmp.file(L"cal\\keep.dat");
  auto h = NewHeader();
  Fill(*h);
  BoxRecorder boxes;
  h->write(JString(path.c_str()));
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  // Writing by path also stores that path as the header's file_name, replacing the one from Fill.
  EXPECT_EQ(Text(h->file_name), Text(JString(path.c_str())));
  std::vector<uint8_t> good = ReadFileBytes(path);
  ASSERT_GT(good.size(), FILE_HEADER_BYTES);

  h->num_chan = 2000; // cannot be held: the record fails after its first fields
  h->write(JString(path.c_str()));
  // The recorder has been running since before the first write, so this count covers both.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1198)");
  EXPECT_EQ(boxes.lastText().rfind("Could not write Tolvaran header.\n\nInvalid channel count=2000.", 0), 0u)
      << boxes.lastText();
  EXPECT_EQ(ReadFileBytes(path), good);
  EXPECT_EQ(FolderNames(tmp.file(L"cal")), std::vector<std::wstring>{L"keep.dat"}); // nothing left beside it
}

// Times read from a file show in the zone in which the file was written.
TEST(TolvaranHeader, ReadingTakesTheWritersTimeZone) {
  TempDir tmp;
  ZoneGuard zone;
  UseZone("EST5");
  auto h = NewHeader();
  Fill(*h);
  WriteFile(*h, tmp.file(L"est.dat"));

  // The zone changes between writing and reading, so the zone found afterwards can only have come
  // from the file.
  UseZone("JST-9");
  JDateTime t(1000000000); // 2001-09-09 01:46:40 UTC
  // 01:46:40 UTC plus nine hours.
  EXPECT_EQ(Text(t.to_string()), "09/09/2001 10:46:40");
  auto back = NewHeader();
  back->read(tmp.jfile(L"est.dat"));
  EXPECT_EQ(GetProcessTimeZone(), 5 * 3600);
  // The same object now prints 01:46:40 less five hours, which falls on the day before. The zone
  // is applied when the text is made, so a read also changes how existing times are shown.
  EXPECT_EQ(Text(t.to_string()), "09/08/2001 20:46:40");
}

TEST(TolvaranHeader, DumpNamesEveryField) {
  auto h = NewHeader();
  Fill(*h);
  h->outage_date = 0;
  h->acq_time = -1;
  std::string dump = Text(h->dumpText());
  EXPECT_EQ(dump.rfind("Tolvaran Header\nfile_size        = 123456\nnum_sample       = 99\n", 0), 0u) << dump;
  // Each entry begins and ends with a line break, so it matches complete lines, including the
  // padding before the equals sign. The long one shows that all three standards are listed
  // although num_std is 1, that channels stop at num_chan, and that disk 3 with letter 2 prints as
  // 3C, counting from A as 0.
  char const *lines[] = {
      "\noutage_name      = '2R15'\n",
      "\nbytes_per_sample = 12\n",
      "\nacq_time         = ???\n",
      "\nprobe_speed      = 12.500000\n",
      "\next type         = 'ET'\n",
      "\nentry_number     = 3\n",
      "\noper_level       = 'IIA'\n",
      "\nprocedure        = 'PROC-1'\n",
      "\ndisk             = 3C\n\nnum_std = 1\nstd type='ASME' serial='S-1'\nstd type='' serial=''\n"
      "std type='' serial=''\n\nnum_chan = 2\nNUM TYPE IDX   FREQ ROT SPAN CTX\n"
      "  0    0   0      0   0 1000   0\n  1    2   1 300000  45  500   2\n\ncomment\na comment\n",
  };
  for (char const *line : lines) EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin\n" << dump;
  // The expected ending is exactly 20 characters long, so nothing may follow the comment.
  EXPECT_EQ(dump.substr(dump.size() - 20), "\n\ncomment\na comment\n");

  // Without a comment its heading disappears too, and the dump ends with the blank line after the
  // channel table.
  h->comment.clear();
  dump = Text(h->dumpText());
  std::string tail = "  1    2   1 300000  45  500   2\n\n";
  EXPECT_EQ(dump.substr(dump.size() - tail.size()), tail) << dump;
}

TEST(TolvaranHeader, PrintWritesTheDumpToTheLog) {
  auto h = NewHeader();
  Fill(*h);
  // The mark is taken before printing, so the comparison covers just what is added to the log from
  // here on.
  uint64_t before = LogMark();
  h->print();
  std::string expected;
  for (char c : Text(h->dumpText())) {
    // The log holds a carriage return before each line feed, while the dump has line feeds alone,
    // so the expected text is converted first.
    if (c == '\n') expected += '\r';
    expected += c;
  }
  EXPECT_EQ(LogSince(before), expected);
}
