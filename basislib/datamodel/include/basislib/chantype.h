// ChanType: a channel type supplied by a plug-in library in
// "[TOLVARAN_DIR]\lib\chan", bound by its thirteen numbered entry points; the
// registry ChanType::chan_type of the loaded types.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jstring.h>

class Channel;
class DataSet;
class JFile;
class JTabWin;
class JWindow;

// Forms of channel and frequency labels.
enum ChanNameType {
  CHAN_NAME_SHORT = 0, // lists, titles, the set-up table and channel groups
  CHAN_NAME_STRIP = 1, // strip-chart labels
  CHAN_NAME_ID = 2     // the identifying name: lookups by name and report entries
};

// The entry points of a channel-type library, by ordinal.
extern "C" {
typedef void (*ChanMainEntry)(JTabWin *tabs);                                            // 1
typedef int (*ChanSortKeyEntry)();                                                       // 2
typedef int (*ChanParamSizeEntry)();                                                     // 3
typedef void (*ChanComputeMixEntry)(JWindow *w, DataSet *ds, Channel *c, int a, int b);  // 4
typedef JString (*ChanNameEntry)();                                                      // 5
typedef void (*ChanInitParamEntry)(char *block);                                         // 6
typedef void (*ChanMixEntry)(DataSet *ds, Channel *c, int first, int count);             // 7
typedef void (*ChanSetDataSetEntry)(DataSet *ds);                                        // 8
typedef JString (*ChanLabelEntry)(Channel const *c, ChanNameType form);                  // 9, 10
typedef void (*ChanMixMoreEntry)(DataSet *ds, Channel *c);                               // 11
typedef void (*ChanLoadHandlerEntry)(Channel *c);                                        // 12
typedef void (*ChanPrintCoeffEntry)(JFile *f, Channel *c);                               // 13
}

class BASISLIB_API ChanType {
public:
  static int const NUM_ENTRY = 13;

  JString name; // upper case: the lookup key and the type name of its channels
  int sort_key;
  ChanMainEntry main_entry;
  ChanSortKeyEntry sort_key_entry;
  ChanParamSizeEntry param_size_entry;
  ChanComputeMixEntry compute_mix_entry;
  ChanNameEntry name_entry;
  ChanInitParamEntry init_param_entry;
  ChanMixEntry mix_entry;
  ChanSetDataSetEntry set_data_set_entry;
  ChanLabelEntry chan_label_entry;
  ChanLabelEntry freq_label_entry;
  ChanMixMoreEntry mix_more_entry;
  ChanLoadHandlerEntry load_handler_entry;
  ChanPrintCoeffEntry print_coeff_entry;

  static JArray<ChanType> chan_type;

  ChanType();
  bool operator==(ChanType const &o) const { return name == o.name; }

  // Loads one library; false (silently) when its extension is not exactly
  // "DLL" or "dll", it cannot be loaded or it lacks an entry point.
  bool load(JString const &path);

  void chanMain(JTabWin *tabs) const;
  int chanParamSize() const;
  void computeMix(JWindow *w, DataSet *ds, Channel *c, int a, int b) const;
  void initParam(char *block) const;
  void mix(DataSet *ds, Channel *c, int first, int count) const;
  void setDataSet(DataSet *ds) const;
  JString chanLabel(Channel const *c, ChanNameType form) const;
  JString freqLabel(Channel const *c, ChanNameType form) const;
  void mixMore(DataSet *ds, Channel *c) const;
  void loadHandler(Channel *c) const;
  void printCoeff(JFile *f, Channel *c) const;

  // Replaces the registry by the types of "[TOLVARAN_DIR]\lib\chan", sorted.
  static void LoadDLL();
  static ChanType *lookup(JString const &name);
  static void chanMainAll(JTabWin *tabs);
  static void setDataSet(int type, DataSet *ds);
  static int numChanType() { return chan_type.getCount(); }
  static int cmp_chan(ChanType const &a, ChanType const &b);
};

// The registry's folder of channel-type libraries.
extern BASISLIB_API wchar_t const CHAN_TYPE_DIR[];
