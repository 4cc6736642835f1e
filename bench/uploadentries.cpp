// Uploading 10,000 report entries into the project database's table report
// with UploadReportEntry in one transaction (target: under 1 second), beside
// a plain prepared insert of the same rows with the engine's own calls into
// a database of the same schema, as the yardstick of this machine and run.
// The databases are made in the system's temporary folder and removed at the end.
// Run it under Wine on a project: scripts/with-project build/demo build/bench/bench_upload.exe
#include <dbms/daoaccess.h>
#include <dbms/dbvalues.h>
#include <dbms/projectschema.h>
#include <dbms/reportupload.h>
#include <sqlite3.h>
#include <tavik/jfolder.h>
#include <tavik/jmemory.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int const ENTRIES = 10000;
int const ROUNDS = 3;

// The fields are filled from the entry's number alone, so each call gives the same rows and both
// sides insert equal data. Entry 500, for instance, gets file number 500, calibration 2, row 21,
// column 16, defect NDD and 2.5 volts. File numbers start again at 0 with entry 9999, which has
// calibration 20 where entry 0 has 1.
std::vector<ReportEntry> Entries() {
  static wchar_t const *const codes[] = {L"NDD", L"VOL", L"WAR", L"DNT", L"PIT"};
  std::vector<ReportEntry> list(ENTRIES);
  for (int i = 0; i < ENTRIES; ++i) {
    ReportEntry &e = list[static_cast<size_t>(i)];
    e.fileName.set("ecdata\\000001.CAL\\%04d_%03d_%03d_000.DAT", i % 9999, i % 120 + 1, i % 97 + 1);
    e.fileNum = i % 9999;
    e.site.site_code = L"SITE1";
    e.site.comp_name = L"SG-A";
    e.leg = static_cast<short>(i % 2);
    e.outage = L"2024";
    e.calNum = static_cast<short>(i / 500 + 1);
    e.id = static_cast<short>(i % 4);
    e.row = static_cast<short>(i % 120 + 1);
    e.col = static_cast<short>(i % 97 + 1);
    e.chan = L"RAW1";
    e.defect = codes[i % 5];
    e.meas.type_name = L"Vpp";
    // The divisor is a double, so the hundredths survive: the values run from 0.50 to 3.49.
    e.meas.volts = 0.5 + (i % 300) / 100.0;
    e.meas.angle = i % 180;
    e.meas.amplitude = i % 5000;
    e.pcnt = i % 100;
    // The cast comes before the division, which gives offsets of 0.0 to 4.9; dividing as integers
    // would leave whole numbers only.
    e.loc = TubeLoc("02H", static_cast<float>(i % 50) / 10);
    e.loc.point = i % 8000;
    e.loc.pos = static_cast<float>(i % 600);
    e.begTest.landmark = L"TEH";
    e.endTest.landmark = L"TEC";
    e.probe.type = L"BOBBIN";
    e.probe.model = L"B-610";
    e.probe.serial = L"SN1";
    e.probe.size = 610;
    e.operType = L"PRI";
    e.analyst.id = L"AA1";
    e.oper.id = L"OP1";
    e.entryTime = 1712138400L + i;
    e.comment = L"benchmark entry";
  }
  return list;
}

// Keeps the low seven bits of each character, which leaves ASCII unchanged; the texts built by
// Entries are all ASCII.
std::string Utf8(JString const &text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text[i] & 0x7F);
  return out;
}

