/*
 * Holds the auto-locate parameters and moves them to and from disk: a parameter object has sets, a
 * set has landmark types and a type has training signals. The IO functions mirror that nesting,
 * and nearly all of them use the same statements for reading and writing, so the order of their
 * calls is the file format. Older versions are handled where they differ. Training signals are
 * stored centered on their mean, with an index order running from the farthest point to the
 * nearest.
 */
#include <basislib/autolocparam.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <cmath>

JString AutoLocParam::file_type BASIS_GLOBAL(BASIS_AUTOLOC_FILE_TYPE)("AutoLocate Param 5.0");

namespace {

ERRCODE const LOAD_ERROR(2, 1006);
ERRCODE const STORE_ERROR(2, 1007);

// The smallest forms on file, which bound the counts a file can hold.
int const MIN_SET_BYTES = 4 + 4 + 8 + 4;
int const MIN_TYPE_BYTES = 4 + MIN_STRING_BYTES + 4 + 1 + 8 + 4;
// The terms are the version, channel, maximum radius, point count and order count, 24 bytes in
// all, so 240 remaining bytes can hold at most 10 signals. A change to the stored fields must be
// matched here.
int const MIN_TRAIN_SIG_BYTES = 4 + 4 + 8 + 4 + 4;

double Radius(JPoint<int> const &p) { return std::hypot(static_cast<double>(p.x), static_cast<double>(p.y)); }

// Version 1 stored the points as 16-bit pairs.
void ReadShortPoints(JFile &f, JArray<JPoint<int>> &points) {
  int n = IOCount(f, 0, 2 * 2, "training point");
  points.resize(n, true);
  for (int i = 0; i < n; ++i) {
    short x = 0, y = 0;
    f.IO(&x);
    f.IO(&y);
    points[i] = JPoint<int>(x, y);
  }
}

void IOPoints(JFile &f, JArray<JPoint<int>> &points) {
  int n = IOCount(f, points.getCount(), 2 * 4, "training point");
  // When writing, the array already has its size; when reading, it must be sized before the shared
  // loop indexes it.
  if (Reading(f)) points.resize(n, true);
  for (int i = 0; i < n; ++i) {
    f.IO(&points[i].x);
    f.IO(&points[i].y);
  }
}

void IOOrder(JFile &f, JArray<int> &order) {
  int n = IOCount(f, order.getCount(), 4, "training order");
  if (Reading(f)) order.resize(n, true);
  for (int i = 0; i < n; ++i) f.IO(&order[i]);
}

// Training signals of a type; one without points cannot be matched and is
// left out, one whose order does not name each point once gets its order anew.
void IOTrainSigs(JFile &f, JArray<AutoLocTrainSig> &sigs) {
  int n = IOCount(f, sigs.getCount(), MIN_TRAIN_SIG_BYTES, "training signal");
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) IO(f, &sigs[i]);
    return;
  }
  sigs.clear();
  for (int i = 0; i < n; ++i) {
    AutoLocTrainSig sig;
    // Each signal is read in full before it may be skipped, because the next one starts where it
    // ends.
    IO(f, &sig);
    if (sig.numPoint() == 0) continue;
    if (!sig.isOrderValid()) sig.sortOrder();
    sigs.add(sig);
  }
}

void WriteLocFile(JFile &f, AutoLocParam &p) {
  WriteHeader(f, AutoLocParam::file_type, 1, 0);
  // load reads two integers between the header and the sets, so two must be written even though
  // their values are not used.
  int ignored = 1;
  f.IO(&ignored);
  f.IO(&ignored);
  IOArray(f, p.sets, MIN_SET_BYTES, "auto-locate set");
}

} // namespace

// AutoLocTrainSig

AutoLocTrainSig::AutoLocTrainSig() : channel(0), max_radius(0.0) {}

// Copies the points from start to end, both included and limited to the channel, leaving out
// repeats of the previous point. It then shifts them to their mean. Points (1,1), (1,1), (5,3)
// become (1,1), (5,3) with mean (3,2), and end as (-2,-1), (2,1) with a max_radius of about 2.24.
// An empty range leaves a signal without points.
AutoLocTrainSig::AutoLocTrainSig(int channel, JArray<JPoint<int>> const &channelPoints, int start, int end)
    : channel(channel), max_radius(0.0) {
  if (start < 0) start = 0;
  if (end > channelPoints.getCount() - 1) end = channelPoints.getCount() - 1;
  for (int i = start; i <= end; ++i)
    if (i == start || channelPoints[i] != channelPoints[i - 1]) points.add(channelPoints[i]);
  int n = numPoint();
  if (n == 0) return;
  // The sums are 64-bit because many large coordinates could overflow an int.
  long long sumX = 0, sumY = 0;
  for (int i = 0; i < n; ++i) {
    sumX += points[i].x;
    sumY += points[i].y;
  }
  int meanX = static_cast<int>(sumX / n), meanY = static_cast<int>(sumY / n);
  for (int i = 0; i < n; ++i) {
    points[i].x -= meanX;
    points[i].y -= meanY;
    if (Radius(points[i]) > max_radius) max_radius = Radius(points[i]);
  }
  sortOrder();
}

