// The VELD-200 tester without an instrument: its type, the configuration a
// new tester loads, the address in the registry, the channel layout announced
// to the host, the configuration announced only once it passes its checks,
// air detection, copying, and the motor words of a speed.
#include "veld200host.h"
#include <veld200/veld200options.h>
#include <tavik/jregistry.h>
#include <tavik/tavik.h>
#include <testsupport/currentdir.h>

using namespace veld200test;

namespace {

// The data sets belong to the suite and not to one test, so a header or samples left in Dset[0]
// are still there when the next test starts. Each test that reads Dset[0] therefore applies a
// configuration of its own first.
class TesterSlots : public testing::Test {
protected:
  Host host;
  BoxRecorder boxes;
  static void SetUpTestSuite() { DataSet::init(); }
  static void TearDownTestSuite() { DataSet::freeAll(); }
};

// Probes count from 0 here: index 2 gets the file probe3.cfg. The name has to be in Veld200Opt
// before MakeTester runs, because the new tester loads its configuration while it is being made.
TEST_F(TesterSlots, TheTypeIsRegisteredWithTheMotorAndMakesTestersWithTheirProbesConfiguration) {
  ASSERT_TRUE(TesterType::TypeExists(JString(L"VELD-200")));
  // The place of a type in the list depends on what else is registered, so the index is looked up
  // by name.
  for (int i = 0; i < TesterType::NumType(); ++i)
    if (TesterType::GetName(i) == JString(L"VELD-200")) {
      EXPECT_TRUE(TesterType::DoesRpc(i));
    }
  Veld200Config stored = TestConfig(3000);
  // A folder left by an earlier run makes CreateDirectoryW fail, which does no harm, so its result
  // is ignored. The outer folder must come first, as one call makes one level.
  CreateDirectoryW(L"tester_configs", nullptr);
  CreateDirectoryW(L"tester_configs\\VELD-200", nullptr);
  ASSERT_TRUE(stored.store(JString(L"tester_configs\\VELD-200\\probe3.cfg"), true));
  Veld200Opt.setConfigName(2, JString(L"tester_configs\\VELD-200\\probe3.cfg"));
  Tester *made = TesterType::MakeTester(JString(L"VELD-200"), 2, &host);
  ASSERT_NE(nullptr, made);
  auto *t = dynamic_cast<Veld200Tester *>(made);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(2, t->probeNum());
  EXPECT_EQ(3000, t->config.sample_rate);
  EXPECT_EQ(JString(L"tester_configs\\VELD-200\\probe3.cfg"), t->getConfigName());
  EXPECT_TRUE(host.configs.empty()); // loading announces nothing
  delete made;
  // Veld200Opt outlives this test. With the name still set, a later tester for probe 2 would load
  // this file.
  Veld200Opt.setConfigName(2, JString());
}

TEST_F(TesterSlots, TheRegistryNamesTheAddressAndWithoutItTheFactoryAddressStays) {
  for (int p = 0; p < 4; ++p) { // what an earlier run of this test left
    JString old;
    old.set("%U\\VELD-200 %d", CONFIG_SUBKEY, p);
    RegDeleteKeyW(HKEY_CURRENT_USER, old);
  }
  Veld200Tester fresh(3, &host);
  JString key;
  key.set("%U\\VELD-200 3", CONFIG_SUBKEY);
  EXPECT_EQ(key, fresh.registryKey());
  EXPECT_EQ(JString(veld200wire::FACTORY_ADDRESS), fresh.address);
  EXPECT_EQ(veld200wire::TCP_PORT, fresh.port);

  fresh.address = L"127.0.0.7";
  fresh.storeAddress();
  // Read back through a separate JRegistry, so that the key and the value name are checked on
  // their own and not just as something the tester can read again.
  JRegistry r;
  r.openKey(HKEY_CURRENT_USER, key);
  JString value;
  r.loadValue(L"TCP_ADDR", &value);
  EXPECT_EQ(JString(L"127.0.0.7"), value);
  // No load is called: the constructor itself takes the stored address from the key of its probe.
  Veld200Tester again(3, &host);
  EXPECT_EQ(JString(L"127.0.0.7"), again.address);

  // A key without the value keeps the factory address.
  JRegistry other;
  JString key2;
  key2.set("%U\\VELD-200 1", CONFIG_SUBKEY);
  // Probe 1 had its key deleted above, so the new key holds nothing but OTHER. This is a different
  // path from a missing key, and neither of them may raise a box.
  other.createKey(HKEY_CURRENT_USER, key2);
  other.storeValue(L"OTHER", JString(L"x"));
  Veld200Tester noValue(1, &host);
  EXPECT_EQ(JString(veld200wire::FACTORY_ADDRESS), noValue.address);
  EXPECT_EQ(0u, boxes.count());
}

// Bit-32 mode, one used slot with one used slice on coils 1 and 3, and RMS channels.
TEST_F(TesterSlots, FillHeaderAnnouncesChannelsNameRateAndScanSize) {
  Veld200Tester t(0, &host);
  Veld200Config &c = t.config;
  c.sample_rate = 1500;
  c.bit32_mode = true;
  c.use_rms_chans = true;
  c.slots[4].slices[1].freq = 250000.7;
  // Coil indices count from 0 and announced coils from 1, so 0 and 2 become 1 and 3. Slot 4 is
  // announced as 4.
  c.slots[4].slices[1].coil_on[0] = c.slots[4].slices[1].coil_on[2] = true;
  wchar_t here[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, here);
  // The name is given as a full path inside the current folder; the header must carry it relative
  // to that folder.
  c.name = JString((std::wstring(here) + L"\\tester_configs\\VELD-200\\rms.cfg").c_str());
  TolvaranHeader h;
  t.fillHeader(h);
  EXPECT_EQ(JString(L"tester_configs\\VELD-200\\rms.cfg"), h.config_name);
  EXPECT_EQ(1500u, h.sample_rate);
  EXPECT_EQ(32u, h.bytes_per_sample);
  // Two coils give two data channels and two RMS channels. At 8 bytes each, 4 * 8 = 32 bytes make
  // a scan, which is why the offsets below step by 8.
  EXPECT_EQ(32, t.scanSize());
  ASSERT_EQ(4u, h.num_chan);
  struct Expected {
    int type, offset, coil;
    uint32_t freq;
  } const expected[] = {{CHAN_DATA32, 0, 1, 250000}, {CHAN_DATA32, 8, 3, 250000}, {CHAN_RMS, 16, 1, 0},
                        {CHAN_RMS, 24, 3, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].type, h.chan[i].type);
    EXPECT_EQ(expected[i].offset, h.chan[i].offset);
    EXPECT_EQ(expected[i].coil, h.chan[i].tester_coil);
    EXPECT_EQ(expected[i].freq, h.chan[i].freq);
    EXPECT_EQ(4, h.chan[i].slot);
  }

