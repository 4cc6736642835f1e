// The arithmetic of drawing without a device: shadow rings, colour runs, text
// placement, the shared text layout, font heights, picture fitting, DIB info
// sizes and rubber rectangles.
#include <gtest/gtest.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdrawlayout.h>
#include <string>
#include <vector>

namespace {

TEST(ScreenSize, HighResolutionStartsAt1280By1024) {
  struct Case {
    int w, h;
    bool high;
  } cases[] = {{1280, 960, false}, {1280, 1024, true}, {1279, 1024, false}, {1600, 1200, true}, {1024, 768, false}};
  // Both sides have to reach their limit: 1280 x 960 fails on the height alone and 1279 x 1024 on
  // the width alone.
  for (auto &c : cases) EXPECT_EQ(c.high, IsHighRes(c.w, c.h)) << c.w << "x" << c.h;
}

TEST(ShadowRingsTest, StylesGiveOuterAndInnerRingsFromTheOutsideIn) {
  struct Case {
    int style, thickness;
    std::vector<bool> raised; // per ring, outside first
  } cases[] = {
      {5, 2, {true, true}},          // raised
      {10, 2, {false, false}},       // sunken
      {6, 1, {true}},                // etched, t/2 = 0 outer rings: one raised inner ring
      {6, 3, {false, true, true}},   // etched: one sunken outer ring, two raised inner
      {9, 4, {true, true, false, false}}, // bump
  };
  for (auto &c : cases) {
    std::vector<ShadowRing> rings;
    // The rectangle is given as left, top, width and height, while the rings come back as edges.
    ASSERT_TRUE(ShadowRings(DCRect(10, 20, 30, 40), c.style, c.thickness, rings));
    // Fatal, since the loop indexes c.raised by the number of rings returned.
    ASSERT_EQ(c.raised.size(), rings.size()) << c.style;
    for (size_t i = 0; i < rings.size(); ++i) {
      int d = static_cast<int>(i);
      EXPECT_EQ(c.raised[i], rings[i].raised) << "style " << c.style << " ring " << i;
      EXPECT_EQ(10 + d, rings[i].left);
      EXPECT_EQ(20 + d, rings[i].top);
      // Right and bottom are the last pixels inside the rectangle, and each ring lies one pixel
      // further in. Ring 0 spans 10,20 to 39,59 and ring 1 spans 11,21 to 38,58.
      EXPECT_EQ(10 + 30 - 1 - d, rings[i].right);
      EXPECT_EQ(20 + 40 - 1 - d, rings[i].bottom);
    }
  }
}

TEST(ShadowRingsTest, NoStyleOrNoThicknessDrawsNothingAndOtherStylesAreRefused) {
  std::vector<ShadowRing> rings;
  // Nothing to draw counts as success with an empty list. False is kept for style numbers that are
  // not known, as in the loop below.
  EXPECT_TRUE(ShadowRings(DCRect(0, 0, 10, 10), 0, 3, rings));
  EXPECT_TRUE(rings.empty());
  EXPECT_TRUE(ShadowRings(DCRect(0, 0, 10, 10), 5, 0, rings));
  EXPECT_TRUE(rings.empty());
  for (int style : {1, 4, 7, 8, 11})
    EXPECT_FALSE(ShadowRings(DCRect(0, 0, 10, 10), style, 2, rings)) << style;
}

TEST(ColourRunsTest, EachRunOfEqualColoursIsOnePolyline) {
  COLORREF const A = 0x0000FF, B = 0xFF0000;
  struct Case {
    // One colour per segment, so n points go with n - 1 colours. A single point or none has no
    // segment and yields no run.
    std::vector<COLORREF> colours;
    int points;
    // First and last point index of each run, both included. Neighbouring runs share a point, so
    // the line has no gap: A, A, B over points 0 to 3 gives 0-2 and 2-3.
    std::vector<std::pair<int, int>> runs;
  } cases[] = {
      {{A}, 2, {{0, 1}}},
      {{A, A, B}, 4, {{0, 2}, {2, 3}}},
      {{A, B, A}, 4, {{0, 1}, {1, 2}, {2, 3}}},
      {{A, A, A}, 4, {{0, 3}}},
      {{}, 1, {}},
      {{}, 0, {}},
  };
  for (auto &c : cases) {
    std::vector<std::pair<int, int>> got;
    for (ColourRun r : ColourRuns(c.colours.data(), c.points)) got.push_back({r.first, r.last});
    EXPECT_EQ(c.runs, got) << c.points << " points";
  }
}

TEST(TextPlacement, BlocksAlignAroundThePoint) {
  struct Case {
    int xAlign, yAlign;
    int x, y;
    unsigned gdi;
  } cases[] = {
      {0, 0, 100 - 25, 200 - 15, TA_TOP},  // centred: halves of 51 x 31, truncated
      {1, 4, 100, 200, TA_TOP},            // left, top
      {2, 5, 100 - 51, 200 - 31, TA_TOP},  // right, bottom
      {1, 3, 100, 200, TA_BASELINE},       // baseline: the first line's baseline at y
      {4, 1, 100, 200, TA_TOP},            // other values leave the point
  };
  for (auto &c : cases) {
    // The point is (100, 200) and the block 51 x 31. The result is the block's top left corner,
    // except for yAlign 3, where y stays put and TA_BASELINE leaves the vertical placing to GDI.
    TextOrigin o = PlaceTextBlock(100, 200, 51, 31, c.xAlign, c.yAlign);
    EXPECT_EQ(c.x, o.x) << c.xAlign << "/" << c.yAlign;
    EXPECT_EQ(c.y, o.y) << c.xAlign << "/" << c.yAlign;
    EXPECT_EQ(c.gdi, o.gdiAlign) << c.xAlign << "/" << c.yAlign;
  }
}

TEST(TextPlacement, JustificationOffsetsLinesWithinTheBlock) {
  struct Case {
    int justify;
    int offset;
  } cases[] = {{0, 0}, {1, 33}, {2, 16}};
  // A line of 47 in a block of 80 leaves 33 units free: 1 puts all of them before the line, 2 puts
  // half, 33 / 2 = 16, and 0 puts none.
  for (auto &c : cases) {
    // Starts at a value no case expects, so the 0 of the first case must really have been written.
    int offset = -1;
    EXPECT_TRUE(JustifyOffset(c.justify, 80, 47, offset));
    EXPECT_EQ(c.offset, offset) << c.justify;
  }
  int offset = 0;
  EXPECT_FALSE(JustifyOffset(3, 80, 47, offset));
  EXPECT_FALSE(JustifyOffset(-1, 80, 47, offset));
}

TEST(TextPlacement, RectanglesTakeCentreLeftRightAndCentreTopOnly) {
  DCRect r(10, 20, 101, 51);
  struct Case {
    // 0 means success. 1009 stands for a refused xAlign and 1010 for a refused yAlign.
    int xAlign, yAlign, error;
    int x, y;
  } cases[] = {
      {0, 0, 0, 10 + 50, 20 + 25}, {1, 4, 0, 10, 20}, {2, 0, 0, 111, 45},
      {3, 0, 1009, 0, 0},          {5, 4, 1009, 0, 0}, {0, 3, 1010, 0, 0}, {0, 5, 1010, 0, 0}, {1, 1, 1010, 0, 0},
  };
  for (auto &c : cases) {
    JPOINT p;
    EXPECT_EQ(c.error, TextRectAnchor(r, c.xAlign, c.yAlign, p)) << c.xAlign << "/" << c.yAlign;
    // The point is compared only on success; after an error its contents are not relied on.
    if (!c.error) {
      EXPECT_EQ(JPOINT(c.x, c.y), p) << c.xAlign << "/" << c.yAlign;
    }
  }
}

TEST(TextPlacement, PicturesAlignLikeText) {
  // Truncated halves again: 21 / 2 = 10 and 15 / 2 = 7.
  EXPECT_EQ(JPOINT(100 - 10, 50 - 7), AlignPicture(100, 50, 21, 15, 0, 0));
  EXPECT_EQ(JPOINT(100 - 21, 50 - 15), AlignPicture(100, 50, 21, 15, 2, 5));
  EXPECT_EQ(JPOINT(100, 50), AlignPicture(100, 50, 21, 15, 1, 4));
  // A picture has no baseline, so 3 leaves the coordinate as it is.
  EXPECT_EQ(JPOINT(100, 50), AlignPicture(100, 50, 21, 15, 3, 3));
}

// Lines measured as 10 units per character.
int TenPerChar(wchar_t const *, int n) { return 10 * n; }

// A copy of one laid-out line that can be compared and printed.
struct Line {
  int width;
  std::wstring text;
  bool operator==(Line const &o) const { return width == o.width && text == o.text; }
};
std::ostream &operator<<(std::ostream &os, Line const &l) {
  // Narrows character by character, which is enough for the plain ASCII texts used here.
  return os << l.width << ":'" << std::string(l.text.begin(), l.text.end()) << "'";
}

std::vector<Line> Layout(wchar_t const *text, int n) {
  // The result goes into static members of JDevInfo and is replaced by the next layout. It is
  // therefore copied out before returning.
  JDevInfo::layoutText(text, n, 7, TenPerChar);
  std::vector<Line> lines;
  for (int i = 0; i < JDevInfo::num_text_line; ++i) {
    JTextExtentLine const &l = JDevInfo::text_line[i];
    EXPECT_EQ(7, l.height);
    // The length is needed because a line ends at a '\n' or at the count, not at a terminator of
    // its own.
    lines.push_back({l.width, std::wstring(l.text, l.length)});
  }
  return lines;
}

TEST(TextLayout, LinesSplitAtNewlinesWithAnEmptyLastLineAfterAFinalNewline) {
  struct Case {
    wchar_t const *text;
    int n;
    std::vector<Line> lines;
    // Width of the widest line, and 7 for each line: three lines make 21, an empty one included.
    int width, height;
  } cases[] = {
      {L"", 0, {{0, L""}}, 0, 7},
      {L"abc", 3, {{30, L"abc"}}, 30, 7},
      {L"ab\ncdef", 7, {{20, L"ab"}, {40, L"cdef"}}, 40, 14},
      {L"ab\n", 3, {{20, L"ab"}, {0, L""}}, 20, 14},
      {L"a\n\nb", 4, {{10, L"a"}, {0, L""}, {10, L"b"}}, 10, 21},
      {L"ab\ncd", 3, {{20, L"ab"}}, 20, 7}, // the cut ends at the '\n' but not at the terminator
      {L"ab\ncd", 2, {{20, L"ab"}}, 20, 7},
  };
  for (auto &c : cases) {
    EXPECT_EQ(c.lines, Layout(c.text, c.n)) << "text of " << c.n;
    // Reads the shared rectangle left behind by the Layout call just above, so no other layout may
    // come between them.
    EXPECT_EQ(DCRect(0, 0, c.width, c.height), JDevInfo::text_rect) << "text of " << c.n;
  }
}

TEST(TextLayout, NoTextOrANegativeCountIsAnEmptyLine) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<Line>{{0, L""}}), Layout(nullptr, 5));
  EXPECT_EQ((std::vector<Line>{{0, L""}}), Layout(L"abc", -1));
  int w = -1, h = -1;
  JDevInfo::measureText(nullptr, 4, 7, TenPerChar, &w, &h);
  EXPECT_EQ(0, w);
  EXPECT_EQ(7, h);
}

