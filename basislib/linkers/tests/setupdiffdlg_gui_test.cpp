// The "Setup Diff" dialog: the cells it shows (without a window), and on real
// windows the question a set-up with other frequencies, coils or contexts
// asks before it loads, answered YES, NO and with the close box.
#include "../../datamodel/tests/readfixture.h"
#include <basislib/setupdiffdlg.h>
#include <gtest/gtest.h>
#include <tavik/jlabel.h>
#include <tavik/jscrollbar.h>
#include <tavik/jtablewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

using namespace readfixture;

static TestApplication app("Setup Diff Test");

namespace {

// A COLORREF holds blue, green and red from the high byte to the low one, so 0x0000FF is red and
// 0xFFFF80 is a light cyan.
COLORREF const CYAN = 0xFFFF80, RED = 0x0000FF, WHITE = 0xFFFFFF;

// n raw channels; channel c at (c + 1) x 100 kHz, test and probe coil c % 4 + 1, context c / 4.
fixture::Header Channels(int n) {
  fixture::Header h;
  h.num_sample = 10;
  h.bytes_per_sample = 4 * n;
  // Each raw channel takes 4 bytes of the sample, which is why the offset is 4 * c and
  // bytes_per_sample above is 4 * n. Channel 5, for example, has 600 kHz, coils 2 and 2, and
  // context 1.
  for (int c = 0; c < n; ++c) h.chans.push_back(datafile::Info(datafile::DATA16, c, 4 * c, 100000 * (c + 1), c % 4 + 1, c / 4));
  return h;
}

// Follows the formulas of Channels, so that a set-up differs from the data file in frequency, coil
// or context only where a test changes it. The two must be kept in step.
basisbytes::ChannelRec Record(int c) {
  basisbytes::ChannelRec r;
  r.number = r.type_number = c;
  r.freq = 100000 * (c + 1);
  r.test_coil = r.probe_coil = c % 4 + 1;
  r.context = c / 4;
  // Marks the set-up's channels. Those of the data file have rotation 0, so a 77 in the data set
  // afterwards shows that the set-up was loaded.
  r.rotation = 77;
  return r;
}

class SetupDiffGui : public ReadFileTest {
protected:
  void SetUp() override {
    ReadFileTest::SetUp();
    RegisterToolkitClasses();
  }
  // Data set 1 on a file of n raw channels; the set-up file of the same channels, with one change.
  void prepare(int n, void (*change)(basisbytes::ChannelRec &)) {
    write(1, 1, 1, 0, datafile::DataFile(Channels(n), datafile::Samples(4 * n).record()));
    openCal();
    // The data set must have its channels from the file before a set-up can be compared with them.
    ASSERT_TRUE(ds->readFile(1, 0));
    datafile::SetupRec s;
    s.strip_scale = 66;
    s.raw_count = n;
    for (int c = 0; c < n; ++c) s.chans.push_back(Record(c));
    if (change) change(s.chans[2]);
    datafile::SetupFile(s).saveTo(tmp.file(L"diff.SET"));
  }
};

} // namespace

TEST_F(SetupDiffGui, CellsMarkTheValuesThatDiffer) {
  prepare(4, [](basisbytes::ChannelRec &r) { r.test_coil = 9; });
  // The set-up's side is a copy of the data set's own channels with one coil changed, so exactly
  // one cell may be marked. The set-up file on disk is not read in this test.
  JArray<Channel> file = ds->chans;
  file[2].test_coil = 9;
  // Cells of the current set-up keep the table's colours even in the row that differs. On the
  // file's side an equal value is cyan and a different one white on red. Row 4 is past the last
  // channel: no text, but the file's column stays cyan.
  struct Case {
    int row, col;
    char const *text;
    COLORREF fg, bg;
  } cases[] = {
      {2, SETUP_DIFF_CHAN, "RAW3", TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR},
      {2, SETUP_DIFF_FREQ, "300 KHz", TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR},
      {2, SETUP_DIFF_TEST_COIL, "  3", TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR},
      {2, SETUP_DIFF_FILE_TEST_COIL, "  9", WHITE, RED},
      {2, SETUP_DIFF_FILE_PROBE_COIL, "  3", TABLE_DEFAULT_COLOR, CYAN},
      {2, SETUP_DIFF_FILE_FREQ, "300 KHz", TABLE_DEFAULT_COLOR, CYAN},
      {1, SETUP_DIFF_FILE_TEST_COIL, "  2", TABLE_DEFAULT_COLOR, CYAN},
      {3, SETUP_DIFF_SLOT, "  1", TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR},
      {4, SETUP_DIFF_FILE_FREQ, "", TABLE_DEFAULT_COLOR, CYAN},
  };
  for (auto const &c : cases) {
    SetupDiffCell cell = GetSetupDiffCell(*ds, file, c.row, c.col);
    EXPECT_EQ(c.text, Narrow(static_cast<wchar_t *>(cell.text))) << c.row << "," << c.col;
    EXPECT_EQ(c.fg, cell.foreground) << c.row << "," << c.col;
    EXPECT_EQ(c.bg, cell.background) << c.row << "," << c.col;
  }
}

