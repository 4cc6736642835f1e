// A curve type for the loader's tests, built in variants by name: a 12-byte
// parameter block that initCurve marks, a percentage of ten times the volts,
// and counts of freeCurve calls (entry point 17) and of calls that saw a block
// of another size (entry point 18).
#include <basislib/curvtype.h>
#include <basislib/meas.h>

#define WIDEN(x) L## #x
#define NAME_TEXT(x) WIDEN(x)

namespace {
int const PARAM_SIZE = 12;
int frees = 0;
int wrongBlocks = 0;

void Check(DegCurve const *c) {
  if (c->param.getCount() != PARAM_SIZE) ++wrongBlocks;
}
} // namespace

extern "C" {
void clearCurve() {}
void curveMain(JTabWin *) {}
void freeCurve(DegCurve *, char *) { ++frees; }
JString curveTypeName() { return JString(NAME_TEXT(TEST_NAME)); }
JArray<JString> curveMeasTypes() {
  JArray<JString> names;
  names.add(JString(L"Vpp"));
  names.add(JString(L"Vsl"));
  names.add(JString(L"Vst"));
  return names;
}
int getPcnt(DegCurve *c, char *, Meas *m) {
  Check(c);
  return static_cast<int>(m->volts * 10);
}
JArray<JPoint<double>> getPoints(DegCurve *c, char *) {
  Check(c);
  JArray<JPoint<double>> p;
  p.add(JPoint<double>(1, 2));
  return p;
}
JArray<JPoint<double>> getTable(DegCurve *c, char *b) { return getPoints(c, b); }
JString getTitle(DegCurve *) { return JString(L"title"); }
JString getXLabel(DegCurve *) { return JString(L"x"); }
void getXRange(DegCurve *c, char *, double *lo, double *hi, double *step) {
  Check(c);
  *lo = 1;
  *hi = 2;
  *step = 3;
}
JString getYLabel(DegCurve *) { return JString(L"y"); }
void getYRange(DegCurve *c, char *b, double *lo, double *hi, double *step) { getXRange(c, b, lo, hi, step); }
void initCurve(char *block) {
  for (int i = 0; i < PARAM_SIZE; ++i) block[i] = static_cast<char>(0xC0 + i);
}
int curveParamSize() { return PARAM_SIZE; }
void setCurve(DataSet *, Channel *, DegCurve *c, char *) { Check(c); }
int freeCount() { return frees; }
int wrongBlocksSeen() { return wrongBlocks; }
}
