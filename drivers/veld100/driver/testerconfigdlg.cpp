// The VELD-100 dialog: its windows, what it shows, and the edits of its
// prompts and tables.
#include <veld100/testerconfigdlg.h>
#include <veld100/veld100options.h>
#include <veld100/veld100steps.h>
#include <sampleio/datatree.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfolder.h>
#include <tavik/jform.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
COLORREF const RED = RGB(255, 0, 0);
COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const BLACK = RGB(0, 0, 0);
wchar_t const CONFIG_DIR[] = L"tester_configs\\VELD-100";
wchar_t const USER_CONFIG_DIR[] = L"[TOLVARAN_DIR]\\user\\tester_configs\\VELD-100";
wchar_t const DEGREE = 0x00B0;
int const MOUSE_ALL = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                      Event::MOUSE_RIGHT;

// The kind is a set of bits in which a press is combined with its button, so the press bit is
// tested alone. A null event counts as no press.
bool IsPress(MouseEvent const *e) { return e && (e->kind & Event::MOUSE_PRESS); }
bool IsRelease(MouseEvent const *e) { return e && (e->kind & Event::MOUSE_RELEASE); }

JString FilterShown(int code) { return JString(Veld100FilterText(code)); }

JString OverSamplesShown(int exponent) {
  JString text;
  text.set("%6d", PowerOfTwo(exponent));
  return text;
}

// A full turn is 16384 steps: exponent 13 shows 180.00 degrees and exponent 0 shows 0.02.
JString PhaseShown(int exponent) {
  JString text;
  text.set("%6.2f%C", PowerOfTwo(exponent) * 360.0 / 16384, DEGREE);
  return text;
}

JString RadiusShown(double fraction) {
  JString text;
  text.set("%6.2f%%", fraction * 100);
  return text;
}

// The lower limit also serves as the starting value; redisplay puts in the real one before the
// constructor ends. The function f turns the number into the text shown, so the button can hold an
// exponent while the user reads its meaning.
JRangeBtn<int> *FormattedRange(JWindow *parent, char const *label, int width, int lo, int hi, JString (*f)(int)) {
  auto *b = new JRangeBtn<int>(label, -1, width, lo, lo, hi, 1, f);
  b->init(parent, &empty_arg_list);
  return b;
}

// Returns the inner grid, not the frame, because the controls are to be created inside the grid.
JWindow *FramedGrid(JWindow *parent, char const *title, int columns) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", title);
  JArgList args;
  args.add(WA_NUM_GRID_COL, columns);
  return MakeGrid(frame, &args);
}

JToggleButton *CheckBox(JWindow *parent, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  return MakeToggleButton(parent, &args, label);
}

} // namespace

// Acts only when the button is switched on; a missing button or one being released returns false
// without opening the dialog.
bool Veld100Tester::configure(JWindow *parent, JToggleButton *button) {
  if (!button || !button->isSet()) return false;
  return ShowModal(new TesterConfigDlg(parent, this), button);
}

// Edits go to work, a copy of the tester, and reach the real one only through okHandler. The
// layout is fixed here for the life of the dialog. Since auto_config is initialised from advanced,
// advanced must be declared before it in the class. The simple layout starts with automatic
// configuration on and has no toggle to turn it off.
TesterConfigDlg::TesterConfigDlg(JWindow *parent, Veld100Tester *tester)
    : JDialog(parent, L"VELD-100 Config", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN),
      work(tester->getType(), 0, nullptr), real(tester), advanced(Veld100Opt.advanced()), auto_config(!advanced),
      filterField(-1), addressPrompt(nullptr), testLink(nullptr), configName(nullptr), rate(nullptr),
      numChan(nullptr), autoToggle(nullptr), filter(nullptr), overSamples(nullptr), timeUsed(nullptr),
      timeAvail(nullptr), calToggle(nullptr), phaseInc(nullptr), radius(nullptr), resetButton(nullptr),
      sendButton(nullptr), readButton(nullptr), modeToggles(), drivers(nullptr), coils(nullptr) {
  work = *tester;
  for (JFileDlg *chooser : {&projectChooser, &userChooser}) {
    chooser->setDefaultExt(L"cfg");
    chooser->setFilter(L"VELD-100 Config (*.cfg)", L"*.cfg");
  }
  projectChooser.setInitialDir(CONFIG_DIR, false);
  userChooser.setInitialDir(USER_CONFIG_DIR, false);
  init(nullptr, &empty_arg_list);
  makeTitleBar();
  JWindow *top = makeTopRow();
  // The tables hang below the advanced row if there is one, otherwise directly below the top row.
  JWindow *above = advanced ? makeAdvancedRow(top) : top;
  makeTables(above);
  // redisplay writes the filter text into this field, so it must exist before refreshAll runs.
  filterField = addMessageWin(20, SIDE_RIGHT);
  configureAll(false);
  refreshAll();
  // Must come last: refreshAll marks the dialog as modified, and Cancel would otherwise ask about
  // changes nobody made.
  clearAllModified();
}

