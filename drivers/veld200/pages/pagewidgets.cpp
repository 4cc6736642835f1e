/*
 * Builds framed grids, check boxes and tables for the pages, and turns raw table mouse events into
 * clicks the cell logic can use. The functions keep no state between calls; each works on the
 * parent, table or event it is given.
 */
#include "pagewidgets.h"
#include <tavik/jbutton.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

namespace veld200widgets {

JToggleButton *CheckBox(JWindow *parent, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  return MakeToggleButton(parent, &args, label);
}

JWindow *FramedColumn(JWindow *parent, char const *title, int columns) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", title);
  JArgList args;
  args.add(WA_NUM_GRID_COL, columns);
  return MakeGrid(frame, &args);
}

JString Titled(char const *fmt, int n) {
  JString t;
  t.set(fmt, n);
  return t;
}

void AddSliceColumn(JTableWin *t, int kind, Veld200ViewOptions const &view) {
  bool number = kind == SLICE_FREQ || kind == SLICE_PHASE || kind == SLICE_GAIN || kind == SLICE_COMP_PHASE ||
                kind == SLICE_COMP_GAIN;
  t->addCol(SliceColumnTitle(kind), COL_WIDTH, SliceColumnWidth(kind, view), COL_ALIGN, number ? 2 : 0);
}

// The arguments come by value, so make can extend them without touching the caller's list. The
// holder starts at a nominal size and gets its real one once the table's is known.
JWindow *TitlelessTable(JWindow *parent, JArgList tableArgs,
                        std::function<JTableWin *(JWindow *holder, JArgList *args)> const &make) {
  JArgList holderArgs;
  holderArgs.add(WA_WIDTH, 10);
  holderArgs.add(WA_HEIGHT, 10);
  JWindow *holder = MakeWindow(parent, &holderArgs);
  JTableWin *t = make(holder, &tableArgs);
  t->configure(false);
  // The table's last title line stays as the line above its first row.
  int hidden = (t->Height() - t->height()) / 2 + t->getTitleHeight() - 1;
  // With an outer height of 104, an inner height of 100 and titles 30 high, hidden is 2 + 30 - 1 =
  // 31: the table moves up by 31 and the holder is 73 high.
  t->move(0, -hidden, t->Width(), t->Height());
  holder->resize(t->Width(), t->Height() - hidden);
  return holder;
}

bool ClickOf(JTableWin *t, MouseEvent const *e, int col, CellClick &click) {
  if (!e) return false;
  bool press = (e->kind & Event::MOUSE_PRESS) != 0, release = (e->kind & Event::MOUSE_RELEASE) != 0;
  // Equal flags mean neither or both are set, and neither case is a single press or release. On
  // every false return click is left as it was.
  if (press == release) return false;
  if (e->kind & Event::MOUSE_LEFT)
    click.button = CellClick::LEFT;
  else if (e->kind & Event::MOUSE_RIGHT)
    click.button = CellClick::RIGHT;
  else if (e->kind & Event::MOUSE_MIDDLE)
    click.button = CellClick::MIDDLE;
  else
    return false;
  click.release = release;
  click.modifiers = e->modifiers;
  int position = t->XtoCellCol(col, e->point.x + t->getScrollOffset());
  // A negative position counts as the rightmost character.
  click.charFromRight = position < 0 ? 0 : position;
  return true;
}

int ShowPopup(HMENU menu, JWindow *window, JPOINT const &at) { return PopupMenuEx(menu, at, window); }

} // namespace veld200widgets
