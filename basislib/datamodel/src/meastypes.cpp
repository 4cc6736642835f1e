// The eleven measurement types and their global instances.
#include <basislib/dataset.h>
#include <basislib/meastype.h>
#include <basislib/peaktopeak.h>
#include <basislib/squaredistance.h>
#include <cmath>
#include <cstdint>

// The instances at the end of this file add themselves from their constructors and leave in their
// destructors, so the registry has to be constructed before them and outlive them.
JArray<MeasType *> DataSet::meas_type BASIS_GLOBAL(BASIS_MEAS_TYPE_REGISTRY);

// Registration happens on construction, so defining an instance is enough for Meas::lookupType to
// find the type by its name.
MeasType::MeasType(wchar_t const *typeName) : name(typeName) { DataSet::meas_type.add(this); }

MeasType::~MeasType() { DataSet::meas_type.removeItem(this); }

namespace {
COLORREF const RED = 255;
COLORREF const GREEN = 65280;
COLORREF const YELLOW = 65535;

using Square = SquaredDist;

// The order matters: first and second become the balls in that order and are passed to getVolts in
// that order, which is why Exchanged can express a reversed measurement.
struct Pair {
  int first;
  int second;
};

// The measurement context: the data set, its measured channel and window.
struct Window {
  DataSet *ds;
  int chan;
  int start;
  int end;
  int flags;

