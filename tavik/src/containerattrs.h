// The attributes that the grid, the row/column table and the row pack read
// alike: counts, gaps and outer margins; a margin still not set afterwards
// takes the gap of its direction.
#pragma once
#include <tavik/jarglist.h>

struct ContainerFields {
  int *numRow;      // null: not read (the row pack)
  int *numCol;
  int *rowsFixed;
  bool *alignRight; // null: not read (grid and table)
  int &left, &right, &top, &bottom;
  int &marginWidth, &marginHeight;
};

void ReadContainerAttributes(JArgList *list, ContainerFields const &f);
