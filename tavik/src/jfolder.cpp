/*
 * Provides path, folder and file search helpers on top of the Windows API. The functions for
 * drive, folder, name and extension build on SplitPath, which works on the text alone. The search
 * functions share SearchFolder, which appends JFileInfo records to a list and calls itself for
 * subfolders. JDir and JCurrentDir hold state for their lifetime: open must come before next, and
 * the former current folder returns when the object dies. MessageAreaError sends its text to a
 * hook if one is set.
 */
#include <tavik/jfolder.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jmacro.h>
#include <shlobj.h>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <string>
#include <sys/stat.h>

namespace {

// Only a '[' can start a macro; texts without one need no pass.
JString Expand(JString const &text) {
  if (text.findChar(L'[') < 0) return text;
  return ReplaceMacros(text);
}

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/' || ch == L':'; }

// The four parts of a path as _wsplitpath gives them, without its fixed buffers.
struct PathParts {
  JString drive, dir, name, ext;
};

// "c:\a\b.tar.gz" gives "c:", "\a\", "b.tar" and ".gz", so the parts join back without adding a
// character. The dot is looked for after the last slash, so "a.b\c" has no extension.
PathParts SplitPath(JString const &path) {
  std::wstring p(static_cast<wchar_t *>(path), static_cast<size_t>(path.length()));
  PathParts parts;
  size_t start = 0;
  if (p.size() >= 2 && p[1] == L':') {
    parts.drive = JString(p.substr(0, 2).c_str());
    start = 2;
  }
  size_t lastSlash = p.find_last_of(L"\\/");
  size_t nameStart = start;
  if (lastSlash != std::wstring::npos && lastSlash >= start) {
    parts.dir = JString(p.substr(start, lastSlash + 1 - start).c_str());
    nameStart = lastSlash + 1;
  }
  std::wstring rest = p.substr(nameStart);
  size_t dot = rest.find_last_of(L'.');
  if (dot == std::wstring::npos) {
    parts.name = JString(rest.c_str());
  } else {
    parts.name = JString(rest.substr(0, dot).c_str());
    parts.ext = JString(rest.substr(dot).c_str());
  }
  return parts;
}

JString CurrentFolder() {
  wchar_t buf[MAX_PATH + 1];
  DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, buf);
  return n && n <= MAX_PATH ? JString(buf) : JString();
}

// The absolute form, or an empty text when it does not fit in MAX_PATH units.
JString AbsolutePath(wchar_t const *path) {
  wchar_t buf[MAX_PATH];
  DWORD n = GetFullPathNameW(path, MAX_PATH, buf, nullptr);
  return n && n < MAX_PATH ? JString(buf) : JString();
}

bool ExistsLiteral(JString const &path) {
  JSysErrorMode quiet;
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool IsDots(wchar_t const *name) { return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0; }

MessageAreaHook areaHook;
void *areaContext;

} // namespace

// Message area

void SetMessageAreaHook(MessageAreaHook hook, void *context) {
  areaHook = hook;
  areaContext = context;
}

MessageAreaHook GetMessageAreaHook(void **context) {
  if (context) *context = areaContext;
  return areaHook;
}

// The first outlet that is there takes the message: the hook, the main window, then the log. The
// last two print the finished text through "%S", so percent signs in it are not read as formats
// again.
void MessageAreaError(ERRCODE code, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  if (areaHook)
    areaHook(code, text, areaContext);
  else if (App && App->getMainWindow())
    App->err_printf(code, "%S", &text);
  else
    LogPrintf("ERROR(%02d-%04d) %S\n", code.module, code.number, &text); // nowhere to show it
}

// JDir

JDir::JDir() : search(INVALID_HANDLE_VALUE) {}

// The search handle is not copied, since two owners would both close it. The copy starts its own
// search from the first entry.
JDir::JDir(JDir const &src) : search(INVALID_HANDLE_VALUE), folder(src.folder), searchPath(src.searchPath) {}

JDir &JDir::operator=(JDir const &src) {
  if (this == &src) return *this;
  close();
  folder = src.folder;
  searchPath = src.searchPath;
  return *this;
}

JDir::~JDir() { close(); }

// Nothing is searched yet; the first call of next does that, so a missing folder shows up there as
// false. Macros are replaced in dir but not in pattern.
bool JDir::open(JString const &dir, JString const &pattern) {
  close();
  folder = Expand(dir);
  searchPath.set("%S\\%S", &folder, &pattern);
  return true;
}

