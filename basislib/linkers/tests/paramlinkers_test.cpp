// The linkers that ask for their parameters (Mad4D, raw data, Swirlmate),
// answered through their seam: file names, when they ask, what OK and Cancel
// leave, and the headers and samples of the files they read.
#include "foreigntest.h"
#include <basislib/paramlinkers.h>

using namespace foreigntest;

namespace {

// Linker looks a linker up by its format name, and static_cast does not check the result, so the
// name here must belong to the class it is cast to. The tests call these three functions again and
// again and rely on the linker keeping its parameters from one call to the next.
Mad4DDataLinker &Mad4D() { return static_cast<Mad4DDataLinker &>(Linker(L"Mad4D")); }
RawDataLinker &Raw() { return static_cast<RawDataLinker &>(Linker(L"Raw")); }
SwirlmateLinker &Swirlmate() { return static_cast<SwirlmateLinker &>(Linker(L"Swirlmate")); }

// The user of the parameter dialogs: what the answers fill in, OK or Cancel,
// and how often the dialog was shown.
template <class Params> struct User {
  Params values;
  bool ok = true;
  int asked = 0;
  // Static, so that it fits the plain function pointer of setAnswer; self carries the User back
  // in. The values are read when the dialog is asked for, so a test can change them between two
  // reads.
  static bool answer(Params &p, void *self) {
    User *u = static_cast<User *>(self);
    ++u->asked;
    // On Cancel p is left untouched, which lets the tests check that the linker still holds the
    // values of an earlier answer.
    if (u->ok) p = u->values;
    return u->ok;
  }
};

// Sets a linker's answer seam for the life of the object.
template <class L, class Params> class Answering {
public:
  // The linker gets a bare pointer to the user, so the User must outlive this object. The tests
  // declare the User first, and it is then destroyed last.
  Answering(L &linker, User<Params> &user) : linker(linker) { linker.setAnswer(&User<Params>::answer, &user); }
  // Without the reset the linker would keep a pointer to a User that is gone once the test ends.
  ~Answering() { linker.setAnswer(nullptr, nullptr); }

private:
  L &linker;
};

// The frequencies go into p.freq from index 0 with no check of the count, so the list must not be
// longer than that array. They are given in kHz: 100 here is read back from the header as 100000.
Mad4DParams Mad4DValues(int rate, std::initializer_list<int> freqs) {
  Mad4DParams p;
  p.sample_rate = rate;
  int i = 0;
  for (int f : freqs) p.freq[i++] = f;
  return p;
}

SwirlmateParams SwirlmateValues(int rate, int chans, std::initializer_list<int> freqs) {
  SwirlmateParams p;
  p.sample_rate = rate;
  p.num_chan = chans;
  int i = 0;
  for (int f : freqs) p.freq[i++] = f;
  return p;
}

// Besides listing the files, a scan makes the Mad4D and Swirlmate linkers ask for their parameters
// again. Several tests call this for that effect alone and drop the cal it returns.
Cal ScannedCal(DataLinker &linker, std::wstring const &folder) {
  Cal c;
  c.dir_name = folder.c_str();
  linker.scanCal(c);
  return c;
}

} // namespace

