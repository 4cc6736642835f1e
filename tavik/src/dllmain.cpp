// What the library does while it loads: its global values, in their fixed
// order (the attribute ids and class timers between them are built in
// loadorder.cpp), then the entry that opens the log, checks Windows, installs
// the fault translator and sets BOOT_DIR and TOLVARAN_DIR.
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jmemory.h>
#include <tavik/jsystem.h>
#include "startup.h"
#include <ctime>
#include <string>

HINSTANCE hInstTavik;
// WinMain sets this to the program's module, while hInstTavik is the library's own. Window classes
// are registered and unregistered under hInst, so it must not change between the two.
HINSTANCE JWNDCLASS::hInst;

COLORREF BUTTON_FACE_COLOR = GetSysColor(COLOR_BTNFACE);
COLORREF BUTTON_TEXT_COLOR = GetSysColor(COLOR_BTNTEXT);
COLORREF BORDER_COLOR = GetSysColor(COLOR_WINDOWFRAME);
int BORDER_WIDTH = GetSystemMetrics(SM_CXBORDER);
int FRAME_WIDTH = GetSystemMetrics(SM_CXFRAME);
int CAPTION_HEIGHT = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
int MENU_HEIGHT = GetSystemMetrics(SM_CYMENU) + 1;
int SHADOW_WIDTH = GetSystemMetrics(SM_CXEDGE);

HCURSOR APPSTARTING_CURSOR = LoadCursorW(nullptr, IDC_APPSTARTING);
HCURSOR ARROW_CURSOR = LoadCursorW(nullptr, IDC_ARROW);
HCURSOR CROSS_CURSOR = LoadCursorW(nullptr, IDC_CROSS);
HCURSOR HELP_CURSOR = LoadCursorW(nullptr, IDC_HELP);
HCURSOR IBEAM_CURSOR = LoadCursorW(nullptr, IDC_IBEAM);
HCURSOR NO_CURSOR = LoadCursorW(nullptr, IDC_NO);
HCURSOR SIZEALL_CURSOR = LoadCursorW(nullptr, IDC_SIZEALL);
HCURSOR SIZENESW_CURSOR = LoadCursorW(nullptr, IDC_SIZENESW);
HCURSOR SIZENS_CURSOR = LoadCursorW(nullptr, IDC_SIZENS);
HCURSOR SIZEWE_CURSOR = LoadCursorW(nullptr, IDC_SIZEWE);
HCURSOR SIZENWSE_CURSOR = LoadCursorW(nullptr, IDC_SIZENWSE);
HCURSOR UPARROW_CURSOR = LoadCursorW(nullptr, IDC_UPARROW);
HCURSOR WAIT_CURSOR = LoadCursorW(nullptr, IDC_WAIT);

// Only constructed here, with a zero atom; WinMain registers both once hInst is known.
JWNDCLASS def_class;
JWNDCLASS popup_class;

HFONT DEFAULT_VAR_FONT = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
HFONT DEFAULT_FIXED_FONT = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));

double JDebug::mark_time = get_time();
JMutex JDebug::debug_mutex;

namespace {

std::wstring Lower(std::wstring text) {
  // CharLowerBuffW changes the text in place and needs a first character to point at, hence the
  // test for empty.
  if (!text.empty()) CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

void RemoveOneTrailingBackslash(std::wstring &path) {
  if (!path.empty() && path.back() == L'\\') path.pop_back();
}

// Drive part of a path ("c:" or nothing), as the C run time splits it.
size_t DriveLength(std::wstring const &path) { return path.size() >= 2 && path[1] == L':' ? 2 : 0; }

void SetLibraryFolders(HINSTANCE library) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(library, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return; // cut or unknown: set nothing
  JString bootDir, tolvaranDir;
  bool hasTolvaranDir = LibraryFolders(path, bootDir, tolvaranDir);
  SetEnvironmentVariableW(L"BOOT_DIR", bootDir);
  // Without a bin folder TOLVARAN_DIR is left alone, so a value inherited from the environment
  // stays in force.
  if (hasTolvaranDir) SetEnvironmentVariableW(L"TOLVARAN_DIR", tolvaranDir);
}

} // namespace

// Takes "C:\Tolvaran\Bin\tavik.dll" apart in lower case: drive "c:", folder "\tolvaran\bin\", so
// bootDir is "c:\tolvaran\bin" and tolvaranDir "c:\tolvaran". False means that no bin folder was
// found, and tolvaranDir is then untouched.
bool LibraryFolders(wchar_t const *libraryPath, JString &bootDir, JString &tolvaranDir) {
  std::wstring path = Lower(libraryPath);
  size_t drive = DriveLength(path);
  size_t lastSlash = path.find_last_of(L"\\/");
  std::wstring folder = lastSlash == std::wstring::npos || lastSlash < drive
                            ? std::wstring()
                            : path.substr(drive, lastSlash + 1 - drive);
  std::wstring boot = path.substr(0, drive) + folder;
  // Works on the joined copy, because the search for "\bin\" below needs the closing backslash
  // still in folder. A library in the root of a drive gives "c:".
  RemoveOneTrailingBackslash(boot);
  bootDir = JString(boot.c_str());

  // The first match counts: "\a\bin\b\bin\" gives "\a".
  size_t bin = folder.find(L"\\bin\\");
  if (bin == std::wstring::npos) return false;
  std::wstring tolvaran = path.substr(0, drive) + folder.substr(0, bin);
  RemoveOneTrailingBackslash(tolvaran);
  tolvaranDir = JString(tolvaran.c_str());
  return true;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
  case DLL_PROCESS_ATTACH:
    // The log comes first, so that it is ready for the steps that follow.
    JDebug::Init();
    if (GetOSVersion() < 5) {
      FatalAppExitW(0, L"Quellaform requires WinXP or greater.");
      ExitProcess(3);
    }
    _tzset();
    TavikException::installSEH();
    hInstTavik = instance;
    SetLibraryFolders(instance);
    break;
  case DLL_PROCESS_DETACH:
    // Undone in the reverse order of the attach: the translator goes while the log is still open.
    RemoveSEH();
    JDebug::Close();
    break;
  }
  return TRUE;
}
