// The auto-locate dialog's rules that need no window: the types kept in step
// with the landmark set, the table's rows, the SIG prompt's steps and where
// training-signal points are drawn.
#include <basislib/autolocdlg.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <string>
#include <vector>

namespace {
LandmarkSet Set(std::vector<wchar_t const *> types) {
  LandmarkSet s;
  for (wchar_t const *t : types) {
    Landmark l;
    l.type = t;
    s.land.add(l);
  }
  return s;
}

std::vector<std::string> Names(AutoLocSet const &s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.types.getCount(); ++i) out.push_back(Narrow(s.types[i].type_name));
  return out;
}

AutoLocSig Sig(int start, int end) {
  AutoLocSig s;
  s.start = start;
  s.end = end;
  return s;
}
} // namespace

TEST(AutoLocDlgRules, TypesFollowTheLandmarkSetAndKeepTheirFields) {
  AutoLocParam p;
  AutoLocSet &before = p.getSet(2);
  before.delta = 7;
  AutoLocLand sp(JString(L"SP"));
  sp.channel = 3;
  sp.tolerance = 0.4;
  sp.train_sigs.add(AutoLocTrainSig());
  before.addElement(AutoLocLand(JString(L"OLD")));
  before.addElement(sp);
  // OLD has no landmark and must drop out, while the three SP landmarks make one type, placed
  // where SP first occurs. SP keeps the channel, tolerance and training signal it was given above.
  LandmarkSet landmarks = Set({L"TEH", L"SP", L"SP", L"AVB", L"SP", L"TEC"});
  AutoLocSet &s = SyncAutoLocTypes(p, 2, &landmarks);
  // Compares addresses: the result is the set inside p, not a copy, so edits through it reach the
  // parameters.
  EXPECT_EQ(&p.sets[2], &s);
  EXPECT_EQ((std::vector<std::string>{"TEH", "SP", "AVB", "TEC"}), Names(s));
  EXPECT_EQ(3, s[1].channel);
  EXPECT_EQ(0.4, s[1].tolerance);
  EXPECT_EQ(1, s[1].numTrainSig());
  EXPECT_EQ(7, s.delta) << "the set keeps its other fields";
  AutoLocSet &none = SyncAutoLocTypes(p, -1, nullptr);
  EXPECT_EQ(&p.sets[0], &none) << "no tube: set 0";
  EXPECT_EQ(0, none.size());
}

TEST(AutoLocDlgRules, TableRowsCappedOnNarrowScreens) {
  SteamGen model;
  model.landmark_sets.add(Set({L"TEH", L"SP", L"TEC"}));
  model.landmark_sets.add(Set({L"TEH", L"SP", L"AVB", L"FB", L"RB", L"VS", L"SP", L"TEC"}));
  // The two sets share TEH, SP and TEC, and a repeated type counts once: three types from the
  // first set and AVB, FB, RB and VS from the second make seven.
  EXPECT_EQ(5, AutoLocTypeRows(model, 1024)) << "seven types";
  EXPECT_EQ(7, AutoLocTypeRows(model, 1280));
  EXPECT_EQ(1, AutoLocTypeRows(SteamGen(), 1280));
}

TEST(AutoLocDlgRules, SignalsSteppedFromTheCentrePoint) {
  AutoLocLand t;
  // Stored out of order on purpose: the centres are 520, 120 and 320 at indexes 0, 1 and 2. Next
  // and previous go by centre, so from 200 the next is 320, index 2. First and last go by place in
  // the array, so they give 0 and 2 whatever the centres are.
  for (auto const &s : {Sig(500, 540), Sig(100, 140), Sig(300, 340)}) t.sigs.add(s);
  struct Case {
    int centre;
    AutoLocSigStep step;
    int index;
  } cases[] = {
      {200, SIG_NEXT, 2},     {200, SIG_PREVIOUS, 1}, {320, SIG_NEXT, 0}, {520, SIG_NEXT, -1},
      {120, SIG_PREVIOUS, -1}, {120, SIG_LAST, 2},     {900, SIG_FIRST, 0},
  };
  for (auto const &c : cases) EXPECT_EQ(c.index, StepAutoLocSignal(t, c.centre, c.step)) << c.centre << " " << c.step;
  EXPECT_EQ(-1, StepAutoLocSignal(AutoLocLand(), 0, SIG_LAST));
}

TEST(AutoLocDlgRules, TrainingPointsDrawnAboutTheSignalsCentre) {
  JRECT r(-10, -20, 30, 20); // centre (10, 0)
  // The area's middle is (100, 50). The point lies (10, 10) from the signal's centre, which scale
  // 2 makes 20 pixels: x is 100 + 20 and y is 50 - 20.
  JPOINT p = TrainLissPoint(JPoint<int>(20, 10), r, 2.0, 0, 200, 100);
  EXPECT_EQ(120, p.x);
  EXPECT_EQ(30, p.y) << "y upward";
  p = TrainLissPoint(JPoint<int>(20, 0), r, 2.0, 90, 200, 100);
  EXPECT_EQ(100, p.x);
  EXPECT_EQ(30, p.y) << "turned a quarter: x becomes y";
  // Across, 90 / 2 + (15 - 10) * 2 = 55. Down, the 40 points take one row apiece about the middle:
  // 100 + 20 = 120 for point 0 and 120 - 39 = 81 for the last.
  p = TrainComponentPoint(0, 40, 15, 10, 2.0, 90, 200);
  EXPECT_EQ(55, p.x);
  EXPECT_EQ(120, p.y) << "the first point lowest";
  EXPECT_EQ(81, TrainComponentPoint(39, 40, 15, 10, 2.0, 90, 200).y);
}
