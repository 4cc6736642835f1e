// The parameter block of a "ZQA" curve: three calibration points (phase angle
// in degrees, depth in percent) and the exponential fitted through them.
#pragma once
#include <basislib/curvtype.h>

struct ZqaParam {
  double angle[3];
  double pcnt[3];
  double a, b, c; // pcnt = a + b e^(c angle)
  int fitted;     // 0 when the points admit no fit
};

inline ZqaParam &ZqaOf(char *block) { return *reinterpret_cast<ZqaParam *>(block); }

// Fits the curve through its points; false (and not fitted) when they admit none.
bool FitZqa(ZqaParam &p);
// The depth at an angle, limited to 0..100; 0 for a curve without a fit.
double ZqaDepth(ZqaParam const &p, double angle);

void MakeZqaPage(JTabWin *tabs);
void EditZqaCurve(DegCurve *curve);
void ForgetZqaCurve(DegCurve *curve);
