// The test bench of the 200-series pusher's dialog: each button copies the
// form into the pusher first, then acts; the values it asks for come from the
// toolkit's prompt dialog, and what it did goes to the message area or the log.
#include <spoolrun200/dmcwire.h>
#include <spoolrun200/pusherconfigdlg.h>
#include <spoolrun200/spoolrunpusher.h>
#include <tavik/jfiledlg.h>
#include <tavik/jpromptdlg.h>

namespace {

ERRCODE const REFUSED(18, 1008);
// Fifty pixels of pointer travel make one inch.
float const SLIDE_INCHES_PER_PIXEL = 0.02f;
// A press asks for this long move and the release sends a stop, so in normal use the time the
// button is held sets how far the pusher goes.
float const JOG_DISTANCE = 2000.0f;
double const JOG_STEP = 0.1;

} // namespace

// The result of copyForm is not looked at, here or in buttonHandler: when the address is turned
// down, the pusher keeps its old one and the button still acts.
void PusherConfigDlg::airHandler(JWindow *w, MouseEvent *) {
  copyForm();
  if (w == openButton) pusher->openAir();
  else if (w == closeButton) pusher->closeAir();
}

// The id is the button's index, given when makeAdvancedFrame registers the handler. Jog speed, jog
// and slide also get the event itself, because they act differently on press, release or drag; the
// others run once for each event their mask lets through.
void PusherConfigDlg::buttonHandler(JWindow *, MouseEvent *e) {
  copyForm();
  switch (e->id) {
  case B_CLEAR: clearLog(); break;
  case B_JOG_SPD: jogSpeed(e); break;
  case B_JOG: jog(e); break;
  case B_SLIDE: slide(e); break;
  case B_MOVE_TO: moveTo(false); break;
  case B_MOVE_BY: moveTo(true); break;
  case B_READ_ENC: readEncoders(); break;
  case B_SET_POLY_ENC: setEncoder(true); break;
  case B_SET_MOTOR_ENC: setEncoder(false); break;
  case B_SET_POLY_POS: setPosition(true); break;
  case B_SET_MOTOR_POS: setPosition(false); break;
  case B_SET_TORQUE: setLimit(false); break;
  case B_SET_PEAK: setLimit(true); break;
  case B_GET_TORQUE: getLimits(); break;
  case B_CAL_POLY: calibrate(true); break;
  case B_CAL_MOTOR: calibrate(false); break;
  }
}

// Returns false when the text is null or not a plain number, and leaves the answer untouched, so
// callers simply return without acting.
bool PusherConfigDlg::askReal(wchar_t const *title, wchar_t const *label, wchar_t const *value, double *answer) {
  JString typed = PopGetString(this, JString(title), JString(label), 8, JString(value));
  return ParseTypedReal(typed, answer);
}

bool PusherConfigDlg::askInt(wchar_t const *title, wchar_t const *label, wchar_t const *value, int *answer) {
  JString typed = PopGetString(this, JString(title), JString(label), 8, JString(value));
  return ParseTypedInt(typed, answer);
}

// ------------------------------------------------------------ motion

void PusherConfigDlg::jogSpeed(MouseEvent *e) {
  // Only a press changes the speed, kept between the pusher's own bounds. The caption is redrawn
  // on the release as well.
  if (e->kind & Event::MOUSE_PRESS)
    StepValue(pusher->param().jogSpeed, static_cast<double>(pusher->getMinSpeed()),
              static_cast<double>(pusher->getMaxSpeed()), JOG_STEP, *e, false);
  showJogSpeed();
}

// The event must be exactly a press with the left or the right button. Everything else, the
// release above all, keeps the starting direction of stop, so letting go of the button ends the
// jog.
void PusherConfigDlg::jog(MouseEvent *e) {
  int direction = PUSHER_STOP;
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) direction = PUSHER_PUSH;
  else if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_RIGHT)) direction = PUSHER_PULL;
  double speed = pusher->param().jogSpeed;
  char text[32];
  snprintf(text, sizeof text, "JOG %6.1f", direction * speed);
  // Kept after the jog: addLogLine copies it into the STATE column of each line logged later.
  state = text;
  pusher->move(static_cast<float>(speed), static_cast<PusherDir>(direction), JOG_DISTANCE);
}

// The calls to the pusher must come in the order startSlide, slide, endSlide, which press, drag
// and release provide.
void PusherConfigDlg::slide(MouseEvent *e) {
  if (e->kind & Event::MOUSE_PRESS) {
    slideStartY = e->point.y;
    pusher->startSlide();
  } else if (e->kind & Event::MOUSE_RELEASE) {
    pusher->endSlide();
  } else {
    // The offset is measured from the press, not from the last drag event, so a lost event does no
    // harm. Screen y grows downwards, hence start minus current: pressed at 300 and now at 250
    // gives 50 * 0.02 = 1 inch, positive for upward travel.
    pusher->slide(static_cast<float>(slideStartY - e->point.y) * SLIDE_INCHES_PER_PIXEL);
  }
}

