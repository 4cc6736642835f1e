// Cals: CalInfo (the identity of one cal folder), Cal (a cal a data set has
// open, with one CalEntry per file number), CalEntry (one file of a cal) and
// CalList (the cals a data linker found under a data folder).
#pragma once
#include <basislib/basislib.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jdatetime.h>

class JFileInfo;
class TolvaranHeader;

// Kinds of cal entries.
enum CalEntryType {
  CAL_ENTRY_NONE = 0,    // a gap in the file numbers
  CAL_ENTRY_MESSAGE = 1, // ".MSG"
  CAL_ENTRY_DATA = 2,    // ".DAT"
  CAL_ENTRY_EOD = 3,     // ".EOD"
  CAL_ENTRY_SUMMARY = 4  // another format's summary file
};

// "NONE", "OUTLET", "INLET", "UBEND"; "???" for any other code.
BASISLIB_API wchar_t const *GetLegText(int leg);

class BASISLIB_API CalInfo {
public:
  SiteInfo site;
  JString outage;
  int cal_num; // > 0 a real cal, 0 none set, -1 closed
  int leg;
  JString dir_name;
  JString dir_name2; // a further folder a linker keeps with the cal
  bool in_project;

  CalInfo();
  bool operator==(CalInfo const &o) const { return this == &o; }
  void clear();
  bool isValid() const;
  JString getDirName() const { return dir_name; }
};

class BASISLIB_API CalEntry {
public:
  short row;
  short col;
  short sec;
  int type;
  int file_num;
  unsigned long size;
  int dup_index;
  int dup_count;
  int report_count;
  JString file_name;
  JDateTime time;

  CalEntry();
  bool operator==(CalEntry const &o) const { return this == &o; }
  bool isStd() const { return row >= 990; }
};

class BASISLIB_API Cal : public CalInfo {
public:
  static int const MAX_FILE_NUM = 100000;

  unsigned long long poll_time; // FILETIME of the folder's last write when polled; 0 not polled
  bool open;
  JDateTime last_cal_time;
  JArray<CalEntry> entries; // indexed by file number

  Cal();
  Cal &operator=(CalInfo const &info);

  bool create(JString const &dataDir, TolvaranHeader const &header);
  void close();
  void clear() { entries.clear(); }
  bool isOpen() const { return open; }
  int numEntry() const { return entries.getCount(); }
  int nextFileNumber() const { return entries.getCount(); }
  CalEntry &operator[](int fileNum) { return entries[fileNum]; }
  CalEntry const &operator[](int fileNum) const { return entries[fileNum]; }

  bool addEntry(CalEntry &entry, JFileInfo const &info);
  bool addEntry(CalEntry &entry);
  // Deletes the end-of-data marker when it is the last entry and drops its
  // entry; a marker that cannot be deleted stays, with its entry, and the
  // message area says so (false).
  bool removeEOD();
  // A new marker after the last entry; throws when the old one cannot go or
  // the new one cannot be made.
  void writeEOD();
  long long getCalSize() const;

  void setPollTime();
  void resetPollTime() { poll_time = 0; }
  bool getFileTime(FILETIME *time) const;

  JDateTime getBeginCalTime() const;
  JDateTime getEndCalTime() const;
  JDateTime lastCalTime() const { return last_cal_time; }
};

class BASISLIB_API CalList {
public:
  JString root;
  JArray<CalInfo> cals;

  CalList();
  bool operator==(CalList const &o) const { return this == &o; }
  void addCal(CalInfo const &info) { cals.add(info); }
  CalInfo &operator[](int i) { return cals[i]; }
  CalInfo const &operator[](int i) const { return cals[i]; }
  int numCal() const { return cals.getCount(); }
  void clear() { cals.clear(); }
};
