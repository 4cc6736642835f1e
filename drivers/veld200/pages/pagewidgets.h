// Small builders the dialog's pages share.
#pragma once
#include <veld200/pagecells.h>
#include <tavik/jarglist.h>
#include <tavik/jevent.h>
#include <functional>

class JTableWin;
class JToggleButton;
class JWindow;

namespace veld200widgets {

int const MOUSE_PRESS_RELEASE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                                Event::MOUSE_RIGHT;

JToggleButton *CheckBox(JWindow *parent, wchar_t const *label);
// A titled frame holding a grid of the given columns.
JWindow *FramedColumn(JWindow *parent, char const *title, int columns);
JString Titled(char const *fmt, int n);
// A slice column of the kind in the page's table.
void AddSliceColumn(JTableWin *t, int kind, Veld200ViewOptions const &view);
// A window holding a table without its title rows: make builds the table in
// the holder (with the arguments given, and its own), which then takes the
// table's size less the titles.
JWindow *TitlelessTable(JWindow *parent, JArgList tableArgs,
                        std::function<JTableWin *(JWindow *holder, JArgList *args)> const &make);
// A table's mouse event as a click on its column: the button, press or
// release, modifiers and the character under the pointer from the cell's
// right end. False for other mouse events (motion, wheel).
bool ClickOf(JTableWin *t, MouseEvent const *e, int col, CellClick &click);
// Shows the popup menu at the point of the window; the chosen command, 0 when none.
int ShowPopup(HMENU menu, JWindow *window, JPOINT const &at);

} // namespace veld200widgets
