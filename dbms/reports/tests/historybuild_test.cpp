// The history as the tube database builds it from its report table: the
// three fetches (outages and codes keeping their selections, every report
// row as an entry with its from and to locations), the numbering of tubes
// and outages, the outage and code filters as a table of cases, the sort with
// its tie-breaks, and the kept entries stored through History as the golden
// history file, byte for byte.
#include "goldenhistory.h"
#include "reporttable.h"
#include "../../../basislib/reports/tests/historybytes.h"
#include <dbms/historybuild.h>
#include <testsupport/boxes.h>

using namespace reporttable;

namespace {

class HistoryBuild : public ::testing::Test {
protected:
  TempDir folder;
  CDaoDatabase db;
  void SetUp() override { MakeDatabase(db, folder.file(L"project.mdb")); }
};

Row At(short row, short col, wchar_t const *outage, wchar_t const *defect, float volts = 0, int pcnt = 0,
       int phase = 0) {
  Row r;
  r.row = row;
  r.col = col;
  r.outage = outage;
  r.defect = defect ? defect : L"";
  r.volts = volts;
  r.pcnt = pcnt;
  r.phase = phase;
  return r;
}

HistoryEntry Entry(short row, short col, wchar_t const *outage, wchar_t const *defect, float volts = 0, int pcnt = 0,
                   short sec = 0) {
  HistoryEntry e;
  e.row = row;
  e.col = col;
  e.sec = sec;
  e.outage = outage;
  e.defect = defect;
  e.volts = volts;
  e.pcnt = pcnt;
  return e;
}

std::string Outages(JArray<OutageFilter> const &list) {
  std::string s;
  for (int i = 0; i < list.getCount(); ++i) s += Narrow(list[i].outage) + (list[i].use ? "+" : "-") + " ";
  return s;
}

std::string Kept(JArray<HistoryEntry> const &entries) {
  std::string s;
  for (int i = 0; i < entries.getCount(); ++i)
    if (entries[i].keep) s += std::to_string(i) + " ";
  return s;
}

OutageFilter Outage(wchar_t const *name, bool use) {
  OutageFilter f;
  f.outage = name;
  f.use = use;
  return f;
}

DefectFilter Defect(wchar_t const *code, double minVolts = -0.01, int minPcnt = -1, bool use = true) {
  DefectFilter f;
  f.code = code;
  f.minVolts = minVolts;
  f.minPcnt = minPcnt;
  f.use = use;
  return f;
}

} // namespace

TEST_F(HistoryBuild, AnEmptyReportTableGivesEmptyLists) {
  JArray<OutageFilter> outages;
  outages.add(Outage(L"2019", true));
  JArray<DefectFilter> defects;
  JArray<HistoryEntry> entries;
  FetchOutages(db, outages);
  FetchDefects(db, defects);
  FetchHistoryEntries(db, entries);
  EXPECT_EQ(outages.getCount(), 0);
  EXPECT_EQ(defects.getCount(), 0);
  EXPECT_EQ(entries.getCount(), 0);
}

// Outages come in the query's order; those still present keep their
// selection (matched without regard to case, as the database groups them),
// vanished ones go and new ones come unselected. Codes keep their thresholds
// and use flag with fresh counts; rows without a code give the empty code.
TEST_F(HistoryBuild, RefetchedFiltersKeepWhatTheUserChose) {
  AddRows(db, {At(1, 1, L"2022 FALL", L"DNT"), At(1, 2, L"2024 SPRING", L"DNT"), At(1, 3, L"2024 spring", nullptr),
               At(2, 2, L"2019 SPRING", L"PCT", 0.5f, 30)});
  JArray<OutageFilter> outages;
  outages.add(Outage(L"2024 Spring", true));
  outages.add(Outage(L"2017 FALL", true));
  outages.add(Outage(L"2022 FALL", false));
  FetchOutages(db, outages);
  ASSERT_EQ(outages.getCount(), 3);
  EXPECT_EQ(Outages(outages), "2019 SPRING- 2022 FALL- 2024 SPRING+ ");

  JArray<DefectFilter> defects;
  defects.add(Defect(L"dnt", 0.5, 20, false));
  defects.add(Defect(L"WAR", 1, 1));
  FetchDefects(db, defects);
  ASSERT_EQ(defects.getCount(), 3);
  EXPECT_EQ(Narrow(defects[0].code), "");
  EXPECT_EQ(defects[0].count, 1);
  EXPECT_EQ(Narrow(defects[1].code), "DNT");
  EXPECT_EQ(defects[1].count, 2);
  EXPECT_EQ(defects[1].minVolts, 0.5);
  EXPECT_EQ(defects[1].minPcnt, 20);
  EXPECT_FALSE(defects[1].use);
  EXPECT_EQ(Narrow(defects[2].code), "PCT");
  EXPECT_EQ(defects[2].minVolts, -0.01);
  EXPECT_EQ(defects[2].minPcnt, -1);
  EXPECT_TRUE(defects[2].use);
}

