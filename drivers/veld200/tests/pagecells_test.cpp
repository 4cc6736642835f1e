// The Config and Options pages as tables of clicks: what each cell shows and
// what a press on a cell or a title does to the configuration.
#include "slices.h"
#include <veld200/pagecells.h>
#include <veld200/virtexmemory.h>
#include <tavik/jevent.h>
#include <gtest/gtest.h>
#include <string>

namespace {

int const SHIFT = Event::MODIFIER_SHIFT;
int const CTRL = Event::MODIFIER_CONTROL;

// charFromRight is the clicked character's distance from the right end of the cell's text. The
// default of 10 lies left of the decimals, so a press that doesn't name a position makes the
// coarse step in columns that tell the two apart.
CellClick Press(CellClick::Button b, int modifiers = 0, int charFromRight = 10) {
  CellClick c;
  c.button = b;
  c.modifiers = modifiers;
  c.charFromRight = charFromRight;
  return c;
}
CellClick Left(int modifiers = 0, int charFromRight = 10) { return Press(CellClick::LEFT, modifiers, charFromRight); }
CellClick Right(int modifiers = 0, int charFromRight = 10) { return Press(CellClick::RIGHT, modifiers, charFromRight); }
CellClick Middle() { return Press(CellClick::MIDDLE); }
// The same click with the release flag set, for column titles that act when the button comes up.
CellClick Release(CellClick::Button b) {
  CellClick c = Press(b);
  c.release = true;
  return c;
}

std::string Text(JString const &t) { return std::string(static_cast<char const *>(t)); }

// The number of a refusal's code, which is always of module 16.
int Number(ERRCODE const &code) {
  // A wrong module is reported as a failure, yet the number is still returned, so the caller's own
  // check runs as well.
  EXPECT_EQ(16, code.module);
  return code.number;
}

// Slot 1 with one slice at 10 kHz on coils 1 and 2, slot 2 unused.
Veld200Config OneSlot() {
  // Many tests lean on the defaults around this slice: a delay of 50, one wave, driver index 0, a
  // drive gain of 0.75 and coil modes of 0. Changing one of them changes expected values further
  // down.
  Veld200Config c;
  UseSlice(c, 0, 0, 10000, 0, {0, 1});
  return c;
}

// Fills in the results the cells display, such as the slot times and whether each driver stays
// within range. Anything a test forces by hand must be set after this call, or it would be
// computed anew.
void Computed(Veld200Config &c) {
  VirtexMemory m;
  m.compute(c, false, true);
  c.countChannels();
}

} // namespace

// Left adds and right subtracts, while the modifiers enlarge the step: 50 with Shift gives 60, 500
// with Ctrl gives 400. The result is kept between 1 and 508400. From 508000 the largest step has
// only 400 to go and ends on the cap. A value already beyond the cap lands on the cap itself,
// 508400 and not 508399.
TEST(PageCells, TheSlotTableStepsDelaysWithinTheirCap) {
  struct Case {
    char const *what;
    int delay;
    CellClick click;
    int expected;
  } const cases[] = {
      {"left on the cap stays", 508400, Left(), 508400},
      {"Shift+Ctrl left stops at the cap", 508000, Left(SHIFT | CTRL), 508400},
      {"left adds one", 50, Left(), 51},
      {"Shift adds ten", 50, Left(SHIFT), 60},
      {"Ctrl subtracts a hundred", 500, Right(CTRL), 400},
      {"right stops at one", 1, Right(), 1},
      {"middle goes to one", 700, Middle(), 1},
      {"a value beyond the cap comes back first", 600000, Right(), 508400},
  };
  for (Case const &c : cases) {
    // Each case starts from a new configuration, so no case sees the steps of the one before.
    Veld200Config cfg = OneSlot();
    cfg.slots[0].delay = c.delay;
    SlotTablePress(cfg, 0, SLOT_COL_DELAY, c.click);
    EXPECT_EQ(c.expected, cfg.slots[0].delay) << c.what;
  }
}

TEST(PageCells, TheSlotTableRefusesUnusedSlotsAndTheTimeColumn) {
  Veld200Config cfg = OneSlot();
  PageOutcome o = SlotTablePress(cfg, 1, SLOT_COL_DELAY, Left());
  // A refusal is not an error: it carries a code and a text for the user and leaves the
  // configuration as it was.
  EXPECT_TRUE(o.refused());
  EXPECT_FALSE(o.error);
  EXPECT_EQ(1001, Number(o.code));
  EXPECT_EQ("There are not coils on for this slot.", Text(o.text));
  EXPECT_EQ(50, cfg.slots[1].delay);

  o = SlotTablePress(cfg, 0, SLOT_COL_TIME, Left());
  EXPECT_EQ(1002, Number(o.code));
  EXPECT_EQ("Slot time is a display only field.", Text(o.text));

  // This differs from a refusal, as the outcome is NONE and there is nothing to report, even
  // though the slot is unused.
  EXPECT_EQ(PageOutcome::NONE, SlotTablePress(cfg, 1, SLOT_COL_NUMBER, Left()).kind) << "the number is no field";
}

