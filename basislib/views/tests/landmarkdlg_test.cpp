// The user-defined landmark list and its "config\analysis\user_defined.lan"
// file, written byte for byte with landmark records of every version; what
// the landmark tables show and take.
#include "../../../component/tests/cmpbytes.h"
#include <basislib/dataset.h>
#include <basislib/landmarkdlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

using cmpbytes::LandmarkRec;

namespace {

// Header, number of records, then the records. Each record carries its own version, so one file
// can mix old and new ones.
ByteWriter LanFile(std::vector<LandmarkRec> const &list) {
  ByteWriter w;
  w.fileHeader(L"Landmark Options", 1, 0);
  w.i32(static_cast<int>(list.size()));
  for (auto const &l : list) cmpbytes::WriteLandmark(w, l);
  return w;
}

// Sets only the fields the tests vary. The rest keep the defaults of Landmark, which the byte
// comparison below shows as rows 1 to 999, angle and offset 0, and required.
Landmark Land(wchar_t const *type, wchar_t const *name, int leg, float pos) {
  Landmark l;
  l.type = type;
  l.name = name;
  l.leg = leg;
  l.dist = pos;
  return l;
}

class LandmarkFile : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  JString path(wchar_t const *name) { return tmp.jfile(name); }
};

} // namespace

TEST_F(LandmarkFile, StoresTheListByteForByte) {
  LandmarkOptions o;
  EXPECT_EQ(JString(L"config\\analysis\\user_defined.lan"), o.getFileName());
  Landmark a = Land(L"TSP", L"01H", 1, 12.5f);
  // This landmark departs from the default in every optional field and the second keeps them all,
  // so a field written in the wrong place or left out changes the bytes.
  a.angle = 3;
  a.offset = 1.5f;
  a.first_row = 2;
  a.last_row = 40;
  a.sub_type = L"X";
  a.required = false;
  o.landmarks.add(a);
  o.landmarks.add(Land(L"TEH", L"TEH", 1, 0));
  ASSERT_TRUE(o.store(path(L"u.lan"), false));
  LandmarkRec ra{4, L"TSP", L"01H", 1, L"", 12.5f, 3, 2, 40, 1.5f, L"X", false};
  LandmarkRec rb{4, L"TEH", L"TEH", 1, L"", 0, 0, 1, 999, 0, L"", true};
  EXPECT_EQ(HexDump(LanFile({ra, rb}).get()), HexDump(ReadFileBytes(tmp.file(L"u.lan"))));
}

TEST_F(LandmarkFile, ReadsOlderLandmarkRecords) {
  // A version 1 record with leg number -1 and the leg given as text. The version 3 record next to
  // it has a number and no text.
  LandmarkRec v1{1, L"TSP", L"A", -1, L"INLET", 5, 0, 1, 999};
  LandmarkRec v3{3, L"FB", L"B", 2, L"", 0, 45, 3, 9, 2.5f};
  LanFile({v1, v3}).saveTo(tmp.file(L"old.lan"));
  LandmarkOptions o;
  ASSERT_TRUE(o.load(path(L"old.lan"), false));
  ASSERT_EQ(2, o.landmarks.getCount());
  EXPECT_EQ(5.0f, o.landmarks[0].dist);
  EXPECT_TRUE(o.landmarks[1].required) << "version 3 holds no required flag";
  EXPECT_EQ(2.5f, o.landmarks[1].offset);
  EXPECT_EQ(45.0f, o.landmarks[1].angle);
}

TEST_F(LandmarkFile, ListThatCannotBeReadWholeIsLeftAsItWas) {
  std::vector<uint8_t> whole = LanFile({LandmarkRec{4, L"TSP", L"01H"}, LandmarkRec{4, L"TSP", L"02H"}}).get();
  ByteWriter cut;
  // Three bytes short: the first record is whole and only the second is damaged. A loader that
  // filled the list while reading would already have replaced KEEP by then.
  cut.bytes(std::vector<uint8_t>(whole.begin(), whole.end() - 3));
  cut.saveTo(tmp.file(L"cut.lan"));
  LandmarkOptions o;
  o.landmarks.add(Land(L"TEC", L"KEEP", 0, 1));
  EXPECT_FALSE(o.load(path(L"cut.lan"), false));
  EXPECT_EQ(1u, boxes.count());
  ASSERT_EQ(1, o.landmarks.getCount());
  EXPECT_EQ(JString(L"KEEP"), o.landmarks[0].name);
}

