// VeldScope: the "Scope" page of the VELD-200 configuration dialog: live
// samples of one coil in one slot, read from the instrument through the
// dialog's tester copy every 75 ms while the page is shown and the tester is
// on, with the slot's integration window shaded. Its settings (slot, coil,
// delay, decimation, scales, cursors) are the configuration's ScopeSettings.
#pragma once
#include <veld200/veldplotview.h>
#include <veld200/veldtraces.h>
#include <tavik/jtimer.h>

class Veld200Tester;

class VeldScope : public TimePlotView {
public:
  explicit VeldScope(Veld200Tester *tester);
  ~VeldScope() override;
  void setValues(JArgList *list) override;
  void init(JWindow *parent, JArgList *args);

  // "Turn scope ON" or "OFF" in the dialog's message area; the reads start every 75 ms, or stop.
  void setScopeOn(bool on);
  bool isScopeOn() const { return timer.isRunning(); }
  // One read of the samples and their plot (each tick of the timer).
  void readOnce();

  JLabel *slotLabel() const { return slot; }
  JLabel *coilLabel() const { return coil; }
  JLabel *delayLabel() const { return delay; }
  JLabel *decimLabel() const { return decim; }
  void settingMouse(JWindow *w, MouseEvent *e);
  void tick(JTimer *t);

protected:
  void makeSettingLabels(JWindow *row) override;

private:
  Veld200Tester *tester;
  JTimer timer;
  int16_t samples[SCOPE_BUFFER_SAMPLES];
  JLabel *slot, *coil, *delay, *decim;
  bool requestNoted; // the line about a clamped sample count, once a start

  void updateSettingLabels();
};

VeldScope *MakeVeldScope(JWindow *parent, JArgList *args, Veld200Tester *tester);
