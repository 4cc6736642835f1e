#include <tavik/jstring.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <cwchar>
#include <cwctype>
#include <cstring>

namespace {

wchar_t *NewBlock(int n) {
  wchar_t *block = new wchar_t[n + 1];
  block[n] = 0;
  return block;
}

int WideLength(wchar_t const *s) { return s ? static_cast<int>(std::wcslen(s)) : 0; }

int CompareUnits(wchar_t const *a, wchar_t const *b) {
  for (;; ++a, ++b) {
    unsigned ua = static_cast<unsigned short>(*a), ub = static_cast<unsigned short>(*b);
    if (ua != ub) return ua < ub ? -1 : 1;
    if (!ua) return 0;
  }
}

wchar_t FoldCase(wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); }

bool SameUnits(wchar_t const *a, wchar_t const *b, int n, bool caseSensitive) {
  for (int i = 0; i < n; ++i)
    if (caseSensitive ? a[i] != b[i] : FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

} // namespace

// Construction and assignment

JString::JString() : text(NewBlock(0)), len(0) {}

JString::JString(JString const &src) : text(NewBlock(src.len)), len(src.len) {
  std::memcpy(text, src.text, len * sizeof(wchar_t));
}

JString::JString(wchar_t const *src) : len(WideLength(src)) {
  text = NewBlock(len);
  if (len) std::memcpy(text, src, len * sizeof(wchar_t));
}

JString::JString(char const *src) : len(src ? static_cast<int>(std::strlen(src)) : 0) {
  text = NewBlock(len);
  for (int i = 0; i < len; ++i) text[i] = WidenChar(src[i]);
}

JString::JString(int n, wchar_t ch) : len(n > 0 ? n : 0) {
  text = NewBlock(len);
  if (ch)
    for (int i = 0; i < len; ++i) text[i] = ch;
}

JString::~JString() { delete[] text; }

void JString::adopt(wchar_t *block, int n) {
  delete[] text;
  text = block;
  len = n;
}

JString &JString::operator=(JString const &src) {
  if (this != &src) {
    wchar_t *block = NewBlock(src.len);
    std::memcpy(block, src.text, src.len * sizeof(wchar_t));
    adopt(block, src.len);
  }
  return *this;
}

JString &JString::operator=(wchar_t const *src) {
  int n = WideLength(src);
  wchar_t *block = NewBlock(n);
  if (n) std::memcpy(block, src, n * sizeof(wchar_t));
  adopt(block, n);
  return *this;
}

JString &JString::operator=(char const *src) {
  int n = src ? static_cast<int>(std::strlen(src)) : 0;
  wchar_t *block = NewBlock(n);
  for (int i = 0; i < n; ++i) block[i] = WidenChar(src[i]);
  adopt(block, n);
  return *this;
}

// The narrow view ring: 20 buffers taken in turn, so a view stays valid until
// 20 further views have been taken anywhere in the process.
JString::operator char const *() const {
  static char *ring[20];
  static int ringSize[20];
  static int next;
  int slot = next;
  next = (next + 1) % 20;
  if (!ring[slot]) {
    ring[slot] = static_cast<char *>(Malloc(64));
    ringSize[slot] = 64;
  }
  if (ringSize[slot] < len + 1 || ringSize[slot] > 64) {
    Free(ring[slot]);
    ringSize[slot] = len + 1 > 64 ? len + 1 : 64;
    ring[slot] = static_cast<char *>(Malloc(ringSize[slot]));
  }
  for (int i = 0; i <= len; ++i) ring[slot][i] = NarrowChar(text[i]);
  return ring[slot];
}

void JString::getString(char *dst, int size) const {
  if (size <= 0) return;
  int n = len < size - 1 ? len : size - 1;
  for (int i = 0; i < n; ++i) dst[i] = NarrowChar(text[i]);
  dst[n] = 0;
  dst[size - 1] = 0;
}

void JString::clear() {
  if (len) adopt(NewBlock(0), 0);
}

void JString::blank(int n, wchar_t ch) { *this = JString(n, ch); }

// Editing

JString &JString::operator+=(JString const &s) {
  if (!s.len) return *this;
  int n = len + s.len;
  wchar_t *block = NewBlock(n);
  std::memcpy(block, text, len * sizeof(wchar_t));
  std::memcpy(block + len, s.text, s.len * sizeof(wchar_t));
  adopt(block, n);
  return *this;
}

JString &JString::operator+=(wchar_t const *s) { return *this += JString(s); }
JString &JString::operator+=(char const *s) { return *this += JString(s); }
JString &JString::operator+=(wchar_t ch) {
  append(ch);
  return *this;
}
JString &JString::operator+=(char ch) {
  append(WidenChar(ch));
  return *this;
}

void JString::append(wchar_t ch) { insert(ch, len); }

void JString::insert(wchar_t ch, int pos) {
  if (pos < 0 || pos > len) return;
  wchar_t *block = NewBlock(len + 1);
  std::memcpy(block, text, pos * sizeof(wchar_t));
  block[pos] = ch;
  std::memcpy(block + pos + 1, text + pos, (len - pos) * sizeof(wchar_t));
  adopt(block, len + 1);
}

void JString::insert(char const *s, int pos) {
  if (pos < 0 || pos > len) return;
  JString wide(s);
  wchar_t *block = NewBlock(len + wide.len);
  std::memcpy(block, text, pos * sizeof(wchar_t));
  std::memcpy(block + pos, wide.text, wide.len * sizeof(wchar_t));
  std::memcpy(block + pos + wide.len, text + pos, (len - pos) * sizeof(wchar_t));
  adopt(block, len + wide.len);
}

void JString::remove(int pos) {
  if (pos < 0 || pos >= len) return;
  remove(pos, pos);
}

void JString::remove(int a, int b) {
  if (b < a) {
    int t = a;
    a = b;
    b = t;
  }
  if (a < 0) a = 0;
  if (b > len - 1) b = len - 1;
  if (b < 0 || b < a) return;
  int n = len - (b - a + 1);
  wchar_t *block = NewBlock(n);
  std::memcpy(block, text, a * sizeof(wchar_t));
  std::memcpy(block + a, text + b + 1, (len - b - 1) * sizeof(wchar_t));
  adopt(block, n);
}

void JString::trunc(int n) {
  if (n < 0) n = 0;
  if (n >= len) return;
  wchar_t *block = NewBlock(n);
  std::memcpy(block, text, n * sizeof(wchar_t));
  adopt(block, n);
}

void JString::extract(JString const &src, int a, int b) { *this = src(a, b); }

void JString::stompField(int start, int end, JString const &s) {
  if (start < 0 || start >= len || end < 0 || end >= len || end < start) return;
  for (int i = start, k = 0; i <= end; ++i, ++k) text[i] = k < s.len ? s.text[k] : L' ';
}

int JString::replaceChar(wchar_t from, wchar_t to) {
  if (!from || !to) return 0;
  int n = 0;
  for (int i = 0; i < len; ++i)
    if (text[i] == from) {
      text[i] = to;
      ++n;
    }
  return n;
}

int JString::removeChar(wchar_t ch) {
  int n = countChar(ch);
  if (!n) return 0;
  wchar_t *block = NewBlock(len - n);
  for (int i = 0, k = 0; i < len; ++i)
    if (text[i] != ch) block[k++] = text[i];
  adopt(block, len - n);
  return n;
}

int JString::keepChars(CharTest test, bool invert) {
  JString kept;
  int removed = 0;
  for (int i = 0; i < len; ++i) {
    bool pass = test(text[i]) != 0;
    if (pass != invert)
      kept.append(text[i]);
    else
      ++removed;
  }
  if (removed) *this = kept;
  return removed;
}

int JString::countChar(wchar_t ch) const {
  int n = 0;
  for (int i = 0; i < len; ++i)
    if (text[i] == ch) ++n;
  return n;
}

int JString::nonSpace() const { return len - countChar(L' '); }

// Trimming and case

void JString::stripSpaces() {
  int a = 0, b = len;
  while (a < b && std::iswspace(text[a])) ++a;
  while (b > a && std::iswspace(text[b - 1])) --b;
  if (a > 0 || b < len) *this = (*this)(a, b);
}

void JString::stripTrailing() {
  int b = len;
  while (b > 0 && std::iswspace(text[b - 1])) --b;
  trunc(b);
}

void JString::stripChar(wchar_t ch) {
  int a = 0, b = len;
  while (a < b && text[a] == ch) ++a;
  while (b > a && text[b - 1] == ch) --b;
  if (a > 0 || b < len) *this = (*this)(a, b);
}

void JString::stripChars(wchar_t const *set) {
  int a = 0, b = len;
  while (a < b && std::wcschr(set, text[a]) && text[a]) ++a;
  while (b > a && std::wcschr(set, text[b - 1]) && text[b - 1]) --b;
  if (a > 0 || b < len) *this = (*this)(a, b);
}

bool JString::beginsWith(JString const &s, bool caseSensitive) const {
  return len >= s.len && SameUnits(text, s.text, s.len, caseSensitive);
}

bool JString::startsWith(JString const &s) const { return beginsWith(s, true); }

bool JString::endsWith(JString const &s, bool caseSensitive) const {
  return len >= s.len && SameUnits(text + len - s.len, s.text, s.len, caseSensitive);
}

bool JString::trim(JString const &s, bool caseSensitive) {
  if (!endsWith(s, caseSensitive)) return false;
  trunc(len - s.len);
  return true;
}

bool JString::skip(JString const &s, bool caseSensitive) {
  if (!beginsWith(s, caseSensitive)) return false;
  *this = (*this)(s.len, -1);
  return true;
}

void JString::toUpper() {
  for (int i = 0; i < len; ++i) text[i] = static_cast<wchar_t>(std::towupper(text[i]));
}
void JString::toLower() {
  for (int i = 0; i < len; ++i) text[i] = static_cast<wchar_t>(std::towlower(text[i]));
}
void JString::toUpper(int from) {
  if (from < 0 || from >= len) return;
  for (int i = from; i < len; ++i) text[i] = static_cast<wchar_t>(std::towupper(text[i]));
}
void JString::toLower(int from) {
  if (from < 0 || from >= len) return;
  for (int i = from; i < len; ++i) text[i] = static_cast<wchar_t>(std::towlower(text[i]));
}

void JString::capitalizeFirstChars() {
  for (int i = 0; i < len; ++i) {
    bool first = i == 0 || std::iswspace(text[i - 1]);
    text[i] = static_cast<wchar_t>(first ? std::towupper(text[i]) : std::towlower(text[i]));
  }
}

// Searching, substrings, splitting

int JString::find(JString const &s) const {
  int n = WideLength(s.text), m = WideLength(text);
  if (!n) return 0;
  for (int i = 0; i + n <= m; ++i)
    if (!std::wmemcmp(text + i, s.text, n)) return i;
  return -1;
}

int JString::findChar(wchar_t ch) const {
  for (int i = 0; i < len; ++i)
    if (text[i] == ch) return i;
  return -1;
}

int JString::findLast(wchar_t ch) const {
  for (int i = len - 1; i >= 0; --i)
    if (text[i] == ch) return i;
  return -1;
}

JString JString::operator()(int a, int b) const {
  if (a < 0) a = 0;
  if (a > len) a = len;
  if (b < 0 || b > len) b = len;
  JString out;
  if (b <= a) return out;
  wchar_t *block = NewBlock(b - a);
  std::memcpy(block, text + a, (b - a) * sizeof(wchar_t));
  out.adopt(block, b - a);
  return out;
}

JString JString::replace(JString const &s, JString const &with) const {
  int at = find(s);
  if (at < 0) return *this;
  return (*this)(0, at) + with + (*this)(at + s.len, -1);
}

JString JString::replaceToken(JString const &s, JString const &with) const { return replace(s, with); }

JArray<JString> JString::split(wchar_t sep, bool strip) const {
  JArray<JString> pieces;
  int start = 0;
  for (int i = 0; i <= len; ++i) {
    if (i == len || text[i] == sep) {
      JString piece = (*this)(start, i);
      if (strip) piece.stripSpaces();
      pieces.add(piece);
      start = i + 1;
    }
  }
  return pieces;
}

JArray<JString> JString::splitTokens() const {
  JArray<JString> tokens;
  int i = 0;
  while (i < len) {
    while (i < len && std::iswspace(text[i])) ++i;
    int start = i;
    while (i < len && !std::iswspace(text[i])) ++i;
    if (i > start) tokens.add((*this)(start, i));
  }
  return tokens;
}

// Comparison

bool JString::operator==(JString const &s) const { return CompareUnits(text, s.text) == 0; }
bool JString::operator==(wchar_t const *s) const { return CompareUnits(text, s ? s : L"") == 0; }
bool JString::operator==(char const *s) const { return _strcmp(text, s ? s : "") == 0; }
bool JString::operator<(JString const &s) const { return CompareUnits(text, s.text) < 0; }
bool JString::operator<=(JString const &s) const { return CompareUnits(text, s.text) <= 0; }
bool JString::operator>(JString const &s) const { return CompareUnits(text, s.text) > 0; }
bool JString::operator>=(JString const &s) const { return CompareUnits(text, s.text) >= 0; }
int JString::operator-(JString const &s) const { return CompareUnits(text, s.text); }

// Formatting

int JString::set(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _vsprint(fmt, args);
  va_end(args);
  return len;
}

int JString::set(wchar_t const *fmt, ...) {
  char narrow[1001];
  int n = 0;
  for (; fmt[n] && n < 1000; ++n) narrow[n] = NarrowChar(fmt[n]);
  narrow[n] = 0;
  va_list args;
  va_start(args, fmt);
  _vsprint(narrow, args);
  va_end(args);
  return len;
}

void JString::append(char const *fmt, ...) {
  JString more;
  va_list args;
  va_start(args, fmt);
  more._vsprint(fmt, args);
  va_end(args);
  *this += more;
}

void JString::_stompField(int start, int end, char const *fmt, va_list args) {
  JString field;
  field._vsprint(fmt, args);
  stompField(start, end, field);
}

void JString::stompField(int start, int end, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _stompField(start, end, fmt, args);
  va_end(args);
}

// The binary string form: int32 length n, then n + 1 units whose last is the
// terminator: 0, or 1 when the text ends at its first 0 unit.

void JString::write(JFile &file) const {
  int n = len;
  file.write(&n, 4);
  file.write(text, (len + 1) * sizeof(wchar_t));
}

void JString::read(JFile &file) {
  int n = 0;
  file.read(&n, 4, false);
  if (static_cast<unsigned>(n) > 1000000u)
    throw TavikException(1, "Invalid length=%d in JString::read()\nFile %S offset=%d.", n, &file.getPath(),
                         file.getPos());
  wchar_t *block = NewBlock(n);
  try {
    file.read(block, (n + 1) * sizeof(wchar_t), false);
  } catch (...) {
    delete[] block;
    throw;
  }
  wchar_t terminator = block[n];
  if (terminator != 0 && terminator != 1) {
    delete[] block;
    throw TavikException(1, "Invalid terminator=%d in JString::read()\nFile \"%S\".",
                         static_cast<int>(terminator), &file.getPath());
  }
  block[n] = 0;
  adopt(block, n);
  if (terminator == 1) trunc(WideLength(text));
}

void JString::IO(JFile &file) {
  if (file.IOMode() == 1)
    read(file);
  else if (file.IOMode() == 2)
    write(file);
}

// JStringBuff

JStringBuff::JStringBuff()
    : buffer(static_cast<wchar_t *>(Malloc(128 * sizeof(wchar_t)))), capacity(128), count(0), mark(0) {}

JStringBuff::~JStringBuff() { Free(buffer); }

void JStringBuff::verifyBuffer(int n) {
  if (capacity >= n) return;
  while (capacity < n) capacity *= 2;
  buffer = static_cast<wchar_t *>(Realloc(buffer, capacity * sizeof(wchar_t)));
}

void JStringBuff::append(wchar_t const *p, int n) {
  if (n <= 0) return;
  verifyBuffer(count + n);
  std::memcpy(buffer + count, p, n * sizeof(wchar_t));
  count += n;
}

void JStringBuff::append(char const *p, int n) {
  if (n <= 0) return;
  verifyBuffer(count + n);
  for (int i = 0; i < n; ++i) buffer[count + i] = WidenChar(p[i]);
  count += n;
}

JStringBuff &JStringBuff::operator+=(wchar_t const *p) {
  append(p, WideLength(p));
  return *this;
}
JStringBuff &JStringBuff::operator+=(char const *p) {
  append(p, p ? static_cast<int>(std::strlen(p)) : 0);
  return *this;
}
JStringBuff &JStringBuff::operator+=(JString const &s) {
  append(static_cast<wchar_t *>(s), s.length());
  return *this;
}
JStringBuff &JStringBuff::operator+=(JString const *s) { return *this += *s; }
JStringBuff &JStringBuff::operator+=(wchar_t ch) {
  if (count == capacity) verifyBuffer(capacity * 2);
  buffer[count++] = ch;
  return *this;
}

void JStringBuff::padField(int width, wchar_t ch, bool leftJustify) {
  int field = count - mark;
  if (field >= width) return;
  int pad = width - field;
  verifyBuffer(count + pad);
  if (leftJustify) {
    for (int i = 0; i < pad; ++i) buffer[count + i] = ch;
  } else {
    std::memmove(buffer + mark + pad, buffer + mark, field * sizeof(wchar_t));
    for (int i = 0; i < pad; ++i) buffer[mark + i] = ch;
  }
  count += pad;
}

// Free functions

JString operator+(JString const &a, JString const &b) {
  JString joined(a);
  joined += b;
  return joined;
}

JString ToUpper(JString s) {
  s.toUpper();
  return s;
}
JString ToLower(JString s) {
  s.toLower();
  return s;
}
JString StripSpaces(JString s) {
  s.stripSpaces();
  return s;
}
JString CapitalizeFirstChars(JString s) {
  s.capitalizeFirstChars();
  return s;
}

JString InsertLF(JString const &s) {
  JStringBuff out;
  for (int i = 0; i < s.length(); ++i) {
    if (s[i] == 10) out += static_cast<wchar_t>(13);
    out += s[i];
  }
  JString result(out.getLength(), 0);
  std::memcpy(static_cast<wchar_t *>(result), out.getBuff(), out.getLength() * sizeof(wchar_t));
  return result;
}

int ReplaceToken(JString &text, JString const &s, JString const &with) {
  if (s.isNull()) return 0;
  JString out;
  int n = 0, i = 0;
  while (i < text.length()) {
    if (i + s.length() <= text.length() &&
        !std::wmemcmp(static_cast<wchar_t *>(text) + i, static_cast<wchar_t *>(s), s.length())) {
      out += with;
      i += s.length();
      ++n;
    } else {
      out += text[i++];
    }
  }
  if (n) text = out;
  return n;
}

int LookupIndex(JArray<JString> const &list, JString const &s) {
  for (int i = 0; i < list.count; ++i)
    if (list[i] == s) return i;
  return -1;
}

int _SafeCopy(char *dst, JString const &s, int size) {
  if (size <= 0) return 0;
  int n = s.length() < size - 1 ? s.length() : size - 1;
  for (int i = 0; i < n; ++i) dst[i] = NarrowChar(s[i]);
  dst[n] = 0;
  return n;
}

int _SafeCopy(char *dst, char const *src, int size) {
  if (size <= 0) return 0;
  int n = 0;
  for (; src && src[n] && n < size - 1; ++n) dst[n] = src[n];
  dst[n] = 0;
  return n;
}

int _strcmp(wchar_t const *a, char const *b) {
  for (;; ++a, ++b) {
    int ua = static_cast<unsigned short>(*a), ub = static_cast<unsigned short>(WidenChar(*b));
    if (ua != ub) return ua - ub;
    if (!ua) return 0;
  }
}
