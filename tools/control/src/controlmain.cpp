/*
 * Runs the emulator's window around one ControlOptions object, which holds the address and both
 * payloads. Prompts, unit and leg are copied into it by readControls, before a send or on close,
 * whereas table edits change it at once through the cell handlers. Buttons and toggles lead to the
 * send methods, which build a packet and pass it to send(), where the answer is awaited and
 * logged. init() must run before the other methods, as the constructor leaves the control pointers
 * null.
 */
#include <control/controlmain.h>
#include <control/tubetable.h>
#include <tavik/jaboutdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>

using namespace control;

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
int const PLANT_CHARS = 31;
int const COMP_CHARS = 15;
int const LEFT_RELEASE = Event::MOUSE_LEFT | Event::MOUSE_RELEASE;
int const ANY_PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;

// The text for the off state is the button's own label; the on state's text and green colour
// travel as arguments.
JToggleButton *BigToggle(JWindow *parent, wchar_t const *off, wchar_t const *on) {
  JArgList args;
  args.add(WA_SET_COLOR, GREEN);
  args.add(WA_SET_TEXT, on);
  return MakeToggleButton(parent, &args, off);
}

} // namespace

JString ControlLogEntry(int number, JString const &what, bool ok, JString const &reply) {
  JString entry;
  // "%S" takes the address of a JString. Number 0 with "Send Summary", success and no reply gives
  // "0) Send Summary SUCCESS" and an empty line.
  entry.set("%d) %S ", number, &what);
  entry.append("%s\n", ok ? "SUCCESS" : "FAIL");
  if (reply.notNull()) entry.append("%S\n", &reply);
  entry.append("\n");
  return entry;
}

ControlMain *MakeControlMain() {
  auto *w = new ControlMain;
  JArgList list;
  list.add(WA_BUTTON_BAR, 1);
  list.add(WA_MESSAGE_BOX, 1);
  w->init(nullptr, &list);
  return w;
}

ControlMain::ControlMain()
    : JMainWin(L"Control"), nextEntry(0), addressPrompt(nullptr), plantPrompt(nullptr), compPrompt(nullptr),
      unitButton(nullptr), legBox(nullptr), table(nullptr), summaryButton(nullptr), tubeButton(nullptr),
      testersToggle(nullptr), acquireToggle(nullptr), log(nullptr), clockField(-1), tableFont(nullptr) {}

ControlMain::~ControlMain() {
  // The timer's handler holds a pointer to this window, so it is stopped before anything else
  // goes. The font is a GDI object this window owns; it is null when init() never ran.
  clock.stop();
  if (tableFont) DeleteObject(tableFont);
}

void ControlMain::init(JWindow *parent, JArgList *list) {
  // Loaded first, because showOptions() below fills the controls from these values.
  options.load();
  setResizeBorder(false);
  JMainWin::init(parent, list);
  mainForm()->setDefaultOffset(10);
  JArgList upper;
  upper.add(WA_TEXT_CASE, 1);
  // The title bar belongs to the main window, so this comes after the base class's init().
  addressPrompt = MakeEditPrompt(titleBar(), &upper, JString(L"ACQ IP"), 15);
  addButton(addressPrompt, SIDE_LEFT);
  addMessageWin(12, SIDE_LEFT);
  clockField = addMessageWin(19, SIDE_RIGHT);
  makeControls();
  // Needs every control that makeControls() creates, since it uses their pointers without a test.
  showOptions();
  // Started after clockField has its number, which tick() writes to.
  clock.setHandler(new TimerEventHandler<ControlMain>(this, &ControlMain::tick));
  clock.start(1000);
  configureAll(false);
}

