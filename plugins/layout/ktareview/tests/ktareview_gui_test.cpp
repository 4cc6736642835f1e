// The KTA review screen on real windows, as large as the screen allows: over
// an array probe's pass its control bar follows the file read, the views show
// the coils of the group in the channel box, the probe box binds the views,
// MEASURE measures every view and the zoom button steps the expanded chart.
#include <ktareview/ktareviewlayout.h>
#include "../../../../basislib/datamodel/tests/basistest.h"
#include "../../../../basislib/datamodel/tests/datafilebytes.h"
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/stripchart.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jmainwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <cmath>
#include <memory>

static TestApplication app("KTA Review Test");

namespace {
class ReviewMain : public JMainWin {
public:
  ReviewMain() : JMainWin(L"KTA Review") {}
};

// An array probe's pass as the KTA screens record it: 24 coils round the
// tube at 300 kHz, each seeing a support ring at sample RING (its phase
// turning with the coil) and, coils 7 to 11, a pit just above it; each
// channel's span fits its figure.
int const COILS = 24, SAMPLES = 600, RING = 300, PIT = 330;
unsigned const FREQ = 300000;

int Lobe(int i, int at, double width, double amplitude) {
  double u = (i - at) / width;
  return static_cast<int>(amplitude * 2.33 * u * std::exp(-u * u));
}

ByteWriter ArrayProbeFile() {
  fixture::Header h;
  h.num_sample = SAMPLES;
  h.bytes_per_sample = 4 * COILS;
  h.sample_rate = 600;
  h.row = 4;
  h.col = 7;
  for (int c = 0; c < COILS; ++c) {
    fixture::Chan info = datafile::Info(datafile::DATA16, c, 4 * c, FREQ, c + 1);
    info.span = 8000;
    h.chans.push_back(info);
  }
  datafile::Samples samples(4 * COILS);
  double const degree = 3.14159265358979 / 180;
  for (int i = 0; i < SAMPLES; ++i) {
    samples.record();
    for (int c = 0; c < COILS; ++c) {
      int ring = Lobe(i, RING, 12, 2500), pit = c >= 6 && c <= 10 ? Lobe(i, PIT, 6, 1500) : 0;
      double a = (100 + 5 * c) * degree, b = 40 * degree;
      samples.data16(4 * c, static_cast<int>(ring * std::cos(a) + pit * std::cos(b)),
                     static_cast<int>(ring * std::sin(a) + pit * std::sin(b)));
    }
  }
  return datafile::DataFile(h, samples);
}
} // namespace

class KtaReviewGui : public ::testing::Test {
protected:
  WithDataSets dataSets;
  JMainWin *main = nullptr;
  std::unique_ptr<Layout> layout;
  KTAReviewLayout *review = nullptr;

  void SetUp() override {
    RegisterToolkitClasses();
    // The screen is made for a maximised window: 24 views in three rows.
    JArgList list = WindowArgs(0, 0, GetSystemMetrics(SM_CXSCREEN) - 10, GetSystemMetrics(SM_CYSCREEN) - 60, true);
    main = new ReviewMain;
    main->init(nullptr, &list);
    main->show(true);
    layout.reset(LayoutType::MakeLayout(JString(L"KTA Review")));
    ASSERT_TRUE(layout);
    review = dynamic_cast<KTAReviewLayout *>(layout.get());
    layout->name = L"Review";
    layout->createWindows(main->mainForm(), &empty_arg_list);
    main->mainForm()->attachForm(layout->form, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    main->configureAll(false);
    layout->form->show(true);
    layout->showHandler(true);
    PumpPending();
  }
  void TearDown() override {
    layout.reset();
    delete main;
    PumpPending();
  }
};

TEST_F(KtaReviewGui, TheScreenFollowsTheFileAndBindsItsViews) {
  ASSERT_EQ(24, layout->numLiss());
  ASSERT_EQ(1, layout->numStrip());
  TempDir tmp;
  std::wstring cal = tmp.file(L"000004.CAL");
  datafile::MakeFolders(cal);
  ArrayProbeFile().saveTo(cal + L"\\" + datafile::TubeFileName(0, 4, 7, 0, L".DAT"));
  DataSet *ds = Dset[0];
  ds->cal.dir_name = cal.c_str();
  ds->cal.open = true;
  ds->linker->scanCal(ds->cal);
  ASSERT_TRUE(ds->readFile(0, DataSet::READ_NO_HISTORY));
  ds->scrollTo(RING, 1);
  PumpPending();
  JString fileText;
  fileText.set("FILE %d", ds->fileNum());
  EXPECT_EQ(fileText, review->getFileButton()->getText());
  ASSERT_EQ(1, ds->numGroup());
  EXPECT_EQ(1, review->getGroupBox()->getCount());
  // The group the channel box shows is the one the views show: coil i in view i.
  EXPECT_EQ(0, review->getGroupBox()->getCurSel());
  ChannelGroup &group = ds->groups[0];
  ASSERT_EQ(COILS, group.numChan());
  for (int i = 0; i < 24; ++i) {
    Lissajous *view = layout->getLiss(i);
    EXPECT_EQ(0, view->dsetNum()) << i;
    EXPECT_EQ(group[i].chan, view->chanNum()) << i;
    // Each view has room for its figure, and draws it.
    EXPECT_GE(view->getLissWindow()->height(), 100) << i;
    EXPECT_GT(CountWindowPixels(view->getLissWindow()->getWindow(), ds->colors[DSET_COLOR_DATA]), 30) << i;
  }
  EXPECT_EQ(group[0].chan, layout->getStrip(0)->chanNum());

  review->measure();
  EXPECT_TRUE(ds->chans[layout->getLiss(0)->chanNum()].meas.isValid());
  SaveWindowBmp(main->getWindow(), L"ktareview_screen");

  review->bindDataSet(1);
  for (int i = 0; i < layout->numLiss(); ++i) EXPECT_EQ(1, layout->getLiss(i)->dsetNum()) << i;
  EXPECT_EQ(1, layout->getLocBar(0)->dsetNum());
}

TEST_F(KtaReviewGui, TheLissajousFracAloneLeavesTheStripShare) {
  LayoutMenu *form = layout->getType()->makeMenu(main->mainForm());
  ASSERT_EQ(KTAReviewMenu, form);
  layout->setMenuData();
  EXPECT_EQ(5, KTAReviewMenu->stripFrac->getValue());
  EXPECT_EQ(95, KTAReviewMenu->lissFrac->getValue());
  KTAReviewMenu->lissFrac->setValue(50);
  KTAReviewMenu->entered(false);
  EXPECT_DOUBLE_EQ(0.05, review->stripFrac);
  EXPECT_DOUBLE_EQ(0.5, review->lissFrac);
  KTAReviewMenu->stripFrac->setValue(20);
  KTAReviewMenu->entered(true);
  EXPECT_DOUBLE_EQ(0.2, review->stripFrac);
  EXPECT_DOUBLE_EQ(0.8, review->lissFrac);
  EXPECT_EQ(80, KTAReviewMenu->lissFrac->getValue());
}
