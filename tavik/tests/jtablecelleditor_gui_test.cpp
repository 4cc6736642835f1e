// The in-place cell editor in a real table with real keys: opening on a click,
// its key rules (which keys go back to the table), the change reports, rows
// made by typing on the insert row, and its end when it loses the focus.
#include "tablegui.h"
#include <tavik/jtablecelleditor.h>

static TestApplication app("Cell Editor Test");

namespace {
// Editable, view-only, editable (right-aligned, scrolling sideways).
void EditColumns(JTableWin *t) {
  t->addCol(JString("Name"), COL_WIDTH, 8, COL_MODE, static_cast<int>(TM_EDIT));
  t->addCol(JString("Note"), COL_WIDTH, 8);
  t->addCol(JString("Value"), COL_WIDTH, 8, COL_MODE, static_cast<int>(TM_EDIT), COL_ALIGN, 2, COL_AUTO_SCROLL,
            true);
}

std::string Narrow(JString const &s) { return TableOwner::narrow(s); }
} // namespace

class EditorGui : public TableGui {
protected:
  JTableWin *editTable(TableOwner &owner, bool allowInsert = false) {
    JArgList args;
    args.add(WA_NUM_DISP_ROW, 8);
    args.add(WA_ALLOW_INSERT, allowInsert);
    return make(owner, args, EditColumns);
  }
  void remake(TableOwner &owner, bool allowInsert) {
    delete top;
    top = nullptr;
    Settle(100);
    editTable(owner, allowInsert);
  }
  JTableCellEditor *editor() { return table->getCellEditor(); }
  // The edited cell, or (-1, -1) without an editor.
  std::pair<int, int> edited() {
    if (!editor()) return {-1, -1};
    return {table->curRow(), table->curCol()};
  }
  void caretAt(int pos) { editor()->sendMessage(EM_SETSEL, pos, pos); }
  void type(char letter) { key(static_cast<WORD>(letter)); }
};

TEST_F(EditorGui, AClickOpensTheEditorOverTheCellWithItsTextSelected) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(1, 0);
  ASSERT_NE(nullptr, editor());
  EXPECT_EQ(std::make_pair(1, 0), edited());
  EXPECT_EQ("r1c0", Narrow(editor()->getText()));
  int start = -1, end = -1;
  editor()->getSel(start, end);
  EXPECT_EQ(0, start);
  EXPECT_EQ(4, end);
  EXPECT_EQ(editor()->getControl(), GetFocus());
  EXPECT_EQ(0, owner.count("set")); // opening reports no change
  EXPECT_EQ((std::vector<std::string>{"mouse 65 1,0", "mouse 66 1,0"}), owner.only("mouse"));

  // The editor lies over the cell; the black frame shows around it.
  DCRect cell = table->getCellRect(1, 0);
  EXPECT_EQ(cell.x, editor()->X());
  EXPECT_EQ(cell.y, editor()->Y());
  EXPECT_EQ(cell.width, editor()->width());
  EXPECT_EQ(0u, cellPixel(cell.x + cell.width, cell.y + cell.height / 2));

  type('X');
  EXPECT_EQ("x", Narrow(editor()->getText()));
  EXPECT_EQ((std::vector<std::string>{"set 1,0=x"}), owner.only("set"));
  EXPECT_TRUE(table->getIsModified());
  EXPECT_FALSE(top->areAccelEnabled()); // keys typed into the cell fire no shortcuts
}

TEST_F(EditorGui, ControlStyleFollowsTheColumn) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(0, 0);
  LONG_PTR plain = GetWindowLongPtrW(editor()->getControl(), GWL_STYLE);
  EXPECT_EQ(0, plain & ES_RIGHT);
  EXPECT_EQ(0, plain & ES_AUTOHSCROLL);
  clickCell(0, 2);
  LONG_PTR right = GetWindowLongPtrW(editor()->getControl(), GWL_STYLE);
  EXPECT_NE(0, right & ES_RIGHT);
  EXPECT_NE(0, right & ES_AUTOHSCROLL);
}

