// Curve types: the loader (order by name, libraries it skips), curves and
// their blocks (construction, copies, freeing, the stored form of both
// versions, blocks of the wrong size), the ZQA type of the run tree, and the
// exponential fit DegCoeff.
#include "../../datamodel/tests/basisbytes.h"
#include "../../datamodel/tests/basistest.h"
#include <basislib/curvtype.h>
#include <basislib/meas.h>
#include <gtest/gtest.h>
#include <testsupport/recordio.h>
#include <cmath>

using namespace basisbytes;

namespace {
// The names come out in table order, so comparing them with a literal list checks both which types
// the last LoadDLL left in the global table and how it sorted them.
std::vector<std::wstring> Names() {
  std::vector<std::wstring> names;
  for (int i = 0; i < CurveType::numCurveType(); ++i) names.push_back(static_cast<wchar_t *>(CurveType::curve_type[i].name));
  return names;
}

// The run tree's types replaced by test types for one test.
class TestCurveTypes : public ::testing::Test {
protected:
  PluginFolder folder;
  TempDir tmp;
  // TOLVARAN_DIR points at this test's folder only while LoadDLL runs. The scope ends with this
  // method, so the LoadDLL in TearDown no longer sees the test folder.
  void load() {
    ScopedEnv dir(L"TOLVARAN_DIR", folder.tmp.path());
    CurveType::LoadDLL();
  }
  // The type table is global and outlives the fixture, so it is loaded again here for later tests.
  // gtest calls this before the members are destroyed, so the test folder still exists while its
  // types are being replaced.
  void TearDown() override { CurveType::LoadDLL(); }
  // Every test loads its own copy: the counts are those of this test's library.
  int entry(int ordinal) { return CallIntEntry((folder.tmp.path() + L"\\lib\\curve\\tq_zqa.dll").c_str(), ordinal); }
  // A running count kept by the library, so tests read it before and after and compare the
  // difference, never an absolute number.
  int frees() { return entry(17); }
};

// Turns the block into a vector of unsigned bytes, so that gtest compares and prints contents
// instead of pointers.
std::vector<uint8_t> Bytes(JArray<char> const &block) {
  return std::vector<uint8_t>(block.items, block.items + block.getCount());
}
} // namespace

TEST_F(TestCurveTypes, SortedByNameWhateverTheFolderOrder) {
  // B is added first and under the name that sorts first, so neither the order of adding nor the
  // order of file names can produce the expected A, B.
  folder.add(L"curve", L"tq_b.dll", L"first.dll");
  folder.add(L"curve", L"tq_a.dll", L"second.dll");
  load();
  EXPECT_EQ((std::vector<std::wstring>{L"A", L"B"}), Names());
  // The index held by a type must equal its place after sorting, not the place at which it was
  // loaded.
  EXPECT_EQ(0, CurveType::curve_type[0].index);
  EXPECT_EQ(1, CurveType::curve_type[1].index);
  ASSERT_NE(nullptr, CurveType::lookup(L"B"));
  EXPECT_EQ(nullptr, CurveType::lookup(L"b"));
  EXPECT_EQ(3, CurveType::lookup(L"A")->meas_types.getCount());
  EXPECT_EQ(JString(L"Vsl"), CurveType::lookup(L"A")->meas_types[1]);
}

TEST_F(TestCurveTypes, SkipsALibraryLackingItsLastEntryPoint) {
  folder.add(L"curve", L"tq_short.dll", L"tq_short.dll");
  folder.add(L"curve", L"tq_a.dll", L"tq_a.dll");
  // Only the spelling of the extension keeps this library out: the same one loads as "B" under a
  // name ending in ".dll" in the test above.
  folder.add(L"curve", L"tq_b.dll", L"tq_b.Dll");
  BoxRecorder boxes;
  load();
  EXPECT_EQ((std::vector<std::wstring>{L"A"}), Names());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(TestCurveTypes, AnUnsetInstallationFolderIsReported) {
  BoxRecorder boxes;
  {
    ScopedEnv unset(L"TOLVARAN_DIR", L"");
    // An empty variable and a missing one are different states. ScopedEnv is there to put the old
    // value back afterwards, and this call with a null value then removes the variable altogether.
    SetEnvironmentVariableW(L"TOLVARAN_DIR", nullptr);
    CurveType::LoadDLL();
  }
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not load curve DLLs."));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1030)"));
}

