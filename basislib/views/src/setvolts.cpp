/*
 * Turns a voltage typed by the user into conversion factors for a data set's channels. The dialog
 * loads the stored options, shows them as two groups of toggles and a text field, and on OK parses
 * the text and hands it with the choices to ApplyVolts. That function changes the channels and
 * reports an outcome, from which the dialog picks its message. The options are then stored for the
 * next time.
 */
#include <basislib/dataset.h>
#include <basislib/setvolts.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jprompt.h>
#include <cmath>
#include <cwchar>
#include <cwctype>

SetVoltsOptions::SetVoltsOptions() : propagate(SAME_RATIO), which_chans(ALL_CHANNELS), volts(4.0f) {
  typeName = L"Set Volts Options";
  version = VERSION;
  fileName = L"config\\system\\set_volts.opt";
}

void SetVoltsOptions::IO(JFile &f, int) {
  // The values pass through locals that serve both directions; when writing, the assignments below
  // merely put the same values back.
  int p = propagate, w = which_chans;
  float v = volts;
  f.IO(&p);
  f.IO(&w);
  f.IO(&v);
  propagate = p;
  which_chans = w;
  volts = v;
}

// Digits (with a sign, a point and an exponent) only: "inf" and "nan" are no numbers.
double LeadingNumber(wchar_t const *text) {
  // Zero stands for no number as well as for a typed 0, and ApplyVolts takes it as a request to
  // reset, so an empty field on OK resets all channels.
  if (!text) return 0;
  while (std::iswspace(*text)) ++text;
  wchar_t const *p = text;
  if (*p == L'+' || *p == L'-') ++p;
  // Asks for a digit, or a point followed by one, after the sign: "-.5 V" gives -0.5, while "inf"
  // and "." give 0.
  if (!std::iswdigit(*p) && !(*p == L'.' && std::iswdigit(p[1]))) return 0;
  return std::wcstod(text, nullptr);
}

namespace {
bool Chosen(Channel const &r, Channel const &c, int whichChans) {
  switch (whichChans) {
  // Compares addresses, so the channel passed must be the element of the data set itself and not a
  // copy.
  case THIS_CHANNEL: return &r == &c;
  case THIS_COIL: return r.probe_coil == c.probe_coil;
  default: return true;
  }
}
} // namespace

SetVoltsOutcome ApplyVolts(DataSet &ds, Channel &c, int propagate, int whichChans, double volts) {
  // The reset ignores the choice of channels and applies to the whole data set.
  if (volts == 0) {
    for (int i = 0; i < ds.numChan(); ++i) ds.chans[i].volts_per_unit = 0.01;
    return VOLTS_RESET_ALL;
  }
  // Written as a negated range so that a NaN is refused too; 0.001 itself is out, 1000 is in.
  if (!(volts > 0.001 && volts <= 1000)) return VOLTS_OUT_OF_RANGE;
  if (c.meas.amplitude == 0) return VOLTS_NO_AMPLITUDE;
  // The factor makes the measured amplitude read as the wanted volts: 4 volts for an amplitude of
  // 200 give 0.02 per unit.
  c.volts_per_unit = volts / c.meas.amplitude;
  for (int i = 0; i < ds.numChan(); ++i) {
    Channel &r = ds.chans[i];
    if (!Chosen(r, c, whichChans)) continue;
    // The same ratio copies that 0.02 to each chosen channel. Otherwise each gets its own factor,
    // 0.04 for an amplitude of 100, and a channel with zero amplitude keeps its old one.
    if (propagate == SAME_RATIO)
      r.volts_per_unit = c.volts_per_unit;
    else if (r.meas.amplitude != 0)
      r.volts_per_unit = volts / r.meas.amplitude;
  }
  return VOLTS_SET;
}

// The dialog

void SetVolts(JWindow *parent, JToggleButton *toggle, DataSet *ds, Channel *chan) {
  // A toggle that has just been switched off opens nothing.
  if (toggle && !toggle->isSet()) return;
  ShowModal(new SetVoltsDlg(parent, ds, chan), toggle);
}

namespace {
// The position of a label is the value stored in the options, so the order of both lists must
// match the constants that ApplyVolts tests.
wchar_t const *const PROPAGATE_LABELS[] = {L"Same Volts", L"Same Ratio"};
wchar_t const *const WHICH_LABELS[] = {L"This Channel", L"This Coil", L"All Channels"};
int const TOGGLE_WIDTH = 10;
} // namespace

