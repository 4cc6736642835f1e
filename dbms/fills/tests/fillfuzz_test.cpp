// Fuzz drivers of what the fills read: map files holding an entry of every
// type (every map version), the fills' option files and tube list files.
// Every mutated copy is taken or refused with its box, without a crash, a
// hang or memory beyond its size; a refused map leaves the legend as it was.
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
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include "../../options/tests/optionfuzz.h"

using optionfuzz::Drive;

namespace {

// Given to the drivers of the map files and the tube lists; the option files go through Drive,
// which takes no count here.
int const RUNS = 300;

// Takes the message area's texts and drops them, so that loading needs no main window.
void IgnoreArea(ERRCODE, JString const &, void *) {}

dbmsbytes::Entry Entry(wchar_t const *type, std::vector<int> tubes, std::function<void(ByteWriter &)> own) {
  dbmsbytes::Entry e;
  e.type = type;
  e.description = type;
  e.tubes = std::move(tubes);
  // Counted from e.tubes, as the parameter has been moved from by now and its size can no longer
  // be relied on.
  e.hits = static_cast<int>(e.tubes.size());
  e.own = std::move(own);
  return e;
}

// One entry of each type the map version can hold.
std::vector<dbmsbytes::Entry> Entries(int mapVersion) {
  // Maps this old have no box or pattern, and their random fill's own part is a single integer,
  // the percent. Two queries cover both old forms of the query part.
  if (mapVersion <= 2) {
    return {Entry(L"RAND FILL", {0, 3}, [](ByteWriter &w) { w.i32(25); }),
            Entry(L"QUERY", {1},
                  fillbytes::OldQueryPart2(L"old.qry", L"SELECT row, col FROM report", 2, 0, nullptr)),
            Entry(L"QUERY", {}, fillbytes::OldQueryPart1(L"a", L"b", L"c")),
            Entry(L"LIST FILL", {2}, [](ByteWriter &w) { w.jstring(L"lists\\old.lst"); })};
  }
  fillbytes::Random r;
  r.percent = 30;
  fillbytes::List l;
  l.name = L"lists\\a.lst";
  l.notes = L"note";
  // One tube record of version 2, with entry number, symbol and colour, and one of version 1,
  // which ends after the section.
  l.tubes = {{2, 1, 2, 0, 4, L'*', 0xFF}, {1, 2, 3, 0}};
  fillbytes::Pattern p;
  p.includeLast = true;
  std::vector<dbmsbytes::Entry> entries = {
      Entry(L"RAND FILL", {0, 3}, fillbytes::RandomPart(r)),
      Entry(L"QUERY", {1, 2}, fillbytes::QueryPart(L"q.qry", L"SELECT row, col FROM report")),
      Entry(L"LIST FILL", {4}, fillbytes::ListPart(l)),
      Entry(L"BOX", {5, 6}, fillbytes::BoxPart(1.5)),
      Entry(L"PATTERN", {7}, fillbytes::PatternPart(p))};
  // Map versions 4 and 5 both hold entries of version 4.
  for (auto &e : entries) e.version = mapVersion == 3 ? 3 : 4;
  return entries;
}

// A box shown by a reader that keeps going counts as a refusal.
bool TakenWithoutBox(BoxRecorder &boxes, std::function<bool()> const &read) {
  // The count is compared with the one before the read because the recorder is shared by all the
  // copies and is not cleared between them.
  size_t before = boxes.count();
  bool taken = read();
  return taken && boxes.count() == before;
}

} // namespace

