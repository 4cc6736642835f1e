/*
 * Implements an owning wide text, a growable buffer for building one, and helpers for narrow
 * texts, digit grouping and fixed-width parsing. A JString keeps a block of exactly its length
 * plus a terminator; edits that change the length build a new block and hand it to adopt, while
 * edits of the same length write in place. JStringBuff grows by doubling instead, and toString
 * copies the result out. Empty texts share one static unit, and narrow views share a process-wide
 * ring of buffers, so a view is short-lived and must be copied to be kept.
 */
#include <tavik/jstring.h>
#include "allocwatch.h"
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <new>

namespace {

// Every empty text shares this terminator: an empty text allocates nothing (a
// report entry holds dozens of them). Writable, as callers may put a 0 there.
wchar_t emptyText[1] = {0};

// Every text block holds exactly n units and the terminator.
wchar_t *NewBlock(int n) {
  // The result may be the shared unit, so a block must be released through FreeBlock and not with
  // a plain delete[].
  if (n <= 0) return emptyText;
  NoteAllocation((static_cast<size_t>(n) + 1) * sizeof(wchar_t));
  wchar_t *block = new wchar_t[n + 1];
  block[n] = 0;
  return block;
}

void FreeBlock(wchar_t *block) {
  if (block != emptyText) delete[] block;
}

// Null counts as an empty text here and in NarrowLength, which lets the constructors and operators
// take null pointers.
int WideLength(wchar_t const *s) { return s ? static_cast<int>(std::wcslen(s)) : 0; }
int NarrowLength(char const *s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Ordinal comparison as unsigned 16-bit units, up to the first 0 unit.
int CompareUnits(wchar_t const *a, wchar_t const *b) {
  for (;; ++a, ++b) {
    unsigned ua = static_cast<unsigned short>(*a), ub = static_cast<unsigned short>(*b);
    if (ua != ub) return ua < ub ? -1 : 1;
    // Both texts ended together. If one is a prefix of the other, its 0 unit already compared
    // lower above, so "ab" sorts before "abc".
    if (!ua) return 0;
  }
}

wchar_t FoldCase(wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); }
bool IsWhite(wchar_t c) { return std::iswspace(c) != 0; }

// Does not stop at a 0 unit; the caller must make sure that both sides have n units.
bool SameUnits(wchar_t const *a, wchar_t const *b, int n, bool caseSensitive) {
  for (int i = 0; i < n; ++i)
    if (caseSensitive ? a[i] != b[i] : FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

// The test of c comes first because wcschr also finds the terminator, which would make 0 a member
// of any set.
bool InSet(wchar_t c, wchar_t const *set) { return c && set && std::wcschr(set, c); }
bool InSet(char c, char const *set) { return c && set && std::strchr(set, c); }

} // namespace

// ---- construction and assignment --------------------------------------------

JString::JString() : text(NewBlock(0)), len(0) {}

JString::JString(JString const &src) : text(NewBlock(src.len)), len(src.len) {
  std::memcpy(text, src.text, len * sizeof(wchar_t));
}

// The block is made in the body because its size depends on len.
JString::JString(wchar_t const *src) : len(WideLength(src)) {
  text = NewBlock(len);
  if (len) std::memcpy(text, src, len * sizeof(wchar_t));
}

JString::JString(char const *src) : len(NarrowLength(src)) {
  text = NewBlock(len);
  for (int i = 0; i < len; ++i) text[i] = WidenChar(src[i]);
}

// With ch 0 the units are only reserved, for the caller to fill.
JString::JString(int n, wchar_t ch) : len(n > 0 ? n : 0) {
  text = NewBlock(len);
  if (ch)
    for (int i = 0; i < len; ++i) text[i] = ch;
}

JString::~JString() { FreeBlock(text); }

// Takes ownership of a block from NewBlock that has n units. The old block is freed here, so
// pointers into the previous text end with this call; callers finish reading from it first.
void JString::adopt(wchar_t *block, int n) {
  FreeBlock(text);
  text = block;
  len = n;
}

// Copies by count, so 0 units inside the range are kept. Null units or a count below 1 give an
// empty text.
JString JString::fromUnits(wchar_t const *units, int n) {
  JString out;
  if (n > 0 && units) {
    wchar_t *block = NewBlock(n);
    std::memcpy(block, units, n * sizeof(wchar_t));
    out.adopt(block, n);
  }
  return out;
}

// Each source is copied into a new block before the old one is freed, so a
// source inside the text itself stays readable.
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
  int n = NarrowLength(src);
  wchar_t *block = NewBlock(n);
  for (int i = 0; i < n; ++i) block[i] = WidenChar(src[i]);
  adopt(block, n);
  return *this;
}

// ---- the narrow view ring -----------------------------------------------------
// 20 buffers taken in turn, so that a view stays valid until 20 further views
// have been taken anywhere in the process. Used on the interface thread only.

namespace {
int const RING_SIZE = 20;
int const RING_MIN_BYTES = 64;
char *ring[RING_SIZE];
int ringBytes[RING_SIZE];
int ringNext;

char *RingAlloc(int bytes) {
  char *p = static_cast<char *>(Malloc(bytes));
  if (!p) throw std::bad_alloc();
  return p;
}

char *RingBuffer(int bytesNeeded) {
  // An empty first slot means that the ring has not been set up yet.
  if (!ring[0])
    for (int i = 0; i < RING_SIZE; ++i) {
      ring[i] = RingAlloc(RING_MIN_BYTES);
      ringBytes[i] = RING_MIN_BYTES;
    }
  int slot = ringNext;
  ringNext = (ringNext + 1) % RING_SIZE;
  // Long buffers go back to the small size, so one long text does not keep its block.
  if (ringBytes[slot] < bytesNeeded || ringBytes[slot] > RING_MIN_BYTES) {
    int bytes = bytesNeeded > RING_MIN_BYTES ? bytesNeeded : RING_MIN_BYTES;
    // The new buffer is obtained before the old one is freed, so a failed allocation leaves the
    // slot usable. A view of 201 bytes gets a block of 201; when the slot comes round again for 10
    // bytes, it is swapped for one of 64.
    char *fresh = RingAlloc(bytes);
    Free(ring[slot]);
    ring[slot] = fresh;
    ringBytes[slot] = bytes;
  }
  return ring[slot];
}
} // namespace

JString::operator char const *() const {
  // The loop runs through index len, so the terminator is converted along with the text.
  char *view = RingBuffer(len + 1);
  for (int i = 0; i <= len; ++i) view[i] = NarrowChar(text[i]);
  return view;
}

// Cuts the text to fit and terminates it: "abcdef" into 5 bytes gives "abcd". For a shorter text
// the last byte of dst is also set to 0, while the bytes between are left alone.
void JString::getString(char *dst, int size) const {
  if (!dst || size <= 0) return;
  int n = len < size - 1 ? len : size - 1;
  for (int i = 0; i < n; ++i) dst[i] = NarrowChar(text[i]);
  dst[n] = 0;
  dst[size - 1] = 0;
}

void JString::clear() {
  if (len) adopt(NewBlock(0), 0);
}

// As in the constructor, ch 0 leaves the units unfilled, for the caller to write.
void JString::blank(int n, wchar_t ch) { *this = JString(n, ch); }

// ---- editing ------------------------------------------------------------------

void JString::splice(int pos, int removeCount, wchar_t const *units, int n) {
  // Replaces removeCount units at pos by n new ones: on "abcdef", position 2, removing 3 and
  // inserting "X" gives "ab" + "X" + "f". Positions are not checked here, so callers must pass a
  // range inside the text. The units may lie in this very text, since the old block lives until
  // adopt.
  int total = len - removeCount + n;
  wchar_t *block = NewBlock(total);
  std::memcpy(block, text, pos * sizeof(wchar_t));
  if (n) std::memcpy(block + pos, units, n * sizeof(wchar_t));
  std::memcpy(block + pos + n, text + pos + removeCount, (len - pos - removeCount) * sizeof(wchar_t));
  adopt(block, total);
}

JString &JString::operator+=(JString const &s) {
  if (s.len) splice(len, 0, s.text, s.len);
  return *this;
}

JString &JString::operator+=(wchar_t const *s) {
  if (WideLength(s)) *this += JString(s);
  return *this;
}

JString &JString::operator+=(char const *s) {
  if (NarrowLength(s)) *this += JString(s);
  return *this;
}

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
  // A position equal to len is allowed and appends; remove, by contrast, needs an existing unit.
  if (pos < 0 || pos > len) return;
  splice(pos, 0, &ch, 1);
}

