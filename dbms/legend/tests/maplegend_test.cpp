// The map document with the tests' own entry type: automatic symbols, the
// later entry winning a tube, show and ignore-section, moving, deleting,
// updating in order, deep copies, and the map file: written byte for byte,
// every older version read, a map of another model, and loads that fail
// leaving the legend as it was.
#include "testfill.h"
#include <dbms/maplegend.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/paths.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds its own copy of the text, so a test can look at the message after the hook has returned.
struct AreaMessage {
  ERRCODE code;
  std::string text;
};

// The context must be the vector that SetUp passes to the hook; the cast does not check it.
void RecordArea(ERRCODE code, JString const &text, void *context) {
  static_cast<std::vector<AreaMessage> *>(context)->push_back({code, Narrow(text)});
}

// Surrounds each test with a registered entry type, which load needs to create entries by name,
// and a model of 1 section, 4 by 5, thus tubes 0 to 19. Boxes and message area texts are recorded,
// so a test can demand that none appeared.
class MapLegendTest : public ::testing::Test {
protected:
  RegisteredTestFill registered;
  ScopedModel model{1, 4, 5}; // 20 tubes, one section
  TempDir tmp;
  BoxRecorder boxes;
  std::vector<AreaMessage> area;

  void SetUp() override {
    SetMessageAreaHook(&RecordArea, &area);
    // These are static members, which would otherwise carry over from the test before.
    TestFill::applied = 0;
    TestFill::applyOrder.clear();
    TestFill::symbolChanges = 0;
  }
  // The hook holds a pointer to area, which dies with the fixture, so it is taken off first.
  void TearDown() override { SetMessageAreaHook(nullptr, nullptr); }

  // Valid only while the legend holds TestFill entries or types derived from it, as the cast is
  // unchecked.
  static TestFill *entry(MapLegend const &l, int i) { return static_cast<TestFill *>(l[i]); }
  // One character per entry in legend order, so a single string comparison covers count, order and
  // symbols. The cast to char is enough for the plain letters used here.
  static std::string symbols(MapLegend const &l) {
    std::string s;
    for (int i = 0; i < l.numEntry(); ++i) s += static_cast<char>(l[i]->symbol);
    return s;
  }
  static std::string descriptions(MapLegend const &l) {
    std::string s;
    for (int i = 0; i < l.numEntry(); ++i) s += Narrow(l[i]->description);
    return s;
  }
  // A legend with a header, a site, an outage and two entries of every common field.
  MapLegend full() {
    // Both entries list tube 3, but the second is not shown, so the first keeps all three of its
    // tubes. The footer template is left as the constructor sets it. addEntry paints, so the
    // legend comes back with modified raised.
    MapLegend l;
    l.site.owner_name = L"Owner";
    l.site.site_code = L"SITE";
    l.site.unit_number = 2;
    l.site.comp_name = L"SG-A";
    l.site.time_zone = -6;
    l.outageName = L"2024A";
    l.header.fileName = L"map_headers\\h.hdr";
    l.header.headerTemplate = L"Title\nSub";
    TestFill *a = MakeTestFill({0, 3, 19}, L'A', L"first");
    a->colour = 0x00FF00;
    a->hits = 7;
    a->value = 11;
    TestFill *b = MakeTestFill({3}, L'B', L"second");
    b->ignoreSection = 1;
    b->show = 0;
    b->value = 22;
    l.addEntry(a, false);
    l.addEntry(b, false);
    return l;
  }
  // The bytes expected for full, to be changed together with it. Fields not set here, such as the
  // symbol of the first entry, rely on the builder's defaults being the values full uses. The
  // footer template is spelled out because a new MapHeader brings it along.
  dbmsbytes::Map fullBytes() {
    dbmsbytes::Map m;
    m.model = L"TEST MODEL";
    m.header.fileName = L"map_headers\\h.hdr";
    m.header.headerTemplate = L"Title\nSub";
    m.header.footerTemplate = L"Tolvaran International Corp., DBMS Rev 6.2, [CUR DATETIME]";
    m.site = {L"Owner", L"SITE", L"SG-A", 2, -6};
    m.outage = L"2024A";
    dbmsbytes::Entry a;
    a.type = L"TEST FILL";
    a.colour = 0x00FF00;
    a.description = L"first";
    a.tubes = {0, 3, 19};
    a.hits = 7;
    a.own = TestFillPart(11);
    dbmsbytes::Entry b;
    b.type = L"TEST FILL";
    b.symbol = L'B';
    b.show = 0;
    b.description = L"second";
    b.tubes = {3};
    b.ignoreSection = 1;
    b.own = TestFillPart(22);
    m.entries = {a, b};
    return m;
  }
};

} // namespace

