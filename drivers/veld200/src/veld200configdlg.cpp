// The VELD-200 dialog: its frame, pages, menus, undo, what it shows, OK and
// Cancel, and the host side of its tester copy.
#include <veld200/veld200configdlg.h>
#include <veld200/configpage.h>
#include <veld200/freqsweep.h>
#include <veld200/optionspage.h>
#include <veld200/statuscells.h>
#include <veld200/veldscope.h>
#include <veld200/virtexmemory.h>
#include <veld200/waveform.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <string>

namespace {

wchar_t const CONFIG_DIR[] = L"tester_configs\\VELD-200";
wchar_t const USER_CONFIG_DIR[] = L"[TOLVARAN_DIR]\\user\\tester_configs\\VELD-200";
int const MUST_SAVE = 1000;
int const TESTER_ERROR = 1016;
int const STATUS_INTERVAL_MS = 1000;
int const MOUSE_ALL = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                      Event::MOUSE_RIGHT;
// Zero-based position of View in the bar, after File and Edit. makeMenu finds the popup by it, so
// a menu put in front of View changes this number.
int const VIEW_MENU = 2;

// A width of 0 leaves both sizes out of the arguments, and the height is then ignored.
JArgList PageArgs(wchar_t const *name, int width = 0, int height = 0) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  if (width > 0) {
    args.add(WA_WIDTH, width);
    args.add(WA_HEIGHT, height);
  }
  return args;
}

// Gives null when the window is not a toggle button, hence the checks on testerOn and
// balanceButton later.
JToggleButton *Toggle(JWindow *w) { return dynamic_cast<JToggleButton *>(w); }

} // namespace

bool EditVeld200Config(JWindow *parent, Tester *tester, JToggleButton *button) {
  // Only a button that is pressed in opens the dialog; a missing button or one just released
  // returns false.
  if (!button || !button->isSet()) return false;
  return ShowModal(new Veld200ConfigDlg(parent, tester), button);
}

Veld200ConfigDlg::Veld200ConfigDlg(JWindow *parent, Tester *tester)
    : JDialog(parent, L"VELD-200 Config", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN | DIALOG_FIXED_MESSAGE_FONT),
      real(dynamic_cast<Veld200Tester *>(tester)), copy(0, nullptr), view(copy.config.view), tabs(nullptr),
      configs(nullptr), options(nullptr), scope(nullptr), wave(nullptr), sweep(nullptr), sensors(nullptr),
      statusFields(), timeField(-1), testLink(nullptr), explain(nullptr), refNull(nullptr), powerDown(nullptr),
      abortSend(nullptr), testerOn(nullptr), balanceButton(nullptr), address(nullptr) {
  // All editing happens on the copy; the real tester gets its values in okHandler alone. A tester
  // of another type leaves real null, and the dialog then works on a default copy.
  if (real) copy = *real;
  // Set after the assignment, so that the copy's callbacks come to this dialog whatever the
  // assignment brought along.
  copy.setCallbacks(this);
  // Holds the coils that continuous mode hides, so that they can be put back when it is switched
  // off.
  backup = copy.config;
  configChooser.setInitialDir(CONFIG_DIR, true);
  importChooser.setInitialDir(USER_CONFIG_DIR, false);
  for (JFileDlg *chooser : {&configChooser, &importChooser}) {
    chooser->setDefaultExt(L"cfg");
    chooser->setFilter(L"VELD-200 Config (*.cfg)", L"*.cfg");
  }
  bitsChooser.setInitialDir(L"temp", false);
  bitsChooser.setInitialFileName(L"veld200_config.bit");
  bitsChooser.setDefaultExt(L"bit");
  bitsChooser.setFilter(L"VELD-200 Bits (*.bit)", L"*.bit");
  statusTimer.setHandler(new TimerEventHandler<Veld200ConfigDlg>(this, &Veld200ConfigDlg::statusTick));

  // The window, its buttons, pages and time field must all exist before refresh(), which writes to
  // them.
  init(nullptr, &empty_arg_list);
  makeButtonBar();
  makePages();
  timeField = addMessageWin(20, SIDE_RIGHT);
  refresh();
  // refresh() marks the dialog modified, so the mark is cleared after it. Otherwise Cancel would
  // ask about changes nobody made.
  clearAllModified();
  configureAll(false);
  updateUndoItem();
  configs->sampleRateField()->setFocus();
}

// The pages go before the tester copy they show.
Veld200ConfigDlg::~Veld200ConfigDlg() {
  // Timer and scope stop first, as both work with pages that the next step deletes.
  statusTimer.stop();
  stopScope();
  delete tabs;
  tabs = nullptr;
}

