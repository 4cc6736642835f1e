// Data sets: a new data set's circle, the four data sets from "dataset.opt"
// of every version, the notices to handlers and their order, the plain
// accessors, and the buffers sized from the header.
#include "basisbytes.h"
#include "basistest.h"
#include <basislib/datalinker.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace basisbytes;

namespace {
// Shared log of the Recorders, in the order their methods are called. Entries from different
// handlers land in one list, so a comparison with it checks both the content of the notices and
// their order across handlers.
std::vector<std::string> heard;

// Constructing one is enough to register it: the tests below never add it by hand, yet its
// overrides are called and NumHandler counts it. Destroying it takes it out again, so a Recorder's
// scope decides which notices it hears.
class Recorder : public DataSetHandler {
public:
  std::string tag;
  std::function<void()> onMessage;
  explicit Recorder(std::string t) : tag(std::move(t)) {}
  void setDefectList() override { heard.push_back(tag + ":defects"); }
  void fileDoneHandler(DataSet *ds) override { heard.push_back(tag + ":done" + std::to_string(ds->dset)); }
  void newFileHandler(DataSet *ds, NewFileMsgType t, bool isStd) override {
    heard.push_back(tag + ":new" + std::to_string(t) + (isStd ? "std" : "") + "@" + std::to_string(ds->dset));
  }
  void dataSetMessageHandler(DataSetMsg *m) override {
    // The "?" is added when the message's data_set is not the one in Dset at the message's own
    // index. A notice that carries a mismatched pair therefore fails the comparison of the log
    // without a check of its own.
    heard.push_back(tag + ":msg" + std::to_string(m->type) + "@" + std::to_string(m->dset) +
                    (m->data_set == Dset[m->dset] ? "" : "?"));
    // Runs after the entry is logged, so whatever the hook causes to be heard comes later in the
    // log than this handler's own entry.
    if (onMessage) onMessage();
  }
};

std::wstring DefaultSoftRev() { return std::wstring(L"Tolvaran QuellaFORM ") + QUELLAFORM_REV; }

// The record expected for data set i when nothing was changed. File names count from 1, so record
// 0 names autoloc1.loc. The software revision has to be filled in because the bytes of a stored
// options object are compared with these records.
DataSetOptionRec OptionRecord(int i, int version = 3) {
  DataSetOptionRec r;
  r.version = version;
  r.auto_loc_file = L"auto_locate\\autoloc" + std::to_wstring(i + 1) + L".loc";
  r.summary.header.soft_rev = DefaultSoftRev();
  return r;
}

class DataSetTest : public ::testing::Test {
protected:
  TempDir tmp;
  void SetUp() override {
    LoadTreeTypes();
    heard.clear();
  }
  // DataSetOpt and the Dset array are global, so both are reset here. Otherwise options loaded by
  // one test would shape the data sets of the next. It also runs after tests that made no data
  // sets with init.
  void TearDown() override {
    DataSet::freeAll();
    DataSetOpt = DataSetOptions();
  }
  // Goes through a real file, so the records pass the same reader as a user's options. The ASSERT
  // leaves only this helper when it fails, not the test that called it.
  void loadOptions(std::vector<DataSetOptionRec> const &records) {
    std::wstring path = tmp.file(L"dataset.opt");
    DataSetOptionsFile(records).saveTo(path);
    ASSERT_TRUE(DataSetOpt.load(JString(path.c_str()), false));
  }
};
} // namespace

