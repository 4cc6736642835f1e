// Balance, span, offsets, colours, mixing and the channel list of a data set.
#include <basislib/dataaccessor.h>
#include <basislib/dataset.h>
#include <basislib/setupdlg.h>
#include <basislib/currentscreen.h>
#include <basislib/vectorunit.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <emmintrin.h>

namespace {
// The sums of x and of y over n points, one point at a time: 64-bit sums, so
// long windows of 32-bit data cannot overflow them.
void SumPlain(JPoint<int> const *p, int n, int64_t &sx, int64_t &sy) {
  for (int i = 0; i < n; ++i) {
    sx += p[i].x;
    sy += p[i].y;
  }
}

// The same sums, two points at a time. A value is its high 16 bits (with
// sign) times 65536 plus its low 16 bits; 32768 of either part sum exactly in
// 32 bits, so each lane sums that many before the parts join the 64-bit sums.
__attribute__((target("sse2"), force_align_arg_pointer)) void SumVector(JPoint<int> const *p, int n, int64_t &sx,
                                                                       int64_t &sy) {
  // With 32768 additions a low lane reaches at most 32768 * 65535 = 2147450880, and a high lane
  // stays within 32768 * 32768 = 1073741824 either way, so neither wraps. A larger round would
  // break this.
  int const PAIRS_A_ROUND = 32768;
  __m128i const lowBits = _mm_set1_epi32(0xFFFF);
  int i = 0;
  while (n - i >= 2) {
    int pairs = std::min((n - i) / 2, PAIRS_A_ROUND);
    __m128i high = _mm_setzero_si128(), low = _mm_setzero_si128();
    for (int k = 0; k < pairs; ++k, i += 2) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(p + i)); // x0 y0 x1 y1
      // The arithmetic shift keeps the sign while the mask below yields a non-negative rest: -1
      // splits into -1 and 65535, and -1 * 65536 + 65535 is -1 again.
      high = _mm_add_epi32(high, _mm_srai_epi32(v, 16));
      low = _mm_add_epi32(low, _mm_and_si128(v, lowBits));
    }
    int32_t h[4];
    uint32_t l[4];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(h), high);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(l), low);
    // Lanes 0 and 2 hold x, lanes 1 and 3 hold y. The first operand is widened before the addition
    // so that the whole expression runs in 64 bits.
    sx += (static_cast<int64_t>(h[0]) + h[2]) * 65536 + l[0] + l[2];
    sy += (static_cast<int64_t>(h[1]) + h[3]) * 65536 + l[1] + l[3];
  }
  // An odd count leaves one point over, which the plain loop adds.
  SumPlain(p + i, n - i, sx, sy);
}

