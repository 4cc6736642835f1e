// The rule dialog's windows: building them, showing the working category in
// them, taking their values back (applying), stepping its labels and the rule
// table's cells, its menu, OK and Cancel.
#include "autotable.h"
#include <autojudge/autoruledlg.h>
#include <autojudge/autosortdlg.h>
#include <basislib/dataset.h>
#include <basislib/defectlist.h>
#include <basislib/meastype.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <algorithm>
#include <cmath>

// One clipboard serves all categories, so a rule can be copied from one and pasted into another.
// Before the first copy it holds a rule with the defaults.
AutoRule RuleClipboard;

namespace {

int const TABLE_ROWS = 8;
COLORREF const GREEN = 65280, WHITE = 16777215;
wchar_t const *const SPECIAL_NAMES[] = {SAME_POINTS, POINT_RANGE, PREV_SIG, NEXT_SIG, CLUSTER, SCRIPT};
wchar_t const *const TEST_TEXTS[AutoRuleDlg::NUM_TEST_BUTTON] = {
    L"LOCATE", L"SHOW RANGE", L"SHOW THRESH", L"FIND SIGNALS", L"NEXT SIGNAL", L"SCREEN SIG", L"SCREEN DATA"};

// Returns the inner row container and not the frame, so that callers put their controls straight
// into it.
JWindow *FramedRows(JWindow *parent, char const *title, int cols) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", title);
  JArgList args;
  args.add(WA_NUM_GRID_COL, cols);
  return MakeRowCol(frame, &args);
}

JToggleButton *Check(JWindow *parent, wchar_t const *text) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  return MakeToggleButton(parent, &args, text);
}

JRangeBtn<int> *IntRange(JWindow *parent, char const *prompt, int width, int lo, int hi) {
  return MakeRangeBtn<int>(parent, &empty_arg_list, prompt, width, lo, lo, hi, 1, "%d");
}

double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The bounds and the step of a rule's FROM or TO.
struct BoundRange {
  // With whole set, a fraction in the value is cut off before it is stepped.
  double lo, hi, step;
  bool whole;
};

// The bounds for FROM repeat those in AutoRule::normalise, so a change to one belongs in the other
// too. For points TO may go down to 0 while FROM starts at 1, which lets the user step TO below
// FROM and so reach an open range.
BoundRange RangeOf(AutoRule const &r, bool to) {
  switch (r.type) {
  case RULE_VOLTS:
    if (r.meas == L"Vvs") return {-50, 50, 0.01, false};
    if (r.meas == L"Vsl") return {0.001, 100, 0.001, false};
    return {0, 1000, 0.01, false};
  case RULE_PHASE: return {0, 360, 1, true};
  case RULE_PERCENT: return {0, 100, 1, true};
  case RULE_POINTS: return {to ? 0.0 : 1.0, 10000, 1, true};
  case RULE_STRAIGHT: return {0, 1, 0.01, false};
  default: return {0, 0, 0, true};
  }
}

} // namespace

// Character 176 is the degree sign. A type outside the list gives an empty text.
JString RuleFromText(AutoRule const &r) {
  JString s;
  switch (r.type) {
  case RULE_VOLTS: s.set("%.3f", r.from); break;
  case RULE_PHASE: s.set("%.0f%C", r.from, 176); break;
  case RULE_PERCENT: s.set("%.0f%%", r.from); break;
  case RULE_POINTS: s.set("%.0f Pt", r.from); break;
  case RULE_STRAIGHT: s.set("%.2f", r.from); break;
  }
  return s;
}

JString RuleToText(AutoRule const &r) {
  JString s;
  switch (r.type) {
  case RULE_VOLTS: s.set("%.3f", r.to); break;
  case RULE_PHASE: s.set("%.0f%C", r.to, 176); break;
  case RULE_PERCENT: s.set("%.0f%%", r.to); break;
  case RULE_POINTS:
    // The same test as in AutoRule::test, so the cell shows INFINITE exactly when the upper end is
    // ignored: FROM 5 with TO 3 reads INFINITE, FROM 5 with TO 8 reads 8 Pt.
    if (r.from <= r.to && r.to < POINT_RANGE_INFINITE) s.set("%.0f Pt", r.to);
    else s = L"INFINITE";
    break;
  case RULE_STRAIGHT: s.set("%.2f", r.to); break;
  }
  return s;
}

