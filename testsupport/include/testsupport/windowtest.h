// Ground for tests that make toolkit windows: an application object (the
// window procedure serves windows only while one exists), the toolkit's window
// classes registered as WinMain would, message pumping, and real input.
#pragma once
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <algorithm>
#include <functional>
#include <initializer_list>

class JWindow;

// The test program's application object; one per test program.
class TestApplication : public JAppClass {
public:
  explicit TestApplication(char const *name = "Tavik Test");
  JString getAppName() override { return appName; }
  // Makes a plain window the application's main window (null: none), as a
  // program's main would.
  void setMainWindow(JWindow *w);

private:
  JString appName;
};

// Registers "Tavik Window" and "Tavik Popup" under this program, once.
void RegisterToolkitClasses();

// The attributes of a test's top-level window: its place on the screen, the
// size of its client area and, for a main window, its message area.
JArgList WindowArgs(int x, int y, int clientWidth, int clientHeight, bool messageArea = false);

// Runs every message waiting now (and the sent ones).
void PumpPending();
// Pumps until done() holds or the bound passes; true when done. Only a bound
// against hanging, never a measure.
bool PumpUntil(std::function<bool()> const &done, unsigned boundMs = 10000);
// Pumps for a while so that the window system settles (X round trips).
void Settle(unsigned ms = 150);

// Real input through SendInput, in screen coordinates.
void MouseTo(int x, int y);
void MouseButton(int button, bool down); // 0 left, 1 right, 2 middle
void MouseClick(int button);
void MouseWheel(int delta);
void KeyDown(WORD vk);
void KeyUp(WORD vk);

// Holds the keys down for GetKeyState while it lives (the thread's keyboard
// state only: no input is sent).
class HeldKeys {
public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved);
    BYTE state[256];
    std::copy(saved, saved + 256, state);
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved); }
  HeldKeys(HeldKeys const &) = delete;
  HeldKeys &operator=(HeldKeys const &) = delete;

private:
  BYTE saved[256];
};
