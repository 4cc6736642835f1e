// The popups of a defect list as native menus on a real window: their items
// and check marks as shown, a code chosen with the keyboard, a quick code
// switched, and a popup dismissed.
#include "defectcodes.h"
#include <basislib/defectlist.h>
#include <gtest/gtest.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>
#include <string>
#include <vector>

static TestApplication app("Defect Popup Test");

namespace {
// What the showing popup menu holds: each item's text, with "*" after a checked one.
std::vector<std::string> ShownItems() {
  std::vector<std::string> items;
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (!popup || !IsWindowVisible(popup)) return items;
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, 0x01E1 /* MN_GETHMENU */, 0, 0));
  for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 63, MF_BYPOSITION);
    std::string item = Narrow(text);
    if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) item += "*";
    items.push_back(item);
  }
  return items;
}

void Tap(WORD vk) {
  KeyDown(vk);
  KeyUp(vk);
}

// One action run from a thread timer, inside the popup's own loop.
std::function<void()> pending;
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::function<void()> action = pending;
  pending = nullptr;
  if (action) action();
}
void Later(std::function<void()> action) {
  pending = std::move(action);
  SetTimer(nullptr, 0, 300, &RunPending);
}

class Host : public JWindow {};

class DefectPopupGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList args = WindowArgs(40, 40, 240, 160);
    window = new Host;
    window->init(nullptr, &args);
    window->show(true);
    SetForegroundWindow(window->getWindow());
    MouseTo(5, 1000); // the pointer away from where the popup opens
    Settle();
    list.insert(Code(L"NDD", DEFECT_REQ_CODE, true, true), 0);
    list.insert(Code(L"DNT", DEFECT_REQ_MEAS, true, false), 1);
    list.insert(Code(L"PLG", 0, false, false), 2);
    list.insert(Code(L"WAR", DEFECT_REQ_PCNT, true, true), 3);
  }
  void TearDown() override {
    delete window;
    PumpPending();
  }

  JWindow *window = nullptr;
  DefectList list;
  BoxRecorder boxes;
};
} // namespace

TEST_F(DefectPopupGui, TheCodeChosenFromThePopup) {
  std::vector<std::string> shown;
  Later([&] {
    shown = ShownItems();
    SaveWindowBmp(FindWindowW(L"#32768", nullptr), L"defect_popup");
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    Tap(VK_RETURN);
  });
  EXPECT_EQ(Narrow(list.popupGetName(window, JPOINT(20, 20))), "DNT");
  EXPECT_EQ(shown, (std::vector<std::string>{"NDD", "DNT", "WAR"}));
}

TEST_F(DefectPopupGui, AQuickCodeSwitchedFromThePopup) {
  std::vector<std::string> shown;
  Later([&] {
    shown = ShownItems();
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    Tap(VK_RETURN);
  });
  EXPECT_TRUE(list.popupSetFly(window, JPOINT(20, 20)));
  EXPECT_EQ(shown, (std::vector<std::string>{"NDD*", "PLG"}));
  EXPECT_TRUE(list[2].fly);
  EXPECT_TRUE(list[0].fly);
}

TEST_F(DefectPopupGui, ADismissedOrEmptyPopupGivesNothing) {
  Later([] { Tap(VK_ESCAPE); });
  EXPECT_TRUE(list.popupGetName(window, JPOINT(20, 20)).isNull());

  DefectList empty;
  std::vector<std::string> shown;
  Later([&] {
    shown = ShownItems();
    Tap(VK_DOWN);
    Tap(VK_RETURN);
  });
  EXPECT_FALSE(empty.popupSetFly(window, JPOINT(20, 20)));
  EXPECT_EQ(shown, std::vector<std::string>{"<Empty>"});
}