// Changes the rule in place. The value is first brought into its bounds, as a rule may hold one
// from outside them: a phase of 400.5 is cut to 400, then set to 360, and only then stepped.
void StepRuleBound(AutoRule &r, bool to, int direction, int modifiers) {
  BoundRange b = RangeOf(r, to);
  double &v = to ? r.to : r.from;
  if (b.whole) v = std::trunc(v);
  v = Clamp(v, b.lo, b.hi);
  // A FROM of 10000 points stays there on a step up and never reaches StepValueBy.
  if (r.type == RULE_POINTS && !to && direction > 0 && v >= b.hi) return;
  StepValueBy(v, b.lo, b.hi, b.step, direction, modifiers, true);
}

// The data set is taken once, here, and may be null, which the methods that use it allow for. No
// category is open while current is -1, and applyCategory does nothing until editCategory has
// chosen one.
AutoRuleDlg::AutoRuleDlg(AutoSortDlg *sortDlg)
    : JDialog(sortDlg, L"Auto Analysis Rules", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), owner(sortDlg),
      ds(Dset[0]), current(-1), displayMode(0), curSig(-1), modified(false) {
  // The measurement types come first and the special names after them; stepping the CLASS cell
  // walks through the list in this order.
  for (int i = 0; i < DataSet::meas_type.getCount(); ++i) measNames.add(DataSet::meas_type[i]->name);
  for (wchar_t const *name : SPECIAL_NAMES) measNames.add(JString(name));
  setDeleteOnUnmap(false);
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
}

AutoRuleDlg::~AutoRuleDlg() {}

void AutoRuleDlg::makeControls() {
  JArgList categoryArgs;
  categoryArgs.add(WA_HAS_EDIT, true);
  categoryBox = MakeComboBox(buttonBar, &categoryArgs, JString(L"Category"), 30);
  categoryBox->disableIsModified(); // a name typed there is no change of the rules yet
  buttonBar->add(categoryBox, SIDE_LEFT);
  lsetBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Landmark Set"), 3);
  buttonBar->add(lsetBox, SIDE_LEFT);
  // Entries are added in order of their number, so the position selected in the box is the
  // landmark set itself; comboHandler and showCategory rely on this.
  for (int i = 0; i < SG.getNumLandmarkSet(); ++i) {
    JString s;
    s.set("%3d", i);
    lsetBox->addString(s);
  }
  categoryBox->addEventHandler(new ComboBoxHandler<AutoRuleDlg>(this, &AutoRuleDlg::comboHandler));
  lsetBox->addEventHandler(new ComboBoxHandler<AutoRuleDlg>(this, &AutoRuleDlg::comboHandler));

  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  // The frames stack in a single column in the order of these calls.
  makeTestFrame(column);
  makeExtractionFrame(column);
  makeRegionFrame(column);
  makeReportFrame(column);
  makeRuleTable(column);
  makeResultButtons(column);
  makeResultTable(column);
}

JWindow *AutoRuleDlg::makeTestFrame(JWindow *column) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "Test");
  JArgList args;
  args.add(WA_NUM_GRID_ROW, 2);
  JWindow *grid = MakeGrid(frame, &args);
  // The loop index picks both the text and the slot in testButtons, so the texts must keep the
  // order of the button numbers.
  for (int b = 0; b < NUM_TEST_BUTTON; ++b) {
    testButtons[b] = MakePushButton(grid, &empty_arg_list, TEST_TEXTS[b]);
    int events = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
    if (b == NEXT_SIGNAL) events |= Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
    testButtons[b]->addEventHandler(new MouseEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::testHandler, events));
  }
  return frame;
}

JWindow *AutoRuleDlg::makeExtractionFrame(JWindow *column) {
  JWindow *rows = FramedRows(column, "Signal Extraction", 1);
  JArgList lineArgs;
  lineArgs.add(WA_NUM_GRID_ROW, 1);
  JWindow *line1 = MakeRowCol(rows, &lineArgs), *line2 = MakeRowCol(rows, &lineArgs),
          *line3 = MakeRowCol(rows, &lineArgs);
  // The labels act on the press, unlike the test buttons, which act on the release.
  int const STEPS = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
  typeLabel = MakePromptLab(line1, &empty_arg_list, JString(L"Type"), 12);
  prevNextCheck = Check(line1, L"Prev/Next ");
  showTicksCheck = Check(line1, L"Show Ticks ");
  chanLabelWin = MakePromptLab(line2, &empty_arg_list, JString(L"Chan"), 3);
  delta = IntRange(line2, "Delta", 2, 1, 20);
  minSep = IntRange(line2, "Min Sep", 3, 0, 250);
  thresh = IntRange(line2, "Thresh", 4, 0, 9999);
  thresh2 = IntRange(line2, "Thresh2", 4, 0, 9999);
  ts = IntRange(line3, "TS", 3, 0, 999);
  sp = IntRange(line3, "SP", 3, 0, 999);
  avb = IntRange(line3, "AVB", 3, 0, 999);
  bw = IntRange(line3, "BW", 3, 0, 999);
  vs = IntRange(line3, "VS", 3, 0, 999);
  for (JPromptLab *l : {typeLabel, chanLabelWin}) {
    l->addEventHandler(new MouseEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::labelHandler, STEPS));
    l->setDelay(500, 30);
  }
  for (JToggleButton *t : {prevNextCheck, showTicksCheck})
    t->addEventHandler(new ToggleButtonHandler<AutoRuleDlg>(this, &AutoRuleDlg::toggleChanged));
  for (JWindow *w : std::initializer_list<JWindow *>{delta, minSep, thresh, thresh2, ts, sp, avb, bw, vs})
    w->addEventHandler(new PromptEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::promptChanged));
  return rows;
}

