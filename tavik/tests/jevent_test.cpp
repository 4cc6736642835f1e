// Decoding of mouse and keyboard messages and the rules by which handlers are
// offered events, without native windows.
#include <gtest/gtest.h>
#include <tavik/jwindow.h>
#include <string>
#include <vector>

namespace {
// Checks the steps between a native message and a handler call with plain values, so no native
// window is needed. Messages are first decoded into kinds, which are sums of bits for button and
// action; gesture tracking then drops releases and drags that have no press and says what to do
// with the capture. Handlers are finally offered an event and accept it by its exact class and,
// for mouse and keyboard, by a mask over the kind. The window tests also cover the order of
// handlers, their removal and their last call on destruction.
enum { L = Event::MOUSE_LEFT, M = Event::MOUSE_MIDDLE, R = Event::MOUSE_RIGHT };

// The button gives 64 (left), 128 (middle) or 256 (right), and the action 1 (press), 2 (release),
// 4 (plain motion), 8 (drag), 16 (double click) or 512 (wheel). A left double click is 64 + 16 + 1
// = 81. With several buttons held during a move, left goes before middle and middle before right,
// so left and right together give 72. A double click that is not taken, or that comes with a
// modifier, becomes a plain press. A message that is no mouse message gives 0.
TEST(MouseKind, FromMessageKeyFlagsAndDoubleClickRules) {
  struct Case {
    UINT message;
    WPARAM keys;
    int modifiers;
    bool takesDoubleClicks;
    int kind;
  } cases[] = {
      {WM_MOUSEMOVE, 0, 0, false, 4},
      {WM_MOUSEMOVE, MK_LBUTTON, 0, false, 72},
      {WM_MOUSEMOVE, MK_MBUTTON | MK_RBUTTON, 0, false, 136},
      {WM_MOUSEMOVE, MK_RBUTTON, 0, false, 264},
      {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 0, false, 72},
      {WM_LBUTTONDOWN, MK_LBUTTON, 0, false, 65},
      {WM_LBUTTONUP, 0, 0, false, 66},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 0, true, 81},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, 0, false, 65},
      {WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, Event::MODIFIER_SHIFT, true, 65},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, Event::MODIFIER_ALT, true, 65},
      {WM_RBUTTONDOWN, MK_RBUTTON, 0, false, 257},
      {WM_RBUTTONUP, 0, 0, false, 258},
      {WM_RBUTTONDBLCLK, MK_RBUTTON, 0, true, 273},
      {WM_RBUTTONDBLCLK, MK_RBUTTON | MK_CONTROL, Event::MODIFIER_CONTROL, true, 257},
      {WM_MBUTTONDOWN, MK_MBUTTON, 0, false, 129},
      {WM_MBUTTONUP, 0, 0, false, 130},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, 0, true, 145},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, 0, false, 129},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, false, 512},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON, 120), 0, false, 576},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_MBUTTON, 120), 0, false, 640},
      {WM_MOUSEWHEEL, MAKEWPARAM(MK_RBUTTON, 120), 0, false, 768},
      {WM_KEYDOWN, 0, 0, false, 0},
  };
  for (auto &c : cases)
    EXPECT_EQ(c.kind, MouseKindOf(c.message, c.keys, c.modifiers, c.takesDoubleClicks))
        << std::hex << "message " << c.message << " keys " << c.keys;
}

TEST(MouseKind, ModifiersAndWheelSteps) {
  // Shift is 1 and Ctrl 2, both read from the message's key flags. Those flags have no bit for
  // Alt, so its state is passed separately and adds 4, which makes 7 for all three.
  EXPECT_EQ(0, MouseModifiersOf(MK_LBUTTON, false));
  EXPECT_EQ(1, MouseModifiersOf(MK_SHIFT, false));
  EXPECT_EQ(2, MouseModifiersOf(MK_CONTROL, false));
  EXPECT_EQ(7, MouseModifiersOf(MK_SHIFT | MK_CONTROL, true));
  struct Case {
    short delta;
    int steps;
  } cases[] = {{120, 1}, {240, 2}, {-120, -1}, {-360, -3}, {119, 0}, {-119, 0}, {250, 2}};
  // The delta is the high word and must be read as signed. Division by 120 cuts toward zero: 250
  // gives 2, and 119 and -119 both give 0.
  for (auto &c : cases) EXPECT_EQ(c.steps, WheelStepsOf(MAKEWPARAM(0, c.delta))) << c.delta;
}

