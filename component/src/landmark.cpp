// Where a landmark lies along a given tube. The rules read the process's model
// SG: a landmark has no model of its own.
#include <component/steamgen.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <cmath>

namespace {
double const kPi = 3.14159265358979323846;
double Radians(double degrees) { return degrees * kPi / 180.0; }

// Row pitch of the model's first group; a model without groups has the default grid.
double FirstGroupRowPitch() { return SG.numGroup() > 0 ? SG.tube_groups[0].rowPitch() : TubeGroup().rowPitch(); }
} // namespace

// Roll bar: follows the u-bend from the angle on.
float Landmark::computeRBDist(Tube const *tube) const {
  if (tube->row < first_row) return -1;
  double theta = Radians(angle);
  return static_cast<float>(tube->st_len + tube->center.y * (kPi / 2 - theta));
}

// Vertical strap: the angle field holds an offset from the tube's middle.
float Landmark::computeVSDist(Tube const *tube) const {
  if (outsideRows(tube)) return -1;
  return static_cast<float>(tube->getFullLength() * 0.5 - angle);
}

// Batwing: a plate whose edge rises at bw_angle from bw_base / 2 on.
float Landmark::computeBWDist(Tube const *tube) const {
  if (outsideRows(tube)) return -1;
  double thick = SG.bw_thickness, half = SG.bw_base / 2, pos = SG.bw_pos, deg = SG.bw_angle;
  if (thick == 0 || half == 0 || pos == 0 || deg == 0) {
    Printf("ERROR: can't compute batwing position\n");
    return -1;
  }
  if (!(deg > 1 && deg < 89)) return -1;
  double a = Radians(deg), t = std::tan(a / 2), y = tube->center.y;
  double d;
  if (y <= half - t * thick)
    d = pos + thick / 2;
  else if (y >= half)
    d = pos + std::tan(a) * (y - half) + thick / (2 * std::cos(a));
  else
    d = pos + (thick + std::tan(a) * (y - half + t * thick)) / 2;
  return static_cast<float>(leg == 0 ? tube->getFullLength() - d : d);
}

// Fan bar: a straight bar across the u-bends at an angle, shifted by its offset.
float Landmark::computeFBDist(Tube const *tube) const {
  if (outsideRows(tube)) return -1;
  double s = tube->st_len, y = tube->center.y;
  double q = s - SG.getStraightLength(first_row) + offset;
  if (y == 0 || angle == 0) {
    ErrorBox(ERRCODE(2, 1071), "Invalid y value of 0.0 for fanbar \"%S\".", &name);
    return -1;
  }
  double theta = Radians(angle);
  double k = y / std::tan(std::fabs(theta));
  if (q > k) {
    double r = k + s - q;
    return static_cast<float>(angle < 0 ? tube->getFullLength() - r : r);
  }
  return static_cast<float>(s + y * (kPi / 2 - theta - std::asin(q * std::sin(theta) / y)));
}

// Anti-vibration bar: crosses the u-bends at an angle, moving by one row pitch per row.
float Landmark::computeAVBDist(Tube const *tube) const {
  if (tube->row < first_row) return -1;
  double p = FirstGroupRowPitch();
  double phi = std::fabs(Radians(angle)), y = tube->center.y;
  if (phi == 0 || y == 0) {
    ErrorBox(ERRCODE(2, 1072), "Invalid angle of 0.0 for AVB \"%S\".", &name);
    return -1;
  }
  double sinPhi = std::sin(phi);
  double beta = phi - std::asin(sinPhi * (y - (tube->row - first_row) * p + (1 - 1 / sinPhi) * 5) / y);
  double s = tube->st_len;
  return static_cast<float>(angle > 0 ? s + y * (kPi / 2 - beta) : s + y * (kPi / 2 + beta));
}

float Landmark::setDist(Tube const *tube) {
  comp_dist = -1;
  if (!tube) {
    comp_dist = dist;
    return comp_dist;
  }
  float rule;
  bool ruled = true;
  if (type == "AVB")
    rule = computeAVBDist(tube);
  else if (type == "FB")
    rule = computeFBDist(tube);
  else if (type == "RB")
    rule = computeRBDist(tube);
  else if (type == "VS")
    rule = computeVSDist(tube);
  else if (type == "BW")
    rule = computeBWDist(tube);
  else
    ruled = false;
  if (ruled) {
    comp_dist = dist = rule;
    return comp_dist;
  }
  // Tube ends and plain supports: measured from the start of their leg.
  if (leg == 0)
    comp_dist = tube->getFullLength() - dist;
  else if (leg == 1)
    comp_dist = dist;
  return comp_dist;
}