// An invalid handle means that no search is running, so this call starts one and later calls
// continue it. "." and ".." are returned like other entries, and a folder's path gets a closing
// backslash.
bool JDir::next(JFile &file) {
  WIN32_FIND_DATAW entry;
  if (search == INVALID_HANDLE_VALUE) {
    search = FindFirstFileW(searchPath, &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
  } else if (!FindNextFileW(search, &entry)) {
    return false;
  }
  JString path;
  path.set("%S\\%U", &folder, entry.cFileName);
  struct _stat64 st;
  if (_wstat64(path, &st) == 0 && (st.st_mode & _S_IFDIR)) path += L'\\';
  file.setLiteralFileName(path);
  return true;
}

void JDir::close() {
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  search = INVALID_HANDLE_VALUE;
}

// JCurrentDir: the folders are set as they are; the target's macros were replaced once.

JCurrentDir::JCurrentDir() : saved(CurrentFolder()) {}

// Both members are set before the body runs, so saved holds the former folder. The current folder
// belongs to the whole process, so other threads see the change as well.
JCurrentDir::JCurrentDir(JString const &folder) : target(Expand(folder)), saved(CurrentFolder()) {
  SetCurrentDirectoryW(target);
}

JCurrentDir::~JCurrentDir() {
  if (saved.notNull()) SetCurrentDirectoryW(saved);
}

// JFileInfo

JFileInfo::JFileInfo() : size(0), level(0) { std::memset(&data, 0, sizeof data); }

JFileInfo::JFileInfo(WIN32_FIND_DATAW &entry, JString const &where, int depth)
    : name(entry.cFileName), folder(where), size(0), level(depth) {
  path.set("%S%U", &folder, entry.cFileName);
  data.dwFileAttributes = entry.dwFileAttributes;
  data.ftCreationTime = entry.ftCreationTime;
  data.ftLastAccessTime = entry.ftLastAccessTime;
  data.ftLastWriteTime = entry.ftLastWriteTime;
  data.nFileSizeHigh = entry.nFileSizeHigh;
  data.nFileSizeLow = entry.nFileSizeLow;
  takeTimes();
}

JFileInfo::JFileInfo(wchar_t const *where) : path(where), size(0), level(0) {
  if (!where || !GetFileAttributesExW(where, GetFileExInfoStandard, &data)) std::memset(&data, 0, sizeof data);
  takeTimes();
}

// A zero time means that none was given. It becomes JDateTime(-1L), as does a time that cannot be
// converted, so that 0 does not pass for a date in 1601.
void JFileInfo::takeTimes() {
  auto local = [](FILETIME const &utc) {
    FILETIME localTime;
    if ((utc.dwLowDateTime == 0 && utc.dwHighDateTime == 0) || !FileTimeToLocalFileTime(&utc, &localTime))
      return JDateTime(-1L);
    return GetDateTime(localTime);
  };
  createTime = local(data.ftCreationTime);
  accessTime = local(data.ftLastAccessTime);
  modTime = local(data.ftLastWriteTime);
  size = static_cast<int>(data.nFileSizeLow);
}

JDateTime GetDateTime(FILETIME const &localTime) {
  SYSTEMTIME st;
  if (!FileTimeToSystemTime(&localTime, &st)) return JDateTime(-1L);
  struct tm t;
  std::memset(&t, 0, sizeof t);
  // struct tm counts years from 1900 and months from 0, so March 2024 is 124 and 2. The -1 in
  // tm_isdst leaves it to the run time to find out whether summer time applied.
  t.tm_year = st.wYear - 1900;
  t.tm_mon = st.wMonth - 1;
  t.tm_mday = st.wDay;
  t.tm_hour = st.wHour;
  t.tm_min = st.wMinute;
  t.tm_sec = st.wSecond;
  t.tm_isdst = -1;
  // The 64-bit conversion exists in every run time; out of the 32-bit range is unconvertible.
  __time64_t seconds = _mktime64(&t);
  // _mktime64 itself returns -1 on failure, so both cases end alike. INT32_MAX is reached in
  // January 2038.
  if (seconds < INT32_MIN || seconds > INT32_MAX) seconds = -1;
  return JDateTime(static_cast<long>(seconds));
}

// Path parts

bool HasFileExt(JString const &path, wchar_t const *ext) {
  // The dot is part of the extension: ".txt" matches "a.TXT", "txt" does not. A null or empty ext
  // matches a path without extension.
  return _wcsicmp(SplitPath(path).ext, ext ? ext : L"") == 0;
}

JString GetDirPart(JString const &path) {
  PathParts parts = SplitPath(path);
  return parts.drive + parts.dir;
}

JString GetFileNameDir(JString const &path) { return GetDirPart(path); }

JString GetFilePart(JString const &path) {
  PathParts parts = SplitPath(path);
  return parts.name + parts.ext;
}

JString GetFileNamePart(JString const &path) { return SplitPath(path).name; }

JString GetExtPart(JString const &path) { return SplitPath(path).ext; }

// Returns the name with up to n folders before it: for "c:\a\b.txt", 0 gives "b.txt" and 1 gives
// "a\b.txt". A path with no more than n separators is returned whole.
JString GetFileNameTail(JString const &path, unsigned n) {
  unsigned seen = 0;
  for (int i = path.length() - 1; i >= 0; --i) {
    if (!IsSeparator(path[i])) continue;
    if (seen == n) return path(i + 1, path.length());
    ++seen;
  }
  return path;
}

// A failure falls back to the path as given. The item list is relative to the desktop, the root of
// the shell's tree, which is why it can be used as an absolute one.
JString GetLongFileName(JString const &path) {
  IShellFolder *desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return path;
  JString result = path;
  PIDLIST_RELATIVE items = nullptr;
  JString input = path; // ParseDisplayName wants a writable text
  if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, input, nullptr, &items, nullptr)) && items) {
    wchar_t buf[MAX_PATH];
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(items), buf)) result = buf;
    CoTaskMemFree(items);
  }
  desktop->Release();
  return result;
}

