// Names as fuzz inputs: a name written as UTF-16 units, and read back from a
// mutated input up to its first NUL.
#pragma once
#include <tavik/jstring.h>
#include <testsupport/bytes.h>
#include <string>
#include <vector>

inline JString NameOf(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  std::wstring text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    wchar_t c = static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
    if (!c) break;
    text += c;
  }
  return JString(text.c_str());
}

inline ByteWriter Name(std::wstring const &text) {
  ByteWriter w;
  for (wchar_t c : text) w.u16(c);
  return w;
}
