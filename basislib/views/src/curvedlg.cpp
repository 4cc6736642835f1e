/*
 * Runs the dialog that shows, adds, describes, deletes and prints the curves of a data set's
 * channels. ShowCurve checks the data set, builds the dialog, binds it to the first Lissajous and
 * shows it. labelCurve is the central refresh, passing the channel's current curve to the plot,
 * both tables and the type's tab page. Edits go straight into the channel, so undoing them rests
 * on the set-up file takeUndoCopy writes. Hiding the dialog gives the Lissajous its earlier data
 * set and channel back. Printing puts a picture of the dialog beside or above a table of points.
 */
#include <basislib/dialogtext.h>
#include <basislib/curvedlg.h>
#include <basislib/curveplot.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jdatetime.h>
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdib.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jexception.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <tavik/jwaitcursor.h>
#include "viewsupport.h"
#include <algorithm>

wchar_t const CurveDlg::undo_file[] = L"temp\\curve_prev.set";

namespace {
// The CurveDlg built last, or null once that one is destroyed; LabelCurve reaches the dialog
// through it.
CurveDlg *open_dialog = nullptr;
int const POINT_ROWS = 15;
int const CURVE_ROWS = 7;
int const GAP = 5;
// Device units between two columns of the printed table; a vertical rule runs through the middle
// of the gap.
int const TABLE_COLUMN_GAP = 10;
// Both enums must follow the order of the addCol calls in makeControls, because the cell handlers
// compare the column number with them.
enum { POINTS_PNT, POINTS_X, POINTS_PCNT };
enum { CURVES_NUM, CURVES_TYPE, CURVES_DESC };

Lissajous *FirstLiss() {
  Layout *layout = Lay;
  return layout ? layout->getLiss(0) : nullptr;
}

bool ScreenShowsDataSets() {
  Layout *layout = Lay;
  return layout && layout->showDataSet();
}
} // namespace

// Plain arithmetic of the printout

CurvePrintLayout PlaceCurvePrint(int pageWidth, int pageHeight, int left, int top, int right, int bottom,
                                 int spacing, int gap, bool landscape) {
  CurvePrintLayout p;
  p.width = pageWidth - right - left;
  p.height = pageHeight - bottom - top - gap;
  // Landscape sets picture and table side by side, portrait one above the other, so just one
  // dimension is halved. With a page width of 1100, margins of 50 and a spacing of 20, landscape
  // gives a width of (1000 - 20) / 2 = 490 and puts the table at x = 50 + 490 + 20 = 560.
  if (landscape) {
    p.width = (p.width - spacing) / 2;
    p.tableX = left + p.width + spacing;
    p.tableY = top + gap;
  } else {
    p.height = (p.height - spacing) / 2;
    p.tableX = left;
    p.tableY = top + gap + p.height + spacing;
  }
  return p;
}

// Lays the rows out top to bottom in columns that each start with a header line, marked by row -1.
// With y = 0, bottom = 30 and lineHeight = 10, rows 0 and 1 stand at 10 and 20; row 2 would end at
// 40, so it opens a second column with its own header and stands at 10 there.
JArray<CurveTableLine> PlaceCurveTable(int rows, int x, int y, int bottom, int lineHeight, int columnStep) {
  JArray<CurveTableLine> lines;
  int atY = y;
  lines.add(CurveTableLine{x, atY, -1});
  for (int r = 0; r < rows; ++r) {
    atY += lineHeight;
    // The second test lets the first row under a header stay even when it does not fit. Without it
    // a page that is too short would leave a header with no row; with it such a page gets one row
    // per column.
    if (atY + lineHeight > bottom && atY != y + lineHeight) {
      x += columnStep;
      atY = y;
      lines.add(CurveTableLine{x, atY, -1});
      atY += lineHeight;
    }
    lines.add(CurveTableLine{x, atY, r});
  }
  return lines;
}

// Opening

