// Scroll bars on real windows: sizes from the system, the stored values copied
// to the control, and the control's notifications (sent, and from the real
// mouse) turned into ScrollBarEvents.
#include <gtest/gtest.h>
#include <tavik/jscrollbar.h>
#include <testsupport/fatalrecord.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <atomic>
#include <thread>
#include <vector>

static TestApplication app("Scroll Bar Test");

namespace {
// A copy of the event's fields, so that the tests can check them after the handler has returned.
struct Seen {
  int position, minimum, maximum, isFinal;
  bool fromControl;
  int orientation;
};

struct Listener {
  std::vector<Seen> events;
  void heard(JWindow *, ScrollBarEvent *e) {
    events.push_back({e->position, e->minimum, e->maximum, e->isFinal, e->fromControl, e->orientation});
  }
};

class ScrollBarGui : public ::testing::Test {
protected:
  JWindow *top = nullptr;
  Listener listener;

  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 300);
    list.add(WA_CLIENT_HEIGHT, 260);
    top = MakeWindow(nullptr, &list);
    top->show(true);
    Settle();
  }
  void TearDown() override { delete top; }

  // Orientation 1 is vertical and 0 horizontal. Only the length is given; the thickness is left to
  // the bar. The vertical one stands at x 260, clear of a horizontal one that starts at 10 and is
  // 180 long.
  JScrollBar *make(int orientation, int length) {
    JArgList list;
    list.add(WA_ORIENTATION, orientation);
    list.add(WA_X, orientation == 1 ? 260 : 10);
    list.add(WA_Y, 10);
    list.add(orientation == 1 ? WA_CLIENT_HEIGHT : WA_CLIENT_WIDTH, length);
    JScrollBar *bar = MakeScrollBar(top, &list);
    bar->configure(false);
    bar->addEventHandler(new ScrollBarHandler<Listener>(&listener, &Listener::heard));
    Settle();
    return bar;
  }

  // SB_CTL says that the handle is a scroll bar control itself, not a window with a standard bar.
  // GetScrollInfo needs cbSize and fMask filled in beforehand.
  SCROLLINFO controlInfo(JScrollBar *bar) {
    SCROLLINFO s = {};
    s.cbSize = sizeof s;
    s.fMask = SIF_ALL;
    GetScrollInfo(bar->getControl(), SB_CTL, &s);
    return s;
  }
};
} // namespace

TEST_F(ScrollBarGui, SizesComeFromTheSystemAndTheControlFillsTheWindow) {
  JScrollBar *vertical = make(1, 200);
  JScrollBar *horizontal = make(0, 180);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), vertical->width());
  EXPECT_EQ(200, vertical->height());
  EXPECT_EQ(180, horizontal->width());
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), horizontal->height());
  for (JScrollBar *bar : {vertical, horizontal}) {
    ASSERT_NE(nullptr, bar->getControl());
    RECT r;
    GetWindowRect(bar->getControl(), &r);
    EXPECT_EQ(bar->width(), r.right - r.left);
    EXPECT_EQ(bar->height(), r.bottom - r.top);
    EXPECT_TRUE(IsWindowVisible(bar->getControl()));
  }
  EXPECT_TRUE(GetWindowLongPtrW(vertical->getControl(), GWL_STYLE) & SBS_VERT);
  // SBS_HORZ is zero and cannot be tested for, so a horizontal bar is known by the missing
  // SBS_VERT.
  EXPECT_FALSE(GetWindowLongPtrW(horizontal->getControl(), GWL_STYLE) & SBS_VERT);
  SaveWindowBmp(top->getWindow(), L"scrollbars");
}

TEST_F(ScrollBarGui, StoredValuesReachTheControl) {
  JScrollBar *bar = make(1, 200);
  SCROLLINFO s = controlInfo(bar);
  EXPECT_EQ(0, s.nMin);
  EXPECT_EQ(100, s.nMax);
  EXPECT_EQ(1u, s.nPage);
  bar->setRange(0, 99);
  bar->setPageSize(50);
  bar->setCurVal(20, false);
  s = controlInfo(bar);
  EXPECT_EQ(99, s.nMax);
  EXPECT_EQ(50u, s.nPage);
  EXPECT_EQ(20, s.nPos);
  EXPECT_TRUE(listener.events.empty()) << "no event without notify";
  // The largest position is maximum - page + 1, here 99 - 50 + 1 = 50, so 80 is held at 50. The
  // event carries the held value, not the one asked for.
  bar->setCurVal(80, true);
  EXPECT_EQ(50, controlInfo(bar).nPos);
  ASSERT_EQ(1u, listener.events.size());
  EXPECT_EQ(50, listener.events[0].position);
  EXPECT_EQ(1, listener.events[0].isFinal);
  EXPECT_FALSE(listener.events[0].fromControl);
  EXPECT_EQ(99, listener.events[0].maximum);
}

