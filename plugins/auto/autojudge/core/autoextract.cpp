// Signal extraction: the search regions of a category, the cutting of its
// channel into candidate signals, and the filter that keeps the candidates
// worth testing.
#include <autojudge/autosort.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <component/tube.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

double const PI = 3.14159265358979323846;
int const CANDIDATE_ROOM = 10000;
unsigned long const RED = 255, GREEN = 65280, WHITE = 16777215, YELLOW = 65535;

// Landmarks may be met in either direction, so two points can arrive in descending order.
AutoSignal Ordered(int a, int b) { return AutoSignal(std::min(a, b), std::max(a, b)); }

// The speed (the "Vector" value) and the rotated coordinates of a channel.
struct ChannelView {
  // The points are held by reference, so a view must not outlive its channel. d is the half-length
  // of the speed chord, s and c the sine and cosine of the channel's rotation.
  JArray<JPoint<int>> const &p;
  int d;
  double s, c;
  double speed(int i) const { return AutoCategory::extractionValue(EXTRACT_VECTOR, p, i, d, s, c); }
  double x(int i) const { return p[i].x; }
  double y(int i) const { return p[i].y; }
  // The vertical coordinate after rotation, the same projection that the vertical extraction value
  // applies to differences.
  double u(int i) const { return y(i) * c + x(i) * s; }
};

double Seconds() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

int CompareFirst(AutoSignal const *a, AutoSignal const *b) { return a->first - b->first; }

} // namespace

JString ExtractionName(int type) {
  static wchar_t const *const NAMES[NUM_EXTRACTION] = {L"Vertical", L"Horizontal", L"Vector",
                                                       L"Segments", L"EigenSegs",  L"WearSegs"};
  return type >= 0 && type < NUM_EXTRACTION ? JString(NAMES[type]) : JString(L"???");
}

// Half the width, in points, of the window around a landmark; a name not listed here gets sp.
int AutoCategory::halfWidth(JString const &name) const {
  if (name == L"TSH" || name == L"TSC") return ts;
  if (name == L"AVB" || name == L"FB" || name == L"RB") return avb;
  if (name == L"BW") return bw;
  if (name == L"VS") return vs;
  return sp;
}

// Measures the chord from point i - d to i + d, so the caller must keep i between d and n - d - 1.
// With no rotation, a chord of dx = 3 and dy = 4 gives 4 vertical, 3 horizontal and 5 for the
// other types.
double AutoCategory::extractionValue(int type, JArray<JPoint<int>> const &p, int i, int d, double s, double c) {
  double dx = p[i + d].x - p[i - d].x, dy = p[i + d].y - p[i - d].y;
  switch (type) {
  case EXTRACT_VERTICAL: return std::fabs(dx * s + dy * c);
  case EXTRACT_HORIZONTAL: return std::fabs(dx * c - dy * s);
  default: return std::sqrt(dx * dx + dy * dy);
  }
}

// The angle between two directions in degrees, 0 to 180. A chord of no length counts as aligned
// and gives 0.
double AutoCategory::chordAngle(double ax, double ay, double bx, double by) {
  double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  if (la == 0 || lb == 0) return 0;
  // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
  double cosine = std::min(1.0, std::max(-1.0, (ax * bx + ay * by) / (la * lb)));
  return std::acos(cosine) * 180.0 / PI;
}

// The stretch from the end of one straight leg to the start of the other; a default AutoSignal
// stands for no U-bend or for ends that have no point.
AutoSignal AutoCategory::ubendRegion(DataSet *set) const {
  Tube const *tube = set->tube;
  if (!tube || tube->ubend_len == 0) return AutoSignal();
  int a = set->posToPoint(tube->st_len), b = set->posToPoint(tube->getFullLength() - tube->st_len);
  if (a == -1 || b == -1) return AutoSignal();
  return Ordered(a, b);
}

