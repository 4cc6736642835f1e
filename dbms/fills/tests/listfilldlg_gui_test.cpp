// The list fill and list parse dialogs on real windows over the demo project
// and its database: Add Selected and Add Symbols, inserting and deleting rows
// with renumbering, the three sort keys, a file with lines that do not parse
// and its parsed view, OK's "LIST FILL" entry, tube sets fetched, uploaded,
// replaced and deleted, and the list printed on the test printer.
#include "../../main/tests/dbasefixture.h"
#include <dbms/listfilldlg.h>
#include <dbms/tubesets.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jeditcontrol.h>
#include <testsupport/daotest.h>
#include <testsupport/printed.h>

using namespace dbasefixture;

namespace {

class ListDialog : public DbmsGround {
protected:
  ListFillDlg *dlg = nullptr;

  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
    ASSERT_TRUE(db->isConnected());
    // The sort key is static and outlives a dialog, so it is reset before each one is made;
    // otherwise a test that sorts would change the order in the next.
    ListFillDlg::sort_key = LIST_BY_ENTRY;
    dlg = new ListFillDlg(db);
    dlg->initNew(db);
    dlg->show(true);
    PumpPending();
  }
  void TearDown() override {
    // The dialog was built on db, so it goes before the base class takes the project down.
    delete dlg;
    PumpPending();
    DbmsGround::TearDown();
  }
  CDaoDatabase &database() { return db->database(); }
  std::vector<std::string> stored(wchar_t const *sql) { return Column(database(), sql); }
  void select(std::vector<int> const &tubes) {
    // All marks are cleared first, so the selection is exactly the given tubes and repeated calls
    // do not add up.
    for (int i = 0; i < SG.numTube(); ++i) SG[i].selected = false;
    for (int t : tubes) SG[t].selected = true;
  }
  std::vector<int> numbers() {
    std::vector<int> out;
    for (int i = 0; i < dlg->working.tubeList.getCount(); ++i) out.push_back(dlg->working.tubeList[i].entryNum);
    return out;
  }
  std::string count() { return Narrow(dlg->getMessageWin()->field(dlg->countField)->getText()); }
  std::string message() { return Narrow(dlg->getMessageWin()->field(0)->getText()); }
  // Reads the title from the window itself, so it shows what the user sees and needs the dialog to
  // have been created.
  std::string dialogCaption() {
    wchar_t text[256] = {};
    GetWindowTextW(dlg->getWindow(), text, 256);
    return Narrow(text);
  }
  void writeText(std::wstring const &name, std::string const &text) {
    // The result is ignored because the folder may already exist; a folder that is really missing
    // shows up in the write below.
    CreateDirectoryW(file(L"tube_lists").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(file(name), std::vector<uint8_t>(text.begin(), text.end())));
  }
};

} // namespace

TEST_F(ListDialog, AddSelectedAndAddSymbolsNumberFromTheEnd) {
  // The tubes are given out of order on purpose: the list is filled by walking the model, so tube
  // 2 comes first.
  select({4, 9, 2});
  dlg->addSelected();
  EXPECT_EQ((std::vector<int>{0, 1, 2}), numbers());
  EXPECT_EQ(SG[2].row, dlg->working.tubeList[0].row); // model order
  EXPECT_EQ("3", count());
  EXPECT_TRUE(dlg->isAnyModified());
  // Symbols are cleared on the whole model so that tube 9 is the only one Add Symbols can find. It
  // is already in the list and is still added again, as entry 3.
  for (int i = 0; i < SG.numTube(); ++i) SG[i].symbol = 0;
  SG[9].symbol = L'Q';
  SG[9].sym_color = 0x0000FF;
  dlg->addSymbols();
  ASSERT_EQ(4, dlg->working.tubeList.getCount());
  EXPECT_EQ(3, dlg->working.tubeList[3].entryNum);
  EXPECT_EQ(L'Q', dlg->working.tubeList[3].symbol);
  EXPECT_EQ(0x0000FFu, dlg->working.tubeList[3].colour);
  EXPECT_EQ("Q", Narrow(dlg->table->getCellString(3, dlg->symCol)));
}

