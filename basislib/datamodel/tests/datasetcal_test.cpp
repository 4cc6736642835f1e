// The cals of a data set: listing them under the data folder with their
// project membership, opening one (summary, report, counters, notice),
// closing it, changing the data-file format, and the monitor that rescans
// the open cal's folder.
#include "readfixture.h"
#include <basislib/layoutlist.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <cmath>

using namespace readfixture;

namespace {

// Converts to a plain string so that EXPECT_EQ can compare with a narrow literal and print both
// sides when they differ.
std::string Text(JString const &s) { return Narrow(static_cast<wchar_t const *>(s)); }

// The header announces 20 samples whereas dataFile() writes two records. The tests that use it
// look at the list of files and its counters, not at the points.
fixture::Header OneChannel() {
  fixture::Header h;
  h.num_sample = 20;
  h.bytes_per_sample = 4;
  h.chans = {datafile::Info(datafile::DATA16, 0, 0, 400000)};
  return h;
}

class CalTest : public ReadFileTest {
protected:
  // DataSetOpt is global and setDataLinker() writes the chosen format into it, so it goes back to
  // its defaults here; otherwise a later test would start with the "Raw" format.
  void TearDown() override {
    ReadFileTest::TearDown();
    DataSetOpt = DataSetOptions();
  }
  // Only the file number varies: row, column and leg stay the same, so several calls give repeated
  // tests of one tube. The number is also the entry's index in the cal, so a skipped number leaves
  // a gap in the list.
  void dataFile(int file) {
    write(file, 3, 4, 0, datafile::DataFile(OneChannel(), datafile::Samples(4).record().record()));
  }
};

} // namespace

TEST_F(CalTest, CalsUnderTheDataFolderWithTheirProjectMembership) {
  // Membership is judged against the current project, so with another site code the expectations
  // below would mean nothing; hence the assertion.
  ASSERT_EQ("DMO", Text(Proj.siteCode())) << "the demo project";
  datafile::MakeFolders(tmp.file(L"data\\DATA_DMO_2024 SPRING_SG-A_1\\000007.CAL"));
  datafile::MakeFolders(tmp.file(L"data\\DATA_KT1_R12_SGB_0\\000008.CAL"));
  datafile::MakeFolders(tmp.file(L"data\\DATA_DMO_2024 SPRING_SG-B_0\\000009.CAL"));
  // The folder is given with its trailing backslash, and the list keeps it unchanged as its root.
  ds->data_dir = (tmp.file(L"data") + L"\\").c_str();
  ds->getCalList();
  ASSERT_EQ(3, ds->cal_list.numCal());
  EXPECT_EQ(7, ds->cal_list[0].cal_num);
  EXPECT_TRUE(ds->cal_list[0].in_project);
  EXPECT_FALSE(ds->cal_list[1].in_project) << "another site";
  EXPECT_FALSE(ds->cal_list[2].in_project) << "another component";
  EXPECT_EQ(ds->data_dir, ds->cal_list.root);
}

TEST_F(CalTest, OpeningACal) {
  dataFile(0);
  dataFile(1);
  dataFile(2);
  datafile::MakeFolders(tmp.file(L"000007.CAL"));
  Notices notices;
  ds->cal = CalInfo();
  ds->cal.cal_num = 7;
  ds->cal.leg = 0;
  ds->cal.dir_name = calDir.c_str();
  ds->cal.setPollTime();
  ds->linker->scanCal(ds->cal);
  // Starts true so that the false checked below can only come from setCal().
  ds->setup_offered = true;
  ds->setCal();
  EXPECT_TRUE(ds->cal.isOpen());
  EXPECT_FALSE(ds->setup_offered);
  // The test itself reads no file, so the cal number, leg, site and outage in the header come from
  // opening the cal.
  EXPECT_EQ(7u, ds->header.cal_num);
  EXPECT_EQ(0, ds->header.leg);
  EXPECT_EQ("DMO", Text(ds->header.site.site_code));
  EXPECT_EQ("2024 SPRING", Text(ds->header.outage_name));
  // The report's name is made from the cal number padded to five digits: 7 gives 00007.
  EXPECT_EQ("reports\\00007_SEC.rep", Text(ds->report.fileName));
  // The counters of the file list: three files of one tube.
  EXPECT_EQ(3, ds->cal[1].dup_count);
  // Entry 1 is the second of the three files, so dup_index counts from 1 while the list counts
  // from 0.
  EXPECT_EQ(2, ds->cal[1].dup_index);
  EXPECT_EQ((std::vector<std::string>{"new cal"}), Heard());
}