// Works in three steps: lists the regions that the category's region name calls for, limits them
// to the from/to range, then cuts out the U-bend unless the category includes it.
AutoRegions AutoCategory::findRegions(DataSet *set) const {
  AutoSignal r = Ordered(set->locToPoint(from.landmark, from.offset), set->locToPoint(to.landmark, to.offset));
  AutoRegions found;
  bool landmarks = isLandmarks();
  if (region == L"All") {
    found.add(r);
  } else if (landmarks) {
    for (int i = 0; i < set->landmarks.getCount(); ++i) {
      Landmark const &l = set->landmarks[i];
      int w = halfWidth(l.name);
      // A negative index marks a landmark that was not located; it gets no window.
      if (l.loc_index >= 0) found.add(AutoSignal(l.loc_index - w, l.loc_index + w));
    }
  } else if (region == L"Free Span") {
    // The spans lie between the located landmarks in the order of their
    // points, whichever way the probe went (an inlet pass does not always
    // list its landmarks backwards).
    std::vector<std::pair<int, int>> zones; // point, half-width
    for (int k = 0; k < set->landmarks.getCount(); ++k) {
      Landmark const &l = set->landmarks[k];
      if (l.loc_index >= 0) zones.push_back({l.loc_index, halfWidth(l.name)});
    }
    std::stable_sort(zones.begin(), zones.end(),
                     [](std::pair<int, int> const &a, std::pair<int, int> const &b) { return a.first < b.first; });
    // e is where the last landmark's window ended. With 300 points and landmarks at 100 and 200,
    // each of half-width 30, the spans are 0 to 70, 130 to 170 and 230 to 299.
    int e = 0;
    for (auto const &z : zones) {
      found.add(Ordered(e, z.first - z.second));
      e = z.first + z.second;
    }
    found.add(Ordered(e, set->numPoint() - 1));
  } else {
    ErrorBox(ERRCODE(12, 1006), "Unknown search type '%S'", &region);
    return found;
  }
  AutoRegions clipped;
  for (int i = 0; i < found.getCount(); ++i) {
    AutoSignal g = found[i];
    // Landmark windows that overlap the range stay whole, other regions are cut to it. For a range
    // of 100 to 500, a window of 80 to 140 is kept as it is, while a free span of 80 to 140
    // becomes 100 to 140.
    if (landmarks) {
      if (r.first < g.last && g.first < r.last) clipped.add(g);
    } else {
      AutoSignal cut(std::max(g.first, r.first), std::min(g.last, r.last));
      if (cut.first <= cut.last) clipped.add(cut);
    }
  }
  if (ubend) return clipped;
  AutoSignal u = ubendRegion(set);
  AutoRegions out;
  for (int i = 0; i < clipped.getCount(); ++i) {
    AutoSignal g = clipped[i];
    if (g.last < u.first || u.last < g.first) {
      if (g.first <= g.last) out.add(g);
      continue;
    }
    // A region that spans the bend leaves a piece on each side: 100 to 900 with a bend of 400 to
    // 600 gives 100 to 400 and 600 to 900. One wholly inside the bend leaves nothing.
    if (g.first < u.first) out.add(AutoSignal(g.first, u.first));
    if (g.last > u.last) out.add(AutoSignal(u.last, g.last));
  }
  return out;
}

// At a landmark an overlap is enough, elsewhere the candidate must lie wholly inside. Against a
// region of 100 to 200, a candidate of 190 to 210 passes only in a landmark category.
bool AutoCategory::inRegions(AutoRegions const &regions, AutoSignal const &c) const {
  bool landmarks = isLandmarks();
  for (int i = 0; i < regions.getCount(); ++i) {
    AutoSignal const &r = regions[i];
    if (landmarks ? c.last >= r.first && r.last >= c.first : r.first <= c.first && c.last <= r.last) return true;
  }
  return false;
}

// Keeps i - d and i + d inside the channel: 100 points and d = 3 allow 3 to 96. Landmark
// categories scan the whole channel, because their windows may reach outside lo to hi; inRegions
// then does the selecting.
void AutoCategory::scanRange(int n, int d, int lo, int hi, int &first, int &last) const {
  if (isLandmarks()) {
    first = d;
    last = n - d - 1;
  } else {
    first = std::max(d, lo);
    last = std::min(hi, n - d - 1);
  }
}