TEST(TextLayout, TheLinesPointIntoTheMeasuredText) {
  wchar_t const *text = L"one\ntwo";
  JDevInfo::layoutText(text, 7, 5, TenPerChar);
  ASSERT_EQ(2, JDevInfo::num_text_line);
  EXPECT_EQ(text, JDevInfo::text_line[0].text);
  // Four characters on: "one" and its '\n'. As the lines are not copies, the text must stay alive
  // for as long as they are used.
  EXPECT_EQ(text + 4, JDevInfo::text_line[1].text);
}

TEST(TextLayout, TheTableGrowsOneLineAtATimeAndNeverShrinks) {
  JDevInfo::layoutText(L"a\nb\nc\nd\ne\nf", 11, 5, TenPerChar);
  int capacity = JDevInfo::max_text_line;
  // Only a lower bound, because the table is static and an earlier test in the same process may
  // have left it larger.
  EXPECT_GE(capacity, 6);
  JDevInfo::layoutText(L"a", 1, 5, TenPerChar);
  EXPECT_EQ(1, JDevInfo::num_text_line);
  EXPECT_EQ(capacity, JDevInfo::max_text_line);
  // Resets the line count and the rectangle but keeps the table for the next layout.
  JDevInfo::clearTextLines();
  EXPECT_EQ(0, JDevInfo::num_text_line);
  EXPECT_EQ(DCRect(), JDevInfo::text_rect);
  EXPECT_EQ(capacity, JDevInfo::max_text_line);
}

