/*
 * Takes printf-style conversions apart and turns values into strings and back. parseFormat calls
 * ReadConversion to split a text at its first recognised conversion into prefix, conversion and
 * suffix. The numeric string_to_value overloads first drop the characters that cannot belong to a
 * number, then demand that the whole remainder parses and fits the range. When they return false,
 * the target keeps its old value.
 */
#include <tavik/jformat.h>
#include <tavik/jdebug.h>
#include "formatparse.h"
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves p past the whole digit run, even once the value has reached the MAX_FIELD_WIDTH cap, so
// that the caller goes on behind the number. Without a digit it returns 0 and leaves p alone.
int ReadCount(char const *&p) {
  int n = 0;
  for (; IsDigit(*p); ++p)
    if (n < MAX_FIELD_WIDTH) n = n * 10 + (*p - '0');
  return n < MAX_FIELD_WIDTH ? n : MAX_FIELD_WIDTH;
}

// Copies at most 100 characters of [from, to) into a 101-character field.
void CopyField(char *field, char const *from, char const *to) {
  size_t n = static_cast<size_t>(to - from);
  if (n > 100) n = 100;
  std::memcpy(field, from, n);
  field[n] = 0;
}

void AppendField(char *field, char c) {
  size_t n = std::strlen(field);
  if (n < 100) {
    field[n] = c;
    field[n + 1] = 0;
  }
}

} // namespace

// Expects p just behind the percent sign and takes the parts in a fixed order: - or +, then 0,
// width, precision, braces, one size letter, conversion letter. With "Lhl" as size letters,
// "-08.3ld" gives left, pad '0', width 8, prec 3, size 'l' and letter 'd'. The result points
// behind the letter, or is null if the text ends before one.
char const *ReadConversion(char const *p, char const *sizeLetters, ConversionText &c) {
  c = ConversionText();
  if (*p == '-') {
    c.left = true;
    ++p;
  } else if (*p == '+') {
    c.sign = true;
    ++p;
  }
  if (*p == '0') {
    c.pad = '0';
    ++p;
  }
  if (*p == '*') {
    c.widthStar = true;
    ++p;
  } else {
    c.width = ReadCount(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      c.hasPrec = c.precStar = true;
      ++p;
    } else if (IsDigit(*p)) {
      c.hasPrec = true;
      c.prec = ReadCount(p);
    }
  }
  if (*p == '{') {
    c.hasBraces = true;
    int depth = 1, n = 0;
    // Inner braces are kept and the outer pair is dropped: "{a{b}c}" leaves "a{b}c" in sub. Past
    // 100 characters the scan goes on without storing, since the matching brace must still be
    // found.
    for (++p; *p; ++p) {
      if (*p == '{') ++depth;
      if (*p == '}' && --depth == 0) break;
      if (n < 100) c.sub[n++] = *p;
    }
    c.sub[n] = 0;
    if (!*p) return nullptr;
    ++p;
  }
  // strchr also finds the terminating zero, so the end of the text has to be ruled out first.
  if (*p && std::strchr(sizeLetters, *p)) c.size = *p++;
  if (!*p) return nullptr;
  c.letter = *p++;
  return p;
}

// JFormatSpec

void JFormatSpec::reset() {
  left = sign = false;
  pad = mod = fmt = ' ';
  width = 0;
  prec = -1;
  off = 0;
  format[0] = prefix[0] = suffix[0] = sub[0] = 0;
}

// "ab%5.2f cd" gives prefix "ab", format "%5.2f", width 5, prec 2, suffix " cd" and off 6, the
// index of the conversion letter in the text. Further conversions stay unread in the suffix.
// Without a recognised one, the text goes to prefix and fmt stays a blank.
void JFormatSpec::parseFormat(char const *text) {
  reset();
  prec = 0;
  if (!text) return;
  static char const RECOGNISED[] = "CDSUXbcdefpstux";
  char const *p = text;
  while (*p) {
    if (*p != '%') {
      AppendField(prefix, *p++);
      continue;
    }
    if (p[1] == '%') {
      AppendField(prefix, '%');
      p += 2;
      continue;
    }
    ConversionText c;
    char const *end = ReadConversion(p + 1, "Lhl", c);
    char const *letter = end ? end - 1 : nullptr;
    if (!end || !std::strchr(RECOGNISED, c.letter)) {
      // Not a conversion of ours: what was read stays literal text, and the
      // search goes on from the letter (or ends with the text).
      char const *stop = letter ? letter : p + std::strlen(p);
      // The letter itself is not consumed: in "%5%d" the "%5" becomes literal, and the second
      // percent sign then starts the conversion "%d".
      for (; p < stop; ++p) AppendField(prefix, *p);
      continue;
    }
    left = c.left;
    sign = c.sign;
    pad = c.pad;
    // A star is recorded as -1, to tell it from a width read as digits.
    width = c.widthStar ? -1 : c.width;
    prec = c.precStar ? -1 : c.hasPrec ? c.prec : 0;
    std::strcpy(sub, c.sub);
    mod = c.size ? c.size : ' ';
    fmt = c.letter;
    off = static_cast<int>(letter - text);
    CopyField(format, p, end);
    CopyField(suffix, end, end + std::strlen(end));
    return;
  }
}

void JFormatSpec::printFormat() const {
  LogPrintf("prefix='%s' format='%s' left=%d sign=%d width=%d prec=%d mod='%c' fmt='%c' off=%d pad='%c' "
            "suffix='%s' sub='%s'\n",
            prefix, format, left, sign, width, prec, mod, fmt, off, pad, suffix, sub);
}

