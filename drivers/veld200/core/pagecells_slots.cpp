// The tables of the "Config" page that have a row per slot (slots, coil input
// gains, the coil map), the RFT gains, the coil table of the "Options" page
// and the texts of the prompts.
#include "pagecells_common.h"
#include <cmath>

// A button that is neither left nor right, such as the middle one, sends the value to its minimum.
int CellClick::direction() const {
  return button == LEFT ? STEP_UP : button == RIGHT ? STEP_DOWN : STEP_TO_MIN;
}

namespace veld200pages {

// Reports an edit that took effect. Callers pass false for refresh where the outcome should not
// ask for one, as for units and the coil table.
PageOutcome Changed(bool refresh) {
  PageOutcome o;
  o.kind = PageOutcome::CHANGED;
  o.refresh = refresh;
  return o;
}

// fmt and the arguments after it follow printf rules, so their types must match. Refusing is only
// a report: callers return it before touching the configuration.
PageOutcome Refused(bool error, ERRCODE code, char const *fmt, ...) {
  PageOutcome o;
  o.kind = PageOutcome::REFUSED;
  o.error = error;
  o.code = code;
  va_list args;
  va_start(args, fmt);
  o.text._vsprint(fmt, args);
  va_end(args);
  return o;
}

CellLook Grey(JString const &text) {
  CellLook l;
  l.text = text;
  l.background = VELD_GREY;
  return l;
}

// A passed check leaves the look as it was, so a background set earlier, such as the compensator's
// pale yellow, survives. Call it after that background is set, or the red would be lost.
void MarkInvalid(CellLook &l, bool ok) {
  if (ok) return;
  l.foreground = VELD_WHITE;
  l.background = VELD_RED;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < NUM_VELD_SLOT; }
bool ValidCoil(int coil) { return coil >= 0 && coil < NUM_VELD_COIL; }

JString Number(int n) {
  JString t;
  t.set("%d", n);
  return t;
}

} // namespace veld200pages

using namespace veld200pages;

namespace {

ERRCODE const SLOT_UNUSED(16, 1001);
ERRCODE const TIME_DISPLAY_ONLY(16, 1002);
ERRCODE const GAIN_SLOT_UNUSED(16, 1008);
ERRCODE const GAIN_COIL_UNUSED(16, 1009);
ERRCODE const NO_ACTIVE_COILS(16, 1019);
ERRCODE const MAP_SLOT_UNUSED(16, 1024);
ERRCODE const MAP_COIL_UNUSED(16, 1025);

int const MAX_GAIN_INDEX = NUM_GAIN_STAGE - 1;
int const MAX_PROBE_COIL = 99;
int const RFT_VALUES[16] = {1, 25, 74, 98, 225, 249, 297, 321, 409, 433, 482, 506, 633, 657, 706, 730};
int const CAP_PF[8] = {2, 4, 8, 15, 33, 68, 120, 270};

// Steps a 16-bit setting through an int.
bool StepU16(uint16_t &value, int lo, int hi, CellClick const &click, bool wrap) {
  // An int can go below 0 during a step where uint16_t would wrap round to 65535. lo and hi must
  // themselves fit 16 bits for the cast back to keep the value.
  int v = value;
  bool changed = StepBy(v, lo, hi, 1, click, wrap);
  value = static_cast<uint16_t>(v);
  return changed;
}

// Gives an index into encoder_on; callers first check that col lies from SLOT_COL_ENCODER up to
// SLOT_TABLE_COLUMNS.
int EncoderOf(int col) { return col - SLOT_COL_ENCODER; }

// Points to one of a slot's per-coil arrays, which lets the gain table and the coil map share
// StepCoilOfAllSlots.
typedef uint16_t (Veld200Slot::*CoilValues)[NUM_VELD_COIL];

// A table of the slots' coils: the slot's number in column 0, then a coil's
// value where the slot uses the coil, grey elsewhere.
template <class Text> CellLook CoilColumnCell(Veld200Config const &cfg, int slot, int col, Text text) {
  CellLook l;
  if (!ValidSlot(slot)) return l;
  if (col == 0) {
    l.text = Number(slot + 1);
    return l;
  }
  int k = col - 1;
  // ValidCoil comes first so that usesCoil() is never asked about a column outside the table.
  if (!ValidCoil(k) || !cfg.slots[slot].usesCoil(k)) return Grey(JString());
  l.text = text(cfg.slots[slot], k);
  return l;
}

// A coil's title: slot 1's value of that coil stepped and given to all sixteen slots.
PageOutcome StepCoilOfAllSlots(Veld200Config &cfg, int col, CellClick const &click, CoilValues values, int lo, int hi) {
  int k = col - 1;
  if (click.release || !ValidCoil(k)) return PageOutcome();
  // When slot 1's value is already at its limit nothing is copied, so the other slots keep values
  // that differ from it.
  if (!StepU16((cfg.slots[0].*values)[k], lo, hi, click, false)) return PageOutcome();
  for (int i = 1; i < NUM_VELD_SLOT; ++i) (cfg.slots[i].*values)[k] = (cfg.slots[0].*values)[k];
  return Changed();
}

} // namespace

