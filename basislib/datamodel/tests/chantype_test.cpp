// Channel-type plug-ins: the loader over a folder of libraries (order, names,
// what it skips), and the run tree's "RAW" and "DIFF" types.
#include "basistest.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {
std::vector<std::wstring> Names() {
  std::vector<std::wstring> names;
  for (int i = 0; i < ChanType::numChanType(); ++i) names.push_back(static_cast<wchar_t *>(ChanType::chan_type[i].name));
  return names;
}

class ChanTypeLoad : public ::testing::Test {
protected:
  PluginFolder folder;
  // The variable points at the temporary folder just for this call. Once the scope ends, a plain
  // LoadDLL() reads the run tree again, which TearDown and the rebinding test rely on.
  void load() {
    ScopedEnv dir(L"TOLVARAN_DIR", folder.tmp.path());
    ChanType::LoadDLL();
  }
  void TearDown() override {
    // The registry is static and outlives the fixture, so without this reload later tests would
    // see the types of a temporary folder. It runs while that folder still exists, since members
    // are destroyed after TearDown.
    ChanType::LoadDLL(); // the run tree's again
  }
};
} // namespace

TEST_F(ChanTypeLoad, SortsBySortKeyThenByNameAndUpperCasesNames) {
  // The libraries are added in neither the expected nor the alphabetical order. By name alone MIX
  // would come second; its sort key of 5 puts it behind ZZZ.
  folder.add(L"chan", L"tc_mix.dll", L"tc_mix.dll");
  folder.add(L"chan", L"tc_zzz.dll", L"tc_zzz.dll");
  folder.add(L"chan", L"tc_aaa.dll", L"tc_aaa.dll");
  load();
  EXPECT_EQ((std::vector<std::wstring>{L"AAA", L"ZZZ", L"MIX"}), Names());
  EXPECT_EQ(1, ChanType::chan_type[0].sort_key);
  EXPECT_EQ(5, ChanType::chan_type[2].sort_key);
  EXPECT_EQ(nullptr, ChanType::lookup(L"Mix")) << "names are keys in upper case";
  ASSERT_NE(nullptr, ChanType::lookup(L"MIX"));
  EXPECT_EQ(8, ChanType::lookup(L"MIX")->chanParamSize());
}

TEST_F(ChanTypeLoad, SkipsMixedCaseExtensionsMissingEntryPointsAndNonLibraries) {
  // The second argument picks the library and the third the name it gets in the folder. Here the
  // extension is mixed case, while the all-capitals .DLL further down must still load.
  folder.add(L"chan", L"tc_odd.dll", L"x.Dll");
  folder.add(L"chan", L"tc_short.dll", L"tc_short.dll");
  // The bytes start with the MZ signature of an executable but hold no valid image, so the file
  // passes a look at its name and fails on loading.
  folder.addBytes(L"chan", L"junk.dll", {'M', 'Z', 0, 1, 2, 3});
  folder.add(L"chan", L"tc_aaa.dll", L"tc_aaa.DLL");
  BoxRecorder boxes;
  load();
  EXPECT_EQ((std::vector<std::wstring>{L"AAA"}), Names());
  EXPECT_EQ(0u, boxes.count()) << "skipped libraries are skipped silently";
}

TEST_F(ChanTypeLoad, LoadingTwiceRegistersEachTypeOnce) {
  folder.add(L"chan", L"tc_aaa.dll", L"tc_aaa.dll");
  folder.add(L"chan", L"tc_mix.dll", L"tc_mix.dll");
  load();
  // The second load has to replace the entries of the first; appending would list AAA and MIX
  // twice.
  load();
  EXPECT_EQ((std::vector<std::wstring>{L"AAA", L"MIX"}), Names());
}

TEST_F(ChanTypeLoad, AMissingFolderGivesAnEmptyRegistryWithoutAMessage) {
  BoxRecorder boxes;
  load(); // the temporary folder has no lib\chan
  EXPECT_EQ(0, ChanType::numChanType());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ChanTypeLoad, AnUnsetInstallationFolderIsReported) {
  BoxRecorder boxes;
  {
    ScopedEnv unset(L"TOLVARAN_DIR", L"");
    // An empty variable and a missing one are different states, so the variable is deleted
    // outright after ScopedEnv has taken charge of restoring it. The inner block ends before the
    // checks, which puts the old value back even if one of them fails.
    SetEnvironmentVariableW(L"TOLVARAN_DIR", nullptr);
    ChanType::LoadDLL();
  }
  EXPECT_EQ(0, ChanType::numChanType());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not load channel DLLs."));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1026)"));
}

