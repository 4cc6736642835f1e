// Two tubes acquired through the VELD-100 plug-in from the acquisition panel
// of a test layout, with the simulated instrument: the probe's configuration
// named in "veld-100.opt", its address in the registry, the dialog's OK
// announcing the layout, and each tube's data file holding the instrument's
// scans from its first, byte for byte.
#include "../../testing/acqlayout.h"
#include <veld100/veld100config.h>
#include <veld100/veld100options.h>
#include <simclient/simcontrol.h>
#include <tavik/jregistry.h>
#include <tavik/tavik.h>

static TestApplication app("VELD-100 Acquisition Test");

namespace {

wchar_t const CONFIG_NAME[] = L"tester_configs\\VELD-100\\acquire.cfg";
int const RATE = 500;
int const CAL = 81;

class Veld100Acquisition : public AcqLayoutTest {
protected:
  SimControl sim{"veld100_acquire"};

  // What the plug-in reads when it loads and when it makes the probe's tester.
  void prepareProject() {
    Veld100Config c;
    c.sample_rate = RATE;
    c.slots[0].drive[0].freq = 20000;
    c.slots[0].coil_on[0] = c.slots[0].coil_on[1] = 1;
    c.slots[2].drive[0].freq = 4000;
    c.slots[2].coil_on[5] = 1;
    c.countChannels();
    ASSERT_TRUE(c.store(JString(CONFIG_NAME)));
    Veld100Options options;
    options.setConfigName(0, JString(CONFIG_NAME));
    ASSERT_TRUE(options.store());
    JRegistry registry;
    JString key;
    key.set("%U\\VELD-100 0", CONFIG_SUBKEY);
    registry.createKey(HKEY_CURRENT_USER, key);
    registry.storeValue(L"TCP_ADDR", JString(sim.address().c_str()));
  }
};

} // namespace

TEST_F(Veld100Acquisition, TwoTubesFromTheTestLayoutsPanel) {
  ASSERT_TRUE(sim.available());
  ASSERT_TRUE(sim.reset());
  ASSERT_NO_FATAL_FAILURE(prepareProject());
  ASSERT_NO_FATAL_FAILURE(makeScreen(L"VELD-100"));
  EXPECT_EQ(JString(CONFIG_NAME), panel->tester[0]->getConfigName()) << "named by the option file";
  dialogShot = L"veld100_acquire_dialog";
  ASSERT_TRUE(configureWithOk());
  openCal(CAL);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Tube t = acquire(3, 7 + round, 700, round == 0 ? L"veld100_acquire" : nullptr);
    EXPECT_EQ(JString(CONFIG_NAME), t.header.config_name);
    EXPECT_EQ(static_cast<uint32_t>(RATE), t.header.sample_rate);
    ASSERT_EQ(3u, t.header.num_chan);
    EXPECT_EQ(20000u, t.header.chan[1].freq);
    EXPECT_EQ(6, t.header.chan[2].tester_coil);
    EXPECT_EQ(12u, t.header.bytes_per_sample);
    EXPECT_EQ(3u, t.header.row);
    EXPECT_EQ(static_cast<uint32_t>(7 + round), t.header.col);
    ASSERT_GE(t.samples(), static_cast<size_t>(TESTER_BLOCK_SCANS)) << "at least a block of the 0.7 s";
    size_t at = t.sampleStart();
    for (uint32_t s = 0; s < t.samples(); ++s)
      for (int c = 0; c < 3; ++c)
        for (int part = 0; part < 2; ++part, at += 2) {
          int16_t v = static_cast<int16_t>(t.bytes[at] | (t.bytes[at + 1] << 8));
          ASSERT_EQ(veld100::SimValue(s, c, part), v) << "sample " << s << " channel " << c;
        }
  }
  EXPECT_EQ(2, Dset[0]->cal.numEntry());
}
