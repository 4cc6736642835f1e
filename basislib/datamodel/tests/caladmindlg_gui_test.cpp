// The "All Cals" dialog on real windows between the project's drive and the
// test prefix's second drive E:: the paired table with its colours, ARCHIVE
// and FETCH with their log and refusals, a copy stopped part-way by switching
// the toggle off (OK, Cancel and the close box disabled meanwhile, the toggle
// not), and the shell's delete with its confirmation.
#include "demodialog.h"
#include <basislib/caladmindlg.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jsystem.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>

// TheApp below hands out a reference to this object, so it has static storage and lives through
// the whole test run.
static TestApplication app("Cal Admin Test");

TestApplication &TheApp() { return app; }

namespace {

CalAdminDlg *Shown() { return ShownWindow<CalAdminDlg>(); }

// The text is copied into the returned string at once, because the JString from GetFullPath is a
// temporary that dies at the end of the statement.
std::wstring Full(std::wstring const &relative) {
  return std::wstring(static_cast<wchar_t *>(GetFullPath(JString(relative.c_str()))));
}
// Swaps the first two characters for E:, so Z:\p\ecdata becomes E:\p\ecdata. The path must be a
// full one starting with a drive letter; a relative path would lose two characters of its name.
std::wstring OnE(std::wstring const &path) { return L"E:" + path.substr(2); }
bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// CreateDirectoryW makes one level at a time, so the parents come first. The search starts at
// index 3, past the root's backslash: E:\p\ecdata\000001.CAL makes E:\p, then E:\p\ecdata, and the
// last call makes the folder itself. Failures are ignored, since a level that already exists fails
// too.
void MakeDirs(std::wstring const &dir) {
  for (size_t at = dir.find(L'\\', 3); at != std::wstring::npos; at = dir.find(L'\\', at + 1))
    CreateDirectoryW(dir.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(dir.c_str(), nullptr);
}

// Index 1 gives 0001_001_001_000.DAT and index 11 gives 0011_001_001_000.DAT; the checks below
// spell out such names, so the pattern must not change alone. The 200 bytes count up from the
// index, which makes neighbouring files differ.
void MakeCal(std::wstring const &dir, int files) {
  MakeDirs(dir);
  for (int i = 0; i < files; ++i) {
    wchar_t file[64];
    swprintf(file, 64, L"\\%04d_001_00%d_000.DAT", i, i % 10);
    ByteWriter w;
    for (int k = 0; k < 200; ++k) w.u8(static_cast<unsigned>(k + i));
    w.saveTo(dir + file);
  }
}

// Gives -1 when no row shows the cal. The steps use the result as an index straight away, so they
// may ask only for cals known to be listed. They look the row up again in each step because a copy
// changes the table.
int RowOf(CalAdminDlg *d, int calNum) {
  for (int r = 0; r < static_cast<int>(d->rows().size()); ++r)
    if (d->rows()[r].shown().cal_num == calNum) return r;
  return -1;
}

// One cellText call yields the text and both colours; a caller passes bg or fg only for the colour
// it wants to check.
std::string Cell(CalAdminDlg *d, int row, int column, COLORREF *bg = nullptr, COLORREF *fg = nullptr) {
  JString text;
  COLORREF f, b;
  d->cellText(row, column, text, f, b);
  if (bg) *bg = b;
  if (fg) *fg = f;
  return Narrow(text);
}

class CalAdminGui : public DemoDialogTest {
protected:
  void SetUp() override {
    DemoDialogTest::SetUp();
    ecdata = Full(L"ecdata");
    targetData = OnE(ecdata);
    // Leftovers on E: from a broken run would show up as extra target cals and change the row
    // count.
    RemoveTree(targetData);
    // The dialog takes its target drive from the stored options, so E: has to be stored before
    // ShowCalAdmin runs. If storing fails, the fatal assertion keeps the test body from running.
    CalAdminOptions o;
    o.target_drive = L"E:";
    ASSERT_TRUE(o.store());
  }
  void TearDown() override {
    RemoveTree(targetData);
    // The project folders that the three tests create or fetch: 5 in the first and third, 4 in the
    // second, 7 fetched in the first. The demo's own cals 1 and 3 must stay. Removing a folder
    // that the current test did not make has to be harmless.
    for (wchar_t const *c : {L"\\000005.CAL", L"\\000004.CAL", L"\\000007.CAL"}) RemoveTree(ecdata + c);
    DemoDialogTest::TearDown();
  }

  std::wstring ecdata, targetData;
};

} // namespace

// Cal 1 on E: pairs with the demo's cal 1, cal 7 exists only on E: and cal 5 only in the project.
// Together with the demo's cal 3 that makes four rows and shows each kind of row at least once.
TEST_F(CalAdminGui, PairedTableArchiveAndFetch) {
  MakeCal(targetData + L"\\000001.CAL", 1);
  MakeCal(targetData + L"\\000007.CAL", 2);
  MakeCal(ecdata + L"\\000005.CAL", 2);
  // Set beforehand, so that finding it clear afterwards proves that ARCHIVE cleared it.
  SetArchiveBit(JString((ecdata + L"\\000005.CAL").c_str()));
  // Filled by the steps while the dialog is open and checked after it has closed; the fatal gtest
  // assertions cannot be used in lambdas that return a value. The starting values are the opposite
  // of what is expected, so a value that was not collected fails its check.
  struct {
    std::string caption, drive, loc1, loc5, loc7, v, dir5, archiveStatus, refusal, fetchStatus, log;
    COLORREF bg1 = 0, bg5 = 0, bg7 = 0;
    int rows = 0, current = -1;
    bool archiveAfter = true, toggleAfterRefusal = true;
  } seen;
  // A step that returns false is tried again on a later tick, and true moves on to the next one.
  // So each step first tests whether the dialog has reached the state it needs.
  TickSteps steps({[&] {
                     CalAdminDlg *d = Shown();
                     if (!d) return false;
                     seen.caption = CaptionOf(d);
                     seen.drive = Narrow(d->getDrives()->getCurDrive());
                     seen.rows = static_cast<int>(d->rows().size());
                     seen.current = d->getTable()->curRow();
                     seen.loc1 = Cell(d, RowOf(d, 1), CalAdminDlg::COL_LOCATION, &seen.bg1);
                     seen.loc5 = Cell(d, RowOf(d, 5), CalAdminDlg::COL_LOCATION, &seen.bg5);
                     seen.loc7 = Cell(d, RowOf(d, 7), CalAdminDlg::COL_LOCATION, &seen.bg7);
                     seen.v = Cell(d, RowOf(d, 5), CalAdminDlg::COL_V);
                     seen.dir5 = Cell(d, RowOf(d, 5), CalAdminDlg::COL_DIR);
                     SaveWindowBmp(d->getWindow(), L"cal_admin_dialog");
                     // ARCHIVE accepts only a project-only cal, so row 5 has to be current before
                     // the toggle is clicked.
                     d->getTable()->setCurRow(RowOf(d, 5), true);
                     PostClick(d->getArchive());
                     return true;
                   },
                   [&] {
                     CalAdminDlg *d = Shown();
                     // isCopying is also false before the click has been handled. Only the row
                     // turning into a pair tells that the copy has been made.
                     if (d->isCopying() || d->rows()[RowOf(d, 5)].kind() != CAL_ROW_BOTH) return false;
                     seen.archiveStatus = MessageText(d);
                     seen.archiveAfter = GetArchiveBit(JString((ecdata + L"\\000005.CAL").c_str()));
                     // Carriage returns are dropped so that the expected log lines can be written
                     // with a plain \n.
                     for (uint8_t c : ReadFileBytes(L"temp\\cal_admin.log"))
                       if (c != '\r') seen.log += static_cast<char>(c);
                     d->getTable()->setCurRow(RowOf(d, 1), true);
                     // The toggle is switched on by hand and copyCal called directly, so the
                     // refusal can be read in this same step. Starting from on also makes it
                     // visible that the refusal switches the toggle off again.
                     d->getArchive()->setState(true, false, false);
                     d->copyCal(true); // a pair: refused
                     seen.refusal = MessageText(d);
                     seen.toggleAfterRefusal = d->getArchive()->getState();
                     // FETCH goes the other way and needs a cal that exists only on the target,
                     // which is cal 7.
                     d->getTable()->setCurRow(RowOf(d, 7), true);
                     PostClick(d->getFetch());
                     return true;
                   },
                   [&] {
                     CalAdminDlg *d = Shown();
                     // The same double wait as for ARCHIVE: idle alone could mean that the fetch
                     // has not started.
                     if (d->isCopying() || d->rows()[RowOf(d, 7)].kind() != CAL_ROW_BOTH) return false;
                     seen.fetchStatus = MessageText(d);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  // Returns only when the dialog has closed, by which time the steps have run inside it. The
  // values in seen may be read only after this call and after done() confirms that no step was
  // left waiting.
  ShowCalAdmin(owner, ds);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("All Cals In - ecdata\\", seen.caption);
  // find returning 0 means that the text starts with E:, whatever the drive box shows after it.
  EXPECT_EQ(0u, seen.drive.find("E:")) << "the saved target drive: " << seen.drive;
  EXPECT_EQ(4, seen.rows) << "the demo's cals 1 and 3, a project-only and a target-only cal";
  EXPECT_EQ(0, seen.current) << "the data set's open cal";
  EXPECT_EQ("BOTH", seen.loc1);
  EXPECT_EQ(RGB(255, 255, 255), seen.bg1);
  EXPECT_EQ("PROJECT", seen.loc5);
  EXPECT_EQ(RGB(0, 255, 0), seen.bg5);
  EXPECT_EQ("TARGET", seen.loc7);
  EXPECT_EQ(RGB(255, 255, 0), seen.bg7);
  EXPECT_EQ("Y", seen.v);
  EXPECT_EQ(0u, seen.dir5.find("000005.CAL")) << seen.dir5;
  EXPECT_NE(std::string::npos, seen.archiveStatus.find("Successfully copied cal.")) << seen.archiveStatus;
  EXPECT_FALSE(seen.archiveAfter) << "ARCHIVE clears the archive bit";
  EXPECT_TRUE(Exists(targetData + L"\\000005.CAL\\0001_001_001_000.DAT"));
  EXPECT_NE(std::string::npos, seen.log.find("* Copy Files\n")) << seen.log;
  // Both numbers are padded to three places, and the count is the two files MakeCal wrote.
  EXPECT_NE(std::string::npos, seen.log.find("[  1 of   2] Copy " + Narrow(ecdata) + "\\000005.CAL\\0000_001_000_000.DAT"))
      << seen.log;
  EXPECT_NE(std::string::npos, seen.refusal.find("Select a project-only cal.")) << seen.refusal;
  EXPECT_FALSE(seen.toggleAfterRefusal);
  EXPECT_NE(std::string::npos, seen.fetchStatus.find("Successfully copied cal.")) << seen.fetchStatus;
  EXPECT_TRUE(Exists(ecdata + L"\\000007.CAL\\0001_001_001_000.DAT")) << "fetched to the project's drive";
  // Refusals and results belong in the dialog's message line, so no message box may have appeared,
  // not even for the refused pair.
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());
  CalAdminOptions stored;
  // SetUp stored E: too, so this shows that closing with OK kept the drive.
  ASSERT_TRUE(stored.load());
  EXPECT_EQ("E:", Narrow(stored.target_drive));
}

TEST_F(CalAdminGui, ACopyStoppedPartWayKeepsItsFilesAndTheArchiveBit) {
  // Enough files that the copy is still running when the stop takes effect; with only a few, the
  // last one might already be there and the final check would fail.
  int const files = 400;
  MakeCal(ecdata + L"\\000004.CAL", files);
  JString folder((ecdata + L"\\000004.CAL").c_str());
  SetArchiveBit(folder);
  bool keepsBit = GetArchiveBit(folder); // some file systems keep no archive bit on folders
  // Again the opposite of the expected states: OK and Cancel must turn out disabled, the two
  // toggles enabled and the close box greyed.
  struct {
    bool ok = true, cancel = true, toggle = false, fetch = false, closeGreyed = false;
    std::string status;
    bool bothAfter = false;
  } seen;
  TickSteps steps({[&] {
                     CalAdminDlg *d = Shown();
                     if (!d) return false;
                     d->getTable()->setCurRow(RowOf(d, 4), true);
                     PostClick(d->getArchive());
                     return true;
                   },
                   [&] {
                     CalAdminDlg *d = Shown();
                     // Ticks come inside the copy's message processing: stop once a file arrived.
                     if (!d->isCopying() || !Exists(targetData + L"\\000004.CAL\\0000_001_000_000.DAT")) return false;
                     seen.ok = IsWindowEnabled(d->getOkButton()->getWindow());
                     seen.cancel = IsWindowEnabled(d->getCancelButton()->getWindow());
                     seen.toggle = IsWindowEnabled(d->getArchive()->getWindow());
                     seen.fetch = IsWindowEnabled(d->getFetch()->getWindow());
                     // With FALSE the call returns the window's own menu as it stands; TRUE would
                     // reset it and lose the greyed state.
                     HMENU sys = GetSystemMenu(d->getWindow(), FALSE);
                     seen.closeGreyed = sys && (GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
                     // Posted ahead of the click, so it arrives while the copy still runs. If it
                     // closed the dialog, the next step would find no window and done() would
                     // fail.
                     PostMessageW(d->getWindow(), WM_CLOSE, 0, 0); // refused while copying
                     PostClick(d->getArchive());                   // the way to stop
                     return true;
                   },
                   [&] {
                     CalAdminDlg *d = Shown();
                     if (!d || d->isCopying()) return false;
                     seen.status = MessageText(d);
                     // Pairing goes by folder name, so a half-filled target folder already makes
                     // the row a pair.
                     seen.bothAfter = d->rows()[RowOf(d, 4)].kind() == CAL_ROW_BOTH;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowCalAdmin(owner, ds);
  ASSERT_TRUE(steps.done());
  EXPECT_FALSE(seen.ok);
  EXPECT_FALSE(seen.cancel);
  EXPECT_TRUE(seen.closeGreyed);
  EXPECT_TRUE(seen.toggle) << "the toggle stops the copy";
  EXPECT_TRUE(seen.fetch);
  EXPECT_EQ(std::string::npos, seen.status.find("Successfully")) << seen.status;
  EXPECT_TRUE(seen.bothAfter);
  if (keepsBit) {
    EXPECT_TRUE(GetArchiveBit(folder)) << "a stopped archive keeps the bit";
  }
  EXPECT_TRUE(Exists(targetData + L"\\000004.CAL\\0000_001_000_000.DAT")) << "what was copied stays";
  wchar_t last[64];
  // For 400 files this is 0399_001_009_000.DAT, the last one MakeCal wrote.
  swprintf(last, 64, L"\\000004.CAL\\%04d_001_00%d_000.DAT", files - 1, (files - 1) % 10);
  EXPECT_FALSE(Exists(targetData + last)) << "stopped before the end";
}

TEST_F(CalAdminGui, DeletingAProjectCalAsksTheShellAndClosesTheOpenCal) {
  MakeCal(ecdata + L"\\000005.CAL", 1);
  std::string status, error;
  bool confirmed = false, running = false;
  TickSteps steps({[&] {
    CalAdminDlg *d = Shown();
    // deleteCal runs message loops of its own, and their ticks come back into this same step
    // before it has returned. The flag turns them away; otherwise the delete would start again
    // inside itself.
    if (!d || running) return false; // ticks inside the shell's own loop wait
    running = true;
    // With no current row there is no cal to delete, so deleteCal(false), the target side, must
    // refuse with a message.
    d->getTable()->clearCurRow();
    d->deleteCal(false);
    error = MessageText(d);
    ds->cal.cal_num = 5; // as if the data set had this cal open
    d->getTable()->setCurRow(RowOf(d, 5), true);
    // Has to be in place before deleteCal(true), which does not return until the shell's question
    // has been answered.
    DialogDriver confirm(L"", [&](HWND dialog) {
      confirmed = true;
      PressButton(dialog, IDYES);
    });
    d->deleteCal(true);
    // Waits for the driver to finish, so that confirmed is settled before the dialog is closed.
    confirm.join();
    status = MessageText(d);
    // Cancel does not bring the deleted folder back, as the checks below show.
    PostClick(d->getCancelButton());
    return true;
  }});
  ShowCalAdmin(owner, ds);
  ASSERT_TRUE(steps.done());
  EXPECT_NE(std::string::npos, error.find("Select a target cal.")) << error;
  EXPECT_TRUE(confirmed) << "the shell asked";
  EXPECT_FALSE(Exists(ecdata + L"\\000005.CAL"));
  EXPECT_NE(std::string::npos, status.find("Deleted \"" + Narrow(ecdata) + "\\000005.CAL\".")) << status;
  EXPECT_EQ(-1, ds->cal.cal_num) << "the open cal was closed first";
}
