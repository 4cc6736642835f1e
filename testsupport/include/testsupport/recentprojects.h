// The user's recent-project list in the registry, which every program of the
// suite reads at start and updates when it opens a project: a test sets it and
// gets the user's list back when it ends.
#pragma once
#include <tavik/jregistry.h>
#include <string>
#include <vector>

class RecentProjects {
public:
  RecentProjects() {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, TOLVARAN_SUBKEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    DWORD size = 0;
    if (RegQueryValueExW(key, VALUE, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      saved.resize(size);
      had = RegQueryValueExW(key, VALUE, nullptr, &type, saved.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
  }
  ~RecentProjects() {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, TOLVARAN_SUBKEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr))
      return;
    if (had)
      RegSetValueExW(key, VALUE, 0, type, saved.data(), static_cast<DWORD>(saved.size()));
    else
      RegDeleteValueW(key, VALUE);
    RegCloseKey(key);
  }
  RecentProjects(RecentProjects const &) = delete;
  RecentProjects &operator=(RecentProjects const &) = delete;

  void set(std::vector<std::wstring> const &folders) {
    JArray<JString> list;
    for (auto const &f : folders) list.add(JString(f.c_str()));
    JRegistry reg;
    reg.createKey(HKEY_CURRENT_USER, JString(TOLVARAN_SUBKEY));
    if (list.getCount())
      reg.storeValue(VALUE, list);
    else
      RegDeleteValueW(reg.getKey(), VALUE);
  }

private:
  static constexpr wchar_t const *VALUE = L"Recent Projects";
  bool had = false;
  DWORD type = 0;
  std::vector<BYTE> saved;
};
