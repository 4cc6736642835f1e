// The rule engine: one rule on one signal (Point Range, NOT, channels out of
// range, measured volts), keeping a rule's bounds, and a category testing its
// signals in display mode (Prev Sig, Next Sig, the rows handed over).
#include "autofixture.h"
#include <autojudge/autooptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

using namespace autofixture;

namespace {

// Fills in the fields the tables vary and leaves the others at AutoRule's defaults; a test that
// needs one of those, such as reseg, sets it afterwards.
AutoRule Rule(wchar_t const *meas, int chan, int isNot, int type, double from, double to) {
  AutoRule r;
  r.meas = meas;
  r.chan = chan;
  r.isNot = isNot;
  r.type = type;
  r.from = from;
  r.to = to;
  return r;
}

// A signal of 11 points on channel 0 whose x swings from +10 to -20 raw units (3 volts peak to peak).
Synthetic Swing() {
  // The swing is 10 - (-20) = 30 raw units, and the fixture gives each channel 0.1 volts per unit,
  // hence the 3 volts. Channel 1 exists but stays flat, so the valid channel numbers are 0 and 1.
  Synthetic s(100, 2);
  s.points()[40].x = 10;
  s.points()[45].x = -20;
  return s;
}

// What the engine hands a display.
class Rows : public AutoDisplay {
public:
  // One text per call, as "signal:rule ...", with both indices counted from 0. Comparing the whole
  // vector also checks the order of the rows and that no further rule was handed over.
  std::vector<std::string> rows;
  void addResultRow(int signal, int rule, AutoRule const &r, int chan, bool passed) override {
    rows.push_back(std::to_string(signal) + ":" + std::to_string(rule) + " " + Narrow(r.meas) + " chan " +
                   std::to_string(chan) + (passed ? " PASS" : " FAIL"));
  }
  void addMessageRow(int signal, int rule, AutoRule const &, JString const &message) override {
    rows.push_back(std::to_string(signal) + ":" + std::to_string(rule) + " " + Narrow(message));
  }
};

} // namespace

TEST(AutoRule, TestTable) {
  // Both ends of a signal count, so 10..12 is 12 - 10 + 1 = 3 points. A channel outside 0..1 is a
  // miss, which NOT then turns into a pass, just as it does for a measured value outside FROM..TO.
  // The last two cases pass with the bounds 0..0 because a fresh rule has no earlier measurement
  // and an unknown name measures nothing, so 0 is compared.
  struct Case {
    char const *what;
    AutoRule rule;
    AutoSignal signal;
    bool expected;
  } const cases[] = {
      {"exactly three points", Rule(POINT_RANGE, 0, 0, RULE_POINTS, 3, 3), {10, 12}, true},
      {"four points are not three", Rule(POINT_RANGE, 0, 0, RULE_POINTS, 3, 3), {10, 13}, false},
      {"TO 10000 checks only FROM", Rule(POINT_RANGE, 0, 0, RULE_POINTS, 3, 10000), {10, 59}, true},
      {"TO 10000, too short", Rule(POINT_RANGE, 0, 0, RULE_POINTS, 3, 10000), {10, 11}, false},
      {"TO below FROM checks only FROM", Rule(POINT_RANGE, 0, 0, RULE_POINTS, 5, 2), {10, 15}, true},
      {"Cluster passes", Rule(CLUSTER, 0, 0, RULE_VOLTS, 0, 0), {10, 15}, true},
      {"Cluster with NOT fails", Rule(CLUSTER, 0, 1, RULE_VOLTS, 0, 0), {10, 15}, false},
      {"Script passes", Rule(SCRIPT, 0, 0, RULE_VOLTS, 0, 0), {10, 15}, true},
      {"channel out of range fails", Rule(CLUSTER, 5, 0, RULE_VOLTS, 0, 0), {10, 15}, false},
      {"channel out of range with NOT passes", Rule(L"Vpp", 5, 1, RULE_VOLTS, 2.5, 3.5), {38, 48}, true},
      {"channel below 0 with NOT passes", Rule(L"Vpp", -1, 1, RULE_VOLTS, 2.5, 3.5), {38, 48}, true},
      {"3 volts in 2.5..3.5", Rule(L"Vpp", 0, 0, RULE_VOLTS, 2.5, 3.5), {38, 48}, true},
      {"3 volts not in 3.5..4", Rule(L"Vpp", 0, 0, RULE_VOLTS, 3.5, 4), {38, 48}, false},
      {"NOT of a miss", Rule(L"Vpp", 0, 1, RULE_VOLTS, 3.5, 4), {38, 48}, true},
      {"FROM above TO never passes", Rule(L"Vpp", 0, 0, RULE_VOLTS, 4, 2), {38, 48}, false},
      {"FROM above TO with NOT always passes", Rule(L"Vpp", 0, 1, RULE_VOLTS, 4, 2), {38, 48}, true},
      {"Points with another measurement fails", Rule(L"Vpp", 0, 0, RULE_POINTS, 0, 100), {38, 48}, false},
      {"Same Points compares the last measurement", Rule(SAME_POINTS, 0, 0, RULE_VOLTS, 0, 0), {38, 48}, true},
      {"a name no type has measures nothing", Rule(L"Vxx", 0, 0, RULE_VOLTS, 0, 0), {38, 48}, true},
  };
  for (Case const &c : cases) {
    Synthetic s = Swing();
    // test() writes first_pt and last_pt into the rule, so each case works on a copy of its
    // constant rule.
    AutoRule r = c.rule;
    EXPECT_EQ(c.expected, r.test(s.ds.get(), c.signal, 3)) << c.what;
    // Without resegmenting, the points measured are exactly those of the signal, whether the rule
    // passes or fails.
    EXPECT_EQ(c.signal.first, r.first_pt) << c.what;
    EXPECT_EQ(c.signal.last, r.last_pt) << c.what;
  }
}

