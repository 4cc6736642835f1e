// Builders of project and ISIS database files, with the engine's own calls.
#include <testsupport/projectdb.h>
#include <sqlite3.h>
#include <stdexcept>
#include <windows.h>

namespace {

// The first call asks for the length, which includes the terminating null, so the string is made
// one shorter: "é" gives n = 3 and a string of 2 bytes. The second call writes its null over the
// string's own terminator.
std::string Utf8(std::wstring const &text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  return out;
}

// Owns one database connection and turns SQLite errors into exceptions. Builders keep it as a
// local variable, so the connection is closed when an error leaves them halfway.
class File {
public:
  explicit File(std::wstring const &path, bool create) {
    // Without `create` a missing file is an error; SQLite would otherwise make a new, empty
    // database at a mistyped path.
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(Utf8(path).c_str(), &db, flags, nullptr) != SQLITE_OK) fail("open");
  }
  ~File() { sqlite3_close_v2(db); }
  void exec(std::string const &sql) {
    char *msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      // The message is copied first, since SQLite allocated it and it has to be released before
      // the throw.
      std::string text = msg ? msg : "?";
      sqlite3_free(msg);
      throw std::runtime_error("builder: " + text + " in " + sql);
    }
  }
  // One row: each value a number, a text or a null (marked by the caller).
  sqlite3_stmt *prepare(std::string const &sql) {
    // The statement belongs to the caller, who binds its values and then passes it to done().
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sql.c_str());
    return st;
  }
  // Runs the statement and releases it before looking at the result, so it is released on failure
  // too. It is meant for statements that return no rows, as a row would count as a failure.
  void done(sqlite3_stmt *st) {
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail("insert");
  }
  // The text comes from the connection's most recent error, so call this before anything else uses
  // the connection.
  [[noreturn]] void fail(char const *what) { throw std::runtime_error(std::string("builder: ") + what + ": " + sqlite3_errmsg(db)); }

private:
  sqlite3 *db = nullptr;
};

// An empty text is a null, as ISIS leaves a field it has no value for.
void Text(sqlite3_stmt *st, int i, std::wstring const &text) {
  if (text.empty()) {
    sqlite3_bind_null(st, i);
    return;
  }
  // The length is in bytes, not characters: "AB" is 4. SQLITE_TRANSIENT makes SQLite copy the
  // text, so the string need not outlive the call.
  sqlite3_bind_text16(st, i, text.c_str(), static_cast<int>(text.size() * sizeof(wchar_t)), SQLITE_TRANSIENT);
}

// A negative number stands for no date and is stored as a null; 0 is stored as a value.
void Date(sqlite3_stmt *st, int i, double date) {
  if (date < 0) sqlite3_bind_null(st, i);
  else sqlite3_bind_double(st, i, date);
}

// Columns as the layer declares them.
std::string Tube3() {
  // The three columns that identify a tube, shared by several tables. Their defaults let the
  // sample rows below leave out `sec`.
  return "sec SHORT NOT NULL DEFAULT 0, row SHORT NOT NULL DEFAULT 0, col SHORT NOT NULL DEFAULT 0";
}
// T50("comp", true) gives "comp TEXT(50) NOT NULL COLLATE NOCASE". SQLite does not enforce the 50.
// The collation does matter: a unique index on such a column treats 'SET1' and 'set1' as
// duplicates.
std::string T50(char const *name, bool required = false) {
  return std::string(name) + " TEXT(50)" + (required ? " NOT NULL" : "") + " COLLATE NOCASE";
}

// Index names share one namespace across a SQLite database, so the table name goes in front;
// several tables here have a "primary_key". The dot in the result is why the name is quoted.
// `fields` is inserted as it stands, so a column that needs quotes must bring them.
void Index(File &f, char const *table, char const *name, char const *fields, bool unique) {
  f.exec(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX \"" + table + "." + name + "\" ON " + table +
         " (" + fields + ")");
}

