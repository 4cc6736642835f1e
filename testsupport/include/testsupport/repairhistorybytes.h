// The option files of the tube database's repairs and history dialogs,
// written field by field from their record layouts: "repairs.opt" ("Repair
// Options" 1: the view, the outage filter, the type filter) and "history.opt"
// ("DBMS History Options" 1: the history file, the outage mode, the outage
// filters and the defect filters, each record with its version).
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace repairhistorybytes {

inline ByteWriter RepairOptionsFile(int view, std::wstring const &outageFilter, std::wstring const &typeFilter,
                                    int version = 1) {
  ByteWriter w;
  w.fileHeader(L"Repair Options", version, 0);
  w.i32(view).jstring(outageFilter).jstring(typeFilter);
  return w;
}

struct Outage {
  std::wstring outage;
  bool use = false;
  int version = 1;
};

struct Defect {
  std::wstring code;
  int count = 0;
  double minVolts = -0.01;
  int minPcnt = -1;
  bool use = true;
  int version = 1;
};

inline ByteWriter HistoryOptionsFile(std::wstring const &historyFile, int outageMode,
                                     std::vector<Outage> const &outages, std::vector<Defect> const &defects,
                                     int version = 1) {
  ByteWriter w;
  w.fileHeader(L"DBMS History Options", version, 0);
  w.jstring(historyFile).i32(outageMode);
  w.count(static_cast<int64_t>(outages.size()));
  for (Outage const &o : outages) w.i32(o.version).jstring(o.outage).u8(o.use ? 1 : 0);
  w.count(static_cast<int64_t>(defects.size()));
  for (Defect const &d : defects)
    w.i32(d.version).jstring(d.code).i32(d.count).f64(d.minVolts).i32(d.minPcnt).u8(d.use ? 1 : 0);
  return w;
}

} // namespace repairhistorybytes
