// Channel: one signal of a data set (points in raw instrument units, one per
// sample) with its scale, balance, measurement, calibration curves and the
// parameter block of its channel type; the records that group channels or
// carry the header's gain, encoder and status channels; FormatFreq and
// SplitChanName.
#pragma once
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/meas.h>
#include <basislib/pointsummary.h>
#include <tavik/jpoint.h>
#include <memory>

class MouseEvent;

class BASISLIB_API Channel {
public:
  static int const VERSION = 6;
  static int const MIN_SPAN = 20;
  static int const MAX_SPAN = 24000000;

  JString type_name;
  ChanType *type; // null when no loaded type has type_name; not owned
  int number;
  int type_number;
  int rotation; // degrees
  int span;
  int freq;     // Hz
  int test_coil;
  int probe_coil;
  int coil_mode;
  int context;
  short aux_code; // carried for the header's channel record, never interpreted
  double volts_per_unit;
  int data_offset;
  bool fixed_bal;
  JPoint<int> bal;
  JPoint<int> saved_bal;
  JArray<JPoint<int>> points;
  Meas meas;
  JArray<char> param;
  int pcnt;
  double y_factor;
  int curve_num;
  JArray<DegCurve> curves;
  int num_mixed;

  Channel();
  explicit Channel(JString const &typeName);
  bool operator==(Channel const &c) const { return this == &c; }

  JPoint<int> &operator[](int i) { return points[i]; }
  JPoint<int> const &operator[](int i) const { return points[i]; }
  JPoint<int> operator()(int i) const { return rotatePoint(points[i]); }
  int numPoint() const { return points.getCount(); }
  void setNumPoint(int n);
  void zeroOut();
  char *getParam() { return param.items; }
  void setMeas(Meas const &m) { meas = m; }
  void boundSpan();
  int curveNum() const { return curve_num; }
  int numCurve() const { return curves.getCount(); }

  // Labels, made by the channel type ("???" without one, or while the block has another size).
  JString getChanLabel(ChanNameType form) const;
  JString getFreqLabel(ChanNameType form) const;
  JString getChanName() const;

  // Geometry and volts.
  JPoint<int> rotatePoint(JPoint<int> const &p) const;
  void setBal(int x, int y) { bal = JPoint<int>(x, y); }
  JPoint<int> getRotBal() const { return rotatePoint(bal); }
  void setRotBal(int x, int y);
  int getVolts(int start, int end, double *volts, double *angle) const;

  // The extremes of the points in blocks (pointsummary.h), made when first
  // asked for after the points changed.
  PointSummary const &summary() const;
  // Drops the summary: whoever writes the points other than through the
  // channel's own operations (setNumPoint, zeroOut, offsetData, mix) calls it.
  void pointsChanged() { point_summary.reset(); }

  // Data shifts.
  void offsetData(int n, bool remember);
  void offsetData() { offsetData(data_offset, false); }

  // Curves.
  DegCurve *addCurve(JString const &typeName);
  DegCurve *currentCurve();
  JString curveTypeName();
  JString curveDesc();
  void setCurve(DataSet *ds, int n);
  void deleteCurve(DataSet *ds);
  void incCurve(DataSet *ds, MouseEvent const *e);
  void getPcnt();

  JString nextMeasType();

  // The channel type's operations on this channel; nothing without a type.
  void mix(DataSet *ds, int first, int count);
  void mixMore(DataSet *ds);
  void computeMix(JWindow *w, DataSet *ds, int a, int b);
  void printCoeff(JFile *f);

  // Reads into this channel: the fields an older record lacks keep their values.
  // A stored parameter block of another size than the type's is replaced by a
  // block of the type's size that the type fills.
  void IO(JFile &f);

  // Finds the type (and the curves' types) again after the registries were reloaded.
  void rebindType();
  // Whether both channels were acquired alike: frequency, coils and context.
  bool sameAcquisition(Channel const &o) const {
    return freq == o.freq && test_coil == o.test_coil && probe_coil == o.probe_coil && context == o.context;
  }

private:
  mutable std::shared_ptr<PointSummary const> point_summary;

  bool paramFits() const;
  void setType(JString const &typeName);
  void ioFields(JFile &f, int version);
  // Gives the block the size the type states, filled by the type, when it has another size.
  void fitParam();
  void ioCurves(JFile &f);
};

struct BASISLIB_API ChannelGroupChan {
  int chan;
  int coil;
  ChannelGroupChan(int c = 0, int k = 1) : chan(c), coil(k) {}
  bool operator==(ChannelGroupChan const &o) const { return chan == o.chan && coil == o.coil; }
};

class BASISLIB_API ChannelGroup {
public:
  JString type_name;
  JString freq_label;
  JArray<ChannelGroupChan> chans;

  ChannelGroup() {}
  ChannelGroup(JString const &typeName, JString const &freqLabel) : type_name(typeName), freq_label(freqLabel) {}
  bool operator==(ChannelGroup const &g) const { return this == &g; }
  int numChan() const { return chans.getCount(); }
  ChannelGroupChan &operator[](int i) { return chans[i]; }
  void addChan(int chan, int coil) { chans.add(ChannelGroupChan(chan, coil)); }
  void sort();
};

struct BASISLIB_API CoilGainChan {
  int context;
  int test_coil;
  JArray<short> gains;
  CoilGainChan() : context(0), test_coil(0) {}
  bool operator==(CoilGainChan const &o) const { return this == &o; }
  short &operator[](int i) { return gains[i]; }
};

struct BASISLIB_API EncoderChan {
  int context;
  int test_coil;
  JArray<long> counts;
  EncoderChan() : context(0), test_coil(0) {}
  bool operator==(EncoderChan const &o) const { return this == &o; }
  long &operator[](int i) { return counts[i]; }
};

struct BASISLIB_API SlotStatus2 {
  unsigned long word;
  SlotStatus2() : word(0) {}
  bool operator==(SlotStatus2 const &o) const { return word == o.word; }
};

struct BASISLIB_API SlotStatusChan {
  int context;
  JArray<SlotStatus2> status;
  SlotStatusChan() : context(0) {}
  bool operator==(SlotStatusChan const &o) const { return this == &o; }
  SlotStatus2 &operator[](int i) { return status[i]; }
};

BASISLIB_API JString FormatFreq(double hz);
// The letters after leading white space into `letters`, the number after them into `number`.
BASISLIB_API void SplitChanName(wchar_t const *text, wchar_t *letters, int &number);
