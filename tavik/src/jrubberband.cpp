// The rubber band: drawn in XOR, so drawing the same figure again erases it.
#include <tavik/jdevcontext.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jrubberband.h>

namespace {
// The one band of the process; no window when no band is being dragged.
struct RubberBand {
  JWindow *window = nullptr;
  JPOINT anchor;
  JPOINT end;
  DCRect rect;
} band;

COLORREF const BAND_COLOUR = 0x646464;

// A client-area context of the band's window, ready for XOR drawing.
class BandDC : public JWinDC {
public:
  BandDC() : JWinDC(band.window, false) {
    setPen(BAND_COLOUR, PS_SOLID, 0);
    previousRop = setROP2(R2_XORPEN);
  }
  ~BandDC() override { setROP2(previousRop); }

private:
  int previousRop;
};

void DrawRect() {
  if (!band.window) return;
  BandDC dc;
  dc.drawRect(band.rect);
}

void DrawLine() {
  if (!band.window) return;
  BandDC dc;
  dc.drawLine(band.anchor, band.end);
}
} // namespace

void StartRubberRect(JWindow *w, JPOINT const &p) {
  band.window = w;
  band.anchor = band.end = p;
  band.rect = DCRect(p.x, p.y, 0, 0);
  DrawRect();
}

void UpdateRubberRect(JPOINT const &p) {
  if (!band.window) return;
  DrawRect();
  band.end = p;
  band.rect = RubberRect(band.anchor, p);
  DrawRect();
}

void EndRubberRect() {
  DrawRect();
  band.window = nullptr;
}

void StartRubberLine(JWindow *w, JPOINT const &p) {
  band.window = w;
  band.anchor = band.end = p;
  DrawLine();
}

void UpdateRubberLine(JPOINT const &p) {
  if (!band.window) return;
  DrawLine();
  band.end = p;
  DrawLine();
}

void EndRubberLine(JPOINT *a, JPOINT *b) {
  if (!band.window) return;
  DrawLine();
  band.window = nullptr;
  if (a) *a = band.anchor;
  if (b) *b = band.end;
}
