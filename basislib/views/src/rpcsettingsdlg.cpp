/*
 * Runs the tabbed dialog in which RPC settings and preferences are edited, applied, stored and
 * loaded. Prompts and check boxes change one copy per data set, or the edited preferences, and the
 * display is then refreshed from them. APPLY hands the visible page of the current data set to its
 * trigger and the views, while OK hands over the copies of every data set. Coil offsets are the
 * exception: the table changes them in the live trigger at once. Files are written from the
 * copies, so a stored setup can hold values that were not applied yet.
 */
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/rpcsettingsdlg.h>
#include <basislib/rpcwindow.h>
#include <tavik/jbutton.h>
#include <tavik/jfiledlg.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <cmath>
#include "viewsupport.h"

namespace {
wchar_t const DEGREE = 0x00B0;
wchar_t const RPC_FOLDER[] = L"config\\rpc";
enum Command {
  CMD_LOAD_SETTINGS = 0, CMD_STORE_SETTINGS = 1, CMD_OPEN_SETTINGS = 2, CMD_SAVE_SETTINGS_AS = 3,
  CMD_LOAD_PREFERENCES = 4, CMD_STORE_PREFERENCES = 5, CMD_OPEN_PREFERENCES = 6, CMD_SAVE_PREFERENCES_AS = 7
};
// The order must match the addCol calls in makePages, because the table reports a cell by its
// column position.
enum Column { COL_ROW, COL_COIL, COL_CHANNELS, COL_OFFSET };

// Builds the filter from the extension: "rpc" gives the pattern "*.rpc" and the description
// "Category (*.rpc)". In these formats %U takes a wide character pointer and %S the address of a
// JString.
JFileDlg Chooser(wchar_t const *ext) {
  JFileDlg chooser;
  chooser.setInitialDir(RPC_FOLDER, false);
  chooser.setDefaultExt(ext);
  JString pattern;
  pattern.set("*.%U", ext);
  JString description;
  description.set("Category (%U)", static_cast<wchar_t const *>(pattern));
  chooser.setFilter(description, pattern);
  return chooser;
}

// Callers treat a null result as nothing chosen and leave files and settings alone.
JString ChosenFile(JWindow *owner, wchar_t const *ext, bool save) {
  JFileDlg chooser = Chooser(ext);
  return save ? chooser.getSaveAsFileName(owner, nullptr) : chooser.getOpenFileName(owner, nullptr);
}
} // namespace

// The toggle may be null. When there is one, the dialog opens only if it is set, so the click that
// releases the toggle returns false here.
bool ShowRpcSettings(JWindow *panel, JToggleButton *toggle) {
  if (toggle && !toggle->isSet()) return false;
  return ShowModal(new RpcSettingsDlg(panel), toggle);
}

JString RpcSettingsDlg::DefaultSetupFile(int dset) {
  DataSet *ds = Dset[dset];
  JString path;
  // Without an open cal there is no such file (and none is written at the drive's root).
  if (!ds || ds->cal.getDirName().isNull()) return path;
  // The format takes the address of a JString, so the returned name needs a variable. Folder
  // D:\cal and data set name R10C20 give D:\cal\R10C20.rpc.
  JString folder = ds->cal.getDirName();
  path.set("%S\\%S.rpc", &folder, &ds->name);
  return path;
}

RpcSettingsDlg::RpcSettingsDlg(JWindow *parent)
    : JDialog(parent, L"RPC Settings", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), parentWin(parent),
      dsetButton(nullptr), curDset(0), fields(), checks(), coilTable(nullptr), clearButton(nullptr),
      applyButton(nullptr), tabWin(nullptr) {
  init(nullptr, &empty_arg_list);
  dsetButton = addPushButton(L"DATA SET 1", SIDE_LEFT);
  dsetButton->addEventHandler(
      new MouseEventHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::buttonMouseHandler, PRESS_RELEASE_ALL));
  clearButton = addPushButton(L"CLEAR", SIDE_RIGHT);
  applyButton = addPushButton(L"APPLY", SIDE_RIGHT);
  // These two act on a left release only, while the data set button also gets presses because it
  // steps a value.
  for (JWindow *b : {clearButton, applyButton})
    b->addEventHandler(new MouseEventHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::buttonMouseHandler, LEFT_RELEASE));
  makePages();
  // Names the first tab by hand, because tabHandler sets pageName only when a tab event arrives
  // and apply and clear choose their work by this name.
  pageName = L"Trigger";
  clientForm->attachForm(tabWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  configureAll(false);
  // The copies must be filled before refresh, which shows them; refresh in turn needs the fields,
  // checks and table made by makePages.
  loadFromTriggers();
  refresh();
  clearAllModified();
}

