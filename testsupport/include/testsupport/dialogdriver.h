// Drives a modal dialog of the test process (a system common dialog or a
// toolkit dialog) from a second thread while the test's own thread sits in the
// dialog's loop: it waits for the dialog to appear, runs the steps, and closes
// a dialog that is still open after them, so that a test never hangs.
#pragma once
#include <tavik/jtimer.h>
#include <tavik/jwindow.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A visible top-level window of this process whose title is `title`, or of
// class "#32770" (the system dialogs) when the title is empty; waits up to boundMs.
HWND WaitForProcessWindow(std::wstring const &title, unsigned boundMs = 20000);
// Waits until the window is gone (true) or the bound passes.
bool WaitUntilGone(HWND hwnd, unsigned boundMs = 20000);

class DialogDriver {
public:
  typedef std::function<void(HWND dialog)> Steps;
  // Starts the thread at once; the steps run when the dialog shows.
  DialogDriver(std::wstring const &title, Steps steps, unsigned boundMs = 20000);
  // Joins the thread.
  ~DialogDriver();
  DialogDriver(DialogDriver const &) = delete;
  DialogDriver &operator=(DialogDriver const &) = delete;

  void join();
  bool found() const { return dialog != nullptr; }
  // The dialog had to be cancelled by the driver after the steps.
  bool forcedClose() const { return forced; }
  HWND window() const { return dialog; }

private:
  std::thread worker;
  HWND dialog = nullptr;
  bool forced = false;
};

// A left click posted to a toolkit button from another thread once the button
// shows, and a moment later, so that the dialog's own loop is running; the
// thread is joined on destruction.
class ClickWhenShown {
public:
  explicit ClickWhenShown(HWND button);
  ~ClickWhenShown();
  ClickWhenShown(ClickWhenShown const &) = delete;
  ClickWhenShown &operator=(ClickWhenShown const &) = delete;

private:
  std::thread worker;
};

// The text of a dialog item (of the edit inside a combo box item too).
void SetItemText(HWND dialog, int id, std::wstring const &text);
std::wstring GetItemText(HWND dialog, int id);
// A button's click as the dialog hears it (posted, so the dialog's thread acts).
void PressButton(HWND dialog, int id);
// The file-name field of a system file dialog (explorer or old style).
void SetFileNameField(HWND dialog, std::wstring const &text);
// The first child window of the class (case-insensitive), depth first; null when none.
HWND FindChildOfClass(HWND parent, std::wstring const &className);

// Steps run on the test's own thread, one per timer tick, inside whatever loop
// runs then (a toolkit dialog's nested loop); for dialogs whose objects the
// steps touch. A step that returns false is tried again on the next tick.
class TickSteps {
public:
  typedef std::function<bool()> Step;
  explicit TickSteps(std::vector<Step> steps, int intervalMs = 80);
  ~TickSteps();
  TickSteps(TickSteps const &) = delete;
  TickSteps &operator=(TickSteps const &) = delete;
  bool done() const { return next >= steps.size(); }
  void tick(JTimer *);

private:
  std::vector<Step> steps;
  size_t next = 0;
  bool running = false;
  JTimer timer;
};

// A step that runs a loop of its own (opens a dialog, pumps messages): the
// ticks inside that loop do not start it again.
TickSteps::Step Unnested(TickSteps::Step step);

// The shown toolkit dialog with this caption, or null; for the steps.
template <class D> D *OpenDialog(wchar_t const *caption) {
  HWND h = FindWindowW(nullptr, caption);
  return h && IsWindowVisible(h) ? dynamic_cast<D *>(WindowFromHandle(h)) : nullptr;
}

// A press and release of the left button posted to a window, as the mouse gives them.
void PostClick(JWindow *w, int x = 3, int y = 3);

class JToggleButton;
// A click posted into a check box's square.
void PostCheck(JToggleButton *box);

class JComboBox;
// Opens the box's list and clicks its row, all posted so that the list's own loop takes them.
void PostChoice(JComboBox *box, int index);
