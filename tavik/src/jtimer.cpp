/*
 * Runs handlers from Win32 timers that belong to no window. Windows reports just an id, so start()
 * enters the object in the shared timers list, where callHandler looks it up, and stop() takes it
 * out again.
 */
#include <tavik/jtimer.h>
#include <tavik/jdebug.h>
#include "callbackguard.h"

_TimerEventHandler::~_TimerEventHandler() {}

JTimer::JTimer() : handler(nullptr), id(0), interval(0) {}

JTimer::~JTimer() {
  stop();
  delete handler;
  handler = nullptr;
}

void JTimer::setHandler(_TimerEventHandler *h) {
  if (h == handler) return;
  // The timer owns its handler, so the old one is deleted here; without the test above, setting
  // the same handler again would leave a dangling pointer.
  delete handler;
  handler = h;
}

void JTimer::start(int ms) {
  stop();
  // Zero or a negative value restarts with the previous interval.
  if (ms > 0) interval = ms;
  // Without a window, SetTimer chooses the id itself, so its result must be kept for KillTimer.
  id = SetTimer(nullptr, 0, static_cast<UINT>(interval), &JTimer::timerProc);
  // A refused timer stays stopped and unlisted.
  if (id) timers.add(this);
}

void JTimer::stop() {
  if (!id) return;
  KillTimer(nullptr, id);
  id = 0;
  timers.removeItem(this);
}

void JTimer::callHandler(UINT_PTR timerId) {
  for (int i = 0; i < timers.count; ++i) {
    JTimer *timer = timers[i];
    if (timer->id != timerId) continue;
    // The handler may stop, restart or even delete its timer.
    if (timer->handler) timer->handler->callHandler(timer);
    return;
  }
}

void CALLBACK JTimer::timerProc(HWND, UINT, UINT_PTR timerId, DWORD) {
  GuardCallback("Error in the handler of timer %x.", static_cast<unsigned>(timerId), [&] { callHandler(timerId); });
}

int JTimer::numTimer() { return timers.count; }

void JTimer::printTimers() {
  JDebug trace("num_timer=%d\n", timers.count);
  for (int i = 0; i < timers.count; ++i) {
    JTimer *t = timers[i];
    trace.print("timer[%d]=%p id=%x timeout=%d handler=%p\n", i, t, static_cast<unsigned>(t->id), t->interval,
                t->handler);
  }
}