// The first 26 entries find 0 to 25 others present and get A to Z. The 27th finds 26, so it keeps
// its q, as does an entry added without the automatic symbol.
TEST_F(MapLegendTest, AutomaticSymbolsGoFromAToZAndThe27thKeepsItsOwn) {
  MapLegend legend;
  for (int i = 0; i < 27; ++i) legend.addEntry(MakeTestFill({}, L'q'), true);
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZq", symbols(legend));
  MapLegend plain;
  plain.addEntry(MakeTestFill({}, L'q'), false);
  EXPECT_EQ("q", symbols(plain));
}

// Tube 3 is in both lists. The later entry takes 3 and 4 and leaves 1 and 2 to the first, so each
// counts two visible tubes although the first lists three. Tube 0 is in neither list and stays
// without a symbol.
TEST_F(MapLegendTest, TheLaterEntryWinsATubeAndOnlyWonTubesCountAsVisible) {
  MapLegend legend;
  legend.addEntry(MakeTestFill({1, 2, 3}, L'A'), false);
  TestFill *later = MakeTestFill({3, 4}, L'B');
  later->colour = 0xFF0000;
  legend.addEntry(later, false);
  EXPECT_EQ(L'A', SG[1].symbol);
  EXPECT_EQ(L'B', SG[3].symbol);
  EXPECT_EQ(0xFF0000u, SG[3].sym_color);
  EXPECT_EQ(2, legend[0]->visible);
  EXPECT_EQ(2, legend[1]->visible);
  EXPECT_EQ(0, SG[0].symbol);
  EXPECT_TRUE(legend.modified);
}

// Tube 1 is listed only by the hidden entry and stays empty, while tube 2 goes to B. The hidden
// entry's visible count is 0, yet its two tubes and five hits are still there.
TEST_F(MapLegendTest, AnEntryNotShownPaintsNothingButKeepsItsTubesAndHits) {
  MapLegend legend;
  TestFill *off = MakeTestFill({1, 2}, L'A');
  off->show = 0;
  off->hits = 5;
  legend.addEntry(off, false);
  legend.addEntry(MakeTestFill({2}, L'B'), false);
  EXPECT_EQ(0, legend[0]->visible);
  EXPECT_EQ(0, SG[1].symbol);
  EXPECT_EQ(L'B', SG[2].symbol);
  EXPECT_EQ(2, legend[0]->tubes.getCount());
  EXPECT_EQ(5, legend[0]->hits);
}

TEST_F(MapLegendTest, IgnoreSectionPaintsEveryRowAndColumnInEverySection) {
  // Replaces the fixture's model for this test.
  ScopedModel sections(3, 2, 2); // sections 0, 1, 2 of 4 tubes
  SG.tubes.remove(SG.findTube(1, 2, 1)); // section 1 lacks row 1 column 2
  MapLegend legend;
  // The tube is looked up after the removal, since taking one out of the array shifts the indexes
  // behind it. Only section 0 is listed; ignoreSection carries the symbol to row 1, column 2 of
  // section 2 as well.
  TestFill *f = MakeTestFill({SG.findTube(1, 2, 0)}, L'S');
  f->ignoreSection = 1;
  legend.addEntry(f, false);
  EXPECT_EQ(L'S', SG[SG.findTube(1, 2, 0)].symbol);
  EXPECT_EQ(L'S', SG[SG.findTube(1, 2, 2)].symbol);
  EXPECT_EQ(0, SG[SG.findTube(1, 1, 0)].symbol);
  EXPECT_EQ(2, legend[0]->visible); // the missing tube is skipped
}

