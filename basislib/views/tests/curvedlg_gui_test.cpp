// The curve dialog on real windows, over a screen with one Lissajous view:
// curves added and shown as plot, points and curves tables; the view follows
// the dialog's channel and gets its own back on closing; Cancel restores the
// edited data set from the dialog's own undo copy (also for data set 2, and
// never touching the set-up dialog's "temp\prev.set"); printing on the test
// printer; no dialog without an open cal.
#include "viewsgui.h"
#include <basislib/curvedlg.h>
#include <basislib/curveplot.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/bytes.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>

static TestApplication app("Curve Dialog Test");

namespace {

int const N = 400;

// Attaches the single view to all four sides so that it fills the form, and lists it in the
// layout, where SetUp fetches it as the first view.
void BuildOneView(JForm *f, ViewsLayout *l) {
  JArgList args;
  args.add(WA_BORDERWIDTH, 1);
  Lissajous *v = MakeLissajous(f, &args, 0, LissParam());
  f->attachForm(v, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  l->liss.push_back(v);
}

// Captions count data sets from 1, so index 0 looks for "Curve 1". The steps take a null result to
// mean that the dialog is not up yet and return false to be tried again.
CurveDlg *OpenCurve(int dset) {
  wchar_t caption[16];
  swprintf(caption, 16, L"Curve %d", dset + 1);
  return OpenDialog<CurveDlg>(caption);
}

class CurveGui : public ::testing::Test {
protected:
  InTempFolder project;
  BoxRecorder boxes;
  Lissajous *view = nullptr;
  // Shared by the tests of the suite, so whatever a test changes on the view has to be put back in
  // SetUp.
  static ViewScreen *screen;

  // One screen for the suite; each test fills the data sets anew.
  static void SetUpTestSuite() { screen = new ViewScreen(app, BuildOneView, 300, 300); }
  static void TearDownTestSuite() {
    delete screen;
    screen = nullptr;
  }
  void SetUp() override {
    view = screen->layout->liss[0];
    for (int d = 0; d < NUM_DSET; ++d) {
      // Channel c holds the points (i * (c + 1), i), so the channels differ from one another.
      FillDataSet(*Dset[d], 3, N, [](int c, int i) { return JPoint<int>(i * (c + 1), i); });
      // Data sets 1 and 2 get an open cal. The third stays closed for the test that expects a
      // refusal.
      Dset[d]->cal.open = d < 2;
    }
    view->setDset(0);
    view->setChan(1);
    screen->newData();
    // Marker bytes standing in for the set-up dialog's undo copy. A curve dialog that wrote to
    // this file would destroy them.
    WriteFileBytes(project.place(L"temp\\prev.set"), {'s', 'e', 't', 'u', 'p'});
  }
  int curves(int dset, int chan) { return Dset[dset]->chans[chan].numCurve(); }
};

ViewScreen *CurveGui::screen = nullptr;

} // namespace

TEST_F(CurveGui, CurvesAddedShownAndUndoneByCancel) {
  // The dialog is gone by the time ShowCurve returns, so the steps save what they see here for the
  // checks at the end.
  int pointRows = -1, curveRows = -1, viewChanDuringEdit = -1;
  std::string xTitle, curveLabel, firstPoint;
  bool plotted = false;
  // The steps must exist before ShowCurve is called, because that call comes back only after the
  // dialog has closed. A step moves on by returning true.
  TickSteps steps({[&] {
                     CurveDlg *d = OpenCurve(0);
                     if (!d) return false;
                     EXPECT_EQ(1, d->chanNum()) << "the view's channel";
                     EXPECT_EQ(0, d->getPointsTable()->numRow()) << "no curve yet";
                     PostClick(d->getAddButton());
                     return true;
                   },
                   [&] {
                     CurveDlg *d = OpenCurve(0);
                     // The click was posted, not carried out at once, so this step waits until the
                     // channel really has its curve.
                     if (!d || curves(0, 1) < 1) return false;
                     pointRows = d->getPointsTable()->numRow();
                     curveRows = d->getCurvesTable()->numRow();
                     xTitle = Narrow(d->getPointsTable()->fieldTitle(1));
                     curveLabel = LabelText(d->getCurveLabel());
                     // Rows go by 5 degrees from 0, so row 18 is 90 degrees, where the curve
                     // stands at 50 percent. From 0 to 180 that makes 180 / 5 + 1 = 37 rows.
                     firstPoint = Narrow(d->getPointsTable()->getCellString(18, 2));
                     plotted = d->getPlot()->getCurve() == Dset[0]->chans[1].currentCurve();
                     SaveWindowBmp(d->getWindow(), L"curve_dialog");
                     // A made-up left press on the channel label, handed straight to the handler,
                     // steps from channel 1 to 2.
                     MouseEvent e;
                     e.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
                     e.window = d->getChanLabel();
                     d->stepChan(&e);
                     // Has to be read before Cancel, since closing the dialog puts the view back
                     // on channel 1.
                     viewChanDuringEdit = view->chanNum();
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  // The answer must be ready before the dialog runs: Cancel asks whether to save, and No is what
  // brings the old data back.
  boxes.answer(IDNO);
  ShowCurve(screen->main, nullptr, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(37, pointRows) << "the ZQA table from 0 to 180 degrees by 5";
  EXPECT_EQ(1, curveRows);
  EXPECT_EQ("Phase (deg)", xTitle);
  EXPECT_EQ("ZQA", curveLabel);
  EXPECT_EQ("50%", firstPoint.substr(firstPoint.find_first_not_of(' '))) << "40 degrees: 100 %, 90: 50 %";
  EXPECT_TRUE(plotted);
  EXPECT_EQ(2, viewChanDuringEdit) << "the view follows the dialog's channel";
  EXPECT_EQ(1, view->chanNum()) << "and gets its own back";
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(0, curves(0, 1)) << "restored from the dialog's undo copy";
  EXPECT_EQ("No changes.", screen->line());
  EXPECT_EQ((std::vector<uint8_t>{'s', 'e', 't', 'u', 'p'}), ReadFileBytes(project.file(L"temp\\prev.set")))
      << "the set-up dialog's undo copy stays";
  EXPECT_FALSE(ReadFileBytes(project.file(L"temp\\curve_prev.set")).empty());
}

TEST_F(CurveGui, CancelRestoresTheDataSetTheDialogEdits) {
  // A curve in data set 1, which is not being edited. Restoring the wrong data set would lose it
  // or leave the new curve in data set 2.
  Dset[0]->chans[1].addCurve(JString(L"ZQA"));
  TickSteps steps({[&] {
                     CurveDlg *d = OpenCurve(1);
                     if (!d) return false;
                     EXPECT_EQ(1, view->dsetNum()) << "the view shows the dialog's data set";
                     PostClick(d->getAddButton());
                     return true;
                   },
                   [&] {
                     CurveDlg *d = OpenCurve(1);
                     if (!d || curves(1, 1) < 1) return false;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  boxes.answer(IDNO);
  ShowCurve(screen->main, nullptr, 1);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(0, curves(1, 1)) << "data set 2 back as it was";
  EXPECT_EQ(1, curves(0, 1)) << "data set 1 untouched";
  EXPECT_EQ(0, view->dsetNum());
}

TEST_F(CurveGui, TwoCurvesOfAPageLeaveTheLaterCurrentAndExposesRedrawThePlot) {
  Channel &c = Dset[0]->chans[1];
  c.addCurve(JString(L"ZQA"));
  c.addCurve(JString(L"ZQA"))->desc = L"later";
  // Makes the first curve current, so that the later one can become current only through the
  // dialog.
  c.curve_num = 0;
  int lineAfterShow = -1, circleAfterShow = -1;
  TickSteps steps({[&] {
                     CurveDlg *d = OpenCurve(0);
                     if (!d) return false;
                     d->choosePage(CurveType::lookup(L"ZQA")->index);
                     EXPECT_EQ(1, c.curveNum());
                     EXPECT_EQ(d->getPlot()->getCurve(), c.currentCurve());
                     // Wipes the drawn pixels, then hides and shows the plot so that Windows asks
                     // for a repaint. The pixels are counted in the next step, which gives the
                     // paint message time to be handled.
                     d->getPlot()->plotArea()->clear();
                     d->getPlot()->show(false);
                     d->getPlot()->show(true);
                     return true;
                   },
                   [&] {
                     CurveDlg *d = OpenCurve(0);
                     if (!d) return false;
                     HWND area = d->getPlot()->plotArea()->getWindow();
                     lineAfterShow = CountWindowPixels(area, RGB(0, 0, 0));
                     // The defining points are drawn in red, apart from the black curve. The check
                     // asks for more than eight pixels for each of the three.
                     circleAfterShow = CountWindowPixels(area, RGB(255, 0, 0));
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowCurve(screen->main, nullptr, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(JString(L"later"), c.currentCurve()->desc);
  EXPECT_GT(lineAfterShow, 100) << "the curve drawn again from the expose alone";
  EXPECT_GT(circleAfterShow, 3 * 8) << "and its three defining points";
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(CurveGui, PrintedOnTheTestPrinterAndRefusedWithoutACurve) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::string refused;
  bool printing = false;
  TickSteps steps({[&] {
                     CurveDlg *d = OpenCurve(0);
                     if (!d) return false;
                     d->print();
                     // Taken before the curve is added, while the message from the refused print
                     // is still there.
                     refused = Narrow(d->getMessageWin()->field(0)->getText());
                     d->addCurve();
                     return true;
                   },
                   [&] {
                     CurveDlg *d = OpenCurve(0);
                     // print() waits in the print dialog, and ticks may arrive meanwhile. The flag
                     // keeps this step from starting a second print inside the first.
                     if (!d || printing) return false;
                     printing = true;
                     // Arranged before print(), which does not return until somebody answers the
                     // print dialog.
                     WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
                     d->print();
                     PostClick(d->getOkButton());
                     return true;
                   }});
  ShowCurve(screen->main, nullptr, 0);
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("(02-1027) There is no curve to print.", refused);
  // The printer delivers its file some time after print() returns, so the test waits for it by
  // document name.
  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"Curve", 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  EXPECT_TRUE(pdfs[0].rotated) << "landscape";
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"curve_print",
                               {{1, "Site="}, {1, "Curve=ZQA"}, {1, "Phase (deg) Pcnt"}, {1, "180.0"}}));
  // Removed so that a later wait for a document of this name does not pick up this one.
  RemovePdfs(pdfs);
}

TEST_F(CurveGui, NoDialogWithoutAnOpenCal) {
  JArgList args;
  JToggleButton *toggle = MakeToggleButton(screen->main->mainForm(), &args, L"CURVE");
  // The button starts pressed, as after a user's click. The refusal must release it, or it would
  // show a dialog that never opened. No steps are needed, since ShowCurve returns at once.
  toggle->setState(true, false, false);
  ShowCurve(screen->main, toggle, 2);
  EXPECT_FALSE(toggle->isSet());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Open a cal for data set 3 first.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1029)"));
}
