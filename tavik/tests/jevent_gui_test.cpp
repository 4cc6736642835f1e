// Real input on real windows: what the window procedure makes of clicks, double
// clicks, drags past the window's edge, wheel turns, the pointer entering and
// leaving, and keys.
#include <gtest/gtest.h>
#include <tavik/jtooltip.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

// Drives a real top-level window and its two child pads with synthetic mouse and keyboard input,
// and compares what the handlers recorded with what each gesture should give. A test usually moves
// the pointer, lets messages settle, clears a log, acts, and pumps messages until the expected
// events have arrived. Static members such as MouseEvent::button_held, MouseEvent::down_pt and
// JWindow::tool_tip outlive a single test, so the order of resetting, acting and checking matters.
// Some tests send messages straight to the window procedure instead, which needs no pumping.
static TestApplication app("Event Test");

namespace {
// A copy of the event's fields, so that a test can check them after the handler has returned.
struct Seen {
  int kind;
  int modifiers;
  JPOINT point;
  int wheelSteps;
};

struct Log {
  std::vector<Seen> mouse;
  std::vector<int> keys; // kind * 1000 + key
  std::vector<int> keyModifiers;
  void onMouse(JWindow *, MouseEvent *e) { mouse.push_back({e->kind, e->modifiers, e->point, e->wheelSteps}); }
  void onKey(JWindow *, KeyboardEvent *e) {
    // Kind and key share one number: kind 2 with 'Q' (81) gives 2081, and a focus event with key 0
    // gives 8000 or 16000.
    keys.push_back(e->kind * 1000 + e->key);
    keyModifiers.push_back(e->modifiers);
  }
  std::vector<int> kinds() const {
    std::vector<int> out;
    for (auto &s : mouse) out.push_back(s.kind);
    return out;
  }
};

class Pad : public JWindow {
public:
  std::vector<bool> enterLeave;
  void enterLeaveHandler(bool entered) override { enterLeave.push_back(entered); }
};

// Builds a child at the given client position and connects both handlers to the caller's log. The
// handlers keep a pointer to that log, so it has to outlive the pad; in the fixture the log is a
// member and the pad goes with the top window.
Pad *MakePad(JWindow *parent, int x, int y, int w, int h, Log *log, bool enterLeave = false) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  list.add(WA_WIDTH, w);
  list.add(WA_HEIGHT, h);
  list.add(WA_BACKGROUND, 0xFFFFFFul);
  list.add(WA_ENTER_LEAVE_ENABLED, enterLeave);
  Pad *p = new Pad;
  p->init(parent, &list);
  // A handler takes a kind only if all its bits are in the mask, so every bit the tests expect is
  // listed: a left double click, 81, needs 64, 16 and 1.
  int all = 1 | 2 | 4 | 8 | 16 | 64 | 128 | 256 | 512;
  p->addEventHandler(new MouseEventHandler<Log>(log, &Log::onMouse, all, 3));
  // 31 is 1 + 2 + 4 + 8 + 16: characters, key down, key up, focus gained and focus lost.
  p->addEventHandler(new KeyboardEventHandler<Log>(log, &Log::onKey, 31));
  return p;
}

// The screen point at (x, y) of a window's client area.
JPOINT OnScreen(JWindow *w, int x, int y) {
  JPOINT p(x, y);
  w->clientToScreen(&p);
  return p;
}

class EventGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 60);
    list.add(WA_Y, 60);
    list.add(WA_CLIENT_WIDTH, 400);
    list.add(WA_CLIENT_HEIGHT, 200);
    top = MakeWindow(nullptr, &list);
    top->show(true);
    // Synthetic keys go to the foreground window, so the key tests depend on this call.
    SetForegroundWindow(top->getWindow());
    a = MakePad(top, 20, 20, 150, 150, &logA, true);
    b = MakePad(top, 220, 20, 150, 150, &logB);
    // The top window starts at (60, 60), so this point is outside both pads. Events caused by the
    // move and by showing the windows settle before the logs are cleared.
    MouseTo(5, 5);
    Settle(300);
    logA = Log();
    logB = Log();
    // The flag is static, so a press left open by an earlier test would otherwise let a stray
    // release or drag through.
    MouseEvent::button_held = false;
  }
  void TearDown() override {
    // A test that stops at a failed assertion skips its own KeyUp, and a held modifier would
    // change the next test's events.
    for (WORD k : {VK_SHIFT, VK_CONTROL}) KeyUp(k);
    // May be null here: the test that closes the main window clears top, and deleting null does
    // nothing.
    delete top;
    PumpPending();
  }
  void at(JWindow *w, int x, int y) {
    JPOINT p = OnScreen(w, x, y);
    MouseTo(p.x, p.y);
  }
  JWindow *top = nullptr;
  Pad *a = nullptr, *b = nullptr;
  Log logA, logB;
};

