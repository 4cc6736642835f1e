// Channels: frequency texts and name splitting, rotation and volts, data
// shifts, curves and the next measurement type, the stored form of every
// version, parameter blocks of the wrong size, colour schemes and groups.
#include "basisbytes.h"
#include "basistest.h"
#include <basislib/channel.h>
#include <basislib/colorscheme.h>
#include <gtest/gtest.h>
#include <climits>
#include <tavik/japp.h>
#include <tavik/jevent.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/recordio.h>
#include <cstring>

using namespace basisbytes;

namespace {
// The types have to be loaded before a Channel is made, because channels, curves and measurements
// are looked up by type names such as RAW, DIFF and ZQA.
class ChannelTest : public ::testing::Test {
protected:
  TempDir tmp;
  void SetUp() override { LoadTreeTypes(); }
};

// setNumPoint makes room first; the loop then writes to places that exist.
Channel WithPoints(std::vector<JPoint<int>> const &pts) {
  Channel c(L"RAW");
  c.setNumPoint(static_cast<int>(pts.size()));
  for (size_t i = 0; i < pts.size(); ++i) c.points[static_cast<int>(i)] = pts[i];
  return c;
}

// The button is a bit joined to the press kind, so one field tells both what happened and with
// which button.
MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

// The raw bytes of a parameter block, in the form the record helpers take.
std::vector<uint8_t> Bytes(JArray<char> const &block) {
  return std::vector<uint8_t>(block.items, block.items + block.getCount());
}
} // namespace

// The unit changes at exactly 1000, and the value is not rounded up into the next one: 999999
// stays 999.999 KHz. A negative value is not scaled at all, so -5000 stays in Hz.
TEST(FormatFreq, UnitsByMagnitude) {
  struct Case {
    double hz;
    wchar_t const *text;
  } cases[] = {{999, L"999 Hz"}, {1000, L"1 KHz"}, {2500000, L"2.5 MHz"}, {1000000000, L"1 GHz"},
               {-5000, L"-5000 Hz"}, {400000, L"400 KHz"}, {999999, L"999.999 KHz"}};
  for (auto const &c : cases) EXPECT_EQ(JString(c.text), FormatFreq(c.hz)) << c.hz;
}

// Leading blanks are skipped, and whatever follows the digits is ignored, so Diff3x gives Diff and
// 3. A missing number gives 0 and missing letters give an empty text.
TEST(SplitChanName, LettersThenNumber) {
  struct Case {
    wchar_t const *text;
    wchar_t const *letters;
    int number;
  } cases[] = {{L"  CH12", L"CH", 12}, {L"Diff3x", L"Diff", 3}, {L"abc", L"abc", 0}, {L"17", L"", 17}, {L"", L"", 0}};
  for (auto const &c : cases) {
    wchar_t letters[32];
    // Starts at -1 so that the 0 for a missing number is seen to be written, not left over.
    int number = -1;
    SplitChanName(c.text, letters, number);
    EXPECT_STREQ(c.letters, letters);
    EXPECT_EQ(c.number, number);
  }
}

// The angle is 180 degrees minus the direction of the rotated segment. With rotation 90, the
// segment to (0, 10) turns to (-10, 0), whose direction is 180, which gives 0. For (3, 4) without
// rotation the direction is 53.13, which gives 126.87. Rotation leaves the amplitude alone.
TEST_F(ChannelTest, VoltsAndAngleOfASegment) {
  struct Case {
    int rotation;
    JPoint<int> to;
    int amplitude;
    double angle;
  } cases[] = {{0, {10, 0}, 10, 180}, {0, {-10, 0}, 10, 0}, {0, {0, 10}, 10, 90},
               {90, {0, 10}, 10, 0},  {90, {0, -10}, 10, 180}, {0, {3, 4}, 5, 180 - 53.130102354155978}};
  for (auto const &k : cases) {
    Channel c = WithPoints({{0, 0}, k.to});
    c.rotation = k.rotation;
    c.volts_per_unit = 0.5;
    double volts = -1, angle = -1;
    EXPECT_EQ(k.amplitude, c.getVolts(0, 1, &volts, &angle));
    EXPECT_DOUBLE_EQ(k.amplitude * 0.5, volts);
    EXPECT_NEAR(k.angle, angle, 1e-9) << k.rotation << " " << k.to.x << "," << k.to.y;
  }
}

