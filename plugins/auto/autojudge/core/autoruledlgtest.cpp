// The rule dialog's trying out: the test commands over data set 1's current
// file, the engine's result rows and the commands of the result table.
#include <autojudge/autoruledlg.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/datasetservices.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/lissajous.h>
#include <tavik/jexception.h>
#include <tavik/jlabel.h>
#include <tavik/jtablewin.h>
#include <cstdlib>

namespace {

// Windows colour values hold red in the lowest byte, then green, then blue, so 255 is red, 65280
// is green and 14737632 is 224 in each of the three.
COLORREF const WHITE = 16777215, LIGHT_GREY = 14737632, GREEN = 65280, RED = 255, BLACK = 0;

// Midpoint by integer division: points 10 to 15 give 12. The signal search and sync() both measure
// distance by this centre.
int Centre(AutoSignal const &s) { return (s.first + s.last) / 2; }

} // namespace

// Rows from the engine

void AutoRuleDlg::addResultRow(int signal, int rule, AutoRule const &r, int chan, bool passed) {
  AutoResultRow row;
  int n = rows.getCount();
  // Rows of one signal share a background and a new signal flips it, so signals 0, 0, 1, 2 come
  // out white, white, grey, white. This needs the rows of a signal to arrive one after another.
  row.background = n == 0 ? WHITE
                   : rows[n - 1].signal == signal ? rows[n - 1].background
                   : rows[n - 1].background == WHITE ? LIGHT_GREY
                                                      : WHITE;
  row.rule = rule;
  row.signal = signal;
  row.chan = chan;
  // A channel the data set does not have leaves the measurement at its default and the percentage
  // at 0, while row.chan still keeps the number for its label.
  if (ds && chan >= 0 && chan < ds->numChan()) {
    row.meas = ds->chans[chan].meas;
    row.pcnt = ds->chans[chan].pcnt;
  } else {
    row.pcnt = 0;
  }
  if (ds) row.loc = ds->cur_loc;
  row.passed = passed;
  // The row holds its own copy of points, colour and measurement because the channel can be
  // measured again later; step() puts these copies back into the data set.
  row.first = r.first_pt;
  row.last = r.last_pt;
  row.color = r.color;
  rows.add(row);
}

void AutoRuleDlg::addMessageRow(int signal, int rule, AutoRule const &r, JString const &message) {
  // An ordinary failed row is added first, so that the message row gets its background and point
  // range the same way; then the measurement is blanked.
  addResultRow(signal, rule, r, r.chan, false);
  AutoResultRow &row = rows[rows.getCount() - 1];
  row.meas = Meas();
  row.pcnt = 0;
  row.message = message;
}

void AutoRuleDlg::clearRows() {
  rows.clear();
  showRows();
}

// Adding rows does not touch the table. It learns the new count here and fetches the text through
// resultCellHandler(), so a command that refills the rows ends with this call.
void AutoRuleDlg::showRows() { resultTable->update(rows.getCount()); }

// With rows of signals 0, 0, 1, row 0 gives 1 and row 2 gives 2. The row passed in must not be
// negative.
int AutoRuleDlg::lastRowOfSignal(int row) const {
  while (row + 1 < rows.getCount() && rows[row + 1].signal == rows[row].signal) ++row;
  return row;
}

JString AutoRuleDlg::resultCell(int row, int col) const {
  JString s;
  if (row < 0 || row >= rows.getCount()) return s;
  AutoResultRow const &r = rows[row];
  switch (col) {
  case XC_LINE: s.set("%4d", row + 1); break;
  case XC_SIG:
    // The signal number appears only on the first row of its group.
    if (row == 0 || rows[row - 1].signal != r.signal) s.set("%3d", r.signal + 1);
    break;
  case XC_RULE: s.set("%3d", r.rule + 1); break;
  case XC_CHAN: s = chanLabel(r.chan); break;
  case XC_VOLTS: s.set("%5.2f", r.meas.volts); break;
  case XC_DEG: s.set("%3.0f%C", r.meas.angle, 176); break;
  case XC_PCNT: s.set("%3d%%", r.pcnt); break;
  // A message takes the place of the location, the only column in which it is shown.
  case XC_LOCATION: s = r.message.notNull() ? r.message : r.loc.to_string(); break;
  case XC_HIT: s = r.passed ? L"PASS" : L"FAIL"; break;
  }
  return s;
}

void AutoRuleDlg::resultCellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= rows.getCount()) return;
  e->text = resultCell(row, col);
  if (col == XC_LINE) return;
  e->background = rows[row].background;
  // The last row of a signal stands for the outcome of the whole signal, so only that one is
  // coloured; nextPassed() reads the same row.
  if (col == XC_HIT && lastRowOfSignal(row) == row) {
    e->background = rows[row].passed ? GREEN : RED;
    e->foreground = rows[row].passed ? BLACK : WHITE;
  }
}

