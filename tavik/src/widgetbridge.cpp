// Stand-ins for the widgets that the window core talks to: each is replaced by
// the real definition when its widget arrives (remove it from here then).
#include "widgetbridge.h"

void MessageWinWrite(JMessageWin *, int, COLORREF, COLORREF, JString const &) {}
void MessageWinProgress(JMessageWin *, int, double) {}
int MessageWinLength(JMessageWin *, int) { return -1; }

JToolTip *OpenToolTip(JString const &, int, int) { return nullptr; }
void CloseToolTip(JToolTip *) {}

int OfferListBoxReturn(JWindow *) { return 0; }