// Builds the widest table of the set and gives it one row. The optional columns are added in the
// middle, so their place in the table depends on the shape.
void Report(File &f, ProjectDbShape const &s) {
  std::string sql = "CREATE TABLE report (recd_num INTEGER PRIMARY KEY AUTOINCREMENT, " + Tube3() + ", " +
                    T50("chan") + ", " + T50("meas_type") + ", volts SINGLE, phase SHORT, pcnt SHORT, " +
                    T50("defect") + ", " + T50("loc_land") + ", loc_off SINGLE, loc_pnt LONG, " + T50("beg_test") +
                    ", " + T50("end_test") + ", " + T50("site_code", true) + ", " + T50("outage", true) + ", " +
                    T50("comp", true) +
                    ", leg SHORT NOT NULL DEFAULT 1, cal_num SHORT NOT NULL DEFAULT 1, file_num SHORT NOT NULL "
                    "DEFAULT 0, id SHORT DEFAULT 0, " +
                    T50("from_land") + ", from_off SINGLE, from_pnt LONG, " + T50("to_land") +
                    ", to_off SINGLE, to_pnt LONG, dig_volts LONG, loc_dist SINGLE, " + T50("oper_type", true) + ", " +
                    T50("analyst_id", true) + ", " + T50("oper_id", true);
  // `util1` and `plan` come and go together but are not neighbours: `util2` stands between them
  // when it is present, which is why one flag is tested twice.
  if (s.reportUtil1AndPlan) sql += ", " + T50("util1");
  if (s.reportUtil2) sql += ", " + T50("util2");
  if (s.reportUtil1AndPlan) sql += ", plan TEXT(255) COLLATE NOCASE";
  sql += ", " + T50("probe_type") + ", " + T50("probe_model") + ", probe_size SHORT, " + T50("probe_sn") +
         ", entry_time DATETIME NOT NULL, file_name TEXT(255) COLLATE NOCASE, comment LONGTEXT COLLATE NOCASE)";
  f.exec(sql);
  Index(f, "report", "recd_num", "recd_num", true);
  Index(f, "report", "defect", "defect", false);
  Index(f, "report", "tube_id", "sec, row, col", false);
  // Names every column that is NOT NULL without a default; leaving out one of them would make the
  // insert fail. The optional columns are not mentioned, so the same row fits all shapes.
  f.exec("INSERT INTO report (row, col, defect, site_code, outage, comp, oper_type, analyst_id, oper_id, entry_time)"
         " VALUES (1, 1, 'NDD', 'SITE1', '2019', 'SG-A', 'PRI', 'AA1', 'AA1', 43500.5)");
}

// The newer shape has a `land_set` column and allows a name once in each set. The old one has
// neither, just two plain indexes, so there a name may repeat.
void Landmarks(File &f, ProjectDbShape const &s) {
  std::string sql = "CREATE TABLE landmarks (number SHORT NOT NULL DEFAULT 0, " + T50("type", true) + ", " +
                    T50("name", true) +
                    ", leg SHORT NOT NULL DEFAULT 0, pos SINGLE NOT NULL DEFAULT 0, angle SINGLE NOT NULL DEFAULT 0, "
                    "first_row SHORT NOT NULL DEFAULT 0, last_row SHORT NOT NULL DEFAULT 999";
  if (!s.oldLandmarks) sql += ", land_set LONG NOT NULL DEFAULT 0";
  f.exec(sql + ")");
  if (s.oldLandmarks) {
    Index(f, "landmarks", "number", "number", false);
    Index(f, "landmarks", "name", "name", false);
  } else {
    Index(f, "landmarks", "primary_key", "name, land_set", true);
  }
  // `land_set` is left out, so both rows fall into set 0 in the newer shape and the statements
  // work for the old one as well.
  f.exec("INSERT INTO landmarks (number, type, name, leg, pos) VALUES (0, 'TSH', 'TSH', 1, 0)");
  f.exec("INSERT INTO landmarks (number, type, name, leg, pos) VALUES (1, 'TSP', '01H', 1, 20.5)");
}

// One set with two entries. The old shape of the entry table has no entry number, colour or
// symbol, and so no unique index either.
void TubeSets(File &f, ProjectDbShape const &s) {
  // DESC is an SQL keyword, so the column name has to be quoted wherever it is used.
  f.exec("CREATE TABLE tube_sets (" + T50("name", true) + ", \"desc\" LONGTEXT COLLATE NOCASE)");
  Index(f, "tube_sets", "primary_key", "name", true);
  std::string sql = "CREATE TABLE tube_set_entry (" + T50("name", true);
  if (!s.oldTubeSetEntry) sql += ", entry_num LONG NOT NULL DEFAULT 0";
  sql += ", " + Tube3();
  if (!s.oldTubeSetEntry) sql += ", color LONG NOT NULL DEFAULT 0, symbol SHORT NOT NULL DEFAULT 0";
  f.exec(sql + ")");
  if (!s.oldTubeSetEntry) Index(f, "tube_set_entry", "primary_key", "name, entry_num", true);
  Index(f, "tube_set_entry", "name", "name", false);
  f.exec("INSERT INTO tube_sets (name) VALUES ('SET1')");
  for (int entry = 0; entry < 2; ++entry) {
    // Entry 0 is row 1, column 1 and entry 1 is row 2, column 5. The old shape gets the same two
    // tubes without their numbers.
    std::string where = entry ? "2, 5" : "1, 1";
    if (s.oldTubeSetEntry) f.exec("INSERT INTO tube_set_entry (name, row, col) VALUES ('SET1', " + where + ")");
    else
      f.exec("INSERT INTO tube_set_entry (name, entry_num, row, col) VALUES ('SET1', " + std::to_string(entry) + ", " +
             where + ")");
  }
}

