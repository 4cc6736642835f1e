// The VELD-200 configuration of the demo's probes, named for all four probes
// in "config\test\veld-200.opt": "tester_configs\VELD-200\bobbin.cfg", a
// bobbin probe's differential coil 1 and absolute coil 2 at 400, 200, 100 and
// 25 kHz in one slot (dynamic gain on, 2 dB input gain), 2000 samples a
// second, with the sample index. The Acquire screen's tester announces it
// with its CONFIG button; scripts/run starts a simulated VELD-200 per probe.
#include "demoproject.h"
#include <veld200/veld200options.h>
#include <veld200/virtexmemory.h>

namespace {

wchar_t const CONFIG_FILE[] = L"tester_configs\\VELD-200\\bobbin.cfg";
double const FREQS[] = {400000, 200000, 100000, 25000};

Veld200Config Bobbin() {
  Veld200Config c;
  c.sample_rate = 2000;
  c.use_index_chan = true;
  c.coils[0].mode = VELD_COIL_DIF;
  c.coils[0].name = L"DIFF";
  c.coils[1].mode = VELD_COIL_ABS;
  c.coils[1].name = L"ABS";
  Veld200Slot &slot = c.slots[0];
  slot.gain_index[0] = slot.gain_index[1] = 4;
  for (int j = 0; j < 4; ++j) {
    Veld200Slice &s = slot.slices[j];
    s.freq = FREQS[j];
    s.freq_unit = 1000;
    s.driver = 0;
    s.drive_gain = 0.2; // four slices on one driver stay within full scale
    s.coil_on[0] = s.coil_on[1] = true;
  }
  c.view.slices_shown = 4;
  c.countChannels();
  return c;
}

} // namespace

DEMO_PART(66, "VELD-200 configuration") {
  DemoMakeDir(L"tester_configs\\VELD-200");
  Veld200Config config = Bobbin();
  VirtexMemory image;
  image.compute(config, true, true);
  if (!config.validate(nullptr) || config.explanation != JString(L"No Errors"))
    DemoFail("the VELD-200 configuration does not pass its checks");
  if (!config.store(JString(CONFIG_FILE), true)) DemoFail("cannot write the VELD-200 configuration");
  Veld200Options options;
  for (int p = 0; p < Veld200Options::NUM_PROBE; ++p) options.setConfigName(p, JString(CONFIG_FILE));
  if (!options.store()) DemoFail("cannot write the VELD-200 options");
}
