/*
 * Finds the start of each revolution in a recorded signal and resamples all channels so that every
 * scan has the same number of points. learnDirection takes the strongest move on the trigger
 * channel as a pattern, findTriggers marks where that move recurs, and the distances between marks
 * set the scan length used for resampling. Resampling overwrites the channels' points, so sample
 * numbers mean raw samples before it and resampled ones after it. The `valid` flag says that this
 * has been done, and the scan window, coil shifts and points-per-inch figures depend on it.
 */
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/trigger.h>
#include <component/steamgen.h>
#include <cstdlib>

// In degrees; coilShift turns them into a share of a revolution.
int const CoilOffset::angle[CoilOffset::NUM_ANGLE] = {0, 120, -120};

namespace {
Trigger records[NUM_TRIGGER] BASIS_GLOBAL(BASIS_TRIGGERS);
double const PI = 3.14159265358979323846;
// Resampled points beyond these are flagged as over range.
int const OVER_RANGE_LOW = -0x6000;
int const OVER_RANGE_HIGH = 0x5FFF;
} // namespace

Trigger *Trig = records;

// points_per_scan must not start at 0, because setTriggerOffset divides by it without testing
// `valid`.
Trigger::Trigger()
    : valid(false), trained(false), rebuild_coils(true), dx(0), dy(0), own_position(0), locked(false),
      data_set(nullptr), dset_num(0), trig_chan(0), armed(false), delta(4), pcnt_max_amp(0.8), max_rev(0),
      min_rev(0), ave_rev(80), points_per_scan(80), num_marks(0), num_scans(49), total_scans(0), first_scan(0),
      last_scan(0), first_valid(0), last_valid(0), cur_scan(0), cur_point(0), slew_correction(true),
      trigger_offset(0), first_shown(0), last_shown(0), tube_od(0.75), tube_id(0.664), eff_diameter(0.75),
      min_circ_ppi(30), min_axial_ppi(25), axial_filter(RPC_FILTER_AVE), circ_filter(RPC_FILTER_LINE) {}

// A locked trigger keeps its own position; otherwise it follows the data set's centre point, or
// gives 0 without a data set.
int Trigger::position() const {
  if (locked) return own_position;
  return data_set ? data_set->getCenterPoint() : 0;
}

void Trigger::bind(DataSet *ds, int number) {
  data_set = ds;
  dset_num = number;
}

// Learning

bool Trigger::learnDirection() {
  if (!data_set || trig_chan < 0 || trig_chan >= data_set->numChan()) return false;
  int s = data_set->lissFirst(), e = data_set->lissLast() + 300, N = data_set->numPoint();
  // The stretch searched runs 300 samples past the last one of the range, so its end has to be
  // checked against the data as well.
  if (s < 0 || s > N - 1 || e < 0 || e > N - 1) return false;
  JArray<JPoint<int>> const &p = data_set->chans[trig_chan].points;
  if (e >= p.getCount()) return false;
  long long best = -1;
  int at = s;
  // Compares squared distances over delta samples, which needs no root: a move of (30, 40) counts
  // as 2500. Of equal moves the first is kept.
  for (int i = s; i < e - delta; ++i) {
    long long x = p[i + delta].x - p[i].x, y = p[i + delta].y - p[i].y;
    long long d2 = x * x + y * y;
    if (d2 > best) {
      best = d2;
      at = i;
    }
  }
  dx = dy = 0;
  if (best > 0) {
    dx = p[at + delta].x - p[at].x;
    dy = p[at + delta].y - p[at].y;
  }
  trained = true;
  return true;
}

void Trigger::trainTrigger() {
  // The file is read again only if a direction was learned; a failed attempt leaves dx, dy and the
  // data alone.
  if (learnDirection()) data_set->readFile(data_set->cur_file, DataSet::READ_REPORT_TABLE);
}

void Trigger::clearTrigger() {
  trained = false;
  valid = false;
  marks.clear();
  scans.clear();
  if (data_set) data_set->readFile(data_set->cur_file, DataSet::READ_REPORT_TABLE);
}

