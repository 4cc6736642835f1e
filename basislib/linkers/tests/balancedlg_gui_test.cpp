// The balance dialog on real windows over a file of the demo cal: its caption
// and default columns, the columns the View menu adds, one dialog at a time,
// the point information following the centre point, and the options reaching
// their file only through OK.
#include "../../datamodel/tests/demodialog.h"
#include <basislib/balancedlg.h>
#include <gtest/gtest.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>

static TestApplication app("Balance Dialog Test");

TestApplication &TheApp() { return app; }

namespace {

BalanceDlg *Shown() { return ShownWindow<BalanceDlg>(); }

std::vector<std::string> Titles(JTableWin *t) {
  std::vector<std::string> titles;
  for (int c = 0; c < t->numCol(); ++c) titles.push_back(Narrow(t->fieldTitle(c)));
  return titles;
}

class BalanceDialogGui : public DemoDialogTest {
protected:
  void SetUp() override {
    DemoDialogTest::SetUp();
    // Removes stored options before each test, so the dialog opens with its default columns and a
    // file found afterwards was written by that test.
    DeleteFileW(L"config\\system\\balancedlg.opt");
  }
};

} // namespace

// The steps gather everything into seen while the dialog is open, and the checks run after it has
// closed. ASSERT_TRUE could not stand in a step, as it returns nothing from a lambda that has to
// return bool.
TEST_F(BalanceDialogGui, ColumnsFollowTheViewMenuAndOkStoresThem) {
  struct {
    std::string caption, chan0, point, pointAfter, voltsAfter, devAfter, voltsChanged;
    BalanceCell voltsFresh, devFresh, changedFresh;
    std::vector<std::string> before, volts, all;
    int rows = 0, dialogs = 0;
    bool slots = false, fits = false;
  } seen;
  // Set up before ShowBalance is called, because the steps have to work on the dialog while that
  // call is still running.
  TickSteps steps({[&] {
                     BalanceDlg *d = Shown();
                     // Reports the step as not done while no dialog is up, before anything is read
                     // through d.
                     if (!d) return false;
                     seen.caption = CaptionOf(d);
                     seen.before = Titles(d->getTable());
                     seen.rows = d->getTable()->numRow();
                     seen.chan0 = CellText(d->getTable(), 0, 0);
                     seen.point = Narrow(d->pointLabel(0)->getText());
                     ShowBalance(owner); // one at a time
                     // Holds 1 when the second call left the first dialog current and 0 otherwise;
                     // it is not a count of windows.
                     seen.dialogs = BalanceDlg::current == d;
                     // CMD_VOLTS and CMD_STATS switch columns that start hidden, so each one
                     // lengthens the list of titles taken before it.
                     d->command(BalanceDlg::CMD_VOLTS);
                     seen.volts = Titles(d->getTable());
                     d->command(BalanceDlg::CMD_STATS);
                     d->command(BalanceDlg::CMD_SLOTS);
                     seen.all = Titles(d->getTable());
                     seen.slots = d->getSlotTable() != nullptr && IsWindowVisible(d->getSlotTable()->getWindow());
                     RECT client, table;
                     GetClientRect(d->getWindow(), &client);
                     GetWindowRect(d->getTable()->getWindow(), &table);
                     // Compares widths and not edges, since GetClientRect gives client coordinates
                     // and GetWindowRect gives screen coordinates.
                     seen.fits = table.right - table.left <= client.right - client.left;
                     ds->center_point += 10;
                     DataAccessor::scrollAllTo(0, -1, 0);
                     seen.pointAfter = Narrow(d->pointLabel(0)->getText());
                     // The statistics are made once a step, and follow the step and the data.
                     int volts = d->columnId(BAL_VOLTS), dev = d->columnId(BAL_DEV_X);
                     seen.voltsAfter = CellText(d->getTable(), 0, volts);
                     seen.devAfter = CellText(d->getTable(), 0, dev);
                     // Computed directly from the data set at the same centre point, and before
                     // the point below is changed, so it is the text the table has to show at this
                     // moment.
                     seen.voltsFresh = GetBalanceCell(*ds, 0, BAL_VOLTS);
                     seen.devFresh = GetBalanceCell(*ds, 0, BAL_DEV_X);
                     // The centre point lies inside its own window, so this outlier changes the
                     // peak to peak without any scroll; a dialog that held on to the step's
                     // statistics would still show the old volts.
                     ds->chans[0][ds->center_point] = JPoint<int>(30000, -30000);
                     DataAccessor::drawAllData(0, -1, DRAW_ALL);
                     seen.voltsChanged = CellText(d->getTable(), 0, volts);
                     seen.changedFresh = GetBalanceCell(*ds, 0, BAL_VOLTS);
                     return true;
                   },
                   [&] {
                     BalanceDlg *d = Shown();
                     SaveWindowBmp(d->getWindow(), L"balance_dialog"); // once the new columns are painted
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowBalance(owner);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(nullptr, BalanceDlg::current);
  EXPECT_EQ("Balance - DSET 1", seen.caption);
  EXPECT_EQ((std::vector<std::string>{"CHAN", "BALANCE\nX", "BALANCE\nY"}), seen.before);
  EXPECT_EQ(ds->numChan(), seen.rows);
  EXPECT_EQ(Narrow(ds->chans[0].getChanLabel(CHAN_NAME_ID)), seen.chan0);
  EXPECT_EQ(1, seen.dialogs);
  EXPECT_EQ((std::vector<std::string>{"CHAN", "BALANCE\nX", "BALANCE\nY", "VOLTS\n(DDU)"}), seen.volts);
  EXPECT_EQ((std::vector<std::string>{"CHAN", "BALANCE\nX", "BALANCE\nY", "VOLTS\n(DDU)", "DEV\nX", "DEV\nY", "CORR"}),
            seen.all);
  EXPECT_TRUE(seen.slots);
  EXPECT_TRUE(seen.fits) << "the dialog grew with its columns";
  EXPECT_NE(seen.point, seen.pointAfter);
  EXPECT_EQ(Narrow(seen.voltsFresh.text), seen.voltsAfter);
  EXPECT_EQ(Narrow(seen.devFresh.text), seen.devAfter);
  EXPECT_EQ(Narrow(seen.changedFresh.text), seen.voltsChanged);
  EXPECT_NE(seen.voltsAfter, seen.voltsChanged) << "a point far out widens the window's peak to peak";
  BalanceOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_TRUE(stored.show_volts);
  EXPECT_TRUE(stored.show_stats);
  EXPECT_TRUE(stored.show_slots);
  // CMD_BITS was not sent, so this shows that OK stores the state of each option and does not
  // simply turn them all on.
  EXPECT_FALSE(stored.show_bits);
}

TEST_F(BalanceDialogGui, CancelKeepsTheFile) {
  TickSteps steps({[&] {
    BalanceDlg *d = Shown();
    if (!d) return false;
    d->command(BalanceDlg::CMD_BITS);
    PostClick(d->getCancelButton());
    return true;
  }});
  ShowBalance(owner);
  ASSERT_TRUE(steps.done());
  // SetUp deleted the file, so its absence shows that Cancel wrote nothing, although CMD_BITS had
  // been sent.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"config\\system\\balancedlg.opt"));
  // lastText is asked for only when a box was recorded.
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());
}