TEST_F(ScrollBarGui, NotificationsMoveThePositionOrAreRefused) {
  JScrollBar *bar = make(1, 200);
  bar->setRange(0, 99);
  bar->setPageSize(50);
  bar->setCurVal(40, false);
  // A scroll bar control puts its own handle in lParam. The row with 0 there must be reported as
  // not coming from the control.
  LPARAM fromControl = reinterpret_cast<LPARAM>(bar->getControl());
  // The rows share one bar and their order matters, as each starts where the last one ended: 40,
  // 41, 41, 41, 50, 50, 0, 0. A step that would leave the range is refused whole, not shortened to
  // the nearest end.
  struct Case {
    int code;
    LPARAM source;
    int position; // after the message
    bool heard;
  } cases[] = {
      {SB_LINEDOWN, fromControl, 41, true}, {SB_PAGEUP, fromControl, 0, false}, // 41 - 50 is below the minimum
      {SB_PAGEDOWN, fromControl, 41, false},                                    // 91 is past the largest 50
      {SB_BOTTOM, 0, 50, true},             {SB_LINEDOWN, fromControl, 50, false},
      {SB_TOP, fromControl, 0, true},       {SB_LINEUP, fromControl, 0, false},
  };
  int last = 40;
  for (auto &c : cases) {
    listener.events.clear();
    // The message goes to the bar's own window, the parent that the control notifies, not to the
    // control.
    SendMessageW(bar->getWindow(), WM_VSCROLL, c.code, c.source);
    // A refused row does not use its position column: the bar must stay at the last value and send
    // no event.
    int expected = c.heard ? c.position : last;
    EXPECT_EQ(expected, bar->getCurVal()) << c.code;
    EXPECT_EQ(expected, controlInfo(bar).nPos) << c.code;
    ASSERT_EQ(c.heard ? 1u : 0u, listener.events.size()) << c.code;
    if (c.heard) {
      EXPECT_EQ(0, listener.events[0].isFinal);
      EXPECT_EQ(c.source != 0, listener.events[0].fromControl);
      EXPECT_EQ(1, listener.events[0].orientation);
    }
    last = expected;
  }
  listener.events.clear();
  // The end of scrolling is reported even though it moves nothing, and it is what makes the event
  // final.
  SendMessageW(bar->getWindow(), WM_VSCROLL, SB_ENDSCROLL, fromControl);
  ASSERT_EQ(1u, listener.events.size());
  EXPECT_EQ(1, listener.events[0].isFinal);
  EXPECT_EQ(nullptr, GetCapture()) << "the end of scrolling frees the mouse";
}

TEST_F(ScrollBarGui, TheRealMouseScrollsAndEnds) {
  JScrollBar *bar = make(0, 200);
  bar->setRange(0, 20);
  RECT r;
  GetWindowRect(bar->getControl(), &r);
  int arrow = GetSystemMetrics(SM_CXHSCROLL);
  // The right edge of the rectangle is just outside the bar, so half an arrow and one pixel more
  // to the left is about the middle of the arrow button.
  MouseTo(r.right - arrow / 2 - 1, (r.top + r.bottom) / 2); // the right arrow
  MouseClick(0);
  // Real mouse input arrives through the message queue, so the test pumps until the final event is
  // there. The step comes first in the list and the end last.
  ASSERT_TRUE(PumpUntil([&] { return !listener.events.empty() && listener.events.back().isFinal == 1; }));
  EXPECT_EQ(1, bar->getCurVal());
  EXPECT_EQ(1, listener.events.front().position);
  EXPECT_EQ(0, listener.events.front().isFinal);
  EXPECT_TRUE(listener.events.front().fromControl);
  EXPECT_EQ(0, listener.events.front().orientation);

  // Dragging the thumb follows the tracking position and ends with a final
  // event. The control tracks in a loop of its own on this thread, so the
  // hand that drags is another thread.
  bar->setCurVal(0, false); // the thumb at the start of its track
  Settle(50);
  listener.events.clear();
  int y = (r.top + r.bottom) / 2;
  // Written by the dragging thread and read by this one, hence atomic.
  std::atomic<bool> released(false);
  // The lambda holds the local variables by reference, so the thread must be joined before this
  // function returns.
  std::thread hand([&] {
    // Three pixels past the left arrow is on the thumb, which is at the start of its track at
    // position 0.
    MouseTo(r.left + arrow + 3, y);
    MouseButton(0, true);
    Sleep(150);
    // With a bar 200 wide and arrows of 17, x runs from 27 to 97 from the left edge: eight moves
    // with a pause after each, so that the control can report positions on the way.
    for (int x = r.left + arrow + 10; x <= (r.left + r.right) / 2; x += 10) {
      MouseTo(x, y);
      Sleep(40);
    }
    MouseButton(0, false);
    released = true;
  });
  // An event counts as the end only once the button has been released.
  bool ended = PumpUntil([&] { return released && !listener.events.empty() && listener.events.back().isFinal == 1; });
  // The join comes before the assertion, since a failed ASSERT_TRUE returns at once and destroying
  // a thread that is still joinable ends the program.
  hand.join();
  ASSERT_TRUE(ended);
  // The value reached depends on the system's arrow and thumb sizes, so just a lower bound is
  // checked, and that the control agrees with the stored value.
  EXPECT_GT(bar->getCurVal(), 3);
  EXPECT_EQ(bar->getCurVal(), controlInfo(bar).nPos);
  bool tracked = false;
  for (Seen const &e : listener.events) tracked |= e.isFinal == 0 && e.fromControl;
  EXPECT_TRUE(tracked);
  SaveWindowBmp(top->getWindow(), L"scrollbar_dragged");
}

TEST(ScrollBarFatal, AnUnknownScrollCodeEndsTheProgram) {
  // The error ends the process, so it is provoked in a helper program and judged by exit code and
  // record. The system's scroll codes run from 0 to 8 (SB_ENDSCROLL), so 9 is the first unknown
  // one.
  FatalRun run = RunFatalHelper(Quoted(TestBinDir() + L"\\scrollbar_fatal.exe"));
  EXPECT_EQ(3u, run.exitCode);
  EXPECT_EQ(std::wstring(L"FILE: scrollb LINE: 150 Unknown code=9"), run.record);
}
