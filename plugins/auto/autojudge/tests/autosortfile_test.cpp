// Rule-set files of every version, byte for byte, files that are refused,
// and the fuzz driver of their reader.
#include "rulebytes.h"
#include <autojudge/autooptions.h>
#include <autojudge/autosort.h>
#include <autojudge/passworddigest.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <algorithm>

using namespace rulebytes;

namespace {

// Checks how AutoSort reads and writes its files against bytes built separately by the rulebytes
// records. Stored files must equal those bytes exactly; older versions are built, loaded, checked
// field by field and in part stored again. OldRule and OldCategory supply the version-1 records,
// and tests raise the version number to bring later fields into the file. Refused files must leave
// the sort untouched, and the fuzz test at the end feeds altered files to the quiet reader.
int const FUZZ_RUNS = 300;

RuleRec OldRule() {
  RuleRec r;
  r.version = 1;
  r.meas = L"Vmr";
  r.chan = 2;
  r.isNot = 1;
  r.type = 1;
  r.from = 40;
  r.to = 140;
  return r;
}

// Version 1 as it stands; tests that set version to 5 or 6 get the later fields written too.
CategoryRec OldCategory() {
  CategoryRec c;
  c.version = 1;
  c.name = L"wear";
  c.region = L"Landmarks";
  c.ubend = 1;
  c.from.landmark = L"TEH";
  c.from.offset = 1.5f;
  c.to.landmark = L"TEC";
  c.code = L"VOL";
  c.reportChan = 3;
  c.meas = L"Vmr";
  c.dumpScreen = 1;
  // Chosen unlike the defaults, so a mix-up shows: sp is 7 here, but a version-1 file must load as
  // 30, and supress is 0 but must load as 1.
  c.supress = 0, c.sp = 7, c.prevNext = 0, c.showTicks = 1, c.ts = 8, c.avb = 9, c.bw = 10, c.vs = 11;
  c.landmarkSet = 2; // none of these are in a version-1 record
  // These are in the old record and have to survive loading, such as thresh 200 and thresh2 50.
  c.chan = 1, c.delta = 4, c.minSep = 12, c.type = 3, c.thresh = 200, c.thresh2 = 50;
  c.rules = {OldRule()};
  return c;
}

} // namespace

TEST(RuleSetFile, StoresTheNewestVersionsByteForByte) {
  TempDir tmp;
  AutoSort sort;
  sort.creator = L"AA1";
  sort.gen_model = L"DEMO-SG";
  AutoCategory c;
  c.name = L"free span";
  c.region = L"Free Span";
  c.from = TubeLoc("TEH", 2.0f);
  c.to = TubeLoc("TEC", -1.5f);
  c.code = L"DNT";
  c.landmark_set = 1;
  c.bw = 12;
  AutoRule r;
  r.meas = L"Vpp";
  r.from = 1.5;
  r.to = 20;
  r.reseg = 4;
  c.rules.add(r);
  sort.categories.add(c);
  // Set so that the check after store() proves the mark was cleared.
  sort.modified = true;
  ASSERT_TRUE(sort.store(tmp.jfile(L"a.rul")));
  EXPECT_FALSE(sort.modified);

  SortRec s;
  // Storing sets the time, so the expected record can only take it from the sort afterwards.
  s.modified = static_cast<int>(sort.last_modified.getSeconds());
  s.creator = L"AA1";
  s.model = L"DEMO-SG";
  CategoryRec k;
  k.name = L"free span";
  k.region = L"Free Span";
  k.from.landmark = L"TEH";
  k.from.offset = 2.0f;
  k.to.landmark = L"TEC";
  k.to.offset = -1.5f;
  k.code = L"DNT";
  k.landmarkSet = 1;
  k.bw = 12;
  // meas is left at the record's own default, which therefore has to be the "Vpp" given to the
  // rule above.
  RuleRec rr;
  rr.from = 1.5;
  rr.to = 20;
  rr.reseg = 4;
  k.rules = {rr};
  s.categories = {k};
  std::vector<uint8_t> expected = RuleSetFile(s).get();
  std::vector<uint8_t> written = ReadFileBytes(tmp.file(L"a.rul"));
  EXPECT_EQ(expected, written) << HexDump(written);
  EXPECT_NE(0, s.modified) << "stored with the time of storing";
}

