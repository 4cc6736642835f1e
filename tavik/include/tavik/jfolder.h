// Folders and paths: JDir (the entries of one folder), JCurrentDir (the current
// folder for a scope), JFileInfo (one directory entry), path parts, copying
// into a folder, free disk space, recent-file lists and the file search
// FindFiles / FindFilesEx.
#pragma once
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>

// Lists the entries of a folder one by one, "." and ".." included.
class TAVIK_API JDir {
public:
  JDir();
  // A copy takes the folder and pattern; the running search stays with its owner.
  JDir(JDir const &src);
  JDir &operator=(JDir const &src);
  ~JDir();

  // Replaces the folder's macros; the disk is not touched until next.
  bool open(JString const &folder, JString const &pattern);
  // Names file after the next entry (a folder ends in a backslash); false when there is none.
  bool next(JFile &file);
  void close();
  JString getDirName() const { return folder; }
  JString getSearchPath() const { return searchPath; }

private:
  HANDLE search;
  JString folder;
  JString searchPath;
};

// Makes a folder current for the life of the object; failures are not reported.
class TAVIK_API JCurrentDir {
public:
  JCurrentDir();
  explicit JCurrentDir(JString const &folder);
  ~JCurrentDir();
  JCurrentDir(JCurrentDir const &) = delete;
  JCurrentDir &operator=(JCurrentDir const &) = delete;

private:
  JString target;
  JString saved;
};

// One directory entry as a search found it. Times are local; a zero file time gives -1.
class TAVIK_API JFileInfo {
public:
  JString name;
  JString path;   // folder + name
  JString folder; // where the entry was found, ending in a backslash
  int size;       // the low 32 bits of the size
  int level;      // folders below the search's starting folder
  JDateTime createTime;
  JDateTime modTime;
  JDateTime accessTime;
  WIN32_FILE_ATTRIBUTE_DATA data;

  JFileInfo();
  JFileInfo(WIN32_FIND_DATAW &entry, JString const &folder, int level);
  explicit JFileInfo(wchar_t const *path);
  bool isDirectory() const { return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  bool operator==(JFileInfo const &other) const { return name == other.name; }

private:
  void takeTimes();
};

// Bits of the flags of FindFiles and FindFilesEx.
enum FindFilesFlags {
  FIND_RECURSE = 1,          // descend into subfolders
  FIND_SORT = 2,             // sort the result by full path, ignoring case
  FIND_REPORT_ERRORS = 4,    // a search that cannot start throws (kind 5); else that folder is skipped
  FIND_KEEP_DOTS = 8,        // keep the entries "." and ".."
  FIND_STOP_AT_MATCH = 16,   // with FIND_RECURSE: no descent below a folder where something was found
  FIND_REPLACE_MACROS = 64,  // replace the folder's macros first (FindFiles only)
  FIND_CLEAR_RESULT = 128    // empty the result first (FindFiles only)
};

// The JDateTime of a file time that is already local (milliseconds dropped).
TAVIK_API JDateTime GetDateTime(FILETIME const &localTime);

TAVIK_API bool HasFileExt(JString const &path, wchar_t const *ext);
TAVIK_API JString GetDirPart(JString const &path);
TAVIK_API JString GetFileNameDir(JString const &path);
TAVIK_API JString GetFilePart(JString const &path);
TAVIK_API JString GetFileNamePart(JString const &path);
TAVIK_API JString GetExtPart(JString const &path);
// The end of the path holding at most n separators (backslash, slash, colon).
TAVIK_API JString GetFileNameTail(JString const &path, unsigned n);
TAVIK_API JString GetLongFileName(JString const &path);
// The path relative to base when it lies inside it, else the absolute path.
TAVIK_API JString GetRelPath(wchar_t const *base, wchar_t const *path);
TAVIK_API JString GetRelName(wchar_t const *base, wchar_t const *path);
TAVIK_API bool IsSameDir(wchar_t const *a, wchar_t const *b);
TAVIK_API JString GetTempDir();
// Copies a file into a folder; with bit 1 of askOverwrite an existing target is
// overwritten only when the user says Yes. target receives the path copied to.
TAVIK_API bool CopyFileToDir(JString file, JString folder, JString *target, int askOverwrite);
// Bytes free for the caller on the folder's disk; 0 after a failure, which goes to the message area.
TAVIK_API unsigned __int64 FreeDiskSpace(wchar_t const *folder);
TAVIK_API void UpdateRecentFilesList(JArray<JString> &list, JString const &path, int max);

TAVIK_API void FindFiles(JString const &folder, JString const &pattern, JArray<JFileInfo> &result, int flags);
TAVIK_API void FindFiles(JString const &path, JArray<JFileInfo> &result, int flags);
// Several blank-separated patterns, each searched in turn; each one's finds follow the previous one's.
TAVIK_API void FindFilesEx(JString const &folder, JString const &patterns, JArray<JFileInfo> &result, int flags);

// Errors that belong in the main window's message area (no box): the hook set
// here takes them when there is one (tests, programs that show them
// elsewhere); else the application's err_printf; else, without a main window,
// the log line "ERROR(%02d-%04d) %S".
typedef void (*MessageAreaHook)(ERRCODE code, JString const &text, void *context);
TAVIK_API void SetMessageAreaHook(MessageAreaHook hook, void *context);
TAVIK_API MessageAreaHook GetMessageAreaHook(void **context);
TAVIK_API void MessageAreaError(ERRCODE code, char const *fmt, ...);
