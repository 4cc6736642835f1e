// The analysis program's main window on real windows, on a copy of the demo
// project: its toggles, panes and clock, the whole menu with its accelerators,
// screens switched by function key, the reduced menu without a project, the
// queue of screen images printed on the test printer, and remote-control
// packets from another thread and another connection applied on the
// user-interface thread in order; the tool windows and editors its toggles and
// menu open, each toggle pressed while its window is open.
#include "../../datamodel/tests/basistest.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/datalinker.h>
#include <basislib/layoutlist.h>
#include <basislib/optionsdlg.h>
#include <basislib/project.h>
#include <basislib/quelmain.h>
#include <basislib/systemoptions.h>
#include "layouttypes.h"
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Exercises one QuelMain window that the whole suite shares, together with the globals behind it:
// screens, data sets, options and services. Tests call the menu and toggle handlers or post
// clicks, then read the status pane, the menu state or the windows that appeared. Calls that run a
// dialog loop need their TickSteps queued beforehand, and posted work needs the test to pump
// messages. Because state outlives a test, whatever a later test depends on is put back at the
// end.
static TestApplication app("Quellaform");

namespace {

// A screen whose acquisition panel records the packets the main window hands it.
class PacketLayout : public ValueLayout {
public:
  // Set by a test to make this screen veto a switch away from it.
  bool refuseChange = false;
  PacketLayout(LayoutType *type) : ValueLayout(type, 0) {}
  // The layout's own address serves as an identity: RecordPacket stores the pointer and the tests
  // compare it, without calling through it.
  AcqPanel *getAcqPanel() override { return reinterpret_cast<AcqPanel *>(this); }
  bool allowScreenChange() override { return !refuseChange; }
};

class PacketType final : public LayoutType {
public:
  JString name() override { return JString(L"Packet Layout"); }
  LayoutMenu *makeMenu(JWindow *) override { return nullptr; }
  // The caller owns the new layout. It goes into a slot of Lay and is deleted by twoScreens or at
  // the end of the suite.
  Layout *makeLayout() override { return new PacketLayout(this); }
};
PacketType packetType;

// What the packet hook saw, copied out so that it can be checked after the packet itself is gone.
struct Received {
  AcqPanel *panel;
  ControlPacketType type;
  int value;
  DWORD thread;
};
// Has no lock: the packets are expected on the user-interface thread, which is also the one that
// reads the list. Packet tests clear it before installing the hook.
std::vector<Received> received;

// Installed as MainServices.acqPanelPacket for the length of a packet test. It notes the calling
// thread as well, so that a packet applied on the sender's thread shows up as a failure.
bool RecordPacket(AcqPanel *panel, ControlPacket &p) {
  received.push_back({panel, p.type, p.payload.ints[0], GetCurrentThreadId()});
  return true;
}

struct MenuCase {
  int command;
  char const *text;
};

// The commands are plain numbers, so renumbering a command fails here. The part of a text after
// the tab is the key shown beside the item; the keys that really work are checked through ACCELS.
MenuCase const MENU[] = {
    {0, "&Open Project ...\tCtrl+O"}, {2, "Print Set&up ..."}, {1, "&Print Screen\tCtrl+P"},
    {3, "Force Page &Eject\tCtrl+E"}, {15, "E&xit ..."}, {16, "&Defect List ..."},
    {17, "&Landmarks ..."}, {18, "&Screens ..."}, {19, "&Report Macros ..."}, {20, "Lookup &Tables ..."},
    {21, "&Clear Recent Projects"}, {26, "&Use Tool Tips\tF11"}, {22, "&QuelAdmin ..."}, {24, "&DBMS ..."},
    {25, "&TubeForge ..."}, {23, "&Show DLL List ..."}, {44, "&Logon ..."}, {47, "&Save Balance"},
    {30, "Reload Component"}, {45, "Balance\tSpace"}, {46, "Recall Balance"}, {28, "Null Center Point\tF9"},
    {29, "Show Balance\tF10"}, {32, "Scroll Up\tUp"}, {33, "Scroll Down\tDown"}, {34, "Scroll Up Fast\tShift+Up"},
    {35, "Scroll Down Fast\tShift+Down"}, {36, "Page Down\tPage Down"}, {37, "Page Up\tPage Up"},
    {38, "Increase Speed\t+"}, {39, "Decrease Speed\t-"}, {40, "Start Of Tube\tShift+Home"},
    {41, "End Of Tube\tShift+End"}, {42, "Next Tube\tShift+Right"}, {43, "Prev Tube\tShift+Left"},
    {31, "Create Desktop Shortcut"}, {65, "&Project Info"}, {66, "&About Quellaform"},
};

struct AccelCase {
  int command;
  BYTE virt;
  WORD key;
};

// Screen commands run from 48 (F1) to 55 (F8) and on from 56 (Alt+F1) to 63 (Alt+F8); the ends of
// both runs are listed. The '+' and '-' entries have no FVIRTKEY, so they match the typed
// character instead of a key code.
AccelCase const ACCELS[] = {
    {0, FCONTROL | FVIRTKEY, 'O'},  {1, FCONTROL | FVIRTKEY, 'P'},    {3, FCONTROL | FVIRTKEY, 'E'},
    {26, FVIRTKEY, VK_F11},          {48, FVIRTKEY, VK_F1},            {55, FVIRTKEY, VK_F8},
    {56, FALT | FVIRTKEY, VK_F1},    {63, FALT | FVIRTKEY, VK_F8},     {45, FVIRTKEY, VK_SPACE},
    {28, FVIRTKEY, VK_F9},           {29, FVIRTKEY, VK_F10},           {32, FVIRTKEY, VK_UP},
    {34, FSHIFT | FVIRTKEY, VK_UP},  {36, FVIRTKEY, VK_NEXT},          {37, FVIRTKEY, VK_PRIOR},
    {38, 0, '+'},                    {39, 0, '-'},                     {40, FSHIFT | FVIRTKEY, VK_HOME},
    {42, FSHIFT | FVIRTKEY, VK_RIGHT}, {43, FSHIFT | FVIRTKEY, VK_LEFT},
};

// Searching by command also looks into submenus. An unknown command leaves the text empty.
std::string MenuText(HMENU menu, int command) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(command), text, 256, MF_BYCOMMAND);
  return Narrow(text);
}

