/*
 * Keeps eleven lookup lists as tables of text cells, so that a caller can show and edit them by
 * tab, row and column without knowing the record types. takeGlobals fills the model's own lists
 * from the global ones, edits work on those members, and giveGlobals assigns them back. Titles,
 * widths and insertion rules come from one constant table, while reading, editing, inserting and
 * deleting each switch on the tab to reach the typed list. A column number therefore has to mean
 * the same field in the table, in text and in setText. Writing to files is left to others:
 * StoreLookupTables stores the global lists.
 */
#include <basislib/lookuptabledlg.h>
#include <basislib/lookuplists.h>
#include <sampleio/datatree.h>
#include <tavik/jdesktop.h>
#include <tavik/jformat.h>

namespace {

struct TabLayout {
  wchar_t const *name;
  // Kept apart from name because the two can differ: the Fixtures tab prints as Robots and Oper
  // Types as User Types.
  wchar_t const *printHeader;
  // Inserting from this column gives an empty record; from another column it can copy the row
  // above.
  int keyColumn; // -1: insertions never copy
  // Whether rowColor reads a colour from the tab's records.
  bool grouped;
  // Entries a tab leaves out are zero-initialised, and their null title marks the end for
  // numColumn.
  LookupColumn columns[7];
};

// Indexed directly by tab number, so the rows must stand in the order of the tab constants. A
// width of 0 stands for the length of the title, see column.
TabLayout const TABS[LookupTableModel::NUM_TAB] = {
    {L"Components", L"Sites", 0, true,
     {{L"SITE CODE", 12, false}, {L"COMPONENT", 15, false}, {L"OWNER", 27, false}, {L"TZ", 12, true},
      {L"UNIT", 4, true}}},
    {L"Users", L"Users", -1, false, {{L"ID", 25, false}, {L"USER NAME", 35, false}, {L"LEVEL", 5, true}}},
    {L"Motors", L"Motors", -1, false,
     {{L"MODEL TYPE", 20, false}, {L"DIAM", 6, false}, {L"MAX RPM", 7, false}, {L"IR COMP", 7, false},
      {L"CURR", 5, false}, {L"VOLTS", 5, false}, {L"DESCRIPTION", 30, false}}},
    {L"Standards", L"Standards", 0, true, {{L"TYPE", 12, false}, {L"SN", 12, false}}},
    {L"Probes", L"Probes", 0, false,
     {{L"MODEL", 20, false}, {L"VENDOR", 15, false}, {L"SIZE", 6, true}, {L"DESC", 20, false}}},
    {L"Extensions", L"Extensions", -1, false, {{L"TYPE", 20, false}, {L"VENDOR", 15, false}, {L"LENGTH", 6, true}}},
    {L"Testers", L"Testers", 0, true, {{L"TESTER TYPE", 13, false}, {L"TESTER SN", 13, false}}},
    {L"Pushers", L"Pushers", 0, true, {{L"PUSHER TYPE", 13, false}, {L"PUSHER SN", 13, false}}},
    {L"Fixtures", L"Robots", 0, true, {{L"FIXTURE TYPE", 13, false}, {L"FIXTURE SN", 13, false}}},
    {L"Materials", L"Materials", -1, false, {{L"NAME", 30, false}, {L"CONDUCTIVITY", 15, true}}},
    {L"Oper Types", L"User Types", -1, false, {{L"TYPE", 0, false}, {L"ZETEC EQUIV", 15, false}}},
};

// Takes the text by value, so the caller's string keeps its case.
JString Upper(JString text) {
  text.toUpper();
  return text;
}

// The format goes to JString's own _vsprint, and text relies on that with %7D, which standard C
// does not define.
JString Format(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  JString out;
  out._vsprint(fmt, args);
  va_end(args);
  return out;
}

// Copies the row above into a new row at `row` with `clear` applied.
template <class T, class Clear> void CopyAbove(JFileTable<T> &list, int row, Clear clear) {
  // Clearing works on a copy, so the row above keeps its values. The row must be at least 1, which
  // insertRow checks before calling.
  T copy = list.records[row - 1];
  clear(copy);
  list.records.insert(copy, row);
}

// Inserts an empty record, or appends it when the row is negative or past the end: with 4 entries,
// row 9 becomes 4.
template <class T> void InsertDefault(JFileTable<T> &list, int row) {
  if (row < 0 || row > list.numEntry()) row = list.numEntry();
  list.records.insert(T(), row);
}

} // namespace