// Rebuilds the signals from scratch. They are cleared before the range is checked, so a range with
// an unplaced end leaves none, and screen() then has nothing to test.
void AutoCategory::findSignals(DataSet *set, AutoDisplay *dialog) {
  signals.clear();
  selected = -1;
  if (dialog && show_ticks) set->resetLocBar(false);
  int a = set->locToPoint(from.landmark, from.offset), b = set->locToPoint(to.landmark, to.offset);
  if (a == -1 || b == -1) {
    if (dialog) ErrorBox(ERRCODE(12, 1007), "Invalid point range for finding signals.\npt1=%d and pt2=%d.", a, b);
    return;
  }
  double start = Seconds();
  JArray<AutoSignal> candidates;
  candidates.resize(CANDIDATE_ROOM);
  extract(set, std::min(a, b), std::max(a, b), candidates);
  filterCandidates(candidates);
  // The time covers extraction and filtering, not the drawing.
  if (dialog) showSignals(set, a, b, Seconds() - start);
}

void AutoCategory::extract(DataSet *set, int lo, int hi, JArray<AutoSignal> &out) const {
  // A channel the data set does not have yields no candidates rather than an error.
  if (chan < 0 || chan >= set->numChan()) return;
  AutoRegions regions = findRegions(set);
  switch (type) {
  case EXTRACT_SEGMENTS: extractSegments(set, regions, lo, hi, out); break;
  case EXTRACT_EIGENSEGS: extractEigen(set, regions, lo, hi, out); break;
  // The wear type works on the point range alone; the regions play no part in it.
  case EXTRACT_WEARSEGS: extractWear(set, lo, hi, out); break;
  default: extractThreshold(set, regions, lo, hi, out); break;
  }
}

// Collects runs of points whose value reaches thresh, and joins runs that lie closer than min_sep.
void AutoCategory::extractThreshold(DataSet *set, AutoRegions const &regions, int lo, int hi,
                                    JArray<AutoSignal> &out) const {
  Channel const &ch = set->chans[chan];
  int n = ch.numPoint(), d = delta;
  // With fewer points, no point has a neighbour d away on both sides.
  if (n < 2 * d + 1 || d < 0) return;
  double theta = ch.rotation * PI / 180.0, s = std::sin(theta), c = std::cos(theta);
  int first, last;
  scanRange(n, d, lo, hi, first, last);
  bool open = false;
  int runFirst = 0, runLast = 0;
  for (int i = first; i <= last; ++i) {
    // The last point never belongs to a run, so a run still open there is closed and handled like
    // the others: in a scan of 3 to 96, a run that starts at 90 ends at 95.
    if (extractionValue(type, ch.points, i, d, s, c) >= thresh && i != last) {
      if (!open) runFirst = i;
      open = true;
      runLast = i;
      continue;
    }
    if (!open) continue;
    open = false;
    int count = out.getCount();
    // With min_sep = 10, a run that starts at 68 extends a candidate that ended at 60. Only a run
    // that opens a new candidate is tested against the regions.
    if (count > 0 && runFirst - out[count - 1].last < min_sep) out[count - 1].last = runLast;
    else if (inRegions(regions, AutoSignal(runFirst, runLast))) out.add(AutoSignal(runFirst, runLast, true));
  }
}

// Cuts the channel at the minima of the speed, where the probe's trace slows down and turns.
// Segments share their end points, and small ones are added too, with keep off, because
// filterCandidates may want them as neighbours.
void AutoCategory::extractSegments(DataSet *set, AutoRegions const &regions, int lo, int hi,
                                   JArray<AutoSignal> &out) const {
  Channel const &ch = set->chans[chan];
  int n = ch.numPoint(), d = delta;
  if (n < 2 * d + 2 || d < 0) return;
  double theta = ch.rotation * PI / 180.0;
  ChannelView v{ch.points, d, std::sin(theta), std::cos(theta)};
  int first, last;
  scanRange(n, d, lo, hi, first, last);
  // The first two speeds set the starting direction, so at least two points must be in the scan.
  if (last < first + 1) return;
  int segFirst = first;
  bool rising = v.speed(first) < v.speed(first + 1);
  double lastSpeed = v.speed(first + 1);
  for (int k = first + 2; k <= last; ++k) {
    double e = v.speed(k);
    if (rising && e < lastSpeed) {
      // Past a maximum; the segment goes on until the speed rises again. Speeds of 2, 5, 4, 1, 3
      // end it at the fourth point, which also starts the next segment. Equal speeds change
      // nothing.
      rising = false;
    } else if (!rising && e > lastSpeed) {
      int j = k - 1;
      double dx = v.x(j) - v.x(segFirst), dy = v.y(j) - v.y(segFirst);
      // The rotated vertical extent is held against thresh and the horizontal one against thresh2;
      // either is enough.
      bool big = std::fabs(dy * v.c + dx * v.s) >= thresh || std::fabs(dx * v.c - dy * v.s) >= thresh2;
      AutoSignal seg(segFirst, j);
      seg.keep = big && inRegions(regions, seg);
      out.add(seg);
      segFirst = j;
      rising = true;
    }
    lastSpeed = e;
  }
}

