// JButtonBar: the row of buttons, labels and toggles along the top of main
// windows and dialogs. Widgets added on the left stand left to right in the
// order they were added; those added on the right stand from the right edge
// leftwards in the order they were added.
#pragma once
#include <tavik/jform.h>

// One widget of the bar as the layout sees it: its outer size and whether its
// container takes it into account.
struct ButtonBarItem {
  int width, height;
  bool managed;
};

// Where the layout puts one widget (unmanaged ones keep placed false).
struct ButtonBarPlacement {
  bool placed;
  int x, y, width, height;
};

struct ButtonBarLayout {
  bool resize;                    // the bar takes the size below (its client height was 0)
  int clientWidth, clientHeight;  // the size laid out in, or the natural size when resize
};

// The bar's layout: left items, then right items, into placements of the same
// order (left first). The client size 0 asks for the natural size.
TAVIK_API ButtonBarLayout LayoutButtonBar(ButtonBarItem const *left, int numLeft, ButtonBarItem const *right,
                                          int numRight, int clientWidth, int clientHeight, int sideMargin,
                                          int spacing, int marginHeight, ButtonBarPlacement *out);

class TAVIK_API JButtonBar : public JWindow {
public:
  JButtonBar();
  ~JButtonBar() override;

  void reconfigureContainer() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  // A widget that goes away leaves the bar's lists too.
  void removeChild(JWindow *child) override;

  // SIDE_LEFT appends to the left widgets, any other side to the right ones.
  // The widget must already be a child of the bar.
  JWindow *add(JWindow *w, AttachSide side);
  void resizeHandler(JWindow *w, ResizeEvent *e);

  int getSpacing() const { return spacing; }
  int getSideMargin() const { return sideMargin; }
  int getMarginHeight() const { return marginHeight; }
  int numLeft() const { return leftWidgets.count; }
  int numRight() const { return rightWidgets.count; }

  friend TAVIK_API JButtonBar *MakeButtonBar(JWindow *parent, JArgList *list);

protected:
  bool configuring;
  int spacing;
  int sideMargin;
  int marginHeight;
  JArray<JWindow *> leftWidgets;
  JArray<JWindow *> rightWidgets;
};

TAVIK_API JButtonBar *MakeButtonBar(JWindow *parent, JArgList *list);
