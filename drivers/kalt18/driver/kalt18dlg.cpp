/*
 * Lets the user edit one instrument's configuration in a modal dialog and hands the result to the
 * tester. Showing the dialog makes a working copy of the tester's configuration. Mouse handlers
 * change that copy through the step functions, and refresh rewrites the controls from it. The File
 * menu loads and stores the same copy. The tester's own configuration stays as it was until OK
 * passes the copy on through fillHeader.
 */
#include <kalt18/kalt18dlg.h>
#include <kalt18/kalt18options.h>
#include <kalt18/kalt18steps.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jfolder.h>
#include <tavik/jform.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
wchar_t const CONFIG_DIR[] = L"tester_configs\\kalt18";
wchar_t const USER_CONFIG_DIR[] = L"[TOLVARAN_DIR]\\user\\tester_configs\\kalt18";
int const CELL_HEIGHT = 40;
int const REPEAT_DELAY = 500;
int const REPEAT_INTERVAL = 30;
int const PROMPT_WIDTH = 12;
int const TEXT_WIDTH = 32;

bool IsPress(MouseEvent const *e) { return e && (e->kind & Event::MOUSE_PRESS); }
// The comparison is exact, so an event with any further kind bit set does not count as a left
// press.
bool IsLeftPress(MouseEvent const *e) { return e && e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT); }

JPromptBase *Prompt(JForm *form, char const *label, int width, int promptWidth) {
  return MakePromptLab(form, &empty_arg_list, JString(label), promptWidth, width);
}

} // namespace

bool Kalt18Tester::configure(JWindow *parent, JToggleButton *button) {
  // The dialog opens only when the button has just gone to its set state; the click that releases
  // it returns false.
  if (!button || !button->isSet()) return false;
  return ShowModal(new Kalt18Dlg(parent, this), button);
}

Kalt18Dlg::Kalt18Dlg(JWindow *parent, Kalt18Tester *t)
    : JDialog(parent, L"HP Kalt18 Config", DIALOG_MESSAGE_WIN), tester(t), chosen(0), namePrompt(nullptr),
      addressPrompt(nullptr), ratePrompt(nullptr), modelButton(nullptr), frequencies(nullptr), driverList(nullptr) {
  projectChooser.setFilter(L"Kalt18 (*.cfg)", L"*.cfg");
  projectChooser.setDefaultExt(L"cfg");
  projectChooser.setInitialDir(CONFIG_DIR, false);
  userChooser.setInitialDir(USER_CONFIG_DIR, false);
  userChooser.setDefaultExt(L"cfg");
  userChooser.setFilter(L"Kalt18 Config (*.cfg)", L"*.cfg");
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  clearAllModified();
}

Kalt18Dlg::~Kalt18Dlg() {}