TEST_F(DataSetTest, ANewDataSetShowsACircleOfRadius200) {
  DataSet ds(2);
  ASSERT_EQ(1, ds.numChan());
  Channel const &c = ds.chans[0];
  EXPECT_EQ(JString(L"RAW"), c.type_name);
  EXPECT_EQ(ChanType::lookup(L"RAW"), c.type);
  ASSERT_EQ(10000, c.numPoint());
  EXPECT_EQ(10000, ds.numPoint());
  EXPECT_EQ(JPoint<int>(200, 0), c.points[0]);
  EXPECT_EQ(JPoint<int>(0, 200), c.points[2500]);
  EXPECT_EQ(JPoint<int>(-200, 0), c.points[5000]);
  // The step of 777 samples points in all four quadrants without visiting all 10000. At i = 777
  // the cosine is about 0.883, so x is 176.6 and is stored as 176. Dropping the fractions of both
  // coordinates shortens the radius by less than the square root of 2, about 1.41, which is why
  // 1.5 is allowed.
  for (int i = 0; i < 10000; i += 777) {
    double r = std::hypot(c.points[i].x, c.points[i].y);
    EXPECT_NEAR(200, r, 1.5) << i;
    EXPECT_EQ(static_cast<int>(cos(2 * M_PI * i / 10000) * 200), c.points[i].x) << "truncated, " << i;
  }
  EXPECT_EQ(10000, ds.over_range.getCount());
  EXPECT_EQ(10000, ds.point_colors.getCount());
  EXPECT_EQ(RGB(255, 255, 255), ds.point_colors[9999]);
  EXPECT_EQ(JString(L"SEC"), ds.name);
  EXPECT_EQ(JString(L"Tolvaran"), ds.format_name);
  EXPECT_EQ(JString(L"ecdata\\"), ds.data_dir);
  EXPECT_EQ(DataLinker::GetLinker(L"Tolvaran"), ds.linker);
  EXPECT_EQ(-1, ds.cur_file);
  EXPECT_EQ(50, ds.center_point);
  EXPECT_EQ(30, ds.strip_scale);
  EXPECT_EQ(-1, ds.null_point);
  EXPECT_TRUE(ds.force_config);
  EXPECT_TRUE(ds.is_static);
  EXPECT_EQ(-1, DataSet().dset);
}

TEST_F(DataSetTest, TheColourSlotsTakeTheSchemeInTheirOwnOrder) {
  DataSet ds(0);
  ColorScheme s;
  // Distinct values, so that each slot shows which scheme entry it was given.
  for (int i = 0; i < 11; ++i) s[i] = 100 + i;
  ds.setColorScheme(s);
  // Indexed by slot, giving the scheme entry: slots 3 and 4 are exchanged, and so are 5 and 6.
  // Slot 3, for example, must hold 104, the value of entry 4.
  int const fromScheme[11] = {0, 1, 2, 4, 3, 6, 5, 7, 8, 9, 10};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(static_cast<COLORREF>(100 + fromScheme[i]), ds.colors[i]) << i;
  ds.setDefaultColors();
  EXPECT_EQ(ColorScheme()[4], ds.colors[DSET_COLOR_RPC_GRID]);
}

TEST_F(DataSetTest, OptionsAreWrittenAsFourVersion3Records) {
  std::wstring path = tmp.file(L"dataset.opt");
  // Not the global DataSetOpt but an object of its own, with changes in two of the four records,
  // so both default and changed fields are written.
  DataSetOptions opt;
  opt[1].data_dir = L"other\\";
  opt[1].format_name = L"Miz30";
  opt[2].summary.text = L"comment";
  opt[2].summary.header.cal_num = 12;
  ASSERT_TRUE(opt.store(JString(path.c_str()), false));
  std::vector<DataSetOptionRec> records;
  for (int i = 0; i < 4; ++i) records.push_back(OptionRecord(i));
  records[1].data_dir = L"other\\";
  records[1].format_name = L"Miz30";
  records[2].summary.text = L"comment";
  records[2].summary.header.cal_num = 12;
  // Compared as hex text, so that a mismatch prints the bytes on both sides.
  EXPECT_EQ(HexDump(DataSetOptionsFile(records).get()), HexDump(ReadFileBytes(path)));
  EXPECT_EQ(JString(L"config\\analysis\\dataset.opt"), opt.getFileName());
}

