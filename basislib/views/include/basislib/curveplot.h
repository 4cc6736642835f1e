// The plot of one calibration curve in the curve dialog: axes with ticks,
// numbers and the labels the curve's type gives around a white plot area,
// the curve as a line through its table and its defining points as circles.
// The arithmetic of ticks and points stands in plain functions.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jform.h>
#include <tavik/jpoint.h>

class DegCurve;
class ExposeEvent;

struct BASISLIB_API CurveAxisRange {
  double min = 0, max = 0, step = 0;
  // Minimum equal to maximum (within 1e-6): nothing can be placed along it.
  bool isEmpty() const;
};

struct BASISLIB_API CurveTick {
  double value;
  int pos; // pixels within the form
  bool operator==(CurveTick const &o) const { return value == o.value && pos == o.pos; }
};

// The ticks of an axis from the range's minimum by its step up to its maximum,
// placed along `length` pixels from `origin` (the Y axis with its maximum at
// the origin). An empty range has none; a step of zero or less only the minimum.
BASISLIB_API JArray<CurveTick> CurveXTicks(CurveAxisRange const &r, int origin, int length);
BASISLIB_API JArray<CurveTick> CurveYTicks(CurveAxisRange const &r, int origin, int length);
// A curve point in the plot area of w x h pixels; false when either range is empty.
BASISLIB_API bool MapCurvePoint(JPoint<double> const &p, CurveAxisRange const &x, CurveAxisRange const &y, int w,
                                int h, JPOINT &out);

class BASISLIB_API CurvePlot : public JForm {
public:
  CurvePlot();
  ~CurvePlot() override;

  void setCurve(DegCurve *c) { curve = c; }
  DegCurve *getCurve() const { return curve; }
  void drawCurve(DegCurve *c);
  void drawCurvePlot();
  void drawCurveWin();
  JWindow *plotArea() const { return area; }

  friend BASISLIB_API CurvePlot *MakeCurvePlot(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);

private:
  void exposeHandler(JWindow *w, ExposeEvent *e);

  DegCurve *curve;
  JWindow *area;
  int label_points;
  int tick_length;
};

BASISLIB_API CurvePlot *MakeCurvePlot(JWindow *parent, JArgList *args);
