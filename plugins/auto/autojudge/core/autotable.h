// The tables of the automatic analysis's dialogs: a bordered table of a number
// of rows shown, whose first column is the row number drawn as a button.
#pragma once
#include <tavik/jtablewin.h>
#include <initializer_list>

struct AutoColumn {
  wchar_t const *title;
  int width;
  int align; // 0 centre, 1 left (as the table would), 2 right
};

inline JTableWin *MakeAutoTable(JWindow *parent, int rows, TableMode mode, bool insert,
                                std::initializer_list<AutoColumn> columns) {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, rows);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, mode);
  if (insert) args.add(WA_ALLOW_INSERT, true);
  JTableWin *table = MakeTableWin(parent, &args);
  bool first = true;
  for (AutoColumn const &c : columns) {
    if (first) table->addCol(JString(c.title), COL_BUTTON, 1, COL_WIDTH, c.width, COL_ALIGN, c.align);
    else table->addCol(JString(c.title), COL_WIDTH, c.width, COL_ALIGN, c.align);
    first = false;
  }
  return table;
}
