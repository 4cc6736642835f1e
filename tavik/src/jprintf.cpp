// The toolkit's printf. Numbers are converted here rather than by the C run
// time, whose forms differ between run times (exponent digits, %p width,
// rounding of halves); these are the forms the system's texts and files show.
#include <tavik/jstring.h>
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include "formatparse.h"
#include "windowtext.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Little-endian base 2^32 number, just enough for m x 2^e and m x 5^k.
class BigNumber {
public:
  explicit BigNumber(uint64_t v) : limbs{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)} {}

  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (auto &limb : limbs) {
      uint64_t v = static_cast<uint64_t>(limb) * factor + carry;
      limb = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry) limbs.push_back(static_cast<uint32_t>(carry));
  }

  void shiftLeft(int bits) {
    for (; bits >= 31; bits -= 31) multiply(1u << 31);
    if (bits) multiply(1u << bits);
  }

  void multiplyPowerOfFive(int k) {
    for (; k >= 13; k -= 13) multiply(1220703125u); // 5^13
    uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    multiply(rest);
  }

  // All decimal digits, most significant first ("" for zero).
  std::string decimal() const {
    std::vector<uint32_t> n(limbs);
    std::string reversed;
    while (!isZero(n)) {
      uint32_t chunk = divide(n, 1000000000u);
      for (int i = 0; i < 9; ++i, chunk /= 10) reversed += static_cast<char>('0' + chunk % 10);
    }
    while (!reversed.empty() && reversed.back() == '0') reversed.pop_back(); // leading zeros
    return std::string(reversed.rbegin(), reversed.rend());
  }

private:
  std::vector<uint32_t> limbs;

  static bool isZero(std::vector<uint32_t> const &n) {
    for (uint32_t limb : n)
      if (limb) return false;
    return true;
  }
  static uint32_t divide(std::vector<uint32_t> &n, uint32_t divisor) {
    uint64_t rest = 0;
    for (size_t i = n.size(); i-- > 0;) {
      uint64_t v = (rest << 32) | n[i];
      n[i] = static_cast<uint32_t>(v / divisor);
      rest = v % divisor;
    }
    return static_cast<uint32_t>(rest);
  }
};

// A non-negative number as 0.digits x 10^point. Every double is a finite
// binary fraction, so its exact decimal expansion is finite too.
struct Decimal {
  std::string digits; // no trailing zeros; empty for zero
  int point = 0;

  bool isZero() const { return digits.empty(); }
  char at(int i) const { return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0'; }
  void stripZeros() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  }

  // Keeps the first `keep` digits, rounding halves away from zero.
  void round(int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
    if (keep < 0) {
      digits.clear();
      return;
    }
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++point;
      } else {
        ++digits[i];
      }
    }
    stripZeros();
  }
};

Decimal ExactDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0) return d;
  int exponent;
  double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction x 2^exponent, fraction in [0.5, 1)
  BigNumber n(static_cast<uint64_t>(std::ldexp(fraction, 53)));
  int binaryExponent = exponent - 53;
  int fractionDigits = 0;
  if (binaryExponent >= 0) {
    n.shiftLeft(binaryExponent);
  } else {
    n.multiplyPowerOfFive(-binaryExponent); // m / 2^k = m x 5^k / 10^k
    fractionDigits = -binaryExponent;
  }
  d.digits = n.decimal();
  d.point = static_cast<int>(d.digits.size()) - fractionDigits;
  d.stripZeros();
  return d;
}

// "%.*f": the integer part and `prec` decimals.
std::string FixedText(Decimal d, int prec) {
  d.round(d.point + prec);
  std::string text;
  if (d.point <= 0 || d.isZero()) text = "0";
  for (int i = 0; i < d.point && !d.isZero(); ++i) text += d.at(i);
  if (prec > 0) {
    text += '.';
    for (int i = 0; i < prec; ++i) text += d.at(d.point + i);
  }
  return text;
}

