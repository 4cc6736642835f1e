// Data accessors: binding and its clamping, the change notice to other views,
// stepping by mouse, and the fan-outs (who is reached, in which order, and
// views made or destroyed during a fan-out).
#include "basistest.h"
#include <basislib/dataaccessor.h>
#include <gtest/gtest.h>
#include <tavik/jevent.h>
#include <testsupport/boxes.h>
#include <functional>
#include <string>
#include <vector>

namespace {
// One list serves every spy, so it shows the order of calls across views as well as within one.
// Building, binding and activating spies adds entries too, which is why tests clear it just before
// the call they check.
std::vector<std::string> heard;

// A view that records every notice it receives.
class Spy : public DataAccessor {
public:
  std::string tag;
  // Runs inside drawData, after the notice is recorded, so a test can change the list of views in
  // the middle of a fan-out.
  std::function<void()> onDraw;
  explicit Spy(std::string t, int dset = 0, int chan = 0, bool on = true) : tag(std::move(t)) {
    set(dset, chan);
    if (on) activate(true);
  }
  void note(std::string const &what) { heard.push_back(tag + ":" + what); }
  void setCoord() override { note("coord"); }
  void drawData(int mask) override {
    note("draw" + std::to_string(mask));
    if (onDraw) onDraw();
  }
  void drawMeas() override { note("meas"); }
  void labelChan() override { note("chan"); }
  void labelLoc() override { note("loc"); }
  void labelDset() override { note("dset"); }
  void labelCurve() override { note("curve"); }
  void labelExpScale() override { note("exp"); }
  void scrollTo(int flags) override { note("scroll" + std::to_string(flags)); }
  void panStrips(int dx, int dy, bool) override { note("pan" + std::to_string(dx) + "," + std::to_string(dy)); }
  void updateColors(bool) override { note("colors"); }
  void setDefectList() override { note("defects"); }
  void changeNotifyHandler(DataAccessor *changed, int dset, int chan) override {
    // The cast holds just as long as the accessor that changed is itself a Spy. Rebinding a plain
    // DataAccessor while an active Spy exists would read a tag that is not there.
    note("changed:" + static_cast<Spy *>(changed)->tag + "@" + std::to_string(dset) + "." + std::to_string(chan));
  }
  void setRpcBallDiam(int d, bool) override { note("ball" + std::to_string(d)); }
};

// Data set i has i + 1 raw channels; channel c has frequency 100 (c mod 2) and probe coil c mod 3.
class AccessorTest : public ::testing::Test {
protected:
  WithDataSets sets;
  void SetUp() override {
    for (int d = 0; d < NUM_DSET; ++d) {
      DataSet *ds = Dset[d];
      ds->chans.clear();
      // The bound is inclusive, so data set d gets d + 2 channels: data set 0 has channels 0 and
      // 1, data set 3 has channels 0 to 4.
      for (int c = 0; c <= d + 1; ++c) {
        Channel &ch = ds->chans.add(Channel(L"RAW"));
        ch.number = ch.type_number = c;
        ch.freq = 100 * (c % 2);
        ch.probe_coil = c % 3;
        // Each channel has its own length, so num_points tells which channel an accessor is bound
        // to.
        ch.setNumPoint(10 + c);
      }
      // The channels were put into the array directly, so the groups have to be worked out again
      // before group stepping or numGroup() can be relied on.
      ds->updateChannelGroups();
    }
    heard.clear();
  }
};

// Stepping clears the modifiers of the event it is given, so each press with Shift or Ctrl needs a
// new event; a reused one would count as a plain press.
MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}
} // namespace

TEST_F(AccessorTest, ANewAccessorIsInactiveOnDataSet0Channel0AndInTheList) {
  DataAccessor a;
  EXPECT_FALSE(a.isActive());
  EXPECT_EQ(0, a.dsetNum());
  EXPECT_EQ(Dset[0], a.getDataSet());
  EXPECT_EQ(&Dset[0]->chans[0], a.getChan());
  EXPECT_EQ(10, a.num_points);
  EXPECT_EQ(Dset[0]->chans[0].points.items, a.getDataArray());
  EXPECT_EQ(1, a.axis);
  EXPECT_EQ(&a, DataAccessor::acc[DataAccessor::acc.getCount() - 1]);
  // The last entry is still the first accessor after copying, so a copy gets no notices from the
  // fan-outs.
  DataAccessor copy(a);
  EXPECT_EQ(&a, DataAccessor::acc[DataAccessor::acc.getCount() - 1]) << "a copy does not join";
}

