// The lookup-table editor on a real window over the demo project's tables:
// its tabs and caption, an Update Secondary that is no change, an edit stored
// on OK, and the master import offered only in the project editor.
#include <basislib/lookuplists.h>
#include <basislib/lookuptabledlg.h>
#include <basislib/lookuptables.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jtabwin.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Runs EditLookupTables() on a real main window and works the editor from inside that call. The
// call returns only once the dialog has closed, so each test first sets up a TickSteps object
// whose steps find the dialog, act on it and post a click on OK or Cancel. A step that returns
// false is tried again, which covers the time before the dialog is up. After the call, the tests
// compare the main window's status text, the table files and the lists with what they were.
static TestApplication app("Lookup Tables Test");

namespace {

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Lookup Main") {}
};

// The caption follows the current tab, so the editor is looked up under two captions. Null means
// that neither is showing yet, and the calling step then returns false to be run again.
LookupTableDlg *Shown() {
  for (wchar_t const *c : {L"Project Table - tables\\site.tbl", L"Project Table - tables\\probe.tbl"})
    if (LookupTableDlg *d = OpenDialog<LookupTableDlg>(c)) return d;
  return nullptr;
}

class LookupTableGui : public ::testing::Test {
protected:
  Main *main = nullptr;
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(10, 10, 300, 120, true);
    main = new Main;
    main->init(nullptr, &list);
    // The window is made known to the application only after init() has created it.
    app.setMainWindow(main);
    main->show(true);
  }
  void TearDown() override {
    // The application lets go of the window before it is deleted, so it never holds a dangling
    // pointer; messages still queued are then drained before the next test.
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }
  // Field 0 of the main window's message area is where the outcome of the editor is read after it
  // closes.
  std::string status() { return Narrow(main->getMessageWin()->field(0)->getText()); }
};

} // namespace

