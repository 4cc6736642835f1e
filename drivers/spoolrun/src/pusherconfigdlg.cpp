/*
 * Shows and edits one probe's speed range, address and disabled flag in a modal form, with a
 * register view below it in advanced mode. Options are changed in a private copy of PusherOpt,
 * which replaces the global one at OK. The address and the disabled flag go straight into the
 * pusher when the form is read, so Cancel has to put them back from the registry. Presses in the
 * register view write to or read from the pusher at once, whatever button closes the dialog later.
 */
#include <spoolrun/pusherconfigdlg.h>
#include <pushercommon/pushersettings.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmacro.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>

using namespace registerwire;

namespace {

// The numbers 1002 to 1004 under 11 are in use in spoolrunpusher.cpp, so a new code must avoid
// those as well.
ERRCODE const BAD_ADDRESS(11, 1000);
ERRCODE const INVALID_OPTIONS(11, 1001);
ERRCODE const ADDRESS_NOT_STORED(11, 1005);
int const LABEL_WIDTH = 12;
COLORREF const HEX_BACKGROUND = RGB(128, 255, 255);

struct ModeSpec {
  wchar_t const *name;
  int mode;
  double min, max; // the fixed range (user defined: none)
};
// The order here is the order in the combo box, while the item's id is the mode stored in the
// options. The two differ: "R6" is at index 1 with mode 2, and "User Defined" is at index 2 with
// mode 0.
ModeSpec const MODES[] = {{L"SpoolRun", SpoolRunProbeOptions::SPOOLRUN, 0.0, 110.0},
                          {L"R6", SpoolRunProbeOptions::R6, 0.0, 40.0},
                          {L"User Defined", SpoolRunProbeOptions::USER_DEFINED, 0.0, 0.0}};

} // namespace

// Bits run from the highest on the left: column 1 is bit 15, column 16 is bit 0. The ADDR and HEX
// columns give -1, which the handlers use to tell them from bit columns.
int RegisterColumnBit(int col) { return col >= 1 && col <= 16 ? 16 - col : -1; }

// The bit is numbered within its byte: column 1 (bit 15) gives HI over 7, column 9 (bit 7) gives
// LO over 7.
JString RegisterColumnTitle(int col) {
  int bit = RegisterColumnBit(col);
  JString title;
  if (bit >= 0) title.set("%s\n%d", bit >= 8 ? "HI" : "LO", bit % 8);
  return title;
}

// The record's own range is the starting value, and a fixed mode replaces it. An unknown mode, say
// 7, matches no entry and so shows the record's range as the user defined mode does.
void ModeSpeeds(SpoolRunProbeOptions const &record, double *min, double *max) {
  *min = record.minSpeed;
  *max = record.maxSpeed;
  for (ModeSpec const &m : MODES)
    if (m.mode == record.mode && m.mode != SpoolRunProbeOptions::USER_DEFINED) {
      *min = m.min;
      *max = m.max;
    }
}

JString PusherConfigDlg::IPSetupPath() { return ReplaceMacros(L"[TOLVARAN_DIR]\\netburner\\IPSetup.exe"); }

// ------------------------------------------------------------ building

PusherConfigDlg::PusherConfigDlg(JWindow *parent, SpoolRunPusher *p)
    : JDialog(parent, L"SpoolRun-100", DIALOG_MESSAGE_WIN | DIALOG_MESSAGE_BESIDE_BUTTONS), pusher(p), copy(PusherOpt),
      registers(), column(nullptr), disabledBox(nullptr), modeBox(nullptr), addressPrompt(nullptr),
      minSpeed(nullptr), maxSpeed(nullptr), registerTable(nullptr) {
  init(nullptr, &empty_arg_list);
  // Probes count from 0 inside the program and from 1 in the caption.
  setCaption("SpoolRun-100 %d", pusher->probeNum() + 1);
  makeForm();
  fillForm();
  configureAll(false);
  // Comes last, so that filling the form does not count as a change by the user.
  clearAllModified();
}

PusherConfigDlg::~PusherConfigDlg() {}

// A probe number outside the table edits the record of probe 0 in the copy, so the reference is
// valid for whatever number the pusher has.
SpoolRunProbeOptions &PusherConfigDlg::record() {
  int p = pusher->probeNum();
  return copy.probes[p >= 0 && p < PusherOptions::NUM_PROBES ? p : 0];
}

