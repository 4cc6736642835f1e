#include <tavik/jsafestore.h>
#include <tavik/jexception.h>
#include <cerrno>
#include <cstring>
#include <io.h>
#include <string>

namespace {
JString ResolveTarget(JString const &path) {
  JFile named(path);
  return named.getPath();
}

std::wstring Counter(int k) {
  static wchar_t const digits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  std::wstring text;
  do {
    text.insert(text.begin(), digits[k % 36]);
    k /= 36;
  } while (k);
  return text;
}

// The k-th candidate for the temporary file's name: exactly as long as the
// target's name, which ends in '~' (then '~' and a counter) instead of its
// last characters, so that the target's extension no longer matches. Empty
// when no candidate of that length is left.
std::wstring CandidateName(std::wstring const &name, int k) {
  std::wstring ending = k == 0 ? L"~" : L"~" + Counter(k - 1);
  if (ending.size() > name.size()) ending = Counter(k); // a name of one character
  if (ending.size() > name.size()) return std::wstring();
  return name.substr(0, name.size() - ending.size()) + ending;
}

// A path that the limit allows as the target's is allowed as the temporary
// file's: the temporary name is never longer than the target's.
JString TempPathBeside(JString const &target) {
  std::wstring path(static_cast<wchar_t *>(target), static_cast<size_t>(target.length()));
  size_t slash = path.find_last_of(L'\\');
  std::wstring folder = path.substr(0, slash + 1), name = path.substr(slash + 1);
  for (int k = 0; k < 10000; ++k) {
    std::wstring candidate = CandidateName(name, k);
    if (candidate.empty()) break;
    if (_wcsicmp(candidate.c_str(), name.c_str()) == 0) continue;
    std::wstring tempPath = folder + candidate;
    if (GetFileAttributesW(tempPath.c_str()) == INVALID_FILE_ATTRIBUTES) return JString(tempPath.c_str());
  }
  throw TavikException(1, "No free name for a temporary file beside \"%S\".", &target);
}
} // namespace

JSafeStore::JSafeStore(JString const &path) : target(ResolveTarget(path)), committed(false) {
  temp.setLiteralFileName(TempPathBeside(target));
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
