// The table window in real windows with real input: what it asks its owner,
// its layout and painting, scrolling, the mouse and keys of the view, select
// and button modes, the "*" button and the repeats of held presses.
#include "tablegui.h"
#include <tavik/jdevcontext.h>

// Plays mouse and keyboard input to a JTableWin and compares what its owner was told with the
// table's rows, scroll position and pixels. A test gives the TableGui fixture a TableOwner, window
// arguments and a function that adds the columns, then points, clicks or types. The owner keeps a
// log with lines such as "mouse 65 2,1", ending in row and column, and many tests clear it before
// the step they measure. Input arrives through the message queue, so tests pump or wait before
// they check. The repeat state and its timer are static members of JTableWin, so a test that
// starts a repeat also sees it end.
static TestApplication app("Table Test");

namespace {
// Measures the fixed font on a display context of its own, so that the expected entry width does
// not come from the table under test.
int CharWidthOfA() {
  JDisplayInfo display;
  display.setFont(DEFAULT_FIXED_FONT);
  int w = 0, h = 0;
  display.stringExtent(L"A", &w, &h);
  return w;
}

void ThreeColumns(JTableWin *t) {
  t->addCol(JString("One"), COL_WIDTH, 6);
  t->addCol(JString("Two"), COL_WIDTH, 6);
  t->addCol(JString("Three"), COL_WIDTH, 6);
}
} // namespace

TEST_F(TableGui, EachPaintAsksTheOwnerOnceForEachVisibleCell) {
  TableOwner owner(50, 3);
  JArgList args;
  // Five displayed rows of 50 and three columns make 15 visible cells, the number of questions
  // expected below.
  args.add(WA_NUM_DISP_ROW, 5);
  make(owner, args, ThreeColumns);
  ASSERT_EQ(5, table->getNumDispRow());

  owner.asked.clear();
  table->draw();
  // Makes the pending paint happen now; otherwise the count below could be read before any cell
  // was asked for.
  table->cellWin()->update();
  EXPECT_EQ(15, owner.totalAsked());
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(1, (owner.asked[{r, c}])) << r << "," << c;
  // count looks without adding an entry, which operator[] would do. Row 5 is the first row below
  // the visible five.
  EXPECT_EQ(0u, owner.asked.count({5, 0}));

  // Moving the current row repaints the two rows concerned (and the edges
  // of their neighbours, where the row frame reaches), not the rows between.
  table->setFirstRow(10);
  table->setCurCell(10, 0);
  // The repaint for scrolling and for row 10 has to be finished before the log of questions is
  // cleared, or it would be counted with the next move.
  table->cellWin()->update();
  owner.asked.clear();
  table->setCurCell(14, 0);
  table->cellWin()->update();
  EXPECT_EQ(1, (owner.asked[{10, 2}]));
  EXPECT_EQ(1, (owner.asked[{14, 2}]));
  // Rows 11 and 13 may be asked for as neighbours of 10 and 14. Row 12 is next to neither, so it
  // shows whether the rows between were repainted.
  for (auto const &a : owner.asked) EXPECT_NE(12, a.first.first);
  owner.asked.clear();
  table->setFirstRow(0);

  // Texts are asked for valid cells only.
  owner.asked.clear();
  // The three calls are each one step outside the table of 50 rows and 3 columns: above it, below
  // it and to its right.
  EXPECT_TRUE(table->getCellString(-1, 0).isNull());
  EXPECT_TRUE(table->getCellString(50, 0).isNull());
  EXPECT_TRUE(table->getCellString(0, 3).isNull());
  EXPECT_EQ(0, owner.totalAsked());
  EXPECT_TRUE(table->getCellString(2, 1) == "r2c1");
  EXPECT_EQ(1, owner.totalAsked());

  // Text set from code reaches the owner, stripped as the column says.
  table->setCellString(2, 1, JString("  new "));
  // Column 9 does not exist, yet the text still reaches the owner with its blanks removed.
  table->setCellString(2, 9, JString(" far "));
  EXPECT_EQ((std::vector<std::string>{"set 2,1=new", "set 2,9=far"}), owner.only("set"));
  // Text set from code does not count as a change made by the user.
  EXPECT_FALSE(table->getIsModified());
}

