// The channel type "DIFF": a mixed channel that is the difference of two
// channels of its data set, times a gain.
#include "diffparam.h"
#include <climits>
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
  // The product is exact in double and the quotient truncates as integers would.
  double const gain = p.gain;
  bool const unit = p.gain == 100;
  int at = static_cast<int>(first % ring);
  for (long long done = 0; done < count;) {
    int run = static_cast<int>(count - done < ring - at ? count - done : ring - at);
    for (int i = at; i < at + run; ++i) {
      JPoint<int> pa = SourcePoint(a, i), pb = SourcePoint(b, i);
      long long dx = static_cast<long long>(pa.x) - pb.x, dy = static_cast<long long>(pa.y) - pb.y;
      if (!unit) {
        dx = static_cast<long long>(dx * gain / 100);
        dy = static_cast<long long>(dy * gain / 100);
      }
      c->points[i] = JPoint<int>(Clamped(dx), Clamped(dy));
    }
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
