// Push buttons, toggle buttons and check boxes on real windows under the X
// server: clicks and keys through the window procedure, the events they send,
// the edge, colours, texts and the check box they show.
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <vector>

static TestApplication app("Button Test");

namespace {
COLORREF const WHITE = RGB(255, 255, 255), GREEN = RGB(0, 255, 0), RED = RGB(255, 0, 0);

// Collects what the handlers were told, one entry for each event, so that tests can check the
// number and the order of events after pumping messages.
struct Seen {
  std::vector<bool> pushStates;
  std::vector<short> edgesAtPush;
  std::vector<JWindow *> pushWindows;
  std::vector<bool> toggleStates;
  std::vector<int> toggleKinds;
  std::vector<int> toggleModifiers;
  std::vector<bool> shifted;
  void pushed(JWindow *w, PushButtonEvent *e) {
    pushStates.push_back(e->state);
    // Read while the event is being handled, because the edge changes again with the next press or
    // release.
    edgesAtPush.push_back(e->button->shadowStyle());
    pushWindows.push_back(e->window);
    EXPECT_EQ(w, e->window);
  }
  void toggled(JWindow *, ToggleButtonEvent *e) {
    toggleStates.push_back(e->state);
    toggleKinds.push_back(e->kind);
    toggleModifiers.push_back(e->modifiers);
    shifted.push_back(e->isShifted());
  }
};

// Input goes straight to the window procedure of the button, as the system
// would deliver it: no other window on the shared desktop can take it.
void Send(JWindow *w, UINT message, WPARAM keys) { SendMessageW(w->getWindow(), message, keys, MAKELPARAM(5, 5)); }

// button is an index into the tables: 0 for left, 1 for right. The press carries the flag of the
// button that is held and the release does not, as in real mouse messages; keys such as MK_SHIFT
// go with both. Pending messages are pumped afterwards, so queued work runs before the caller
// looks.
void Click(JWindow *w, WPARAM keys = 0, int button = 0) {
  static UINT const down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN}, up[] = {WM_LBUTTONUP, WM_RBUTTONUP};
  static WPARAM const held[] = {MK_LBUTTON, MK_RBUTTON};
  Send(w, down[button], held[button] | keys);
  Send(w, up[button], keys);
  PumpPending();
}

// Sends the character straight to the window, whether or not it has the focus; the last argument
// is a repeat count of 1.
void Type(JWindow *w, wchar_t c) {
  SendMessageW(w->getWindow(), WM_CHAR, c, 1);
  PumpPending();
}

class ButtonGui : public ::testing::Test {
protected:
  void SetUp() override {
    // The window classes have to exist before the first window is made from them.
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 60);
    list.add(WA_Y, 60);
    list.add(WA_CLIENT_WIDTH, 400);
    list.add(WA_CLIENT_HEIGHT, 240);
    list.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
    top = MakeWindow(nullptr, &list);
    top->show(true);
    SetForegroundWindow(top->getWindow());
    Settle();
    // This flag is static and would otherwise carry over from an earlier test.
    MouseEvent::button_held = false;
  }
  // The tests do not delete their buttons; only the top window is deleted here. Pumping afterwards
  // clears the messages this leaves behind before the next test starts.
  void TearDown() override {
    delete top;
    PumpPending();
  }
  JArgList at(int x, int y) {
    JArgList list;
    list.add(WA_X, x);
    list.add(WA_Y, y);
    return list;
  }
  // Moves the pointer onto w until w has seen it arrive (buttons take
  // enter and leave), then clicks.
  JWindow *top = nullptr;
  // The handlers keep a pointer to this member. It outlives the windows, since the fixture's
  // members are destroyed after TearDown.
  Seen seen;
};
} // namespace

TEST_F(ButtonGui, APushButtonSinksWhileHeldAndReportsPressAndRelease) {
  JArgList list = at(10, 10);
  JPushButton *b = MakePushButtonF(top, &list, "Run %d", 3);
  EXPECT_EQ(JString(L"Run 3"), b->getText());
  b->addEventHandler(new PushButtonHandler<Seen>(&seen, &Seen::pushed));
  Click(b);
  ASSERT_TRUE(PumpUntil([&] { return seen.pushStates.size() >= 2; }));
  EXPECT_EQ((std::vector<bool>{true, false}), seen.pushStates);
  // The edge is already sunken (10) when the press is reported and raised again (5) when the
  // release is, so the button changes its look before it sends the event.
  EXPECT_EQ((std::vector<short>{10, 5}), seen.edgesAtPush);
  EXPECT_FALSE(b->getState());
  EXPECT_EQ(5, b->shadowStyle());
  EXPECT_TRUE(b->isEnterLeaveEnabled());
}

