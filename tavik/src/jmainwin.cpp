/*
 * Builds a program's main window from up to four parts: a client area, a button bar above it, and
 * a message window below it with a size grip in the corner. The optional parts are requested
 * through attributes and exist only after init; until then, and when not requested, their pointers
 * are null and the calls that use them do nothing or return a null or -1 result. Layout is
 * expressed as attachments between the parts, so init has to create a part before attaching
 * another to it.
 */
#include <tavik/jmainwin.h>
#include <tavik/jdevcontext.h>
#include <tavik/jbutton.h>
#include <tavik/jmessagewin.h>

namespace {

// The start-up code reaches the main window through these.
JWindow *MainAsWindow(JMainWin *w) { return w; }
void MainRestoreState(JMainWin *w) {
  if (w) w->restoreState();
}

struct ConnectMainWindow {
  // Runs during static initialization, before main, so the hooks are in place when the start-up
  // code asks for them.
  ConnectMainWindow() {
    MainWindowHooks hooks = {};
    hooks.asWindow = &MainAsWindow;
    hooks.restoreState = &MainRestoreState;
    SetMainWindowHooks(hooks);
  }
} connectMainWindow;

// The full path of the program's executable; empty when it cannot be read.
JString ExecutablePath() {
  wchar_t path[MAX_PATH + 1];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
  // The buffer is one longer than MAX_PATH. A truncated path returns the full buffer size, 261,
  // and is therefore treated as unreadable instead of being used cut off.
  if (n == 0 || n > MAX_PATH) return JString();
  return JString(path);
}

int GripSize() { return GetSystemMetrics(SM_CXVSCROLL); }

} // namespace

void DrawSizeGrip(JWindow *grip, ExposeEvent *) {
  JWinDC dc(grip);
  dc.drawFrameControl(DCRect(0, 0, grip->width(), grip->height()), DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

JWindow *MakeGrip(JWindow *parent) {
  JArgList list;
  list.add(WA_WIDTH, GripSize());
  list.add(WA_HEIGHT, GripSize());
  list.add(WA_IS_GRIP_WIN, true);
  JWindow *grip = MakeWindow(parent, &list);
  AddEventHandler(grip, &DrawSizeGrip);
  return grip;
}

JMainWin::JMainWin(wchar_t const *name)
    : JTopLevel(name), makeMessageBox(false), makeButtonBar(false), buttonBar(nullptr), messageWin(nullptr),
      grip(nullptr), clientForm(nullptr) {
  classPath = ExecutablePath();
  if (classPath.isNull()) return; // the window keeps "Tavik Window"
  // The executable's path serves as the class name. Registering it a second time in the same
  // process gives no atom, which leads to the lookup below.
  windowClass.registerClass(classPath, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
  ATOM atom = windowClass.getAtom();
  if (!atom) {
    // A second main window of the program shares the class the first registered.
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    // Only the return value is used, as the atom; the structure is there because the call requires
    // it.
    atom = static_cast<ATOM>(GetClassInfoExW(JWNDCLASS::hInst, classPath, &existing));
  }
  if (atom) setClassAtom(atom);
}

JMainWin::~JMainWin() {
  buttonBar = nullptr;
  messageWin = nullptr;
  grip = nullptr;
  clientForm = nullptr;
}

void JMainWin::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_MESSAGE_BOX)
      makeMessageBox = list->val(i);
    else if (id == WA_BUTTON_BAR)
      makeButtonBar = list->val(i);
  }
}

