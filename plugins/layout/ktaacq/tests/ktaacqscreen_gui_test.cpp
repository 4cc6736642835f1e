// The KTA acquisition screen on real windows: the shares of the three view
// groups, the settings form's "Frac" buttons, the panel's header and table,
// and the options dialog that stores nothing without changes.
#include <ktaacq/ktaacqlayout.h>
#include <ktaacq/ktatestpanel.h>
#include <ktaacq/stripscan.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/lissajous.h>
#include <basislib/stripchart.h>
#include <basislib/testoptions.h>
#include <gtest/gtest.h>
#include <simtester/simtester.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <memory>

static TestApplication app("KTA Acquisition Screen Test");

namespace {
class ScreenMain : public JMainWin {
public:
  ScreenMain() : JMainWin(L"KTA Acquisition") {}
};

// The window's left and right edges in its parent's client coordinates.
std::pair<int, int> Edges(JWindow *w) {
  RECT r;
  GetWindowRect(*w, &r);
  POINT a = {r.left, r.top}, b = {r.right, r.bottom};
  ScreenToClient(GetParent(*w), &a);
  ScreenToClient(GetParent(*w), &b);
  return {a.x, b.x};
}
} // namespace

class KtaScreen : public ::testing::Test {
protected:
  JMainWin *main = nullptr;
  std::unique_ptr<KTAAcqLayout> layout;
  BoxRecorder boxes;

  void SetUp() override {
    if (!ChanType::numChanType()) ChanType::LoadDLL();
    if (!CurveType::numCurveType()) CurveType::LoadDLL();
    TesterType::LoadDLL();
    DataSet::init();
    RegisterToolkitClasses();
    JArgList list = WindowArgs(10, 10, 1000, 600, true);
    main = new ScreenMain;
    main->init(nullptr, &list);
    main->show(true);
    layout.reset(dynamic_cast<KTAAcqLayout *>(LayoutType::MakeLayout(JString(L"KTA Acquisition"))));
    ASSERT_TRUE(layout);
    layout->name = L"KTA";
  }
  void TearDown() override {
    layout.reset();
    delete main;
    PumpPending();
    DataSet::freeAll();
  }
  void build() {
    layout->createWindows(main->mainForm(), &empty_arg_list);
    main->mainForm()->attachForm(layout->form, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    main->configureAll(false);
    layout->form->show(true);
    layout->showHandler(true);
    PumpPending();
  }
};

TEST_F(KtaScreen, TheViewGroupsTakeTheirSharesOfTheViewArea) {
  build();
  ASSERT_EQ(4, layout->numStrip());
  ASSERT_EQ(4, layout->numLiss());
  ASSERT_TRUE(layout->getScan(3));
  int width = layout->getViewArea()->width();
  ASSERT_GT(width, 100);
  std::pair<int, int> strip = Edges(layout->getStripGrid()), scan = Edges(layout->getScanGrid()),
                      liss = Edges(layout->getLissGrid());
  EXPECT_NEAR(0.3 * width, strip.second, 2);
  EXPECT_NEAR(0.3 * width, scan.first, 2);
  EXPECT_NEAR(0.6 * width, scan.second, 2);
  EXPECT_NEAR(scan.second, liss.first, 2);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(p, layout->getStrip(p)->dsetNum()) << p;
    EXPECT_EQ(p, layout->getScan(p)->dsetNum()) << p;
    EXPECT_EQ(p, layout->getLiss(p)->dsetNum()) << p;
  }
  TestPanel *panel = layout->getTestPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(4, panel->num_probes);
  EXPECT_EQ(TestPanel::NUM_COL, panel->getTable()->numCol());
  EXPECT_EQ(JString(L"STD SN"), panel->getTable()->fieldTitle(TestPanel::COL_STD_SN));
  EXPECT_EQ(JString(L"VELD-200"), panel->tester_type);
  EXPECT_EQ(nullptr, panel->pusher[0]);
  EXPECT_EQ(JString(L"OPEN\nCOM3").length(), panel->getComToggle()->getText().length());
  SaveWindowBmp(main->getWindow(), L"ktaacq_screen");
}

TEST_F(KtaScreen, FracButtonsSetTheSharesAndTheLissajousShareHasNoLowerBound) {
  KTAAcqLayoutMenu *menu = MakeKTAAcqLayoutMenu(main->mainForm(), &empty_arg_list);
  layout->cscanFrac = 0.6;
  menu->show(layout.get());
  EXPECT_EQ(30, menu->frac[KTAAcqLayoutMenu::STRIP]->getValue());
  EXPECT_EQ(40, menu->frac[KTAAcqLayoutMenu::LISS]->getValue());
  menu->frac[KTAAcqLayoutMenu::STRIP]->setValue(50);
  menu->entered(KTAAcqLayoutMenu::STRIP);
  EXPECT_DOUBLE_EQ(0.5, layout->stripFrac);
  EXPECT_NEAR(-0.1, layout->lissFrac, 1e-12);
  build();
  std::pair<int, int> scan = Edges(layout->getScanGrid());
  EXPECT_GT(scan.second, layout->getViewArea()->width()); // beyond the view area
  delete menu;
}

TEST_F(KtaScreen, TheTesterToggleWantsAConfigurationFirst) {
  simtester::Command()(0, "config", 0);
  build();
  TestPanel *panel = layout->getTestPanel();
  panel->config_set[0] = false;
  JToggleButton *t = panel->getTesterToggle();
  RECT r;
  GetWindowRect(*t, &r);
  MouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  MouseClick(0);
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() > 0; }, 3000));
  EXPECT_EQ("Select a tester config first.", boxes.lastText());
  EXPECT_FALSE(t->isSet());
  simtester::Command()(0, "config", 1);
}

TEST_F(KtaScreen, OptionsOkWithoutChangesStoresNothing) {
  JString before = Dset[0]->data_dir;
  DeleteFileW(L"config\\test\\ktaacq.opt");
  KTAAcqOptionDlg *dlg = new KTAAcqOptionDlg(main);
  EXPECT_EQ(KTAAcqOpt.comPort, dlg->comm->getValue());
  dlg->okHandler();
  PumpPending();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"config\\test\\ktaacq.opt"));
  EXPECT_EQ(before, Dset[0]->data_dir);
}
