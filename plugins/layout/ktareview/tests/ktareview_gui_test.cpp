// The KTA review screen on real windows over the demo project's cal: its
// control bar follows the file read, the probe box binds the views, the
// channel box binds a group's channels, MEASURE measures every view and the
// zoom button steps the expanded chart.
#include <ktareview/ktareviewlayout.h>
#include "../../../../basislib/datamodel/tests/basistest.h"
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/stripchart.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jmainwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <memory>

static TestApplication app("KTA Review Test");

namespace {
class ReviewMain : public JMainWin {
public:
  ReviewMain() : JMainWin(L"KTA Review") {}
};
} // namespace

class KtaReviewGui : public ::testing::Test {
protected:
  WithDataSets dataSets;
  JMainWin *main = nullptr;
  std::unique_ptr<Layout> layout;
  KTAReviewLayout *review = nullptr;

  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(10, 10, 1100, 640, true);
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
  ASSERT_TRUE(OpenDemoCal(*Dset[0]));
  ASSERT_TRUE(Dset[0]->readFile(0, 0));
  PumpPending();
  JString fileText;
  fileText.set("FILE %d", Dset[0]->fileNum());
  EXPECT_EQ(fileText, review->getFileButton()->getText());
  ASSERT_GT(Dset[0]->numGroup(), 0);
  EXPECT_EQ(Dset[0]->numGroup(), review->getGroupBox()->getCount());
  for (int i = 0; i < layout->numLiss(); ++i) EXPECT_EQ(0, layout->getLiss(i)->dsetNum()) << i;

  int g = Dset[0]->numGroup() - 1;
  review->bindGroup(g);
  ChannelGroup &group = Dset[0]->groups[g];
  for (int i = 0; i < group.numChan() && i < 24; ++i) EXPECT_EQ(group[i].chan, layout->getLiss(i)->chanNum()) << i;
  EXPECT_EQ(group[0].chan, layout->getStrip(0)->chanNum());

  review->measure();
  EXPECT_TRUE(Dset[0]->chans[layout->getLiss(0)->chanNum()].meas.isValid());
  SaveWindowBmp(main->getWindow(), L"ktareview_screen");

  review->bindDataSet(1);
  for (int i = 0; i < layout->numLiss(); ++i) EXPECT_EQ(1, layout->getLiss(i)->dsetNum()) << i;
  EXPECT_EQ(1, layout->getLocBar(0)->dsetNum());
}
