// The "Random Fill" dialog and the random fill's type and edit entries.
#include <dbms/randomfill.h>
#include "fillcontrols.h"
#include <dbms/dbase.h>
#include <tavik/jrangebtn.h>

using namespace fillcontrols;

namespace {
int const PROMPT_WIDTH = 12;
}

// Stored settings reach the dialog through takeValues, which leaves the base class part of working
// as the constructor made it. The controls must then be refreshed.
bool PcntFillType::createWithDialog(DBase *db, JToggleButton *toggle) {
  PcntFillOpt.load();
  auto *dialog = new PercentFillDlg(db, nullptr);
  dialog->working.takeValues(PcntFillOpt.values);
  dialog->showValues();
  return ShowDialog(dialog, toggle);
}

bool PcntFill::edit(DBase *db) { return ShowDialog(new PercentFillDlg(db, this), nullptr); }

PercentFillDlg::PercentFillDlg(DBase *db, PcntFill *entry)
    : JDialog(db, L"Random Fill", 0), regionBox(nullptr), tubeBox(nullptr), randomSeedBox(nullptr),
      seedPrompt(nullptr), modePrompt(nullptr), valuePrompt(nullptr), db(db), entry(entry) {
  // From here on the entry serves only as the target for OK; the controls and mouse handlers
  // change working.
  if (entry) working = *entry;
  init(nullptr, &empty_arg_list);
  JWindow *body = OneColumnBody(this);

  JRowPack *mode = FramedPack(body, "Fill Mode");
  regionBox = ChoiceBox(mode, L"Region", PROMPT_WIDTH, &RegionName, 2);
  mode->newLine();
  tubeBox = ChoiceBox(mode, L"Tube", PROMPT_WIDTH, &TubesName, 3);

  JRowPack *seed = FramedPack(body, "Seed Value");
  randomSeedBox = CheckBox(seed, L"Random Seed", PROMPT_WIDTH);
  seed->newLine();
  // The prompt takes seeds from 1 to the largest 32-bit value, so 0 can't be typed in.
  seedPrompt = MakeRangeBtn<unsigned long>(seed, &empty_arg_list, "Seed", PROMPT_WIDTH, 10, 1ul, 1ul, 0xFFFFFFFFul,
                                           1ul, "%u");

  JRowPack *scope = FramedPack(body, "Scope");
  modePrompt = MakePromptLab(scope, &empty_arg_list, JString(L"Mode"), PROMPT_WIDTH, 10);
  modePrompt->addEventHandler(new MouseEventHandler<PercentFillDlg>(this, &PercentFillDlg::modeEvent, PRESS_RELEASE_ALL));
  scope->newLine();
  valuePrompt = MakePromptLab(scope, &empty_arg_list, JString(L"Value"), PROMPT_WIDTH, 10);
  valuePrompt->setDelay(500, 30);
  valuePrompt->addEventHandler(
      new MouseEventHandler<PercentFillDlg>(this, &PercentFillDlg::valueEvent, PRESS_RELEASE_ALL));
  showValues();
  configureAll(false);
}

// Shows the value of the current mode only. The other one stays in working and comes back when the
// mode is switched again.
void PercentFillDlg::showScope() {
  modePrompt->setText(JString(working.percentMode ? L"Percent" : L"Tube Count"));
  if (working.percentMode)
    valuePrompt->wprintf("%3d%%", working.percent);
  else
    valuePrompt->wprintf("%6d tubes", working.tubeCount);
}

void PercentFillDlg::showValues() {
  showScope();
  regionBox->setCurSel(working.region);
  tubeBox->setCurSel(working.tubeKind);
  randomSeedBox->setState(working.randomSeed);
  seedPrompt->setValue(working.seed);
}

// Mode, percent and tube count aren't read here, because modeEvent and valueEvent have already
// written them to working.
void PercentFillDlg::readControls() {
  working.randomSeed = randomSeedBox->getState() ? 1 : 0;
  if (seedPrompt->isInvalid()) seedPrompt->setValue(seedPrompt->getValue()); // back to the last valid value
  working.seed = static_cast<unsigned>(seedPrompt->getValue());
  working.region = Choice(regionBox);
  working.tubeKind = Choice(tubeBox);
  // Brings a seed of 0 up to 1, the lowest value the prompt offers.
  if (working.seed == 0) working.seed = 1;
}

void PercentFillDlg::modeEvent(JWindow *, MouseEvent *e) {
  // The handler is registered for releases as well; without this test one click would switch the
  // mode twice and end where it began.
  if (!(e->kind & Event::MOUSE_PRESS)) return;
  working.percentMode = working.percentMode ? 0 : 1;
  showScope();
}

// Steps whichever value the mode shows: percent stays within 0 to 100, the count within 0 and the
// number of tubes in the component.
void PercentFillDlg::valueEvent(JWindow *, MouseEvent *e) {
  if (!(e->kind & Event::MOUSE_PRESS)) return;
  if (working.percentMode)
    StepValue(working.percent, 0, 100, 1, *e, true);
  else
    StepValue(working.tubeCount, 0, SG.numTube(), 1, *e, true);
  showScope();
}

void PercentFillDlg::okHandler() {
  // Must run first, since seed, region and tube kind reach working only through this call.
  readControls();
  db->saveUndo("Random %d%% Fill", working.percent);
  if (entry) {
    TakeEditedFill(db, entry, working);
  } else {
    // Only the settings go to the option file, as start values for the next new fill.
    PcntFillOpt.values.takeValues(working);
    PcntFillOpt.store();
    auto *made = new PcntFill(working);
    AddNewFill(db, made);
  }
  JDialog::okHandler();
}

void PercentFillDlg::cancelHandler() {
  // The entry was never written to, so dropping the pointer is all that Cancel has to do.
  entry = nullptr;
  JDialog::cancelHandler();
}
