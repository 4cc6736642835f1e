// Labels without windows: defaults, the attributes they read, the natural size
// arithmetic and the printable text.
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jlabel.h>
#include <testsupport/boxes.h>

TEST(Label, Defaults) {
  // The second argument is the field width. The repeat is off by default, with delay and interval
  // both 0, and a bitmap id of -1 means none.
  JLabel l(L"Gain", 6);
  EXPECT_EQ(JString(L"Gain"), l.getText());
  EXPECT_EQ(4, l.getTextLength());
  EXPECT_EQ(6, l.getFieldWidth());
  EXPECT_EQ(0, l.getRepeatDelay());
  EXPECT_EQ(0, l.getRepeatInterval());
  EXPECT_EQ(-1, l.getBitmapId());
  EXPECT_EQ(DEFAULT_VAR_FONT, l.getFont());
  EXPECT_EQ(2, l.getLeftMargin());
  EXPECT_EQ(2, l.getRightMargin());
  EXPECT_EQ(2, l.getMarginHeight());
  EXPECT_EQ(0, l.getAlignX());
  EXPECT_EQ(0, l.getAlignY());
  EXPECT_EQ(2, l.getJustX());
  EXPECT_FALSE(l.getDrawFocus());
  EXPECT_EQ(5, l.shadowStyle()) << "a raised edge";
}

TEST(Label, AttributesTheLabelReads) {
  JArgList list;
  list.add(WA_TEXT, L"Span");
  // WA_MARGIN_WIDTH sets the left and right margins together; the second list then sets them one
  // by one, to 1 and 9.
  list.add(WA_MARGIN_WIDTH, 6);
  list.add(WA_MARGIN_HEIGHT, 3);
  list.add(WA_ALIGN_X, 1);
  list.add(WA_ALIGN_Y, 4);
  list.add(WA_JUST_X, 0);
  list.add(WA_FIELD_WIDTH, 12);
  list.add(WA_BITMAP_ID, 101);
  list.add(WA_FONT, DEFAULT_FIXED_FONT);
  JLabel l(L"old");
  l.setValues(&list);
  EXPECT_EQ(JString(L"Span"), l.getText());
  EXPECT_EQ(6, l.getLeftMargin());
  EXPECT_EQ(6, l.getRightMargin());
  EXPECT_EQ(3, l.getMarginHeight());
  EXPECT_EQ(1, l.getAlignX());
  EXPECT_EQ(4, l.getAlignY());
  EXPECT_EQ(0, l.getJustX());
  EXPECT_EQ(12, l.getFieldWidth());
  EXPECT_EQ(101, l.getBitmapId());
  EXPECT_EQ(DEFAULT_FIXED_FONT, l.getFont());

  JArgList later;
  later.add(WA_LEFT_MARGIN, 1);
  later.add(WA_RIGHT_MARGIN, 9);
  // The cast gives the null pointer a string type, so that it is added as a text.
  later.add(WA_TEXT, static_cast<wchar_t const *>(nullptr));
  l.setValues(&later);
  EXPECT_EQ(1, l.getLeftMargin());
  EXPECT_EQ(9, l.getRightMargin());
  EXPECT_EQ(0, l.getTextLength()) << "a null text is an empty one";
}

TEST(Label, NaturalSize) {
  // The metrics are text width, text height and the width of one field character. Field width 10
  // gives 10 * 7 + 2 + 2 = 74, and -1 takes the text width, 40 + 4 = 44. Zero is a real field
  // width, not a missing one: 0 * 7 + 6 + 1 = 7.
  struct Case {
    LabelMetrics m;
    int fieldWidth, left, right, marginHeight;
    int width, height;
  };
  Case const cases[] = {
      {{40, 13, 7}, 10, 2, 2, 2, 10 * 7 + 4, 13 + 4},
      {{40, 13, 7}, -1, 2, 2, 2, 40 + 4, 17},
      {{40, 26, 7}, 0, 6, 1, 0, 7, 26},
  };
  for (auto const &c : cases) {
    SIZE s = LabelNaturalSize(c.m, c.fieldWidth, c.left, c.right, c.marginHeight);
    EXPECT_EQ(c.width, s.cx);
    EXPECT_EQ(c.height, s.cy);
  }
}

// getPrintText pads with spaces and never shortens in these cases. A width of -1 falls back to the
// field width, so "Gain" in a field of 8 gets four spaces. A width of 0 overrides the field and
// leaves the text bare, and a field of 2 still gives all four letters.
TEST(Label, PrintText) {
  struct Case {
    wchar_t const *text;
    int fieldWidth, width;
    char const *expected;
  };
  Case const cases[] = {
      {L"Gain", 8, -1, "Gain    "}, {L"Gain", -1, -1, "Gain"}, {L"Gain", -1, 6, "Gain  "},
      {L"Gain", 8, 0, "Gain"},      {L"Gain", 2, -1, "Gain"},
  };
  for (auto const &c : cases) {
    JLabel l(c.text, c.fieldWidth);
    EXPECT_EQ(JString(c.expected), l.getPrintText(c.width)) << c.expected;
  }
}

TEST(Label, WprintfOnANullLabelIsIgnored) {
  JLabel *volatile none = nullptr; // unknown to the compiler, as at a real call
  none->wprintf("%d", 3);
  JLabel l(L"x");
  l.wprintf("%d mm", 12);
  EXPECT_EQ(JString(L"12 mm"), l.getText());
}
