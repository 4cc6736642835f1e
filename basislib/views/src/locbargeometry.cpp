/*
 * Holds the location bar's arithmetic apart from its windows: rows to samples and back, scrolling
 * margins, scale steps and searches through landmarks and over-range flags. A scale below 1 is
 * raised to 1 in some functions but not in LocBarRowSample, whose callers must pass a positive
 * one.
 */
#include <basislib/locbargeometry.h>
#include "viewmath.h"
#include <cmath>
#include <cstdlib>

int LocBarRow(long long sample, int top, int scale) {
  return TruncPixel(static_cast<double>((top - sample) / (scale > 0 ? scale : 1)));
}

long long LocBarRowSample(int y, int top, int scale) { return top - static_cast<long long>(y) * scale; }

int LocBarMargin(int expHeight, double expScale, int scale, bool withStripMargin, int marginSamples, int Hb) {
  if (scale < 1) scale = 1;
  // Half the expanded view's height in bar rows: 200 rows at 2 samples each and a bar scale of 4
  // give 400 / 2 / 4 = 50.
  int e = TruncInt(expHeight * expScale) / 2 / scale;
  if (e < 1) e = 1;
  if (withStripMargin) e += marginSamples / scale;
  if (e > Hb / 2) e = Hb / 2;
  return e;
}

int LocBarScrollShift(int r, int e, int Hb) {
  if (r < e) return e - r;
  if (r > Hb - e - 1) return Hb - e - r - 1;
  return 0;
}

int StepStripScale(int scale, bool subtract, bool shift) {
  int step = shift ? 10 : 1;
  // The result stays within 1 to 999: 5 less 10 gives 1, and 995 plus 10 gives 999.
  if (subtract) return scale - step <= 0 ? 1 : scale - step;
  return scale + step >= 1000 ? 999 : scale + step;
}

int LandmarkToRemove(JArray<Landmark> const &landmarks, long long sample, int scale) {
  int best = -1;
  long long bestDistance = 0;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    if (landmarks[i].loc_index < 0) continue;
    long long d = std::llabs(landmarks[i].loc_index - sample);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  // The nearest landmark counts only within six rows of the press; on a tie the earlier one wins.
  return best >= 0 && bestDistance < 6LL * scale ? best : -1;
}

int NearestLandmarkByDistance(JArray<Landmark> const &landmarks, double position) {
  int best = -1;
  for (int i = 0; i < landmarks.getCount(); ++i)
    if (best < 0 || fabs(landmarks[i].comp_dist - position) < fabs(landmarks[best].comp_dist - position)) best = i;
  return best;
}

bool RowHasOverRange(JArray<char> const &flags, int y, int top, int scale, bool live) {
  int n = flags.getCount();
  if (n == 0) return false;
  if (scale < 1) scale = 1;
  long long first = LocBarRowSample(y, top, scale);
  for (long long i = first; i > first - scale; --i) {
    long long k = i;
    if (live) {
      // Live flags form a ring: with 100 flags, index -3 becomes 97.
      k %= n;
      if (k < 0) k += n;
    } else if (k < 0 || k >= n) {
      continue;
    }
    if (flags[static_cast<int>(k)]) return true;
  }
  return false;
}

void CoverageSpans(JArray<int> const &scanFirstPoints, int pointsPerScan, std::function<bool(int point)> const &tooThin,
                   COLORREF color, JArray<LocBarSig> &spans) {
  for (int i = 0; i + 2 < scanFirstPoints.getCount(); ++i) {
    int s = scanFirstPoints[i];
    if (tooThin(s)) spans.add(LocBarSig(s, s + pointsPerScan, color));
  }
}
