#include <tavik/jdevcontext.h>
#include <tavik/jwindow.h>

// A window without a native window gets no context: GetDC(null) would be the
// whole screen.
JWinDC::JWinDC(JWindow *w, bool whole) : window(w), hwnd(w ? w->getWindow() : nullptr) {
  if (!hwnd) return;
  init(whole ? GetWindowDC(hwnd) : GetDC(hwnd));
  if (hdc) w->setCoord(hdc);
}

JWinDC::~JWinDC() {
  restoreSelection();
  if (hdc) ReleaseDC(hwnd, hdc);
  hdc = nullptr;
}

int JWinDC::Width() const { return window ? window->Width() : 0; }
int JWinDC::Height() const { return window ? window->Height() : 0; }
int JWinDC::width() const { return window ? window->width() : 0; }
int JWinDC::height() const { return window ? window->height() : 0; }
int JWinDC::saveDC() { return SaveDC(hdc); }
bool JWinDC::restoreDC() { return RestoreDC(hdc, -1) != 0; }
