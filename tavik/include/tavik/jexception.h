// Errors of the whole system: ERRCODE, TavikException, the message boxes and Fatal.
#pragma once
#include <tavik/jstring.h>

class JWindow;

// Who reports (module) and what (number); shown as " (%02d-%04d)" after box titles.
struct TAVIK_API ERRCODE {
  int module;
  int number;
  ERRCODE(int m = 0, int n = 0) : module(m), number(n) {}
};

// Thrown by value, caught by reference. Kinds: 1 files and general failures,
// 2 copying, 3 form layout, 5 file search, 7 hardware exceptions, 10 registry.
class TAVIK_API TavikException {
public:
  int kind;
  int number;
  int code; // the structured-exception code for kind 7, else 0
  JString text;

  TavikException();
  TavikException(int kind, char const *fmt, ...);
  TavikException(int kind, int number, char const *fmt, ...);
  // A hardware exception: "%U(%x)\nAddress=%p" with the code's name, the code and the address.
  TavikException(int kind, EXCEPTION_POINTERS *pointers);
  TavikException(TavikException const &) = default;
  TavikException &operator=(TavikException const &) = default;
  ~TavikException();

  JString getErrorText() const { return text; }
  // Error box "sentence\n\ntext" titled with the code, then the log line "sentence: text".
  void popupMessage(ERRCODE code, char const *fmt, ...) const;
  // Hardware faults of the calling thread become TavikExceptions of kind 7.
  static void installSEH();
};

// Name of a structured-exception code ("EXCEPTION_ACCESS_VIOLATION"), "???" when unknown.
TAVIK_API wchar_t const *ExceptionCodeName(DWORD code);

TAVIK_API int ErrorBox(JWindow *window, ERRCODE code, char const *fmt, ...);
TAVIK_API int ErrorBox(ERRCODE code, char const *fmt, ...);
TAVIK_API int WarnBox(JWindow *window, ERRCODE code, char const *fmt, ...);
TAVIK_API int WarnBox(ERRCODE code, char const *fmt, ...);
TAVIK_API int WarnBox(unsigned buttons, ERRCODE code, char const *fmt, ...);
TAVIK_API int QuestionBox(JWindow *window, unsigned buttons, char const *fmt, ...);
TAVIK_API int InfoBox(JWindow *window, char const *fmt, ...);
TAVIK_API int InfoBox(char const *fmt, ...);
TAVIK_API int MessageBoxW(JWindow *window, unsigned type, char const *fmt, ...);
// The routine behind every box: owner, title (application name + suffix) and text.
TAVIK_API int _MessageBox(JWindow *window, unsigned type, JString const &suffix, char const *fmt,
                          va_list args);

// Ends the process with "FILE: %s LINE: %d " and the formatted text; never returns.
TAVIK_API void Fatal(char const *source, int line, char const *fmt, ...);

TAVIK_API JString GetWin32Error(DWORD number);
TAVIK_API JString GetWin32Error();
TAVIK_API void PrintWin32Error(char const *label);
TAVIK_API wchar_t const *GetCommDlgError(DWORD code);
TAVIK_API wchar_t const *GetCommDlgError();

// Every box of the process passes this hook first when one is set: it sees the
// owner, text, title and type and gives the button pressed, so that tests answer
// boxes and record their texts, and an unattended run never blocks on a box.
// Fatal's exit text passes it too, with the type MB_ICONSTOP | MB_SYSTEMMODAL.
typedef int (*MessageBoxHook)(HWND owner, wchar_t const *text, wchar_t const *title, unsigned type,
                              void *context);
TAVIK_API void SetMessageBoxHook(MessageBoxHook hook, void *context);
TAVIK_API MessageBoxHook GetMessageBoxHook(void **context);

