// LayoutPanel: the window that holds the forms of all sixteen screens, each
// filling it; showing one form hides the others, so one screen is visible.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jwindow.h>

class ResizeEvent;
class ShowEvent;

class BASISLIB_API LayoutPanel : public JWindow {
public:
  void configure(bool force) override;
  void insertChild(JWindow *child, JArgList *list) override;

  friend BASISLIB_API LayoutPanel *MakeLayoutPanel(JWindow *parent, JArgList *list);

private:
  LayoutPanel() {}
  void resizeHandler(JWindow *window, ResizeEvent *e);
  void childShown(JWindow *child, ShowEvent *e);
  void fitMappedChildren();
};

BASISLIB_API LayoutPanel *MakeLayoutPanel(JWindow *parent, JArgList *list);
