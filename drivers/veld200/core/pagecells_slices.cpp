// The slice tables of the "Config" page: a table per slot, a row per slice.
#include "pagecells_common.h"
#include <cmath>

using namespace veld200pages;

namespace {

ERRCODE const NO_COILS_IN_SLICE(16, 1003);
ERRCODE const TOO_MANY_CHANNELS(16, 1004);

int const MAX_COILS_PER_SLOT = 32;
double const MAX_FREQ = 20000000.0;
double const FULL_CIRCLE = 360.0;
// Characters from a cell's right end that step finely: the decimals and their point.
int const FINE_FREQ_CHARS = 3;  // "%7.3f"
// StepFine compares with <=, so a count starting at 0 takes in four characters here: the ".25%" of
// "50.25%".
int const FINE_GAIN_CHARS = 3;  // "%.2f%%"
int const FINE_PHASE_CHARS = 4; // "%6.3f" and the degree sign

// Returns the background and sets the matching text colour through the reference. A mode other
// than the three named gets black on yellow.
COLORREF CoilModeBackground(int mode, COLORREF &foreground) {
  switch (mode) {
  case VELD_COIL_ABS:
    foreground = VELD_WHITE;
    return VELD_DARK_GREEN;
  case VELD_COIL_DIF:
    foreground = VELD_BLACK;
    return VELD_GREEN;
  case VELD_COIL_TRG:
    foreground = VELD_WHITE;
    return VELD_BLUE;
  default:
    foreground = VELD_BLACK;
    return VELD_YELLOW;
  }
}

bool IsCompensatorColumn(int kind) { return kind == SLICE_COMP_PHASE || kind == SLICE_COMP_GAIN; }

// Drivers 0 and 2 drive; 1 and 3 are their compensators.
bool Drives(int driver) { return driver == 0 || driver == 2; }

// Guards the division in SliceCell and the step size in StepSliceValue: a unit of 0 or less counts
// as 1, so the frequency is shown in plain Hz.
double ShownUnit(Veld200Slice const &s) { return s.freq_unit > 0 ? s.freq_unit : 1; }

wchar_t const *UnitName(int unit) {
  if (unit == 1) return L"Hz";
  if (unit == 1000) return L"KHz";
  if (unit == 1000000) return L"MHz";
  return L"";
}

// A driver number outside the array counts as valid, which keeps driver_ok from being read out of
// bounds.
bool DriverOk(Veld200Slot const &slot, int driver) {
  return driver < 0 || driver >= NUM_VELD_DRIVER || slot.driver_ok[driver];
}

// fmod keeps the sign of its input, so negative results need a full turn added: -30 gives 330, 370
// gives 10 and 360 gives 0. NaN and infinity become 0.
double IntoCircle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double d = std::fmod(degrees, FULL_CIRCLE);
  return d < 0 ? d + FULL_CIRCLE : d;
}

bool StepFine(double &value, double hi, double fine, double coarse, int fineChars, CellClick const &click,
              bool wrap) {
  double before = value;
  // The place of the click within the cell's text picks the step: on the decimals the fine one,
  // further left the coarse one.
  double step = click.charFromRight <= fineChars ? fine : coarse;
  StepValueBy(value, 0.0, hi, step, click.direction(), click.modifiers, wrap);
  return value != before;
}

// Left climbs 1, 1000, 1000000 and stops there; any button other than left or middle goes back
// down and stops at 1. A value between the stages moves to the nearest stage in that direction, so
// 5000 becomes 1000000 or 1000. Middle picks 1000 directly.
bool StepUnit(int32_t &unit, CellClick const &click) {
  int32_t before = unit;
  if (click.button == CellClick::MIDDLE)
    unit = 1000;
  else if (click.button == CellClick::LEFT)
    unit = unit < 1 ? 1 : unit < 1000 ? 1000 : 1000000;
  else
    unit = unit > 1000000 ? 1000000 : unit > 1000 ? 1000 : 1;
  return unit != before;
}

