/*
 * Builds a page with a calibration frame on the left and a coil table to its right, and moves
 * values between these widgets and the shared configuration. The calibration controls hold their
 * own values: show() writes them and readControls() collects them, and a user change asks the host
 * to do the reading. The coil table works straight on the configuration, which supplies its cell
 * texts and colours and takes its presses and typed names. init() has to run first, because the
 * widget pointers are null until then.
 */
#include <veld200/optionspage.h>
#include "pagewidgets.h"
#include <tavik/jbutton.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>

using namespace veld200widgets;

namespace {

int const LABEL_CHARS = 8;

JString PhaseIncShown(int bit) { return PhaseIncText(bit); }
JString RadiusShown(double r) { return RadiusText(r); }

} // namespace

Veld200OptionsPage::Veld200OptionsPage(Veld200Config &c, Veld200PageHost &h)
    : cfg(c), host(h), calMode(nullptr), phaseInc(nullptr), radius(nullptr), coils(nullptr) {}

Veld200OptionsPage::~Veld200OptionsPage() {}

void Veld200OptionsPage::init(JWindow *parent, JArgList *args) {
  JForm::init(parent, args);
  setDefaultOffset(5);
  JWindow *calibration = FramedColumn(this, "Calibration", 1);
  JArgList boxArgs;
  boxArgs.add(WA_CHECK_BOX, 1);
  boxArgs.add(WA_PROMPT_FW, LABEL_CHARS);
  calMode = MakeToggleButton(calibration, &boxArgs, L"Cal Mode");
  calMode->addEventHandler(new ToggleButtonHandler<Veld200OptionsPage>(this, &Veld200OptionsPage::calModeToggled));
  // Both range fields start from the configuration, while the toggle gets its state only in
  // show(), from the host.
  phaseInc = new JRangeBtn<int>("Phase Inc", LABEL_CHARS, 7, cfg.phase_bit, 0, 13, 1, &PhaseIncShown);
  phaseInc->init(calibration, &empty_arg_list);
  radius = new JRangeBtn<double>("Radius", LABEL_CHARS, 7, cfg.radius_pcnt, 0.0, 1.0, 0.001, &RadiusShown);
  radius->init(calibration, &empty_arg_list);
  // The two fields are different template types, so the casts give the braced list one element
  // type; without them the loop would not compile.
  for (JPromptBase *p : {static_cast<JPromptBase *>(phaseInc), static_cast<JPromptBase *>(radius)})
    p->addEventHandler(new PromptEventHandler<Veld200OptionsPage>(this, &Veld200OptionsPage::controlChanged));

  JFrame *frame = MakeFrame(this, &empty_arg_list, "%s", "Coil");
  JArgList tableArgs;
  // As many rows are displayed as setNumRow() creates below, so every coil is in view and the
  // vertical scrollbar can be left out.
  tableArgs.add(WA_NUM_DISP_ROW, NUM_VELD_COIL);
  tableArgs.add(WA_TABLE_MODE, TM_BUTTON);
  tableArgs.add(WA_VERTICAL_SCROLLBAR, 0);
  coils = MakeTableWin(frame, &tableArgs);
  coils->addCol(JString(L"COIL"), COL_WIDTH, 4);
  coils->addCol(JString(L"MODE"), COL_WIDTH, 4);
  coils->addCol(JString(L"BALANCE\nA/B"), COL_WIDTH, 4);
  coils->addCol(JString(L"BALANCE\nCAP"), COL_WIDTH, 7, COL_ALIGN, 2);
  // Only this column overrides the table's button mode, so names are typed while the other columns
  // react to presses.
  coils->addCol(JString(L"NAME"), COL_WIDTH, 12, COL_ALIGN, 1, COL_MODE, TM_EDIT);
  coils->setNumRow(NUM_VELD_COIL);
  coils->addEventHandler(new TableWinCellEventHandler<Veld200OptionsPage>(this, &Veld200OptionsPage::coilCell));
  coils->addEventHandler(new TableWinMouseEventHandler<Veld200OptionsPage>(this, &Veld200OptionsPage::coilMouse));

  // FramedColumn() returns the grid inside the frame, but the frame is the child of this form, so
  // the attachments need the grid's parent.
  JWindow *calibrationFrame = calibration->getParent();
  attachForm(calibrationFrame, SIDE_LEFT, SIDE_TOP);
  attachForm(frame, SIDE_TOP);
  attach(frame, SIDE_LEFT, calibrationFrame);
}

// Overwrites the stored values with what the controls hold. The coil table is left out because its
// edits are already in cfg.
void Veld200OptionsPage::readControls() {
  host.calibrationMode() = calMode->isSet();
  cfg.phase_bit = phaseInc->getValue();
  cfg.radius_pcnt = radius->getValue();
}

void Veld200OptionsPage::show() {
  calMode->setState(host.calibrationMode(), false, false);
  phaseInc->setValue(cfg.phase_bit);
  radius->setValue(cfg.radius_pcnt);
  // The coil cells are computed from cfg in coilCell(), so the table is told to update instead of
  // being given values.
  coils->update(-1);
}

void Veld200OptionsPage::controlChanged(JWindow *, PromptEvent *) { host.readControls(); }

void Veld200OptionsPage::calModeToggled(JWindow *, ToggleButtonEvent *) { host.readControls(); }

// Typed text is taken only in the name column of a coil in use and is otherwise dropped.
// SetCoilName() may store it in another form: " ab 12 " becomes "AB12".
void Veld200OptionsPage::coilCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind == TableWinCellEvent::SET_TEXT) {
    if (col == COIL_COL_NAME && cfg.isCoilUsed(row)) {
      SetCoilName(cfg, row, e->text);
      getTopLevel()->setIsModified(true);
    }
    return;
  }
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  CellLook l = CoilTableCell(cfg, row, col);
  e->text = l.text;
  e->foreground = l.foreground;
  e->background = l.background;
}

void Veld200OptionsPage::coilMouse(JTableWin *t, MouseEvent *e, int row, int col) {
  CellClick click;
  if (col == COIL_COL_NAME || !ClickOf(t, e, col, click)) return;
  // Pending control values go into the configuration before the press is applied to it. A press
  // that changes nothing then leaves the modified flag and the drawn row alone.
  host.readControls();
  if (!CoilTablePress(cfg, row, col, click).changed()) return;
  getTopLevel()->setIsModified(true);
  t->drawRow(row);
}
