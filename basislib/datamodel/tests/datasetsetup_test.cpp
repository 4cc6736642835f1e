// Set-up files: written byte for byte, read in every version, refused when the
// raw channels do not match, applied to a data set that holds data (offsets,
// mixed channels, the file's own side channels), stored after asking, the
// screening set-up, and the cal set-up file names.
#include "readfixture.h"
#include <gtest/gtest.h>
#include <tavik/jfolder.h>

using namespace readfixture;
using datafile::Info;
using datafile::Samples;

namespace {

// A record is 12 bytes: two pairs of 16-bit values at offsets 0 and 4 and the gain at 8.
// TwoChannelSamples writes at the same offsets, so the two must change together. The second
// channel runs at a quarter of freq, 100000 for the default 400000, and RawRecord divides in the
// same way.
fixture::Header TwoChannels(unsigned n, unsigned freq = 400000) {
  fixture::Header h;
  h.num_sample = n;
  h.bytes_per_sample = 12;
  h.sample_rate = 500;
  h.chans = {Info(datafile::DATA16, 0, 0, freq, 1), Info(datafile::DATA16, 1, 4, freq / 4, 2),
             Info(datafile::GAIN, 0, 8, 0, 1)};
  return h;
}

// Sample i: channel 0 (i, -i), channel 1 (1000 + i, 2 i), gain i % 50; sample 3 out of range.
Samples TwoChannelSamples(int n) {
  Samples s(12);
  // The gain repeats after 50 samples: sample 42 carries 42 and sample 52 carries 2. The loading
  // test looks up index 42.
  for (int i = 0; i < n; ++i) s.record().data16(0, i == 3 ? 30000 : i, -i).data16(4, 1000 + i, 2 * i).i16(8, i % 50);
  return s;
}

// Matches the channel that TwoChannels gives at the same index, so a set-up made of records 0 and
// 1 fits the file: c = 1 gives frequency 100000 and coil 2. Fields not set here keep the record's
// defaults.
basisbytes::ChannelRec RawRecord(int c, unsigned freq = 400000) {
  basisbytes::ChannelRec r;
  r.number = r.type_number = c;
  r.freq = static_cast<int>(c == 0 ? freq : freq / 4);
  r.test_coil = r.probe_coil = c + 1;
  return r;
}

// Three 32-bit integers, 12 bytes in all. The writing test copies them straight over the
// parameters of a live DIFF channel, so order and width have to follow that channel's layout.
std::vector<uint8_t> DiffBlock(int first, int second, int gain) {
  ByteWriter w;
  w.i32(first).i32(second).i32(gain);
  return w.get();
}

basisbytes::ChannelRec DiffRecord(int number, int typeNumber) {
  basisbytes::ChannelRec r;
  r.type = L"DIFF";
  r.number = number;
  r.type_number = typeNumber;
  r.block = DiffBlock(0, 1, 100);
  return r;
}

class SetupTest : public ReadFileTest {
protected:
  ScopedValue<UserInfo> user{LogonOpt.user, LogonOpt.user};
  // The order counts: the base fixture, then the user id that goes into cal set-up names, then the
  // file, then the cal that has to find it, and last the reading. If the last step fails, gtest
  // skips the test body, so the tests can rely on ds holding data.
  void SetUp() override {
    ReadFileTest::SetUp();
    LogonOpt.user.id = L"AA1";
    write(1, 5, 6, 0, datafile::DataFile(TwoChannels(200), TwoChannelSamples(200)));
    openCal();
    ASSERT_TRUE(ds->readFile(1, 0));
  }
  std::wstring setupPath(wchar_t const *name) const { return tmp.file(name); }
};

} // namespace