TEST_F(AccessorTest, BindingClampsDataSetAndChannel) {
  DataAccessor a;
  // The rows build on each other, since channel -1 keeps the current channel. {1, 5} leaves
  // channel 2, which {2, -1} and {1, -1} keep, and {0, -1} cuts to 1, the last one there. The data
  // set is clamped first: {-2, 2} becomes data set 0, and channel 2 is then limited to 1.
  struct Case {
    int dset, chan, wantDset, wantChan;
  } cases[] = {{7, 2, 3, 2}, {-2, 2, 0, 1}, {1, 5, 1, 2}, {2, -1, 2, 2}, {1, -1, 1, 2}, {0, -1, 0, 1}};
  for (auto const &k : cases) {
    a._set(k.dset, k.chan);
    EXPECT_EQ(k.wantDset, a.dsetNum()) << k.dset << "," << k.chan;
    EXPECT_EQ(k.wantChan, a.chanNum()) << k.dset << "," << k.chan;
    EXPECT_EQ(&Dset[k.wantDset]->chans[k.wantChan], a.getChan());
  }
  // The last row left the accessor on channel 1 of data set 0, which has 11 points, so positions
  // are held to 0 through 10.
  EXPECT_EQ(0, a.boundRange(-5));
  EXPECT_EQ(3, a.boundRange(3));
  EXPECT_EQ(a.num_points - 1, a.boundRange(1000));
}

TEST_F(AccessorTest, RebindingAnotherChannelTellsEveryOtherActiveViewOnce) {
  // The third spy is inactive and must stay silent. The one that changes is not told either, since
  // it knows its own new binding.
  Spy a("a"), b("b"), c("c", 0, 0, false);
  heard.clear();
  a.set(1, 1);
  EXPECT_EQ((std::vector<std::string>{"b:changed:a@1.1"}), heard);
  heard.clear();
  a.set(1, 1);
  EXPECT_TRUE(heard.empty()) << "the same channel again";
}

TEST_F(AccessorTest, FanOutsReachMatchingActiveViewsInListOrder) {
  Spy a("a", 2, 0), b("b", 2, 1), c("c", 1, 0), off("off", 2, 0, false);
  heard.clear();
  DataAccessor::labelAllDset(2);
  EXPECT_EQ((std::vector<std::string>{"a:dset", "b:dset"}), heard);
  heard.clear();
  // The arguments are data set, channel and draw mask. A -1 for the data set or channel matches
  // every one, as the next draw call shows, but the colour update gives -1 no such meaning.
  DataAccessor::drawAllData(2, 1, 4);
  EXPECT_EQ((std::vector<std::string>{"b:draw4"}), heard);
  heard.clear();
  DataAccessor::drawAllData(-1, -1, 1);
  EXPECT_EQ((std::vector<std::string>{"a:draw1", "b:draw1", "c:draw1"}), heard) << "an inactive view gets no drawing";
  heard.clear();
  DataAccessor::updateAllColors(2, true);
  EXPECT_EQ((std::vector<std::string>{"a:colors", "b:colors", "off:colors"}), heard) << "inactive ones too";
  heard.clear();
  DataAccessor::updateAllColors(-1, true);
  EXPECT_TRUE(heard.empty()) << "data set -1 reaches no view for colours";
  DataAccessor::setAllRpcBallDiam(7);
  EXPECT_EQ((std::vector<std::string>{"a:ball7", "b:ball7", "c:ball7", "off:ball7"}), heard);
  heard.clear();
  // The vertical shift of 2 reaches both views of data set 2. The sideways 5 goes just to the view
  // on channel 1 with axis 1, and the other gets 0 in its place.
  DataAccessor::panAllStrips(5, 2, false, 2, 1, 1);
  EXPECT_EQ((std::vector<std::string>{"a:pan0,2", "b:pan5,2"}), heard) << "sideways only on channel 1, axis 1";
  heard.clear();
  DataAccessor::setAllBalance(1, -1, 2);
  EXPECT_EQ((std::vector<std::string>{"c:coord", "c:draw2"}), heard);
}

TEST_F(AccessorTest, NewFileRebindsAndRedrawsEverything) {
  Spy a("a", 3, 3);
  // Channel 4 goes before channel 3, since removing 3 first would move 4 down into its place.
  // Channels 0 to 2 remain, so the view on channel 3 has to fall back to 2.
  Dset[3]->chans.remove(4);
  Dset[3]->chans.remove(3);
  heard.clear();
  DataAccessor::newFile(3, -1);
  EXPECT_EQ(2, a.chanNum());
  EXPECT_EQ(&Dset[3]->chans[2], a.getChan());
  // Coordinates and labels are brought up to date before the one draw, which comes last and has
  // all sixteen low mask bits set.
  EXPECT_EQ((std::vector<std::string>{"a:coord", "a:dset", "a:chan", "a:curve", "a:loc", "a:draw65535"}), heard);
}

