// What the page cell files share.
#pragma once
#include <veld200/pagecells.h>
#include <sampleio/datatree.h>
#include <tavik/jrangebtn.h>
#include <cstdarg>

namespace veld200pages {

wchar_t const DEGREE_SIGN = 0x00B0;

PageOutcome Changed(bool refresh = true);
PageOutcome Refused(bool error, ERRCODE code, char const *fmt, ...);
CellLook Grey(JString const &text);
// White on red when the check failed.
void MarkInvalid(CellLook &l, bool ok);
bool ValidSlot(int slot);
bool ValidCoil(int coil);
JString Number(int n);

// One step of the click rule; true when the value changed.
template <class T> bool StepBy(T &value, T lo, T hi, T step, CellClick const &click, bool wrap) {
  T before = value;
  StepValueBy(value, lo, hi, step, click.direction(), click.modifiers, wrap);
  return value != before;
}

} // namespace veld200pages