TEST_F(TableGui, MergedTitlesEntryColumnAndInsertRow) {
  TableOwner owner(3, 3);
  owner.backgrounds[{1, 2}] = 0x00FF00;
  JArgList args;
  args.add(WA_SHOW_ENTRY, 2);
  args.add(WA_ALLOW_INSERT, true);
  args.add(WA_NUM_DISP_ROW, 8);
  make(owner, args, [](JTableWin *t) {
    t->addCol(JString("Tube\nRow"), COL_WIDTH, 6);
    t->addCol(JString("Tube\nCol"), COL_WIDTH, 6);
    t->addCol(JString("Status"), COL_WIDTH, 10);
  });

  EXPECT_EQ(2, table->numTitleRow());
  // The equal first lines "Tube" of two neighbouring columns merge into one box. With "Status",
  // "Row" and "Col" that makes four boxes instead of five.
  ASSERT_EQ(4, table->numTitleBox());
  JTitleBox tube = table->getTitleBox(0);
  EXPECT_TRUE(tube.text == "Tube");
  EXPECT_EQ(0, tube.firstCol);
  EXPECT_EQ(1, tube.lastCol);
  JTitleBox status = table->getTitleBox(1);
  EXPECT_TRUE(status.text == "Status");
  // A title of one line reaches down over both title rows, so its last row is 1.
  EXPECT_EQ(1, status.lastRow);

  int ch = table->getCellHeight();
  // Two title rows take one pixel less than two cell heights: 39 for a cell height of 20.
  EXPECT_EQ(2 * ch - 1, table->getTitleHeight());
  EXPECT_EQ(2 * ch - 1, table->titleWin()->height());
  EXPECT_EQ(6 * CharWidthOfA(), table->getEntryWidth()); // 5 digits and one more
  EXPECT_EQ(table->getEntryWidth(), table->entryWin()->width());
  ASSERT_NE(nullptr, table->vertBar());
  // Three data rows and the insert row have the indexes 0 to 3, and the bar's maximum is the
  // highest index.
  EXPECT_EQ(3, table->vertBar()->getMaxVal()); // the insert row counts
  EXPECT_EQ(4, table->getLastDrawRow());

  // The owner's colour, the insert row on white, the grey below it.
  DCRect green = table->getCellRect(1, 2);
  // The point lies a few pixels inside the cell, away from its border lines.
  EXPECT_EQ(0x00FF00u, cellPixel(green.x + 2, green.y + 3));
  DCRect insert = table->getCellRect(3, 1);
  EXPECT_EQ(0xFFFFFFu, cellPixel(insert.x + 2, insert.y + 3));
  // Four rows including the insert row end at 4 * ch, so this point is just below them.
  EXPECT_EQ(0x808080u, cellPixel(5, 4 * ch + 2));

  EXPECT_FALSE(SaveWindowBmp(top->getWindow(), L"tablewin_merged_titles").empty());
}

TEST_F(TableGui, InsertRowWithoutEntryColumnShowsAStarCell) {
  TableOwner owner(2, 3);
  JArgList args;
  args.add(WA_ALLOW_INSERT, true);
  args.add(WA_NUM_DISP_ROW, 4);
  make(owner, args, ThreeColumns);
  EXPECT_EQ(0, table->getEntryWidth());
  DCRect star = table->getCellRect(2, 0);
  // Without an entry column, the first cell of the insert row takes the star's grey instead of
  // white. Its row index equals the row count, 2.
  EXPECT_EQ(0xC0C0C0u, cellPixel(star.x + 3, star.y + 3));
  EXPECT_EQ(0u, owner.asked.count({2, 0})); // the insert row is not asked for
}

TEST_F(TableGui, StarButtonAppendsAndRemovesRows) {
  TableOwner owner(3, 3);
  JArgList args;
  args.add(WA_ALLOW_INSERT, true);
  args.add(WA_NUM_DISP_ROW, 6);
  make(owner, args, ThreeColumns);
  int barWidth = table->vertBar()->width();
  // The button lies above the vertical bar and beside the titles, so its middle is half a bar
  // width from the right edge and half a title height down.
  JPOINT star = onScreen(table, table->width() - barWidth / 2, table->getTitleHeight() / 2);

  // Button 0 appends a row after the last, here at index 3; button 1 further down removes the last
  // row.
  clickAt(star, 0);
  EXPECT_EQ((std::vector<std::string>{"ins 3"}), owner.only("ins"));
  EXPECT_EQ(4, table->numRow());
  EXPECT_TRUE(table->getIsModified());

  // The current row is put on the last row, so that both deletions take it away: 3 becomes 2 and
  // then 1.
  table->setCurCell(3, 0);
  clickAt(star, 1);
  clickAt(star, 1);
  EXPECT_EQ((std::vector<std::string>{"del 3", "del 2"}), owner.only("del"));
  EXPECT_EQ(2, table->numRow());
  EXPECT_EQ(1, table->curRow()); // followed the last row up
}

