/*
 * Reports failures: it builds exception texts, shows message boxes and turns system error codes
 * into words. The box functions with an error code format the caller's text first and add the code
 * to the title; they and the plain ones then meet in _MessageBox, which finds an owner window and
 * goes through ShowBox. An installed hook answers there in place of the native box. Fatal takes
 * its own path, consulting the same hook, and ends the process. The hook and the buffer for
 * unknown dialog codes are shared by the whole process.
 */
#include <tavik/jexception.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include "startup.h"
#include <commdlg.h>
#include <cstdio>

namespace {
// While this is null, the native boxes are shown. The context pointer is handed back to the hook
// unchanged on each call.
MessageBoxHook boxHook;
void *boxHookContext;
} // namespace

// ---- TavikException -------------------------------------------------------

TavikException::TavikException() : kind(0), number(0), code(0) {}

TavikException::TavikException(int k, char const *fmt, ...) : kind(k), number(0), code(0) {
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
}

// Differs from the constructor above only in keeping n, which callers can test without parsing the
// text.
TavikException::TavikException(int k, int n, char const *fmt, ...) : kind(k), number(n), code(0) {
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
}

TavikException::TavikException(int k, EXCEPTION_POINTERS *pointers) : kind(k), number(0), code(0) {
  EXCEPTION_RECORD const *record = pointers ? pointers->ExceptionRecord : nullptr;
  // Without a record only the kind is known: code stays 0 and the text stays empty.
  if (!record) return;
  code = static_cast<int>(record->ExceptionCode);
  text.set("%U(%x)\nAddress=%p", ExceptionCodeName(record->ExceptionCode), code, record->ExceptionAddress);
}

TavikException::~TavikException() {}

void TavikException::popupMessage(ERRCODE errcode, char const *fmt, ...) const {
  // Reporting must never throw out of the handler that reports.
  try {
    JString sentence;
    va_list args;
    va_start(args, fmt);
    sentence._vsprint(fmt, args);
    va_end(args);
    // Both texts go in as arguments to "%S", so a percent sign inside them is not read as a format
    // code. The log line follows only once the box has been answered.
    ErrorBox(errcode, "%S\n\n%S", &sentence, &text);
    LogPrintf("%S: %S\n", &sentence, &text);
  } catch (...) {
  }
}

wchar_t const *ExceptionCodeName(DWORD code) {
  switch (code) {
  case EXCEPTION_GUARD_PAGE: return L"EXCEPTION_GUARD_PAGE";
  case EXCEPTION_DATATYPE_MISALIGNMENT: return L"EXCEPTION_DATATYPE_MISALIGNMENT";
  case EXCEPTION_BREAKPOINT: return L"EXCEPTION_BREAKPOINT";
  case EXCEPTION_SINGLE_STEP: return L"EXCEPTION_SINGLE_STEP";
  case EXCEPTION_ACCESS_VIOLATION: return L"EXCEPTION_ACCESS_VIOLATION";
  case EXCEPTION_IN_PAGE_ERROR: return L"EXCEPTION_IN_PAGE_ERROR";
  case EXCEPTION_INVALID_HANDLE: return L"EXCEPTION_INVALID_HANDLE";
  case EXCEPTION_ILLEGAL_INSTRUCTION: return L"EXCEPTION_ILLEGAL_INSTRUCTION";
  case EXCEPTION_NONCONTINUABLE_EXCEPTION: return L"EXCEPTION_NONCONTINUABLE_EXCEPTION";
  case EXCEPTION_INVALID_DISPOSITION: return L"EXCEPTION_INVALID_DISPOSITION";
  case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return L"EXCEPTION_ARRAY_BOUNDS_EXCEEDED";
  case EXCEPTION_FLT_DENORMAL_OPERAND: return L"EXCEPTION_FLT_DENORMAL_OPERAND";
  case EXCEPTION_FLT_DIVIDE_BY_ZERO: return L"EXCEPTION_FLT_DIVIDE_BY_ZERO";
  case EXCEPTION_FLT_INEXACT_RESULT: return L"EXCEPTION_FLT_INEXACT_RESULT";
  case EXCEPTION_FLT_INVALID_OPERATION: return L"EXCEPTION_FLT_INVALID_OPERATION";
  case EXCEPTION_FLT_OVERFLOW: return L"EXCEPTION_FLT_OVERFLOW";
  case EXCEPTION_FLT_STACK_CHECK: return L"EXCEPTION_FLT_STACK_CHECK";
  case EXCEPTION_FLT_UNDERFLOW: return L"EXCEPTION_FLT_UNDERFLOW";
  case EXCEPTION_INT_DIVIDE_BY_ZERO: return L"EXCEPTION_INT_DIVIDE_BY_ZERO";
  case EXCEPTION_INT_OVERFLOW: return L"EXCEPTION_INT_OVERFLOW";
  case EXCEPTION_PRIV_INSTRUCTION: return L"EXCEPTION_PRIV_INSTRUCTION";
  case EXCEPTION_STACK_OVERFLOW: return L"EXCEPTION_STACK_OVERFLOW";
  default: return L"???";
  }
}

