// The DDA4 family (Anser, Miz40, Vortanet, DCR): the three header layouts,
// the coil-mask channel map, spans, delays, dates, the members' details, the
// names of their cals and files, the character screens and the header dump,
// and files read by a data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/dda4datalinker.h>
#include <algorithm>

using namespace foreigntest;
using namespace foreignbytes;

namespace {

// The cast is unchecked, so pass only names of the DDA4 family. The reference is to the shared
// linker, whose last header, channel map and screen stay from one call to the next.
DDA4DataLinker &Member(wchar_t const *name) { return static_cast<DDA4DataLinker &>(Linker(name)); }

// Writes a header block followed by sampleBytes zero bytes and returns the full path. Zeros are
// enough where a test looks only at the header and the number of samples.
std::wstring Save(TempDir const &tmp, wchar_t const *name, ByteWriter const &block, size_t sampleBytes = 0) {
  std::vector<uint8_t> bytes = block.get();
  bytes.resize(bytes.size() + sampleBytes, 0);
  std::wstring path = tmp.file(name);
  MakeFile(path, bytes);
  return path;
}

} // namespace

TEST(DDA4Linker, TheCoilMaskExample) {
  TempDir tmp;
  // 67 bytes follow the header: five whole samples of 12 bytes and 7 bytes over. The partial
  // sample is not counted, so num_sample is 5.
  std::wstring file = Save(tmp, L"001002003004.T", DDA4LayoutA(DDA4Fields()), 12 * 5 + 7);
  TolvaranHeader h = ReadHeaderOf(Linker(L"Anser"), file);
  ASSERT_EQ(3u, h.num_chan);
  // One channel comes from each set bit of the test masks, test by test and lowest bit first. The
  // masks 0x01, 0, 0x11 and 0 give test 0 coil 1, then test 2 coils 1 and 5. The context is the
  // test's index, so the empty test 1 leaves a gap from 0 to 2. Spans are SPAN times 24.8: 10
  // gives 248 and 5 gives 124.
  struct Expected {
    unsigned freq;
    int coil, mode, context, span, rot;
  } expected[] = {{100000, 1, COIL_DIF, 0, 248, 45}, {300000, 1, COIL_DIF, 2, 1, 90}, {300000, 5, COIL_ABS, 2, 124, 0}};
  for (int i = 0; i < 3; ++i) {
    ChannelInfo const &c = h.chan[i];
    EXPECT_EQ(i, c.num);
    EXPECT_EQ(expected[i].freq, c.freq) << i;
    EXPECT_EQ(expected[i].coil, c.tester_coil) << i;
    EXPECT_EQ(expected[i].coil, c.probe_coil) << i;
    EXPECT_EQ(expected[i].mode, c.coil_mode) << i;
    EXPECT_EQ(expected[i].context, c.slot) << i;
    EXPECT_EQ(expected[i].span, c.span) << i << ": SPAN 10 gives 248, 0 gives 1";
    EXPECT_EQ(expected[i].rot, c.rot) << i;
    EXPECT_EQ(4 * i, c.offset) << "the data set's preset stays";
  }
  EXPECT_EQ(5u, h.num_sample);
  EXPECT_EQ(12u, h.bytes_per_sample);
  EXPECT_EQ(1024u, h.data_offset);
  // The delay is in microseconds: 1000000 / 400 = 2500.
  EXPECT_EQ(2500u, h.sample_rate);
  // Day 1 adds 86400 seconds to the base 315550800, and a TIC TIME of 100 hundredths adds one
  // more: 315637201.
  EXPECT_EQ(315637201, h.acq_time.getSeconds()) << "TIC DATE 1, TIC TIME 100";
  EXPECT_EQ("CFG1", Text(h.config_name));
  EXPECT_EQ("ANSER", Text(h.conv_format));
  EXPECT_EQ(0, h.conv_byte_order);
  EXPECT_EQ(Narrow(file), Text(h.conv_file_name));
  DDA4DataLinker &anser = Member(L"Anser");
  // Test and coil are passed counted from 0 and the channel comes back counted from 1, which
  // leaves 0 to mean no channel.
  EXPECT_EQ(1, anser.channelOf(0, 0));
  EXPECT_EQ(2, anser.channelOf(2, 0));
  EXPECT_EQ(3, anser.channelOf(2, 4));
  EXPECT_EQ(0, anser.channelOf(1, 0));
}