// Building

void Veld200ConfigDlg::makeButtonBar() {
  testLink = addPushButton(L"  TEST LINK  ", SIDE_LEFT);
  testerOn = Toggle(addToggle(L"  TESTER ON  ", SIDE_LEFT));
  explain = addPushButton(L"  EXPLAIN  ", SIDE_LEFT);
  balanceButton = Toggle(addToggle(L"  BALANCE  ", SIDE_LEFT));
  refNull = addPushButton(L"  REF NULL  ", SIDE_LEFT);
  abortSend = addPushButton(L" ABORT ", SIDE_RIGHT);
  powerDown = addPushButton(L"POWER DOWN", SIDE_RIGHT);
  address = MakeEditPrompt(titleBar(), &empty_arg_list, JString(L"IP Address"), 15);
  addButton(address, SIDE_RIGHT);
  // These buttons pass on mouse events, so pushed() is told of presses and releases; the toggles
  // report through toggled() instead.
  for (JWindow *b : {testLink, explain, refNull, powerDown, abortSend})
    b->addEventHandler(new MouseEventHandler<Veld200ConfigDlg>(this, &Veld200ConfigDlg::pushed, MOUSE_ALL));
  for (JToggleButton *t : {testerOn, balanceButton})
    t->addEventHandler(new ToggleButtonHandler<Veld200ConfigDlg>(this, &Veld200ConfigDlg::toggled));
  address->addEventHandler(new PromptEventHandler<Veld200ConfigDlg>(this, &Veld200ConfigDlg::addressChanged));
}

void Veld200ConfigDlg::makePages() {
  // Done before any page is built, so that the pages start from the configuration as this leaves
  // it.
  if (!view.array_probe) LeaveArrayProbe(copy.config);
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  tabs->addEventHandler(new TabEventHandler<Veld200ConfigDlg>(this, &Veld200ConfigDlg::pageChanged));
  JArgList configArgs = PageArgs(L"Config"), optionArgs = PageArgs(L"Options");
  // The pages are made in the order of the PAGE_ constants, which are compared with the current
  // tab's index. A new page in between shifts the indices.
  configs = new Veld200ConfigPage(copy.config, *this);
  configs->init(tabs, &configArgs);
  options = new Veld200OptionsPage(copy.config, *this);
  options->init(tabs, &optionArgs);
  // A screen less than 1024 pixels high gets 800 by 400 pages, a taller one 1100 by 550.
  bool small = ScreenHeight() < 1024;
  int w = small ? 800 : 1100, h = small ? 400 : 550;
  JArgList scopeArgs = PageArgs(L"Scope", w, h), waveArgs = PageArgs(L"Waveform", w, h);
  JArgList sweepArgs = PageArgs(L"Freq Sweep", w, h), statusArgs = PageArgs(L"Status", w, h);
  scope = MakeVeldScope(tabs, &scopeArgs, &copy);
  wave = MakeWaveForm(tabs, &waveArgs, &copy.config);
  sweep = MakeFreqSweep(tabs, &sweepArgs, &copy);
  makeStatusPage(&statusArgs);
}

JWindow *Veld200ConfigDlg::makeStatusPage(JArgList *args) {
  JForm *page = MakeForm(tabs, args);
  page->setDefaultOffset(5);
  JWindow *row = MakeRowPack(page, &empty_arg_list);
  struct Field {
    JFrame *frame;
    wchar_t const *label;
    int labelChars, chars;
  };
  JFrame *info = MakeFrame(row, &empty_arg_list, "%s", "Tester Info");
  JFrame *errors = MakeFrame(row, &empty_arg_list, "%s", "Errors");
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JWindow *infoGrid = MakeGrid(info, &gridArgs), *errorGrid = MakeGrid(errors, &gridArgs);
  // A field's position here is its index in statusFields, so reordering the lines changes which
  // control an index means. The frame decides which of the two grids takes it.
  Field const fields[7] = {{info, L"Firmware Desc", 10, 12}, {info, L"Firmware Date", 10, 12},
                           {info, L"Firmware Rev", 10, 5},   {info, L"Board ID", 10, 5},
                           {info, L"Board SN", 10, 5},       {errors, L"FPGA FIFO Errors", 13, 12},
                           {errors, L"CPU FIFO Errors", 13, 12}};
  for (int i = 0; i < 7; ++i)
    statusFields[i] = MakePromptLab(fields[i].frame == info ? infoGrid : errorGrid, &empty_arg_list,
                                    JString(fields[i].label), fields[i].labelChars, fields[i].chars);

  JArgList tableArgs;
  // The table shows all its rows at once, which is why it needs no scrollbar.
  tableArgs.add(WA_NUM_DISP_ROW, SENSOR_ROWS);
  tableArgs.add(WA_VERTICAL_SCROLLBAR, 0);
  sensors = MakeTableWin(page, &tableArgs);
  // Column order follows the SENSOR_COL_ constants that SensorCell switches on.
  sensors->addCol(JString(L"SENSORS\nCH"), COL_WIDTH, 3);
  sensors->addCol(JString(L"SENSORS\nADC"), COL_WIDTH, 7, COL_ALIGN, 2);
  sensors->addCol(JString(L"SENSORS\nVOLTS"), COL_WIDTH, 7, COL_ALIGN, 2);
  sensors->addCol(JString(L"SENSORS\nMEAS"), COL_WIDTH, 9, COL_ALIGN, 2);
  sensors->addCol(JString(L"SENSORS\nDESC"), COL_WIDTH, 32, COL_ALIGN, 1);
  sensors->setNumRow(SENSOR_ROWS);
  sensors->addEventHandler(new TableWinCellEventHandler<Veld200ConfigDlg>(this, &Veld200ConfigDlg::sensorCell));
  page->attachForm(row, SIDE_LEFT, SIDE_TOP);
  page->attachForm(sensors, SIDE_LEFT);
  page->attach(sensors, SIDE_TOP, row);
  return page;
}

