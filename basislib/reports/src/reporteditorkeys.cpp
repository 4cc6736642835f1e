// The report editor's keyboard: typing at the cursor and the keys that move
// the cursor, select lines, insert, delete and paste.
#include <basislib/reporteditor.h>

void ReportEditor::keyboardHandler(JWindow *, KeyboardEvent *e) {
  switch (e->kind) {
  case Event::KIND_FOCUS_IN:
    // The accelerators are switched only when there is no parent dialog: off while the grid has
    // the focus, and on again when it leaves.
    if (!parentDlg) enableAccel(false);
    draw();
    break;
  case Event::KIND_FOCUS_OUT:
    if (!parentDlg) enableAccel(true);
    // No row equals -1, so the next character typed makes setChar load its line afresh with
    // getLine instead of going on with the cached one.
    editLineRow = -1;
    draw();
    break;
  case Event::KIND_CHAR: typeChar(static_cast<wchar_t>(e->key), e->modifiers); break;
  case Event::KIND_KEY_DOWN: pressKey(e->key, e->modifiers); break;
  default: break;
  }
}

void ReportEditor::typeChar(wchar_t ch, int modifiers) {
  if (readOnly) return;
  if (modifiers & Event::MODIFIER_CONTROL) {
    // With Control held, a letter can arrive as a control code: 3 becomes 3 + 65 - 1 = 67, which
    // is C. Codes from 32 up are only upper-cased.
    wchar_t letter = ch < 32 ? static_cast<wchar_t>(ch + L'A' - 1) : static_cast<wchar_t>(towupper(ch));
    if (letter == L'C') {
      // This takes the line out of the report. deleteLines leaves it in the cut buffer, from which
      // Shift+Insert puts it back.
      if (curRow >= 0) deleteLines(curRow, curRow, true);
    } else if (letter == L'G') {
      globalChangeCol(curCol);
    }
    return;
  }
  if (ch < 32 || ch == 127) return; // keys that come as characters too are taken as keys
  // The row just past the last line can be typed into: a line is made there first, because setChar
  // ignores rows from numLine() on.
  if (curRow == numLine() && curCol >= 0) insertBlankLine(curRow);
  setChar(curRow, curCol, ch, modifiers);
  if (curRow >= 0 && curCol >= 0) setEditCell(curRow, curCol + 1);
}

void ReportEditor::setChar(int row, int col, wchar_t ch, int modifiers) {
  if (row < 0 || row >= numLine() || col < 0 || col >= schema.numCol) return;
  // The line is formatted once for each row entered and then edited in place, so half-typed text
  // is not reformatted between keystrokes. After each change the whole line is parsed into the
  // entry.
  if (row != editLineRow) {
    editLine = getLine(row);
    editLineRow = row;
  }
  // The case is turned round: plain typing gives capitals, and Shift gives small letters.
  editLine[col].ch = (modifiers & Event::MODIFIER_SHIFT) ? static_cast<wchar_t>(towlower(ch))
                                                          : static_cast<wchar_t>(towupper(ch));
  parseReportLine((*report)[row], editLine);
  report->setIsEdited(true);
}

void ReportEditor::blankCell(int row, int col) {
  if (row < 0 || row >= numLine()) return;
  report->setIsEdited(true);
  setChar(row, col, L' ', 0);
}

// The start of the field that holds the cursor; a separator belongs to the field before it.
void ReportEditor::fieldStartOfCursor(int &col) const {
  // The last field starting at or before the cursor wins, so the fields must be in ascending
  // order. With starts 0, 5 and 12, column 7 gives 5.
  int start = 0;
  for (int i = 0; i < schema.numField(); ++i)
    if (schema.fields[i].start <= col) start = schema.fields[i].start;
  col = start;
}

void ReportEditor::pressKey(int key, int modifiers) {
  bool shift = (modifiers & Event::MODIFIER_SHIFT) != 0;
  // These return early because the clearSelection at the end would undo the selection just
  // extended.
  if ((key == VK_UP || key == VK_DOWN) && shift) {
    if (!readOnly) selectRows(key == VK_UP ? -1 : 1);
    return;
  }
  switch (key) {
  case VK_BACK:
    if (readOnly) break;
    // The cell under the cursor is blanked before the cursor steps left; the text to its right
    // does not move up.
    blankCell(curRow, curCol);
    setEditCell(curRow, curCol - 1);
    break;
  case VK_TAB: {
    int next = -1;
    for (int i = 0; i < schema.numField() && next < 0; ++i)
      if (schema.fields[i].start > curCol) next = schema.fields[i].start;
    if (next < 0) break;
    // A field starting beyond the columns in view sends the cursor to the next row. With firstCol
    // 0 and numCols 80, a start of 80 wraps and 79 does not.
    if (next >= firstCol + numCols)
      setEditCell(curRow + 1, 0);
    else
      setEditCell(curRow, next);
    break;
  }
  case VK_RETURN: {
    int col = curCol;
    fieldStartOfCursor(col);
    setEditCell(curRow + 1, col);
    break;
  }
  case VK_ESCAPE: setFocusToTop(); break;
  case VK_PRIOR:
    setFirstRow(firstRow - numRows);
    setEditCell(curRow - numRows, curCol);
    break;
  case VK_NEXT:
    setFirstRow(firstRow + numRows);
    setEditCell(curRow + numRows, curCol);
    break;
  case VK_END: setEditCell(numLine() - 1, 0); break;
  case VK_HOME: setEditCell(0, 0); break;
  case VK_LEFT: setEditCell(curRow, curCol - 1); break;
  case VK_RIGHT: setEditCell(curRow, curCol + 1); break;
  case VK_UP: setEditCell(curRow - 1, curCol); break;
  case VK_DOWN: setEditCell(curRow + 1, curCol); break;
  case VK_INSERT:
    if (readOnly) break;
    if (shift)
      insertCutBuff();
    else
      insertBlankLine(curRow);
    break;
  case VK_DELETE:
    if (readOnly) break;
    if (hasRowsSelected()) {
      deleteLines(selRow1, selRow2, true);
    } else if (curRow >= 0 && curRow < numLine()) {
      blankCell(curRow, curCol);
      setEditCell(curRow, curCol + 1);
    }
    break;
  default: return; // keys the grid does not take leave the selection
  }
  clearSelection();
}