TEST_F(ButtonGui, AToggleButtonTurnsOnAndOffWithTheMouse) {
  JArgList list = at(10, 10);
  JToggleButton *t = MakeToggleButton(top, &list, L"Pumps");
  t->addEventHandler(new ToggleButtonHandler<Seen>(&seen, &Seen::toggled));
  Click(t);
  ASSERT_TRUE(PumpUntil([&] { return seen.toggleStates.size() >= 1; }));
  EXPECT_TRUE(t->getState());
  EXPECT_EQ(10, t->shadowStyle());
  EXPECT_EQ(1, t->getModifiedCount());
  // Shift is passed in the message itself, so the event must take it from there and the keyboard
  // plays no part.
  Click(t, MK_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return seen.toggleStates.size() >= 2; }));
  EXPECT_EQ((std::vector<bool>{true, false}), seen.toggleStates);
  EXPECT_EQ((std::vector<int>{65, 65}), seen.toggleKinds);
  EXPECT_EQ((std::vector<bool>{false, true}), seen.shifted);
  EXPECT_EQ(5, t->shadowStyle());
  EXPECT_EQ(2, t->getModifiedCount());
  // An event that must not come cannot be waited for, so the test gives it time to arrive and then
  // checks that the count is still 2.
  Settle(50);
  EXPECT_EQ(2u, seen.toggleStates.size()) << "a release sends nothing";
}

TEST_F(ButtonGui, StateColoursAndTexts) {
  JArgList list = at(10, 10);
  list.add(WA_SET_COLOR, static_cast<unsigned long>(GREEN));
  list.add(WA_SET_TEXT, L"Running");
  list.add(WA_CLIENT_WIDTH, 120);
  list.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  JToggleButton *t = MakeToggleButton(top, &list, L"Stopped");
  Settle(50);
  // No colour or text was given for the off state: the background and the label passed at creation
  // serve for it.
  EXPECT_EQ(WHITE, t->getOffColor());
  EXPECT_EQ(JString(L"Stopped"), t->getOffText());
  EXPECT_EQ(WHITE, WindowPixel(t->getWindow(), 1, 1));
  Click(t);
  ASSERT_TRUE(PumpUntil([&] { return t->getState(); }));
  Settle(50);
  EXPECT_EQ(JString(L"Running"), t->getText());
  EXPECT_EQ(GREEN, WindowPixel(t->getWindow(), 1, 1));
  SaveWindowBmp(top->getWindow(), L"toggle_on", false);
  // A change from code has to switch colour and text back just as a click does.
  t->setState(0);
  Settle(50);
  EXPECT_EQ(JString(L"Stopped"), t->getText());
  EXPECT_EQ(WHITE, WindowPixel(t->getWindow(), 1, 1));
}

TEST_F(ButtonGui, CheckBoxesShowTheirStateInABox) {
  JArgList left = at(10, 10), right = at(10, 60);
  // The value 2 puts the box to the left of the text and 1 to the right, as the margins and box
  // positions below show.
  left.add(WA_CHECK_BOX, 2);
  left.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  right.add(WA_CHECK_BOX, 1);
  right.add(WA_PROMPT_FW, 12);
  right.add(WA_BACKGROUND, static_cast<unsigned long>(WHITE));
  JToggleButton *a = MakeToggleButton(top, &left, L"Filter");
  JToggleButton *b = MakeToggleButton(top, &right, L"Mixed");
  a->addEventHandler(new ToggleButtonHandler<Seen>(&seen, &Seen::toggled));
  Settle(50);
  EXPECT_TRUE(a->getDrawFocus());
  EXPECT_EQ(0, a->shadowThick()) << "no edge of its own";
  HDC dc = GetDC(nullptr);
  // The expected sizes come from the letter A in the font the buttons are measured against. The
  // old font goes back into the context before it is released.
  HGDIOBJ old = SelectObject(dc, DEFAULT_VAR_FONT);
  SIZE A;
  GetTextExtentPoint32W(dc, L"A", 1, &A);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // With a letter 16 high the box would be 14 and the margin beside it 18.
  EXPECT_EQ(A.cy - 2, a->getBoxSize());
  EXPECT_EQ(a->getBoxSize() + 4, a->getLeftMargin());
  EXPECT_EQ(b->getBoxSize() + 4, b->getRightMargin());
  EXPECT_EQ(12, b->getFieldWidth());

  DCRect boxA = a->boxRect(), boxB = b->boxRect();
  EXPECT_EQ(2, boxA.x);
  // The box on the right starts after a field of 12 letter widths plus 4, not after the actual
  // text.
  EXPECT_EQ(12 * A.cx + 4, boxB.x);
  // The centre shows the fill of the box, and the pixel at its left side, half way down, shows the
  // edge.
  int cx = boxA.x + boxA.width / 2, cy = boxA.y + boxA.height / 2;
  EXPECT_EQ(WHITE, WindowPixel(a->getWindow(), cx, cy));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), WindowPixel(a->getWindow(), boxA.x, cy)) << "raised while off";
  Click(a);
  ASSERT_TRUE(PumpUntil([&] { return a->getState(); }));
  Settle(50);
  EXPECT_EQ(GREEN, WindowPixel(a->getWindow(), cx, cy));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), WindowPixel(a->getWindow(), boxA.x, cy)) << "sunken while on";
  EXPECT_TRUE(a->isFocus()) << "a check box takes the focus when pressed";
  // The focus rectangle: dots in the highlight colour around the text, gone with the focus.
  COLORREF const HIGHLIGHT = GetSysColor(COLOR_HIGHLIGHT);
  // Counts over the whole button, so it works as long as nothing else in it is drawn in the
  // highlight colour.
  auto focusDots = [&] {
    int n = 0;
    for (int x = 0; x < a->width(); ++x)
      for (int y = 0; y < a->height(); ++y)
        if (WindowPixel(a->getWindow(), x, y) == HIGHLIGHT) ++n;
    return n;
  };
  EXPECT_GT(focusDots(), 4);
  top->setFocus();
  Settle(50);
  EXPECT_EQ(0, focusDots());
  a->setFocus();
  Settle(50);
  EXPECT_GT(focusDots(), 4);
  // The recorder is attached to the first box alone, so this change adds nothing to the events
  // counted below.
  b->setState(1);
  Settle(50);
  EXPECT_EQ(GREEN, WindowPixel(b->getWindow(), boxB.x + boxB.width / 2, boxB.y + boxB.height / 2));
  SaveWindowBmp(top->getWindow(), L"check_boxes", false);

  // Space toggles a check box that has the focus and marks it modified.
  int modified = a->getModifiedCount();
  // The click above left the focus on this box, was taken away and was then given back by
  // setFocus, so the space meets a focused box.
  Type(a, L' ');
  ASSERT_TRUE(PumpUntil([&] { return !a->getState(); }));
  EXPECT_EQ(modified + 1, a->getModifiedCount());
  EXPECT_EQ((std::vector<int>{65, 65}), seen.toggleKinds);
  EXPECT_EQ((std::vector<bool>{true, false}), seen.toggleStates);
  Settle(50);
  EXPECT_EQ(WHITE, WindowPixel(a->getWindow(), cx, cy));
  Type(a, L'X');
  Settle(50);
  EXPECT_EQ(2u, seen.toggleStates.size()) << "other keys are ignored";
}

