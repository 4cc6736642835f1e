// Auto-locate: tube ends from a jump of a locating channel (or from the
// signals of the tube-end types), signals of each landmark type matched
// against its training signals, and the walk from each tube end along the
// landmark list that gives each landmark one of them.
#include <basislib/autolocparam.h>
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/datasetservices.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <tavik/jmemory.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

COLORREF const RED = RGB(255, 0, 0);
COLORREF const GREEN = RGB(0, 255, 0);
COLORREF const BLUE = RGB(0, 0, 255);
// Starting value for minimum searches. As a threshold from a type without usable training signals,
// it rejects practically every segment.
double const NO_LIMIT = 2147483647.0;
int const SEARCH_HALF = 3;
int const OPTIONAL_REACH = 300; // points between an optional landmark's estimate and its signal

double Distance(JPoint<int> const &a, JPoint<int> const &b) {
  return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

JArray<JPoint<int>> const &ChannelPoints(DataSet const *ds, int chan) { return ds->chans[chan].points; }

// The deviation of the training signal from the window at w, or a value of at
// least `best` when the window is rejected.
double WindowFit(JArray<JPoint<int>> const &P, int w, AutoLocTrainSig const &t, JPoint<int> mean, double perPoint,
                 double total, double best) {
  // Sums the distances between window and training points after taking the window's mean off, so
  // the signal's position in the plane does not count. With max_radius 50, tolerance 0.5 and 20
  // points, one point 40 or more away rejects the window, and so does a sum of 500. Rejection
  // returns best itself, which the caller's strict comparison never takes as an improvement.
  double acc = 0;
  for (int k = 0; k < t.numPoint(); ++k) {
    int j = t.order[k];
    JPoint<int> d(P[w + j].x - t.points[j].x - mean.x, P[w + j].y - t.points[j].y - mean.y);
    double dist = std::hypot(static_cast<double>(d.x), static_cast<double>(d.y));
    if (dist >= perPoint) return best;
    acc += dist;
    if (acc >= total || acc >= best) return best;
  }
  return acc;
}

// Slides the training signal over the segment; true when a window fits better than best.
bool MatchWindow(JArray<JPoint<int>> const &P, AutoLocSig const &s, AutoLocTrainSig const &t, double tolerance,
                 double &best, AutoLocSig &match) {
  // Window starts are shifted back by half the training length, so the window's middle runs over
  // the segment. A segment from 100 to 140 with 20 training points tries starts 90 to 130, cut to
  // the channel's points.
  int n = t.numPoint(), N = P.getCount();
  if (n == 0 || n > N - 1) return false;
  double perPoint = 0.8 * t.max_radius, total = n * tolerance * t.max_radius;
  int first = std::max(s.start - n / 2, 0), last = std::min(s.end - n / 2, N - n - 1);
  if (first > last) return false;
  // Running sums give each window's mean without adding its points again: each step adds the point
  // entering and drops the one leaving. They are 64-bit because many coordinates add up.
  long long sumX = 0, sumY = 0;
  for (int i = first; i < first + n; ++i) {
    sumX += P[i].x;
    sumY += P[i].y;
  }
  bool found = false;
  for (int w = first; w <= last; ++w) {
    JPoint<int> mean(static_cast<int>(sumX / n), static_cast<int>(sumY / n));
    double acc = WindowFit(P, w, t, mean, perPoint, total, best);
    if (acc < best) {
      best = acc;
      match.start = w;
      match.end = w + n - 1;
      found = true;
    }
    if (w + n < N) {
      sumX += P[w + n].x - P[w].x;
      sumY += P[w + n].y - P[w].y;
    }
  }
  return found;
}

void Status(char const *fmt, int count, double seconds, double thresh, int n) {
  if (App) App->mprintf(fmt, count, seconds, thresh, n);
}

// Alternating colours keep neighbouring segments apart on screen, since segments cut from one
// trace can share their boundary point.
void ColorAlternately(DataSet *ds, JArray<AutoLocSig> const &segs, COLORREF even, COLORREF odd) {
  for (int i = 0; i < segs.getCount(); ++i) ds->setPointColors(segs[i].start, segs[i].end, i % 2 ? odd : even);
}

void RedrawAll(DataSet *ds) { DataAccessor::drawAllData(ds->dset, -1, 0xFFFF); }

} // namespace

