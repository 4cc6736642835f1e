/*
 * Builds a dialog from an optional button bar, a client area and a bottom row of buttons, and runs
 * it in a message loop of its own. ShowDialog dispatches messages until running is cleared or the
 * dialog is deleted, and returns whether the user accepted. The OK, Cancel, Return and close
 * handlers end in finish, which hides the dialog and records the answer. Deletion follows later,
 * from ShowDialog after its loop or from a posted message when deleteOnUnmap is set. The
 * destructor reports through DialogLoopState, so that a loop still running leaves a dead dialog
 * alone.
 */
#include <tavik/jdialog.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jdevcontext.h>
#include <tavik/jgrid.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include "startup.h"
#include <memory>

// What ShowDialog learns when its dialog is deleted while the loop runs.
struct DialogLoopState {
  // Once this is set the dialog pointer is dead, and the loop may read only this structure.
  bool gone;
  bool ok;
};

namespace {

// Deletes a dialog that ends itself once the handler that ended it has returned.
UINT DeferredDeleteMessage() {
  static UINT const message = RegisterWindowMessageW(L"Tavik Dialog Delete");
  return message;
}

int GripSize() { return GetSystemMetrics(SM_CXVSCROLL); }

} // namespace

// Picks the input messages that a modal loop withholds from windows outside the dialog; both ends
// of each range count. Other messages, such as WM_PAINT, give false, so those windows still
// repaint.
bool IsModalMsg(unsigned message) {
  return (message >= 0x200 && message <= 0x20D) || (message >= 0xA0 && message <= 0xA9) ||
         (message >= 0x100 && message <= 0x109);
}

// Counts a dialog's controls, and the pop-ups they or the dialog own, as part of it. The step
// limit ends the walk on a very long chain, and a null window gives false.
bool IsInsideDialog(HWND dialog, HWND w) {
  // Children up to their top-level window, then the owners of pop-ups.
  for (int depth = 0; w && depth < 256; ++depth) {
    if (w == dialog) return true;
    if (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)
      w = GetAncestor(w, GA_PARENT);
    else
      w = GetWindow(w, GW_OWNER);
  }
  return false;
}

// A 400 by 300 dialog on a 1920 by 1080 screen goes to (760, 390). One larger than the screen gets
// a negative position and sticks out on both sides.
JPOINT CentredPosition(int screenWidth, int screenHeight, int width, int height) {
  return JPOINT((screenWidth - width) / 2, (screenHeight - height) / 2);
}

// ---------------------------------------------------------------- construction

JDialog::JDialog(JWindow *ownerWindow, wchar_t const *name, int flags)
    : JTopLevel(name), buttonBar(nullptr), messageWin(nullptr), clientForm(nullptr), bottomForm(nullptr),
      okButton(nullptr), cancelButton(nullptr), grip(nullptr), buttonGrid(nullptr),
      makeButtonBar((flags & DIALOG_BUTTON_BAR) != 0), makeMessageWin((flags & DIALOG_MESSAGE_WIN) != 0),
      messageBesideButtons((flags & DIALOG_MESSAGE_BESIDE_BUTTONS) != 0),
      defaultMessageFont((flags & DIALOG_FIXED_MESSAGE_FONT) == 0), running(false), shifted(false), ok(false),
      deleteOnUnmap(false), okText(L"OK"), cancelText(L"Cancel"), toggleButton(nullptr),
      loopState(nullptr) {
  owner = ownerWindow;
  winX = winY = -1; // not placed
  resizeBorder = false;
}

JDialog::~JDialog() {
  // ShowDialog clears loopState before its own delete, so this branch serves a dialog that is
  // deleted from within its loop.
  if (loopState) {
    loopState->gone = true;
    loopState->ok = ok;
  }
  buttonBar = nullptr;
  messageWin = nullptr;
  clientForm = bottomForm = nullptr;
  okButton = cancelButton = grip = nullptr;
  buttonGrid = nullptr;
  toggleButton = nullptr;
}