TEST_F(TestCurveTypes, ANewCurveHasItsTypesBlockAndEveryDestroyedCurveIsFreed) {
  folder.add(L"curve", L"tq_zqa.dll", L"tq_zqa.dll");
  load();
  int before = frees();
  {
    DegCurve c;
    EXPECT_EQ(CurveType::lookup(L"ZQA"), c.type) << "the default type is ZQA";
    EXPECT_EQ(0, c.curve_flag);
    ASSERT_EQ(12, c.param.getCount());
    // The expected byte is cast because char may be signed: 0xC0 would be 192 as an int, but -64
    // as the stored char. The last byte is 0xC0 + 11 = 0xCB, so both ends of the block are
    // checked.
    EXPECT_EQ(static_cast<char>(0xC0), c.param[0]);
    EXPECT_EQ(static_cast<char>(0xCB), c.param[11]);
    DegCurve copy(c);
    EXPECT_EQ(before, frees()) << "copies call nothing";
    EXPECT_EQ(Bytes(c.param), Bytes(copy.param));
  }
  // Two frees, one for the curve and one for its copy: a copy is made without calling the type,
  // but its destruction does call it.
  EXPECT_EQ(before + 2, frees());
  {
    Channel ch(L"RAW");
    for (int i = 0; i < 3; ++i) ch.addCurve(L"ZQA");
    // Read after the three curves were added, so that anything freed while adding them stays out
    // of the difference. Only the copy of the channel dies before the next reading.
    int made = frees();
    { Channel gone(ch); }
    EXPECT_EQ(made + 3, frees()) << "destroying a channel frees each of its curves once";
  }
}

TEST_F(TestCurveTypes, ForwardsToTheType) {
  folder.add(L"curve", L"tq_zqa.dll", L"tq_zqa.dll");
  load();
  DegCurve c(L"ZQA");
  Meas m(L"Vpp");
  m.volts = 4.25;
  EXPECT_EQ(42, c.getPcnt(m));
  EXPECT_EQ(JString(L"ZQA"), c.getType());
  EXPECT_EQ(JString(L"title"), c.getTitle());
  EXPECT_EQ(JString(L"x"), c.getXLabel());
  double lo, hi, step;
  c.getYRange(&lo, &hi, &step);
  EXPECT_EQ(3, step);
  EXPECT_EQ(1, c.getPoints().getCount());
  EXPECT_EQ(0, entry(18)) << "no call saw a block of another size";
  // Shrinks the block behind the type's back. The next call has to bring it back to 12 bytes
  // before it reaches the library, otherwise the library's count of wrongly sized blocks would
  // rise above 0.
  c.param.resize(3, true);
  c.getPcnt(m);
  EXPECT_EQ(12, c.param.getCount()) << "refitted before the type sees it";
  EXPECT_EQ(0, entry(18));
}

TEST_F(TestCurveTypes, StoredFormOfBothVersions) {
  folder.add(L"curve", L"tq_zqa.dll", L"tq_zqa.dll");
  load();
  DegCurve c(L"ZQA");
  c.curve_flag = 3;
  c.desc = L"pit";
  // The bytes 0 to 11 differ from the type's own filling, which starts at 0xC0, so a block made
  // anew while storing would show in the comparison.
  for (int i = 0; i < 12; ++i) c.param[i] = static_cast<char>(i);
  CurveRec r;
  r.flag = 3;
  r.desc = L"pit";
  r.block = Bytes(c.param);
  ByteWriter expected;
  CurveRecord(expected, r);
  EXPECT_EQ(HexDump(expected.get()), HexDump(WrittenBytes(tmp, &c)));

  CurveRec old;
  old.version = 1;
  old.desc = L"old";
  // Twelve bytes is the size the type wants, so this block must be taken as it is. The value
  // differs from the type's filling, which tells a stored block from a regenerated one.
  old.block = std::vector<uint8_t>(12, 0x5A);
  ByteWriter w;
  CurveRecord(w, old);
  DegCurve read(L"ZQA");
  EXPECT_EQ(0, ReadFromBytes(tmp, w, &read));
  EXPECT_EQ(1, read.curve_flag) << "version 1 has no flag";
  EXPECT_EQ(JString(L"old"), read.desc);
  EXPECT_EQ(old.block, Bytes(read.param)) << "the stored block, the type not called";
}

TEST_F(TestCurveTypes, AStoredBlockOfAnotherSizeIsReplacedByTheTypesOwn) {
  folder.add(L"curve", L"tq_zqa.dll", L"tq_zqa.dll");
  load();
  // An empty block, one too short and one too long for the 12 bytes of the type.
  for (size_t size : {size_t(0), size_t(5), size_t(40)}) {
    CurveRec r;
    r.block = std::vector<uint8_t>(size, 0x11);
    ByteWriter w;
    CurveRecord(w, r);
    DegCurve c(L"ZQA");
    ReadFromBytes(tmp, w, &c);
    ASSERT_EQ(12, c.param.getCount()) << size;
    EXPECT_EQ(static_cast<char>(0xC0), c.param[0]) << "filled by the type";
  }
}