TEST(Mad4DLinker, FileNames) {
  TempDir tmp;
  // In 030A0B the pairs are hexadecimal: 0A is row 10, 0B is column 11, and 03 gives section 2,
  // one less than its number. The pair 00 in 000203 gives section 0 as well, not -1. A name
  // without such digits, ZZZZ, is still accepted, as row 1, column 1.
  struct Case {
    wchar_t const *name;
    int row, col, sec;
  } cases[] = {
      {L"090901.ECD", 999, 999, 0}, {L"030A0B.ECD", 10, 11, 2}, {L"ZZZZ.ECD", 1, 1, 0}, {L"000203.ECD", 2, 3, 0}};
  for (auto const &c : cases) {
    MakeFile(tmp.file(c.name));
    Cal cal;
    // The cal is new and empty for each name, yet the entry is asked for at index 4: addEntry has
    // to put it there and not at the end.
    ASSERT_TRUE(Mad4D().addEntry(cal, JFileInfo(tmp.file(c.name).c_str()), 4)) << Narrow(c.name);
    CalEntry const &e = cal[4];
    EXPECT_EQ(CAL_ENTRY_DATA, e.type);
    EXPECT_EQ(c.row, e.row) << Narrow(c.name);
    EXPECT_EQ(c.col, e.col) << Narrow(c.name);
    EXPECT_EQ(c.sec, e.sec) << Narrow(c.name);
  }
  CalList cals = Mad4D().findCals(JString(tmp.path().c_str()));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(1, cals[0].cal_num);
  // The four files made above lie directly in the folder, so the scan stops there and the fifth,
  // one level down, is not counted.
  MakeFile(tmp.file(L"sub\\010203.ECD"));
  EXPECT_EQ(4u, EntriesOf(ScannedCal(Mad4D(), tmp.path())).size()) << "not below a folder with finds";
  TempDir nested;
  MakeFile(nested.file(L"a\\010203.ECD"));
  MakeFile(nested.file(L"b\\010204.ECD"));
  EXPECT_EQ(2u, EntriesOf(ScannedCal(Mad4D(), nested.path())).size()) << "subfolders are searched";
}

TEST(Mad4DLinker, ParametersAskedOncePerCal) {
  TempDir tmp;
  std::wstring file = tmp.file(L"010203.ECD");
  ByteWriter w;
  // Row and column are 16-bit numbers at byte 192, and the samples start at byte 200. The 16 bytes
  // after that are one sample of four channels with two 16-bit values each.
  w.padTo(192).i16(-12).i16(34).padTo(200).bytes(std::vector<uint8_t>(16));
  w.saveTo(file);
  User<Mad4DParams> user;
  Answering<Mad4DDataLinker, Mad4DParams> answering(Mad4D(), user);
  user.values = Mad4DValues(5000, {100, 200, 300, 400});
  ScannedCal(Mad4D(), tmp.path());
  TolvaranHeader h = ReadHeaderOf(Mad4D(), file);
  EXPECT_EQ(1, user.asked);
  EXPECT_EQ(5000u, h.sample_rate);
  // The cast makes the comparison a signed one, as the row in the file is negative.
  EXPECT_EQ(-12, static_cast<int>(h.row));
  EXPECT_EQ(34u, h.col);
  ASSERT_EQ(4u, h.num_chan);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(100000u * (i + 1), h.chan[i].freq);
    EXPECT_EQ(600, h.chan[i].span);
    EXPECT_EQ(0, h.chan[i].slot);
  }
  EXPECT_EQ(1u, h.num_sample) << "216 bytes";
  EXPECT_EQ(16u, h.bytes_per_sample);
  EXPECT_EQ("Mad4D", Text(h.conv_format));
  EXPECT_EQ(1, h.conv_byte_order);
  ReadHeaderOf(Mad4D(), file);
  EXPECT_EQ(1, user.asked) << "once per cal";
  // One byte short of a whole sample: (215 - 200) / 16 gives 0, where 216 bytes gave 1. A partial
  // sample is dropped and the header is still read.
  WriteFileBytes(file, std::vector<uint8_t>(215));
  EXPECT_EQ(0u, ReadHeaderOf(Mad4D(), file).num_sample) << "215 bytes";

  // This scan ends the validity of the first answer. The next read asks again, and as its answer
  // is refused, the read after that asks once more, which gives the counts 2 and 3.
  ScannedCal(Mad4D(), tmp.path());
  user.values = Mad4DValues(5000, {100, 0, 300, 400});
  EXPECT_EQ("Invalid parameters.", RefusalOf(Mad4D(), file)) << "a frequency of 0";
  EXPECT_EQ(2, user.asked);
  user.ok = false;
  EXPECT_EQ("Invalid parameters.", RefusalOf(Mad4D(), file)) << "cancelled";
  EXPECT_EQ(3, user.asked) << "the next read asks again";
  EXPECT_EQ(100, Mad4D().getParams().freq[0]) << "the values entered before stay";
}

