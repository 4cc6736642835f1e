// TextScan: reads the fields of outside text the way the conversion's scan
// patterns take them, with bounds: a set of characters (at least one, at most
// a given number, else the field fails), a run of one character, white space,
// a real number, a literal character and a blank-separated word.
#pragma once
#include <tavik/jstring.h>

// Where a field lies in the scanned text: fields are only made texts once
// their whole pattern has matched.
struct TextSpan {
  int start = 0;
  int length = 0;
};

class TextScan {
public:
  explicit TextScan(JString const &text) : text(text), pos(0) {}

  // One to maxLen characters of the set; more than maxLen fails the field.
  bool set(bool (*inSet)(wchar_t), int maxLen, TextSpan &out);
  JString take(TextSpan const &span) const { return text(span.start, span.start + span.length); }
  wchar_t first(TextSpan const &span) const { return span.length ? text[span.start] : 0; }
  // One or more of ch, skipped.
  bool skipRun(wchar_t ch);
  // Any white space, none included.
  void skipSpaces();
  // White space, then a real number: sign, digits with a point, exponent.
  bool real(double &value);
  bool literal(wchar_t ch);
  // White space, then the characters up to the next white space, the first
  // maxLen of them kept; false when nothing is left.
  bool word(int maxLen, JString &out);

private:
  JString const &text;
  int pos;
};

bool IsScanSpace(wchar_t c);
bool IsUpperOrDigit(wchar_t c);
bool IsSign(wchar_t c);
bool IsDigit(wchar_t c);

// The length of the real number at the start of p (n characters; no white
// space taken), 0 when none; its value in *value.
int ScanRealAt(wchar_t const *p, int n, double *value);
// The leading number of a text as the C library's atoi and atof read it
// (white space, sign, digits); 0 when it has none. Integers saturate.
int LeadingInt(JString const &text);
double LeadingReal(JString const &text);
// Every character a decimal digit (true for the empty text).
bool AllDigits(JString const &text);
