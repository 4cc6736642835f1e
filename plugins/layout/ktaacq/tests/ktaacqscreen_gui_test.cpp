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
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jprompt.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <memory>

// Builds the acquisition layout inside a real main window and judges it by window edges, painted
// pixels and the state left after clicks. The fixture makes the window, the data sets and the
// layout for each test; build() then creates and shows the layout's windows, so a test that wants
// other shares sets them first. Clicks are posted, and the messages must be pumped before their
// effect can be read. Dset, DataSetOpt and KTAAcqOpt are globals that the tests share, so changed
// options have to be put back.
static TestApplication app("KTA Acquisition Screen Test");

namespace {
class ScreenMain : public JMainWin {
public:
  ScreenMain() : JMainWin(L"KTA Acquisition") {}
};

// The window's left and right edges in its parent's client coordinates.
std::pair<int, int> Edges(JWindow *w) {
  RECT r;
  // GetWindowRect answers in screen coordinates, hence the conversion of both corners.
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
    // SetUp runs before each test in the same process, so these two libraries are loaded only
    // while no type is registered.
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
    // The layout goes before the main window, whose form holds the layout's form; pending messages
    // are then handled while the data sets still exist.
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
  // A minimum width keeps the tolerance of 2 pixels below small against the shares.
  ASSERT_GT(width, 100);
  std::pair<int, int> strip = Edges(layout->getStripGrid()), scan = Edges(layout->getScanGrid()),
                      liss = Edges(layout->getLissGrid());
  // At a width of 900, for example, the strips end at 270 and the scans at 540, where the
  // Lissajous group begins.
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
  // Only the lengths are compared, so the port's digit is not checked here.
  EXPECT_EQ(JString(L"OPEN\nCOM3").length(), panel->getComToggle()->getText().length());
  SaveWindowBmp(main->getWindow(), L"ktaacq_screen");
}

// Three channels of one group at full scale, half of it and nothing: red,
// red 127 with green, and green; rows beyond the data keep the background.
TEST_F(KtaScreen, TheStripScanPaintsEachChannelsColumnByItsPeak) {
  build();
  DataSet &ds = *Dset[0];
  int const N = 200;
  ds.header.num_sample = N;
  while (ds.numChan()) ds.deleteChan(ds.chans[0]);
  // Peaks in counts: 3000 at 0.001 volts per unit is 3.0 volts, equal to the maxVolts set below;
  // 1500 is half of it.
  int const counts[3] = {3000, 1500, 0};
  for (int k = 0; k < 3; ++k) {
    Channel &c = ds.newChan(JString(L"RAW"));
    c.setNumPoint(N);
    c.rotation = 0;
    c.volts_per_unit = 0.001;
    // The vertical part swings between plus and minus the peak. The constant 500 in the horizontal
    // part must not count, or the third channel would not come out green.
    for (int i = 0; i < N; ++i) c.points[i] = JPoint<int>(500, i % 2 ? counts[k] : -counts[k]);
  }
  ds.groups.clear();
  ChannelGroup g(JString(L"RAW"), JString(L"TEST"));
  for (int k = 0; k < 3; ++k) g.addChan(ds.numChan() - 3 + k, 1);
  ds.groups.add(g);
  KTAAcqOpt.maxVolts = 3.0;
  ds.strip_scale = 1;
  // At scale 1 with sample 50 on top, row y shows sample 50 - y: row 10 shows sample 40, and row
  // 60 would be sample -10.
  ds.strip_top_point = 50;
  StripScan *scan = layout->getScan(0);
  scan->group_num = 0;
  // Takes the top sample over from the data set, so the strip values must be set before it.
  scan->setCoord();
  EXPECT_EQ(50, scan->top_sample);
  JWindow *w = scan->getDrawWindow();
  scan->drawRows(0, w->height() - 1);
  // Half scale gives 127 because 127.5 loses its fraction.
  COLORREF const expected[3] = {RGB(255, 0, 0), RGB(127, 255, 0), RGB(0, 255, 0)};
  for (int k = 0; k < 3; ++k) {
    // The pixel is taken in the middle of the column, away from its borders.
    stripscan::Span cols = stripscan::Columns(k, 3, w->width());
    EXPECT_EQ(expected[k], WindowPixel(*w, (cols.first + cols.last) / 2, 10)) << k;
  }
  EXPECT_EQ(w->getBackground(), WindowPixel(*w, w->width() / 2, 60)); // samples below 0
  SaveWindowBmp(*scan, L"ktaacq_stripscan", false);

  // A left press moves the current point to the row's sample, unless the tester runs.
  ds.is_live = true;
  int before = ds.center_point;
  PostClick(w, w->width() / 2, 10);
  PumpPending();
  EXPECT_EQ(before, ds.center_point);
  ds.is_live = false;
  PostClick(w, w->width() / 2, 10);
  PumpPending();
  // Row 10 below top sample 50.
  EXPECT_EQ(40, ds.center_point);
}

// A press on a PROBE cell enables that probe alone; one on an EN cell
// switches that probe; one on the EN title switches all four as probe 1's opposite.
TEST_F(KtaScreen, ProbeAndEnCellsChooseTheProbes) {
  build();
  TestPanel *panel = layout->getTestPanel();
  JTableWin *t = panel->getTable();
  // A negative row stands for the title window, which has no cell of its own: the column's place
  // is taken from row 0 and the height is fixed at 3. The scroll offset is taken off to get from
  // table to window coordinates.
  auto click = [t](JWindow *w, int row, int col) {
    DCRect r = t->getCellRect(row < 0 ? 0 : row, col);
    int y = row < 0 ? 3 : r.y + r.height / 2;
    PostClick(w, r.x + r.width / 2 - t->getScrollOffset(), y);
    PumpPending();
  };
  auto enabled = [panel] {
    std::string s;
    for (int p = 0; p < 4; ++p) s += panel->probe_enabled[p] ? '1' : '0';
    return s;
  };
  click(t->cellWin(), 2, TestPanel::COL_PROBE);
  EXPECT_EQ("0010", enabled());
  click(t->cellWin(), 0, TestPanel::COL_EN);
  EXPECT_EQ("1010", enabled());
  // Probe 1 is on, so all four go off, probe 3 included; the next press finds probe 1 off and
  // switches all four on.
  click(t->titleWin(), -1, TestPanel::COL_EN);
  EXPECT_EQ("0000", enabled());
  click(t->titleWin(), -1, TestPanel::COL_EN);
  EXPECT_EQ("1111", enabled());
}

TEST_F(KtaScreen, FracButtonsSetTheSharesAndTheLissajousShareHasNoLowerBound) {
  KTAAcqLayoutMenu *menu = MakeKTAAcqLayoutMenu(main->mainForm(), &empty_arg_list);
  // With the strips at 0.3 this would leave 0.1, but the form still shows the stored 40 per cent
  // for the Lissajous share.
  layout->cscanFrac = 0.6;
  menu->show(layout.get());
  EXPECT_EQ(30, menu->frac[KTAAcqLayoutMenu::STRIP]->getValue());
  EXPECT_EQ(40, menu->frac[KTAAcqLayoutMenu::LISS]->getValue());
  menu->frac[KTAAcqLayoutMenu::STRIP]->setValue(50);
  // Per cent become fractions and the rest is worked out anew: 1 - 0.5 - 0.6 = -0.1.
  menu->entered(KTAAcqLayoutMenu::STRIP);
  EXPECT_DOUBLE_EQ(0.5, layout->stripFrac);
  EXPECT_NEAR(-0.1, layout->lissFrac, 1e-12);
  build();
  std::pair<int, int> scan = Edges(layout->getScanGrid());
  // The scans end at 0.5 + 0.6 = 1.1 times the width.
  EXPECT_GT(scan.second, layout->getViewArea()->width()); // beyond the view area
  delete menu;
}

// A VELD-200 announces its configuration only when it is configured.
TEST_F(KtaScreen, TheTesterToggleWantsAConfigurationFirst) {
  build();
  TestPanel *panel = layout->getTestPanel();
  // Cleared by hand, so that probe 0 counts as not configured whatever build() left there.
  panel->config_set[0] = false;
  JToggleButton *t = panel->getTesterToggle();
  RECT r;
  GetWindowRect(*t, &r);
  // The mouse is moved in screen coordinates, which is what GetWindowRect gives.
  MouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  MouseClick(0);
  ASSERT_TRUE(PumpUntil([&] { return boxes.count() > 0; }, 3000));
  EXPECT_EQ("Select a tester config first.", boxes.lastText());
  EXPECT_FALSE(t->isSet());
}

TEST_F(KtaScreen, OptionsOkWithoutChangesStoresNothing) {
  JString before = Dset[0]->data_dir;
  // A file left by an earlier run would hide whether OK stored one.
  DeleteFileW(L"config\\test\\ktaacq.opt");
  KTAAcqOptionDlg *dlg = new KTAAcqOptionDlg(main);
  EXPECT_EQ(KTAAcqOpt.comPort, dlg->comm->getValue());
  dlg->okHandler();
  PumpPending();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"config\\test\\ktaacq.opt"));
  EXPECT_EQ(before, Dset[0]->data_dir);
}

