/*
 * Lets the user edit and run the auto-locate settings of one data set, and train the signals each
 * landmark type is matched with. Edits go straight into the data set's auto_loc_param, while a
 * copy taken at construction lets Cancel put the old settings back. The table keeps no text of its
 * own: cellHandler supplies it from the edited set whenever cells are drawn. sel_row and
 * train_index choose what the training windows show, and refresh brings every control back in line
 * after the set or the file changes. Range button values reach the set only through applyFields,
 * so code that searches or stores calls it first.
 */
#include <basislib/autolocdlg.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jmemory.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include "viewsupport.h"
#include <cmath>

namespace {

enum { CMD_OPEN = 1, CMD_SAVE, CMD_SAVE_AS, CMD_CLEAR_LOCBAR, CMD_CLEAR_TRAINING };
COLORREF const RED = RGB(255, 0, 0);
COLORREF const BLUE = RGB(0, 0, 255);
COLORREF const BLACK = RGB(0, 0, 0);
COLORREF const INACTIVE = RGB(233, 233, 233);
COLORREF const SELECTED = RGB(255, 255, 0);
double const PI = 3.14159265358979323846;
wchar_t const AUTO_LOCATE_DIR[] = L"auto_locate\\";

JString ChanText(DataSet const *ds, int chan) {
  if (!ds || chan < 0 || chan >= ds->numChan()) return JString(L"???");
  return ds->chans[chan].getChanLabel(CHAN_NAME_ID);
}

// Counts each type once, at its first occurrence: types A, B, A, C give 3, because the second A
// finds an equal entry before it.
int DistinctTypes(LandmarkSet const &set) {
  int n = 0;
  for (int i = 0; i < set.numLand(); ++i) {
    bool seen = false;
    for (int k = 0; k < i && !seen; ++k) seen = set[k].type == set[i].type;
    n += !seen;
  }
  return n;
}

} // namespace

// Plain rules

AutoLocSet &SyncAutoLocTypes(AutoLocParam &param, int tubeLandmarkSet, LandmarkSet const *landmarks) {
  // A negative landmark set number falls back to set 0, and getSet adds sets until the index
  // exists.
  AutoLocSet &s = param.getSet(tubeLandmarkSet < 0 ? 0 : tubeLandmarkSet);
  // The new list is built apart from s.types because the old entries are still being looked up. It
  // follows the landmark order, keeps the settings and training of names already known, gives new
  // names defaults and drops names no landmark uses. With null landmarks it ends up empty.
  JArray<AutoLocLand> types;
  for (int i = 0; landmarks && i < landmarks->numLand(); ++i) {
    JString const &name = (*landmarks)[i].type;
    bool seen = false;
    for (int k = 0; k < types.getCount() && !seen; ++k) seen = types[k].type_name == name;
    if (seen) continue;
    int had = s.lookupInfo(name);
    types.add(had >= 0 ? s.types[had] : AutoLocLand(name));
  }
  s.types = types;
  return s;
}

// Gives the number of table rows for the landmark set with the most distinct types. With 8 types,
// a 1024 pixel wide screen gets 5 rows and a 1280 pixel one gets 8; with no types there is still
// one row.
int AutoLocTypeRows(SteamGen const &model, int screenWidth) {
  int most = 0;
  for (int i = 0; i < model.getNumLandmarkSet(); ++i) most = std::max(most, DistinctTypes(model.landmark_sets[i]));
  if (screenWidth < 1280 && most > 5) most = 5;
  return most > 0 ? most : 1;
}

// Picks the index of a found signal relative to centerPoint, or -1 if there is none that way.
// First and last go by position in the list, next and previous by the nearest center. With centers
// 100, 250 and 400 and centerPoint 250, next gives 2 and previous gives 0.
int StepAutoLocSignal(AutoLocLand const &type, int centerPoint, AutoLocSigStep step) {
  int n = type.sigs.getCount();
  if (n == 0) return -1;
  if (step == SIG_LAST) return n - 1;
  if (step == SIG_FIRST) return 0;
  int best = -1;
  for (int i = 0; i < n; ++i) {
    int c = type.sigs[i].getCenter();
    // The comparison is strict, so the signal already centered is not chosen again and repeated
    // steps move on.
    bool after = step == SIG_NEXT ? c > centerPoint : c < centerPoint;
    if (!after) continue;
    if (best < 0 || std::abs(c - centerPoint) < std::abs(type.sigs[best].getCenter() - centerPoint)) best = i;
  }
  return best;
}