// GetMenuState gives all bits set for an unknown command, so a missing item counts as grayed too.
// That the items exist is checked by MenuTextsAndCommands.
bool Grayed(HMENU menu, int command) {
  return (GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

class QuelMainGui : public ::testing::Test {
protected:
  static QuelMain *main;

  // Runs once before the first test. The window classes, curve and channel types and data sets are
  // set up before the main window is made, and the window then stays for the whole suite.
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    DataSet::init();
    JArgList list = WindowArgs(20, 20, 760, 480, true);
    list.add(WA_BUTTON_BAR, true);
    main = MakeQuelMain(L"QuelMain", &list);
    app.setMainWindow(main);
    main->show(true);
    Settle();
  }
  static void TearDownTestSuite() {
    // The application lets go of the window before it is deleted, so that it keeps no pointer to a
    // dead one.
    app.setMainWindow(nullptr);
    delete main;
    main = nullptr;
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    PumpPending();
  }
  std::string status() { return Narrow(main->getMessageWin()->field(0)->getText()); }
  // Screens 1 and 2 of the packet layout, the rest invalid.
  void twoScreens() {
    // Clears whatever an earlier test left in the slots. Deleting a null slot does nothing, and
    // the null afterwards keeps a slot from being deleted twice.
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    for (int i = 0; i < 2; ++i) {
      Lay[i] = packetType.makeLayout();
      Lay[i]->name.set("Screen %c", 'A' + i);
    }
    Lay.setIndex(0);
    main->makeLayouts(true);
  }
};
QuelMain *QuelMainGui::main = nullptr;

// Visible top-level windows of this thread other than the main window.
BOOL CALLBACK CollectOther(HWND h, LPARAM p) {
  // Mp may be null when there is no main window, in which case no window is left out.
  if (IsWindowVisible(h) && (!Mp || h != Mp->getWindow())) reinterpret_cast<std::vector<HWND> *>(p)->push_back(h);
  return TRUE;
}

std::vector<HWND> OtherWindows() {
  std::vector<HWND> found;
  // The enumeration ends before this call returns, so the callback can fill the local vector
  // through its parameter.
  EnumThreadWindows(GetCurrentThreadId(), &CollectOther, reinterpret_cast<LPARAM>(&found));
  return found;
}

// A visible top-level window of this thread whose title starts with the prefix.
struct TitleSearch {
  std::wstring prefix;
  HWND found;
};

// Stops at the first match by returning FALSE. A title shorter than the prefix simply compares
// unequal.
BOOL CALLBACK MatchTitle(HWND h, LPARAM p) {
  auto *s = reinterpret_cast<TitleSearch *>(p);
  wchar_t title[256] = {};
  GetWindowTextW(h, title, 256);
  if (IsWindowVisible(h) && std::wstring(title).compare(0, s->prefix.size(), s->prefix) == 0) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

HWND FindTitled(std::wstring const &prefix) {
  TitleSearch search{prefix, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &MatchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs open() and, inside whatever loop runs then, waits for the window
// titled `prefix`, notes the toggle's state while it shows and closes it.
void OpenAndClose(BoxRecorder &boxes, std::wstring const &prefix, std::function<void()> const &open,
                JToggleButton *toggle) {
  HWND seen = nullptr;
  bool pressedWhileOpen = false;
  // Ten seconds, less than the fifteen of the pump below, so that the step still gets to close a
  // wrong window before the pump gives up. For a modal window this is also what lets open()
  // return.
  DWORD giveUp = GetTickCount() + 10000;
  TickSteps steps({[&] {
    seen = FindTitled(prefix);
    if (!seen && GetTickCount() < giveUp) return false;
    if (!seen) {
      // Whatever opened instead is closed, so that the test goes on.
      for (HWND other : OtherWindows()) {
        wchar_t title[256] = {};
        GetWindowTextW(other, title, 256);
        ADD_FAILURE() << "instead: \"" << Narrow(title) << "\"";
        PostMessageW(other, WM_CLOSE, 0, 0);
      }
      return true;
    }
    // Read before the close is posted, since closing the window releases the toggle.
    pressedWhileOpen = toggle && toggle->getState() != 0;
    PostMessageW(seen, WM_CLOSE, 0, 0);
    return true;
  }});
  // A modal window is already closed when this returns. A modeless one returns at once, and the
  // pump below then runs the steps.
  open();
  EXPECT_TRUE(PumpUntil([&] { return steps.done(); }, 15000)) << Narrow(prefix.c_str());
  // The one box accepted on the way out is the question about saving. The list is then cleared so
  // that the next window starts from none.
  for (auto const &box : boxes.all())
    EXPECT_EQ(box.text, L"Do you wish to save changes?") << Narrow(prefix.c_str()) << ": " << Narrow(box.text);
  boxes.clear();
  ASSERT_NE(seen, nullptr) << Narrow(prefix.c_str());
  // Closing may destroy the window or just hide it; either will do.
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(seen) || !IsWindowVisible(seen); }, 10000));
  if (toggle) {
    EXPECT_TRUE(pressedWhileOpen) << Narrow(prefix.c_str());
    EXPECT_TRUE(PumpUntil([&] { return toggle->getState() == 0; }, 5000)) << Narrow(prefix.c_str());
  }
}

// Calls the handler directly, without a click on the button, so the pressed state has to be set by
// hand first. The event carries the left mouse button.
void PressToggle(JToggleButton *t) {
  t->setState(1);
  ToggleButtonEvent e(t, true, 0, Event::MOUSE_LEFT);
  Mp->toggleHandler(t, &e);
}

} // namespace

