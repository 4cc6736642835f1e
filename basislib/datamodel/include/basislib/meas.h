// Meas: one measurement of a signal (value, angle, amplitude and the marked
// points the views draw); FuzzyBall: one marked point.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jfile.h>

class MeasType;

struct BASISLIB_API FuzzyBall {
  static int const VERSION = 1;
  int point;
  unsigned long color; // COLORREF
  int size;            // pixels

  FuzzyBall(int p = -1, unsigned long c = RGB(255, 0, 0), int s = 3) : point(p), color(c), size(s) {}
  bool operator==(FuzzyBall const &b) const { return point == b.point && color == b.color && size == b.size; }
  void IO(JFile &f);
};

class BASISLIB_API Meas {
public:
  static int const VERSION = 1;

  JString type_name; // empty: no measurement
  JString text;      // display text, set by getString
  JArray<FuzzyBall> balls;
  double volts;      // a slope for "Vsl", a ratio for "Vyx" and "Vst"
  double angle;      // degrees
  int amplitude;     // raw units (signed for "Vvs", percent for "Vyx")

  Meas();
  explicit Meas(JString const &typeName);

  void clear();
  bool isValid() const { return type_name.notNull(); }
  int numBall() const { return balls.getCount(); }
  FuzzyBall &operator[](int i) { return balls[i]; }
  FuzzyBall const &operator[](int i) const { return balls[i]; }
  void addBall(int point, unsigned long color, int size) { balls.add(FuzzyBall(point, color, size)); }

  MeasType *lookupType() const;
  JString voltsString() const;
  JString getString();

  void IO(JFile &f);
};