// Scales and rotates a point about the middle of rect and places it around the middle of a w by h
// window. Y is subtracted because window rows grow downwards. With rect from -10 to 10 both ways,
// scale 2, 90 degrees and a 200 by 200 window, point (10, 0) lands at (100, 80).
JPOINT TrainLissPoint(JPoint<int> const &p, JRECT const &rect, double scale, double degrees, int w, int h) {
  double a = degrees * PI / 180, cx = (rect.left + rect.right) / 2.0, cy = (rect.top + rect.bottom) / 2.0;
  double X = (p.x - cx) * scale, Y = (p.y - cy) * scale;
  return JPOINT(static_cast<int>(w / 2 + (std::cos(a) * X - std::sin(a) * Y)),
                static_cast<int>(h / 2 - (std::sin(a) * X + std::cos(a) * Y)));
}

// Draws one sample per pixel row, the first at the bottom, with the trace centered in height. For
// n = 50 and h = 200, sample 0 is at row 125 and sample 49 at row 76. The value c0 falls on the
// middle column.
JPOINT TrainComponentPoint(int i, int n, double c, double c0, double scale, int w, int h) {
  return JPOINT(static_cast<int>(w / 2 + scale * (c - c0)), (h - n) / 2 + n - i);
}

// Opening

void ShowAutoLoc(JWindow *parent, JToggleButton *button, int dset) {
  // A toggle button also reports being released, so the dialog opens only when it is set. Without
  // a button it opens at once.
  if (button && !button->isSet()) return;
  ShowDialog(new AutoLocDlg(parent, dset), button);
}

AutoLocDlg::AutoLocDlg(JWindow *parent, int dset)
    : JDialog(parent, L"Auto Locate", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), dset(dset),
      data_set(Dset[dset < 0 ? 0 : dset >= NUM_DSET ? NUM_DSET - 1 : dset]), options(DataSetOpt),
      saved(data_set->auto_loc_param), sel_row(-1), train_index(0), zoom(0.8), liss_size(200), comp_height(200),
      shown_rows(1), lset_area(-1), findEndsButton(nullptr), locateButton(nullptr), sigPrompt(nullptr),
      locChan(nullptr), deltaBtn(nullptr), threshBtn(nullptr), ppiBtn(nullptr), beginBtn(nullptr), table(nullptr),
      signalPrompt(nullptr), chanLabel(nullptr), deleteButton(nullptr), lissWin(nullptr), vertWin(nullptr),
      horzWin(nullptr) {
  chooser.setInitialDir(AUTO_LOCATE_DIR, false);
  chooser.setDefaultExt(L"loc");
  chooser.addFilter(L"Auto Locate (*.loc)", L"*.loc");
  if (ScreenHeight() < 1024) {
    liss_size = 150;
    comp_height = 90;
  }
  // The order matters from here: refresh writes to the controls, so makeControls must have run,
  // and it writes the LSET text only once lset_area is no longer -1.
  init(nullptr, &empty_arg_list);
  makeControls();
  lset_area = addMessageWin(10, SIDE_RIGHT);
  configureAll(false);
  refresh();
  // Filling the controls is not an edit, so the modified state is cleared last and closing
  // straight away asks nothing.
  clearAllModified();
}

AutoLocDlg::~AutoLocDlg() {}

// Looked up anew by each method instead of being kept, because opening a file or clearing the
// training replaces the sets a stored reference would point into.
AutoLocSet &AutoLocDlg::editedSet() { return data_set->auto_loc_param.getSet(data_set->auto_loc_set); }

// Controls

