// The KTA acquisition layout's settings and record, and its options file,
// against records written field by field from their layouts; the record's
// fuzz driver, and crafted records refused before anything is made.
#include <ktaacq/ktaacqlayout.h>
#include "../../../../basislib/views/tests/layoutrecords.h"
#include "../../../../basislib/views/tests/screenparambytes.h"
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/recordio.h>
#include <string>

namespace {

// Checks the layout's stored form from both sides: the bytes it writes are compared with a record
// built by hand, and hand-built, cut or mutated records are read into it. Layouts come from the
// type registry by name and are cast to KTAAcqLayout. For the refusal tests Filled makes a layout
// with values unlike the defaults and State turns it into text, so a read that fails halfway shows
// as a difference. The options are checked in the same way, by their file's bytes and by loading
// them back.
Layout *NewLayout() { return LayoutType::MakeLayout(JString(L"KTA Acquisition")); }
std::unique_ptr<KTAAcqLayout> Make() { return std::unique_ptr<KTAAcqLayout>(dynamic_cast<KTAAcqLayout *>(NewLayout())); }

// The record holds two of the three shares; lissFrac is not among its fields.
ByteWriter Record(int version, std::wstring const &name, double strip, double cscan,
                  std::vector<std::vector<std::wstring>> const &params) {
  ByteWriter w;
  w.i32(version).jstring(name).f64(strip).f64(cscan).count(static_cast<int64_t>(params.size()));
  for (auto const &p : params) screenparambytes::LissRecord(w, p);
  return w;
}

} // namespace

TEST(KTAAcqLayout, ANewLayoutHasItsDefaultsAndHidesTheTitleBarToggles) {
  std::unique_ptr<Layout> made(NewLayout());
  ASSERT_TRUE(made);
  KTAAcqLayout *l = dynamic_cast<KTAAcqLayout *>(made.get());
  ASSERT_TRUE(l);
  EXPECT_DOUBLE_EQ(0.3, l->stripFrac);
  EXPECT_DOUBLE_EQ(0.3, l->cscanFrac);
  // What the other two shares leave of the whole: 1 - 0.3 - 0.3.
  EXPECT_DOUBLE_EQ(0.4, l->lissFrac);
  EXPECT_FALSE(l->showReport || l->showCompare || l->showAutoLoc || l->showScreening || l->showCurve ||
               l->showHistory);
  EXPECT_FALSE(l->isValid());
  EXPECT_TRUE(l->hasTest());
  EXPECT_FALSE(l->loadSetup());
  EXPECT_EQ(2, l->numLissCol());
  EXPECT_EQ(0, l->numCscan());
  EXPECT_EQ(nullptr, l->getAcqPanel()); // no windows yet
  EXPECT_EQ(0, l->expHeight());
  EXPECT_EQ(1, l->stripHeight());
}

TEST(KTAAcqLayout, TheRecordIsWrittenFieldByField) {
  TempDir tmp;
  std::unique_ptr<KTAAcqLayout> made = Make();
  ASSERT_TRUE(made);
  KTAAcqLayout &l = *made;
  l.name = L"KTA";
  l.stripFrac = 0.25;
  l.cscanFrac = 0.35;
  // List 1 and its item 2 do not exist yet, so the lists grow to two and the second to three
  // items, with empty ones ahead of DNT.
  l.setLissDefectCode(1, 2, JString(L"DNT"));
  std::vector<uint8_t> written = WrittenBytes(tmp, &l);
  EXPECT_EQ(Record(1, L"KTA", 0.25, 0.35, {{}, {L"", L"", L"DNT"}}).get(), written);
}

TEST(KTAAcqLayout, RecordsOfAnyVersionReadAlikeAndTheLissajousShareStays) {
  for (int version : {0, 1, 7}) {
    TempDir tmp;
    std::unique_ptr<KTAAcqLayout> made = Make();
  ASSERT_TRUE(made);
  KTAAcqLayout &l = *made;
    EXPECT_EQ(0, ReadFromBytes(tmp, Record(version, L"Probes", 0.5, 0.2, {{L"A"}, {}, {L"B", L"C"}}), &l));
    EXPECT_EQ(JString(L"Probes"), l.name);
    EXPECT_DOUBLE_EQ(0.5, l.stripFrac);
    EXPECT_DOUBLE_EQ(0.2, l.cscanFrac);
    // The shares just read would leave 0.3, yet 0.4 stays: reading does not work out lissFrac
    // again.
    EXPECT_DOUBLE_EQ(0.4, l.lissFrac);
    ASSERT_EQ(3u, l.lissParams.size());
    // The last item of the last list comes out right only if the empty list before it was read in
    // step.
    EXPECT_EQ(JString(L"C"), l.lissParams[2][1]);
  }
}