TEST_F(TestCurveTypes, ACurveOfATypeThatIsNotLoadedKeepsItsNameAndBlock) {
  load(); // no types at all
  CurveRec r;
  r.type = L"GONE";
  r.desc = L"kept";
  r.block = {9, 8, 7};
  ByteWriter w;
  CurveRecord(w, r);
  DegCurve c;
  EXPECT_EQ(nullptr, c.type);
  // With no type to ask, the curve has to keep the stored name itself. The calls that follow get 0
  // and a null title, and the final comparison shows that neither they nor the reading altered
  // what is written back.
  ReadFromBytes(tmp, w, &c);
  EXPECT_EQ(JString(L"GONE"), c.getType());
  EXPECT_EQ(0, c.getPcnt(Meas(L"Vpp")));
  EXPECT_TRUE(c.getTitle().isNull());
  EXPECT_EQ(HexDump(w.get()), HexDump(WrittenBytes(tmp, &c)));
}

// The run tree's "ZQA".

TEST(TreeCurveTypes, ZqaGivesDepthFromThePhaseAngle) {
  LoadTreeTypes();
  ASSERT_NE(nullptr, CurveType::lookup(L"ZQA"));
  DegCurve c(L"ZQA");
  // An exponential through the first three pairs gives about 176 at angle 0 and about 15.7 at 180.
  // The expected 100 and 16 therefore also check the upper limit and the rounding. A straight line
  // through the second and third pairs would give about 11 at 180.
  struct Case {
    double angle;
    int pcnt;
  } cases[] = {{40, 100}, {90, 50}, {160, 20}, {0, 100}, {180, 16}};
  for (auto const &k : cases) {
    Meas m(L"Vpp");
    m.angle = k.angle;
    EXPECT_EQ(k.pcnt, c.getPcnt(m)) << k.angle;
  }
  EXPECT_EQ(JString(L"Phase (deg)"), c.getXLabel());
  EXPECT_EQ(JString(L"Depth (%)"), c.getYLabel());
  c.desc = L"ASME";
  EXPECT_EQ(JString(L"ZQA ASME"), c.getTitle());
  JArray<JPoint<double>> points = c.getPoints();
  ASSERT_EQ(3, points.getCount());
  EXPECT_EQ(JPoint<double>(90, 50), points[1]);
  JArray<JPoint<double>> table = c.getTable();
  // Thirty-seven rows ending at 180 fit steps of 5 degrees from 0, since 36 * 5 = 180.
  ASSERT_EQ(37, table.getCount());
  EXPECT_EQ(180, table[36].x);
  double lo, hi, step;
  c.getXRange(&lo, &hi, &step);
  EXPECT_EQ(180, hi);
}

// DegCoeff

TEST(DegCoeff, FitsThePartsVectors) {
  // The coefficients belong to y = a + b * e^(c x). In the first case y = 20 - 20 * 0.5^x, which
  // gives 0, 10 and 15 at x = 0, 1 and 2.
  struct Case {
    JPoint<double> p[3];
    double a, b, c;
  } cases[] = {
      {{{0, 0}, {1, 10}, {2, 15}}, 20, -20, log(0.5)},
      {{{0, 1}, {1, exp(1.0)}, {2, exp(2.0)}}, 0, 1, 1},
      {{{0, 1}, {1, 0.5}, {2, 0.25}}, 0, 1, log(0.5)},
  };
  for (auto const &k : cases) {
    // Starting values that are no answer to any case, so an output left unwritten is noticed.
    double a = 9, b = 9, c = 9;
    ASSERT_EQ(0, DegCoeff(k.p, a, b, c));
    EXPECT_NEAR(k.c, c, 1e-6);
    EXPECT_NEAR(k.b, b, 1e-4);
    EXPECT_NEAR(k.a, a, 1e-4);
    for (auto const &q : k.p) EXPECT_NEAR(q.y, a + b * exp(c * q.x), 1e-5);
  }
}

TEST(DegCoeff, RefusesWhatItCannotFit) {
  // The sixth case is the first one of the fitting test moved 100 to the right: its shape can be
  // fitted, and only its distance from the origin makes it fail.
  JPoint<double> cases[][3] = {
      {{0, 0}, {0, 10}, {2, 15}},    // x0 = x1
      {{0, 0}, {1, 10}, {1, 15}},    // x1 = x2
      {{2, 0}, {1, 10}, {3, 15}},    // x not increasing
      {{0, 0}, {1, 10}, {2, 5}},     // y up then down
      {{0, 5}, {1, 5}, {2, 6}},      // y not strictly monotone
      {{100, 0}, {101, 10}, {102, 15}}, // e^(c x) underflows so far from the origin
      {{100, 0}, {101, 10}, {102, 30}}, // and overflows
  };
  for (auto const &p : cases) {
    double a = 9, b = 9, c = 9;
    EXPECT_EQ(-1, DegCoeff(p, a, b, c)) << p[0].x << "," << p[0].y << " " << p[1].x << "," << p[1].y << " " << p[2].x
                                        << "," << p[2].y;
    // A refusal also sets the outputs to zero; the 9s put in above must not survive.
    EXPECT_EQ(0, a);
    EXPECT_EQ(0, b);
    EXPECT_EQ(0, c);
  }
}