TEST_F(DataSetTest, OptionsOfEveryVersionBuildTheFourDataSets) {
  std::vector<DataSetOptionRec> records;
  // One record of version 1, one of version 2 and two of version 3 in the same file: the version
  // belongs to the record, and the reader has to choose the layout anew for each.
  records.push_back(OptionRecord(0, 1));
  records.push_back(OptionRecord(1, 2));
  records.push_back(OptionRecord(2, 3));
  records.push_back(OptionRecord(3, 3));
  records[0].auto_loc_file = L"first.loc";
  records[1].summary.text = L"cal comment";
  // Differs on purpose from the 10000 points a new data set has, to show below which of the two
  // counts wins.
  records[1].summary.header.num_sample = 777;
  records[1].summary.header.cal_num = 42;
  records[2].data_dir = L"data2\\";
  records[2].format_name = L"miz30";
  records[3].format_name = L"Bogus";
  loadOptions(records);
  EXPECT_EQ(JString(L"first.loc"), DataSetOpt[0].auto_loc_file);
  // Builds the data sets from DataSetOpt, so the options have to be loaded before it.
  DataSet::init();
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(nullptr, Dset[i]);
    EXPECT_EQ(i, Dset[i]->dset);
  }
  // Versions 1 and 2 hold no folder and format: the project's.
  EXPECT_EQ(JString(L"Tolvaran"), Dset[0]->format_name);
  EXPECT_EQ(JString(L"ecdata\\"), Dset[1]->data_dir);
  EXPECT_EQ(JString(L"cal comment"), Dset[1]->summary.text);
  EXPECT_EQ(42u, Dset[1]->header.cal_num) << "the header comes from the summary";
  EXPECT_EQ(10000u, Dset[1]->header.num_sample) << "but the sample count stays the buffers'";
  EXPECT_EQ(JString(L"data2\\"), Dset[2]->data_dir);
  EXPECT_EQ(DataLinker::GetLinker(L"Miz30"), Dset[2]->linker) << "names are found ignoring case";
  EXPECT_EQ(JString(L"Bogus"), Dset[3]->format_name) << "an unknown name is kept";
  // The fallback replaces only the linker. The unknown name stays in format_name, which is why the
  // data set is then refused for acquisition although it has a working linker.
  EXPECT_EQ(DataLinker::GetLinker(L"Tolvaran"), Dset[3]->linker) << "with the default linker";
  EXPECT_FALSE(Dset[3]->isValidForAcq());
  // The text is left behind by the isValidForAcq call just before it. Reasons add up, one line
  // each: data set 2 has both a foreign format and another folder and gets two lines, and a valid
  // data set gets a null string.
  EXPECT_EQ(JString(L"\tMust be in Tolvaran format\n"), Dset[3]->status_text);
  EXPECT_FALSE(Dset[2]->isValidForAcq());
  EXPECT_EQ(JString(L"\tMust be in Tolvaran format\n\tdata dir must be ecdata\\ \n"), Dset[2]->status_text);
  EXPECT_TRUE(Dset[0]->isValidForAcq());
  EXPECT_TRUE(Dset[0]->status_text.isNull());
}

TEST_F(DataSetTest, OldOptionRecordsTakeTheProjectsFormatAndFolder) {
  // An old project file carried them; a newer one leaves them empty.
  ScopedValue<JString> format(Proj.dataFormat[1], JString(L"Miz30")), dir(Proj.dataDir[1], JString(L"old\\"));
  // Project values for record 2 are empty, so that record has to fall back further, to the
  // built-in format and folder. ScopedValue puts the project's own values back when the test ends.
  ScopedValue<JString> noFormat(Proj.dataFormat[2], JString()), noDir(Proj.dataDir[2], JString());
  std::vector<DataSetOptionRec> records;
  // Gives version 1 to record 1, version 2 to record 2 and version 3 to the others, so both old
  // layouts are covered.
  for (int i = 0; i < 4; ++i) records.push_back(OptionRecord(i, i == 1 ? 1 : i == 2 ? 2 : 3));
  loadOptions(records);
  EXPECT_EQ(JString(L"Miz30"), DataSetOpt[1].format_name);
  EXPECT_EQ(JString(L"old\\"), DataSetOpt[1].data_dir);
  EXPECT_EQ(JString(L"Tolvaran"), DataSetOpt[2].format_name);
  EXPECT_EQ(JString(L"ecdata\\"), DataSetOpt[2].data_dir);
  DataSet::init();
  EXPECT_EQ(DataLinker::GetLinker(L"Miz30"), Dset[1]->linker);
}