TEST(DDA4Linker, DelaysDatesStandardsAndRefusals) {
  TempDir tmp;
  // A delay of 0 gives rate 0 instead of a division. The time is set only when both TIC values are
  // nonzero, so the second and third cases keep 42. The last case is ten days and 360000
  // hundredths, one hour, after the base. Only row 999 together with column 999 marks a standard;
  // 999 with 998 does not.
  struct Case {
    int32_t delay, ticDate, ticTime, row, col;
    int rate;
    long acq;
    int isStd;
  } cases[] = {
      {0, 1, 100, 999, 999, 0, 315637201, 1},
      {400, 0, 100, 999, 998, 2500, 42, 0}, // TIC DATE 0 leaves the time
      {400, 2, 0, 1, 1, 2500, 42, 0},
      {1000, 10, 360000, 5, 6, 1000, 315550800 + 10 * 86400 + 3600, 0},
  };
  for (auto const &c : cases) {
    DDA4Fields f;
    f.delay = c.delay;
    f.ticDate = c.ticDate;
    f.ticTime = c.ticTime;
    f.row = c.row;
    f.col = c.col;
    std::wstring file = Save(tmp, L"001002003004.T", DDA4LayoutA(f));
    TolvaranHeader h;
    // A recognizable preset, so that a header that leaves the time alone can be told from one that
    // sets it. This is why readHeader is called directly on a header prepared here.
    h.acq_time = 42;
    JFile in;
    in.setLiteralFileName(file.c_str());
    in.open(L"rb");
    Linker(L"Anser").readHeader(in, h);
    EXPECT_EQ(c.rate, static_cast<int>(h.sample_rate)) << c.delay;
    EXPECT_EQ(c.acq, h.acq_time.getSeconds()) << c.ticDate;
    EXPECT_EQ(c.isStd, static_cast<int>(h.is_std)) << c.row << " " << c.col;
  }
  // The ident is checked as well as the channel count, which is read as signed: -1 is reported as
  // -1 and not as a huge number. 1025 is the first count above the limit.
  struct Refusal {
    uint32_t ident;
    int32_t numChan;
    char const *text;
  } refusals[] = {
      {0x12345678, 3, "Data ident 12345678 is not a data file."},
      {DDA4Header::DATA_IDENT, 0, "Corrupt DDA4 header: 0 channels."},
      {DDA4Header::DATA_IDENT, -1, "Corrupt DDA4 header: -1 channels."},
      {DDA4Header::DATA_IDENT, 1025, "Corrupt DDA4 header: 1025 channels."},
  };
  for (auto const &r : refusals) {
    DDA4Fields f;
    f.ident = r.ident;
    f.numChan = r.numChan;
    std::string refusal = RefusalOf(Linker(L"Anser"), Save(tmp, L"001002003004.T", DDA4LayoutA(f)));
    // Only the first line of the refusal is compared. Without a line break find gives npos, and
    // substr then keeps the whole text.
    EXPECT_EQ(r.text, refusal.substr(0, refusal.find('\n')));
  }
  std::vector<uint8_t> cut = DDA4LayoutA(DDA4Fields()).get();
  // 1000 bytes end inside the 1024-byte block, so the read itself fails before a field can be
  // judged.
  cut.resize(1000);
  WriteFileBytes(tmp.file(L"cut.T"), cut);
  EXPECT_EQ(0u, RefusalOf(Linker(L"Anser"), tmp.file(L"cut.T")).find("Error reading"));
}

