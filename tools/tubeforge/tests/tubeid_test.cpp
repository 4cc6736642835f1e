// The tube id checks on a model without a window: finding two tubes with one
// id, and INC ALL's step with its clamp and its refusal.
#include <tubeforge/tubeiddlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <vector>

namespace {

SteamGen Row(int sec, int row, std::vector<int> const &cols) {
  SteamGen sg;
  for (int c : cols) sg.tubes.add(Tube(static_cast<short>(row), static_cast<short>(c), static_cast<short>(sec)));
  sg.tubes.add(Tube(static_cast<short>(row + 1), 1, static_cast<short>(sec))); // another row
  return sg;
}

std::vector<int> Cols(SteamGen const &sg, int row) {
  std::vector<int> cols;
  for (int i = 0; i < sg.numTube(); ++i)
    if (sg[i].row == row) cols.push_back(sg[i].col);
  return cols;
}

TEST(TubeIds, FindDuplicateTube) {
  SteamGen sg = Row(0, 3, {1, 2, 3});
  EXPECT_EQ(FindDuplicateTube(sg), -1);
  sg[2].col = 1;
  int same = FindDuplicateTube(sg);
  EXPECT_TRUE(same == 0 || same == 2);
  sg[2].sec = 1; // another section: another tube
  EXPECT_EQ(FindDuplicateTube(sg), -1);
}

TEST(TubeIds, IncrementColumns) {
  struct Case {
    char const *what;
    std::vector<int> cols;
    int step;
    bool taken;
    std::vector<int> after;
  };
  Case const cases[] = {
      {"left button", {1, 2, 3, 4, 5}, 1, true, {2, 3, 4, 5, 6}},
      {"right button", {1, 2, 3, 4, 5}, -1, true, {0, 1, 2, 3, 4}},
      {"999 stays 999", {999}, 1, true, {999}},
      {"the clamp at 999 would merge two tubes", {998, 999}, 1, false, {998, 999}},
      {"the clamp at 0 would merge two tubes", {0, 1, 2}, -1, false, {0, 1, 2}},
  };
  for (Case const &c : cases) {
    SteamGen sg = Row(0, 3, c.cols);
    JString clash;
    EXPECT_EQ(IncrementColumns(sg, 0, 3, c.step, &clash), c.taken) << c.what;
    EXPECT_EQ(Cols(sg, 3), c.after) << c.what;
    EXPECT_EQ(Cols(sg, 4), std::vector<int>{1}) << c.what;
    if (!c.taken) EXPECT_FALSE(clash.isNull()) << c.what;
  }
  // The clash is named by the tube's id.
  SteamGen sg = Row(0, 3, {998, 999});
  JString clash;
  ASSERT_FALSE(IncrementColumns(sg, 0, 3, 1, &clash));
  EXPECT_EQ(Narrow(clash), "ROW=3 TUB=999");
  // A row no tube has: only the clamp, which finds nothing to do.
  EXPECT_TRUE(IncrementColumns(sg, 0, 40, 1, &clash));
  EXPECT_EQ(Cols(sg, 3), (std::vector<int>{998, 999}));
}

} // namespace
