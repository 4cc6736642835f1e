// Map files with the program's own entry types: the registry's fixed order,
// a legend of one entry of each type written byte for byte and loaded back
// equal, older map versions and older own parts read from fixtures, the types
// without an old form refused in old maps, bad counts in an entry's own part
// refused with the legend left as it was, and the fills' option files.
#include "../../legend/tests/testfill.h"
#include <dbms/boxfill.h>
#include <dbms/listfill.h>
#include <dbms/maplegend.h>
#include <dbms/patternfill.h>
#include <dbms/queryfill.h>
#include <dbms/randomfill.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/fillbytes.h>
#include <testsupport/paths.h>
#include "../../../basislib/reports/tests/reportbytes.h"
#include <cstring>

namespace {

// Takes the message area's texts and drops them, as no main window is there to show them.
void IgnoreArea(ERRCODE, JString const &, void *) {}

class FillMaps : public ::testing::Test {
protected:
  // Four rows of five columns, so the valid tube indices are 0 to 19; the map of another model
  // below depends on this limit.
  ScopedModel model{1, 4, 5};
  TempDir tmp;
  BoxRecorder boxes;

  void SetUp() override {
    RegisterMapFillTypes();
    SetMessageAreaHook(&IgnoreArea, nullptr);
  }
  // The hook is global and may point to a local of the test that has just ended, so it is cleared
  // after each one.
  void TearDown() override { SetMessageAreaHook(nullptr, nullptr); }

  // One entry of each type, with values away from the defaults.
  static MapLegend legend() {
    MapLegend l;
    l.site.owner_name = L"Owner";
    l.site.site_code = L"SITE";
    l.site.unit_number = 2;
    l.site.comp_name = L"SG-A";
    l.site.time_zone = -6;
    auto *random = new PcntFill;
    random->description = L" 25% Fill";
    random->tubes.add(3);
    random->tubes.add(1);
    random->hits = 2;
    random->percent = 25;
    random->tubeCount = 4;
    random->region = 1;
    random->tubeKind = 2;
    random->randomSeed = 0;
    // Above the largest signed 32-bit value, so a seed that passed through a signed conversion on
    // the way would show.
    random->seed = 0xDEADBEEF;
    auto *query = new QueryFill;
    query->description = L"dsi.qry";
    query->query.queryName = L"queries\\dsi.qry";
    query->query.sqlText = L"SELECT * FROM report WHERE defect = 'DSI'";
    query->query.layout.section(0).text = L"Title";
    query->tubes.add(4);
    // Differs from the one tube listed: hits is stored as a number of its own and not worked out
    // from the tubes when the map is read.
    query->hits = 3;
    auto *list = new ListFill(JString(L"tube_lists\\a.lst"));
    list->description = L"a";
    list->notes = L"two\nlines";
    ListFillTube t(2, 3, 0);
    t.entryNum = 9;
    t.symbol = L'*';
    t.colour = 0x123456;
    list->tubeList.add(t);
    // The model has no row 7. The line stays in the tube list with its numbers, while the entry's
    // tubes hold just the one that was found.
    list->tubeList.add(ListFillTube(7, 7, 0));
    list->tubes.add(SG.findTube(2, 3, 0));
    list->hits = 2;
    list->ignoreSection = 1;
    auto *box = new BoxFill;
    box->description = L"Radius 1.500";
    box->radius = 1.5;
    box->colour = 0xFF0000;
    auto *pattern = new PatternFill;
    pattern->description = L"Pattern 3x4";
    pattern->show = 0;
    pattern->region = 1;
    pattern->tubeKind = 1;
    pattern->rowInc = 3;
    pattern->colInc = 4;
    pattern->firstRow = 2;
    pattern->firstCol = 5;
    pattern->includeLast = true;
    // The order matters, as symbols follow it: entryBytes expects B, C, D and E for the four
    // entries added after the random fill.
    l.addEntry(random, false);
    l.addEntry(query, true);
    l.addEntry(list, true);
    l.addEntry(box, true);
    l.addEntry(pattern, true);
    return l;
  }

