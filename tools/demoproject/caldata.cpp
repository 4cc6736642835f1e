// A cal of data files: "ecdata\000001.CAL" with a calibration standard at
// each end and seven passes of tubes of the demo model, ended by its
// end-of-data marker. The probe goes in from the cold leg (leg 0, "OUTLET"):
// each pass is recorded as it is pulled back, from the hot tube end over the
// supports, the U-bend with its anti-vibration bar and back down the cold leg
// to the cold tube end, 30 samples an inch, on four channels:
//   1  400 kHz differential   2  400 kHz absolute
//   3  100 kHz differential   4  100 kHz absolute
// Indications the analysts can find (distances from the hot tube end):
//   R2 C5   channel 1, 0.5 inch above 02H (120.5), 60 degrees
//   R5 C10  channel 1, free span at 80.0, 40 degrees
//   R3 C10  channel 4, wear at AV1 (the middle of the U-bend)
// The standards show four through-wall holes on every channel.
#include "demoproject.h"
#include <basislib/cal.h>
#include <basislib/project.h>
#include <component/steamgen.h>
#include <sampleio/datatree.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <cmath>
#include <vector>

namespace {

int const CAL_NUM = 1;
int const NUM_CHAN = 4;
int const BYTES_PER_SAMPLE = 4 * NUM_CHAN;
double const SAMPLES_PER_INCH = 30.0;
float const PROBE_SPEED = 20.0f; // inches a second
int const SAMPLE_RATE = 600;
int const STANDARD_LENGTH = 24;  // inches
// 2024-04-02 08:00:00 UTC, the project's date; each pass a minute later.
long const FIRST_PASS = 1712044800L + 3600;

struct ChanLayout {
  unsigned freq;
  int coil;
  int mode; // 1 absolute, 2 differential
};

ChanLayout const CHANNELS[NUM_CHAN] = {{400000, 1, 2}, {400000, 2, 1}, {100000, 1, 2}, {100000, 2, 1}};

// One feature along the tube: where, how wide, and its vector on each channel.
struct Feature {
  double at, width;
  double amplitude[NUM_CHAN];
  double phase[NUM_CHAN]; // degrees
};

struct Pass {
  int row, col;
  // Indications beyond the tube's own landmarks.
  std::vector<Feature> flaws;
};

double const PI = 3.14159265358979323846;

// A differential coil sees a feature as a figure eight, an absolute coil as one lobe.
double Shape(int mode, double u) { return mode == 2 ? 2.33 * u * std::exp(-u * u) : std::exp(-u * u); }

Feature Support(double at) { return {at, 0.75, {2500, 1800, 6000, 4000}, {140, 150, 100, 110}}; }
Feature AntiVibrationBar(double at) { return {at, 0.4, {1200, 900, 2500, 1800}, {170, 175, 160, 165}}; }
Feature TubeEnd(double at) { return {at, 1.5, {9000, 12000, 7000, 11000}, {30, 25, 35, 30}}; }

Feature Flaw(double at, int chan, double amplitude, double phase) {
  Feature f{at, 0.25, {0, 0, 0, 0}, {0, 0, 0, 0}};
  f.amplitude[chan] = amplitude;
  f.phase[chan] = phase;
  return f;
}

// The same small noise in every build.
class Noise {
public:
  int next() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % 31) - 15;
  }

private:
  unsigned state = 20240402u;
};

std::vector<short> Samples(double length, std::vector<Feature> const &features) {
  int n = static_cast<int>(length * SAMPLES_PER_INCH) + 1;
  std::vector<short> values(static_cast<size_t>(n) * 2 * NUM_CHAN);
  Noise noise;
  for (int i = 0; i < n; ++i) {
    double x = i / SAMPLES_PER_INCH;
    for (int c = 0; c < NUM_CHAN; ++c) {
      double vx = 0, vy = 0;
      for (Feature const &f : features) {
        double u = (x - f.at) / f.width;
        if (u < -6 || u > 6 || f.amplitude[c] == 0) continue;
        double s = f.amplitude[c] * Shape(CHANNELS[c].mode, u);
        vx += s * std::cos(f.phase[c] * PI / 180);
        vy += s * std::sin(f.phase[c] * PI / 180);
      }
      size_t at = (static_cast<size_t>(i) * NUM_CHAN + c) * 2;
      values[at] = static_cast<short>(std::lround(vx) + noise.next());
      values[at + 1] = static_cast<short>(std::lround(vy) + noise.next());
    }
  }
  return values;
}

TolvaranHeader Header(int file, int row, int col, long when) {
  TolvaranHeader h;
  h.site = Proj.site;
  h.outage_name = Proj.outage;
  h.outage_date = Proj.created;
  h.cal_num = CAL_NUM;
  h.entry_number = static_cast<uint32_t>(file);
  h.row = static_cast<uint32_t>(row);
  h.col = static_cast<uint32_t>(col);
  h.sec = 0;
  h.is_std = row >= 990 ? 1 : 0;
  h.leg = 0;
  h.acq_time = when;
  h.pusher_dir = -1;
  h.probe_speed = PROBE_SPEED;
  h.sample_rate = SAMPLE_RATE;
  h.bytes_per_sample = BYTES_PER_SAMPLE;
  h.config_name = L"DEMO-4CH";
  h.tester.type = L"VELD-200";
  h.tester.serial = L"D200-17";
  h.pusher.type = L"SPOOLRUN-200";
  h.pusher.serial = L"S200-04";
  h.probe.model = L"DEMO-720";
  h.probe.type = L"BOBBIN";
  h.probe.serial = L"P-0042";
  h.probe.size = 720;
  h.oper[0].name = L"Ada Analyst";
  h.oper[0].id = L"AA1";
  h.oper[0].level = L"III";
  h.num_chan = NUM_CHAN;
  for (int c = 0; c < NUM_CHAN; ++c) {
    ChannelInfo &info = h.chan[c];
    info.clear();
    info.num = static_cast<uint16_t>(c);
    info.type = CHAN_DATA16;
    info.index = static_cast<uint16_t>(c);
    info.offset = static_cast<uint16_t>(4 * c);
    info.size = 4;
    info.freq = CHANNELS[c].freq;
    info.tester_coil = info.probe_coil = static_cast<uint16_t>(CHANNELS[c].coil);
    info.coil_mode = static_cast<uint16_t>(CHANNELS[c].mode);
  }
  return h;
}

