// The four members of the DDA4 family: how their cals and files are named,
// the layout of their header and what their viewer shows of a file.
#include <basislib/dda4datalinker.h>
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>

using namespace foreign;

namespace {

// "SG%2s%cCAL%5d": component, leg letter (C cold, H hot) and cal number.
bool ReadSGCal(JString const &stem, CalInfo &info) {
  wchar_t leg = 0;
  if (!ReadSGCalName(stem, info.site.comp_name, leg, info.cal_num)) return false;
  // Any other letter leaves info.leg at its initial value, and the cal is still accepted.
  if (leg == L'C') info.leg = 0;
  if (leg == L'H') info.leg = 1;
  return true;
}

// Offers each file found to the linker, which decides by name whether it belongs to the cal; a
// refused file is passed over, as the result is not looked at. Linkers that number files by their
// place in the listing get that place, the others -1.
void AddAll(DataLinker &linker, Cal &cal, JArray<JFileInfo> const &found, bool withPosition) {
  for (int i = 0; i < found.getCount(); ++i) linker.addEntry(cal, found[i], withPosition ? i : -1);
}

} // namespace

// Anser

wchar_t const *AnserDataLinker::getName() const { return L"Anser"; }

CalList AnserDataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"REEL.*");
  for (int i = 0; i < found.getCount(); ++i) {
    JString ext = NameExt(found[i].path);
    // The dot and exactly three characters: REEL.012 is taken as cal 12, REEL.12 is skipped.
    if (ext.length() != 4) continue;
    CalInfo info;
    info.cal_num = DecimalValue(ext(1, 4));
    info.dir_name = found[i].path;
    list.addCal(info);
  }
  return list;
}

bool AnserDataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  JString ext = NameExt(file.path);
  CalEntry entry;
  if (ext == L".M")
    entry.type = CAL_ENTRY_MESSAGE;
  else if (ext == L".T")
    entry.type = CAL_ENTRY_DATA;
  else
    return false;
  int number = 0, ignored = 0, row = 0, col = 0;
  // Four groups of three digits, all required. The stem 007000012045 gives file 7, row 12 and
  // column 45, and the second group is dropped.
  if (ScanName(NameStem(file.path), L"%03d%03d%03d%03d", &number, &ignored, &row, &col) != 4) return false;
  entry.file_num = number;
  entry.row = static_cast<short>(row);
  entry.col = static_cast<short>(col);
  return cal.addEntry(entry, file);
}

// The pattern lets through one-character extensions, which covers the .M and .T files addEntry
// accepts.
void AnserDataLinker::scanCal(Cal &cal) { AddAll(*this, cal, ListFolder(cal.getDirName(), L"*.?"), false); }

void AnserDataLinker::readHeader(JFile &file, TolvaranHeader &h) { fillHeader(file, h, L"ANSER", 0); }

// The extension decides first, then the name. Data files show their decoded header, the others
// their stored text; for the rest nothing is loaded.
void AnserDataLinker::getText(JString const &file, JString const &name, JString const &ext) {
  if (ext == L".T")
    showHeader(file);
  else if (ext == L".M")
    loadScreen(file, MESSAGE_OFFSET, MESSAGE_CELLS);
  else if (name == L"SUMMARY")
    loadScreen(file, 0, SUMMARY_CELLS);
  else if (name == L"TAPE" && ext == L".INDEX")
    loadScreen(file, MESSAGE_OFFSET, SUMMARY_CELLS);
}

void AnserDataLinker::convertHeader(DDA4Header &h, uint8_t const *block) {
  ConvertDDA4Header(DDA4_LAYOUT_A, block, h);
}

// Miz40

wchar_t const *Miz40DataLinker::getName() const { return L"Miz40"; }

CalList Miz40DataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"*.*");
  for (int i = 0; i < found.getCount(); ++i) {
    JString stem = NameStem(found[i].path);
    // The scan matches DIR by case, so the stem is raised first and dir12 counts as cal 12. A stem
    // without a number after DIR yields no field and is skipped.
    stem.toUpper();
    int cal = 0;
    if (ScanName(stem, L"DIR%d", &cal) != 1) continue;
    CalInfo info;
    info.cal_num = cal;
    info.dir_name = found[i].path;
    list.addCal(info);
  }
  return list;
}

bool Miz40DataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  JString stem = NameStem(file.path), ext = NameExt(file.path);
  CalEntry entry;
  // These names carry no file number, so the count of entries already in the cal serves as one. It
  // depends on the order in which files are added.
  entry.file_num = cal.numEntry();
  if (ext == L".MSG") {
    // Added, though the call says it was not.
    entry.type = CAL_ENTRY_MESSAGE;
    cal.addEntry(entry, file);
    return false;
  }
  if (ext.length() < 2) return false;
  short row = 0, col = 0;
  // A stem longer than three characters has up to five digits skipped before the row: 00012045
  // gives row 45, just as the short stem 045 does. The skipped field is not counted, so one field
  // is success in both cases. The column comes from the extension, .012 giving 12.
  int readRow = stem.length() > 3 ? ScanName(stem, L"%*5d%3hd", &row) : ScanName(stem, L"%3hd", &row);
  if (readRow != 1 || ScanName(ext, L".%3hd", &col) != 1) return false;
  entry.type = CAL_ENTRY_DATA;
  entry.row = row;
  entry.col = col;
  return cal.addEntry(entry, file);
}

