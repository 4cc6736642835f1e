// The project database's tables, written down as data, and their builders.
#include <dbms/daoaccess.h>
#include <dbms/projectschema.h>
#include <tavik/japp.h>
#include <vector>

// Builds a project database from tables written as lists of field and index specs. Build turns one
// such list into one DAO table, and the Create...Table functions differ only in the lists, error
// number and message they hand it. CreateProjectTables runs them and then adds the relations,
// which need both of their tables to exist. CreateProjectDatabase makes the file around this,
// stores the format year as a property under the name below, and deletes the file again if
// anything fails. DAO exceptions are caught here, shown in a box and turned into false, so callers
// check the result instead of catching.
wchar_t const FORMAT_YEAR_PROPERTY[] = L"Format Year";

namespace {

// These texts go to CreateField as validation rules. They are conditions on the field's own value,
// so the field is not named: a sec of 1000 breaks this one, 0 and 999 keep it.
wchar_t const TUBE_NUMBER[] = L">= 0 and <= 999";
wchar_t const PERCENT[] = L">= 0 and <= 100";
wchar_t const COUNT[] = L">= 0";
// Allows -1, 0, 1 and 2. Only the leg of landmarks uses it; the leg of report is created without a
// rule.
wchar_t const LANDMARK_LEG[] = L">= -1 and <= 2";

// One field, in the order in which Build passes the members to CreateField. An empty string stands
// for no default or no rule.
struct FieldSpec {
  wchar_t const *name;
  short type;
  long size;
  // Text even for numeric and boolean fields, such as "0" or "999".
  wchar_t const *defaultValue;
  wchar_t const *rule;
  char const *flags;
};

// One index. The columns count in the order given, and slots left out of the braces are null:
// tube_id of report fills three, so Build passes CreateIndex a null fourth field.
struct IndexSpec {
  wchar_t const *name;
  int flags;
  wchar_t const *fields[4];
};

FieldSpec Text50(wchar_t const *name, char const *flags = "---") { return {name, dbText, 50, L"", L"", flags}; }
FieldSpec Plain(wchar_t const *name, short type, char const *flags = "---") { return {name, type, 0, L"", L"", flags}; }
// A tube coordinate. It defaults to 0, so a row inserted without a sec, for example, is stored
// with sec 0 and still keeps the rule.
FieldSpec Tube(wchar_t const *name) { return {name, dbInteger, 0, L"0", TUBE_NUMBER, "R--"}; }

// The table definition with its fields and indexes, appended; a failure is
// shown with the table's own message (which may name the table with %U) and
// leaves no table.
bool Build(CDaoDatabase &db, wchar_t const *name, std::vector<FieldSpec> const &fields,
           std::vector<IndexSpec> const &indexes, int errorNumber, char const *message) {
  // The table lives only in the local object until Append. An exception from any field or index
  // therefore skips Append, and the database keeps no half-built table.
  try {
    CDaoTableDef table(&db);
    table.Create(name);
    for (auto const &f : fields) CreateField(table, f.name, f.type, f.size, f.defaultValue, f.rule, f.flags);
    for (auto const &i : indexes)
      CreateIndex(table, i.name, i.flags, i.fields[0], i.fields[1], i.fields[2], i.fields[3], L"");
    table.Append();
    return true;
  } catch (CDaoException &e) {
    // The name is passed for every table, but only a message with a %U in it, such as that of the
    // alias tables, makes use of it.
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, errorNumber), message, name);
    return false;
  }
}

int const UNIQUE_PRIMARY = INDEX_PRIMARY | INDEX_UNIQUE;

// Folders of a new file's path that are not there yet.
void MakeFolders(JString const &path) {
  // Creates each folder in turn from the left, as CreateDirectoryW makes one level only. For
  // C:\a\b\x.mdb it skips C:, makes C:\a, then C:\a\b; x.mdb has no backslash after it and is left
  // to the caller. The search starts at 1 so that a leading backslash gives no empty folder name
  // and p[at - 1] stays in range.
  std::wstring p(static_cast<wchar_t const *>(path), static_cast<size_t>(path.length()));
  for (size_t at = p.find(L'\\', 1); at != std::wstring::npos; at = p.find(L'\\', at + 1)) {
    if (p[at - 1] == L':') continue;
    // The result is ignored because a folder that exists already fails too. If one is really
    // missing, creating the database in it fails and reports that.
    CreateDirectoryW(p.substr(0, at).c_str(), nullptr);
  }
}

} // namespace