  Channel &measured() const { return ds->chans[chan]; }
  bool chanValid() const { return chan >= 0 && chan < ds->numChan(); }
  bool inData(int i) const { return i >= 0 && i < ds->numPoint(); }
  bool valid() const { return chanValid() && inData(start) && inData(end); }
  // With MEAS_FIXED_BAL the points are the data set's bal_point and center_point instead of a
  // search through the window.
  bool fixedPoints() const { return (flags & MEAS_FIXED_BAL) != 0; }
  // Checks just the points that will be used: with fixed points start and end may lie outside the
  // data, otherwise both must be inside.
  bool pointsValid() const {
    return chanValid() && (fixedPoints() ? inData(ds->bal_point) && inData(ds->center_point) : valid());
  }
};

// Point i of a channel, rotated; (0, 0) outside its data.
JPoint<int> Rotated(Channel const &c, int i) {
  return i >= 0 && i < c.numPoint() ? c.rotatePoint(c.points[i]) : JPoint<int>(0, 0);
}

JPoint<int> Raw(Channel const &c, int i) { return i >= 0 && i < c.numPoint() ? c.points[i] : JPoint<int>(0, 0); }

double AngleOf(Channel const &c, Pair p) {
  double angle = 0;
  c.getVolts(p.first, p.second, nullptr, &angle);
  return angle;
}

// Every receiving channel gets the measurement with values of its own.
template <class Fill> void Deliver(Window const &w, Meas const &proto, Fill fill) {
  for (int i = 0; i < w.ds->numChan(); ++i) {
    if ((w.flags & MEAS_ONE_CHAN) && i != w.chan) continue;
    Channel &c = w.ds->chans[i];
    Meas m(proto);
    // c.meas still holds the channel's previous measurement while fill runs. MaxRate and Vma read
    // the base amplitude and volts from it, so the assignment has to come last.
    fill(c, m);
    c.meas = m;
  }
}

void DeliverPair(Window const &w, Meas const &proto, Pair p) {
  // The two points are found on the measured channel, but each receiving channel gets the
  // amplitude, volts and angle of its own samples there.
  Deliver(w, proto, [p](Channel &c, Meas &m) { m.amplitude = c.getVolts(p.first, p.second, &m.volts, &m.angle); });
}

// The pair of largest squared distance of unrotated points, from `initial`:
// every pair in turn, the first of the largest kept.
Pair PeakToPeakPlain(Window const &w, Pair initial) {
  Pair best = initial;
  Square most;
  Channel const &c = w.measured();
  for (int i = w.start; i <= w.end; ++i)
    for (int j = i + 1; j <= w.end; ++j) {
      Square d = SquaredDistance(Raw(c, i), Raw(c, j));
      if (d > most) {
        most = d;
        best = Pair{i, j};
      }
    }
  return best;
}

// The same pair through the convex hull of the window's points.
Pair PeakToPeak(Window const &w, Pair initial) {
  Channel const &c = w.measured();
  // The hull search reads the sample array directly, without the bounds check of Raw. A window
  // beyond this channel's own samples therefore takes the plain search, where missing points count
  // as (0, 0).
  if (w.start < 0 || w.end >= c.numPoint()) return PeakToPeakPlain(w, initial);
  PeakPair p = FarthestPair(c.points.items, w.start, w.end);
  return p.found ? Pair{p.first, p.second} : initial;
}

// The steepest three-point step between two points, on rotated points.
Pair SteepestStep(Channel const &c, int a, int b) {
  int lo = a < b ? a : b, hi = a < b ? b : a;
  Pair best{lo, hi};
  Square most;
  // From 10 to 15 the steps 10-13, 11-14 and 12-15 are compared. With fewer than three points
  // between the bounds there is no pass, and the bounds themselves are returned.
  for (int i = lo; i <= hi - 3; ++i) {
    Square d = SquaredDistance(Rotated(c, i), Rotated(c, i + 3));
    if (d > most) {
      most = d;
      best = Pair{i, i + 3};
    }
  }
  return best;
}

Pair Exchanged(Pair p) { return Pair{p.second, p.first}; }

// "Vmr" and "Vut": the base measurement first, then its steepest step.
void MaxRate(Window const &w, wchar_t const *base, wchar_t const *name, bool mayReverse, int margin) {
  if (!w.valid()) return;
  // The base must be made with the same window and flags: its first two balls bound the search for
  // the step, and its amplitude and volts are taken over below.
  w.ds->makeMeas(base, w.chan, margin, w.start, w.end, w.flags, false);
  Meas const &basis = w.measured().meas;
  // Without two balls there is nothing to search between, and the channels keep what makeMeas
  // left.
  if (basis.numBall() < 2) return;
  Pair step = SteepestStep(w.measured(), basis[0].point, basis[1].point);
  // SteepestStep sorts its bounds, so the reversed order of a base made with MEAS_REVERSE is lost
  // there and restored here. Vut passes false and keeps the ascending order.
  if (mayReverse && (w.flags & MEAS_REVERSE)) step = Exchanged(step);
  // The copy keeps the base balls at 0 and 1, and the step follows at 2 and 3. Vma relies on these
  // positions.
  Meas proto(basis);
  proto.type_name = name;
  proto.text.clear();
  proto.addBall(step.first, GREEN, 3);
  proto.addBall(step.second, GREEN, 3);
  Deliver(w, proto, [step](Channel &c, Meas &m) {
    // Amplitude and volts stay those of the base measurement; only the angle comes from the step.
    m.amplitude = c.meas.amplitude;
    m.volts = c.meas.volts;
    m.angle = AngleOf(c, step);
  });
}

Meas WithBalls(wchar_t const *name, Pair p, COLORREF color, int size) {
  Meas m(name);
  m.addBall(p.first, color, size);
  m.addBall(p.second, color, size);
  return m;
}

// Points of largest and smallest coordinate (0 x, 1 y) of rotated points in the window.
Pair Extremes(Window const &w, int axis) {
  if (w.fixedPoints()) return Pair{w.ds->bal_point, w.ds->center_point};
  Channel const &c = w.measured();
  Pair p{w.start, w.start};
  int most = 0, least = 0;
  // The first point sets both extremes, and the strict comparisons keep the earliest of equal
  // values. From point 10 on, the values 3, 7, 7, 1, 1 give first = 11 and second = 13.
  for (int i = w.start; i <= w.end; ++i) {
    JPoint<int> q = Rotated(c, i);
    int v = axis ? q.y : q.x;
    if (i == w.start || v > most) {
      p.first = i;
      most = v;
    }
    if (i == w.start || v < least) {
      p.second = i;
      least = v;
    }
  }
  return p;
}

int Coord(JPoint<int> const &p, int axis) { return axis ? p.y : p.x; }

// The channel's reference coordinate: its saved balance when fixed, else the maximum point's.
long long Reference(Channel const &c, int maxPoint, int axis) {
  // The long long result makes the callers' subtractions run in 64 bits, where two int coordinates
  // cannot overflow.
  return Coord(c.fixed_bal ? c.rotatePoint(c.saved_bal) : Rotated(c, maxPoint), axis);
}

// Two int coordinates can lie up to 4294967295 apart, more than the int amplitude holds, so the
// distance is cut to the range.
int ClampToInt(long long v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v); }