RpcSettingsDlg::~RpcSettingsDlg() {}

// Building

JWindow *RpcSettingsDlg::makePage(wchar_t const *name) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_MARGIN_HEIGHT, 4);
  return MakeGrid(tabWin, &args);
}

// The index f is both the slot in fields and the id given to the mouse handler, which gets it back
// as e->id. Without steps no handler is attached, so the prompt only displays a value.
JPromptBase *RpcSettingsDlg::makePrompt(JWindow *page, int f, wchar_t const *name, int labelWidth, int fieldWidth,
                                        bool steps) {
  JArgList args;
  args.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  args.add(WA_ICON_EXTRA, false);
  JPromptBase *p = MakePromptLab(page, &args, JString(name), labelWidth, fieldWidth);
  if (steps) {
    p->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
    p->addEventHandler(
        new MouseEventHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::promptMouseHandler, PRESS_RELEASE_ALL, f));
  }
  fields[f] = p;
  return p;
}

JToggleButton *RpcSettingsDlg::makeCheck(JWindow *page, int c, wchar_t const *name) {
  JArgList args;
  args.add(WA_CHECK_BOX, true);
  JToggleButton *t = MakeToggleButton(page, &args, name);
  // No id is passed along here; checkHandler finds out which box was clicked by comparing the
  // window with the pointers in checks.
  t->addEventHandler(new ToggleButtonHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::checkHandler));
  checks[c] = t;
  return t;
}

// The page names serve as keys as well as titles: apply and clear compare pageName with the same
// texts, so renaming a tab here means changing them there too. Each field and check that refresh
// shows must be made here, since refresh does not test them for null.
void RpcSettingsDlg::makePages() {
  JArgList tabArgs;
  tabArgs.add(WA_WIDTH, 420); // room for the five tabs
  tabWin = MakeTabWin(clientForm, &tabArgs);
  tabWin->addEventHandler(new TabEventHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::tabHandler));

  JWindow *trigger = makePage(L"Trigger");
  makePrompt(trigger, F_TRIG_CHAN, L"Trigger Channel", 15, 8, true);
  makePrompt(trigger, F_DELTA, L"Delta", 15, 8, true);
  makePrompt(trigger, F_PCNT, L"Percent Max Amp", 15, 8, true);

  JWindow *coils = makePage(L"Coil Offset");
  JArgList tableArgs;
  tableArgs.add(WA_NUM_DISP_ROW, 5);
  tableArgs.add(WA_BORDERWIDTH, 1);
  coilTable = MakeTableWin(coils, &tableArgs);
  coilTable->addCol(JString(L"   "), COL_WIDTH, 3, COL_ALIGN, 2);
  coilTable->addCol(JString(L"COIL #"), COL_WIDTH, 6, COL_ALIGN, 2);
  coilTable->addCol(JString(L"CHANNELS"), COL_WIDTH, 16);
  coilTable->addCol(JString(L"OFFSET"), COL_WIDTH, 6, COL_ALIGN, 2);
  coilTable->addEventHandler(new TableWinCellEventHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::cellHandler));
  coilTable->addEventHandler(
      new TableWinMouseEventHandler<RpcSettingsDlg>(this, &RpcSettingsDlg::tableMouseHandler));

  JWindow *filters = makePage(L"Filters");
  makeCheck(filters, C_SLEW, L"RSlew");
  makeCheck(filters, C_AXIAL_LINE, L"Axial Line");
  makeCheck(filters, C_AXIAL_AVE, L"Axial Average");
  makeCheck(filters, C_CIRC_LINE, L"Circ Line");
  makeCheck(filters, C_CIRC_AVE, L"Circ Average");

  JWindow *tube = makePage(L"Tube Param");
  makePrompt(tube, F_SPEED, L"Axial speed", 25, 8, false);
  makePrompt(tube, F_PITCH, L"Pitch", 25, 8, false);
  makePrompt(tube, F_RPM, L"Average RPM", 25, 8, false);
  makePrompt(tube, F_TUBE_ID, L"Tube ID", 25, 8, false);
  makePrompt(tube, F_TUBE_OD, L"Tube OD", 25, 8, false);
  makePrompt(tube, F_EFF_DIAM, L"Effective Tube Diameter", 25, 8, true);
  makePrompt(tube, F_MIN_AXIAL, L"Minimum Axial Points/Inch", 25, 8, true);
  makePrompt(tube, F_MIN_CIRC, L"Minimum Circumferential Points/Inch", 25, 8, true);

  JWindow *prefs = makePage(L"Preferences");
  makeCheck(prefs, C_SYNC_LISS, L"Sync. Liss.");
  makeCheck(prefs, C_SYNC_ROT, L"Sync. Rotations");
  makePrompt(prefs, F_BALL_DIAM, L"Ball Diameter", 12, 4, true);
  tabWin->setCurTab(0, false);
}

void RpcSettingsDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  // The list is nested by hand: each MENU_POPUP needs its own MENU_END_POPUP, and MENU_END closes
  // the whole list. The item numbers are what menuHandler switches on.
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_POPUP, L"Settings", MENU_ITEM, L"Store Rpc Settings",
                  CMD_STORE_SETTINGS, MENU_ITEM, L"Load Rpc Settings", CMD_LOAD_SETTINGS, MENU_ITEM,
                  L"Open Rpc Settings", CMD_OPEN_SETTINGS, MENU_ITEM, L"Save Rpc Settings As", CMD_SAVE_SETTINGS_AS,
                  MENU_END_POPUP, MENU_POPUP, L"Preferences", MENU_ITEM, L"Store Preferences", CMD_STORE_PREFERENCES,
                  MENU_ITEM, L"Load Preferences", CMD_LOAD_PREFERENCES, MENU_ITEM, L"Open Preferences...",
                  CMD_OPEN_PREFERENCES, MENU_ITEM, L"Save Preferences As ...", CMD_SAVE_PREFERENCES_AS,
                  MENU_END_POPUP, MENU_END_POPUP, MENU_END);
}

void RpcSettingsDlg::menuHandler(unsigned id, unsigned code) {
  // For Windows commands, code 0 is a menu pick and 1 an accelerator key; higher codes are
  // notifications from controls and are dropped.
  if (code > 1) return;
  JString chosen;
  switch (id) {
  case CMD_STORE_SETTINGS: storeSettings(DefaultSetupFile(curDset), curDset); break;
  case CMD_LOAD_SETTINGS:
    loadSettings(DefaultSetupFile(curDset), curDset, true);
    // Loading changes only the stored values, so the page has to be redrawn from them afterwards.
    refresh();
    break;
  case CMD_OPEN_SETTINGS:
    chosen = ChosenFile(this, L"rpc", false);
    if (chosen.isNull()) break;
    loadSettings(chosen, curDset, true);
    refresh();
    break;
  case CMD_SAVE_SETTINGS_AS:
    chosen = ChosenFile(this, L"rpc", true);
    if (chosen.notNull()) storeSettings(chosen, curDset);
    break;
  case CMD_STORE_PREFERENCES: storePreferences(JString(DEFAULT_RPC_PREFERENCES)); break;
  case CMD_LOAD_PREFERENCES:
    loadPreferences(JString(DEFAULT_RPC_PREFERENCES));
    refresh();
    break;
  case CMD_OPEN_PREFERENCES:
    chosen = ChosenFile(this, L"prf", false);
    if (chosen.isNull()) break;
    loadPreferences(chosen);
    refresh();
    break;
  case CMD_SAVE_PREFERENCES_AS:
    chosen = ChosenFile(this, L"prf", true);
    if (chosen.notNull()) storePreferences(chosen);
    break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// Showing the copies

void RpcSettingsDlg::loadFromTriggers() {
  for (int i = 0; i < NUM_TRIGGER; ++i) copies[i].takeFrom(Trig[i]);
  edited = applied;
}

// Shows copies and edited preferences where a value can be stepped, and live trigger or data set
// values elsewhere. It changes no setting, so it can be called after any edit.
void RpcSettingsDlg::refresh() {
  RpcDsetCopy const &c = copies[curDset];
  Trigger const &t = Trig[curDset];
  DataSet const *ds = Dset[curDset];
  coilTable->setNumRow(t.coil_list.getCount());
  // Channels are kept from 0 and shown from 1, so a stored 0 reads as 1.
  fields[F_TRIG_CHAN]->wprintf("%5d", c.trigger.trig_chan + 1);
  fields[F_DELTA]->wprintf("%5d", c.trigger.delta);
  fields[F_PCNT]->wprintf("%5.2f", c.trigger.pcnt_max_amp);
  // The sign of the step is dropped, so both directions of travel show a positive speed. A step of
  // 0.001 at 400 samples a second shows 0.40 ips, and with 80 points per scan the pitch is 0.08
  // in. Without a data set both are 0.
  double speed = ds ? std::fabs(ds->pos_per_point) : 0;
  int rate = ds ? ds->sampleRate() : 0;
  fields[F_SPEED]->wprintf("%.2f ips", speed * rate);
  fields[F_PITCH]->wprintf("%.2f in.", speed * t.points_per_scan);
  // Samples a second over samples per revolution, times 60: 400 / 80 * 60 gives 300.00. The cast
  // keeps the fraction of the division, and an ave_rev of 0 shows 0.00 instead of dividing.
  fields[F_RPM]->wprintf("%.2f", t.ave_rev ? static_cast<double>(rate) / t.ave_rev * 60 : 0.0);
  fields[F_TUBE_ID]->wprintf("%.3f", t.tube_id);
  fields[F_TUBE_OD]->wprintf("%.3f", t.tube_od);
  fields[F_EFF_DIAM]->wprintf("%.3f", c.tube.eff_diameter);
  fields[F_MIN_AXIAL]->wprintf("%2d", c.tube.min_axial_ppi);
  fields[F_MIN_CIRC]->wprintf("%2d", c.tube.min_circ_ppi);
  fields[F_BALL_DIAM]->wprintf("%3d", edited.ball_diam);
  showChecks();
}

void RpcSettingsDlg::showChecks() {
  RpcFilterCopy const &f = copies[curDset].filter;
  checks[C_SLEW]->setState(f.slew_correction, false, false);
  // The Line and Average boxes of one direction both come from a single filter value, so they
  // cannot both be ticked. checkHandler ends by calling this, so setting a state here must not
  // raise another toggle event.
  checks[C_AXIAL_LINE]->setState(f.axial_filter == RPC_FILTER_LINE, false, false);
  checks[C_AXIAL_AVE]->setState(f.axial_filter == RPC_FILTER_AVE, false, false);
  checks[C_CIRC_LINE]->setState(f.circ_filter == RPC_FILTER_LINE, false, false);
  checks[C_CIRC_AVE]->setState(f.circ_filter == RPC_FILTER_AVE, false, false);
  checks[C_SYNC_LISS]->setState(edited.follow_liss, false, false);
  checks[C_SYNC_ROT]->setState(edited.sync_rotation[curDset], false, false);
}

// Editing

void RpcSettingsDlg::promptMouseHandler(JWindow *, MouseEvent *e) {
  if (!IsPress(e)) return;
  RpcDsetCopy &c = copies[curDset];
  Trigger const &t = Trig[curDset];
  DataSet const *ds = Dset[curDset];
  switch (e->id) {
  // With 8 channels the stored range is 0 to 7, shown as 1 to 8. Without a data set both limits
  // are 0.
  case F_TRIG_CHAN: StepValue(c.trigger.trig_chan, 0, ds ? ds->numChan() - 1 : 0, 1, *e, true); break;
  case F_DELTA: StepValue(c.trigger.delta, 2, 10, 1, *e, true); break;
  case F_PCNT: StepValue(c.trigger.pcnt_max_amp, 0.1, 0.99, 0.1, *e, true); break;
  // The effective diameter is bounded by the inner and outer diameter of the live trigger, so its
  // limits differ between data sets.
  case F_EFF_DIAM: StepValue(c.tube.eff_diameter, t.tube_id, t.tube_od, 0.001, *e, true); break;
  case F_MIN_AXIAL: StepValue(c.tube.min_axial_ppi, 10, 90, 1, *e, true); break;
  case F_MIN_CIRC: StepValue(c.tube.min_circ_ppi, 10, 90, 1, *e, true); break;
  case F_BALL_DIAM: StepValue(edited.ball_diam, 3, 10, 1, *e, true); break;
  default: return;
  }
  refresh();
}

// Unticking one filter box selects the other filter of that direction, so a direction is never
// left without one: clearing Axial Line sets RPC_FILTER_AVE. The final showChecks moves the tick
// on the partner box.
void RpcSettingsDlg::checkHandler(JWindow *w, ToggleButtonEvent *e) {
  RpcFilterCopy &f = copies[curDset].filter;
  bool on = e->state;
  if (w == checks[C_SLEW]) f.slew_correction = on;
  else if (w == checks[C_AXIAL_LINE]) f.axial_filter = on ? RPC_FILTER_LINE : RPC_FILTER_AVE;
  else if (w == checks[C_AXIAL_AVE]) f.axial_filter = on ? RPC_FILTER_AVE : RPC_FILTER_LINE;
  else if (w == checks[C_CIRC_LINE]) f.circ_filter = on ? RPC_FILTER_LINE : RPC_FILTER_AVE;
  else if (w == checks[C_CIRC_AVE]) f.circ_filter = on ? RPC_FILTER_AVE : RPC_FILTER_LINE;
  else if (w == checks[C_SYNC_LISS]) edited.follow_liss = on;
  else if (w == checks[C_SYNC_ROT]) edited.sync_rotation[curDset] = on;
  showChecks();
}

void RpcSettingsDlg::tabHandler(JWindow *, TabEvent *e) { pageName = e->name; }

void RpcSettingsDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // The table asks for the text of each cell, so nothing is stored in it and a redraw is enough to
  // show a changed offset.
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  Trigger const &t = Trig[curDset];
  if (row < 0 || row >= t.coil_list.getCount()) return;
  CoilOffset const &c = t.coil_list[row];
  DataSet const *ds = Dset[curDset];
  JString text;
  switch (col) {
  case COL_ROW: text.set("%3d", row + 1); break;
  case COL_COIL: text.set("%6d", c.coil); break;
  case COL_CHANNELS:
    text = L"  ";
    for (int i = 0; i < c.channels.getCount(); ++i) {
      int k = c.channels[i];
      // Mix channels are numbered on their own: index 4 with type number 0 prints as M1, while an
      // ordinary index 2 prints as 3. An index outside the data set also prints as index plus one,
      // without looking into chans.
      if (ds && k >= 0 && k < ds->numChan() && ds->chans[k].type_name == JString(L"MIX"))
        text.append("M%d ", ds->chans[k].type_number + 1);
      else
        text.append("%d ", k + 1);
    }
    break;
  case COL_OFFSET: text.set("%4d%C", c.degrees(), DEGREE); break;
  }
  e->text = text;
}

void RpcSettingsDlg::tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  Trigger &trig = Trig[curDset];
  if (!IsPress(e) || col != COL_OFFSET || row < 0 || row >= trig.coil_list.getCount()) return;
  // Steps the offset in the live trigger, not in a copy, so the change stands even if APPLY is
  // never pressed. The stored unit runs from 0 to NUM_ANGLE - 1, and the cell converts it to
  // degrees when the row is redrawn.
  StepValue(trig.coil_list[row].offset, 0, CoilOffset::NUM_ANGLE - 1, 1, *e, true);
  t->drawRow(row);
}

