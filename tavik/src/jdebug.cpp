/*
 * Writes a nested, timed trace to a log file that the process shares. Init adopts a log handle
 * passed down through the environment or creates a file in the temp folder; before it and after
 * Close, text is dropped. A JDebug object logs an ENTER line when built and a LEAVE line when
 * destroyed, and the static depth indents what comes between. Output ends in printString, which
 * makes 8-bit text of it, and LogLock keeps the pieces of one entry together across threads.
 */
#include <tavik/jdebug.h>
#include <tavik/jmemory.h>
#include <cstdlib>
#include <cwchar>
#include <string>

// mark_time and debug_mutex are built with the other load-time globals, in
// their fixed order (dllmain.cpp). These start constant-initialised.
HANDLE JDebug::hFile = nullptr;
// Init fills this even when it adopts an inherited handle, so the name need not be that of the
// file being written.
wchar_t JDebug::file_name[MAX_PATH] = L"";
// Counts the live trace objects of the whole process, not of one thread, so traces running in
// parallel indent each other.
int JDebug::depth = 0;
int JDebug::num_enter = 1;

// ---- JMutex ---------------------------------------------------------------

JMutex::JMutex() : owner(nullptr), count(0) { InitializeCriticalSection(&section); }

// Builds a guard that holds other until destruction. Its own section is not initialised, so enter
// and leave must not be called on the guard itself.
JMutex::JMutex(JMutex *other) : owner(other), count(0) { owner->enter(); }

JMutex::~JMutex() {
  if (owner)
    owner->leave();
  else
    DeleteCriticalSection(&section);
}

void JMutex::enter() {
  EnterCriticalSection(&section);
  ++count;
}

void JMutex::leave() {
  // Changed before the section is released, as enter changes it after entry, so count is touched
  // only by the thread that holds the section.
  --count;
  LeaveCriticalSection(&section);
}

// ---- log file -------------------------------------------------------------

namespace {

// Holds the log lock only while a log is open: before Init the lock may not be
// built yet (globals of other files run first), after Close it may be gone.
class LogLock {
public:
  explicit LogLock(bool open) : held(open) {
    if (held) JDebug::debug_mutex.enter();
  }
  ~LogLock() {
    if (held) JDebug::debug_mutex.leave();
  }
  LogLock(LogLock const &) = delete;
  LogLock &operator=(LogLock const &) = delete;

private:
  // Remembered from construction because the log can change state meanwhile: Close clears hFile
  // while its LogLock is alive, and the lock must still be released.
  bool held;
};

// Each line feed gains a carriage return, and units above 0xFF become a dot. U+00E9 stays the byte
// E9, while U+20AC is written as '.'.
std::string EightBit(wchar_t const *text, int length) {
  std::string out;
  out.reserve(length + length / 8);
  for (int i = 0; i < length; ++i) {
    wchar_t unit = text[i];
    if (unit == L'\n') out += '\r';
    out += unit > 0xFF ? '.' : static_cast<char>(unit);
  }
  return out;
}

bool EndsWithLineFeed(JString const &text) { return text.lastChar() == L'\n'; }

JString Blanks(int n) { return n > 0 ? JString(n, L' ') : JString(); }

int ThreadId() { return static_cast<int>(GetCurrentThreadId()); }

// Base name of the process's executable, without folder and extension.
std::wstring ExecutableBaseName() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A return of MAX_PATH means the path was cut short, so it is handled like a failure.
  if (n == 0 || n >= MAX_PATH) return L"tolvaran";
  std::wstring name(path, n);
  size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name;
}

// The result ends in a backslash, from GetTempPathW as from the fallback, because Init appends the
// file name directly.
std::wstring TempFolder() {
  wchar_t folder[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, folder);
  if (n == 0 || n >= MAX_PATH) return L"c:\\temp\\";
  return std::wstring(folder, n);
}

// The handle handed down in TOLVARAN_LOGFILE: 0 when the variable is absent,
// holds no number, or names no open file of this process (a stale variable
// inherited from further up must not send the log into some other handle).
HANDLE InheritedLogHandle(bool *variableSet) {
  wchar_t value[64];
  // GetEnvironmentVariableW returns 0 for an empty variable as well as for an absent one. Clearing
  // the error first lets the next test tell them apart.
  SetLastError(ERROR_SUCCESS);
  DWORD n = GetEnvironmentVariableW(L"TOLVARAN_LOGFILE", value, 64);
  *variableSet = n > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  if (n == 0 || n >= 64) return nullptr;
  long long number = std::wcstoll(value, nullptr, 10);
  if (number == 0) return nullptr;
  HANDLE h = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(number));
  if (GetFileType(h) != FILE_TYPE_DISK) return nullptr;
  return h;
}

