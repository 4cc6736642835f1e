// The 200-series pusher's dialog: its form, the advanced mode with the log,
// the menus, OK and Cancel. The test bench's buttons are in pusherbench.cpp.
#include <spoolrun200/pusherconfigdlg.h>
#include <spoolrun200/spoolrunpusher.h>
#include <pushercommon/pushersettings.h>
#include <tavik/jbutton.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmemory.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jregistry.h>
#include <tavik/jtablewin.h>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {

ERRCODE const BAD_ADDRESS(18, 1000);
ERRCODE const INVALID_OPTIONS(18, 1001);
ERRCODE const ADVANCED_NOT_STORED(18, 1002);
ERRCODE const ADDRESS_NOT_STORED(18, 1006);
int const LABEL_WIDTH = 12;
int const FIELD_WIDTH = 16;
int const LOG_ROWS = 15;
size_t const STATE_CHARS = 15;
size_t const TEXT_CHARS = 99;
int const ANY_PRESS_RELEASE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                              Event::MOUSE_RIGHT;
int const LEFT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT;

// The place of an entry in BUTTONS is the id its handler receives, so the table must stay in the
// order of the B_ constants. Swapping two rows would make each button do the other's work.
struct ButtonSpec {
  wchar_t const *text;
  int mask;
};

// The test bench, four to a row; each acts on the pointer events of its mask.
ButtonSpec const BUTTONS[PusherConfigDlg::NUM_BUTTON] = {
    {L"CLEAR", LEFT_PRESS},
    {L"JOG SPD", ANY_PRESS_RELEASE},
    {L"JOG", ANY_PRESS_RELEASE},
    {L"SLIDE", Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_LEFT},
    {L"MOVE\nTO", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"MOVE\nBY", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"READ\nENC", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"SET POLY\nENCODER", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"SET MOTOR\nENCODER", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"SET POLY\nPOS", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"SET MOTOR\nPOS", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"SET TORQUE\nLIMIT", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"SET PEAK\nLIMIT", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"GET TORQUE\nLIMIT", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"CAL POLY\nENCODER", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
    {L"CAL MOTOR\nENCODER", Event::MOUSE_RELEASE | Event::MOUSE_LEFT},
};

JString AdvancedKey() {
  JString key;
  key.set("%U\\SpoolRun-200 Config", CONFIG_SUBKEY);
  return key;
}

std::string Cut(std::string const &text, size_t n) { return text.size() > n ? text.substr(0, n) : text; }

// The range button's last valid value, shown again when it holds an entry outside its range.
template <class T> T TakeValue(JRangeBtn<T> *b) {
  if (b->isInvalid()) b->updateText();
  return b->getValue();
}

} // namespace

// Leading white space is skipped by wcstod, and spaces or tabs may follow the number. "12.5 "
// gives 12.5, while "12.5in", an empty text and a null string are turned down with the value left
// unchanged.
bool ParseTypedReal(JString const &text, double *value) {
  wchar_t const *start = text;
  if (!start) return false;
  wchar_t *end = nullptr;
  double v = wcstod(start, &end);
  if (end == start) return false;
  while (*end == L' ' || *end == L'\t') ++end;
  if (*end) return false;
  *value = v;
  return true;
}

