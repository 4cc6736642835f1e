// One rule on one signal, its type names and the bounds of its FROM value.
#include <autojudge/autosort.h>
#include <basislib/dataset.h>
#include <algorithm>

// A rule keeps its class as text in meas, so these names stand beside the measurement type names
// and are told apart by comparing strings.
wchar_t const SAME_POINTS[] = L"Same Points";
wchar_t const POINT_RANGE[] = L"Point Range";
wchar_t const PREV_SIG[] = L"Prev Sig";
wchar_t const NEXT_SIG[] = L"Next Sig";
wchar_t const CLUSTER[] = L"Cluster";
wchar_t const SCRIPT[] = L"Script";

namespace {

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

bool ChanInRange(DataSet const *set, int chan) { return chan >= 0 && chan < set->numChan(); }

} // namespace

// The points stay -1 until test has run.
AutoRule::AutoRule()
    : on(1), meas(L"Vpp"), chan(0), isNot(0), reseg(0), type(RULE_VOLTS), from(0), to(0), first_pt(-1), last_pt(-1),
      color(255) {}

// The points and the colour are left out, so two rules that differ only in the signal last tested
// are equal.
bool AutoRule::operator==(AutoRule const &o) const {
  return on == o.on && meas == o.meas && chan == o.chan && isNot == o.isNot && reseg == o.reseg && type == o.type &&
         from == o.from && to == o.to;
}

JString AutoRule::typeName(int type) {
  static wchar_t const *const NAMES[NUM_RULE_TYPE] = {L"Volts", L"Phase", L"Percent", L"Points", L"Straight"};
  return type >= 0 && type < NUM_RULE_TYPE ? JString(NAMES[type]) : JString(L"???");
}

bool AutoRule::isPrevNext() const { return meas == PREV_SIG || meas == NEXT_SIG; }

// Fits the type to the class and then bounds FROM; TO is left alone. Vvs, Vsl, Vst and Point Range
// override the requested type: Vsl asked for Phase with FROM 0 becomes Volts with FROM 0.001.
void AutoRule::normalise(int newType) {
  if (meas == POINT_RANGE) {
    type = RULE_POINTS;
    return;
  }
  if (meas == L"Vvs") {
    type = RULE_VOLTS;
    from = Clamp(from, -50, 50);
    return;
  }
  if (meas == L"Vsl") {
    type = RULE_VOLTS;
    from = Clamp(from, 0.001, 100);
    return;
  }
  type = meas == L"Vst" ? RULE_STRAIGHT : newType;
  switch (type) {
  case RULE_VOLTS: from = Clamp(from, 0, 1000); break;
  case RULE_PHASE: from = Clamp(from, 0, 360); break;
  case RULE_PERCENT: from = Clamp(from, 0, 100); break;
  case RULE_STRAIGHT: from = Clamp(from, 0, 1); break;
  default: break;
  }
}

bool AutoRule::test(DataSet *set, AutoSignal const &signal, int param) {
  // Each outcome passes through here, so NOT also turns round the early ones: a negated rule on a
  // channel that does not exist passes.
  auto result = [this](bool passed) { return isNot ? !passed : passed; };
  first_pt = signal.first;
  last_pt = signal.last;
  if (!ChanInRange(set, chan)) return result(false);
  if (meas == CLUSTER || meas == SCRIPT) return result(true);
  if (meas == POINT_RANGE) {
    // Both ends count, so points 10 to 14 make 5. With FROM 3 and TO 0 the range has no upper end,
    // and 5 passes as it is at least 3.
    double n = last_pt - first_pt + 1;
    if (from <= to && to < POINT_RANGE_INFINITE) return result(from <= n && n <= to);
    return result(n >= from);
  }
  // Same Points measures nothing and judges the values already in the channel, so its result
  // depends on what was measured there before.
  if (meas != SAME_POINTS) {
    int margin = param;
    if (reseg > 0) {
      set->doReseg(chan, reseg, signal.first, signal.last, first_pt, last_pt);
      margin = reseg;
    }
    set->makeMeas(meas, chan, margin, first_pt, last_pt, 0, !set->is_auto_mode);
  }
  Channel const &c = set->chans[chan];
  double value;
  switch (type) {
  case RULE_VOLTS: value = c.meas.volts; break;
  case RULE_PHASE: value = c.meas.angle; break;
  case RULE_PERCENT: value = c.pcnt; break;
  case RULE_STRAIGHT: value = c.meas.volts; break; // "Vst" leaves the straightness there
  default: return result(false);
  }
  // Both bounds are inclusive.
  return result(from <= value && value <= to);
}
