/*
 * Wraps scroll bar operations in plain functions, so that callers can work a bar with only the
 * forward declaration of JScrollBar; MakeTableBar may give null, which must not reach the
 * functions that act on the bar.
 */
#include "tablebars.h"
#include <tavik/jtablewin.h>
#include <tavik/jscrollbar.h>

JScrollBar *MakeTableBar(JWindow *parent, bool vertical) {
  JArgList args;
  args.add(WA_ORIENTATION, vertical ? 1 : 0);
  return MakeScrollBar(parent, &args);
}
void AddTableBarHandler(JScrollBar *bar, JTableWin *table) {
  bar->addEventHandler(new ScrollBarHandler<JTableWin>(table, &JTableWin::scrollBarHandler));
}
void SetTableBarRange(JScrollBar *bar, int min, int max) { bar->setRange(min, max); }
void SetTableBarPage(JScrollBar *bar, int page) { bar->setPageSize(page); }
void SetTableBarValue(JScrollBar *bar, int value, bool notify) { bar->setCurVal(value, notify); }
int TableBarValue(JScrollBar *bar) { return bar->getCurVal(); }
JWindow *TableBarWindow(JScrollBar *bar) { return bar; }