// Deletes the pages and makes them anew, for changes to the view that alter what the pages
// contain. Pointers to the old pages or their controls are invalid afterwards. The page in front
// is remembered and shown again.
void Veld200ConfigDlg::rebuildPages() {
  int current = tabs ? tabs->getCurTab() : 0;
  statusTimer.stop();
  stopScope();
  delete tabs;
  tabs = nullptr;
  makePages();
  tabs->setCurTab(current, false);
  // The timer was stopped above, so it is started again here if the status page is in front. A
  // scope that was running stays stopped.
  if (current == PAGE_STATUS) statusTimer.start(STATUS_INTERVAL_MS);
  configureAll(false);
  refresh();
  setIsModified(true);
}

// What the dialog shows

void Veld200ConfigDlg::readControls() {
  configs->readControls();
  options->readControls();
}

void Veld200ConfigDlg::refresh() {
  Veld200Config &c = copy.config;
  // The memory image is thrown away. The computation runs ahead of the channel count, the pages
  // and the time display, so that these show the configuration as it stands after it.
  VirtexMemory scratch;
  scratch.compute(c, false, true);
  c.countChannels();
  address->setText(copy.address);
  configs->show();
  options->show();
  // Continuous Mode runs the first slot without pause: nothing to scope.
  scope->enableWindow(!c.continuous_mode);
  // A disabled scope page must not stay in front, so the dialog moves to the Config page.
  if (c.continuous_mode && tabs->getCurTab() == PAGE_SCOPE) tabs->setCurTab(PAGE_CONFIG, true);
  tabs->drawTab(PAGE_SCOPE);
  showTime();
  // The waveform is computed only while its page is in front, which spares the work on every other
  // refresh.
  if (tabs->getCurTab() == PAGE_WAVEFORM) wave->compute();
  JString shown = GetRelPath(CONFIG_DIR, c.name);
  // Probe numbers start at 0 inside and at 1 on screen. The configuration's name is shown relative
  // to the configuration folder.
  setCaption("VELD-200 %d - %S", copy.probeNum() + 1, &shown);
  setIsModified(true);
}

void Veld200ConfigDlg::showTime() {
  Veld200Config const &c = copy.config;
  // The text is the same in both cases; only a time that is not ok gets colors of its own.
  if (c.time_ok)
    mprintf(timeField, "%D of %D uS", c.time_used_us, c.period_us);
  else
    mprintf(timeField, 0xFFFFFF, 0x0000FF, "%D of %D uS", c.time_used_us, c.period_us);
}

// The step is given the configuration as it stands at the call, along with whether the view
// changes; undo() later uses that flag to choose between rebuilding and refreshing.
void Veld200ConfigDlg::recordUndo(bool viewChange, JString const &description) {
  undoSteps.record(copy.config, viewChange, description);
  setIsModified(true);
  updateUndoItem();
}

void Veld200ConfigDlg::updateUndoItem() {
  HMENU menu = GetMenu(getWindow());
  // Without a menu on the window there is no item to update, so the call does nothing.
  if (!menu) return;
  JString text = undoSteps.menuText();
  ModifyMenuW(menu, CMD_UNDO, MF_BYCOMMAND | MF_STRING | (undoSteps.empty() ? MF_GRAYED : MF_ENABLED), CMD_UNDO,
              text);
  DrawMenuBar(getWindow());
}

