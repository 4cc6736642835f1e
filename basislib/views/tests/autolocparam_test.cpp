// Auto-locate parameters and their "*.loc" files: written byte for byte,
// older sets and training signals read and written back in the newest form,
// damaged training signals mended or left out, failures that leave the
// parameters as they were, and the records' own operations.
#include <basislib/autolocparam.h>
#include "autolocbytes.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

using namespace autolocbytes;

namespace {

typedef std::vector<std::pair<int, int>> Points;

Points PointsOf(AutoLocTrainSig const &s) {
  Points out;
  for (int i = 0; i < s.numPoint(); ++i) out.emplace_back(s[i].x, s[i].y);
  return out;
}

std::vector<int> OrderOf(AutoLocTrainSig const &s) {
  std::vector<int> out;
  for (int i = 0; i < s.order.getCount(); ++i) out.push_back(s.order[i]);
  return out;
}

JArray<JPoint<int>> Channel(Points const &points) {
  JArray<JPoint<int>> out;
  for (auto const &p : points) out.add(JPoint<int>(p.first, p.second));
  return out;
}

// Fills the fields directly, without the centring, sorting or checks of the channel constructor,
// so a test can also build a signal whose order is empty or whose radius does not fit its points.
AutoLocTrainSig Sig(int channel, double radius, Points const &points, std::vector<int> const &order) {
  AutoLocTrainSig s;
  s.channel = channel;
  s.max_radius = radius;
  for (auto const &p : points) s.points.add(JPoint<int>(p.first, p.second));
  for (int k : order) s.order.add(k);
  return s;
}

// Two sets: the first with a tube-end type and a support type with training signals.
AutoLocParam Sample() {
  AutoLocParam p;
  // Asking for set 1 also makes set 0 with its defaults, which is why the expected records begin
  // with a default set.
  AutoLocSet &s = p.getSet(1);
  s.loc_chan = 4;
  s.threshold = 2500;
  s.delta = 5;
  s.ppi = 40;
  s.begin_pos = 0.25;
  AutoLocLand teh(JString("TEH"));
  teh.channel = 2;
  AutoLocLand tsp(JString("TSP"));
  tsp.channel = 7;
  tsp.active = false;
  tsp.tolerance = 0.35;
  // The coordinate -70000 does not fit in 16 bits, so a file field that narrow would spoil the
  // round trip.
  tsp.train_sigs.add(Sig(7, 5.0, {{3, 4}, {-70000, 1}, {0, 0}}, {1, 0, 2}));
  tsp.train_sigs.add(Sig(6, 1.0, {{1, 0}}, {0}));
  s.addElement(teh);
  s.addElement(tsp);
  return p;
}

// The same content as Sample(), built from the test's own record types. The store test compares
// bytes with it and the load test reads it, so a value changed in one function must be changed in
// the other.
std::vector<SetRec> SampleRecords() {
  SetRec first; // the default set made on the way to set 1
  SetRec second;
  second.locChan = 4;
  second.threshold = 2500;
  second.delta = 5;
  second.ppi = 40;
  second.beginPos = 0.25;
  TypeRec teh{L"TEH", 2, true, 0.2, {}};
  TypeRec tsp{L"TSP", 7, false, 0.35, {}};
  tsp.sigs = {{2, 7, 5.0, {{3, 4}, {-70000, 1}, {0, 0}}, {1, 0, 2}}, {2, 6, 1.0, {{1, 0}}, {0}}};
  second.types = {teh, tsp};
  return {first, second};
}

class AutoLocFileTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  // Uses one file name for all calls, so a second call overwrites the first file. Load the
  // returned path before asking for another.
  JString file(ByteWriter const &w) {
    w.saveTo(tmp.file(L"params.loc"));
    return tmp.jfile(L"params.loc");
  }
};

} // namespace

TEST(AutoLocParam, FileTypeIsSetWhenTheLibraryLoads) {
  EXPECT_EQ(JString("AutoLocate Param 5.0"), AutoLocParam::file_type);
}

