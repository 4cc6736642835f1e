/*
 * Reads and writes versions, counts, text lists and byte blocks through the same functions, with
 * the file's direction deciding which way the data moves. When reading, a stored version or count
 * is checked before anything is sized by it.
 */
#include <basislib/recordio.h>
#include <tavik/jexception.h>

int IOVersion(JFile &f, int newest, char const *what) {
  int version = newest;
  f.IO(&version);
  if (Reading(f) && version < 1)
    throw TavikException(1, "Invalid %s version=%d.\nFile %S offset=%d.", what, version, &f.getPath(),
                         f.getPos() - 4);
  return version;
}

void CheckStoredCount(JFile &f, int count, int minRecordBytes, char const *what) {
  if (!Reading(f)) return;
  // Taken in 64 bits so that a large count cannot wrap: 1000 records of at least 4 bytes need 4000
  // bytes left.
  if (count < 0 || static_cast<long long>(count) * minRecordBytes > f.bytesLeft())
    RefuseStoredCount(f, count, f.getPos() - 4, what);
}

void RefuseStoredCount(JFile &f, int count, int offset, char const *what) {
  throw TavikException(1, "Invalid %s count=%d.\nFile %S offset=%d.", what, count, &f.getPath(), offset);
}

int IOCount(JFile &f, int count, int minRecordBytes, char const *what) {
  f.IO(&count);
  CheckStoredCount(f, count, minRecordBytes, what);
  return count;
}

void IOTexts(JFile &f, JArray<JString> &list, char const *what) {
  int n = IOCount(f, list.getCount(), MIN_STRING_BYTES, what);
  if (Reading(f)) list.resize(n, true);
  for (int i = 0; i < n; ++i) f.IO(&list[i]);
}

void IOBlock(JFile &f, JArray<char> &block, char const *what) {
  int n = block.getCount();
  f.IO(&n);
  if (!Reading(f)) {
    if (n > 0) f.IO(block.items, static_cast<unsigned>(n));
    return;
  }
  CheckStoredCount(f, n, 1, what);
  // Read into a local array, so a throw on the way leaves `block` as it was.
  JArray<char> read(n);
  if (n > 0) f.IO(read.items, static_cast<unsigned>(n));
  block = read;
}