// Every entry field comes from its column; a row with a from landmark takes
// the from location as its location (distance 0) and the to location as its
// second; without one the second location stays cleared.
TEST_F(HistoryBuild, EntriesTakeTheirFieldsAndTheFromAndToLocations) {
  Row plain = At(3, 4, L"2024 SPRING", L"PCT", 1.25f, 41, 120);
  plain.locLand = L"02H";
  plain.locOff = 0.5f;
  plain.locPnt = 812;
  plain.locDist = 120.5f;
  plain.chan = L"P1";
  plain.cal = 7;
  plain.leg = 0;
  Row extended = At(3, 5, L"2024 SPRING", L"SVI", 0.4f);
  extended.locLand = L"TEH";
  extended.locOff = 9;
  extended.locPnt = 5;
  extended.locDist = 3;
  extended.fromLand = L"01H";
  extended.fromOff = -1.5f;
  extended.fromPnt = 300;
  extended.toLand = L"02H";
  extended.toOff = 2.25f;
  extended.toPnt = 900;
  AddRows(db, {plain, extended});
  JArray<HistoryEntry> entries;
  FetchHistoryEntries(db, entries);
  ASSERT_EQ(entries.getCount(), 2);
  HistoryEntry const &a = entries[0];
  EXPECT_EQ(a.cal_num, 7);
  EXPECT_EQ(a.leg, 0);
  EXPECT_EQ(a.row, 3);
  EXPECT_EQ(a.col, 4);
  EXPECT_EQ(Narrow(a.chan), "P1");
  EXPECT_FLOAT_EQ(a.volts, 1.25f);
  EXPECT_EQ(a.phase, 120);
  EXPECT_EQ(a.pcnt, 41);
  EXPECT_EQ(Narrow(a.defect), "PCT");
  EXPECT_EQ(Narrow(a.loc.landmark), "02H");
  EXPECT_FLOAT_EQ(a.loc.offset, 0.5f);
  EXPECT_EQ(a.loc.point, 812);
  EXPECT_FLOAT_EQ(a.loc.pos, 120.5f);
  EXPECT_FALSE(a.to_loc.isValid());
  EXPECT_EQ(a.to_loc.point, -1);
  EXPECT_EQ(Narrow(a.beg_test), "TEH");
  EXPECT_EQ(Narrow(a.end_test), "TEC");
  EXPECT_EQ(Narrow(a.analyst_id), "AN");
  EXPECT_EQ(Narrow(a.oper_id), "OP");
  EXPECT_EQ(Narrow(a.outage), "2024 SPRING");
  EXPECT_EQ(Narrow(a.probe_model), "A-720-M");
  EXPECT_EQ(a.probe_size, 720);
  EXPECT_EQ(a.entry_time.getSeconds(), ENTRY_TIME);
  EXPECT_TRUE(a.keep);

  HistoryEntry const &b = entries[1];
  EXPECT_EQ(Narrow(b.loc.landmark), "01H");
  EXPECT_FLOAT_EQ(b.loc.offset, -1.5f);
  EXPECT_EQ(b.loc.point, 300);
  EXPECT_FLOAT_EQ(b.loc.pos, 0);
  EXPECT_EQ(Narrow(b.to_loc.landmark), "02H");
  EXPECT_FLOAT_EQ(b.to_loc.offset, 2.25f);
  EXPECT_EQ(b.to_loc.point, 900);
}

