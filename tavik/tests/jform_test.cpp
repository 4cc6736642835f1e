// The form layout's arithmetic on plain records: the linear system of each
// direction, its solution with truncation to whole pixels, the natural size
// and the failures of systems without a solution.
#include <gtest/gtest.h>
#include <tavik/jform.h>
#include <string>
#include <vector>

namespace {
// Overwrites all four entries of one side, so attaching a side again leaves nothing of the earlier
// kind. The sibling is an index into the array handed to the solver, with -1 for none. The record
// is changed in place and returned by reference.
FormChild &Attach(FormChild &c, int side, int kind, int offset = 0, int sibling = -1, double fraction = 0) {
  c.kind[side] = kind;
  c.offset[side] = offset;
  c.sibling[side] = sibling;
  c.fraction[side] = fraction;
  return c;
}

// Keeps the result flags together with the placements; places[i] belongs to children[i].
struct Layout {
  FormLayoutResult result;
  std::vector<FormPlacement> places;
};

Layout LayOut(std::vector<FormChild> const &children, int w, int h) {
  Layout l;
  // The solver writes through a bare pointer, so the vector needs its full length before the call.
  l.places.resize(children.size());
  l.result = LayoutFormChildren(children.data(), static_cast<int>(children.size()), w, h, l.places.data());
  return l;
}

// Placements are compared as text, so a failure prints all four numbers at once.
std::string Show(FormPlacement const &p) {
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + " " + std::to_string(p.width) + "x" +
         std::to_string(p.height) + ")";
}
} // namespace

TEST(FormLayout, AFormWithoutChildrenIsLeftAlone) {
  // A size of 0 x 0 makes a form with children take its natural size; without children even that
  // must not ask for a resize.
  Layout l = LayOut({}, 0, 0);
  EXPECT_FALSE(l.result.resize);
  EXPECT_EQ(0, l.result.width);
  EXPECT_EQ(0, l.result.height);
}