void Miz40DataLinker::scanCal(Cal &cal) {
  // Sorted, because addEntry numbers the files in the order they arrive here.
  AddAll(*this, cal, ListFolder(cal.getDirName(), L"*.*", FIND_SORT), false);
}

void Miz40DataLinker::readHeader(JFile &file, TolvaranHeader &h) {
  fillHeader(file, h, L"Miz40", 0);
  // Must follow fillHeader, which sets the channel count and leaves each frequency in the coded
  // form that Miz40Frequency takes apart.
  for (uint32_t i = 0; i < h.num_chan; ++i) h.chan[i].freq = Miz40Frequency(h.chan[i].freq);
}

void Miz40DataLinker::getText(JString const &, JString const &, JString const &) {}

void Miz40DataLinker::convertHeader(DDA4Header &h, uint8_t const *block) {
  ConvertDDA4Header(DDA4_LAYOUT_B_MIZ40, block, h);
}

// Vortanet

wchar_t const *VortanetDataLinker::getName() const { return L"Vortanet"; }

CalList VortanetDataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found = ListFolder(root, L"SG*");
  for (int i = 0; i < found.getCount(); ++i) {
    CalInfo info;
    // The folder pattern only checks the first two letters; the full name is checked here.
    // SG11HCAL00003 gives component 11, leg 1 and cal 3.
    if (!ReadSGCal(NameStem(found[i].path), info)) continue;
    info.dir_name = found[i].path;
    list.addCal(info);
  }
  return list;
}

bool VortanetDataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  CalEntry entry;
  wchar_t kind = 0;
  if (!ReadLetterName(NameStem(file.path), kind, entry.row, entry.col, entry.file_num)) return false;
  // A letter other than D, M or S gives type 0, and the entry is still handed to the cal.
  entry.type = KindOfLetter(kind);
  return cal.addEntry(entry, file);
}

void VortanetDataLinker::scanCal(Cal &cal) { AddAll(*this, cal, ListFolder(cal.getDirName(), L"*.*"), false); }

void VortanetDataLinker::readHeader(JFile &file, TolvaranHeader &h) { fillHeader(file, h, L"Vortanet", 0); }

void VortanetDataLinker::getText(JString const &file, JString const &name, JString const &ext) {
  if (ext == L".T")
    showHeader(file);
  else if (ext == L".M")
    loadScreen(file, MESSAGE_OFFSET, MESSAGE_CELLS);
  else if (name == L"SUMMARY")
    loadScreen(file, 0, SUMMARY_CELLS);
}

void VortanetDataLinker::convertHeader(DDA4Header &h, uint8_t const *block) {
  ConvertDDA4Header(DDA4_LAYOUT_B_VORTANET, block, h);
}

// DCR

wchar_t const *DCRDataLinker::getName() const { return L"DCR"; }

CalList DCRDataLinker::findCals(JString const &root) {
  CalList list = RootCal(root);
  // RootCal returns exactly one cal, so the first element exists; its number 1 is replaced.
  list[0].cal_num = 69;
  return list;
}

bool DCRDataLinker::addEntry(Cal &cal, JFileInfo const &file, int position) {
  if (NameExt(file.path) != L".ECD") return false;
  int n[4] = {0, 0, 0, 0};
  // The count of fields is not checked: groups missing from a short name keep the zeros set above.
  // The stem 01020345 gives row 3 and column 45.
  ScanName(NameStem(file.path), L"%02d%02d%02d%02d", &n[0], &n[1], &n[2], &n[3]);
  CalEntry entry;
  entry.type = CAL_ENTRY_DATA;
  entry.row = static_cast<short>(n[2]);
  entry.col = static_cast<short>(n[3]);
  // The file's place in the listing, which scanCal asks AddAll to pass on.
  entry.file_num = position;
  return cal.addEntry(entry, file);
}

void DCRDataLinker::scanCal(Cal &cal) { AddAll(*this, cal, ListFolder(cal.getDirName(), L"*.ECD"), true); }

// Byte order 1, where the other three members pass 0.
void DCRDataLinker::readHeader(JFile &file, TolvaranHeader &h) { fillHeader(file, h, L"DCR", 1); }

void DCRDataLinker::getText(JString const &file, JString const &, JString const &ext) {
  if (ext == L".ECD") showHeader(file);
}

void DCRDataLinker::convertHeader(DDA4Header &h, uint8_t const *block) { ConvertDDA4Header(DDA4_LAYOUT_C, block, h); }