// The fetch's order (tube, the latest outage first, code, volts, percent and
// phase downwards) and the progress after every 1000th row.
TEST_F(HistoryBuild, EntriesComeInTheQuerysOrderWithProgress) {
  std::vector<Row> rows;
  for (int i = 0; i < 2100; ++i) rows.push_back(At(static_cast<short>(1 + i % 10), static_cast<short>(1 + i / 200),
                                                    i % 2 ? L"2022 FALL" : L"2024 SPRING", L"NDD"));
  rows.push_back(At(1, 1, L"2024 SPRING", L"DNT", 0.3f));
  rows.push_back(At(1, 1, L"2024 SPRING", L"DNT", 0.9f));
  AddRows(db, rows);
  JArray<HistoryEntry> entries;
  std::vector<int> heard;
  FetchHistoryEntries(db, entries, [&](int n) { heard.push_back(n); });
  EXPECT_EQ(heard, (std::vector<int>{1000, 2000}));
  ASSERT_EQ(entries.getCount(), 2102);
  EXPECT_EQ(Narrow(entries[0].outage), "2024 SPRING");
  EXPECT_EQ(Narrow(entries[0].defect), "DNT");
  EXPECT_FLOAT_EQ(entries[0].volts, 0.9f);
  EXPECT_FLOAT_EQ(entries[1].volts, 0.3f);
  for (int i = 1; i < entries.getCount(); ++i)
    ASSERT_LE(CompareHistoryEntries(entries[i - 1], entries[i], HSK_DEFAULT), 0) << "entry " << i;
}

// Tube numbers count the tubes of the list in its order; outage numbers the
// outages within a tube.
TEST(HistoryNumbers, TubesAndOutagesInTheirOrder) {
  JArray<HistoryEntry> entries;
  for (HistoryEntry const &e :
       {Entry(1, 1, L"B", L"X"), Entry(1, 1, L"B", L"Y"), Entry(1, 1, L"A", L"X"), Entry(1, 2, L"A", L"X"),
        Entry(1, 2, L"A", L"Y"), Entry(1, 2, L"B", L"X"), Entry(1, 2, L"A", L"X"), Entry(1, 2, L"A", L"X", 0, 0, 1),
        Entry(2, 2, L"A", L"X", 0, 0, 1)})
    entries.add(e);
  NumberHistoryEntries(entries);
  std::string numbers;
  for (int i = 0; i < entries.getCount(); ++i)
    numbers += std::to_string(entries[i].tube_seq) + "." + std::to_string(entries[i].outage_seq) + " ";
  EXPECT_EQ(numbers, "0.0 0.0 0.1 1.0 1.0 1.1 1.2 2.0 3.0 ");
}

