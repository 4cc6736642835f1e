// Small helpers shared by the library's record IO routines: the record's own
// version, counts checked against the bytes left in the file before anything
// is allocated, arrays of records and texts, and opaque parameter blocks.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jfile.h>

inline bool Reading(JFile const &f) { return f.IOMode() == 1; }

// The smallest binary string: its length and the terminator.
constexpr int MIN_STRING_BYTES = 4 + 2;

// Writes `newest`, or reads and returns the stored version; a version below 1
// is refused.
BASISLIB_API int IOVersion(JFile &f, int newest, char const *what);

// Throws "Invalid %s count=%d." when a count read from the file is negative or
// needs more bytes (minRecordBytes each) than the file has left.
BASISLIB_API void CheckStoredCount(JFile &f, int count, int minRecordBytes, char const *what);
// The same refusal of the count that stands at the offset.
[[noreturn]] BASISLIB_API void RefuseStoredCount(JFile &f, int count, int offset, char const *what);

// Writes count, or reads one and checks it as CheckStoredCount does.
BASISLIB_API int IOCount(JFile &f, int count, int minRecordBytes, char const *what);

// A count, then each element by its IO routine; reading replaces the elements.
template <class T> void IOArray(JFile &f, JArray<T> &list, int minRecordBytes, char const *what) {
  int n = IOCount(f, list.getCount(), minRecordBytes, what);
  if (Reading(f)) list.resize(n, true);
  for (int i = 0; i < n; ++i) IO(f, &list[i]);
}

// The same for texts in the binary string form.
BASISLIB_API void IOTexts(JFile &f, JArray<JString> &list, char const *what);

// An opaque block: int32 byte count, then the bytes. Reading checks the count
// against the bytes left and replaces the block only when all of it was read.
BASISLIB_API void IOBlock(JFile &f, JArray<char> &block, char const *what);