TEST(AutoRule, ResegmentingMeasuresBetweenNewEnds) {
  Synthetic s = Swing();
  AutoRule r = Rule(L"Vpp", 0, 0, RULE_VOLTS, 2.5, 3.5);
  // The signal 30..60 is wider than the swing, so the ends may move inwards, but they have to keep
  // both extremes at 40 and 45. If point 40 were lost, only 0 to -20 would remain, which is 2
  // volts and below the 2.5 of the rule.
  r.reseg = 2;
  EXPECT_TRUE(r.test(s.ds.get(), AutoSignal(30, 60), 3));
  EXPECT_LE(r.first_pt, 40);
  EXPECT_GE(r.last_pt, 45);
}

TEST(AutoRule, TypeNames) {
  char const *const names[] = {"Volts", "Phase", "Percent", "Points", "Straight", "???"};
  // Index 5 is one past the last type and, like -1 below, must give the placeholder text. The
  // order of the names ties them to the type numbers 0 to 4.
  for (int t = 0; t < 6; ++t) EXPECT_EQ(names[t], Narrow(AutoRule::typeName(t)));
  EXPECT_EQ("???", Narrow(AutoRule::typeName(-1)));
}

TEST(AutoRule, NormaliseKeepsFromInsideTheTypesBounds) {
  // The measurement can overrule the type asked for, and FROM is then held to the bounds of the
  // type that results. Vvs asked for as phase with -70 becomes volts with -50. Point Range turns
  // volts into points and leaves -7 as it is.
  struct Case {
    wchar_t const *meas;
    int type;
    double from;
    int expectedType;
    double expectedFrom;
  } const cases[] = {
      {POINT_RANGE, RULE_VOLTS, -7, RULE_POINTS, -7}, {L"Vvs", RULE_PHASE, -70, RULE_VOLTS, -50},
      {L"Vvs", RULE_PHASE, 70, RULE_VOLTS, 50},       {L"Vsl", RULE_VOLTS, 0, RULE_VOLTS, 0.001},
      {L"Vsl", RULE_VOLTS, 500, RULE_VOLTS, 100},     {L"Vst", RULE_VOLTS, 3, RULE_STRAIGHT, 1},
      {L"Vpp", RULE_VOLTS, 2000, RULE_VOLTS, 1000},   {L"Vpp", RULE_PHASE, 400, RULE_PHASE, 360},
      {L"Vpp", RULE_PERCENT, -3, RULE_PERCENT, 0},    {L"Vpp", RULE_POINTS, 20000, RULE_POINTS, 20000},
  };
  for (Case const &c : cases) {
    AutoRule r = Rule(c.meas, 0, 0, RULE_VOLTS, c.from, 0);
    r.normalise(c.type);
    EXPECT_EQ(c.expectedType, r.type) << Narrow(c.meas) << " " << c.type;
    EXPECT_DOUBLE_EQ(c.expectedFrom, r.from) << Narrow(c.meas) << " " << c.type;
  }
}