// The yardstick: the same rows through one prepared statement of the engine.
double PlainInsert(std::wstring const &path, std::vector<ReportEntry> const &entries) {
  sqlite3 *db = nullptr;
  std::string file;
  for (wchar_t c : path) file += static_cast<char>(c & 0x7F);
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 0;
  // Emptied before the clock starts, so that each round inserts into an empty table and the
  // deletion is not timed.
  sqlite3_exec(db, "DELETE FROM report", nullptr, nullptr, nullptr);
  double t0 = get_time();
  // Without an open transaction SQLite would commit every insert by itself, and the time would be
  // mostly that of the commits.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *st = nullptr;
  // Prepared once for all rows, inside the timed part. The parameter numbers follow the order of
  // the column list, and the bind calls below use the same numbers, so a column added or moved
  // changes all three.
  sqlite3_prepare_v2(db,
                     "INSERT INTO report (outage, site_code, leg, cal_num, comp, file_num, id, row, col, sec, chan,"
                     " meas_type, volts, dig_volts, phase, pcnt, entry_time, defect, loc_land, loc_off, loc_pnt,"
                     " loc_dist, beg_test, end_test, probe_type, probe_model, probe_size, probe_sn, oper_type,"
                     " analyst_id, oper_id, file_name, comment)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,"
                     " ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33)",
                     -1, &st, nullptr);
  for (ReportEntry const &e : entries) {
    // SQLITE_TRANSIENT makes the engine take its own copy during the call; the string from Utf8 is
    // gone when the statement ends, before sqlite3_step reads the value.
    auto text = [st](int i, JString const &s) { sqlite3_bind_text(st, i, Utf8(s).c_str(), -1, SQLITE_TRANSIENT); };
    text(1, e.outage);
    text(2, e.site.site_code);
    sqlite3_bind_int(st, 3, e.leg);
    sqlite3_bind_int(st, 4, e.calNum);
    text(5, e.site.comp_name);
    sqlite3_bind_int(st, 6, e.fileNum);
    sqlite3_bind_int(st, 7, e.id);
    sqlite3_bind_int(st, 8, e.row);
    sqlite3_bind_int(st, 9, e.col);
    sqlite3_bind_int(st, 10, e.sec);
    text(11, e.chan);
    text(12, e.meas.type_name);
    // Rounded to single precision first, so 0.51 is bound as about 0.50999999.
    sqlite3_bind_double(st, 13, static_cast<float>(e.meas.volts));
    sqlite3_bind_int(st, 14, e.meas.amplitude);
    sqlite3_bind_int(st, 15, static_cast<int>(e.meas.angle));
    sqlite3_bind_int(st, 16, e.pcnt);
    sqlite3_bind_double(st, 17, DateTimeToVariant(e.entryTime).date);
    text(18, e.defect);
    text(19, e.loc.landmark);
    sqlite3_bind_double(st, 20, e.loc.offset);
    sqlite3_bind_int(st, 21, e.loc.point);
    sqlite3_bind_double(st, 22, e.loc.pos);
    text(23, e.begTest.landmark);
    text(24, e.endTest.landmark);
    text(25, e.probe.type);
    text(26, e.probe.model);
    sqlite3_bind_int(st, 27, e.probe.size);
    text(28, e.probe.serial);
    text(29, e.operType);
    text(30, e.analyst.id);
    text(31, e.oper.id);
    text(32, e.fileName);
    text(33, e.comment);
    if (sqlite3_step(st) != SQLITE_DONE) std::printf("plain insert: %s\n", sqlite3_errmsg(db));
    // A statement that has been stepped must be reset before it takes new bindings. Old bindings
    // outlast the reset, but all 33 are set again for the next row.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // The commit belongs to the measured time, as it does in Upload.
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  double seconds = get_time() - t0;
  sqlite3_close_v2(db);
  return seconds;
}

// The list is taken by value: the copy is made before the clock starts, and whatever
// UploadReportEntry changes in an entry does not reach the next round.
double Upload(CDaoDatabase &db, std::vector<ReportEntry> entries, bool &ok) {
  db.Execute(L"DELETE FROM report");
  double t0 = get_time();
  DbTransaction transaction(db);
  // The call stands before "&& ok", so the remaining entries are still uploaded after one has
  // failed, and a failure stays recorded.
  for (ReportEntry &e : entries) ok = UploadReportEntry(db, e) && ok;
  ok = transaction.commit() && ok;
  return get_time() - t0;
}

double Best(double a, double b) { return a < b ? a : b; }

} // namespace

int main() {
  JString folder = GetTempDir() + JString(L"bench_upload");
  CreateDirectoryW(folder, nullptr);
  JString uploaded = folder + JString(L"\\uploaded.mdb"), plain = folder + JString(L"\\plain.mdb");
  // Files left by an interrupted run would otherwise still be there when the databases are
  // created; when there are none, the calls just fail.
  DeleteFileW(uploaded);
  DeleteFileW(plain);
  bool ok = CreateProjectDatabase(uploaded, 2000) && CreateProjectDatabase(plain, 2000);
  std::vector<ReportEntry> entries = Entries();
  // Start values far above any real round, so that the first time measured replaces them.
  double yardstick = 1e9, upload = 1e9;
  if (ok) {
    CDaoDatabase db;
    db.Open(uploaded);
    // The two sides take turns within a round, so a slow spell of the machine tends to touch both.
    // A failed upload ends the rounds.
    for (int r = 0; r < ROUNDS && ok; ++r) {
      yardstick = Best(yardstick, PlainInsert(std::wstring(plain), entries));
      upload = Best(upload, Upload(db, entries, ok));
    }
  }
  if (!ok) {
    std::printf("The upload failed.\n");
  } else {
    std::printf("uploading %d report entries in one transaction (best of %d)\n", ENTRIES, ROUNDS);
    std::printf("plain prepared insert:  %9.3f ms  %9.0f rows/s\n", yardstick * 1000, ENTRIES / yardstick);
    // A ratio above 1 means UploadReportEntry took longer than the plain insert. The target is
    // only printed; the exit code tells of failures, not of speed.
    std::printf("UploadReportEntry:      %9.3f ms  %9.0f rows/s  ratio %.2f (target: under 1 s)\n", upload * 1000,
                ENTRIES / upload, upload / yardstick);
  }
  DeleteFileW(uploaded);
  DeleteFileW(plain);
  // Removes only an empty folder, hence after both files are deleted.
  RemoveDirectoryW(folder);
  return ok ? 0 : 1;
}
