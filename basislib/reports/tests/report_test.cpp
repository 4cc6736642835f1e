// Reports: the notices to report handlers in order (handlers that come or go
// during a send included), the report file written byte for byte and read
// back with its load flags, damaged and missing files, stores that fail, and
// a fuzz driver over mutated report files.
#include <basislib/report.h>
#include <component/steamgen.h>
#include "reportfixtures.h"
#include "../../datamodel/tests/basistest.h"
#include <gtest/gtest.h>
#include <tavik/jmemory.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <functional>
#include <memory>
#include <string>

using namespace reportbytes;

namespace {

std::vector<std::string> notices;

// Records "<name> <type> <index>" for every notice it is handed.
class Spy : public ReportHandler {
public:
  std::string name;
  Report const *report = nullptr;
  std::function<void(ReportMsg *)> then;
  explicit Spy(std::string n) : name(std::move(n)) {}
  void reportMessageHandler(ReportMsg *msg) override {
    notices.push_back(name + " " + std::to_string(msg->type) + " " + std::to_string(msg->index));
    report = msg->report;
    if (then) then(msg);
  }
};

typedef std::vector<std::string> Lines;

ReportEntry Entry(short row) {
  ReportEntry e;
  e.row = row;
  return e;
}

Report ThreeEntries() {
  Report r;
  for (short row : {1, 2, 3}) r.addEntry(Entry(row));
  return r;
}

EntryRec TextLine() {
  EntryRec e;
  e.header = {{L'H'}, {L'i'}};
  e.entryTime = 5;
  return e;
}

class ReportTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  void SetUp() override { notices.clear(); }
  JString path(wchar_t const *name) { return tmp.jfile(name); }
  JString saved(ByteWriter const &w, wchar_t const *name = L"r.rep") {
    w.saveTo(tmp.file(name));
    return path(name);
  }
};

} // namespace

TEST(ReportGlobals, FileTypeAndAnEmptyHandlerListWhenTheLibraryLoads) {
  EXPECT_EQ(L"Tolvaran Report", W(Report::file_type));
  EXPECT_EQ(0, ReportHandler::NumHandler());
}

TEST_F(ReportTest, HandlersJoinInOrderLeaveAndCopiesDoNotJoin) {
  auto a = std::make_unique<Spy>("A");
  auto b = std::make_unique<Spy>("B");
  Spy c("C");
  ASSERT_EQ(3, ReportHandler::NumHandler());
  EXPECT_EQ(b.get(), ReportHandler::handler_list[1]);
  {
    Spy copy(*a);
    EXPECT_EQ(3, ReportHandler::NumHandler());
  }
  b.reset();
  EXPECT_EQ(2, ReportHandler::NumHandler());
  EXPECT_EQ(&c, ReportHandler::handler_list[1]);
}

TEST_F(ReportTest, ChangesAnnounceThemselvesToEveryHandlerInOrder) {
  Spy a("A"), b("B");
  Report r = ThreeEntries();
  r.fileName = "x.rep";
  r.clearIsDirty();
  r.insertEntry(0, Entry(9), true);
  EXPECT_EQ(&r, a.report);
  EXPECT_EQ(9, r[0].row);
  EXPECT_EQ(4, r.numEntry());
  EXPECT_TRUE(r.dirty);
  r.addEntry(Entry(10));
  r.removeEntry(1);
  r.clearEntries(false);
  EXPECT_EQ(0, r.numEntry());
  r.addEntry(Entry(11));
  r.clearEntries(true);
  r.setIsEdited(true);
  r.setIsEdited(true);
  r.setIsEdited(false);
  r.reset();
  EXPECT_TRUE(r.fileName.isNull());
  EXPECT_EQ((Lines{"A 1 0", "B 1 0", "A 0 0", "B 0 0", "A 4 0", "B 4 0", "A 4 0", "B 4 0", "A 0 0", "B 0 0"}),
            notices);
}

