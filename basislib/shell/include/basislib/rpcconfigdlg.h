// The "RPC Motor Config" dialog: one frame of motor parameters per probe, a
// motor chosen from the motor table or entered by hand, over a copy of RpcOpt
// that OK stores.
#pragma once
#include <basislib/rpcmotor.h>
#include <tavik/jdialog.h>
#include <tavik/jrangebtn.h>

class ComboBoxEvent;
class JComboBox;

struct RpcProbeControls {
  JComboBox *motorType;
  JRangeBtn<int> *maxRpm;
  JRangeBtn<double> *maxVolts;
  JRangeBtn<double> *calFactor;
  JRangeBtn<int> *irComp;
};

class BASISLIB_API RpcConfigDlg : public JDialog {
public:
  // numProbes is kept between 1 and 4.
  RpcConfigDlg(JWindow *parent, int numProbes);
  ~RpcConfigDlg() override;
  void okHandler() override;

  int numProbes() const { return shown; }
  RpcProbeControls const &getControls(int probe) const { return probes[probe]; }
  RpcMotorOptions const &getCopy() const { return copy; }

  void motorListOpening(JWindow *w, ComboBoxEvent *e);
  void motorChosen(JWindow *w, ComboBoxEvent *e);

private:
  void makeProbeFrame(JWindow *column, int probe);
  // Shows the copy's parameters of the probe; the values of a motor from the
  // table are not edited by hand.
  void showProbe(int probe);
  void takeTypedValues(int probe, bool all);
  int probeOf(JWindow *w) const;

  RpcMotorOptions copy;
  int shown;
  RpcProbeControls probes[RpcMotorOptions::NUM_PROBES];
};

// Opens the dialog for the first numProbes probes when the button is set (a
// null button opens it unbound); true when it was accepted and RpcOpt took it.
BASISLIB_API bool EditRpcMotorConfig(JWindow *parent, JToggleButton *button, int numProbes);
