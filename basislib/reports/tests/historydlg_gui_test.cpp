// The history dialog on real windows over a tube of the demo project: the
// current tube's indications, all tubes sorted and shaded, sorting by titles,
// moving to an indication's place in the file, the scope following the data
// set, imports into the project's folders, printing, and OK and Cancel.
#include "../../datamodel/tests/basistest.h"
#include "historybytes.h"
#include "reviewgui.h"
#include <basislib/historydlg.h>
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jlabel.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>

// Constructed during static initialization, so it exists before the first fixture opens its owner
// window with it; all the tests here share it.
static TestApplication app("History Dialog Test");

namespace {

// Relative to the current folder. The dialog's caption shows it without the leading history
// folder, as "Tolvaran\demo.hst".
wchar_t const NATIVE[] = L"history\\Tolvaran\\demo.hst";

historybytes::EntryRec Call(short row, short col, wchar_t const *defect, int pcnt, wchar_t const *outage, int tubeSeq,
                            int outageSeq, char const *landmark = "", float offset = 0) {
  historybytes::EntryRec e;
  e.cal = 1;
  e.row = row;
  e.col = col;
  e.defect = defect;
  e.pcnt = pcnt;
  e.outage = outage;
  e.tubeSeq = tubeSeq;
  e.outageSeq = outageSeq;
  e.volts = pcnt / 20.0f;
  e.phase = pcnt ? 180 - pcnt : 0;
  e.chan = L"1";
  e.loc.landmark = std::wstring(landmark, landmark + strlen(landmark));
  e.loc.offset = offset;
  e.analyst = L"HS";
  return e;
}

// The rows the table shows: indication, row and column, outage.
std::vector<std::string> Rows(HistoryDlg *d) {
  // Read from the cells, so the strings carry the table's own padding: "VOL   2/  5 2021 FALL" is
  // VOL, a separating blank and a row number three characters wide. An entry whose indication cell
  // is empty therefore begins with three blanks for row 2.
  std::vector<std::string> rows;
  JTableWin *t = d->getTable();
  for (int r = 0; r < t->numRow(); ++r)
    rows.push_back(CellText(t, r, d->columnOfField(HF_IND)) + " " + CellText(t, r, d->columnOfField(HF_ROW)) + "/" +
                   CellText(t, r, d->columnOfField(HF_COL)) + " " + CellText(t, r, d->columnOfField(HF_OUTAGE)));
  return rows;
}

// Null until the dialog is up, which is why the first step of each test returns false and tries
// again.
HistoryDlg *Shown() { return ShownWindow<HistoryDlg>(); }

// Gives each test the demo cal with tube R2 C5 read, a fresh demo.hst of five entries and reset
// history globals. The file has to be written and named in the stored options before a test opens
// the dialog.
class HistoryDialogGui : public ::testing::Test {
protected:
  void SetUp() override {
    owner = StatusWindow::open(app, L"History");
    DataSet::init();
    ds = Dset[0];
    ASSERT_TRUE(OpenDemoCal(*ds));
    CreateDirectoryW(L"history", nullptr);
    CreateDirectoryW(L"history\\Tolvaran", nullptr);
    // File order deliberately differs from sorted order, and three entries share R2 C5. The last
    // two numbers before a landmark are tube_seq and outage_seq, whose odd values the shading
    // checks look for. XYZ is a landmark that must not be found, so that a click on WAR has an
    // invalid location to report.
    ASSERT_TRUE(historybytes::HistoryFile({Call(2, 5, L"VOL", 38, L"2021 FALL", 1, 1, "02H", 0.5f),
                                           Call(2, 5, L"NDD", 0, L"2019 SPRING", 1, 0),
                                           Call(2, 5, L"WAR", 20, L"2019 SPRING", 1, 0, "XYZ", 1.0f),
                                           Call(5, 10, L"DNT", 25, L"2021 FALL", 2, 1, "01H", 3.0f),
                                           Call(3, 10, L"PCT", 12, L"2019 SPRING", 3, 0, "AV1", 0)})
                    .saveTo(NATIVE));
    // These are globals: without the reset, entries and paths from the test before would carry
    // over.
    Hist = History();
    HistOpt = HistoryOptions();
    HistOpt.historyFile = NATIVE;
    ASSERT_TRUE(HistOpt.store());
    readTube(3); // R2 C5
  }
  void TearDown() override {
    DataSet::freeAll();
    StatusWindow::close(app, owner);
  }
  // Reads a file of the demo cal and places its landmarks where the probe passed them.
  void readTube(int file) {
    ASSERT_TRUE(ds->readFile(file, DataSet::READ_NO_HISTORY));
    for (int i = 0; i < ds->landmarks.getCount(); ++i) {
      Landmark &l = ds->landmarks[i];
      // The cast truncates, so adding 0.5 rounds to the nearest point: a comp_dist of 10.25 gives
      // 307.5 and then 308. Landmarks with a negative distance keep the index they have.
      if (l.comp_dist >= 0) l.loc_index = static_cast<int>(l.comp_dist * 30 + 0.5);
    }
  }
  JToggleButton *toggle() {
    JToggleButton *b = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"HISTORY");
    b->setState(true, false, false);
    return b;
  }

  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
  DataSet *ds = nullptr;
};

} // namespace

