/*
 * Keeps the table of channel types that plug-in DLLs supply and forwards calls on a type to the
 * functions its DLL exports. LoadDLL has chan_type filled from the channel directory, then lets
 * the data sets rebind their channels to it; load resolves the entries of one DLL and asks it for
 * its name and sort key. The forwarding methods test no pointer, so they need a type whose load
 * returned true.
 */
#include <basislib/chantype.h>
#include <basislib/dataset.h>
#include <basislib/ordinalplugin.h>
#include <tavik/jexception.h>

wchar_t const CHAN_TYPE_DIR[] = L"[TOLVARAN_DIR]\\lib\\chan";

JArray<ChanType> ChanType::chan_type BASIS_GLOBAL(BASIS_CHAN_TYPES);

ChanType::ChanType()
    : sort_key(0), main_entry(nullptr), sort_key_entry(nullptr), param_size_entry(nullptr),
      compute_mix_entry(nullptr), name_entry(nullptr), init_param_entry(nullptr), mix_entry(nullptr),
      set_data_set_entry(nullptr), chan_label_entry(nullptr), freq_label_entry(nullptr), mix_more_entry(nullptr),
      load_handler_entry(nullptr), print_coeff_entry(nullptr) {}

// The slot order is the contract with the DLL: e[0] is cast to the chanMain signature, e[12] to
// that of printCoeff. The casts hide a mismatch from the compiler, so a swapped slot would call
// the wrong function. On failure no member is touched.
bool ChanType::load(JString const &path) {
  FARPROC e[NUM_ENTRY];
  if (!LoadOrdinalEntries(path, NUM_ENTRY, e)) return false;
  main_entry = reinterpret_cast<ChanMainEntry>(e[0]);
  sort_key_entry = reinterpret_cast<ChanSortKeyEntry>(e[1]);
  param_size_entry = reinterpret_cast<ChanParamSizeEntry>(e[2]);
  compute_mix_entry = reinterpret_cast<ChanComputeMixEntry>(e[3]);
  name_entry = reinterpret_cast<ChanNameEntry>(e[4]);
  init_param_entry = reinterpret_cast<ChanInitParamEntry>(e[5]);
  mix_entry = reinterpret_cast<ChanMixEntry>(e[6]);
  set_data_set_entry = reinterpret_cast<ChanSetDataSetEntry>(e[7]);
  chan_label_entry = reinterpret_cast<ChanLabelEntry>(e[8]);
  freq_label_entry = reinterpret_cast<ChanLabelEntry>(e[9]);
  mix_more_entry = reinterpret_cast<ChanMixMoreEntry>(e[10]);
  load_handler_entry = reinterpret_cast<ChanLoadHandlerEntry>(e[11]);
  print_coeff_entry = reinterpret_cast<ChanPrintCoeffEntry>(e[12]);
  // These calls go through pointers assigned just above, so they must come after the casts.
  name = name_entry();
  sort_key = sort_key_entry();
  name.toUpper();
  return true;
}

void ChanType::chanMain(JTabWin *tabs) const { main_entry(tabs); }
int ChanType::chanParamSize() const { return param_size_entry(); }
void ChanType::computeMix(JWindow *w, DataSet *ds, Channel *c, int a, int b) const { compute_mix_entry(w, ds, c, a, b); }
void ChanType::initParam(char *block) const { init_param_entry(block); }
void ChanType::mix(DataSet *ds, Channel *c, int first, int count) const { mix_entry(ds, c, first, count); }
void ChanType::setDataSet(DataSet *ds) const { set_data_set_entry(ds); }
JString ChanType::chanLabel(Channel const *c, ChanNameType form) const { return chan_label_entry(c, form); }
JString ChanType::freqLabel(Channel const *c, ChanNameType form) const { return freq_label_entry(c, form); }
void ChanType::mixMore(DataSet *ds, Channel *c) const { mix_more_entry(ds, c); }
void ChanType::loadHandler(Channel *c) const { load_handler_entry(c); }
void ChanType::printCoeff(JFile *f, Channel *c) const { print_coeff_entry(f, c); }

// Keys decide first: 2 comes before 5 whatever the names are, and equal keys fall back to the
// names. Comparing the keys instead of subtracting them cannot overflow.
int ChanType::cmp_chan(ChanType const &a, ChanType const &b) {
  if (a.sort_key != b.sort_key) return a.sort_key < b.sort_key ? -1 : 1;
  return a.name - b.name;
}

namespace {
int CompareChanTypes(ChanType const *a, ChanType const *b) { return ChanType::cmp_chan(*a, *b); }
} // namespace

void ChanType::LoadDLL() {
  LoadPluginTypes(chan_type, CHAN_TYPE_DIR, CompareChanTypes, ERRCODE(2, 1026), "Could not load channel DLLs.");
  DataSet::RebindTypes();
}

// Compares with names that load has upper-cased. The result points into chan_type itself, not at a
// copy, and is null when no name matches.
ChanType *ChanType::lookup(JString const &typeName) {
  for (int i = 0; i < chan_type.getCount(); ++i)
    if (chan_type[i].name == typeName) return &chan_type[i];
  return nullptr;
}

void ChanType::chanMainAll(JTabWin *tabs) {
  for (int i = 0; i < chan_type.getCount(); ++i) chan_type[i].chanMain(tabs);
}

void ChanType::setDataSet(int type, DataSet *ds) {
  if (type >= 0 && type < chan_type.getCount()) chan_type[type].setDataSet(ds);
}
