// The main window on the project: its two caption forms and the menus greyed
// in edit mode and without a project, the site choices, storing and the
// question on close, the recent projects, the logs, and the exit code that
// tells the analysis program whether the project changed.
#include "adminfixture.h"
#include "../../../sampleio/tests/sampleio_bytes.h"
#include <basislib/lookuptabledlg.h>
#include <basislib/systemoption.h>
#include <tavik/jdesktop.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>

using namespace adminfixture;

namespace {

// For an id that is not in the menu GetMenuState returns -1, which has all bits set. Without the
// first test a missing command would count as greyed.
bool Greyed(HMENU menu, int id) {
  UINT state = GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
}

// The entry opens a submenu, so it is asked for by position in the menu that holds it. For such an
// entry the high byte of the state carries the number of items, which is why a single bit is
// tested and not the whole value. A missing entry counts as not greyed.
bool RecentMenuGreyed(HMENU bar) {
  int pos = 0;
  HMENU holder = FindSubMenu(bar, L"Recent Projects", &pos);
  return holder && (GetMenuState(holder, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED);
}

// The exit code the program would end with: closing the main window posts it.
int TakeQuitCode() {
  MSG msg;
  // The message is removed, so it cannot end a message loop that runs later. The -1 for "no quit
  // message" stays apart from the exit codes 0 and 1.
  if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return -1;
  return static_cast<int>(msg.wParam);
}

class QuelAdminGui : public AdminTest {
protected:
  void SetUp() override {
    AdminTest::SetUp();
    // The exit code belongs to the application and not to the window, so each test starts it from
    // 0.
    app().setExitCode(0);
  }
  std::vector<int> greyedNow() {
    HMENU bar = admin->getMenu();
    // The handler is called as if the menu were about to open, which brings the greying up to date
    // without showing a menu.
    admin->initMenuHandler(WM_INITMENU, bar);
    std::vector<int> greyed;
    // The ids are walked in ascending order, and the callers compare the result as a vector, so
    // the expected list must have the same order. The recent entries are left out because
    // RecentMenuGreyed checks the entry that holds them. Ids without a menu item do no harm:
    // Greyed says false for them.
    for (int id = QA_OPEN_PROJECT; id <= QA_ABOUT; ++id)
      if (id != QA_RECENT_NONE && (id < QA_RECENT_FIRST || id > QA_RECENT_LAST) && Greyed(bar, id)) greyed.push_back(id);
    return greyed;
  }
  // The minimal installation New needs.
  void installDefaults() {
    for (wchar_t const *f : {L"screen_layouts\\layouts.scr", L"display_formats\\display_format.opt",
                             L"defect_lists\\defect_list.def", L"report_macros\\macros.rep"})
      Write(install + L"\\system\\" + f, "default");
    Write(install + L"\\system\\comp\\project.cmp", Read(p1 + L"\\config\\system\\project.cmp"));
  }
  // The window was closed by its own close handler, which deletes it.
  void forgetClosedWindow() {
    // Both pointers would otherwise refer to the deleted window. Call this only after a close that
    // went through; after Cancel the window still exists.
    admin = nullptr;
    app().setMainWindow(nullptr);
  }
};

} // namespace

TEST_F(QuelAdminGui, InEditModeTheCaptionSaysSoAndOtherProjectsAreOutOfReach) {
  ScopedValue<bool> edit(Proj.editMode, true);
  admin->showProject();
  // "EDIT" stands between the two spaces that follow each other in the ordinary caption, so the
  // other tests expect "QuelAdmin  Project:" with a double space.
  EXPECT_EQ("QuelAdmin EDIT Project: " + Narrow(p1), Narrow(admin->getCaption()));
  EXPECT_EQ(QuelAdminGreyedCommands(true, false), greyedNow());
  EXPECT_TRUE(RecentMenuGreyed(admin->getMenu()));
  EXPECT_EQ("2024 SPRING", Narrow(admin->outagePrompt->getText()));
  EXPECT_EQ("04/02/2024", Narrow(admin->datePrompt->getText()));
  EXPECT_EQ("Demo Power", Narrow(admin->ownerLabel->getText()));
  EXPECT_EQ("DMO", Narrow(admin->siteBox->getText()));
  EXPECT_EQ("SG-A", Narrow(admin->compBox->getText()));
  EXPECT_EQ("1", Narrow(admin->unitLabel->getText()));
  EXPECT_EQ(Narrow(GetTimeZoneString(0)), Narrow(admin->tzLabel->getText()));
  EXPECT_EQ(Narrow(QUELLAFORM_REV), Narrow(admin->revLabel->getText()));
  EXPECT_EQ("Demo project made by the build.", Narrow(admin->notes->getText()));
  Settle();
  SaveWindowBmp(admin->getWindow(), L"queladmin_edit");
  // The notes show on white with their text in black.
  HWND notes = FindChildOfClass(admin->notes->getWindow(), L"EDIT");
  ASSERT_NE(nullptr, notes);
  // Both counts are lower bounds, since the exact number of pixels depends on the font and its
  // smoothing.
  EXPECT_GT(CountWindowPixels(notes, RGB(255, 255, 255)), 1000);
  EXPECT_GT(CountWindowPixels(notes, RGB(0, 0, 0)), 20);
}

TEST_F(QuelAdminGui, WithoutAProjectOnlyNewOpenAndTheInstallationsCommandsStay) {
  installDefaults();
  // The state without a project is set up by hand: the flags, the lock file given up, and the
  // installation's "temp" as the directory. It must be complete before showProject, which builds
  // the caption from it.
  Proj.noProject = Proj.notProject = true;
  Proj.closeLockFile();
  Proj.setProjDir(JString((install + L"\\temp").c_str()));
  admin->showProject();
  EXPECT_EQ("QuelAdmin  Project: " + Narrow(install) + "\\temp", Narrow(admin->getCaption()));
  EXPECT_EQ(QuelAdminGreyedCommands(false, true), greyedNow());
  Settle();
  SaveWindowBmp(admin->getWindow(), L"queladmin_noproject");

  std::wstring folder = tmp.file(L"NEW");
  admin->newProjectAt(JString(folder.c_str()));
  // The box count is asserted before the state, so that a failed New reports the text of its
  // message.
  ASSERT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_FALSE(Proj.noProject);
  EXPECT_EQ("QuelAdmin  Project: " + Narrow(folder), Narrow(admin->getCaption()));
  EXPECT_TRUE(greyedNow().empty());
}

TEST_F(QuelAdminGui, ChoosingASiteCodeListsItsComponentsAndAComponentBringsItsWholeRecord) {
  // Three records give two site codes, because AB has two components. The site box therefore holds
  // AB at 0, CD at 1 and the empty entry at 2.
  ByteWriter sites;
  sites.fileHeader(L"SiteInfo Table", 1, 0);
  sites.i32(3);
  fixture::SiteRecord(sites, {L"Alpha Power", L"AB", 3, L"SGA", -5});
  fixture::SiteRecord(sites, {L"Alpha Power", L"AB", 3, L"SGB", -5});
  fixture::SiteRecord(sites, {L"Cee Energy", L"CD", 2, L"SG1", 1});
  ASSERT_TRUE(sites.saveTo(p1 + L"\\tables\\site.tbl"));

  PostChoice(admin->siteBox, 0); // AB
  // The choice is posted, not carried out at once, so messages must be pumped until the record
  // changes. Choosing the code alone already takes its first component, SGA.
  ASSERT_TRUE(PumpUntil([&] { return Proj.site.site_code == L"AB"; }));
  EXPECT_EQ(2, admin->compBox->getCount());
  EXPECT_EQ("SGA", Narrow(Proj.site.comp_name));
  EXPECT_EQ("Alpha Power", Narrow(admin->ownerLabel->getText()));

  // The component box lists only the components of AB, so index 1 is SGB and not a row of the
  // whole table.
  PostChoice(admin->compBox, 1); // SGB
  ASSERT_TRUE(PumpUntil([&] { return Proj.site.comp_name == L"SGB"; }));
  EXPECT_EQ("AB", Narrow(Proj.site.site_code));
  EXPECT_EQ("Alpha Power", Narrow(Proj.site.owner_name));
  EXPECT_EQ(3, Proj.site.unit_number);
  EXPECT_EQ(-5, Proj.site.time_zone);
  EXPECT_EQ("3", Narrow(admin->unitLabel->getText()));
  EXPECT_EQ(Narrow(GetTimeZoneString(-5)), Narrow(admin->tzLabel->getText()));

  PostChoice(admin->siteBox, 2); // the empty entry after AB and CD
  ASSERT_TRUE(PumpUntil([&] { return Proj.site.site_code.isNull(); }));
  EXPECT_EQ("", Narrow(Proj.site.owner_name));
  EXPECT_EQ("", Narrow(Proj.site.comp_name));
  EXPECT_TRUE(admin->isAnyModified());
}

TEST_F(QuelAdminGui, ClosingAfterAnEditAsksAndTheExitCodeSaysWhetherTheProjectWasStored) {
  std::vector<uint8_t> before = ReadFileBytes(p1 + L"\\project.evn");
  // The edit exists only in the control, as its text and modified flag. Proj.outage is left alone,
  // so a stored value can only have come through the window.
  auto edit = [&] {
    admin->outagePrompt->setText(JString(L"2031 WINTER"));
    admin->outagePrompt->setIsModified(true);
  };
  edit();
  // The answer must be set beforehand, because the question is asked and answered inside
  // closeHandler.
  boxes.answer(IDCANCEL);
  admin->closeHandler();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_TRUE(IsWindow(admin->getWindow())); // Cancel keeps the window

  boxes.answer(IDNO);
  admin->closeHandler();
  forgetClosedWindow();
  EXPECT_EQ(0, TakeQuitCode());
  // Answering No must leave the file as it was, byte for byte.
  EXPECT_EQ(before, ReadFileBytes(p1 + L"\\project.evn"));

  // The first window is gone with its unsaved edit, so the edit is made again in a new one.
  makeWindow();
  edit();
  boxes.answer(IDYES);
  admin->closeHandler();
  forgetClosedWindow();
  EXPECT_EQ(1, TakeQuitCode());
  // Loading again shows that the new value is in the file and not merely in memory.
  ASSERT_TRUE(Proj.loadProject());
  EXPECT_EQ("2031 WINTER", Narrow(Proj.outage));

  // Unchanged, the window closes without a question.
  makeWindow();
  // The code is still 1 from the stored close, and the recorder still holds the earlier questions.
  // Both are reset so that the last checks see this close only.
  app().setExitCode(0);
  boxes.clear();
  admin->closeHandler();
  forgetClosedWindow();
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(0, TakeQuitCode());
}

TEST_F(QuelAdminGui, SaveStoresTheProjectAndStoredLookupTablesChangeItToo) {
  admin->notes->setText(JString(L"new notes"), true);
  admin->commandHandler(QA_SAVE);
  EXPECT_EQ("Stored \"" + Narrow(p1) + "\\project.evn\".", status());
  EXPECT_FALSE(admin->isAnyModified());
  // The code changes when the project is stored, without waiting for the window to close.
  EXPECT_EQ(1u, app().getExitCode());
  ASSERT_TRUE(Proj.loadProject());
  EXPECT_EQ("new notes", Narrow(Proj.notes));

  // The project's lookup tables: closed unchanged, then stored after an edit.
  app().setExitCode(0);
  // The cast gives null while some other window is active. The steps below then return false, as
  // the dialog is not there to be worked on yet.
  auto shown = [] { return dynamic_cast<LookupTableDlg *>(WindowFromHandle(GetActiveWindow())); };
  // The steps are set up before the command, because the dialog has to be closed while
  // commandHandler is still running.
  TickSteps unchanged({[&] {
    LookupTableDlg *d = shown();
    if (!d) return false;
    PostClick(d->getOkButton());
    return true;
  }});
  admin->commandHandler(QA_PROJECT_TABLES);
  // Pressing OK without an edit is no change: the code stays at the 0 set just before.
  EXPECT_EQ(0u, app().getExitCode());
  TickSteps edited({[&] {
    LookupTableDlg *d = shown();
    if (!d) return false;
    LookupTableModel &m = d->getModel();
    // The row count before the insertion is also the index of the new last row.
    int row = m.numRow(LookupTableModel::PROBES);
    m.insertRow(LookupTableModel::PROBES, row, 0);
    // The event stands for typing the name into column 1 of the new row. Passing it to the table's
    // handlers takes the same way as an edit in the cell.
    TableWinCellEvent e(JString(L"NEWPROBE"), row, 1, true);
    d->getTable(LookupTableModel::PROBES)->callHandlers(&e);
    PostClick(d->getOkButton());
    return true;
  }});
  admin->commandHandler(QA_PROJECT_TABLES);
  EXPECT_EQ("Stored tables.", status());
  EXPECT_EQ(1u, app().getExitCode());
}

TEST_F(QuelAdminGui, RecentProjectsHoldTenAndOpenTheChosenOne) {
  // Twelve folders are shown in turn and ten entries remain, with the last one, R11, at the top.
  // The folders are empty: showProject needs only the path to enter them in the list.
  for (int i = 0; i < 12; ++i) {
    std::wstring folder = tmp.file(L"R" + std::to_wstring(i));
    CreateDirectoryW(folder.c_str(), nullptr);
    Proj.projFile = (folder + L"\\project.evn").c_str();
    admin->showProject();
  }
  int pos = 0;
  HMENU holder = FindSubMenu(admin->getMenu(), L"Recent Projects", &pos);
  ASSERT_NE(nullptr, holder);
  HMENU recentMenu = GetSubMenu(holder, pos);
  ASSERT_EQ(10, GetMenuItemCount(recentMenu));
  EXPECT_EQ(Narrow(tmp.file(L"R11")), Narrow(GetMenuStringW(recentMenu, QA_RECENT_FIRST, MF_BYCOMMAND)));
  // The tenth item has the last id of the range, so the number of entries and the range of ids
  // must be changed together.
  EXPECT_EQ(QA_RECENT_LAST, static_cast<int>(GetMenuItemID(recentMenu, 9)));

  std::wstring p2 = tmp.file(L"P2");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), p2));
  // The list is written from outside, so the options are loaded again before the first entry can
  // mean p2. That folder is a full copy of the demo project, since this time it is really opened.
  recent.set({p2, p1});
  SysOpt.loadSystemOption();
  admin->commandHandler(QA_RECENT_FIRST);
  EXPECT_EQ(Narrow(p2), projectDir());
  EXPECT_EQ("QuelAdmin  Project: " + Narrow(p2), Narrow(admin->getCaption()));
}

TEST_F(QuelAdminGui, ALogNotWrittenYetCannotBeShown) {
  admin->commandHandler(QA_NEW_LOG);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("QuelAdmin (01-1021)", boxes.lastTitle());
  // The message names the file by its full path, the one QuelAdminLogPath gives for this log.
  EXPECT_EQ("File \"" + Narrow(QuelAdminLogPath(LOG_CREATE)) + "\" does not exist.", boxes.lastText());
}