// "Vhm" and "Vvm".
void AxisMaximum(Window const &w, wchar_t const *name, int axis, COLORREF color, int size) {
  if (!w.pointsValid()) return;
  Pair p = Extremes(w, axis);
  Meas proto(name);
  // With a saved balance the reference is not a point of the window, so no ball is drawn for the
  // maximum and the smallest point's ball becomes the first.
  if (!w.measured().fixed_bal) proto.addBall(p.first, color, size);
  proto.addBall(p.second, color, size);
  Deliver(w, proto, [p, axis](Channel &c, Meas &m) {
    // The point numbers come from the measured channel, the coordinates from the receiving one.
    // Reference 120 and coordinate -30 give amplitude 150, or 1.5 volts at 0.01 per unit.
    long long d = Reference(c, p.first, axis) - Coord(Rotated(c, p.second), axis);
    m.amplitude = ClampToInt(d < 0 ? -d : d);
    m.volts = m.amplitude * c.volts_per_unit;
    m.angle = 0;
  });
}

JString AngleText(Meas const &m) {
  JString volts = m.voltsString(), s;
  // 0x00B0 is the degree sign. 12.34 volts at 45 degrees of type Vpp gives "12.34 Vpp  45°".
  s.set("%S %S %3d%C", &volts, &m.type_name, nint(m.angle), 0x00B0);
  return s;
}

JString ValueText(Meas const &m) {
  JString s;
  s.set("%5.2f %S", m.volts, &m.type_name);
  return s;
}
} // namespace

// Vpp

VppMeasType::VppMeasType() : MeasType(L"Vpp") {}
void VppMeasType::setString(Meas const &m, JString &text) { text = AngleText(m); }
void VppMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  Window w{ds, chan, start, end, flags};
  if (!w.valid()) return;
  // When no farthest pair is found, both balls fall on point 0.
  Pair p = PeakToPeak(w, Pair{0, 0});
  // Exchanging before the balls and values are made keeps the two in the same order.
  if (flags & MEAS_REVERSE) p = Exchanged(p);
  DeliverPair(w, WithBalls(L"Vpp", p, RED, 4), p);
}

// Vmr

VmrMeasType::VmrMeasType() : MeasType(L"Vmr") {}
void VmrMeasType::setString(Meas const &m, JString &text) { text = AngleText(m); }
void VmrMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  MaxRate(Window{ds, chan, start, end, flags}, L"Vpp", L"Vmr", true, margin);
}

// Vhm, Vvm

VhmMeasType::VhmMeasType() : MeasType(L"Vhm") {}
void VhmMeasType::setString(Meas const &m, JString &text) { text = ValueText(m); }
void VhmMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  AxisMaximum(Window{ds, chan, start, end, flags}, L"Vhm", 0, RED, 5);
}

VvmMeasType::VvmMeasType() : MeasType(L"Vvm") {}
void VvmMeasType::setString(Meas const &m, JString &text) { text = ValueText(m); }
void VvmMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  AxisMaximum(Window{ds, chan, start, end, flags}, L"Vvm", 1, YELLOW, 4);
}

// Vyx