TEST_F(ButtonGui, AToggleMaskChoosesTheButtons) {
  JArgList list = at(10, 10);
  list.add(WA_TOGGLE_MASK, Event::MOUSE_LEFT | Event::MOUSE_PRESS | Event::MOUSE_RELEASE);
  JToggleButton *t = MakeToggleButton(top, &list, L"Left only");
  struct Right {
    int presses = 0;
    void seen(JWindow *, MouseEvent *) { ++presses; }
  } right;
  // This handler proves that the right press reached the button; without it an unchanged state
  // could also mean that no message had arrived.
  t->addEventHandler(new MouseEventHandler<Right>(&right, &Right::seen, Event::MOUSE_RIGHT | Event::MOUSE_PRESS));
  Click(t, 0, 1);
  EXPECT_EQ(1, right.presses);
  EXPECT_FALSE(t->getState()) << "the right button is not in the mask";
  Click(t);
  ASSERT_TRUE(PumpUntil([&] { return t->getState(); }));
}

TEST_F(ButtonGui, AMouseLimitingToggleKeepsThePointerInsideWhileOn) {
  JArgList list = at(100, 100);
  list.add(WA_LIMIT_MOUSE, true);
  list.add(WA_CLIENT_WIDTH, 80);
  list.add(WA_CLIENT_HEIGHT, 30);
  JToggleButton *t = MakeToggleButton(top, &list, L"Track");
  RECT screen;
  // The pointer's limits before the test, to be compared once the toggle is off again.
  GetClipCursor(&screen);
  Click(t);
  // Waits for the release too, so that the limits are read when the whole click has been handled.
  ASSERT_TRUE(PumpUntil([&] { return t->getState() && !MouseEvent::button_held; }));
  Settle(50);
  RECT clip, client;
  GetClipCursor(&clip);
  GetClientRect(t->getWindow(), &client);
  // A RECT is laid out as two points, so a count of 2 converts both corners. The null target means
  // screen coordinates, which GetClipCursor uses.
  MapWindowPoints(t->getWindow(), nullptr, reinterpret_cast<POINT *>(&client), 2);
  EXPECT_TRUE(EqualRect(&clip, &client)) << clip.left << "," << clip.top << " " << clip.right << "," << clip.bottom;
  Click(t);
  ASSERT_TRUE(PumpUntil([&] { return !t->getState() && !MouseEvent::button_held; }));
  Settle(50);
  GetClipCursor(&clip);
  EXPECT_TRUE(EqualRect(&clip, &screen)) << "released when off";
  t->setState(true, false, true);
  GetClipCursor(&clip);
  EXPECT_TRUE(EqualRect(&clip, &client)) << "setState with limit";
  // The pointer's limits apply to the whole desktop, so they are lifted here before other tests
  // run.
  t->setState(false, false, true);
}
