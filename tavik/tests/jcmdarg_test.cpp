/*
 * Checks how a command line is cut into name and value pairs, first on strings handed straight to
 * SplitCommandArgs and then on the real command line of a child process. The results for the
 * strings are turned into plain string pairs and compared whole, so a missing, extra or misplaced
 * argument fails. For the process case a helper program writes the arguments it found to a file
 * whose path it gets through the environment, and the test waits for the helper before it reads
 * that file.
 */
#include <gtest/gtest.h>
#include <tavik/jcmdarg.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<std::wstring, std::wstring>> Pairs;

// Needed because a JCmdArg compares equal only to itself, even against a copy with the same texts;
// plain strings can be compared by content.
Pairs AsPairs(JArray<JCmdArg> const &args) {
  Pairs pairs;
  for (int i = 0; i < args.getCount(); ++i)
    pairs.emplace_back(static_cast<wchar_t const *>(args[i].name), static_cast<wchar_t const *>(args[i].value));
  return pairs;
}

TEST(SplitCommandArgs, Rules) {
  // A colon splits name from value unless a backslash follows it, it stands in quotes or an
  // earlier colon came in the same argument: a:b:c gives a and b:c, while C:\data stays whole.
  // Blanks after a splitting colon are skipped, so name: value is one pair. A closing quote ends
  // the argument, which makes two of "ab"cd. An argument with an open quote, with nothing between
  // its quotes or with no value after its colon is dropped.
  struct Case {
    wchar_t const *line;
    Pairs args;
  } cases[] = {
      {L"prog.exe \"C:\\My Projects\\P1\" /E", {{L"prog.exe", L""}, {L"C:\\My Projects\\P1", L""}, {L"/E", L""}}},
      {L"prog name:value a:b:c", {{L"prog", L""}, {L"name", L"value"}, {L"a", L"b:c"}}},
      {L"prog x:\"two words\"", {{L"prog", L""}, {L"x", L"two words"}}},
      {L"prog \"ab\"cd", {{L"prog", L""}, {L"ab", L""}, {L"cd", L""}}},
      {L"prog key:", {{L"prog", L""}}},
      {L"prog key: ", {{L"prog", L""}}},
      {L"prog \"open", {{L"prog", L""}}},
      {L"prog x:\"open ended", {{L"prog", L""}}},
      {L"prog C:\\data", {{L"prog", L""}, {L"C:\\data", L""}}},
      // A colon after an earlier colon of the argument is ordinary, whether that one split it or not.
      {L"prog C:\\data\\run:2", {{L"prog", L""}, {L"C:\\data\\run:2", L""}}},
      {L"prog C:\\a:b:c", {{L"prog", L""}, {L"C:\\a:b:c", L""}}},
      {L"prog C:\\x C:y", {{L"prog", L""}, {L"C:\\x", L""}, {L"C", L"y"}}},
      {L"prog name: value next", {{L"prog", L""}, {L"name", L"value"}, {L"next", L""}}},
      {L"prog name:\t  value", {{L"prog", L""}, {L"name", L"value"}}},
      {L"prog path:C:\\x\\y", {{L"prog", L""}, {L"path", L"C:\\x\\y"}}},
      {L"prog \"a:b\" c", {{L"prog", L""}, {L"a:b", L""}, {L"c", L""}}},
      {L"prog \"\" \"\"x", {{L"prog", L""}, {L"x", L""}}},
      {L"prog x:\"\" y", {{L"prog", L""}, {L"y", L""}}},
      {L"prog :v", {{L"prog", L""}, {L"", L"v"}}},
      {L"  a\t\tb  \r\n", {{L"a", L""}, {L"b", L""}}},
      {L"pre\"fix part\"post", {{L"prefix part", L""}, {L"post", L""}}},
      {L"\"Z:\\dir with blank\\prog.exe\" project:\"C:\\P 1\" -auto",
       {{L"Z:\\dir with blank\\prog.exe", L""}, {L"project", L"C:\\P 1"}, {L"-auto", L""}}},
      {L"", {}},
      {L"   ", {}},
  };
  for (auto &c : cases) EXPECT_EQ(AsPairs(SplitCommandArgs(c.line)), c.args) << Narrow(c.line);
  EXPECT_EQ(SplitCommandArgs(nullptr).getCount(), 0);
}

