// The KTA review layout's settings and record, and its options file, against
// records written field by field from their layouts; the record's fuzz
// driver, and crafted records refused before anything is made.
#include <ktareview/ktareviewlayout.h>
#include "../../../../basislib/views/tests/layoutrecords.h"
#include "../../../../basislib/views/tests/screenparambytes.h"
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/fuzz.h>
#include <testsupport/recordio.h>
#include <memory>
#include <string>

namespace {

// The layout comes from the type registry by its name; a name that yields no KTAReviewLayout gives
// null through the cast, which the defaults test asserts against.
std::unique_ptr<KTAReviewLayout> Make() {
  return std::unique_ptr<KTAReviewLayout>(
      dynamic_cast<KTAReviewLayout *>(LayoutType::MakeLayout(JString(L"KTA Review"))));
}

// The expected bytes in file order: version, name, strip share, number of lists, then one list
// record per view. Probe, group and Lissajous share have no place here, so a test that sets them
// shows that they are not written.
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
  // createWindows has not run, so there is no view to return, and the two heights must answer
  // without any window.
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
  // Both values differ from the defaults on purpose: the checks below can only pass if reading
  // resets them. The Lissajous share goes back to 0.95, not to 1 - 0.2 = 0.8.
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
  // Equal sizes must be asserted first, because std::equal gets no end for the expected bytes.
  // Only the body is compared; the header counts by its length alone.
  ASSERT_EQ(expected.size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin() + expected.bodyStart(), bytes.end(),
                         expected.get().begin() + expected.bodyStart()));
  KTAReviewOptions back;
  ASSERT_TRUE(back.load(JString(path.c_str()), false));
  EXPECT_DOUBLE_EQ(3.5, back.volts);
}

namespace {
// All that reading a record may change of the layout.
std::wstring State(KTAReviewLayout const &l) {
  // A field that reading starts to change must be added here, or a refused record could alter it
  // unnoticed. to_wstring keeps six decimals, so 0.3 reads 0.300000 and smaller differences do not
  // show.
  std::wstring out = std::wstring(static_cast<wchar_t *>(l.name)) + L"|" + std::to_wstring(l.stripFrac) + L"|" +
                     std::to_wstring(l.dset) + L"|" + std::to_wstring(l.group) + L"|" + std::to_wstring(l.lissFrac) +
                     L"|" + std::to_wstring(l.lissCols);
  return out + layoutrecords::ListsText(l.lissParams);
}

// The values set here differ from a new layout's defaults, so a refused read that resets or half
// fills the layout changes its State text. The caller owns the result.
KTAReviewLayout *Filled() {
  KTAReviewLayout *l = Make().release();
  l->name = L"Kept";
  l->stripFrac = 0.3;
  l->dset = 2;
  l->group = 1;
  l->lissFrac = 0.5;
  l->lissParams.resize(2);
  l->lissParams[1].add(JString(L"PIT"));
  return l;
}

bool ReadKeepingTheLayoutWhenRefused(KTAReviewLayout &l, std::wstring const &path) {
  return layoutrecords::ReadKeepingStateWhenRefused<KTAReviewLayout>(l, path, &State);
}
} // namespace

TEST(KTAReviewLayout, FuzzedRecordsAreTakenWholeOrChangeNothing) {
  // The seed's lists hold no, two and one codes, so changed bytes can reach an empty list as well
  // as filled ones.
  FuzzTally tally = RunObjectFuzzDriver<KTAReviewLayout>(
      {MakeFuzzSeed("review screen", Record(1, L"Review", 0.2, {{}, {L"DNT", L"PIT"}, {L"A"}}))}, 600, 3001,
      FuzzBounds(), &Filled, &ReadKeepingTheLayoutWhenRefused);
  // Without both kinds of outcome the run would prove only half of the rule.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// A count of lists that the bytes left cannot hold (4096 of them in a record
// of 22 bytes, say) is refused before anything is made; so is a list cut.
TEST(KTAReviewLayout, CraftedRecordsAreRefusedBeforeAnythingIsMade) {
  ByteWriter noLists;
  noLists.i32(1).jstring(L"").f64(0.2).i32(4096);
  ByteWriter oneOfTwo;
  oneOfTwo.i32(1).jstring(L"Review").f64(0.2).i32(2);
  screenparambytes::LissRecord(oneOfTwo, {L"DNT"});
  // The count of one list stays true here; the last three bytes are missing, so the record ends
  // inside that list.
  std::vector<uint8_t> cut = Record(1, L"Review", 0.2, {{L"DNT", L"PIT"}}).get();
  cut.resize(cut.size() - 3);
  ByteWriter cutList;
  cutList.bytes(cut);
  // Version 4, empty name 6, share 8 and count 4 bytes make 22, with nothing left for a list.
  ASSERT_EQ(22u, noLists.size());
  layoutrecords::ExpectRefusedBeforeAnythingIsMade<KTAReviewLayout>(
      {{"4096 lists and no bytes for them", noLists}, {"two lists, one there", oneOfTwo}, {"a list cut", cutList}},
      &Filled, &State);
}