TEST(KTAAcqLayout, ANegativeCountIsRefusedWithAnError) {
  TempDir tmp;
  std::unique_ptr<KTAAcqLayout> made = Make();
  ASSERT_TRUE(made);
  KTAAcqLayout &l = *made;
  ByteWriter w;
  // Written by hand because Record takes its count from a vector's size, which cannot be negative.
  w.i32(1).jstring(L"x").f64(0.3).f64(0.3).i32(-5);
  EXPECT_THROW(ReadFromBytes(tmp, w, &l), TavikException);
}

namespace {
// All that reading a record may change of the layout.
std::wstring State(KTAAcqLayout const &l) {
  // to_wstring gives six decimals, so a share that moved by less than that would look unchanged.
  std::wstring out = std::wstring(static_cast<wchar_t *>(l.name)) + L"|" + std::to_wstring(l.stripFrac) + L"|" +
                     std::to_wstring(l.cscanFrac) + L"|" + std::to_wstring(l.lissFrac);
  return out + layoutrecords::ListsText(l.lissParams);
}

KTAAcqLayout *Filled() {
  KTAAcqLayout *l = Make().release();
  l->name = L"Kept";
  l->stripFrac = 0.35;
  l->cscanFrac = 0.25;
  l->setLissDefectCode(1, 0, JString(L"PIT"));
  return l;
}

bool ReadKeepingTheLayoutWhenRefused(KTAAcqLayout &l, std::wstring const &path) {
  return layoutrecords::ReadKeepingStateWhenRefused<KTAAcqLayout>(l, path, &State);
}
} // namespace

TEST(KTAAcqLayout, FuzzedRecordsAreTakenWholeOrChangeNothing) {
  FuzzTally tally = RunObjectFuzzDriver<KTAAcqLayout>(
      {MakeFuzzSeed("acquisition screen", Record(1, L"KTA", 0.25, 0.35, {{}, {L"", L"", L"DNT"}, {L"A"}}))}, 600,
      3002, FuzzBounds(), &Filled, &ReadKeepingTheLayoutWhenRefused);
  // Both tallies must be above zero, or one of the two paths was never tried.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// A count of lists that the bytes left cannot hold (4096 of them with no
// bytes behind, say) is refused before anything is made; so is a list cut.
TEST(KTAAcqLayout, CraftedRecordsAreRefusedBeforeAnythingIsMade) {
  ByteWriter noLists;
  noLists.i32(1).jstring(L"").f64(0.3).f64(0.3).i32(4096);
  ByteWriter oneOfTwo;
  oneOfTwo.i32(1).jstring(L"KTA").f64(0.3).f64(0.3).i32(2);
  screenparambytes::LissRecord(oneOfTwo, {L"DNT"});
  std::vector<uint8_t> cut = Record(1, L"KTA", 0.3, 0.3, {{L"DNT", L"PIT"}}).get();
  // The count of lists stays right; the last list now ends three bytes early.
  cut.resize(cut.size() - 3);
  ByteWriter cutList;
  cutList.bytes(cut);
  layoutrecords::ExpectRefusedBeforeAnythingIsMade<KTAAcqLayout>(
      {{"4096 lists and no bytes for them", noLists}, {"two lists, one there", oneOfTwo}, {"a list cut", cutList}},
      &Filled, &State);
}

TEST(KTAAcqOptions, TheFileHoldsPortAndVolts) {
  TempDir tmp;
  KTAAcqOptions o;
  o.comPort = 7;
  o.maxVolts = 4.5;
  std::wstring path = tmp.file(L"ktaacq.opt");
  ASSERT_TRUE(o.store(JString(path.c_str()), false));
  ByteWriter expected;
  expected.fileHeader(L"KTA Acq Options", 1, 0).i32(7).f64(4.5);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // The sizes must agree before std::equal runs, since it takes the second range to be as long as
  // the first. Bytes ahead of the body are not compared.
  ASSERT_EQ(expected.size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin() + expected.bodyStart(), bytes.end(),
                         expected.get().begin() + expected.bodyStart()));
  KTAAcqOptions back;
  // Starts from a port other than 7, so that the 7 below must come from the file.
  back.comPort = 3;
  ASSERT_TRUE(back.load(JString(path.c_str()), false));
  EXPECT_EQ(7, back.comPort);
  EXPECT_DOUBLE_EQ(4.5, back.maxVolts);
}
