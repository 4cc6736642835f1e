/*
 * Shows the test options in a modal dialog and writes them back when the user confirms. The
 * constructor builds the controls, loads them from the shared TestOpt and then clears the modified
 * marks, so that a later mark means a change by the user. OK copies the controls back and stores
 * the file only if something was modified; Cancel asks first and goes through OK on a yes. Two
 * handlers keep Auto Locate and Auto Analyze consistent with each other.
 */
#include <basislib/testoptiondlg.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>

namespace {
int const PROMPT_WIDTH = 13;
int const FIELD_WIDTH = 12;

// lo also serves as the starting value, until loadControls sets the real one.
template <class T>
JRangeBtn<T> *Range(JWindow *grid, char const *label, T lo, T hi, T step, char const *format) {
  return MakeRangeBtn<T>(grid, &empty_arg_list, label, PROMPT_WIDTH, FIELD_WIDTH, lo, lo, hi, step, format);
}

// A range button whose text comes from a formatter (the value is stepped, not typed).
JRangeBtn<int> *Formatted(JWindow *grid, char const *label, int lo, int hi, int step, JString (*format)(int)) {
  auto *b = new JRangeBtn<int>(label, PROMPT_WIDTH, FIELD_WIDTH, lo, lo, hi, step, format);
  b->init(grid, &empty_arg_list);
  return b;
}
} // namespace

JString FormatCalTimeout(int minutes) {
  JString text;
  // 135 minutes shows as 02:15, and the dialog's highest value of 1440 as 24:00.
  text.set("%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

JString FormatMaxCalSize(int megabytes) {
  // 0 is the lowest value the dialog offers and reads as no limit.
  if (megabytes <= 0) return JString(L"UNLIMITED");
  JString text;
  text.set("%D MB", megabytes);
  return text;
}

JString FormatAcquireDuring(int direction) {
  switch (direction) {
  case PUSHER_PULL: return JString(L"PULL");
  case PUSHER_STOP: return JString(L"STOP");
  case PUSHER_PUSH: return JString(L"PUSH");
  }
  return JString(L"???");
}

void ShowTestOptions(JWindow *parent, JToggleButton *button) {
  // A button that isn't set, as after its release, opens nothing. Without a button the dialog
  // opens right away.
  if (button && !button->isSet()) return;
  ShowModal(new TestOptionDlg(parent), button);
}

TestOptionDlg::TestOptionDlg(JWindow *parent) : JDialog(parent, L"Test Options", 0), c() {
  init(nullptr, &empty_arg_list);
  makeControls();
  loadControls(TestOpt);
  configureAll(false);
  // Comes last, so that filling the controls doesn't count as a change. OK and Cancel both decide
  // by these marks.
  clearAllModified();
}

TestOptionDlg::~TestOptionDlg() {}

// Returns the grid inside the frame, not the frame itself, because the controls have to be made as
// children of the grid.
JWindow *TestOptionDlg::makeFrame(JWindow *column, char const *title) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "%s", title);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  return MakeGrid(frame, &gridArgs);
}

JToggleButton *TestOptionDlg::makeCheckBox(JWindow *grid, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  // The same prompt width as the range buttons have, so labels line up within a frame.
  args.add(WA_PROMPT_FW, PROMPT_WIDTH);
  return MakeToggleButton(grid, &args, label);
}

