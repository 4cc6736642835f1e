// The plan editor's option file "config\dbms\plan.opt", written field by field
// from its record layout: the file header, the two flags and the string list
// of incomplete codes.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace planbytes {

inline ByteWriter PlanOptionFile(bool probeRequired, bool extentRequired, std::vector<std::wstring> const &codes) {
  ByteWriter w;
  w.fileHeader(L"Plan Options", 1, 0);
  w.u8(probeRequired).u8(extentRequired).count(static_cast<int64_t>(codes.size()), 1000000);
  for (auto const &c : codes) w.jstring(c);
  return w;
}

} // namespace planbytes
