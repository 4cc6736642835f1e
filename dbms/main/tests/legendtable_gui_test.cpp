// The legend table driven with posted mouse and key messages: the ON cell and
// its title, marking rows and deleting them, Ctrl-dragging an entry, the
// symbol chooser from SYM, the description edited in place, Ignore Section;
// the undo list behind them; the count and information labels; and the
// system macros winning over the user's.
#include "dbasefixture.h"
#include <dbms/symboldlg.h>
#include <tavik/jmenu.h>
#include <testsupport/dialogdriver.h>

using namespace dbasefixture;

namespace {

// A mouse message at the middle of a cell, with the keys held as given.
void PostCellMouse(JTableWin *t, UINT message, WPARAM keys, int row, int col) {
  // Only x is corrected by the scroll offset; y goes out as getCellRect gives it.
  DCRect r = t->getCellRect(row, col);
  int x = r.x + r.width / 2 - t->getScrollOffset(), y = r.y + r.height / 2;
  PostMessageW(t->cellWin()->getWindow(), message, keys, MAKELPARAM(x, y));
}

// The press carries MK_LBUTTON as well as the given keys, the release only the keys, because the
// button is up by then. Both messages are handled before the return, so a test can check the
// result on its next line.
void Click(JTableWin *t, int row, int col, WPARAM keys = 0) {
  PostCellMouse(t, WM_LBUTTONDOWN, MK_LBUTTON | keys, row, col);
  PostCellMouse(t, WM_LBUTTONUP, keys, row, col);
  PumpPending();
}

class LegendTable : public DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
  }
  JTableWin *table() { return db->legendTable; }
  // One digit per entry in legend order: "1011" means that only the second entry is switched off.
  std::string shown() {
    std::string s;
    for (int i = 0; i < db->legend.numEntry(); ++i) s += db->legend[i]->show ? "1" : "0";
    return s;
  }
  // The descriptions are joined without a separator, so one-letter descriptions show order and
  // deletions at a glance.
  std::string descriptions() {
    std::string s;
    for (int i = 0; i < db->legend.numEntry(); ++i) s += Narrow(db->legend[i]->description);
    return s;
  }
  // Tubes 1 to 7 each belong to exactly one entry, so the symbol count is 7 with everything on,
  // and switching an entry off leaves its tubes without a symbol.
  void fourEntries() {
    addEntry({1, 2}, L"a");
    addEntry({3}, L"b");
    addEntry({4, 5, 6}, L"c");
    addEntry({7}, L"d");
  }
};

} // namespace

// Tube 3 lies in both entries and counts as visible for the second alone. The first therefore has
// 3 tubes but 2 visible; 2 + 2 gives 4 symbols, and 200 - 4 leaves 196 open tubes.
TEST_F(LegendTable, TheCellsShowEveryEntry) {
  addEntry({1, 2, 3}, L"first");
  TestFill *second = addEntry({3, 4}, L"second");
  second->hits = 9;
  table()->update(-1);
  EXPECT_EQ(2, table()->numRow());
  // Rows count from 0 here, while the number cell counts from 1. The leading blanks are part of
  // the expected text, since numbers are padded to a fixed width.
  struct Case {
    int row, col;
    char const *text;
  } const cases[] = {{0, LC_NUMBER, " 1"}, {1, LC_NUMBER, " 2"}, {0, LC_ON, "YES"},        {0, LC_SYMBOL, "A"},
                     {1, LC_SYMBOL, "B"},  {0, LC_TUBES, "     3"}, {0, LC_VISIBLE, "     2"}, {1, LC_VISIBLE, "     2"},
                     {1, LC_HITS, "     9"}, {0, LC_TYPE, "TEST FILL"}, {1, LC_DESCRIPTION, "second"}};
  for (Case const &c : cases) EXPECT_EQ(c.text, Narrow(table()->getCellString(c.row, c.col))) << c.row << "," << c.col;
  EXPECT_EQ("Tube Count  :    200\nSymbol Count:      4\nOpen Tubes  :    196\nSelected    :      0\n\n",
            Narrow(db->countLabel->getText()));
  // What a person sees: the symbols in their colour in the table and on the map.
  Settle();
  PumpPending();
  EXPECT_GT(CountWindowPixels(table()->cellWin()->getWindow(), RGB(255, 0, 0)), 0);
  EXPECT_GT(CountWindowPixels(db->map->getWindow(), RGB(255, 0, 0)), 0);
  SaveWindowBmp(db->getWindow(), L"dbms_legend_table");
}