TEST_F(HistoryDialogGui, TheCurrentTubeAllTubesSortingAndMovingToAnIndication) {
  int expectedPoint = -1;
  // The steps only collect values here; the comparisons wait until the dialog has closed. Fatal
  // gtest assertions could not stand in the steps anyway, because they need a function returning
  // void.
  struct {
    std::vector<std::string> current, all, byPcnt, afterDate, followed;
    std::string caption, count, format, moved, invalid, otherTube, sorted;
    int centre = -1;
    bool secondOpened = false;
    COLORREF shaded = 0, white = 0, outage = 0;
  } seen;
  // The steps run while ShowHistory keeps the dialog open. A step that returns false is run again
  // later, and one that returns true hands over to the next. Clicks are posted and take effect
  // only after the step has returned, so their results are read in a later step.
  TickSteps steps({[&] {
                     HistoryDlg *d = Shown();
                     if (!d) return false;
                     expectedPoint = ds->locToPoint(JString(L"02H"), 0.5);
                     seen.current = Rows(d);
                     seen.caption = CaptionOf(d);
                     seen.count = Narrow(d->getCountLabel()->getText());
                     seen.format = MessageText(d);
                     PostCellClick(d->getTable(), 0, d->columnOfField(HF_LOCATION));
                     return true;
                   },
                   [&] {
                     HistoryDlg *d = Shown();
                     // The message area still shows the format name until the posted click has
                     // been handled, so a changed text is the signal to go on.
                     if (MessageText(d) == seen.format) return false;
                     seen.moved = MessageText(d);
                     seen.centre = ds->center_point;
                     // Row 1 is WAR at XYZ, the entry that cannot be placed.
                     PostCellClick(d->getTable(), 1, d->columnOfField(HF_LOCATION));
                     return true;
                   },
                   [&] {
                     HistoryDlg *d = Shown();
                     if (MessageText(d) == seen.moved) return false;
                     seen.invalid = MessageText(d);
                     ShowHistory(ds); // a second dialog never opens
                     seen.secondOpened = Shown() != d;
                     PostChoice(d->getScopeBox(), HISTORY_ALL_TUBES);
                     return true;
                   },
                   [&] {
                     HistoryDlg *d = Shown();
                     // Wait for the posted choice to reach the dialog before reading the rows.
                     if (d->getScope() != HISTORY_ALL_TUBES) return false;
                     seen.all = Rows(d);
                     JTableWin *t = d->getTable();
                     SaveWindowBmp(d->getWindow(), L"history_dialog_all_tubes");
                     // In the sorted list row 0 has tube_seq 1, row 4 has tube_seq 2, and row 2 is
                     // the 2021 entry with outage_seq 1. Sampling two pixels in from the corner
                     // keeps the reading inside the cell.
                     DCRect grey = t->getCellRect(0, d->columnOfField(HF_CHAN));
                     DCRect white = t->getCellRect(4, d->columnOfField(HF_CHAN));
                     DCRect outage = t->getCellRect(2, d->columnOfField(HF_OUTAGE));
                     seen.shaded = WindowPixel(t->cellWin()->getWindow(), grey.x + 2, grey.y + 2);
                     seen.white = WindowPixel(t->cellWin()->getWindow(), white.x + 2, white.y + 2);
                     seen.outage = WindowPixel(t->cellWin()->getWindow(), outage.x + 2, outage.y + 2);
                     // This entry belongs to a tube other than the one on display. Its click must
                     // raise no message box, which the box count at the end checks.
                     PostCellClick(t, 4, d->columnOfField(HF_LOCATION)); // R5 C10
                     PostTitleClick(t, d->columnOfField(HF_PCNT));
                     return true;
                   },
                   [&] {
                     HistoryDlg *d = Shown();
                     if (MessageText(d) != "Sorted by pcnt.") return false;
                     seen.byPcnt = Rows(d);
                     PostTitleClick(d->getTable(), d->columnOfField(HF_DATE));
                     return true;
                   },
                   [&] {
                     HistoryDlg *d = Shown();
                     seen.afterDate = Rows(d);
                     readTube(5); // the data set moves on: the dialog follows its tube
                     // Read at once, so the dialog must have followed within readTube. The scope
                     // was all tubes, yet only the new tube's entry is left.
                     seen.followed = Rows(d);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  // Drops whatever set-up recorded, so the later count covers the dialog alone.
  boxes.clear();
  // The error messages of other tubes' and unplaced entries go to the message area.
  ShowHistory(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  // The 2021 entry stands before the 2019 one here, while the list of all tubes has them the other
  // way round.
  std::vector<std::string> current = {"VOL   2/  5 2021 FALL", "WAR   2/  5 2019 SPRING"};
  EXPECT_EQ(current, seen.current) << "the NDD without a percentage is no history";
  EXPECT_EQ("History 1 - Tolvaran\\demo.hst", seen.caption);
  EXPECT_EQ("     2", seen.count);
  EXPECT_EQ("Tolvaran", seen.format);
  ASSERT_GE(expectedPoint, 0);
  EXPECT_EQ("Moving to point " + std::to_string(expectedPoint) + ".", seen.moved);
  EXPECT_EQ(expectedPoint, seen.centre);
  EXPECT_EQ("(02-1067) Invalid location.", seen.invalid);
  EXPECT_FALSE(seen.secondOpened);
  // R3 C10 precedes R5 C10 although it comes later in the file and has the higher tube_seq. Within
  // R2 C5 the 2019 entries come first, NDD before WAR.
  std::vector<std::string> all = {"NDD   2/  5 2019 SPRING", "WAR   2/  5 2019 SPRING", "VOL   2/  5 2021 FALL",
                                  "   3/ 10 2019 SPRING", "DNT   5/ 10 2021 FALL"};
  EXPECT_EQ(all, seen.all) << "section, row, column, outage, indication; PCT shows no code";
  // The mask leaves the three colour bytes. A COLORREF holds blue, green and red from high to low,
  // so 0xFFFF80 below is a light cyan.
  EXPECT_EQ(0xE9E9E9u, seen.shaded & 0xFFFFFF) << "odd tube_seq";
  EXPECT_EQ(0xFFFFFFu, seen.white & 0xFFFFFF);
  EXPECT_EQ(0xFFFF80u, seen.outage & 0xFFFFFF) << "odd outage_seq";
  // Ascending percentages: 0, 12, 20, 25, 38.
  std::vector<std::string> byPcnt = {"NDD   2/  5 2019 SPRING", "   3/ 10 2019 SPRING", "WAR   2/  5 2019 SPRING",
                                     "DNT   5/ 10 2021 FALL", "VOL   2/  5 2021 FALL"};
  EXPECT_EQ(byPcnt, seen.byPcnt);
  EXPECT_EQ(byPcnt, seen.afterDate) << "DATE does not sort";
  std::vector<std::string> followed = {"DNT   5/ 10 2021 FALL"};
  EXPECT_EQ(followed, seen.followed);
  EXPECT_EQ(0u, boxes.count());
  // OK took the history and stored its file in the options.
  EXPECT_EQ(5, Hist.numEntry());
  // A fresh object loaded from disk, so the stored value is compared and not the one in memory.
  HistoryOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(JString(NATIVE), stored.historyFile);
}

TEST_F(HistoryDialogGui, ImportsGoIntoTheProjectAndTheTableIsPrinted) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  TempDir outside;
  std::wstring zeza = outside.file(L"plant.txt");
  // Only the first data line is on the current tube R2 C5, so 7,7 cannot appear in the rows.
  ASSERT_TRUE(historybytes::TextFile({"#FORMAT: ROW,TUBE,PCT,LOC,ELEV_FROM", "2,5,41,02H,0.5", "7,7,NDD,,"})
                  .saveTo(zeza));
  // Taken before printing, so that the new job can be told from PDFs already there.
  std::vector<std::wstring> earlierJobs = PdfPathsTitled(L"Tlist");
  struct {
    std::vector<std::string> imported, inPlace;
    std::string format, caption;
  } seen;
  TickSteps steps({[&] {
                     HistoryDlg *d = Shown();
                     if (!d) return false;
                     // Called directly and not posted, so the rows, message and caption can be
                     // read in the same step.
                     d->importFile(JString(zeza.c_str()), L"history\\ZEZA\\");
                     seen.imported = Rows(d);
                     seen.format = MessageText(d);
                     seen.caption = CaptionOf(d);
                     // Source and destination are now the same file, the case in which no copy may
                     // be tried.
                     d->importFile(JString(L"history\\ZEZA\\plant.txt"), L"history\\ZEZA\\");
                     seen.inPlace = Rows(d);
                     d->print();
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowHistory(owner, toggle(), 0);
  ASSERT_TRUE(steps.done());
  // The format line names neither an indication nor an outage column, so both cells are blank and
  // the text ends with the separating blank.
  std::vector<std::string> imported = {"   2/  5 "};
  EXPECT_EQ(imported, seen.imported);
  EXPECT_EQ(imported, seen.inPlace);
  EXPECT_EQ("ZEZA", seen.format);
  EXPECT_EQ("History 1 - ZEZA\\plant.txt", seen.caption);
  EXPECT_EQ(ReadFileBytes(zeza), ReadFileBytes(L"history\\ZEZA\\plant.txt")) << "copied into the project";
  EXPECT_EQ(0u, boxes.count()) << "the file already in the folder is not copied onto itself";
  // The path is remembered even though the dialog was cancelled, and it names the project's copy,
  // not the outside source.
  EXPECT_EQ(JString(L"history\\ZEZA\\plant.txt"), HistOpt.importPath);
  // SetUp emptied Hist, so these five were loaded from demo.hst; the imported entries stayed with
  // the dialog.
  EXPECT_EQ(5, Hist.numEntry()) << "Cancel leaves the history in force";

  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Tlist", earlierJobs, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_TRUE(pdfs[0].rotated);
  // Each pair is a page number and a text expected on that page.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"history_dialog_print",
                               {{1, "HISTORY: Site DMO Comp SG-A"}, {1, "ENTRY"}, {1, "Page 1 of 1"}}));
  RemovePdfs(pdfs);
}

TEST_F(HistoryDialogGui, TheHistoryCheckOpensTheDialogOfATubeWithHistory) {
  // A global option, switched off again at the end so that other tests do not get the dialog
  // unasked.
  Optn.useHistory = true;
  std::string caption;
  int rows = -1;
  TickSteps steps({[&] {
    HistoryDlg *d = Shown();
    if (!d) return false;
    caption = CaptionOf(d);
    rows = d->getTable()->numRow();
    PostClick(d->getOkButton());
    return true;
  }});
  // Returns once the posted OK has closed the dialog, so the steps are complete by the next line.
  CheckHistory(ds);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("History 1 - Tolvaran\\demo.hst", caption);
  // The same two entries of R2 C5 that the dialog lists when opened from the button.
  EXPECT_EQ(2, rows);
  EXPECT_EQ(nullptr, HistoryDlg::Open()) << "closing lets the next check open one again";
  Optn.useHistory = false;
}