TEST(AutoLocParam, NewRecordsHoldTheirDefaults) {
  AutoLocParam p;
  EXPECT_EQ(0, p.sets.getCount());
  EXPECT_EQ(-1, p.teh_index);
  EXPECT_EQ(-1, p.tec_index);
  AutoLocSet &s = p.getSet(2);
  EXPECT_EQ(3, p.sets.getCount()) << "sets up to the one asked for";
  EXPECT_EQ(-1, s.loc_chan);
  EXPECT_EQ(6000, s.threshold);
  EXPECT_EQ(3, s.delta);
  EXPECT_EQ(30, s.ppi);
  EXPECT_EQ(0.5, s.begin_pos);
  AutoLocLand l;
  EXPECT_EQ(0, l.channel);
  EXPECT_EQ(0.2, l.tolerance);
  EXPECT_TRUE(l.active);
  AutoLocTrainSig t;
  EXPECT_EQ(0, t.channel);
  EXPECT_EQ(0.0, t.max_radius);
}

TEST(AutoLocParam, SetsFindTypesByNameAndTubeEndsByType) {
  AutoLocSet s;
  // TSP stands at indexes 0 and 3: the lookup must return the first of them, and the two must
  // compare equal although they are separate records.
  for (char const *name : {"TSP", "TEC", "AVB", "TSP"}) s.addElement(AutoLocLand(JString(name)));
  EXPECT_EQ(0, s.lookupInfo(JString("TSP")));
  EXPECT_EQ(2, s.lookupInfo(JString("AVB")));
  EXPECT_EQ(-1, s.lookupInfo(JString("TEH")));
  EXPECT_TRUE(s[1].isTubeEnd());
  EXPECT_FALSE(s[0].isTubeEnd());
  EXPECT_TRUE(s[0] == s[3]) << "types compare by name";
}

TEST(AutoLocParam, CopiesAreDeep) {
  AutoLocParam p = Sample();
  p.teh_index = 4;
  AutoLocParam copy(p);
  AutoLocParam assigned;
  assigned = p;
  // Changes the original after both copies were made, down to a point inside a training signal. A
  // copy that shared an array at some level would show 99 instead of 3.
  p.sets[1].types[1].train_sigs[0].points[0].x = 99;
  p.sets[1].threshold = 1;
  for (AutoLocParam const *c : {&copy, &assigned}) {
    EXPECT_EQ(3, c->sets[1].types[1].train_sigs[0].points[0].x);
    EXPECT_EQ(2500, c->sets[1].threshold);
    EXPECT_EQ(4, c->teh_index);
  }
}

TEST(AutoLocSig, CentreLengthAndOverlap) {
  // Both ends belong to a signal: 10 to 20 holds 11 points, and a and b overlap because they share
  // point 20. For d, -3 / 2 gives -1, not -2.
  AutoLocSig a{10, 20}, b{20, 30}, c{21, 25}, d{-3, 0};
  EXPECT_EQ(15, a.getCenter());
  EXPECT_EQ(-1, d.getCenter()) << "halved towards zero";
  EXPECT_EQ(11, a.numPoint());
  EXPECT_TRUE(a.doesOverlap(b));
  EXPECT_TRUE(b.doesOverlap(a));
  EXPECT_FALSE(a.doesOverlap(c));
  EXPECT_TRUE(a.noOverlap(c));
  AutoLocSig same = a;
  EXPECT_FALSE(same == a) << "signals are the same only when they are one object";
}

TEST(AutoLocTrainSig, BuiltFromAChannelDropsRepeatsAndCentresOnTheMean) {
  // Points 1 to 5 of the channel: (4,4) repeats; the mean (-7/4, 10/4) truncates to (-1, 2).
  JArray<JPoint<int>> chan = Channel({{100, 100}, {0, 0}, {4, 4}, {4, 4}, {-10, 2}, {-1, 4}, {50, 50}});
  // Both ends of the range count. The repeat must go before the mean is taken: with (4,4) counted
  // twice the mean would be (-3/5, 14/5), which truncates to (0, 2) and shifts the x of the points
  // by one.
  AutoLocTrainSig s(3, chan, 1, 5);
  EXPECT_EQ(3, s.channel);
  EXPECT_EQ((Points{{1, -2}, {5, 2}, {-9, 0}, {0, 2}}), PointsOf(s));
  EXPECT_DOUBLE_EQ(9.0, s.max_radius);
  // About the new origin the squared radii are 5, 29, 81 and 4, so the indexes by decreasing
  // radius are 2, 1, 0, 3.
  EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), OrderOf(s)) << "by decreasing radius";
  JRECT r = s.getRect();
  EXPECT_EQ(-9, r.left);
  // The right and bottom edges are the largest coordinates themselves, not one past them.
  EXPECT_EQ(5, r.right);
  EXPECT_EQ(-2, r.top);
  EXPECT_EQ(2, r.bottom);
}

