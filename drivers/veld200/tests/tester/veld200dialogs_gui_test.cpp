// The link test and gain calibration dialogs on real windows against the
// simulated instrument: runs of fixed counts, corrupt chunks and an
// unreachable instrument in the table (red where they failed), the option
// file stored by OK and the question of Cancel; the gain table's rows and
// colours after READ CAL, CALIBRATE, and the table on the test printer; and
// the progress lines balance, reference null and the read-back write into a
// window's message area.
#include "veld200host.h"
#include <veld200/testercaldlg.h>
#include <veld200/testlinkdlg.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/logtail.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <functional>
#include <memory>

// Each dialog test hands TickSteps a step before it calls the Show function, because that call
// returns only when the dialog has closed. The step finds the open dialog, works it through its
// own methods, copies what the tests need into local variables and ends by posting a click on OK
// or Cancel. The checks follow once Show has returned and the dialog is gone. What went over the
// wire is then read from the simulator's transcript, and what was stored from files under the
// temporary folder.
static TestApplication app("VELD-200 Dialogs Test");

using namespace veld200test;

namespace {

class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"VELD-200") {}
};

std::string Cell(JTableWin *t, int row, int col) { return Narrow(t->getCellString(row, col)); }

// Pixels of one colour inside a cell of the table, its frame left out.
int CellPixels(JTableWin *t, int row, int col, COLORREF colour) {
  // The cell's rectangle does not count horizontal scrolling, so the offset is taken off x. The
  // test of x against the width is needed besides the one of the index: a column past the right
  // edge would otherwise count a pixel of the next line. A cell hidden by scrolling gives 0.
  int width = 0;
  std::vector<COLORREF> all = WindowPixels(t->cellWin()->getWindow(), &width);
  DCRect r = t->getCellRect(row, col);
  int n = 0;
  for (int y = r.y + 2; y < r.y + r.height - 2; ++y)
    for (int x = r.x + 2 - t->getScrollOffset(); x < r.x + r.width - 2 - t->getScrollOffset(); ++x)
      if (x >= 0 && x < width && static_cast<size_t>(y * width + x) < all.size()) n += all[y * width + x] == colour;
  return n;
}

class VeldDialogs : public testing::Test {
protected:
  Sim sim{"veld200_dialogs_gui_sim"};
  InTempFolder project;
  Host host;
  BoxRecorder boxes;
  Owner *owner = nullptr;
  Veld200Tester *tester = nullptr;

  static void SetUpTestSuite() { DataSet::init(); }
  static void TearDownTestSuite() { DataSet::freeAll(); }
  // The simulator is checked first. If that fails, the test body is skipped but TearDown still
  // runs, which is why owner and tester start as null. The tester comes last and keeps a pointer
  // to host, a member that outlives it.
  void SetUp() override {
    ASSERT_TRUE(sim.ready()) << "run by CTest with the fixture veld200_dialogs_gui_sim";
    project.place(L"config\\system\\x");
    RegisterToolkitClasses();
    owner = new Owner;
    JArgList args = WindowArgs(10, 10, 360, 80, true);
    owner->init(nullptr, &args);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
    tester = MakeTester(host, sim);
  }
  // The application lets go of the main window before it is deleted, so it never holds a dangling
  // pointer. The last pump clears messages still waiting, so they do not reach the next test.
  void TearDown() override {
    delete tester;
    app.setMainWindow(nullptr);
    delete owner;
    PumpPending();
  }
  std::string status(JWindow *w) { return Narrow(w->getMessageWin()->field(0)->getText()); }
  // Picks payloads by their length alone.
  std::vector<std::vector<uint8_t>> setups() { return sim.payloads(veld200wire::LINK_SETUP_SIZE); }
};

TestLinkDlg *OpenLink() { return OpenDialog<TestLinkDlg>(L"Test Link"); }
TesterCalDlg *OpenCal() { return OpenDialog<TesterCalDlg>(L"VELD-200 Calibration - "); }

