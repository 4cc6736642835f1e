// JMainWin: the main window of a program. A top-level window with an optional
// button bar along the top, a client form for the program's content, an
// optional message window along the bottom with a size grip, and a window
// class of its own, named by the full path of the program's executable.
#pragma once
#include <tavik/japp.h>
#include <tavik/jbuttonbar.h>
#include <tavik/jtoplevel.h>

class JMessageWin;

class TAVIK_API JMainWin : public JTopLevel {
public:
  ~JMainWin() override;

  JMessageWin *getMessageWin() override;
  void reconfigureContainer() override;
  void setValues(JArgList *list) override;
  // What the program restores from its last run; called once after the
  // window is first shown.
  virtual void restoreState();

  // Builds the window; the parent is ignored (a main window has none).
  void init(JWindow *parent, JArgList *list);

  JForm *mainForm() const { return clientForm; }
  JButtonBar *titleBar() const { return buttonBar; }
  JWindow *getGrip() const { return grip; }
  // Widgets on the button bar (null without one).
  JWindow *addLabel(wchar_t const *text, AttachSide side);
  JWindow *addPushButton(wchar_t const *text, AttachSide side);
  JWindow *addToggle(wchar_t const *text, AttachSide side);
  JWindow *addButton(JWindow *w, AttachSide side);
  // The index of the new message field, -1 without a message window.
  int addMessageWin(int width, AttachSide side);
  void enableTitleBar(bool enable);
  void disableTitleBar() { enableTitleBar(false); }
  void enableClientArea(bool enable);
  void disableClientArea() { enableClientArea(false); }

  // The class registered for this window (its atom is 0 when the default is used).
  JWNDCLASS const &getWindowClass() const { return windowClass; }

  void resizeHandler(JWindow *w, ResizeEvent *e);

protected:
  explicit JMainWin(wchar_t const *name);

  bool makeMessageBox;
  bool makeButtonBar;
  JButtonBar *buttonBar;
  JMessageWin *messageWin;
  JWNDCLASS windowClass;
  JWindow *grip;
  JForm *clientForm;

private:
  JString classPath; // the executable's path, which names windowClass
};

// Draws the system's size-grip picture over a grip window's client area.
TAVIK_API void DrawSizeGrip(JWindow *grip, ExposeEvent *e);
// A grip square as wide and high as the system's vertical scroll bar.
TAVIK_API JWindow *MakeGrip(JWindow *parent);
