// CALIBRATE of the KTA review screen: every channel of a data set calibrated
// to one peak-to-peak voltage from the signal in its Lissajous range (the
// standard's signal): the largest swing of the first half sets the rotation,
// which turns half a circle when the first half lies below the second, and
// the swing of the second half sets the volts per count.
#pragma once
#include <tavik/jpoint.h>
#include <tavik/jstring.h>
#include <vector>

class Channel;
class DataSet;

namespace ktacal {

// The pair i < j of points first..last (inclusive) farthest apart; the first pair found keeps a tie.
struct PeakPair {
  int i, j;
  long long dist2;
};
PeakPair FindPeakToPeak(JPoint<int> const *points, int count, int first, int last);

// The angle from point i to j in whole degrees, and the rotation that turns it away.
int PairAngle(JPoint<int> const &a, JPoint<int> const &b);
int RotationFor(int angle);
// Whether the rotated vertical component's mean over first..mid is below its mean over mid..last.
bool FirstHalfBelow(JPoint<int> const *points, int count, int first, int mid, int last, int rotation);

// What CALIBRATE did to one channel.
struct ChannelResult {
  int chan;
  bool skipped; // the measured amplitude was 0: the channel was left as it was
  int rotation;
  double voltsPerUnit;
};

// Calibrates every channel of the data set to `volts` peak to peak; the data
// set's spans are adjusted afterwards.
std::vector<ChannelResult> CalibrateDataSet(DataSet &ds, double volts);

} // namespace ktacal