// With base "c:\a", "c:\a\b.txt" gives "b.txt". The separator test after the prefix keeps
// "c:\ab\x" from counting as inside "c:\a"; such a path, or base itself, comes back absolute.
JString GetRelPath(wchar_t const *base, wchar_t const *path) {
  if (!base || !*base || !path || !*path) return JString();
  JString absBase = AbsolutePath(base);
  JString absPath = AbsolutePath(path);
  if (absPath.isNull()) return JString(path);
  if (absBase.lastChar() == L'\\') absBase.trunc(absBase.length() - 1);
  int n = absBase.length();
  if (n && absPath.length() > n && _wcsnicmp(absPath, absBase, n) == 0 && absPath[n] == L'\\')
    return absPath(n + 1, absPath.length());
  return absPath;
}

JString GetRelName(wchar_t const *base, wchar_t const *path) {
  JString rel = GetRelPath(path);
  if (base && rel.beginsWith(JString(base), false)) return GetFilePart(rel);
  return rel;
}

// Compares the texts alone, ignoring case and one closing backslash: "c:\a\" equals "C:\A", but a
// relative and an absolute form of the same folder differ.
bool IsSameDir(wchar_t const *a, wchar_t const *b) {
  JString x(a ? a : L""), y(b ? b : L"");
  if (x.lastChar() == L'\\') x.trunc(x.length() - 1);
  if (y.lastChar() == L'\\') y.trunc(y.length() - 1);
  return _wcsicmp(x, y) == 0;
}