VyxMeasType::VyxMeasType() : MeasType(L"Vyx") {}
void VyxMeasType::setString(Meas const &m, JString &text) { text = ValueText(m); }
void VyxMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  Window w{ds, chan, start, end, flags};
  if (!w.pointsValid()) return;
  Pair x = Extremes(w, 0), y = Extremes(w, 1);
  bool fixed = w.measured().fixed_bal;
  Meas proto(L"Vyx");
  if (!fixed) proto.addBall(x.first, YELLOW, 4);
  proto.addBall(x.second, YELLOW, 4);
  if (!fixed) proto.addBall(y.first, RED, 5);
  proto.addBall(y.second, RED, 5);
  Deliver(w, proto, [x, y](Channel &c, Meas &m) {
    double v = fabs(static_cast<double>(Coord(Rotated(c, y.second), 1) - Reference(c, y.first, 1)));
    double h = fabs(static_cast<double>(Coord(Rotated(c, x.second), 0) - Reference(c, x.first, 0)));
    // Avoids a division by zero when the points share the same x. The volts field carries the
    // ratio and amplitude the ratio in percent: v = 50 and h = 20 give 2.5 and 250.
    if (h < 1) h = 1;
    m.volts = v / h;
    m.amplitude = nint(v * 100 / h);
    m.angle = 0;
  });
}

// Vma

VmaMeasType::VmaMeasType() : MeasType(L"Vma") {}
void VmaMeasType::setString(Meas const &m, JString &text) { text = AngleText(m); }
void VmaMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  Window w{ds, chan, start, end, flags};
  if (!w.valid()) return;
  // Vut leaves four balls: 0 and 1 are the ends found by Vup, 2 and 3 its steepest three-point
  // step. They are copied out before Deliver replaces the measurement that basis refers to.
  ds->makeMeas(L"Vut", chan, margin, start, end, flags, false);
  Meas const &basis = w.measured().meas;
  if (basis.numBall() < 4) return;
  int b0 = basis[0].point, b1 = basis[1].point, b2 = basis[2].point, b3 = basis[3].point;
  Pair best{b2, b3};
  // Looks for the three-point step whose angle is nearest to 40 degrees: angles 55, 42 and 30 are
  // off by 15, 2 and 10, so the second wins. The steepest step stays when no other candidate comes
  // within 360.
  double nearest = 360;
  auto consider = [&](int i) {
    Pair p{i, i + 3};
    double d = fabs(AngleOf(w.measured(), p) - 40);
    if (d < nearest) nearest = d, best = p;
  };
  // Steps after the steepest one are tried first, then those before it, moving outwards both
  // times. On a tie the earlier candidate stays. The bound b1 - 3 keeps the far end of a step
  // inside the pair.
  for (int i = b2 + 1; i <= b1 - 3; ++i) consider(i);
  for (int i = b2 - 1; i >= b0; --i) consider(i);
  Meas proto = WithBalls(L"Vma", Pair{b0, b1}, RED, 4);
  proto.addBall(best.first, GREEN, 3);
  proto.addBall(best.second, GREEN, 3);
  Deliver(w, proto, [best](Channel &c, Meas &m) {
    m.amplitude = c.meas.amplitude;
    m.volts = c.meas.volts;
    m.angle = AngleOf(c, best);
  });
}

// Vsl

VslMeasType::VslMeasType() : MeasType(L"Vsl") {}
void VslMeasType::setString(Meas const &m, JString &text) { text = ValueText(m); }
void VslMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  Window w{ds, chan, start, end, flags};
  int n = ds->numPoint();
  // Both ends must stay margin points away from the edges of the data: with 1000 points and a
  // margin of 10, from 10 to 989.
  if (!w.chanValid() || start < margin || start >= n - margin || end < margin || end >= n - margin) return;
  Deliver(w, WithBalls(L"Vsl", Pair{start, end}, RED, 4), [start, end](Channel &c, Meas &m) {
    // Slope of y per point, times volts_per_unit: y rising from 100 to 160 over 30 points gives 2
    // units per point. Swapping start and end changes both signs and so not the result; equal ends
    // give 0 instead of a division by zero.
    m.volts = start == end ? 0
                           : static_cast<double>(Coord(Rotated(c, end), 1) - Coord(Rotated(c, start), 1)) /
                                 (end - start) * c.volts_per_unit;
    m.angle = 0;
    m.amplitude = 0;
  });
}