  // applyConfig gives the same layout to two receivers, the host's callback and the data set of
  // the tester's probe, here Dset[0].
  t.applyConfig();
  ASSERT_EQ(1u, host.configs.size());
  EXPECT_EQ(32u, host.configs[0].bytes_per_sample);
  EXPECT_EQ(32u, Dset[0]->header.bytes_per_sample);
}

// The configuration dialog announces the layout at its OK (its own tests); a
// configure without the panel's toggle set opens nothing and announces nothing.
TEST_F(TesterSlots, ConfigureWithoutItsToggleOpensNoDialog) {
  Veld200Tester t(0, &host);
  t.config = TestConfig();
  EXPECT_FALSE(t.configure(nullptr, nullptr));
  EXPECT_TRUE(host.configs.empty());
}

TEST_F(TesterSlots, AirDetectionTakesTwoPointsOfTheAirChannelAndStoresTheConfiguration) {
  InTempFolder folder;
  CreateDirectoryW(L"tester_configs", nullptr);
  Veld200Tester t(0, &host);
  t.config = TestConfig();
  t.applyConfig();
  DataSet &ds = *Dset[0];
  ds.setConfig(ds.header, 100);
  ds.header.num_sample = 100;
  // Channel 1 is written to below, so it must exist before its samples are touched.
  ASSERT_GT(ds.numRawChan(), 1);
  t.config.air_chan = 1;
  t.config.name = L"tester_configs\\air.cfg";
  ds.chans[1][10] = JPoint<int>(100, 200);
  ds.chans[1][20] = JPoint<int>(400, 600);

  // A threshold is taken only when both points lie within the 100 samples and an air channel is
  // set. The steps lack in turn the second point, a position in range (120) and the channel; the
  // last one has everything.
  struct Step {
    int first, position;
    int air_chan;
    bool taken;
  } const steps[] = {{1, 10, 1, false}, {0, 120, 1, false}, {0, 20, -1, false}, {0, 20, 1, true}};
  for (Step const &s : steps) {
    SCOPED_TRACE(s.position);
    t.config.air_chan = s.air_chan;
    // Set again before each step, so that 1000 afterwards means the step left the threshold alone.
    t.config.air_thresh = 1000;
    t.setAirDetect(s.first, s.position);
    // The position is remembered even when nothing is taken from it, as with 120 in the second
    // step.
    EXPECT_EQ(s.position, s.first ? t.air_first : t.air_second);
    EXPECT_EQ(s.taken ? 100 : 1000, t.config.air_thresh);
  }
  // The air volts are those of the first point, (100, 200), and not a mean of the two.
  EXPECT_EQ(100, t.config.air_volts.x);
  EXPECT_EQ(200, t.config.air_volts.y);
  Veld200Config stored;
  stored.name = L"tester_configs\\air.cfg";
  // The test never calls store, so a file that loads shows that setAirDetect wrote the
  // configuration itself.
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(100, stored.air_thresh);
}

