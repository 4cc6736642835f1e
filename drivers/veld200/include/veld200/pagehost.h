// What the configuration dialog's pages ask of the dialog that holds them:
// its whole-dialog steps (reading every control, showing the configuration
// again, recording an undo step), the tester's calibration mode, and the
// effects of a page on the other pages (Continuous Mode stops the scope, a
// slice edit points the waveform at its slot and driver).
#pragma once
#include <tavik/jstring.h>

class Veld200PageHost {
public:
  virtual ~Veld200PageHost() {}
  // Every control's value into the configuration.
  virtual void readControls() = 0;
  // The configuration's derived values computed again and shown in every control.
  virtual void refresh() = 0;
  virtual void recordUndo(bool viewChange, JString const &description) = 0;
  // Continuous Mode was switched: the dialog stops the scope (on) and hides
  // or brings back the later slots' coils through its backup configuration.
  virtual void continuousModeSwitched(bool on) = 0;
  // A slice of this slot on this driver changed.
  virtual void setWaveTarget(int slot, int driver) = 0;
  // The tester's calibration mode, shown on the Options page.
  virtual bool &calibrationMode() = 0;
};
