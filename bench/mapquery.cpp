// A map-style query over 100,000 report rows: the tubes whose pcnt is at
// least a macro's value (about 10,000 rows) run through QueryResult::execute
// with the macro given as the parameter's value, then getTubeCoord of every
// row's row and column (target: under 100 ms), outside a transaction and
// inside one (as the SQL dialog runs its queries), beside the same statement
// stepped through the engine's own calls, reading both numbers of every row,
// as the yardstick of this machine and run.
// The database is made in the system's temporary folder and removed at the end.
// Run it with scripts/bench mapquery.
#include <dbms/dbase.h>
#include <dbms/daoaccess.h>
#include <dbms/dbmsoptions.h>
#include <dbms/projectschema.h>
#include <dbms/queryresult.h>
#include <sqlite3.h>
#include <tavik/jfolder.h>
#include <tavik/jmemory.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

int const ROWS = 100000;
int const ROUNDS = 5;
int const MIN_PCNT = 90; // pcnt runs 0..99: a tenth of the rows

std::string Narrow(std::wstring const &text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c & 0x7F);
  return out;
}

// The report rows, written with the engine's own calls in one transaction.
bool Fill(std::wstring const &path) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(Narrow(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO report (row, col, pcnt, defect, chan, site_code, outage, comp, leg, cal_num,"
                         " file_num, oper_type, analyst_id, oper_id, entry_time)"
                         " VALUES (?1, ?2, ?3, 'PIT', 'RAW1', 'SITE1', '2024', 'SG-A', 1, 1, 0, 'PRI', 'AA1',"
                         " 'OP1', 45000)", -1,
                     &st, nullptr);
  bool ok = st != nullptr;
  for (int i = 0; i < ROWS && ok; ++i) {
    sqlite3_bind_int(st, 1, i % 120 + 1);
    sqlite3_bind_int(st, 2, i / 120 % 97 + 1);
    sqlite3_bind_int(st, 3, i * 37 % 100);
    ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) std::printf("fill: %s\n", sqlite3_errmsg(db));
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return ok;
}

// The yardstick: the statement with the value bound, stepped, both numbers read.
double PlainQuery(std::wstring const &path, int &rows) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(Narrow(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 0;
  double t0 = get_time();
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, "SELECT row, col FROM report WHERE pcnt >= ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, std::to_string(MIN_PCNT).c_str(), -1, SQLITE_TRANSIENT);
  long long sum = 0;
  rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1);
    ++rows;
  }
  sqlite3_finalize(st);
  double seconds = get_time() - t0;
  sqlite3_close_v2(db);
  if (sum < 0) std::printf("?");
  return seconds;
}

struct Timing {
  double total = 1e9, executed = 1e9;
};

// The query and the coordinates, once outside a transaction (a read statement
// and its file lock per record) and once inside one, as the SQL dialog runs.
void MapQuery(CDaoDatabase &db, bool inTransaction, int &rows, bool &ok, Timing &best) {
  std::unique_ptr<DbTransaction> transaction(inTransaction ? new DbTransaction(db) : nullptr);
  double t0 = get_time();
  QueryResult result;
  ok = result.execute(&db, JString(L"Over"), JString(L"SELECT row, col FROM report WHERE pcnt >= [MIN PCNT]"));
  double executed = get_time() - t0;
  rows = result.numRecords();
  int row = result.findField(L"row"), col = result.findField(L"col");
  long long sum = 0;
  for (int i = 0; i < rows; ++i) sum += result.getTubeCoord(i, row, 0) + result.getTubeCoord(i, col, 1);
  double seconds = get_time() - t0;
  if (sum < 0) std::printf("?");
  if (seconds < best.total) {
    best.total = seconds;
    best.executed = executed;
  }
}

double Best(double a, double b) { return a < b ? a : b; }

} // namespace

int main() {
  JString folder = GetTempDir() + JString(L"bench_mapquery");
  CreateDirectoryW(folder, nullptr);
  JString path = folder + JString(L"\\report.mdb");
  DeleteFileW(path);
  bool ok = CreateProjectDatabase(path, 2000) && Fill(std::wstring(path));
  // As the map's UPDATE runs a query entry: the macro gives the value, no dialog asks.
  MapUpdateRunning = true;
  DbmsOpt.userMacros.set(JString(L"[MIN PCNT]"), "%d", MIN_PCNT);
  double yardstick = 1e9;
  Timing outside, inside;
  int plainRows = 0, queryRows = 0;
  if (ok) {
    CDaoDatabase db;
    db.Open(path);
    for (int r = 0; r < ROUNDS && ok; ++r) {
      yardstick = Best(yardstick, PlainQuery(std::wstring(path), plainRows));
      MapQuery(db, false, queryRows, ok, outside);
      if (ok) MapQuery(db, true, queryRows, ok, inside);
    }
    db.Close();
  }
  if (!ok || plainRows != queryRows) {
    std::printf("The query failed (%d rows, %d by the engine).\n", queryRows, plainRows);
    ok = false;
  } else {
    std::printf("a map-style query of %d rows out of %d report rows (best of %d)\n", queryRows, ROWS, ROUNDS);
    std::printf("plain engine steps:             %9.3f ms\n", yardstick * 1000);
    for (auto const &run : {std::make_pair("", outside), std::make_pair(" in a transaction", inside)}) {
      Timing const &t = run.second;
      std::printf("QueryResult and getTubeCoord%s: %9.3f ms  ratio %.2f (target: under 100 ms)\n", run.first,
                  t.total * 1000, t.total / yardstick);
      std::printf("  of which QueryResult::execute %9.3f ms\n", t.executed * 1000);
    }
  }
  DeleteFileW(path);
  RemoveDirectoryW(folder);
  return ok ? 0 : 1;
}