bool CreateReportTable(CDaoDatabase &db) {
  // recd_num is the only unique key. The tube_id index over sec, row and col is not unique, so one
  // tube can have many report rows.
  return Build(db, L"report",
               {{L"recd_num", dbLong, 0, L"", L"", "R-A"},
                Tube(L"sec"),
                Tube(L"row"),
                Tube(L"col"),
                Text50(L"chan"),
                Text50(L"meas_type"),
                Plain(L"volts", dbSingle),
                Plain(L"phase", dbInteger),
                {L"pcnt", dbInteger, 0, L"", PERCENT, "---"},
                Text50(L"defect"),
                Text50(L"loc_land"),
                Plain(L"loc_off", dbSingle),
                Plain(L"loc_pnt", dbLong),
                Text50(L"beg_test"),
                Text50(L"end_test"),
                Text50(L"site_code", "R--"),
                Text50(L"outage", "R--"),
                Text50(L"comp", "R--"),
                {L"leg", dbInteger, 0, L"1", L"", "R--"},
                {L"cal_num", dbInteger, 0, L"1", COUNT, "R--"},
                {L"file_num", dbInteger, 0, L"0", COUNT, "R--"},
                {L"id", dbInteger, 0, L"0", L"", "---"},
                Text50(L"from_land"),
                Plain(L"from_off", dbSingle),
                Plain(L"from_pnt", dbLong),
                Text50(L"to_land"),
                Plain(L"to_off", dbSingle),
                Plain(L"to_pnt", dbLong),
                Plain(L"dig_volts", dbLong),
                Plain(L"loc_dist", dbSingle),
                Text50(L"oper_type", "R--"),
                Text50(L"analyst_id", "R--"),
                Text50(L"oper_id", "R--"),
                Text50(L"util1"),
                Text50(L"util2"),
                {L"plan", dbText, 0, L"", L"", "---"},
                Text50(L"probe_type"),
                Text50(L"probe_model"),
                Plain(L"probe_size", dbInteger),
                Text50(L"probe_sn"),
                Plain(L"entry_time", dbDate, "R--"),
                {L"file_name", dbText, 255, L"", L"", "---"},
                Plain(L"comment", dbMemo)},
               {{L"recd_num", UNIQUE_PRIMARY, {L"recd_num"}},
                {L"outage", 0, {L"outage"}},
                {L"cal_num", 0, {L"cal_num"}},
                {L"defect", 0, {L"defect"}},
                {L"volts", 0, {L"volts"}},
                {L"chan", 0, {L"chan"}},
                {L"loc_land", 0, {L"loc_land"}},
                {L"phase", 0, {L"phase"}},
                {L"pcnt", 0, {L"pcnt"}},
                {L"oper_type", 0, {L"oper_type"}},
                {L"tube_id", 0, {L"sec", L"row", L"col"}}},
               1005, "Could not create 'report' table.");
}

bool CreateRepairsTable(CDaoDatabase &db) {
  // Neither index is unique, so a tube may have several repairs, even of the same type. Here
  // tube_id starts with row, while in report it starts with sec; a search by sec alone gets no
  // help from this one.
  return Build(db, L"repairs",
               {Tube(L"sec"),
                Tube(L"row"),
                Tube(L"col"),
                Text50(L"repair_type", "R--"),
                Text50(L"type", "-Z-"),
                Text50(L"material", "-Z-"),
                Text50(L"vendor", "-Z-"),
                Text50(L"loc_land", "-Z-"),
                {L"loc_off", dbSingle, 0, L"0", L"", "---"},
                Plain(L"date_scheduled", dbDate, "R--"),
                Plain(L"date_completed", dbDate),
                {L"is_perm", dbBoolean, 0, L"1", L"", "---"},
                Text50(L"heat1"),
                Text50(L"heat2"),
                {L"length", dbSingle, 0, L"0", L"", "---"},
                Text50(L"site_code"),
                Text50(L"comp"),
                Text50(L"outage"),
                {L"reason", dbText, 100, L"", L"", "-Z-"},
                Plain(L"comment", dbMemo, "-Z-")},
               {{L"tube_id", 0, {L"row", L"col", L"sec"}}, {L"repair", 0, {L"repair_type"}}}, 1006,
               "Could not create 'repairs' table.");
}

