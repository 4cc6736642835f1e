/*
 * Gives the format readers their common tools: decoding numbers and texts from a header block,
 * reading names by pattern, listing folders and filling the shared end of a header. A reader loads
 * a block with ReadBlock and takes fields from it by offset, with bounds checked on each read.
 * Names go through NameStem or NameExt and then ScanName, whose field count tells the caller
 * whether the pattern matched.
 */
#include "foreignformat.h"
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace foreign {

double Block::beF64(size_t at) const {
  uint64_t bits = static_cast<uint64_t>(beU32(at)) << 32 | beU32(at + 4);
  double v;
  // Copying the bits keeps the pattern as stored; a cast would convert the number instead.
  std::memcpy(&v, &bits, 8);
  return v;
}

float Block::leF32(size_t at) const {
  uint32_t bits = leU32(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

JString Block::text8(size_t at, size_t field) const {
  std::vector<wchar_t> units;
  for (size_t i = 0; i < field && at + i < bytes.size() && bytes[at + i]; ++i)
    units.push_back(static_cast<wchar_t>(bytes[at + i]));
  return JString::fromUnits(units.data(), static_cast<int>(units.size()));
}

JString Block::text16(size_t at, size_t field) const {
  std::vector<wchar_t> units;
  // Both bytes of a unit must lie inside the block, so an odd byte at the end is dropped.
  for (size_t i = 0; i < field && at + 2 * i + 1 < bytes.size(); ++i) {
    wchar_t c = static_cast<wchar_t>(leU16(at + 2 * i));
    if (!c) break;
    units.push_back(c);
  }
  return JString::fromUnits(units.data(), static_cast<int>(units.size()));
}

int Block::decimal(size_t at, size_t field) const {
  std::vector<char> text;
  for (size_t i = 0; i < field && at + i < bytes.size() && bytes[at + i]; ++i)
    text.push_back(static_cast<char>(bytes[at + i]));
  return DecimalValue(text.data(), text.size());
}

void Block::swapWords() {
  // With an odd number of bytes the last one stays where it is.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

Block ReadBlock(JFile &file, size_t n, bool strict) {
  Block b(n);
  if (n) file.read(b.bytes.data(), static_cast<unsigned>(n), !strict);
  return b;
}

int DecimalValue(char const *text, size_t field) {
  size_t i = 0;
  while (i < field && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = i < field && text[i] == '-';
  if (i < field && (text[i] == '-' || text[i] == '+')) ++i;
  long long v = 0;
  // Digits are no longer added once the value has passed INT_MAX, so v cannot overflow however
  // long the text is. 99999999999 stops at 9999999999 and is returned as 2147483647.
  for (; i < field && text[i] >= '0' && text[i] <= '9'; ++i)
    if (v <= INT_MAX) v = v * 10 + (text[i] - '0');
  if (negative) v = -v;
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

int DecimalValue(JString const &text) {
  std::vector<char> narrow;
  // A character beyond ASCII becomes a question mark, which ends the number; cutting it to 8 bits
  // could turn it into a digit.
  for (int i = 0; i < text.length(); ++i) narrow.push_back(text[i] < 128 ? static_cast<char>(text[i]) : '?');
  return DecimalValue(narrow.data(), narrow.size());
}

uint32_t SampleCount(long long fileBytes, long long headerBytes, uint32_t sampleBytes) {
  if (sampleBytes == 0 || fileBytes <= headerBytes) return 0;
  // An incomplete sample at the end is not counted: 1100 bytes with a 1024-byte header and 32-byte
  // samples give 76 / 32 = 2.
  long long n = (fileBytes - headerBytes) / sampleBytes;
  return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

void Refuse(JFile const &file, char const *what, int value) {
  JString text;
  text.set(what, value);
  throw TavikException(1, "%S\nFile %S.", &text, &file.getPath());
}

int ScanName(JString const &text, wchar_t const *format, ...) {
  va_list args;
  va_start(args, format);
  int n = vswscanf(static_cast<wchar_t const *>(text), format, args);
  va_end(args);
  // An empty name makes the scan return a negative value, which becomes 0 so that callers need
  // only compare counts.
  return n < 0 ? 0 : n;
}

bool ReadLetterName(JString const &stem, wchar_t &kind, short &row, short &col, int &number) {
  wchar_t c2 = 0, c3 = 0, c5 = 0, separator = 0;
  // DSR012C045I003 gives kind D, row 12, column 45 and number 3; with a lower-case i before 003 it
  // is turned down. The outputs may be partly written when the result is false.
  return ScanName(stem, L"%lc%lc%lc%3hd%lc%3hd%lc%3d", &kind, &c2, &c3, &row, &c5, &col, &separator, &number) == 8 &&
         !iswlower(separator);
}

int KindOfLetter(wchar_t kind) {
  return kind == L'D' ? CAL_ENTRY_DATA : kind == L'M' ? CAL_ENTRY_MESSAGE : kind == L'S' ? CAL_ENTRY_SUMMARY : 0;
}

bool ReadSGCalName(JString const &stem, JString &comp, wchar_t &leg, int &cal) {
  // No field can be longer than the stem, so this buffer has room for the component and its
  // terminator.
  std::vector<wchar_t> two(static_cast<size_t>(stem.length()) + 1);
  if (ScanName(stem, L"SG%2ls%lcCAL%5d", two.data(), &leg, &cal) != 3) return false;
  comp = two.data();
  return true;
}

JString NameStem(JString const &path) {
  JString name = GetFilePart(path);
  // The last dot counts: A.B.T has the stem A.B and the extension .T.
  int dot = name.findLast(L'.');
  if (dot >= 0) name.trunc(dot);
  return name;
}

JString NameExt(JString const &path) {
  JString name = GetFilePart(path);
  int dot = name.findLast(L'.');
  return dot >= 0 ? name(dot, name.length()) : JString();
}

JArray<JFileInfo> ListFolder(JString const &folder, wchar_t const *pattern, int flags) {
  JArray<JFileInfo> found;
  FindFiles(folder, JString(pattern), found, flags);
  return found;
}

CalList RootCal(JString const &root) {
  CalList list;
  CalInfo info;
  info.cal_num = 1;
  info.dir_name = root;
  list.addCal(info);
  return list;
}

void SetConversion(TolvaranHeader &h, wchar_t const *format, JFile const &file, int byteOrder) {
  h.conv_format = format;
  h.conv_file_name = file.getPath();
  h.conv_byte_order = byteOrder;
}

void ScreenLines::add(char const *line, size_t n) {
  // The step through unsigned char keeps bytes above 127 from turning into negative values.
  for (size_t i = 0; i < n && line[i]; ++i) text_ += static_cast<wchar_t>(static_cast<unsigned char>(line[i]));
  text_ += L'\n';
}

long long FileBytes(JFile const &file) { return file.getSize(); }

} // namespace foreign
