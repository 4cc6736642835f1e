/*
 * Reads and writes RPC settings and preferences files, and moves the same values between a
 * trigger, a data set and the per-data-set copies. One IO function per record serves both
 * directions, so the order of its calls is the file layout. WriteWhole and ReadWhole put the name
 * check and a typed header around it. The Store and Load functions sit on top and turn a
 * TavikException into a popup and a false result. Reading goes through a temporary, so the
 * caller's values change only after the whole record has been read.
 */
#include <basislib/dataset.h>
#include <basislib/recordio.h>
#include <basislib/rpcsettings.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>

wchar_t const DEFAULT_RPC_PREFERENCES[] = L"config\\rpc\\rpc.prf";

namespace {
wchar_t const SETTINGS_TYPE[] = L"RpcSettingsFile";
wchar_t const PREFERENCES_TYPE[] = L"RpcPreferencesFile";
int const BLOCK_VERSION = 1;
// Passed to IOArray for the coil list. Keep it in step with the IO function of a coil record,
// which moves a block version, the coil and the offset.
int const COIL_RECORD_BYTES = 12;

ERRCODE const WRITE_SETUP_ERROR(2, 1189);
ERRCODE const READ_SETUP_ERROR(2, 1190);
ERRCODE const STORE_PREFERENCES_ERROR(2, 1191);
ERRCODE const READ_PREFERENCES_ERROR(2, 1192);

// A block's version: written as 1, read and not looked at.
void IOBlockVersion(JFile &f) {
  int version = BLOCK_VERSION;
  f.IO(&version);
}

// A flag takes one byte in the file. The byte is preset from the flag and goes back into it only
// when reading, where any nonzero value counts as true.
void IOFlag(JFile &f, bool *flag) {
  unsigned char b = *flag ? 1 : 0;
  f.IO(&b);
  if (Reading(f)) *flag = b != 0;
}

// A null path throws here, so it ends in the same popup as a failed read or write.
// DefaultSetupFile returns such a path when no cal is open.
void CheckNamed(JString const &path) {
  if (path.isNull()) throw TavikException(1, "No file name.");
}

template <class Record> void WriteWhole(JString const &path, wchar_t const *type, Record &r) {
  CheckNamed(path);
  JSafeStore out(path);
  WriteHeader(out.file(), JString(type), 1, 0);
  IO(out.file(), &r);
  // Committing comes last, so an exception while the header or the record is written skips it.
  out.commit();
}

template <class Record> void ReadWhole(JString const &path, wchar_t const *type, Record &r) {
  CheckNamed(path);
  JFile f(path);
  JFileHeader header;
  ReadHeader(f, header, JString(type));
  // The record is read into a copy, so a file that breaks off halfway leaves r untouched.
  Record read(r);
  IO(f, &read);
  r = read;
}
} // namespace

RpcSettings::RpcSettings()
    : trig_chan(0), delta(4), pcnt_max_amp(0.8), eff_diameter(0.75), min_axial_ppi(25), min_circ_ppi(30),
      slew_correction(true), axial_filter(RPC_FILTER_AVE), circ_filter(RPC_FILTER_LINE), axial_speed(0.0) {}

RpcPreferences::RpcPreferences() : follow_liss(true), ball_diam(3), sync_rotation() {}

void IO(JFile &f, RpcCoilSetting *c) {
  IOBlockVersion(f);
  f.IO(&c->coil);
  f.IO(&c->offset);
}

// The order of these calls is the file format. Since a version is not looked at on reading, a
// field inserted or moved here would shift what follows it in files already written.
void IO(JFile &f, RpcSettings *s) {
  IOBlockVersion(f); // the record's
  IOBlockVersion(f);
  f.IO(&s->trig_chan);
  f.IO(&s->delta);
  f.IO(&s->pcnt_max_amp);
  IOBlockVersion(f);
  f.IO(&s->eff_diameter);
  f.IO(&s->min_axial_ppi);
  f.IO(&s->min_circ_ppi);
  IOBlockVersion(f);
  IOFlag(f, &s->slew_correction);
  f.IO(&s->axial_filter);
  f.IO(&s->circ_filter);
  f.IO(&s->axial_speed);
  IOArray(f, s->coil_offsets, COIL_RECORD_BYTES, "coil offset");
}

void IO(JFile &f, RpcPreferences *p) {
  IOBlockVersion(f);
  IOFlag(f, &p->follow_liss);
  f.IO(&p->ball_diam);
  for (bool &sync : p->sync_rotation) IOFlag(f, &sync);
}

void WriteRpcSettingsFile(JString const &path, RpcSettings &s) { WriteWhole(path, SETTINGS_TYPE, s); }
void ReadRpcSettingsFile(JString const &path, RpcSettings &s) { ReadWhole(path, SETTINGS_TYPE, s); }
void WriteRpcPreferencesFile(JString const &path, RpcPreferences &p) { WriteWhole(path, PREFERENCES_TYPE, p); }
void ReadRpcPreferencesFile(JString const &path, RpcPreferences &p) { ReadWhole(path, PREFERENCES_TYPE, p); }

// Copies

