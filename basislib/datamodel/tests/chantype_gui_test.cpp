// The channel types' pages of the set-up dialog on a real tab window: one
// page per type in registry order, the RAW page's count, and the DIFF page
// adding the difference of two channels to the shown data set.
#include "basistest.h"
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtabwin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("Channel Type Pages");

namespace {
class Main : public JMainWin {
public:
  Main() : JMainWin(L"Set-up pages") {}
};

// Both messages go straight to the control with SendMessageW, which returns after the window
// procedure has handled them, so no real cursor or focus is involved. The pump then dispatches
// whatever the click posted, before the caller checks the result.
void Click(JWindow *w) {
  SendMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpPending();
}

class ChanTypePages : public ::testing::Test {
protected:
  WithDataSets sets;
  Main *main = nullptr;
  JTabWin *tabs = nullptr;

  void SetUp() override {
    RegisterToolkitClasses();
    DataSet *ds = Dset[0];
    ds->chans.clear();
    ds->header.num_sample = 100;
    ds->header.num_data_chan = 2;
    // Channel 0 runs at 200000 and channel 1 at 400000. At sample i they hold x = 10i and 20i but
    // the same y = -4i, so a difference of the two keeps a slope in x and cancels to zero in y.
    for (int c = 0; c < 2; ++c) {
      Channel &ch = ds->chans.add(Channel(L"RAW"));
      ch.number = ch.type_number = c;
      ch.freq = 200000 * (c + 1);
      ch.setNumPoint(100);
      for (int i = 0; i < 100; ++i) ch.points[i] = JPoint<int>(10 * i * (c + 1), -4 * i);
    }
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 420);
    list.add(WA_CLIENT_HEIGHT, 220);
    main = new Main;
    main->init(nullptr, &list);
    JArgList none;
    tabs = MakeTabWin(main->mainForm(), &none);
    main->mainForm()->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    ChanType::chanMainAll(tabs);
    for (int i = 0; i < ChanType::numChanType(); ++i) ChanType::setDataSet(i, ds);
    main->configureAll(false);
    main->show(true);
    Settle();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the window and its pages go
    // while the data sets they show still exist.
    delete main;
    PumpPending();
  }
};
} // namespace

TEST_F(ChanTypePages, OnePagePerTypeInRegistryOrder) {
  ASSERT_EQ(ChanType::numChanType(), tabs->numChild());
  for (int i = 0; i < ChanType::numChanType(); ++i)
    EXPECT_EQ(ChanType::chan_type[i].name, tabs->getTab(i)->name) << i;
  JWindow *rawPage = tabs->child(0);
  ASSERT_EQ(1, rawPage->numChild());
  EXPECT_EQ(JString(L"2 raw channels from the data file; no coefficients."),
            static_cast<JLabel *>(rawPage->child(0))->getText());
  SaveWindowBmp(main->getWindow(), L"chantype_raw_page");
}

TEST_F(ChanTypePages, TheDiffPageAddsADifferenceChannel) {
  // The page is found by its name, so other types may be registered around it. The -1 survives if
  // no tab matches, and the assertion then stops the test before it serves as an index.
  int page = -1;
  for (int i = 0; i < tabs->numChild(); ++i)
    if (tabs->getTab(i)->name == L"DIFF") page = i;
  ASSERT_GE(page, 0);
  tabs->setCurTab(page, false);
  Settle();
  JWindow *form = tabs->child(page);
  ASSERT_EQ(4, form->numChild());
  auto *first = static_cast<JRangeBtn<int> *>(form->child(0));
  auto *second = static_cast<JRangeBtn<int> *>(form->child(1));
  auto *gain = static_cast<JRangeBtn<int> *>(form->child(2));
  EXPECT_EQ(2, first->max) << "the channels of the shown data set";
  // The buttons count channels from 1, so this asks for chans[1] minus chans[0] at 50 percent. At
  // sample 33 that is (660 - 330) / 2 = 165 in x and -132 + 132 = 0 in y.
  first->setValue(2);
  second->setValue(1);
  gain->setValue(50);
  Click(form->child(3));
  DataSet *ds = Dset[0];
  ASSERT_EQ(3, ds->numChan());
  Channel const &d = ds->chans[2];
  EXPECT_EQ(JString(L"DIFF"), d.type_name);
  EXPECT_EQ(JString(L"D2-1"), d.getChanLabel(CHAN_NAME_SHORT));
  EXPECT_EQ(400000, d.freq) << "the first source's frequency";
  for (int i = 0; i < 100; i += 33) EXPECT_EQ(JPoint<int>(5 * i, 0), d.points[i]) << i;
  // The three channels have just two distinct frequencies, so a count of 3 shows that the new
  // channel does not join the RAW channel at 400000 but forms its own group.
  EXPECT_EQ(3, ds->numGroup());
  SaveWindowBmp(main->getWindow(), L"chantype_diff_page");
}