TEST_F(ListDialog, RowsInsertedAndDeletedKeepTheNumbersDense) {
  select({1, 2, 3, 4, 5, 6});
  dlg->addSelected();
  // Gives the first row values that can be recognised. After the insertion at 0 it stands at index
  // 1, so it is the row before the next insertion at 2.
  dlg->working.tubeList[0].symbol = L'Z';
  dlg->working.tubeList[0].sec = 3;
  // There is no row before index 0 to copy from, so the new row starts empty; its number is the
  // next free one, 6 after 0 to 5, not its position.
  dlg->insertEntry(0);
  EXPECT_EQ(0, dlg->working.tubeList[0].sec);
  EXPECT_EQ(0, dlg->working.tubeList[0].symbol);
  EXPECT_EQ(6, dlg->working.tubeList[0].entryNum);
  dlg->insertEntry(2);
  EXPECT_EQ(L'Z', dlg->working.tubeList[2].symbol); // the row before's section, symbol and colour
  EXPECT_EQ(3, dlg->working.tubeList[2].sec);
  EXPECT_EQ(0, dlg->working.tubeList[2].row);
  EXPECT_EQ(7, dlg->working.tubeList[2].entryNum);
  EXPECT_EQ("8", count());
  dlg->working.tubeList.clear();
  dlg->addSelected();
  // Taking out the fourth of six rows moves the later numbers down, so 0 to 5 becomes 0 to 4 with
  // no gap.
  dlg->deleteEntry(3, true);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), numbers());
  EXPECT_EQ(5, dlg->table->numRow());
}

TEST_F(ListDialog, TheThreeSortKeys) {
  struct T {
    short row, col, sec;
    int entry;
  };
  // Entries 3 and 1 are in section 0, entries 2 and 0 in section 1. By row, section 0 gives rows
  // -1 and 1 (entries 1, 3) and section 1 gives rows 1 and 2 (entries 2, 0). By column, section 1
  // turns round, since entry 0 has column 1 and entry 2 column 2.
  std::vector<T> tubes = {{2, 1, 1, 0}, {1, 3, 0, 3}, {-1, 2, 0, 1}, {1, 2, 1, 2}};
  for (T const &t : tubes) {
    ListFillTube added(t.row, t.col, t.sec);
    added.entryNum = t.entry;
    dlg->working.tubeList.add(added);
  }
  auto order = [&] {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(dlg->working.tubeList[i].entryNum);
    return out;
  };
  dlg->sortList(LIST_BY_ROW);
  EXPECT_EQ((std::vector<int>{1, 3, 2, 0}), order()); // section first, an unknown row first
  dlg->sortList(LIST_BY_COLUMN);
  EXPECT_EQ((std::vector<int>{1, 3, 0, 2}), order());
  dlg->sortList(LIST_BY_ENTRY);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), order());
  EXPECT_EQ("Done sorting list.", message());
}

TEST_F(ListDialog, AFileWithLinesThatDoNotParseAndItsParsedView) {
  // The labels are taken from the model because a list file names tubes by label, which need not
  // equal the row and column numbers.
  std::string r1 = Narrow(SG.tubeLabel(0, SG[1].row)), c1 = Narrow(SG.tubeLabel(1, SG[1].col));
  std::string r2 = Narrow(SG.tubeLabel(0, SG[2].row)), c2 = Narrow(SG.tubeLabel(1, SG[2].col));
  writeText(L"tube_lists\\mixed.lst", "# a list\r\n! the notes\r\n  7 " + r1 + " " + c1 + "\r\n\r\n  9 " + r2 + " " +
                                          c2 + "\r\n  3 999 999\r\n");
  dlg->readFile(JString(file(L"tube_lists\\mixed.lst").c_str()));
  // The two lines are the blank one and the one for 999 999; comments and notes are not counted.
  EXPECT_EQ("Could not parse 2 line(s).\n\nSelect \"Util | View Parsed File\" menu to see the errors.",
            boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("3-1081"));
  // Numbers read from a file are kept as they are, gaps included, unlike those of rows added in
  // the dialog.
  EXPECT_EQ((std::vector<int>{7, 9}), numbers());
  EXPECT_EQ("the notes\n", Narrow(dlg->working.notes));
  EXPECT_EQ("File List - mixed.lst", dialogCaption());

  // The option is off, yet the .lst extension calls for entry numbers, so the toggle below is set
  // and cannot be changed.
  ListFillOpt.hasEntryNumbers = false;
  auto *parse = new ListParseDlg(dlg, dlg->working.listName);
  parse->show(true);
  EXPECT_EQ(-1, parse->secCol); // the demo's model has no sections
  EXPECT_FALSE(IsWindowEnabled(parse->entryToggle->getWindow()));
  EXPECT_TRUE(parse->entryToggle->isSet());
  // The view has a row for every line of the file, comments and unparsed lines too, so a row's
  // index is the line's index.
  ASSERT_EQ(6, parse->table->numRow());
  EXPECT_EQ("???", Narrow(parse->table->getCellString(3, parse->rowCol))); // the blank line
  EXPECT_EQ("7", Narrow(parse->table->getCellString(2, parse->entryCol)));
  EXPECT_EQ("", Narrow(parse->table->getCellString(0, parse->entryCol)));
  // The pixels are counted on the window as drawn, so the count has to wait until painting is
  // done.
  ASSERT_TRUE(WaitForPaint(parse->getWindow()));
  SaveWindowBmp(parse->getWindow(), L"dbms_list_parse");
  EXPECT_GT(CountWindowPixels(parse->table->getWindow(), RGB(255, 0, 0)), 0);
  EXPECT_GT(CountWindowPixels(parse->table->getWindow(), RGB(128, 255, 255)), 0);
  EXPECT_GT(CountWindowPixels(parse->table->getWindow(), RGB(233, 233, 233)), 0);
  delete parse;
}

