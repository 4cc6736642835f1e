// The log: its bytes, trace lines, the lock, and a child writing into its
// parent's log through TOLVARAN_LOGFILE.
#include <gtest/gtest.h>
#include <tavik/jdebug.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <regex>
#include <stdexcept>

namespace {

// Reads the file from the given offset to its end. The log may still be open for writing, and
// without FILE_SHARE_WRITE the open would then fail. A file that cannot be opened yields
// "(missing)", which shows up in the failed comparison.
std::string ReadAll(std::wstring const &path, LONGLONG from = 0) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "(missing)";
  LARGE_INTEGER at;
  at.QuadPart = from;
  SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  std::string out;
  char buffer[4096];
  DWORD n;
  while (ReadFile(h, buffer, sizeof buffer, &n, nullptr) && n) out.append(buffer, n);
  CloseHandle(h);
  return out;
}

std::wstring LogPath() { return static_cast<wchar_t *>(JDebug::getLogFileName()); }

// What this process wrote to its log since the mark was made.
class LogMark {
public:
  // Remembers the log's length now, so written() returns just what was added after it and earlier
  // tests' output does not matter.
  LogMark() : offset(size()) {}
  std::string written() const { return ReadAll(LogPath(), offset); }

private:
  static LONGLONG size() {
    // Zeroed first, so a log that cannot be queried counts as empty.
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(LogPath().c_str(), GetFileExInfoStandard, &data);
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }
  LONGLONG offset;
};

// GetTempPathW returns the length without the terminator, and the path ends in a backslash, so
// callers append a file name directly.
std::wstring TempFolder() {
  wchar_t folder[MAX_PATH];
  DWORD n = GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder, n);
}

TEST(Log, FileIsNamedAfterTheProgramInTheTemporaryFolder) {
  EXPECT_EQ(Narrow(LogPath()), Narrow(TempFolder() + L"tavik_jdebug_test.log"));
  EXPECT_NE(JDebug::getHandle(), nullptr);
  // The handle number after "hFile=" differs from run to run, so only the text up to it is
  // compared.
  std::string head = ReadAll(LogPath()).substr(0, 200);
  std::string created = "Log '" + Narrow(LogPath()) + "' created hFile=";
  EXPECT_EQ(head.compare(0, created.size(), created), 0) << head;
}

// Each line feed becomes two bytes. Characters up to U+00FF keep their value as one byte, and
// those above become a dot: U+0100 is the first that no longer fits.
TEST(Log, TextIsEightBitWithCarriageReturns) {
  struct Case {
    wchar_t const *text;
    std::string bytes;
  };
  Case const cases[] = {
      {L"a\nb", std::string("a\r\nb")},
      {L"\x00e9\x4e2d\x0100\x00ff", std::string("\xe9..\xff")},
      {L"line\n\n", std::string("line\r\n\r\n")},
      {L"", std::string()},
  };
  for (auto const &c : cases) {
    LogMark mark;
    LogPrintf("%U", c.text);
    EXPECT_EQ(mark.written(), c.bytes) << Narrow(c.text);
  }
}

TEST(Log, PrintfIndentsByTheTraceDepthAndLogPrintfDoesNot) {
  LogMark mark;
  Printf("top %d\n", 1);
  {
    JDebug trace("scope\n");
    Printf("inside\n");
    LogPrintf("plain\n");
  }
  std::string log = mark.written();
  // Outside any trace object the depth is 0, so this line has no indent; inside one, Printf adds
  // two spaces.
  EXPECT_EQ(log.compare(0, 7, "top 1\r\n"), 0) << log;
  EXPECT_NE(log.find("\r\n  inside\r\nplain\r\n"), std::string::npos) << log;
}

// One parsed trace line. indent counts spaces, two for each level of nesting, and rest is the text
// after the bracketed number.
struct TraceLine {
  int thread;
  double seconds;
  int indent;
  std::string word; // ENTER or LEAVE
  int number;
  std::string rest;
};

// "%3d [%f] <indent>ENTER[%d] text" and "... LEAVE[%d] dt=%f".
std::vector<TraceLine> TraceLines(std::string const &log) {
  std::vector<TraceLine> lines;
  // One space after the closing bracket is a separator and stays outside the third group, so three
  // spaces there mean an indent of 2.
  std::regex pattern(R"( *(\d+) \[(\d+\.\d{6})\] ( *)(ENTER|LEAVE)\[(\d+)\] (.*))");
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find("\r\n", start);
    // A last line without a line end is taken up to the end of the log; start then passes the size
    // and the loop stops.
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    std::smatch m;
    // The whole line has to match, so ordinary output such as "top 1" is skipped.
    if (std::regex_match(line, m, pattern))
      lines.push_back({std::stoi(m[1]), std::stod(m[2]), static_cast<int>(m[3].length()), m[4], std::stoi(m[5]),
                       m[6]});
    start = end + 2;
  }
  return lines;
}

