// The KTA review layout's settings form and its options dialog.
#include <ktareview/ktareviewlayout.h>
#include <basislib/quelmain.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <cmath>

KTAReviewLayoutMenu *KTAReviewMenu = nullptr;

namespace {
int const PROMPT_WIDTH = 9;

// Puts a titled frame in the column and returns the one-column grid inside it, not the frame; the
// caller adds its control to that grid.
JWindow *Titled(JWindow *column, char const *title) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "%s", title);
  JArgList args;
  args.add(WA_NUM_GRID_COL, 1);
  return MakeGrid(frame, &args);
}
} // namespace

void KTAReviewLayoutMenu::init(JWindow *parent, JArgList *list) {
  LayoutMenu::init(parent, list);
  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(this, &colArgs);
  attachForm(column, SIDE_LEFT, SIDE_TOP);
  stripFrac = MakeRangeBtn<int>(Titled(column, "Strip Charts"), &empty_arg_list, "Frac", PROMPT_WIDTH, 4, 5, 5, 100, 1, "%d%");
  lissFrac = MakeRangeBtn<int>(Titled(column, "Lissajous"), &empty_arg_list, "Frac", PROMPT_WIDTH, 4, 95, 5, 100, 1, "%d%");
  for (auto *b : {stripFrac, lissFrac})
    b->addEventHandler(new PromptEventHandler<KTAReviewLayoutMenu>(this, &KTAReviewLayoutMenu::fracHandler));
}

// Null detaches the form: the old figures stay visible, but edits no longer reach a layout.
void KTAReviewLayoutMenu::show(KTAReviewLayout *l) {
  layout = l;
  if (!l) return;
  // Rounded, because a fraction times 100 can fall just short: 0.29 * 100 is slightly below 29 and
  // would be cut to 28.
  stripFrac->setValue(static_cast<int>(std::lround(l->stripFrac * 100)));
  lissFrac->setValue(static_cast<int>(std::lround(l->lissFrac * 100)));
}

// Both fractions are taken from the buttons, then a change of the strip share sets the other to
// the rest: 20 percent gives 0.2 and 0.8. A change of the Lissajous share leaves the strip share
// alone.
void KTAReviewLayoutMenu::fracHandler(JWindow *w, PromptEvent *) {
  if (!layout) return;
  layout->stripFrac = stripFrac->getValue() / 100.0;
  layout->lissFrac = lissFrac->getValue() / 100.0;
  if (w == stripFrac) layout->lissFrac = 1 - layout->stripFrac;
  // Writes the adjusted pair back to the buttons before the layout is remade with it.
  show(layout);
  if (Mp) Mp->remakeLayout(layout);
}

bool ShowKTAReviewOptions(JWindow *parent, JToggleButton *button) {
  if (button && !button->isSet()) return false;
  return ShowModal(new KTAReviewOptionsDlg(parent), button);
}

KTAReviewOptionsDlg::KTAReviewOptionsDlg(JWindow *parent) : JDialog(parent, L"KTA Review Options", 0) {
  init(nullptr, &empty_arg_list);
  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &colArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP);
  volts = MakeRangeBtn<double>(Titled(column, "Options"), &empty_arg_list, "Volts", PROMPT_WIDTH, 6, KTAReviewOpt.volts,
                               0.01, 100.0, 0.1, "%.1f");
  volts->setValue(KTAReviewOpt.volts);
  configureAll(false);
  // Comes after setValue, so that filling in the field does not count as an edit when OK or Cancel
  // asks.
  clearAllModified();
}

// A value still being typed counts: the field's text is taken as it stands.
void KTAReviewOptionsDlg::okHandler() {
  if (isAnyModified()) {
    double typed = volts->getValue();
    // Text that cannot be read or lies outside 0.01 to 100, such as 500, is passed over and the
    // button's own value is used.
    if (RangeTextToValue(&typed, volts->getText()) && typed >= 0.01 && typed <= 100.0) volts->setValue(typed);
    KTAReviewOpt.volts = volts->getValue();
    if (KTAReviewOpt.store() && App) App->mprintf("Saved changes to test options.");
  } else if (App) {
    App->mprintf("No changes to test options.");
  }
  JDialog::okHandler();
}

// Yes goes through okHandler, which saves and finishes the dialog, so this must return at once.
// Cancel returns with the dialog still open; No drops out of the switch and discards the edit.
void KTAReviewOptionsDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("No changes to test options.");
  JDialog::cancelHandler();
}
