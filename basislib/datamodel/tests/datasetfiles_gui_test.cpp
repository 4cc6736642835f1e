// What reading files, opening cals, keeping set-ups and the folder monitor
// write into a real main window's message area: status lines, warnings in
// black on yellow, errors in white on red, added files in black on green.
#include "readfixture.h"
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

using namespace readfixture;

// Static, so that it exists before a test makes its window. The fixture hands it the main window
// in SetUp() and takes it back in TearDown().
static TestApplication app("Data Set Files");

namespace {

class Main : public JMainWin {
public:
  Main() : JMainWin(L"Files") {}
};

// A COLORREF holds blue, green and red from the high byte down, so 0x00FFFF is green plus red,
// which is yellow, and 0x0000FF is red.
COLORREF const YELLOW = 0x00FFFF, RED = 0x0000FF, GREEN = RGB(0, 255, 0);

// Each test gets a new main window and new data sets, so the message area and the monitor's count
// start afresh and a test can name exact lines.
class FileLines : public ::testing::Test {
protected:
  Main *main = nullptr;
  JMessageWin *area = nullptr;
  BoxRecorder boxes;
  DataSet *ds = nullptr;
  TempDir tmp;
  // These options are global. They are off for the life of the fixture and get their old values
  // back when it is destroyed, so that a step run automatically after a read cannot put its own
  // line in front of the expected one.
  ScopedValue<bool> noBalance{Optn.autoBalance, false};
  ScopedValue<bool> noSetup{Optn.autoLoadSetupOn, false};
  ScopedValue<bool> noEject{Optn.autoEject, false};
  ScopedValue<bool> noScale{Optn.autoScaleOn, false};
  ScopedValue<bool> noLocate{Optn.autoLocate, false};

  // The order matters: the data sets exist before Dset[0] is taken, the window classes are
  // registered before the window is made, and the message area is fetched once the window is
  // configured and shown.
  void SetUp() override {
    LoadTreeTypes();
    DataSet::init();
    ds = Dset[0];
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 900);
    list.add(WA_CLIENT_HEIGHT, 120);
    list.add(WA_MESSAGE_BOX, true);
    main = new Main;
    main->init(nullptr, &list);
    main->addMessageWin(24, SIDE_RIGHT); // 1
    app.setMainWindow(main);
    main->configureAll(false);
    main->show(true);
    Settle();
    area = main->getMessageWin();
  }
  // The application lets go of the window before it is deleted, and messages still queued are
  // handled before the data sets are freed.
  void TearDown() override {
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
    DataSet::freeAll();
  }
  // Field 0 is the newest line and higher fields are older ones. Pending messages are pumped first
  // so that the text read is up to date.
  std::string line(int field) {
    PumpPending();
    return Narrow(static_cast<wchar_t *>(area->field(field)->getText()));
  }
  // The colour getters do not pump messages, so the tests call line() before them.
  COLORREF background(int field) { return area->field(field)->getBackground(); }
  COLORREF foreground(int field) { return area->field(field)->getForeground(); }

  void openDemoCal() { ASSERT_TRUE(OpenDemoCal(*ds)); }
};

} // namespace

TEST_F(FileLines, ReadingTheFilesOfACal) {
  openDemoCal();
  // The text counts data sets from 1: ds is Dset[0] and shows as Dset 1.
  EXPECT_EQ("Loading cal 1 in Dset 1 ...", line(0));
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_EQ("File \"000001.CAL\\0001_001_001_000.DAT\".", line(0)) << "relative to the data folder";
  SaveWindowBmp(main->getWindow(), L"dataset_file_read");
  EXPECT_FALSE(ds->readFile(9, 0));
  EXPECT_EQ("(02-1049) End of data.", line(0));
  EXPECT_EQ(YELLOW, background(0));
  // Before this, file 1 was read and entry 9 refused. That there are no more files shows that the
  // position moved to entry 9 despite the refusal; from file 1 the next would have been file 2.
  EXPECT_FALSE(ds->readNextFile(0));
  EXPECT_EQ("(02-1047) No more files.", line(0));
  ASSERT_TRUE(ds->readFile(0, 0));
  EXPECT_FALSE(ds->readPrevFile(0));
  EXPECT_EQ("(02-1045) Already at first file.", line(0));
  // Only the entry in memory is changed, so the refusal comes from its type and not from the file
  // on disk.
  ds->cal[2].type = 7;
  EXPECT_FALSE(ds->readFile(2, 0));
  EXPECT_EQ("(02-1050) Invalid file type.", line(0));
  EXPECT_EQ(YELLOW, background(0));
  SaveWindowBmp(main->getWindow(), L"dataset_file_warning");
}

