// WaveForm: the "Waveform" page of the VELD-200 configuration dialog: the
// drive waveforms that one driver of one slot puts out according to the
// configuration, computed without the instrument (veldtraces.h), with the
// time plot's scales and cursors kept in the configuration's WaveSettings.
#pragma once
#include <veld200/veldplotview.h>

class WaveForm : public TimePlotView {
public:
  explicit WaveForm(Veld200Config &cfg);
  ~WaveForm() override;
  void setValues(JArgList *list) override;
  void init(JWindow *parent, JArgList *args);

  // The traces of the settings' driver and slot computed again and drawn.
  void compute();

  JLabel *driverLabel() const { return driver; }
  JLabel *slotLabel() const { return slot; }
  void settingMouse(JWindow *w, MouseEvent *e);

protected:
  void makeSettingLabels(JWindow *row) override;

private:
  Veld200Config &cfg;
  JLabel *driver, *slot;
};

WaveForm *MakeWaveForm(JWindow *parent, JArgList *args, Veld200Config *configuration);