TEST_F(VeldDialogs, TheLinkTestRunsFixedCountsAndOkStoresTheOptions) {
  std::vector<std::vector<std::string>> rows;
  bool defaults = false;
  TickSteps steps({Unnested([&] {
    TestLinkDlg *d = OpenLink();
    if (!d) return false;
    // No option file has been written in this folder yet, so these are the values the dialog
    // starts with on its own.
    defaults = d->iterationsPrompt()->getValue() == 1 && d->maxBytesPrompt()->getValue() == 100 &&
               d->packetSizePrompt()->getValue() == 10240 && d->randomCountsBox()->isSet() &&
               d->randomPacketsBox()->isSet() && d->getTable()->numRow() == 0;
    d->iterationsPrompt()->setValue(3);
    // With random counts off, each run moves exactly 100 bytes each way and the columns can be
    // compared as text. Random packets stay on, which is the last true in the expected setup and
    // option file.
    d->randomCountsBox()->setState(false, true, false);
    d->runTest();
    JTableWin *t = d->getTable();
    for (int r = 0; r < t->numRow(); ++r) {
      rows.emplace_back();
      for (int c = 0; c < TestLinkDlg::NUM_COL; ++c) rows.back().push_back(Cell(t, r, c));
    }
    SaveWindowBmp(d->getWindow(), L"veld200_testlink");
    // The click is posted rather than carried out here, so the dialog closes after the step is
    // through with d.
    PostClick(d->getOkButton());
    return true;
  })});
  EXPECT_TRUE(ShowTestLink(owner, tester));
  ASSERT_TRUE(steps.done());
  EXPECT_TRUE(defaults);
  ASSERT_EQ(3u, rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    // The columns have fixed widths: the run number fills six characters, the counts ten. The time
    // differs from run to run, so only its width of 12 and its decimal point are checked.
    EXPECT_EQ("     " + std::to_string(r + 1), rows[r][TestLinkDlg::COL_RUN]);
    EXPECT_EQ("       100", rows[r][TestLinkDlg::COL_SEND]);
    EXPECT_EQ("       100", rows[r][TestLinkDlg::COL_RECV]);
    EXPECT_EQ("       200", rows[r][TestLinkDlg::COL_TOTAL]);
    EXPECT_EQ(12u, rows[r][TestLinkDlg::COL_TIME].size());
    EXPECT_NE(std::string::npos, rows[r][TestLinkDlg::COL_TIME].find('.'));
  }
  std::vector<std::vector<uint8_t>> sent = setups();
  ASSERT_EQ(3u, sent.size());
  for (auto const &s : sent) {
    // The pattern is taken from the payload itself, so the comparison really tests the 16 bytes in
    // front of it.
    std::vector<uint8_t> pattern(s.begin() + 16, s.end());
    EXPECT_EQ(veld200wirebytes::LinkSetup(100, 100, 10240, true, pattern).get(), s);
  }
  EXPECT_EQ(veld200wirebytes::TestLinkOptions(3, 100, false, 10240, true).get(),
            ReadFileBytes(L"config\\system\\testlink.opt"));
}

