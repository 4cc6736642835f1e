// The upgrade of older project databases: the question and the backup, the
// steps of the schema in their order, the table views and the alias tables.
#include <dbms/daoaccess.h>
#include <dbms/dbupgrade.h>
#include <dbms/fieldaccess.h>
#include <dbms/projectschema.h>
#include <tavik/jfile.h>
#include <tavik/jwaitcursor.h>
#include <tavik/jwindow.h>
#include <cstdarg>

namespace {

// Keeps the trailing backslash: "dbms\main.mdb" gives "dbms\". A bare file name gives an empty
// string, so it cannot pass for a file in some folder.
JString FolderPart(JString const &path) {
  int at = path.findLast(L'\\');
  return at < 0 ? JString() : path(0, at + 1);
}

// Does nothing without a window, so callers can report progress without testing for null
// themselves.
void Message(JWindow *window, char const *fmt, ...) {
  if (!window) return;
  va_list args;
  va_start(args, fmt);
  window->_mprintf(0, fmt, args);
  va_end(args);
}

// One pass over one database. A schema step first looks at what the database holds and calls
// confirm() when something has to change; the shared log carries the one answer from step to step.
class Upgrade {
public:
  Upgrade(JWindow *window, CDaoDatabase &db, UpgradeLog &log, SteamGen const &model)
      : window(window), db(db), log(log), model(model) {}
  void run();

private:
  // The description is itself the format string. At most one wide string can go with it, for a %U;
  // a description without a placeholder leaves the extra null argument unread.
  bool confirm(char const *description, wchar_t const *name = nullptr) {
    return ConfirmConversion(window, db, log, description, name);
  }
  void dropDisplayFormat();
  void addRepairs();
  void report();
  void landmarks();
  void tubeSetEntry();
  void plans();
  void convertPlans();
  void convertPlanTable(wchar_t const *table, wchar_t const *primary, bool primaryUnique,
                        std::initializer_list<wchar_t const *> oldFields);
  void tubes();
  void views();
  void aliasTables();
  void refillAliasTables();

  JWindow *window;
  CDaoDatabase &db;
  UpgradeLog &log;
  SteamGen const &model;
};

void Upgrade::run() {
  if (!CheckConnected(db) || !db.CanUpdate()) return;
  // Clears the answer and the list of the previous connection; otherwise an earlier yes or no
  // would be applied to this database without asking.
  log.reset();
  dropDisplayFormat();
  addRepairs();
  report();
  landmarks();
  tubeSetEntry();
  plans();
  tubes();
  aliasTables();
  // Views and aliases are the project's own database's, and a database whose
  // conversion was declined is left exactly as it was. (The alias tables are
  // made before the views that join them.)
  if (IsProjectDatabase(db) && (!log.asked || log.accepted)) {
    // A database that needed no change never reached the question, so asked is still false and its
    // views are written again here. They depend on the model's labels, which may differ from those
    // of the last connection.
    views();
    refillAliasTables();
  }
  if (log.accepted) {
    Message(window, "Conversion complete.");
    InfoBox(window, "Conversions:\n%S", &log.text);
  }
}

void Upgrade::dropDisplayFormat() {
  // The existence test must stay on the left: confirm() has side effects, as it adds a line to the
  // log and may open the question box.
  if (TableExists(db, L"display_format") && confirm("Deleted display_format table.")) DeleteTable(db, L"display_format");
}

void Upgrade::addRepairs() {
  if (!TableExists(db, L"repairs") && confirm("Created repairs table.")) CreateRepairsTable(db);
}

// One confirmation covers all the missing fields. With util1 and util2 present and plan absent,
// the log gets one line and one field is added. A DAO error, such as a missing table, ends this
// step but not the run.
void Upgrade::report() {
  try {
    CDaoTableDef table(&db);
    table.Open(L"report");
    bool util1 = FieldExists(table, L"util1"), util2 = FieldExists(table, L"util2"), plan = FieldExists(table, L"plan");
    if ((util1 && util2 && plan) || !confirm("Modified report table.")) return;
    if (!util1) AddField(table, L"util1", dbText, nullptr, 0, 50, false);
    if (!util2) AddField(table, L"util2", dbText, nullptr, 0, 50, false);
    if (!plan) AddField(table, L"plan", dbText, nullptr, 0, 255, false);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1024), "Could not modify 'report' table.");
  }
}

