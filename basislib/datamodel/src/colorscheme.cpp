/*
 * Holds the display colours as an array indexed by colour number, with defaults set by the
 * constructor, a label for each number, and one IO routine that serves both reading and writing.
 */
#include <basislib/colorscheme.h>
#include <basislib/recordio.h>
#include <tavik/japp.h>
#include <cstdint>

namespace {
COLORREF const YELLOW = RGB(255, 255, 0);
COLORREF const GREEN = RGB(0, 255, 0);

wchar_t const *const LABELS[ColorScheme::NUM_COLOR] = {
    L"Data",    L"Background", L"Border",  L"RPC Shadow", L"RPC Grid", L"RPC PPI",
    L"RPC Ball", L"Axial 1",   L"Axial 2", L"Circ  1",    L"Circ  2"};
} // namespace

wchar_t const *ColorScheme::Label(int i) { return i >= 0 && i < NUM_COLOR ? LABELS[i] : L"???"; }

ColorScheme::ColorScheme() {
  color[DATA] = RGB(255, 255, 255);
  color[BACKGROUND] = RGB(0, 128, 255);
  color[BORDER] = BORDER_COLOR;
  color[RPC_SHADOW] = RGB(0, 0, 255);
  color[RPC_GRID] = GREEN;
  color[RPC_PPI] = YELLOW;
  color[RPC_BALL] = YELLOW;
  color[AXIAL_1] = YELLOW;
  color[AXIAL_2] = GREEN;
  color[CIRC_1] = YELLOW;
  color[CIRC_2] = GREEN;
}

bool ColorScheme::operator==(ColorScheme const &other) const {
  for (int i = 0; i < NUM_COLOR; ++i)
    if (color[i] != other.color[i]) return false;
  return true;
}

void ColorScheme::IO(JFile &f) {
  int version = RECORD_VERSION; // not looked at when reading: every version has this layout
  f.IO(&version);
  // The count in a record may differ from NUM_COLOR. Surplus entries are still read, to keep the
  // file position right, and then dropped; with fewer entries, the remaining colours keep the
  // values they had.
  int count = IOCount(f, NUM_COLOR, 4, "color");
  for (int i = 0; i < count; ++i) {
    uint32_t value = i < NUM_COLOR ? color[i] : 0;
    f.IO(&value);
    if (i < NUM_COLOR) color[i] = value;
  }
}