TEST_F(LegendTable, TwoClicksOnOnMakeOneSnapshotAndOneUndoRestoresTheFirstState) {
  fourEntries();
  // Cleared before the first click, so that the snapshot taken by that click holds false and the
  // undo can be seen to bring it back.
  db->legend.modified = false;
  Click(table(), 1, LC_ON);
  EXPECT_EQ("1011", shown());
  // No other entry covers tube 3, so nothing takes the place of the hidden symbol.
  EXPECT_EQ(0, SG[3].symbol);
  Click(table(), 1, LC_ON);
  EXPECT_EQ("1111", shown());
  // The second toggle adds no snapshot of its own; the one in the list still holds the state
  // before the first click.
  EXPECT_EQ(1, db->undoCount());
  EXPECT_EQ("Toggle Symbol Display", Narrow(db->undoLabel()));
  EXPECT_EQ("Undo Toggle Symbol Display\tCtrl+Z", MenuText(db->getMenu(), DB_UNDO));
  EXPECT_FALSE(Grayed(db->getMenu(), DB_UNDO));
  // The entries read "1111" before and after this undo, so the modified flag and the emptied list
  // are what show that it did something.
  db->commandHandler(DB_UNDO);
  EXPECT_EQ("1111", shown());
  EXPECT_FALSE(db->legend.modified); // as the snapshot had it
  EXPECT_EQ(0, db->undoCount());
  EXPECT_EQ("Undo\tCtrl+Z", MenuText(db->getMenu(), DB_UNDO));
  EXPECT_TRUE(Grayed(db->getMenu(), DB_UNDO));
}

TEST_F(LegendTable, ShiftMarkedRowsAreDeletedTogetherAndComeBackWithOneUndo) {
  fourEntries();
  Click(table(), 0, LC_NUMBER, MK_SHIFT);
  Click(table(), 2, LC_NUMBER, MK_SHIFT);
  EXPECT_TRUE(db->legend[0]->selected);
  EXPECT_TRUE(db->legend[2]->selected);
  EXPECT_EQ(LC_NUMBER, table()->curCol());
  // The answer must be waiting before the key is posted, because the question comes up while the
  // messages are pumped.
  boxes.answer(IDYES);
  PostMessageW(table()->cellWin()->getWindow(), WM_KEYDOWN, VK_DELETE, 0);
  PumpPending();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Delete Entries?", boxes.lastText());
  EXPECT_EQ("bd", descriptions());
  EXPECT_EQ(2, table()->numRow());
  EXPECT_EQ("Delete Map Entries", Narrow(db->undoLabel()));
  // One undo brings both rows back at their old places, and the symbols on all 2 + 1 + 3 + 1 = 7
  // tubes with them.
  db->undo();
  EXPECT_EQ("abcd", descriptions());
  EXPECT_EQ(4, table()->numRow());
  EXPECT_EQ(7, db->symbolCount());
  // A plain click marks only its row.
  Click(table(), 1, LC_NUMBER);
  EXPECT_FALSE(db->legend[0]->selected);
  EXPECT_TRUE(db->legend[1]->selected);
}

