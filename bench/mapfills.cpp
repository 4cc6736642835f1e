// The map side of dbms at size: on a component of 10,000 tubes and a report
// table of 100,000 rows,
// - a query fill of one indication code (a tenth of the rows) executed and
//   mapped onto the model (target: under 100 ms), beside the same SQL stepped
//   by the database engine alone;
// - the map redrawn in its window on the screen as the program shows it
//   (invalidated and painted by the window's own paint), and a legend of five
//   entries (one of each type) repainted onto the model before it, beside a
//   plain copy of a bitmap of the screen's size timed in the same round
//   (aims: the redraw within 10 times the copy and within one 60 Hz frame).
// The database is made in the system's temporary folder and removed at the end.
// Run it under Wine on a project: scripts/with-project build/demo build/bench/bench_mapfills.exe
#include "benchsupport.h"
#include <dbms/boxfill.h>
#include <dbms/daoaccess.h>
#include <dbms/listfill.h>
#include <dbms/maplegend.h>
#include <dbms/patternfill.h>
#include <dbms/projectschema.h>
#include <dbms/queryfill.h>
#include <dbms/queryresult.h>
#include <dbms/randomfill.h>
#include <basislib/tubesheetmap.h>
#include <sqlite3.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfolder.h>
#include <tavik/jmainwin.h>
#include <testsupport/windowtest.h>
#include <cstdio>
#include <string>