// The reverse of the threshold extraction: collects runs where the trace moves slower than thresh.
// With thresh = 20, speeds of 25, 12, 8, 19, 30 give one run of the middle three points.
void AutoCategory::extractWear(DataSet *set, int lo, int hi, JArray<AutoSignal> &out) const {
  Channel const &ch = set->chans[chan];
  int n = ch.numPoint(), d = delta;
  if (n < 2 * d + 3 || d < 0) return;
  // Speed is the length of a chord, which rotation does not change, so the angle is left at zero.
  ChannelView v{ch.points, d, 0, 1};
  int first, last;
  scanRange(n, d, lo, hi, first, last);
  bool open = false;
  int runFirst = 0, runLast = 0;
  for (int i = first; i <= last; ++i) {
    if (v.speed(i) < thresh) {
      if (!open) runFirst = i;
      open = true;
      runLast = i;
    } else if (open) {
      open = false;
      out.add(AutoSignal(runFirst, runLast, true));
    }
  }
}

// Cuts the channel at the local extremes of the rotated vertical coordinate and keeps the pieces
// whose change between two extremes reaches thresh.
void AutoCategory::extractEigen(DataSet *set, AutoRegions const &regions, int lo, int hi,
                                JArray<AutoSignal> &out) const {
  Channel const &ch = set->chans[chan];
  int n = ch.numPoint();
  if (n < 3) return;
  double theta = ch.rotation * PI / 180.0;
  ChannelView v{ch.points, 0, std::sin(theta), std::cos(theta)};
  // Each point is compared with the ones before and after it, so the first and last points of the
  // channel are left out.
  int first = isLandmarks() ? 1 : std::max(lo, 1), last = isLandmarks() ? n - 2 : std::min(hi, n - 2);
  int p = -1;
  for (int i = first; i <= last; ++i) {
    double u = v.u(i), before = v.u(i - 1), after = v.u(i + 1);
    // The edges of a flat stretch count as extremes, the points inside it do not: in 1, 5, 5, 5, 3
    // the first and third 5 count.
    bool extremum = ((u >= before && u >= after) || (u <= before && u <= after)) && !(u == before && u == after);
    if (!extremum) continue;
    if (p >= 0) {
      double change = v.c * (v.y(i) - v.y(p)) + v.s * (v.x(i) - v.x(p));
      AutoSignal seg(p, i, false, change);
      seg.keep = std::fabs(change) >= thresh && inRegions(regions, seg);
      // Two-point pieces are dropped, but p still moves on, so they leave gaps in the list for
      // closeGaps.
      if (i - p + 1 > 2) out.add(seg);
    }
    p = i;
  }
  // Here min_sep only switches the closing of gaps on or off; its size does not matter.
  if (min_sep > 0) closeGaps(set, out);
}

