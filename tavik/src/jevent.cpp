/*
 * Turns native Windows messages into event objects and hands some of them to typed handlers. For a
 * mouse message, the MouseEvent constructor decodes modifiers and a kind, then passes the kind
 * through TrackMouseGesture, which checks it against the shared held flag and tells the
 * constructor how to treat the mouse capture. That state is static because a press and its release
 * arrive as separate events. A mouse message that decodes to kind 0 has nothing to report.
 */
#include <tavik/jevent.h>
#include <tavik/jwindow.h>
#include <windowsx.h>

JPOINT MouseEvent::down_pt;
// Set by the event for a press and cleared by the event for its release, so it has to outlive both
// objects. It is one flag for all windows and buttons.
bool MouseEvent::button_held;
int MessageEvent::num_msg_type;

// Counts up from the zero of static storage: the first call gives 0, the next 1. Each call uses up
// a number, so a caller must keep the one it got.
int MessageEvent::GetMsgType() { return num_msg_type++; }

EventHandler::~EventHandler() {}

bool IsMouseMessage(UINT message) {
  // The wheel message lies just past WM_MBUTTONDBLCLK, so the range test alone would miss it.
  return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_MOUSEWHEEL;
}

// The wParam of a mouse message carries bits for Shift and Control but none for Alt, so the caller
// supplies that state.
int MouseModifiersOf(WPARAM wParam, bool altHeld) {
  int modifiers = 0;
  if (wParam & MK_SHIFT) modifiers |= Event::MODIFIER_SHIFT;
  if (wParam & MK_CONTROL) modifiers |= Event::MODIFIER_CONTROL;
  if (altHeld) modifiers |= Event::MODIFIER_ALT;
  return modifiers;
}

// The high word is signed: a turn of -240 gives -2 steps. Division drops the remainder, so a turn
// of 60 gives 0.
int WheelStepsOf(WPARAM wParam) { return static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA; }

namespace {
// The held button that a motion or wheel turn goes with: left before middle before right.
int HeldButton(WPARAM wParam) {
  if (wParam & MK_LBUTTON) return Event::MOUSE_LEFT;
  if (wParam & MK_MBUTTON) return Event::MOUSE_MIDDLE;
  if (wParam & MK_RBUTTON) return Event::MOUSE_RIGHT;
  return 0;
}

// A double click with a modifier held, or in a window that does not take double clicks, becomes a
// plain press and then follows the normal press and release path.
int DoubleClickKind(int button, int modifiers, bool takesDoubleClicks) {
  if (modifiers == 0 && takesDoubleClicks) return button | Event::MOUSE_DOUBLE | Event::MOUSE_PRESS;
  return button | Event::MOUSE_PRESS;
}
} // namespace

int MouseKindOf(UINT message, WPARAM wParam, int modifiers, bool takesDoubleClicks) {
  switch (message) {
  case WM_MOUSEMOVE: {
    int button = HeldButton(wParam);
    return button ? button | Event::MOUSE_DRAG : Event::MOUSE_MOTION;
  }
  case WM_LBUTTONDOWN: return Event::MOUSE_LEFT | Event::MOUSE_PRESS;
  case WM_LBUTTONUP: return Event::MOUSE_LEFT | Event::MOUSE_RELEASE;
  case WM_LBUTTONDBLCLK: return DoubleClickKind(Event::MOUSE_LEFT, modifiers, takesDoubleClicks);
  case WM_RBUTTONDOWN: return Event::MOUSE_RIGHT | Event::MOUSE_PRESS;
  case WM_RBUTTONUP: return Event::MOUSE_RIGHT | Event::MOUSE_RELEASE;
  case WM_RBUTTONDBLCLK: return DoubleClickKind(Event::MOUSE_RIGHT, modifiers, takesDoubleClicks);
  case WM_MBUTTONDOWN: return Event::MOUSE_MIDDLE | Event::MOUSE_PRESS;
  case WM_MBUTTONUP: return Event::MOUSE_MIDDLE | Event::MOUSE_RELEASE;
  case WM_MBUTTONDBLCLK: return DoubleClickKind(Event::MOUSE_MIDDLE, modifiers, takesDoubleClicks);
  case WM_MOUSEWHEEL: return Event::MOUSE_WHEEL | HeldButton(wParam);
  }
  return 0;
}

int TrackMouseGesture(int kind, JPOINT point, bool &held, JPOINT &down, MouseCapture *capture) {
  *capture = CAPTURE_NONE;
  // Must be tested before MOUSE_PRESS, because a double-click kind carries both bits. The held
  // flag stays as it was, since no release will arrive to clear it.
  if (kind & Event::MOUSE_DOUBLE) {
    // The double click is the whole rest of its gesture: its release is taken away.
    down = point;
    *capture = CAPTURE_DOUBLE_CLICK;
  } else if (kind & Event::MOUSE_PRESS) {
    down = point;
    held = true;
    *capture = CAPTURE_TAKE;
  } else if (kind & Event::MOUSE_RELEASE) {
    if (!held) return 0; // the press went elsewhere
    down = point;
    held = false;
    *capture = CAPTURE_RELEASE;
  } else if ((kind & Event::MOUSE_DRAG) && !held) {
    // A drag whose press was not seen here is dropped, for example when the button went down
    // elsewhere and the pointer then moved in.
    return 0;
  }
  return kind;
}