void AutoLocDlg::makeControls() {
  findEndsButton = addPushButton(L"FIND ENDS", SIDE_LEFT);
  locateButton = addPushButton(L"LOCATE", SIDE_LEFT);
  JArgList sigArgs;
  sigArgs.add(WA_FIELD_WIDTH, 9);
  sigPrompt = static_cast<JLabel *>(addLabel(&sigArgs, L"", SIDE_RIGHT));
  for (JWindow *b : {findEndsButton, locateButton})
    b->addEventHandler(new PushButtonHandler<AutoLocDlg>(this, &AutoLocDlg::buttonHandler));
  sigPrompt->addEventHandler(new MouseEventHandler<AutoLocDlg>(this, &AutoLocDlg::mouseHandler, PRESS_RELEASE_ALL));
  JWindow *ends = makeTubeEnds();
  clientForm->attachForm(ends, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  makeTable();
  clientForm->attachForm(table, SIDE_LEFT, SIDE_RIGHT);
  // The tube ends, the table and the training form are stacked from top to bottom, each attached
  // to the one before, so they have to be made in this order.
  clientForm->attach(table, SIDE_TOP, ends);
  JWindow *training = makeTraining(table);
  clientForm->attachForm(training, SIDE_LEFT, SIDE_BOTTOM);
  clientForm->attach(training, SIDE_TOP, table);
}

JWindow *AutoLocDlg::makeTubeEnds() {
  JFrame *frame = MakeFrame(clientForm, &empty_arg_list, "%s", "Tube Ends");
  JArgList gridArgs;
  // Two columns on narrow screens halve the height of the frame.
  gridArgs.add(WA_NUM_GRID_COL, ScreenWidth() <= 1024 ? 2 : 1);
  JGrid *grid = MakeGrid(frame, &gridArgs);
  JArgList none;
  locChan = MakePromptLab(grid, &none, JString(L"Loc Chan"), 6);
  locChan->addEventHandler(new MouseEventHandler<AutoLocDlg>(this, &AutoLocDlg::mouseHandler, PRESS_RELEASE_ALL));
  // The starting values of the range buttons do not last: refresh sets all four from the edited
  // set before the constructor ends.
  deltaBtn = MakeRangeBtn<int>(grid, &none, "Delta", 6, 3, 1, 20, 1, "%3d");
  threshBtn = MakeRangeBtn<int>(grid, &none, "Thresh", 6, 6000, 1, 30000, 10, "%d");
  beginBtn = MakeRangeBtn<double>(grid, &none, "Begin Pos", 6, 0.5, 0.05, 0.95, 0.05, "%.2f");
  ppiBtn = MakeRangeBtn<int>(grid, &none, "Nom PPI", 6, 30, 1, 1000, 1, "%D");
  return frame;
}

void AutoLocDlg::makeTable() {
  shown_rows = AutoLocTypeRows(SG, ScreenWidth());
  // Asking again with a width of 1280 gives the row count without the small-screen limit. The
  // scroll bar is needed only where that is larger than the rows shown.
  int most = AutoLocTypeRows(SG, 1280);
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_NUM_DISP_ROW, shown_rows);
  args.add(WA_VERTICAL_SCROLLBAR, most > shown_rows);
  args.add(WA_SHOW_ENTRY, false);
  table = MakeTableWin(clientForm, &args);
  // Handlers test the column number against the ALC_ constants, so the order of the addCol calls
  // has to stay in step with them.
  table->addCol(JString(L"ENTRY"), COL_WIDTH, 5, COL_BUTTON, 1);
  table->addCol(JString(L"TYPE"), COL_WIDTH, 4);
  table->addCol(JString(L"CNT"), COL_WIDTH, 3);
  table->addCol(JString(L"CHAN"), COL_WIDTH, 4);
  table->addCol(JString(L"TOL"), COL_WIDTH, 4, COL_MODE, TM_EDIT);
  table->addCol(JString(L"ON"), COL_WIDTH, 2);
  table->addEventHandler(new TableWinCellEventHandler<AutoLocDlg>(this, &AutoLocDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<AutoLocDlg>(this, &AutoLocDlg::tableMouseHandler));
  table->addEventHandler(new TableWinTitleEventHandler<AutoLocDlg>(this, &AutoLocDlg::titleMouseHandler));
}

JWindow *AutoLocDlg::makeTraining(JWindow *) {
  JForm *form = MakeForm(clientForm, &empty_arg_list);
  JArgList promptArgs;
  promptArgs.add(WA_FIELD_WIDTH, 7);
  JWindow *name = MakeLabel(form, &empty_arg_list, L"Signal");
  signalPrompt = MakeLabel(form, &promptArgs, L"");
  signalPrompt->addEventHandler(new MouseEventHandler<AutoLocDlg>(this, &AutoLocDlg::mouseHandler, PRESS_RELEASE_ALL));
  deleteButton = MakePushButton(form, &empty_arg_list, L"DELETE");
  deleteButton->addEventHandler(new PushButtonHandler<AutoLocDlg>(this, &AutoLocDlg::buttonHandler));
  chanLabel = MakeLabel(form, &empty_arg_list, L"Chan=0");
  form->attachForm(name, SIDE_LEFT, SIDE_TOP);
  form->attachForm(signalPrompt, SIDE_TOP);
  form->attach(signalPrompt, SIDE_LEFT, name);
  form->attachForm(deleteButton, SIDE_TOP);
  form->attach(deleteButton, SIDE_LEFT, signalPrompt);
  form->attachForm(chanLabel, SIDE_LEFT);
  form->attach(chanLabel, SIDE_TOP, deleteButton);
  JArgList lissArgs;
  lissArgs.add(WA_WIDTH, liss_size);
  lissArgs.add(WA_HEIGHT, liss_size);
  lissArgs.add(WA_BORDERWIDTH, 1);
  lissArgs.add(WA_BACKGROUND, RGB(255, 255, 255));
  lissWin = MakeWindow(form, &lissArgs);
  form->attachForm(lissWin, SIDE_LEFT);
  form->attach(lissWin, SIDE_TOP, chanLabel);
  JArgList compArgs;
  // Both component windows share these arguments; at half the width each, they fit side by side
  // under the Lissajous window.
  compArgs.add(WA_WIDTH, liss_size / 2);
  compArgs.add(WA_HEIGHT, comp_height);
  compArgs.add(WA_BORDERWIDTH, 1);
  compArgs.add(WA_BACKGROUND, RGB(255, 255, 255));
  vertWin = MakeWindow(form, &compArgs);
  horzWin = MakeWindow(form, &compArgs);
  form->attachForm(vertWin, SIDE_LEFT, SIDE_BOTTOM);
  form->attach(vertWin, SIDE_TOP, lissWin);
  form->attach(horzWin, SIDE_LEFT, vertWin);
  form->attach(horzWin, SIDE_TOP, lissWin);
  for (JWindow *w : {lissWin, vertWin, horzWin})
    w->addEventHandler(new ExposeEventHandler<AutoLocDlg>(this, &AutoLocDlg::exposeHandler));
  return form;
}

// Refreshing

void AutoLocDlg::refresh() {
  // A set number outside the model's landmark sets gives null, which SyncAutoLocTypes accepts.
  LandmarkSet const *landmarks = data_set->auto_loc_set >= 0 && data_set->auto_loc_set < SG.getNumLandmarkSet()
                                     ? &SG.landmark_sets[data_set->auto_loc_set]
                                     : nullptr;
  int tubeSet = data_set->tube ? data_set->tube->landmark_set : 0;
  SyncAutoLocTypes(data_set->auto_loc_param, tubeSet, landmarks);
  AutoLocSet &s = editedSet();
  deltaBtn->setValue(s.delta);
  threshBtn->setValue(s.threshold);
  beginBtn->setValue(s.begin_pos);
  ppiBtn->setValue(s.ppi);
  JString file = fileInAutoLocate(options[dset].auto_loc_file);
  setCaption("Auto Loc %d - %S", dset + 1, &file);
  showLocChan();
  // The type list may have become shorter, so a selection past its end is dropped before the table
  // and the training windows read it.
  if (sel_row >= s.size()) sel_row = -1;
  table->update(s.size());
  // showSignalPrompt also brings train_index back into range, so it runs before drawTraining picks
  // the signal.
  showSignalPrompt();
  drawTraining();
  if (lset_area >= 0) mprintf(lset_area, "LSET %d", data_set->auto_loc_set);
}

JString AutoLocDlg::fileInAutoLocate(JString const &file) const {
  JString rel = GetRelPath(file);
  rel.skip(AUTO_LOCATE_DIR, false);
  return rel;
}

void AutoLocDlg::showLocChan() {
  int c = editedSet().loc_chan;
  if (c == -1)
    locChan->setText(JString(L"OFF"));
  else
    locChan->setText(ChanText(data_set, c));
}

// The range buttons have no handlers here, so a changed value stays in the control until this
// copies it. refresh copies the other way and overwrites whatever was not applied.
void AutoLocDlg::applyFields() {
  AutoLocSet &s = editedSet();
  s.delta = deltaBtn->getValue();
  s.threshold = threshBtn->getValue();
  s.begin_pos = beginBtn->getValue();
  s.ppi = ppiBtn->getValue();
}

// Searching

void AutoLocDlg::findEnds() {
  applyFields();
  double started = get_time();
  data_set->resetLocBar(false);
  data_set->auto_loc_param.findTubeEnds(data_set);
  data_set->updateLocBar();
  mprintf("Found tube ends time=%.3f sec.", get_time() - started);
}

void AutoLocDlg::locate() {
  applyFields();
  double started = get_time();
  data_set->auto_loc_param.locate(data_set);
  for (int i = 0; i < data_set->landmarks.getCount(); ++i) {
    Landmark const &l = data_set->landmarks[i];
    // Only landmarks with a loc_index of zero or more have their points colored; the span runs
    // from work1 to work2.
    if (l.loc_index >= 0) data_set->setPointColors(l.work1, l.work2, RED);
  }
  data_set->updateLocBar();
  mprintf("Located %.3f sec.", get_time() - started);
}

// Moves the strip chart to another found signal of the selected type. The prompt shows the
// position counted from 1, so index 2 of 7 signals reads 3/7.
void AutoLocDlg::stepSignal(AutoLocSigStep step) {
  AutoLocSet &s = editedSet();
  if (sel_row < 0 || sel_row >= s.size()) {
    err_printf(ERRCODE(2, 1008), "Type %d out of range.", sel_row);
    return;
  }
  AutoLocLand &type = s[sel_row];
  if (type.numSig() == 0) {
    sigPrompt->setText(JString(L"No Signals"));
    return;
  }
  int k = StepAutoLocSignal(type, data_set->center_point, step);
  if (k < 0) {
    // First and last give an index whenever there are signals, so a failure here comes from next
    // or previous.
    if (step == SIG_NEXT)
      warn_printf(ERRCODE(2, 1009), "Already at last signal.");
    else
      warn_printf(ERRCODE(2, 1010), "Already at first signal.");
    return;
  }
  AutoLocSig const &sig = type[k];
  int c = sig.getCenter();
  // The expanded view gets the points before and after the center separately, since the center
  // need not lie midway. A signal from 100 to 140 centered at 118 passes 18 and 22.
  data_set->setScreen(data_set->strip_top_point, data_set->strip_scale, data_set->center_point, data_set->exp_scale,
                      c - sig.start, sig.end - c, 0);
  data_set->scrollTo(c, 3);
  sigPrompt->wprintf("%D/%D", k + 1, type.numSig());
  mprintf("Volts=%.2f Npt=%d.", sig.amplitude, sig.numPoint());
}

// The table

void AutoLocDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // Serves the table both ways: SET_TEXT stores an edited cell and GET_TEXT supplies the text and
  // background to draw.
  AutoLocSet &s = editedSet();
  if (row < 0 || row >= s.size()) return;
  AutoLocLand &type = s[row];
  if (e->kind == TableWinCellEvent::SET_TEXT) {
    double v = 0;
    // Tolerance is the only column that takes typed text, and text that is not a number leaves the
    // old value in place.
    if (col == ALC_TOL && string_to_value(&v, e->text)) {
      type.tolerance = v;
      setIsModified(true);
    }
    return;
  }
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  switch (col) {
  case ALC_ENTRY:
    e->Set("%5d", row + 1);
    if (row == sel_row) e->background = SELECTED;
    break;
  case ALC_TYPE: e->text = type.type_name; break;
  case ALC_CNT: e->Set("%3d", type.numTrainSig()); break;
  case ALC_CHAN: e->text = ChanText(data_set, type.channel); break;
  case ALC_TOL: e->Set("%4.2f", type.tolerance); break;
  case ALC_ON: e->text = type.active ? L"Y" : L"N"; break;
  }
  // The entry column is left out so that the selection color still shows on an inactive type.
  if (col != ALC_ENTRY && !type.active) e->background = INACTIVE;
}

