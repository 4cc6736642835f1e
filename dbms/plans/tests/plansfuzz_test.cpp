// Fuzz driver of the plan editor's option file "plan.opt": every mutated copy
// loads or is refused with the toolkit's box, without a crash, a hang or
// memory beyond its size.
#include <dbms/planoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/planbytes.h>

namespace {

int const RUNS = 300;

// The first refused file of the process makes its one-time error path ready.
template <class T> void WarmUp() {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"bad.opt"), {1, 2, 3});
  T object;
  object.load(tmp.jfile(L"bad.opt"), false);
}

template <class T> FuzzTally Drive(char const *name, ByteWriter const &seed, uint64_t random) {
  BoxRecorder boxes;
  WarmUp<T>();
  return RunObjectFuzzDriver<T>({MakeFuzzSeed(name, seed)}, RUNS, random, FuzzBounds(),
                                [](T &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
}

} // namespace

TEST(Fuzz, PlanOptionFiles) {
  FuzzTally tally = Drive<PlanOptions>("plan options", planbytes::PlanOptionFile(true, false, {L"INR", L"RBD", L"DNI"}),
                                       4301);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
