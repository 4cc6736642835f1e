// Cals and cal entries: adding entries by file number, the end-of-data marker,
// the times of the calibration runs, the size on disk, poll times, creating a
// cal for acquisition and the project's membership tests.
#include "basistest.h"
#include <basislib/cal.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jfolder.h>

namespace {
// The hook is given this object's address, so the destructor has to take it away before the lines
// are gone.
struct AreaLines {
  std::vector<std::pair<int, std::wstring>> lines;
  AreaLines() { SetMessageAreaHook(&hook, this); }
  ~AreaLines() { SetMessageAreaHook(nullptr, nullptr); }
  static void hook(ERRCODE code, JString const &text, void *self) {
    static_cast<AreaLines *>(self)->lines.push_back({code.number, static_cast<wchar_t *>(text)});
  }
};

// Column 5 and section 2 differ from a new entry's 1 and 0, so the tests can tell a value that was
// kept from one that was reset.
CalEntry Entry(int fileNum, int type, short row = 1, long time = 1000) {
  CalEntry e;
  e.file_num = fileNum;
  e.type = type;
  e.row = row;
  e.col = 5;
  e.sec = 2;
  e.time = time;
  return e;
}

// Adds entries as a linker would, with the times given (not from the disk).
void AddWithTime(Cal &cal, CalEntry e) {
  // The path becomes the entry's file name; no such file has to exist.
  JFileInfo info;
  info.path = L"x";
  info.modTime = e.time;
  cal.addEntry(e, info);
}
} // namespace

TEST(CalRecords, NewRecords) {
  CalInfo info;
  EXPECT_EQ(0, info.cal_num);
  EXPECT_EQ(1, info.leg);
  EXPECT_FALSE(info.in_project);
  info.clear();
  // Clearing is not the same as making anew: a new record has leg 1, a cleared one -1.
  EXPECT_EQ(-1, info.leg);
  Cal cal;
  EXPECT_EQ(-1, cal.cal_num);
  EXPECT_FALSE(cal.isOpen());
  EXPECT_EQ(0, cal.numEntry());
  CalEntry e;
  EXPECT_EQ(1, e.row);
  EXPECT_EQ(1, e.col);
  EXPECT_EQ(0, e.sec);
  EXPECT_FALSE(e.isStd());
  // Row 990 already counts as a standard; the tests below use 999 for standards and 10 or 12 for
  // tubes.
  e.row = 990;
  EXPECT_TRUE(e.isStd());
  CalList list;
  EXPECT_EQ(JString(L"c:\\ecdata\\"), list.root);
  EXPECT_EQ(0, list.numCal());
  EXPECT_GE(list.cals.capacity, 100);
  EXPECT_STREQ(L"UBEND", GetLegText(2));
  EXPECT_STREQ(L"???", GetLegText(3));
}

// An entry's index is its file number. Adding 0, 2 and 7 makes eight entries, the five between
// them filled in with type CAL_ENTRY_NONE, and the next free number is 8.
TEST(CalEntries, IndexedByFileNumberWithGaps) {
  Cal cal;
  AddWithTime(cal, Entry(0, CAL_ENTRY_DATA));
  AddWithTime(cal, Entry(2, CAL_ENTRY_DATA));
  AddWithTime(cal, Entry(7, CAL_ENTRY_DATA));
  EXPECT_EQ(8, cal.nextFileNumber());
  for (int i : {1, 3, 4, 5, 6}) EXPECT_EQ(CAL_ENTRY_NONE, cal[i].type) << i;
  EXPECT_EQ(7, cal[7].file_num);
  EXPECT_EQ(JString(L"x"), cal[7].file_name);
  EXPECT_EQ(5, cal[7].col);
}