TEST_F(QuelMainGui, TitleBarPanesAndClock) {
  EXPECT_EQ(Mp, main);
  for (JToggleButton *t : {main->tlistToggle, main->reportToggle, main->compareToggle, main->summaryToggle,
                           main->messageToggle, main->setupToggle, main->curveToggle, main->autoLocToggle,
                           main->optionsToggle, main->screeningToggle})
    EXPECT_TRUE(t && t->isMapped());
  // These two toggles are shown according to the options, so they are compared with the option and
  // not with a fixed value.
  EXPECT_EQ(main->historyToggle->isMapped(), Optn.useHistory);
  EXPECT_EQ(main->listenToggle->isMapped(), Optn.useTcpController);
  EXPECT_EQ(main->getMessageWin()->numFields(), 4);
  // The clock pane may still be empty here, so messages are pumped until it has text.
  EXPECT_TRUE(PumpUntil([&] { return main->getMessageWin()->field(QuelMain::CLOCK_PANE)->getText().notNull(); }, 3000));
  EXPECT_EQ(Narrow(main->locLabel->getText()), "LOC");
  main->labelLoc(); // no file read: no location, the label keeps its name
  EXPECT_EQ(Narrow(main->locLabel->getText()), "LOC");
  SaveWindowBmp(main->getWindow(), L"quelmain");
}

