/*
 * Shows a TextScreen in a window and prints one on a page, both through DrawTextScreen. make keeps
 * a pointer to the screen, so the screen must live as long as the window can be painted. redraw
 * merely invalidates the window; the cells are read when the expose event arrives.
 */
#include <basislib/textscreenwin.h>
#include <tavik/jarglist.h>
#include <tavik/jdevcontext.h>
#include <tavik/jevent.h>
#include <tavik/jprintdc.h>
#include <tavik/jwindow.h>

namespace {
wchar_t const SCREEN_FACE[] = L"Courier New";
int const SCREEN_POINTS = 10;
} // namespace

JWindow *TextScreenWin::make(JWindow *parent, TextScreen const *shown, wchar_t const *measureFace) {
  screen = shown;
  int w = 0, h = 0;
  {
    JWinDC dc(parent);
    // The window is sized with measureFace but painted with SCREEN_FACE, so the grid fits exactly
    // when both faces have the same cell size.
    dc.setFont(measureFace, SCREEN_POINTS, 0, FW_NORMAL);
    dc.getTextExtent(L"A", 1, &w, &h);
  }
  JArgList args;
  args.add(WA_CLIENT_WIDTH, TextScreen::DRAWN_COLS * w);
  args.add(WA_CLIENT_HEIGHT, TextScreen::ROWS * h);
  args.add(WA_BACKGROUND, RGB(0, 0, 0));
  window = MakeWindow(parent, &args);
  window->addEventHandler(new ExposeEventHandler<TextScreenWin>(this, &TextScreenWin::exposeHandler));
  return window;
}

void TextScreenWin::redraw() {
  if (window) window->invalidate(false);
}

void TextScreenWin::exposeHandler(JWindow *, ExposeEvent *) {
  if (!window || !screen) return;
  JWinDC dc(window);
  dc.setFont(SCREEN_FACE, SCREEN_POINTS, 0, FW_NORMAL);
  DrawTextScreen(dc, *screen, 0, 0, true);
}

void PrintTextScreen(JWindow *owner, JPrintDC &p, TextScreen const &screen, wchar_t const *title, ERRCODE code,
                     bool colour) {
  if (!p.choose(owner, false)) return;
  if (!p.startDoc(JString(title))) {
    ErrorBox(code, "Could not open printer.\n%U", GetCommDlgError());
    return;
  }
  p.startPage();
  p.setFont(SCREEN_FACE, SCREEN_POINTS, 0, FW_NORMAL);
  // One inch serves as both the left and the top offset.
  int inch = p.pixelsPerInch();
  DrawTextScreen(p, screen, inch, inch, colour);
  p.endPage();
  p.endDoc();
}