// readControls copies the values without checking them, so the limits given here are what bounds
// an option set through the dialog.
void TestOptionDlg::makeControls() {
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);

  JWindow *speeds = makeFrame(column, "Speeds");
  c.jogSpeed = Range<float>(speeds, "Jog Speed", 0.1f, 100.0f, 0.1f, "%.1f in/sec");
  c.pushSpeed = Range<float>(speeds, "Push Speed", 0.1f, 100.0f, 0.1f, "%.1f in/sec");
  c.acquireSpeed = Range<float>(speeds, "Acquire Speed", 0.1f, 100.0f, 0.1f, "%.1f in/sec");
  c.rpcSpeed = Range<int>(speeds, "RPC Speed", 0, 2000, 1, "%D RPM");
  c.insertSpeed = Range<int>(speeds, "Insert Speed", 1, 20, 1, "%d in/s");
  c.maxInsertDist = Range<int>(speeds, "Max Instert Dist", 0, 20, 1, "%d in");

  JWindow *before = makeFrame(column, "Checks Before Acquisition");
  c.tubeMustExist = makeCheckBox(before, L"Tube Must Exist");
  c.warnIfDone = makeCheckBox(before, L"Warn If Done");
  c.calWarning = Range<int>(before, "Cal Warning", 0, 60, 1, "%d min");
  c.calTimeout = Formatted(before, "Cal Timeout", 0, 1440, 5, &FormatCalTimeout);
  c.minFreeDisk = Range<int>(before, "Min Free Disk", 1, 4000, 1, "%D MB");
  c.maxCalSize = Formatted(before, "Max Cal Size", 0, 4000, 1, &FormatMaxCalSize);

  JWindow *during = makeFrame(column, "During Acquisition");
  c.disablePusher = makeCheckBox(during, L"Disable Pusher");
  c.useGrid = makeCheckBox(during, L"Use Grid");
  // The value steps through -1, 0 and 1, and the formatter turns it into a word.
  c.acquireDuring = Formatted(during, "Acquire During", -1, 1, 1, &FormatAcquireDuring);
  c.displayBufferSize = Range<int>(during, "Display Buffer Size", 10000, 100000, 1000, "%D pts");
  c.stripchartScale = Range<int>(during, "Stripchart Scale", 1, 1000, 1, "%d pt/pix");
  c.persist = Range<int>(during, "Persist", 0, 1000, 1, "%d pts");
  c.refreshInterval = Range<double>(during, "Refresh Interval", 0.0, 60.0, 0.1, "%.1f sec");

  JWindow *after = makeFrame(column, "Actions After Acquisition");
  c.autoBalance = makeCheckBox(after, L"Auto Balance");
  c.autoScale = makeCheckBox(after, L"Auto Scale");
  c.autoLocate = makeCheckBox(after, L"Auto Locate");
  c.autoAnalyze = makeCheckBox(after, L"Auto Analyze");
  c.autoLocate->addEventHandler(new ToggleButtonHandler<TestOptionDlg>(this, &TestOptionDlg::autoLocateToggled));
  c.autoAnalyze->addEventHandler(new ToggleButtonHandler<TestOptionDlg>(this, &TestOptionDlg::autoAnalyzeToggled));

  JWindow *rpc = makeFrame(column, "Rpc Speed");
  c.triggerChannel = Range<int>(rpc, "Trigger Channel", 1, 128, 1, "%d");
  c.rpmTolerance = Range<int>(rpc, "RPM Tolerance", 1, 300, 1, "%d RPM");
}

// Analysing a file needs its landmarks located.
void TestOptionDlg::autoLocateToggled(JWindow *, ToggleButtonEvent *e) {
  // Only switching off matters here: it takes Auto Analyze down too. Switching on leaves Auto
  // Analyze as it was.
  if (!e->state) c.autoAnalyze->setState(false, true, false);
}

void TestOptionDlg::autoAnalyzeToggled(JWindow *, ToggleButtonEvent *e) {
  // The reverse case: switching Auto Analyze on brings Auto Locate with it, while switching it off
  // changes nothing else.
  if (e->state) c.autoLocate->setState(true, true, false);
}