// Segmentation and matching

void AutoLocLand::findSegments(JArray<JPoint<int>> const &P, int start, int end, int half, double minAmp,
                               JArray<AutoLocSig> &out) const {
  // Cuts the trace where its movement is slowest. W(k) is the distance between the points half
  // before and half after k, and a segment ends where W turns from falling to rising. For W = 5,
  // 3, 1, 4, 6, 2, 7 the cuts fall on the third and sixth values. The stretch after the last cut
  // gives no segment.
  out.clear();
  int N = P.getCount();
  if (N < 2 * half + 2) return;
  // Keeps k - half and k + half inside the array for every W(k) read below, including the look
  // ahead to p + 1.
  start = std::max(start, half);
  end = std::min(end, N - half - 1);
  if (end < start + 2) return;
  auto W = [&](int k) { return Distance(P[k + half], P[k - half]); };
  int segStart = start;
  bool rising = W(start) < W(start + 1);
  for (int p = start + 1; p <= end - 1; ++p) {
    double here = W(p), next = W(p + 1);
    if (rising) {
      if (here > next) rising = false;
      continue;
    }
    // On a flat minimum the cut waits for the first strict rise, so equal values do not produce
    // extra segments.
    if (!(here < next)) continue;
    AutoLocSig seg;
    seg.start = segStart;
    seg.end = p;
    // The amplitude is the straight distance between the segment's two ends, not the length of the
    // path between them.
    seg.amplitude = Distance(P[p], P[segStart]);
    if (seg.amplitude >= minAmp) out.add(seg);
    // The next segment starts here even when this one was too small to keep, so a dropped segment
    // is not joined to its neighbour.
    segStart = p;
    rising = true;
  }
}

// Half the largest segment amplitude of the weakest training signal, so that each training
// signal's main segment would pass. Largest amplitudes of 80 and 50 give 25. A signal with points
// but too short to be segmented brings the threshold down to 0.
double AutoLocLand::getTrainSetThresh(int half) const {
  double thresh = NO_LIMIT;
  for (int i = 0; i < numTrainSig(); ++i) {
    AutoLocTrainSig const &t = train_sigs[i];
    if (t.numPoint() == 0) continue; // cannot be matched
    JArray<AutoLocSig> segs;
    findSegments(t.points, 0, t.numPoint(), half, 0, segs);
    double largest = 0;
    for (int k = 0; k < segs.getCount(); ++k) largest = std::max(largest, segs[k].amplitude);
    thresh = std::min(thresh, largest / 2);
  }
  return thresh;
}

int AutoLocLand::getMaxTrainSetPoints() const {
  int most = 0;
  for (int i = 0; i < numTrainSig(); ++i) most = std::max(most, train_sigs[i].numPoint());
  return most;
}

// Joins segments separated by fewer than gap points; in must be in sample order and must not be
// the same array as out. With gap 10, segments 0-20, 20-35 and 60-80 become 0-35 and 60-80. A
// joined segment keeps the amplitude of its first part, and a gap of 0 joins nothing that merely
// touches.
void AutoLocLand::combineSegments(JArray<AutoLocSig> const &in, JArray<AutoLocSig> &out, int gap) const {
  out.clear();
  for (int i = 0; i < in.getCount(); ++i) {
    if (i > 0 && in[i].start - in[i - 1].end < gap)
      out[out.getCount() - 1].end = in[i].end;
    else
      out.add(in[i]);
  }
}

// A lower fit is better, and a tie keeps the match already held. A replacement goes to the end of
// the list, so sigs need not be in sample order and users have to search all of it.
void AutoLocLand::keepMatch(AutoLocSig const &match) {
  for (int i = 0; i < sigs.getCount(); ++i) {
    if (!sigs[i].doesOverlap(match)) continue;
    if (sigs[i].fit <= match.fit) return;
    sigs.remove(i);
    break;
  }
  sigs.add(match);
}

