// Defect codes as the defect list tests put them into lists.
#pragma once
#include <basislib/defectlist.h>

inline Defect Code(wchar_t const *name, int required = -1, bool pop = true, bool fly = false) {
  Defect d;
  d.name = name;
  d.required = required;
  d.pop = pop;
  d.fly = fly;
  return d;
}