  // The same five entries as legend() makes, written as the file's fields. The two have to be
  // changed together, since the test of the written bytes compares one with the other; a field not
  // named here keeps the default of its fillbytes or dbmsbytes struct.
  static std::vector<dbmsbytes::Entry> entryBytes() {
    dbmsbytes::Entry random;
    random.type = L"RAND FILL";
    random.description = L" 25% Fill";
    // In the order they were added, not sorted.
    random.tubes = {3, 1};
    random.hits = 2;
    fillbytes::Random r;
    r.percent = 25;
    r.tubeCount = 4;
    r.region = 1;
    r.tubeKind = 2;
    r.randomSeed = 0;
    r.seed = 0xDEADBEEF;
    random.own = fillbytes::RandomPart(r);
    dbmsbytes::Entry query;
    query.type = L"QUERY";
    query.symbol = L'B';
    query.description = L"dsi.qry";
    query.tubes = {4};
    query.hits = 3;
    sqlbytes::Layout layout;
    layout.sections[0].text = L"Title";
    query.own = fillbytes::QueryPart(L"queries\\dsi.qry", L"SELECT * FROM report WHERE defect = 'DSI'", layout);
    dbmsbytes::Entry list;
    list.type = L"LIST FILL";
    list.symbol = L'C';
    list.description = L"a";
    // The index of row 2, column 3: one full row of five tubes, then two more, gives 7.
    list.tubes = {7};
    list.hits = 2;
    list.ignoreSection = 1;
    fillbytes::List lp;
    lp.name = L"tube_lists\\a.lst";
    lp.notes = L"two\nlines";
    // Record version, row, column, section, entry number, symbol and colour. The zeros of the
    // second tube are what ListFillTube has when these fields are not set.
    lp.tubes = {{2, 2, 3, 0, 9, L'*', 0x123456}, {2, 7, 7, 0, 0, 0, 0}};
    list.own = fillbytes::ListPart(lp);
    dbmsbytes::Entry box;
    box.type = L"BOX";
    box.symbol = L'D';
    box.colour = 0xFF0000;
    box.description = L"Radius 1.500";
    box.own = fillbytes::BoxPart(1.5);
    dbmsbytes::Entry pattern;
    pattern.type = L"PATTERN";
    pattern.symbol = L'E';
    pattern.show = 0;
    pattern.description = L"Pattern 3x4";
    fillbytes::Pattern p;
    p.region = 1;
    p.tubeKind = 1;
    p.rowInc = 3;
    p.colInc = 4;
    p.firstRow = 2;
    p.firstCol = 5;
    p.includeLast = true;
    pattern.own = fillbytes::PatternPart(p);
    return {random, query, list, box, pattern};
  }

  static dbmsbytes::Map mapBytes() {
    dbmsbytes::Map m;
    m.model = L"TEST MODEL";
    // legend() does not set the header, so this is the text a new legend stores by itself.
    m.header.footerTemplate = L"Tolvaran International Corp., DBMS Rev 6.2, [CUR DATETIME]";
    // The unit number and the time zone come after the three names here, unlike the order in which
    // legend() sets them.
    m.site = {L"Owner", L"SITE", L"SG-A", 2, -6};
    // No version is set, so the map has the default one, which must be the version that store
    // writes; tests of older maps set their own.
    m.entries = entryBytes();
    return m;
  }

  // Returns the full path, ready for load. A failed write is reported here, at its cause, and not
  // just as a refused map later.
  std::wstring save(dbmsbytes::Map const &m, wchar_t const *name = L"m.map") {
    EXPECT_TRUE(dbmsbytes::MapFile(m).saveTo(tmp.file(name)));
    return tmp.file(name);
  }
};

} // namespace