void AutoLocDlg::selectRow(int row) {
  // The new row must be in place before the table draws, because cellHandler compares against
  // sel_row. The signal index belonged to the old row and starts again at 0.
  sel_row = row;
  train_index = 0;
  table->draw();
  showSignalPrompt();
  drawTraining();
}

void AutoLocDlg::addTrainingSignal(int row) {
  // refresh below reloads the range buttons from the set, so pending values are applied first or
  // they would be lost.
  applyFields();
  AutoLocSet &s = editedSet();
  if (row < 0 || row >= s.size()) return;
  int count = s.addTrainSig(data_set, s[row].type_name, data_set->lissFirst(), data_set->lissLast());
  refresh();
  // This comes after refresh, which has already limited the old index to the list. A count of 4
  // selects index 3.
  train_index = count > 0 ? count - 1 : 0;
  showSignalPrompt();
  drawTraining();
  mprintf("Added training signal.");
  setIsModified(true);
}

void AutoLocDlg::tableMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  if (!e || !IsPress(e)) return;
  AutoLocSet &s = editedSet();
  if (row < 0 || row >= s.size()) return;
  // The row is selected before its action runs, so the training windows already belong to it.
  // rowAction relies on the range check above and does none itself.
  if (row != sel_row) selectRow(row);
  rowAction(row, col, e);
}

