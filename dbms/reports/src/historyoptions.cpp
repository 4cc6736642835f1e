#include <dbms/historyoptions.h>
#include <basislib/recordio.h>

namespace {

// The smallest records: the version, an empty text and the flags and numbers.
int const MIN_OUTAGE_BYTES = 4 + MIN_STRING_BYTES + 1;
int const MIN_DEFECT_BYTES = 4 + MIN_STRING_BYTES + 4 + 8 + 4 + 1;

} // namespace

void IO(JFile &f, OutageFilter *filter) {
  int version = 1;
  f.IO(&version); // not looked at
  f.IO(&filter->outage);
  f.IO(&filter->use);
}

void IO(JFile &f, DefectFilter *filter) {
  int version = 1;
  f.IO(&version); // not looked at
  f.IO(&filter->code);
  f.IO(&filter->count);
  f.IO(&filter->minVolts);
  f.IO(&filter->minPcnt);
  f.IO(&filter->use);
}

DBMSHistoryOptions::DBMSHistoryOptions() : historyFile(L"history\\tolvaran\\project.hst"), outageMode(0) {
  fileName = L"config\\dbms\\history.opt";
  typeName = L"DBMS History Options";
  version = 1;
}

void DBMSHistoryOptions::IO(JFile &f, int) {
  JString file = historyFile;
  int mode = outageMode;
  JArray<OutageFilter> outageList = outages;
  JArray<DefectFilter> defectList = defects;
  f.IO(&file);
  f.IO(&mode);
  // The counts are checked against the bytes left before a row is made.
  IOArray(f, outageList, MIN_OUTAGE_BYTES, "outage filter");
  IOArray(f, defectList, MIN_DEFECT_BYTES, "defect filter");
  if (!Reading(f)) return;
  historyFile = file;
  outageMode = mode;
  outages = outageList;
  defects = defectList;
}
