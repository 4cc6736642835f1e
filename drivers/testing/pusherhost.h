// The host of a pusher in the pusher drivers' tests: the callbacks it
// receives, in order; and the ground of their dialog tests: the acquisition
// panel's window (the program's main window, whose message area takes the
// socket errors) with the toggle that opens a pusher's dialog, and steps that
// wait for their moment only so long.
#pragma once
#include <feedkit/pusher.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/windowtest.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PusherHost : public PusherCallbacks {
public:
  struct Heard {
    std::string kind;
    int probe;
    int value;
  };
  std::vector<Heard> heard;
  std::vector<ProfileProgressMsg> progress;
  std::vector<std::string> errors; // "<code> <text> / <exception's text>"
  int enabled = 0;

  void enablePusher(int) override { ++enabled; }
  void profileDoneHandler(int probe) override { heard.push_back({"done", probe, 0}); }
  void profileProgressHandler(int probe, ProfileProgressMsg const &m) override {
    heard.push_back({"progress", probe, 0});
    progress.push_back(m);
  }
  void limitSwitchHandler(int probe, LimitSwitchType kind) override { heard.push_back({"limit", probe, kind}); }
  void pusherErrorHandler(int probe, PusherErrorCode code, JString const &a, JString const &b) override {
    heard.push_back({"error", probe, code});
    errors.push_back(std::to_string(code) + " " + Narrow(a) + " / " + Narrow(b));
  }

  size_t count(std::string const &kind) const {
    size_t n = 0;
    for (Heard const &h : heard) n += h.kind == kind;
    return n;
  }
  bool waitFor(std::string const &kind, size_t n = 1, unsigned boundMs = 10000) {
    return PumpUntil([&] { return count(kind) >= n; }, boundMs);
  }
};

class PusherPanelWindow : public JMainWin {
public:
  PusherPanelWindow() : JMainWin(L"Acquisition") {}
};

class PusherDialogGround {
public:
  explicit PusherDialogGround(TestApplication &app) : application(app) {
    RegisterToolkitClasses();
    owner = new PusherPanelWindow;
    JArgList args = WindowArgs(10, 10, 300, 60, true);
    owner->init(nullptr, &args);
    toggle = MakeToggleButton(owner, &empty_arg_list, L"PUSHER");
    owner->configureAll(false);
    owner->show(true);
    application.setMainWindow(owner);
    Settle();
  }
  ~PusherDialogGround() {
    application.setMainWindow(nullptr);
    delete owner;
    PumpPending();
  }
  PusherDialogGround(PusherDialogGround const &) = delete;
  PusherDialogGround &operator=(PusherDialogGround const &) = delete;

  // The pusher's dialog, as the panel's toggle opens it; its result.
  bool open(Pusher &pusher) {
    toggle->setState(true, false, false);
    return pusher.configure(owner, toggle);
  }
  // A step that waits at most 20 seconds for its moment: past that the test
  // fails, `close` ends the open dialogs and the steps after it pass by.
  TickSteps::Step bounded(std::function<bool()> body, std::function<void()> close) {
    auto deadline = std::make_shared<DWORD>(0);
    return [this, body, close, deadline] {
      if (abandoned || body()) return true;
      if (!*deadline) *deadline = GetTickCount() + 20000;
      if (static_cast<int>(GetTickCount() - *deadline) < 0) return false;
      ADD_FAILURE() << "a step waited 20 seconds in vain";
      abandoned = true;
      close();
      return true;
    };
  }

private:
  TestApplication &application;
  PusherPanelWindow *owner = nullptr;
  JToggleButton *toggle = nullptr;
  bool abandoned = false;
};
