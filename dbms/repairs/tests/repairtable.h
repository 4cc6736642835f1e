// The repairs table of a test's database: rows written field by field as the
// dialog's writing does not (a table recordset of the test's own), and the
// table read back as one line per row with nulls shown, for comparing what a
// sequence of commands left with what it should have left.
#pragma once
#include <dbms/fieldaccess.h>
#include <dbms/projectschema.h>
#include <daodb/daorecordset.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <string>
#include <vector>

namespace repairtable {

// 14 November 2023, 22:13:20 UTC, and a day later.
long const SCHEDULED = 1700000000L;
long const COMPLETED = 1700086400L;

struct Row {
  short sec = 0, row = 1, col = 1;
  std::wstring type = L"Plug", variant = L"Solid Rod", outage = L"2024 SPRING";
  std::wstring heat1, heat2, reason, comment, loc;
  float off = 0;
  long scheduled = SCHEDULED, completed = 0;
};

inline Row At(short row, short col, wchar_t const *type = L"Plug", wchar_t const *outage = L"2024 SPRING",
              long completed = 0) {
  Row r;
  r.row = row;
  r.col = col;
  r.type = type;
  r.outage = outage;
  r.completed = completed;
  return r;
}

inline void AddRepairs(CDaoDatabase &db, std::vector<Row> const &rows) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"repairs");
  auto text = [&](wchar_t const *name, std::wstring const &value) {
    if (!value.empty()) SetField(rs, name, JString(value.c_str()));
  };
  for (Row const &r : rows) {
    rs.AddNew();
    SetField(rs, L"sec", r.sec);
    SetField(rs, L"row", r.row);
    SetField(rs, L"col", r.col);
    text(L"repair_type", r.type);
    text(L"type", r.variant);
    text(L"outage", r.outage);
    text(L"heat1", r.heat1);
    text(L"heat2", r.heat2);
    text(L"reason", r.reason);
    text(L"comment", r.comment);
    text(L"loc_land", r.loc);
    SetField(rs, L"loc_off", r.off);
    SetField(rs, L"site_code", L"DMO");
    SetField(rs, L"comp", L"SG-A");
    SetField(rs, L"date_scheduled", JDateTime(r.scheduled));
    if (r.completed) SetField(rs, L"date_completed", JDateTime(r.completed));
    rs.Update();
  }
  rs.Close();
}

// The fields of a line, in this order.
wchar_t const LINE_SQL[] = L"SELECT sec, row, col, repair_type, type, outage, heat1, heat2, reason, comment, "
                           L"date_completed, is_perm, site_code, comp FROM repairs ORDER BY sec, row, col, "
                           L"repair_type, outage, date_scheduled";

// "sec/row/col type|variant|outage|heat1|heat2|reason|comment|completed|perm|site|comp", nulls as <null>,
// a completion date as "done".
inline std::vector<std::string> Lines(CDaoDatabase &db) {
  std::vector<std::string> lines;
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, LINE_SQL);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    std::string line;
    for (int f = 0; f < 14; ++f) {
      COleVariant v = rs.GetFieldValue(f);
      std::string text;
      if (v.vt == VT_NULL) {
        text = "<null>";
      } else if (f == 10) {
        text = "done";
      } else {
        v.ChangeType(VT_BSTR);
        text = Narrow(v.getText());
      }
      line += text + (f == 0 || f == 1 ? "/" : f == 2 ? " " : f == 13 ? "" : "|");
    }
    lines.push_back(line);
  }
  return lines;
}

} // namespace repairtable