TEST_F(TableGui, ViewCellsReportClicksAndKeysOnly) {
  TableOwner owner(10, 3);
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 6);
  make(owner, args, ThreeColumns);
  clickCell(2, 1);
  EXPECT_EQ(2, table->curRow());
  EXPECT_EQ(1, table->curCol());
  EXPECT_EQ((std::vector<std::string>{"mouse 65 2,1", "mouse 66 2,1"}), owner.only("mouse"));
  // The click also gives the cells the keyboard focus, which the keys below need.
  EXPECT_EQ(table->cellWin()->getWindow(), GetFocus());

  owner.log.clear();
  key(VK_DOWN);
  key(VK_DELETE);
  // In view mode neither key moves the current row or deletes anything; the owner is told and
  // decides.
  EXPECT_EQ(2, table->curRow()); // keys are only reported
  EXPECT_EQ((std::vector<std::string>{"key 40 2,1", "key 46 2,1"}), owner.only("key"));
  EXPECT_EQ(0, owner.count("del"));
}

TEST_F(TableGui, SelectRowsWithMouseAndKeys) {
  TableOwner owner(4, 3);
  JArgList args;
  args.add(WA_TABLE_MODE, static_cast<int>(TM_SELECT));
  args.add(WA_NUM_DISP_ROW, 6);
  make(owner, args, ThreeColumns);
  EXPECT_EQ(TM_SELECT, table->getMode(0));

  clickCell(1, 2);
  EXPECT_EQ(1, table->curRow());
  EXPECT_EQ((std::vector<std::string>{"mouse 65 1,2", "mouse 66 1,2"}), owner.only("mouse"));
  // The current row is framed in the highlight colour.
  int ch = table->getCellHeight();
  // The frame is drawn on the row's top edge, so the point is at exactly one cell height. Colours
  // have red in the low byte, so 0x0000FF is red.
  EXPECT_EQ(0x0000FFu, cellPixel(20, 1 * ch));

  owner.log.clear();
  key(VK_DOWN);
  EXPECT_EQ(2, table->curRow());
  // The whole log is compared, which fixes the order: the key is reported first with the old cell,
  // then the move with the new one.
  EXPECT_EQ((std::vector<std::string>{"key 40 1,2", "mouse 65 2,2"}), owner.log);
  key(VK_DOWN);
  owner.log.clear();
  // Row 3 is the last of four. The key changes nothing, so no move is reported.
  key(VK_DOWN); // on the last row
  EXPECT_EQ(3, table->curRow());
  EXPECT_EQ(0, owner.count("mouse"));
  key(VK_HOME);
  EXPECT_EQ(0, table->curRow());
  // Home goes back to the first column as well as the first row; the click had left the current
  // column at 2.
  EXPECT_EQ(0, table->curCol());

  // With no current row, Down makes row 0 current and reports it like a click.
  table->clearCurRow();
  owner.log.clear();
  key(VK_DOWN);
  EXPECT_EQ(0, table->curRow());
  // The key is reported with row -1, the state before the move.
  EXPECT_EQ((std::vector<std::string>{"key 40 -1,0", "mouse 65 0,0"}), owner.log);

  // A drag that reaches another row moves the current row and is reported.
  owner.log.clear();
  // The pointer is placed before the press, and the pause lets the press be handled before the
  // drag starts.
  pointAt(cellPoint(0, 0));
  MouseButton(0, true);
  Settle(80);
  pointAt(cellPoint(0, 0, 3)); // within the row: not reported
  pointAt(cellPoint(2, 0));
  MouseButton(0, false);
  Settle(150);
  EXPECT_EQ(2, table->curRow());
  // The drag gives one report, for the row it ends on; the small move within row 0 adds none.
  EXPECT_EQ((std::vector<std::string>{"mouse 65 0,0", "mouse 72 2,0", "mouse 66 2,0"}), owner.only("mouse"));
}