TEST(PageCells, EncodersToggleOnTheLeftPressAndTheirTitleSetsEverySlot) {
  Veld200Config cfg = OneSlot();
  EXPECT_TRUE(SlotTablePress(cfg, 0, SLOT_COL_ENCODER + 2, Left()).changed());
  EXPECT_TRUE(cfg.slots[0].encoder_on[2]);
  EXPECT_FALSE(SlotTablePress(cfg, 0, SLOT_COL_ENCODER + 2, Right()).changed()) << "only the left press toggles";
  // The colour joins two settings: red while the slot's encoder is on but encoder channels are not
  // recorded, green once they are, and white when the encoder is off.
  EXPECT_EQ(VELD_RED, SlotTableCell(cfg, 0, SLOT_COL_ENCODER + 2).background) << "on, but encoders not recorded";
  cfg.use_encoder_chans = true;
  EXPECT_EQ(VELD_GREEN, SlotTableCell(cfg, 0, SLOT_COL_ENCODER + 2).background);
  EXPECT_EQ(VELD_WHITE, SlotTableCell(cfg, 0, SLOT_COL_ENCODER + 1).background);

  // No slot has this encoder on yet, so the first title press switches it on in all of them and
  // the second switches it off again.
  EXPECT_TRUE(SlotTableTitlePress(cfg, SLOT_COL_ENCODER + 3, Left()).changed());
  for (Veld200Slot const &s : cfg.slots) EXPECT_TRUE(s.encoder_on[3]);
  SlotTableTitlePress(cfg, SLOT_COL_ENCODER + 3, Left());
  for (Veld200Slot const &s : cfg.slots) EXPECT_FALSE(s.encoder_on[3]);
}

// The title steps slot 1 and copies the result, rather than stepping each slot from its own value.
// Slot 6 shows the difference: its 999 becomes 60, from slot 1's 50 + 10, and not 1009.
TEST(PageCells, SlotTableTitlesStepSlotOneAndCopyItToAllSixteen) {
  Veld200Config cfg = OneSlot();
  cfg.slots[5].delay = 999;
  SlotTableTitlePress(cfg, SLOT_COL_DELAY, Left(SHIFT));
  SlotTableTitlePress(cfg, SLOT_COL_INTEG, Left());
  for (Veld200Slot const &s : cfg.slots) {
    EXPECT_EQ(60, s.delay);
    EXPECT_EQ(2, s.waves);
  }
}

TEST(PageCells, SlotCellsShowTheTimingAndItsChecks) {
  Veld200Config cfg = OneSlot();
  cfg.slots[0].delay = 508400;
  Computed(cfg);
  CellLook delay = SlotTableCell(cfg, 0, SLOT_COL_DELAY);
  EXPECT_EQ("508,400", Text(delay.text));
  EXPECT_EQ("1", Text(SlotTableCell(cfg, 0, SLOT_COL_NUMBER).text));
  // The flag is forced after Computed, so that the colours are tested without having to build a
  // configuration whose timing fails.
  cfg.slots[0].time_ok = false;
  CellLook time = SlotTableCell(cfg, 0, SLOT_COL_TIME);
  EXPECT_EQ(VELD_WHITE, time.foreground);
  EXPECT_EQ(VELD_RED, time.background);
  CellLook unused = SlotTableCell(cfg, 1, SLOT_COL_DELAY);
  EXPECT_EQ("", Text(unused.text));
  EXPECT_EQ(VELD_GREY, unused.background);
  // An unused slot blanks its values but keeps its number, so the row can still be identified.
  EXPECT_EQ("2", Text(SlotTableCell(cfg, 1, SLOT_COL_NUMBER).text));
}

// Only indices 0 and 2 can be reached. Left and right both switch between them, the modifiers do
// not enlarge the step, and middle goes to 0. Indices 1 and 3, which may come in with a
// configuration, move on to one of the two: 1 to 2 and 3 to 0.
TEST(PageCells, TheDriverColumnOffersOnlyTheTwoDrivingDrivers) {
  struct Case {
    int from;
    CellClick click;
    int to;
  } const cases[] = {
      {0, Left(), 2}, {2, Left(), 0}, {0, Right(), 2}, {2, Right(), 0}, {2, Middle(), 0},
      {0, Left(SHIFT | CTRL), 2}, {1, Left(), 2}, {3, Left(), 0},
  };
  for (Case const &c : cases) {
    Veld200Config cfg = OneSlot();
    cfg.slots[0].slices[0].driver = c.from;
    PageOutcome o = SlicePress(cfg, 0, 0, SLICE_DRV, c.click);
    EXPECT_EQ(c.to, cfg.slots[0].slices[0].driver) << "from " << c.from;
    // The outcome names the driver and the slot whose waveform the change concerns, so the caller
    // can set that one.
    EXPECT_EQ(c.to, o.wave_driver);
    EXPECT_EQ(0, o.wave_slot);
  }
}