// Shares out the points between neighbouring segments. From both ends of a gap, the segment whose
// direction agrees better with the next step grows by one point, as long as the angle is below
// thresh2 degrees.
void AutoCategory::closeGaps(DataSet *set, JArray<AutoSignal> &out) const {
  JArray<JPoint<int>> const &p = set->chans[chan].points;
  auto step = [&p](int from, int to, double &x, double &y) {
    x = p[to].x - p[from].x;
    y = p[to].y - p[from].y;
  };
  // Held apart until the loop ends, because adding to out would shift the pairs and could
  // invalidate the references a and b.
  JArray<AutoSignal> added;
  int pairs = out.getCount() - 1;
  for (int k = 0; k < pairs; ++k) {
    AutoSignal &a = out[k], &b = out[k + 1];
    int g = b.first - a.last;
    // A gap between two segments that are both not kept is left open.
    if (g <= 0 || !(a.keep || b.keep)) continue;
    int u = a.last, w = b.first;
    while (u != w) {
      double ax, ay, bx, by, sx, sy, tx, ty;
      step(a.first, a.last, ax, ay);
      step(b.first, b.last, bx, by);
      step(u, u + 1, sx, sy);
      step(w - 1, w, tx, ty);
      double i = chordAngle(ax, ay, sx, sy), h = chordAngle(bx, by, tx, ty);
      // A gap of one step always goes to the better aligned side, whatever thresh2 says: with
      // angles of 5 for a and 20 for b, a takes it.
      if (g == 1) {
        if (h > i) a.last = w;
        else b.first = u;
        break;
      }
      if (i < std::min(h, static_cast<double>(thresh2))) {
        a.last = ++u;
      } else if (h < std::min(i, static_cast<double>(thresh2))) {
        b.first = --w;
      } else {
        // Neither side fits, or both fit equally well: what is left of the gap becomes a segment
        // of its own, not kept. With thresh2 = 3, angles of 1 and 2 let a grow, while 5 and 4 end
        // up here.
        added.add(AutoSignal(u, w, false));
        break;
      }
    }
  }
  for (int i = 0; i < added.getCount(); ++i) out.add(added[i]);
  // filterCandidates looks for neighbours by index, so the list must be in point order again.
  if (added.getCount()) out.sort(CompareFirst);
}

// Passes on the kept candidates and, with prev_next on, those that touch a kept one. The latter
// stay marked as not kept: screen() does not test them by themselves, but previous/next rules can
// move to them. With 40 to 60 kept, an unkept 60 to 75 comes along.
void AutoCategory::filterCandidates(JArray<AutoSignal> const &c) {
  int n = c.getCount();
  for (int i = 0; i < n; ++i) {
    if (c[i].numPoint() < 3) continue;
    bool take = c[i].keep;
    if (!take && prev_next) {
      bool before = i > 0 && c[i - 1].keep && c[i].first - c[i - 1].last < 2;
      bool after = i + 1 < n && c[i + 1].keep && c[i + 1].first - c[i].last < 2;
      take = before || after;
    }
    if (take) signals.add(c[i]);
  }
}

void AutoCategory::showSignals(DataSet *set, int a, int b, double seconds) {
  set->clearPointColors();
  for (int i = 0; i < signals.getCount(); ++i) {
    AutoSignal const &s = signals[i];
    // Stops a point short, as neighbours may share their end point, and alternates the colours so
    // that adjoining signals can be told apart.
    set->setPointColors(s.first, s.last - 1, i % 2 == 0 ? GREEN : RED);
    if (show_ticks) set->addLocBarSig(s.first, s.last, WHITE);
  }
  if (show_ticks) {
    set->addLocBarTick(a, 1.0f, RED);
    set->addLocBarTick(b, 1.0f, RED);
  }
  DataAccessor::drawAllData(set->dset, -1, YELLOW);
  if (App) App->mprintf("Time=%f", seconds);
}

// Shows on each channel the horizontal, vertical and vector values at the cursor, computed as
// extraction does, so a threshold can be read off the data. The cursor must be at least delta
// points from either end, since the chord reaches that far.
bool AutoCategory::showThresh(DataSet *set) {
  int cursor = set->getCenterPoint();
  if (cursor < delta || cursor > set->numPoint() - 1 - delta) {
    ErrorBox(ERRCODE(12, 1005), "Point %D is out of range.", cursor);
    return false;
  }
  for (int k = 0; k < set->numChan(); ++k) {
    Channel &ch = set->chans[k];
    double theta = ch.rotation * PI / 180.0, s = std::sin(theta), c = std::cos(theta);
    Meas m(JString(L"Thresh"));
    m.addBall(cursor - delta, RED, 4);
    m.addBall(cursor, GREEN, 4);
    m.addBall(cursor + delta, 16711680, 4);
    m.text.set("(%d,%d) S=%d", static_cast<int>(extractionValue(EXTRACT_HORIZONTAL, ch.points, cursor, delta, s, c)),
               static_cast<int>(extractionValue(EXTRACT_VERTICAL, ch.points, cursor, delta, s, c)),
               static_cast<int>(extractionValue(EXTRACT_VECTOR, ch.points, cursor, delta, s, c)));
    ch.setMeas(m);
  }
  DataAccessor::drawAllMeas(set->dset, -1);
  return true;
}