void ShowCurve(JWindow *parent, JToggleButton *button, int dset) {
  // dset counts from 0 while the message counts from 1. The range is checked before Dset is
  // indexed, and on failure the toggle button is put back because no dialog will open for it.
  DataSet *ds = dset >= 0 && dset < NUM_DSET ? Dset[dset] : nullptr;
  if (!ds || !ds->cal.isOpen()) {
    if (button) button->setState(false, false, false);
    ErrorBox(parent, ERRCODE(2, 1029), "Open a cal for data set %d first.", dset + 1);
    return;
  }
  // A button that is not set means there is nothing to open.
  if (button && !button->isSet()) return;
  CurveDlg *d = new CurveDlg(parent, dset);
  d->bind();
  ShowDialog(d, button);
}

void LabelCurve() {
  if (open_dialog) open_dialog->labelCurve();
}

CurveDlg::CurveDlg(JWindow *parent, int dset)
    : JDialog(parent, L"Curve", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), setup_file(undo_file),
      current_type(CurveType::numCurveType() ? &CurveType::curve_type[0] : nullptr), liss(nullptr), liss_dset(0),
      liss_chan(0), dsetLabel(nullptr), chanLabel(nullptr), curveLabel(nullptr), printButton(nullptr),
      addButton(nullptr), deleteButton(nullptr), plot(nullptr), pointsTable(nullptr), curvesTable(nullptr),
      pages(nullptr) {
  print_dc.setLandscapeMode();
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  // Channel 0 holds until bind takes over the channel of the Lissajous, and it stays if there is
  // none.
  DataAccessor::set(dset, 0);
  // Set last, when the plot, tables and pages that labelCurve draws on exist.
  open_dialog = this;
}

CurveDlg::~CurveDlg() {
  activate(false);
  // A dialog built later may have taken the pointer over, and it must keep it.
  if (open_dialog == this) open_dialog = nullptr;
}