TEST(Log, NestedTraceObjectsWriteEnterAndLeaveLines) {
  LogMark mark;
  {
    JDebug outer("outer %d\n", 1);
    // Destroyed before outer, as locals go in reverse order, which gives the order of the two
    // LEAVE lines.
    JDebug inner("inner\n");
  }
  auto lines = TraceLines(mark.written());
  ASSERT_EQ(lines.size(), 4u) << mark.written();
  // The numbering runs on through the process, so tests that ran earlier shift it; only the step
  // from outer to inner is fixed.
  int first = lines[0].number;
  struct Expect {
    char const *word;
    int indent;
    int number;
  };
  Expect const expected[] = {{"ENTER", 0, first}, {"ENTER", 2, first + 1}, {"LEAVE", 2, first + 1},
                             {"LEAVE", 0, first}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].word, expected[i].word) << i;
    EXPECT_EQ(lines[i].indent, expected[i].indent) << i;
    EXPECT_EQ(lines[i].number, expected[i].number) << i;
    EXPECT_EQ(lines[i].thread, static_cast<int>(GetCurrentThreadId())) << i;
    EXPECT_GE(lines[i].seconds, 0) << i;
  }
  EXPECT_EQ(lines[0].rest, "outer 1");
  EXPECT_EQ(lines[1].rest, "inner");
  EXPECT_TRUE(std::regex_match(lines[2].rest, std::regex(R"(dt=\d+\.\d{6})"))) << lines[2].rest;
  // The outer scope lasted at least as long as the inner one.
  EXPECT_GE(std::stod(lines[3].rest.substr(3)), std::stod(lines[2].rest.substr(3)));
}

// The text "open" has no line end, so the first print goes on behind it. That print ends the line,
// so the next one begins with thread, time and an indent of two spaces.
TEST(Log, PrintContinuesALineOrStartsOneWithTheLineHead) {
  LogMark mark;
  {
    JDebug trace("open");
    trace.print(" more\n");
    trace.print("next %s\n", "line");
  }
  std::string log = mark.written();
  std::regex pattern(R"( *\d+ \[\d+\.\d{6}\] ENTER\[\d+\] open more\r\n *\d+ \[\d+\.\d{6}\]   next line\r\n)"
                     R"( *\d+ \[\d+\.\d{6}\] LEAVE\[\d+\] dt=\d+\.\d{6}\r\n)");
  EXPECT_TRUE(std::regex_match(log, pattern)) << log;
}

// The LEAVE line of mark is the last trace event, and the time counts from there. dt must not
// restart the count: rate, called later, divides by a slightly longer time and so cannot exceed
// 1000 / elapsed, whereas a restart would make it far larger.
TEST(Log, RateIsPerSecondSinceTheLastTraceEvent) {
  { JDebug mark("mark\n"); }
  Sleep(20);
  double elapsed = JDebug::dt();
  double rate = JDebug::rate(1000);
  EXPECT_GT(elapsed, 0.0);
  EXPECT_GT(rate, 0.0);
  EXPECT_LE(rate, 1000 / elapsed); // measured a little later than dt
}

TEST(Mutex, ScopedLockCountsOnItsOwnerAndLeavesOnExceptions) {
  JMutex lock;
  EXPECT_EQ(lock.getCount(), 0);
  lock.enter();
  lock.enter(); // the same thread may enter again
  // Each enter counts, so two calls to leave are needed before another thread could get in.
  EXPECT_EQ(lock.getCount(), 2);
  lock.leave();
  lock.leave();
  {
    // Built from a pointer, the object enters the lock it is given and leaves it in its
    // destructor; the count is read on that lock, not on the scoped object.
    JMutex scoped(&lock);
    EXPECT_EQ(lock.getCount(), 1);
  }
  EXPECT_EQ(lock.getCount(), 0);
  try {
    JMutex scoped(&lock);
    // Unwinding destroys scoped before the handler runs, which is what brings the count back to 0.
    throw std::runtime_error("leave");
  } catch (std::runtime_error &) {
  }
  EXPECT_EQ(lock.getCount(), 0);
}

// Handed to the thread by address and kept on the test's stack, so the test has to outlast the
// thread.
struct LockAndSignal {
  JMutex *lock;
  HANDLE entered;
};

// Signals only once the lock is held, so the event proves that the thread got in.
DWORD WINAPI EnterAndSignal(void *p) {
  auto *s = static_cast<LockAndSignal *>(p);
  JMutex scoped(s->lock);
  SetEvent(s->entered);
  return 0;
}

