// The main window's menus and commands on real windows: the menu bar and its
// shortcuts as data, the map file commands (Open cancelled, Import answered
// No, Export keeping the modified state), the recent databases and maps
// (five each, Clear Recent DBMS), the selection commands of the map popup,
// UPDATE, Delete All Entries and TubeForge through a stand-in that ends with 1.
#include "dbasefixture.h"
#include <dbms/daoaccess.h>
#include <tavik/jbutton.h>
#include <tavik/jmenu.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/scopedvalue.h>

using namespace dbasefixture;

namespace {

// Runs the main window's commands against a copy of the demo project and checks what they leave in
// the menus, the legend, the model SG, the undo steps and the files. The tests share the Commands
// ground, which loads the project and opens the window before a test body starts. Commands go
// straight to db->commandHandler or to the method behind them. Since a question or a modal dialog
// holds the command up, its answer, DialogDriver or TickSteps has to be in place before the
// command is called.
struct MenuCase {
  int command;
  char const *text;
};

// The text has to match exactly, with the ampersand of the mnemonic and the tab before the
// shortcut. A menu entry renamed or renumbered in the program has to be changed here too.
MenuCase const MENU[] = {
    {54, "Open Project ..."},  {0, "&New Map ...\tCtrl+N"},   {1, "&Open Map ...\tCtrl+O"},
    {4, "Import Map ..."},     {5, "Export Map ..."},         {2, "&Save Map\tCtrl+S"},
    {3, "Save Map &As ..."},   {6, "Print Set&up ..."},       {7, "Print Preview ..."},
    {8, "&Print ...\tCtrl+P"}, {9, "Store &Metafile ..."},    {10, "Store &Bitmap ..."},
    {34, "E&xit ..."},         {35, "Undo\tCtrl+Z"},          {44, "&Deselect All Tubes"},
    {36, "Select All &Tubes"}, {37, "Select All &Symbols"},   {39, "Select &Open Tubes"},
    {43, "Select &Periph"},    {52, "Delete All &Entries"},   {55, "&Clear Recent Projects ..."},
    {56, "Map Full Screen\tEsc"}, {57, "Flip Horizontal"},    {58, "Flip Vertical"},
    {59, "Show Floating ID"},  {60, "&New Database ..."},     {61, "&Open Database ..."},
    {62, "&Close Database"},   {63, "Create &History ..."},   {64, "Upload &Reports ..."},
    {65, "Upload Component ..."}, {66, "Clear Recent DBMS ..."}, {67, "Clear Recent Maps ..."},
    {69, "QuelAdmin ..."},     {70, "TubeForge ..."},         {71, "Convert Reports ..."},
    {72, "Create Desktop Shortcut ..."}, {74, "&Project Info"}, {75, "&About DBMS"},
};

struct AccelCase {
  int command;
  BYTE virt;
  WORD key;
};

// Checked in both directions: each row must be in the window's accelerator table, and the two
// sizes must agree. A shortcut added to the program therefore fails the test until it has a row
// here.
AccelCase const ACCELS[] = {
    {0, FCONTROL | FVIRTKEY, 'N'}, {1, FCONTROL | FVIRTKEY, 'O'}, {2, FCONTROL | FVIRTKEY, 'S'},
    {8, FCONTROL | FVIRTKEY, 'P'}, {35, FCONTROL | FVIRTKEY, 'Z'}, {56, FVIRTKEY, VK_ESCAPE},
};

// MF_BYCOMMAND also searches the submenus, so the handle of the bar is enough. An id that is not
// found leaves the zeroed buffer alone and gives an empty string.
std::string MenuEntry(HMENU menu, int command) {
  wchar_t text[256] = {};
  ::GetMenuStringW(menu, static_cast<UINT>(command), text, 256, MF_BYCOMMAND);
  return Narrow(text);
}

// An entry that notes whether the map update ran while it was applied.
class FlagFill : public TestFill {
public:
  // Static, so that the count is shared by the entry and its clones, whichever of them is applied.
  // A test sets it back to 0 before the run it wants to measure.
  static int seenRunning;
  // Returns a FlagFill again, so that a copy of the entry still counts in apply.
  MapFill *clone() const override { return new FlagFill(*this); }
  bool apply(DBase *d) override {
    seenRunning += MapUpdateRunning ? 1 : 0;
    return TestFill::apply(d);
  }
};
int FlagFill::seenRunning = 0;

class Commands : public DbmsGround {
protected:
  // Plays the program's installation folder; tests that need it point TOLVARAN_DIR here. It can
  // use tmp because the base class is constructed first.
  std::wstring install = tmp.file(L"install");

