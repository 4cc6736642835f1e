// The analysis program itself under Wine on a copy of the demo project, on its
// "Acquire" screen with the simulated tester and pusher: two tubes acquired
// along a plan, the first again after the program's question, each marked
// done in the ".pln" in place (the first twice), their data files in the cal;
// then the "Review" screen. Pictures of both screens go to the screens folder.
#include <standard/testpanel.h>
#include <basislib/inspplan.h>
#include <basislib/systemstate.h>
#include <basislib/testoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>

static TestApplication app("Standard Program Test");

namespace {

struct Found {
  DWORD process;
  HWND window;
  std::wstring title; // empty: the main window ("Project=" in its caption)
};

BOOL CALLBACK FindTop(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Found *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t caption[512] = {};
  GetWindowTextW(hwnd, caption, 512);
  std::wstring text(caption);
  bool wanted = found->title.empty() ? text.find(L"Project=") != std::wstring::npos : text == found->title;
  if (owner == found->process && IsWindowVisible(hwnd) && wanted) {
    found->window = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND TopWindow(DWORD process, std::wstring const &title = L"") {
  Found found = {process, nullptr, title};
  EnumWindows(&FindTop, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

struct Control {
  int id;
  HWND hwnd;
};

BOOL CALLBACK FindControl(HWND hwnd, LPARAM param) {
  auto *c = reinterpret_cast<Control *>(param);
  if (GetDlgCtrlID(hwnd) == c->id && IsWindowVisible(hwnd)) {
    c->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

HWND ControlOf(HWND main, int id) {
  Control c = {id, nullptr};
  EnumChildWindows(main, &FindControl, reinterpret_cast<LPARAM>(&c));
  return c.hwnd;
}

void Post(HWND w, int button) {
  UINT down = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, up = button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP;
  PostMessageW(w, down, button == 0 ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w, up, 0, MAKELPARAM(3, 3));
}

std::wstring Caption(HWND w) {
  wchar_t text[512] = {};
  GetWindowTextW(w, text, 512);
  return text;
}

template <class F> bool WaitFor(F done, DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (!done()) {
    if (static_cast<int>(GetTickCount() - end) >= 0) return false;
    Sleep(50);
  }
  return true;
}

int Done(std::wstring const &planFile, int entry) {
  InspPlan plan;
  if (!plan.loadPlan(JString(planFile.c_str()), false)) return -1;
  return entry < plan.numEntry() ? plan[entry].done : -1;
}

size_t CalFiles(std::wstring const &project) {
  size_t n = 0;
  for (auto const &name : FolderNames(project + L"\\ecdata\\000001.CAL"))
    if (name.size() > 4 && name.compare(name.size() - 4, 4, L".DAT") == 0) ++n;
  return n;
}

// The state the program starts in: the acquisition screen with the demo cal open.
class StartState : public SystemState {
public:
  void storeHandler() override {}
};

} // namespace

TEST(StandardProgram, AcquiresTwoTubesAlongAPlanAndAgainAfterTheQuestion) {
  TempDir tmp;
  std::wstring project = tmp.file(L"demo");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
  // The plan, written here and copied into the program's project.
  CreateDirectoryW(L"plans", nullptr);
  InspPlan plan;
  plan.addEntry(2, 5, 0);
  plan.addEntry(3, 10, 0);
  plan.lookupTube(2, 5, 0); // the plan starts at its first tube
  ASSERT_TRUE(plan.storePlan(JString(L"plans\\e2e.pln")));
  std::wstring planFile = project + L"\\plans\\e2e.pln";
  CreateDirectoryW((project + L"\\plans").c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(L"plans\\e2e.pln", planFile.c_str(), FALSE));
  TestOptions options;
  options.planFileName = L"plans\\e2e.pln";
  options.autoLocate = false;
  options.minFreeDisk = 1;
  ASSERT_TRUE(options.store(JString((project + L"\\config\\test\\test.opt").c_str()), false));
  StartState state;
  state.screen = 1;
  state.dset[0].cal = 1;
  state.dset[0].file = 0;
  ASSERT_TRUE(state.store(JString((project + L"\\temp\\system_state.cfg").c_str()), false));
  size_t filesBefore = CalFiles(project);

  StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project));
  ASSERT_TRUE(program.started());
  HWND main = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (main = TopWindow(program.id())) != nullptr; }, 60000)) << "no main window";
  HWND acquire = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (acquire = ControlOf(main, TPC_ACQUIRE)) != nullptr; }, 20000))
      << "no ACQUIRE button on the screen";
  Sleep(1500); // the simulated tester announces its configuration
  auto acquireTube = [&](int entry, int count) {
    Post(acquire, 0);
    Sleep(1200);
    Post(acquire, 0);
    bool done = WaitFor([&] { return Done(planFile, entry) == count; }, 20000);
    if (!done) {
      SaveWindowBmp(main, L"standard_program_failed");
      if (HWND box = TopWindow(program.id(), L"Quellaform")) SaveWindowBmp(box, L"standard_program_box");
    }
    return done;
  };
  ASSERT_TRUE(acquireTube(0, 1)) << "first tube not done";
  ASSERT_TRUE(acquireTube(1, 1)) << "second tube not done";
  Sleep(500);
  SaveWindowBmp(main, L"standard_program_acquisition");
  // Back to row 2, column 5 with the number labels, then the question.
  HWND row = ControlOf(main, TPC_ROW), col = ControlOf(main, TPC_COL);
  ASSERT_TRUE(row && col);
  Post(row, 1);
  for (int i = 0; i < 5; ++i) Post(col, 1);
  Sleep(500);
  Post(acquire, 0);
  HWND question = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (question = TopWindow(program.id(), L"Quellaform")) != nullptr; }, 20000))
      << "no question";
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  Sleep(1200);
  Post(acquire, 0);
  EXPECT_TRUE(WaitFor([&] { return Done(planFile, 0) == 2; }, 20000)) << "the tube again: " << Done(planFile, 0);
  EXPECT_EQ(1, Done(planFile, 1));
  EXPECT_EQ(filesBefore + 3, CalFiles(project));
  // The review screen on F1: it shows the tube acquired last, the caption too.
  PostMessageW(main, WM_KEYDOWN, VK_F1, 0);
  PostMessageW(main, WM_KEYUP, VK_F1, 0);
  EXPECT_TRUE(WaitFor([&] { return ControlOf(main, TPC_ACQUIRE) == nullptr; }, 20000)) << "still on the acquisition screen";
  EXPECT_TRUE(WaitFor([&] { return Caption(main).find(L"ROW=2  TUB=5") != std::wstring::npos; }, 20000))
      << Narrow(Caption(main));
  SaveWindowBmp(main, L"standard_program_review");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ProgramResult result = program.wait(60000);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(0u, result.exitCode);
}