// The header, the samples after it, then the header again with the sizes.
JString WriteDataFile(TolvaranHeader &h, std::vector<short> const &values) {
  h.setFileName(L"ecdata\\");
  h.num_sample = static_cast<uint32_t>(values.size() / (2 * NUM_CHAN));
  try {
    JFile f;
    f.open(h.file_name, L"wb");
    h.write(f);
    h.data_offset = static_cast<uint32_t>(f.getPos());
    f.write(values.data(), static_cast<unsigned>(values.size() * sizeof(short)));
    h.update(f, static_cast<int>(h.num_sample));
    f.close();
  } catch (TavikException &) {
    DemoFail("cannot write a data file");
  }
  return h.file_name;
}

// The tube's own landmarks where this tube meets them.
std::vector<Feature> Landmarks(SteamGen &model, Tube const &tube, double &length) {
  std::vector<Feature> features;
  length = tube.getFullLength();
  LandmarkSet &set = model.getLandmarkSet(&tube);
  for (int i = 0; i < set.numLand(); ++i) {
    Landmark mark = set[i];
    double at = mark.setDist(&tube);
    if (at < 0) continue;
    if (mark.isTubeEnd())
      features.push_back(TubeEnd(at));
    else if (mark.type == "AVB")
      features.push_back(AntiVibrationBar(at));
    else
      features.push_back(Support(at));
  }
  return features;
}

// Four drilled holes in a straight piece of tube: 100, 80, 60 and 20 percent.
std::vector<Feature> StandardHoles() {
  double const depth[] = {100, 80, 60, 20};
  std::vector<Feature> holes;
  for (int k = 0; k < 4; ++k) {
    Feature f{4.0 + 5.0 * k, 0.3, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int c = 0; c < NUM_CHAN; ++c) {
      f.amplitude[c] = 4000 * depth[k] / 100 * (c % 2 ? 0.7 : 1.0);
      f.phase[c] = 40 + (100 - depth[k]) * 1.2 + (c >= 2 ? 20 : 0);
    }
    holes.push_back(f);
  }
  return holes;
}

double AvbDistance(SteamGen &model, Tube const &tube) {
  LandmarkSet &set = model.getLandmarkSet(&tube);
  for (int i = 0; i < set.numLand(); ++i) {
    Landmark mark = set[i];
    if (mark.type == "AVB") return mark.setDist(&tube);
  }
  return tube.getFullLength() / 2;
}

} // namespace

DEMO_PART(60, "cal of data files") {
  SteamGen model;
  if (!model.load(JString(L"config\\system\\project.cmp"), false)) DemoFail("cannot read the component model");
  auto tube = [&](int row, int col) -> Tube const & {
    int i = model.findTube(row, col, 0);
    if (i < 0) DemoFail("a demo tube is not in the model");
    return model[i];
  };
  std::vector<Pass> passes = {
      {1, 1, {}},
      {1, 2, {}},
      {2, 5, {Flaw(120.5, 0, 3000, 60)}},
      {3, 10, {Flaw(AvbDistance(model, tube(3, 10)), 3, 2200, 10)}},
      {5, 10, {Flaw(80.0, 0, 2600, 40)}},
      {10, 20, {}},
      {2, 5, {Flaw(120.5, 0, 3000, 60)}}, // the same tube again
  };
  Cal cal;
  TolvaranHeader first = Header(0, 999, 999, FIRST_PASS);
  cal.create(L"ecdata\\", first);
  int file = 0;
  auto add = [&](TolvaranHeader &h, std::vector<short> const &values) {
    JString name = WriteDataFile(h, values);
    CalEntry entry;
    entry.type = CAL_ENTRY_DATA;
    entry.file_num = static_cast<int>(h.entry_number);
    entry.row = static_cast<short>(h.row);
    entry.col = static_cast<short>(h.col);
    entry.sec = 0;
    entry.file_name = name;
    if (!cal.addEntry(entry)) DemoFail("cannot add a data file to the cal");
  };
  add(first, Samples(STANDARD_LENGTH, StandardHoles()));
  for (Pass const &pass : passes) {
    ++file;
    Tube const &t = tube(pass.row, pass.col);
    double length = 0;
    std::vector<Feature> features = Landmarks(model, t, length);
    features.insert(features.end(), pass.flaws.begin(), pass.flaws.end());
    TolvaranHeader h = Header(file, pass.row, pass.col, FIRST_PASS + 60 * file);
    add(h, Samples(length, features));
  }
  ++file;
  TolvaranHeader last = Header(file, 999, 999, FIRST_PASS + 60 * file);
  add(last, Samples(STANDARD_LENGTH, StandardHoles()));
  try {
    cal.writeEOD();
  } catch (TavikException &) {
    DemoFail("cannot end the cal");
  }
}