TesterConfigDlg::~TesterConfigDlg() {}

// Building

void TesterConfigDlg::makeTitleBar() {
  testLink = addPushButton(L"TEST LINK", SIDE_LEFT);
  // Presses are delivered as well as releases, but buttonHandler acts on releases only.
  testLink->addEventHandler(new MouseEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::buttonHandler, MOUSE_ALL));
  JArgList args;
  args.add(WA_TEXT_CASE, 1);
  addressPrompt = MakeEditPrompt(titleBar(), &args, JString(L"TCP/IP ADDR"), 15);
  addButton(addressPrompt, SIDE_RIGHT);
  addressPrompt->addEventHandler(new PromptEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::promptChanged));
}

JWindow *TesterConfigDlg::makeTopRow() {
  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_COL, 3);
  JWindow *row = MakeGrid(clientForm, &rowArgs);
  configName = MakePromptLab(row, &empty_arg_list, JString(L"Config Name: "), 20);
  // Starts at 1000 within 2 to 10000. The lower limit matches autoConfig, which refuses rates
  // below 2.
  rate = MakeRangeBtn<int>(row, &empty_arg_list, "Sample Rate", 6, 1000, 2, 10000, 1, "%D");
  JArgList fixed;
  fixed.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  numChan = MakePromptLab(row, &fixed, JString(L"Num Chan"), 3);
  rate->addEventHandler(new PromptEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::promptChanged));
  clientForm->attachForm(row, SIDE_LEFT, SIDE_TOP);
  return row;
}

// Runs only in the advanced layout. Otherwise the pointers set here stay null, so code that uses
// these controls has to test advanced first.
JWindow *TesterConfigDlg::makeAdvancedRow(JWindow *above) {
  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_COL, 3);
  JWindow *row = MakeGrid(clientForm, &rowArgs);

  JWindow *config = FramedGrid(row, "Advanced Config", 1);
  autoToggle = CheckBox(config, L"Auto Config");
  filter = FormattedRange(config, "Filter Cutoff", 8, 0, 3, &FilterShown);
  overSamples = FormattedRange(config, "Over Samples", 8, 0, 12, &OverSamplesShown);
  timeUsed = MakePromptLab(config, &empty_arg_list, JString(L"Time Used"), 11);
  timeAvail = MakePromptLab(config, &empty_arg_list, JString(L"Time Avail"), 11);

  JWindow *calibration = FramedGrid(row, "Calibration", 1);
  calToggle = CheckBox(calibration, L"Cal Mode");
  phaseInc = FormattedRange(calibration, "Phase Inc", 8, 0, 13, &PhaseShown);
  radius = new JRangeBtn<double>("Radius", -1, 8, 0.8, 0.0, 1.0, 0.001, &RadiusShown);
  radius->init(calibration, &empty_arg_list);

  JWindow *control = FramedGrid(row, "Control", 2);
  resetButton = MakePushButton(control, &empty_arg_list, L"  RESET  ");
  // The index in modeToggles decides what is sent: modeToggled sends the index plus one.
  modeToggles[TOGGLE_ON] = MakeToggleButton(control, &empty_arg_list, L" ON ");
  sendButton = MakePushButton(control, &empty_arg_list, L"SEND");
  modeToggles[TOGGLE_RESET_DDS] = MakeToggleButton(control, &empty_arg_list, L"RESET DDS");
  readButton = MakePushButton(control, &empty_arg_list, L"READ");
  modeToggles[TOGGLE_TONE] = MakeToggleButton(control, &empty_arg_list, L"TONE");

  for (JWindow *b : {resetButton, sendButton, readButton})
    b->addEventHandler(new MouseEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::buttonHandler, MOUSE_ALL));
  for (JToggleButton *t : {autoToggle, calToggle, modeToggles[0], modeToggles[1], modeToggles[2]})
    t->addEventHandler(new ToggleButtonHandler<TesterConfigDlg>(this, &TesterConfigDlg::toggleHandler));
  // The casts give the list one element type; the int and double buttons are different classes,
  // and the loop could not deduce a common type.
  for (JPromptBase *p : {static_cast<JPromptBase *>(filter), static_cast<JPromptBase *>(overSamples),
                         static_cast<JPromptBase *>(phaseInc), static_cast<JPromptBase *>(radius)})
    p->addEventHandler(new PromptEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::promptChanged));
  clientForm->attachForm(row, SIDE_LEFT);
  clientForm->attach(row, SIDE_TOP, above);
  return row;
}

