// The main window's start-up on real windows: the first database connected
// or made, a missing one reported, a project locked by another program, no
// project at all, a replicated project, and the captions of the window's
// sizes; closing with a modified map.
#include "dbasefixture.h"
#include <dbms/daoaccess.h>
#include <tavik/jmenu.h>
#include <testsupport/scopedvalue.h>

using namespace dbasefixture;

namespace {

// Prepares what the start-up will find. The files and the options have to be in place before
// makeWindow, which is where the start-up runs.
class StartUp : public DbmsGround {
protected:
  DBMSOptions listing(std::vector<std::wstring> const &databases, std::vector<std::wstring> const &maps) {
    DBMSOptions o;
    for (auto const &d : databases) o.recentDatabases.add(JString(d.c_str()));
    for (auto const &m : maps) o.recentMaps.add(JString(m.c_str()));
    return o;
  }
  void removeDefaultDatabase() { DeleteFileW(file(L"dbms\\project.mdb").c_str()); }
  void storeEmptyMap(std::wstring const &relative) {
    // The template text marks the stored map, so a test can tell it from the empty legend of a
    // window that opened none.
    MapLegend empty;
    empty.header.headerTemplate = L"stored";
    // An ASSERT in a helper ends only the helper, not the test that called it.
    ASSERT_TRUE(empty.store(JString(file(relative).c_str())));
  }
};

} // namespace

TEST_F(StartUp, TheDeletedDefaultDatabaseIsMadeAgainWithoutAnError) {
  // The options still list the database although its file is gone; this is the case in which the
  // start-up makes it again and shows no message box.
  removeDefaultDatabase();
  writeOptions(listing({L"dbms\\project.mdb"}, {}));
  makeWindow();
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_TRUE(db->isConnected());
  EXPECT_TRUE(Exists(file(L"dbms\\project.mdb")));
  EXPECT_EQ("Created database \"dbms\\project.mdb\".", status());
  EXPECT_EQ("DBMS - " + project(), caption());
  EXPECT_NE(std::string::npos, Narrow(db->infoLabel->getText()).find("Database : project.mdb"));
  // Pending paint messages are worked off first so that the saved picture shows a finished window.
  Settle();
  PumpPending();
  SaveWindowBmp(db->getWindow(), L"dbms_main_window");
}

TEST_F(StartUp, AMissingDatabaseOutsideTheProjectIsReportedThenTheDefaultIsTaken) {
  // A path outside the project is not created. It must give exactly one message box, after which
  // the default database is connected.
  std::wstring gone = tmp.file(L"elsewhere\\gone.mdb");
  writeOptions(listing({gone}, {}));
  makeWindow();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1032)"));
  // A find result of 0 means that the text begins with this message; details may follow it.
  EXPECT_EQ(0u, boxes.lastText().find("Could not connect to database."));
  EXPECT_TRUE(db->isConnected());
  EXPECT_EQ(Narrow(Proj.getProjDir()) + "\\dbms\\project.mdb", Narrow(db->database().GetName()));
}

TEST_F(StartUp, AProjectLockedByAnotherProgramConnectsNothingAndOpensNoMap) {
  // Both lists name something that could be opened, so an empty window proves that the missing
  // lock held the start-up back.
  storeEmptyMap(L"maps\\a.map");
  writeOptions(listing({L"dbms\\project.mdb"}, {L"maps\\a.map"}));
  ScopedValue<bool> locked(Proj.hasLock, false);
  makeWindow();
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  EXPECT_FALSE(db->isConnected());
  EXPECT_TRUE(db->mapPath().isNull());
  EXPECT_TRUE(db->legend.header.headerTemplate.isNull());
  EXPECT_EQ("DBMS - " + project(), caption());
}

TEST_F(StartUp, TheFirstRecentMapIsOpened) {
  storeEmptyMap(L"maps\\a.map");
  writeOptions(listing({}, {L"maps\\a.map"}));
  makeWindow();
  EXPECT_EQ("maps\\a.map", Narrow(db->mapPath()));
  EXPECT_EQ("stored", Narrow(db->legend.header.headerTemplate));
  // Opening a map must not count as a change, or closing the window would ask about saving.
  EXPECT_FALSE(db->legend.modified);
  EXPECT_NE(std::string::npos, Narrow(db->infoLabel->getText()).find("Map Name : a.map"));
}

