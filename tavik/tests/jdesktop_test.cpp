/*
 * Checks the toolkit's desktop helpers by their results, by recorded message boxes and by the
 * bytes of a written shortcut, without opening windows of its own. Texts such as time zone names
 * and editor command lines are compared with tables, and refused editor starts are confirmed by
 * counting this process's children. The wait cursor tests share one count for the whole process,
 * so each has to bring it back to zero before the next one starts. The search for modified windows
 * runs on objects that have no native window and count how often they are asked.
 */
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jdesktop.h>
#include <tavik/jwaitcursor.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <objbase.h>
#include <shlobj.h>
#include <string>
#include <tlhelp32.h>

namespace {

// Makes a copy that gtest can compare and print.
std::wstring W(JString const &s) { return static_cast<wchar_t const *>(s); }

// An offset without a name gets four blanks in its place, so 5 gives "    (GMT+5)". Zero is
// written with a plus sign.
TEST(GetTimeZoneString, NamesAndOffsets) {
  struct Case {
    int hours;
    char const *text;
  } cases[] = {
      {-9, "AKST (GMT-9)"}, {-8, "PST (GMT-8)"}, {-7, "PDT (GMT-7)"}, {-6, "MDT (GMT-6)"}, {-5, "EST (GMT-5)"},
      {-4, "EDT (GMT-4)"},  {-3, "ADT (GMT-3)"}, {0, "GMT (GMT+0)"},  {1, "BST (GMT+1)"},  {2, "EET (GMT+2)"},
      {3, "MSK (GMT+3)"},   {4, "MSD (GMT+4)"},  {8, "WST (GMT+8)"},  {9, "CST (GMT+9)"},  {5, "    (GMT+5)"},
      {-1, "    (GMT-1)"},  {12, "    (GMT+12)"}, {-10, "    (GMT-10)"},
  };
  for (auto &c : cases) EXPECT_EQ(W(GetTimeZoneString(c.hours)), W(JString(c.text))) << c.hours;
}

// The program is quoted only when its path has a blank, the file whenever there is one. In the
// last case the final backslash is doubled: a single one before the closing quote would make
// argument parsing read that quote as part of the name. An empty and a null file both give the
// program alone.
TEST(EditorCommandLine, FileIsOneQuotedArgument) {
  struct Case {
    wchar_t const *program;
    wchar_t const *file;
    wchar_t const *line;
  } cases[] = {
      {L"notepad", L"C:\\My Files\\a b.txt", L"notepad \"C:\\My Files\\a b.txt\""},
      {L"wordpad", L"C:\\x.txt", L"wordpad \"C:\\x.txt\""},
      {L"notepad", L"", L"notepad"},
      {L"notepad", nullptr, L"notepad"},
      {L"C:\\Program Files\\ed.exe", L"f.txt", L"\"C:\\Program Files\\ed.exe\" \"f.txt\""},
      {L"notepad", L"C:\\dir\\", L"notepad \"C:\\dir\\\\\""},
  };
  for (auto &c : cases) EXPECT_EQ(W(EditorCommandLine(c.program, c.file)), c.line) << Narrow(c.line);
}

// Walks a snapshot of the running processes and counts those whose parent is this one. The tests
// compare two such counts, so children that were already there do no harm.
int ChildProcessCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  // Process32FirstW fails unless the size is filled in first.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry))
    if (entry.th32ParentProcessID == GetCurrentProcessId()) ++count;
  CloseHandle(snap);
  return count;
}

TEST(StartEditor, MissingRequiredFileGivesTheErrorBox) {
  TempDir tmp;
  std::wstring missing = tmp.file(L"no such file.txt");
  int children = ChildProcessCount();
  // Both functions have the same signature, so one loop covers them. The box recorder is created
  // anew in each round, which is why the count is 1 both times.
  for (auto start : {&StartNotePad, &StartWordPad}) {
    BoxRecorder boxes;
    EXPECT_FALSE(start(missing.c_str(), true));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, L"File \"" + missing + L"\" does not exist.");
    std::wstring title = boxes.last().title;
    // The ending has ten characters: a blank, two brackets and the seven of 01-1021. Only the end
    // is compared, so the rest of the title may vary.
    EXPECT_EQ(title.substr(title.size() - 10), L" (01-1021)") << Narrow(title);
    EXPECT_TRUE(boxes.last().type & MB_ICONERROR);
  }
  EXPECT_EQ(ChildProcessCount(), children) << "no editor was started";
}

