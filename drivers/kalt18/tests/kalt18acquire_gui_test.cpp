// Two tubes acquired through the 18-series plug-in from the acquisition panel
// of a test layout, on the GPIB layer's simulated bus: the probe's
// configuration named in "kalt18.opt", the interface chosen by the dialog as
// it shows and its OK announcing the layout, and each tube's data file
// holding the instrument's scans from its first, every value's bytes
// exchanged, byte for byte.
#include "../../testing/acqlayout.h"
#include <kalt18/kalt18config.h>
#include <kalt18/kalt18options.h>
#include <gpib/gpibsim.h>

static TestApplication app("KALT-18 Acquisition Test");

namespace {

wchar_t const CONFIG_NAME[] = L"tester_configs\\kalt18\\acquire.cfg";
int const CAL = 82;

class Kalt18Acquisition : public AcqLayoutTest {};

} // namespace

TEST_F(Kalt18Acquisition, TwoTubesFromTheTestLayoutsPanel) {
  ASSERT_EQ(0, GpibSimScript("reset"));
  Kalt18Config c;
  c.sample_rate = 500;
  c.freqs[0] = {100, 0x01};
  c.freqs[1] = {250, 0x12};
  c.freqs[2] = {100, 0x00};
  c.freqs[3] = {40, 0x40};
  c.drivers[1].mode = 2;
  ASSERT_TRUE(c.store(JString(CONFIG_NAME), true));
  Kalt18Options options;
  options.setConfigName(0, JString(CONFIG_NAME));
  ASSERT_TRUE(options.store());

  ASSERT_NO_FATAL_FAILURE(makeScreen(L"KALT-18"));
  EXPECT_EQ(JString(CONFIG_NAME), panel->tester[0]->getConfigName()) << "named by the option file";
  dialogShot = L"kalt18_acquire_dialog";
  ASSERT_TRUE(configureWithOk());
  openCal(CAL);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Tube t = acquire(4, 2 + round, 700, round == 0 ? L"kalt18_acquire" : nullptr);
    EXPECT_EQ(JString(CONFIG_NAME), t.header.config_name);
    EXPECT_EQ(500u, t.header.sample_rate);
    ASSERT_EQ(4u, t.header.num_chan);
    EXPECT_EQ(250000u, t.header.chan[1].freq);
    EXPECT_EQ(2, t.header.chan[1].tester_coil);
    EXPECT_EQ(2, t.header.chan[1].coil_mode);
    EXPECT_EQ(500, t.header.chan[3].span);
    EXPECT_EQ(16u, t.header.bytes_per_sample);
    ASSERT_GE(t.samples(), static_cast<size_t>(TESTER_BLOCK_SCANS)) << "at least a block of the 0.7 s";
    size_t at = t.sampleStart();
    for (uint32_t s = 0; s < t.samples(); ++s)
      for (int ch = 0; ch < 4; ++ch)
        for (int part = 0; part < 2; ++part, at += 2) {
          int16_t v = static_cast<int16_t>(t.bytes[at] | (t.bytes[at + 1] << 8));
          ASSERT_EQ(gpibsim::GpibSimValue(s, ch, part), v) << "sample " << s << " channel " << ch;
        }
  }
  EXPECT_EQ(2, Dset[0]->cal.numEntry());
  GpibSimScript("reset");
}