// The filters as a table of cases over one list of entries (three tubes,
// numbered as fetched). In mode 0 a tube without a selected outage keeps its
// entries without outage.
TEST(HistoryFilters, KeepFlagsOfTheModesAndThresholds) {
  JArray<HistoryEntry> entries;
  for (HistoryEntry const &e : {
           Entry(1, 1, L"2024 SPRING", L"DNT", 0.5f, 20),  // 0
           Entry(1, 1, L"2022 FALL", L"DNT", 0.49f, 19),   // 1
           Entry(1, 1, L"2019 SPRING", L"DNT", 0.7f, 30),  // 2
           Entry(2, 1, L"2022 FALL", L"PCT", 1.0f, 50),    // 3
           Entry(2, 1, L"2022 fall", L"WAR", 1.0f, 50),    // 4: a code the list lacks, the outage in another case
           Entry(3, 1, L"2010 FALL", L"DNT", 2.0f, 60),    // 5: an outage the list lacks
           Entry(3, 1, L"", L"DNT", 2.0f, 60),             // 6: no outage
       })
    entries.add(e);
  NumberHistoryEntries(entries);
  JArray<DefectFilter> all;
  all.add(Defect(L"DNT"));
  all.add(Defect(L"PCT"));
  struct Case {
    char const *what;
    int mode;
    std::vector<OutageFilter> outages;
    std::vector<DefectFilter> defects; // empty: all
    char const *kept;
  } const cases[] = {
      {"mode 0 keeps per tube the selected outage lowest in the list", 0,
       {Outage(L"2024 SPRING", true), Outage(L"2022 FALL", true), Outage(L"2019 SPRING", false)}, {}, "1 3 4 6 "},
      {"mode 0 with the list reordered", 0,
       {Outage(L"2022 FALL", true), Outage(L"2024 SPRING", true), Outage(L"2019 SPRING", false)}, {}, "0 3 4 6 "},
      {"mode 0 with no outage selected keeps the entries without outage", 0,
       {Outage(L"2024 SPRING", false), Outage(L"2022 FALL", false)}, {}, "6 "},
      {"mode 1 keeps every selected outage", 1,
       {Outage(L"2024 SPRING", true), Outage(L"2022 FALL", false), Outage(L"2019 SPRING", true)}, {}, "0 2 "},
      {"mode 1, outages not in the list are not selected", 1, {Outage(L"2022 FALL", true)}, {}, "1 3 4 "},
      {"mode 2 keeps every outage", 2, {}, {}, "0 1 2 3 4 5 6 "},
      {"a code not in the list is dropped", 2, {}, {Defect(L"DNT"), Defect(L"PCT")}, "0 1 2 3 5 6 "},
      {"volts 0.5 keeps 0.5 and drops 0.49", 2, {}, {Defect(L"DNT", 0.5), Defect(L"PCT")}, "0 2 3 5 6 "},
      {"volts 0.49 keeps 0.49", 2, {}, {Defect(L"DNT", 0.49), Defect(L"PCT")}, "0 1 2 3 5 6 "},
      {"volts 0.70 keeps a reading of 0.70", 2, {}, {Defect(L"DNT", 0.7), Defect(L"PCT")}, "2 3 5 6 "},
      {"percent 20 keeps 20 and drops 19", 2, {}, {Defect(L"DNT", -0.01, 20), Defect(L"PCT")}, "0 2 3 5 6 "},
      {"percent 19 keeps 19", 2, {}, {Defect(L"dnt", -0.01, 19), Defect(L"PCT")}, "0 1 2 3 5 6 "},
      {"a code not used", 2, {}, {Defect(L"DNT", -0.01, -1, false), Defect(L"PCT")}, "3 "},
      {"the code filter looks only at entries the outages kept", 1, {Outage(L"2022 FALL", true)},
       {Defect(L"DNT", 0.5), Defect(L"PCT"), Defect(L"WAR")}, "3 4 "},
      {"an unknown mode keeps nothing", 3, {}, {}, ""},
  };
  for (Case const &c : cases) {
    JArray<OutageFilter> outages;
    for (OutageFilter const &o : c.outages) outages.add(o);
    JArray<DefectFilter> defects;
    if (c.defects.empty()) {
      defects = all;
      defects.add(Defect(L"WAR"));
    }
    for (DefectFilter const &d : c.defects) defects.add(d);
    FilterHistoryEntries(entries, c.mode, outages, defects);
    EXPECT_EQ(Kept(entries), c.kept) << c.what;
  }
}

