// The Vortex linker: one cal on the data folder, files named by numbers, the
// little-endian header with its UTF-16 texts (empty texts keep what the data
// set had), spans, standards, short files and checks, and files read by a
// data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/vortexdatalinker.h>

using namespace foreigntest;
using foreignbytes::VortexFile;
using foreignbytes::VortexHeader;

namespace {
// Looks the linker up by its registered name, so the header, refusal and cal tests below run the
// same object that a data set selects with that name in the last test.
DataLinker &Vortex() { return Linker(L"Vortex Link"); }

VortexHeader TwoChannels() {
  VortexHeader h;
  h.numChan = 2;
  // The second channel carries values wider than 16 bits to show the truncation: 70000 - 65536
  // leaves a span of 4464 and 0x10005 a rotation of 5. Its frequency of 300 comes back as 300000,
  // a factor of 1000. The first channel's span of 0 must come back as the default of 300.
  h.chans = {{100, 0, 30, 1, 0}, {300, 70000, 0x10005, 2, 1}};
  return h;
}

// The header read over a preset whose texts show what is kept.
TolvaranHeader ReadOverPreset(std::wstring const &file) {
  TolvaranHeader h;
  h.site.owner_name = L"PRESET OWNER";
  h.site.site_code = L"PS";
  h.soft_rev = L"6.2";
  // Only id and level are preset, not the name, so a test can tell a skipped operator block from
  // one that was read as empty.
  h.oper[0].id = L"PRE-ID";
  h.oper[0].level = L"PRE-L";
  JFile f;
  f.setLiteralFileName(file.c_str());
  f.open(L"rb");
  Vortex().readHeader(f, h);
  return h;
}
} // namespace

TEST(VortexLinker, OneCalAndFilesByTheirNumbers) {
  TempDir tmp;
  // The search runs before any data file is made, so the folder itself counts as the cal, whatever
  // it holds.
  CalList cals = Vortex().findCals(JString(tmp.path().c_str()));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(1, cals[0].cal_num);
  // The digits split as 0012, 03, 04, giving 12, 3 and 4. Seven digits still pass, with 0 as the
  // last number, but six digits or another extension keep a file out of the list.
  for (auto name : {L"00120304.DAT", L"0013030.DAT", L"001403.DAT", L"00150304.TXT"}) MakeFile(tmp.file(name));
  Cal c;
  c.dir_name = tmp.path().c_str();
  Vortex().scanCal(c);
  EXPECT_EQ((std::vector<std::string>{"2 12 3 4 0 00120304.DAT", "2 13 3 0 0 0013030.DAT"}), EntriesOf(c));
}

TEST(VortexLinker, HeaderFields) {
  TempDir tmp;
  std::wstring file = tmp.file(L"00120304.DAT");
  VortexHeader v = TwoChannels();
  v.numStd = 5; // more than the common header holds
  v.stds = {{L"CAL STD", L"S1"}, {L"REF STD", L"S2"}, {L"AVB STD", L"S3"}, {L"FOURTH", L"S4"}};
  v.comp = L"SG-B";
  // The 83 bytes make 10 whole samples of 8 bytes; the 3 left over must not count as an eleventh.
  VortexFile(v, std::vector<uint8_t>(8 * 10 + 3)).saveTo(file);
  TolvaranHeader h = ReadOverPreset(file);
  EXPECT_EQ("7", Text(h.outage_name));
  EXPECT_EQ(1000000000, h.outage_date.getSeconds());
  EXPECT_EQ(3u, h.row);
  EXPECT_EQ(4u, h.col);
  EXPECT_EQ(2, h.site.unit_number);
  EXPECT_EQ(12u, h.entry_number);
  EXPECT_EQ(-1, h.pusher_dir);
  EXPECT_FLOAT_EQ(12.5f, h.probe_speed);
  EXPECT_EQ(1000, h.probe.size);
  EXPECT_EQ(60, h.probe.ext_length) << "truncated";
  EXPECT_EQ(800u, h.sample_rate);
  EXPECT_EQ(1, h.leg) << "the model's leg for HOT";
  EXPECT_EQ("PRESET OWNER", Text(h.site.owner_name)) << "an empty owner keeps the data set's";
  EXPECT_EQ("PS", Text(h.site.site_code));
  EXPECT_EQ("SG-B", Text(h.site.comp_name));
  EXPECT_EQ("6.2", Text(h.soft_rev));
  EXPECT_EQ("SPOOL", Text(h.pusher.type));
  ASSERT_EQ(3u, h.num_std) << "the common header holds three";
  EXPECT_EQ("AVB STD", Text(h.std[2].type));
  EXPECT_EQ("S3", Text(h.std[2].serial));
  EXPECT_EQ("ARM", Text(h.robot.type));
  EXPECT_EQ("", Text(h.oper[0].name));
  EXPECT_EQ("PRE-ID", Text(h.oper[0].id)) << "an empty operator name leaves id and level";
  EXPECT_EQ("PRE-L", Text(h.oper[0].level));
  EXPECT_EQ("BOBBIN", Text(h.probe.type));
  EXPECT_EQ("PS-1", Text(h.probe.serial));
  EXPECT_EQ("VX", Text(h.tester.type));
  EXPECT_EQ("CFG-A", Text(h.config_name));
  ASSERT_EQ(2u, h.num_chan);
  EXPECT_EQ(300, h.chan[0].span) << "a span of 0";
  EXPECT_EQ(4464, h.chan[1].span) << "the low 16 bits of 70000";
  EXPECT_EQ(5, h.chan[1].rot);
  EXPECT_EQ(300000u, h.chan[1].freq);
  EXPECT_EQ(2, h.chan[1].tester_coil);
  EXPECT_EQ(2, h.chan[1].probe_coil);
  EXPECT_EQ(1, h.chan[1].slot);
  EXPECT_EQ("Vortex", Text(h.conv_format));
  EXPECT_EQ(1, h.conv_byte_order);
  EXPECT_EQ(22484u, h.data_offset);
  EXPECT_EQ(10u, h.num_sample);

  // The file held ID7 and II in the first read too; only the operator name has to be filled for
  // them to replace the preset.
  v.operName = L"J SMITH";
  v.testerSn = L"";
  v.owner = L"PLANT CO";
  VortexFile(v).saveTo(file);
  // Each read starts from a fresh preset, so nothing from the first read can satisfy the checks
  // below.
  h = ReadOverPreset(file);
  EXPECT_EQ("J SMITH", Text(h.oper[0].name));
  EXPECT_EQ("ID7", Text(h.oper[0].id));
  EXPECT_EQ("II", Text(h.oper[0].level));
  EXPECT_EQ("", Text(h.tester.type)) << "no tester serial: the tester stays";
  EXPECT_EQ("PLANT CO", Text(h.site.owner_name));
  EXPECT_EQ(0u, h.num_sample);
}