TEST(RawLinker, EveryFileAsksAndCancelRefuses) {
  TempDir tmp;
  // The raw linker takes files of any of these extensions. Each has 1344 bytes, of which 1024 are
  // to be skipped and 320 are samples.
  for (auto name : {L"a.bin", L"b.bin", L"c.txt"}) MakeFile(tmp.file(name), std::vector<uint8_t>(1024 + 320));
  std::vector<std::string> entries = EntriesOf(ScannedCal(Raw(), tmp.path()));
  ASSERT_EQ(3u, entries.size());
  // An entry's text starts with 2, then come index, row, column and section. Raw names carry no
  // position, so each file gets row 1, column 1, section 0; nine characters cover this part while
  // the index has one digit.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ("2 " + std::to_string(i) + " 1 1 0", entries[i].substr(0, 9));

  User<RawParams> user;
  Answering<RawDataLinker, RawParams> answering(Raw(), user);
  user.values.sample_rate = 400;
  user.values.data_offset = 1024;
  user.values.num_chan = 14;
  user.values.byte_order = 1;
  // Fills the whole frequency array with 10, 20 and so on up to 120 kHz. With 14 channels the last
  // two have no element of their own in it.
  for (int i = 0; i < RawParams::NUM_FREQ; ++i) user.values.freq[i] = 10 * (i + 1);
  std::wstring file = tmp.file(L"a.bin");
  TolvaranHeader h = ReadHeaderOf(Raw(), file);
  EXPECT_EQ(1, user.asked);
  // 14 channels of 4 bytes make 56 bytes a sample; 320 / 56 is 5, and the 40 bytes left over are
  // ignored.
  EXPECT_EQ(5u, h.num_sample) << "(1024 + 320 - 1024) / 56";
  EXPECT_EQ(56u, h.bytes_per_sample);
  EXPECT_EQ(1024u, h.data_offset);
  EXPECT_EQ(1, h.conv_byte_order);
  EXPECT_EQ("Raw", Text(h.conv_format));
  EXPECT_EQ(120000u, h.chan[11].freq);
  EXPECT_EQ(0u, h.chan[12].freq) << "no frequency beyond the twelfth channel";
  EXPECT_EQ(300, h.chan[13].span);

  // No scan comes between this read and the last, and still the linker asks. Eight channels take
  // 32 bytes a sample, so the same 320 bytes now hold 10.
  user.values.num_chan = 8;
  user.values.byte_order = 0;
  h = ReadHeaderOf(Raw(), file);
  EXPECT_EQ(2, user.asked) << "every file";
  EXPECT_EQ(10u, h.num_sample);
  EXPECT_EQ(0, h.conv_byte_order);

  user.ok = false;
  EXPECT_EQ("Invalid parameters.", RefusalOf(Raw(), file));
  EXPECT_FALSE(Raw().isValid());
  EXPECT_EQ(8, Raw().getParams().num_chan) << "the stored values stay";
  user.ok = true;
  // OK alone is not enough: the values are checked too. With no channels a sample would have no
  // size to divide the data length by.
  user.values.num_chan = 0;
  EXPECT_EQ("Invalid parameters.", RefusalOf(Raw(), file));
}

TEST(SwirlmateLinker, FileNamesByTheirPattern) {
  TempDir tmp;
  for (auto name : {L"R0001.SEI", L"01203400.SEI", L"0120.SEI", L"01203400.TXT"}) MakeFile(tmp.file(name));
  std::vector<std::string> entries = EntriesOf(ScannedCal(Swirlmate(), tmp.path()));
  // Compares from the last space on, which is the file name, so the order of the directory listing
  // does not matter. The digit 0 sorts before R.
  std::sort(entries.begin(), entries.end(), [](std::string const &a, std::string const &b) {
    return a.substr(a.rfind(' ')) < b.substr(b.rfind(' '));
  });
  // Two of the four files are left: 0120.SEI is too short for the pattern, and 01203400.TXT has
  // another extension.
  ASSERT_EQ(2u, entries.size());
  // The name's pattern holds: three digits of row, then two of column.
  EXPECT_EQ(" 12 3 0 01203400.SEI", entries[0].substr(entries[0].find(' ', 2)));
  // The search starts at position 2, past the first space, and so finds the space after the index.
  // Cutting there removes the index, which depends on the listing order.
  EXPECT_EQ(" 999 999 0 R0001.SEI", entries[1].substr(entries[1].find(' ', 2)));
}

