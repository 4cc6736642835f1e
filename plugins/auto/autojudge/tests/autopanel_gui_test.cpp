// The automatic-analysis panel beside a report editor over data set 1 of a
// copy of the demo project: AUTO RUN screens the cal file after file and stops
// at its end, the stop reasons of the options, screening's messages, the
// limited message pump, and the plug-in's one export.
#include <gtest/gtest.h>
#include <testsupport/windowtest.h>

static TestApplication app("Auto Panel Test");

#include "panelfixture.h"

namespace {
int const LAST_TUBE_FILE = 7; // files 1 to 7 are tubes, 0 and 8 standards
} // namespace

TEST_F(AutoPanelGui, AutoRunScreensEveryTubeAndStopsAtTheEndOfTheCal) {
  quietSort();
  AutoOpt.enter_ndd = true;
  read(1);
  pressAutoRun();
  ASSERT_TRUE(runUntilStopped());
  EXPECT_EQ("(12-1003) Abort on EOD.", owner->status());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), filesWithCode(L"NDD"))
      << "every tube gets its NDD entry; the standard after them is passed over";
  EXPECT_TRUE(panel->getStopReason().isNull()) << "cleared once shown";
  SaveWindowBmp(owner->getWindow(), L"autojudge_autorun");
}

TEST_F(AutoPanelGui, AStandardStopsTheRunWhenTheOptionSaysSo) {
  quietSort();
  AutoOpt.enter_ndd = true;
  AutoOpt.on_standard = true;
  read(LAST_TUBE_FILE - 1);
  pressAutoRun();
  ASSERT_TRUE(runUntilStopped());
  EXPECT_EQ("(12-1003) Abort on STD.", owner->status());
  EXPECT_EQ((std::vector<int>{6, 7}), filesWithCode(L"NDD"));
}

TEST_F(AutoPanelGui, StopReasons) {
  quietSort();
  struct Case {
    char const *what;
    bool isStd;
    NewFileMsgType kind;
    bool AutoOptions::*option; // set for the case, or null
    bool stops;
    char const *message;
  } const cases[] = {
      {"standard passed over", true, NEW_FILE_OK, nullptr, false, ""},
      {"standard", true, NEW_FILE_OK, &AutoOptions::on_standard, true, "(12-1003) Abort on STD."},
      {"invalid file", false, NEW_FILE_INVALID, nullptr, true, "(12-1003) Abort on invalid file."},
      {"read error passed over", false, NEW_FILE_READ_ERROR, nullptr, false, ""},
      {"read error", false, NEW_FILE_READ_ERROR, &AutoOptions::on_error, true, "(12-1003) Abort on file read error."},
      {"message passed over", false, NEW_FILE_MESSAGE, nullptr, false, ""},
      {"message", false, NEW_FILE_MESSAGE, &AutoOptions::on_message, true, "(12-1003) Abort on message."},
      {"config change", false, NEW_FILE_CONFIG_CHANGE, &AutoOptions::on_config_change, true,
       "(12-1003) Abort on file config change."},
      {"zero length passed over", false, NEW_FILE_ZERO_LENGTH, nullptr, false, ""},
      {"zero length", false, NEW_FILE_ZERO_LENGTH, &AutoOptions::on_zero_length, true,
       "(12-1003) Abort on zero length file."},
      {"end of data", false, NEW_FILE_END_OF_DATA, nullptr, true, "(12-1003) Abort on EOD."},
      {"other kinds are ignored", false, NEW_FILE_DATA_READ, nullptr, false, ""},
  };
  for (Case const &c : cases) {
    AutoOpt = AutoOptions();
    AutoOpt.on_config_change = false;
    if (c.option) AutoOpt.*c.option = true;
    owner->mprintf("");
    panel->setAutoRun(true);
    panel->newFileHandler(Dset[0], c.kind, c.isStd);
    EXPECT_EQ(!c.stops, panel->isAutoRun()) << c.what;
    EXPECT_EQ(c.message, owner->status()) << c.what;
    panel->setAutoRun(false); // a passed-over file's posted message then finds the run off
    PumpPending();
  }
}