void AutoLocDlg::rowAction(int row, int col, MouseEvent *e) {
  AutoLocLand &type = editedSet()[row];
  switch (col) {
  case ALC_ENTRY: {
    applyFields();
    double started = get_time();
    // With shift held, the button chooses the segment options: left gives neither, right gives
    // both, and another button gives the limit without combining.
    if (e->isShifted()) {
      bool limit = !IsLeft(e), combine = IsRight(e);
      type.findSegments(data_set, limit, combine, true);
      mprintf("Segs Thresh %c Comb %c Time=%.3f", limit ? 'T' : 'F', combine ? 'T' : 'F', get_time() - started);
    } else if (IsLeft(e)) {
      type.findSignals(data_set, true);
      drawTraining();
      mprintf("%.3f sec.", get_time() - started);
    }
    // The position shown may refer to a signal list that has just been replaced.
    sigPrompt->setText(JString());
    break;
  }
  case ALC_TYPE:
    if (IsLeft(e)) type.showType(data_set);
    break;
  case ALC_CNT:
    // Adding a signal runs refresh, which rebuilds the type list, so the reference type must not
    // be used after this call.
    if (IsLeft(e)) addTrainingSignal(row);
    break;
  case ALC_CHAN:
    // Without channels the upper bound would be -1, below the lower one, so the step is not tried.
    if (data_set->numChan() > 0 && StepValue(type.channel, 0, data_set->numChan() - 1, 1, *e, true)) {
      data_set->resetLocBar(true);
      setIsModified(true);
      table->drawRow(row);
    }
    break;
  case ALC_ON:
    if (IsLeft(e)) {
      type.active = !type.active;
      setIsModified(true);
      table->drawRow(row);
    }
    break;
  }
}