TEST_F(FileLines, RefusedAndCutFiles) {
  std::wstring cal = tmp.file(L"000003.CAL");
  datafile::MakeFolders(cal);
  fixture::Header h;
  h.num_sample = 1000;
  h.bytes_per_sample = 4;
  h.comment = L"pulled slowly";
  h.chans = {datafile::Info(datafile::DATA16, 0, 0, 400000)};
  datafile::Samples s(4);
  // 600 records against the 1,000 in the header: the read succeeds with the samples that are
  // there, and a warning tells of the rest.
  for (int i = 0; i < 600; ++i) s.record().data16(0, i, -i);
  datafile::DataFile(h, s).saveTo(cal + L"\\0001_001_001_000.DAT");
  // The name is that of a data file, so the scan lists it, but its content has no data header and
  // the read fails with an error, not a warning.
  datafile::MessageFile(L"no data").saveTo(cal + L"\\0002_001_001_000.DAT");
  ds->cal.dir_name = cal.c_str();
  ds->cal.open = true;
  ds->linker->scanCal(ds->cal);
  ASSERT_TRUE(ds->readFile(1, 0));
  EXPECT_EQ(600, ds->numPoint());
  EXPECT_EQ("(02-1063) File \"0001_001_001_000.DAT\" holds 600 samples, its header says 1,000: the rest are left out.",
            line(0));
  EXPECT_EQ(YELLOW, background(0));
  // The comment was written before the warning, so it has moved down to field 1.
  EXPECT_EQ("pulled slowly", line(1)) << "the file's comment";
  EXPECT_FALSE(ds->readFile(2, 0));
  EXPECT_EQ("(02-1051) Could not read data file header.", line(0));
  EXPECT_EQ(RED, background(0));
  EXPECT_EQ(0xFFFFFFu, foreground(0));
  SaveWindowBmp(main->getWindow(), L"dataset_file_refused");
}

TEST_F(FileLines, SetupsStoredAndLoaded) {
  openDemoCal();
  ASSERT_TRUE(ds->readFile(1, 0));
  JString file = tmp.jfile(L"own.SET");
  ASSERT_TRUE(ds->storeSetup(file, false));
  EXPECT_EQ("Stored setup \"" + Narrow(static_cast<wchar_t *>(file)) + "\".", line(0));
  ASSERT_TRUE(ds->loadSetup(file, false, false));
  EXPECT_EQ("Loaded setup \"" + Narrow(static_cast<wchar_t *>(file)) + "\".", line(0));
  // Saves the whole user so that the id can be changed for this test and is restored at its end.
  ScopedValue<UserInfo> user(LogonOpt.user, LogonOpt.user);
  LogonOpt.user.id = L"AA1";
  // This overload returns the answer given. With none queued in the recorder it is IDYES; with
  // IDNO queued nothing is stored and the status line says so.
  EXPECT_EQ(IDYES, ds->storeSetup(main));
  boxes.answer(IDNO);
  EXPECT_EQ(IDNO, ds->storeSetup(main));
  EXPECT_EQ("Setup was not stored.", line(0));
}

TEST_F(FileLines, TheFolderMonitor) {
  openDemoCal();
  Notices notices;
  // Emptied so that the comparison below sees only what the monitor announces.
  Heard().clear();
  ds->monitorHandler(nullptr);
  EXPECT_EQ("No new files on iter=1.", line(0));
  // Two more files in the cal's folder.
  std::wstring folder = static_cast<wchar_t *>(ds->cal.getDirName());
  // The demo cal has entries 0 to 9, so these numbers follow on directly and exactly two entries
  // are added.
  for (int file : {10, 11}) {
    fixture::Header h;
    h.num_sample = 1;
    h.bytes_per_sample = 4;
    h.chans = {datafile::Info(datafile::DATA16, 0, 0, 400000)};
    datafile::DataFile(h, datafile::Samples(4).record()).saveTo(folder + L"\\" + datafile::TubeFileName(file, 4, 4, 0, L".DAT"));
  }
  // Clears the poll time, so the folder counts as written since the last scan.
  ds->cal.resetPollTime();
  ds->monitorHandler(nullptr);
  EXPECT_EQ("Added 2 files to TLIST on iter 2.", line(0));
  EXPECT_EQ(GREEN, background(0));
  EXPECT_EQ(0u, foreground(0));
  EXPECT_EQ((std::vector<std::string>{"file list"}), Heard());
  SaveWindowBmp(main->getWindow(), L"dataset_monitor_added");
  // The rescan has set the poll time again, so a further call finds nothing new, while the
  // iteration count goes on to 3.
  ds->monitorHandler(nullptr);
  EXPECT_EQ("No new files on iter=3.", line(0));
}
