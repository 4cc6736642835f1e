/*
 * Replaces bracketed names in text, from two separate sources. A macro list holds name and value
 * pairs, can be filled with the current date and time, merged, sorted and stored in a file, and is
 * applied to a text in one or more passes. The free functions at the end use environment variables
 * instead and make a single scan. They throw on an unset variable, whereas a list leaves names it
 * does not hold as they are.
 */
#include <tavik/jmacro.h>
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// A list whose values name each other can double the text on every pass;
// expansion stops growing it beyond what any text of the system may hold.
int const MAX_EXPANDED_LENGTH = 1000000;

// Smallest stored entry: its version and two empty texts (length and terminator).
int const MIN_STORED_ENTRY = 4 + 2 * (4 + 2);

struct BuiltIn {
  char const *name;
  char const *format;
};

// Each format is applied to a pointer to a JDateTime, the one argument that setTime passes.
BuiltIn const BUILT_INS[] = {
    {"[CUR MONTH]", "%{%m}t"},  {"[CUR MONTH NAME]", "%{%B}t"}, {"[CUR MONTH ABBR]", "%{%b}t"},
    {"[CUR DAY]", "%{%d}t"},    {"[CUR YEAR]", "%{%Y}t"},       {"[CUR HOUR]", "%{%H}t"},
    {"[CUR MINUTE]", "%{%M}t"}, {"[CUR SECOND]", "%{%S}t"},     {"[CUR DATE]", "%{%m/%d/%Y}t"},
    {"[CUR TIME]", "%{%X}t"},   {"[CUR DATETIME]", "%t"},
};

// Searches only the first limit entries, which lets merge leave out those it has just added
// itself.
int FindName(JMacro const &list, JString const &name, int limit) {
  for (int i = 0; i < limit; ++i)
    if (list[i].name == name) return i;
  return -1;
}

std::wstring EnvironmentValue(std::wstring const &name) {
  std::vector<wchar_t> value(64);
  for (;;) {
    // An empty variable also returns 0, so the error code alone tells it from an unset one. It is
    // cleared first because an older error could still be standing.
    SetLastError(ERROR_SUCCESS);
    DWORD n = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
      throw TavikException(1, "GetEnvironmentVariable(%U) failed.", name.c_str());
    // On success the call returns the length without the terminator, otherwise the size needed
    // with it. A value of 100 characters first gives 101, the buffer grows to 101, and the next
    // call returns 100.
    if (n < value.size()) return std::wstring(value.data(), n);
    value.resize(n); // it grew or was longer than the first guess
  }
}

} // namespace

// JMacroEntry

void JMacroEntry::setName(JString const &text) {
  // Names are kept in upper case with one pair of brackets: "cur day" and "[Cur Day]" both become
  // "[CUR DAY]".
  name = text.firstChar() == L'[' ? JString() : JString("[");
  name += ToUpper(text);
  if (text.lastChar() != L']') name += L']';
}

JString JMacroEntry::bareName() const {
  if (name.length() < 2) return JString();
  JString bare(name.length() - 2, 0);
  std::memcpy(static_cast<wchar_t *>(bare), static_cast<wchar_t *>(name) + 1, bare.length() * sizeof(wchar_t));
  return bare;
}

// JMacro

JMacro::JMacro(bool withTime) {
  if (withTime) setTime();
}

void JMacro::set(JString const &name, char const *format, ...) {
  JString value;
  va_list args;
  va_start(args, format);
  value._vsprint(format, args);
  va_end(args);
  int i = FindName(*this, name, count);
  if (i >= 0)
    items[i].value = value;
  else
    add(JMacroEntry(name, value));
}

void JMacro::setTime() {
  // The clock is read once for all entries, so that they agree; separate readings could pair an
  // old minute with a new second.
  JDateTime now;
  for (auto const &macro : BUILT_INS) set(JString(macro.name), macro.format, &now);
}

// Expects the name without brackets. The output entry is written only when the name is found.
bool JMacro::lookupValue(JString const &name, JMacroEntry *out) const {
  JString bracketed;
  bracketed.set("[%S]", &name);
  int i = FindName(*this, bracketed, count);
  if (i < 0) return false;
  *out = items[i];
  return true;
}

