/*
 * Keeps the settings of a standard layout: which components show, how many views of each kind
 * there are and what share of the space they take. Construction fills in defaults, and one IO
 * routine both loads and saves, so the order of its calls and the version tests are the record's
 * format. The stdrules functions then keep an edited object consistent, settling which components
 * exclude or need one another and deriving lissFrac from the other fractions. They expect the
 * caller to have stored the new flag or fraction first.
 */
#include <standard/standardsettings.h>
#include <basislib/recordio.h>

namespace {

bool const DEFAULT_COMPONENTS[NUM_COMPONENTS] = {true, true, false, false, false, false, false, true, true, true};
int const MIN_LISS_PARAM_BYTES = 4 + 4; // its version and an empty list

// Project files up to version 5 named the first pusher driver "Spoolrun"; it
// is installed as "SpoolRun-100", which turns the rotating probe itself.
wchar_t const OLD_SPOOLRUN[] = L"Spoolrun";
wchar_t const SPOOLRUN_100[] = L"SpoolRun-100";

void TakeLegacyDevices(StandardSettings &s, JString const legacy[2]) {
  s.testerType = legacy[0];
  s.pusherType = legacy[1];
  // Renaming comes first, so that the next test catches both spellings: "Spoolrun" becomes
  // "SpoolRun-100" and then sets rpcSource to 2, the value RpcSourceOf gives for a pusher.
  if (s.pusherType == JString(OLD_SPOOLRUN)) s.pusherType = SPOOLRUN_100;
  if (s.pusherType == JString(SPOOLRUN_100)) s.rpcSource = 2;
}

} // namespace

StandardSettings::StandardSettings() { setDefaults(); }

void StandardSettings::setDefaults() {
  for (int i = 0; i < NUM_COMPONENTS; ++i) comp[i] = DEFAULT_COMPONENTS[i];
  stripCount = 2;
  stripFrac = 0.25;
  lissRows = 1;
  lissCols = 2;
  lissOptions = 255;
  lissFrac = 0.75;
  lissParams.clear();
  cscanRows = 1;
  cscanCols = 1;
  cscanOptions = 255;
  cscanFrac = 0.58;
  compareRows = 10;
  rpcSpeed = false;
  numEncoder = 0;
  planRows = 4;
  rpcSource = 0;
  testerType.clear();
  pusherType = NO_PUSHER;
}

// Reading goes into a copy taken over only when the whole record was read.
void StandardSettings::IO(JFile &f, JString &name, JString const legacy[2]) {
  bool reading = Reading(f);
  // The copy starts from the current values, so a field that an older record lacks keeps what it
  // had.
  StandardSettings read(*this);
  StandardSettings &s = reading ? read : *this;
  JString readName = name;
  int version = IOVersion(f, VERSION, "Standard layout");
  f.IO(&readName);
  f.IO(&s.comp[COMP_LOC_DISP]);
  if (version >= 2) f.IO(&s.comp[COMP_SHOW_DSET]);
  f.IO(&s.comp[COMP_TEST]);
  f.IO(&s.comp[COMP_REPORT]);
  f.IO(&s.comp[COMP_AUTO]);
  f.IO(&s.comp[COMP_STRIPS]);
  f.IO(&s.comp[COMP_LISS]);
  f.IO(&s.comp[COMP_RPC]);
  if (version >= 3) {
    f.IO(&s.comp[COMP_COMPARE]);
    f.IO(&s.comp[COMP_OPER_TYPE]);
  }
  f.IO(&s.stripCount);
  f.IO(&s.stripFrac);
  f.IO(&s.lissRows);
  f.IO(&s.lissCols);
  f.IO(&s.lissOptions);
  f.IO(&s.lissFrac);
  IOArray(f, s.lissParams, MIN_LISS_PARAM_BYTES, "Lissajous parameter");
  f.IO(&s.cscanRows);
  f.IO(&s.cscanCols);
  f.IO(&s.cscanOptions);
  f.IO(&s.cscanFrac);
  if (version >= 3) f.IO(&s.compareRows);
  if (version >= 4) {
    f.IO(&s.rpcSpeed);
    f.IO(&s.numEncoder);
    f.IO(&s.planRows);
    f.IO(&s.rpcSource);
    f.IO(&s.testerType);
    f.IO(&s.pusherType);
  } else if (reading) {
    TakeLegacyDevices(s, legacy);
  }
  f.IO(&s.autoLibrary);
  if (reading) {
    *this = read;
    name = readName;
  }
}