JWindow *AutoRuleDlg::makeRegionFrame(JWindow *column) {
  JWindow *line = FramedRows(column, "Tube Region", 6);
  regionBox = MakeComboBox(line, &empty_arg_list, JString(L""), 9);
  // A category stores its region as text, so these strings are also the values that applyCategory
  // writes into it; rewording one changes what is stored.
  for (wchar_t const *r : {L"Free Span", L"Landmarks", L"All"}) regionBox->addString(r);
  ubendCheck = Check(line, L"Ubend ");
  fromBox = MakeComboBox(line, &empty_arg_list, JString(L"From"), 4);
  fromOff = MakeRangeBtn<double>(line, &empty_arg_list, "", 5, 0.0, -99.9, 99.9, 0.1, "%.1f");
  toBox = MakeComboBox(line, &empty_arg_list, JString(L"To"), 4);
  toOff = MakeRangeBtn<double>(line, &empty_arg_list, "", 5, 0.0, -99.9, 99.9, 0.1, "%.1f");
  for (JComboBox *c : {regionBox, fromBox, toBox})
    c->addEventHandler(new ComboBoxHandler<AutoRuleDlg>(this, &AutoRuleDlg::comboHandler));
  ubendCheck->addEventHandler(new ToggleButtonHandler<AutoRuleDlg>(this, &AutoRuleDlg::toggleChanged));
  for (JWindow *w : std::initializer_list<JWindow *>{fromOff, toOff})
    w->addEventHandler(new PromptEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::promptChanged));
  return line;
}

JWindow *AutoRuleDlg::makeReportFrame(JWindow *column) {
  JWindow *line = FramedRows(column, "Report", 5);
  // The code list stays empty here and is filled by editCategory each time the dialog is opened.
  // The code, measurement, dump and supress controls get no handler, so their values reach the
  // category only when applyCategory runs.
  codeBox = MakeComboBox(line, &empty_arg_list, JString(L"Code"), 7);
  reportChanLabel = MakePromptLab(line, &empty_arg_list, JString(L"Chan"), 5);
  reportChanLabel->addEventHandler(new MouseEventHandler<AutoRuleDlg>(
      this, &AutoRuleDlg::labelHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE));
  reportChanLabel->setDelay(500, 30);
  measBox = MakeComboBox(line, &empty_arg_list, JString(L"Meas"), 8);
  for (int i = 0; i < DataSet::meas_type.getCount(); ++i) measBox->addString(DataSet::meas_type[i]->name);
  dumpCheck = Check(line, L"Dump Screen");
  supressCheck = Check(line, L"Supress");
  return line;
}

void AutoRuleDlg::makeRuleTable(JWindow *column) {
  // The columns must stand in the order of the RC_ numbers, by which ruleCell and stepRuleCell
  // tell them apart.
  ruleTable = MakeAutoTable(column, TABLE_ROWS, TM_BUTTON, true,
                            {{L"RULE", 4, 2}, {L"ON", 2, 1}, {L"CLASS", 11, 1}, {L"CHAN", 6, 1}, {L"R", 2, 1},
                             {L"NOT", 3, 1}, {L"TYPE", 7, 1}, {L"FROM", 8, 2}, {L"TO", 8, 2}});
  ruleTable->addEventHandler(new TableWinCellEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::ruleCellHandler));
  ruleTable->addEventHandler(new TableWinMouseEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::ruleMouseHandler));
}