void PusherConfigDlg::makeForm() {
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);

  JFrame *frame = MakeFrame(column, &empty_arg_list, "Pusher");
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeRowCol(frame, &gridArgs);
  JArgList checkArgs;
  checkArgs.add(WA_CHECK_BOX, true);
  disabledBox = MakeToggleButton(grid, &checkArgs, L"Disabled");
  modeBox = MakeComboBox(grid, &empty_arg_list, JString(L"Mode"), LABEL_WIDTH, 15);
  for (ModeSpec const &m : MODES) modeBox->addString(m.mode, m.name);
  modeBox->addEventHandler(new ComboBoxHandler<PusherConfigDlg>(this, &PusherConfigDlg::modeHandler));
  JArgList addressArgs;
  addressArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  addressPrompt = MakeEditPrompt(grid, &addressArgs, JString(L"TCP/IP Address"), LABEL_WIDTH, 15);
  minSpeed = MakeRangeBtn<double>(grid, &empty_arg_list, "Min Speed", LABEL_WIDTH, 8, 0.0, 0.0, 200.0, 0.1, "%.1f");
  maxSpeed = MakeRangeBtn<double>(grid, &empty_arg_list, "Max Speed", LABEL_WIDTH, 8, 0.0, 0.0, 200.0, 0.1, "%.1f");
  // After a rebuild the old table is gone with its column. The pointer must be null, not left
  // over, when advanced mode is off.
  registerTable = nullptr;
  if (copy.advanced) makeRegisters();
}

void PusherConfigDlg::makeRegisters() {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "Registers");
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, NUM_REGISTERS);
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_VERTICAL_SCROLLBAR, false);
  registerTable = MakeTableWin(frame, &tableArgs);
  registerTable->addCol(JString(L"ADDR"), COL_WIDTH, 4, COL_BUTTON, 1);
  // These sixteen columns must stay between ADDR and HEX, since RegisterColumnBit works out the
  // bit from the column's position.
  for (int col = 1; col <= 16; ++col) registerTable->addCol(RegisterColumnTitle(col), COL_WIDTH, 1, COL_ALIGN, 0);
  registerTable->addCol(JString(L"HEX"), COL_WIDTH, 4, COL_BACKGROUND, HEX_BACKGROUND);
  registerTable->setNumRow(NUM_REGISTERS);
  registerTable->addEventHandler(
      new TableWinCellEventHandler<PusherConfigDlg>(this, &PusherConfigDlg::registerCellHandler));
  registerTable->addEventHandler(
      new TableWinMouseEventHandler<PusherConfigDlg>(this, &PusherConfigDlg::registerMouseHandler));
}

void PusherConfigDlg::fillForm() {
  disabledBox->setState(pusher->isDisabled(), false, false);
  modeBox->setCurItem(record().mode);
  addressPrompt->setText(pusher->getAddress());
  showSpeeds();
}

// A fixed mode's range is displayed but cannot be edited. The record's own numbers stay untouched
// here until copyForm reads the fields, so choosing R6 and then "User Defined" brings the record's
// range back.
void PusherConfigDlg::showSpeeds() {
  double min = 0, max = 0;
  ModeSpeeds(record(), &min, &max);
  minSpeed->setValue(min);
  maxSpeed->setValue(max);
  bool byHand = record().mode == SpoolRunProbeOptions::USER_DEFINED;
  minSpeed->enableWindow(byHand);
  maxSpeed->enableWindow(byHand);
}

// Everything in the form hangs below the column, so the pointers to its controls are stale until
// makeForm has set them again. Values not yet taken by copyForm are lost, because fillForm reads
// the copy and the pusher.
void PusherConfigDlg::rebuild() {
  delete column;
  makeForm();
  fillForm();
  // The new form's natural size makes the dialog's size again.
  column->configureAll(false);
  column->reconfigureContainers();
}

// ------------------------------------------------------------ the form

void PusherConfigDlg::modeHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  record().mode = modeBox->getCurItem();
  showSpeeds();
}

bool PusherConfigDlg::copyForm() {
  SpoolRunProbeOptions &r = record();
  for (JRangeBtn<double> *b : {minSpeed, maxSpeed})
    if (b->isInvalid()) b->updateText();
  // In a fixed mode this puts the displayed range into the record, for example 0 to 40 for R6.
  // SpoolRunPusher::move scales by the record's maxSpeed without looking at the mode, so the
  // mode's range reaches it through here.
  r.minSpeed = minSpeed->getValue();
  r.maxSpeed = maxSpeed->getValue();
  pusher->setDisabled(disabledBox->getState());
  JString address;
  // By now the speeds and the disabled flag have been taken; a refused address leaves just the
  // pusher's address as it was.
  if (!TakeTypedAddress(addressPrompt, this, BAD_ADDRESS, address)) return false;
  pusher->setAddress(address);
  return true;
}

