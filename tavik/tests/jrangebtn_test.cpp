// Range-button arithmetic without windows: stepping with wrap and clamping,
// the Shift and Control multipliers, the characters a field takes, the format
// split into value format and units, and typed entry within the limits.
#include <gtest/gtest.h>
#include <tavik/jrangebtn.h>
#include <testsupport/boxes.h>
#include <string>

namespace {

MouseEvent Press(int button, int modifiers = 0) {
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | button;
  e.modifiers = modifiers;
  return e;
}

int const LEFT = Event::MOUSE_LEFT, RIGHT = Event::MOUSE_RIGHT, MIDDLE = Event::MOUSE_MIDDLE;
int const SHIFT = Event::MODIFIER_SHIFT, CTRL = Event::MODIFIER_CONTROL;

// result is what StepValue returns, which is not the same as a change of value: staying at 2400
// without wrap gives true, while a step larger than the range gives false.
struct IntCase {
  char const *what;
  int value, min, max, step, button, modifiers;
  bool wrap;
  int expected;
  bool result;
};

TEST(StepValue, IntegerSteps) {
  // With Shift and Control the step 100 becomes 100000, yet only 47 are left from 2147483600 to
  // the top, so the value wraps to the minimum; adding first would overflow int, which is
  // undefined in C++. A value outside the range is brought to the nearer end and not stepped: -20
  // gives 0, not 10.
  IntCase const cases[] = {
      {"up one step", 300, 0, 2400, 10, LEFT, 0, true, 310, true},
      {"up to the maximum", 2390, 0, 2400, 10, LEFT, 0, true, 2400, true},
      {"up from the maximum wraps", 2400, 0, 2400, 10, LEFT, 0, true, 0, true},
      {"a step cut short wraps at once", 2395, 0, 2400, 10, LEFT, 0, true, 0, true},
      {"without wrap a cut step stops at the end", 2395, 0, 2400, 10, LEFT, 0, false, 2400, true},
      {"without wrap the maximum stays", 2400, 0, 2400, 10, LEFT, 0, false, 2400, true},
      {"down one step", 300, 0, 2400, 10, RIGHT, 0, true, 290, true},
      {"down from the minimum wraps", 0, 0, 2400, 10, RIGHT, 0, true, 2400, true},
      {"shift down cut short wraps to the maximum", 5, 0, 10, 1, RIGHT, SHIFT, true, 10, true},
      {"shift down without wrap ends at the minimum", 5, 0, 10, 1, RIGHT, SHIFT, false, 0, true},
      {"shift is ten steps", 100, 0, 2400, 10, LEFT, SHIFT, true, 200, true},
      {"control is a hundred steps", 100, 0, 100000, 1, LEFT, CTRL, true, 200, true},
      {"shift and control are a thousand steps", 100, 0, 100000, 1, LEFT, SHIFT | CTRL, true, 1100, true},
      {"middle goes to the minimum", 700, -50, 2400, 10, MIDDLE, 0, true, -50, true},
      {"below the range clamps without a step", -20, 0, 2400, 10, LEFT, 0, true, 0, true},
      {"above the range clamps without a step", 3000, 0, 2400, 10, RIGHT, 0, true, 2400, true},
      {"a step larger than the range does nothing", 5, 0, 10, 11, LEFT, 0, true, 5, false},
      {"max below min does nothing", 5, 10, 0, 1, LEFT, 0, true, 5, false},
      {"negative range", -5, -10, -1, 2, LEFT, 0, true, -3, true},
      {"the whole int range steps without overflow", 2147483600, -2147483647 - 1, 2147483647, 100, LEFT,
       SHIFT | CTRL, true, -2147483647 - 1, true},
  };
  for (auto const &c : cases) {
    int v = c.value;
    MouseEvent e = Press(c.button, c.modifiers);
    EXPECT_EQ(c.result, StepValue(v, c.min, c.max, c.step, e, c.wrap)) << c.what;
    EXPECT_EQ(c.expected, v) << c.what;
  }
}

TEST(StepValue, OnlyPressesOfOneButtonStep) {
  // Release, motion, drag and double-click events must not step, nor a press that names two
  // buttons at once; v must stay as it was.
  int const kinds[] = {Event::MOUSE_RELEASE | LEFT, Event::MOUSE_MOTION, Event::MOUSE_DRAG | LEFT,
                       Event::MOUSE_DOUBLE | LEFT, Event::MOUSE_PRESS | LEFT | RIGHT, 0};
  for (int kind : kinds) {
    int v = 50;
    MouseEvent e;
    e.kind = kind;
    EXPECT_FALSE(StepValue(v, 0, 100, 1, e, true)) << kind;
    EXPECT_EQ(50, v) << kind;
  }
}

TEST(StepValue, FloatingAndUnsignedTypes) {
  double d = 9.95;
  EXPECT_TRUE(StepValue(d, 0.0, 10.0, 0.1, Press(LEFT), true));
  EXPECT_DOUBLE_EQ(0.0, d) << "a cut step wraps";
  d = 9.95;
  EXPECT_TRUE(StepValue(d, 0.0, 10.0, 0.1, Press(LEFT), false));
  EXPECT_DOUBLE_EQ(10.0, d);
  d = 5.0;
  EXPECT_TRUE(StepValue(d, 0.0, 10.0, 0.1, Press(RIGHT, SHIFT), true));
  // Ten steps of 0.1 are 1.0 only to within rounding, since 0.1 has no exact binary form; hence
  // the tolerance.
  EXPECT_NEAR(4.0, d, 1e-12);

  float f = 0.5f;
  EXPECT_TRUE(StepValue(f, 0.0f, 1.0f, 0.25f, Press(LEFT), true));
  EXPECT_FLOAT_EQ(0.75f, f);

  unsigned long u = 3;
  // 3 - 5 in a 32-bit unsigned long would be 4294967294, which looks like a value above the
  // maximum. The room left down to 0 has to be compared with the step before anything is
  // subtracted.
  EXPECT_TRUE(StepValue(u, 0ul, 100ul, 5ul, Press(RIGHT), false));
  EXPECT_EQ(0ul, u) << "an unsigned value stops at 0 and never wraps below it";
  u = 3;
  EXPECT_TRUE(StepValue(u, 0ul, 100ul, 5ul, Press(RIGHT), true));
  EXPECT_EQ(100ul, u);
  u = 0xFFFFFFF0ul;
  // Only 15 remain to the top and the step is 1000. Plain 32-bit addition would give 984, a number
  // inside the range that would hide the overflow.
  EXPECT_TRUE(StepValue(u, 0ul, 0xFFFFFFFFul, 1ul, Press(LEFT, SHIFT | CTRL), true));
  EXPECT_EQ(0ul, u) << "a multiplied step past the top wraps instead of overflowing";
}

TEST(StepValue, MultiplierTable) {
  EXPECT_EQ(1, StepMultiplier(0));
  EXPECT_EQ(10, StepMultiplier(SHIFT));
  EXPECT_EQ(100, StepMultiplier(CTRL));
  EXPECT_EQ(1000, StepMultiplier(SHIFT | CTRL));
  EXPECT_EQ(1, StepMultiplier(Event::MODIFIER_ALT));
}

TEST(RangeBtn, CharactersByType) {
  for (char c : std::string("0123456789+-")) {
    EXPECT_TRUE(RangeCharAllowed<int>(c)) << c;
    EXPECT_TRUE(RangeCharAllowed<double>(c)) << c;
  }
  // Whole numbers have no use for a point or an exponent, so these three characters separate the
  // integer types from the floating ones.
  for (char c : std::string(".eE")) {
    EXPECT_FALSE(RangeCharAllowed<int>(c)) << c;
    EXPECT_FALSE(RangeCharAllowed<unsigned long>(c)) << c;
    EXPECT_TRUE(RangeCharAllowed<double>(c)) << c;
    EXPECT_TRUE(RangeCharAllowed<float>(c)) << c;
  }
  for (char c : std::string("x ,a/"))
    EXPECT_FALSE(RangeCharAllowed<double>(c)) << c;
}

TEST(RangeBtn, FormatSplitsIntoValueFormatAndUnits) {
  // The format is cut at the conversion: what follows it, blank included, becomes the units, and
  // what stands before it, such as Speed, goes into neither part.
  struct Case {
    char const *format, *valueFormat, *units;
  } const cases[] = {
      {"%d RPM", "%d", " RPM"},
      {"%6.3f", "%6.3f", ""},
      {"%4.1f V", "%4.1f", " V"},
      {"Speed %d rpm", "%d", " rpm"},
  };
  for (auto const &c : cases) {
    JRangeBtn<double> b("Value", -1, 8, 1.0, 0.0, 10.0, 0.1, c.format);
    EXPECT_STREQ(c.valueFormat, b.format) << c.format;
    EXPECT_EQ(std::string(c.units), std::string(static_cast<char const *>(b.getUnits()))) << c.format;
    EXPECT_EQ(2, b.getAlign());
    EXPECT_TRUE(b.getAddToTabGroup());
  }
}

TEST(RangeBtn, LongFormatIsCut) {
  std::string longFormat = "%d" + std::string(200, 'x');
  JRangeBtn<int> b("Value", -1, 8, 1, 0, 10, 1, longFormat.c_str());
  EXPECT_STREQ("%d", b.format);
  EXPECT_EQ(61, b.getUnits().length()) << "the copy keeps 63 characters, the conversion takes two";
}

TEST(RangeBtn, TypedEntryWithinLimits) {
  JRangeBtn<int> b("Max RPM", -1, 8, 300, 0, 2400, 10, "%d RPM");
  // The rows share one button, so each starts from the value the row before left. 3000 keeps 1200
  // and sets invalid, and 2400 clears it again. A lone minus sign, the start of a number, reports
  // true and keeps 2400. -5 is below 0 and keeps 8.
  struct Case {
    wchar_t const *typed;
    bool reported;
    int value;
    bool invalid;
  } const cases[] = {
      {L"1200", true, 1200, false}, {L"3000", false, 1200, true}, {L"", false, 1200, true},
      {L"2400", true, 2400, false}, {L"-", true, 2400, false},    {L"08", true, 8, false},
      {L"-5", false, 8, true},      {L"0", true, 0, false},
  };
  for (auto const &c : cases) {
    b.setText(JString(c.typed));
    EXPECT_EQ(c.reported, b.editChangeHandler()) << Narrow(c.typed);
    EXPECT_EQ(c.value, b.value) << Narrow(c.typed);
    EXPECT_EQ(c.invalid, b.invalid) << Narrow(c.typed);
  }
}

TEST(RangeBtn, LeavingRestoresTheValueAfterAnOutOfRangeEntry) {
  JRangeBtn<double> b("Max Volts", -1, 8, 2.5, 0.0, 10.0, 0.1, "%4.1f V");
  // Notes 2.5 as the value to return to; the entry 7.5 changes value but not this note.
  b.gainFocusHandler();
  b.setText(JString(L"7.5"));
  EXPECT_TRUE(b.editChangeHandler());
  b.setText(JString(L"12"));
  EXPECT_FALSE(b.editChangeHandler());
  EXPECT_DOUBLE_EQ(7.5, b.value);
  b.loseFocusHandler();
  EXPECT_DOUBLE_EQ(2.5, b.value) << "the value it had when it gained the focus";
  EXPECT_FALSE(b.invalid);
  EXPECT_EQ(std::string("2.5"), std::string(static_cast<char const *>(b.getText())));
}

JString Percent(int v) {
  JString t;
  t.set("%d%%", v);
  return t;
}

TEST(RangeBtn, FormatterFormHasNoEditAndShowsItsText) {
  // The formatter takes the place of a printf format, so format is empty. updateText fills the
  // text through it, and setValue below refreshes the text on its own.
  JRangeBtn<int> b("Fill", -1, 6, 40, 0, 100, 1, &Percent);
  EXPECT_EQ(0, b.format[0]);
  b.updateText();
  EXPECT_EQ(std::string("40%"), std::string(static_cast<char const *>(b.getText())));
  b.setValue(150);
  EXPECT_EQ(150, b.value) << "setValue does not clamp";
  EXPECT_EQ(std::string("150%"), std::string(static_cast<char const *>(b.getText())));
}

} // namespace