TEST_F(TableGui, RowKeysOfAnInsertDeleteColumn) {
  TableOwner owner(3, 2);
  JArgList args;
  args.add(WA_TABLE_MODE, static_cast<int>(TM_SELECT));
  make(owner, args, [](JTableWin *t) {
    // The flag belongs to one column, so the same keys in column B serve as the contrary case at
    // the end.
    t->addCol(JString("A"), COL_WIDTH, 6, COL_INSERT_DELETE, true);
    t->addCol(JString("B"), COL_WIDTH, 6);
  });
  clickCell(2, 0);
  owner.log.clear();
  key(VK_INSERT);
  // The new row goes in at the current row's index, 2, and not after the last row.
  EXPECT_EQ((std::vector<std::string>{"ins 2"}), owner.only("ins"));
  EXPECT_EQ(4, table->numRow());
  key(VK_DELETE);
  EXPECT_EQ((std::vector<std::string>{"del 2"}), owner.only("del"));
  EXPECT_EQ(3, table->numRow());
  // The last row deleted: the current row follows it up.
  table->setCurCell(2, 0);
  key(VK_DELETE);
  EXPECT_EQ(1, table->curRow());
  EXPECT_EQ(2, table->numRow());

  // Without a current row there is nowhere to insert.
  table->clearCurRow();
  owner.log.clear();
  key(VK_INSERT);
  EXPECT_EQ(0, owner.count("ins"));
  EXPECT_EQ(2, table->numRow());

  // In a column without the flag the keys do nothing but reach the owner.
  clickCell(0, 1);
  owner.log.clear();
  key(VK_DELETE);
  key(VK_INSERT);
  EXPECT_EQ(0, owner.count("del") + owner.count("ins"));
  EXPECT_EQ(2, table->numRow());
}

TEST_F(TableGui, WheelScrollsOneRowPerNotch) {
  TableOwner owner(50, 3);
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 5);
  make(owner, args, ThreeColumns);
  // The pointer is put over the cells before the wheel turns, so that the table is the window
  // under it.
  pointAt(cellPoint(2, 1));
  Settle(200);
  MouseWheel(-WHEEL_DELTA); // towards the user: down
  // Wheel input arrives some time after the call, so the test pumps messages until the first row
  // changes; the next check shows that it moved by exactly one.
  ASSERT_TRUE(PumpUntil([&] { return table->firstRow() != 0; }, 3000));
  EXPECT_EQ(1, table->firstRow());
  Settle(200);
  MouseWheel(WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return table->firstRow() == 0; }, 3000));
}

TEST_F(TableGui, FirstRowFollowsTheBarsLimits) {
  TableOwner owner(50, 3);
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 5);
  make(owner, args, ThreeColumns);
  table->setFirstRow(10);
  EXPECT_EQ(10, table->firstRow());
  table->assureCellVisible(30, 0);
  // A row below the view is brought in at the bottom: 30 - 5 + 1 = 26. Row 20 in the next step
  // lies above the view and comes in at the top.
  EXPECT_EQ(26, table->firstRow());
  table->assureCellVisible(20, 0);
  EXPECT_EQ(20, table->firstRow());
  table->setFirstRow(100); // the last page is full
  // The highest first row is 50 - 5 = 45, which keeps all five displayed rows filled.
  EXPECT_EQ(45, table->firstRow());
  table->setCurCenterRow(10);
  EXPECT_EQ(10, table->firstRow());
  EXPECT_EQ(10, table->curRow());
  table->setCurCenterRow(14); // below the middle: centred
  EXPECT_EQ(13, table->firstRow());

  // The owner's rows are cut before update, so that a repaint asks for rows the owner still has.
  // Three rows fit in five, so the first row goes back to 0.
  owner.rows.resize(3);
  table->update(3);
  EXPECT_EQ(0, table->firstRow());
  EXPECT_EQ(3, table->numRow());
  owner.rows.clear();
  table->update(0);
  EXPECT_EQ(0, table->firstRow());
  table->setFirstRow(5);
  // An empty table has nowhere to scroll, so the request for row 5 is held at 0.
  EXPECT_EQ(0, table->firstRow());
}

