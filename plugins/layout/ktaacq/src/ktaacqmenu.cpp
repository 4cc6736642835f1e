// The KTA acquisition layout's settings form and its options dialog.
#include <ktaacq/ktaacqlayout.h>
#include <basislib/dataset.h>
#include <basislib/quelmain.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jfiledlg.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <cmath>

namespace {
// Edits the layout's window shares in a settings form and the plug-in's options in a modal dialog.
// The form shows shares as whole percents; an entry runs from fracHandler() to entered(), which
// stores all three fields, recomputes the Lissajous share, shows the result and has the layout
// rebuilt. The dialog works on its own fields and changes KTAAcqOpt and the data folders only in
// okHandler(), which cancelHandler() also uses when the user chooses to save.
int const MENU_PROMPT_WIDTH = 9;
int const DLG_PROMPT_WIDTH = 10;
int const DEFAULT_MARGIN = 5;

// Percents from 5 to 100 in steps of 1; the 5 it starts with stands until show() fills in the
// layout's share.
JRangeBtn<int> *FracButton(JWindow *parent) {
  return MakeRangeBtn<int>(parent, &empty_arg_list, "Frac", MENU_PROMPT_WIDTH, 4, 5, 5, 100, 1, "%d%");
}

// Returns the grid inside the frame, not the frame, so that the caller's buttons are laid out
// under the title.
JWindow *TitledGrid(JWindow *column, char const *title, int rows) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "%s", title);
  JArgList args;
  if (rows > 1) args.add(WA_NUM_GRID_ROW, rows);
  else args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_MARGIN_HEIGHT, DEFAULT_MARGIN);
  return MakeGrid(frame, &args);
}
} // namespace

KTAAcqLayoutMenu *MakeKTAAcqLayoutMenu(JWindow *parent, JArgList *list) {
  KTAAcqLayoutMenu *m = new KTAAcqLayoutMenu();
  m->init(parent, list);
  return m;
}

void KTAAcqLayoutMenu::init(JWindow *parent, JArgList *list) {
  LayoutMenu::init(parent, list);
  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(this, &colArgs);
  attachForm(column, SIDE_LEFT, SIDE_TOP);
  frac[STRIP] = FracButton(TitledGrid(column, "Strip Charts", 1));
  frac[CSCAN] = FracButton(TitledGrid(column, "C-Scans", 1));
  frac[LISS] = FracButton(TitledGrid(column, "Lissajous", 3));
  // One handler serves all three buttons; fracHandler() finds the share by comparing the window.
  for (auto *b : frac) b->addEventHandler(new PromptEventHandler<KTAAcqLayoutMenu>(this, &KTAAcqLayoutMenu::fracHandler));
}

void KTAAcqLayoutMenu::show(KTAAcqLayout *l) {
  // Remembered even when null: store() and entered() then do nothing, so no entry reaches a layout
  // that was shown before.
  layout = l;
  if (!l) return;
  // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point, and a plain cast would
  // show 28.
  frac[STRIP]->setValue(static_cast<int>(std::lround(l->stripFrac * 100)));
  frac[CSCAN]->setValue(static_cast<int>(std::lround(l->cscanFrac * 100)));
  frac[LISS]->setValue(static_cast<int>(std::lround(l->lissFrac * 100)));
}

// A text that is not a valid value stands for the value the button had.
void KTAAcqLayoutMenu::store() {
  if (!layout) return;
  layout->stripFrac = frac[STRIP]->getValue() / 100.0;
  layout->cscanFrac = frac[CSCAN]->getValue() / 100.0;
  layout->lissFrac = frac[LISS]->getValue() / 100.0;
}

void KTAAcqLayoutMenu::fracHandler(JWindow *w, PromptEvent *) {
  for (int i = 0; i < NUM_FRAC; ++i)
    if (w == frac[i]) entered(i);
}