// The position decides the step. In 10.000 the decimals are characters 0 to 2 from the right and
// the point is 3, and all four step by a thousandth of the unit; from 4 on the step is one whole
// unit. In kHz that is 1 Hz or 1000 Hz. Shift takes ten units, so 1 MHz becomes 11 MHz. The result
// stops at 0 and at 20 MHz.
TEST(PageCells, FrequencyStepsAreFineOnTheDecimalsAndCoarseLeftOfThem) {
  struct Case {
    char const *what;
    double freq;
    int unit;
    CellClick click;
    double expected;
  } const cases[] = {
      {"last decimal: a thousandth of kHz", 10000, 1000, Left(0, 0), 10001},
      {"the point still steps finely", 10000, 1000, Left(0, 3), 10001},
      {"left of the point: one kHz", 10000, 1000, Left(0, 4), 11000},
      {"Hz shown: a thousandth of a Hz", 50, 1, Left(0, 1), 50.001},
      {"MHz shown, coarse and Shift", 1000000, 1000000, Left(SHIFT, 6), 11000000},
      {"stops at 20 MHz", 19900000, 1000000, Left(0, 6), 20000000},
      {"stops at 0", 300, 1000, Right(0, 6), 0},
  };
  for (Case const &c : cases) {
    Veld200Config cfg = OneSlot();
    Veld200Slice &s = cfg.slots[0].slices[0];
    s.freq = c.freq;
    s.freq_unit = c.unit;
    PageOutcome o = SlicePress(cfg, 0, 0, SLICE_FREQ, c.click);
    EXPECT_NEAR(c.expected, s.freq, 1e-9) << c.what;
    EXPECT_TRUE(o.changed()) << c.what;
    JString line;
    // The message gives the frequency in Hz, whatever unit the cell shows.
    line.set("New freq=%.2f Hz.", s.freq);
    EXPECT_EQ(Text(line), Text(o.text)) << c.what;
  }
}

// Left goes to the next larger unit and right to the next smaller, stopping at MHz and at Hz;
// middle returns to kHz. A press at either end reports no change.
TEST(PageCells, TheUnitColumnChangesOnlyHowTheFrequencyShows) {
  struct Case {
    int from;
    CellClick click;
    int to;
  } const cases[] = {
      {1000, Left(), 1000000}, {1000000, Left(), 1000000}, {1000, Right(), 1},
      {1, Right(), 1},         {1, Middle(), 1000},        {1000000, Right(), 1000},
  };
  for (Case const &c : cases) {
    Veld200Config cfg = OneSlot();
    Veld200Slice &s = cfg.slots[0].slices[0];
    s.freq_unit = c.from;
    PageOutcome o = SlicePress(cfg, 0, 0, SLICE_UNIT, c.click);
    EXPECT_EQ(c.to, s.freq_unit) << "from " << c.from;
    // The stored frequency is in Hz and does not depend on the unit, so switching must leave it
    // alone.
    EXPECT_EQ(10000, s.freq);
    EXPECT_EQ(c.from != c.to, o.changed());
    if (o.changed()) {
      EXPECT_FALSE(o.refresh) << "only the frequency cell is redrawn";
      EXPECT_EQ(-1, o.wave_slot) << "the unit sets no waveform";
    }
  }
  Veld200Config cfg = OneSlot();
  cfg.slots[0].slices[0].freq_unit = 1;
  // The same 10000 Hz, now shown in Hz, still with three decimals.
  EXPECT_EQ("10000.000", Text(SliceCell(cfg, 0, 0, SLICE_FREQ).text));
  EXPECT_EQ("Hz", Text(SliceCell(cfg, 0, 0, SLICE_UNIT).text));
}

