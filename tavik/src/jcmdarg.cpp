#include <tavik/jcmdarg.h>
#include <cwctype>
#include <string>

namespace {

// Splits a command line one character at a time. Each part of an argument
// (name, value) is collected in a buffer of CMD_ARG_MAX characters; what goes
// beyond is dropped, so a long argument is cut, never spilled.
class ArgSplitter {
public:
  explicit ArgSplitter(JArray<JCmdArg> &result) : args(result) {}

  void split(wchar_t const *line) {
    for (wchar_t const *p = line; *p; ++p) take(p[0], p[1]);
    if (quoted)
      reset(); // an argument whose quote never closed is dropped
    else
      endArg();
  }

private:
  JArray<JCmdArg> &args;
  std::wstring part, name;
  bool quoted = false;
  bool named = false;
  bool colonMet = false; // any colon of this argument, whether it split it or not

  void take(wchar_t c, wchar_t next) {
    if (c == L'"') {
      quoted = !quoted;
      if (!quoted) endArg(); // a closing quote ends the argument at once
      return;
    }
    if (!quoted && std::iswspace(c)) {
      bool waitingForValue = named && part.empty(); // 'name: value' reads as 'name:value'
      if (!waitingForValue && !part.empty()) endArg();
      return;
    }
    if (c == L':' && !quoted && !colonMet && next != L'\\') {
      name.swap(part);
      part.clear();
      named = true;
      colonMet = true;
      return;
    }
    if (c == L':') colonMet = true; // later colons of the argument are ordinary
    if (part.size() < CMD_ARG_MAX) part += c;
  }

  // A "name:" with nothing after it adds nothing, like an empty argument.
  void endArg() {
    if (!part.empty()) {
      if (named)
        args.add(JCmdArg(JString(name.c_str()), JString(part.c_str())));
      else
        args.add(JCmdArg(JString(part.c_str()), JString()));
    }
    reset();
  }

  void reset() {
    part.clear();
    name.clear();
    named = false;
    colonMet = false;
  }
};

} // namespace

JArray<JCmdArg> SplitCommandArgs(wchar_t const *commandLine) {
  JArray<JCmdArg> args;
  if (commandLine) ArgSplitter(args).split(commandLine);
  return args;
}

JArray<JCmdArg> GetCommandArgs() { return SplitCommandArgs(GetCommandLineW()); }
