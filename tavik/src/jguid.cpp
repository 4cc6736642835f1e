/*
 * Converts COM identifiers to and from their text form, and treats a failure in either direction
 * as fatal.
 */
#include <tavik/jguid.h>
#include <objbase.h>

JGUID::JGUID(wchar_t const *text) : guid() {
  if (!text || FAILED(IIDFromString(const_cast<wchar_t *>(text), &guid)))
    Fatal(__FILE__, __LINE__, "JGUID(string='%U' failed", text ? text : L"");
}

JString JGUID::getString() const {
  wchar_t text[64] = {};
  if (!StringFromGUID2(guid, text, 64)) Fatal(__FILE__, __LINE__, "StringFromGUID2 failed");
  return JString(text);
}
