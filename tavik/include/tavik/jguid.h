// JGUID: a GUID in the Windows layout, with its braces text form.
#pragma once
#include <tavik/jstring.h>

class TAVIK_API JGUID {
public:
  GUID guid;

  JGUID() : guid() {}
  JGUID(GUID const &g) : guid(g) {}
  // A text that is no GUID is a programming error: the program ends.
  explicit JGUID(wchar_t const *text);

  JString getString() const;
  bool operator==(JGUID const &other) const { return IsEqualGUID(guid, other.guid) != 0; }
  bool operator!=(JGUID const &other) const { return !(*this == other); }
  operator GUID const &() const { return guid; }
};