// Finding the marks

void Trigger::findTriggers() {
  valid = false;
  marks.clear();
  scans.clear();
  // Sample 0 always counts as a mark, so the samples before the first trigger belong to a
  // revolution too.
  marks.add(TriggerMark(0));
  num_marks = 1;
  total_scans = 0;
  if (!data_set || trig_chan < 0 || trig_chan >= data_set->numChan()) return;
  JArray<JPoint<int>> const &p = data_set->chans[trig_chan].points;
  int N = data_set->numPoint();
  if (N > p.getCount()) N = p.getCount();
  // The dot product with the learned move must reach this share of that move's squared length. For
  // (30, 40) and 0.8 the threshold is 2000, which a move of (24, 32) just meets.
  long long threshold = static_cast<long long>((static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) *
                                               pcnt_max_amp);
  for (int i = 0; i < N - delta; ++i) {
    long long vx = p[i + delta].x - p[i].x, vy = p[i + delta].y - p[i].y;
    long long dot = vx * dx + vy * dy;
    // One pulse passes the threshold at many neighbouring samples but gives one mark: the next
    // needs an equally strong move the opposite way first.
    if (dot >= threshold && !armed) {
      armed = true;
      marks.add(TriggerMark(i));
    } else if (-dot >= threshold && armed) {
      armed = false;
    }
  }
  num_marks = marks.getCount();
  // At least seven marks are needed, the one at sample 0 included. With fewer, the points stay as
  // they were read and `valid` stays false.
  if (num_marks - 3 <= 3) return;
  // Must be set before resampling, since coilShift returns 0 while it is false.
  valid = true;
  measureRevolutions(N);
  resampleScans();
}

void Trigger::measureRevolutions(int N) {
  int m = marks.getCount();
  long long sum = 0;
  max_rev = 0;
  min_rev = 10000;
  for (int k = 0; k + 1 < m; ++k) {
    int L = marks[k + 1].sample - marks[k].sample;
    marks[k].length = L;
    sum += L;
    if (L > max_rev) max_rev = L;
    if (L < min_rev) min_rev = L;
  }
  // The last mark has no successor, so its length runs to the end of the data.
  marks[m - 1].length = N - marks[m - 1].sample;
  // The longest and the shortest revolution are left out, so one bad mark hardly moves the
  // average. Lengths 50, 80, 82, 78, 80 and 120 add up to 490; without 120 and 50, 320 over 4
  // gives 80.
  ave_rev = static_cast<int>((sum - max_rev - min_rev) / (m - 3));
  if (ave_rev < 1) ave_rev = 1;
  points_per_scan = ave_rev;
  total_scans = 0;
  for (int k = 0; k < m; ++k) {
    // A long gap is split into several scans: at 80 points a scan, a length of 250 counts as 3,
    // but 150 still as 1. resampleChannel must split in the same way, or its output would not
    // match total_scans.
    int q = marks[k].length / points_per_scan;
    total_scans += q < 2 ? 1 : q;
  }
  first_scan = 0;
  last_scan = total_scans - 3;
  first_valid = 0;
  last_valid = (total_scans - 2) * points_per_scan;
}

// Resampling

void Trigger::resampleScans() {
  if (!data_set) return;
  // Two scans more than the marks fill; these stay at (0, 0). With 10 scans of 80 points, G is 960
  // and the last 160 points are empty.
  int G = (total_scans + 2) * points_per_scan;
  data_set->setBalFlagSize(G);
  scans.clear();
  for (int c = 0; c < data_set->numChan(); ++c) resampleChannel(c, G);
  data_set->header.num_sample = static_cast<uint32_t>(G);
}