// Windows handles have only 32 significant bits, so the number fits the %d of the log lines.
int HandleNumber(HANDLE h) { return static_cast<int>(reinterpret_cast<INT_PTR>(h)); }

} // namespace

bool JDebug::isOpen() { return hFile != nullptr && hFile != INVALID_HANDLE_VALUE; }

// Takes no lock: write, print and the trace constructor and destructor hold it around all the
// pieces they put out.
void JDebug::printString(wchar_t const *text, int length) {
  if (!isOpen() || length <= 0) return;
  std::string bytes = EightBit(text, length);
  DWORD written;
  WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void JDebug::printIndent() { printString(Blanks(depth * INDENT)); }

// "%3d [%f] " and the indent: thread, seconds since the last trace event.
void JDebug::printLineHead(double now, int indent) {
  JString head;
  // Must run before mark_time is moved to now, or the time shown would be 0.
  head.set("%3d [%f] ", ThreadId(), now - mark_time);
  printString(head);
  printString(Blanks(indent));
}

void JDebug::Init() {
  std::wstring name = TempFolder() + ExecutableBaseName() + L".log";
  // Leaves one place for the terminator, which the copy below includes.
  if (name.size() >= MAX_PATH) name.resize(MAX_PATH - 1);
  std::wmemcpy(file_name, name.c_str(), name.size() + 1);

  bool variableSet;
  HANDLE inherited = InheritedLogHandle(&variableSet);
  if (inherited) {
    hFile = inherited;
    LogPrintf("Log '%U' connected hFile=%d\n", file_name, HandleNumber(hFile));
    return;
  }
  // An open log is kept only if the variable is absent. A variable that is set but gives no usable
  // handle leads to a newly created file.
  if (!variableSet && isOpen()) return;
  if (isOpen()) CloseHandle(hFile);

  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  // Others may read the log while the program runs.
  HANDLE h = CreateFileW(file_name, GENERIC_WRITE, FILE_SHARE_WRITE | FILE_SHARE_READ, &inheritable,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed creation is stored as null, so the log counts as closed and the next line is dropped.
  hFile = h == INVALID_HANDLE_VALUE ? nullptr : h;
  LogPrintf("Log '%U' created hFile=%d\n", file_name, HandleNumber(hFile));
}

void JDebug::Close() {
  if (!isOpen()) return;
  // Logged while the handle still works; LogPrintf takes and releases the lock itself.
  LogPrintf("Closing logfile\n");
  LogLock lock(true);
  CloseHandle(hFile);
  hFile = nullptr;
}

HANDLE JDebug::getHandle() { return hFile; }

JString JDebug::getLogFileName() { return JString(file_name); }

void JDebug::write(JString const &text, bool indented) {
  LogLock lock(isOpen());
  if (indented) printIndent();
  printString(text);
}

// Indents to the current trace depth, unlike LogPrintf, which writes the text as it is.
void Printf(char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  JDebug::write(text, true);
}

void LogPrintf(char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  JDebug::write(text, false);
}

// ---- trace objects --------------------------------------------------------

JDebug::JDebug(char const *fmt, ...) : number(0), lineDone(false), start(0) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);

  LogLock lock(isOpen());
  double now = get_time();
  number = num_enter++;
  printLineHead(now, depth * INDENT);
  JString enter;
  enter.set("ENTER[%d] ", number);
  printString(enter);
  printString(text);
  mark_time = start = now;
  // Raised after the ENTER line and lowered before the LEAVE line, so both stand in the same
  // column. This happens without an open log too, which keeps the pair balanced.
  ++depth;
  lineDone = EndsWithLineFeed(text);
}

JDebug::~JDebug() {
  LogLock lock(isOpen());
  double now = get_time();
  --depth;
  printLineHead(now, depth * INDENT);
  JString leave;
  leave.set("LEAVE[%d] dt=%f\n", number, now - start);
  printString(leave);
  mark_time = now;
}

void JDebug::print(char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);

  LogLock lock(isOpen());
  double now = get_time();
  // A head is written only at the start of a line: print("a") and then print("b\n") make one line
  // with one head.
  if (lineDone) printLineHead(now, depth * INDENT);
  printString(text);
  lineDone = EndsWithLineFeed(text);
  if (lineDone) mark_time = now;
}

double JDebug::dt() { return get_time() - mark_time; }

// Uses the time since mark_time, which any trace object may have moved. Returns -1 when no time
// has passed, which avoids a division by zero.
double JDebug::rate(double amount) {
  LogLock lock(isOpen());
  double elapsed = get_time() - mark_time;
  return elapsed > 0 ? amount / elapsed : -1;
}