void Kalt18Dlg::makeControls() {
  JForm *form = clientForm;
  namePrompt = Prompt(form, "Name", TEXT_WIDTH, PROMPT_WIDTH);
  addressPrompt = Prompt(form, "HPIB Address", TEXT_WIDTH, PROMPT_WIDTH);
  ratePrompt = Prompt(form, "Rate", 5, 4);
  ratePrompt->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  JArgList toggleArgs;
  toggleArgs.add(WA_MODIFIED_ON_CHANGE, 0);
  modelButton = MakeToggleButton(form, &toggleArgs, L" KALT-18A ");
  int const all = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                  Event::MOUSE_RIGHT;
  // Both prompts share one handler, which tells them apart by comparing the window pointer.
  for (JWindow *w : {static_cast<JWindow *>(addressPrompt), static_cast<JWindow *>(ratePrompt)})
    w->addEventHandler(new MouseEventHandler<Kalt18Dlg>(this, &Kalt18Dlg::promptMouseHandler, all));
  modelButton->addEventHandler(new ToggleButtonHandler<Kalt18Dlg>(this, &Kalt18Dlg::modelToggled));

  JArgList freqArgs;
  freqArgs.add(WA_NUM_DISP_ROW, NUM_KALT18_FREQ);
  freqArgs.add(WA_CELL_HEIGHT, CELL_HEIGHT);
  freqArgs.add(WA_BORDERWIDTH, 1);
  frequencies = MakeTableWin(form, &freqArgs);
  frequencies->addCol(JString(L"FREQ"), COL_WIDTH, 8, COL_ALIGN, 2);
  // Titles count drivers from 1, while masks and arrays count from 0: the column titled 5 is
  // COL_DRIVER1 + 4 and stands for bit 4 of a mask.
  for (int i = 1; i <= NUM_KALT18_DRIVER; ++i) {
    JString title;
    title.set("DRIVER\n%d", i);
    frequencies->addCol(title, COL_WIDTH, 6);
  }
  // The frequency table has a fixed number of rows. The driver list gets none here, because its
  // length depends on the masks and is set by refresh.
  frequencies->setNumRow(NUM_KALT18_FREQ);
  frequencies->addEventHandler(new TableWinCellEventHandler<Kalt18Dlg>(this, &Kalt18Dlg::freqCellHandler));
  frequencies->addEventHandler(new TableWinMouseEventHandler<Kalt18Dlg>(this, &Kalt18Dlg::freqMouseHandler));

  JArgList driverArgs;
  driverArgs.add(WA_NUM_DISP_ROW, NUM_KALT18_DRIVER);
  driverArgs.add(WA_BORDERWIDTH, 1);
  driverList = MakeTableWin(form, &driverArgs);
  driverList->addCol(JString(L"DRV#"), COL_WIDTH, 4, COL_ALIGN, 2);
  driverList->addCol(JString(L"MODE"), COL_WIDTH, 5);
  driverList->addCol(JString(L"TYPE"), COL_WIDTH, 7);
  driverList->addCol(JString(L"V-C"), COL_WIDTH, 3, COL_ALIGN, 2);
  driverList->addEventHandler(new TableWinCellEventHandler<Kalt18Dlg>(this, &Kalt18Dlg::driverCellHandler));
  driverList->addEventHandler(new TableWinMouseEventHandler<Kalt18Dlg>(this, &Kalt18Dlg::driverMouseHandler));

  form->attachForm(namePrompt, SIDE_LEFT, SIDE_TOP);
  form->attachForm(addressPrompt, SIDE_LEFT);
  form->attach(addressPrompt, SIDE_TOP, namePrompt);
  form->attachForm(ratePrompt, SIDE_TOP);
  form->attach(ratePrompt, SIDE_LEFT, namePrompt);
  form->attach(modelButton, SIDE_LEFT, addressPrompt);
  form->attach(modelButton, SIDE_TOP, ratePrompt);
  form->attachForm(frequencies, SIDE_LEFT, SIDE_BOTTOM);
  form->attach(frequencies, SIDE_TOP, addressPrompt);
  form->attach(driverList, SIDE_LEFT, frequencies);
  form->attach(driverList, SIDE_TOP, addressPrompt);
  form->attachForm(driverList, SIDE_RIGHT, SIDE_BOTTOM);
}

void Kalt18Dlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+S", CMD_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"&Save", CMD_SAVE, MENU_ITEM, L"Save &As ...", CMD_SAVE_AS, MENU_SEPARATOR, MENU_ITEM,
                  L"&Import...", CMD_IMPORT, MENU_ITEM, L"&Export...", CMD_EXPORT, MENU_END_POPUP, MENU_END);
}

// Showing

void Kalt18Dlg::showHandler(bool shown) {
  JDialog::showHandler(shown);
  if (!shown) return;
  // Without the bus layer's unit list the dialog has nothing to choose from:
  // it stays on its own defaults, unrefreshed.
  if (!ListGpibBoards(boards)) return;
  // The unit is found again by name, because its position in the fresh list may differ from last
  // time. With no unit selected, or one that is no longer listed, entry 0 stands.
  chosen = 0;
  if (tester->board.name != JString(GpibBoard::NONE_SELECTED))
    for (int i = 0; i < boards.getCount(); ++i)
      if (boards[i].name == tester->board.name) {
        chosen = i;
        break;
      }
  tester->board = boards[chosen];
  // Edits go to this copy, so leaving the dialog without OK keeps the tester's configuration and
  // register images.
  config = tester->config;
  refresh(true);
}