TEST_F(ListDialog, TheParsedViewsToggleAndItsCancel) {
  std::string r1 = Narrow(SG.tubeLabel(0, SG[1].row)), c1 = Narrow(SG.tubeLabel(1, SG[1].col));
  writeText(L"tube_lists\\plain.txt", "4 " + r1 + " " + c1 + "\r\n");
  ListFillOpt.hasEntryNumbers = false;
  // Stored as well as set, so that the file holds a known value against which the cancel can be
  // checked at the end.
  ASSERT_TRUE(ListFillOpt.store());
  auto *parse = new ListParseDlg(dlg, JString(L"tube_lists\\plain.txt"));
  EXPECT_TRUE(IsWindowEnabled(parse->entryToggle->getWindow()));
  EXPECT_EQ("0", Narrow(parse->table->getCellString(0, parse->entryCol))); // the line's index
  parse->entryToggle->setState(true, true, false);
  // The handler is called directly with an event built here, after the button has been given the
  // state that the event reports.
  ToggleButtonEvent on(parse->entryToggle, true, 0, 65);
  parse->toggleHandler(parse->entryToggle, &on);
  // The toggle acts at once on the global option and parses the file again: the entry shown goes
  // from the line's index 0 to the 4 in the line.
  EXPECT_TRUE(ListFillOpt.hasEntryNumbers);
  EXPECT_EQ("4", Narrow(parse->table->getCellString(0, parse->entryCol)));
  // Answers are queued before the call, because the question is asked and answered inside it.
  boxes.answer(IDNO);
  parse->cancelHandler();
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  delete parse;
  EXPECT_FALSE(ListFillOpt.hasEntryNumbers);
  ListFillOptions onFile;
  // A second object loads the stored options, which shows that No restored the file and not just
  // the value in memory.
  ASSERT_TRUE(onFile.load());
  EXPECT_FALSE(onFile.hasEntryNumbers);

  dlg->working.listName.clear();
  dlg->viewParsedFile();
  EXPECT_NE(std::string::npos, message().find("Open a file first."));
  dlg->working.listName = L"a set";
  dlg->viewParsedFile();
  EXPECT_NE(std::string::npos, message().find("List is not a file."));
}