void JString::insert(char const *s, int pos) {
  if (pos < 0 || pos > len) return;
  JString wide(s);
  if (wide.len) splice(pos, 0, wide.text, wide.len);
}

void JString::remove(int pos) {
  if (pos < 0 || pos >= len) return;
  splice(pos, 1, nullptr, 0);
}

// Both ends are included and may come in either order: remove(4, 1) on "abcdef" leaves "af". Ends
// outside the text are clamped.
void JString::remove(int a, int b) {
  if (b < a) {
    int t = a;
    a = b;
    b = t;
  }
  if (a < 0) a = 0;
  if (b > len - 1) b = len - 1;
  // Catches a range wholly before or after the text, and an empty text, where b has become -1.
  if (b < 0 || b < a) return;
  splice(a, b - a + 1, nullptr, 0);
}

void JString::trunc(int n) {
  // Can only shorten: a negative n or one at or beyond the length changes nothing.
  if (n < 0 || n >= len) return;
  splice(n, len - n, nullptr, 0);
}

// Here b is excluded, and a negative b means the end of the text, unlike in remove(a, b).
void JString::extract(JString const &src, int a, int b) { *this = src(a, b); }

// Overwrites start through end, both included, without changing the length: on "abcdefgh", field 2
// to 5 with "XY" gives "abXY  gh". A longer s is cut at the end of the field. If either position
// is outside the text, nothing is written.
void JString::stompField(int start, int end, JString const &s) {
  if (start < 0 || start >= len || end < 0 || end >= len) return;
  for (int i = start, k = 0; i <= end; ++i, ++k) text[i] = k < s.len ? s.text[k] : L' ';
}