void LookupTableModel::takeGlobals() {
  sites = SiteLst;
  users = UserLst;
  motors = MotorLst;
  standards = StdLst;
  probes = ProbeLst;
  extensions = ExtenLst;
  testers = TesterLst;
  pushers = PusherLst;
  fixtures = RobotLst;
  materials = MatLst;
  operTypes = OperTypeLst;
}

// Const because only the global lists change. It replaces each of them whole, including anything
// changed there since takeGlobals.
void LookupTableModel::giveGlobals() const {
  SiteLst = sites;
  UserLst = users;
  MotorLst = motors;
  StdLst = standards;
  ProbeLst = probes;
  ExtenLst = extensions;
  TesterLst = testers;
  PusherLst = pushers;
  RobotLst = fixtures;
  MatLst = materials;
  OperTypeLst = operTypes;
}

JString LookupTableModel::tabName(int tab) { return JString(TABS[tab].name); }
JString LookupTableModel::printHeader(int tab) { return JString(TABS[tab].printHeader); }
int LookupTableModel::keyColumn(int tab) { return TABS[tab].keyColumn; }
bool LookupTableModel::groupColoured(int tab) { return TABS[tab].grouped; }

// Counts up to the first null title: Users gives 3. Motors fills all seven places and has no null
// title, so the bound of 7 must stay in step with the size of columns.
int LookupTableModel::numColumn(int tab) {
  int n = 0;
  while (n < 7 && TABS[tab].columns[n].title) ++n;
  return n;
}

LookupColumn LookupTableModel::column(int tab, int col) {
  LookupColumn c = TABS[tab].columns[col];
  // The TYPE column of Oper Types has width 0 and so comes back as 4.
  if (c.width == 0) c.width = JString(c.title).length();
  return c;
}

// A tab number without a case of its own ends at operTypes, here and in the other switches, so a
// new tab needs a case in each of them.
JFileTableBase &LookupTableModel::list(int tab) {
  switch (tab) {
  case COMPONENTS: return sites;
  case USERS: return users;
  case MOTORS: return motors;
  case STANDARDS: return standards;
  case PROBES: return probes;
  case EXTENSIONS: return extensions;
  case TESTERS: return testers;
  case PUSHERS: return pushers;
  case FIXTURES: return fixtures;
  case MATERIALS: return materials;
  default: return operTypes;
  }
}

int LookupTableModel::numRow(int tab) {
  switch (tab) {
  case COMPONENTS: return sites.numEntry();
  case USERS: return users.numEntry();
  case MOTORS: return motors.numEntry();
  case STANDARDS: return standards.numEntry();
  case PROBES: return probes.numEntry();
  case EXTENSIONS: return extensions.numEntry();
  case TESTERS: return testers.numEntry();
  case PUSHERS: return pushers.numEntry();
  case FIXTURES: return fixtures.numEntry();
  case MATERIALS: return materials.numEntry();
  default: return operTypes.numEntry();
  }
}

long LookupTableModel::rowColor(int tab, int row) {
  // Returns -1 for no group colour, both for tabs that are not grouped and for rows outside the
  // list.
  if (!groupColoured(tab) || row < 0 || row >= numRow(tab)) return -1;
  switch (tab) {
  case COMPONENTS: return sites[row].color;
  case STANDARDS: return standards[row].color;
  case TESTERS: return testers[row].color;
  case PUSHERS: return pushers[row].color;
  // Only Fixtures is left among the grouped tabs. Setting grouped for another tab needs a case
  // above, or its row number would index the fixtures.
  default: return fixtures[row].color;
  }
}

