// Positions of landmarks along a tube: the five rules and setDist.
#include <component/steamgen.h>
#include <gmock/gmock.h>
#include <tavik/jdebug.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <cmath>

using testing::HasSubstr;

namespace {
double const kPi = 3.14159265358979323846;

Tube MakeTube(short row, float st, float ubend, float y) {
  Tube t(row, 1, 0);
  t.st_len = st;
  t.ubend_len = ubend;
  t.center = JPoint<float>(0, y);
  return t;
}

// Allows a temporary tube to be passed by address. It lives until the end of the full expression,
// so the pointer must not be kept beyond the call.
Tube const *Ptr(Tube const &t) { return &t; }

Landmark Make(wchar_t const *type, wchar_t const *name, float angle, short first = 1, short last = 999) {
  Landmark l;
  l.type = type;
  l.name = name;
  l.angle = angle;
  l.first_row = first;
  l.last_row = last;
  return l;
}

// The distance rules read the batwing settings, straight lengths and groups from the global SG,
// not from a model passed in. TearDown resets it so that no test sees another's settings.
class LandmarkTest : public testing::Test {
protected:
  BoxRecorder boxes;
  void TearDown() override { SG = SteamGen(); }
};

// The distance is the straight length plus the arc from the start of the bend: y times (90 degrees
// less the angle). With 30 degrees and y = 10 this is 100 + 10 * pi / 3, about 110.47. A row
// before first_row gives -1.
TEST_F(LandmarkTest, RollBarChecksOnlyItsFirstRow) {
  Landmark rb = Make(L"RB", L"RB1", 30, 3, 4);
  EXPECT_EQ(rb.computeRBDist(Ptr(MakeTube(2, 100, 0, 10))), -1.0f);
  // Above the last row it still lies on the tube.
  EXPECT_NEAR(rb.computeRBDist(Ptr(MakeTube(5, 100, 0, 10))), 100 + 10 * kPi / 3, 1e-4);
  rb.angle = 0;
  EXPECT_NEAR(rb.computeRBDist(Ptr(MakeTube(3, 50, 0, 2))), 50 + kPi, 1e-4);
}

// For this type the angle field holds a distance, not an angle. It is subtracted from half the
// full length: (2 * 100 + 20) / 2 - 5 = 105. Both ends of the row range are checked.
TEST_F(LandmarkTest, VerticalStrapSitsOffTheMiddle) {
  Landmark vs = Make(L"VS", L"VS1", 5, 3, 4);
  EXPECT_EQ(vs.computeVSDist(Ptr(MakeTube(2, 100, 20, 10))), -1.0f);
  EXPECT_EQ(vs.computeVSDist(Ptr(MakeTube(5, 100, 20, 10))), -1.0f);
  EXPECT_EQ(vs.computeVSDist(Ptr(MakeTube(4, 100, 20, 10))), 105.0f);
}

TEST_F(LandmarkTest, BatwingFollowsItsEdge) {
  SG.bw_thickness = 2;
  SG.bw_base = 10;
  SG.bw_pos = 50;
  SG.bw_angle = 45;
  Landmark bw = Make(L"BW", L"BW1", 0, 2, 8);
  bw.leg = 1;
  // The bevel starts at half the base less t times the thickness: 5 - 0.83 = 4.17. So y = 4 is
  // still below it and y = 4.5 is on it.
  double t = std::tan(kPi / 8);
  struct Case {
    float y;
    double dist;
  };
  Case const cases[] = {
      {0, 51},                                   // below the edge: the plate's middle
      {4, 51},                                   // 4 <= 5 - t * 2
      {4.5f, 50 + (2 + (4.5 - 5 + t * 2)) / 2},  // on the bevel
      {7, 50 + 2 + 1 / std::cos(kPi / 4)},       // on the edge
  };
  for (Case const &c : cases) EXPECT_NEAR(bw.computeBWDist(Ptr(MakeTube(3, 100, 30, c.y))), c.dist, 1e-4) << c.y;
  bw.leg = 0;
  // Leg 0 is measured from the other end of the tube: the full length 2 * 100 + 30 = 230, less the
  // 53.41 of leg 1.
  EXPECT_NEAR(bw.computeBWDist(Ptr(MakeTube(3, 100, 30, 7))), 230 - (52 + 1 / std::cos(kPi / 4)), 1e-4);
  EXPECT_EQ(bw.computeBWDist(Ptr(MakeTube(1, 100, 30, 7))), -1.0f);
  EXPECT_EQ(bw.computeBWDist(Ptr(MakeTube(9, 100, 30, 7))), -1.0f);
}

TEST_F(LandmarkTest, BatwingOutsideItsAnglesOrWithoutSettings) {
  struct Case {
    char const *what;
    // A pointer to member, so that each case spoils one setting of SG and leaves the other three
    // valid.
    float SteamGen::*field;
    float value;
    bool logged;
  };
  Case const cases[] = {
      {"angle 1", &SteamGen::bw_angle, 1, false},     {"angle 89", &SteamGen::bw_angle, 89, false},
      {"angle 0", &SteamGen::bw_angle, 0, true},      {"thickness 0", &SteamGen::bw_thickness, 0, true},
      {"base 0", &SteamGen::bw_base, 0, true},        {"position 0", &SteamGen::bw_pos, 0, true},
  };
  Landmark bw = Make(L"BW", L"BW1", 0);
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, since the one before has spoiled a setting.
    SG.bw_thickness = 2;
    SG.bw_base = 10;
    SG.bw_pos = 50;
    SG.bw_angle = 45;
    SG.*c.field = c.value;
    // Marks the end of the log, so that an error from an earlier case isn't taken for one of this
    // case.
    uint64_t before = LogMark();
    EXPECT_EQ(bw.computeBWDist(Ptr(MakeTube(3, 100, 30, 7))), -1.0f);
    std::string added = LogSince(before);
    if (c.logged)
      EXPECT_THAT(added, HasSubstr("ERROR: can't compute batwing position\r\n"));
    else
      EXPECT_THAT(added, testing::Not(HasSubstr("batwing")));
  }
  // A missing setting is logged and not shown in a box, unlike the errors of the fan bar and the
  // antivibration bar.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(LandmarkTest, FanBarAcrossTheBends) {
  StraightLength s;
  s.first_row = 1;
  s.last_row = 99;
  s.base_len = 90;
  SG.straight_lens.add(s);
  Landmark fb = Make(L"FB", L"FB1", 30, 2, 6);
  // The limit between bend and straight part, here 10 / tan(30) = 17.32. With q = 10 the bar meets
  // the bend after an arc of 10 * pi / 6, at about 105.24. An offset of 20 makes q = 30, and the
  // bar crosses the straight part at 17.32 + 100 - 30 = 87.32.
  double k = 10 / std::tan(kPi / 6);
  // q = S - 90 + offset = 10 <= k: on the bend.
  EXPECT_NEAR(fb.computeFBDist(Ptr(MakeTube(3, 100, 30, 10))),
              100 + 10 * (kPi / 2 - kPi / 6 - std::asin(10 * 0.5 / 10)), 1e-4);
  // q = 30 > k: on the straight part, from the start or (negative angle) from the end.
  fb.offset = 20;
  EXPECT_NEAR(fb.computeFBDist(Ptr(MakeTube(3, 100, 30, 10))), k + 100 - 30, 1e-4);
  fb.angle = -30;
  EXPECT_NEAR(fb.computeFBDist(Ptr(MakeTube(3, 100, 30, 10))), 230 - (k + 100 - 30), 1e-4);
  EXPECT_EQ(fb.computeFBDist(Ptr(MakeTube(1, 100, 30, 10))), -1.0f);
  EXPECT_EQ(fb.computeFBDist(Ptr(MakeTube(7, 100, 30, 10))), -1.0f);
  EXPECT_EQ(boxes.count(), 0u);
}

