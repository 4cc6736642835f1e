/*
 * Gives a form scroll bars of its own and moves its children when the content is larger than the
 * client area. A configure pass measures the children, plans the bars, and sets a range of 0 to 99
 * with the page as a percentage of the content, so a bar position is a percentage too. Bar
 * messages then turn a change of position into a pixel shift. The cached SCROLLINFO pair and the
 * content size link the two halves, so a layout pass must come before scrolling has an effect.
 */
#include <tavik/jscrolledwin.h>
#include "childgeometry.h"
#include <algorithm>

namespace {
// The empty asm claims to change p, so the optimizer can no longer assume that `this` is non-null
// and drop the null tests in the setters below.
template <class T> T *Opaque(T *p) {
  asm("" : "+r"(p));
  return p;
}

unsigned long const BOTH_SCROLL_BAR_STYLES = WS_VSCROLL | WS_HSCROLL;

SCROLLINFO EmptyScrollInfo() {
  SCROLLINFO s = {};
  s.cbSize = sizeof s;
  return s;
}
} // namespace

// A bar is shown once the content reaches the client extent. If one direction alone may scroll,
// the other is resized to fit: with only vertical allowed, content 180 x 500, client 200 x 300 and
// a bar 17 wide, showVert is true and clientWidth becomes 180 + 17 = 197.
ScrollPlan PlanScrollBars(int contentWidth, int contentHeight, int clientWidth, int clientHeight, bool allowHorz,
                          bool allowVert, int vertBarWidth, int horzBarHeight) {
  ScrollPlan p = {false, false, false, clientWidth, clientHeight};
  if (!allowHorz && !allowVert) return p;
  p.showVert = allowVert && contentHeight >= clientHeight;
  p.showHorz = allowHorz && contentWidth >= clientWidth;
  if (allowVert && !allowHorz) {
    p.resize = true;
    p.clientWidth = contentWidth + (p.showVert ? vertBarWidth : 0);
  } else if (allowHorz && !allowVert) {
    p.resize = true;
    p.clientHeight = contentHeight + (p.showHorz ? horzBarHeight : 0);
  }
  return p;
}

// The visible share in percent, to match the range 0 to 99: a client of 300 over a content of 1200
// gives 25.
int ScrollPageSize(int clientExtent, int content) { return content > 0 ? clientExtent * 100 / content : 0; }

// The last position at which the page still fits: range 0 to 99 with page 25 gives 75.
int MaxScrollPosition(int minimum, int maximum, int page) { return std::max(0, maximum - page - minimum + 1); }

// The target is not clamped here, so the caller must check it against the range. On false, target
// is left unset.
bool ScrollTarget(int code, int position, int page, int trackPosition, int minimum, int maxPosition, int &target) {
  switch (code) {
  case SB_LINEUP: target = position - 1; return true;
  case SB_LINEDOWN: target = position + 1; return true;
  case SB_PAGEUP: target = position - page; return true;
  case SB_PAGEDOWN: target = position + page; return true;
  case SB_THUMBPOSITION: target = position; return true;
  case SB_THUMBTRACK: target = trackPosition; return true;
  case SB_TOP: target = minimum; return true;
  case SB_BOTTOM: target = maxPosition; return true;
  }
  return false;
}

// Subtracts two rounded offsets instead of scaling the difference, so rounding errors do not add
// up. With content 250, steps 0 to 1 and 1 to 2 give -2 and -3, the same -5 as one step from 0 to
// 2.
int ScrollShift(int content, int from, int to) { return content * from / 100 - content * to / 100; }

JScrolledWindow::JScrolledWindow()
    : vert(EmptyScrollInfo()), horz(EmptyScrollInfo()), contentHeight(0), contentWidth(0), allowHorz(true),
      allowVert(true), planning(false) {}

JScrolledWindow::~JScrolledWindow() {}

JScrolledWindow *MakeScrolledWindow(JWindow *parent, JArgList *args) {
  JScrolledWindow *w = new JScrolledWindow();
  w->init(parent, args);
  return w;
}

