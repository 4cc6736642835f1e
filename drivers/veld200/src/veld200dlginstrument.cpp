// The VELD-200 dialog and the instrument: the button bar, the address, the
// page changes that start and stop the scope and the status polling, and the
// Status page.
#include <veld200/veld200configdlg.h>
#include <veld200/configpage.h>
#include <veld200/freqsweep.h>
#include <veld200/optionspage.h>
#include <veld200/statuscells.h>
#include <veld200/veldscope.h>
#include <veld200/virtexmemory.h>
#include <veld200/waveform.h>
#include <socket/jsocket.h>
#include <tavik/jbutton.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <tavik/jwaitcursor.h>

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
int const BAD_ADDRESS = 1005;
int const STATUS_INTERVAL_MS = 1000;
enum StatusField { FIRMWARE_DESC, FIRMWARE_DATE, FIRMWARE_REV, BOARD_ID, BOARD_SN, FPGA_ERRORS, CPU_ERRORS };

} // namespace

// The button bar

void Veld200ConfigDlg::pushed(JWindow *w, MouseEvent *e) {
  // Acts on the release of the left button only; presses, other buttons and a null event do
  // nothing.
  if (!e || !(e->kind & Event::MOUSE_RELEASE) || !(e->kind & Event::MOUSE_LEFT)) return;
  readControls();
  if (w == testLink)
    testTheLink();
  else if (w == explain)
    explainImage();
  else if (w == refNull)
    refNullSlices();
  else if (w == powerDown)
    copy.powerDown();
  else if (w == abortSend)
    copy.sendAbort(this);
}

void Veld200ConfigDlg::toggled(JWindow *w, ToggleButtonEvent *e) {
  readControls();
  // The balance button acts only when it goes down: the tester releases it at the end of a
  // balance, and an event for that release must not start another.
  if (w == testerOn)
    setTesterOn(e->state);
  else if (w == balanceButton && e->state)
    balance();
}

void Veld200ConfigDlg::testTheLink() {
  mprintf("Test link ...");
  // The send must come first: verifyConfig compares the read-back with the image that sendConfig
  // computed.
  if (copy.sendConfig(this) && copy.verifyConfig(this)) mprintf(0, 0, GREEN, "Link Good!");
}

// Off stops the scope before the mode changes. On sends the configuration first, and the scope
// starts only if both exchanges succeed and its page is showing; from another page, pageChanged
// starts it later.
void Veld200ConfigDlg::setTesterOn(bool on) {
  if (!on) {
    stopScope();
    mprintf("Tester is %s", "OFF");
    copy.setMode(false, 0);
    return;
  }
  mprintf("Tester is %s", "ON");
  if (copy.sendConfig(this) && copy.setMode(true, 0) && tabs->getCurTab() == PAGE_SCOPE) scope->setScopeOn(true);
}

void Veld200ConfigDlg::stopScope() {
  if (scope && scope->isScopeOn()) scope->setScopeOn(false);
}

void Veld200ConfigDlg::explainImage() {
  VirtexMemory image;
  image.compute(copy.config, true, true);
  // The computed image is dropped; the text shown comes from the configuration passed to compute.
  InfoBox(this, "%S", &copy.config.explanation);
}

void Veld200ConfigDlg::balance() {
  recordUndo(false, JString(L"Balance"));
  JWaitCursor wait(true);
  mprintf("Balancing ...");
  // The tester changes the coils only on success, so the table is redrawn only then.
  if (!copy.balance(balanceButton)) return;
  options->coilTable()->update(-1);
  mprintf("Balance Done");
}

void Veld200ConfigDlg::refNullSlices() {
  recordUndo(false, JString(L"Ref Null"));
  JWaitCursor wait(true);
  copy.refNull(this);
  refresh();
}

void Veld200ConfigDlg::addressChanged(JWindow *, PromptEvent *) {
  JString text = address->getText();
  // An address that fails the check leaves copy.address alone, so the previous one stays in use.
  if (IsValidIPAddress(static_cast<char const *>(text))) {
    copy.address = text;
    mprintf("");
  } else {
    warn_printf(ERRCODE(16, BAD_ADDRESS), "Bad IP Address.");
  }
}

// Pages

void Veld200ConfigDlg::pageChanged(JWindow *, TabEvent *e) {
  readControls();
  // Unsaved changes may not be on the instrument yet: the next scope read sends them first.
  copy.config.config_unsent = isAnyModified();
  // Without an event the current tab decides. The scope is started only on its own page and with
  // the tester on; the status poll, every 1000 ms, only on the Status page.
  int page = e ? e->index : tabs->getCurTab();
  if (page == PAGE_WAVEFORM) wave->compute();
  if (page == PAGE_SCOPE) {
    if (testerOn->isSet()) scope->setScopeOn(true);
  } else {
    stopScope();
  }
  if (page == PAGE_STATUS)
    statusTimer.start(STATUS_INTERVAL_MS);
  else
    statusTimer.stop();
}

// The Status page

void Veld200ConfigDlg::statusTick(JTimer *) { readStatus(); }

// A failed read stops the polling until the page is shown again.
void Veld200ConfigDlg::readStatus() {
  // The tester fills status only after a complete read, so on failure the fields and the sensor
  // table keep their last values.
  if (!copy.readStatus(status)) {
    statusTimer.stop();
    return;
  }
  JString desc = status.firmwareDescText(), date = status.firmwareDateText();
  statusFields[FIRMWARE_DESC]->setText(desc);
  statusFields[FIRMWARE_DATE]->setText(date);
  statusFields[FIRMWARE_REV]->wprintf("%d", status.firmware_rev);
  statusFields[BOARD_ID]->wprintf("%d", status.board_id);
  statusFields[BOARD_SN]->wprintf("%d", status.board_serial);
  statusFields[FPGA_ERRORS]->wprintf("%D", status.fpga_fifo_errors);
  statusFields[CPU_ERRORS]->wprintf("%D", status.cpu_fifo_errors);
  sensors->update(-1);
}

void Veld200ConfigDlg::sensorCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // A cell's text and colours come from the status last read, so drawing the table takes no
  // exchange with the instrument.
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  CellLook l = SensorCell(status, row, col);
  e->text = l.text;
  e->foreground = l.foreground;
  e->background = l.background;
}