void CurveDlg::makeControls() {
  if (ScreenShowsDataSets()) dsetLabel = static_cast<JLabel *>(addLabel(L"DSET 0", SIDE_LEFT));
  chanLabel = static_cast<JLabel *>(addLabel(L"CHANNEL _________ ", SIDE_LEFT));
  curveLabel = static_cast<JLabel *>(addLabel(L"CURVE __________", SIDE_LEFT));
  printButton = addPushButton(L"PRINT", SIDE_RIGHT);
  // dsetLabel is null when the screen layout does not show data sets, so the loop tests each
  // pointer before adding the handler.
  for (JWindow *l : {static_cast<JWindow *>(dsetLabel), static_cast<JWindow *>(chanLabel)})
    if (l) l->addEventHandler(new MouseEventHandler<CurveDlg>(this, &CurveDlg::labelMouseHandler, PRESS_RELEASE_ALL));
  printButton->addEventHandler(new PushButtonHandler<CurveDlg>(this, &CurveDlg::buttonHandler));

  bool small = ScreenWidth() < 1024;
  JArgList plotArgs;
  plotArgs.add(WA_WIDTH, small ? 300 : 450);
  plotArgs.add(WA_HEIGHT, small ? 250 : 350);
  plotArgs.add(WA_BORDERWIDTH, 1);
  plot = MakeCurvePlot(clientForm, &plotArgs);
  clientForm->attachForm(plot, SIDE_LEFT, SIDE_TOP);

  JArgList pointArgs;
  pointArgs.add(WA_BORDERWIDTH, 1);
  pointArgs.add(WA_NUM_DISP_ROW, POINT_ROWS);
  pointArgs.add(WA_VERTICAL_SCROLLBAR, true);
  pointArgs.add(WA_SHOW_ENTRY, false);
  pointsTable = MakeTableWin(clientForm, &pointArgs);
  pointsTable->addCol(JString(L"PNT"), COL_WIDTH, 3, COL_BUTTON, 1);
  pointsTable->addCol(JString(L"X"), COL_WIDTH, 5);
  pointsTable->addCol(JString(L"Pcnt"), COL_WIDTH, 4);
  pointsTable->addEventHandler(new TableWinCellEventHandler<CurveDlg>(this, &CurveDlg::pointsCellHandler));
  clientForm->attachForm(pointsTable, SIDE_TOP);
  clientForm->attachOff(pointsTable, SIDE_LEFT, GAP);
  clientForm->attach(pointsTable, SIDE_LEFT, plot);

  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  JGrid *buttons = MakeGrid(clientForm, &columnArgs);
  addButton = MakePushButton(buttons, &empty_arg_list, L"ADD");
  deleteButton = MakePushButton(buttons, &empty_arg_list, L"DELETE");
  for (JWindow *b : {addButton, deleteButton})
    b->addEventHandler(new PushButtonHandler<CurveDlg>(this, &CurveDlg::buttonHandler));
  clientForm->attachForm(buttons, SIDE_LEFT);
  clientForm->attachOff(buttons, SIDE_TOP, GAP);
  clientForm->attach(buttons, SIDE_TOP, plot);

  pages = MakeTabWin(clientForm, &empty_arg_list);
  // The types are called in the order of curve_type, and choosePage uses a tab index as an index
  // into that same array, so the two orders must stay equal.
  CurveType::curveMainAll(pages);
  pages->addEventHandler(new TabEventHandler<CurveDlg>(this, &CurveDlg::tabHandler));
  clientForm->attach(pages, SIDE_LEFT, buttons);
  clientForm->attachOff(pages, SIDE_TOP, GAP);
  clientForm->attach(pages, SIDE_TOP, plot);
  clientForm->attachForm(pages, SIDE_BOTTOM);

  JArgList curveArgs;
  curveArgs.add(WA_BORDERWIDTH, 1);
  curveArgs.add(WA_NUM_DISP_ROW, CURVE_ROWS);
  curveArgs.add(WA_VERTICAL_SCROLLBAR, true);
  curveArgs.add(WA_SHOW_ENTRY, false);
  curvesTable = MakeTableWin(clientForm, &curveArgs);
  curvesTable->addCol(JString(L"# "), COL_WIDTH, 2, COL_BUTTON, 1);
  curvesTable->addCol(JString(L"TYPE"), COL_WIDTH, 4);
  // The one column in edit mode; its text comes back to curvesCellHandler as SET_TEXT.
  curvesTable->addCol(JString(L"DESCRIPTION"), COL_WIDTH, 20, COL_MODE, TM_EDIT);
  curvesTable->addEventHandler(new TableWinCellEventHandler<CurveDlg>(this, &CurveDlg::curvesCellHandler));
  curvesTable->addEventHandler(new TableWinMouseEventHandler<CurveDlg>(this, &CurveDlg::curvesMouseHandler));
  clientForm->attachForm(curvesTable, SIDE_RIGHT);
  clientForm->attachOff(curvesTable, SIDE_TOP, GAP);
  clientForm->attach(curvesTable, SIDE_TOP, plot);
  clientForm->attach(curvesTable, SIDE_LEFT, pages);
}

// Binding and the undo copy

void CurveDlg::bind() {
  activate(true);
  liss = FirstLiss();
  if (liss) {
    // What the Lissajous showed before is noted here, ahead of setDset, because giveViewBack needs
    // these two values to restore it.
    liss_dset = liss->dsetNum();
    liss_chan = liss->chanNum();
    if (liss_dset != dset_num) liss->setDset(dset_num);
    // chanNum is read again after the possible setDset, so the dialog starts on the channel the
    // Lissajous has now, not on the one noted above.
    DataAccessor::set(dset_num, liss->chanNum());
  }
  labelDset();
  labelChan();
  labelCurve();
  setCaption("Curve %d", dset_num + 1);
  // The copy is taken before the user can edit, and the modified flags are cleared after the
  // controls are filled, so that filling them does not count as a change.
  takeUndoCopy();
  clearAllModified();
}

// The copy is of the data set the dialog edits now, kept beside the set-up dialog's own.
void CurveDlg::takeUndoCopy() {
  if (data_set) data_set->storeSetup(setup_file, false);
}

void CurveDlg::giveViewBack() {
  if (!liss) return;
  // The data set goes first and the channel is compared afterwards, so a channel that differs once
  // the data set is back is still put right.
  if (liss->dsetNum() != liss_dset) liss->setDset(liss_dset);
  if (liss->chanNum() != liss_chan) liss->setChan(liss_chan);
}

