// The native data linker: cal folders of the system's own data tree, the
// files of a cal by their names, raw data headers and operator messages.
#include <basislib/datalinker.h>
#include <basislib/tolvarandatalinker.h>
#include <basislib/tolvaranlinkerdlg.h>
#include <sampleio/datatree.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <climits>
#include <cwctype>

namespace {

wchar_t const MESSAGE_FILE_TYPE[] = L"Data Message";

// A decimal number as "%d" reads it: blanks, a sign, at least one digit.
// Numbers beyond the int range are held at its ends.
bool ReadInt(wchar_t const *&p, int &value) {
  // The work is done on a copy and p moves on success only, so a failed read leaves the caller's
  // position unchanged.
  wchar_t const *s = p;
  while (iswspace(*s)) ++s;
  bool negative = *s == L'-';
  if (*s == L'-' || *s == L'+') ++s;
  if (*s < L'0' || *s > L'9') return false;
  long long v = 0;
  for (; *s >= L'0' && *s <= L'9'; ++s)
    if (v <= INT_MAX) v = v * 10 + (*s - L'0');
  if (negative) v = -v;
  value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  p = s;
  return true;
}

// One or more characters up to the stop character, as "%[^x]" reads them.
bool ReadField(wchar_t const *&p, wchar_t stop, JString &field) {
  wchar_t const *s = p;
  while (*s && *s != stop) ++s;
  if (s == p) return false;
  field = JString::fromUnits(p, static_cast<int>(s - p));
  p = s;
  return true;
}

bool ReadChar(wchar_t const *&p, wchar_t c) {
  if (*p != c) return false;
  ++p;
  return true;
}

// The cal number at the start of a folder name, as "%d.CAL" reads it.
bool LeadingCalNumber(JString const &name, int &cal) {
  wchar_t const *p = name;
  // Text after the number is not checked: "12.CAL" and "12A.CAL" both give 12.
  return ReadInt(p, cal);
}

// "DATA_<site>_<outage>_<comp>_<leg>".
bool ReadDataFolder(JString const &name, CalInfo &info) {
  wchar_t const *p = name;
  JString site, outage, comp;
  int leg = 0;
  if (!(ReadChar(p, L'D') && ReadChar(p, L'A') && ReadChar(p, L'T') && ReadChar(p, L'A') && ReadChar(p, L'_')))
    return false;
  if (!ReadField(p, L'_', site) || !ReadChar(p, L'_') || !ReadField(p, L'_', outage) || !ReadChar(p, L'_') ||
      !ReadField(p, L'_', comp) || !ReadChar(p, L'_') || !ReadInt(p, leg))
    return false;
  // info is written once all the fields have been read, so a failure leaves it as it was. For
  // example, DATA_AB_12_SG1_0 gives site AB, outage 12, component SG1 and leg 0.
  info.site.site_code = site;
  info.outage = outage;
  info.site.comp_name = comp;
  info.leg = leg;
  return true;
}

// "<site>.<outage>.<n>.<comp>.<x>.<cal>"; the third and fifth fields are not kept.
bool ReadDottedName(JString const &name, CalInfo &info) {
  wchar_t const *p = name;
  JString site, comp, dropped;
  int outage = 0, number = 0, cal = 0;
  if (!ReadField(p, L'.', site) || !ReadChar(p, L'.') || !ReadInt(p, outage) || !ReadChar(p, L'.') ||
      !ReadInt(p, number) || !ReadChar(p, L'.') || !ReadField(p, L'.', comp) || !ReadChar(p, L'.') ||
      !ReadField(p, L'.', dropped) || !ReadChar(p, L'.') || !ReadInt(p, cal))
    return false;
  info.site.site_code = site;
  // The outage passes through an int, so "03" is kept as "3".
  info.outage.set("%d", outage);
  info.site.comp_name = comp;
  info.cal_num = cal;
  return true;
}

// The leading digits of the name without its extension; 0 without any.
int LeadingDigits(JString const &name) {
  JString stem = name;
  int dot = stem.findLast(L'.');
  // Just the last extension is cut. Unlike ReadInt, the loop below accepts neither blanks nor a
  // sign, so "0042A.CAL" gives 42 and "-5.CAL" gives 0.
  if (dot >= 0) stem.trunc(dot);
  long long v = 0;
  for (int i = 0; i < stem.length() && stem[i] >= L'0' && stem[i] <= L'9'; ++i)
    if (v <= INT_MAX) v = v * 10 + (stem[i] - L'0');
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

} // namespace

// Tries the known folder forms in a fixed order, and the first that fits wins: a number at depth
// 0, a number below a DATA_ folder, a dotted name, and last the position in the path. -1 stands
// for an unknown cal number or leg. When a path with parts fits no form, both are left at -1.
bool ParseNativeCalFolder(JString const &path, int depth, CalInfo &info) {
  JArray<JString> parts = path.split(L'\\');
  int n = parts.getCount();
  if (n == 0) return false;
  JString const &last = parts[n - 1];
  info.cal_num = -1;
  info.leg = -1;
  int cal = 0;
  bool lastIsNumber = LeadingCalNumber(last, cal);
  // At depth 0 the folders above say nothing about the cal, so site, component and outage are
  // cleared.
  if (n >= 2 && depth == 0 && lastIsNumber) {
    info.cal_num = cal;
    info.site.site_code.clear();
    info.site.comp_name.clear();
    info.outage.clear();
    info.leg = -1;
    return true;
  }
  // Only a parent that gives all four fields keeps its leg for the later forms.
  int parentLeg = -1;
  if (n >= 3 && depth <= 1) {
    // The parent's fields go into a copy, so they reach info only if the folder itself also starts
    // with a number.
    CalInfo fromParent = info;
    if (ReadDataFolder(parts[n - 2], fromParent)) {
      if (lastIsNumber) {
        info = fromParent;
        info.cal_num = cal;
        return true;
      }
      parentLeg = fromParent.leg;
    }
  }
  if (ReadDottedName(last, info)) {
    info.leg = parentLeg;
    return true;
  }
  // With five or more parts the folders above supply the fields: C:\AB\SG1\12\7.CAL gives site AB,
  // component SG1, outage 12 and cal 7.
  if (n >= 5) {
    info.site.site_code = parts[n - 4];
    info.site.comp_name = parts[n - 3];
    info.outage = parts[n - 2];
    info.cal_num = LeadingDigits(last);
    info.leg = parentLeg;
    return true;
  }
  return false;
}

bool ParseNativeFileName(JString const &name, CalEntry &entry) {
  int dot = name.findLast(L'.');
  if (dot < 0) return false;
  // The extension keeps its dot, and its case is ignored below.
  JString stem = name(0, dot), ext = name(dot, name.length());
  if (_wcsicmp(ext, MESSAGE_FILE_EXT) == 0)
    entry.type = CAL_ENTRY_MESSAGE;
  else if (_wcsicmp(ext, DATA_FILE_EXT) == 0)
    entry.type = CAL_ENTRY_DATA;
  else if (_wcsicmp(ext, END_OF_DATA_EXT) == 0)
    entry.type = CAL_ENTRY_EOD;
  else
    return false;
  wchar_t const *p = stem;
  int number[4];
  for (int i = 0; i < 4; ++i)
    if ((i > 0 && !ReadChar(p, L'_')) || !ReadInt(p, number[i])) return false;
  entry.file_num = number[0];
  // Tube numbers are 16-bit, as "%hd" stores them.
  entry.row = static_cast<short>(number[1]);
  entry.col = static_cast<short>(number[2]);
  entry.sec = static_cast<short>(number[3]);
  return true;
}

// The linker

wchar_t const *TolvaranDataLinker::getName() const { return L"Tolvaran"; }

void TolvaranDataLinker::viewFile(JWindow *parent, JString const &dir, JString const &file) {
  ShowModal(new TolvaranLinkerDlg(parent, this, dir, file));
}

CalList TolvaranDataLinker::findCals(JString const &root) {
  CalList list;
  JArray<JFileInfo> found;
  FindFiles(root, L"*.CAL", found, FIND_RECURSE | FIND_SORT | FIND_STOP_AT_MATCH);
  for (int i = 0; i < found.getCount(); ++i) {
    // The pattern also matches plain files named *.CAL, which are not cals.
    if (!found[i].isDirectory()) continue;
    CalInfo info;
    if (!ParseNativeCalFolder(found[i].path, found[i].level, info)) continue;
    // Parsing does not fill the folder's path, and scanCal needs it later to find the files.
    info.dir_name = found[i].path;
    list.addCal(info);
  }
  return list;
}

bool TolvaranDataLinker::addEntry(Cal &cal, JFileInfo const &file, int) {
  CalEntry entry;
  // Files whose names do not follow the native form are left out without a message.
  if (!ParseNativeFileName(GetFilePart(file.path), entry)) return false;
  return cal.addEntry(entry, file);
}

void TolvaranDataLinker::scanCal(Cal &cal) {
  JArray<JFileInfo> found;
  FindFiles(cal.getDirName(), L"*.*", found, 0);
  // Entries are added to what cal already holds, so a caller that scans again clears it first.
  for (int i = 0; i < found.getCount(); ++i) addEntry(cal, found[i], -1);
}

void TolvaranDataLinker::readHeader(JFile &file, TolvaranHeader &header) {
  JFileHeader h;
  // The general file header comes first in the file and must be read before the data header that
  // follows it. Exceptions are left to the caller.
  ReadHeader(file, h, TolvaranHeader::data_file_type);
  header.IO(file);
}

JString TolvaranDataLinker::readMessage(JString const &file) {
  try {
    JFile f;
    f.setLiteralFileName(file);
    f.open(L"rb");
    JFileHeader h;
    ReadHeader(f, h, MESSAGE_FILE_TYPE);
    JString text;
    f.IO(&text);
    return text;
  } catch (TavikException &e) {
    // The failure is reported here, so the caller gets a text in either case and needs no handling
    // of its own.
    e.popupMessage(ERRCODE(2, 1153), "Could not read Tolvaran message.");
    return JString(L"???");
  }
}