TEST(TextMeasure, HeightCountsEveryNewlineAndWidthTheWidestLine) {
  struct Case {
    wchar_t const *text;
    int n, w, h;
  } cases[] = {{L"", 0, 0, 7}, {L"abc", 3, 30, 7}, {L"a\nbcd\nef", 8, 30, 21}, {L"ab\n", 3, 20, 14}, {L"\n", 1, 0, 14}};
  // In the third case 8 characters hold two newlines, so the height is 3 * 7 = 21, and "bcd" gives
  // the width of 30.
  for (auto &c : cases) {
    int w = -1, h = -1;
    JDevInfo::measureText(c.text, c.n, 7, TenPerChar, &w, &h);
    EXPECT_EQ(c.w, w) << c.n;
    EXPECT_EQ(c.h, h) << c.n;
  }
  int h = 0;
  JDevInfo::measureText(L"xy", 2, 7, TenPerChar, nullptr, &h); // either output may be left out
  EXPECT_EQ(7, h);
}

TEST(Fonts, PointSizesBecomeNegativeHeightsSmallerInAPreview) {
  struct Case {
    int points, dpi;
    bool preview;
    int height;
  } cases[] = {{10, 96, false, -13}, {10, 96, true, -8}, {12, 96, false, -16}, {8, 600, false, -67},
               {8, 600, true, -46},  {0, 96, false, 0}};
  // Without preview the height is points * dpi / 72, rounded and negated: 8 * 600 / 72 = 66.7
  // becomes -67. GDI reads a negative height as the character height without internal leading.
  for (auto &c : cases) EXPECT_EQ(c.height, PointsToHeight(c.points, c.dpi, c.preview)) << c.points << "@" << c.dpi;
}

