// The auto-locate parameters of a data set and their "*.loc" files: one
// AutoLocSet per landmark set of the component model, each with the tube-end
// search settings and one AutoLocLand per landmark type, which keeps the
// type's channel, tolerance and training signals (AutoLocTrainSig) and the
// signals located in the current file (AutoLocSig, never stored).
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jfile.h>
#include <tavik/jgeometry.h>
#include <tavik/jpoint.h>

class DataSet;

// One located signal, or one segment of a channel.
struct BASISLIB_API AutoLocSig {
  int start = -1;
  int end = -1;
  double fit = 0.0;       // located signals: the match's sum of point deviations
  double amplitude = 0.0; // segments: distance from the first to the last point

  int getCenter() const { return (start + end) / 2; }
  int numPoint() const { return end - start + 1; }
  bool doesOverlap(AutoLocSig const &o) const { return !(end < o.start || o.end < start); }
  bool noOverlap(AutoLocSig const &o) const { return !doesOverlap(o); }
  bool operator==(AutoLocSig const &o) const { return this == &o; }
};

// One example of a landmark type: its points centred on their mean, and the
// indices of the points by decreasing distance from the origin.
class BASISLIB_API AutoLocTrainSig {
public:
  static int const VERSION = 2;

  int channel;
  double max_radius;
  JArray<JPoint<int>> points;
  JArray<int> order;

  AutoLocTrainSig();
  // From points start to end (inclusive) of a channel's points, kept within
  // them; a point equal to the one before it is left out.
  AutoLocTrainSig(int channel, JArray<JPoint<int>> const &channelPoints, int start, int end);
  bool operator==(AutoLocTrainSig const &o) const { return this == &o; }

  int numPoint() const { return points.getCount(); }
  JPoint<int> &operator[](int i) { return points[i]; }
  JPoint<int> const &operator[](int i) const { return points[i]; }
  // The smallest rectangle that holds the points and the origin.
  JRECT getRect() const;
  // Every point's index exactly once.
  bool isOrderValid() const;
  // The order anew from the points' distances from the origin.
  void sortOrder();
};

// The parameters of one landmark type.
class BASISLIB_API AutoLocLand {
public:
  static int const VERSION = 1;

  JString type_name;   // the component model's landmark type, such as "TEH"
  int channel;         // the data set's channel searched for this type
  double tolerance;    // allowed mean deviation per point, a fraction of the max radius
  bool active;
  JArray<AutoLocTrainSig> train_sigs;
  JArray<AutoLocSig> sigs; // located in the current file; never stored

  AutoLocLand();
  explicit AutoLocLand(JString const &typeName);
  bool operator==(AutoLocLand const &o) const { return type_name == o.type_name; }

  int numSig() const { return sigs.getCount(); }
  AutoLocSig &operator[](int i) { return sigs[i]; }
  int numTrainSig() const { return train_sigs.getCount(); }
  bool isTubeEnd() const { return type_name == "TEH" || type_name == "TEC"; }
  // Longer training signals first.
  static int cmp_tsig(AutoLocTrainSig const *a, AutoLocTrainSig const *b);

  // Cuts points start to end into segments between minima of the speed over
  // 2 * half points; keeps those whose end lies at least minAmp from their start.
  void findSegments(JArray<JPoint<int>> const &points, int start, int end, int half, double minAmp,
                    JArray<AutoLocSig> &out) const;
  // The smallest half of the training signals' largest segment amplitudes.
  double getTrainSetThresh(int half) const;
  int getMaxTrainSetPoints() const;
  // Segments closer than gap to the one before are joined to it.
  void combineSegments(JArray<AutoLocSig> const &in, JArray<AutoLocSig> &out, int gap) const;
  // Locates this type's signals in the current file; their number.
  int findSignals(DataSet *ds, bool show);
  // The segments of this type's channel, for inspection; their number.
  int findSegments(DataSet *ds, bool useThresh, bool combine, bool show);
  // Locates and labels this type on the location bar.
  void showType(DataSet *ds);
  // A training signal from points start to end of this type's channel; the
  // number of training signals.
  int addTrainSig(DataSet const *ds, int start, int end);
  // Says so in an error box when the channel is not one of the data set's.
  bool isValidChannel(DataSet const *ds, int chan) const;
  // A match found in the current file: kept unless a located signal it
  // overlaps fits as well, which it replaces otherwise.
  void keepMatch(AutoLocSig const &match);
};

// The parameters for one landmark set.
class BASISLIB_API AutoLocSet {
public:
  static int const VERSION = 2;

  int loc_chan;      // "Loc Chan": the channel whose jump marks the tube ends; -1 none
  int threshold;     // "Thresh"
  int delta;         // "Delta"
  int ppi;           // "Nom PPI": nominal sample points per inch
  double begin_pos;  // "Begin Pos": where the tube-end searches start, a fraction of the points
  JArray<AutoLocLand> types;

  AutoLocSet();
  bool operator==(AutoLocSet const &o) const { return this == &o; }

  int size() const { return types.getCount(); }
  AutoLocLand &operator[](int i) { return types[i]; }
  // The first type of that name; -1 when none.
  int lookupInfo(JString const &name) const;
  void addElement(AutoLocLand const &type) { types.add(type); }
  // A training signal for the type of that name; that type's number of
  // training signals, -1 when no type has the name.
  int addTrainSig(DataSet const *ds, JString const &name, int start, int end);
};

class BASISLIB_API AutoLocParam {
public:
  static JString file_type; // "AutoLocate Param 5.0"

  JArray<AutoLocSet> sets; // by landmark-set index of the component model
  int teh_index;           // the "TEH" landmark the last tube-end search found; -1 none
  int tec_index;

  AutoLocParam();

  // The set of that landmark set, appending default sets up to it first.
  AutoLocSet &getSet(int index);

  // Finds the landmarks of the data set's current file.
  void locate(DataSet *ds);
  // Only the tube ends (the located points reset first).
  void findTubeEnds(DataSet *ds);

  // Read and write a "*.loc" file; each reports its own failure and says
  // whether the file was read or written. A file that cannot be read whole
  // leaves the parameters as they were.
  bool load(JString const &file);
  bool store(JString const &file);
};

// The data set's landmarks of the file just read, where automatic locating applies.
BASISLIB_API void AutoLocateDataSet(DataSet *ds);

BASISLIB_API void IO(JFile &f, AutoLocTrainSig *sig);
BASISLIB_API void IO(JFile &f, AutoLocLand *type);
BASISLIB_API void IO(JFile &f, AutoLocSet *set);