TEST(AutoLocTrainSig, OrderComesFromAnExchangeSortOfTheRadii) {
  // Radii 2, 3, 2, 3: the exchange sort leaves the two radii of 2 in the order 2, 0.
  AutoLocTrainSig s = Sig(0, 3.0, {{2, 0}, {3, 0}, {0, 2}, {0, -3}}, {});
  s.sortOrder();
  // Starting from 0, 1, 2, 3, the first pass swaps 0 and 1, giving 1, 0, 2, 3. The second swaps 0
  // with 3, giving 1, 3, 2, 0. Equal radii are not swapped. A stable sort would end in 0, 2, so
  // replacing the algorithm can change the order that is stored.
  EXPECT_EQ((std::vector<int>{1, 3, 2, 0}), OrderOf(s));
  EXPECT_TRUE(s.isOrderValid());
}

TEST(AutoLocTrainSig, RangeOutsideTheChannelIsKeptWithinIt) {
  JArray<JPoint<int>> chan = Channel({{2, 0}, {4, 0}});
  // From -5 to 10 is cut to the channel's two points. A range wholly beyond the channel, or an
  // empty channel, gives a signal without points, and then there is no mean to divide for.
  EXPECT_EQ(2, AutoLocTrainSig(0, chan, -5, 10).numPoint());
  EXPECT_EQ(0, AutoLocTrainSig(0, chan, 5, 10).numPoint());
  EXPECT_EQ(0, AutoLocTrainSig(0, JArray<JPoint<int>>(), 0, 3).numPoint());
}

TEST(AutoLocTrainSig, RectangleAlwaysHoldsTheOrigin) {
  // Both points lie right of and below the origin, so left and top stay 0 instead of becoming 3
  // and 4.
  AutoLocTrainSig s = Sig(0, 0, {{3, 4}, {5, 9}}, {1, 0});
  JRECT r = s.getRect();
  EXPECT_EQ(0, r.left);
  EXPECT_EQ(0, r.top);
  EXPECT_EQ(5, r.right);
  EXPECT_EQ(9, r.bottom);
}

TEST(AutoLocLand, LongerTrainingSignalsSortFirst) {
  AutoLocLand l;
  for (int n : {2, 5, 1, 3}) {
    Points pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(i, 0);
    l.train_sigs.add(Sig(0, 0, pts, {}));
  }
  l.train_sigs.sort(AutoLocLand::cmp_tsig);
  std::vector<int> lengths;
  for (int i = 0; i < l.numTrainSig(); ++i) lengths.push_back(l.train_sigs[i].numPoint());
  EXPECT_EQ((std::vector<int>{5, 3, 2, 1}), lengths);
}

TEST_F(AutoLocFileTest, StoresEverySetByteForByte) {
  AutoLocParam p = Sample();
  EXPECT_TRUE(p.store(tmp.jfile(L"out.loc")));
  EXPECT_EQ(0u, boxes.count());
  std::vector<uint8_t> written = ReadFileBytes(tmp.file(L"out.loc"));
  EXPECT_EQ(LocFile(SampleRecords()).get(), written) << HexDump(written);
}