// Buttons

void RpcSettingsDlg::buttonMouseHandler(JWindow *w, MouseEvent *e) {
  if (w == dsetButton) {
    if (!IsPress(e)) return;
    // Each data set keeps its own copy, so stepping to another one and back loses no edits.
    StepValue(curDset, 0, NUM_TRIGGER - 1, 1, *e, true);
    static_cast<JLabel *>(dsetButton)->wprintf("DATA SET %d", curDset + 1);
    refresh();
  } else if (w == applyButton && IsMouse(e, LEFT_RELEASE)) {
    apply();
  } else if (w == clearButton && IsMouse(e, LEFT_RELEASE)) {
    clear();
  }
}

// Applies just the visible page to just the current data set. In each branch the trigger gets its
// values before the call that makes use of them.
void RpcSettingsDlg::apply() {
  Trigger &t = Trig[curDset];
  RpcDsetCopy const &c = copies[curDset];
  if (pageName == JString(L"Trigger")) {
    c.giveTrigger(t);
    t.trainTrigger();
  } else if (pageName == JString(L"Coil Offset")) {
    // The offsets are already in the trigger, so applying them means reading the current file
    // again, and only if the trigger has been trained.
    if (t.trained && Dset[curDset]) Dset[curDset]->readFile(Dset[curDset]->cur_file, 1);
  } else if (pageName == JString(L"Filters")) {
    c.giveFilters(t);
    DataAccessor::setAllRpcFilters(curDset, true);
  } else if (pageName == JString(L"Tube Param")) {
    c.giveTube(t);
    DataAccessor::setAllRpcParams(curDset, true);
  } else if (pageName == JString(L"Preferences")) {
    applyPreferences();
  }
}

