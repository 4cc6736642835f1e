// Users as the logon tests give them to the logon options.
#pragma once
#include <sampleio/lookuprecords.h>

inline UserInfo User(wchar_t const *name, wchar_t const *id, wchar_t const *level) {
  UserInfo u;
  u.name = name;
  u.id = id;
  u.level = level;
  return u;
}
