// The standard test panel: its windows, the plan table and moving through
// the plan.
#include <standard/plandlg.h>
#include <standard/standardlayout.h>
#include <standard/testpanel.h>
#include <basislib/defectlist.h>
#include <basislib/encoderpanel.h>
#include <basislib/layoutlist.h>
#include <basislib/rpcspeed.h>
#include <basislib/testoptions.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <cmath>

namespace {
COLORREF const WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0), GREEN = RGB(0, 255, 0);
int const PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
int const PRESS_RELEASE = PRESSES | Event::MOUSE_RELEASE;
wchar_t const FLY_TIP[] = L"On-the-fly analysis:\n    Shift+LB - Add defect tube and report entry.\n"
                          L"    Shift+RB - Popup menu to set defect codes.";
wchar_t const JOG_TIP[] = L"Jog Pusher:\n    LB - Jog forward.\n    RB - Jog reverse.";
// These values index axisButtons and numbers, and they match the axis numbers that SG.tubeLabel is
// given, so they can't be reordered alone.
enum { AXIS_ROW = 0, AXIS_COL = 1, AXIS_SEC = 2 };

void Colour(JWindow *w, COLORREF fg, COLORREF bg) {
  w->setForeground(fg);
  w->setBackground(bg);
}

JToggleButton *Toggle(JWindow *parent, wchar_t const *text, wchar_t const *onText = nullptr) {
  JArgList args;
  if (onText) {
    args.add(WA_SET_TEXT, onText);
    args.add(WA_SET_COLOR, GREEN);
  }
  return MakeToggleButton(parent, &args, text);
}

// Gives a control's window its id. Controls that were not made, such as the section number of a
// generator without sections, are passed over.
void Name(JWindow *w, int id) {
  if (w && w->getWindow()) SetWindowLongPtrW(w->getWindow(), GWLP_ID, id);
}

JLabel *NumberLabel(JWindow *parent, int width) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_BACKGROUND, WHITE);
  return MakeLabel(parent, &args, L"", width);
}
} // namespace

namespace testpanel {

// Sizes the number labels and the ENTRY column from the tube count; 500 tubes give 3, and an empty
// generator gets 3 as well.
int DigitWidth(int numTubes) {
  if (numTubes <= 0) return 3;
  int digits = static_cast<int>(std::ceil(std::log10(static_cast<double>(numTubes))));
  // From 1000 tubes on one more place is added: 1000 has a logarithm of exactly 3 and gets 4,
  // while 5000 rounds up to 4 and gets 5.
  if (numTubes >= 1000) ++digits;
  return digits;
}

// Zero gives an empty text, 1 gives "YES", and a tube done three times gives "YES(3)".
JString DoneText(int done) {
  JString text;
  if (done == 1)
    text = L"YES";
  else if (done > 1)
    text.set("YES(%d)", done);
  return text;
}

// Turns the time left, m, into two fields split at 60: 75 gives "01:15" and -75, overdue, gives
// "-01:15". Below -5940 the text would outgrow the six characters of the time label, so "?" stands
// in. A timeout of 0 shows dashes whatever m is.
JString CalTimeText(int calTimeout, int m) {
  JString text;
  if (calTimeout == 0)
    text = L"----";
  else if (m >= 0)
    text.set("%02d:%02d", m / 60, m % 60);
  else if (-m <= 99 * 60)
    text.set("-%02d:%02d", -m / 60, -m % 60);
  else
    text = L"?";
  return text;
}

int StepNumber(int value, MouseEvent const &e) {
  int step = 1;
  bool shift = (e.modifiers & Event::MODIFIER_SHIFT) != 0, control = (e.modifiers & Event::MODIFIER_CONTROL) != 0;
  // Both keys together must be tested first, or the single-key cases would take them.
  if (shift && control) step = 1000;
  else if (control) step = 100;
  else if (shift) step = 10;
  // The middle button resets to 0 and ignores the step.
  if (e.kind & Event::MOUSE_MIDDLE) return 0;
  if (e.kind & Event::MOUSE_LEFT) value += step;
  else if (e.kind & Event::MOUSE_RIGHT) value -= step;
  // Results are held to 0 through 999: Shift with the left button takes 995 to 999, not 1005. A
  // step of 1000 therefore jumps straight to one end.
  return value < 0 ? 0 : value > 999 ? 999 : value;
}

} // namespace testpanel

