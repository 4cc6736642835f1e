// The fuzz driver of an option file: T's load(path, false) takes each mutated
// copy of the seeds or refuses it with the toolkit's box (recorded, not shown).
#pragma once
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

template <class T> FuzzTally RunOptionFileFuzz(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed) {
  BoxRecorder boxes;
  {
    // The first refused file of the process makes its one-time error path ready.
    TempDir tmp;
    WriteFileBytes(tmp.file(L"bad.opt"), {1, 2, 3});
    T object;
    object.load(tmp.jfile(L"bad.opt"), false);
  }
  return RunObjectFuzzDriver<T>(seeds, runs, randomSeed, FuzzBounds(),
                                [](T &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
}