SetVoltsDlg::SetVoltsDlg(JWindow *parent, DataSet *ds, Channel *chan)
    : JDialog(parent, L"Set Volts", 0), data_set(ds), channel(chan), voltsPrompt(nullptr), propagateToggles(),
      whichToggles() {
  init(nullptr, &empty_arg_list);
  JArgList promptArgs;
  promptArgs.add(WA_ALIGN_X, 2);
  promptArgs.add(WA_ICON_EXTRA, false);
  promptArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  promptArgs.add(WA_AUTO_HSCROLL, true); // "1000.5" is longer than the field
  voltsPrompt = MakeEditPrompt(clientForm, &promptArgs, JString(L"Volts"), 5);
  JWindow *propagate = makeChoiceFrame("Propagate", PROPAGATE_LABELS, 2, propagateToggles);
  JWindow *which = makeChoiceFrame("Which Chans", WHICH_LABELS, 3, whichToggles);
  clientForm->attachForm(propagate, SIDE_LEFT, SIDE_TOP);
  clientForm->attachForm(which, SIDE_LEFT);
  clientForm->attach(which, SIDE_TOP, propagate);
  clientForm->attachForm(voltsPrompt, SIDE_LEFT);
  clientForm->attach(voltsPrompt, SIDE_TOP, which);
  configureAll(false);
  options.load();
  showChoices();
  voltsPrompt->wprintf("%g", static_cast<double>(options.volts));
  // Comes after the field is filled, so that loading does not count as an edit and Cancel asks
  // only about the user's changes.
  clearAllModified();
}

SetVoltsDlg::~SetVoltsDlg() {}

JWindow *SetVoltsDlg::makeChoiceFrame(char const *title, wchar_t const *const *labels, int n,
                                      JToggleButton **toggles) {
  JFrame *frame = MakeFrame(clientForm, &empty_arg_list, "%s", title);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeGrid(frame, &gridArgs);
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  args.add(WA_FIELD_WIDTH, TOGGLE_WIDTH);
  for (int i = 0; i < n; ++i) {
    toggles[i] = MakeToggleButton(grid, &args, labels[i]);
    toggles[i]->addEventHandler(new ToggleButtonHandler<SetVoltsDlg>(this, &SetVoltsDlg::toggleHandler));
  }
  return frame;
}

void SetVoltsDlg::showChoices() {
  for (int i = 0; i < 2; ++i) propagateToggles[i]->setState(i == options.propagate, false, false);
  for (int i = 0; i < 3; ++i) whichToggles[i]->setState(i == options.which_chans, false, false);
}

// Each group is a choice of one; pressing the chosen toggle keeps it chosen.
void SetVoltsDlg::toggleHandler(JWindow *w, ToggleButtonEvent *) {
  for (int i = 0; i < 2; ++i)
    if (w == propagateToggles[i]) options.propagate = i;
  for (int i = 0; i < 3; ++i)
    if (w == whichToggles[i]) options.which_chans = i;
  showChoices();
}

void SetVoltsDlg::okHandler() {
  double volts = LeadingNumber(voltsPrompt->getText());
  options.volts = static_cast<float>(volts);
  // Without a data set or channel nothing is applied, and the outcome used instead shows no
  // message.
  SetVoltsOutcome outcome =
      data_set && channel ? ApplyVolts(*data_set, *channel, options.propagate, options.which_chans, volts)
                          : VOLTS_NO_AMPLITUDE;
  if (outcome == VOLTS_RESET_ALL && App) App->warn_printf(ERRCODE(2, 1107), "Conversion set to .01 on all channels.");
  if (outcome == VOLTS_OUT_OF_RANGE)
    ErrorBox(this, ERRCODE(2, 1108), "Volts must be greater then 0.001 and less than  1000.0");
  // Reached for every outcome, so the typed volts and the choices are remembered even when they
  // were not applied.
  options.store();
  JDialog::okHandler();
}

void SetVoltsDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // Yes ends through okHandler, which closes in its own way, so the cancel step must not follow.
    // Cancel returns to the dialog, and No falls through to discard.
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  JDialog::cancelHandler();
}
