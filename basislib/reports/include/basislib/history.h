// History of earlier inspections: HistoryEntry (one indication an earlier
// inspection reported for a tube), History (the indications of one history
// file: the system's own "*.hst", or a text file of the ZEZA or RezivIdudo
// systems, imported; the name of the folder holding the file decides which),
// the global Hist, and HistoryOptions (the history file loaded automatically).
#pragma once
#include <basislib/tubeloc.h>
#include <tavik/jarray.h>
#include <tavik/jdatetime.h>
#include <tavik/optionfile.h>

class DataSet;

class BASISLIB_API HistoryEntry {
public:
  static int const VERSION = 1;

  int cal_num;
  int leg; // 0 outlet, 1 inlet
  short row, col, sec;
  JString chan;
  float volts;
  int phase; // degrees
  int pcnt;
  JString defect; // "NDD": no detectable defect
  TubeLoc loc;     // the indication, or the start of an extended one
  TubeLoc to_loc;  // the end of an extended indication
  JString beg_test, end_test;
  JString analyst_id, oper_id;
  JString outage;
  JString probe_model;
  int probe_size; // thousandths
  JDateTime entry_time;
  int tube_seq;   // odd values shade the tube's rows
  int outage_seq; // odd values mark the outage
  bool keep;      // not stored: the tube database's filters keep the entry (true when made)

  HistoryEntry();
  bool operator==(HistoryEntry const &o) const { return this == &o; }
  // An indication of this tube that says something: a percentage, or a code other than "NDD".
  bool isHistory(short row, short col, short sec) const;
};

BASISLIB_API void IO(JFile &f, HistoryEntry *e);

// "config\analysis\history.opt".
class BASISLIB_API HistoryOptions : public OptionFile {
public:
  JString historyFile; // loaded automatically; relative to the project folder
  JString importPath;  // the file last imported; relative

  HistoryOptions();
  void IO(JFile &f, int version) override;
};

class BASISLIB_API History {
public:
  static int const VERSION = 1;
  // A "#FORMAT" line of a ZEZA file holds at most this many characters; more are cut.
  static int const MAX_ZEZA_FORMAT = 999;
  static int const MAX_ZEZA_FIELDS = 30;

  JArray<HistoryEntry> entries;
  JString fileType; // "Tolvaran History"
  JString fileName; // the file last loaded or stored, relative to the project folder
  JString format;   // "Tolvaran", "ZEZA", "RezivIdudo": the folder holding the file

  History();
  bool operator==(History const &o) const { return this == &o; }
  int numEntry() const { return entries.getCount(); }

  // The record after the file header; reading takes the entries over only when all were read.
  void IO(JFile &f);
  bool load(JString const &path);
  bool store(JString const &path);
  // Reads the file by the name of its folder: "ZEZA", "RezivIdudo" or "Tolvaran"
  // (also a file directly in the project folder); any other folder loads nothing.
  bool loadHistory(JString const &path);
  // The imports replace the entries only when the whole file was read.
  bool loadZEZAFile(JString const &path);
  bool loadSTFile(JString const &path);
  // Loads the options, then the history they name unless one is loaded (tried once).
  void autoLoadHistory();
  int getCount(short row, short col, short sec) const;
  bool hasHistory(short row, short col, short sec) const { return getCount(row, col, sec) > 0; }
  // With "Use History": the history dialog when the data set's tube has history.
  void checkHistory(DataSet *ds);
};

extern BASISLIB_API HistoryOptions HistOpt;
extern BASISLIB_API History Hist;

// Hist.checkHistory; data sets run it after each file they read.
BASISLIB_API void CheckHistory(DataSet *ds);