TEST_F(AutoLocFileTest, LoadReplacesTheSetsWithTheFilesWhole) {
  AutoLocParam p;
  // Five sets beforehand against two in the file: sets left over from before would show in the
  // count.
  p.getSet(4).ppi = 1;
  p.teh_index = 6;
  ASSERT_TRUE(p.load(file(LocFile(SampleRecords()))));
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(2, p.sets.getCount());
  AutoLocSet &s = p.sets[1];
  EXPECT_EQ(4, s.loc_chan);
  EXPECT_EQ(0.25, s.begin_pos);
  ASSERT_EQ(2, s.size());
  EXPECT_FALSE(s[1].active);
  EXPECT_EQ(0.35, s[1].tolerance);
  EXPECT_EQ((Points{{3, 4}, {-70000, 1}, {0, 0}}), PointsOf(s[1].train_sigs[0]));
  EXPECT_EQ((std::vector<int>{1, 0, 2}), OrderOf(s[1].train_sigs[0]));
  EXPECT_EQ(6, p.teh_index) << "the tube-end indices are not stored";
}

TEST_F(AutoLocFileTest, VersionOneSetTakesTheTubeEndDefaults) {
  SetRec old;
  old.version = 1;
  // The value 9 stays in the test's record and must not appear after loading. The spacing of 55 is
  // in the file and must still come through beside the defaulted fields.
  old.locChan = 9; // not written by version 1
  old.ppi = 55;
  AutoLocParam p;
  ASSERT_TRUE(p.load(file(LocFile({old}))));
  EXPECT_EQ(-1, p.sets[0].loc_chan);
  EXPECT_EQ(6000, p.sets[0].threshold);
  EXPECT_EQ(3, p.sets[0].delta);
  EXPECT_EQ(55, p.sets[0].ppi);
}

TEST_F(AutoLocFileTest, VersionOneTrainingSignalIsWrittenBackAsVersionTwo) {
  SetRec s;
  TypeRec t{L"TSP", 1, true, 0.2, {}};
  t.sigs = {{1, 1, 7.6, {{-3, 7}, {2, -1}}, {0, 1}}};
  s.types = {t};
  AutoLocParam p;
  ASSERT_TRUE(p.load(file(LocFile({s}))));
  EXPECT_EQ((Points{{-3, 7}, {2, -1}}), PointsOf(p.sets[0][0].train_sigs[0]));
  ASSERT_TRUE(p.store(tmp.jfile(L"again.loc")));
  // The version is the one difference allowed. The radius of 7.6 has to be carried over from the
  // file, since working it out again from (-3, 7) would give about 7.62 and other bytes.
  s.types[0].sigs[0].version = 2;
  EXPECT_EQ(LocFile({s}).get(), ReadFileBytes(tmp.file(L"again.loc")));
}

TEST_F(AutoLocFileTest, TrainingSignalWithABrokenOrderGetsItsOrderFromTheRadii) {
  Points pts = {{1, 0}, {0, -5}, {3, 0}};
  // The radii are 1, 5 and 3, so by decreasing radius the points come as 1, 2, 0. The first case
  // below is a valid permutation but not in that order, which shows that a usable stored order is
  // not sorted again.
  std::vector<int> radiusOrder = {1, 2, 0};
  struct Case {
    std::vector<int> stored;
    std::vector<int> read;
  } cases[] = {
      {{2, 0, 1}, {2, 0, 1}},      // a permutation stays as stored
      {{1, 2}, radiusOrder},       // too short
      {{1, 2, 0, 0}, radiusOrder}, // too long
      {{1, 1, 0}, radiusOrder},    // a point twice
      {{1, 3, 0}, radiusOrder},    // beyond the points
      {{-1, 2, 0}, radiusOrder},   // negative
  };
  for (auto const &c : cases) {
    SetRec s;
    TypeRec t{L"TSP", 0, true, 0.2, {}};
    t.sigs = {{2, 0, 5.0, pts, c.stored}};
    s.types = {t};
    AutoLocParam p;
    ASSERT_TRUE(p.load(file(LocFile({s}))));
    EXPECT_EQ(c.read, OrderOf(p.sets[0][0].train_sigs[0]));
  }
}

TEST_F(AutoLocFileTest, TrainingSignalWithoutPointsIsLeftOut) {
  SetRec s;
  TypeRec t{L"TSP", 0, true, 0.2, {}};
  // Signals without points stand before and after the good one, in both versions, and the last
  // even has an order entry. The reader must still consume their fields to stay in step with the
  // file. The radius of 2.0 identifies the survivor.
  t.sigs = {{2, 0, 0.0, {}, {}}, {2, 0, 2.0, {{2, 0}}, {0}}, {1, 0, 0.0, {}, {3}}};
  s.types = {t};
  AutoLocParam p;
  ASSERT_TRUE(p.load(file(LocFile({s}))));
  ASSERT_EQ(1, p.sets[0][0].numTrainSig());
  EXPECT_EQ(2.0, p.sets[0][0].train_sigs[0].max_radius);
}

