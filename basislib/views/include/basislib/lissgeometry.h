// The arithmetic of the Lissajous view, without a window: how the view shares
// its height among title, figure, measurement row and expanded charts; which
// measurement labels fit; the scales and origins that put the balance point
// at the figure's centre; the mapping of samples into the figure and the
// expanded charts; and what the span, rotation and cursor gestures compute.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jgeometry.h>
#include <tavik/jpoint.h>
#include <tavik/jstring.h>

// Heights of the figure (L) and of the expanded charts (E) in a view of W x H
// with a title of height T and a measurement row of height M. laidOut is false
// when the view is smaller than 20 x 20 or less than 10 pixels remain for the
// figure: nothing is moved then.
struct LissLayout {
  bool laidOut;
  int liss;
  int exp;
};
BASISLIB_API LissLayout LissLayoutRule(int W, int H, int titleHeight, int measHeight, bool useExpCharts);

// Which labels of the measurement row show, from where the labels stand
// (x and width each; the volts label is always shown).
struct LissLabelSpan {
  int x, width;
  int right() const { return x + width; }
};
struct LissControlsShown {
  bool loc, curve, pcnt, call;
};
BASISLIB_API LissControlsShown LissControlsRule(LissLabelSpan volts, LissLabelSpan loc, LissLabelSpan curve,
                                                LissLabelSpan pcnt);

// Scales (pixels per data unit) and origins (pixels of the rotated value 0)
// of the figure and of the two expanded charts.
struct BASISLIB_API LissCoord {
  double xScale, yScale;
  int xOrg, yOrg;
  double expScale[2];
  int expOff[2];
  LissCoord();
};
// W x H: the figure's size; span: data units across its width; yx: the Y/X
// ratio; rotBal: the balance point after rotation; W0, W1: the charts' widths.
BASISLIB_API LissCoord ComputeLissCoord(int W, int H, int span, double yx, JPoint<int> rotBal, bool useExpCharts,
                                        int W0, int W1);

// The rotation of a channel as the figure applies it.
struct BASISLIB_API LissRotation {
  double c, s;
  explicit LissRotation(int degrees);
};
// A data point's place in the figure.
BASISLIB_API JPOINT LissMapPoint(LissCoord const &k, LissRotation const &r, double X, double Y);
// Points first .. first + count - 1 of a buffer of `size` points (wrapping
// around it when `wrap`), each placed as LissMapPoint places it, into out.
BASISLIB_API void LissMapPoints(LissCoord const &k, LissRotation const &r, JPoint<int> const *points, int size,
                                bool wrap, int first, int count, JPOINT *out);
// The column of a sample in expanded chart 0 (rotated horizontal) or 1 (rotated vertical).
BASISLIB_API int ExpChartColumn(LissCoord const &k, int chart, LissRotation const &r, double X, double Y);
// The row of sample position k in a chart of height h around the centre (later samples higher).
BASISLIB_API int ExpChartRow(int centre, double k, double expScale, int h);
// The sample under row y of a chart of height h.
BASISLIB_API int ExpChartSample(int y, int centre, double expScale, int h);
// The rows of the three red lines of a chart: centre, before and after the centre.
BASISLIB_API void ExpChartRangeRows(int h, int before, int after, double expScale, int rows[3]);

// Pixel to data units, each truncated.
BASISLIB_API JPoint<int> LissPointToVolts(LissCoord const &k, int x, int y);

// The span as users see it.
inline int DisplaySpan(int span) { return span * 10 / 248; }
BASISLIB_API int BoundSpan(long long span);

// The span label: a left press divides by 1.5, a right press multiplies by
// 1.5, the wheel adds notches x -248 / 10; the result is kept within 20 to 24000000.
enum SpanStep { SPAN_DIVIDE, SPAN_MULTIPLY, SPAN_WHEEL };
BASISLIB_API int StepSpan(int span, SpanStep how, int notches);

// The rotate gesture: false (nothing to do) when the press or the current
// point is the figure's centre; else the rotation it gives (not yet wrapped).
BASISLIB_API bool RotateGesture(int rotationAtPress, JPOINT press, JPOINT current, int W, int H, int &rotation);
// The rotation stored in a channel: modulo 360, not negative.
BASISLIB_API int WrapRotation(int degrees);
// The span gesture in the figure: false when either point is the centre.
BASISLIB_API bool SpanGesture(int spanAtPress, JPOINT press, JPOINT current, int W, int H, int &span);
// The span gesture in expanded chart 0 (span and Y/X) or 1 (Y/X only), w the chart's width.
BASISLIB_API bool ExpSpanGesture(int chart, int pressX, int x, int w, int spanAtPress, double yxAtPress, int &span,
                                 double &yx);

// The expanded-chart scale button: step 1.0 with shift, else 0.1; left adds
// (at most 50), right subtracts (at least 0.1), middle resets to 1.0. True when it changed.
enum ExpScaleStep { EXP_SCALE_UP, EXP_SCALE_DOWN, EXP_SCALE_RESET };
BASISLIB_API bool StepExpScale(double &scale, ExpScaleStep how, bool shift);

// The red cursor lines of an expanded chart moved to row y: the points before
// and after the centre they give (one of them only with shift).
BASISLIB_API void MoveExpCursorsRule(int y, int h, int centre, double expScale, bool shift, int &before, int &after);
