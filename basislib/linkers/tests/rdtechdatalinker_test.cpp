// The RD Tech linker: one cal on the data folder, files by row and column in
// listing order, the container's steps and their error boxes, channel
// frequencies from their names, and files read by a data set.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/rdtechdatalinker.h>

using namespace foreigntest;
using foreignbytes::RDTechBytes;
using foreignbytes::RDTechFile;

namespace {
// No cast is needed here: the tests use what the linker shares with the others.
DataLinker &RDTech() { return Linker(L"RDTech"); }
} // namespace

TEST(RDTechLinker, OneCalAndFilesInListingOrder) {
  TempDir tmp;
  // The folder is still empty at this point, and it counts as a cal all the same.
  CalList cals = RDTech().findCals(JString(tmp.path().c_str()));
  ASSERT_EQ(1, cals.numCal());
  EXPECT_EQ(1, cals[0].cal_num);
  for (auto name : {L"001001.dat", L"002002.dat", L"003003.dat", L"012034.dat", L"X12034.dat", L"012034.txt"})
    MakeFile(tmp.file(name));
  Cal c;
  c.dir_name = tmp.path().c_str();
  RDTech().scanCal(c);
  std::vector<std::string> entries = EntriesOf(c);
  ASSERT_EQ(4u, entries.size()) << "X12034.dat is not added";
  Cal direct;
  // addEntry is called directly to see the index it is given, 3, and the row and column from the
  // name: 012 and 034 become 12 and 34.
  ASSERT_TRUE(RDTech().addEntry(direct, JFileInfo(tmp.file(L"012034.dat").c_str()), 3));
  EXPECT_EQ((std::vector<std::string>{"2 3 12 34 0 012034.dat"}), EntriesOf(direct));
  EXPECT_FALSE(RDTech().addEntry(direct, JFileInfo(tmp.file(L"X12034.dat").c_str()), 4));
}

TEST(RDTechLinker, HeaderFromTheContainer) {
  TempDir tmp;
  std::wstring file = tmp.file(L"012034.dat");
  RDTechFile f;
  f.numChan = 3;
  f.names = {"400 kHz", "CH2 at 100", "ABS"};
  // Three channels of 4 bytes make 12 bytes a sample, so these 36 bytes are 3 samples.
  f.samples.resize(3 * 12);
  RDTechBytes(f).saveTo(file);
  TolvaranHeader h = ReadHeaderOf(RDTech(), file);
  EXPECT_EQ(12u, h.row);
  EXPECT_EQ(34u, h.col);
  EXPECT_EQ(0u, h.is_std);
  EXPECT_EQ(1000u, h.sample_rate);
  EXPECT_EQ(3u, h.num_sample);
  EXPECT_EQ(12u, h.bytes_per_sample);
  // The samples follow the channel records, which start at byte 1108 and take 28 bytes each: 1108
  // + 84 is 1192.
  EXPECT_EQ(1108u + 3 * 28, h.data_offset) << "the W= entry";
  ASSERT_EQ(3u, h.num_chan);
  EXPECT_EQ(400000u, h.chan[0].freq);
  // The number in a channel name is taken as kHz. In "CH2 at 100" the 2 comes first, giving 2000
  // Hz and not 100000; "ABS" has no digit and gives 0.
  EXPECT_EQ(2000u, h.chan[1].freq) << "the first digit starts the number";
  EXPECT_EQ(0u, h.chan[2].freq);
  EXPECT_EQ("MultiView", Text(h.conv_format));
  EXPECT_EQ(1, h.conv_byte_order);
  // The file keeps the name 012034.dat, so it is the row and column stored inside it that make it
  // a standard.
  f.row = f.col = 999;
  RDTechBytes(f).saveTo(file);
  EXPECT_EQ(1u, ReadHeaderOf(RDTech(), file).is_std);
}