// Builds both tables with the same arguments, so their rows have equal number and height and one
// slot reads straight across.
void TesterConfigDlg::makeTables(JWindow *above) {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, NUM_VELD100_SLOT);
  args.add(WA_CELL_HEIGHT, ScreenHeight() < 1000 ? 30 : 40);
  args.add(WA_BORDERWIDTH, 1);
  drivers = MakeTableWin(clientForm, &args);
  drivers->addCol(JString(L"DRIVERS\nSLOT"), COL_WIDTH, 4, COL_ALIGN, 2);
  drivers->addCol(JString(L"DRIVERS\nFREQ"), COL_WIDTH, 8, COL_ALIGN, 2);
  drivers->addCol(JString(L"DRIVERS\nFREQ"), COL_WIDTH, 4);
  // Leaving out this column moves GAIN one place to the left. driverColumn has to follow the same
  // rule, or clicks would change the wrong value.
  if (advanced) drivers->addCol(JString(L"DRIVERS\nDELAY"), COL_WIDTH, 10, COL_ALIGN, 2);
  drivers->addCol(JString(L"DRIVERS\nGAIN"), COL_WIDTH, 6, COL_ALIGN, 2);
  drivers->setNumRow(NUM_VELD100_SLOT);
  drivers->addEventHandler(new TableWinCellEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::driverCellHandler));
  drivers->addEventHandler(new TableWinMouseEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::driverMouseHandler));
  drivers->addEventHandler(new TableWinTitleEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::driverTitleHandler));

  coils = MakeTableWin(clientForm, &args);
  // Only coils the block can carry get a column; far coils read from a file can be neither seen
  // nor switched here.
  for (int k = 1; k <= veld100::NUM_BLOCK_COIL; ++k) {
    JString title;
    title.set("COIL\n%d", k);
    coils->addCol(title, COL_WIDTH, 4);
  }
  coils->setNumRow(NUM_VELD100_SLOT);
  coils->addEventHandler(new TableWinCellEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::coilCellHandler));
  coils->addEventHandler(new TableWinMouseEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::coilMouseHandler));
  coils->addEventHandler(new TableWinTitleEventHandler<TesterConfigDlg>(this, &TesterConfigDlg::coilTitleHandler));

  clientForm->attachForm(drivers, SIDE_LEFT, SIDE_BOTTOM);
  clientForm->attach(drivers, SIDE_TOP, above);
  clientForm->attach(coils, SIDE_LEFT, drivers);
  clientForm->attach(coils, SIDE_TOP, above);
  clientForm->attachForm(coils, SIDE_BOTTOM);
}

void TesterConfigDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"&Save\tCtrl+S", CMD_SAVE, MENU_ITEM, L"Save &As ...", CMD_SAVE_AS, MENU_SEPARATOR, MENU_ITEM,
                  L"Import ...", CMD_IMPORT, MENU_ITEM, L"Export ...", CMD_EXPORT, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM,
                  L"Clear &Config", CMD_CLEAR_CONFIG, MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM, L"Advanced",
                  CMD_ADVANCED, MENU_END_POPUP, MENU_POPUP, L"&Util", MENU_ITEM, L"IP Setup ...", CMD_IP_SETUP,
                  MENU_END_POPUP, MENU_END);
}

void TesterConfigDlg::initMenuHandler(unsigned message, HMENU menu) {
  JDialog::initMenuHandler(message, menu);
  // The tick follows the option, not the layout in use, so after a change it shows what the next
  // opening will look like.
  CheckMenuItem(menu, CMD_ADVANCED, MF_BYCOMMAND | (Veld100Opt.advanced() ? MF_CHECKED : MF_UNCHECKED));
}

// Translates a kind of column into its position in the current layout. Without the delay column,
// GAIN sits at the position of COL_DELAY and the delay itself gives -1, which no table column has.
int TesterConfigDlg::driverColumn(DriverColumn kind) const {
  if (kind == COL_DELAY) return advanced ? COL_DELAY : -1;
  return kind == COL_GAIN && !advanced ? COL_DELAY : kind;
}

// What the dialog shows

void TesterConfigDlg::refreshAll() {
  drivers->update(-1);
  coils->update(-1);
  check();
  addressPrompt->setText(work.address);
  configName->setText(GetFileNamePart(work.config.name));
  JString shown = GetRelPath(CONFIG_DIR, work.config.name);
  setCaption("VELD-100 %d - %S", work.probeNum() + 1, &shown);
  // Loading, saving under a new name and clearing all come through here, so each of them leaves
  // the dialog marked as modified.
  setIsModified(true);
}

// Writes the working configuration into the controls, so prompt edits not yet taken over by apply
// would be lost. White text on red marks a rate or time that failed the last checkTiming.
void TesterConfigDlg::redisplay() {
  Veld100Config &c = work.config;
  rate->setValue(c.sample_rate);
  rate->setInputBackground(c.rate_ok ? WHITE : RED, true);
  rate->setInputForeground(c.rate_ok ? BLACK : WHITE, true);
  if (advanced) {
    calToggle->setState(work.cal_mode, false, false);
    autoToggle->setState(auto_config, false, false);
    filter->setValue(c.filter);
    overSamples->setValue(c.over_exp);
    phaseInc->setValue(c.phase_exp);
    radius->setValue(c.radius);
    timeUsed->wprintf("%8D uS", c.timeUsed());
    timeAvail->wprintf("%8D uS", c.timeAvail());
    timeUsed->setInputBackground(c.time_ok ? WHITE : RED, true);
    timeUsed->setInputForeground(c.time_ok ? BLACK : WHITE, true);
    drivers->drawCol(COL_DELAY);
  }
  drivers->drawCol(driverColumn(COL_GAIN));
  // More than display: countChannels also stores chan_count, which validate reads on OK. It
  // therefore has to run after each change of coils.
  numChan->wprintf("%3d", c.countChannels());
  JString filterText(Veld100FilterText(c.filter));
  mprintf(filterField, "Filter %S", &filterText);
}

// Refreshes the timing flags before showing them, and leaves the settings themselves alone.
void TesterConfigDlg::check() {
  work.config.checkTiming();
  redisplay();
}

// With automatic configuration on, this may lower the sample rate and replaces filter,
// oversampling, delays and gains. Handlers of manual edits to those values call check instead.
void TesterConfigDlg::update() {
  if (auto_config) work.config.autoConfig();
  check();
}

// Collects the prompts only: table edits go straight into work, and the address is taken over when
// its prompt changes. In the simple layout there is nothing to read beyond the rate.
void TesterConfigDlg::apply() {
  Veld100Config &c = work.config;
  c.sample_rate = rate->getValue();
  if (!advanced) return;
  work.cal_mode = calToggle->isSet();
  c.filter = filter->getValue();
  c.over_exp = overSamples->getValue();
  c.phase_exp = phaseInc->getValue();
  c.radius = radius->getValue();
}