// Creates the controls from top to bottom, because each attachment names a neighbour that must
// exist already: summary, table below it, buttons below the table, log below the buttons.
void ControlMain::makeControls() {
  JForm *form = mainForm();
  JArgList box;
  box.add(WA_HEIGHT, 100);
  box.add(WA_BORDERWIDTH, 1);
  box.add(WA_MARGIN_WIDTH, 5);
  box.add(WA_MARGIN_HEIGHT, 5);
  JRowPack *summary = MakeRowPack(form, &box);
  plantPrompt = MakeEditPrompt(summary, &empty_arg_list, JString(L"Plant"), 5, 32);
  unitButton = MakeRangeBtn<int>(summary, &empty_arg_list, "Unit", 3, 0, 0, 999, 1, "%3d");
  summary->newLine();
  compPrompt = MakeEditPrompt(summary, &empty_arg_list, JString(L"Comp"), 5, 10);
  legBox = MakeComboBox(summary, &empty_arg_list, JString(L"Leg"), 6);
  // The item numbers 0 and 1 are the leg values of the summary payload; readControls() and
  // showOptions() rely on that match.
  legBox->addString(0, L"OUTLET");
  legBox->addString(1, L"INLET");
  form->attachForm(summary, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);

  makeTable(form);
  form->attach(table, SIDE_TOP, summary);
  form->attachForm(table, SIDE_LEFT, SIDE_RIGHT);

  JArgList row;
  row.add(WA_NUM_GRID_ROW, 1);
  row.add(WA_BORDERWIDTH, 1);
  JWindow *buttons = MakeGrid(form, &row);
  JArgList margins;
  margins.add(WA_MARGIN_WIDTH, 10);
  margins.add(WA_MARGIN_HEIGHT, 10);
  summaryButton = MakePushButton(buttons, &margins, L"SEND SUMMARY");
  tubeButton = MakePushButton(buttons, &margins, L"SEND TUBE ID");
  for (JWindow *b : {summaryButton, tubeButton})
    b->addEventHandler(new MouseEventHandler<ControlMain>(this, &ControlMain::pushHandler, LEFT_RELEASE));
  testersToggle = BigToggle(buttons, L"TESTERS OFF", L"TESTER ON");
  acquireToggle = BigToggle(buttons, L"ACQUIRE", L"ACQUIRING");
  for (JToggleButton *t : {testersToggle, acquireToggle})
    t->addEventHandler(new ToggleButtonHandler<ControlMain>(this, &ControlMain::toggleHandler));
  form->attach(buttons, SIDE_TOP, table);
  form->attachForm(buttons, SIDE_LEFT, SIDE_RIGHT);

  JArgList text;
  text.add(WA_BORDERWIDTH, 1);
  text.add(WA_FONT, DEFAULT_FIXED_FONT);
  text.add(WA_NUM_LINE, 8);
  text.add(WA_NUM_CHAR, 72);
  text.add(WA_VERT_SCROLL, true);
  log = MakeEditControl(form, &text);
  form->attach(log, SIDE_TOP, buttons);
  // The log alone is tied to the bottom edge, so it takes the height the others leave.
  form->attachForm(log, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
}

void ControlMain::makeTable(JWindow *parent) {
  tableFont = CreateFontW(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_NUM_DISP_ROW, NUM_PROBE);
  args.add(WA_VERTICAL_SCROLLBAR, 0);
  args.add(WA_FONT, tableFont);
  args.add(WA_TABLE_MODE, TM_VIEW);
  table = MakeTableWin(parent, &args);
  for (int c = 0; c < NUM_COL; ++c) {
    JString title(COLUMNS[c].title);
    // The comment is the one column open to typing, while the table as a whole is for viewing.
    // Number and flag cells change through mouse presses instead.
    if (c == COL_COMMENT) table->addCol(title, COL_WIDTH, COLUMNS[c].width, COL_MODE, TM_EDIT, COL_ALIGN, 1);
    else table->addCol(title, COL_WIDTH, COLUMNS[c].width);
  }
  table->setNumRow(NUM_PROBE);
  // The table gets its texts by asking cellHandler, so the payload in options stays the single
  // copy of the data.
  table->addEventHandler(new TableWinCellEventHandler<ControlMain>(this, &ControlMain::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<ControlMain>(this, &ControlMain::cellMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<ControlMain>(this, &ControlMain::titleMouseHandler));
}

void ControlMain::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"E&xit ...", CONTROL_CMD_EXIT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Help",
        MENU_ITEM, L"&About Quellaform", CONTROL_CMD_ABOUT,
      MENU_END_POPUP,
      MENU_END);
}

void ControlMain::menuHandler(unsigned id, unsigned) {
  if (id == CONTROL_CMD_EXIT) {
    // Closing goes through the application object, which may be absent.
    if (App) App->close();
  } else if (id == CONTROL_CMD_ABOUT) {
    ShowAboutDlg(this, JString(L"About Tolvaran Quellaform 32"), JString(L"KTA CWS Version 1.0"), -1);
  }
}

void ControlMain::closeHandler() {
  // The controls are read and the options stored before the base class closes the window, while
  // the controls can still be asked.
  readControls();
  options.store();
  JMainWin::closeHandler();
}

// ---------------------------------------------------------------- options and controls

void ControlMain::showOptions() {
  ControlSummaryPacket const &s = options.summary;
  addressPrompt->setText(options.address);
  plantPrompt->setText(ControlFieldText(s.plant, sizeof s.plant));
  compPrompt->setText(ControlFieldText(s.component, sizeof s.component));
  // A leg value other than 1, for instance from an odd file, shows as item 0, and the next
  // readControls() then stores 0.
  legBox->setCurItem(s.leg == 1 ? 1 : 0, false);
  unitButton->setValue(s.unit);
  // Makes the table fetch its cells again from options.tubes.
  table->update(NUM_PROBE);
}

// Leaves the tubes alone, since the table's handlers have already written them. PutText zeroes the
// rest of a field, so a shorter name leaves no tail of the longer one before it.
void ControlMain::readControls() {
  ControlSummaryPacket &s = options.summary;
  options.address = addressPrompt->getText();
  PutText(s.plant, sizeof s.plant, PLANT_CHARS, plantPrompt->getText());
  PutText(s.component, sizeof s.component, COMP_CHARS, compPrompt->getText());
  s.leg = legBox->getCurItem() == 1 ? 1 : 0;
  s.unit = unitButton->getValue();
}

// ---------------------------------------------------------------- sends

void ControlMain::send(ControlPacket const &packet, JString const &what) {
  JString reply;
  // Blocks until the link answers or fails, so the window handles no input meanwhile. The number
  // advances after a failure too; the log then shows "FAIL" under its own number.
  bool ok = packet.send(options.address, reply);
  log->appendText(ControlLogEntry(nextEntry, what, ok, reply));
  ++nextEntry;
}

void ControlMain::sendSummary() {
  // Must come before the packet is built, which takes the summary as it stands at that moment.
  readControls();
  send(ControlPacket(options.summary), JString(L"Send Summary"));
}

void ControlMain::sendTubeInfo() {
  readControls();
  send(ControlPacket(options.tubes), JString(L"Send Tube Info"));
}

void ControlMain::sendTestersOn(bool on) {
  // The packet uses nothing from the summary, but the address is read here as well, so a newly
  // typed one takes effect at once.
  readControls();
  mprintf("Send onoff");
  ControlPacket packet(CONTROL_TESTERS_ON);
  packet.payload.ints[0] = on ? 1 : 0;
  JString what;
  what.set("Send Testers %s", on ? "ON" : "OFF");
  send(packet, what);
}

void ControlMain::sendAcquire(bool start) {
  readControls();
  ControlPacket packet(CONTROL_START_STOP);
  // The start or stop choice is the first payload integer, 1 or 0, as with the testers.
  packet.payload.ints[0] = start ? 1 : 0;
  JString what;
  what.set("Send Acquire Data %s", start ? "START" : "STOP");
  send(packet, what);
}

void ControlMain::pushHandler(JWindow *w, MouseEvent *) {
  if (w == summaryButton) sendSummary();
  else if (w == tubeButton) sendTubeInfo();
}

void ControlMain::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  // The event carries the toggle's state, which becomes the on or off, start or stop of the
  // message.
  if (e->button == testersToggle) sendTestersOn(e->state);
  else if (e->button == acquireToggle) sendAcquire(e->state);
}