JWindow *AutoRuleDlg::makeResultButtons(JWindow *column) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "Report");
  JArgList args;
  args.add(WA_NUM_GRID_ROW, 1);
  JWindow *grid = MakeGrid(frame, &args);
  int const ALL = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_RIGHT |
                  Event::MOUSE_MIDDLE;
  syncButton = MakePushButton(grid, &empty_arg_list, L"SYNC");
  nextPassedButton = MakePushButton(grid, &empty_arg_list, L"NEXT PASSED");
  stepButton = MakePushButton(grid, &empty_arg_list, L"STEP");
  for (JWindow *b : {syncButton, nextPassedButton, stepButton})
    b->addEventHandler(new MouseEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::resultButtonHandler, ALL));
  return frame;
}

void AutoRuleDlg::makeResultTable(JWindow *column) {
  resultTable = MakeAutoTable(column, TABLE_ROWS, TM_SELECT, false,
                              {{L"LINE", 4, 2}, {L"SIG#", 4, 1}, {L"RULE", 4, 1}, {L"CHAN", 4, 1}, {L"VOLTS", 5, 1},
                               {L"DEG", 4, 1}, {L"PCNT", 4, 1}, {L"LOCATION", 12, 1}, {L"HIT", 4, 1}});
  resultTable->enableDoubleClicks(true);
  resultTable->addEventHandler(new TableWinCellEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::resultCellHandler));
  resultTable->addEventHandler(new TableWinMouseEventHandler<AutoRuleDlg>(this, &AutoRuleDlg::resultMouseHandler));
}

void AutoRuleDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  // The arguments are one flat sequence: each popup has to be closed by MENU_END_POPUP and the
  // whole by MENU_END.
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"New Category", CMD_NEW_CATEGORY, MENU_SEPARATOR,
                  MENU_ITEM, L"Print Set&up ...", CMD_PRINT_SETUP, MENU_ITEM, L"&Print", CMD_PRINT, MENU_END_POPUP,
                  MENU_POPUP, L"&Edit", MENU_ITEM, L"&Copy Rule", CMD_COPY_RULE, MENU_ITEM, L"Cut Rule", CMD_CUT_RULE,
                  MENU_ITEM, L"&Paste Rule", CMD_PASTE_RULE, MENU_END_POPUP, MENU_END);
}

