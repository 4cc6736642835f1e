// Queries and upkeep of the component model: identity texts, sorting and
// finding tubes, the map's points, limits, lengths, groups and landmark sets.
#include <component/steamgen.h>
#include <tavik/jformat.h>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace {
// Works on the lists a SteamGen holds. Lookup by identity is a binary search in findTube, so the
// tubes must already be sorted by the keys cmp_tube reads; stringToTube, computeTickGroups and
// removeTubesInGroup depend on that order. The keys live in one array for the whole process, so
// sorting one model with other keys also changes how lookups in another compare. Group edits keep
// the group numbers in the tubes in step with positions in tube_groups.
double const kPi = 3.14159265358979323846;

// Shared by every model of the process: section, row, column until changed.
int sortKeys[3] = {2, 0, 1};

int CompareTubes(Tube const *a, Tube const *b) { return SteamGen::cmp_tube(*a, *b); }

// Axis 3, which Tube's index operator reads as the group, has no labels and gives null like an
// unknown axis, so callers must test the result.
JArray<JString> const *LabelList(SteamGen const &sg, int axis) {
  switch (axis) {
  case 0: return &sg.row_lab;
  case 1: return &sg.col_lab;
  case 2: return &sg.sec_lab;
  default: return nullptr;
  }
}

JString Number(int n) {
  JString s;
  s.set("%d", n);
  return s;
}

// The cast makes the subtraction and the squares run in double; in float, the square of a
// difference above about 1.8e19 would overflow.
double Distance(JPoint<float> const &a, JPoint<float> const &b) {
  double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// The width passed in is a floor: the result is never smaller, even with an empty name and no
// labels.
int WidestOf(int width, JString const &name, JArray<JString> const &labels) {
  width = std::max(width, name.length());
  for (int i = 0; i < labels.getCount(); ++i) width = std::max(width, labels[i].length());
  return width;
}
} // namespace

// Identity texts

JString SteamGen::tubeLabel(int axis, int id) const {
  JArray<JString> const *labels = LabelList(*this, axis);
  if (!labels) return JString();
  // A negative id gets this marker rather than a number. An id past the end of the labels falls
  // back to its digits: with two labels, id 2 gives "2".
  if (id < 0) return JString(L"???");
  if (id < labels->getCount()) return (*labels)[id];
  return Number(id);
}

// With the default names, no labels and no sections, row 2 and column 5 give "ROW=2 TUB=5". The
// format takes the address of a JString for %S, so the label is held in a local that outlives the
// call.
JString SteamGen::idToString(short row, short col, short sec) const {
  JString text, label;
  if (hasSecs()) {
    label = tubeLabel(2, sec);
    text.append("%S=%S ", &sec_name, &label);
  }
  label = tubeLabel(0, row);
  text.append("%S=%S ", &row_name, &label);
  label = tubeLabel(1, col);
  text.append("%S=%S", &col_name, &label);
  return text;
}

JString SteamGen::tickLabel(int i) const {
  // The index is not checked, so it must be from 0 to numTick() - 1. A tick on another axis than
  // row or column gets an empty text, and a negative id is shown as its number, unlike in
  // tubeLabel.
  MapTick const &tick = map_ticks[i];
  JString text;
  if (tick.axis == 0 || tick.axis == 1) {
    JArray<JString> const &labels = tick.axis == 0 ? row_lab : col_lab;
    int id = tick.Id();
    text = id >= 0 && id < labels.getCount() ? labels[id] : Number(id);
  }
  if (tick.bracket == 0) {
    // Copied first because set would otherwise read the string it is rewriting.
    JString inner = text;
    text.set("[%S]", &inner);
  }
  return text;
}

int SteamGen::stringToID(int axis, JString text) const {
  text.stripSpaces();
  // An empty section text means section 0, so a lookup may leave the section out. An empty row or
  // column gives -1, which findTube turns down.
  if (text.isNull()) return axis == 2 ? 0 : -1;
  // Labels go before numbers: where the labels are "10" and "20", the text "10" gives id 0 and not
  // 10. Of equal labels the first one wins.
  if (JArray<JString> const *labels = LabelList(*this, axis))
    for (int i = 0; i < labels->getCount(); ++i)
      if ((*labels)[i] == text) return i;
  int n;
  return string_to_value(&n, text) ? n : -1;
}

Tube *SteamGen::stringToTube(JString const &row, JString const &col, JString const &sec) {
  // The pointer leads into the tubes list, so it must not be kept across sorting, adding or
  // removing tubes.
  int i = findTube(stringToRow(row), stringToCol(col), stringToSec(sec));
  return i >= 0 ? &tubes[i] : nullptr;
}