void Veld200ConfigDlg::undo() {
  bool viewChange = false;
  // With no step to take back, neither the pages nor the menu is touched.
  if (!undoSteps.undo(copy.config, &viewChange)) return;
  // A step that changed the view needs new pages. rebuildPages() ends in its own refresh, so one
  // of the two is enough.
  if (viewChange)
    rebuildPages();
  else
    refresh();
  updateUndoItem();
}

// The scope is stopped before the coils change. Going in, hidden coils are handled with backup;
// coming out, the same backup is used to restore them.
void Veld200ConfigDlg::continuousModeSwitched(bool on) {
  if (on) {
    stopScope();
    HideContinuousCoils(copy.config, backup);
  } else {
    RestoreContinuousCoils(copy.config, backup);
  }
  refresh();
}

// Each value is checked by itself, and one out of range keeps the old setting: slot 2 with driver
// -1 changes only the slot.
void Veld200ConfigDlg::setWaveTarget(int slot, int driver) {
  if (slot >= 0 && slot < NUM_VELD_SLOT) copy.config.wave.slot = slot;
  if (driver >= 0 && driver < NUM_VELD_DRIVER) copy.config.wave.driver = driver;
}

// Returns a reference into the copy, so a caller can switch the mode through it.
bool &Veld200ConfigDlg::calibrationMode() { return copy.cal_mode; }

// Menus

