// The "Pattern Fill" dialog and the pattern fill's type and edit entries.
#include <dbms/patternfill.h>
#include "fillcontrols.h"
#include <dbms/dbase.h>
#include <tavik/jrangebtn.h>

using namespace fillcontrols;

namespace {

// The four prompts accept 1 to 20, so a step entered here meets OnPattern's need for an increment
// above 0.
JRangeBtn<int> *StepPrompt(JWindow *parent, char const *prompt, int value) {
  return MakeRangeBtn<int>(parent, &empty_arg_list, prompt, 6, 2, value, 1, 20, 1, "%d");
}

// A prompt's value, put back to its last valid value when its text is none.
int ValueOf(JRangeBtn<int> *prompt) {
  if (prompt->isInvalid()) prompt->setValue(prompt->getValue());
  return prompt->getValue();
}

} // namespace

// The options are loaded first and then copied into working. The constructor has already shown a
// new fill's defaults, so showValues must run again to bring the stored settings into the
// controls.
bool PatternFillType::createWithDialog(DBase *db, JToggleButton *toggle) {
  PatternFillOpt.load();
  auto *dialog = new PatternFillDlg(db, nullptr);
  dialog->working.takeValues(PatternFillOpt.values);
  dialog->showValues();
  return ShowDialog(dialog, toggle);
}

bool PatternFill::edit(DBase *db) { return ShowDialog(new PatternFillDlg(db, this), nullptr); }

PatternFillDlg::PatternFillDlg(DBase *db, PatternFill *entry)
    : JDialog(db, L"Pattern Fill", 0), regionBox(nullptr), tubeBox(nullptr), firstBox(nullptr), lastBox(nullptr),
      firstRowPrompt(nullptr), rowIncPrompt(nullptr), firstColPrompt(nullptr), colIncPrompt(nullptr), db(db),
      entry(entry) {
  // The dialog works on a copy, so the entry keeps its values until OK.
  if (entry) working = *entry;
  init(nullptr, &empty_arg_list);
  JWindow *body = OneColumnBody(this);

  JRowPack *mode = FramedPack(body, "Fill Mode");
  // The position in the list is the stored value: showValues selects by it and readControls reads
  // it back. Reordering the choices would change the meaning of saved fills.
  regionBox = ChoiceBox(mode, L"Region", 12, &RegionName, 2);
  mode->newLine();
  tubeBox = ChoiceBox(mode, L"Tube", 12, &TubesName, 3);

  JArgList oneColumn;
  oneColumn.add(WA_NUM_GRID_COL, 1);
  JWindow *options = MakeRowCol(MakeFrame(body, &empty_arg_list, "%s", "Options"), &oneColumn);
  firstBox = CheckBox(options, L"Include First Tube", 14);
  lastBox = CheckBox(options, L"Include Last Tube", 14);

  JArgList twoColumns;
  twoColumns.add(WA_NUM_GRID_COL, 2);
  JWindow *pattern = MakeRowCol(MakeFrame(body, &empty_arg_list, "%s", "Pattern"), &twoColumns);
  firstRowPrompt = StepPrompt(pattern, "First Row", working.firstRow);
  rowIncPrompt = StepPrompt(pattern, "Row Inc", working.rowInc);
  firstColPrompt = StepPrompt(pattern, "First Col", working.firstCol);
  colIncPrompt = StepPrompt(pattern, "Col Inc", working.colInc);
  showValues();
  configureAll(false);
}

void PatternFillDlg::showValues() {
  regionBox->setCurSel(working.region);
  tubeBox->setCurSel(working.tubeKind);
  rowIncPrompt->setValue(working.rowInc);
  colIncPrompt->setValue(working.colInc);
  firstRowPrompt->setValue(working.firstRow);
  firstColPrompt->setValue(working.firstCol);
  firstBox->setState(working.includeFirst);
  lastBox->setState(working.includeLast);
}

// The mirror of showValues; a new setting needs a line in both, or it is shown and lost, or read
// and never shown.
void PatternFillDlg::readControls() {
  working.region = Choice(regionBox);
  working.tubeKind = Choice(tubeBox);
  working.rowInc = ValueOf(rowIncPrompt);
  working.colInc = ValueOf(colIncPrompt);
  working.firstRow = ValueOf(firstRowPrompt);
  working.firstCol = ValueOf(firstColPrompt);
  working.includeFirst = firstBox->getState();
  working.includeLast = lastBox->getState();
}

void PatternFillDlg::okHandler() {
  readControls();
  // The undo state has to be taken before the entry or the legend changes.
  db->saveUndo("Pattern Fill");
  if (entry) {
    TakeEditedFill(db, entry, working);
  } else {
    // Only a new fill updates the option file; editing an old one leaves the start values for the
    // next new fill alone.
    PatternFillOpt.values.takeValues(working);
    PatternFillOpt.store();
    auto *made = new PatternFill(working);
    // A new fill starts with this fixed symbol and colour, while an edited one brings its own
    // along in working.
    made->symbol = L'D';
    made->colour = 0xFF0000;
    AddNewFill(db, made);
  }
  JDialog::okHandler();
}

void PatternFillDlg::cancelHandler() {
  entry = nullptr;
  JDialog::cancelHandler();
}
