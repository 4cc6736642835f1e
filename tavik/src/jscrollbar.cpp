/*
 * Wraps a system scroll bar control and keeps its range, page size and position in an own
 * SCROLLINFO. Setters and scroll messages change that structure first and then copy it to the
 * control, so values can be set before the control exists. Scroll messages pass through
 * ScrollTarget, which turns a code into a wanted position. Handlers learn of a change through a
 * ScrollBarEvent, whose final flag is 0 while scrolling goes on and 1 once it has ended or the
 * position was set by code.
 */
#include <tavik/jscrollbar.h>
#include <tavik/japp.h>
#include <algorithm>

namespace {
// A few operations are documented as safe on a null scroll bar.
template <class T> T *Opaque(T *p) {
  // Emits no instruction but makes the value unknown to the compiler, which may otherwise assume
  // that "this" is never null and drop a test for it.
  asm("" : "+r"(p));
  return p;
}
} // namespace

// Copies the bar's values at this moment, so the bar must be up to date before an event is built.
ScrollBarEvent::ScrollBarEvent(JScrollBar *bar, int final, bool control)
    : Event(0, bar), scrollBar(bar), orientation(bar->getOrientation()), position(bar->getCurVal()),
      minimum(bar->getMinVal()), maximum(bar->getMaxVal()), isFinal(final), fromControl(control) {}

// ---------------------------------------------------------------- arithmetic

// Measured from the maximum alone: a range that does not start at 0 still
// reaches its end.
int ScrollMaxPos(int minimum, int maximum, int page) { return std::max(minimum, maximum - page + 1); }

// Gives the wanted position without limiting it: a line up from the minimum yields minimum - 1,
// and the caller has to check the range. For an unknown code it returns false and leaves the
// target alone.
bool ScrollTarget(int code, int p, int page, int minimum, int maxPos, int thumb, int track, int &target) {
  switch (code) {
  case SB_LINEUP: target = p - 1; return true;
  case SB_LINEDOWN: target = p + 1; return true;
  case SB_PAGEUP: target = p - page; return true;
  case SB_PAGEDOWN: target = p + page; return true;
  case SB_THUMBPOSITION: target = thumb; return true;
  case SB_THUMBTRACK: target = track; return true;
  case SB_TOP: target = minimum; return true;
  case SB_BOTTOM: target = maxPos; return true;
  }
  return false;
}

int ScrollClamp(int v, int minimum, int maxPos) { return v < minimum ? minimum : std::min(v, maxPos); }

// ---------------------------------------------------------------- life

JScrollBar::JScrollBar() : control(nullptr), orientation(1) {
  info = SCROLLINFO();
  info.cbSize = sizeof(info);
  info.nMin = 0;
  info.nMax = 100;
  // With a page of 1 the highest position equals the maximum: 100 - 1 + 1 = 100.
  info.nPage = 1;
  info.nPos = 0;
}

JScrollBar::~JScrollBar() {}

JScrollBar *MakeScrollBar(JWindow *parent, JArgList *args) {
  JScrollBar *bar = new JScrollBar();
  bar->init(parent, args);
  bar->createControl();
  return bar;
}

void JScrollBar::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JScrollBar>(this, &JScrollBar::resizeHandler));
}

void JScrollBar::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i)
    if (list->attr(i) == WA_ORIENTATION) orientation = list->val(i);
}

void JScrollBar::createControl() {
  if (!hwnd) return;
  DWORD barStyle = WS_CHILD | (orientation == 1 ? SBS_VERT : SBS_HORZ);
  control = CreateWindowExW(0, L"SCROLLBAR", nullptr, barStyle, 0, 0, clientWidth, clientHeight, hwnd, nullptr,
                            nullptr, nullptr);
  if (!control) return;
  // The window is created hidden and shown only after it has its range, so it never appears with
  // the system's default values.
  copyRange(false);
  ShowWindow(control, SW_SHOW);
}