TEST_F(FillMaps, TheTypesStandInTheirFixedOrder) {
  RegisterMapFillTypes(); // again: nothing changes
  std::vector<std::string> keywords;
  for (int i = 0; i < MapFillType::count(); ++i) keywords.push_back(Narrow(MapFillType::keywordAt(i)));
  EXPECT_EQ((std::vector<std::string>{"RANDOM", "QUERY", "LIST", "BOX", "PATTERN"}), keywords);
  // The names written in map files, which differ from the keywords above for two types: RAND FILL
  // and LIST FILL.
  for (wchar_t const *name : {L"RAND FILL", L"QUERY", L"LIST FILL", L"BOX", L"PATTERN"}) {
    MapFill *made = MapFillType::createByName(JString(name));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(Narrow(name), Narrow(made->typeName));
    // createByName hands over a new object that belongs to the caller.
    delete made;
  }
}

TEST_F(FillMaps, ALegendOfEveryTypeIsWrittenByteForByteAndLoadsBackEqual) {
  MapLegend l = legend();
  ASSERT_TRUE(l.store(tmp.jfile(L"all.map")));
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"all.map"));
  // The expected bytes come from the test's own writer, so an error made alike in store and load
  // cannot cancel itself out. The dump helps to find the first differing field.
  EXPECT_EQ(dbmsbytes::MapFile(mapBytes()).get(), got) << HexDump(got);

  MapLegend back;
  ASSERT_TRUE(back.load(tmp.jfile(L"all.map")));
  ASSERT_EQ(5, back.numEntry());
  auto *random = dynamic_cast<PcntFill *>(back[0]);
  auto *query = dynamic_cast<QueryFill *>(back[1]);
  auto *list = dynamic_cast<ListFill *>(back[2]);
  auto *box = dynamic_cast<BoxFill *>(back[3]);
  auto *pattern = dynamic_cast<PatternFill *>(back[4]);
  // Stops here if an entry came back as another type, since the pointers are used without a check
  // from here on.
  ASSERT_TRUE(random && query && list && box && pattern);
  EXPECT_EQ(25, random->percent);
  EXPECT_EQ(4, random->tubeCount);
  EXPECT_EQ(1, random->region);
  EXPECT_EQ(2, random->tubeKind);
  EXPECT_EQ(0, random->randomSeed);
  EXPECT_EQ(0xDEADBEEFu, random->seed);
  EXPECT_EQ(2, random->tubes.getCount());
  EXPECT_EQ("queries\\dsi.qry", Narrow(query->query.queryName));
  EXPECT_EQ("SELECT * FROM report WHERE defect = 'DSI'", Narrow(query->query.sqlText));
  EXPECT_EQ("Title", Narrow(query->query.layout.section(0).text));
  EXPECT_EQ(3, query->hits);
  // The rows a query found are not part of the map: its tubes and hits come back, its result does
  // not.
  EXPECT_EQ(nullptr, query->result);
  EXPECT_EQ("tube_lists\\a.lst", Narrow(list->listName));
  EXPECT_EQ("two\nlines", Narrow(list->notes));
  ASSERT_EQ(2, list->tubeList.getCount());
  EXPECT_EQ(9, list->tubeList[0].entryNum);
  EXPECT_EQ(L'*', list->tubeList[0].symbol);
  EXPECT_EQ(0x123456u, list->tubeList[0].colour);
  EXPECT_EQ(7, list->tubeList[1].row);
  EXPECT_EQ(1, list->ignoreSection);
  EXPECT_EQ(1.5, box->radius);
  EXPECT_EQ(0xFF0000u, box->colour);
  EXPECT_EQ(3, pattern->rowInc);
  EXPECT_EQ(4, pattern->colInc);
  EXPECT_EQ(2, pattern->firstRow);
  EXPECT_EQ(5, pattern->firstCol);
  EXPECT_FALSE(pattern->includeFirst);
  EXPECT_TRUE(pattern->includeLast);
  EXPECT_EQ(0, pattern->show);
  // Storing the loaded legend again covers the fields not checked one by one above: whatever load
  // dropped or altered would change these bytes.
  ASSERT_TRUE(back.store(tmp.jfile(L"again.map")));
  EXPECT_EQ(got, ReadFileBytes(tmp.file(L"again.map")));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(FillMaps, OlderMapsAndOlderOwnPartsRead) {
  // The versions before the one written by default. Versions 1 and 2 take the old own parts,
  // versions 3 and 4 take own parts with a record version.
  for (int version : {1, 2, 3, 4}) {
    SCOPED_TRACE(version);
    dbmsbytes::Map m = mapBytes();
    m.version = version;
    m.olderHeader = L"older";
    std::vector<dbmsbytes::Entry> entries = m.entries;
    if (version <= 2) {
      entries.resize(3); // no box or pattern in maps this old
      entries[0].own = [](ByteWriter &w) { w.i32(30); };   // the random fill's percent
      // The query's old form 2: its record and report entries read and dropped.
      entries[1].own = fillbytes::OldQueryPart2(L"old.qry", L"SELECT row, col FROM report", 2, 2, [](ByteWriter &w) {
        reportbytes::EntryRec e;
        e.defect = L"DSI";
        // Two records, to match the count of 2 given above. The list fill's bytes follow them
        // directly, so reading too few or too many would spoil the next entry and not just this
        // one.
        reportbytes::EntryRecord(w, e);
        e.row = 7;
        reportbytes::EntryRecord(w, e, 11);
      });
      entries[2].own = [](ByteWriter &w) { w.jstring(L"old list name"); };
    } else {
      fillbytes::Random r;
      // Own parts carry a version apart from the map's. Map 3 is paired with part 2 and map 4 with
      // part 1, which shows that the reader goes by the part's own number.
      r.version = version == 3 ? 2 : 1; // an own part of the percent alone
      r.percent = 40;
      entries[0].own = fillbytes::RandomPart(r);
      // A query record of version 1 or 2: no layout.
      entries[1].own = fillbytes::QueryPart(L"old.qry", L"SELECT row, col FROM report", sqlbytes::Layout(), version - 2);
      fillbytes::List lp;
      lp.version = 1;
      lp.name = L"v1";
      // Version 1 of the tube record as well: row, column and section, with nothing after them.
      lp.tubes = {{1, 2, 3, 0}};
      entries[2].own = fillbytes::ListPart(lp);
      for (auto &e : entries) e.version = 3;
    }
    m.entries = entries;
    MapLegend l;
    ASSERT_TRUE(l.load(JString(save(m).c_str()))) << boxes.lastText();
    // Three entries for versions 1 and 2, five for 3 and 4.
    ASSERT_EQ(static_cast<int>(entries.size()), l.numEntry());
    auto *random = dynamic_cast<PcntFill *>(l[0]);
    auto *query = dynamic_cast<QueryFill *>(l[1]);
    auto *list = dynamic_cast<ListFill *>(l[2]);
    ASSERT_TRUE(random && query && list);
    EXPECT_EQ("old.qry", Narrow(query->query.queryName));
    EXPECT_EQ("SELECT row, col FROM report", Narrow(query->query.sqlText));
    EXPECT_EQ("", Narrow(query->query.layout.section(0).text)); // the default layout
    EXPECT_EQ(version <= 2 ? 30 : 40, random->percent);
    EXPECT_EQ(0, random->tubeCount); // the defaults stay
    EXPECT_EQ(1, random->randomSeed);
    if (version <= 2) {
      // The oldest list fill stored a name and no tubes, so its tube list comes back empty.
      EXPECT_EQ("old list name", Narrow(list->listName));
      EXPECT_EQ(0, list->tubeList.getCount());
    } else {
      EXPECT_EQ("v1", Narrow(list->listName));
      ASSERT_EQ(1, list->tubeList.getCount());
      EXPECT_EQ(2, list->tubeList[0].row);
      // What version 1 does not hold must come back as zero or null and not as leftover memory;
      // the notes are null as well.
      EXPECT_EQ(0, list->tubeList[0].entryNum);
      EXPECT_EQ(0, list->tubeList[0].symbol);
      EXPECT_EQ(0u, list->tubeList[0].colour);
      EXPECT_TRUE(list->notes.isNull());
    }
  }
  EXPECT_EQ(0u, boxes.count());
}