// Segments only tell where to look; the result in sigs holds the windows that matched a training
// signal. Old signals and point colours are cleared before the channel check, so an invalid
// channel leaves the type with no signals.
int AutoLocLand::findSignals(DataSet *ds, bool show) {
  ds->clearPointColors();
  sigs.clear();
  double started = get_time();
  if (!isValidChannel(ds, channel)) return 0;
  JArray<AutoLocTrainSig> sorted(train_sigs);
  sorted.sort(cmp_tsig);
  JArray<JPoint<int>> const &P = ChannelPoints(ds, channel);
  double thresh = getTrainSetThresh(SEARCH_HALF);
  JArray<AutoLocSig> segments, combined;
  findSegments(P, 0, P.getCount(), SEARCH_HALF, thresh, segments);
  // Pieces closer than half the longest training signal may belong to one signal, so they are
  // searched as one segment.
  combineSegments(segments, combined, getMaxTrainSetPoints() / 2);
  if (show) ColorAlternately(ds, combined, BLUE, GREEN);
  for (int s = 0; s < combined.getCount(); ++s) {
    double best = NO_LIMIT;
    AutoLocSig match;
    bool found = false;
    // Stops at the first training signal that matches anywhere on the segment, so the order set by
    // cmp_tsig decides which one is used, not the best fit among them all.
    for (int t = 0; t < sorted.getCount() && !found; ++t) found = MatchWindow(P, combined[s], sorted[t], tolerance, best, match);
    if (!found) continue;
    match.fit = best;
    keepMatch(match);
  }
  if (show) {
    ds->resetLocBar(false);
    for (int i = 0; i < numSig(); ++i) {
      ds->addLocBarSig(sigs[i].start, sigs[i].end, RED);
      ds->setPointColors(sigs[i].start, sigs[i].end, RED);
    }
    ds->drawLocBar(true);
    RedrawAll(ds);
    Status("Num=%D Time=%f Thresh=%g Npt=%d.", numSig(), get_time() - started, thresh, P.getCount());
  }
  return numSig();
}

// Shows or counts the segmentation without matching. It empties sigs but does not fill it again;
// the caller gets just the number of segments.
int AutoLocLand::findSegments(DataSet *ds, bool useThresh, bool combine, bool show) {
  ds->clearPointColors();
  sigs.clear();
  double started = get_time();
  if (!isValidChannel(ds, channel)) return 0;
  JArray<JPoint<int>> const &P = ChannelPoints(ds, channel);
  double limit = useThresh ? getTrainSetThresh(SEARCH_HALF) : 0;
  int gap = getMaxTrainSetPoints() / 2;
  JArray<AutoLocSig> segments, combined;
  findSegments(P, 0, P.getCount(), SEARCH_HALF, limit, segments);
  if (combine) combineSegments(segments, combined, gap);
  JArray<AutoLocSig> const &result = combine ? combined : segments;
  if (show) {
    ColorAlternately(ds, result, RED, GREEN);
    ds->resetLocBar(false);
    ds->drawLocBar(true);
    RedrawAll(ds);
    if (App)
      App->mprintf("Num=%D Time=%f Thresh=%g Sep=%d Npt=%d.", result.getCount(), get_time() - started, limit, gap,
                   P.getCount());
  }
  return result.getCount();
}

void AutoLocLand::showType(DataSet *ds) {
  findSignals(ds, false);
  ds->resetLocBar(false);
  for (int i = 0; i < numSig(); ++i) ds->addLocBarLabel(sigs[i].getCenter(), type_name, RED);
  ds->drawLocBar(true);
  RedrawAll(ds);
}

int AutoLocLand::addTrainSig(DataSet const *ds, int start, int end) {
  if (!isValidChannel(ds, channel)) return numTrainSig();
  AutoLocTrainSig sig(channel, ChannelPoints(ds, channel), start, end);
  if (sig.numPoint() > 0) train_sigs.add(sig); // a range outside the points gives nothing to match
  return numTrainSig();
}

