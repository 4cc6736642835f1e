// The SQL options dialog on a real window: the quick queries as the table
// shows them (colours read back from the screen), a file chosen with the right
// button and an entry emptied with a double click, OK storing the copy, and
// Cancel asking only after a change.
#include "windowground.h"
#include <dbms/sqloptions.h>
#include <gtest/gtest.h>
#include <memory>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Operates the options dialog with real mouse input and checks both the SQLOptions object handed
// to it and the file on disk. The fixture shows a plain main window and gives the options a file
// name of their own. Each test prepares its steps first and then calls EditSQLOptions, which
// returns when a step has closed the dialog, true for OK and false for Cancel. A step returns
// false while what it needs has not happened yet. Edits go to the dialog's copy, read through
// edited(), and reach the caller's object only with OK.
static TestApplication app("SQL Options Test");

namespace {

SQLOptionsDlg *Shown() { return OpenDialog<SQLOptionsDlg>(L"Query Fill Options"); }

// Builds an absolute path from the current folder, so it has to be called before the file chooser
// opens and changes that folder.
std::wstring ProjectFile(wchar_t const *relative) {
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  return std::wstring(here) + L"\\" + relative;
}

// The colour in the middle of a cell's right half, as the screen shows it.
COLORREF CellColour(JTableWin *table, int row, int col) {
  // The cell's rectangle does not allow for scrolling, so the offset is taken off the horizontal
  // position: a cell at x 100, 80 wide, in a table scrolled by 20 is sampled at 100 + 60 - 20 =
  // 140.
  DCRect r = table->getCellRect(row, col);
  return WindowPixel(*table->cellWin(), r.x + r.width * 3 / 4 - table->getScrollOffset(), r.y + r.height / 2);
}

class SQLOptionsGui : public ::testing::Test {
protected:
  PlainMain *main = nullptr;
  SQLOptions options;
  void SetUp() override {
    main = ShowPlainMain(app, L"SQL Options Main");
    options.setDialogName("sqloptions_test");
    // A file left by an earlier run would defeat the check that Cancel stores nothing.
    DeleteFileW(L"config\\dbms\\sqloptions_test.opt");
  }
  void TearDown() override {
    ClosePlainMain(app, main);
  }
};

} // namespace