// Works as ParseTypedReal does, for whole decimal numbers: "12.5" fails because ".5" is left over.
bool ParseTypedInt(JString const &text, int *value) {
  wchar_t const *start = text;
  if (!start) return false;
  wchar_t *end = nullptr;
  // wcstoll sets errno on overflow but does not clear it on success, so an old ERANGE would turn
  // down a good number.
  errno = 0;
  // A long has only 32 bits on Windows, so the wider type is needed to see that a number is too
  // big: 3000000000 is read in full and then fails against INT_MAX, 2147483647.
  long long v = wcstoll(start, &end, 10);
  if (end == start || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  while (*end == L' ' || *end == L'\t') ++end;
  if (*end) return false;
  *value = static_cast<int>(v);
  return true;
}

// Any registry failure, such as a key not yet created, counts as the plain mode. The constructor
// calls this before it builds the form, so an exception here would keep the dialog from opening.
bool PusherConfigDlg::LoadAdvanced() {
  try {
    JRegistry registry;
    registry.openKey(HKEY_CURRENT_USER, AdvancedKey());
    bool on = false;
    registry.loadValue(L"VIEW ADVANCED", &on);
    return on;
  } catch (TavikException &) {
    return false;
  }
}

// Creates the key where LoadAdvanced only opens it, so the first store works as well. Failures are
// passed on to the caller, which reports them.
void PusherConfigDlg::StoreAdvanced(bool on) {
  JRegistry registry;
  registry.createKey(HKEY_CURRENT_USER, AdvancedKey());
  registry.storeValue(L"VIEW ADVANCED", on ? 1 : 0);
}

// ------------------------------------------------------------ building

PusherConfigDlg::PusherConfigDlg(JWindow *parent, SpoolRunPusher *p)
    : JDialog(parent, L"SpoolRun-200", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), pusher(p), advanced(LoadAdvanced()),
      column(nullptr), disabledBox(nullptr), addressPrompt(nullptr), closePsi(nullptr), polySpi(nullptr),
      driveSpi(nullptr), driveAccel(nullptr), driveDecel(nullptr), buttons(), openButton(nullptr),
      closeButton(nullptr), logTable(nullptr), slideStartY(0) {
  // The order matters from here on: the form is built before it is filled, and the modified marks
  // are cleared after filling, so that loading the values does not count as an edit. The pusher is
  // told of the dialog last, when all its windows exist.
  init(nullptr, &empty_arg_list);
  // Probe numbers start at 0 inside the program and at 1 for the user.
  setCaption("SpoolRun-200 %d", pusher->probeNum() + 1);
  openButton = addPushButton(L"OPEN", SIDE_RIGHT);
  closeButton = addPushButton(L"CLOSE", SIDE_RIGHT);
  for (JWindow *b : {openButton, closeButton})
    b->addEventHandler(new MouseEventHandler<PusherConfigDlg>(this, &PusherConfigDlg::airHandler, LEFT_PRESS));
  makeForm();
  fillForm();
  configureAll(false);
  clearAllModified();
  pusher->setDialog(this);
}

// The pusher outlives the dialog, so its pointer must be cleared before the dialog goes.
PusherConfigDlg::~PusherConfigDlg() { pusher->setDialog(nullptr); }

// Builds everything inside column, and runs again for each rebuild. The OPEN and CLOSE buttons are
// made in the constructor, outside column, and so stay through a change of mode.
void PusherConfigDlg::makeForm() {
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makePusherFrame();
  // After a rebuild these still point at deleted windows. showJogSpeed, addLogLine and clearLog
  // take null to mean that the advanced part is absent, so the pointers must be cleared before the
  // early return below.
  for (JWindow *&b : buttons) b = nullptr;
  logTable = nullptr;
  if (!advanced) return;
  makeAdvancedFrame();
  makeLog();
}

void PusherConfigDlg::makePusherFrame() {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "Pusher");
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeRowCol(frame, &gridArgs);
  JArgList checkArgs;
  checkArgs.add(WA_CHECK_BOX, true);
  disabledBox = MakeToggleButton(grid, &checkArgs, L"Disabled");
  JArgList addressArgs;
  addressArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  addressPrompt = MakeEditPrompt(grid, &addressArgs, JString(L"TCP/IP Address"), LABEL_WIDTH, FIELD_WIDTH);
  // The starting values in these range buttons do not last: fillForm puts in the pusher's own
  // right after makeForm.
  closePsi = MakeRangeBtn<double>(grid, &empty_arg_list, "Close PSI", LABEL_WIDTH, FIELD_WIDTH, 0.0, 0.0, 135.0, 0.1,
                                  "%.1f");
  polySpi = MakeRangeBtn<int>(grid, &empty_arg_list, "Poly SPI", LABEL_WIDTH, FIELD_WIDTH, 1, 1, 20000, 1, "%D");
  driveSpi = MakeRangeBtn<int>(grid, &empty_arg_list, "Drive SPI", LABEL_WIDTH, FIELD_WIDTH, 1, 1, 20000, 1, "%D");
  driveAccel = MakeRangeBtn<int>(grid, &empty_arg_list, "Drive Accel", LABEL_WIDTH, FIELD_WIDTH, 100, 100, 20000, 100,
                                 "%D in/s^2");
  driveDecel = MakeRangeBtn<int>(grid, &empty_arg_list, "Drive Decel", LABEL_WIDTH, FIELD_WIDTH, 100, 100, 20000, 100,
                                 "%D in/s^2");
}