// The two shapes identify a plan differently: the newer one by its name, the old one by site,
// component, outage and number together. Only the old shape gets sample rows.
void Plans(File &f, ProjectDbShape const &s) {
  std::string common = T50("probe_model") + ", " + T50("beg_test") + ", " + T50("end_test") +
                       ", create_time DATETIME NOT NULL, \"desc\" LONGTEXT COLLATE NOCASE";
  if (!s.oldPlans) {
    f.exec("CREATE TABLE plans (" + T50("name", true) + ", " + common + ")");
    Index(f, "plans", "primary_key", "name", true);
    f.exec("CREATE TABLE plan_entry (" + T50("name", true) + ", entry_num LONG NOT NULL DEFAULT 0, " + Tube3() +
           ", is_done BIT NOT NULL DEFAULT 0)");
    Index(f, "plan_entry", "primary_key", "name, entry_num", true);
    Index(f, "plan_entry", "name", "name", false);
    // Leaves before the old tables are made, as both shapes use the same two table names.
    return;
  }
  // The same four columns go into both tables, since they are what ties an entry to its plan.
  std::string key = T50("site_code") + ", " + T50("comp") + ", " + T50("outage") + ", plan_num LONG";
  f.exec("CREATE TABLE plans (" + key + ", file_name TEXT(255) COLLATE NOCASE, " + common + ")");
  Index(f, "plans", "plan_id", "site_code, comp, outage, plan_num", true);
  f.exec("CREATE TABLE plan_entry (" + key + ", entry_num LONG NOT NULL DEFAULT 0, " + Tube3() +
         ", is_done BIT NOT NULL DEFAULT 0, is_analyzed BIT DEFAULT 0)");
  // Not unique here, unlike in `plans`: a plan has several entries with the same key. The entry
  // number makes the next index unique.
  Index(f, "plan_entry", "plan_id", "site_code, comp, outage, plan_num", false);
  Index(f, "plan_entry", "primary_key", "site_code, comp, outage, plan_num, entry_num", true);
  f.exec("INSERT INTO plans (site_code, comp, outage, plan_num, file_name, create_time)"
         " VALUES ('SITE1', 'SG-A', '2019', 3, 'plans\\p3.pln', 43500.25)");
  // Both entries repeat the key of the plan above: 'SITE1', 'SG-A', '2019', 3. A changed value
  // there has to be changed here too, because no foreign key would report the mismatch.
  f.exec("INSERT INTO plan_entry (site_code, comp, outage, plan_num, entry_num, row, col)"
         " VALUES ('SITE1', 'SG-A', '2019', 3, 0, 1, 1)");
  f.exec("INSERT INTO plan_entry (site_code, comp, outage, plan_num, entry_num, row, col)"
         " VALUES ('SITE1', 'SG-A', '2019', 3, 1, 2, 5)");
}

// The table stays empty, so the tubes named by the sample set and plan have no row here. The old
// shape lacks the coordinates.
void Tubes(File &f, ProjectDbShape const &s) {
  std::string sql = "CREATE TABLE tubes (" + Tube3();
  if (!s.oldTubes) sql += ", x SINGLE NOT NULL DEFAULT 0, y SINGLE NOT NULL DEFAULT 0";
  f.exec(sql + ", is_periph BIT NOT NULL DEFAULT 0, is_marked BIT DEFAULT 0)");
  Index(f, "tubes", "primary_key", "sec, row, col", true);
  Index(f, "tubes", "marked", "is_marked", false);
}

