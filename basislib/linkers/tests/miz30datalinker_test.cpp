// The Miz30 linker: cal folders and tube files by their names, the 8192-byte
// header with its spans and checks, messages, summaries, and files read by a
// data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/miz30datalinker.h>
#include <algorithm>

using namespace foreigntest;
using foreignbytes::Miz30File;
using foreignbytes::Miz30Header;

namespace {
// The cast gives access to the summary methods. The linker is shared, so a summary read in one
// test stays in it for the next.
Miz30DataLinker &Miz30() { return static_cast<Miz30DataLinker &>(Linker(L"Miz30")); }

Miz30Header TwoChannels() {
  Miz30Header h;
  h.numChan = 2;
  h.bytesPerSample = 8;
  // The first channel has bits set above the low 16 in its last two fields; they must read back as
  // 45 and 1.
  h.chans = {{400, 0.01, 0x10000 + 45, 0x20001}, {100, 3.0, 90, 2}};
  return h;
}
} // namespace

TEST(Miz30Linker, SpansOfTheScaleValue) {
  // The span is 2 / v: 0.01 gives 200 and 0.5 gives 4. It is at least 1, as for 3.0, and at most
  // 65535, as for 1e-9. Zero and negative values have no usable quotient and get 20.
  struct Case {
    double v;
    int span;
  } cases[] = {{0.01, 200}, {0.0, 20}, {-1.0, 20}, {3.0, 1}, {2.0, 1}, {0.5, 4}, {1e-9, 65535}};
  for (auto const &c : cases) EXPECT_EQ(c.span, Miz30Span(c.v)) << c.v;
}

TEST(Miz30Linker, CalFoldersAndFiles) {
  TempDir tmp;
  // C gives leg 0, while H and the unknown X give leg 1. The last name has no cal number and is
  // not found.
  for (auto name : {L"SG01HCAL00012", L"SG02CCAL00013", L"SG03XCAL00014", L"SG01HCAL"}) datafile::MakeFolders(tmp.file(name));
  CalList cals = Miz30().findCals(JString(tmp.path().c_str()));
  std::vector<std::string> found;
  for (int i = 0; i < cals.numCal(); ++i)
    found.push_back(std::to_string(cals[i].cal_num) + " " + std::to_string(cals[i].leg) + " " +
                    Text(cals[i].site.comp_name));
  // Sorted because the order in which the folders are found is not part of the test.
  std::sort(found.begin(), found.end());
  EXPECT_EQ((std::vector<std::string>{"12 1 01", "13 0 02", "14 1 03"}), found);

  std::wstring cal = tmp.file(L"SG01HCAL00012");
  // D is a data file (2), M a message (1) and S a summary (4). Unlike Miz27, an unknown letter is
  // kept, as type 0. The extension may be missing, but the small y and the name without a file
  // number are passed over. Only the data file keeps its row and column.
  for (auto name : {L"DAB012X034Y005.T", L"MAB012X034Y006.M", L"SAB000X000Y007", L"QAB012X034Y008",
                    L"DAB012X034y009", L"DAB012X034"})
    MakeFile(cal + L"\\" + name);
  Cal c;
  c.dir_name = cal.c_str();
  Miz30().scanCal(c);
  EXPECT_EQ((std::vector<std::string>{"2 5 12 34 0 DAB012X034Y005.T", "1 6 0 0 0 MAB012X034Y006.M",
                                      "4 7 0 0 0 SAB000X000Y007", "0 8 0 0 0 QAB012X034Y008"}),
            EntriesOf(c));
}