void JScrolledWindow::init(JWindow *parent, JArgList *args) {
  // The caller's list (often the shared empty one) stays as it was.
  JArgList withBars;
  if (args) withBars = *args;
  withBars.add(WA_ADD_WINDOWS_STYLE, BOTH_SCROLL_BAR_STYLES);
  JForm::init(parent, &withBars);
}

// The flags are just stored here; configure reads them. If an attribute occurs twice, the later
// one wins.
void JScrolledWindow::setValues(JArgList *list) {
  JForm::setValues(list);
  for (int i = 0; list && i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_ALLOW_HORZ)
      allowHorz = list->val(i);
    else if (id == WA_ALLOW_VERT)
      allowVert = list->val(i);
  }
}

void JScrolledWindow::reconfigureContainer() { JForm::reconfigureContainer(); }

void JScrolledWindow::configure(bool force) {
  JForm::configure(force);
  // Showing bars or resizing below can lead back here. Such a nested call still lays out the form
  // but must not start a second plan.
  if (planning) return;
  planning = true;
  // Clears the flag on the early return and on exceptions as well; otherwise planning would stay
  // off for good.
  struct Done {
    bool &flag;
    ~Done() { flag = false; }
  } done{planning};
  if (!allowHorz && !allowVert) {
    showVert(false);
    showHorz(false);
    return;
  }
  contentWidth = contentHeight = 0;
  for (int i = 0; i < numChild(); ++i) {
    DCRect c = ChildOuterRect(child(i));
    // The coordinate of the last pixel a child covers, not a count: a child at 0 with width 200
    // gives 199, which still fits a client of 200.
    contentWidth = std::max(contentWidth, c.x + c.width - 1);
    contentHeight = std::max(contentHeight, c.y + c.height - 1);
  }
  ScrollPlan plan = PlanScrollBars(contentWidth, contentHeight, clientWidth, clientHeight, allowHorz, allowVert,
                                   GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  // Bars take room from the client area, so they are switched before the page sizes are computed
  // from the client members. Range and page in turn precede the position, which is clamped by
  // them.
  showVert(plan.showVert);
  showHorz(plan.showHorz);
  if (plan.showVert && contentHeight > 0) {
    setVertRange(0, 99);
    setVertPageSize(ScrollPageSize(clientHeight, contentHeight));
  }
  if (plan.showHorz && contentWidth > 0) {
    setHorzRange(0, 99);
    setHorzPageSize(ScrollPageSize(clientWidth, contentWidth));
  }
  // The form has just put the children back where their attachments say, that
  // is at the top: the bars must say so too, or later scrolls would run off.
  setCurVertVal(vert.nMin);
  setCurHorzVal(horz.nMin);
  // The direction that scrolls keeps its client size as the bars left it.
  if (plan.resize)
    resizeClient(allowHorz ? clientWidth : plan.clientWidth, allowVert ? clientHeight : plan.clientHeight, true);
}

// ---------------------------------------------------------------- bars

void JScrolledWindow::store(int bar, SCROLLINFO &state, UINT mask) {
  // Before the window exists the values live in the cached state alone.
  if (!hwnd) return;
  SCROLLINFO s = state;
  s.fMask = mask;
  SetScrollInfo(hwnd, bar, &s, TRUE);
}

void JScrolledWindow::setRange(int bar, SCROLLINFO &state, int minimum, int maximum) {
  if (!Opaque(this)) return;
  state.nMin = minimum;
  state.nMax = maximum;
  store(bar, state, SIF_RANGE);
}

void JScrolledWindow::setPage(int bar, SCROLLINFO &state, int n) {
  if (!Opaque(this)) return;
  // A page of 0, as ScrollPageSize can return, is raised to 1.
  state.nPage = static_cast<UINT>(n > 0 ? n : 1);
  store(bar, state, SIF_PAGE);
}

// Clamps to the reachable positions: with range 0 to 99 and page 25, a request for 90 becomes 75.
void JScrolledWindow::setPosition(int bar, SCROLLINFO &state, int v) {
  if (!Opaque(this)) return;
  int largest = MaxScrollPosition(state.nMin, state.nMax, static_cast<int>(state.nPage));
  state.nPos = v < state.nMin ? state.nMin : std::min(v, largest);
  store(bar, state, SIF_POS);
}

void JScrolledWindow::setVertRange(int minimum, int maximum) { setRange(SB_VERT, vert, minimum, maximum); }
void JScrolledWindow::setHorzRange(int minimum, int maximum) { setRange(SB_HORZ, horz, minimum, maximum); }
void JScrolledWindow::setVertPageSize(int n) { setPage(SB_VERT, vert, n); }
void JScrolledWindow::setHorzPageSize(int n) { setPage(SB_HORZ, horz, n); }
void JScrolledWindow::setCurVertVal(int v) { setPosition(SB_VERT, vert, v); }
void JScrolledWindow::setCurHorzVal(int v) { setPosition(SB_HORZ, horz, v); }

void JScrolledWindow::setMinVertVal(int v) {
  // Tested here too, because vert.nMax is read before setVertRange can make its own test.
  if (Opaque(this)) setVertRange(v, vert.nMax);
}
void JScrolledWindow::setMaxVertVal(int v) {
  if (Opaque(this)) setVertRange(vert.nMin, v);
}
void JScrolledWindow::setMinHorzVal(int v) {
  if (Opaque(this)) setHorzRange(v, horz.nMax);
}
void JScrolledWindow::setMaxHorzVal(int v) {
  if (Opaque(this)) setHorzRange(horz.nMin, v);
}

void JScrolledWindow::showVert(bool shown) {
  if (Opaque(this) && hwnd) ShowScrollBar(hwnd, SB_VERT, shown);
}

void JScrolledWindow::showHorz(bool shown) {
  if (Opaque(this) && hwnd) ShowScrollBar(hwnd, SB_HORZ, shown);
}

// ---------------------------------------------------------------- scrolling

LRESULT JScrolledWindow::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  // Scroll bar controls among the children report to us too; only our own
  // bars (no control handle) scroll the content.
  if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam == 0) {
    bool vertical = message == WM_VSCROLL;
    return scrollMessage(vertical ? SB_VERT : SB_HORZ, vertical ? vert : horz, LOWORD(wParam));
  }
  return JForm::defMsgHandler(message, wParam, lParam);
}

