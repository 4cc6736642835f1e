// What a data set's rotating-probe settings hold, in the set-up file "*.rpc",
// and the display preferences of the C-scan windows in "*.prf"; the copies the
// settings dialog edits, and moving settings between files, copies and triggers.
#pragma once
#include <basislib/trigger.h>
#include <tavik/jstring.h>

class DataSet;
class JFile;

struct BASISLIB_API RpcCoilSetting {
  int coil;
  int offset; // index of the coil's angle
  RpcCoilSetting(int c = 0, int o = 0) : coil(c), offset(o) {}
  bool operator==(RpcCoilSetting const &o) const { return coil == o.coil && offset == o.offset; }
};

struct BASISLIB_API RpcSettings {
  int trig_chan;
  int delta;
  double pcnt_max_amp;
  double eff_diameter;
  int min_axial_ppi;
  int min_circ_ppi;
  bool slew_correction;
  int axial_filter;
  int circ_filter;
  double axial_speed; // inches per sample point, signed
  JArray<RpcCoilSetting> coil_offsets;

  RpcSettings();
};

struct BASISLIB_API RpcPreferences {
  bool follow_liss;
  int ball_diam;
  bool sync_rotation[NUM_TRIGGER];
  RpcPreferences();
};

// Both directions of each record.
BASISLIB_API void IO(JFile &f, RpcSettings *s);
BASISLIB_API void IO(JFile &f, RpcPreferences *p);

// The whole files; each throws a TavikException when it fails, and a read
// that fails leaves the record as it was.
BASISLIB_API void WriteRpcSettingsFile(JString const &path, RpcSettings &s);
BASISLIB_API void ReadRpcSettingsFile(JString const &path, RpcSettings &s);
BASISLIB_API void WriteRpcPreferencesFile(JString const &path, RpcPreferences &p);
BASISLIB_API void ReadRpcPreferencesFile(JString const &path, RpcPreferences &p);

// The settings dialog's copies of one data set.
struct BASISLIB_API RpcTriggerCopy {
  int trig_chan = 0;
  int delta = 4;
  double pcnt_max_amp = 0.8;
};
struct BASISLIB_API RpcFilterCopy {
  bool slew_correction = true;
  int axial_filter = RPC_FILTER_AVE;
  int circ_filter = RPC_FILTER_LINE;
};
struct BASISLIB_API RpcTubeCopy {
  double eff_diameter = 0.75;
  int min_axial_ppi = 25;
  int min_circ_ppi = 30;
};
struct BASISLIB_API RpcDsetCopy {
  RpcTriggerCopy trigger;
  RpcFilterCopy filter;
  RpcTubeCopy tube;

  void takeFrom(Trigger const &t);
  void takeFrom(RpcSettings const &s);
  void giveTrigger(Trigger &t) const;
  void giveFilters(Trigger &t) const;
  void giveTube(Trigger &t) const;
};

// The record a data set's copies, axial speed and coil angles make, in the coil list's order.
BASISLIB_API RpcSettings MakeRpcSettings(RpcDsetCopy const &copy, double axialSpeed, JArray<CoilOffset> const &coils);
// The file's coil angles go to coils only when it lists as many (and not
// none); each to the coil at the same place when that coil has the same number.
BASISLIB_API void TakeCoilSettings(RpcSettings const &s, JArray<CoilOffset> &coils);

// Writes the data set's copies; false, after an error box, when it fails.
BASISLIB_API bool StoreRpcSetup(JString const &path, RpcDsetCopy const &copy, DataSet const &ds, Trigger const &t);
// Reads into the copies, the data set's axial speed and the trigger's coil
// angles. A file that cannot be read shows an error box and leaves all of
// them as they were.
BASISLIB_API bool LoadRpcSetup(JString const &path, RpcDsetCopy &copy, DataSet &ds, Trigger &t);
BASISLIB_API bool StoreRpcPreferences(JString const &path, RpcPreferences const &p);
// A file that cannot be read leaves the preferences as they were.
BASISLIB_API bool LoadRpcPreferences(JString const &path, RpcPreferences &p);

// "config\rpc\rpc.prf"
extern BASISLIB_API wchar_t const DEFAULT_RPC_PREFERENCES[];
