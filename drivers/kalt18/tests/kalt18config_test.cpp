// The 18-series ".cfg" files and "kalt18.opt": written byte for byte as the
// layouts say, version 1 read with its extra fields ignored and written back
// as version 2, a damaged, foreign or missing file refused with the box and
// without any change to the record.
#include <kalt18/kalt18config.h>
#include <kalt18/kalt18options.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/kalt18bytes.h>
#include <testsupport/paths.h>

namespace fx = kalt18bytes;

namespace {

// Every field at a value of its own, so that a field read into the wrong place shows.
fx::Cfg Distinct() {
  // The masks 0x04, 0x18 and 0x80 combine to the union 0x9C, whose four set bits give drivers_used
  // 4. The channel count of 5 is one more than those bits, so a load that recounted the channels
  // instead of keeping the stored number would fail the comparison.
  fx::Cfg c;
  c.chan_count = 5;
  c.drivers_used = 4;
  c.a_model = 0;
  c.sample_rate = 250;
  c.driver_union = 0x9C;
  c.freqs[0] = {12, 0x04};
  c.freqs[1] = {250, 0x18};
  c.freqs[2] = {990, 0x80};
  c.freqs[3] = {47, 0x00};
  // Each entry stays within the ranges of mode (0 to 2), type (0 to 3) and V-C (0 to 7). V-C runs
  // down from 7 to 0 and so differs in every entry: driver index 4 gets {1, 1, 3}, and a reader
  // one entry off cannot match.
  for (int i = 0; i < 8; ++i) c.drivers[i] = {i % 3, (i + 1) % 4, 7 - i};
  return c;
}

// Uses the non-fatal EXPECT checks throughout, so one run reports each field that differs, with
// the index of its frequency or driver.
void ExpectRecord(fx::Cfg const &f, Kalt18Config const &c) {
  EXPECT_EQ(f.chan_count, c.chan_count);
  EXPECT_EQ(f.drivers_used, c.drivers_used);
  EXPECT_EQ(f.a_model, c.a_model);
  EXPECT_EQ(f.sample_rate, c.sample_rate);
  EXPECT_EQ(f.driver_union, c.driver_union);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.freqs[k].khz, c.freqs[k].khz) << k;
    EXPECT_EQ(f.freqs[k].mask, c.freqs[k].mask) << k;
  }
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(f.drivers[i].mode, c.drivers[i].mode) << i;
    EXPECT_EQ(f.drivers[i].type, c.drivers[i].type) << i;
    EXPECT_EQ(f.drivers[i].vc, c.drivers[i].vc) << i;
  }
}

// GoogleTest builds the fixture anew for each test, so the count of boxes starts at zero and files
// in the temporary directory are not shared between tests.
class Kalt18Files : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
};

} // namespace

