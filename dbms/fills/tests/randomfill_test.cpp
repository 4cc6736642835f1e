// The random fill's pick: the run-time generator's known sequence, picks of
// fixed seeds against a generator of the test's own, the target from the
// percent or the count, too few candidates, a new seed at every selection,
// the region and tube kind, and models beyond 32768 tubes reaching every tube.
#include "../../legend/tests/testfill.h"
#include <dbms/listfill.h>
#include <dbms/maplegend.h>
#include <dbms/randomfill.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <set>
#include <vector>

namespace {

// The classic run-time rand, written out here from its constants.
struct CrtRand {
  uint32_t s;
  int next() {
    // Unsigned arithmetic wraps modulo 2^32, as the sequence requires. From s = 1 the state
    // becomes 2745024, whose bits 16 to 30 give 41.
    s = s * 214013u + 2531011u;
    return static_cast<int>((s >> 16) & 0x7FFF);
  }
};

// Draws with replacement and skips repeats until n different candidates are found. They stay in
// the order drawn, so a test can compare the sequence and not just the set. With n above 0 the
// candidates must not be empty, since their number is the divisor.
std::vector<int> ExpectedPick(uint32_t seed, std::vector<int> const &candidates, size_t n) {
  CrtRand g{seed};
  std::vector<int> out;
  std::vector<bool> taken(candidates.size());
  // The bound ends the loop when n exceeds the number of candidates; the result is then shorter
  // than n.
  for (int attempts = 0; out.size() < n && attempts < 1000000; ++attempts) {
    size_t r;
    if (candidates.size() <= 32768) {
      r = static_cast<size_t>(g.next()) % candidates.size();
    } else {
      // Cutting 2^30 down to a multiple of the candidate count gives each remainder equally many
      // values. For 40,000 candidates the limit is 1,073,720,000, and the 21,824 values from there
      // up are drawn again.
      uint64_t limit = (1u << 30) - (1u << 30) % candidates.size();
      uint64_t v;
      do {
        // The first value drawn forms the high 15 bits. The two calls stand in separate statements
        // because within one expression their order would be unspecified.
        uint64_t high = static_cast<uint64_t>(g.next());
        v = (high << 15) | static_cast<uint64_t>(g.next());
      } while (v >= limit);
      r = static_cast<size_t>(v % candidates.size());
    }
    // A repeat is dropped, but the generator values it used stay used, which shifts the picks that
    // follow.
    if (taken[r]) continue;
    taken[r] = true;
    out.push_back(candidates[r]);
  }
  return out;
}

std::vector<int> Tubes(MapFill const &f) {
  std::vector<int> v;
  for (int i = 0; i < f.tubes.getCount(); ++i) v.push_back(f.tubes[i]);
  return v;
}

// The set drops repeats, so its size matches the entry's count only when no tube is listed twice.
std::set<int> TubeSet(MapFill const &f) {
  std::set<int> s;
  for (int i = 0; i < f.tubes.getCount(); ++i) s.insert(f.tubes[i]);
  return s;
}

std::vector<int> AllTubes() {
  std::vector<int> v;
  for (int i = 0; i < SG.numTube(); ++i) v.push_back(i);
  return v;
}

PcntFill Fixed(unsigned seed) {
  PcntFill f;
  // 0 keeps the given seed; the default of 1 has apply replace it.
  f.randomSeed = 0;
  f.seed = seed;
  return f;
}

} // namespace

TEST(FillRandom, GivesTheRunTimeSequence) {
  FillRandom::seed(1);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(FillRandom::next());
  EXPECT_EQ((std::vector<int>{41, 18467, 6334, 26500, 19169}), got);
}

