/*
 * Places the tick marks that lead out from the ends of tube lines, for rows or columns according
 * to kind. ComputeTicks picks lines by number and by their place in a block, while
 * AddSelectedTicks goes by the selected tubes; both sort the tubes first because AddTick finds the
 * rest of a line by walking forward. Afterwards they restore the row and column order. AlignTicks
 * can then draw the tips of one group out to a common line.
 */
#include <tubeforge/ticks.h>
#include <cmath>

namespace {
double const kPi = 3.14159265358979323846;

// An index out of range yields a default group instead of a bad access.
TubeGroup GroupOf(SteamGen const &sg, int g) { return g >= 0 && g < sg.numGroup() ? sg.getTubeGroup(g) : TubeGroup(); }

JPoint<float> Along(JPoint<float> const &from, TickVector d, double length) {
  return JPoint<float>(static_cast<float>(from.x + d.x * length), static_cast<float>(from.y + d.y * length));
}

double Dot(TickVector r, JPoint<float> const &p) { return r.x * p.x + r.y * p.y; }

// The key of the blocks whose first and last lines always get a tick.
int BlockKey(TickParam const &p) { return p.firstLastBy == 3 ? 3 : 2; }
} // namespace

// Turns the group's axis by its angle: (xorient, 0) for kind 0, (0, -yorient) for kind 1. With
// xorient 1 and 90 degrees, kind 0 gives (0, 1).
TickVector LineDirection(SteamGen const &sg, int group, int kind) {
  TubeGroup g = GroupOf(sg, group);
  double c = kind == 0 ? g.xorient : 0, b = kind == 0 ? 0 : -g.yorient;
  double a = g.angle * kPi / 180.0;
  return {c * std::cos(a) - b * std::sin(a), c * std::sin(a) + b * std::cos(a)};
}

void RemoveTick(SteamGen &sg, int kind, int t) {
  Tube const &tube = sg[t];
  for (int i = 0; i < sg.numTick(); ++i) {
    MapTick const &tick = sg.map_ticks[i];
    // Matches by row, column and section because tube indexes change with each sort.
    if (tick.axis == kind && tick.row == tube.row && tick.col == tube.col && tick.sec == tube.sec) {
      sg.map_ticks.remove(i);
      return;
    }
  }
}

AddTickResult AddTick(SteamGen &sg, int kind, int t, TickParam const &p) {
  // Checked before RemoveTick, so bad lengths leave an existing tick in place.
  if (p.maxLength - p.tickLength < 0.1) return TICK_BAD_LENGTHS;
  RemoveTick(sg, kind, t);
  Tube const &tube = sg[t];
  int last = t;
  while (last + 1 < sg.numTube() && sg[last + 1](kind) == tube(kind) && sg[last + 1].sec == tube.sec) ++last;
  TickVector dir = LineDirection(sg, tube.group, kind);
  // 0.6 of the diameter puts the base just outside a tube of that size, whose edge is at 0.5.
  double side = 0.6 * sg.getFirstTubeOD();
  JPoint<float> base = Along(tube.center, dir, side), third = Along(sg[last].center, dir, side);
  // Tries 11 lengths and takes the first whose tip is far enough from the tubes: 1 to 5 goes 1.0,
  // 1.4, 1.8 and so on.
  double step = (p.maxLength - p.tickLength) / 10;
  for (int k = 0; k <= 10; ++k) {
    JPoint<float> end = Along(base, dir, p.tickLength + k * step);
    if (sg.nearestDist(end) < p.closestTube) continue;
    MapTick tick;
    tick.axis = kind;
    tick.bracket = 1;
    tick.row = tube.row;
    tick.col = tube.col;
    tick.sec = tube.sec;
    tick.group = tube.group;
    tick.pts[0] = end;
    tick.pts[1] = base;
    tick.pts[2] = third;
    sg.map_ticks.add(tick);
    return TICK_ADDED;
  }
  return TICK_NO_ROOM;
}

int ComputeTicks(SteamGen &sg, TickParam const &p, int kind) {
  if (!p.used) return 0;
  int key = BlockKey(p), other = 1 - kind, refused = 0;
  sg.sortTubes(key, kind, other);
  int n = sg.numTube();
  for (int b = 0; b < n;) {
    int i = b + 1;
    while (i < n && sg[i](kind) == sg[b](kind) && sg[i].group == sg[b].group) ++i;
    bool first = p.firstAlways && (b == 0 || sg[b](key) != sg[b - 1](key));
    bool last = p.lastAlways && (i == n || sg[i](key) != sg[i - 1](key));
    bool byNumber = p.inc != 0 && sg[b](kind) % p.inc == 0;
    if ((byNumber || first || last) && AddTick(sg, kind, b, p) == TICK_BAD_LENGTHS) ++refused;
    b = i;
  }
  if (p.alignEnds)
    for (int g = 0; g < sg.numGroup(); ++g) AlignTicks(sg, g, kind);
  sg.computeLimits();
  sg.sortRowCol();
  return refused;
}

int AddSelectedTicks(SteamGen &sg, TickParam const &p, int kind) {
  sg.sortTubes(2, kind, 1 - kind);
  int refused = 0;
  for (int t = 0; t < sg.numTube(); ++t)
    if (sg[t].selected && AddTick(sg, kind, t, p) == TICK_BAD_LENGTHS) ++refused;
  sg.sortRowCol();
  return refused;
}

void ClearSelectedTicks(SteamGen &sg, int kind) {
  for (int t = 0; t < sg.numTube(); ++t)
    if (sg[t].selected) RemoveTick(sg, kind, t);
}

void AlignTicks(SteamGen &sg, int group, int kind) {
  // Pointers into map_ticks, valid as long as no tick is added or removed here.
  JArray<MapTick *> ticks;
  for (int i = 0; i < sg.numTick(); ++i)
    if (sg.map_ticks[i].axis == kind && sg.map_ticks[i].group == group) ticks.add(&sg.map_ticks[i]);
  if (ticks.getCount() < 2) return;
  JPoint<float> const &base = ticks[0]->pts[1], &end = ticks[0]->pts[0];
  double dx = static_cast<double>(end.x) - base.x, dy = static_cast<double>(end.y) - base.y;
  double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0)) return; // a tick without length shows no direction
  TickVector r = {dx / length, dy / length};
  double farthest = -1e13;
  for (int i = 0; i < ticks.getCount(); ++i) farthest = std::fmax(farthest, Dot(r, ticks[i]->pts[0]));
  for (int i = 0; i < ticks.getCount(); ++i) {
    JPoint<float> &p = ticks[i]->pts[0];
    // Each tip moves along the first tick's direction up to the farthest one: with direction (1,
    // 0) and tips at x 4 and 6, the first moves by 2. The bases stay put.
    double move = farthest - Dot(r, p);
    p = Along(p, r, move);
  }
}
