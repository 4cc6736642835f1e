/*
 * Finds the unselected tubes that lie within a radius of a selected tube, and keeps that radius
 * both in the entry's record and in an option file. The result follows the selection at the time
 * of the call. The marks in SG are shared scratch state, cleared first, and they keep a tube near
 * several selected ones from being added twice.
 */
#include <dbms/boxfill.h>
#include <basislib/recordio.h>
#include <cmath>

namespace {
int const OWN_VERSION = 1;
}

BoxFill::BoxFill() : MapFill(JString(L"BOX")), radius(1.0) {}

void BoxFill::IO(JFile &f, int entryVersion) {
  MapFill::IO(f, entryVersion);
  int own = OWN_VERSION;
  f.IO(&own);
  f.IO(&radius);
}

JString BoxFill::describe() const {
  JString text;
  text.set("Radius %.3f", radius);
  return text;
}

bool BoxFill::apply(DBase *) {
  SG.clearMarks(0);
  tubes.clear();
  int n = SG.numTube();
  for (int s = 0; s < n; ++s) {
    if (!SG[s].selected) continue;
    double xs = SG[s].center.x, ys = SG[s].center.y;
    for (int t = 0; t < n; ++t) {
      Tube &tube = SG[t];
      if (tube.selected || tube.mark) continue;
      double dx = xs - tube.center.x, dy = ys - tube.center.y;
      // The limit is inclusive: with radius 5, an offset of (3, 4) is a hit and (4, 4), at about
      // 5.66, is not.
      if (std::sqrt(dx * dx + dy * dy) > radius) continue;
      tubes.add(t);
      tube.mark = 1;
    }
  }
  hits = tubes.getCount();
  return true;
}

// ---------------------------------------------------------------- the option file

BoxFillOptions BoxFillOpt;

BoxFillOptions::BoxFillOptions() : radius(1.0) {
  fileName = L"config\\dbms\\box_fill.opt";
  typeName = L"BoxFill Options";
  version = 1;
}

void BoxFillOptions::IO(JFile &f, int) {
  double read = radius; // a file cut short changes nothing
  f.IO(&read);
  radius = read;
}