// A change of the drive value moves the compensator so that their relation holds: the ratio for
// gains, the difference for phases. At 0.5 and 0.25 the ratio is 0.5, so 0.51 gives 0.255. From a
// gain of 0 there is no ratio to keep and the compensator becomes 0. The drive phase stops at 0
// and 360, while the compensator wraps: 359.5 to 360 moves 359.8 to 360.1 plus the rounding of the
// kept difference, shown as 0.3.
TEST(PageCells, GainsAndPhasesCarryTheCompensatorAlong) {
  struct Case {
    char const *what;
    int kind;
    double drive, comp;
    CellClick click;
    double driveAfter, compAfter;
  } const cases[] = {
      {"gain from 0 sets comp_gain 0", SLICE_GAIN, 0, 0.3, Left(0, 5), 0.01, 0},
      {"gain keeps the ratio", SLICE_GAIN, 0.5, 0.25, Left(0, 5), 0.51, 0.255},
      {"fine gain on the decimals", SLICE_GAIN, 0.5, 0.25, Left(0, 2), 0.5001, 0.25005},
      {"gain stops at 1", SLICE_GAIN, 0.995, 0.5, Left(0, 5), 1.0, 0.5 / 0.995},
      {"phase keeps the difference", SLICE_PHASE, 10, 30, Left(0, 6), 11, 31},
      {"phase stops at 360, comp wraps", SLICE_PHASE, 359.5, 359.8, Left(0, 6), 360, 0.3},
      {"phase down, comp below 0 wraps", SLICE_PHASE, 0.5, 0.2, Right(0, 6), 0, 359.7},
      {"fine phase on the decimals", SLICE_PHASE, 10, 30, Left(0, 4), 10.001, 30.001},
      {"compensator gain alone", SLICE_COMP_GAIN, 0.5, 0.25, Left(0, 5), 0.5, 0.26},
      {"compensator phase alone", SLICE_COMP_PHASE, 10, 30, Right(0, 6), 10, 29},
  };
  for (Case const &c : cases) {
    // Every case starts from a fresh slice and sets just the pair it tests, gains or phases.
    Veld200Config cfg = OneSlot();
    Veld200Slice &s = cfg.slots[0].slices[0];
    // One table serves four columns; this flag picks which pair of fields is filled in and
    // checked.
    bool phase = c.kind == SLICE_PHASE || c.kind == SLICE_COMP_PHASE;
    (phase ? s.drive_phase : s.drive_gain) = c.drive;
    (phase ? s.comp_phase : s.comp_gain) = c.comp;
    EXPECT_TRUE(SlicePress(cfg, 0, 0, c.kind, c.click).changed()) << c.what;
    EXPECT_NEAR(c.driveAfter, phase ? s.drive_phase : s.drive_gain, 1e-9) << c.what;
    EXPECT_NEAR(c.compAfter, phase ? s.comp_phase : s.comp_gain, 1e-9) << c.what;
  }
}

TEST(PageCells, ACompensatorDriverShowsAndTakesNoCompensatorValues) {
  Veld200Config cfg = OneSlot();
  Veld200Slice &s = cfg.slots[0].slices[0];
  s.comp_gain = 0.4;
  s.comp_phase = 45;
  EXPECT_EQ("40.00%", Text(SliceCell(cfg, 0, 0, SLICE_COMP_GAIN).text)) << "driver 1 shows what goes out on driver 2";
  // The degree sign lies outside plain ASCII, so the number is compared as text and the sign by
  // its character code.
  JString phase = SliceCell(cfg, 0, 0, SLICE_COMP_PHASE).text;
  EXPECT_EQ("45.000", Text(phase(0, 6)));
  EXPECT_EQ(0x00B0, phase[6]) << "the degree sign";
  EXPECT_EQ(VELD_PALE_YELLOW, SliceCell(cfg, 0, 0, SLICE_COMP_GAIN).background);
  s.driver = 1; // from a file: a compensator of its own
  EXPECT_EQ("", Text(SliceCell(cfg, 0, 0, SLICE_COMP_GAIN).text));
  EXPECT_EQ("", Text(SliceCell(cfg, 0, 0, SLICE_COMP_PHASE).text));
  // The cell is empty for this driver, and the press on it must not alter the hidden value either.
  EXPECT_FALSE(SlicePress(cfg, 0, 0, SLICE_COMP_GAIN, Left()).changed());
  EXPECT_EQ(0.4, s.comp_gain);
}

TEST(PageCells, GainCellsAreRedWhileTheirDriverSaturates) {
  Veld200Config cfg = OneSlot();
  // The two slices share one driver, and their gains add up to 0.75 + 0.75 = 1.5, beyond the full
  // scale of 1.
  UseSlice(cfg, 0, 1, 20000, 0, {2}).drive_gain = 0.75; // two slices of 0.75 on driver 1 exceed full scale
  // The flag behind the red cell comes from the computation, so without this call the gains alone
  // would not colour it.
  Computed(cfg);
  ASSERT_FALSE(cfg.slots[0].driver_ok[0]);
  CellLook gain = SliceCell(cfg, 0, 0, SLICE_GAIN);
  EXPECT_EQ("75.00%", Text(gain.text));
  EXPECT_EQ(VELD_RED, gain.background);
  EXPECT_EQ(VELD_WHITE, gain.foreground);
}

