// One frequency sweep measured on the instrument: the sweep's image sent on a
// connection of its own, the stream started at one scan a block, and one
// sample read for every frequency of the sweep.
#include <veld200/freqsweep.h>
#include <veld200/veld200header.h>
#include <veld200/veld200tester.h>
#include <socket/jsocket.h>
#include <vector>

std::vector<SweepPoint> FreqSweep::measure() {
  SweepPlan plan = PlanSweep(settings);
  VirtexMemory image = SweepImage(plan);
  SampleLayout layout = image.sampleLayout();
  std::vector<SweepPoint> points(plan.points());
  for (int k = 0; k < plan.points(); ++k) points[k].freq = plan.frequency(k);
  std::vector<uint8_t> sample(layout.bytes_per_sample > 0 ? layout.bytes_per_sample : 1);
  JWindow *top = getTopLevel();
  JSocket s;
  try {
    tester->connect(s);
    tester->writeImage(s, image);
    tester->writeMode(s, true, 1);
    for (int k = 0; k < plan.points(); ++k) {
      Veld200Header h;
      h.receive(s);
      if (h.command == veld200wire::CMD_DATA_BLOCK) {
        s.sread(sample.data(), static_cast<int>(sample.size()));
        ReadSweepSample(sample.data(), static_cast<int>(sample.size()), layout, points[k]);
      }
      top->mshow_progress(0, (k + 1) * 100.0 / plan.points());
    }
    s.disconnectHost();
  } catch (JSocketException &e) {
    e.showError(top, "could not read values");
  }
  // The instrument holds the sweep's image now, not the configuration.
  tester->config.config_unsent = true;
  return points;
}