// The difference between the two ends, 4294967295, does not fit an int, so it must be taken in a
// wider type and the amplitude held at INT_MAX (2147483647). The volts come from that limited
// amplitude, not from the true distance.
TEST_F(ChannelTest, TheAmplitudeOfPointsAtTheEndsOfTheRangeStopsAtTheLargestInt) {
  Channel c = WithPoints({{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}});
  c.volts_per_unit = 1;
  double volts = 0, angle = 0;
  EXPECT_EQ(INT_MAX, c.getVolts(0, 1, &volts, &angle)) << "6.07e9 apart";
  EXPECT_EQ(static_cast<double>(INT_MAX), volts);
  EXPECT_EQ(INT_MAX, c.getVolts(0, 2, nullptr, nullptr)) << "4.29e9 apart";
  EXPECT_EQ(INT_MAX, c.getVolts(2, 1, nullptr, nullptr)) << "exactly 4294967295 apart";
}

// One point given twice, an index equal to the number of points and a negative index all count as
// no segment. The outputs are then set to 0, not left alone, and either may be null.
TEST_F(ChannelTest, VoltsOfNoSegmentOrOutsideTheDataAreZero) {
  Channel c = WithPoints({{0, 0}, {10, 10}});
  double volts = -1, angle = -1;
  EXPECT_EQ(0, c.getVolts(1, 1, &volts, &angle));
  EXPECT_EQ(0, volts);
  EXPECT_EQ(0, angle);
  EXPECT_EQ(0, c.getVolts(0, 2, &volts, &angle));
  EXPECT_EQ(0, c.getVolts(-1, 1, nullptr, nullptr));
}

TEST_F(ChannelTest, RotationAndTheRotatedBalanceRoundTrip) {
  Channel c(L"RAW");
  c.rotation = 30;
  // 1000 times the cosine is 866.03 and is cut to 866.
  JPoint<int> r = c.rotatePoint(JPoint<int>(1000, 0));
  EXPECT_EQ(866, r.x);
  EXPECT_EQ(499, r.y) << "sin 30 degrees is a hair below 0.5 in double, and conversions truncate";
  c.rotation = 90;
  // The cosine of 90 degrees is not quite 0 in double, but the cut to int removes the tiny rest,
  // so quarter turns come out exact.
  EXPECT_EQ(JPoint<int>(0, 1000), c.rotatePoint(JPoint<int>(1000, 0)));
  EXPECT_EQ(JPoint<int>(-1000, 0), c.rotatePoint(JPoint<int>(0, 1000)));
  c.rotation = 30;
  // Rotating and turning back both cut to whole numbers, so the balance may come back one off in
  // either axis.
  for (JPoint<int> b : {JPoint<int>(1234, -567), JPoint<int>(-20000, 3), JPoint<int>(7, 7)}) {
    c.bal = b;
    JPoint<int> rotated = c.getRotBal();
    c.setRotBal(rotated.x, rotated.y);
    EXPECT_LE(std::abs(c.bal.x - b.x), 1);
    EXPECT_LE(std::abs(c.bal.y - b.y), 1);
  }
}

TEST_F(ChannelTest, OffsetDataMovesPointsAndRemembers) {
  auto tenPoints = [] {
    Channel c(L"RAW");
    c.setNumPoint(10);
    for (int i = 0; i < 10; ++i) c.points[i] = JPoint<int>(i, -i);
    return c;
  };
  Channel c = tenPoints();
  // Point i moves to i + 3, so point 3 now holds the old point 0 and the last three drop off the
  // end. The second argument says whether the shift is recorded in data_offset.
  c.offsetData(3, true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i, c.points[i].x) << "points not overwritten keep their values";
  for (int i = 3; i < 10; ++i) EXPECT_EQ(i - 3, c.points[i].x);
  EXPECT_EQ(3, c.data_offset);

  Channel d = tenPoints();
  // A negative shift pulls points forward: point 0 gets the old point 4, and points 6 to 9 keep
  // their values because nothing lands on them. With false, data_offset stays 0.
  d.offsetData(-4, false);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(i + 4, d.points[i].x);
  for (int i = 6; i < 10; ++i) EXPECT_EQ(i, d.points[i].x);
  EXPECT_EQ(0, d.data_offset);

  Channel e = tenPoints();
  // A shift by the full length or more would leave nothing to move, so it is ignored like a shift
  // of 0, and data_offset does not change either.
  e.offsetData(10, true);
  e.offsetData(-10, true);
  e.offsetData(0, true);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(i, e.points[i].x);
  EXPECT_EQ(0, e.data_offset);
}