bool StepDriver(int32_t &driver, CellClick const &click) {
  // Left and right both go to the other driving driver: the DRV column offers only those two.
  int32_t before = driver;
  // The pair index is 0 for drivers 0 and 1, and 1 for 2 and 3; doubling it after the step always
  // lands on an even, driving driver. Modifiers are passed as 0 so they can't affect a two-way
  // choice.
  int pair = driver >= 2 ? 1 : 0;
  StepValueBy(pair, 0, 1, 1, click.direction(), 0, true);
  driver = 2 * pair;
  return driver != before;
}

bool StepSliceValue(Veld200Slice &s, int kind, CellClick const &click) {
  switch (kind) {
  case SLICE_DRV:
    return StepDriver(s.driver, click);
  case SLICE_FREQ: {
    double unit = ShownUnit(s);
    // The steps follow the shown unit while freq itself stays in Hz: with unit 1000 a click steps
    // by 1 Hz on the decimals and by 1000 Hz on the rest.
    return StepFine(s.freq, MAX_FREQ, unit / 1000, unit, FINE_FREQ_CHARS, click, false);
  }
  case SLICE_PHASE: {
    double before = s.drive_phase;
    if (!StepFine(s.drive_phase, FULL_CIRCLE, 0.001, 1, FINE_PHASE_CHARS, click, false)) return false;
    // The compensator turns by the amount the drive phase really moved, which keeps their
    // difference. With the drive going from 10 to 11, a compensator at 359.5 passes the full
    // circle and ends at 0.5.
    s.comp_phase = IntoCircle(s.comp_phase + (s.drive_phase - before));
    return true;
  }
  case SLICE_GAIN: {
    double before = s.drive_gain;
    if (!StepFine(s.drive_gain, 1.0, 0.0001, 0.01, FINE_GAIN_CHARS, click, false)) return false;
    // Scaling keeps the ratio of compensator to drive gain: a drive going from 0.50 to 0.51 takes
    // a compensator of 0.25 to 0.255. From a drive gain of 0 there is no ratio to keep, so the
    // compensator is set to 0.
    s.comp_gain = before != 0 ? s.comp_gain * s.drive_gain / before : 0.0;
    return true;
  }
  case SLICE_COMP_PHASE:
    // On drivers 1 and 3 the cell is blank in SliceCell, so a click there changes nothing.
    return Drives(s.driver) && StepFine(s.comp_phase, FULL_CIRCLE, 0.001, 1, FINE_PHASE_CHARS, click, false);
  case SLICE_COMP_GAIN:
    return Drives(s.driver) && StepFine(s.comp_gain, 1.0, 0.0001, 0.01, FINE_GAIN_CHARS, click, false);
  }
  return false;
}

PageOutcome CoilPress(Veld200Slot &slot, Veld200Slice &s, int k, CellClick const &click) {
  if (!click.isPress(CellClick::LEFT)) return PageOutcome();
  // The limit is tested only when a coil is being added; a full slot can still have coils switched
  // off.
  if (!s.coil_on[k] && slot.countCoils(true) >= MAX_COILS_PER_SLOT)
    return Refused(true, TOO_MANY_CHANNELS, "Cannot add more than %d channels per slot.", MAX_COILS_PER_SLOT);
  s.coil_on[k] = !s.coil_on[k];
  return Changed();
}

bool InView(Veld200ViewOptions const &view, int slot, int slice) {
  return slot < view.slots_shown && slice < view.slices_shown;
}

} // namespace

// Lists the column kinds from left to right. The other slice functions take a kind and not a
// position, so hiding the phase or compensator columns doesn't disturb them.
std::vector<int> SliceColumns(Veld200ViewOptions const &view) {
  std::vector<int> kinds = {SLICE_DRV, SLICE_FREQ, SLICE_UNIT};
  if (view.show_phase) kinds.push_back(SLICE_PHASE);
  kinds.push_back(SLICE_GAIN);
  if (view.show_compensator) {
    kinds.push_back(SLICE_COMP_PHASE);
    kinds.push_back(SLICE_COMP_GAIN);
  }
  // A coil column carries its coil in the kind itself, SLICE_COIL + k, and the readers subtract
  // SLICE_COIL to get k back.
  for (int k = 0; k < NUM_VELD_COIL; ++k) kinds.push_back(SLICE_COIL + k);
  return kinds;
}

