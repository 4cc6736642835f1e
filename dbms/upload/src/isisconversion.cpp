// The conversion of ISIS databases: the backup, the project's tables, and
// ISIS's examination records, repairs and tube lists copied into them.
#include <basislib/project.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <dbms/isisconversion.h>
#include <dbms/projectschema.h>
#include <dbms/reportupload.h>
#include <tavik/jwaitcursor.h>
#include <tavik/jwindow.h>
#include <cwctype>

namespace {

// Converts an ISIS database in place, after copying its file. ConvertIsisDatabase leads: backup,
// project tables, examinations, repairs, tube lists, and the tables must exist before the three
// later parts insert into them. Examinations pass row by row through a ReportEntry, because their
// fields need translation, and go in under one transaction; repairs and tube lists are copied by
// SQL statements alone. IsisIdentity carries the site and component from IDENT, which examinations
// and repairs put into each row.
struct IsisIdentity {
  JString site;
  JString comp;
};

// SITE and COMP of IDENT: the last row counts; none gives empty texts.
IsisIdentity ReadIdentity(CDaoDatabase &db) {
  IsisIdentity id;
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, L"SELECT SITE, COMP\nFROM IDENT");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    GetField(rs, L"SITE", id.site);
    GetField(rs, L"COMP", id.comp);
  }
  id.site.stripSpaces();
  id.comp.stripSpaces();
  return id;
}

JString Stripped(CDaoRecordset &rs, wchar_t const *field) {
  JString text;
  GetField(rs, field, text);
  text.stripSpaces();
  return text;
}

// The digits of the text as a decimal number taken as 16 bits; a negative
// value is 0.
short CalNumber(JString const &reel) {
  // Non-digits are skipped and the value is cut to 16 bits at each digit, so a long text cannot
  // overflow it. "CAL0123" gives 123 and "65537" gives 1, while "40000" is negative as a short and
  // ends as 0.
  unsigned value = 0;
  for (int i = 0; i < reel.length(); ++i)
    if (reel[i] >= L'0' && reel[i] <= L'9') value = (value * 10 + static_cast<unsigned>(reel[i] - L'0')) & 0xFFFF;
  short cal = static_cast<short>(static_cast<unsigned short>(value));
  return cal < 0 ? 0 : cal;
}

// A six-character extent that does not begin with "F/L" is two landmarks of three.
void SetExtent(ReportEntry &e, JString extent) {
  extent.toUpper();
  // "tshtec" becomes TSH as the begin and TEC as the end. Any other length, or a text starting
  // with "F/L", goes whole into the begin landmark and leaves the end untouched.
  if (extent.length() == 6 && !extent.beginsWith(JString(L"F/L"))) {
    e.begTest.landmark = extent(0, 3);
    e.endTest.landmark = extent(3, 6);
  } else {
    e.begTest.landmark = extent;
  }
}