TEST_F(EventGui, AClickIsAPressAndARelease) {
  at(a, 30, 40);
  Settle();
  logA = Log();
  MouseClick(0);
  // Waits for at least two events; the exact comparison below then also catches a surplus one.
  ASSERT_TRUE(PumpUntil([&] { return logA.kinds().size() >= 2; }));
  // 65 is the left button's 64 plus 1 for a press, 66 is 64 plus 2 for a release. The right button
  // below has 256 in place of 64.
  EXPECT_EQ((std::vector<int>{65, 66}), logA.kinds());
  EXPECT_EQ(JPOINT(30, 40), logA.mouse[0].point);
  EXPECT_EQ(JPOINT(30, 40), MouseEvent::down_pt);
  EXPECT_FALSE(MouseEvent::button_held);
  EXPECT_EQ(nullptr, GetCapture());

  logA = Log();
  MouseClick(1);
  ASSERT_TRUE(PumpUntil([&] { return logA.kinds().size() >= 2; }));
  EXPECT_EQ((std::vector<int>{257, 258}), logA.kinds());
}

// A taken double click arrives as one event, 81, in place of the second press, and the release
// after it is dropped. When double clicks are off or a modifier is held, the second click is an
// ordinary 65 and 66.
TEST_F(EventGui, DoubleClicksOnlyWhereTakenAndWithoutModifiers) {
  struct Case {
    char const *name;
    bool enabled;
    WORD key;
    std::vector<int> kinds;
    int modifiers;
  } cases[] = {
      {"taken", true, 0, {65, 66, 81}, 0},
      {"not taken", false, 0, {65, 66, 65, 66}, 0},
      {"with shift", true, VK_SHIFT, {65, 66, 65, 66}, 1},
      {"with ctrl", true, VK_CONTROL, {65, 66, 65, 66}, 2},
  };
  for (auto &c : cases) {
    a->enableDoubleClicks(c.enabled);
    at(a, 50, 50);
    Settle();
    if (c.key) KeyDown(c.key);
    Settle(50);
    logA = Log();
    MouseClick(0);
    MouseClick(0);
    // The result is not asserted, since the comparison of kinds below reports a timeout with the
    // name of the case.
    PumpUntil([&] { return logA.kinds().size() >= c.kinds.size(); });
    Settle(200); // nothing more may follow
    if (c.key) KeyUp(c.key);
    EXPECT_EQ(c.kinds, logA.kinds()) << c.name;
    if (!logA.mouse.empty()) {
      EXPECT_EQ(c.modifiers, logA.mouse.back().modifiers) << c.name;
    }
    EXPECT_EQ(nullptr, GetCapture()) << c.name;
    Settle(600); // the next case's first click is no double click
  }
}

TEST_F(EventGui, APressCapturesTheMouseUntilTheRelease) {
  at(a, 100, 100);
  Settle();
  logA = Log();
  MouseButton(0, true);
  ASSERT_TRUE(PumpUntil([&] { return !logA.mouse.empty(); }));
  EXPECT_EQ(a->getWindow(), GetCapture());
  EXPECT_TRUE(MouseEvent::button_held);
  at(b, 60, 60); // over the other window while held
  Settle();
  MouseButton(0, false);
  ASSERT_TRUE(PumpUntil([&] { return !logA.kinds().empty() && logA.kinds().back() == 66; }));
  SaveWindowBmp(top->getWindow(), L"event_drag");
  std::vector<int> kinds = logA.kinds();
  EXPECT_EQ(65, kinds.front());
  // Everything between the press and the release must be a left drag, 72 = 64 + 8. The number of
  // moves is left open because the system may merge them.
  for (size_t i = 1; i + 1 < kinds.size(); ++i) EXPECT_EQ(72, kinds[i]);
  // The release over the other window still comes here, in this window's coordinates.
  Seen const &release = logA.mouse.back();
  // Pad b starts 200 to the right of pad a at the same height, so (60, 60) in b is (260, 60) in a.
  EXPECT_EQ(200 + 60, release.point.x);
  EXPECT_EQ(60, release.point.y);
  EXPECT_EQ(release.point, MouseEvent::down_pt);
  for (auto &seen : logB.mouse) EXPECT_EQ(4, seen.kind); // at most plain motion once the capture ended
  EXPECT_EQ(nullptr, GetCapture());
}

