// The sort dialog over a copy of the demo project: it opens the options' sort,
// saves with and without a password, changes and clears passwords with the
// old one or the master password, refuses Save As onto the current file, and
// lets Export and Import write over a protected file only with its password.
#include <gtest/gtest.h>
#include <testsupport/windowtest.h>

// Drives a real AutoSortDlg over sort files on disk and checks the dialog's own sort, the file
// read back and AutoOpt.sort_file against each other. SetUp stores a sort of two categories and
// names it in the options, and open() then shows the dialog that loads it. Password prompts take
// their answers from a queue and message boxes are recorded by the base fixture, so a test queues
// its answers before it calls the handler that asks. The last test goes through the panel's button
// instead, because there the panel has to go while the dialog's loop runs.
static TestApplication app("Auto Sort Test");

#include "panelfixture.h"
#include <autojudge/autosortdlg.h>
#include <autojudge/passworddigest.h>
#include <tavik/jfile.h>
#include <tavik/jtablewin.h>
#include <deque>
#include <testsupport/dialogdriver.h>
#include <tavik/jprompt.h>
#include <tavik/jmessagewin.h>

namespace {

class AutoSortDlgGui : public AutoPanelGui {
protected:
  AutoSortDlg *dlg = nullptr;
  // Taken from the front, one for each prompt; an empty queue answers with an empty string.
  std::deque<std::wstring> typed; // answers to the password prompts
  // One caption for each prompt, so its size tells how often a password was asked for.
  std::vector<std::string> asked;

  // The base has to run first: it opens the demo project and resets AutoOpt, which would otherwise
  // undo the path set here.
  void SetUp() override {
    AutoPanelGui::SetUp();
    AutoSort sort;
    sort.creator = L"AA1";
    sort.gen_model = L"DEMO-SG";
    // The order counts: "wear" is row 0 and "dents" row 1 until a test sorts them.
    for (wchar_t const *name : {L"wear", L"dents"}) {
      AutoCategory c;
      c.name = name;
      c.code = L"DNT";
      sort.categories.add(c);
    }
    ASSERT_TRUE(sort.store(JString(L"auto_rules\\demo.rul")));
    AutoOpt.sort_file = L"auto_rules\\demo.rul";
  }
  void open() {
    dlg = new AutoSortDlg(panel);
    // Tests still look at the dialog after OK or Cancel, so closing must not delete it; the
    // fixture does that.
    dlg->setDeleteOnUnmap(false);
    dlg->ask = [this](JString const &caption, JString const &) {
      asked.push_back(Narrow(caption));
      std::wstring t = typed.empty() ? L"" : typed.front();
      if (!typed.empty()) typed.pop_front();
      return JString(t.c_str());
    };
    dlg->show(true);
    Settle();
  }
  // The dialog was made with the panel, so it goes before the base takes the windows down.
  void TearDown() override {
    delete dlg;
    AutoPanelGui::TearDown();
  }
  // Reads into a fresh sort, so checks see what was saved and not what the dialog holds in memory.
  AutoSort onDisk(wchar_t const *path) {
    AutoSort s;
    s.readQuietly(JString(path));
    return s;
  }
};

} // namespace

TEST_F(AutoSortDlgGui, OpensTheOptionsSort) {
  open();
  // The last character is the place of the change mark: a blank here, a star once the sort is
  // modified.
  EXPECT_EQ("Sort - demo.rul  ", CaptionOf(dlg));
  EXPECT_EQ(2, dlg->getTable()->numRow());
  EXPECT_EQ("wear", CellText(dlg->getTable(), 0, 4));
  EXPECT_EQ("DNT", CellText(dlg->getTable(), 1, 3));
  EXPECT_EQ("  0", CellText(dlg->getTable(), 1, 2));
  EXPECT_EQ("AA1", Narrow(dlg->getCreator()->getText()));
  EXPECT_EQ(0u, boxes.count()) << "made for the current model: no warning";
  SaveWindowBmp(dlg->getWindow(), L"autojudge_sorts");
}

