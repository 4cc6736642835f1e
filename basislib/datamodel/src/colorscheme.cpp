#include <basislib/colorscheme.h>
#include <basislib/recordio.h>
#include <tavik/japp.h>

namespace {
COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const YELLOW = RGB(255, 255, 0);
COLORREF const GREEN = RGB(0, 255, 0);
COLORREF const BLUE = RGB(0, 0, 255);

wchar_t const *const LABELS[ColorScheme::NUM_COLOR] = {
    L"Data",    L"Background", L"Border",  L"RPC Shadow", L"RPC Grid", L"RPC PPI",
    L"RPC Ball", L"Axial 1",   L"Axial 2", L"Circ  1",    L"Circ  2"};
} // namespace

ColorScheme::ColorScheme()
    : colors{WHITE, RGB(0, 128, 255), BORDER_COLOR, BLUE, GREEN, YELLOW, YELLOW, YELLOW, GREEN, YELLOW, GREEN} {}

bool ColorScheme::operator==(ColorScheme const &o) const {
  for (int i = 0; i < NUM_COLOR; ++i)
    if (colors[i] != o.colors[i]) return false;
  return true;
}

wchar_t const *ColorScheme::Label(int i) { return i >= 0 && i < NUM_COLOR ? LABELS[i] : L"???"; }

void ColorScheme::IO(JFile &f) {
  int version = VERSION;
  f.IO(&version);
  int count = NUM_COLOR;
  f.IO(&count);
  if (f.IOMode() != 1) {
    for (int i = 0; i < NUM_COLOR; ++i) f.IO(&colors[i]);
    return;
  }
  CheckStoredCount(f, count, 4, "colour");
  COLORREF read[NUM_COLOR];
  for (int i = 0; i < NUM_COLOR; ++i) read[i] = colors[i];
  for (int i = 0; i < count; ++i) {
    COLORREF c = 0;
    f.IO(&c);
    if (i < NUM_COLOR) read[i] = c;
  }
  for (int i = 0; i < NUM_COLOR; ++i) colors[i] = read[i];
}