TEST(Miz30Linker, HeaderFieldsAndChecks) {
  TempDir tmp;
  std::wstring file = tmp.file(L"DAB012X034Y005.T");
  // The header takes 8192 bytes, so all 8000 given here are samples.
  Miz30File(TwoChannels(), std::vector<uint8_t>(8000)).saveTo(file);
  TolvaranHeader h = ReadHeaderOf(Miz30(), file);
  EXPECT_EQ(1000u, h.num_sample) << "8192 + 8000 bytes of 8";
  EXPECT_EQ(8192u, h.data_offset);
  EXPECT_EQ(900u, h.sample_rate);
  EXPECT_EQ(1200000000, h.acq_time.getSeconds());
  EXPECT_EQ("PS-30", Text(h.probe.serial));
  EXPECT_EQ("22", Text(h.probe.shaft_serial));
  EXPECT_EQ("44", Text(h.probe.slip_serial));
  EXPECT_EQ("HOT LEG TUBE", Text(h.comment));
  EXPECT_EQ(12u, h.row);
  EXPECT_EQ(34u, h.col);
  EXPECT_EQ(0u, h.is_std);
  ASSERT_EQ(2u, h.num_chan);
  // The file holds the frequency in kHz, 400 here, and the header gets Hz.
  EXPECT_EQ(400000u, h.chan[0].freq);
  EXPECT_EQ(200, h.chan[0].span);
  EXPECT_EQ(45, h.chan[0].rot) << "the low 16 bits";
  EXPECT_EQ(1, h.chan[0].tester_coil);
  EXPECT_EQ(1, h.chan[0].probe_coil);
  EXPECT_EQ(1, h.chan[0].slot);
  // From the scale value 3.0: 2 / 3 is raised to the least span, 1.
  EXPECT_EQ(1, h.chan[1].span);
  EXPECT_EQ("Miz30", Text(h.conv_format));
  EXPECT_EQ(0, h.conv_byte_order);

  Miz30Header longComment = TwoChannels();
  longComment.comment = std::string(40, 'C');
  // Both at 999 mark a standard; the tube read above had is_std 0.
  longComment.row = longComment.col = "999";
  Miz30File(longComment).saveTo(file);
  h = ReadHeaderOf(Miz30(), file);
  EXPECT_EQ(std::string(31, 'C'), Text(h.comment)) << "at most 31 characters";
  EXPECT_EQ(1u, h.is_std);

  // Two channels need 8 bytes a record, so 6 is refused as well as 0. The row of 65 has a fitting
  // 260 bytes, which leaves the channel count as its only fault; 64 with 256 is the largest header
  // taken.
  struct Case {
    int numChan, bytesPerSample;
    char const *refusal;
  } cases[] = {
      {2, 6, "Corrupt Miz30 header: bytes_per_sample=6."},
      {2, 0, "Corrupt Miz30 header: bytes_per_sample=0."},
      {65, 260, "Corrupt Miz30 header: 65 channels."},
      {-2, 8, "Corrupt Miz30 header: -2 channels."},
      {64, 256, ""},
  };
  for (auto const &c : cases) {
    Miz30Header bad;
    bad.numChan = c.numChan;
    bad.bytesPerSample = c.bytesPerSample;
    Miz30File(bad).saveTo(file);
    std::string refusal = RefusalOf(Miz30(), file);
    // Only the first line of the refusal is compared, but for equality, so an empty expectation
    // fails on any message there.
    EXPECT_EQ(c.refusal, refusal.substr(0, refusal.find('\n'))) << c.numChan << " " << c.bytesPerSample;
  }
}

TEST(Miz30Linker, MessagesAndSummaries) {
  TempDir tmp;
  std::wstring file = tmp.file(L"MAB012X034Y006.M");
  std::vector<std::string> lines(22);
  lines[0] = "PROBE CHANGED";
  // Fills the whole width of a line, to show that its last character is not lost.
  lines[1] = std::string(80, 'X');
  foreignbytes::ScreenLinesFile(8192, lines).saveTo(file);
  std::string text = Text(Miz30().readMessage(JString(file.c_str())));
  std::string expected = "PROBE CHANGED\n" + std::string(80, 'X') + "\n";
  // The 20 lines left empty give a bare newline each: the padding is trimmed, unlike in Miz27
  // messages.
  for (int i = 2; i < 22; ++i) expected += "\n";
  EXPECT_EQ(expected, text);

  BoxRecorder boxes;
  // The file ends after the first of 22 lines. The reader shows a box but still returns what it
  // has.
  foreignbytes::ScreenLinesFile(8192, {"ONLY ONE"}).saveTo(file);
  EXPECT_EQ("ONLY ONE\n", Text(Miz30().readMessage(JString(file.c_str())))) << "the text read until the failure";
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1161)"));

  std::wstring summary = tmp.file(L"SAB000X000Y007");
  // Offsets count from the start of the file, so the block holds the header too: 8204 is a text
  // behind it, while 478 below is a number inside it.
  foreignbytes::Miz30Summary(TwoChannels(), {{8192, "Owner"}, {8204, "DEMO POWER"}, {9412, "CONFIG TEXT"}}).saveTo(summary);
  Miz30().readSummary(JString(summary.c_str()));
  EXPECT_EQ("DEMO POWER", Text(Miz30().summaryText(8204, 20)));
  EXPECT_EQ(33, Miz30().summaryInt(478));
  // The same recorder is still counting, so this failure is the second box.
  Miz30().readSummary(tmp.jfile(L"missing"));
  ASSERT_EQ(2u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1162)"));
  EXPECT_EQ("DEMO POWER", Text(Miz30().summaryText(8204, 20))) << "a failure keeps the block";
}

class Miz30Read : public ForeignRead {};

TEST_F(Miz30Read, ADataSetReadsTheSamplesOfACal) {
  datafile::Samples s(8);
  // Record r holds (40 + r, 4) and (-r, 1), so record 2 of channel 0 is (42, 4) and record 1 of
  // channel 1 is (-1, 1).
  for (int r = 0; r < 3; ++r) s.record().data16(0, 40 + r, 4).data16(4, -r, 1);
  MakeFile(tmp.file(L"m30\\SG01HCAL00012\\DAB012X034Y001.T"), Miz30File(TwoChannels(), s.swapped()).get());
  // Must follow MakeFile, because it lists the cals on disk when called.
  useLinker(L"Miz30", tmp.file(L"m30"));
  ASSERT_EQ(1, cals.numCal());
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(1, 0));
  ASSERT_EQ(3, ds->numPoint());
  EXPECT_EQ(JPoint<int>(42, 4), point(0, 2));
  EXPECT_EQ(JPoint<int>(-1, 1), point(1, 1));
  EXPECT_EQ(400000, ds->chans[0].freq);
}