TEST_F(AutoPanelGui, OnlyDataSetOneWhileVisibleAndRunning) {
  quietSort();
  panel->setAutoRun(true);
  panel->newFileHandler(Dset[1], NEW_FILE_END_OF_DATA, false);
  EXPECT_TRUE(panel->isAutoRun()) << "another data set";
  panel->show(false);
  panel->newFileHandler(Dset[0], NEW_FILE_END_OF_DATA, false);
  EXPECT_TRUE(panel->isAutoRun()) << "hidden";
  panel->show(true);
  panel->setAutoRun(false);
}

TEST_F(AutoPanelGui, WithoutCategoriesNothingScreens) {
  read(3);
  panel->setSort(AutoSort());
  panel->startScreening(true);
  EXPECT_EQ("(12-1002) Choose a sort first!", owner->status());
  EXPECT_FALSE(panel->isAutoRun());
  panel->nextTube();
  EXPECT_EQ("(12-1004) Choose a sort first!", owner->status());
  EXPECT_EQ(0, Dset[0]->report.numEntry());
  panel->startScreening(false);
  EXPECT_EQ("Terminated auto analysis.", owner->status());
}

TEST_F(AutoPanelGui, ScreeningMessages) {
  quietSort();
  read(3);
  panel->screenData();
  EXPECT_EQ("Done screening data.", owner->status());
  AutoOpt.enter_ndd = true;
  panel->screenData();
  EXPECT_EQ("NDD tube.", owner->status());
  EXPECT_EQ(1, Dset[0]->updateReportCount());
  panel->screenData(); // the file has its entry now
  EXPECT_EQ("Done screening data.", owner->status());
  EXPECT_EQ(1, Dset[0]->updateReportCount());
  DefLst.clear(); // the NDD code is not in the list: the entry is refused
  read(4);
  panel->setAutoRun(true);
  panel->screenData();
  EXPECT_EQ("(12-1001) Add report failed.", owner->status());
  EXPECT_FALSE(panel->isAutoRun());
}

TEST_F(AutoPanelGui, TooManyCallsStopsScreeningWithTheDataSetsMessage) {
  AutoSort sort;
  AutoCategory c; // every kept signal of the stretch is reported
  c.from = TubeLoc("TEH", 0);
  c.to = TubeLoc("TEC", 0);
  c.code = L"DNT";
  c.thresh = 100;
  sort.categories.add(c);
  panel->setSort(sort);
  AutoOpt.max_calls = 0;
  read(3);
  locate();
  panel->setAutoRun(true);
  panel->screenData();
  EXPECT_EQ("(12-1000) Abort on too many calls", owner->status());
  EXPECT_FALSE(panel->isAutoRun());
  EXPECT_EQ(1, Dset[0]->updateReportCount()) << "stopped after its first entry";
}

TEST_F(AutoPanelGui, ThePumpDuringAReadDispatchesOnlyClicksOnAutoRun) {
  quietSort();
  panel->setAutoRun(true);
  // A key for the main window (a function key could remake the layout) waits for the main loop.
  PostMessageW(owner->getWindow(), WM_USER + 77, 0, 0);
  pressAutoRun();
  panel->pumpMessages();
  EXPECT_FALSE(panel->isAutoRun()) << "the click on AUTO RUN was seen";
  EXPECT_EQ("Terminated auto analysis.", owner->status());
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, owner->getWindow(), WM_USER + 77, WM_USER + 77, PM_NOREMOVE))
      << "other windows' messages stay queued";
  PumpPending();
}