// Prompts and buttons

void TesterConfigDlg::promptChanged(JWindow *w, PromptEvent *) {
  if (w == addressPrompt) {
    JString text = addressPrompt->getText();
    // A bad address only draws a warning; work keeps the last valid one.
    if (IsValidIPAddress(static_cast<char const *>(text))) {
      work.address = text;
      mprintf("");
    } else {
      warn_printf(ERRCODE(15, 1003), "Bad IP Address.");
    }
    return;
  }
  // Has to come before update or check, whose redisplay would put the old values back into the
  // prompts. The rate affects the automatic configuration, while filter and oversampling are
  // manual choices that update would overwrite. Phase and radius play no part in the timing.
  apply();
  if (w == rate)
    update();
  else if (w == filter || w == overSamples)
    check();
}

void TesterConfigDlg::toggleHandler(JWindow *w, ToggleButtonEvent *e) {
  if (w == autoToggle) {
    auto_config = e->state;
    // Switching on recalculates at once. Switching off leaves the last automatic values as the
    // start for manual changes.
    if (auto_config) update();
    return;
  }
  if (w == calToggle) {
    apply();
    return;
  }
  for (int i = 0; i < NUM_MODE_TOGGLE; ++i)
    if (w == modeToggles[i]) modeToggled(i, e->state);
}

// Makes the toggles exclusive by clearing the others before sending. The first toggle sends 1 and
// the third 3; switching the active one off sends MODE_OFF.
void TesterConfigDlg::modeToggled(int which, bool on) {
  apply();
  for (int i = 0; i < NUM_MODE_TOGGLE; ++i)
    if (i != which) modeToggles[i]->setState(false, false, false);
  work.sendMode(on ? which + 1 : veld100::MODE_OFF);
}

void TesterConfigDlg::buttonHandler(JWindow *w, MouseEvent *e) {
  if (!IsRelease(e)) return;
  // Prompt values are taken over first, so what is sent or tested is what the user sees.
  apply();
  if (w == testLink)
    testTheLink();
  else if (w == sendButton)
    work.sendConfig();
  else if (w == readButton)
    work.readConfig();
  // "  RESET  " applies the prompts and nothing more.
}

// The driver table

void TesterConfigDlg::driverCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= NUM_VELD100_SLOT) return;
  Veld100Slot const &s = work.config.slots[row];
  if (col == COL_SLOT) {
    e->Set("%3d", row + 1);
    return;
  }
  // A slot with no coil on shows only its number. Its drive values are kept and appear again once
  // a coil is switched on.
  if (s.coilCount() == 0) return;
  Veld100Drive const &d = s.drive[0];
  if (col == COL_FREQ)
    e->Set("%7.3f", d.unit != 0 ? d.freq / d.unit : d.freq);
  else if (col == COL_UNIT)
    e->text = Veld100UnitText(d.unit);
  else if (col == driverColumn(COL_DELAY))
    e->Set("%D uS", d.delay * 10);
  else if (col == driverColumn(COL_GAIN))
    e->Set("%.1f%%", d.gain * 100);
}