TEST_F(ReportTest, DirtyUntilClearedAndEditedCountsAsDirty) {
  Report r;
  EXPECT_FALSE(r.isDirty());
  r.setIsEdited(true);
  EXPECT_TRUE(r.isDirty());
  r.clearIsDirty();
  EXPECT_FALSE(r.isDirty());
  r.addEntry(Entry(1));
  EXPECT_TRUE(r.isDirty());
}

TEST_F(ReportTest, HandlerAddedDuringASendGetsThatNoticeToo) {
  Spy a("A"), b("B");
  std::unique_ptr<Spy> late;
  a.then = [&](ReportMsg *) {
    if (!late) late = std::make_unique<Spy>("late");
  };
  Report r;
  r.sendReportMsg(REPORT_MSG_CHANGE_ENTRIES, 0);
  r.sendReportMsg(REPORT_MSG_REMOVE_ENTRIES, 6);
  EXPECT_EQ((Lines{"A 2 0", "B 2 0", "late 2 0", "A 3 6", "B 3 6", "late 3 6"}), notices);
}

TEST_F(ReportTest, HandlerThatGoesDuringASendCostsNoOtherHandlerItsNotice) {
  auto a = std::make_unique<Spy>("A");
  auto b = std::make_unique<Spy>("B");
  Spy c("C"), d("D");
  a->then = [&](ReportMsg *) { a.reset(); }; // leaves while it is being called
  c.then = [&](ReportMsg *) { b.reset(); };  // takes one that was called already
  Report r;
  r.sendReportMsg(REPORT_MSG_CHANGE_ENTRIES, 0);
  EXPECT_EQ((Lines{"A 2 0", "B 2 0", "C 2 0", "D 2 0"}), notices);
  notices.clear();
  r.sendReportMsg(REPORT_MSG_CHANGE_ENTRIES, 1);
  EXPECT_EQ((Lines{"C 2 1", "D 2 1"}), notices);
}

TEST_F(ReportTest, NoticeSentFromAHandlerReachesEveryoneBeforeTheFirstGoesOn) {
  Spy a("A"), b("B");
  Report r;
  a.then = [&](ReportMsg *msg) {
    if (msg->type == REPORT_MSG_INSERT_ENTRY) r.sendReportMsg(REPORT_MSG_CHANGE_ENTRIES, 0);
  };
  r.insertEntry(0, Entry(1), true);
  EXPECT_EQ((Lines{"A 1 0", "A 2 0", "B 2 0", "B 1 0"}), notices);
}

TEST_F(ReportTest, StoresVersionTwelveByteForByteAndClearsBothFlags) {
  Report r;
  r.addEntry(FullEntry());
  ReportEntry text;
  text.entryTime = 5;
  text.setHeaderSize(2);
  text.header[0].ch = L'H';
  text.header[1].ch = L'i';
  r.addEntry(text);
  r.setIsEdited(true);
  r.storeReport(path(L"reports\\00012_PRI.rep"), true); // the missing folder is made
  EXPECT_EQ(0u, boxes.count());
  EXPECT_FALSE(r.isDirty());
  EXPECT_EQ(W(path(L"reports\\00012_PRI.rep")), W(r.fileName));
  std::vector<uint8_t> written = ReadFileBytes(tmp.file(L"reports\\00012_PRI.rep"));
  EXPECT_EQ(ReportFile({FullRecord(), TextLine()}).get(), written) << HexDump(written);
}

TEST_F(ReportTest, LoadsEveryEntryAndStaysDirty) {
  Spy spy("S");
  Report r;
  r.addEntry(Entry(50));
  JString file = saved(ReportFile({FullRecord(), TextLine(), FullRecord()}, 12, 7));
  EXPECT_TRUE(r.loadReport(file, 0));
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(3, r.numEntry());
  EXPECT_EQ(34, r[0].col);
  EXPECT_EQ(L"Hi", W(r[1].getText()));
  EXPECT_TRUE(r.dirty);
  EXPECT_TRUE(r.fileName.isNull()) << "flag 1 not given";
  EXPECT_EQ((Lines{"S 0 0"}), notices);
}