TestPanel *MakeTestPanel(JWindow *parent, JArgList *args) {
  auto *panel = new TestPanel();
  panel->build(parent, args);
  return panel;
}

// The column numbers start at -1, which no table row event can match as a column, so cellHandler
// passes over a column that was not added. Buttons start null, and code that reaches an optional
// one tests it first.
TestPanel::TestPanel()
    : rpcSpeedShown(false), planRows(4), numEncoder(0), digitWidth(3), optionsButton(nullptr),
      configButton(nullptr), pusherConfigButton(nullptr), rpcConfigButton(nullptr), rpcButton(nullptr),
      planButton(nullptr), calNum(nullptr), calTime(nullptr), acquired(nullptr), axisButtons(), numbers(), fly(),
      testerButton(nullptr), pushButton(nullptr), acquireButton(nullptr), jogButton(nullptr), slideButton(nullptr),
      table(nullptr), onPlan(false), colSec(-1), colRow(-1), colCol(-1), colDone(-1), slideY(0),
      configPending(false) {}

// The plan and the options keep where the panel was.
TestPanel::~TestPanel() {
  TestOpt.planFileName = plan.getFileName();
  TestOpt.store();
  plan.storePlan();
}

// Picks the panel's own three values out of the argument list after the base class has had it.
// They must be in place before makeTable runs, since that is where they decide which parts are
// made and how many rows the table shows.
void TestPanel::setValues(JArgList *list) {
  AcqPanel::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_RPC_SPEED) rpcSpeedShown = static_cast<bool>(v);
    else if (id == WA_NUM_ENCODER) numEncoder = v;
    else if (id == WA_PLAN_ROWS) planRows = v;
  }
}

void TestPanel::build(JWindow *parent, JArgList *args) {
  init(parent, args); // loads TestOpt and RpcOpt, makes the tester and pusher
  // The width is needed before the tube row and the table are made, as both size their labels with
  // it.
  digitWidth = testpanel::DigitWidth(SG.numTube());
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(this, &columnArgs);
  attachForm(column, SIDE_LEFT, SIDE_TOP);
  makeDialogButtons(column);
  makeTubeRow(column);
  makeFlyRow(column);
  makeControls(this, column);
  makeTable(this, column);
  // Naming waits until the controls exist, because an id can be set only on a window that has been
  // made.
  nameControls();
  // The plan comes after the table and number labels, which it fills. The fly buttons, cal number
  // and cal time are then filled by calling the same handlers that later updates use.
  loadPlanOfOptions();
  fillFlyButtons();
  dataSetMessageHandler(0, DSET_MSG_NEW_CAL, Dset[0]);
  dispCalTime(0);
}

void TestPanel::nameControls() {
  Name(acquireButton, TPC_ACQUIRE);
  Name(testerButton, TPC_TESTER);
  Name(planButton, TPC_PLAN);
  Name(calNum, TPC_CAL);
  Name(calTime, TPC_TIME);
  Name(numbers[AXIS_ROW], TPC_ROW);
  Name(numbers[AXIS_COL], TPC_COL);
  Name(numbers[AXIS_SEC], TPC_SEC);
  Name(acquired, TPC_ACQUIRED);
  Name(table, TPC_TABLE);
  // The fly buttons take consecutive ids from TPC_FLY, so the NUM_FLY ids starting there must stay
  // free for them.
  for (int i = 0; i < NUM_FLY; ++i) Name(fly[i], TPC_FLY + i);
  Name(configButton, TPC_TESTER_CONFIG);
}

