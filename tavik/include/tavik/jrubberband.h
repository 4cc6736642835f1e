// Rubber bands: the XOR rectangle or line that follows the mouse while the user
// drags out a zoom box or a measurement line. One band at a time in the whole
// process; drawing the same figure twice erases it, so nothing may draw over
// the band between its Start and its End.
#pragma once
#include <tavik/jgeometry.h>

class JWindow;

TAVIK_API void StartRubberRect(JWindow *w, JPOINT const &p);
TAVIK_API void UpdateRubberRect(JPOINT const &p);
TAVIK_API void EndRubberRect();
TAVIK_API void StartRubberLine(JWindow *w, JPOINT const &p);
TAVIK_API void UpdateRubberLine(JPOINT const &p);
// Erases the line and gives its anchor and end point (each when not null).
TAVIK_API void EndRubberLine(JPOINT *a, JPOINT *b);