void CurveDlg::showHandler(bool shown) {
  JDialog::showHandler(shown);
  if (!shown) giveViewBack();
}

void CurveDlg::cancelHandler() {
  if (isAnyModified()) {
    // Yes stores through okHandler and No loads the undo copy, then falls out of the switch to the
    // normal closing below. Cancel returns at once, leaving the dialog open with its changes.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    default:
      if (data_set) data_set->loadSetup(setup_file, true, false);
    }
  }
  if (App) App->mprintf("No changes.");
  JDialog::cancelHandler();
}

// Notifications

void CurveDlg::labelChan() {
  if (!chanLabel) return;
  JString name = channel ? channel->getChanName() : JString();
  chanLabel->wprintf("CHANNEL %S", &name);
}

void CurveDlg::labelDset() {
  if (dsetLabel) dsetLabel->wprintf("DSET %d", dset_num + 1);
  setCaption("Curve %d", dset_num + 1);
}

// Brings the whole dialog in line with the channel's current curve; LabelCurve calls it from
// outside. It copes with no channel, no curve and a curve whose type is not loaded.
void CurveDlg::labelCurve() {
  if (!curveLabel) return;
  JString typeName = channel ? channel->curveTypeName() : JString();
  curveLabel->wprintf("%S", &typeName);
  DegCurve *curve = channel ? channel->currentCurve() : nullptr;
  plot->drawCurve(curve); // none: the plot is cleared
  if (curve) {
    pointsTable->setTitle(POINTS_X, curve->getXLabel(), true);
    // points is a copy that pointsCellHandler reads while the table is drawn, so it has to be
    // renewed before refreshTables sets the row count from it.
    points = curve->getTable();
  } else {
    points.clear();
  }
  refreshTables();
  // current_type follows the curve, and the tab is switched just when it differs. Without a curve,
  // or with one whose type is unknown, current_type keeps its old value and its page is cleared,
  // so ADD still has a type to work with.
  if (curve && curve->type) {
    current_type = curve->type;
    if (pages->getCurTab() != current_type->index) pages->setCurTab(current_type->index, false);
    current_type->setCurve(data_set, channel, curve);
  } else if (current_type) {
    current_type->clearCurve();
  }
}

void CurveDlg::refreshTables() {
  pointsTable->update(points.getCount());
  pointsTable->setFirstRow(0);
  curvesTable->update(channel ? channel->numCurve() : 0);
  curvesTable->setFirstRow(0);
}

// Controls

void CurveDlg::stepDset(MouseEvent *e) {
  // incDset may leave the data set as it was. Comparing with the number from before avoids moving
  // the Lissajous and overwriting the undo copy for nothing.
  int before = dset_num;
  incDset(e, this);
  if (dset_num == before) return;
  if (liss) liss->setDset(dset_num);
  // From here the undo copy holds the new data set as it stood at the moment of the step.
  takeUndoCopy();
}

void CurveDlg::stepChan(MouseEvent *e) {
  incChan(e);
  if (liss && liss->chanNum() != chan_num) liss->setChan(chan_num);
}

void CurveDlg::labelMouseHandler(JWindow *w, MouseEvent *e) {
  if (w == dsetLabel)
    stepDset(e);
  else if (w == chanLabel)
    stepChan(e);
}

void CurveDlg::buttonHandler(JWindow *w, PushButtonEvent *e) {
  // PRINT acts when the event's state is false, ADD and DELETE when it is true, hence the test on
  // both sides of the return.
  if (w == printButton && !e->state) print();
  if (!e->state) return;
  if (w == addButton) addCurve();
  if (w == deleteButton) deleteCurve();
}

void CurveDlg::addCurve() {
  if (!channel || !current_type) return;
  setIsModified(true);
  if (App) App->mprintf("Add curve.");
  DegCurve *curve = channel->addCurve(current_type->name);
  current_type->setCurve(data_set, channel, curve);
  // The new curve is taken to be the last one: with two curves before, numCurve() is now 3 and
  // index 2 becomes current.
  channel->setCurve(data_set, channel->numCurve() - 1);
}

