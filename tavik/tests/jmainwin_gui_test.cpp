// Main windows on real windows: the button bar, client form, message window and
// grip in their places, the window class named by the program, the grip hidden
// while maximised, the close refusal while other windows are open, and a whole
// program whose exit code travels from its main window to WinMain.
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/placement.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>

static TestApplication app("Main Window Test");

namespace {

class Main : public JMainWin {
public:
  explicit Main(wchar_t const *name = L"Inspection") : JMainWin(name) {}
  // A width or height of 0 leaves that argument out. The window has no parent, and the caller owns
  // it.
  static Main *make(bool bar, bool message, bool resizable = true, int width = 420, int height = 220) {
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    if (width) list.add(WA_CLIENT_WIDTH, width);
    if (height) list.add(WA_CLIENT_HEIGHT, height);
    list.add(WA_BUTTON_BAR, bar);
    list.add(WA_MESSAGE_BOX, message);
    list.add(WA_RESIZE_BORDER, resizable);
    auto *w = new Main;
    w->init(nullptr, &list);
    return w;
  }
};

class MainWinGui : public ::testing::Test {
protected:
  Main *main = nullptr;
  BoxRecorder boxes;
  void SetUp() override { RegisterToolkitClasses(); }
  // Hands the window to the fixture, which deletes it in TearDown. It is configured before it is
  // shown, and the messages this raises are worked off before the test measures anything.
  void open(Main *w) {
    main = w;
    main->configureAll(false);
    main->show(true);
    Settle();
  }
  void TearDown() override {
    // The application lets go of the window before it is deleted, so it is not left with a pointer
    // to a dead one. main may be null here, which delete accepts.
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }
};

} // namespace

TEST_F(MainWinGui, PartsStandInTheirPlaces) {
  Main *w = Main::make(true, true);
  JWindow *file = w->addPushButton(L"File", SIDE_LEFT);
  JWindow *title = w->addLabel(L"Tube R12 C40", SIDE_LEFT);
  JWindow *live = w->addToggle(L"Live", SIDE_RIGHT);
  // The message window starts with one field, number 0, so the added one is number 1.
  int extra = w->addMessageWin(10, SIDE_RIGHT);
  open(w);

  JButtonBar *bar = w->titleBar();
  JMessageWin *mw = w->getMessageWin();
  JForm *client = w->mainForm();
  JWindow *grip = w->getGrip();
  ASSERT_TRUE(bar && mw && client && grip);
  EXPECT_EQ(1, extra);
  EXPECT_EQ(0, LeftOf(bar));
  EXPECT_EQ(0, TopOf(bar));
  EXPECT_EQ(w->width(), bar->Width());
  // From here the parts are checked as a chain without gaps: the bar's bottom is the form's top,
  // the form's end is the message window's top, and that ends at the window's bottom.
  EXPECT_EQ(BottomOf(bar), TopOf(client));
  EXPECT_EQ(0, LeftOf(client));
  EXPECT_EQ(w->width(), client->Width());
  EXPECT_EQ(TopOf(client) + client->Height(), TopOf(mw));
  EXPECT_EQ(w->height(), BottomOf(mw));
  EXPECT_EQ(0, LeftOf(mw));
  EXPECT_EQ(RightOf(mw), LeftOf(grip)) << "the message window ends at the grip";
  EXPECT_EQ(w->width(), RightOf(grip));
  EXPECT_EQ(w->height(), BottomOf(grip));
  EXPECT_EQ(TopOf(mw), TopOf(grip)) << "the grip's top is the message window's";
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), grip->Width());

  // Button bar: left widgets from its side margin 2, right ones from the right edge.
  EXPECT_EQ(2, LeftOf(file));
  // Neighbours on the bar stand 4 pixels apart.
  EXPECT_EQ(RightOf(file) + 4, LeftOf(title));
  EXPECT_EQ(bar->width() - 2, RightOf(live));
  EXPECT_EQ(4, TopOf(file));
  EXPECT_EQ(file->Height(), live->Height());
  EXPECT_EQ(L"Tube R12 C40", std::wstring(static_cast<JLabel *>(title)->getText()));
  EXPECT_TRUE(w->hasResizeBorder());
  EXPECT_EQ(L"Inspection", std::wstring(w->getCaption()));

  // An error message colours field 0 red. A COLORREF holds blue, green and red from high to low,
  // so 0x0000FF is pure red; the pixel is taken 2 from the right edge at half height.
  w->err_printf(ERRCODE(1, 3), "probe lost");
  Settle(50);
  JProgressBar *f0 = mw->field(0);
  EXPECT_EQ(0x0000FFu, WindowPixel(f0->getWindow(), f0->width() - 2, f0->height() / 2));
  std::wstring shot = SaveWindowBmp(w->getWindow(), L"mainwin");
  EXPECT_FALSE(shot.empty());
}

