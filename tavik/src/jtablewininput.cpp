// The table window's reaction to the mouse, the wheel and the keys, the
// repeats of held presses, rows inserted and deleted from the keyboard and the
// "*" button, and the hand-over to the in-place cell editor.
#include <tavik/jtablewin.h>
#include <tavik/jdesktop.h>
#include <tavik/jmemory.h>
#include <tavik/jtablecelleditor.h>
#include <tavik/jtablelayout.h>
#include "tablebars.h"
#include <algorithm>

namespace {
// These bits tell a plain wheel turn from an event that also involves a button; see IsWheelTurn.
int const BUTTONS = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;

// All bits asked for must be set, so a press combined with MOUSE_LEFT fails for a right press and
// for a left release alike.
bool Has(MouseEvent const *e, int bits) { return (e->kind & bits) == bits; }
bool IsLeftPress(MouseEvent const *e) { return Has(e, Event::MOUSE_LEFT | Event::MOUSE_PRESS); }
bool IsRightPress(MouseEvent const *e) { return Has(e, Event::MOUSE_RIGHT | Event::MOUSE_PRESS); }
bool IsPress(MouseEvent const *e) { return Has(e, Event::MOUSE_PRESS); }
bool IsRelease(MouseEvent const *e) { return Has(e, Event::MOUSE_RELEASE); }
bool IsDrag(MouseEvent const *e) { return Has(e, Event::MOUSE_DRAG); }
// A wheel event that also carries a button bit is not a wheel turn and goes on to the cell under
// the mouse.
bool IsWheelTurn(MouseEvent const *e) { return Has(e, Event::MOUSE_WHEEL) && !(e->kind & BUTTONS); }
} // namespace

// ---------------------------------------------------------------- events to the owner

void JTableWin::sendMouseEvent(MouseEvent *event, int r, int c) {
  TableWinMouseEvent e(this, event, r, c);
  sendEvent(e);
}

// ---------------------------------------------------------------- repeats

bool JTableWin::ownsRepeat() const {
  // The null test comes first because a cleared rep_event would otherwise match a cellWindow or
  // titleWindow that is still null.
  return rep_event.window && (rep_event.window == cellWindow || rep_event.window == titleWindow);
}

void JTableWin::startRepeat(MouseEvent *event, bool title) {
  // The event is copied because the timer fires long after the caller's event is gone. The copy's
  // window also marks the repeat as running and tells which of the two timer handlers it belongs
  // to.
  rep_event = *event;
  rep_event.repeat = 0;
  timer.setHandler(
      new TimerEventHandler<JTableWin>(this, title ? &JTableWin::titleTimerHandler : &JTableWin::cellTimerHandler));
  // The first repeat waits for repeatDelay; the timer handlers then change over to repeatInterval.
  timer.start(repeatDelay);
}

void JTableWin::stopRepeat() {
  // With the window cleared, a timer call that still arrives fails the first test of its handler
  // and does nothing.
  rep_event.window = nullptr;
  timer.stop();
}

void JTableWin::cellTimerHandler(JTimer *t) {
  if (rep_event.window != cellWindow) return;
  // The first call still runs on repeatDelay and restarts the timer with the shorter or longer
  // repeatInterval. Later calls find the interval in place and leave the timer alone.
  if (t->getTimeout() != repeatInterval) t->start(repeatInterval);
  ++rep_event.repeat;
  // Repeats go to the current cell and not to the point stored in the event, so they follow if the
  // owner makes another cell current.
  sendMouseEvent(&rep_event, currentRow, currentCol);
  drawCell(currentRow, currentCol);
}

void JTableWin::titleTimerHandler(JTimer *t) {
  if (rep_event.window != titleWindow) return;
  if (t->getTimeout() != repeatInterval) t->start(repeatInterval);
  ++rep_event.repeat;
  // The column comes from currentCol, which titleMouseHandler set when it started the repeat.
  TableWinTitleEvent e(this, &rep_event, currentCol);
  sendEvent(e);
}

