// What the lookup-table editor's tables show and store, without a window:
// the eleven tabs, cell texts and edits, the probe size's range, and the rows
// that an insertion copies or adds.
#include <basislib/lookuptabledlg.h>
#include <basislib/lookuptables.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {
// Works LookupTableModel directly: records are added to its lists, changed by tab, row and column
// through setText(), insertRow() and deleteRow(), and read back as cell text or as the records
// themselves. Rows and columns count from 0. The last test leaves single cells aside and uses
// takeGlobals() to compare the global lists before and after a store and a load.
typedef LookupTableModel M;

EquipInfo Equip(wchar_t const *type, wchar_t const *serial) {
  EquipInfo e;
  e.type = type;
  e.serial = serial;
  return e;
}
} // namespace

// The three arrays are indexed by tab number, so a new or moved tab needs its entry in each of
// them. Print headers differ from the tab names in three places: Components prints as Sites,
// Fixtures as Robots and Oper Types as User Types.
TEST(LookupTableModel, TabsAndTheirPrintHeaders) {
  char const *names[] = {"Components", "Users", "Motors", "Standards", "Probes", "Extensions",
                         "Testers", "Pushers", "Fixtures", "Materials", "Oper Types"};
  char const *headers[] = {"Sites", "Users", "Motors", "Standards", "Probes", "Extensions",
                           "Testers", "Pushers", "Robots", "Materials", "User Types"};
  int columns[] = {5, 3, 7, 2, 4, 3, 2, 2, 2, 2, 2};
  for (int tab = 0; tab < M::NUM_TAB; ++tab) {
    EXPECT_EQ(Narrow(M::tabName(tab)), names[tab]);
    EXPECT_EQ(Narrow(M::printHeader(tab)), headers[tab]);
    EXPECT_EQ(M::numColumn(tab), columns[tab]) << names[tab];
  }
  EXPECT_EQ(M::column(M::OPER_TYPES, 0).width, 4); // the title's width
  EXPECT_TRUE(M::column(M::COMPONENTS, 3).right);
}

TEST(LookupTableModel, EditsStoreWhatEachColumnTakes) {
  M m;
  // setText() below edits row 0, so each tab used needs one record first.
  m.users.records.add(UserInfo());
  m.motors.records.add(MotorInfo());
  m.operTypes.records.add(OperType());
  m.materials.records.add(MaterialInfo());
  JString refusal;
  struct Case {
    int tab, col;
    wchar_t const *typed;
    // Codes come back in upper case and numbers in their column's format: "1,800 rpm" is read as
    // 1800 despite the comma and the unit and shown padded to seven characters, and 2.24 is shown
    // as 2.2.
    char const *shown;
  } cases[] = {
      {M::USERS, 0, L"ab1", "AB1"},          {M::USERS, 1, L"Ada Analyst", "Ada Analyst"},
      {M::MOTORS, 0, L"mx-2", "MX-2"},       {M::MOTORS, 1, L"0.5", "0.500"},
      {M::MOTORS, 2, L"1,800 rpm", "  1,800"}, {M::MOTORS, 4, L"2.24", "  2.2"},
      {M::OPER_TYPES, 0, L"pri", "PRI"},     {M::MATERIALS, 1, L"58.5", "58.5"},
  };
  for (auto const &c : cases) {
    EXPECT_TRUE(m.setText(c.tab, 0, c.col, JString(c.typed), refusal));
    EXPECT_EQ(Narrow(m.text(c.tab, 0, c.col)), c.shown) << Narrow(c.typed);
  }
  // A number that does not parse leaves the value as it was.
  EXPECT_TRUE(m.setText(M::MOTORS, 0, 1, JString(L"abc"), refusal));
  EXPECT_EQ(Narrow(m.text(M::MOTORS, 0, 1)), "0.500");
}

TEST(LookupTableModel, ProbeSizeRange) {
  M m;
  m.probes.records.add(ProbeInfo());
  struct Case {
    wchar_t const *typed;
    bool accepted;
    // The size stored after each entry, all made on the same probe. The refused 40000 and -1 leave
    // 0; "x" is not a number, so it is accepted without effect and 32767 stays.
    int size;
  } cases[] = {{L"40000", false, 0}, {L"-1", false, 0}, {L"32767", true, 32767}, {L"x", true, 32767}};
  for (auto const &c : cases) {
    JString refusal;
    EXPECT_EQ(m.setText(M::PROBES, 0, 2, JString(c.typed), refusal), c.accepted) << Narrow(c.typed);
    EXPECT_EQ(m.probes[0].size, c.size) << Narrow(c.typed);
    if (!c.accepted) {
      EXPECT_EQ(Narrow(refusal), "Please enter a size in mills between 0 and 32,767");
    }
  }
}

