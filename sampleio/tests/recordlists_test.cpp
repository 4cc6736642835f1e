/*
 * Tests the record tables in memory and on disk. Rows are added straight to records, and the table
 * then sorts, searches, shades or stores them; stored files are compared with bytes from a
 * ByteWriter, and files made the same way are loaded. Load and store report failure in a message
 * box and not by an exception, so a BoxRecorder has to exist before the call and its count is
 * checked afterwards. Local record types serve where the real ones cannot break a store or count
 * stack depth. The current folder and the environment, which some tests change, belong to the
 * whole process.
 */
#include "sampleio_bytes.h"
#include <gtest/gtest.h>
#include <sampleio/recordlists.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/sorting.h>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
std::string Text(JString const &s) { return static_cast<char const *>(s); }

// The defaults for unit and zone are those of a new SiteInfo.
SiteInfo Site(char const *code, char const *comp, char const *owner = "", int unit = 1, int zone = -5) {
  SiteInfo s;
  s.site_code = code;
  s.comp_name = comp;
  s.owner_name = owner;
  s.unit_number = unit;
  s.time_zone = zone;
  return s;
}

EquipInfo Equip(char const *type, char const *serial) {
  EquipInfo e;
  e.type = type;
  e.serial = serial;
  return e;
}

// Gives the keys in the table's present order, so a comparison with it checks sorting as well as
// content.
std::vector<std::string> Keys(JFileTable<OperType> &t) {
  std::vector<std::string> keys;
  for (int i = 0; i < t.numEntry(); ++i) keys.push_back(Text(t.getKeyString(i)));
  return keys;
}

// A record whose writing fails at the value 13, to break a store part-way.
struct Fragile {
  // Has to agree with IO below, which stores one four-byte int per row.
  static constexpr int minFileBytes = 4;
  int value = 0;
};

void IO(JFile &f, Fragile *r) {
  f.IO(&r->value);
  // The value has already been handed to the file when this throws, so the store breaks off in the
  // middle of its rows. The mode test keeps reading unaffected.
  if (f.IOMode() == 2 && r->value == 13) throw TavikException(1, "Record 13 cannot be written.");
}

class FragileList : public JFileTable<Fragile> {
public:
  FragileList() {
    fileName = "tables\\fragile.tbl";
    // This name goes into the file header, so the expected bytes of the store test must use the
    // same text.
    typeName = "Fragile Table";
  }
  // Only the sign matters to the sort. The difference cannot overflow for the values used here, 0
  // to 13.
  int cmp_func(Fragile const &a, Fragile const &b) override { return a.value - b.value; }
};

// Runs in another current folder, as a project does, and comes back.
class InFolder {
public:
  explicit InFolder(std::wstring const &dir) {
    GetCurrentDirectoryW(MAX_PATH, previous);
    SetCurrentDirectoryW(dir.c_str());
  }
  ~InFolder() { SetCurrentDirectoryW(previous); }

private:
  wchar_t previous[MAX_PATH];
};
} // namespace

TEST(RecordLists, FileAndTypeNames) {
  TesterList tester;
  PusherList pusher;
  RobotList robot;
  StandardList standard;
  ProbeList probe;
  ExtenList exten;
  SiteList site;
  UserList user;
  MotorList motor;
  MaterialList material;
  OperTypeList oper;
  EquipList equip;
  // The type name is written into the file header, and a file with another type is refused, so
  // changing one would shut out existing tables. RobotList keeps its rows in fixture.tbl, and a
  // plain EquipList has neither name. The shared base pointer lets one loop check tables of
  // different record types.
  struct Case {
    JFileTableBase *table;
    char const *file, *type;
  } cases[] = {{&tester, "tables\\tester.tbl", "TesterInfo Table"},
               {&pusher, "tables\\pusher.tbl", "PusherInfo Table"},
               {&robot, "tables\\fixture.tbl", "RobotInfo Table"},
               {&standard, "tables\\standard.tbl", "StandardInfo Table"},
               {&probe, "tables\\probe.tbl", "ProbeInfo Table"},
               {&exten, "tables\\extension.tbl", "ExtenInfo Table"},
               {&site, "tables\\site.tbl", "SiteInfo Table"},
               {&user, "tables\\user.tbl", "UserInfo Table"},
               {&motor, "tables\\motor.tbl", "MotorInfo Table"},
               {&material, "tables\\material.tbl", "MaterialInfo Table"},
               {&oper, "tables\\oper_type.tbl", "OperType Table"},
               {&equip, "", ""}};
  for (auto const &c : cases) {
    EXPECT_EQ(Text(c.table->fileName), c.file);
    EXPECT_EQ(Text(c.table->typeName), c.type);
  }
  // The master path is the table's own relative name behind a fixed prefix. The bracketed variable
  // is still unexpanded at this point.
  EXPECT_EQ(Text(site.getMasterPath()), "[TOLVARAN_DIR]\\user\\tables\\site.tbl");
  EXPECT_EQ(Text(oper.getMasterPath()), "[TOLVARAN_DIR]\\user\\tables\\oper_type.tbl");
}

