// JToolTip: the small always-on-top window that shows a control's tool-tip
// text beside the mouse pointer. Windows open one when the pointer rests on a
// control that has a tool-tip text.
#pragma once
#include <tavik/jwindow.h>

// Where a tip of the given size goes for the point (x, y) inside the monitor
// rectangle: at the point, or flipped to its left or above it when it would
// cross the monitor's right or bottom edge.
TAVIK_API JPOINT PlaceToolTip(int x, int y, int width, int height, JRECT const &monitor);

class TAVIK_API JToolTip : public JWindow {
public:
  explicit JToolTip(JString const &tipText);
  ~JToolTip() override;

  // Sizes, places and shows the tip at a screen point, on top and not activated.
  void track(int x, int y);
  void exposeHandler(JWindow *w, ExposeEvent *e);
  JString const &getText() const { return text; }

private:
  JString text;
};
