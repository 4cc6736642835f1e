/*
 * Works out the RPC's turning speed from the trigger channel's samples and shows it in a small
 * readout that can also run a calibration. A scroll picks the channel, measures around the centre
 * point, colours the label by the tolerance and feeds the speed to the calibration, which may hand
 * a factor to the panel. The toggle button starts and stops that calibration and is released when
 * a step reports it done.
 */
#include <basislib/rpcspeed.h>
#include <basislib/acqpanel.h>
#include <basislib/dataset.h>
#include <basislib/testoptions.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jmemory.h>
#include <cmath>

namespace rpcspeed {

namespace {

int const STEP = 4; // samples over which a step is taken
// Applied to squared lengths, so a step counts as long from about 0.77 of the longest step's
// length.
double const RUN_SHARE = 0.6;

struct Window {
  TickData const &d;
  // Live points form a ring, so k is wrapped, negatives too: with 1000 points, -3 reads slot 997.
  // Otherwise k must already be in range.
  JPoint<int> at(int k) const { return d.points[d.live ? ((k % d.numPoints) + d.numPoints) % d.numPoints : k]; }
  JPoint<int> step(int k) const {
    JPoint<int> a = at(k), b = at(k + STEP);
    return JPoint<int>(b.x - a.x, b.y - a.y);
  }
};

double Square(JPoint<int> const &v) { return static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y; }

} // namespace

// Marks the last sample of each run of long steps with positive y (or positive x when the longest
// step is mainly horizontal) and takes the speed from the distance between two marks near a. rpm
// is 0 whenever the result is false.
bool Measure(TickData const &d, int a, int rate, int target, double &rpm) {
  rpm = 0;
  if (rate <= 0 || !d.points || d.numPoints <= 0) return false;
  // Samples in one turn at the target speed, or at 300 RPM without a target: a rate of 2000 at 300
  // RPM gives 400.
  int e = static_cast<int>(static_cast<long long>(rate) * 60 / (target > 0 ? target : 300));
  int start, end, g;
  if (d.live) {
    start = a - 4 * e, end = a, g = d.parsePos - 1;
  } else {
    start = a - 2 * e, end = a + 2 * e, g = d.numPoints - 1;
  }
  start = start < 0 ? 0 : start > g ? g : start;
  end = end < 0 ? 0 : end > g ? g : end;
  // A step looks STEP samples ahead, so the last one has to start that much earlier.
  end -= STEP;
  if (end - start + 1 < 3 * e) return false;
  Window w{d};
  double longest = -1;
  bool xDominates = false;
  for (int k = start; k <= end; ++k) {
    JPoint<int> v = w.step(k);
    double len = Square(v);
    if (len > longest) {
      longest = len;
      xDominates = std::abs(v.x) > std::abs(v.y);
    }
  }
  int l = -1, m = -1, o = -1;
  for (int k = start; k <= end; ++k) {
    JPoint<int> v = w.step(k);
    if (Square(v) >= RUN_SHARE * longest) {
      if (v.y > 0 || (xDominates && v.x > 0)) l = k;
    } else if (l >= 0) {
      // A short step closes the run. The first two runs fill the pair; a later one shifts it along
      // only if it ends nearer to a than m does. With a at 1000 and runs ending at 300, 700, 1100
      // and 1500, the pair settles on 700 and 1100, which at a rate of 2000 gives 300 RPM.
      if (m == -1)
        m = l;
      else if (o == -1)
        o = l;
      else if (std::abs(l - a) < std::abs(m - a)) {
        m = o;
        o = l;
      }
      l = -1;
    }
  }
  if (m == -1 || o == -1 || o <= m) return false;
  rpm = rate * 60.0 / (o - m);
  return true;
}

} // namespace rpcspeed

namespace {
COLORREF const WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), RED = RGB(255, 0, 0);
double ToolkitTime() { return get_time(); }
} // namespace

RpcSpeed::RpcSpeed(AcqPanel *p, int d)
    : panel(p), dset(d), speed(-1.0), label(nullptr), calToggle(nullptr), clock(&ToolkitTime) {}

