/*
 * Wraps the Windows common file dialogs in two classes, one for choosing files to open or save and
 * one for choosing a folder. An object owns an OPENFILENAMEW record and the text buffers it points
 * into, so setters fill a buffer and then aim the record at it, and copying has to aim it again.
 * Settings come first; the call that shows the dialog then returns the chosen path, or an empty
 * result when there is none. A chosen folder can become the next call's initial folder.
 */
#include <tavik/jfiledlg.h>
#include <tavik/japp.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jsystem.h>
#include <tavik/jwindow.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Copies at most size - 1 units and terminates: outside texts never overflow a field.
template <size_t N> void CopyCut(wchar_t (&dst)[N], wchar_t const *src) {
  size_t n = src ? wcslen(src) : 0;
  if (n > N - 1) n = N - 1;
  if (n) std::memcpy(dst, src, n * sizeof(wchar_t));
  dst[n] = 0;
}

// The size of the whole record as this build's headers define it (88 bytes
// for 32-bit Windows).
OPENFILENAMEW FreshRecord(wchar_t *file) {
  OPENFILENAMEW r;
  std::memset(&r, 0, sizeof(r));
  r.lStructSize = sizeof(OPENFILENAMEW);
  r.lpstrFile = file;
  r.nMaxFile = 260;
  r.nFilterIndex = 1;
  return r;
}

// Units of a filter buffer up to and including its final NUL.
int FilterUnits(int length) { return length + 1; }
} // namespace