void Veld200ConfigDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"&Save\tCtrl+S", CMD_SAVE, MENU_ITEM, L"Save &As ...", CMD_SAVE_AS, MENU_SEPARATOR, MENU_ITEM,
                  L"Import ...", CMD_IMPORT, MENU_ITEM, L"Export ...", CMD_EXPORT, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print Screen ...", CMD_PRINT_SCREEN, MENU_ITEM, L"Print Config\tCtrl+P", CMD_PRINT_CONFIG,
                  MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM, L"Undo\tCtrl+Z", CMD_UNDO, MENU_ITEM,
                  L"Clear &Config", CMD_CLEAR_CONFIG, MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM,
                  L"Show Modulation", CMD_SHOW_MODULATION, MENU_ITEM, L"Phase Offset", CMD_PHASE_OFFSET, MENU_ITEM,
                  L"Compensator", CMD_COMPENSATOR, MENU_ITEM, L"RFT Gains", CMD_RFT_GAINS, MENU_ITEM, L"Array",
                  CMD_ARRAY, MENU_END_POPUP, MENU_POPUP, L"&Probe", MENU_ITEM, L"I-Probe", CMD_I_PROBE,
                  MENU_END_POPUP, MENU_POPUP, L"&Tools", MENU_ITEM, L"Calibration ...", CMD_CALIBRATION, MENU_ITEM,
                  L"Test Link ...", CMD_TEST_LINK, MENU_END_POPUP, MENU_POPUP, L"&Util", MENU_ITEM, L"IP Setup",
                  CMD_IP_SETUP, MENU_SEPARATOR, MENU_ITEM, L"Export Bits ...", CMD_EXPORT_BITS, MENU_SEPARATOR,
                  MENU_ITEM, L"View Virtex Config", CMD_VIEW_CONFIG, MENU_ITEM, L"View Memory Map",
                  CMD_VIEW_MEMORY_MAP, MENU_ITEM, L"View Memory", CMD_VIEW_MEMORY, MENU_END_POPUP, MENU_END);
  // The View menu's two counts, item by item.
  HMENU viewMenu = GetSubMenu(menu, VIEW_MENU);
  // An item's command is its base plus the count, so three slots is CMD_SLOTS + 3. The ids after
  // each base must stay free for as many counts as there are.
  HMENU slots = CreatePopupMenu(), slices = CreatePopupMenu();
  for (int n = 1; n <= NUM_VELD_SLOT; ++n) AppendMenuW(slots, MF_STRING, CMD_SLOTS + n, std::to_wstring(n).c_str());
  for (int n = 1; n <= NUM_VELD_SLICE; ++n)
    AppendMenuW(slices, MF_STRING, CMD_SLICES + n, std::to_wstring(n).c_str());
  AppendMenuW(viewMenu, MF_SEPARATOR, 0, nullptr);
  // Once appended, a popup belongs to the View menu and is destroyed with it, so neither handle is
  // released here.
  AppendMenuW(viewMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(slots), L"Number Of Slots");
  AppendMenuW(viewMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(viewMenu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(slices), L"Slices Per Slot");
  AppendMenuW(viewMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(viewMenu, MF_STRING, CMD_SHOW_ALL, L"Show All");
}

// Sets every check mark from view when a menu is about to open, so code that changes the view need
// not update the menu. Among the slot counts, and likewise the slice counts, only the item equal
// to the current number is checked.
void Veld200ConfigDlg::initMenuHandler(unsigned message, HMENU menu) {
  JDialog::initMenuHandler(message, menu);
  HMENU bar = GetMenu(getWindow());
  if (!bar) return;
  struct Check {
    int id;
    bool on;
  } const checks[] = {{CMD_SHOW_MODULATION, view.show_modulation}, {CMD_PHASE_OFFSET, view.show_phase},
                      {CMD_COMPENSATOR, view.show_compensator},    {CMD_RFT_GAINS, view.show_rft_gains},
                      {CMD_ARRAY, view.array_probe}};
  for (Check const &c : checks) CheckMenuItem(bar, c.id, MF_BYCOMMAND | (c.on ? MF_CHECKED : MF_UNCHECKED));
  for (int n = 1; n <= NUM_VELD_SLOT; ++n)
    CheckMenuItem(bar, CMD_SLOTS + n, MF_BYCOMMAND | (n == view.slots_shown ? MF_CHECKED : MF_UNCHECKED));
  for (int n = 1; n <= NUM_VELD_SLICE; ++n)
    CheckMenuItem(bar, CMD_SLICES + n, MF_BYCOMMAND | (n == view.slices_shown ? MF_CHECKED : MF_UNCHECKED));
}

// OK and Cancel

void Veld200ConfigDlg::okHandler() {
  readControls();
  // OK with Shift skips the save, but the configuration must still have a file name to get past
  // the next check.
  if (!wasShifted()) save();
  if (copy.config.name.isNull()) {
    err_printf(ERRCODE(16, MUST_SAVE), "Must save to a valid file!");
    return;
  }
  // Computed and counted again before validate(), because readControls() may have changed the
  // configuration since the last refresh.
  VirtexMemory checked;
  checked.compute(copy.config, false, true);
  copy.config.countChannels();
  if (!copy.config.validate(this)) return;
  if (real) {
    // The copy's callbacks point to this dialog, which is about to close. The real tester's own
    // are kept aside and put back after the assignment, before applyConfig() can report anything.
    TesterCallbacks *host = real->getCallbacks();
    *real = copy;
    real->setCallbacks(host);
    real->applyConfig();
  }
  // Address and configuration name are stored even when there is no real tester to take the
  // configuration.
  copy.storeAddress();
  Veld200Opt.setConfigName(copy.probeNum(), copy.config.name);
  Veld200Opt.store();
  JDialog::okHandler();
}

void Veld200ConfigDlg::cancelHandler() {
  if (!isAnyModified()) {
    JDialog::cancelHandler();
    return;
  }
  // Yes takes the whole OK path, which can still refuse and leave the dialog open. Any answer but
  // Yes or No returns to editing.
  int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?");
  if (answer == IDYES)
    okHandler();
  else if (answer == IDNO)
    JDialog::cancelHandler();
}

// The instrument may stay on only while the dialog shows.
void Veld200ConfigDlg::showHandler(bool shown) {
  JDialog::showHandler(shown);
  // While tabs is null there are no pages, so there is no scope to stop and the rest is skipped.
  if (shown || !tabs) return;
  stopScope();
  if (testerOn && testerOn->isSet()) {
    // The button is reset first, then the instrument is switched off by a direct call.
    testerOn->setState(false, false, false);
    setTesterOn(false);
  }
}

// The tester copy's host

void Veld200ConfigDlg::setConfig(int, TolvaranHeader const &) {}

// The dialog's own window serves for messages from the tester copy.
HWND Veld200ConfigDlg::getMsgWin() { return getWindow(); }

// Required of a callback host, but this dialog does nothing with it.
void Veld200ConfigDlg::setTesterCalMode(int, bool, double, int) {}

// Stops the scope and releases both toggles, so the buttons do not go on showing a state the error
// ended.
void Veld200ConfigDlg::testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) {
  stopScope();
  // The copy's callbacks are set before the buttons are made, so an error may arrive while these
  // are still null.
  if (testerOn) testerOn->setState(false, false, false);
  if (balanceButton) balanceButton->setState(false, false, false);
  err_printf(ERRCODE(16, TESTER_ERROR), "Tester[%d] Error[%d] %S %S", probe + 1, static_cast<int>(code), &a, &b);
}
