// JString: the text type of the whole system (UTF-16 units, exact-size block,
// always terminated), JStringBuff (the formatter's growable buffer), and the
// free functions on narrow and wide texts.
#pragma once
#include <tavik/jarray.h>
#include <cstdarg>

class JFile;

class TAVIK_API JString {
public:
  JString();
  JString(JString const &src);
  JString(wchar_t const *src);
  JString(char const *src);
  JString(int n, wchar_t ch);
  ~JString();

  JString &operator=(JString const &src);
  JString &operator=(wchar_t const *src);
  JString &operator=(char const *src);

  // A text of the n units at `units` (not terminated; may hold 0 units).
  static JString fromUnits(wchar_t const *units, int n);

  int length() const { return len; }
  bool isNull() const { return len == 0; }
  bool notNull() const { return len > 0; }
  wchar_t &operator[](int i) { return text[i]; }
  wchar_t operator[](int i) const { return text[i]; }
  operator wchar_t *() const { return text; }
  operator char const *() const;
  void getString(char *dst, int size) const;
  wchar_t firstChar() const { return len ? text[0] : 0; }
  wchar_t lastChar() const { return len ? text[len - 1] : 0; }
  void clear();
  void blank(int n, wchar_t ch);

  // Editing
  JString &operator+=(JString const &s);
  JString &operator+=(wchar_t const *s);
  JString &operator+=(char const *s);
  JString &operator+=(wchar_t ch);
  JString &operator+=(char ch);
  void append(wchar_t ch);
  void insert(wchar_t ch, int pos);
  void insert(char const *s, int pos);
  void remove(int pos);
  void remove(int a, int b);
  void trunc(int n);
  void extract(JString const &src, int a, int b);
  void stompField(int start, int end, JString const &s);
  int replaceChar(wchar_t from, wchar_t to);
  int removeChar(wchar_t ch);
  typedef int (*CharTest)(wint_t);
  int keepChars(CharTest test, bool invert = false);
  int removeChars(CharTest test) { return keepChars(test, true); }
  int countChar(wchar_t ch) const;
  int nonSpace() const;

  // Trimming and case
  void stripSpaces();
  void stripTrailing();
  void stripChar(wchar_t ch);
  void stripChars(wchar_t const *set);
  bool beginsWith(JString const &s, bool caseSensitive = true) const;
  bool startsWith(JString const &s) const;
  bool endsWith(JString const &s, bool caseSensitive = true) const;
  bool trim(JString const &s, bool caseSensitive = true);
  bool skip(JString const &s, bool caseSensitive = true);
  void toUpper();
  void toLower();
  void toUpper(int from);
  void toLower(int from);
  void capitalizeFirstChars();

  // Searching, substrings, splitting
  int find(JString const &s) const;
  int hasSub(JString const &s) const { return find(s); }
  // findChar and findLast see the text up to its first 0 unit, as find does.
  int findChar(wchar_t ch) const;
  int findLast(wchar_t ch) const;
  JString operator()(int a, int b) const;
  JString replace(JString const &s, JString const &with) const;
  JString replaceToken(JString const &s, JString const &with) const;
  JArray<JString> split(wchar_t sep, bool strip = false) const;
  JArray<JString> splitTokens() const;

  // Ordinal comparison up to the first 0 unit
  bool operator==(JString const &s) const;
  bool operator==(wchar_t const *s) const;
  bool operator==(char const *s) const;
  bool operator!=(JString const &s) const { return !(*this == s); }
  bool operator!=(wchar_t const *s) const { return !(*this == s); }
  bool operator!=(char const *s) const { return !(*this == s); }
  bool operator<(JString const &s) const;
  bool operator<=(JString const &s) const;
  bool operator>(JString const &s) const;
  bool operator>=(JString const &s) const;
  int operator-(JString const &s) const;

  // Formatting with the toolkit's printf, and the binary string form
  void _vsprint(char const *fmt, va_list args);
  int set(char const *fmt, ...);
  int set(wchar_t const *fmt, ...);
  void append(char const *fmt, ...);
  void _stompField(int start, int end, char const *fmt, va_list args);
  void stompField(int start, int end, char const *fmt, ...);
  void write(JFile &file) const;
  void read(JFile &file);
  void IO(JFile &file);

private:
  wchar_t *text;
  int len;
  void adopt(wchar_t *block, int n);
  // Replaces removeCount units at pos by the n units at `units`, in a new exact block.
  void splice(int pos, int removeCount, wchar_t const *units, int n);
  void keepRange(int a, int b);
};

// The formatter's buffer: doubling capacity, not terminated.
class TAVIK_API JStringBuff {
public:
  JStringBuff();
  ~JStringBuff();
  JStringBuff(JStringBuff const &) = delete;
  JStringBuff &operator=(JStringBuff const &) = delete;

  void verifyBuffer(int n);
  void append(wchar_t const *p, int n);
  void append(char const *p, int n);
  JStringBuff &operator+=(wchar_t const *p);
  JStringBuff &operator+=(char const *p);
  JStringBuff &operator+=(JString const &s);
  JStringBuff &operator+=(JString const *s);
  JStringBuff &operator+=(wchar_t ch);
  void markPos() { mark = count; }
  void padField(int width, wchar_t ch, bool leftJustify);
  wchar_t *getBuff() const { return buffer; }
  int getLength() const { return count; }
  JString toString() const;
  // The contents between quotes, as one line of the log.
  void print() const;

private:
  void reserveMore(int n);
  wchar_t *buffer;
  int capacity;
  int count;
  int mark;
};

TAVIK_API JString operator+(JString const &a, JString const &b);
TAVIK_API JString ToUpper(JString s);
TAVIK_API JString ToLower(JString s);
TAVIK_API JString StripSpaces(JString s);
TAVIK_API JString CapitalizeFirstChars(JString s);
TAVIK_API JString InsertLF(JString const &s);
TAVIK_API int ReplaceToken(JString &text, JString const &s, JString const &with);
TAVIK_API int LookupIndex(JArray<JString> const &list, JString const &s);
TAVIK_API int _SafeCopy(char *dst, JString const &s, int size);
TAVIK_API int _SafeCopy(char *dst, char const *src, int size);
TAVIK_API int _strcmp(wchar_t const *a, char const *b);
TAVIK_API bool HasLower(char const *s);
TAVIK_API bool HasUpper(char const *s);
TAVIK_API int FirstChar(char const *s, char const *set);
TAVIK_API int strcount(char const *s, char const *set);
TAVIK_API bool strlast(char const *s, char const *set);
TAVIK_API int strip_spaces(char *s);
TAVIK_API void InsertCommas(char *digits, int size);
TAVIK_API void InsertFloatCommas(char *number, int size);
// Reads fixed-width fields ("%2d%5s%*S"): returns the number of conversions,
// 0 when a literal character of the format does not match. A field keeps at
// most its first 1023 characters, so a "%s" buffer of 1024 bytes always suffices.
TAVIK_API int splitf(char const *data, char const *fmt, ...);
TAVIK_API int _splitf(char const *data, char const *fmt, va_list args);

// Narrow to wide takes each byte as a signed 8-bit value; wide to narrow keeps the low byte.
inline wchar_t WidenChar(char c) { return static_cast<wchar_t>(static_cast<short>(static_cast<signed char>(c))); }
inline char NarrowChar(wchar_t c) { return static_cast<char>(c & 0xFF); }
