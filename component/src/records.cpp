// Constructors and plain operations of the component model's records.
#include <component/landmark.h>
#include <component/mapmarks.h>
#include <component/tube.h>
#include <component/tubegroup.h>
#include <cmath>

namespace {
// Sets the records' defaults and derives lengths and pitch distances from their fields. The
// TubeGroup distances come from one triangle by the law of sines, so its two angles must add up to
// more than 0 and less than 180 degrees. Angles are kept in degrees and turned into radians at
// each use.
double const kPi = 3.14159265358979323846;
double Radians(double degrees) { return degrees * kPi / 180.0; }
} // namespace

Tube::Tube(short r, short c, short s)
    : st_len(0), ubend_len(0), row(r), col(c), sec(s), group(0), landmark_set(0), grid_row(0), grid_col(0),
      center(), offset(), periph(false), symbol(0), sym_color(0), mark(0), selected(false) {}

// These numbers double as the sort keys of SteamGen; 2 and any number not listed give the section.
short Tube::operator()(int i) const {
  switch (i) {
  case 0: return row;
  case 1: return col;
  case 3: return group;
  default: return sec;
  }
}

// A bent tube has a straight leg on either side of the bend: legs of 100 and a bend of 4.7 make
// 204.7. Without a bend the straight length counts once.
float Tube::getFullLength() const { return ubend_len > 0 ? ubend_len + 2 * st_len : st_len; }

TubeGroup::TubeGroup()
    : sec(0), landmark_set(0), angle(0), offset(), xorient(1), yorient(1), num_mode(1), num_rows(45),
      num_cols(100), first_row(1), pitch(1.0), pitch_angle1(90), pitch_angle2(45), tube_id(0.75), tube_od(0.8) {}

void TubeGroup::setSquarePitch() {
  pitch_angle1 = 90;
  pitch_angle2 = 45;
}

void TubeGroup::setTriangularPitch() { pitch_angle1 = pitch_angle2 = 60; }

// The pitch triangle: one side is the pitch, the angles at its ends are A1 and A2.
double TubeGroup::rowPitch() const {
  // With pitch 1, angles 90 and 45 give 1, and 60 and 60 give about 0.866.
  double a1 = Radians(pitch_angle1), a2 = Radians(pitch_angle2);
  return pitch * std::sin(a1) * std::sin(a2) / std::sin(a1 + a2);
}

double TubeGroup::colOffset() const {
  // The sideways shift between neighbouring rows: 0 for a first angle of 90, half the pitch for 60
  // and 60.
  double a1 = Radians(pitch_angle1), a2 = Radians(pitch_angle2);
  return pitch * std::cos(a1) * std::sin(a2) / std::sin(a1 + a2);
}

double TubeGroup::getNearestDist() const {
  double a1 = Radians(pitch_angle1), a2 = Radians(pitch_angle2);
  double third = std::sin(kPi - a1 - a2);
  double d = pitch;
  // In a flat triangle the tube two rows on can be nearest: angles of 20 and 20 give 0.36 of the
  // pitch, against 0.53 along a side.
  d = std::fmin(d, 2 * rowPitch());
  d = std::fmin(d, pitch * std::sin(a1) / third);
  d = std::fmin(d, pitch * std::sin(a2) / third);
  return d;
}

double TubeGroup::getLongestLeg() const {
  double a1 = Radians(pitch_angle1), a2 = Radians(pitch_angle2);
  double third = std::sin(kPi - a1 - a2);
  double leg1 = pitch * std::sin(a1) / third;
  if (leg1 < 0) leg1 = 0;
  double d = pitch;
  d = std::fmax(d, leg1);
  d = std::fmax(d, pitch * std::sin(a2) / third);
  return d;
}

Landmark::Landmark()
    : leg(-1), dist(0), angle(0), offset(0), first_row(1), last_row(999), required(true), loc_index(-1),
      comp_dist(0), work1(-1), work2(-1), work3(0) {}

bool Landmark::isTubeEnd() const { return type == "TEH" || type == "TEC"; }

// VS belongs here although its angle field holds an offset.
bool Landmark::usesAngle() const { return type == "AVB" || type == "FB" || type == "RB" || type == "VS"; }

MapTick::MapTick() : axis(0), bracket(1), row(1), col(1), sec(0), group(-1), pts() {}

short MapTick::Id() const {
  switch (axis) {
  case 0: return row;
  case 1: return col;
  default: return sec;
  }
}
