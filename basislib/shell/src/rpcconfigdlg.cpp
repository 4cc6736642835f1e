/*
 * Edits the motor settings of one or more probes in a modal dialog that works on its own copy of
 * RpcOpt. Values pass from the copy to the controls in showProbe and back in takeTypedValues, and
 * RpcOpt changes only when OK is pressed. Choosing a motor from the table fills in its limits and
 * locks those fields; without a motor they are typed by hand. Typed values must therefore be
 * collected before the motor type in the copy changes.
 */
#include <basislib/lookuplists.h>
#include <basislib/rpcconfigdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>

namespace {
int const PROMPT_WIDTH = 12;
int const FIELD_WIDTH = 10;
} // namespace

// A button that has just been released opens nothing and gives false. A null button is accepted
// and does not prevent opening.
bool EditRpcMotorConfig(JWindow *parent, JToggleButton *button, int numProbes) {
  if (button && !button->isSet()) return false;
  return ShowModal(new RpcConfigDlg(parent, numProbes), button);
}

RpcConfigDlg::RpcConfigDlg(JWindow *parent, int numProbes)
    : JDialog(parent, L"RPC Motor Config", 0), copy(RpcOpt), shown(numProbes), probes() {
  // The count is held between 1 and NUM_PROBES because it bounds the loops over the probe
  // controls: 0 shows one probe.
  if (shown < 1) shown = 1;
  if (shown > RpcMotorOptions::NUM_PROBES) shown = RpcMotorOptions::NUM_PROBES;
  init(nullptr, &empty_arg_list);
  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  for (int probe = 0; probe < shown; ++probe) {
    makeProbeFrame(column, probe);
    showProbe(probe);
  }
  configureAll(false);
  clearAllModified();
}

RpcConfigDlg::~RpcConfigDlg() {}

void RpcConfigDlg::makeProbeFrame(JWindow *column, int probe) {
  JFrame *frame = MakeFrame(column, &empty_arg_list, "PROBE %d", probe + 1);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *grid = MakeRowCol(frame, &gridArgs);
  RpcProbeControls &p = probes[probe];
  p.motorType = MakeComboBox(grid, &empty_arg_list, JString(L"Motor Type"), PROMPT_WIDTH, 20);
  // Both handlers sit on the same combo box, and each picks out its own kind of event.
  p.motorType->addEventHandler(new ComboBoxHandler<RpcConfigDlg>(this, &RpcConfigDlg::motorListOpening));
  p.motorType->addEventHandler(new ComboBoxHandler<RpcConfigDlg>(this, &RpcConfigDlg::motorChosen));
  p.maxRpm = MakeRangeBtn<int>(grid, &empty_arg_list, "Max RPM", PROMPT_WIDTH, FIELD_WIDTH, 0, 0, 2400, 10, "%d RPM");
  p.maxVolts =
      MakeRangeBtn<double>(grid, &empty_arg_list, "Max Volts", PROMPT_WIDTH, FIELD_WIDTH, 0.0, 0.0, 10.0, 0.1, "%4.1f V");
  p.calFactor =
      MakeRangeBtn<double>(grid, &empty_arg_list, "Cal Factor", PROMPT_WIDTH, FIELD_WIDTH, 0.0, 0.0, 10.0, 0.01, "%6.3f");
  p.irComp = MakeRangeBtn<int>(grid, &empty_arg_list, "IR Comp", PROMPT_WIDTH, FIELD_WIDTH, 0, 0, 255, 1, "%d");
}

void RpcConfigDlg::showProbe(int probe) {
  RpcMotorParam const &m = copy[probe];
  RpcProbeControls &p = probes[probe];
  // A stored model that is not in the list is still shown, as plain text.
  if (p.motorType->selectString(m.motorType) < 0) p.motorType->setText(m.motorType);
  p.maxRpm->setValue(static_cast<int>(m.maxRpm));
  p.maxVolts->setValue(m.maxVolts);
  p.calFactor->setValue(m.calFactor);
  p.irComp->setValue(static_cast<int>(m.irComp));
  // An empty motor type means the values are entered by hand. The cal factor belongs to the probe
  // rather than the motor, so it is never locked here.
  bool byHand = m.motorType.isNull();
  p.maxRpm->enableWindow(byHand);
  p.maxVolts->enableWindow(byHand);
  p.irComp->enableWindow(byHand);
}

int RpcConfigDlg::probeOf(JWindow *w) const {
  for (int probe = 0; probe < shown; ++probe)
    if (probes[probe].motorType == w) return probe;
  return -1;
}

// The motor table is read again each time its list opens.
void RpcConfigDlg::motorListOpening(JWindow *w, ComboBoxEvent *e) {
  int probe = probeOf(w);
  if (e->kind != ComboBoxEvent::OPENING || probe < 0) return;
  MotorLst.setPrimaryList(probes[probe].motorType);
  // Refilling the list can lose the selection, so the copy's motor is selected again.
  probes[probe].motorType->selectString(copy[probe].motorType);
}

// What was typed so far stays: the cal factor always, the motor's values
// while they were entered by hand.
void RpcConfigDlg::takeTypedValues(int probe, bool all) {
  RpcMotorParam &m = copy[probe];
  RpcProbeControls const &p = probes[probe];
  m.calFactor = p.calFactor->getValue();
  // With a motor set, its values in the copy came from the table, so they are left alone unless
  // all is true, as on OK.
  if (!all && m.motorType.notNull()) return;
  m.maxRpm = p.maxRpm->getValue();
  m.maxVolts = p.maxVolts->getValue();
  m.irComp = static_cast<unsigned>(p.irComp->getValue());
}

void RpcConfigDlg::motorChosen(JWindow *w, ComboBoxEvent *e) {
  int probe = probeOf(w);
  if (e->kind != ComboBoxEvent::SELECTED || probe < 0) return;
  // This has to run while the copy still holds the old motor type, which decides whether the typed
  // limits are kept.
  takeTypedValues(probe, false);
  RpcMotorParam &m = copy[probe];
  int row = probes[probe].motorType->getCurItem();
  // The row number is used directly as the table index, so the list and MotorLst must have the
  // same order. A row outside the table clears the motor type, keeps the present numbers and
  // unlocks the fields.
  if (row >= 0 && row < MotorLst.numEntry()) {
    MotorInfo const &motor = MotorLst[row];
    m.motorType = motor.model;
    m.maxRpm = motor.max_rpm;
    m.maxVolts = motor.volts;
    m.irComp = static_cast<unsigned>(motor.ir_comp);
  } else {
    m.motorType.clear();
  }
  showProbe(probe);
}

void RpcConfigDlg::okHandler() {
  for (int probe = 0; probe < shown; ++probe) takeTypedValues(probe, true);
  // The whole copy is assigned, so probes that were not shown get back the values they had when
  // the dialog was opened.
  RpcOpt = copy;
  RpcOpt.store(); // a failure is reported there; the drivers still get the new values
  JDialog::okHandler();
}