// The slot table

CellLook SlotTableCell(Veld200Config const &cfg, int slot, int col) {
  CellLook l;
  if (!ValidSlot(slot)) return l;
  Veld200Slot const &s = cfg.slots[slot];
  if (col == SLOT_COL_NUMBER) {
    l.text = Number(slot + 1);
    return l;
  }
  // The number column is answered above, so an unused slot still shows its number while the rest
  // of its row is grey.
  if (!s.isUsed()) return Grey(JString());
  switch (col) {
  case SLOT_COL_DELAY:
    l.text.set("%D", s.delay);
    MarkInvalid(l, s.delay_ok);
    break;
  case SLOT_COL_INTEG:
    l.text.set("%D", s.waves);
    MarkInvalid(l, s.waves_ok);
    break;
  case SLOT_COL_TIME:
    l.text.set("%D", s.time_used);
    MarkInvalid(l, s.time_ok);
    break;
  default:
    // An encoder that is on shows green, or red when the configuration does not use encoder
    // channels. One that is off keeps the plain look.
    if (col >= SLOT_COL_ENCODER && col < SLOT_TABLE_COLUMNS && s.encoder_on[EncoderOf(col)])
      l.background = cfg.use_encoder_chans ? VELD_GREEN : VELD_RED;
  }
  return l;
}

PageOutcome SlotTablePress(Veld200Config &cfg, int slot, int col, CellClick const &click) {
  if (!ValidSlot(slot) || click.release || col == SLOT_COL_NUMBER) return PageOutcome();
  Veld200Slot &s = cfg.slots[slot];
  // Checked before the column is looked at, so in an unused slot even the time column gives this
  // message and not its own.
  if (!s.isUsed()) return Refused(false, SLOT_UNUSED, "There are not coils on for this slot.");
  switch (col) {
  case SLOT_COL_DELAY:
    return StepBy(s.delay, 1, MAX_SLOT_DELAY, 1, click, false) ? Changed() : PageOutcome();
  case SLOT_COL_INTEG:
    return StepBy(s.waves, 1, MAX_SLOT_WAVES, 1, click, false) ? Changed() : PageOutcome();
  case SLOT_COL_TIME:
    return Refused(false, TIME_DISPLAY_ONLY, "Slot time is a display only field.");
  default:
    // Encoders are switches and not stepped values, so only a left press counts here.
    if (col < SLOT_COL_ENCODER || col >= SLOT_TABLE_COLUMNS || !click.isPress(CellClick::LEFT)) return PageOutcome();
    s.encoder_on[EncoderOf(col)] = !s.encoder_on[EncoderOf(col)];
    return Changed();
  }
}

PageOutcome SlotTableTitlePress(Veld200Config &cfg, int col, CellClick const &click) {
  if (click.release) return PageOutcome();
  Veld200Slot *slots = cfg.slots;
  if (col == SLOT_COL_DELAY || col == SLOT_COL_INTEG) {
    // A pointer to member picks the field once, so delay and waves share the stepping and copying
    // below and differ only in their upper limit.
    int32_t Veld200Slot::*field = col == SLOT_COL_DELAY ? &Veld200Slot::delay : &Veld200Slot::waves;
    int hi = col == SLOT_COL_DELAY ? MAX_SLOT_DELAY : MAX_SLOT_WAVES;
    if (!StepBy(slots[0].*field, 1, hi, 1, click, false)) return PageOutcome();
    for (int i = 1; i < NUM_VELD_SLOT; ++i) slots[i].*field = slots[0].*field;
    return Changed();
  }
  if (col >= SLOT_COL_ENCODER && col < SLOT_TABLE_COLUMNS && click.isPress(CellClick::LEFT)) {
    // Slot 1's encoder is inverted and given to every slot, so a mixed column becomes uniform with
    // one click.
    bool on = !slots[0].encoder_on[EncoderOf(col)];
    for (int i = 0; i < NUM_VELD_SLOT; ++i) slots[i].encoder_on[EncoderOf(col)] = on;
    return Changed();
  }
  return PageOutcome();
}

// The coil input gain table