TEST(FormLayout, PlacesChildrenByTheirAttachments) {
  struct Case {
    char const *name;
    std::vector<FormChild> children;
    int w, h;
    std::vector<FormPlacement> expected;
  };
  FormChild free = MakeFormChild(13, 17, 40, 22);
  FormChild all = MakeFormChild(0, 0, 10, 10);
  for (int s = 0; s < 4; ++s) Attach(all, s, ATTACH_FORM, 5);
  FormChild rightOnly = MakeFormChild(10, 8, 30, 12);
  // The right edge is the last column, 199, and the width stays 30, so the child starts at 199 -
  // 29 = 170. Its own x of 10 no longer counts.
  Attach(rightOnly, SIDE_RIGHT, ATTACH_FORM, 0);
  FormChild sibling = MakeFormChild(0, 0, 50, 10); // ends at x = 49
  FormChild afterSibling = MakeFormChild(0, 20, 25, 10);
  Attach(afterSibling, SIDE_LEFT, ATTACH_WIDGET, 4, 0);
  FormChild sibling20 = MakeFormChild(20, 0, 30, 10);
  FormChild alignedLeft = MakeFormChild(0, 20, 25, 10);
  Attach(alignedLeft, SIDE_LEFT, ATTACH_OPPOSITE_WIDGET, 4, 0);
  FormChild half = MakeFormChild(3, 4, 20, 10);
  // 0.5 x (201 - 1) = 100; the 7 is there to show that a fraction ignores it.
  Attach(half, SIDE_LEFT, ATTACH_FRACTION, 7, -1, 0.5);
  FormChild third = MakeFormChild(0, 0, 5, 5);
  Attach(third, SIDE_LEFT, ATTACH_FRACTION, 0, -1, 1.0 / 3);
  // Position and width are truncated separately. The edges are 33.33 and 100, so x becomes 33 and
  // the width 100 - 33.33 + 1 = 67.67 becomes 67. The child therefore covers columns 33 to 99, not
  // 100.
  Attach(third, SIDE_RIGHT, ATTACH_FORM, 0);
  FormChild rightAnchor = MakeFormChild(0, 0, 20, 10);
  // Ends at 199 - 10 = 189 and starts at 170; the next two records are measured from these edges.
  Attach(rightAnchor, SIDE_RIGHT, ATTACH_FORM, 10);
  FormChild beforeAnchor = MakeFormChild(0, 0, 30, 10);
  // Ends before column 170 with 3 pixels between: 170 - 1 - 3 = 166, so it starts at 137.
  Attach(beforeAnchor, SIDE_RIGHT, ATTACH_WIDGET, 3, 0);
  FormChild endsWithAnchor = MakeFormChild(0, 0, 30, 10);
  // Right edges are aligned and the offset pulls inward: 189 - 2 = 187, so it starts at 158.
  Attach(endsWithAnchor, SIDE_RIGHT, ATTACH_OPPOSITE_WIDGET, 2, 0);
  FormChild bottomFraction = MakeFormChild(0, 0, 10, 10);
  Attach(bottomFraction, SIDE_TOP, ATTACH_FORM, 1);
  // The bottom lies at 0.25 x (101 - 1) = 25 and the top at 1, so the height is 25; the 9 is
  // ignored.
  Attach(bottomFraction, SIDE_BOTTOM, ATTACH_FRACTION, 9, -1, 0.25);

  Case const cases[] = {
      {"no attachment keeps position and size", {free}, 200, 100, {{13, 17, 40, 22}}},
      {"four sides to the form with offsets 5", {all}, 200, 100, {{5, 5, 190, 90}}},
      {"right side only keeps the width", {rightOnly}, 200, 100, {{170, 8, 30, 12}}},
      {"left side after a sibling ending at 49", {sibling, afterSibling}, 200, 100,
       {{0, 0, 50, 10}, {54, 20, 25, 10}}},
      {"left side aligned with a sibling's left", {sibling20, alignedLeft}, 200, 100,
       {{20, 0, 30, 10}, {24, 20, 25, 10}}},
      {"fraction ignores the offset", {half}, 201, 100, {{100, 4, 20, 10}}},
      {"fractions truncate toward zero", {third}, 101, 100, {{33, 0, 67, 5}}},
      {"right side before a sibling", {rightAnchor, beforeAnchor}, 200, 100,
       {{170, 0, 20, 10}, {137, 0, 30, 10}}},
      {"right side aligned with a sibling's right", {rightAnchor, endsWithAnchor}, 200, 100,
       {{170, 0, 20, 10}, {158, 0, 30, 10}}},
      {"bottom at a fraction", {bottomFraction}, 200, 101, {{0, 1, 10, 25}}},
  };
  for (auto const &c : cases) {
    Layout l = LayOut(c.children, c.w, c.h);
    EXPECT_FALSE(l.result.resize) << c.name;
    // failed[0] stands for the horizontal system and failed[1] for the vertical one; they are
    // solved independently.
    EXPECT_FALSE(l.result.failed[0] || l.result.failed[1]) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(Show(c.expected[i]), Show(l.places[i])) << c.name << " child " << i;
  }
}

TEST(FormLayout, TheSystemFollowsTheAttachmentTable) {
  // Child 0: left to the form, right before child 1. Child 1: left after
  // child 0, right aligned with child 0's right. Unknowns 0..3.
  FormChild a = MakeFormChild(4, 0, 30, 10), b = MakeFormChild(0, 0, 20, 10);
  Attach(a, SIDE_LEFT, ATTACH_FORM, 6);
  Attach(a, SIDE_RIGHT, ATTACH_WIDGET, 2, 1);
  Attach(b, SIDE_LEFT, ATTACH_WIDGET, 3, 0);
  Attach(b, SIDE_RIGHT, ATTACH_OPPOSITE_WIDGET, 5, 0);
  FormChild children[] = {a, b};
  // Both matrices start empty and are used again for systems of other sizes, so BuildFormSystem
  // has to size and fill them on each call.
  JMatrix<double> A(0, 0), rhs(0, 0);
  BuildFormSystem(children, 2, FORM_HORIZONTAL, 300, A, rhs);
  double const expectA[4][4] = {{1, 0, 0, 0}, {0, 1, -1, 0}, {0, -1, 1, 0}, {0, -1, 0, 1}};
  // The rows read: left0 = 6; right0 - left1 = -(2 + 1); left1 - right0 = 3 + 1; right1 - right0 =
  // -5. The extra 1 appears only where a side meets the opposite side of a sibling. The second and
  // third rows contradict each other, which does not matter here because the system is only built,
  // not solved.
  double const expectB[4] = {6, -3, 4, -5};
  // Fatal, because the loops below index four rows.
  ASSERT_EQ(4, A.rows);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(expectA[r][c], A[r][c]) << r << "," << c;
    EXPECT_EQ(expectB[r], rhs[r][0]) << r;
  }
  // Unattached sides keep the extent, measured from the attached edge; the
  // vertical pass keeps position and extent.
  BuildFormSystem(children, 2, FORM_VERTICAL, 300, A, rhs);
  EXPECT_EQ(0.0, rhs[0][0]);
  // The distance between the two edges of a child 10 high is 9, since both edges belong to it.
  EXPECT_EQ(9.0, rhs[1][0]);
  FormChild c = MakeFormChild(0, 7, 10, 12);
  Attach(c, SIDE_BOTTOM, ATTACH_FORM, 0);
  BuildFormSystem(&c, 1, FORM_VERTICAL, 50, A, rhs);
  EXPECT_EQ(-1.0, A[0][1]);
  // The top hangs on the bottom: top - bottom = 1 - 12 = -11. With the bottom at 49 the top comes
  // out at 38, and the stored y of 7 plays no part.
  EXPECT_EQ(1.0 - 12, rhs[0][0]);
  EXPECT_EQ(49.0, rhs[1][0]);
}

