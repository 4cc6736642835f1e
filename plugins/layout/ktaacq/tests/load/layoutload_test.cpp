// The KTA screens as the program finds them: their libraries in lib\layout
// register "KTA Acquisition" and "KTA Review" once, however often loaded.
#include <basislib/layout.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <memory>

namespace {
int Registered(wchar_t const *name) {
  int n = 0;
  for (int i = 0; i < LayoutType::NumType(); ++i) n += LayoutType::GetName(i) == JString(name);
  return n;
}
} // namespace

TEST(KtaLayoutLibraries, BothScreenTypesRegisterOnce) {
  LayoutType::LoadDLL();
  LayoutType::LoadDLL();
  for (wchar_t const *name : {L"KTA Acquisition", L"KTA Review"}) {
    EXPECT_EQ(1, Registered(name)) << Narrow(JString(name));
    std::unique_ptr<Layout> l(LayoutType::MakeLayout(JString(name)));
    ASSERT_TRUE(l);
    EXPECT_EQ(JString(name), l->getTypeName());
    EXPECT_FALSE(l->showReport);
    EXPECT_TRUE(l->hasTest());
  }
}