// A stored table is sorted, and the components of a site share its owner, unit and zone.
TEST(RecordLists, StoredSiteTableByteForByte) {
  TempDir tmp;
  SiteList sites;
  sites.records.add(Site("A", "1", "Own A", 1, -5));
  sites.records.add(Site("B", "1", "Own B", 3, -6));
  // This row is entered last but is stored second. Its owner, unit and zone (Other, 2, -8) give
  // way to those of A/1, the first row of its site code, so the file holds Own A, 1, -5.
  sites.records.add(Site("A", "2", "Other", 2, -8));
  BoxRecorder boxes;
  sites.store(tmp.jfile(L"site.tbl"), false);
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  // With false as the second argument the table writes to the given path but keeps its own name.
  EXPECT_EQ(Text(sites.fileName), "tables\\site.tbl");

  ByteWriter w;
  w.fileHeader(L"SiteInfo Table", 1, 0);
  w.i32(3);
  fixture::SiteRecord(w, {L"Own A", L"A", 1, L"1", -5});
  fixture::SiteRecord(w, {L"Own A", L"A", 1, L"2", -5});
  fixture::SiteRecord(w, {L"Own B", L"B", 3, L"1", -6});
  std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"site.tbl"));
  EXPECT_EQ(bytes, w.get()) << HexDump(bytes);
  // The table in memory is sorted too.
  EXPECT_EQ(Text(sites[1].comp_name), "2");
  EXPECT_EQ(sites[1].unit_number, 1);
  EXPECT_EQ(Text(sites[1].owner_name), "Own A");
}

TEST(RecordLists, LoadsTableFilesWithOlderRecords) {
  TempDir tmp;
  ByteWriter w;
  w.fileHeader(L"UserInfo Table", 1, 0);
  w.i32(3);
  // Each row carries its own version number, so one file can mix an old row with two new ones.
  fixture::UserV1(w, L"john", L"", L"smith ", L"js", L"II");
  fixture::User(w, L"Ann Lee", L"al", L"IIA");
  fixture::User(w, L"Bo", L"bo", L"I");
  w.saveTo(tmp.file(L"user.tbl"));

  UserList users;
  BoxRecorder boxes;
  users.load(tmp.jfile(L"user.tbl"), false);
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  EXPECT_EQ(Text(users.fileName), "tables\\user.tbl");
  ASSERT_EQ(users.numEntry(), 3);
  // Loading does not sort. By id the order would be al, bo, js, yet the row with id js is still
  // first.
  EXPECT_EQ(Text(users[0].name), "John Smith");
  EXPECT_EQ(Text(users[2].id), "bo");

  // With true the table takes the path as its own name, which later calls without a path then use.
  users.load(tmp.jfile(L"user.tbl"), true);
  EXPECT_EQ(Text(users.fileName), Text(tmp.jfile(L"user.tbl")));
}