// ---------------------------------------------------------------- mouse

void JTableWin::cellMouseHandler(JWindow *, MouseEvent *e) {
  if (IsWheelTurn(e)) {
    double now = get_time();
    // The time since the last notch goes into the step, so lastWheelTime may be overwritten only
    // afterwards. With a step of 3, one notch away from the user takes firstVisibleRow from 10 to
    // 7.
    int step = WheelStep(now - lastWheelTime, numDispRows);
    lastWheelTime = now;
    // Notches away from the user scroll up.
    if (vertScrollBar) SetTableBarValue(vertScrollBar, firstVisibleRow - step * e->wheelSteps, true);
    return;
  }
  // A release ends a held cell wherever it happens, also off the cells.
  bool endsRepeat = IsRelease(e) && rep_event.window == cellWindow;
  int r, c;
  pointToCell(e->point, r, c);
  if (isValidCol(c)) {
    // Edit cells are dispatched without the isValidRow test because editCellMouse checks the row
    // against lastEditRow() itself, which can include the insert row below the data.
    TableMode mode = cols[c].mode;
    if (mode == TM_EDIT)
      editCellMouse(e, r, c);
    else if (isValidRow(r) && mode >= TM_VIEW && mode <= TM_BUTTON) {
      // The editor belongs to the current cell, so it has to go before one of the handlers below
      // makes another cell current.
      deleteCellEditor();
      if (mode == TM_BUTTON)
        buttonCellMouse(e, r, c);
      else if (mode == TM_SELECT)
        selectCellMouse(e, r, c);
      else
        viewCellMouse(e, r, c);
    }
  }
  // The release is delivered before the repeat ends. The window is tested again because an owner's
  // handler may have stopped the repeat meanwhile or begun one on the titles.
  if (endsRepeat && rep_event.window == cellWindow) stopRepeat();
}

void JTableWin::editCellMouse(MouseEvent *e, int r, int c) {
  if (r < 0 || r > lastEditRow()) return;
  // Only a press moves the current cell: an editor left open on one cell while
  // another is current would report its text into the wrong cell.
  if (IsPress(e)) {
    // Presses with the other buttons open no new editor, so the one on the old cell is closed here
    // while that cell is still current.
    if (cellEditor && (r != currentRow || c != currentCol) && !IsLeftPress(e)) deleteCellEditor();
    makeCurrent(r, c);
    if (IsLeftPress(e)) setEditCell(r, c);
  }
  // The insert row, with r equal to numRows, can be edited, but the owner has no row behind it and
  // gets no mouse event for it.
  if (r < numRows) sendMouseEvent(e, r, c);
}

void JTableWin::buttonCellMouse(MouseEvent *e, int r, int c) {
  setIsModified(true);
  // Only a press that finds no repeat running picks the cell. While a press on row 3 is held,
  // events over row 5 are still sent for row 3, so the owner sees press, repeats and release on
  // one cell.
  bool startsRepeat = IsPress(e) && !isRepeating();
  if (startsRepeat) makeCurrent(r, c);
  sendMouseEvent(e, currentRow, currentCol);
  drawCell(currentRow, currentCol);
  // A double click has no release to end its repeat.
  if (startsRepeat && !e->isDoubleClick()) startRepeat(e, false);
}

void JTableWin::selectCellMouse(MouseEvent *e, int r, int c) {
  // The old row must be read before makeCurrent changes it; it decides both what to redraw and
  // whether a drag is reported.
  int oldRow = currentRow;
  makeCurrent(r, c);
  bool leftPress = IsLeftPress(e);
  bool leftDrag = Has(e, Event::MOUSE_LEFT | Event::MOUSE_DRAG);
  if (leftPress) cellWindow->setFocus();
  if (leftPress || (leftDrag && r != oldRow)) {
    drawRow(oldRow);
    drawRow(currentRow);
    assureCellVisible(currentRow, currentCol);
  }
  // A drag is reported when it enters another row. Going from row 4 to row 5 sends one event, and
  // further movement inside row 5 sends none.
  if (IsDrag(e) && r == oldRow) return;
  sendMouseEvent(e, currentRow, currentCol);
}

