/*
 * Lets the user settle, entry by entry, what the resolved report takes from the two compared
 * reports. The table shows the resolved data set's current file; the entries themselves live in
 * the global CompRept, and handlers fetch them anew through fileEntries(). A message of the
 * resolved data set starts a comparison and refills the table. A decision first sets inResult and
 * done on the entries, then rewriteResolved() rebuilds that file's part of the report from those
 * flags. A double click takes another path and brings the entry's signal up in the data sets
 * through recall().
 */
#include <basislib/comparedlg.h>
#include <basislib/comparepanel.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <basislib/logon.h>
#include <tavik/jbutton.h>
#include <tavik/jexception.h>
#include <tavik/jgrid.h>
#include <tavik/jtablewin.h>

namespace {

int const RESOLVED = 0;
int const DEFAULT_ROWS = 10;
int const MARGIN = 4;
// The panel's columns: the dialog's without FILE and the tube labels.
int const PANEL_COLUMNS[] = {CC_LINE,  CC_OTYP, CC_RES,      CC_DONE,  CC_VOLTS, CC_DEG, CC_CODE,
                             CC_PCNT,  CC_CHAN, CC_LOCATION, CC_POINT, CC_BEG,   CC_END, CC_DESCRIPTION};
int const NUM_PANEL_COLUMN = sizeof PANEL_COLUMNS / sizeof PANEL_COLUMNS[0];
wchar_t const *const BUTTON_TEXTS[ComparePanel::NUM_BUTTON] = {L"STANDS", L"IGNORE", L"NDD", L"NEXT"};

// Stays null until SetCompareReportWindow() is called; toggleHandler() tests it, so the report
// toggles do nothing until then.
CompareReportWindowFn reportWindow;

bool IsNDD(ReportEntry const &e) { return e.defect == L"NDD"; }

DataSet *Resolved() { return Dset[RESOLVED]; }

// A decision settles an entry: in the resolved report or not, and done.
void Settle(CompareEntry &e, bool inResult) {
  e.inResult = inResult;
  e.done = true;
}

} // namespace

void SetCompareReportWindow(CompareReportWindowFn show) { reportWindow = show; }

// An entry without a span but with a point range gets its view from the range: points 100 to 140
// give 41 / 2 = 20 points on either side and the center 240 / 2 = 120. Otherwise the entry's own
// values go through unchanged, and a before of -1 tells recall() that there is no such view.
RecallView RecallViewOf(ReportEntry const &e) {
  RecallView v = {e.lissBefore, e.lissAfter, e.lissCenter};
  if (e.span == -1 && e.firstPoint != -1 && e.lastPoint != -1) {
    v.before = v.after = (e.lastPoint - e.firstPoint + 1) / 2;
    v.center = (e.firstPoint + e.lastPoint) / 2;
  }
  return v;
}

ComparePanel *MakeComparePanel(JWindow *parent, JArgList *list) {
  ComparePanel *panel = new ComparePanel();
  panel->init(parent, list);
  return panel;
}

ComparePanel::ComparePanel() : numRows(DEFAULT_ROWS), table(nullptr), buttons(), toggles() {}

ComparePanel::~ComparePanel() {}

void ComparePanel::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i)
    if (list->attr(i) == WA_NUM_DISP_ROW) numRows = list->val(i);
}

void ComparePanel::init(JWindow *parent, JArgList *list) {
  CompOpt.load();
  JArgList args;
  if (list) args = *list;
  args.add(WA_MARGIN_WIDTH, MARGIN);
  args.add(WA_MARGIN_HEIGHT, MARGIN);
  JForm::init(parent, &args);
  makeControls();
}

