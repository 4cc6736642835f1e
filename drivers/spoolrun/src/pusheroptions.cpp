#include <spoolrun/spoolrunpusher.h>

namespace {
int32_t const RECORD_VERSION = 2;
}

PusherOptions::PusherOptions() {
  typeName = L"SpoolRun Options";
  version = 2;
  fileName = L"config\\test\\spoolrun.opt";
}

void PusherOptions::IO(JFile &f, int v) {
  if (f.IOMode() == 1 && v <= 1) return; // too old to read: the defaults stay
  // Read aside: the options change only once the whole file was read.
  bool flag = advanced;
  SpoolRunProbeOptions read[NUM_PROBES];
  SpoolRunProbeOptions *records = f.IOMode() == 1 ? read : probes;
  f.IO(&flag);
  for (int p = 0; p < NUM_PROBES; ++p) {
    SpoolRunProbeOptions &r = records[p];
    int32_t recordVersion = RECORD_VERSION;
    f.IO(&recordVersion);
    f.IO(&r.mode);
    if (f.IOMode() == 1 && recordVersion == 1) {
      JString dropped;
      double reals[3];
      f.IO(&dropped);
      for (double &d : reals) f.IO(&d);
    }
    f.IO(&r.minSpeed);
    f.IO(&r.maxSpeed);
  }
  if (f.IOMode() != 1) return;
  advanced = flag;
  for (int p = 0; p < NUM_PROBES; ++p) probes[p] = read[p];
}
