// One report entry as one row of the table report.
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <dbms/reportupload.h>
#include <cwctype>

namespace {

// Uses iswspace, so tabs are removed from a channel name as well as spaces.
int IsBlank(wint_t c) { return std::iswspace(c); }

// Shared by the three locations of an entry, which differ only in their column names. The distance
// loc_dist is written by the caller, since only the main location has that column.
void WriteLocation(CDaoRecordset &rs, TubeLoc const &loc, wchar_t const *land, wchar_t const *offset,
                   wchar_t const *point) {
  SetField(rs, land, loc.landmark);
  SetField(rs, offset, loc.offset);
  SetField(rs, point, static_cast<long>(loc.point));
}

// The fields in the order of the table; NDD entries carry no measurement.
void WriteEntry(CDaoRecordset &rs, ReportEntry &e, unsigned long recordNumber) {
  bool ndd = e.defect == L"NDD";
  // Without a number the field is left alone and the table's own counter fills it. After a row
  // with 4000 the next such row gets 4001.
  if (recordNumber != NO_RECORD_NUMBER) SetField(rs, L"recd_num", static_cast<long>(recordNumber));
  SetField(rs, L"outage", e.outage);
  SetField(rs, L"site_code", e.site.site_code);
  SetField(rs, L"leg", e.leg);
  SetField(rs, L"cal_num", e.calNum);
  SetField(rs, L"comp", e.site.comp_name);
  SetField(rs, L"file_num", static_cast<long>(e.fileNum));
  SetField(rs, L"id", e.id);
  SetField(rs, L"row", e.row);
  SetField(rs, L"col", e.col);
  SetField(rs, L"sec", e.sec);
  // This changes the caller's entry, also for NDD. It must come before the test below, so that a
  // name made only of blanks counts as empty: " RAW 1\t" becomes "RAW1", "  " becomes nothing.
  e.chan.removeChars(IsBlank);
  if (!ndd && e.chan.notNull()) SetField(rs, L"chan", e.chan);
  // An invalid measurement leaves all five columns null, the percentage included, even if e.pcnt
  // is above 0.
  if (!ndd && e.meas.isValid()) {
    SetField(rs, L"meas_type", e.meas.type_name);
    SetField(rs, L"volts", e.meas.volts);
    SetField(rs, L"dig_volts", static_cast<long>(e.meas.amplitude));
    SetField(rs, L"phase", e.meas.angle);
    // A percentage of 0 is stored as null, not as 0.
    if (e.pcnt > 0) SetField(rs, L"pcnt", static_cast<long>(e.pcnt));
  }
  // Also a change to the caller's entry: a time of -5 becomes 0 and is stored as 1/1/1970.
  if (!e.entryTime.isValid()) e.entryTime = 0L;
  SetField(rs, L"entry_time", e.entryTime);
  // With true as the last argument an empty text leaves the column null. Without it, as for
  // analyst_id, the empty text is handed to the schema, which refuses it.
  SetField(rs, L"defect", e.defect, true);
  if (!ndd && e.loc.isValid()) {
    WriteLocation(rs, e.loc, L"loc_land", L"loc_off", L"loc_pnt");
    SetField(rs, L"loc_dist", e.loc.pos);
  }
  if (!ndd && e.fromLoc.isValid()) WriteLocation(rs, e.fromLoc, L"from_land", L"from_off", L"from_pnt");
  if (!ndd && e.toLoc.isValid()) WriteLocation(rs, e.toLoc, L"to_land", L"to_off", L"to_pnt");
  SetField(rs, L"beg_test", e.begTest.landmark, true);
  SetField(rs, L"end_test", e.endTest.landmark, true);
  SetField(rs, L"probe_type", e.probe.type, true);
  SetField(rs, L"probe_model", e.probe.model, true);
  SetField(rs, L"probe_size", static_cast<long>(e.probe.size));
  SetField(rs, L"probe_sn", e.probe.serial, true);
  SetField(rs, L"oper_type", e.operType);
  SetField(rs, L"analyst_id", e.analyst.id);
  SetField(rs, L"oper_id", e.oper.id);
  SetField(rs, L"file_name", e.fileName, true);
  SetField(rs, L"util1", e.util1, true);
  SetField(rs, L"util2", e.util2, true);
  SetField(rs, L"plan", e.plan, true);
  SetField(rs, L"comment", e.comment, true);
}

} // namespace

// Begins no transaction of its own, so a caller can put many entries into one. The entry is not
// const because WriteEntry tidies its channel and time; those changes stay even when the upload
// fails.
bool UploadReportEntry(CDaoDatabase &db, ReportEntry &entry, unsigned long recordNumber) {
  try {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, L"report");
    rs.AddNew();
    WriteEntry(rs, entry, recordNumber);
    // The row comes into being only here. If a field is refused earlier, the exception skips this
    // line and no part of the row is kept.
    rs.Update();
    rs.Close();
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1021), "Could not upload report entry.");
    return false;
  }
}
