// A rotating-probe pass in its own data folder: "rpcdata\000002.CAL" with one
// file of tube R5 C10, a probe turning about 80 samples a revolution (the
// revolutions run 80, 81, 80 and 79 samples in turn) while it moves 0.04 inch
// a revolution, on three channels:
//   1  trigger: a step up 4 samples into every revolution (seen 4 samples
//      ahead, at the revolution's start), down 10 samples later
//   2  300 kHz pancake coil 1 (0 degrees on the probe)
//   3  300 kHz pancake coil 2 (120 degrees on the probe)
// The pancakes see a small lift-off wobble once a revolution and one pit
// about 60 revolutions in, 90 degrees round the tube from the trigger.
#include "demoproject.h"
#include <basislib/cal.h>
#include <basislib/project.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <cmath>
#include <vector>

namespace {

int const CAL_NUM = 2;
int const NUM_CHAN = 3;
int const REVOLUTIONS = 120;
int const SAMPLE_RATE = 2000;
int const PIT_REVOLUTION = 60;
double const PIT_ANGLE = 90; // degrees from the trigger
double const PI = 3.14159265358979323846;
// 2024-04-02 10:00:00 UTC.
long const PASS_TIME = 1712052000L;

int RevolutionLength(int k) { return 80 + (k % 4 == 1) - (k % 4 == 3); }

// The pit as a coil at `angle` degrees on the probe sees it, at a fraction of
// a revolution and a revolution number.
double Pit(double revolution, double fraction, double coilAngle) {
  double around = fraction * 360 + coilAngle - PIT_ANGLE;
  around = std::fmod(around + 540, 360) - 180;
  double a = (revolution - PIT_REVOLUTION) / 2.5, c = around / 20;
  return 3000 * std::exp(-a * a - c * c);
}

std::vector<short> Samples() {
  std::vector<short> values;
  double const coilAngle[2] = {0, 120};
  for (int k = 0; k < REVOLUTIONS; ++k) {
    int L = RevolutionLength(k);
    for (int j = 0; j < L; ++j) {
      double fraction = static_cast<double>(j) / L;
      values.push_back(static_cast<short>(k > 0 && j >= 4 && j < 14 ? 4000 : 0));
      values.push_back(0);
      for (double angle : coilAngle) {
        double wobble = 250 * std::sin(2 * PI * fraction + angle * PI / 180);
        double pit = Pit(k + fraction, fraction, angle);
        values.push_back(static_cast<short>(std::lround(wobble + pit * std::cos(40 * PI / 180))));
        values.push_back(static_cast<short>(std::lround(pit * std::sin(40 * PI / 180))));
      }
    }
  }
  return values;
}

TolvaranHeader Header() {
  TolvaranHeader h;
  h.site = Proj.site;
  h.outage_name = Proj.outage;
  h.outage_date = Proj.created;
  h.cal_num = CAL_NUM;
  h.entry_number = 0;
  h.row = 5;
  h.col = 10;
  h.leg = 1;
  h.acq_time = PASS_TIME;
  h.pusher_dir = -1;
  h.probe_speed = 1.0f;
  h.sample_rate = SAMPLE_RATE;
  h.bytes_per_sample = 4 * NUM_CHAN;
  h.config_name = L"DEMO-RPC";
  h.tester.type = L"VELD-200";
  h.tester.serial = L"D200-17";
  h.probe.model = L"DEMO-RPC-3";
  h.probe.type = L"RPC";
  h.probe.serial = L"R-0007";
  h.probe.size = 720;
  h.oper[0].name = L"Ada Analyst";
  h.oper[0].id = L"AA1";
  h.oper[0].level = L"III";
  h.num_chan = NUM_CHAN;
  unsigned const freq[NUM_CHAN] = {10000, 300000, 300000};
  int const coil[NUM_CHAN] = {3, 1, 2};
  int const mode[NUM_CHAN] = {COIL_TRG, COIL_ABS, COIL_ABS};
  for (int c = 0; c < NUM_CHAN; ++c) {
    ChannelInfo &info = h.chan[c];
    info.clear();
    info.num = static_cast<uint16_t>(c);
    info.type = CHAN_DATA16;
    info.index = static_cast<uint16_t>(c);
    info.offset = static_cast<uint16_t>(4 * c);
    info.size = 4;
    info.freq = freq[c];
    info.tester_coil = info.probe_coil = static_cast<uint16_t>(coil[c]);
    info.coil_mode = static_cast<uint16_t>(mode[c]);
  }
  return h;
}

} // namespace

DEMO_PART(62, "rotating-probe cal") {
  DemoMakeDir(L"rpcdata");
  TolvaranHeader h = Header();
  Cal cal;
  cal.create(L"rpcdata\\", h);
  std::vector<short> values = Samples();
  h.setFileName(L"rpcdata\\");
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
    DemoFail("cannot write the rotating-probe file");
  }
  CalEntry entry;
  entry.type = CAL_ENTRY_DATA;
  entry.file_num = 0;
  entry.row = 5;
  entry.col = 10;
  entry.sec = 0;
  entry.file_name = h.file_name;
  if (!cal.addEntry(entry)) DemoFail("cannot add the rotating-probe file to its cal");
  try {
    cal.writeEOD();
  } catch (TavikException &) {
    DemoFail("cannot end the rotating-probe cal");
  }
}
