// The compare panel in a window of its own over the demo cal's two analysts'
// reports: it follows data set 1's cal and files, and its STANDS, IGNORE and
// NDD decisions give the resolved report's bytes; NEXT finds the files with
// discrepancies; a double click recalls an entry in all three data sets;
// hidden, or told by other data sets, it does nothing.
#include "../../datamodel/tests/basistest.h"
#include "defectcodes.h"
#include "reviewgui.h"
#include <basislib/comparedlg.h>
#include <basislib/comparepanel.h>
#include <basislib/defectlist.h>
#include <basislib/logon.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>

static TestApplication app("Compare Panel Test");

namespace {

int const RES_COLUMN = 2, DONE_COLUMN = 3, DESCRIPTION_COLUMN = 13;

std::vector<int> reportWindowsAsked;

class ComparePanelGui : public ::testing::Test {
protected:
  void SetUp() override {
    owner = StatusWindow::open(app, L"Review", 900, 420);
    LoadTreeTypes();
    DataSet::init();
    wchar_t const *types[] = {L"RES", L"PRI", L"SEC"};
    for (int d = 0; d < 3; ++d) Dset[d]->name = types[d];
    DefLst.clear();
    DefLst.insert(Code(L"NDD", DEFECT_REQ_CODE), 0);
    LogonOpt.user.id = L"RR";
    LogonOpt.user.name = L"Rita Resolver";
    CompOpt = CompareOptions();
    CompRept = CompareReport();
    panel = MakeComparePanel(owner->mainForm(), &empty_arg_list);
    owner->mainForm()->attachForm(panel, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    owner->configureAll(false);
    owner->show(true);
    Settle();
    ASSERT_TRUE(OpenDemoCal(*Dset[0])); // the panel opens the cal in data sets 2 and 3 too
  }
  void TearDown() override {
    DataSet::freeAll();
    StatusWindow::close(app, owner);
  }
  void read(int file) {
    ASSERT_TRUE(Dset[0]->readFile(file, DataSet::READ_REPORT_TABLE | DataSet::READ_NO_HISTORY));
    PumpPending();
  }
  void select(int row) {
    PostCellClick(panel->getTable(), row, 0);
    PumpUntil([&] { return panel->getTable()->curRow() == row; }, 3000);
  }
  void press(int button, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
    HWND w = panel->getButton(button)->getWindow();
    PostMessageW(w, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(4, 4));
    PostMessageW(w, up, 0, MAKELPARAM(4, 4));
    PumpPending();
    Settle(50);
  }
  std::string cell(int row, int col) { return CellText(panel->getTable(), row, col); }
  // Data set 1's report entries of file f: "<code> <type> <analyst>".
  std::vector<std::string> resolved(int f) {
    std::vector<std::string> lines;
    Report const &r = Dset[0]->report;
    for (int i = 0; i < r.numEntry(); ++i)
      if (!r[i].isHeader() && r[i].fileNum == f)
        lines.push_back(Narrow(r[i].defect) + " " + Narrow(r[i].operType) + " " + Narrow(r[i].analyst.id));
    return lines;
  }
  // The entry of data set d's report for file f, as the resolved report records it.
  ReportEntry resolvedFrom(int d, int f) {
    Report const &r = Dset[d]->report;
    for (int i = 0; i < r.numEntry(); ++i)
      if (!r[i].isHeader() && r[i].fileNum == f) {
        ReportEntry e = r[i];
        e.operType = L"RES";
        e.analyst = LogonOpt.user;
        return e;
      }
    return ReportEntry();
  }

  BoxRecorder boxes;
  StatusWindow *owner = nullptr;
  ComparePanel *panel = nullptr;
};

} // namespace

TEST_F(ComparePanelGui, StandsIgnoreAndNddGiveTheResolvedReport) {
  ASSERT_EQ(Dset[1]->numFile(), CompRept.numFile()) << "the whole cal compared when data set 1 opened it";
  ASSERT_GT(CompRept.numFile(), 7);
  EXPECT_EQ(Dset[0]->cal.getDirName(), Dset[1]->cal.getDirName());
  EXPECT_EQ(JString(L"reports\\00001_SEC.rep"), Dset[2]->report.fileName);
  read(3);
  EXPECT_EQ(3, Dset[1]->cur_file);
  EXPECT_EQ(3, Dset[2]->cur_file);
  ASSERT_EQ(2, panel->getTable()->numRow());

  press(ComparePanel::STANDS_BUTTON);
  EXPECT_EQ("(02-1146) Select an entry first.", owner->status());
  EXPECT_TRUE(resolved(3).empty());

  select(1); // the secondary's VOL 45%
  press(ComparePanel::STANDS_BUTTON);
  std::vector<std::string> stands = {"VOL RES RR"};
  EXPECT_EQ(stands, resolved(3));
  EXPECT_EQ("", cell(0, RES_COLUMN));
  EXPECT_EQ("RES", cell(1, RES_COLUMN));
  EXPECT_EQ("DONE", cell(0, DONE_COLUMN));
  EXPECT_EQ("DONE", cell(1, DONE_COLUMN));
  SaveWindowBmp(owner->getWindow(), L"compare_panel");
  // The resolved report holds the secondary's call as his report has it,
  // with the resolver's type and name.
  Report expected;
  expected.addEntry(resolvedFrom(2, 3));
  TempDir tmp;
  expected.storeReport(JString(tmp.file(L"expected.rep").c_str()), false);
  Dset[0]->report.storeReport();
  EXPECT_EQ(ReadFileBytes(tmp.file(L"expected.rep")), ReadFileBytes(L"reports\\00001_RES.rep"));

  press(ComparePanel::IGNORE_BUTTON); // the selected entry and its partner
  std::vector<std::string> ignored = {"NDD RES RR"};
  EXPECT_EQ(ignored, resolved(3)) << "a file where nothing stands has no detectable defect";

  read(1);
  select(0); // the primary's NDD
  press(ComparePanel::STANDS_BUTTON);
  std::vector<std::string> ndd = {"NDD RES RR"};
  EXPECT_EQ(ndd, resolved(1));
  EXPECT_EQ("DONE", cell(1, DONE_COLUMN));

  read(4);
  select(0);
  press(ComparePanel::STANDS_BUTTON);
  press(ComparePanel::NDD_BUTTON);
  EXPECT_EQ(ndd, resolved(4));
  EXPECT_EQ("", cell(0, RES_COLUMN));
  std::vector<std::string> kept = {"NDD RES RR"};
  EXPECT_EQ(kept, resolved(3)) << "other files keep their decisions";
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());
}