TEST_F(ListDialog, TubeSetsUploadedReplacedFetchedAndDeleted) {
  select({1, 2, 3});
  dlg->addSelected();
  // The apostrophes in the notes and in the set's name check that both are quoted properly in the
  // SQL.
  dlg->notesEdit->setText(JString(L"it's noted"), true);
  ASSERT_TRUE(dlg->upload(JString(L"O'Set")));
  EXPECT_EQ("DBMS List - O'Set", dialogCaption());
  EXPECT_EQ("Upload successful.", message());
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2"}),
            stored(L"SELECT entry_num FROM tube_set_entry WHERE name = 'O''Set' ORDER BY entry_num"));
  EXPECT_EQ((std::vector<std::string>{"it's noted"}), stored(L"SELECT desc FROM tube_sets"));

  // OK then No: nothing changes.
  dlg->working.tubeList.remove(0);
  boxes.answer(IDOK);
  boxes.answer(IDNO);
  EXPECT_FALSE(dlg->upload(JString(L"O'Set")));
  EXPECT_EQ("Upload cancelled", message());
  EXPECT_EQ(3u, stored(L"SELECT entry_num FROM tube_set_entry").size());
  // A repeated entry number is refused and rolled back: the old set stays.
  dlg->working.tubeList[1].entryNum = dlg->working.tubeList[0].entryNum;
  boxes.answer(IDOK);
  boxes.answer(IDYES);
  EXPECT_FALSE(dlg->upload(JString(L"O'Set")));
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not upload tube set 'O'Set'."));
  EXPECT_EQ(3u, stored(L"SELECT entry_num FROM tube_set_entry").size());
  // So does a name over 50 characters, and a row of -1.
  EXPECT_FALSE(dlg->upload(JString(std::wstring(51, L'N').c_str())));
  // The number is made unique again so that the row of -1 is the only reason left for the refusal.
  dlg->working.tubeList[1].entryNum = 5;
  dlg->working.tubeList[1].row = -1;
  boxes.answer(IDOK);
  boxes.answer(IDYES);
  EXPECT_FALSE(dlg->upload(JString(L"O'Set")));
  EXPECT_EQ(3u, stored(L"SELECT entry_num FROM tube_set_entry").size());
  // OK then Yes replaces the set and every entry.
  dlg->working.tubeList[1].row = 1;
  boxes.answer(IDOK);
  boxes.answer(IDYES);
  ASSERT_TRUE(dlg->upload(JString(L"O'Set")));
  EXPECT_EQ((std::vector<std::string>{"1", "5"}), stored(L"SELECT entry_num FROM tube_set_entry ORDER BY entry_num"));

  // The list is emptied first, so entries 1 and 5 can only have come from the database.
  dlg->working.tubeList.clear();
  dlg->clearAllModified();
  ASSERT_TRUE(dlg->fetch(JString(L"O'Set")));
  EXPECT_EQ((std::vector<int>{1, 5}), numbers());
  EXPECT_EQ("Fetch successful.", message());
  EXPECT_EQ("it's noted", Narrow(dlg->notesEdit->getText()));
  // "O'" is the beginning of a stored name but not a whole one, so nothing is found, and the list
  // and caption of the last good fetch stay.
  EXPECT_FALSE(dlg->fetch(JString(L"O'")));
  EXPECT_EQ("Tube set \"O'\" does not exist.", boxes.lastText());
  EXPECT_EQ(2, dlg->working.tubeList.getCount());
  EXPECT_EQ("DBMS List - O'Set", dialogCaption());

  boxes.answer(IDYES);
  dlg->deleteList();
  EXPECT_EQ("List deleted.", message());
  EXPECT_TRUE(stored(L"SELECT name FROM tube_set_entry").empty());
  // Deleting removes the set and its entries from the database, while the tubes in the dialog
  // stay.
  EXPECT_EQ(2, dlg->working.tubeList.getCount());
}

TEST_F(ListDialog, OkAddsTheListFillEntryAndTheListIsPrinted) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  select({3, 4});
  dlg->addSelected();
  dlg->notesEdit->setText(JString(L"printed notes"), true);
  ASSERT_TRUE(WaitForPaint(dlg->getWindow()));
  SaveWindowBmp(dlg->getWindow(), L"dbms_list_fill");
  // The PDFs already there are noted before printing, so that the new one can be told from those
  // of earlier runs.
  std::vector<std::wstring> before = PdfPathsTitled(L"LIST FILL");
  // Arranged before printList, because the print dialog waits for an answer inside that call.
  WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
  dlg->printList();
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"LIST FILL", before, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"dbms_list_fill", {{1, "LIST FILL"}, {1, "printed notes"}, {1, "LIST: Site"}}));
  RemovePdfs(pdfs);

  int before_entries = db->legend.numEntry();
  boxes.answer(IDNO); // the save question
  dlg->okHandler();
  ASSERT_EQ(before_entries + 1, db->legend.numEntry());
  auto *made = dynamic_cast<ListFill *>(db->legend[before_entries]);
  ASSERT_NE(nullptr, made);
  EXPECT_EQ("LIST FILL", Narrow(made->typeName));
  EXPECT_EQ(2, made->tubes.getCount());
  EXPECT_EQ("List Fill", Narrow(db->undoLabel()));
}

TEST_F(ListDialog, OkOnAnEditedEntryChangesItInPlace) {
  auto *entry = new ListFill(JString(L"tube_lists\\old.lst"));
  entry->tubeList.add(ListFillTube(SG[1].row, SG[1].col, SG[1].sec));
  entry->apply(db);
  // The legend takes the entry over, so the test does not delete it and can go on using the
  // pointer below.
  db->addLegendEntry(entry, true);
  int entries = db->legend.numEntry();
  auto *edit = new ListFillDlg(db);
  edit->setEntry(db, entry);
  // This dialog has not been shown, so the caption is asked of the object and not read from a
  // window.
  EXPECT_EQ("DBMS List - tube_lists\\old.lst", Narrow(edit->getCaption()));
  // Neither tube is the one already in the entry, so the list grows from 1 to 3 and each entry
  // finds its own tube.
  select({5, 6});
  edit->addSelected();
  boxes.answer(IDNO); // the save question
  edit->okHandler();
  delete edit;
  EXPECT_EQ(entries, db->legend.numEntry());
  EXPECT_EQ(3, entry->tubeList.getCount());
  EXPECT_EQ(3, entry->tubes.getCount());
  // The description is the list's name without its folder and extension.
  EXPECT_EQ("old", Narrow(entry->description));
  EXPECT_EQ("List Fill", Narrow(db->undoLabel()));
}
