// A copy of the demo project (the test's current folder) made ready for the
// analysis program to acquire on orders of the remote-control link: the given
// screens (the first the acquisition screen), a cal folder for each probe,
// opened at start as the saved system state says, and the link listening.
#pragma once
#include "shellbytes.h"
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fixture {

// The cal folder of a probe: "ecdata\0000<calBase + probe>.CAL".
inline std::wstring RemoteCalFolder(int calBase, int probe) {
  return L"ecdata\\0000" + std::to_wstring(calBase + probe) + L".CAL";
}

inline void PrepareRemoteAcquisition(ByteWriter const &screens, int probes, int calBase) {
  ASSERT_TRUE(screens.saveTo(L"config\\system\\layouts.scr"));
  std::vector<SavedSet> sets(static_cast<size_t>(probes));
  for (int p = 0; p < probes; ++p) {
    ASSERT_TRUE(CreateDirectoryW(RemoteCalFolder(calBase, p).c_str(), nullptr));
    sets[static_cast<size_t>(p)].cal = calBase + p;
  }
  ASSERT_TRUE(SystemStateFile(0, sets).saveTo(L"temp\\system_state.cfg"));
  Optn.listenOn = true;
  ASSERT_TRUE(Optn.store());
}

} // namespace fixture