void TestPanel::makeDialogButtons(JWindow *column) {
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 3);
  JWindow *grid = MakeGrid(column, &gridArgs);
  // The dialog buttons share one handler, which tells them apart by comparing pointers; a new
  // button made here also needs a branch in dialogHandler.
  auto dialog = [&](wchar_t const *text) {
    JToggleButton *t = Toggle(grid, text);
    t->addEventHandler(new ToggleButtonHandler<TestPanel>(this, &TestPanel::dialogHandler));
    return t;
  };
  optionsButton = dialog(L"TEST\nOPTIONS");
  configButton = dialog(L"TESTER\nCONFIG");
  // Without a pusher this pointer stays null, and enableDialogs relies on that to skip the button.
  if (pusher[0]) pusherConfigButton = dialog(L"PUSHER\nCONFIG");
  if (rpc_source != 0) {
    rpcConfigButton = dialog(L"RPC\nCONFIG");
    rpcButton = Toggle(grid, L"RPC OFF", L"RPC ON");
    rpcButton->addEventHandler(new ToggleButtonHandler<TestPanel>(this, &TestPanel::rpcHandler));
  }
  planButton = dialog(L"PLAN");
}

void TestPanel::makeTubeRow(JWindow *column) {
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_ROW, 2);
  JWindow *grid = MakeGrid(column, &gridArgs);
  MakeLabel(grid, &empty_arg_list, L"CAL");
  calNum = NumberLabel(grid, 3);
  // Makes the name button and the number label of one axis. They are stored by axis number, so the
  // order of the calls below settles just the order on the screen.
  auto axis = [&](int a, JString const &name) {
    axisButtons[a] = MakePushButton(grid, &empty_arg_list, name);
    axisButtons[a]->addEventHandler(new MouseEventHandler<TestPanel>(this, &TestPanel::axisHandler, PRESSES));
    numbers[a] = NumberLabel(grid, digitWidth);
    numbers[a]->setDelay(500, 30);
    // Releases are wanted here too, because numberHandler looks the tube up again when the button
    // comes up.
    numbers[a]->addEventHandler(new MouseEventHandler<TestPanel>(this, &TestPanel::numberHandler, PRESS_RELEASE));
  };
  if (SG.hasSecs()) axis(AXIS_SEC, SG.sec_name);
  axis(AXIS_ROW, SG.row_name.notNull() ? SG.row_name : JString(L"ROW"));
  axis(AXIS_COL, SG.col_name.notNull() ? SG.col_name : JString(L"COL"));
  MakeLabel(grid, &empty_arg_list, L" TIME ");
  calTime = NumberLabel(grid, 6);
}

void TestPanel::makeFlyRow(JWindow *column) {
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_ROW, 1);
  JWindow *grid = MakeGrid(column, &gridArgs);
  for (int i = 0; i < NUM_FLY; ++i) {
    fly[i] = MakePushButton(grid, &empty_arg_list, L"    ");
    fly[i]->setToolTipText(JString(FLY_TIP));
    fly[i]->addEventHandler(new MouseEventHandler<TestPanel>(this, &TestPanel::flyHandler, PRESS_RELEASE));
  }
}

void TestPanel::makeControls(JForm *form, JWindow *beside) {
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(form, &columnArgs);
  form->attach(column, SIDE_LEFT, beside);
  form->attachForm(column, SIDE_TOP);
  JArgList testerArgs;
  testerArgs.add(WA_SET_TEXT, L"TESTER ON");
  testerArgs.add(WA_SET_COLOR, GREEN);
  testerArgs.add(WA_HEIGHT, IsHighRes() ? 40 : 30);
  testerButton = MakeToggleButton(column, &testerArgs, L"TESTER OFF");
  testerButton->addEventHandler(new ToggleButtonHandler<TestPanel>(this, &TestPanel::testerHandler));
  if (pusher[0]) {
    jogButton = MakePushButton(column, &empty_arg_list, L"JOG");
    jogButton->setToolTipText(JString(JOG_TIP));
    jogButton->addEventHandler(new MouseEventHandler<TestPanel>(this, &TestPanel::jogHandler, PRESS_RELEASE));
    if (pusher[0]->isSlidingSupported()) {
      slideButton = MakePushButton(column, &empty_arg_list, L"SLIDE");
      slideButton->addEventHandler(new MouseEventHandler<TestPanel>(
          this, &TestPanel::slideHandler, PRESS_RELEASE | Event::MOUSE_DRAG));
    }
    pushButton = Toggle(column, L"PUSH");
    pushButton->addEventHandler(new ToggleButtonHandler<TestPanel>(this, &TestPanel::pushHandler));
  }
  JArgList acquireArgs;
  acquireArgs.add(WA_SET_TEXT, L"STORING");
  acquireArgs.add(WA_SET_COLOR, GREEN);
  // Limiting the toggle to a left press keeps the right button free for acquireMouseHandler, which
  // would otherwise also flip the acquire state.
  acquireArgs.add(WA_TOGGLE_MASK, Event::MOUSE_PRESS | Event::MOUSE_LEFT);
  acquireButton = MakeToggleButton(column, &acquireArgs, L"ACQUIRE");
  acquireButton->addEventHandler(new ToggleButtonHandler<TestPanel>(this, &TestPanel::acquireHandler));
  acquireButton->addEventHandler(new MouseEventHandler<TestPanel>(
      this, &TestPanel::acquireMouseHandler, Event::MOUSE_PRESS | Event::MOUSE_RIGHT));
}