CellLook GainTableCell(Veld200Config const &cfg, int slot, int col) {
  return CoilColumnCell(cfg, slot, col, [](Veld200Slot const &s, int k) { return Number(GainStageDb(s.gain_index[k])); });
}

PageOutcome GainTablePress(Veld200Config &cfg, int slot, int col, CellClick const &click) {
  if (!ValidSlot(slot) || click.release) return PageOutcome();
  Veld200Slot &s = cfg.slots[slot];
  if (!s.isUsed()) return Refused(false, GAIN_SLOT_UNUSED, "There are not coils on for this slot.");
  // The slot number works on the whole row: the first coil in use is stepped, and its gain then
  // goes to all the slot's coils, used or not.
  if (col == 0) {
    int first = -1;
    for (int k = 0; k < NUM_VELD_COIL && first < 0; ++k)
      if (cfg.isCoilUsed(k)) first = k;
    if (first < 0) return Refused(false, NO_ACTIVE_COILS, "There are not active coils in slot %d", slot + 1);
    // If that first coil is at its limit the row is left alone, even where other coils differ from
    // it.
    if (!StepU16(s.gain_index[first], 0, MAX_GAIN_INDEX, click, false)) return PageOutcome();
    for (uint16_t &g : s.gain_index) g = s.gain_index[first];
    return Changed();
  }
  int k = col - 1;
  if (!ValidCoil(k)) return PageOutcome();
  if (!cfg.isCoilUsed(k)) return Refused(false, GAIN_COIL_UNUSED, "Coil %d is not being used", k + 1);
  // The result is ignored on purpose of the text below: a click at the limit still reports the
  // current gain and counts as a change.
  StepU16(s.gain_index[k], 0, MAX_GAIN_INDEX, click, false);
  int db = GainStageDb(s.gain_index[k]);
  PageOutcome o = Changed();
  // Decibels are turned into a voltage ratio as 10^(dB / 20), so 20 dB reads 10.00 and 6 dB reads
  // 2.00.
  o.text.set("Gain Index=%d dB=%d V/V=%.2f", s.gain_index[k], db, std::pow(10.0, db / 20.0));
  return o;
}

PageOutcome GainTableTitlePress(Veld200Config &cfg, int col, CellClick const &click) {
  return StepCoilOfAllSlots(cfg, col, click, &Veld200Slot::gain_index, 0, MAX_GAIN_INDEX);
}

// The coil map

CellLook CoilMapCell(Veld200Config const &cfg, int slot, int col) {
  return CoilColumnCell(cfg, slot, col, [](Veld200Slot const &s, int k) {
    JString t;
    t.set("%2d", s.probe_coil[k]);
    return t;
  });
}

PageOutcome CoilMapPress(Veld200Config &cfg, int slot, int col, CellClick const &click) {
  if (!ValidSlot(slot) || click.release) return PageOutcome();
  Veld200Slot &s = cfg.slots[slot];
  if (!s.isUsed()) return Refused(false, MAP_SLOT_UNUSED, "There are not coils on for this slot.");
  if (col == 0) {
    // Middle clicks on the number column from slot 1 downwards give 1, 2, 3 and so on for each
    // coil. Order matters, as each slot reads the one above as it stands at that moment.
    if (click.button == CellClick::MIDDLE) {
      // Numbers one on from the slot above: probe coils counted on down the slots.
      for (int k = 0; k < NUM_VELD_COIL; ++k)
        s.probe_coil[k] = static_cast<uint16_t>(slot == 0 ? 1 : cfg.slots[slot - 1].probe_coil[k] + 1);
      return Changed();
    }
    // Here each coil steps from its own number, unlike the gain table's row click, so the wiring
    // pattern is kept until a coil meets a limit. One moved coil is enough to report a change.
    bool changed = false;
    for (uint16_t &p : s.probe_coil) changed |= StepU16(p, 1, MAX_PROBE_COIL, click, false);
    return changed ? Changed() : PageOutcome();
  }
  int k = col - 1;
  if (!ValidCoil(k)) return PageOutcome();
  if (!cfg.isCoilUsed(k)) return Refused(false, MAP_COIL_UNUSED, "Coil %d is not being used", k + 1);
  return StepU16(s.probe_coil[k], 1, MAX_PROBE_COIL, click, false) ? Changed() : PageOutcome();
}

PageOutcome CoilMapTitlePress(Veld200Config &cfg, int col, CellClick const &click) {
  return StepCoilOfAllSlots(cfg, col, click, &Veld200Slot::probe_coil, 1, MAX_PROBE_COIL);
}

// The RFT input gains

int RftGainValue(int bits) { return RFT_VALUES[bits & 15]; }

