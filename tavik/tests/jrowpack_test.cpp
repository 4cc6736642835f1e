// Row pack arithmetic without windows: packing in lines, the pack's size and
// the right alignment of the last child of each line.
#include <gtest/gtest.h>
#include <tavik/jrowpack.h>
#include <string>
#include <vector>

namespace {
struct Packed {
  SIZE size;
  std::string regular, final;
};

std::string Points(std::vector<JPOINT> const &p) {
  std::string s;
  for (auto const &q : p) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
  return s;
}

Packed Pack(std::vector<SIZE> const &sizes, std::vector<int> const &breaks, bool alignRight,
            GridMargins m = {2, 2, 2, 2, 2, 2}) {
  std::vector<JPOINT> regular(sizes.size()), final(sizes.size());
  Packed p;
  p.size = LayoutRowPack(sizes.data(), static_cast<int>(sizes.size()), breaks.data(),
                         static_cast<int>(breaks.size()), m, alignRight, regular.data(), final.data());
  p.regular = Points(regular);
  p.final = Points(final);
  return p;
}
} // namespace

TEST(RowPackLayout, PacksInLines) {
  // 10, 20 and 30 wide with a new line after the second, default margins.
  Packed p = Pack({{10, 5}, {20, 7}, {30, 4}}, {1}, false);
  EXPECT_EQ("(2,2)(14,2)(2,11)", p.regular);
  EXPECT_EQ(36, p.size.cx) << "2 + 10 + 2 + 20 + 2";
  EXPECT_EQ(2 + 7 + 2 + 4 + 2, p.size.cy);
  EXPECT_EQ(p.regular, p.final);
}

TEST(RowPackLayout, RightAlignsTheLastChildOfEachBrokenLine) {
  struct Case {
    char const *name;
    std::vector<SIZE> sizes;
    std::vector<int> breaks;
    char const *final;
    int width;
  };
  Case const cases[] = {
      {"the last line stays as packed", {{10, 5}, {20, 8}, {30, 6}, {15, 4}}, {1}, "(2,2)(29,2)(2,12)(34,12)", 51},
      {"a line of one child stays", {{10, 5}, {20, 5}, {30, 5}, {60, 5}}, {0, 2}, "(2,2)(2,9)(32,9)(2,16)", 64},
  };
  for (auto const &c : cases) {
    Packed p = Pack(c.sizes, c.breaks, true);
    EXPECT_EQ(c.final, p.final) << c.name;
    EXPECT_EQ(c.width, p.size.cx) << c.name;
  }
}

TEST(RowPackLayout, OwnMarginsAndBreaksRecordedEarlyOrTwice) {
  GridMargins m = {5, 6, 7, 8, 3, 4};
  Packed p = Pack({{10, 10}, {10, 20}}, {}, false, m);
  EXPECT_EQ("(5,7)(18,7)", p.regular);
  EXPECT_EQ(5 + 10 + 3 + 10 + 6, p.size.cx);
  EXPECT_EQ(7 + 20 + 8, p.size.cy);
  // A break made before any child (-1) and one made twice hold back no later break.
  Packed q = Pack({{10, 5}, {10, 5}, {10, 5}}, {-1, 0, 0, 1}, false);
  EXPECT_EQ("(2,2)(2,9)(2,16)", q.regular);
  EXPECT_EQ("(2,2)(2,9)(2,16)", Pack({{10, 5}, {10, 5}, {10, 5}}, {-1, 0, 0, 1}, true).final);
}

TEST(RowPackLayout, AnEmptyPackIsItsMargins) {
  Packed p = Pack({}, {}, false);
  EXPECT_EQ(2, p.size.cx);
  EXPECT_EQ(4, p.size.cy);
}