TEST_F(SetupTest, WrittenByteForByte) {
  Channel &diff = ds->newChan(JString(L"DIFF"));
  std::vector<uint8_t> block = DiffBlock(1, 0, 50);
  // Guards the memcpy: parameters of another size would be overrun or left partly unset.
  ASSERT_EQ(block.size(), static_cast<size_t>(diff.param.getCount()));
  memcpy(diff.param.items, block.data(), block.size());
  ds->chans[0].data_offset = 7;
  ds->chans[1].rotation = 45;
  ds->chans[1].span = 3000;
  ds->strip_scale = 44;
  ds->liss_before = 20;
  ds->liss_after = 30;
  std::wstring file = setupPath(L"written.SET");
  ASSERT_TRUE(ds->storeSetup(JString(file.c_str()), true));
  // The expected record is built apart from the data set. Only the changed fields are set, so the
  // comparison also checks that untouched fields are written with SetupRec's defaults.
  datafile::SetupRec expected;
  expected.strip_scale = 44;
  expected.liss_before = 20;
  expected.liss_after = 30;
  expected.raw_count = 2;
  // The DIFF channel gets number 2, following the raw channels, but type number 0 as the first of
  // its type. It is in chans and yet not in raw_count, which stays 2.
  basisbytes::ChannelRec a = RawRecord(0), b = RawRecord(1), d = DiffRecord(2, 0);
  a.data_offset = 7;
  b.rotation = 45;
  b.span = 3000;
  d.block = block;
  expected.chans = {a, b, d};
  EXPECT_EQ(HexDump(datafile::SetupFile(expected).get()), HexDump(ReadFileBytes(file)));
  EXPECT_EQ(JString(file.c_str()), ds->setup_file) << "remembered";
  ASSERT_TRUE(ds->storeSetup(tmp.jfile(L"other.SET"), false));
  EXPECT_EQ(JString(file.c_str()), ds->setup_file) << "not remembered";
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(SetupTest, EveryVersionIsRead) {
  // The version 1 windows are halves by integer division: 101 / 2 = 50 and 40 / 2 = 20. Version 2
  // expects unequal sides, 12 and 80, so halving a count or swapping the sides would show.
  struct Case {
    int version, count, before, after;
  } cases[] = {{1, 101, 50, 50}, {1, 40, 20, 20}, {2, 0, 12, 80}};
  for (auto const &c : cases) {
    datafile::SetupRec s;
    s.version = c.version;
    s.strip_scale = 17;
    s.liss_count = c.count;
    s.liss_before = c.before;
    s.liss_after = c.after;
    s.raw_count = 2;
    basisbytes::ChannelRec b = RawRecord(1);
    b.rotation = 90;
    b.version = 4;
    s.chans = {RawRecord(0), b};
    s.screens = {{0, L"LISS", 0, 0, 1}, {16, L"STRIP", 0, 0, 0}};
    datafile::SetupFile(s).saveTo(setupPath(L"v.SET"));
    JArray<ScreenParam> screens;
    ASSERT_TRUE(ds->readSetup(tmp.jfile(L"v.SET"), screens, false)) << c.version;
    EXPECT_EQ(17, ds->strip_scale);
    EXPECT_EQ(c.before, ds->liss_before) << c.version << " " << c.count;
    EXPECT_EQ(c.after, ds->liss_after) << c.version << " " << c.count;
    ASSERT_EQ(2, screens.getCount());
    EXPECT_EQ(ScreenParam(16, JString(L"STRIP"), 0, 0, 0), screens[1]);
    EXPECT_EQ(90, ds->chans[1].rotation);
    EXPECT_EQ(2, ds->chans[1].probe_coil) << "a version-4 channel takes its test coil";
  }
  EXPECT_EQ(0u, boxes.count());
}

// The file has three raw channels against two in the data set. readSetup returns true even so,
// which means that its result alone does not tell a caller whether the channels were applied.
TEST_F(SetupTest, ADifferentRawChannelCountIsRefusedAfterTheScreenWindow) {
  datafile::SetupRec s;
  s.strip_scale = 9;
  s.liss_before = 5;
  s.liss_after = 6;
  s.raw_count = 3;
  s.chans = {RawRecord(0), RawRecord(1), RawRecord(2)};
  datafile::SetupFile(s).saveTo(setupPath(L"three.SET"));
  // RawRecord leaves the rotation at its default, so 15 can only survive if channel 1 was not
  // overwritten.
  ds->chans[1].rotation = 15;
  JArray<ScreenParam> screens;
  EXPECT_TRUE(ds->readSetup(tmp.jfile(L"three.SET"), screens, true));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Cannot load setup:\n    It has a different number of\n    raw channels than the current one.",
            boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1034)"));
  EXPECT_EQ(9, ds->strip_scale);
  EXPECT_EQ(5, ds->liss_before);
  EXPECT_EQ(6, ds->liss_after);
  EXPECT_EQ(15, ds->chans[1].rotation) << "the channels stay";
  EXPECT_EQ(tmp.jfile(L"three.SET"), ds->setup_file) << "remembered all the same";
}

