// The ".cfg" file of a configuration: the toolkit header, then one record
// whose parts each begin with a version. Versions are written as the records
// stand and read only where a part differs between them.
#include <veld200/veld200config.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jsafestore.h>

namespace {

short const FILE_VERSION = 1;
int32_t const RECORD_VERSION = 1;
int32_t const VIEW_VERSION = 2; // 2 added array_probe
int32_t const SCOPE_VERSION = 1;
int32_t const WAVE_VERSION = 1;
int32_t const SWEEP_VERSION = 1;
int32_t const COIL_VERSION = 1;
int32_t const SLOT_VERSION = 2; // 2 added probe_coil
int32_t const SLICE_VERSION = 1;

// A part's version: the one written, or the one the file holds.
int32_t IOVersion(JFile &f, int32_t written) {
  int32_t version = written;
  f.IO(&version);
  return version;
}

// A one-byte flag; any byte but 0 reads as set.
void IOFlag(JFile &f, bool *flag) {
  unsigned char byte = *flag ? 1 : 0;
  f.IO(&byte);
  if (f.IOMode() == 1) *flag = byte != 0;
}

void IOFlags(JFile &f, bool *flags, int n) {
  for (int i = 0; i < n; ++i) IOFlag(f, &flags[i]);
}

void IOViewOptions(JFile &f, Veld200ViewOptions &v) {
  int32_t version = IOVersion(f, VIEW_VERSION);
  f.IO(&v.slices_shown);
  f.IO(&v.slots_shown);
  IOFlag(f, &v.show_phase);
  IOFlag(f, &v.show_modulation);
  IOFlag(f, &v.show_compensator);
  IOFlag(f, &v.show_rft_gains);
  if (version >= 2) IOFlag(f, &v.array_probe);
}

void IOCoil(JFile &f, Veld200Coil &c) {
  IOVersion(f, COIL_VERSION);
  f.IO(&c.mode);
  f.IO(&c.cap_bank);
  f.IO(&c.cap_bits);
  f.IO(&c.name);
}

void IOSlice(JFile &f, Veld200Slice &s) {
  IOVersion(f, SLICE_VERSION);
  f.IO(&s.freq);
  f.IO(&s.freq_unit);
  f.IO(&s.driver);
  f.IO(&s.drive_gain);
  f.IO(&s.drive_phase);
  f.IO(&s.comp_gain);
  f.IO(&s.comp_phase);
  IOFlags(f, s.coil_on, NUM_VELD_COIL);
}

void IOSlot(JFile &f, Veld200Slot &s) {
  int32_t version = IOVersion(f, SLOT_VERSION);
  f.IO(&s.time_used);
  f.IO(&s.delay);
  f.IO(&s.waves);
  for (uint16_t &g : s.gain_index) f.IO(&g);
  if (version >= 2) {
    for (uint16_t &p : s.probe_coil) f.IO(&p);
  } else if (f.IOMode() == 1) {
    s.resetProbeCoils(); // before probe coils were kept, tester coil k was probe coil k
  }
  IOFlags(f, s.encoder_on, NUM_VELD_ENCODER);
  for (Veld200Slice &slice : s.slices) IOSlice(f, slice);
}

} // namespace

void Veld200Cursors::ioCursors(JFile &f) {
  for (int i = 0; i < 2; ++i) {
    f.IO(&t_pos[i]);
    f.IO(&v_pos[i]);
    IOFlag(f, &t_on[i]);
    IOFlag(f, &v_on[i]);
    f.IO(&t_colour[i]);
    f.IO(&v_colour[i]);
  }
}

void ScopeSettings::IO(JFile &f) {
  IOVersion(f, SCOPE_VERSION);
  for (int32_t *v : {&coil, &slot, &delay, &decim, &num_sample, &time_unit, &time_div, &ddu_div}) f.IO(v);
  ioCursors(f);
}

void WaveSettings::IO(JFile &f) {
  IOVersion(f, WAVE_VERSION);
  for (int32_t *v : {&driver, &slot, &time_unit, &time_div, &ddu_div}) f.IO(v);
  ioCursors(f);
}

void SweepSettings::IO(JFile &f) {
  IOVersion(f, SWEEP_VERSION);
  IOFlags(f, trace_on, NUM_VELD_COIL);
  for (int32_t *v : {&spare_a, &hz_div, &ddu_div}) f.IO(v);
  f.IO(&spare_b);
  for (int32_t *v : {&inc_index, &min_index, &max_index, &spare_c}) f.IO(v);
  for (int i = 0; i < 2; ++i) {
    f.IO(&f_pos[i]);
    IOFlag(f, &f_on[i]);
    f.IO(&f_colour[i]);
    f.IO(&v_pos[i]);
    IOFlag(f, &v_on[i]);
    f.IO(&v_colour[i]);
  }
}

void Veld200Config::IO(JFile &f) {
  IOVersion(f, RECORD_VERSION);
  IOViewOptions(f, view);
  scope.IO(f);
  wave.IO(f);
  sweep.IO(f);
  f.IO(&sample_rate);
  f.IO(&num_chan);
  f.IO(&phase_bit);
  f.IO(&radius_pcnt);
  ioSwitches(f);
  f.IO(&mod_freq);
  f.IO(&air_chan);
  f.IO(&air_volts.x);
  f.IO(&air_volts.y);
  f.IO(&air_thresh);
  for (int32_t &g : rft_gain) f.IO(&g);
  for (Veld200Coil &c : coils) IOCoil(f, c);
  for (Veld200Slot &s : slots) IOSlot(f, s);
}

void Veld200Config::ioSwitches(JFile &f) {
  for (bool *flag : {&continuous_mode, &bit32_mode, &external_trigger, &dynamic_gain, &internal_ref, &inc_caps,
                     &auto_stop, &no_pwdn, &high_volts, &synch_on, &array_on, &xprobe_clock_on, &use_rms_chans,
                     &use_gain_chans, &use_index_chan, &use_flags_chan, &use_status_chans, &use_time_chan,
                     &use_encoder_chans})
    IOFlag(f, flag);
}

bool Veld200Config::load() {
  if (name.isNull()) return false;
  try {
    // Read into a copy: a file that breaks off part-way changes nothing, so
    // no mix of old and new settings reaches the instrument or a file.
    Veld200Config read(*this);
    JFile f(name);
    JFileHeader header;
    ReadHeader(f, header, JString(FILE_TYPE));
    read.IO(f);
    if (read.array_on || read.xprobe_clock_on) read.view.array_probe = true;
    f.close();
    *this = read;
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(16, 1014), "Could not load VELD config.");
    return false;
  }
}

bool Veld200Config::store(JString const &path, bool rename) {
  if (rename) name = path;
  try {
    JSafeStore out(path);
    WriteHeader(out.file(), JString(FILE_TYPE), FILE_VERSION, 0);
    IO(out.file());
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(16, 1015), "Could not store VELD-200 configuration.");
    return false;
  }
}