void JTableWin::viewCellMouse(MouseEvent *e, int r, int c) {
  int oldRow = currentRow;
  makeCurrent(r, c);
  if (IsLeftPress(e)) cellWindow->setFocus();
  // Unlike selectCellMouse, this redraws for whatever event changed the row and reports drags
  // within one row too.
  if (oldRow != r) {
    drawRow(oldRow);
    drawRow(r);
  }
  sendMouseEvent(e, currentRow, currentCol);
}

void JTableWin::titleMouseHandler(JWindow *, MouseEvent *e) {
  bool endsRepeat = IsRelease(e) && rep_event.window == titleWindow;
  int r, c;
  pointToCell(e->point, r, c);
  if (isValidCol(c)) {
    setIsModified(true);
    bool startsRepeat = IsPress(e) && !isRepeating();
    // The column is made current so that titleTimerHandler can repeat for it. The event sent below
    // names the column under the mouse, which may differ while a press is held.
    if (startsRepeat) makeCurrent(r, c);
    TableWinTitleEvent title(this, e, c);
    sendEvent(title);
    if (startsRepeat && !e->isDoubleClick()) startRepeat(e, true);
  }
  if (endsRepeat && rep_event.window == titleWindow) stopRepeat();
}

void JTableWin::mouseHandler(JWindow *, MouseEvent *e) {
  if (!allowInsert) return;
  if (IsLeftPress(e)) {
    setIsModified(true);
    // The owner is told first and the table grows afterwards, so the new row already has data when
    // update() asks for it. A left press appends at numRows; a right press removes the last row.
    TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, numRows, 0);
    sendCellEvent(insert);
    update(numRows + 1);
    assureLastRowVisible();
  } else if (IsRightPress(e) && numRows > 0) {
    setIsModified(true);
    TableWinCellEvent remove(TableWinCellEvent::DELETE_ROW, numRows - 1, 0);
    sendCellEvent(remove);
    // numRows still holds the old count here. With 5 rows and row 4 current, row 3 becomes
    // current; when the single row 0 goes, std::max keeps the index at 0 instead of -1.
    if (currentRow == numRows - 1) currentRow = std::max(currentRow - 1, 0);
    update(numRows - 1);
    assureCellVisible(currentRow, currentCol);
    // An open editor is built anew, because the current row and the scroll position may both have
    // changed under it.
    if (cellEditor) setEditCell(currentRow, currentCol);
  }
}

// ---------------------------------------------------------------- keyboard

