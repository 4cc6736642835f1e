// Tube: one tube of the tubesheet, identified by row, column and section.
#pragma once
#include <component/component.h>
#include <tavik/jpoint.h>

struct COMPONENT_API Tube {
  float st_len;           // length of one straight leg
  float ubend_len;        // 0 for a straight tube
  short row;
  short col;
  short sec;              // 0 when the component has no sections
  short group;            // index into the model's tube groups
  int landmark_set;       // index into the model's landmark sets
  short grid_row;         // place in the group's grid
  short grid_col;
  JPoint<float> center;   // |y| is the tube's u-bend radius
  JPoint<float> offset;   // displacement from the regular grid place, before rotation
  bool periph;            // on the periphery of the bundle
  wchar_t symbol;         // drawn in the tube's place; 0: an open circle
  unsigned int sym_color;
  short mark;             // working mark of the programs
  bool selected;

  Tube(short row = 1, short col = 1, short sec = 0);

  // 0 row, 1 column, 2 section, 3 group.
  short operator()(int i) const;
  // Tubes are the same tube when their identities match.
  bool operator==(Tube const &t) const { return row == t.row && col == t.col && sec == t.sec; }
  bool operator!=(Tube const &t) const { return !(*this == t); }
  float getFullLength() const;

  void print(int index) const;
  static void printTitle();
};
