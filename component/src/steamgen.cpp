// The component model: defaults, plain accessors and the process's model SG.
#include <component/steamgen.h>

// Holds the model's starting values and the small lookups on groups, legs and landmark sets. SG is
// the instance that the landmark rules read their shape values from.
SteamGen SG;

// Starts with one empty landmark set, which getLandmarkSet relies on, and with no tube groups.
SteamGen::SteamGen()
    : row_name(L"ROW"), col_name(L"TUB"), comp_type(L"Heat Exchanger"), inlet_name(L"INLET"),
      outlet_name(L"OUTLET"), draw_sec_labels(0), use_tube_labels(0), xorient(1), yorient(1), baf_thickness(2.0f),
      tsp_thickness(1.0f), bw_thickness(2.0f), vs_thickness(2.0f), bw_angle(0), bw_base(0), bw_pos(0), row1_rad(0),
      square_bend_rad(10.0f), first_square_ubend(999), has_ubend(false), landmark_sets(1), modified(false),
      min_x(0), max_x(0), min_y(0), max_y(0), row_width(3), col_width(3), sec_width(3), max_width(3),
      last_selected(-1) {}

void SteamGen::addTubeGroup(TubeGroup &group) {
  tube_groups.add(group);
  modified = true;
}

void SteamGen::setTubeGroup(int g, TubeGroup const &group) {
  // Missing entries up to g are filled with default groups: setting group 4 in a list of two adds
  // 2, 3 and 4, then overwrites 4.
  if (g < 0) return;
  while (numGroup() <= g) tube_groups.add(TubeGroup());
  tube_groups[g] = group;
  modified = true;
}

double SteamGen::getFirstTubeOD() const { return numGroup() > 0 ? tube_groups[0].tube_od : TubeGroup().tube_od; }

JString SteamGen::getLegName(int leg) const {
  if (leg == 1) return inlet_name;
  if (leg == 0) return outlet_name;
  return JString();
}

short SteamGen::getLegNum(JString const &name) const {
  if (name == inlet_name) return 1;
  if (name == outlet_name) return 0;
  return -1;
}

int SteamGen::nameToLeg(JString name) const {
  // The model's own names are compared as written, before the text is changed. After that " hot "
  // becomes HOT and gives 1.
  if (name == inlet_name) return 1;
  if (name == outlet_name) return 0;
  name.toUpper();
  name.stripSpaces();
  if (name == "COLD") return 0;
  if (name == "HOT") return 1;
  if (name == "UBEND") return 2;
  return -1;
}

// The model always holds at least one set: the constructor makes one and load keeps one.
LandmarkSet &SteamGen::getLandmarkSet(Tube const *tube) {
  if (landmark_sets.getCount() == 0) landmark_sets.add(LandmarkSet());
  // No tube, or a set number outside the list, leads to the first set.
  if (tube && tube->landmark_set >= 0 && tube->landmark_set < landmark_sets.getCount())
    return landmark_sets[tube->landmark_set];
  return landmark_sets[0];
}