// A map of another model: one warning (3-1041), and every entry, whatever
// its type, loses only the indices the current model lacks.
TEST_F(FillMaps, AMapOfAnotherModelWarnsOnceAndEveryTypeLosesOnlyMissingTubes) {
  // Collects what reaches the message area. The count tells one warning for the whole map from one
  // for each entry.
  struct Area {
    int count = 0;
    ERRCODE code;
    std::string text;
  } area;
  // Replaces the hook set in SetUp. It holds the address of a local, so nothing may report to the
  // area after this test ends until TearDown has cleared the hook.
  SetMessageAreaHook(
      [](ERRCODE code, JString const &text, void *context) {
        auto *a = static_cast<Area *>(context);
        ++a->count;
        a->code = code;
        a->text = Narrow(text);
      },
      &area);
  dbmsbytes::Map m = mapBytes();
  m.model = L"BIGGER";
  // The model's indices end at 19, so 25, 20 and 40 go, while 19 is the last one kept. Missing
  // indices stand at the end of a list and at its start, and the pattern has none at all.
  std::vector<std::vector<int>> const stored = {{3, 1, 25}, {4, 20}, {7, 19}, {40, 0}, {}};
  for (size_t i = 0; i < stored.size(); ++i) m.entries[i].tubes = stored[i];
  MapLegend l;
  // Another model's map is still taken; the difference gives a message in the area and not a
  // refusal.
  ASSERT_TRUE(l.load(JString(save(m).c_str()))) << boxes.lastText();
  EXPECT_EQ(1, area.count);
  EXPECT_EQ(1041, area.code.number);
  EXPECT_EQ("Map was created using model 'BIGGER.' but the current model is 'TEST MODEL'", area.text);
  std::vector<std::vector<int>> const kept = {{3, 1}, {4}, {7, 19}, {0}, {}};
  ASSERT_EQ(5, l.numEntry());
  for (int i = 0; i < 5; ++i) {
    // Compares the lists in order: dropping an index must close the gap and leave the sequence of
    // the others.
    std::vector<int> got(l[i]->tubes.items, l[i]->tubes.items + l[i]->tubes.getCount());
    EXPECT_EQ(kept[static_cast<size_t>(i)], got) << Narrow(l[i]->typeName);
  }
}

