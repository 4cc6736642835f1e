// Dialogs on real windows: the parts in their places, OK and Cancel by mouse,
// Return and the close box, the toggle button that opened a dialog, the modal
// loop that withholds input from other windows while paint and timers go on,
// and the placement saved as "Dialog Rect" and used again.
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdialog.h>
#include <tavik/jgrid.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jregistry.h>
#include <tavik/jtimer.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <testsupport/placement.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>
#include <string>
#include <vector>

// Each test runs a dialog to its end and then checks what it left behind. ShowModal and ShowDialog
// block the test in a nested message loop, so the work is queued beforehand as steps of a Script,
// whose timer fires inside that loop. Steps post messages instead of calling handlers, so the
// input passes through the loop being tested. A step has to end the dialog or post the quit
// message, or the call would not return. Results outlive the dialog in the fixture's DialogReport
// and in the counters of the main window.
static TestApplication app("Dialog Test");

// What a dialog saw, kept beyond its deletion.
struct DialogReport {
  int oks = 0, cancels = 0;
  std::vector<unsigned> commands;
  bool shiftedAtOk = false;
  bool deleted = false;
};

// Dialog classes stand outside any namespace: their names key the saved placement.
class ProbeDialog : public JDialog {
public:
  JWindow *field = nullptr; // a widget of the first tab group
  JToggleButton *check = nullptr;
  // Borrowed: it must outlive the dialog, because the destructor still writes to it.
  DialogReport *report;

  // The border style goes in through init, and the client form is used only after init. The check
  // box hangs below the field and is tied to the bottom edge, so the two stacked widgets set the
  // natural height of the form.
  ProbeDialog(JWindow *owner, DialogReport *r, int flags, bool resizable = false)
      : JDialog(owner, L"Probe Settings", flags), report(r) {
    JArgList list;
    if (resizable) list.add(WA_RESIZE_BORDER, true);
    init(nullptr, &list);
    JArgList fieldList;
    fieldList.add(WA_WIDTH, 160);
    fieldList.add(WA_HEIGHT, 24);
    field = MakeWindow(getClientForm(), &fieldList);
    getClientForm()->attachForm(field, SIDE_LEFT, SIDE_TOP);
    // The Return case of WaysToEndADialog posts its character to this widget and depends on this
    // membership.
    addToTabGroup(field);
    JArgList checkList;
    checkList.add(WA_CHECK_BOX, 2);
    check = MakeToggleButton(getClientForm(), &checkList, L"Differential");
    getClientForm()->attachForm(check, SIDE_LEFT, SIDE_BOTTOM);
    getClientForm()->attach(check, SIDE_TOP, field);
  }
  ~ProbeDialog() override { report->deleted = true; }
  // The dialog's own accelerator: F6 gives command 201.
  void makeMenu(HMENU &, HACCEL &table) override {
    // FVIRTKEY without modifier flags matches the bare key only; Shift+F6 or Ctrl+F6 would not
    // give the command.
    ACCEL key = {FVIRTKEY, VK_F6, 201};
    table = CreateAcceleratorTableW(&key, 1);
  }
  void menuHandler(unsigned id, unsigned) override { report->commands.push_back(id); }
  void okHandler() override {
    ++report->oks;
    // Taken before the base handler runs, while the click that led here is still the current
    // input.
    report->shiftedAtOk = wasShifted();
    JDialog::okHandler();
  }
  void cancelHandler() override {
    ++report->cancels;
    JDialog::cancelHandler();
  }
};

// The plainest dialog: no flags, no arguments and no widgets of its own, so a test sees just what
// the base class sets up.
class PlacedDialog : public JDialog {
public:
  explicit PlacedDialog(JWindow *owner) : JDialog(owner, L"Placed", 0) { init(nullptr, &empty_arg_list); }
};

namespace {

// Steps run one per timer tick inside the dialog's nested loop.
class Script {
public:
  // Steps may capture the test's locals by reference, since they run while the test is still
  // blocked in the call that shows the dialog.
  std::vector<std::function<void()>> steps;
  JTimer timer;
  size_t next = 0;

