// What the window core asks of widgets that are built on top of it (the message
// window, the tool tip, the list box, the wait cursor); each widget defines its
// part in its own source, so the core needs none of their headers.
#pragma once
#include <tavik/jwindow.h>

// Writes a line into a field of a message window, in the given colours (both
// 0: the default button colours); nothing for a null window or a bad field.
void MessageWinWrite(JMessageWin *mw, int field, COLORREF text, COLORREF face, JString const &line);
void MessageWinProgress(JMessageWin *mw, int field, double value);
// Length of the text in a field, -1 for a bad field.
int MessageWinLength(JMessageWin *mw, int field);

// Opens the tool tip with the text at a screen point; closes it again.
JToolTip *OpenToolTip(JString const &text, int x, int y);
void CloseToolTip(JToolTip *tip);

// Return pressed in a list box: a list box event of code 2 to the handlers of
// the list box's window; the number of handlers that took it.
int OfferListBoxReturn(JWindow *listBoxWindow);

// The hourglass is shown instead of a window's cursor while a wait cursor runs.
bool UsingWaitCursor();