RpcSpeed *MakeRpcSpeed(JWindow *parent, JArgList *args, AcqPanel *panel, int dset) {
  RpcSpeed *r = new RpcSpeed(panel, dset);
  JArgList list = args ? *args : JArgList();
  list.add(WA_NUM_GRID_ROW, 1);
  list.add(WA_MARGIN_WIDTH, 2);
  list.add(WA_OUTER_MARGINS, false);
  r->init(parent, &list);
  r->makeButtons();
  r->setDset(dset);
  // A readout made into a window already shown gets no show notice of its own.
  r->activate(IsWindowVisible(r->getWindow()) != 0);
  return r;
}

void RpcSpeed::makeButtons() {
  JArgList args;
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  args.add(WA_SHADOW_STYLE, 10);
  args.add(WA_BACKGROUND, WHITE);
  args.add(WA_FOREGROUND, BLACK);
  label = MakeLabel(this, &args, L"", 11);
  calToggle = MakeToggleButton(this, nullptr, L"C");
  calToggle->addEventHandler(new ToggleButtonHandler<RpcSpeed>(this, &RpcSpeed::toggleHandler));
}

void RpcSpeed::showHandler(bool shown) {
  JRowCol::showHandler(shown);
  activate(shown);
}

void RpcSpeed::setInputColors(bool redraw) {
  if (!label) return;
  label->setForeground(BLACK);
  label->setBackground(WHITE, redraw);
}

void RpcSpeed::updateColors(bool redraw) { setInputColors(redraw); }

int RpcSpeed::targetRpm() const { return data_set ? static_cast<int>(data_set->header.rpc_rpm) : 0; }

// Prefers the first raw channel in trigger mode over the channel from the test options. The result
// tells whether the choice is a raw channel, so false can follow after the channel has been
// switched.
bool RpcSpeed::setTickChan() {
  if (!data_set) return false;
  int chan = -1;
  for (int i = 0; i < data_set->numRawChan() && i < data_set->numChan(); ++i)
    if (data_set->chans[i].coil_mode == COIL_TRG) {
      chan = i;
      break;
    }
  if (chan < 0) chan = TestOpt.triggerChannel;
  if (chan < 0) return false;
  if (chan != chan_num && chan < data_set->numChan()) setChan(chan);
  return chan < data_set->numRawChan();
}

bool RpcSpeed::computeRpcSpeed(int position) {
  speed = 0;
  DataSet *ds = data_set;
  // setTickChan comes last because it may change chan_num, which is read just below.
  if (!ds || (ds->is_acquiring && !ds->is_rpc_on) || ds->header.sample_rate == 0 || !setTickChan()) return false;
  Channel &c = ds->chans[chan_num];
  rpcspeed::TickData d{c.points.items, c.numPoint(), ds->is_live, ds->acq_count};
  return rpcspeed::Measure(d, position, static_cast<int>(ds->header.sample_rate), targetRpm(), speed);
}

void RpcSpeed::labelSpeed() {
  if (!label) return;
  // With a target of 300 and a tolerance of 1, a speed of 301.0 stays black on white and 301.1
  // turns white on red.
  bool off = std::fabs(speed - targetRpm()) > TestOpt.rpmTolerance;
  label->setForeground(off ? WHITE : BLACK);
  label->setBackground(off ? RED : WHITE, false);
  label->wprintf("%7.1F RPM", speed);
}

// The argument is ignored in favour of the data set's centre point. A failed measurement leaves
// the label and the calibration as they were.
void RpcSpeed::scrollTo(int) {
  if (!data_set || !computeRpcSpeed(data_set->center_point)) return;
  labelSpeed();
  bool done = cal.step(speed, targetRpm(), TestOpt.rpmTolerance, clock(),
                       [this](double factor) { panel->setRpcCal(dset, factor); });
  if (done && calToggle) calToggle->setState(false);
}

void RpcSpeed::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  if (!e->state) {
    cal.stop();
    return;
  }
  if (data_set && data_set->is_acquiring && data_set->is_rpc_on) {
    cal.start();
    return;
  }
  ErrorBox(ERRCODE(2, 1196), "Both the tester and RPC must be running to calibrate.");
  calToggle->setState(false);
}
