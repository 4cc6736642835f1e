// The log of the process (one file per program, 8-bit text with CRLF line ends),
// trace objects that write ENTER/LEAVE lines, and JMutex, the toolkit's lock.
#pragma once
#include <tavik/jstring.h>

// Appends formatted text to the log under its lock; Printf indents it by the
// current trace depth, LogPrintf does not.
TAVIK_API void Printf(char const *fmt, ...);
TAVIK_API void LogPrintf(char const *fmt, ...);

// A critical section held directly (enter/leave) or, built on another lock,
// for the scope of the object.
class TAVIK_API JMutex {
public:
  JMutex();
  explicit JMutex(JMutex *other); // enters other's section until destroyed
  ~JMutex();
  JMutex(JMutex const &) = delete;
  JMutex &operator=(JMutex const &) = delete;

  void enter();
  void leave();
  int getCount() const { return count; }

private:
  CRITICAL_SECTION section;
  JMutex *owner;
  int count;
};

// The log's state is process-wide; an instance is a trace object whose life is
// written as an ENTER line at construction and a LEAVE line at destruction.
class TAVIK_API JDebug {
public:
  JDebug(char const *fmt, ...);
  ~JDebug();
  JDebug(JDebug const &) = delete;
  JDebug &operator=(JDebug const &) = delete;

  // More text inside the traced scope; a new line gets the trace line head.
  void print(char const *fmt, ...);
  // Seconds since the last trace event of the process.
  static double dt();
  // amount per second since the last trace event; -1 when no time has passed.
  static double rate(double amount);

  static void Init();
  static void Close();
  static HANDLE getHandle();
  static JString getLogFileName();
  // Under the lock: the current indent when asked, then the text (Printf, LogPrintf).
  static void write(JString const &text, bool indented);

  static int const INDENT = 2;
  static double mark_time;
  static JMutex debug_mutex;

private:
  static void printString(wchar_t const *text, int length);
  static void printString(JString const &text) { printString(text, text.length()); }
  static void printIndent();
  static void printLineHead(double now, int indent);
  static bool isOpen();

  static HANDLE hFile;
  static wchar_t file_name[MAX_PATH];
  static int depth;
  static int num_enter;

  int number;
  bool lineDone;
  double start;
};