// The old single indexes give way to a primary key on name and land_set together, so the same name
// may occur in two sets.
void Upgrade::landmarks() {
  try {
    CDaoTableDef table(&db);
    table.Open(L"landmarks");
    bool number = IndexExists(table, L"number"), name = IndexExists(table, L"name");
    bool landSet = FieldExists(table, L"land_set"), primary = IndexExists(table, L"primary_key");
    if ((number || name || !landSet || !primary) && confirm("Modified landmarks table.")) {
      if (number) table.DeleteIndex(L"number");
      if (name) table.DeleteIndex(L"name");
      if (!landSet) AddField(table, L"land_set", dbLong, L"0", 0, 0, false);
      // Lets the UPDATE below run right after the column was added. If the column is missing and
      // the change was refused, the flag stays false, and a statement naming an unknown column is
      // not executed.
      landSet = true;
      if (!primary) CreateIndex(table, L"primary_key", INDEX_PRIMARY | INDEX_UNIQUE, L"name", L"land_set", L"");
    }
    // Rows without a set belong to the first; this changes data, not the schema.
    if (landSet) db.Execute(L"UPDATE landmarks SET land_set = 0 WHERE land_set IS NULL", dbFailOnError);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1025), "Could not modify 'landmarks' table.");
  }
}

void Upgrade::tubeSetEntry() {
  try {
    CDaoTableDef table(&db);
    table.Open(L"tube_set_entry");
    bool entry = FieldExists(table, L"entry_num"), color = FieldExists(table, L"color");
    bool symbol = FieldExists(table, L"symbol");
    if ((entry && color && symbol) || !confirm("Modified tube_sets table.")) return;
    if (!entry) AddField(table, L"entry_num", dbLong, L"0", 0, 0, false);
    if (!color) AddField(table, L"color", dbLong, L"0", 0, 0, false);
    if (!symbol) AddField(table, L"symbol", dbInteger, L"0", 0, 0, false);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1026), "Could not modify 'tube_set_entry' table.");
  }
}

// The field "name" in plans tells the new form from the old. convertPlans() and convertPlanTable()
// catch nothing, so their DAO errors for either table end in the box here.
void Upgrade::plans() {
  try {
    CDaoTableDef table(&db);
    table.Open(L"plans");
    if (FieldExists(table, L"name") || !confirm("Modified plans and plan_entry tables.")) return;
    // The conversion deletes the relation on this table and opens the table again through a
    // definition of its own, so this one is closed first.
    table.Close();
    convertPlans();
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1028), "Could not modify 'plans' table.");
  }
}

// Plans were once named by their site, component, outage and number.
void Upgrade::convertPlans() {
  // The relation has to go before the tables change, since DAO refuses to delete an index that a
  // relation uses. Deleting shifts the positions of the relations behind it, so the loop stops at
  // once instead of counting on.
  for (int i = 0; i < db.GetRelationCount(); ++i) {
    CDaoRelationInfo info;
    db.GetRelationInfo(i, info, DaoPrimaryInfo);
    if (info.table == L"plans") {
      db.DeleteRelation(info.name);
      break;
    }
  }
  convertPlanTable(L"plans", L"name", true, {L"site_code", L"comp", L"outage", L"plan_num", L"file_name"});
  convertPlanTable(L"plan_entry", L"primary", false, {L"site_code", L"comp", L"outage", L"plan_num", L"is_analyzed"});
  // Made last, when both tables have their names and new indexes.
  CreatePlansRelation(db);
}

