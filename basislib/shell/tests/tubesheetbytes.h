// A small component model for the tubesheet map's tests: rows 1 to 3 and
// columns 1 to 3 of tubes at (column, row), one square-pitch group.
#pragma once
#include <component/steamgen.h>

inline void SmallTubesheet(SteamGen &m, bool withoutCenter = false) {
  m = SteamGen();
  TubeGroup g;
  g.pitch = 1.0;
  g.tube_od = 0.5;
  g.tube_id = 0.4;
  g.setSquarePitch();
  m.tube_groups.add(g);
  m.row_name = L"ROW";
  m.col_name = L"COL";
  m.xorient = 1;
  m.yorient = 1;
  for (short row = 1; row <= 3; ++row)
    for (short col = 1; col <= 3; ++col) {
      if (withoutCenter && row == 3 && col == 2) continue;
      Tube t(row, col, 0);
      t.center = JPoint<float>(col, row);
      t.sym_color = RGB(0, 0, 160);
      m.tubes.add(t);
    }
  m.computeLimits();
  m.max_width = 3;
  m.last_selected = -1;
}
