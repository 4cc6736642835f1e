// Validation of a configuration before it goes to the acquisition: the first
// failing check shows in the message area of a real window, in the error
// colours, in the order time, rate, channels.
#include <veld200/veld200config.h>
#include <veld200/virtexmemory.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <testsupport/boxes.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Built before the tests run and shared by them; the fixture lends it a main window for the length
// of each test.
static TestApplication app("VELD-200 Validate Test");

namespace {

// Opens the first message field to the tests, as text to compare and as a window whose pixels can
// be counted.
class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"VELD-200") {}
  std::string message() { return Narrow(getMessageWin()->field(0)->getText()); }
  HWND messageField() { return getMessageWin()->field(0)->getWindow(); }
};

class Validate : public ::testing::Test {
protected:
  // The window is initialised, laid out and shown before the application learns of it. Settle()
  // comes last, so a test starts with a window that is ready.
  void SetUp() override {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 420, 60, true);
    owner = new Owner;
    owner->init(nullptr, &list);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
  }
  // The application lets go of the window before it is deleted, so it is not left with a dangling
  // pointer; messages still queued are pumped afterwards.
  void TearDown() override {
    app.setMainWindow(nullptr);
    delete owner;
    PumpPending();
  }
  Owner *owner = nullptr;
};

// One slot of 10 kHz on coil 1 at a rate the slot fits into.
Veld200Config Fitting() {
  Veld200Config c;
  c.dynamic_gain = false;
  c.slots[0].slices[0].freq = 10000;
  c.slots[0].slices[0].coil_on[0] = true;
  return c;
}

} // namespace

TEST_F(Validate, TheFirstFailingCheckShowsInTheMessageArea) {
  // Sets the flags directly, without computing an image. Each case clears one more failure, and
  // the message moves on to the next check, which proves the order.
  struct Case {
    char const *what;
    bool timeOk, rateOk;
    int channels;
    char const *message;
  } const cases[] = {
      {"all fail", false, false, 0, "(16-1011) Time used is invalid."},
      {"rate and channels", true, false, 0, "(16-1012) Sample rate is too high."},
      {"no channel", true, true, 0, "(16-1013) Must have at least one channel."},
  };
  for (Case const &c : cases) {
    owner->clearMessageWin();
    Veld200Config cfg;
    cfg.time_ok = c.timeOk;
    cfg.rate_ok = c.rateOk;
    cfg.num_chan = c.channels;
    EXPECT_FALSE(cfg.validate(owner)) << c.what;
    EXPECT_EQ(c.message, owner->message()) << c.what;
  }
  PumpPending();
  SaveWindowBmp(owner->getWindow(), L"veld200_validate");
  // The last case's message is still on show. The threshold is loose, so the result does not hang
  // on the exact size of the field.
  EXPECT_GT(CountWindowPixels(owner->messageField(), RGB(255, 0, 0)), 100) << "the error's red field";
}

// validate() judges by the stored flags, so a changed setting counts once compute() has run again.
// The channel count is separate and comes from countChannels().
TEST_F(Validate, TheFlagsOfTheLastImageDecide) {
  Veld200Config cfg = Fitting();
  VirtexMemory image;
  image.compute(cfg, false, true);
  cfg.countChannels();
  EXPECT_TRUE(cfg.validate(owner));
  EXPECT_EQ("", owner->message());

  cfg.sample_rate = 20000; // 50 us: one sample takes 152 us
  image.compute(cfg, false, true);
  EXPECT_FALSE(cfg.validate(owner));
  EXPECT_EQ("(16-1011) Time used is invalid.", owner->message());

  Veld200Config empty;
  image.compute(empty, false, true);
  empty.countChannels();
  EXPECT_FALSE(empty.validate(owner));
  EXPECT_EQ("(16-1013) Must have at least one channel.", owner->message());
  EXPECT_FALSE(empty.validate(nullptr)) << "without a window the check still fails";
}
