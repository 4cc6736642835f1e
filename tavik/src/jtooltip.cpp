/*
 * Shows a line of text in a small popup near a given point. OpenToolTip creates the window and
 * calls track, which measures the text, picks a place on the nearest monitor and shows it without
 * taking the focus; CloseToolTip deletes it.
 */
#include <tavik/jtooltip.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include "widgetbridge.h"

namespace {
// Room around the text, in each direction.
int const TIP_PADDING = 12;
// Where the text starts inside the tip.
int const TIP_TEXT_INSET = 5;
// COLORREF keeps blue in the high byte, so this is red FD, green FF and blue D0, a pale yellow.
COLORREF const TIP_BACKGROUND = 0xD0FFFD;
} // namespace

JPOINT PlaceToolTip(int x, int y, int width, int height, JRECT const &monitor) {
  JPOINT at;
  // A tip that would cross the right or bottom edge flips to the other side of the point. On a
  // monitor ending at 1920, x 1900 and width 100 give 1799.
  if (x < monitor.left)
    at.x = monitor.left;
  else if (x + width < monitor.right)
    at.x = x;
  else
    at.x = x - width - 1;
  if (y < monitor.top)
    at.y = monitor.top;
  else if (y + height < monitor.bottom)
    at.y = y;
  else
    at.y = y - height - 24;
  return at;
}

JToolTip::JToolTip(JString const &tipText) : text(tipText) {
  JArgList list;
  list.add(WA_BORDERWIDTH, static_cast<short>(1));
  list.add(WA_ADD_WINDOWS_STYLE, static_cast<unsigned long>(WS_POPUP));
  list.add(WA_BACKGROUND, static_cast<unsigned long>(TIP_BACKGROUND));
  init(nullptr, &list);
  addEventHandler(new ExposeEventHandler<JToolTip>(this, &JToolTip::exposeHandler));
  configure(false);
}

JToolTip::~JToolTip() {}

void JToolTip::exposeHandler(JWindow *, ExposeEvent *) {
  JWinDC dc(this);
  dc.setFont(DEFAULT_FIXED_FONT);
  dc.setAlign(1, 4);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(getForeground());
  dc.textOut(TIP_TEXT_INSET, TIP_TEXT_INSET, text);
}

void JToolTip::track(int x, int y) {
  int w = 0, h = 0;
  {
    JDisplayInfo screen;
    // This must be the font exposeHandler draws with, or the text would not fit the tip.
    screen.setFont(DEFAULT_FIXED_FONT);
    screen.getTextExtent(text, &w, &h);
  }
  w += TIP_PADDING;
  h += TIP_PADDING;
  POINT p = {x, y};
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  // The whole screen serves as the fallback when the monitor cannot be queried.
  JRECT monitor(0, 0, ScreenWidth(), ScreenHeight());
  if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &info)) monitor = info.rcMonitor;
  JPOINT at = PlaceToolTip(x, y, w, h, monitor);
  if (!getWindow()) return;
  SetWindowPos(getWindow(), HWND_TOPMOST, at.x, at.y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  mapped = true;
  _showTree(true, true);
}

// The window core opens and closes tips through these.
JToolTip *OpenToolTip(JString const &text, int x, int y) {
  auto *tip = new JToolTip(text);
  tip->track(x, y);
  return tip;
}

void CloseToolTip(JToolTip *tip) { delete tip; }
