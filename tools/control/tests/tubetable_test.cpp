// The emulator's tube table as rules: what each cell shows, stepping numbers
// with the mouse and its modifiers within 0-999, choosing probes, and the
// column titles' presses.
#include <control/tubetable.h>
#include <gtest/gtest.h>
#include <tavik/jevent.h>
#include <testsupport/boxes.h>
#include <cstring>

using namespace control;

namespace {

// Exercises the tube table's rules on a packet in memory, without a window: presses go as plain
// event bits to PressCell and PressTitle, and the outcome is read from the packet or through
// CellText. Tubes gives a fresh packet whose numbers differ by probe and by field, so a mixed-up
// row or column shows. Both press functions return whether the press means something at that
// place, and refused presses are tested beside accepted ones.
int const LEFT = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
int const MIDDLE = Event::MOUSE_PRESS | Event::MOUSE_MIDDLE;
int const RIGHT = Event::MOUSE_PRESS | Event::MOUSE_RIGHT;
int const SHIFT = Event::MODIFIER_SHIFT, CONTROL = Event::MODIFIER_CONTROL;

ControlTubeInfoPacket Tubes() {
  ControlTubeInfoPacket t;
  t.init();
  for (int p = 0; p < NUM_PROBE; ++p) {
    t[p].cal = static_cast<int16_t>(10 + p);
    t[p].section = static_cast<int16_t>(p);
    t[p].row = static_cast<int16_t>(20 + p);
    t[p].column = static_cast<int16_t>(30 + p);
  }
  std::strcpy(t[2].comment, "HOT LEG");
  return t;
}

// One digit for each probe, probe 1 first: "0010" means that only probe 3, index 2, is on.
std::string Enabled(ControlTubeInfoPacket const &t) {
  std::string s;
  for (int p = 0; p < NUM_PROBE; ++p) s += t[p].enabled ? '1' : '0';
  return s;
}

} // namespace

TEST(TubeTable, CellsShowTheProbeItsNumbersAndItsComment) {
  ControlTubeInfoPacket t = Tubes();
  // Probes are indexed from 0 but shown from 1, and numbers are padded with blanks to three
  // places.
  EXPECT_EQ("  3", Narrow(CellText(t, 2, COL_PROBE)));
  EXPECT_EQ("", Narrow(CellText(t, 2, COL_EN)));
  EXPECT_EQ(" 12", Narrow(CellText(t, 2, COL_CAL)));
  EXPECT_EQ("  2", Narrow(CellText(t, 2, COL_SEC)));
  EXPECT_EQ(" 22", Narrow(CellText(t, 2, COL_ROW)));
  EXPECT_EQ(" 32", Narrow(CellText(t, 2, COL_COL)));
  EXPECT_EQ("HOT LEG", Narrow(CellText(t, 2, COL_COMMENT)));
  // A comment without its terminating zero is read within its field.
  std::memset(t[1].comment, 'C', sizeof t[1].comment);
  EXPECT_EQ(std::string(16, 'C'), Narrow(CellText(t, 1, COL_COMMENT)));
  // Index 4 is one past the last probe; the cell is empty instead of reading beyond the packet.
  EXPECT_EQ("", Narrow(CellText(t, 4, COL_CAL)));
}

TEST(TubeTable, NumberCellsStepWithinTheirRange) {
  struct Case {
    int col, start, kind, modifiers, expected;
  } const cases[] = {
      {COL_CAL, 10, LEFT, 0, 11},        {COL_CAL, 10, RIGHT, 0, 9},          {COL_CAL, 10, MIDDLE, 0, 0},
      {COL_ROW, 10, LEFT, SHIFT, 20},    {COL_ROW, 10, LEFT, CONTROL, 110},   {COL_COL, 10, LEFT, SHIFT | CONTROL, 999},
      {COL_SEC, 5, RIGHT, SHIFT, 0},     {COL_CAL, 999, LEFT, 0, 999},        {COL_CAL, 0, RIGHT, 0, 0},
      {COL_ROW, 1200, RIGHT, 0, 999},    {COL_ROW, -3, LEFT, 0, 0}, // outside: first to the nearer end
  };
  // A plain press steps by 1, Shift by 10 and Control by 100, and the result is held within 0-999:
  // 5 less 10 gives 0, not -5. The middle button sets the cal number to 0. A start of 1200 goes to
  // 999 without also being stepped down to 998.
  for (Case const &c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.col << " from " << c.start);
    ControlTubeInfoPacket t = Tubes();
    ControlTubeInfoPacket before = t;
    switch (c.col) {
    case COL_CAL: t[1].cal = static_cast<int16_t>(c.start); break;
    case COL_SEC: t[1].section = static_cast<int16_t>(c.start); break;
    case COL_ROW: t[1].row = static_cast<int16_t>(c.start); break;
    default: t[1].column = static_cast<int16_t>(c.start); break;
    }
    // True even where the value cannot move, as for a left press at 999.
    EXPECT_TRUE(PressCell(t, 1, c.col, c.kind, c.modifiers));
    int value = c.col == COL_CAL ? t[1].cal : c.col == COL_SEC ? t[1].section : c.col == COL_ROW ? t[1].row : t[1].column;
    EXPECT_EQ(c.expected, value);
    EXPECT_EQ(0, std::memcmp(&before[0], &t[0], sizeof t[0])); // the other probes stay
  }
}