void TestPanel::makeTable(JForm *form, JWindow *above) {
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(form, &columnArgs);
  form->attach(column, SIDE_TOP, above);
  form->attachForm(column, SIDE_LEFT, SIDE_BOTTOM);
  if (numEncoder > 0) MakeEncoderPanel(column, &empty_arg_list, this, 0, numEncoder);
  if (rpc_source != 0 && rpcSpeedShown) MakeRpcSpeed(column, &empty_arg_list, this, 0);
  JArgList promptArgs;
  promptArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  // The width is made up of "ACQUIRED " with 9 characters, " of " with 4 and two numbers: with a
  // digit width of 3 that is 19, enough for "ACQUIRED   5 of 120".
  acquired = MakeLabel(column, &promptArgs, L"ACQUIRED", 2 * digitWidth + 4 + 9);
  JArgList tableArgs;
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_NUM_DISP_ROW, planRows);
  tableArgs.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(column, &tableArgs);
  // ENTRY must be the first column added, since cellHandler knows it as column 0; the others are
  // found by the numbers that addCol returns.
  table->addCol(JString(L"ENTRY"), COL_WIDTH, digitWidth > 5 ? digitWidth : 5);
  if (SG.hasSecs()) colSec = table->addCol(SG.sec_name, COL_WIDTH, SG.sec_width > 3 ? SG.sec_width : 3);
  colRow = table->addCol(SG.row_name.notNull() ? SG.row_name : JString(L"ROW"), COL_WIDTH,
                         SG.row_width > 3 ? SG.row_width : 3);
  colCol = table->addCol(SG.col_name.notNull() ? SG.col_name : JString(L"COL"), COL_WIDTH,
                         SG.col_width > 3 ? SG.col_width : 3);
  // Six characters hold "YES(2)", the repeat form with a one-digit count.
  colDone = table->addCol(JString(L"DONE"), COL_WIDTH, 6);
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<TestPanel>(this, &TestPanel::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<TestPanel>(this, &TestPanel::tableMouseHandler));
}

void TestPanel::loadPlanOfOptions() {
  // A plan that can't be loaded by its stored name is replaced by the default plan.
  if (!plan.loadPlan(TestOpt.planFileName, true)) plan.loadDefaultPlan();
  refreshTable();
  PlanEntry *e = nullptr;
  if (plan.numEntry() > 0) {
    int i = plan.getCurEntry();
    // The current entry kept with the plan may lie outside it, so a bad index falls back to the
    // first entry.
    if (i < 0 || i >= plan.numEntry()) i = 0;
    e = plan.lookupTube(plan[i].row, plan[i].col, plan[i].sec);
  }
  onPlan = e != nullptr;
  if (e) {
    tube[0].row = e->row;
    tube[0].col = e->col;
    tube[0].sec = e->sec;
  }
  labelTubeID(0);
  centreOnCurrent();
}

// Gives the plan entry of the panel's tube, or null when that tube is off the plan. The onPlan
// test is needed because the plan keeps a current entry of its own even then. The pointer leads
// into the plan and must not be used after the plan is replaced.
PlanEntry *TestPanel::current() {
  if (!onPlan) return nullptr;
  int i = plan.getCurEntry();
  return i >= 0 && i < plan.numEntry() ? &plan[i] : nullptr;
}

void TestPanel::centreOnCurrent() {
  if (table && current()) table->setCurCenterRow(plan.getCurEntry());
}