// Vst

VstMeasType::VstMeasType() : MeasType(L"Vst") {}
void VstMeasType::setString(Meas const &m, JString &text) { text.set("%S %.2f", &m.type_name, m.volts); }
void VstMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  Window w{ds, chan, start, end, flags};
  if (!w.valid()) return;
  Deliver(w, WithBalls(L"Vst", Pair{start, end}, RED, 4), [start, end](Channel &c, Meas &m) {
    auto dist = [&c](int a, int b) {
      JPoint<int> p = Raw(c, a), q = Raw(c, b);
      // Converting before subtracting keeps far apart int coordinates from overflowing.
      double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
      return sqrt(dx * dx + dy * dy);
    };
    double path = 0;
    for (int i = start; i < end; ++i) path += dist(i, i + 1);
    double chord = dist(start, end);
    // Chord over path is 1 for a straight run and falls towards 0 as the curve returns to its
    // start. (0,0), (3,0), (3,4) has chord 5 and path 7, about 0.71. A path of length 0, as with a
    // single point, gives 0.
    m.volts = path > 0 ? chord / path : 0;
    m.angle = 0;
    m.amplitude = 0;
  });
}

// Vup, Vut

VupMeasType::VupMeasType() : MeasType(L"Vup") {}
void VupMeasType::setString(Meas const &m, JString &text) { text = AngleText(m); }
void VupMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  Window w{ds, chan, start, end, flags};
  if (!w.valid()) return;
  PeakPair up = UpwardPair(w.measured(), start, end);
  // Two fallbacks follow each other: without an upward pair the peak-to-peak pair is used, and
  // without that the ends of the window.
  Pair best = up.found ? Pair{up.first, up.second} : PeakToPeak(w, Pair{start, end});
  DeliverPair(w, WithBalls(L"Vup", best, RED, 4), best);
}

VutMeasType::VutMeasType() : MeasType(L"Vut") {}
void VutMeasType::setString(Meas const &m, JString &text) { text = AngleText(m); }
void VutMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  MaxRate(Window{ds, chan, start, end, flags}, L"Vup", L"Vut", false, margin);
}

// Vvs

VvsMeasType::VvsMeasType() : MeasType(L"Vvs") {}
void VvsMeasType::setString(Meas const &m, JString &text) { text = ValueText(m); }
void VvsMeasType::doMeas(DataSet *ds, int chan, int margin, int start, int end, int flags) {
  (void)margin;
  Window w{ds, chan, start, end, flags};
  if (!w.pointsValid()) return;
  Pair p = Extremes(w, 1);
  Meas proto(L"Vvs");
  proto.addBall(p.first, YELLOW, 5);
  proto.addBall(p.second, YELLOW, 4);
  // The sign tells the direction in time on the measured channel: positive when the largest y
  // comes after the smallest. A maximum of 90 at point 40 and a minimum of 10 at point 25 give 80;
  // with the points swapped, -80.
  int sign = p.first > p.second ? 1 : p.first < p.second ? -1 : 0;
  Deliver(w, proto, [p, sign](Channel &c, Meas &m) {
    // On another channel the first point may lie below the second, so the magnitude is taken there
    // and the sign comes from the measured channel. No saved balance enters, unlike Vvm.
    long long d = static_cast<long long>(Coord(Rotated(c, p.first), 1)) - Coord(Rotated(c, p.second), 1);
    m.amplitude = ClampToInt(sign * (d < 0 ? -d : d));
    m.volts = m.amplitude * c.volts_per_unit;
    m.angle = 0;
  });
}

// The types stand in the registry in this order.
static VppMeasType vppType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VmrMeasType vmrType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VhmMeasType vhmType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VvmMeasType vvmType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VyxMeasType vyxType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VmaMeasType vmaType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VslMeasType vslType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VstMeasType vstType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VupMeasType vupType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VutMeasType vutType BASIS_GLOBAL(BASIS_MEAS_TYPES);
static VvsMeasType vvsType BASIS_GLOBAL(BASIS_MEAS_TYPES);
