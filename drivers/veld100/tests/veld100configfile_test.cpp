// VELD-100 ".cfg" files and "veld-100.opt": written byte for byte as the
// layouts say, record version 1 read with its old blocks ignored and written
// back as version 2, a damaged or foreign file refused with the box and
// without any change, a file with coils 9 to 64 kept whole and logged once.
#include <veld100/veld100config.h>
#include <veld100/veld100options.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/veld100bytes.h>

namespace fx = veld100bytes;

namespace {

// Every field at a value of its own, the spare records and padding included.
fx::Cfg Distinct() {
  // Values that change from slot to slot and from record to record show up a field that was read
  // from the wrong place, which equal values would hide.
  fx::Cfg c;
  c.sample_rate = 2500;
  c.chan_count = 9;
  c.filter = 3;
  c.over_exp = 4;
  c.phase_exp = 6;
  c.radius = 0.625;
  for (int k = 0; k < 64; ++k) c.coil_mode[k] = k % 4;
  for (int i = 0; i < 8; ++i) {
    for (int r = 0; r < 4; ++r) {
      fx::Drive &d = c.slots[i].drive[r];
      // Slot 2, record 3 gets 1000.0 * 3 + 3 = 3003 as its frequency, 23 as its delay and 0.5 +
      // 0.02 + 0.003 = 0.523 as its gain.
      d.freq = 1000.0 * (i + 1) + r;
      d.unit = r == 1 ? 1 : 1000;
      d.delay = 10 * i + r;
      d.gain = 0.5 + 0.01 * i + 0.001 * r;
    }
    c.slots[i].coils[i] = 1;
    // The remainder keeps the second coil among the first eight: slot 6 gets indexes 6 and 1. A
    // coil beyond them here would break the check that such a record logs nothing about coils 9 to
    // 64.
    c.slots[i].coils[(i + 3) % 8] = 1;
  }
  return c;
}

// Doubles are compared exactly, without a tolerance, because a value that went through the file
// must come back unchanged. The padding is left out; the byte dumps of the written files cover it.
void ExpectRecord(fx::Cfg const &f, Veld100Config const &c) {
  EXPECT_EQ(f.sample_rate, c.sample_rate);
  EXPECT_EQ(f.chan_count, c.chan_count);
  EXPECT_EQ(f.filter, c.filter);
  EXPECT_EQ(f.over_exp, c.over_exp);
  EXPECT_EQ(f.phase_exp, c.phase_exp);
  EXPECT_EQ(f.radius, c.radius);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(f.coil_mode[k], c.coil_mode[k]) << k;
  for (int i = 0; i < 8; ++i) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(f.slots[i].drive[r].freq, c.slots[i].drive[r].freq) << i << "/" << r;
      EXPECT_EQ(f.slots[i].drive[r].unit, c.slots[i].drive[r].unit) << i << "/" << r;
      EXPECT_EQ(f.slots[i].drive[r].delay, c.slots[i].drive[r].delay) << i << "/" << r;
      EXPECT_EQ(f.slots[i].drive[r].gain, c.slots[i].drive[r].gain) << i << "/" << r;
    }
    for (int k = 0; k < 64; ++k) EXPECT_EQ(f.slots[i].coils[k], c.slots[i].coil_on[k]) << i << "/" << k;
  }
}

class Veld100Files : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;

  // The record takes the path to load from its own name. A failed load is only an EXPECT here, as
  // ASSERT cannot be used in a function that returns a value, so the caller goes on with whatever
  // the record then holds.
  Veld100Config loaded(std::wstring const &path) {
    Veld100Config c;
    c.name = path.c_str();
    EXPECT_TRUE(c.load());
    return c;
  }
};

} // namespace