// Mirrors readControls field by field. An option added to just one of them would either show a
// wrong value or lose the user's change.
void TestOptionDlg::loadControls(TestOptions const &o) {
  c.jogSpeed->setValue(o.jogSpeed);
  c.pushSpeed->setValue(o.pushSpeed);
  c.acquireSpeed->setValue(o.acquireSpeed);
  c.rpcSpeed->setValue(o.rpcSpeed);
  c.insertSpeed->setValue(o.insertSpeed);
  c.maxInsertDist->setValue(o.maxInsertDist);
  c.tubeMustExist->setState(o.tubeMustExist, false, false);
  c.warnIfDone->setState(o.warnIfDone, false, false);
  c.calWarning->setValue(o.calWarning);
  c.calTimeout->setValue(o.calTimeout);
  c.minFreeDisk->setValue(o.minFreeDisk);
  c.maxCalSize->setValue(o.maxCalSize);
  c.disablePusher->setState(o.disablePusher, false, false);
  c.useGrid->setState(o.useGrid, false, false);
  c.acquireDuring->setValue(o.acquireDuring);
  c.displayBufferSize->setValue(o.displayBufferSize);
  c.stripchartScale->setValue(o.stripchartScale);
  c.persist->setValue(o.persist);
  c.refreshInterval->setValue(o.refreshInterval);
  c.autoBalance->setState(o.autoBalance, false, false);
  c.autoScale->setState(o.autoScale, false, false);
  c.autoLocate->setState(o.autoLocate, false, false);
  c.autoAnalyze->setState(o.autoAnalyze, false, false);
  // The option counts channels from 0 and the dialog from 1, so a stored 0 shows as channel 1.
  c.triggerChannel->setValue(o.triggerChannel + 1);
  c.rpmTolerance->setValue(o.rpmTolerance);
}

void TestOptionDlg::readControls(TestOptions &o) const {
  o.jogSpeed = c.jogSpeed->getValue();
  o.pushSpeed = c.pushSpeed->getValue();
  o.acquireSpeed = c.acquireSpeed->getValue();
  o.rpcSpeed = c.rpcSpeed->getValue();
  o.insertSpeed = c.insertSpeed->getValue();
  o.maxInsertDist = c.maxInsertDist->getValue();
  o.tubeMustExist = c.tubeMustExist->getState();
  o.warnIfDone = c.warnIfDone->getState();
  o.calWarning = c.calWarning->getValue();
  o.calTimeout = c.calTimeout->getValue();
  o.minFreeDisk = c.minFreeDisk->getValue();
  o.maxCalSize = c.maxCalSize->getValue();
  o.disablePusher = c.disablePusher->getState();
  o.useGrid = c.useGrid->getState();
  o.acquireDuring = c.acquireDuring->getValue();
  o.displayBufferSize = c.displayBufferSize->getValue();
  o.stripchartScale = c.stripchartScale->getValue();
  o.persist = c.persist->getValue();
  o.refreshInterval = c.refreshInterval->getValue();
  o.autoBalance = c.autoBalance->getState();
  o.autoScale = c.autoScale->getState();
  o.autoLocate = c.autoLocate->getState();
  o.autoAnalyze = c.autoAnalyze->getState();
  // Undoes the shift made in loadControls: channel 128 on the screen is stored as 127.
  o.triggerChannel = c.triggerChannel->getValue() - 1;
  o.rpmTolerance = c.rpmTolerance->getValue();
}

// A failed store has shown its error; the changes stay in TestOpt for this run.
void TestOptionDlg::okHandler() {
  // Without a change, neither TestOpt nor the file is touched.
  if (isAnyModified()) {
    readControls(TestOpt);
    if (TestOpt.store() && App) App->mprintf("Saved changes to test options.");
  } else if (App) {
    App->mprintf("No changes to test options.");
  }
  // Runs in each case, also after a failed store.
  JDialog::okHandler();
}

void TestOptionDlg::cancelHandler() {
  if (isAnyModified()) {
    // Yes saves through okHandler and returns, so the base class's cancel doesn't run as well.
    // Cancel goes back to the dialog with the edits still in the controls. No falls through and
    // drops them; TestOpt has not been changed at that point.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("No changes to test options.");
  JDialog::cancelHandler();
}