void Trigger::resampleChannel(int c, int G) {
  int const P = points_per_scan;
  Channel &chan = data_set->chans[c];
  JArray<JPoint<int>> const &p = chan.points;
  int count = p.getCount();
  // A separate array is needed because p refers to the channel's own points, which are still being
  // read.
  JArray<JPoint<int>> out;
  out.resize(G, true);
  for (int o = 0; o < G; ++o) out[o] = JPoint<int>(0, 0);
  int o = 0, scan = 0;
  for (int k = 0; k < marks.getCount(); ++k) {
    int L = marks[k].length, nrev = L / P, start = marks[k].sample;
    if (nrev < 2) {
      // Only single revolutions are shifted for the coil's angle; a gap split into several scans
      // starts at its mark.
      nrev = 1;
      start += coilShift(c, k);
    }
    if (start < 0) start = 0;
    // The scan table is the same for all channels, so channel 0 alone fills it.
    if (c == 0)
      for (int r = 0; r < nrev; ++r, ++scan) scans.add(ScanEntry(P * scan, L, k));
    int M = nrev * P;
    for (int j = 0; j < M && o < G; ++j, ++o) {
      // Spreads the L raw samples evenly over M points and interpolates between neighbours. With L
      // 100 and M 80, point 3 falls at 3.75, three quarters of the way from sample 3 to sample 4.
      double u = static_cast<double>(j) * L / M;
      int i0 = static_cast<int>(u), a = start + i0, b = a + 1;
      if (a < 0 || b >= count) continue; // stays (0, 0)
      double f = u - i0;
      JPoint<int> v(static_cast<int>(p[a].x + (p[b].x - p[a].x) * f), static_cast<int>(p[a].y + (p[b].y - p[a].y) * f));
      out[o] = v;
      bool over = v.x < OVER_RANGE_LOW || v.x > OVER_RANGE_HIGH || v.y < OVER_RANGE_LOW || v.y > OVER_RANGE_HIGH;
      if (over && o < data_set->over_range.getCount()) data_set->over_range[o] = 1;
    }
  }
  chan.points = out;
  // Has to follow the assignment, because strip drawing may read a summary made from the channel's
  // points.
  chan.pointsChanged();
  if (chan.num_mixed > G) chan.num_mixed = G;
}

int Trigger::coilShift(int chan, int mark) const {
  if (!valid || !data_set || chan < 0 || chan >= data_set->numChan() || mark < 0 || mark >= marks.getCount())
    return 0;
  if (coil_list.getCount() == 0) return 0;
  // A coil missing from the list uses entry 0, the lowest coil number once the list is sorted.
  int coil = data_set->chans[chan].test_coil, entry = 0;
  for (int i = 0; i < coil_list.getCount(); ++i)
    if (coil_list[i].coil == coil) entry = i;
  int angle = coil_list[entry].degrees(), L = marks[mark].length;
  if (L >= 2 * ave_rev) return 0;
  // For a revolution of 90 samples, 120 degrees gives a shift of 30 and -120 gives -30. The
  // product is formed in 64 bits to avoid overflow.
  return static_cast<int>(static_cast<long long>(angle) * L / 360);
}

// Coils

void Trigger::buildCoilList() {
  coil_list.clear();
  if (!data_set) return;
  for (int c = 0; c < data_set->numChan(); ++c) {
    int coil = data_set->chans[c].test_coil;
    bool present = false;
    for (int i = 0; i < coil_list.getCount() && !present; ++i) present = coil_list[i].coil == coil;
    if (!present) coil_list.add(CoilOffset(coil));
  }
  coil_list.sort([](CoilOffset const *a, CoilOffset const *b) { return a->coil - b->coil; });
}

void Trigger::assignCoilChannels() {
  // Cleared first, so that repeated calls do not enter a channel twice. The coil list itself must
  // already be built.
  for (int i = 0; i < coil_list.getCount(); ++i) coil_list[i].channels.clear();
  if (!data_set) return;
  for (int i = 0; i < coil_list.getCount(); ++i)
    for (int c = 0; c < data_set->numChan(); ++c)
      if (data_set->chans[c].test_coil == coil_list[i].coil) coil_list[i].channels.add(c);
}

// Scans shown

