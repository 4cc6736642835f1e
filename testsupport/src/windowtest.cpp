/*
 * Lets tests run toolkit windows without the program's own main window, and drives them with
 * simulated input. Input goes through SendInput into the system's queue, so a test must pump
 * messages afterwards, with PumpUntil or Settle, before its window reacts.
 */
#include <testsupport/windowtest.h>
#include <tavik/jwindow.h>

namespace {
JWindow *AsWindow(JMainWin *w) { return reinterpret_cast<JWindow *>(w); }
} // namespace

TestApplication::TestApplication(char const *name) : appName(name) {}

void TestApplication::setMainWindow(JWindow *w) {
  MainWindowHooks hooks = {};
  hooks.asWindow = &AsWindow;
  // AsWindow undoes the cast below. The object is no JMainWin, so mainWin must be turned back
  // before use.
  SetMainWindowHooks(hooks);
  // A plain window stands in for the program's main window class here.
  mainWin = reinterpret_cast<JMainWin *>(w);
}

void RegisterToolkitClasses() {
  // A nonzero atom means the classes are registered already, which makes repeated calls harmless.
  if (def_class.getAtom()) return;
  JWNDCLASS::hInst = GetModuleHandleW(nullptr);
  def_class.registerClass(L"Tavik Window", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
  popup_class.registerClass(L"Tavik Popup", CS_DBLCLKS | CS_SAVEBITS);
}

JArgList WindowArgs(int x, int y, int clientWidth, int clientHeight, bool messageArea) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  list.add(WA_CLIENT_WIDTH, clientWidth);
  list.add(WA_CLIENT_HEIGHT, clientHeight);
  if (messageArea) list.add(WA_MESSAGE_BOX, true);
  return list;
}

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // PM_REMOVE has taken the quit message out, so it is posted again for an outer loop.
      // Returning at once matters: this loop would otherwise fetch it forever.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool PumpUntil(std::function<bool()> const &done, unsigned boundMs) {
  DWORD start = GetTickCount();
  for (;;) {
    PumpPending();
    if (done()) return true;
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The
    // condition is tested first, so even a bound of 0 gives it one chance.
    if (GetTickCount() - start > boundMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

void Settle(unsigned ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    PumpPending();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

namespace {
void Send(INPUT &in) { SendInput(1, &in, sizeof in); }
} // namespace

void MouseTo(int x, int y) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  // Absolute moves use 0 to 65535 across the primary screen. On a width of 1920, x = 1919 gives
  // 65535; adding w / 2 rounds to the nearest step.
  in.mi.dx = static_cast<LONG>((x * 65535LL + w / 2) / (w - 1));
  in.mi.dy = static_cast<LONG>((y * 65535LL + h / 2) / (h - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  Send(in);
}

void MouseButton(int button, bool down) {
  static DWORD const flags[3][2] = {{MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN},
                                    {MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN},
                                    {MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_MIDDLEDOWN}};
  INPUT in = {};
  in.type = INPUT_MOUSE;
  // Carries no position: the button acts where the pointer is, so MouseTo comes first.
  in.mi.dwFlags = flags[button][down ? 1 : 0];
  Send(in);
}

void MouseClick(int button) {
  MouseButton(button, true);
  MouseButton(button, false);
}

void MouseWheel(int delta) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = static_cast<DWORD>(delta);
  Send(in);
}

void KeyDown(WORD vk) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  Send(in);
}

void KeyUp(WORD vk) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = KEYEVENTF_KEYUP;
  Send(in);
}