TEST_F(FillMaps, RefusedFilesLeaveTheLegendAsItWas) {
  // The bytes are made by a function, so each file is built when its case runs, under that case's
  // trace.
  struct Case {
    char const *what;
    std::function<std::vector<uint8_t>()> bytes;
  };
  auto oldMapWith = [](wchar_t const *type) {
    return [type] {
      dbmsbytes::Map m = mapBytes();
      m.version = 2;
      m.entries.resize(1);
      m.entries[0].type = type;
      // An own part is written as well, so the file does not simply end at the type's name.
      m.entries[0].own = [](ByteWriter &w) { w.i32(1).f64(1.0); };
      return dbmsbytes::MapFile(m).get();
    };
  };
  auto listTubesAt = [](int32_t count) {
    return [count] {
      dbmsbytes::Map m = mapBytes();
      // The list fill becomes the last entry, so hardly any bytes follow its count and a large one
      // runs past the end of the file.
      m.entries.resize(3);
      fillbytes::List lp;
      lp.name = L"n";
      // Version, name, count and notes, written by hand because ListPart would write the count of
      // the tubes it is given. No tube follows, whatever the count claims.
      m.entries[2].own = [lp, count](ByteWriter &w) { w.i32(2).jstring(lp.name).i32(count).jstring(L""); };
      return dbmsbytes::MapFile(m).get();
    };
  };
  auto oldQueryEntriesAt = [](int32_t count) {
    return [count] {
      dbmsbytes::Map m = mapBytes();
      m.version = 2;
      // The query is last for the same reason: with 50 records claimed and none written, the
      // reader meets the end of the file.
      m.entries.resize(2);
      m.entries[0].own = [](ByteWriter &w) { w.i32(30); };
      m.entries[1].own = fillbytes::OldQueryPart2(L"q", L"SELECT 1", 3, count, nullptr);
      return dbmsbytes::MapFile(m).get();
    };
  };
  std::vector<Case> const cases = {
      {"a box in a version 2 map", oldMapWith(L"BOX")},
      {"old query report entries beyond the file", oldQueryEntriesAt(50)},
      {"old query report entries beyond any list", oldQueryEntriesAt(0x7FFFFFFF)},
      {"a negative old query report entry count", oldQueryEntriesAt(-1)},
      {"a pattern in a version 1 map",
       [&] {
         dbmsbytes::Map m = mapBytes();
         m.version = 1;
         m.entries.resize(1);
         m.entries[0].type = L"PATTERN";
         m.entries[0].own = [](ByteWriter &w) { w.i32(1); };
         return dbmsbytes::MapFile(m).get();
       }},
      {"an unknown type",
       [] {
         dbmsbytes::Map m = mapBytes();
         // The name starts like a known one, so it has to be matched as a whole. Two good entries
         // stand before it, and neither may be left in the legend after the refusal.
         m.entries[2].type = L"QUERYX";
         return dbmsbytes::MapFile(m).get();
       }},
      {"list tubes beyond the file", listTubesAt(1000)},
      {"list tubes beyond any list", listTubesAt(0x7FFFFFFF)},
      {"a negative list tube count", listTubesAt(-3)},
      {"a list tube of version 0",
       [] {
         dbmsbytes::Map m = mapBytes();
         fillbytes::List lp;
         // The first number is the record's version, and 1 is the lowest in use. The count and the
         // bytes are otherwise complete.
         lp.tubes = {{0, 1, 1, 0}};
         m.entries[2].own = fillbytes::ListPart(lp);
         return dbmsbytes::MapFile(m).get();
       }},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.map"), c.bytes()));
    MapLegend l;
    // A name, one entry and a cleared modified flag, all different from what the files hold, to
    // show that a refused load changes none of them.
    l.outageName = L"mine";
    l.addEntry(new BoxFill, false);
    // Cleared after addEntry, so that the check at the end sees a flag set by load and not one set
    // by the preparation.
    l.modified = false;
    // The recorder lasts for the whole test, so it is emptied for the count below to belong to
    // this case.
    boxes.clear();
    EXPECT_FALSE(l.load(tmp.jfile(L"bad.map")));
    ASSERT_EQ(1u, boxes.count());
    // Position 0 means that the text starts with this sentence; whatever follows it may differ by
    // case.
    EXPECT_EQ(0u, boxes.lastText().find("Could not read map file."));
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1039)"));
    // Must hold before l[0] is used.
    ASSERT_EQ(1, l.numEntry());
    EXPECT_EQ("BOX", Narrow(l[0]->typeName));
    EXPECT_EQ("mine", Narrow(l.outageName));
    EXPECT_FALSE(l.modified);
  }
}

