// control.exe driving the analysis program end to end: tolvaran.exe runs on a
// copy of the demo project whose first screen is the KTA acquisition screen,
// with four open cals and the remote-control link listening; its probe 1
// acquires from a simulated VELD-200 through the real driver, its
// configuration announced by the OK of the dialog the screen's TESTER CONFIG
// opens (the one probe whose tester the screen configures). control.exe, in an installation folder of
// the test's own whose options name that link, sends the summary, the tubes
// (probe 1's enabled), the testers on and the start and stop of acquisition
// from its buttons, until probe 1 has written its ".DAT" file. The screen
// tells its steps in the analysis program's log; control's log says each
// send's result.
#include "../../../../basislib/shell/tests/programwindow.h"
#include "../../../../basislib/shell/tests/remoteproject.h"
#include <basislib/project.h>
#include <basislib/systemoptions.h>
#include <basislib/testoptions.h>
#include <ktaacq/ktatestpanel.h>
#include <simclient/simcontrol.h>
#include <tavik/jregistry.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <testsupport/adminbytes.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/ports.h>
#include <testsupport/process.h>
#include <testsupport/programwindows.h>
#include <testsupport/screenshot.h>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

int const PROBES = 4;
int const ACQUIRING = 1; // probe 1: the screen configures its tester
int const CAL_BASE = 90;
int const ROWS[PROBES] = {1, 2, 3, 4};
int const COLS[PROBES] = {5, 6, 7, 8};

long long FileSize(std::wstring const &path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring CalFolder(int probe) { return fixture::RemoteCalFolder(CAL_BASE, probe); }

std::wstring Digits(int value, int width) {
  std::wstring text = std::to_wstring(value);
  return std::wstring(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, L'0') + text;
}

std::wstring DataFile(int probe) {
  return CalFolder(probe) + L"\\0000_" + Digits(ROWS[probe], 3) + L"_" + Digits(COLS[probe], 3) + L"_000.DAT";
}

// The screen's lines of the analysis program's log.
std::vector<std::string> ScreenLines(std::wstring const &log) { return LogLinesWith(log, "KTA panel: "); }

size_t Containing(std::vector<std::string> const &lines, std::string const &part) {
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](std::string const &l) { return l.find(part) != std::string::npos; }));
}

// The project the analysis program starts on is this test's copy of the demo:
// the KTA acquisition screen first, four empty cals open, the link listening.
void PrepareProject(std::string const &instrument) {
  JRegistry r;
  JString key;
  key.set("%U\\VELD-200 0", CONFIG_SUBKEY);
  r.createKey(HKEY_CURRENT_USER, key);
  r.storeValue(L"TCP_ADDR", JString(instrument.c_str()));
  ByteWriter screens;
  screens.fileHeader(L"Screen Layout", 3, 0);
  screens.jstring(L"KTA Acquisition").jstring(L"KTA");
  screens.i32(1).jstring(L"KTA").f64(0.3).f64(0.3).i32(0); // version, name, strip and C-scan shares, no views
  for (int i = 1; i < 16; ++i) screens.jstring(L"").jstring(L"");
  fixture::PrepareRemoteAcquisition(screens, PROBES, CAL_BASE);
  TestOpt.load();
  TestOpt.tubeMustExist = false;
  TestOpt.minFreeDisk = 0;
  TestOpt.maxCalSize = 0;
  TestOpt.refreshInterval = 0;
  TestOpt.autoBalance = false;
  ASSERT_TRUE(TestOpt.store());
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND> *>(param)->push_back(hwnd);
  return TRUE;
}

// What the test needs of control's window: its row of four buttons (found as
// the one window holding four children of one size side by side) and its log.
struct ControlWindow {
  HWND buttons[4] = {};
  HWND log = nullptr;

