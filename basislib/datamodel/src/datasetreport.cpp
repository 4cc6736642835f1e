// Report entries of a data set: making an entry from the data set's state and
// the defect's required parts, keeping the report in file and location order,
// the "NDD" rules, the open cal's report file and the per-file counters of the
// cal entries; and the open cal's summary.
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/defectlist.h>
#include <basislib/logon.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>

namespace {

ERRCODE const NON_DATA_ENTRY(2, 1037);
ERRCODE const NOT_A_DEFECT(2, 1038);
ERRCODE const ENTRY_FAILED(2, 1039);

wchar_t const NDD[] = L"NDD";

// The required parts of an entry that the data set has now.
int PresentParts(DataSet const &ds, Defect const &def, Channel const *chan) {
  int present = 0;
  if (chan && chan->pcnt >= 1) present |= DEFECT_REQ_PCNT;
  if (ds.defect.notNull()) present |= DEFECT_REQ_CODE;
  if (def.acceptsChannel(chan ? chan->number : -1)) present |= DEFECT_REQ_CHAN;
  if (chan && chan->meas.isValid()) present |= DEFECT_REQ_MEAS;
  if (ds.cur_loc.isValid()) present |= DEFECT_REQ_LOC;
  if (ds.from_loc.isValid()) present |= DEFECT_REQ_FROM;
  if (ds.to_loc.isValid()) present |= DEFECT_REQ_TO;
  if (ds.begin_loc.isValid()) present |= DEFECT_REQ_BEG;
  if (ds.end_loc.isValid()) present |= DEFECT_REQ_END;
  return present;
}

// Entries that belong to no data file of the cal are passed over by the
// per-file rules. Entries of this report model keep no channel lists of their
// own, so only entries without a file number are such.
bool BelongsToNoFile(ReportEntry const &e) { return e.fileNum == -1; }

} // namespace

// Making entries

int DataSet::convertDataPoint(int point) const {
  // Rotating-probe screens resample their scans and would turn the point back
  // into the file's own sample; no such screen resamples yet.
  return point;
}

bool DataSet::createReportEntry(ReportEntry &entry, Channel const *chan) {
  if (!LogonOpt.isValid()) {
    InfoBox("Please logon and enter your ID.");
    status_text = L"Must logon first";
    return false;
  }
  Defect def;
  if (!DefLst.lookupDefect(defect, &def)) {
    ErrorBox(NOT_A_DEFECT, "\"%S\" is not a valid defect.", &defect);
    status_text.set("%S is not a valid defect", &defect);
    return false;
  }
  entry.fileName = GetRelPath(header.file_name);
  entry.outage = Proj.getOutage();
  entry.site = Proj.site;
  entry.leg = static_cast<short>(header.leg);
  entry.calNum = static_cast<short>(header.cal_num);
  entry.fileNum = static_cast<int>(header.entry_number);
  entry.row = static_cast<short>(header.row);
  entry.col = static_cast<short>(header.col);
  entry.sec = static_cast<short>(header.sec);
  entry.fromLoc = from_loc;
  entry.fromLoc.point = convertDataPoint(from_loc.point);
  entry.toLoc = to_loc;
  entry.toLoc.point = convertDataPoint(to_loc.point);
  entry.entryTime.setCurrent();
  entry.probe = header.probe;
  entry.pusherDir = header.pusher_dir;
  entry.operType = name;
  entry.analyst = LogonOpt.user;
  entry.oper = header.oper[0];
  entry.firstPoint = convertDataPoint(center_point - liss_before);
  entry.lastPoint = convertDataPoint(liss_after + center_point);
  entry.lissBefore = meas_liss_before;
  entry.lissAfter = meas_liss_after;
  entry.lissCenter = meas_center;
  if (chan) {
    entry.span = chan->span;
    entry.balX = chan->bal.x;
    entry.balY = chan->bal.y;
  }
  if (defect == NDD) entry.defect = NDD;

  // Each required part is taken into the entry when the data set has it.
  int present = PresentParts(*this, def, chan);
  int taken = def.required & present;
  if (taken & DEFECT_REQ_PCNT) entry.pcnt = chan->pcnt;
  if (taken & DEFECT_REQ_CODE) {
    entry.defect = defect;
    if (defect == NDD) entry.setFlag(ReportEntry::NDD_FLAG);
  }
  if (taken & DEFECT_REQ_MEAS) entry.meas = chan->meas;
  if (taken & DEFECT_REQ_LOC) {
    entry.loc = cur_loc;
    entry.loc.point = convertDataPoint(cur_loc.point);
  }
  if (taken & DEFECT_REQ_BEG) entry.begTest = begin_loc;
  if (taken & DEFECT_REQ_END) entry.endTest = end_loc;
  JString missing = def.missingLines(present);
  if (missing.notNull()) {
    ErrorBox(ENTRY_FAILED, "Report entry failed.\n\nTo enter a \"%S\" you need to:\n%S", &defect, &missing);
    status_text = L"Could not add report";
    return false;
  }

  if (Optn.checkNDD()) {
    if (defect == NDD ? !deleteFileEntries() : !deleteNDDEntry()) {
      status_text = defect == NDD ? L"Could not delete file entries" : L"Could not delete NDD entry";
      return false;
    }
  }
  if (def.isRequiredField(DEFECT_REQ_CHAN) && chan) {
    entry.chan = chan->getChanLabel(CHAN_NAME_ID);
    entry.rawChan = static_cast<short>(numRawChan());
    entry.chanIndex = static_cast<short>(chan->number);
  }
  entry.defect.replaceChar(L'_', L' ');
  return true;
}

