// One report entry of the analysis program's report model as one row of the
// table report.
#pragma once
#include <basislib/report.h>
#include <daodb/daodatabase.h>

// The record number the caller gives becomes recd_num; NO_RECORD_NUMBER lets
// the counter number the row. White space is removed from the entry's channel
// name and an entry time that is not valid becomes 0, in the entry itself.
// False (after the error box) when the row was refused; it is then not added.
unsigned long const NO_RECORD_NUMBER = static_cast<unsigned long>(-1);
bool UploadReportEntry(CDaoDatabase &db, ReportEntry &entry, unsigned long recordNumber = NO_RECORD_NUMBER);