TEST(Glyphs, OffsetsCentreTheBlackBox) {
  int dx, dy;
  GlyphCentreOffsets(9, 11, 1, 10, dx, dy);
  // Both halves are truncated: 9 / 2 + 1 = 5 across and 10 - 11 / 2 = 5 down.
  EXPECT_EQ(4 + 1, dx);
  EXPECT_EQ(10 - 5, dy);
}

TEST(PictureFitting, AspectRatioKeptAtTheTopLeftCorner) {
  struct Case {
    DCRect r;
    int bw, bh;
    // Holds edges, unlike r, which holds a corner and a size.
    JRECT fitted;
  } cases[] = {
      {DCRect(5, 7, 100, 100), 200, 100, JRECT(5, 7, 105, 57)},
      {DCRect(5, 7, 100, 100), 100, 200, JRECT(5, 7, 55, 107)},
      {DCRect(0, 0, 100, 100), 40, 40, JRECT(0, 0, 100, 100)},
      {DCRect(0, 0, 300, 100), 620, 200, JRECT(0, 0, 300, 96)},
      {DCRect(0, 0, 100, 100), 0, 40, JRECT()},
      {DCRect(0, 0, 100, 100), 40, -1, JRECT()},
  };
  for (auto &c : cases) {
    // The tighter side sets the scale, up or down, and the other is truncated: 620 x 200 in 300 x
    // 100 takes the full width and 300 * 200 / 620 = 96 of the height. A bitmap side of zero or
    // less gives an empty rectangle.
    JRECT got = FitPicture(c.r, c.bw, c.bh);
    EXPECT_TRUE(c.fitted == got) << c.bw << "x" << c.bh << " gave " << got.left << "," << got.top << ","
                                 << got.right << "," << got.bottom;
  }
}

TEST(DibLayout, InfoBlockHoldsAColourTableBelowSixteenBits) {
  struct Case {
    int bits, size;
  } cases[] = {{1, 48}, {4, 104}, {8, 1064}, {16, 44}, {24, 44}, {32, 44}};
  // The table has 2 to the power of bits entries of 4 bytes: 40 + 4 * 2 = 48 for 1 bit and 40 + 4
  // * 16 = 104 for 4 bits.
  for (auto &c : cases) EXPECT_EQ(c.size, DibInfoSize(c.bits)) << c.bits;
}

TEST(RubberRectangle, SpansFromTheAnchorToThePointerInAnyDirection) {
  JPOINT anchor(50, 40);
  struct Case {
    JPOINT p;
    DCRect r;
  } cases[] = {{JPOINT(70, 55), DCRect(50, 40, 20, 15)},
               {JPOINT(30, 10), DCRect(30, 10, 20, 30)}, // up and to the left: the pointer is the origin
               {JPOINT(60, 20), DCRect(50, 20, 10, 20)},
               {JPOINT(50, 40), DCRect(50, 40, 0, 0)}};
  // The origin is the smaller coordinate on each axis, so the size never turns negative: from (50,
  // 40) to (60, 20) gives 50,20 with 10 x 20. A pointer on the anchor gives size zero.
  for (auto &c : cases) EXPECT_EQ(c.r, RubberRect(anchor, c.p)) << c.p.x << "," << c.p.y;
}

} // namespace
