// The repair editor (new repairs' template, or the visible repairs one after
// the other) and the global change of a column.
#include <dbms/repairinfodlg.h>
#include <dbms/daoaccess.h>
#include <dbms/repairdlg.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <cwchar>

namespace {

ERRCODE const NO_REPAIR_TYPE(DBMS_MODULE, 1099);
ERRCODE const NOTHING_TO_EDIT(DBMS_MODULE, 1100);

// Shared prompt width, so that the fields of the form line up in one column.
int const LABEL_WIDTH = 12;

wchar_t const *const REPAIR_TYPES[] = {L"Plug",          L"Sleeve",           L"Tubesheet Plug",
                                       L"Tube End Sleeve", L"Tube Pull And Plug", L"Stabilizing Spear",
                                       L"Reroll Tube Joint", L"Plug Removal"};
wchar_t const *const TYPES[] = {L"Solid Piece Drive-In",  L"Two Piece Drive-In",   L"Hydraulic Expandable",
                                L"Mechanical Expandable", L"Welded Thimble",       L"Explosive Expansion",
                                L"Mechanical Rubber Seal", L"Solid Rod",           L"Stranded Wire Rope"};
wchar_t const *const MATERIALS[] = {L"SS", L"Brass", L"CS", L"Rubber"};
// The empty first entry lets the user pick "no reason" again after choosing one.
wchar_t const *const REASONS[] = {L"", L"Inservice Leak", L"ECT Indication", L"Failed Pressure Test", L"Other"};

int const ALL_PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;

JString DateText(JDateTime const &date) {
  JString text;
  if (!date.isNull()) text.set("%t", &date);
  return text;
}

// The date starts from 0L, the same value the RepairEntry constructor gives to both of its dates.
JDateTime TextDate(JString const &text) {
  char narrow[100];
  _SafeCopy(narrow, text, sizeof narrow);
  JDateTime date(0L);
  date.set(narrow);
  return date;
}

// wcstod stops at the first character that is no part of a number: "12.5 in" gives 12.5, and an
// empty or wordy text gives 0.
float TextNumber(JString const &text) { return static_cast<float>(std::wcstod(text, nullptr)); }

} // namespace

// Moves index for a press on the repair number: left goes forward, right back, middle to the
// first. Returns false and leaves index alone for other presses or when there is no second repair
// to go to. StepMultiplier turns the modifier keys into the step width.
bool StepRepairIndex(int &index, int count, int kind, int modifiers) {
  if (count <= 1) return false;
  int step = StepMultiplier(modifiers);
  if (kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) {
    // Passing the end lands on the first repair whatever the overshoot: with 5 repairs, index 3
    // and step 10 give 0, not 3.
    index = index + step > count - 1 ? 0 : index + step;
  } else if (kind == (Event::MOUSE_PRESS | Event::MOUSE_RIGHT)) {
    // Passing the start lands on the last repair in the same way: with 5 repairs, index 1 and step
    // 10 give 4.
    index = index - step < 0 ? count - 1 : index - step;
  } else if (kind == (Event::MOUSE_PRESS | Event::MOUSE_MIDDLE)) {
    index = 0;
  } else {
    return false;
  }
  return true;
}

// index is a position among the visible repairs, not in the whole list. Only the empty list is
// caught here, so the caller has to pass a position that exists.
bool EditRepairs(RepairDlg *dlg, DBase *db, int index) {
  if (dlg->list.numVisible() == 0) {
    WarnBox(NOTHING_TO_EDIT, "No repairs to edit.");
    return false;
  }
  RepairInfoDlg *editor = new RepairInfoDlg(dlg, db);
  editor->setUpEdit(index);
  return ShowModal(editor);
}

// The editor works directly on templ, which must outlive the dialog. An OK refused for a missing
// repair type has already written the other fields into it.
bool EditNewRepair(RepairDlg *dlg, DBase *db, RepairEntry *templ) {
  RepairInfoDlg *editor = new RepairInfoDlg(dlg, db);
  editor->setUpNew(templ);
  return ShowModal(editor);
}