TEST_F(QuelMainGui, MenuTextsAndCommands) {
  HMENU menu = main->getMenu();
  ASSERT_NE(menu, nullptr);
  for (auto const &c : MENU) EXPECT_EQ(MenuText(menu, c.command), c.text) << c.command;
  char const *tops[] = {"&File", "&Edit", "&View", "&Screen", "&Tools", "&Util", "&Help"};
  ASSERT_EQ(GetMenuItemCount(menu), 7);
  for (int i = 0; i < 7; ++i) {
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    EXPECT_EQ(Narrow(text), tops[i]);
  }
  int pos = 0;
  // FindSubMenu returns the menu that holds the entry and writes the entry's position; the popup
  // itself comes from GetSubMenu.
  HMENU file = FindSubMenu(menu, L"Recent Projects", &pos);
  ASSERT_NE(file, nullptr);
  EXPECT_NE(GetSubMenu(file, pos), nullptr);
}

TEST_F(QuelMainGui, AcceleratorTable) {
  HACCEL accel = main->getAccel();
  ASSERT_NE(accel, nullptr);
  ACCEL table[128];
  int n = CopyAcceleratorTableW(accel, table, 128);
  for (auto const &c : ACCELS) {
    bool found = false;
    // The order of the table does not matter. FNOINVERT is masked out because it has no part in
    // which key is matched.
    for (int i = 0; i < n; ++i)
      if (table[i].cmd == c.command && (table[i].fVirt & ~FNOINVERT) == c.virt && table[i].key == c.key) found = true;
    EXPECT_TRUE(found) << c.command;
  }
}

// Command 48 plus the index selects a screen: 49 gives index 1, and 56 gives index 8, which the
// message calls screen 9.
TEST_F(QuelMainGui, FunctionKeysSwitchScreens) {
  twoScreens();
  main->menuHandler(49, 0); // F2, as the accelerator table delivers it
  ASSERT_EQ(Lay.getIndex(), 1);
  EXPECT_EQ(status(), "Set screen \"Screen B\".");
  EXPECT_TRUE(IsMenuItemChecked(main->getMenu(), 49));
  EXPECT_FALSE(IsMenuItemChecked(main->getMenu(), 48));

  main->menuHandler(56, 0); // Alt+F1: screen 9 is empty
  EXPECT_EQ(Lay.getIndex(), 1);
  EXPECT_NE(status().find("Screen 9 is not valid."), std::string::npos) << status();

  // The veto belongs to the current screen, the one being left, so the index stays at 1 although
  // Screen A is valid.
  static_cast<PacketLayout *>(Lay[1])->refuseChange = true;
  main->menuHandler(48, 0);
  EXPECT_EQ(Lay.getIndex(), 1);
  EXPECT_EQ(status(), "Set screen \"Screen B\".");
  static_cast<PacketLayout *>(Lay[1])->refuseChange = false;
  main->menuHandler(48, 0);
  EXPECT_EQ(Lay.getIndex(), 0);
}

TEST_F(QuelMainGui, ScreenMenuListsOnlyValidScreens) {
  twoScreens();
  int pos = 0;
  HMENU holder = FindSubMenu(main->getMenu(), L"Screen", &pos);
  ASSERT_NE(holder, nullptr);
  HMENU screens = GetSubMenu(holder, pos);
  // Empty slots get no item, so two screens make exactly two entries.
  ASSERT_EQ(GetMenuItemCount(screens), 2);
  EXPECT_EQ(MenuText(screens, 48), "Screen A\tF1");
  EXPECT_EQ(MenuText(screens, 49), "Screen B\tF2");
}