TEST_F(CalTest, ClosingACalStoresItsReport) {
  dataFile(0);
  openCal();
  ds->report.fileName = L"reports\\00007_SEC.rep";
  ds->report.addEntry(ReportEntry());
  // Removes a report left by an earlier run, so that the file found after closeCal() must have
  // been stored by it.
  DeleteFileW(L"reports\\00007_SEC.rep");
  // These three fields get values that differ from those of a closed cal, so that each reset can
  // be seen.
  ds->cur_file = 0;
  ds->setup_file = L"x.SET";
  ds->setup_offered = true;
  ds->closeCal();
  EXPECT_TRUE(FileExists(JString(L"reports\\00007_SEC.rep")));
  // The entries are dropped only after they were stored: the file exists while the report in
  // memory is empty.
  EXPECT_EQ(0, ds->report.numEntry());
  EXPECT_TRUE(ds->report.fileName.isNull());
  EXPECT_FALSE(ds->cal.isOpen());
  EXPECT_EQ(0, ds->numFile());
  EXPECT_EQ(-1, ds->cur_file);
  EXPECT_TRUE(ds->setup_file.isNull());
  EXPECT_FALSE(ds->setup_offered);
}

TEST_F(CalTest, ChangingTheDataFileFormat) {
  JString optionFile(L"config\\analysis\\dataset.opt");
  DeleteFileW(optionFile);
  // One past the last index and one before the first: both are refused, and the linker, the format
  // name and the option file stay as they were.
  ds->setDataLinker(DataLinker::NumLinker());
  ds->setDataLinker(-1);
  EXPECT_STREQ(L"Tolvaran", ds->linker->getName());
  EXPECT_EQ("Tolvaran", Text(ds->format_name));
  EXPECT_FALSE(FileExists(optionFile)) << "an index without a linker changes nothing";
  DataLinker *raw = DataLinker::GetLinker(L"Raw");
  ds->setDataLinker(raw->getIndex());
  EXPECT_EQ(raw, ds->linker);
  EXPECT_EQ("Raw", Text(ds->format_name));
  EXPECT_EQ("Raw", Text(DataSetOpt[0].format_name));
  // A fresh object loaded from the file shows that the choice was written to disk and not just
  // kept in DataSetOpt.
  DataSetOptions stored;
  ASSERT_TRUE(stored.load(optionFile, false));
  EXPECT_EQ("Raw", Text(stored[0].format_name));
  EXPECT_FALSE(ds->isValidForAcq());
}

