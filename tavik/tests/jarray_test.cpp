/*
 * Exercises the growing array through its public items, count and capacity: growth, copies,
 * insertion, removal and the destruction of its elements. The sort tests use keys with a tag, so
 * that the final order of equal keys shows, and compare the result with a plain reference sort
 * that takes the same exchange steps. Their comparators report through globals, which a test must
 * set or reset before it sorts. Failing element constructors end the process and are therefore run
 * in a helper program.
 */
#include <gtest/gtest.h>
#include <tavik/jstring.h>
#include <testsupport/boxes.h>
#include <testsupport/fatalrecord.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/sorting.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> Values(JArray<int> const &a) { return std::vector<int>(a.items, a.items + a.count); }

JArray<int> Filled(std::vector<int> const &values) {
  JArray<int> a;
  for (int v : values) a.add(v);
  return a;
}

// Counts live instances, so that every construction is matched by a destruction.
struct Counted {
  static int live;
  int value;
  Counted(int v = 0) : value(v) { ++live; }
  Counted(Counted const &o) : value(o.value) { ++live; }
  ~Counted() { --live; }
  bool operator==(Counted const &o) const { return value == o.value; }
};
int Counted::live = 0;

} // namespace

TEST(JArray, GrowsToTwiceTheNewCount) {
  JArray<int> a(0);
  EXPECT_EQ(a.capacity, 0);
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.items, nullptr);
  std::vector<int> capacities;
  for (int i = 1; i <= 16; ++i) {
    a.add(i);
    capacities.push_back(a.capacity);
  }
  // Storage grows only when it is full, to twice the count after the add: the 1st element gives 2,
  // the 3rd gives 6, the 7th gives 14 and the 15th gives 30.
  EXPECT_EQ(capacities, (std::vector<int>{2, 2, 6, 6, 6, 6, 14, 14, 14, 14, 14, 14, 14, 14, 30, 30}));
  EXPECT_EQ(a.count, 16);
  EXPECT_EQ(a[15], 16);
}

TEST(JArray, ConstructsCountedZeroElements) {
  JArray<int> numbers(3);
  EXPECT_EQ(numbers.capacity, 3);
  EXPECT_EQ(Values(numbers), (std::vector<int>{0, 0, 0}));
  JArray<JString> texts(2);
  EXPECT_TRUE(texts[0].isNull() && texts[1].isNull());
  // A negative count is taken as zero and allocates nothing.
  JArray<int> negative(-4);
  EXPECT_EQ(negative.count, 0);
  EXPECT_EQ(negative.items, nullptr);
}

TEST(JArray, CopiesCarryNoSpareCapacity) {
  JArray<JString> a;
  for (char const *t : {"a", "b", "c", "d", "e", "f", "g"}) a.add(JString(t));
  // Seven adds left a capacity of 14. Removing from the end brings the count to 5 but keeps the
  // storage, which gives a source with spare room.
  a.remove(6);
  a.remove(5);
  ASSERT_EQ(a.count, 5);
  ASSERT_EQ(a.capacity, 14);

  JArray<JString> copy(a);
  EXPECT_EQ(copy.capacity, 5);
  EXPECT_EQ(copy.count, 5);
  copy[0] = JString("changed"); // deep: the source keeps its text
  EXPECT_TRUE(a[0] == "a");

  JArray<JString> assigned;
  assigned.add(JString("old"));
  assigned = a;
  EXPECT_EQ(assigned.capacity, 5);
  EXPECT_TRUE(assigned[4] == "e");
  // Self-assignment must not release the elements before they have been copied.
  assigned = assigned;
  EXPECT_EQ(assigned.count, 5);
  EXPECT_TRUE(assigned[4] == "e");

  JArray<int> empty, emptyCopy(empty);
  EXPECT_EQ(emptyCopy.capacity, 0);
  EXPECT_EQ(emptyCopy.items, nullptr);
}

TEST(JArray, AddingOneOfItsOwnElementsWhileGrowing) {
  JArray<JString> a;
  a.add(JString("first"));
  a.add(JString("second"));
  ASSERT_EQ(a.capacity, 2);
  a.add(a[0]); // the storage moves while the source is read
  EXPECT_EQ(a.capacity, 6);
  EXPECT_TRUE(a[2] == "first");
  // There is room for this one, so nothing is reallocated, but the elements shift up. The value
  // has to be taken before the shift, because afterwards slot 1 belongs to "first".
  a.insert(a[1], 0);
  EXPECT_TRUE(a[0] == "second");
}

