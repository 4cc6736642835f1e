// What the text listings share: the file they are written to, whole or not
// at all, and the bar of dashes that frames their tables.
#pragma once
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jsafestore.h>

// "# " and width dashes on a line of their own.
inline void PrintBar(JFile &f, int width) {
  JString dashes(width, L'-');
  f.print("# %S\n", &dashes);
}

// Writes a text file through write(JFile &) beside its target, which it
// replaces once complete; a failure shows the box with the code and gives
// false. written gets the file's full path.
template <class Write> bool WriteListing(JString const &path, ERRCODE code, Write write, JString *written = nullptr) {
  try {
    JSafeStore out(path);
    out.open(L"w");
    write(out.file());
    out.commit();
    if (written) *written = out.getTarget();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(code, "Could not print Virtex config.");
    return false;
  }
}
