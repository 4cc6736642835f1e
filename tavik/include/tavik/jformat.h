// JFormatSpec takes one conversion out of a user's format so that a single
// value can be shown with it; value_to_string / string_to_value convert the
// values that prompts and tables edit to and from text.
#pragma once
#include <tavik/jdatetime.h>
#include <cstddef>

class TAVIK_API JFormatSpec {
public:
  bool left;        // '-'
  bool sign;        // '+'
  char pad;         // '0' or ' '
  int width;        // -1 for '*'
  int prec;         // -1 after reset and for '*'; 0 when the format gives none
  char mod;         // 'L', 'h', 'l' or ' '
  char fmt;         // the conversion letter, ' ' when none was found
  int off;          // index of the conversion letter in the format
  char format[101]; // the conversion from its '%' to its letter
  char prefix[101]; // the literal text before it ("%%" as '%')
  char suffix[101]; // the text after it, unchanged
  char sub[101];    // the text between braces

  JFormatSpec() { reset(); }
  void reset();
  void parseFormat(char const *text);
  void printFormat() const;
};

TAVIK_API void value_to_string(JString &out, short const *value);
TAVIK_API void value_to_string(JString &out, int const *value);
TAVIK_API void value_to_string(JString &out, long const *value);
TAVIK_API void value_to_string(JString &out, float const *value);
TAVIK_API void value_to_string(JString &out, unsigned int const *value);
TAVIK_API void value_to_string(JString &out, unsigned long const *value);
TAVIK_API void value_to_string(JString &out, JString const *value);
TAVIK_API void value_to_string(JString &out, wchar_t const *value);
TAVIK_API void value_to_string(JString &out, JDateTime const *value);

// Characters that cannot belong to a number are dropped first; the rest must
// be one whole number that fits the type. The value is written only on success.
TAVIK_API bool string_to_value(int *value, JString const &text, int base = 10);
TAVIK_API bool string_to_value(long *value, JString const &text, int base = 10);
TAVIK_API bool string_to_value(short *value, JString const &text, int base = 10);
TAVIK_API bool string_to_value(bool *value, JString const &text, int base = 10);
TAVIK_API bool string_to_value(unsigned long *value, JString const &text, int base = 10);
TAVIK_API bool string_to_value(float *value, JString const &text);
TAVIK_API bool string_to_value(double *value, JString const &text);
TAVIK_API bool string_to_value(JString *value, JString const &text);
TAVIK_API bool string_to_value(JDateTime *value, JString const &text);
// A wide text buffer of `size` units; a longer text is cut to fit.
TAVIK_API bool string_to_value(wchar_t *buffer, JString const &text, int size);
template <size_t N> bool string_to_value(wchar_t (*buffer)[N], JString const &text) {
  return string_to_value(*buffer, text, static_cast<int>(N));
}