// Order matters here: the voltage is read before the defect and the first location before the
// second, because the later values are derived from the earlier ones. A field read here must also
// be listed in EXAMINATIONS.
void ReadRecord(CDaoRecordset &rs, IsisIdentity const &id, ReportEntry &e) {
  GetField(rs, L"TUBEQUAD", e.sec);
  GetField(rs, L"TUBEROW", e.row);
  GetField(rs, L"TUBECOL", e.col);
  GetField(rs, L"EXAIVOLT", e.meas.volts);
  if (e.meas.volts > 0) e.meas.type_name = L"Vxx";
  long number = 0;
  GetField(rs, L"EXAIDEG", number);
  e.meas.angle = number;
  GetField(rs, L"EXAIDEPH", number);
  e.pcnt = static_cast<int>(number);
  e.chan = Stripped(rs, L"EXAMCHAN");
  e.defect = Stripped(rs, L"EXAMINDN");
  // Only an entry with neither an indication nor a voltage counts as NDD; with 1.2 volts and no
  // indication the defect stays empty.
  if (e.defect.isNull() && e.meas.volts == 0) e.defect = L"NDD";
  JString leg = Stripped(rs, L"EXAMLEG");
  leg.toUpper();
  // Only O and C give 0, in either case of letter; anything else, an empty leg included, gives 1.
  e.leg = leg == L"O" || leg == L"C" ? 0 : 1;
  e.outage = Stripped(rs, L"EXAMOUT");
  if (e.outage.isNull()) e.outage = Proj.getOutage();
  e.analyst.id = Stripped(rs, L"EXAMPERS");
  if (e.analyst.id.isNull()) e.analyst.id = L"UNKNOWN";
  e.oper.id = Stripped(rs, L"EXAMOPER");
  if (e.oper.id.isNull()) e.oper.id = L"UNKNOWN";
  e.loc.landmark = Stripped(rs, L"EXAILOC1");
  GetField(rs, L"EXAILOC3", e.loc.offset);
  GetField(rs, L"EXAILOC4", e.toLoc.offset);
  // An offset of 0 means that there is no second location, so its landmark stays unset.
  if (e.toLoc.offset != 0) e.toLoc.landmark = e.loc.landmark;
  e.calNum = CalNumber(Stripped(rs, L"EXAMREEL"));
  e.probe.type = Stripped(rs, L"EXAMTECH");
  SetExtent(e, Stripped(rs, L"EXAMDEXT"));
  e.plan = Stripped(rs, L"EXAMINSP");
  e.util1 = Stripped(rs, L"USRTEXT1");
  e.util2 = Stripped(rs, L"USRTEXT2");
  e.comment = Stripped(rs, L"NOTEPTR");
  GetField(rs, L"EXAMLOG", e.entryTime);
  // The database's own identity comes first, and the project's values fill in only what IDENT
  // leaves empty.
  e.site.site_code = id.site.notNull() ? id.site : Proj.siteCode();
  e.site.comp_name = id.comp.notNull() ? id.comp : Proj.compName();
  e.operType = L"PRI";
}

bool CanConvert(CDaoDatabase &db) { return db.IsOpen() && db.CanUpdate(); }

// The window may be null, in which case progress is simply not shown.
void Message(JWindow *window, char const *fmt, int n = 0) {
  if (window) window->mprintf(fmt, n);
}

wchar_t const EXAMINATIONS[] =
    L"SELECT PRIMEKEY, TUBEQUAD, TUBEROW, TUBECOL, EXAIVOLT, EXAIDEG,\n       EXAIDEPH, EXAMCHAN, EXAMINDN, EXAMLEG, "
    L"EXAMOUT, EXAMPERS,\n       EXAMOPER, EXAILOC1, EXAILOC3, EXAILOC4, EXAMREEL, EXAMTECH,\n       EXAMDEXT, "
    L"EXAMINSP, USRTEXT1, USRTEXT2, NOTEPTR, EXAMLOG\nFROM EXAMDATA\nORDER BY PRIMEKEY";

// The identity's texts reach the statement as parameters (an empty one as null).
wchar_t const REPAIRS[] =
    L"INSERT INTO repairs (sec, row, col, repair_type, type, date_scheduled, date_completed,\n"
    L"                     heat1, heat2, loc_land, loc_off, site_code, comp, outage, comment)\n"
    L"SELECT TUBEQUAD, TUBEROW, TUBECOL, REPRDESC, PLUGTYPE, REPRISUD, REPRCMPD,\n"
    L"       HEAT1, HEAT2, FLAWLOC1, FLAWLOC3, [IsisSite], [IsisComp], REPROUT, NOTEPTR\n"
    L"FROM REPRDATA\nORDER BY PRIMEKEY";

// The Unicode character U+25CF in decimal, stored as the symbol of a tube set's entries.
int const FILLED_CIRCLE = 9679;
long const BLUE = 16711680;

} // namespace

// The second condition keeps a converted database from being taken for an ISIS one again, since
// the conversion adds the table report.
bool IsIsisDatabase(CDaoDatabase &db) { return TableExists(db, L"EXAMDATA") && !TableExists(db, L"report"); }