TEST_F(EditorGui, TabEnterAndArrowsMoveBetweenEditableCells) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(0, 0);
  struct Step {
    WORD vk;
    std::pair<int, int> cell;
  } steps[] = {
      {VK_TAB, {0, 2}},    // over the view column
      {VK_TAB, {1, 0}},    // the last editable column wraps to the next row
      {VK_RETURN, {1, 2}}, //
      {VK_LEFT, {1, 0}},   // the whole text is selected from 0: Left leaves
      {VK_LEFT, {0, 2}},   // the first editable column wraps to the row above
      {VK_DOWN, {1, 2}},   //
      {VK_UP, {0, 2}},     //
      {VK_HOME, {0, 0}},   // row 0, first editable column
  };
  for (auto &s : steps) {
    key(s.vk);
    EXPECT_EQ(s.cell, edited()) << s.vk;
  }
  // Tab and Enter never reach the control: nothing typed, nothing reported.
  EXPECT_EQ("r0c0", Narrow(editor()->getText()));
  EXPECT_EQ(0, owner.count("set"));
}

TEST_F(EditorGui, RightMovesTheCaretUntilTheEndThenTheEditor) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(0, 0);
  caretAt(2);
  key(VK_RIGHT);
  EXPECT_EQ(std::make_pair(0, 0), edited());
  int start, end;
  editor()->getSel(start, end);
  EXPECT_EQ(3, start);
  key(VK_RIGHT);
  EXPECT_EQ(std::make_pair(0, 0), edited());
  key(VK_RIGHT); // at the end
  EXPECT_EQ(std::make_pair(0, 2), edited());
  caretAt(1);
  key(VK_LEFT);
  EXPECT_EQ(std::make_pair(0, 2), edited());
  key(VK_LEFT); // at position 0
  EXPECT_EQ(std::make_pair(0, 0), edited());
}

TEST_F(EditorGui, DeleteEditsTextShiftDeleteRemovesTheRow) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(1, 0);
  caretAt(0);
  key(VK_DELETE);
  EXPECT_EQ("1c0", Narrow(editor()->getText()));
  EXPECT_EQ((std::vector<std::string>{"set 1,0=1c0"}), owner.only("set"));
  EXPECT_EQ(3, table->numRow());

  key(VK_DELETE, true);
  EXPECT_EQ((std::vector<std::string>{"del 1"}), owner.only("del"));
  EXPECT_EQ(2, table->numRow());
  ASSERT_NE(nullptr, editor()); // reopened on the row that moved up
  EXPECT_EQ(std::make_pair(1, 0), edited());
  EXPECT_EQ("r2c0", Narrow(editor()->getText()));
}

TEST_F(EditorGui, ShiftInsertAddsARowOnlyWhenInsertionIsAllowed) {
  for (bool allowed : {false, true}) {
    TableOwner owner(3, 3);
    remake(owner, allowed);
    clickCell(1, 0);
    key(VK_INSERT, true);
    EXPECT_EQ(allowed ? 1 : 0, owner.count("ins 1")) << allowed;
    EXPECT_EQ(allowed ? 4 : 3, table->numRow()) << allowed;
    ASSERT_NE(nullptr, editor()) << allowed;
    EXPECT_EQ(std::make_pair(1, 0), edited()) << allowed;
    EXPECT_EQ(allowed ? "" : "r1c0", Narrow(editor()->getText())) << allowed;
  }
}

TEST_F(EditorGui, TypingOnTheInsertRowAddsTheRowFirst) {
  TableOwner owner(2, 3);
  editTable(owner, true);
  clickCell(2, 0);
  ASSERT_NE(nullptr, editor());
  EXPECT_TRUE(editor()->getText().isNull());
  owner.log.clear();
  type('A');
  EXPECT_EQ((std::vector<std::string>{"ins 2", "set 2,0=a"}), owner.log);
  EXPECT_EQ(3, table->numRow());
  EXPECT_EQ("a", Narrow(editor()->getText()));

  // Letters beyond ASCII start a row too.
  key(VK_DOWN);
  EXPECT_EQ(std::make_pair(3, 0), edited());
  owner.log.clear();
  SendMessageW(editor()->getControl(), WM_CHAR, 0xE9, 1);
  Settle(100);
  EXPECT_EQ((std::vector<std::string>{"ins 3", "set 3,0=\xE9"}), owner.log);
  EXPECT_EQ(4, table->numRow());
}

