// Timers fire through this thread's message queue; the tests pump it until what
// they wait for has happened (with a generous bound, never a timing check).
#include <gtest/gtest.h>
#include <tavik/jtimer.h>
#include <testsupport/boxes.h>
#include <functional>
#include <vector>

namespace {
// Pumps messages until done() or the bound runs out; true when done.
bool PumpUntil(std::function<bool()> done, DWORD boundMs = 10000) {
  DWORD start = GetTickCount();
  // The condition is tested before every single message, so the pump stops as soon as it holds and
  // leaves later messages in the queue.
  while (!done()) {
    // The unsigned subtraction stays right when the tick count wraps round to 0.
    if (GetTickCount() - start > boundMs) return false;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&msg);
    } else {
      // Sleeps until a message arrives, but at most 50 ms, so the loop neither spins nor misses
      // its bound when the queue stays empty.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }
  return true;
}

// Counts the ticks and keeps the timer passed with each one. A stopAfter of 0 means that the
// handler never stops its timer.
struct Counter {
  int fired = 0;
  int stopAfter = 0;
  std::vector<JTimer *> seen;
  void tick(JTimer *t) {
    ++fired;
    seen.push_back(t);
    if (stopAfter && fired >= stopAfter) t->stop();
  }
};

// Counts its living instances, so a test can see the moment at which a timer deletes its handler.
struct DeletingHandler : _TimerEventHandler {
  static int alive;
  DeletingHandler() { ++alive; }
  ~DeletingHandler() override { --alive; }
  void callHandler(JTimer *) override {}
};
int DeletingHandler::alive;

TEST(Timer, StartKeepsTheLastPositiveInterval) {
  JTimer t;
  EXPECT_TRUE(t.isStopped());
  EXPECT_EQ(0, t.getTimeout());
  struct Case {
    int start, timeout;
  } cases[] = {{500, 500}, {0, 500}, {-1, 500}, {20, 20}, {0, 20}};
  // The cases share one timer and build on each other: 0 and -1 start it with the 500 set before,
  // and the last 0 reuses the 20.
  for (auto &c : cases) {
    t.start(c.start);
    EXPECT_TRUE(t.isRunning()) << c.start;
    EXPECT_EQ(c.timeout, t.getTimeout()) << c.start;
  }
  t.stop();
  EXPECT_TRUE(t.isStopped());
  EXPECT_EQ(0u, t.getId());
}

TEST(Timer, OnlyRunningTimersAreListedAndEachOnce) {
  // Other timers in the process may be running, so the counts are compared with this starting
  // value.
  int before = JTimer::numTimer();
  {
    JTimer a, b;
    a.start(1000);
    a.start(1000); // a restart stops first
    EXPECT_EQ(before + 1, JTimer::numTimer());
    b.start(1000);
    EXPECT_EQ(before + 2, JTimer::numTimer());
    a.stop();
    a.stop();
    EXPECT_EQ(before + 1, JTimer::numTimer());
    JTimer::printTimers();
  } // destroying a running timer stops it
  EXPECT_EQ(before, JTimer::numTimer());
}

TEST(Timer, TwoTimersFireIndependentlyOnTheirOwnHandlers) {
  // The counters are declared before the timers and so are destroyed after them; the handlers
  // never point to a dead counter.
  Counter one, two;
  JTimer a, b;
  a.setHandler(new TimerEventHandler<Counter>(&one, &Counter::tick));
  b.setHandler(new TimerEventHandler<Counter>(&two, &Counter::tick));
  a.start(10);
  b.start(10);
  ASSERT_TRUE(PumpUntil([&] { return one.fired >= 3 && two.fired >= 3; }));
  for (JTimer *t : one.seen) EXPECT_EQ(&a, t);
  for (JTimer *t : two.seen) EXPECT_EQ(&b, t);
}

TEST(Timer, AHandlerMayStopItsOwnTimer) {
  Counter c;
  c.stopAfter = 2;
  JTimer t;
  t.setHandler(new TimerEventHandler<Counter>(&c, &Counter::tick));
  t.start(10);
  ASSERT_TRUE(PumpUntil([&] { return t.isStopped(); }));
  EXPECT_EQ(2, c.fired);
  // Nothing more arrives for a stopped timer, also from messages already queued.
  JTimer other;
  Counter o;
  other.setHandler(new TimerEventHandler<Counter>(&o, &Counter::tick));
  // The second timer serves as a clock: two ticks of 30 ms span several of the first timer's 10 ms
  // intervals, and the queue is pumped all the while.
  other.start(30);
  ASSERT_TRUE(PumpUntil([&] { return o.fired >= 2; }));
  EXPECT_EQ(2, c.fired);
}

TEST(Timer, SetHandlerReplacesWithoutStoppingAndDeletesTheOldAtOnce) {
  JTimer t;
  t.setHandler(new DeletingHandler);
  EXPECT_EQ(1, DeletingHandler::alive);
  t.start(10);
  UINT_PTR id = t.getId();
  Counter c;
  t.setHandler(new TimerEventHandler<Counter>(&c, &Counter::tick));
  EXPECT_EQ(0, DeletingHandler::alive);
  EXPECT_TRUE(t.isRunning());
  // An unchanged id shows that the running timer was kept and not started anew.
  EXPECT_EQ(id, t.getId());
  ASSERT_TRUE(PumpUntil([&] { return c.fired >= 1; }));
  // The counter was declared after the timer and dies first, so the handler pointing to it is
  // replaced before the scope ends.
  t.setHandler(new DeletingHandler);
  t.stop();
}

TEST(Timer, CallHandlerFindsTheTimerByIdAndIgnoresUnknownIds) {
  Counter c;
  JTimer t;
  t.setHandler(new TimerEventHandler<Counter>(&c, &Counter::tick));
  // At 100 seconds, and with no message pump in this test, each tick counted here comes from a
  // direct callHandler().
  t.start(100000);
  JTimer::callHandler(t.getId());
  EXPECT_EQ(1, c.fired);
  JTimer::callHandler(t.getId() + 12345);
  EXPECT_EQ(1, c.fired);
  JTimer silent; // no handler: nothing happens
  silent.start(100000);
  JTimer::callHandler(silent.getId());
  t.stop();
  // A stopped timer has the id 0. It still has its handler here, so the unchanged count shows that
  // 0 does not find it.
  JTimer::callHandler(0);
  EXPECT_EQ(1, c.fired);
}

struct Thrower {
  int calls = 0;
  void tick(JTimer *t) {
    ++calls;
    // Stopping before the throw keeps it to one call and one box; the timer would otherwise tick
    // again.
    t->stop();
    throw TavikException(1, "Pusher did not answer.");
  }
};

TEST(Timer, AnExceptionOfAHandlerIsShownAndStopsAtTheTimerProcedure) {
  BoxRecorder boxes;
  Thrower thrower;
  JTimer t;
  t.setHandler(new TimerEventHandler<Thrower>(&thrower, &Thrower::tick));
  t.start(10);
  // The exception must not leave the timer procedure, or it would pass through DispatchMessageW
  // into this loop. Instead one box appears, with the timer's own words and the exception's text.
  ASSERT_TRUE(PumpUntil([&] { return thrower.calls == 1 && boxes.count() == 1; }));
  EXPECT_NE(std::string::npos, boxes.lastText().find("Error in the handler of timer"));
  EXPECT_NE(std::string::npos, boxes.lastText().find("Pusher did not answer."));
}

TEST(Timer, ClassTimersStartStopped) {
  for (JTimer *t : {&PromptBaseClassTimer, &TableWinClassTimer, &LabelClassTimer}) {
    EXPECT_TRUE(t->isStopped());
    EXPECT_EQ(nullptr, t->getHandler());
  }
}
} // namespace