int JString::replaceChar(wchar_t from, wchar_t to) {
  // Writing a 0 would end the text early for searches and comparisons, so 0 is refused on both
  // sides.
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
  // Counting first gives the exact block size and avoids a new block when nothing matches.
  int removed = countChar(ch);
  if (!removed) return 0;
  wchar_t *block = NewBlock(len - removed);
  for (int i = 0, k = 0; i < len; ++i)
    if (text[i] != ch) block[k++] = text[i];
  adopt(block, len - removed);
  return removed;
}

// Keeps the units that pass the test, or with invert those that fail it, and returns how many were
// dropped. The result is gathered in a scratch array as its length is not known beforehand.
int JString::keepChars(CharTest test, bool invert) {
  if (!test || !len) return 0;
  std::unique_ptr<wchar_t[]> kept(new wchar_t[len]);
  int n = 0;
  for (int i = 0; i < len; ++i)
    if ((test(text[i]) != 0) != invert) kept[n++] = text[i];
  int removed = len - n;
  if (removed) *this = fromUnits(kept.get(), n);
  return removed;
}

int JString::countChar(wchar_t ch) const {
  int n = 0;
  for (int i = 0; i < len; ++i)
    if (text[i] == ch) ++n;
  return n;
}

// Subtracts the plain space character alone; tabs and line ends still count.
int JString::nonSpace() const { return len - countChar(L' '); }

// ---- trimming and case --------------------------------------------------------

void JString::keepRange(int a, int b) {
  // Skips the copy when the whole text stays. Callers pass b of 0 or more, because a negative b
  // would mean "to the end" in the substring operator.
  if (a > 0 || b < len) *this = (*this)(a, b);
}

void JString::stripSpaces() {
  // The second scan stops at a, so a text of nothing but white space ends with a == b and becomes
  // empty.
  int a = 0, b = len;
  while (a < b && IsWhite(text[a])) ++a;
  while (b > a && IsWhite(text[b - 1])) --b;
  keepRange(a, b);
}

void JString::stripTrailing() {
  int b = len;
  while (b > 0 && IsWhite(text[b - 1])) --b;
  keepRange(0, b);
}

void JString::stripChar(wchar_t ch) {
  int a = 0, b = len;
  while (a < b && text[a] == ch) ++a;
  while (b > a && text[b - 1] == ch) --b;
  keepRange(a, b);
}

void JString::stripChars(wchar_t const *set) {
  int a = 0, b = len;
  while (a < b && InSet(text[a], set)) ++a;
  while (b > a && InSet(text[b - 1], set)) --b;
  keepRange(a, b);
}

bool JString::beginsWith(JString const &s, bool caseSensitive) const {
  // The length test must come first, as SameUnits reads s.len units from both texts. An empty s
  // matches.
  return len >= s.len && SameUnits(text, s.text, s.len, caseSensitive);
}

bool JString::startsWith(JString const &s) const { return beginsWith(s, true); }

