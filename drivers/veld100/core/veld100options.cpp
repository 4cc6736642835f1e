#include <veld100/veld100options.h>

namespace {
int32_t const BODY_VERSION = 3;
int32_t const PROBE_VERSION = 1;
} // namespace

Veld100Options Veld100Opt;

Veld100Options::Veld100Options() : advanced_view(false) {
  typeName = L"VELD-100 Options";
  version = 1;
  fileName = L"config\\test\\veld-100.opt";
}

JString Veld100Options::getConfigName(int probe) const {
  return probe >= 0 && probe < NUM_PROBE ? names[probe] : JString();
}

void Veld100Options::setConfigName(int probe, JString const &name) {
  if (probe >= 0 && probe < NUM_PROBE) names[probe] = name;
}

// Body versions 1 and 2 held four names that are dropped (the names keep
// their values); from version 3 each name has a version of its own.
void Veld100Options::IO(JFile &f, int) {
  bool reading = f.IOMode() == 1;
  int32_t body = BODY_VERSION;
  f.IO(&body);
  unsigned char advanced = advanced_view ? 1 : 0; // any byte but 0 reads as set
  f.IO(&advanced);
  JString read[NUM_PROBE];
  for (int p = 0; p < NUM_PROBE; ++p) read[p] = names[p];
  JString *io = reading ? read : names;
  if (body < 3) {
    JString dropped;
    for (int p = 0; p < NUM_PROBE && reading; ++p) f.IO(&dropped);
  } else {
    for (int p = 0; p < NUM_PROBE; ++p) {
      int32_t probeVersion = PROBE_VERSION;
      f.IO(&probeVersion);
      f.IO(&io[p]);
    }
  }
  if (!reading) return;
  advanced_view = advanced != 0;
  for (int p = 0; p < NUM_PROBE; ++p) names[p] = read[p];
}
