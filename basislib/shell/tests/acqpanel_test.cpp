// The acquisition panel's arithmetic without a window: the strip scale of
// acquisition, cal time left, location-bar ticks, and the disk check's
// levels, texts and colours, and the folder whose disk a new cal is on.
#include <basislib/acqpanel.h>
#include <gtest/gtest.h>
#include <basislib/acqshell.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <climits>

namespace {

TEST(AcqStripScale, TheOptionBoundedByAQuarterAndAHundredthOfTheRate) {
  struct Case {
    int option, rate, scale;
  } const cases[] = {{40, 1000, 40}, {40, 100, 25}, {40, 10000, 100}, {40, 0, 0}, {1, 99, 1}, {7, 399, 7}};
  for (Case const &c : cases) EXPECT_EQ(c.scale, acq::StripScale(c.option, c.rate)) << c.option << " " << c.rate;
}

TEST(AcqCalTime, MinutesLeftTruncateTowardZero) {
  long const now = 1700000000;
  struct Case {
    int timeout;
    long startedAgo; // seconds
    int left;
  } const cases[] = {{0, 0, INT_MAX},           {-5, 0, INT_MAX},        {240, 250 * 60, -10},
                     {240, 0, 240},             {240, 239 * 60 + 30, 0}, {240, 240 * 60 + 30, 0},
                     {240, 241 * 60, -1},       {1, 0, 1}};
  for (Case const &c : cases)
    EXPECT_EQ(c.left, acq::CalMinutesLeft(c.timeout, now - c.startedAgo, now)) << c.timeout << " " << c.startedAgo;
}

TEST(AcqTicks, TwelveSecondsOfTicks) {
  float const expected[] = {0.75f, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.25f, 0.25f, 0.75f, 0.25f};
  int count = 0;
  for (float length : expected) {
    EXPECT_EQ(length, acq::TickLength(count));
    count = count >= 9 ? 0 : count + 1;
  }
}

unsigned long long MB(long long n) { return static_cast<unsigned long long>(n) * 1024000ull; }

TEST(AcqDiskCheck, LevelsTextsAndColours) {
  COLORREF const WHITE = RGB(255, 255, 255), BLACK = 0, RED = RGB(255, 0, 0), YELLOW = RGB(255, 255, 0);
  struct Case {
    long long freeMb, calMb;
    int minFree, maxCal;
    bool ok;
    int code;
    char const *warning;
    COLORREF fg, bg;
    char const *sizes;
  } const cases[] = {
      {5, 0, 10, 0, false, 1111, "Probe[1]: Disk space is under min free!", WHITE, RED, "Cal=0 MB Free=5 MB"},
      {1500, 0, 10, 0, true, 0, "Probe[1]: Disk space is low!", BLACK, YELLOW, "Cal=0 MB Free=1 GB"},
      {5000, 950, 10, 1000, true, 0, "Probe[1]: Cal size near limit!", BLACK, YELLOW, "Cal=950 MB Free=5 GB"},
      {5000, 900, 10, 1000, true, 0, "Probe[1]: Cal size near limit!", BLACK, YELLOW, "Cal=900 MB Free=5 GB"},
      {5000, 899, 10, 1000, true, 0, "", ACQ_DEFAULT_COLOUR, ACQ_DEFAULT_COLOUR, "Cal=899 MB Free=5 GB"},
      {5000, 1000, 10, 1000, false, 1126, "Probe[1]: Maximum cal size exceeded!", WHITE, RED, "Cal=1 GB Free=5 GB"},
      {5000, 90000, 10, 0, true, 0, "", ACQ_DEFAULT_COLOUR, ACQ_DEFAULT_COLOUR, "Cal=90 GB Free=5 GB"},
      {2009, 0, 10, 0, true, 0, "Probe[1]: Disk space is low!", BLACK, YELLOW, "Cal=0 MB Free=2 GB"},
      {2010, 0, 10, 0, true, 0, "", ACQ_DEFAULT_COLOUR, ACQ_DEFAULT_COLOUR, "Cal=0 MB Free=2 GB"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.warning);
    acq::DiskState s = acq::CheckDisk(0, MB(c.freeMb), MB(c.calMb), c.minFree, c.maxCal);
    EXPECT_EQ(c.ok, s.ok);
    EXPECT_EQ(c.code, s.code);
    EXPECT_EQ(c.warning, Narrow(s.warning));
    EXPECT_EQ(c.fg, s.textColour);
    EXPECT_EQ(c.bg, s.backColour);
    EXPECT_EQ(c.sizes, Narrow(s.sizes));
  }
  // Sizes count in units of 1024000 bytes: one byte short of 10 such units is 9.
  EXPECT_EQ("Cal=9 MB Free=5 MB", Narrow(acq::CheckDisk(3, MB(5), MB(10) - 1, 1, 0).sizes));
  EXPECT_EQ("Probe[4]: Disk space is low!", Narrow(acq::CheckDisk(3, MB(5), 0, 1, 0).warning));
}

// A new cal's folder comes with its first file: until then the disk is measured
// at the nearest folder above it, so a new cal does not count as a full disk.
TEST(AcqDiskCheck, ACalFolderThatIsNotThereYetIsMeasuredAtTheFolderAboveIt) {
  TempDir tmp;
  std::wstring data = tmp.file(L"ecdata");
  ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
  struct Case {
    std::wstring folder, measured;
  } const cases[] = {
      {data + L"\\", data},
      {data, data},
      {data + L"\\000003.CAL\\", data},
      {data + L"\\DATA_A\\000003.CAL", data},
      {L"no such folder\\000003.CAL\\", L"."},
      {L"", L"."},
  };
  for (Case const &c : cases)
    EXPECT_EQ(Narrow(c.measured), Narrow(acq::DiskFolder(JString(c.folder.c_str())))) << Narrow(c.folder);
  EXPECT_GT(AcqShell.freeDiskSpace(JString((data + L"\\000003.CAL\\").c_str())), 0u);
}

} // namespace