TEST_F(Veld100Files, VersionsOneAndTwoAreReadAndVersionTwoWritten) {
  fx::Cfg f = Distinct();
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    std::wstring path = tmp.file(L"v" + std::to_wstring(version) + L".cfg");
    ASSERT_TRUE(fx::CfgFile(f, version).saveTo(path));
    Veld100Config c = loaded(path);
    ExpectRecord(f, c);
    // Each round stores to this same path, so from the second round on the store replaces an
    // existing file.
    std::wstring written = tmp.file(L"written.cfg");
    ASSERT_TRUE(c.store(JString(written.c_str())));
    fx::Cfg zeroPadding = f; // the padding of a drive record is written as 0
    EXPECT_EQ(HexDump(fx::CfgFile(zeroPadding, 2).get()), HexDump(ReadFileBytes(written)));
    EXPECT_EQ(JString(path.c_str()), c.name) << "storing elsewhere keeps the name";
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(Veld100Files, ThePaddingOfADriveRecordIsIgnored) {
  fx::Cfg f = Distinct();
  // A value other than 0 is needed to tell padding that was dropped from padding that was carried
  // through.
  f.slots[2].drive[0].padding = 0x5A5A5A5A;
  std::wstring path = tmp.file(L"padded.cfg");
  ASSERT_TRUE(fx::CfgFile(f).saveTo(path));
  Veld100Config c = loaded(path);
  ExpectRecord(f, c);
  std::wstring written = tmp.file(L"written.cfg");
  ASSERT_TRUE(c.store(JString(written.c_str())));
  f.slots[2].drive[0].padding = 0;
  EXPECT_EQ(HexDump(fx::CfgFile(f).get()), HexDump(ReadFileBytes(written)));
}

TEST_F(Veld100Files, AFileThatCannotBeReadWholeChangesNoField) {
  fx::Cfg f = Distinct();
  std::vector<uint8_t> whole = fx::CfgFile(f).get();
  std::vector<uint8_t> oldWhole = fx::CfgFile(f, 1).get();
  // Each case breaks one thing in an otherwise good file. The first lacks just its last byte, so
  // nearly all fields could be read before the failure shows; the second ends after 226 + 40 + 100
  // = 366 bytes.
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"cut in the last slot", std::vector<uint8_t>(whole.begin(), whole.end() - 1)},
      {"cut in the coil modes", std::vector<uint8_t>(whole.begin(), whole.begin() + 226 + 40 + 100)},
      {"version 1 cut in its old blocks", std::vector<uint8_t>(oldWhole.begin(), oldWhole.begin() + 900)},
      {"another type", fx::CfgFile(f, 2, L"Kalt18Config").get()},
      {"record version 0", [&] {
         std::vector<uint8_t> b = whole;
         b[226] = 0;
         return b;
       }()},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring path = tmp.file(L"bad.cfg");
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    // The marks differ from what the file holds, 333 against 2500 and 123 against 1000.0 * 8 =
    // 8000, so a load that fills the record before it finds the damage is caught.
    Veld100Config record;
    record.sample_rate = 333;
    record.slots[7].drive[0].freq = 123;
    record.name = path.c_str();
    // Without this the count of one box below would include the boxes of the earlier cases.
    boxes.clear();
    EXPECT_FALSE(record.load());
    ASSERT_EQ(1u, boxes.count());
    // A position of 0 means the text starts with this sentence; what follows it is left open.
    EXPECT_EQ(0u, boxes.last().text.find(L"Could not load VELD config.")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(15-1008)"));
    EXPECT_EQ(333, record.sample_rate);
    EXPECT_EQ(123, record.slots[7].drive[0].freq);
    // 0.75 is what a new record starts with, while the file holds 0.5 there.
    EXPECT_EQ(0.75, record.slots[0].drive[0].gain);
  }
  Veld100Config unnamed;
  EXPECT_FALSE(unnamed.load()) << "no name, nothing to load";
  // The one box is still that of the last case, so a load without a name fails silently.
  EXPECT_EQ(1u, boxes.count());
}