LRESULT JScrolledWindow::scrollMessage(int bar, SCROLLINFO &state, int code) {
  if (code == SB_ENDSCROLL) {
    ReleaseCapture();
    return 0;
  }
  int from = state.nPos;
  // Asks the bar itself, since its nTrackPos has the full 32 bits while the message carries just
  // 16 bits of the thumb position.
  SCROLLINFO now = EmptyScrollInfo();
  now.fMask = SIF_ALL;
  GetScrollInfo(hwnd, bar, &now);
  SetCapture(hwnd);
  int largest = MaxScrollPosition(state.nMin, state.nMax, static_cast<int>(state.nPage));
  int to;
  if (!ScrollTarget(code, now.nPos, static_cast<int>(now.nPage), now.nTrackPos, state.nMin, largest, to)) {
    ErrorBox(ERRCODE(1, 1017), "Unknown scroll code=%d.", code);
    return 0;
  }
  // A step beyond either end changes nothing, such as a line up at the minimum.
  if (to < state.nMin || to > largest) return 0;
  state.nPos = to;
  store(bar, state, SIF_POS);
  int content = bar == SB_VERT ? contentHeight : contentWidth;
  // Moving down gives a negative shift, so the children go up: content 1000 from 10 to 11 gives
  // 100 - 110 = -10 pixels.
  int shift = ScrollShift(content, from, to);
  if (bar == SB_VERT)
    scroll(0, shift, SW_SCROLLCHILDREN);
  else
    scroll(shift, 0, SW_SCROLLCHILDREN);
  return 0;
}
