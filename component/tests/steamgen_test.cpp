// The component model's records, defaults and plain accessors.
#include <component/steamgen.h>
#include <gmock/gmock.h>
#include <testsupport/boxes.h>

namespace {
std::string N(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

TEST(SteamGenTest, NewModelHasTheDefaults) {
  SteamGen fresh;
  // The global model is checked along with a new one, so this holds only if earlier tests have
  // left SG as they found it.
  for (SteamGen const *m : {static_cast<SteamGen const *>(&SG), static_cast<SteamGen const *>(&fresh)}) {
    EXPECT_EQ(N(m->row_name), "ROW");
    EXPECT_EQ(N(m->col_name), "TUB");
    EXPECT_FALSE(m->hasSecs());
    EXPECT_EQ(N(m->comp_type), "Heat Exchanger");
    EXPECT_EQ(N(m->getLegName(0)), "OUTLET");
    EXPECT_EQ(N(m->getLegName(1)), "INLET");
    EXPECT_EQ(N(m->getLegName(2)), "");
    ASSERT_EQ(m->getNumLandmarkSet(), 1);
    EXPECT_EQ(m->landmark_sets[0].numLand(), 0);
    EXPECT_EQ(m->numTube(), 0);
    EXPECT_EQ(m->numGroup(), 0);
    EXPECT_EQ(m->xorient, 1);
    EXPECT_EQ(m->yorient, 1);
    EXPECT_EQ(m->baf_thickness, 2.0f);
    EXPECT_EQ(m->tsp_thickness, 1.0f);
    EXPECT_EQ(m->bw_thickness, 2.0f);
    EXPECT_EQ(m->vs_thickness, 2.0f);
    EXPECT_EQ(m->square_bend_rad, 10.0f);
    EXPECT_EQ(m->first_square_ubend, 999);
    EXPECT_FALSE(m->has_ubend);
    EXPECT_FALSE(m->isModified());
    EXPECT_EQ(m->max_width, 3);
    EXPECT_EQ(m->last_selected, -1);
  }
}

// The model's own leg names are tried first, as they stand. After that come HOT, COLD and UBEND,
// regardless of case and of surrounding blanks. This is why "inlet" gives -1 while "hot" gives 1.
TEST(SteamGenTest, NameToLegReadsLegNames) {
  struct Case {
    wchar_t const *name;
    int leg;
  };
  Case const cases[] = {{L"HOT", 1},    {L"hot", 1},    {L"  Hot\t", 1}, {L"UBEND", 2}, {L" uBend ", 2},
                        {L"COLD", 0},   {L"cold ", 0},  {L"INLET", 1},   {L"OUTLET", 0}, {L"inlet", -1},
                        {L"HOT LEG", -1}, {L"", -1}};
  SteamGen m;
  for (Case const &c : cases) EXPECT_EQ(m.nameToLeg(c.name), c.leg) << Narrow(c.name);

  // The model's own names come first and exactly.
  m.inlet_name = L" cold ";
  // The exact match with the inlet name wins. Trimmed first, the text would be read as COLD and
  // give leg 0.
  EXPECT_EQ(m.nameToLeg(L" cold "), 1);
  EXPECT_EQ(m.nameToLeg(L"COLD"), 0);
}

// Unlike nameToLeg, this has no built-in words: HOT is unknown until the model uses it as a name.
TEST(SteamGenTest, GetLegNumKnowsOnlyTheModelsNames) {
  SteamGen m;
  EXPECT_EQ(m.getLegNum(L"HOT"), -1);
  EXPECT_EQ(m.getLegNum(L"INLET"), 1);
  EXPECT_EQ(m.getLegNum(L"OUTLET"), 0);
  EXPECT_EQ(m.getLegNum(L"inlet"), -1);
  m.outlet_name = L"HOT";
  EXPECT_EQ(m.getLegNum(L"HOT"), 0);
}

TEST(SteamGenTest, GetLandmarkSetFallsBackToTheFirstSet) {
  SteamGen m;
  m.landmark_sets.resize(2, true);
  m.landmark_sets[1].land.add(Landmark());
  Tube t;
  // With two sets, index 2 is the first one past the end.
  for (int set : {5, -1, 2}) {
    t.landmark_set = set;
    // Comparing addresses shows that the caller gets the set in the model itself, so changes
    // through the reference reach it.
    EXPECT_EQ(&m.getLandmarkSet(&t), &m.landmark_sets[0]) << set;
  }
  t.landmark_set = 1;
  EXPECT_EQ(&m.getLandmarkSet(&t), &m.landmark_sets[1]);
  EXPECT_EQ(&m.getLandmarkSet(nullptr), &m.landmark_sets[0]);

  m.landmark_sets.clear();
  // On an empty list the call first adds an empty set, so that there is something to refer to. A
  // lookup can therefore change the model.
  EXPECT_EQ(m.getLandmarkSet(&t).numLand(), 0);
  EXPECT_EQ(m.getNumLandmarkSet(), 1);
}

// Equality covers row, column and section; position, group and symbol don't count. The call
// operator returns these three by the numbers used as sort keys.
TEST(SteamGenTest, TubesAreTheSameByTheirIdentities) {
  Tube a(3, 4, 1), b(3, 4, 1);
  b.center = JPoint<float>(9, 9);
  b.group = 2;
  b.symbol = L'X';
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == Tube(3, 4, 0));
  EXPECT_FALSE(a == Tube(4, 3, 1));
  EXPECT_EQ(a(0), 3);
  EXPECT_EQ(a(1), 4);
  EXPECT_EQ(a(2), 1);

  Tube d;
  EXPECT_TRUE(d == Tube(1, 1, 0));
  EXPECT_EQ(d.group, 0);
  EXPECT_EQ(d.landmark_set, 0);
  EXPECT_FALSE(d.selected);
}

// A bend length of 0 marks a straight tube, whose straight length counts once. Otherwise there are
// two legs: 2 * 10 + 3 = 23.
TEST(SteamGenTest, FullLengthCountsBothLegsOfABentTube) {
  Tube t;
  t.st_len = 10;
  t.ubend_len = 3;
  EXPECT_EQ(t.getFullLength(), 23.0f);
  t.ubend_len = 0;
  EXPECT_EQ(t.getFullLength(), 10.0f);
}

// Two landmarks with the same name are equal even if type and distance differ, so a search by
// value goes by name alone.
TEST(SteamGenTest, LandmarksAreTheSameByName) {
  Landmark a, b;
  a.name = b.name = L"01H";
  a.type = L"SP";
  b.type = L"AVB";
  b.dist = 5;
  EXPECT_TRUE(a == b);
  b.name = L"01C";
  EXPECT_FALSE(a == b);

  Landmark d;
  EXPECT_EQ(d.leg, -1);
  EXPECT_EQ(d.first_row, 1);
  EXPECT_EQ(d.last_row, 999);
  EXPECT_TRUE(d.isRequired());
  EXPECT_EQ(d.loc_index, -1);
}

// The comparison depends on case, so "teh" is not a tube end. BW doesn't use the landmark's angle,
// because its rule takes the angle from the model's settings.
TEST(SteamGenTest, LandmarkTypesAreComparedExactly) {
  struct Case {
    wchar_t const *type;
    bool tubeEnd, angle;
  };
  Case const cases[] = {{L"TEH", true, false}, {L"TEC", true, false}, {L"teh", false, false},
                        {L"AVB", false, true}, {L"FB", false, true},  {L"RB", false, true},
                        {L"VS", false, true},  {L"BW", false, false}, {L"SP", false, false}};
  for (Case const &c : cases) {
    Landmark l;
    l.type = c.type;
    EXPECT_EQ(l.isTubeEnd(), c.tubeEnd) << Narrow(c.type);
    EXPECT_EQ(l.usesAngle(), c.angle) << Narrow(c.type);
  }
}

TEST(SteamGenTest, GroupDefaultsAndPitchKinds) {
  TubeGroup g;
  EXPECT_EQ(g.xorient, 1);
  EXPECT_EQ(g.num_mode, 1);
  EXPECT_EQ(g.num_rows, 45);
  EXPECT_EQ(g.num_cols, 100);
  EXPECT_EQ(g.tube_id, 0.75);
  EXPECT_EQ(g.tube_od, 0.8);
  EXPECT_TRUE(g.isSquarePitch());
  g.setTriangularPitch();
  EXPECT_EQ(g.pitch_angle1, 60.0);
  EXPECT_EQ(g.pitch_angle2, 60.0);
  EXPECT_FALSE(g.isSquarePitch());
  g.setSquarePitch();
  EXPECT_EQ(g.pitch_angle2, 45.0);
  EXPECT_TRUE(g.isSquarePitch());
  TubeGroup same = g;
  // Equality compares addresses, so a search for a copy of a group would not find the group it
  // came from.
  EXPECT_FALSE(same == g); // only the same object
  EXPECT_TRUE(g == g);
}

TEST(SteamGenTest, TickIdFollowsItsAxis) {
  MapTick t;
  // -1 means that the group isn't known yet, which is the value computeTickGroups looks for.
  EXPECT_EQ(t.group, -1);
  EXPECT_EQ(t.bracket, 1);
  t.row = 7;
  t.col = 9;
  EXPECT_EQ(t.Id(), 7);
  t.axis = 1;
  EXPECT_EQ(t.Id(), 9);
}

// The nested lists are changed in the copy and read in the original, which would show any storage
// they share. Plain values, the modified mark included, are copied as they are.
TEST(SteamGenTest, CopiesAreDeepAndCarryEverything) {
  SteamGen a;
  a.tubes.add(Tube(2, 3, 0));
  a.landmark_sets[0].land.add(Landmark());
  a.row_lab.add(JString(L"R"));
  a.max_x = 5;
  a.last_selected = 0;
  a.modified = true;
  SteamGen b = a;
  b.tubes[0].row = 9;
  b.landmark_sets[0][0].name = L"changed";
  b.row_lab[0] = L"changed";
  EXPECT_EQ(a.tubes[0].row, 2);
  EXPECT_EQ(N(a.landmark_sets[0][0].name), "");
  EXPECT_EQ(N(a.row_lab[0]), "R");
  EXPECT_EQ(b.max_x, 5.0f);
  EXPECT_EQ(b.last_selected, 0);
  EXPECT_TRUE(b.isModified());
  SteamGen c;
  // Assignment to an existing model is checked separately from copy construction.
  c = a;
  EXPECT_EQ(c.numTube(), 1);
  EXPECT_TRUE(c.isModified());
}

// addTubeGroup sets the modified mark, which adding to tube_groups directly does not.
TEST(SteamGenTest, AddingAGroupMarksTheModelModified) {
  SteamGen m;
  TubeGroup g;
  g.material = L"I690";
  g.pitch = 0.98;
  m.addTubeGroup(g);
  EXPECT_TRUE(m.isModified());
  ASSERT_EQ(m.numGroup(), 1);
  EXPECT_EQ(N(m.getTubeMaterial(0)), "I690");
  EXPECT_EQ(m.getTubePitch(0), 0.98);
  EXPECT_EQ(m.getTubeOD(0), 0.8);
  EXPECT_EQ(m.getTubeID(0), 0.75);
  EXPECT_EQ(N(m.getTubeGroup(0).material), "I690");
}

TEST(SteamGenTest, SetTubeGroupGrowsTheListWithDefaultGroups) {
  SteamGen m;
  EXPECT_EQ(m.getFirstTubeOD(), 0.8); // the default group's without groups
  TubeGroup g;
  g.tube_od = 0.625;
  g.first_row = 7;
  // An index beyond the end lengthens the list to index + 1, so 2 gives three groups, with
  // defaults at 0 and 1. An index already in the list replaces that group, and a negative one is
  // ignored.
  m.setTubeGroup(2, g);
  EXPECT_TRUE(m.isModified());
  ASSERT_EQ(m.numGroup(), 3);
  EXPECT_EQ(m.getTubeGroup(0).first_row, 1);
  EXPECT_EQ(m.getTubeGroup(1).first_row, 1);
  EXPECT_EQ(m.getTubeGroup(2).first_row, 7);
  g.first_row = 9;
  m.setTubeGroup(0, g);
  EXPECT_EQ(m.numGroup(), 3);
  EXPECT_EQ(m.getTubeGroup(0).first_row, 9);
  EXPECT_EQ(m.getFirstTubeOD(), 0.625);
  m.setTubeGroup(-1, g);
  EXPECT_EQ(m.numGroup(), 3);
}

TEST(SteamGenTest, TubesSortByGroupAsTheFourthKey) {
  SteamGen m;
  short groups[] = {2, 0, 1};
  for (short g : groups) {
    // The columns become 8, 10 and 9, so sorting by column would give the groups 2, 1, 0. The
    // order 0, 1, 2 can come only from the group key.
    Tube t(1, static_cast<short>(10 - g), 0);
    t.group = g;
    m.tubes.add(t);
  }
  EXPECT_EQ(m[0](3), 2);
  // Key 3 is the group, followed by row and column.
  m.sortTubes(3, 0, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m[i].group, i);
  // Restores the row-first keys, which other models share.
  m.sortRowCol();
}
} // namespace