// A press on the TOL or ON title changes the whole column, with the first row deciding the new
// value. Rows that are on, off, on all become off. The size check above protects s[0].
void AutoLocDlg::titleMouseHandler(JTableWin *, MouseEvent *e, int col) {
  AutoLocSet &s = editedSet();
  if (!e || !IsPress(e) || s.size() == 0) return;
  if (col == ALC_TOL) {
    double tol = s[0].tolerance;
    if (!StepValue(tol, 0.01, 1.0, 0.01, *e, true)) return;
    for (int i = 0; i < s.size(); ++i) s[i].tolerance = tol;
  } else if (col == ALC_ON && IsLeft(e)) {
    bool on = !s[0].active;
    for (int i = 0; i < s.size(); ++i) s[i].active = on;
  } else {
    return;
  }
  setIsModified(true);
  table->draw();
}

// Training signals

AutoLocTrainSig const &AutoLocDlg::currentTrainSig() {
  AutoLocSet &s = editedSet();
  if (sel_row < 0 || sel_row >= s.size() || train_index >= s[sel_row].numTrainSig()) return no_signal;
  return s[sel_row].train_sigs[train_index];
}

void AutoLocDlg::showSignalPrompt() {
  AutoLocSet &s = editedSet();
  int count = sel_row >= 0 && sel_row < s.size() ? s[sel_row].numTrainSig() : 0;
  // Deleting the last of three signals leaves index 2 with a count of 2; it becomes 1 and the
  // prompt reads 2/2. An empty list reads 0/0.
  if (train_index >= count) train_index = count > 0 ? count - 1 : 0;
  signalPrompt->wprintf("%d/%d", count ? train_index + 1 : 0, count);
  chanLabel->wprintf("Chan=%d", currentTrainSig().channel + 1);
}

