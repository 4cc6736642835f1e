// Fuzz drivers of the readers of data files and set-ups: raw data files read
// by a data set through the native linker (header, configuration and every
// sample), and set-up files read into a data set (screen window, views,
// channels). Every mutated copy must end without a crash or a hang, and
// without asking for or keeping memory beyond what its size accounts for.
#include "datafilebytes.h"
#include "readfixture.h"
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>
#include <memory>

using namespace readfixture;
using datafile::Info;

namespace {

int const RUNS = 400;

// A data set made before each input is read, with what reading may do on its own switched off.
class Quiet {
public:
  ScopedValue<bool> noBalance{Optn.autoBalance, false};
  ScopedValue<bool> noScale{Optn.autoScaleOn, false};
  ScopedValue<bool> noLocate{Optn.autoLocate, false};
  ScopedValue<bool> noSetup{Optn.autoLoadSetupOn, false};
  ScopedValue<bool> noEject{Optn.autoEject, false};
  ScopedValue<bool> noHistory{Optn.checkHistoryOn, false};
  BoxRecorder boxes;
};

// A data set whose cal holds one data file: the input.
DataSet *DataSetOnOneFile() {
  DataSet *ds = new DataSet(0);
  CalEntry entry;
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = 0;
  entry.row = 3;
  entry.col = 4;
  ds->cal.entries.add(entry);
  ds->cal.open = true;
  return ds;
}

// A file refused leaves the process's time zone as it was; one taken gives
// the process the zone it was written in.
bool ReadAsDataFile(DataSet &ds, std::wstring const &path) {
  ds.cal[0].file_name = path.c_str();
  long zone = GetProcessTimeZone();
  bool taken = ds.readFile(0, DataSet::READ_NO_HISTORY | DataSet::READ_NO_MESSAGE);
  EXPECT_EQ(GetProcessTimeZone(), taken ? ds.header.file_zone : zone) << (taken ? "taken" : "refused");
  return taken;
}

// The process's time zone for the duration of a test.
struct KeptZone {
  long zone = GetProcessTimeZone();
  ~KeptZone() { SetProcessTimeZone(zone); }
};

fixture::Header KindsHeader(unsigned n) {
  fixture::Header h;
  h.num_sample = n;
  h.bytes_per_sample = 34;
  h.comment = L"fuzz";
  h.chans = {Info(datafile::DATA16, 0, 0, 400000), Info(datafile::DATA32, 1, 4, 100000), Info(datafile::GAIN, 0, 12),
             Info(datafile::ENC, 0, 14),           Info(datafile::STAT, 0, 18),          Info(datafile::TIME, 0, 22),
             Info(datafile::FLAGS, 0, 30)};
  return h;
}

datafile::Samples KindsSamples(int n) {
  datafile::Samples s(34);
  for (int i = 0; i < n; ++i)
    s.record().data16(0, i, -i).data32(4, 30000 * i, i).i16(12, i).i32(14, i).i32(18, i).i64(22, i).i32(30, i);
  return s;
}

} // namespace

TEST(DataFileFuzz, DataFilesReadThroughTheNativeLinker) {
  LoadTreeTypes();
  Quiet quiet;
  TempDir tmp;
  WriteFileBytes(tmp.file(L"conv.raw"), KindsSamples(20).swapped());
  fixture::Header converted = KindsHeader(20);
  converted.conv_file_name = tmp.file(L"conv.raw");
  converted.conv_byte_order = 0;
  fixture::Header old = KindsHeader(6);
  old.chan_version = 4; // channels of 4-byte 16-bit values, as the data set presets them
  old.chans = {Info(datafile::DATA16, 0, 0, 400000), Info(datafile::DATA16, 1, 4, 100000)};
  old.bytes_per_sample = 8;
  ByteWriter oldFile = fixture::DataFile(old, 2);
  oldFile.bytes(datafile::Samples(8).record().record().get());
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("data file", datafile::DataFile(KindsHeader(40), KindsSamples(40))),
      MakeFuzzSeed("header of version 2", oldFile),
      MakeFuzzSeed("converted data file", fixture::DataFile(converted)),
  };
  KeptZone keptZone;
  FuzzTally tally = RunObjectFuzzDriver<DataSet>(seeds, RUNS, 601, FuzzBounds(), &DataSetOnOneFile, &ReadAsDataFile);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// Crafted files: a header of a zone within fourteen hours whose file is
