// Fuzz drivers of sampleio's readers: raw data headers of every record version
// and the eleven lookup tables, each given mutated copies of well-formed files.
// What a reader takes is then used as the program would: counted, sorted and
// written again (to a file that keeps nothing).
#include "sampleio_bytes.h"
#include <gtest/gtest.h>
#include <sampleio/recordlists.h>
#include <sampleio/tolvaranheader.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace fixture;

namespace {

// Mutated runs handed to the driver for headers and for each table.
int const HEADER_RUNS = 1500;
int const TABLE_RUNS = 500;

// ---- raw data headers

Header SampleHeader(int version) {
  Header h;
  h.site = {L"Owner", L"NF", 2, L"SG-A", -6};
  h.probe.vendor = L"V";
  h.probe.type = L"BOBBIN";
  h.probe.serial = L"S1";
  h.pusher_type = L"PT";
  h.tester_type = L"TT";
  h.oper_id[0] = L"al";
  h.oper_level[0] = L"IIA";
  h.oper_id[1] = L"bo";
  h.file_name = L"D:\\data\\000012.CAL\\0003_045_067_000.DAT";
  h.soft_rev = L"Tolvaran QuellaFORM 6.2";
  h.outage_name = L"2R15";
  // The outage number and the leg text matter to headers below version 3. The spaces and small
  // letters in " hot " exercise the clean-up of the old leg text.
  h.outage_number = 7;
  h.leg_text = L" hot ";
  h.sample_rate = 400;
  h.bytes_per_sample = 12;
  h.config_name = L"cfg";
  h.conv_format = L"Tolvaran";
  // The reader expects a coil table only in versions 1 and 2. Two entries make it step over more
  // than an empty table.
  if (version <= 2) h.coils = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  Chan data;
  data.num = 0;
  data.freq = 400000;
  data.offset = 4;
  data.size = 4;
  // The second channel starts as a copy of the data channel, so it shares its frequency, offset
  // and size, and then becomes encoder 0. That gives isEncoderUsed(0) something to find.
  Chan enc = data;
  enc.num = 1;
  enc.type = CHAN_ENC;
  enc.tester_coil = 0;
  h.chans = {data, enc};
  // Header versions 1 to 5 go with channel versions 2 to 6, so the header seeds also walk through
  // the channel layouts.
  h.chan_version = version == 5 ? 6 : version + 1;
  h.stds = {{L"ASME", L"S-1", 3}};
  h.procedure = L"ETSS 1";
  h.comment = L"fuzz";
  return h;
}

// Reads the header as the data sets do; a header that fails keeps what it had.
// Reading never changes the process's time zone: the reader of the whole
// file takes the zone once all of it was read.
bool ReadRawHeader(std::wstring const &path) {
  std::unique_ptr<TolvaranHeader> h(new TolvaranHeader);
  // A marker that a failed read must leave in place. The zone is noted before the file is opened,
  // to be compared on both ways out.
  h->file_name = "kept";
  long zone = GetProcessTimeZone();
  try {
    JFile f(path.c_str());
    JFileHeader fileHeader;
    ReadHeader(f, fileHeader, TolvaranHeader::data_file_type);
    h->IO(f);
  } catch (TavikException &) {
    EXPECT_TRUE(h->file_name == "kept");
    EXPECT_EQ(h->num_chan, 0u);
    EXPECT_EQ(GetProcessTimeZone(), zone);
    // The exception is passed on after the checks, so that the caller sees the file as refused.
    throw;
  }
  EXPECT_EQ(GetProcessTimeZone(), zone);
  // The test macros bind their arguments by reference; the local copy gives them an object to bind
  // to.
  int32_t const fourteenHours = TolvaranHeader::MAX_TIME_ZONE;
  EXPECT_GE(h->file_zone, -fourteenHours);
  EXPECT_LE(h->file_zone, fourteenHours);
  // What the rest of the program asks of a header, and writing it again.
  h->computeChanCounts();
  h->validate();
  h->numUsedSlot();
  h->has32BitData();
  h->isEncoderUsed(0);
  // Opening the null file for output runs the whole write path, including the packing of the
  // standards, without leaving a file behind.
  JFile out(NullDiskFile().c_str());
  h->write(out);
  out.close();
  return true;
}

// ---- lookup tables

// A table file: the header of the table's type, the row count, the rows.
ByteWriter TableFile(std::wstring const &type, int rows, std::function<void(ByteWriter &, int)> const &row) {
  ByteWriter w;
  w.fileHeader(type, 1, 0);
  w.count(rows);
  for (int i = 0; i < rows; ++i) row(w, i);
  return w;
}

// Gives a text with a number behind it, such as S2 for S and 2. With i % 2 as the number, three
// rows get T0, T1, T0: out of order and with one key repeated, so sorting and grouping have work
// to do.
std::wstring Nth(wchar_t const *text, int i) { return text + std::to_wstring(i); }

// Loads a table file into a table that holds one row already: a file that
// fails leaves that row alone; what loads is sorted, grouped and written again.
template <class List, class Record> bool LoadTable(std::wstring const &path) {
  List table;
  table.records.add(Record());
  // Must exist before the load, because a table reports a bad file in a message box instead of
  // throwing. Any recorded box therefore means that the file was refused.
  BoxRecorder boxes;
  table.load(JString(path.c_str()), false);
  if (boxes.count()) {
    // The count must still be that of the row added above: a load that fails halfway may neither
    // add rows nor clear the table.
    EXPECT_EQ(table.numEntry(), 1);
    return false;
  }
  table.updateSecondaryFields();
  table.update(nullptr);
  JFile out(NullDiskFile().c_str());
  // Writes the table back in the order that TableFile uses: file header, count, rows. Writing
  // touches the fields of each loaded record.
  WriteHeader(out, table.typeName, 1, 0);
  int count = table.numEntry();
  out.IO(&count);
  for (int i = 0; i < count; ++i) IO(out, &table.records[i]);
  out.close();
  return true;
}

// Both outcomes must occur. If nothing is taken, the seeds no longer match the format and the code
// behind the load goes untested; if nothing is refused, the mutations do not reach the checks. The
// fixed random seed is there to make a run repeatable.
template <class List, class Record> void FuzzTable(std::vector<FuzzSeed> const &seeds, uint64_t randomSeed) {
  FuzzTally tally = RunFuzzDriver(seeds, TABLE_RUNS, randomSeed, FuzzBounds(), &LoadTable<List, Record>);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// One builder serves testers, pushers and robots, which share the EquipInfo record and differ in
// the type text of the file header.
std::vector<FuzzSeed> EquipSeeds(std::wstring const &type) {
  return {MakeFuzzSeed("equipment", TableFile(type, 3, [](ByteWriter &w, int i) {
                         Equip(w, Nth(L"T", i % 2), Nth(L"S", i));
                       }))};
}

} // namespace

TEST(Fuzz, RawDataHeadersOfEveryVersion) {
  std::vector<FuzzSeed> seeds;
  for (int version = 1; version <= 5; ++version)
    seeds.push_back(MakeFuzzSeed("header " + std::to_string(version), DataFile(SampleHeader(version), version)));
  // A new header with old channels is a pair that the loop above does not give. Channel version 3
  // lacks the type and offset fields, so the reader must keep what chan held before.
  Header oldChannels = SampleHeader(5);
  oldChannels.chan_version = 3;
  seeds.push_back(MakeFuzzSeed("header 5, channels 3", DataFile(oldChannels, 5)));
  FuzzTally tally = RunFuzzDriver(seeds, HEADER_RUNS, 201, FuzzBounds(), &ReadRawHeader);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// The crafted zones: within fourteen hours of UTC a header is taken (its zone
// kept for its reader); beyond them it is damaged.
TEST(Fuzz, RawDataHeadersWithCraftedTimeZones) {
  // Fourteen hours are 14 * 3600 = 50400 seconds. The limit itself passes in both directions and
  // one second more fails. 16832 shows that a zone need not be a whole number of hours, and the
  // two extremes of the type check that the comparison does not overflow.
  struct Case {
    int32_t zone;
    bool taken;
  } const cases[] = {{16832, true},      {-50400, true},          {50400, true},    {50401, false},
                     {-50401, false},    {268435456, false},      {-1591738368, false},
                     {INT32_MIN, false}, {INT32_MAX, false}};
  TempDir tmp;
  for (auto const &c : cases) {
    Header h = SampleHeader(5);
    h.zone_offset = c.zone;
    std::wstring path = tmp.file(L"zone.dat");
    ASSERT_TRUE(DataFile(h, 5).saveTo(path));
    long before = GetProcessTimeZone();
    // Stays false when ReadRawHeader throws, so one comparison after the try block covers both
    // outcomes.
    bool taken = false;
    try {
      taken = ReadRawHeader(path);
    } catch (TavikException &e) {
      // The message must name the offending zone, which shows that the range check refused the
      // file and not some other fault in it.
      EXPECT_NE(std::string::npos, Narrow(e.text).find("Invalid time zone offset=" + std::to_string(c.zone)))
          << c.zone << ": " << Narrow(e.text);
    }
    EXPECT_EQ(taken, c.taken) << c.zone;
    EXPECT_EQ(GetProcessTimeZone(), before) << c.zone;
  }
}

TEST(Fuzz, InstrumentPusherAndFixtureTables) {
  FuzzTable<TesterList, EquipInfo>(EquipSeeds(L"TesterInfo Table"), 202);
  FuzzTable<PusherList, EquipInfo>(EquipSeeds(L"PusherInfo Table"), 203);
  FuzzTable<RobotList, EquipInfo>(EquipSeeds(L"RobotInfo Table"), 204);
}

TEST(Fuzz, StandardTables) {
  // Types alternate while serials differ, so two standards share a type and their order is settled
  // by the serial.
  FuzzTable<StandardList, StandardInfo>({MakeFuzzSeed("standards", TableFile(L"StandardInfo Table", 3,
                                                                             [](ByteWriter &w, int i) {
                                                                               Standard(w, Nth(L"T", i % 2),
                                                                                        Nth(L"S", i), i);
                                                                             }))},
                                        205);
}

TEST(Fuzz, ProbeTables) {
  Probe p;
  p.vendor = L"V";
  p.type = L"BOBBIN";
  p.serial = L"S";
  p.model = L"M";
  p.ext_type = L"E";
  p.ref_serial = L"R";
  // Row 0 uses the separate version 1 form and the other rows pass 2 to 6, so a single table mixes
  // old and new probe records. The probe is captured by reference, which holds because the rows
  // are written before the call returns.
  FuzzTable<ProbeList, ProbeInfo>({MakeFuzzSeed("probes", TableFile(L"ProbeInfo Table", 6,
                                                                   [&](ByteWriter &w, int i) {
                                                                     if (i == 0)
                                                                       ProbeRecordV1(w, p, 12.5f, 0.75f);
                                                                     else
                                                                       ProbeRecord(w, p, i + 1);
                                                                   }))},
                                  206);
}

TEST(Fuzz, ExtensionTables) {
  // Extensions sort by type and then vendor, so the two rows of type T0 are told apart by V0 and
  // V2.
  FuzzTable<ExtenList, ExtenInfo>({MakeFuzzSeed("extensions", TableFile(L"ExtenInfo Table", 3,
                                                                       [](ByteWriter &w, int i) {
                                                                         Exten(w, Nth(L"V", i), Nth(L"T", i % 2), i);
                                                                       }))},
                                  207);
}

TEST(Fuzz, SiteTables) {
  // Rows 0 and 2 share the site code C0 but have unit numbers 0 and 2. After the sort they are
  // neighbours, which gives updateSecondaryFields differing values to even out.
  FuzzTable<SiteList, SiteInfo>({MakeFuzzSeed("sites", TableFile(L"SiteInfo Table", 3,
                                                                 [](ByteWriter &w, int i) {
                                                                   SiteRecord(w, {L"O", Nth(L"C", i % 2), i,
                                                                                  Nth(L"SG-", i), -5},
                                                                              i + 1);
                                                                 }))},
                                208);
}

TEST(Fuzz, UserTables) {
  // The first row is in the version 1 form with separate name parts, the second in the later form
  // with one full name, so both paths of the reader run on one file.
  FuzzTable<UserList, UserInfo>({MakeFuzzSeed("users", TableFile(L"UserInfo Table", 2,
                                                                 [](ByteWriter &w, int i) {
                                                                   if (i == 0)
                                                                     UserV1(w, L"john", L"q", L"smith", L"js", L"II");
                                                                   else
                                                                     User(w, L"Ann Lee", L"al", L"IIA");
                                                                 }))},
                                209);
}

TEST(Fuzz, MotorAndMaterialTables) {
  Motor m;
  m.model = L"M";
  m.max_rpm = 900;
  m.volts = 12;
  // The last argument of the row writer runs from 1 to 2, giving two forms of the same motor. Both
  // rows have model M, so the sort also meets equal keys.
  FuzzTable<MotorList, MotorInfo>({MakeFuzzSeed("motors", TableFile(L"MotorInfo Table", 2,
                                                                   [&](ByteWriter &w, int i) {
                                                                     MotorRecord(w, m, i + 1);
                                                                   }))},
                                  210);
  FuzzTable<MaterialList, MaterialInfo>({MakeFuzzSeed("materials", TableFile(L"MaterialInfo Table", 2,
                                                                             [](ByteWriter &w, int i) {
                                                                               Material(w, Nth(L"I", i), 1.5);
                                                                             }))},
                                        211);
}

TEST(Fuzz, OperationTypeTables) {
  // The codes C0 to C2 are none of the six that OperTypeList::loadHandler forces in, so the
  // built-in rows come on top of those from the file. The first row is written in form 1, the
  // others in form 2.
  FuzzTable<OperTypeList, OperType>({MakeFuzzSeed("operation types", TableFile(L"OperType Table", 3,
                                                                               [](ByteWriter &w, int i) {
                                                                                 Oper(w, Nth(L"C", i), L"e",
                                                                                      i == 0 ? 1 : 2);
                                                                               }))},
                                    212);
}
