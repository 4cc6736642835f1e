#include <tavik/jexception.h>
#include <cstdio>

namespace {
MessageBoxHook boxHook;
void *boxHookContext;
} // namespace

TavikException::TavikException() : kind(0), number(0), code(0) {}

TavikException::TavikException(int k, char const *fmt, ...) : kind(k), number(0), code(0) {
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
}

TavikException::TavikException(int k, int n, char const *fmt, ...) : kind(k), number(n), code(0) {
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
}

TavikException::~TavikException() {}

void TavikException::popupMessage(ERRCODE errcode, char const *fmt, ...) const {
  JString sentence;
  va_list args;
  va_start(args, fmt);
  sentence._vsprint(fmt, args);
  va_end(args);
  ErrorBox(errcode, "%S\n\n%S", &sentence, &text);
}

void SetMessageBoxHook(MessageBoxHook hook, void *context) {
  boxHook = hook;
  boxHookContext = context;
}

MessageBoxHook GetMessageBoxHook(void **context) {
  if (context) *context = boxHookContext;
  return boxHook;
}

int _MessageBox(JWindow *, unsigned type, JString const &suffix, char const *fmt, va_list args) {
  JString body;
  body._vsprint(fmt, args);
  JString title = JString(L"Tolvaran") + suffix;
  HWND owner = GetActiveWindow();
  if (!owner) type |= MB_TOPMOST;
  if (boxHook) return boxHook(owner, body, title, type, boxHookContext);
  return ::MessageBoxW(owner, body, title, type);
}

static int CallBox(JWindow *window, unsigned type, JString const &suffix, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = _MessageBox(window, type, suffix, fmt, args);
  va_end(args);
  return r;
}

// The caller's text is formatted first and shown through "%S", as formatted.
static int BoxWithCode(JWindow *window, unsigned type, ERRCODE code, char const *fmt, va_list args) {
  JString text;
  text._vsprint(fmt, args);
  JString suffix;
  suffix.set(" (%02d-%04d)", code.module, code.number);
  return CallBox(window, type, suffix, "%S", &text);
}

int ErrorBox(JWindow *window, ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(window, MB_TASKMODAL | MB_ICONERROR | MB_OK, code, fmt, args);
  va_end(args);
  return r;
}

int ErrorBox(ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(nullptr, MB_TASKMODAL | MB_ICONERROR | MB_OK, code, fmt, args);
  va_end(args);
  return r;
}

void Fatal(char const *source, int line, char const *fmt, ...) {
  JString text, body;
  va_list args;
  va_start(args, fmt);
  body._vsprint(fmt, args);
  va_end(args);
  text.set("FILE: %s LINE: %d %S", source, line, &body);
  if (boxHook) boxHook(nullptr, text, L"Tolvaran", MB_ICONSTOP | MB_SYSTEMMODAL, boxHookContext);
  FatalAppExitW(0, text);
  ExitProcess(3);
}
