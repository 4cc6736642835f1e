// The host side of one driver in the driver tests: a message-only window of
// the test's thread that takes the tester's wake-ups, drains its blocks into
// one byte string, and keeps what the driver told the host (configurations,
// calibration mode, failed exchanges, the error that ended its read loop).
#pragma once
#include <acqdevkit/tester.h>
#include <sampleio/tolvaranheader.h>
#include <testsupport/boxes.h>
#include <memory>
#include <string>
#include <vector>

class TesterHost : public TesterCallbacks {
public:
  struct Failure {
    int probe;
    TesterErrorCode code;
    std::string a, b;
  };
  struct CalMode {
    bool on;
    double radius;
    int segments;
  };

  Tester *tester = nullptr;
  std::vector<std::unique_ptr<TolvaranHeader>> configs;
  std::vector<CalMode> calModes;
  std::vector<Failure> failures;
  std::vector<std::string> errors;
  std::vector<unsigned char> data;
  int blocks = 0;

  TesterHost() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &TesterHost::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DriverTestHost";
    RegisterClassW(&wc);
    window = CreateWindowW(L"DriverTestHost", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TesterHost() { DestroyWindow(window); }
  TesterHost(TesterHost const &) = delete;
  TesterHost &operator=(TesterHost const &) = delete;

  void setConfig(int, TolvaranHeader const &h) override { configs.emplace_back(new TolvaranHeader(h)); }
  HWND getMsgWin() override { return window; }
  void setTesterCalMode(int, bool on, double radius, int segments) override {
    calModes.push_back({on, radius, segments});
  }
  void testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) override {
    failures.push_back({probe, code, Narrow(a), Narrow(b)});
  }

  // As the acquisition panel does: an error first, then every block.
  void wake() {
    if (!tester) return;
    if (tester->hasError()) {
      errors.push_back(Narrow(tester->errorMsg()));
      tester->clearError();
      return;
    }
    while (tester->hasData()) {
      TestProcData block(tester);
      data.insert(data.end(), block.data(), block.data() + block.size());
      ++blocks;
    }
  }

private:
  HWND window;
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto *self = reinterpret_cast<TesterHost *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == TESTER_WAKEUP_MSG && self) {
      self->wake();
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};
