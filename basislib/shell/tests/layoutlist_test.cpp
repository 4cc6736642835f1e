// The screen list without windows: the registry of layout types, the sixteen
// screens and the screen file, with layout types made in this program.
#include <basislib/layoutlist.h>
#include <basislib/project.h>
#include "layoutbytes.h"
#include "layouttypes.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fatalrecord.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>

using namespace layoutbytes;

namespace {

// Registered in this order when the program starts; "Twin" twice.
ValueType alpha("Alpha", 1);
ValueType beta("Beta", 2);
// Both objects answer to one name but carry different defaults, 10 and 20, so numLiss of a new
// layout tells which of them made it.
ValueType twinFirst("Twin", 10);
ValueType twinSecond("Twin", 20);

// An empty screen gives -1, which none of the values used here equals. For the layouts of this
// program numLiss returns the stored value, so one number checks both presence and content.
int NumLiss(Layout *l) { return l ? l->numLiss() : -1; }

// Compares addresses only and never follows the pointer, so it can be asked about a type that may
// no longer exist.
bool Registered(LayoutType *type) {
  for (int i = 0; i < LayoutType::NumType(); ++i)
    if (LayoutType::layout_type[i] == type) return true;
  return false;
}

class LayoutListTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  void SetUp() override { EmptyScreens(); }
  void TearDown() override { EmptyScreens(); }
  // Static and callable from a test body as well, because the round trip has to empty the list
  // between storing and loading. Resetting the index matters too: Lay is shared by all tests, and
  // several check which screen is current.
  static void EmptyScreens() {
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    Lay.setIndex(0);
  }
  JString path(wchar_t const *name) { return tmp.jfile(name); }
  // The bytes pass through a real file in the temporary folder, and the result is that of
  // Lay.load, so refusals can be checked directly.
  bool loadBytes(ByteWriter const &w) {
    w.saveTo(tmp.file(L"layouts.scr"));
    return Lay.load(path(L"layouts.scr"), false);
  }
};

} // namespace

TEST(Layout, NewLayoutShowsEveryToggleAndIsInvalidUntilNamed) {
  ValueLayout l(&alpha, 0);
  EXPECT_EQ(&alpha, l.getType());
  EXPECT_EQ(nullptr, l.form);
  EXPECT_TRUE(l.showReport && l.showCompare && l.showAutoLoc && l.showScreening && l.showCurve && l.showHistory);
  EXPECT_FALSE(l.isValid());
  l.name = "F1 Review";
  EXPECT_TRUE(l.isValid());
  // Going back to the defaults takes the name away, and with it the validity.
  l.setDefaults();
  EXPECT_FALSE(l.isValid());
}

TEST(LayoutType, RegistersInOrderAndMakesLayoutsByExactName) {
  ASSERT_GE(LayoutType::NumType(), 4);
  EXPECT_EQ(0, alpha.index);
  EXPECT_EQ(3, twinSecond.index);
  EXPECT_EQ(L"Beta", std::wstring(LayoutType::GetName(1)));
  Layout *b = LayoutType::MakeLayout(JString("Beta"));
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(&beta, b->getType());
  EXPECT_EQ(1, b->getTypeIndex());
  EXPECT_EQ(L"Beta", std::wstring(b->getTypeName()));
  delete b;
  // The lookup is case sensitive: "beta" finds nothing although "Beta" is registered. A failed
  // lookup gives null, not a fallback type.
  EXPECT_EQ(nullptr, LayoutType::MakeLayout(JString("beta")));
  EXPECT_EQ(nullptr, LayoutType::MakeLayout(JString("Gamma")));
  Layout *a = LayoutType::MakeLayout(0);
  EXPECT_EQ(&alpha, a->getType());
  delete a;
}

TEST(LayoutType, TwoTypesOfOneNameTheFirstRegisteredMakesTheLayout) {
  Layout *l = LayoutType::MakeLayout(JString("Twin"));
  EXPECT_EQ(10, NumLiss(l));
  delete l;
}

