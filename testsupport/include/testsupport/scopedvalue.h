// A setting (an option, a field of the project, a static of a view) given a
// value for the life of the object and put back after it.
#pragma once

template <class T> class ScopedValue {
public:
  ScopedValue(T &where, T const &value) : where(where), saved(where) { where = value; }
  ~ScopedValue() { where = saved; }
  ScopedValue(ScopedValue const &) = delete;
  ScopedValue &operator=(ScopedValue const &) = delete;

private:
  T &where;
  T saved;
};

#include <windows.h>
#include <string>

// An environment variable of the process; empty when it is not set.
inline std::wstring EnvironmentValue(wchar_t const *name) {
  wchar_t value[2048];
  DWORD n = GetEnvironmentVariableW(name, value, 2048);
  return n && n < 2048 ? std::wstring(value, n) : std::wstring();
}

// An environment variable of the process set for the life of the object
// (an empty value removes it) and put back after it.
class ScopedEnv {
public:
  ScopedEnv(wchar_t const *name, std::wstring const &value) : name(name), saved(EnvironmentValue(name)) {
    SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
  }
  ~ScopedEnv() { SetEnvironmentVariableW(name, saved.empty() ? nullptr : saved.c_str()); }
  ScopedEnv(ScopedEnv const &) = delete;
  ScopedEnv &operator=(ScopedEnv const &) = delete;

private:
  wchar_t const *name;
  std::wstring saved;
};