// The table gets no rows. Its tube index starts with the row, where the other tables start with
// the section, so the field order is not interchangeable.
void Repairs(File &f) {
  f.exec("CREATE TABLE repairs (" + Tube3() + ", " + T50("repair_type", true) + ", " + T50("type") + ", " +
         T50("material") + ", " + T50("vendor") + ", " + T50("loc_land") +
         ", loc_off SINGLE DEFAULT 0, date_scheduled DATETIME NOT NULL, date_completed DATETIME, is_perm BIT DEFAULT "
         "-1, " +
         T50("heat1") + ", " + T50("heat2") + ", length SINGLE DEFAULT 0, " + T50("site_code") + ", " + T50("comp") +
         ", " + T50("outage") + ", reason TEXT(100) COLLATE NOCASE, comment LONGTEXT COLLATE NOCASE)");
  Index(f, "repairs", "tube_id", "row, col, sec", false);
  Index(f, "repairs", "repair", "repair_type", false);
}

// Makes one table that maps a number to a text. The number's column is called "index", an SQL
// keyword, so it is quoted both in the table and in the field list passed on.
void Alias(File &f, char const *table, char const *column) {
  f.exec(std::string("CREATE TABLE ") + table + " (\"index\" SHORT NOT NULL DEFAULT 0, " + T50(column, true) + ")");
  Index(f, table, "primary_key", "\"index\"", true);
}

} // namespace

// Sets each flag that the builders read. One added later needs a line here as well, or this shape
// silently takes its default.
ProjectDbShape ProjectDbShape::Oldest() {
  ProjectDbShape s;
  s.displayFormat = true;
  s.repairs = false;
  s.reportUtil1AndPlan = false;
  s.reportUtil2 = false;
  s.oldLandmarks = true;
  s.oldTubeSetEntry = true;
  s.oldPlans = true;
  s.oldTubes = true;
  s.aliasTables = false;
  return s;
}

void WriteProjectDatabase(std::wstring const &path, ProjectDbShape const &shape) {
  // Checked first because opening with the create flag also accepts an existing file, and the
  // builder would then work on a database it did not make.
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
    throw std::runtime_error("builder: the database file exists already");
  File f(path, true);
  // Small pages keep the fixtures small.
  f.exec("PRAGMA page_size = 1024");
  // One transaction around all tables saves a disk write per statement. If a builder throws,
  // COMMIT is not reached and SQLite rolls the work back when the connection closes.
  f.exec("BEGIN");
  Report(f, shape);
  if (shape.repairs) Repairs(f);
  Landmarks(f, shape);
  Plans(f, shape);
  TubeSets(f, shape);
  Tubes(f, shape);
  // The four alias tables are present together or not at all.
  if (shape.aliasTables) {
    Alias(f, "row_alias", "row");
    Alias(f, "col_alias", "col");
    Alias(f, "sec_alias", "sec");
    Alias(f, "leg_alias", "leg");
  }
  if (shape.displayFormat)
    f.exec("CREATE TABLE display_format (" + T50("table_name") + ", " + T50("field") + ", " + T50("format") + ")");
  f.exec("COMMIT");
}

