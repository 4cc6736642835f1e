// Counts read from the option files of dbms: checked against a limit of their
// own and against the bytes left in the file before anything is allocated.
#pragma once
#include <basislib/recordio.h>
#include <tavik/jexception.h>
#include <cwchar>

namespace dbmsoptions {

// Writes count, or reads one and refuses it ("Invalid %s count=%d.") when it
// is negative, above the limit, or more than the file's bytes can hold.
inline int IOLimitedCount(JFile &f, int count, int limit, int minRecordBytes, char const *what) {
  f.IO(&count);
  if (Reading(f) && count > limit)
    throw TavikException(1, "Invalid %s count=%d.\nFile %S offset=%d.", what, count, &f.getPath(), f.getPos() - 4);
  CheckStoredCount(f, count, minRecordBytes, what);
  return count;
}

// Names of tables, fields, queries and parameters match without regard to case.
inline bool SameName(JString const &a, JString const &b) {
  return _wcsicmp(static_cast<wchar_t const *>(a), static_cast<wchar_t const *>(b)) == 0;
}

} // namespace dbmsoptions
