// Report comparison: pairing by centres within the point tolerance, the
// classification of unpaired entries, duplicates and files not analysed, the
// hard and soft differences of a pair at their tolerances, entries already in
// the resolved report, the blank rows, and the compare options file.
#include "../../datamodel/tests/basistest.h"
#include <basislib/comparereport.h>
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>
#include <string>
#include <vector>

namespace {

// Copies the text into a std::wstring, so gtest compares and prints characters instead of a
// pointer.
std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t *>(s)); }

// Data sets 1 to 3 with one cal: file 0 a message, files 1 and 2 data files, file 3 a standard.
void OpenCals() {
  // Each data set gets the same four entries, so a file number means the same file to both
  // analysts and to the resolved report.
  for (int d = 0; d < 3; ++d) {
    Cal &cal = Dset[d]->cal;
    cal.open = true;
    cal.cal_num = 12;
    for (int n = 0; n < 4; ++n) {
      CalEntry e;
      e.file_num = n;
      e.type = n == 0 ? CAL_ENTRY_MESSAGE : CAL_ENTRY_DATA;
      // Row and column 999 are what make file 3 a standard; its entry type is the same as that of
      // files 1 and 2.
      e.row = static_cast<short>(n == 3 ? 999 : 5);
      e.col = static_cast<short>(n == 3 ? 999 : 12);
      cal.entries.add(e);
    }
  }
  // Index 0 holds the resolved report, 1 the primary and 2 the secondary analyst. SetReport takes
  // these indexes, and the number before "@" in a line of Rows is one of them.
  Dset[0]->name = L"RES";
  Dset[1]->name = L"PRI";
  Dset[2]->name = L"SEC";
}

// The baseline entry: two of them with the same centre differ in operType alone, which raises no
// bit. A test changes one field of the secondary and can lay each bit it sees to that field.
ReportEntry Indication(wchar_t const *operType, int center, int file = 1) {
  ReportEntry e;
  e.fileNum = file;
  e.row = 5;
  e.col = 12;
  e.operType = operType;
  e.loc = TubeLoc("02H", 1.0f);
  // The centre is part of loc, so it has to be set after the TubeLoc is assigned; the other order
  // would overwrite it.
  e.loc.point = center;
  e.defect = L"DNT";
  e.chan = L"1";
  e.meas.volts = 1.0;
  e.meas.angle = 30.0;
  e.pcnt = 20;
  return e;
}

void SetReport(int dset, std::vector<ReportEntry> const &entries) {
  // Reports live in the global data sets, so the old entries go first; a test can call this again
  // to replace a report.
  Dset[dset]->report.clearEntries(false);
  for (auto const &e : entries) Dset[dset]->report.addEntry(e);
}

// The list of file 1 in display form: data set, centre, match, description.
std::vector<std::string> Rows(CompareFile const &f) {
  std::vector<std::string> rows;
  for (int i = 0; i < f.numEntry(); ++i) {
    CompareEntry const &e = f.entries[i];
    // A blank row separates groups and has no centre or match worth showing, so it becomes a bare
    // "-".
    if (e.blank) {
      rows.push_back("-");
      continue;
    }
    // The match is an offset to the partner's row, not an index: "1@100 1" has its partner one row
    // down, "2@125 -1" one row up, and 0 means no partner.
    std::string row = std::to_string(e.dset) + "@" + std::to_string(e.center) + " " + std::to_string(e.match);
    if (e.descr.notNull()) row += " " + Narrow(W(e.descr));
    rows.push_back(row);
  }
  return rows;
}

class CompareTest : public ::testing::Test {
protected:
  WithDataSets sets;
  // Every test starts from the default tolerances, whatever an earlier one put into the global
  // CompOpt.
  ScopedValue<CompareOptions> options{CompOpt, CompareOptions()};
  CompareFile file;
  void SetUp() override { OpenCals(); }
  // Compares file 1 of one primary and one secondary indication, and gives the primary's entry.
  CompareEntry const &pair(ReportEntry const &primary, ReportEntry const &secondary) {
    // The primary's centre must not be above the secondary's, because the lower centre is listed
    // first and entries[0] is taken to be the primary. The reference returned points into
    // file.entries, so use it before the next call compares again.
    SetReport(1, {primary});
    SetReport(2, {secondary});
    file.compareFile(1);
    EXPECT_EQ(1, file.entries[0].match);
    return file.entries[0];
  }
};

} // namespace

