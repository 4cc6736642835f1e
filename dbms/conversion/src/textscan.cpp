/*
 * Takes numbers, words and runs of characters out of a text, checking the length before each
 * character is read. TextScan keeps one position that its readers move forward, so they are called
 * in the order of the fields. When set or literal fails, the position stays where it was, while
 * real has already passed the white space. Real numbers all go through ScanRealAt, which first
 * measures the number and then converts exactly that stretch.
 */
#include "textscan.h"
#include <climits>
#include <cwchar>
#include <string>

bool IsScanSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
bool IsUpperOrDigit(wchar_t c) { return (c >= L'A' && c <= L'Z') || IsDigit(c); }
bool IsSign(wchar_t c) { return c == L'+' || c == L'-'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool TextScan::set(bool (*inSet)(wchar_t), int maxLen, TextSpan &out) {
  int end = pos;
  while (end < text.length() && inSet(text[end])) ++end;
  int n = end - pos;
  // A run that is too long is refused, not cut: with maxLen 3, "1234" fails and the position stays
  // at the 1.
  if (n == 0 || n > maxLen) return false;
  out.start = pos;
  out.length = n;
  pos = end;
  return true;
}

bool TextScan::skipRun(wchar_t ch) {
  int start = pos;
  while (pos < text.length() && text[pos] == ch) ++pos;
  return pos > start;
}

void TextScan::skipSpaces() {
  while (pos < text.length() && IsScanSpace(text[pos])) ++pos;
}

bool TextScan::real(double &value) {
  skipSpaces();
  int n = ScanRealAt(static_cast<wchar_t *>(text) + pos, text.length() - pos, &value);
  pos += n;
  return n > 0;
}

bool TextScan::literal(wchar_t ch) {
  if (pos >= text.length() || text[pos] != ch) return false;
  ++pos;
  return true;
}

bool TextScan::word(int maxLen, JString &out) {
  skipSpaces();
  int end = pos;
  while (end < text.length() && !IsScanSpace(text[end])) ++end;
  if (end == pos) return false;
  // A long word is cut but passed over whole: with maxLen 4, "ABCDEFG" gives "ABCD" and the next
  // read starts after the G.
  out = text(pos, end - pos > maxLen ? pos + maxLen : end);
  pos = end;
  return true;
}

namespace {
// A number of at most 15 digits without exponent, read exactly: its digits as
// an integer and the power of ten of its decimals are both exact doubles, so
// one division gives the correctly rounded value, the same as the C library's
// reading, without its cost on every field of every line.
bool ExactShortReal(wchar_t const *p, int n, double *value) {
  static double const POWERS_OF_TEN[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  int i = 0;
  bool negative = false;
  if (i < n && IsSign(p[i])) negative = p[i++] == L'-';
  long long digits = 0;
  int numDigits = 0, decimals = 0;
  bool point = false;
  for (; i < n; ++i) {
    if (IsDigit(p[i])) {
      // Leading zeros count as digits too; from the sixteenth on, the number is left to the C
      // library.
      if (++numDigits > 15) return false;
      digits = digits * 10 + (p[i] - L'0');
      if (point) ++decimals;
    } else if (p[i] == L'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // For "12.50" this is 1250 / 100, which gives 12.5.
  double v = static_cast<double>(digits) / POWERS_OF_TEN[decimals];
  *value = negative ? -v : v;
  return true;
}
} // namespace

int ScanRealAt(wchar_t const *p, int n, double *value) {
  int i = 0;
  if (i < n && IsSign(p[i])) ++i;
  int digits = 0;
  while (i < n && IsDigit(p[i])) ++i, ++digits;
  if (i < n && p[i] == L'.') {
    ++i;
    while (i < n && IsDigit(p[i])) ++i, ++digits;
  }
  // A sign or a point alone is not a number, so "-." has length 0.
  if (digits == 0) {
    *value = 0;
    return 0;
  }
  if (i < n && (p[i] == L'e' || p[i] == L'E')) {
    int k = i + 1;
    if (k < n && IsSign(p[k])) ++k;
    // The exponent belongs to the number only if it has a digit: "2E5" has length 3, but "1e+" has
    // length 1 and the rest stays unread.
    if (k < n && IsDigit(p[k])) {
      while (k < n && IsDigit(p[k])) ++k;
      i = k;
    }
  }
  if (ExactShortReal(p, i, value)) return i;
  // A terminated copy for the C library; numbers of usual length stay on the stack.
  wchar_t small[64];
  // At most 63 characters, which leaves room for the terminating zero.
  if (i < 64) {
    std::wmemcpy(small, p, static_cast<size_t>(i));
    small[i] = 0;
    *value = std::wcstod(small, nullptr);
  } else {
    std::wstring number(p, p + i);
    *value = std::wcstod(number.c_str(), nullptr);
  }
  return i;
}

namespace {
int SkipSpaces(JString const &text) {
  int i = 0;
  while (i < text.length() && IsScanSpace(text[i])) ++i;
  return i;
}
} // namespace

int LeadingInt(JString const &text) {
  int i = SkipSpaces(text);
  bool negative = false;
  if (i < text.length() && IsSign(text[i])) negative = text[i++] == L'-';
  long long v = 0;
  for (; i < text.length() && IsDigit(text[i]); ++i) {
    v = v * 10 + (text[i] - L'0');
    // Capping at every step keeps any number of digits from overflowing. The cap is one above
    // INT_MAX so that a negative number can still reach INT_MIN exactly.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

double LeadingReal(JString const &text) {
  int i = SkipSpaces(text);
  double value = 0;
  ScanRealAt(static_cast<wchar_t *>(text) + i, text.length() - i, &value);
  return value;
}

bool AllDigits(JString const &text) {
  for (int i = 0; i < text.length(); ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}