TEST(CreateLink, WritesAMaximizedShortcut) {
  TempDir tmp;
  std::wstring target = TestBinDir() + L"\\start_probe.exe";
  std::wstring linkFile = tmp.file(L"Probe.lnk");
  // This test starts COM for itself only after the call. The arguments contain quotes and a blank,
  // which have to come through unchanged.
  HRESULT hr = CreateLink(target.c_str(), linkFile.c_str(), L"The probe", L"project:\"C:\\P 1\"");
  ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;

  // The shell link header: size 0x4C, the link class, and the show command at 0x3C
  // (read from the bytes: Wine's link object does not load it back).
  std::vector<uint8_t> bytes = ReadFileBytes(linkFile);
  ASSERT_GE(bytes.size(), 0x4Cu);
  ByteWriter header;
  // The first 20 bytes: 4 for the size, then 16 for the class id, whose first three parts are
  // stored as little-endian numbers and whose last eight are stored byte by byte.
  header.u32(0x4C).u32(0x00021401).u16(0).u16(0).bytes({0xC0, 0, 0, 0, 0, 0, 0, 0x46});
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), header.get()) << HexDump(bytes, 0, 20);
  // SW_SHOWMAXIMIZED is 3, stored in four bytes. The size check above makes sure that the range up
  // to 0x40 exists.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 0x3C, bytes.begin() + 0x40), ByteWriter().u32(3).get());

  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  IShellLinkW *link = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void **>(&link))));
  IPersistFile *file = nullptr;
  link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
  ASSERT_TRUE(SUCCEEDED(file->Load(linkFile.c_str(), STGM_READ)));
  wchar_t text[MAX_PATH] = {};
  link->GetPath(text, MAX_PATH, nullptr, 0);
  // Paths on Windows do not depend on case, so a different spelling of the same path is accepted.
  EXPECT_EQ(_wcsicmp(text, target.c_str()), 0) << Narrow(text);
  link->GetArguments(text, MAX_PATH);
  EXPECT_STREQ(text, L"project:\"C:\\P 1\"");
  link->GetDescription(text, MAX_PATH);
  EXPECT_STREQ(text, L"The probe");
  // Both interfaces have to be released before CoUninitialize, after which their code may be
  // unloaded.
  file->Release();
  link->Release();
  CoUninitialize();
}

// The folder of the link does not exist, so saving fails. A failed HRESULT has its top bit set and
// is therefore negative; the second check makes sure that no file was left behind.
TEST(CreateLink, FailureGivesANegativeResult) {
  TempDir tmp;
  std::wstring linkFile = tmp.file(L"missing folder\\x.lnk");
  EXPECT_LT(CreateLink(L"C:\\windows\\notepad.exe", linkFile.c_str(), L"", L""), 0);
  EXPECT_EQ(GetFileAttributesW(linkFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The count goes 1 for outer, 2 for inner, back to 1 when inner ends and 0 when outer ends. Had
// the extra startWait been counted, 1 would be left at the end and the later checks would fail.
TEST(JWaitCursor, NestedCursorsKeepTheHourglass) {
  EXPECT_FALSE(JWaitCursor::usingWaitCursor());
  {
    JWaitCursor outer;
    EXPECT_TRUE(outer.isWaiting());
    EXPECT_TRUE(JWaitCursor::usingWaitCursor());
    EXPECT_EQ(GetCursor(), WAIT_CURSOR);
    {
      JWaitCursor inner;
      inner.startWait(); // a second start of the same object counts once
    }
    EXPECT_TRUE(JWaitCursor::usingWaitCursor());
  }
  EXPECT_FALSE(JWaitCursor::usingWaitCursor());
  {
    JWaitCursor idle(false);
    EXPECT_FALSE(idle.isWaiting());
    EXPECT_FALSE(JWaitCursor::usingWaitCursor());
  }
  EXPECT_FALSE(JWaitCursor::usingWaitCursor());
}

// Each waiting object holds one count: original makes 1, copy 2 and the assignment 3. Assigning
// the idle object brings it back to 2, and the end of the block to 0.
TEST(JWaitCursor, CopiesGiveBackWhatTheyTake) {
  {
    JWaitCursor original;
    JWaitCursor copy(original);
    JWaitCursor assigned(false);
    assigned = original;
    EXPECT_TRUE(copy.isWaiting() && assigned.isWaiting());
    JWaitCursor idle(false);
    assigned = idle; // copies the flag off: gives its count back
    EXPECT_FALSE(assigned.isWaiting());
    EXPECT_TRUE(JWaitCursor::usingWaitCursor());
  }
  EXPECT_FALSE(JWaitCursor::usingWaitCursor());
  // A count that had slipped to -1 would only reach 0 here, and the hourglass would not be
  // reported.
  JWaitCursor later;
  EXPECT_TRUE(JWaitCursor::usingWaitCursor()) << "the count is not left below zero";
}

// A window that answers getIsModified without a native window.
class ModifiedProbe : public JWindow {
public:
  explicit ModifiedProbe(bool m) : modified(m) {}
  // Counts the questions, so the tests can see both the answer and who was asked.
  bool getIsModified() override {
    ++asked;
    return modified;
  }
  bool modified;
  int asked = 0;
};

// The list of windows ends at the nullptr, which callers must always pass; a list with nothing
// before it is not modified.
TEST(IsAnyModified, AsksInOrderUpToTheFirstModified) {
  ModifiedProbe clean1(false), dirty(true), clean2(false);
  EXPECT_FALSE(IsAnyModified(nullptr));
  EXPECT_FALSE(IsAnyModified(&clean1, &clean2, nullptr));
  EXPECT_EQ(clean1.asked, 1);
  EXPECT_EQ(clean2.asked, 1);
  EXPECT_TRUE(IsAnyModified(&clean1, &dirty, &clean2, nullptr));
  EXPECT_EQ(clean1.asked, 2);
  EXPECT_EQ(dirty.asked, 1);
  EXPECT_EQ(clean2.asked, 1) << "not asked after the first modified window";
}

} // namespace
