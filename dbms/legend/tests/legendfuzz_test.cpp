// Fuzz drivers of the map files (with the tests' entry type, every map
// version) and the header templates: every mutated copy loads or is refused
// with its box, without a crash, a hang or memory beyond its size.
#include "testfill.h"
#include <dbms/maplegend.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

namespace {

int const RUNS = 300;

void IgnoreArea(ERRCODE, JString const &, void *) {}

dbmsbytes::Entry Entry(std::wstring const &description, std::vector<int> tubes, int mapVersion) {
  dbmsbytes::Entry e;
  e.type = L"TEST FILL";
  e.version = mapVersion >= 3 ? 4 : 1;
  e.description = description;
  e.tubes = std::move(tubes);
  e.own = mapVersion >= 3 ? TestFillPart(3) : [](ByteWriter &w) { w.i32(3); };
  return e;
}

} // namespace

TEST(Fuzz, MapFiles) {
  RegisteredTestFill registered;
  ScopedModel model(1, 4, 5);
  SetMessageAreaHook(&IgnoreArea, nullptr);
  std::vector<FuzzSeed> seeds;
  for (int version : {1, 2, 4, 5}) {
    dbmsbytes::Map m;
    m.version = version;
    m.model = L"TEST MODEL";
    m.olderHeader = L"old";
    m.header.headerTemplate = L"Title";
    m.outage = L"2024A";
    m.entries = {Entry(L"a", {0, 1, 2}, version), Entry(L"b", {19}, version)};
    seeds.push_back(MakeFuzzSeed("map version " + std::to_string(version), dbmsbytes::MapFile(m)));
  }
  BoxRecorder boxes;
  {
    // The first refused file of the process makes its one-time error path
    // (the box and the log) ready; that is no memory a legend keeps.
    TempDir tmp;
    WriteFileBytes(tmp.file(L"bad.map"), {1, 2, 3});
    MapLegend warm;
    warm.load(tmp.jfile(L"bad.map"));
  }
  FuzzTally tally = RunObjectFuzzDriver<MapLegend>(
      seeds, RUNS, 4101, FuzzBounds(), [](MapLegend &legend, std::wstring const &path) {
        legend.outageName = L"before";
        bool taken = legend.load(JString(path.c_str()));
        if (!taken) {
          EXPECT_EQ("before", Narrow(legend.outageName));
        }
        return taken;
      });
  SetMessageAreaHook(nullptr, nullptr);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, HeaderTemplates) {
  dbmsbytes::Header h;
  h.headerTemplate = L"Plant [SITE CODE]\nOutage [OUTAGE NAME]";
  h.footerTemplate = L"[MAP NAME]";
  FuzzTally tally = RunObjectFuzzDriver<MapHeader>(
      {MakeFuzzSeed("header v2", dbmsbytes::HeaderTemplateFile(h)),
       MakeFuzzSeed("header v1", dbmsbytes::HeaderTemplateFile(h, 1))},
      RUNS, 4102, FuzzBounds(), [](MapHeader &header, std::wstring const &path) {
        MapHeader before = header;
        try {
          ReadHeaderTemplate(JString(path.c_str()), header);
          return true;
        } catch (TavikException &) {
          EXPECT_TRUE(header.sameTemplates(before));
          throw;
        }
      });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