// Sorting and finding

void SteamGen::sortTubes(int k1, int k2, int k3) {
  // The keys must be in place before the sort, since the comparison reads them, and they stay in
  // force afterwards for findTube.
  sortKeys[0] = k1;
  sortKeys[1] = k2;
  sortKeys[2] = k3;
  tubes.sort(CompareTubes);
}

// Keys are the numbers Tube's index operator takes, and -1 ends the list early. With the default
// 2, 0, 1, row 6 of section 0 comes before row 2 of section 1. Tubes that agree in the compared
// keys count as equal.
int SteamGen::cmp_tube(Tube const &a, Tube const &b) {
  for (int k = 0; k < 3 && sortKeys[k] != -1; ++k) {
    int d = a(sortKeys[k]) - b(sortKeys[k]);
    if (d) return d;
  }
  return 0;
}

// Binary search in the order of the current sort keys.
int SteamGen::findTube(int row, int col, int sec) const {
  int n = numTube();
  if (row < 0 || col < 0 || sec < 0 || n == 0) return -1;
  // Identities are 16-bit: a larger number names no tube.
  if (row > SHRT_MAX || col > SHRT_MAX || sec > SHRT_MAX) return -1;
  // The probe carries row, column and section and has group 0, so a lookup needs sort keys taken
  // from those three.
  Tube wanted(static_cast<short>(row), static_cast<short>(col), static_cast<short>(sec));
  // The match lies from lo up to but not including hi. The search ends when the midpoint stops
  // moving: for four tubes and a wanted one above them, m goes 2, 3 and then 3 again, which gives
  // -1.
  int lo = 0, hi = n, m = n / 2;
  for (int c = cmp_tube(wanted, tubes[m]); c != 0; c = cmp_tube(wanted, tubes[m])) {
    if (c < 0)
      hi = m;
    else
      lo = m;
    int next = (lo + hi) / 2;
    if (next == m) return -1;
    m = next;
  }
  return m;
}

// Points of the map