// The target is an index in the list without the moved entry. Moving 3 to 1 takes d out of a, b,
// c, d and inserts it at 1, giving a, d, b, c. Target 9 is clamped to 3 and -4 to 0, while a
// source of 7 moves nothing.
TEST_F(MapLegendTest, MovingAnEntryClampsTheTarget) {
  struct Case {
    int from, to;
    char const *order;
  } const cases[] = {{0, 2, "bcad"}, {3, 1, "adbc"}, {1, 9, "acdb"}, {2, -4, "cabd"}, {2, 2, "abcd"},
                     {7, 0, "abcd"}};
  for (Case const &c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    MapLegend legend;
    for (wchar_t const *d : {L"a", L"b", L"c", L"d"}) legend.addEntry(MakeTestFill({}, L'A', d), false);
    // addEntry has raised the flag, so it is lowered to show that moveEntry raises it. That
    // happens before the range checks, so the two cases that keep the order expect it too.
    legend.modified = false;
    legend.moveEntry(c.from, c.to);
    EXPECT_EQ(c.order, descriptions(legend));
    EXPECT_TRUE(legend.modified);
  }
}

// Tube 2 was won by B and must go back to A, which lifts A's visible count from one to two. Tube 5
// belonged to B alone and ends up empty.
TEST_F(MapLegendTest, DeletingAnEntryFreesItsTubesForTheOthers) {
  MapLegend legend;
  legend.addEntry(MakeTestFill({1, 2}, L'A'), false);
  legend.addEntry(MakeTestFill({2, 5}, L'B'), false);
  legend.deleteEntry(1);
  ASSERT_EQ(1, legend.numEntry());
  EXPECT_EQ(L'A', SG[2].symbol);
  EXPECT_EQ(0, SG[5].symbol);
  EXPECT_EQ(2, legend[0]->visible);
  legend.deleteEntry(5); // nothing there
  EXPECT_EQ(1, legend.numEntry());
}

// The count of 1 comes from setEntrySymbol alone, as addEntry does not call symbolChanged. The
// tube must show the new symbol and colour without a separate repaint by the caller.
TEST_F(MapLegendTest, ASymbolSetThroughTheLegendTellsTheEntryAndRepaints) {
  MapLegend legend;
  legend.addEntry(MakeTestFill({4}, L'A'), false);
  legend.setEntrySymbol(0, L'Z', 0x123456);
  EXPECT_EQ(1, TestFill::symbolChanges);
  EXPECT_EQ(L'Z', SG[4].symbol);
  EXPECT_EQ(0x123456u, SG[4].sym_color);
}

// Both entries start without tubes and receive those in next when they are applied. Tube 2 goes to
// both: the final painting gives it to b, so a is left with tube 1 and one visible tube, while b
// still counts two hits. The old expansions of header and footer must be gone afterwards.
TEST_F(MapLegendTest, UpdateAppliesEveryEntryInOrderAndEachSeesTheSymbolsBeforeIt) {
  MapLegend legend;
  legend.header.headerText = L"old expansion";
  legend.header.footerText = L"old footer";
  TestFill *a = MakeTestFill({}, L'A', L"a");
  a->next = {1, 2};
  TestFill *b = MakeTestFill({}, L'B', L"b");
  b->next = {2, 3};
  legend.addEntry(a, false);
  legend.addEntry(b, false);
  legend.update(nullptr);
  EXPECT_EQ(2, TestFill::applied);
  ASSERT_EQ(2u, TestFill::applyOrder.size());
  EXPECT_EQ("a", Narrow(TestFill::applyOrder[0]));
  EXPECT_EQ("b", Narrow(TestFill::applyOrder[1]));
  EXPECT_EQ(L'B', SG[2].symbol); // the final painting: the later entry wins
  EXPECT_EQ(1, legend[0]->visible);
  EXPECT_EQ(2, legend[1]->hits);
  EXPECT_TRUE(legend.header.headerText.isNull());
  EXPECT_TRUE(legend.header.footerText.isNull());
}

