/*
 * Builds the paths of raw data files, turns channel-type and coil-mode codes into texts, and
 * cleans typed names. A path grows in layers: the cal folder is built from the root, then the tube
 * pass numbers and an extension are appended. The functions work on their arguments and constants
 * alone and share no changing state.
 */
#include <sampleio/datatree.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jfile.h>
#include <cwchar>

wchar_t const DATA_FILE_EXT[] = L".DAT";
wchar_t const MESSAGE_FILE_EXT[] = L".MSG";
wchar_t const END_OF_DATA_EXT[] = L".EOD";

JString MakeCalDirName(JString const &root, int cal) {
  JString name;
  name.set("%S%06d.CAL\\", &root, cal);
  return name;
}

JString MakeTubeFileName(JString const &root, int cal, int file, int row, int col, int sec,
                         wchar_t const *extension) {
  JString name = MakeCalDirName(root, cal);
  name.append("%04d_%03d_%03d_%03d%U", file, row, col, sec, extension);
  return name;
}

JString MakeDataFileName(JString const &root, int cal, int file, int row, int col, int sec) {
  return MakeTubeFileName(root, cal, file, row, col, sec, DATA_FILE_EXT);
}

bool DoesCalExist(JString const &root, TolvaranHeader const &h) {
  return FileExists(MakeCalDirName(root, static_cast<int>(h.cal_num)));
}

wchar_t const *GetCoilModeText(int mode) {
  switch (mode) {
  case 1: return L"ABS";
  case 2: return L"DIF";
  case 3: return L"TRG";
  default: return L"?";
  }
}

wchar_t const *ChanTypeName(int type) {
  static wchar_t const *const names[] = {L"IDX", L"TIME", L"DATA16", L"DATA32", L"RMS", L"GAIN",
                                         L"ENC", L"STAT", L"INPUT",  L"OVER",   L"FLAGS"};
  if (type < 0 || type >= static_cast<int>(sizeof names / sizeof names[0])) return L"???";
  return names[type];
}

namespace {
// Characters that would break a path or a quoted list when part of a name.
int IsNameChar(wint_t c) { return c >= 0x20 && c <= 0x7F && !std::wcschr(L"/\\.,<>\":|' ", c); }
int IsAsciiAlnum(wint_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
}

JString MakeValidName(JString s) {
  // Unwanted characters are dropped, not replaced: "ab-1 x" becomes "AB-1X".
  s.keepChars(IsNameChar);
  s.toUpper();
  return s;
}
} // namespace

JString MakeValidModelName(JString const &s) { return MakeValidName(s); }
JString MakeValidCompName(JString const &s) { return MakeValidName(s); }
JString MakeValidSiteCode(JString const &s) { return MakeValidName(s); }

// Stricter than the other names: just ASCII letters and digits stay, so "1r-22" becomes "1R22".
JString MakeValidOutageName(JString s) {
  s.toUpper();
  s.keepChars(IsAsciiAlnum);
  return s;
}