// Gives an empty string for a row outside the list. The column is not checked: it must be below
// numColumn, since it indexes the cells directly.
JString LookupTableModel::text(int tab, int row, int col) {
  if (row < 0 || row >= numRow(tab)) return JString();
  switch (tab) {
  case COMPONENTS: {
    SiteInfo const &s = sites[row];
    // The cells must follow the column order in TABS. All of them are built on each call, though
    // one is returned.
    JString cells[] = {s.site_code, s.comp_name, s.owner_name, GetTimeZoneString(s.time_zone),
                       Format("%d", s.unit_number)};
    return cells[col];
  }
  case USERS: {
    JString cells[] = {users[row].id, users[row].name, users[row].level};
    return cells[col];
  }
  case MOTORS: {
    MotorInfo const &m = motors[row];
    JString cells[] = {m.model, Format("%5.3f", m.diam), Format("%7D", m.max_rpm), Format("%7D", m.ir_comp),
                       Format("%5.1f", m.current), Format("%5.1f", m.volts), m.desc};
    return cells[col];
  }
  case STANDARDS: return col == 0 ? standards[row].type : standards[row].serial;
  case PROBES: {
    ProbeInfo const &p = probes[row];
    JString cells[] = {p.model, p.vendor, Format("%d", p.size), p.desc};
    return cells[col];
  }
  case EXTENSIONS: {
    JString cells[] = {extensions[row].type, extensions[row].vendor, Format("%3d", extensions[row].length)};
    return cells[col];
  }
  case TESTERS: return col == 0 ? testers[row].type : testers[row].serial;
  case PUSHERS: return col == 0 ? pushers[row].type : pushers[row].serial;
  case FIXTURES: return col == 0 ? fixtures[row].type : fixtures[row].serial;
  case MATERIALS: return col == 0 ? materials[row].name : Format("%g", materials[row].conductivity);
  default: return col == 0 ? operTypes[row].code : operTypes[row].equiv;
  }
}

namespace {
void Number(int32_t &field, JString const &text) {
  // Parsing into a local keeps the old field value when the text is not a number.
  int v = field;
  if (string_to_value(&v, text)) field = v;
}
void Number(double &field, JString const &text) {
  double v = field;
  if (string_to_value(&v, text)) field = v;
}
void Equip(EquipInfo &e, int col, JString const &text) {
  if (col == 0) e.type = text;
  else e.serial = text;
}
} // namespace

// False means nothing was stored: either the row is outside the list and refusal stays empty, or a
// probe size is out of range and refusal holds the message. Number text that does not parse leaves
// the field as it was and still returns true.
bool LookupTableModel::setText(int tab, int row, int col, JString const &text, JString &refusal) {
  refusal.clear();
  if (row < 0 || row >= numRow(tab)) return false;
  switch (tab) {
  case COMPONENTS: {
    SiteInfo &s = sites[row];
    // Site codes and component names are stored as the MakeValid functions return them, so the
    // cell may read differently from what was typed. A caller should show it again from text.
    if (col == 0) s.site_code = MakeValidSiteCode(text);
    else if (col == 1) s.comp_name = MakeValidCompName(text);
    else if (col == 2) s.owner_name = text;
    else if (col == 3) Number(s.time_zone, text);
    else Number(s.unit_number, text);
    break;
  }
  case USERS:
    if (col == 0) users[row].id = Upper(text);
    else if (col == 1) users[row].name = text;
    else users[row].level = text;
    break;
  case MOTORS: {
    MotorInfo &m = motors[row];
    if (col == 0) m.model = Upper(text);
    else if (col == 1) Number(m.diam, text);
    else if (col == 2) Number(m.max_rpm, text);
    else if (col == 3) Number(m.ir_comp, text);
    else if (col == 4) Number(m.current, text);
    else if (col == 5) Number(m.volts, text);
    else m.desc = text;
    break;
  }
  case STANDARDS:
    if (col == 0) standards[row].type = text;
    else standards[row].serial = text;
    break;
  case PROBES: {
    ProbeInfo &p = probes[row];
    if (col == 0) p.model = text;
    else if (col == 1) p.vendor = text;
    else if (col == 3) p.desc = text;
    else {
      int size = p.size;
      // Text that is not a number keeps the old size without a message; only a parsed number can
      // be refused.
      if (!string_to_value(&size, text)) return true;
      // Both ends are allowed: 0 and MAX_PROBE_SIZE are stored, -1 is refused.
      if (size < 0 || size > MAX_PROBE_SIZE) {
        refusal.set("Please enter a size in mills between 0 and %D", MAX_PROBE_SIZE);
        return false;
      }
      p.size = size;
    }
    break;
  }
  case EXTENSIONS:
    if (col == 0) extensions[row].type = text;
    else if (col == 1) extensions[row].vendor = text;
    else Number(extensions[row].length, text);
    break;
  case TESTERS: Equip(testers[row], col, text); break;
  case PUSHERS: Equip(pushers[row], col, text); break;
  case FIXTURES: Equip(fixtures[row], col, text); break;
  case MATERIALS:
    if (col == 0) materials[row].name = text;
    else Number(materials[row].conductivity, text);
    break;
  default:
    if (col == 0) operTypes[row].code = Upper(text);
    else operTypes[row].equiv = text;
    break;
  }
  return true;
}