// The radius and the tangent of the angle are both divisors in this rule, so a zero in either must
// be caught first. Each failure shows one box and returns -1.
TEST_F(LandmarkTest, FanBarWithoutAngleOrRadiusIsAnError) {
  Landmark fb = Make(L"FB", L"FB1", 30);
  EXPECT_EQ(fb.computeFBDist(Ptr(MakeTube(3, 100, 30, 0))), -1.0f);
  fb.angle = 0;
  EXPECT_EQ(fb.computeFBDist(Ptr(MakeTube(3, 100, 30, 10))), -1.0f);
  ASSERT_EQ(boxes.count(), 2u);
  for (auto const &box : boxes.all()) {
    EXPECT_EQ(Narrow(box.text), "Invalid y value of 0.0 for fanbar \"FB1\".");
    EXPECT_THAT(Narrow(box.title), HasSubstr("(02-1071)"));
  }
}

// The bar moves by one row pitch of the model's first group per row.
double Avb(double angleDeg, int rowsAbove, double pitch, double s, double y) {
  double phi = std::fabs(angleDeg) * kPi / 180;
  double beta = phi - std::asin(std::sin(phi) * (y - rowsAbove * pitch + (1 - 1 / std::sin(phi)) * 5) / y);
  return angleDeg > 0 ? s + y * (kPi / 2 - beta) : s + y * (kPi / 2 + beta);
}