TEST(JArray, InsertRemoveAndClear) {
  struct Case {
    char const *name;
    void (*op)(JArray<int> &);
    std::vector<int> expected;
  } cases[] = {
      {"insert at 0", [](JArray<int> &a) { a.insert(9, 0); }, {9, 1, 2, 3}},
      {"insert in the middle", [](JArray<int> &a) { a.insert(9, 1); }, {1, 9, 2, 3}},
      {"insert at the end", [](JArray<int> &a) { a.insert(9, 3); }, {1, 2, 3, 9}},
      {"remove first", [](JArray<int> &a) { a.remove(0); }, {2, 3}},
      {"remove last", [](JArray<int> &a) { a.remove(2); }, {1, 2}},
      {"remove before the first", [](JArray<int> &a) { a.remove(-1); }, {1, 2, 3}},
      {"remove at the count", [](JArray<int> &a) { a.remove(3); }, {1, 2, 3}},
      {"remove far beyond", [](JArray<int> &a) { a.remove(0x7FFFFFFF); }, {1, 2, 3}},
      {"removeItem", [](JArray<int> &a) { EXPECT_EQ(a.removeItem(2), 1); }, {1, 3}},
      {"removeItem missing", [](JArray<int> &a) { EXPECT_EQ(a.removeItem(7), -1); }, {1, 2, 3}},
      {"clear", [](JArray<int> &a) { a.clear(); }, {}},
  };
  for (auto &c : cases) {
    JArray<int> a = Filled({1, 2, 3});
    // Read after Filled has returned, because the result may be the grown array itself, with
    // capacity 6, or a copy of it without spare room, with capacity 3.
    int capacity = a.capacity;
    c.op(a);
    EXPECT_EQ(Values(a), c.expected) << c.name;
    // An insert makes four elements, which may need new storage when the capacity was 3. The other
    // operations must leave the storage alone.
    if (c.expected.size() <= 3) {
      EXPECT_EQ(a.capacity, capacity) << c.name << ": storage is kept";
    }
  }
}

TEST(JArray, RemoveItemFindsTheFirstEqualElement) {
  JArray<JString> a;
  for (char const *t : {"x", "y", "x"}) a.add(JString(t));
  EXPECT_EQ(a.removeItem(JString("x")), 0);
  EXPECT_TRUE(a[0] == "y" && a[1] == "x");
  EXPECT_EQ(a.count, 2);
}

TEST(JArray, ResizeStartsOver) {
  JArray<int> a = Filled({1, 2, 3});
  a.resize(4, true);
  EXPECT_EQ(a.capacity, 4);
  EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 0, 0}));
  // Without the second argument resize only reserves: the old elements are gone and the count is
  // 0. With it, the count equals the new size and the elements are freshly constructed.
  a.resize(10);
  EXPECT_EQ(a.capacity, 10);
  EXPECT_EQ(a.count, 0);
  a.resize(0, true);
  EXPECT_EQ(a.capacity, 0);
  EXPECT_EQ(a.items, nullptr);
  a.add(5);
  EXPECT_EQ(Values(a), std::vector<int>{5});
}

TEST(JArray, EveryElementIsDestroyedOnce) {
  {
    JArray<Counted> a(2);
    for (int i = 0; i < 10; ++i) a.add(Counted(i));
    a.insert(Counted(99), 3);
    a.remove(0);
    a.removeItem(Counted(5));
    JArray<Counted> b(a);
    b = a;
    a.sort([](Counted const *x, Counted const *y) { return y->value - x->value; });
    // The count goes 2, then 12 after the adds, 13 with the insert, and 11 after the two removals.
    // a and b hold 11 each, so 22 are alive; temporaries died with their statements.
    EXPECT_EQ(Counted::live, 2 * a.count);
    a.resize(3, true);
    b.clear();
    // resize leaves three new elements in a, and clear destroys those of b although it keeps the
    // storage.
    EXPECT_EQ(Counted::live, 3);
  }
  EXPECT_EQ(Counted::live, 0);
}

// ---- quicksort -------------------------------------------------------------------

