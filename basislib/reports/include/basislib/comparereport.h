// Comparison of two analysts' reports of one cal: the primary's (data set 2)
// against the secondary's (data set 3), file by file. Entries that describe
// the same signal are paired, fields in which a pair differs are flagged
// beyond a tolerance (hard) or at all (soft), entries without a partner,
// duplicates and files an analyst did not report are marked, and entries that
// already stand in the resolved report (data set 1) are noted.
#pragma once
#include <basislib/report.h>
#include <tavik/optionfile.h>

// "config\system\compare.opt".
class BASISLIB_API CompareOptions : public OptionFile {
public:
  double posTol;   // Position
  int pointTol;    // Point: the farthest centres that may pair, in samples
  int pcntTol;     // Percent
  int phaseTol;    // Phase, whole degrees
  double voltsTol; // Volts
  double minVolts; // Min Volts
  int minPcnt;     // Min Pcnt
  bool showSame;      // Show Same
  bool showLeftOnly;  // Show Left Only
  bool showRightOnly; // Show Right Only
  bool showDiff;      // Show Different

  CompareOptions();
  // The fields are read aside and taken over only when all were read.
  void IO(JFile &f, int version) override;

private:
  void ioFields(JFile &f);
};

extern BASISLIB_API CompareOptions CompOpt;

// Bits of the hard and soft masks: the compared fields.
enum CompareField {
  COMPARE_SEC = 0,
  COMPARE_ROW = 1,
  COMPARE_COL = 2,
  COMPARE_VOLTS = 3,
  COMPARE_PHASE = 4,
  COMPARE_DEFECT = 5,
  COMPARE_PCNT = 6,
  COMPARE_CHAN = 7,
  COMPARE_LOC = 8,
  COMPARE_CENTER = 9,
  COMPARE_BEG_TEST = 10,
  COMPARE_END_TEST = 11,
  COMPARE_NUM_FIELD = 12
};

class BASISLIB_API CompareEntry : public ReportEntry {
public:
  int dset;     // 1 the primary (data set 2), 2 the secondary (data set 3)
  int fileNum;
  int row, col, sec;
  JString operType;
  int center;   // -1: none
  int match;    // +1 paired with the next entry, -1 with the previous, 0 unpaired
  bool compared;
  bool placeholder; // a file not analysed, or a blank row
  bool blank;
  bool inResult;    // stands in the resolved report
  bool done;        // it or its partner is resolved
  unsigned long color;
  JString descr;
  unsigned int hardFlags;
  unsigned int softFlags;

  CompareEntry();
  explicit CompareEntry(ReportEntry const &entry);

  void setDiffMask(int bit) { hardFlags |= 1u << bit; }
  void setDiffMask(int first, int last);
  bool testDiffMask(int bit) const { return bit >= 0 && bit < COMPARE_NUM_FIELD && (hardFlags >> bit & 1u); }
  void setWarnMask(int bit) { softFlags |= 1u << bit; }
  void setWarnMask(int first, int last);
  bool testWarnMask(int bit) const { return bit >= 0 && bit < COMPARE_NUM_FIELD && (softFlags >> bit & 1u); }
};

// The partner of entry k: -1 when k is outside the list or unpaired.
BASISLIB_API int GetMatchIndex(JArray<CompareEntry> const &list, int k);
// A blank separator row at position k.
BASISLIB_API void InsertBlank(JArray<CompareEntry> &list, int k, unsigned long color);

class BASISLIB_API CompareFile {
public:
  JArray<CompareEntry> entries; // display order

  bool operator==(CompareFile const &o) const { return this == &o; }
  int numEntry() const { return entries.getCount(); }

  // Compares file n of the cal; a file that is no data file (or a standard) is left as it was.
  void compareFile(int n);
  // Entries of data set d's report for file n (d: 1 primary, 2 secondary),
  // or a placeholder when it reported none for a data file.
  void getFileEntries(int d, int n, JArray<CompareEntry> &list);
  void compareEntries(CompareEntry &a, CompareEntry &b);
  int numDiscr() const;

  static bool isMatch(ReportEntry const &a, ReportEntry const &b);
  static bool isDuplicate(ReportEntry const &a, ReportEntry const &b);
  static int cmp_file_entries(CompareEntry const *a, CompareEntry const *b);

private:
  void pairEntries();
  void classify();
  void markResolved();
  void insertBlanks();
};

class BASISLIB_API CompareReport {
public:
  JArray<CompareFile> files; // by file number of data set 2's cal

  bool operator==(CompareReport const &o) const { return this == &o; }
  int numFile() const { return files.getCount(); }
  void compareReports();
  void compareFile(int n);
};

extern BASISLIB_API CompareReport CompRept;