TEST(RandomFill, FixedSeedsPickAsTheGeneratorSays) {
  ScopedModel model(1, 10, 20);
  BoxRecorder boxes;
  // The model has 1 * 10 * 20 = 200 tubes, so 10, 50 and 100 percent mean 20, 100 and 200 picks.
  // Mode 0 takes the count, 37, instead.
  struct Case {
    unsigned seed;
    int percentMode, percent, count;
    size_t picked;
  } const cases[] = {{1, 1, 10, 0, 20}, {12345, 1, 50, 0, 100}, {0xFFFFFFFFu, 0, 0, 37, 37}, {7, 1, 100, 0, 200}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.seed);
    PcntFill f = Fixed(c.seed);
    f.percentMode = c.percentMode;
    f.percent = c.percent;
    f.tubeCount = c.count;
    EXPECT_TRUE(f.apply(nullptr));
    EXPECT_EQ(ExpectedPick(c.seed, AllTubes(), c.picked), Tubes(f));
    EXPECT_EQ(static_cast<int>(c.picked), f.hits);
    EXPECT_EQ(c.seed, f.seed);
    PcntFill again = Fixed(c.seed);
    again.percentMode = c.percentMode;
    again.percent = c.percent;
    again.tubeCount = c.count;
    again.apply(nullptr);
    EXPECT_EQ(Tubes(f), Tubes(again));
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST(RandomFill, TheTargetAndTooFewCandidates) {
  ScopedModel model(1, 5, 19); // 95 tubes
  // The percentage rounds down: 10% of 95 is 9.5 and gives 9. A count above 95 is cut to 95 with
  // one message box, yet apply still returns true.
  struct Case {
    char const *what;
    int percentMode, percent, count;
    int hits;
    bool box;
  } const cases[] = {
      {"10% of 95", 1, 10, 0, 9, false},   {"0%", 1, 0, 0, 0, false},         {"a count of 0", 0, 0, 0, 0, false},
      {"a count of 95", 0, 0, 95, 95, false}, {"a count above", 0, 0, 120, 95, true},
      {"a count beyond any model", 0, 0, 2000000000, 95, true},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    BoxRecorder boxes;
    PcntFill f = Fixed(99);
    f.percentMode = c.percentMode;
    f.percent = c.percent;
    f.tubeCount = c.count;
    EXPECT_TRUE(f.apply(nullptr));
    EXPECT_EQ(c.hits, f.hits);
    EXPECT_EQ(c.hits, f.tubes.getCount());
    EXPECT_EQ(static_cast<size_t>(c.hits), TubeSet(f).size());
    if (c.box) {
      ASSERT_EQ(1u, boxes.count());
      EXPECT_EQ("Not enough open tubes to do a full fill!", boxes.lastText());
      EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1089)"));
    } else {
      EXPECT_EQ(0u, boxes.count());
    }
  }
}

TEST(RandomFill, ARandomSeedIsNewAtEverySelection) {
  ScopedModel model(1, 10, 20);
  PcntFill f;
  f.percent = 50;
  // randomSeed keeps its default of 1 here, so this seed must be gone after the first selection.
  f.seed = 1;
  f.apply(nullptr);
  unsigned first = f.seed;
  std::vector<int> firstPick = Tubes(f);
  f.apply(nullptr);
  EXPECT_NE(1u, first);
  EXPECT_NE(first, f.seed);
  // The seed kept repeats the pick.
  PcntFill repeat = Fixed(f.seed);
  repeat.percent = 50;
  repeat.apply(nullptr);
  EXPECT_EQ(Tubes(f), Tubes(repeat));
  EXPECT_NE(firstPick, Tubes(f));
}

TEST(RandomFill, OnlyCandidatesOfTheRegionAndKindArePicked) {
  ScopedModel model(1, 4, 5);
  // Tube 3 alone is both selected and marked with a symbol; the selected open tubes are therefore
  // 1, 5 and 7.
  for (int i : {1, 3, 5, 7}) SG[i].selected = true;
  for (int i : {3, 4}) SG[i].symbol = L'Q';
  BoxRecorder boxes;
  struct Case {
    int region, kind;
    std::set<int> candidates;
  } const cases[] = {{1, 0, {1, 3, 5, 7}}, {1, 2, {1, 5, 7}}, {0, 1, {3, 4}}, {1, 1, {3}}};
  for (Case const &c : cases) {
    PcntFill f = Fixed(5);
    f.region = c.region;
    f.tubeKind = c.kind;
    f.percent = 100;
    EXPECT_TRUE(f.apply(nullptr));
    EXPECT_EQ(c.candidates, TubeSet(f));
  }
  PcntFill none = Fixed(5);
  none.region = 1;
  none.tubeKind = 1;
  // Now no selected tube has a symbol. The old tube 2 and hits 4 set below show that a selection
  // without candidates returns false and still empties the earlier result.
  SG[3].selected = false;
  none.percent = 100;
  none.tubes.add(2);
  none.hits = 4;
  EXPECT_FALSE(none.apply(nullptr));
  EXPECT_EQ(0, none.tubes.getCount());
  EXPECT_EQ(0, none.hits);
  EXPECT_EQ(0u, boxes.count());
}