void CurveDlg::deleteCurve() {
  if (!channel) return;
  setIsModified(true);
  if (App) App->mprintf("Delete curve.");
  channel->deleteCurve(data_set);
}

void CurveDlg::tabHandler(JWindow *, TabEvent *e) { choosePage(e->index); }

// Shows the page of type k and makes a curve of that type current if the channel has one. The loop
// has no break, so with curves of types A, B, A and tab A chosen, index 2 ends up current.
void CurveDlg::choosePage(int k) {
  if (k < 0 || k >= CurveType::numCurveType()) return;
  current_type = &CurveType::curve_type[k];
  bool any = false;
  for (int i = 0; channel && i < channel->numCurve(); ++i) {
    DegCurve &c = channel->curves[i];
    if (c.getType() != current_type->name) continue;
    any = true;
    if (channel->curveNum() != i) channel->setCurve(data_set, i);
    current_type->setCurve(data_set, channel, &channel->curves[i]);
  }
  // With no curve of this type the page is emptied, but the channel keeps its current curve, and
  // that one is still plotted and tabulated below.
  if (!any) current_type->clearCurve();
  DegCurve *curve = channel ? channel->currentCurve() : nullptr;
  plot->drawCurve(curve);
  points = curve ? curve->getTable() : JArray<JPoint<double>>();
  refreshTables();
}

void CurveDlg::pointsCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // Rows past the end of points are left blank, which happens when the curve has fewer points than
  // the table displays. A y of 37.6 is shown as " 38%".
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= points.getCount()) return;
  if (col == POINTS_PNT) e->Set("%3d", row + 1);
  if (col == POINTS_X) e->Set("%5.1f", points[row].x);
  if (col == POINTS_PCNT) e->Set("%3.0f%%", points[row].y);
}

void CurveDlg::curvesCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (!channel || row < 0 || row >= channel->numCurve()) return;
  DegCurve &c = channel->curves[row];
  // The description is written straight into the channel's curve, so the modified flag is what
  // makes cancelHandler ask about it.
  if (e->kind == TableWinCellEvent::SET_TEXT && col == CURVES_DESC) {
    c.desc = e->text;
    setIsModified(true);
    return;
  }
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  if (col == CURVES_NUM) {
    e->Set("%d", row + 1);
    // The current curve's number gets a yellow background.
    if (row == channel->curveNum()) e->background = RGB(255, 255, 0);
  }
  if (col == CURVES_TYPE) e->text = c.getType();
  if (col == CURVES_DESC) e->text = c.desc;
}

void CurveDlg::curvesMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  if (col != CURVES_NUM || !channel || !e || !IsPress(e) || !IsLeft(e)) return;
  if (row < 0 || row >= channel->numCurve()) return;
  channel->setCurve(data_set, row);
  // Redraws the numbers, since the yellow background is chosen in curvesCellHandler from the
  // channel's current curve.
  t->drawCol(CURVES_NUM);
}

// Printing