// Values outside 20 to 24000000 are moved to the nearer limit.
TEST_F(ChannelTest, SpanIsBounded) {
  Channel c(L"RAW");
  c.span = 3;
  c.boundSpan();
  EXPECT_EQ(20, c.span);
  c.span = 30000000;
  c.boundSpan();
  EXPECT_EQ(24000000, c.span);
}

TEST_F(ChannelTest, DeletingCurvesMovesTheCurrentOne) {
  WithDataSets sets;
  Channel c(L"RAW");
  c.addCurve(L"ZQA");
  EXPECT_EQ(-1, c.curveNum()) << "adding does not choose";
  // addCurve leaves the choice at -1, and deleteCurve works on the current curve, so one has to be
  // chosen first.
  c.setCurve(Dset[0], 0);
  c.deleteCurve(Dset[0]);
  EXPECT_EQ(-1, c.curveNum());
  EXPECT_EQ(nullptr, c.currentCurve());

  // Three curves with the last one current. Deleting index 2 leaves 0 and 1, so the index has to
  // step back to 1; the description "curve 1" proves which curve is meant.
  for (int i = 0; i < 3; ++i) c.addCurve(L"ZQA")->desc.set("curve %d", i);
  c.setCurve(Dset[0], 2);
  c.deleteCurve(Dset[0]);
  EXPECT_EQ(1, c.curveNum());
  EXPECT_EQ(JString(L"curve 1"), c.curveDesc());
  EXPECT_EQ(JString(L"ZQA"), c.curveTypeName());
}

// Left steps forward and right steps back, wrapping at both ends: with three curves, 2 goes to 0
// and 0 goes to 2. Without curves the index has to stay at -1.
TEST_F(ChannelTest, IncCurveStepsWithWrapAround) {
  WithDataSets sets;
  Channel c(L"RAW");
  MouseEvent left = Press(Event::MOUSE_LEFT), right = Press(Event::MOUSE_RIGHT);
  c.incCurve(Dset[0], &left);
  EXPECT_EQ(-1, c.curveNum()) << "no curves, nothing to step";
  for (int i = 0; i < 3; ++i) c.addCurve(L"ZQA");
  c.setCurve(Dset[0], 2);
  c.incCurve(Dset[0], &left);
  EXPECT_EQ(0, c.curveNum());
  c.incCurve(Dset[0], &right);
  EXPECT_EQ(2, c.curveNum());
}

TEST_F(ChannelTest, NextMeasTypeAlternatesOrFollowsTheCurveType) {
  WithDataSets sets;
  Channel c(L"RAW");
  // Without a curve, Vpp and Vmr take turns, and a channel not measured yet starts with Vpp.
  EXPECT_EQ(JString(L"Vpp"), c.nextMeasType());
  c.meas.type_name = L"Vpp";
  EXPECT_EQ(JString(L"Vmr"), c.nextMeasType());
  c.meas.type_name = L"Vmr";
  EXPECT_EQ(JString(L"Vpp"), c.nextMeasType());

  // With a curve, its type's own list is stepped through and wraps after Vma. A type that is not
  // in the list, such as Vsl, starts again at the first entry.
  c.addCurve(L"ZQA"); // Vpp, Vmr, Vma
  c.setCurve(Dset[0], 0);
  struct Case {
    wchar_t const *now, *next;
  } cases[] = {{L"Vpp", L"Vmr"}, {L"Vmr", L"Vma"}, {L"Vma", L"Vpp"}, {L"Vsl", L"Vpp"}, {L"", L"Vpp"}};
  for (auto const &k : cases) {
    c.meas.type_name = k.now;
    EXPECT_EQ(JString(k.next), c.nextMeasType()) << Narrow(k.now);
  }
}