// ---------------------------------------------------------------- the editor

RepairInfoDlg::RepairInfoDlg(RepairDlg *dlg, DBase *db)
    : JDialog(dlg, L"Repairs", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), repairs(dlg), dbase(db), mode(NEW_MODE),
      index(-1), current(nullptr), numberLabel(nullptr), outage(nullptr), heat1(nullptr), heat2(nullptr),
      offset(nullptr), length(nullptr), dateScheduled(nullptr), dateCompleted(nullptr), repairType(nullptr),
      type(nullptr), material(nullptr), vendor(nullptr), reason(nullptr), location(nullptr), permanent(nullptr),
      comment(nullptr) {
  init(nullptr, &empty_arg_list);
  numberLabel = MakePromptLab(buttonBar, &empty_arg_list, JString(L"Repair Number"), 15);
  numberLabel->setDelay(500, 30);
  // One handler takes all three buttons; StepRepairIndex tells them apart by the event kind.
  numberLabel->addEventHandler(new MouseEventHandler<RepairInfoDlg>(this, &RepairInfoDlg::numberHandler, ALL_PRESSES));
  addButton(numberLabel, SIDE_LEFT);
  makeForm();
  configureAll(false);
}

RepairInfoDlg::~RepairInfoDlg() = default;

// Builds the fields row by row, each newLine ending a row. The combo boxes also accept typed text,
// so a stored value need not be among the offered ones.
void RepairInfoDlg::makeForm() {
  JRowPack *pack = MakeRowPack(clientForm, &empty_arg_list);
  JArgList upper;
  upper.add(WA_PROMPT_FW, LABEL_WIDTH);
  upper.add(WA_TEXT_CASE, 1);
  JArgList combo;
  combo.add(WA_PROMPT_FW, LABEL_WIDTH);
  combo.add(WA_HAS_EDIT, 1);
  outage = MakeEditPrompt(pack, &upper, JString(L"Outage"), 25);
  pack->newLine();
  repairType = MakeComboBox(pack, &combo, JString(L"Repair Type"), LABEL_WIDTH, 25);
  for (wchar_t const *t : REPAIR_TYPES) repairType->addString(t);
  pack->newLine();
  type = MakeComboBox(pack, &combo, JString(L"Type"), LABEL_WIDTH, 25);
  for (wchar_t const *t : TYPES) type->addString(t);
  pack->newLine();
  JArgList check;
  check.add(WA_CHECK_BOX, 2);
  check.add(WA_PROMPT_FW, LABEL_WIDTH);
  permanent = MakeToggleButton(pack, &check, L"Permanent");
  pack->newLine();
  material = MakeComboBox(pack, &combo, JString(L"Material"), LABEL_WIDTH, 25);
  for (wchar_t const *t : MATERIALS) material->addString(t);
  pack->newLine();
  // No choices are offered for the manufacturer; the name is typed in.
  vendor = MakeComboBox(pack, &combo, JString(L"Manufacturer"), LABEL_WIDTH, 25);
  pack->newLine();
  heat1 = MakeEditPrompt(pack, &upper, JString(L"Inlet Heat No"), 25);
  pack->newLine();
  heat2 = MakeEditPrompt(pack, &upper, JString(L"Outlet Heat No"), 25);
  pack->newLine();
  reason = MakeComboBox(pack, &combo, JString(L"Reason"), LABEL_WIDTH, 25);
  for (wchar_t const *t : REASONS) reason->addString(t);
  pack->newLine();
  location = MakeComboBox(pack, &combo, JString(L"Location"), LABEL_WIDTH, 8);
  // Has no prompt of its own because it shares the row with the location, to which the offset
  // belongs.
  offset = MakeEditPrompt(pack, &empty_arg_list, JString(), 6);
  pack->newLine();
  length = MakeEditPrompt(pack, &upper, JString(L"Length"), 12);
  pack->newLine();
  dateScheduled = MakeEditPrompt(pack, &upper, JString(L"Date Scheduled"), 19);
  pack->newLine();
  dateCompleted = MakeEditPrompt(pack, &upper, JString(L"Date Completed"), 19);
  pack->newLine();
  JArgList text;
  text.add(WA_BORDERWIDTH, 1);
  text.add(WA_HORZ_SCROLL, 1);
  text.add(WA_VERT_SCROLL, 1);
  text.add(WA_NUM_CHAR, 50);
  text.add(WA_NUM_LINE, 10);
  comment = MakeEditControl(pack, &text);
  clientForm->attachForm(pack, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

// Run by both set-up methods before setValues, so the list matches the landmarks of the current
// model. The empty entry stands for no landmark.
void RepairInfoDlg::fillLocations() {
  location->clear(false);
  location->addString(L"");
  JArray<Landmark> marks = SG.getAllLandmark();
  for (int i = 0; i < marks.getCount(); ++i) location->addString(static_cast<wchar_t const *>(marks[i].name));
}

void RepairInfoDlg::setUpNew(RepairEntry *templ) {
  mode = NEW_MODE;
  fillLocations();
  current = templ;
  numberLabel->show(false);
  setValues();
}

// Prepares editing of the visible repair at this position. The order matters: the copy for Cancel
// is taken before the first entry is marked modified, so restoring it brings back the old flags as
// well.
void RepairInfoDlg::setUpEdit(int at) {
  mode = EDIT_MODE;
  fillLocations();
  backup = repairs->list.repairs;
  index = at;
  // Points into the list's own array, so the array must not be sorted, refilled or resized while
  // the editor still uses the pointer.
  current = &repairs->list.shown(index);
  current->modified = true;
  numberLabel->show(true);
  setValues();
}

// Copies the current repair into the fields; getValues is the way back, and a field added to one
// needs its line in the other.
void RepairInfoDlg::setValues() {
  if (!current) return;
  RepairEntry const &r = *current;
  if (mode == NEW_MODE) {
    setCaption("Repair Attributes");
  } else {
    JString id = SG.idToString(r.row, r.col, r.sec);
    setCaption("Repair %S", &id);
  }
  outage->setText(r.outage);
  repairType->setText(r.repair_type);
  type->setText(r.type);
  material->setText(r.material);
  vendor->setText(r.vendor);
  heat1->setText(r.heat1);
  heat2->setText(r.heat2);
  reason->setText(r.reason);
  location->setText(r.loc_land);
  // Three decimals are shown, and getValues reads the number back from this text.
  offset->wprintf("%.3f", static_cast<double>(r.loc_off));
  length->wprintf("%.3f", static_cast<double>(r.length));
  permanent->setState(r.is_perm, false, false);
  comment->setText(r.comment, false);
  dateScheduled->setText(DateText(r.date_scheduled));
  dateCompleted->setText(DateText(r.date_completed));
  // index counts from 0 and the label from 1, so the first of 12 visible repairs reads 1 of 12. A
  // template has no place in the list and gets no number.
  if (mode == EDIT_MODE) numberLabel->wprintf("%5D of %5D", index + 1, repairs->list.numVisible());
}

// Writes the fields into the current repair and marks it modified without comparing, so a repair
// that was only looked at is marked too.
void RepairInfoDlg::getValues() {
  if (!current) return;
  RepairEntry &r = *current;
  r.modified = true;
  r.repair_type = repairType->getText();
  r.type = type->getText();
  r.outage = outage->getText();
  r.material = material->getText();
  r.loc_land = location->getText();
  r.heat1 = heat1->getText();
  r.heat2 = heat2->getText();
  r.vendor = vendor->getText();
  r.reason = reason->getText();
  r.comment = comment->getText();
  r.loc_off = TextNumber(offset->getText());
  r.length = TextNumber(length->getText());
  r.is_perm = permanent->isSet();
  r.date_scheduled = TextDate(dateScheduled->getText());
  r.date_completed = TextDate(dateCompleted->getText());
}

// Goes to another visible repair. The target is worked out on a copy of index, so a press that
// leads nowhere returns before anything is written.
void RepairInfoDlg::step(int kind, int modifiers) {
  if (mode != EDIT_MODE) return;
  int next = index;
  if (!StepRepairIndex(next, repairs->list.numVisible(), kind, modifiers)) return;
  // The fields still show the old repair and must be saved while current points to it; setValues
  // overwrites them below.
  getValues();
  index = next;
  current = &repairs->list.shown(index);
  setValues();
  // visible turns the position into the index in the full list that toggleSelect takes, while the
  // table's first row is set by the visible position.
  repairs->toggleSelect(repairs->list.visible[index], false, true);
  repairs->getTable()->setFirstRow(index);
}

void RepairInfoDlg::numberHandler(JWindow *, MouseEvent *e) {
  if (e) step(e->kind, e->modifiers);
}

// Takes over the fields and closes. In edit mode the entries already hold the changes, so only the
// repairs dialog has to learn of them; a new repair without a type keeps the editor open.
void RepairInfoDlg::okHandler() {
  getValues();
  if (mode == EDIT_MODE) {
    repairs->setModified();
  } else if (current && current->repair_type.isNull()) {
    err_printf(NO_REPAIR_TYPE, "Please select a repair type.");
    return;
  }
  repairs->getTable()->draw();
  JDialog::okHandler();
}

void RepairInfoDlg::cancelHandler() {
  if (mode == EDIT_MODE) {
    // Every change made here, also to repairs stepped past, is undone.
    repairs->list.repairs = backup;
    backup.clear();
    // The pointer was taken into the array that has just been replaced; with null, getValues and
    // setValues do nothing.
    current = nullptr;
  }
  // Edits may have changed what the filters let through, so the visible list is built again from
  // the restored entries.
  repairs->refilter();
  JDialog::cancelHandler();
}

// ---------------------------------------------------------------- global change

bool ShowRepairChangeDlg(RepairDlg *dlg, JTableWin *table, int row, int column) {
  return ShowModal(new RepairChangeDlg(dlg, table, row, column));
}

// Asks for an old and a new text for one table column. Both fields are as wide as the column, and
// From starts with the text of the given cell.
RepairChangeDlg::RepairChangeDlg(RepairDlg *dlg, JTableWin *table, int row, int column)
    : JDialog(dlg, L"Global Change", DIALOG_MESSAGE_WIN), repairs(dlg), row(row), column(column), from(nullptr),
      to(nullptr) {
  init(nullptr, &empty_arg_list);
  JArgList args;
  args.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  // Keeps blanks as typed, so they reach globalChange as part of the text.
  args.add(WA_STRIP_SPACES, 0);
  from = MakeEditPrompt(clientForm, &args, JString(L"From"), table->fieldWidth(column));
  // The two leading blanks make this prompt as long as "From", which lines up both fields in the
  // fixed font.
  to = MakeEditPrompt(clientForm, &args, JString(L"  To"), table->fieldWidth(column));
  clientForm->attachForm(from, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  clientForm->attachForm(to, SIDE_LEFT, SIDE_RIGHT);
  clientForm->attach(to, SIDE_TOP, from);
  configureAll(false);
  JString title = table->fieldTitle(column);
  setCaption("%S", &title);
  from->setText(table->getCellString(row, column));
  // From is already filled in, so typing starts with the new text.
  to->setFocus();
}

RepairChangeDlg::~RepairChangeDlg() = default;

void RepairChangeDlg::okHandler() {
  JString fromText = from->getText(), toText = to->getText();
  repairs->globalChange(column, fromText, toText);
  JDialog::okHandler();
}
