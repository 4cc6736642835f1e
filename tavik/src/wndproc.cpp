// The one window procedure of the toolkit: finds the JWindow of the native
// window, turns the message into an event for the window's handlers or calls
// one of its virtual operations. Nothing thrown may leave it: Windows frames
// lie between it and the message loop.
#include <tavik/jwindow.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include "callbackguard.h"
#include "startup.h"
#include "widgetbridge.h"
#include <windowsx.h>

// The message handling of WndProc, with the window's private state at hand.
struct WindowProcedure {
  // The test of w->hwnd comes first because MainWindowHandleOf gives null while there is no main
  // window; two nulls would otherwise compare as equal.
  static bool IsMainWindow(JWindow *w) { return App && w->hwnd && w->hwnd == MainWindowHandleOf(App); }

  static LRESULT Default(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam) {
    return w->defMsgHandler(message, wParam, lParam);
  }

  // 0 when the event had a kind and a handler took it, else the default.
  static LRESULT Offer(JWindow *w, Event &e, UINT message, WPARAM wParam, LPARAM lParam) {
    if (e.kind && w->callHandlers(&e)) return 0;
    return Default(w, message, wParam, lParam);
  }

  static LRESULT OnCreate(HWND hwnd, LPARAM lParam) {
    auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
    auto *w = static_cast<JWindow *>(create->lpCreateParams);
    if (!w) return DefWindowProcW(hwnd, WM_CREATE, 0, lParam); // made outside the toolkit
    w->hwnd = hwnd;
    // Slot 0 of the window's extra bytes ties the native window to its JWindow: WndProc and
    // WindowFromHandle read it back from there. Until this line runs it is null, so earlier
    // messages go to DefWindowProcW.
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(w));
    return 0;
  }

  static LRESULT OnKeyboard(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam) {
    // With input disabled the message is dropped whole, focus changes included: neither the
    // handlers nor the default handling see it.
    if (!w->isInputEnabled()) return 0;
    KeyboardEvent e(w, message, wParam, lParam);
    return w->callHandlers(&e) ? 0 : Default(w, message, wParam, lParam);
  }

  static LRESULT OnPaint(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam) {
    ExposeEvent e(w);
    if (w->callHandlers(&e)) return 0;
    e.endPaint();
    return Default(w, message, wParam, lParam);
  }

  // Visible top-level windows besides the main window; a tool tip is none of them.
  // An open tip is always shown.
  static int OtherTopLevelWindows() { return CountVisibleTopLevelWindows() - 1 - (JWindow::tool_tip ? 1 : 0); }

  static LRESULT OnClose(JWindow *w) {
    // The count includes the main window and an open tip, which are subtracted. With the main
    // window, one dialog and a tip showing, 3 - 1 - 1 = 1, so the exit is refused.
    if (IsMainWindow(w) && OtherTopLevelWindows() > 0) {
      ErrorBox(w, ERRCODE(1, 1022), "Cannot exit while dialogs are open!");
      return 0;
    }
    // WM_CLOSE never reaches the default handling, which would destroy the window; what closing
    // means is left to closeHandler. Nothing may touch w after this call.
    w->closeHandler(); // may delete w
    return 0;
  }

  // The wheel goes to the toolkit window under the pointer, not to the focus.
  static LRESULT OnWheel(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam) {
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so the point goes
    // to WindowFromPoint unconverted. The macros keep the sign, needed on monitors left of or
    // above the primary one.
    POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    JWindow *target = WindowFromHandle(WindowFromPoint(p));
    if (!target) return Default(w, message, wParam, lParam);
    MouseEvent e(target, message, wParam, lParam);
    if (e.kind) target->callHandlers(&e);
    return 0;
  }

  static LRESULT OnListBoxKey(JWindow *w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case VK_RETURN: OfferListBoxReturn(w); break;
    case VK_TAB: w->sendMessage(WM_CHAR, VK_TAB, 0); break;
    }
    return Default(w, message, wParam, lParam);
  }

  static LRESULT Dispatch(JWindow *w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
      // Must come before w->hwnd is cleared, since IsMainWindow compares that handle. Clearing the
      // slot then sends later messages, such as WM_NCDESTROY, straight to DefWindowProcW.
      if (IsMainWindow(w)) PostQuitMessage(static_cast<int>(App->getExitCode()));
      SetWindowLongPtrW(hwnd, 0, 0);
      w->hwnd = nullptr; // a native window destroyed from outside leaves no stale handle
      return 0;
    case WM_MOVE:
      if (w->parent) {
        // For a child, lParam is the corner of the client area within the parent; taking off the
        // border gives the outer corner. A client area at 12 with a border of 2 gives winX 10.
        w->winX = GET_X_LPARAM(lParam) - w->borderWidth;
        w->winY = GET_Y_LPARAM(lParam) - w->borderWidth;
      } else {
        RECT r;
        GetWindowRect(hwnd, &r);
        w->winX = r.left;
        w->winY = r.top;
      }
      return 0;
    case WM_PARENTNOTIFY: return 0;
    case WM_SIZE: {
      // Client and outer sizes are both stored before the event goes out, so handlers that read
      // them get the new values.
      w->clientWidth = GET_X_LPARAM(lParam);
      w->clientHeight = GET_Y_LPARAM(lParam);
      RECT r;
      GetWindowRect(hwnd, &r);
      w->winWidth = r.right - r.left;
      w->winHeight = r.bottom - r.top;
      ResizeEvent e(w, static_cast<int>(wParam));
      w->callHandlers(&e);
      if (!w->parent) w->sizeHandler(static_cast<unsigned>(wParam));
      return 0;
    }
    case WM_ACTIVATE:
      // WA_INACTIVE is the Windows constant, not one of the toolkit's attribute ids. A window
      // losing activation releases any confinement of the pointer, which would otherwise hinder
      // work in other windows.
      if (LOWORD(wParam) == WA_INACTIVE) ClipCursor(nullptr);
      w->activateHandler(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return OnKeyboard(w, message, wParam, lParam);
    case WM_ENABLE: w->_enableTree(wParam != 0); return 0;
    case WM_SETTEXT:
      if (w->setTextHandler(reinterpret_cast<wchar_t const *>(lParam))) return 1;
      return Default(w, message, wParam, lParam);
    case WM_PAINT: return OnPaint(w, message, wParam, lParam);
    case WM_CLOSE: return OnClose(w);
    case WM_ERASEBKGND: w->eraseBackground(reinterpret_cast<HDC>(wParam)); return 1;
    case WM_SETCURSOR:
      if (w->_setCursorHandler(wParam, lParam)) return 0;
      return Default(w, message, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if (!w->activateOnClick) return MA_NOACTIVATE;
      return Default(w, message, wParam, lParam);
    case WM_VKEYTOITEM: return OnListBoxKey(w, message, wParam, lParam);
    case WM_NCHITTEST:
      // Every point of a grip window counts as the bottom right sizing corner, so the system
      // treats a press there as the start of a resize, not as a client click.
      if (w->gripWindow) return HTBOTTOMRIGHT;
      return Default(w, message, wParam, lParam);
    case WM_NCPAINT:
      if (w->drawBorder()) return 0;
      return Default(w, message, wParam, lParam);
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is down. The message also comes without it, for F10 or when no
      // window has the focus, and then takes the default path.
      if ((lParam & 0x20000000) && w->altKeyHandler(static_cast<int>(wParam))) return 0;
      return Default(w, message, wParam, lParam);
    case WM_COMMAND: w->menuHandler(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_INITMENU:
    case WM_INITMENUPOPUP: w->initMenuHandler(message, reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_MOUSEMOVE: {
      // wParam is 0 only with no mouse button, Shift or Ctrl down, so a drag into the window does
      // not count as entering it.
      if (wParam == 0) w->_enterLeaveNotify(true);
      MouseEvent e(w, message, wParam, lParam);
      return Offer(w, e, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: {
      MouseEvent e(w, message, wParam, lParam);
      return Offer(w, e, message, wParam, lParam);
    }
    case WM_MOUSEWHEEL: return OnWheel(w, message, wParam, lParam);
    case WM_DEVICECHANGE: {
      DeviceEvent e(wParam, lParam);
      if (w->callHandlers(&e)) return 1;
      return Default(w, message, wParam, lParam);
    }
    case WM_MOUSEHOVER: w->_hoverHandler(); return Default(w, message, wParam, lParam);
    case WM_MOUSELEAVE: w->_enterLeaveNotify(false); return 0;
    case WM_SOCKET_EVENT: {
      SocketEvent e(w, wParam, lParam);
      return Offer(w, e, message, wParam, lParam);
    }
    }
    return Default(w, message, wParam, lParam);
  }
};

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto *w = reinterpret_cast<JWindow *>(GetWindowLongPtrW(hwnd, 0));
  if (!App || (!w && message != WM_CREATE)) return DefWindowProcW(hwnd, message, wParam, lParam);
  // A window in its destructor offers nothing more to handlers or overrides:
  // their objects may already be gone.
  if (w && w->beingDestroyed() && message != WM_DESTROY) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Stays 0 when an exception cuts the handling short, so that is the answer Windows then gets.
  LRESULT result = 0;
  GuardCallback("Error while handling window message %x.", message, [&] {
    result = message == WM_CREATE ? WindowProcedure::OnCreate(hwnd, lParam)
                                   : WindowProcedure::Dispatch(w, hwnd, message, wParam, lParam);
  });
  return result;
}

JWindow *WindowFromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // The procedure is compared before the slot is read, because windows of other classes may keep
  // something unrelated in their extra bytes, or have none.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) != &WndProc) return nullptr;
  return reinterpret_cast<JWindow *>(GetWindowLongPtrW(hwnd, 0));
}

namespace {
BOOL CALLBACK CountIfVisibleHere(HWND hwnd, LPARAM counter) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // The enumeration covers the top-level windows of other processes too, hence the process check.
  // The counter is the caller's local variable, valid because EnumWindows returns only after the
  // last callback.
  if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd)) ++*reinterpret_cast<int *>(counter);
  return TRUE;
}
} // namespace

