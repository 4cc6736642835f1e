// What the Lissajous view computes from samples without a window: the tester
// calibration measurement and calibration circles, the manual angle
// measurement, the landmark a "SIG" press goes to, and the call-code entry
// with completion from the defect list.
#pragma once
#include <basislib/meas.h>
#include <component/landmark.h>
#include <tavik/jarray.h>
#include <tavik/jpoint.h>

// The largest peak-to-peak pair of a range of samples first..last.
struct BASISLIB_API TesterCalMeasure {
  enum { OK, FIRST_OUT_OF_RANGE, LAST_OUT_OF_RANGE } status;
  double vpp;   // data units
  double phase; // degrees, 0 to 360
  long long vx, vy;

  TesterCalMeasure(JArray<JPoint<int>> const &points, int first, int last, int rotation);
  // The message line of the measurement (or of the range problem).
  JString message(int first, int last) const;
};

// The samples of one calibration turn, for its circles.
struct BASISLIB_API CalCircleStats {
  double mx, my;   // the mean point
  double offset;   // percent of full scale
  double gain;     // mean radius over the calibration radius
  double xy;       // (largest - smallest radius) over the mean radius
  double phase;    // largest deviation of a step's angle from 360 / N, degrees

  // points[first..last] in order, wrapping around the buffer when wrap is set;
  // n: the samples of one turn (at least 2).
  CalCircleStats(JArray<JPoint<int>> const &points, int first, int last, bool wrap, int n, int calRadius);
  JString message() const;
};

// The range of samples of the calibration circles: false when there is none.
BASISLIB_API bool CalModePointRange(int numCalSeg, bool live, int acqCount, int centre, int numPoints, int &first,
                                    int &last);

// The manual angle measurement "Vga" from the data values of a press (x0, y0) to the pointer.
BASISLIB_API Meas ManualAngleMeas(JPoint<int> from, JPoint<int> to, double voltsPerUnit);

// The landmark a release on "SIG" goes to from the centre point: left goes to
// the next one after it, right to the one before; with shift to the last or
// the first located one. -1: none qualifies.
BASISLIB_API int NextLandmarkIndex(JArray<Landmark> const &landmarks, int centre, bool right, bool shift);

// Typing a character into the call label: the first "_" takes the character in
// upper case and a code of the list that alone begins with the text so far
// becomes the whole text. False (beep) when the text has no "_" left.
BASISLIB_API bool TypeCallChar(JString &text, wchar_t ch, JArray<JString> const &codes);
// Backspace: the last character that is not "_" becomes "_".
BASISLIB_API void BackspaceCallText(JString &text);
// The defect code after (step 1) or before (step -1) current in the list,
// wrapping; the list's first code when current is not in it; empty for an empty list.
BASISLIB_API JString StepDefectCode(JString const &current, JArray<JString> const &codes, int step);