void ConvertIsisExaminations(JWindow *window, CDaoDatabase &db) {
  if (!CanConvert(db)) return;
  DbTransaction transaction(db);
  if (!transaction.began()) return;
  IsisIdentity id = ReadIdentity(db);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, EXAMINATIONS);
  int count = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    ReportEntry entry;
    long key = 0;
    GetField(rs, L"PRIMEKEY", key);
    ReadRecord(rs, id, entry);
    // PRIMEKEY becomes the record number, so records keep their ISIS numbering. UploadReportEntry
    // has already shown the error when it returns false; the rollback then takes back the records
    // added before it as well.
    if (!UploadReportEntry(db, entry, static_cast<unsigned long>(key))) {
      transaction.rollback();
      return;
    }
    // Reports each hundredth record only: 250 records give messages at 100 and 200.
    if (++count % 100 == 0) Message(window, "Converting ISIS record %5D ...", count);
  }
  rs.Close();
  if (transaction.commit()) Message(window, "Done");
}

void ConvertIsisRepairs(CDaoDatabase &db) {
  if (!CanConvert(db)) return;
  try {
    IsisIdentity id = ReadIdentity(db);
    CDaoQueryDef query(&db);
    query.Create(nullptr, REPAIRS);
    // Unlike the examinations, repairs do not fall back on the project's site and component: what
    // IDENT lacks is stored as null.
    query.SetParamValue(L"IsisSite", id.site.isNull() ? COleVariant::Null() : COleVariant(id.site));
    query.SetParamValue(L"IsisComp", id.comp.isNull() ? COleVariant::Null() : COleVariant(id.comp));
    query.Execute(dbFailOnError);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1022), "Could not convert ISIS REPRDATA.");
  }
}

void ConvertIsisTubeLists(CDaoDatabase &db) {
  if (!CanConvert(db)) return;
  // The statements run in this order because each set is named in tube_sets before its entries are
  // added. A failure ends the loop, so the statements after it are not run.
  JString statements[4];
  statements[0] = L"INSERT INTO tube_sets (name)\nVALUES ('PL');";
  statements[1].set("INSERT INTO tube_set_entry (name, entry_num, sec, row, col, color, symbol)\nSELECT 'PL', "
                    "PRIMEKEY, TUBEQUAD, TUBEROW, TUBECOL, 0, %d\nFROM TUBEDATA\nWHERE TUBESTAT = 'PL'",
                    FILLED_CIRCLE);
  statements[2] = L"INSERT INTO tube_sets (name)\nVALUES ('IN');";
  statements[3].set("INSERT INTO tube_set_entry (name, entry_num, sec, row, col, color, symbol)\nSELECT 'IN', "
                    "PRIMEKEY, TUBEQUAD, TUBEROW, TUBECOL, %d, %d\nFROM TUBEDATA\nWHERE TUBESTAT = 'IN'",
                    static_cast<int>(BLUE), FILLED_CIRCLE);
  try {
    for (auto const &sql : statements) db.Execute(sql, dbFailOnError);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1023), "Could not convert ISIS TUBEDATA.");
  }
}

void ConvertIsisDatabase(JWindow *window, CDaoDatabase &db) {
  if (!CanConvert(db)) return;
  JString name = db.GetName();
  JString backup = DatabaseBackupPath(name);
  // FALSE lets the copy replace an earlier backup of the same name. It has to come before any
  // table is created, as the conversion changes the file itself.
  if (!CopyFileW(name, backup, FALSE)) {
    // Fetched at once, before another system call can replace the error code of the failed copy.
    JString why = GetWin32Error();
    ErrorBox(window, ERRCODE(DBMS_MODULE, 1111),
             "Could not back up the ISIS database \"%S\" to \"%S\".\n\nIt will not be converted.\n\n%S", &name,
             &backup, &why);
    return;
  }
  JWaitCursor wait(true);
  CreateProjectTables(db);
  ConvertIsisExaminations(window, db);
  ConvertIsisRepairs(db);
  ConvertIsisTubeLists(db);
}