TEST_F(ReportTest, OlderEntryVersionsLoadInOneFile) {
  Report r;
  for (int version : {1, 5, 11}) {
    EntryRec e = FullRecord();
    if (version == 1) e.oldChannels = {basisbytes::ChannelRec()};
    r.loadReport(saved(ReportFile({e, e}, version)), Report::LOAD_NO_NOTICE);
    EXPECT_EQ(0u, boxes.count()) << version;
    EXPECT_EQ(2, r.numEntry()) << version;
  }
}

TEST_F(ReportTest, MissingFileLoadFlags) {
  struct Case {
    int flags;
    bool named, box, notice;
  } cases[] = {{5, true, false, true}, {0, false, true, true}, {2, false, true, false}, {7, true, false, false}};
  for (auto const &c : cases) {
    Spy spy("S");
    boxes.clear();
    notices.clear();
    Report r;
    r.addEntry(Entry(3));
    EXPECT_TRUE(r.loadReport(path(L"missing.rep"), c.flags)) << c.flags;
    EXPECT_EQ(0, r.numEntry()) << c.flags;
    EXPECT_EQ(c.named, r.fileName == path(L"missing.rep")) << c.flags;
    EXPECT_EQ(c.box ? 1u : 0u, boxes.count()) << c.flags;
    if (c.box) {
      EXPECT_EQ(0u, boxes.lastText().find("Could not load report.\n\n")) << boxes.lastText();
      EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1104)"));
    }
    EXPECT_EQ(c.notice ? Lines{"S 0 0"} : Lines{}, notices) << c.flags;
  }
}

TEST_F(ReportTest, EmptyPathLoadsNothingAndSaysSo) {
  Spy spy("S");
  Report r;
  r.addEntry(Entry(3));
  r.clearIsDirty();
  EXPECT_FALSE(r.loadReport(JString(), 0));
  EXPECT_EQ(1, r.numEntry());
  EXPECT_FALSE(r.isDirty());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ReportTest, FileOfAnotherTypeIsRefusedAndKeptAside) {
  ByteWriter w;
  w.fileHeader(L"Tolvaran History", 3, 0).i32(1).i32(0);
  Report r;
  r.loadReport(saved(w), 0);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Could not load report.\nThe damaged file was kept as \"" + Narrow(tmp.file(L"r.rep.damaged")) +
                "\".\n\nNot a \"Tolvaran Report\" file.",
            boxes.lastText());
  EXPECT_EQ(w.get(), ReadFileBytes(tmp.file(L"r.rep.damaged")));
}

// What was read of a damaged file never replaces it: the file goes aside under
// a free name first, and the report keeps its own name to store under.
TEST_F(ReportTest, DamagedFilesGoAsideUnderFreeNames) {
  std::vector<uint8_t> bytes = ReportFile({FullRecord(), FullRecord()}).get();
  bytes.resize(bytes.size() - 10);
  ByteWriter cut;
  cut.bytes(bytes);
  Report r;
  for (wchar_t const *aside : {L"r.rep.damaged", L"r.rep.damaged2", L"r.rep.damaged3"}) {
    boxes.clear();
    r.loadReport(saved(cut), Report::LOAD_REMEMBER);
    EXPECT_EQ(1u, boxes.count());
    EXPECT_NE(std::string::npos, boxes.lastText().find(Narrow(tmp.file(aside)))) << boxes.lastText();
    EXPECT_EQ(bytes, ReadFileBytes(tmp.file(aside)));
    EXPECT_EQ(1, r.numEntry());
    EXPECT_EQ(path(L"r.rep"), r.fileName);
  }
  r.storeReport();
  EXPECT_EQ(bytes, ReadFileBytes(tmp.file(L"r.rep.damaged")));
  Report back;
  back.loadReport(path(L"r.rep"), 0);
  EXPECT_EQ(1, back.numEntry());
}

