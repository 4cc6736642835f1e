// Ground shared by the window tests of prompts, combo boxes and range buttons:
// a main window whose client form holds the controls, counters of the events
// they report, typing through real key presses and clicks at client points.
#pragma once
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jprompt.h>
#include <testsupport/windowtest.h>
#include <vector>

namespace promptgui {

// The top-level window counts the Returns that would be its OK.
class Host : public JMainWin {
public:
  int returns = 0;
  Host() : JMainWin(L"Prompt Host") {}
  void returnHandler() override { ++returns; }

  static Host *make(int width = 460, int height = 260) {
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, width);
    list.add(WA_CLIENT_HEIGHT, height);
    auto *host = new Host;
    host->init(nullptr, &list);
    return host;
  }
  JForm *form() const { return mainForm(); }
};

// Attribute list placing a control at a point of the form.
inline JArgList At(int x, int y) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  return list;
}

// Records the prompt events of one control.
struct PromptWatch {
  int events = 0;
  std::vector<int> codes;
  void seen(JWindow *, PromptEvent *e) {
    ++events;
    codes.push_back(e->code);
  }
  void attach(JWindow *w) { w->addEventHandler(new PromptEventHandler<PromptWatch>(this, &PromptWatch::seen)); }
};

inline void ShowHost(Host *host) {
  host->configureAll(false);
  host->show(true);
  SetForegroundWindow(host->getWindow());
  SetActiveWindow(host->getWindow());
  Settle(200);
}

// Presses and releases a key (with Shift or Control held when asked).
inline void Press(WORD vk, bool shift = false, bool control = false) {
  if (shift) KeyDown(VK_SHIFT);
  if (control) KeyDown(VK_CONTROL);
  KeyDown(vk);
  KeyUp(vk);
  if (control) KeyUp(VK_CONTROL);
  if (shift) KeyUp(VK_SHIFT);
}

// Types printable ASCII text key by key.
inline void Type(char const *text) {
  for (char const *p = text; *p; ++p) {
    SHORT scan = VkKeyScanW(static_cast<wchar_t>(*p));
    bool shift = (scan & 0x100) != 0;
    Press(static_cast<WORD>(scan & 0xFF), shift);
  }
}

// The screen point of a client point of a window.
inline POINT ScreenPoint(HWND hwnd, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

// A real click (button 0 left, 1 right, 2 middle) at a client point.
inline void ClickAt(HWND hwnd, int x, int y, int button = 0) {
  POINT p = ScreenPoint(hwnd, x, y);
  MouseTo(p.x, p.y);
  MouseClick(button);
}

// Lets the queued input arrive and be handled.
inline void Drain() { Settle(250); }

inline std::string Narrowed(JString const &t) { return static_cast<char const *>(t); }

} // namespace promptgui