void ComparePanel::makeControls() {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, numRows);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  table = MakeTableWin(this, &args);
  AddCompareColumns(table, PANEL_COLUMNS, NUM_PANEL_COLUMN);
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<ComparePanel>(this, &ComparePanel::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<ComparePanel>(this, &ComparePanel::cellMouseHandler));

  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 4);
  JWindow *grid = MakeGrid(this, &gridArgs);
  // The right button is let in because NEXT goes backwards with it; buttonHandler() drops it for
  // the other buttons.
  int const PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT | Event::MOUSE_MIDDLE;
  for (int i = 0; i < NUM_BUTTON; ++i) {
    buttons[i] = MakePushButton(grid, &empty_arg_list, BUTTON_TEXTS[i]);
    buttons[i]->addEventHandler(new MouseEventHandler<ComparePanel>(this, &ComparePanel::buttonHandler, PRESSES));
  }
  for (int d = 0; d < 3; ++d) {
    // A data set may be absent. Its toggle is made all the same, labelled with an empty name, so
    // that the index in toggles stays the index in Dset.
    JString name = Dset[d] ? Dset[d]->name : JString();
    JString label;
    label.set("%S REPORT", &name);
    toggles[d] = MakeToggleButton(grid, &empty_arg_list, label);
    toggles[d]->addEventHandler(new ToggleButtonHandler<ComparePanel>(this, &ComparePanel::toggleHandler));
  }
  // The table takes what the buttons leave.
  attachForm(grid, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  attach(table, SIDE_BOTTOM, grid);
}

// Null when there is no resolved data set or its current file lies outside CompRept. The pointer
// leads into CompRept itself, and a new comparison clears the entries behind it, so fetch it again
// after a readFile() instead of keeping it.
JArray<CompareEntry> *ComparePanel::fileEntries() const {
  int f = Resolved() ? Resolved()->cur_file : -1;
  if (f < 0 || f >= CompRept.numFile()) return nullptr;
  return &CompRept.files[f].entries;
}

void ComparePanel::showFile() {
  JArray<CompareEntry> *list = fileEntries();
  table->update(list ? list->getCount() : 0);
  table->setFirstRow(0);
}

void ComparePanel::dataSetMessageHandler(DataSetMsg *msg) {
  // Messages of the primary and secondary sets are dropped here, among them any that the calls
  // below may cause, so only the resolved set leads.
  if (!isVisible() || !msg || msg->data_set != Resolved() || !Resolved()) return;
  DataSet *resolved = Resolved();
  if (msg->type == DSET_MSG_NEW_CAL) {
    // The other two sets take over the resolved set's cal before the comparison, because
    // compareReports() counts its files by the primary's cal.
    for (int d = 1; d <= 2; ++d) {
      if (!Dset[d]) continue;
      Dset[d]->cal = resolved->cal;
      Dset[d]->setCal();
    }
    CompRept.compareReports();
    showFile();
  } else if (msg->type == DSET_MSG_NEW_FILE) {
    int f = resolved->cur_file;
    for (int d = 1; d <= 2; ++d)
      if (Dset[d]) Dset[d]->readFile(f, DataSet::READ_REPORT_TABLE);
    // The entries are built anew and their inResult and done come from the resolved report alone.
    // A pair that was ignored, with neither side in that report, is therefore open again.
    CompRept.compareFile(f);
    showFile();
  }
}

void ComparePanel::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  JArray<CompareEntry> *list = fileEntries();
  if (e->kind != TableWinCellEvent::GET_TEXT || !list || row < 0 || row >= list->getCount() || col < 0 ||
      col >= NUM_PANEL_COLUMN)
    return;
  // col counts the panel's columns while SetCompareCell() expects the dialog's ids: panel column 2
  // becomes CC_RES.
  SetCompareCell((*list)[row], row, PANEL_COLUMNS[col], e);
}

void ComparePanel::cellMouseHandler(JTableWin *, MouseEvent *e, int row, int) {
  if (!e) return;
  if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) setFocus();
  else if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_DOUBLE)) showEntry(row);
}

void ComparePanel::buttonHandler(JWindow *w, MouseEvent *e) {
  bool left = (e->kind & Event::MOUSE_LEFT) != 0, right = (e->kind & Event::MOUSE_RIGHT) != 0;
  if (w == buttons[NEXT_BUTTON]) {
    // Left searches forwards and right backwards; left wins if both bits are set.
    if (left || right) next(left ? 1 : -1);
    return;
  }
  if (!left) return;
  if (w == buttons[STANDS_BUTTON]) stands();
  else if (w == buttons[IGNORE_BUTTON]) ignore();
  else if (w == buttons[NDD_BUTTON]) noDefects();
}