// Without a box the failure goes to the message area, for a path and for an
// open file alike; a missing file is no failure there (a new cal has none).
TEST_F(ReportTest, WithoutABoxFailuresGoToTheMessageArea) {
  MessageAreaLines area;
  Report r;
  r.loadReport(path(L"missing.rep"), Report::LOAD_REMEMBER | Report::LOAD_NO_BOX);
  EXPECT_TRUE(area.lines.empty());
  ByteWriter bad;
  bad.fileHeader(L"Tolvaran Report", 3, 0).i32(1);
  r.loadReport(saved(bad), Report::LOAD_NO_BOX);
  {
    JFile f;
    f.open(saved(bad, L"open.rep"), L"rb");
    r.loadReport(f, Report::LOAD_NO_BOX);
  }
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(2u, area.lines.size());
  EXPECT_EQ(1104, area.lines[0].first);
  std::wstring aside = tmp.file(L"r.rep.damaged");
  EXPECT_EQ(L"Could not load report \"" + tmp.file(L"r.rep") + L"\". Error reading \"" + tmp.file(L"r.rep") +
                L"\". EOF while reading. The damaged file was kept as \"" + aside + L"\".",
            area.lines[0].second);
  EXPECT_EQ(0u, area.lines[1].second.find(L"Could not load report. ")) << Narrow(area.lines[1].second);
  EXPECT_TRUE(FileExists(tmp.jfile(L"open.rep"))) << "a file the caller opened stays where it is";
}

// A damaged file that cannot be moved (another program holds it) stays, and
// the report forgets its name so that nothing is stored over it.
TEST_F(ReportTest, ADamagedFileThatCannotMoveIsNotStoredOver) {
  ByteWriter bad;
  bad.fileHeader(L"Tolvaran Report", 3, 0).i32(1);
  JString file = saved(bad);
  HANDLE held = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  Report r;
  r.loadReport(file, Report::LOAD_REMEMBER);
  CloseHandle(held);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not load report.\nThe damaged file could not be kept aside: the report "
                                      "will not be stored over it.\n\n"))
      << boxes.lastText();
  EXPECT_TRUE(r.fileName.isNull());
  r.addEntry(Entry(1));
  r.storeReport();
  EXPECT_EQ(bad.get(), ReadFileBytes(tmp.file(L"r.rep")));
}

TEST_F(ReportTest, DamagedFileKeepsTheEntriesReadWholeAndNoEmptyOnes) {
  std::vector<uint8_t> bytes = ReportFile({FullRecord(), FullRecord(), FullRecord()}).get();
  size_t headerAndCounts = 226 + 8;
  size_t entry = (bytes.size() - headerAndCounts) / 3;
  bytes.resize(headerAndCounts + entry + entry / 2);
  ByteWriter cut;
  cut.bytes(bytes);
  Report r;
  r.loadReport(saved(cut), 0);
  EXPECT_EQ(1u, boxes.count());
  ASSERT_EQ(1, r.numEntry());
  EXPECT_EQ(34, r[0].col);
}

// Nothing is made for the count; the one entry the bytes hold is kept.
TEST_F(ReportTest, CountBeyondTheFileIsRefusedBeforeAllocating) {
  ByteWriter w;
  w.fileHeader(L"Tolvaran Report", 3, 0).i32(1).i32(0x3FFFFFFF);
  EntryRecord(w, FullRecord());
  Report r;
  StartAllocationWatch();
  r.loadReport(saved(w), 0);
  AllocationTally tally = StopAllocationWatch();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Invalid report entry count=1073741823.")) << boxes.lastText();
  EXPECT_EQ(1, r.numEntry());
  EXPECT_LT(tally.largest, 64u * 1024u);
}