TEST_F(CompareTest, CentresWithinThePointTolerancePair) {
  SetReport(1, {Indication(L"PRI", 100)});
  // 25 points apart is within the default tolerance of 30; the 131 further down is 31 apart and
  // stays alone.
  SetReport(2, {Indication(L"SEC", 125)});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"1@100 1", "2@125 -1"}), Rows(file));
  SetReport(2, {Indication(L"SEC", 131)});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"1@100 0 No Matching Entry", "-", "2@131 0 No Matching Entry"}), Rows(file));
  EXPECT_EQ(1u << COMPARE_CENTER, file.entries[0].hardFlags);
  // Each unpaired entry counts as a discrepancy of its own, and the blank row between them does
  // not count.
  EXPECT_EQ(2, file.numDiscr());
}

TEST_F(CompareTest, TheNearestCandidatesPairFirst) {
  // Given out of order on purpose: the list comes out sorted by centre. 110 is within 30 of both
  // primaries, but 112 is 2 away and 100 is 10 away, so 112 gets it although 100 comes first in
  // the list.
  SetReport(1, {Indication(L"PRI", 112), Indication(L"PRI", 100)});
  SetReport(2, {Indication(L"SEC", 110)});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"1@100 0 No Matching Entry", "-", "2@110 1", "1@112 -1"}), Rows(file));
  // Equal distances: the first in the list.
  SetReport(1, {Indication(L"PRI", 100), Indication(L"PRI", 120)});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"1@100 1", "2@110 -1", "-", "1@120 0 No Matching Entry"}), Rows(file));
}

TEST_F(CompareTest, EntriesWithoutACentreSortFirstAndPairWithEachOther) {
  ReportEntry a = Indication(L"PRI", -1), b = Indication(L"SEC", -1);
  a.loc.point = b.loc.point = -1;
  // The entry at 50 is given first, yet -1 sorts ahead of it and takes the secondary's entry.
  SetReport(1, {Indication(L"PRI", 50), a});
  SetReport(2, {b});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"1@-1 1", "2@-1 -1", "-", "1@50 0 No Matching Entry"}), Rows(file));
  // With the secondary report empty, the primary's entry without a centre is alone. It carries the
  // code bit where an unpaired entry with a centre carries COMPARE_CENTER.
  SetReport(2, {});
  file.compareFile(1);
  EXPECT_EQ(1u << COMPARE_DEFECT, file.entries[0].hardFlags) << "without a centre the code is flagged";
}

TEST_F(CompareTest, TheSameAnalystNeverPairsAndEqualEntriesAreDuplicates) {
  // Two entries of one data set at distance 0 would be the best pair by centre alone. Only the
  // first is called a duplicate; the second remains as the entry that found no partner.
  SetReport(1, {Indication(L"PRI", 100), Indication(L"PRI", 100)});
  SetReport(2, {Indication(L"SEC", 400)});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"1@100 0 Duplicate Entry", "-", "1@100 0 No Matching Entry", "-",
                                      "2@400 0 No Matching Entry"}),
            Rows(file));
  // Bits 3 to 11. Bits 0 to 2, for section, row and column, stay clear because the duplicate lies
  // in the same tube.
  EXPECT_EQ(0xFF8u, file.entries[0].hardFlags);
  ReportEntry other = Indication(L"PRI", 100);
  // One percent of difference is enough to make the two separate entries instead of duplicates.
  other.pcnt = 21;
  SetReport(1, {Indication(L"PRI", 100), other});
  file.compareFile(1);
  EXPECT_EQ(W(file.entries[0].descr), L"No Matching Entry");
  EXPECT_EQ(W(file.entries[2].descr), L"No Matching Entry");
}

TEST_F(CompareTest, AFileOneAnalystDidNotReportIsMarked) {
  SetReport(1, {Indication(L"PRI", 100)});
  // The secondary has an entry, but for file 2, so its report is in use and only file 1 is missing
  // from it.
  SetReport(2, {Indication(L"SEC", 100, 2)});
  file.compareFile(1);
  EXPECT_EQ((std::vector<std::string>{"2@-1 0 File Not Analyzed", "-", "1@100 0 No Matching Entry"}), Rows(file));
  // The placeholder has centre -1 and so sorts ahead of the real entries.
  CompareEntry const &missing = file.entries[0];
  EXPECT_TRUE(missing.placeholder);
  EXPECT_EQ(L"SEC", W(missing.operType));
  EXPECT_EQ(5, missing.row);
  EXPECT_EQ(12, missing.col);
  EXPECT_EQ(1, missing.fileNum);
  EXPECT_EQ(7u, missing.hardFlags) << "section, row and column";
}