bool JString::endsWith(JString const &s, bool caseSensitive) const {
  return len >= s.len && SameUnits(text + len - s.len, s.text, s.len, caseSensitive);
}

// Removes one occurrence of s from the end and reports whether it was there; on false the text is
// unchanged. skip does the same at the front.
bool JString::trim(JString const &s, bool caseSensitive) {
  if (!endsWith(s, caseSensitive)) return false;
  keepRange(0, len - s.len);
  return true;
}

bool JString::skip(JString const &s, bool caseSensitive) {
  if (!beginsWith(s, caseSensitive)) return false;
  keepRange(s.len, len);
  return true;
}

void JString::toUpper() { toUpper(0); }
void JString::toLower() { toLower(0); }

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
    // White space alone starts a word, so "new YORK-city" becomes "New York-city".
    bool first = i == 0 || IsWhite(text[i - 1]);
    text[i] = static_cast<wchar_t>(first ? std::towupper(text[i]) : std::towlower(text[i]));
  }
}

// ---- searching, substrings, splitting ------------------------------------------
// Searches see the text up to its first 0 unit.

int JString::find(JString const &s) const {
  int n = WideLength(s.text), m = WideLength(text);
  // An empty pattern is found at 0, even in an empty text.
  if (!n) return 0;
  for (int i = 0; i + n <= m; ++i)
    if (!std::wmemcmp(text + i, s.text, n)) return i;
  return -1;
}

int JString::findChar(wchar_t ch) const {
  wchar_t const *p = std::wcschr(text, ch);
  // wcschr would find the terminator for ch 0; that is reported as not found. findLast does the
  // same.
  return ch && p ? static_cast<int>(p - text) : -1;
}

int JString::findLast(wchar_t ch) const {
  wchar_t const *p = std::wcsrchr(text, ch);
  return ch && p ? static_cast<int>(p - text) : -1;
}

// Takes a up to but not including b. A negative b or one past the end means the end, so (2, -1) on
// "abcd" gives "cd"; a crossed or empty range gives an empty text.
JString JString::operator()(int a, int b) const {
  if (a < 0) a = 0;
  if (a > len) a = len;
  if (b < 0 || b > len) b = len;
  return b <= a ? JString() : fromUnits(text + a, b - a);
}

// Replaces the first occurrence and leaves later ones; the free function ReplaceToken handles them
// all. An empty s matches at 0, which puts `with` in front of the text.
JString JString::replace(JString const &s, JString const &with) const {
  int at = find(s);
  if (at < 0) return *this;
  return (*this)(0, at) + with + (*this)(at + WideLength(s.text), -1);
}

JString JString::replaceToken(JString const &s, JString const &with) const { return replace(s, with); }

JArray<JString> JString::split(wchar_t sep, bool strip) const {
  JArray<JString> pieces;
  int start = 0;
  // Runs one step past the last unit to close the final piece. "a,,b" gives "a", "" and "b", and
  // an empty text gives one empty piece.
  for (int i = 0; i <= len; ++i) {
    if (i < len && text[i] != sep) continue;
    JString &piece = pieces.add((*this)(start, i));
    if (strip) piece.stripSpaces();
    start = i + 1;
  }
  return pieces;
}

JArray<JString> JString::splitTokens() const {
  JArray<JString> tokens;
  int i = 0;
  while (i < len) {
    while (i < len && IsWhite(text[i])) ++i;
    int start = i;
    while (i < len && !IsWhite(text[i])) ++i;
    // Runs of white space count as one separator, so unlike split this yields no empty pieces.
    if (i > start) tokens.add((*this)(start, i));
  }
  return tokens;
}

// ---- comparison ---------------------------------------------------------------

bool JString::operator==(JString const &s) const { return CompareUnits(text, s.text) == 0; }
// Null compares as an empty text. Comparison ends at the first 0 unit, so two texts of different
// len can be equal.
bool JString::operator==(wchar_t const *s) const { return CompareUnits(text, s ? s : L"") == 0; }
bool JString::operator==(char const *s) const { return _strcmp(text, s ? s : "") == 0; }
bool JString::operator<(JString const &s) const { return CompareUnits(text, s.text) < 0; }
bool JString::operator<=(JString const &s) const { return CompareUnits(text, s.text) <= 0; }
bool JString::operator>(JString const &s) const { return CompareUnits(text, s.text) > 0; }
bool JString::operator>=(JString const &s) const { return CompareUnits(text, s.text) >= 0; }
int JString::operator-(JString const &s) const { return CompareUnits(text, s.text); }

