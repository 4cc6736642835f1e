/*
 * Tells a shared table base how to treat the rows of the lookup tables, from equipment and
 * standards to users and operation types. A constructor names the table's file and type, cmp_func
 * gives the sort order, and the key functions return the same fields that cmp_func compares. Keep
 * the two in step, so that rows with equal keys stand next to each other after a sort. Operation
 * types also add a set of built-in rows through loadHandler.
 */
#include <sampleio/recordlists.h>

namespace {
// Only the parity counts, so neighbouring groups differ: groups 0, 1, 2 give even, odd, even. A
// negative odd group has remainder -1, which still selects the odd colour.
int32_t GroupColor(int group) { return group % 2 ? ROW_COLOR_ODD : ROW_COLOR_EVEN; }

// Sort order by two texts, compared unit by unit.
int ByTwo(JString const &a1, JString const &b1, JString const &a2, JString const &b2) {
  // The second pair decides only when the first gives zero: types T1 and T1 with serials S0 and S2
  // return the result of S0 against S2.
  int c = a1 - b1;
  return c ? c : a2 - b2;
}

void Name(JFileTableBase &table, wchar_t const *file, wchar_t const *type) {
  table.fileName = file;
  table.typeName = type;
}
} // namespace

// Equipment

void EquipList::setGroup(int row, int group) { records[row].color = GroupColor(group); }
int EquipList::cmp_func(EquipInfo const &a, EquipInfo const &b) { return ByTwo(a.type, b.type, a.serial, b.serial); }
JString EquipList::_getKeyString(int row) { return records[row].type; }
JString EquipList::_getSecString(int row) { return records[row].serial; }

TesterList::TesterList() { Name(*this, L"tables\\tester.tbl", L"TesterInfo Table"); }
PusherList::PusherList() { Name(*this, L"tables\\pusher.tbl", L"PusherInfo Table"); }
RobotList::RobotList() { Name(*this, L"tables\\fixture.tbl", L"RobotInfo Table"); }

// Standards

StandardList::StandardList() { Name(*this, L"tables\\standard.tbl", L"StandardInfo Table"); }
void StandardList::setGroup(int row, int group) { records[row].color = GroupColor(group); }
int StandardList::cmp_func(StandardInfo const &a, StandardInfo const &b) {
  return ByTwo(a.type, b.type, a.serial, b.serial);
}
JString StandardList::_getKeyString(int row) { return records[row].type; }
JString StandardList::_getSecString(int row) { return records[row].serial; }

// Probes

ProbeList::ProbeList() { Name(*this, L"tables\\probe.tbl", L"ProbeInfo Table"); }
void ProbeList::setGroup(int row, int group) { records[row].color = GroupColor(group); }
int ProbeList::cmp_func(ProbeInfo const &a, ProbeInfo const &b) { return ByTwo(a.model, b.model, a.serial, b.serial); }
JString ProbeList::_getKeyString(int row) { return records[row].model; }
JString ProbeList::_getSecString(int row) { return records[row].serial; }

// Extensions

ExtenList::ExtenList() { Name(*this, L"tables\\extension.tbl", L"ExtenInfo Table"); }
int ExtenList::cmp_func(ExtenInfo const &a, ExtenInfo const &b) { return ByTwo(a.type, b.type, a.vendor, b.vendor); }
JString ExtenList::_getKeyString(int row) { return records[row].type; }
JString ExtenList::_getSecString(int row) { return records[row].vendor; }

// Sites

SiteList::SiteList() { Name(*this, L"tables\\site.tbl", L"SiteInfo Table"); }

// Rows first + 1 to last take three fields from row first; with first 2 and last 4, rows 3 and 4
// change. The sort fields site_code and comp_name stay untouched, so the order holds. Row first is
// read even when the loop has nothing to do, so it must exist.
void SiteList::updateSecondaryFields(int first, int last) {
  SiteInfo const &site = records[first];
  for (int row = first + 1; row <= last; ++row) {
    records[row].owner_name = site.owner_name;
    records[row].unit_number = site.unit_number;
    records[row].time_zone = site.time_zone;
  }
}

void SiteList::setGroup(int row, int group) { records[row].color = GroupColor(group); }
int SiteList::cmp_func(SiteInfo const &a, SiteInfo const &b) {
  return ByTwo(a.site_code, b.site_code, a.comp_name, b.comp_name);
}
JString SiteList::_getKeyString(int row) { return records[row].site_code; }
JString SiteList::_getSecString(int row) { return records[row].comp_name; }

// Users, motors, materials

UserList::UserList() { Name(*this, L"tables\\user.tbl", L"UserInfo Table"); }
int UserList::cmp_func(UserInfo const &a, UserInfo const &b) { return a.id - b.id; }
JString UserList::_getKeyString(int row) { return records[row].id; }

MotorList::MotorList() { Name(*this, L"tables\\motor.tbl", L"MotorInfo Table"); }
int MotorList::cmp_func(MotorInfo const &a, MotorInfo const &b) { return a.model - b.model; }
JString MotorList::_getKeyString(int row) { return records[row].model; }

MaterialList::MaterialList() { Name(*this, L"tables\\material.tbl", L"MaterialInfo Table"); }
int MaterialList::cmp_func(MaterialInfo const &a, MaterialInfo const &b) { return a.name - b.name; }
JString MaterialList::_getKeyString(int row) { return records[row].name; }

// Operation types

OperTypeList::OperTypeList() { Name(*this, L"tables\\oper_type.tbl", L"OperType Table"); }
int OperTypeList::cmp_func(OperType const &a, OperType const &b) { return a.code - b.code; }
JString OperTypeList::_getKeyString(int row) { return records[row].code; }

// A negative lookupValue means that the row was not found. A row that is found stays as it stands;
// a new one is added without sorting, which is left to the caller.
void OperTypeList::forceValue(JString const &code, JString const &equiv) {
  OperType row(code, equiv);
  if (lookupValue(row) < 0) records.add(row);
}

void OperTypeList::loadHandler() {
  static wchar_t const *const builtIn[][2] = {{L"AUT", L"auto"},      {L"ACQ", L"acquisition"},
                                              {L"PRI", L"primary"},   {L"SEC", L"secondary"},
                                              {L"TER", L"tertiary"},  {L"RES", L"resolution"}};
  int before = numEntry();
  for (auto const &row : builtIn) forceValue(row[0], row[1]);
  // One sort after the loop covers whatever was added; a table that already held the six codes
  // skips it.
  if (numEntry() != before) sort();
}

// Scans row by row because the table is sorted by code, not by equiv. The first match wins, so
// "acquisition" gives ACQ unless an earlier row has the same equiv; no match gives an empty text.
JString OperTypeList::lookupTolvaranEquiv(wchar_t const *name) {
  for (int row = 0; row < numEntry(); ++row)
    if (records[row].equiv == name) return records[row].code;
  return JString();
}
