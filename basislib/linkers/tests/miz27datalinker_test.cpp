// The Miz27 linker: cal folders (named or not), the three forms of file
// names, the header's frequency codes and checks, messages, and files read
// by a data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/miz27datalinker.h>

using namespace foreigntest;
using foreignbytes::Miz27File;
using foreignbytes::Miz27Header;

namespace {
// Returns the registered linker, the same one a data set gets by this name.
DataLinker &Miz27() { return Linker(L"Miz27"); }

Miz27Header TwoChannels() {
  Miz27Header h;
  h.numChan = 2;
  // Two channels of a 16-bit x and y, 4 bytes each.
  h.bytesPerSample = 8;
  h.freqCodes = {1004, 505};
  return h;
}
} // namespace

TEST(Miz27Linker, FrequencyCodes) {
  // The last decimal digit is a power of ten and the rest is the factor: 1004 is 100 * 10^4, 505
  // is 50 * 10^5. Negative codes divide towards zero, so -13 is -1 * 10^-3, cut to 0, and -20 is
  // -2. The largest code would be 3276 * 10^7, past an int, and is held at INT_MAX.
  struct Case {
    int code, hz;
  } cases[] = {{1004, 1000000}, {505, 5000000}, {50, 5}, {-13, 0}, {-20, -2}, {0, 0}, {32767, INT_MAX}};
  for (auto const &c : cases) EXPECT_EQ(c.hz, Miz27Frequency(c.code)) << c.code;
}

TEST(Miz27Linker, CalFolders) {
  // Cal 1 and leg 1 are the defaults. H gives leg 1 and C leg 0. When the name does not fit the
  // pattern, the component stays empty and the number is the last run of digits in the whole path,
  // so a parent folder such as "data7" can supply it.
  struct Case {
    wchar_t const *path;
    int cal, leg;
    char const *comp;
  } cases[] = {
      {L"c:\\data\\XX01HCAL00012", 12, 1, "01"},
      {L"c:\\data\\XX01CCAL00012", 12, 0, "01"},
      {L"c:\\data\\XX01QCAL00012", 12, 1, "01"}, // other letters keep the default leg
      {L"c:\\data\\D12", 12, 1, ""},
      {L"c:\\data\\DATA", 1, 1, ""},
      {L"c:\\data7\\DATA", 7, 1, ""},
      {L"c:\\data\\XX01HCAL00012X", 12, 1, ""}, // not read fully: the last digits of the path
  };
  for (auto const &c : cases) {
    CalInfo info = Miz27CalFolder(JString(c.path));
    EXPECT_EQ(c.cal, info.cal_num) << Narrow(c.path);
    EXPECT_EQ(c.leg, info.leg) << Narrow(c.path);
    EXPECT_EQ(c.comp, Text(info.site.comp_name)) << Narrow(c.path);
    // The path is kept whole as the cal's folder, however little of it was understood.
    EXPECT_EQ(Narrow(c.path), Text(info.getDirName()));
  }

  TempDir empty, two;
  CalList none = Miz27().findCals(JString(empty.path().c_str()));
  ASSERT_EQ(1, none.numCal()) << "an empty root is its only cal";
  EXPECT_EQ(1, none[0].cal_num);
  EXPECT_EQ(Narrow(empty.path()), Text(none[0].getDirName()));
  // Once the root has subfolders it is no longer a cal itself: the count below is 2, not 3.
  datafile::MakeFolders(two.file(L"XX01HCAL00012"));
  datafile::MakeFolders(two.file(L"D12"));
  MakeFile(two.file(L"00102345.067")); // a file is never a cal
  EXPECT_EQ(2, Miz27().findCals(JString(two.path().c_str())).numCal());
}

TEST(Miz27Linker, FilesByTheirNames) {
  TempDir tmp;
  // In "00102345.067" the file is 001, the row 345 and the column 067. In "DAB012X034Y009" the row
  // is 12, the column 34 and the file 9. Messages get no row or column. The number without an
  // extension, the small y, the letter Q and the plain text file are passed over.
  for (auto name : {L"5.msg", L"00102345.067", L"00102345", L"DAB012X034Y009", L"MAB012X034Y010", L"DAB012X034y011",
                    L"QAB012X034Y012", L"NOTES.TXT"})
    MakeFile(tmp.file(name));
  Cal c;
  c.dir_name = tmp.path().c_str();
  Miz27().scanCal(c);
  EXPECT_EQ((std::vector<std::string>{"2 1 345 67 0 00102345.067", "1 5 0 0 0 5.msg", "2 9 12 34 0 DAB012X034Y009",
                                      "1 10 0 0 0 MAB012X034Y010"}),
            EntriesOf(c));
}