TEST_F(Veld100Files, FarCoilsAreKeptInTheFileAndLoggedOnceWhenLoaded) {
  fx::Cfg f = Distinct();
  // Indexes count from 0, so these are coils 21 and 64. They sit in two slots to show that the log
  // line comes once for the file and not once for each slot or coil.
  f.slots[1].coils[20] = 1;
  f.slots[5].coils[63] = 1;
  std::wstring path = tmp.file(L"far.cfg");
  ASSERT_TRUE(fx::CfgFile(f).saveTo(path));
  uint64_t mark = LogMark();
  Veld100Config c = loaded(path);
  std::string log = LogSince(mark);
  size_t at = log.find("coils 9 to 64");
  ASSERT_NE(std::string::npos, at) << log;
  // The second search starts one character after the first hit and must find nothing more.
  EXPECT_EQ(std::string::npos, log.find("coils 9 to 64", at + 1)) << "one line";
  std::wstring written = tmp.file(L"written.cfg");
  ASSERT_TRUE(c.store(JString(written.c_str())));
  EXPECT_EQ(HexDump(fx::CfgFile(f).get()), HexDump(ReadFileBytes(written)));

  fx::Cfg nearOnly = Distinct();
  ASSERT_TRUE(fx::CfgFile(nearOnly).saveTo(path));
  uint64_t nearMark = LogMark();
  // Loaded only for what it logs; the record itself is dropped.
  loaded(path);
  EXPECT_EQ(std::string::npos, LogSince(nearMark).find("coils 9 to 64")) << "nothing for coils 1 to 8";
}

TEST_F(Veld100Files, AStoreThatFailsShowsItsBox) {
  Veld100Config c;
  EXPECT_FALSE(c.store(JString(FullDiskFile().c_str())));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.last().text.find(L"Could not store VELD-100 configuration."));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(15-1009)"));
}

TEST_F(Veld100Files, TheOptionFileInItsBodyVersions) {
  // The empty second name checks that a name of no length keeps its place and does not shift the
  // ones after it.
  std::vector<std::wstring> names = {L"tester_configs\\VELD-100\\a.cfg", L"", L"c.cfg", L"tester_configs\\d.cfg"};
  std::wstring path = tmp.file(L"veld-100.opt");
  ASSERT_TRUE(fx::OptFile(true, names).saveTo(path));
  Veld100Options o;
  EXPECT_EQ(JString(L"config\\test\\veld-100.opt"), o.getFileName());
  EXPECT_FALSE(o.advanced());
  ASSERT_TRUE(o.load(JString(path.c_str()), false));
  EXPECT_TRUE(o.advanced());
  for (int p = 0; p < 4; ++p) EXPECT_EQ(JString(names[p].c_str()), o.getConfigName(p)) << p;
  std::wstring written = tmp.file(L"written.opt");
  ASSERT_TRUE(o.store(JString(written.c_str()), false));
  EXPECT_EQ(HexDump(fx::OptFile(true, names).get()), HexDump(ReadFileBytes(written)));

  // Body versions 1 and 2: four names read and dropped; the names keep their values.
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    // These files carry other names and the flag off. The flag is taken from the file, while the
    // names must still be those of the version 3 file loaded above.
    ASSERT_TRUE(fx::OptFile(false, {L"w", L"x", L"y", L"z"}, version).saveTo(path));
    ASSERT_TRUE(o.load(JString(path.c_str()), false));
    EXPECT_FALSE(o.advanced());
    for (int p = 0; p < 4; ++p) EXPECT_EQ(JString(names[p].c_str()), o.getConfigName(p)) << p;
  }

  // A file cut in its third name leaves everything as it was.
  o.setAdvanced(true);
  // The flag is off in this file and was just set on in the object, so a load that takes the flag
  // before it fails on the name would show.
  std::vector<uint8_t> cut = fx::OptFile(false, {L"x", L"y", L"zzzzzz", L"w"}).get();
  cut.resize(cut.size() - 20);
  ASSERT_TRUE(WriteFileBytes(path, cut));
  EXPECT_FALSE(o.load(JString(path.c_str()), false));
  EXPECT_TRUE(o.advanced());
  EXPECT_EQ(JString(names[0].c_str()), o.getConfigName(0));
  // The count runs over the whole test: the good loads and the store showed no box, and the cut
  // file showed one.
  EXPECT_EQ(1u, boxes.count());
}