int SteamGen::nearestTube(JPoint<float> const &p, float *dist) const {
  int best = -1;
  double bestDist = 0;
  for (int i = 0; i < numTube(); ++i) {
    double d = Distance(p, tubes[i].center);
    // The test of best lets the first tube in whatever its distance; the strict comparison then
    // keeps the earliest of equally near tubes.
    if (best < 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  if (dist) *dist = best < 0 ? -1.0f : static_cast<float>(bestDist);
  return best;
}

float SteamGen::nearestDist(JPoint<float> const &p) const {
  float d;
  // The condition runs first, so d is set before it is read. Without tubes the result is about
  // 1.8e19, a distance whose square still fits a float.
  return nearestTube(p, &d) < 0 ? std::sqrt(FLT_MAX) : d;
}

float SteamGen::nearestTickDist(JPoint<float> const &p) const {
  double best = std::sqrt(FLT_MAX);
  // A tick counts by its first point; the other points do not matter here.
  for (int i = 0; i < numTick(); ++i) best = std::min(best, Distance(p, map_ticks[i].pts[0]));
  return static_cast<float>(best);
}

// Upkeep

void SteamGen::computeLimits() {
  // Without tubes the limits collapse to zero and ticks are not looked at.
  if (numTube() == 0) {
    min_x = max_x = min_y = max_y = 0;
    return;
  }
  // Start values are the wrong way round on purpose, so that the first tube replaces them.
  min_x = min_y = 1e20f;
  max_x = max_y = -1e20f;
  for (int i = 0; i < numTube(); ++i) {
    JPoint<float> const &c = tubes[i].center;
    min_x = std::min(min_x, c.x);
    max_x = std::max(max_x, c.x);
    min_y = std::min(min_y, c.y);
    max_y = std::max(max_y, c.y);
  }
  // The outermost tubes are drawn as circles of the tube's diameter.
  float radius = static_cast<float>(getFirstTubeOD() / 2);
  // For tubes up to y = 12 and a diameter of 0.8, max_y becomes 12.4. Ticks are taken in after
  // this step, so they widen the limits without the margin.
  min_x -= radius;
  min_y -= radius;
  max_x += radius;
  max_y += radius;
  for (int i = 0; i < numTick(); ++i) {
    JPoint<float> const &p = map_ticks[i].pts[0];
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
}

void SteamGen::computeFieldWidths() {
  row_width = WidestOf(3, row_name, row_lab);
  col_width = WidestOf(3, col_name, col_lab);
  sec_width = WidestOf(3, sec_name, sec_lab);
  max_width = std::max(3, std::max(row_width, col_width));
  // The section width is worked out in any case, but it counts towards the common width only in a
  // model with sections.
  if (hasSecs()) max_width = std::max(max_width, sec_width);
}

void SteamGen::computeTickGroups() {
  for (int i = 0; i < numTick(); ++i) {
    MapTick &tick = map_ticks[i];
    // A group already given is kept. A tick that names no tube stays at -1, and the tubes must be
    // sorted for the lookup.
    if (tick.group != -1) continue;
    int t = findTube(tick.row, tick.col, tick.sec);
    if (t >= 0) tick.group = tubes[t].group;
  }
}

float SteamGen::getStraightLength(short row) const {
  // The first range that holds the row wins. A range from row 2 with base 90 and 2 per row gives
  // row 6 a length of (6 - 2) * 2 + 90 = 98; a row in no range gets 0.
  for (int i = 0; i < straight_lens.getCount(); ++i) {
    StraightLength const &s = straight_lens[i];
    if (s.first_row <= row && row <= s.last_row)
      return static_cast<float>((row - s.first_row) * s.len_per_row + s.base_len);
  }
  return 0;
}

void SteamGen::computeLengths() {
  for (int i = 0; i < numTube(); ++i) {
    Tube &t = tubes[i];
    t.st_len = getStraightLength(t.row);
    if (!has_ubend) {
      t.ubend_len = 0;
      continue;
    }
    // The height is taken without its sign, because tubes below the axis have negative y. With
    // square bends from row 5 and a bend radius of 8, row 6 at y = 12 gets 2 * 4 + 8 pi, about
    // 33.13, while row 1 at y = 1.5 gets 1.5 pi, about 4.71.
    double r = std::fabs(t.center.y), bend = square_bend_rad;
    // A square bend is two straight pieces joined by two quarter circles.
    t.ubend_len = static_cast<float>(t.row < first_square_ubend ? kPi * r : 2 * (r - bend) + kPi * bend);
  }
  modified = true;
}

void SteamGen::compactGroups() {
  if (numTube() == 0) return;
  int lowest = tubes[0].group, highest = tubes[0].group;
  for (int i = 1; i < numTube(); ++i) {
    lowest = std::min(lowest, static_cast<int>(tubes[i].group));
    highest = std::max(highest, static_cast<int>(tubes[i].group));
  }
  // Numbers shift down together, so gaps between them stay: groups 2 and 4 become 0 and 2. The
  // list then grows with default groups until the highest number has an entry, here to three.
  if (lowest > 0) {
    for (int i = 0; i < numTube(); ++i) tubes[i].group = static_cast<short>(tubes[i].group - lowest);
    highest -= lowest;
  }
  while (numGroup() < highest + 1) tube_groups.add(TubeGroup());
}

void SteamGen::deleteGroup(int g) {
  if (g < 0 || g >= numGroup()) return;
  // The tubes go first, while their numbers still match the list; after that the entry goes and
  // higher numbers move down by one, so that group 3 becomes 2 when 2 is deleted.
  removeTubesInGroup(g);
  tube_groups.remove(g);
  for (int i = 0; i < numTube(); ++i)
    if (tubes[i].group > g) --tubes[i].group;
  modified = true;
}

void SteamGen::deleteEmptyGroups() {
  // Counted per group of the list, so that no group index can reach past the table.
  std::vector<int> used(numGroup(), 0);
  for (int i = 0; i < numTube(); ++i) {
    int g = tubes[i].group;
    if (g >= 0 && g < numGroup()) ++used[g];
  }
  // Runs from the last group down because a deletion renumbers only the groups above it, which are
  // done by then; the counts below stay valid.
  for (int g = numGroup() - 1; g >= 0; --g)
    if (used[g] == 0) deleteGroup(g);
}

void SteamGen::removeTubesInGroup(int g) {
  // Ticks go before tubes, since a tick's group is found through the tube it names. Running
  // backwards keeps the indexes still to come valid after a removal.
  for (int i = numTick() - 1; i >= 0; --i) {
    int t = findTube(map_ticks[i].row, map_ticks[i].col, map_ticks[i].sec);
    if (t >= 0 && tubes[t].group == g) map_ticks.remove(i);
  }
  // Copying the survivors in their old order keeps the list sorted, so findTube works on without a
  // new sort.
  JArray<Tube> kept;
  for (int i = 0; i < numTube(); ++i)
    if (tubes[i].group != g) kept.add(tubes[i]);
  tubes = kept;
  modified = true;
}

int SteamGen::getMaxSec() const {
  // No tubes and tubes in section 0 alone both give 0.
  int highest = 0;
  for (int i = 0; i < numTube(); ++i) highest = std::max(highest, static_cast<int>(tubes[i].sec));
  return highest;
}

int SteamGen::getMaxLandmarkSet() const {
  int highest = 0;
  for (int i = 0; i < numTube(); ++i) highest = std::max(highest, tubes[i].landmark_set);
  return highest;
}

JArray<int> SteamGen::getUsedLandmarkSets() const {
  // The table makes the result ascending and free of duplicates. Set numbers below 0 or from 200
  // on are left out.
  bool used[200] = {};
  for (int i = 0; i < numTube(); ++i) {
    int s = tubes[i].landmark_set;
    if (s >= 0 && s < 200) used[s] = true;
  }
  JArray<int> list;
  for (int s = 0; s < 200; ++s)
    if (used[s]) list.add(s);
  return list;
}

// Decided by this model's own tubes: storing a copy must not take another
// model's sets into account. A tube may name the largest int as its set, so
// the count to keep is counted wide; the first set always stays.
void SteamGen::truncateLandmarkSets() {
  // Sets are removed from the end, so the numbers stored in the tubes stay right, and an unused
  // set below the highest used one remains. Tubes using sets 0 and 1 of three leave two.
  long long keep = static_cast<long long>(getMaxLandmarkSet()) + 1;
  while (getNumLandmarkSet() > 1 && getNumLandmarkSet() > keep) landmark_sets.remove(getNumLandmarkSet() - 1);
}

JArray<Landmark> SteamGen::getAllLandmark() const {
  JArray<Landmark> all;
  for (int s = 0; s < getNumLandmarkSet(); ++s)
    for (int i = 0; i < landmark_sets[s].numLand(); ++i) all.add(landmark_sets[s][i]);
  return all;
}

void SteamGen::autoComputeSecLabel(int sec) {
  if (sec < 0) return;
  int first = -1;
  float lowX = 0, highX = 0, lowY = 0, highY = 0;
  int lowRow = 0, highRow = 0;
  for (int i = 0; i < numTube(); ++i) {
    Tube const &t = tubes[i];
    if (t.sec != sec) continue;
    if (first < 0) {
      first = i;
      lowX = highX = t.center.x;
      lowY = highY = t.center.y;
      lowRow = highRow = t.row;
      continue;
    }
    lowX = std::min(lowX, t.center.x);
    highX = std::max(highX, t.center.x);
    lowY = std::min(lowY, t.center.y);
    highY = std::max(highY, t.center.y);
    lowRow = std::min(lowRow, static_cast<int>(t.row));
    highRow = std::max(highRow, static_cast<int>(t.row));
  }
  if (first < 0) return;
  // The section's first tube decides which group's pitch serves as the unit.
  int g = tubes[first].group;
  double pitch = g >= 0 && g < numGroup() ? tube_groups[g].pitch : 0;
  // Written as a negation so that a pitch that is not a number is turned away as well as zero and
  // negative ones.
  if (!(pitch > 0)) return;
  // The smaller extent counts, in pitches and capped at 12: a section 8 pitches wide and 5 high
  // gets size 5, which is stored multiplied by the pitch.
  double size = std::min(std::min((highX - lowX) / pitch, (highY - lowY) / pitch), 12.0);
  // Rows 1 to 6 give row 3. The label goes to the mean centre of that row's tubes; if the row has
  // none in this section, nothing is stored.
  int middleRow = (lowRow + highRow) / 2;
  double sumX = 0, sumY = 0;
  int n = 0;
  for (int i = 0; i < numTube(); ++i) {
    Tube const &t = tubes[i];
    if (t.sec != sec || t.row != middleRow) continue;
    sumX += t.center.x;
    sumY += t.center.y;
    ++n;
  }
  if (n == 0) return;
  while (sec_attribs.getCount() <= sec) sec_attribs.add(SecAttrib());
  SecAttrib &place = sec_attribs[sec];
  place.x = sumX / n;
  place.y = sumY / n;
  place.size = size * pitch;
  modified = true;
}

void SteamGen::autoComputeSecLabels() {
  int highest = getMaxSec();
  // A model whose highest section is 0 keeps the places it has; otherwise the list is rebuilt from
  // empty.
  if (highest == 0) return;
  sec_attribs.clear();
  for (int s = 0; s <= highest; ++s) autoComputeSecLabel(s);
}