// Test commands

void AutoRuleDlg::testHandler(JWindow *w, MouseEvent *e) {
  for (int b = 0; b < NUM_TEST_BUTTON; ++b) {
    if (w != testButtons[b]) continue;
    if (b == NEXT_SIGNAL) {
      bool shift = (e->modifiers & Event::MODIFIER_SHIFT) != 0;
      // Left goes forward, right goes back, and 0 stands for neither button.
      int direction = (e->kind & Event::MOUSE_LEFT) ? 1 : (e->kind & Event::MOUSE_RIGHT) ? -1 : 0;
      nextSignal(direction, shift);
    } else {
      testCommand(static_cast<TestButton>(b));
    }
  }
}

void AutoRuleDlg::testCommand(TestButton b) {
  if (!ds) return;
  applyCategory();
  // Stepping through signals keeps the display mode that SHOW_RANGE or FIND_SIGNALS set; the other
  // commands start from 0.
  if (b != NEXT_SIGNAL) displayMode = 0;
  switch (b) {
  case LOCATE:
    if (DsetServices.autoLocate) DsetServices.autoLocate(ds);
    break;
  case SHOW_RANGE: {
    displayMode = 2;
    AutoRegions regions = work.findRegions(ds);
    ds->resetLocBar(true);
    for (int i = 0; i < regions.getCount(); ++i) ds->addLocBarSig(regions[i].first, regions[i].last, WHITE);
    ds->drawLocBar(true);
    break;
  }
  case SHOW_THRESH:
    mprintf("Show thresh.");
    work.showThresh(ds);
    break;
  case FIND_SIGNALS:
    displayMode = 1;
    clearRows();
    work.findSignals(ds, this);
    // An index into the previous list means nothing in the new one. At -1 the button reads "NEXT
    // SIGNAL" again and SCREEN_SIG only beeps until a signal is chosen.
    curSig = -1;
    showCounter();
    if (work.signals.getCount() == 0) mprintf("No Signals");
    else mprintf("%d Signals", work.signals.getCount());
    break;
  case NEXT_SIGNAL: nextSignal(1, false); break;
  case SCREEN_SIG:
    if (curSig < 0 || curSig >= work.signals.getCount()) {
      mprintf("cur_sig=%d but num_sig=%d.", curSig, work.signals.getCount());
      MessageBeep(MB_OK);
      break;
    }
    clearRows();
    work.screenSignal(ds, curSig, this, nullptr);
    showRows();
    break;
  case SCREEN_DATA:
    clearRows();
    work.screen(ds, this, nullptr);
    showRows();
    break;
  default: break;
  }
}

void AutoRuleDlg::showCounter() {
  JString text;
  if (curSig >= 0 && curSig < work.signals.getCount()) text.set("SIG %d of %d", curSig + 1, work.signals.getCount());
  else text = L"NEXT SIGNAL";
  // The cast holds only while this entry of testButtons is a JLabel.
  static_cast<JLabel *>(testButtons[NEXT_SIGNAL])->setText(text);
}

void AutoRuleDlg::nextSignal(int direction, bool shift) {
  applyCategory();
  int n = work.signals.getCount();
  if (n == 0) {
    ErrorBox(this, ERRCODE(12, 1009), "No signals.");
    return;
  }
  int target = -1;
  // With Shift the cursor is ignored: of 5 signals, left takes index 4 and right index 0.
  if (shift) {
    target = direction > 0 ? n - 1 : direction < 0 ? 0 : curSig;
  } else {
    int cursor = ds->getCenterPoint();
    for (int i = 0; i < n; ++i) {
      int c = Centre(work.signals[i]);
      // Both comparisons with the cursor are strict, so a signal centred on it is passed over:
      // with centres 100, 200, 300 and the cursor at 200, left finds 300 and right 100. The list
      // need not be in order of position.
      if (direction > 0 && c > cursor && (target < 0 || c < Centre(work.signals[target]))) target = i;
      if (direction < 0 && c < cursor && (target < 0 || c > Centre(work.signals[target]))) target = i;
    }
    if (direction == 0) target = curSig;
  }
  if (target >= 0 && target < n) goToSignal(target);
}

void AutoRuleDlg::goToSignal(int k) {
  int n = work.signals.getCount();
  if (k < 0 || k >= n) return;
  curSig = k;
  clearRows();
  work.screenSignal(ds, k, this, nullptr);
  showRows();
  AutoSignal const &s = work.signals[k];
  // Gaps to the neighbours in points, or -1 where there is none: signals 10 to 20 and 35 to 40 are
  // 15 apart.
  int prev = k > 0 ? s.first - work.signals[k - 1].last : -1;
  int next = k + 1 < n ? work.signals[k + 1].first - s.last : -1;
  mprintf("Signal %d Npt=%d pt1=%d pt2=%d Keep=%s Prev=%d Next=%d", k + 1, s.numPoint(), s.first, s.last,
          s.keep ? "T" : "F", prev, next);
  showCounter();
}

