// Veld100Options: the VELD-100 dialog's view (basic or advanced) and the
// configuration file each of the four probes uses, kept in the project's
// "config\test\veld-100.opt".
#pragma once
#include <tavik/optionfile.h>

class Veld100Options : public OptionFile {
public:
  static int const NUM_PROBE = 4;

  Veld100Options();
  bool advanced() const { return advanced_view; }
  void setAdvanced(bool on) { advanced_view = on; }
  // The probe's configuration file, relative to the project; empty for a probe out of range.
  JString getConfigName(int probe) const;
  void setConfigName(int probe, JString const &name);

  // The fields are read aside and taken over only when the whole file was read.
  void IO(JFile &f, int version) override;

private:
  bool advanced_view;
  JString names[NUM_PROBE];
};

// The options of the plug-in: loaded when it is attached, stored by the dialog's OK.
extern Veld100Options Veld100Opt;
