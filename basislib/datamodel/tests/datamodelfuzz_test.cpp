// Fuzz drivers of the data model's readers: stored channels (with their
// measurement, parameter block and curves), curves, measurements and colour
// schemes as set-up and report files embed them, the data-set options file,
// the cal summary file and the cal administration's options. Every mutated
// copy must end without a crash or a hang, and without asking for or keeping
// memory beyond what its size accounts for.
#include "basisbytes.h"
#include "basistest.h"
#include <basislib/caladmindlg.h>
#include <basislib/colorscheme.h>
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>

using namespace basisbytes;

namespace {
int const RUNS = 400;

// Reads one record with its IO routine; a refusal is a TavikException.
template <class T> bool ReadRecord(T &rec, std::wstring const &path) {
  JFile f;
  f.open(path.c_str(), L"rb");
  rec.IO(f);
  return true;
}

template <class T>
void FuzzRecords(std::vector<FuzzSeed> const &seeds, uint64_t randomSeed,
                 std::function<bool(T &, std::wstring const &)> const &read = &ReadRecord<T>,
                 FuzzBounds const &bounds = FuzzBounds()) {
  FuzzTally tally = RunObjectFuzzDriver<T>(seeds, RUNS, randomSeed, bounds, read);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

ChannelRec RichChannel() {
  ChannelRec r;
  r.type = L"DIFF";
  ByteWriter block;
  block.i32(0).i32(1).i32(100);
  r.block = block.get();
  r.meas.type = L"Vpp";
  r.meas.balls = {{1, 255, 4}, {2, 255, 4}};
  CurveRec k;
  k.desc = L"curve";
  k.block = std::vector<uint8_t>(80, 0);
  r.curves = {k, k};
  r.curve_num = 1;
  return r;
}

// A refused file leaves the process's time zone as it was.
bool LoadKeepingTheZoneWhenRefused(DataSetOptions &o, std::wstring const &path) {
  long zone = GetProcessTimeZone();
  bool taken = o.load(JString(path.c_str()), false);
  if (!taken) EXPECT_EQ(GetProcessTimeZone(), zone);
  return taken;
}

class Fuzz : public ::testing::Test {
protected:
  void SetUp() override { LoadTreeTypes(); }
};
} // namespace

TEST_F(Fuzz, StoredChannels) {
  ByteWriter w;
  ChannelRecord(w, RichChannel());
  FuzzRecords<Channel>({MakeFuzzSeed("channel", w)}, 501);
}

TEST_F(Fuzz, StoredCurves) {
  CurveRec k;
  k.desc = L"curve";
  k.block = std::vector<uint8_t>(80, 1);
  ByteWriter w;
  CurveRecord(w, k);
  FuzzRecords<DegCurve>({MakeFuzzSeed("curve", w)}, 502);
}

TEST_F(Fuzz, StoredMeasurementsAndColourSchemes) {
  MeasRec m;
  m.type = L"Vmr";
  m.text = L"text";
  m.balls = {{1, 255, 4}, {2, 65280, 3}, {3, 65280, 3}};
  ByteWriter w;
  MeasRecord(w, m);
  FuzzRecords<Meas>({MakeFuzzSeed("measurement", w)}, 503);
  ByteWriter colours;
  ColorSchemeRecord(colours, std::vector<uint32_t>(11, 0x808080));
  FuzzRecords<ColorScheme>({MakeFuzzSeed("colour scheme", colours)}, 504);
}

TEST_F(Fuzz, DataSetOptionsFiles) {
  std::vector<DataSetOptionRec> records(4);
  records[0].version = 1;
  records[1].version = 2;
  records[1].summary.header.chans.resize(3);
  // Reading fills a copy of the four records (with raw data headers of over
  // 50 KB each) before it takes them over, whatever the file's size.
  FuzzBounds bounds;
  bounds.slack += NUM_DSET * sizeof(DataSetOption);
  long zone = GetProcessTimeZone();
  FuzzRecords<DataSetOptions>(
      {MakeFuzzSeed("data set options", DataSetOptionsFile(records))}, 505,
      [](DataSetOptions &o, std::wstring const &path) { return LoadKeepingTheZoneWhenRefused(o, path); }, bounds);
  SetProcessTimeZone(zone);
}

// Crafted files: summaries of a zone within fourteen hours in a file refused
// after them leave the process's zone; zones beyond fourteen hours make the
// file damaged; a whole file gives the zone of its last summary.
TEST_F(Fuzz, DataSetOptionsFilesWithCraftedTimeZones) {
  long zone = GetProcessTimeZone();
  auto file = [](std::vector<int32_t> zones, size_t cutAtEnd) {
    std::vector<DataSetOptionRec> records(4);
    for (size_t i = 0; i < zones.size(); ++i) records[i].summary.header.zone_offset = zones[i];
    std::vector<uint8_t> bytes = DataSetOptionsFile(records).get();
    bytes.resize(bytes.size() - cutAtEnd);
    return bytes;
  };
  struct Case {
    char const *name;
    std::vector<uint8_t> bytes;
    bool taken;
    long zoneAfter;
  } const cases[] = {
      {"its last record cut", file({16832, 16832, 16832, 16832}, 5), false, 18000},
      {"zone 268435456", file({268435456, 0, 0, 0}, 0), false, 18000},
      {"zone -1591738368", file({0, 0, -1591738368, 0}, 0), false, 18000},
      {"whole", file({16832, 7200, 3600, -3600}, 0), true, -3600},
  };
  TempDir tmp;
  BoxRecorder boxes;
  for (auto const &c : cases) {
    SetProcessTimeZone(18000);
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"dataset.opt"), c.bytes)) << c.name;
    DataSetOptions options;
    EXPECT_EQ(LoadKeepingTheZoneWhenRefused(options, tmp.file(L"dataset.opt")), c.taken) << c.name;
    EXPECT_EQ(GetProcessTimeZone(), c.zoneAfter) << c.name;
  }
  SetProcessTimeZone(zone);
}

TEST_F(Fuzz, SummaryFiles) {
  SummaryRec r;
  r.text = L"comment";
  r.header.chans.resize(4);
  ByteWriter w;
  w.fileHeader(L"Tolvaran Summary", 1, 0);
  SummaryRecord(w, r);
  FuzzRecords<Summary>({MakeFuzzSeed("summary", w)}, 506,
                       [](Summary &s, std::wstring const &path) { return s.load(JString(path.c_str())); });
}

TEST_F(Fuzz, CalAdminOptionsFiles) {
  ByteWriter w;
  w.fileHeader(L"Cal Admin Options", 1, 0).jstring(L"E:").u8(1).i32(2);
  FuzzRecords<CalAdminOptions>({MakeFuzzSeed("cal admin options", w)}, 506,
                               [](CalAdminOptions &o, std::wstring const &path) {
                                 bool taken = o.load(JString(path.c_str()), false);
                                 EXPECT_TRUE(o.show >= 0 && o.show <= 3) << o.show;
                                 return taken;
                               });
}