bool DataSet::addReport(Channel const *chan) {
  if (cur_file < 0 || cur_file >= cal.numEntry()) return false;
  if (cal[cur_file].type != CAL_ENTRY_DATA) {
    MessageAreaError(NON_DATA_ENTRY, "Cannot add report for non data file entry %d.", cur_file);
    return false;
  }
  ReportEntry entry;
  if (!createReportEntry(entry, chan)) return false;
  insertReportEntry(entry);
  if (from_loc.isValid() || to_loc.isValid()) {
    from_loc.clear();
    to_loc.clear();
    DataAccessor::labelAllLoc(dset, -1);
  }
  return true;
}

void DataSet::insertReportEntry(ReportEntry const &e) {
  int k = e.fileNum;
  int n = report.numEntry();
  while (n > 0) {
    int j = n - 1;
    while (j > 0 && BelongsToNoFile(report[j])) --j;
    if (k >= report[j].fileNum) break;
    n = j;
  }
  int p = e.loc.point;
  if (p != -1)
    while (n > 0 && report[n - 1].fileNum == k && report[n - 1].loc.point > p) --n;
  report.insertEntry(n, e, !is_auto_mode);
  ++file_report_count;
  last_entry = n;
}

// Removing a file's entries

namespace {

// Removes, from the last entry to the first, the entries `doomed` picks; the
// question is asked once, at the first of them. False when the user declines.
template <class Pick> bool RemoveAfterAsking(Report &report, Pick doomed, JString const &question) {
  bool asked = false;
  for (int i = report.numEntry() - 1; i >= 0; --i) {
    if (!doomed(report[i])) continue;
    if (!asked) {
      if (QuestionBox(nullptr, MB_YESNO, "%S", &question) != IDYES) return false;
      asked = true;
    }
    report.removeEntry(i);
  }
  return true;
}

} // namespace

bool DataSet::deleteFileEntries() {
  int file = getCurFileNum();
  return RemoveAfterAsking(
      report, [file](ReportEntry const &e) { return !BelongsToNoFile(e) && e.fileNum == file; },
      JString("There are report entries for this file.\nAdding an NDD entry will cause them to be deleted.\n"
              "Are you sure you want to do this?"));
}