void Trigger::updateScanWindow() {
  if (!valid) return;
  int const P = points_per_scan;
  int pos = position();
  cur_scan = pos / P;
  // More scans are asked for than exist, so all of them are shown and the count is cut to match.
  if (num_scans > total_scans - 2) {
    first_shown = first_scan;
    last_shown = last_scan;
    num_scans = total_scans - 2;
    cur_point = pointInScan(pos - trigger_offset);
    DataAccessor::setAllNumScans(dset_num, num_scans, false);
    return;
  }
  // Centres the window on the current scan, then pushes it back inside the data. With 49 scans
  // shown and last_scan 97, scan 90 gives 48 to 97 and scan 10 gives 0 to 49.
  first_shown = cur_scan - num_scans / 2;
  last_shown = first_shown + num_scans;
  if (last_shown > last_scan) {
    last_shown = last_scan;
    first_shown = last_shown - num_scans;
  }
  if (first_shown < 0) {
    first_shown = first_scan;
    last_shown = first_shown + num_scans;
  }
  // Within the valid range this call also sets cur_scan again, now with the trigger offset taken
  // off.
  cur_point = pointInScan(pos - trigger_offset);
}

void Trigger::changeNumScans(int k) {
  if (!valid) return;
  if (k < total_scans - 2) {
    num_scans = k;
  } else {
    first_shown = first_scan;
    last_shown = last_scan;
    num_scans = total_scans - 2;
  }
  DataAccessor::setAllNumScans(dset_num, num_scans, true);
}

void Trigger::setTriggerOffset(int k) {
  trigger_offset = k;
  cur_scan = (position() - k) / points_per_scan;
  DataAccessor::setAllTriggerOffsets(dset_num, k);
}

void Trigger::setScroll(bool on) { DataAccessor::setAllScroll(dset_num, on); }

int Trigger::scanOfSample(int s) const {
  if (s < first_valid) return first_scan;
  if (s > last_valid) return last_scan;
  // Plain division works because every resampled scan has points_per_scan points.
  return s / points_per_scan;
}

int Trigger::pointInScan(int s) {
  if (s < first_valid || s > last_valid) return 0;
  int const P = points_per_scan;
  cur_scan = (position() - trigger_offset) / P;
  // One scan length is added or taken off at most, so s should lie within a scan of the current
  // one. With 80 points a scan and cur_scan 5, sample 390 gives -10 and then 70.
  int r = s - P * cur_scan;
  if (r < 0) r += P; // a point of the scan before: counted from that scan's start
  if (r >= P) r -= P;
  return r;
}

// The tube

void Trigger::setTubeDiameters() {
  if (SG.numGroup() <= 0) return;
  int g = data_set && data_set->tube ? data_set->tube->group : 0;
  if (g < 0 || g >= SG.numGroup()) g = 0;
  tube_id = SG.getTubeID(g);
  tube_od = SG.getTubeOD(g);
  // An effective diameter outside the range from inner to outer is replaced by the outer one.
  if (tube_id > eff_diameter || tube_od < eff_diameter) eff_diameter = tube_od;
}

double Trigger::circPPI(int s) const {
  if (!valid || scans.getCount() == 0 || eff_diameter <= 0) return -1;
  int k = scanOfSample(s);
  if (k < 0 || k >= scans.getCount()) return -1;
  // Raw samples in one turn over the circumference: 80 samples at a diameter of 0.75 give about
  // 34. A result of -1 means there is no figure.
  return scans[k].raw_length / (eff_diameter * PI);
}

double Trigger::axialPPI(int s) const {
  if (!valid || !data_set || data_set->pos_per_point == 0 || data_set->sampleRate() == 0 || scans.getCount() == 0)
    return -1;
  int k = scanOfSample(s);
  if (k < 0 || k >= scans.getCount()) return -1;
  // One over the axial travel in a revolution: 80 samples of 0.0005 each travel 0.04, which gives
  // 25. The sign of pos_per_point, the direction of travel, does not matter.
  return 1.0 / (std::abs(data_set->pos_per_point) * scans[k].raw_length);
}
