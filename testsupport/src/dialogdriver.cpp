/*
 * Drives the test process's own windows the way a user would, while the code under test sits in a
 * modal loop. A worker thread polls for a dialog, runs the test's steps on it and closes it if
 * they left it open; timer ticks or posted mouse messages serve where no dialog is awaited. Clicks
 * are posted, so the caller does not wait for a handler that may open a nested loop, while text is
 * sent and is in place when the call returns. A driver must exist before the blocking call that
 * shows its dialog.
 */
#include <testsupport/dialogdriver.h>
#include <memory>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jdevcontext.h>
#include <vector>

namespace {
struct Search {
  std::wstring title;
  HWND found;
};

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[128] = {0};
  GetClassNameW(hwnd, name, 127);
  return name;
}

std::wstring TitleOf(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  // The zeroed buffer has room beyond the length, so a window without text still yields a valid
  // empty string.
  std::vector<wchar_t> text(n + 2, 0);
  GetWindowTextW(hwnd, text.data(), n + 1);
  return text.data();
}

// TRUE goes on with the enumeration and FALSE ends it, so the first match wins. Without a title, a
// visible window of this process with the system dialog class #32770 matches.
BOOL CALLBACK Visit(HWND hwnd, LPARAM context) {
  auto *s = reinterpret_cast<Search *>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
  bool match = s->title.empty() ? ClassOf(hwnd) == L"#32770" : TitleOf(hwnd) == s->title;
  if (!match) return TRUE;
  s->found = hwnd;
  return FALSE;
}

struct ChildSearch {
  std::wstring className;
  HWND found;
};

BOOL CALLBACK VisitChild(HWND hwnd, LPARAM context) {
  auto *s = reinterpret_cast<ChildSearch *>(context);
  // Class names are compared without regard to case, as Windows does: "edit" finds "Edit".
  if (lstrcmpiW(ClassOf(hwnd).c_str(), s->className.c_str()) != 0) return TRUE;
  s->found = hwnd;
  return FALSE;
}
} // namespace

HWND WaitForProcessWindow(std::wstring const &title, unsigned boundMs) {
  DWORD start = GetTickCount();
  for (;;) {
    Search s = {title, nullptr};
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
    // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 it is
    // 32 ms. The check follows the search, so even a bound of 0 looks once.
    if (GetTickCount() - start > boundMs) return nullptr;
    Sleep(30);
  }
}

// A hidden window counts as gone, since some dialogs are hidden rather than destroyed.
bool WaitUntilGone(HWND hwnd, unsigned boundMs) {
  DWORD start = GetTickCount();
  while (IsWindow(hwnd) && IsWindowVisible(hwnd)) {
    if (GetTickCount() - start > boundMs) return false;
    Sleep(30);
  }
  return true;
}

DialogDriver::DialogDriver(std::wstring const &title, Steps steps, unsigned boundMs) {
  // Title and steps are captured by value because the thread outlives the constructor's arguments.
  // It also uses this, so the destructor has to join before the members go.
  worker = std::thread([this, title, steps, boundMs] {
    HWND d = WaitForProcessWindow(title, boundMs);
    if (!d) return;
    Sleep(200); // the dialog finishes its own start (focus, first fill)
    dialog = d;
    steps(d);
    // The bound starts anew here, so waiting for the dialog and waiting for its end may each take
    // boundMs.
    if (!WaitUntilGone(d, boundMs)) {
      forced = true;
      // Cancel comes first and WM_CLOSE follows for a dialog that ignores the command. Both are
      // posted, so a stuck dialog cannot hang the worker.
      PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      PostMessageW(d, WM_CLOSE, 0, 0);
    }
  });
}

DialogDriver::~DialogDriver() { join(); }

void DialogDriver::join() {
  // The check lets a test call join() itself and the destructor call it again.
  if (worker.joinable()) worker.join();
}

void SetItemText(HWND dialog, int id, std::wstring const &text) {
  HWND item = GetDlgItem(dialog, id);
  if (item) SendMessageW(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring GetItemText(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? TitleOf(item) : std::wstring();
}

void PressButton(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void SetFileNameField(HWND dialog, std::wstring const &text) {
  // The explorer dialog's name field is a combo box (1148) on some systems and
  // an edit (1152) on others; the old dialog's is the edit.
  HWND combo = GetDlgItem(dialog, 1148);
  // A combo box that exists but is hidden is passed over in favour of the edit.
  if (combo && IsWindowVisible(combo)) {
    SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return;
  }
  SetItemText(dialog, 1152, text);
}

HWND FindChildOfClass(HWND parent, std::wstring const &className) {
  ChildSearch s = {className, nullptr};
  EnumChildWindows(parent, &VisitChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

TickSteps::TickSteps(std::vector<Step> list, int intervalMs) : steps(std::move(list)) {
  timer.setHandler(new TimerEventHandler<TickSteps>(this, &TickSteps::tick));
  timer.start(intervalMs);
}

TickSteps::~TickSteps() { timer.stop(); }

void TickSteps::tick(JTimer *) {
  // A step that runs a nested loop (a chooser, a box) is not entered again by its own ticks.
  if (running) return;
  running = true;
  // A step returning false is tried again at the next tick: false, false, true takes three ticks
  // before the next step starts.
  if (next < steps.size() && steps[next]()) ++next;
  running = false;
  if (done()) timer.stop();
}

TickSteps::Step Unnested(TickSteps::Step step) {
  // The flag is shared because copying the returned function copies the lambda; with a plain bool
  // each copy would have its own guard. A nested call reports false, meaning not done yet.
  auto busy = std::make_shared<bool>(false);
  return [busy, step] {
    if (*busy) return false;
    *busy = true;
    bool done = step();
    *busy = false;
    return done;
  };
}

ClickWhenShown::ClickWhenShown(HWND button) {
  // The thread captures the handle alone and touches no member of this object.
  worker = std::thread([button] {
    DWORD start = GetTickCount();
    while (!IsWindowVisible(button) && GetTickCount() - start < 20000) Sleep(30);
    Sleep(400);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  });
}

ClickWhenShown::~ClickWhenShown() { worker.join(); }

void PostClick(JWindow *w, int x, int y) {
  PostMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PostCheck(JToggleButton *box) {
  DCRect r = box->boxRect();
  PostClick(box, r.x + r.width / 2, r.y + r.height / 2);
}

void PostChoice(JComboBox *box, int index) {
  int rowHeight = 0;
  {
    JDisplayInfo dc;
    dc.setFont(box->getTextFont());
    dc.stringExtent(L"A", 1, nullptr, &rowHeight);
  }
  HWND hwnd = box->getWindow();
  // A point just inside the box, in client coordinates, for the click that opens the list.
  LPARAM inBox = MAKELPARAM(box->getBoxRect().x + 5, box->getBoxRect().y + 5);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inBox);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, inBox);
  // The list window exists once the box was built; it is filled when it opens.
  HWND list = box->getList() ? box->getList()->getWindow() : nullptr;
  // The middle of the row, counted from the list's top: index 2 with rows of 16 gives 2 * 16 + 8 =
  // 40. This needs a list that is not scrolled.
  LPARAM onRow = MAKELPARAM(10, index * rowHeight + rowHeight / 2);
  PostMessageW(list, WM_MOUSEMOVE, 0, onRow);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onRow);
  PostMessageW(list, WM_LBUTTONUP, 0, onRow);
}