namespace {
struct Keyed {
  int key;
  char tag;
};
// The difference gives the order directly; it cannot overflow for the small, non-negative keys
// used here.
int ByKey(Keyed const *a, Keyed const *b) { return a->key - b->key; }
int compareCalls;
int CountingByKey(Keyed const *a, Keyed const *b) {
  ++compareCalls;
  return ByKey(a, b);
}
std::string Order(JArray<Keyed> const &a) {
  std::string out;
  for (int i = 0; i < a.count; ++i) out += std::to_string(a[i].key) + a[i].tag;
  return out;
}
} // namespace

// Equal keys end up in the order that the middle-pivot exchange steps give.
TEST(JArraySort, OrderOfEqualKeysFollowsTheExchanges) {
  // For 1a 1b 1c the pivot is 1b. Equal keys stop both scans, so 1a and 1c are exchanged, then the
  // middle one with itself, and both parts left have one element: 1c1b1a.
  struct Case {
    std::vector<Keyed> items;
    std::string expected;
  } cases[] = {
      {{{1, 'a'}, {1, 'b'}, {1, 'c'}}, "1c1b1a"},
      {{{2, 'a'}, {1, 'a'}, {2, 'b'}, {1, 'b'}}, "1b1a2a2b"},
      {{{5, 'a'}, {3, 'a'}, {9, 'a'}, {1, 'a'}, {7, 'a'}, {3, 'b'}}, "1a3b3a5a7a9a"},
  };
  for (auto &c : cases) {
    JArray<Keyed> a;
    for (auto &k : c.items) a.add(k);
    a.sort(ByKey);
    EXPECT_EQ(Order(a), c.expected);
  }
}

TEST(JArraySort, RangesAndSmallArrays) {
  JArray<Keyed> one;
  one.add({4, 'x'});
  compareCalls = 0;
  one.sort(CountingByKey);
  EXPECT_EQ(compareCalls, 0);
  JArray<Keyed> none;
  none.sort(CountingByKey);
  EXPECT_EQ(compareCalls, 0);

  JArray<Keyed> part;
  for (int k : {9, 8, 7, 6, 5}) part.add({k, 'p'});
  // Both bounds are inclusive: 8, 7 and 6 at indexes 1 to 3 are sorted, while 9 and 5 stay in
  // place.
  part.sort(1, 3, ByKey);
  EXPECT_EQ(Order(part), "9p6p7p8p5p");
}

namespace {
// The exchange steps as the toolkit's sort has always taken them, on a plain
// vector: the order that equal keys end in is theirs.
// The two parts are sorted apart, the larger by the loop, so that long
// inputs keep the stack shallow.
void ReferenceSort(std::vector<Keyed> &a, int first, int last) {
  while (first < last) {
    // A copy, since the exchanges below may move the pivot element itself.
    Keyed pivot = a[(first + last) / 2];
    int j = first, i = last;
    do {
      while (a[j].key < pivot.key && j < last) ++j;
      while (pivot.key < a[i].key && i > first) --i;
      // The scans have crossed, so nothing is left to exchange. When they meet on one element it
      // is exchanged with itself and both indexes still step on, which keeps it out of both parts.
      if (i < j) break;
      std::swap(a[j], a[i]);
      --i;
      ++j;
    } while (i >= j);
    // The recursion takes the part with at most half of the range, so the depth stays below log2
    // of the length: fewer than 12 levels for 3000 elements.
    if (i - first < last - j) {
      if (first < i) ReferenceSort(a, first, i);
      first = j;
    } else {
      if (j < last) ReferenceSort(a, j, last);
      last = i;
    }
  }
}

std::string Order(std::vector<Keyed> const &a) {
  std::string out;
  for (Keyed const &k : a) out += std::to_string(k.key) + k.tag;
  return out;
}

// The comparator is a plain function without a state of its own, so the probe is reached through
// this pointer. It must be set before a sort with ByKeyReaching.
StackReach *reach;
int ByKeyReaching(Keyed const *a, Keyed const *b) {
  reach->reach();
  return ByKey(a, b);
}

// Keys with their place in the input as tag, so that equal keys are told apart.
std::vector<Keyed> Tagged(std::vector<int> const &keys) {
  std::vector<Keyed> items;
  // The letters repeat after 26 places, so places 0 and 26 both carry 'a'.
  for (size_t i = 0; i < keys.size(); ++i) items.push_back({keys[i], static_cast<char>('a' + i % 26)});
  return items;
}
} // namespace