TEST_F(Kalt18Files, VersionsOneAndTwoAreReadAndVersionTwoWritten) {
  fx::Cfg f = Distinct();
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    std::wstring path = tmp.file(L"v" + std::to_wstring(version) + L".cfg");
    // The same record is laid out in either version, so one comparison serves both passes of the
    // loop.
    ASSERT_TRUE(fx::CfgFile(f, version).saveTo(path));
    Kalt18Config c;
    ASSERT_TRUE(c.load(JString(path.c_str()), true));
    ExpectRecord(f, c);
    EXPECT_EQ(JString(path.c_str()), c.name) << "a path outside the project stays whole";
    std::wstring written = tmp.file(L"written.cfg");
    ASSERT_TRUE(c.store(JString(written.c_str()), false));
    // The expected bytes are those of version 2 in both passes, so the pass that read version 1
    // also proves the conversion on writing.
    EXPECT_EQ(HexDump(fx::CfgFile(f, 2).get()), HexDump(ReadFileBytes(written)));
    EXPECT_EQ(JString(path.c_str()), c.name) << "stored without taking the name";
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(Kalt18Files, NamesInsideTheProjectAreKeptRelative) {
  Kalt18Config c;
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  JString full;
  full.set("%U\\tester_configs\\kalt18\\relative.cfg", here);
  // The full path is built from the current directory, which stands for the project here. Storing
  // with true makes the record take the name, cut down to the part below that directory.
  ASSERT_TRUE(c.store(full, true));
  EXPECT_EQ(JString(L"tester_configs\\kalt18\\relative.cfg"), c.name);
  Kalt18Config read;
  ASSERT_TRUE(read.load(c.name, true));
  EXPECT_EQ(c.name, read.name);
  // This file lies in the project's directory and not in the fixture's temporary one, so the test
  // removes it itself.
  DeleteFileW(full);
}

TEST_F(Kalt18Files, AFileThatCannotBeReadWholeChangesNoField) {
  fx::Cfg f = Distinct();
  std::vector<uint8_t> whole = fx::CfgFile(f).get();
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"cut in the driver entries", std::vector<uint8_t>(whole.begin(), whole.end() - 5)},
      {"cut after the frequencies", std::vector<uint8_t>(whole.begin(), whole.begin() + 226 + 21 + 12)},
      {"another type", fx::CfgFile(f, 2, L"VELD-200 Tester Config").get()},
      {"record version 0", [&] {
         std::vector<uint8_t> b = whole;
         // Byte 226 is where the record's version starts; the cut above counts from the same
         // offset. Only this byte differs from a good file.
         b[226] = 0;
         return b;
       }()},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring path = tmp.file(L"bad.cfg");
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    Kalt18Config record;
    // Values unlike the defaults and unlike the file's (250 kHz, mask 0x18, rate 250) show both a
    // partial load and a reset to defaults.
    record.freqs[1] = {300, 0x03};
    record.sample_rate = 123;
    Kalt18Config before = record;
    // Cleared for each case, so the count of one below belongs to this file alone.
    boxes.clear();
    EXPECT_FALSE(record.load(JString(path.c_str()), false));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(0u, boxes.last().text.find(L"Could not read Kalt18 config.")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(14-1000)"));
    EXPECT_EQ(before.sample_rate, record.sample_rate);
    EXPECT_EQ(300, record.freqs[1].khz);
    EXPECT_EQ(0x03, record.freqs[1].mask);
    EXPECT_EQ(before.chan_count, record.chan_count);
  }
  Kalt18Config untouched;
  EXPECT_FALSE(untouched.load(JString(), true)) << "an empty name loads nothing";
  EXPECT_FALSE(untouched.store(JString(), true));
  // The one box is still that of the last damaged file, since nothing cleared the recorder after
  // the loop.
  EXPECT_EQ(1u, boxes.count()) << "and shows nothing";
}

TEST_F(Kalt18Files, AStoreThatFailsShowsItsBoxAndKeepsTheOldFile) {
  std::wstring path = tmp.file(L"kept.cfg");
  ASSERT_TRUE(fx::CfgFile(Distinct()).saveTo(path));
  std::vector<uint8_t> before = ReadFileBytes(path);
  Kalt18Config c;
  EXPECT_FALSE(c.store(JString(FullDiskFile().c_str()), false));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.last().text.find(L"Could not store Kalt18 config."));
  EXPECT_EQ(before, ReadFileBytes(path));
}

TEST_F(Kalt18Files, TheOptionFileHoldsOneNamePerProbe) {
  std::vector<std::wstring> names = {L"tester_configs\\kalt18\\a.cfg", L"", L"tester_configs\\kalt18\\c.cfg",
                                     L"d.cfg"};
  std::wstring path = tmp.file(L"kalt18.opt");
  ASSERT_TRUE(fx::OptFile(names).saveTo(path));
  Kalt18Options o;
  EXPECT_EQ(JString(L"config\\test\\kalt18.opt"), o.getFileName());
  ASSERT_TRUE(o.load(JString(path.c_str()), false));
  for (int p = 0; p < 4; ++p) EXPECT_EQ(JString(names[p].c_str()), o.getConfigName(p)) << p;
  // Probes run from 0 to 3, so 4 is the first index out of range.
  EXPECT_TRUE(o.getConfigName(4).isNull());
  std::wstring written = tmp.file(L"written.opt");
  ASSERT_TRUE(o.store(JString(written.c_str()), false));
  EXPECT_EQ(HexDump(fx::OptFile(names).get()), HexDump(ReadFileBytes(written)));

  // A file cut in the third name leaves every name as it was.
  std::vector<uint8_t> cut = fx::OptFile({L"x", L"y", L"zzzzzz", L"w"}).get();
  cut.resize(cut.size() - 20);
  ASSERT_TRUE(WriteFileBytes(path, cut));
  EXPECT_FALSE(o.load(JString(path.c_str()), false));
  // The first name stands before the cut and could be read whole as "x". That it is still the old
  // one shows that names are taken over only after the last was read.
  EXPECT_EQ(JString(names[0].c_str()), o.getConfigName(0));
  // Counts the whole test: the good load and the store showed no box, the cut file showed one.
  EXPECT_EQ(1u, boxes.count());
}