// Channel numbers run on from slot to slot: coils 1 and 2 of slot 1 are channels 1 and 2, and coil
// 4 of slot 2 is channel 3. The colours tell the coil's mode.
TEST(PageCells, CoilCellsNumberTheChannelsInTheirModesColours) {
  Veld200Config cfg = OneSlot();
  UseSlice(cfg, 1, 0, 5000, 2, {3});
  cfg.coils[0].mode = VELD_COIL_ABS;
  cfg.coils[1].mode = VELD_COIL_DIF;
  cfg.coils[3].mode = VELD_COIL_TRG;
  struct Case {
    int slot, coil;
    char const *text;
    COLORREF fg, bg;
  } const cases[] = {
      {0, 0, "1", VELD_WHITE, VELD_DARK_GREEN},
      {0, 1, "2", VELD_BLACK, VELD_GREEN},
      {1, 3, "3", VELD_WHITE, VELD_BLUE},
      {0, 2, "", VELD_BLACK, VELD_WHITE},
  };
  for (Case const &c : cases) {
    CellLook l = SliceCell(cfg, c.slot, 0, SLICE_COIL + c.coil);
    EXPECT_EQ(c.text, Text(l.text)) << c.slot << "/" << c.coil;
    EXPECT_EQ(c.fg, l.foreground) << c.slot << "/" << c.coil;
    EXPECT_EQ(c.bg, l.background) << c.slot << "/" << c.coil;
  }
  cfg.coils[3].mode = VELD_COIL_OFF;
  EXPECT_EQ(VELD_YELLOW, SliceCell(cfg, 1, 0, SLICE_COIL + 3).background);
  // The coil is still selected but makes no channel now, so the cell loses its number and turns
  // red, whatever the mode says.
  cfg.slots[1].slices[0].freq = 0; // coils without a frequency: no channel
  CellLook l = SliceCell(cfg, 1, 0, SLICE_COIL + 3);
  EXPECT_EQ("", Text(l.text));
  EXPECT_EQ(VELD_RED, l.background);
}

TEST(PageCells, ASliceWithoutCoilsTakesOnlyCoilPresses) {
  Veld200Config cfg = OneSlot();
  // A frequency alone does not make the slice used; without a coil its other columns stay closed.
  cfg.slots[2].slices[1].freq = 7000;
  PageOutcome o = SlicePress(cfg, 2, 1, SLICE_FREQ, Left());
  EXPECT_TRUE(o.refused());
  EXPECT_FALSE(o.error);
  EXPECT_EQ(1003, Number(o.code));
  // The text counts from 1: slice index 1 in slot index 2 is named as slice 2 in slot 3.
  EXPECT_EQ("There are no coils enabled for slice 2 in slot 3.", Text(o.text));
  EXPECT_EQ(7000, cfg.slots[2].slices[1].freq);
  EXPECT_EQ("", Text(SliceCell(cfg, 2, 1, SLICE_DRV).text)) << "nothing in the driver columns";

  o = SlicePress(cfg, 2, 1, SLICE_COIL + 4, Left());
  EXPECT_TRUE(o.changed());
  EXPECT_TRUE(cfg.slots[2].slices[1].coil_on[4]);
  // Switching a coil concerns the waveform of its slot as well, so the outcome names slot index 2.
  EXPECT_EQ(2, o.wave_slot);
  EXPECT_FALSE(SlicePress(cfg, 2, 1, SLICE_COIL + 4, Right()).changed()) << "only the left press switches";
  EXPECT_TRUE(SlicePress(cfg, 2, 1, SLICE_COIL + 4, Left()).changed());
  EXPECT_FALSE(cfg.slots[2].slices[1].coil_on[4]);
}

// Four slices of eight coils make 32. One is taken away so that the press meets 31 and fills the
// last place; the next press then works on a full slot.
TEST(PageCells, ASlotTakesAllItsThirtyTwoCoilsAndDeselectingAlwaysWorks) {
  Veld200Config cfg;
  for (int j = 0; j < NUM_VELD_SLICE; ++j) UseSlice(cfg, 0, j, 10000 * (j + 1), 0, {0, 1, 2, 3, 4, 5, 6, 7});
  cfg.slots[0].slices[3].coil_on[7] = false;
  ASSERT_EQ(31, cfg.slots[0].countCoils(true));
  EXPECT_TRUE(SlicePress(cfg, 0, 3, SLICE_COIL + 7, Left()).changed()) << "the 32nd channel";
  EXPECT_EQ(32, cfg.slots[0].countCoils(true));
  PageOutcome o = SlicePress(cfg, 0, 2, SLICE_COIL + 0, Left());
  EXPECT_TRUE(o.changed()) << "deselecting at the limit";
  EXPECT_FALSE(cfg.slots[0].slices[2].coil_on[0]);
}