// value_to_string

void value_to_string(JString &out, short const *value) { out.set("%hd", *value); }
void value_to_string(JString &out, int const *value) { out.set("%d", *value); }
void value_to_string(JString &out, long const *value) { out.set("%ld", *value); }
void value_to_string(JString &out, float const *value) { out.set("%f", static_cast<double>(*value)); }
void value_to_string(JString &out, unsigned int const *value) { out.set("%u", *value); }
void value_to_string(JString &out, unsigned long const *value) { out.set("%lu", *value); }
void value_to_string(JString &out, JString const *value) { out = *value; }
void value_to_string(JString &out, wchar_t const *value) { out = value; }
void value_to_string(JString &out, JDateTime const *value) { out.set("%t", value); }

// string_to_value

namespace {

// The characters of the text that may belong to a number. In a base above 10
// the letters that are digits of that base count as digits too.
std::string KeepNumberChars(JString const &text, char const *others, int base) {
  std::string kept;
  for (int i = 0; i < text.length(); ++i) {
    wchar_t ch = text[i];
    // Tested before the narrowing cast, which could turn a wide character into a digit: 0x0131
    // would become 0x31, '1'.
    if (ch > 0x7F) continue;
    char c = static_cast<char>(ch);
    bool letterDigit = base > 10 && ((c >= 'a' && c < 'a' + base - 10) || (c >= 'A' && c < 'A' + base - 10));
    if (IsDigit(c) || letterDigit || (c && std::strchr(others, c))) kept += c;
  }
  return kept;
}

// All characters must be used up: "5-3" stops at the minus and fails, as does "19" in base 8.
// errno is cleared first because strtoll sets it on overflow but does not reset it on success.
bool WholeSigned(std::string const &digits, int base, long long lo, long long hi, long long *out) {
  if (digits.empty()) return false;
  char *end = nullptr;
  errno = 0;
  long long v = std::strtoll(digits.c_str(), &end, base);
  if (end != digits.c_str() + digits.size() || end == digits.c_str() || errno == ERANGE) return false;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ReadSigned(JString const &text, int base, long long lo, long long hi, long long *out) {
  return WholeSigned(KeepNumberChars(text, "+-", base), base, lo, hi, out);
}

// A short takes a text without any digit or sign as 0; only an empty text fails.
bool ReadShort(JString const &text, int base, short *out) {
  if (text.isNull()) return false;
  std::string digits = KeepNumberChars(text, "+-", base);
  long long v = 0;
  if (!digits.empty() && !WholeSigned(digits, base, -32768, 32767, &v)) return false;
  *out = static_cast<short>(v);
  return true;
}

// "1.5e3" gives 1500. Letters other than e and E are gone before strtod runs, so an infinity can
// only come from overflow, and that is refused.
bool ReadReal(JString const &text, double *out) {
  std::string kept = KeepNumberChars(text, "+-.Ee", 10);
  if (kept.empty()) return false;
  char *end = nullptr;
  double v = std::strtod(kept.c_str(), &end);
  if (end != kept.c_str() + kept.size() || end == kept.c_str() || std::isinf(v)) return false;
  *out = v;
  return true;
}

} // namespace

bool string_to_value(int *value, JString const &text, int base) {
  long long v;
  if (!ReadSigned(text, base, INT32_MIN, INT32_MAX, &v)) return false;
  *value = static_cast<int>(v);
  return true;
}

// Held to the 32-bit range even where long is wider.
bool string_to_value(long *value, JString const &text, int base) {
  long long v;
  if (!ReadSigned(text, base, INT32_MIN, INT32_MAX, &v)) return false;
  *value = static_cast<long>(v);
  return true;
}

bool string_to_value(short *value, JString const &text, int base) { return ReadShort(text, base, value); }

// Only the number 1 gives true; any other value that fits a short succeeds with false.
bool string_to_value(bool *value, JString const &text, int base) {
  short v;
  if (!ReadShort(text, base, &v)) return false;
  *value = v == 1;
  return true;
}

bool string_to_value(unsigned long *value, JString const &text, int base) {
  std::string digits = KeepNumberChars(text, "+", base);
  if (digits.empty()) return false;
  char *end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(digits.c_str(), &end, base);
  if (end != digits.c_str() + digits.size() || end == digits.c_str() || errno == ERANGE || v > 0xFFFFFFFFull)
    return false;
  *value = static_cast<unsigned long>(v);
  return true;
}

bool string_to_value(float *value, JString const &text) {
  double v;
  // The range is checked on the double, because casting a value too large for float is undefined.
  if (!ReadReal(text, &v) || std::fabs(v) > FLT_MAX) return false;
  *value = static_cast<float>(v);
  return true;
}

bool string_to_value(double *value, JString const &text) { return ReadReal(text, value); }

bool string_to_value(JString *value, JString const &text) {
  *value = text;
  return true;
}

bool string_to_value(JDateTime *value, JString const &text) {
  value->set(static_cast<char const *>(text));
  return true;
}

// The last parameter is a size here, not a base. It counts wchar_t elements including the
// terminator, so 4 turns "hello" into "hel" and still reports success.
bool string_to_value(wchar_t *buffer, JString const &text, int size) {
  if (!buffer || size <= 0) return false;
  int n = text.length() < size - 1 ? text.length() : size - 1;
  std::memcpy(buffer, static_cast<wchar_t *>(text), n * sizeof(wchar_t));
  buffer[n] = 0;
  return true;
}
