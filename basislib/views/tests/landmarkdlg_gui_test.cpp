// The "Landmarks" dialog on real windows: the model's landmarks of data set
// 0's tube beside the user-defined list, a typed landmark stored by OK, Cancel
// without changes, a leg stepped in memory only, and the "System" table
// printed on the test printer.
#include "../../../component/tests/cmpbytes.h"
#include "viewsgui.h"
#include <basislib/landmarkdlg.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>

// Built before any test runs, and given its main window only in SetUpTestSuite.
static TestApplication app("Landmarks Test");

namespace {

// The result is null while the dialog is not open yet; the steps below then return false in order
// to be tried again.
LandmarkDlg *OpenLandmarks() { return OpenDialog<LandmarkDlg>(L"Landmarks"); }

class LandmarkGui : public ::testing::Test {
protected:
  // The dialog stores to a path relative to the current folder, so each test works in a folder of
  // its own and the stored file is looked up there.
  InTempFolder project;
  BoxRecorder boxes;
  JArray<Landmark> savedUser;
  static ViewsMain *owner;

  // One owner and one set of data sets for the whole suite: the dialog only reads them.
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    LoadViewTypes();
    DataSet::init();
    JArgList list;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    list.add(WA_CLIENT_WIDTH, 320);
    list.add(WA_CLIENT_HEIGHT, 60);
    list.add(WA_MESSAGE_BOX, true);
    owner = new ViewsMain;
    owner->init(nullptr, &list);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
  }
  // The application lets go of the window before it is deleted, so it holds no pointer to a dead
  // window. Messages still queued are handled last.
  static void TearDownTestSuite() {
    app.setMainWindow(nullptr);
    delete owner;
    DataSet::freeAll();
    PumpPending();
  }
  // LandOpt is global. It is emptied here so that the counts in the tests are those of their own
  // landmarks, and TearDown puts the previous list back.
  void SetUp() override {
    savedUser = LandOpt.landmarks;
    LandOpt.landmarks.clear();
  }
  void TearDown() override { LandOpt.landmarks = savedUser; }
  std::string status() { return Narrow(owner->getMessageWin()->field(0)->getText()); }
  std::string cell(JTableWin *t, int row, int col) { return Narrow(t->getCellString(row, col)); }
};

// The job name is not this test's alone: the PDFs that came after `before`.
std::vector<PrintedPdf> NewPdfs(std::wstring const &title, std::vector<PrintedPdf> const &before) {
  // Waits until there is one print more than before. Since the title is shared, the path is what
  // tells a new print from an old one.
  std::vector<PrintedPdf> all = WaitForPdfs(title, before.size() + 1), fresh;
  for (PrintedPdf const &p : all) {
    bool old = false;
    for (PrintedPdf const &b : before) old = old || b.path == p.path;
    if (!old) fresh.push_back(p);
  }
  return fresh;
}

ViewsMain *LandmarkGui::owner = nullptr;

} // namespace

