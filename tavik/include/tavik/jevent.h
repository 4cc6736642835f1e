// Events and event handlers: everything a window reacts to reaches it as an
// Event offered to its handlers in the order they were added. Handlers bind one
// event class to a member function (the templates) or to a free function.
#pragma once
#include <tavik/jgeometry.h>
#include <typeinfo>

class JWindow;

// Events are plain values built on the stack for one offer (no virtual destructor).
class TAVIK_API Event {
public:
  int kind;        // 0: nothing to deliver
  JWindow *window; // the window the event belongs to
  int id;          // set by a MouseEventHandler to its own id before its call
  int repeat;      // repetitions counted by widgets that repeat while a button is held

  explicit Event(int k = 0, JWindow *w = nullptr) : kind(k), window(w), id(0), repeat(0) {}
  virtual void Print() {}
  bool isDoubleClick() const { return (kind & MOUSE_DOUBLE) != 0; }

  // Mouse kind bits.
  enum {
    MOUSE_PRESS = 1,
    MOUSE_RELEASE = 2,
    MOUSE_MOTION = 4,
    MOUSE_DRAG = 8,
    MOUSE_DOUBLE = 16,
    MOUSE_LEFT = 64,
    MOUSE_MIDDLE = 128,
    MOUSE_RIGHT = 256,
    MOUSE_WHEEL = 512
  };
  // Keyboard kinds.
  enum { KIND_CHAR = 1, KIND_KEY_DOWN = 2, KIND_KEY_UP = 4, KIND_FOCUS_IN = 8, KIND_FOCUS_OUT = 16 };
  // Modifier bits of mouse and keyboard events.
  enum { MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2, MODIFIER_ALT = 4 };
};

// How a decoded mouse kind meets the process-wide button gesture (the point of
// the last press, and of the release that ended it, and whether a button is
// held): returns the kind to deliver (0 for a release or drag without a press)
// and says what to do with the mouse capture.
enum MouseCapture { CAPTURE_NONE, CAPTURE_TAKE, CAPTURE_RELEASE, CAPTURE_DOUBLE_CLICK };
TAVIK_API int TrackMouseGesture(int kind, JPOINT point, bool &held, JPOINT &down, MouseCapture *capture);

// Kind of a mouse message from the message and its key flags (0 for a message
// that is no mouse message). Double clicks count only without modifiers and on
// windows that take them.
TAVIK_API int MouseKindOf(UINT message, WPARAM wParam, int modifiers, bool takesDoubleClicks);
TAVIK_API bool IsMouseMessage(UINT message);
// Modifier bits from a mouse message's key flags and the Alt key's state.
TAVIK_API int MouseModifiersOf(WPARAM wParam, bool altHeld);
// Whole wheel steps (120 per step, truncated).
TAVIK_API int WheelStepsOf(WPARAM wParam);

class TAVIK_API MouseEvent : public Event {
public:
  int modifiers;
  int wheelSteps;
  JPOINT point;

  MouseEvent();
  // Decodes the message for the window (see MouseKindOf); presses capture the
  // mouse and releases free it; a double click takes the rest of its gesture
  // from the queue so that no release follows it.
  MouseEvent(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam);

  bool isShifted() const { return (modifiers & MODIFIER_SHIFT) != 0; }
  bool isControl() const { return (modifiers & MODIFIER_CONTROL) != 0; }
  bool isAlt() const { return (modifiers & MODIFIER_ALT) != 0; }

  static JPOINT down_pt;
  static bool button_held;
};

class TAVIK_API KeyboardEvent : public Event {
public:
  short key;
  int modifiers;
  int param;

  KeyboardEvent();
  KeyboardEvent(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam);

  bool isShifted() const { return (modifiers & MODIFIER_SHIFT) != 0; }
  bool isControl() const { return (modifiers & MODIFIER_CONTROL) != 0; }
  bool isAlt() const { return (modifiers & MODIFIER_ALT) != 0; }
};
// Kind of a keyboard message (0 for any other message).
TAVIK_API int KeyboardKindOf(UINT message);

// Begins painting on construction and ends it on destruction (or at endPaint).
class TAVIK_API ExposeEvent : public Event {
public:
  PAINTSTRUCT paint;
  JRECT rect;

  explicit ExposeEvent(JWindow *w);
  ~ExposeEvent();
  ExposeEvent(ExposeEvent const &) = delete;
  ExposeEvent &operator=(ExposeEvent const &) = delete;
  void endPaint();

private:
  HWND painting;
};

class TAVIK_API ResizeEvent : public Event {
public:
  int sizeType;
  ResizeEvent(JWindow *w = nullptr, int type = 0) : Event(0, w), sizeType(type) {}
};

class TAVIK_API DestroyEvent : public Event {
public:
  explicit DestroyEvent(JWindow *w = nullptr) : Event(0, w) {}
};

class TAVIK_API ShowEvent : public Event {
public:
  bool shown;
  ShowEvent(JWindow *w = nullptr, bool s = false) : Event(0, w), shown(s) {}
};

class TAVIK_API MessageEvent : public Event {
public:
  int msgType;
  MessageEvent(JWindow *w = nullptr, int type = 0) : Event(0, w), msgType(type) {}
  // Next free message type (from 0); libraries draw theirs while they load.
  static int GetMsgType();
  static int num_msg_type;
};