// Pass true when the frequencies or masks may have changed as a whole, as after a load. Handlers
// that redraw their own cells pass false, which leaves the frequency table alone.
void Kalt18Dlg::refresh(bool withFrequencies) {
  JString shown = GetRelPath(CONFIG_DIR, config.name);
  setCaption("Kalt18 - %S", &shown);
  JString name = GetFileNamePart(config.name);
  namePrompt->setText(name);
  // The entry chosen since the dialog showed; the tester takes it at OK.
  addressPrompt->setText(chosen >= 0 && chosen < boards.getCount() ? boards[chosen].name : tester->board.name);
  ratePrompt->wprintf("%4d", config.sample_rate);
  modelButton->setState(config.a_model != 0, false, false);
  modelButton->setText(config.a_model ? L"KALT18 A" : L"KALT18");
  modelButton->setBackground(config.a_model ? GREEN : BUTTON_FACE_COLOR, true);
  // The list has one row per driver that some frequency uses, so switching a driver on or off can
  // change its length.
  int inUse[NUM_KALT18_DRIVER];
  driverList->update(Kalt18DriversInUse(config, inUse));
  if (withFrequencies) frequencies->update(-1);
}

// Editing

void Kalt18Dlg::promptMouseHandler(JWindow *w, MouseEvent *e) {
  if (!IsPress(e)) return;
  int direction = 0;
  if (!StepDirectionOf(*e, direction)) return;
  if (w == addressPrompt) {
    // An empty list would give an upper limit of -1 and no entry to show.
    if (boards.getCount() == 0) return;
    // The modifiers are passed as 0, so they have no effect on how far the unit list moves.
    StepValueBy(chosen, 0, boards.getCount() - 1, 1, direction, 0, true);
    addressPrompt->setText(boards[chosen].name);
  } else if (w == ratePrompt) {
    StepKalt18Rate(config, direction, e->modifiers);
    ratePrompt->wprintf("%4d", config.sample_rate);
  }
}

void Kalt18Dlg::modelToggled(JWindow *, ToggleButtonEvent *e) {
  config.a_model = e->state ? 1 : 0;
  // The two models have different top rates: leaving the A model at 1000 brings the rate down to
  // 400. Going the other way changes nothing, since the A range contains the other one.
  ClampKalt18Rate(config);
  refresh(false);
}

void Kalt18Dlg::freqCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= NUM_KALT18_FREQ) return;
  if (col == COL_FREQ) {
    e->Set("%4d Khz", config.freqs[row].khz);
    return;
  }
  int driver = col - COL_DRIVER1;
  // Driver cells carry no text; the green background alone shows that the driver serves this
  // frequency.
  if (driver >= 0 && driver < NUM_KALT18_DRIVER && config.usesDriver(row, driver)) e->background = GREEN;
}

void Kalt18Dlg::freqMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  if (!IsPress(e) || row < 0 || row >= NUM_KALT18_FREQ) return;
  if (col == COL_FREQ) {
    int direction = 0;
    if (StepDirectionOf(*e, direction) && StepKalt18Freq(config.freqs[row].khz, direction, e->modifiers))
      t->drawCell(row, col);
    return;
  }
  int driver = col - COL_DRIVER1;
  // Frequencies step with whatever presses StepDirectionOf accepts, but a driver cell toggles on a
  // plain left press only.
  if (!IsLeftPress(e) || driver < 0 || driver >= NUM_KALT18_DRIVER) return;
  int partner = ToggleKalt18Driver(config, row, driver);
  t->drawCell(row, col);
  // Switching a driver on may have switched off its pair partner in the same row. That cell needs
  // its own redraw, because refresh(false) skips this table.
  if (partner >= 0) t->drawCell(row, COL_DRIVER1 + partner);
  // The counts and the driver union follow the new mask at once; the register images wait for
  // fillHeader.
  config.countChannels();
  refresh(false);
}