TEST_F(QuelMainGui, ScrollSpeedNeverFallsBelowOne) {
  // From 2 the first step down gives 1 and the second leaves it there; the step up then gives 2
  // again.
  main->scrollSpeed = 2;
  main->menuHandler(CMD_SPEED_DOWN, 0);
  main->menuHandler(CMD_SPEED_DOWN, 0);
  EXPECT_EQ(main->scrollSpeed, 1);
  EXPECT_EQ(status(), "Scroll speed is 1.");
  main->menuHandler(CMD_SPEED_UP, 0);
  EXPECT_EQ(status(), "Scroll speed is 2.");
  main->scrollSpeed = 20;
}

// Needs an empty image queue, so a test that stores images has to get them printed before it ends.
TEST_F(QuelMainGui, ForcePageEjectWithNothingQueuedWarns) {
  BoxRecorder boxes;
  main->menuHandler(CMD_PAGE_EJECT, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastText().find("No images to dump."), std::string::npos);
}

TEST_F(QuelMainGui, TwoImagesPerPagePrintOnTheSecondPress) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  int saved = Optn.imagesPerPage;
  // With two images a page, the first press only stores one (count 1); the second fills the page,
  // prints it and brings the count back to 0.
  Optn.imagesPerPage = 2;
  main->dumpScreen();
  EXPECT_EQ(main->getDumpCount(), 1);
  EXPECT_EQ(status(), "Stored image 1 of 2.");
  main->dumpScreen();
  EXPECT_EQ(main->getDumpCount(), 0);
  EXPECT_EQ(status(), "Printing done.");
  Optn.imagesPerPage = saved;
  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"Screen", 1);
  ASSERT_EQ(pdfs.size(), 1u);
  // Both images share one page.
  EXPECT_EQ(pdfs[0].pages, 1);
  JString name = Proj.getProjName();
  std::string title = "Project=" + Narrow(name);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"quelmain_screens", {{1, title}, {1, "File="}}));
  RemovePdfs(pdfs);
}

TEST_F(QuelMainGui, ReducedMenuWithoutAProject) {
  bool saved = Proj.noProject;
  // Only the flag is changed; the demo project stays loaded, which makes it possible to undo the
  // reduced state below.
  Proj.noProject = true;
  main->disableProject();
  HMENU menu = main->getMenu();
  EXPECT_FALSE(Grayed(menu, CMD_OPEN_PROJECT));
  EXPECT_FALSE(Grayed(menu, CMD_EXIT));
  EXPECT_FALSE(Grayed(menu, CMD_ABOUT));
  for (int command : {CMD_PRINT_SCREEN, CMD_PRINT_SETUP, CMD_PAGE_EJECT, CMD_LOGON, CMD_SAVE_BALANCE})
    EXPECT_TRUE(Grayed(menu, command)) << command;
  int pos = 0;
  ASSERT_EQ(FindSubMenu(menu, L"Recent Projects", &pos) != nullptr, true);
  HMENU file = GetSubMenu(menu, 0);
  // A popup entry has no command to look it up by, so its state is read by position within the
  // File menu.
  EXPECT_FALSE(GetMenuState(file, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED); // Edit
  EXPECT_FALSE(GetMenuState(menu, 5, MF_BYPOSITION) & MF_GRAYED); // Util
  EXPECT_EQ(Narrow(main->captionText()), "Tolvaran - No Project Loaded");
  SaveWindowBmp(main->getWindow(), L"quelmain_no_project");
  // Undoes disableProject piece by piece, since the following tests use the same window.
  Proj.noProject = saved;
  EnableMenu(menu, true);
  main->enableTitleBar(true);
  main->enableClientArea(true);
}

TEST_F(QuelMainGui, PacketsFromAThreadAndFromTheLinkReachThePanelInOrder) {
  twoScreens();
  received.clear();
  MainServices.acqPanelPacket = &RecordPacket;
  // Port 0 lets the system choose a free port, which listeningPort then reports.
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", L"0");
  main->openController(main);
  int port = main->listeningPort();
  ASSERT_GT(port, 0);
  // One thread sends all four packets one after the other, three straight to the handler and the
  // last over the connection, so the order of arrival is fixed.
  std::thread other([port] {
    for (int i = 0; i < 3; ++i) {
      ControlPacket p(CONTROL_TESTERS_ON);
      p.payload.ints[0] = i;
      Mp->controlPacketHandler(p);
    }
    ControlPacket p(CONTROL_START_STOP);
    p.payload.ints[0] = 1;
    wchar_t address[32];
    swprintf(address, 32, L"127.0.0.1:%d", port);
    JString reply;
    p.send(JString(address), reply);
  });
  // Pumping comes before the join: the packets are applied by this thread, and the sender may be
  // waiting for it.
  bool all = PumpUntil([] { return received.size() >= 4; }, 10000);
  other.join();
  main->closeController();
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", nullptr);
  MainServices.acqPanelPacket = nullptr;
  // Checked after the clean-up, because a failed ASSERT leaves the test at once and would leave
  // the hook and the port variable set.
  ASSERT_TRUE(all);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].type, CONTROL_TESTERS_ON);
    EXPECT_EQ(received[i].value, i);
  }
  EXPECT_EQ(received[3].type, CONTROL_START_STOP);
  for (auto const &r : received) {
    EXPECT_EQ(r.thread, GetCurrentThreadId());
    EXPECT_EQ(r.panel, Lay[Lay.getIndex()]->getAcqPanel());
  }
}