TEST_F(ComparePanelGui, NextFindsDiscrepanciesAndTheHiddenPanelDoesNothing) {
  read(1);
  press(ComparePanel::NEXT_BUTTON);
  EXPECT_EQ(2, Dset[0]->cur_file) << "file 2 was analysed by one analyst only";
  EXPECT_EQ(2, Dset[2]->cur_file);
  press(ComparePanel::NEXT_BUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP);
  EXPECT_EQ(2, Dset[0]->cur_file);
  EXPECT_EQ("(02-1152) No prior files with with discrepancies.", owner->status());
  read(7);
  press(ComparePanel::NEXT_BUTTON);
  EXPECT_EQ(7, Dset[0]->cur_file);
  EXPECT_EQ("(02-1151) No more files with discrepancies.", owner->status());
  EXPECT_EQ("No Matching Entry", cell(2, DESCRIPTION_COLUMN));

  ASSERT_TRUE(Dset[1]->readFile(4, DataSet::READ_NO_HISTORY)); // another data set's file: nothing follows
  EXPECT_EQ(7, Dset[2]->cur_file);
  panel->show(false);
  read(5);
  EXPECT_EQ(7, Dset[2]->cur_file) << "hidden, the panel follows nothing";
  panel->show(true);
  read(6);
  EXPECT_EQ(6, Dset[2]->cur_file);

  SetCompareReportWindow([](JWindow *, JToggleButton *, int d) { reportWindowsAsked.push_back(d); });
  PostCheck(panel->getReportToggle(2));
  PumpUntil([] { return !reportWindowsAsked.empty(); }, 3000);
  SetCompareReportWindow(nullptr);
  EXPECT_EQ(std::vector<int>{2}, reportWindowsAsked);
  EXPECT_EQ(JString(L"SEC REPORT"), panel->getReportToggle(2)->getText());
}

TEST_F(ComparePanelGui, ADoubleClickRecallsAnUnpairedEntryInAllThreeDataSets) {
  read(5); // the secondary's DNT, a separator, the primary's DNT 600 samples away
  ASSERT_EQ(3, panel->getTable()->numRow());
  PostCellDoubleClick(panel->getTable(), 2, 0);
  PumpUntil([] { return Dset[2]->center_point == 2400; }, 3000);
  EXPECT_EQ(2400, Dset[1]->center_point) << "the primary's own data set, by the entry";
  EXPECT_EQ(2400, Dset[0]->center_point);
  EXPECT_EQ(2400, Dset[2]->center_point) << "the other analyst's data set at the same place";
  EXPECT_EQ("DNT", Narrow(Dset[1]->defect)) << "measured as the entry was";
  EXPECT_EQ("Vpp", Narrow(Dset[1]->chans[0].meas.type_name));
  EXPECT_EQ("", Narrow(Dset[2]->defect)) << "the other analyst's data set is only placed";
  EXPECT_EQ(50, Dset[1]->liss_before) << "half the recorded signal each side";
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());
}
