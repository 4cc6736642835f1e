// The tubes of a map redraw copied as pixel stamps: each distinct look of a
// tube (symbol, colour, selection, circle) is drawn once with the map's own
// GDI calls into a small bitmap, and its ink is copied for every tube. The
// cost then follows the pixels drawn, not the number of GDI calls.
#pragma once
#include <basislib/tubesheetmap.h>
#include <windows.h>

// The look of one redraw's tubes, as the map's per-tube drawing uses it.
struct TubeDrawing {
  HFONT font = nullptr;       // the symbol font
  int cellW = 0, cellH = 0;   // the cell of a symbol tube (filled when selected)
  int r = 1;                  // the circle radius of a tube without symbol
  COLORREF selectColor = 0;
  HBRUSH fill = nullptr;      // the circles' brush, or none
};

// Draws the tubes of the list meeting the clip rectangle into the context as
// stamps, exactly as the per-tube GDI calls would. False (nothing drawn) where
// that cannot be promised: a context other than a 32-bit screen bitmap or
// window, a mapping that is not the identity, antialiased symbols.
bool DrawTubeStamps(HDC dc, RECT const &clip, JArray<Tube *> const &sorted, MapView const &view,
                    TubeDrawing const &look);
