// The "Box Fill" dialog and the box fill's type and edit entries.
#include <dbms/boxfill.h>
#include "fillcontrols.h"
#include <tavik/jrangebtn.h>

using namespace fillcontrols;

bool BoxFillType::createWithDialog(DBase *db, JToggleButton *toggle) {
  BoxFillOpt.load();
  auto *dialog = new BoxFillDlg(db, nullptr);
  // The constructor filled the prompt from the default radius, so the stored one has to go into
  // both working and the prompt.
  dialog->working.radius = BoxFillOpt.radius;
  dialog->radiusPrompt->setValue(BoxFillOpt.radius);
  return ShowDialog(dialog, toggle);
}

bool BoxFill::edit(DBase *db) { return ShowDialog(new BoxFillDlg(db, this), nullptr); }

BoxFillDlg::BoxFillDlg(DBase *db, BoxFill *entry) : JDialog(db, L"Box Fill", 0), radiusPrompt(nullptr), db(db), entry(entry) {
  // The dialog edits a copy, so the entry keeps its values until OK.
  if (entry) working = *entry;
  init(nullptr, &empty_arg_list);
  radiusPrompt = MakeRangeBtn<double>(clientForm, &empty_arg_list, "Radius", 8, working.radius, 0.0, 1000.0, 0.05, "%.3f");
  clientForm->attachForm(radiusPrompt, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  configureAll(false);
}

void BoxFillDlg::okHandler() {
  if (radiusPrompt->isInvalid()) radiusPrompt->setValue(radiusPrompt->getValue()); // the last valid value
  working.radius = radiusPrompt->getValue();
  // The undo state is saved before the entry or the legend changes.
  db->saveUndo("Box Fill");
  if (entry) {
    TakeEditedFill(db, entry, working);
  } else {
    // A new fill's radius becomes the next dialog's starting value; editing an existing entry
    // leaves the option file alone.
    BoxFillOpt.radius = working.radius;
    BoxFillOpt.store();
    auto *made = new BoxFill(working);
    made->symbol = L'D';
    made->colour = 0xFF0000;
    AddNewFill(db, made);
  }
  JDialog::okHandler();
}

void BoxFillDlg::cancelHandler() {
  // Drops the pointer only; the entry itself was not changed.
  entry = nullptr;
  JDialog::cancelHandler();
}