TEST_F(AccessorTest, DefectListGoesToDataSetHandlersFirst) {
  // The handler is never registered by hand; constructing it is enough to be reached.
  struct Handler : DataSetHandler {
    void setDefectList() override { heard.push_back("handler:defects"); }
  } handler;
  Spy a("a"), off("off", 0, 0, false);
  heard.clear();
  DataAccessor::setAllDefectList();
  EXPECT_EQ((std::vector<std::string>{"handler:defects", "a:defects", "off:defects"}), heard);
}

TEST_F(AccessorTest, AViewDestroyedDuringAFanOutIsNotCalledAndOneMadeIsNot) {
  Spy a("a");
  // This spy is on the heap so that the callback can delete it. It stands between the other two in
  // the list, so the walk must pass over the gap and still reach the last one without calling it
  // twice.
  Spy *b = new Spy("b");
  Spy *made = nullptr;
  Spy c("c");
  a.onDraw = [&] {
    delete b;
    made = new Spy("new", 0, 0, false);
    // The flag is set directly because activate(true) would label the view and add its own notices
    // to the list. The new view would match the draw, so its silence shows that the walk leaves
    // out views added after it began.
    made->active = true; // active, yet made during the walk
  };
  heard.clear();
  DataAccessor::drawAllData(0, -1, 1);
  EXPECT_EQ((std::vector<std::string>{"a:draw1", "c:draw1"}), heard);
  delete made;
}

TEST_F(AccessorTest, IncChanStepsWrapsAndTogglesTheAxis) {
  Spy a("a", 2, 0); // data set 2 has channels 0..3
  MouseEvent left = Press(Event::MOUSE_LEFT), right = Press(Event::MOUSE_RIGHT), middle = Press(Event::MOUSE_MIDDLE);
  a.incChan(&right);
  EXPECT_EQ(3, a.chanNum()) << "channel 0 wraps to the last";
  a.incChan(&left);
  EXPECT_EQ(0, a.chanNum()) << "the last wraps to channel 0";
  heard.clear();
  // On channel 0 the middle button flips the axis between 1 and 0 and leaves the channel alone.
  // The view must then refresh its coordinates and labels and redraw, although its binding is
  // unchanged.
  a.incChan(&middle);
  EXPECT_EQ(0, a.axis);
  EXPECT_EQ(0, a.chanNum());
  EXPECT_EQ((std::vector<std::string>{"a:coord", "a:chan", "a:curve", "a:draw65535"}), heard);
  a.incChan(&middle);
  EXPECT_EQ(1, a.axis);
  MouseEvent release;
  release.kind = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
  a.incChan(&release);
  EXPECT_EQ(0, a.chanNum()) << "only presses step";
}

TEST_F(AccessorTest, IncChanWithShiftStepsAmongTheSameFrequencyAndWithCtrlTheSameCoil) {
  Spy a("a", 3, 1); // data set 3: channels 0..4; frequencies 0,100,0,100,0; coils 0,1,2,0,1
  MouseEvent shifted = Press(Event::MOUSE_LEFT, Event::MODIFIER_SHIFT);
  // Shift keeps to channels with the frequency of the current one. From channel 1 at 100 the next
  // is 3, passing over 2 at 0, and the step after that wraps back to 1.
  a.incChan(&shifted);
  EXPECT_EQ(3, a.chanNum());
  EXPECT_EQ(0, shifted.modifiers) << "the modifiers are cleared";
  MouseEvent shiftedAgain = Press(Event::MOUSE_LEFT, Event::MODIFIER_SHIFT);
  a.incChan(&shiftedAgain);
  EXPECT_EQ(1, a.chanNum()) << "wraps among channels 1 and 3";
  MouseEvent control = Press(Event::MOUSE_RIGHT, Event::MODIFIER_CONTROL);
  // Ctrl keeps to the same probe coil. Channel 1 has coil 1, as does channel 4, so a step down
  // from the lower of the two wraps to 4.
  a.incChan(&control);
  EXPECT_EQ(4, a.chanNum()) << "coil 1: channels 1 and 4";
}

TEST_F(AccessorTest, IncChanWithOneChannelChangesNothing) {
  // Data set 0 starts with two channels, so one is left and a step has nowhere else to go.
  Dset[0]->chans.remove(1);
  Spy a("a", 0, 0);
  MouseEvent left = Press(Event::MOUSE_LEFT);
  a.incChan(&left);
  EXPECT_EQ(0, a.chanNum());
}