  void tick(JTimer *) {
    // The index moves on before the step is called, so a tick arriving while a step pumps messages
    // would run the following step, not the same one again. Once the list is used up, further
    // ticks do nothing.
    if (next < steps.size()) steps[next++]();
  }
  // The interval is both the delay before the first step and the gap between steps: three steps at
  // 120 ms run at about 120, 240 and 360 ms. Tests that wait for painting or layout pass a longer
  // one.
  void start(int ms = 60) {
    timer.setHandler(new TimerEventHandler<Script>(this, &Script::tick));
    timer.start(ms);
  }
  // The handler holds a pointer to this object, so the timer must be silent before the members go.
  ~Script() { timer.stop(); }
};

// A press and release of the left button posted to a window, as the mouse gives them.
void PostClick(JWindow *w, bool shift = false) {
  WPARAM keys = shift ? MK_SHIFT : 0;
  PostMessageW(w->getWindow(), WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w->getWindow(), WM_LBUTTONUP, keys, MAKELPARAM(3, 3));
}

// Counts what reaches the main window while a dialog is up, so a test can tell withheld input from
// delivered input.
class Owner : public JMainWin {
public:
  int presses = 0, paints = 0, ticks = 0;
  std::vector<unsigned> commands;
  JToggleButton *opener = nullptr;
  JWindow *surface = nullptr;
  JTimer clock;

  Owner() : JMainWin(L"Owner") {}
  // The button bar requested in the list has to exist before the toggle is added to it, hence init
  // first. The clock gets its handler here but stays stopped; a test that needs ticks starts it.
  static Owner *make() {
    JArgList list;
    list.add(WA_X, 20);
    list.add(WA_Y, 20);
    list.add(WA_CLIENT_WIDTH, 300);
    list.add(WA_CLIENT_HEIGHT, 150);
    list.add(WA_BUTTON_BAR, true);
    list.add(WA_MESSAGE_BOX, true);
    auto *w = new Owner;
    w->init(nullptr, &list);
    w->opener = static_cast<JToggleButton *>(w->addToggle(L"Settings", SIDE_LEFT));
    JArgList surfaceList;
    surfaceList.add(WA_WIDTH, 200);
    surfaceList.add(WA_HEIGHT, 80);
    w->surface = MakeWindow(w->mainForm(), &surfaceList);
    w->mainForm()->attachForm(w->surface, SIDE_LEFT, SIDE_TOP);
    // Only the left press is counted, so one PostClick adds exactly one to presses.
    w->surface->addEventHandler(new MouseEventHandler<Owner>(w, &Owner::press, Event::MOUSE_LEFT | Event::MOUSE_PRESS));
    w->surface->addEventHandler(new ExposeEventHandler<Owner>(w, &Owner::paint));
    w->clock.setHandler(new TimerEventHandler<Owner>(w, &Owner::tick));
    return w;
  }
  // The main window's accelerator: F5 gives command 101.
  void makeMenu(HMENU &, HACCEL &table) override {
    ACCEL key = {FVIRTKEY, VK_F5, 101};
    table = CreateAcceleratorTableW(&key, 1);
  }
  void menuHandler(unsigned id, unsigned) override { commands.push_back(id); }
  void press(JWindow *, MouseEvent *) { ++presses; }
  void paint(JWindow *, ExposeEvent *) { ++paints; }
  void tick(JTimer *) { ++ticks; }
};

// The result is ignored because the key need not exist yet. RegDeleteKeyW removes only a key
// without subkeys.
void ForgetPlacement(JWindow *w) { RegDeleteKeyW(HKEY_CURRENT_USER, w->getModuleSubkey()); }

class DialogGui : public ::testing::Test {
protected:
  Owner *owner = nullptr;
  BoxRecorder boxes;
  // The toolkit classes are registered before the first window is made. Settling at the end lets
  // the initial painting finish, so that it does not leak into the counts of a test.
  void SetUp() override {
    RegisterToolkitClasses();
    owner = Owner::make();
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
  }
  // The application lets go of the main window before it is deleted, and the clock is stopped
  // first so that no tick reaches a deleted handler target. Pumping afterwards keeps leftover
  // messages out of the next test.
  void TearDown() override {
    app.setMainWindow(nullptr);
    owner->clock.stop();
    delete owner;
    PumpPending();
  }
  DialogReport report;
  // Resets the report, so loops can call it once per case, provided the previous dialog is already
  // deleted: its destructor would otherwise mark the new report. The placement key is named by the
  // window itself, so it can be removed only after construction, yet before the dialog is shown.
  ProbeDialog *probe(int flags = DIALOG_MESSAGE_WIN, bool resizable = false) {
    report = DialogReport();
    auto *d = new ProbeDialog(owner, &report, flags, resizable);
    ForgetPlacement(d);
    return d;
  }
};

} // namespace