// Writes the four tables even when the lists are empty. There is no test for an existing file
// here: if it already holds one of the tables, its CREATE TABLE fails and throws.
void WriteIsisDatabase(std::wstring const &path, IsisDb const &isis) {
  File f(path, true);
  // Has to come before the first table, since the page size of a database with content is not
  // changed by this statement alone.
  f.exec("PRAGMA page_size = 1024");
  f.exec("BEGIN");
  f.exec("CREATE TABLE IDENT (SITE VARCHAR(10), COMP VARCHAR(10))");
  // The inserts below name no columns and bind by position, so the order of these columns and of
  // the binds must be changed together.
  f.exec("CREATE TABLE EXAMDATA (PRIMEKEY INTEGER PRIMARY KEY, TUBEQUAD SMALLINT, TUBEROW SMALLINT,"
         " TUBECOL SMALLINT, EXAIVOLT DOUBLE, EXAIDEG INTEGER, EXAIDEPH INTEGER, EXAMCHAN VARCHAR(10),"
         " EXAMINDN VARCHAR(10), EXAMLEG VARCHAR(4), EXAMOUT VARCHAR(10), EXAMPERS VARCHAR(10), EXAMOPER VARCHAR(10),"
         " EXAILOC1 VARCHAR(10), EXAILOC3 REAL, EXAILOC4 REAL, EXAMREEL VARCHAR(10), EXAMTECH VARCHAR(10),"
         " EXAMDEXT VARCHAR(10), EXAMINSP VARCHAR(20), USRTEXT1 VARCHAR(40), USRTEXT2 VARCHAR(40), NOTEPTR TEXT,"
         " EXAMLOG DATETIME)");
  f.exec("CREATE TABLE REPRDATA (PRIMEKEY INTEGER PRIMARY KEY, TUBEQUAD SMALLINT, TUBEROW SMALLINT, TUBECOL SMALLINT,"
         " REPRDESC VARCHAR(30), PLUGTYPE VARCHAR(20), REPRISUD DATETIME, REPRCMPD DATETIME, HEAT1 VARCHAR(20),"
         " HEAT2 VARCHAR(20), FLAWLOC1 VARCHAR(10), FLAWLOC3 REAL, REPROUT VARCHAR(10), NOTEPTR TEXT)");
  f.exec("CREATE TABLE TUBEDATA (PRIMEKEY INTEGER PRIMARY KEY, TUBEQUAD SMALLINT, TUBEROW SMALLINT,"
         " TUBECOL SMALLINT, TUBESTAT VARCHAR(4))");
  // Without the row the table exists but is empty, which differs from a row whose site and
  // component are null.
  if (isis.identRow) {
    sqlite3_stmt *st = f.prepare("INSERT INTO IDENT VALUES (?, ?)");
    Text(st, 1, isis.site);
    Text(st, 2, isis.comp);
    f.done(st);
  }
  for (auto const &e : isis.exams) {
    sqlite3_stmt *st = f.prepare("INSERT INTO EXAMDATA VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                 " ?, ?, ?, ?, ?, ?)");
    // SQLite numbers parameters from 1. The running index saves counting by hand: the key is 1,
    // the tube 2 to 4, the three measured numbers 5 to 7.
    int i = 1;
    sqlite3_bind_int64(st, i++, e.primeKey);
    for (int v : {e.quad, e.row, e.col}) sqlite3_bind_int(st, i++, v);
    sqlite3_bind_double(st, i++, e.volt);
    sqlite3_bind_int64(st, i++, e.degrees);
    sqlite3_bind_int64(st, i++, e.depth);
    // Parameters 8 to 14, in column order. The list holds pointers so that the strings are not
    // copied.
    for (auto const *t : {&e.chan, &e.indication, &e.leg, &e.outage, &e.person, &e.oper, &e.loc1}) Text(st, i++, *t);
    sqlite3_bind_double(st, i++, e.loc3);
    sqlite3_bind_double(st, i++, e.loc4);
    for (auto const *t : {&e.reel, &e.tech, &e.extent, &e.plan, &e.text1, &e.text2, &e.note}) Text(st, i++, *t);
    // The index has reached 24, the last parameter; a negative time is stored as a null.
    Date(st, i, e.logged);
    f.done(st);
  }
  for (auto const &r : isis.repairs) {
    sqlite3_stmt *st = f.prepare("INSERT INTO REPRDATA VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Numbered by hand, so a new column in the middle of REPRDATA shifts the numbers after it.
    sqlite3_bind_int64(st, 1, r.primeKey);
    sqlite3_bind_int(st, 2, r.quad);
    sqlite3_bind_int(st, 3, r.row);
    sqlite3_bind_int(st, 4, r.col);
    Text(st, 5, r.description);
    Text(st, 6, r.plugType);
    Date(st, 7, r.scheduled);
    Date(st, 8, r.completed);
    Text(st, 9, r.heat1);
    Text(st, 10, r.heat2);
    Text(st, 11, r.flawLoc1);
    sqlite3_bind_double(st, 12, r.flawLoc3);
    Text(st, 13, r.outage);
    Text(st, 14, r.note);
    f.done(st);
  }
  for (auto const &t : isis.tubes) {
    sqlite3_stmt *st = f.prepare("INSERT INTO TUBEDATA VALUES (?, ?, ?, ?, ?)");
    sqlite3_bind_int64(st, 1, t.primeKey);
    sqlite3_bind_int(st, 2, t.quad);
    sqlite3_bind_int(st, 3, t.row);
    sqlite3_bind_int(st, 4, t.col);
    Text(st, 5, t.status);
    // A repeated key violates the primary key and makes done() throw, which abandons the rows of
    // all the tables, not just this one.
    f.done(st);
  }
  f.exec("COMMIT");
}

// The text may hold several statements. Unless it opens a transaction itself, each is committed on
// its own, so those before a failing one stay in effect.
void RunSql(std::wstring const &path, std::string const &sql) {
  File f(path, false);
  f.exec(sql);
}