namespace {

TEST(RangeBtn, UnsignedAndFloatInstances) {
  JRangeBtn<unsigned long> count("Count", -1, 8, 1ul, 0ul, 100ul, 1ul, "%lu");
  // 1 goes down to 0 and the second key leaves it there; a plain subtraction would turn 0 into the
  // largest unsigned long.
  count.arrowHandler(-1, false);
  EXPECT_EQ(0ul, count.value);
  count.arrowHandler(-1, false);
  EXPECT_EQ(0ul, count.value) << "the keys stop at the ends";
  EXPECT_EQ(std::string("0"), std::string(static_cast<char const *>(count.getText())));
  count.setText(JString(L"42"));
  EXPECT_TRUE(count.editChangeHandler());
  EXPECT_EQ(42ul, count.value);
  // 420 starts with a valid 42, but the whole entry is judged and lies above 100, so the value
  // stays 42.
  count.setText(JString(L"420"));
  EXPECT_FALSE(count.editChangeHandler());
  EXPECT_EQ(42ul, count.value);

  JRangeBtn<float> gain("Gain", -1, 8, 1.5f, 0.0f, 20.0f, 0.5f, "%6.3f");
  // The second argument is Shift: ten steps of 0.5 take 1.5 to 6.5. The blank that %6.3f puts in
  // front to fill six places is stripped from the text.
  gain.arrowHandler(1, true);
  EXPECT_FLOAT_EQ(6.5f, gain.value);
  EXPECT_EQ(std::string("6.500"), std::string(static_cast<char const *>(gain.getText())));
  gain.setText(JString(L"2.25"));
  EXPECT_TRUE(gain.editChangeHandler());
  EXPECT_FLOAT_EQ(2.25f, gain.value);
}

} // namespace