TEST(DDA4Linker, MoreThanTwentyFourCoilsHaveNoRecordsOfTheirOwn) {
  TempDir tmp;
  DDA4Fields f;
  // Four tests with eight coils each make 32 channels, while the block has room for 24 channel
  // records.
  for (auto &t : f.tests) t = {100, 0xFF};
  f.numChan = 32;
  // The 24 records are alike, so the change between channels 23 and 24 can only come from the end
  // of the table. Coil and slot still follow from the masks: channel 31 is test 3, coil 8.
  f.chans.assign(24, DDA4ChanRec{0, 100, 10, 30, 1, 0});
  TolvaranHeader h = ReadHeaderOf(Linker(L"Anser"), Save(tmp, L"001002003004.T", DDA4LayoutA(f)));
  EXPECT_EQ(248, h.chan[23].span);
  EXPECT_EQ(30, h.chan[23].rot);
  EXPECT_EQ(1, h.chan[24].span) << "no SPAN: as a SPAN of 0";
  EXPECT_EQ(0, h.chan[31].rot);
  EXPECT_EQ(8, h.chan[31].tester_coil);
  EXPECT_EQ(3, h.chan[31].slot);
}

TEST(DDA4Linker, MembersDetails) {
  TempDir tmp;
  DDA4Fields f;
  // Miz40 writes a frequency as a mantissa with a last digit for the power of ten: 1004 is 100 x
  // 10^4 = 1000000 Hz, and 503 is 50 x 10^3 = 50000 Hz.
  f.tests[0] = {1004, 0x01};
  f.tests[2] = {503, 0x11};
  TolvaranHeader miz40 = ReadHeaderOf(Linker(L"Miz40"), Save(tmp, L"a.T", DDA4LayoutB(f, MIZ40)));
  // The frequency rule's worked examples hold: mantissa and exponent in whole numbers.
  EXPECT_EQ(1000000u, miz40.chan[0].freq) << "FREQ 1004";
  EXPECT_EQ(50000u, miz40.chan[1].freq) << "FREQ 503";
  EXPECT_EQ("Miz40", Text(miz40.conv_format));
  // The 0 is raised to 1 before scaling, and 24.8 is cut to 24. Anser instead gives 1 for a SPAN
  // of 0.
  EXPECT_EQ(24, miz40.chan[1].span) << "a SPAN of 0 becomes 1 (24 in the common header)";
  EXPECT_EQ(124, miz40.chan[2].span);
  // The function takes the code times 1000: 1003000 is code 1003, so 100 x 10^3. Code 5 has no
  // mantissa digits and gives 0.
  EXPECT_EQ(100000u, Miz40Frequency(1003000));
  EXPECT_EQ(0u, Miz40Frequency(5000));

  DDA4Fields v;
  // Vortanet records carry a scale value instead of a SPAN. Zero and negative values fall back to
  // SPAN 20, which is 20 x 24.8 = 496.
  v.chans = {{0, 100, 0, 45, 0, 0.0}, {0, 300, 0, 90, 0, 0.01}, {0, 300, 0, 0, 0, -2.0}};
  v.rowBytes = {'0', '1', '2', 0};
  v.colBytes = {'0', '3', '4', 0};
  TolvaranHeader vortanet = ReadHeaderOf(Linker(L"Vortanet"), Save(tmp, L"b.T", DDA4LayoutB(v, VORTANET)));
  EXPECT_EQ(12u, vortanet.row) << "row and column as texts";
  EXPECT_EQ(34u, vortanet.col);
  EXPECT_EQ(496, vortanet.chan[0].span) << "v = 0: SPAN 20";
  EXPECT_EQ(1240, vortanet.chan[1].span) << "v = 0.01: SPAN 50";
  EXPECT_EQ(496, vortanet.chan[2].span) << "v < 0: SPAN 20";
  EXPECT_EQ(90, vortanet.chan[1].rot);
  EXPECT_EQ("Vortanet", Text(vortanet.conv_format));
  // Without its closing zero byte the column is not a text. The row is then read as an integer
  // too, although its own bytes are unchanged: '0', '1', '2' and 0 are 0x30313200.
  v.colBytes = {'0', '3', '4', 1};
  vortanet = ReadHeaderOf(Linker(L"Vortanet"), Save(tmp, L"b.T", DDA4LayoutB(v, VORTANET)));
  EXPECT_EQ(0x30313200u, vortanet.row) << "big-endian integers when one is not a text";
  EXPECT_EQ(0x30333401u, vortanet.col);

  DDA4Fields d;
  // Eleven characters and the closing zero fill DCR's 12-byte field exactly.
  d.config = "DCRCONFIG12";
  // The file name ends in 03 and 04, but row and column come from the header as 12 and 34. The 24
  // bytes after it are two samples.
  TolvaranHeader dcr = ReadHeaderOf(Linker(L"DCR"), Save(tmp, L"01020304.ECD", DDA4LayoutC(d), 24));
  EXPECT_EQ(12u, dcr.row) << "the words swapped back";
  EXPECT_EQ(34u, dcr.col);
  EXPECT_EQ(3u, dcr.num_chan);
  EXPECT_EQ(2u, dcr.num_sample);
  EXPECT_EQ(248, dcr.chan[0].span);
  EXPECT_EQ(45, dcr.chan[0].rot);
  EXPECT_EQ(300000u, dcr.chan[2].freq);
  EXPECT_EQ("DCRCONFIG12", Text(dcr.config_name));
  EXPECT_EQ(1, dcr.conv_byte_order);
  // The header is kept in the shared linker after the read. Of the layout B variants only DCR
  // writes a screen number.
  EXPECT_EQ(2, Member(L"DCR").getHeader().screen);
}