TEST_F(TableGui, DisplayedRowsFollowTheWindowHeight) {
  TableOwner owner(50, 3);
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 5);
  make(owner, args, ThreeColumns);
  int ch = table->getCellHeight();
  // Leaves room for seven and a half rows under the titles. The eighth, cut row counts as
  // displayed, while the cell window keeps the exact height.
  table->resizeClient(table->width(), table->getTitleHeight() + 7 * ch + ch / 2);
  Settle(100);
  EXPECT_EQ(8, table->getNumDispRow()); // a part row counts
  EXPECT_EQ(7 * ch + ch / 2, table->cellWin()->height());
}

TEST_F(TableGui, ButtonCellRepeatsWhileHeld) {
  TableOwner owner(4, 2);
  JArgList args;
  make(owner, args, [](JTableWin *t) {
    t->addCol(JString("Push"), COL_WIDTH, 6, COL_MODE, static_cast<int>(TM_BUTTON), COL_BUTTON, 1);
    t->addCol(JString("View"), COL_WIDTH, 6);
  });
  pointAt(cellPoint(1, 0));
  MouseButton(0, true);
  // One press is reported once, so four events while the button stays down can only come from
  // repeats.
  ASSERT_TRUE(PumpUntil([&] { return owner.count("mouse") >= 4; }, 5000));
  EXPECT_TRUE(JTableWin::isRepeating());
  EXPECT_EQ("mouse 65 1,0", owner.log.front());
  EXPECT_EQ(1, table->curRow());
  // Pressing a button cell counts as a change by the user, unlike text set from code.
  EXPECT_TRUE(table->getIsModified());
  MouseButton(0, false);
  ASSERT_TRUE(PumpUntil([&] { return !JTableWin::isRepeating(); }, 3000));
  EXPECT_EQ("mouse 66 1,0", owner.log.back());
  // The size is taken after the release was logged; a repeat during the pause would make the log
  // longer.
  size_t seen = owner.log.size();
  Settle(300);
  EXPECT_EQ(seen, owner.log.size()); // nothing after the release
  EXPECT_TRUE(JTableWin::timer.isStopped());
}

TEST_F(TableGui, ReleaseOffTheCellsStillEndsTheRepeat) {
  // Two rows in a view of six leave empty space below them, where the pointer is moved next.
  TableOwner owner(2, 2);
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 6);
  make(owner, args, [](JTableWin *t) {
    t->addCol(JString("Push"), COL_WIDTH, 6, COL_MODE, static_cast<int>(TM_BUTTON));
    t->addCol(JString("View"), COL_WIDTH, 6);
  });
  pointAt(cellPoint(0, 0));
  MouseButton(0, true);
  Settle(100);
  EXPECT_TRUE(JTableWin::isRepeating());
  // Below the last row and then far right of the columns.
  pointAt(onScreen(table->cellWin(), 5, 5 * table->getCellHeight()));
  pointAt(onScreen(table->cellWin(), 600, 5));
  // The release happens over no cell. If it were dropped there, the repeat would run on with the
  // button up.
  MouseButton(0, false);
  ASSERT_TRUE(PumpUntil([&] { return !JTableWin::isRepeating(); }, 3000));
  EXPECT_TRUE(JTableWin::timer.isStopped());
}

TEST_F(TableGui, TitlesReportAndRepeatButDoubleClicksDoNot) {
  TableOwner owner(3, 3);
  JArgList args;
  args.add(WA_TITLE_DOUBLE_CLICKS, true);
  make(owner, args, ThreeColumns);
  DCRect box = table->getTitleBox(1).rect;
  // The middle of the box, well away from the edges it shares with the titles on either side. Box
  // 1 is the title "Two".
  JPOINT title = onScreen(table->titleWin(), box.x + box.width / 2, box.height / 2);

  pointAt(title);
  MouseButton(0, true);
  ASSERT_TRUE(PumpUntil([&] { return owner.count("title") >= 3; }, 5000));
  EXPECT_EQ("title 65 1", owner.log.front());
  EXPECT_EQ(1, table->curCol());
  MouseButton(0, false);
  ASSERT_TRUE(PumpUntil([&] { return !JTableWin::isRepeating(); }, 3000));
  EXPECT_EQ("title 66 1", owner.log.back());
  // Longer than the usual double-click time of 500 milliseconds, so that the first click below is
  // not paired with the press above.
  Settle(600);

  owner.log.clear();
  MouseClick(0);
  MouseClick(0);
  ASSERT_TRUE(PumpUntil([&] { return owner.count("title") >= 3; }, 3000));
  Settle(700);
  // The second press is logged as 81 in place of 65, and its release adds no entry.
  EXPECT_EQ((std::vector<std::string>{"title 65 1", "title 66 1", "title 81 1"}), owner.only("title"));
  EXPECT_FALSE(JTableWin::isRepeating());
}

