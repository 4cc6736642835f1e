// JDialog: the base of every dialog. A top-level window owned by another
// window, laid out as an optional button bar along the top, a client form for
// the dialog's own widgets, and a bottom row with an optional message window,
// the OK and Cancel buttons and an optional size grip. ShowDialog and ShowModal
// run a nested loop until OK or Cancel ends the dialog, delete it and say
// whether it was accepted.
#pragma once
#include <tavik/jbuttonbar.h>
#include <tavik/jprintdc.h>
#include <tavik/jtoplevel.h>

class JGrid;
class JLabel;
class JMessageWin;
class JToggleButton;
struct DialogLoopState;

// Flags of the dialog constructor.
enum DialogFlags {
  DIALOG_BUTTON_BAR = 1,             // a button bar along the top
  DIALOG_MESSAGE_WIN = 2,            // a message window in the bottom row
  DIALOG_MESSAGE_BESIDE_BUTTONS = 4, // the message window shares the row left of OK and Cancel
  DIALOG_FIXED_MESSAGE_FONT = 8      // the message window keeps its fixed font
};

// The input that a modal dialog withholds from other windows: mouse,
// non-client mouse and keyboard messages.
TAVIK_API bool IsModalMsg(unsigned message);

// Whether a native window is the dialog's own or lies inside it (its children
// and the pop-ups it owns, such as a drop-down list).
TAVIK_API bool IsInsideDialog(HWND dialog, HWND w);

// The top-left corner that centres a window of the given outer size on a screen.
TAVIK_API JPOINT CentredPosition(int screenWidth, int screenHeight, int width, int height);

class TAVIK_API JDialog : public JTopLevel {
public:
  ~JDialog() override;

  JMessageWin *getMessageWin() override;
  void reconfigureContainer() override;
  void configure(bool force) override;
  void closeHandler() override;
  void returnHandler() override;
  virtual void okHandler();
  virtual void cancelHandler();

  // Builds the dialog; dialogs pass no parent.
  void init(JWindow *parent, JArgList *list);

  JWindow *addLabel(JArgList *list, wchar_t const *text, AttachSide side);
  JWindow *addLabel(wchar_t const *text, AttachSide side);
  JWindow *addPushButton(JArgList *list, wchar_t const *text, AttachSide side);
  JWindow *addPushButton(wchar_t const *text, AttachSide side);
  JWindow *addToggle(JArgList *list, wchar_t const *text, AttachSide side);
  JWindow *addToggle(wchar_t const *text, AttachSide side);
  JWindow *addButton(JWindow *w, AttachSide side);
  // The index of the new message field, -1 without a message window.
  int addMessageWin(int width, AttachSide side);
  JButtonBar *titleBar() const { return buttonBar; }
  JForm *getClientForm() const { return clientForm; }
  JForm *getBottomForm() const { return bottomForm; }
  JWindow *getOkButton() const { return okButton; }
  JWindow *getCancelButton() const { return cancelButton; }
  JWindow *getGrip() const { return grip; }
  JGrid *getButtonGrid() const { return buttonGrid; }
  void deleteSelf();

  void setToggleButton(JToggleButton *button) { toggleButton = button; }
  JToggleButton *getToggleButton() const { return toggleButton; }
  void setToggleState(bool on);
  void untoggleButton();
  void setDeleteOnUnmap(bool b) { deleteOnUnmap = b; }
  bool getDeleteOnUnmap() const { return deleteOnUnmap; }
  bool isOk() const { return ok; }
  bool wasShifted() const { return shifted; }
  bool isRunning() const { return running; }

  void buttonHandler(JWindow *w, MouseEvent *e);
  void resizeHandler(JWindow *w, ResizeEvent *e);

  // The printer shared by all dialogs and reports of the process.
  static JPrintDC printer;

  friend TAVIK_API bool ShowDialog(JDialog *dialog, bool modal, JToggleButton *button);

protected:
  JDialog(JWindow *owner, wchar_t const *name, int flags);
  LRESULT defMsgHandler(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Ends the dialog with OK (true) or Cancel.
  void finish(bool accepted);

  JButtonBar *buttonBar;
  JMessageWin *messageWin;
  JForm *clientForm;
  JForm *bottomForm;
  JWindow *okButton, *cancelButton;
  JWindow *grip;
  JGrid *buttonGrid;
  bool makeButtonBar, makeMessageWin, messageBesideButtons, defaultMessageFont;
  bool running;
  bool shifted;
  bool ok;
  bool deleteOnUnmap;
  JString okText, cancelText;
  JToggleButton *toggleButton;

private:
  // Set while ShowDialog's loop runs, so that it notices a dialog deleted inside it.
  DialogLoopState *loopState;
};

// Shows the dialog, runs the nested loop until OK or Cancel (or the quit
// message), deletes the dialog and returns whether it was accepted. A modal
// dialog withholds input from every other window except the toggle button that
// opened it; un-toggling that button cancels the dialog.
TAVIK_API bool ShowDialog(JDialog *dialog, bool modal, JToggleButton *button);
TAVIK_API bool ShowModal(JDialog *dialog, JToggleButton *button = nullptr);
TAVIK_API bool ShowDialog(JDialog *dialog, JToggleButton *button = nullptr);
