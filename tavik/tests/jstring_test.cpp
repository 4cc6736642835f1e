#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

TEST(JString, EmptyTextWritesSixZeroBytes) {
  TempDir tmp;
  JFile f;
  f.open(tmp.file(L"empty.bin").c_str(), L"wb");
  JString().write(f);
  f.close();
  EXPECT_EQ(ReadFileBytes(tmp.file(L"empty.bin")), std::vector<uint8_t>(6, 0));
}

TEST(JString, SubstringBounds) {
  JString abc("abc");
  EXPECT_TRUE(abc(1, -1) == "bc");
  EXPECT_TRUE(abc(2, 1) == "");
  EXPECT_TRUE(abc(-5, 99) == "abc");
}