TEST_F(LandmarkFile, FuzzedFilesLoadSafely) {
  LandmarkRec v1{1, L"TSP", L"A", -1, L"INLET", 5, 0, 1, 999};
  std::vector<LandmarkRec> list = {v1, LandmarkRec{4, L"AVB", L"B1", 2, L"", 0, 30, 5, 20, 0, L"S", false}};
  FuzzTally tally = RunObjectFuzzDriver<LandmarkOptions>(
      {MakeFuzzSeed("lan", LanFile(list))}, 300, 1605, FuzzBounds(),
      [](LandmarkOptions &o, std::wstring const &p) { return o.load(JString(p.c_str()), false); });
  // Both counts must be above zero. If every file were refused, or every file taken, one of the
  // loader's two ways out would never have been exercised.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(LandmarkTables, CellsShowTheLandmarkAndItsLocationInTheDataSet) {
  DataSet ds(0);
  Landmark located = Land(L"TSP", L"01H", 1, 12.5f);
  located.loc_index = 12345;
  located.comp_dist = 62.25f;
  ds.landmarks.add(Land(L"TSP", L"OTHER", 1, 0));
  ds.landmarks.add(located);
  // This landmark is not added to the data set, so its point and distance cells stay empty. Its
  // type shows an angle where the other shows a position.
  Landmark fb = Land(L"FB", L"F1", 2, 7);
  fb.angle = 30.5f;
  fb.first_row = 3;
  fb.last_row = 45;
  fb.required = false;
  // The row passed below is 4, and the number cell shows it counted from one, hence "  5".
  struct Case {
    Landmark l;
    int col;
    char const *text;
  } cases[] = {
      {located, LAND_NUM, "  5"},
      {located, LAND_POS, "  12.50"},
      {located, LAND_POINT, "  12,345"},
      {located, LAND_DIST, "   62.25"},
      {located, LAND_LEG, "INLET"},
      {located, LAND_ANGLE, ""},
      {located, LAND_REQ, "Y"},
      {fb, LAND_POS, ""},
      {fb, LAND_ANGLE, " 30.50"},
      {fb, LAND_POINT, ""},
      {fb, LAND_DIST, ""},
      {fb, LAND_LEG, "UBEND"},
      {fb, LAND_FIRST, "  3"},
      {fb, LAND_LAST, " 45"},
      {fb, LAND_REQ, "N"},
  };
  for (auto const &c : cases)
    EXPECT_EQ(std::string(c.text), Narrow(LandmarkCellText(c.l, 4, c.col, &ds))) << c.col;
  // Legs run from 0 to 2 and -1 stands for none, so 3 is the first value without a name.
  EXPECT_EQ(JString(L"???"), LegText(3));
  EXPECT_EQ(JString(L"NONE"), LegText(-1));
  EXPECT_EQ(JString(L"OUTLET"), LegText(0));
}

TEST(LandmarkTables, TypedTextReachesTheLandmark) {
  Landmark l;
  // The return value tells whether the landmark changed. Names are trimmed and put in capitals
  // before they are compared, so typing "TSP01" afterwards counts as no change.
  EXPECT_TRUE(SetLandmarkCell(l, LAND_NAME, JString(L" tsp01 ")));
  EXPECT_EQ(JString(L"TSP01"), l.name);
  EXPECT_FALSE(SetLandmarkCell(l, LAND_NAME, JString(L"TSP01"))) << "unchanged";
  EXPECT_TRUE(SetLandmarkCell(l, LAND_TYPE, JString(L"avb")));
  EXPECT_EQ(JString(L"AVB"), l.type);
  EXPECT_TRUE(SetLandmarkCell(l, LAND_POS, JString(L"17.25")));
  EXPECT_EQ(17.25f, l.dist);
  // Text that is no number is refused and leaves the earlier 17.25 alone.
  EXPECT_FALSE(SetLandmarkCell(l, LAND_POS, JString(L"abc")));
  EXPECT_EQ(17.25f, l.dist);
  // A leg is not taken as typed text at all; the dialog steps it by a click.
  EXPECT_FALSE(SetLandmarkCell(l, LAND_LEG, JString(L"2")));
}

TEST(LandmarkTables, LegsStepAroundZeroToTwo) {
  EXPECT_EQ(1, StepLeg(0, 1));
  EXPECT_EQ(0, StepLeg(2, 1));
  EXPECT_EQ(2, StepLeg(0, -1));
  // From "none" a step forward enters the cycle at 0, just as a step from 2 wraps round to it.
  EXPECT_EQ(0, StepLeg(-1, 1));
}

TEST(LandmarkTables, DataSetsTakeTheUserDefinedList) {
  JArray<Landmark> saved = LandOpt.landmarks;
  LandOpt.landmarks.clear();
  LandOpt.landmarks.add(Land(L"TSP", L"U1", -1, 4.5f));
  DataSet ds(0);
  ds.setUserLocMode(true, false);
  ASSERT_EQ(1, ds.landmarks.getCount());
  EXPECT_EQ(4.5f, ds.landmarks[0].comp_dist);
  // The landmark was listed with leg -1, and the data set turns that into 1. The listed position
  // 4.5 becomes the computed distance unchanged.
  EXPECT_EQ(1, ds.landmarks[0].leg);
  LandOpt.landmarks = saved;
}