// Reports a bad channel in an error box itself, so callers simply give up without a message of
// their own.
bool AutoLocLand::isValidChannel(DataSet const *ds, int chan) const {
  if (chan >= 0 && chan < ds->numChan()) return true;
  ErrorBox(ERRCODE(2, 1011), "Invalid locator channel.\n\nChannel %d does not exist.", chan);
  return false;
}

// Returns -1 for an unknown type name, otherwise the type's number of training signals, which is
// unchanged when the range was refused.
int AutoLocSet::addTrainSig(DataSet const *ds, JString const &name, int start, int end) {
  int k = lookupInfo(name);
  return k < 0 ? -1 : types[k].addTrainSig(ds, start, end);
}

// Locating

namespace {

bool IsTubeEndType(JString const &t) { return t == L"TEH" || t == L"TEC"; }

// One run of locate over a data set, with the set of its current tube.
class Locator {
public:
  Locator(AutoLocParam &param, DataSet *ds) : param(param), ds(ds), S(param.getSet(ds->auto_loc_set)) {}

  // Must run before anything is placed: a loc_index of -1 means not located, and extend() refuses
  // a landmark that already has a point.
  void reset() {
    param.teh_index = param.tec_index = -1;
    for (int i = 0; i < ds->landmarks.getCount(); ++i) ds->landmarks[i].loc_index = -1;
  }

  // On an inlet data set the TEC end comes first in the samples, otherwise the TEH end. An end
  // that is not found stays -1 and is not placed. A loc_chan of -1 selects the search by signals.
  void findTubeEnds() {
    JString first(ds->isInlet() ? L"TEC" : L"TEH"), second(ds->isInlet() ? L"TEH" : L"TEC");
    int lowEnd = -1, highEnd = -1;
    if (S.loc_chan != -1)
      findJumps(lowEnd, highEnd);
    else
      findEndSignals(first, second, lowEnd, highEnd);
    placeTubeEnd(first, lowEnd);
    placeTubeEnd(second, highEnd);
  }

  // Fills the signal lists that extend() chooses from, so it has to come before walk(). Tube-end
  // types are left out because the walk passes over tube ends.
  void findTypeSignals() {
    for (int k = 0; k < S.size(); ++k)
      if (!IsTubeEndType(S[k].type_name)) S[k].findSignals(ds, false);
  }

  // Goes through the landmark list from one tube end. Each landmark placed becomes the reference
  // for the next, which keeps the distances compared short. With both ends known, a walk keeps to
  // its own end's leg and leg 2; with one end, it takes every leg.
  void walk(int endIndex, int step) {
    if (endIndex < 0) return;
    int ref = endIndex, leg = ds->landmarks[endIndex].leg;
    bool bothEnds = param.teh_index >= 0 && param.tec_index >= 0;
    for (int i = endIndex + step; i >= 0 && i < ds->landmarks.getCount(); i += step) {
      Landmark const &l = ds->landmarks[i];
      if (l.isTubeEnd()) continue;
      if ((l.leg == leg || l.leg == 2 || !bothEnds) && extend(ref, i)) ref = i;
    }
  }

private:
  AutoLocParam &param;
  DataSet *ds;
  AutoLocSet &S;

  void findJumps(int &lowEnd, int &highEnd) {
    if (S.loc_chan < 0 || S.loc_chan >= ds->numChan()) return;
    JArray<JPoint<int>> const &P = ChannelPoints(ds, S.loc_chan);
    int N = P.getCount(), d = S.delta;
    if (d < 0 || N < 2 * d + 1) return;
    // Squared in 64 bits: the square of a threshold above 46340 is no int.
    float thr = static_cast<float>(static_cast<long long>(S.threshold) * S.threshold);
    // A jump is a move of at least the threshold between the points d before and d after i,
    // compared as squares. With threshold 200, a move of 120 by 160 gives 40000 and just counts.
    auto jumps = [&](int i) {
      double dx = static_cast<double>(P[i + d].x) - P[i - d].x, dy = static_cast<double>(P[i + d].y) - P[i - d].y;
      return static_cast<float>(dx * dx + dy * dy) >= thr;
    };
    // Both searches go outward from this point, so each finds the jump nearest to it. The clamps
    // keep i - d and i + d inside the data: 1000 points and d = 5 allow 5 to 994.
    int mid = static_cast<int>(N * S.begin_pos);
    if (mid < d) mid = d;
    if (mid >= N - d) mid = N - d - 1;
    for (int i = mid; i >= d; --i)
      if (jumps(i)) {
        lowEnd = i;
        break;
      }
    for (int i = mid; i < N - d; ++i)
      if (jumps(i)) {
        highEnd = i;
        break;
      }
  }