TEST(AutoCategoryScreen, PrevAndNextSigInDisplayMode) {
  Synthetic s = Swing();
  AutoCategory cat;
  // The gaps between these signals decide the cases. Signal 1 starts 21 - 20 = 1 point after
  // signal 0, near enough to count as its neighbour, while signal 2 starts 10 points after signal
  // 1. Signal 0 has nothing before it.
  cat.signals.add(AutoSignal(10, 20, true));
  cat.signals.add(AutoSignal(21, 30, true));
  cat.signals.add(AutoSignal(40, 50, true));
  cat.rules.add(Rule(PREV_SIG, 0, 0, RULE_VOLTS, 0, 0));
  cat.rules.add(Rule(POINT_RANGE, 1, 0, RULE_POINTS, 11, 11)); // the previous signal: 10..20
  struct Case {
    int signal;
    std::vector<std::string> rows;
  } const cases[] = {
      {0, {"0:0 No Prev Sig"}},
      {1, {"1:1 Point Range chan 1 PASS"}},
      {2, {"2:0 No Prev Sig"}}, // 40 - 30 is not below 2
  };
  for (Case const &c : cases) {
    Rows display;
    // A Prev Sig that finds its signal adds no row and moves the following rules to that signal.
    // One that fails adds its message and ends the rules for this signal. The return value is true
    // in both cases: false is kept for errors that stop screening.
    EXPECT_TRUE(cat.screenSignal(s.ds.get(), c.signal, &display, nullptr));
    EXPECT_EQ(c.rows, display.rows) << c.signal;
    // The tested signal is selected again: its Lissajous range around its middle.
    AutoSignal const &t = cat.signals[c.signal];
    // For signal 1 the rules looked at 10..20, with its middle at 15, yet the centre must be back
    // at (21 + 30) / 2 = 25.
    EXPECT_EQ((t.first + t.last) / 2, s.ds->getCenterPoint()) << c.signal;
  }
  EXPECT_EQ(65280ul, cat.rules[1].color) << "rules after Prev Sig are drawn green";
  // The colour is checked before this change because screening stores it in the category's own
  // rules. With Next Sig, signal 0 is judged by 21..30, which has 10 points instead of 11, so the
  // same Point Range now fails.
  cat.rules[0].meas = NEXT_SIG;
  Rows display;
  cat.screenSignal(s.ds.get(), 0, &display, nullptr);
  EXPECT_EQ((std::vector<std::string>{"0:1 Point Range chan 1 FAIL"}), display.rows) << "the next signal: 21..30";
}

TEST(AutoCategoryScreen, ChannelOutOfRangeStopsDisplayModeWithItsMessage) {
  Synthetic s = Swing();
  AutoCategory cat;
  cat.signals.add(AutoSignal(10, 20, true));
  cat.rules.add(Rule(CLUSTER, 0, 0, RULE_VOLTS, 0, 0));
  // Tested on its own, a rule with NOT passes on a missing channel, as the table above shows.
  // Screening in display mode checks the channel first and stops, so this rule gets no row while
  // the row of the rule before it stays.
  cat.rules.add(Rule(CLUSTER, 7, 1, RULE_VOLTS, 0, 0));
  Rows display;
  EXPECT_FALSE(cat.screenSignal(s.ds.get(), 0, &display, nullptr));
  EXPECT_EQ((std::vector<std::string>{"0:0 Cluster chan 0 PASS"}), display.rows);
  EXPECT_EQ("Chan out of range", Narrow(s.ds->status_text));
}

