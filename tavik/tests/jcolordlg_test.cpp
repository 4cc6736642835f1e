// The custom colours and their file, byte for byte; the colour dialog's record.
#include <gtest/gtest.h>
#include <tavik/jcolordlg.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <vector>

namespace {
// A COLORREF holds red in its low byte, so 0x0000FF is red and 0xFF0000 is blue. The entry at
// index 2 is a filler: the tests compare that slot with the system's current button face colour.
COLORREF const DEFAULTS[16] = {0x000000, 0xFFFFFF, 0 /* button face */, 0x0000FF, 0x00FF00, 0xFF0000,
                               0x00FFFF, 0xFFFF00, 0xFF00FF, 0x808080, 0xFF8000, 0x0000C8,
                               0x00C800, 0xC80000, 0xD0FFFD, 0x000000};

// Type and version can be varied, which lets tests make a foreign file or one of another version.
std::vector<uint8_t> ColourFile(std::vector<uint32_t> const &colours, std::wstring const &type = L"Custom Color Options",
                                int version = 1) {
  ByteWriter w;
  w.fileHeader(type, version, 0);
  for (uint32_t c : colours) w.u32(c);
  return w.get();
}

std::vector<uint32_t> Ramp() {
  std::vector<uint32_t> colours;
  // The three bytes differ from each other and every slot has its own value, so a swapped byte or
  // a shifted slot shows up. The last slot gets 0x102030, which leaves the top byte zero.
  for (uint32_t i = 0; i < 16; ++i) colours.push_back(0x010203 * (i + 1));
  return colours;
}
} // namespace

TEST(CustomColors, DefaultsOfTheToolkitsInstance) {
  // Reads the shared instance, so the test holds as long as nothing in this process has loaded or
  // changed those colours before.
  for (int i = 0; i < 16; ++i) {
    COLORREF expected = i == 2 ? GetSysColor(COLOR_BTNFACE) : DEFAULTS[i];
    EXPECT_EQ(expected, CustColorOpt[i]) << i;
  }
  EXPECT_EQ(JString(L"Custom Color Options"), CustColorOpt.getTypeName());
  EXPECT_EQ(1, CustColorOpt.getVersion());
  EXPECT_EQ(JString(), CustColorOpt.getFileName()) << "a program names the file by loading it";
}

TEST(CustomColors, StoredByteForByte) {
  TempDir dir;
  CustomColorOptions colours;
  std::vector<uint32_t> ramp = Ramp();
  for (int i = 0; i < 16; ++i) colours[i] = ramp[i];
  ASSERT_TRUE(colours.store(dir.jfile(L"cust_colors.opt"), true));
  std::vector<uint8_t> expected = ColourFile(ramp);
  // The header takes 226 bytes and sixteen colours of four bytes take 64, which makes 290.
  EXPECT_EQ(226u + 64u, expected.size());
  std::vector<uint8_t> written = ReadFileBytes(dir.file(L"cust_colors.opt"));
  EXPECT_EQ(expected, written) << HexDump(written);
}

TEST(CustomColors, LoadedFromAFileOfAnyVersion) {
  TempDir dir;
  for (int version : {1, 3}) {
    ASSERT_TRUE(WriteFileBytes(dir.file(L"c.opt"), ColourFile(Ramp(), L"Custom Color Options", version)));
    CustomColorOptions colours;
    ASSERT_TRUE(colours.load(dir.jfile(L"c.opt"), true)) << version;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Ramp()[i], colours[i]) << i;
    EXPECT_EQ(dir.jfile(L"c.opt"), colours.getFileName());
  }
}

TEST(CustomColors, BadFilesLeaveTheColoursAsTheyWere) {
  TempDir dir;
  std::vector<uint8_t> shortFile = ColourFile(Ramp());
  // Of 290 bytes 280 remain, enough for 13 whole colours and half of the next. A load that filled
  // the colours while reading would leave those changed, and the last loop of this test would
  // catch it.
  shortFile.resize(shortFile.size() - 10); // the last colours are missing
  struct Case {
    wchar_t const *name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {L"short.opt", shortFile},
      {L"foreign.opt", ColourFile(Ramp(), L"Print Options")},
  };
  for (auto &c : cases) {
    ASSERT_TRUE(WriteFileBytes(dir.file(c.name), c.bytes));
    // Made anew for each file, so the count of one belongs to this load alone.
    BoxRecorder boxes;
    CustomColorOptions colours;
    EXPECT_FALSE(colours.load(dir.jfile(c.name), true)) << Narrow(c.name);
    ASSERT_EQ(1u, boxes.count()) << Narrow(c.name);
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)")) << boxes.lastTitle();
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(i == 2 ? GetSysColor(COLOR_BTNFACE) : DEFAULTS[i], colours[i]) << Narrow(c.name) << " " << i;
  }
}

TEST(CustomColors, AMissingFileLoadsNothingAndSaysNothing) {
  TempDir dir;
  BoxRecorder boxes;
  CustomColorOptions colours;
  EXPECT_FALSE(colours.load(dir.jfile(L"none.opt"), true));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(0xD0FFFDu, colours[14]);
}

TEST(ColorDlg, RecordPointsAtTheSharedCustomColours) {
  JColorDlg d;
  EXPECT_EQ(sizeof(CHOOSECOLORW), d.getRecord().lStructSize);
  if (sizeof(void *) == 4) {
    // Nine members of four bytes each make 36 in a 32-bit build; wider pointers give another size.
    EXPECT_EQ(36u, d.getRecord().lStructSize);
  }
  // The record holds the address of the shared array and not of a copy, so what the dialog edits
  // changes CustColorOpt at once.
  EXPECT_EQ(CustColorOpt.getColors(), d.getRecord().lpCustColors);
}
