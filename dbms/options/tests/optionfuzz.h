// Fuzz drivers of option files: a reader's one-time error path made ready
// first, then mutated copies of the file read into fresh objects.
#pragma once
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

namespace optionfuzz {

int const RUNS = 300;

// The first refused file of the process makes its one-time error path (the
// box and the log) ready; that is no memory the reader keeps.
template <class T> void WarmUp() {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"bad.opt"), {1, 2, 3});
  T object;
  object.load(tmp.jfile(L"bad.opt"), false);
}

// One option file's reader on mutated copies of its file.
template <class T> FuzzTally Drive(char const *name, ByteWriter const &seed, uint64_t random) {
  BoxRecorder boxes;
  WarmUp<T>();
  return RunObjectFuzzDriver<T>({MakeFuzzSeed(name, seed)}, RUNS, random, FuzzBounds(),
                                [](T &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
}

} // namespace optionfuzz