// The mean of points lo..hi, each coordinate's sum divided, truncating.
JPoint<int> MeanOf(JArray<JPoint<int>> const &points, int lo, int hi) {
  int64_t sx = 0, sy = 0;
  // The range must hold at least one point, since n is the divisor below; balanceChan checks this
  // before it calls.
  int n = hi - lo + 1;
  if (UseVectorUnit())
    SumVector(points.items + lo, n, sx, sy);
  else
    SumPlain(points.items + lo, n, sx, sy);
  // A mean lies between the smallest and the largest value, so the casts back to int lose nothing.
  // Truncation is toward zero: a sum of -7 over 2 points gives -3.
  return JPoint<int>(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

// Works on squares so that the caller takes one root at the end, and in double because the
// difference of two ints can exceed an int. An empty range gives 0.
double MaxSquaredDistance(JArray<JPoint<int>> const &points, int lo, int hi, JPoint<int> const &from) {
  double most = 0;
  for (int i = lo; i <= hi; ++i) {
    double dx = static_cast<double>(points[i].x) - from.x, dy = static_cast<double>(points[i].y) - from.y;
    double e = dx * dx + dy * dy;
    if (e > most) most = e;
  }
  return most;
}
} // namespace

// Balance

void DataSet::balance(int point, bool useSaved) {
  // Picks one of three ways to balance: zero in tester cal mode, a single sample in live mode,
  // otherwise a saved value or the mean over the Lissajous window. Without data nothing changes,
  // not even bal_point.
  int n = numPoint();
  if (n == 0) return;
  bal_point = point;
  if (is_tester_cal_mode) {
    for (int i = 0; i < numChan(); ++i) chans[i].setBal(0, 0);
    return;
  }
  if (is_live) {
    for (int i = 0; i < numChan(); ++i) {
      Channel &c = chans[i];
      int count = c.numPoint();
      if (!count) continue;
      // The point wraps around the channel's own length. C++ gives the remainder the sign of the
      // dividend, so point -1 with 100 points leaves -1, and adding the count makes it 99.
      int p = point % count;
      if (p < 0) p += count;
      c.bal = c.points[p];
    }
    return;
  }
  if (point < 0 || point >= n) setScreen(n, strip_scale, n / 2, exp_scale, liss_before, liss_after, 0);
  for (int i = 0; i < numChan(); ++i) {
    Channel &c = chans[i];
    // A fixed balance is honoured when the caller asks for it; otherwise balanceChan averages
    // around center_point, not around the point passed in.
    if (c.fixed_bal && useSaved)
      c.bal = c.saved_bal;
    else
      balanceChan(i);
  }
}

// The Lissajous window, cut to points 0..last.
void DataSet::lissWindow(int last, int &lo, int &hi) const {
  // With center 5, 10 points before, 10 after and last 100, the window is 0..15. Nothing forces lo
  // <= hi: with last = -1 hi becomes -1 while lo is at least 0, so callers must test for an empty
  // window.
  lo = center_point - liss_before;
  if (lo < 0) lo = 0;
  hi = center_point + liss_after;
  if (hi > last) hi = last;
}

void DataSet::balanceChan(int chan) {
  if (chan < 0 || chan >= numChan()) return;
  Channel &c = chans[chan];
  int lo, hi;
  lissWindow(c.numPoint() - 1, lo, hi);
  // The test keeps MeanOf from dividing by zero; a window of one point also balances to the
  // origin.
  c.bal = lo < hi ? MeanOf(c.points, lo, hi) : JPoint<int>(0, 0);
}

void DataSet::autoBalance() {
  int n = numPoint();
  // Balances on the single sample a quarter of the way in, point 250 of 1000. With no data p is 0,
  // which is not below n, so the next test returns.
  int p = static_cast<int>(n * 0.25);
  if (p < 0 || p >= n) return;
  bal_point = p;
  for (int i = 0; i < numChan(); ++i)
    if (p < chans[i].numPoint()) chans[i].bal = chans[i].points[p];
}

void DataSet::saveBalance() {
  for (int i = 0; i < numChan(); ++i) {
    Channel &c = chans[i];
    // Takes the raw sample at the centre, not a mean, for channels with a fixed balance. balance()
    // puts it back when called with useSaved.
    if (c.fixed_bal && center_point >= 0 && center_point < c.numPoint()) c.saved_bal = c.points[center_point];
  }
}

void DataSet::zeroData() {
  for (int i = 0; i < numChan(); ++i) {
    chans[i].num_mixed = 0;
    chans[i].zeroOut();
  }
  for (int i = 0; i < over_range.getCount(); ++i) over_range[i] = 0;
}

// Offsets

void DataSet::zeroOffsets() {
  // The second bound stops the loop at the end of the raw channels, so mixed channels behind them
  // are not shifted here.
  for (int i = 0; i < numChan() && i < numRawChan(); ++i) {
    Channel &c = chans[i];
    c.offsetData(-c.data_offset, true);
    DataAccessor::drawAllData(dset, i, DRAW_ALL);
  }
}

void DataSet::offsetCoil(int probeCoil, int offset) {
  for (int i = 0; i < numChan() && i < numRawChan(); ++i) {
    Channel &c = chans[i];
    if (c.probe_coil != probeCoil) continue;
    c.offsetData(offset, true);
    DataAccessor::drawAllData(dset, i, DRAW_ALL);
  }
}

// Span

void DataSet::autoSpan(int chan) {
  if (chan < 0 || chan >= numChan()) return;
  Channel &c = chans[chan];
  int lo, hi;
  // The distance search must stay inside the channel's points, so the window ends at the shorter
  // of the data set and the channel.
  lissWindow(std::min(numPoint(), c.numPoint()) - 1, lo, hi);
  // The balance has to be fresh before the search, because distances are measured from c.bal.
  balanceChan(chan);
  double e = lo <= hi ? MaxSquaredDistance(c.points, lo, hi, c.bal) : 0;
  // The radius has a floor of 10, so a flat signal still gets a usable span.
  int r = static_cast<int>(std::max(sqrt(e), 10.0));
  // The factor is a diameter over the display share: at 50 percent it is 4, so a radius of 300
  // asks for a span of 1200 before the limits apply.
  float k = 2 * (100 / static_cast<float>(OptionScalePercent()));
  double span = k * static_cast<float>(r);
  if (!(span >= Channel::MIN_SPAN)) span = Channel::MIN_SPAN; // also an infinite or undefined factor
  // A positive infinite span passes the lower test and is cut here. Both limits must come before
  // the cast, since converting a double outside the range of int is undefined.
  if (span > Channel::MAX_SPAN) span = Channel::MAX_SPAN;
  c.span = static_cast<int>(span);
  // The coordinates depend on the new span, so they are set before the channel is redrawn.
  DataAccessor::setAllCoord(dset, chan);
  DataAccessor::drawAllData(dset, chan, DRAW_ALL);
  DataAccessor::labelAllChan(dset, chan);
}

void DataSet::autoSpanAll() {
  for (int i = 0; i < numChan(); ++i) autoSpan(i);
}

// Colours

void DataSet::setColorScheme(ColorScheme const &scheme) {
  // Entries 3 and 4 trade places, and so do 5 and 6; the others keep their index. The table must
  // stay in step with the order of both colour lists.
  static int const SLOT_OF_SCHEME[ColorScheme::NUM_COLOR] = {0, 1, 2, 4, 3, 6, 5, 7, 8, 9, 10};
  for (int i = 0; i < ColorScheme::NUM_COLOR; ++i) colors[i] = scheme[SLOT_OF_SCHEME[i]];
}

COLORREF DataSet::getGainColor(int i) const {
  switch (i % 4) {
  case 0: return colors[DSET_COLOR_DATA];
  case 1: return RGB(255, 0, 0);
  case 2: return RGB(0, 255, 0);
  case 3: return RGB(0, 0, 255);
  // A non-negative i leaves 0 to 3, so this is reached for negative values alone, such as -1,
  // whose remainder is -1.
  default: return RGB(255, 255, 0);
  }
}

void DataSet::setPointColors(int from, int to, COLORREF color) {
  int last = point_colors.getCount() - 1;
  if (from < 0) from = 0;
  if (from > last) from = last;
  if (to < 0) to = 0;
  if (to > last) to = last;
  for (int i = from; i <= to; ++i) point_colors[i] = color;
}

void DataSet::clearPointColors() {
  for (int i = 0; i < point_colors.getCount(); ++i) point_colors[i] = colors[DSET_COLOR_DATA];
}

// Mixing: raw channels come first, so a mixed channel finds its sources mixed.

void DataSet::mixAll() {
  // Index order matters here: a channel that mixes others has to run after its sources.
  for (int i = 0; i < numChan(); ++i) chans[i].mix(this, 0, numPoint());
}

void DataSet::mixMore() {
  for (int i = 0; i < numChan(); ++i) chans[i].mixMore(this);
}

int DataSet::getNumMixed() const {
  // The slowest channel decides, so points below the result are mixed in each channel. With no
  // channels the result is INT_MAX, which callers must not use as a point count.
  int least = INT_MAX;
  for (int i = 0; i < numChan(); ++i)
    if (chans[i].num_mixed < least) least = chans[i].num_mixed;
  return least;
}

// Channels

Channel &DataSet::newChan(JString const &typeName) {
  Channel &c = chans.add(Channel(typeName));
  c.number = numChan() - 1;
  // The new channel is already counted, hence the -1: the third channel of a type gets number 2.
  c.type_number = countChanType(typeName) - 1;
  // Sized before the views bind again, so that they bind to its points.
  c.setNumPoint(numPoint());
  updateChannelGroups();
  DataAccessor::checkAllConfig(dset, -1);
  UpdateSetupDlg();
  return chans[numChan() - 1];
}

void DataSet::deleteChan(Channel const &chan) {
  for (int i = 0; i < numChan(); ++i) {
    // The channel is recognised by address, so the argument must refer to an element of chans; an
    // equal copy matches nothing. Once remove() has run, chan must not be read again.
    if (&chans[i] != &chan) continue;
    chans.remove(i);
    break;
  }
  // Indices behind the removed channel have moved down by one, and number has to equal the index
  // again.
  for (int i = 0; i < numChan(); ++i) chans[i].number = i;
  updateChannelGroups();
  DataAccessor::newFile(dset, -1);
  UpdateSetupDlg();
}

void DataSet::updateChannelGroups() {
  // Groups store channel indices, so they are rebuilt from scratch after a channel is added or
  // removed. Channels with the same type and short frequency label share a group, and groups stand
  // in order of first appearance.
  groups.clear();
  for (int i = 0; i < numChan(); ++i) {
    Channel const &c = chans[i];
    JString f = c.getFreqLabel(CHAN_NAME_SHORT);
    int g = 0;
    while (g < groups.getCount() && !(groups[g].type_name == c.type_name && groups[g].freq_label == f)) ++g;
    if (g == groups.getCount()) groups.add(ChannelGroup(c.type_name, f));
    groups[g].addChan(i, c.probe_coil);
  }
  for (int g = 0; g < groups.getCount(); ++g) groups[g].sort();
}

int DataSet::lookupChan(JString const &label) const {
  for (int i = 0; i < numChan(); ++i)
    if (chans[i].getChanLabel(CHAN_NAME_ID) == label) return i;
  return -1;
}

int DataSet::countChanType(JString const &typeName) const {
  int n = 0;
  for (int i = 0; i < numChan(); ++i)
    if (chans[i].type_name == typeName) ++n;
  return n;
}

JString DataSet::getChanLabel(int chan, ChanNameType form) const {
  return chan >= 0 && chan < numChan() ? chans[chan].getChanLabel(form) : JString(L"???");
}

CoilGainChan *DataSet::lookupGainChan(Channel const *chan) {
  // The result points into gain_chans, which keeps ownership; the first match wins, and null means
  // there is none.
  for (int i = 0; i < gain_chans.getCount(); ++i)
    if (gain_chans[i].context == chan->context && gain_chans[i].test_coil == chan->test_coil) return &gain_chans[i];
  return nullptr;
}

EncoderChan *DataSet::lookupEncoderChan(int context, int coil) {
  for (int i = 0; i < encoder_chans.getCount(); ++i)
    if (encoder_chans[i].context == context && encoder_chans[i].test_coil == coil) return &encoder_chans[i];
  return nullptr;
}

SlotStatusChan *DataSet::lookupStatusChan(int context) {
  for (int i = 0; i < status_chans.getCount(); ++i)
    if (status_chans[i].context == context) return &status_chans[i];
  return nullptr;
}

bool DataSet::getEncoder(int context, int coil, int &value) {
  if (center_point < 0 || center_point >= numPoint()) return false;
  EncoderChan *e = lookupEncoderChan(context, coil);
  // The encoder's counts can be shorter than the data, so their length is checked separately. On
  // failure value stays untouched.
  if (!e || center_point >= e->counts.getCount()) return false;
  value = static_cast<int>(e->counts[center_point]);
  return true;
}

// Resegmentation: around the fastest change, the stretch over which the
// change keeps falling off on both sides.

namespace {
double Change(Channel const &c, int i, int w) {
  // The caller must make sure that i - w and i + w are both valid points; the distance spans 2 * w
  // samples.
  JPoint<int> a = c.points[i + w], b = c.points[i - w];
  double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return sqrt(dx * dx + dy * dy);
}
} // namespace

void DataSet::doReseg(int chan, int w, int from, int to, int &start, int &end) {
  // An unknown channel leaves start and end as the caller had them; later exits leave them at from
  // and to.
  if (chan < 0 || chan >= numChan()) return;
  Channel const &c = chans[chan];
  int n = c.numPoint();
  start = from;
  end = to;
  if (w < 0) return;
  // d(i) needs points i - w and i + w.
  auto inside = [n, w](int i) { return i - w >= 0 && i + w < n; };
  int peak = -1;
  // Starting below zero lets a flat stretch with change 0 still yield a peak. Of equal changes the
  // first is kept.
  double most = -1.0;
  for (int i = from; i <= to; ++i) {
    if (!inside(i)) continue;
    double d = Change(c, i, w);
    if (d > most) {
      most = d;
      peak = i;
    }
  }
  if (peak < 0) return;
  double current = most;
  // Walks right past the limit to if need be, as long as the change does not rise. Changes 9, 6,
  // 4, 7 from the peak at 12 on give end 14; equal values continue the walk.
  for (int i = peak + 1; i < n - w && inside(i); ++i) {
    double d = Change(c, i, w);
    if (d > current) break;
    end = i;
    current = d;
  }
  // The leftward walk begins at the peak value again, not at the level where the rightward walk
  // stopped.
  current = most;
  for (int i = peak - 1; i > w && inside(i); --i) {
    double d = Change(c, i, w);
    if (d > current) break;
    start = i;
    current = d;
  }
}
