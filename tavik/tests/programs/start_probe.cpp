// Test helper: reports how it was started into the file named by
// TAVIK_PROBE_FILE, one line each: its command line, whether it was asked to
// start maximized, and "x y width height" of a window it makes with the
// default placement. The report appears at once (written beside, then renamed).
#include <tavik/jdesktop.h>
#include <string>

namespace {

std::wstring DefaultWindowPlacement() {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"StartProbe";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowW(L"StartProbe", L"probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, wc.hInstance, nullptr);
  if (!hwnd) return L"none";
  RECT r = {};
  GetWindowRect(hwnd, &r);
  DestroyWindow(hwnd);
  return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " + std::to_wstring(r.right - r.left) + L" " +
         std::to_wstring(r.bottom - r.top);
}

} // namespace

// main, not WinMain: the test support library brings a main of its own otherwise.
int main() {
  wchar_t out[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"TAVIK_PROBE_FILE", out, MAX_PATH);
  if (!n || n >= MAX_PATH) return 2;
  std::wstring text = std::wstring(GetCommandLineW()) + L"\n" + (StartMaximized() ? L"1" : L"0") + L"\n" +
                      DefaultWindowPlacement() + L"\n";
  std::wstring part = std::wstring(out) + L".part";
  HANDLE h = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(h);
  return MoveFileExW(part.c_str(), out, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