  explicit ControlWindow(HWND main) {
    std::vector<HWND> all;
    EnumChildWindows(main, &Collect, reinterpret_cast<LPARAM>(&all));
    std::map<HWND, std::vector<HWND>> children;
    for (HWND h : all) {
      children[GetParent(h)].push_back(h);
      wchar_t cls[32] = {};
      GetClassNameW(h, cls, 32);
      if (_wcsicmp(cls, L"Edit") == 0 && (GetWindowLongW(h, GWL_STYLE) & ES_MULTILINE)) log = h;
    }
    for (auto const &group : children) {
      std::vector<HWND> kids = group.second;
      if (kids.size() != 4) continue;
      std::vector<RECT> r(4);
      for (int i = 0; i < 4; ++i) GetWindowRect(kids[i], &r[i]);
      bool row = true;
      for (int i = 1; i < 4; ++i)
        row = row && r[i].top == r[0].top && std::abs((r[i].right - r[i].left) - (r[0].right - r[0].left)) <= 2 &&
              r[i].bottom - r[i].top == r[0].bottom - r[0].top && r[i].right - r[i].left > 0;
      if (!row) continue;
      std::vector<int> order = {0, 1, 2, 3};
      std::sort(order.begin(), order.end(), [&](int a, int b) { return r[a].left < r[b].left; });
      for (int i = 0; i < 4; ++i) buttons[i] = kids[order[i]];
    }
  }
  bool found() const { return buttons[3] && log; }
  // A press and release of the left button, as the mouse gives them.
  void click(int button) const {
    PostMessageW(buttons[button], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(buttons[button], WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  std::string logText() const {
    wchar_t text[4096] = {};
    SendMessageW(log, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
    return Narrow(text);
  }
};

enum { SEND_SUMMARY, SEND_TUBES, TESTERS, ACQUIRE };

class ControlAcquisition : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring install = tmp.file(L"install");
  std::wstring log = tmp.file(L"tolvaran.log");
  int port = FreeLoopbackPort();
  BoxRecorder boxes;

  template <class F> bool waitFor(F done, int boundMs = 30000) {
    for (int waited = 0; waited < boundMs; waited += 50) {
      if (done()) return true;
      Sleep(50);
    }
    return done();
  }
  bool screenSaid(std::string const &part, size_t count) {
    return waitFor([&] { return Containing(ScreenLines(log), part) >= count; });
  }
  std::string screenLog() {
    std::string all;
    for (std::string const &l : ScreenLines(log)) all += l + "\n";
    return all;
  }

  void installControl() {
    for (wchar_t const *f : {L"", L"\\bin", L"\\config"}) CreateDirectoryW((install + f).c_str(), nullptr);
    for (wchar_t const *file : {L"control.exe", L"tavik.dll"})
      ASSERT_TRUE(CopyFileW((TreeDir() + L"\\bin\\" + file).c_str(), (install + L"\\bin\\" + file).c_str(), FALSE));
    adminbytes::Summary summary;
    summary.plant = "PLNT1";
    summary.component = "SGA";
    summary.unit = 2;
    summary.leg = 1;
    adminbytes::Tube tubes[PROBES];
    for (int p = 0; p < PROBES; ++p) {
      tubes[p].row = ROWS[p];
      tubes[p].column = COLS[p];
      tubes[p].enabled = p < ACQUIRING;
    }
    std::wstring address = L"127.0.0.1:" + std::to_wstring(port);
    ASSERT_TRUE(adminbytes::ControlOptionsFile(address, summary, tubes).saveTo(install + L"\\config\\control.opt"));
  }
};

} // namespace

BOOL CALLBACK FindConfigToggle(HWND hwnd, LPARAM param) {
  if (GetDlgCtrlID(hwnd) != KTA_TESTER_CONFIG_ID || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND *>(param) = hwnd;
  return FALSE;
}

TEST_F(ControlAcquisition, ControlDrivesTheKtaScreenUntilProbe1sDataFileIsAcquired) {
  ASSERT_GT(port, 0);
  SimControl instrument("control_acquisition_veld");
  ASSERT_TRUE(instrument.available() && instrument.reset()) << "run by CTest with its simulator";
  PrepareProject(instrument.address());
  installControl();
  std::wstring project = static_cast<wchar_t const *>(Proj.getProjDir());
  StartedProgram analysis(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project),
                          {{L"TEMP", tmp.path()}, {L"TMP", tmp.path()}, {L"TOLVARAN_REMOTE_PORT", std::to_wstring(port)}});
  ASSERT_TRUE(analysis.started());
  HWND config = nullptr;
  ASSERT_TRUE(waitFor([&] {
    HWND main = programwindow::MainWindowOf(analysis.id());
    if (main) EnumChildWindows(main, &FindConfigToggle, reinterpret_cast<LPARAM>(&config));
    return config != nullptr;
  })) << "no TESTER CONFIG on the screen";
  PostMessageW(config, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(config, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  // The tester's configuration dialog; its OK announces the configuration.
  HWND dialog = nullptr;
  ASSERT_TRUE(waitFor([&] { return (dialog = programwindows::TopWindowStartingWith(analysis.id(), L"VELD-200 1 - ")); }))
      << "TESTER CONFIG opened no configuration dialog";
  ASSERT_TRUE(waitFor([&] { return programwindows::PressOk(dialog); }));
  ASSERT_TRUE(screenSaid(" configured", ACQUIRING)) << screenLog();

  StartedProgram control(Quoted(install + L"\\bin\\control.exe"));
  ASSERT_TRUE(control.started());
  HWND main = AwaitWindowOf(control.id(), L"Control");
  ASSERT_NE(nullptr, main);
  ControlWindow window(main);
  ASSERT_TRUE(window.found());
  auto send = [&](int button, std::string const &entry) {
    window.click(button);
    return waitFor([&] { return window.logText().find(entry) != std::string::npos; });
  };
  ASSERT_TRUE(send(SEND_SUMMARY, "0) Send Summary SUCCESS")) << window.logText();
  ASSERT_TRUE(send(SEND_TUBES, "1) Send Tube Info SUCCESS")) << window.logText();
  ASSERT_TRUE(send(TESTERS, "2) Send Testers ON SUCCESS")) << window.logText();
  ASSERT_TRUE(send(ACQUIRE, "3) Send Acquire Data START SUCCESS")) << window.logText();
  ASSERT_TRUE(screenSaid(" acquiring", ACQUIRING)) << screenLog();
  // Samples come into the file before the stop.
  std::vector<long long> opened(ACQUIRING);
  for (int p = 0; p < ACQUIRING; ++p) opened[p] = FileSize(DataFile(p));
  ASSERT_TRUE(waitFor([&] {
    for (int p = 0; p < ACQUIRING; ++p)
      if (opened[p] < 0 || FileSize(DataFile(p)) <= opened[p]) return false;
    return true;
  }));
  SaveWindowBmp(main, L"control_program_acquiring");
  ASSERT_TRUE(send(ACQUIRE, "4) Send Acquire Data STOP SUCCESS")) << window.logText();
  ASSERT_TRUE(screenSaid(" stopped", ACQUIRING)) << screenLog();
  EXPECT_EQ(static_cast<size_t>(ACQUIRING), Containing(ScreenLines(log), " wrote ")) << screenLog();

  PostMessageW(main, WM_CLOSE, 0, 0);
  ProgramResult controlEnd = control.wait(30000);
  EXPECT_TRUE(controlEnd.ended);
  EXPECT_EQ(0u, controlEnd.exitCode);
  HWND analysisMain = programwindow::MainWindowOf(analysis.id());
  ASSERT_NE(nullptr, analysisMain);
  PostMessageW(analysisMain, WM_CLOSE, 0, 0);
  ProgramResult analysisEnd = analysis.wait(60000);
  EXPECT_TRUE(analysisEnd.ended);

  // The data file of the tube control sent, with samples (none of the disabled
  // probes); the summary reached the project.
  for (int p = ACQUIRING; p < PROBES; ++p) EXPECT_EQ(-1, FileSize(DataFile(p))) << p + 1;
  for (int p = 0; p < ACQUIRING; ++p) {
    SCOPED_TRACE(p + 1);
    TolvaranHeader h;
    h.read(JString(DataFile(p).c_str()));
    EXPECT_EQ(static_cast<uint32_t>(ROWS[p]), h.row);
    EXPECT_EQ(static_cast<uint32_t>(COLS[p]), h.col);
    EXPECT_GT(h.num_sample, 0u);
  }
  ASSERT_TRUE(Proj.loadProject());
  EXPECT_EQ("PLNT1", Narrow(Proj.site.site_code));
  EXPECT_EQ("SGA", Narrow(Proj.site.comp_name));
  EXPECT_EQ(0u, boxes.count());
}
