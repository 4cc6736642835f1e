// Errors of the whole system: ERRCODE, TavikException, the message boxes and Fatal.
#pragma once
#include <tavik/jstring.h>

struct TAVIK_API ERRCODE {
  int module;
  int number;
  ERRCODE(int m = 0, int n = 0) : module(m), number(n) {}
};

class TAVIK_API TavikException {
public:
  int kind;
  int number;
  int code;
  JString text;

  TavikException();
  TavikException(int kind, char const *fmt, ...);
  TavikException(int kind, int number, char const *fmt, ...);
  TavikException(int kind, EXCEPTION_POINTERS *pointers);
  TavikException(TavikException const &) = default;
  TavikException &operator=(TavikException const &) = default;
  ~TavikException();

  JString getErrorText() const { return text; }
  void popupMessage(ERRCODE code, char const *fmt, ...) const;
  static void installSEH();
};

TAVIK_API int ErrorBox(class JWindow *window, ERRCODE code, char const *fmt, ...);
TAVIK_API int ErrorBox(ERRCODE code, char const *fmt, ...);
TAVIK_API int WarnBox(class JWindow *window, ERRCODE code, char const *fmt, ...);
TAVIK_API int WarnBox(ERRCODE code, char const *fmt, ...);
TAVIK_API int WarnBox(unsigned buttons, ERRCODE code, char const *fmt, ...);
TAVIK_API int QuestionBox(class JWindow *window, unsigned buttons, char const *fmt, ...);
TAVIK_API int InfoBox(class JWindow *window, char const *fmt, ...);
TAVIK_API int InfoBox(char const *fmt, ...);
TAVIK_API int MessageBoxW(class JWindow *window, unsigned type, char const *fmt, ...);
TAVIK_API int _MessageBox(class JWindow *window, unsigned type, JString const &suffix, char const *fmt,
                          va_list args);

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