  // Takes the signal nearest to mid on each side and uses its edge facing mid as the tube end.
  // With mid at 500 and first-type signals ending at 80 and 120, the low end is 120.
  void findEndSignals(JString const &first, JString const &second, int &lowEnd, int &highEnd) {
    int mid = static_cast<int>(ds->numPoint() * S.begin_pos);
    int k = S.lookupInfo(first);
    if (k >= 0) {
      AutoLocLand &type = S[k];
      type.findSignals(ds, false);
      int best = -1;
      for (int i = 0; i < type.numSig(); ++i)
        if (type[i].end <= mid && (best < 0 || mid - type[i].end < mid - type[best].end)) best = i;
      if (best >= 0) lowEnd = type[best].end;
    }
    k = S.lookupInfo(second);
    if (k >= 0) {
      AutoLocLand &type = S[k];
      type.findSignals(ds, false);
      int best = -1;
      for (int i = 0; i < type.numSig(); ++i)
        if (type[i].start >= mid && (best < 0 || type[i].start - mid < type[best].start - mid)) best = i;
      if (best >= 0) highEnd = type[best].start;
    }
  }

  void placeTubeEnd(JString const &kind, int point) {
    if (point < 0) return;
    for (int i = 0; i < ds->landmarks.getCount(); ++i) {
      Landmark &l = ds->landmarks[i];
      if (l.type != kind) continue;
      // A tube end is a single point, so both limits equal it; chooseInDirection() reads them when
      // this landmark is the reference.
      l.loc_index = l.work1 = l.work2 = point;
      (kind == L"TEH" ? param.teh_index : param.tec_index) = i;
      return;
    }
  }

  // Tries to give landmark i a signal. On failure the landmark stays unplaced and the walk keeps
  // its old reference. A negative comp_dist, or a type that is unknown or not active, rules it
  // out.
  bool extend(int ref, int i) {
    Landmark &l = ds->landmarks[i];
    if (l.loc_index >= 0 || l.comp_dist < 0) return false;
    int k = S.lookupInfo(l.type);
    if (k < 0 || !S[k].active) return false;
    AutoLocLand &type = S[k];
    int chosen = l.isRequired() ? chooseInDirection(type, ref, i) : chooseNearEstimate(type, l.comp_dist);
    if (chosen < 0) return false;
    l.work1 = type[chosen].start;
    l.work2 = type[chosen].end;
    l.loc_index = type[chosen].getCenter();
    return true;
  }

  int chooseInDirection(AutoLocLand &type, int ref, int i) {
    Landmark const &r = ds->landmarks[ref];
    float D = ds->landmarks[i].comp_dist - r.comp_dist;
    if (std::fabs(D) < 1e-6f) return -1;
    // Sample numbers grow with the list index, except on an inlet data set, where they fall.
    int sign = (i > ref ? 1 : -1) * (ds->isInlet() ? -1 : 1);
    double minDensity = 0.25 * S.ppi;
    int best = -1, bestGap = 0;
    for (int c = 0; c < type.numSig(); ++c) {
      AutoLocSig const &s = type[c];
      // Skips signals too close to the reference for the distance between the landmarks: fewer
      // points per unit of distance than a quarter of S.ppi. With ppi 40 and D = 12, the centre
      // must lie more than 120 points away.
      if (!(std::fabs((s.getCenter() - r.loc_index) / static_cast<double>(D)) > minDensity)) continue;
      int gap;
      if (sign > 0) {
        if (!(s.start > r.work2)) continue;
        gap = s.start - r.loc_index;
      } else {
        if (!(s.end < r.work1)) continue;
        gap = r.work1 - s.end;
      }
      if (best < 0 || gap < bestGap) best = c, bestGap = gap;
    }
    return best;
  }

