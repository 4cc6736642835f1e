#include <tavik/jsafestore.h>
#include <tavik/jexception.h>
#include <cerrno>
#include <cstring>
#include <io.h>

namespace {
JString ResolveTarget(JString const &path) {
  JFile named(path);
  return named.getPath();
}
} // namespace

JSafeStore::JSafeStore(JString const &path) : target(ResolveTarget(path)), committed(false) {
  JString tempPath = target;
  tempPath += L".tmp";
  temp.setLiteralFileName(tempPath);
}

JSafeStore::~JSafeStore() {
  if (!committed) discard();
}

void JSafeStore::discard() {
  try {
    temp.close();
  } catch (TavikException &) {
    // What could not be written is dropped with the file.
  }
  if (temp.getPath().notNull()) DeleteFileW(temp.getPath());
}

void JSafeStore::commit() {
  FILE *stream = temp.getStream();
  if (!stream) JFile::throwWriteError(EBADF);
  try {
    temp.flush();
    // The new copy is on the disk before it takes the old one's place.
    FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
    temp.close();
  } catch (TavikException &) {
    discard();
    throw;
  }
  if (!MoveFileExW(temp.getPath(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    JString reason = GetWin32Error();
    discard();
    throw TavikException(1, "Could not replace \"%S\".\n%S", &target, &reason);
  }
  committed = true;
}
