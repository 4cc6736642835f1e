// The arithmetic of the location bar, without a window: where a sample lies
// on the bar, how far the bar keeps the centre point from its edges, the
// scale label's steps, which landmark a middle press removes, which landmark
// the landmark menu checks, the over-range marks of a row and the spans of
// scans with too little coverage.
#pragma once
#include <basislib/locbarmarks.h>
#include <component/landmark.h>
#include <tavik/jarray.h>
#include <functional>

// The row of sample i with the data set's top point T and strip scale S
// (integer division truncating toward zero).
BASISLIB_API int LocBarRow(long long sample, int top, int scale);
// The first (highest) sample of row y; the row runs down to it - S + 1.
BASISLIB_API long long LocBarRowSample(int y, int top, int scale);

// How many rows the bar keeps between the centre point and its edges in a
// bar of height Hb: the expanded charts' samples halved, in rows, at least 1;
// plus the strip chart margin with the margin flag; at most Hb / 2.
BASISLIB_API int LocBarMargin(int expHeight, double expScale, int scale, bool withStripMargin, int marginSamples,
                              int Hb);
// The rows to shift so that row r keeps margin e from both edges (0: none;
// positive: later samples come into view).
BASISLIB_API int LocBarScrollShift(int r, int e, int Hb);

// The scale label: left adds (10 with shift, else 1) up to 999, right
// subtracts down to 1.
BASISLIB_API int StepStripScale(int scale, bool subtract, bool shift);

// The located landmark nearest to the sample (the first on equal distances)
// when it lies closer than 6 scale steps; -1 otherwise.
BASISLIB_API int LandmarkToRemove(JArray<Landmark> const &landmarks, long long sample, int scale);
// The landmark whose distance along the tube is nearest to the position (the first on equal distances); -1 none.
BASISLIB_API int NearestLandmarkByDistance(JArray<Landmark> const &landmarks, double position);

// Whether a sample of row y has its over-range flag set. While live, samples
// wrap around the flags (made non-negative); otherwise samples outside them are skipped.
BASISLIB_API bool RowHasOverRange(JArray<char> const &flags, int y, int top, int scale, bool live);

// The spans of scans whose coverage is too thin: every entry of the scan table
// but the last two, from its first point for one scan's points.
BASISLIB_API void CoverageSpans(JArray<int> const &scanFirstPoints, int pointsPerScan,
                                std::function<bool(int point)> const &tooThin, COLORREF color,
                                JArray<LocBarSig> &spans);
