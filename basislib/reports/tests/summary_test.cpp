// Cal summaries: the summary file of both versions, refusals, the choice of
// the summary file of a cal, and the header update from the project.
#include "../../datamodel/tests/basisbytes.h"
#include "../../datamodel/tests/basistest.h"
#include <basislib/project.h>
#include <basislib/summary.h>
#include <gtest/gtest.h>

using namespace basisbytes;

namespace {
// Checks Summary against files whose bytes are put together independently by the helpers here.
// Record gives the expected contents and SummaryFile wraps them in a file header. Tests that pass
// a path cover the format and the refusals, while the SummaryOfACal fixture points a data set's
// cal at a temporary folder, so that load and store must choose the file themselves. The revision
// text built here belongs to the expected header because a new Summary carries it without being
// told.
std::wstring DefaultSoftRev() { return std::wstring(L"Tolvaran QuellaFORM ") + QUELLAFORM_REV; }

// Another type makes a file that is well formed but of the wrong kind. The file header is the same
// for both record versions; the version that differs is inside the record.
ByteWriter SummaryFile(SummaryRec const &r, std::wstring const &type = L"Tolvaran Summary") {
  ByteWriter w;
  w.fileHeader(type, 1, 0);
  SummaryRecord(w, r);
  return w;
}

// These values must stay in step with the ones the first test sets by hand on a Summary, since the
// two are compared byte for byte. Version 2 is what store writes.
SummaryRec Record(int version = 2) {
  SummaryRec r;
  r.version = version;
  r.text = L"cal 12, probe changed after file 40";
  r.header.soft_rev = DefaultSoftRev();
  r.header.cal_num = 12;
  r.header.leg = 0;
  r.header.probe.serial = L"P-77";
  r.header.sample_rate = 400;
  return r;
}
} // namespace

TEST(SummaryFile, WrittenAsVersion2ByteForByte) {
  TempDir tmp;
  Summary s;
  s.text = L"cal 12, probe changed after file 40";
  s.header.cal_num = 12;
  s.header.leg = 0;
  s.header.probe.serial = L"P-77";
  s.header.sample_rate = 400;
  ASSERT_TRUE(s.store(JString(tmp.file(L"ACQ.SUM").c_str())));
  EXPECT_EQ(HexDump(SummaryFile(Record()).get()), HexDump(ReadFileBytes(tmp.file(L"ACQ.SUM"))));
  EXPECT_FALSE(s.store(JString()));
}

TEST(SummaryFile, Version1IsReadAndWrittenBackAsVersion2) {
  TempDir tmp;
  SummaryFile(Record(1)).saveTo(tmp.file(L"old.SUM"));
  Summary s;
  // Set before loading, so that a load which touched the flag would show.
  s.legOverride = true;
  ASSERT_TRUE(s.load(JString(tmp.file(L"old.SUM").c_str())));
  EXPECT_EQ(JString(L"cal 12, probe changed after file 40"), s.text);
  EXPECT_EQ(12u, s.header.cal_num);
  EXPECT_EQ(JString(L"P-77"), s.header.probe.serial);
  EXPECT_TRUE(s.legOverride) << "never read from a file";
  EXPECT_TRUE(s.fileName.isNull()) << "loading by path leaves the name";
  s.store(JString(tmp.file(L"new.SUM").c_str()));
  EXPECT_EQ(HexDump(SummaryFile(Record(2)).get()), HexDump(ReadFileBytes(tmp.file(L"new.SUM"))));
}

TEST(SummaryFile, RefusalsLeaveTheSummaryAsItWas) {
  TempDir tmp;
  SummaryFile(Record(), L"Tolvaran Report").saveTo(tmp.file(L"wrong.SUM"));
  ByteWriter whole = SummaryFile(Record());
  // Seven bytes are missing at the end, so the file header is still right and reading fails only
  // inside the record. Fields read before that point must not reach the summary.
  std::vector<uint8_t> cut(whole.get().begin(), whole.get().end() - 7);
  WriteFileBytes(tmp.file(L"cut.SUM"), cut);
  for (wchar_t const *name : {L"wrong.SUM", L"cut.SUM", L"missing.SUM"}) {
    // A new recorder for each file, so the count of one box holds for every refusal by itself.
    BoxRecorder boxes;
    Summary s;
    s.text = L"mine";
    s.header.cal_num = 3;
    EXPECT_FALSE(s.load(JString(tmp.file(name).c_str()))) << Narrow(name);
    EXPECT_EQ(JString(L"mine"), s.text);
    EXPECT_EQ(3u, s.header.cal_num);
    ASSERT_EQ(1u, boxes.count()) << Narrow(name);
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1115)"));
    EXPECT_EQ(0u, boxes.lastText().find("Could not load summary."));
  }
  Summary s;
  EXPECT_FALSE(s.load(JString()));
}

namespace {
// The data sets, one of which has a cal open on a folder of the test's own.
class SummaryOfACal : public ::testing::Test {
protected:
  WithDataSets sets;
  TempDir tmp;
  // Opens the cal in memory only, by setting its flag and folder. The name doubles as the analysis
  // type from which the summary's file name is made, such as PRI.SUM.
  DataSet *openCal(int dset, wchar_t const *analysisType) {
    DataSet *ds = Dset[dset];
    ds->name = analysisType;
    ds->cal.open = true;
    ds->cal.dir_name = tmp.path().c_str();
    return ds;
  }
};
} // namespace