void AutoLocDlg::deleteTrainingSignal() {
  AutoLocSet &s = editedSet();
  if (sel_row < 0 || sel_row >= s.size() || train_index >= s[sel_row].numTrainSig()) return;
  s[sel_row].train_sigs.remove(train_index);
  refresh();
  mprintf("Deleted signal.");
  setIsModified(true);
}

void AutoLocDlg::drawTraining() {
  for (JWindow *w : {lissWin, vertWin, horzWin}) drawTraining(w);
}

void AutoLocDlg::drawTraining(JWindow *w) {
  if (!w) return;
  // Clearing comes before the early return, so a window without a signal to show ends up blank
  // instead of keeping the old trace.
  w->clear();
  AutoLocTrainSig const &t = currentTrainSig();
  if (t.numPoint() == 0 || t.channel < 0 || t.channel >= data_set->numChan()) return;
  int W = w->width(), H = w->height();
  JRECT r = t.getRect();
  int span = std::max(r.right - r.left, r.bottom - r.top);
  // The longer side of the bounding rectangle fills the zoom share of the window width: 200 pixels
  // at 0.8 over a span of 40 gives 4 pixels per unit. A span of 0, as with a single point, counts
  // as 1 to avoid dividing by zero.
  double scale = W * zoom / (span > 0 ? span : 1);
  double degrees = data_set->chans[t.channel].rotation, a = degrees * PI / 180;
  JArray<JPOINT> line(t.numPoint());
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  for (int i = 0; i < t.numPoint(); ++i) {
    JPoint<int> const &p = t.points[i];
    if (w == lissWin)
      line[i] = TrainLissPoint(p, r, scale, degrees, W, H);
    else if (w == horzWin)
      line[i] = TrainComponentPoint(i, t.numPoint(), std::cos(a) * p.x - std::sin(a) * p.y, cx, scale, W, H);
    else
      line[i] = TrainComponentPoint(i, t.numPoint(), std::sin(a) * p.x + std::cos(a) * p.y, cy, scale, W, H);
  }
  JWinDC dc(w);
  dc.setPen(BLUE, PS_SOLID, 2);
  dc.drawLine(W / 2, 0, W / 2, H);
  if (w == lissWin) dc.drawLine(0, H / 2, W, H / 2);
  dc.setPen(BLACK, PS_SOLID, 0);
  // There is at least one point here because of the test on numPoint, so line[0] exists.
  dc.polyline(&line[0], line.getCount());
}

void AutoLocDlg::exposeHandler(JWindow *w, ExposeEvent *) { drawTraining(w); }

// Buttons and prompts

void AutoLocDlg::buttonHandler(JWindow *w, PushButtonEvent *e) {
  if (e->state) return;
  if (w == findEndsButton) findEnds();
  if (w == locateButton) locate();
  if (w == deleteButton) deleteTrainingSignal();
}

void AutoLocDlg::mouseHandler(JWindow *w, MouseEvent *e) {
  // The labels are registered for releases as well as presses; without this test a click would
  // step twice.
  if (!IsPress(e)) return;
  if (w == sigPrompt) {
    bool shift = e->isShifted();
    // Left goes forward and right goes back; shift goes all the way to the end in that direction.
    if (IsLeft(e)) stepSignal(shift ? SIG_LAST : SIG_NEXT);
    if (IsRight(e)) stepSignal(shift ? SIG_FIRST : SIG_PREVIOUS);
  } else if (w == locChan) {
    AutoLocSet &s = editedSet();
    // A channel number kept from data with more channels is brought into range before stepping.
    if (s.loc_chan >= data_set->numChan()) s.loc_chan = 0;
    if (!StepValue(s.loc_chan, -1, data_set->numChan() - 1, 1, *e, true)) return;
    showLocChan();
    setIsModified(true);
  } else if (w == signalPrompt) {
    AutoLocSet &s = editedSet();
    int count = sel_row >= 0 && sel_row < s.size() ? s[sel_row].numTrainSig() : 0;
    // Choosing which training signal to look at changes no parameter, so the dialog is not marked
    // as modified.
    if (count == 0 || !StepValue(train_index, 0, count - 1, 1, *e, true)) return;
    showSignalPrompt();
    drawTraining();
  }
}