TEST_F(CalTest, TheMonitorRescansTheFolderWhenItWasWritten) {
  ScopedValue<bool> monitor(Optn.monitorTlist, false);
  ds->startMonitorChanges();
  EXPECT_TRUE(ds->monitor_timer.isStopped());
  Optn.monitorTlist = true;
  // A count left from before, to show that starting the monitor begins again at 0.
  ds->monitor_iter = 5;
  ds->startMonitorChanges();
  EXPECT_TRUE(ds->monitor_timer.isRunning());
  EXPECT_EQ(10000, ds->monitor_timer.getTimeout());
  EXPECT_EQ(0, ds->monitor_iter);

  dataFile(0);
  dataFile(1);
  openCal();
  // Marks the folder as just read. The handler then counts an iteration but finds nothing to
  // rescan, so the count stays at two files.
  ds->cal.setPollTime();
  Notices notices;
  ds->monitorHandler(nullptr);
  EXPECT_EQ(1, ds->monitor_iter);
  EXPECT_EQ(2, ds->numFile()) << "not written since the poll";
  dataFile(2);
  dataFile(4);
  ds->cal.resetPollTime(); // written since, whatever the clock's resolution
  ds->monitorHandler(nullptr);
  EXPECT_EQ(2, ds->monitor_iter);
  // Files 0, 1, 2 and 4 make five entries, because number 3 keeps an empty place in the list.
  EXPECT_EQ(5, ds->numFile());
  EXPECT_EQ(CAL_ENTRY_DATA, ds->cal[4].type);
  EXPECT_NE(0u, ds->cal.poll_time);
  // The handler ran twice but only the rescan sent a notice.
  EXPECT_EQ((std::vector<std::string>{"file list"}), Heard());
  {
    TestScreen acquiring(true);
    ds->cal.resetPollTime();
    ds->monitorHandler(nullptr);
    EXPECT_EQ(2, ds->monitor_iter) << "an acquisition screen is not polled";
    // A poll time still at 0 proves that the folder was not scanned, since a scan would have set
    // it.
    EXPECT_EQ(0u, ds->cal.poll_time);
  }
  ds->cal.open = false;
  ds->monitorHandler(nullptr);
  EXPECT_EQ(2, ds->monitor_iter) << "nor a closed cal";
  ds->monitor_timer.stop();
}

// The demo project's cal, as the file list opens it and a data set reads it.
TEST_F(CalTest, TheDemoCalReads) {
  ASSERT_TRUE(OpenDemoCal(*ds));
  EXPECT_EQ(1, ds->cal.cal_num);
  ASSERT_EQ(10, ds->numFile());
  EXPECT_TRUE(ds->cal[0].isStd());
  EXPECT_TRUE(ds->cal[8].isStd());
  EXPECT_EQ(CAL_ENTRY_EOD, ds->cal[9].type);
  EXPECT_EQ(2, ds->cal[7].dup_index) << "tube R2 C5 was tested twice";
  // Entries 0 to 8 are data files; entry 9 is the end-of-data mark and is tried separately below.
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(ds->readFile(i, 0)) << i;
    EXPECT_EQ(4, ds->numRawChan());
    EXPECT_EQ(static_cast<uint32_t>(ds->cal[i].row), ds->header.row);
    for (int p = 0; p < ds->numPoint(); ++p) ASSERT_EQ(0, ds->over_range[p]) << "file " << i << " point " << p;
  }
  EXPECT_FALSE(ds->readFile(9, 0)) << "the end of data";
  // R2 C5 against R1 C2: the same hot leg but for the indication 0.5 inch
  // above 02H, on the 400 kHz differential channel only.
  ASSERT_TRUE(ds->readFile(2, 0));
  // Taken before the next readFile(), which puts the signals of file 3 into the same channels.
  Channel plain0 = ds->chans[0], plain2 = ds->chans[2];
  ASSERT_TRUE(ds->readFile(3, 0));
  // 120.5 * 30 is point 3615, so the loop below runs from 3555 to 3674.
  int at = static_cast<int>(120.5 * 30);
  double peak = 0, phase = 0;
  for (int p = at - 60; p < at + 60; ++p) {
    // Subtracting the file without the indication removes the signals both tubes share, so the
    // largest remaining vector belongs to the indication.
    double dx = ds->chans[0][p].x - plain0[p].x, dy = ds->chans[0][p].y - plain0[p].y;
    if (std::hypot(dx, dy) > peak) {
      peak = std::hypot(dx, dy);
      phase = std::atan2(dy, dx) * 180 / M_PI;
    }
    EXPECT_EQ(plain2[p], ds->chans[2][p]) << p;
  }
  EXPECT_NEAR(3000, peak, 150);
  // A differential signal has two lobes 180 degrees apart and either may hold the largest vector,
  // so 60 and 60 - 180 = -120 are both right.
  EXPECT_TRUE(std::fabs(phase - 60) < 5 || std::fabs(phase + 120) < 5) << phase;
}