TEST_F(LayoutListTest, TypeThatGoesAwayTakesItsScreensWithIt) {
  // Made on the heap so that the test decides when the type goes, while Lay still holds screens of
  // it.
  auto *going = new ValueType("Going", 5);
  // Counted after "Going" has registered, hence the expected count of one less once it is deleted.
  int registered = LayoutType::NumType();
  Lay[2] = going->makeLayout();
  Lay[7] = going->makeLayout();
  Lay[3] = alpha.makeLayout();
  // Deleting the type also deletes its layouts at 2 and 7 and nulls their slots, so the test must
  // not delete them itself. The screen of another type at 3 is left alone.
  delete going;
  EXPECT_EQ(nullptr, Lay[2]);
  EXPECT_EQ(nullptr, Lay[7]);
  EXPECT_NE(nullptr, Lay[3]);
  EXPECT_EQ(registered - 1, LayoutType::NumType());
  EXPECT_EQ(nullptr, LayoutType::MakeLayout(JString("Going")));
}

TEST_F(LayoutListTest, WithoutAStandardTypeInitLeavesEveryScreenEmpty) {
  // A filled screen and an index other than 0 are set up first, so that init has something to
  // clear and something to reset.
  Lay[4] = alpha.makeLayout();
  Lay.setIndex(9);
  Lay.init();
  EXPECT_EQ(0, Lay.getIndex());
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) EXPECT_EQ(nullptr, Lay[i]) << i;
  EXPECT_FALSE(Lay.isValid());
}

TEST_F(LayoutListTest, ShowLayoutOutsideTheListChangesNothing) {
  Lay.setIndex(5);
  // Valid screens are 0 to 15, so 16 is the first one past the end. The call then answers with the
  // current index, the same as it would give for a previous screen.
  for (int screen : {16, -1, 100})
    EXPECT_EQ(5, Lay.showLayout(screen)) << screen;
  EXPECT_EQ(5, Lay.getIndex());
}

TEST_F(LayoutListTest, ShowLayoutMakesTheScreenCurrentAndGivesThePrevious) {
  Lay[6] = Make(beta, "Six", 6);
  Lay.setIndex(2);
  EXPECT_EQ(2, Lay.showLayout(6));
  EXPECT_EQ(6, Lay.getIndex());
  EXPECT_TRUE(Lay.isValid());
  // Lay stands for its current screen both when converted to a layout pointer and through the
  // arrow, so both ways must reach screen 6.
  EXPECT_EQ(6, NumLiss(Lay));
  EXPECT_EQ(6, Lay->numLiss());
  // An empty screen stays empty while no "Standard" type is registered.
  EXPECT_EQ(6, Lay.showLayout(15));
  EXPECT_EQ(nullptr, Lay[15]);
  // The index has moved to 15 although nothing is there: an empty screen can be current, and the
  // list is then invalid.
  EXPECT_FALSE(Lay.isValid());
}

TEST_F(LayoutListTest, SetCurrentLayoutReplacesTheCurrentScreen) {
  Lay.setIndex(1);
  Lay.setCurrentLayout(Make(alpha, "One", 1));
  // The list takes charge of the layouts it is given. The first one is dropped here by the call
  // itself, as EmptyScreens later sees only the one left in slot 1.
  Lay.setCurrentLayout(Make(beta, "One again", 2));
  EXPECT_EQ(&beta, Lay[1]->getType());
  EXPECT_EQ(2, NumLiss(Lay[1]));
}

TEST_F(LayoutListTest, StoresEveryScreenWithItsCurrentTypeByteForByte) {
  Lay[0] = Make(alpha, "Review", 3);
  Lay[1] = Make(beta, "Acquire", 4);
  Lay.setIndex(1);
  // The slot held a Beta layout with value 4 and now holds an Alpha with 9, so a type name
  // remembered from before the change would show up in the bytes.
  Lay.setCurrentLayout(Make(alpha, "Acquire", 9)); // the type changed in the screen dialog
  ASSERT_TRUE(Lay.store(path(L"out.scr"), false));
  // The expected file is put together by the test's own byte writer and not by the code under
  // test. Screens not listed are expected as empty ones.
  ByteWriter expected = ScreenFile(Screens({{L"Alpha", L"Review", 3}, {L"Alpha", L"Acquire", 9}}));
  EXPECT_EQ(expected.get(), ReadFileBytes(tmp.file(L"out.scr")));
}

