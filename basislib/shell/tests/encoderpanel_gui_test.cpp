// The encoder panel on a real window beside an acquisition panel: counts and
// positions at the data set's position, nulling with the middle button,
// stepping the position (which sets the scale), the warning at the null
// point, and positions beyond the samples that change nothing.
#include "acqfixture.h"
#include <basislib/encoderpanel.h>
#include <tavik/jlabel.h>
#include <testsupport/screenshot.h>

static TestApplication app("Encoder Panel Test");

namespace {

class EncoderPanelGui : public AcqPanelWindow {
protected:
  EncoderPanel *enc = nullptr;

  // Data set 0 with n samples whose encoder counts 3 a sample (the simulated tester's encoder).
  void makeData(int n) {
    makePanel(1, 1000);
    enc = MakeEncoderPanel(main->mainForm(), nullptr, panel, 0, 1);
    extras.push_back(enc);
    main->mainForm()->attachForm(enc, SIDE_LEFT, SIDE_TOP);
    main->mainForm()->attach(panel, SIDE_TOP, enc); // below the readout, which the picture shows
    main->configureAll(false);
    DataSet &ds = *Dset[0];
    ds.setBufferSizes(n);
    ds.header.num_sample = static_cast<uint32_t>(n);
    ASSERT_EQ(1, ds.encoder_chans.getCount());
    for (int i = 0; i < n; ++i) ds.encoder_chans[0].counts[i] = i * simtester::ENCODER_COUNTS_PER_SAMPLE;
  }
  void at(int point) {
    Dset[0]->center_point = point;
    enc->scrollTo(0);
  }
  std::string count() const { return Narrow(enc->rows[0].count->getText()); }
  std::string position() const { return Narrow(enc->rows[0].position->getText()); }
  void press(JLabel *label, int button, int modifiers = 0) {
    MouseEvent e;
    e.kind = Event::MOUSE_PRESS | button;
    e.modifiers = modifiers;
    if (label == enc->rows[0].count)
      enc->countMouseHandler(label, &e);
    else
      enc->positionMouseHandler(label, &e);
  }
};

TEST_F(EncoderPanelGui, CountsAndPositionsFollowTheDataSet) {
  makeData(2000);
  EXPECT_EQ("ENC 1", Narrow(enc->rows[0].name->getText()));
  at(1000);
  EXPECT_EQ("  3,000", count());
  EXPECT_EQ("   3.000", position());
  SaveWindowBmp(main->getWindow(), L"encoderpanel");
  at(5000); // beyond the samples
  EXPECT_EQ("  3,000", count());
  EXPECT_EQ("   3.000", position());
}

TEST_F(EncoderPanelGui, TheMiddleButtonNullsAndTheOthersStepThePosition) {
  makeData(2000);
  at(500);
  press(enc->rows[0].count, Event::MOUSE_MIDDLE);
  EXPECT_EQ(1500, enc->rows[0].null_count);
  EXPECT_EQ("      0", count());
  at(1333); // 2499 counts from the null
  EXPECT_EQ("   2.499", position());
  press(enc->rows[0].position, Event::MOUSE_LEFT);
  EXPECT_EQ("   2.500", position());
  EXPECT_DOUBLE_EQ(2499 / 2.5, enc->rows[0].scale);
  press(enc->rows[0].position, Event::MOUSE_LEFT, Event::MODIFIER_SHIFT | Event::MODIFIER_CONTROL);
  EXPECT_EQ("   3.500", position());
  press(enc->rows[0].position, Event::MOUSE_MIDDLE);
  EXPECT_EQ("   0.001", position());
  EXPECT_DOUBLE_EQ(2499 / 0.001, enc->rows[0].scale);
}

TEST_F(EncoderPanelGui, ThePositionCannotBeSetAtTheNullPoint) {
  makeData(2000);
  at(700);
  press(enc->rows[0].count, Event::MOUSE_MIDDLE);
  BoxRecorder boxes;
  press(enc->rows[0].position, Event::MOUSE_LEFT);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Cannot set position at the null point.", boxes.lastText());
  EXPECT_DOUBLE_EQ(1000.0, enc->rows[0].scale);
}

} // namespace
