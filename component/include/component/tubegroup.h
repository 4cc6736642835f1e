// TubeGroup: a grid of tubes from which the component builder lays the tubesheet out.
#pragma once
#include <component/component.h>
#include <tavik/jpoint.h>
#include <tavik/jstring.h>

struct COMPONENT_API TubeGroup {
  short sec;
  int landmark_set;
  float angle;              // rotation of the grid, degrees
  JPoint<float> offset;     // position of the grid
  int xorient;              // +1 or -1
  int yorient;
  int num_mode;             // 0 by grid, 1 by row counting empty places, 2 by row skipping them
  int num_rows;
  int num_cols;
  int first_row;
  double pitch;
  double pitch_angle1;      // degrees
  double pitch_angle2;
  double tube_id;
  double tube_od;
  JString material;

  TubeGroup();
  bool operator==(TubeGroup const &g) const { return this == &g; }

  bool isSquarePitch() const { return pitch_angle1 == 90.0; }
  void setSquarePitch();
  void setTriangularPitch();

  double rowPitch() const;
  double colOffset() const;
  double getNearestDist() const;
  double getLongestLeg() const;
};