JString SliceColumnTitle(int kind) {
  switch (kind) {
  case SLICE_DRV:
    return JString(L"DRIVER\nDRV");
  case SLICE_FREQ:
  case SLICE_UNIT:
    return JString(L"DRIVER\nFREQUENCY");
  case SLICE_PHASE:
    return JString(L"DRIVER\nPHASE");
  case SLICE_GAIN:
    return JString(L"DRIVER\nGAIN");
  case SLICE_COMP_PHASE:
    return JString(L"COMPENSATOR\nPHASE");
  case SLICE_COMP_GAIN:
    return JString(L"COMPENSATOR\nGAIN");
  }
  // Kinds not caught by the switch are treated as coils, numbered from 1: SLICE_COIL + 4 is titled
  // 5.
  JString t;
  t.set("COIL\n%d", kind - SLICE_COIL + 1);
  return t;
}

int SliceColumnWidth(int kind, Veld200ViewOptions const &view) {
  switch (kind) {
  case SLICE_DRV:
  case SLICE_UNIT:
    return 3;
  case SLICE_FREQ:
    return 9;
  case SLICE_PHASE:
  case SLICE_COMP_PHASE:
    return 8;
  case SLICE_GAIN:
  case SLICE_COMP_GAIN:
    return 7;
  }
  return view.slices_shown == 1 ? 4 : 3;
}

CellLook SliceCell(Veld200Config const &cfg, int slot, int slice, int kind) {
  CellLook l;
  if (!ValidSlot(slot) || slice < 0 || slice >= NUM_VELD_SLICE) return l;
  Veld200Slot const &sl = cfg.slots[slot];
  Veld200Slice const &s = sl.slices[slice];
  // Coil cells are settled before the empty-slice test below, so a coil that is off has the plain
  // look and not the grey one.
  if (kind >= SLICE_COIL) {
    int k = kind - SLICE_COIL;
    if (!ValidCoil(k) || !s.coil_on[k]) return l;
    // The coil is on but its slice does not count as used, so there is no channel number to show,
    // only a red cell.
    if (!s.isUsed()) {
      l.background = VELD_RED;
      return l;
    }
    l.text = Number(cfg.channelNumber(slot, slice, k) + 1);
    l.background = CoilModeBackground(cfg.coils[k].mode, l.foreground);
    return l;
  }
  if (s.countCoils() == 0) return Grey(JString());
  if (IsCompensatorColumn(kind)) l.background = VELD_PALE_YELLOW;
  switch (kind) {
  case SLICE_DRV:
    l.text = Number(s.driver + 1);
    break;
  case SLICE_FREQ:
    // freq is held in Hz and divided for display: 1500 with unit 1000 reads "1.500".
    l.text.set("%7.3f", s.freq / ShownUnit(s));
    MarkInvalid(l, s.freq_ok);
    break;
  case SLICE_UNIT:
    l.text = UnitName(s.freq_unit);
    break;
  case SLICE_PHASE:
    l.text.set("%6.3f%C", s.drive_phase, DEGREE_SIGN);
    break;
  case SLICE_GAIN:
    l.text.set("%.2f%%", s.drive_gain * 100);
    MarkInvalid(l, DriverOk(sl, s.driver));
    break;
  case SLICE_COMP_PHASE:
    if (Drives(s.driver)) l.text.set("%6.3f%C", s.comp_phase, DEGREE_SIGN);
    break;
  case SLICE_COMP_GAIN:
    if (Drives(s.driver)) {
      l.text.set("%.2f%%", s.comp_gain * 100);
      // A driver's compensator is the next driver up, so driver 2 is checked through driver_ok[3].
      // The Drives() test above keeps odd drivers out of this.
      MarkInvalid(l, DriverOk(sl, s.driver + 1));
    }
    break;
  }
  return l;
}