// "%.*e" with the exponent in at least three digits ("1.500000e+010").
std::string ExponentText(Decimal d, int prec) {
  int exponent = 0;
  if (!d.isZero()) {
    d.round(prec + 1);
    exponent = d.point - 1;
  }
  std::string text(1, d.at(0));
  if (prec > 0) {
    text += '.';
    for (int i = 1; i <= prec; ++i) text += d.at(i);
  }
  text += exponent < 0 ? "e-" : "e+";
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return text + digits;
}

// Drops the zeros at the end of the decimals of a text in fixed or exponent form.
std::string DropTrailingZeros(std::string const &text) {
  size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  size_t e = text.find('e');
  std::string mantissa = text.substr(0, e), exponent = e == std::string::npos ? "" : text.substr(e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa + exponent;
}

// "%g" / "%.*g": the shorter of the two forms, as C chooses it.
std::string GeneralText(Decimal const &d, int significant) {
  if (d.isZero()) return "0";
  Decimal rounded = d;
  rounded.round(significant);
  int exponent = rounded.point - 1;
  if (exponent < -4 || exponent >= significant) return DropTrailingZeros(ExponentText(d, significant - 1));
  return DropTrailingZeros(FixedText(d, significant - 1 - exponent));
}

std::string RealText(double v, char letter, ConversionText const &c) {
  if (std::isnan(v)) return "nan";
  std::string sign = std::signbit(v) ? "-" : c.sign && letter != 'g' ? "+" : "";
  if (std::isinf(v)) return sign + "inf";
  Decimal d = ExactDecimal(std::fabs(v));
  int prec = c.hasPrec ? c.prec : 6;
  switch (letter) {
  case 'e': return sign + ExponentText(d, prec);
  case 'g': return sign + GeneralText(d, !c.hasPrec ? 6 : prec == 0 ? 1 : prec);
  default: return sign + FixedText(d, prec);
  }
}

std::string UnsignedText(uint64_t v, unsigned base, bool upper) {
  char const *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string reversed;
  do {
    reversed += digits[v % base];
    v /= base;
  } while (v);
  return std::string(reversed.rbegin(), reversed.rend());
}

std::string SignedText(int64_t v, bool plus) {
  uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  return (v < 0 ? "-" : plus ? "+" : "") + UnsignedText(magnitude, 10, false);
}

// Thousands separators within a work area of 100 characters: a number that
// does not leave room for them gets none.
std::string WithCommas(std::string const &number, bool real) {
  size_t size = number.size() + 1 > 100 ? number.size() + 1 : 100;
  std::vector<char> work(size);
  std::memcpy(work.data(), number.c_str(), number.size() + 1);
  if (real)
    InsertFloatCommas(work.data(), static_cast<int>(size));
  else
    InsertCommas(work.data(), static_cast<int>(size));
  return work.data();
}

// The integer arguments by size letter; chars and shorts arrive widened to int.
// 'H' of an unsigned value takes its 8 bytes, as every other 64-bit conversion.
int64_t SignedArg(char size, va_list &args) {
  switch (size) {
  case 'h': return static_cast<short>(va_arg(args, int));
  case 'l': return va_arg(args, long);
  case 'H': return va_arg(args, long long);
  default: return va_arg(args, int);
  }
}

uint64_t UnsignedArg(char size, va_list &args) {
  switch (size) {
  case 'h': return static_cast<unsigned short>(va_arg(args, int));
  case 'l': return va_arg(args, unsigned long);
  case 'H': return va_arg(args, unsigned long long);
  default: return va_arg(args, unsigned int);
  }
}

// Hexadecimal shows the bits of a 32-bit value (a short widened with its sign)
// or, with 'H', of a 64-bit one.
uint64_t BitsArg(char size, va_list &args) {
  if (size == 'H') return va_arg(args, unsigned long long);
  return static_cast<uint32_t>(static_cast<int32_t>(SignedArg(size, args)));
}

int BracesNumber(ConversionText const &c) {
  return c.hasBraces ? static_cast<int>(std::strtol(c.sub, nullptr, 10)) : 0;
}

char const NULL_TEXT[] = "(null)";

// Appends the text of one conversion; false for a letter that is not ours.
bool AppendConversion(JStringBuff &out, ConversionText const &c, va_list &args) {
  switch (c.letter) {
  case 'C': out += static_cast<wchar_t>(va_arg(args, int)); return true;
  case 'c': out += WidenChar(static_cast<char>(va_arg(args, int))); return true;
  case 'S': {
    JString const *s = va_arg(args, JString const *);
    if (s)
      out += *s;
    else
      out += NULL_TEXT;
    return true;
  }
  case 'U': {
    wchar_t const *s = va_arg(args, wchar_t const *);
    if (s)
      out += s;
    else
      out += NULL_TEXT;
    return true;
  }
  case 's': {
    char const *s = va_arg(args, char const *);
    out += s ? s : NULL_TEXT;
    return true;
  }
  case 'd':
  case 'D': {
    int64_t v = SignedArg(c.size, args);
    if (!c.size) v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(BracesNumber(c)));
    std::string text = SignedText(v, c.sign);
    out += (c.letter == 'D' ? WithCommas(text, false) : text).c_str();
    return true;
  }
  case 'u': out += UnsignedText(UnsignedArg(c.size, args), 10, false).c_str(); return true;
  case 'x':
  case 'X': out += UnsignedText(BitsArg(c.size, args), 16, c.letter == 'X').c_str(); return true;
  case 'b': out += UnsignedText(UnsignedArg(c.size, args), 2, false).c_str(); return true;
  case 'e':
  case 'f':
  case 'g': out += RealText(va_arg(args, double), c.letter, c).c_str(); return true;
  case 'F': out += WithCommas(RealText(va_arg(args, double), 'f', c), true).c_str(); return true;
  case 'p': {
    uintptr_t p = reinterpret_cast<uintptr_t>(va_arg(args, void *));
    std::string digits = UnsignedText(p, 16, true);
    out += std::string(sizeof(void *) * 2 - digits.size(), '0').append(digits).c_str();
    return true;
  }
  case 't': {
    JDateTime const *t = va_arg(args, JDateTime const *);
    if (t)
      out += t->to_string(c.hasBraces ? c.sub : nullptr);
    else
      out += NULL_TEXT;
    return true;
  }
  case 'w': {
    JWindow const *window = va_arg(args, JWindow const *);
    if (window)
      out += WindowToString(window, JString(c.sub));
    else
      out += NULL_TEXT;
    return true;
  }
  default: return false;
  }
}

} // namespace

void JString::_vsprint(char const *fmt, va_list args) {
  JStringBuff out;
  for (char const *p = fmt ? fmt : ""; *p;) {
    if (*p != '%') {
      out += WidenChar(*p++);
      continue;
    }
    if (p[1] == '%') {
      out += L'%';
      p += 2;
      continue;
    }
    ConversionText c;
    p = ReadConversion(p + 1, "hlHL", c);
    if (!p) break; // cut short by the end of the format
    if (c.widthStar) c.width = va_arg(args, int);
    if (c.precStar) c.prec = va_arg(args, int);
    out.markPos();
    if (AppendConversion(out, c, args))
      out.padField(c.width < MAX_FIELD_WIDTH ? c.width : MAX_FIELD_WIDTH, WidenChar(c.pad), c.left);
    else
      ErrorBox(ERRCODE(1, 1018), "Unknown case '%c' in JString::_vsprint().", c.letter);
  }
  JString result(out.getLength(), 0);
  std::memcpy(static_cast<wchar_t *>(result), out.getBuff(), out.getLength() * sizeof(wchar_t));
  *this = result;
}