void RpcSettingsDlg::clear() {
  if (pageName == JString(L"Trigger")) Trig[curDset].clearTrigger();
}

// Hands over each data set without asking for redraws, and without training the triggers, which
// only APPLY on the Trigger page does. Ball diameter and Lissajous following are common to the
// data sets and so are set once, after the loop.
void RpcSettingsDlg::applyAll() {
  for (int i = 0; i < NUM_TRIGGER; ++i) {
    copies[i].giveTrigger(Trig[i]);
    copies[i].giveFilters(Trig[i]);
    DataAccessor::setAllRpcFilters(i, false);
    copies[i].giveTube(Trig[i]);
    DataAccessor::setAllRpcParams(i, false);
    applied.sync_rotation[i] = edited.sync_rotation[i];
    DataAccessor::setAllRotSync(i, applied.sync_rotation[i], false);
  }
  applied.ball_diam = edited.ball_diam;
  applied.follow_liss = edited.follow_liss;
  DataAccessor::setAllRpcBallDiam(applied.ball_diam);
  RpcWindow::liss_sync = applied.follow_liss;
}

// Rotation sync is kept per data set, so only the current entry is taken over here; the other two
// preferences are common ones.
void RpcSettingsDlg::applyPreferences() {
  applied.follow_liss = edited.follow_liss;
  applied.sync_rotation[curDset] = edited.sync_rotation[curDset];
  applied.ball_diam = edited.ball_diam;
  RpcWindow::liss_sync = applied.follow_liss;
  DataAccessor::setAllRotSync(curDset, applied.sync_rotation[curDset], false);
  DataAccessor::setAllRpcBallDiam(applied.ball_diam);
}