TEST_F(ChannelTest, PercentComesFromTheCurrentCurve) {
  WithDataSets sets;
  Channel c(L"RAW");
  c.meas.angle = 40;
  // A value left from before must be replaced by 0 when there is no current curve, not kept.
  c.pcnt = 7;
  c.getPcnt();
  EXPECT_EQ(0, c.pcnt) << "no curve";
  c.addCurve(L"ZQA");
  c.setCurve(Dset[0], 0);
  c.getPcnt();
  EXPECT_EQ(100, c.pcnt) << "a new ZQA curve gives 100 % at 40 degrees";
  c.meas.angle = 160;
  c.getPcnt();
  EXPECT_EQ(20, c.pcnt);
}

// Points, balls and curves sit in arrays of their own. Each is changed in the copy and checked in
// the original, because a shared array would let one channel overwrite the other.
TEST_F(ChannelTest, CopiesAreDeep) {
  Channel a = WithPoints({{1, 2}});
  a.meas.addBall(0, 255, 4);
  a.addCurve(L"ZQA")->desc = L"mine";
  Channel b(a);
  b.points[0].x = 9;
  b.meas.balls[0].point = 5;
  b.curves[0].desc = L"yours";
  EXPECT_EQ(1, a.points[0].x);
  EXPECT_EQ(0, a.meas.balls[0].point);
  EXPECT_EQ(JString(L"mine"), a.curves[0].desc);
}

// Stored form

namespace {
// A record with values unlike those of a new channel, so a field that was skipped is noticed. It
// has no curves; the tests add them.
ChannelRec FullRecord() {
  ChannelRec r;
  r.type = L"RAW";
  r.number = 3;
  r.type_number = 2;
  r.rotation = 45;
  r.span = 1234;
  r.freq = 300000;
  r.test_coil = 5;
  r.probe_coil = 6;
  r.context = 7;
  r.volts_per_unit = 0.125;
  r.data_offset = -9;
  r.curve_num = 0;
  r.meas.type = L"Vpp";
  r.meas.text = L" 1.25 Vpp  45\u00b0";
  r.meas.volts = 1.25;
  r.meas.angle = 45;
  r.meas.amplitude = 10;
  r.meas.balls = {{10, 255, 4}, {20, 65280, 3}};
  r.pcnt = 33;
  r.coil_mode = 2;
  r.fixed_bal = true;
  // Both saved values lie outside the range of 16 bits, so storing them too narrowly would show.
  r.saved_x = -70000;
  r.saved_y = 80000;
  r.y_factor = 2.5;
  r.aux_code = -3;
  return r;
}

// Leaves out the type, the parameter block and the curves, which the callers deal with. addBall
// appends, so the channel passed in must not have balls yet.
void SetFromRecord(Channel &c, ChannelRec const &r) {
  c.number = r.number;
  c.type_number = r.type_number;
  c.rotation = r.rotation;
  c.span = r.span;
  c.freq = r.freq;
  c.test_coil = r.test_coil;
  c.probe_coil = r.probe_coil;
  c.context = r.context;
  c.volts_per_unit = r.volts_per_unit;
  c.data_offset = r.data_offset;
  c.curve_num = r.curve_num;
  c.meas.type_name = r.meas.type.c_str();
  c.meas.text = r.meas.text.c_str();
  c.meas.volts = r.meas.volts;
  c.meas.angle = r.meas.angle;
  c.meas.amplitude = r.meas.amplitude;
  for (auto const &b : r.meas.balls) c.meas.addBall(b.point, b.color, b.size);
  c.pcnt = r.pcnt;
  c.coil_mode = r.coil_mode;
  c.fixed_bal = r.fixed_bal;
  c.saved_bal = JPoint<int>(r.saved_x, r.saved_y);
  c.y_factor = r.y_factor;
  c.aux_code = static_cast<short>(r.aux_code);
}
} // namespace

TEST_F(ChannelTest, WritesVersion6ByteForByte) {
  ChannelRec r = FullRecord();
  Channel c(L"RAW");
  SetFromRecord(c, r);
  // Set to values that must not turn up in the file; the expected bytes have no place for them.
  c.setNumPoint(5); // points, balance and mixed count are not stored
  c.bal = JPoint<int>(4, 4);
  DegCurve *curve = c.addCurve(L"ZQA");
  curve->desc = L"tube sheet";
  curve->curve_flag = 4;
  CurveRec k;
  k.flag = 4;
  k.desc = L"tube sheet";
  // Taken from the curve itself, so the test does not depend on what a new ZQA block contains.
  k.block = Bytes(curve->param);
  r.curves = {k};
  ByteWriter expected;
  ChannelRecord(expected, r);
  EXPECT_EQ(HexDump(expected.get()), HexDump(WrittenBytes(tmp, &c)));
}

