/*
 * Builds, compares, prints, parses and stores a tube location: a landmark with an offset from it,
 * and the point and position held beside them.
 */
#include <basislib/tubeloc.h>
#include <basislib/recordio.h>
#include <tavik/jdebug.h>
#include <cwchar>

TubeLoc::TubeLoc() : offset(0.0f), point(-1), pos(0.0f) {}

TubeLoc::TubeLoc(char const *landmarkName, float offset)
    : landmark(landmarkName), offset(offset), point(-1), pos(0.0f) {}

void TubeLoc::clear() {
  landmark.clear();
  offset = 0.0f;
  point = -1;
  pos = 0.0f;
}

bool TubeLoc::operator==(TubeLoc const &o) const {
  return landmark == o.landmark && offset == o.offset && point == o.point && pos == o.pos;
}

JString TubeLoc::to_string() const {
  JString s;
  if (isValid())
    s.set("%3S %+6.2f", &landmark, static_cast<double>(offset));
  return s;
}

void TubeLoc::print() const {
  Printf("%S%+.2f %d %f\n", &landmark, static_cast<double>(offset), point, static_cast<double>(pos));
}

void string_to_value(TubeLoc &loc, JString const &text) {
  // The 97 in the format leaves room in the 98-element array for the terminating null.
  wchar_t word[98] = {};
  float value = 0.0f;
  int fields = text.isNull() ? 0 : swscanf(text, L"%97ls %f", word, &value);
  // Null, empty or blank text leaves the location as it was; a landmark alone sets the offset to
  // 0.
  if (fields < 1)
    return;
  loc.landmark = word;
  loc.offset = fields == 2 ? value : 0.0f;
}

void IO(JFile &f, TubeLoc *loc) {
  IOVersion(f, TubeLoc::version, "TubeLoc");
  f.IO(&loc->landmark);
  f.IO(&loc->offset);
  f.IO(&loc->point);
  f.IO(&loc->pos);
}
