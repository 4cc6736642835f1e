/*
 * Lets the user edit the global AutoOpt through a column of check boxes and one number. The
 * constructor copies the options into the controls, and nothing goes back until okHandler writes
 * them all and stores the file. Cancelling with changes pending asks first, and a yes takes the
 * same path as OK.
 */
#include <autojudge/autooptiondlg.h>
#include <autojudge/autooptions.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>

namespace {

int const PROMPT_WIDTH = 15;
// Indexed by Check, like the table in optionOf: a new option needs its entry at the same place in
// both.
wchar_t const *const CHECK_LABELS[AutoOptionDlg::NUM_CHECK] = {
    L"Enter NDD", L"Clear Existing", L"On Standard", L"On Error", L"On Message", L"On Config Change",
    L"On Zero Length File", L"On Locate Error"};

JWindow *FramedColumn(JWindow *parent, char const *title) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", title);
  JArgList args;
  args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_MARGIN_HEIGHT, 2);
  return MakeGrid(frame, &args);
}

} // namespace

AutoOptionDlg::AutoOptionDlg(JWindow *parent) : JDialog(parent, L"Auto Analysis Options", 0), checks(), maxCalls() {
  init(nullptr, &empty_arg_list);
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  JWindow *options = FramedColumn(column, "Options");
  JWindow *abort = FramedColumn(column, "Abort");
  for (int c = 0; c < NUM_CHECK; ++c) {
    JArgList args;
    args.add(WA_CHECK_BOX, 1);
    args.add(WA_PROMPT_FW, PROMPT_WIDTH);
    // Checks up to CLEAR_EXISTING go under Options, the later ones under Abort, so the order of
    // the enum decides the frame.
    checks[c] = MakeToggleButton(c <= CLEAR_EXISTING ? options : abort, &args, CHECK_LABELS[c]);
    checks[c]->setState(*optionOf(static_cast<Check>(c)) ? 1 : 0);
  }
  maxCalls = MakeRangeBtn<int>(abort, &empty_arg_list, "On Num Call Greater", PROMPT_WIDTH, 6, AutoOpt.max_calls, 0,
                               10000, 1, "%D");
  configureAll(false);
  // Filling in the controls must not count as an edit, or cancelling an untouched dialog would ask
  // about saving.
  clearAllModified();
}

AutoOptionDlg::~AutoOptionDlg() {}

bool *AutoOptionDlg::optionOf(Check c) const {
  AutoOptions &o = AutoOpt;
  bool *fields[NUM_CHECK] = {&o.enter_ndd,   &o.clear_existing,   &o.on_standard,    &o.on_error,
                             &o.on_message,  &o.on_config_change, &o.on_zero_length, &o.on_locate_error};
  return fields[c];
}

void AutoOptionDlg::okHandler() {
  for (int c = 0; c < NUM_CHECK; ++c) *optionOf(static_cast<Check>(c)) = checks[c]->isSet();
  AutoOpt.max_calls = maxCalls->getValue();
  AutoOpt.store();
  JDialog::okHandler();
}

void AutoOptionDlg::cancelHandler() {
  if (isAnyModified()) {
    // Yes saves and closes through okHandler, Cancel keeps the dialog open, and No drops out of
    // the switch to close without saving.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  JDialog::cancelHandler();
}