// ---- formatting -----------------------------------------------------------------

int JString::set(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _vsprint(fmt ? fmt : "", args);
  va_end(args);
  return len;
}

// Wide formats are narrowed, and cut at 1000 units.
int JString::set(wchar_t const *fmt, ...) {
  char narrow[1001];
  int n = 0;
  for (; fmt && fmt[n] && n < 1000; ++n) narrow[n] = NarrowChar(fmt[n]);
  narrow[n] = 0;
  va_list args;
  // va_start needs the last named parameter, so it gets fmt although the narrowed copy is what is
  // formatted.
  va_start(args, fmt);
  _vsprint(narrow, args);
  va_end(args);
  return len;
}

void JString::append(char const *fmt, ...) {
  // Formats into a separate text, so arguments may refer to this one without being changed
  // halfway.
  JString more;
  va_list args;
  va_start(args, fmt);
  more._vsprint(fmt ? fmt : "", args);
  va_end(args);
  *this += more;
}

void JString::_stompField(int start, int end, char const *fmt, va_list args) {
  JString field;
  field._vsprint(fmt ? fmt : "", args);
  stompField(start, end, field);
}

void JString::stompField(int start, int end, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  _stompField(start, end, fmt, args);
  va_end(args);
}

// ---- the binary string form -------------------------------------------------------
// int32 length n, then n + 1 units whose last is the terminator: 0, or 1 when
// the text ends at its first 0 unit.

namespace {
int const MAX_STORED_LENGTH = 1000000;
// Longer texts are measured against the rest of the file before their block
// is made; shorter ones cost less than asking the file system for its size.
int const UNMEASURED_LENGTH = 256;
}

// A text longer than a reader accepts would make the rest of the file
// unreadable: refuse it before anything is written.
void JString::write(JFile &file) const {
  if (len > MAX_STORED_LENGTH)
    throw TavikException(1, "Invalid length=%d in JString::write()\nFile %S offset=%d.", len, &file.getPath(),
                         file.getPos());
  int n = len;
  file.write(&n, 4);
  file.write(text, (len + 1) * sizeof(wchar_t));
}

void JString::read(JFile &file) {
  int n = 0;
  file.read(&n, 4, false);
  // The unsigned comparison rejects negative lengths too: -1 becomes 4294967295.
  if (static_cast<unsigned>(n) > static_cast<unsigned>(MAX_STORED_LENGTH))
    throw TavikException(1, "Invalid length=%d in JString::read()\nFile %S offset=%d.", n, &file.getPath(),
                         file.getPos());
  // A length that the rest of the file cannot hold fails as the read would.
  if (n > UNMEASURED_LENGTH) file.requireBytes((n + 1LL) * static_cast<long long>(sizeof(wchar_t)));
  // An empty text's terminator is read apart: its unit is shared.
  wchar_t *block = NewBlock(n);
  wchar_t terminator = 0;
  // Until adopt below, the new block belongs to this function, so each failing path has to free
  // it. The old text is still in place then.
  try {
    if (n) {
      file.read(block, (n + 1) * sizeof(wchar_t), false);
      terminator = block[n];
      // The stored last unit may be 1, so it is saved for the check and replaced by a real
      // terminator.
      block[n] = 0;
    } else {
      file.read(&terminator, sizeof(wchar_t), false);
    }
  } catch (...) {
    FreeBlock(block);
    throw;
  }
  if (terminator != 0 && terminator != 1) {
    FreeBlock(block);
    throw TavikException(1, "Invalid terminator=%d in JString::read()\nFile \"%S\".",
                         static_cast<int>(terminator), &file.getPath());
  }
  // If the last unit was 1, the text is then cut at its first 0 unit: ten stored units holding
  // "abc" and a 0 end up with length 3.
  adopt(block, n);
  if (terminator == 1) trunc(WideLength(text));
}

// An IOMode other than 1 or 2 transfers nothing.
void JString::IO(JFile &file) {
  if (file.IOMode() == 1)
    read(file);
  else if (file.IOMode() == 2)
    write(file);
}

// ---- JStringBuff --------------------------------------------------------------------

namespace {
int const BUFF_START_UNITS = 128;
}

// The buffer comes from Malloc, not new[], because verifyBuffer resizes it with Realloc and the
// destructor releases it with Free.
JStringBuff::JStringBuff()
    : buffer(static_cast<wchar_t *>(Malloc(BUFF_START_UNITS * sizeof(wchar_t)))), capacity(BUFF_START_UNITS),
      count(0), mark(0) {
  if (!buffer) throw std::bad_alloc();
}