void Kalt18Dlg::driverCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  int inUse[NUM_KALT18_DRIVER];
  // A row number is not a driver number. If the masks together give 0x11, row 0 is driver 0 and
  // row 1 is driver 4, shown as 5.
  if (row < 0 || row >= Kalt18DriversInUse(config, inUse)) return;
  Kalt18Driver const &d = config.drivers[inUse[row]];
  switch (col) {
  case COL_NUMBER: e->Set("%d", inUse[row] + 1); break;
  case COL_MODE: e->text = Kalt18ModeText(d.mode); break;
  case COL_TYPE: e->text = Kalt18TypeText(d.type); break;
  case COL_VC: e->Set("%d", d.vc); break;
  }
}

void Kalt18Dlg::driverMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  int inUse[NUM_KALT18_DRIVER];
  int direction = 0;
  if (!IsPress(e) || row < 0 || row >= Kalt18DriversInUse(config, inUse) || !StepDirectionOf(*e, direction)) return;
  // The row is translated through a newly built list, since the masks may have changed since the
  // last click. The settings of a driver that drops out of the list stay in the configuration and
  // return with it.
  Kalt18Driver &d = config.drivers[inUse[row]];
  bool stepped = col == COL_MODE   ? StepKalt18Mode(d.mode, direction, e->modifiers)
                 : col == COL_TYPE ? StepKalt18Type(d.type, direction, e->modifiers)
                 : col == COL_VC   ? StepKalt18Vc(d.vc, direction, e->modifiers)
                                   : false;
  if (stepped) t->drawCell(row, col);
}

// Files

void Kalt18Dlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu choice and 1 for an accelerator; higher codes are
  // notifications from controls.
  if (code > 1) return;
  switch (id) {
  case CMD_OPEN: openFile(); break;
  case CMD_SAVE: save(); break;
  case CMD_SAVE_AS: saveAs(); break;
  case CMD_IMPORT: importFile(); break;
  case CMD_EXPORT: exportFile(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void Kalt18Dlg::loadChosen(JString const &path) {
  config.load(path, true);
  // The refresh runs whatever load returns. After a failed read the fields still hold their old
  // values, so the display shows those again.
  refresh(true);
}

void Kalt18Dlg::openFile() {
  JString path = projectChooser.getOpenFileName(this, nullptr);
  if (path.notNull()) loadChosen(path);
}

void Kalt18Dlg::save() {
  // A configuration without a name has no file to go to, so the user is asked for one.
  if (config.name.isNull())
    saveAs();
  else
    config.store(config.name, false);
}

void Kalt18Dlg::saveAs() {
  JString path = projectChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  // The configuration takes the chosen path as its name, so later saves go there; the refresh then
  // brings the caption and the name prompt up to date.
  config.store(path, true);
  refresh(true);
}

void Kalt18Dlg::importFile() {
  JString path = userChooser.getOpenFileName(this, nullptr);
  JString copied;
  if (!CopyFileToDir(path, JString(CONFIG_DIR), &copied, 1)) return;
  mprintf("Imported \"%S\".", &copied);
  // The copy inside the project is loaded, not the file picked, so a later Save leaves the user's
  // original alone.
  loadChosen(copied);
}

void Kalt18Dlg::exportFile() {
  userChooser.setInitialFileName(config.name);
  JString path = userChooser.getSaveAsFileName(this, nullptr);
  if (path.isNull()) return;
  // The name is not taken over, so the working configuration stays tied to its project file after
  // an export.
  if (config.store(path, false)) mprintf("Exported \"%S\".", &path);
}

void Kalt18Dlg::okHandler() {
  if (chosen >= 0 && chosen < boards.getCount()) tester->board = boards[chosen];
  // Saving comes first because it may give the configuration its name. fillHeader then copies the
  // configuration into the tester, and only after that does getConfigName return the new name for
  // the probe's entry in the options.
  save();
  tester->fillHeader(config);
  Kalt18Opt.setConfigName(tester->probeNum(), tester->getConfigName());
  Kalt18Opt.store();
  JDialog::okHandler();
}