TEST_F(CompareTest, OnlyDataFilesThatAreNoStandardsAreCompared) {
  SetReport(1, {Indication(L"PRI", 100, 3), Indication(L"PRI", 100, 0)});
  SetReport(2, {});
  // In turn a message file, a standard, a number past the last entry and one below the first.
  for (int n : {0, 3, 4, -1}) {
    file.entries.clear();
    // The blank row serves as a marker: a compare that cleared the list before turning the file
    // down would leave 0 rows instead of 1.
    InsertBlank(file.entries, 0, 0x123456);
    file.compareFile(n);
    EXPECT_EQ(1, file.numEntry()) << "file " << n << " is left as it was";
  }
}

TEST_F(CompareTest, VoltsPhaseAndPercentAtTheirTolerances) {
  // Each case is the secondary's reading against a primary of 1.0 volts, 30 degrees and 20
  // percent. A difference beyond the tolerance sets the hard bit, a smaller one the soft bit: 1.6
  // volts is 0.6 off and beyond 0.5, 1.3 is 0.3 off and within it.
  struct Case {
    double volts, phase;
    int pcnt, phaseTol;
    unsigned hard, soft;
  } cases[] = {
      {1.004, 30.0, 20, 0, 0, 0},
      {1.3, 30.0, 20, 0, 0, 1u << COMPARE_VOLTS},
      {1.6, 30.0, 20, 0, 1u << COMPARE_VOLTS, 0},
      {1.5, 30.0, 20, 0, 0, 1u << COMPARE_VOLTS},           // at the tolerance: within it
      {1.0, 30.9, 20, 0, 0, 0},                             // truncated to 0 degrees
      {1.0, 31.0, 20, 0, 1u << COMPARE_PHASE, 0},
      {1.0, 31.0, 20, 1, 0, 1u << COMPARE_PHASE},
      {1.0, 30.0, 30, 0, 0, 1u << COMPARE_PCNT},
      {1.0, 30.0, 31, 0, 1u << COMPARE_PCNT, 0},
  };
  for (auto const &c : cases) {
    // Set before pair(), since the comparison reads the tolerance from CompOpt.
    CompOpt.phaseTol = c.phaseTol;
    ReportEntry secondary = Indication(L"SEC", 100);
    secondary.meas.volts = c.volts;
    secondary.meas.angle = c.phase;
    secondary.pcnt = c.pcnt;
    CompareEntry const &a = pair(Indication(L"PRI", 100), secondary);
    EXPECT_EQ(c.hard, a.hardFlags) << c.volts << " " << c.phase << " " << c.pcnt;
    EXPECT_EQ(c.soft, a.softFlags) << c.volts << " " << c.phase << " " << c.pcnt;
    EXPECT_EQ(a.hardFlags, file.entries[1].hardFlags) << "both entries get the same bits";
    EXPECT_TRUE(a.compared && file.entries[1].compared);
  }
}

