#include <basislib/recordio.h>
#include <basislib/report.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jsafestore.h>
#include <functional>

JString Report::file_type BASIS_GLOBAL(BASIS_REPORT_FILE_TYPE)("Tolvaran Report");
JArray<ReportHandler *> ReportHandler::handler_list BASIS_GLOBAL(BASIS_REPORT_HANDLERS);

namespace {

ERRCODE const LOAD_ERROR(2, 1104);
ERRCODE const STORE_ERROR(2, 1105);

// A report is written field by field, a hundred small fields an entry: they
// are gathered and handed to the C library this many bytes at a time.
unsigned const STORE_GATHER_BYTES = 256 * 1024;

// The smallest entry record of any version, which bounds the count a file can hold.
int const MIN_TUBELOC_BYTES = 4 + MIN_STRING_BYTES + 4 + 4 + 4;
int const MIN_MEAS_BYTES = 4 + 2 * MIN_STRING_BYTES + 8 + 8 + 4 + 4;
int const MIN_ENTRY_BYTES = 4 + MIN_STRING_BYTES + SiteInfo::minFileBytes + 2 + 2 + 4 + 3 * 2 + MIN_STRING_BYTES +
                            MIN_MEAS_BYTES + 5 * MIN_TUBELOC_BYTES + 2 * MIN_STRING_BYTES + 4 +
                            ProbeInfo::minFileBytes + UserInfo::minFileBytes + 4 + MIN_STRING_BYTES + 2 * 4;

// The positions of the sends under way, so that a handler that leaves the
// list during a send does not make a send skip the one after it.
JArray<int *> sends_under_way;

} // namespace

// ReportHandler

ReportHandler::ReportHandler() { handler_list.add(this); }

ReportHandler::ReportHandler(ReportHandler const &) {}

ReportHandler::~ReportHandler() {
  for (int i = 0; i < handler_list.getCount(); ++i) {
    if (handler_list[i] != this) continue;
    handler_list.remove(i);
    for (int s = 0; s < sends_under_way.getCount(); ++s)
      if (*sends_under_way[s] >= i) --*sends_under_way[s];
    return;
  }
}

void ReportHandler::reportMessageHandler(ReportMsg *) {}

void ReportHandler::SendReportMsg(Report *report, ReportMsgType type, int index) {
  ReportMsg msg(report, type, index);
  int position = 0; // the handler being called
  sends_under_way.add(&position);
  try {
    for (; position < handler_list.getCount(); ++position) handler_list[position]->reportMessageHandler(&msg);
  } catch (...) {
    sends_under_way.removeItem(&position);
    throw;
  }
  sends_under_way.removeItem(&position);
  msg.type = REPORT_MSG_SPENT;
  msg.report = nullptr;
}

// Report

Report::Report() : dirty(false), edited(false) {}

void Report::insertEntry(int index, ReportEntry const &entry, bool notify) {
  dirty = true;
  entries.insert(entry, index);
  if (notify) sendReportMsg(REPORT_MSG_INSERT_ENTRY, index);
}

void Report::removeEntry(int index) {
  dirty = true;
  entries.remove(index);
}

void Report::clearEntries(bool notify) {
  entries.resize(0);
  dirty = true;
  if (notify) sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
}

void Report::reset() {
  fileName.clear();
  clearEntries(true);
}

void Report::setIsEdited(bool isEdited) {
  bool changed = edited != isEdited;
  edited = isEdited;
  if (changed) sendReportMsg(REPORT_MSG_EDITED_CHANGED, 0);
}

// Reading appends each entry once it is read whole: a failure part way keeps
// the entries read before it and adds no half-read or empty ones. Nothing is
// made for the count: a count that the bytes cannot hold keeps the whole
// entries they do hold, and is refused once they run out.
void Report::IO(JFile &f) {
  int version = REPORT_VERSION;
  f.IO(&version);
  int countAt = f.getPos();
  int n = entries.getCount();
  f.IO(&n);
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) ::IO(f, &entries[i]);
    return;
  }
  if (n < 0) RefuseStoredCount(f, n, countAt, "report entry");
  entries.clear();
  for (int i = 0; i < n; ++i) {
    if (f.bytesLeft() < MIN_ENTRY_BYTES) RefuseStoredCount(f, n, countAt, "report entry");
    ReportEntry e;
    ::IO(f, &e);
    entries.add(e);
  }
}

