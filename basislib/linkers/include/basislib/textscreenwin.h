// A window that shows a linker's character screen in colour, and the printed
// page of a screen, for the viewers of the character-screen formats.
#pragma once
#include <basislib/textscreen.h>
#include <tavik/jexception.h>

class ExposeEvent;
class JPrintDC;
class JWindow;

class BASISLIB_API TextScreenWin {
public:
  // A window of 72 x 25 cells of "A" in the face at 10 points, shown on the parent.
  JWindow *make(JWindow *parent, TextScreen const *screen, wchar_t const *measureFace);
  void redraw();
  void exposeHandler(JWindow *w, ExposeEvent *e);
  JWindow *getWindow() const { return window; }

private:
  TextScreen const *screen = nullptr;
  JWindow *window = nullptr;
};

// Asks for a printer (cancel ends quietly) and prints the screen one inch
// from the page's top and left edges as document `title`; a document that
// cannot start gives the error box "Could not open printer.\n%U" with `code`.
BASISLIB_API void PrintTextScreen(JWindow *owner, JPrintDC &printer, TextScreen const &screen, wchar_t const *title,
                                  ERRCODE code, bool colour);