  void SetUp() override {
    DbmsGround::SetUp();
    // CreateDirectoryW makes one level at a time, so parents come before children; the empty
    // string makes the install folder itself.
    for (wchar_t const *f : {L"", L"\\bin", L"\\user", L"\\user\\map_templates"})
      CreateDirectoryW((install + f).c_str(), nullptr);
    makeWindow();
  }
  // A map with one entry and a header of its own.
  void storeMap(std::wstring const &path, wchar_t const *title) {
    // A legend of its own, so that writing a file leaves the window's legend and its modified flag
    // alone.
    MapLegend l;
    l.header.headerTemplate = title;
    l.entries.add(MakeTestFill({5, 6}, L'M', title));
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(l.store(JString(path.c_str())));
  }
};

} // namespace

TEST_F(Commands, TheMenuBarAndItsShortcuts) {
  HMENU bar = db->getMenu();
  for (MenuCase const &c : MENU) {
    if (c.command == DB_NEW_MAP) continue; // 0 is also every separator's id: by its place below
    EXPECT_EQ(c.text, MenuEntry(bar, c.command)) << c.command;
  }
  HMENU fileMenu = GetSubMenu(bar, 0);
  wchar_t newMap[64] = {};
  GetMenuStringW(fileMenu, 2, newMap, 64, MF_BYPOSITION);
  EXPECT_EQ("&New Map ...\tCtrl+N", Narrow(newMap));
  EXPECT_EQ(static_cast<UINT>(DB_NEW_MAP), GetMenuItemID(fileMenu, 2));
  std::vector<std::string> titles;
  for (int pos = 0; pos < GetMenuItemCount(bar); ++pos)
    titles.push_back(Narrow(::GetMenuStringW(bar, static_cast<unsigned>(pos), MF_BYPOSITION)));
  EXPECT_EQ((std::vector<std::string>{"File", "Edit", "Project", "View", "Database", "Tools", "Util", "Help"}), titles);
  // The project starts without options, so the list holds just the greyed placeholder. Its id 28
  // lies right before 29, the id of the first real map.
  EXPECT_EQ((std::vector<std::string>{"<None>=28(grey)"}), SubmenuItems(bar, L"Recent Maps"));
  EXPECT_TRUE(Grayed(bar, DB_UNDO));

  HACCEL accel = db->getAccel();
  ASSERT_NE(nullptr, accel);
  // With a null buffer the call returns the number of entries, which sizes the table for the
  // second call.
  int n = CopyAcceleratorTableW(accel, nullptr, 0);
  std::vector<ACCEL> table(static_cast<size_t>(n));
  CopyAcceleratorTableW(accel, table.data(), n);
  EXPECT_EQ(static_cast<int>(sizeof ACCELS / sizeof ACCELS[0]), n);
  for (AccelCase const &c : ACCELS) {
    bool found = false;
    for (ACCEL const &a : table)
      found = found || (a.cmd == c.command && (a.fVirt & ~FNOINVERT) == c.virt && a.key == c.key);
    EXPECT_TRUE(found) << c.command;
  }
}

