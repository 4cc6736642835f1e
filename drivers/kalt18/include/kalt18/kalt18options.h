// Kalt18Options: the configuration file each of the four probes uses, kept
// in the project's "config\test\kalt18.opt".
#pragma once
#include <tavik/optionfile.h>

class Kalt18Options : public OptionFile {
public:
  static int const NUM_PROBE = 4;

  Kalt18Options();
  // The probe's configuration file, relative to the project; empty for a probe out of range.
  JString getConfigName(int probe) const;
  void setConfigName(int probe, JString const &name);

  // The names are read aside and taken over only when the whole file was read.
  void IO(JFile &f, int version) override;

private:
  JString names[NUM_PROBE];
};

// The options of the plug-in: loaded when it is attached, stored by the dialog's OK.
extern Kalt18Options Kalt18Opt;