namespace {

int const ROWS = 100, COLS = 100; // 10,000 tubes
int const REPORT_ROWS = 100000;
int const CODES = 10;             // one code is a tenth of the rows
int const ROUNDS = 5;
double const FRAME_60HZ = 1.0 / 60;
wchar_t const QUERY_SQL[] = L"SELECT sec, row, col FROM report WHERE defect = 'C03'";

// A square-pitch tube group of 100 rows and 100 columns, as the component builder lays one out.
void MakeModel() {
  SG.tubes.clear();
  SG.model_name = L"BENCH-SG";
  TubeGroup group;
  group.num_rows = ROWS;
  group.num_cols = COLS;
  group.pitch = 1.0f;
  group.tube_od = 0.875f;
  group.tube_id = 0.775f;
  SG.addTubeGroup(group);
  for (short r = 1; r <= ROWS; ++r)
    for (short c = 1; c <= COLS; ++c) {
      Tube t(r, c, 0);
      t.group = 0;
      t.grid_row = static_cast<short>(r - 1);
      t.grid_col = static_cast<short>(c - 1);
      t.center = JPoint<float>(static_cast<float>(c), static_cast<float>(r));
      t.periph = r == ROWS || c == 1 || c == COLS;
      SG.tubes.add(t);
    }
  SG.computeLimits();
}

std::string Narrow(std::wstring const &w) {
  std::string s;
  for (wchar_t c : w) s += static_cast<char>(c & 0x7F);
  return s;
}

// The report rows straight through the engine: tubes spread over the model,
// the codes C00 to C09 in turn.
bool FillReport(std::wstring const &path) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(Narrow(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO report (sec, row, col, defect, site_code, outage, comp, oper_type, analyst_id,"
                     " oper_id, entry_time) VALUES (0, ?1, ?2, ?3, 'S', 'O', 'C', 'PRI', 'AA1', 'AA1', 45000)",
                     -1, &st, nullptr);
  bool ok = st != nullptr;
  for (int i = 0; ok && i < REPORT_ROWS; ++i) {
    int tube = static_cast<int>((i * 7919LL) % (ROWS * COLS));
    char code[8];
    std::snprintf(code, sizeof code, "C%02d", i % CODES);
    sqlite3_bind_int(st, 1, tube / COLS + 1);
    sqlite3_bind_int(st, 2, tube % COLS + 1);
    sqlite3_bind_text(st, 3, code, -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return ok;
}

// The yardstick: the same SQL prepared and stepped by the engine, each row's three numbers read.
double EngineAlone(std::wstring const &path, int &rows) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(Narrow(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 0;
  double t0 = get_time();
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, Narrow(QUERY_SQL).c_str(), -1, &st, nullptr);
  long long sum = 0;
  rows = 0;
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_int(st, 2);
    ++rows;
  }
  sqlite3_finalize(st);
  double seconds = get_time() - t0;
  sqlite3_close_v2(db);
  return sum >= 0 ? seconds : 0;
}

double QueryFillRun(CDaoDatabase &db, QueryFill &fill) {
  double t0 = get_time();
  QueryResult result;
  if (!result.execute(&db, fill.query.queryName, fill.query.sqlText)) return -1;
  fill.mapRecords(nullptr, &result);
  return get_time() - t0;
}

// One entry of each type, selected over the model as their dialogs select them.
void MakeLegend(MapLegend &legend, QueryFill const &query) {
  auto *random = new PcntFill;
  random->percent = 10;
  random->randomSeed = 0;
  random->apply(nullptr);
  legend.addEntry(random, true);
  legend.addEntry(query.clone(), true);
  auto *list = new ListFill;
  for (short r = 1; r <= ROWS; r += 3) list->tubeList.add(ListFillTube(r, static_cast<short>(r % COLS + 1), 0));
  list->apply(nullptr);
  legend.addEntry(list, true);
  for (int i = 0; i < SG.numTube(); i += 997) SG[i].selected = true;
  auto *box = new BoxFill;
  box->radius = 3.0;
  box->apply(nullptr);
  legend.addEntry(box, true);
  for (int i = 0; i < SG.numTube(); ++i) SG[i].selected = false;
  auto *pattern = new PatternFill;
  pattern->apply(nullptr);
  legend.addEntry(pattern, true);
}

double Best(double a, double b) { return a < b ? a : b; }

// The window that holds the map widget; never shown.
class MapHolder : public JMainWin {
public:
  MapHolder() : JMainWin(L"Map") {}
};

} // namespace

int main() {
  RegisterMapFillTypes();
  RegisterToolkitClasses();
  MakeModel();
  JString folder = GetTempDir() + JString(L"bench_mapfills");
  CreateDirectoryW(folder, nullptr);
  JString path = folder + JString(L"\\report.mdb");
  DeleteFileW(path);
  bool ok = CreateProjectDatabase(path, 2000) && FillReport(std::wstring(path));
  if (!ok) {
    std::printf("Could not make the report table.\n");
    return 1;
  }

  // The query fill.
  QueryFill fill;
  fill.query.queryName = L"code C03";
  fill.query.sqlText = QUERY_SQL;
  double engine = 1e9, mapped = 1e9;
  int rows = 0;
  {
    CDaoDatabase db;
    db.Open(path);
    for (int r = 0; r < ROUNDS; ++r) {
      engine = Best(engine, EngineAlone(std::wstring(path), rows));
      double t = QueryFillRun(db, fill);
      if (t < 0) ok = false;
      mapped = Best(mapped, t);
    }
    db.Close();
  }

  // The legend repainted and the map redrawn into a screen-sized memory
  // context, as the map's window draws itself when it is exposed.
  int width = ScreenWidth(), height = ScreenHeight();
  static TestApplication application("Map Benchmark");
  JMainWin *main = new MapHolder;
  JArgList list = WindowArgs(0, 0, width, height, false);
  main->init(nullptr, &list);
  application.setMainWindow(main);
  TubesheetMap *map = MakeTubesheetMap(main->mainForm(), nullptr);
  main->mainForm()->attachForm(map, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  main->configureAll(false);
  main->show(true);
  PumpPending();
  map->set(&SG);
  map->fullScreen(false);
  PumpPending();
  MapLegend legend;
  MakeLegend(legend, fill);
  // The redraw as the program shows it: the map invalidated and painted by
  // its window's own paint, into the window's context on the screen.
  JMemDC memory(width, height), source(width, height);
  auto copy = [&] {
    return bench::Time([&] {
      BitBlt(memory.getHDC(), 0, 0, width, height, source.getHDC(), 0, 0, SRCCOPY);
      GdiFlush();
    });
  };
  auto redrawOnScreen = [&] {
    return bench::Time([&] {
      map->draw();
      UpdateWindow(map->getWindow());
      GdiFlush();
    });
  };
  bench::PairedTimes redraw = bench::PairedRounds(ROUNDS, redrawOnScreen, copy);
  bench::PairedTimes repaint = bench::PairedRounds(ROUNDS, [&] {
    legend.paintSymbols();
    redrawOnScreen();
  }, copy);
  int painted = 0;
  for (int i = 0; i < legend.numEntry(); ++i) painted += legend[i]->visible;

  std::printf("query fill: %d tubes, %d report rows, one code of %d (best of %d)\n", SG.numTube(), REPORT_ROWS,
              CODES, ROUNDS);
  std::printf("  the SQL stepped by the engine alone:   %9.3f ms  (%d rows)\n", engine * 1000, rows);
  std::printf("  executed and mapped:                   %9.3f ms  ratio %.2f  (%d hits, %d tubes; target: under "
              "100 ms, %s)\n",
              mapped * 1000, mapped / engine, fill.hits, fill.tubes.getCount(), mapped < 0.1 ? "within" : "beyond");
  std::printf("legend of %d entries painted (%d symbols) and the map redrawn in its window on the screen, %d x %d "
              "(the first round, then the median ratio of %d rounds, each beside the copy of its own round)\n",
              legend.numEntry(), painted, map->width(), map->height(), ROUNDS);
  std::printf("  %-34s %10s %10s %8s %10s %10s %8s\n", "", "cold ms", "copy ms", "ratio", "warm ms", "copy ms", "ratio");
  struct Line {
    char const *what;
    bench::PairedTimes const &t;
  } const lines[] = {{"map redraw, 10,000 tubes", redraw}, {"legend repaint and map redraw", repaint}};
  for (Line const &l : lines)
    std::printf("  %-34s %10.3f %10.3f %8.2f %10.3f %10.3f %8.2f  (one 60 Hz frame %.3f ms: %s)\n", l.what,
                bench::Ms(l.t.cold.figure), bench::Ms(l.t.cold.yardstick), l.t.cold.ratio(),
                bench::Ms(l.t.warm.figure), bench::Ms(l.t.warm.yardstick), l.t.warm.ratio(), FRAME_60HZ * 1000,
                bench::FrameWord(l.t.warm.figure));
  bench::ResultMs("map redraw of 10,000 tubes on screen, first", redraw.cold.figure, "copy of a bitmap that size",
                  redraw.cold.yardstick, "within 10 x");
  bench::ResultMs("map redraw of 10,000 tubes on screen, warm", redraw.warm.figure, "copy of a bitmap that size",
                  redraw.warm.yardstick, "within 10 x");
  bench::ResultMs("map redraw of 10,000 tubes on screen, warm", redraw.warm.figure, "one 60 Hz frame", FRAME_60HZ,
                  "within 1 x");
  bench::ResultMs("legend repaint and map redraw, warm", repaint.warm.figure, "copy of a bitmap that size",
                  repaint.warm.yardstick, "no aim set");
  application.setMainWindow(nullptr);
  delete main;
  DeleteFileW(path);
  RemoveDirectoryW(folder);
  return ok ? 0 : 1;
}
