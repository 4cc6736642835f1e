// RpcSpeed: the readout of a rotating probe's real speed beside an
// acquisition panel. It measures the rotation from the trigger channel of
// its data set each time the data set scrolls, shows it against the target
// and, on request, calibrates the motor until the speed is within tolerance.
#pragma once
#include <basislib/dataaccessor.h>
#include <tavik/jgrid.h>
#include <tavik/jpoint.h>

class AcqPanel;
class JLabel;
class JToggleButton;
class ToggleButtonEvent;

namespace rpcspeed {

// Where the trigger channel's points are read: the samples around the
// position in a file, or the last ones before it in the live ring.
struct TickData {
  JPoint<int> const *points;
  int numPoints;
  bool live;
  int parsePos; // live: samples acquired so far
};

// The speed (RPM) from the rising runs of the trigger channel around `position`;
// false when the window is too short or holds fewer than two runs.
BASISLIB_API bool Measure(TickData const &d, int position, int rate, int target, double &rpm);

// The calibration of the motor's speed factor: started, it sends 1.0 at the
// first speed above 0, then once a second multiplies the factor by
// target / measured until the speed is within tolerance.
class BASISLIB_API Calibration {
public:
  enum State { OFF = 0, STARTING = 1, ADJUSTING = 2 };
  int state = OFF;
  double factor = 1.0;
  double noted = 0.0; // seconds

  void start() { state = STARTING; }
  void stop() { state = OFF; }
  // One measurement at time `now`; `send` takes each new factor. True when
  // the calibration ended here (the speed within tolerance).
  template <class Send> bool step(double measured, double target, double tolerance, double now, Send send) {
    if (state == STARTING) {
      if (measured <= 0) return false;
      factor = 1.0;
      send(factor);
      noted = now;
      state = ADJUSTING;
    } else if (state == ADJUSTING && now - noted > 1.0) {
      double off = target - measured;
      if ((off < 0 ? -off : off) <= tolerance) {
        state = OFF;
        return true;
      }
      factor *= target / measured;
      send(factor);
      noted = now;
    }
    return false;
  }
};

} // namespace rpcspeed

class BASISLIB_API RpcSpeed : public JRowCol, public DataAccessor {
public:
  AcqPanel *panel;
  int dset;
  double speed; // RPM; -1 before the first measurement
  rpcspeed::Calibration cal;
  JLabel *label;
  JToggleButton *calToggle;
  // Time source of the calibration (seconds); the toolkit's get_time unless a test sets another.
  double (*clock)();

  RpcSpeed(AcqPanel *panel, int dset);

  void scrollTo(int flags) override;
  void updateColors(bool redraw) override;
  void labelChan() override {}
  void labelDset() override {}
  void showHandler(bool shown) override;
  void setInputColors(bool redraw);

  bool setTickChan();
  bool computeRpcSpeed(int position);
  void labelSpeed();
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);

  friend BASISLIB_API RpcSpeed *MakeRpcSpeed(JWindow *parent, JArgList *args, AcqPanel *panel, int dset);

private:
  void makeButtons();
  int targetRpm() const;
};

BASISLIB_API RpcSpeed *MakeRpcSpeed(JWindow *parent, JArgList *args, AcqPanel *panel, int dset);