TEST_F(QuelMainGui, ListeningStoresTheOptionOnlyWhenItChanges) {
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", L"0");
  bool saved = Optn.listenOn;
  Optn.listenOn = false;
  // With the file gone, its presence after the next call proves that the option was stored.
  DeleteFileW(L"config\\system\\system.opt");
  main->listenForController(true);
  EXPECT_TRUE(main->isOpen());
  EXPECT_TRUE(main->listenToggle->getState());
  EXPECT_NE(GetFileAttributesW(L"config\\system\\system.opt"), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(L"config\\system\\system.opt");
  // Listening is already on, so nothing is written and the deleted file stays away.
  main->listenForController(true);
  EXPECT_EQ(GetFileAttributesW(L"config\\system\\system.opt"), INVALID_FILE_ATTRIBUTES);
  main->listenForController(false);
  EXPECT_FALSE(main->isOpen());
  EXPECT_FALSE(Optn.listenOn);
  // Restores the option both in memory and in the file, which the test deleted and rewrote.
  Optn.listenOn = saved;
  Optn.store();
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", nullptr);
}

TEST_F(QuelMainGui, RestoresTheSavedCalFileAndRange) {
  twoScreens();
  BoxRecorder boxes;
  SystemState saved = main->state;
  // Index 1 is Screen B. Data set 1 is to reopen cal 1 at file 0 with the range 30 and 40, which
  // come back as liss_before and liss_after.
  main->state.screen = 1;
  main->state.dset[0].cal = 1;
  main->state.dset[0].file = 0;
  main->state.dset[0].lissFirst = 30;
  main->state.dset[0].lissLast = 40;
  main->state.dset[1].cal = 4242; // no such cal: data set 2 stays empty
  main->state.dset[1].file = 0;
  main->restoreState();
  EXPECT_EQ(Lay.getIndex(), 1);
  EXPECT_EQ(Dset[0]->cal.cal_num, 1);
  EXPECT_TRUE(Dset[0]->cal.isOpen());
  EXPECT_EQ(Dset[0]->cur_file, 0);
  EXPECT_EQ(Dset[0]->liss_before, 30);
  EXPECT_EQ(Dset[0]->liss_after, 40);
  EXPECT_FALSE(Dset[1]->cal.isOpen());
  main->state = saved;
}

TEST_F(QuelMainGui, PacketsFromAnotherProcessReachThePanel) {
  twoScreens();
  received.clear();
  MainServices.acqPanelPacket = &RecordPacket;
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", L"0");
  main->openController(main);
  // Cleared as soon as the port is open, so the child does not inherit it; the child gets the real
  // port on its command line.
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", nullptr);
  wchar_t line[512];
  swprintf(line, 512, L"\"%ls\\control_sender.exe\" %d 3", TestBinDir().c_str(), main->listeningPort());
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION info = {};
  // CreateProcessW may write to the command line, so it has to be a writable array and not a
  // literal.
  ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info));
  // Messages are pumped until the packets are in; waiting for the process first would block the
  // thread that applies them.
  bool all = PumpUntil([] { return received.size() >= 3; }, 15000);
  WaitForSingleObject(info.hProcess, 15000);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  main->closeController();
  MainServices.acqPanelPacket = nullptr;
  ASSERT_TRUE(all);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(received[i].value, i);
    EXPECT_EQ(received[i].thread, GetCurrentThreadId());
  }
}

