// Push and toggle buttons without windows: defaults, the toggle's attributes,
// state changes and modification, printable text and check-box geometry.
#include <gtest/gtest.h>
#include <tavik/jbutton.h>

TEST(ToggleButton, Defaults) {
  JToggleButton t;
  EXPECT_EQ(451, t.getToggleMask());
  EXPECT_EQ(15, t.getBoxSize());
  EXPECT_EQ(0, t.getPromptWidth());
  EXPECT_EQ(0, t.getCheckBox());
  EXPECT_FALSE(t.getState());
  EXPECT_FALSE(t.isMouseLimited());
  EXPECT_EQ(RGB(0, 255, 0), t.getOnColor());
  EXPECT_EQ(-1, t.getFieldWidth());
  EXPECT_EQ(5, t.shadowStyle());
  EXPECT_TRUE(t.getAddToTabGroup());
  JPushButton p(L"Go");
  EXPECT_FALSE(p.getState());
  EXPECT_EQ(5, p.shadowStyle());
  EXPECT_EQ(-1, p.getFieldWidth());
}

TEST(ToggleButton, AttributesTheToggleReads) {
  JArgList list;
  // The list names neither an alignment nor a shadow, yet this value changes both: getAlignX reads
  // 1 and shadowStyle drops from the default 5 to 0.
  list.add(WA_CHECK_BOX, 2);
  list.add(WA_PROMPT_FW, 9);
  list.add(WA_LIMIT_MOUSE, true);
  list.add(WA_TOGGLE_MASK, 65);
  list.add(WA_SET_COLOR, static_cast<unsigned long>(RGB(255, 0, 0)));
  list.add(WA_SET_TEXT, L"Running");
  list.add(WA_MARGIN_WIDTH, 4);
  JToggleButton t;
  t.setValues(&list);
  EXPECT_EQ(2, t.getCheckBox());
  EXPECT_EQ(1, t.getAlignX()) << "a check box's text is left-aligned";
  EXPECT_EQ(9, t.getPromptWidth());
  EXPECT_TRUE(t.isMouseLimited());
  EXPECT_EQ(65, t.getToggleMask());
  EXPECT_EQ(RGB(255, 0, 0), t.getOnColor());
  EXPECT_EQ(JString(L"Running"), t.getOnText());
  EXPECT_EQ(4, t.getLeftMargin()) << "the label's attributes are read too";
  EXPECT_EQ(0, t.shadowStyle()) << "a check box has no edge of its own";
}

TEST(ToggleButton, SetStateMarksModifiedOnlyOnAChange) {
  JToggleButton t;
  t.setState(true, true, false);
  EXPECT_TRUE(t.getState());
  // The count is cumulative and the same button is used throughout, so the later checks depend on
  // this order: off to on gives 1, on to on leaves 1, and the int form leaves 1 as well.
  EXPECT_EQ(1, t.getModifiedCount());
  t.setState(true, true, false);
  EXPECT_EQ(1, t.getModifiedCount()) << "already on";
  t.setState(0);
  EXPECT_FALSE(t.isSet());
  EXPECT_EQ(1, t.getModifiedCount()) << "setState(int) never marks";
  // The comma operator runs setState(1) first and then yields shadowStyle(), so one expectation
  // covers both. The style is 10 here against 5 for a button that is off.
  EXPECT_EQ(10, (t.setState(1), t.shadowStyle())) << "sunken while on";
  JToggleButton *volatile none = nullptr; // unknown to the compiler, as at a real call
  none->setState(true, true, true);
  EXPECT_FALSE(none->getState());
}

TEST(ToggleButton, PrintText) {
  JToggleButton t;
  JArgList list;
  list.add(WA_TEXT, L"Pumps");
  t.setValues(&list);
  t.setState(1);
  EXPECT_EQ(JString(L"Pumps: ON"), t.getPrintText(-1));
  // A field width pads the label with blanks before the colon: Pumps has 5 characters, so a width
  // of 8 adds 3. Widths of -1 and 0 add none.
  EXPECT_EQ(JString(L"Pumps   : ON"), t.getPrintText(8));
  t.setState(0);
  EXPECT_EQ(JString(L"Pumps: OFF"), t.getPrintText(0));
}

TEST(CheckBox, MarginsAndSquare) {
  struct Case {
    int checkBox, promptWidth;
    // Style 1 widens the right margin from 2 to 11 + 4 = 15 and is the one style here that takes a
    // positive prompt width as the field width, so 8 replaces -1. Style 2 widens the left margin
    // instead, and 0 leaves both margins at 2.
    CheckBoxGeometry expected;
  };
  // "A" 13 high: the box is 11; margins 2 and 2, field width -1.
  Case const cases[] = {
      {1, 0, {11, 2, 11 + 4, -1}},
      {1, 8, {11, 2, 15, 8}},
      {2, 8, {11, 11 + 4, 2, -1}},
      {0, 8, {11, 2, 2, -1}},
  };
  for (auto const &c : cases) {
    CheckBoxGeometry g = CheckBoxLayout(c.checkBox, 13, c.promptWidth, 2, 2, -1);
    EXPECT_EQ(c.expected.boxSize, g.boxSize);
    EXPECT_EQ(c.expected.leftMargin, g.leftMargin) << c.checkBox;
    EXPECT_EQ(c.expected.rightMargin, g.rightMargin) << c.checkBox;
    EXPECT_EQ(c.expected.fieldWidth, g.fieldWidth) << c.checkBox;
  }
  // Right of the text: at the right edge, or after the prompt; left of it: at the right margin.
  EXPECT_TRUE(DCRect(100 - 15 + 2, 4, 11, 11) == CheckBoxSquare(1, 11, 0, 7, 2, 15, 100, 19));
  // The prompt's 8 units of 7 make 56, and 4 more puts the box at x = 60. Its y is half the spare
  // height: (19 - 11) / 2 = 4 here, (21 - 11) / 2 = 5 below.
  EXPECT_TRUE(DCRect(8 * 7 + 4, 4, 11, 11) == CheckBoxSquare(1, 11, 8, 7, 2, 15, 100, 19));
  EXPECT_TRUE(DCRect(2, 5, 11, 11) == CheckBoxSquare(2, 11, 0, 7, 15, 2, 100, 21));
}
