// Trigger: the rotating-probe state of one data set. It learns the step of the
// trigger channel that marks the start of every revolution, finds the marks in
// a file, resamples every channel so that each revolution holds the same
// number of points (the points per scan), and keeps what the C-scan windows,
// the location bar and the RPC panel and settings share: the scans, the shown
// scans, the cursor, the trigger offset, the filters, the tube's diameters and
// the coverage. One record per data set in Trig.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>

class DataSet;

// Where a revolution begins in the raw data and how long it is.
struct BASISLIB_API TriggerMark {
  int sample;
  int length; // to the next mark; for the last mark to the end of the data
  int spare;
  TriggerMark(int s = 0, int l = 0) : sample(s), length(l), spare(0) {}
  bool operator==(TriggerMark const &o) const { return sample == o.sample && length == o.length; }
};

// One scan of the resampled data.
struct BASISLIB_API ScanEntry {
  int first_point; // P x the scan's number
  int raw_length;  // of the revolution it came from
  int mark;        // index of that revolution's mark
  ScanEntry(int f = 0, int r = 0, int m = 0) : first_point(f), raw_length(r), mark(m) {}
  bool operator==(ScanEntry const &o) const {
    return first_point == o.first_point && raw_length == o.raw_length && mark == o.mark;
  }
};

// The angle of one coil on the probe, and the data set's channels of that coil.
struct BASISLIB_API CoilOffset {
  static int const NUM_ANGLE = 3;
  static int const angle[NUM_ANGLE]; // 0, 120, -120 degrees

  int coil;   // a test_coil number
  int offset; // index into angle
  JArray<int> channels;
  CoilOffset() : coil(-1), offset(0) {}
  explicit CoilOffset(int c) : coil(c), offset(0) {}
  bool operator==(CoilOffset const &o) const { return coil == o.coil && offset == o.offset; }
  int degrees() const { return offset >= 0 && offset < NUM_ANGLE ? angle[offset] : 0; }
};

enum RpcFilterType { RPC_FILTER_LINE = 0, RPC_FILTER_AVE = 1 };

class BASISLIB_API Trigger {
public:
  JArray<CoilOffset> coil_list;
  bool valid;
  bool trained;
  bool rebuild_coils;
  int dx, dy;         // the learned step of the trigger channel over delta samples
  int own_position;   // the position while locked
  bool locked;
  DataSet *data_set;
  int dset_num;
  int trig_chan;
  bool armed;         // hysteresis of the mark search; carries over from file to file
  int delta;
  double pcnt_max_amp;
  int max_rev, min_rev;
  int ave_rev;
  int points_per_scan; // P
  int num_marks;
  int num_scans;       // shown
  int total_scans;
  int first_scan, last_scan;
  int first_valid, last_valid;
  int cur_scan, cur_point;
  bool slew_correction;
  int trigger_offset;
  int first_shown, last_shown;
  double tube_od, tube_id, eff_diameter;
  int min_circ_ppi, min_axial_ppi;
  int axial_filter, circ_filter;
  JArray<TriggerMark> marks;
  JArray<ScanEntry> scans;

  Trigger();
  bool operator==(Trigger const &o) const { return this == &o; }

  // The own position when locked, else the data set's centre point.
  int position() const;
  void bind(DataSet *ds, int number);

  // Learns the direction on the Lissajous range (plus 300 samples); false
  // when that range does not lie inside the data.
  bool learnDirection();
  // Learns and reads the file again.
  void trainTrigger();
  // Finds the marks and resamples.
  void findTriggers();
  void resampleScans();
  // Forgets the trigger and reads the file again.
  void clearTrigger();

  void buildCoilList();
  void assignCoilChannels();
  int coilShift(int chan, int mark) const;

  void updateScanWindow();
  void changeNumScans(int k);
  void setTriggerOffset(int k);
  void setCurrent(int scan, int point) {
    cur_scan = scan;
    cur_point = point;
  }
  void setScroll(bool on);

  int scanOfSample(int s) const;
  int pointInScan(int s);

  void setTubeDiameters();
  // Points per inch around the tube and along it at a sample; -1 when not valid.
  double circPPI(int s) const;
  double axialPPI(int s) const;
  double curCircPPI() const { return circPPI(position()); }
  double curAxialPPI() const { return axialPPI(position()); }

private:
  void measureRevolutions(int numSamples);
  void resampleChannel(int c, int G);
};

int const NUM_TRIGGER = 4;
extern BASISLIB_API Trigger *Trig;