TEST_F(QuelMainGui, LoweringImagesPerPageInTheOptionsPrintsTheQueue) {
  SystemState savedState = main->state;
  SystemOptions saved = Optn;
  // At four a page, three images stay queued. Lowering the number to two leaves more queued than a
  // page holds, so they are printed at once.
  Optn.imagesPerPage = 4;
  for (int i = 0; i < 3; ++i) main->dumpScreen();
  ASSERT_EQ(main->getDumpCount(), 3);
  BoxRecorder boxes;
  TickSteps steps({[&] {
    OptionsDlg *d = OpenDialog<OptionsDlg>(L"Options");
    if (!d) return false;
    d->getControls().imagesPerPage->setValue(2);
    // A value set from code is followed by the notification and the modified mark by hand, as no
    // typing brings them about.
    d->getControls().imagesPerPage->changeNotify();
    d->getControls().imagesPerPage->setIsModified(true);
    PostClick(d->getOkButton());
    return true;
  }});
  // Returns after the step has clicked OK, so the steps must be queued before it.
  EditSystemOptions(main, nullptr);
  EXPECT_EQ(main->getDumpCount(), 0);
  EXPECT_EQ(Optn.imagesPerPage, 2);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(),
            "The number of images per pages was decreased.\nThe existing images are being sent to the printer.");
  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"Screen", 1);
  ASSERT_EQ(pdfs.size(), 1u);
  // Three images on a single page: at the new two a page they would have needed two.
  EXPECT_EQ(pdfs[0].pages, 1);
  RemovePdfs(pdfs);
  Optn = saved;
  Optn.store();
  main->state = savedState;
}

// The data-file dialogs from the title-bar toggles and the menu: each opens
// over the main window (for data set 1 from the left button) and is closed
// again by its Cancel.
TEST_F(QuelMainGui, TogglesAndMenuOpenTheDataFileDialogs) {
  BoxRecorder boxes;
  DataSet *ds = Dset[0];
  ASSERT_TRUE(OpenDemoCal(*ds));
  struct Opening {
    JToggleButton *toggle; // null: the menu command
    wchar_t const *className;
    std::string caption;
  } openings[] = {{main->tlistToggle, L"TlistDlg", ""},
                  {main->messageToggle, L"MessageDlg", ""},
                  {main->setupToggle, L"SetupDlg", ""},
                  {nullptr, L"BalanceDlg", ""}};
  for (Opening &o : openings) {
    // The dialog is recognised by its type, not its title, because the title is what gets checked
    // afterwards. Windows that are not a JDialog give null and the walk goes on.
    TickSteps steps({[&] {
      JDialog *d = nullptr;
      for (HWND w = GetTopWindow(nullptr); w && !d; w = GetWindow(w, GW_HWNDNEXT))
        if (IsWindowVisible(w) && w != main->getWindow()) d = dynamic_cast<JDialog *>(WindowFromHandle(w));
      if (!d) return false;
      wchar_t text[256] = {};
      GetWindowTextW(d->getWindow(), text, 255);
      o.caption = Narrow(text);
      PostClick(d->getCancelButton());
      return true;
    }});
    if (o.toggle) {
      // The click is posted, so it takes effect while pumping; the wait ends once the dialog was
      // cancelled and the toggle is up again.
      PostClick(o.toggle);
      EXPECT_TRUE(PumpUntil([&] { return steps.done() && !o.toggle->getState(); }, 15000)) << Narrow(o.className);
    } else {
      // The menu command returns after its dialog has closed, so the step is already done.
      main->menuHandler(CMD_SHOW_BALANCE, 0);
      EXPECT_TRUE(steps.done());
    }
  }
  EXPECT_EQ(openings[0].caption, "TLIST 1 - Tolvaran ecdata\\");
  EXPECT_EQ(openings[1].caption.substr(0, 13), "New Message 1");
  EXPECT_EQ(openings[2].caption.substr(0, 7), "Setup -");
  EXPECT_EQ(openings[3].caption, "Balance - DSET 1");
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.lastText() : std::string());
  ds->closeCal();
}