TEST(PageCells, SliceTitlesActOnEverySliceWithinTheView) {
  Veld200Config cfg = OneSlot();
  cfg.view.slots_shown = 2;
  cfg.view.slices_shown = 2;
  // The values are spread one slot and one slice beyond the view of two by two, so that a title
  // reaching too far is noticed.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cfg.slots[i].slices[j].drive_gain = 0.5;

  EXPECT_TRUE(SliceTitlePress(cfg, SLICE_GAIN, Middle()).changed());
  EXPECT_EQ(0, cfg.slots[1].slices[1].drive_gain);
  EXPECT_EQ(0.5, cfg.slots[2].slices[0].drive_gain) << "slot 3 lies outside the view";
  EXPECT_EQ(0.5, cfg.slots[0].slices[2].drive_gain) << "slice 3 lies outside the view";

  cfg.slots[0].slices[0].drive_gain = 1.0;
  // Each slice steps from its own value here, unlike the slot table's titles. Slice 1 of slot 1
  // goes from 1.0 round to 0, where a press on its cell would stop at 1, while the others go from
  // 0 to 0.01.
  SliceTitlePress(cfg, SLICE_GAIN, Left(0, 5));
  EXPECT_EQ(0, cfg.slots[0].slices[0].drive_gain) << "the title's steps wrap";
  EXPECT_NEAR(0.01, cfg.slots[1].slices[0].drive_gain, 1e-12);

  EXPECT_FALSE(SliceTitlePress(cfg, SLICE_COIL + 5, Left()).changed()) << "coil titles act on the release";
  // No slice in the view has this coil yet, so the first release switches it on throughout the
  // view and the second switches it off.
  EXPECT_TRUE(SliceTitlePress(cfg, SLICE_COIL + 5, Release(CellClick::LEFT)).changed());
  EXPECT_TRUE(cfg.slots[1].slices[1].coil_on[5]);
  EXPECT_FALSE(cfg.slots[2].slices[0].coil_on[5]);
  SliceTitlePress(cfg, SLICE_COIL + 5, Release(CellClick::LEFT));
  EXPECT_FALSE(cfg.slots[1].slices[1].coil_on[5]);
  EXPECT_FALSE(SliceTitlePress(cfg, SLICE_COIL + 5, Release(CellClick::RIGHT)).changed()) << "the right opens the menu";
}

TEST(PageCells, TheSliceColumnsFollowTheView) {
  Veld200ViewOptions view;
  view.show_phase = false;
  std::vector<int> kinds = SliceColumns(view);
  // Four columns for the slice's values and eight for its coils. Showing the phase and the
  // compensator adds three more, which makes the 15 below.
  ASSERT_EQ(12u, kinds.size());
  EXPECT_EQ(SLICE_GAIN, kinds[3]);
  EXPECT_EQ(SLICE_COIL, kinds[4]);
  view.show_phase = view.show_compensator = true;
  kinds = SliceColumns(view);
  ASSERT_EQ(15u, kinds.size());
  EXPECT_EQ(SLICE_COMP_GAIN, kinds[6]);
  EXPECT_EQ("COMPENSATOR\nPHASE", Text(SliceColumnTitle(SLICE_COMP_PHASE)));
  EXPECT_EQ("COIL\n8", Text(SliceColumnTitle(SLICE_COIL + 7)));
  EXPECT_EQ(4, SliceColumnWidth(SLICE_COIL, view));
  view.slices_shown = 2;
  // With just two slices in view the coil columns need less room, 3 instead of 4.
  EXPECT_EQ(3, SliceColumnWidth(SLICE_COIL, view));
}

TEST(PageCells, SlotMenusReplicateAndClear) {
  Veld200Config cfg = OneSlot();
  // Three slots in view make slot 4 the first one that must keep its own values, here the default
  // delay of 50.
  cfg.view.slots_shown = 3;
  cfg.slots[0].delay = 77;
  ReplicateSlot(cfg, 0);
  EXPECT_EQ(77, cfg.slots[2].delay);
  EXPECT_TRUE(cfg.slots[2].slices[0].coil_on[1]);
  EXPECT_EQ(50, cfg.slots[3].delay) << "slot 4 lies outside the view";
  // Clearing only deselects the coils; the other settings are still there when coils are chosen
  // again.
  ClearSlot(cfg, 2);
  EXPECT_EQ(0, cfg.slots[2].countCoils(true));
  EXPECT_EQ(10000, cfg.slots[2].slices[0].freq) << "clearing keeps the frequencies";
  SetCoilMode(cfg, 1, VELD_COIL_TRG);
  EXPECT_EQ(VELD_COIL_TRG, cfg.coils[1].mode);
}