void PusherConfigDlg::makeAdvancedFrame() {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "Advanced");
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 4);
  JWindow *grid = MakeGrid(frame, &gridArgs);
  for (int b = 0; b < NUM_BUTTON; ++b) {
    JPushButton *button = MakePushButton(grid, &empty_arg_list, BUTTONS[b].text);
    button->addEventHandler(
        new MouseEventHandler<PusherConfigDlg>(this, &PusherConfigDlg::buttonHandler, BUTTONS[b].mask, b));
    buttons[b] = button;
  }
  static_cast<JLabel *>(buttons[B_JOG_SPD])->setDelay(500, 30);
  showJogSpeed();
}

void PusherConfigDlg::makeLog() {
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, LOG_ROWS);
  tableArgs.add(WA_BORDERWIDTH, 1);
  logTable = MakeTableWin(column, &tableArgs);
  logTable->addCol(JString(L"LINE"), COL_WIDTH, 5, COL_BUTTON, 1);
  logTable->addCol(JString(L"TIME"), COL_WIDTH, 8);
  logTable->addCol(JString(L"STATE"), COL_WIDTH, 14, COL_ALIGN, 1);
  logTable->addCol(JString(L"RESP"), COL_WIDTH, 70, COL_ALIGN, 1);
  logTable->addEventHandler(
      new TableWinCellEventHandler<PusherConfigDlg>(this, &PusherConfigDlg::logCellHandler));
  // The lines are held in log, not in the table, so they outlast a rebuild. The new table only
  // needs their number and asks logCellHandler for the text.
  logTable->setNumRow(static_cast<int>(log.size()));
}

// Shows the pusher's current settings, not the registry's, so calibrated values and entries taken
// by copyForm come back after a rebuild.
void PusherConfigDlg::fillForm() {
  PusherParam const &o = pusher->param();
  disabledBox->setState(pusher->isDisabled(), false, false);
  addressPrompt->setText(pusher->getAddress());
  closePsi->setValue(o.closePsi);
  polySpi->setValue(o.polySpi);
  driveSpi->setValue(o.driveSpi);
  driveAccel->setValue(o.driveAccel);
  driveDecel->setValue(o.driveDecel);
}

// Deleting column takes every field with it, so entries not yet copied into the pusher are lost.
// setAdvanced calls copyForm first for that reason.
void PusherConfigDlg::rebuild() {
  delete column;
  makeForm();
  fillForm();
  // The new form's natural size makes the dialog's size again.
  column->configureAll(false);
  column->reconfigureContainers();
}

void PusherConfigDlg::showJogSpeed() {
  if (buttons[B_JOG_SPD])
    static_cast<JLabel *>(buttons[B_JOG_SPD])->wprintf("JOG SPD\n%.2f", pusher->param().jogSpeed);
}

// ------------------------------------------------------------ the form

bool PusherConfigDlg::copyForm() {
  PusherParam &o = pusher->param();
  o.closePsi = TakeValue(closePsi);
  o.polySpi = TakeValue(polySpi);
  o.driveSpi = TakeValue(driveSpi);
  o.driveAccel = TakeValue(driveAccel);
  o.driveDecel = TakeValue(driveDecel);
  pusher->setDisabled(disabledBox->getState());
  JString address;
  if (!TakeTypedAddress(addressPrompt, this, BAD_ADDRESS, address)) return false;
  pusher->setAddress(address);
  return true;
}

// ------------------------------------------------------------ the log

void PusherConfigDlg::addLogLine(char const *format, ...) {
  // In plain mode there is no table, and the line is dropped, not kept for later.
  if (!logTable) return;
  JString formatted;
  va_list args;
  va_start(args, format);
  // The formats use the toolkit's own %D, which standard printf functions do not take as an int.
  formatted._vsprint(format, args);
  va_end(args);
  char text[TEXT_CHARS + 1] = {};
  formatted.getString(text, sizeof text);
  // The time is taken as the line is added, since the TIME column is worked out from the gaps
  // between lines. The state is the text of the last jog, cut to 15 characters.
  log.push_back({get_time(), Cut(state, STATE_CHARS), Cut(text, TEXT_CHARS)});
  logTable->update(static_cast<int>(log.size()));
  logTable->assureLastRowVisible();
}