TEST_F(AutoLocFileTest, FileThatCannotBeReadWholeLeavesTheParameters) {
  std::vector<uint8_t> whole = LocFile(SampleRecords()).get();
  ByteWriter cut;
  // The damage is at the very end, after a complete first set. Loading straight into the live
  // parameters would have changed them before the failure is noticed.
  cut.bytes(std::vector<uint8_t>(whole.begin(), whole.end() - 10));
  ByteWriter other;
  // Another file type in the header, which must be refused just like a file cut short.
  other.fileHeader(L"AutoLocate Param 4.0", 1, 0).i32(1).i32(1).i32(0);
  for (ByteWriter const *w : {&cut, &other}) {
    // Forgets the boxes of the previous pass, so that the count of one below belongs to this load.
    boxes.clear();
    AutoLocParam p;
    p.getSet(0).ppi = 77;
    EXPECT_FALSE(p.load(file(*w)));
    ASSERT_EQ(1u, boxes.count());
    // Position 0 means that the text begins with this sentence and a blank line; what follows it
    // is left open.
    EXPECT_EQ(0u, boxes.lastText().find("Could not load auto-locate parameters.\n\n")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1006)"));
    ASSERT_EQ(1, p.sets.getCount());
    EXPECT_EQ(77, p.sets[0].ppi);
  }
  boxes.clear();
  AutoLocParam p;
  EXPECT_FALSE(p.load(tmp.jfile(L"missing.loc")));
  EXPECT_EQ(1u, boxes.count()) << "a missing file is reported too";
}

TEST_F(AutoLocFileTest, StoreThatFailsSaysSo) {
  ByteWriter blocker;
  blocker.u8(0);
  // A plain file takes the name that the path below uses as a folder, so the output file cannot be
  // created there.
  blocker.saveTo(tmp.file(L"plain"));
  AutoLocParam p = Sample();
  EXPECT_FALSE(p.store(tmp.jfile(L"plain\\x.loc")));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store auto-locate parameters.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1007)"));
}

// Mutated files load without a crash, a hang or memory out of proportion to
// their size, and leave only training signals that can be matched.
TEST_F(AutoLocFileTest, FuzzedFilesLoadSafely) {
  // A version 1 set with a version 1 training signal joins the sample, so that mutations also
  // reach the reading of the older layouts.
  SetRec old;
  old.version = 1;
  TypeRec t{L"TEC", 3, true, 0.5, {}};
  t.sigs = {{1, 3, 4.0, {{1, 2}, {-3, 4}, {0, 0}}, {1, 0, 2}}};
  old.types = {t};
  std::vector<SetRec> records = SampleRecords();
  records.push_back(old);
  int unmatchable = 0;
  FuzzTally tally = RunObjectFuzzDriver<AutoLocParam>(
      {MakeFuzzSeed("sets", LocFile(records))}, 400, 701, FuzzBounds(), [&](AutoLocParam &p, std::wstring const &path) {
        bool read = p.load(JString(path.c_str()));
        // Runs after a refused load too: whatever the parameters hold then must be as usable as
        // after a good one.
        for (int s = 0; s < p.sets.getCount(); ++s)
          for (int k = 0; k < p.sets[s].size(); ++k)
            for (int i = 0; i < p.sets[s][k].numTrainSig(); ++i) {
              AutoLocTrainSig const &sig = p.sets[s][k].train_sigs[i];
              // Adds one for a signal that has no points or whose order is not a permutation of
              // them. The total is checked after the run.
              unmatchable += sig.numPoint() == 0 || !sig.isOrderValid();
            }
        return read;
      });
  // Some files must load and some must be refused. If none loaded, the count of unmatchable
  // signals could be zero simply because there was nothing to look at.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
  EXPECT_EQ(0, unmatchable);
}
