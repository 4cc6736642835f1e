/*
 * Copies the recognised attributes of a list into a container's own fields, then fills the margins
 * from the gaps; a later entry overrides an earlier one.
 */
#include "containerattrs.h"
#include <tavik/jgrid.h>

void ReadContainerAttributes(JArgList *list, ContainerFields const &f) {
  for (int i = 0; list && i < list->numArg(); ++i) {
    int id = list->attr(i);
    int v = list->val(i);
    // The test of numRow also stands for rowsFixed, so a caller that passes a count must pass
    // rowsFixed too.
    if (id == WA_NUM_GRID_ROW && f.numRow) {
      *f.numRow = v;
      *f.rowsFixed = 1;
    } else if (id == WA_NUM_GRID_COL && f.numCol) {
      *f.numCol = v;
      *f.rowsFixed = 0;
    } else if (id == WA_ALIGN_RIGHT && f.alignRight)
      *f.alignRight = static_cast<bool>(list->val(i));
    else if (id == WA_LEFT_MARGIN)
      f.left = v;
    else if (id == WA_RIGHT_MARGIN)
      f.right = v;
    else if (id == WA_TOP_MARGIN)
      f.top = v;
    else if (id == WA_BOTTOM_MARGIN)
      f.bottom = v;
    else if (id == WA_MARGIN_WIDTH)
      f.marginWidth = v;
    else if (id == WA_MARGIN_HEIGHT)
      f.marginHeight = v;
    else if (id == WA_OUTER_MARGINS)
      f.left = f.right = f.top = f.bottom = v;
  }
  // Done after the loop so that a gap may follow the margins in the list: with marginWidth 4 and a
  // left margin of 10, left stays 10 and right becomes 4.
  if (f.left == MARGIN_NOT_SET) f.left = f.marginWidth;
  if (f.right == MARGIN_NOT_SET) f.right = f.marginWidth;
  if (f.top == MARGIN_NOT_SET) f.top = f.marginHeight;
  if (f.bottom == MARGIN_NOT_SET) f.bottom = f.marginHeight;
}
