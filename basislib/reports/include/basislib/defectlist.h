// Defect lists: the codes an analyst may give a report entry, and for each the
// parts an entry must have before it is accepted. DefLst is the list in force,
// DefectOpt remembers which list file of the project that is.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jgeometry.h>
#include <tavik/optionfile.h>

class JWindow;

// "defect_lists\defect_list.def", relative to the project folder.
extern BASISLIB_API wchar_t const DEFAULT_DEFECT_LIST[];

// Bits of Defect::required, one per part of a report entry.
enum DefectRequiredBits {
  DEFECT_REQ_CHAN = 1,  // the call is made on the defect's channel
  DEFECT_REQ_MEAS = 2,  // a measurement
  DEFECT_REQ_PCNT = 4,  // a percent degradation of at least 1
  DEFECT_REQ_CODE = 8,  // a defect code
  DEFECT_REQ_LOC = 16,  // a location
  DEFECT_REQ_FROM = 32, // a from-location
  DEFECT_REQ_TO = 64,   // a to-location
  DEFECT_REQ_BEG = 128, // a begin-test location
  DEFECT_REQ_END = 256  // an end-test location
};

// One required part: its bit, the column title of the defect table, and the
// line a refused entry lists when the part is missing.
struct DefectRequirement {
  int bit;
  wchar_t const *column;
  char const *missingLine;
};

// The requirements in the order a new entry is tested against them.
extern BASISLIB_API DefectRequirement const DEFECT_REQUIREMENTS[9];

class BASISLIB_API Defect {
public:
  static constexpr int version = 4;
  // The smallest record on file: version, two empty texts.
  static constexpr int minFileBytes = 4 + 6 + 6;

  JString name; // the code and look-up key
  JString description;
  int required; // DefectRequiredBits
  int chan;     // the channel the call must be made on; -1 any
  bool fly;     // a quick button on the acquisition panel
  bool pop;     // offered in the popup of codes

  Defect() { reset(); }
  void reset();

  bool isRequiredField(long bits) const { return (required & bits) != 0; }
  void toggleField(int bits) { required ^= bits; }
  // '+' sets the bits, '-' clears them, anything else leaves them.
  void setField(wchar_t sign, int bits);
  // Whether a call on this channel satisfies the channel requirement.
  bool acceptsChannel(int channel) const { return chan < 0 || chan == channel; }
  // The lines of every required part whose bit is not in `present`, in test order.
  JString missingLines(int present) const;
};

BASISLIB_API void IO(JFile &f, Defect *defect);

// One item of a popup menu of codes.
struct DefectPopupItem {
  JString text;
  int command; // the entry's index plus one; 0 for "<Empty>"
  bool checked;
};

class BASISLIB_API DefectList : public OptionFile {
public:
  DefectList();
  DefectList(DefectList const &src);
  DefectList &operator=(DefectList const &src);
  ~DefectList() override;

  int numDefect() const { return defects.count; }
  Defect &operator[](int i) { return defects[i]; }
  Defect const &operator[](int i) const { return defects[i]; }
  // A position outside 0..numDefect() is taken as the nearer end.
  Defect &insert(Defect const &defect, int position);
  // Nothing for a position outside the list.
  void remove(int position);
  // The target is clamped to the list; the entries between shift towards the source.
  void moveEntry(int from, int to);
  void clear() { defects.clear(); }
  void sort();
  static int cmp_defect(Defect const *a, Defect const *b);

  // The first entry named exactly `name`; out keeps its value when there is none.
  bool lookupDefect(JString const &name, Defect *out) const;
  bool isRequiredField(JString const &name, long bits) const;

  // The popups' items, in list order: codes with `pop` set, and the quick codes
  // (those that need no channel, measurement or percentage) checked by `fly`.
  JArray<DefectPopupItem> nameItems() const;
  JArray<DefectPopupItem> flyItems() const;
  // The code of a chosen command of the popup of codes, empty for none.
  JString nameOfCommand(int command) const;
  // Flips `fly` of a chosen command of the quick-code popup; false for none.
  bool flipFlyOfCommand(int command);
  // The popups, shown at a point of the window.
  JString popupGetName(JWindow *window, JPOINT point) const;
  bool popupSetFly(JWindow *window, JPOINT point);

  void IO(JFile &f, int version) override;

private:
  bool isIndex(int i) const { return i >= 0 && i < defects.count; }
  JArray<Defect> defects;
};

class BASISLIB_API DefectOptions : public OptionFile {
public:
  JString defectFile; // the current list, relative to the project folder

  DefectOptions();
  void IO(JFile &f, int version) override;
};

extern BASISLIB_API DefectOptions DefectOpt;
extern BASISLIB_API DefectList DefLst;

// Loads DefectOpt, then DefLst from the list it names (a missing list leaves DefLst empty).
BASISLIB_API void LoadCurrentDefectList();
// Makes `list` the list in force and stores its name in DefectOpt.
BASISLIB_API bool SetCurrentDefectList(DefectList const &list);
