// Exceptions, message boxes, error texts and the translation of hardware faults.
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <commdlg.h>
#include <float.h>
#include <fstream>
#include <sstream>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>

namespace {

// Checks how failures are reported: message boxes, exception objects, texts for error codes, log
// lines, the fatal exit, and hardware faults turned into TavikException. A recorder notes each box
// and supplies its answer, while log tests take a mark first and then read what was added after
// it. The fatal exit runs in a child process because it ends the process it is called in. The
// fault tests cause real faults and expect a C++ catch to receive them, which holds only for
// threads that have installed the translation.
std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// Every box checked through the recorder must have this flag on top of the type its function asks
// for.
unsigned const TOPMOST = MB_TOPMOST;

class QuellaformApp : public JAppClass {
public:
  JString getAppName() override { return JString(L"Quellaform"); }
};

// No test of this file may leave an application object behind.
class Boxes : public ::testing::Test {
protected:
  // An application object made in a test is a local variable and gone by now, so App must not go
  // on pointing to it.
  void TearDown() override { App = nullptr; }
  BoxRecorder boxes;
};

TEST_F(Boxes, TitlesAndTypesWithoutApplicationObjectOrOwner) {
  App = nullptr;
  // With no active window there is none that a box could take as its owner, so the null owner
  // expected below is well defined.
  ASSERT_EQ(GetActiveWindow(), nullptr);
  struct Case {
    char const *name;
    int (*show)();
    char const *title;
    unsigned type;
    char const *text;
  };
  Case const cases[] = {
      {"ErrorBox(code)", [] { return ErrorBox(ERRCODE(1, 13), "lost %d", 5); }, "Tolvaran (01-0013)",
       MB_TASKMODAL | MB_ICONERROR | MB_OK, "lost 5"},
      {"ErrorBox(window, code)", [] { return ErrorBox(nullptr, ERRCODE(12, 3456), "%s", "x"); },
       "Tolvaran (12-3456)", MB_TASKMODAL | MB_ICONERROR | MB_OK, "x"},
      {"WarnBox(code)", [] { return WarnBox(ERRCODE(2, 7), "careful"); }, "Tolvaran (02-0007)",
       MB_TASKMODAL | MB_ICONWARNING | MB_OK, "careful"},
      {"WarnBox(window, code)", [] { return WarnBox(nullptr, ERRCODE(3, 12345), "w"); }, "Tolvaran (03-12345)",
       MB_TASKMODAL | MB_ICONWARNING | MB_OK, "w"},
      {"WarnBox(buttons, code)", [] { return WarnBox(MB_YESNO | MB_DEFBUTTON2, ERRCODE(4, 1), "go on?"); },
       "Tolvaran (04-0001)", MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL | MB_ICONWARNING, "go on?"},
      {"QuestionBox", [] {
         static JString it("it");
         // %S takes the address of a JString, not the string itself.
         return QuestionBox(nullptr, MB_YESNOCANCEL, "save %S?", &it);
       },
       "Tolvaran", MB_YESNOCANCEL | MB_TASKMODAL | MB_ICONQUESTION, "save it?"},
      {"InfoBox(window)", [] { return InfoBox(nullptr, "%d files", 3); }, "Tolvaran",
       MB_TASKMODAL | MB_ICONINFORMATION | MB_OK, "3 files"},
      {"InfoBox", [] { return InfoBox("done"); }, "Tolvaran", MB_TASKMODAL | MB_ICONINFORMATION | MB_OK, "done"},
      {"MessageBoxW", [] { return MessageBoxW(nullptr, MB_RETRYCANCEL | MB_ICONHAND, "again"); }, "Tolvaran",
       MB_RETRYCANCEL | MB_ICONHAND, "again"},
  };
  // The title pads the first part of the code to two digits and the second to four, so (1, 13)
  // gives 01-0013. A longer number is not cut: (3, 12345) gives 03-12345. Boxes without a code
  // show the name alone. The functions that take no buttons use MB_OK, and MessageBoxW passes its
  // type on without adding a modality or an icon.
  for (auto const &c : cases) {
    boxes.clear();
    // IDNO is not what a box with only an OK button would return by itself, so getting it back
    // shows that the answer is passed through unchanged.
    boxes.answer(IDNO);
    EXPECT_EQ(c.show(), IDNO) << c.name;
    ASSERT_EQ(boxes.count(), 1u) << c.name;
    EXPECT_EQ(boxes.lastTitle(), c.title) << c.name;
    EXPECT_EQ(boxes.lastText(), c.text) << c.name;
    EXPECT_EQ(boxes.last().type, c.type | TOPMOST) << c.name;
    EXPECT_EQ(boxes.last().owner, nullptr) << c.name;
  }
}

TEST_F(Boxes, TitleIsTheApplicationsName) {
  // Nothing here assigns App; creating the object is enough for the titles to use its name.
  QuellaformApp app;
  ErrorBox(ERRCODE(1, 13), "x");
  EXPECT_EQ(boxes.lastTitle(), "Quellaform (01-0013)");
  WarnBox(ERRCODE(1, 2), "x");
  EXPECT_EQ(boxes.lastTitle(), "Quellaform (01-0002)");
  InfoBox("x");
  EXPECT_EQ(boxes.lastTitle(), "Quellaform");
  QuestionBox(nullptr, MB_YESNO, "x");
  EXPECT_EQ(boxes.lastTitle(), "Quellaform");
}

TEST_F(Boxes, ErrorAndWarnBoxShowTheCallersTextAsFormatted) {
  // The formatted text is not taken as a format a second time.
  ErrorBox(ERRCODE(1, 1), "%s", "100%d %S");
  // A second formatting pass would read %d and %S as conversions with no arguments behind them.
  EXPECT_EQ(boxes.lastText(), "100%d %S");
  WarnBox(ERRCODE(1, 1), "%s", "50%s");
  EXPECT_EQ(boxes.lastText(), "50%s");
}

TEST_F(Boxes, PopupMessageShowsSentenceAndTextAndLogsThem) {
  TavikException e(1, "Could not open \"%s\".", "a.opt");
  JString name("b");
  // The mark has to be taken before the call, since LogSince returns what was written after it.
  uint64_t before = LogMark();
  e.popupMessage(ERRCODE(1, 1013), "Could not load option file \"%S\".", &name);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
  // The box puts a blank line between the caller's sentence and the exception's text, while the
  // log joins them with a colon on one line.
  EXPECT_EQ(boxes.lastText(), "Could not load option file \"b\".\n\nCould not open \"a.opt\".");
  EXPECT_EQ(boxes.last().type, MB_TASKMODAL | MB_ICONERROR | MB_OK | TOPMOST);
  EXPECT_EQ(LogSince(before), "Could not load option file \"b\".: Could not open \"a.opt\".\r\n");
}

TEST(TavikException, Constructors) {
  TavikException none;
  EXPECT_EQ(none.kind, 0);
  EXPECT_EQ(none.number, 0);
  EXPECT_EQ(none.code, 0);
  EXPECT_TRUE(none.text.isNull());

  // One number before the format sets only the kind; with two, as below, the second becomes the
  // number. The code stays 0 in both and is filled from a hardware exception record.
  TavikException a(1, "file %s", "x");
  EXPECT_EQ(a.kind, 1);
  EXPECT_EQ(a.number, 0);
  EXPECT_EQ(Text(a.getErrorText()), "file x");

  TavikException b(10, 5, "key %d", 7);
  EXPECT_EQ(b.kind, 10);
  EXPECT_EQ(b.number, 5);
  EXPECT_EQ(b.code, 0);
  EXPECT_EQ(Text(b.text), "key 7");

  TavikException copy(b);
  copy.text += "!";
  EXPECT_EQ(Text(b.text), "key 7"); // deep copy
  copy = a;
  EXPECT_EQ(copy.kind, 1);
  EXPECT_EQ(Text(copy.text), "file x");

  EXCEPTION_RECORD record = {};
  record.ExceptionCode = 0xC0000094;
  record.ExceptionAddress = reinterpret_cast<void *>(static_cast<uintptr_t>(0x1234ABCD));
  // There is no processor context here, so the constructor has to manage with the exception record
  // alone.
  EXCEPTION_POINTERS pointers = {&record, nullptr};
  TavikException hw(7, &pointers);
  EXPECT_EQ(hw.kind, 7);
  EXPECT_EQ(hw.number, 0);
  EXPECT_EQ(static_cast<unsigned>(hw.code), 0xC0000094u);
  // The address is padded to the width of a pointer: 16 - 8 = 8 zeros in a 64-bit build, 8 - 8 = 0
  // in a 32-bit one.
  std::string address = std::string(2 * sizeof(void *) - 8, '0') + "1234ABCD";
  EXPECT_EQ(Text(hw.text), "EXCEPTION_INT_DIVIDE_BY_ZERO(c0000094)\nAddress=" + address);
}

TEST(TavikException, ExceptionCodeNames) {
  struct Case {
    DWORD code;
    char const *name;
  };
  Case const cases[] = {
      {0x80000001, "EXCEPTION_GUARD_PAGE"},
      {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
      {0x80000003, "EXCEPTION_BREAKPOINT"},
      {0x80000004, "EXCEPTION_SINGLE_STEP"},
      {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
      {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
      {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
      {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
      {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
      {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
      {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
      {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
      {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
      {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
      {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
      {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
      {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
      {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
      {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
      {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
      {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
      {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
      {0xE06D7363, "???"},
      {0, "???"},
  };
  for (auto const &c : cases) EXPECT_EQ(Narrow(ExceptionCodeName(c.code)), c.name) << std::hex << c.code;
}

TEST(ErrorTexts, CommonDialogCodes) {
  struct Case {
    DWORD code;
    char const *text;
  };
  Case const cases[] = {
      {0x0000, "CDERR_GENERALCODES."},     {0x0001, "CDERR_STRUCTSIZE."},
      {0x0002, "CDERR_INITIALIZATION."},   {0x0003, "CDERR_NOTEMPLATE."},
      {0x0004, "CDERR_NOHINSTANCE."},      {0x0005, "CDERR_LOADSTRFAILURE."},
      {0x0006, "CDERR_FINDRESFAILURE."},   {0x0007, "CDERR_LOADRESFAILURE."},
      {0x0008, "CDERR_LOCKRESFAILURE."},   {0x0009, "CDERR_MEMALLOCFAILURE."},
      {0x000A, "CDERR_MEMLOCKFAILURE."},   {0x000B, "CDERR_NOHOOK."},
      {0x000C, "CDERR_REGISTERMSGFAIL."},  {0xFFFF, "CDERR_DIALOGFAILURE."},
      {0x1000, "PDERR_PRINTERCODES."},     {0x1001, "PDERR_SETUPFAILURE."},
      {0x1002, "PDERR_PARSEFAILURE."},     {0x1003, "PDERR_RETDEFFAILURE."},
      {0x1004, "PDERR_LOADDRVFAILURE."},   {0x1005, "PDERR_GETDEVMODEFAIL."},
      {0x1006, "PDERR_INITFAILURE."},      {0x1007, "PDERR_NODEVICES."},
      {0x1008, "PDERR_NODEFAULTPRN."},     {0x1009, "PDERR_DNDMMISMATCH."},
      {0x100A, "PDERR_CREATEICFAILURE."},  {0x100B, "PDERR_PRINTERNOTFOUND."},
      {0x100C, "PDERR_DEFAULTDIFFERENT."}, {0x2000, "CFERR_CHOOSEFONTCODES."},
      {0x2001, "CFERR_NOFONTS."},          {0x2002, "CFERR_MAXLESSTHANMIN."},
      {0x3000, "FNERR_FILENAMECODES."},    {0x3001, "FNERR_SUBCLASSFAILURE."},
      {0x3002, "FNERR_INVALIDFILENAME."},  {0x3003, "FNERR_BUFFERTOOSMALL."},
      {0x4000, "FRERR_FINDREPLACECODES."}, {0x4001, "FRERR_BUFFERLENGTHZERO."},
      {0x5000, "CCERR_CHOOSECOLORCODES."}, {0x000D, "D"},
      {0x100D, "100D"},                    {0x1234, "1234"},
      {0xABCDEF, "ABCDEF"},                {0xFFFFFFFF, "FFFFFFFF"},
  };
  // Known codes give their name with a full stop. Others are written as upper-case hexadecimal
  // without prefix or padding, so 0x000D gives "D".
  for (auto const &c : cases) EXPECT_EQ(Narrow(GetCommDlgError(c.code)), c.text) << std::hex << c.code;

  // Unknown codes share one buffer of the process.
  wchar_t const *first = GetCommDlgError(0x1234);
  // The second call overwrites the text of the first, so first now reads 4321. A caller that needs
  // the text of an unknown code for longer has to copy it before the next call.
  EXPECT_EQ(GetCommDlgError(0x4321), first);
  EXPECT_EQ(Narrow(first), "4321");
  EXPECT_EQ(Narrow(GetCommDlgError()), Narrow(GetCommDlgError(CommDlgExtendedError())));
}

// The system's own text, with its line breaks dropped.
std::string SystemText(DWORD number) {
  wchar_t buffer[1024];
  // Inserts are ignored because some system messages contain placeholders such as %1 and no
  // arguments are supplied. On failure n is 0 and the result is an empty string.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, number,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 1024, nullptr);
  std::string text;
  for (DWORD i = 0; i < n; ++i)
    if (buffer[i] != L'\r' && buffer[i] != L'\n') text += static_cast<char>(buffer[i]);
  return text;
}

TEST(ErrorTexts, Win32ErrorTextsOnOneLine) {
  std::string missingFile = Text(GetWin32Error(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(missingFile.empty());
  EXPECT_EQ(missingFile.find_first_of("\r\n"), std::string::npos);
  // The expected text is asked from the system, since its wording depends on the installed
  // language.
  EXPECT_EQ(missingFile, SystemText(ERROR_FILE_NOT_FOUND));

  SetLastError(ERROR_ACCESS_DENIED);
  // Without an argument the function uses the thread's last error, set on the line above.
  EXPECT_EQ(Text(GetWin32Error()), SystemText(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Text(GetWin32Error(0x2FFFFFF0)), ""); // the system has none
}

TEST(ErrorTexts, PrintWin32ErrorWritesTheLastErrorToTheLog) {
  uint64_t before = LogMark();
  // Set after the mark is taken, because any system call made in between could replace the last
  // error.
  SetLastError(ERROR_FILE_NOT_FOUND);
  PrintWin32Error("open:");
  EXPECT_EQ(LogSince(before), "open: " + SystemText(ERROR_FILE_NOT_FOUND) + "\r\n");

  before = LogMark();
  SetLastError(0x2FFFFFF0);
  PrintWin32Error("nothing:");
  // When the system has no text for the number, nothing is logged, not even the caller's prefix.
  EXPECT_EQ(LogSince(before), "");
}

TEST(Fatal, ShowsFileAndLineThenEndsTheProcess) {
  TempDir temp;
  std::wstring report = temp.file(L"fatal.txt");
  // The probe writes the title, type and text of its box to the report file, separated by bars.
  // Both paths are quoted because they may contain spaces.
  ProgramResult run = RunProgram(Quoted(TestBinDir() + L"\\fatal_probe.exe") + L" " + Quoted(report));
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 3u);
  std::ifstream in(report.c_str());
  std::stringstream shown;
  shown << in.rdbuf();
  EXPECT_EQ(shown.str(), "Tolvaran|" + std::to_string(MB_ICONSTOP | MB_SYSTEMMODAL) + "|FILE: probe.cpp LINE: 12 broken 5");
}

// ---- hardware faults -------------------------------------------------------

volatile int zero = 0;
// The pointer itself is volatile, not the int it points to, so the compiler cannot assume that it
// is null and drop the access.
int *volatile nowhere = nullptr;

// Kept out of line so that the fault happens in a frame of its own, which the exception has to
// unwind.
__attribute__((noinline)) int Divide(int a, int b) { return a / b; }

// The text's address is the faulting instruction's, inside this program.
void ExpectFaultText(TavikException const &e, char const *head) {
  std::string text = Text(e.text);
  std::string prefix = std::string(head) + "\nAddress=";
  ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
  std::string digits = text.substr(prefix.size());
  // Two hexadecimal digits for each byte of a pointer, so 16 or 8 depending on the build.
  ASSERT_EQ(digits.size(), 2 * sizeof(void *)) << text;
  EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
  void *address = reinterpret_cast<void *>(static_cast<uintptr_t>(std::stoull(digits, nullptr, 16)));
  // Stays null if the lookup fails, which then differs from the program's own handle and fails the
  // test.
  HMODULE module = nullptr;
  // The first flag makes the call take an address instead of a name. The second leaves the
  // module's reference count alone, so nothing has to be released.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<wchar_t const *>(address), &module);
  EXPECT_EQ(module, GetModuleHandleW(nullptr)) << text;
}

TEST(HardwareFaults, IntegerDivisionByZeroBecomesKind7Repeatedly) {
  // One catch is not enough: the translation must still work after an earlier fault has been
  // handled.
  for (int i = 0; i < 3; ++i) {
    try {
      int r = 10 / zero;
      // Reached only if no fault occurred; using r also keeps the division from being dropped as
      // unused.
      ADD_FAILURE() << "no fault, r=" << r;
    } catch (TavikException &e) {
      EXPECT_EQ(e.kind, 7);
      EXPECT_EQ(e.number, 0);
      EXPECT_EQ(static_cast<unsigned>(e.code), 0xC0000094u);
      ExpectFaultText(e, "EXCEPTION_INT_DIVIDE_BY_ZERO(c0000094)");
    }
  }
}

TEST(HardwareFaults, AccessViolationBecomesKind7Repeatedly) {
  for (int i = 0; i < 3; ++i) {
    try {
      *nowhere = 1;
      ADD_FAILURE() << "no fault";
    } catch (TavikException &e) {
      EXPECT_EQ(static_cast<unsigned>(e.code), 0xC0000005u);
      ExpectFaultText(e, "EXCEPTION_ACCESS_VIOLATION(c0000005)");
    }
    // The write above and this read are separate cases, but both must arrive with the same code.
    try {
      int r = *nowhere;
      ADD_FAILURE() << "no fault, r=" << r;
    } catch (TavikException &e) {
      EXPECT_EQ(static_cast<unsigned>(e.code), 0xC0000005u);
    }
  }
}

TEST(HardwareFaults, FaultInACalledFunctionUnwindsThroughIt) {
  struct Guard {
    int *destroyed;
    // Runs only if the stack is properly unwound, so the count of 3 at the end shows that each of
    // the three faults destroyed its guard.
    ~Guard() { ++*destroyed; }
  };
  int destroyed = 0;
  for (int i = 0; i < 3; ++i) {
    try {
      Guard g{&destroyed};
      // The first round divides 0 by 0, which for integers raises the same fault as 1 / 0 and 2 /
      // 0.
      Divide(i, zero);
      ADD_FAILURE() << "no fault";
    } catch (TavikException &e) {
      EXPECT_EQ(static_cast<unsigned>(e.code), 0xC0000094u);
    }
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(HardwareFaults, CallThroughANullPointerBecomesKind7) {
  void (*volatile nothing)() = nullptr;
  for (int i = 0; i < 2; ++i) {
    try {
      nothing();
      ADD_FAILURE() << "no fault";
    } catch (TavikException &e) {
      EXPECT_EQ(static_cast<unsigned>(e.code), 0xC0000005u);
      // Only the start of the text is compared. The faulting address is the null target of the
      // call and not inside this program, so ExpectFaultText would not fit.
      EXPECT_EQ(Text(e.text).rfind("EXCEPTION_ACCESS_VIOLATION(c0000005)\nAddress=", 0), 0u) << Text(e.text);
    }
  }
}

TEST(HardwareFaults, UnmaskedFloatingPointDivisionBecomesKind7) {
  volatile double nothing = 0.0;
  // A mask of 0 changes nothing and only reads the current control word, which is put back after
  // each round.
  unsigned saved = _controlfp(0, 0);
  for (int i = 0; i < 2; ++i) {
    // Old status flags are cleared first, since one still set could raise a fault as soon as its
    // exception is unmasked.
    _clearfp();
    // A set bit masks an exception, so taking _EM_ZERODIVIDE out of the saved value makes a
    // division by zero fault instead of giving infinity.
    _controlfp(saved & ~static_cast<unsigned>(_EM_ZERODIVIDE), _MCW_EM);
    unsigned code = 0;
    try {
      volatile double r = 1.0 / nothing;
      (void)r;
      volatile double again = r + 1.0; // the x87 unit reports at its next instruction
      (void)again;
    } catch (TavikException &e) {
      code = static_cast<unsigned>(e.code);
    }
    // Cleared again before the mask is restored, so that this round's flag does not carry over
    // into the next round or later arithmetic.
    _clearfp();
    _controlfp(saved, _MCW_EM);
    // Any of the three codes passes; the first is the one the name table lists as
    // EXCEPTION_FLT_DIVIDE_BY_ZERO. If no fault came, code is still 0 and the check fails.
    EXPECT_TRUE(code == 0xC000008E || code == 0xC00002B5 || code == 0xC00002B4) << std::hex << code;
  }
  volatile double one = 1.0;
  EXPECT_EQ(one / 4, 0.25); // arithmetic goes on as before
}

TEST(HardwareFaults, OtherExceptionsPassUntouched) {
  // An ordinary C++ exception has to reach its catch clause with its own type, and a
  // TavikException thrown by hand keeps its kind instead of becoming kind 7.
  EXPECT_THROW(throw std::runtime_error("plain"), std::runtime_error);
  try {
    throw TavikException(1, "mine");
  } catch (TavikException &e) {
    EXPECT_EQ(e.kind, 1);
  }
  // The system's own probing of a pointer catches its fault itself.
  EXPECT_TRUE(IsBadReadPtr(nullptr, 4));
  EXPECT_TRUE(IsBadWritePtr(nowhere, 4));
}

// A fault on a thread that did not ask for translation reaches the handlers
// after the translator as it was.
std::atomic<DWORD> seenOnOtherThread{0};
// Written by the test before the thread is resumed, so the watcher can already tell the threads
// apart when the fault arrives.
DWORD otherThreadId;
std::atomic<bool> skipped{false};

// The watcher jumps here instead of calling, so there is no valid return address on the stack.
// Ending the thread avoids ever returning.
void SkipFault() {
  skipped = true;
  ExitThread(0);
}

// Notes the code of the other thread's fault and then redirects that thread to SkipFault. Without
// the redirect, continuing would run the same division and fault again. Faults of any other thread
// are passed on untouched.
LONG CALLBACK WatchOtherThread(EXCEPTION_POINTERS *p) {
  if (GetCurrentThreadId() != otherThreadId) return EXCEPTION_CONTINUE_SEARCH;
  seenOnOtherThread = p->ExceptionRecord->ExceptionCode;
#ifdef _WIN64
  // At entry a function expects the stack as a call leaves it: aligned to 16, less the 8 bytes of
  // a return address. A pointer ending in A8 is rounded down to A0 and becomes 98.
  p->ContextRecord->Rsp = (p->ContextRecord->Rsp & ~static_cast<DWORD64>(15)) - 8;
  p->ContextRecord->Rip = reinterpret_cast<DWORD64>(&SkipFault);
#else
  // The same for 32 bits, where a return address takes 4 bytes.
  p->ContextRecord->Esp = (p->ContextRecord->Esp & ~static_cast<DWORD>(15)) - 4;
  p->ContextRecord->Eip = reinterpret_cast<DWORD>(&SkipFault);
#endif
  // Resumes the thread with the changed context, that is, in SkipFault.
  return EXCEPTION_CONTINUE_EXECUTION;
}

DWORD WINAPI DivideOnThisThread(void *) {
  otherThreadId = GetCurrentThreadId();
  return Divide(1, zero);
}

TEST(HardwareFaults, OnlyTheInstallingThreadIsTranslated) {
  // The 0 puts the watcher at the end of the chain, so it sees only what the translator has let
  // pass.
  PVOID watcher = AddVectoredExceptionHandler(0, WatchOtherThread);
  // Created suspended so that its id can be stored before it runs into the fault.
  HANDLE thread = CreateThread(nullptr, 0, DivideOnThisThread, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  otherThreadId = GetThreadId(thread);
  ResumeThread(thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  // Removed before the checks, so that the watcher takes no part in later tests.
  RemoveVectoredExceptionHandler(watcher);
  EXPECT_EQ(seenOnOtherThread.load(), 0xC0000094u);
  EXPECT_TRUE(skipped.load());
}

TEST(HardwareFaults, AnotherThreadCanAskForTranslation) {
  std::atomic<unsigned> code{0};
  std::thread worker([&code] {
    // Installation applies to the calling thread, so it has to happen inside the worker and before
    // the division.
    TavikException::installSEH();
    try {
      Divide(2, zero);
    } catch (TavikException &e) {
      // The worker only stores the code. The check waits until after join, when the value is
      // certain to have been written.
      code = static_cast<unsigned>(e.code);
    }
  });
  worker.join();
  EXPECT_EQ(code.load(), 0xC0000094u);
}

} // namespace