// Runs each sequence through one pair of held and down, since every step depends on the state left
// by the one before. A delivered kind of 0 means the event is dropped. The down point moves on a
// press, a release and a double click, but not on a drag: after a press at (1, 2) and a drag to
// (5, 6) it is still (1, 2). A double click leaves no button held, so the release that follows it
// is dropped.
TEST(MouseGestureTracking, ReleasesAndDragsNeedAPress) {
  struct Step {
    int kind;
    JPOINT point;
    int delivered;
    MouseCapture capture;
    bool heldAfter;
    JPOINT downAfter;
  };
  struct Case {
    char const *name;
    std::vector<Step> steps;
  } cases[] = {
      {"press, drag, release",
       {{65, {1, 2}, 65, CAPTURE_TAKE, true, {1, 2}},
        {72, {5, 6}, 72, CAPTURE_NONE, true, {1, 2}},
        {66, {7, 8}, 66, CAPTURE_RELEASE, false, {7, 8}}}},
      {"release without press is dropped", {{66, {3, 3}, 0, CAPTURE_NONE, false, {0, 0}}}},
      {"drag without press is dropped", {{72, {3, 3}, 0, CAPTURE_NONE, false, {0, 0}}}},
      {"plain motion passes", {{4, {3, 3}, 4, CAPTURE_NONE, false, {0, 0}}}},
      {"double click keeps no button held",
       {{65, {1, 1}, 65, CAPTURE_TAKE, true, {1, 1}},
        {66, {1, 1}, 66, CAPTURE_RELEASE, false, {1, 1}},
        {81, {2, 2}, 81, CAPTURE_DOUBLE_CLICK, false, {2, 2}},
        {66, {2, 2}, 0, CAPTURE_NONE, false, {2, 2}}}},
      {"right press then release", {{257, {9, 9}, 257, CAPTURE_TAKE, true, {9, 9}},
                                    {258, {4, 4}, 258, CAPTURE_RELEASE, false, {4, 4}}}},
  };
  for (auto &c : cases) {
    bool held = false;
    // The cases that drop their first event expect (0, 0) here, so they rely on the default point
    // being the origin.
    JPOINT down;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      Step const &s = c.steps[i];
      // Not initialised on purpose of the check below: the call has to store a value on every
      // path, including those that drop the event.
      MouseCapture capture;
      EXPECT_EQ(s.delivered, TrackMouseGesture(s.kind, s.point, held, down, &capture)) << c.name << " step " << i;
      EXPECT_EQ(s.capture, capture) << c.name << " step " << i;
      EXPECT_EQ(s.heldAfter, held) << c.name << " step " << i;
      EXPECT_EQ(s.downAfter, down) << c.name << " step " << i;
    }
  }
}

// Each kind is a single bit, so a handler's mask can combine them. Messages without a keyboard
// kind, such as WM_SYSKEYDOWN, give 0.
TEST(KeyboardKind, FromMessage) {
  EXPECT_EQ(1, KeyboardKindOf(WM_CHAR));
  EXPECT_EQ(2, KeyboardKindOf(WM_KEYDOWN));
  EXPECT_EQ(4, KeyboardKindOf(WM_KEYUP));
  EXPECT_EQ(8, KeyboardKindOf(WM_SETFOCUS));
  EXPECT_EQ(16, KeyboardKindOf(WM_KILLFOCUS));
  EXPECT_EQ(0, KeyboardKindOf(WM_SYSKEYDOWN));
}

// A window object with no native window: enough for the handler list.
class Bare : public JWindow {};

// Adds nothing to its base; it only has another class, which is what the exact-match test needs.
class MouseEventOfSubclass : public MouseEvent {};

