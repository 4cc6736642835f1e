/*
 * Runs the narrow bar beside a strip chart, where a row stands for strip_scale samples and sample
 * numbers rise toward the top. Its labels, ticks and sigs are kept in the data set: the editing
 * methods change those lists, and the draw methods read them back and place them with LocBarRow.
 * Presses on the bar change the data set's landmarks, and updateLandmarks rebuilds the lists from
 * them and repaints. DataAccessor::scroll passes a message between calls: while it is false, draw
 * and scrollTo leave the trigger's scan window where it is, and both set it to true again when
 * they run to the end.
 */
#include <basislib/currentscreen.h>
#include <basislib/locbar.h>
#include <basislib/locbargeometry.h>
#include <basislib/systemoptions.h>
#include <basislib/trigger.h>
#include <basislib/viewattrs.h>
#include <tavik/jdevcontext.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include "viewmath.h"
#include "viewsupport.h"

namespace {
COLORREF const RED = RGB(255, 0, 0);
COLORREF const BLUE = RGB(0, 0, 255);
int const OVER_RANGE_MARK = 10; // columns of an over-range mark
int const LABEL_GAP = 7;        // a label's text ends this far left of the bar's right edge
int const LABEL_LINE = 5;       // and its line starts this far left of it
} // namespace

LocBar *MakeLocBar(JWindow *parent, JArgList *args) {
  LocBar *bar = new LocBar();
  bar->init(parent, args);
  return bar;
}

LocBar::LocBar() : scaleLabel(nullptr), dsetLabel(nullptr), barWin(nullptr), font(DEFAULT_FIXED_FONT), showDset(true) {}

LocBar::~LocBar() {}

void LocBar::setValues(JArgList *list) {
  JForm::setValues(list);
  // A null list keeps the defaults. The loop runs to the end, so the last WA_SHOW_DSET wins if
  // there are several; init looks at showDset once, so it must be settled before the labels are
  // made.
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i)
    if (list->attr(i) == WA_SHOW_DSET) showDset = list->val(i);
}