// refused after it (its converted samples missing, or no samples at all)
// leaves the process's zone, as do zones beyond fourteen hours (a damaged
// header); a whole file read gives its zone.
TEST(DataFileFuzz, OnlyAFileTakenWholeGivesItsTimeZone) {
  LoadTreeTypes();
  Quiet quiet;
  KeptZone keptZone;
  TempDir tmp;
  fixture::Header missingSamples = KindsHeader(20);
  missingSamples.zone_offset = 16832;
  missingSamples.conv_file_name = tmp.file(L"missing.raw");
  fixture::Header noSamples = KindsHeader(0);
  noSamples.zone_offset = 16832;
  struct Case {
    char const *name;
    ByteWriter file;
    bool taken;
    long zoneAfter;
  } const cases[] = {
      {"converted samples missing", fixture::DataFile(missingSamples), false, 18000},
      {"no samples", datafile::DataFile(noSamples, KindsSamples(0)), false, 18000},
      {"zone 268435456", datafile::DataFile([] {
         fixture::Header h = KindsHeader(4);
         h.zone_offset = 268435456;
         return h;
       }(), KindsSamples(4)), false, 18000},
      {"zone -1591738368", datafile::DataFile([] {
         fixture::Header h = KindsHeader(4);
         h.zone_offset = -1591738368;
         return h;
       }(), KindsSamples(4)), false, 18000},
      {"a whole file of zone 16832", datafile::DataFile([] {
         fixture::Header h = KindsHeader(4);
         h.zone_offset = 16832;
         return h;
       }(), KindsSamples(4)), true, 16832},
  };
  for (auto const &c : cases) {
    SetProcessTimeZone(18000);
    ASSERT_TRUE(c.file.saveTo(tmp.file(L"input.dat"))) << c.name;
    std::unique_ptr<DataSet> ds(DataSetOnOneFile());
    EXPECT_EQ(ReadAsDataFile(*ds, tmp.file(L"input.dat")), c.taken) << c.name;
    EXPECT_EQ(GetProcessTimeZone(), c.zoneAfter) << c.name;
  }
}

namespace {

// A data set without raw channels, of few points: every channel of a set-up
// is read and kept, with no channel of the data set to compare it with.
DataSet *DataSetOfFewPoints() {
  DataSet *ds = new DataSet(0);
  ds->header.num_sample = 8;
  ds->chans.clear();
  ds->setBalFlagSize(8);
  return ds;
}

bool ReadAsSetup(DataSet &ds, std::wstring const &path) {
  JArray<ScreenParam> screens;
  return ds.readSetup(JString(path.c_str()), screens, false);
}

basisbytes::ChannelRec DiffChannel(int number) {
  basisbytes::ChannelRec r;
  r.type = L"DIFF";
  r.number = number;
  ByteWriter block;
  block.i32(0).i32(1).i32(100);
  r.block = block.get();
  r.meas.type = L"Vpp";
  r.meas.balls = {{1, 255, 4}};
  basisbytes::CurveRec k;
  k.desc = L"curve";
  k.block = std::vector<uint8_t>(80, 0);
  r.curves = {k};
  return r;
}

} // namespace

TEST(DataFileFuzz, SetupFiles) {
  LoadTreeTypes();
  Quiet quiet;
  datafile::SetupRec v2;
  v2.raw_count = 0;
  v2.screens = {{0, L"LISS", 0, 0, 1}, {3, L"STRIP", 1, 2, 0}};
  basisbytes::ChannelRec raw;
  v2.chans = {raw, DiffChannel(1), DiffChannel(2)};
  datafile::SetupRec v1 = v2;
  v1.version = 1;
  v1.chans = {raw};
  FuzzTally tally = RunObjectFuzzDriver<DataSet>(
      {MakeFuzzSeed("set-up", datafile::SetupFile(v2)), MakeFuzzSeed("set-up of version 1", datafile::SetupFile(v1))},
      RUNS, 602, FuzzBounds(), &DataSetOfFewPoints, &ReadAsSetup);
  EXPECT_GT(tally.taken, 0);
}