// Receives the calls of all handlers under test and notes them in order. Only the two mouse
// methods record an id, so ids can be shorter than calls.
struct Target {
  std::vector<std::string> calls;
  std::vector<int> ids;
  void first(JWindow *, MouseEvent *e) {
    calls.push_back("first");
    ids.push_back(e->id);
  }
  void second(JWindow *, MouseEvent *e) {
    calls.push_back("second");
    ids.push_back(e->id);
  }
  void key(JWindow *, KeyboardEvent *) { calls.push_back("key"); }
  void resized(JWindow *, ResizeEvent *) { calls.push_back("resize"); }
  void shown(JWindow *, ShowEvent *e) { calls.push_back(e->shown ? "shown" : "hidden"); }
  // Notes "device" only if the window came as the argument while the event's own window field
  // stayed null.
  void device(JWindow *w, DeviceEvent *e) { calls.push_back(w && !e->window ? "device" : "bad device"); }
};

MouseEvent MouseOfKind(int kind) {
  MouseEvent e;
  e.kind = kind;
  return e;
}

// A kind is taken when none of its bits lies outside the mask. Mask 65 refuses 81 because of the
// 16, while 64 + 1 + 2 + 8 + 16 = 91 covers it. In the same way mask 512 refuses 576, a wheel turn
// with the left button held.
TEST(Handlers, MaskTakesOnlyKindsWithinIt) {
  struct Case {
    int mask, kind;
    bool taken;
  } cases[] = {
      {66, 66, true},    {66, 65, false},  {65, 65, true},  {65, 81, false},
      {64 + 1 + 2 + 8 + 16, 81, true},     {64 + 1 + 2 + 8 + 16, 72, true},
      {64 + 1 + 2 + 8 + 16, 257, false},   {512 + 64, 576, true}, {512, 576, false},
  };
  for (auto &c : cases) {
    Target t;
    MouseEventHandler<Target> h(&t, &Target::first, c.mask, 0);
    MouseEvent e = MouseOfKind(c.kind);
    EXPECT_EQ(c.taken, h.callHandler(nullptr, &e)) << "mask " << c.mask << " kind " << c.kind;
    EXPECT_EQ(c.taken ? 1u : 0u, t.calls.size());
  }
}

TEST(Handlers, EveryHandlerIsAskedInOrderAndTheIdIsLeftForLaterOnes) {
  Bare w;
  Target t;
  w.addEventHandler(new MouseEventHandler<Target>(&t, &Target::first, 64 + 1, 7));
  w.addEventHandler(new KeyboardEventHandler<Target>(&t, &Target::key, 31));
  w.addEventHandler(new MouseEventHandler<Target>(&t, &Target::second, 64 + 1 + 2, 0));
  MouseEvent e = MouseOfKind(65);
  // The result counts the handlers that took the event: the two mouse handlers did, and the
  // keyboard handler between them refused without stopping the search.
  EXPECT_EQ(2, w.callHandlers(&e));
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), t.calls);
  // The second handler writes its own id (0) before its call; the first's 7 was seen by nobody else.
  EXPECT_EQ((std::vector<int>{7, 0}), t.ids);
  EXPECT_TRUE(w.hasIOHandlers());
}

TEST(Handlers, TheEventClassMustMatchExactly) {
  Target t;
  // A mask of -1 has every bit set, so a refusal below can only come from the event's class.
  MouseEventHandler<Target> mouse(&t, &Target::first, -1, 0);
  MouseEventOfSubclass sub;
  sub.kind = 65;
  EXPECT_FALSE(mouse.callHandler(nullptr, &sub));
  KeyboardEvent key;
  key.kind = 1;
  EXPECT_FALSE(mouse.callHandler(nullptr, &key));
  ResizeEventHandler<Target> resize(&t, &Target::resized);
  EXPECT_FALSE(resize.callHandler(nullptr, &key));
  ResizeEvent r;
  EXPECT_TRUE(resize.callHandler(nullptr, &r));
  EXPECT_EQ((std::vector<std::string>{"resize"}), t.calls);
  EXPECT_TRUE(mouse.iSIOHandler());
  EXPECT_FALSE(resize.iSIOHandler());
}