JStringBuff::~JStringBuff() { Free(buffer); }

// On failure the buffer and its contents stay as they were.
void JStringBuff::verifyBuffer(int n) {
  if (capacity >= n) return;
  // Doubling in 64 bits cannot overflow for an int request: capacity 128 and a need of 300 give
  // 512. The result is then capped at INT_MAX.
  long long grown = capacity > 0 ? capacity : 1;
  while (grown < n) grown *= 2;
  if (grown > INT_MAX) grown = INT_MAX;
  if (static_cast<unsigned long long>(grown) > SIZE_MAX / sizeof(wchar_t)) throw std::bad_alloc();
  void *bigger = Realloc(buffer, static_cast<size_t>(grown) * sizeof(wchar_t));
  // The member is assigned after this test, since a failed Realloc leaves the old block valid and
  // still owned.
  if (!bigger) throw std::bad_alloc();
  buffer = static_cast<wchar_t *>(bigger);
  capacity = static_cast<int>(grown);
}

void JStringBuff::reserveMore(int n) {
  // Tested by subtraction because count + n could overflow.
  if (n > INT_MAX - count) throw std::bad_alloc();
  verifyBuffer(count + n);
}

// p must not point into this buffer: growing may move the contents and leave p dangling.
void JStringBuff::append(wchar_t const *p, int n) {
  if (n <= 0 || !p) return;
  reserveMore(n);
  std::memcpy(buffer + count, p, n * sizeof(wchar_t));
  count += n;
}

void JStringBuff::append(char const *p, int n) {
  if (n <= 0 || !p) return;
  reserveMore(n);
  for (int i = 0; i < n; ++i) buffer[count + i] = WidenChar(p[i]);
  count += n;
}

JStringBuff &JStringBuff::operator+=(wchar_t const *p) {
  append(p, WideLength(p));
  return *this;
}

JStringBuff &JStringBuff::operator+=(char const *p) {
  append(p, NarrowLength(p));
  return *this;
}

JStringBuff &JStringBuff::operator+=(JString const &s) {
  // Appends by length, so 0 units inside s are kept, unlike with the plain pointer forms, which
  // stop at the first.
  append(static_cast<wchar_t *>(s), s.length());
  return *this;
}

JStringBuff &JStringBuff::operator+=(JString const *s) {
  if (s) *this += *s;
  return *this;
}

JStringBuff &JStringBuff::operator+=(wchar_t ch) {
  reserveMore(1);
  buffer[count++] = ch;
  return *this;
}

// Pads the units from mark to the end up to width; a field already that wide is left as it is.
// With "abc", width 5 and right justification, the field moves up by 2 and two fill units go in
// front.
void JStringBuff::padField(int width, wchar_t ch, bool leftJustify) {
  int field = count - mark;
  if (field >= width) return;
  int pad = width - field;
  reserveMore(pad);
  if (leftJustify) {
    for (int i = 0; i < pad; ++i) buffer[count + i] = ch;
  } else {
    // The ranges can overlap when the field is longer than the padding, hence memmove.
    std::memmove(buffer + mark + pad, buffer + mark, field * sizeof(wchar_t));
    for (int i = 0; i < pad; ++i) buffer[mark + i] = ch;
  }
  count += pad;
}

// The units are copied, so the buffer can go on growing afterwards.
JString JStringBuff::toString() const { return JString::fromUnits(buffer, count); }

// One log call for the whole line, so other threads' lines do not cut into it.
void JStringBuff::print() const {
  JStringBuff line;
  line += L'\'';
  line.append(buffer, count);
  line += L"'\n";
  JString text = line.toString();
  LogPrintf("%S", &text);
}

// ---- free functions on texts ------------------------------------------------------------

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

// Puts a carriage return before each line feed, so "a", LF, "b" becomes four units.
JString InsertLF(JString const &s) {
  JStringBuff out;
  for (int i = 0; i < s.length(); ++i) {
    if (s[i] == 10) out += static_cast<wchar_t>(13);
    out += s[i];
  }
  return out.toString();
}