// The model has tubes 0 to 19. The first entry loses -1, 20 and 25 and the second loses 40, four
// in all, which leaves tube 3 in one and tube 19 in the other.
TEST_F(MapLegendTest, RemovingMissingTubesCountsWhatWentFromEveryEntry) {
  MapLegend legend;
  legend.addEntry(MakeTestFill({-1, 3, 20, 25}), false);
  legend.addEntry(MakeTestFill({19, 40}), false);
  EXPECT_EQ(4, legend.removeMissingTubes());
  EXPECT_EQ(1, legend[0]->tubes.getCount());
  EXPECT_EQ(1, legend[1]->tubes.getCount());
}

TEST_F(MapLegendTest, CopiesAreDeepAndKeepTheModifiedFlag) {
  MapLegend legend = full();
  legend.modified = true;
  MapLegend copy(legend);
  // The original is changed after copying; a copy that shared its entries would show the new
  // description and value.
  legend[0]->description = L"changed";
  entry(legend, 0)->value = 99;
  EXPECT_EQ("first", Narrow(copy[0]->description));
  EXPECT_EQ(11, entry(copy, 0)->value);
  EXPECT_TRUE(copy.modified);
  MapLegend assigned;
  // The target already has an entry, which the assignment must replace with the two copied ones.
  assigned.addEntry(MakeTestFill({1}), false);
  assigned = copy;
  EXPECT_EQ("firstsecond", descriptions(assigned));
  EXPECT_EQ("SITE", Narrow(assigned.site.site_code));
  EXPECT_EQ("2024A", Narrow(assigned.outageName));
}

TEST_F(MapLegendTest, AMapIsWrittenByteForByteAsVersion5) {
  MapLegend legend = full();
  ASSERT_TRUE(legend.store(tmp.jfile(L"m.map")));
  // full leaves the flag raised, so it is store that lowers it.
  EXPECT_FALSE(legend.modified);
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"m.map"));
  std::vector<uint8_t> want = dbmsbytes::MapFile(fullBytes()).get();
  EXPECT_EQ(want, got) << HexDump(got);
}

TEST_F(MapLegendTest, AStoredMapLoadsBackEqual) {
  MapLegend legend = full();
  ASSERT_TRUE(legend.store(tmp.jfile(L"m.map")));
  MapLegend back;
  // Raised by hand so that the check below proves load lowers it, even though load repaints.
  back.modified = true;
  ASSERT_TRUE(back.load(tmp.jfile(L"m.map")));
  EXPECT_FALSE(back.modified);
  ASSERT_EQ(2, back.numEntry());
  EXPECT_EQ("firstsecond", descriptions(back));
  EXPECT_EQ("AB", symbols(back));
  EXPECT_EQ(0x00FF00u, back[0]->colour);
  EXPECT_EQ(7, back[0]->hits);
  EXPECT_EQ(11, entry(back, 0)->value);
  EXPECT_EQ(3, back[0]->tubes.getCount());
  EXPECT_EQ(19, back[0]->tubes[2]);
  EXPECT_EQ(1, back[1]->ignoreSection);
  EXPECT_EQ(0, back[1]->show);
  EXPECT_EQ(3, back[0]->visible); // recomputed: entry 1 is not shown
  EXPECT_EQ("Title\nSub", Narrow(back.header.headerTemplate));
  EXPECT_EQ("SG-A", Narrow(back.site.comp_name));
  EXPECT_EQ("2024A", Narrow(back.outageName));
  // Storing the loaded map again and comparing the files also covers stored fields that have no
  // check of their own above.
  ASSERT_TRUE(back.store(tmp.jfile(L"again.map")));
  EXPECT_EQ(ReadFileBytes(tmp.file(L"m.map")), ReadFileBytes(tmp.file(L"again.map")));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_TRUE(area.empty());
}