TEST_F(TableGui, SidewaysScrollMovesCellsAndTitlesTogether) {
  TableOwner owner(5, 6);
  JArgList args;
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  // Six columns of ten characters are wider than 200 pixels, so there is something to scroll.
  args.add(WA_CLIENT_WIDTH, 200);
  args.add(WA_CLIENT_HEIGHT, 160);
  make(owner, args, [](JTableWin *t) {
    for (int i = 0; i < 6; ++i) t->addCol(JString("Wide"), COL_WIDTH, 10);
  });
  ASSERT_NE(nullptr, table->horzBar());
  // The bar counts pixels from 0, so its maximum is the total width less one.
  EXPECT_EQ(table->getTotalWidth() - 1, table->horzBar()->getMaxVal());
  int second = table->getCol(1).left();
  // Scrolls by exactly the first column's width, which brings the second to the left edge; the
  // point 1,1 then falls in column 1.
  table->horzBar()->setCurVal(second, true);
  EXPECT_EQ(second, table->getScrollOffset());
  int r, c;
  table->pointToCell(JPOINT(1, 1), r, c);
  EXPECT_EQ(1, c);
  // The point is 3 pixels inside row 1 and hits the column that scrolled there, so a click must
  // add the scroll offset to find its cell.
  clickAt(onScreen(table->cellWin(), 3, table->getCellHeight() + 3));
  EXPECT_EQ(1, table->curCol());
  EXPECT_EQ(1, table->curRow());
}

TEST_F(TableGui, ADoubleClickOnAButtonCellStartsNoRepeat) {
  TableOwner owner(3, 2);
  JArgList args;
  args.add(WA_TABLE_MODE, static_cast<int>(TM_SELECT)); // the cells take double clicks
  make(owner, args, [](JTableWin *t) {
    t->addCol(JString("Push"), COL_WIDTH, 6, COL_MODE, static_cast<int>(TM_BUTTON));
    t->addCol(JString("Pick"), COL_WIDTH, 6);
  });
  pointAt(cellPoint(1, 0));
  // The two clicks follow without a pause, so that they count as a double click.
  MouseClick(0);
  MouseClick(0);
  ASSERT_TRUE(PumpUntil([&] { return owner.count("mouse") >= 3; }, 3000));
  Settle(700); // a repeat would have fired by now
  // The double click takes the place of the second press, and a repeat would have added more
  // entries after it.
  EXPECT_EQ((std::vector<std::string>{"mouse 65 1,0", "mouse 66 1,0", "mouse 81 1,0"}), owner.only("mouse"));
  EXPECT_FALSE(JTableWin::isRepeating());
  EXPECT_TRUE(JTableWin::timer.isStopped());
}

TEST_F(TableGui, ADestroyedTableLeavesNoRepeatRunning) {
  TableOwner owner(2, 1);
  JArgList args;
  make(owner, args, [](JTableWin *t) {
    t->addCol(JString("Push"), COL_WIDTH, 6, COL_MODE, static_cast<int>(TM_BUTTON));
  });
  pointAt(cellPoint(0, 0));
  MouseButton(0, true);
  Settle(100);
  ASSERT_TRUE(JTableWin::isRepeating());
  // The table goes while its button is still held, so no release can end the repeat; the
  // destruction itself has to stop the timer. The pointer is cleared so that it no longer refers
  // to the deleted window.
  delete top;
  top = nullptr;
  EXPECT_FALSE(JTableWin::isRepeating());
  EXPECT_TRUE(JTableWin::timer.isStopped());
  // Lets the button up again, so that it is not still down for whatever runs next.
  MouseButton(0, false);
  Settle(700); // the timer would have fired by now
}