// Every non-overlapping occurrence, left to right, in one pass.
int ReplaceToken(JString &text, JString const &s, JString const &with) {
  int n = s.length();
  // An empty s would match without advancing i, and the loop would not end.
  if (!n) return 0;
  wchar_t const *units = text;
  JStringBuff out;
  int replaced = 0, i = 0;
  while (i < text.length()) {
    // Matching resumes after the replaced piece and inserted text is not searched again: replacing
    // "aa" by "b" in "aaa" gives "ba" and returns 1.
    if (i + n <= text.length() && !std::wmemcmp(units + i, static_cast<wchar_t *>(s), n)) {
      out += with;
      i += n;
      ++replaced;
    } else {
      out += units[i++];
    }
  }
  // Assigned last, because `units` points into the old text throughout the loop.
  if (replaced) text = out.toString();
  return replaced;
}

int LookupIndex(JArray<JString> const &list, JString const &s) {
  for (int i = 0; i < list.count; ++i)
    if (list[i] == s) return i;
  return -1;
}

// Returns the number of characters copied, without the terminator; a result below the length of s
// means the text was cut.
int _SafeCopy(char *dst, JString const &s, int size) {
  if (!dst || size <= 0) return 0;
  int n = s.length() < size - 1 ? s.length() : size - 1;
  for (int i = 0; i < n; ++i) dst[i] = NarrowChar(s[i]);
  dst[n] = 0;
  return n;
}

int _SafeCopy(char *dst, char const *src, int size) {
  if (!dst || size <= 0) return 0;
  int n = 0;
  for (; src && src[n] && n < size - 1; ++n) dst[n] = src[n];
  dst[n] = 0;
  return n;
}

// Widens b by the same WidenChar as the constructors, so a text built from a narrow string
// compares equal to it. The result is the difference of the first unequal units, not just a sign.
int _strcmp(wchar_t const *a, char const *b) {
  if (!a) a = L"";
  if (!b) b = "";
  for (;; ++a, ++b) {
    int ua = static_cast<unsigned short>(*a), ub = static_cast<unsigned short>(WidenChar(*b));
    if (ua != ub) return ua - ub;
    if (!ua) return 0;
  }
}

// ---- small predicates on narrow texts -------------------------------------------------

bool HasLower(char const *s) {
  // The cast matters: islower is undefined for a negative char value. The other classification
  // calls below do the same.
  for (; s && *s; ++s)
    if (std::islower(static_cast<unsigned char>(*s))) return true;
  return false;
}

bool HasUpper(char const *s) {
  for (; s && *s; ++s)
    if (std::isupper(static_cast<unsigned char>(*s))) return true;
  return false;
}

int FirstChar(char const *s, char const *set) {
  for (int i = 0; s && s[i]; ++i)
    if (InSet(s[i], set)) return i;
  return -1;
}

int strcount(char const *s, char const *set) {
  int n = 0;
  for (; s && *s; ++s)
    if (InSet(*s, set)) ++n;
  return n;
}

bool strlast(char const *s, char const *set) {
  int n = NarrowLength(s);
  return n > 0 && InSet(s[n - 1], set);
}

int strip_spaces(char *s) {
  if (!s) return 0;
  int a = 0, b = NarrowLength(s);
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  // Source and target overlap when leading spaces are dropped, so this must be memmove. The text
  // never grows, and its new length is returned.
  std::memmove(s, s + a, b - a);
  s[b - a] = 0;
  return b - a;
}

// ---- thousands separators -----------------------------------------------------------------

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A ',' right of the characters 4, 7, 10, ... counted from the right end of
// the first `partLength` characters; a non-digit there gets none, and
// `stopAtNonDigit` ends the insertion there. Stops when the text would no
// longer fit in `size` bytes with its terminator.
void InsertSeparators(char *text, int size, int partLength, bool stopAtNonDigit) {
  int length = NarrowLength(text);
  // Works from the right, so an insertion does not shift the positions still to come: "1234567"
  // becomes "1234,567" at k = 4 and "1,234,567" at k = 7.
  for (int k = 4; k <= partLength; k += 3) {
    int at = partLength - k;
    if (!IsDigit(text[at])) {
      if (stopAtNonDigit) return;
      continue;
    }
    // Room is needed for the present text, one comma and the terminator. With size 9, "1234567"
    // gets its first comma and then stops as "1234,567".
    if (length + 2 > size) return;
    std::memmove(text + at + 2, text + at + 1, length - at); // moves the terminator too
    text[at + 1] = ',';
    ++length;
  }
}
} // namespace

void InsertCommas(char *digits, int size) {
  if (!digits) return;
  InsertSeparators(digits, size, NarrowLength(digits), false);
}

