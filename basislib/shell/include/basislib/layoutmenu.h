// LayoutMenu: the base of every layout plug-in's settings form.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jform.h>

class Layout;

class BASISLIB_API LayoutMenu : public JForm {
public:
  // Makes the form's window under the parent.
  virtual void init(JWindow *parent, JArgList *list);
  // Asks the main window to rebuild the layout's windows, so that the screen
  // shows the settings being edited.
  void remakeLayout(Layout *layout);
};