// Column 0 stands for the whole slot and columns 1 to 8 for the coils, so column 2 changes
// gain_index[1].
TEST(PageCells, TheGainTableStepsStagesAndNamesTheGain) {
  Veld200Config cfg = OneSlot();
  UseSlice(cfg, 1, 0, 20000, 0, {2});
  PageOutcome o = GainTablePress(cfg, 0, 2, Left());
  EXPECT_TRUE(o.changed());
  EXPECT_EQ(1, cfg.slots[0].gain_index[1]);
  // The two figures agree: -16 dB is 10 to the power of -16/20, about 0.158, shown as 0.16.
  EXPECT_EQ("Gain Index=1 dB=-16 V/V=0.16", Text(o.text));
  EXPECT_EQ("-16", Text(GainTableCell(cfg, 0, 2).text));
  EXPECT_EQ(VELD_GREY, GainTableCell(cfg, 0, 3).background) << "coil 3 is not in slot 1";

  // The cell is grey because this slot does not use coil 3, yet the press counts, since use in
  // some slot is enough. Coil 5 is used nowhere and is refused.
  o = GainTablePress(cfg, 0, 3, Left());
  EXPECT_TRUE(o.changed()) << "coil 3 is used in slot 2";
  o = GainTablePress(cfg, 0, 5, Left());
  EXPECT_EQ(1009, Number(o.code));
  EXPECT_EQ("Coil 5 is not being used", Text(o.text));
  // Slot 3 has no coils, and this is refused with a code of its own, though coil 1 is in use
  // elsewhere.
  o = GainTablePress(cfg, 2, 1, Left());
  EXPECT_EQ(1008, Number(o.code));

  cfg.slots[0].gain_index[0] = 3;
  // Column 0 sets the slot's coils together: the stage of its first used coil is stepped from 3 to
  // 7 and given to all of them.
  GainTablePress(cfg, 0, 0, Left(SHIFT));
  for (uint16_t g : cfg.slots[0].gain_index) EXPECT_EQ(7, g) << "the slot takes its first used coil's stage";

  GainTableTitlePress(cfg, 4, Right());
  // The title leaves one common stage for coil 4 in all the slots.
  for (Veld200Slot const &s : cfg.slots) EXPECT_EQ(s.gain_index[3], cfg.slots[0].gain_index[3]);
}

TEST(PageCells, TheCoilMapNumbersProbeCoilsDownTheSlots) {
  Veld200Config cfg;
  for (int i = 0; i < 3; ++i) UseSlice(cfg, i, 0, 10000, 0, {0, 1, 2, 3, 4, 5, 6, 7});
  // Distinct numbers, 20 to 27, show that each coil takes its own predecessor's number and not one
  // shared value.
  for (int k = 0; k < NUM_VELD_COIL; ++k) cfg.slots[1].probe_coil[k] = static_cast<uint16_t>(20 + k);
  // Column 0 means the whole slot. Middle continues from the slot above, so 20 to 27 become 21 to
  // 28; slot 1 has no slot above and starts at 1.
  EXPECT_TRUE(CoilMapPress(cfg, 2, 0, Middle()).changed());
  for (int k = 0; k < NUM_VELD_COIL; ++k) EXPECT_EQ(21 + k, cfg.slots[2].probe_coil[k]) << "slot 2's number plus 1";
  CoilMapPress(cfg, 0, 0, Middle());
  for (uint16_t p : cfg.slots[0].probe_coil) EXPECT_EQ(1, p) << "slot 1 starts at 1";
  CoilMapPress(cfg, 2, 0, Left(SHIFT | CTRL));
  for (uint16_t p : cfg.slots[2].probe_coil) EXPECT_EQ(99, p) << "each stops at 99";
  EXPECT_EQ("99", Text(CoilMapCell(cfg, 2, 1).text));
  // Slot 1's number for coil 3 goes from 1 to 2 and is copied to all the slots, replacing the 99
  // in slot 3.
  CoilMapTitlePress(cfg, 3, Left());
  for (Veld200Slot const &s : cfg.slots) EXPECT_EQ(2, s.probe_coil[2]);

  Veld200Config one = OneSlot();
  // An unused slot and an unused coil have separate codes, 1024 and 1025.
  EXPECT_EQ(1024, Number(CoilMapPress(one, 4, 1, Left()).code));
  EXPECT_EQ(1025, Number(CoilMapPress(one, 0, 6, Left()).code));
  // One digit is padded to two places, so the numbers line up in the column.
  EXPECT_EQ(" 1", Text(CoilMapCell(one, 0, 1).text));
}

TEST(PageCells, RftGainsShowTheirTableValue) {
  Veld200Config cfg;
  // The four cells stand for entries 4 to 7 of the array: cell 0 shows rft_gain[4] and cell 3
  // changes rft_gain[7].
  cfg.rft_gain[4] = 3;
  EXPECT_EQ("  98", Text(RftGainCell(cfg, 0).text));
  PageOutcome o = RftGainPress(cfg, 3, Left());
  EXPECT_EQ(1, cfg.rft_gain[7]);
  // The message shows the index as four bits, while the cell shows the value looked up for it.
  EXPECT_EQ("Gain Bits=0001", Text(o.text));
  cfg.rft_gain[7] = 15;
  // 15 is the highest index in four bits; a left press there changes nothing and does not wrap to
  // 0.
  EXPECT_FALSE(RftGainPress(cfg, 3, Left()).changed());
  EXPECT_EQ(" 730", Text(RftGainCell(cfg, 3).text));
}