// Any order, an order that splits one element off every partition included,
// sorts in a shallow stack and ends exactly as the exchange steps give.
TEST(JArraySort, BoundedDepthKeepsTheOrderOfTheExchanges) {
  std::vector<int> killer = MiddlePivotKillerKeys(3000), halved = killer, fewKeys;
  // Halving makes neighbouring keys equal, as 6 and 7 both become 3.
  for (int &k : halved) k /= 2;
  unsigned seed = 11;
  for (int i = 0; i < 2000; ++i) {
    // A fixed seed gives the same input in each run. Unsigned arithmetic wraps by definition, and
    // the upper bits are used because the low bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    fewKeys.push_back(static_cast<int>((seed >> 16) % 9));
  }
  struct Case {
    char const *name;
    std::vector<int> keys;
  } cases[] = {{"one element a partition", killer}, {"the same with pairs of equal keys", halved},
               {"few keys", fewKeys}};
  for (auto &c : cases) {
    std::vector<Keyed> expected = Tagged(c.keys);
    ReferenceSort(expected, 0, static_cast<int>(expected.size()) - 1);
    JArray<Keyed> a;
    for (Keyed const &k : Tagged(c.keys)) a.add(k);
    StackReach probe;
    reach = &probe;
    a.sort(ByKeyReaching);
    reach = nullptr;
    EXPECT_EQ(Order(a), Order(expected)) << c.name;
    // For the 3000-element cases, one level for each element would leave about 5 bytes a level,
    // less than a call needs.
    EXPECT_LT(probe.deepestBytes(), 16384u) << c.name;
  }
}

// Whatever order the elements come in (one made to split a single element
// off every partition included), a sort takes n log n compares at most, not
// n squared, and ends exactly as the exchange steps give.
TEST(JArraySort, NoOrderTakesQuadraticTime) {
  int const n = 10000;
  std::vector<int> killer = MiddlePivotKillerKeys(n), pairs = killer, sorted(n), sawtooth(n);
  for (int &k : pairs) k /= 2;
  for (int i = 0; i < n; ++i) {
    sorted[i] = i;
    sawtooth[i] = i % 100;
  }
  struct Case {
    char const *name;
    std::vector<int> keys;
  } const cases[] = {{"one element a partition", killer},
                     {"the same with pairs of equal keys", pairs},
                     {"sorted", sorted},
                     {"a hundred equal keys each", sawtooth}};
  double const log2n = std::log2(static_cast<double>(n));
  for (auto const &c : cases) {
    std::vector<Keyed> expected = Tagged(c.keys);
    // This sort may itself take quadratic time on such input, but it compares keys directly and so
    // does not add to compareCalls.
    ReferenceSort(expected, 0, n - 1);
    JArray<Keyed> a;
    for (Keyed const &k : Tagged(c.keys)) a.add(k);
    compareCalls = 0;
    a.sort(CountingByKey);
    // For 10000 elements the limit is about 5.3 million compares, against 100 million for n
    // squared.
    EXPECT_LE(compareCalls, 40 * n * log2n) << c.name;
    EXPECT_EQ(Order(a), Order(expected)) << c.name;
  }
}

TEST(JArraySort, TextsMoveByTheirBytes) {
  JArray<JString> a;
  for (char const *t : {"pear", "apple", "fig", "banana"}) a.add(JString(t));
  a.sort([](JString const *x, JString const *y) { return *x - *y; });
  std::vector<std::string> sorted;
  for (int i = 0; i < a.count; ++i) sorted.push_back(static_cast<char const *>(a[i]));
  EXPECT_EQ(sorted, (std::vector<std::string>{"apple", "banana", "fig", "pear"}));
}

// ---- a throwing element constructor ends the program ------------------------------------

TEST(JArrayFatal, ThrowingElementConstructorEndsTheProgram) {
  for (char const *how : {"default", "copy", "add"}) {
    // Widens character by character, which is right for the plain ASCII words of this list.
    std::wstring wideHow(how, how + std::strlen(how));
    FatalRun run = RunFatalHelper(Quoted(TestBinDir() + L"\\jarray_fatal.exe") + L" " + wideHow);
    EXPECT_EQ(run.exitCode, 3u) << how;
    std::wstring expectedText = L"FILE: jarray.h LINE: 22 operator delete called";
    // Needed before the subtraction below, which would wrap around for a shorter record. Just the
    // end of the record is compared, and the line number in the text is part of the match.
    ASSERT_GE(run.record.size(), expectedText.size()) << how;
    EXPECT_EQ(run.record.substr(run.record.size() - expectedText.size()), expectedText) << how;
  }
}