TEST(SwirlmateLinker, ValidOnlyWithAFrequencyPerChannel) {
  TempDir tmp;
  std::wstring file = tmp.file(L"01203400.SEI");
  MakeFile(file, std::vector<uint8_t>(18 + 16));
  User<SwirlmateParams> user;
  Answering<SwirlmateLinker, SwirlmateParams> answering(Swirlmate(), user);
  ScannedCal(Swirlmate(), tmp.path());
  // Four channels but only two frequencies, so the answer is refused. With the same frequencies
  // and two channels it is accepted below.
  user.values = SwirlmateValues(1000, 4, {100, 200, 0, 0});
  EXPECT_EQ("Invalid parameters.", RefusalOf(Swirlmate(), file));
  user.values = SwirlmateValues(1000, 2, {100, 200, 0, 0});
  TolvaranHeader h = ReadHeaderOf(Swirlmate(), file);
  EXPECT_EQ(2, user.asked);
  EXPECT_EQ(2u, h.num_sample) << "16 bytes of two channels";
  // This answer is not fetched until the next scan. Until then the 16 bytes count as two samples
  // of 8 bytes; after it they are one sample of 16.
  user.values = SwirlmateValues(1000, 4, {100, 200, 300, 400});
  h = ReadHeaderOf(Swirlmate(), file);
  EXPECT_EQ(2, user.asked) << "valid until the next scan";
  EXPECT_EQ(2u, h.num_sample) << "still two channels";
  ScannedCal(Swirlmate(), tmp.path());
  h = ReadHeaderOf(Swirlmate(), file);
  EXPECT_EQ(3, user.asked);
  EXPECT_EQ(1u, h.num_sample) << "18 + 16 bytes with 4 channels";
  EXPECT_EQ(18u, h.data_offset);
  EXPECT_EQ(400000u, h.chan[3].freq);
  EXPECT_EQ(300, h.chan[3].span);
  EXPECT_EQ("Swirlmate", Text(h.conv_format));
  ScannedCal(Swirlmate(), tmp.path());
  user.ok = false;
  EXPECT_EQ("Invalid parameters.", RefusalOf(Swirlmate(), file));
  EXPECT_FALSE(Swirlmate().isValid());
}

// Adds nothing to the fixture; it gives the tests that read through a data set a group name of
// their own.
class ParamRead : public ForeignRead {};

TEST_F(ParamRead, ADataSetReadsAMad4DCal) {
  datafile::Samples s(16);
  // Each channel takes 4 bytes of the record, so offset 12 is channel 3. Its record 2 holds -2 and
  // 9, the point expected below.
  for (int r = 0; r < 3; ++r) s.record().data16(0, r, 1).data16(12, -r, 9);
  ByteWriter w;
  w.padTo(192).i16(5).i16(6).padTo(200).bytes(s.get());
  MakeFile(tmp.file(L"m\\000506.ECD"), w.get());
  User<Mad4DParams> user;
  user.values = Mad4DValues(2000, {10, 20, 30, 40});
  Answering<Mad4DDataLinker, Mad4DParams> answering(Mad4D(), user);
  // The linker and its folder must be set before openFoundCal(0), which opens the first cal found
  // there. Mad4D finds one cal per folder.
  useLinker(L"Mad4D", tmp.file(L"m"));
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(0, 0));
  ASSERT_EQ(3, ds->numPoint());
  ASSERT_EQ(4, ds->numChan());
  EXPECT_EQ(JPoint<int>(-2, 9), point(3, 2));
  EXPECT_EQ(40000, ds->chans[3].freq);
  EXPECT_EQ(5u, ds->header.row);
}

