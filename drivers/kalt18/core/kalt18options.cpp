/*
 * Keeps one configuration name per probe in a settings file. Access outside the probe range reads
 * as an empty name or is dropped on write.
 */
#include <kalt18/kalt18options.h>

namespace {
int32_t const BODY_VERSION = 1;
int32_t const PROBE_VERSION = 1;
} // namespace

Kalt18Options Kalt18Opt;

Kalt18Options::Kalt18Options() {
  typeName = L"Kalt18 Options";
  version = 1;
  fileName = L"config\\test\\kalt18.opt";
}

JString Kalt18Options::getConfigName(int probe) const {
  return probe >= 0 && probe < NUM_PROBE ? names[probe] : JString();
}

void Kalt18Options::setConfigName(int probe, JString const &name) {
  if (probe >= 0 && probe < NUM_PROBE) names[probe] = name;
}

// Each version is written as 1 and ignored when read.
void Kalt18Options::IO(JFile &f, int) {
  // Names are read into a local array and copied only after the last one, so an exception part way
  // leaves the old names intact.
  JString read[NUM_PROBE];
  JString *io = f.IOMode() == 1 ? read : names;
  int32_t body = BODY_VERSION;
  f.IO(&body);
  for (int p = 0; p < NUM_PROBE; ++p) {
    int32_t probeVersion = PROBE_VERSION;
    f.IO(&probeVersion);
    f.IO(&io[p]);
  }
  if (f.IOMode() == 1)
    for (int p = 0; p < NUM_PROBE; ++p) names[p] = read[p];
}
