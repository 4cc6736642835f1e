// Helpers of the library's record IO routines: the record's own version,
// counts and arrays of records, and opaque parameter blocks. A count read from
// a file is refused unless the rest of the file can hold that many records in
// their smallest form, so a damaged count never allocates beyond the file.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jfile.h>

// The smallest binary string: its length and the terminator.
constexpr int MIN_STRING_BYTES = 4 + 2;

inline bool Reading(JFile const &f) { return f.IOMode() == 1; }

// Writes `newest`, or reads and returns the stored version; a version below 1
// is refused.
BASISLIB_API int IOVersion(JFile &f, int newest, char const *what);

// Writes count, or reads one and checks it; what names the records in the error.
BASISLIB_API int IOCount(JFile &f, int count, int minRecordBytes, char const *what);

// A count, then each element by its IO routine; reading replaces the elements.
template <class T> void IOArray(JFile &f, JArray<T> &list, int minRecordBytes, char const *what) {
  int n = IOCount(f, list.getCount(), minRecordBytes, what);
  if (f.IOMode() == 1) list.resize(n, true);
  for (int i = 0; i < n; ++i) IO(f, &list[i]);
}

// The same for texts in the binary string form.
BASISLIB_API void IOTexts(JFile &f, JArray<JString> &list, char const *what);

// An opaque block: int32 byte count, then the bytes. Reading replaces the
// block only when all of it was read.
BASISLIB_API void IOBlock(JFile &f, JArray<char> &block, char const *what);