void JDialog::init(JWindow *, JArgList *list) {
  loadRegistry();
  JForm::init(nullptr, list);
  // Windows keeps an owned dialog above its owner; one without an owner has nothing to hold it in
  // front, so it is made topmost.
  if (!owner && hwnd)
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  setDefaultOffset(5);

  bottomForm = MakeForm(this, &empty_arg_list);

  if (makeButtonBar) {
    JArgList bar;
    bar.add(WA_BORDERWIDTH, static_cast<short>(1));
    bar.add(WA_SIDE_MARGIN, 4);
    bar.add(WA_MARGIN_HEIGHT, 4);
    buttonBar = MakeButtonBar(this, &bar);
    attachForm(buttonBar, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  }

  if (makeMessageWin) {
    JArgList message;
    if (messageBesideButtons) message.add(WA_DEFAULT_SHADOW_STYLE, 0);
    if (defaultMessageFont) message.add(WA_FONT, DEFAULT_VAR_FONT);
    messageWin = MakeMessageWin(bottomForm, &message);
    bottomForm->attachForm(messageWin, SIDE_LEFT);
    bottomForm->attachOff(messageWin, SIDE_RIGHT, 5);
  }

  if (hasResizeBorder()) {
    addEventHandler(new ResizeEventHandler<JDialog>(this, &JDialog::resizeHandler));
    grip = MakeGrip(bottomForm);
    bottomForm->attachForm(grip, SIDE_RIGHT, SIDE_BOTTOM);
  }

  JArgList gridList;
  gridList.add(WA_NUM_GRID_ROW, 1);
  gridList.add(WA_MARGIN_HEIGHT, 5);
  gridList.add(WA_MARGIN_WIDTH, 5);
  gridList.add(WA_LEFT_MARGIN, 0);
  gridList.add(WA_RIGHT_MARGIN, 0);
  buttonGrid = MakeGrid(bottomForm, &gridList);
  if (messageBesideButtons)
    bottomForm->attachForm(buttonGrid, SIDE_TOP);
  else
    bottomForm->attach(buttonGrid, SIDE_TOP, messageWin); // the top edge without one
  bottomForm->attachForm(buttonGrid, SIDE_BOTTOM);
  if (grip) {
    bottomForm->attach(buttonGrid, SIDE_RIGHT, grip);
  } else {
    bottomForm->attachForm(buttonGrid, SIDE_RIGHT);
    bottomForm->attachOff(buttonGrid, SIDE_RIGHT, 5);
  }

  JArgList buttonList;
  buttonList.add(WA_MARGIN_WIDTH, 3);
  buttonList.add(WA_MARGIN_HEIGHT, 3);
  buttonList.add(WA_FIELD_WIDTH, 6);
  okButton = MakeLabel(buttonGrid, &buttonList, okText, 6);
  cancelButton = MakeLabel(buttonGrid, &buttonList, cancelText, 6);
  int const LEFT_RELEASE = Event::MOUSE_LEFT | Event::MOUSE_RELEASE;
  okButton->addEventHandler(new MouseEventHandler<JDialog>(this, &JDialog::buttonHandler, LEFT_RELEASE));
  cancelButton->addEventHandler(new MouseEventHandler<JDialog>(this, &JDialog::buttonHandler, LEFT_RELEASE));

  // The message window was made before buttonGrid, so the attachments that tie it to the grid have
  // to wait until here.
  if (messageWin) {
    if (messageBesideButtons) {
      bottomForm->attachOpp(messageWin, SIDE_TOP, buttonGrid);
      bottomForm->attachOpp(messageWin, SIDE_BOTTOM, buttonGrid);
      bottomForm->attachOff(messageWin, SIDE_TOP, 6, SIDE_BOTTOM, 6);
      bottomForm->attach(messageWin, SIDE_RIGHT, buttonGrid);
    } else {
      bottomForm->attachForm(messageWin, SIDE_RIGHT, SIDE_TOP);
    }
  }

  clientForm = MakeForm(this, &empty_arg_list);
  attach(clientForm, SIDE_TOP, buttonBar); // the top edge without a button bar
  attach(clientForm, SIDE_BOTTOM, bottomForm);
  attachForm(clientForm, SIDE_LEFT, SIDE_RIGHT);

  attachForm(bottomForm, SIDE_LEFT, SIDE_BOTTOM, SIDE_RIGHT);
  attachOff(bottomForm, SIDE_BOTTOM, 0, SIDE_RIGHT, 0);

  addTabGroup();
}

// ---------------------------------------------------------------- layout

void JDialog::configure(bool force) {
  JForm::configure(force);
  // Both values at -1 mean no position yet, so a dialog that has been placed is not centred again.
  // The size is read after JForm::configure, which has to settle it first.
  if (winX != -1 || winY != -1) return;
  JPOINT centre = CentredPosition(ScreenWidth(), ScreenHeight(), Width(), Height());
  move(centre.x, centre.y, true);
}

void JDialog::reconfigureContainer() {
  clientWidth = 0;
  clientHeight = 0;
  if (messageWin) messageWin->resize(1, messageWin->Height());
  if (bottomForm) bottomForm->reconfigureContainer();
  if (buttonBar) buttonBar->resize(1, buttonBar->Height());
  configure(false);
}

// Hides the grip by giving it zero width while the dialog is maximised, and sets the buttons'
// right offset to 5, as init does for a dialog without a grip. The zero width also records that
// the grip is hidden, so an ordinary resize, which arrives as SIZE_RESTORED too, changes nothing.
void JDialog::resizeHandler(JWindow *w, ResizeEvent *e) {
  if (w != this || !messageWin || !grip) return;
  if (e->sizeType == SIZE_MAXIMIZED) {
    grip->resize(0, grip->Height());
    bottomForm->attachOff(buttonGrid, SIDE_RIGHT, 5);
  } else if (e->sizeType == SIZE_RESTORED && grip->width() == 0) {
    grip->resize(GripSize(), grip->Height());
    bottomForm->attachOff(buttonGrid, SIDE_RIGHT, 0);
  } else {
    return;
  }
  bottomForm->configure(false);
}

// ---------------------------------------------------------------- ending

void JDialog::buttonHandler(JWindow *w, MouseEvent *e) {
  shifted = e->isShifted();
  if (w == okButton)
    okHandler();
  else if (w == cancelButton)
    cancelHandler();
}

void JDialog::okHandler() { finish(true); }

void JDialog::cancelHandler() { finish(false); }

void JDialog::returnHandler() { okHandler(); }

void JDialog::closeHandler() { cancelHandler(); }

// The owner is activated before the dialog is hidden; hiding the active window first would let
// Windows choose the next one, perhaps in another program. Clearing running ends the loop in
// ShowDialog at its next test, after the current handler has returned.
void JDialog::finish(bool accepted) {
  activateOwner();
  show(false);
  running = false;
  untoggleButton();
  ok = accepted;
  storeRegistry();
  // Not at once: the handler that ended the dialog belongs to one of its
  // widgets, which must outlive its own call.
  if (deleteOnUnmap && hwnd) PostMessageW(hwnd, DeferredDeleteMessage(), 0, 0);
}

LRESULT JDialog::defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == DeferredDeleteMessage()) {
    // A dialog that is running again when the message arrives is kept. After the delete no member
    // may be touched, hence the immediate return.
    if (deleteOnUnmap && !running) delete this;
    return 0;
  }
  return JTopLevel::defMsgHandler(message, wParam, lParam);
}