TEST_F(EventGui, AReleaseOrDragWithoutAPressIsNotDelivered) {
  PumpPending();
  MouseEvent::button_held = false;
  // SendMessageW returns after the window procedure has run, so the log can be checked at once.
  SendMessageW(a->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // The message claims a held left button, but no press was seen, so it is dropped. The same move
  // without the button flag passes as kind 4.
  SendMessageW(a->getWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
  EXPECT_TRUE(logA.mouse.empty());
  SendMessageW(a->getWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
  EXPECT_EQ((std::vector<int>{4}), logA.kinds());
}

TEST_F(EventGui, TheWheelGoesToTheToolkitWindowUnderThePointer) {
  at(b, 10, 10);
  Settle();
  // Focus is on a while the pointer is over b, which shows that the pointer decides who gets the
  // wheel.
  a->setFocus();
  Settle();
  logA = Log();
  logB = Log();
  MouseWheel(-240);
  ASSERT_TRUE(PumpUntil([&] { return !logB.mouse.empty(); }));
  EXPECT_EQ(512, logB.mouse[0].kind);
  // One step is 120 units, so -240 gives -2.
  EXPECT_EQ(-2, logB.mouse[0].wheelSteps);
  EXPECT_TRUE(logA.mouse.empty());

  // Over a window of another class the receiving window's default handles it.
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 300, 0, 50, 15, top->getWindow(), nullptr,
                               nullptr, nullptr);
  // WM_MOUSEWHEEL carries screen coordinates, unlike the button and move messages, so the point
  // inside the static control is converted first.
  JPOINT p = OnScreen(top, 310, 5);
  logB = Log();
  EXPECT_EQ(0, SendMessageW(a->getWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y)));
  EXPECT_TRUE(logA.mouse.empty());
  EXPECT_TRUE(logB.mouse.empty());
  DestroyWindow(other);
}

TEST_F(EventGui, ThePointerEnteringAndLeaving) {
  at(a, 10, 10);
  ASSERT_TRUE(PumpUntil([&] { return a->enterLeave.size() >= 1; }));
  EXPECT_TRUE(a->isEntered());
  at(a, 20, 20); // moving inside enters nothing new
  Settle();
  EXPECT_EQ((std::vector<bool>{true}), a->enterLeave);
  at(b, 10, 10);
  ASSERT_TRUE(PumpUntil([&] { return a->enterLeave.size() >= 2; }));
  EXPECT_EQ((std::vector<bool>{true, false}), a->enterLeave);
  EXPECT_FALSE(a->isEntered());
  // Pad b was made without enter and leave reporting, so with the pointer over it no window is
  // recorded here.
  EXPECT_EQ(nullptr, JWindow::high_win);
}

// Sets the user's tool-tip preference for one test and puts the old one back.
class ToolTipPreference {
public:
  // Opens the key or creates it, and remembers the old value and whether there was one before
  // writing the new value.
  explicit ToolTipPreference(DWORD value) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Tolvaran\\Preferences", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    DWORD size = sizeof old;
    had = RegQueryValueExW(key, L"Use Tool Tips", nullptr, nullptr, reinterpret_cast<BYTE *>(&old), &size) ==
          ERROR_SUCCESS;
    RegSetValueExW(key, L"Use Tool Tips", 0, REG_DWORD, reinterpret_cast<BYTE const *>(&value), sizeof value);
  }
  ~ToolTipPreference() {
    // If the value did not exist before, it is deleted rather than written as 0, so the user's
    // settings end as they began.
    if (had)
      RegSetValueExW(key, L"Use Tool Tips", 0, REG_DWORD, reinterpret_cast<BYTE const *>(&old), sizeof old);
    else
      RegDeleteValueW(key, L"Use Tool Tips");
    RegCloseKey(key);
  }

private:
  HKEY key = nullptr;
  DWORD old = 0;
  bool had = false;
};