TEST_F(MainWinGui, WithoutBarOrMessageWindowTheClientFormFillsTheWindow) {
  open(Main::make(false, false));
  EXPECT_EQ(nullptr, main->titleBar());
  EXPECT_EQ(nullptr, main->getMessageWin());
  EXPECT_EQ(nullptr, main->getGrip());
  // Without its bar or message window the adding calls make nothing and say so, with null for a
  // widget and -1 for a field. Callers must check before they use the result.
  EXPECT_EQ(nullptr, main->addPushButton(L"nowhere", SIDE_LEFT)) << "no button bar to put it on";
  EXPECT_EQ(-1, main->addMessageWin(5, SIDE_LEFT));
  EXPECT_EQ(0, LeftOf(main->mainForm()));
  EXPECT_EQ(0, TopOf(main->mainForm()));
  EXPECT_EQ(main->width(), main->mainForm()->Width());
  EXPECT_EQ(main->height(), main->mainForm()->Height());
  main->mprintf("no message window"); // writes nothing, breaks nothing
}

// A grip only goes with a border that can be dragged. Without it the message window runs on to the
// right edge.
TEST_F(MainWinGui, AFixedSizeWindowHasNoGrip) {
  open(Main::make(false, true, false));
  EXPECT_EQ(nullptr, main->getGrip());
  EXPECT_EQ(main->width(), RightOf(main->getMessageWin()));
}

TEST_F(MainWinGui, TheWindowClassIsNamedByTheProgramsPath) {
  open(Main::make(false, false));
  wchar_t className[512] = L"", path[MAX_PATH] = L"";
  GetClassNameW(main->getWindow(), className, 512);
  // The path of the running program is the expected class name, so the test holds wherever the
  // program lies.
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  EXPECT_EQ(std::wstring(path), std::wstring(className));
  WNDCLASSW record = {};
  ASSERT_TRUE(GetClassInfoW(JWNDCLASS::hInst, path, &record));
  EXPECT_EQ(static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS), record.style);
  // The class is already registered when the second window is made, and that must not make its
  // creation fail.
  Main *second = Main::make(false, false);
  GetClassNameW(second->getWindow(), className, 512);
  EXPECT_EQ(std::wstring(path), std::wstring(className)) << "a second main window shares the class";
  delete second;
}

TEST_F(MainWinGui, MaximisingHidesTheGripAndRestoringShowsIt) {
  open(Main::make(true, true));
  JWindow *grip = main->getGrip();
  int size = GetSystemMetrics(SM_CXVSCROLL);
  ShowWindow(main->getWindow(), SW_MAXIMIZE);
  Settle();
  // The grip object stays and only its width goes to 0, so pointers to it remain good through
  // maximising and restoring.
  EXPECT_EQ(0, grip->width());
  EXPECT_EQ(main->width(), RightOf(main->getMessageWin())) << "the message window takes the grip's place";
  ShowWindow(main->getWindow(), SW_RESTORE);
  Settle();
  EXPECT_EQ(size, grip->width());
  EXPECT_EQ(main->width(), RightOf(grip));
}