TEST(Mutex, KeepsOtherThreadsOut) {
  JMutex lock;
  lock.enter();
  // A manual-reset event, initially not set; the lock is already held, so the new thread has to
  // block.
  LockAndSignal shared = {&lock, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE thread = CreateThread(nullptr, 0, EnterAndSignal, &shared, 0, nullptr);
  // Only a bound against hanging: the other thread must still be waiting.
  EXPECT_EQ(WaitForSingleObject(shared.entered, 100), static_cast<DWORD>(WAIT_TIMEOUT));
  // Has to come before the endless wait below, or both threads would wait for each other.
  lock.leave();
  EXPECT_EQ(WaitForSingleObject(shared.entered, INFINITE), WAIT_OBJECT_0);
  // The thread may still be leaving the lock after its signal; lock and shared must not go out of
  // scope until it has ended.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(shared.entered);
}

// ---- a child writing into its parent's log --------------------------------

class ChildLog : public ::testing::Test {
protected:
  // Removes the log of an earlier run, which could otherwise pass for one this child wrote.
  void SetUp() override {
    childLog = TempFolder() + L"log_child.log";
    DeleteFileW(childLog.c_str());
  }
  // Sets the variable for the child; inherit says whether it also receives this process's
  // inheritable handles.
  ProgramResult runChild(std::wstring const &variable, bool inherit) {
    EnvChanges env;
    env.push_back({L"TOLVARAN_LOGFILE", variable});
    return RunProgram(Quoted(TestBinDir() + L"\\log_child.exe"), env, inherit);
  }
  // The child's own part: its line and its two nested traces, numbered from 1.
  void expectChildLines(std::string const &log) {
    // A failed ASSERT in this helper returns from the helper alone, and the calling test goes on.
    EXPECT_NE(log.find("child line 1\r\n"), std::string::npos) << log;
    auto lines = TraceLines(log);
    ASSERT_EQ(lines.size(), 4u) << log;
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].indent, 2);
    EXPECT_EQ(lines[3].indent, 0);
    std::string closing = "Closing logfile\r\n";
    // Keeps the subtraction below from wrapping around when the log is shorter than the closing
    // line.
    ASSERT_GE(log.size(), closing.size());
    EXPECT_EQ(log.substr(log.size() - closing.size()), closing);
  }
  std::wstring childLog;
};

TEST_F(ChildLog, WritesIntoTheInheritedHandle) {
  TempDir temp;
  std::wstring parentFile = temp.file(L"parent.log");
  // The handle itself must be marked inheritable, and runChild must pass true as well; either one
  // alone would leave the child without it.
  SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
  HANDLE h = CreateFileW(parentFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                         CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written;
  WriteFile(h, "parent\r\n", 8, &written, nullptr);
  // An inherited handle has the same value in the child, so its number is enough to name it there.
  // Windows handles fit in 32 bits, so the cast loses nothing.
  int number = static_cast<int>(reinterpret_cast<INT_PTR>(h));

  ProgramResult run = runChild(std::to_wstring(number), true);
  CloseHandle(h);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);

  std::string log = ReadAll(parentFile);
  // Both handles share one file position, so the child continues right after the parent's 8 bytes.
  // The line names the child's usual log file although the text goes elsewhere.
  std::string connected =
      "parent\r\nLog '" + Narrow(childLog) + "' connected hFile=" + std::to_string(number) + "\r\n";
  EXPECT_EQ(log.compare(0, connected.size(), connected), 0) << log;
  expectChildLines(log);
  EXPECT_EQ(GetFileAttributesW(childLog.c_str()), INVALID_FILE_ATTRIBUTES) << "the child made its own log";
}

TEST_F(ChildLog, ZeroOrAStaleHandleGivesTheChildItsOwnFile) {
  // A number that names no open file of the child (a variable left over from
  // further up) must not send the log anywhere else.
  for (wchar_t const *variable : {L"0", L"4000", L"junk"}) {
    // Each round needs a fresh start, or the file from the previous value would satisfy the
    // checks.
    DeleteFileW(childLog.c_str());
    ProgramResult run = runChild(variable, false);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
    std::string log = ReadAll(childLog);
    std::string created = "Log '" + Narrow(childLog) + "' created hFile=";
    EXPECT_EQ(log.compare(0, created.size(), created), 0) << Narrow(variable) << ": " << log;
    expectChildLines(log);
  }
}

TEST_F(ChildLog, IsCreatedAnewAtStart) {
  HANDLE h = CreateFileW(childLog.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written;
  WriteFile(h, "old contents\r\n", 14, &written, nullptr);
  // Opened with no sharing, so the child could not open its log while this handle exists.
  CloseHandle(h);
  ProgramResult run = runChild(L"", false);
  ASSERT_TRUE(run.ended);
  std::string log = ReadAll(childLog);
  EXPECT_EQ(log.find("old contents"), std::string::npos) << log;
  EXPECT_EQ(log.compare(0, 5, "Log '"), 0) << log;
}

} // namespace