TEST_F(ChanTypeLoad, ReloadingRebindsTheChannelsOfTheDataSets) {
  // The types are loaded before the data sets are made, so that the first channel starts out bound
  // to RAW and the later null can come from nothing but the reload.
  LoadTreeTypes();
  DataSet::init();
  Channel &raw = Dset[0]->chans[0];
  ASSERT_NE(nullptr, raw.type);
  folder.add(L"chan", L"tc_aaa.dll", L"tc_aaa.dll");
  load();
  EXPECT_EQ(nullptr, Dset[0]->chans[0].type) << "no RAW type in that folder";
  ChanType::LoadDLL();
  // The pointer is compared with a fresh lookup because each load builds the registry anew; a
  // channel that kept its earlier pointer would refer to an entry of the old one.
  EXPECT_EQ(ChanType::lookup(L"RAW"), Dset[0]->chans[0].type);
  DataSet::freeAll();
}

// The run tree's types.

TEST(TreeChanTypes, RawComesFirstThenDiff) {
  ChanType::LoadDLL();
  std::vector<std::wstring> names = Names();
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(L"RAW", names[0]);
  EXPECT_NE(nullptr, ChanType::lookup(L"DIFF"));
}

TEST(TreeChanTypes, RawLabelsFromNumberCoilAndFrequency) {
  LoadTreeTypes();
  Channel c(L"RAW");
  // Numbers are stored from 0 and shown from 1, so 2 reads as "3" in each label. The coil and the
  // "DIF" of coil mode 2 appear just in the strip forms, and 400000 is shown in thousands.
  c.type_number = 2;
  c.probe_coil = 4;
  c.freq = 400000;
  c.coil_mode = 2;
  EXPECT_EQ(JString(L"3"), c.getChanLabel(CHAN_NAME_SHORT));
  EXPECT_EQ(JString(L"3 C4"), c.getChanLabel(CHAN_NAME_STRIP));
  EXPECT_EQ(JString(L"RAW3"), c.getChanLabel(CHAN_NAME_ID));
  EXPECT_EQ(JString(L"400 KHz"), c.getFreqLabel(CHAN_NAME_SHORT));
  EXPECT_EQ(JString(L"400 KHz DIF"), c.getFreqLabel(CHAN_NAME_STRIP));
  EXPECT_EQ(JString(L"3    400 KHz"), c.getChanName());
  EXPECT_EQ(0, c.param.getCount());
}

TEST(TreeChanTypes, DiffHasItsBlockAndLabelsNameItsSources) {
  LoadTreeTypes();
  Channel c(L"DIFF");
  // Twelve bytes are three ints: the two source channels, counted from 0, and the gain in percent.
  // The size is asserted first because the cast below reads all three.
  ASSERT_EQ(12, c.param.getCount());
  int const *p = reinterpret_cast<int const *>(c.param.items);
  EXPECT_EQ(0, p[0]);
  EXPECT_EQ(1, p[1]);
  EXPECT_EQ(100, p[2]);
  // The type number moves the ID label on to DIFF2 but leaves the short label alone, which is
  // built from the sources 0 and 1 in the block and so stays D1-2.
  c.type_number = 1;
  EXPECT_EQ(JString(L"D1-2"), c.getChanLabel(CHAN_NAME_SHORT));
  EXPECT_EQ(JString(L"DIFF2"), c.getChanLabel(CHAN_NAME_ID));
}

TEST(TreeChanTypes, CoefficientsAreListedAsText) {
  LoadTreeTypes();
  TempDir tmp;
  Channel raw(L"RAW"), diff(L"DIFF");
  {
    // The file object lives in its own block so that it is closed, and its text written out,
    // before the bytes are read back.
    JFile f;
    f.open(tmp.file(L"coeff.txt").c_str(), L"w");
    raw.printCoeff(&f);
    diff.printCoeff(&f);
  }
  std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"coeff.txt"));
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(std::string::npos, text.find("RAW1\tRAW")) << text;
  EXPECT_NE(std::string::npos, text.find("DIFF1\tDIFF\t1\t2\t100%")) << text;
}