// ---- message boxes --------------------------------------------------------

void SetMessageBoxHook(MessageBoxHook hook, void *context) {
  // Replaces the earlier hook without keeping it. To install one for a while, fetch the old pair
  // with GetMessageBoxHook first and set it again afterwards; a null hook brings the native boxes
  // back.
  boxHook = hook;
  boxHookContext = context;
}

MessageBoxHook GetMessageBoxHook(void **context) {
  // Pass null when only the hook itself is wanted.
  if (context) *context = boxHookContext;
  return boxHook;
}

namespace {

// The window's top-level native window, else the thread's active window, else
// the application's main window.
HWND BoxOwner(JWindow *window) {
  HWND owner = window ? TopLevelHandleOf(window) : nullptr;
  if (!owner) owner = GetActiveWindow();
  if (!owner && App) owner = MainWindowHandleOf(App);
  return owner;
}

JString BoxTitle(JString const &suffix) {
  // App can be null when a box is needed, so a fixed name stands in. With the suffix for module 1,
  // number 1004, the title is then "Tolvaran (01-1004)".
  JString name = App ? App->getAppName() : JString(L"Tolvaran");
  return name + suffix;
}

int ShowBox(HWND owner, JString const &text, JString const &title, unsigned type) {
  // The hook's result is returned as if it were the button pressed, so a hook must answer with a
  // value the caller of the box understands, such as IDOK or IDYES.
  if (boxHook) return boxHook(owner, text, title, type, boxHookContext);
  // The argument types select the Win32 function here, not the variadic MessageBoxW defined
  // further down.
  return ::MessageBoxW(owner, text, title, type);
}

// _MessageBox takes a va_list, which cannot be written out by hand; this wrapper makes one from
// ordinary arguments.
int CallBox(JWindow *window, unsigned type, JString const &suffix, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = _MessageBox(window, type, suffix, fmt, args);
  va_end(args);
  return r;
}

JString CodeSuffix(ERRCODE code) {
  JString suffix;
  // Pads with zeros to two and four digits: module 2 and number 15 give " (02-0015)". The leading
  // space separates it from the application name.
  suffix.set(" (%02d-%04d)", code.module, code.number);
  return suffix;
}

// The caller's text is formatted first and shown through "%S", as formatted.
int BoxWithCode(JWindow *window, unsigned type, ERRCODE code, char const *fmt, va_list args) {
  JString text;
  text._vsprint(fmt, args);
  return CallBox(window, type, CodeSuffix(code), "%S", &text);
}

// MB_TASKMODAL keeps the box modal even without an owner, by disabling the thread's other
// top-level windows.
unsigned const ERROR_BOX = MB_TASKMODAL | MB_ICONERROR | MB_OK;
unsigned const WARN_BOX = MB_TASKMODAL | MB_ICONWARNING | MB_OK;
unsigned const INFO_BOX = MB_TASKMODAL | MB_ICONINFORMATION | MB_OK;

} // namespace

