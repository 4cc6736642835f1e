// The component file: version 7 written byte for byte, every older model and
// record version read with its conversions, damaged files refused without harm.
#include "cmpbytes.h"
#include <component/steamgen.h>
#include <gmock/gmock.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <cmath>

using namespace cmpbytes;
using testing::HasSubstr;

namespace {
// Tests storing and loading against files built by cmpbytes. MakeModel and ExpectedRecord describe
// one model from two sides, in memory before storing and as the file must hold it, so a change in
// one needs its match in the other. SmallRecord is the base for older versions and damaged files,
// where a test changes the field in question. Tests that use the process's model SG put a fresh
// one in its place at the end, because later tests share it.
double const kPi = 3.14159265358979323846;

// Narrows the text so that a failed comparison prints readable strings.
std::string N(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// A model with something in every list, in memory, unsorted, with an unused
// group and an unused landmark set that storing drops.
SteamGen MakeModel() {
  SteamGen m;
  // Values here differ from the constructor's wherever the tests must tell a stored value from a
  // default.
  m.model_name = L"SG-A";
  m.sec_name = L"SEC";
  m.comp_type = L"Steam Generator";
  m.inlet_name = L"HOT LEG";
  m.outlet_name = L"COLD LEG";
  m.units_type = L"inch";
  m.baf_thickness = 2.5f;
  m.tsp_thickness = 1.25f;
  m.bw_thickness = 3;
  m.vs_thickness = 2.75f;
  m.bw_angle = 45;
  m.bw_base = 10;
  m.bw_pos = 20;
  m.row1_rad = 1.5f;
  m.square_bend_rad = 8;
  // Rows from 5 on have square bends, so tube d in row 6 tests that formula and the others the
  // round one.
  m.first_square_ubend = 5;
  m.xorient = -1;
  m.use_tube_labels = 1;
  m.has_ubend = true;

  // Three sets, of which the tubes use 0 and 1; the last one must go on storing.
  m.landmark_sets.resize(3, true);
  Landmark teh;
  teh.type = L"TEH";
  teh.name = L"TEH";
  teh.leg = 1;
  Landmark sp;
  sp.type = L"SP";
  sp.sub_type = L"plate";
  sp.name = L"01C";
  sp.leg = 0;
  sp.dist = 50.5f;
  sp.required = false;
  sp.loc_index = 7; // working values are not stored
  m.landmark_sets[0].land.add(teh);
  m.landmark_sets[0].land.add(sp);
  Landmark avb;
  avb.type = L"AVB";
  avb.name = L"AV1";
  avb.leg = 2;
  avb.angle = 30;
  avb.offset = 0.5f;
  avb.first_row = 3;
  avb.last_row = 20;
  m.landmark_sets[1].land.add(avb);
  m.landmark_sets[2].land.add(teh);

  // The fullest tube has a value in each field that is stored and also in symbol, colour, mark and
  // selected, which are not.
  Tube a(2, 1, 1);
  a.group = 1;
  a.landmark_set = 1;
  a.center = JPoint<float>(-4, -2);
  a.offset = JPoint<float>(0.25f, -0.5f);
  a.grid_row = 7;
  a.grid_col = 8;
  a.periph = true;
  a.symbol = L'X';
  a.sym_color = 0xFF;
  a.mark = 3;
  a.selected = true;
  Tube b(1, 2, 0);
  b.center = JPoint<float>(2, 1.5f);
  Tube c(1, 1, 0);
  c.center = JPoint<float>(1, 1.5f);
  Tube d(6, 3, 0);
  d.center = JPoint<float>(3, 12);
  // Added with section 1 first and column 2 before column 1, so the list is out of order until it
  // is stored.
  for (Tube const &t : {a, b, c, d}) m.tubes.add(t);

  MapSym sym;
  sym.pt = JPoint<float>(5, 6);
  sym.sym = L'*';
  sym.color = 0x00FF00;
  m.map_syms.add(sym);
  // The axis stays at its default of 0, a row tick; its group is set, so no lookup replaces it.
  MapTick rowTick;
  rowTick.row = 1;
  rowTick.col = 1;
  rowTick.group = 0;
  rowTick.pts[0] = JPoint<float>(-1, 1.5f);
  rowTick.pts[1] = JPoint<float>(-2, 1.5f);
  rowTick.pts[2] = JPoint<float>(-3, 1.5f);
  MapTick colTick;
  colTick.axis = 1;
  colTick.bracket = 0;
  colTick.col = 2;
  colTick.group = 5; // kept as it is
  m.map_ticks.add(rowTick);
  m.map_ticks.add(colTick);
  // The empty text fills position 0, because labels are found by row number: row 1 is the one
  // called A.
  m.row_lab.add(JString(L""));
  m.row_lab.add(JString(L"A"));
  m.sec_lab.add(JString(L"HOT"));
  m.sec_lab.add(JString(L"COLD"));
  // One place is enough to make the list non-empty.
  SecAttrib place;
  place.x = 1.5;
  place.y = -2.25;
  place.size = 3;
  m.sec_attribs.add(place);

  TubeGroup g0;
  g0.material = L"I600";
  g0.pitch = 1.25;
  TubeGroup g1;
  g1.sec = 1;
  g1.landmark_set = 1;
  g1.angle = 180;
  g1.offset = JPoint<float>(-10, 0);
  g1.xorient = -1;
  g1.num_mode = 2;
  g1.num_rows = 12;
  g1.num_cols = 34;
  g1.first_row = 2;
  g1.setTriangularPitch();
  g1.tube_id = 0.5;
  g1.tube_od = 0.625;
  // No tube has group 2. As the last group it can go without renumbering the others.
  TubeGroup unused;
  unused.material = L"unused";
  for (TubeGroup const &g : {g0, g1, unused}) m.tube_groups.add(g);

  StraightLength s1;
  s1.first_row = 1;
  s1.last_row = 1;
  s1.base_len = 100;
  // The second range grows with the row: row 2 gives 90 and row 6 gives 90 + 4 * 2 = 98.
  StraightLength s2;
  s2.first_row = 2;
  s2.last_row = 10;
  s2.base_len = 90;
  s2.len_per_row = 2;
  m.straight_lens.add(s1);
  m.straight_lens.add(s2);
  return m;
}

// The same model as the file must hold it after storing: tubes in section,
// row, column order, lengths computed, the unused group and set dropped.
ModelRec ExpectedRecord() {
  // Record defaults stand for the fields the model leaves alone, so just the differences are set
  // here.
  ModelRec r;
  std::wstring texts[8] = {L"SG-A", L"ROW", L"TUB", L"SEC", L"Steam Generator", L"HOT LEG", L"COLD LEG", L"inch"};
  for (int i = 0; i < 8; ++i) r.texts[i] = texts[i];
  float shape[9] = {2.5f, 1.25f, 3, 2.75f, 45, 10, 20, 1.5f, 8};
  for (int i = 0; i < 9; ++i) r.shape[i] = shape[i];
  r.firstSquareUbend = 5;
  r.xorient = -1;
  r.yorient = 1;

  LandmarkRec teh;
  teh.type = teh.name = L"TEH";
  teh.leg = 1;
  LandmarkRec sp;
  sp.type = L"SP";
  sp.subType = L"plate";
  sp.name = L"01C";
  sp.leg = 0;
  sp.dist = 50.5f;
  sp.required = false;
  LandmarkRec avb;
  avb.type = L"AVB";
  avb.name = L"AV1";
  avb.leg = 2;
  avb.angle = 30;
  avb.offset = 0.5f;
  avb.firstRow = 3;
  avb.lastRow = 20;
  // Two sets, though the model in memory starts with three.
  r.sets = {{teh, sp}, {avb}};

  // Lengths are passed in as worked out by hand, not taken from the model's own code.
  auto tube = [](short row, short col, short sec, float cx, float cy, float st, float ub) {
    TubeRec t;
    t.row = row;
    t.col = col;
    t.sec = sec;
    t.cx = cx;
    t.cy = cy;
    t.stLen = st;
    t.ubendLen = ub;
    return t;
  };
  // The first range gives row 1 a straight length of 100, and a round bend of radius 1.5 has the
  // length 1.5 pi.
  TubeRec c = tube(1, 1, 0, 1, 1.5f, 100, static_cast<float>(kPi * 1.5));
  TubeRec b = tube(1, 2, 0, 2, 1.5f, 100, static_cast<float>(kPi * 1.5));
  // Row 6 is at or past the first square u-bend: 2 (r - R) + pi R.
  TubeRec d = tube(6, 3, 0, 3, 12, 98, static_cast<float>(2 * (12 - 8) + kPi * 8));
  // The tube lies at y = -2, and its bend length uses the distance 2 without the sign.
  TubeRec a = tube(2, 1, 1, -4, -2, 90, static_cast<float>(kPi * 2));
  a.group = 1;
  a.landmarkSet = 1;
  a.ox = 0.25f;
  a.oy = -0.5f;
  a.gridRow = 7;
  a.gridCol = 8;
  a.periph = true;
  // Section 0 comes first with its rows 1, 1 and 6, then section 1.
  r.tubes = {c, b, d, a};

  SymbolRec sym;
  sym.x = 5;
  sym.y = 6;
  sym.sym = L'*';
  sym.color = 0x00FF00;
  r.symbols = {sym};
  TickRec rowTick;
  rowTick.group = 0;
  float pts[6] = {-1, 1.5f, -2, 1.5f, -3, 1.5f};
  for (int i = 0; i < 6; ++i) rowTick.pts[i] = pts[i];
  TickRec colTick;
  colTick.axis = 1;
  colTick.bracket = 0;
  colTick.col = 2;
  colTick.group = 5;
  // Ticks keep the order they were added in, unlike the tubes.
  r.ticks = {rowTick, colTick};
  r.labels[0] = {L"", L"A"};
  r.labels[2] = {L"HOT", L"COLD"};
  SecPlaceRec place;
  place.x = 1.5;
  place.y = -2.25;
  place.size = 3;
  r.secPlaces = {place};
  r.useTubeLabels = 1;

  GroupRec g0;
  g0.material = L"I600";
  g0.pitch = 1.25;
  GroupRec g1;
  g1.sec = 1;
  g1.landmarkSet = 1;
  g1.angle = 180;
  g1.ox = -10;
  g1.xorient = -1;
  g1.numMode = 2;
  g1.numRows = 12;
  g1.numCols = 34;
  g1.firstRow = 2;
  g1.angle1 = g1.angle2 = 60;
  g1.tubeId = 0.5;
  g1.tubeOd = 0.625;
  r.groups = {g0, g1};
  StraightRec s1;
  s1.base = 100;
  StraightRec s2;
  s2.firstRow = 2;
  s2.lastRow = 10;
  s2.base = 90;
  s2.perRow = 2;
  r.straights = {s1, s2};
  r.ubend = true;
  return r;
}

// Counts are asserted before a list is walked, so a shorter second list ends the function instead
// of being read past its end. Values that are not stored, such as marks and selections, are left
// out so that a loaded model can equal its source.
void ExpectSameLists(SteamGen const &a, SteamGen const &b) {
  ASSERT_EQ(a.getNumLandmarkSet(), b.getNumLandmarkSet());
  for (int s = 0; s < a.getNumLandmarkSet(); ++s) {
    ASSERT_EQ(a.landmark_sets[s].numLand(), b.landmark_sets[s].numLand());
    for (int i = 0; i < a.landmark_sets[s].numLand(); ++i) {
      Landmark const &x = a.landmark_sets[s][i], &y = b.landmark_sets[s][i];
      EXPECT_TRUE(x.type == y.type && x.sub_type == y.sub_type && x.name == y.name) << s << "/" << i;
      EXPECT_EQ(x.leg, y.leg);
      EXPECT_EQ(x.dist, y.dist);
      EXPECT_EQ(x.angle, y.angle);
      EXPECT_EQ(x.offset, y.offset);
      EXPECT_EQ(x.first_row, y.first_row);
      EXPECT_EQ(x.last_row, y.last_row);
      EXPECT_EQ(x.required, y.required);
    }
  }
  // Tubes are compared by position, so both models must have theirs in the same order.
  ASSERT_EQ(a.numTube(), b.numTube());
  for (int i = 0; i < a.numTube(); ++i) {
    Tube const &x = a.tubes[i], &y = b.tubes[i];
    EXPECT_TRUE(x == y) << i;
    EXPECT_EQ(x.group, y.group);
    EXPECT_EQ(x.landmark_set, y.landmark_set);
    EXPECT_EQ(x.grid_row, y.grid_row);
    EXPECT_EQ(x.grid_col, y.grid_col);
    EXPECT_TRUE(x.center == y.center);
    EXPECT_TRUE(x.offset == y.offset);
    EXPECT_EQ(x.st_len, y.st_len);
    EXPECT_EQ(x.ubend_len, y.ubend_len);
    EXPECT_EQ(x.periph, y.periph);
  }
  ASSERT_EQ(a.numGroup(), b.numGroup());
  for (int g = 0; g < a.numGroup(); ++g) {
    TubeGroup const &x = a.tube_groups[g], &y = b.tube_groups[g];
    EXPECT_EQ(x.sec, y.sec);
    EXPECT_EQ(x.landmark_set, y.landmark_set);
    EXPECT_EQ(x.angle, y.angle);
    EXPECT_TRUE(x.offset == y.offset);
    EXPECT_EQ(x.xorient, y.xorient);
    EXPECT_EQ(x.yorient, y.yorient);
    EXPECT_EQ(x.num_mode, y.num_mode);
    EXPECT_EQ(x.num_rows, y.num_rows);
    EXPECT_EQ(x.num_cols, y.num_cols);
    EXPECT_EQ(x.first_row, y.first_row);
    EXPECT_EQ(x.pitch, y.pitch);
    EXPECT_EQ(x.pitch_angle1, y.pitch_angle1);
    EXPECT_EQ(x.pitch_angle2, y.pitch_angle2);
    EXPECT_EQ(x.tube_id, y.tube_id);
    EXPECT_EQ(x.tube_od, y.tube_od);
    EXPECT_TRUE(x.material == y.material);
  }
  ASSERT_EQ(a.numMapSym(), b.numMapSym());
  for (int i = 0; i < a.numMapSym(); ++i) {
    EXPECT_TRUE(a.map_syms[i].pt == b.map_syms[i].pt);
    EXPECT_EQ(a.map_syms[i].sym, b.map_syms[i].sym);
    EXPECT_EQ(a.map_syms[i].color, b.map_syms[i].color);
  }
  ASSERT_EQ(a.numTick(), b.numTick());
  for (int i = 0; i < a.numTick(); ++i) {
    MapTick const &x = a.map_ticks[i], &y = b.map_ticks[i];
    EXPECT_EQ(x.axis, y.axis);
    EXPECT_EQ(x.bracket, y.bracket);
    EXPECT_EQ(x.row, y.row);
    EXPECT_EQ(x.col, y.col);
    EXPECT_EQ(x.sec, y.sec);
    EXPECT_EQ(x.group, y.group);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(x.pts[p] == y.pts[p]);
  }
  for (auto lists : {std::make_pair(&a.row_lab, &b.row_lab), std::make_pair(&a.col_lab, &b.col_lab),
                     std::make_pair(&a.sec_lab, &b.sec_lab)}) {
    ASSERT_EQ(lists.first->getCount(), lists.second->getCount());
    for (int i = 0; i < lists.first->getCount(); ++i) EXPECT_TRUE((*lists.first)[i] == (*lists.second)[i]);
  }
  ASSERT_EQ(a.sec_attribs.getCount(), b.sec_attribs.getCount());
  for (int i = 0; i < a.sec_attribs.getCount(); ++i) {
    EXPECT_EQ(a.sec_attribs[i].x, b.sec_attribs[i].x);
    EXPECT_EQ(a.sec_attribs[i].y, b.sec_attribs[i].y);
    EXPECT_EQ(a.sec_attribs[i].size, b.sec_attribs[i].size);
  }
  ASSERT_EQ(a.straight_lens.getCount(), b.straight_lens.getCount());
  for (int i = 0; i < a.straight_lens.getCount(); ++i) {
    EXPECT_EQ(a.straight_lens[i].first_row, b.straight_lens[i].first_row);
    EXPECT_EQ(a.straight_lens[i].last_row, b.straight_lens[i].last_row);
    EXPECT_EQ(a.straight_lens[i].base_len, b.straight_lens[i].base_len);
    EXPECT_EQ(a.straight_lens[i].len_per_row, b.straight_lens[i].len_per_row);
  }
}

// The file name and the modified flag are not compared; tests that care check them on their own.
void ExpectSameModel(SteamGen const &a, SteamGen const &b) {
  for (auto texts : {std::make_pair(&a.model_name, &b.model_name), std::make_pair(&a.row_name, &b.row_name),
                     std::make_pair(&a.col_name, &b.col_name), std::make_pair(&a.sec_name, &b.sec_name),
                     std::make_pair(&a.comp_type, &b.comp_type), std::make_pair(&a.inlet_name, &b.inlet_name),
                     std::make_pair(&a.outlet_name, &b.outlet_name),
                     std::make_pair(&a.units_type, &b.units_type)})
    EXPECT_EQ(N(*texts.first), N(*texts.second));
  EXPECT_EQ(a.draw_sec_labels, b.draw_sec_labels);
  EXPECT_EQ(a.use_tube_labels, b.use_tube_labels);
  EXPECT_EQ(a.xorient, b.xorient);
  EXPECT_EQ(a.yorient, b.yorient);
  // Pointers to members let one loop compare the nine shape values.
  float const SteamGen::*shape[] = {&SteamGen::baf_thickness, &SteamGen::tsp_thickness, &SteamGen::bw_thickness,
                                    &SteamGen::vs_thickness,  &SteamGen::bw_angle,      &SteamGen::bw_base,
                                    &SteamGen::bw_pos,        &SteamGen::row1_rad,      &SteamGen::square_bend_rad};
  for (auto field : shape) EXPECT_EQ(a.*field, b.*field);
  EXPECT_EQ(a.first_square_ubend, b.first_square_ubend);
  EXPECT_EQ(a.has_ubend, b.has_ubend);
  // A fatal failure inside leaves just the called function, so the lists come last, after the
  // plain values are checked.
  ExpectSameLists(a, b);
}

// A small valid model record for the tests of older versions and damaged files.
ModelRec SmallRecord() {
  // The shape numbers run from 3 to 11 and none equals the constructor's value at its place, so a
  // value read and a value left alone cannot be confused.
  ModelRec r;
  r.texts[0] = L"old";
  r.texts[5] = L"HOTSIDE";
  r.texts[6] = L"COLDSIDE";
  float shape[9] = {3, 4, 5, 6, 7, 8, 9, 10, 11};
  for (int i = 0; i < 9; ++i) r.shape[i] = shape[i];
  r.firstSquareUbend = 12;
  r.xorient = -1;
  r.yorient = -1;
  LandmarkRec l;
  l.type = l.name = L"TEC";
  l.leg = 0;
  l.dist = 1.5f;
  // One landmark in the first set and two in the second: the count tells which set was read.
  r.sets = {{l}, {l, l}};
  TubeRec t;
  t.row = 3;
  t.col = 4;
  t.cx = 1;
  t.cy = 2;
  t.stLen = 5;
  t.gridRow = 9;
  t.gridCol = 10;
  // Names the second set, which is absent when the file is older than version 7; the number is
  // expected to load unchanged all the same.
  t.landmarkSet = 1;
  r.tubes = {t};
  r.labels[0] = {L"R0"};
  r.secPlaces = {SecPlaceRec()};
  r.drawSecLabels = 1;
  r.useTubeLabels = 1;
  // Two groups, so that they differ from the single default group of a version 1 file.
  r.groups = {GroupRec(), GroupRec()};
  r.straights = {StraightRec()};
  r.ubend = true;
  return r;
}

class ComponentFileTest : public testing::Test {
protected:
  TempDir dir;
  // Gathers the message boxes, so a test can count them and read title and text.
  BoxRecorder boxes;

  // Uses one default name, so a loop over cases overwrites its file each time.
  JString save(ByteWriter const &w, std::wstring const &name = L"model.cmp") {
    EXPECT_TRUE(w.saveTo(dir.file(name)));
    return dir.jfile(name);
  }
  void expectLoadError(std::string const &reason) {
    // Expects exactly one box, so a test with several cases must clear the recorder before each
    // load. An empty reason matches any text.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_THAT(boxes.lastTitle(), HasSubstr("(02-1109)"));
    EXPECT_THAT(boxes.lastText(), HasSubstr("Could not load component."));
    EXPECT_THAT(boxes.lastText(), HasSubstr(reason));
  }
};

TEST_F(ComponentFileTest, StoreWritesVersion7ByteForByte) {
  SteamGen m = MakeModel();
  // The folder sub is not made by the test, so store has to create it.
  JString path = dir.jfile(L"sub\\model.cmp");
  // Set here so that the later check shows store clearing it.
  m.modified = true;
  ASSERT_TRUE(m.store(path, true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(m.isModified());
  EXPECT_EQ(N(m.file_name), N(path));

  // The expected bytes come from cmpbytes alone; sizes are compared first, as the loop walks the
  // expected length.
  std::vector<uint8_t> expected = File(ExpectedRecord(), 7).get();
  std::vector<uint8_t> actual = ReadFileBytes(dir.file(L"sub\\model.cmp"));
  ASSERT_EQ(actual.size(), expected.size()) << HexDump(actual);
  // On a difference the dump starts at the 16-byte row that holds it: byte 37 shows from byte 32.
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "first difference at byte " << i << "\n" << HexDump(actual, i & ~15u, 64);
}

TEST_F(ComponentFileTest, StoredModelLoadsBackTheSame) {
  SteamGen m = MakeModel();
  JString path = dir.jfile(L"model.cmp");
  // With false the path is not taken over, so the file name stays empty. Storing also sorts this
  // model and drops its unused parts, which is why it can be compared with the loaded one
  // afterwards.
  ASSERT_TRUE(m.store(path, false));
  EXPECT_TRUE(m.file_name.isNull());

  SteamGen back;
  // A flag left over from before must be cleared by the load.
  back.modified = true;
  ASSERT_TRUE(back.load(path, true));
  EXPECT_EQ(boxes.count(), 0u);
  ExpectSameModel(m, back);
  EXPECT_FALSE(back.isModified());
  EXPECT_EQ(N(back.file_name), N(path));
  // What the map and the programs set on tubes is not stored.
  for (int i = 0; i < back.numTube(); ++i) {
    EXPECT_EQ(back[i].symbol, 0);
    EXPECT_EQ(back[i].sym_color, 0u);
    EXPECT_EQ(back[i].mark, 0);
    EXPECT_FALSE(back[i].selected);
  }
  // Was 7 in the source model, so this is the constructor's value and nothing read from the file.
  EXPECT_EQ(back.landmark_sets[0][1].loc_index, -1);
  // The working values are computed on load.
  EXPECT_EQ(back.max_y, 12.0f + 0.4f);
  // The margin of 0.4 is half of the first group's default tube diameter, 0.8.
  EXPECT_EQ(back.min_x, -4.0f - 0.4f);
  // In sorted order row 6 of section 0 follows the two tubes of row 1, so its index is 2.
  EXPECT_EQ(back.findTube(6, 3, 0), 2);
}

TEST_F(ComponentFileTest, LoadWithoutSetPathKeepsTheFileName) {
  SteamGen m;
  // Any name will do here: the load reads another path and must not touch this one.
  m.file_name = L"C:\\elsewhere.cmp";
  ASSERT_TRUE(m.load(save(File(SmallRecord(), 7)), false));
  EXPECT_EQ(N(m.file_name), "C:\\elsewhere.cmp");
  EXPECT_EQ(N(m.model_name), "old");
}

TEST_F(ComponentFileTest, EmptyPathLoadsAndStoresNothing) {
  // The model is left unsorted and with its unused group, so a store that prepared it before
  // looking at the path would be noticed.
  SteamGen m = MakeModel();
  m.modified = true;
  EXPECT_FALSE(m.store(JString(), true));
  EXPECT_FALSE(m.load(JString(), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(m.isModified());
  EXPECT_EQ(m.numGroup(), 3);   // not prepared
  EXPECT_EQ(m.tubes[0].row, 2); // not sorted
  EXPECT_TRUE(m.file_name.isNull());
}

// What each older model version holds and what loading supplies for the rest.
TEST_F(ComponentFileTest, OlderModelVersionsLoadWithTheirConversions) {
  // The flags say which parts a version brings along; the checks below choose between the file's
  // value and the fallback by them.
  struct Case {
    int version;
    bool shapeRead;    // else version 4's defaults
    bool orientRead;   // else 1
    bool labelFlagsRead;
    bool groupsRead;   // else one default group
    bool straightsRead;
  };
  Case const cases[] = {
      {1, true, false, false, false, false}, {2, true, false, false, true, false},
      {3, true, false, true, true, false},   {4, false, true, true, true, false},
      {5, true, true, true, true, false},    {6, true, true, true, true, true},
      {7, true, true, true, true, true},     {9, true, true, true, true, true}, // above 7 reads as 7
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.version);
    ModelRec r = SmallRecord();
    // The writer has no layout for version 9, so a version 7 file is made and its version number
    // changed afterwards.
    ByteWriter w = File(r, c.version == 9 ? 7 : c.version);
    if (c.version == 9) {
      std::vector<uint8_t> bytes = w.get();
      // The model version takes the four bytes from 226, straight after the file header, lowest
      // byte first.
      bytes[226] = 9;
      w = ByteWriter().bytes(bytes);
    }
    // What the file holds replaces the model's own; what its version lacks
    // (section label places, straight lengths, the u-bend flag) stays as it was.
    SteamGen m = MakeModel();
    // Makes the flag differ from the file's true, so the check shows whether it was read.
    m.has_ubend = false;
    ASSERT_TRUE(m.load(save(w), true));
    ASSERT_EQ(boxes.count(), 0u);
    EXPECT_EQ(N(m.model_name), "old");
    EXPECT_EQ(m.baf_thickness, c.shapeRead ? 3.0f : 0.0f);
    // Version 4 without attributes gives the bend radius 10 and the first square row 999, but 0
    // for the thickness above.
    EXPECT_EQ(m.square_bend_rad, c.shapeRead ? 11.0f : 10.0f);
    EXPECT_EQ(m.first_square_ubend, c.shapeRead ? 12 : 999);
    EXPECT_EQ(m.xorient, c.orientRead ? -1 : 1);
    EXPECT_EQ(m.yorient, c.orientRead ? -1 : 1);
    EXPECT_EQ(m.getNumLandmarkSet(), c.version >= 7 ? 2 : 1);
    EXPECT_EQ(m.landmark_sets[0].numLand(), 1);
    EXPECT_EQ(m.numTube(), 1);
    EXPECT_EQ(m.tubes[0].landmark_set, 1);
    EXPECT_EQ(m.row_lab.getCount(), 1);
    ASSERT_EQ(m.sec_attribs.getCount(), 1);
    // The 1.5 comes from MakeModel and survives when the file has no places; the record's own
    // place has x = 0.
    EXPECT_EQ(m.sec_attribs[0].x, c.version >= 7 ? 0.0 : 1.5);
    EXPECT_EQ(m.draw_sec_labels, c.labelFlagsRead ? 1 : 0);
    EXPECT_EQ(m.use_tube_labels, c.labelFlagsRead ? 1 : 0);
    EXPECT_EQ(m.numGroup(), c.groupsRead ? 2 : 1);
    // Two is the number of ranges from MakeModel, which stay for versions before 6.
    EXPECT_EQ(m.straight_lens.getCount(), c.straightsRead ? 1 : 2);
    EXPECT_EQ(m.has_ubend, c.straightsRead);
    EXPECT_FALSE(m.isModified());
  }
}

TEST_F(ComponentFileTest, Version4TakesItsNamedNumbers) {
  ModelRec r = SmallRecord();
  // The fraction of 12.9 is cut off, not rounded. BW_POS in capitals is not taken for bw_pos, so
  // 3.5 stands, and an unknown name is passed over without an error.
  r.attribs = {{L"first_square_ubend", 12.9}, {L"bw_pos", 3.5},   {L"square_bend_rad", 6},
               {L"BW_POS", 99},               {L"unknown", 1}};
  SteamGen m;
  ASSERT_TRUE(m.load(save(File(r, 4)), true));
  EXPECT_EQ(m.first_square_ubend, 12);
  EXPECT_EQ(m.bw_pos, 3.5f);
  EXPECT_EQ(m.square_bend_rad, 6.0f);
  EXPECT_EQ(m.bw_angle, 0.0f);
  // A number that the file does not name ends up 0, not at the constructor's 1.
  EXPECT_EQ(m.tsp_thickness, 0.0f);
}

TEST_F(ComponentFileTest, Version1LandmarksNameTheirLegWithTheModelsNames) {
  struct Case {
    std::wstring legText;
    int leg;
  };
  // The names come from the file: its inlet is HOTSIDE, so the usual INLET means nothing here and
  // gives -1. The fixed words HOT, COLD and UBEND work in any model, whatever their case and
  // surrounding spaces.
  Case const cases[] = {{L"HOT", 1},     {L" hot ", 1},  {L"COLD", 0}, {L"UBEND", 2},
                        {L"HOTSIDE", 1}, {L"COLDSIDE", 0}, {L"INLET", -1}, {L"", -1}};
  ModelRec r = SmallRecord();
  r.sets[0].clear();
  for (Case const &c : cases) {
    LandmarkRec l;
    l.version = 1;
    l.type = L"SP";
    l.name = L"L";
    l.legText = c.legText;
    l.dist = 4;
    r.sets[0].push_back(l);
  }
  SteamGen m;
  // Landmark records carry their own version, so version 1 ones can sit in a version 3 model.
  ASSERT_TRUE(m.load(save(File(r, 3)), true));
  ASSERT_EQ(m.landmark_sets[0].numLand(), 8);
  for (size_t i = 0; i < 8; ++i) {
    Landmark const &l = m.landmark_sets[0][static_cast<int>(i)];
    EXPECT_EQ(l.leg, cases[i].leg) << Narrow(cases[i].legText);
    EXPECT_EQ(l.dist, 4.0f);
    EXPECT_EQ(l.offset, 0.0f);
    EXPECT_TRUE(l.sub_type.isNull());
    EXPECT_TRUE(l.required);
  }
}

TEST_F(ComponentFileTest, OlderRecordsKeepTheDefaultsOfWhatTheyLack) {
  // One record of each older kind goes into a version 6 model, to show that records are read by
  // their own version.
  ModelRec r = SmallRecord();
  LandmarkRec l3;
  l3.version = 3;
  l3.type = L"FB";
  l3.leg = 2;
  l3.offset = 0.75f;
  // Replaces both sets with one version 3 landmark, which has an offset but no required flag.
  r.sets = {{l3}};
  TubeRec t1;
  t1.version = 1;
  t1.row = 3;
  t1.col = 4;
  TubeRec t2 = t1;
  t2.version = 2;
  t2.col = 5;
  // Column 5 is the tube that the first tick names, so group 1 is the number to look for.
  t2.group = 1;
  t2.gridRow = 7;
  t2.gridCol = 8;
  TubeRec t3 = t2;
  t3.version = 3;
  t3.col = 6;
  t3.periph = true;
  r.tubes = {t1, t2, t3};
  TickRec named; // group found from the tube it names
  named.version = 2;
  named.row = 3;
  named.col = 5;
  TickRec lost = named; // names no tube
  // No tube has column 50, so the lookup fails and the tick must keep -1.
  lost.col = 50;
  r.ticks = {named, lost};
  GroupRec g1;
  g1.version = 1;
  g1.pitchKind = 1;
  g1.numMode = 0;
  GroupRec g2;
  g2.version = 2;
  g2.pitch = 2;
  // The writer leaves this value out for version 2; a 77 in the result could not have come from
  // the file.
  g2.landmarkSet = 77; // not in a version-2 record
  r.groups = {g1, g2};

  SteamGen m;
  ASSERT_TRUE(m.load(save(File(r, 6)), true));
  ASSERT_EQ(boxes.count(), 0u);
  Landmark const &l = m.landmark_sets[0][0];
  EXPECT_EQ(l.offset, 0.75f);
  EXPECT_TRUE(l.required);
  ASSERT_EQ(m.numTube(), 3);
  // Rows and columns of the grid were not stored yet; from version 2 on the file's 7 and 8 count.
  EXPECT_EQ(m.tubes[0].grid_row, 3); // version 1: the tube's own row and column
  EXPECT_EQ(m.tubes[0].grid_col, 4);
  EXPECT_EQ(m.tubes[1].grid_row, 7);
  EXPECT_FALSE(m.tubes[1].periph);
  EXPECT_TRUE(m.tubes[2].periph);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.tubes[i].landmark_set, 0);
    EXPECT_TRUE(m.tubes[i].offset == JPoint<float>());
  }
  EXPECT_EQ(m.map_ticks[0].group, 1);
  EXPECT_EQ(m.map_ticks[1].group, -1);
  ASSERT_EQ(m.numGroup(), 2);
  TubeGroup const &v1 = m.tube_groups[0];
  EXPECT_EQ(v1.num_mode, 0);
  // Not the constructor's 45 rows: groups of version 1 get values of their own, also 1.0 for the
  // inner diameter.
  EXPECT_EQ(v1.num_rows, 100);
  EXPECT_EQ(v1.num_cols, 100);
  EXPECT_EQ(v1.first_row, 1);
  EXPECT_EQ(v1.pitch, 1.0);
  EXPECT_EQ(v1.tube_id, 1.0);
  EXPECT_EQ(v1.tube_od, 0.8);
  // Pitch kind 1 gives 30 and 30, which differs from the 60 and 60 that setTriangularPitch sets.
  EXPECT_EQ(v1.pitch_angle1, 30.0);
  EXPECT_EQ(v1.pitch_angle2, 30.0);
  EXPECT_EQ(m.tube_groups[1].pitch, 2.0);
  EXPECT_EQ(m.tube_groups[1].landmark_set, 0);
}

TEST_F(ComponentFileTest, Version1GroupPitchKindSetsTheAngles) {
  struct Case {
    int kind;
    double angle1, angle2;
  };
  // Kind 2 gives the same angles as kind 0, so just kind 1 stands apart.
  for (Case const &c : {Case{0, 90, 45}, Case{1, 30, 30}, Case{2, 90, 45}}) {
    ModelRec r = SmallRecord();
    GroupRec g;
    g.version = 1;
    g.pitchKind = c.kind;
    r.groups = {g, g};
    SteamGen m;
    // Model version 2 is the oldest that has a group list.
    ASSERT_TRUE(m.load(save(File(r, 2)), true));
    EXPECT_EQ(m.tube_groups[0].pitch_angle1, c.angle1) << c.kind;
    EXPECT_EQ(m.tube_groups[0].pitch_angle2, c.angle2) << c.kind;
  }
}

TEST_F(ComponentFileTest, Version1ModelHasOneDefaultGroup) {
  ModelRec r = SmallRecord();
  SteamGen m;
  ASSERT_TRUE(m.load(save(File(r, 1)), true));
  ASSERT_EQ(m.numGroup(), 1);
  // The constructor's 45 rows, unlike the 100 that a version 1 group record gets.
  EXPECT_EQ(m.tube_groups[0].num_rows, 45);
  EXPECT_EQ(m.tube_groups[0].tube_od, 0.8);
}

TEST_F(ComponentFileTest, LoadingCompletesGroupsForTheTubes) {
  ModelRec r = SmallRecord();
  r.tubes[0].group = 2;
  r.tubes.push_back(r.tubes[0]);
  // A higher column keeps the two tubes in order, so index 1 is still the second one after the
  // load.
  r.tubes[1].col = 9;
  r.tubes[1].group = 4;
  // With no groups in the file, the entries found after loading were made to fit the tubes.
  r.groups.clear();
  SteamGen m;
  ASSERT_TRUE(m.load(save(File(r, 7)), true));
  EXPECT_EQ(m.tubes[0].group, 0);
  EXPECT_EQ(m.tubes[1].group, 2);
  // Groups 2 and 4 moved to 0 and 2, and number 2 needs a list of three.
  EXPECT_EQ(m.numGroup(), 3);
}

TEST_F(ComponentFileTest, Version7WithoutLandmarkSetsKeepsOneEmptySet) {
  ModelRec r = SmallRecord();
  // Works for version 7 alone, since the writer takes set 0 for older ones.
  r.sets.clear();
  SteamGen m;
  ASSERT_TRUE(m.load(save(File(r, 7)), true));
  ASSERT_EQ(m.getNumLandmarkSet(), 1);
  // The tube names set 1, which does not exist, so it gets the first set.
  EXPECT_EQ(m.getLandmarkSet(&m.tubes[0]).numLand(), 0);
}

TEST_F(ComponentFileTest, FileOfAnotherTypeIsRefused) {
  ByteWriter w;
  // The right name with one more letter: a match of the beginning must not be enough.
  w.fileHeader(L"GenFileX", 1, 0);
  Model(w, SmallRecord(), 7);
  SteamGen m;
  EXPECT_FALSE(m.load(save(w), true));
  expectLoadError("Not a \"GenFile\" file.");
}

TEST_F(ComponentFileTest, MissingFileIsReported) {
  SteamGen m;
  EXPECT_FALSE(m.load(dir.jfile(L"none.cmp"), true));
  // The file's name has to be in the message, so that the user learns which one is missing.
  expectLoadError("none.cmp");
}

TEST_F(ComponentFileTest, BadModelVersionIsRefused) {
  std::vector<uint8_t> bytes = File(SmallRecord(), 7).get();
  for (int version : {0, -7}) {
    boxes.clear();
    bytes[226] = static_cast<uint8_t>(version);
    // Fills the upper three bytes for the sign: -7 is F9 FF FF FF, lowest byte first.
    bytes[227] = bytes[228] = bytes[229] = version < 0 ? 0xFF : 0;
    SteamGen m;
    EXPECT_FALSE(m.load(save(ByteWriter().bytes(bytes)), true));
    expectLoadError("Invalid component version=");
  }
}

// A failed load, at any point of the file, leaves the process's model as it was.
TEST_F(ComponentFileTest, TruncatedFileLeavesTheModelAsItWas) {
  std::vector<uint8_t> whole = File(ExpectedRecord(), 7).get();
  // The process's own model is used because a failed load must not leave it half replaced.
  SG = MakeModel();
  SG.file_name = L"C:\\before.cmp";
  SG.modified = true;
  SteamGen const before = SG;
  // Byte 100 lies in the header and 230 just behind the version number; the last cut drops a
  // single byte, the u-bend flag.
  for (size_t cut : {size_t(100), size_t(230), size_t(300), whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    boxes.clear();
    std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
    EXPECT_FALSE(SG.load(save(ByteWriter().bytes(part)), true));
    // Cut inside a list, the count no longer fits what is left.
    expectLoadError(cut < 300 ? "EOF while reading." : "");
    // A cut can show up in two ways, as the end of the file or as a count too large for the bytes
    // left.
    EXPECT_THAT(boxes.lastText(), testing::AnyOf(HasSubstr("EOF while reading."), HasSubstr(" count=")));
    ExpectSameModel(before, SG);
    EXPECT_EQ(N(SG.file_name), "C:\\before.cmp");
    EXPECT_TRUE(SG.isModified());
  }
  SG = SteamGen();
}

// Counts are checked against their limits and what is left of the file before
// anything is allocated.
TEST_F(ComponentFileTest, BadCountsAreRefusedBeforeAllocating) {
  struct Case {
    char const *list;
    int version;
    int value;
  };
  // Negative counts, counts past a fixed limit and counts that the rest of the file cannot hold.
  // The version of each case is one that writes the list at all: attributes exist in version 4
  // only.
  Case const cases[] = {
      {"landmark set", 7, -1},        {"landmark set", 7, 0x7FFFFFFF}, {"landmark", 7, 100000},
      {"landmark", 5, -5},            {"tube", 7, 0x10000000},         {"tube", 7, -1},
      {"symbol", 7, 5000},            {"tick", 7, -2},                 {"row label", 7, 1000000},
      {"column label", 7, -1},        {"section label", 7, 0x40000000}, {"section label place", 7, 99},
      {"group", 7, 1001},             {"group", 7, -1},                {"straight length", 7, 0x7FFFFFFF},
      {"attribute", 4, 0x20000000},
  };
  SG = MakeModel();
  SteamGen const before = SG;
  for (Case const &c : cases) {
    SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.value));
    boxes.clear();
    ModelRec r = SmallRecord();
    r.badList = c.list;
    r.badValue = c.value;
    EXPECT_FALSE(SG.load(save(File(r, c.version)), true));
    // The message must name the damaged list and the number read, so an error from another list
    // does not pass.
    expectLoadError(std::string("Invalid ") + c.list + " count=" + std::to_string(c.value) + ".");
    ExpectSameModel(before, SG);
  }
  SG = SteamGen();
}

TEST_F(ComponentFileTest, TubeGroupBeyondTheGroupTableIsRefused) {
  // Below the first group, the first number past a table of 1000, and the largest a short can
  // hold.
  for (int group : {-1, 1000, 32767}) {
    boxes.clear();
    ModelRec r = SmallRecord();
    r.tubes[0].group = static_cast<short>(group);
    SteamGen m;
    EXPECT_FALSE(m.load(save(File(r, 7)), true));
    expectLoadError("Invalid group=" + std::to_string(group) + " of tube 0.");
    // The load failed before anything was taken over, so the new model still has no groups.
    EXPECT_EQ(m.numGroup(), 0);
  }
}

// A set index beyond the list loads, stores and loads again; it means the first set.
TEST_F(ComponentFileTest, ALandmarkSetBeyondAnyListStoresAndLoadsBack) {
  ModelRec r = SmallRecord();
  // The largest int: adding one to it as an int would overflow, so the number of sets to keep must
  // be counted in a wider type.
  r.tubes[0].landmarkSet = 0x7FFFFFFF;
  SteamGen m;
  ASSERT_TRUE(m.load(save(File(r, 7)), true));
  // Compares addresses, to show that it is the first set itself and not an equal one.
  EXPECT_EQ(&m.getLandmarkSet(&m.tubes[0]), &m.landmark_sets[0]);
  ASSERT_TRUE(m.store(dir.jfile(L"again.cmp"), true)) << boxes.lastText();
  // The tube asks for more sets than there are, so none is removed.
  EXPECT_EQ(m.getNumLandmarkSet(), 2);
  SteamGen back;
  ASSERT_TRUE(back.load(dir.jfile(L"again.cmp"), true));
  EXPECT_EQ(back.tubes[0].landmark_set, 0x7FFFFFFF);
  EXPECT_EQ(back.getNumLandmarkSet(), 2);
  EXPECT_EQ(boxes.count(), 0u);
}

// Storing decides what to keep from the model being stored, never from SG.
TEST_F(ComponentFileTest, StoreKeepsTheLandmarkSetsThatTheStoredModelUses) {
  SG = SteamGen();
  SG.tubes.add(Tube());
  // A higher set than the stored model uses: if SG decided, the third set would stay and the count
  // would be 3.
  SG.tubes[0].landmark_set = 5;
  SteamGen m = MakeModel(); // tubes use sets 0 and 1 of 3
  ASSERT_TRUE(m.store(dir.jfile(L"a.cmp"), true));
  EXPECT_EQ(m.getNumLandmarkSet(), 2);

  SG = SteamGen();
  SteamGen n = MakeModel();
  // Now the third set is used while SG has no tubes at all, so dropping it would mean SG had been
  // asked.
  n.tubes[0].landmark_set = 2;
  ASSERT_TRUE(n.store(dir.jfile(L"b.cmp"), true));
  EXPECT_EQ(n.getNumLandmarkSet(), 3);
  SteamGen back;
  ASSERT_TRUE(back.load(dir.jfile(L"b.cmp"), true));
  EXPECT_EQ(back.getNumLandmarkSet(), 3);
}

TEST_F(ComponentFileTest, StoreComputesMissingSectionLabelsByTheStoredModelsFlag) {
  SteamGen m = MakeModel();
  m.sec_attribs.clear();
  m.draw_sec_labels = 1;
  SG = SteamGen(); // its flag is 0
  ASSERT_TRUE(m.store(dir.jfile(L"a.cmp"), true));
  ASSERT_EQ(m.sec_attribs.getCount(), 2);
  // With one tube in the middle row, the label sits at that tube's centre.
  EXPECT_EQ(m.sec_attribs[1].x, -4.0); // the one tube of section 1
  EXPECT_EQ(m.sec_attribs[1].y, -2.0);

  SteamGen n = MakeModel();
  n.sec_attribs.clear();
  // The flags are the other way round: SG asks for labels, the stored model does not, and none may
  // be computed.
  SG.draw_sec_labels = 1;
  ASSERT_TRUE(n.store(dir.jfile(L"b.cmp"), true));
  EXPECT_EQ(n.sec_attribs.getCount(), 0);
  SG = SteamGen();
}

TEST_F(ComponentFileTest, FailedStoreKeepsThePreviousFile) {
  SteamGen m = MakeModel();
  JString path = dir.jfile(L"model.cmp");
  ASSERT_TRUE(m.store(path, true));
  // Kept to show later that the failed attempt left these bytes alone.
  std::vector<uint8_t> good = ReadFileBytes(dir.file(L"model.cmp"));

  // A text longer than any reader takes fails the write part-way.
  m.model_name = JString(1000001, L'x');
  m.modified = true;
  EXPECT_FALSE(m.store(path, true));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_THAT(boxes.lastTitle(), HasSubstr("(02-1110)"));
  EXPECT_THAT(boxes.lastText(), HasSubstr("Could not store component."));
  EXPECT_THAT(boxes.lastText(), HasSubstr("Invalid length=1000001"));
  // The changes have not reached the disk, so the flag must stay set.
  EXPECT_TRUE(m.isModified());
  EXPECT_EQ(ReadFileBytes(dir.file(L"model.cmp")), good);
  // The folder holds the old file and nothing else, so the broken attempt left no partial file
  // behind.
  EXPECT_EQ(FolderNames(dir.path()), std::vector<std::wstring>{L"model.cmp"});
}

} // namespace