TEST(FormLayout, SystemsWithoutSolutionLeaveThatDirectionAtZero) {
  struct Case {
    char const *name;
    std::vector<FormChild> children;
    bool failedX, failedY;
  };
  FormChild a = MakeFormChild(10, 5, 30, 20), b = MakeFormChild(60, 5, 30, 20);
  Attach(a, SIDE_LEFT, ATTACH_WIDGET, 0, 1);
  // Together with the line above this asks for a = b + 30 and b = a + 30.
  Attach(b, SIDE_LEFT, ATTACH_WIDGET, 0, 0);
  FormChild stranger = MakeFormChild(10, 5, 30, 20);
  Attach(stranger, SIDE_TOP, ATTACH_WIDGET, 0, -1); // a sibling that is not one of the children
  FormChild unknownKind = MakeFormChild(10, 5, 30, 20);
  Attach(unknownKind, SIDE_TOP, 4, 0);
  FormChild contradiction = MakeFormChild(10, 5, 30, 20);
  // With offset 0 the row reads 0 = 0. That is no contradiction, but it leaves the edge
  // undetermined, and an undetermined system counts as failed too.
  Attach(contradiction, SIDE_LEFT, ATTACH_OPPOSITE_WIDGET, 0, 0); // its own left: 0 = offset
  Case const cases[] = {
      {"left sides attached to each other's right sides", {a, b}, true, false},
      {"a sibling from elsewhere", {stranger}, false, true},
      {"an unknown attachment kind", {unknownKind}, false, true},
      {"a side aligned with itself", {contradiction}, true, false},
  };
  for (auto const &c : cases) {
    Layout l = LayOut(c.children, 200, 100);
    EXPECT_EQ(c.failedX, l.result.failed[0]) << c.name;
    EXPECT_EQ(c.failedY, l.result.failed[1]) << c.name;
    for (size_t i = 0; i < c.children.size(); ++i) {
      FormPlacement const &p = l.places[i];
      // A failed direction puts every child at 0 with an extent of 1, even where only one
      // attachment is at fault; the other direction must come out as if nothing had happened.
      if (c.failedX) {
        EXPECT_EQ(0, p.x) << c.name;
        EXPECT_EQ(1, p.width) << c.name;
      } else {
        EXPECT_EQ(c.children[i].X, p.x) << c.name;
        EXPECT_EQ(c.children[i].Width, p.width) << c.name;
      }
      if (c.failedY) {
        EXPECT_EQ(0, p.y) << c.name;
        EXPECT_EQ(1, p.height) << c.name;
      } else {
        EXPECT_EQ(c.children[i].Y, p.y) << c.name;
      }
    }
  }
}

