// A project database of the test's own with report rows written into its
// report table field by field, as the uploads write them; for the tests of
// the history and of the windows over it.
#pragma once
#include <dbms/fieldaccess.h>
#include <dbms/projectschema.h>
#include <daodb/daorecordset.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace reporttable {

// A time of the entries: 2 January 2023, noon UTC.
long const ENTRY_TIME = 1672660800;

struct Row {
  short sec = 0, row = 1, col = 1;
  std::wstring outage = L"2024 SPRING";
  std::wstring defect; // empty: null
  float volts = 0;
  int pcnt = 0, phase = 0;
  std::wstring chan = L"1";
  std::wstring locLand;
  float locOff = 0;
  long locPnt = 0;
  float locDist = 0;
  std::wstring fromLand, toLand;
  float fromOff = 0, toOff = 0;
  long fromPnt = 0, toPnt = 0;
  std::wstring begTest = L"TEH", endTest = L"TEC";
  int cal = 1, leg = 1;
  std::wstring analyst = L"AN", oper = L"OP", probeModel = L"A-720-M";
  short probeSize = 720;
  long time = ENTRY_TIME;
};

inline void Text(CDaoRecordset &rs, wchar_t const *name, std::wstring const &value) {
  if (!value.empty()) SetField(rs, name, JString(value.c_str()));
}

inline void AddRows(CDaoDatabase &db, std::vector<Row> const &rows) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"report");
  for (Row const &r : rows) {
    rs.AddNew();
    SetField(rs, L"sec", r.sec);
    SetField(rs, L"row", r.row);
    SetField(rs, L"col", r.col);
    Text(rs, L"chan", r.chan);
    SetField(rs, L"volts", r.volts);
    SetField(rs, L"phase", static_cast<short>(r.phase));
    SetField(rs, L"pcnt", static_cast<short>(r.pcnt));
    Text(rs, L"defect", r.defect);
    Text(rs, L"loc_land", r.locLand);
    SetField(rs, L"loc_off", r.locOff);
    SetField(rs, L"loc_pnt", r.locPnt);
    SetField(rs, L"loc_dist", r.locDist);
    Text(rs, L"from_land", r.fromLand);
    SetField(rs, L"from_off", r.fromOff);
    SetField(rs, L"from_pnt", r.fromPnt);
    Text(rs, L"to_land", r.toLand);
    SetField(rs, L"to_off", r.toOff);
    SetField(rs, L"to_pnt", r.toPnt);
    Text(rs, L"beg_test", r.begTest);
    Text(rs, L"end_test", r.endTest);
    SetField(rs, L"site_code", L"DMO");
    Text(rs, L"outage", r.outage);
    SetField(rs, L"comp", L"SG-A");
    SetField(rs, L"leg", static_cast<short>(r.leg));
    SetField(rs, L"cal_num", static_cast<short>(r.cal));
    SetField(rs, L"oper_type", L"ECT");
    Text(rs, L"analyst_id", r.analyst);
    Text(rs, L"oper_id", r.oper);
    Text(rs, L"probe_model", r.probeModel);
    SetField(rs, L"probe_size", r.probeSize);
    SetField(rs, L"entry_time", JDateTime(r.time));
    rs.Update();
  }
  rs.Close();
}

// One row of the tube with the defect, its other fields as a new Row has them.
inline void AddTubeRow(CDaoDatabase &db, int row, int col, wchar_t const *defect) {
  Row r;
  r.row = static_cast<short>(row);
  r.col = static_cast<short>(col);
  r.defect = defect;
  AddRows(db, {r});
}

// A fresh project database in the folder.
inline void MakeDatabase(CDaoDatabase &db, std::wstring const &path) {
  ASSERT_TRUE(CreateProjectDatabase(JString(path.c_str()), 2002));
  db.Open(path.c_str());
}

} // namespace reporttable