// Each round writes the same content in an older form. Versions 1 to 3 hold neither site nor
// header record, so site gets its reset values, such as time zone -5, and both templates are empty
// although a new header has a footer template. The fonts keep their defaults.
TEST_F(MapLegendTest, OlderVersionsReadWithTheirOwnDefaults) {
  for (int version : {1, 2, 3, 4}) {
    SCOPED_TRACE(version);
    dbmsbytes::Map m = fullBytes();
    m.version = version;
    m.olderHeader = L"older header";
    for (auto &e : m.entries) {
      // Entries of version 3 lack ignore-section, and those of version 1 lack the hits too, hence
      // the zeros expected below.
      e.version = version >= 3 ? 3 : 1;
      if (version <= 2) e.own = [](ByteWriter &w) { w.i32(5); }; // the old form: the value alone
    }
    ASSERT_TRUE(dbmsbytes::MapFile(m).saveTo(tmp.file(L"old.map")));
    MapLegend legend;
    // No version before 5 stores an outage, and load replaces all fields, so this text must not
    // survive.
    legend.outageName = L"kept?";
    ASSERT_TRUE(legend.load(tmp.jfile(L"old.map"))) << boxes.lastText();
    ASSERT_EQ(2, legend.numEntry());
    EXPECT_EQ("first", Narrow(legend[0]->description));
    EXPECT_EQ(3, legend[0]->tubes.getCount());
    EXPECT_EQ(0, legend[1]->ignoreSection); // stored from entry version 4 only
    EXPECT_EQ(version >= 3 ? 7 : 0, legend[0]->hits);
    EXPECT_EQ(version >= 3 ? 11 : 5, entry(legend, 0)->value);
    EXPECT_TRUE(legend.outageName.isNull());
    if (version >= 4) {
      EXPECT_EQ("SITE", Narrow(legend.site.site_code));
      EXPECT_EQ("Title\nSub", Narrow(legend.header.headerTemplate));
    } else {
      EXPECT_TRUE(legend.site.site_code.isNull());
      EXPECT_EQ(-5, legend.site.time_zone);
      EXPECT_TRUE(legend.header.headerTemplate.isNull());
      EXPECT_TRUE(legend.header.footerTemplate.isNull());
      EXPECT_EQ("Times New Roman", Narrow(legend.header.footerFont));
    }
  }
  EXPECT_EQ(0u, boxes.count());
}

// A foreign model name leads to a message in the area, not to a box, and the load still succeeds.
// Tubes are matched by index alone: of 0, 19, 20 and 300 the model of 20 tubes keeps 0 and 19.
TEST_F(MapLegendTest, AMapOfAnotherModelWarnsAndLosesOnlyTheTubesThisModelLacks) {
  dbmsbytes::Map m = fullBytes();
  m.model = L"BIGGER";
  m.entries[0].tubes = {0, 19, 20, 300};
  ASSERT_TRUE(dbmsbytes::MapFile(m).saveTo(tmp.file(L"other.map")));
  MapLegend legend;
  ASSERT_TRUE(legend.load(tmp.jfile(L"other.map")));
  ASSERT_EQ(1u, area.size());
  EXPECT_EQ(3, area[0].code.module);
  EXPECT_EQ(1041, area[0].code.number);
  EXPECT_EQ("Map was created using model 'BIGGER.' but the current model is 'TEST MODEL'", area[0].text);
  ASSERT_EQ(2, legend[0]->tubes.getCount());
  EXPECT_EQ(19, legend[0]->tubes[1]);
}