// Checks both ends of three ranges against their outer neighbours: 0xA0 to 0xA9, 0x100 to 0x109
// and 0x200 to 0x20D are modal, while 0x9F, 0xAA, 0xFF, 0x10A, 0x1FF and 0x20E are not.
TEST(DialogRules, ModalMessagesAreMouseAndKeyboardInput) {
  struct Case {
    unsigned message;
    bool modal;
  } cases[] = {{0x1FF, false}, {0x200, true}, {WM_LBUTTONDOWN, true}, {0x20D, true}, {0x20E, false},
               {0x9F, false},  {0xA0, true},  {0xA9, true},         {0xAA, false}, {0xFF, false},
               {0x100, true},  {WM_CHAR, true}, {0x109, true},      {0x10A, false}, {WM_PAINT, false},
               {WM_TIMER, false}};
  for (auto &c : cases) EXPECT_EQ(c.modal, IsModalMsg(c.message)) << std::hex << c.message;
}

// Across, (1024 - 301) / 2 = 361.5 is cut to 361; down, (768 - 200) / 2 = 284 exactly.
TEST(DialogRules, CentringUsesIntegerHalves) {
  JPOINT p = CentredPosition(1024, 768, 301, 200);
  EXPECT_EQ(361, p.x);
  EXPECT_EQ(284, p.y);
}

TEST_F(DialogGui, OkByMouseAcceptsAndShowModalDeletesTheDialog) {
  ProbeDialog *d = probe();
  Script s;
  s.steps.push_back([&] {
    EXPECT_TRUE(d->isWindowVisible());
    EXPECT_TRUE(d->isRunning());
    EXPECT_EQ(L"OK", std::wstring(static_cast<JLabel *>(d->getOkButton())->getText()));
    EXPECT_EQ(L"Cancel", std::wstring(static_cast<JLabel *>(d->getCancelButton())->getText()));
    PostClick(d->getOkButton(), true);
  });
  s.start();
  // From here on d dangles, so the checks below read the report alone.
  EXPECT_TRUE(ShowModal(d));
  EXPECT_TRUE(report.deleted);
  EXPECT_EQ(1, report.oks);
  EXPECT_TRUE(report.shiftedAtOk) << "Shift was held on the release";
}