TEST_F(CompareTest, NamesCodesCentresAndLocations) {
  // 4 points apart: near enough to pair, but still a difference, so the centre gets a soft bit.
  ReportEntry secondary = Indication(L"SEC", 104);
  secondary.chan = L"2";
  secondary.defect = L"PIT";
  // The primary leaves both test ends at their defaults, so each of these gives a hard bit.
  secondary.begTest = TubeLoc("TEH", 0.0f);
  secondary.endTest = TubeLoc("07H", 1.0f);
  CompareEntry const &a = pair(Indication(L"PRI", 100), secondary);
  unsigned hard = 1u << COMPARE_CHAN | 1u << COMPARE_DEFECT | 1u << COMPARE_BEG_TEST | 1u << COMPARE_END_TEST;
  EXPECT_EQ(hard, a.hardFlags);
  EXPECT_EQ(1u << COMPARE_CENTER, a.softFlags);
  EXPECT_TRUE(a.testDiffMask(COMPARE_CHAN));
  EXPECT_FALSE(a.testDiffMask(12));
  EXPECT_TRUE(a.testWarnMask(COMPARE_CENTER));
  EXPECT_EQ(1, file.numDiscr()) << "a pair counts once";

  // Positions through each analyst's own data set; the test is inclusive.
  Dset[1]->landmarks.clear();
  Dset[2]->landmarks.clear();
  Landmark land;
  land.name = L"02H";
  land.leg = 1;
  land.comp_dist = 40.0f;
  Dset[1]->landmarks.add(land);
  // The secondary's 02H lies 0.25 further along. The primary is at 40 + 1 = 41; an offset of 0.75
  // also gives 41 and no bit, 0.7 gives 40.95 and a soft bit, and 0.25 gives 40.5, exactly 0.5
  // away, which is already hard here, unlike volts at their tolerance.
  land.comp_dist = 40.25f;
  Dset[2]->landmarks.add(land);
  struct Case {
    float offset;
    unsigned hard, soft;
  } cases[] = {{0.75f, 0, 0}, {0.7f, 0, 1u << COMPARE_LOC}, {0.25f, 1u << COMPARE_LOC, 0}, {1.5f, 1u << COMPARE_LOC, 0}};
  for (auto const &c : cases) {
    ReportEntry moved = Indication(L"SEC", 100);
    moved.loc.offset = c.offset;
    CompareEntry const &e = pair(Indication(L"PRI", 100), moved);
    EXPECT_EQ(c.hard, e.hardFlags) << c.offset;
    EXPECT_EQ(c.soft, e.softFlags) << c.offset;
  }
  ReportEntry nowhere = Indication(L"SEC", 100);
  nowhere.loc = TubeLoc("99X", 5.0f);
  // Assigning loc replaced the centre too; it is put back so that the two still pair.
  nowhere.loc.point = 100;
  EXPECT_EQ(0u, pair(Indication(L"PRI", 100), nowhere).hardFlags) << "a landmark not found is not compared";
}

TEST_F(CompareTest, EntriesOfTheResolvedReportAreMarked) {
  ReportEntry kept = Indication(L"SEC", 110);
  SetReport(1, {Indication(L"PRI", 100), Indication(L"PRI", 300)});
  SetReport(2, {kept});
  // One entry equal to the secondary's, and one that neither analyst has.
  SetReport(0, {kept, Indication(L"RES", 999)});
  file.compareFile(1);
  ASSERT_EQ((std::vector<std::string>{"1@100 1", "2@110 -1", "-", "1@300 0 No Matching Entry"}), Rows(file));
  // inResult belongs to the entry found in the resolved report, while done spreads to its partner,
  // as the pair needs no further decision.
  EXPECT_FALSE(file.entries[0].inResult);
  EXPECT_TRUE(file.entries[0].done) << "its partner is resolved";
  EXPECT_TRUE(file.entries[1].inResult);
  EXPECT_TRUE(file.entries[1].done);
  EXPECT_FALSE(file.entries[3].done);
}

TEST_F(CompareTest, TheWholeCalFileByFile) {
  SetReport(1, {Indication(L"PRI", 100, 1), Indication(L"PRI", 100, 2)});
  SetReport(2, {Indication(L"SEC", 101, 1)});
  // Makes one CompareFile for each cal entry, indexed by file number, so files[0] exists but stays
  // empty.
  CompRept.compareReports();
  ASSERT_EQ(4, CompRept.numFile());
  EXPECT_EQ(0, CompRept.files[0].numEntry()) << "a message file";
  EXPECT_EQ((std::vector<std::string>{"1@100 1", "2@101 -1"}), Rows(CompRept.files[1]));
  EXPECT_EQ((std::vector<std::string>{"2@-1 0 File Not Analyzed", "-", "1@100 0 No Matching Entry"}),
            Rows(CompRept.files[2]));
  SetReport(2, {Indication(L"SEC", 101, 1), Indication(L"SEC", 100, 2)});
  // Refreshes a single file after a report has changed; its earlier placeholder must be gone.
  CompRept.compareFile(2);
  EXPECT_EQ((std::vector<std::string>{"1@100 1", "2@100 -1"}), Rows(CompRept.files[2]));
  // Past the four files, so it must do nothing.
  CompRept.compareFile(9);
  // CompRept is global and outlives the test, so its entries are dropped here.
  CompRept.files.clear();
}