TEST_F(AutoPanelGui, ThePlugInExportsMakeAutoPanel) {
  std::wstring path = TreeDir() + L"\\lib\\auto\\autojudge.dll";
  HMODULE lib = LoadLibraryW(path.c_str());
  ASSERT_NE(nullptr, lib) << Narrow(path);
  typedef JWindow *(*Make)(JWindow *, ReportEditor *, JArgList *);
  Make make = reinterpret_cast<Make>(GetProcAddress(lib, "MakeAutoPanel"));
  ASSERT_NE(nullptr, make);
  JArgList none;
  JWindow *made = make(owner->mainForm(), editor, &none);
  ASSERT_NE(nullptr, made);
  AutoAnalysisPanel *asPanel = dynamic_cast<AutoAnalysisPanel *>(made);
  ASSERT_NE(nullptr, asPanel);
  // The standard layout takes the result as the panel base: the same address.
  EXPECT_EQ(static_cast<void *>(made), static_cast<void *>(asPanel));
  delete made; // the library stays loaded until its panel is gone
  FreeLibrary(lib);
}

TEST_F(AutoPanelGui, AnalyzeReportsTheFreeSpanIndication) {
  // R5 C10 has an indication on channel 1 in the free span at 80 inches (point 2400).
  AutoSort sort;
  AutoCategory c;
  c.name = L"free span";
  c.region = L"Free Span";
  c.from = TubeLoc("01H", 0);
  c.to = TubeLoc("03H", 0);
  c.sp = 90; // three inches each side of a support
  c.thresh = 300;
  c.code = L"DNT";
  sort.categories.add(c);
  panel->setSort(sort);
  struct Case {
    int file;
    std::vector<int> points; // first points of the entries made
  } const cases[] = {{1, {}}, {3, {}}, {5, {2400}}};
  for (Case const &k : cases) {
    Dset[0]->report.clearEntries(false);
    read(k.file);
    locate();
    panel->screenData();
    std::vector<int> points;
    Report const &r = Dset[0]->report;
    for (int i = 0; i < r.numEntry(); ++i) {
      EXPECT_EQ("DNT", Narrow(r[i].defect)) << k.file;
      EXPECT_EQ(k.file, r[i].fileNum);
      points.push_back(r[i].firstPoint);
    }
    ASSERT_EQ(k.points.size(), points.size()) << "file " << k.file;
    for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(k.points[i], points[i], 40) << "file " << k.file;
    EXPECT_EQ("Done screening data.", owner->status());
  }
  SaveWindowBmp(owner->getWindow(), L"autojudge_analyze");
}

TEST_F(AutoPanelGui, ClearExistingAsksBeforeScreeningAFileWithEntries) {
  quietSort();
  AutoOpt.enter_ndd = true;
  read(3);
  panel->screenData(); // an NDD entry
  ASSERT_EQ(1, Dset[0]->updateReportCount());
  AutoOpt.clear_existing = true;
  struct Case {
    int answer;
    int entries;
    bool running;
  } const cases[] = {{IDNO, 1, true}, {IDCANCEL, 1, false}, {IDYES, 1, true}};
  for (Case const &c : cases) {
    panel->setAutoRun(true);
    boxes.answer(c.answer);
    size_t before = boxes.count();
    panel->screenData();
    ASSERT_EQ(before + 1, boxes.count());
    EXPECT_EQ("Do you wish to delete current report entries before re-screening?", boxes.lastText());
    EXPECT_EQ(c.entries, Dset[0]->updateReportCount()) << c.answer;
    EXPECT_EQ(c.running, panel->isAutoRun()) << c.answer;
    panel->setAutoRun(false);
    PumpPending();
  }
}

TEST_F(AutoPanelGui, NextTubeReadsAndScreensTheNextFile) {
  quietSort();
  AutoOpt.enter_ndd = true;
  read(3);
  panel->nextTube();
  EXPECT_EQ(4, Dset[0]->curFileIndex());
  EXPECT_EQ((std::vector<int>{4}), filesWithCode(L"NDD"));
  EXPECT_EQ("NDD tube.", owner->status());
}
