// The compare dialog on real windows over the two analysts' reports of the
// demo cal: the joined list with its separators, cell texts and field colours,
// a tolerance that pairs again at once, Cancel and OK with the options file,
// the primary's report made the resolved one, the menu texts, printing, and
// the refusal of data sets with different cals.
#include "../../datamodel/tests/basistest.h"
#include "reviewgui.h"
#include <basislib/comparedlg.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

static TestApplication app("Compare Dialog Test");

namespace {

std::string Cell(CompareDlg *d, int row, int col) { return CellText(d->getTable(), row, col); }

// Text and colours of a cell as the table asks its owner for them.
TableWinCellEvent Asked(CompareDlg *d, int row, int col) {
  // The colours start as the table's default, so a cell whose owner sets none can be told from a
  // coloured one. sendEvent() fills the event before it returns.
  TableWinCellEvent e(TableWinCellEvent::GET_TEXT, row, col);
  e.foreground = e.background = TABLE_DEFAULT_COLOR;
  d->getTable()->sendEvent(e);
  return e;
}

// One line per row: file, data set's type, code, description ("|" for a separator).
std::vector<std::string> Rows(CompareDlg *d) {
  // Table rows and list entries share one index. Columns behind the missing section column are
  // asked for at their constant less one; those before it, such as CC_FILE and CC_OTYP, are used
  // as they are.
  std::vector<std::string> rows;
  for (int r = 0; r < d->getTable()->numRow(); ++r) {
    if (d->getList()[r].blank) {
      rows.push_back("|");
      continue;
    }
    rows.push_back(Cell(d, r, CC_FILE) + " " + Cell(d, r, CC_OTYP) + " " + Cell(d, r, CC_CODE - 1) + " " +
                   Cell(d, r, CC_DESCRIPTION - 1)); // no section column: the demo model has none
  }
  return rows;
}

// The row of file n's entry from the analyst of operation type `type`.
int RowOf(CompareDlg *d, int file, char const *type) {
  // Gives the first match, or -1 if there is none. Pairing again can move entries, so look the row
  // up anew after a tolerance changes.
  for (int r = 0; r < d->getList().getCount(); ++r) {
    CompareEntry const &e = d->getList()[r];
    if (!e.blank && e.fileNum == file && e.operType == type) return r;
  }
  return -1;
}

std::string MenuText(HWND window, int id) {
  // The buffer starts as zeros, so an id the menu lacks gives an empty text.
  wchar_t text[128] = {};
  GetMenuStringW(GetMenu(window), static_cast<UINT>(id), text, 127, MF_BYCOMMAND);
  return Narrow(text);
}

class CompareDialogGui : public ::testing::Test {
protected:
  void SetUp() override {
    owner = StatusWindow::open(app, L"Compare");
    DataSet::init();
    wchar_t const *types[] = {L"RES", L"PRI", L"SEC"};
    // The order matters to the tests: data set 0 is the resolved report, 1 the primary and 2 the
    // secondary.
    for (int d = 0; d < 3; ++d) {
      Dset[d]->name = types[d];
      ASSERT_TRUE(OpenDemoCal(*Dset[d]));
    }
    // Options and results are globals and the options file stays on disk, so all three are cleared
    // to keep one test's tolerances out of the next.
    CompOpt = CompareOptions();
    CompRept = CompareReport();
    DeleteFileW(L"config\\system\\compare.opt");
  }
  void TearDown() override {
    DataSet::freeAll();
    StatusWindow::close(app, owner);
  }
  JToggleButton *toggle() {
    JToggleButton *b = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"COMPARE");
    // Starts pressed, as after a user's click, so that the refusal test can see it released.
    b->setState(true, false, false);
    return b;
  }

  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
};

// The columns of the dialog on the demo model (no sections): the section column is left out.
int const OTYP = CC_OTYP, VOLTS = CC_VOLTS - 1, DEG = CC_DEG - 1, PCNT = CC_PCNT - 1, CHAN = CC_CHAN - 1,
          CENTRE = CC_POINT - 1, ROW = CC_ROW - 1;

} // namespace