TEST(DDA4Linker, CalsAndFilesOfTheMembers) {
  TempDir tmp;
  std::wstring root = tmp.path();
  // One set of folders serves the four members, so each must pick its own and pass over the
  // others'. REEL.12 is there to be refused for its two digits, SGBAD for lacking the pattern.
  for (auto name : {L"REEL.001", L"REEL.12", L"DIR7", L"dir8.x", L"SG01HCAL00012", L"SG01XCAL00013", L"SGBAD"})
    datafile::MakeFolders(root + L"\\" + name);
  // Gives number, leg, component and folder name of each cal found. Sorting makes the comparison
  // independent of the order in which the folders are listed. An empty component shows as two
  // blanks in a row.
  auto cals = [&](wchar_t const *member) {
    CalList l = Linker(member).findCals(JString(root.c_str()));
    std::vector<std::string> out;
    for (int i = 0; i < l.numCal(); ++i)
      out.push_back(std::to_string(l[i].cal_num) + " " + std::to_string(l[i].leg) + " " +
                    Text(l[i].site.comp_name) + " " + Text(GetFilePart(l[i].getDirName())));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"1 1  REEL.001"}), cals(L"Anser"));
  EXPECT_EQ((std::vector<std::string>{"7 1  DIR7", "8 1  dir8.x"}), cals(L"Miz40"));
  EXPECT_EQ((std::vector<std::string>{"12 1 01 SG01HCAL00012", "13 1 01 SG01XCAL00013"}), cals(L"Vortanet"));
  // DCR takes the given folder itself as its single cal, whatever folders lie in it.
  CalList dcr = Linker(L"DCR").findCals(JString(root.c_str()));
  ASSERT_EQ(1, dcr.numCal());
  EXPECT_EQ(69, dcr[0].cal_num);
  EXPECT_EQ(Narrow(root), Text(dcr[0].getDirName()));

  // Creates the files and scans the folder through a Cal that has nothing but its folder name, so
  // what the entries say comes from the scan.
  auto entries = [&](wchar_t const *member, std::wstring const &folder, std::vector<wchar_t const *> names) {
    for (auto n : names) MakeFile(folder + L"\\" + n);
    Cal c;
    c.dir_name = folder.c_str();
    Linker(member).scanCal(c);
    return EntriesOf(c);
  };
  // Of the four groups of three digits, the first, third and fourth give 1, 3 and 4. A name with
  // only three groups and one with the extension .X are passed over.
  EXPECT_EQ((std::vector<std::string>{"2 1 3 4 0 001002003004.T", "1 2 0 0 0 002000000000.M"}),
            entries(L"Anser", root + L"\\REEL.001", {L"001002003004.T", L"002000000000.M", L"001002003.T", L"003002003004.X"}));
  // The digits after X and Y matter, and so does the case of the letters: the name with a small y
  // gives no entry.
  EXPECT_EQ((std::vector<std::string>{"2 5 12 34 0 DAB012X034Y005", "4 6 0 0 0 SAB000X000Y006", "0 7 0 0 0 QAB012X034Y007"}),
            entries(L"Vortanet", root + L"\\SG01HCAL00012",
                    {L"DAB012X034Y005", L"SAB000X000Y006", L"QAB012X034Y007", L"DAB012X034y009"}));
  // Row and column stand before and after the dot, so 00000013 without an extension is no data
  // file. These names hold no entry number, which is why the scan has to count.
  std::vector<std::string> miz40 =
      entries(L"Miz40", root + L"\\DIR7", {L"00000012.034", L"12.035", L"NOTES.MSG", L"00000013", L"ABCDEFGH.X1"});
  EXPECT_EQ((std::vector<std::string>{"2 0 12 34 0 00000012.034", "2 1 12 35 0 12.035", "1 2 0 0 0 NOTES.MSG"}), miz40)
      << "numbered in the order added, sorted by name";
  std::vector<std::string> dcrFiles = entries(L"DCR", root + L"\\DIR7\\ecd", {L"01021234.ECD", L"0102.ECD"});
  ASSERT_EQ(2u, dcrFiles.size());
  // The order of the two entries and their leading numbers are left open; only the part taken from
  // the name is checked. 0102.ECD is too short for a row and column and gets zeros.
  for (auto const &e : dcrFiles)
    EXPECT_TRUE(e.find(" 12 34 0 01021234.ECD") != std::string::npos || e.find(" 0 0 0 0102.ECD") != std::string::npos)
        << e;
}