int _MessageBox(JWindow *window, unsigned type, JString const &suffix, char const *fmt, va_list args) {
  HWND owner = BoxOwner(window);
  // A box without an owner could open behind other windows and go unnoticed, so it is kept on top.
  if (!owner) type |= MB_TOPMOST;
  JString text;
  text._vsprint(fmt, args);
  return ShowBox(owner, text, BoxTitle(suffix), type);
}

int ErrorBox(JWindow *window, ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(window, ERROR_BOX, code, fmt, args);
  va_end(args);
  return r;
}

int ErrorBox(ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(nullptr, ERROR_BOX, code, fmt, args);
  va_end(args);
  return r;
}

int WarnBox(JWindow *window, ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(window, WARN_BOX, code, fmt, args);
  va_end(args);
  return r;
}

int WarnBox(ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(nullptr, WARN_BOX, code, fmt, args);
  va_end(args);
  return r;
}

// The caller chooses the button set, for example MB_YESNO, and must compare the result with the
// matching IDYES or IDNO. Modality and icon are added here.
int WarnBox(unsigned buttons, ERRCODE code, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = BoxWithCode(nullptr, buttons | MB_TASKMODAL | MB_ICONWARNING, code, fmt, args);
  va_end(args);
  return r;
}

int QuestionBox(JWindow *window, unsigned buttons, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The empty suffix leaves the title as the bare application name, since a question has no error
  // code.
  int r = _MessageBox(window, buttons | MB_TASKMODAL | MB_ICONQUESTION, JString(), fmt, args);
  va_end(args);
  return r;
}

int InfoBox(JWindow *window, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = _MessageBox(window, INFO_BOX, JString(), fmt, args);
  va_end(args);
  return r;
}

int InfoBox(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = _MessageBox(nullptr, INFO_BOX, JString(), fmt, args);
  va_end(args);
  return r;
}

// Passes type on as given: unlike the boxes above, it adds no icon or modality, so the caller must
// include the flags it wants.
int MessageBoxW(JWindow *window, unsigned type, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int r = _MessageBox(window, type, JString(), fmt, args);
  va_end(args);
  return r;
}

void Fatal(char const *source, int line, char const *fmt, ...) {
  JString text, body;
  va_list args;
  va_start(args, fmt);
  body._vsprint(fmt, args);
  va_end(args);
  // The body is already formatted and goes in through "%S", so only the file name and line number
  // are formatted here.
  text.set("FILE: %s LINE: %d %S", source, line, &body);
  // Logged before the box, so the message is kept even if the process ends while the box is
  // showing.
  LogPrintf("%S\n", &text);
  // A hook answers boxes so that nothing blocks an unattended run: it takes
  // this one too, in place of the native box.
  if (boxHook)
    boxHook(nullptr, text, L"Tolvaran", MB_ICONSTOP | MB_SYSTEMMODAL, boxHookContext);
  else
    FatalAppExitW(0, text);
  // Reached when a hook has answered, whatever it returned, so callers can count on Fatal not
  // coming back.
  ExitProcess(3);
}

// ---- error texts ----------------------------------------------------------

JString GetWin32Error(DWORD number) {
  wchar_t *message = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // message, hence the cast of a pointer to a pointer. Inserts are ignored because no arguments
  // are supplied for them.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, number, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                           reinterpret_cast<wchar_t *>(&message), 0, nullptr);
  JString text;
  if (n && message) {
    text = JString(message);
    // System messages end in a line break; removing both characters lets the text stand inside a
    // line. A code without a message gives an empty string.
    text.removeChar(L'\r');
    text.removeChar(L'\n');
  }
  if (message) LocalFree(message);
  return text;
}