// Used when the number of entries may have changed; a change of one tube's status just redraws its
// DONE cell and calls showCount.
void TestPanel::refreshTable() {
  if (table) table->update(plan.numEntry());
  showCount();
}

void TestPanel::showCount() {
  if (!acquired) return;
  int done = plan.getNumDone(), all = plan.numEntry();
  acquired->wprintf("ACQUIRED %*D of %*D", digitWidth, done, digitWidth, all);
  // An empty plan doesn't count as complete, although 0 of 0 would match. A complete one turns the
  // label white on red.
  bool complete = all > 0 && done == all;
  Colour(acquired, complete ? WHITE : BLACK, complete ? RED : WHITE);
}

// The table asks for its texts cell by cell and they are made from the plan on the spot, so the
// plan is the single copy of the data. Rows count from 0 and are shown from 1.
void TestPanel::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= plan.numEntry()) return;
  PlanEntry const &p = plan[row];
  if (col == 0) e->Set("%D", row + 1);
  else if (col == colSec) e->text = SG.tubeLabel(2, p.sec);
  else if (col == colRow) e->text = SG.tubeLabel(0, p.row);
  else if (col == colCol) e->text = SG.tubeLabel(1, p.col);
  else if (col == colDone) e->text = testpanel::DoneText(p.done);
}

void TestPanel::tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int) {
  if (!e || row < 0 || row >= plan.numEntry() || !(e->kind & Event::MOUSE_LEFT)) return;
  // The double click is dealt with first and returns, so changing the status doesn't also run the
  // selection below.
  if (e->isDoubleClick()) {
    if (QuestionBox(this, MB_YESNO, "Are you sure you want to manually change the DONE status?") != IDYES) return;
    PlanEntry *entry = &plan[row];
    plan.setIsDone(entry, !entry->isDone());
    t->drawCell(row, colDone);
    // The tube on the panel may be the one just changed, and its colour depends on the status.
    labelTubeID(0);
    showCount();
    return;
  }
  // Releases of the left button arrive here as well and must not select again.
  if (!(e->kind & Event::MOUSE_PRESS)) return;
  PlanEntry &p = plan[row];
  onPlan = plan.lookupTube(p.row, p.col, p.sec) != nullptr;
  tube[0].row = p.row;
  tube[0].col = p.col;
  tube[0].sec = p.sec;
  labelTubeID(0);
}

// Moves by step entries, forward when positive and back when negative, and carries the plan's
// answer over to the panel. With no tube to go to, the panel stays as it is.
void TestPanel::nextTube(int step) {
  PlanEntry *e = plan.getNextTube(step);
  if (!e) return;
  onPlan = true;
  tube[0].row = e->row;
  tube[0].col = e->col;
  tube[0].sec = e->sec;
  labelTubeID(0);
  centreOnCurrent();
}

// The other direction: the panel's numbers were changed, and the plan is searched for them. A tube
// that isn't planned is still shown, with onPlan false.
void TestPanel::lookupPanelTube() {
  onPlan = plan.lookupTube(tube[0].row, tube[0].col, tube[0].sec) != nullptr;
  labelTubeID(0);
  centreOnCurrent();
}

void TestPanel::setPlan(InspPlan const &given) {
  PlanEntry *e = current();
  // The tube's numbers are copied before the plan is assigned, because e points into the old plan.
  // After the assignment e serves just as a sign that there was a tube.
  int row = e ? e->row : -1, col = e ? e->col : -1, sec = e ? e->sec : -1;
  plan = given;
  refreshTable();
  PlanEntry *found = e ? plan.lookupTube(row, col, sec) : nullptr;
  // When the old tube isn't in the new plan, the first entry takes its place. With an empty plan
  // the panel keeps its numbers and is off the plan.
  if (!found && plan.numEntry() > 0) found = plan.lookupTube(plan[0].row, plan[0].col, plan[0].sec);
  onPlan = found != nullptr;
  if (found) {
    tube[0].row = found->row;
    tube[0].col = found->col;
    tube[0].sec = found->sec;
  }
  labelTubeID(0);
  centreOnCurrent();
  // Storing the name at once lets loadPlanOfOptions find this plan when the panel is next built.
  TestOpt.planFileName = plan.getFileName();
  TestOpt.store();
  plan.storePlan();
}