// Menus and files

void AutoLocDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...", CMD_OPEN, MENU_ITEM, L"&Save", CMD_SAVE,
                  MENU_ITEM, L"Save &As ...", CMD_SAVE_AS, MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM,
                  L"Clear &LocBar", CMD_CLEAR_LOCBAR, MENU_ITEM, L"Clear Training ...", CMD_CLEAR_TRAINING,
                  MENU_END_POPUP, MENU_END);
}

void AutoLocDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu choice and 1 for an accelerator; higher codes are control
  // notifications and go to the base class.
  if (code > 1) {
    JDialog::menuHandler(id, code);
    return;
  }
  switch (id) {
  case CMD_OPEN: {
    JString chosen = chooser.getOpenFileName(this, nullptr);
    if (chosen.notNull()) open(chosen);
    break;
  }
  case CMD_SAVE: save(); break;
  case CMD_SAVE_AS: {
    JString chosen = chooser.getSaveAsFileName(this, nullptr);
    if (chosen.notNull()) saveAs(chosen);
    break;
  }
  case CMD_CLEAR_LOCBAR: data_set->resetLocBar(true); break;
  case CMD_CLEAR_TRAINING: clearTraining(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// Offers to save pending edits before they are replaced. Cancel returns false with the parameters
// and the file name unchanged.
bool AutoLocDlg::open(JString const &path) {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes first?")) {
    case IDYES: save(); break;
    case IDCANCEL: return false;
    }
  }
  options[dset].auto_loc_file = GetRelPath(path);
  bool read = data_set->auto_loc_param.load(path);
  refresh();
  clearAllModified();
  if (read) {
    JString shown = fileInAutoLocate(path);
    mprintf("Opened \"%S\".", &shown);
  }
  return read;
}

bool AutoLocDlg::save() {
  applyFields();
  JString file = options[dset].auto_loc_file;
  // store reports its own error. Returning here keeps the modified state, so closing still asks
  // about the edits.
  if (!data_set->auto_loc_param.store(file)) return false;
  JString shown = fileInAutoLocate(file);
  mprintf("Saved \"%S\".", &shown);
  clearAllModified();
  return true;
}

bool AutoLocDlg::saveAs(JString const &path) {
  applyFields();
  bool written = data_set->auto_loc_param.store(path);
  // Later calls of save write to this path, as they take the file name from options.
  options[dset].auto_loc_file = GetRelPath(path);
  JString file = fileInAutoLocate(options[dset].auto_loc_file);
  setCaption("Auto Loc %d - %S", dset + 1, &file);
  if (!written) return false;
  JString shown = options[dset].auto_loc_file;
  mprintf("Saved \"%S\".", &shown);
  clearAllModified();
  return true;
}

void AutoLocDlg::clearTraining() {
  if (QuestionBox(this, MB_YESNO, "Are you sure?") != IDYES) return;
  // This empties every landmark set, not just the one shown, and removes channels, tolerances and
  // thresholds along with the training. refresh then builds what it needs again with default
  // values.
  data_set->auto_loc_param.sets.clear();
  train_index = 0;
  refresh();
  setIsModified(true);
}

// Closing

void AutoLocDlg::dataSetMessageHandler(DataSetMsg *msg) {
  // A new file can bring other channels and another tube, so the types and channel names are
  // worked out again. Messages about other data sets are ignored.
  if (msg && msg->data_set == data_set && msg->type == DSET_MSG_NEW_FILE) refresh();
}

void AutoLocDlg::okHandler() {
  save();
  // The file name chosen in the dialog becomes global only here; cancelling leaves DataSetOpt as
  // it was.
  DataSetOpt = options;
  DataSetOpt.store();
  JDialog::okHandler();
}

void AutoLocDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("No changes.");
  // Reached for No as well as for an unmodified dialog. It undoes changes in memory, including a
  // file opened meanwhile, but not files already written by save.
  data_set->auto_loc_param = saved;
  JDialog::cancelHandler();
}
