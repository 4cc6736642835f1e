// The data set's file and report operations the Lissajous view calls: the
// next, previous and current file, and report entries with the defect code.
#pragma once
#include <basislib/dataset.h>

inline void SetDefectCode(DataSet *ds, JString const &code) { ds->defect = code; }
inline bool ReadNextFile(DataSet *) { return false; }
inline bool ReadPrevFile(DataSet *) { return false; }
inline bool ReadCurFile(DataSet *) { return false; }
inline bool AddReport(DataSet *, Channel const *) { return false; }
inline bool CreateReportEntry(DataSet *, ReportEntry &, Channel const *) { return false; }