void JTableWin::keyboardHandler(JWindow *, KeyboardEvent *e) {
  if (!isValidCol(currentCol)) return;
  TableMode mode = cols[currentCol].mode;
  bool taken = false;
  // Owners see the keys of view and select cells first. A view cell does nothing more with them,
  // while a select cell goes on to its own keys and uses the answer only to decide on the beep for
  // Delete.
  if (mode == TM_VIEW || mode == TM_SELECT) {
    TableWinKeyEvent key(e, currentRow, currentCol);
    taken = sendEvent(key) > 0;
    if (mode == TM_VIEW) return;
  }
  // The current row is redrawn when the focus leaves, so that it can be shown without the focus.
  if (e->kind == Event::KIND_FOCUS_OUT) {
    drawRow(currentRow);
    return;
  }
  // The column is checked again because the owner's key handler may have changed the table.
  if (e->kind != Event::KIND_KEY_DOWN || !isValidCol(currentCol)) return;
  bool edit = mode == TM_EDIT;
  bool rowKeys = cols[currentCol].insertDelete;
  switch (e->key) {
  case VK_TAB:
  case VK_RETURN:
  case VK_RIGHT:
    if (edit) incEditCol(1);
    break;
  case VK_LEFT:
    if (edit) incEditCol(-1);
    break;
  case VK_HOME:
    if (edit) {
      setEditRow(0);
    } else if (mode == TM_SELECT) {
      int old = currentRow;
      makeCurrent(0, 0);
      drawRow(old);
      drawRow(0);
      assureCellVisible(0, 0);
    }
    break;
  case VK_UP:
  case VK_DOWN: {
    int step = e->key == VK_UP ? -1 : 1;
    if (edit)
      setEditCell(currentRow + step, currentCol);
    else if (mode == TM_SELECT)
      moveSelectRow(step);
    break;
  }
  case VK_INSERT:
    // An edit column needs Shift and allowInsert, while a column with insertDelete set takes the
    // plain key.
    if ((edit && e->isShifted() && allowInsert) || rowKeys) insertRowAtCurrent(edit);
    break;
  case VK_DELETE:
    if ((edit && e->isShifted()) || rowKeys) {
      if (numRows > 0 && isValidRow(currentRow))
        deleteCurrentRow(edit);
      else
        Beep(MB_ICONERROR);
    } else if (!taken) {
      // The owner is not asked about keys in edit columns, so taken stays false there and a plain
      // Delete beeps.
      Beep(MB_ICONERROR);
    }
    break;
  }
}

void JTableWin::moveSelectRow(int step) {
  int old = currentRow, r = old;
  // The row stops at both ends: Up on row 0 and Down on the last row leave r unchanged, and then
  // nothing is redrawn or sent.
  if (step < 0 && r > 0) --r;
  if (step > 0 && r < numRows - 1) ++r;
  if (r == old) return;
  makeCurrent(r, currentCol);
  drawRow(old);
  drawRow(r);
  assureCellVisible(r, currentCol);
  // Owners take the move like a click on the new row.
  MouseEvent click;
  click.kind = Event::MOUSE_LEFT | Event::MOUSE_PRESS;
  click.window = cellWindow;
  DCRect cell = getCellRect(r, currentCol);
  // getCellRect counts x from the start of the unscrolled columns, so scrollOffset is taken off to
  // get a window position. With x 200, width 80 and an offset of 50, the click lands at 190.
  click.point = JPOINT(cell.x - scrollOffset + cell.width / 2, cell.y + cell.height / 2);
  sendMouseEvent(&click, r, currentCol);
}

void JTableWin::insertRowAtCurrent(bool reopenEditor) {
  // Without a current row there is no place to insert at.
  if (currentRow < 0 || currentRow > numRows) {
    Beep(MB_ICONERROR);
    return;
  }
  setIsModified(true);
  TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, currentRow, currentCol);
  sendCellEvent(insert);
  update(numRows + 1);
  if (reopenEditor) setEditCell(currentRow, currentCol);
}

void JTableWin::deleteCurrentRow(bool reopenEditor) {
  setIsModified(true);
  TableWinCellEvent remove(TableWinCellEvent::DELETE_ROW, currentRow, currentCol);
  sendCellEvent(remove);
  // The rows below move up into the gap, so the index can stay, except when the last row goes.
  if (currentRow == numRows - 1) currentRow = std::max(currentRow - 1, 0);
  update(numRows - 1);
  assureCellVisible(currentRow, currentCol);
  if (reopenEditor) setEditCell(currentRow, currentCol);
}

// ---------------------------------------------------------------- scrolling