// Stacks the optional data set label, the scale label and the bar from top to bottom; the bar is
// attached on its four sides and so takes the height that is left.
void LocBar::init(JWindow *parent, JArgList *args) {
  JForm::init(parent, args);
  JDisplayInfo measure;
  measure.setFont(font);
  int widthA = measure.getCharWidth(L'A');
  setDefaultOffset(-1);
  JArgList labelArgs = ViewLabelArgs();
  if (showDset) {
    dsetLabel = MakeLabel(this, &labelArgs, L"");
    attachForm(dsetLabel, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
    dsetLabel->addEventHandler(new MouseEventHandler<LocBar>(this, &LocBar::labelMouseHandler, PRESS_RELEASE_ALL));
  }
  scaleLabel = MakeLabel(this, &labelArgs, L"");
  scaleLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  attachForm(scaleLabel, SIDE_LEFT, SIDE_RIGHT);
  attach(scaleLabel, SIDE_TOP, dsetLabel);
  scaleLabel->addEventHandler(new MouseEventHandler<LocBar>(this, &LocBar::labelMouseHandler, PRESS_RELEASE_ALL));
  JArgList barArgs;
  // Room for six letters and two pixels more: with an A 8 pixels wide, the bar is 50 wide.
  barArgs.add(WA_WIDTH, 6 * widthA + 2);
  barArgs.add(WA_BORDERWIDTH, 1);
  barArgs.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  barArgs.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
  barWin = MakeWindow(this, &barArgs);
  barWin->setPrintBackground(false);
  attachForm(barWin, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  attach(barWin, SIDE_TOP, scaleLabel);
  barWin->addEventHandler(new MouseEventHandler<LocBar>(this, &LocBar::barMouseHandler, PRESS_RELEASE_DRAG));
  barWin->addEventHandler(new ExposeEventHandler<LocBar>(this, &LocBar::exposeHandler));
}

void LocBar::showHandler(bool shown) { activate(shown); }

int LocBar::dataWinHeight() const { return barWin ? barWin->height() : 0; }

// Notifications

// On rotating-probe screens the bar also marks the shown scans and the scans
// with too little coverage, from the data set's trigger.
void LocBar::set(int dset, int chan) {
  DataAccessor::set(dset, chan);
  // Without RPC the trigger pointer stays as it was, so hasValidTrigger asks about the screen
  // again before it uses the pointer.
  if (!ScreenHasRpc()) return;
  trigger = &Trig[dset_num];
  trigger->updateScanWindow();
  setMinCoverageSigs();
}

bool LocBar::hasValidTrigger() const { return ScreenHasRpc() && trigger && trigger->valid; }

// Ticks at the first samples of the first and last shown scans.
void LocBar::addScanTicks(float firstFraction, float lastFraction) {
  // Must pass false: with true, clearTicks would call draw, which calls this method again for a
  // valid trigger, without end.
  clearTicks(false);
  int P = trigger->points_per_scan;
  COLORREF grid = DsetColor(data_set, DSET_COLOR_RPC_GRID);
  // Scan 4 at 30 points per scan puts its tick at sample 120. The fraction is where the tick
  // starts, so 0 makes it cross the whole bar.
  addTick(trigger->first_shown * P, firstFraction, grid);
  addTick(trigger->last_shown * P, lastFraction, grid);
}

void LocBar::setCoord() {
  labelScale();
  // Holds the scan window still for the next draw or scrollTo, which then sets the flag again.
  DataAccessor::scroll = false;
}

void LocBar::drawData(int flags) {
  if (flags & (DRAW_STRIP | DRAW_STRIP2)) draw(true);
}

void LocBar::labelDset() {
  if (dsetLabel) dsetLabel->wprintf("%d", dset_num + 1);
}

void LocBar::scrollTo(int flags) {
  if (!data_set || !barWin) return;
  int S = data_set->strip_scale > 0 ? data_set->strip_scale : 1, Hb = barWin->height();
  int r = LocBarRow(data_set->center_point, data_set->strip_top_point, S);
  // Bit 2 of flags widens the margin by the strip chart's own margin.
  int e = LocBarMargin(ScreenExpHeight(), data_set->exp_scale, S, (flags & 2) != 0, Optn.stripChartMargin(), Hb);
  // Brings the center point's row back inside the margin. With a height of 200, a margin of 20 and
  // the row at 195, the shift is 200 - 20 - 195 - 1 = -16, which puts it at 179, the last row
  // allowed.
  int shift = LocBarScrollShift(r, e, Hb);
  if (shift) {
    // The top sample and the pixels move by the same number of rows; changing one without the
    // other would leave the picture out of step with later drawing.
    data_set->strip_top_point = TruncInt(data_set->strip_top_point + static_cast<double>(shift) * S);
    barWin->JWindow::scroll(0, shift);
  }
  // A locked trigger keeps its scan window, and so does a scroll that follows a call that cleared
  // the flag.
  if (hasValidTrigger() && DataAccessor::scroll && !trigger->locked) {
    trigger->updateScanWindow();
    addScanTicks(0, 0);
    redraw(-1, -1);
  }
  DataAccessor::scroll = true;
}

void LocBar::panStrips(int, int dy, bool) {
  // Moves the pixels alone; strip_top_point is left to the caller.
  if (barWin && dy) barWin->JWindow::scroll(0, dy);
}

void LocBar::updateColors(bool redraw) {
  if (!barWin) return;
  setBorderColor(DsetColor(data_set, DSET_COLOR_BORDER));
  barWin->setBorderColor(DsetColor(data_set, DSET_COLOR_BORDER));
  barWin->setBackground(DsetColor(data_set, DSET_COLOR_BACKGROUND));
  if (!redraw) return;
  // A change of color must not move the scan window, so the draw that follows is told to leave it.
  DataAccessor::scroll = false;
  draw(true);
}

void LocBar::setNumScans(int, bool redraw) {
  if (!trigger) return;
  trigger->updateScanWindow();
  // When redraw is set and the trigger is valid, draw replaces these ticks with its own, which
  // start at 0.01 of the width.
  addScanTicks(0.1f, 0.1f);
  if (redraw) draw(true);
}

void LocBar::setRpcParams(bool redraw) {
  setMinCoverageSigs();
  if (!redraw) return;
  DataAccessor::scroll = false;
  draw(true);
}

void LocBar::setMinCoverageSigs() {
  if (!data_set) return;
  // Cleared before the trigger is checked, so that an invalid trigger leaves an empty list and not
  // stale marks. Sigs added by other callers go too.
  data_set->loc_bar_sigs.clear();
  if (!trigger || !trigger->valid) return;
  int P = trigger->points_per_scan;
  COLORREF color = DsetColor(data_set, DSET_COLOR_RPC_PPI);
  // The last two scans are left out: with 10 scans, i runs from 0 to 7. A scan is marked if either
  // density is below its minimum; one equal to the minimum passes.
  for (int i = 0; i + 2 < trigger->scans.getCount(); ++i) {
    int s = trigger->scans[i].first_point;
    if (trigger->circPPI(s) < trigger->min_circ_ppi || trigger->axialPPI(s) < trigger->min_axial_ppi)
      addSig(s, s + P, color);
  }
}

// The lists

int LocBar::addLabel(int sample, JString const &text, COLORREF color) {
  // Here and in the two methods below, -1 tells the caller that there was no data set to add to.
  return data_set ? data_set->addLocBarLabel(sample, text, color) : -1;
}

int LocBar::addTick(int sample, float fraction, COLORREF color) {
  return data_set ? data_set->addLocBarTick(sample, fraction, color) : -1;
}

int LocBar::addSig(int first, int last, COLORREF color) {
  return data_set ? data_set->addLocBarSig(first, last, color) : -1;
}

void LocBar::setLabel(int sample, JString const &text, COLORREF color) {
  if (!data_set) return;
  JArray<LocBarLabel> &labels = data_set->loc_bar_labels;
  // The text is the key: a label with the same text is moved and recolored, so setting AIR twice
  // leaves one AIR label, at the newer sample.
  for (int i = 0; i < labels.getCount(); ++i)
    if (labels[i].text == text) {
      labels[i].point = sample;
      labels[i].color = color;
      return;
    }
  addLabel(sample, text, color);
}

void LocBar::setSig(int index, int first, int last, COLORREF color) {
  if (!data_set || index < 0 || index >= data_set->loc_bar_sigs.getCount()) return;
  data_set->loc_bar_sigs[index] = LocBarSig(first, last, color);
}

void LocBar::clearLabels(bool redraw) {
  if (data_set) data_set->loc_bar_labels.clear();
  if (redraw) draw(true);
}

void LocBar::clearTicks(bool redraw) {
  if (data_set) data_set->loc_bar_ticks.clear();
  if (redraw) draw(true);
}

void LocBar::clearSigs(bool redraw) {
  if (data_set) data_set->loc_bar_sigs.clear();
  if (redraw) draw(true);
}

void LocBar::reset(bool redraw) {
  // The three lists are cleared without drawing, so a reset repaints at most once.
  clearLabels(false);
  clearTicks(false);
  clearSigs(false);
  if (redraw) draw(true);
}

void LocBar::updateLandmarks() {
  // Empties the label list too, so AIR and TUBE labels set from the menu go at this point.
  reset(false);
  if (!data_set) return;
  if (ScreenHasRpc()) {
    if (hasValidTrigger()) {
      addScanTicks(0.01f, 0);
      setMinCoverageSigs();
    }
    DataAccessor::scroll = true;
  }
  JArray<Landmark> const &lands = data_set->landmarks;
  int first = -1, last = -1;
  for (int i = 0; i < lands.getCount(); ++i) {
    if (lands[i].loc_index < 0) continue;
    // The color is a marker that labelColor resolves at drawing time, so these labels follow a
    // later change of the data color.
    addLabel(lands[i].loc_index, lands[i].name, LOC_BAR_DATA_COLOR);
    if (first < 0) first = i;
    last = i;
  }
  // Landmarks without a location get an estimated place in red, but just between the first and
  // last located ones: with 1 and 4 located, 2 and 3 are tried. With one located the range is
  // empty, and with none the test on first stops the loop.
  for (int i = first + 1; first >= 0 && i < last; ++i) {
    Landmark const &l = lands[i];
    // Located landmarks already have their label, and a negative comp_dist gives no position to
    // convert.
    if (l.loc_index >= 0 || l.comp_dist < 0) continue;
    int sample = data_set->posToPoint(l.comp_dist);
    if (sample >= 0) addLabel(sample, l.name, RED);
  }
  draw(true);
}

// Drawing

COLORREF LocBar::labelColor(LocBarLabel const &l) const {
  return l.color == LOC_BAR_DATA_COLOR ? DsetColor(data_set, DSET_COLOR_DATA) : static_cast<COLORREF>(l.color);
}

// Paints from the lists without changing them. Later marks cover earlier ones, so labels end up on
// top. The band from a to b, both included, limits the ticks and the over-range marks; sigs and
// labels are drawn whole.
void LocBar::draw(JDevContext &dc, int a, int b) {
  if (!data_set || !barWin) return;
  int W = barWin->width(), T = data_set->strip_top_point, S = data_set->strip_scale > 0 ? data_set->strip_scale : 1;
  JArray<LocBarSig> const &sigs = data_set->loc_bar_sigs;
  for (int i = 0; i < sigs.getCount(); ++i) {
    int y1 = LocBarRow(sigs[i].first, T, S), y2 = LocBarRow(sigs[i].last, T, S);
    dc.setPen(static_cast<COLORREF>(sigs[i].color), PS_SOLID, 0);
    dc.drawLine(0, y1, W, y1);
    dc.drawLine(0, y2, W, y2);
    // Joins the two end lines down the middle, so a sig looks like a capital I.
    dc.drawLine(W / 2, y1, W / 2, y2);
  }
  drawBalLines(dc, a, b);
  JArray<LocBarTick> const &ticks = data_set->loc_bar_ticks;
  for (int i = 0; i < ticks.getCount(); ++i) {
    int y = LocBarRow(ticks[i].point, T, S);
    if (y < a || y > b) continue;
    dc.setPen(static_cast<COLORREF>(ticks[i].color), PS_SOLID, 0);
    // In a bar 50 wide, a fraction of 0.1 draws from column 5 to the right edge.
    dc.drawLine(TruncInt(W * static_cast<double>(ticks[i].fraction)), y, W, y);
  }
  JArray<LocBarLabel> const &labels = data_set->loc_bar_labels;
  dc.setFont(font);
  dc.setAlign(2, 0);
  dc.setBkMode(TRANSPARENT);
  for (int i = 0; i < labels.getCount(); ++i) {
    int y = LocBarRow(labels[i].point, T, S);
    COLORREF color = labelColor(labels[i]);
    dc.setTextColor(color);
    dc.setPen(color, PS_SOLID, 0);
    dc.wprintf(W - LABEL_GAP, y, "%S", &labels[i].text);
    dc.drawLine(W - LABEL_LINE, y, W, y);
  }
}

void LocBar::drawBalLines(JDevContext &dc, int a, int b) {
  if (!data_set || data_set->over_range.getCount() == 0) return;
  int S = data_set->strip_scale > 0 ? data_set->strip_scale : 1;
  dc.setPen(RED, PS_SOLID, 0);
  // Tests the full run of samples behind each row, so one flagged sample still shows at a coarse
  // scale. The cost is rows times scale: 200 rows at scale 999 may take about 200,000 lookups.
  for (int y = a; y <= b; ++y)
    if (RowHasOverRange(data_set->over_range, y, data_set->strip_top_point, S, data_set->is_live))
      dc.drawLine(0, y, OVER_RANGE_MARK, y);
}

void LocBar::draw(int top, int bottom) {
  if (!barWin) return;
  JWinDC dc(barWin);
  draw(dc, top, bottom);
}

void LocBar::redraw(int top, int bottom) {
  if (!barWin) return;
  int W = barWin->width(), H = barWin->height();
  // A bar without area has nothing to show, and a bitmap of that size would be of no use.
  if (W <= 0 || H <= 0) return;
  if (top == -1) top = 0;
  if (bottom == -1) bottom = H - 1;
  JWinDC dc(barWin);
  // Builds the picture in memory and copies it in one go, so the bar does not flicker between
  // erasing and drawing while it scrolls.
  JMemDC mem(&dc, W, H);
  mem.fillRect(DCRect(0, 0, W, H), barWin->getBackground());
  draw(mem, top, bottom);
  dc.bitBlt(DCRect(0, 0, W, H), mem, JPOINT(0, 0), SRCCOPY);
}

// Refreshes the trigger's ticks and sigs before painting, because the painting overloads just read
// the lists. Without clear, marks at old rows stay on the screen under the new ones.
void LocBar::draw(bool clear) {
  if (!barWin) return;
  if (hasValidTrigger()) {
    if (DataAccessor::scroll && !trigger->locked) trigger->updateScanWindow();
    addScanTicks(0.01f, 0);
    setMinCoverageSigs();
  }
  if (clear) barWin->clear();
  draw(0, barWin->height() - 1);
  DataAccessor::scroll = true;
}

void LocBar::drawTick(int row, float fraction) {
  if (!barWin) return;
  int W = barWin->width();
  JWinDC dc(barWin);
  dc.setPen(DsetColor(data_set, DSET_COLOR_DATA), PS_SOLID, 0);
  // Here the fraction is a length from the right edge, not a start as in addTick: in a bar 50
  // wide, 0.25 draws from column 37, where addTick would start at 12. The tick is in no list, so
  // the next full repaint drops it.
  dc.drawLine(TruncInt(W * (1 - static_cast<double>(fraction))), row, W, row);
}

// The rectangle's bottom lies one past its last row, while draw includes its bottom row. This path
// leaves the trigger and the scroll flag alone.
void LocBar::exposeHandler(JWindow *, ExposeEvent *e) { draw(e->rect.top, e->rect.bottom - 1); }

// The labels

void LocBar::labelScale() {
  if (scaleLabel && data_set) scaleLabel->wprintf("%d", data_set->strip_scale);
}

void LocBar::incScale(MouseEvent *e) {
  if (!data_set) return;
  // The middle button picks the scale automatically; left adds to it and right subtracts, by 10
  // with shift and by 1 without.
  if (IsMouse(e, MIDDLE_PRESS))
    data_set->autoScaleStrip();
  else if (IsMouse(e, LEFT_PRESS) || IsMouse(e, RIGHT_PRESS))
    data_set->setStripScale(StepStripScale(data_set->strip_scale, IsRight(e), e->isShifted()), 2);
  labelScale();
}

void LocBar::labelMouseHandler(JWindow *w, MouseEvent *e) {
  if (RefusedWhileLive(data_set, this, e, 1090, "Location bar is inactive while tester running!")) return;
  if (w == scaleLabel)
    incScale(e);
  else if (w == dsetLabel)
    incDset(e, this);
}

// The bar

void LocBar::barMouseHandler(JWindow *w, MouseEvent *e) {
  if (RefusedWhileLive(data_set, this, e, 1090, "Location bar is inactive while tester running!")) return;
  // Releases and drags end here. The check for a data set also serves removeLandmark and both
  // menus, which use data_set without testing it.
  if (!IsPress(e) || !data_set) return;
  w->setFocus();
  if (IsMouse(e, MIDDLE_PRESS))
    removeLandmark(e->point.y);
  else if (IsMouse(e, RIGHT_PRESS))
    e->isShifted() ? airMenu(e->point) : landmarkMenu(e->point);
}

void LocBar::removeLandmark(int y) {
  int S = data_set->strip_scale > 0 ? data_set->strip_scale : 1;
  // With the top at 5000 and scale 4, row 100 is sample 4600; a landmark at 4620 is 20 away, under
  // the limit of 24, and is taken.
  int k = LandmarkToRemove(data_set->landmarks, LocBarRowSample(y, data_set->strip_top_point, S), S);
  if (k < 0) return;
  // The landmark stays in the list and loses just its location. The computed values are renewed
  // before updateLandmarks, which reads loc_index and comp_dist to place the labels.
  data_set->landmarks[k].loc_index = -1;
  data_set->computeLoc();
  data_set->computeExtent();
  updateLandmarks();
}

namespace {
int const MENU_MODE = 1;        // "User" or "System"
int const MENU_FIRST_LAND = 10; // landmark k is this + k
int const MENU_AIR = 1;
int const MENU_TUBE = 2;
} // namespace

void LocBar::landmarkMenu(JPOINT at) {
  // Choosing the mode entry flips the mode and opens the menu again with the new text and check
  // mark; another choice, or none, ends the loop.
  for (;;) {
    HMENU menu = CreatePopupMenu();
    AppendMenuItem(menu, data_set->is_user_loc ? L"User" : L"System", MENU_MODE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    JArray<Landmark> const &lands = data_set->landmarks;
    for (int k = 0; k < lands.getCount(); ++k) AppendMenuItem(menu, lands[k].name, MENU_FIRST_LAND + k);
    double pos = data_set->pointToPos(data_set->center_point);
    int checked = pos != NO_POSITION ? NearestLandmarkByDistance(lands, pos) : -1;
    if (checked >= 0) CheckMenuItem(menu, MENU_FIRST_LAND + checked, MF_BYCOMMAND | MF_CHECKED);
    int chosen = PopupMenuEx(menu, at, barWin);
    // Destroyed before the choice is handled, so that going round again does not leak a menu.
    DestroyMenu(menu);
    if (chosen == MENU_MODE) {
      data_set->setUserLocMode(!data_set->is_user_loc, true);
      continue;
    }
    // Id 12 stands for landmark 2.
    if (chosen >= MENU_FIRST_LAND) data_set->setLandmark(chosen - MENU_FIRST_LAND);
    return;
  }
}

void LocBar::airMenu(JPOINT at) {
  HMENU menu = CreatePopupMenu();
  AppendMenuItem(menu, L"AIR", MENU_AIR);
  AppendMenuItem(menu, L"TUBE", MENU_TUBE);
  int chosen = PopupMenuEx(menu, at, barWin);
  DestroyMenu(menu);
  if (chosen == MENU_AIR) {
    // The label goes to the center point, not to the row that was clicked; at just places the
    // menu.
    setLabel(data_set->center_point, JString(L"AIR"), RED);
    data_set->sendDataSetMsg(DSET_MSG_AIR);
  } else if (chosen == MENU_TUBE) {
    setLabel(data_set->center_point, JString(L"TUBE"), BLUE);
    data_set->sendDataSetMsg(DSET_MSG_TUBE);
  } else {
    return;
  }
  draw(true);
}