TEST(FormLayout, NaturalSizeOfAStackTopToBottom) {
  // Each top 2 pixels below the previous bottom, the first and last 2 pixels
  // from the form's edges: the heights plus 2 for every gap and both margins.
  int const heights[] = {20, 30, 25};
  std::vector<FormChild> stack;
  for (int i = 0; i < 3; ++i) {
    FormChild c = MakeFormChild(0, 0, 40 + 10 * i, heights[i]);
    if (i == 0)
      Attach(c, SIDE_TOP, ATTACH_FORM, 2);
    else
      Attach(c, SIDE_TOP, ATTACH_WIDGET, 2, i - 1);
    stack.push_back(c);
  }
  // The last child is now held at both ends. At the natural height of 83 its bottom is 82 - 2 = 80
  // and its top 56, which gives exactly its own height of 25.
  Attach(stack[2], SIDE_BOTTOM, ATTACH_FORM, 2);
  EXPECT_EQ(2 + 20 + 2 + 30 + 2 + 25 + 2, FormNaturalSize(stack.data(), 3, FORM_VERTICAL));
  EXPECT_EQ(60, FormNaturalSize(stack.data(), 3, FORM_HORIZONTAL));

  // 0 x 0 asks for the natural size first; the children are then placed within the size found.
  Layout l = LayOut(stack, 0, 0);
  EXPECT_TRUE(l.result.resize);
  EXPECT_EQ(60, l.result.width);
  EXPECT_EQ(83, l.result.height);
  EXPECT_EQ(Show({0, 2, 40, 20}), Show(l.places[0]));
  EXPECT_EQ(Show({0, 24, 50, 30}), Show(l.places[1]));
  EXPECT_EQ(Show({0, 56, 60, 25}), Show(l.places[2]));
}

TEST(FormLayout, NaturalSizeCases) {
  struct Case {
    char const *name;
    std::vector<FormChild> children;
    int expected;
  };
  // A pushes B to its right: B begins at A's start + A's width + the offset.
  FormChild pusher = MakeFormChild(0, 0, 10, 5), pushed = MakeFormChild(0, 0, 20, 5);
  Attach(pusher, SIDE_LEFT, ATTACH_FORM, 2);
  // The attachment sits on the pusher, not on the pushed child, so the size pass has to follow it
  // forward: 2 + 10 = 12, plus 3 is 15, plus 20 is 35, and the far offset 4 makes 39.
  Attach(pusher, SIDE_RIGHT, ATTACH_WIDGET, 3, 1);
  Attach(pushed, SIDE_RIGHT, ATTACH_FORM, 4);
  // Fractions count as unattached: placed at the offset, and the far offset counts.
  FormChild fraction = MakeFormChild(0, 0, 10, 5);
  Attach(fraction, SIDE_LEFT, ATTACH_FRACTION, 6, -1, 0.5);
  // The values 0.5 and 0.9 must not enter the result; only the offsets 6 and 3 and the width 10
  // do.
  Attach(fraction, SIDE_RIGHT, ATTACH_FRACTION, 3, -1, 0.9);
  // A cycle is never placed and counts with start and end 0; the passes end.
  FormChild c1 = MakeFormChild(0, 0, 30, 5), c2 = MakeFormChild(0, 0, 30, 5);
  Attach(c1, SIDE_LEFT, ATTACH_WIDGET, 0, 1);
  // The expected size is 1, not 0: only a form without children has the natural size 0.
  Attach(c2, SIDE_LEFT, ATTACH_WIDGET, 0, 0);
  // Attached at its left to a sibling's left: counts with start and end 0.
  FormChild anchor = MakeFormChild(0, 0, 8, 5), aligned = MakeFormChild(0, 0, 50, 5);
  // The aligned child is 50 wide but does not count, so the anchor's 8 decides.
  Attach(aligned, SIDE_LEFT, ATTACH_OPPOSITE_WIDGET, 0, 0);
  // The far offset is not added when the far side is attached to a sibling.
  FormChild a = MakeFormChild(0, 0, 10, 5), b = MakeFormChild(0, 0, 10, 5);
  Attach(a, SIDE_RIGHT, ATTACH_WIDGET, 7, 1);
  // Both children name the same gap of 7, and it must be counted once: 10 + 7 + 10 + 1 = 28.
  Attach(b, SIDE_LEFT, ATTACH_WIDGET, 7, 0);
  Attach(b, SIDE_RIGHT, ATTACH_FORM, 1);
  Case const cases[] = {
      {"no child", {}, 0},
      {"a pushed sibling", {pusher, pushed}, 2 + 10 + 3 + 20 + 4},
      {"fractions count as unattached", {fraction}, 6 + 10 + 3},
      {"a cycle", {c1, c2}, 1},
      {"aligned with a sibling's left", {anchor, aligned}, 8},
      {"a row of two", {a, b}, 10 + 7 + 10 + 1},
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.expected, FormNaturalSize(c.children.data(), static_cast<int>(c.children.size()), 0)) << c.name;
}
