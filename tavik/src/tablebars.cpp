#include "tablebars.h"
#include <tavik/jtablewin.h>
#if __has_include(<tavik/jscrollbar.h>)
#include <tavik/jscrollbar.h>
#define TABLE_HAS_SCROLLBAR 1
#endif

#ifdef TABLE_HAS_SCROLLBAR
JScrollBar *MakeTableBar(JWindow *parent, bool vertical) {
  JArgList args;
  args.add(WA_ORIENTATION, vertical ? 1 : 0);
  return MakeScrollBar(parent, &args);
}
void AddTableBarHandler(JScrollBar *bar, JTableWin *table) {
  bar->addEventHandler(new MemberEventHandler<JTableWin, ScrollBarEvent>(table, &JTableWin::scrollBarHandler));
}
void SetTableBarRange(JScrollBar *bar, int min, int max) { bar->setRange(min, max); }
void SetTableBarPage(JScrollBar *bar, int page) { bar->setPageSize(page); }
void SetTableBarValue(JScrollBar *bar, int value, bool notify) { bar->setCurVal(value, notify); }
int TableBarValue(JScrollBar *bar) { return bar->getCurVal(); }
int TableBarMax(JScrollBar *bar) { return bar->getMaxVal(); }
JWindow *TableBarWindow(JScrollBar *bar) { return bar; }
#else
JScrollBar *MakeTableBar(JWindow *, bool) { return nullptr; }
void AddTableBarHandler(JScrollBar *, JTableWin *) {}
void SetTableBarRange(JScrollBar *, int, int) {}
void SetTableBarPage(JScrollBar *, int) {}
void SetTableBarValue(JScrollBar *, int, bool) {}
int TableBarValue(JScrollBar *) { return 0; }
int TableBarMax(JScrollBar *) { return 0; }
JWindow *TableBarWindow(JScrollBar *) { return nullptr; }
#endif