// The loaders are function pointers in MainServices that must be filled in once the main window
// exists.
TEST_F(QuelMainGui, LoadersAreSet) {
  EXPECT_NE(MainServices.loadTesterTypes, nullptr);
  EXPECT_NE(MainServices.loadPusherTypes, nullptr);
  EXPECT_NE(MainServices.loadLandmarkOptions, nullptr);
  EXPECT_NE(MainServices.loadReportMacros, nullptr);
}

TEST_F(QuelMainGui, ToggleOpensItsWindowAndIsReleasedWhenItCloses) {
  BoxRecorder boxes;
  ASSERT_TRUE(OpenDemoCal(*Dset[0]));
  // The windows below work on the data set's current file, so one is read first, with its setup
  // and without history.
  ASSERT_TRUE(Dset[0]->readFile(3, DataSet::READ_LOAD_SETUP | DataSet::READ_NO_HISTORY));
  struct Case {
    JToggleButton *toggle;
    wchar_t const *title;
  } const cases[] = {
      {main->summaryToggle, L"Summary"},   {main->curveToggle, L"Curve"},     {main->autoLocToggle, L"Auto Loc 1"},
      {main->historyToggle, L"History"},   {main->reportToggle, L"Report 1"}, {main->compareToggle, L"Compare"},
  };
  for (auto const &c : cases) {
    ASSERT_NE(c.toggle, nullptr) << Narrow(c.title);
    // PressToggle goes to the handler directly, so a toggle that the options hide can be tried as
    // well.
    OpenAndClose(boxes, c.title, [&] { PressToggle(c.toggle); }, c.toggle);
  }
  Dset[0]->closeCal();
}

// No toggle belongs to these commands, so OpenAndClose gets null and skips the checks of the
// pressed state.
TEST_F(QuelMainGui, MenuEditorsOpenTheirDialogs) {
  BoxRecorder boxes;
  struct Case {
    int command;
    wchar_t const *title;
  } const cases[] = {
      {CMD_DEFECT_LIST, L"Defect List"}, {CMD_LANDMARKS, L"Landmarks"}, {CMD_REPORT_MACROS, L"Edit Macros"},
  };
  for (auto const &c : cases)
    OpenAndClose(boxes, c.title, [&] { main->menuHandler(c.command, 0); }, nullptr);
}

TEST_F(QuelMainGui, TheCaptionFollowsTheFileRead) {
  ASSERT_TRUE(OpenDemoCal(*Dset[0]));
  ASSERT_TRUE(Dset[0]->readFile(3, DataSet::READ_LOAD_SETUP | DataSet::READ_NO_HISTORY));
  wchar_t shown[512] = {};
  GetWindowTextW(main->getWindow(), shown, 512);
  std::string caption = Narrow(shown);
  // Built from cur_file, not from the 3 passed to readFile. The space at the end keeps "File=1"
  // from matching "File=12".
  std::string expected = "Cal=1 File=" + std::to_string(Dset[0]->cur_file) + " ";
  EXPECT_NE(std::string::npos, caption.find(expected)) << caption;
  EXPECT_EQ(Narrow(main->captionText()), caption);
  // The location label names where the file was opened (the demo's landmarks are located).
  DataSet *ds = Dset[0];
  ASSERT_TRUE(ds->cur_loc.landmark.notNull());
  JString place;
  // The plus sign in the format always writes a sign: a landmark X with offset 0.5 gives "X+0.50".
  place.set("%S%+.2f", &ds->cur_loc.landmark, static_cast<double>(ds->cur_loc.offset));
  EXPECT_EQ(place, main->locLabel->getText());
  // An acquisition's configuration: caption and views name its tube.
  TolvaranHeader tester = ds->header;
  // Changes a copy of the header; the data set learns of row 7 and column 9 through setConfig, and
  // the caption shows the column as TUB.
  tester.row = 7;
  tester.col = 9;
  ds->setConfig(tester, 500);
  GetWindowTextW(main->getWindow(), shown, 512);
  EXPECT_NE(std::string::npos, Narrow(shown).find("ROW=7  TUB=9")) << Narrow(shown);
  // Leaves the shared data set closed for whatever runs next.
  ds->closeCal();
}