TEST_F(LandmarkGui, ShowsTheModelsLandmarksAndStoresATypedOne) {
  LandmarkSet const &model = SG.landmark_sets[0];
  int systemRows = -1;
  std::string firstName, avbPos, avbAngle, avbLeg;
  // EditLandmarks returns only when the dialog has closed, so everything done to the dialog has to
  // be prepared as steps that run meanwhile. A step returning false is repeated, one returning
  // true hands over to the next.
  TickSteps steps({[&] {
                     LandmarkDlg *d = OpenLandmarks();
                     if (!d) return false;
                     JTableWin *t = d->getSystemTable();
                     systemRows = t->numRow();
                     firstName = cell(t, 0, LAND_NAME);
                     // Row 4 of landmark set 0 is an anti-vibration bar, the kind whose position
                     // cell stays empty.
                     avbPos = cell(t, 4, LAND_POS);
                     avbAngle = cell(t, 4, LAND_ANGLE);
                     avbLeg = cell(t, 4, LAND_LEG);
                     SaveWindowBmp(d->getWindow(), L"landmarks_system");
                     d->getTabs()->setCurTab(1, true);
                     JTableWin *u = d->getUserTable();
                     // Sends the table the event of a row insertion, so the dialog itself adds the
                     // landmark before the cells of row 0 are filled.
                     TableWinCellEvent insert(TableWinCellEvent::INSERT_ROW, 0, 0);
                     u->sendEvent(insert);
                     u->update(1);
                     // Typed in small letters on purpose: the stored landmark must read "TSP9".
                     u->setCellString(0, LAND_NAME, JString(L"tsp9"));
                     u->setCellString(0, LAND_POS, JString(L"33.5"));
                     return true;
                   },
                   [&] {
                     LandmarkDlg *d = OpenLandmarks();
                     if (!d) return false;
                     SaveWindowBmp(d->getWindow(), L"landmarks_user");
                     // The click is posted, not carried out here, so the step can return before
                     // the dialog closes.
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EditLandmarks(owner);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(model.numLand(), systemRows) << "no tube: landmark set 0";
  EXPECT_EQ(Narrow(model[0].name), firstName);
  EXPECT_EQ("", avbPos) << "an anti-vibration bar shows its angle, not a position";
  EXPECT_EQ(" 90.00", avbAngle);
  EXPECT_EQ("UBEND", avbLeg);
  EXPECT_EQ("Landmarks stored.", status());
  ASSERT_EQ(1, LandOpt.landmarks.getCount());
  EXPECT_EQ(JString(L"TSP9"), LandOpt.landmarks[0].name);
  // A version 4 record with what was typed and defaults for the rest: no type, leg -1, position
  // 33.5. The file must hold just this one after its header and count.
  cmpbytes::LandmarkRec stored{4, L"", L"TSP9", -1, L"", 33.5f};
  ByteWriter expected;
  expected.fileHeader(L"Landmark Options", 1, 0).i32(1);
  cmpbytes::WriteLandmark(expected, stored);
  EXPECT_EQ(HexDump(expected.get()),
            HexDump(ReadFileBytes(project.file(L"config\\analysis\\user_defined.lan"))));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(LandmarkGui, CancelWithoutChangesClosesAtOnce) {
  Tube &tube = SG[0];
  // Gives data set 0 a current tube for this test only; the other tests run without one and get
  // landmark set 0.
  ScopedValue<Tube *> current(Dset[0]->tube, &tube);
  std::string lengths;
  TickSteps steps({[&] {
    LandmarkDlg *d = OpenLandmarks();
    if (!d) return false;
    lengths = Narrow(d->getMessageWin()->field(0)->getText());
    PostClick(d->getCancelButton());
    return true;
  }});
  EditLandmarks(owner);
  ASSERT_TRUE(steps.done());
  char expected[96];
  snprintf(expected, sizeof expected, "Ubend length=%.3f straight length=%.3f.", static_cast<double>(tube.ubend_len),
           static_cast<double>(tube.st_len));
  EXPECT_EQ(expected, lengths) << "the current tube's lengths";
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ("Landmarks unchanged.", status());
}

TEST_F(LandmarkGui, LegClickChangesTheModelInMemoryAndCancelAsks) {
  // Kept because Cancel does not take the change of the model back; the last line of the test
  // restores it for the tests that follow.
  int before = SG.landmark_sets[0][1].leg;
  std::string shown;
  TickSteps steps({[&] {
                     LandmarkDlg *d = OpenLandmarks();
                     if (!d) return false;
                     JTableWin *t = d->getSystemTable();
                     DCRect r = t->getCellRect(1, LAND_LEG);
                     // The cell's rectangle is in table coordinates, so the scroll offset is
                     // subtracted to reach the window's own. The middle of the cell is clicked.
                     PostClick(t->cellWin(), r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2);
                     return true;
                   },
                   [&] {
                     LandmarkDlg *d = OpenLandmarks();
                     // The click was only posted, so this step waits until the leg has really
                     // changed before it reads the cell and cancels.
                     if (!d || SG.landmark_sets[0][1].leg == before) return false;
                     shown = cell(d->getSystemTable(), 1, LAND_LEG);
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  // The answer has to be ready before EditLandmarks, because the question appears while that call
  // is still running.
  boxes.answer(IDNO);
  EditLandmarks(owner);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(StepLeg(before, 1), SG.landmark_sets[0][1].leg);
  EXPECT_EQ(Narrow(LegText(StepLeg(before, 1))), shown);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ("Landmarks unchanged.", status());
  EXPECT_EQ(0, LandOpt.landmarks.getCount());
  SG.landmark_sets[0][1].leg = before;
}

TEST_F(LandmarkGui, SystemTablePrintedOnTheTestPrinter) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  bool printing = false;
  // Asks for no prints and no waiting, which gives the list as it stands, to be told apart from
  // the new print later.
  std::vector<PrintedPdf> before = WaitForPdfs(L"Tlist", 0, 0);
  TickSteps steps({[&] {
    LandmarkDlg *d = OpenLandmarks();
    // The step can be entered again by a later tick while print() is still waiting for its dialog;
    // the flag keeps it from printing twice.
    if (!d || printing) return false;
    printing = true;
    // Must be arranged before print(), which does not return until the print dialog has been
    // answered.
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
    d->print();
    PostClick(d->getCancelButton());
    return true;
  }});
  EditLandmarks(owner);
  ASSERT_TRUE(steps.done());
  std::vector<PrintedPdf> pdfs = NewPdfs(L"Tlist", before);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"landmarks_print",
                               {{1, "NAME"}, {1, "03C"}, {1, "Page 1 of 1"}, {1, "Landmarks"}}));
  RemovePdfs(pdfs);
}