TEST_F(EditorGui, TheEditorStaysOnRowsThatExist) {
  for (bool allowed : {false, true}) {
    TableOwner owner(3, 3);
    remake(owner, allowed);
    clickCell(2, 0);
    key(VK_DOWN);
    EXPECT_EQ(std::make_pair(allowed ? 3 : 2, 0), edited()) << allowed;
    key(VK_TAB);
    key(VK_TAB); // past the last editable column of the last row
    EXPECT_EQ(std::make_pair(allowed ? 3 : 2, 0), edited()) << allowed;
  }
}

TEST_F(EditorGui, ADragKeepsTheEditedCellCurrent) {
  TableOwner owner(3, 3);
  editTable(owner);
  pointAt(cellPoint(0, 0));
  MouseButton(0, true);
  Settle(80);
  pointAt(cellPoint(1, 0));
  pointAt(cellPoint(2, 0));
  MouseButton(0, false);
  Settle(150);
  ASSERT_NE(nullptr, editor());
  EXPECT_EQ(std::make_pair(0, 0), edited());
  type('Z');
  EXPECT_EQ((std::vector<std::string>{"set 0,0=z"}), owner.only("set"));
  EXPECT_EQ(L"z", owner.rows[0][0]);
  EXPECT_EQ(L"r1c0", owner.rows[1][0]);
}

TEST_F(EditorGui, LosingTheFocusReportsTheTextAndEndsTheEditor) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(0, 0);
  type('Q');
  EXPECT_EQ(1, owner.count("set 0,0=q"));
  SetFocus(top->getWindow());
  Settle(150);
  EXPECT_EQ(nullptr, editor());
  EXPECT_EQ(2, owner.count("set 0,0=q")); // once more at the loss, since modified
  EXPECT_TRUE(top->areAccelEnabled());

  // Without a change the loss reports nothing.
  clickCell(1, 0);
  owner.log.clear();
  SetFocus(top->getWindow());
  Settle(150);
  EXPECT_EQ(nullptr, editor());
  EXPECT_EQ(0, owner.count("set"));
}

TEST_F(EditorGui, AClickOnAnotherModeClosesTheEditor) {
  TableOwner owner(3, 3);
  editTable(owner);
  clickCell(0, 0);
  ASSERT_NE(nullptr, editor());
  clickCell(1, 1);
  EXPECT_EQ(nullptr, editor());
  EXPECT_EQ(1, table->curRow());
  EXPECT_EQ(1, table->curCol());
  EXPECT_EQ(table->cellWin()->getWindow(), GetFocus());
}

TEST_F(EditorGui, StarButtonReopensAnOpenEditor) {
  TableOwner owner(3, 3);
  editTable(owner, true);
  clickCell(2, 0);
  JPOINT star = onScreen(table, table->width() - table->vertBar()->width() / 2, table->getTitleHeight() / 2);
  clickAt(star, 1);
  EXPECT_EQ(1, owner.count("del 2"));
  EXPECT_EQ(2, table->numRow());
  ASSERT_NE(nullptr, editor());
  EXPECT_EQ(std::make_pair(1, 0), edited()); // followed the last row up
  EXPECT_EQ("r1c0", Narrow(editor()->getText()));
}

TEST_F(EditorGui, AnEditorOnASidewaysScrolledTableCoversItsCell) {
  TableOwner owner(3, 6);
  JArgList args;
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  args.add(WA_CLIENT_WIDTH, 220);
  args.add(WA_CLIENT_HEIGHT, 150);
  make(owner, args, [](JTableWin *t) {
    for (int i = 0; i < 6; ++i) t->addCol(JString("Edit"), COL_WIDTH, 8, COL_MODE, static_cast<int>(TM_EDIT));
  });
  int offset = table->getCol(1).left();
  table->horzBar()->setCurVal(offset, true);
  ASSERT_EQ(offset, table->getScrollOffset());
  clickCell(1, 1);
  ASSERT_NE(nullptr, editor());
  EXPECT_EQ(std::make_pair(1, 1), edited());
  EXPECT_EQ(0, editor()->X()); // the column's left edge, as the window shows it
}