bool CreateLandmarksTable(CDaoDatabase &db) {
  // The key is name plus land_set, so the same landmark name may appear once in each set. The
  // defaults 0 and 999 for first_row and last_row span the whole range that TUBE_NUMBER allows for
  // a row.
  return Build(db, L"landmarks",
               {{L"number", dbInteger, 0, L"0", COUNT, "R--"},
                Text50(L"type", "R--"),
                Text50(L"name", "R--"),
                {L"leg", dbInteger, 0, L"0", LANDMARK_LEG, "R--"},
                {L"pos", dbSingle, 0, L"0", L"", "R--"},
                {L"angle", dbSingle, 0, L"0", L"", "R--"},
                {L"first_row", dbInteger, 0, L"0", COUNT, "R--"},
                {L"last_row", dbInteger, 0, L"999", COUNT, "R--"},
                {L"land_set", dbLong, 0, L"0", COUNT, "R--"}},
               {{L"primary_key", UNIQUE_PRIMARY, {L"name", L"land_set"}}}, 1007, "Could not create 'landmarks' table.");
}

bool CreatePlansTable(CDaoDatabase &db) {
  // name has to be unique here because plan_entry refers to a plan by it through the relation
  // plans_rel.
  return Build(db, L"plans",
               {Text50(L"name", "R--"), Text50(L"probe_model"), Text50(L"beg_test"), Text50(L"end_test"),
                Plain(L"create_time", dbDate, "R--"), Plain(L"desc", dbMemo, "-Z-")},
               {{L"primary_key", UNIQUE_PRIMARY, {L"name"}}}, 1008, "Could not create 'plans' table.");
}

bool CreatePlanEntryTable(CDaoDatabase &db) {
  // Entries of one plan share its name and differ by entry_num. The second index, on name alone,
  // is not unique, as a plan has many entries.
  return Build(db, L"plan_entry",
               {Text50(L"name", "R--"), {L"entry_num", dbLong, 0, L"0", COUNT, "R--"}, Tube(L"sec"), Tube(L"row"),
                Tube(L"col"), {L"is_done", dbBoolean, 0, L"0", L"", "R--"}},
               {{L"primary_key", UNIQUE_PRIMARY, {L"name", L"entry_num"}}, {L"name", 0, {L"name"}}}, 1009,
               "Could not create 'plan_entry' table.");
}

bool CreateTubeSetsTable(CDaoDatabase &db) {
  // Paired with tube_set_entry in the same way as plans with plan_entry: the unique name is what
  // tubes_rel refers to.
  return Build(db, L"tube_sets", {Text50(L"name", "R--"), Plain(L"desc", dbMemo, "-Z-")},
               {{L"primary_key", UNIQUE_PRIMARY, {L"name"}}}, 1010, "Could not create 'tube_sets' table.");
}

bool CreateTubeSetEntryTable(CDaoDatabase &db) {
  return Build(db, L"tube_set_entry",
               {Text50(L"name", "R--"), {L"entry_num", dbLong, 0, L"0", COUNT, "R--"}, Tube(L"sec"), Tube(L"row"),
                Tube(L"col"), {L"color", dbLong, 0, L"0", L"", "R--"}, {L"symbol", dbInteger, 0, L"0", L"", "R--"}},
               {{L"primary_key", UNIQUE_PRIMARY, {L"name", L"entry_num"}}, {L"name", 0, {L"name"}}}, 1011,
               "Could not create 'tube_set_entry' table.");
}

bool CreateTubesTable(CDaoDatabase &db) {
  // One row per tube, as sec, row and col together are the key. The same three numbers in report,
  // repairs and the entry tables are not tied to this table by a relation.
  return Build(db, L"tubes",
               {Tube(L"sec"), Tube(L"row"), Tube(L"col"), {L"x", dbSingle, 0, L"0", L"", "R--"},
                {L"y", dbSingle, 0, L"0", L"", "R--"}, {L"is_periph", dbBoolean, 0, L"0", L"", "R--"},
                {L"is_marked", dbBoolean, 0, L"0", L"", "---"}},
               {{L"primary_key", UNIQUE_PRIMARY, {L"sec", L"row", L"col"}}, {L"marked", 0, {L"is_marked"}}}, 1012,
               "Could not create 'tubes' table.");
}