namespace {
// The table's exchange steps as they have always been taken, on a plain
// vector: the order that rows with equal keys end in is theirs.
template <class R, class Cmp> void ReferenceTableSort(std::vector<R> &rows, int first, int last, Cmp cmp) {
  // The pivot is a copy because the swaps below can move the row it came from. The range must hold
  // at least one row, and last is inclusive.
  R pivot = rows[(first + last) / 2];
  int i = first, j = last;
  do {
    while (cmp(rows[i], pivot) < 0 && i < last) ++i;
    while (cmp(pivot, rows[j]) < 0 && j > first) --j;
    // Rows equal to the pivot are swapped too, which is what settles the order of equal keys: two
    // equal rows, a then b, end as b, a. The equal sign is also needed to finish, since with i ==
    // j both indices must still move past each other.
    if (i <= j) {
      std::swap(rows[i], rows[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  // Here j is below i, and a row left between them is already in place. The recursion can go about
  // one level deep per row on a bad order, so this is a model for the result and not for the stack
  // use.
  if (first < j) ReferenceTableSort(rows, first, j, cmp);
  if (i < last) ReferenceTableSort(rows, i, last, cmp);
}

// A row with a key and a tag that the sort order does not look at.
struct KeyTag {
  // Two ints of four bytes each, as written by IO below.
  static constexpr int minFileBytes = 8;
  int key = 0, tag = 0;
};

void IO(JFile &f, KeyTag *r) {
  f.IO(&r->key);
  f.IO(&r->tag);
}

// Notes how deep the stack has grown each time it compares.
class ProbedList : public JFileTable<KeyTag> {
public:
  // Not owned, and null except while a sort is being measured.
  StackReach *reach = nullptr;
  int cmp_func(KeyTag const &a, KeyTag const &b) override {
    // Every partition compares rows, so noting the depth here also catches the deepest level of
    // the sort.
    if (reach) reach->reach();
    return a.key - b.key;
  }
};

// KeyTag has no comparison or output operator; as text, such as "5/0 5/1 ", a whole order can be
// compared and printed at once.
std::string RowsText(std::vector<KeyTag> const &rows) {
  std::string out;
  for (KeyTag const &r : rows) out += std::to_string(r.key) + "/" + std::to_string(r.tag) + " ";
  return out;
}
} // namespace

// Whole rows are compared: rows with equal keys end in the order that the
// exchange steps give.
TEST(RecordLists, SortMatchesTheOrderOfTheExchanges) {
  EquipList equip;
  struct Row {
    std::string type, serial;
    int32_t tag;
  };
  std::vector<Row> rows;
  // The fixed seed gives the same rows on each run. Seven types and four serials make at most 28
  // different keys for 300 rows, so there are many equal ones whose final order is put to the
  // test.
  unsigned seed = 7;
  for (int i = 0; i < 300; ++i) {
    // Unsigned arithmetic wraps around by definition. The lines below use the higher bits, as the
    // low bits of such a generator repeat after a short cycle.
    seed = seed * 1103515245u + 12345u;
    std::string type(1, static_cast<char>('A' + (seed >> 16) % 7));
    std::string serial = std::to_string((seed >> 8) % 4);
    rows.push_back({type, serial, i});
    EquipInfo e = Equip(type.c_str(), serial.c_str());
    e.color = i; // tells rows with equal keys apart
    equip.records.add(e);
  }
  equip.sort();
  // The last index is inclusive, hence 299. The lambda has to order rows as EquipList does, by
  // type and then serial, and must leave the tag out.
  ReferenceTableSort(rows, 0, 299, [](Row const &a, Row const &b) {
    return a.type != b.type ? (a.type < b.type ? -1 : 1) : (a.serial == b.serial ? 0 : a.serial < b.serial ? -1 : 1);
  });
  ASSERT_EQ(equip.numEntry(), 300);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(Text(equip[i].type), rows[i].type) << i;
    EXPECT_EQ(Text(equip[i].serial), rows[i].serial) << i;
    EXPECT_EQ(equip[i].color, rows[i].tag) << i;
  }
  // Texts sort by their units, case first.
  UserList users;
  // By character code "B" (66) comes before "a" (97), a text comes before a longer one that starts
  // with it, and the empty text comes first.
  for (char const *id : {"b", "B", "a", "", "ab"}) {
    UserInfo u;
    u.id = id;
    users.records.add(u);
  }
  users.sort();
  std::vector<std::string> ids;
  for (int i = 0; i < users.numEntry(); ++i) ids.push_back(Text(users[i].id));
  EXPECT_EQ(ids, (std::vector<std::string>{"", "B", "a", "ab", "b"}));
}

// A table in an order that splits one row off every partition sorts in a
// shallow stack, and its rows end exactly where the exchange steps put them.
TEST(RecordLists, SortDepthIsBoundedWhateverTheOrder) {
  // Halving makes neighbours equal, 10 and 11 both becoming 5, so the second list combines the bad
  // order with equal keys.
  std::vector<int> killer = MiddlePivotKillerKeys(3000), halved = killer;
  for (int &k : halved) k /= 2;
  for (auto const &keys : {killer, halved}) {
    std::vector<KeyTag> expected;
    ProbedList table;
    for (size_t i = 0; i < keys.size(); ++i) {
      KeyTag r;
      r.key = keys[i];
      r.tag = static_cast<int>(i);
      expected.push_back(r);
      table.records.add(r);
    }
    ReferenceTableSort(expected, 0, static_cast<int>(expected.size()) - 1,
                       [](KeyTag const &a, KeyTag const &b) { return a.key - b.key; });
    StackReach probe;
    // Set only for the table's own sort, and cleared before the rows are looked at.
    table.reach = &probe;
    table.sort();
    table.reach = nullptr;
    std::vector<KeyTag> sorted(table.records.items, table.records.items + table.numEntry());
    EXPECT_EQ(RowsText(sorted), RowsText(expected));
    // For 3000 rows this limit allows less than six bytes per row, so a sort that goes one call
    // deeper for each row cannot meet it.
    EXPECT_LT(probe.deepestBytes(), 16384u);
  }
}

TEST(RecordLists, GroupsShadeEveryOtherKey) {
  StandardList standards;
  for (char const *key : {"A", "A", "B", "C", "C"}) {
    StandardInfo s;
    s.type = key;
    // A colour that is neither of the two shades, so a row that update passes over is noticed.
    s.color = 0x123456;
    standards.records.add(s);
  }
  // Shading needs no window. The shade changes wherever the key differs from the row above: A and
  // A white, B grey, C and C white.
  standards.update(nullptr);
  int32_t expected[] = {0xFFFFFF, 0xFFFFFF, 0xE9E9E9, 0xFFFFFF, 0xFFFFFF};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(standards[i].color, expected[i]) << i;

  // Rows move with their colour when sorted.
  standards[2].type = "Z";
  // sort does not shade the rows again. A fresh update would turn the C rows grey and Z white, but
  // Z keeps the grey it had as B.
  standards.sort();
  EXPECT_EQ(Text(standards[4].type), "Z");
  EXPECT_EQ(standards[4].color, 0xE9E9E9);
}

TEST(RecordLists, SitesOfOneCodeShareTheirSecondaryFields) {
  SiteList sites;
  sites.records.add(Site("A", "1", "Owner A", 1, -5));
  sites.records.add(Site("B", "1", "Owner B", 7, -7));
  sites.records.add(Site("A", "2", "Owner X", 2, -9));
  // Sorting is part of this call: the rows go in as A1, B1, A2 and are found below as A1, A2, B1.
  // The rows of a code then take owner, unit and zone from its first row, so A2 loses Owner X, 2
  // and -9.
  sites.updateSecondaryFields();
  ASSERT_EQ(sites.numEntry(), 3);
  EXPECT_EQ(Text(sites[0].site_code) + Text(sites[0].comp_name), "A1");
  EXPECT_EQ(Text(sites[1].site_code) + Text(sites[1].comp_name), "A2");
  EXPECT_EQ(Text(sites[2].site_code) + Text(sites[2].comp_name), "B1");
  EXPECT_EQ(Text(sites[1].owner_name), "Owner A");
  EXPECT_EQ(sites[1].unit_number, 1);
  EXPECT_EQ(sites[1].time_zone, -5);
  EXPECT_EQ(Text(sites[2].owner_name), "Owner B");
  EXPECT_EQ(sites[2].unit_number, 7);
}

TEST(RecordLists, LookupByTheSortFields) {
  TesterList testers;
  testers.records.add(Equip("T1", "1"));
  testers.records.add(Equip("T1", "2"));
  EquipInfo wanted = Equip("T1", "2");
  // The colour differs from the stored row's and must not hinder the match.
  wanted.color = 0xE9E9E9;
  EXPECT_EQ(testers.lookupValue(wanted), 1);
  EXPECT_EQ(testers.lookupValue(Equip("T1", "3")), -1);

  UserList users;
  UserInfo a, b;
  a.id = "al";
  a.name = "Ann";
  b.id = "al";
  b.name = "Someone else";
  users.records.add(a);
  // Users are found by id alone; the different name does not count.
  EXPECT_EQ(users.lookupValue(b), 0);

  EXPECT_EQ(Text(testers.getKeyString(1)), "T1");
  EXPECT_EQ(Text(testers.getSecString(1)), "2");
  // An index outside the table, on either side, gives an empty text, so callers may pass a "no
  // selection" index of -1.
  EXPECT_EQ(Text(testers.getKeyString(-1)), "");
  EXPECT_EQ(Text(testers.getKeyString(testers.numEntry())), "");
  EXPECT_EQ(Text(testers.getSecString(2)), "");
  // The row exists, but a user has no second-level text.
  EXPECT_EQ(Text(users.getSecString(0)), "");
  EXPECT_TRUE(testers.cmpKey(0, 1));
  // A row that does not exist never shares a key, so the answer is false and nothing is read past
  // the end.
  EXPECT_FALSE(testers.cmpKey(0, 5));
}

TEST(RecordLists, OperationTypesGetTheirBuiltInRows) {
  TempDir tmp;
  ByteWriter w;
  w.fileHeader(L"OperType Table", 1, 0);
  w.i32(1);
  // This row has a built-in code but its own equivalent, which loading must not replace with the
  // built-in one.
  fixture::Oper(w, L"PRI", L"own primary");
  w.saveTo(tmp.file(L"oper_type.tbl"));

  OperTypeList types;
  types.load(tmp.jfile(L"oper_type.tbl"), true);
  // The five missing codes are added, and the result is in sorted order.
  EXPECT_EQ(Keys(types), (std::vector<std::string>{"ACQ", "AUT", "PRI", "RES", "SEC", "TER"}));
  EXPECT_EQ(Text(types[2].equiv), "own primary");
  // The search goes from the equivalent back to the code, and an unknown equivalent gives an empty
  // text.
  EXPECT_EQ(Text(types.lookupTolvaranEquiv(L"own primary")), "PRI");
  EXPECT_EQ(Text(types.lookupTolvaranEquiv(L"resolution")), "RES");
  EXPECT_EQ(Text(types.lookupTolvaranEquiv(L"nothing")), "");

  ByteWriter empty;
  empty.fileHeader(L"OperType Table", 1, 0);
  empty.i32(0);
  empty.saveTo(tmp.file(L"empty.tbl"));
  OperTypeList fresh;
  fresh.load(tmp.jfile(L"empty.tbl"), false);
  // A file that exists but has no rows still brings the six built-in ones.
  EXPECT_EQ(fresh.numEntry(), 6);
  EXPECT_EQ(Text(fresh.lookupTolvaranEquiv(L"primary")), "PRI");

  // Forcing a code that is already there adds no second row; only a new code makes the table grow.
  fresh.forceValue(JString("PRI"), JString("again"));
  EXPECT_EQ(fresh.numEntry(), 6);
  fresh.forceValue(JString("ZZZ"), JString("zed"));
  EXPECT_EQ(fresh.numEntry(), 7);
  EXPECT_EQ(Text(fresh.getKeyString(6)), "ZZZ");
}

// The project folder is the current folder: the relative names resolve there.
TEST(RecordLists, ProjectTablesStoreAndLoadByTheirOwnNames) {
  TempDir tmp;
  // Declared after tmp on purpose: destructors run in reverse order, so the process has left the
  // folder before tmp is destroyed. Windows does not remove a folder that is a process's current
  // one.
  InFolder project(tmp.path());
  ProbeList probes;
  BoxRecorder boxes;
  // A missing file is not an error: no box appears and the table is simply empty.
  probes.load();
  EXPECT_EQ(probes.numEntry(), 0);
  OperTypeList types;
  types.load(); // a missing file stays empty, without built-in rows
  EXPECT_EQ(types.numEntry(), 0);
  EXPECT_EQ(boxes.count(), 0u);

  ProbeInfo p;
  p.model = "M2";
  p.serial = "2";
  probes.records.add(p);
  p.model = "M1";
  p.serial = "9";
  p.ext_vendor = "EV";
  probes.records.add(p);
  probes.store();
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  // The temporary folder starts without a tables folder, so store has to create it.
  EXPECT_NE(GetFileAttributesW((tmp.path() + L"\\tables\\probe.tbl").c_str()), INVALID_FILE_ATTRIBUTES);

  ProbeList again;
  again.load();
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  ASSERT_EQ(again.numEntry(), 2);
  // M1 was added second and has the higher serial, 9 against 2, so the model comes before the
  // serial in the sort order.
  EXPECT_EQ(Text(again[0].model), "M1");
  EXPECT_EQ(Text(again[0].ext_vendor), "EV");
  EXPECT_TRUE(again[0] == probes[0]);

  // A missing file empties a table that held rows.
  DeleteFileW((tmp.path() + L"\\tables\\probe.tbl").c_str());
  again.load();
  EXPECT_EQ(again.numEntry(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(RecordLists, MasterCopiesLiveUnderTheInstallation) {
  TempDir tmp;
  std::wstring setting = L"TOLVARAN_DIR=" + tmp.path();
  // The C runtime keeps its own copy of the environment. Setting both lets the variable be found
  // whether it is read through the runtime or through Windows.
  _wputenv(setting.c_str());
  SetEnvironmentVariableW(L"TOLVARAN_DIR", tmp.path().c_str());
  MaterialList materials;
  MaterialInfo m;
  m.name = "Inconel";
  m.conductivity = 1.5;
  materials.records.add(m);
  BoxRecorder boxes;
  materials.store(materials.getMasterPath(), false);
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  EXPECT_NE(GetFileAttributesW((tmp.path() + L"\\user\\tables\\material.tbl").c_str()), INVALID_FILE_ATTRIBUTES);

  MaterialList imported;
  imported.load(imported.getMasterPath(), false);
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  ASSERT_EQ(imported.numEntry(), 1);
  EXPECT_EQ(imported[0].conductivity, 1.5);
  // Loading with false keeps the project's name, so a later store() goes to the project's table
  // and not to the master copy.
  EXPECT_EQ(Text(imported.fileName), "tables\\material.tbl");
}

// A file that cannot be read shows the (1, 1026) box and leaves the table as it was.
TEST(RecordLists, BadTableFilesLeaveTheTableAlone) {
  TempDir tmp;
  struct Case {
    char const *what;
    ByteWriter bytes;
    std::string error;
  };
  std::vector<Case> cases;
  // More rows than the file holds end as reading them would, before any row is made.
  std::string const endOfFile = "Error reading \"" + Narrow(tmp.file(L"bad.tbl")) + "\".\nEOF while reading.";
  // count is the number the file claims and rows the number it really holds, so the two can be
  // made to disagree.
  auto table = [](std::wstring const &type, int count, int rows) {
    ByteWriter w;
    w.fileHeader(type, 1, 0);
    w.i32(count);
    for (int i = 0; i < rows; ++i) fixture::Oper(w, L"C" + std::to_wstring(i), L"e");
    return w;
  };
  cases.push_back({"another type", table(L"UserInfo Table", 1, 1), "Not a \"OperType Table\" file."});
  cases.push_back({"fewer rows than counted", table(L"OperType Table", 3, 2), endOfFile});
  cases.push_back({"negative count", table(L"OperType Table", -1, 1), "Invalid row count=-1.\nFile \""});
  cases.push_back({"huge count", table(L"OperType Table", 0x7FFFFFFF, 1), endOfFile});
  // Unlike the huge count, 200 rows would fit in memory easily, so here only a comparison with the
  // file's size can stop the load early.
  cases.push_back({"more rows than bytes", table(L"OperType Table", 200, 2), endOfFile});
  {
    ByteWriter w;
    w.fileHeader(L"OperType Table", 1, 0);
    w.i32(1);
    fixture::Oper(w, L"C", L"e", 3);
    cases.push_back({"a newer record", w, "Unknown OperType record version=3.\nFile \""});
  }
  {
    ByteWriter w;
    w.fileHeader(L"OperType Table", 1, 0);
    // One row, record version 2, a text length of 5, and then only two characters before the file
    // ends.
    w.i32(1).i32(2).i32(5).u16('a').u16('b'); // the text has no terminator
    cases.push_back({"a short text", w, "Error reading \""});
  }
  for (auto &c : cases) {
    c.bytes.saveTo(tmp.file(L"bad.tbl"));
    OperTypeList types;
    // A row that no file contains, to show that a failed load neither clears the table nor adds to
    // it.
    types.records.add(OperType(JString("KEEP"), JString("kept")));
    BoxRecorder boxes;
    types.load(tmp.jfile(L"bad.tbl"), true);
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1026)") << c.what;
    std::string prefix = "Could not read file table.\n\n" + c.error;
    EXPECT_EQ(boxes.lastText().rfind(prefix, 0), 0u) << c.what << ": " << boxes.lastText();
    EXPECT_EQ(Keys(types), std::vector<std::string>{"KEEP"}) << c.what; // no built-in rows either
    // The load asked for the new name with true, but a name is taken over only when the load
    // succeeds.
    EXPECT_EQ(Text(types.fileName), "tables\\oper_type.tbl") << c.what;
  }
}

// A store that fails part-way shows the (1, 1025) box and keeps the previous file.
TEST(RecordLists, FailedStoreKeepsThePreviousFile) {
  TempDir tmp;
  std::wstring path = tmp.file(L"fragile.tbl");
  FragileList list;
  for (int v : {3, 1, 2}) list.records.add(Fragile{v});
  BoxRecorder boxes;
  list.store(JString(path.c_str()), true);
  ASSERT_EQ(boxes.count(), 0u) << boxes.lastText();
  std::vector<uint8_t> good = ReadFileBytes(path);
  ByteWriter w;
  w.fileHeader(L"Fragile Table", 1, 0);
  w.i32(3).i32(1).i32(2).i32(3);
  EXPECT_EQ(good, w.get());

  // 13 sorts last, so the rows 0, 1, 2 and 3 have been written when the failure comes.
  list.records.add(Fragile{13});
  list.records.add(Fragile{0});
  // Differs from the path being stored to, so it shows whether a failed store with true still
  // changes the name.
  list.fileName = "elsewhere.tbl";
  list.store(JString(path.c_str()), true);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1025)");
  EXPECT_EQ(boxes.lastText(), "Cannot write file table.\n\nRecord 13 cannot be written.");
  EXPECT_EQ(ReadFileBytes(path), good);
  EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::wstring>{L"fragile.tbl"}); // nothing left beside it
  EXPECT_EQ(Text(list.fileName), "elsewhere.tbl");
  EXPECT_EQ(list[0].value, 0); // sorted all the same
  EXPECT_EQ(list[4].value, 13);

  // A folder that cannot be made: a file stands in its place.
  list.store(JString((path + L"\\sub\\x.tbl").c_str()), false);
  // The recorder keeps counting over the whole test, so this is the second failure and not two new
  // boxes.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1025)");
  EXPECT_EQ(ReadFileBytes(path), good);
}

TEST(RecordLists, CopiesCarryNamesAndRows) {
  SiteList sites;
  sites.records.add(Site("A", "1"));
  sites.fileName = "other.tbl";
  SiteList copy(sites);
  EXPECT_EQ(Text(copy.fileName), "other.tbl");
  EXPECT_EQ(Text(copy.typeName), "SiteInfo Table");
  ASSERT_EQ(copy.numEntry(), 1);
  // The copy has rows of its own: changing one must not reach the table it was copied from.
  copy[0].site_code = "Z";
  EXPECT_EQ(Text(sites[0].site_code), "A");
  SiteList assigned;
  assigned = copy;
  EXPECT_EQ(Text(assigned[0].site_code), "Z");
  assigned.clear();
  EXPECT_EQ(assigned.numEntry(), 0);
}