namespace {

// A load that failed: a box, or a line in the message area when asked for no
// box; `note` says what became of a damaged file.
void ReportLoadFailure(TavikException const &e, int flags, JString const &path, JString const &note) {
  if (!(flags & Report::LOAD_NO_BOX)) {
    JString sentence(L"Could not load report.");
    if (note.notNull()) {
      sentence += L"\n";
      sentence += note;
    }
    e.popupMessage(LOAD_ERROR, "%S", &sentence);
    return;
  }
  JString line;
  if (path.notNull())
    line.set("Could not load report \"%S\". %S", &path, &e.text);
  else
    line.set("Could not load report. %S", &e.text);
  if (note.notNull()) {
    line += L" ";
    line += note;
  }
  line.replaceChar(L'\n', L' ');
  MessageAreaError(LOAD_ERROR, "%S", &line);
}

// Empties the report and reads it; false, with the failure, when the read failed.
bool LoadWith(Report &report, std::function<void()> const &read, TavikException &failure) {
  report.entries.resize(0);
  report.dirty = true;
  try {
    read();
    return true;
  } catch (TavikException &e) {
    failure = e;
    return false;
  }
}

void ReadReportFile(Report &report, JFile &f) {
  JFileHeader header;
  ReadHeader(f, header, Report::file_type);
  report.IO(f);
}

// A free name beside the file for a damaged copy: "<name>.damaged", then
// "<name>.damaged2", "<name>.damaged3", ...
JString DamagedName(JString const &path) {
  for (int n = 1;; ++n) {
    JString name;
    if (n == 1)
      name.set("%S.damaged", &path);
    else
      name.set("%S.damaged%d", &path, n);
    if (!FileExists(name)) return name;
  }
}

// Moves a damaged report file out of the way, so that what was read of it is
// never stored over it; gives the text that tells the user where it went.
JString KeepDamagedFile(Report &report, JString const &path, JString const &resolved) {
  JString aside = DamagedName(resolved);
  JString note;
  if (MoveFileW(resolved, aside)) {
    note.set("The damaged file was kept as \"%S\".", &aside);
    return note;
  }
  // It stays where it is: the report forgets the name, so nothing is stored over it.
  if (report.fileName == path) report.fileName.clear();
  note = L"The damaged file could not be kept aside: the report will not be stored over it.";
  return note;
}

void Announce(Report &report, int flags) {
  if (!(flags & Report::LOAD_NO_NOTICE)) report.sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
}

} // namespace

void Report::loadReport(JFile &f, int flags) {
  TavikException failure;
  if (!LoadWith(*this, [&] { ReadReportFile(*this, f); }, failure))
    ReportLoadFailure(failure, flags, JString(), JString());
  Announce(*this, flags);
}

// A missing file gives the empty report (a new cal has none yet); a file that
// is there but cannot be read whole is kept aside under a new name.
bool Report::loadReport(JString const &path, int flags) {
  if (path.isNull()) return false;
  if (flags & LOAD_REMEMBER) fileName = path;
  JFile f;
  TavikException failure;
  bool read = LoadWith(*this, [&] {
    f.setFileName(path);
    ReadReportFile(*this, f);
  }, failure);
  if (!read) {
    f.close();
    JString resolved = f.getPath();
    if (resolved.notNull() && FileExists(resolved)) {
      JString note = KeepDamagedFile(*this, path, resolved);
      ReportLoadFailure(failure, flags, path, note);
    } else if (!(flags & LOAD_NO_BOX)) {
      ReportLoadFailure(failure, flags, path, JString());
    }
  }
  Announce(*this, flags);
  return true;
}

// The caller's file gathers the writes only while the report is written.
bool Report::storeReport(JFile &f) {
  try {
    f.gatherWrites(STORE_GATHER_BYTES);
    WriteHeader(f, file_type, FILE_VERSION, 0);
    IO(f);
    f.gatherWrites(0);
    f.flush();
    clearIsDirty();
    return true;
  } catch (TavikException &e) {
    try {
      f.gatherWrites(0); // what was written goes on to the stream, as without gathering
    } catch (TavikException &) {
      // The store has failed already and says so.
    }
    e.popupMessage(STORE_ERROR, "Could not store report.");
    return false;
  }
}

// Written beside the old file and put in its place only when complete.
bool Report::storeReport(JString const &path, bool remember) {
  if (remember) fileName = path;
  try {
    JSafeStore out(path);
    out.file().gatherWrites(STORE_GATHER_BYTES);
    WriteHeader(out.file(), file_type, FILE_VERSION, 0);
    IO(out.file());
    out.commit();
    clearIsDirty();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(STORE_ERROR, "Could not store report.");
    return false;
  }
}

bool Report::storeReport() { return fileName.notNull() && storeReport(JString(fileName), false); }