TEST_F(KtaScreen, OptionsOkStoresPortVoltsAndTheDataFolderOfAllFourDataSets) {
  // The folder must differ from the new one beforehand, or the checks below would prove nothing.
  for (int d = 0; d < NUM_DSET; ++d) ASSERT_EQ(JString(L"ecdata\\"), DataSetOpt[d].data_dir);
  KTAAcqOptionDlg *dlg = new KTAAcqOptionDlg(main);
  dlg->comm->setValue(9);
  // OK stores only after a change, so the field is marked as modified by hand.
  dlg->comm->setIsModified(true);
  dlg->maxVolts->setValue(2.5);
  dlg->setDataDir(JString(L"kta\\"));
  dlg->okHandler();
  PumpPending();
  EXPECT_EQ(9, KTAAcqOpt.comPort);
  EXPECT_DOUBLE_EQ(2.5, KTAAcqOpt.maxVolts);
  for (int d = 0; d < NUM_DSET; ++d) {
    EXPECT_EQ(JString(L"kta\\"), Dset[d]->data_dir) << d;
    EXPECT_EQ(JString(L"kta\\"), DataSetOpt[d].data_dir) << d;
  }
  // A fresh object reads the file, so the 9 cannot come from the global options.
  KTAAcqOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(9, stored.comPort);
  // Puts back the globals for the tests that follow; the stored file is left as it is.
  KTAAcqOpt.comPort = 3;
  KTAAcqOpt.maxVolts = 3.0;
  for (int d = 0; d < NUM_DSET; ++d) DataSetOpt[d].data_dir = L"ecdata\\";
}