void InsertFloatCommas(char *number, int size) {
  if (!number) return;
  // Grouping covers just the leading signs and digits, so "1234.5678" becomes "1,234.5678".
  // Stopping at a non-digit keeps a comma from following the sign: "-123456" gives "-123,456".
  int part = 0;
  while (number[part] && (IsDigit(number[part]) || number[part] == '+' || number[part] == '-')) ++part;
  InsertSeparators(number, size, part, true);
}

// ---- the fixed-width field parser ------------------------------------------------------------

namespace {
int const MAX_SPLIT_FIELD = 1023;

bool IsSplitLetter(char c) { return std::strchr("Sscduf", c) != nullptr && c; }

// args is a reference so that the argument taken here is also consumed for the caller. The letter
// and size must match the pointer type that was passed, since nothing can check it.
void StoreField(char letter, char size, char const *field, va_list &args) {
  switch (letter) {
  case 'S': *va_arg(args, JString *) = field; break;
  // The target needs room for the field and its terminator, up to 1024 bytes for the widest field.
  case 's': std::strcpy(va_arg(args, char *), field); break;
  case 'c': *va_arg(args, char *) = field[0]; break;
  case 'd':
    // An empty field or one without digits stores 0, as strtoll reports no error here.
    if (size == 'H')
      *va_arg(args, long long *) = std::strtoll(field, nullptr, 10);
    else if (size == 'l')
      *va_arg(args, long *) = static_cast<long>(std::strtoll(field, nullptr, 10));
    else
      *va_arg(args, int *) = static_cast<int>(std::strtoll(field, nullptr, 10));
    break;
  case 'u':
    if (size == 'l')
      *va_arg(args, unsigned long *) = static_cast<unsigned long>(std::strtoull(field, nullptr, 10));
    else
      *va_arg(args, unsigned int *) = static_cast<unsigned int>(std::strtoull(field, nullptr, 10));
    break;
  case 'f': *va_arg(args, double *) = std::strtod(field, nullptr); break;
  }
}
} // namespace

// Cuts data into fields by width, not by separators: "20240131" with "%4d%2d%2d" stores 2024, 1
// and 31 and returns 3. When the data runs out, the remaining fields are empty but still stored
// and counted.
int _splitf(char const *data, char const *fmt, va_list args) {
  if (!data || !fmt) return 0;
  va_list ap;
  va_copy(ap, args);
  int made = 0;
  char field[MAX_SPLIT_FIELD + 1];
  for (char const *f = fmt; *f; ++f) {
    if (*f != '%' || f[1] == '%') {
      if (*f == '%') ++f; // "%%" meets one '%'
      // A literal must match exactly. A mismatch returns 0 even though earlier fields may already
      // be stored. The end of data also fails here, so data does not move past its terminator.
      if (*data != *f) {
        va_end(ap);
        return 0;
      }
      ++data;
      continue;
    }
    ++f;
    // Without a width a conversion takes one character. With '*' the width comes from the
    // arguments, ahead of the target pointer.
    int width = 1;
    if (*f == '*') {
      width = va_arg(ap, int);
      ++f;
    } else if (IsDigit(*f)) {
      width = 0;
      for (; IsDigit(*f); ++f)
        if (width < INT_MAX / 10) width = width * 10 + (*f - '0');
    }
    char size = 0;
    // The test of *f is needed because strchr would accept the terminator and f would step past
    // the format.
    if (*f && std::strchr("HlhL", *f)) size = *f++;
    char letter = *f;
    if (!letter) break; // the format ends inside a conversion
    // The field is consumed whole; only its first 1023 characters are kept.
    int taken = 0;
    while (taken < width && data[taken]) ++taken;
    int kept = taken < MAX_SPLIT_FIELD ? taken : MAX_SPLIT_FIELD;
    std::memcpy(field, data, kept);
    field[kept] = 0;
    data += taken;
    ++made;
    // An unknown letter or the size 'h' consumes its field and counts it, but takes no target
    // pointer from the arguments.
    if (!IsSplitLetter(letter))
      ErrorBox(ERRCODE(1, 1027), "Unknown case '%c' in JString::_vsprint().", letter);
    else if (size != 'h')
      StoreField(letter, size, field, ap);
  }
  va_end(ap);
  return made;
}

int splitf(char const *data, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int made = _splitf(data, fmt, args);
  va_end(args);
  return made;
}
