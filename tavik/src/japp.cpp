/*
 * Runs a program of the toolkit from WinMain to the end of its message loop. WinMain registers the
 * window classes, hands the start values to the application object, calls its main and then run,
 * which shows the main window and dispatches messages. The members that message, close or query
 * the main window first look up its live native window and do nothing, or return false or null,
 * when there is none. Tool tip preferences are kept in the registry.
 */
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jdevcontext.h>
#include <tavik/jregistry.h>
#include <tavik/jwindow.h>
#include "startup.h"
#include <shellapi.h>

JAppClass *App;

namespace {

// Functions supplied from outside turn a JMainWin into a JWindow and restore its state. Until
// asWindow is set, the main window counts as absent.
MainWindowHooks mainWindowHooks;

// The native window last found for the main window. The application object
// keeps its main-window pointer after the window is gone (and the address may
// be reused), so the object is never asked: its native window is looked up
// among the live windows of the process by the pointer they carry.
HWND seenMainHandle;

struct WindowSearch {
  JWindow *window;
  HWND found;
};

// Returns TRUE to go on to the next window and FALSE to stop at the match. The process is compared
// as well, because a pointer value means nothing in another process.
BOOL CALLBACK FindNativeWindow(HWND hwnd, LPARAM context) {
  auto *search = reinterpret_cast<WindowSearch *>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process != GetCurrentProcessId() || WindowFromHandle(hwnd) != search->window) return TRUE;
  search->found = hwnd;
  return FALSE;
}

// Members that do nothing on a null application object are called through
// App before a program has made one; the volatile read keeps the compiler
// from assuming that "this" is never null.
bool Absent(JAppClass const *app) {
  JAppClass const *volatile p = app;
  return p == nullptr;
}

// Null for a null main window or a missing hook, so callers need to test only the result.
JWindow *AsWindow(JMainWin *main) { return main && mainWindowHooks.asWindow ? mainWindowHooks.asWindow(main) : nullptr; }

// The main window while its native window exists.
JWindow *LiveMainWindow(JAppClass const *app) {
  // The handle is looked up before the object is used, so a stale pointer is not followed.
  return MainWindowHandleOf(app) ? AsWindow(app->getMainWindow()) : nullptr;
}

// Accelerators of the main window, only while it is the active window.
bool TranslatedByMainWindow(JAppClass const *app, MSG *msg) {
  JWindow *main = LiveMainWindow(app);
  if (!main || !main->hasAccel() || !main->areAccelEnabled()) return false;
  HWND handle = main->getWindow();
  // Another active window, such as a dialog, keeps its keystrokes.
  if (GetActiveWindow() != handle) return false;
  return TranslateAcceleratorW(handle, main->getAccel(), msg) != 0;
}

} // namespace

void SetMainWindowHooks(MainWindowHooks const &hooks) { mainWindowHooks = hooks; }

HWND TopLevelHandleOf(JWindow *window) {
  JWindow *top = window ? window->getTopLevel() : nullptr;
  return top ? top->getWindow() : nullptr;
}

// Tries the remembered handle first and searches the top-level windows only when it no longer
// leads to the same object. A failed search stores null, so the next call searches again.
HWND MainWindowHandleOf(JAppClass const *app) {
  JWindow *window = AsWindow(Absent(app) ? nullptr : app->getMainWindow());
  if (!window) return nullptr;
  // Checked again on each call, since Windows may have destroyed the window or given its handle to
  // another.
  if (seenMainHandle && WindowFromHandle(seenMainHandle) == window) return seenMainHandle;
  WindowSearch search = {window, nullptr};
  EnumWindows(FindNativeWindow, reinterpret_cast<LPARAM>(&search));
  seenMainHandle = search.found;
  return search.found;
}

// ---- JAppClass --------------------------------------------------------------