// The name made for every row, the new indexes, and the old fields dropped.
// plans gets its unique index "name"; plan_entry the index "name" and the
// unique "primary" on (name, entry_num).
void Upgrade::convertPlanTable(wchar_t const *tableName, wchar_t const *primary, bool primaryOnName,
                               std::initializer_list<wchar_t const *> oldFields) {
  CDaoTableDef table(&db);
  table.Open(tableName);
  if (IndexExists(table, L"plan_id")) table.DeleteIndex(L"plan_id");
  if (!primaryOnName && IndexExists(table, L"primary_key")) table.DeleteIndex(L"primary_key");
  if (!FieldExists(table, L"name")) AddField(table, L"name", dbText, L"", 0, 50, true);
  {
    // The inner block ends the recordset before the indexes and fields below are changed; DAO
    // cannot alter the structure of a table that is still in use.
    CDaoRecordset rs(&db);
    rs.Open(&table, dbOpenTable);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      JString site, comp, outage, name;
      long number = 0;
      GetField(rs, L"site_code", site);
      GetField(rs, L"comp", comp);
      GetField(rs, L"outage", outage);
      GetField(rs, L"plan_num", number);
      // Site "AB", component "SG1", outage "05" and number 3 give "AB_SG1_05_3". Both tables use
      // this same format, which is what keeps the entries matched to their plan; a change for one
      // table alone would part them.
      name.set("%S_%S_%S_%d", &site, &comp, &outage, static_cast<int>(number));
      rs.Edit();
      SetField(rs, L"name", name);
      rs.Update();
    }
  }
  // The names must be filled in by now: a unique index over rows that have no name yet would be
  // refused.
  if (primaryOnName) {
    if (!IndexExists(table, L"name")) CreateIndex(table, L"name", INDEX_PRIMARY | INDEX_UNIQUE, L"name", L"");
  } else {
    if (!IndexExists(table, L"name")) CreateIndex(table, L"name", 0, L"name", L"");
    if (!IndexExists(table, primary))
      CreateIndex(table, primary, INDEX_PRIMARY | INDEX_UNIQUE, L"name", L"entry_num", L"");
  }
  // Dropped last because the names are built from these fields. The values of file_name and
  // is_analyzed do not go into the name, so after this they remain only in the backup.
  for (wchar_t const *field : oldFields)
    if (FieldExists(table, field)) table.DeleteField(field);
}

void Upgrade::tubes() {
  try {
    CDaoTableDef table(&db);
    table.Open(L"tubes");
    bool x = FieldExists(table, L"x"), y = FieldExists(table, L"y");
    if ((x && y) || !confirm("Modified tubes table.")) return;
    if (!x) AddField(table, L"x", dbSingle, L"0", 0, 0, false);
    if (!y) AddField(table, L"y", dbSingle, L"0", 0, 0, false);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1027), "Could not modify 'tubes' table.");
  }
}

void Upgrade::views() {
  // StoreAliasView() reports a DAO error itself, so one failing view does not keep the others from
  // being stored.
  for (wchar_t const *table : {L"report", L"repairs", L"plan_entry", L"tube_set_entry", L"tubes"})
    StoreAliasView(db, model, table);
}

struct AliasTable {
  wchar_t const *table;
  wchar_t const *column;
};
// The order matters: refillAliasTables() pairs these entries by position with its list of texts.
AliasTable const ALIAS_TABLES[] = {
    {L"row_alias", L"row"}, {L"col_alias", L"col"}, {L"sec_alias", L"sec"}, {L"leg_alias", L"leg"}};

void Upgrade::aliasTables() {
  for (auto const &a : ALIAS_TABLES)
    if (!TableExists(db, a.table) && confirm("Created %U table.", a.table)) CreateAliasTable(db, a.table, a.column);
}

