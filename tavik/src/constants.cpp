/*
 * Defines the product texts and picks the driver settings key once, while the library loads.
 */
#include <tavik/tavik.h>

wchar_t const QUELLAFORM_REV[] = L"6.2";
wchar_t const TOLVARAN_SUBKEY[] = L"Software\\Tolvaran\\6.0";
wchar_t const PREFERENCES_SUBKEY[] = L"Software\\Tolvaran\\Preferences";

namespace {
wchar_t const *ConfigSubkey() {
  static wchar_t key[256];
  DWORD n = GetEnvironmentVariableW(L"TOLVARAN_TEST_CONFIG_SUBKEY", key, 256);
  // An unset, empty or too long name falls back to the regular key.
  return n > 0 && n < 256 ? key : L"Software\\Tolvaran\\Config";
}
} // namespace

wchar_t const *const CONFIG_SUBKEY = ConfigSubkey();