TEST(Handlers, KeyboardMaskAndEventsWithoutKind) {
  Target t;
  // 25 is 1 + 8 + 16: characters and both focus changes, but neither key down (2) nor key up (4).
  KeyboardEventHandler<Target> tabs(&t, &Target::key, 25);
  struct Case {
    int kind;
    bool taken;
  } cases[] = {{1, true}, {8, true}, {16, true}, {2, false}, {4, false}};
  for (auto &c : cases) {
    KeyboardEvent e;
    e.kind = c.kind;
    EXPECT_EQ(c.taken, tabs.callHandler(nullptr, &e)) << c.kind;
  }
  ShowEventHandler<Target> show(&t, &Target::shown);
  // A show event has no kind to test against a mask, so its class alone decides.
  ShowEvent s(nullptr, true);
  EXPECT_TRUE(show.callHandler(nullptr, &s));
}

int exposeCalls;
void CountExpose(JWindow *, ExposeEvent *) { ++exposeCalls; }
// A plain function has no object to record into, so the window it was given is kept here.
JWindow *deviceWindow;
void NoteDevice(JWindow *w, DeviceEvent *) { deviceWindow = w; }

// Records the handlers reported by the window's two notifications, by pointer and in order.
class CountingWindow : public JWindow {
public:
  std::vector<EventHandler *> added, removed;
  void addedHandlerHandler(EventHandler *h) override { added.push_back(h); }
  void removedHandlerHandler(EventHandler *h) override { removed.push_back(h); }
};

TEST(Handlers, ProcedureHandlersAndTheWindowsNotifications) {
  CountingWindow w;
  // The event class follows from the parameter type of the function passed in. The returned
  // pointer is needed later to remove this handler.
  EventHandler *device = AddEventHandler(&w, &NoteDevice);
  EventHandler *expose = AddEventHandler(&w, &CountExpose);
  EXPECT_EQ((std::vector<EventHandler *>{device, expose}), w.added);
  EXPECT_FALSE(w.hasIOHandlers());

  DeviceEvent d(0x8000, 1234);
  EXPECT_EQ(nullptr, d.window);
  EXPECT_EQ(0x8000, d.kind);
  EXPECT_EQ(1234, d.data);
  EXPECT_EQ(1, w.callHandlers(&d));
  // The event itself names no window; the function learns it from the first argument.
  EXPECT_EQ(&w, deviceWindow);

  w._removeEventHandler(device);
  EXPECT_EQ((std::vector<EventHandler *>{device}), w.removed);
  // The expose handler is still in the list but does not take device events, so the count is 0.
  EXPECT_EQ(0, w.callHandlers(&d));
  EXPECT_EQ(1, w.numHandlers());
  delete device; // removing handed it back to us
}

TEST(Events, SmallRecords) {
  SocketEvent none;
  EXPECT_EQ(-1, none.socket);
  // The low word of the second value holds the kind and the high word the error.
  SocketEvent s(nullptr, 42, MAKELPARAM(0x21, 10054));
  EXPECT_EQ(0x21, s.kind);
  EXPECT_EQ(42, s.socket);
  EXPECT_EQ(10054, s.error);
  int a = MessageEvent::GetMsgType();
  // Each call hands out the next number. The test compares two calls rather than a fixed value,
  // since the first number depends on earlier calls.
  EXPECT_EQ(a + 1, MessageEvent::GetMsgType());
  Event e(16 + 64 + 1);
  EXPECT_TRUE(e.isDoubleClick());
  EXPECT_EQ(0, e.repeat);
}

TEST(Handlers, DestroyEventGoesToHandlersBeforeTheyAreDeleted) {
  // Declared outside the inner block so that it still exists when the window's destructor calls
  // the handler that points to it.
  struct Watch {
    int destroyed = 0;
    void onDestroy(JWindow *, DestroyEvent *) { ++destroyed; }
  } watch;
  {
    Bare *w = new Bare;
    w->addEventHandler(new DestroyEventHandler<Watch>(&watch, &Watch::onDestroy));
    delete w;
  }
  EXPECT_EQ(1, watch.destroyed);
}
} // namespace
