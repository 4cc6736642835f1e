// The Anser CSV export: a data set's report as comma-separated 8-bit text for
// an outside analysis system, which takes no quotes: free texts that hold a
// comma or a line break have those written as blanks.
#pragma once
#include <basislib/report.h>
#include <string>

class DataSet;

// One data line ("D,...") or text line ("L ...") of an entry, with its line feed.
BASISLIB_API std::string AnserCSVLine(ReportEntry const &entry);
// The SG column: an integer of at most three characters after the first three
// characters of the file name without folder and extension; 0 without one.
BASISLIB_API int AnserCSVSteamGen(JString const &fileName);
// Writes the file for the data set's report, cal and current data file; false,
// after the error box, when it could not be written whole.
BASISLIB_API bool StoreAnserCSV(JString const &fileName, DataSet *ds);
