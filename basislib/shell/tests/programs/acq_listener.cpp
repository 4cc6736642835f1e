// Listens, in a process of its own, for the acquisition broadcast: every
// TOLVARAN_MESSAGE it receives is appended to the file named by the variable
// ACQ_LISTENER_FILE as "<wParam> <lParam>"; it writes "ready" first and ends
// on WM_CLOSE or after a minute. It uses nothing of the suite's libraries.
#include <windows.h>
#include <cstdio>

namespace {
UINT acq_message = 0;
FILE *out = nullptr;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == acq_message && acq_message) {
    std::fprintf(out, "%d %d\n", static_cast<int>(wp), static_cast<int>(lp));
    std::fflush(out);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wp, lp);
}
} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  wchar_t path[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"ACQ_LISTENER_FILE", path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 2;
  out = _wfopen(path, L"w");
  if (!out) return 2;
  acq_message = RegisterWindowMessageW(L"TOLVARAN_MESSAGE");
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &Proc;
  wc.hInstance = instance;
  wc.lpszClassName = L"AcqListener";
  RegisterClassW(&wc);
  HWND w = CreateWindowW(L"AcqListener", L"Acquisition listener", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                         instance, nullptr);
  SetTimer(w, 1, 60000, nullptr);
  std::fprintf(out, "ready\n");
  std::fflush(out);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    if (m.message == WM_TIMER) break;
    DispatchMessageW(&m);
  }
  std::fclose(out);
  return 0;
}