TEST(FillFuzz, MapFilesWithEveryType) {
  // A map's entries are made from their type names, so without the registry the valid maps would
  // be refused too.
  RegisterMapFillTypes();
  ScopedModel model(1, 4, 5);
  SetMessageAreaHook(&IgnoreArea, nullptr);
  std::vector<FuzzSeed> seeds;
  for (int version : {1, 2, 3, 4, 5}) {
    dbmsbytes::Map m;
    m.version = version;
    m.model = L"TEST MODEL";
    m.olderHeader = L"old";
    m.outage = L"2024A";
    m.entries = Entries(version);
    seeds.push_back(MakeFuzzSeed("map version " + std::to_string(version), dbmsbytes::MapFile(m)));
  }
  BoxRecorder boxes;
  {
    // The first refused file of the process makes its one-time error path ready.
    TempDir tmp;
    WriteFileBytes(tmp.file(L"bad.map"), {1, 2, 3});
    MapLegend warm;
    warm.load(tmp.jfile(L"bad.map"));
  }
  FuzzTally tally = RunObjectFuzzDriver<MapLegend>(
      seeds, RUNS, 4201, FuzzBounds(), [](MapLegend &legend, std::wstring const &path) {
        // A value set before the load shows whether a refused file has changed the legend; the
        // entry count shows the same for a half-read list.
        legend.outageName = L"before";
        bool taken = legend.load(JString(path.c_str()));
        if (!taken) {
          EXPECT_EQ("before", Narrow(legend.outageName));
          EXPECT_EQ(0, legend.numEntry());
        }
        return taken;
      });
  SetMessageAreaHook(nullptr, nullptr);
  // Both outcomes must occur: if no copy were taken, the mutations would not have got past the
  // first checks, and if none were refused, the refusal would be untested.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(FillFuzz, OptionFiles) {
  fillbytes::Random r;
  r.percent = 40;
  fillbytes::Pattern p;
  p.rowInc = 3;
  std::vector<FuzzTally> tallies = {Drive<PcntFillOptions>("random", fillbytes::RandomOptionFile(r), 4202),
                                    Drive<BoxFillOptions>("box", fillbytes::BoxOptionFile(2.5), 4203),
                                    Drive<PatternFillOptions>("pattern", fillbytes::PatternOptionFile(p), 4204),
                                    Drive<ListFillOptions>("list", fillbytes::ListOptionFile(1, true), 4205)};
  // Judged per kind of file, so one that refuses or takes all its copies is not hidden by the
  // others.
  for (FuzzTally const &t : tallies) {
    EXPECT_GT(t.taken, 0);
    EXPECT_GT(t.refused, 0);
  }
}

TEST(FillFuzz, TubeListFiles) {
  // Five rows of 40 columns: the line with row 5, column 40 names the last place in a row, and the
  // one with row 9 has no tube.
  ScopedModel model(2, 5, 40);
  // Holds the forms a line can take here: comments, a note, an empty line, tube lines, and a last
  // line without a line end.
  std::string const text = "# File lists\\a.lst\r\n"
                           "# Date 01/02/2026 10:11:12\r\n"
                           "! a note\r\n"
                           "# ENTRY  SEC  ROW  COL\r\n"
                           "      1    0    1    1\r\n"
                           "      2    1    2    3\r\n"
                           "\r\n"
                           "      3    1    5   40\r\n"
                           "      4    0    9    9";
  std::vector<FuzzSeed> seeds;
  for (char const *name : {"lst", "txt"}) {
    ByteWriter w;
    w.text8(text, text.size());
    seeds.push_back(MakeFuzzSeed(name, w));
  }
  BoxRecorder boxes;
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 4206, FuzzBounds(), [&](std::wstring const &path) {
    ListFillFile f;
    // A fresh object for each copy, so no lines are left from the one before.
    return TakenWithoutBox(boxes, [&] {
      f.read(JString(path.c_str()));
      for (int i = 0; i < f.lines.getCount(); ++i) {
        int tube = f.lines[i].tubeIndex;
        // A line may stay in the list without a tube, with -1; an index outside the model would
        // later reach past SG's tubes.
        EXPECT_TRUE(tube >= -1 && tube < SG.numTube());
      }
      // The result of read is not used, so a box is what makes a copy count as refused.
      return true;
    });
  });
  EXPECT_GT(tally.taken, 0);
}