TEST_F(DataSetTest, ADamagedOptionsFileLeavesTheOptionsAsTheyWere) {
  std::vector<DataSetOptionRec> records;
  for (int i = 0; i < 4; ++i) records.push_back(OptionRecord(i));
  records[0].data_dir = L"changed\\";
  ByteWriter w = DataSetOptionsFile(records);
  // The cut falls at the end of the file, so record 0 with its changed folder is still complete. A
  // reader that took records over one by one would let "changed\\" through. The options may be
  // replaced only after the last record has been read.
  std::vector<uint8_t> cut(w.get().begin(), w.get().end() - 10);
  WriteFileBytes(tmp.file(L"cut.opt"), cut);
  BoxRecorder boxes;
  EXPECT_FALSE(DataSetOpt.load(JString(tmp.file(L"cut.opt").c_str()), false));
  EXPECT_EQ(JString(L"ecdata\\"), DataSetOpt[0].data_dir);
  EXPECT_EQ(1u, boxes.count());
}

TEST_F(DataSetTest, NoticesReachEveryHandlerInRegistrationOrder) {
  DataSet::init();
  Recorder a("a"), b("b");
  // The numbers in the expected log are enum values: type 0 for NEW_FILE_OK and 2 for
  // DSET_MSG_EXTENT_CHANGE. The part after "@" is the data set's index, and a notice of defects
  // names no data set.
  DataSet::SendNewFileMsg(Dset[1], NEW_FILE_OK, true);
  Dset[2]->sendFileDoneMsg();
  Dset[3]->sendDataSetMsg(DSET_MSG_EXTENT_CHANGE);
  DataSet::SetDefectList();
  EXPECT_EQ((std::vector<std::string>{"a:new0std@1", "b:new0std@1", "a:done2", "b:done2", "a:msg2@3", "b:msg2@3",
                                      "a:defects", "b:defects"}),
            heard);
  EXPECT_EQ(2, DataSet::NumHandler());
}

TEST_F(DataSetTest, AHandlerAddedDuringASendHearsItAndADestroyedOneNeverAgain) {
  DataSet::init();
  std::unique_ptr<Recorder> late;
  Recorder a("a");
  // The new handler registers while the send is still going through the list. It is placed after
  // "a", and the send must still reach it, so the loop may not work on a count or copy taken at
  // the start.
  a.onMessage = [&] {
    if (!late) late.reset(new Recorder("late"));
    a.onMessage = nullptr;
  };
  Dset[0]->sendDataSetMsg(DSET_MSG_NEW_FILE);
  EXPECT_EQ((std::vector<std::string>{"a:msg7@0", "late:msg7@0"}), heard);
  heard.clear();
  // Destruction unregisters the handler. The next send must pass over it, since its object no
  // longer exists.
  late.reset();
  Dset[0]->sendDataSetMsg(DSET_MSG_NEW_CAL);
  EXPECT_EQ((std::vector<std::string>{"a:msg0@0"}), heard);
  EXPECT_EQ(1, DataSet::NumHandler());
}

TEST_F(DataSetTest, SendingWithoutHandlersDoesNothing) {
  DataSet::init();
  EXPECT_EQ(0, DataSet::NumHandler());
  Dset[0]->sendDataSetMsg(DSET_MSG_NEW_CAL);
  Dset[0]->sendNewFileMsg(NEW_FILE_INVALID, false);
  EXPECT_TRUE(heard.empty());
}

TEST_F(DataSetTest, WithoutACurrentFileThereIsNoFileNumberNorTime) {
  DataSet ds(0);
  // cur_file is -1 in a new data set. It is an index into the entries of the cal and not a file
  // number: below, index 0 gives file 5, and index 1, one past the single entry, gives -1 again.
  EXPECT_EQ(-1, ds.getCurFileNum());
  EXPECT_EQ(0, ds.getAcqTime().getSeconds());
  CalEntry e;
  e.file_num = 5;
  e.time = 1234567;
  ds.cal.entries.add(e);
  ds.cur_file = 0;
  EXPECT_EQ(5, ds.getCurFileNum());
  EXPECT_EQ(1234567, ds.getAcqTime().getSeconds());
  ds.cur_file = 1;
  EXPECT_EQ(-1, ds.getCurFileNum());
}