TEST(CompareEntries, MatchIndexAndBlankRows) {
  JArray<CompareEntry> list(3);
  list[0].match = 1;
  list[1].match = -1;
  // The offset is added to the index: 0 + 1 = 1 and 1 - 1 = 0. An entry without a match and an
  // index outside the list both give -1.
  EXPECT_EQ(1, GetMatchIndex(list, 0));
  EXPECT_EQ(0, GetMatchIndex(list, 1));
  EXPECT_EQ(-1, GetMatchIndex(list, 2));
  EXPECT_EQ(-1, GetMatchIndex(list, 3));
  EXPECT_EQ(-1, GetMatchIndex(list, -1));
  InsertBlank(list, 1, 0xC0C0C0);
  CompareEntry const &b = list[1];
  EXPECT_TRUE(b.blank && b.placeholder && b.compared && b.done);
  EXPECT_EQ(0, b.match);
  EXPECT_EQ(0xC0C0C0u, b.color);
  CompareEntry fresh;
  EXPECT_EQ(-1, fresh.fileNum);
  EXPECT_EQ(-1, fresh.center);
  EXPECT_EQ(0xFFFFFFu, fresh.color);
  // Both ends are included: bits 3, 4 and 5 make 0x08 + 0x10 + 0x20 = 0x38. The call with one
  // argument sets that bit alone, 1 << 11 = 0x800.
  fresh.setDiffMask(3, 5);
  fresh.setWarnMask(11);
  EXPECT_EQ(0x38u, fresh.hardFlags);
  EXPECT_EQ(0x800u, fresh.softFlags);
}

TEST(CompareOptionsFile, DefaultsWrittenAndReadBack) {
  TempDir tmp;
  CompareOptions o;
  EXPECT_EQ(L"config\\system\\compare.opt", W(o.getFileName()));
  ByteWriter w;
  w.fileHeader(L"Compare Options", 1, 0).f64(0.5).i32(30).i32(10).i32(0).f64(0.5).f64(0.0).i32(0);
  w.u8(1).u8(1).u8(1).u8(1);
  ASSERT_TRUE(o.store(tmp.jfile(L"compare.opt"), false));
  EXPECT_EQ(w.get(), ReadFileBytes(tmp.file(L"compare.opt")));
  ByteWriter mine;
  // Each number differs from its default, so a field that was skipped or read out of order shows
  // up.
  mine.fileHeader(L"Compare Options", 1, 0).f64(0.2).i32(12).i32(5).i32(3).f64(0.1).f64(0.4).i32(15);
  mine.u8(0).u8(1).u8(0).u8(1);
  mine.saveTo(tmp.file(L"mine.opt"));
  CompareOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"mine.opt"), false));
  EXPECT_EQ(0.2, back.posTol);
  EXPECT_EQ(12, back.pointTol);
  EXPECT_EQ(3, back.phaseTol);
  EXPECT_EQ(15, back.minPcnt);
  EXPECT_FALSE(back.showSame);
  EXPECT_TRUE(back.showDiff);
  std::vector<uint8_t> cut = mine.get();
  // Only the last flag is lost, and pointTol could still be read as 12. It has to stay 30, so
  // nothing may be taken over until the whole file has been read.
  cut.pop_back();
  WriteFileBytes(tmp.file(L"cut.opt"), cut);
  BoxRecorder boxes;
  CompareOptions kept;
  EXPECT_FALSE(kept.load(tmp.jfile(L"cut.opt"), false));
  EXPECT_EQ(30, kept.pointTol) << "a cut file leaves the options";
}

// Mutated compare option files load without a crash, a hang or a hold on
// memory; a refused file leaves the options as they were.
TEST(CompareOptionsFile, Fuzzed) {
  BoxRecorder boxes;
  ByteWriter w;
  w.fileHeader(L"Compare Options", 1, 0).f64(0.2).i32(12).i32(5).i32(3).f64(0.1).f64(0.4).i32(15);
  w.u8(0).u8(1).u8(0).u8(1);
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("compare options", w)}, 300, 304, FuzzBounds(),
                                  [](std::wstring const &path) {
                                    // Fresh options for each file, so that values from an earlier
                                    // load cannot hide a partial one. The seed holds 12 and 0.2
                                    // where the defaults are 30 and 0.5.
                                    CompareOptions o;
                                    if (o.load(JString(path.c_str()), false)) return true;
                                    EXPECT_EQ(30, o.pointTol);
                                    EXPECT_EQ(0.5, o.posTol);
                                    return false;
                                  });
  // Both outcomes must occur, or one branch of the check above would have tested nothing.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