// One routine serves both buttons; the flag picks an offset or an absolute position, and with it
// the matching texts. The move runs at the jog speed, so changing that on the bench changes these
// moves too.
void PusherConfigDlg::moveTo(bool by) {
  double position = 0;
  if (!askReal(by ? L"Move By" : L"Move To", by ? L"Poly Offset" : L"Poly Position", L"0", &position)) return;
  float speed = static_cast<float>(pusher->param().jogSpeed);
  bool sent = by ? pusher->moveBy(static_cast<float>(position), speed) : pusher->moveTo(static_cast<float>(position), speed);
  if (sent) mprintf(by ? "Move by %f" : "Move to %f", position);
  else err_printf(REFUSED, by ? "Could not move by %f." : "Could not move to %f.", position);
}

// ------------------------------------------------------------ encoders and positions

void PusherConfigDlg::readEncoders() {
  int count = 0;
  float inches = 0;
  if (pusher->getPolyEncoder(&count)) addLogLine("Poly Enc  = %D", count);
  else addLogLine("Could not read poly encoder");
  if (pusher->getMotorEncoder(&count)) addLogLine("Motor Enc = %D", count);
  else addLogLine("Could not read motor encoder");
  if (pusher->getPolyPosition(&inches)) addLogLine("Poly Position  = %f", static_cast<double>(inches));
  else addLogLine("Could not read poly position");
  if (pusher->getMotorPosition(&inches)) addLogLine("Motor Position = %f", static_cast<double>(inches));
  else addLogLine("Could not read motor position");
}

void PusherConfigDlg::setEncoder(bool poly) {
  int count = 0;
  if (!askInt(L"Set Encoder", poly ? L"Poly Encoder" : L"Motor Encoder", L"0", &count)) return;
  bool done = poly ? pusher->setPolyEncoder(count) : pusher->setMotorEncoder(count);
  if (done) mprintf(poly ? "Set poly encoder to %D" : "Set motor encoder to %D", count);
  else err_printf(REFUSED, poly ? "Could not set poly encoder to %D." : "Could not set motor encoder to %D.", count);
}

// The pusher takes the value as a float, while the messages print the double that was typed.
void PusherConfigDlg::setPosition(bool poly) {
  double inches = 0;
  if (!askReal(L"Set Position", poly ? L"Poly Position" : L"Motor Position", L"0.0", &inches)) return;
  float at = static_cast<float>(inches);
  bool done = poly ? pusher->setPolyPosition(at) : pusher->setMotorPosition(at);
  if (done) mprintf(poly ? "Set poly position to %f" : "Set motor position to %f", inches);
  else err_printf(REFUSED, poly ? "Could not set poly position to %f." : "Could not set motor position to %f.", inches);
}

// ------------------------------------------------------------ torque limits

void PusherConfigDlg::setLimit(bool peak) {
  double limit = 0;
  if (!askReal(peak ? L"Set Peak Torque Limit" : L"Set Torque Limit", peak ? L"Peak Torque Limit" : L"Torque Limit",
               peak ? L"0.0" : L"9.99", &limit))
    return;
  float value = static_cast<float>(limit);
  bool done = peak ? pusher->setPeakLimit(value) : pusher->setTorqueLimit(value);
  if (done) mprintf(peak ? "Set peak torque limit to %f" : "Set torque limit to %f", limit);
  else err_printf(REFUSED, peak ? "Peak torque limit %f refused (0 to 9.99)." : "Torque limit %f refused (0 to 9.99).",
                  limit);
}

void PusherConfigDlg::getLimits() {
  float limit = 0;
  if (pusher->getTorqueLimit(&limit)) addLogLine("Torque limit=%f", static_cast<double>(limit));
  else addLogLine("Could not read torque limit");
  if (pusher->getPeakLimit(&limit)) addLogLine("Peak torque limit=%f", static_cast<double>(limit));
  else addLogLine("Could not read peak torque limit");
}

// ------------------------------------------------------------ calibration and program

void PusherConfigDlg::calibrate(bool poly) {
  double position = 0;
  if (!askReal(poly ? L"Calibrate Poly" : L"Calibrate Motor", L"Current Position", L"0.0", &position)) return;
  float result = poly ? pusher->calibratePoly(static_cast<float>(position))
                      : pusher->calibrateMotor(static_cast<float>(position));
  // The field has to take over the new value at once. Every bench button starts with copyForm,
  // which would otherwise write the old figure in the field back over the calibrated one.
  if (poly) polySpi->setValue(pusher->param().polySpi);
  else driveSpi->setValue(pusher->param().driveSpi);
  mprintf(poly ? "cur_pos=%f poly_spi=%f" : "cur_pos=%f motor_spi=%f", position, static_cast<double>(result));
}

// Reached from the menu and not through buttonHandler, so it copies the form itself; the update
// then uses the address now in the field.
void PusherConfigDlg::updateFirmware() {
  copyForm();
  JFileDlg chooser;
  chooser.setInitialDir(L"[TOLVARAN_DIR]\\firmware", false);
  chooser.setInitialFileName(JString(dmcwire::PROGRAM_FILE));
  chooser.setDefaultExt(L"dmc");
  chooser.setFilter(L"Galil Prog (*.dmc)", L"*.dmc");
  JString path = chooser.getOpenFileName(this, nullptr);
  // A null path means no file was chosen, and nothing is sent.
  if (path.notNull()) pusher->updateFirmware(path);
}
