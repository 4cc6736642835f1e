// The file and folder choosers: JFileDlg asks for a file to open (one or
// several) or to save, with filters, a default extension and an initial
// folder that can follow the user's last choice; JDirDlg asks for a folder
// with the old-style open dialog, a template of the toolkit's own and a hook
// that hides the file parts.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jstring.h>
#include <commdlg.h>

class JWindow;

// Orders texts unit by unit as unsigned 16-bit values: -1, 0 or 1.
TAVIK_API int cmp_string(JString const *a, JString const *b);

// Splits what a multi-selection open dialog returns (NUL-separated texts ending
// in an empty one: the folder, then the names) into full paths; a single text
// is already the full path. Sorted with cmp_string.
TAVIK_API JArray<JString> SplitMultiSelection(wchar_t const *buffer, int size);

// Whether a chooser's initial folder follows the user: a path with a drive, or
// one that starts with ".\".
TAVIK_API bool FollowsUser(wchar_t const *path);

class TAVIK_API JFileDlg {
public:
  JFileDlg();
  JFileDlg(JFileDlg const &src);
  JFileDlg &operator=(JFileDlg const &src);
  ~JFileDlg();

  void addFilter(wchar_t const *description, wchar_t const *pattern);
  void setFilter(wchar_t const *description, wchar_t const *pattern);
  void clearFilters();
  void setFilterIndex(int index) { record.nFilterIndex = static_cast<DWORD>(index); }
  int getFilterIndex() const { return static_cast<int>(record.nFilterIndex); }
  // Without the dot, at most 6 characters; an empty text gives none.
  void setDefaultExt(wchar_t const *ext);
  // Macros replaced; an empty path changes nothing; create makes one missing level.
  void setInitialDir(wchar_t const *path, bool create);
  JString getInitialDir() const { return JString(initialDir); }
  void setInitialFileName(wchar_t const *path);
  void setInitialPath(wchar_t const *path);
  void setUpdateDir(bool b) { updateDir = b; }
  bool getUpdateDir() const { return updateDir; }
  void setFlags(long flags) { record.Flags = static_cast<DWORD>(flags); }
  void addFlags(long flags) { record.Flags |= static_cast<DWORD>(flags); }
  void clearFlags(long flags) { record.Flags &= ~static_cast<DWORD>(flags); }
  long getFlags() const { return static_cast<long>(record.Flags); }

  // Empty when the user cancels. The owner may be null; a null title gives the system's.
  JString getOpenFileName(JWindow *owner, wchar_t const *title);
  JString getSaveAsFileName(JWindow *owner, wchar_t const *title);
  JArray<JString> getOpenFileNames(JWindow *owner, wchar_t const *title);

  JString getFileName() const { return JString(file); }
  // The filter buffer and its length before the final NUL.
  wchar_t const *getFilters() const { return filters; }
  int getFilterLength() const { return filterLength; }
  wchar_t const *getDefaultExt() const { return defaultExt; }
  OPENFILENAMEW const &getRecord() const { return record; }

private:
  void pointAtOwnTexts();
  void prepare(JWindow *owner, wchar_t const *title);
  void followChoice(wchar_t const *buffer);

  bool updateDir;
  wchar_t file[260];
  wchar_t initialDir[260];
  wchar_t defaultExt[7];
  wchar_t *filters;
  int filterLength;
  OPENFILENAMEW record;
};

class TAVIK_API JDirDlg {
public:
  JDirDlg();
  JDirDlg(JDirDlg const &src);
  JDirDlg &operator=(JDirDlg const &src);
  ~JDirDlg();

  void setTitle(wchar_t const *title);
  void setFlags(long flags) { record.Flags = static_cast<DWORD>(flags); }
  void addFlags(long flags) { record.Flags |= static_cast<DWORD>(flags); }
  void clearFlags(long flags) { record.Flags &= ~static_cast<DWORD>(flags); }
  long getFlags() const { return static_cast<long>(record.Flags); }
  // Macros replaced and made absolute.
  void setInitialDir(wchar_t const *path);
  // The chosen folder ending in "\", or an empty text when cancelled.
  JString getDirName(JWindow *owner);
  JString getFileName() const { return JString(file); }
  JString getInitDir() const { return JString(initialDir); }
  OPENFILENAMEW const &getRecord() const { return record; }

  // The dialog resource of the folder chooser in the toolkit library.
  enum { TEMPLATE_ID = 1536 };

private:
  void pointAtOwnTexts();

  wchar_t file[260];
  wchar_t initialDir[260];
  JString title;
  OPENFILENAMEW record;
};
