// What the Lissajous view, the strip chart and the location bar share: their
// labels' look, the data set's colours, mouse masks and the refusal of mouse
// actions while the data set's tester runs.
#pragma once
#include <basislib/dataset.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jevent.h>
#include <tavik/jwindow.h>

int const PRESS_RELEASE_ALL = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                              Event::MOUSE_RIGHT;
int const PRESS_RELEASE_DRAG = PRESS_RELEASE_ALL | Event::MOUSE_DRAG;
int const RELEASE_ALL = Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
int const REPEAT_DELAY = 500;
int const REPEAT_INTERVAL = 30;

// Labels of the views: no shadow, a border, the fixed-pitch font.
inline JArgList ViewLabelArgs() {
  JArgList args;
  args.add(WA_SHADOW_STYLE, 0);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  return args;
}

inline COLORREF DsetColor(DataSet const *ds, int slot) {
  return ds ? ds->colors[slot] : slot == DSET_COLOR_BACKGROUND ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

inline bool TesterRuns(DataSet const *ds) { return ds && ds->is_live; }

inline bool IsMouse(MouseEvent const *e, int kind) { return e->kind == kind; }
inline bool IsPress(MouseEvent const *e) { return (e->kind & Event::MOUSE_PRESS) != 0; }
inline bool IsRelease(MouseEvent const *e) { return (e->kind & Event::MOUSE_RELEASE) != 0; }
inline bool IsDrag(MouseEvent const *e) { return (e->kind & Event::MOUSE_DRAG) != 0; }
inline bool IsWheel(MouseEvent const *e) { return (e->kind & Event::MOUSE_WHEEL) != 0; }
inline bool IsLeft(MouseEvent const *e) { return (e->kind & Event::MOUSE_LEFT) != 0; }
inline bool IsMiddle(MouseEvent const *e) { return (e->kind & Event::MOUSE_MIDDLE) != 0; }
inline bool IsRight(MouseEvent const *e) { return (e->kind & Event::MOUSE_RIGHT) != 0; }

int const LEFT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
int const MIDDLE_PRESS = Event::MOUSE_PRESS | Event::MOUSE_MIDDLE;
int const RIGHT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_RIGHT;
int const LEFT_RELEASE = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
int const MIDDLE_RELEASE = Event::MOUSE_RELEASE | Event::MOUSE_MIDDLE;
int const RIGHT_RELEASE = Event::MOUSE_RELEASE | Event::MOUSE_RIGHT;
int const LEFT_DRAG = Event::MOUSE_DRAG | Event::MOUSE_LEFT;
int const MIDDLE_DRAG = Event::MOUSE_DRAG | Event::MOUSE_MIDDLE;
int const RIGHT_DRAG = Event::MOUSE_DRAG | Event::MOUSE_RIGHT;
// A double click is the second press.
int const LEFT_DOUBLE = Event::MOUSE_DOUBLE | LEFT_PRESS;
int const MIDDLE_DOUBLE = Event::MOUSE_DOUBLE | MIDDLE_PRESS;

// While the tester runs a view refuses the event; a refused press writes the
// warning into the view's message area. True when refused.
inline bool RefusedWhileLive(DataSet const *ds, JWindow *view, MouseEvent const *e, int number, char const *text) {
  if (!TesterRuns(ds)) return false;
  if (IsPress(e)) view->warn_printf(ERRCODE(2, number), "%s", text);
  return true;
}