TEST_F(ChannelTest, ReadsVersion6Whole) {
  ChannelRec r = FullRecord();
  CurveRec k;
  k.desc = L"d";
  // Borrows the block of a new ZQA curve from a temporary channel; Bytes copies it before that
  // channel is gone.
  k.block = Bytes(Channel(L"RAW").addCurve(L"ZQA")->param);
  r.curves = {k, k};
  ByteWriter w;
  ChannelRecord(w, r);
  Channel c(L"RAW");
  c.setNumPoint(4);
  EXPECT_EQ(0, ReadFromBytes(tmp, w, &c));
  Channel expected(L"RAW");
  SetFromRecord(expected, r);
  EXPECT_EQ(expected.span, c.span);
  EXPECT_EQ(6, c.probe_coil);
  EXPECT_EQ(JPoint<int>(-70000, 80000), c.saved_bal);
  EXPECT_EQ(-3, c.aux_code);
  EXPECT_EQ(2.5, c.y_factor);
  EXPECT_EQ(JString(L" 1.25 Vpp  45\u00b0"), c.meas.text);
  ASSERT_EQ(2, c.meas.numBall());
  EXPECT_EQ(FuzzyBall(20, 65280, 3), c.meas[1]);
  ASSERT_EQ(2, c.numCurve());
  EXPECT_EQ(JString(L"d"), c.curves[1].desc);
  EXPECT_EQ(4, c.numPoint()) << "reading keeps the points";
  EXPECT_EQ(ChanType::lookup(L"RAW"), c.type);
}

TEST_F(ChannelTest, OlderVersionsKeepWhatTheyLack) {
  struct Case {
    int version;
    int probe_coil;
    bool fixed_bal;
    JPoint<int> saved;
    double y_factor;
    short aux;
    int coil_mode;
  } cases[] = {
      {1, 5, false, {11, 12}, 9.0, 77, 99},     // nothing after the curves
      {2, 5, false, {11, 12}, 9.0, 77, 2},      // coil mode
      {3, 5, true, {-5, 7}, 9.0, 77, 2},        // fixed balance, saved balance in 16 bits
      {4, 5, true, {-5, 7}, 2.5, 77, 2},        // Y/X
      {5, 5, true, {-70000, 80000}, 2.5, -3, 2}, // saved balance in 32 bits, aux code
      {6, 6, true, {-70000, 80000}, 2.5, -3, 2}, // probe coil
  };
  for (auto const &k : cases) {
    ChannelRec r = FullRecord();
    r.version = k.version;
    // Versions 3 and 4 store the saved balance in 16 bits, where -70000 has no room, so smaller
    // values are used for them.
    if (k.version == 3 || k.version == 4) r.saved_x = -5, r.saved_y = 7;
    ByteWriter w;
    ChannelRecord(w, r);
    Channel c(L"RAW");
    // The preset values differ from those in the record, so a kept field can be told from one that
    // was read.
    c.probe_coil = 42;
    c.saved_bal = JPoint<int>(11, 12);
    c.y_factor = 9.0;
    c.aux_code = 77;
    c.coil_mode = 99;
    EXPECT_EQ(0, ReadFromBytes(tmp, w, &c)) << k.version;
    EXPECT_EQ(k.probe_coil, c.probe_coil) << k.version << ": older records repeat the test coil";
    EXPECT_EQ(k.fixed_bal, c.fixed_bal) << k.version;
    EXPECT_EQ(k.saved, c.saved_bal) << k.version;
    EXPECT_EQ(k.y_factor, c.y_factor) << k.version;
    EXPECT_EQ(k.aux, c.aux_code) << k.version;
    EXPECT_EQ(k.coil_mode, c.coil_mode) << k.version;
  }
}