void JScrollBar::resizeHandler(JWindow *, ResizeEvent *) {
  if (control) MoveWindow(control, 0, 0, clientWidth, clientHeight, TRUE);
}

void JScrollBar::configure(bool) {
  int w = clientWidth, h = clientHeight;
  if (orientation == 1) {
    // Only a missing thickness is filled in from the system's standard; a size that is already set
    // is kept.
    if (w == 0) w = GetSystemMetrics(SM_CXVSCROLL);
  } else if (h == 0) {
    h = GetSystemMetrics(SM_CYHSCROLL);
  }
  resizeClient(w, h, true);
}

// ---------------------------------------------------------------- values

int JScrollBar::getMaxPos() const { return ScrollMaxPos(info.nMin, info.nMax, static_cast<int>(info.nPage)); }

void JScrollBar::copyRange(bool redraw) {
  if (!control) return;
  // The mask is set on a copy, which leaves the stored structure without one.
  SCROLLINFO s = info;
  s.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  SetScrollInfo(control, SB_CTL, &s, redraw);
}

void JScrollBar::copyPosition(bool redraw) {
  if (!control) return;
  SCROLLINFO s = info;
  s.fMask = SIF_POS;
  SetScrollInfo(control, SB_CTL, &s, redraw);
}

void JScrollBar::setRange(int minimum, int maximum) {
  if (!Opaque(this)) return;
  info.nMin = minimum;
  info.nMax = maximum;
  copyRange(true);
}

void JScrollBar::setMinVal(int v) { setRange(v, info.nMax); }
void JScrollBar::setMaxVal(int v) { setRange(info.nMin, v); }

void JScrollBar::setPageSize(int n) {
  // The field is unsigned, so a negative size would turn into a huge page; anything below 1
  // becomes 1.
  info.nPage = static_cast<UINT>(n <= 0 ? 1 : n);
  copyRange(true);
}

void JScrollBar::setCurVal(int v, bool notifyHandlers) {
  // Out-of-range values are moved to the nearest end: with range 0 to 100 and page 10 the highest
  // position is 91, so 95 becomes 91.
  info.nPos = ScrollClamp(v, info.nMin, getMaxPos());
  copyPosition(true);
  // Handlers are called even if the position did not change. A handler that sets the value itself
  // can pass false to avoid being called again.
  if (notifyHandlers) notify(1, false);
}

void JScrollBar::notify(int final, bool fromControl) {
  ScrollBarEvent e(this, final, fromControl);
  callHandlers(&e);
}

// ---------------------------------------------------------------- notifications

LRESULT JScrollBar::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // A scroll bar control sends its scroll messages to its parent, which is this window. lParam
  // then holds the control's handle, and that is what marks an event as coming from the control.
  if (message != WM_VSCROLL && message != WM_HSCROLL) return JWindow::defMsgHandler(message, wParam, lParam);
  int code = LOWORD(wParam);
  if (code == SB_ENDSCROLL) {
    ReleaseCapture();
    notify(1, lParam != 0);
    return 0;
  }
  if (control) SetCapture(control);
  // The thumb position is queried because the message itself carries only 16 bits of it.
  SCROLLINFO now = SCROLLINFO();
  now.cbSize = sizeof(now);
  now.fMask = SIF_POS | SIF_TRACKPOS;
  if (control) GetScrollInfo(control, SB_CTL, &now);
  int maxPos = getMaxPos();
  int target = 0;
  if (!ScrollTarget(code, info.nPos, static_cast<int>(info.nPage), info.nMin, maxPos, now.nPos, now.nTrackPos,
                    target))
    Fatal("scrollb", 150, "Unknown code=%d", code);
  // Unlike setCurVal, a target outside the range is dropped, not limited: at 85 with a highest
  // position of 91, a page down of 10 asks for 95 and the bar stays at 85 with no event.
  if (target < info.nMin || target > maxPos) return 0;
  info.nPos = target;
  copyPosition(true);
  notify(0, lParam != 0);
  return 0;
}