TEST_F(DialogGui, WaysToEndADialog) {
  struct Case {
    char const *what;
    std::function<void(ProbeDialog *)> act;
    bool accepted;
  } cases[] = {
      {"Cancel by mouse", [](ProbeDialog *d) { PostClick(d->getCancelButton()); }, false},
      {"OK without Shift", [](ProbeDialog *d) { PostClick(d->getOkButton()); }, true},
      {"Return in a widget of the tab group",
       [](ProbeDialog *d) { PostMessageW(d->field->getWindow(), WM_CHAR, VK_RETURN, 0); }, true},
      {"the close box", [](ProbeDialog *d) { PostMessageW(d->getWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
      {"a right-button release on OK does nothing, then Cancel",
       [](ProbeDialog *d) {
         // Were the right button taken for a click, OK would end the dialog first and the case
         // would come back accepted.
         PostMessageW(d->getOkButton()->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
         PostMessageW(d->getOkButton()->getWindow(), WM_RBUTTONUP, 0, 0);
         PostClick(d->getCancelButton());
       },
       false},
  };
  for (auto &c : cases) {
    ProbeDialog *d = probe();
    // Declared inside the loop, so its timer stops before the next dialog is built and no step
    // runs with an old pointer.
    Script s;
    s.steps.push_back([&] { c.act(d); });
    s.start();
    EXPECT_EQ(c.accepted, ShowModal(d)) << c.what;
    EXPECT_EQ(c.accepted ? 1 : 0, report.oks) << c.what;
    EXPECT_EQ(c.accepted ? 0 : 1, report.cancels) << c.what;
    EXPECT_FALSE(report.shiftedAtOk) << c.what;
  }
}

TEST_F(DialogGui, TheModalLoopWithholdsInputButPaintAndTimersGoOn) {
  ProbeDialog *d = probe();
  owner->clock.start(30);
  int paintsBefore = 0, ticksBefore = 0;
  Script s;
  s.steps.push_back([&] {
    paintsBefore = owner->paints;
    ticksBefore = owner->ticks;
    PostClick(owner->surface);
    PostMessageW(owner->surface->getWindow(), WM_KEYDOWN, 'A', 0);
    owner->surface->invalidate(true);
  });
  // An empty step buys another 120 ms, time enough for the repaint and for several ticks of the 30
  // ms clock before the counts are compared.
  s.steps.push_back([&] {});
  s.steps.push_back([&] {
    EXPECT_EQ(0, owner->presses) << "the click on the main window was dropped";
    EXPECT_GT(owner->paints, paintsBefore) << "the main window still repaints";
    EXPECT_GT(owner->ticks, ticksBefore) << "its timer still runs";
    PostClick(d->getOkButton());
  });
  s.start(120);
  EXPECT_TRUE(ShowModal(d));
  // A total of exactly one also shows that the earlier click was discarded and not kept back for
  // delivery after the dialog.
  PostClick(owner->surface);
  Settle(80);
  EXPECT_EQ(1, owner->presses) << "after the dialog the main window takes clicks again";
}

TEST_F(DialogGui, AModelessDialogLeavesTheOtherWindowsUsable) {
  ProbeDialog *d = probe();
  Script s;
  s.steps.push_back([&] { PostClick(owner->surface); });
  s.steps.push_back([&] {
    EXPECT_EQ(1, owner->presses);
    PostClick(d->getOkButton());
  });
  s.start();
  EXPECT_TRUE(ShowDialog(d));
}

// The toggle belongs to the main window, so in the modal round its click must get through although
// other input there is withheld.
TEST_F(DialogGui, ClickingTheOpeningToggleAgainCancels) {
  for (bool modal : {true, false}) {
    ProbeDialog *d = probe();
    // Puts the toggle down, as the click that opened the dialog would have done; the posted click
    // then releases it.
    owner->opener->setState(1);
    Script s;
    s.steps.push_back([&] {
      EXPECT_EQ(owner->opener, d->getToggleButton());
      PostClick(owner->opener);
    });
    s.start();
    EXPECT_FALSE(ShowDialog(d, modal, owner->opener)) << "modal " << modal;
    EXPECT_EQ(1, report.cancels);
    EXPECT_FALSE(owner->opener->getState());
    Settle(50);
  }
  // OK also releases the toggle.
  ProbeDialog *d = probe();
  owner->opener->setState(1);
  Script s;
  s.steps.push_back([&] { PostClick(d->getOkButton()); });
  s.start();
  EXPECT_TRUE(ShowModal(d, owner->opener));
  EXPECT_FALSE(owner->opener->getState());
}

TEST_F(DialogGui, PlacementIsSavedAndUsedAgain) {
  ProbeDialog *d = probe();
  // Fetched while the dialog exists, since the registry is read after ShowModal has deleted it.
  JString key = d->getModuleSubkey();
  int width = 0, height = 0;
  Script s;
  s.steps.push_back([&] {
    JPOINT centre = CentredPosition(ScreenWidth(), ScreenHeight(), d->Width(), d->Height());
    EXPECT_EQ(centre.x, d->X()) << "no saved place: centred";
    EXPECT_EQ(centre.y, d->Y());
    // The dialog is closed in a later step, so the move is complete when the placement is saved.
    d->move(70, 90, true);
    width = d->Width();
    height = d->Height();
  });
  s.steps.push_back([&] { PostClick(d->getOkButton()); });
  s.start();
  EXPECT_TRUE(ShowModal(d));

  JRegistry registry;
  registry.openKey(HKEY_CURRENT_USER, key);
  // The expected 20 bytes are five 32-bit values. The buffer has room for a sixth, so a longer
  // saved value would show in the returned size.
  int32_t saved[6] = {0, 0, 0, 0, 0, 99};
  EXPECT_EQ(20, registry.loadValue(L"Dialog Rect", saved, sizeof saved));
  EXPECT_EQ(70, saved[0]);
  EXPECT_EQ(90, saved[1]);
  EXPECT_EQ(width, saved[2]);
  EXPECT_EQ(height, saved[3]);
  EXPECT_EQ(0, saved[4]);

  // Built directly, because probe() would erase the placement that was just saved.
  auto *again = new ProbeDialog(owner, &report, DIALOG_MESSAGE_WIN);
  Script t;
  t.steps.push_back([&] {
    EXPECT_EQ(70, again->X()) << "it reopens where it was closed";
    EXPECT_EQ(90, again->Y());
    PostClick(again->getCancelButton());
  });
  t.start();
  EXPECT_FALSE(ShowModal(again));
}

TEST_F(DialogGui, ADialogWithoutOwnerStaysOnTop) {
  PlacedDialog *d = new PlacedDialog(nullptr);
  ForgetPlacement(d);
  EXPECT_TRUE(GetWindowLongW(d->getWindow(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(nullptr, d->getMessageWin());
  EXPECT_EQ(nullptr, d->titleBar());
  // The mark limits the search to lines logged after it, so earlier output cannot satisfy the
  // check. ERRCODE(1, 77) is written as 01-0077.
  uint64_t mark = LogMark();
  d->getClientForm()->err_printf(ERRCODE(1, 77), "nowhere to show");
  EXPECT_NE(std::string::npos, LogSince(mark).find("ERROR(01-0077) nowhere to show")) << "still logged";
  Script s;
  s.steps.push_back([&] { PostMessageW(d->getWindow(), WM_CLOSE, 0, 0); });
  s.start();
  EXPECT_FALSE(ShowModal(d));
}

TEST_F(DialogGui, PartsOfTheDialogStandInTheirPlaces) {
  ProbeDialog *d = probe(DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN);
  // Wide enough for the message line below, which the picture shows whole.
  d->field->resize(320, 24);
  d->addPushButton(L"Load", SIDE_LEFT);
  d->addToggle(L"Lock", SIDE_RIGHT);
  // The flag already gave the message window field 0, so the added one gets index 1, the number
  // passed to mprintf below.
  EXPECT_EQ(1, d->addMessageWin(8, SIDE_RIGHT));
  Script s;
  s.steps.push_back([&] {
    JForm *bottom = d->getBottomForm();
    JMessageWin *mw = d->getMessageWin();
    JWindow *grid = reinterpret_cast<JWindow *>(d->getButtonGrid());
    EXPECT_EQ(5, LeftOf(d->titleBar()));
    EXPECT_EQ(5, TopOf(d->titleBar()));
    EXPECT_EQ(BottomOf(d->titleBar()) + 5, TopOf(d->getClientForm()));
    EXPECT_EQ(BottomOf(d->getClientForm()) + 5, TopOf(bottom));
    EXPECT_EQ(d->height(), BottomOf(bottom));
    EXPECT_EQ(d->width(), RightOf(bottom));
    EXPECT_EQ(0, LeftOf(mw));
    EXPECT_EQ(0, TopOf(mw));
    EXPECT_EQ(bottom->width() - 5, RightOf(mw)) << "a full-width line above the buttons";
    EXPECT_EQ(BottomOf(mw), TopOf(grid));
    EXPECT_EQ(bottom->width() - 5, RightOf(grid));
    EXPECT_LT(LeftOf(d->getOkButton()), LeftOf(d->getCancelButton()));
    d->field->err_printf(ERRCODE(1, 5), "gain out of range");
    d->field->mprintf(1, "ch 3");
  });
  // The messages were set one step earlier, leaving 150 ms for them to be drawn before the pixel
  // and the picture are taken.
  s.steps.push_back([&] {
    JProgressBar *f0 = d->getMessageWin()->field(0);
    EXPECT_EQ(0x0000FFu, WindowPixel(f0->getWindow(), f0->width() / 2, 1));
    EXPECT_EQ("ch 3", std::string(static_cast<char const *>(d->getMessageWin()->field(1)->getText())));
    EXPECT_FALSE(SaveWindowBmp(d->getWindow(), L"dialog").empty());
    PostClick(d->getOkButton());
  });
  s.start(150);
  EXPECT_TRUE(ShowModal(d));
}

TEST_F(DialogGui, BesideTheButtonsTheMessageWindowFollowsTheButtonRow) {
  ProbeDialog *d = probe(DIALOG_MESSAGE_WIN | DIALOG_MESSAGE_BESIDE_BUTTONS);
  Script s;
  s.steps.push_back([&] {
    JMessageWin *mw = d->getMessageWin();
    JWindow *grid = reinterpret_cast<JWindow *>(d->getButtonGrid());
    // The message window is inset by 6 at top and bottom, so it is 12 lower than the button row: a
    // row 30 high leaves it 18.
    EXPECT_EQ(TopOf(grid) + 6, TopOf(mw));
    EXPECT_EQ(BottomOf(grid) - 6, BottomOf(mw));
    EXPECT_EQ(LeftOf(grid) - 5, RightOf(mw));
    EXPECT_EQ(0, mw->field(0)->shadowThick()) << "a flat field";
    EXPECT_EQ(1, mw->field(0)->getAlignX());
    EXPECT_EQ(DEFAULT_VAR_FONT, mw->field(0)->getFont());
    PostClick(d->getCancelButton());
  });
  s.start();
  EXPECT_FALSE(ShowModal(d));
}

TEST_F(DialogGui, AResizableDialogHidesItsGripWhileMaximised) {
  ProbeDialog *d = probe(DIALOG_MESSAGE_WIN, true);
  int size = GetSystemMetrics(SM_CXVSCROLL);
  Script s;
  s.steps.push_back([&] {
    ASSERT_NE(nullptr, d->getGrip());
    EXPECT_EQ(size, d->getGrip()->width());
    ShowWindow(d->getWindow(), SW_MAXIMIZE);
  });
  s.steps.push_back([&] {
    // The grip hides by shrinking to zero width, which lets the buttons move out to the usual
    // margin of 5. After the restore they end where the grip begins.
    EXPECT_EQ(0, d->getGrip()->width());
    JWindow *grid = reinterpret_cast<JWindow *>(d->getButtonGrid());
    EXPECT_EQ(d->getBottomForm()->width() - 5, RightOf(grid));
    ShowWindow(d->getWindow(), SW_RESTORE);
  });
  s.steps.push_back([&] {
    EXPECT_EQ(size, d->getGrip()->width());
    JWindow *grid = reinterpret_cast<JWindow *>(d->getButtonGrid());
    EXPECT_EQ(LeftOf(d->getGrip()), RightOf(grid));
    PostClick(d->getOkButton());
  });
  s.start(150);
  EXPECT_TRUE(ShowModal(d));
}

// No ShowModal owns this dialog, so the test configures, shows and pumps by itself. Deletion has
// to wait for the handler to return, because okHandler is still running as a member of the object.
TEST_F(DialogGui, ADialogThatLivesOnItsOwnIsDeletedAfterTheHandlerThatEndedIt) {
  ProbeDialog *d = probe();
  d->setDeleteOnUnmap(true);
  d->configureAll(false);
  d->show(true);
  Settle();
  PostClick(d->getOkButton());
  EXPECT_TRUE(PumpUntil([&] { return report.deleted; }));
  EXPECT_EQ(1, report.oks);
}

TEST_F(DialogGui, ShowModalDeletesOnceEvenWhenDeleteOnUnmapWasSet) {
  ProbeDialog *d = probe();
  // Now both the unmapping and ShowModal have a claim to delete the dialog; only one may act on
  // it.
  d->setDeleteOnUnmap(true);
  Script s;
  s.steps.push_back([&] { PostClick(d->getOkButton()); });
  s.start();
  EXPECT_TRUE(ShowModal(d));
  EXPECT_TRUE(report.deleted);
  Settle(100); // nothing is left to delete it again
}

TEST_F(DialogGui, TheQuitMessageEndsTheLoopAndReachesTheOuterLoop) {
  ProbeDialog *d = probe();
  Script s;
  s.steps.push_back([&] { PostQuitMessage(5); });
  s.start();
  EXPECT_FALSE(ShowModal(d));
  EXPECT_TRUE(report.deleted);
  MSG msg;
  // The nested loop must pass the quit message on with its exit code. Removing it here also keeps
  // it from ending the loops of later tests.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(5u, msg.wParam);
}

TEST_F(DialogGui, AModalDialogTranslatesOnlyItsOwnAccelerators) {
  ProbeDialog *d = probe();
  Script s;
  s.steps.push_back([&] {
    // Both keys go to the same widget of the dialog, so only the choice of table decides: F6
    // yields 201, and F5 must not yield the main window's 101.
    PostMessageW(d->field->getWindow(), WM_KEYDOWN, VK_F6, 0);
    PostMessageW(d->field->getWindow(), WM_KEYDOWN, VK_F5, 0);
  });
  s.steps.push_back([&] { PostClick(d->getOkButton()); });
  s.start();
  EXPECT_TRUE(ShowModal(d));
  ASSERT_EQ(1u, report.commands.size());
  EXPECT_EQ(201u, report.commands[0]);
  EXPECT_TRUE(owner->commands.empty());
}

// The same key is posted twice with a different active window each time; the single 101 at the end
// can come only from the second.
TEST_F(DialogGui, AModelessDialogLeavesTheMainWindowsAcceleratorsToTheMainWindowAlone) {
  ProbeDialog *d = probe();
  Script s;
  s.steps.push_back([&] {
    SetActiveWindow(d->getWindow());
    EXPECT_EQ(d->getWindow(), GetActiveWindow());
    PostMessageW(d->field->getWindow(), WM_KEYDOWN, VK_F5, 0);
  });
  s.steps.push_back([&] {
    EXPECT_TRUE(owner->commands.empty()) << "not while the dialog is the active window";
    SetActiveWindow(owner->getWindow());
    PostMessageW(owner->surface->getWindow(), WM_KEYDOWN, VK_F5, 0);
  });
  s.steps.push_back([&] {
    EXPECT_EQ(owner->getWindow(), GetActiveWindow());
    EXPECT_EQ(std::vector<unsigned>{101u}, owner->commands) << "translated while the main window is active";
    PostClick(d->getOkButton());
  });
  s.start(120);
  EXPECT_TRUE(ShowDialog(d));
  EXPECT_TRUE(report.commands.empty()) << "a modeless dialog does not translate its own table";
}

TEST_F(DialogGui, ReconfiguringTakesTheNaturalSizeOfTheContent) {
  ProbeDialog *d = probe();
  Script s;
  int before = 0;
  s.steps.push_back([&] {
    before = d->width();
    JArgList list;
    list.add(WA_WIDTH, before + 120);
    list.add(WA_HEIGHT, 30);
    JWindow *wide = MakeWindow(d->getClientForm(), &list);
    d->getClientForm()->attachForm(wide, SIDE_RIGHT);
    d->getClientForm()->attach(wide, SIDE_TOP, d->check);
    d->getClientForm()->attachForm(d->check, SIDE_LEFT);
    // The constructor tied the check box to the bottom edge; that tie is undone so the new widget
    // can stand beneath it.
    d->getClientForm()->attachNone(d->check, SIDE_BOTTOM);
    d->getClientForm()->attachForm(wide, SIDE_BOTTOM);
    // Inner form first: the dialog computes its own size from the natural size its content has
    // just taken.
    d->getClientForm()->reconfigureContainer();
    d->reconfigureContainer();
  });
  s.steps.push_back([&] {
    // The 10 is an offset of 5 on either side. If the dialog was 200 wide, the widget is 320 and
    // the dialog becomes 330.
    EXPECT_EQ(before + 120 + 10, d->width()) << "the new widget and the form's offsets";
    EXPECT_EQ(d->width(), RightOf(d->getBottomForm()));
    PostClick(d->getCancelButton());
  });
  s.start(120);
  EXPECT_FALSE(ShowModal(d));
}
