// The Miz43 linker: cal folders and tube files by their names, the header's
// frequency codes, spans and checks, messages, and files read by a data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/miz43datalinker.h>
#include <algorithm>

using namespace foreigntest;
using foreignbytes::Miz43Chan;
using foreignbytes::Miz43File;
using foreignbytes::Miz43Header;

namespace {
// Names are tested first, then header fields, messages and finally samples, each on files the test
// has just written to a temporary folder. What the linker returns is compared as text or numbers,
// so a failure shows which step of the reading went wrong.
DataLinker &Miz43() { return Linker(L"Miz43"); }

// Two channels of 4 bytes make the 8 bytes per sample. An entry of chans holds a frequency code, a
// span and a rotation: {1004, 10, 45} reads back as 1000000 Hz, span 2480 and rotation 45.
// HeaderFields and the data set test count on these values.
Miz43Header TwoChannels() {
  Miz43Header h;
  h.numChan = 2;
  h.bytesPerSample = 8;
  h.chans = {{1004, 10, 45}, {503, 3, 90}};
  return h;
}
} // namespace

TEST(Miz43Linker, FrequencyCodesAndSpans) {
  // Codes below 100 are plain kHz, so 99 gives 99000 Hz. From 100 up the last digit is a power of
  // ten for the digits before it: 503 is 50 * 10^3 = 50000 and 100 is 10 * 10^0 = 10. 32767 would
  // be 3276 * 10^7, which does not fit an int, so the result stops at INT32_MAX.
  struct Case {
    int code, hz;
  } freqs[] = {{99, 99000}, {100, 10}, {1004, 1000000}, {503, 50000}, {0, 0}, {-5, -5000}, {32767, INT32_MAX}};
  for (auto const &c : freqs) EXPECT_EQ(c.hz, Miz43Frequency(c.code)) << c.code;
  // The file's span is multiplied by 248 and held between 1 and 65535. 264 * 248 = 65472 still
  // fits, while 265 * 248 = 65720 is cut to 65535; zero and negative spans become 1.
  struct SpanCase {
    int16_t file;
    int header;
  } spans[] = {{1, 248}, {10, 2480}, {264, 65472}, {265, 65535}, {0, 1}, {-3, 1}, {32767, 65535}};
  for (auto const &c : spans) EXPECT_EQ(c.header, Miz43Span(c.file)) << c.file;
}

TEST(Miz43Linker, CalFoldersAndFilesByTheirNames) {
  TempDir root;
  // A cal folder is two digits for the cal number, a letter for the leg and five more digits. The
  // last two names must not be found: one is a character short, the other starts with letters.
  for (auto name : {L"12H45678", L"07C00000", L"08O00000", L"09I00000", L"10X00000", L"12X4567", L"AB345678"})
    datafile::MakeFolders(root.file(name));
  CalList cals = Miz43().findCals(JString(root.path().c_str()));
  std::vector<std::string> found;
  for (int i = 0; i < cals.numCal(); ++i)
    found.push_back(std::to_string(cals[i].cal_num) + " " + std::to_string(cals[i].leg) + " " +
                    Text(GetFilePart(cals[i].getDirName())));
  // Sorting frees the check from the order in which the folders are found. It compares text, so 10
  // and 12 come before 7.
  std::sort(found.begin(), found.end());
  EXPECT_EQ((std::vector<std::string>{"10 1 10X00000", "12 1 12H45678", "7 0 07C00000", "8 0 08O00000",
                                      "9 1 09I00000"}),
            found)
      << "legs: C and O cold, H and I hot, others keep the default";

  std::wstring cal = root.file(L"12H45678");
  // The extension gives the entry number and the first letter its kind. Row and column are taken
  // from the name for the D file alone: DA012034.005 becomes entry 5 at row 12, column 34, while
  // MA012034.006 keeps 0 and 0. The name without an extension is left out of the cal.
  for (auto name : {L"DA012034.005", L"MA012034.006", L"SX000000.007", L"XA012034.008", L"DA012034"})
    MakeFile(cal + L"\\" + name);
  Cal c;
  c.dir_name = cal.c_str();
  Miz43().scanCal(c);
  EXPECT_EQ((std::vector<std::string>{"2 5 12 34 0 DA012034.005", "1 6 0 0 0 MA012034.006", "4 7 0 0 0 SX000000.007",
                                      "0 8 0 0 0 XA012034.008"}),
            EntriesOf(c));
}

TEST(Miz43Linker, HeaderChecks) {
  TempDir tmp;
  // The sample size must be a nonzero multiple of 4, which refuses 0, 2 and 6. 32 channels are the
  // most accepted; the row with 33 has a matching size of 33 * 4 = 132, so the channel count alone
  // causes the refusal.
  struct Case {
    char const *what;
    int bytesPerSample;
    uint32_t ident;
    int numChan;
    char const *refusal;
  } cases[] = {
      {"4 bytes", 4, foreignbytes::DATA_IDENT, 1, ""},
      {"8 bytes", 8, foreignbytes::DATA_IDENT, 2, ""},
      {"12 bytes", 12, foreignbytes::DATA_IDENT, 3, ""},
      {"0 bytes", 0, foreignbytes::DATA_IDENT, 1, "Corrupt Miz43 header: bytes_per_sample=0."},
      {"2 bytes", 2, foreignbytes::DATA_IDENT, 1, "Corrupt Miz43 header: bytes_per_sample=2."},
      {"6 bytes", 6, foreignbytes::DATA_IDENT, 1, "Corrupt Miz43 header: bytes_per_sample=6."},
      {"ident", 8, 0x12345678, 2, "Data ident 12345678 is not a Miz43 data file."},
      {"32 channels", 128, foreignbytes::DATA_IDENT, 32, ""},
      {"33 channels", 132, foreignbytes::DATA_IDENT, 33, "Corrupt Miz43 header: 33 channels."},
  };
  for (auto const &c : cases) {
    Miz43Header h;
    h.ident = c.ident;
    h.bytesPerSample = c.bytesPerSample;
    h.numChan = c.numChan;
    std::wstring file = tmp.file(L"DA012034.001");
    Miz43File(h).saveTo(file);
    std::string refusal = RefusalOf(Miz43(), file);
    // Just the first line of the refusal is compared. Without a line break find returns npos and
    // substr keeps the whole text, so an accepted file gives an empty string.
    EXPECT_EQ(c.refusal, refusal.substr(0, refusal.find('\n'))) << c.what;
  }
}