// The Lissajous share follows the other two, without a lower bound.
void KTAAcqLayoutMenu::entered(int which) {
  if (!layout) return;
  // All three fields are stored first, so the sum below uses what was just entered. Strips at 40
  // and scans at 30 give 1 - 0.7, shown as 30. An entry in the Lissajous field leaves the other
  // two alone.
  store();
  if (which == STRIP || which == CSCAN) layout->lissFrac = 1 - (layout->cscanFrac + layout->stripFrac);
  show(layout);
  if (Mp) Mp->remakeLayout(layout);
}

// The options dialog.

bool ShowKTAAcqOptions(JWindow *parent, JToggleButton *button) {
  // The toggle reports being released as well; only the press may open the dialog.
  if (button && !button->isSet()) return false;
  return ShowModal(new KTAAcqOptionDlg(parent), button);
}

KTAAcqOptionDlg::KTAAcqOptionDlg(JWindow *parent) : JDialog(parent, L"KTA Acq Options", 0), dirChanged(false) {
  init(nullptr, &empty_arg_list);
  JArgList colArgs;
  colArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &colArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP);
  JWindow *options = TitledGrid(column, "Options", 1);
  comm = MakeRangeBtn<int>(options, &empty_arg_list, "COMM", DLG_PROMPT_WIDTH, 2, KTAAcqOpt.comPort, 1, 12, 1, "%d");
  dataDir = MakeLabel(options, &empty_arg_list, Dset[0] ? static_cast<wchar_t const *>(Dset[0]->data_dir) : L"", 20);
  dataDir->addEventHandler(
      new MouseEventHandler<KTAAcqOptionDlg>(this, &KTAAcqOptionDlg::dataDirHandler, Event::MOUSE_RELEASE | Event::MOUSE_RIGHT));
  JWindow *cscan = TitledGrid(column, "CScan", 1);
  maxVolts = MakeRangeBtn<double>(cscan, &empty_arg_list, "Max Volts", DLG_PROMPT_WIDTH, 5, KTAAcqOpt.maxVolts, 0.1,
                                  100.0, 0.1, "%.1f");
  comm->setValue(KTAAcqOpt.comPort);
  maxVolts->setValue(KTAAcqOpt.maxVolts);
  configureAll(false);
  // Comes after the fields are filled, because the modified flags decide whether OK saves and
  // whether Cancel asks.
  clearAllModified();
}

void KTAAcqOptionDlg::setDataDir(JString const &folder) {
  dataDir->setText(folder);
  // The folder is shown in a label, so its change is recorded in a flag of its own, which both
  // handlers test beside isAnyModified().
  dirChanged = true;
}

void KTAAcqOptionDlg::dataDirHandler(JWindow *, MouseEvent *) {
  JDirDlg chooser;
  chooser.setInitialDir(Dset[0] ? static_cast<wchar_t const *>(Dset[0]->data_dir) : L"");
  JString chosen = chooser.getDirName(this);
  if (chosen.notNull()) setDataDir(GetRelPath(chosen));
}

void KTAAcqOptionDlg::okHandler() {
  if (isAnyModified() || dirChanged) {
    KTAAcqOpt.comPort = comm->getValue();
    KTAAcqOpt.maxVolts = maxVolts->getValue();
    KTAAcqOpt.store();
    JString folder = dataDir->getText();
    // The dialog shows the folder of data set 0 but gives the chosen one to all of them. The
    // options entry is written even where no data set exists.
    for (int d = 0; d < NUM_DSET; ++d) {
      if (Dset[d]) Dset[d]->data_dir = folder;
      DataSetOpt[d].data_dir = folder;
    }
    DataSetOpt.store();
    if (App) App->mprintf("Saved changes to test options.");
  } else if (App) {
    App->mprintf("No changes to test options.");
  }
  JDialog::okHandler();
}

void KTAAcqOptionDlg::cancelHandler() {
  if (isAnyModified() || dirChanged) {
    // Yes leaves through okHandler(), which ends the dialog itself; Cancel returns with the dialog
    // still open; No falls out of the switch and closes without saving.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("No changes to test options.");
  JDialog::cancelHandler();
}