TEST_F(DataSetTest, TheFirstEntryOfACalMatchesLikeEveryOther) {
  DataSet ds(0);
  for (int i = 0; i < 3; ++i) {
    CalEntry e;
    e.file_num = i;
    e.row = static_cast<short>(10 + i);
    e.col = 20;
    e.sec = 1;
    e.type = CAL_ENTRY_DATA;
    ds.cal.entries.add(e);
  }
  // Index 0 is the edge case here, since it must not be taken for "no file". The first argument is
  // the entry's index, followed by file number, row, column and section, and all of them have to
  // agree.
  EXPECT_TRUE(ds.isFileMatch(0, 0, 10, 20, 1));
  EXPECT_TRUE(ds.isFileMatch(2, 2, 12, 20, 1));
  EXPECT_FALSE(ds.isFileMatch(2, 2, 12, 20, 0));
  EXPECT_FALSE(ds.isFileMatch(3, 3, 13, 20, 1));
  EXPECT_FALSE(ds.isFileMatch(-1, 0, 10, 20, 1));
  ds.cur_file = 0;
  EXPECT_TRUE(ds.isFileCurrent(0, 10, 20, 1));
}

TEST_F(DataSetTest, LissajousRangeAccessors) {
  DataSet ds(0);
  // The window is the centre point less 40 to the centre point plus 60, so 460 to 560. Both ends
  // belong to it, which makes 101 points and not 100.
  ds.setScreen(0, 30, 500, 1.0, 40, 60, 0);
  EXPECT_EQ(460, ds.lissFirst());
  EXPECT_EQ(560, ds.lissLast());
  EXPECT_EQ(101, ds.numLissPoint());
  EXPECT_EQ(1, DataSet(0).isInlet());
  EXPECT_EQ(0, DataSet(0).isOutlet());
}

TEST_F(DataSetTest, SideBuffersAreSizedAndKeyedFromTheHeader) {
  DataSet ds(0);
  TolvaranHeader &h = ds.header;
  h.num_chan = 5;
  auto info = [&](int i, int type, int index, int slot, int coil) {
    h.chan[i].type = static_cast<uint16_t>(type);
    h.chan[i].index = static_cast<uint16_t>(index);
    h.chan[i].slot = static_cast<uint16_t>(slot);
    h.chan[i].tester_coil = static_cast<uint16_t>(coil);
  };
  info(0, CHAN_DATA16, 0, 0, 1);
  info(1, CHAN_GAIN, 0, 3, 2);
  info(2, CHAN_ENC, 0, 1, 5);
  info(3, CHAN_STAT, 0, 7, 0);
  info(4, CHAN_FLAGS, 0, 0, 0);
  // The counts have to be computed from the channel list first, because setBalFlagSize makes the
  // gain, encoder, status and flag buffers according to them. The list holds no time channel, so
  // time_stamps stays empty.
  h.computeChanCounts();
  ds.setBalFlagSize(20);
  EXPECT_EQ(20, ds.over_range.getCount());
  ASSERT_EQ(1, ds.gain_chans.getCount());
  EXPECT_EQ(20, ds.gain_chans[0].gains.getCount());
  EXPECT_EQ(20, ds.flag_words.getCount());
  EXPECT_EQ(0, ds.time_stamps.getCount());
  Channel c(L"RAW");
  // The gain channel is found by slot and tester coil together: context 3 and test_coil 2 match
  // entry 1 of the header, and with coil 1 nothing is found.
  c.context = 3;
  c.test_coil = 2;
  EXPECT_EQ(&ds.gain_chans[0], ds.lookupGainChan(&c));
  c.test_coil = 1;
  EXPECT_EQ(nullptr, ds.lookupGainChan(&c));
  EXPECT_EQ(&ds.status_chans[0], ds.lookupStatusChan(7));
  // getEncoder reads the count at center_point, so the value is put at the point made the centre
  // next. A centre of 20 is the first beyond 20 samples and is refused.
  ds.encoder_chans[0].counts[12] = 4321;
  ds.center_point = 12;
  ds.header.num_sample = 20;
  int value = 0;
  EXPECT_TRUE(ds.getEncoder(1, 5, value));
  EXPECT_EQ(4321, value);
  EXPECT_FALSE(ds.getEncoder(1, 6, value));
  ds.center_point = 20;
  EXPECT_FALSE(ds.getEncoder(1, 5, value));
}