// ------------------------------------------------------------ registers

void PusherConfigDlg::registerCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= NUM_REGISTERS) return;
  int bit = RegisterColumnBit(col);
  // Each register is two bytes wide, so rows 0, 1, 2 show the addresses 0, 2, 4.
  if (col == REGISTER_COL_ADDR) e->text.set("%2d", row * 2);
  else if (col == REGISTER_COL_HEX) e->text.set("%04X", registers[row]);
  else if (bit >= 0) e->text.set("%d", (registers[row] >> bit) & 1);
}

void PusherConfigDlg::registerMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  if (e->kind != (Event::MOUSE_PRESS | Event::MOUSE_LEFT) || row < 0 || row >= NUM_REGISTERS) return;
  int bit = RegisterColumnBit(col);
  if (col == REGISTER_COL_ADDR) {
    // A press on the address clears the whole register, in the view and in the pusher.
    registers[row] = 0;
    pusher->writeRegister(row, 0);
  } else if (bit >= 0 && row == STATUS_REGISTER) {
    uint16_t value = 0;
    // The status register is read instead of toggled, whichever of its bits is pressed. A failed
    // read leaves the row's old value.
    if (pusher->readRegister(row, &value)) registers[row] = value;
  } else if (bit >= 0) {
    // The new value comes from the view's own copy, which starts at 0, and the whole register is
    // written. Pressing bit 15 and then bit 0 sends 8000 and then 8001 (hex).
    registers[row] = static_cast<uint16_t>(registers[row] ^ (1u << bit));
    pusher->writeRegister(row, registers[row]);
  } else {
    return;
  }
  t->drawRow(row);
}

// ------------------------------------------------------------ menus

void PusherConfigDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&View", MENU_ITEM, L"Advanced Mode", CMD_ADVANCED, MENU_END_POPUP, MENU_POPUP,
                  L"&Tools", MENU_ITEM, L"IP Setup ...", CMD_IP_SETUP, MENU_END_POPUP, MENU_END);
}

void PusherConfigDlg::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu()) return;
  CheckMenuItem(menu, CMD_ADVANCED, MF_BYCOMMAND | (copy.advanced ? MF_CHECKED : MF_UNCHECKED));
}

void PusherConfigDlg::menuHandler(unsigned id, unsigned code) {
  // WM_COMMAND carries 0 for a menu item and 1 for an accelerator; larger codes are notifications
  // from controls, whose ids must not be taken for commands.
  if (code > 1) return;
  if (id == CMD_ADVANCED) {
    setAdvanced(!copy.advanced);
  } else if (id == CMD_IP_SETUP) {
    // The tool runs on its own; a failure to start it shows nothing.
    JString path = IPSetupPath();
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
      // Closing the handles does not end the tool; keeping them would leak two handles at each
      // start.
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    }
  } else {
    JDialog::menuHandler(id, code);
  }
}

void PusherConfigDlg::setAdvanced(bool on) {
  // The flag must change before the rebuild, since makeForm looks at it to decide on the register
  // view. copyForm must run before it too, or what was typed would be gone. A refused address does
  // not stop the switch: the new form shows the pusher's previous one.
  copy.advanced = on;
  setIsModified(true);
  copyForm();
  rebuild();
}

// ------------------------------------------------------------ OK and Cancel

bool PusherConfigDlg::accept() {
  // copyForm runs first, as an argument; the registry is written by the function handed over. When
  // this fails, PusherOpt and its file stay as they were and the dialog stays open.
  if (!AcceptPusherForm(this, copyForm(), INVALID_OPTIONS, [this] { pusher->storeRegistry(); }, ADDRESS_NOT_STORED))
    return false;
  // From here on the pusher's next move uses the new range, as it looks its record up in PusherOpt
  // at each call.
  PusherOpt = copy;
  PusherOpt.store();
  pusher->enableTestPanel();
  return true;
}

void PusherConfigDlg::okHandler() {
  if (accept()) JDialog::okHandler();
}

void PusherConfigDlg::cancelHandler() {
  CancelChoice choice = AskAtCancel(this);
  if (choice == CANCEL_STAY) return;
  if (choice == CANCEL_SAVE) {
    // Saving takes the same way as OK, so a refused form keeps the dialog open here too.
    okHandler();
    return;
  }
  // Loading keeps the present address when the registry has none. Without the factory address set
  // first, one taken over by copyForm but not stored would survive the Cancel.
  pusher->setAddress(JString(registerwire::FACTORY_ADDRESS));
  pusher->loadRegistry();
  JDialog::cancelHandler();
}
