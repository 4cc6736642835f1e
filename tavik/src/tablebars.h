// The table window's use of its scroll bars, in one place.
#pragma once
#include <tavik/jwindow.h>

class JScrollBar;
class JTableWin;

// A stand-alone bar child of the table (null when none could be made).
JScrollBar *MakeTableBar(JWindow *parent, bool vertical);
// The table's scrollBarHandler on the bar.
void AddTableBarHandler(JScrollBar *bar, JTableWin *table);
void SetTableBarRange(JScrollBar *bar, int min, int max);
void SetTableBarPage(JScrollBar *bar, int page);
// With notify, the bar's handlers hear of the new position.
void SetTableBarValue(JScrollBar *bar, int value, bool notify);
int TableBarValue(JScrollBar *bar);
JWindow *TableBarWindow(JScrollBar *bar);
