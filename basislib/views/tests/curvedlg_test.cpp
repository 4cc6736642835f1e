// The arithmetic of the curve dialog's printout: where the picture and the
// points table go on the page, and how the table continues in further
// columns, each with its own header line.
#include <basislib/curvedlg.h>
#include <gtest/gtest.h>
#include <vector>

TEST(CurvePrint, PictureBesideTheTableInLandscapeAboveItInPortrait) {
  // A 3300 x 2550 page, margins 300 left, 200 top, 100 right, 150 bottom, spacing 60, gap 50.
  CurvePrintLayout wide = PlaceCurvePrint(3300, 2550, 300, 200, 100, 150, 60, 50, true);
  EXPECT_EQ((3300 - 100 - 300 - 60) / 2, wide.width);
  EXPECT_EQ(2550 - 150 - 200 - 50, wide.height);
  EXPECT_EQ(300 + wide.width + 60, wide.tableX);
  EXPECT_EQ(200 + 50, wide.tableY);
  CurvePrintLayout tall = PlaceCurvePrint(2550, 3300, 300, 200, 100, 150, 60, 50, false);
  EXPECT_EQ(2550 - 100 - 300, tall.width);
  EXPECT_EQ((3300 - 150 - 200 - 50 - 60) / 2, tall.height);
  EXPECT_EQ(300, tall.tableX);
  EXPECT_EQ(200 + 50 + tall.height + 60, tall.tableY);
}

TEST(CurvePrint, RowsThatDoNotFitContinueInFurtherColumns) {
  // Lines of 10 pixels from y 100 with the bottom at 140: a header and three rows a column.
  JArray<CurveTableLine> lines = PlaceCurveTable(5, 20, 100, 140, 10, 90);
  std::vector<CurveTableLine> expected = {{20, 100, -1}, {20, 110, 0},  {20, 120, 1},  {20, 130, 2},
                                          {110, 100, -1}, {110, 110, 3}, {110, 120, 4}};
  ASSERT_EQ(static_cast<int>(expected.size()), lines.getCount());
  for (int i = 0; i < lines.getCount(); ++i) EXPECT_EQ(expected[i], lines[i]) << i;
}

TEST(CurvePrint, APageTooShortForOneRowStillEnds) {
  JArray<CurveTableLine> lines = PlaceCurveTable(3, 0, 100, 105, 10, 50);
  EXPECT_EQ(6, lines.getCount()) << "one row a column, never an empty column";
  EXPECT_EQ(100, lines[lines.getCount() - 1].x);
}