TEST(DDA4Linker, MessagesAndTheirScreen) {
  TempDir tmp;
  std::wstring file = tmp.file(L"002000000000.M");
  // The length 5 is needed because a string built from the literal alone would stop at its zero
  // byte.
  ScreenCells(1024, {"PROBE CHANGED", std::string("AB\0CD", 5)}).saveTo(file);
  std::string text = Text(Linker(L"Anser").readMessage(JString(file.c_str())));
  std::string blank(80, ' ');
  std::string expected = "PROBE CHANGED" + std::string(67, ' ') + "\nAB\n";
  for (int i = 2; i < 19; ++i) expected += blank + "\n";
  ASSERT_EQ(expected.size(), text.size()) << "19 lines, a zero byte ends its line";
  EXPECT_EQ(expected, text);

  BoxRecorder boxes;
  // The file passes the 1024-byte header but has only 76 of the 3520 bytes of cells, so the load
  // fails partway. It must end in a message box and not disturb the screen.
  WriteFileBytes(tmp.file(L"short.M"), std::vector<uint8_t>(1100));
  Linker(L"Anser").readMessage(tmp.jfile(L"short.M"));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not load DDA4 file.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1157)"));
  EXPECT_EQ("PROBE CHANGED", Member(L"Anser").getScreen().rowText(0).substr(0, 13)) << "the screen keeps what it had";
}