void PusherConfigDlg::clearLog() {
  log.clear();
  if (logTable) logTable->update(0);
}

// The table keeps no text and asks for each cell through this handler. The row is checked against
// log, because a request for a row that is no longer there would read past its end.
void PusherConfigDlg::logCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= static_cast<int>(log.size())) return;
  PusherLogLine const &line = log[static_cast<size_t>(row)];
  switch (col) {
  case LOG_LINE: e->text.set("%5d", row + 1); break;
  // Time since the line before, not the time of day: lines added at 10.0 and 10.25 show 0.0000 and
  // 0.2500. The first row has no line before it and shows zero.
  case LOG_TIME: e->text.set("%8.4f", row == 0 ? 0.0 : line.time - log[static_cast<size_t>(row) - 1].time); break;
  case LOG_STATE: e->text = line.state.c_str(); break;
  case LOG_RESP: e->text = line.text.c_str(); break;
  }
}

// ------------------------------------------------------------ menus

void PusherConfigDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&View", MENU_ITEM, L"Advanced Mode", CMD_ADVANCED, MENU_END_POPUP, MENU_POPUP,
                  L"&Util", MENU_ITEM, L"Update Firmware ...", CMD_FIRMWARE, MENU_SEPARATOR, MENU_ITEM,
                  L"Mark Reverse Limit", CMD_MARK_LIMIT, MENU_ITEM, L"Clear Limits", CMD_CLEAR_LIMITS, MENU_ITEM,
                  L"Null Encoder", CMD_NULL_ENCODER, MENU_END_POPUP, MENU_END);
}

// The check mark is set from the current mode when the menu is about to show, so setAdvanced need
// not touch the menu. Popups are passed over, as the command can be found from the menu bar.
void PusherConfigDlg::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu()) return;
  CheckMenuItem(menu, CMD_ADVANCED, MF_BYCOMMAND | (advanced ? MF_CHECKED : MF_UNCHECKED));
}

void PusherConfigDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends 0 here for a menu item and 1 for an accelerator key; higher codes are notices
  // from controls and are not commands.
  if (code > 1) return;
  switch (id) {
  case CMD_ADVANCED: setAdvanced(!advanced); break;
  case CMD_FIRMWARE: updateFirmware(); break;
  case CMD_MARK_LIMIT: pusher->markReverseLimit(); break;
  case CMD_CLEAR_LIMITS: pusher->clearLimits(); break;
  case CMD_NULL_ENCODER: pusher->nullEncoder(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void PusherConfigDlg::setAdvanced(bool on) {
  advanced = on;
  // A failed store is reported but does not stop the change: the mode still applies to this dialog
  // and is only forgotten for the next one.
  try {
    StoreAdvanced(advanced);
  } catch (TavikException &e) {
    e.popupMessage(ADVANCED_NOT_STORED, "Could not store to registry.");
  }
  setIsModified(true);
  // Must come before rebuild, which deletes the fields and fills the new ones from the pusher. If
  // the address is turned down, the rebuilt form shows the pusher's old address again.
  copyForm();
  rebuild();
}

// ------------------------------------------------------------ OK and Cancel

bool PusherConfigDlg::accept() {
  // copyForm runs first, as an argument, and its result decides with the other checks whether the
  // form is accepted. Storing the pusher's registry values is handed over as a function, so that a
  // failure there can be reported under its own code.
  if (!AcceptPusherForm(this, copyForm(), INVALID_OPTIONS, [this] { pusher->storeRegistry(); }, ADDRESS_NOT_STORED))
    return false;
  // Reached only once the form is accepted, so a refused form leaves the stored parameters as they
  // were.
  pusher->param().store();
  pusher->enableTestPanel();
  return true;
}

void PusherConfigDlg::okHandler() {
  if (accept()) JDialog::okHandler();
}

// Staying leaves everything as it is, and saving takes the same path as OK, so a form that is not
// accepted keeps the dialog open.
void PusherConfigDlg::cancelHandler() {
  CancelChoice choice = AskAtCancel(this);
  if (choice == CANCEL_STAY) return;
  if (choice == CANCEL_SAVE) {
    okHandler();
    return;
  }
  // The bench buttons and copyForm have already changed the pusher, so closing the window alone
  // would leave those changes in force. Loading the stored settings again takes them back.
  pusher->reloadSettings();
  JDialog::cancelHandler();
}