void AutoRuleDlg::menuHandler(unsigned id, unsigned code) {
  // Windows passes 0 for a menu item and 1 for an accelerator key; higher codes are notifications
  // from controls and are no commands.
  if (code > 1) return;
  switch (id) {
  case CMD_NEW_CATEGORY: newCategory(); break;
  case CMD_PRINT_SETUP: rulePrinter.choose(this, false); break;
  case CMD_PRINT: print(); break;
  case CMD_COPY_RULE: copyRule(); break;
  case CMD_CUT_RULE: cutRule(); break;
  case CMD_PASTE_RULE: pasteRule(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// Without a data set no channel is valid, and chanLabel then shows question marks.
bool AutoRuleDlg::chanValid(int chan) const { return ds && chan >= 0 && chan < ds->numChan(); }

JString AutoRuleDlg::chanLabel(int chan) const {
  return chanValid(chan) ? ds->chans[chan].getChanLabel(CHAN_NAME_SHORT) : JString(L"???");
}

// Rule edits and stepped labels go straight into work, not through a control that holds the value,
// so they are recorded here for OK and Cancel to see.
void AutoRuleDlg::markModified() {
  modified = true;
  ruleTable->setIsModified(true);
}

// Opening a category

void AutoRuleDlg::editCategory(int index) {
  // The dialog edits its own list, which only okHandler hands back to the sort. The current
  // category is held once more in work, and applyCategory puts it back into the list.
  categories = owner->getSort().categories;
  // An empty sort gets a first category so that there is something to show. This does not count as
  // a change: modified is reset below, and OK without an edit leaves the sort empty.
  if (categories.getCount() == 0) {
    AutoCategory c;
    c.name.set("Category %d", 1);
    categories.add(c);
  }
  // An index outside the list opens the first category.
  if (index < 0 || index >= categories.getCount()) index = 0;
  current = index;
  work = categories[index];
  codeBox->clear(false);
  // NDD is not offered as a code for a rule's report; AutoPanel::screenData enters it itself for a
  // file that ends up without reports.
  for (int i = 0; i < DefLst.numDefect(); ++i)
    if (DefLst[i].name != L"NDD") codeBox->addString(DefLst[i].name);
  displayMode = 0;
  curSig = -1;
  modified = false;
  clearRows();
  showCategory();
  // Comes after showCategory, so that filling the controls does not leave them marked as edited by
  // the user.
  clearAllModified();
  show(true);
}

void AutoRuleDlg::newCategory() {
  // Stores the edits of the category shown so far, which would be lost when work is replaced
  // below.
  applyCategory();
  AutoCategory c;
  // The count before the addition plus one: with two categories present the new one is named
  // Category 3.
  c.name.set("Category %d", categories.getCount() + 1);
  categories.add(c);
  current = categories.getCount() - 1;
  work = c;
  // Has to precede showCategory, which clears the marks of the controls when it finds nothing
  // modified.
  markModified();
  showCategory();
}

void AutoRuleDlg::fillLandmarkLists() {
  for (JComboBox *box : {fromBox, toBox}) {
    box->clear(false);
    // A set number out of range leaves out the set's own names, so a category that refers to a
    // missing set can still be opened.
    if (work.landmark_set >= 0 && work.landmark_set < SG.getNumLandmarkSet()) {
      LandmarkSet const &set = SG.landmark_sets[work.landmark_set];
      for (int i = 0; i < set.numLand(); ++i) box->addString(set[i].name);
    }
    // C* goes in at its index, which may equal the count and so append: with 5 entries, 5 is
    // allowed. H* goes in one place after its index, so that index must be below the count.
    int c = ds ? ds->landNameToIndex(JString(L"C*")) : -1, h = ds ? ds->landNameToIndex(JString(L"H*")) : -1;
    if (c >= 0 && c <= box->getCount()) box->insertString(c, L"C*");
    if (h >= 0 && h < box->getCount()) box->insertString(h + 1, L"H*");
  }
}

void AutoRuleDlg::showLabels() {
  typeLabel->setText(ExtractionName(work.type));
  chanLabelWin->setText(chanLabel(work.chan));
  reportChanLabel->setText(chanLabel(work.report_chan));
}

void AutoRuleDlg::showCategory() {
  // Noted before the controls are refilled, because the end of this method clears their marks only
  // if nothing was waiting to be saved.
  bool wasModified = modified || isAnyModified();
  JString typed = categoryBox->getText();
  categoryBox->clear(false);
  for (int i = 0; i < categories.getCount(); ++i) categoryBox->addString(categories[i].name);
  // With no category open, the text that was in the box before it was cleared is put back.
  categoryBox->setText(current >= 0 ? work.name : typed);
  lsetBox->setCurSel(work.landmark_set);
  fillLandmarkLists();
  showLabels();
  prevNextCheck->setState(work.prev_next);
  showTicksCheck->setState(work.show_ticks);
  delta->setValue(work.delta);
  minSep->setValue(work.min_sep);
  thresh->setValue(work.thresh);
  thresh2->setValue(work.thresh2);
  ts->setValue(work.ts);
  sp->setValue(work.sp);
  avb->setValue(work.avb);
  bw->setValue(work.bw);
  vs->setValue(work.vs);
  // A stored value that is missing from the list is shown as plain text. Otherwise the box would
  // not show it, and applyCategory would not read the same value back. The landmark, code and
  // measurement boxes below work the same way.
  if (regionBox->selectString(work.region) < 0) regionBox->setText(work.region);
  ubendCheck->setState(work.ubend);
  if (fromBox->selectString(work.from.landmark) < 0) fromBox->setText(work.from.landmark);
  fromOff->setValue(work.from.offset);
  if (toBox->selectString(work.to.landmark) < 0) toBox->setText(work.to.landmark);
  toOff->setValue(work.to.offset);
  if (codeBox->selectString(work.code) < 0) codeBox->setText(work.code);
  if (measBox->selectString(work.meas) < 0) measBox->setText(work.meas);
  dumpCheck->setState(work.dump_screen);
  supressCheck->setState(work.supress);
  ruleTable->update(work.rules.getCount());
  // One message covers both channels and names the extraction channel first; the report channel is
  // named only when the other is valid.
  if (!chanValid(work.chan) || !chanValid(work.report_chan))
    ErrorBox(this, ERRCODE(12, 1008), "Locator channel %d for auto rule does not exist.",
             chanValid(work.chan) ? work.report_chan : work.chan);
  if (!wasModified) clearAllModified();
}

// Copies the controls into work and work into the list. The type, the channels, the landmark set
// and the rules are not read here, since their handlers change work directly.
void AutoRuleDlg::applyCategory() {
  if (current < 0 || current >= categories.getCount()) return;
  JString name = categoryBox->getText();
  // An empty name keeps the old one, as do an empty region, landmark or code below. The
  // measurement is the exception and is taken over even when empty.
  if (name.notNull()) work.name = name;
  work.delta = delta->getValue();
  work.min_sep = minSep->getValue();
  work.thresh = thresh->getValue();
  work.thresh2 = thresh2->getValue();
  work.ts = ts->getValue();
  work.sp = sp->getValue();
  work.avb = avb->getValue();
  work.bw = bw->getValue();
  work.vs = vs->getValue();
  JString region = regionBox->getText();
  if (region.notNull()) work.region = region;
  work.ubend = ubendCheck->isSet();
  JString from = fromBox->getText(), to = toBox->getText();
  if (from.notNull()) work.from.landmark = from;
  work.from.offset = static_cast<float>(fromOff->getValue());
  if (to.notNull()) work.to.landmark = to;
  work.to.offset = static_cast<float>(toOff->getValue());
  JString code = codeBox->getText();
  if (code.notNull()) work.code = code;
  work.meas = measBox->getText();
  work.dump_screen = dumpCheck->isSet();
  work.supress = supressCheck->isSet();
  work.prev_next = prevNextCheck->isSet();
  work.show_ticks = showTicksCheck->isSet();
  categories[current] = work;
}

// Controls that change the display

void AutoRuleDlg::refreshDisplay() {
  // Mode 1 repeats the signal search and mode 2 the range display; in any other mode the values
  // are just stored.
  applyCategory();
  if (displayMode == 1) testCommand(FIND_SIGNALS);
  else if (displayMode == 2) testCommand(SHOW_RANGE);
}

void AutoRuleDlg::comboHandler(JWindow *w, ComboBoxEvent *e) {
  if (w == categoryBox) {
    if (e->kind == ComboBoxEvent::OPENING) {
      // Opening the list is the moment to save: the controls still belong to the current category,
      // and a selection then replaces work without storing it. It also brings a name just typed
      // into the list.
      applyCategory();
      JString typed = categoryBox->getText();
      categoryBox->clear(false);
      for (int i = 0; i < categories.getCount(); ++i) categoryBox->addString(categories[i].name);
      categoryBox->setText(typed);
    } else if (e->kind == ComboBoxEvent::SELECTED) {
      int i = categoryBox->getCurSel();
      // The box is editable, so its text need not match an entry; the current category then stays
      // open.
      if (i < 0 || i >= categories.getCount()) return;
      current = i;
      work = categories[i];
      showCategory();
    }
    return;
  }
  if (e->kind != ComboBoxEvent::SELECTED) return;
  if (w == lsetBox) {
    // No selection gives a negative position, which becomes set 0. The number is stored before the
    // landmark lists are refilled, because they are built from it.
    work.landmark_set = std::max(0, lsetBox->getCurSel());
    markModified();
    fillLandmarkLists();
  } else if (w == regionBox || w == fromBox || w == toBox) {
    refreshDisplay();
  }
}

void AutoRuleDlg::toggleChanged(JWindow *w, ToggleButtonEvent *) { changed(w); }
void AutoRuleDlg::promptChanged(JWindow *w, PromptEvent *) { changed(w); }

void AutoRuleDlg::changed(JWindow *w) {
  // Repeats only the display that the changed control bears on. The first group affects both
  // displays, the separation and threshold values only the signal search, and the remaining
  // controls, TS, SP, AVB, BW and VS, only the range display.
  if (w == ubendCheck || w == showTicksCheck || w == prevNextCheck || w == fromOff || w == toOff) {
    applyCategory();
    if (displayMode == 1) testCommand(FIND_SIGNALS);
    else if (displayMode == 2) testCommand(SHOW_RANGE);
  } else if (w == delta || w == minSep || w == thresh || w == thresh2) {
    applyCategory();
    if (displayMode == 1) testCommand(FIND_SIGNALS);
  } else {
    applyCategory();
    if (displayMode == 2) testCommand(SHOW_RANGE);
  }
}

void AutoRuleDlg::labelHandler(JWindow *w, MouseEvent *e) {
  int direction = 0;
  if (!StepDirectionOf(*e, direction)) return;
  // At least 1, so that the stepping range is 0 to 0 and not 0 to -1 when there is no data set or
  // it has no channels.
  int numChan = ds ? std::max(1, ds->numChan()) : 1;
  if (w == typeLabel) {
    StepValueBy(work.type, 0, NUM_EXTRACTION - 1, 1, direction, e->modifiers, true);
  } else {
    int &chan = w == chanLabelWin ? work.chan : work.report_chan;
    // A channel beyond those of the data set is stepped from 0: with 8 channels, a stored 12
    // becomes 0 first.
    if (chan >= numChan) chan = 0;
    StepValueBy(chan, 0, numChan - 1, 1, direction, e->modifiers, true);
  }
  showLabels();
  markModified();
  // The report channel plays no part in finding signals, so changing it repeats no search.
  if (w != reportChanLabel) {
    applyCategory();
    if (displayMode == 1) testCommand(FIND_SIGNALS);
  }
}

// The rule table

JString AutoRuleDlg::ruleCell(int row, int col) const {
  JString s;
  // The row after the last rule shows a star; it can be selected so that a paste there appends.
  if (col == RC_RULE) {
    if (row < work.rules.getCount()) s.set("%3d", row + 1);
    else s = L"*";
    return s;
  }
  if (row < 0 || row >= work.rules.getCount()) return s;
  AutoRule const &r = work.rules[row];
  // A rule that is off shows only its number, but keeps its values for when it is switched on
  // again.
  if (!r.on) return s;
  // Prev Sig and Next Sig rules show their class and leave the remaining cells empty.
  bool prevNext = r.isPrevNext();
  switch (col) {
  // This cell has no text; ruleCellHandler marks a rule that is on with a green background.
  case RC_ON: break;
  case RC_CLASS: s = r.meas; break;
  case RC_CHAN:
    if (!prevNext) s = chanLabel(r.chan);
    break;
  case RC_R:
    if (!prevNext && r.reseg > 0) s.set("%d", r.reseg);
    break;
  case RC_NOT:
    if (!prevNext && r.isNot) s = L"NOT";
    break;
  case RC_TYPE:
    if (!prevNext) s = AutoRule::typeName(r.type);
    break;
  case RC_FROM:
    if (!prevNext) s = RuleFromText(r);
    break;
  case RC_TO:
    if (!prevNext) s = RuleToText(r);
    break;
  }
  return s;
}

void AutoRuleDlg::ruleCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::GET_TEXT) {
    e->text = ruleCell(row, col);
    if (col == RC_RULE && row == ruleTable->curRow()) e->shadowStyle = EDGE_SUNKEN;
    if (col == RC_ON && row < work.rules.getCount() && work.rules[row].on) e->background = GREEN;
  } else if (e->kind == TableWinCellEvent::INSERT_ROW) {
    // A rule with the defaults goes in front of the row before the table's current row.
    int at = std::min(std::max(row - 1, 0), work.rules.getCount());
    // The position is held between 0 and the rule count: rows 0 and 1 both insert at 0, and with 2
    // rules row 9 appends at 2.
    work.rules.insert(AutoRule(), at);
    markModified();
    ruleTable->update(work.rules.getCount());
  }
}

// The star row counts as selected here, so copyRule and cutRule must refuse it themselves, while
// pasteRule accepts it. With 3 rules the result runs from 0 to 3, or is -1.
int AutoRuleDlg::selectedRule() const {
  int row = ruleTable->curRow();
  return row >= 0 && row <= work.rules.getCount() ? row : -1;
}

void AutoRuleDlg::ruleMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  if (!e || row < 0) return;
  // Below the rules only the star row can be selected, and only by its number cell; no cell there
  // can be stepped.
  if (row >= work.rules.getCount()) {
    if (row == work.rules.getCount() && col == RC_RULE && (e->kind & Event::MOUSE_PRESS)) {
      ruleTable->setCurRow(row, true);
      ruleTable->drawCol(RC_RULE);
    }
    return;
  }
  if (col == RC_RULE) {
    if (e->kind & Event::MOUSE_PRESS) {
      ruleTable->setCurRow(row, true);
      // The whole column is redrawn because the sunken look moves: the cell selected before has to
      // lose it and the new one to gain it.
      ruleTable->drawCol(RC_RULE);
    }
    return;
  }
  // A press in any other column steps the value without moving the selection, so copy, cut and
  // paste still refer to the row picked by its number.
  if (e->kind & Event::MOUSE_PRESS) stepRuleCell(row, col, e);
}