TEST_F(DataSetTest, CopiesTakeEveryFieldAndAStoppedTimerOfTheirOwn) {
  DataSet a(1);
  // The long period keeps the timer from running out during the test, so the difference between
  // the original and its copy comes from copying alone.
  a.monitor_timer.start(60000);
  a.name = L"PRI";
  a.chans[0].points[3] = JPoint<int>(7, 7);
  DataSet b(a);
  EXPECT_EQ(JString(L"PRI"), b.name);
  EXPECT_EQ(1, b.dset);
  EXPECT_EQ(JPoint<int>(7, 7), b.chans[0].points[3]);
  EXPECT_TRUE(b.monitor_timer.isStopped());
  EXPECT_TRUE(a.monitor_timer.isRunning());
  a.monitor_timer.stop();
}

TEST_F(DataSetTest, ANewDataSetLoadsItsAutoLocateFileWhenItExists) {
  AutoLocParam stored;
  // Asking for set 2 makes the sets before it too, so three are stored and read back.
  stored.getSet(2).threshold = 1234;
  std::wstring file = tmp.file(L"autoloc1.loc");
  ASSERT_TRUE(stored.store(JString(file.c_str())));
  // The constructor looks up its file here by the data set's index, so the names must be in place
  // before the data sets are made.
  DataSetOpt[0].auto_loc_file = file.c_str();
  DataSetOpt[1].auto_loc_file = tmp.file(L"missing.loc").c_str();
  BoxRecorder boxes;
  DataSet withFile(0), without(1);
  ASSERT_EQ(3, withFile.auto_loc_param.sets.getCount());
  EXPECT_EQ(1234, withFile.auto_loc_param.sets[2].threshold);
  EXPECT_EQ(0, without.auto_loc_param.sets.getCount());
  EXPECT_EQ(0u, boxes.count()) << "a missing file is no error";
  withFile.auto_loc_param.getSet(0).ppi = 77;
  // storeAutoLocParam uses the name in the options at the time of the call. With a new name, the
  // reload can find 77 only in the newly stored file.
  DataSetOpt[0].auto_loc_file = tmp.file(L"again.loc").c_str();
  withFile.storeAutoLocParam();
  DataSet reloaded(0);
  EXPECT_EQ(77, reloaded.auto_loc_param.sets[0].ppi);
}

TEST_F(DataSetTest, AChangedReportIsStoredWhenTheDataSetGoes) {
  std::wstring file = tmp.file(L"00012_SEC.rep");
  {
    DataSet ds(0);
    ds.report.fileName = file.c_str();
    // Adding an entry marks the report as changed, and the end of the block destroys the data set
    // and stores it. Setting only the file name, as in the second block, must leave no file
    // behind.
    ds.report.addEntry(ReportEntry());
  }
  EXPECT_TRUE(FileExists(file.c_str()));
  std::wstring untouched = tmp.file(L"untouched.rep");
  {
    DataSet ds(0);
    ds.report.fileName = untouched.c_str();
  }
  EXPECT_FALSE(FileExists(untouched.c_str()));
}

TEST_F(DataSetTest, AutomaticLocatingTakesTheFirstFileOfACalButNoStandard) {
  DataSet ds(0);
  // Row 999 marks a standard. The indexes -1 and 3 lie just outside the three entries and must not
  // locate either.
  for (short row : {10, 999, 12}) {
    CalEntry e;
    e.type = CAL_ENTRY_DATA;
    e.row = row;
    e.file_num = ds.cal.numEntry();
    ds.cal.entries.add(e);
  }
  struct Case {
    int index;
    bool locates;
  } cases[] = {{-1, false}, {0, true}, {1, false}, {2, true}, {3, false}};
  for (auto const &c : cases) {
    ds.cur_file = c.index;
    EXPECT_EQ(c.locates, ds.isAutoLocatable()) << c.index;
  }
}
