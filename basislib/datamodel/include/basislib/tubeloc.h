// TubeLoc: a location along a tube as analysts write it, a landmark name and a
// signed offset from it ("AVB +1.25"), with the sample point and the position
// along the tube it was computed for.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jfile.h>
#include <tavik/jstring.h>

class BASISLIB_API TubeLoc {
public:
  static constexpr int version = 1;

  JString landmark; // empty: no location
  float offset;
  int point;        // -1: none
  float pos;

  TubeLoc();
  TubeLoc(char const *landmarkName, float offset);

  void clear();
  bool isValid() const { return landmark.notNull(); }
  bool operator==(TubeLoc const &o) const;
  bool operator!=(TubeLoc const &o) const { return !(*this == o); }
  // "%3S %+6.2f", or the empty text without a landmark.
  JString to_string() const;
  // One line "%S%+.2f %d %f" to the program's log.
  void print() const;
};

// Reads "<word> <number>" into the landmark and the offset; a word alone gives
// offset 0; a blank text leaves the location as it was. point and pos never change.
BASISLIB_API void string_to_value(TubeLoc &loc, JString const &text);

BASISLIB_API void IO(JFile &f, TubeLoc *loc);