TEST_F(ChannelTest, AStoredBlockOfAnotherSizeIsReplacedByTheTypesOwn) {
  // A DIFF block has 12 bytes, three ints. Empty, too short and too long blocks must all give way
  // to the values the type starts with, 0, 1 and 100; bytes of 0xEE would show that stored data
  // had been used.
  for (int size : {0, 4, 20}) {
    ChannelRec r;
    r.type = L"DIFF";
    r.block = std::vector<uint8_t>(static_cast<size_t>(size), 0xEE);
    ByteWriter w;
    ChannelRecord(w, r);
    Channel c(L"RAW");
    ReadFromBytes(tmp, w, &c);
    ASSERT_EQ(12, c.param.getCount()) << size;
    int const *p = reinterpret_cast<int const *>(c.param.items);
    EXPECT_EQ(0, p[0]) << "initialised by the type";
    EXPECT_EQ(1, p[1]);
    EXPECT_EQ(100, p[2]);
  }
}

TEST_F(ChannelTest, AStoredBlockOfTheRightSizeIsKept) {
  ChannelRec r;
  r.type = L"DIFF";
  ByteWriter block;
  // Three ints make the 12 bytes the type expects, so the block is taken over as it is. The label
  // prints the first two counted from one: 3 and 5 become D4-6.
  block.i32(3).i32(5).i32(250);
  r.block = block.get();
  ByteWriter w;
  ChannelRecord(w, r);
  Channel c(L"RAW");
  ReadFromBytes(tmp, w, &c);
  EXPECT_EQ(block.get(), Bytes(c.param));
  EXPECT_EQ(JString(L"D4-6"), c.getChanLabel(CHAN_NAME_SHORT));
}

TEST_F(ChannelTest, AChannelOfATypeThatIsNotLoadedKeepsItsNameAndBlock) {
  ChannelRec r;
  r.type = L"NOPE";
  r.block = {1, 2, 3};
  ByteWriter w;
  ChannelRecord(w, r);
  Channel c(L"RAW");
  ReadFromBytes(tmp, w, &c);
  EXPECT_EQ(nullptr, c.type);
  EXPECT_EQ(JString(L"NOPE"), c.type_name);
  EXPECT_EQ(JString(L"???"), c.getChanLabel(CHAN_NAME_SHORT));
  c.mix(nullptr, 0, 10); // nothing to call
  EXPECT_EQ(HexDump(w.get()), HexDump(WrittenBytes(tmp, &c))) << "stored back unchanged";
}

TEST_F(ChannelTest, AFailedReadLeavesTheChannelAsItWas) {
  ChannelRec r = FullRecord();
  ByteWriter w;
  ChannelRecord(w, r);
  // The record ends with 8 bytes of Y/X and 2 of aux code, so the cut takes the aux code and one
  // byte of Y/X. The read fails only near the end, after span and freq have been read. They may
  // therefore reach the channel only once the whole record is in.
  std::vector<uint8_t> cut(w.get().begin(), w.get().end() - 3);
  ByteWriter shortRecord;
  shortRecord.bytes(cut);
  Channel c(L"RAW");
  c.span = 555;
  c.freq = 66;
  EXPECT_THROW(ReadFromBytes(tmp, shortRecord, &c), TavikException);
  EXPECT_EQ(555, c.span);
  EXPECT_EQ(66, c.freq);
  EXPECT_FALSE(c.meas.isValid());
}