void AutoRuleDlg::stepRuleCell(int row, int col, MouseEvent *e) {
  // A reference into work, so each step changes the working category at once.
  AutoRule &r = work.rules[row];
  int direction = 0;
  if (!StepDirectionOf(*e, direction)) return;
  // Only the first event of a press may flip ON or NOT; a button held down would otherwise switch
  // them back and forth as it repeats.
  bool left = direction > 0 && e->repeat == 0;
  int numChan = ds ? std::max(1, ds->numChan()) : 1;
  switch (col) {
  case RC_ON:
    if (!left) return;
    r.on = !r.on;
    break;
  case RC_NOT:
    if (!left) return;
    r.isNot = !r.isNot;
    break;
  case RC_CLASS: {
    int at = -1;
    for (int i = 0; i < measNames.getCount(); ++i)
      if (measNames[i] == r.meas) at = i;
    if (at < 0) return; // a name not in the list stays
    StepValueBy(at, 0, measNames.getCount() - 1, 1, direction, e->modifiers, true);
    r.meas = measNames[at];
    // Point Range counts points whatever the type was before, so the type is changed along with
    // the class.
    if (r.meas == POINT_RANGE) r.normalise(r.type);
    break;
  }
  case RC_CHAN:
    if (r.chan >= numChan) r.chan = 0;
    StepValueBy(r.chan, 0, numChan - 1, 1, direction, e->modifiers, true);
    break;
  case RC_R: StepValueBy(r.reseg, 0, 10, 1, direction, e->modifiers, true); break;
  case RC_TYPE: {
    // Stepped on a copy, because normalise has the last word: for a Vsl rule the type stays Volts
    // whatever the step gives.
    int t = r.type;
    StepValueBy(t, 0, NUM_RULE_TYPE - 1, 1, direction, e->modifiers, true);
    r.normalise(t);
    break;
  }
  case RC_FROM:
  case RC_TO: StepRuleBound(r, col == RC_TO, direction, e->modifiers); break;
  default: return;
  }
  // The refused clicks have returned by now, so they do not mark the category as modified.
  markModified();
  ruleTable->drawRow(row);
}