void RpcDsetCopy::takeFrom(Trigger const &t) {
  trigger.trig_chan = t.trig_chan;
  trigger.delta = t.delta;
  trigger.pcnt_max_amp = t.pcnt_max_amp;
  filter.slew_correction = t.slew_correction;
  filter.axial_filter = t.axial_filter;
  filter.circ_filter = t.circ_filter;
  tube.eff_diameter = t.eff_diameter;
  tube.min_axial_ppi = t.min_axial_ppi;
  tube.min_circ_ppi = t.min_circ_ppi;
}

void RpcDsetCopy::takeFrom(RpcSettings const &s) {
  trigger.trig_chan = s.trig_chan;
  trigger.delta = s.delta;
  trigger.pcnt_max_amp = s.pcnt_max_amp;
  filter.slew_correction = s.slew_correction;
  filter.axial_filter = s.axial_filter;
  filter.circ_filter = s.circ_filter;
  tube.eff_diameter = s.eff_diameter;
  tube.min_axial_ppi = s.min_axial_ppi;
  tube.min_circ_ppi = s.min_circ_ppi;
}

// The copy is given back in three parts so that each dialog page can apply its own group without
// touching the others.
void RpcDsetCopy::giveTrigger(Trigger &t) const {
  t.trig_chan = trigger.trig_chan;
  t.delta = trigger.delta;
  t.pcnt_max_amp = trigger.pcnt_max_amp;
}

void RpcDsetCopy::giveFilters(Trigger &t) const {
  t.slew_correction = filter.slew_correction;
  t.axial_filter = filter.axial_filter;
  t.circ_filter = filter.circ_filter;
}

void RpcDsetCopy::giveTube(Trigger &t) const {
  t.eff_diameter = tube.eff_diameter;
  t.min_axial_ppi = tube.min_axial_ppi;
  t.min_circ_ppi = tube.min_circ_ppi;
}

RpcSettings MakeRpcSettings(RpcDsetCopy const &copy, double axialSpeed, JArray<CoilOffset> const &coils) {
  RpcSettings s;
  s.trig_chan = copy.trigger.trig_chan;
  s.delta = copy.trigger.delta;
  s.pcnt_max_amp = copy.trigger.pcnt_max_amp;
  s.eff_diameter = copy.tube.eff_diameter;
  s.min_axial_ppi = copy.tube.min_axial_ppi;
  s.min_circ_ppi = copy.tube.min_circ_ppi;
  s.slew_correction = copy.filter.slew_correction;
  s.axial_filter = copy.filter.axial_filter;
  s.circ_filter = copy.filter.circ_filter;
  s.axial_speed = axialSpeed;
  for (int i = 0; i < coils.getCount(); ++i) s.coil_offsets.add(RpcCoilSetting(coils[i].coil, coils[i].offset));
  return s;
}

// Offsets are taken over only when the file lists as many coils as the trigger, and then only
// where the coil number at the same position agrees. With coils 1, 2, 3 in the file and 1, 2, 4 in
// the trigger, the first two offsets are taken and the third stays.
void TakeCoilSettings(RpcSettings const &s, JArray<CoilOffset> &coils) {
  int n = s.coil_offsets.getCount();
  if (n == 0 || n != coils.getCount()) return;
  for (int i = 0; i < n; ++i)
    if (coils[i].coil == s.coil_offsets[i].coil) coils[i].offset = s.coil_offsets[i].offset;
}

bool StoreRpcSetup(JString const &path, RpcDsetCopy const &copy, DataSet const &ds, Trigger const &t) {
  try {
    // The axial speed in the file is the data set's pos_per_point and the coil offsets are the
    // trigger's live ones; the other values come from the copy, applied or not.
    RpcSettings s = MakeRpcSettings(copy, ds.pos_per_point, t.coil_list);
    WriteRpcSettingsFile(path, s);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(WRITE_SETUP_ERROR, "Could not write RPC setup.");
    return false;
  }
}

// A file that cannot be read leaves the settings as they were.
bool LoadRpcSetup(JString const &path, RpcDsetCopy &copy, DataSet &ds, Trigger &t) {
  RpcSettings s;
  try {
    ReadRpcSettingsFile(path, s);
  } catch (TavikException &e) {
    e.popupMessage(READ_SETUP_ERROR, "Could not read RPC setup.");
    return false;
  }
  // Trigger, filter and tube values go only into the copy and wait there to be applied. The
  // position step and the coil offsets below go straight into the live data set and trigger.
  copy.takeFrom(s);
  ds.pos_per_point = s.axial_speed;
  TakeCoilSettings(s, t.coil_list);
  return true;
}

bool StoreRpcPreferences(JString const &path, RpcPreferences const &p) {
  try {
    // The write path needs a record it may modify, because the same IO function also reads; hence
    // the local copy of a const argument.
    RpcPreferences written(p);
    WriteRpcPreferencesFile(path, written);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(STORE_PREFERENCES_ERROR, "Could not store RPC preferences.");
    return false;
  }
}

bool LoadRpcPreferences(JString const &path, RpcPreferences &p) {
  try {
    ReadRpcPreferencesFile(path, p);
    return true;
  } catch (TavikException &e) {
    e.popupMessage(READ_PREFERENCES_ERROR, "Could not read RPC preferences.");
    return false;
  }
}