TEST_F(ChannelTest, HugeCountsAreRefusedBeforeAnythingIsAllocated) {
  for (int which = 0; which < 3; ++which) {
    ChannelRec r; // which: 0 the ball count, 1 the block's byte count, 2 the curve count
    ByteWriter w;
    // The count says 2147483647 balls while the record holds none. It must be refused against the
    // data that is there, with a TavikException, before memory is asked for.
    if (which == 0) r.meas.count = 0x7FFFFFFF;
    ChannelRecord(w, r);
    std::vector<uint8_t> bytes = w.get();
    if (which == 1) {
      ChannelRec plain;
      ByteWriter upTo;
      // Rebuilds the start of a default record up to the block's byte count, so that its length is
      // the offset of that count. It must follow the version 6 layout exactly, or the wrong bytes
      // get changed.
      upTo.i32(6).jstring(L"RAW").i32(0).i32(0).i32(0).i32(1000).i32(0).i32(1).i32(1).i32(0).f64(0.01).i32(0).i32(-1);
      MeasRecord(upTo, plain.meas);
      upTo.i32(0);
      size_t at = upTo.size();
      // Lowest byte first, this makes 0x7FFFFFFF.
      bytes[at] = 0xFF, bytes[at + 1] = 0xFF, bytes[at + 2] = 0xFF, bytes[at + 3] = 0x7F;
    }
    if (which == 2) { // before the coil mode, fixed flag, saved balance, Y/X and aux code
      // The fields after the curve count take 4 + 1 + 8 + 8 + 2 = 23 bytes and the count itself 4,
      // so it starts 27 bytes before the end. This holds only because the record has no curves
      // after the count.
      size_t at = bytes.size() - (4 + 1 + 8 + 8 + 2) - 4;
      // Makes a count of 0x0FFFFFFF, about 268 million curves.
      bytes[at] = 0xFF, bytes[at + 1] = 0xFF, bytes[at + 2] = 0xFF, bytes[at + 3] = 0x0F;
    }
    ByteWriter bad;
    bad.bytes(bytes);
    Channel c(L"RAW");
    EXPECT_THROW(ReadFromBytes(tmp, bad, &c), TavikException) << which;
  }
}

// Colour schemes and groups

TEST(ColorSchemeTest, DefaultsAndLabels) {
  ColorScheme s;
  EXPECT_EQ(RGB(255, 255, 255), s[0]);
  EXPECT_EQ(RGB(0, 128, 255), s[1]);
  EXPECT_EQ(BORDER_COLOR, s[2]);
  EXPECT_EQ(RGB(0, 0, 255), s[3]);
  EXPECT_EQ(RGB(0, 255, 0), s[4]);
  EXPECT_EQ(RGB(255, 255, 0), s[6]);
  EXPECT_EQ(RGB(0, 255, 0), s[10]);
  EXPECT_STREQ(L"Circ  1", ColorScheme::Label(9));
}

TEST(ColorSchemeTest, StoredFormKeepsElevenColours) {
  TempDir tmp;
  ColorScheme s;
  // A different value for each index, so colours stored in the wrong order would show.
  for (int i = 0; i < 11; ++i) s[i] = 0x10000 * i + 7;
  ByteWriter expected;
  std::vector<uint32_t> colors;
  for (int i = 0; i < 11; ++i) colors.push_back(0x10000 * i + 7);
  ColorSchemeRecord(expected, colors);
  EXPECT_EQ(HexDump(expected.get()), HexDump(WrittenBytes(tmp, &s)));

  // Two colours more than the scheme holds: the first 11 are taken and the rest are dropped
  // without an error.
  std::vector<uint32_t> thirteen;
  for (int i = 0; i < 13; ++i) thirteen.push_back(100 + i);
  ByteWriter longer;
  ColorSchemeRecord(longer, thirteen);
  ColorScheme read;
  EXPECT_EQ(0, ReadFromBytes(tmp, longer, &read));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(static_cast<COLORREF>(100 + i), read[i]);

  // With only two colours stored, the others keep their defaults.
  ByteWriter shorter;
  ColorSchemeRecord(shorter, {1, 2});
  ColorScheme kept;
  ReadFromBytes(tmp, shorter, &kept);
  EXPECT_EQ(1u, kept[0]);
  EXPECT_EQ(2u, kept[1]);
  EXPECT_EQ(ColorScheme()[5], kept[5]);
}

// The members go in with coils 3, 1 and 2 and have to come out as 1, 2, 3, each keeping its
// channel index, so channel 0 ends up last.
TEST(ChannelGroupTest, SortsMembersByCoil) {
  ChannelGroup g(L"RAW", L"100 KHz");
  g.addChan(0, 3);
  g.addChan(1, 1);
  g.addChan(2, 2);
  g.sort();
  EXPECT_EQ(ChannelGroupChan(1, 1), g[0]);
  EXPECT_EQ(ChannelGroupChan(2, 2), g[1]);
  EXPECT_EQ(ChannelGroupChan(0, 3), g[2]);
  // A member made without arguments is channel 0 on coil 1.
  EXPECT_EQ(ChannelGroupChan(0, 1), ChannelGroupChan());
}