// Each key first, then the keys 0 to 7 in order (the chosen one skipped);
// outages and codes by their UTF-16 units, with case.
TEST(HistorySort, KeysAndTieBreaks) {
  struct Case {
    char const *what;
    int key;
    HistoryEntry a, b;
    int expected;
  } const cases[] = {
      {"section first", 0, Entry(9, 9, L"A", L"X", 0, 0, 0), Entry(1, 1, L"A", L"X", 0, 0, 1), -1},
      {"then row", 0, Entry(1, 9, L"A", L"X"), Entry(2, 1, L"A", L"X"), -1},
      {"then column", 0, Entry(1, 1, L"A", L"X"), Entry(1, 2, L"A", L"X"), -1},
      {"then the latest outage", 0, Entry(1, 1, L"2024", L"X"), Entry(1, 1, L"2022", L"X"), -1},
      {"outages with case", 0, Entry(1, 1, L"b", L"X"), Entry(1, 1, L"B", L"X"), -1},
      {"then code", 0, Entry(1, 1, L"A", L"DNT"), Entry(1, 1, L"A", L"PCT"), -1},
      {"then percent downwards", 0, Entry(1, 1, L"A", L"X", 0, 40), Entry(1, 1, L"A", L"X", 0, 30), -1},
      {"then volts downwards", 0, Entry(1, 1, L"A", L"X", 2, 30), Entry(1, 1, L"A", L"X", 1, 30), -1},
      {"all equal", 0, Entry(1, 1, L"A", L"X", 1, 1), Entry(1, 1, L"A", L"X", 1, 1), 0},
      {"row key beats the section", 1, Entry(1, 5, L"A", L"X", 0, 0, 3), Entry(2, 1, L"A", L"X", 0, 0, 0), -1},
      {"row key, then section", 1, Entry(1, 1, L"A", L"X", 0, 0, 1), Entry(1, 0, L"A", L"X", 0, 0, 0), 1},
      {"column key", 2, Entry(9, 1, L"A", L"X"), Entry(1, 2, L"A", L"X"), -1},
      {"outage key", 3, Entry(9, 9, L"B", L"X"), Entry(1, 1, L"A", L"X"), -1},
      {"code key", 4, Entry(9, 9, L"A", L"ABC"), Entry(1, 1, L"A", L"ABD"), -1},
      {"percent key", 5, Entry(9, 9, L"A", L"X", 0, 60), Entry(1, 1, L"A", L"X", 0, 50), -1},
      {"volts key", 6, Entry(9, 9, L"A", L"X", 3, 0), Entry(1, 1, L"A", L"X", 2, 90), -1},
      {"volts key ties go to the section, row...", 6, Entry(2, 1, L"A", L"X", 3), Entry(1, 1, L"A", L"X", 3), 1},
  };
  for (Case const &c : cases) {
    EXPECT_EQ(CompareHistoryEntries(c.a, c.b, c.key), c.expected) << c.what;
    EXPECT_EQ(CompareHistoryEntries(c.b, c.a, c.key), -c.expected) << c.what << " (reversed)";
  }
  HistoryEntry phase1 = Entry(1, 1, L"A", L"X"), phase2 = phase1;
  phase1.phase = 10;
  phase2.phase = 20;
  EXPECT_EQ(CompareHistoryEntries(phase1, phase2, 0), 1) << "phase downwards, last";
  EXPECT_EQ(CompareHistoryEntries(phase1, phase2, 7), 1);

  JArray<HistoryEntry> list;
  for (int i = 0; i < 500; ++i) list.add(Entry(static_cast<short>(i % 7), 1, L"A", L"X", static_cast<float>(i % 13)));
  SortHistoryEntries(list, HSK_VOLTS);
  for (int i = 1; i < list.getCount(); ++i) ASSERT_LE(CompareHistoryEntries(list[i - 1], list[i], HSK_VOLTS), 0);
}

// Only kept entries are stored, in the default order after a title sort, and
// numbered anew.
TEST(HistoryKept, OnlyKeptEntriesRenumbered) {
  JArray<HistoryEntry> entries;
  for (HistoryEntry const &e : {Entry(2, 1, L"A", L"X", 3), Entry(1, 1, L"B", L"X", 1), Entry(1, 1, L"A", L"X", 2),
                                Entry(3, 1, L"A", L"X", 4)})
    entries.add(e);
  entries[1].keep = false;
  entries[3].tube_seq = 7;
  JArray<HistoryEntry> kept = KeptHistoryEntries(entries, HSK_VOLTS);
  ASSERT_EQ(kept.getCount(), 3);
  EXPECT_EQ(kept[0].row, 1);
  EXPECT_EQ(kept[1].row, 2);
  EXPECT_EQ(kept[2].row, 3);
  EXPECT_EQ(kept[2].tube_seq, 2);
  EXPECT_EQ(CountKept(entries), 3);
  JArray<HistoryEntry> asIs = KeptHistoryEntries(entries, HSK_DEFAULT);
  EXPECT_EQ(asIs[0].row, 2) << "in the default order the list stays as it is";
  for (int i = 0; i < entries.getCount(); ++i) entries[i].keep = false;
  EXPECT_EQ(KeptHistoryEntries(entries, 0).getCount(), 0);
}

// The seeded report table, fetched, numbered and filtered (every outage, no
// NDD), stored through History: the golden history file, byte for byte.
TEST_F(HistoryBuild, TheKeptEntriesStoredAreTheGoldenHistoryFile) {
  AddRows(db, goldenhistory::Rows());
  History history;
  history.entries = goldenhistory::KeptEntries(db);
  std::wstring path = folder.file(L"golden.hst");
  BoxRecorder boxes;
  ASSERT_TRUE(history.store(JString(path.c_str())));
  EXPECT_EQ(ReadFileBytes(path), goldenhistory::File().get());
}