JAppClass::JAppClass()
    : hInstance(nullptr), hPrevInstance(nullptr), commandLine(nullptr), showCommand(0), mainWin(nullptr),
      exitCode(0) {
  // The latest object constructed becomes the current one.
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

// The window has to exist by now to be shown here, so it must be made in main or earlier. Without
// one the loop still runs, until WM_QUIT arrives.
unsigned long JAppClass::run() {
  if (JWindow *main = LiveMainWindow(this)) {
    // Layout comes before showing, and the saved state is restored last, on a window already
    // visible.
    main->configureAll(false);
    main->showAs(showCommand);
    main->update();
    if (mainWindowHooks.restoreState) mainWindowHooks.restoreState(mainWin);
  }
  MSG msg;
  for (;;) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT, whose wParam is the value given to PostQuitMessage.
    if (got == 0) return static_cast<unsigned long>(msg.wParam);
    if (got == -1) return exitCode; // only with bad arguments; never spin on it
    // A keystroke taken as an accelerator must not be dispatched too, or it would act twice.
    if (TranslatedByMainWindow(this, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void JAppClass::close() {
  if (Absent(this)) return;
  HWND main = MainWindowHandleOf(this);
  // Sent as the system menu's Close command, so the window can handle or refuse it as if the user
  // had chosen it. SendMessageW returns only after it was handled.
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

// The variable arguments are passed on as a va_list; this form reports to field 0. Without a live
// main window the message is dropped.
void JAppClass::err_printf(ERRCODE code, char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_err_printf(0, code, fmt, args);
  va_end(args);
}

void JAppClass::err_printf(int field, ERRCODE code, char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_err_printf(field, code, fmt, args);
  va_end(args);
}

void JAppClass::warn_printf(ERRCODE code, char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_warn_printf(0, code, fmt, args);
  va_end(args);
}

void JAppClass::warn_printf(int field, ERRCODE code, char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_warn_printf(field, code, fmt, args);
  va_end(args);
}

void JAppClass::mprintf(char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_mprintf(0, fmt, args);
  va_end(args);
}

void JAppClass::mprintf(int field, char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_mprintf(field, fmt, args);
  va_end(args);
}

void JAppClass::mprintf(int field, unsigned long textColour, unsigned long backColour, char const *fmt, ...) {
  JWindow *main = Absent(this) ? nullptr : LiveMainWindow(this);
  if (!main) return;
  va_list args;
  va_start(args, fmt);
  main->_mprintf(field, textColour, backColour, fmt, args);
  va_end(args);
}

namespace {
wchar_t const USE_TOOL_TIPS[] = L"Use Tool Tips";
}

bool JAppClass::getUseToolTip() {
  // Without an active window on this thread the answer is false, whatever the registry holds.
  if (!GetActiveWindow()) return false;
  try {
    JRegistry registry;
    registry.openKey(HKEY_CURRENT_USER, JString(PREFERENCES_SUBKEY));
    int value = 0;
    registry.loadValue(USE_TOOL_TIPS, &value);
    return value != 0;
  } catch (TavikException &) {
    // An unreadable preference counts as switched off and is not reported, unlike a failed store.
    return false;
  }
}

bool JAppClass::setUseToolTip(int value) {
  try {
    JRegistry registry;
    // Creates the key where reading only opens it, so the first store works on a fresh account.
    registry.createKey(HKEY_CURRENT_USER, JString(PREFERENCES_SUBKEY));
    registry.storeValue(USE_TOOL_TIPS, value);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(1, 1001), "Could not store tool tips preference to registry.");
    return false;
  }
}

// ---- window classes ---------------------------------------------------------

JWNDCLASS::JWNDCLASS() : record(), atom(0) {}

JWNDCLASS::~JWNDCLASS() {
  // The atom stands in for the class name, which the API accepts. A zero atom means that nothing
  // was registered.
  if (atom) UnregisterClassW(reinterpret_cast<wchar_t const *>(static_cast<ULONG_PTR>(atom)), hInst);
}

namespace {

// The program's own icon, else the system's application icon.
HICON ProgramIcon(HINSTANCE module) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  // A length of MAX_PATH means that the path was cut, so it is not used.
  if (n && n < MAX_PATH) {
    HICON icon = ExtractIconW(module, path, 0);
    // ExtractIconW returns null when the file has no icon and 1 when it is not a file that can
    // hold icons.
    if (icon && icon != reinterpret_cast<HICON>(1)) return icon;
  }
  return LoadIconW(nullptr, IDI_APPLICATION);
}

} // namespace

// The name is kept as a pointer in the record, so it must outlive any later call of registerClass
// without arguments.
void JWNDCLASS::registerClass(wchar_t const *name, unsigned style) {
  record = WNDCLASSW();
  record.style = style;
  record.lpfnWndProc = WndProc;
  record.cbClsExtra = 0;
  record.cbWndExtra = sizeof(LONG_PTR); // the window's JWindow pointer
  record.hInstance = hInst;
  record.hIcon = ProgramIcon(hInst);
  record.lpszClassName = name;
  atom = 0;
  registerClass();
}

// Uses the record as it stands. RegisterClassW returns 0 on failure, which leaves the class marked
// as not registered.
void JWNDCLASS::registerClass() { atom = RegisterClassW(&record); }

// ---- entry point ------------------------------------------------------------

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char *commandLine, int showCommand) {
  // The object must exist before WinMain starts, for example as a global of the program, whose
  // constructor sets App.
  if (!App) Fatal(__FILE__, __LINE__, "The program has no application object.");
  // Must precede both registrations, which take the module and its icon from hInst.
  JWNDCLASS::hInst = instance;
  def_class.registerClass(L"Tavik Window", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS);
  popup_class.registerClass(L"Tavik Popup", CS_DBLCLKS | CS_SAVEBITS);
  JDevInfo::init();
  // Start values go in before main, so that a program's main can already read them.
  App->init(instance, previous, commandLine, showCommand);
  App->main();
  return static_cast<int>(App->run());
}