bool CreateAliasTable(CDaoDatabase &db, wchar_t const *table, wchar_t const *column) {
  // Maps a number to a label, with one label at most per number. index has no rule, so the leg
  // table can hold -1 for no leg. The column is named by the caller, and the %U in the message
  // tells which of the alias tables failed, as they share one error number.
  return Build(db, table, {{L"index", dbInteger, 0, L"0", L"", "R--"}, Text50(column, "R--")},
               {{L"primary_key", UNIQUE_PRIMARY, {L"index"}}}, 1014, "Could not create '%U' alias table.");
}

namespace {
void Relate(CDaoDatabase &db, wchar_t const *name, wchar_t const *table, wchar_t const *foreignTable) {
  // Both sides are joined on their name field. With the cascades, renaming a plan renames its
  // entries and deleting it deletes them; without them the engine would refuse either change while
  // entries exist.
  db.CreateRelation(name, table, foreignTable, dbRelationUpdateCascade | dbRelationDeleteCascade, L"name", L"name");
}
} // namespace

bool CreatePlansRelation(CDaoDatabase &db) {
  try {
    // Makes just the first of the two relations of CreateProjectRelations, under the same name, so
    // one database takes one of these functions or the other.
    Relate(db, L"plans_rel", L"plans", L"plan_entry");
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1013), "Could not create relations.");
    return false;
  }
}

bool CreateProjectRelations(CDaoDatabase &db) {
  try {
    // A failure of the first skips the second.
    Relate(db, L"plans_rel", L"plans", L"plan_entry");
    Relate(db, L"tubes_rel", L"tube_sets", L"tube_set_entry");
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1013), "Could not create relations.");
    return false;
  }
}

bool CreateProjectTables(CDaoDatabase &db) {
  bool all = true;
  // The call stands left of && on purpose: it runs even when all is already false. One failed
  // table thus does not hide the failures of later ones, each of which shows its own box.
  all = CreateReportTable(db) && all;
  all = CreateRepairsTable(db) && all;
  all = CreateLandmarksTable(db) && all;
  all = CreatePlansTable(db) && all;
  all = CreatePlanEntryTable(db) && all;
  all = CreateTubeSetsTable(db) && all;
  all = CreateTubeSetEntryTable(db) && all;
  all = CreateTubesTable(db) && all;
  all = CreateAliasTable(db, L"row_alias", L"row") && all;
  all = CreateAliasTable(db, L"col_alias", L"col") && all;
  all = CreateAliasTable(db, L"sec_alias", L"sec") && all;
  all = CreateAliasTable(db, L"leg_alias", L"leg") && all;
  // Last, because a relation can only join tables that have been appended.
  all = CreateProjectRelations(db) && all;
  return all;
}

bool CreateProjectDatabase(JString const &path, int formatYear) {
  // Uses the standard tables; the overload below lets a caller supply another set while keeping
  // the same file handling and clean-up.
  return CreateProjectDatabase(path, formatYear, CreateProjectTables);
}

bool CreateProjectDatabase(JString const &path, int formatYear, bool (*makeTables)(CDaoDatabase &db)) {
  if (App) App->mprintf("Creating database \"%S\".", &path);
  CDaoDatabase db;
  // Tells whether the file is this call's own. If Create itself throws, perhaps because a file is
  // already there, made is still false and that file is not deleted.
  bool made = false;
  try {
    MakeFolders(path);
    // Only 1997 gives the version 3 file format; any other year, 2000 included, gives version 4.
    // The exact year is kept as text in the property set below.
    db.Create(path, DAO_LANG_GENERAL, formatYear == 1997 ? dbVersion30 : dbVersion40);
    made = true;
    JString year;
    year.set("%d", formatYear);
    db.SetProperty(FORMAT_YEAR_PROPERTY, year);
    bool complete = makeTables(db);
    // Closed before the deletion, since Windows does not delete a file that is held open.
    db.Close();
    // A database without all its tables would only fail later.
    if (!complete) DeleteFileW(path);
    return complete;
  } catch (CDaoException &e) {
    // Reached when Create or SetProperty throws; the table functions catch their own DAO
    // exceptions and report through complete instead.
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1015), "Could not create database.");
    if (made) {
      db.Close();
      DeleteFileW(path);
    }
    return false;
  }
}
