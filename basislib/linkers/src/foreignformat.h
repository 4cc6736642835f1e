// What the readers of other systems' data files share: fixed header blocks
// read whole and taken apart with bounds (numbers of either byte order, 8-bit
// and UTF-16 texts that end at their field), decimal texts, file names read
// by their patterns, and the sample count of a file behind its header.
#pragma once
#include <basislib/cal.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <cstdint>
#include <string>
#include <vector>

class TolvaranHeader;

namespace foreign {

// A header block as read: reads outside the bytes give zeros.
class Block {
public:
  std::vector<uint8_t> bytes;

  Block() {}
  explicit Block(size_t n) : bytes(n, 0) {}
  size_t size() const { return bytes.size(); }
  uint8_t u8(size_t at) const { return at < bytes.size() ? bytes[at] : 0; }
  uint16_t beU16(size_t at) const { return static_cast<uint16_t>(u8(at) << 8 | u8(at + 1)); }
  int16_t be16(size_t at) const { return static_cast<int16_t>(beU16(at)); }
  uint32_t beU32(size_t at) const { return static_cast<uint32_t>(beU16(at)) << 16 | beU16(at + 2); }
  int32_t be32(size_t at) const { return static_cast<int32_t>(beU32(at)); }
  double beF64(size_t at) const;
  uint16_t leU16(size_t at) const { return static_cast<uint16_t>(u8(at) | u8(at + 1) << 8); }
  int16_t le16(size_t at) const { return static_cast<int16_t>(leU16(at)); }
  uint32_t leU32(size_t at) const { return leU16(at) | static_cast<uint32_t>(leU16(at + 2)) << 16; }
  int32_t le32(size_t at) const { return static_cast<int32_t>(leU32(at)); }
  float leF32(size_t at) const;
  // 8-bit characters from `at` up to the first NUL, at most `field` of them.
  JString text8(size_t at, size_t field) const;
  // UTF-16 units from `at` up to the first NUL, at most `field` of them.
  JString text16(size_t at, size_t field) const;
  // The decimal value of the text at `at` (at most `field` bytes), see DecimalValue.
  int decimal(size_t at, size_t field) const;
  // Exchanges the two bytes of every 16-bit word.
  void swapWords();
};

// Reads n bytes from the file's position. Strict: fewer fail as the file
// reader does; else the missing bytes stay zero.
Block ReadBlock(JFile &file, size_t n, bool strict = true);

// Decimal digits after optional leading blanks and a sign, up to the first
// other character; 0 without digits. Values beyond the int range are held at its ends.
int DecimalValue(char const *text, size_t field);
int DecimalValue(JString const &text);

// The samples of `sampleBytes` each behind a header of `headerBytes`: 0 when
// the file is not longer than its header or a sample has no bytes.
uint32_t SampleCount(long long fileBytes, long long headerBytes, uint32_t sampleBytes);

// Refuses a header with the error the data set reports as an unreadable header.
[[noreturn]] void Refuse(JFile const &file, char const *what, int value);

// swscanf over a name (wide targets: %lc, %ls, %l[...]); the number of fields read.
int ScanName(JString const &text, wchar_t const *format, ...);

// "%c%c%c%3hd%c%3hd%c%3d" with the separator before the file number not a
// lower-case letter: kind letter, row, column and file number.
bool ReadLetterName(JString const &stem, wchar_t &kind, short &row, short &col, int &number);
// A kind letter's entry kind: D data, M message, S summary, others 0.
int KindOfLetter(wchar_t kind);
// "SG%2s%cCAL%5d": component, leg letter and cal number.
bool ReadSGCalName(JString const &stem, JString &comp, wchar_t &leg, int &cal);

// The file's name without folder and extension, and its extension with the dot.
JString NameStem(JString const &path);
JString NameExt(JString const &path);

// The entries of a folder matching a pattern (no flags unless given).
JArray<JFileInfo> ListFolder(JString const &folder, wchar_t const *pattern, int flags = 0);

// One cal, numbered 1, on the root folder itself.
CalList RootCal(JString const &root);

// What every foreign reader sets last: the format, the file that holds the
// samples (the data file itself) and their byte order.
void SetConversion(TolvaranHeader &h, wchar_t const *format, JFile const &file, int byteOrder);

// Lines of 8-bit text gathered into one text, each ended by "\n".
class ScreenLines {
public:
  ScreenLines(int lines, int width) { text_.reserve(static_cast<size_t>(lines * (width + 1))); }
  // The line's characters up to its first NUL, at most n.
  void add(char const *line, size_t n);
  JString text() const { return JString::fromUnits(text_.data(), static_cast<int>(text_.size())); }

private:
  std::wstring text_;
};

// The file's size as the file system reports it.
long long FileBytes(JFile const &file);

} // namespace foreign