void ControlMain::tick(JTimer *) {
  JDateTime now;
  mprintf(clockField, "%t", &now);
}

// ---------------------------------------------------------------- the table

void ControlMain::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::SET_TEXT) {
    // Typed text matters for the comment column alone; text set in another column is dropped.
    if (col == COL_COMMENT) SetComment(options.tubes, row, e->text);
    return;
  }
  // The row is checked before it indexes the probes below.
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= NUM_PROBE) return;
  e->text = CellText(options.tubes, row, col);
  // This column has no text, so the green background is what shows an enabled probe.
  if (col == COL_EN && options.tubes[row].enabled) e->background = GREEN;
}

void ControlMain::cellMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  // Releases are dropped here, so one click changes a cell once.
  if (!e || !(e->kind & Event::MOUSE_PRESS) || !(e->kind & ANY_PRESS)) return;
  // All rows are redrawn after a change, so the display needn't know which cells the press
  // touched.
  if (PressCell(options.tubes, row, col, e->kind, e->modifiers)) table->update(NUM_PROBE);
}

void ControlMain::titleMouseHandler(JTableWin *, MouseEvent *e, int col) {
  // The event kind is passed on unfiltered; PressTitle decides whether it counts, and nothing is
  // redrawn when it reports no change.
  if (e && PressTitle(options.tubes, col, e->kind)) table->update(NUM_PROBE);
}
