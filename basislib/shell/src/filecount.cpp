/*
 * Refuses a count just read that the rest of the file cannot hold: with 100 bytes left, 26 records
 * of 4 bytes throw.
 */
#include <basislib/filecount.h>

int BytesLeft(JFile &f) {
  int left = f.getSize() - f.getPos();
  return left > 0 ? left : 0;
}

void CheckCount(JFile &f, int count, int minRecordBytes, char const *what) {
  if (f.IOMode() != 1) return;
  long long need = static_cast<long long>(count) * (minRecordBytes > 0 ? minRecordBytes : 1);
  if (count < 0 || need > BytesLeft(f))
    throw TavikException(1, "Invalid %s count=%d.\nFile \"%S\" offset=%d.", what, count, &f.getPath(), f.getPos());
}