TEST(RuleSetFile, AVersionOneFileTakesTheDefaultsAndDropsItsPassword) {
  TempDir tmp;
  SortRec s;
  s.version = 1;
  s.modified = 1700000000;
  s.creator = L"OLD";
  s.password = L"letmein";
  s.categories = {OldCategory()};
  ASSERT_TRUE(RuleSetFile(s).saveTo(tmp.file(L"v1.rul")));
  AutoSort sort;
  // Set beforehand to show that loading clears the mark.
  sort.modified = true;
  ASSERT_TRUE(sort.load(tmp.jfile(L"v1.rul")));
  EXPECT_FALSE(sort.modified);
  EXPECT_TRUE(sort.password.isNull());
  EXPECT_EQ(1700000000, sort.last_modified.getSeconds());
  ASSERT_EQ(1, sort.numCategory());
  AutoCategory const &c = sort.categories[0];
  EXPECT_EQ("wear", Narrow(c.name));
  EXPECT_EQ("Landmarks", Narrow(c.region));
  EXPECT_EQ("TEH", Narrow(c.from.landmark));
  EXPECT_FLOAT_EQ(1.5f, c.from.offset);
  EXPECT_EQ(3, c.report_chan);
  // From here to landmark_set the values are defaults, not the record's: bw is 30 although
  // OldCategory says 10.
  EXPECT_EQ(1, c.supress);
  EXPECT_EQ(30, c.sp);
  EXPECT_EQ(1, c.prev_next);
  EXPECT_EQ(0, c.show_ticks);
  EXPECT_EQ(30, c.ts);
  EXPECT_EQ(30, c.avb);
  EXPECT_EQ(30, c.bw);
  EXPECT_EQ(30, c.vs);
  EXPECT_EQ(0, c.landmark_set);
  EXPECT_EQ(200, c.thresh);
  EXPECT_EQ(50, c.thresh2);
  ASSERT_EQ(1, c.rules.getCount());
  EXPECT_EQ("Vmr", Narrow(c.rules[0].meas));
  EXPECT_EQ(1, c.rules[0].isNot);
  EXPECT_EQ(0, c.rules[0].reseg);
  EXPECT_DOUBLE_EQ(140, c.rules[0].to);

  // Written again: the newest versions with the defaults in their fields.
  ASSERT_TRUE(sort.store(tmp.jfile(L"again.rul")));
  // The expected file starts from the old records and raises each version: sort 1 to 3, category 1
  // to 6, rule 1 to 2. Fields new to the file get the defaults that loading filled in.
  SortRec n = s;
  n.version = 3;
  n.password.clear();
  n.modified = static_cast<int>(sort.last_modified.getSeconds());
  CategoryRec k = OldCategory();
  k.version = 6;
  k.supress = 1, k.sp = 30, k.prevNext = 1, k.showTicks = 0, k.ts = 30, k.avb = 30, k.bw = 30, k.vs = 30;
  k.landmarkSet = 0;
  k.rules[0].version = 2;
  k.rules[0].reseg = 0;
  n.categories = {k};
  EXPECT_EQ(RuleSetFile(n).get(), ReadFileBytes(tmp.file(L"again.rul")));
}

TEST(RuleSetFile, AVersionTwoPasswordBecomesItsDigest) {
  TempDir tmp;
  SortRec s;
  s.version = 2;
  s.password = L"Secret7";
  CategoryRec c = OldCategory();
  // Version 5 lies between the two: bw comes from the record as 10, while landmark_set falls back
  // to 0 although the record says 2.
  c.version = 5;
  s.categories = {c};
  ASSERT_TRUE(RuleSetFile(s).saveTo(tmp.file(L"v2.rul")));
  AutoSort sort;
  ASSERT_TRUE(sort.load(tmp.jfile(L"v2.rul")));
  EXPECT_TRUE(IsPasswordDigest(sort.password));
  EXPECT_TRUE(PasswordMatches(sort.password, JString(L"Secret7")));
  // Case counts in a password.
  EXPECT_FALSE(PasswordMatches(sort.password, JString(L"secret7")));
  EXPECT_EQ(10, sort.categories[0].bw) << "a version-5 category has its own half-widths";
  EXPECT_EQ(0, sort.categories[0].landmark_set) << "but no landmark set";
  ASSERT_TRUE(sort.store(tmp.jfile(L"v3.rul")));
  std::vector<uint8_t> written = ReadFileBytes(tmp.file(L"v3.rul"));
  EXPECT_FALSE(Contains(written, L"Secret7")) << "only the digest is stored";
  EXPECT_TRUE(Contains(written, Wide(sort.password)));
  AutoSort back;
  ASSERT_TRUE(back.load(tmp.jfile(L"v3.rul")));
  // Digesting it a second time would leave a password that "Secret7" no longer matches.
  EXPECT_EQ(Narrow(sort.password), Narrow(back.password)) << "a version-3 digest is kept as it is";
}