JString GetTempDir() {
  wchar_t buf[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  JString dir = n && n <= MAX_PATH ? JString(buf) : JString(L"c:\\temp\\");
  if (!ExistsLiteral(dir)) {
    try {
      JFile folder;
      folder.setLiteralFileName(dir);
      folder.makeDir();
    } catch (TavikException &) {
      // the caller's own file operations report the missing folder
    }
  }
  return dir;
}

bool CopyFileToDir(JString file, JString folder, JString *target, int askOverwrite) {
  try {
    file = Expand(file);
    folder = Expand(folder);
  } catch (TavikException &) {
    return false;
  }
  if (file.isNull()) return false;
  JString to = folder;
  if (to.notNull() && to.lastChar() != L'\\' && to.lastChar() != L'/') to += L'\\';
  to += GetFilePart(file);
  if (to.length() >= MAX_PATH) return false;
  if ((askOverwrite & 1) && ExistsLiteral(to) &&
      QuestionBox(nullptr, MB_YESNO, "File already exists.\nDo you wish to overwrite it?") != IDYES)
    return false;
  // Set before the copy, so the caller has the name even when copying fails; the earlier returns
  // leave it as it was.
  if (target) *target = to;
  return CopyFileW(file, to, FALSE) != 0;
}

unsigned __int64 FreeDiskSpace(wchar_t const *folder) {
  ULARGE_INTEGER freeToCaller;
  if (!folder || !GetDiskFreeSpaceExW(folder, &freeToCaller, nullptr, nullptr)) {
    JString reason = GetWin32Error();
    MessageAreaError(ERRCODE(1, 1020), "Could not obtain disk space for \"%U\" %S", folder ? folder : L"",
                     &reason);
    return 0;
  }
  return freeToCaller.QuadPart;
}

// A known path moves to the front; a new one is put there and the list is cut to max. With max 3,
// the list a, b, c and a new d give d, a, b. Entries whose file is gone are dropped last.
void UpdateRecentFilesList(JArray<JString> &list, JString const &path, int max) {
  JString rel = GetRelPath(path);
  int at = -1;
  for (int i = 0; i < list.count && at < 0; ++i)
    if (list[i] == rel) at = i;
  if (at >= 0) {
    JString entry = list[at];
    list.remove(at);
    list.insert(entry, 0);
  } else {
    list.insert(rel, 0);
    while (list.count > (max > 0 ? max : 0)) list.remove(list.count - 1);
  }
  for (int i = list.count - 1; i >= 0; --i)
    if (!FileExists(list[i])) list.remove(i);
}

// File search

namespace {

// Closes the search handle also when a deeper search throws.
class FindHandle {
public:
  FindHandle(JString const &text, WIN32_FIND_DATAW &entry) : h(FindFirstFileW(text, &entry)) {
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  }
  ~FindHandle() {
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
  }
  FindHandle(FindHandle const &) = delete;
  FindHandle &operator=(FindHandle const &) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
  bool next(WIN32_FIND_DATAW &entry) { return FindNextFileW(h, &entry) != 0; }
  DWORD error;

private:
  HANDLE h;
};

[[noreturn]] void ThrowSearchFailed(JString const &text, DWORD error) {
  JString reason = GetWin32Error(error);
  throw TavikException(5, "FindFirstFile(%S) failed.\n%S", &text, &reason);
}

void AppendAll(JArray<JFileInfo> &to, JArray<JFileInfo> const &from) {
  for (int i = 0; i < from.count; ++i) to.add(from[i]);
}

int ComparePaths(JFileInfo const *a, JFileInfo const *b) { return _wcsicmp(a->path, b->path); }

// First collects the matches in this folder, then lists its subfolders and descends into each.
// folder is a copy because the separator is added to it; level counts the steps from the start
// folder.
void SearchFolder(JString folder, JString const &pattern, JArray<JFileInfo> &result, int flags, int level) {
  if (folder.notNull() && folder.lastChar() != L'\\' && folder.lastChar() != L'/') folder += L'\\';
  int before = result.count;
  WIN32_FIND_DATAW entry;
  {
    JString text = folder + pattern;
    // The enclosing block closes this handle before the descent, so a level that is still open
    // holds one handle, not two.
    FindHandle found(text, entry);
    if (found.ok()) {
      do {
        if (!IsDots(entry.cFileName) || (flags & FIND_KEEP_DOTS)) result.add(JFileInfo(entry, folder, level));
      } while (found.next(entry));
    } else if (found.error != ERROR_FILE_NOT_FOUND) {
      if (flags & FIND_REPORT_ERRORS) ThrowSearchFailed(text, found.error);
      return;
    }
  }
  if (!(flags & FIND_RECURSE)) return;
  // Counted from before, so only matches of this very folder stop the descent, not those found
  // earlier elsewhere.
  if ((flags & FIND_STOP_AT_MATCH) && result.count > before) return;
  JString all = folder + L"*";
  FindHandle listing(all, entry);
  if (!listing.ok()) {
    // A folder without entries at all (an empty drive root) is not a failure.
    if ((flags & FIND_REPORT_ERRORS) && listing.error != ERROR_FILE_NOT_FOUND) ThrowSearchFailed(all, listing.error);
    return;
  }
  do {
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDots(entry.cFileName))
      SearchFolder(folder + JString(entry.cFileName), pattern, result, flags, level + 1);
  } while (listing.next(entry));
}

} // namespace

void FindFiles(JString const &folder, JString const &pattern, JArray<JFileInfo> &result, int flags) {
  JString start = (flags & FIND_REPLACE_MACROS) ? Expand(folder) : folder;
  if (flags & FIND_CLEAR_RESULT) result.clear();
  JSysErrorMode quiet(SEM_FAILCRITICALERRORS);
  SearchFolder(start, pattern, result, flags, 0);
  if (flags & FIND_SORT) result.sort(ComparePaths);
}

void FindFiles(JString const &path, JArray<JFileInfo> &result, int flags) {
  PathParts parts = SplitPath(path);
  FindFiles(parts.drive + parts.dir, parts.name + parts.ext, result, flags);
}

// Each pattern, separated by spaces as in "*.cpp *.h", gets its own search, so a file that fits
// two patterns is listed twice. FIND_CLEAR_RESULT and FIND_REPLACE_MACROS have no effect here: the
// hits are added to result and folder is used as given.
void FindFilesEx(JString const &folder, JString const &patterns, JArray<JFileInfo> &result, int flags) {
  JSysErrorMode quiet(SEM_FAILCRITICALERRORS);
  JArray<JString> list = patterns.split(L' ');
  for (int i = 0; i < list.count; ++i) {
    if (list[i].isNull()) continue;
    JArray<JFileInfo> found;
    try {
      SearchFolder(folder, list[i], found, flags, 0);
    } catch (TavikException &) {
      AppendAll(result, found); // what was found before the failure stays
      throw;
    }
    AppendAll(result, found);
  }
  if (flags & FIND_SORT) result.sort(ComparePaths);
}