TEST_F(CompareDialogGui, TheWholeCalJoinedWithItsCellsAndColours) {
  struct {
    std::vector<std::string> rows;
    std::string caption, volts, deg, pcnt, chan, point, placeholderVolts, rowLabel, sepLine;
    COLORREF voltsBack = 0, degBack = 0, degText = 0, chanBack = 0, otypBack = 0, sepBack = 0, pointBack = 0;
    // Starts as true, so the check for false passes only if the step has really asked the dialog.
    bool modified = true;
  } seen;
  // ShowCompare() returns only when the dialog closes, so the cells are read by a step that runs
  // on ticks inside the dialog's loop and are checked afterwards from `seen`. A step that returns
  // false is tried again on a later tick.
  TickSteps steps({[&] {
    CompareDlg *d = ShownWindow<CompareDlg>();
    if (!d) return false;
    seen.rows = Rows(d);
    seen.caption = CaptionOf(d);
    seen.modified = d->isAnyModified();
    int vol = RowOf(d, 3, "PRI"), war = RowOf(d, 4, "SEC"), dnt = RowOf(d, 5, "PRI"), gap = RowOf(d, 7, "SEC");
    seen.volts = Cell(d, vol, VOLTS);
    seen.deg = Cell(d, vol, DEG);
    seen.pcnt = Cell(d, vol, PCNT);
    seen.chan = Cell(d, war, CHAN);
    seen.point = Cell(d, dnt, CENTRE);
    seen.placeholderVolts = Cell(d, gap, VOLTS);
    seen.rowLabel = Cell(d, vol, ROW);
    seen.voltsBack = Asked(d, vol, VOLTS).background;
    TableWinCellEvent deg = Asked(d, vol, DEG);
    seen.degBack = deg.background;
    seen.degText = deg.foreground;
    seen.chanBack = Asked(d, war, CHAN).background;
    seen.pointBack = Asked(d, dnt, CENTRE).background;
    seen.otypBack = Asked(d, vol, OTYP).background;
    // Row 2 is the first separator, after the two NDD entries of file 1. Line numbers count from
    // one, so it shows "3".
    seen.sepBack = Asked(d, 2, VOLTS).background;
    seen.sepLine = Cell(d, 2, CC_LINE);
    SaveWindowBmp(d->getWindow(), L"compare_dialog");
    PostClick(d->getOkButton());
    return true;
  }});
  ShowCompare(owner, toggle());
  ASSERT_TRUE(steps.done());
  // A pair shares one block, while an entry without a partner gets a separator of its own. Where
  // one analyst has nothing for a file, his placeholder comes first, whichever analyst it is: PRI
  // in files 2 and 6, SEC in file 7.
  std::vector<std::string> rows = {
      "1 PRI NDD ",           "1 SEC NDD ",       "|",
      "2 PRI ---- File Not Analyzed", "|",            "2 SEC NDD No Matching Entry", "|",
      "3 PRI VOL ",           "3 SEC VOL ",       "|",
      "4 PRI WAR ",           "4 SEC WAR ",       "|",
      "5 SEC DNT No Matching Entry", "|",         "5 PRI DNT No Matching Entry", "|",
      "6 PRI ---- File Not Analyzed", "|",            "6 SEC NDD No Matching Entry", "|",
      "7 SEC ---- File Not Analyzed", "|",            "7 PRI VOL No Matching Entry", "|"};
  EXPECT_EQ(rows, seen.rows) << "the last file (a standard) has no entries: the list ends with a separator";
  EXPECT_EQ("Compare -- Cal 1", seen.caption);
  EXPECT_FALSE(seen.modified);
  EXPECT_EQ("1.85 Vpp", seen.volts);
  EXPECT_EQ(" 60\xB0", seen.deg);
  EXPECT_EQ(" 38%", seen.pcnt);
  EXPECT_EQ("RAW3", seen.chan);
  EXPECT_EQ("2,400", seen.point);
  EXPECT_EQ("---------", seen.placeholderVolts) << "dashes across the column";
  EXPECT_EQ(Narrow(SG.tubeLabel(0, 2)), seen.rowLabel);
  // A COLORREF holds red in its lowest byte, so 0xFFFF is yellow and 255 is red. Yellow marks
  // values that differ within the tolerance, red those beyond it or without a partner.
  EXPECT_EQ(0xFFFFu, seen.voltsBack) << "1.85 against 1.90: within the volts tolerance";
  EXPECT_EQ(255u, seen.degBack) << "60 against 62 degrees: beyond a phase tolerance of 0";
  EXPECT_EQ(RGB(255, 255, 255), seen.degText);
  EXPECT_EQ(255u, seen.chanBack) << "channels RAW4 and RAW3";
  EXPECT_EQ(255u, seen.pointBack) << "no partner";
  EXPECT_EQ(Dset[1]->colors[DSET_COLOR_BACKGROUND], seen.otypBack);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), seen.sepBack);
  EXPECT_EQ("3", seen.sepLine);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(CompareDialogGui, ATolerancePairsAgainAtOnceAndCancelForgetsIt) {
  struct {
    std::string before, after;
    bool modified = false;
  } seen;
  TickSteps steps({[&] {
                     CompareDlg *d = ShownWindow<CompareDlg>();
                     if (!d) return false;
                     seen.before = Cell(d, RowOf(d, 5, "SEC"), CC_DESCRIPTION - 1);
                     d->getPointTol()->setValue(600); // the two DNT calls lie 600 samples apart
                     // Setting the value alone does not stand for a user's change; this call
                     // passes it on to the dialog, which pairs again before the next line reads
                     // the cell. A distance equal to the tolerance still pairs: 600 samples at
                     // 600.
                     d->getPointTol()->changeNotify();
                     seen.after = Cell(d, RowOf(d, 5, "SEC"), CC_DESCRIPTION - 1);
                     seen.modified = d->isAnyModified();
                     // The answer must be ready before Cancel is clicked, as the changed tolerance
                     // makes the dialog ask.
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowCompare(owner, toggle());
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("No Matching Entry", seen.before);
  EXPECT_EQ("", seen.after) << "paired now";
  EXPECT_TRUE(seen.modified);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(30, CompOpt.pointTol) << "No restores the options";
  // SetUp() deleted the file, so its absence shows that Cancel wrote nothing.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"config\\system\\compare.opt"));
}

TEST_F(CompareDialogGui, OkStoresTheOptionsAndThePrimaryBecomesTheResolvedReport) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // Taken before printing, so that the wait below can tell this test's PDF from those already
  // there.
  std::vector<std::wstring> earlierJobs = PdfPathsTitled(L"Compare");
  struct {
    std::string priMenu, secMenu, res, done, partnerDone, partnerRes;
  } seen;
  // Lives outside the steps because print() runs a message loop of its own, in which ticks arrive
  // and enter the second step again. Without the flag each of them would start another print.
  bool printing = false;
  TickSteps steps({[&] {
                     CompareDlg *d = ShownWindow<CompareDlg>();
                     if (!d) return false;
                     // The dialog puts the data sets' names into these items when the menu is
                     // about to open, so the message is sent by hand for the submenu at position 1
                     // before the texts are read.
                     SendMessageW(d->getWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(d->getWindow()), 1)), 1);
                     seen.priMenu = MenuText(d->getWindow(), CompareDlg::CMD_SAVE_PRI);
                     seen.secMenu = MenuText(d->getWindow(), CompareDlg::CMD_SAVE_SEC);
                     boxes.answer(IDYES);
                     d->saveAsResolved(1);
                     int vol = RowOf(d, 3, "PRI");
                     seen.res = Cell(d, vol, CC_RES);
                     seen.done = Cell(d, vol, CC_DONE);
                     // The partner is the next row, since a pair stands together with the primary
                     // first.
                     seen.partnerDone = Cell(d, vol + 1, CC_DONE);
                     seen.partnerRes = Cell(d, vol + 1, CC_RES);
                     // Differs from the default of 30, so the stored file must show the changed
                     // value.
                     d->getPointTol()->setValue(45);
                     d->getPointTol()->changeNotify();
                     return true;
                   },
                   [&] {
                     CompareDlg *d = ShownWindow<CompareDlg>();
                     if (printing) return false; // ticks inside the Print dialog's loop wait
                     printing = true;
                     // Must exist before print(), which does not return until the Print dialog is
                     // closed; the driver presses its OK from outside that call.
                     DialogDriver printDialog(L"", [](HWND dialog) { PressButton(dialog, IDOK); });
                     d->print();
                     printDialog.join();
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowCompare(owner, toggle());
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Save PRI As RES Report ...", seen.priMenu);
  EXPECT_EQ("Save SEC As RES Report ...", seen.secMenu);
  EXPECT_EQ("RES", seen.res);
  EXPECT_EQ("DONE", seen.done);
  EXPECT_EQ("DONE", seen.partnerDone) << "the partner of a resolved entry is done";
  EXPECT_EQ("", seen.partnerRes);
  EXPECT_EQ(Dset[1]->report.numEntry(), Dset[0]->report.numEntry());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"reports\\00001_RES.rep"));
  // The one box is the question about the resolved report: OK stores the changed tolerance without
  // asking.
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Are you sure?", boxes.lastText());
  ByteWriter stored;
  // The file is compared byte for byte, so field order and widths count. The 45 is the point
  // tolerance set in the first step.
  stored.fileHeader(L"Compare Options", 1, 0).f64(0.5).i32(45).i32(10).i32(0).f64(0.5).f64(0.0).i32(0);
  stored.u8(1).u8(1).u8(1).u8(1);
  EXPECT_EQ(stored.get(), ReadFileBytes(L"config\\system\\compare.opt"));

  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Compare", earlierJobs, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_TRUE(pdfs[0].rotated);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"compare_dialog_print",
                               {{1, "Compare Cal 1"}, {1, "Tolerances:"}, {1, "Posistion = 0.50"},
                                {1, "Point     = 45"}, {1, "File Not Analyzed"}}));
  RemovePdfs(pdfs);
}

TEST_F(CompareDialogGui, DataSetsWithDifferentCalsAreRefused) {
  // Only the folder name changes, which is enough for a refusal. The message counts data sets from
  // one, so Dset[1] and Dset[2] are "2 and 3".
  Dset[2]->cal.dir_name = L"ecdata\\000002.CAL\\";
  JToggleButton *button = toggle();
  // No steps are needed here: the refusal comes before a dialog opens, and the call returns at
  // once.
  ShowCompare(owner, button);
  EXPECT_FALSE(button->getState());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Data sets 2 and 3 must have the same cal loaded", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1127)"));
  EXPECT_EQ(0, CompRept.numFile()) << "nothing was compared";
}
