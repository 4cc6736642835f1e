// The report model: ReportEntry (one reported signal of a tube, or a text
// line), Report (the entries of a report file "*.rep" with its dirty and
// edited flags), ReportMsg and the observer base ReportHandler, through which
// every change of a report is announced before the changing call returns.
#pragma once
#include <basislib/meas.h>
#include <basislib/reportchar.h>
#include <basislib/tubeloc.h>
#include <sampleio/lookuprecords.h>
#include <tavik/jdatetime.h>

class BASISLIB_API ReportEntry {
public:
  static int const VERSION = 12;
  static int const NDD_FLAG = 1;

  int flags;          // bit 0: an explicit "NDD" entry; other bits kept as stored
  JString fileName;   // data file, relative to the project folder
  int fileNum;
  SiteInfo site;
  short leg;          // 0 outlet, 1 inlet, 2 U-bend, -1 none
  JString outage;
  short calNum;
  short id;
  short row, col, sec;
  JString chan;       // the channel's label, such as 1, M1, F2 or P3
  Meas meas;
  TubeLoc loc;
  TubeLoc fromLoc, toLoc;
  JString defect;
  int pcnt;
  TubeLoc begTest, endTest;
  ProbeInfo probe;
  int pusherDir;      // -1: not recorded
  JString operType;
  UserInfo analyst;
  UserInfo oper;
  JDateTime entryTime;
  JString comment;
  int firstPoint, lastPoint;
  short chanIndex;    // -1: not recorded
  short rawChan;      // 0: not recorded
  int lissBefore, lissAfter, lissCenter, span; // -1: not recorded
  int balX, balY;
  JString util1, util2;
  JString plan;
  JArray<ReportChar> header; // a text line when it holds cells

  ReportEntry();
  // Entries are the same entry only when they are one object.
  bool operator==(ReportEntry const &o) const { return this == &o; }

  void reset();
  JString getText() const;
  bool isHeader() const { return header.getCount() > 0; }
  JArray<ReportChar> &getHeader() { return header; }
  void clearHeader() { header.clear(); }
  void setHeaderSize(int n);
  void setFlag(int bits) { flags |= bits; }
  void clearFlag(int bits) { flags &= ~bits; }
  bool showNDD() const { return (flags & NDD_FLAG) != 0; }
  bool isStd() const { return row >= 990 || col >= 990; }
  int getCenter() const;
};

// Writes version 12; reads versions 1 to 12 (a later version as 12) into the
// defaults of a new entry, converting what older versions kept otherwise.
BASISLIB_API void IO(JFile &f, ReportEntry *e);

enum ReportMsgType {
  REPORT_MSG_NEW_REPORT = 0,      // loaded, cleared or replaced; index 0
  REPORT_MSG_INSERT_ENTRY = 1,    // index: the new entry
  REPORT_MSG_CHANGE_ENTRIES = 2,  // index 0
  REPORT_MSG_REMOVE_ENTRIES = 3,  // index: the row to show next
  REPORT_MSG_EDITED_CHANGED = 4,  // index 0
  REPORT_MSG_SPENT = 5,           // handed to every handler; never sent
};

class Report;

struct BASISLIB_API ReportMsg {
  ReportMsgType type;
  Report *report;
  int index;
  ReportMsg(Report *report, ReportMsgType type, int index) : type(type), report(report), index(index) {}
};

class BASISLIB_API ReportHandler {
public:
  ReportHandler();
  // A copy follows no report until it registers itself: it is not in the list.
  ReportHandler(ReportHandler const &);
  ReportHandler &operator=(ReportHandler const &) { return *this; }
  virtual ~ReportHandler();
  virtual void reportMessageHandler(ReportMsg *msg);

  // Every live handler in order of construction.
  static JArray<ReportHandler *> handler_list;
  static int NumHandler() { return handler_list.getCount(); }
  // Hands one notice to every registered handler in list order; a handler
  // registered during the send gets it too, and one that goes during the send
  // costs no other handler its notice.
  static void SendReportMsg(Report *report, ReportMsgType type, int index);
};

class BASISLIB_API Report {
public:
  static int const REPORT_VERSION = 1;
  static short const FILE_VERSION = 3;
  static JString file_type; // "Tolvaran Report"

  JString fileName;
  JArray<ReportEntry> entries;
  bool dirty;  // entries added, removed or loaded since the last store
  bool edited; // changed by hand; changes announced

  Report();
  bool operator==(Report const &o) const { return this == &o; }

  int numEntry() const { return entries.getCount(); }
  ReportEntry &operator[](int i) { return entries[i]; }
  ReportEntry const &operator[](int i) const { return entries[i]; }
  void insertEntry(int index, ReportEntry const &entry, bool notify);
  void addEntry(ReportEntry const &entry) { insertEntry(numEntry(), entry, false); }
  void removeEntry(int index);
  void clearEntries(bool notify);
  void reset();
  void setIsEdited(bool isEdited);
  bool isDirty() const { return dirty || edited; }
  void clearIsDirty() { dirty = edited = false; }
  void sendReportMsg(ReportMsgType type, int index) { ReportHandler::SendReportMsg(this, type, index); }

  // The report file's body after its header, both directions.
  void IO(JFile &f);
  // Flags: 1 remember the path as fileName, 2 send no notice, 4 show no error
  // box (a failure then goes to the message area).
  enum { LOAD_REMEMBER = 1, LOAD_NO_NOTICE = 2, LOAD_NO_BOX = 4 };
  void loadReport(JFile &f, int flags);
  // False only for an empty path; true whether or not the file could be read.
  // A missing file gives the empty report, silently with flag 4; a file that
  // cannot be read whole is first moved aside to "<path>.damaged" (or
  // ".damaged2", ...), so that what was read of it is never stored over it.
  bool loadReport(JString const &path, int flags);
  // The flags are cleared only when the report was written whole. False (after
  // the error box) when it was not.
  bool storeReport(JFile &f);
  bool storeReport(JString const &path, bool remember);
  // Stores to fileName; nothing (false) without one.
  bool storeReport();
};
