// A program that takes its entry point from the toolkit: it defines no main or
// WinMain, only its application object. Run as "winmain_app <report> [exit code]":
// main writes what WinMain gave it into the report, sets the exit code when
// one is given and arms a timer whose callback, dispatched by the loop, posts
// the quit message with the application's exit code.
#include <tavik/japp.h>
#include <cstdio>
#include <cstdlib>

namespace {

void CALLBACK QuitFromLoop(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostQuitMessage(static_cast<int>(App->getExitCode()));
}

class WinMainApp : public JAppClass {
public:
  void main() override {
    char report[MAX_PATH] = "";
    unsigned long code = 0;
    int given = std::sscanf(getCommandLine(), "%259s %lu", report, &code);
    FILE *f = std::fopen(report, "w");
    if (!f) return;
    WNDCLASSW window = {}, popup = {};
    ATOM windowAtom = static_cast<ATOM>(GetClassInfoW(instance(), L"Tavik Window", &window));
    ATOM popupAtom = static_cast<ATOM>(GetClassInfoW(instance(), L"Tavik Popup", &popup));
    std::fprintf(f, "command line=%s\n", getCommandLine());
    std::fprintf(f, "instance is program=%d\n", instance() == GetModuleHandleW(nullptr));
    std::fprintf(f, "previous=%p\n", static_cast<void *>(prevInst()));
    std::fprintf(f, "app is this=%d\n", App == this);
    std::fprintf(f, "class hInst is program=%d\n", JWNDCLASS::hInst == instance());
    std::fprintf(f, "Tavik Window style=%u atom=%d\n", window.style, windowAtom == def_class.getAtom());
    std::fprintf(f, "Tavik Popup style=%u atom=%d\n", popup.style, popupAtom == popup_class.getAtom());
    std::fprintf(f, "extra bytes=%d\n", window.cbWndExtra);
    std::fclose(f);
    if (given == 2) setExitCode(code);
    SetTimer(nullptr, 0, 10, QuitFromLoop);
  }
  JString getAppName() override { return JString(L"WinMainApp"); }
};

WinMainApp theApp;

} // namespace