TEST(RuleSetFile, RefusedFilesLeaveTheSortAsItWas) {
  TempDir tmp;
  SortRec s;
  s.categories = {OldCategory(), OldCategory()};
  s.categories[0].version = 6;
  s.categories[1].version = 6;
  std::vector<uint8_t> good = RuleSetFile(s).get();
  // A well-formed file header, but of another kind of file.
  ByteWriter other;
  other.fileHeader(L"Compare Options", 1, 0).i32(3);
  ASSERT_TRUE(other.saveTo(tmp.file(L"other.rul")));
  // Loses its last 30 bytes, so reading fails only after the first category was read; the sort
  // must still not be half filled.
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.rul"), std::vector<uint8_t>(good.begin(), good.end() - 30)));
  std::vector<uint8_t> future = good;
  // The sort's version stands at the start of the body, and 3 is the newest one written.
  future[RuleSetFile(s).bodyStart()] = 4; // a sort version not known
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"future.rul"), future));
  for (wchar_t const *name : {L"other.rul", L"cut.rul", L"future.rul", L"missing.rul"}) {
    // A new recorder for each file, so the count of one holds for each refusal by itself.
    BoxRecorder boxes;
    AutoSort sort;
    sort.creator = L"KEEP";
    // One category, where the cut and future files have two, so a partial load would show in the
    // count.
    sort.categories.add(AutoCategory());
    EXPECT_FALSE(sort.load(tmp.jfile(name))) << Narrow(name);
    EXPECT_EQ("KEEP", Narrow(sort.creator)) << Narrow(name);
    EXPECT_EQ(1, sort.numCategory()) << Narrow(name);
    ASSERT_EQ(1u, boxes.count()) << Narrow(name);
    EXPECT_NE(std::string::npos, boxes.lastText().find("Could not load auto sorts.")) << Narrow(name);
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1010")) << Narrow(name);
  }
  AutoSort sort;
  EXPECT_FALSE(sort.load(JString())) << "an empty path loads nothing";
}

TEST(RuleSetFile, EveryStoreRefreshesLastModified) {
  TempDir tmp;
  AutoSort sort;
  // Long before any present time, so the check passes only if store() sets the time anew.
  sort.last_modified = 1000;
  ASSERT_TRUE(sort.store(tmp.jfile(L"a.rul")));
  EXPECT_GT(sort.last_modified.getSeconds(), 1000);
}

TEST(RuleSetFile, AFileThatCannotBeWrittenIsReported) {
  BoxRecorder boxes;
  TempDir tmp;
  AutoSort sort;
  sort.modified = true;
  // Windows allows no angle brackets in a name, so this folder cannot be created.
  EXPECT_FALSE(sort.store(tmp.jfile(L"no\\such\\<folder>\\a.rul")));
  // The mark is cleared even when the write fails.
  EXPECT_FALSE(sort.modified);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("12-1011"));
}

TEST(Fuzz, RuleSetFiles) {
  SortRec s;
  s.password = L"sha256$00$00";
  CategoryRec c = OldCategory();
  c.version = 6;
  c.rules = {OldRule(), OldRule()};
  // One rule of each version, and below one category of version 6 and one of version 1, so the
  // seeds take the reader through old and new layouts.
  c.rules[1].version = 2;
  s.categories = {c, OldCategory()};
  SortRec old = s;
  old.version = 2;
  old.password = L"clear";
  // The second seed is a version-2 sort with a clear password, which takes the path that makes a
  // digest. readQuietly is used so that refused files raise no boxes.
  FuzzTally tally = RunObjectFuzzDriver<AutoSort>(
      {MakeFuzzSeed("sort v3", RuleSetFile(s)), MakeFuzzSeed("sort v2", RuleSetFile(old))}, FUZZ_RUNS, 2612,
      FuzzBounds(), [](AutoSort &sort, std::wstring const &path) { return sort.readQuietly(JString(path.c_str())); });
  // Both counts must be above zero: if all files were taken or all refused, the runs would have
  // exercised only one side of the reader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