TEST_F(MainWinGui, ReconfiguringTakesTheNaturalSizeOfTheContent) {
  open(Main::make(true, true));
  main->addPushButton(L"One", SIDE_LEFT);
  JArgList list;
  list.add(WA_WIDTH, 300);
  list.add(WA_HEIGHT, 90);
  JWindow *content = MakeWindow(main->mainForm(), &list);
  main->mainForm()->attachForm(content, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  // Inside out: the form first takes its size from the content, and the window then takes its own
  // from the form. The window opened 420 wide and ends at 300; its height is the bar, the 90 of
  // the content and the message window.
  main->mainForm()->reconfigureContainer();
  main->reconfigureContainer();
  Settle();
  EXPECT_EQ(300, main->mainForm()->width());
  EXPECT_EQ(300, main->width());
  EXPECT_EQ(300, content->Width());
  EXPECT_EQ(main->titleBar()->Height() + 90 + main->getMessageWin()->Height(), main->height());
}

TEST_F(MainWinGui, TitleBarAndClientAreaCanBeDisabled) {
  open(Main::make(true, true));
  JWindow *button = main->addPushButton(L"Go", SIDE_LEFT);
  main->disableTitleBar();
  Settle(50);
  // The bar itself is disabled, while the button on it is asked whether input can reach it, which
  // also depends on the window it stands on.
  EXPECT_FALSE(main->titleBar()->isEnabled());
  EXPECT_FALSE(button->isInputEnabled());
  main->enableTitleBar(true);
  Settle(50);
  EXPECT_TRUE(button->isInputEnabled());
  main->disableClientArea();
  EXPECT_FALSE(main->mainForm()->isEnabled());
  main->enableClientArea(true);
  EXPECT_TRUE(main->mainForm()->isEnabled());
}

TEST_F(MainWinGui, ClosingIsRefusedWhileAnotherWindowIsOpen) {
  open(Main::make(false, true));
  app.setMainWindow(main);
  // A second top-level window is what makes the close be refused. It is the test's to delete,
  // since the fixture only knows main.
  Main *other = Main::make(false, false);
  other->setCaption("Other");
  other->show(true);
  Settle();
  app.close();
  Settle();
  ASSERT_TRUE(IsWindow(main->getWindow()));
  // The refusal shows one message box and leaves the window alive. The count is still 1 after the
  // second close, so that one passed without a box.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Cannot exit while dialogs are open!", boxes.lastText());
  delete other;
  Settle();
  app.close();
  Settle();
  EXPECT_EQ(1u, boxes.count());
  main = nullptr; // the close deleted it
  MSG quit;
  // Takes WM_QUIT out of the queue as well as checking for it, so that it can't end the message
  // loop of a later test.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop is told to end";
}

TEST(MainWinProgram, TheExitCodeTravelsFromTheMainWindowToWinMain) {
  TempDir dir;
  std::wstring reportPath = dir.file(L"report.txt");
  // Runs a separate program, because WinMain's return value can only be seen from outside the
  // process. It is given the report's path and 23, the code it must end with.
  ProgramResult r = RunProgram(Quoted(TestBinDir() + L"\\mainwin_app.exe") + L" " + reportPath + L" 23");
  ASSERT_TRUE(r.started);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(23u, r.exitCode);
  std::vector<uint8_t> bytes = ReadFileBytes(reportPath);
  std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ("restored=1\r\nvisible=1\r\nclass is program path=1\r\nlaid out=1\r\ncaption=Main Window Program\r\n", text);
}

TEST_F(MainWinGui, AWidgetDeletedFromTheButtonBarLeavesItsLists) {
  open(Main::make(true, true));
  JWindow *a = main->addPushButton(L"A", SIDE_LEFT);
  JWindow *b = main->addPushButton(L"B", SIDE_LEFT);
  JWindow *toggle = main->addToggle(L"T", SIDE_RIGHT);
  EXPECT_FALSE(toggle->getModifiedOnChange()) << "a bar toggle marks nothing modified";
  JButtonBar *bar = main->titleBar();
  EXPECT_EQ(2, bar->numLeft());
  delete a;
  delete toggle;
  // Deleting a widget takes it out of the bar's list of its side: of A and B on the left one
  // remains, and the right side, which held only the toggle, is empty.
  EXPECT_EQ(1, bar->numLeft());
  EXPECT_EQ(0, bar->numRight());
  // The list changes at once, but the places are worked out anew only by configuring. B then
  // stands where A was.
  bar->configure(false);
  Settle(50);
  EXPECT_EQ(2, LeftOf(b)) << "the remaining widget moves up to the side margin";
}