TEST_F(VeldDialogs, ACorruptChunkOrAnUnreachableInstrumentEndsTheTestInRed) {
  // Three runs are asked for so that a test that went on after a failure would show more than one
  // row.
  ASSERT_TRUE(WriteFileBytes(L"config\\system\\testlink.opt",
                             veld200wirebytes::TestLinkOptions(3, 100, false, 10240, true).get()));
  // Each fault overwrites bytes of the answer at the given place: the length at 0, the offset at
  // 4, the data from 8. 00002800 is 10240 with the high byte first, far outside the 100 bytes of a
  // run.
  struct Case {
    char const *fault; // "": the instrument cannot be reached
    char const *time;
  } const cases[] = {{"fault wrong 0 00000000 port=57619", "Corrupt Data"},     // length 0
                     {"fault wrong 4 00002800 port=57619", "Corrupt Data"},     // offset 10240
                     {"fault wrong 8 a5a5a5a5a5a5 port=57619", "Corrupt Data"}, // bytes not the pattern's
                     {"", "Socket Error"}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.fault);
    ASSERT_TRUE(sim.ready());
    if (*c.fault) {
      ASSERT_TRUE(sim.control.ok(c.fault));
    }
    // Set anew for each case, since the same tester serves them all.
    tester->port = *c.fault ? veld200wire::TCP_PORT : 9;
    size_t rows = 0;
    std::string time, rate;
    int red = 0;
    uint64_t mark = LogMark();
    TickSteps steps({Unnested([&] {
      TestLinkDlg *d = OpenLink();
      if (!d) return false;
      d->runTest();
      JTableWin *t = d->getTable();
      rows = static_cast<size_t>(t->numRow());
      time = Cell(t, 0, TestLinkDlg::COL_TIME);
      rate = Cell(t, 0, TestLinkDlg::COL_RATE);
      // Colours are read from the window's pixels, so this must happen while the dialog is still
      // open.
      red = CellPixels(t, 0, TestLinkDlg::COL_TIME, RGB(255, 0, 0));
      if (!*c.fault) SaveWindowBmp(d->getWindow(), L"veld200_testlink_failed");
      PostClick(d->getCancelButton());
      return true;
    })});
    EXPECT_FALSE(ShowTestLink(owner, tester));
    ASSERT_TRUE(steps.done());
    EXPECT_EQ(1u, rows); // the test ends with the failed run
    EXPECT_EQ(c.time, time);
    EXPECT_EQ("", rate);
    EXPECT_GT(red, 20) << "white on red";
    if (!*c.fault) { // the message area shows it, then "Done"
      EXPECT_NE(std::string::npos, LogSince(mark).find("JSocket Error: link failed connect")) << LogSince(mark);
    }
    EXPECT_TRUE(boxes.all().empty()); // Cancel of an unchanged dialog asks nothing
  }
}

TEST_F(VeldDialogs, CancelAfterAChangeAsksAndNoLeavesTheOptionsAsTheyWere) {
  boxes.answer(IDNO);
  TickSteps steps({Unnested([&] {
    TestLinkDlg *d = OpenLink();
    if (!d) return false;
    d->maxBytesPrompt()->setValue(500);
    // Cancel asks only about a change, so the prompt is marked as modified explicitly. The Cancel
    // in the test above, with its prompts untouched, brings no box.
    d->maxBytesPrompt()->setIsModified(true);
    PostClick(d->getCancelButton());
    return true;
  })});
  EXPECT_FALSE(ShowTestLink(owner, tester));
  ASSERT_TRUE(steps.done());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  // The file did not exist before, so its absence shows that No stored nothing.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"config\\system\\testlink.opt"));
}