TEST(AutoCategoryScreen, ReportChannelOutOfRangeStopsScreening) {
  Synthetic s = Swing();
  AutoCategory cat;
  cat.signals.add(AutoSignal(10, 20, true));
  cat.report_chan = 9;
  // A null display means real screening. With no rule to reject it, the signal goes on to be
  // reported, and there the channel 9 is refused.
  EXPECT_FALSE(cat.screenSignal(s.ds.get(), 0, nullptr, nullptr)) << "no rules: every kept signal is reported";
  EXPECT_EQ("Auto report chan out of range", Narrow(s.ds->status_text));
}

TEST(AutoCategoryScreen, DisplayModeMakesNoEntriesAndIgnoresLocateErrors) {
  Synthetic s = Swing();
  s.landmark(L"TSH", 0, 0);
  s.landmark(L"01H", -1, 10);
  s.landmark(L"TSC", 99, 30);
  // This step of 100 in y is well above the threshold of 20 and gives the one signal expected
  // below. The point of -1 marks 01H as not located, which would stop a real screening with
  // on_locate_error set.
  s.step(50, 100);
  AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_VERTICAL, 20);
  cat.report_chan = 9; // would stop a real screening
  Rows display;
  EXPECT_TRUE(cat.screen(s.ds.get(), &display, nullptr));
  EXPECT_EQ(1, cat.signals.getCount());
  EXPECT_TRUE(display.rows.empty()) << "a category without rules hands over no rows";
  EXPECT_EQ(0, s.ds->report.numEntry());
}

TEST(AutoCategoryScreen, RealScreeningStopsOnALandmarkNotLocated) {
  Synthetic s = Swing();
  s.landmark(L"TSH", 0, 0);
  s.landmark(L"01H", -1, 10);
  s.landmark(L"TSC", 99, 30);
  AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_VERTICAL, 20);
  bool saved = AutoOpt.on_locate_error;
  // AutoOpt is shared by all tests of the program, so the old value is put back at the end. The
  // checks in between are EXPECTs, which do not leave the test early and skip that.
  AutoOpt.on_locate_error = true;
  EXPECT_FALSE(cat.screen(s.ds.get(), nullptr, nullptr));
  EXPECT_EQ("Abort on locater error!", Narrow(s.ds->status_text));
  AutoOpt.on_locate_error = false;
  s.ds->status_text.clear();
  // The swing changes x only and this test draws no step in y, so the vertical extraction finds
  // nothing.
  EXPECT_TRUE(cat.screen(s.ds.get(), nullptr, nullptr)) << "no signals, nothing to report";
  AutoOpt.on_locate_error = saved;
}

TEST(AutoSortScreen, WhichCategoriesRun) {
  // The category stops screening whenever it runs: a landmark between From and To was not located.
  struct Case {
    char const *what;
    int on;
    int landmarkSet;
    bool withTube;
    // The value screen() returns: true here shows that the category was skipped, false that it ran
    // and met the landmark that was not located.
    bool whole;
  } const cases[] = {{"on, the tube's set", 1, 0, true, false},
                     {"off", 0, 0, true, true},
                     {"another landmark set", 1, 1, true, true},
                     {"no current tube: every category that is on", 1, 1, false, false}};
  bool saved = AutoOpt.on_locate_error;
  // With the option off, a category that runs would return true as well and could not be told from
  // a skipped one.
  AutoOpt.on_locate_error = true;
  for (Case const &c : cases) {
    Synthetic s = Swing();
    s.landmark(L"TSH", 0, 0);
    s.landmark(L"01H", -1, 10);
    s.landmark(L"TSC", 99, 30);
    if (c.withTube) s.setTube(100, 0);
    AutoSort sort;
    AutoCategory cat = Category(L"TSH", L"TSC", EXTRACT_VERTICAL, 20);
    cat.on = c.on;
    cat.landmark_set = c.landmarkSet;
    sort.categories.add(cat);
    EXPECT_EQ(c.whole, sort.screen(s.ds.get(), nullptr)) << c.what;
  }
  AutoOpt.on_locate_error = saved;
}
