// The rule engine of the automatic analysis. A sort (AutoSort) is an ordered
// list of categories (AutoCategory); a category says where on the tube and on
// which channel signals are looked for, how its samples are cut into candidate
// signals (AutoSignal), which rules (AutoRule) a candidate must pass and how a
// passing signal is reported.
#pragma once
#include <basislib/tubeloc.h>
#include <tavik/jarray.h>
#include <tavik/jdatetime.h>
#include <tavik/jstring.h>

class DataSet;
class JFile;
class JWindow;
class QuelMain;

// What a screening run reports back to a display (the rule dialog) in place
// of making report entries.
class AutoDisplay {
public:
  virtual ~AutoDisplay() {}
  virtual void addResultRow(int signal, int rule, class AutoRule const &r, int chan, bool passed) = 0;
  virtual void addMessageRow(int signal, int rule, class AutoRule const &r, JString const &message) = 0;
};

// One candidate signal, or one search region: sample indices, first <= last.
struct AutoSignal {
  int first;
  int last;
  bool keep;
  double vchange; // "EigenSegs": the signed vertical change between the ends

  AutoSignal(int f = -1, int l = -1, bool k = false, double v = 0) : first(f), last(l), keep(k), vchange(v) {}
  bool operator==(AutoSignal const &o) const { return first == o.first && last == o.last && keep == o.keep; }
  int numPoint() const { return last - first + 1; }
};

// Rule types: which value of the channel is compared.
enum AutoRuleType { RULE_VOLTS = 0, RULE_PHASE = 1, RULE_PERCENT = 2, RULE_POINTS = 3, RULE_STRAIGHT = 4 };
int const NUM_RULE_TYPE = 5;

// The special measurement names, offered after the registered types' names.
extern wchar_t const SAME_POINTS[];
extern wchar_t const POINT_RANGE[];
extern wchar_t const PREV_SIG[];
extern wchar_t const NEXT_SIG[];
extern wchar_t const CLUSTER[];
extern wchar_t const SCRIPT[];
// A "Point Range" TO at or above this only checks the lower bound.
int const POINT_RANGE_INFINITE = 10000;

class AutoRule {
public:
  int on;
  JString meas;
  int chan;
  int isNot;
  int reseg; // R: 0 to 10
  int type;  // AutoRuleType
  double from;
  double to;
  // Working values, never stored.
  int first_pt;
  int last_pt;
  unsigned long color;

  AutoRule();
  bool operator==(AutoRule const &o) const;

  bool test(DataSet *set, AutoSignal const &signal, int param);
  // Sets TYPE from the measurement name (or `type`) and keeps FROM in its bounds.
  void normalise(int type);
  static JString typeName(int type);
  bool isPrevNext() const;
};

// Extraction types.
enum AutoExtraction { EXTRACT_VERTICAL = 0, EXTRACT_HORIZONTAL = 1, EXTRACT_VECTOR = 2, EXTRACT_SEGMENTS = 3,
                      EXTRACT_EIGENSEGS = 4, EXTRACT_WEARSEGS = 5 };
int const NUM_EXTRACTION = 6;
JString ExtractionName(int type);

typedef JArray<AutoSignal> AutoRegions;

class AutoCategory {
public:
  int on;
  int landmark_set;
  JString name;
  JString region; // "All", "Landmarks" or "Free Span"
  int ubend;
  TubeLoc from;
  TubeLoc to;
  JString code;
  int report_chan;
  JString meas;
  int dump_screen;
  int supress;
  int show_ticks;
  int prev_next;
  int chan; // extraction channel
  int delta;
  int min_sep;
  int type; // AutoExtraction
  int thresh;
  int thresh2;
  int ts, sp, avb, bw, vs;
  JArray<AutoRule> rules;
  JArray<AutoSignal> signals; // working list, never stored

  AutoCategory();
  bool operator==(AutoCategory const &o) const { return this == &o; }

  // Screening (dialog: null when screening for real, else the display that receives the rows).
  bool screen(DataSet *set, AutoDisplay *dialog, QuelMain *main);
  bool screenSignal(DataSet *set, int index, AutoDisplay *dialog, QuelMain *main);
  AutoSignal *selectSignal(DataSet *set, int index);

  // Signal extraction.
  void findSignals(DataSet *set, AutoDisplay *dialog);
  AutoRegions findRegions(DataSet *set) const;
  bool inRegions(AutoRegions const &regions, AutoSignal const &candidate) const;
  int halfWidth(JString const &landmark) const;
  AutoSignal ubendRegion(DataSet *set) const;
  static double extractionValue(int type, JArray<JPoint<int>> const &points, int i, int delta, double s, double c);
  static double chordAngle(double ax, double ay, double bx, double by);
  // The cursor's values of every channel, shown as a measurement named "Thresh"; false when out of range.
  bool showThresh(DataSet *set);

  bool isLandmarks() const { return region == L"Landmarks"; }

private:
  // The extraction of the category's type into `out` (nothing without a valid channel).
  void extract(DataSet *set, int lo, int hi, JArray<AutoSignal> &out) const;
  void extractThreshold(DataSet *set, AutoRegions const &regions, int lo, int hi, JArray<AutoSignal> &out) const;
  void extractSegments(DataSet *set, AutoRegions const &regions, int lo, int hi, JArray<AutoSignal> &out) const;
  void extractWear(DataSet *set, int lo, int hi, JArray<AutoSignal> &out) const;
  void extractEigen(DataSet *set, AutoRegions const &regions, int lo, int hi, JArray<AutoSignal> &out) const;
  void closeGaps(DataSet *set, JArray<AutoSignal> &out) const;
  void filterCandidates(JArray<AutoSignal> const &candidates);
  void showSignals(DataSet *set, int a, int b, double seconds);
  // The scanned range of the threshold and segmenting types: [first, last].
  void scanRange(int n, int d, int lo, int hi, int &first, int &last) const;
  bool reportSignal(DataSet *set, QuelMain *main);
  int selected;
};

class AutoSort {
public:
  static int const VERSION = 3;
  static int const CATEGORY_VERSION = 6;
  static int const RULE_VERSION = 2;

  JString gen_model;
  JString creator;
  JDateTime last_modified;
  JString password; // salted digest, empty for none
  JArray<AutoCategory> categories;
  bool modified;

  AutoSort();
  bool operator==(AutoSort const &o) const { return this == &o; }
  int numCategory() const { return categories.getCount(); }

  bool screen(DataSet *set, QuelMain *main);

  // Rule-set files: load keeps the sort as it was when the file cannot be read.
  bool load(JString const &path);
  bool store(JString const &path);
  // The same without a message: false when the file is not a readable rule-set file.
  bool readQuietly(JString const &path);
  void IO(JFile &f);

private:
  // Reads the whole file into the sort, or throws and leaves it as it was.
  void readFile(JString const &path);
};

void IO(JFile &f, AutoCategory *c);
void IO(JFile &f, AutoRule *r);

// Rule-set files: header type, folders, dialog filter.
extern wchar_t const AUTO_RULE_SET[];
extern wchar_t const AUTO_RULES_DIR[];
