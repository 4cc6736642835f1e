// The curve type "ZQA": depth in percent from the phase angle of a
// measurement, by an exponential through three calibration points.
#include "zqaparam.h"
#include <basislib/meas.h>
#include <tavik/jmemory.h>
#include <cmath>

// Turns a phase angle into a depth by a curve a + b e^(c angle) through three calibration points.
// FitZqa finds the coefficients and notes in the block whether it could; ZqaDepth evaluates them,
// both for a single measurement and for the table. The functions that get a raw block read it as a
// ZqaParam, so it must have been filled before, as initCurve does for a new curve.
bool FitZqa(ZqaParam &p) {
  JPoint<double> pts[3];
  for (int i = 0; i < 3; ++i) pts[i] = JPoint<double>(p.angle[i], p.pcnt[i]);
  p.fitted = DegCoeff(pts, p.a, p.b, p.c) == 0 ? 1 : 0;
  return p.fitted != 0;
}

double ZqaDepth(ZqaParam const &p, double angle) {
  if (!p.fitted) return 0;
  // The exponential runs past the percent scale outside its points: with those of initCurve it
  // exceeds 100 below 40 degrees, and 100 is returned.
  double d = p.a + p.b * exp(p.c * angle);
  return d < 0 ? 0 : d > 100 ? 100 : d;
}

extern "C" {

void clearCurve() { EditZqaCurve(nullptr); }

void curveMain(JTabWin *tabs) { MakeZqaPage(tabs); }

// The page may still be editing this curve, so it must drop its pointer before the curve goes.
void freeCurve(DegCurve *curve, char *) { ForgetZqaCurve(curve); }

JString curveTypeName() { return JString(L"ZQA"); }

JArray<JString> curveMeasTypes() {
  JArray<JString> names;
  names.add(JString(L"Vpp"));
  names.add(JString(L"Vmr"));
  names.add(JString(L"Vma"));
  return names;
}

int getPcnt(DegCurve *, char *block, Meas *m) { return nint(ZqaDepth(ZqaOf(block), m->angle)); }

JArray<JPoint<double>> getPoints(DegCurve *, char *block) {
  // The points as entered, not values of the fitted curve, so they are there without a fit too.
  ZqaParam const &p = ZqaOf(block);
  JArray<JPoint<double>> points;
  for (int i = 0; i < 3; ++i) points.add(JPoint<double>(p.angle[i], p.pcnt[i]));
  return points;
}

// Every 5 degrees from 0 to 180.
JArray<JPoint<double>> getTable(DegCurve *, char *block) {
  ZqaParam const &p = ZqaOf(block);
  JArray<JPoint<double>> table;
  for (int angle = 0; angle <= 180; angle += 5) table.add(JPoint<double>(angle, ZqaDepth(p, angle)));
  return table;
}

JString getTitle(DegCurve *curve) {
  JString s;
  s.set("ZQA %S", &curve->desc);
  s.stripSpaces();
  return s;
}

JString getXLabel(DegCurve *) { return JString(L"Phase (deg)"); }

void getXRange(DegCurve *, char *, double *lo, double *hi, double *step) {
  *lo = 0;
  *hi = 180;
  *step = 20;
}

JString getYLabel(DegCurve *) { return JString(L"Depth (%)"); }

void getYRange(DegCurve *, char *, double *lo, double *hi, double *step) {
  *lo = 0;
  *hi = 100;
  *step = 10;
}

// A new curve: 100 % at 40 degrees, 50 % at 90, 20 % at 160.
void initCurve(char *block) {
  ZqaParam &p = ZqaOf(block);
  double const angles[3] = {40, 90, 160}, depths[3] = {100, 50, 20};
  for (int i = 0; i < 3; ++i) {
    p.angle[i] = angles[i];
    p.pcnt[i] = depths[i];
  }
  // Fitted at once, so that a new curve gives depths before anyone presses FIT.
  FitZqa(p);
}

int curveParamSize() { return static_cast<int>(sizeof(ZqaParam)); }

void setCurve(DataSet *, Channel *, DegCurve *curve, char *) { EditZqaCurve(curve); }
}