TEST_F(EventGui, RestingOnAWindowWithATipOpensItAndLeavingClosesIt) {
  ToolTipPreference tips(1);
  b->setToolTipText("Probe speed");
  JPOINT rest = OnScreen(b, 40, 30);
  MouseTo(rest.x, rest.y);
  ASSERT_TRUE(PumpUntil([&] { return JWindow::tool_tip != nullptr; }));
  JWindow *tip = JWindow::tool_tip;
  Settle();
  EXPECT_TRUE(IsWindowVisible(tip->getWindow()));
  JRECT r = tip->getWindowRect();
  // The tip opens 16 pixels to the right of the resting pointer and 24 below it.
  EXPECT_EQ(rest.x + 16, r.left);
  EXPECT_EQ(rest.y + 24, r.top);
  SaveWindowBmp(tip->getWindow(), L"event_tool_tip");
  // The pads end at y = 170 and leave a gap between x = 170 and 220, so (200, 190) lies on the top
  // window itself.
  at(top, 200, 190); // off the window with the tip
  ASSERT_TRUE(PumpUntil([&] { return JWindow::tool_tip == nullptr; }));

  // A window deleted while its tip is shown takes the tip with it.
  MouseTo(rest.x, rest.y);
  ASSERT_TRUE(PumpUntil([&] { return JWindow::tool_tip != nullptr; }));
  HWND tipWindow = JWindow::tool_tip->getWindow();
  delete b;
  // Avoids a dangling pointer in the fixture once b is deleted.
  b = nullptr;
  EXPECT_EQ(nullptr, JWindow::tool_tip);
  EXPECT_FALSE(IsWindow(tipWindow));

  // Saves the 1 written by the first object. Locals are destroyed in reverse order, so this one
  // puts back 1 and the first then restores the user's own value.
  ToolTipPreference none(0);
  at(a, 40, 30);
  Settle(1000);
  EXPECT_EQ(nullptr, JWindow::tool_tip);
}

TEST_F(EventGui, AnOpenTipKeepsNoMainWindowOpen) {
  ToolTipPreference tips(1);
  b->setToolTipText("Probe speed");
  at(b, 40, 30);
  ASSERT_TRUE(PumpUntil([&] { return JWindow::tool_tip != nullptr; }));
  BoxRecorder boxes;
  // Makes the close below that of the main window; the recorder shows that no box came up.
  app.setMainWindow(top);
  SendMessageW(top->getWindow(), WM_CLOSE, 0, 0);
  app.setMainWindow(nullptr);
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(nullptr, JWindow::tool_tip); // went with its window
  top = nullptr;                         // the close deleted it
  MSG quit;
  // The quit message has to be taken out of the queue, or a later test's message loop would meet
  // it.
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(EventGui, KeysAndFocusReachTheFocusWindow) {
  a->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return !logA.keys.empty(); }));
  EXPECT_EQ(8000, logA.keys[0]);
  logA = Log();
  KeyDown('Q');
  KeyUp('Q');
  ASSERT_TRUE(PumpUntil([&] { return logA.keys.size() >= 3; }));
  // Down and up carry the virtual key 'Q', while the character between them is the translated 'q'.
  EXPECT_EQ((std::vector<int>{2000 + 'Q', 1000 + 'q', 4000 + 'Q'}), logA.keys);
  logA = Log();
  KeyDown(VK_SHIFT);
  KeyDown('Q');
  KeyUp('Q');
  KeyUp(VK_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return logA.keys.size() >= 5; }));
  // Index 2 is the character: Shift down and Q down come before it, Q up and Shift up after it.
  EXPECT_EQ(1000 + 'Q', logA.keys[2]);
  EXPECT_EQ(Event::MODIFIER_SHIFT, logA.keyModifiers[2]);
  logA = Log();
  b->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return !logA.keys.empty(); }));
  EXPECT_EQ(16000, logA.keys[0]);
  EXPECT_EQ(8000, logB.keys.back());
}

TEST_F(EventGui, ADisabledWindowDeliversNoInput) {
  a->enableWindow(false);
  EXPECT_FALSE(a->isInputEnabled());
  PumpPending();
  // The system withholds real input from a disabled window, but a sent message still reaches its
  // procedure, so this tests the toolkit's own check.
  EXPECT_EQ(0, SendMessageW(a->getWindow(), WM_CHAR, 'x', 0));
  SendMessageW(a->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(logA.mouse.empty());
  EXPECT_TRUE(logA.keys.empty());
  EXPECT_FALSE(MouseEvent::button_held);
  EXPECT_EQ(nullptr, GetCapture());
  a->enableWindow(true);
}

} // namespace
