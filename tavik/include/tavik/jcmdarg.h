// JCmdArg and GetCommandArgs: the process's command line as name and value pairs.
#pragma once
#include <tavik/jstring.h>

// One argument: "name" alone, or "name:value" split at its first colon.
class TAVIK_API JCmdArg {
public:
  JString name;
  JString value;

  JCmdArg() {}
  JCmdArg(JString const &n, JString const &v) : name(n), value(v) {}
  // Only the same object is equal: arrays remove arguments by identity.
  bool operator==(JCmdArg const &other) const { return this == &other; }
  void clear() {
    name.clear();
    value.clear();
  }
};

// Longest name or value kept from one argument; the rest of it is dropped.
enum { CMD_ARG_MAX = 255 };

// The whole command line of the process, the program's own path first.
TAVIK_API JArray<JCmdArg> GetCommandArgs();
// The same splitting applied to any command line.
TAVIK_API JArray<JCmdArg> SplitCommandArgs(wchar_t const *commandLine);