TEST(LookupTableModel, InsertionsCopyTheRowAboveOnlyInsideAndOffTheKey) {
  struct Case {
    int row, col;
    // True only for row 1, column 1. Row 0 has nothing above it, column 0 is the key, and row 2
    // equals the row count, so it is an append.
    bool copied;
  } cases[] = {{0, 1, false}, {1, 0, false}, {1, 1, true}, {2, 1, false}};
  for (auto const &c : cases) {
    M m;
    m.testers.records.add(Equip(L"VELD-200", L"S1"));
    m.testers.records.add(Equip(L"VELD-200", L"S2"));
    // The result is 1 after a copied row, whose serial is left blank, and -1 after a default
    // record.
    int cursor = m.insertRow(M::TESTERS, c.row, c.col);
    ASSERT_EQ(m.testers.numEntry(), 3);
    EquipInfo const &made = m.testers[c.row];
    if (c.copied) {
      EXPECT_EQ(Narrow(made.type), "VELD-200");
      EXPECT_EQ(Narrow(made.serial), "");
      EXPECT_EQ(cursor, 1);
    } else {
      EXPECT_EQ(made, EquipInfo()) << c.row << " " << c.col;
      EXPECT_EQ(cursor, -1);
    }
  }
}

TEST(LookupTableModel, InsertedComponentsAndProbesClearTheirOwnFields) {
  M m;
  SiteInfo s;
  s.site_code = L"PLNT";
  s.comp_name = L"SG-A";
  m.sites.records.add(s);
  m.sites.records.add(s);
  // The copy keeps the site code of the row above and clears the component name.
  EXPECT_EQ(m.insertRow(M::COMPONENTS, 1, 2), 1);
  EXPECT_EQ(Narrow(m.sites[1].site_code), "PLNT");
  EXPECT_EQ(Narrow(m.sites[1].comp_name), "");
  EXPECT_EQ(m.insertRow(M::COMPONENTS, 1, 0), -1); // the key column: a default record
  // Compared with a fresh SiteInfo rather than with an empty text, so the test holds whatever the
  // default site code is.
  EXPECT_EQ(Narrow(m.sites[1].site_code), Narrow(SiteInfo().site_code));

  ProbeInfo p;
  p.model = L"BOBBIN";
  p.size = 700;
  m.probes.records.add(p);
  m.probes.records.add(p);
  m.insertRow(M::PROBES, 1, 1);
  EXPECT_EQ(Narrow(m.probes[1].model), "BOBBIN");
  // A copied probe keeps the model, but its size goes back to 0 instead of the 700 above it.
  EXPECT_EQ(m.probes[1].size, 0);
  m.deleteRow(M::PROBES, 1);
  EXPECT_EQ(m.probes.numEntry(), 2);
}

TEST(LookupTables, StoreWritesAllElevenAndLoadReadsThemBack) {
  LoadLookupTables();
  M before;
  before.takeGlobals();
  // With these files removed, finding them again below proves that the store wrote them.
  for (wchar_t const *file : {L"tables\\user.tbl", L"tables\\motor.tbl", L"tables\\material.tbl"})
    DeleteFileW(file);
  StoreLookupTables();
  M model;
  for (int tab = 0; tab < M::NUM_TAB; ++tab)
    EXPECT_NE(GetFileAttributesW(model.list(tab).fileName), INVALID_FILE_ATTRIBUTES) << tab;
  LoadLookupTables();
  M after;
  after.takeGlobals();
  // Row counts are compared here, not the contents of the cells.
  for (int tab = M::COMPONENTS; tab <= M::FIXTURES; ++tab) EXPECT_EQ(before.numRow(tab), after.numRow(tab)) << tab;
  // Guards the comparison above, which would also pass if the tables were empty both times.
  EXPECT_GT(after.numRow(M::USERS), 0);
}
