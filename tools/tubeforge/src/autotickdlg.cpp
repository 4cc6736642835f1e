/*
 * Edits the tick parameters of either the automatic or the manual option set on a private copy, so
 * that the program's own set stays unchanged until OK. The flags choose the set and which of the
 * row and column frames are built. Values travel from the global set into the copy, through
 * showParam into the controls, and on OK through readParam back into the copy, which is stored and
 * then assigned to the global set. Controls that were not built stay null, and the other methods
 * test for that before they touch them.
 */
#include <tubeforge/autotickdlg.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tubeforge/groupparamdlg.h>

namespace {
int const PROMPT_WIDTH = 15;
int const FIELD_WIDTH = 7;

TickOptions &Global(int flags) { return (flags & AUTO_TICK_AUTOMATIC) ? AutoTickOpt : ManualTickOpt; }

JToggleButton *CheckBox(JWindow *grid, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 2);
  args.add(WA_PROMPT_FW, PROMPT_WIDTH);
  return MakeToggleButton(grid, &args, label);
}

// The lower limit doubles as the starting value, which showParam replaces as soon as the frame is
// complete.
JRangeBtn<double> *Length(JWindow *grid, char const *label, double lo) {
  return MakeRangeBtn<double>(grid, &empty_arg_list, label, PROMPT_WIDTH, FIELD_WIDTH, lo, lo, 100.0, 0.1, "%.1f");
}
} // namespace

JString FirstLastByText(int by) {
  if (by == 2) return JString(L"SEC");
  if (by == 3) return JString(L"GROUP");
  return JString(L"???");
}

bool ShowAutoTickDlg(JWindow *parent, int flags) { return ShowModal(new AutoTickDlg(parent, flags)); }

// The modified marks are cleared last, after the controls were made and filled, so that
// cancelHandler asks only about changes made since the dialog opened.
AutoTickDlg::AutoTickDlg(JWindow *parent, int dialogFlags)
    : JDialog(parent, L"AutoTick", DIALOG_MESSAGE_WIN), flags(dialogFlags), options(Global(dialogFlags)) {
  init(nullptr, &empty_arg_list);
  setCaption((flags & AUTO_TICK_AUTOMATIC) ? "Auto Tick Param" : "Manual Tick Param");
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  if (flags & AUTO_TICK_ROWS) makeFrame(column, TickOptions::ROW, "Row Ticks");
  if (flags & AUTO_TICK_COLS) makeFrame(column, TickOptions::COL, "Col Ticks");
  configureAll(false);
  mprintf("TUBE OD=%.3f.", SG.getFirstTubeOD());
  clearAllModified();
}

AutoTickDlg::~AutoTickDlg() {}

// Manual ticks are placed at selected tubes, so the block, alignment and increment controls are
// left out for them. Their pointers then stay null, and showParam and readParam take c.used as the
// sign for the whole set.
void AutoTickDlg::makeFrame(JWindow *column, int kind, char const *title) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "%s", title);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeGrid(frame, &gridArgs);
  TickControls &c = controls[kind];
  if (flags & AUTO_TICK_AUTOMATIC) {
    c.used = CheckBox(grid, L"Used");
    c.alignEnds = CheckBox(grid, L"Align Ends");
    c.firstAlways = CheckBox(grid, L"First Always");
    c.lastAlways = CheckBox(grid, L"Last Always");
    c.firstLastBy = new JRangeBtn<int>("Do First/Last By", PROMPT_WIDTH, FIELD_WIDTH, 2, 2, 3, 1, &FirstLastByText);
    c.firstLastBy->init(grid, &empty_arg_list);
    c.inc = MakeRangeBtn<int>(grid, &empty_arg_list, "Inc", PROMPT_WIDTH, FIELD_WIDTH, 0, 0, 20, 1, "%d");
  }
  c.tickLength = Length(grid, "Tick Length", 0.1);
  c.maxLength = Length(grid, "Max Length", 0.1);
  c.closestTube = Length(grid, "Closest Allowed Tube", 0.0);
  showParam(kind);
}

void AutoTickDlg::showParam(int kind) {
  TickParam const &p = options.param[kind];
  TickControls &c = controls[kind];
  if (c.used) {
    c.used->setState(p.used, false, false);
    c.alignEnds->setState(p.alignEnds, false, false);
    c.firstAlways->setState(p.firstAlways, false, false);
    c.lastAlways->setState(p.lastAlways, false, false);
    c.firstLastBy->setValue(p.firstLastBy);
    c.inc->setValue(p.inc);
  }
  c.tickLength->setValue(p.tickLength);
  c.maxLength->setValue(p.maxLength);
  c.closestTube->setValue(p.closestTube);
}

void AutoTickDlg::readParam(int kind) {
  TickParam &p = options.param[kind];
  TickControls &c = controls[kind];
  if (c.used) {
    p.used = c.used->getState();
    p.alignEnds = c.alignEnds->getState();
    p.firstAlways = c.firstAlways->getState();
    p.lastAlways = c.lastAlways->getState();
    p.firstLastBy = c.firstLastBy->getValue();
    p.inc = c.inc->getValue();
  }
  p.tickLength = c.tickLength->getValue();
  p.maxLength = c.maxLength->getValue();
  p.closestTube = c.closestTube->getValue();
  // Typed lengths can contradict each other, and AddTick refuses a maximum less than 0.1 above the
  // tick length. With a tick length of 2.0 and a maximum of 1.5, the maximum has to rise to at
  // least 2.1.
  p.keepLengthsApart();
}

// A failed store has shown its error; the program takes the values for this run anyway.
void AutoTickDlg::okHandler() {
  // Both frame variants have a tick length field, so its pointer tells whether the kind was shown.
  // A kind that was not shown keeps the values copied at opening, which matters because the option
  // file holds both kinds.
  for (int kind : {TickOptions::ROW, TickOptions::COL})
    if (controls[kind].tickLength) readParam(kind);
  // The folder depends on project or file mode, so the file name must be settled before the store.
  options.locate();
  options.store();
  Global(flags) = options;
  JDialog::okHandler();
}

void AutoTickDlg::cancelHandler() {
  if (AskBeforeCancel(this, isAnyModified())) JDialog::cancelHandler();
}
