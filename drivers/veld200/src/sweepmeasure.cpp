// One frequency sweep measured on the instrument: the sweep's image sent on a
// connection of its own, the stream started at one scan a block, and one
// sample read for every frequency of the sweep.
#include <veld200/freqsweep.h>
#include <veld200/veld200header.h>
#include <veld200/veld200tester.h>
#include <socket/jsocket.h>
#include <vector>

void MeasureSweep(Veld200Tester &tester, SweepPlan const &plan, std::vector<SweepPoint> &points,
                  std::function<void(int point)> const &progress) {
  VirtexMemory image = SweepImage(plan);
  SampleLayout layout = image.sampleLayout();
  points.assign(static_cast<size_t>(plan.points()), SweepPoint());
  for (int k = 0; k < plan.points(); ++k) points[k].freq = plan.frequency(k);
  std::vector<uint8_t> sample(static_cast<size_t>(layout.bytes_per_sample > 0 ? layout.bytes_per_sample : 1));
  JSocket s;
  tester.connect(s);
  tester.writeImage(s, image);
  // The instrument holds the sweep's image now, not the configuration.
  tester.config.config_unsent = true;
  tester.writeMode(s, true, 1);
  for (int k = 0; k < plan.points(); ++k) {
    Veld200Header h;
    h.receive(s);
    if (h.command == veld200wire::CMD_DATA_BLOCK) {
      s.sread(sample.data(), static_cast<int>(sample.size()));
      ReadSweepSample(sample.data(), static_cast<int>(sample.size()), layout, points[k]);
    }
    if (progress) progress(k);
  }
  s.disconnectHost();
}

std::vector<SweepPoint> FreqSweep::measure() {
  SweepPlan plan = PlanSweep(settings);
  std::vector<SweepPoint> points;
  JWindow *top = getTopLevel();
  try {
    MeasureSweep(*tester, plan, points, [&](int k) { top->mshow_progress(0, (k + 1) * 100.0 / plan.points()); });
  } catch (JSocketException &e) {
    e.showError(top, "could not read values");
  }
  return points;
}