TEST_F(SummaryOfACal, AcquisitionSummaryOrTheAnalysisTypes) {
  DataSet *ds = openCal(0, L"PRI");
  SummaryRec acq = Record(), pri = Record();
  pri.text = L"analyst's";
  SummaryFile(acq).saveTo(tmp.file(L"ACQ.SUM"));
  EXPECT_TRUE(ds->summary.load(ds));
  EXPECT_EQ(JString(acq.text.c_str()), ds->summary.text) << "only the acquisition summary exists";
  SummaryFile(pri).saveTo(tmp.file(L"PRI.SUM"));
  EXPECT_TRUE(ds->summary.load(ds));
  EXPECT_EQ(JString(L"analyst's"), ds->summary.text) << "a review screen prefers its analysis type's";
  EXPECT_EQ(JString((tmp.path() + L"\\PRI.SUM").c_str()), ds->summary.fileName);

  ds->summary.text = L"stored";
  ds->summary.store(ds);
  EXPECT_EQ(JString((tmp.path() + L"\\PRI.SUM").c_str()), ds->summary.fileName) << "the folder, a backslash, the type";
  Summary check;
  check.load(JString(tmp.file(L"ACQ.SUM").c_str()));
  EXPECT_EQ(JString(acq.text.c_str()), check.text) << "a review screen never overwrites ACQ.SUM";

  DeleteFileW(tmp.file(L"PRI.SUM").c_str());
  // ACQ.SUM has to go before acq.sum is written: Windows would otherwise open the existing file
  // and keep its upper-case name.
  DeleteFileW(tmp.file(L"ACQ.SUM").c_str());
  // Windows would open this file under the name ACQ.SUM as well, so the refusal below shows that
  // the name itself is compared, case included.
  WriteFileBytes(tmp.file(L"acq.sum"), SummaryFile(acq).get());
  ds->summary.legOverride = true;
  EXPECT_FALSE(ds->summary.load(ds));
  EXPECT_TRUE(ds->summary.text.isNull()) << "names compare exactly: no summary, so it is cleared";
  EXPECT_FALSE(ds->summary.legOverride);

  // An open cal without a summary file clears the summary silently, as above. A closed cal is
  // refused with a message and leaves the text alone.
  ds->cal.open = false;
  BoxRecorder boxes;
  ds->summary.text = L"kept";
  EXPECT_FALSE(ds->summary.load(ds));
  EXPECT_EQ(JString(L"kept"), ds->summary.text);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Open a cal first.", boxes.lastText());
}

TEST_F(SummaryOfACal, AnAcquisitionScreenReadsAndWritesACQ) {
  DataSet *ds = openCal(1, L"SEC");
  SummaryRec acq = Record(), sec = Record();
  acq.text = L"acquisition";
  sec.text = L"secondary";
  SummaryFile(acq).saveTo(tmp.file(L"ACQ.SUM"));
  SummaryFile(sec).saveTo(tmp.file(L"SEC.SUM"));
  {
    // The kind of screen holds for this block, so both the load and the store go to ACQ.SUM
    // although SEC.SUM exists.
    TestScreen acquisition(true);
    EXPECT_TRUE(ds->summary.load(ds));
    EXPECT_EQ(JString(L"acquisition"), ds->summary.text);
    ds->summary.text = L"written on the acquisition screen";
    ds->summary.store(ds);
  }
  // Checked before the review block, because loading there sets the file name anew.
  EXPECT_EQ(JString((tmp.path() + L"\\ACQ.SUM").c_str()), ds->summary.fileName);
  {
    TestScreen review(false);
    EXPECT_TRUE(ds->summary.load(ds));
    // Also shows that the store on the acquisition screen did not touch SEC.SUM.
    EXPECT_EQ(JString(L"secondary"), ds->summary.text);
  }
  Summary acqNow;
  acqNow.load(JString(tmp.file(L"ACQ.SUM").c_str()));
  EXPECT_EQ(JString(L"written on the acquisition screen"), acqNow.text);
}

TEST(SummaryFile, AFailedStoreSaysSoAndKeepsTheOldFile) {
  TempDir tmp;
  SummaryFile(Record()).saveTo(tmp.file(L"ACQ.SUM"));
  // Sharing for reading only means that nobody can write, replace or delete the file while this
  // handle is open, which makes the store fail.
  HANDLE held = CreateFileW(tmp.file(L"ACQ.SUM").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  BoxRecorder boxes;
  Summary s;
  s.text = L"new";
  EXPECT_FALSE(s.store(JString(tmp.file(L"ACQ.SUM").c_str())));
  // Released before the temporary folder is removed at the end of the test, as an open handle
  // would keep the file there.
  CloseHandle(held);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store summary.\n\n")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1116)"));
  EXPECT_EQ(SummaryFile(Record()).get(), ReadFileBytes(tmp.file(L"ACQ.SUM")));
}

TEST(SummaryHeader, TheProjectsSiteAndOutageAndTheOverriddenLeg) {
  // Proj is global, so its site and outage are put back when the test ends, even after a failed
  // assertion.
  ScopedValue<SiteInfo> site(Proj.site, Proj.site);
  ScopedValue<JString> outage(Proj.outage, Proj.outage);
  Proj.site.site_code = L"KT1";
  Proj.site.owner_name = L"Owner";
  Proj.outage = L"R12";
  Summary s;
  // The summary's leg differs from the header's, so the result tells which was used: 0 stays
  // without the override, and 2 replaces it with the override.
  s.header.leg = 2;
  TolvaranHeader h;
  h.leg = 0;
  s.updateHeader(h);
  EXPECT_EQ(JString(L"KT1"), h.site.site_code);
  EXPECT_EQ(JString(L"R12"), h.outage_name);
  EXPECT_EQ(Proj.created, h.outage_date);
  EXPECT_EQ(0, h.leg);
  s.legOverride = true;
  s.updateHeader(h);
  EXPECT_EQ(2, h.leg);
}
