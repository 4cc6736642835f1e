// The KTA review layout's settings and record, and its options file, against
// records written field by field from their layouts.
#include <ktareview/ktareviewlayout.h>
#include "../../../../basislib/views/tests/screenparambytes.h"
#include <gtest/gtest.h>
#include <testsupport/recordio.h>
#include <memory>

namespace {

std::unique_ptr<KTAReviewLayout> Make() {
  return std::unique_ptr<KTAReviewLayout>(
      dynamic_cast<KTAReviewLayout *>(LayoutType::MakeLayout(JString(L"KTA Review"))));
}

ByteWriter Record(int version, std::wstring const &name, double strip,
                  std::vector<std::vector<std::wstring>> const &params) {
  ByteWriter w;
  w.i32(version).jstring(name).f64(strip).count(static_cast<int64_t>(params.size()));
  for (auto const &p : params) screenparambytes::LissRecord(w, p);
  return w;
}

} // namespace

TEST(KTAReviewLayout, ANewLayoutHasItsDefaults) {
  std::unique_ptr<KTAReviewLayout> l = Make();
  ASSERT_TRUE(l);
  EXPECT_EQ(0, l->dset);
  EXPECT_EQ(0, l->group);
  EXPECT_DOUBLE_EQ(0.05, l->stripFrac);
  EXPECT_DOUBLE_EQ(0.95, l->lissFrac);
  EXPECT_EQ(8, l->numLissCol());
  EXPECT_FALSE(l->showReport || l->showCompare || l->showAutoLoc || l->showScreening || l->showCurve ||
               l->showHistory);
  EXPECT_FALSE(l->loadSetup());
  EXPECT_EQ(nullptr, l->getLiss(0));
  EXPECT_EQ(0, l->expHeight());
  EXPECT_EQ(1, l->stripHeight());
}

TEST(KTAReviewLayout, TheRecordKeepsTheStripShareButNotTheProbe) {
  TempDir tmp;
  std::unique_ptr<KTAReviewLayout> l = Make();
  l->name = L"Review";
  l->stripFrac = 0.2;
  l->dset = 2;
  l->lissParams.resize(2);
  l->lissParams[1].add(JString(L"DNT"));
  EXPECT_EQ(Record(1, L"Review", 0.2, {{}, {L"DNT"}}).get(), WrittenBytes(tmp, l.get()));
  std::unique_ptr<KTAReviewLayout> back = Make();
  back->dset = 3;
  back->lissFrac = 0.5;
  EXPECT_EQ(0, ReadFromBytes(tmp, Record(1, L"Review", 0.2, {{}, {L"DNT"}}), back.get()));
  EXPECT_DOUBLE_EQ(0.2, back->stripFrac);
  EXPECT_EQ(0, back->dset); // after reading the screens the screen shows probe 1
  EXPECT_DOUBLE_EQ(0.95, back->lissFrac);
  ASSERT_EQ(2u, back->lissParams.size());
  EXPECT_EQ(JString(L"DNT"), back->lissParams[1][0]);
}

TEST(KTAReviewOptions, TheFileHoldsTheVolts) {
  TempDir tmp;
  KTAReviewOptions o;
  o.volts = 3.5;
  std::wstring path = tmp.file(L"ktareview.opt");
  ASSERT_TRUE(o.store(JString(path.c_str()), false));
  ByteWriter expected;
  expected.fileHeader(L"KTA Review Options", 1, 0).f64(3.5);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ASSERT_EQ(expected.size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin() + expected.bodyStart(), bytes.end(),
                         expected.get().begin() + expected.bodyStart()));
  KTAReviewOptions back;
  ASSERT_TRUE(back.load(JString(path.c_str()), false));
  EXPECT_DOUBLE_EQ(3.5, back.volts);
}
