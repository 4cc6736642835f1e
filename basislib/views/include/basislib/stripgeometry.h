// The arithmetic of the strip chart, without a window: the mapping between
// samples and pixel rows and between component values and pixel columns, the
// coordinates taken from the data set's screen window, the reduction of the
// trace to at most three points per pixel row, the cursor band and the margin
// rule of scrolling.
#pragma once
#include <basislib/basislib.h>
#include <basislib/pointsummary.h>
#include <tavik/jgeometry.h>
#include <tavik/jpoint.h>

// Integer division truncating toward zero throughout.
struct BASISLIB_API StripMapping {
  int orgX, orgY; // the column of the value 0, the row of sample 0
  int extX;       // data units per pixel
  int extY;       // samples per pixel

  StripMapping();
  int rowOf(long long sample) const;
  int columnOf(double value) const;
  // The first sample of row y (the samples of a row run downward from it by extY - 1).
  long long sampleAt(int y) const;
  JPOINT WPtoDP(int x, int y) const;
  JPoint<long long> DPtoWP(int x, int y) const;
};

// The mapping from the data window's width W, the channel's span and Y/X, the
// component (0 horizontal, 1 vertical) and the data set's strip scale and top
// point. A zero extent keeps the one before; nothing changes without a width.
BASISLIB_API void StripSetCoord(StripMapping &m, int W, int span, double yx, int axis, int stripScale, int stripTop);

// Half the height of the cursor band: the samples the expanded charts show
// (expanded height times the expanded scale), halved, in rows; at least 1.
BASISLIB_API int StripCursorHalfHeight(int expHeight, double expScale, int extY, int viewportExtY);
// The same for a number of samples.
BASISLIB_API int StripCursorSize(int samples, int extY, int viewportExtY);

// The samples that rows a to b show, clamped to 0 .. limit - 1; false when
// fewer than two remain.
BASISLIB_API bool StripSampleRange(StripMapping const &m, int a, int b, int limit, int &s1, int &s2);

// Where the samples come from: a channel's points (a ring while acquiring) and
// the rotation and balance that give the component.
struct BASISLIB_API StripTraceSource {
  JPoint<int> const *points;
  int size;  // points in the buffer
  bool wrap; // indexes wrap around the buffer
  int rotation;
  JPoint<int> bal;
  int axis;
};
// The component value of sample i.
BASISLIB_API double StripComponent(StripTraceSource const &src, double c, double s, int i);
// Room the reduced trace of samples s1..s2 needs: three points per row.
BASISLIB_API int StripTraceCapacity(StripMapping const &m, int s1, int s2);
// The trace of samples s1..s2 reduced to at most three points per pixel row,
// in sample order: each row's first point, then its smallest and largest
// column after it. Returns the number of points written to out.
BASISLIB_API int ReduceStripTrace(StripTraceSource const &src, StripMapping const &m, int s1, int s2, JPOINT *out);
// The same points from the summary of the source's points (not while they
// wrap around a ring): each row reads the blocks it spans whole and the
// points at its ends, so the cost follows the rows, not the samples.
BASISLIB_API int ReduceStripTraceSummary(StripTraceSource const &src, PointSummary const &summary,
                                         StripMapping const &m, int s1, int s2, JPOINT *out);

// Scrolling the cursor by delta rows in a window of height Hc: the cursor
// moves freely between the margins; beyond one it stops at the margin and the
// strip scrolls by scrollBy rows. The margin is the band's half height, plus
// the strip chart margin (in samples) over the strip scale when asked, and at
// most half the window.
struct StripScrollMove {
  int cursorRow;
  int scrollBy;
};
BASISLIB_API StripScrollMove StripScrollRule(int cursorRow, int delta, int halfHeight, bool withMargin,
                                             int marginSamples, int stripScale, int Hc);

// A zoom from the centre point c to the sample b under the pointer in strips of
// height Hs: the new top point and strip scale.
BASISLIB_API void StripZoom(int b, int c, int Hs, int &top, int &scale);

// The rows of the cursor band: cursor row - half to cursor row + half.
BASISLIB_API DCRect StripCursorRect(int width, int cursorRow, int halfHeight);
// A band taller than 12 pixels has a centre line.
inline bool CursorBandHasCentreLine(DCRect const &band) { return band.height > 12; }
