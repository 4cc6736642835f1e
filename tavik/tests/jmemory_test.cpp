/*
 * Checks the heap functions, the tally of allocations, the rounding helpers and the clock. The
 * heap tests cover the edges callers lean on: null for an empty request, null for a size that
 * overflows, and contents kept when a block grows. The allocation watch is a pair of calls around
 * the code being measured, and what is requested after the stop is not counted. Each test gives
 * back the blocks it gets.
 */
#include <gtest/gtest.h>
#include <tavik/jmemory.h>
#include <tavik/jstring.h>
#include <cstdint>
#include <cstring>
#include <thread>

TEST(JMemory, EmptyRequestsGiveNull) {
  EXPECT_EQ(Malloc(0), nullptr);
  EXPECT_EQ(Calloc(0, 8), nullptr);
  EXPECT_EQ(Calloc(8, 0), nullptr);
  EXPECT_EQ(Realloc(nullptr, 0), nullptr);
  void *block = Malloc(16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Realloc(block, 0), nullptr); // frees the block
  Free(nullptr);
}

TEST(JMemory, CallocZeroesAndRefusesOverflowingSizes) {
  unsigned char *p = static_cast<unsigned char *>(Calloc(100, 3));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(p[i], 0);
  Free(p);
  // count * size wraps around: that is no small block.
  EXPECT_EQ(Calloc(SIZE_MAX / 2 + 2, 2), nullptr);
}

TEST(JMemory, ReallocKeepsContents) {
  char *p = static_cast<char *>(Realloc(nullptr, 4));
  ASSERT_NE(p, nullptr);
  // The 4 bytes include the terminator, which has to survive the move for the text comparison to
  // work.
  std::memcpy(p, "abc", 4);
  p = static_cast<char *>(Realloc(p, 4000));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "abc");
  Free(p);
}

TEST(JMemory, HeapSizeCountsBlocksInUse) {
  size_t before = GetHeapSize();
  void *block = Malloc(20000);
  ASSERT_NE(block, nullptr);
  size_t during = GetHeapSize();
  Free(block);
  size_t after = GetHeapSize();
  EXPECT_GE(during, before + 20000);
  EXPECT_LT(after, during);
}

// The watch sees the heap functions and the texts' blocks of its own thread only.
TEST(JMemory, AllocationWatchCountsTheWatchedThreadsRequests) {
  StartAllocationWatch();
  void *a = Malloc(100);
  void *b = Calloc(3, 50);
  a = Realloc(a, 300);
  JString text(49, L'x'); // 49 units and the terminator
  std::thread other([] { Free(Malloc(5000)); });
  other.join();
  EXPECT_EQ(Calloc(SIZE_MAX / 2, 4), nullptr); // asked for, if never had
  AllocationTally tally = StopAllocationWatch();
  void *after = Malloc(7000);
  // The refused request overflows, so it is entered as SIZE_MAX. The five are the Malloc, the
  // Calloc, the Realloc, the text and that refused one; the other thread's block and the one after
  // the stop are left out.
  EXPECT_EQ(tally.largest, SIZE_MAX);
  EXPECT_EQ(tally.count, 5u);
  Free(a);
  Free(b);
  Free(after);

  StartAllocationWatch();
  JString copy(text);
  tally = StopAllocationWatch();
  // 50 units of 2 bytes each make 100, in a single block.
  EXPECT_EQ(tally.largest, 100u);
  EXPECT_EQ(tally.total, 100u);
  EXPECT_EQ(tally.count, 1u);

  StartAllocationWatch();
  Free(Realloc(Malloc(10), 20));
  tally = StopAllocationWatch();
  // A Realloc counts with its whole new size, not with the growth: 10 + 20 = 30.
  EXPECT_EQ(tally.total, 30u);
  EXPECT_EQ(tally.largest, 20u);
}

TEST(Rounding, NearestIntegerRoundsHalvesUp) {
  struct Case {
    double x;
    int expected;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {-0.5, 0}, {0.49, 0}, {1.5, 2}, {-1.6, -2}, {-1.4, -1}, {7.0, 7}};
  // Halves go towards the larger number, not away from zero: 2.5 gives 3, but -2.5 gives -2.
  for (auto &c : cases) EXPECT_EQ(nint(c.x), c.expected) << c.x;
  EXPECT_EQ(nulong(2.5), 3ul);
  EXPECT_EQ(nulong(2.4), 2ul);
}

TEST(Rounding, Multiples) {
  // The first argument is the step. For a step of 5, nmult takes the nearest multiple, lumult the
  // one at or above and glmult the one at or below, also for negative numbers: -7 goes up to -5
  // and -1 down to -5.
  struct Case {
    double (*f)(double, double);
    char const *name;
    double a, b, expected;
  } cases[] = {
      {nmult, "nmult", 5, 7.5, 10}, {nmult, "nmult", 5, 7.4, 5},  {nmult, "nmult", 5, 10, 10},
      {nmult, "nmult", 5, -7.4, -5}, {nmult, "nmult", 0.5, 1.3, 1.5},
      {lumult, "lumult", 5, 7, 10}, {lumult, "lumult", 5, 10, 10}, {lumult, "lumult", 5, -7, -5},
      {glmult, "glmult", 5, 7, 5},  {glmult, "glmult", 5, 10, 10}, {glmult, "glmult", 5, -1, -5},
  };
  for (auto &c : cases) EXPECT_DOUBLE_EQ(c.f(c.a, c.b), c.expected) << c.name << "(" << c.a << ", " << c.b << ")";
}

TEST(Timing, GetTimeCountsSeconds) {
  double start = get_time();
  Sleep(50);
  double later = get_time();
  // The bound lies below the 50 ms asked for, because Sleep and the counter need not agree
  // exactly.
  EXPECT_GT(later - start, 0.02); // seconds, not counter ticks or milliseconds
  EXPECT_LT(later - start, 60.0);
}