TEST_F(VeldDialogs, TheGainTableShowsSeventeenRowsForTwoRecordsAndPrints) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  ASSERT_TRUE(sim.control.ok("gains 2"));
  // Remembers the prints already there, so that the new one can be told apart by its path.
  std::vector<PrintedPdf> before = WaitForPdfs(L"VELD-200 Calibration", 0, 0);
  int rowsBefore = -1, rows = -1, separatorFace = 0, nominalYellow = 0;
  std::vector<std::string> row4, row10, separator;
  std::string caption, message;
  TickSteps steps({Unnested([&] {
    TesterCalDlg *d = OpenCal();
    if (!d) return false;
    rowsBefore = d->getTableWin()->numRow();
    d->readCal();
    JTableWin *t = d->getTableWin();
    rows = t->numRow();
    for (int c = 0; c < TesterCalDlg::NUM_COL; ++c) {
      row4.push_back(Cell(t, 3, c));
      row10.push_back(Cell(t, 9, c));
      separator.push_back(Cell(t, 8, c));
    }
    separatorFace = CellPixels(t, 8, TesterCalDlg::COL_FREQ, BUTTON_FACE_COLOR);
    nominalYellow = CellPixels(t, 3, TesterCalDlg::COL_NOM_DB, RGB(255, 255, 128));
    wchar_t text[128] = {};
    GetWindowTextW(d->getWindow(), text, 128);
    caption = Narrow(text);
    // Taken before calibrate(), so that it is the message readCal() left.
    message = status(d);
    SaveWindowBmp(d->getWindow(), L"veld200_gaincal");
    d->calibrate();
    // Armed before print(), which does not return until its print dialog has been answered.
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
    d->print();
    PostClick(d->getOkButton());
    return true;
  })});
  EXPECT_TRUE(ShowTesterCal(owner, tester));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(0, rowsBefore);
  EXPECT_EQ(17, rows);
  EXPECT_EQ("VELD-200 Calibration - ", caption);
  EXPECT_EQ("Read 2 cal records", message);
  ASSERT_EQ(static_cast<size_t>(TesterCalDlg::NUM_COL), row4.size());
  EXPECT_EQ("  4", row4[TesterCalDlg::COL_LINE]);
  EXPECT_EQ("", row4[TesterCalDlg::COL_FREQ]);
  EXPECT_EQ("011", row4[TesterCalDlg::COL_NOM_IDX]);
  EXPECT_EQ(" -4", row4[TesterCalDlg::COL_NOM_DB]);
  // -4 dB is 10^(-4/20) = 0.631 as a voltage ratio; coil 4 lies 3 % higher, 0.631 * 1.03 = 0.650.
  EXPECT_EQ("  0.631", row4[TesterCalDlg::COL_NOM_VV]);
  EXPECT_EQ("  0.631", row4[TesterCalDlg::COL_COIL1]);     // coil 1 of record 1: the nominal gain
  EXPECT_EQ("  0.650", row4[TesterCalDlg::COL_COIL1 + 3]); // coil 4: 3 % more
  EXPECT_EQ(" 10", row10[TesterCalDlg::COL_LINE]);
  EXPECT_EQ("20,000 Hz", row10[TesterCalDlg::COL_FREQ]);
  EXPECT_EQ("000", row10[TesterCalDlg::COL_NOM_IDX]);
  for (std::string const &s : separator) EXPECT_EQ("", s);
  EXPECT_GT(separatorFace, 20);
  EXPECT_GT(nominalYellow, 20);
  EXPECT_EQ(6, sim.commands().back()); // CALIBRATE after READ CAL

  // The print may land after the dialog has closed, so this waits for one file more than before.
  std::vector<PrintedPdf> all = WaitForPdfs(L"VELD-200 Calibration", before.size() + 1);
  std::vector<PrintedPdf> fresh;
  for (PrintedPdf const &p : all) {
    bool old = false;
    for (PrintedPdf const &b : before) old = old || b.path == p.path;
    if (!old) fresh.push_back(p);
  }
  ASSERT_EQ(1u, fresh.size());
  EXPECT_TRUE(fresh[0].rotated) << "landscape";
  EXPECT_TRUE(KeepPrintedPages(fresh[0], L"veld200_gaincal_print",
                               {{1, "VELD-200 Gain Calibration"}, {1, "Page 1 of 1"}, {1, "Tolvaran Quellaform 6.2"},
                                {1, "COIL GAIN"}, {1, "20,000 Hz"}, {1, "0.631"}}));
  RemovePdfs(fresh);
}

TEST_F(VeldDialogs, BalanceReferenceNullAndTheReadBackReportInTheWindowsMessageArea) {
  JArgList box;
  box.add(WA_CHECK_BOX, 1);
  JToggleButton *toggle = MakeToggleButton(owner->mainForm(), &box, L"BALANCE");
  // The button was added after the window was first laid out, so the layout is done again.
  owner->configureAll(false);
  toggle->setState(true, false, false);
  ASSERT_TRUE(tester->balance(toggle));
  EXPECT_EQ("Balance 100% done.", status(owner));
  EXPECT_FALSE(toggle->isSet());
  ASSERT_TRUE(tester->refNull(owner));
  EXPECT_EQ("Done", status(owner));
  // The counters are static and keep counts from earlier read-backs in the same process, so the
  // check is relative: one more good, no more bad.
  int good = Veld200Tester::num_good, bad = Veld200Tester::num_bad;
  ASSERT_TRUE(tester->verifyConfig(owner));
  EXPECT_EQ("num_bad=" + std::to_string(bad) + " num_good=" + std::to_string(good + 1), status(owner));
  SaveWindowBmp(owner->getWindow(), L"veld200_messages");
  // Comes last because the tester stays pointed at the unreachable port from here on.
  tester->port = 9;
  EXPECT_FALSE(tester->refNull(owner));
  EXPECT_NE(std::string::npos, status(owner).find("ref null failed")) << status(owner);
}

} // namespace
