/*
 * Keeps one configuration name per probe and reads or writes them as a record with a version at
 * its head and before each name. Probe numbers out of range read as an empty name and are ignored
 * when setting.
 */
#include <veld200/veld200options.h>

namespace {
int32_t const BODY_VERSION = 1;
int32_t const PROBE_VERSION = 1;

// A version the file holds; written as the record stands, never checked.
void IOVersion(JFile &f, int32_t written) {
  int32_t version = written;
  f.IO(&version);
}
} // namespace

Veld200Options::Veld200Options() {
  typeName = L"VELD-200 Options";
  version = 1;
  fileName = L"config\\test\\veld-200.opt";
}

JString Veld200Options::getConfigName(int probe) const {
  return probe >= 0 && probe < NUM_PROBE ? names[probe] : JString();
}

void Veld200Options::setConfigName(int probe, JString const &name) {
  if (probe >= 0 && probe < NUM_PROBE) names[probe] = name;
}

void Veld200Options::IO(JFile &f, int) {
  JString read[NUM_PROBE];
  // Reading fills a local array first, so an exception part-way leaves the current names
  // unchanged.
  JString *io = f.IOMode() == 1 ? read : names;
  IOVersion(f, BODY_VERSION);
  for (int p = 0; p < NUM_PROBE; ++p) {
    IOVersion(f, PROBE_VERSION);
    f.IO(&io[p]);
  }
  if (f.IOMode() == 1)
    for (int p = 0; p < NUM_PROBE; ++p) names[p] = read[p];
}