TEST_F(LayoutListTest, ReadsVersionThreeIntoNewLayoutsOfTheStoredTypes) {
  // Kept only to compare addresses. It must not be followed after the load, which replaces the
  // screen.
  Layout *old = Make(beta, "Old", 1);
  Lay[0] = old;
  auto screens = Screens({{L"Beta", L"First", 11}, {}, {L"Alpha", L"Third", 33}});
  screens[15] = {L"Twin", L"Last", 16};
  ASSERT_TRUE(loadBytes(ScreenFile(screens)));
  EXPECT_EQ(0u, boxes.count());
  ASSERT_NE(nullptr, Lay[0]);
  EXPECT_NE(old, Lay[0]);
  EXPECT_EQ(L"First", std::wstring(Lay[0]->name));
  EXPECT_EQ(11, NumLiss(Lay[0]));
  EXPECT_EQ(nullptr, Lay[1]);
  EXPECT_EQ(&alpha, Lay[2]->getType());
  EXPECT_EQ(33, NumLiss(Lay[2]));
  // The file holds only the name "Twin", so the first registered of the two types is chosen. The
  // value is 16 from the record, not that type's default of 10.
  EXPECT_EQ(&twinFirst, Lay[15]->getType());
  EXPECT_EQ(16, NumLiss(Lay[15]));
}

TEST_F(LayoutListTest, StoredScreensReadBackAsTheyWere) {
  Lay[3] = Make(beta, "Three", 3);
  Lay[12] = Make(alpha, "Alt+F5", 12);
  ASSERT_TRUE(Lay.store(path(L"round.scr"), false));
  // Without this a load that did nothing would pass, since the screens would still be in place.
  EmptyScreens();
  ASSERT_TRUE(Lay.load(path(L"round.scr"), false));
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    int expected = i == 3 ? 3 : i == 12 ? 12 : -1;
    EXPECT_EQ(expected, NumLiss(Lay[i])) << i;
  }
  EXPECT_EQ(L"Alt+F5", std::wstring(Lay[12]->name));
}

TEST_F(LayoutListTest, ScreenOfAnUnknownTypeAndTheScreensAfterItStayEmpty) {
  // The screen after the unknown one is of a known type on purpose. Each layout reads its own
  // record, so with no type to read "Missing" the reader has no way on to screen 3.
  auto screens = Screens({{L"Alpha", L"One", 1}, {L"Beta", L"Two", 2}, {L"Missing", L"Three", 3}});
  screens[3] = {L"Alpha", L"Four", 4};
  // Lies beyond the point where reading stops, so it shows that the old screens go even where the
  // file supplies none.
  Lay[5] = Make(alpha, "Before", 5);
  // An unknown type is no failure: the load succeeds, opens no box and keeps the two screens read
  // before it.
  EXPECT_TRUE(loadBytes(ScreenFile(screens)));
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(1, NumLiss(Lay[0]));
  EXPECT_EQ(2, NumLiss(Lay[1]));
  for (int i = 2; i < LayoutList::NUM_SCREEN; ++i) EXPECT_EQ(nullptr, Lay[i]) << i;
}

TEST_F(LayoutListTest, OlderVersionsWithoutAStandardTypeGiveEmptyScreens) {
  for (int version : {1, 2}) {
    // Filled again on each pass, so that for both versions the load has a screen to clear.
    Lay[0] = Make(alpha, "Before", 1);
    ByteWriter w;
    w.fileHeader(L"Screen Layout", version, 0);
    // The version is also the number of int32 values put before the sixteen records: one for
    // version 1, two for version 2. No type names are written.
    for (int i = 0; i < version; ++i) w.i32(0x11111111);
    for (int i = 0; i < 16; ++i) ValueRecord(w, i);
    EXPECT_TRUE(loadBytes(w)) << version;
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) EXPECT_EQ(nullptr, Lay[i]) << version << " " << i;
  }
}