// A file whose count says more entries than its bytes hold keeps the whole
// entries it holds, as a file cut part way does; it is kept aside as damaged.
TEST_F(ReportTest, ACountAboveTheEntriesHeldKeepsTheWholeOnes) {
  for (int count : {2, 3, 1000}) {
    std::vector<uint8_t> bytes = ReportFile({FullRecord()}).get();
    size_t countAt = 226 + 4;
    ASSERT_EQ(1u, bytes[countAt]);
    bytes[countAt] = static_cast<uint8_t>(count & 0xFF);
    bytes[countAt + 1] = static_cast<uint8_t>(count >> 8);
    ByteWriter w;
    w.bytes(bytes);
    Report r;
    boxes.clear();
    r.loadReport(saved(w), Report::LOAD_REMEMBER);
    ASSERT_EQ(1u, boxes.count()) << count;
    EXPECT_EQ(1, r.numEntry()) << count;
    EXPECT_EQ(34, r[0].col) << count;
    EXPECT_TRUE(FileExists(JString((tmp.file(L"r.rep") + L".damaged").c_str()))) << count;
    DeleteFileW((tmp.file(L"r.rep") + L".damaged").c_str());
  }
}

TEST_F(ReportTest, FailedStoreKeepsBothFlagsAndSaysSo) {
  ByteWriter blocker;
  blocker.u8(1);
  blocker.saveTo(tmp.file(L"plain"));
  Report r;
  r.addEntry(Entry(4));
  r.setIsEdited(true);
  r.storeReport(path(L"plain\\sub\\r.rep"), false);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store report.")) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1105)"));
  EXPECT_TRUE(r.dirty);
  EXPECT_TRUE(r.edited);
}

TEST_F(ReportTest, StoreWithoutANameWritesNothing) {
  Report r;
  r.addEntry(Entry(4));
  r.storeReport();
  EXPECT_TRUE(r.isDirty());
  EXPECT_EQ(0u, boxes.count());
  r.fileName = path(L"named.rep");
  r.storeReport();
  EXPECT_FALSE(r.isDirty());
  EXPECT_EQ(W(path(L"named.rep")), W(r.fileName));
  Report back;
  back.loadReport(path(L"named.rep"), 0);
  EXPECT_EQ(1, back.numEntry());
}

TEST_F(ReportTest, StoresIntoAFileTheCallerOpened) {
  Report r = ThreeEntries();
  {
    JFile f;
    f.open(tmp.file(L"open.rep").c_str(), L"wb");
    r.storeReport(f);
  }
  EXPECT_FALSE(r.isDirty());
  Report back;
  JFile f;
  f.open(tmp.file(L"open.rep").c_str(), L"rb");
  back.loadReport(f, 0);
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(3, back.numEntry());
  EXPECT_EQ(3, back[2].row);
}

// A report is written through a buffer of its own: reports that stay in it,
// fill it several times over, or end near its edge give the same bytes, into
// its own file and into one the caller opened.
TEST_F(ReportTest, StoresEveryReportSizeByteForByte) {
  size_t const entryBytes = ReportFile({FullRecord()}).get().size() - ReportFile({}).get().size();
  size_t const gather = 256 * 1024;
  struct Case {
    char const *name;
    size_t entries;
  } cases[] = {
      {"no entries", 0},
      {"one entry", 1},
      {"just short of the buffer", gather / entryBytes},
      {"just past the buffer", gather / entryBytes + 1},
      {"several buffers", 3 * gather / entryBytes + 2},
  };
  for (auto const &c : cases) {
    Report r;
    for (size_t i = 0; i < c.entries; ++i) r.addEntry(FullEntry());
    std::vector<uint8_t> expected = ReportFile(std::vector<EntryRec>(c.entries, FullRecord())).get();
    EXPECT_TRUE(r.storeReport(path(L"own.rep"), false)) << c.name;
    EXPECT_TRUE(ReadFileBytes(tmp.file(L"own.rep")) == expected) << c.name;
    JFile f;
    f.open(tmp.file(L"open.rep").c_str(), L"wb");
    EXPECT_TRUE(r.storeReport(f)) << c.name;
    f.write("+", 1); // the caller's file goes on where the report ended
    f.close();
    expected.push_back('+');
    EXPECT_TRUE(ReadFileBytes(tmp.file(L"open.rep")) == expected) << c.name;
  }
  EXPECT_EQ(0u, boxes.count());
}

