// The record's defaults and its ".cfg" file. Record version 1 carried a
// name, a number and a longer driver entry that later versions dropped;
// they are read and ignored, and every record is written as version 2.
#include <kalt18/kalt18config.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jsafestore.h>
#include <cstring>

namespace {

// The version in the file's header, written by store(). It is separate from RECORD_VERSION, which
// the record itself carries.
short const FILE_VERSION = 1;
int32_t const RECORD_VERSION = 2;
int32_t const DRIVER_VERSION = 2;
int16_t const DEFAULT_KHZ = 10;
uint8_t const DEFAULT_MASK = 0x11; // drivers 1 and 5
int32_t const DEFAULT_RATE = 400;

uint8_t const DEFAULT_R10[KALT18_R10_BYTES] = {10, 85, 11, 85, 9, 252, 8, 144, 13, 0};
uint8_t const DEFAULT_R50[KALT18_R50_BYTES] = {
    235, 0,   232, 0,   233, 0,   234, 0,   227, 129, 224, 129, 225, 129, 226, 129, 231,
    251, 228, 251, 229, 251, 230, 251, 211, 254, 208, 254, 209, 254, 210, 254, 239, 15,
    236, 15,  237, 15,  238, 15,  215, 179, 212, 179, 213, 179, 214, 179, 219, 3};

// Reads or writes one driver, depending on the file's mode; IOMode() is 1 when reading. The
// version starts as the current one, which is what gets written; a read replaces it with the
// stored one. The extra value of version 1 has to be consumed, or the next driver would begin in
// the wrong place.
void IODriver(JFile &f, Kalt18Driver &d) {
  int32_t version = DRIVER_VERSION;
  f.IO(&version);
  f.IO(&d.mode);
  f.IO(&d.type);
  f.IO(&d.vc);
  if (version == 1 && f.IOMode() == 1) {
    int16_t dropped = 0;
    f.IO(&dropped);
  }
}

} // namespace

wchar_t const Kalt18Config::FILE_TYPE[] = L"Kalt18Config";

// Frequencies, drivers, clear_count and driver_union get their defaults only here. A later reset()
// leaves them as they are.
Kalt18Config::Kalt18Config() : clear_count(0), driver_union(0) {
  for (Kalt18Freq &f : freqs) f = {DEFAULT_KHZ, DEFAULT_MASK};
  for (Kalt18Driver &d : drivers) d = {0, 0, 0};
  reset();
}

void Kalt18Config::reset() {
  chan_count = 0;
  drivers_used = 0;
  a_model = 1;
  sample_rate = DEFAULT_RATE;
  name.clear();
  std::memcpy(r10, DEFAULT_R10, sizeof r10);
  std::memcpy(r50, DEFAULT_R50, sizeof r50);
  // Runs last, once every field above holds its default.
  computeRegisters();
}

// One routine serves reading and writing, so the order of the calls is the file format. name,
// clear_count, r10 and r50 are not part of the record and keep their values through a load.
void Kalt18Config::IO(JFile &f) {
  int32_t version = RECORD_VERSION;
  f.IO(&version);
  bool reading = f.IOMode() == 1;
  // A version of 0 or below stops the read before any other field; load() turns the exception into
  // a box and false.
  if (reading && version < 1) throw TavikException(1, "Unknown Kalt18 config version %d.", version);
  if (version == 1 && reading) {
    JString dropped;
    f.IO(&dropped);
  }
  f.IO(&chan_count);
  f.IO(&drivers_used);
  if (version == 1 && reading) {
    int32_t dropped = 0;
    f.IO(&dropped);
  }
  f.IO(&a_model);
  f.IO(&sample_rate);
  f.IO(&driver_union);
  for (Kalt18Freq &q : freqs) {
    f.IO(&q.khz);
    f.IO(&q.mask);
  }
  for (Kalt18Driver &d : drivers) IODriver(f, d);
}

bool Kalt18Config::load(JString const &path, bool takeName) {
  if (path.isNull()) return false;
  // Set before the copy is made, so the copy carries the name and the assignment at the end keeps
  // it. The name therefore also changes when the read fails.
  if (takeName) name = GetRelPath(path);
  try {
    // Read into a copy: a file that breaks off part-way changes no field,
    // so no mix of old and new settings reaches the instrument.
    Kalt18Config read(*this);
    JFile f(path);
    JFileHeader header;
    ReadHeader(f, header, JString(FILE_TYPE));
    read.IO(f);
    f.close();
    *this = read;
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(14, 1000), "Could not read Kalt18 config.");
    return false;
  }
}

bool Kalt18Config::store(JString const &path, bool takeName) {
  if (path.isNull()) return false;
  if (takeName) name = GetRelPath(path);
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), JString(FILE_TYPE), FILE_VERSION, 0);
    IO(out.file());
    // Reached only when header and record were both written; an exception on the way skips the
    // commit.
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(14, 1001), "Could not store Kalt18 config.");
    return false;
  }
}

wchar_t const *Kalt18ModeText(int mode) {
  static wchar_t const *const texts[] = {L"NONE", L"ABS", L"DIFF"};
  // A mode outside 0 to 2 gives "?", so the result is never null. The texts are static, and the
  // caller frees nothing.
  return mode >= 0 && mode < 3 ? texts[mode] : L"?";
}

wchar_t const *Kalt18TypeText(int type) {
  static wchar_t const *const texts[] = {L"NONE", L"BOBBIN", L"RPC", L"TRIG"};
  // The same rule with four texts: 3 gives "TRIG", 4 and -1 give "?".
  return type >= 0 && type < 4 ? texts[type] : L"?";
}