  int chooseNearEstimate(AutoLocLand &type, double x) {
    int estimate;
    if (!estimatePoint(x, estimate)) return -1;
    int best = -1, bestDist = 0;
    for (int c = 0; c < type.numSig(); ++c) {
      int d = std::abs(type[c].getCenter() - estimate);
      if (best < 0 || d < bestDist) best = c, bestDist = d;
    }
    return best >= 0 && bestDist < OPTIONAL_REACH ? best : -1;
  }

  // Landmarks fit to serve as a base for estimates. The types and the leg excluded here can still
  // be located and serve as the walk's reference.
  static bool Usable(Landmark const &l) {
    return l.loc_index >= 0 && l.leg != 2 && l.type != L"BW" && l.type != L"AVB" && l.type != L"FB" &&
           l.type != L"RB";
  }

  // The index other is passed over (-1 for none), and a leg of -2 accepts any leg. A tie keeps the
  // landmark earlier in the list.
  int nearestUsable(double x, int other, int leg) const {
    int best = -1;
    for (int i = 0; i < ds->landmarks.getCount(); ++i) {
      Landmark const &l = ds->landmarks[i];
      if (i == other || !Usable(l) || (leg != -2 && l.leg != leg)) continue;
      if (best < 0 || std::fabs(l.comp_dist - x) < std::fabs(ds->landmarks[best].comp_dist - x)) best = i;
    }
    return best;
  }

  // The point where the distance x along the tube is expected.
  bool estimatePoint(double x, int &point) const {
    if (x < 0) return false;
    int q = nearestUsable(x, -1, -2);
    if (q < 0) return false;
    Landmark const &lq = ds->landmarks[q];
    bool bothEnds = param.teh_index >= 0 && param.tec_index >= 0;
    // With both tube ends known, the second reference must lie on the first one's leg, so that the
    // line through them stays within one leg.
    int r = nearestUsable(x, q, bothEnds ? lq.leg : -2);
    if (r >= 0) {
      Landmark const &lr = ds->landmarks[r];
      if (std::fabs(lq.comp_dist - lr.comp_dist) < 1e-6f) return false;
      // Straight line through the two references, also used beyond them. With distance 10 at point
      // 400 and 20 at 800, x = 12.5 gives 400 + 2.5 * 400 / 10 = 500.
      point = nint(lq.loc_index + (x - lq.comp_dist) * (lr.loc_index - lq.loc_index) / (lr.comp_dist - lq.comp_dist));
      return true;
    }
    // With one reference the slope comes from S.ppi, negative on an inlet data set because points
    // fall as distance grows. From point 400 and 2.5 further on, ppi 40 gives 500, or 300 on an
    // inlet.
    double ppi = ds->isInlet() ? -S.ppi : S.ppi;
    point = nint(lq.loc_index + (x - lq.comp_dist) * ppi);
    return true;
  }
};

} // namespace

// The order matters: the walks need the tube ends as starting points and the signals to choose
// from. The first walk runs up the list and the second down, and what the first placed the second
// leaves alone.
void AutoLocParam::locate(DataSet *ds) {
  Locator run(*this, ds);
  run.reset();
  run.findTubeEnds();
  run.findTypeSignals();
  run.walk(teh_index, 1);
  run.walk(tec_index, -1);
  ds->computeExtent();
}

// Clears the points of all landmarks, then places just the tube ends; the others stay unlocated
// until locate() runs.
void AutoLocParam::findTubeEnds(DataSet *ds) {
  Locator run(*this, ds);
  run.reset();
  run.findTubeEnds();
}

void AutoLocateDataSet(DataSet *ds) {
  if (!ds->isAutoLocatable()) return;
  if (ds->is_user_loc) ds->setUserLocMode(false, true);
  ds->auto_loc_param.locate(ds);
  ds->updateLocBar();
}

// A data set locates the landmarks of every file it reads through this.
static BasisInitStep const autoLocateService BASIS_GLOBAL(BASIS_AUTOLOC_FILE_TYPE)([] {
  DsetServices.autoLocate = &AutoLocateDataSet;
});
