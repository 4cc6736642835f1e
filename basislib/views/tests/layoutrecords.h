// For the tests of the screen layouts' records: what reading a record may
// change of a layout, which a refused record must leave as it was.
#pragma once
#include <basislib/screenparam.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jmemory.h>
#include <testsupport/recordio.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace layoutrecords {

// The lists of defect codes of the Lissajous views as one text.
inline std::wstring ListsText(std::vector<LissParam> const &lists) {
  std::wstring out;
  for (LissParam const &p : lists) {
    out += L"|";
    for (int i = 0; i < p.getCount(); ++i) out += std::wstring(static_cast<wchar_t *>(p[i])) + L",";
  }
  return out;
}

template <class L> using State = std::function<std::wstring(L const &)>;

// Reads the file with the layout's IO routine; a refused record leaves the
// layout's state as it was.
template <class L> bool ReadKeepingStateWhenRefused(L &layout, std::wstring const &path, State<L> const &state) {
  std::wstring before = state(layout);
  JFile f;
  f.open(path.c_str(), L"rb");
  try {
    layout.IO(f);
  } catch (TavikException &) {
    EXPECT_EQ(state(layout), before) << "a refused record changes nothing";
    throw;
  }
  return true;
}

struct Crafted {
  char const *name;
  ByteWriter bytes;
};

// Each record is refused before anything is made for it (no block near what
// its count would need) and leaves the layout's state as it was.
template <class L>
void ExpectRefusedBeforeAnythingIsMade(std::vector<Crafted> const &cases, std::function<L *()> const &make,
                                       State<L> const &state) {
  TempDir tmp;
  for (Crafted const &c : cases) {
    std::unique_ptr<L> layout(make());
    std::wstring before = state(*layout);
    StartAllocationWatch();
    EXPECT_THROW(ReadFromBytes(tmp, c.bytes, layout.get()), TavikException) << c.name;
    AllocationTally tally = StopAllocationWatch();
    EXPECT_LT(tally.largest, 8192u) << c.name;
    EXPECT_EQ(state(*layout), before) << c.name;
  }
}

} // namespace layoutrecords