TEST_F(FillMaps, OptionFilesAreWrittenByteForByteAndReadBack) {
  // The values are given twice, here for the expected bytes and below for the object that is
  // stored, so both have to be changed together.
  fillbytes::Random r;
  r.percent = 33;
  r.tubeCount = 12;
  r.region = 1;
  r.tubeKind = 2;
  r.percentMode = 0;
  r.randomSeed = 0;
  r.seed = 77;
  fillbytes::Pattern p;
  p.rowInc = 5;
  p.firstCol = 3;
  p.includeFirst = true;
  {
    PcntFillOptions o;
    o.values.percent = 33;
    o.values.tubeCount = 12;
    o.values.region = 1;
    o.values.tubeKind = 2;
    o.values.percentMode = 0;
    o.values.randomSeed = 0;
    o.values.seed = 77;
    ASSERT_TRUE(o.store(tmp.jfile(L"r.opt"), true));
    EXPECT_EQ(fillbytes::RandomOptionFile(r).get(), ReadFileBytes(tmp.file(L"r.opt")));
    // Read into a new object, whose defaults differ from the checked values: the percent is 10
    // there and the mode 1.
    PcntFillOptions back;
    ASSERT_TRUE(back.load(tmp.jfile(L"r.opt"), true));
    EXPECT_EQ(33, back.values.percent);
    EXPECT_EQ(77u, back.values.seed);
    EXPECT_EQ(0, back.values.percentMode);
  }
  {
    BoxFillOptions o;
    o.radius = 2.25;
    ASSERT_TRUE(o.store(tmp.jfile(L"b.opt"), true));
    EXPECT_EQ(fillbytes::BoxOptionFile(2.25).get(), ReadFileBytes(tmp.file(L"b.opt")));
  }
  {
    PatternFillOptions o;
    o.values.rowInc = 5;
    o.values.firstCol = 3;
    o.values.includeFirst = true;
    ASSERT_TRUE(o.store(tmp.jfile(L"p.opt"), true));
    EXPECT_EQ(fillbytes::PatternOptionFile(p).get(), ReadFileBytes(tmp.file(L"p.opt")));
    PatternFillOptions back;
    ASSERT_TRUE(back.load(tmp.jfile(L"p.opt"), true));
    EXPECT_EQ(5, back.values.rowInc);
    EXPECT_TRUE(back.values.includeFirst);
  }
  {
    ListFillOptions o;
    o.filterIndex = 2;
    o.hasEntryNumbers = true;
    ASSERT_TRUE(o.store(tmp.jfile(L"l.opt"), true));
    EXPECT_EQ(fillbytes::ListOptionFile(2, true).get(), ReadFileBytes(tmp.file(L"l.opt")));
  }
  // A file cut short changes nothing.
  std::vector<uint8_t> cut = fillbytes::RandomOptionFile(r).get();
  // Six bytes are missing at the end, so the values before them can still be read. The defaults
  // checked below show that load does not keep a part of a file.
  cut.resize(cut.size() - 6);
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.opt"), cut));
  PcntFillOptions o;
  EXPECT_FALSE(o.load(tmp.jfile(L"cut.opt"), true));
  EXPECT_EQ(10, o.values.percent);
  EXPECT_EQ(1, o.values.percentMode);
  // The cut file's box is the only one in the test, so the files stored and read before it gave
  // none.
  EXPECT_EQ(1u, boxes.count());
}

