// Text macros: JMacro, a list of "[NAME]" macros with values that reports and
// print titles put into their texts, and ReplaceMacros, which puts the values
// of environment variables into configured paths ("[TOLVARAN_DIR]\bin\").
#pragma once
#include <tavik/jstring.h>

class TAVIK_API JMacroEntry {
public:
  JString name; // with its brackets, as "[CUR DATE]"
  JString value;

  JMacroEntry() {}
  JMacroEntry(JString const &name, JString const &value) : name(name), value(value) {}

  // "[" + the text in upper case + "]", brackets already there kept.
  void setName(JString const &text);
  JString bareName() const;
  // Entries are told apart by identity, as the list's removeItem needs.
  bool operator==(JMacroEntry const &other) const { return this == &other; }
};

class TAVIK_API JMacro : public JArray<JMacroEntry> {
public:
  explicit JMacro(bool withTime = false);

  int numEntry() const { return count; }
  // Sets the value of the entry with exactly this name, or appends one.
  void set(JString const &name, char const *format, ...);
  // The built-in date and time macros, from one reading of the clock.
  void setTime();
  // The entry named "[name]" (exact, case-sensitive).
  bool lookupValue(JString const &name, JMacroEntry *out) const;
  // The text with every macro replaced, repeating passes so that values which
  // hold macro names are expanded too, up to `passes` levels.
  JString execute(JString const &text, int passes) const;
  // Adds the entries of `other` whose names are new here; existing values stay.
  void merge(JMacro const &other);
  JMacro &operator+=(JMacro const &other) {
    merge(other);
    return *this;
  }
  void sort();
  void IO(JFile &file);
};

// Both lists' entries, a's first; names found in both are kept twice.
TAVIK_API JMacro operator+(JMacro const &a, JMacro const &b);
// Orders entries by name, ordinal and case-sensitive: -1, 0 or 1.
TAVIK_API int cmp_macro(JMacroEntry const *a, JMacroEntry const *b);

// Replaces every "[NAME]" by the value of the environment variable NAME and
// throws TavikException (kind 1) when the variable is not set. A '[' without
// its ']' drops the rest of the text.
TAVIK_API JString ReplaceMacros(wchar_t const *src);
// The same into a caller's buffer of `size` units. A result that does not fit
// is refused with a TavikException (a cut path would name another file); the
// buffer then holds an empty text.
TAVIK_API void ReplaceMacros(wchar_t const *src, wchar_t *dst, int size);
template <size_t N> void ReplaceMacros(wchar_t const *src, wchar_t (&dst)[N]) {
  ReplaceMacros(src, dst, static_cast<int>(N));
}
