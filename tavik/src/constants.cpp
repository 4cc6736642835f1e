#include <tavik/tavik.h>

wchar_t const QUELLAFORM_REV[] = L"6.2";
wchar_t const TOLVARAN_SUBKEY[] = L"Software\\Tolvaran\\6.0";
wchar_t const PREFERENCES_SUBKEY[] = L"Software\\Tolvaran\\Preferences";
wchar_t const CONFIG_SUBKEY[] = L"Software\\Tolvaran\\Config";