// Call it straight after the failure, since another API call in between may replace the thread's
// last error.
JString GetWin32Error() { return GetWin32Error(GetLastError()); }

void PrintWin32Error(char const *label) {
  JString text = GetWin32Error();
  // When the system has no text for the code, nothing is printed, not even the label.
  if (text.notNull()) Printf("%s %U\n", label, static_cast<wchar_t *>(text));
}

namespace {

struct CommDlgName {
  DWORD code;
  wchar_t const *name;
};

// Searched from the top, so order does not matter and 0xFFFF may stand in the middle.
CommDlgName const commDlgNames[] = {
    {0x0000, L"CDERR_GENERALCODES."},
    {0x0001, L"CDERR_STRUCTSIZE."},
    {0x0002, L"CDERR_INITIALIZATION."},
    {0x0003, L"CDERR_NOTEMPLATE."},
    {0x0004, L"CDERR_NOHINSTANCE."},
    {0x0005, L"CDERR_LOADSTRFAILURE."},
    {0x0006, L"CDERR_FINDRESFAILURE."},
    {0x0007, L"CDERR_LOADRESFAILURE."},
    {0x0008, L"CDERR_LOCKRESFAILURE."},
    {0x0009, L"CDERR_MEMALLOCFAILURE."},
    {0x000A, L"CDERR_MEMLOCKFAILURE."},
    {0x000B, L"CDERR_NOHOOK."},
    {0x000C, L"CDERR_REGISTERMSGFAIL."},
    {0xFFFF, L"CDERR_DIALOGFAILURE."},
    {0x1000, L"PDERR_PRINTERCODES."},
    {0x1001, L"PDERR_SETUPFAILURE."},
    {0x1002, L"PDERR_PARSEFAILURE."},
    {0x1003, L"PDERR_RETDEFFAILURE."},
    {0x1004, L"PDERR_LOADDRVFAILURE."},
    {0x1005, L"PDERR_GETDEVMODEFAIL."},
    {0x1006, L"PDERR_INITFAILURE."},
    {0x1007, L"PDERR_NODEVICES."},
    {0x1008, L"PDERR_NODEFAULTPRN."},
    {0x1009, L"PDERR_DNDMMISMATCH."},
    {0x100A, L"PDERR_CREATEICFAILURE."},
    {0x100B, L"PDERR_PRINTERNOTFOUND."},
    {0x100C, L"PDERR_DEFAULTDIFFERENT."},
    {0x2000, L"CFERR_CHOOSEFONTCODES."},
    {0x2001, L"CFERR_NOFONTS."},
    {0x2002, L"CFERR_MAXLESSTHANMIN."},
    {0x3000, L"FNERR_FILENAMECODES."},
    {0x3001, L"FNERR_SUBCLASSFAILURE."},
    {0x3002, L"FNERR_INVALIDFILENAME."},
    {0x3003, L"FNERR_BUFFERTOOSMALL."},
    {0x4000, L"FRERR_FINDREPLACECODES."},
    {0x4001, L"FRERR_BUFFERLENGTHZERO."},
    {0x5000, L"CCERR_CHOOSECOLORCODES."},
};

// One per process: the text of the last unknown code asked for.
wchar_t unknownCommDlgCode[16];

} // namespace

// A known code returns a literal that stays valid. An unknown one returns the shared buffer, which
// the next unknown code overwrites, so copy the text if it must last.
wchar_t const *GetCommDlgError(DWORD code) {
  for (auto const &entry : commDlgNames)
    if (entry.code == code) return entry.name;
  // The size is given in characters, not bytes. A DWORD needs at most eight hexadecimal digits and
  // a terminator, so 16 is enough; code 0x6001 gives "6001".
  swprintf(unknownCommDlgCode, sizeof unknownCommDlgCode / sizeof *unknownCommDlgCode, L"%X",
           static_cast<unsigned>(code));
  return unknownCommDlgCode;
}

wchar_t const *GetCommDlgError() { return GetCommDlgError(CommDlgExtendedError()); }