bool StandardSettings::hasValidViews() const {
  // One usable kind of view is enough; the other kinds may have zero rows or columns.
  if (stripCount > 0 && stripFrac >= 0 && stripFrac <= 1) return true;
  if (lissRows > 0 && lissCols > 0) return true;
  return cscanRows > 0 && cscanCols > 0 && cscanFrac <= 1;
}

// The lists grow by adding: resizing would drop the codes they hold.
void StandardSettings::setLissDefectCode(int view, int button, JString const &code) {
  if (view < 0 || button < 0) return;
  // With an empty list, view 2 and button 3 first make three parameter sets, then four codes in
  // the third, the first three of them empty.
  growLissParams(view + 1);
  LissParam &p = lissParams[view];
  while (p.getCount() <= button) p.add(JString());
  p[button] = code;
}

void StandardSettings::growLissParams(int n) {
  while (lissParams.getCount() < n) lissParams.add(LissParam());
}

namespace stdrules {

namespace {
void FitLissajousBesideStrips(StandardSettings &s) {
  s.lissFrac = s.comp[COMP_STRIPS] ? 1 - s.stripFrac : 1;
}
} // namespace

void ComponentToggled(StandardSettings &s, int which, bool on) {
  bool *c = s.comp;
  switch (which) {
  case COMP_RPC:
    if (!on) break;
    c[COMP_TEST] = false;
    // RPC needs a report or a compare view beside it, which is also why switching off either of
    // those clears RPC below.
    if (!c[COMP_REPORT] && !c[COMP_COMPARE]) c[COMP_REPORT] = true;
    s.lissFrac = c[COMP_STRIPS] ? 1 - (s.cscanFrac + s.stripFrac) : 1 - s.cscanFrac;
    // Strips at 0.4 and a C-scan at 0.58 would leave 0.02, too narrow, so all three fractions are
    // reset to values that add up to 1.
    if (s.lissFrac < 0.05) {
      s.stripFrac = 0.2;
      s.lissFrac = 0.22;
      s.cscanFrac = 0.58;
    }
    break;
  case COMP_TEST:
    if (on) c[COMP_RPC] = false;
    break;
  case COMP_REPORT:
    if (on) {
      c[COMP_COMPARE] = false;
    } else {
      c[COMP_AUTO] = false;
      c[COMP_RPC] = false;
    }
    break;
  case COMP_COMPARE:
    if (on) {
      c[COMP_REPORT] = false;
      c[COMP_AUTO] = false;
    } else {
      c[COMP_RPC] = false;
    }
    break;
  case COMP_AUTO:
    if (on) {
      c[COMP_REPORT] = true;
      c[COMP_COMPARE] = false;
    }
    break;
  default: break;
  }
  if (!c[COMP_RPC]) FitLissajousBesideStrips(s);
}

void FractionEntered(StandardSettings &s) {
  if (!s.comp[COMP_RPC]) {
    s.lissFrac = 1 - s.stripFrac;
    return;
  }
  // The C-scan gives way to the strips: 0.5 for strips cuts a C-scan of 0.58 to 0.5 and leaves the
  // Lissajous 0.
  if (s.cscanFrac > 1 - s.stripFrac) s.cscanFrac = 1 - s.stripFrac;
  s.lissFrac = 1 - (s.cscanFrac + s.stripFrac);
  if (s.lissFrac < 0) s.lissFrac = 0;
}

// The tester wins when both can drive RPC.
int RpcSourceOf(bool testerRpc, bool pusherRpc) { return testerRpc ? 1 : pusherRpc ? 2 : 0; }

} // namespace stdrules