// The parent is ignored and null is passed on, as a main window has none.
void JMainWin::init(JWindow *, JArgList *list) {
  JForm::init(nullptr, list);

  // Created first, but its other three sides are attached only at the end, because two of them
  // refer to parts that do not exist yet.
  clientForm = MakeForm(this, &empty_arg_list);
  attachForm(clientForm, SIDE_LEFT);

  if (makeButtonBar) {
    JArgList bar;
    bar.add(WA_SIDE_MARGIN, 2);
    bar.add(WA_MARGIN_HEIGHT, 4);
    buttonBar = MakeButtonBar(this, &bar);
    attachForm(buttonBar, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  }

  if (makeMessageBox) {
    messageWin = MakeMessageWin(this, &empty_arg_list);
    attachForm(messageWin, SIDE_LEFT, SIDE_BOTTOM);
    // A grip makes sense only where the border can be dragged. The resize handler serves the grip
    // alone, so it is added under the same condition.
    if (hasResizeBorder()) {
      addEventHandler(new ResizeEventHandler<JMainWin>(this, &JMainWin::resizeHandler));
      grip = MakeGrip(this);
      attachForm(grip, SIDE_RIGHT, SIDE_BOTTOM);
      attachOpp(grip, SIDE_TOP, messageWin);
    }
    // The message window ends at the grip if there is one, otherwise at the edge of the form.
    if (grip)
      attach(messageWin, SIDE_RIGHT, grip);
    else
      attachForm(messageWin, SIDE_RIGHT);
    attachOff(messageWin, SIDE_RIGHT, 0);
  }

  attachForm(clientForm, SIDE_RIGHT);
  attach(clientForm, SIDE_BOTTOM, messageWin); // the bottom edge without a message window
  attach(clientForm, SIDE_TOP, buttonBar);     // the top edge without a button bar
}

// Hides the grip while the window is maximized by giving it width 0, and brings it back on
// restore. Dragging the border also reports SIZE_RESTORED; the test for width 0 lets those events
// return without another layout. The height is kept, since only the width changes.
void JMainWin::resizeHandler(JWindow *w, ResizeEvent *e) {
  if (w != this || !messageWin || !grip) return;
  if (e->sizeType == SIZE_MAXIMIZED)
    grip->resize(0, grip->Height());
  else if (e->sizeType == SIZE_RESTORED && grip->width() == 0)
    grip->resize(GripSize(), grip->Height());
  else
    return;
  configure(false);
}

void JMainWin::restoreState() {}

JMessageWin *JMainWin::getMessageWin() { return messageWin; }

void JMainWin::reconfigureContainer() {
  // Zero sides ask for a newly computed size. The two bars are first cut to width 1, so that their
  // present width does not keep the window as wide as it was.
  clientWidth = 0;
  clientHeight = 0;
  if (messageWin) messageWin->resize(1, messageWin->Height());
  if (buttonBar) buttonBar->resize(1, buttonBar->Height());
  configure(false);
}

JWindow *JMainWin::addLabel(wchar_t const *text, AttachSide side) {
  if (!buttonBar) return nullptr;
  // The field width of -1 makes the label as wide as its text.
  return buttonBar->add(MakeLabel(buttonBar, &empty_arg_list, text, -1), side);
}

JWindow *JMainWin::addPushButton(wchar_t const *text, AttachSide side) {
  if (!buttonBar) return nullptr;
  return buttonBar->add(MakePushButton(buttonBar, &empty_arg_list, text), side);
}

JWindow *JMainWin::addToggle(wchar_t const *text, AttachSide side) {
  if (!buttonBar) return nullptr;
  JArgList list;
  list.add(WA_MODIFIED_ON_CHANGE, false);
  return buttonBar->add(MakeToggleButton(buttonBar, &list, text), side);
}

// Without a button bar the window is not attached to anything, and null tells the caller so.
JWindow *JMainWin::addButton(JWindow *w, AttachSide side) { return buttonBar ? buttonBar->add(w, side) : nullptr; }

int JMainWin::addMessageWin(int width, AttachSide side) { return messageWin ? messageWin->add(width, side) : -1; }

// Acts on the button bar, not on the caption that the system draws.
void JMainWin::enableTitleBar(bool enable) {
  if (buttonBar) buttonBar->enableWindow(enable);
}

void JMainWin::enableClientArea(bool enable) {
  if (clientForm) clientForm->enableWindow(enable);
}
