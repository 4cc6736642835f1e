// The channel type "DIFF": a mixed channel that is the difference of two
// channels of its data set, times a gain.
#include "diffparam.h"
#include <basislib/vectorunit.h>
#include <algorithm>
#include <climits>
#include <emmintrin.h>
#include <tavik/jfile.h>

namespace {
int Clamped(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

Channel const *Source(DataSet *ds, int number, Channel const *self) {
  if (number < 0 || number >= ds->numChan()) return nullptr;
  Channel const *c = &ds->chans[number];
  return c == self ? nullptr : c;
}

// A source channel that does not exist (or is the channel itself) counts as zero.
JPoint<int> SourcePoint(Channel const *c, int i) {
  return c && i < c->numPoint() ? c->points[i] : JPoint<int>(0, 0);
}

// The mixed point of two source points: their difference times the gain in
// percent, truncated, within the int range. The product is exact in double
// while it stays below 2^53, and the quotient then truncates as integers would.
JPoint<int> MixedPoint(JPoint<int> pa, JPoint<int> pb, int gain) {
  long long dx = static_cast<long long>(pa.x) - pb.x, dy = static_cast<long long>(pa.y) - pb.y;
  if (gain != 100) {
    dx = static_cast<long long>(dx * static_cast<double>(gain) / 100);
    dy = static_cast<long long>(dy * static_cast<double>(gain) / 100);
  }
  return JPoint<int>(Clamped(dx), Clamped(dy));
}

// Gains up to this size keep every product of two 32-bit differences exact in double.
int const EXACT_GAIN = 1 << 20;

// A point as two doubles (x, y), and back, clamped to the int range before the truncation.
__attribute__((target("sse2"))) inline __m128d Load(JPoint<int> const *p) {
  return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<__m128i const *>(p)));
}
__attribute__((target("sse2"))) inline void Store(JPoint<int> *p, __m128d d) {
  __m128d clamped = _mm_min_pd(_mm_max_pd(d, _mm_set1_pd(-2147483648.0)), _mm_set1_pd(2147483647.0));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_cvttpd_epi32(clamped));
}

// MixedPoint of n points, one point (x and y) at a time with the vector
// instructions: the same double arithmetic, the clamp before the truncation.
__attribute__((target("sse2"), force_align_arg_pointer)) void MixVector(JPoint<int> const *a, JPoint<int> const *b,
                                                                       JPoint<int> *out, int n, int gain) {
  __m128d const g = _mm_set1_pd(gain), hundred = _mm_set1_pd(100.0);
  if (gain == 100)
    for (int i = 0; i < n; ++i) Store(out + i, _mm_sub_pd(Load(a + i), Load(b + i)));
  else
    for (int i = 0; i < n; ++i)
      Store(out + i, _mm_div_pd(_mm_mul_pd(_mm_sub_pd(Load(a + i), Load(b + i)), g), hundred));
}

// Points from..to - 1 of the channel from its sources.
void MixRange(Channel const *a, Channel const *b, Channel *c, int from, int to, int gain) {
  int both = std::min(to, std::min(a ? a->numPoint() : 0, b ? b->numPoint() : 0));
  int i = from;
  if (both > from && gain >= -EXACT_GAIN && gain <= EXACT_GAIN && UseVectorUnit()) {
    MixVector(a->points.items + from, b->points.items + from, c->points.items + from, both - from, gain);
    i = both;
  }
  for (; i < to; ++i) c->points[i] = MixedPoint(SourcePoint(a, i), SourcePoint(b, i), gain);
}
} // namespace

void MixPoints(DataSet *ds, Channel *c, long long first, long long count) {
  int ring = c->numPoint();
  if (ring <= 0 || count <= 0 || first < 0) return;
  DiffParam const &p = ParamOf(c);
  Channel const *a = Source(ds, p.first, c), *b = Source(ds, p.second, c);
  // More points than the ring holds: only the last ring's worth remain.
  if (count > ring) {
    first += count - ring;
    count = ring;
  }
  int at = static_cast<int>(first % ring);
  for (long long done = 0; done < count;) {
    int run = static_cast<int>(count - done < ring - at ? count - done : ring - at);
    MixRange(a, b, c, at, at + run, p.gain);
    done += run;
    at = 0;
  }
}

extern "C" {

void chanMain(JTabWin *tabs) { MakeDiffPage(tabs); }

int chanSortKey() { return 10; }

int chanParamSize() { return static_cast<int>(sizeof(DiffParam)); }

// Mixes points a to b.
void computeMix(JWindow *, DataSet *ds, Channel *c, int a, int b) {
  if (b >= a) MixPoints(ds, c, a, static_cast<long long>(b) - a + 1);
}

JString chanTypeName() { return JString(L"DIFF"); }

void initParam(char *block) {
  DiffParam *p = reinterpret_cast<DiffParam *>(block);
  p->first = 0;
  p->second = 1;
  p->gain = 100;
}

void mix(DataSet *ds, Channel *c, int first, int count) {
  MixPoints(ds, c, first, count);
  int n = first + count;
  c->num_mixed = n < c->numPoint() ? n : c->numPoint();
}

void setDataSet(DataSet *ds) { ShowDiffPage(ds); }

// Sources come first in the data set, so they are mixed up to their own counts.
void mixMore(DataSet *ds, Channel *c) {
  DiffParam const &p = ParamOf(c);
  Channel const *a = Source(ds, p.first, c), *b = Source(ds, p.second, c);
  int ready = ds->acq_count;
  if (a && a->num_mixed < ready) ready = a->num_mixed;
  if (b && b->num_mixed < ready) ready = b->num_mixed;
  if (ready <= c->num_mixed) return;
  MixPoints(ds, c, c->num_mixed, static_cast<long long>(ready) - c->num_mixed);
  c->num_mixed = ready;
}

JString chanLabel(Channel const *c, ChanNameType form) {
  DiffParam const &p = ParamOf(c);
  JString s;
  if (form == CHAN_NAME_ID)
    s.set("DIFF%d", c->type_number + 1);
  else
    s.set("D%d-%d", p.first + 1, p.second + 1);
  return s;
}

JString freqLabel(Channel const *c, ChanNameType) { return FormatFreq(c->freq); }

// A block that names the channel itself (or no channel) as a source mixes that source as zero.
void loadHandler(Channel *) {}

void printCoeff(JFile *f, Channel *c) {
  DiffParam const &p = ParamOf(c);
  JString label = chanLabel(c, CHAN_NAME_ID);
  f->print("%S\tDIFF\t%d\t%d\t%d%%\n", &label, p.first + 1, p.second + 1, p.gain);
}
}