// Both entries go in with row 12, column 5 and section 2 and come out with zeros.
TEST(CalEntries, MessagesAndMarkersHaveNoTube) {
  Cal cal;
  AddWithTime(cal, Entry(0, CAL_ENTRY_MESSAGE, 12));
  AddWithTime(cal, Entry(1, CAL_ENTRY_EOD, 12));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(0, cal[i].row);
    EXPECT_EQ(0, cal[i].col);
    EXPECT_EQ(0, cal[i].sec);
  }
}

TEST(CalEntries, FileNumbersOutsideTheRangeAreRefused) {
  AreaLines area;
  Cal cal;
  // 100000 is the highest number accepted. Added to an empty cal it fills every index from 0 up,
  // which gives 100001 entries.
  AddWithTime(cal, Entry(100000, CAL_ENTRY_NONE));
  EXPECT_EQ(100001, cal.numEntry());
  // Emptied first, so that the count of 0 below proves that the refused entries left nothing
  // behind.
  cal.clear();
  for (int bad : {100001, -1}) {
    CalEntry e = Entry(bad, CAL_ENTRY_DATA);
    EXPECT_FALSE(cal.addEntry(e, JFileInfo()));
  }
  EXPECT_EQ(0, cal.numEntry());
  ASSERT_EQ(2u, area.lines.size());
  EXPECT_EQ(1012, area.lines[0].first);
  EXPECT_EQ(L"Cannot add entry for file_num=100001.", area.lines[0].second);
  EXPECT_EQ(L"Cannot add entry for file_num=-1.", area.lines[1].second);
}

// The newest by time, not the last added: 5000 comes before 4000 in the list, and 9000 does not
// count because row 10 is no standard.
TEST(CalEntries, TheLastCalTimeIsTheNewestStandard) {
  Cal cal;
  AddWithTime(cal, Entry(0, CAL_ENTRY_DATA, 999, 5000));
  AddWithTime(cal, Entry(1, CAL_ENTRY_DATA, 999, 4000));
  AddWithTime(cal, Entry(2, CAL_ENTRY_DATA, 10, 9000));
  EXPECT_EQ(5000, cal.lastCalTime().getSeconds());
}

// The begin time is that of the last standard in the opening run, the end time that of the first
// standard in the closing run. With times of 1000 + i, the opening run is 0-2 and 4, giving 1004,
// and the closing run is 20 and 21, giving 1020. A cal without entries or without standards gives
// 0.
TEST(CalTimes, BeginAndEndOfTheCalibrationRuns) {
  Cal cal;
  EXPECT_EQ(0, cal.getBeginCalTime().getSeconds());
  // 0-2 standard, 3 a message, 4 standard, 5..19 data, 20 and 21 standard.
  for (int i = 0; i < 22; ++i) {
    bool std = i <= 2 || i == 4 || i >= 20;
    int type = i == 3 ? CAL_ENTRY_MESSAGE : CAL_ENTRY_DATA;
    AddWithTime(cal, Entry(i, type, std ? 999 : 10, 1000 + i));
  }
  EXPECT_EQ(1004, cal.getBeginCalTime().getSeconds()) << "the message does not end the first run";
  EXPECT_EQ(1020, cal.getEndCalTime().getSeconds());
  Cal none;
  AddWithTime(none, Entry(0, CAL_ENTRY_DATA, 10));
  EXPECT_EQ(0, none.getBeginCalTime().getSeconds());
  EXPECT_EQ(0, none.getEndCalTime().getSeconds());
}