// The header dump as the viewer shows it, row by row (left part, then what
// the margin of 26 wrote over it).
TEST(DDA4Linker, TheHeaderDumpScreen) {
  TempDir tmp;
  std::wstring file = Save(tmp, L"001002003004.T", DDA4LayoutA(DDA4Fields()));
  DDA4DataLinker &anser = Member(L"Anser");
  // The screen belongs to the shared linker and may still show what an earlier test loaded.
  anser.getScreen().clear();
  anser.getText(JString(file.c_str()), JString(L"001002003004"), JString(L".T"));
  // Builds one 80-character row with the right part starting at column 26. The left part must not
  // be longer than 26 characters, or the unsigned subtraction wraps around.
  auto row = [](std::string left, std::string right) {
    if (!right.empty()) left = left + std::string(26 - left.size(), ' ') + right;
    return left + std::string(80 - left.size(), ' ');
  };
  // Frequencies and spans appear as stored, not converted to Hz or scaled. The sample rate is
  // worked out from the delay, and the coil mask 0x11 is printed in binary as 10001. Tests count
  // from 1 here, channels from 0.
  std::vector<std::string> expected = {
      row("FILE IDENT 55550200", "DELAY 400"),
      row("TIC TIME 100", "CONFIG CFG1"),
      row("TIC DATE 1", "NUM CHAN   3"),
      row("ID    7", "BYTES PER SAMPLE 12"),
      row("ROW  12", "SAMPLE RATE 2500"),
      row("COL  34", "CHAN   0 FREQ 100 SPAN  10 ROT  45 COIL   1"),
      row("ID NAME  ID1", "CHAN   1 FREQ 300 SPAN   0 ROT  90 COIL   1"),
      row("ROW NAME R12", "CHAN   2 FREQ 300 SPAN   5 ROT   0 COIL   5"),
      row("COL NAME C34", ""),
      row("BLOCK 5", ""),
      row("PREV BLOCK 4", ""),
      row("SCREEN 2", ""),
      row("TIME 12:00:00 01/02/03", ""),
      row("TEST BYTES", ""),
      row("1 FREQ  100 COIL        1", ""),
      row("2 FREQ  200 COIL        0", ""),
      row("3 FREQ  300 COIL    10001", ""),
      row("4 FREQ    0 COIL        0", ""),
  };
  while (expected.size() < 25) expected.push_back(row("", ""));
  TextScreen const &s = anser.getScreen();
  for (int r = 0; r < 25; ++r) EXPECT_EQ(expected[r], s.rowText(r)) << "row " << r;
  EXPECT_EQ(TextScreen::ATTR_PLAIN, s.attr(0, 0)) << "labels";
  EXPECT_EQ(TextScreen::ATTR_PLAIN, s.attr(0, 10)) << "the blank after a label";
  // "FILE IDENT " takes columns 0 to 10, so the value starts at 11. In row 5, column 33 is the 0
  // of "CHAN   0".
  EXPECT_EQ(TextScreen::ATTR_VALUE, s.attr(0, 11)) << "values";
  EXPECT_EQ(TextScreen::ATTR_VALUE, s.attr(5, 33));

  BoxRecorder boxes;
  anser.getText(tmp.jfile(L"missing.T"), JString(L"missing"), JString(L".T"));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1158)"));
}

TEST(DDA4Linker, WhatEachMemberShowsOfAFile) {
  TempDir tmp;
  std::wstring summary = tmp.file(L"SUMMARY"), index = tmp.file(L"TAPE.INDEX"), message = tmp.file(L"X.M");
  // The summary's cells start at byte 0, those of the other two files after a 1024-byte header, so
  // a wrong offset would show different text.
  ScreenCells(0, {"SUMMARY LINE"}).saveTo(summary);
  ScreenCells(1024, {"INDEX LINE"}).saveTo(index);
  ScreenCells(1024, {"MESSAGE LINE"}).saveTo(message);
  struct Case {
    wchar_t const *member;
    std::wstring file;
    char const *name, *ext, *first;
  } cases[] = {
      {L"Anser", summary, "SUMMARY", "", "SUMMARY LINE"},   {L"Anser", index, "TAPE", ".INDEX", "INDEX LINE  "},
      {L"Anser", message, "X", ".M", "MESSAGE LINE"},       {L"Vortanet", summary, "SUMMARY", "", "SUMMARY LINE"},
      {L"Vortanet", index, "TAPE", ".INDEX", "            "}, {L"Miz40", message, "X", ".M", "            "},
      {L"DCR", message, "X", ".M", "            "},         {L"Anser", message, "X", ".m", "            "},
  };
  for (auto const &c : cases) {
    DDA4DataLinker &m = Member(c.member);
    // Anser appears four times with one screen. Without this, the .m case would still find the
    // message of the .M case before it.
    m.getScreen().clear();
    m.getText(JString(c.file.c_str()), JString(c.name), JString(c.ext));
    // Twelve blanks mean that the member showed nothing. The last case passes the same file as .M,
    // so only the case of the extension differs.
    EXPECT_EQ(c.first, m.getScreen().rowText(0).substr(0, 12)) << Narrow(c.member) << " " << c.name << c.ext;
  }
}