JRECT AutoLocTrainSig::getRect() const {
  // Starting from zero means the rectangle always includes the origin, which is where the
  // constructor puts the mean.
  JRECT r(0, 0, 0, 0);
  for (int i = 0; i < numPoint(); ++i) {
    if (points[i].x < r.left) r.left = points[i].x;
    if (points[i].x > r.right) r.right = points[i].x;
    if (points[i].y < r.top) r.top = points[i].y;
    if (points[i].y > r.bottom) r.bottom = points[i].y;
  }
  return r;
}

// Checks that order is a permutation of the point indexes. For three points, 2, 0, 2 fails at the
// repeated 2. With the right count, no repeats and no index out of range, every point is named
// once.
bool AutoLocTrainSig::isOrderValid() const {
  int n = numPoint();
  if (order.getCount() != n) return false;
  JArray<char> seen(n);
  for (int i = 0; i < n; ++i) {
    int k = order[i];
    if (k < 0 || k >= n || seen[k]) return false;
    seen[k] = 1;
  }
  return true;
}

// An exchange sort, so that points of equal radius keep the order it gives them.
void AutoLocTrainSig::sortOrder() {
  int n = numPoint();
  order.resize(n, true);
  for (int i = 0; i < n; ++i) order[i] = i;
  for (int k = 0; k < n - 1; ++k)
    for (int j = k + 1; j < n; ++j)
      if (Radius(points[order[j]]) > Radius(points[order[k]])) {
        int t = order[k];
        order[k] = order[j];
        order[j] = t;
      }
}

void IO(JFile &f, AutoLocTrainSig *sig) {
  int version = IOVersion(f, AutoLocTrainSig::VERSION, "training signal");
  f.IO(&sig->channel);
  f.IO(&sig->max_radius);
  // Only reading can meet the 16-bit form; writing takes the other branch.
  if (Reading(f) && version == 1)
    ReadShortPoints(f, sig->points);
  else
    IOPoints(f, sig->points);
  IOOrder(f, sig->order);
}

// AutoLocLand

AutoLocLand::AutoLocLand() : channel(0), tolerance(0.2), active(true) {}

AutoLocLand::AutoLocLand(JString const &typeName) : AutoLocLand() { type_name = typeName; }

int AutoLocLand::cmp_tsig(AutoLocTrainSig const *a, AutoLocTrainSig const *b) { return b->numPoint() - a->numPoint(); }

void IO(JFile &f, AutoLocLand *type) {
  int version = AutoLocLand::VERSION;
  f.IO(&version); // read and not checked: every version has these fields
  f.IO(&type->type_name);
  f.IO(&type->channel);
  f.IO(&type->active);
  f.IO(&type->tolerance);
  // Only the training signals are stored; the signals found by a search are not.
  IOTrainSigs(f, type->train_sigs);
}

// AutoLocSet

AutoLocSet::AutoLocSet() : loc_chan(-1), threshold(6000), delta(3), ppi(30), begin_pos(0.5) {}

int AutoLocSet::lookupInfo(JString const &name) const {
  for (int i = 0; i < types.getCount(); ++i)
    if (types[i].type_name == name) return i;
  return -1;
}

void IO(JFile &f, AutoLocSet *set) {
  int version = IOVersion(f, AutoLocSet::VERSION, "auto-locate set");
  // Version 1 files lack these three fields, so the set keeps the values it already had.
  if (version >= 2) {
    f.IO(&set->loc_chan);
    f.IO(&set->threshold);
    f.IO(&set->delta);
  }
  f.IO(&set->ppi);
  f.IO(&set->begin_pos);
  IOArray(f, set->types, MIN_TYPE_BYTES, "landmark type");
}

// AutoLocParam

AutoLocParam::AutoLocParam() : teh_index(-1), tec_index(-1) {}

// Adds default sets until index exists, so asking for 2 on an empty list creates three. The index
// must not be negative, and growing the list can invalidate references returned earlier.
AutoLocSet &AutoLocParam::getSet(int index) {
  while (sets.getCount() <= index) sets.add(AutoLocSet());
  return sets[index];
}

bool AutoLocParam::load(JString const &file) {
  try {
    JFile f(file);
    JFileHeader header;
    ReadHeader(f, header, file_type);
    int ignored;
    f.IO(&ignored);
    f.IO(&ignored);
    // Reading into a local array leaves the current sets untouched if the file turns out to be bad
    // halfway through.
    JArray<AutoLocSet> read;
    IOArray(f, read, MIN_SET_BYTES, "auto-locate set");
    sets = read;
    return true;
  } catch (TavikException &e) {
    e.popupMessage(LOAD_ERROR, "Could not load auto-locate parameters.");
    return false;
  }
}

bool AutoLocParam::store(JString const &file) {
  try {
    JSafeStore out(file);
    WriteLocFile(out.file(), *this);
    // Reached only after the whole file has been written without an exception.
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(STORE_ERROR, "Could not store auto-locate parameters.");
    return false;
  }
}
