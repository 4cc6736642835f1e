#include <tavik/jwaitcursor.h>
#include <tavik/japp.h>
#include "widgetbridge.h"

int JWaitCursor::wait_count = 0;

JWaitCursor::JWaitCursor(bool start) : waiting(false) {
  if (start) startWait();
}

JWaitCursor::JWaitCursor(JWaitCursor const &src) : waiting(false) {
  if (src.waiting) startWait();
}

JWaitCursor &JWaitCursor::operator=(JWaitCursor const &src) {
  if (src.waiting)
    startWait();
  else
    stopWait();
  return *this;
}

JWaitCursor::~JWaitCursor() { stopWait(); }

void JWaitCursor::startWait() {
  if (waiting) return;
  waiting = true;
  ++wait_count;
  setCursor();
}

void JWaitCursor::setCursor() { SetCursor(WAIT_CURSOR); }

// The window core asks this before it shows a window's own cursor.
bool UsingWaitCursor() { return JWaitCursor::usingWaitCursor(); }

namespace {
// The window under the pointer picks its own cursor again (the hourglass while
// another wait cursor still runs). Only our own windows are asked: another
// program keeps its cursor and could be slow to answer.
void RefreshCursorUnderPointer() {
  POINT at;
  if (!GetCursorPos(&at)) return;
  HWND hwnd = WindowFromPoint(at);
  DWORD owner = 0;
  if (!hwnd || !GetWindowThreadProcessId(hwnd, &owner) || owner != GetCurrentProcessId()) return;
  LRESULT hit = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(LOWORD(hit), WM_MOUSEMOVE));
}
} // namespace

void JWaitCursor::stopWait() {
  if (!waiting) return;
  waiting = false;
  --wait_count;
  RefreshCursorUnderPointer();
}
