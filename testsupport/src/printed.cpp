/*
 * Collects the PDFs that a printer driver leaves in a folder and tells this process's jobs from
 * all others by a tag at the end of the document title. The tag is made during static
 * initialisation. Waiting means polling: the folder is listed, each file is read whole into a
 * PrintedPdf, and those with the right title and a finished end are kept. A second, smaller part
 * serves print dialogs: it builds a device names block and runs a stored action from a thread
 * timer once a dialog is visible.
 */
#include <testsupport/printed.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <tavik/jprintdc.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>

namespace {

// The text of a PDF literal string starting at its '(' (escapes and nested
// parentheses as the format has them).
std::wstring LiteralString(std::string const &bytes, size_t open) {
  std::wstring text;
  int depth = 0;
  // The outermost parentheses are dropped and inner ones kept: "(a(b)c)" gives "a(b)c", as the
  // first '(' finds depth 0 and the last ')' brings it back to 0.
  for (size_t i = open; i < bytes.size(); ++i) {
    char c = bytes[i];
    // An escaped parenthesis goes straight into the text and leaves the depth alone. A backslash
    // that is the very last byte is taken as an ordinary character.
    if (c == '\\' && i + 1 < bytes.size()) {
      char e = bytes[++i];
      switch (e) {
      case 'n': text += L'\n'; break;
      case 'r': text += L'\r'; break;
      case 't': text += L'\t'; break;
      default: text += static_cast<wchar_t>(static_cast<unsigned char>(e));
      }
      continue;
    }
    if (c == '(' && depth++ == 0) continue;
    if (c == ')' && --depth == 0) break;
    text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  return text;
}

// Takes the first "/Title" in the file. The result is empty when there is none or when its value
// does not start with '(', so such a file matches no tagged title.
std::wstring InfoTitle(std::string const &bytes) {
  size_t at = bytes.find("/Title");
  if (at == std::string::npos) return L"";
  size_t open = bytes.find_first_not_of(" \r\n", at + 6);
  if (open == std::string::npos || bytes[open] != '(') return L"";
  return LiteralString(bytes, open);
}

// Page objects: "/Type/Page" or "/Type /Page", not "/Pages".
int CountPages(std::string const &bytes) {
  int pages = 0;
  for (size_t at = bytes.find("/Type"); at != std::string::npos; at = bytes.find("/Type", at + 5)) {
    size_t name = bytes.find_first_not_of(" \r\n", at + 5);
    if (name == std::string::npos || bytes.compare(name, 5, "/Page") != 0) continue;
    // A file that ends right after "/Page" counts as a page, because the missing character is read
    // as a space.
    char next = name + 5 < bytes.size() ? bytes[name + 5] : ' ';
    if (next != 's') ++pages;
  }
  return pages;
}

// The end marker is looked for in the last 64 bytes, or in the whole of a shorter file. A PDF that
// is still being written lacks it there.
bool Complete(std::string const &bytes) {
  size_t tail = bytes.size() > 64 ? bytes.size() - 64 : 0;
  return bytes.find("%%EOF", tail) != std::string::npos;
}

// The printer's job number: its files end in "job_<n>.pdf".
long JobNumber(std::wstring const &path) {
  // The last "job_" is used, so one in a folder name does no harm. Parsing stops at the dot:
  // "job_12.pdf" gives 12. A path without it gives 0 and sorts first.
  size_t at = path.rfind(L"job_");
  return at == std::wstring::npos ? 0 : std::wcstol(path.c_str() + at + 4, nullptr, 10);
}

// Every job this process prints ends its title in this tag, so that the
// PDFs of other test runs (and of earlier ones) printing the same title into
// the same folder are never taken for its own. Set before any test prints.
std::wstring const &RunTag() {
  // The initialiser runs once, on the first call, so the title tag and the environment variable
  // are set together and keep one value for the life of the process.
  static std::wstring const tag = [] {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    wchar_t text[64];
    swprintf(text, 64, L"-run%08lx%08lx-%lu", now.dwHighDateTime, now.dwLowDateTime, GetCurrentProcessId());
    std::wstring made = text;
    SetDocTitleTag(made.c_str());
    // The programs this process starts print with the same tag.
    SetEnvironmentVariableW(DOC_TITLE_TAG_VARIABLE, made.c_str());
    return made;
  }();
  return tag;
}
struct TagTitlesAtStart {
  TagTitlesAtStart() { RunTag(); }
} tagTitlesAtStart;

// The PDF is this process's job titled `title`: its title is that with the tag.
bool IsOwnJobTitled(PrintedPdf const &pdf, std::wstring const &title) { return pdf.title == title + RunTag(); }

// Gives full paths in the order the file system lists them, and an empty list when nothing matches
// or the folder cannot be read.
std::vector<std::wstring> PdfFiles(std::wstring const &dir) {
  std::vector<std::wstring> files;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((dir + L"\\*.pdf").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return files;
  do {
    files.push_back(dir + L"\\" + data.cFileName);
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return files;
}

} // namespace

std::wstring PdfDir() {
  wchar_t value[MAX_PATH];
  // When the buffer is too small the call returns the size it needs, so a result of MAX_PATH or
  // more means that value was not filled in.
  DWORD n = GetEnvironmentVariableW(L"TOLVARAN_PDF_DIR", value, MAX_PATH);
  if (!n || n >= MAX_PATH) return L"";
  std::wstring dir(value);
  // A Unix path is turned into the Wine drive that maps the root: "/tmp/pdf/" becomes "Z:\tmp\pdf"
  // once the trailing backslash is removed as well.
  if (!dir.empty() && dir[0] == L'/') {
    for (wchar_t &c : dir)
      if (c == L'/') c = L'\\';
    dir = L"Z:" + dir;
  }
  while (!dir.empty() && dir.back() == L'\\') dir.pop_back();
  return dir;
}

// The counter keeps two titles apart when they are made within one tick of the clock.
std::wstring UniqueDocTitle(std::wstring const &stem) {
  // Process ids repeat between Wine prefixes, so the clock is part of it too.
  static std::atomic<int> serial{0};
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  wchar_t tail[64];
  swprintf(tail, 64, L"-%08lx%08lx-%lu-%d", now.dwHighDateTime, now.dwLowDateTime, GetCurrentProcessId(),
           serial++);
  return stem + tail;
}

// The title still carries the run tag here, and nothing checks that the file is complete; callers
// that need either must see to it, as WaitForPdfs does.
PrintedPdf ReadPdf(std::wstring const &path) {
  PrintedPdf pdf;
  pdf.path = path;
  std::vector<uint8_t> raw = ReadFileBytes(path);
  pdf.bytes.assign(raw.begin(), raw.end());
  pdf.title = InfoTitle(pdf.bytes);
  pdf.pages = CountPages(pdf.bytes);
  pdf.rotated = pdf.bytes.find("/Rotate 90") != std::string::npos;
  return pdf;
}

// Returns as soon as at least `count` finished PDFs are there, or with what there is once the time
// is up, so the caller must check the size. An unset folder gives an empty list at once.
std::vector<PrintedPdf> WaitForPdfs(std::wstring const &title, size_t count, unsigned boundMs) {
  std::vector<PrintedPdf> found;
  std::wstring dir = PdfDir();
  if (dir.empty()) return found;
  DWORD start = GetTickCount();
  for (;;) {
    // Each round starts afresh, so a file that was incomplete is read again and none is counted
    // twice.
    found.clear();
    for (std::wstring const &file : PdfFiles(dir)) {
      PrintedPdf pdf = ReadPdf(file);
      if (!IsOwnJobTitled(pdf, title) || !Complete(pdf.bytes)) continue;
      pdf.title = title;
      found.push_back(pdf);
    }
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (found.size() >= count || GetTickCount() - start > boundMs) break;
    Sleep(200);
  }
  // Sorting by number puts job 10 after job 9, which sorting by name would not.
  std::sort(found.begin(), found.end(),
            [](PrintedPdf const &a, PrintedPdf const &b) { return JobNumber(a.path) < JobNumber(b.path); });
  return found;
}

// Unlike WaitForPdfs this also lists files that are not finished yet. Used as the `before` list of
// WaitForNewPdfs, it therefore leaves out jobs that were already being written.
std::vector<std::wstring> PdfPathsTitled(std::wstring const &title) {
  std::vector<std::wstring> paths;
  std::wstring dir = PdfDir();
  if (dir.empty()) return paths;
  for (std::wstring const &file : PdfFiles(dir))
    if (IsOwnJobTitled(ReadPdf(file), title)) paths.push_back(file);
  return paths;
}

std::vector<PrintedPdf> WaitForNewPdfs(std::wstring const &title, std::vector<std::wstring> const &before,
                                       size_t count, unsigned boundMs) {
  std::vector<PrintedPdf> found;
  DWORD start = GetTickCount();
  do {
    found.clear();
    // A count and a bound of 0 make this a single look at the folder without sleeping; the waiting
    // is done by this loop.
    for (PrintedPdf const &pdf : WaitForPdfs(title, 0, 0))
      if (std::find(before.begin(), before.end(), pdf.path) == before.end()) found.push_back(pdf);
    if (found.size() >= count) break;
    Sleep(200);
  } while (GetTickCount() - start <= boundMs);
  return found;
}

void RemovePdfs(std::vector<PrintedPdf> const &pdfs) {
  for (PrintedPdf const &pdf : pdfs) DeleteFileW(pdf.path.c_str());
}

// Writes the PDF and beside it a tab-separated list of what its pages should show. A text line is
// the page and the text; an ink line looks like "1, tab, @ink 10 20 30 40 5 50", with the box's
// left, top, right and bottom before the dark limits.
bool KeepPrintedPages(PrintedPdf const &pdf, std::wstring const &name, std::vector<PageText> const &expected,
                      std::vector<PageInk> const &ink) {
  std::wstring base = ScreensDir() + L"\\" + name;
  if (!WriteFileBytes(base + L".pdf", std::vector<uint8_t>(pdf.bytes.begin(), pdf.bytes.end()))) return false;
  std::string lines;
  for (PageText const &t : expected) lines += std::to_string(t.page) + "\t" + t.text + "\n";
  for (PageInk const &k : ink) {
    char line[128];
    std::snprintf(line, sizeof line, "%d\t@ink %ld %ld %ld %ld %d %d\n", k.page, k.box.left, k.box.top, k.box.right,
                  k.box.bottom, k.minDark, k.maxDark);
    lines += line;
  }
  return WriteFileBytes(base + L".expect", std::vector<uint8_t>(lines.begin(), lines.end()));
}

HGLOBAL MissingPrinterNames() {
  // Offsets in DEVNAMES count characters from the block's start. The header fills 4, "wineps.drv"
  // takes 4 to 13 and its null 14, so the device starts at 15 and the port at 31. Changing a name
  // means changing the offsets after it.
  std::wstring names = std::wstring(4, L'\0') + L"wineps.drv" + L'\0' + L"No Such Printer" + L'\0' + L"NUL:" + L'\0';
  DEVNAMES header = {4, 15, 31, 0};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, names.size() * sizeof(wchar_t));
  wchar_t *p = static_cast<wchar_t *>(GlobalLock(block));
  std::copy(names.begin(), names.end(), p);
  *reinterpret_cast<DEVNAMES *>(p) = header;
  GlobalUnlock(block);
  return block;
}

namespace {
std::function<void(HWND)> &PrintDialogAction() {
  static std::function<void(HWND)> action;
  return action;
}
BOOL CALLBACK TakeShownCommonDialog(HWND h, LPARAM out) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  if (wcscmp(cls, L"#32770") || !IsWindowVisible(h)) return TRUE;
  *reinterpret_cast<HWND *>(out) = h;
  return FALSE;
}
// Runs on the thread that set the timer and looks at that thread's windows alone, so the dialog
// has to belong to it.
void CALLBACK ActInPrintDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &TakeShownCommonDialog, reinterpret_cast<LPARAM>(&found));
  if (!found) return; // not shown yet: the timer comes again
  KillTimer(nullptr, id);
  // The action is taken out of its slot before it runs, so it may itself call WhenPrintDialogShows
  // without the new action being wiped afterwards.
  std::function<void(HWND)> action = PrintDialogAction();
  PrintDialogAction() = nullptr;
  if (action) action(found);
}
} // namespace

// Call it before opening the dialog, on the same thread: the dialog's own message loop is what
// delivers the timer.
void WhenPrintDialogShows(std::function<void(HWND)> action) {
  PrintDialogAction() = std::move(action);
  SetTimer(nullptr, 0, 200, &ActInPrintDialog);
}