// UPDATE selects the entries in legend order, each seeing the symbols the
// earlier ones painted: a random fill of the open tubes behind a list fill
// never picks the list's tubes, and between them they cover the model.
TEST(RandomFill, OpenTubesOnlyInAnUpdateSkipTheTubesOfEarlierEntries) {
  ScopedModel model(1, 4, 5);
  BoxRecorder boxes;
  MapLegend legend;
  // The legend owns the entries added to it, so the test deletes neither; both pointers stay valid
  // while the legend lives.
  auto *list = new ListFill;
  for (short c = 1; c <= 5; ++c) list->tubeList.add(ListFillTube(2, c, 0));
  legend.addEntry(list, true);
  auto *random = new PcntFill(Fixed(9));
  random->tubeKind = TUBES_OPEN_ONLY;
  random->percent = 100;
  legend.addEntry(random, true);
  legend.update(nullptr);
  EXPECT_EQ(5, list->tubes.getCount());
  EXPECT_EQ(15, random->tubes.getCount());
  std::set<int> listed = TubeSet(*list), picked = TubeSet(*random);
  for (int t : listed) EXPECT_EQ(0u, picked.count(t)) << t;
  // The two entries share no tube, so neither hides the other in the final repaint, and 5 + 15
  // accounts for all 20 tubes.
  EXPECT_EQ(5, list->visible);
  EXPECT_EQ(15, random->visible);
  for (int i = 0; i < SG.numTube(); ++i) EXPECT_NE(0, SG[i].symbol) << i;
  EXPECT_EQ(0u, boxes.count());
}

TEST(RandomFill, EveryTubeOfALargeModelCanBePickedAndEquallyOften) {
  ScopedModel model(1, 200, 200); // 40,000 tubes
  PcntFill f = Fixed(4242);
  // One generator value reaches 32,767 at most, so 40,000 candidates need the draw that joins two
  // values.
  f.percentMode = 0;
  f.tubeCount = 20000;
  ASSERT_TRUE(f.apply(nullptr));
  EXPECT_EQ(ExpectedPick(4242, AllTubes(), 20000), Tubes(f));
  size_t beyond = 0;
  for (int t : Tubes(f)) beyond += t >= 32768;
  // 7,232 of 40,000 tubes lie beyond 32,768: about 18% of the pick.
  double share = static_cast<double>(beyond) / 20000;
  // The bounds admit 3,201 to 3,999 tubes around the expected 3,616; the fixed seed makes the
  // share repeatable.
  EXPECT_GT(share, 0.16);
  EXPECT_LT(share, 0.20);
}

TEST(RandomFill, DescriptionsAndTheOptionFileDefaults) {
  PcntFill f;
  f.percent = 5;
  // The percent is padded to three places.
  EXPECT_EQ("  5% Fill", Narrow(f.describe()));
  f.percentMode = 0;
  f.tubeCount = 12;
  EXPECT_EQ("12 Tubes Fill", Narrow(f.describe()));
  EXPECT_EQ("RAND FILL", Narrow(f.typeName));
  PcntFillOptions o;
  EXPECT_EQ(10, o.values.percent);
  EXPECT_EQ(1, o.values.percentMode);
  EXPECT_EQ(1, o.values.randomSeed);
  EXPECT_EQ(1u, o.values.seed);
}