namespace {
UINT ReleaseMessageOf(int kind) {
  if (kind & Event::MOUSE_LEFT) return WM_LBUTTONUP;
  if (kind & Event::MOUSE_MIDDLE) return WM_MBUTTONUP;
  return WM_RBUTTONUP;
}

// Takes the window's mouse messages from the queue, undelivered, up to the
// release of the button (or the quit message, which goes back to the queue).
void SwallowUntilRelease(HWND hwnd, UINT release) {
  MSG msg;
  for (;;) {
    // GetMessageW returns 0 for the quit message and has then removed it, so it is posted again
    // with its exit code for the outer loop to find.
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (msg.hwnd == hwnd && IsMouseMessage(msg.message)) {
      if (msg.message == release) return;
      continue;
    }
    if (msg.message == release) return; // released over another window
    // Other messages are still delivered while waiting, so handlers can run before the MouseEvent
    // constructor has returned.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    if (GetCapture() != hwnd) return; // capture lost: no release will come to us
  }
}
} // namespace

MouseEvent::MouseEvent() : modifiers(0), wheelSteps(0) {}

MouseEvent::MouseEvent(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam)
    : Event(0, w), modifiers(0), wheelSteps(0), point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) {
  // With input disabled the event keeps kind 0, and neither the gesture state nor the capture is
  // touched.
  if (!w->isInputEnabled()) return;
  if (!IsMouseMessage(message)) {
    ErrorBox(ERRCODE(1, 1004), "Unknown mouse msg=%x.", message);
    return;
  }
  modifiers = MouseModifiersOf(wParam, GetKeyState(VK_MENU) < 0);
  int decoded = MouseKindOf(message, wParam, modifiers, w->acceptsDoubleClick());
  if (message == WM_MOUSEWHEEL) wheelSteps = WheelStepsOf(wParam);
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) w->clearMessageWin();
  MouseCapture capture;
  kind = TrackMouseGesture(decoded, point, button_held, down_pt, &capture);
  HWND hwnd = w->getWindow();
  switch (capture) {
  case CAPTURE_TAKE: SetCapture(hwnd); break;
  case CAPTURE_RELEASE: ReleaseCapture(); break;
  case CAPTURE_DOUBLE_CLICK:
    // The capture must be taken before the wait: it brings a release outside the window back to
    // hwnd, and the wait gives up once hwnd no longer holds it.
    SetCapture(hwnd);
    SwallowUntilRelease(hwnd, ReleaseMessageOf(kind));
    ReleaseCapture();
    break;
  case CAPTURE_NONE: break;
  }
}

int KeyboardKindOf(UINT message) {
  switch (message) {
  case WM_CHAR: return Event::KIND_CHAR;
  case WM_KEYDOWN: return Event::KIND_KEY_DOWN;
  case WM_KEYUP: return Event::KIND_KEY_UP;
  case WM_SETFOCUS: return Event::KIND_FOCUS_IN;
  case WM_KILLFOCUS: return Event::KIND_FOCUS_OUT;
  }
  return 0;
}

KeyboardEvent::KeyboardEvent() : key(0), modifiers(0), param(0) {}

KeyboardEvent::KeyboardEvent(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam)
    : Event(KeyboardKindOf(message), w), key(0), modifiers(0), param(0) {
  // For focus messages wParam holds a window handle, not a key, so key stays 0.
  if (kind == KIND_FOCUS_IN || kind == KIND_FOCUS_OUT)
    param = static_cast<int>(lParam);
  else
    key = static_cast<short>(LOWORD(wParam));
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= MODIFIER_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= MODIFIER_CONTROL;
  if (GetKeyState(VK_MENU) < 0) modifiers |= MODIFIER_ALT;
}

ExposeEvent::ExposeEvent(JWindow *w) : Event(0, w), painting(w->getWindow()) {
  BeginPaint(painting, &paint);
  rect = paint.rcPaint;
}

ExposeEvent::~ExposeEvent() { endPaint(); }

void ExposeEvent::endPaint() {
  // A null painting marks the paint as ended, so a handler may call this early and the
  // destructor's call then does nothing. EndPaint runs once per BeginPaint.
  if (!painting) return;
  EndPaint(painting, &paint);
  painting = nullptr;
}

bool ExposeEventProc::callHandler(JWindow *window, Event *event) {
  ExposeEvent *e = ExactEvent<ExposeEvent>(event);
  // False tells the caller that the event was of another type and the function was not run.
  if (!e) return false;
  function(window, e);
  return true;
}

bool DeviceEventProc::callHandler(JWindow *window, Event *event) {
  DeviceEvent *e = ExactEvent<DeviceEvent>(event);
  if (!e) return false;
  function(window, e);
  return true;
}

EventHandler *AddEventHandler(JWindow *window, ExposeEventProc::Function f) {
  return window->_addEventHandler(new ExposeEventProc(f));
}

EventHandler *AddEventHandler(JWindow *window, DeviceEventProc::Function f) {
  return window->_addEventHandler(new DeviceEventProc(f));
}