bool DataSet::deleteNDDEntry() {
  int file = getCurFileNum();
  JString question;
  question.set("There is an NDD entry for file %d.\nAdding another entry will cause it to be deleted.\n"
               "Are you sure you wish to delete the NDD entry for this file?",
               cur_file);
  return RemoveAfterAsking(
      report, [file](ReportEntry const &e) { return e.fileNum == file && e.defect == NDD; }, question);
}

// Counters and notices

int DataSet::updateReportCount() {
  if (cur_file < 0 || cur_file >= cal.numEntry()) return file_report_count = -1;
  int file = getCurFileNum(), count = 0;
  for (int i = 0; i < report.numEntry(); ++i)
    if (!BelongsToNoFile(report[i]) && report[i].fileNum == file) ++count;
  return file_report_count = count;
}

void DataSet::updateReportDisp() {
  if (last_entry >= 0 && last_entry < report.numEntry()) report.sendReportMsg(REPORT_MSG_INSERT_ENTRY, last_entry);
}

// The report as a whole

void DataSet::setReport(Report const &r) {
  JString ownFile = report.fileName;
  report = r;
  report.fileName = ownFile;
  for (int i = 0; i < report.numEntry(); ++i) report[i].operType = name;
  report.storeReport();
  report.sendReportMsg(REPORT_MSG_NEW_REPORT, 0);
}

JString DataSet::calReportFileName() const {
  JString path;
  path.set("reports\\%05d_%S.rep", calNum(), &name);
  return path;
}

void DataSet::loadCalReport() {
  if (report.fileName.notNull()) report.storeReport();
  report.loadReport(calReportFileName(), Report::LOAD_REMEMBER | Report::LOAD_NO_BOX);
}

void DataSet::qaReport() {
  int numEntry = cal.numEntry();
  if (numEntry == 0) return;
  int highest = -1;
  for (int i = 0; i < numEntry; ++i) {
    cal[i].report_count = 0;
    if (cal[i].file_num > highest) highest = cal[i].file_num;
  }
  if (highest == -1) return;
  for (int i = 0; i < report.numEntry(); ++i) {
    int file = report[i].fileNum;
    if (BelongsToNoFile(report[i]) || file < 0 || file > highest || file >= numEntry) continue;
    ++cal[file].report_count;
  }
  countDuplicates();
}

int DataSet::cmp_cal_ent(CalEntry *const *a, CalEntry *const *b) {
  CalEntry const &x = **a, &y = **b;
  if (x.type != y.type) return x.type < y.type ? -1 : 1;
  if (x.row != y.row) return x.row < y.row ? -1 : 1;
  if (x.col != y.col) return x.col < y.col ? -1 : 1;
  if (x.sec != y.sec) return x.sec < y.sec ? -1 : 1;
  if (x.file_num != y.file_num) return x.file_num < y.file_num ? -1 : 1;
  return 0;
}

namespace {
bool SameGroup(CalEntry const &a, CalEntry const &b) {
  if (a.type != b.type) return false;
  return a.type != CAL_ENTRY_DATA || (a.row == b.row && a.col == b.col && a.sec == b.sec);
}
} // namespace

void DataSet::countDuplicates() {
  JArray<CalEntry *> sorted;
  for (int i = 0; i < cal.numEntry(); ++i) sorted.add(&cal[i]);
  sorted.sort(&DataSet::cmp_cal_ent);
  for (int first = 0; first < sorted.getCount();) {
    int end = first + 1;
    while (end < sorted.getCount() && SameGroup(*sorted[first], *sorted[end])) ++end;
    for (int i = first; i < end; ++i) {
      sorted[i]->dup_index = i - first + 1;
      sorted[i]->dup_count = end - first;
    }
    first = end;
  }
}

// The open cal's summary

void DataSet::loadCalSummary() { summary.load(this); }

void DataSet::storeCalSummary(Summary const &s) {
  summary.text = s.text;
  summary.header = s.header;
  summary.fileName = s.fileName;
  summary.legOverride = s.legOverride;
  summary.store(this);
}
