#include <basislib/recordio.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

namespace {

// Reads a count from the fixture's first four bytes.
int ReadCount(TempDir &tmp, ByteWriter const &w, int minBytes) {
  std::wstring path = tmp.file(L"count.bin");
  w.saveTo(path);
  JFile f;
  f.open(path.c_str(), L"rb");
  return IOCount(f, 0, minBytes, "thing");
}

} // namespace

TEST(IOCount, AcceptsCountsTheRestOfTheFileCanHold) {
  TempDir tmp;
  ByteWriter w;
  w.i32(3).i32(0).i32(0).i32(0);
  EXPECT_EQ(3, ReadCount(tmp, w, 4));
  ByteWriter empty;
  empty.i32(0);
  EXPECT_EQ(0, ReadCount(tmp, empty, 100));
}

TEST(IOCount, RefusesNegativeAndOversizedCountsWithTheirName) {
  struct Case {
    int count;
    int minBytes;
  } cases[] = {{-1, 4}, {4, 4}, {2, 7}, {0x7FFFFFFF, 4}, {0x40000000, 8}};
  for (auto const &c : cases) {
    TempDir tmp;
    ByteWriter w;
    w.i32(c.count).i32(0).i32(0).i32(0);
    try {
      ReadCount(tmp, w, c.minBytes);
      ADD_FAILURE() << c.count;
    } catch (TavikException &e) {
      EXPECT_TRUE(e.text.beginsWith(JString("Invalid thing count="))) << c.count;
    }
  }
}