JString JMacro::execute(JString const &text, int passes) const {
  JString result(text);
  // Entries are applied in list order, so a value naming a later entry is resolved in the same
  // pass, while one naming an earlier entry needs another. With [A] = "[B]" and [B] = "x", "[A]"
  // takes one pass if [A] is listed first and two if [B] is.
  for (int pass = 0; pass < passes && count > 0; ++pass) {
    int replaced = 0;
    for (int i = 0; i < count && result.length() <= MAX_EXPANDED_LENGTH; ++i)
      replaced += ReplaceToken(result, items[i].name, items[i].value);
    // Stops early when a pass changed nothing. The limit is tested after a replacement, so the
    // result can be longer than the limit.
    if (!replaced || result.length() > MAX_EXPANDED_LENGTH) break;
  }
  return result;
}

void JMacro::merge(JMacro const &other) {
  // Names already in the list keep their own value. The count is fixed beforehand, so a name that
  // occurs twice in the other list is added twice.
  int before = count;
  int incoming = other.count; // other may be this list
  for (int i = 0; i < incoming; ++i)
    if (FindName(*this, other[i].name, before) < 0) add(JMacroEntry(other[i]));
}

JMacro operator+(JMacro const &a, JMacro const &b) {
  JMacro sum(a);
  // Unlike merge, this keeps duplicates. Entries of the first list come first, so lookupValue
  // finds theirs.
  for (int i = 0; i < b.count; ++i) sum.add(JMacroEntry(b[i]));
  return sum;
}

int cmp_macro(JMacroEntry const *a, JMacroEntry const *b) {
  if (a->name < b->name) return -1;
  return b->name < a->name ? 1 : 0;
}

void JMacro::sort() { JArray<JMacroEntry>::sort(&cmp_macro); }

void JMacro::IO(JFile &file) {
  int version = 1;
  int n = count;
  file.IO(&version);
  file.IO(&n);
  if (file.IOMode() == 1) {
    // A count that the rest of the file cannot hold is a damaged or foreign file.
    int pos = file.getPos();
    // Dividing the remaining bytes avoids the overflow that multiplying a huge count could cause.
    // With 160 bytes left, at most 10 entries of 16 bytes are accepted.
    if (n < 0 || n > (file.getSize() - pos) / MIN_STORED_ENTRY)
      throw TavikException(1, "Invalid macro count=%d in JMacro::IO()\nFile %S offset=%d.", n, &file.getPath(),
                           pos);
    // Filled aside, so that a read that fails part-way leaves the list as it was.
    JMacro read;
    read.resize(n, true);
    for (int i = 0; i < n; ++i) {
      int entryVersion = 1;
      file.IO(&entryVersion);
      read[i].name.IO(file);
      read[i].value.IO(file);
    }
    *this = read;
  } else if (file.IOMode() == 2) {
    for (int i = 0; i < count; ++i) {
      int entryVersion = 1;
      file.IO(&entryVersion);
      items[i].name.IO(file);
      items[i].value.IO(file);
    }
  }
}

// ReplaceMacros

JString ReplaceMacros(wchar_t const *src) {
  std::wstring out;
  for (wchar_t const *p = src ? src : L""; *p; ++p) {
    if (*p != L'[') {
      out += *p;
      continue;
    }
    wchar_t const *close = std::wcschr(p + 1, L']');
    if (!close) break; // an unclosed name drops the rest
    out += EnvironmentValue(std::wstring(p + 1, close));
    // Continues after the closing bracket, so brackets inside an inserted value are not expanded
    // again.
    p = close;
  }
  return JString(out.c_str());
}

void ReplaceMacros(wchar_t const *src, wchar_t *dst, int size) {
  // Emptied first, so that the caller holds a valid string even when one of the throws below
  // happens.
  if (dst && size > 0) dst[0] = 0;
  JString result = ReplaceMacros(src);
  // The terminator needs a place too: a size of 10 takes at most 9 characters.
  if (!dst || result.length() >= size)
    throw TavikException(1, "\"%U\" is longer than %d characters after its macros are replaced.", src,
                         size > 0 ? size - 1 : 0);
  std::memcpy(dst, static_cast<wchar_t *>(result), (result.length() + 1) * sizeof(wchar_t));
}