TEST_F(SQLOptionsGui, QuickQueriesShownChosenEmptiedAndStored) {
  CreateDirectoryW(L"queries", nullptr);
  // Only this query file is made, because the chooser has to find it.
  ASSERT_TRUE(WriteFileBytes(L"queries\\dnt.qry", {'S', 'E', 'L', 'E', 'C', 'T', ' ', '1'}));
  options.quickQueries.add(JString(L"queries\\over40.qry"));
  options.quickQueries.add(JString(L"C:\\elsewhere\\plugged.qry"));
  std::vector<std::string> texts;
  COLORREF outside = 0, empty = 0, inside = 0;
  std::unique_ptr<DialogDriver> chooser;
  TickSteps steps({[&] {
                     SQLOptionsDlg *d = Shown();
                     if (!d) return false;
                     d->getTabs()->setCurTab(2, true);
                     return true;
                   },
                   [&] {
                     SQLOptionsDlg *d = Shown();
                     JTableWin *t = d->getQuickTable();
                     // The colours are read from the screen, so the dialog must have finished
                     // painting before the first pixel is taken.
                     WaitForPaint(d->getWindow());
                     // A query in the project's queries folder is shown by its file name alone,
                     // one elsewhere by its full path. The third row has no entry and reads as
                     // empty text.
                     for (int r = 0; r < 3; ++r) texts.push_back(Narrow(t->getCellString(r, 1)));
                     inside = CellColour(t, 0, 1);
                     outside = CellColour(t, 1, 1);
                     empty = CellColour(t, 2, 1);
                     SaveWindowBmp(d->getWindow(), L"sql_options_queries");
                     // A file chosen with the right button on the third entry.
                     // (The chooser's folder is the current one while it is open.)
                     std::wstring chosen = ProjectFile(L"queries\\dnt.qry");
                     // The driver has to be waiting before the right click opens the chooser. It
                     // takes the path by value because it works on after this step has returned
                     // and its local variables are gone.
                     chooser.reset(new DialogDriver(L"Quick Query", [chosen](HWND dialog) {
                       SetFileNameField(dialog, chosen);
                       PressButton(dialog, IDOK);
                     }));
                     ClickCell(t, 2, 1, 1);
                     return true;
                   },
                   [&] {
                     SQLOptionsDlg *d = Shown();
                     // The third entry of the edited copy is filled only once the chooser has
                     // delivered its file; until then the chooser may still be open, and the next
                     // clicks would come too early.
                     if (!d || d->edited().quickQueries[2].isNull()) return false;
                     chooser->join();
                     // The first entry emptied with a double click.
                     ClickCell(d->getQuickTable(), 0, 1, 0);
                     // Follows without a wait, since both clicks must fall within the system's
                     // double-click time.
                     ClickCell(d->getQuickTable(), 0, 1, 0);
                     return true;
                   },
                   [&] {
                     SQLOptionsDlg *d = Shown();
                     if (!d || d->edited().quickQueries[0].notNull()) return false;
                     EXPECT_TRUE(d->isChanged());
                     d->getIntPrompt(0)->setValue(25);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ASSERT_TRUE(EditSQLOptions(main, &options));
  EXPECT_EQ(texts, (std::vector<std::string>{"over40.qry", "C:\\elsewhere\\plugged.qry", ""}));
  EXPECT_EQ(inside, 0xFFFFFFu);
  // A COLORREF holds blue in its high byte and red in its low one, so this is red 128, green 255,
  // blue 255, a light cyan that marks the query outside the project.
  EXPECT_EQ(outside, 0xFFFF80u);
  EXPECT_EQ(empty, 0xE9E9E9u);
  // The table shows ten rows, so the list holds ten entries.
  ASSERT_EQ(options.quickQueries.getCount(), 10);
  // The emptied entry stays as a blank, and the entries after it keep their positions.
  EXPECT_EQ(Narrow(options.quickQueries[0]), "");
  EXPECT_EQ(Narrow(options.quickQueries[1]), "C:\\elsewhere\\plugged.qry");
  EXPECT_EQ(Narrow(options.quickQueries[2]), "queries\\dnt.qry");
  EXPECT_EQ(options.editorLines, 25);
  // A second object with the same dialog name reads the file afresh, which proves that OK stored
  // the values and did not just copy them back.
  SQLOptions stored;
  stored.setDialogName("sqloptions_test");
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(stored.editorLines, 25);
  EXPECT_EQ(Narrow(stored.quickQueries[2]), "queries\\dnt.qry");
}

TEST_F(SQLOptionsGui, CancelAsksOnlyAfterAChange) {
  BoxRecorder boxes;
  TickSteps unchanged({[&] {
    SQLOptionsDlg *d = Shown();
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }});
  EXPECT_FALSE(EditSQLOptions(main, &options));
  EXPECT_EQ(boxes.count(), 0u);

  // The answers are used in the order given, one for each question.
  boxes.answer(IDCANCEL); // stay
  boxes.answer(IDNO);     // then close without saving
  int questionsWhileOpen = -1;
  TickSteps changed({[&] {
                       SQLOptionsDlg *d = Shown();
                       if (!d) return false;
                       d->getTabs()->setCurTab(1, true);
                       return true;
                     },
                     [&] {
                       // One step up, as a person's click on the value.
                       JWindow *margin = Shown()->getMargin(0);
                       // A client rectangle starts at 0, so right and bottom are its width and
                       // height: in a control of 100 by 20 the click lands at 92, 10.
                       RECT r;
                       GetClientRect(*margin, &r);
                       PostClick(margin, r.right - 8, r.bottom / 2);
                       return true;
                     },
                     [&] {
                       SQLOptionsDlg *d = Shown();
                       // Cancelling before the click has registered would close the dialog without
                       // a question.
                       if (!d || !d->isChanged()) return false;
                       PostClick(d->getCancelButton());
                       return true;
                     },
                     [&] {
                       SQLOptionsDlg *d = Shown();
                       if (!d || boxes.count() < 1) return false;
                       // Counted while the dialog is still open, to show that the first answer
                       // kept it there; -1 would mean that this step was not reached.
                       questionsWhileOpen = static_cast<int>(boxes.count());
                       PostClick(d->getCancelButton());
                       return true;
                     }});
  EXPECT_FALSE(EditSQLOptions(main, &options));
  EXPECT_EQ(questionsWhileOpen, 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, L"Do you wish to save changes?");
  // The margin was changed in the dialog's copy only, so the caller's object still has the
  // default.
  EXPECT_EQ(options.leftMargin, 0.75);
  EXPECT_EQ(GetFileAttributesW(L"config\\dbms\\sqloptions_test.opt"), INVALID_FILE_ATTRIBUTES);
}
