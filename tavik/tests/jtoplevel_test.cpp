// Where the focus moves in the tab groups of a top-level window.
#include <gtest/gtest.h>
#include <tavik/jtoplevel.h>

// Runs TabPosition on groups of 3, 2, 0 and 4 widgets; the last two arguments carry the wish in
// and the landing place out. The group wraps first: from group 3, group 4 becomes 0, and since
// that is another group the wanted item 1 becomes 0.
TEST(TabPosition, WrapsGroupsAndItems) {
  int const sizes[] = {3, 2, 0, 4};
  struct Case {
    char const *what;
    int current, group, item;
    bool lands;
    int expectGroup, expectItem;
  } cases[] = {
      {"next item", 0, 0, 1, true, 0, 1},
      {"past the last item wraps to the first", 0, 0, 3, true, 0, 0},
      {"before the first item wraps to the last", 0, 0, -1, true, 0, 2},
      {"another group starts at its first item", 0, 1, 2, true, 1, 0},
      {"past the last group wraps to the first", 3, 4, 1, true, 0, 0},
      {"before the first group wraps to the last", 0, -1, 2, true, 3, 0},
      {"an empty group goes nowhere", 1, 2, 0, false, 2, 0},
  };
  for (auto &c : cases) {
    int group = c.group, item = c.item;
    EXPECT_EQ(c.lands, TabPosition(sizes, 4, c.current, group, item)) << c.what;
    // After a refusal the two arguments are not compared, so their values are left open.
    if (!c.lands) continue;
    EXPECT_EQ(c.expectGroup, group) << c.what;
    EXPECT_EQ(c.expectItem, item) << c.what;
  }
  int group = 0, item = 0;
  EXPECT_FALSE(TabPosition(sizes, 0, 0, group, item)) << "no groups";
}