TEST(Miz27Linker, HeaderFieldsAndChecks) {
  TempDir tmp;
  std::wstring file = tmp.file(L"00102345.067");
  Miz27Header h = TwoChannels();
  // Row and column both 999 mark a standard, not a tube.
  h.row = "999";
  h.col = "999";
  // The rate is 1,000,000 / period, here -2500. An unsigned division would give 0. The field is
  // unsigned, so the check casts it back.
  h.period = -400;
  // 39 data bytes hold four records of 8; the 7 left over are not counted as a sample.
  Miz27File(h, std::vector<uint8_t>(8 * 4 + 7)).saveTo(file);
  TolvaranHeader got = ReadHeaderOf(Miz27(), file);
  EXPECT_EQ(1u, got.is_std);
  EXPECT_EQ(-2500, static_cast<int>(got.sample_rate)) << "signed division";
  EXPECT_EQ(4u, got.num_sample);
  EXPECT_EQ(4096u, got.data_offset);
  ASSERT_EQ(2u, got.num_chan);
  EXPECT_EQ(1000000u, got.chan[0].freq);
  EXPECT_EQ(5000000u, got.chan[1].freq);
  EXPECT_EQ(20, got.chan[1].span);
  EXPECT_EQ(1, got.chan[1].tester_coil);
  EXPECT_EQ(1, got.chan[1].slot);
  EXPECT_EQ("Miz27", Text(got.conv_format));
  EXPECT_EQ(0, got.conv_byte_order);

  // Eight channels is the most taken, and a file that ends right after its header is accepted. The
  // row with 9 channels has a matching record size of 36, so only the channel count can cause its
  // refusal.
  struct Case {
    int numChan, bytesPerSample;
    size_t fileBytes;
    char const *refusal;
  } cases[] = {
      {8, 32, 4096, ""},
      {2, 8, 4000, "Error reading"}, // shorter than its header
      {2, 0, 4096, "Corrupt Miz27 header: bytes_per_sample=0."},
      {9, 36, 4096, "Corrupt Miz27 header: 9 channels."},
      {-1, 8, 4096, "Corrupt Miz27 header: -1 channels."},
  };
  for (auto const &c : cases) {
    Miz27Header bad;
    bad.numChan = c.numChan;
    bad.bytesPerSample = c.bytesPerSample;
    std::vector<uint8_t> bytes = Miz27File(bad).get();
    // Cutting to 4000 bytes leaves the header 96 short; the other rows keep it whole.
    bytes.resize(c.fileBytes);
    WriteFileBytes(file, bytes);
    std::string refusal = RefusalOf(Miz27(), file);
    // Compares only as many characters as expected, since the refusal may go on. An empty
    // expectation would match any text, so the next check asks for a truly empty one.
    EXPECT_EQ(c.refusal, refusal.substr(0, std::strlen(c.refusal))) << c.numChan << " " << c.bytesPerSample;
    if (!*c.refusal) {
      EXPECT_EQ("", refusal);
    }
  }
}

TEST(Miz27Linker, MessagesWithBlanksAndUnderscores) {
  TempDir tmp;
  std::wstring file = tmp.file(L"5.MSG");
  ByteWriter w;
  // The tab, the control characters and the byte above 127 each become one blank, so columns stay
  // aligned.
  w.padTo(1024).text8("HOT LEG\tDONE", 79).text8(std::string("\x01\x7f\xc8 X", 5), 79);
  // The file ends after 10 of this line's 79 characters. Places past the end read as underscores,
  // here and in all the lines after it.
  w.text8("SHORT", 10);
  w.saveTo(file);
  std::string text = Text(Miz27().readMessage(JString(file.c_str())));
  // Only text closed by a newline is counted, so the 32 below also shows that the last line has
  // one.
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(text.substr(at, nl - at));
  ASSERT_EQ(32u, lines.size());
  EXPECT_EQ("HOT LEG DONE" + std::string(67, ' '), lines[0]);
  EXPECT_EQ("    X" + std::string(74, ' '), lines[1]);
  EXPECT_EQ("SHORT" + std::string(5, ' ') + std::string(69, '_'), lines[2]);
  EXPECT_EQ(std::string(79, '_'), lines[31]);

  BoxRecorder boxes;
  // A file that cannot be opened gives an empty text and one box, not an exception to the caller.
  EXPECT_EQ("", Text(Miz27().readMessage(tmp.jfile(L"missing.MSG"))));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1160)"));
}

class Miz27Read : public ForeignRead {};

TEST_F(Miz27Read, ADataSetReadsTheSamplesOfACal) {
  std::wstring cal = tmp.file(L"data\\XXSGHCAL00003");
  datafile::Samples s(8);
  // Every record has its own values, so a wrong offset or record size shows: record 5 is (5, -5)
  // in channel 0 and record 3 is (1003, 2000) in channel 1.
  for (int r = 0; r < 6; ++r) s.record().data16(0, r, -r).data16(4, 1000 + r, 2000);
  MakeFile(cal + L"\\00102345.067", Miz27File(TwoChannels(), s.swapped()).get());
  // Searches the disk at once, so the file must already be there; openFoundCal then picks from the
  // cals found here.
  useLinker(L"Miz27", tmp.file(L"data"));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(3, cals[0].cal_num);
  EXPECT_EQ("SG", Text(cals[0].site.comp_name));
  openFoundCal(0);
  // File 1 is the leading 001 of the name.
  ASSERT_TRUE(ds->readFile(1, 0));
  ASSERT_EQ(6, ds->numPoint());
  EXPECT_EQ(JPoint<int>(5, -5), point(0, 5));
  EXPECT_EQ(JPoint<int>(1003, 2000), point(1, 3));
  EXPECT_EQ(5000000, ds->chans[1].freq);
  EXPECT_EQ(0u, boxes.count());
}