// The demo project's map, as its writer made it from these types.
TEST(DemoMap, HoldsOneEntryOfEachTypeInTheRegistrysOrder) {
  // This test does not use the fixture above, so it registers the types itself. Without a model of
  // its own it needs the demo project's model in SG.
  RegisterMapFillTypes();
  BoxRecorder boxes;
  MapLegend l;
  // The path is relative, so the demo project has to be the current directory.
  ASSERT_TRUE(l.load(JString(L"maps\\demo.map")));
  std::vector<std::string> types, symbols;
  for (int i = 0; i < l.numEntry(); ++i) {
    types.push_back(Narrow(l[i]->typeName));
    // The symbol is a wide character; the narrow copy holds it because A to E are expected.
    symbols.push_back(std::string(1, static_cast<char>(l[i]->symbol)));
  }
  EXPECT_EQ((std::vector<std::string>{"RAND FILL", "QUERY", "LIST FILL", "BOX", "PATTERN"}), types);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "E"}), symbols);
  // Stops before the entries are used by index; the comparisons above let the test go on after a
  // mismatch.
  ASSERT_EQ(5, l.numEntry());
  EXPECT_EQ(20, l[0]->tubes.getCount()); // 10% of 200
  auto *query = dynamic_cast<QueryFill *>(l[1]);
  ASSERT_NE(nullptr, query);
  EXPECT_EQ("queries\\volumetric.qry", Narrow(query->query.queryName));
  // The map stores the query's path, so the project has to hold that file as well.
  EXPECT_TRUE(FileExists(query->query.queryName));
  ASSERT_EQ(1, query->tubes.getCount()); // the volumetric calls are all on R2 C5
  EXPECT_EQ(SG.findTube(2, 5, 0), query->tubes[0]);
  EXPECT_EQ(4, l[2]->tubes.getCount());
  EXPECT_EQ(4, l[3]->tubes.getCount()); // the ring around R5 C10
  EXPECT_GT(l[4]->tubes.getCount(), 0);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
}