TEST(CalFiles, EndOfDataMarkers) {
  TempDir tmp;
  Cal cal;
  cal.dir_name = tmp.path().c_str();
  AddWithTime(cal, Entry(0, CAL_ENTRY_DATA));
  AddWithTime(cal, Entry(1, CAL_ENTRY_DATA));
  // The marker's name starts with the number of entries: two entries, 0 and 1, give 0002.
  cal.writeEOD();
  std::wstring marker = tmp.file(L"0002_000_000_000.EOD");
  EXPECT_TRUE(FileExists(marker.c_str()));
  EXPECT_EQ(2, cal.numEntry()) << "no entry until the folder is scanned";
  // The scan finds a marker (here under another name) as the last entry.
  std::wstring stale = tmp.file(L"stale.EOD");
  WriteFileBytes(stale, {});
  CalEntry eod = Entry(2, CAL_ENTRY_EOD);
  eod.file_name = stale.c_str();
  cal.addEntry(eod);
  EXPECT_EQ(3, cal.numEntry());
  cal.writeEOD(); // removes that marker and writes one with the number of the entries that remain
  EXPECT_FALSE(FileExists(stale.c_str()));
  EXPECT_TRUE(FileExists(marker.c_str()));
  EXPECT_EQ(2, cal.numEntry());
  // A marker followed by data is left alone: removeEOD looks at the last entry only, so all four
  // entries stay.
  AddWithTime(cal, Entry(2, CAL_ENTRY_EOD));
  AddWithTime(cal, Entry(3, CAL_ENTRY_DATA));
  cal.removeEOD();
  EXPECT_EQ(4, cal.numEntry()) << "the marker is not the last entry";
}

TEST(CalFiles, AMarkerThatCannotBeDeletedKeepsTheCalEnded) {
  MessageAreaLines area;
  TempDir tmp;
  Cal cal;
  cal.dir_name = tmp.path().c_str();
  AddWithTime(cal, Entry(0, CAL_ENTRY_DATA));
  // A folder by the marker's name: no file to delete.
  std::wstring marker = tmp.file(L"0001_000_000_000.EOD");
  // Deleting a file fails on a folder, which gives a failure that does not depend on access rights
  // or open handles.
  CreateDirectoryW(marker.c_str(), nullptr);
  CalEntry eod = Entry(1, CAL_ENTRY_EOD);
  eod.file_name = marker.c_str();
  cal.addEntry(eod);
  EXPECT_FALSE(cal.removeEOD());
  EXPECT_EQ(2, cal.numEntry()) << "the entry stays with its marker";
  ASSERT_EQ(1u, area.lines.size());
  EXPECT_EQ(1064, area.lines[0].first);
  // Only the start of the message is compared, so text may follow it.
  EXPECT_EQ(0u, area.lines[0].second.find(L"Could not delete end of data file \"" + marker + L"\"."));
  // The old marker has to go before a new one is written. As it cannot, writeEOD throws, and the
  // 0002 file that two entries would have given must not appear.
  EXPECT_THROW(cal.writeEOD(), TavikException);
  EXPECT_FALSE(FileExists(tmp.jfile(L"0002_000_000_000.EOD"))) << "no second marker";
  // A marker already gone counts as deleted.
  eod.file_name = tmp.jfile(L"gone.EOD");
  // The entry has number 1 again, so it replaces the one that stayed instead of adding a third;
  // removing it leaves just the data entry.
  cal.addEntry(eod);
  EXPECT_TRUE(cal.removeEOD());
  EXPECT_EQ(1, cal.numEntry());
}

TEST(CalFiles, SizeOnDiskAndPollTimes) {
  TempDir tmp;
  Cal cal;
  cal.dir_name = (tmp.path() + L"\\").c_str();
  WriteFileBytes(tmp.file(L"a.DAT"), std::vector<uint8_t>(1000, 1));
  WriteFileBytes(tmp.file(L"b.MSG"), std::vector<uint8_t>(24, 1));
  CreateDirectoryW(tmp.file(L"sub").c_str(), nullptr);
  WriteFileBytes(tmp.file(L"sub\\c.DAT"), std::vector<uint8_t>(500, 1));
  // 1000 + 24 bytes; the 500 in the subfolder are left out.
  EXPECT_EQ(1024, cal.getCalSize()) << "subfolders are not entered";
  FILETIME t;
  EXPECT_TRUE(cal.getFileTime(&t));
  cal.setPollTime();
  EXPECT_NE(0u, cal.poll_time);
  cal.resetPollTime();
  EXPECT_EQ(0u, cal.poll_time);
  Cal gone;
  gone.dir_name = (tmp.path() + L"\\missing\\").c_str();
  EXPECT_EQ(0, gone.getCalSize());
  EXPECT_FALSE(gone.getFileTime(&t));
  // The variable still held the first folder's time, so this shows that a failed call clears it.
  EXPECT_EQ(0u, t.dwLowDateTime);
  gone.setPollTime();
  EXPECT_EQ(0u, gone.poll_time);
}

