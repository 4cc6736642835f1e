// Test helper: builds a malformed menu description, the way named by the first
// argument. The fatal exit's text reaches the box hook, which writes it
// (UTF-16) into the file named by TAVIK_FATAL_FILE and ends the process with 3.
#include <tavik/jexception.h>
#include <tavik/jmenu.h>
#include <testsupport/fatalrecord.h>
#include <shellapi.h>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetMessageBoxHook(&RecordFatalText, nullptr);
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring how = argc > 1 ? argv[1] : L"";
  HACCEL accel = nullptr;
  if (how == L"separator-at-top") {
    MakeMenu(accel, MENU_ITEM, L"&Open", 1, MENU_SEPARATOR, MENU_END);
  } else if (how == L"end-inside-popup") {
    MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open", 1, MENU_END);
  } else if (how == L"unknown-inside-popup") {
    MakeMenu(accel, MENU_POPUP, L"&File", MENU_POPUP, L"&Recent", 9, MENU_END_POPUP, MENU_END_POPUP, MENU_END);
  } else if (how == L"good") {
    MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open", 1, MENU_END_POPUP, MENU_END);
  }
  return 0; // the description was accepted
}