// The points already stand where the current offset put them, so only the difference may move
// them. Channel 0 goes from 0 to 5 and moves 5 places on; channel 1 goes from 2 to 1 and moves 1
// back.
TEST_F(SetupTest, LoadingKeepsTheSamplesAndAppliesOnlyTheOffsetDifference) {
  ds->chans[1].data_offset = 2;
  JArray<JPoint<int>> before0 = ds->chans[0].points, before1 = ds->chans[1].points;
  datafile::SetupRec s;
  s.raw_count = 2;
  basisbytes::ChannelRec a = RawRecord(0), b = RawRecord(1);
  a.data_offset = 5;
  b.data_offset = 1;
  s.chans = {a, b, DiffRecord(2, 0)};
  datafile::SetupFile(s).saveTo(setupPath(L"offsets.SET"));
  ASSERT_TRUE(ds->loadSetup(tmp.jfile(L"offsets.SET"), false, false));
  ASSERT_EQ(3, ds->numChan());
  EXPECT_EQ(5, ds->chans[0].data_offset);
  EXPECT_EQ(1, ds->chans[1].data_offset);
  int n = ds->numPoint();
  // Points without a source are left out. With 200 points this loop checks 5 to 199 of channel 0,
  // and the next one 0 to 198 of channel 1.
  for (int i = 0; i + 5 < n; ++i) ASSERT_EQ(before0[i], ds->chans[0][i + 5]) << "moved 5 places, point " << i;
  for (int i = 1; i < n; ++i) ASSERT_EQ(before1[i], ds->chans[1][i - 1]) << "moved back 1 place, point " << i;
  // The new mixed channel has the data set's points and is mixed.
  Channel const &d = ds->chans[2];
  ASSERT_EQ(n, d.numPoint());
  EXPECT_EQ(n, d.num_mixed);
  // The mix has to be computed after the raw points have moved, since it is compared with their
  // shifted values. Points 10 to 19 lie clear of the shifted ends and of the out-of-range sample,
  // which is now at 8 in channel 0.
  for (int i = 10; i < 20; ++i)
    EXPECT_EQ(JPoint<int>(ds->chans[0][i].x - ds->chans[1][i].x, ds->chans[0][i].y - ds->chans[1][i].y), d[i]) << i;
  // A set-up carries no samples: the file's gains and over-range flags stay.
  EXPECT_EQ(1, ds->over_range[3]);
  ASSERT_EQ(1, ds->gain_chans.getCount());
  EXPECT_EQ(42, ds->gain_chans[0][42]);
  EXPECT_TRUE(ds->setup_file.isNull());
}

// This form of storeSetup returns the answer of the box, not success or failure. Without an
// existing file it stores unasked and returns IDYES.
TEST_F(SetupTest, StoringTheCalSetupAsksBeforeOverwriting) {
  std::wstring file = calDir + L"\\AA1_SEC.SET";
  ds->name = L"SEC";
  EXPECT_EQ(IDYES, ds->storeSetup(static_cast<JWindow *>(nullptr)));
  EXPECT_EQ(0u, boxes.count()) << "nothing to overwrite";
  std::vector<uint8_t> first = ReadFileBytes(file);
  ASSERT_FALSE(first.empty());
  // Makes a newly stored file differ from first. Equal bytes after No and Cancel then show that
  // nothing was written, and different bytes after Yes that something was.
  ds->strip_scale = 99;
  for (int answer : {IDNO, IDCANCEL}) {
    boxes.clear();
    boxes.answer(answer);
    EXPECT_EQ(answer, ds->storeSetup(static_cast<JWindow *>(nullptr)));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Do you wish to overwrite the existing setup?", boxes.lastText());
    // The low four bits of a message box type hold the button set; the mask drops the icon and the
    // other options.
    EXPECT_EQ(static_cast<unsigned>(MB_YESNOCANCEL), boxes.last().type & 0xF);
    EXPECT_EQ(first, ReadFileBytes(file));
  }
  boxes.answer(IDYES);
  EXPECT_EQ(IDYES, ds->storeSetup(static_cast<JWindow *>(nullptr)));
  EXPECT_NE(first, ReadFileBytes(file));
  EXPECT_EQ(JString(file.c_str()), ds->setup_file);
  // Moves the scale away from 99, so that only the reloaded file can bring it back.
  ds->strip_scale = 1;
  ASSERT_TRUE(ds->loadSetup());
  EXPECT_EQ(99, ds->strip_scale);
}

