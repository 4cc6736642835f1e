#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include "startup.h"
#include <shellapi.h>

JAppClass *App;

namespace {

MainWindowHooks mainWindowHooks;

// Members that do nothing on a null application object are called through
// App before a program has made one; the volatile read keeps the compiler
// from assuming that "this" is never null.
bool Absent(JAppClass const *app) {
  JAppClass const *volatile p = app;
  return p == nullptr;
}

} // namespace

void SetMainWindowHooks(MainWindowHooks const &hooks) { mainWindowHooks = hooks; }

HWND TopLevelHandleOf(JWindow *) { return nullptr; }

HWND MainWindowHandleOf(JAppClass const *) { return nullptr; }

// ---- JAppClass --------------------------------------------------------------

JAppClass::JAppClass()
    : hInstance(nullptr), hPrevInstance(nullptr), commandLine(nullptr), showCommand(0), mainWin(nullptr),
      exitCode(0) {
  App = this;
}

JAppClass::~JAppClass() {
  hInstance = nullptr;
  hPrevInstance = nullptr;
  commandLine = nullptr;
  mainWin = nullptr;
}

void JAppClass::main() {}

void JAppClass::init(HINSTANCE instance, HINSTANCE previous, char *line, int show) {
  hInstance = instance;
  hPrevInstance = previous;
  commandLine = line;
  showCommand = show;
}

unsigned long JAppClass::run() {
  MSG msg;
  for (;;) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<unsigned long>(msg.wParam);
    if (got == -1) return exitCode; // only with bad arguments; never spin on it
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void JAppClass::close() {
  if (Absent(this)) return;
  HWND main = MainWindowHandleOf(this);
  if (main) SendMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool JAppClass::isForegroundWindow() const {
  if (Absent(this)) return false;
  HWND main = MainWindowHandleOf(this);
  return main && GetForegroundWindow() == main;
}

HMENU JAppClass::getMenu() const {
  if (Absent(this)) return nullptr;
  HWND main = MainWindowHandleOf(this);
  return main ? GetMenu(main) : nullptr;
}

void JAppClass::err_printf(ERRCODE, char const *, ...) {}
void JAppClass::err_printf(int, ERRCODE, char const *, ...) {}
void JAppClass::warn_printf(ERRCODE, char const *, ...) {}
void JAppClass::warn_printf(int, ERRCODE, char const *, ...) {}
void JAppClass::mprintf(char const *, ...) {}
void JAppClass::mprintf(int, char const *, ...) {}
void JAppClass::mprintf(int, unsigned long, unsigned long, char const *, ...) {}

bool JAppClass::getUseToolTip() { return false; }
bool JAppClass::setUseToolTip(int) { return false; }

// ---- window classes ---------------------------------------------------------

JWNDCLASS::JWNDCLASS() : record(), atom(0) {}

JWNDCLASS::~JWNDCLASS() {
  if (atom) UnregisterClassW(reinterpret_cast<wchar_t const *>(static_cast<ULONG_PTR>(atom)), hInst);
}

namespace {

// The program's own icon, else the system's application icon.
HICON ProgramIcon(HINSTANCE module) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  if (n && n < MAX_PATH) {
    HICON icon = ExtractIconW(module, path, 0);
    if (icon && icon != reinterpret_cast<HICON>(1)) return icon;
  }
  return LoadIconW(nullptr, IDI_APPLICATION);
}

} // namespace

void JWNDCLASS::registerClass(wchar_t const *name, unsigned style) {
  record = WNDCLASSW();
  record.style = style;
  record.lpfnWndProc = DefWindowProcW;
  record.cbClsExtra = 0;
  record.cbWndExtra = sizeof(LONG_PTR); // the window's JWindow pointer
  record.hInstance = hInst;
  record.hIcon = ProgramIcon(hInst);
  record.lpszClassName = name;
  atom = 0;
  registerClass();
}

void JWNDCLASS::registerClass() { atom = RegisterClassW(&record); }

// ---- entry point ------------------------------------------------------------

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char *commandLine, int showCommand) {
  if (!App) Fatal(__FILE__, __LINE__, "The program has no application object.");
  JWNDCLASS::hInst = instance;
  def_class.registerClass(L"Tavik Window", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
  popup_class.registerClass(L"Tavik Popup", CS_DBLCLKS | CS_SAVEBITS);
  App->init(instance, previous, commandLine, showCommand);
  App->main();
  return static_cast<int>(App->run());
}