TEST_F(StartUp, WithoutAProjectOnlyOpenProjectRecentProjectsExitAndAboutAreOffered) {
  // The start-up reads this flag, so it has to be set before the window is made.
  ScopedValue<bool> none(Proj.noProject, true);
  makeWindow();
  EXPECT_EQ("DBMS - No Project Loaded", caption());
  EXPECT_FALSE(db->isConnected());
  HMENU bar = db->getMenu();
  // The entries of File and Help (the other menus are greyed as a whole).
  for (int id : {DB_OPEN_PROJECT, DB_NEW_MAP, DB_OPEN_MAP, DB_IMPORT_MAP, DB_EXPORT_MAP, DB_SAVE_MAP, DB_SAVE_MAP_AS,
                 DB_PRINT_SETUP, DB_PRINT_PREVIEW, DB_PRINT, DB_STORE_METAFILE, DB_STORE_BITMAP, DB_EXIT,
                 DB_PROJECT_INFO, DB_ABOUT}) {
    bool offered = id == DB_OPEN_PROJECT || id == DB_EXIT || id == DB_ABOUT;
    // The comparison works both ways: an entry that is offered must not be grey, and each of the
    // others must be.
    EXPECT_EQ(!offered, Grayed(bar, id)) << id << " " << MenuText(bar, id);
  }
  for (wchar_t const *submenu : {L"Recent Databases", L"Recent Maps"}) {
    int at = 0;
    // A submenu has no command id, so it is looked up by title and its state is asked by position
    // in the menu that holds it.
    HMENU holder = FindSubMenu(bar, submenu, &at);
    ASSERT_NE(nullptr, holder);
    EXPECT_TRUE(GetMenuState(holder, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED) << Narrow(submenu);
  }
  for (int pos = 0; pos < GetMenuItemCount(bar); ++pos) {
    JString title = GetMenuStringW(bar, static_cast<unsigned>(pos), MF_BYPOSITION);
    bool offered = title == L"File" || title == L"Help";
    EXPECT_EQ(!offered, (GetMenuState(bar, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0)
        << Narrow(title);
  }
  int pos = 0;
  HMENU file = FindSubMenu(bar, L"Recent Projects", &pos);
  ASSERT_NE(nullptr, file);
  // Recent Projects has to stay usable, since it is one of the ways out of having no project.
  EXPECT_FALSE(GetMenuState(file, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED);
  EXPECT_FALSE(IsWindowEnabled(db->titleBar()->getWindow()));
  EXPECT_FALSE(IsWindowEnabled(db->mainForm()->getWindow()));
  // The caption survives every sizing of the window.
  ShowWindow(db->getWindow(), SW_MINIMIZE);
  // The caption is checked only after the messages that the change of size left in the queue are
  // handled.
  PumpPending();
  EXPECT_EQ("DBMS - No Project Loaded", caption());
  ShowWindow(db->getWindow(), SW_RESTORE);
  PumpPending();
  EXPECT_EQ("DBMS - No Project Loaded", caption());
}

TEST_F(StartUp, AReplicatedProjectStartsWithoutTheRecentListsAndLosesItsFlag) {
  storeEmptyMap(L"maps\\a.map");
  writeOptions(listing({L"dbms\\old.mdb"}, {L"maps\\a.map"}));
  // Flag 2 is the one the start-up acts on and clears. Flag 4 is set beside it to show that other
  // flags survive.
  Proj.flags |= 2 | 4;
  // The flags must be on disk, because the project is loaded again below to see what the start-up
  // stored.
  ASSERT_TRUE(Proj.storeProject());
  makeWindow();
  EXPECT_TRUE(db->mapPath().isNull());
  EXPECT_EQ(0, DbmsOpt.recentMaps.getCount());
  ASSERT_EQ(1, DbmsOpt.recentDatabases.getCount()); // only the default database the start-up connected
  EXPECT_EQ("dbms\\project.mdb", Narrow(DbmsOpt.recentDatabases[0]));
  ASSERT_TRUE(Proj.loadProject());
  EXPECT_FALSE(Proj.isFlagSet(2));
  EXPECT_TRUE(Proj.isFlagSet(4));
  // Loading into fresh options shows that the emptied list was also written to the file and not
  // just cleared in memory.
  DBMSOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(0, stored.recentMaps.getCount());
}

TEST_F(StartUp, MinimisedTheCaptionIsTheProjectsName) {
  makeWindow();
  EXPECT_EQ("DBMS - " + project(), caption());
  ShowWindow(db->getWindow(), SW_MINIMIZE);
  PumpPending();
  // Minimised, the caption is the bare project name without the DBMS prefix; restoring and
  // maximising must both bring the long form back.
  EXPECT_EQ(Narrow(Proj.getProjName()), caption());
  ShowWindow(db->getWindow(), SW_RESTORE);
  PumpPending();
  EXPECT_EQ("DBMS - " + project(), caption());
  ShowWindow(db->getWindow(), SW_MAXIMIZE);
  PumpPending();
  EXPECT_EQ("DBMS - " + project(), caption());
}

TEST_F(StartUp, ClosingAModifiedMapAsksAndCancelKeepsTheWindow) {
  makeWindow();
  addEntry({1, 2});
  ASSERT_TRUE(db->legend.modified);
  // The answer has to be set up first: SendMessageW returns only when WM_CLOSE has been handled,
  // and the question is asked during that time.
  boxes.answer(IDCANCEL);
  SendMessageW(db->getWindow(), WM_CLOSE, 0, 0);
  PumpPending();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes to the map?", boxes.lastText());
  EXPECT_TRUE(IsWindow(db->getWindow()));
  EXPECT_EQ(0u, app().getExitCode());
}

TEST_F(StartUp, ADatabaseThatCannotBeUpdatedShowsReadOnly) {
  makeWindow();
  // The start-up has already connected the database, so it is released before the file is made
  // read-only and opened afresh.
  db->disconnect();
  std::wstring path = file(L"dbms\\project.mdb");
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  // Connecting still succeeds; the read-only state shows only in the status field, in red, and
  // disconnecting must clear it.
  EXPECT_TRUE(db->connect(JString(path.c_str())));
  EXPECT_EQ("READ ONLY", field(db->readOnlyField));
  EXPECT_EQ(RGB(255, 0, 0), db->getMessageWin()->field(db->readOnlyField)->getBackground());
  db->disconnect();
  EXPECT_EQ("", field(db->readOnlyField));
  EXPECT_NE(std::string::npos, Narrow(db->infoLabel->getText()).find("Database : <none>"));
  // Windows refuses to delete a read-only file, so the attribute is taken off again for whatever
  // removes the test's files.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
