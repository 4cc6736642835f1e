// JTimer: a periodic callback on the user-interface thread. Timers are thread
// timers of no window; the message loop dispatches their messages to the
// toolkit's timer procedure, which finds the JTimer by the system's timer id.
#pragma once
#include <tavik/jarray.h>

class JTimer;

class TAVIK_API _TimerEventHandler {
public:
  virtual ~_TimerEventHandler();
  virtual void callHandler(JTimer *timer) = 0;
};

template <class T> class TimerEventHandler : public _TimerEventHandler {
public:
  typedef void (T::*Function)(JTimer *);
  T *object;
  Function function;

  TimerEventHandler(T *o, Function f) : object(o), function(f) {}
  void callHandler(JTimer *timer) override { (object->*function)(timer); }
};

class TAVIK_API JTimer {
public:
  JTimer();
  ~JTimer();
  JTimer(JTimer const &) = delete;
  JTimer &operator=(JTimer const &) = delete;

  // Takes ownership; the previous handler is deleted at once.
  void setHandler(_TimerEventHandler *h);
  _TimerEventHandler *getHandler() const { return handler; }
  // Restarts; ms <= 0 uses the previous interval again.
  void start(int ms);
  void stop();
  bool isRunning() const { return id != 0; }
  bool isStopped() const { return id == 0; }
  int getTimeout() const { return interval; }
  UINT_PTR getId() const { return id; }

  // Calls the handler of the first running timer with this system id.
  static void callHandler(UINT_PTR id);
  static int numTimer();
  static void printTimers();

private:
  static void CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD);

  _TimerEventHandler *handler;
  UINT_PTR id;
  int interval;

  static JArray<JTimer *> timers;
};

// The class-wide timers of the prompts, the table window and the labels, built
// at load between the attribute ids (see the load order of the toolkit). A
// widget class reaches its timer through a static reference member bound to
// one of these, e.g. `static JTimer &timer;` and
// `JTimer &JLabel::timer = LabelClassTimer;`.
extern TAVIK_API JTimer PromptBaseClassTimer;
extern TAVIK_API JTimer TableWinClassTimer;
extern TAVIK_API JTimer LabelClassTimer;