TEST_F(AccessorTest, IncDsetNeedsShiftAndStepsByOne) {
  Spy a("a", 3, 0);
  BoxRecorder boxes;
  MouseEvent plain = Press(Event::MOUSE_LEFT);
  // Without Shift the press leaves the data set alone and puts up a message instead. With Shift it
  // steps by one, since here the key gives permission and must not also act as the step of ten
  // that it means for groups.
  a.incDset(&plain, nullptr);
  EXPECT_EQ(3, a.dsetNum());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Press Shifted to change DataSet.", boxes.lastText());
  MouseEvent shifted = Press(Event::MOUSE_LEFT, Event::MODIFIER_SHIFT);
  a.incDset(&shifted, nullptr);
  EXPECT_EQ(0, a.dsetNum()) << "one step, not ten: the modifiers were cleared; 3 wraps to 0";
  MouseEvent back = Press(Event::MOUSE_RIGHT, Event::MODIFIER_SHIFT);
  a.incDset(&back, nullptr);
  EXPECT_EQ(3, a.dsetNum());
}

TEST_F(AccessorTest, IncGroupStepsAmongTheDataSetsGroups) {
  Spy a("a", 3, 0); // two groups: 0 Hz and 100 Hz
  ASSERT_EQ(2, Dset[3]->numGroup());
  MouseEvent left = Press(Event::MOUSE_LEFT);
  a.incGroup(&left);
  EXPECT_EQ(1, a.group_num);
  a.incGroup(&left);
  EXPECT_EQ(0, a.group_num);
}

TEST_F(AccessorTest, ActivatingBindsAndLabels) {
  Spy a("a", 1, 0, false);
  heard.clear();
  a.activate(true);
  // Activating refreshes coordinates and labels but draws nothing. Deactivating is silent, and
  // from then on isMatch fails even for the data set and channel the view is still bound to.
  EXPECT_EQ((std::vector<std::string>{"a:coord", "a:dset", "a:chan", "a:loc", "a:curve"}), heard);
  heard.clear();
  a.activate(false);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(a.isMatch(1, 0));
}

TEST_F(AccessorTest, TheStepValueRuleOnTwelveGroups) {
  DataSet *ds = Dset[0];
  ds->chans.clear();
  // Twelve distinct frequencies give twelve groups, numbered 0 to 11, enough for a step of ten to
  // land inside the range in some cases and outside it in others.
  for (int c = 0; c < 12; ++c) {
    Channel &ch = ds->chans.add(Channel(L"RAW"));
    ch.number = c;
    ch.freq = 1000 * (c + 1);
    ch.setNumPoint(5);
  }
  ds->updateChannelGroups();
  ASSERT_EQ(12, ds->numGroup());
  Spy a("a", 0, 0);
  int const S = Event::MODIFIER_SHIFT, C = Event::MODIFIER_CONTROL;
  // Left steps up and right steps down, by one or with Shift by ten, and middle goes to 0. A
  // result outside 0 to 11 is not carried over by remainder: left ends at 0 and right at 11. So 9
  // + 10 = 19 gives 0, not 7, and 8 - 10 = -2 gives 11. A start outside the range follows the same
  // rule: -4 + 1 = -3 gives 0 and 40 - 1 = 39 gives 11.
  struct Case {
    int from, button, modifiers, to;
  } cases[] = {
      {3, Event::MOUSE_LEFT, 0, 4},       {11, Event::MOUSE_LEFT, 0, 0},       {0, Event::MOUSE_RIGHT, 0, 11},
      {5, Event::MOUSE_MIDDLE, 0, 0},     {1, Event::MOUSE_LEFT, S, 11},       {2, Event::MOUSE_LEFT, S, 0},
      {9, Event::MOUSE_LEFT, S, 0},       {8, Event::MOUSE_RIGHT, S, 11},      {10, Event::MOUSE_RIGHT, S, 0},
      {3, Event::MOUSE_LEFT, C, 0},       {3, Event::MOUSE_RIGHT, S | C, 11},  {-4, Event::MOUSE_LEFT, 0, 0},
      {40, Event::MOUSE_RIGHT, 0, 11},
  };
  for (auto const &c : cases) {
    // Written directly, so each row starts from its own group whatever the row before it left,
    // including the starts of -4 and 40 outside the range.
    a.group_num = c.from;
    MouseEvent e = Press(c.button, c.modifiers);
    a.incGroup(&e);
    EXPECT_EQ(c.to, a.group_num) << c.from << " button " << c.button << " modifiers " << c.modifiers;
  }
}
