// The ".cfg" file of a configuration: the toolkit header, then the record.
// Record version 1 carried blocks that later versions dropped; they are
// read and ignored, and every record is written as version 2.
#include <veld100/veld100config.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jsafestore.h>

namespace {

short const FILE_VERSION = 1;
int32_t const RECORD_VERSION = 2;
int32_t const DRIVE_PADDING = 0; // written as 0, ignored when read

// Bytes of an old record version that nothing uses any more.
void SkipBytes(JFile &f, unsigned n) {
  if (f.IOMode() != 1) return;
  f.requireBytes(n);
  uint8_t scratch[256];
  while (n > 0) {
    unsigned part = n < sizeof scratch ? n : sizeof scratch;
    f.read(scratch, part);
    n -= part;
  }
}

void IODrive(JFile &f, Veld100Drive &d) {
  int32_t padding = DRIVE_PADDING;
  f.IO(&d.freq);
  f.IO(&d.unit);
  f.IO(&d.delay);
  f.IO(&padding);
  f.IO(&d.gain);
}

void IOSlot(JFile &f, Veld100Slot &s) {
  for (Veld100Drive &d : s.drive) IODrive(f, d);
  f.IO(s.coil_on, sizeof s.coil_on);
}

} // namespace

void Veld100Config::IO(JFile &f) {
  int32_t version = RECORD_VERSION;
  f.IO(&version);
  if (f.IOMode() == 1 && version < 1) throw TavikException(1, "Unknown VELD-100 config version %d.", version);
  if (version == 1 && f.IOMode() == 1) {
    JString dropped;
    int32_t droppedNumber = 0;
    f.IO(&dropped);
    f.IO(&droppedNumber);
  }
  f.IO(&sample_rate);
  f.IO(&chan_count);
  f.IO(&filter);
  f.IO(&over_exp);
  f.IO(&phase_exp);
  f.IO(&radius);
  if (version == 1) SkipBytes(f, 256);
  for (int32_t &m : coil_mode) f.IO(&m);
  if (version == 1) SkipBytes(f, 2048);
  for (Veld100Slot &s : slots) IOSlot(f, s);
}

bool Veld100Config::load() {
  if (name.isNull()) return false;
  try {
    // Read into a copy: a file that breaks off part-way changes nothing, so
    // no mix of old and new settings reaches the instrument.
    Veld100Config read(*this);
    JFile f(name);
    JFileHeader header;
    ReadHeader(f, header, JString(FILE_TYPE));
    read.IO(f);
    f.close();
    if (read.hasFarCoils())
      Printf("VELD-100 config \"%S\": coils 9 to 64 are switched on; they are kept in the file, not acquired.\n",
             &name);
    *this = read;
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(15, 1008), "Could not load VELD config.");
    return false;
  }
}

bool Veld100Config::store(JString const &path) const {
  try {
    Veld100Config written(*this);
    JSafeStore out(path);
    WriteHeader(out.file(), JString(FILE_TYPE), FILE_VERSION, 0);
    written.IO(out.file());
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(15, 1009), "Could not store VELD-100 configuration.");
    return false;
  }
}