TEST(Miz43Linker, HeaderFields) {
  TempDir tmp;
  // The rate is 1000000 / period, so 400 gives 2500, and a period of 0 gives 0 instead of a
  // division by zero. Row and column text is read as a number up to the first character that does
  // not fit: " 7x" is 7, "AB" and "" are 0. Row 999 with column 999 marks a standard.
  struct Case {
    char const *row, *col;
    uint32_t period;
    int rate, isStd, rowValue, colValue;
  } cases[] = {
      {"12", "34", 400, 2500, 0, 12, 34},
      {"999", "999", 0, 0, 1, 999, 999},
      {" 7x", "-2", 1, 1000000, 0, 7, -2},
      {"AB", "", 400, 2500, 0, 0, 0},
  };
  for (auto const &c : cases) {
    Miz43Header h = TwoChannels();
    h.row = c.row;
    h.col = c.col;
    h.period = c.period;
    std::wstring file = tmp.file(L"DA012034.001");
    // The 5 extra bytes do not fill a fourth sample, so they must not be counted.
    Miz43File(h, std::vector<uint8_t>(8 * 3 + 5)).saveTo(file);
    TolvaranHeader got = ReadHeaderOf(Miz43(), file);
    EXPECT_EQ(c.rate, static_cast<int>(got.sample_rate)) << c.row;
    EXPECT_EQ(c.isStd, static_cast<int>(got.is_std)) << c.row;
    EXPECT_EQ(c.rowValue, static_cast<int>(got.row)) << c.row;
    EXPECT_EQ(c.colValue, static_cast<int>(got.col)) << c.row;
    EXPECT_EQ(3u, got.num_sample) << "(2040 + 29 - 2040) / 8";
    EXPECT_EQ(2040u, got.data_offset);
    EXPECT_EQ(2069u, got.file_size);
    EXPECT_EQ("Miz43", Text(got.conv_format));
    EXPECT_EQ(Narrow(file), Text(got.conv_file_name));
    EXPECT_EQ(0, got.conv_byte_order);
    ASSERT_EQ(2u, got.num_chan);
    EXPECT_EQ(1000000u, got.chan[0].freq);
    EXPECT_EQ(2480, got.chan[0].span);
    EXPECT_EQ(45, got.chan[0].rot);
    EXPECT_EQ(1, got.chan[0].slot);
    EXPECT_EQ(50000u, got.chan[1].freq);
    EXPECT_EQ(744, got.chan[1].span);
    EXPECT_EQ(4, got.chan[1].offset) << "the data set's preset stays";
  }
}

TEST(Miz43Linker, MessagesShowUnderscoresWhereTheFileEnds) {
  TempDir tmp;
  std::wstring file = tmp.file(L"MA012034.002");
  foreignbytes::ScreenLinesFile(2040, {"PROBE CHANGED", "AT R12 C34"}).saveTo(file);
  std::string text = Text(Miz43().readMessage(JString(file.c_str())));
  std::string underscores(80, '_');
  std::string expected = "PROBE CHANGED\nAT R12 C34\n";
  // The screen has 22 lines; the file holds two, which leaves 20 lines of 80 underscores.
  for (int i = 2; i < 22; ++i) expected += underscores + "\n";
  EXPECT_EQ(expected, text);

  BoxRecorder boxes;
  EXPECT_EQ("", Text(Miz43().readMessage(tmp.jfile(L"missing.001"))));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not read Miz43 message.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1164)"));
}

class Miz43Read : public ForeignRead {};

TEST_F(Miz43Read, ADataSetReadsTheSamplesOfACal) {
  std::wstring cal = tmp.file(L"data\\01H00000");
  datafile::Samples s(8);
  // Channel 0 lies at byte 0 of a record and channel 1 at byte 4. Record 4 therefore holds (104,
  // -204) for channel 0, and record 2 holds (3000 * 2, -7) for channel 1, the two points checked
  // below.
  for (int r = 0; r < 5; ++r) s.record().data16(0, 100 + r, -200 - r).data16(4, 3000 * r, -7);
  MakeFile(cal + L"\\DA012034.001", Miz43File(TwoChannels(), s.swapped()).get());
  MakeFile(cal + L"\\MA012034.002", foreignbytes::ScreenLinesFile(2040, {"HELLO"}).get());
  useLinker(L"Miz43", tmp.file(L"data"));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(1, cals[0].cal_num);
  openFoundCal(0);
  int data = entryNamed(L"DA012034.001");
  ASSERT_EQ(1, data);
  ASSERT_TRUE(ds->readFile(data, 0));
  ASSERT_EQ(5, ds->numPoint());
  ASSERT_EQ(2, ds->numChan());
  EXPECT_EQ(JPoint<int>(104, -204), point(0, 4));
  EXPECT_EQ(JPoint<int>(6000, -7), point(1, 2));
  EXPECT_EQ(1000000, ds->chans[0].freq);
  EXPECT_EQ(12u, ds->header.row);
  EXPECT_EQ(0u, boxes.count());
}