// The size does not fit 32 bits: 5000000000 cut to its low 32 bits would be reported as 705032704.
TEST(CalFiles, AFolderLargerThan4GBReportsItsFullSize) {
  TempDir tmp;
  HANDLE h = CreateFileW(tmp.file(L"big.DAT").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  LARGE_INTEGER size;
  size.QuadPart = 5000000000LL; // a hole on the host's file system: no disk space used
  ASSERT_TRUE(SetFilePointerEx(h, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(h));
  CloseHandle(h);
  Cal cal;
  cal.dir_name = tmp.path().c_str();
  EXPECT_EQ(5000000000LL, cal.getCalSize());
}

TEST(CalCreate, ForAcquisitionFromTheProjectAndTheHeader) {
  // The test overwrites these two fields of the global project, which other tests use too.
  ScopedValue<SiteInfo> site(Proj.site, Proj.site);
  ScopedValue<JString> outage(Proj.outage, Proj.outage);
  Proj.site.site_code = L"KT1";
  Proj.site.comp_name = L"SG-A";
  Proj.outage = L"R12";
  TolvaranHeader h;
  h.cal_num = 17;
  h.leg = 0;
  Cal cal;
  // An entry from before, so that the count of 0 after create shows that the old entries are
  // dropped.
  AddWithTime(cal, Entry(0, CAL_ENTRY_DATA));
  EXPECT_TRUE(cal.create(L"ecdata\\", h));
  EXPECT_TRUE(cal.isOpen());
  EXPECT_EQ(17, cal.cal_num);
  EXPECT_EQ(0, cal.leg);
  // The folder is the cal number padded to six digits, under the root given.
  EXPECT_EQ(JString(L"ecdata\\000017.CAL\\"), cal.getDirName());
  EXPECT_EQ(JString(L"KT1"), cal.site.site_code);
  EXPECT_EQ(JString(L"R12"), cal.outage);
  EXPECT_EQ(0, cal.numEntry());
  EXPECT_TRUE(cal.isValid());
  cal.close();
  EXPECT_FALSE(cal.isOpen());
  EXPECT_EQ(-1, cal.cal_num);
  EXPECT_TRUE(cal.getDirName().isNull());

  CalInfo info;
  EXPECT_TRUE(Proj.isCalIncluded(info)) << "empty texts belong to any project";
  info.site.site_code = L"KT1";
  info.outage = L"R11";
  // The site matches but outage R11 is not the project's R12, and one mismatch is enough to keep
  // the cal out.
  EXPECT_TRUE(Proj.isSiteIncluded(info));
  EXPECT_FALSE(Proj.isOutageIncluded(info));
  EXPECT_FALSE(Proj.isCalIncluded(info));
  info.outage = L"R12";
  info.site.comp_name = L"sg-a";
  EXPECT_FALSE(Proj.isCompIncluded(info)) << "case matters";
  info.site.comp_name = L"SG-A";
  EXPECT_TRUE(Proj.isCalIncluded(info));

  // Assigning a plain CalInfo to a Cal takes over its fields, but also closes the cal and drops
  // its entries, since those belonged to the cal it was before.
  Cal taken;
  AddWithTime(taken, Entry(0, CAL_ENTRY_DATA));
  taken.open = true;
  taken = info;
  EXPECT_FALSE(taken.isOpen());
  EXPECT_EQ(0, taken.numEntry());
  EXPECT_EQ(JString(L"SG-A"), taken.site.comp_name);
}