// Returns 1, the column just cleared, after copying a row in Components, Testers, Pushers or
// Fixtures, and -1 in the other cases.
int LookupTableModel::insertRow(int tab, int row, int col) {
  // Copying needs a row above and an existing row at the insertion point. In Components with 5
  // rows, inserting at row 3 from column 2 repeats row 2 without its component name; from column
  // 0, or at row 0 or 5, the new record is empty.
  bool copies = keyColumn(tab) >= 0 && row > 0 && row < numRow(tab) && col != keyColumn(tab);
  // Generic, so one lambda serves each record type that has a serial.
  auto clearSerial = [](auto &r) { r.serial.clear(); };
  switch (tab) {
  case COMPONENTS:
    // Leaving this switch leads to the second one, which inserts the empty record.
    if (!copies) break;
    CopyAbove(sites, row, [](SiteInfo &s) { s.comp_name.clear(); });
    return 1;
  case STANDARDS:
    if (!copies) break;
    CopyAbove(standards, row, clearSerial);
    return -1;
  case PROBES:
    if (!copies) break;
    CopyAbove(probes, row, [](ProbeInfo &p) { p.size = 0; });
    return -1;
  case TESTERS:
    if (!copies) break;
    CopyAbove(testers, row, clearSerial);
    return 1;
  case PUSHERS:
    if (!copies) break;
    CopyAbove(pushers, row, clearSerial);
    return 1;
  case FIXTURES:
    if (!copies) break;
    CopyAbove(fixtures, row, clearSerial);
    return 1;
  default: break;
  }
  switch (tab) {
  case COMPONENTS: InsertDefault(sites, row); break;
  case USERS: InsertDefault(users, row); break;
  case MOTORS: InsertDefault(motors, row); break;
  case STANDARDS: InsertDefault(standards, row); break;
  case PROBES: InsertDefault(probes, row); break;
  case EXTENSIONS: InsertDefault(extensions, row); break;
  case TESTERS: InsertDefault(testers, row); break;
  case PUSHERS: InsertDefault(pushers, row); break;
  case FIXTURES: InsertDefault(fixtures, row); break;
  case MATERIALS: InsertDefault(materials, row); break;
  default: InsertDefault(operTypes, row); break;
  }
  return -1;
}

// The row is passed on as given, not moved to the end as in an insertion, so the caller must name
// an existing row.
void LookupTableModel::deleteRow(int tab, int row) {
  switch (tab) {
  case COMPONENTS: sites.records.remove(row); break;
  case USERS: users.records.remove(row); break;
  case MOTORS: motors.records.remove(row); break;
  case STANDARDS: standards.records.remove(row); break;
  case PROBES: probes.records.remove(row); break;
  case EXTENSIONS: extensions.records.remove(row); break;
  case TESTERS: testers.records.remove(row); break;
  case PUSHERS: pushers.records.remove(row); break;
  case FIXTURES: fixtures.records.remove(row); break;
  case MATERIALS: materials.records.remove(row); break;
  default: operTypes.records.remove(row); break;
  }
}