void CurveDlg::print() {
  DegCurve *curve = channel ? channel->currentCurve() : nullptr;
  if (!curve) {
    err_printf(ERRCODE(2, 1027), "There is no curve to print.");
    return;
  }
  JPrintDC &p = print_dc;
  if (!p.choose(this, false)) return;
  JWaitCursor wait;
  FlushEvents();
  int W = width(), H = height();
  // A bitmap needs at least one pixel each way, so a width or height of zero becomes 1; the scale
  // below guards its divisions in the same way.
  JMemDC picture(W > 0 ? W : 1, H > 0 ? H : 1);
  picture.fillRect(DCRect(0, 0, W, H), GetSysColor(COLOR_BTNFACE));
  dump(picture, 0, 0, 0, true);
  JDIB dib(picture);
  if (!p.startDoc(JString(L"Curve"))) {
    ErrorBox(this, ERRCODE(2, 1028), "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  p.startPage();
  p.setStretchBltMode(4);
  p.setFont(L"Arial", 10, 0, FW_NORMAL);
  int cw = 0, L = 0;
  p.stringExtent(L"A", &cw, &L);
  // Room for the line of site and curve data above the picture: the text height plus a fiftieth of
  // an inch. At 600 pixels per inch and a text height of 100 this is 12 + 100 = 112. The margins
  // and spacing are inches too, turned into pixels by the same factor.
  int ppi = p.pixelsPerInch(), gap = static_cast<int>(ppi * 0.02 + L);
  int left = static_cast<int>(Optn.getLeftMargin() * ppi), top = static_cast<int>(Optn.getTopMargin() * ppi);
  int right = static_cast<int>(Optn.getRightMargin() * ppi), bottom = static_cast<int>(Optn.getBottomMargin() * ppi);
  int spacing = static_cast<int>(Optn.getSpacing() * ppi);
  CurvePrintLayout at = PlaceCurvePrint(p.Width(), p.Height(), left, top, right, bottom, spacing, gap, p.isLandscape());
  JString site = Proj.siteCode(), comp = Proj.compName(), chanName = channel->getChanName(),
          typeName = channel->curveTypeName();
  JDateTime now;
  p.setBkMode(TRANSPARENT);
  p.setAlign(ALIGN_LEFT, ALIGN_TOP);
  p.wprintf(left, top, "Site=%S Comp=%S Cal=%d Chan=%S Curve=%S Date=%t", &site, &comp, data_set->calNum(), &chanName,
            &typeName, &now);
  // The smaller ratio is used for both directions, so the picture fits and keeps its proportions.
  // A dialog of 900 by 700 in a space of 1800 by 2100 has ratios 2 and 3 and is printed at 1800 by
  // 1400.
  double scale = std::min(static_cast<double>(at.height) / (H > 0 ? H : 1), static_cast<double>(at.width) / (W > 0 ? W : 1));
  dib.stretchDIBits(p, left, top + gap, static_cast<int>(W * scale), static_cast<int>(H * scale));
  // printTable wants the y where the table must end, not the margin, hence the subtraction.
  printTable(p, curve->getXLabel(), at.tableX, at.tableY, p.Height() - bottom);
  p.endPage();
  p.endDoc();
}

// The points in columns of "x percentage" lines under their header, ruled.
void CurveDlg::printTable(JDevContext &p, JString const &xLabel, int x, int y, int bottom) {
  JArray<JPoint<double>> table = channel->currentCurve()->getTable();
  p.setFont(L"Courier New", 9, 0, FW_NORMAL);
  // The header has the same field widths as the rows, 7 and 4 with a space between, so in this
  // fixed-pitch font it lines up with them and its measured width serves for the whole column.
  JString header = FormatText("%7S %4s", &xLabel, "Pcnt");
  int T = 0, L = 0;
  p.stringExtent(header, &T, &L);
  int step = T + TABLE_COLUMN_GAP;
  JArray<CurveTableLine> lines = PlaceCurveTable(table.getCount(), x, y, bottom, L, step);
  // Starting one line down keeps the lowest rule under the header even when the table has no rows.
  int columns = 0, lowest = y + L;
  p.setAlign(ALIGN_LEFT, ALIGN_TOP);
  for (int i = 0; i < lines.getCount(); ++i) {
    CurveTableLine const &at = lines[i];
    if (at.row < 0) {
      ++columns;
      p.wprintf(at.x, at.y, "%S", &header);
      continue;
    }
    p.wprintf(at.x, at.y, "%7.1f %4.0f", table[at.row].x, table[at.row].y);
    lowest = std::max(lowest, at.y + L);
  }
  p.setPen(RGB(0, 0, 0), PS_SOLID, 0);
  int right = x + step * columns - TABLE_COLUMN_GAP;
  for (int ruleY : {y, y + L, lowest}) p.drawLine(x, ruleY, right, ruleY);
  for (int i = 0; i <= columns; ++i) {
    // Moves the rules after the first one back into the gap. With a text width of 200 the step is
    // 210, and the rule between the first two columns stands at x + 205.
    int ruleX = x + i * step - (i > 0 ? TABLE_COLUMN_GAP / 2 : 0);
    p.drawLine(ruleX, y, ruleX, lowest);
  }
}
