// Prompt arithmetic without windows: the character filters, the number
// conversions (decimal fields read base 10, hexadecimal fields base 16), the
// layout of label, box, text, units and button, and the printed forms.
#include <gtest/gtest.h>
#include <tavik/jprompt.h>
#include <testsupport/boxes.h>
#include <string>

namespace {

std::string S(JString const &t) { return static_cast<char const *>(t); }

TEST(PromptChars, AllowedClasses) {
  struct Case {
    int allowed;
    char const *accepted, *refused;
  } const cases[] = {
      {PROMPT_ANY_CHARS, "09az.,+- xX", ""},
      {PROMPT_INTEGER_CHARS, "0123456789+-", "a.eE xX,"},
      {PROMPT_REAL_CHARS, "0123456789+-.eE", "a xX,dD"},
  };
  for (auto const &c : cases) {
    for (char const *p = c.accepted; *p; ++p) EXPECT_TRUE(PromptCharAllowed(c.allowed, *p)) << c.allowed << *p;
    for (char const *p = c.refused; *p; ++p) EXPECT_FALSE(PromptCharAllowed(c.allowed, *p)) << c.allowed << *p;
  }
  // Whole characters are compared: a unit above 0xFF never passes as its low byte.
  EXPECT_FALSE(PromptCharAllowed(PROMPT_INTEGER_CHARS, 0x0131));
  // 0x0100 + '5' is 0x0135, whose low byte 0x35 is the digit 5; a filter that narrowed its
  // argument to char would take it.
  EXPECT_FALSE(PromptCharAllowed(PROMPT_INTEGER_CHARS, 0x0100 + '5'));
}

TEST(PromptChars, HexadecimalDigits) {
  for (char c : std::string("0123456789abcdefABCDEF")) EXPECT_TRUE(IsHexDigitChar(c)) << c;
  for (char c : std::string("gGxX-+ .")) EXPECT_FALSE(IsHexDigitChar(c)) << c;
}

TEST(PromptNumbers, DecimalFieldsReadBaseTen) {
  // Conversion stops at the first character that is no decimal digit: 12abc gives 12, and 0x1F
  // gives 0 because it stops at the x. A leading zero changes nothing, so 010 is 10 and not 8. A
  // number too large for a 32-bit long ends at 2147483647 instead of wrapping.
  struct Case {
    wchar_t const *text;
    long value;
  } const cases[] = {
      {L"08", 8},    {L"010", 10}, {L"0009", 9}, {L"12abc", 12}, {L"", 0},     {L"abc", 0},
      {L"-42", -42}, {L"+7", 7},   {L"  7", 7},  {L"0x1F", 0},   {L"099", 99}, {L"99999999999", 2147483647},
  };
  for (auto const &c : cases) EXPECT_EQ(c.value, PromptTextToLong(c.text, 10)) << Narrow(c.text);
  EXPECT_EQ(8ul, PromptTextToULong(L"08", 10));
  EXPECT_EQ(0L, PromptTextToLong(nullptr, 10));
}

TEST(PromptNumbers, HexadecimalFieldsReadBaseSixteen) {
  // In base 16 the 0x prefix is optional and a leading zero has no meaning of its own, so 010 is
  // 16. FFFFFFFF needs all 32 bits, hence the unsigned type.
  struct Case {
    wchar_t const *text;
    unsigned long value;
  } const cases[] = {{L"1F", 31}, {L"0x1F", 31}, {L"010", 16}, {L"ff", 255}, {L"FFFFFFFF", 0xFFFFFFFFul}, {L"", 0}};
  for (auto const &c : cases) EXPECT_EQ(c.value, PromptTextToULong(c.text, 16)) << Narrow(c.text);
}

TEST(PromptNumbers, RealNumbers) {
  EXPECT_DOUBLE_EQ(2.5, PromptTextToDouble(L"2.5V"));
  EXPECT_DOUBLE_EQ(-1e3, PromptTextToDouble(L"-1e3"));
  EXPECT_DOUBLE_EQ(0.0, PromptTextToDouble(L"x"));
}

TEST(PromptNumbers, ConversionOperatorsByField) {
  JEditPrompt decimal(JString(L"Row"), -1, 6);
  // The spaces are stripped, but the leading zero stays in the text; only the conversion to a
  // number drops it.
  decimal.setText(JString(L" 010 "));
  EXPECT_EQ(10, static_cast<int>(decimal));
  EXPECT_EQ(10L, static_cast<long>(decimal));
  EXPECT_EQ(10u, static_cast<unsigned>(decimal));
  EXPECT_EQ(std::string("010"), S(decimal.getText())) << "strip spaces is on by default";
  decimal.setText(JString(L"08"));
  EXPECT_EQ(8, static_cast<int>(decimal)) << "a leading zero is no octal prefix in a decimal field";
  decimal.setText(JString(L"2.75"));
  EXPECT_DOUBLE_EQ(2.75, static_cast<double>(decimal));
  EXPECT_FLOAT_EQ(2.75f, static_cast<float>(decimal));

  // The operators take their base from the field: 1F is 31 here, where a decimal field would stop
  // after the 1.
  JNumericPrompt hex(JString(L"Mask"), -1, 8);
  EXPECT_EQ(16, hex.getNumberBase());
  hex.setText(JString(L"1F"));
  EXPECT_EQ(31, static_cast<int>(hex));
  EXPECT_EQ(31ul, static_cast<unsigned long>(hex));
}

TEST(PromptText, PrintedForms) {
  // The label width of 8 applies when getPrintText gets -1: Tube is padded with four blanks. A
  // width of 0 leaves the label unpadded, and 6 adds two blanks.
  JPromptLab p(JString(L"Tube"), 8, 6);
  p.setText(JString(L"  R12C3 "));
  EXPECT_EQ(std::string("Tube    : R12C3"), S(p.getPrintText(-1)));
  EXPECT_EQ(std::string("Tube: R12C3"), S(p.getPrintText(0)));
  EXPECT_EQ(std::string("Tube  : R12C3"), S(p.getPrintText(6)));
  EXPECT_EQ(std::string("Tube: R12C3"), S(p.toString(nullptr)));
  EXPECT_EQ(std::string("Tube=R12C3"), S(p.toString("%S=%S")));
}

TEST(PromptText, SubclassDefaults) {
  JPromptLab lab(JString(L"a"), -1, 4);
  JEditPrompt edit(JString(L"b"), -1, 4);
  // The numeric field filters for hexadecimal digits, so a minus sign is refused, and so is the x
  // of a 0x prefix, although the base 16 conversion would read one.
  JNumericPrompt num(JString(L"c"), -1, 4);
  EXPECT_FALSE(lab.getAddToTabGroup());
  EXPECT_TRUE(edit.getAddToTabGroup());
  EXPECT_EQ(10, lab.getNumberBase());
  EXPECT_TRUE(num.isValidChar('F'));
  EXPECT_TRUE(num.isValidChar('1'));
  EXPECT_FALSE(num.isValidChar('x'));
  EXPECT_FALSE(num.isValidChar('-'));
  EXPECT_TRUE(edit.isValidChar('x')) << "any character by default";
}

// Made-up measurements in place of real fonts and windows; small numbers let each expected
// rectangle be added up by hand.
PromptMetrics Metrics() {
  PromptMetrics m = {};
  m.edge = 2;
  m.scrollWidth = 16;
  m.labelCharWidth = 7;
  m.textCharWidth = 8;
  m.labelWidth = 30;
  m.labelHeight = 13;
  m.unitsWidth = 0;
  return m;
}

PromptLayoutSettings Settings() {
  PromptLayoutSettings s = {};
  s.promptFieldWidth = -1;
  s.hasLabelText = true;
  s.fieldWidth = 10;
  s.leftMargin = 2;
  s.textOffset = 4;
  s.textLeftMargin = 4;
  s.textRightMargin = 4;
  s.rightMargin = 2;
  s.marginHeight = 2;
  s.iconExtra = false;
  s.iconStyle = 0;
  s.hasUnits = false;
  return s;
}

TEST(PromptLayoutMath, PlainEditField) {
  // The label and text start at edge 2 plus margin 2, so y is 4, and the height is 13 + 2 * 2 + 2
  // * 2 = 21. The inner box is the box less its edges, 92 - 4 = 88 wide. The natural width adds
  // the right margin: 36 + 92 + 2 = 130.
  PromptLayout L = ComputePromptLayout(Metrics(), Settings());
  EXPECT_EQ(DCRect(2, 4, 30, 13), L.label);
  // box x = 2 + 30 + 4; width = 4 + 80 + 4 + 4
  EXPECT_EQ(DCRect(36, 0, 92, 21), L.box);
  EXPECT_EQ(DCRect(38, 2, 88, 17), L.inner);
  EXPECT_EQ(DCRect(42, 4, 80, 13), L.text);
  EXPECT_EQ(DCRect(), L.button);
  EXPECT_EQ(DCRect(), L.units);
  EXPECT_EQ(130, L.naturalWidth);
  EXPECT_EQ(21, L.naturalHeight);
  EXPECT_EQ(DCRect(38, 4, 88, 13), L.edit);
}

TEST(PromptLayoutMath, LabelWidths) {
  struct Case {
    int promptFieldWidth;
    bool hasLabel;
    int labelWidth, boxX;
  } const cases[] = {
      {-1, true, 30, 36}, // the label text's own width
      {0, true, 0, 6},    // width 0, the gap stays
      {5, true, 35, 41},  // five label characters
      {-1, false, 0, 2},  // an empty label: no gap, the box starts at the left margin
  };
  // box.x is left margin + label width + gap: 2 + 5 * 7 + 4 = 41 for five characters. The gap of 4
  // goes away with the label text itself, not with a width of 0.
  for (auto const &c : cases) {
    PromptMetrics m = Metrics();
    if (!c.hasLabel) m.labelWidth = 0;
    PromptLayoutSettings s = Settings();
    s.promptFieldWidth = c.promptFieldWidth;
    s.hasLabelText = c.hasLabel;
    PromptLayout L = ComputePromptLayout(m, s);
    EXPECT_EQ(c.labelWidth, L.label.width) << c.promptFieldWidth << c.hasLabel;
    EXPECT_EQ(c.boxX, L.box.x) << c.promptFieldWidth << c.hasLabel;
  }
}

TEST(PromptLayoutMath, SpinButtonAndUnits) {
  PromptMetrics m = Metrics();
  m.unitsWidth = 24;
  PromptLayoutSettings s = Settings();
  s.iconExtra = true;
  s.iconStyle = 2;
  s.hasUnits = true;
  PromptLayout L = ComputePromptLayout(m, s);
  // The 16 of the button widen the box from 92 to 108 and leave the inner box at 88. The units
  // take their 24 out of the text, 80 - 24 = 56, and start where it ends, at 42 + 56 = 98.
  EXPECT_EQ(DCRect(36, 0, 108, 21), L.box);
  EXPECT_EQ(DCRect(38, 2, 88, 17), L.inner) << "the inner box ends where the button starts";
  EXPECT_EQ(DCRect(126, 2, 16, 17), L.button);
  EXPECT_EQ(DCRect(98, 4, 28, 13), L.units);
  EXPECT_EQ(DCRect(42, 4, 56, 13), L.text);
  EXPECT_EQ(DCRect(38, 4, 60, 13), L.edit) << "with units the edit control has no right margin";
}

TEST(PromptLayoutMath, IconExtraWithoutStyleKeepsButtonSpace) {
  PromptLayoutSettings s = Settings();
  s.iconExtra = true;
  PromptLayout L = ComputePromptLayout(Metrics(), s);
  // iconStyle is still 0 here, so iconExtra alone reserves the width.
  EXPECT_EQ(16, L.button.width);
  EXPECT_EQ(108, L.box.width);
}

} // namespace