PageOutcome SlicePress(Veld200Config &cfg, int slot, int slice, int kind, CellClick const &click) {
  if (!ValidSlot(slot) || slice < 0 || slice >= NUM_VELD_SLICE || click.release) return PageOutcome();
  Veld200Slot &sl = cfg.slots[slot];
  Veld200Slice &s = sl.slices[slice];
  PageOutcome o;
  // Coils come before the empty-slice refusal; otherwise the first coil of an empty slice could
  // never be switched on.
  if (kind >= SLICE_COIL) {
    if (!ValidCoil(kind - SLICE_COIL)) return o;
    o = CoilPress(sl, s, kind - SLICE_COIL, click);
  } else if (s.countCoils() == 0) {
    return Refused(false, NO_COILS_IN_SLICE, "There are no coils enabled for slice %d in slot %d.", slice + 1,
                   slot + 1);
  } else if (kind == SLICE_UNIT) {
    // A new unit changes only how the frequency is shown and stepped, so it returns early without
    // naming a slot and driver for the wave.
    return StepUnit(s.freq_unit, click) ? Changed(false) : PageOutcome();
  } else if (StepSliceValue(s, kind, click)) {
    o = Changed();
    if (kind == SLICE_FREQ) o.text.set("New freq=%.2f Hz.", s.freq);
  }
  if (o.changed()) {
    o.wave_slot = slot;
    o.wave_driver = s.driver;
  }
  return o;
}

PageOutcome SliceTitlePress(Veld200Config &cfg, int kind, CellClick const &click) {
  Veld200ViewOptions const &view = cfg.view;
  if (kind == SLICE_GAIN && !click.release) {
    for (int i = 0; i < NUM_VELD_SLOT; ++i)
      for (int j = 0; j < NUM_VELD_SLICE; ++j) {
        if (!InView(view, i, j)) continue;
        double &gain = cfg.slots[i].slices[j].drive_gain;
        if (click.button == CellClick::MIDDLE)
          gain = 0;
        else
          StepFine(gain, 1.0, 0.0001, 0.01, FINE_GAIN_CHARS, click, true);
      }
    return Changed();
  }
  // Coil titles act on release, while the gain title above acts on press.
  if (kind >= SLICE_COIL && ValidCoil(kind - SLICE_COIL) && click.release && click.button == CellClick::LEFT) {
    int k = kind - SLICE_COIL;
    // The first slice of the first slot decides for the whole view: if its coil is on, the coil
    // goes off in each visible slice, whatever state those were in.
    bool on = !cfg.slots[0].slices[0].coil_on[k];
    for (int i = 0; i < NUM_VELD_SLOT; ++i)
      for (int j = 0; j < NUM_VELD_SLICE; ++j)
        if (InView(view, i, j)) cfg.slots[i].slices[j].coil_on[k] = on;
    return Changed();
  }
  return PageOutcome();
}

void SetCoilMode(Veld200Config &cfg, int coil, int mode) {
  if (ValidCoil(coil)) cfg.coils[coil].mode = mode;
}

void ReplicateSlot(Veld200Config &cfg, int slot) {
  if (!ValidSlot(slot)) return;
  // Copies the whole slot, not just its slices, over the visible slots after it. The last visible
  // slot has none to copy to.
  for (int i = slot + 1; i < cfg.view.slots_shown && i < NUM_VELD_SLOT; ++i) cfg.slots[i] = cfg.slots[slot];
}

// Only the coil switches are cleared; frequencies, gains and the slot's other settings stay for
// when coils are switched on again.
void ClearSlot(Veld200Config &cfg, int slot) {
  if (!ValidSlot(slot)) return;
  for (Veld200Slice &s : cfg.slots[slot].slices)
    for (bool &on : s.coil_on) on = false;
}