TEST_F(AutoSortDlgGui, ASortForAnotherModelLoadsWithAWarning) {
  AutoSort other;
  other.gen_model = L"OTHER-SG";
  other.categories.add(AutoCategory());
  ASSERT_TRUE(other.store(JString(L"auto_rules\\other.rul")));
  open();
  EXPECT_TRUE(dlg->openSort(JString(L"auto_rules\\other.rul")));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("This sort was made for comp model 'OTHER-SG\nbut the current model is 'DEMO-SG'", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1015"));
  EXPECT_EQ("auto_rules\\other.rul", Narrow(AutoOpt.sort_file));
  // Loaded into a fresh object, so the path can only come from the stored options and not from
  // AutoOpt in memory.
  AutoOptions stored;
  stored.load();
  EXPECT_EQ("auto_rules\\other.rul", Narrow(stored.sort_file)) << "opening stores the options";
}

TEST_F(AutoSortDlgGui, PasswordsGuardSaving) {
  open();
  EXPECT_TRUE(dlg->saveSort());
  EXPECT_TRUE(asked.empty()) << "no password, no prompt";
  // A sort without a password asks only for the new one and its repeat, hence two answers.
  typed = {L"pw1", L"pw1"};
  ASSERT_TRUE(dlg->setPassword());
  EXPECT_TRUE(dlg->saveSort());
  EXPECT_EQ(2u, asked.size()) << "the password set in the dialog is remembered";
  AutoSort stored = onDisk(L"auto_rules\\demo.rul");
  EXPECT_TRUE(PasswordMatches(stored.password, JString(L"pw1")));
  // A new dialog starts without the remembered password, so the next save has to ask.
  delete dlg;
  dlg = nullptr;

  asked.clear();
  open();
  // Changed in memory only: the file keeps two categories while saving is refused and has one
  // after it succeeds.
  dlg->getSort().categories.remove(0);
  typed = {L"wrong"};
  EXPECT_FALSE(dlg->saveSort());
  EXPECT_EQ("Incrorrect password!", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1016"));
  EXPECT_EQ(2, onDisk(L"auto_rules\\demo.rul").numCategory()) << "the file is untouched";
  typed = {L"pw1"};
  EXPECT_TRUE(dlg->saveSort());
  EXPECT_EQ(1, onDisk(L"auto_rules\\demo.rul").numCategory());
  EXPECT_TRUE(dlg->saveSort());
  // One prompt for "wrong" and one for "pw1"; the third save asked nothing.
  EXPECT_EQ(2u, asked.size()) << "asked until the right one was given once";
}

TEST_F(AutoSortDlgGui, ChangingOrClearingNeedsTheOldOrTheMasterPassword) {
  open();
  typed = {L"pw1", L"pw1"};
  ASSERT_TRUE(dlg->setPassword());
  // With a password set, the old one is asked first, and a wrong answer ends the change before the
  // new one is asked for.
  typed = {L"nope"};
  EXPECT_FALSE(dlg->setPassword());
  EXPECT_EQ("Incorrect old password.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1012"));
  typed = {L"pw1", L"a", L"b"};
  EXPECT_FALSE(dlg->setPassword());
  EXPECT_EQ("Passwords are not the same.", boxes.lastText());
  typed = {L"nope"};
  EXPECT_FALSE(dlg->clearPassword());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1014"));

  // The master password belongs to the installation and not to the project copy, so the key file's
  // bytes are kept and written back at the end.
  std::vector<uint8_t> before = ReadFileBytes(TreeDir() + L"\\user\\autojudge.key");
  ASSERT_TRUE(SetMasterPassword(JString(L"Admin-Key-01234")));
  typed = {L"Admin-Key-01234", L"pw2", L"pw2"};
  EXPECT_TRUE(dlg->setPassword()) << "the master password stands for the old one";
  EXPECT_TRUE(PasswordMatches(dlg->getSort().password, JString(L"pw2")));
  typed = {L"Admin-Key-01234"};
  EXPECT_TRUE(dlg->clearPassword());
  EXPECT_TRUE(dlg->getSort().password.isNull());
  EXPECT_EQ("Password cleared.", dlg->getMessageWin() ? Narrow(dlg->getMessageWin()->field(0)->getText()) : "");
  SetMasterPassword(JString());
  if (!before.empty()) WriteFileBytes(TreeDir() + L"\\user\\autojudge.key", before);
}

TEST_F(AutoSortDlgGui, SaveAsLeavesTheNewFileWithoutAPasswordAndNeverTakesTheCurrentOne) {
  open();
  typed = {L"pw1", L"pw1"};
  ASSERT_TRUE(dlg->setPassword());
  ASSERT_TRUE(dlg->saveSort());
  // Save As drops the password, so taking the current file as its target would strip the
  // protection without asking.
  EXPECT_FALSE(dlg->saveSortAs(JString(L"auto_rules\\demo.rul")));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1017"));
  EXPECT_FALSE(onDisk(L"auto_rules\\demo.rul").password.isNull()) << "the current file keeps its password";
  EXPECT_TRUE(dlg->saveSortAs(JString(L"auto_rules\\copy.rul")));
  EXPECT_TRUE(onDisk(L"auto_rules\\copy.rul").password.isNull());
  EXPECT_EQ("auto_rules\\copy.rul", Narrow(AutoOpt.sort_file));
}

TEST_F(AutoSortDlgGui, ExportAndImportWriteOverAProtectedFileOnlyWithItsPassword) {
  // A protected sort among the master copies and in the project.
  AutoSort guarded;
  guarded.password = MakePasswordDigest(JString(L"theirs"));
  guarded.creator = L"OTHER";
  std::wstring master = TreeDir() + L"\\user\\auto_rules\\guarded.rul";
  ASSERT_TRUE(guarded.store(JString(master.c_str())));
  ASSERT_TRUE(guarded.store(JString(L"auto_rules\\guarded.rul")));
  open();
  // The creator tells which sort the file holds: "OTHER" until the export is let through, then the
  // dialog's "AA1".
  typed = {L"mine"};
  EXPECT_FALSE(dlg->exportSort(JString(master.c_str())));
  EXPECT_EQ("Incrorrect password!", boxes.lastText());
  EXPECT_EQ("OTHER", Narrow(onDisk(master.c_str()).creator));
  typed = {L"theirs"};
  EXPECT_TRUE(dlg->exportSort(JString(master.c_str())));
  EXPECT_EQ("AA1", Narrow(onDisk(master.c_str()).creator));

  // Importing a master copy of that name over the protected project file.
  ASSERT_TRUE(guarded.store(JString(master.c_str())));
  AutoSort projectCopy;
  // A password unlike the master copy's shows which one is asked for: "theirs" fits the source and
  // is refused, "local" fits the file to be overwritten.
  projectCopy.password = MakePasswordDigest(JString(L"local"));
  projectCopy.creator = L"LOCAL";
  ASSERT_TRUE(projectCopy.store(JString(L"auto_rules\\guarded.rul")));
  typed = {L"theirs"};
  EXPECT_FALSE(dlg->importSort(JString(master.c_str())));
  EXPECT_EQ("LOCAL", Narrow(onDisk(L"auto_rules\\guarded.rul").creator));
  typed = {L"local"};
  boxes.answer(IDYES); // "File already exists." overwrite
  EXPECT_TRUE(dlg->importSort(JString(master.c_str())));
  EXPECT_EQ("OTHER", Narrow(onDisk(L"auto_rules\\guarded.rul").creator));
  EXPECT_EQ("auto_rules\\guarded.rul", Narrow(AutoOpt.sort_file)) << "the copy becomes the current sort";
  // This copy lies in the installation's tree, outside the project, so the test removes it itself.
  DeleteFileW(master.c_str());
}

TEST_F(AutoSortDlgGui, OkHandsTheSortToThePanelEvenWhenSavingWasRefused) {
  AutoSort guarded;
  guarded.password = MakePasswordDigest(JString(L"theirs"));
  guarded.categories.add(AutoCategory());
  ASSERT_TRUE(guarded.store(JString(L"auto_rules\\demo.rul")));
  open();
  // The file has one category and the dialog now two, so a count of two in the panel proves it got
  // the dialog's sort and not the file's.
  dlg->getSort().categories.add(AutoCategory());
  typed = {L"mine"};
  dlg->okHandler();
  EXPECT_EQ("Incrorrect password!", boxes.lastText());
  EXPECT_EQ(2, panel->getSort().numCategory());
}

TEST_F(AutoSortDlgGui, SortingAndDeletingCategoriesDoNotMarkTheSort) {
  open();
  dlg->sortCategories();
  EXPECT_EQ("dents", CellText(dlg->getTable(), 0, 4));
  dlg->deleteCategory();
  EXPECT_EQ("Please select a row.", boxes.lastText());
  // After sorting, row 1 is "wear", the category named in the question below.
  dlg->getTable()->setCurRow(1, true);
  boxes.answer(IDYES);
  dlg->deleteCategory();
  EXPECT_EQ("Are you sure you wish to delete\ncategory 'wear'", boxes.lastText());
  EXPECT_EQ(1, dlg->getSort().numCategory());
  // An unchanged count after Cancel means the save question never came up, so neither step set the
  // modified mark.
  size_t before = boxes.count();
  dlg->cancelHandler();
  EXPECT_EQ(before, boxes.count()) << "closed without asking";
}

TEST_F(AutoSortDlgGui, ClickingOnSwitchesACategoryAndMarksTheSort) {
  open();
  // The click is only posted, so the messages have to be pumped before the category changes.
  PostCellClick(dlg->getTable(), 0, 1);
  ASSERT_TRUE(PumpUntil([&] { return dlg->getSort().categories[0].on == 0; }, 3000));
  EXPECT_TRUE(dlg->getSort().modified);
  EXPECT_EQ("Sort - demo.rul *", CaptionOf(dlg));
  boxes.answer(IDCANCEL);
  dlg->cancelHandler();
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_TRUE(dlg->isVisible()) << "cancel keeps the dialog open";
}

TEST_F(AutoSortDlgGui, APanelThatGoesWhileItsSortDialogIsOpenIsHandedNothing) {
  AutoSortDlg *shown = nullptr;
  AutoPanel *doomed = panel;
  // Set up before toggleHandler, which does not return until the dialog closes. The first step
  // waits for the dialog, the second deletes the panel under it, the third adds a category and
  // presses OK.
  TickSteps steps({[&] { return (shown = ShownWindow<AutoSortDlg>()) != nullptr; },
                   [&] {
                     delete doomed; // the screen's layout is remade while the dialog is open
                     panel = nullptr;
                     return true;
                   },
                   [&] {
                     shown->getSort().categories.add(AutoCategory());
                     shown->okHandler();
                     return true;
                   }});
  JToggleButton *sorts = static_cast<JToggleButton *>(doomed->getButton(AutoPanel::SORTS));
  sorts->setState(true, false, false);
  ToggleButtonEvent on(sorts, true, 0, Event::MOUSE_RELEASE | Event::MOUSE_LEFT);
  doomed->toggleHandler(sorts, &on); // runs the dialog's loop until OK
  EXPECT_TRUE(steps.done());
  // Two categories from SetUp and the one added in the last step. The sort has no password, so
  // this dialog, which lacks the fixture's ask hook, has nothing to prompt for.
  EXPECT_EQ(3, onDisk(L"auto_rules\\demo.rul").numCategory()) << "OK still saved the sort";
}