TEST(SplitCommandArgs, LongPartsAreCut) {
  std::wstring longText(600, L'n');
  std::wstring longValue(400, L'v');
  std::wstring line = L"prog " + longText + L" name:" + longValue + L" \"" + longText + L":x\" last";
  Pairs args = AsPairs(SplitCommandArgs(line.c_str()));
  // The five are prog, the long name, name with its long value, the quoted text and last. The rest
  // of a part that was cut is skipped and does not become an argument of its own.
  ASSERT_EQ(args.size(), 5u);
  EXPECT_EQ(args[1], std::make_pair(std::wstring(CMD_ARG_MAX, L'n'), std::wstring()));
  EXPECT_EQ(args[2], std::make_pair(std::wstring(L"name"), std::wstring(CMD_ARG_MAX, L'v')));
  EXPECT_EQ(args[3], std::make_pair(std::wstring(CMD_ARG_MAX, L'n'), std::wstring()));
  EXPECT_EQ(args[4], std::make_pair(std::wstring(L"last"), std::wstring()));
}

TEST(JCmdArg, EqualOnlyToItselfAndClears) {
  JCmdArg a(JString(L"n"), JString(L"v")), b(a);
  EXPECT_TRUE(a == a);
  EXPECT_FALSE(a == b);
  EXPECT_EQ(std::wstring(b.value), L"v");
  b.clear();
  EXPECT_TRUE(b.name.isNull() && b.value.isNull());
}

// Starts the echo helper with the given arguments and reads back what it found.
std::vector<std::wstring> EchoArgs(std::wstring const &arguments) {
  TempDir tmp;
  std::wstring out = tmp.file(L"args.txt");
  std::wstring exe = TestBinDir() + L"\\cmdarg_echo.exe";
  std::wstring line = L"\"" + exe + L"\" " + arguments;
  // The child is given no environment block of its own, so it inherits this variable and learns
  // where to write.
  SetEnvironmentVariableW(L"TAVIK_ECHO_FILE", out.c_str());
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::vector<wchar_t> buf(line.begin(), line.end());
  // CreateProcessW may write to its command line, so it gets a writable copy; the copied range has
  // no terminator until this adds one.
  buf.push_back(0);
  std::vector<std::wstring> lines;
  if (!CreateProcessW(exe.c_str(), buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "could not start " << Narrow(exe);
    return lines;
  }
  WaitForSingleObject(pi.hProcess, 60000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  HANDLE h = CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lines;
  std::wstring text(4096, 0);
  DWORD got = 0;
  ReadFile(h, &text[0], static_cast<DWORD>(text.size() * 2), &got, nullptr);
  CloseHandle(h);
  // ReadFile counts bytes, and a wide character takes two. The single read takes at most 4096
  // characters, and the loop below drops text after the last newline.
  text.resize(got / 2);
  for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(GetCommandArgs, ReadsTheProcessCommandLine) {
  std::vector<std::wstring> lines = EchoArgs(L"project:\"C:\\My Projects\\P1\" \"Z:\\a b\" mode: fast C:\\data");
  std::wstring exe = TestBinDir() + L"\\cmdarg_echo.exe";
  // The helper puts a bar between name and value, so an argument without a value ends in the bar.
  std::vector<std::wstring> expected = {exe + L"|", L"project|C:\\My Projects\\P1", L"Z:\\a b|", L"mode|fast",
                                        L"C:\\data|"};
  EXPECT_EQ(lines, expected);
}

} // namespace