// Result-table commands

void AutoRuleDlg::resultButtonHandler(JWindow *w, MouseEvent *e) {
  applyCategory();
  int direction = (e->kind & Event::MOUSE_LEFT) ? 1 : (e->kind & Event::MOUSE_RIGHT) ? -1 : 0;
  bool press = (e->kind & Event::MOUSE_PRESS) != 0;
  // Sync answers the release of the left button, the other two a press. A press that is neither
  // left nor right reaches step() as 0.
  if (w == syncButton) {
    if (!press && direction == 1) sync();
  } else if (w == nextPassedButton) {
    if (press && direction != 0) nextPassed(direction);
  } else if (w == stepButton) {
    if (press) step(direction);
  }
}

void AutoRuleDlg::sync() {
  int n = work.signals.getCount(), best = -1;
  if (!ds || n == 0) return;
  int cursor = ds->getCenterPoint();
  // The nearest centre wins, and of two equally near the earlier one stays.
  for (int i = 0; i < n; ++i)
    if (best < 0 || std::abs(Centre(work.signals[i]) - cursor) < std::abs(Centre(work.signals[best]) - cursor))
      best = i;
  for (int r = 0; r < rows.getCount(); ++r)
    if (rows[r].signal == best) {
      resultTable->setCurRow(r, true);
      return;
    }
}

void AutoRuleDlg::nextPassed(int direction) {
  int r = resultTable->curRow() + direction;
  // With no row selected, going forward starts at the top, while going back ends the loop at once.
  if (resultTable->curRow() < 0 && direction > 0) r = 0;
  for (; r >= 0 && r < rows.getCount(); r += direction) {
    if (lastRowOfSignal(r) != r || !rows[r].passed) continue;
    resultTable->setCurRow(r, true);
    curSig = rows[r].signal;
    // The engine reports into rows while it screens, so the list is set aside and put back around
    // the call.
    JArray<AutoResultRow> kept = rows;
    work.screenSignal(ds, curSig, this, nullptr); // measured again; the table keeps its rows
    rows = kept;
    showCounter();
    return;
  }
}

void AutoRuleDlg::step(int direction) {
  int cur = resultTable->curRow();
  if (cur < 0 || cur >= rows.getCount()) {
    MessageBeep(MB_OK);
    return;
  }
  int target;
  // Direction 0 shows the whole signal in red and returns to its first row; 1 and -1 move by one
  // row.
  if (direction == 0) {
    int sig = rows[cur].signal;
    if (sig >= 0 && sig < work.signals.getCount()) {
      AutoSignal const &s = work.signals[sig];
      ds->clearPointColors();
      work.selectSignal(ds, sig);
      ds->setPointColors(s.first, s.last - 1, RED);
      DataAccessor::drawAllData(ds->dset, -1, 65535);
    }
    target = cur;
    while (target > 0 && rows[target - 1].signal == sig) --target;
  } else {
    target = cur + direction;
  }
  // A step never crosses into another signal's rows; at either end it beeps and the selection
  // stays.
  if (target < 0 || target >= rows.getCount() || (direction != 0 && rows[target].signal != rows[cur].signal)) {
    MessageBeep(MB_OK);
    return;
  }
  resultTable->setCurRow(target, true);
  AutoResultRow const &row = rows[target];
  ruleTable->setCurRow(row.rule, true);
  ruleTable->drawCol(RC_RULE);
  Layout *layout = Lay.isValid() ? static_cast<Layout *>(Lay) : nullptr;
  Lissajous *liss = layout ? layout->getLiss(0) : nullptr;
  // Without a valid layout or channel the tables still move, but the measurement and the plot are
  // left as they are.
  if (liss && row.chan >= 0 && row.chan < ds->numChan()) {
    ds->chans[row.chan].setMeas(row.meas);
    ds->setPointColors(row.first, row.last - 1, row.color);
    liss->setChan(row.chan);
  }
}

void AutoRuleDlg::resultMouseHandler(JTableWin *, MouseEvent *e, int row, int) {
  if (!e || row < 0 || row >= rows.getCount() || !(e->kind & Event::MOUSE_DOUBLE)) return;
  curSig = rows[row].signal;
  JArray<AutoResultRow> kept = rows;
  work.screenSignal(ds, curSig, this, nullptr);
  rows = kept; // the result table keeps its rows
  showCounter();
}