void RpcSettingsDlg::okHandler() {
  // The values must be in the triggers before the message goes out, because a receiver such as
  // RpcWindow reads its filter labels from the trigger.
  applyAll();
  if (Dset[curDset]) Dset[curDset]->sendDataSetMsg(DSET_MSG_RPC_SETTINGS);
  JDialog::okHandler();
}

// Files

void RpcSettingsDlg::storeSettings(JString const &path, int dset) {
  mprintf("Store RPC setup \"%S\".", &path);
  if (Dset[dset]) StoreRpcSetup(path, copies[dset], *Dset[dset], Trig[dset]);
}

void RpcSettingsDlg::loadSettings(JString const &path, int dset, bool notify) {
  mprintf("Load RPC settings \"%S\".", &path);
  if (!Dset[dset]) return;
  // Besides the copy this changes the live position step and coil offsets, which is why the views
  // may have to be notified right after it.
  LoadRpcSetup(path, copies[dset], *Dset[dset], Trig[dset]);
  if (notify) DataAccessor::newFile(dset, -1);
}

void RpcSettingsDlg::storePreferences(JString const &path) {
  mprintf("Store RPC preferences \"%S\".", &path);
  StoreRpcPreferences(path, edited);
}

void RpcSettingsDlg::loadPreferences(JString const &path) {
  mprintf("Load RPC preferences \"%S\".", &path);
  // Only the edited preferences change, so loaded values take effect with APPLY on the Preferences
  // page or with OK.
  LoadRpcPreferences(path, edited);
}