TEST(VortexLinker, ShortFilesAndChecks) {
  TempDir tmp;
  std::wstring file = tmp.file(L"00120304.DAT");
  // Cut behind its sample size: the fields beyond the cut are zero.
  std::vector<uint8_t> bytes = VortexFile(TwoChannels()).get();
  // The cut lies far before the data offset of 22484, so the sample count must come out as 0 and
  // not be formed from a negative length.
  bytes.resize(2000);
  WriteFileBytes(file, bytes);
  TolvaranHeader h = ReadOverPreset(file);
  EXPECT_EQ(0u, h.num_chan) << "fields of zero";
  EXPECT_EQ(static_cast<uint32_t>(TwoChannels().sampleRate), h.sample_rate);
  EXPECT_EQ(0u, h.num_sample);
  EXPECT_EQ(3u, h.row);
  // Cut before it: a sample size of zero, with which no sample count can be formed.
  bytes.resize(100);
  WriteFileBytes(file, bytes);
  std::string shortRefusal = RefusalOf(Vortex(), file);
  // Only the first line of the message is compared; when there is no line feed, find returns npos
  // and substr keeps the whole text.
  EXPECT_EQ("Corrupt Vortex header: bytes_per_sample=0.", shortRefusal.substr(0, shortRefusal.find('\n')));

  // An empty refusal means the header is accepted. The sample sizes of the first two cases are 4
  // bytes per channel (255 * 4 = 1020, 256 * 4 = 1024), so the channel count alone decides between
  // them. The samples member counts bytes.
  struct Case {
    int numChan, bytesPerSample;
    size_t samples;
    char const *refusal;
  } cases[] = {
      {255, 1020, 0, ""},
      {256, 1024, 0, "Corrupt Vortex header: 256 channels."},
      {-1, 8, 0, "Corrupt Vortex header: -1 channels."},
      {2, 0, 0, "Corrupt Vortex header: bytes_per_sample=0."}, // at any length
      {2, 0, 16, "Corrupt Vortex header: bytes_per_sample=0."},
  };
  for (auto const &c : cases) {
    VortexHeader v;
    v.numChan = c.numChan;
    v.bytesPerSample = c.bytesPerSample;
    VortexFile(v, std::vector<uint8_t>(c.samples)).saveTo(file);
    std::string refusal = RefusalOf(Vortex(), file);
    EXPECT_EQ(c.refusal, refusal.substr(0, refusal.find('\n'))) << c.numChan << " " << c.bytesPerSample;
  }
}

// An own fixture name puts the test in a Vortex suite while the data set and helpers come from
// ForeignRead.
class VortexRead : public ForeignRead {};

TEST_F(VortexRead, ADataSetReadsTheSamplesOfACal) {
  datafile::Samples s(8);
  // A record is 8 bytes, one pair of 16-bit values per channel at offsets 0 and 4. Record 3 thus
  // gives (30, -30) on channel 0, and record 2 gives (7, 2) on channel 1. The negative values show
  // that the sign survives.
  for (int r = 0; r < 4; ++r) s.record().data16(0, 10 * r, -10 * r).data16(4, 7, r);
  MakeFile(tmp.file(L"vx\\00120304.DAT"), VortexFile(TwoChannels(), s.get()).get());
  useLinker(L"Vortex Link", tmp.file(L"vx"));
  openFoundCal(0);
  // The 12 is the entry number taken from the file name 00120304.DAT, not a position in the list.
  ASSERT_TRUE(ds->readFile(12, 0));
  ASSERT_EQ(4, ds->numPoint());
  EXPECT_EQ(JPoint<int>(30, -30), point(0, 3));
  EXPECT_EQ(JPoint<int>(7, 2), point(1, 2));
  EXPECT_EQ(300000, ds->chans[1].freq);
  EXPECT_EQ(0u, boxes.count());
}
