// The application object of a program (JAppClass and the global App), the two
// window classes of every toolkit window, and the loop of the user-interface
// thread. A program defines one global JAppClass subclass and takes WinMain
// from the toolkit.
#pragma once
#include <tavik/jexception.h>

class JMainWin;
class JWindow;

class TAVIK_API JAppClass {
public:
  JAppClass();
  virtual ~JAppClass();
  // Builds the program's main window and stores it in mainWin.
  virtual void main();
  // The program's name: the title of every message box.
  virtual JString getAppName() = 0;

  void init(HINSTANCE instance, HINSTANCE previous, char *commandLine, int showCommand);
  unsigned long run();
  void close();

  JMainWin *getMainWindow() const { return mainWin; }
  HINSTANCE instance() const { return hInstance; }
  HINSTANCE prevInst() const { return hPrevInstance; }
  char *getCommandLine() const { return commandLine; }
  int getShowCommand() const { return showCommand; }
  unsigned long getExitCode() const { return exitCode; }
  void setExitCode(unsigned long code) { exitCode = code; }
  bool isForegroundWindow() const;
  HMENU getMenu() const;

  // Forwarded to the main window's message area; nothing without an
  // application object or a main window.
  void err_printf(ERRCODE code, char const *fmt, ...);
  void err_printf(int field, ERRCODE code, char const *fmt, ...);
  void warn_printf(ERRCODE code, char const *fmt, ...);
  void warn_printf(int field, ERRCODE code, char const *fmt, ...);
  void mprintf(char const *fmt, ...);
  void mprintf(int field, char const *fmt, ...);
  void mprintf(int field, unsigned long textColour, unsigned long backColour, char const *fmt, ...);

  // The "Use Tool Tips" preference of the user.
  static bool getUseToolTip();
  static bool setUseToolTip(int value);

protected:
  HINSTANCE hInstance;
  HINSTANCE hPrevInstance;
  char *commandLine;
  int showCommand;
  JMainWin *mainWin; // set by the subclass's main; not owned
  unsigned long exitCode;
};

// The application object of the process; the last one constructed.
extern TAVIK_API JAppClass *App;

// The main window's part of start-up and of the loop. JMainWin lives in the
// window layer above this file, which fills these in at load.
struct TAVIK_API MainWindowHooks {
  // The main window as a window of the tree (native window, menu, accelerators,
  // layout, message area).
  JWindow *(*asWindow)(JMainWin *win);
  // What the program restores from its last run, once the window is shown.
  void (*restoreState)(JMainWin *win);
};
TAVIK_API void SetMainWindowHooks(MainWindowHooks const &hooks);

// A registered window class: the Win32 record and the atom registration gave.
class TAVIK_API JWNDCLASS {
public:
  JWNDCLASS();
  virtual ~JWNDCLASS();
  JWNDCLASS(JWNDCLASS const &) = delete;
  JWNDCLASS &operator=(JWNDCLASS const &) = delete;

  virtual void registerClass(wchar_t const *name, unsigned style);
  void registerClass();
  ATOM getAtom() const { return atom; }
  WNDCLASSW const &getRecord() const { return record; }

  static HINSTANCE hInst;

private:
  WNDCLASSW record;
  ATOM atom;
};

extern TAVIK_API JWNDCLASS def_class;   // "Tavik Window", the default class of every window
extern TAVIK_API JWNDCLASS popup_class; // "Tavik Popup"
// The toolkit library's own module: it holds the library's resources.
extern TAVIK_API HINSTANCE hInstTavik;

// BOOT_DIR and TOLVARAN_DIR from the library's own path: its folder in lower
// case without a trailing backslash, and that folder cut before its first
// "\bin\" (false when it has none).
TAVIK_API bool LibraryFolders(wchar_t const *libraryPath, JString &bootDir, JString &tolvaranDir);

// Read once while the toolkit loads and never refreshed.
extern TAVIK_API COLORREF BUTTON_FACE_COLOR;
extern TAVIK_API COLORREF BUTTON_TEXT_COLOR;
extern TAVIK_API COLORREF BORDER_COLOR;
extern TAVIK_API int BORDER_WIDTH;
extern TAVIK_API int FRAME_WIDTH;
extern TAVIK_API int CAPTION_HEIGHT;
extern TAVIK_API int MENU_HEIGHT;
extern TAVIK_API int SHADOW_WIDTH;
extern TAVIK_API HCURSOR APPSTARTING_CURSOR;
extern TAVIK_API HCURSOR ARROW_CURSOR;
extern TAVIK_API HCURSOR CROSS_CURSOR;
extern TAVIK_API HCURSOR HELP_CURSOR;
extern TAVIK_API HCURSOR IBEAM_CURSOR;
extern TAVIK_API HCURSOR NO_CURSOR;
extern TAVIK_API HCURSOR SIZEALL_CURSOR;
extern TAVIK_API HCURSOR SIZENESW_CURSOR;
extern TAVIK_API HCURSOR SIZENS_CURSOR;
extern TAVIK_API HCURSOR SIZEWE_CURSOR;
extern TAVIK_API HCURSOR SIZENWSE_CURSOR;
extern TAVIK_API HCURSOR UPARROW_CURSOR;
extern TAVIK_API HCURSOR WAIT_CURSOR;
extern TAVIK_API HFONT DEFAULT_VAR_FONT;
extern TAVIK_API HFONT DEFAULT_FIXED_FONT;

// The entry point every program takes from the toolkit.
extern "C" TAVIK_API int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char *commandLine,
                                        int showCommand);

#ifndef TAVIK_BUILD
// The C run time asks for WinMain only after the program's libraries have been
// searched; this reference brings it in from the toolkit's import library first.
namespace tavik_entry {
__attribute__((used)) static int(WINAPI *const programEntry)(HINSTANCE, HINSTANCE, char *, int) = &WinMain;
}
#endif