// All four in one transaction: a failure leaves the tables as they were.
void Upgrade::refillAliasTables() {
  // The position becomes the stored leg number: 0 is the outlet and 1 the inlet.
  JArray<JString> legs;
  legs.add(model.outlet_name);
  legs.add(model.inlet_name);
  JArray<JString> const *texts[] = {&model.row_lab, &model.col_lab, &model.sec_lab, &legs};
  DbTransaction transaction(db);
  if (!transaction.began()) return;
  for (int i = 0; i < 4; ++i) {
    try {
      FillAliasTable(db, *texts[i], ALIAS_TABLES[i].table, ALIAS_TABLES[i].column);
    } catch (CDaoException &e) {
      // Rolled back before the box opens, so the transaction is not held while the user reads.
      // This also brings back the rows that FillAliasTable() had already deleted.
      transaction.rollback();
      DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1029), "Could not modify '%U' table.", ALIAS_TABLES[i].table);
      return;
    }
  }
  transaction.commit();
}

// One label that is not empty is enough. Without any, the alias table is filled with no rows, and
// a join with it would leave the view empty; AliasViewSql() then shows the plain number instead.
bool HasLabels(JArray<JString> const &labels) {
  for (int i = 0; i < labels.getCount(); ++i)
    if (labels[i].notNull()) return true;
  return false;
}

} // namespace

bool IsProjectDatabase(CDaoDatabase &db) {
  // Only the start of the folder is compared, so a file in a subfolder such as "dbms\old\" counts
  // as well.
  return FolderPart(GetRelPath(db.GetName())).beginsWith(JString(L"dbms\\"), false);
}

bool ConfirmConversion(JWindow *window, CDaoDatabase &db, UpgradeLog &log, char const *fmt, ...) {
  JString description;
  va_list args;
  va_start(args, fmt);
  description._vsprint(fmt, args);
  va_end(args);
  ++log.count;
  // Recorded before the answer is looked at, so refused changes are numbered too. A second change
  // adds "    2) Created repairs table." to the text.
  log.text.append("    %d) %S\n", log.count, &description);
  if (log.asked) return log.accepted;
  // Set before any of the returns below: a database outside the project, a No and a failed backup
  // all count as settled, with accepted still false, and later steps do not ask again.
  log.asked = true;

  JString fullName = db.GetName();
  if (!IsProjectDatabase(db)) {
    InfoBox(window, "Database %U\nwill not be converted to rev %U format\nsince it is not in the current project.",
            static_cast<wchar_t const *>(fullName), QUELLAFORM_REV);
    return false;
  }
  JString relative = GetRelPath(fullName);
  JString backup = DatabaseBackupPath(relative);
  int answer = QuestionBox(window, MB_YESNO,
                           "Do you wish to convert:\n\n\t\"%U\"\n\nto %U format?\n\nWarning:\n\n    Choosing NO  will "
                           "cause some operations to fail.\n\n    Choosing YES will cause modifications to the "
                           "database.\n    A backup will be made to \"%U\"",
                           static_cast<wchar_t const *>(fullName), QUELLAFORM_REV,
                           static_cast<wchar_t const *>(backup));
  if (answer != IDYES) return false;
  JWaitCursor wait(true);
  Message(window, "Backing up \"%S\" to \"%U\" ...", &relative, static_cast<wchar_t const *>(backup));
  // No change without the backup that can undo it.
  if (!CopyFileW(fullName, backup, FALSE)) {
    // Fetched before the box is shown, because other Windows calls may overwrite the last error.
    JString why = GetWin32Error();
    ErrorBox(window, ERRCODE(DBMS_MODULE, 1110),
             "Could not back up \"%S\" to \"%S\".\n\nThe database will not be converted.\n\n%S", &relative, &backup,
             &why);
    return false;
  }
  Message(window, "Converting database ...");
  log.accepted = true;
  return true;
}

void UpgradeDatabase(JWindow *window, CDaoDatabase &db, UpgradeLog &log, SteamGen const &model) {
  Upgrade(window, db, log, model).run();
}