CellLook RftGainCell(Veld200Config const &cfg, int col) {
  CellLook l;
  if (col >= 0 && col < RFT_COLUMNS) l.text.set("%4d", RftGainValue(cfg.rft_gain[RFT_FIRST_COIL + col]));
  return l;
}

PageOutcome RftGainPress(Veld200Config &cfg, int col, CellClick const &click) {
  if (click.release || col < 0 || col >= RFT_COLUMNS) return PageOutcome();
  // Columns count from 0 but the gains are stored per coil, so RFT_FIRST_COIL is added here and in
  // RftGainCell alike.
  int32_t &gain = cfg.rft_gain[RFT_FIRST_COIL + col];
  if (!StepBy(gain, 0, 15, 1, click, false)) return PageOutcome();
  PageOutcome o = Changed();
  // The four bits are shown in binary: a gain of 5 reads 0101.
  o.text.set("Gain Bits=%04b", gain);
  return o;
}

// The coil table of the Options page

int BalanceCapacitance(int capBits) {
  int pf = 0;
  for (int b = 0; b < 8; ++b)
    if (capBits & (1 << b)) pf += CAP_PF[b];
  return pf;
}

CellLook CoilTableCell(Veld200Config const &cfg, int coil, int col) {
  CellLook l;
  if (!ValidCoil(coil)) return l;
  if (col == COIL_COL_NUMBER) {
    l.text = Number(coil + 1);
    return l;
  }
  if (!cfg.isCoilUsed(coil)) return Grey(JString());
  Veld200Coil const &c = cfg.coils[coil];
  switch (col) {
  case COIL_COL_MODE:
    // A coil in use whose mode is off shows an empty cell and not a grey one.
    if (c.mode != VELD_COIL_OFF) l.text = GetCoilModeText(c.mode);
    break;
  case COIL_COL_BANK:
    l.text.set("%c", c.cap_bank ? 'B' : 'A');
    break;
  case COIL_COL_CAP:
    l.text.set("%d pF", BalanceCapacitance(c.cap_bits));
    break;
  case COIL_COL_NAME:
    l.text = c.name;
    break;
  }
  // An internal reference leaves ABS coils unbalanced: their balance is shown aside.
  if ((col == COIL_COL_BANK || col == COIL_COL_CAP) && cfg.internal_ref && c.mode == VELD_COIL_ABS)
    l.background = VELD_YELLOW;
  return l;
}

PageOutcome CoilTablePress(Veld200Config &cfg, int coil, int col, CellClick const &click) {
  // Clicks on an unused coil are dropped without a message, unlike in the slot tables.
  if (!ValidCoil(coil) || click.release || !cfg.isCoilUsed(coil)) return PageOutcome();
  Veld200Coil &c = cfg.coils[coil];
  bool changed = false;
  // The mode stops at both ends of its range, while the bank and capacitor bits wrap: a step up
  // from 255 comes back to 0. The name column has no step here, as SetCoilName handles it.
  if (col == COIL_COL_MODE)
    changed = StepBy(c.mode, VELD_COIL_OFF, VELD_COIL_TRG, 1, click, false);
  else if (col == COIL_COL_BANK)
    changed = StepBy(c.cap_bank, 0, 1, 1, click, true);
  else if (col == COIL_COL_CAP)
    changed = StepBy(c.cap_bits, 0, 255, 1, click, true);
  return changed ? Changed(false) : PageOutcome();
}

void SetCoilName(Veld200Config &cfg, int coil, JString const &typed) {
  if (!ValidCoil(coil)) return;
  // Works on a copy, since typed is const. Whitespace goes and letters are raised, so "left 2" is
  // stored as "LEFT2"; an empty name is accepted.
  JString name = typed;
  name.removeChars(&iswspace);
  name.toUpper();
  cfg.coils[coil].name = name;
}

// The prompts

JString AirChanText(int airChan) {
  JString t;
  // Channels are stored from 0 and shown from 1, with negative values meaning none.
  if (airChan < 0)
    t = L"OFF";
  else
    t.set("%d", airChan + 1);
  return t;
}

JString PhaseIncText(int phaseBit) {
  JString t;
  // The increment is 2^phaseBit steps of a circle cut into 16384: bit 12 gives 4096 * 360 / 16384
  // = 90.00 degrees, bit 0 about 0.02.
  t.set("%6.2f%C", std::ldexp(1.0, phaseBit) * 360.0 / 16384, DEGREE_SIGN);
  return t;
}

JString RadiusText(double radius) {
  JString t;
  // The radius is held as a fraction, so 0.5 reads 50.00%.
  t.set("%6.2f%%", radius * 100);
  return t;
}
