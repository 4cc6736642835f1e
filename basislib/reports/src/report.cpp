#include <basislib/recordio.h>
#include <basislib/report.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <functional>

JString Report::file_type BASIS_GLOBAL(BASIS_REPORT_FILE_TYPE)("Tolvaran Report");
JArray<ReportHandler *> ReportHandler::handler_list BASIS_GLOBAL(BASIS_REPORT_HANDLERS);

namespace {

ERRCODE const LOAD_ERROR(2, 1104);
ERRCODE const STORE_ERROR(2, 1105);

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
// the entries read before it and adds no half-read or empty ones.
void Report::IO(JFile &f) {
  int version = REPORT_VERSION;
  f.IO(&version);
  int n = IOCount(f, entries.getCount(), MIN_ENTRY_BYTES, "report entry");
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) ::IO(f, &entries[i]);
    return;
  }
  entries.clear();
  for (int i = 0; i < n; ++i) {
    ReportEntry e;
    ::IO(f, &e);
    entries.add(e);
  }
}

namespace {

// Empties the report, reads it, reports a failure unless asked not to, and
// announces the new contents unless asked not to (also after a failure).
void LoadWith(Report &report, int flags, std::function<void()> const &read) {
  report.entries.resize(0);
  report.dirty = true;
  try {
    read();
  } catch (TavikException &e) {
    if (!(flags & Report::LOAD_NO_BOX)) e.popupMessage(LOAD_ERROR, "Could not load report.");
  }
  if (!(flags & Report::LOAD_NO_NOTICE)) report.sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
}

void ReadReportFile(Report &report, JFile &f) {
  JFileHeader header;
  ReadHeader(f, header, Report::file_type);
  report.IO(f);
}

} // namespace

void Report::loadReport(JFile &f, int flags) {
  LoadWith(*this, flags, [&] { ReadReportFile(*this, f); });
}

bool Report::loadReport(JString const &path, int flags) {
  if (path.isNull()) return false;
  if (flags & LOAD_REMEMBER) fileName = path;
  LoadWith(*this, flags, [&] {
    JFile f(path);
    ReadReportFile(*this, f);
  });
  return true;
}

void Report::storeReport(JFile &f) {
  try {
    WriteHeader(f, file_type, FILE_VERSION, 0);
    IO(f);
    f.flush();
    clearIsDirty();
  } catch (TavikException &e) {
    e.popupMessage(STORE_ERROR, "Could not store report.");
  }
}

// Written beside the old file and put in its place only when complete.
void Report::storeReport(JString const &path, bool remember) {
  if (remember) fileName = path;
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), file_type, FILE_VERSION, 0);
    IO(out.file());
    out.commit();
    clearIsDirty();
  } catch (TavikException &e) {
    e.popupMessage(STORE_ERROR, "Could not store report.");
  }
}

void Report::storeReport() {
  if (fileName.notNull()) storeReport(JString(fileName), false);
}