// The window is not filled in: a device handler takes it from its first argument.
class TAVIK_API DeviceEvent : public Event {
public:
  int data;
  DeviceEvent() : data(0) {}
  DeviceEvent(WPARAM wParam, LPARAM lParam)
      : Event(static_cast<int>(wParam)), data(static_cast<int>(lParam)) {}
};

// The socket library's asynchronous notification (message 0x8001).
enum { WM_SOCKET_EVENT = 0x8001 };
class TAVIK_API SocketEvent : public Event {
public:
  int socket;
  int error;
  SocketEvent() : socket(-1), error(0) {}
  SocketEvent(JWindow *w, WPARAM wParam, LPARAM lParam)
      : Event(LOWORD(lParam), w), socket(static_cast<int>(wParam)), error(HIWORD(lParam)) {}
};

class TAVIK_API EventHandler {
public:
  virtual ~EventHandler();
  // True when the handler took the event (its function was called).
  virtual bool callHandler(JWindow *window, Event *event) = 0;
  // Input handlers (mouse and keyboard).
  virtual bool iSIOHandler() { return false; }
};

// The event's class must be exactly E: a subclass of E does not match.
template <class E> inline E *ExactEvent(Event *event) {
  return event && typeid(*event) == typeid(E) ? static_cast<E *>(event) : nullptr;
}
// Every set bit of kind is set in mask.
inline bool KindWithin(int kind, int mask) { return (kind & ~mask) == 0; }

// The generic form of a member-function handler for one event class.
template <class T, class E> class MemberEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JWindow *, E *);
  T *object;
  Function function;

  MemberEventHandler(T *o, Function f) : object(o), function(f) {}
  bool callHandler(JWindow *window, Event *event) override {
    E *e = ExactEvent<E>(event);
    if (!e) return false;
    (object->*function)(window, e);
    return true;
  }
};

template <class T> class MouseEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JWindow *, MouseEvent *);
  T *object;
  Function function;
  int mask;
  int id;

  MouseEventHandler(T *o, Function f, int m, int handlerId = 0) : object(o), function(f), mask(m), id(handlerId) {}
  bool callHandler(JWindow *window, Event *event) override {
    MouseEvent *e = ExactEvent<MouseEvent>(event);
    if (!e || !KindWithin(e->kind, mask)) return false;
    e->id = id;
    (object->*function)(window, e);
    return true;
  }
  bool iSIOHandler() override { return true; }
};

template <class T> class KeyboardEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JWindow *, KeyboardEvent *);
  T *object;
  Function function;
  int mask;

  KeyboardEventHandler(T *o, Function f, int m) : object(o), function(f), mask(m) {}
  bool callHandler(JWindow *window, Event *event) override {
    KeyboardEvent *e = ExactEvent<KeyboardEvent>(event);
    if (!e || !KindWithin(e->kind, mask)) return false;
    (object->*function)(window, e);
    return true;
  }
  bool iSIOHandler() override { return true; }
};

template <class T> class ExposeEventHandler : public MemberEventHandler<T, ExposeEvent> {
public:
  using MemberEventHandler<T, ExposeEvent>::MemberEventHandler;
};
template <class T> class ResizeEventHandler : public MemberEventHandler<T, ResizeEvent> {
public:
  using MemberEventHandler<T, ResizeEvent>::MemberEventHandler;
};
template <class T> class DestroyEventHandler : public MemberEventHandler<T, DestroyEvent> {
public:
  using MemberEventHandler<T, DestroyEvent>::MemberEventHandler;
};
template <class T> class ShowEventHandler : public MemberEventHandler<T, ShowEvent> {
public:
  using MemberEventHandler<T, ShowEvent>::MemberEventHandler;
};
template <class T> class DeviceEventHandler : public MemberEventHandler<T, DeviceEvent> {
public:
  using MemberEventHandler<T, DeviceEvent>::MemberEventHandler;
};
template <class T> class MessageEventHandler : public MemberEventHandler<T, MessageEvent> {
public:
  using MemberEventHandler<T, MessageEvent>::MemberEventHandler;
};
template <class T> class SocketEventHandler : public MemberEventHandler<T, SocketEvent> {
public:
  using MemberEventHandler<T, SocketEvent>::MemberEventHandler;
};

// Handlers bound to free functions.
class TAVIK_API ExposeEventProc : public EventHandler {
public:
  typedef void (*Function)(JWindow *, ExposeEvent *);
  Function function;
  explicit ExposeEventProc(Function f) : function(f) {}
  bool callHandler(JWindow *window, Event *event) override;
};

class TAVIK_API DeviceEventProc : public EventHandler {
public:
  typedef void (*Function)(JWindow *, DeviceEvent *);
  Function function;
  explicit DeviceEventProc(Function f) : function(f) {}
  bool callHandler(JWindow *window, Event *event) override;
};

// Make the procedure handler, tell the window and append it; the window owns it.
TAVIK_API EventHandler *AddEventHandler(JWindow *window, ExposeEventProc::Function f);
TAVIK_API EventHandler *AddEventHandler(JWindow *window, DeviceEventProc::Function f);