// Adds nothing to ForeignRead; it only gives these tests a suite name of their own. Googletest
// makes a new fixture for each test.
class DDA4Read : public ForeignRead {};

TEST_F(DDA4Read, ADataSetReadsAnserAndDCRFiles) {
  datafile::Samples s(12);
  // Each 12-byte record holds three channels of two 16-bit values, at bytes 0, 4 and 8. The values
  // change with r, so a read from the wrong record shows.
  for (int r = 0; r < 4; ++r) s.record().data16(0, r, -r).data16(4, 100, 200 + r).data16(8, -5, 5);
  // Anser samples are big-endian, hence swapped(). The folder name makes this cal 3, and the
  // leading 001 of the file name makes it the entry 1 that readFile asks for.
  MakeFile(tmp.file(L"tape\\REEL.003\\001002003004.T"), DDA4LayoutA(DDA4Fields()).bytes(s.swapped()).get());
  useLinker(L"Anser", tmp.file(L"tape"));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(3, cals[0].cal_num);
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(1, 0));
  ASSERT_EQ(4, ds->numPoint());
  ASSERT_EQ(3, ds->numChan());
  EXPECT_EQ(JPoint<int>(3, -3), point(0, 3));
  EXPECT_EQ(JPoint<int>(100, 202), point(1, 2));
  EXPECT_EQ(JPoint<int>(-5, 5), point(2, 0));
  EXPECT_EQ(300000, ds->chans[2].freq);

  // The same samples go in unswapped, since DCR is little-endian. Its file names hold no entry
  // number, so the entry is 0.
  MakeFile(tmp.file(L"dcr\\01021234.ECD"), DDA4LayoutC(DDA4Fields()).bytes(s.get()).get());
  useLinker(L"DCR", tmp.file(L"dcr"));
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(0, 0));
  EXPECT_EQ(JPoint<int>(100, 203), point(1, 3)) << "little-endian samples read as they are";
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(DDA4Read, ADataSetReadsMiz40AndVortanetFiles) {
  datafile::Samples s(12);
  for (int r = 0; r < 3; ++r) s.record().data16(0, r, 2 * r).data16(8, 9, -9 - r);
  DDA4Fields f;
  // The default 100 would mean 10 x 10^0 Hz here, so the test gets a Miz40 code for 1 MHz.
  f.tests[0] = {1004, 0x01};
  MakeFile(tmp.file(L"m40\\DIR2\\00000012.034"), DDA4LayoutB(f, MIZ40).bytes(s.swapped()).get());
  useLinker(L"Miz40", tmp.file(L"m40"));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(2, cals[0].cal_num);
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(0, 0));
  ASSERT_EQ(3, ds->numPoint());
  EXPECT_EQ(JPoint<int>(2, 4), point(0, 2));
  EXPECT_EQ(JPoint<int>(9, -10), point(2, 1));
  EXPECT_EQ(1000000, ds->chans[0].freq);

  DDA4Fields v;
  v.chans = {{0, 100, 0, 45, 0, 0.01}, {0, 300, 0, 90, 0, 0.5}, {0, 300, 0, 0, 0, 0}};
  // The digits after Y make this entry 1, read below by that number.
  MakeFile(tmp.file(L"vn\\SG01HCAL00004\\DAB012X034Y001"), DDA4LayoutB(v, VORTANET).bytes(s.swapped()).get());
  useLinker(L"Vortanet", tmp.file(L"vn"));
  ASSERT_EQ(1, cals.numCal());
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_EQ(JPoint<int>(1, 2), point(0, 1));
  EXPECT_EQ(1240, ds->chans[0].span);
  ASSERT_EQ(1u, boxes.count()) << "only the question of the new configuration";
  EXPECT_EQ(0u, boxes.lastText().find("Config change.")) << boxes.lastText();
}