TEST_F(LookupTableGui, UpdateSecondaryThenOkIsNoChange) {
  std::vector<uint8_t> siteBefore = ReadFileBytes(L"tables\\site.tbl");
  std::string caption;
  TickSteps steps({[&] {
                     LookupTableDlg *d = Shown();
                     if (!d) return false;
                     // The caption is read in the following step, once the tab change has gone
                     // through.
                     d->getTabWin()->setCurTab(0, true);
                     return true;
                   },
                   [&] {
                     LookupTableDlg *d = Shown();
                     caption = Narrow(d->tabCaption());
                     EXPECT_EQ(d->getTable(0)->numRow(), SiteLst.numEntry());
                     SaveWindowBmp(d->getWindow(), L"lookuptables");
                     d->menuHandler(LookupTableDlg::CMD_UPDATE_SECONDARY, 0);
                     EXPECT_FALSE(d->isChanged());
                     // The click is posted, so the step can finish with the dialog before it
                     // closes. Any step that ends the editor does this last.
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EditLookupTables(main, false);
  EXPECT_EQ(caption, "Project Table - tables\\site.tbl");
  EXPECT_EQ(status(), "No changes to lookup tables.");
  EXPECT_EQ(ReadFileBytes(L"tables\\site.tbl"), siteBefore);
}

TEST_F(LookupTableGui, AnEditIsStoredOnOk) {
  TickSteps steps({[&] {
                     LookupTableDlg *d = Shown();
                     if (!d) return false;
                     d->getTabWin()->setCurTab(LookupTableModel::PROBES, true);
                     return true;
                   },
                   [&] {
                     LookupTableDlg *d = OpenDialog<LookupTableDlg>(L"Project Table - tables\\probe.tbl");
                     if (!d) return false;
                     LookupTableModel &m = d->getModel();
                     // Inserting at the row count appends, and an appended row starts as a default
                     // record rather than a copy of the one above.
                     m.insertRow(LookupTableModel::PROBES, m.numRow(LookupTableModel::PROBES), 0);
                     JString refusal;
                     // The count has already grown by the insertion, so the new row is the count
                     // less one.
                     m.setText(LookupTableModel::PROBES, m.numRow(LookupTableModel::PROBES) - 1, 0,
                               JString(L"NEWPROBE"), refusal);
                     // The text went straight into the model and nothing was typed in the grid, so
                     // the table's handlers are called with a cell event by hand.
                     TableWinCellEvent e(JString(L"NEWPROBE"), m.numRow(LookupTableModel::PROBES) - 1, 1, true);
                     d->getTable(LookupTableModel::PROBES)->callHandlers(&e);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  int before = ProbeLst.numEntry();
  EditLookupTables(main, false);
  EXPECT_EQ(status(), "Stored tables.");
  // A separate list is loaded from disk, so the check is on the stored file and not on ProbeLst.
  // With 5 probes before, 6 are expected and the new one is at index 5.
  ProbeList stored;
  stored.load();
  ASSERT_EQ(stored.numEntry(), before + 1);
  EXPECT_EQ(Narrow(stored[before].model), "NEWPROBE");
}

TEST_F(LookupTableGui, MasterEditorOffersNoImport) {
  bool grayed = false;
  JString caption;
  TickSteps steps({[&] {
    // The master editor's caption does not match those in Shown(), so the foreground window is
    // taken instead. The cast gives null for any other kind of window, and the step is tried
    // again.
    HWND h = GetForegroundWindow();
    LookupTableDlg *d = h ? dynamic_cast<LookupTableDlg *>(WindowFromHandle(h)) : nullptr;
    if (!d) return false;
    // The handler for an opening menu is called directly, so that the grayed state is brought up
    // to date without showing the menu.
    d->initMenuHandler(WM_INITMENU, d->getMenu());
    grayed = (GetMenuState(d->getMenu(), LookupTableDlg::CMD_IMPORT, MF_BYCOMMAND) & MF_GRAYED) != 0;
    caption = d->tabCaption();
    PostClick(d->getCancelButton());
    return true;
  }});
  EditLookupTables(main, true);
  EXPECT_TRUE(grayed);
  EXPECT_TRUE(caption.beginsWith(JString(L"Master Table - ")));
  EXPECT_TRUE(caption.endsWith(JString(L"tables\\site.tbl"), false) || caption.endsWith(JString(L".tbl"), false));
}

TEST_F(LookupTableGui, CancelAfterAnImportLeavesTheProjectsTable) {
  std::vector<uint8_t> before = ReadFileBytes(L"tables\\site.tbl");
  int shownBefore = SiteLst.numEntry();
  int importedRows = -1;
  BoxRecorder boxes;
  boxes.answer(IDYES); // import the master table
  boxes.answer(IDNO);  // and do not save it
  std::string area;
  TickSteps steps({[&] {
    LookupTableDlg *d = Shown();
    if (!d) return false;
    d->getTabWin()->setCurTab(0, true);
    d->menuHandler(LookupTableDlg::CMD_IMPORT, 0);
    EXPECT_TRUE(d->isChanged());
    // Noted while the dialog is open, since its model cannot be asked after the editor has closed.
    importedRows = d->getModel().numRow(LookupTableModel::COMPONENTS);
    area = Narrow(d->getMessageWin()->field(0)->getText());
    PostClick(d->getCancelButton());
    return true;
  }});
  EditLookupTables(main, false);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_NE(boxes.all()[0].text.find(L"overwrite the current projects\nComponents table"), std::wstring::npos);
  EXPECT_EQ(Narrow(boxes.all()[1].text), "Do you wish to save changes?");
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(area.rfind("Imported Components from \"", 0), 0u) << area;
  EXPECT_EQ(ReadFileBytes(L"tables\\site.tbl"), before);
  // The import changed only the editor's own rows; after Cancel and the answer No, both the file
  // and the global list keep theirs.
  EXPECT_EQ(SiteLst.numEntry(), shownBefore);
  EXPECT_EQ(importedRows, 0); // the run tree has no master table: the list empties
  EXPECT_EQ(status(), "No changes to lookup tables.");
}