TEST_F(ParamRead, ADataSetReadsRawBigEndianSamples) {
  datafile::Samples s(8);
  for (int r = 0; r < 4; ++r) s.record().data16(0, 300 + r, -1).data16(4, r, r);
  // The filler stands where a file header would be. If data_offset were not applied, the points
  // would be built from these bytes.
  std::vector<uint8_t> bytes(100, 0xEE);
  std::vector<uint8_t> swapped = s.swapped();
  bytes.insert(bytes.end(), swapped.begin(), swapped.end());
  MakeFile(tmp.file(L"r\\tube.raw"), bytes);
  User<RawParams> user;
  // byte_order is left at its default, which has to mean big-endian for this test to pass. The
  // value 303 tells the orders apart: it is 0x012F, and read the other way round it would be
  // 0x2F01, 12033.
  user.values.sample_rate = 100;
  user.values.data_offset = 100;
  user.values.num_chan = 2;
  Answering<RawDataLinker, RawParams> answering(Raw(), user);
  useLinker(L"Raw", tmp.file(L"r"));
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(0, 0));
  ASSERT_EQ(4, ds->numPoint());
  EXPECT_EQ(JPoint<int>(303, -1), point(0, 3));
  EXPECT_EQ(JPoint<int>(2, 2), point(1, 2));
}

TEST_F(ParamRead, ADataSetReadsASwirlmateCalAskingOnce) {
  datafile::Samples s(12);
  for (int r = 0; r < 2; ++r) s.record().data16(0, r, r).data16(8, 70 + r, -70);
  std::vector<uint8_t> bytes(18, 0x5A), samples = s.get();
  bytes.insert(bytes.end(), samples.begin(), samples.end());
  MakeFile(tmp.file(L"s\\01203400.SEI"), bytes);
  MakeFile(tmp.file(L"s\\R0001.SEI"), bytes);
  User<SwirlmateParams> user;
  user.values = SwirlmateValues(500, 3, {100, 200, 300});
  Answering<SwirlmateLinker, SwirlmateParams> answering(Swirlmate(), user);
  useLinker(L"Swirlmate", tmp.file(L"s"));
  openFoundCal(0);
  // The entries are looked up by name, as their indexes depend on the order in which the folder is
  // listed.
  int tube = entryNamed(L"01203400.SEI"), standard = entryNamed(L"R0001.SEI");
  ASSERT_TRUE(ds->readFile(tube, 0));
  ASSERT_EQ(2, ds->numPoint());
  EXPECT_EQ(JPoint<int>(71, -70), point(2, 1));
  EXPECT_EQ(300000, ds->chans[2].freq);
  // A second file of the same cal, read without a scan in between, so the answer given for the
  // first one serves again.
  ASSERT_TRUE(ds->readFile(standard, 0));
  EXPECT_EQ(999, ds->cal[standard].row);
  EXPECT_EQ(1, user.asked) << "once per cal";
}

TEST_F(ParamRead, ACancelledDialogLeavesTheFileUnread) {
  // The file has its 18 header bytes and 32 bytes of samples, so the cancelled dialog is what
  // makes the read fail.
  MakeFile(tmp.file(L"s\\01203400.SEI"), std::vector<uint8_t>(18 + 32));
  User<SwirlmateParams> user;
  user.ok = false;
  Answering<SwirlmateLinker, SwirlmateParams> answering(Swirlmate(), user);
  useLinker(L"Swirlmate", tmp.file(L"s"));
  openFoundCal(0);
  EXPECT_FALSE(ds->readFile(0, 0));
  ASSERT_FALSE(area.lines.empty());
  EXPECT_EQ(1051, area.lines.back().first);
  EXPECT_EQ(L"Could not read data file header.", area.lines.back().second);
}