void ComparePanel::toggleHandler(JWindow *w, ToggleButtonEvent *) {
  for (int d = 0; d < 3; ++d)
    if (w == toggles[d] && reportWindow) reportWindow(this, toggles[d], d);
}

// The code is the number of the error message, and each caller passes its own. A blank row counts
// as no selection because it stands for no entry. On null the user has already been told, so the
// caller just returns.
CompareEntry *ComparePanel::selectedEntry(int code) {
  JArray<CompareEntry> *list = fileEntries();
  int row = table->curRow();
  if (!list || row < 0 || row >= list->getCount() || (*list)[row].blank) {
    err_printf(ERRCODE(2, code), "Select an entry first.");
    return nullptr;
  }
  return &(*list)[row];
}

// The chosen entry goes into the report and its partner stays out. An NDD call and a defect cannot
// stand together, so the loop settles the conflicting side too. With NDD in row 0 and unpaired
// defects in rows 2 and 4, choosing row 2 puts row 0 out and leaves row 4 as it was; choosing row
// 0 puts out both defects.
void ComparePanel::stands() {
  CompareEntry *chosen = selectedEntry(1146);
  if (!chosen) return;
  JArray<CompareEntry> &list = *fileEntries();
  int k = static_cast<int>(chosen - &list[0]);
  int partner = GetMatchIndex(list, k);
  Settle(*chosen, true);
  if (partner >= 0) Settle(list[partner], false);
  bool chosenNDD = IsNDD(*chosen);
  for (int i = 0; i < list.getCount(); ++i)
    if (i != k && (chosenNDD || IsNDD(list[i]))) Settle(list[i], false);
  rewriteResolved();
}

// Both sides of a pair are put out. If no other entry of the file stands, rewriteResolved() then
// reports the file as NDD.
void ComparePanel::ignore() {
  CompareEntry *chosen = selectedEntry(1147);
  if (!chosen) return;
  JArray<CompareEntry> &list = *fileEntries();
  int partner = GetMatchIndex(list, static_cast<int>(chosen - &list[0]));
  Settle(*chosen, false);
  if (partner >= 0) Settle(list[partner], false);
  rewriteResolved();
}

// Nothing is marked as standing here; with every entry out, rewriteResolved() writes the NDD entry
// itself.
void ComparePanel::noDefects() {
  JArray<CompareEntry> *list = fileEntries();
  if (!list) return;
  int f = Resolved()->cur_file;
  for (int i = 0; i < list->getCount(); ++i)
    if ((*list)[i].fileNum == f && !(*list)[i].blank) Settle((*list)[i], false);
  rewriteResolved();
}

// The resolved report's entries of the file are those that stand; a file
// where none stands is reported as having no detectable defect.
void ComparePanel::rewriteResolved() {
  // The numbers are places in PANEL_COLUMNS and must change when its order does.
  table->drawCol(2); // RES
  table->drawCol(3); // DONE
  DataSet *resolved = Resolved();
  JArray<CompareEntry> *list = fileEntries();
  if (!list) return;
  int f = resolved->cur_file;
  Report &report = resolved->report;
  // Runs from the end because removing an entry moves the later ones down. Headers and the entries
  // of other files stay.
  for (int i = report.numEntry() - 1; i >= 0; --i)
    if (!report[i].isHeader() && report[i].fileNum == f) report.removeEntry(i);
  bool inserted = false;
  for (int i = 0; i < list->getCount(); ++i) {
    CompareEntry const &e = (*list)[i];
    if (e.blank || !e.inResult) continue;
    // A ReportEntry of its own, without the comparison fields, so that operator and analyst can be
    // set for the report while the listed entry keeps its own.
    ReportEntry entry = e;
    entry.operType = resolved->name;
    entry.analyst = LogonOpt.user;
    resolved->insertReportEntry(entry);
    inserted = true;
    if (IsNDD(e)) break;
  }
  // The NDD entry is added through a channel, so a data set without channels gets none.
  if (inserted || resolved->numChan() == 0) return;
  resolved->setDefect(JString(L"NDD"));
  resolved->addReport(&resolved->chans[0]);
}