// For tubes with the fields row, sec and x, and labels for rows alone, this gives "SELECT ra.row,
// sec, x", "FROM tubes r, row_alias ra" and "WHERE r.row = ra.[index]" on three lines. The flags
// that choose the columns also choose the joins, so a column is never taken from an alias table
// that is not joined.
JString AliasViewSql(CDaoTableDef &table, SteamGen const &model) {
  bool rows = HasLabels(model.row_lab), cols = HasLabels(model.col_lab), secs = HasLabels(model.sec_lab);
  // Needs no look at the labels, since leg_alias is filled with at least its "NONE" row.
  bool legs = FieldExists(table, L"leg");
  JString list;
  for (int i = 0; i < table.GetFieldCount(); ++i) {
    CDaoFieldInfo f;
    table.GetFieldInfo(i, f, DaoPrimaryInfo);
    if (list.notNull()) list += L", ";
    if (f.name == L"row" && rows) list += L"ra.row";
    else if (f.name == L"col" && cols) list += L"ca.col";
    else if (f.name == L"sec" && secs) list += L"sa.sec";
    else if (f.name == L"leg") list += L"la.leg";
    else if (f.name == L"index" || f.name == L"desc") list += JString(L"[") + f.name + JString(L"]");
    else list += f.name;
  }
  JString name = table.GetName();
  JString sql, where;
  sql.set("SELECT %S\n", &list);
  sql.append("FROM %S r", &name);
  auto join = [&](bool on, char const *alias, char const *condition) {
    if (!on) return;
    sql.append(", %s", alias);
    where.append(where.isNull() ? "WHERE %s\n" : "AND %s\n", condition);
  };
  join(rows, "row_alias ra", "r.row = ra.[index]");
  join(cols, "col_alias ca", "r.col = ca.[index]");
  join(secs, "sec_alias sa", "r.sec = sa.[index]");
  // Tables without a leg have no leg to show.
  join(legs, "leg_alias la", "r.leg = la.[index]");
  sql.append("\n%S", &where);
  return sql;
}

void StoreAliasView(CDaoDatabase &db, SteamGen const &model, wchar_t const *tableName) {
  if (!db.IsOpen() || !TableExists(db, tableName)) return;
  try {
    CDaoTableDef table(&db);
    table.Open(tableName);
    JString sql = AliasViewSql(table, model);
    JString view;
    view.set("%U#", tableName);
    table.Close();
    StoreQuery(db, view, sql);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(DBMS_MODULE, 1030), "Could not create view '%U'.", tableName);
  }
}

// The old rows are deleted before the new ones are written, so a caller that wants all or nothing
// must hold a transaction around the call.
void FillAliasTable(CDaoDatabase &db, JArray<JString> const &texts, wchar_t const *table, wchar_t const *column) {
  if (!db.IsOpen() || !TableExists(db, table)) return;
  JString sql;
  sql.set("DELETE FROM %U", table);
  // With dbFailOnError a failed delete throws; without it DAO would pass over the failure
  // silently.
  db.Execute(sql, dbFailOnError);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, table);
  int index = FindField(rs, L"index");
  int text = FindField(rs, column);
  for (int i = 0; i < texts.getCount(); ++i) {
    if (texts[i].isNull()) continue;
    rs.AddNew();
    // Stores the position in the array, not a running count: "A", "", "C" give the rows 0 and 2,
    // so the numbers still match those in the data tables.
    SetField(rs, index, static_cast<short>(i));
    SetField(rs, text, texts[i]);
    rs.Update();
  }
  // The view joins by equality, so a record with leg -1 would be missing from it without this row.
  if (JString(table) == L"leg_alias") {
    rs.AddNew();
    SetField(rs, index, static_cast<short>(-1));
    SetField(rs, text, JString(L"NONE"));
    rs.Update();
  }
}