// A full disk fails the store, whether the report stays in the buffer (the
// flush fails) or is written out while it is stored.
TEST_F(ReportTest, AFullDiskFailsTheStore) {
  for (int entries : {1, 2000}) {
    boxes.clear();
    Report r;
    for (int i = 0; i < entries; ++i) r.addEntry(FullEntry());
    r.setIsEdited(true);
    JFile f;
    f.open(FullDiskFile().c_str(), L"wb");
    EXPECT_FALSE(r.storeReport(f)) << entries;
    ASSERT_EQ(1u, boxes.count()) << entries;
    EXPECT_EQ(0u, boxes.lastText().find("Could not store report.")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastText().find("No space left on device")) << boxes.lastText();
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1105)"));
    EXPECT_TRUE(r.dirty);
    EXPECT_TRUE(r.edited);
  }
}

TEST_F(ReportTest, CopyTakesNameEntriesAndFlags) {
  Report r = ThreeEntries();
  r.fileName = "a.rep";
  r.setIsEdited(true);
  Report copy(r);
  Report assigned;
  assigned = r;
  for (Report const *c : {&copy, &assigned}) {
    EXPECT_EQ(W(r.fileName), W(c->fileName));
    EXPECT_EQ(3, c->numEntry());
    EXPECT_TRUE(c->dirty && c->edited);
  }
}

// Mutated report files load without a crash, a hang or memory out of
// proportion to their size; every failure is a reported load failure.
TEST_F(ReportTest, FuzzedReportFilesLoadSafely) {
  EntryRec v1 = FullRecord();
  v1.oldChannels = {basisbytes::ChannelRec()};
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("report", ReportFile({FullRecord(), TextLine(), FullRecord()})),
                                 MakeFuzzSeed("report of version 1", ReportFile({v1}, 1))};
  FuzzTally tally =
      RunObjectFuzzDriver<Report>(seeds, 600, 1101, FuzzBounds(), [](Report &report, std::wstring const &path) {
        report.loadReport(JString(path.c_str()), Report::LOAD_NO_NOTICE | Report::LOAD_NO_BOX);
        // A damaged input is kept aside beside it: clear them away, so that no
        // input has to step over the copies that earlier inputs left.
        for (int n = 1; DeleteFileW((path + L".damaged" + (n > 1 ? std::to_wstring(n) : L"")).c_str()); ++n) {
        }
        return report.numEntry() > 0;
      });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// The demo project (the tests' current folder) carries the primary analyst's
// report of its cal, every call on a tube of its component and landmark set.
TEST_F(ReportTest, TheDemoProjectsReport) {
  Report r;
  r.loadReport(JString(L"reports\\00001_PRI.rep"), Report::LOAD_REMEMBER);
  EXPECT_EQ(0u, boxes.count());
  ASSERT_GT(r.numEntry(), 3);
  EXPECT_TRUE(r[0].isHeader());
  LandmarkSet &landmarks = SG.getLandmarkSet(nullptr);
  for (int i = 1; i < r.numEntry(); ++i) {
    ReportEntry const &e = r[i];
    EXPECT_FALSE(e.isHeader());
    EXPECT_GE(SG.findTube(e.row, e.col, e.sec), 0) << e.row << "/" << e.col;
    EXPECT_EQ(1, e.calNum);
    EXPECT_EQ(L"PRI", W(e.operType));
    EXPECT_GE(e.fileNum, r[i - 1].fileNum) << "in file order";
    if (e.showNDD()) continue;
    bool known = false;
    for (int k = 0; k < landmarks.numLand(); ++k) known = known || landmarks[k].name == e.loc.landmark;
    EXPECT_TRUE(known) << Narrow(W(e.loc.landmark));
  }
}