TEST_F(LayoutListTest, DamagedFileLeavesTheScreensAsTheyWere) {
  Lay[0] = Make(alpha, "Kept", 7);
  Lay[9] = Make(beta, "Kept too", 8);
  ByteWriter whole = ScreenFile(Screens({{L"Beta", L"New", 1}, {L"Alpha", L"New", 2}}));
  // Only the tail is cut, so the header and the first screens can still be read. A load that
  // filled Lay while reading would leave "New" in slot 0 before it met the end.
  std::vector<uint8_t> cut(whole.get().begin(), whole.get().end() - 20);
  ByteWriter damaged;
  damaged.bytes(cut);
  EXPECT_FALSE(loadBytes(damaged));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not load option file"));
  EXPECT_EQ(7, NumLiss(Lay[0]));
  EXPECT_EQ(8, NumLiss(Lay[9]));
  EXPECT_EQ(L"Kept", std::wstring(Lay[0]->name));
}

TEST_F(LayoutListTest, RefusesAFileOfAnotherTypeOrVersionZero) {
  Lay[0] = Make(alpha, "Kept", 7);
  ByteWriter other;
  // Differs from the accepted type by its final "s" alone, with a version that is otherwise
  // readable, so only the type text can cause the refusal.
  other.fileHeader(L"Screen Layouts", 3, 0);
  EXPECT_FALSE(loadBytes(other));
  ByteWriter zero;
  zero.fileHeader(L"Screen Layout", 0, 0);
  EXPECT_FALSE(loadBytes(zero));
  // One box for each refused file, since the recorder is not cleared between the two loads.
  EXPECT_EQ(2u, boxes.count());
  EXPECT_EQ(7, NumLiss(Lay[0]));
}

// Mutated screen files load without a crash, a hang or a hold on memory out of
// proportion to their size, and leave only screens of registered types.
TEST_F(LayoutListTest, FuzzedScreenFilesLoadSafely) {
  // The seed mixes filled and empty screens, the doubled type name and the last slot, so mutations
  // can reach each of these cases.
  auto screens = Screens({{L"Alpha", L"One", 1}, {}, {L"Beta", L"Three", 3}, {L"Twin", L"Four", 4}});
  screens[15] = {L"Alpha", L"Last", 16};
  int strangers = 0;
  FuzzTally tally = RunObjectFuzzDriver<LayoutList>(
      {MakeFuzzSeed("screens", ScreenFile(screens))}, 300, 805, FuzzBounds(),
      [&](LayoutList &list, std::wstring const &path) {
        bool read = list.load(JString(path.c_str()), false);
        // Adds one for a screen whose type is not in the registry. An empty screen adds nothing,
        // as the test for null comes first.
        for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) strangers += list[i] && !Registered(list[i]->getType());
        return read;
      });
  // Both outcomes must occur: if every file were taken or every one refused, the mutations would
  // have exercised only one side of the loader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
  EXPECT_EQ(0, strangers);
}

TEST(LayoutList, AssigningOneListToAnotherEndsTheProgram) {
  // The helper loads basislib, which opens the project named first on its command line.
  std::wstring project = static_cast<wchar_t *>(Proj.getProjDir());
  // Run as a separate process because the assignment ends the program, which would otherwise take
  // the test run with it.
  FatalRun run = RunFatalHelper(Quoted(TestBinDir() + L"\\layoutlist_fatal.exe") + L" " + Quoted(project));
  EXPECT_EQ(3u, run.exitCode);
  std::wstring expected = L"FILE: layoutlist LINE: 97 LayoutList::operator =() invalid";
  // Checked first because the sizes are unsigned: with a record shorter than the expected text the
  // subtraction below would wrap round.
  ASSERT_GE(run.record.size(), expected.size());
  EXPECT_EQ(expected, run.record.substr(run.record.size() - expected.size()));
}