TEST_F(SetupTest, ScreeningAppliesItsSetupToEveryFileOfTheSameConfiguration) {
  write(2, 5, 7, 0, datafile::DataFile(TwoChannels(200), TwoChannelSamples(200)));
  // A frequency of 300000 instead of 400000 is the only difference from file 2, and it is enough
  // to make another configuration.
  write(3, 5, 8, 0, datafile::DataFile(TwoChannels(200, 300000), TwoChannelSamples(200)));
  openCal();
  ds->strip_scale = 44;
  ds->setScreening(true);
  EXPECT_TRUE(ds->is_screening);
  EXPECT_TRUE(FileExists(JString(DataSet::screening_file)));
  // The screening file holds 44 by now. With the live value at 10, a 44 after reading file 2 must
  // come from that file.
  ds->strip_scale = 10;
  ASSERT_TRUE(ds->readFile(2, 0));
  EXPECT_EQ(44, ds->strip_scale) << "the screening set-up was loaded";
  EXPECT_TRUE(ds->is_screening);
  ASSERT_TRUE(ds->readFile(3, 0));
  EXPECT_FALSE(ds->is_screening) << "another configuration ends screening";
  ds->setScreening(false);
  EXPECT_FALSE(ds->is_screening);
}

TEST_F(SetupTest, FilesThatCannotBeReadOrWritten) {
  JArray<ScreenParam> screens;
  EXPECT_FALSE(ds->readSetup(tmp.jfile(L"missing.SET"), screens, true));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not read setup.\n\n"));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1036)"));
  EXPECT_TRUE(ds->setup_file.isNull());
  // A readable file of another kind: it is refused for its type name, not for a failed opening.
  datafile::MessageFile(L"not a set-up").saveTo(setupPath(L"message.SET"));
  EXPECT_FALSE(ds->readSetup(tmp.jfile(L"message.SET"), screens, true));
  EXPECT_EQ("Could not read setup.\n\nNot a \"SetupFile\" file.", boxes.lastText());
  // Without this the two boxes of the failed reads would be counted with that of the failed write.
  boxes.clear();
  EXPECT_FALSE(ds->storeSetup(JString(FullDiskFile().c_str()), true));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not write setup.\n\n"));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1035)"));
}

// An unsuitable character is replaced by one underscore, not removed, and dots count as
// unsuitable, so an id cannot climb out of the folder. The six characters before "evil" give six
// underscores; ".." for both id and name gives 2 + 1 + 2 = 5. The old form of the name leaves out
// the id.
TEST_F(SetupTest, CalSetupNamesStayInTheCalFolder) {
  ds->name = L"SEC";
  struct Case {
    wchar_t const *id, *name;
    wchar_t const *file, *old;
  } cases[] = {
      {L"AA1", L"SEC", L"AA1_SEC.SET", L"SEC.SET"},
      {L"..\\..\\evil", L"SEC", L"______evil_SEC.SET", L"SEC.SET"},
      {L"a/b:c", L"SEC", L"a_b_c_SEC.SET", L"SEC.SET"},
      {L"..", L"..", L"_____.SET", L"__.SET"},
      {L"tab\there", L"P*R?", L"tab_here_P_R_.SET", L"P_R_.SET"},
  };
  for (auto const &c : cases) {
    LogonOpt.user.id = c.id;
    ds->name = c.name;
    EXPECT_EQ(calDir + L"\\" + c.file, std::wstring(static_cast<wchar_t *>(ds->makeCalSetupFileName())))
        << Narrow(c.id);
    EXPECT_EQ(calDir + L"\\" + c.old, std::wstring(static_cast<wchar_t *>(ds->makeOldCalSetupFileName())))
        << Narrow(c.name);
  }
}
