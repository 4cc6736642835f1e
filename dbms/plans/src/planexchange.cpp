/*
 * Moves inspection plans between memory and two tables, plans for the header and plan_entry for
 * the tubes, and marks the entries that report rows show as analyzed. Names and codes reach the
 * SQL as bound parameters, so an apostrophe in them needs no escaping. Writing neither looks for a
 * stored plan of the same name nor opens a transaction, so a caller that replaces a plan deletes
 * the old one first and handles rollback itself.
 */
#include <dbms/planexchange.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <daodb/daorecordset.h>

namespace {

wchar_t const PLAN_COUNT_SQL[] = L"SELECT COUNT(*) FROM plans WHERE name = [plan_name]";
wchar_t const PLAN_SQL[] = L"SELECT * FROM plans WHERE name = [plan_name]";
wchar_t const ENTRY_SQL[] = L"SELECT * FROM plan_entry WHERE name = [plan_name] ORDER BY entry_num, sec, row, col";
// Names only the plans table; the plan_entry rows go with it, which relies on the database
// cascading the delete.
wchar_t const DELETE_SQL[] = L"DELETE FROM plans WHERE name = [plan_name]";

void ReadPlanRow(CDaoRecordset &rs, InspPlan &plan) {
  GetField(rs, L"probe_model", plan.probe.model);
  GetField(rs, L"beg_test", plan.beginTest);
  GetField(rs, L"end_test", plan.endTest);
  GetField(rs, L"create_time", plan.creationTime);
  GetField(rs, L"desc", plan.description);
}

} // namespace

int CountStoredPlans(CDaoDatabase &db, JString const &name) {
  return CountNamed(db, PLAN_COUNT_SQL, name);
}

// Reads into a copy and assigns it at the end, so an unknown name or an exception midway leaves
// the caller's plan as it was. The copy starts from that plan because the order mode and the
// probe's other fields have no column here and must survive.
bool FetchStoredPlan(CDaoDatabase &db, JString const &name, InspPlan &plan) {
  InspPlan read = plan;
  {
    NamedQuery q(db, PLAN_SQL, name);
    if (q.rs.IsEOF()) return false;
    for (; !q.rs.IsEOF(); q.rs.MoveNext()) ReadPlanRow(q.rs, read);
  }
  // Drops the old entries; the header values just read stay.
  read.reset();
  NamedQuery q(db, ENTRY_SQL, name);
  for (; !q.rs.IsEOF(); q.rs.MoveNext()) {
    long number = 0;
    short row = 0, col = 0, sec = 0;
    bool done = false;
    GetField(q.rs, L"entry_num", number);
    GetField(q.rs, L"row", row);
    GetField(q.rs, L"col", col);
    GetField(q.rs, L"sec", sec);
    GetField(q.rs, L"is_done", done);
    PlanEntry entry(row, col, sec);
    read.addEntry(entry);
    // The stored number replaces the one given on adding, so a plan stored as 1, 2 does not come
    // back as 0, 1.
    PlanEntry &added = read[read.numEntry() - 1];
    added.number = static_cast<int>(number);
    added.done = done ? 1 : 0;
  }
  plan = read;
  return true;
}

void WritePlanRows(CDaoDatabase &db, JString const &name, InspPlan const &plan) {
  {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, L"plans");
    rs.AddNew();
    SetField(rs, L"name", name);
    // With the last argument true an empty string is stored as NULL.
    SetField(rs, L"probe_model", plan.probe.model, true);
    SetField(rs, L"beg_test", plan.beginTest, true);
    SetField(rs, L"end_test", plan.endTest, true);
    SetField(rs, L"create_time", plan.creationTime);
    SetField(rs, L"desc", plan.description);
    rs.Update();
    rs.Close();
  }
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"plan_entry");
  // Looked up once, to spare a search by name for each value of each entry.
  int nameField = FindField(rs, L"name"), numberField = FindField(rs, L"entry_num"), rowField = FindField(rs, L"row"),
      colField = FindField(rs, L"col"), secField = FindField(rs, L"sec"), doneField = FindField(rs, L"is_done");
  for (int i = 0; i < plan.numEntry(); ++i) {
    PlanEntry const &e = plan[i];
    rs.AddNew();
    SetField(rs, nameField, name);
    SetField(rs, numberField, static_cast<long>(e.number));
    SetField(rs, rowField, e.row);
    SetField(rs, colField, e.col);
    SetField(rs, secField, e.sec);
    SetField(rs, doneField, e.done);
    rs.Update();
  }
  rs.Close();
}

void DeleteStoredPlan(CDaoDatabase &db, JString const &name) {
  ExecuteNamed(db, DELETE_SQL, name);
}

// For two codes the added clause ends in NOT IN ([code_1], [code_2]). NULL is tested apart because
// NOT IN yields NULL for it, which would drop the row; without codes the clause is left out, as an
// empty list is not valid SQL.
JString AnalyzedCheckSql(int codeCount) {
  JString sql(L"SELECT COUNT(*) FROM report WHERE row = [row_num] AND col = [col_num] AND sec = [sec_num]"
              L" AND outage = [outage_name]");
  if (codeCount <= 0) return sql;
  sql.append(" AND (defect IS NULL OR defect NOT IN (");
  for (int i = 1; i <= codeCount; ++i) sql.append(i > 1 ? ", [code_%d]" : "[code_%d]", i);
  sql.append("))");
  return sql;
}

// 250 entries give 2, 199 give 1; the floor of 1 keeps i % step from dividing by zero.
int AnalyzedProgressStep(int entryCount) { return entryCount / 100 > 1 ? entryCount / 100 : 1; }

void CheckPlanAnalyzed(CDaoDatabase &db, InspPlan &plan, JArray<JString> const &codes, JString const &outage,
                       std::function<void(int)> const &progress) {
  int n = plan.numEntry();
  if (n == 0) return;
  CDaoQueryDef q(&db);
  q.Create(nullptr, AnalyzedCheckSql(codes.getCount()));
  // Parameters are numbered as they appear in the SQL: row, col and sec are 0 to 2, the outage 3,
  // the codes 4 onwards.
  q.SetParamValue(3, COleVariant(outage));
  for (int i = 0; i < codes.getCount(); ++i) q.SetParamValue(4 + i, COleVariant(codes[i]));
  CDaoRecordset rs(&db);
  int step = AnalyzedProgressStep(n);
  for (int i = 0; i < n; ++i) {
    // Stays below 100 because i < n: entry 248 of 250 reports 99.
    if (i % step == 0 && progress) progress(i * 100 / n);
    PlanEntry &e = plan[i];
    // Parameters go to the query before the first open, to the recordset before each requery.
    if (i == 0) {
      q.SetParamValue(0, COleVariant(e.row));
      q.SetParamValue(1, COleVariant(e.col));
      q.SetParamValue(2, COleVariant(e.sec));
      rs.Open(&q, dbOpenDynaset, 0);
    } else {
      rs.SetParamValue(0, COleVariant(e.row));
      rs.SetParamValue(1, COleVariant(e.col));
      rs.SetParamValue(2, COleVariant(e.sec));
      rs.Requery();
    }
    long count = 0;
    if (!rs.IsEOF()) GetField(rs, 0, count);
    // Assigned for each entry, so a flag left from an earlier check is also cleared.
    e.analysed = count > 0;
  }
  rs.Close();
  q.Close();
}