TEST_F(LandmarkTest, AntiVibrationBarAcrossTheBends) {
  Landmark avb = Make(L"AVB", L"AV1", 30, 3, 4);
  // Here beta is 30 degrees - asin(0.5 * (10 - 5) / 10) = 15.52 degrees, and 100 + 10 * (90 -
  // 15.52 degrees in radians) gives 113.00. This checks the rule without the helper above.
  EXPECT_NEAR(avb.computeAVBDist(Ptr(MakeTube(3, 100, 30, 10))), 112.998778, 1e-4); // by hand
  avb.angle = -30;
  EXPECT_NEAR(avb.computeAVBDist(Ptr(MakeTube(3, 100, 30, 10))), 118.417148, 1e-4);
  // A model without groups has the default grid: row pitch 1.
  EXPECT_NEAR(avb.computeAVBDist(Ptr(MakeTube(5, 100, 30, 10))), Avb(-30, 2, 1, 100, 10), 1e-4);
  TubeGroup g;
  g.pitch = 2;
  SG.tube_groups.add(g);
  // A second group with another pitch, to show that the first one decides. Row 5 is past last_row
  // and still gets a distance.
  SG.tube_groups.add(TubeGroup());
  EXPECT_NEAR(avb.computeAVBDist(Ptr(MakeTube(5, 100, 30, 10))), Avb(-30, 2, 2, 100, 10), 1e-4);
  EXPECT_EQ(avb.computeAVBDist(Ptr(MakeTube(2, 100, 30, 10))), -1.0f);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(LandmarkTest, AntiVibrationBarWithoutAngleOrRadiusIsAnError) {
  Landmark avb = Make(L"AVB", L"AV1", 0);
  EXPECT_EQ(avb.computeAVBDist(Ptr(MakeTube(3, 100, 30, 10))), -1.0f);
  avb.angle = 30;
  EXPECT_EQ(avb.computeAVBDist(Ptr(MakeTube(3, 100, 30, 0))), -1.0f);
  ASSERT_EQ(boxes.count(), 2u);
  for (auto const &box : boxes.all()) {
    EXPECT_EQ(Narrow(box.text), "Invalid angle of 0.0 for AVB \"AV1\".");
    EXPECT_THAT(Narrow(box.title), HasSubstr("(02-1072)"));
  }
}

// Leg 1 measures from the start of the tube and leg 0 from its end, so 2 becomes 100 - 2 = 98;
// other legs give -1. Types are compared exactly, so "avb" is no antivibration bar and goes by its
// leg like a support.
TEST_F(LandmarkTest, SetDistOfTubeEndsAndSupportsByLeg) {
  struct Case {
    wchar_t const *type;
    int leg;
    float expected;
  };
  Case const cases[] = {{L"TEH", 0, 98}, {L"TEH", 1, 2},  {L"TEH", -1, -1}, {L"TEC", 2, -1},
                        {L"SP", 0, 98},  {L"SP", 1, 2},   {L"avb", 1, 2}};
  Tube t = MakeTube(3, 100, 0, 10);
  for (Case const &c : cases) {
    Landmark l = Make(c.type, L"L", 0);
    l.leg = c.leg;
    l.dist = 2;
    EXPECT_EQ(l.setDist(&t), c.expected) << Narrow(c.type) << " " << c.leg;
    EXPECT_EQ(l.comp_dist, c.expected);
    EXPECT_EQ(l.dist, 2.0f); // the landmark's own distance stays
  }
}

// Without a tube no rule can run, so even a roll bar just passes its stored distance on.
TEST_F(LandmarkTest, SetDistWithoutTubeCopiesTheDistance) {
  Landmark l = Make(L"RB", L"RB1", 30);
  l.dist = 7;
  EXPECT_EQ(l.setDist(nullptr), 7.0f);
  EXPECT_EQ(l.comp_dist, 7.0f);
}

// For a type with a rule, the result replaces the landmark's own distance as well, and a failed
// rule stores -1 there. The stored 7 is lost with the first call.
TEST_F(LandmarkTest, SetDistOfARuleSetsBothDistances) {
  Landmark rb = Make(L"RB", L"RB1", 30, 3);
  rb.dist = 7;
  Tube t = MakeTube(3, 100, 0, 10);
  float expected = rb.computeRBDist(&t);
  EXPECT_EQ(rb.setDist(&t), expected);
  EXPECT_EQ(rb.dist, expected);
  EXPECT_EQ(rb.comp_dist, expected);
  Tube below = MakeTube(1, 100, 0, 10);
  EXPECT_EQ(rb.setDist(&below), -1.0f);
  EXPECT_EQ(rb.dist, -1.0f);

  Landmark vs = Make(L"VS", L"VS1", 5);
  // The tube has no bend, so its middle is at 50, and the 5 is taken off that.
  EXPECT_EQ(vs.setDist(&t), 45.0f);
  EXPECT_EQ(vs.dist, 45.0f);
}
} // namespace