// Each case alters a good map file, or builds a foreign one, so that reading fails at a different
// point. The legend already holds an entry and an outage, and both must be unchanged after the
// failure, as must the lowered modified flag. One box with the read error is expected per case.
TEST_F(MapLegendTest, AFailedLoadLeavesTheLegendAsItWas) {
  struct Case {
    char const *what;
    std::function<std::vector<uint8_t>(dbmsbytes::Map &)> bytes;
  };
  std::vector<Case> const cases = {
      {"cut short", [](dbmsbytes::Map &m) {
         auto b = dbmsbytes::MapFile(m).get();
         // Breaks off in the last entry's own part, after everything before it has been read.
         b.resize(b.size() - 3);
         return b;
       }},
      {"an unknown type", [](dbmsbytes::Map &m) {
         // The first entry is good, so one has been created by the time the second is refused.
         m.entries[1].type = L"NO SUCH FILL";
         return dbmsbytes::MapFile(m).get();
       }},
      {"a type without an old form", [](dbmsbytes::Map &m) {
         m.version = 2;
         m.entries[0].type = L"PLAIN FILL";
         return dbmsbytes::MapFile(m).get();
       }},
      {"an entry count beyond the file", [](dbmsbytes::Map &m) {
         std::vector<dbmsbytes::Entry> entries = m.entries;
         m.entries.clear();
         // A map without entries ends with its entry count, so its size less 4 is the count's
         // offset. The same offset holds once the entries are back, as they come after it.
         size_t at = dbmsbytes::MapFile(m).size() - 4; // the entry count
         m.entries = entries;
         auto b = dbmsbytes::MapFile(m).get();
         b[at] = 0x40; // 64 entries, of which the file holds two
         return b;
       }},
      {"a tube count beyond the file", [](dbmsbytes::Map &m) {
         m.entries[1].tubes = {};
         auto b = dbmsbytes::MapFile(m).get();
         // With no tubes listed, the file ends with the tube count, hits and ignore-section of 4
         // bytes each and an own part of 8, so the count begins 20 bytes before the end.
         size_t at = b.size() - 8 - 4 - 4 - 4; // behind it: hits, ignore-section, the type's part
         int32_t tubes = 500000;
         std::memcpy(&b[at], &tubes, 4);
         return b;
       }},
      {"a tube count beyond any model", [](dbmsbytes::Map &m) {
         m.entries[1].tubes = {};
         auto b = dbmsbytes::MapFile(m).get();
         size_t at = b.size() - 8 - 4 - 4 - 4;
         // This is 16777216, the same field as in the case before but far larger.
         int32_t tubes = 0x01000000;
         std::memcpy(&b[at], &tubes, 4);
         return b;
       }},
      {"another file type", [](dbmsbytes::Map &m) {
         ByteWriter w;
         // Only a file header and one number: the wrong type name must be refused before any of
         // the body is read.
         w.fileHeader(L"NotAMap", 1, 0).i32(5);
         return w.get();
       }},
  };
  // A type whose old form the base refuses.
  class PlainFill : public TestFill {
  public:
    PlainFill() { typeName = L"PLAIN FILL"; }
    MapFill *clone() const override { return new PlainFill(*this); }
    // Goes past TestFill's version to the base one, so a version 2 map with this type fails even
    // though the type is registered.
    void readOldFormat(JFile &f) override { MapFill::readOldFormat(f); }
  };
  class PlainType : public MapFillType {
  public:
    PlainType() : MapFillType(L"PLAIN FILL", L"PLAIN") {}
    MapFill *create() override { return new PlainFill; }
    bool createWithDialog(DBase *, JToggleButton *) override { return false; }
  } plainType;
  MapFillType::add(&plainType);
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    dbmsbytes::Map m = fullBytes();
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.map"), c.bytes(m)));
    // A new legend for each case, so that one failure cannot hide behind another.
    MapLegend legend;
    legend.outageName = L"mine";
    legend.addEntry(MakeTestFill({2}, L'K', L"kept"), false);
    // addEntry raised the flag; lowering it shows that a failed load does not raise it again.
    legend.modified = false;
    boxes.clear();
    EXPECT_FALSE(legend.load(tmp.jfile(L"bad.map")));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1039)"));
    EXPECT_EQ(0u, boxes.lastText().find("Could not read map file."));
    EXPECT_EQ("kept", descriptions(legend));
    EXPECT_EQ("mine", Narrow(legend.outageName));
    EXPECT_FALSE(legend.modified);
  }
}

// The path treats the existing file m.map as a folder, so nothing can be created below it. The
// three bytes must still be there, and modified must stay raised because the changes have not
// reached a file.
TEST_F(MapLegendTest, AStoreThatFailsKeepsTheFileAndTheModifiedFlag) {
  MapLegend legend = full();
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"m.map"), {1, 2, 3}));
  legend.modified = true;
  EXPECT_FALSE(legend.store(tmp.jfile(L"m.map\\inside.map"))); // a folder that is a file
  EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), ReadFileBytes(tmp.file(L"m.map")));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1040)"));
  EXPECT_EQ(0u, boxes.lastText().find("Could not store map."));
  EXPECT_TRUE(legend.modified);
}