void JTableWin::scrollBarHandler(JWindow *window, ScrollBarEvent *) {
  if (window && window == TableBarWindow(vertScrollBar)) {
    int v = TableBarValue(vertScrollBar);
    // In an empty table no value passes this test, so firstVisibleRow stays as it was.
    if (v < 0 || v >= numRows) return;
    // Scrolling down moves the picture up: from first row 5 to 8 with cells 20 high, dy is -60.
    // firstVisibleRow is set before the scroll so that the uncovered strip is painted with the new
    // rows.
    int dy = (firstVisibleRow - v) * cellHeight;
    firstVisibleRow = v;
    if (dy == 0) return;
    // The editor moves with its cell.
    cellWindow->scroll(0, dy, SW_SCROLLCHILDREN);
    entryWindow->scroll(0, dy);
  } else if (window && window == TableBarWindow(horzScrollBar)) {
    int v = TableBarValue(horzScrollBar);
    int dx = scrollOffset - v;
    scrollOffset = v;
    if (dx == 0) return;
    cellWindow->scroll(dx, 0, SW_SCROLLCHILDREN);
    // The titles follow sideways only; entryWindow follows up and down only.
    titleWindow->scroll(dx, 0);
  }
}

// ---------------------------------------------------------------- editing

void JTableWin::setEditCell(int r, int c) {
  // WrapEditCell may change r and c, so the range test below judges its result and not what the
  // caller passed.
  WrapEditCell(r, c, currentRow, currentCol, cols.count, lastEditRow());
  // The editor stands only on a row that exists, or on the insert row when insertion is allowed.
  bool valid = isValidCol(c) && r >= 0 && r <= lastEditRow();
  if (valid && (r != currentRow || c != currentCol)) makeCurrent(r, c);
  // This also runs for an invalid target, so a move to nowhere closes the open editor and puts no
  // new one in its place.
  deleteCellEditor();
  if (!valid) return;
  // Scrolling into view must come before the rectangle is taken, since it can change scrollOffset
  // and the cell's position.
  assureCellVisible(r, c);
  DCRect cell = getCellRect(r, c);
  JArgList args;
  args.add(WA_X, cell.x - scrollOffset);
  args.add(WA_Y, cell.y);
  args.add(WA_WIDTH, cell.width);
  args.add(WA_HEIGHT, cell.height);
  cellEditor = MakeTableCellEditor(cellWindow, this, &args);
  cellEditor->setFocus();
  drawCell(previousRow, previousCol);
  drawCell(currentRow, currentCol);
}

void JTableWin::incEditCol(int step) {
  int r, c;
  // When NextEditCell finds no cell to go to, the open editor stays where it is.
  if (NextEditCell(cols, currentRow, currentCol, step, lastEditRow(), r, c)) setEditCell(r, c);
}

void JTableWin::setEditRow(int r) {
  if (r < 0 || r > lastEditRow()) return;
  // The editor opens in the first edit column from the left; a table without one is left
  // unchanged.
  for (int c = 0; c < cols.count; ++c)
    if (cols[c].mode == TM_EDIT) {
      setEditCell(r, c);
      return;
    }
}

void JTableWin::deleteCellEditor() {
  if (!cellEditor) return;
  JTableCellEditor *editor = cellEditor;
  // The member is cleared before the delete, so that a call coming back here while the editor is
  // being destroyed finds null and does not delete it twice.
  cellEditor = nullptr;
  delete editor;
  drawCell(currentRow, currentCol);
}

bool JTableWin::autoInsertRow(UINT msg, WPARAM wParam, LPARAM lParam) {
  // This acts when the editor stands on the insert row. With 5 rows that is row 5, and once the
  // owner has inserted it, the same index names a real row.
  if (!allowInsert || currentRow != numRows || !cellEditor || !isValidCol(currentCol)) return false;
  TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, currentRow, currentCol);
  sendCellEvent(insert);
  update(numRows + 1);
  // The message that triggered the insertion is passed on to the editor so that the keystroke is
  // not lost. The pointer is tested again because the owner or update() may have closed the
  // editor.
  if (cellEditor) cellEditor->sendMessage(msg, wParam, lParam);
  return true;
}