TEST_F(Commands, TheViewMenusChecksFollowTheMap) {
  HMENU bar = db->getMenu();
  db->commandHandler(DB_FLIP_HORIZONTAL);
  // No menu is really opened here, so the message that precedes an opening is sent by hand. The
  // check marks are read only after it, once for the flip switched on and once for it switched
  // off.
  SendMessageW(db->getWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  EXPECT_TRUE(Checked(bar, DB_FLIP_HORIZONTAL));
  EXPECT_FALSE(Checked(bar, DB_FLIP_VERTICAL));
  db->commandHandler(DB_FLIP_HORIZONTAL);
  SendMessageW(db->getWindow(), WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  EXPECT_FALSE(Checked(bar, DB_FLIP_HORIZONTAL));
}

TEST_F(Commands, OpenMapCancelledKeepsTheMapItsFileAndItsModifiedState) {
  storeMap(file(L"maps\\a.map"), L"A");
  db->openMap(JString(L"maps\\a.map"));
  addEntry({1}, L"added");
  ASSERT_TRUE(db->legend.modified);
  // Two things are in the way of the command: first the save question, answered No here, then the
  // file chooser, which the driver cancels.
  boxes.answer(IDNO); // do not save
  DialogDriver chooser(L"", [](HWND dialog) { PressButton(dialog, IDCANCEL); });
  db->commandHandler(DB_OPEN_MAP);
  chooser.join();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes to the map?", boxes.lastText());
  EXPECT_EQ("maps\\a.map", Narrow(db->mapPath()));
  // One entry from a.map and one added. A No that had already thrown the changes away would show
  // as a smaller count.
  EXPECT_EQ(2, db->legend.numEntry());
  EXPECT_TRUE(db->legend.modified);
}

TEST_F(Commands, ImportMapAnsweredNoToTheOverwriteLoadsNothing) {
  ScopedEnv dir(L"TOLVARAN_DIR", install);
  std::wstring chosen = install + L"\\user\\map_templates\\t.map";
  storeMap(chosen, L"template");
  storeMap(file(L"maps\\t.map"), L"the project's");
  // Kept to show that a refused import leaves the project's own t.map as it was, byte for byte.
  // The two files share a name but differ in their header, which tells later which one was loaded.
  std::vector<uint8_t> before = ReadFileBytes(file(L"maps\\t.map"));
  boxes.answer(IDNO);
  db->importMap(JString(chosen.c_str()));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("File already exists.\nDo you wish to overwrite it?", boxes.lastText());
  EXPECT_EQ(0, db->legend.numEntry());
  EXPECT_TRUE(db->mapPath().isNull());
  EXPECT_EQ(before, ReadFileBytes(file(L"maps\\t.map")));

  boxes.answer(IDYES);
  db->importMap(JString(chosen.c_str()));
  ASSERT_EQ(1, db->legend.numEntry());
  EXPECT_EQ("template", Narrow(db->legend.header.headerTemplate));
  EXPECT_EQ("Imported \"" + Narrow(chosen) + "\".", status());
  EXPECT_EQ("maps\\t.map", Narrow(db->mapPath()));
}

TEST_F(Commands, ExportMapKeepsTheModifiedStateAndTheMapsFile) {
  storeMap(file(L"maps\\a.map"), L"A");
  db->openMap(JString(L"maps\\a.map"));
  // Adding an entry sets the modified flag, so the first export runs with it set. The second runs
  // with it cleared by hand, which shows that export neither clears nor sets it.
  addEntry({1});
  std::wstring target = install + L"\\user\\map_templates\\x.map";
  db->exportMap(JString(target.c_str()));
  EXPECT_TRUE(db->legend.modified);
  EXPECT_EQ("maps\\a.map", Narrow(db->mapPath()));
  EXPECT_EQ("Exported \"" + Narrow(target) + "\".", status());
  MapLegend exported;
  ASSERT_TRUE(exported.load(JString(target.c_str())));
  // The entry not yet saved to a.map is exported as well: one from the file plus the one added.
  EXPECT_EQ(2, exported.numEntry());
  db->legend.modified = false;
  db->exportMap(JString(target.c_str()));
  EXPECT_FALSE(db->legend.modified);
}

TEST_F(Commands, SaveMapAsListsTheMapAndNewMapEmptiesTheLegend) {
  addEntry({1, 2});
  db->storeMap(JString(L"maps\\saved.map"));
  EXPECT_EQ("Saved map \"maps\\saved.map\".", status());
  EXPECT_FALSE(db->legend.modified);
  EXPECT_EQ((std::vector<std::string>{"saved.map=29"}), SubmenuItems(db->getMenu(), L"Recent Maps"));
  db->commandHandler(DB_NEW_MAP);
  // No save question, because storing the map had just cleared the modified flag.
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(0, db->legend.numEntry());
  EXPECT_TRUE(db->mapPath().isNull());
  EXPECT_FALSE(db->legend.modified);
  // Tube 1 was covered by the entry; New Map has to take the symbol off the model as well as empty
  // the legend.
  EXPECT_EQ(0, SG[1].symbol);
  EXPECT_EQ(0, db->undoCount());
}

TEST_F(Commands, ClearRecentDbmsAsksNothingAndLeavesAGreyedNone) {
  HMENU bar = db->getMenu();
  EXPECT_EQ((std::vector<std::string>{"project.mdb=23"}), SubmenuItems(bar, L"Recent Databases"));
  db->commandHandler(DB_CLEAR_RECENT_DBMS);
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ((std::vector<std::string>{"<None>=22(grey)"}), SubmenuItems(bar, L"Recent Databases"));
  // Options read afresh from the project's file, so the cleared list was stored and not just
  // dropped from memory.
  DBMSOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(0, stored.recentDatabases.getCount());
}

TEST_F(Commands, RecentListsKeepFiveWithTheirIds) {
  std::wstring source = file(L"dbms\\project.mdb");
  // The window lets go of the database before its file is copied.
  db->disconnect();
  // Six rounds for five places: the newest goes to the front, so db1 and m1 are the ones that fall
  // off the end.
  for (int i = 1; i <= 6; ++i) {
    std::wstring name = L"dbms\\db" + std::to_wstring(i) + L".mdb";
    ASSERT_TRUE(CopyFileW(source.c_str(), file(name).c_str(), FALSE));
    ASSERT_TRUE(db->connect(JString(name.c_str())));
    storeMap(file(L"maps\\m" + std::to_wstring(i) + L".map"), L"m");
    db->openMap(JString((L"maps\\m" + std::to_wstring(i) + L".map").c_str()));
  }
  HMENU bar = db->getMenu();
  EXPECT_EQ((std::vector<std::string>{"db6.mdb=23", "db5.mdb=24", "db4.mdb=25", "db3.mdb=26", "db2.mdb=27"}),
            SubmenuItems(bar, L"Recent Databases"));
  EXPECT_EQ((std::vector<std::string>{"m6.map=29", "m5.map=30", "m4.map=31", "m3.map=32", "m2.map=33"}),
            SubmenuItems(bar, L"Recent Maps"));
  // The ids go by place: 23 + 2 = 25 is db4 in the list above. Opening it moves it to the front,
  // where it takes the id 23.
  db->commandHandler(DB_RECENT_DATABASE_FIRST + 2);
  EXPECT_NE(std::string::npos, Narrow(db->database().GetName()).find("db4.mdb"));
  EXPECT_EQ("db4.mdb=23", SubmenuItems(bar, L"Recent Databases")[0]);
  // 29 + 4 = 33 is m2, which moves to the front. The list is then m2, m6, m5, m4, m3, the order
  // from which the next update starts.
  db->commandHandler(DB_RECENT_MAP_FIRST + 4);
  EXPECT_EQ("maps\\m2.map", Narrow(db->mapPath()));
  // A file deleted goes at the next update of its list, not before.
  DeleteFileW(file(L"maps\\m5.map").c_str());
  EXPECT_EQ(5u, SubmenuItems(bar, L"Recent Maps").size());
  // Opening m6 puts it before m2, and m5, whose file is gone, drops out. The four left are
  // numbered from 29 again without a gap.
  db->openMap(JString(L"maps\\m6.map"));
  EXPECT_EQ((std::vector<std::string>{"m6.map=29", "m2.map=30", "m4.map=31", "m3.map=32"}),
            SubmenuItems(bar, L"Recent Maps"));
  db->commandHandler(DB_CLEAR_RECENT_MAPS);
  EXPECT_EQ((std::vector<std::string>{"<None>=28(grey)"}), SubmenuItems(bar, L"Recent Maps"));
}

TEST_F(Commands, TheSelectionCommandsActOnTheRememberedTubeAndShift) {
  int tube = SG.findTube(2, 3, 0);
  // These two fields are what a right release on the map sets for the popup; here they are set
  // directly.
  db->remembered = tube;
  db->addSelection = false;
  db->commandHandler(DB_SELECT_ROW);
  EXPECT_EQ(20, db->selectedCount());
  // A tube of another row, so adding its row of 20 to the first gives 40, and deselecting it
  // leaves the first row.
  db->remembered = SG.findTube(3, 3, 0);
  db->addSelection = true;
  db->commandHandler(DB_SELECT_ROW);
  EXPECT_EQ(40, db->selectedCount());
  db->commandHandler(DB_DESELECT_ROW);
  EXPECT_EQ(20, db->selectedCount());
  db->addSelection = false;
  db->commandHandler(DB_SELECT_ROW); // replaces the selection
  EXPECT_EQ(20, db->selectedCount());
  // The count is 20 before and after the replacement, so only the two tubes can tell which row is
  // selected.
  EXPECT_TRUE(SG[db->remembered].selected);
  EXPECT_FALSE(SG[tube].selected);
  db->commandHandler(DB_DESELECT_ALL_TUBES);
  EXPECT_EQ(0, db->selectedCount());
  EXPECT_NE(std::string::npos, Narrow(db->countLabel->getText()).find("Selected    :      0"));
  // Select Symbol on a tube without one: the model's warning, the selection unchanged.
  db->commandHandler(DB_SELECT_ALL_TUBES);
  db->commandHandler(DB_SELECT_SYMBOL);
  // All 200 tubes were selected beforehand, so a selection cleared or narrowed by the refused
  // command would show.
  EXPECT_EQ(200, db->selectedCount());
  EXPECT_EQ("(02-1112) This tube does not have a sybmol.", status());
}

TEST_F(Commands, UpdateReappliesTheLegendUnderTheUpdateFlag) {
  db->updateMap();
  EXPECT_EQ("Update Map", Narrow(db->undoLabel()));
  EXPECT_EQ("Done updating map.", status());
  auto *f = new FlagFill;
  f->next = {3, 4, 5};
  db->addLegendEntry(f, true);
  // Set to zero after the entry is added, so that only what the button sets off is counted.
  FlagFill::seenRunning = 0;
  PostClick(db->updateButton);
  // The click is posted, so messages have to be pumped until it has run. The status alone would
  // not be enough to wait for, as the first update ends with the same text.
  ASSERT_TRUE(PumpUntil([&] { return FlagFill::seenRunning > 0 && status() == "Done updating map."; }));
  EXPECT_FALSE(MapUpdateRunning);
  EXPECT_EQ(3, db->legend[0]->tubes.getCount());
  EXPECT_EQ(3, db->symbolCount());
  // One step for each of the two updates; adding the entry between them took none.
  EXPECT_EQ(2, db->undoCount());
  EXPECT_NE(std::string::npos, MenuEntry(db->getMenu(), DB_UNDO).find("Undo Update Map"));
}

TEST_F(Commands, DeleteAllEntriesAsksAndTakesNoSnapshot) {
  addEntry({1});
  addEntry({2});
  boxes.answer(IDNO);
  db->commandHandler(DB_DELETE_ALL_ENTRIES);
  EXPECT_EQ(2, db->legend.numEntry());
  boxes.answer(IDYES);
  db->commandHandler(DB_DELETE_ALL_ENTRIES);
  EXPECT_EQ("Are you sure you want to delete all entries?", boxes.lastText());
  EXPECT_EQ(0, db->legend.numEntry());
  EXPECT_EQ(0, db->symbolCount());
  EXPECT_EQ(0, db->undoCount());
  EXPECT_EQ(0, db->legendTable->numRow());
}

TEST_F(Commands, ATubeForgeThatStoredTheModelReloadsItAndDropsTheMissingTubes) {
  ASSERT_TRUE(CopyFileW((TestBinDir() + L"\\tubeforge_standin.exe").c_str(), (install + L"\\bin\\tubeforge.exe").c_str(),
                        FALSE));
  // The builder's model: the demo's without its last row of 20 tubes.
  std::wstring smaller = tmp.file(L"smaller.cmp");
  SteamGen model = SG;
  // Works on a copy of SG. The last index is computed anew each time, so tubes 199 down to 180 go
  // and 180 remain.
  for (int i = 0; i < 20; ++i) model.tubes.remove(model.numTube() - 1);
  ASSERT_TRUE(model.store(JString(smaller.c_str()), false));
  // Chosen around the cut at 180: 10 and 179, the last one kept, stay; 185 and 199 go. That gives
  // the two tubes left and the two deleted symbols checked below.
  addEntry({10, 179, 185, 199}, L"across");
  db->legend.modified = false; // no save question first
  ScopedEnv dir(L"TOLVARAN_DIR", install);
  ScopedEnv model1(L"TOLVARAN_STANDIN_MODEL", smaller);
  {
    // Any other exit code changes nothing.
    ScopedEnv code(L"TOLVARAN_STANDIN_EXIT", L"0");
    db->commandHandler(DB_TUBEFORGE);
    EXPECT_EQ(200, SG.numTube()); // not read again
    EXPECT_EQ(4, db->legend[0]->tubes.getCount());
    EXPECT_EQ(0u, boxes.count());
  }
  ScopedEnv code(L"TOLVARAN_STANDIN_EXIT", L"1");
  db->commandHandler(DB_TUBEFORGE);
  EXPECT_EQ(180, SG.numTube());
  EXPECT_EQ(2, db->legend[0]->tubes.getCount());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1033)"));
  EXPECT_EQ("2 map symbols were deleted!", boxes.lastText());
  EXPECT_NE(std::string::npos, Narrow(db->countLabel->getText()).find("Tube Count  :    180"));
  EXPECT_EQ(2, db->symbolCount());
}

TEST_F(Commands, ARightReleaseOnTheMapRemembersTheTubeAndShiftForThePopup) {
  int tube = SG.findTube(4, 7, 0);
  MouseEvent release;
  release.kind = Event::MOUSE_RELEASE | Event::MOUSE_RIGHT;
  release.modifiers = Event::MODIFIER_SHIFT;
  // The centre of the tube converted to window coordinates, so that the release hits it at the
  // current scale.
  release.point = JPOINT(db->map->X_to_x(SG[tube].center.x), db->map->Y_to_y(SG[tube].center.y));
  bool shown = false;
  // The popup holds mapMouse up until it closes, so the step that closes it is prepared first. It
  // returns false, to be tried again, until a visible window of the system's menu class #32768
  // exists; EndMenu then closes it with no command chosen.
  TickSteps close({[&] {
    HWND popup = FindWindowW(L"#32768", nullptr);
    if (!popup || !IsWindowVisible(popup)) return false;
    shown = true;
    EndMenu();
    return true;
  }});
  db->mapMouse(db->map, &release);
  EXPECT_TRUE(shown);
  EXPECT_EQ(tube, db->remembered);
  EXPECT_TRUE(db->addSelection);
  // With Ctrl held the map zooms instead: nothing is remembered.
  release.modifiers = Event::MODIFIER_CONTROL;
  // Away from the tube, so a release wrongly taken as one for the popup would not pass for the old
  // tube.
  release.point = JPOINT(0, 0);
  db->mapMouse(db->map, &release);
  EXPECT_EQ(tube, db->remembered);
}