void JDialog::deleteSelf() { delete this; }

void JDialog::setToggleState(bool on) {
  if (toggleButton) toggleButton->setState(on);
}

void JDialog::untoggleButton() { setToggleState(false); }

JMessageWin *JDialog::getMessageWin() { return messageWin; }

// ---------------------------------------------------------------- button bar

JWindow *JDialog::addLabel(JArgList *list, wchar_t const *text, AttachSide side) {
  // Without a button bar nothing is created and the caller gets null, as in the other methods that
  // add to the bar.
  if (!buttonBar) return nullptr;
  return buttonBar->add(MakeLabel(buttonBar, list ? list : &empty_arg_list, text, -1), side);
}

JWindow *JDialog::addLabel(wchar_t const *text, AttachSide side) { return addLabel(nullptr, text, side); }

JWindow *JDialog::addPushButton(JArgList *list, wchar_t const *text, AttachSide side) {
  if (!buttonBar) return nullptr;
  return buttonBar->add(MakePushButton(buttonBar, list ? list : &empty_arg_list, text), side);
}

JWindow *JDialog::addPushButton(wchar_t const *text, AttachSide side) { return addPushButton(nullptr, text, side); }

JWindow *JDialog::addToggle(JArgList *list, wchar_t const *text, AttachSide side) {
  if (!buttonBar) return nullptr;
  return buttonBar->add(MakeToggleButton(buttonBar, list ? list : &empty_arg_list, text), side);
}