// Orders by unit value, not by language or case, so "Z" (90) comes before "a" (97). When one text
// is the start of the other, the shorter comes first.
int cmp_string(JString const *a, JString const *b) {
  int n = a->length() < b->length() ? a->length() : b->length();
  for (int i = 0; i < n; ++i) {
    unsigned x = static_cast<unsigned short>((*a)[i]), y = static_cast<unsigned short>((*b)[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a->length() == b->length()) return 0;
  return a->length() < b->length() ? -1 : 1;
}

// The dialog returns several files as the folder, then the bare names, each ended by a NUL, with
// an empty text closing the list. "c:\a", "x.txt", "y.txt" becomes "c:\a\x.txt" and "c:\a\y.txt".
// A lone text is already a full path and is returned as it is.
JArray<JString> SplitMultiSelection(wchar_t const *buffer, int size) {
  JArray<JString> result;
  result.resize(100);
  std::vector<JString> texts;
  int at = 0;
  while (at < size && buffer[at]) {
    int end = at;
    while (end < size && buffer[end]) ++end;
    texts.push_back(JString(std::wstring(buffer + at, buffer + end).c_str()));
    at = end + 1;
  }
  if (texts.empty()) return result;
  if (texts.size() == 1) {
    result.add(texts[0]);
    return result;
  }
  JString folder = texts[0];
  // A drive's root already ends in a backslash.
  bool endsInSeparator = folder.length() && folder[folder.length() - 1] == L'\\';
  for (size_t i = 1; i < texts.size(); ++i) {
    JString path;
    if (endsInSeparator)
      path.set("%S%S", &folder, &texts[i]);
    else
      path.set("%S\\%U", &folder, static_cast<wchar_t const *>(texts[i]));
    result.add(path);
  }
  result.sort(&cmp_string);
  return result;
}

// Decides whether the initial folder moves along with the user's choices. "c:\data" and ".\data"
// do; "data" and "..\data" have neither a drive nor a leading ".\" and stay fixed.
bool FollowsUser(wchar_t const *path) {
  if (!path) return false;
  wchar_t drive[_MAX_DRIVE] = {0};
  _wsplitpath_s(path, drive, _MAX_DRIVE, nullptr, 0, nullptr, 0, nullptr, 0);
  if (drive[0]) return true;
  return path[0] == L'.' && path[1] == L'\\';
}

// ---------------------------------------------------------------- JFileDlg

JFileDlg::JFileDlg() : updateDir(false), filters(nullptr), filterLength(0) {
  file[0] = initialDir[0] = defaultExt[0] = 0;
  record = FreshRecord(file);
  record.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
}

// The members need valid values before the assignment runs, because it deletes filters.
JFileDlg::JFileDlg(JFileDlg const &src) : updateDir(false), filters(nullptr), filterLength(0) {
  file[0] = initialDir[0] = defaultExt[0] = 0;
  record = FreshRecord(file);
  *this = src;
}

JFileDlg &JFileDlg::operator=(JFileDlg const &src) {
  if (this == &src) return *this;
  wchar_t *copied = nullptr;
  if (src.filters) {
    copied = new wchar_t[FilterUnits(src.filterLength)];
    std::memcpy(copied, src.filters, FilterUnits(src.filterLength) * sizeof(wchar_t));
  }
  delete[] filters;
  filters = copied;
  filterLength = src.filterLength;
  updateDir = src.updateDir;
  std::memcpy(file, src.file, sizeof(file));
  std::memcpy(initialDir, src.initialDir, sizeof(initialDir));
  std::memcpy(defaultExt, src.defaultExt, sizeof(defaultExt));
  // The copied record still points into src's buffers; without the call below those pointers would
  // dangle once src is gone.
  record = src.record;
  pointAtOwnTexts();
  return *this;
}

JFileDlg::~JFileDlg() {
  delete[] filters;
  filters = nullptr;
}

void JFileDlg::pointAtOwnTexts() {
  record.lpstrFile = file;
  record.nMaxFile = 260;
  record.lpstrFilter = filters;
  // A null pointer here means that no text is set, and a copy must keep that state.
  if (record.lpstrInitialDir) record.lpstrInitialDir = initialDir;
  if (record.lpstrDefExt) record.lpstrDefExt = defaultExt;
  // A title belongs to the call that gave it.
  record.lpstrTitle = nullptr;
}

void JFileDlg::addFilter(wchar_t const *description, wchar_t const *pattern) {
  std::wstring d = description ? description : L"", p = pattern ? pattern : L"";
  // Each pair is stored as description, NUL, pattern, NUL, and one more NUL closes the list.
  // "Text" with "*.txt" adds 4 + 1 + 5 + 1 = 11 units in a block of 12; adding "All" with "*.*"
  // brings filterLength to 19 and the block to 20.
  int added = static_cast<int>(d.size() + 1 + p.size() + 1);
  int length = filterLength + added;
  wchar_t *grown = new wchar_t[FilterUnits(length)];
  if (filters) std::memcpy(grown, filters, filterLength * sizeof(wchar_t));
  wchar_t *at = grown + filterLength;
  std::memcpy(at, d.c_str(), (d.size() + 1) * sizeof(wchar_t));
  at += d.size() + 1;
  std::memcpy(at, p.c_str(), (p.size() + 1) * sizeof(wchar_t));
  grown[length] = 0;
  delete[] filters;
  filters = grown;
  filterLength = length;
  record.lpstrFilter = filters;
}

void JFileDlg::setFilter(wchar_t const *description, wchar_t const *pattern) {
  clearFilters();
  addFilter(description, pattern);
}

void JFileDlg::clearFilters() {
  delete[] filters;
  filters = nullptr;
  filterLength = 0;
  record.lpstrFilter = nullptr;
}

void JFileDlg::setDefaultExt(wchar_t const *ext) {
  CopyCut(defaultExt, ext);
  record.lpstrDefExt = defaultExt[0] ? defaultExt : nullptr;
}

// A null or empty path keeps the earlier folder. Macros are replaced first, so that FollowsUser
// judges the expanded text, which may start with a drive.
void JFileDlg::setInitialDir(wchar_t const *path, bool create) {
  if (!path || !path[0]) return;
  wchar_t replaced[256];
  ReplaceMacros(path, replaced);
  updateDir = FollowsUser(replaced);
  CopyCut(initialDir, replaced);
  record.lpstrInitialDir = initialDir;
  if (create && GetFileAttributesW(initialDir) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(initialDir, nullptr);
}

void JFileDlg::setInitialFileName(wchar_t const *path) {
  JString name = GetFilePart(JString(path ? path : L""));
  CopyCut(file, name);
}

// Splits a path between two settings: "c:\a\b.txt" gives the folder "c:\a\" and the name "b.txt".
// A path ending in a backslash sets just the folder, and a bare name leaves the folder alone
// because setInitialDir ignores an empty text.
void JFileDlg::setInitialPath(wchar_t const *path) {
  if (!path || !path[0]) return;
  size_t n = wcslen(path);
  if (path[n - 1] == L'\\') {
    setInitialDir(path, false);
    return;
  }
  std::wstring whole(path);
  size_t cut = whole.find_last_of(L"\\/:");
  std::wstring folder = cut == std::wstring::npos ? L"" : whole.substr(0, cut + 1);
  std::wstring name = cut == std::wstring::npos ? whole : whole.substr(cut + 1);
  setInitialDir(folder.c_str(), false);
  CopyCut(file, name.c_str());
}

void JFileDlg::prepare(JWindow *owner, wchar_t const *title) {
  record.hwndOwner = owner ? owner->getWindow() : nullptr;
  record.lpstrTitle = title;
}

void JFileDlg::followChoice(wchar_t const *buffer) {
  if (!updateDir) return;
  // nFileOffset is where the file name starts. For "c:\a\b.txt" it is 5, giving "c:\a\"; for a
  // multiple selection the folder's own NUL lies before that point and ends the text earlier. The
  // limit of 259 leaves room for the terminator.
  size_t n = record.nFileOffset;
  if (n > 259) n = 259;
  std::memcpy(initialDir, buffer, n * sizeof(wchar_t));
  initialDir[n] = 0;
  record.lpstrInitialDir = initialDir;
}

JString JFileDlg::getOpenFileName(JWindow *owner, wchar_t const *title) {
  addFlags(OFN_FILEMUSTEXIST);
  prepare(owner, title);
  bool ok = GetOpenFileNameW(&record) != 0;
  record.lpstrTitle = nullptr;
  if (!ok) return JString();
  followChoice(file);
  return JString(file);
}

JString JFileDlg::getSaveAsFileName(JWindow *owner, wchar_t const *title) {
  addFlags(OFN_OVERWRITEPROMPT);
  prepare(owner, title);
  bool ok = GetSaveFileNameW(&record) != 0;
  record.lpstrTitle = nullptr;
  if (!ok) return JString();
  followChoice(file);
  return JString(file);
}

JArray<JString> JFileDlg::getOpenFileNames(JWindow *owner, wchar_t const *title) {
  enum { SELECTION_SIZE = 100000 };
  addFlags(OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
  // A long selection would not fit in file, so the record borrows a larger block whose last unit
  // lies beyond nMaxFile and stays 0.
  std::vector<wchar_t> selection(SELECTION_SIZE + 1, 0);
  record.lpstrFile = selection.data();
  record.nMaxFile = SELECTION_SIZE;
  prepare(owner, title);
  bool ok = GetOpenFileNameW(&record) != 0;
  record.lpstrTitle = nullptr;
  JArray<JString> result;
  result.resize(100);
  if (ok) {
    followChoice(selection.data());
    result = SplitMultiSelection(selection.data(), SELECTION_SIZE);
  }
  // The borrowed block dies on return, so the record must go back to file first.
  record.lpstrFile = file;
  record.nMaxFile = 260;
  return result;
}

// ---------------------------------------------------------------- JDirDlg

namespace {
// Leaves the folder part of the old open dialog: the file parts are hidden, and
// the file-name field holds a name, so that OK is taken with the folder shown.
UINT_PTR CALLBACK FolderHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  for (int id : {1089, 1090, 1152, 1120, 1136}) {
    HWND item = GetDlgItem(dialog, id);
    if (item) ShowWindow(item, SW_HIDE);
  }
  SetDlgItemTextW(dialog, 1152, L"Junk");
  HWND folders = GetDlgItem(dialog, 1121);
  if (folders) SetFocus(folders);
  return 0;
}
} // namespace

JDirDlg::JDirDlg() {
  file[0] = initialDir[0] = 0;
  record = FreshRecord(file);
  // OFN_EXPLORER is left out because the hook and template here are for the old-style dialog,
  // where the hook receives the dialog's own window.
  record.Flags = OFN_LONGNAMES | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
  record.hInstance = hInstTavik;
  record.lpTemplateName = MAKEINTRESOURCEW(TEMPLATE_ID);
  record.lpfnHook = &FolderHook;
}

JDirDlg::JDirDlg(JDirDlg const &src) {
  file[0] = initialDir[0] = 0;
  record = FreshRecord(file);
  *this = src;
}

JDirDlg &JDirDlg::operator=(JDirDlg const &src) {
  if (this == &src) return *this;
  std::memcpy(file, src.file, sizeof(file));
  std::memcpy(initialDir, src.initialDir, sizeof(initialDir));
  title = src.title;
  record = src.record;
  pointAtOwnTexts();
  return *this;
}

JDirDlg::~JDirDlg() {}

void JDirDlg::pointAtOwnTexts() {
  record.lpstrFile = file;
  record.nMaxFile = 260;
  if (record.lpstrInitialDir) record.lpstrInitialDir = initialDir;
  record.lpstrTitle = title.length() ? static_cast<wchar_t const *>(title) : nullptr;
}

void JDirDlg::setTitle(wchar_t const *text) {
  title = text ? text : L"";
  record.lpstrTitle = title.length() ? static_cast<wchar_t const *>(title) : nullptr;
}

void JDirDlg::setInitialDir(wchar_t const *path) {
  JString full = GetFullPath(ReplaceMacros(path ? path : L""));
  CopyCut(initialDir, full);
  record.lpstrInitialDir = initialDir;
}

JString JDirDlg::getDirName(JWindow *owner) {
  record.hwndOwner = owner ? owner->getWindow() : nullptr;
  file[0] = 0;
  if (!GetOpenFileNameW(&record)) return JString();
  // Cuts the file name off and keeps the folder: with "c:\a\Junk" the offset is 5 and "c:\a\"
  // remains, which is also where the next call starts.
  size_t n = record.nFileOffset;
  if (n > 259) n = 259;
  file[n] = 0;
  CopyCut(initialDir, file);
  record.lpstrInitialDir = initialDir;
  return JString(file);
}