TEST_F(TesterSlots, ACopyTakesTheConfigurationAddressAndMotorAndTheDialogPointsItAtItself) {
  Veld200Tester t(1, &host);
  t.config = TestConfig(2500);
  t.address = L"127.0.0.8";
  t.port = 4000;
  t.cal_mode = true;
  t.air_first = 5;
  RpcMotorParam motor;
  motor.maxRpm = 600;
  t.setRpcMotorParam(motor);
  // The tester is off, so the speed is kept for later and rpc_changed stays false; the copy must
  // take over both.
  t.updateRpcSpeed(200);
  // Made for another probe and without callbacks, so that probe 1 can only have come from the
  // assignment.
  Veld200Tester copy(0, nullptr);
  copy = t;
  Host other;
  copy.setCallbacks(&other);
  EXPECT_EQ(1, copy.probeNum());
  EXPECT_EQ(2500, copy.config.sample_rate);
  EXPECT_EQ(JString(L"127.0.0.8"), copy.address);
  EXPECT_EQ(4000, copy.port);
  EXPECT_TRUE(copy.cal_mode);
  EXPECT_EQ(5, copy.air_first);
  EXPECT_EQ(600, copy.rpc.maxRpm);
  EXPECT_EQ(200, copy.rpm());
  EXPECT_FALSE(copy.rpc_changed); // off: changes are only remembered
  copy.config.sample_rate = 10;
  EXPECT_EQ(2500, t.config.sample_rate);
  EXPECT_EQ(&other, copy.getCallbacks());
  EXPECT_EQ(&host, t.getCallbacks());
}

// At factor 1 full speed gives 2867, and 100 of 300 RPM a third of it, 956. Factor 2 would give
// about 5734 and is held at 4095. A speed above the maximum is refused with both words 0, while a
// negative one is accepted as standing still and keeps its irComp of 12.
TEST(RpcWords, ASpeedBecomesTheDacWordOfItsShareOfTheMotorsVolts) {
  RpcMotorParam motor; // 300 RPM at most, 7 V, factor 1
  motor.irComp = 12;
  struct Case {
    int rpm;
    double factor;
    bool ok;
    int dac;
  } const cases[] = {{0, 1, true, 0},        {100, 1, true, 956},   {300, 1, true, 2867},
                     {300, 2, true, 4095}, {301, 1, false, 0}, {-20, 1, true, 0}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.rpm);
    motor.calFactor = c.factor;
    RpcWords w = RpcWordsFor(c.rpm, motor);
    EXPECT_EQ(c.ok, w.ok);
    EXPECT_EQ(c.dac, w.dac);
    EXPECT_EQ(c.ok ? 12 : 0, w.ir);
  }
  // The share of a maximum of 0 cannot be divided out: speed 1 exceeds the maximum and is refused,
  // and speed 0 has to give 0 without the division.
  motor.maxRpm = 0; // a motor without a maximum turns nothing
  EXPECT_FALSE(RpcWordsFor(1, motor).ok);
  EXPECT_EQ(0, RpcWordsFor(0, motor).dac);
}

} // namespace