JWindow *JDialog::addToggle(wchar_t const *text, AttachSide side) {
  JArgList list;
  list.add(WA_MODIFIED_ON_CHANGE, false);
  return addToggle(&list, text, side);
}

JWindow *JDialog::addButton(JWindow *w, AttachSide side) { return buttonBar ? buttonBar->add(w, side) : nullptr; }

int JDialog::addMessageWin(int width, AttachSide side) { return messageWin ? messageWin->add(width, side) : -1; }

// ---------------------------------------------------------------- the nested loop

namespace {

// The accelerators a dialog's loop translates: a modal dialog its own, a
// modeless one the main window's (as it was when the loop began), the latter
// only while the main window is the active window.
struct LoopAccelerators {
  bool modal;
  HWND dialog;
  HACCEL dialogTable;
  HACCEL mainTable;

  // True means the message was used up as an accelerator and must not be dispatched as well. The
  // main window is looked up again for each message, because it can go away or have its
  // accelerators switched off while the loop runs.
  bool translate(MSG *msg) const {
    if (modal) return dialogTable && TranslateAcceleratorW(dialog, dialogTable, msg);
    if (!mainTable) return false;
    HWND mainHandle = MainWindowHandleOf(App);
    JWindow *main = WindowFromHandle(mainHandle);
    if (!main || !main->areAccelEnabled() || GetActiveWindow() != mainHandle) return false;
    return TranslateAcceleratorW(mainHandle, mainTable, msg) != 0;
  }
};

HACCEL MainWindowTable() {
  JWindow *main = WindowFromHandle(MainWindowHandleOf(App));
  return main ? main->getAccel() : nullptr;
}

} // namespace

// Blocks until the dialog ends, even for a modeless one; a modeless loop differs in passing input
// to the other windows too. The function takes over the dialog, which no longer exists when the
// call returns.
bool ShowDialog(JDialog *dialog, bool modal, JToggleButton *button) {
  if (!dialog) return false;
  // This function deletes the dialog itself, after its loop.
  dialog->deleteOnUnmap = false;
  dialog->toggleButton = button;
  dialog->configureAll(false);
  dialog->show(true);
  dialog->running = true;

  HWND dialogHandle = dialog->getWindow();
  HWND buttonHandle = button ? button->getWindow() : nullptr;
  LoopAccelerators accelerators = {modal, dialogHandle, dialog->getAccel(), modal ? nullptr : MainWindowTable()};
  // On the heap: the dialog points at it while the loop runs.
  std::unique_ptr<DialogLoopState> watch(new DialogLoopState{false, false});
  DialogLoopState &state = *watch;
  dialog->loopState = watch.get();
  MSG msg;
  while (!state.gone && dialog->running) {
    // The null window filter takes messages for the whole thread, so the program's other windows
    // go on working during this loop.
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: the outer loop must see the quit message too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    // The toggle button stays usable under a modal dialog, because switching it off is a way to
    // cancel.
    bool toButton = buttonHandle && msg.hwnd == buttonHandle;
    if (modal && IsModalMsg(msg.message) && !toButton && !IsInsideDialog(dialogHandle, msg.hwnd)) continue;
    if (accelerators.translate(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // A handler may have deleted the dialog during the dispatch, so this test must come before any
    // further use of it.
    if (state.gone) break;
    if (toButton && dialog->running && !button->getState()) dialog->cancelHandler();
  }
  if (state.gone) return state.ok; // deleted by a handler inside the loop
  // Detached first, so that the destructor does not take this for a deletion inside the loop. The
  // answer is read before the delete frees it.
  dialog->loopState = nullptr;
  bool accepted = dialog->ok;
  delete dialog;
  return accepted;
}

bool ShowModal(JDialog *dialog, JToggleButton *button) { return ShowDialog(dialog, true, button); }

bool ShowDialog(JDialog *dialog, JToggleButton *button) { return ShowDialog(dialog, false, button); }