// The columns treat their ends differently. The mode stops at 0, the bank has two values and
// switches with either button, and the balance bits wrap, so a right press at 0 gives 255.
TEST(PageCells, TheCoilTableStepsModesAndBalancesOfUsedCoils) {
  Veld200Config cfg = OneSlot();
  struct Case {
    int col;
    CellClick click;
    int mode, bank, bits;
  } const cases[] = {
      {COIL_COL_MODE, Left(), 1, 0, 0},   {COIL_COL_MODE, Right(), 0, 0, 0},
      {COIL_COL_BANK, Left(), 0, 1, 0},   {COIL_COL_BANK, Right(), 0, 1, 0},
      {COIL_COL_CAP, Right(), 0, 0, 255}, {COIL_COL_CAP, Left(SHIFT), 0, 0, 10},
  };
  for (Case const &c : cases) {
    Veld200Config t = cfg;
    PageOutcome o = CoilTablePress(t, 0, c.col, c.click);
    EXPECT_EQ(c.mode, t.coils[0].mode) << c.col;
    EXPECT_EQ(c.bank, t.coils[0].cap_bank) << c.col;
    EXPECT_EQ(c.bits, t.coils[0].cap_bits) << c.col;
    // A press that changed nothing, such as right on mode 0, has no refresh flag worth checking.
    if (o.changed()) EXPECT_FALSE(o.refresh) << "the coil table does not refresh the dialog";
  }
  cfg.coils[0].mode = VELD_COIL_TRG;
  EXPECT_FALSE(CoilTablePress(cfg, 0, COIL_COL_MODE, Left()).changed()) << "modes do not wrap";
  cfg.coils[0].cap_bits = 255;
  CoilTablePress(cfg, 0, COIL_COL_CAP, Left());
  EXPECT_EQ(0, cfg.coils[0].cap_bits) << "balance bits wrap";
  EXPECT_FALSE(CoilTablePress(cfg, 5, COIL_COL_MODE, Left()).changed()) << "coil 6 is not used";
}

TEST(PageCells, CoilTableCellsShowModeBankCapacitanceAndName) {
  Veld200Config cfg = OneSlot();
  cfg.coils[0].mode = VELD_COIL_ABS;
  cfg.coils[0].cap_bank = 1;
  cfg.coils[0].cap_bits = 0x81;
  // Names lose their blanks and tabs, also inside the word, and become upper case.
  SetCoilName(cfg, 0, JString(L" bob bin\t1 "));
  EXPECT_EQ("BOBBIN1", Text(cfg.coils[0].name));
  EXPECT_EQ("1", Text(CoilTableCell(cfg, 0, COIL_COL_NUMBER).text));
  EXPECT_EQ("ABS", Text(CoilTableCell(cfg, 0, COIL_COL_MODE).text));
  EXPECT_EQ("B", Text(CoilTableCell(cfg, 0, COIL_COL_BANK).text));
  // The capacitance is not simply proportional to the bits: 0x81 is 129, and 129/255 of the full
  // 520 pF would be about 263, not 272.
  EXPECT_EQ("272 pF", Text(CoilTableCell(cfg, 0, COIL_COL_CAP).text));
  EXPECT_EQ("BOBBIN1", Text(CoilTableCell(cfg, 0, COIL_COL_NAME).text));
  EXPECT_EQ("", Text(CoilTableCell(cfg, 1, COIL_COL_MODE).text)) << "mode off shows nothing";
  EXPECT_EQ(VELD_WHITE, CoilTableCell(cfg, 0, COIL_COL_CAP).background);
  cfg.internal_ref = true;
  // The internal reference turns the balance cells of the ABS coil yellow, while those of coil 2
  // stay white.
  EXPECT_EQ(VELD_YELLOW, CoilTableCell(cfg, 0, COIL_COL_CAP).background);
  EXPECT_EQ(VELD_YELLOW, CoilTableCell(cfg, 0, COIL_COL_BANK).background);
  EXPECT_EQ(VELD_WHITE, CoilTableCell(cfg, 1, COIL_COL_BANK).background) << "a DIF coil keeps its balance";
  CellLook unused = CoilTableCell(cfg, 6, COIL_COL_NAME);
  EXPECT_EQ(VELD_GREY, unused.background);
  // As in the slot table, an unused row turns grey but keeps its number.
  EXPECT_EQ("7", Text(CoilTableCell(cfg, 6, COIL_COL_NUMBER).text));
  EXPECT_EQ(520, BalanceCapacitance(255));
}

TEST(PageCells, PromptTexts) {
  // The channel is stored from 0 and shown from 1, so 255 reads 256, while -1 stands for off.
  EXPECT_EQ("OFF", Text(AirChanText(-1)));
  EXPECT_EQ("1", Text(AirChanText(0)));
  EXPECT_EQ("256", Text(AirChanText(255)));
  EXPECT_EQ(" 80.00%", Text(RadiusText(0.8)));
  JString phase = PhaseIncText(13);
  // Six characters for the number and one for the degree sign. The argument is an index and not an
  // angle: 13 gives 180.00 and 0 gives 0.02.
  EXPECT_EQ(7, phase.length());
  EXPECT_EQ(0x00B0, phase[6]);
  EXPECT_EQ("180.00", Text(phase(0, 6)));
  EXPECT_EQ("  0.02", Text(PhaseIncText(0)(0, 6)));
}
