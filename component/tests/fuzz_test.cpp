// Fuzz driver of the component file reader: mutated copies of files of every
// model version. A model that loads is then prepared and written as storing
// does (to a file that keeps nothing) and asked what the map asks of it.
#include "cmpbytes.h"
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jfile.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

using namespace cmpbytes;

namespace {

int const RUNS = 2500;

// Something in every list that a version holds, older records included.
ModelRec SeedRecord(int version) {
  ModelRec r;
  r.texts[0] = L"fuzz";
  r.texts[3] = L"SEC";
  r.attribs = {{L"bw_pos", 3.5}, {L"first_square_ubend", 12.9}};
  LandmarkRec tsp;
  tsp.type = tsp.name = L"TSP";
  tsp.leg = 1;
  tsp.dist = 10;
  tsp.subType = L"01H";
  LandmarkRec old = tsp;
  old.version = 1;
  old.legText = L"HOT";
  r.sets = {{tsp, old}, {tsp}};
  TubeRec a;
  a.row = 3;
  a.col = 4;
  a.cx = 1;
  a.cy = 2;
  a.landmarkSet = 1;
  TubeRec b = a;
  b.version = 1;
  b.row = 1;
  b.sec = 1;
  b.group = 1;
  r.tubes = {a, b};
  r.symbols = {SymbolRec()};
  TickRec tick;
  tick.version = 2;
  r.ticks = {tick, TickRec()};
  r.labels[0] = {L"R0", L"R1"};
  r.labels[2] = {L"HOT", L"COLD"};
  r.secPlaces = {SecPlaceRec()};
  r.drawSecLabels = 1;
  GroupRec first;
  first.version = 1;
  first.pitchKind = 1;
  r.groups = {first, GroupRec()};
  r.straights = {StraightRec()};
  r.ubend = version >= 6;
  return r;
}

// What storing does to a model before it writes it, in its order, then the
// writing itself; and what the map and the programs ask of a model.
void UseAsTheProgramsDo(SteamGen &m) {
  float distance = 0;
  m.nearestTube(0, 0, &distance);
  m.getUsedLandmarkSets();
  if (m.numTube() > 0) {
    Tube const &t = m.tubes[0];
    m.idToString(t.row, t.col, t.sec);
    m.getLandmarkSet(&t);
  }
  for (int i = 0; i < m.numTick(); ++i) m.tickLabel(i);
  m.sortTubes(2, 0, 1);
  if (m.numTube() > 0) m.findTube(m.tubes[0].row, m.tubes[0].col, m.tubes[0].sec);
  m.deleteEmptyGroups();
  m.truncateLandmarkSets();
  m.computeLengths();
  if (m.draw_sec_labels != 0 && m.sec_attribs.getCount() == 0) m.autoComputeSecLabels();
  JFile out(NullDiskFile().c_str());
  WriteHeader(out, JString(L"GenFile"), 1, 0);
  m.IO(out);
  out.close();
}

// A load that fails leaves the model as it was.
bool LoadModel(std::wstring const &path) {
  SteamGen m;
  m.model_name = L"kept";
  BoxRecorder boxes;
  if (!m.load(JString(path.c_str()), true)) {
    EXPECT_TRUE(m.model_name == L"kept");
    EXPECT_EQ(m.numTube(), 0);
    EXPECT_EQ(m.getNumLandmarkSet(), 1);
    return false;
  }
  UseAsTheProgramsDo(m);
  return true;
}

} // namespace

TEST(Fuzz, ComponentFilesOfEveryVersion) {
  std::vector<FuzzSeed> seeds;
  for (int version = 1; version <= SteamGen::MODEL_VERSION; ++version)
    seeds.push_back(MakeFuzzSeed("model " + std::to_string(version), File(SeedRecord(version), version)));
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 301, FuzzBounds(), &LoadModel);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