TEST(TubeTable, ProbeAndEnCellsChooseTheProbes) {
  ControlTubeInfoPacket t = Tubes();
  // A press on the probe number turns that probe on and all others off, while the EN cell below
  // flips only its own probe.
  EXPECT_TRUE(PressCell(t, 2, COL_PROBE, LEFT, 0));
  EXPECT_EQ("0010", Enabled(t));
  EXPECT_TRUE(PressCell(t, 0, COL_EN, LEFT, 0));
  EXPECT_EQ("1010", Enabled(t));
  EXPECT_TRUE(PressCell(t, 0, COL_EN, LEFT, 0));
  EXPECT_EQ("0010", Enabled(t));
  // A wrong button, a column without a press action and an index beyond the probes are each
  // refused and leave the flags alone.
  EXPECT_FALSE(PressCell(t, 1, COL_EN, RIGHT, 0));
  EXPECT_FALSE(PressCell(t, 1, COL_COMMENT, LEFT, 0));
  EXPECT_FALSE(PressCell(t, 7, COL_EN, LEFT, 0));
  EXPECT_EQ("0010", Enabled(t));
}

TEST(TubeTable, TitlePresses) {
  ControlTubeInfoPacket t = Tubes();
  // Probes 1 and 2 start out different so that the rule shows: flipping each probe by itself would
  // turn probe 2 on, but all follow probe 1 and go off.
  t[0].enabled = true;
  t[1].enabled = false;
  EXPECT_TRUE(PressTitle(t, COL_EN, LEFT)); // all become the opposite of probe 1
  EXPECT_EQ("0000", Enabled(t));
  EXPECT_TRUE(PressTitle(t, COL_EN, LEFT));
  EXPECT_EQ("1111", Enabled(t));
  // Probe 1 is on here, so the left button's rule would give "0000"; the middle button turns every
  // probe on regardless.
  t[3].enabled = false;
  EXPECT_TRUE(PressTitle(t, COL_EN, MIDDLE));
  EXPECT_EQ("1111", Enabled(t));
  EXPECT_TRUE(PressTitle(t, COL_ROW, MIDDLE));
  EXPECT_TRUE(PressTitle(t, COL_COL, MIDDLE));
  EXPECT_TRUE(PressTitle(t, COL_SEC, MIDDLE));
  EXPECT_TRUE(PressTitle(t, COL_COMMENT, MIDDLE));
  for (int p = 0; p < NUM_PROBE; ++p) {
    EXPECT_EQ(1, t[p].row);
    EXPECT_EQ(1, t[p].column);
    EXPECT_EQ(0, t[p].section);
    EXPECT_EQ(10 + p, t[p].cal); // the cal numbers stay
    EXPECT_EQ("", Narrow(CellText(t, p, COL_COMMENT)));
  }
  EXPECT_FALSE(PressTitle(t, COL_CAL, MIDDLE));
  EXPECT_FALSE(PressTitle(t, COL_ROW, LEFT));
  EXPECT_FALSE(PressTitle(t, COL_PROBE, MIDDLE));
}

TEST(TubeTable, TextsAreCutToTheirFields) {
  ControlTubeInfoPacket t = Tubes();
  SetComment(t, 0, JString(L"A COMMENT LONGER THAN SIXTEEN"));
  // The cut leaves 15 characters, because the last of the field's 16 bytes is kept for the
  // terminating zero.
  EXPECT_EQ("A COMMENT LONGE", Narrow(CellText(t, 0, COL_COMMENT)));
  EXPECT_EQ(0, t[0].comment[15]);
  char plant[40];
  // Filled with a visible character first, so that any byte PutText leaves untouched shows up in
  // the checks below.
  std::memset(plant, 'x', sizeof plant);
  PutText(plant, sizeof plant, 31, JString(std::wstring(40, L'P').c_str()));
  // Of the 40 characters only 31 are taken, though the field could hold more. The 9 bytes after
  // them must all be zero, not just the first.
  EXPECT_EQ(std::string(31, 'P'), std::string(plant, strnlen(plant, sizeof plant)));
  for (int i = 31; i < 40; ++i) EXPECT_EQ(0, plant[i]) << i;
}