TEST_F(LegendTable, CtrlDraggingAnEntryMovesItAsOneUndoableStep) {
  fourEntries();
  // The press picks up "c" in row 2, the move passes over row 1 and the release drops it on row 0.
  // The entry is inserted there and the others shift down, giving "cabd"; a swap would have given
  // "cbad". The undo label counts rows from 1, hence "3 to 1".
  PostCellMouse(table(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 2, LC_NUMBER);
  PostCellMouse(table(), WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, 1, LC_NUMBER);
  PostCellMouse(table(), WM_LBUTTONUP, MK_CONTROL, 0, LC_NUMBER);
  PumpPending();
  EXPECT_EQ("cabd", descriptions());
  EXPECT_EQ("Move Entry 3 to 1", Narrow(db->undoLabel()));
  EXPECT_EQ("Undo Move Entry 3 to 1\tCtrl+Z", MenuText(db->getMenu(), DB_UNDO));
  // Dropped on its own row: nothing.
  PostCellMouse(table(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 1, LC_NUMBER);
  PostCellMouse(table(), WM_LBUTTONUP, MK_CONTROL, 1, LC_NUMBER);
  PumpPending();
  EXPECT_EQ("cabd", descriptions());
  // Still the one snapshot of the first drag: a drop that changes nothing must not add a step that
  // the user would undo in vain.
  EXPECT_EQ(1, db->undoCount());
  db->undo();
  EXPECT_EQ("abcd", descriptions());
}

TEST_F(LegendTable, TheOnTitleSwitchesEveryEntryAfterTheFirst) {
  table()->update(-1);
  // The legend is empty here, so only the x of the cell rectangle is used, to find the ON column
  // in the title; the click lands 3 pixels inside it.
  PostMessageW(table()->titleWin()->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(table()->getCellRect(0, LC_ON).x + 3, 3));
  PostMessageW(table()->titleWin()->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(table()->getCellRect(0, LC_ON).x + 3, 3));
  PumpPending();
  EXPECT_EQ("(03-1103) There are no legend entries.", status());
  EXPECT_EQ(0, db->undoCount());
  fourEntries();
  // With the third entry off the legend reads "1101". The title follows the first entry, which is
  // on, so every entry goes off; flipping each one would have given "0010".
  db->legend[2]->show = 0;
  // If this call had switched anything, the entries would be off already and the release below
  // would turn them on, giving "1111" instead of "0000".
  db->legendTitle(table(), nullptr, LC_ON); // no mouse event: nothing
  MouseEvent release;
  release.kind = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
  db->legendTitle(table(), &release, LC_ON);
  EXPECT_EQ("0000", shown());
  EXPECT_EQ(0, db->symbolCount());
  db->legendTitle(table(), &release, LC_ON);
  EXPECT_EQ("1111", shown());
  // Both switches of the title share one snapshot, as repeated clicks on an ON cell do.
  EXPECT_EQ(1, db->undoCount());
  EXPECT_EQ("Turn Symbols On/Off", Narrow(db->undoLabel()));
}

TEST_F(LegendTable, TheSymbolChooserFromSymSetsTheEntrysSymbolAsOneUndoableStep) {
  addEntry({1, 2}, L"a");
  // Filled by hand so that its clearing can be seen: a changed symbol drops the expanded header,
  // which is then null.
  db->legend.header.headerText = L"expanded";
  // The steps must stand ready before the right click, since the chooser is worked from the ticks
  // while it is open. A step that returns false, here because the dialog is not up yet, is tried
  // again.
  TickSteps steps({[] {
                     ChooseSymbolDlg *d = OpenDialog<ChooseSymbolDlg>(L"Choose Symbol");
                     if (!d) return false;
                     // The second palette row starts with G at 16, so 16 + 5 = 21 is L.
                     d->selectSymbol(SYMBOL_PALETTE_COLUMNS + 5); // 'L'
                     d->setColour(0x00FF00);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  PostCellMouse(table(), WM_RBUTTONDOWN, MK_RBUTTON, 0, LC_SYMBOL);
  PostCellMouse(table(), WM_RBUTTONUP, 0, 0, LC_SYMBOL);
  // The chooser ends on a later tick, so the test pumps until the symbol arrives rather than once.
  ASSERT_TRUE(PumpUntil([&] { return db->legend[0]->symbol == L'L'; }));
  EXPECT_EQ(0x00FF00u, db->legend[0]->colour);
  EXPECT_EQ(L'L', SG[1].symbol);
  EXPECT_EQ(0x00FF00u, SG[1].sym_color);
  EXPECT_EQ("Symbol Modified", Narrow(db->undoLabel()));
  EXPECT_TRUE(db->legend.header.headerText.isNull());
  // Symbol and colour changed together, yet the entry is told of one change.
  EXPECT_EQ(1, TestFill::symbolChanges);
}

TEST_F(LegendTable, TheDescriptionIsEditedInPlaceWithoutASnapshot) {
  addEntry({1}, L"old");
  db->legend.modified = false;
  // The finished edit is sent straight to the table, without typing into the cell; it marks the
  // legend as modified but leaves the undo list empty.
  TableWinCellEvent edit(JString(L"new text"), 0, LC_DESCRIPTION, false);
  table()->sendEvent(edit);
  EXPECT_EQ("new text", Narrow(db->legend[0]->description));
  EXPECT_TRUE(db->legend.modified);
  EXPECT_EQ(0, db->undoCount());
}

TEST_F(LegendTable, IgnoreSectionFromTheLegendPopupTakesNoSnapshot) {
  addEntry({1}, L"a");
  // The command works on the row the popup was opened for; setting it here replaces the right
  // click. Each call flips the flag, 0 to 1 and back.
  db->popupRow = 0;
  db->commandHandler(DB_IGNORE_SECTION);
  EXPECT_EQ(1, db->legend[0]->ignoreSection);
  EXPECT_EQ(0, db->undoCount());
  db->commandHandler(DB_IGNORE_SECTION);
  EXPECT_EQ(0, db->legend[0]->ignoreSection);
}

TEST_F(LegendTable, TheTypeCellOpensTheEntrysOwnDialog) {
  addEntry({1}, L"a");
  // The counter is static and outlives a test, so it is set to zero before the click.
  TestFill::edited = 0;
  PostCellMouse(table(), WM_RBUTTONDOWN, MK_RBUTTON, 0, LC_TYPE);
  PostCellMouse(table(), WM_RBUTTONUP, 0, 0, LC_TYPE);
  PumpPending();
  EXPECT_EQ(1, TestFill::edited);
}

TEST_F(LegendTable, AMapInTheMapsFolderShowsItsBareNameAnotherItsPathInTheProject) {
  // An empty legend is enough here: the files only have to exist so that they can be opened by
  // their paths within the project.
  MapLegend stored;
  ASSERT_TRUE(stored.store(JString(file(L"maps\\in.map").c_str())));
  CreateDirectoryW(file(L"other").c_str(), nullptr);
  ASSERT_TRUE(stored.store(JString(file(L"other\\out.map").c_str())));
  db->openMap(JString(L"maps\\in.map"));
  // The search text runs from the label to the line end, so a folder left before the name or
  // anything after it would make the match fail.
  EXPECT_NE(std::string::npos, Narrow(db->infoLabel->getText()).find("Map Name : in.map\n"));
  db->openMap(JString(L"other\\out.map"));
  EXPECT_NE(std::string::npos, Narrow(db->infoLabel->getText()).find("Map Name : other\\out.map\n"));
  // The map opened last stands first in the submenu, with its path in the project.
  EXPECT_EQ("other\\out.map=29", SubmenuItems(db->getMenu(), L"Recent Maps")[0]);
}

TEST_F(LegendTable, SystemMacrosWinOverUserMacrosAndCountsAreTakenAfresh) {
  // This name is also a system macro, so its user text must not appear; [INSPECTOR] is known only
  // from the user's list and does expand.
  DbmsOpt.userMacros.set(JString(L"[PROJECT NAME]"), "%s", "the user's");
  DbmsOpt.userMacros.set(JString(L"[INSPECTOR]"), "%s", "Ann");
  addEntry({1, 2, 3}, L"a");
  MapHeader h;
  h.headerTemplate = L"[PROJECT NAME] by [INSPECTOR]: [MAP SYMBOL COUNT] of [MAP TUBE COUNT]";
  // The closing bar makes the end visible: with no query name, the blank before it is all that
  // remains.
  h.footerTemplate = L"[DATABASE NAME] [QUELLAFORM REV] [QUERY NAME]|";
  db->expandHeader(h, false);
  EXPECT_EQ(Narrow(Proj.getProjName()) + " by Ann: 3 of 200", Narrow(h.headerText));
  EXPECT_EQ("project 6.2 |", Narrow(h.footerText));
  // Only an empty expansion is made again, unless always.
  addEntry({4}, L"b");
  // The header already has text, so it keeps the old count of 3 although tube 4 now has a symbol;
  // the forced call below counts again and gives 4.
  db->expandHeader(h, false);
  EXPECT_NE(std::string::npos, Narrow(h.headerText).find(": 3 of"));
  db->expandHeader(h, true);
  EXPECT_NE(std::string::npos, Narrow(h.headerText).find(": 4 of"));
  db->disconnect();
  db->expandHeader(h, true);
  EXPECT_EQ("<No Database> 6.2 |", Narrow(h.footerText));
}
