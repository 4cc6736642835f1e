/*
 * Stores named tube sets in two database tables: one row per set with its notes in tube_sets, and
 * one row per tube in tube_set_entry, tied together by the name. The reading and deleting
 * statements take the name as a parameter, so quotes in it can't break the SQL.
 */
#include <dbms/tubesets.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <daodb/daorecordset.h>

namespace {

wchar_t const COUNT_SQL[] = L"SELECT COUNT(*) FROM tube_sets WHERE name = [set_name]";
wchar_t const SET_SQL[] = L"SELECT * FROM tube_sets WHERE name = [set_name]";
// The sort makes the order of the tubes repeatable; tubes with equal entry numbers follow by
// section, row and column.
wchar_t const ENTRY_SQL[] = L"SELECT * FROM tube_set_entry WHERE name = [set_name] ORDER BY entry_num, sec, row, col";
wchar_t const DELETE_SQL[] = L"DELETE FROM tube_sets WHERE name = [set_name]";

} // namespace

int CountTubeSets(CDaoDatabase &db, JString const &name) {
  return CountNamed(db, COUNT_SQL, name);
}

bool FetchTubeSet(CDaoDatabase &db, JString const &name, JString &notes, JArray<ListFillTube> &tubes) {
  JString readNotes = notes;
  {
    NamedQuery q(db, SET_SQL, name);
    if (q.rs.IsEOF()) return false;
    for (; !q.rs.IsEOF(); q.rs.MoveNext()) GetField(q.rs, L"desc", readNotes);
  }
  // Both results are built in locals and handed over at the end, so a failure halfway leaves the
  // caller's notes and tubes as they were.
  JArray<ListFillTube> read;
  NamedQuery q(db, ENTRY_SQL, name);
  for (; !q.rs.IsEOF(); q.rs.MoveNext()) {
    long number = 0, colour = 0;
    short row = 0, col = 0, sec = 0, symbol = 0;
    GetField(q.rs, L"entry_num", number);
    GetField(q.rs, L"row", row);
    GetField(q.rs, L"col", col);
    GetField(q.rs, L"sec", sec);
    GetField(q.rs, L"symbol", symbol);
    GetField(q.rs, L"color", colour);
    ListFillTube t(row, col, sec);
    t.entryNum = static_cast<int>(number);
    t.symbol = static_cast<wchar_t>(symbol);
    t.colour = static_cast<unsigned long>(colour);
    read.add(t);
  }
  notes = readNotes;
  tubes = read;
  return true;
}

// Only adds rows and opens no transaction, so a caller that wants set and entries stored together
// must hold one. An empty list writes the set's row alone.
void WriteTubeSetRows(CDaoDatabase &db, JString const &name, JString const &notes, JArray<ListFillTube> const &tubes) {
  {
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, L"tube_sets");
    rs.AddNew();
    SetField(rs, L"name", name);
    SetField(rs, L"desc", notes);
    rs.Update();
    rs.Close();
  }
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"tube_set_entry");
  for (int i = 0; i < tubes.getCount(); ++i) {
    ListFillTube const &t = tubes[i];
    rs.AddNew();
    SetField(rs, L"name", name);
    SetField(rs, L"entry_num", static_cast<long>(t.entryNum));
    SetField(rs, L"row", t.row);
    SetField(rs, L"col", t.col);
    SetField(rs, L"sec", t.sec);
    SetField(rs, L"symbol", static_cast<long>(t.symbol));
    SetField(rs, L"color", static_cast<long>(t.colour));
    rs.Update();
  }
  rs.Close();
}

void DeleteTubeSet(CDaoDatabase &db, JString const &name) {
  ExecuteNamed(db, DELETE_SQL, name);
}
