// The status lines a data set writes into the main window's message area when
// it scrolls, marks a range or refuses a point.
#include "basistest.h"
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

static TestApplication app("Data Set Status");

namespace {
class Main : public JMainWin {
public:
  Main() : JMainWin(L"Status") {}
};

// Both distances get the same value, so the results do not depend on which of them is used.
Landmark Land(wchar_t const *name, float distance, int point) {
  Landmark l;
  l.name = name;
  l.type = L"TSP";
  l.leg = 1;
  l.dist = l.comp_dist = distance;
  l.loc_index = point;
  return l;
}

class StatusLines : public ::testing::Test {
protected:
  Main *main = nullptr;
  JMessageWin *area = nullptr;
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(40, 40, 760, 120, true);
    main = new Main;
    main->init(nullptr, &list);
    main->addMessageWin(30, SIDE_RIGHT); // 1
    main->addMessageWin(24, SIDE_RIGHT); // 2
    app.setMainWindow(main);
    main->configureAll(false);
    main->show(true);
    Settle();
    area = main->getMessageWin();
  }
  // The application lets go of the window before it is deleted; pumping afterwards keeps leftover
  // messages out of the next test.
  void TearDown() override {
    app.setMainWindow(nullptr);
    delete main;
    PumpPending();
  }
  std::string line(int field) { return Narrow(static_cast<wchar_t *>(area->field(field)->getText())); }
};
} // namespace

TEST_F(StatusLines, ScrollingShowsTheCentreAndTheSpeed) {
  LoadTreeTypes();
  ScopedValue<int> minimum(Optn.minSamplesPerInch, 30);
  DataSet ds(1);
  // The landmarks are 10 apart in distance and 100 in samples, which gives 10.0 samples per inch,
  // below the option's 30. At 2000 samples a second the speed is 2000 / 10 = 200. Delta is 150 -
  // 100 = 50 samples from the null point, and dt is 50 / 2000 = 0.025.
  ds.header.num_sample = 1000;
  ds.header.sample_rate = 2000;
  ds.landmarks.add(Land(L"01H", 10, 100));
  ds.landmarks.add(Land(L"02H", 20, 200));
  ds.null_point = 100;
  ds.scrollTo(150, 0);
  PumpPending();
  EXPECT_EQ("Dset 2 Liss=101 Center=   150 Delta=  50 dt=0.025", line(0));
  EXPECT_EQ("Speed=200.00 SPI=10.0", line(2));
  EXPECT_EQ(RGB(255, 0, 0), area->field(2)->getBackground()) << "fewer samples per inch than the option asks";
  SaveWindowBmp(main->getWindow(), L"dataset_status_lines");

  // Three samples before 02H at 200; at 10 samples per inch that is -0.30.
  ds.center_point = 197;
  ds.computeLoc();
  ds.setFromLoc();
  PumpPending();
  EXPECT_EQ("From 02H  -0.30 to ---", line(0));

  // A count other than 0 makes field 2 show the samples acquired in place of the speed.
  ds.acq_count = 4321;
  ds.scrollTo(10, 0);
  PumpPending();
  EXPECT_EQ("Samples=4,321", line(2)) << "during acquisition";
}