TEST(RDTechLinker, EveryStepOfTheContainerHasItsBox) {
  TempDir tmp;
  std::wstring file = tmp.file(L"012034.dat");
  struct Case {
    char const *what;
    // A function and not the bytes themselves, so that a case can build a whole container and then
    // damage it in its own way.
    std::function<std::vector<uint8_t>()> bytes;
    char const *box; // "" for no box
    char const *code;
  } cases[] = {
      {"short file header", [] { return std::vector<uint8_t>(20, 0x44); }, "Could not read file header.", "(02-1170)"},
      {"big-endian mark",
       [] {
         RDTechFile f;
         f.mark = 0x44332211; // the bytes 11 22 33 44
         return RDTechBytes(f).get();
       },
       "Big Endian byte ordering not supported", "(02-1171)"},
      {"group table cut",
       [] {
         auto b = RDTechBytes(RDTechFile()).get();
         // Long enough for the file header, which the first case cuts short, but not for the whole
         // group table.
         b.resize(40);
         return b;
       },
       "Could not read contents group 1.", "(02-1172)"},
      {"no section group",
       [] {
         RDTechFile f;
         f.hasSection = false;
         return RDTechBytes(f).get();
       },
       "Section Contents group not found.", "(02-1173)"},
      {"section offset 0",
       [] {
         auto b = RDTechBytes(RDTechFile()).get();
         // Bytes 52 to 55 hold the offset of the section group. An offset of 0 is treated as if
         // the group were not there, with the same box and code as the case before.
         std::fill(b.begin() + 52, b.begin() + 56, 0);
         return b;
       },
       "Section Contents group not found.", "(02-1173)"},
      {"entry list beyond the end",
       [] {
         RDTechFile f;
         // The group is present and its offset is not 0, so the check for a missing group passes
         // and the read at that place fails.
         f.sectionOffset = 5000;
         return RDTechBytes(f).get();
       },
       "Could not read group 1.", "(02-1174)"},
      {"data header cut",
       [] {
         auto b = RDTechBytes(RDTechFile()).get();
         // Ends inside the data header, which has to be complete before the channel records at
         // byte 1108 are reached.
         b.resize(500);
         return b;
       },
       "Could not read data header.", "(02-1175)"},
      {"channel records cut",
       [] {
         auto b = RDTechBytes(RDTechFile()).get();
         // Leaves the first channel record whole and 10 bytes of the second. The message counts
         // from 0, so it names channel 1.
         b.resize(1108 + 28 + 10);
         return b;
       },
       "Could not read channel info 1.", "(02-1176)"},
      {"49 channels",
       [] {
         RDTechFile f;
         // The file is complete, but the channel count is refused. This is the one case here that
         // shows no box.
         f.numChan = 49;
         return RDTechBytes(f).get();
       },
       "", ""},
  };
  for (auto const &c : cases) {
    // A new recorder for each case, so that its count starts from none and a box of the case
    // before cannot pass for this one's.
    BoxRecorder boxes;
    WriteFileBytes(file, c.bytes());
    // The linker refuses with the same text whatever went wrong; the box and the code in its title
    // tell the steps apart.
    EXPECT_EQ("Could not read RD Tech header.", RefusalOf(RDTech(), file)) << c.what;
    if (!*c.box) {
      EXPECT_EQ(0u, boxes.count()) << c.what;
      continue;
    }
    ASSERT_EQ(1u, boxes.count()) << c.what;
    EXPECT_EQ(c.box, boxes.lastText()) << c.what;
    EXPECT_NE(std::string::npos, boxes.lastTitle().find(c.code)) << c.what;
  }
}

class RDTechRead : public ForeignRead {};

TEST_F(RDTechRead, ADataSetReadsTheSamplesOfACal) {
  RDTechFile f;
  datafile::Samples s(8);
  // Eight bytes a record are two channels. Channel 0 has (3, -2) in record 2, and channel 1 has
  // (50, 61) in record 1.
  for (int r = 0; r < 3; ++r) s.record().data16(0, r + 1, -r).data16(4, 50, 60 + r);
  f.samples = s.get();
  MakeFile(tmp.file(L"rd\\012034.dat"), RDTechBytes(f).get());
  useLinker(L"RDTech", tmp.file(L"rd"));
  openFoundCal(0);
  ASSERT_TRUE(ds->readFile(0, 0));
  ASSERT_EQ(3, ds->numPoint());
  EXPECT_EQ(JPoint<int>(3, -2), point(0, 2));
  EXPECT_EQ(JPoint<int>(50, 61), point(1, 1));
  EXPECT_EQ(400000, ds->chans[0].freq);
  EXPECT_EQ(0u, boxes.count());
}