void AutoRuleDlg::copyRule() {
  int row = selectedRule();
  if (row < 0 || row >= work.rules.getCount()) {
    MessageBeep(MB_OK);
    return;
  }
  RuleClipboard = work.rules[row];
}

void AutoRuleDlg::cutRule() {
  int row = selectedRule();
  if (row < 0 || row >= work.rules.getCount()) {
    MessageBeep(MB_OK);
    return;
  }
  // Copied before the removal, after which this row holds the next rule or none.
  RuleClipboard = work.rules[row];
  work.rules.remove(row);
  markModified();
  ruleTable->update(work.rules.getCount());
}

void AutoRuleDlg::pasteRule() {
  int row = selectedRule();
  if (row < 0) {
    MessageBeep(MB_OK);
    return;
  }
  // Goes in front of the selected rule, which moves down one row. On the star row it becomes the
  // last: with 3 rules, row 3 makes it the fourth.
  work.rules.insert(RuleClipboard, row);
  markModified();
  ruleTable->update(work.rules.getCount());
}

void AutoRuleDlg::print() {
  // Brings edits still held in the controls into work, from which the header is written.
  applyCategory();
  // Kept in named variables because the format below takes the address of each string, which a
  // returned temporary does not offer.
  JString region = work.region, from = work.from.to_string(), to = work.to.to_string(), chan = chanLabel(work.chan);
  JTablePrintArg args(work.name);
  JString header;
  header.set("Category '%S'\nReport Code '%S'\nSearch '%S'   Ubend '%s'   From '%S'   To '%S'\n"
             "Extraction Chan='%S'   Delta=%d   Min_Sep=%d   Thresh=%d   Thresh2=%d\n",
             &work.name, &work.code, &region, work.ubend ? "ON" : "OFF", &from, &to, &chan, work.delta,
             work.min_sep, work.thresh, work.thresh2);
  args.section(RS_REPORT_TITLE).text = work.name;
  args.section(RS_REPORT_HEADER).text = header;
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  ruleTable->print(rulePrinter, args);
}

void AutoRuleDlg::okHandler() {
  if (modified || isAnyModified()) {
    // Needed before the list is handed over, as the code, measurement and check boxes may hold
    // values that are not yet in it.
    applyCategory();
    owner->getSort().categories = categories;
    owner->getSort().modified = true;
    // Comes after the assignment, so that the sort dialog shows the new categories.
    owner->showSort();
    owner->mprintf("Rules were modified.");
  } else {
    owner->mprintf("No changes to rules.");
  }
  JDialog::okHandler();
}

void AutoRuleDlg::cancelHandler() {
  if (modified || isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // The condition tested above still holds, so okHandler takes its saving branch and closes the
    // dialog itself.
    case IDYES: okHandler(); return;
    // Leaves the dialog open with the edits intact. No falls out of the switch and closes it; the
    // edits are dropped, since editCategory takes a fresh list from the sort the next time.
    case IDCANCEL: return;
    }
  }
  owner->mprintf("No changes to rules.");
  JDialog::cancelHandler();
}
