// JScrollBar: a stand-alone system scroll bar inside a toolkit window. The
// toolkit keeps the range, page and position and copies them to the control;
// the control's scroll notifications become ScrollBarEvents.
#pragma once
#include <tavik/jwindow.h>

class JScrollBar;

class TAVIK_API ScrollBarEvent : public Event {
public:
  JScrollBar *scrollBar;
  int orientation; // 1 vertical, else horizontal
  int position, minimum, maximum;
  int isFinal;      // 1: the end of a scrolling action or a position set by the program
  bool fromControl; // the notification came from the control itself
  ScrollBarEvent(JScrollBar *bar, int final, bool fromControl);
};

template <class T> class ScrollBarHandler : public MemberEventHandler<T, ScrollBarEvent> {
public:
  using MemberEventHandler<T, ScrollBarEvent>::MemberEventHandler;
};

// ------------------------------------------------------------ plain arithmetic

// The largest position a scroll bar takes: the position at which the last page
// shows the maximum, never below the minimum.
TAVIK_API int ScrollMaxPos(int minimum, int maximum, int page);

// The position that a scroll code (SB_LINEUP .. SB_BOTTOM, without 8) asks for
// from position p; thumb is the control's position (code 4), track its
// tracking position (code 5). False for any other code.
TAVIK_API bool ScrollTarget(int code, int p, int page, int minimum, int maxPos, int thumb, int track, int &target);

// The value setCurVal stores for v: the minimum when below it, else at most the largest position.
TAVIK_API int ScrollClamp(int v, int minimum, int maxPos);

class TAVIK_API JScrollBar : public JWindow {
public:
  JScrollBar();
  ~JScrollBar() override;

  void configure(bool force) override;
  void setValues(JArgList *list) override;
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void createControl();

  // Null-safe: a null scroll bar is ignored.
  void setRange(int minimum, int maximum);
  void setMinVal(int v);
  void setMaxVal(int v);
  // n <= 0 gives 1.
  void setPageSize(int n);
  void setCurVal(int v, bool notify);

  int getMinVal() const { return info.nMin; }
  int getMaxVal() const { return info.nMax; }
  int getCurVal() const { return info.nPos; }
  int getPageSize() const { return static_cast<int>(info.nPage); }
  int getMaxPos() const;
  int getOrientation() const { return orientation; }
  HWND getControl() const { return control; }

  void resizeHandler(JWindow *w, ResizeEvent *e);

  friend TAVIK_API JScrollBar *MakeScrollBar(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);
  // The stored range and page (and position) to the control.
  void copyRange(bool redraw);
  void copyPosition(bool redraw);
  void notify(int final, bool fromControl);

  HWND control;
  SCROLLINFO info;
  int orientation;
};

TAVIK_API JScrollBar *MakeScrollBar(JWindow *parent, JArgList *args);