void TesterConfigDlg::driverMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  if (row < 0 || row >= NUM_VELD100_SLOT) return;
  Veld100Drive &d = work.config.slots[row].drive[0];
  if (col == COL_FREQ && IsRelease(e)) {
    // Frequency presses redraw only their row; the automatic configuration and the timing check
    // wait for the button to be released.
    update();
    return;
  }
  int direction = 0;
  if (!IsPress(e) || !StepDirectionOf(*e, direction)) return;
  if (col == COL_FREQ) {
    DCRect cell = t->getCellRect(row, col);
    // The right half of the cell steps by a thousandth of the unit and the left half by a whole
    // unit: with KHz shown, 1 Hz against 1000 Hz.
    bool fine = e->point.x + t->getScrollOffset() >= cell.x + cell.width / 2;
    if (StepSlotFrequency(d, fine, direction, e->modifiers)) setIsModified(true);
    mprintf("New freq=%.2f Hz.", d.freq);
    t->drawRow(row);
  } else if (col == COL_UNIT) {
    double refused = 0;
    UnitChange change = ChangeSlotUnit(d, direction, &refused);
    if (change == UNIT_OUT_OF_RANGE) {
      // The drive was left as it was, so there is nothing to redraw or recalculate.
      err_printf(ERRCODE(15, 1001), "Freq %f is out of range.", refused);
      return;
    }
    if (change == UNIT_CHANGED) {
      mprintf("New freq=%.2f Hz.", d.freq);
      setIsModified(true);
    }
    t->drawRow(row);
    // A new unit also changes the frequency in hertz, which can move the automatic configuration
    // into its other regime.
    update();
  } else if (col == driverColumn(COL_DELAY)) {
    StepSlotDelay(d.delay, direction, e->modifiers);
    setIsModified(true);
    t->drawCell(row, col);
    // Not update, which would let the automatic configuration overwrite the delay just set. The
    // same holds for the gain below.
    check();
  } else if (col == driverColumn(COL_GAIN)) {
    StepSlotGain(d.gain, direction, e->modifiers);
    setIsModified(true);
    t->drawCell(row, col);
    check();
  }
}

// The column titles step slot 1's value and give it to every slot.
void TesterConfigDlg::driverTitleHandler(JTableWin *t, MouseEvent *e, int col) {
  int direction = 0;
  if (!IsPress(e) || !StepDirectionOf(*e, direction)) return;
  Veld100Slot *slots = work.config.slots;
  if (col == driverColumn(COL_DELAY)) {
    StepAllDelays(slots[0].drive[0].delay, direction, e->modifiers);
    // Overwrites the individual delays of all other slots, idle ones included. The step here is
    // always one unit of 10 microseconds, while a single cell moves by 100 units from 10001 up.
    for (int i = 1; i < NUM_VELD100_SLOT; ++i) slots[i].drive[0].delay = slots[0].drive[0].delay;
  } else if (col == driverColumn(COL_GAIN)) {
    StepSlotGain(slots[0].drive[0].gain, direction, e->modifiers);
    for (int i = 1; i < NUM_VELD100_SLOT; ++i) slots[i].drive[0].gain = slots[0].drive[0].gain;
  } else {
    return;
  }
  setIsModified(true);
  t->drawCol(col);
  check();
}

// The coil table

void TesterConfigDlg::coilCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= NUM_VELD100_SLOT) return;
  if (!work.config.slots[row].coilOn(col)) return;
  // The mode belongs to the coil and not to the slot, so every slot using this coil shows the same
  // text.
  e->text = GetCoilModeText(work.config.coil_mode[col]);
  e->background = GREEN;
}

void TesterConfigDlg::coilMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  // An exact match, so other buttons and releases do nothing and one click toggles once.
  if (!e || e->kind != (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) return;
  if (row < 0 || row >= NUM_VELD100_SLOT || col < 0 || col >= veld100::NUM_BLOCK_COIL) return;
  uint8_t &flag = work.config.slots[row].coil_on[col];
  // Any byte other than 0 counts as on, so a value such as 255 from a file is also switched off by
  // one click.
  flag = flag ? 0 : 1;
  setIsModified(true);
  update();
  t->drawRow(row);
  // redisplay has already drawn the delay and gain columns. The frequency and unit cells still
  // need this, since they appear with a slot's first coil and vanish with its last.
  drivers->drawRow(row);
}

void TesterConfigDlg::coilTitleHandler(JTableWin *t, MouseEvent *e, int col) {
  int direction = 0;
  if (!IsPress(e) || !StepDirectionOf(*e, direction) || col < 0 || col >= veld100::NUM_BLOCK_COIL) return;
  // The mode enters neither the timing nor the automatic configuration, so redrawing the column is
  // enough.
  StepCoilMode(work.config.coil_mode[col], direction, e->modifiers);
  setIsModified(true);
  t->drawCol(col);
}
