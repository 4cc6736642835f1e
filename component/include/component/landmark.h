// Landmark: a support, baffle, bar or tube end along the tubes; LandmarkSet: an ordered list of them.
#pragma once
#include <component/tube.h>
#include <tavik/jstring.h>

struct COMPONENT_API Landmark {
  JString type;        // "TEH", "TEC", "AVB", "FB", "RB", "VS", "BW", "SP", ...
  JString sub_type;
  JString name;
  int leg;             // 0 outlet, 1 inlet, 2 u-bend, -1 none
  float dist;          // from the tube's start, or the value computed for the tube
  float angle;         // degrees; for "VS" the offset from the tube's middle
  float offset;        // fan-bar offset
  short first_row;
  short last_row;
  bool required;
  // Working values, never stored.
  int loc_index;       // where the analysis found it on the current tube, -1 when not found
  float comp_dist;     // set by setDist
  int work1;
  int work2;
  int work3;

  Landmark();
  bool operator==(Landmark const &l) const { return name == l.name; }

  bool isRequired() const { return required; }
  bool isTubeEnd() const;
  bool usesAngle() const;

  // Positions along a tube, -1 when the landmark does not lie on it.
  float computeRBDist(Tube const *tube) const;
  float computeVSDist(Tube const *tube) const;
  float computeBWDist(Tube const *tube) const;
  float computeFBDist(Tube const *tube) const;
  float computeAVBDist(Tube const *tube) const;
  float setDist(Tube const *tube);

  void print() const;

private:
  bool outsideRows(Tube const *tube) const { return tube->row < first_row || tube->row > last_row; }
};

struct COMPONENT_API LandmarkSet {
  JArray<Landmark> land;

  int numLand() const { return land.getCount(); }
  Landmark &operator[](int i) { return land[i]; }
  Landmark const &operator[](int i) const { return land[i]; }
  bool operator==(LandmarkSet const &s) const { return this == &s; }
};