void ComparePanel::next(int direction) {
  int f = Resolved() ? Resolved()->cur_file + direction : -1;
  // numDiscr() counts hard differences, which decisions do not change, so a fully settled file is
  // still stopped at. Without a resolved set f is -1 and only the warning follows.
  for (; f >= 0 && f < CompRept.numFile(); f += direction)
    if (CompRept.files[f].numDiscr() > 0) {
      Resolved()->readFile(f, DataSet::READ_REPORT_TABLE);
      return;
    }
  if (direction > 0)
    warn_printf(ERRCODE(2, 1151), "No more files with discrepancies.");
  else
    warn_printf(ERRCODE(2, 1152), "No prior files with with discrepancies.");
}

void ComparePanel::showEntry(int row) {
  JArray<CompareEntry> *list = fileEntries();
  if (!list || row < 0 || row >= list->getCount() || (*list)[row].blank) return;
  // A copy, because reading another file below can rebuild the list this row belongs to.
  CompareEntry e = (*list)[row];
  DataSet *resolved = Resolved();
  if (!resolved->isFileCurrent(e.fileNum, e.row, e.col, e.sec)) {
    int found = -1;
    for (int i = 0; i < resolved->numFile() && found < 0; ++i)
      if (resolved->isFileMatch(i, e.fileNum, e.row, e.col, e.sec)) found = i;
    if (found < 0) {
      ErrorBox(this, ERRCODE(2, 1148), "Could not find file.");
      return;
    }
    resolved->readFile(found, 0);
    list = fileEntries();
    if (!list || row >= list->getCount()) return;
  }
  int partner = GetMatchIndex(*list, row);
  recall(e, e.dset, true);
  if (partner >= 0) {
    CompareEntry p = (*list)[partner];
    recall(p, p.dset, true);
    // The resolved set shows the partner only when that one alone stands, otherwise the entry that
    // was clicked.
    recall(!e.inResult && p.inResult ? p : e, RESOLVED, false);
  } else {
    recall(e, RESOLVED, false);
    // An entry without a partner is shown in the other report's data set too, at the same place
    // but without measuring, so the user can look for the missing call.
    recall(e, e.dset == 1 ? 2 : 1, false);
  }
}

// An entry with a view and a channel gets the full recall. One with only a point range gets the
// range and the scroll, and one with neither an error. Without a layout the data set still moves,
// but no lissajous is switched.
void ComparePanel::recall(CompareEntry const &e, int d, bool measure) {
  DataSet *ds = Dset[d];
  if (!ds) return;
  RecallView v = RecallViewOf(e);
  Layout *layout = Lay;
  Lissajous *liss = layout ? layout->getDsetLiss(d, true) : nullptr;
  if (v.before != -1 && e.chan.notNull()) {
    ds->setScreen(ds->strip_top_point, ds->strip_scale, v.center, ds->exp_scale, v.before, v.after, 0);
    ds->scrollTo(v.center, 2);
    int chan = ds->lookupChan(e.chan);
    if (chan < 0) {
      ErrorBox(this, ERRCODE(2, 1149), "Channel %S does not exist in Dset %d!", &e.chan, d + 1);
      return;
    }
    if (measure) {
      ds->setDefect(e.defect);
      ds->makeMeas(e.meas.type_name, chan, 0, true);
      mprintf("Recall to point %D.", v.center);
    }
    // A span of -1 means the entry carries no scaling, so the channel keeps its span and balance.
    if (e.span != -1) {
      ds->chans[chan].span = e.span;
      ds->chans[chan].setBal(e.balX, e.balY);
    }
    if (liss) liss->set(d, chan);
  } else if (e.firstPoint != -1 && e.lastPoint != -1) {
    // Points 100 to 140 give a range of 40 around 120. With no channel in the entry, the lissajous
    // keeps its channel number and changes only the data set.
    ds->setLissRange(e.lastPoint - e.firstPoint, 0);
    ds->scrollTo((e.firstPoint + e.lastPoint) / 2, 2);
    if (liss && liss->dsetNum() != d) liss->set(d, liss->chanNum());
  } else {
    err_printf(ERRCODE(2, 1150), "No signal in this report entry.");
  }
}