int CountVisibleTopLevelWindows() {
  int count = 0;
  EnumWindows(&CountIfVisibleHere, reinterpret_cast<LPARAM>(&count));
  return count;
}

bool JWindow::_setCursorHandler(WPARAM wParam, LPARAM lParam) {
  // A child's default handling passes WM_SETCURSOR up to its parent, so wParam may name another
  // window than this one.
  bool own = reinterpret_cast<HWND>(wParam) == hwnd;
  HCURSOR shown = UsingWaitCursor() ? WAIT_CURSOR : cursor;
  HCURSOR c = CursorForHitTest(LOWORD(lParam), own, shown);
  if (!c) return false;
  SetCursor(c);
  return true;
}

namespace {
void TrackPointer(HWND hwnd, DWORD flags, DWORD hoverTime) {
  TRACKMOUSEEVENT track = {sizeof track, flags, hwnd, hoverTime};
  TrackMouseEvent(&track);
}
} // namespace

JWindow *JWindow::tip_owner;

void JWindow::closeToolTip() {
  if (tool_tip) CloseToolTip(tool_tip);
  tool_tip = nullptr;
  tip_owner = nullptr;
}

void JWindow::_enterLeaveNotify(bool entered) {
  if (!entered) {
    closeToolTip();
  } else if (!tool_tip && toolTipText.notNull() && JAppClass::getUseToolTip()) {
    // Leave is requested along with hover so that WM_MOUSELEAVE closes the tip even in a window
    // without enterLeave. Windows drops a hover request once it is met, so moves ask again until a
    // tip is open.
    TrackPointer(hwnd, TME_LEAVE | TME_HOVER, 500);
  }
  if (!enterLeave) return;
  if (entered) {
    // Mouse moves arrive here again and again; high_win lets only the first through, so
    // enterLeaveHandler(true) is not repeated while the pointer stays.
    if (high_win == this) return;
    high_win = this;
    TrackPointer(hwnd, TME_LEAVE, 0);
    enterLeaveHandler(true);
  } else {
    high_win = nullptr;
    enterLeaveHandler(false);
  }
}

void JWindow::_hoverHandler() {
  // Any earlier tip is closed first, since tool_tip holds just one and overwriting it would lose
  // the pointer needed to close it.
  closeToolTip();
  POINT p;
  GetCursorPos(&p);
  // The offset keeps the tip clear of the pointer: with the pointer at (100, 200) it opens at
  // (116, 224).
  tool_tip = OpenToolTip(toolTipText, p.x + 16, p.y + 24);
  if (tool_tip) tip_owner = this;
}