TEST_F(SetupDiffGui, YesLoadsTheSetup) {
  prepare(8, [](basisbytes::ChannelRec &r) { r.test_coil = 9; });
  int rows = -1, shown = -1;
  bool scroll = true;
  std::string warning;
  COLORREF marked = 0, plain = 0;
  // readSetup does not return while the question is open, so the test acts from steps run
  // meanwhile. A step that returns false is tried again; this one just waits for the dialog, and a
  // later step looks at it.
  TickSteps steps({[&] { return OpenDialog<SetupDiffDlg>(L"Setup Diff - DSET 1") != nullptr; },
                   [&] {
    SetupDiffDlg *d = OpenDialog<SetupDiffDlg>(L"Setup Diff - DSET 1");
    JTableWin *t = d->getTable();
    rows = t->numRow();
    shown = t->getNumDispRow();
    scroll = t->vertBar() && IsWindowVisible(t->vertBar()->getWindow());
    warning = Narrow(d->getWarning()->getText());
    DCRect a = t->getCellRect(2, SETUP_DIFF_FILE_TEST_COIL), b = t->getCellRect(2, SETUP_DIFF_FILE_PROBE_COIL);
    // Four pixels in from the cell's corner lies on the background: the text starts with two
    // spaces, so no digit is hit there.
    marked = WindowPixel(t->cellWin()->getWindow(), a.x + 4, a.y + 4);
    plain = WindowPixel(t->cellWin()->getWindow(), b.x + 4, b.y + 4);
    SaveWindowBmp(d->getWindow(), L"setup_diff");
    // The click is posted and not sent, so the step can finish before the dialog closes.
    PostClick(d->getOkButton());
    return true;
  }});
  JArray<ScreenParam> screens;
  ASSERT_TRUE(ds->readSetup(tmp.jfile(L"diff.SET"), screens, false));
  // Checked before the values the steps collected, which would otherwise still be the starting
  // ones.
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(8, rows);
  EXPECT_EQ(8, shown);
  EXPECT_FALSE(scroll);
  EXPECT_EQ("  \n  WARNING:\n\n     Setup file '" + Narrow(tmp.file(L"diff.SET")) +
                "'  \n     has different frequencies, coils, or contexts  \n     than the current one.\n\n     Do you "
                "wish to load it anyway?\n",
            warning);
  EXPECT_EQ(RED, marked);
  EXPECT_EQ(CYAN, plain);
  EXPECT_EQ(9, ds->chans[2].test_coil) << "loaded";
  // Channel 0 was the same in both, so its new rotation shows that the whole set-up was taken and
  // not just the channel that differed.
  EXPECT_EQ(77, ds->chans[0].rotation);
}

TEST_F(SetupDiffGui, NoAndTheCloseBoxKeepTheChannels) {
  // With 25 channels the table shows 20 rows and needs its scroll bar, unlike the 8 rows of the
  // test above. The change is a context this time, 5 in place of 0.
  prepare(25, [](basisbytes::ChannelRec &r) { r.context = 5; });
  for (bool closeBox : {false, true}) {
    int shown = -1;
    bool scroll = false;
    // Set back in each round; otherwise the 66 left by the first one would satisfy the check in
    // the second.
    ds->strip_scale = 30;
    TickSteps steps({[&] {
      SetupDiffDlg *d = OpenDialog<SetupDiffDlg>(L"Setup Diff - DSET 1");
      if (!d) return false;
      shown = d->getTable()->getNumDispRow();
      scroll = d->getTable()->vertBar() && IsWindowVisible(d->getTable()->vertBar()->getWindow());
      if (closeBox)
        PostMessageW(d->getWindow(), WM_CLOSE, 0, 0);
      else
        PostClick(d->getCancelButton());
      return true;
    }});
    JArray<ScreenParam> screens;
    // The read reports success although the user declined: the screen part and the file name are
    // taken, and the channels are not.
    EXPECT_TRUE(ds->readSetup(tmp.jfile(L"diff.SET"), screens, true));
    ASSERT_TRUE(steps.done());
    EXPECT_EQ(20, shown);
    EXPECT_TRUE(scroll);
    EXPECT_EQ(0, ds->chans[0].rotation) << "the channels stay";
    EXPECT_EQ(0, ds->chans[2].context);
    EXPECT_EQ(66, ds->strip_scale) << "the screen window was taken before the question";
    EXPECT_EQ(tmp.jfile(L"diff.SET"), ds->setup_file);
  }
}
