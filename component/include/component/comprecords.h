// The small records of the component model: straight lengths, section label
// places and the named numbers of version-4 files.
#pragma once
#include <component/component.h>
#include <tavik/jstring.h>

// The straight tube length of a range of rows.
struct StraightLength {
  int first_row = 1;
  int last_row = 1;
  double base_len = 0;
  double len_per_row = 0;
  bool operator==(StraightLength const &s) const { return this == &s; }
};

// Where and how large a section's label is drawn.
struct SecAttrib {
  double x = 0;
  double y = 0;
  double size = 0;
  bool operator==(SecAttrib const &s) const { return this == &s; }
};

struct CompAttrib {
  JString name;
  double value = 0;
  CompAttrib() {}
  CompAttrib(wchar_t const *n, double v) : name(n), value(v) {}
  bool operator==(CompAttrib const &a) const { return name == a.name; }
};
